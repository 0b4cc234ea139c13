#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class AppModel;

// One line on a terminal's standard error that shows a batch moving: files done of the total,
// the running files' progress, the speed and the time left. Redrawn at most four times a
// second, and cleared before anything else is printed, so standard output stays clean.
class StatusLine : public QObject
{
public:
    // Disabled, it never writes anything.
    StatusLine(const AppModel &model, bool enabled, QObject *parent = nullptr);

    // The figures changed: redraws soon, once however often it is asked before then.
    void update();
    // Removes the line, leaving the cursor at the start of an empty line.
    void clear();

private:
    void draw();
    QString text() const;

    const AppModel &m_model;
    const bool m_enabled;
    bool m_shown = false;
    QTimer m_redraw;
    QElapsedTimer m_clock;
};
