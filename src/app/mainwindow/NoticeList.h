#pragma once

#include <QString>

class QDialog;
class QWidget;

// What a banner's "Show List…" shows: a window over the main one with the notice's message and
// its list in full view, to read and copy at once (no second click to unfold them).
struct NoticeList
{
    QString title;
    QString message;
    QString text; // one entry a line
    QString objectName; // the list's, for tests and scripts
    QString accessibleName; // the list's

    // Opened over `window`, deleted once closed.
    QDialog *open(QWidget *window) const;
};
