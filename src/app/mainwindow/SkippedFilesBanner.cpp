/*
 * Collects the files the model drops and tells of them together once its analysis falls idle. Each
 * dropped file goes into `m_gathering`; `tell` moves the whole lot to `m_told`, from which the
 * message and the list are made, so files dropped later cannot alter a notice already on show.
 * "Dismiss" only hides the strip, and the next notice shows it again.
 */
#include "SkippedFilesBanner.h"

#include "NoticeList.h"
#include "WarningSymbol.h"
#include "model/AppModel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

SkippedFilesBanner::SkippedFilesBanner(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    layout->addWidget(new WarningSymbol(20, this));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    layout->addWidget(m_message, 1);
    m_showList = new QPushButton(tr("Show List\u2026"), this);
    m_showList->setAccessibleDescription(tr("Lists the skipped files and why each was skipped"));
    layout->addWidget(m_showList);
    m_dismiss = new QPushButton(tr("Dismiss"), this);
    m_dismiss->setAccessibleName(tr("Dismiss the skipped files notice"));
    layout->addWidget(m_dismiss);
    setAccessibleName(tr("Skipped files"));

    connect(m_showList, &QPushButton::clicked, this, &SkippedFilesBanner::showList);
    connect(m_dismiss, &QPushButton::clicked, this, &QWidget::hide);
    // Dropped files are only stored here; the strip does not change until the analysis is idle, so
    // a large folder does not make the message flicker or count up.
    connect(&m_model, &AppModel::itemDropped, this,
            [this](const QUrl &url, const QString &reason, bool, SkipReason kind) {
                m_gathering.append({url, reason, kind});
            });
    // The signal tells of a change either way, so the state is read to act on the turn to idle
    // alone.
    connect(&m_model, &AppModel::analysisIdleChanged, this, [this] {
        if (m_model.isAnalysisIdle())
            tell();
    });
    setVisible(false);
}

void SkippedFilesBanner::tell()
{
    // An add that skipped nothing leaves the strip as it is: an earlier notice stays up, and a
    // dismissed one stays hidden.
    if (m_gathering.isEmpty())
        return;
    // Moves the entries over and leaves the gathering empty in one step, so the next notice does
    // not count these again.
    m_told = std::exchange(m_gathering, {});
    m_message->setText(summary(m_told));
    m_message->setAccessibleName(m_message->text());
    setVisible(true);
}

QString SkippedFilesBanner::summary(const QList<Entry> &entries)
{
    struct Sentence
    {
        SkipReason kind;
        // Only marked for translation in the table; the translated plural form is picked in the
        // loop below, where the count is known.
        const char *text; // with %n for how many
    };
    // What was asked for and left out comes first; what is no media after all, after it.
    static constexpr Sentence sentences[] = {
        {SkipReason::notLocalFile,
         QT_TR_N_NOOP("%n addresses were not added: Pelorin converts files on this computer.")},
        {SkipReason::unreadableFolder, QT_TR_N_NOOP("%n folders could not be read.")},
        {SkipReason::unreadableFile, QT_TR_N_NOOP("%n files could not be read.")},
        {SkipReason::destinationFolder, QT_TR_N_NOOP("%n folders were not searched: the converted files go there.")},
        {SkipReason::playlist, QT_TR_N_NOOP("%n playlists were skipped: add the files they list instead.")},
        {SkipReason::notMedia,
         QT_TR_N_NOOP("%n files from the added folders were skipped: they are not audio or video files.")},
        {SkipReason::unreadableCueSheet, QT_TR_N_NOOP("%n cue sheets could not be read.")},
    };
    // A pipe or device named like media is no audio or video file either.
    const auto toldAs = [](SkipReason kind) {
        // Both kinds share one sentence: 2 files that are no media and 1 that is no regular file
        // are told as 3.
        return kind == SkipReason::notRegularFile ? SkipReason::notMedia : kind;
    };
    QStringList told;
    for (const Sentence &sentence : sentences) {
        // The table's order sets the order of the sentences, whatever order the files were dropped
        // in. A kind without a row in the table is not counted in the message, though `listText`
        // still lists its files.
        const auto count = std::count_if(entries.cbegin(), entries.cend(),
                                         [&](const Entry &entry) { return toldAs(entry.kind) == sentence.kind; });
        if (count > 0)
            told << tr(sentence.text, nullptr, int(count));
    }
    return told.join(QLatin1Char(' '));
}

QString SkippedFilesBanner::listText() const
{
    QStringList lines;
    // Path and reason go into one `arg` call, since with chained calls a "%2" in a file name would
    // be taken for the place of the reason.
    for (const Entry &entry : m_told)
        lines << tr("%1: %2").arg(
            QDir::toNativeSeparators(entry.url.isLocalFile() ? entry.url.toLocalFile() : entry.url.toString()),
            entry.reason);
    return lines.join(QLatin1Char('\n'));
}

QDialog *SkippedFilesBanner::showList()
{
    // The list opens with the same summary the strip shows, and both come from `m_told`, so they
    // agree.
    const NoticeList list{tr("Skipped Files"), m_message->text(), listText(), QStringLiteral("skippedList"),
                          tr("Skipped files and reasons")};
    return list.open(window());
}

void SkippedFilesBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), WarningSymbol::bannerTint());
    // A line one pixel high along the bottom edge, drawn over the tint, sets the strip off from
    // what is below it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}
