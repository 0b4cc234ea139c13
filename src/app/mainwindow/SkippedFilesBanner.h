#pragma once

#include "model/SkipReason.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

class AppModel;
class QDialog;
class QLabel;
class QPushButton;

// The strip at the top of the window after an add left out what it could not take: files found
// in folders that turned out not to be media, playlists, addresses of other machines, folders
// that cannot be read. Its message sums them up by reason ("1 address was not added: …"), with
// the list to look at and "Dismiss". What one add skips is gathered until its scan and analyses
// are over, so each add tells once; adds that overlap tell together.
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
    struct Entry
    {
        QUrl url;
        QString reason;
        SkipReason kind;
    };

    void tell();
    // One sentence for each reason among `entries`, in a fixed order.
    static QString summary(const QList<Entry> &entries);

    AppModel &m_model;
    QLabel *m_message;
    QPushButton *m_showList;
    QPushButton *m_dismiss;
    QList<Entry> m_gathering;
    QList<Entry> m_told;
};
