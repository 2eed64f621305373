// ZrPathGraph: the walkable graph of the club grounds: points with a status word (who may walk there, which room,
// reserved or excluded) and an owner. Until the path finder loads it from the level's file, scripts and tests fill
// it; the drag and drop asks it for the point nearest to where people are put down. ZrDropPoint names one point.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

#include <vector>

// One point of the graph as a place to put someone: its position, its status (without bits 29 to 31) and its index.
struct ZrDropPoint
{
    static constexpr u16 NO_NODE = 0xFFFF;

    ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    i32 m_iStatus = -1;
    u16 m_uNode = NO_NODE;

    bool IsNode() const { return m_uNode != NO_NODE; }
};

class ZrPathGraph
{
public:
    enum ENodeStatus : u32
    {
        FLAG_CURRENTLY_USED = 0x1,
        FLAG_WALKABLE_BY_PERSON = 0x2,
        FLAG_WALKABLE_BY_VEHICLE = 0x4,
        FLAG_IS_DROP_AREA = 0x8,
        FLAG_SKIP_THIS_NODE = 0x10,
        FLAG_IS_RUNNING_TRACK = 0x1000,
        FLAG_IS_CAR_PEDESTRANT_CHECK = 0x2000,
    };
    // Status values handed out never show bits 29 to 31.
    static constexpr u32 PUBLIC_MASK = 0x1FFFFFFF;
    static constexpr i32 NO_OWNER = -1;

    // Forgets every node: n default nodes at the origin, status 0, no owner.
    void SetSize(u16 n);
    // An index at or past the capacity is refused with one log line.
    bool CreateAndAddNode(u16 index, f32 x, f32 y, f32 z);
    bool MarkNode(u32 index, i32 status);
    bool SetNodeOwner(u32 index, i32 owner);
    // Sets (or clears) the bits of the mask, keeping the others.
    bool SetNodeFlags(u32 index, u32 mask, bool set);
    // The status word and the owner; 0 and NO_OWNER outside the graph.
    u32 GetNodeStatus(u32 index) const { return index < m_kStatus.size() ? m_kStatus[index] : 0u; }
    i32 GetNodeOwner(u32 index) const { return index < m_kOwners.size() ? m_kOwners[index] : NO_OWNER; }
    u16 GetCapacity() const { return u16(m_kPositions.size()); }

    // The point nearest to the position among those with any bit of the mask; none (NO_NODE) when no point qualifies.
    ZrDropPoint FindNearestPoint(const ZrVec3& position, u32 mask) const;
    // The point nearest to the position whose status equals the flags, bit 0 not compared, for that owner.
    ZrDropPoint FindNearestPointWithFlags(const ZrVec3& position, u32 flags, i32 owner) const;

private:
    // Points must be real places (status above 1); owned and excluded ones only serve their owner, unless the
    // query asks for vehicle or running-track points.
    bool Qualifies(u32 index, u32 queryBits, i32 owner) const;
    ZrDropPoint MakePoint(u32 index) const;
    // exact: the status equals the bits (bit 0 aside); otherwise it shares one of them.
    ZrDropPoint Nearest(const ZrVec3& position, u32 queryBits, i32 owner, bool exact) const;

    std::vector<ZrVec3> m_kPositions;
    std::vector<u32> m_kStatus;
    std::vector<i32> m_kOwners;
};
