// ZrMatchLineUpEntry: one occupied position of a side's formation as the 3D match reads it: the player and five small
// numbers derived from the position's role and place.
#pragma once

#include "platform/ZrTypes.h"

class ZrFormationData;

struct ZrMatchLineUpEntry
{
    ZrMatchLineUpEntry(u32 player, i32 kind, i32 side, i32 line, i32 variant, i32 role)
        : m_pkPlayer(player), m_iKind(kind), m_iSide(side), m_iLine(line), m_iVariant(variant), m_iRole(role)
    {
    }

    // The entry of a formation position: false (out untouched) when the position has no player.
    static bool FromPosition(const ZrFormationData& formation, u32 position, ZrMatchLineUpEntry* out);

    u32 m_pkPlayer; // Players record
    i32 m_iKind;    // ZrMatchTypes::PlayerPosition
    i32 m_iSide;    // ZrMatchTypes::PositionSides
    i32 m_iLine;    // ZrMatchTypes::PlayerLine
    i32 m_iVariant; // ZrMatchTypes::PlayerTacticAdjust
    i32 m_iRole;    // role code
};
