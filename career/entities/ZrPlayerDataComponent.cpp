// ZrPlayerDataComponent: binding, the stat cache, the mood and the choice of the mood-change animation.
#include "career/entities/ZrPlayerDataComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "career/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "data/ZrDataServiceHolder.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

namespace
{
constexpr u16 PLAYER_DATA_COMPONENT_FLAGS = 6;
constexpr f32 MOOD_EPSILON = 1.1920929e-7f;

// Stat slot to training skill: natural fitness, strength, speed, aerial ability, stamina, passing, handling,
// marking, finishing, dribbling, free kick, then the five tactical skills.
const u32 SKILL_OF_SLOT[ZrPlayerDataComponent::SKILL_SLOT_COUNT] = {3, 0, 1, 4, 2, 7, 10, 8, 9, 6, 5,
                                                                  11, 12, 13, 14, 15};
// Training skill to the Players column order (speed 0, stamina 1, aerial 2, strength 3, integrity 4, handling 5,
// finishing 6, free kicks 7, passing 8, marking 9, dribbling 10, then the tactical five).
const u32 ATTRIBUTE_OF_SKILL[ZrPlayerDataComponent::SKILL_SLOT_COUNT] = {3, 0, 1, 4, 2, 7, 10, 8, 9, 6, 5,
                                                                       11, 12, 13, 14, 15};

const char* const HEAVY_ANIMATIONS[ZrPlayerDataComponent::MOOD_STATE_COUNT] = {
    "depressed_heavy", "sad_heavy", "unmotivated_heavy", "neutral", "serene_heavy",
    "happy_heavy", "enthusiastic_heavy", "motivated_heavy", "angry_heavy"};
const char* const LIGHT_ANIMATIONS[ZrPlayerDataComponent::MOOD_STATE_COUNT] = {
    "depressed_light", "sad_light", "unmotivated_light", "neutral", "serene_light",
    "happy_light", "enthusiastic_light", "motivated_light", "angry_light"};

u32 AverageSlotOf(u32 slot)
{
    if (slot < 5)
        return ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE;
    return slot < 11 ? ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE : ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerDataComponent, "ZrPlayerDataComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerDataComponent, PLAYER_DATA_COMPONENT_FLAGS, nullptr)

ZrPlayerDataComponent::ZrPlayerDataComponent()
{
    m_kRandom.SetSeed(g_kRandomizerMatch.Draw());
    std::fill(std::begin(m_afStats), std::end(m_afStats), 1.0f);
    std::fill(std::begin(m_afStatChanges), std::end(m_afStatChanges), 0.0f);
    std::fill(std::begin(m_afConditionFactors), std::end(m_afConditionFactors), 1.0f);
}

u32 ZrPlayerDataComponent::SlotOfSkill(u32 skill)
{
    for (u32 slot = 0; slot < SKILL_SLOT_COUNT; ++slot) {
        if (SKILL_OF_SLOT[slot] == skill)
            return slot;
    }
    return NO_SLOT;
}

u32 ZrPlayerDataComponent::SkillOfSlot(u32 slot)
{
    return slot < SKILL_SLOT_COUNT ? SKILL_OF_SLOT[slot] : slot;
}

u32 ZrPlayerDataComponent::AttributeOfSkill(u32 skill)
{
    return skill < SKILL_SLOT_COUNT ? ATTRIBUTE_OF_SKILL[skill] : NO_SLOT;
}

void ZrPlayerDataComponent::SetPlayerData(const ZrPlayerData& player)
{
    const bool rebinding = m_kPlayer.GetRecord() != player.GetRecord();
    m_kPlayer = player;
    Refresh();
    if (rebinding)
        std::fill(std::begin(m_afStatChanges), std::end(m_afStatChanges), 0.0f);
}

u32 ZrPlayerDataComponent::GetUserPlayerRecord() const
{
    return HasPlayer() ? m_kPlayer.GetUserPlayerRecord() : 0;
}

void ZrPlayerDataComponent::Refresh()
{
    if (!HasPlayer())
        return;
    f32 values[STAT_COUNT];
    for (u32 slot = 0; slot < SKILL_SLOT_COUNT; ++slot)
        values[slot] = GetSkillValue(SKILL_OF_SLOT[slot]);
    values[SLOT_PHYSICAL_AVERAGE] = (values[0] + values[1] + values[2] + values[3] + values[4]) / 5.0f;
    values[SLOT_TECHNICAL_AVERAGE] = m_kPlayer.GetTechnicalAverage(false);
    values[SLOT_TACTICAL_AVERAGE] = m_kPlayer.GetMentalAverage(false);
    values[SLOT_BEST_ROLE_RATING] = m_kPlayer.GetBestRoleRating(0);
    for (u32 slot = 0; slot < STAT_COUNT; ++slot) {
        m_afStatChanges[slot] = slot == SLOT_BEST_ROLE_RATING ? 0.0f : values[slot] - m_afStats[slot];
        m_afStats[slot] = values[slot];
    }
}

f32 ZrPlayerDataComponent::GetStat(u32 slot) const
{
    if (slot >= STAT_COUNT)
        return 0.0f;
    if (slot >= SKILL_SLOT_COUNT)
        return m_afStats[slot];
    return std::clamp(m_afStats[slot] * m_afConditionFactors[slot], 0.0f, 1.0f);
}

f32 ZrPlayerDataComponent::GetStatChange(u32 slot) const
{
    return slot < STAT_COUNT ? m_afStatChanges[slot] : 0.0f;
}

void ZrPlayerDataComponent::SetStat(u32 slot, f32 value)
{
    if (slot >= STAT_COUNT)
        return;
    if (slot >= SKILL_SLOT_COUNT) {
        m_afStats[slot] = value;
        m_afStatChanges[slot] = value;
        return;
    }
    m_kPlayer.SetAttribute(static_cast<i32>(ATTRIBUTE_OF_SKILL[SKILL_OF_SLOT[slot]]), value, false);
    m_afStatChanges[slot] = value - m_afStats[slot];
    m_afStats[slot] = value;
    RecomputeAverage(AverageSlotOf(slot));
    m_afStats[SLOT_BEST_ROLE_RATING] = HasPlayer() ? m_kPlayer.GetBestRoleRating(0) : 0.0f;
    m_afStatChanges[SLOT_BEST_ROLE_RATING] = 0.0f;
}

void ZrPlayerDataComponent::RecomputeAverage(u32 averageSlot)
{
    f32 average;
    if (averageSlot == SLOT_PHYSICAL_AVERAGE)
        average = (m_afStats[0] + m_afStats[1] + m_afStats[2] + m_afStats[3] + m_afStats[4]) / 5.0f;
    else if (averageSlot == SLOT_TECHNICAL_AVERAGE)
        average = HasPlayer() ? m_kPlayer.GetTechnicalAverage(false) : 0.0f;
    else
        average = HasPlayer() ? m_kPlayer.GetMentalAverage(false) : 0.0f;
    m_afStatChanges[averageSlot] = average - m_afStats[averageSlot];
    m_afStats[averageSlot] = average;
}

void ZrPlayerDataComponent::SetConditionFactor(u32 slot, f32 factor)
{
    if (slot < SKILL_SLOT_COUNT)
        m_afConditionFactors[slot] = factor;
}

f32 ZrPlayerDataComponent::GetSkillValue(u32 skill) const
{
    const u32 attribute = AttributeOfSkill(skill);
    return attribute == NO_SLOT ? 0.0f : m_kPlayer.GetAttribute(static_cast<i32>(attribute), false, true);
}

f32 ZrPlayerDataComponent::GetBaseSkillValue(u32 skill) const
{
    const u32 attribute = AttributeOfSkill(skill);
    return attribute == NO_SLOT ? 0.0f : m_kPlayer.GetAttribute(static_cast<i32>(attribute), true, true);
}

void ZrPlayerDataComponent::SetSkillValue(u32 skill, f32 value)
{
    SetStat(SlotOfSkill(skill), value);
}

f32 ZrPlayerDataComponent::GetEnergy() const
{
    return HasPlayer() ? m_kPlayer.GetEnergy() : 100.0f;
}

void ZrPlayerDataComponent::SetEnergy(f32 energy)
{
    if (HasPlayer())
        m_kPlayer.SetEnergy(energy);
}

void ZrPlayerDataComponent::SetMood(f32 value, bool quiet)
{
    (void)quiet;
    m_fMood = std::clamp(value, 0.0f, 100.0f);
}

void ZrPlayerDataComponent::ShowMoodEffects(bool showMoodChange, bool showIssues, bool refreshMoodIcon)
{
    m_bShowMoodChange = showMoodChange;
    m_bShowIssues = showIssues;
    m_bRefreshMoodIcon = refreshMoodIcon;
}

bool ZrPlayerDataComponent::ExceedsLimit(f32 changeSize, f32 limit)
{
    return changeSize - limit >= MOOD_EPSILON;
}

u32 ZrPlayerDataComponent::GetMoodStateOfVector(const ZrVec2& change)
{
    i32 state = static_cast<i32>(NEUTRAL_MOOD_STATE);
    ZrUserPersonData::ClassifyMoodChange(change, &state);
    return state >= 0 && state < static_cast<i32>(MOOD_STATE_COUNT) ? static_cast<u32>(state) : NEUTRAL_MOOD_STATE;
}

ZrLabel8 ZrPlayerDataComponent::ChooseMoodChangeAnimation(u32 directionState, f32 changeSize)
{
    u32 state = directionState < MOOD_STATE_COUNT ? directionState : NEUTRAL_MOOD_STATE;
    if (!ExceedsLimit(changeSize, g_fMoodchangeVisibleLimitSoft))
        state = NEUTRAL_MOOD_STATE;
    if (state == NEUTRAL_MOOD_STATE)
        return (m_kRandom.Next() & 1) != 0 ? ZrLabel8("") : ZrLabel8("neutral");
    return ZrLabel8(ExceedsLimit(changeSize, g_fMoodchangeVisibleLimitHeavy) ? HEAVY_ANIMATIONS[state]
                                                                             : LIGHT_ANIMATIONS[state]);
}

void ZrPlayerDataComponent::Update(ZrUpdateContext& context)
{
    ZrEntityComponent::Update(context);
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    UpdateMoodEffects(game && game->IsMatchDay() && game->IsMatchInProgress());
}

void ZrPlayerDataComponent::UpdateMoodEffects(bool inMatch)
{
    const u32 user = GetUserPlayerRecord();
    if (user == 0)
        return;
    if (!inMatch)
        m_bShowIssues = true;
    const ZrUserPersonState* mood = ZrUserPlayerData(user).GetUserPerson().GetState();
    if (!mood)
        return;
    const ZrVec2 change(mood->m_afMoodPoint[0] - mood->m_afPreviousMoodPoint[0],
                        mood->m_afMoodPoint[1] - mood->m_afPreviousMoodPoint[1]);
    const f32 size = mood->m_fMoodChangeSize;
    ZrPlayerBaseEntity* entity = ZrPlayerBaseEntity::DynamicCast(GetOwner());
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(GetOwner());
    if (m_bShowMoodChange) {
        const ZrLabel8 animation = ChooseMoodChangeAnimation(GetMoodStateOfVector(change), size);
        if (ai)
            ai->RunInteraction(ZrLabel8("MOODCHANGE"), animation);
        m_bShowMoodChange = false;
    }
    const u32 current = static_cast<u32>(mood->m_eVisibleMood);
    if (m_bRefreshMoodIcon || ExceedsLimit(size, g_fMoodchangeVisibleLimitSoft) ||
        mood->m_eVisibleMood != mood->m_ePreviousVisibleMood) {
        const u32 direction = change.m_fX > 0.0f ? 0 : change.m_fX < 0.0f ? 1 : 2;
        const bool arrow = !inMatch && ExceedsLimit(size, g_fMoodchangeVisibleLimitHeavy);
        if (entity)
            entity->ShowMoodIcon(current, direction, arrow);
        m_bRefreshMoodIcon = false;
    }
    // The issue toasts come with the mark manager of club life; the icons are refreshed when it lands.
    m_bShowIssues = false;
    if (!inMatch && ai)
        ai->SetMoodState(current);
}
