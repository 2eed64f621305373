// ZrExerciseRound: what the career managers need of one training exercise's definition for a round: its skill gains
// and losses, energy cost and injury risk. The training exercises fill it from their own data and pass it in.
#pragma once

#include "platform/ZrTypes.h"

#include <vector>

struct ZrExerciseRound
{
    // A skill code (0..15, groups 16..19, 20 energy) with its amount.
    struct SkillAmount
    {
        u32 m_uCode;
        f32 m_fAmount;
    };

    std::vector<SkillAmount> m_kImprovements;
    std::vector<SkillAmount> m_kDecreases;
    bool m_bUsesEnergy = false;
    f32 m_fEnergyCost = 0.0f;
    bool m_bCanInjure = false;
    f32 m_fInjuryFactor = 0.0f;
    bool m_bIndoor = false;
    // Cause bits and body-part (category) bits of the injuries the exercise may give.
    u16 m_uInjuryCauses = 0;
    u32 m_uInjuryBodyParts = 0;
};
