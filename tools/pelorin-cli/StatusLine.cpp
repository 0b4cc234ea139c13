/*
 * Keeps one progress line on standard error by overwriting it in place. Change notices reach
 * update(), which arms a single-shot timer; its timeout composes the line from the model, fits it
 * to the terminal and writes it. Callers clear the line before printing anything else and call
 * update() afterwards to bring it back.
 */
#include "StatusLine.h"

#include "TerminalText.h"

#include "media/Formatting.h"
#include "model/AppModel.h"

#include <QFileInfo>

#include <chrono>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kRedrawInterval{250};

void writeToTerminal(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// A line that wraps could no longer be cleared with a carriage return: stay one column short.
qsizetype terminalColumns()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        return size.ws_col - 1;
    return 79;
}

} // namespace

StatusLine::StatusLine(const AppModel &model, bool enabled, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_enabled(enabled)
{
    m_redraw.setSingleShot(true);
    m_redraw.setInterval(kRedrawInterval);
    connect(&m_redraw, &QTimer::timeout, this, &StatusLine::draw);
    m_clock.start();
}

void StatusLine::update()
{
    // Starting a running timer would restart its interval, so changes arriving faster than that
    // would put off the drawing for as long as they kept coming.
    if (m_enabled && !m_redraw.isActive())
        m_redraw.start();
}

void StatusLine::clear()
{
    // With nothing drawn, no escape sequence goes out, which also keeps a disabled line silent.
    if (!m_shown)
        return;
    writeToTerminal(QByteArrayLiteral("\r\033[K"));
    m_shown = false;
}

void StatusLine::draw()
{
    // The timer may still fire after the batch has ended, and a line drawn then could stay behind
    // after the last clear().
    if (!m_model.isConverting())
        return;
    const QString line = TerminalText::fitted(text(), terminalColumns());
    // The erase comes last, to remove what a longer previous line left to the right of the new
    // text.
    writeToTerminal(QByteArrayLiteral("\r") + line.toUtf8() + QByteArrayLiteral("\033[K"));
    m_shown = true;
}

QString StatusLine::text() const
{
    QStringList parts{QStringLiteral("%1/%2 done").arg(m_model.batchFinishedCount()).arg(m_model.batch().size())};

    QStringList running;
    double speed = 0;
    bool anySpeed = false;
    for (const AppModel::Item &item : m_model.batch()) {
        if (!item->status().is(ConversionStatus::converting))
            continue;
        running << QStringLiteral("%1 %2%")
                       .arg(QFileInfo(item->url().toLocalFile()).fileName())
                       .arg(int(item->progress() * 100));
        if (item->speed()) {
            // Running files add up: 2.0 and 1.5 show as "3.5x". A file with no speed yet adds
            // nothing.
            speed += *item->speed();
            anySpeed = true;
        }
    }
    if (!running.isEmpty())
        parts << running.join(QStringLiteral(", "));
    if (anySpeed)
        parts << QString::number(speed, 'f', 1) + QLatin1Char('x');

    // The time left at the pace so far; a guess from the first seconds would jump about.
    const double progress = m_model.batchProgress();
    const double elapsed = double(m_clock.elapsed()) / 1000.0;
    // At a quarter done after 30 seconds, 30 * 0.75 / 0.25 gives 90 seconds left. The lower bound
    // on progress also keeps the divisor away from zero.
    if (progress > 0.01 && progress < 1 && elapsed >= 1)
        parts << Formatting::duration(elapsed * (1 - progress) / progress) + QStringLiteral(" left");
    return parts.join(QStringLiteral(" | "));
}
