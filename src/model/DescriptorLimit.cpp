#include "model/DescriptorLimit.h"

#include <algorithm>
#include <limits>

#include <sys/resource.h>

int DescriptorLimit::slotCount(int preferred) const
{
    return m_cap ? std::clamp(*m_cap, m_awaitingAnalysis ? 0 : 1, preferred) : preferred;
}

int DescriptorLimit::filesPerRun()
{
    // ffmpeg's standard streams and whatever its libraries open beside the files.
    constexpr rlim_t ownDescriptors = 16;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    const rlim_t files = limit.rlim_cur > ownDescriptors ? (limit.rlim_cur - ownDescriptors) / 2 : 1;
    return int(std::clamp<rlim_t>(files, 1, rlim_t(std::numeric_limits<int>::max())));
}

bool DescriptorLimit::mayWait(const QUuid &id, int running, bool analysing) const
{
    // Runs still waiting for their start hold descriptors too, and their failures give them back.
    return running > 0 || analysing || !m_retried.contains(id);
}

std::optional<QString> DescriptorLimit::runEnded(bool heldBack, int running, bool analysing,
                                                 const QSet<QUuid> &heldBackIds)
{
    if (!heldBack) {
        if (m_cap)
            ++*m_cap;
        return std::nullopt;
    }
    m_cap = running;
    // Tried again at once, the start would only fail again until an analysis gives back what
    // it holds.
    m_awaitingAnalysis = running == 0 && analysing;
    if (running == 0 && !analysing)
        m_retried.unite(heldBackIds);
    if (m_told)
        return std::nullopt;
    m_told = true;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return tr("Fewer conversions at once: the limit of open files (%1) is reached").arg(qulonglong(limit.rlim_cur));
}

void DescriptorLimit::reset()
{
    m_cap.reset();
    m_awaitingAnalysis = false;
    m_told = false;
    m_retried.clear();
}
