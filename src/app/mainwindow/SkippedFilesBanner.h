#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QWidget>

class AppModel;
class QDialog;
class QLabel;
class QPushButton;

// The strip at the top of the window after an add passed over files found in folders that turned
// out not to be media (unreadable, a playlist, a pipe): "3 files were skipped", with the list to
// look at and "Dismiss". What one add skips is gathered until its scan and analyses are over,
// so each add tells once; adds that overlap tell together.
class SkippedFilesBanner : public QWidget
{
    Q_OBJECT
public:
    explicit SkippedFilesBanner(AppModel &model, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *showListButton() const { return m_showList; }
    QPushButton *dismissButton() const { return m_dismiss; }
    // The files of the last notice with the reason of each, one "path: reason" a line.
    QString listText() const;

    // "Show List…": a window over the main one with the files and reasons in full view, to read
    // and copy at once (no second click to unfold them).
    QDialog *showList();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tell();

    AppModel &m_model;
    QLabel *m_message;
    QPushButton *m_showList;
    QPushButton *m_dismiss;
    QList<QPair<QUrl, QString>> m_gathering;
    QList<QPair<QUrl, QString>> m_told;
};
