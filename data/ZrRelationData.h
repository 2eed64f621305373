// ZrRelationData: a Relations row (one direction of the friendship between two user players) with its zeroed 16-byte
// run-time extra, and the rule that relations come in pairs whose friendship stays symmetric.
#pragma once

#include "data/ZrDataWrapper.h"

#include <cstring>

// The run-time extra of a relation, created zeroed: four floats the team dynamics keep per relation (0 influence,
// 1 lead weight, 2 and 3 the social pull terms).
struct ZrRelationExtra
{
    static constexpr u32 INFLUENCE = 0;
    static constexpr u32 LEAD_WEIGHT = 1;
    static constexpr u32 PULL_X = 2;
    static constexpr u32 PULL_Y = 3;

    // Index 0..3.
    f32 GetValue(u32 i) const
    {
        f32 value;
        std::memcpy(&value, m_auBytes + 4 * i, sizeof(value));
        return value;
    }
    void SetValue(u32 i, f32 value) { std::memcpy(m_auBytes + 4 * i, &value, sizeof(value)); }

    u8 m_auBytes[16];
};

class ZrRelationCache : public ZrDataCompanionCache<ZrRelationCache, ZrRelationExtra>
{
public:
    static ZrRelationExtra* Make(u32 record);
    static void Destroy(ZrRelationExtra* extra);
};

class ZrRelationData : public ZrDataCompanionWords<ZrRelationExtra, ZrRelationCache>
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataCompanionWords::ZrDataCompanionWords;

    // The relation from one UserPlayers record to another; when none exists, both directions are created (their
    // friendship keeps the column's default) and the first is answered. Null when the table cannot grow.
    static ZrRelationData FindOrCreate(u32 fromPlayer, u32 toPlayer);
    // Writes the friendship of this relation and of its reverse, creating the reverse pair when it is missing.
    void SetFriendship(f32 value);
    f32 GetFriendship() const;
};
