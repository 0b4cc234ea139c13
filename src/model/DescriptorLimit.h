#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// How many conversions a low limit of open files lets run at once. A run that could not start
// for want of descriptors holds its slot back: the batch runs as many as were running then,
// and tries one more each time a run ends, as what the limit leaves depends on what else is
// open. With no conversion running but files still being analysed, it tries again as each
// analysis ends; with nothing running at all, a file is tried once more before it fails.
class DescriptorLimit
{
    Q_DECLARE_TR_FUNCTIONS(DescriptorLimit)

public:
    // The slots to fill now, out of the `preferred` ones.
    int slotCount(int preferred) const;
    // How many files one run may take under the limit of open files: ffmpeg inherits it and
    // holds every input and output of its run open at once, besides a few descriptors of its
    // own. A run past it would fail part-way and send each of its files to a run of its own.
    static int filesPerRun();
    // Whether a file short of descriptors may wait for another try, with `running` runs going
    // and files `analysing` (analyses give their descriptors back as they end).
    bool mayWait(const QUuid &id, int running, bool analysing) const;
    // A run ended: `heldBack` when a file of it could not start for want of descriptors, with
    // `running` runs still going. The note to give the first time the batch runs fewer.
    std::optional<QString> runEnded(bool heldBack, int running, bool analysing, const QSet<QUuid> &heldBackIds);
    // An analysis ended: a file held back while only analyses ran may try again.
    void analysisEnded() { m_awaitingAnalysis = false; }
    void reset();

private:
    std::optional<int> m_cap;
    // Held back while no conversion ran: nothing starts before an analysis ends.
    bool m_awaitingAnalysis = false;
    bool m_told = false;
    QSet<QUuid> m_retried;
};
