#pragma once

#include <QDialog>

class ConversionItem;
class QPlainTextEdit;
class QPushButton;

// A failed file's details in a window of their own: the whole message, the ffmpeg command and
// ffmpeg's last lines, read-only but selectable, with "Copy" for all of it.
class FailureDetailsDialog : public QDialog
{
    Q_OBJECT
public:
    FailureDetailsDialog(const QString &fileName, const QString &report, QWidget *parent = nullptr);

    // The details of a failed row: the whole message, the command and ffmpeg's last lines, as
    // text to read and copy.
    static QString report(const ConversionItem &item);

    QPlainTextEdit *text() const { return m_text; }
    QPushButton *copyButton() const { return m_copy; }

private:
    QPlainTextEdit *m_text;
    QPushButton *m_copy;
};
