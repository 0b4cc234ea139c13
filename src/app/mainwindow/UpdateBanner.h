#pragma once

#include "core/UpdateManifest.h"

#include <QWidget>

class AppModel;
class ElidedLabel;
class QAction;
class QPushButton;

// The strip above the conversion bar while a downloaded update is ready: which version, whether
// it installs at quit, and a button for the window's "Restart Now" command; or, once after a
// launch, why the last update could not be installed.
class UpdateBanner : public QWidget
{
    Q_OBJECT
public:
    UpdateBanner(AppModel &model, QAction *restartNow, QWidget *parent = nullptr);

    // "Pelorin 2.1 is ready to install." or, installing automatically, "… will install when you quit."
    static QString message(const UpdateManifest &manifest, bool installAutomatically);

    void setManifest(const UpdateManifest &manifest);
    // Says `problem` (an update that could not be installed) instead, without a button; empty
    // goes back to the ready update.
    void setProblem(const QString &problem);
    ElidedLabel *messageLabel() const { return m_message; }
    QPushButton *restartButton() const { return m_restart; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    UpdateManifest m_manifest;
    QString m_problem;
    ElidedLabel *m_message;
    QPushButton *m_restart;
};
