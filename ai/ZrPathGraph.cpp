// ZrPathGraph: the points, their marks and the two nearest-point queries.
#include "ai/ZrPathGraph.h"

#include "core/ZrLogger.h"

#include <cfloat>

void ZrPathGraph::SetSize(u16 n)
{
    m_kPositions.assign(n, ZrVec3(0.0f, 0.0f, 0.0f));
    m_kStatus.assign(n, 0u);
    m_kOwners.assign(n, NO_OWNER);
}

bool ZrPathGraph::CreateAndAddNode(u16 index, f32 x, f32 y, f32 z)
{
    if (index >= m_kPositions.size()) {
        ZR_LOG_ERROR("ZrPathGraph: node %u is outside the graph of %u nodes\n", u32(index), u32(m_kPositions.size()));
        return false;
    }
    m_kPositions[index] = ZrVec3(x, y, z);
    return true;
}

bool ZrPathGraph::MarkNode(u32 index, i32 status)
{
    if (index >= m_kStatus.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot mark node %u of %u\n", index, u32(m_kStatus.size()));
        return false;
    }
    m_kStatus[index] = u32(status);
    return true;
}

bool ZrPathGraph::SetNodeOwner(u32 index, i32 owner)
{
    if (index >= m_kOwners.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot give node %u of %u an owner\n", index, u32(m_kOwners.size()));
        return false;
    }
    m_kOwners[index] = owner;
    return true;
}

bool ZrPathGraph::SetNodeFlags(u32 index, u32 mask, bool set)
{
    if (index >= m_kStatus.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot flag node %u of %u\n", index, u32(m_kStatus.size()));
        return false;
    }
    m_kStatus[index] = set ? (m_kStatus[index] | mask) : (m_kStatus[index] & ~mask);
    return true;
}

bool ZrPathGraph::Qualifies(u32 index, u32 queryBits, i32 owner) const
{
    const u32 status = m_kStatus[index];
    if ((status & PUBLIC_MASK) <= 1)
        return false;
    if (queryBits & (FLAG_WALKABLE_BY_VEHICLE | FLAG_IS_RUNNING_TRACK))
        return true;
    const i32 holder = m_kOwners[index];
    const bool ownerFits = holder == NO_OWNER || owner == NO_OWNER || holder == owner;
    return ownerFits && !(status & FLAG_SKIP_THIS_NODE);
}

ZrDropPoint ZrPathGraph::MakePoint(u32 index) const
{
    ZrDropPoint point;
    point.m_vPosition = m_kPositions[index];
    point.m_iStatus = i32(m_kStatus[index] & PUBLIC_MASK);
    point.m_uNode = u16(index);
    return point;
}

ZrDropPoint ZrPathGraph::Nearest(const ZrVec3& position, u32 queryBits, i32 owner, bool exact) const
{
    u32 best = ZrDropPoint::NO_NODE;
    f32 bestDistance = FLT_MAX;
    for (u32 i = 0; i < m_kPositions.size(); ++i) {
        const bool fits = exact ? ((m_kStatus[i] & PUBLIC_MASK) | 1u) == (queryBits | 1u) : (m_kStatus[i] & queryBits) != 0;
        if (!fits || !Qualifies(i, queryBits, owner))
            continue;
        const ZrVec3 d(m_kPositions[i].m_fX - position.m_fX, m_kPositions[i].m_fY - position.m_fY,
                       m_kPositions[i].m_fZ - position.m_fZ);
        // The first of equally near points wins.
        if (d.SquaredLength() < bestDistance) {
            bestDistance = d.SquaredLength();
            best = i;
        }
    }
    return best == ZrDropPoint::NO_NODE ? ZrDropPoint() : MakePoint(best);
}

ZrDropPoint ZrPathGraph::FindNearestPoint(const ZrVec3& position, u32 mask) const
{
    return Nearest(position, mask, NO_OWNER, false);
}

ZrDropPoint ZrPathGraph::FindNearestPointWithFlags(const ZrVec3& position, u32 flags, i32 owner) const
{
    return Nearest(position, flags, owner, true);
}
