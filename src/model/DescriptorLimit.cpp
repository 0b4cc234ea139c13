#include "model/DescriptorLimit.h"

#include <algorithm>

#include <sys/resource.h>

int DescriptorLimit::slotCount(int preferred) const
{
    return m_cap ? std::clamp(*m_cap, 1, preferred) : preferred;
}

bool DescriptorLimit::mayWait(const QUuid &id, int running) const
{
    // Runs still waiting for their start hold descriptors too, and their failures give them back.
    return running > 0 || !m_retried.contains(id);
}

std::optional<QString> DescriptorLimit::runEnded(bool heldBack, int running, const QSet<QUuid> &heldBackIds)
{
    if (!heldBack) {
        if (m_cap)
            ++*m_cap;
        return std::nullopt;
    }
    m_cap = running;
    if (running == 0)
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
    m_told = false;
    m_retried.clear();
}
