#pragma once

#include <QString>
#include <QWidget>

class ElidedLabel;
class Preferences;
class QPushButton;
struct SettingsError;

// The strip at the top of the window once the settings could not be saved: what went wrong, that
// the choices made still apply for now, and "Dismiss". It tells of a failure once: the writes
// that fail after it, one per change, do not bring it back, dismissed or not. A write that
// succeeds again takes it away, so that a later failure is told anew.
class SettingsErrorBanner : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsErrorBanner(Preferences &preferences, QWidget *parent = nullptr);

    ElidedLabel *messageLabel() const { return m_message; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // The error's description, as the label shows it when there is room.
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void report(const SettingsError &error);
    void recover();

    ElidedLabel *m_message;
    QPushButton *m_dismiss;
    // A failure has been told since the last successful write.
    bool m_told = false;
};
