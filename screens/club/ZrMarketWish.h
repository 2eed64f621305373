// ZrMarketWish: the purchase wish the transfer market screen is editing: a role, up to three wanted skills filled
// from the first slot, a priority and whether the new player is to be a regular (importance 2) or a substitute (4).
#pragma once

#include "platform/ZrTypes.h"

#include <initializer_list>

struct ZrMarketWish
{
    static constexpr i32 NO_SKILL = 46;
    static constexpr i32 IMPORTANCE_REGULAR = 2;
    static constexpr i32 IMPORTANCE_SUBSTITUTE = 4;

    i32 m_iRole = 0;
    i32 m_iSkill1 = NO_SKILL;
    i32 m_iSkill2 = NO_SKILL;
    i32 m_iSkill3 = NO_SKILL;
    i32 m_iPriority = 2;
    i32 m_iImportance = IMPORTANCE_REGULAR;

    void Reset() { *this = ZrMarketWish(); }
    // Slots fill from the first, so the first free slot tells the count.
    u32 GetSkillCount() const
    {
        return m_iSkill1 == NO_SKILL ? 0u : m_iSkill2 == NO_SKILL ? 1u : m_iSkill3 == NO_SKILL ? 2u : 3u;
    }
    bool HasSkill(i32 skill) const { return m_iSkill1 == skill || m_iSkill2 == skill || m_iSkill3 == skill; }
    // Writes the skill into the first free slot; false when all three are taken.
    bool AddSkill(i32 skill)
    {
        for (i32* slot : {&m_iSkill1, &m_iSkill2, &m_iSkill3})
            if (*slot == NO_SKILL) {
                *slot = skill;
                return true;
            }
        return false;
    }
};
