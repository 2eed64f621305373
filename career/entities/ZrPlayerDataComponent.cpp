// ZrPlayerDataComponent: binding and reloading, the stat cache, the mood, the mood-change animation and the issue
// toasts.
#include "career/entities/ZrPlayerDataComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/ZrVice.h"
#include "club/squad/ZrVicesManager.h"
#include "match/ZrSkillModifierTable.h"
#include "data/ZrDataServiceHolder.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataRowLinks.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <cstring>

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

// The toast of an issue by its mark 1..3, and of a resolved one.
const char16_t* const ISSUE_MARK_TOASTS[] = {u"ExclamationMarkGreen", u"ExclamationMarkYellow", u"ExclamationMarkRed"};
const char16_t* const RESOLVED_ISSUE_TOAST = u"ExclamationMarkGreenResolved";
constexpr i32 ISSUE_ACTION_RESOLVED = 3;
constexpr i32 ISSUE_ACTION_RISEN = 0;

void BuildPlayerDataComponent(ZrRttiGenericClass* type)
{
    using D = ZrPlayerDataComponent;
    ZrRttiRegisterMethod<D, &D::GetPlayerData>(type, "GetPlayerData");
    ZrRttiRegisterMethod<D, &D::GetUserPlayer>(type, "GetUserPlayer");
    ZrRttiRegisterMethod<D, &D::GetUserPlayerData>(type, "GetUserPlayerData");
    ZrRttiRegisterMethod<D, &D::ShowMoodEffects>(type, "ShowMoodEffects");
}

u32 AverageSlotOf(u32 slot)
{
    if (slot < 5)
        return ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE;
    return slot < 11 ? ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE : ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerDataComponent, "ZrPlayerDataComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerDataComponent, PLAYER_DATA_COMPONENT_FLAGS, BuildPlayerDataComponent)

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
    BindUserPlayer();
    Refresh();
    if (rebinding)
        std::fill(std::begin(m_afStatChanges), std::end(m_afStatChanges), 0.0f);
}

void ZrPlayerDataComponent::SetUserPlayerData(const ZrUserPlayerData& user)
{
    SetPlayerData(ZrPlayerData(user.GetPlayerRecord()));
}

void ZrPlayerDataComponent::BindUserPlayer()
{
    const u32 user = GetUserPlayerRecord();
    m_kUserPlayer = user != 0 ? ZrUserPlayer(ZrUserPlayerData(user)) : ZrUserPlayer();
    m_uPlayerId = HasPlayer() ? ZrPlayersDataTable::GetPlayerId(m_kPlayer.GetRecord()) : 0;
    m_eDataState = HasPlayer() ? DATA_STATE_BOUND : DATA_STATE_NONE;
}

const ZrUserPlayer& ZrPlayerDataComponent::GetUserPlayer()
{
    Reload();
    return m_kUserPlayer;
}

ZrUserPlayerData ZrPlayerDataComponent::GetUserPlayerData()
{
    Reload();
    return m_kUserPlayer.GetUserPlayerData();
}

void ZrPlayerDataComponent::MarkStale()
{
    if (m_eDataState == DATA_STATE_BOUND)
        m_eDataState = DATA_STATE_STALE;
}

bool ZrPlayerDataComponent::Reload()
{
    if (m_eDataState == DATA_STATE_BOUND) {
        // A player who left the user's club (a sale, the end of a loan) lost his user data: drop it, never read it.
        if (!m_kUserPlayer.IsNull() && GetUserPlayerRecord() != m_kUserPlayer.GetUserPlayerData().GetRecord())
            BindUserPlayer();
        return true;
    }
    if (m_eDataState != DATA_STATE_STALE)
        return false;
    ZrDataDatabase* database = ZrDataDatabase::Instance();
    const ZrDbRowRef row = database ? ZrDataQuery(database->GetPlayersTable())
                                          .EqualUint(ZrPlayersDataTable::COLUMN_PLAYER_ID, m_uPlayerId)
                                          .First()
                                    : ZrDbRowRef{0, 0};
    if (row.IsEmpty()) {
        ZR_LOG_WARNING("Player %u is no longer in the game database\n", m_uPlayerId);
        m_kPlayer = ZrPlayerData();
        m_kUserPlayer = ZrUserPlayer();
        m_eDataState = DATA_STATE_NONE;
        return false;
    }
    m_kPlayer = ZrPlayerData(row.m_uRecord);
    BindUserPlayer();
    return true;
}

u32 ZrPlayerDataComponent::GetUserPlayerRecord() const
{
    const u32 player = m_kPlayer.GetRecord();
    const u64 version = ZrDataRowLinks::GetVersion();
    if (m_uUserRecordVersion != version || m_uUserRecordPlayer != player) {
        m_uUserRecord = player != 0 ? m_kPlayer.GetUserPlayerRecord() : 0;
        m_uUserRecordVersion = version;
        m_uUserRecordPlayer = player;
    }
    return m_uUserRecord;
}

ZrUserPersonData ZrPlayerDataComponent::GetUserPersonData() const
{
    const u32 player = m_kPlayer.GetRecord();
    if (m_uMoodRecordVersion == ZrDataRowLinks::GetVersion() && m_uMoodRecordPlayer == player)
        return m_kMoodRecord;
    const u32 user = GetUserPlayerRecord();
    m_kMoodRecord = user != 0 ? ZrUserPlayerData(user).GetUserPerson() : ZrUserPersonData();
    // Finding may make the record: the version after it is the one the answer stands for.
    m_uMoodRecordVersion = ZrDataRowLinks::GetVersion();
    m_uMoodRecordPlayer = player;
    return m_kMoodRecord;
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
    if (!m_kUserPlayer.IsNull())
        m_fMood = m_kUserPlayer.GetUserPlayerData().GetMood();
    RefreshConditionFactors(0);
}

void ZrPlayerDataComponent::RefreshConditionFactors(u32 mode)
{
    std::fill(std::begin(m_afConditionFactors), std::end(m_afConditionFactors), 1.0f);
    // Outside a match (mode 0), or before the skill-modifier file is read, every skill keeps its value.
    const ZrSkillModifierTable* table = ZrSkillModifierTable::Instance();
    if (mode == 0 || !table || !table->IsLoaded())
        return;
    const ZrPlayerBaseEntity* entity = ZrPlayerBaseEntity::DynamicCast(GetOwner());
    const bool hasData = HasPlayer();
    f32 vices[6] = {};
    // In the table's influence order: alcohol, ego, food, gambling, party, sex.
    const u32 codes[6] = {Vice_Alcohol, Vice_Ego, Vice_Food, Vice_Gambling, Vice_Party, Vice_Sex};
    for (u32 i = 0; i < 6 && entity && hasData; ++i)
        vices[i] = ZrVicesManager::GetBaseViceValue(entity, codes[i]);
    const f32 energy = entity ? entity->GetEnergy() : GetEnergy();
    // The mood is kept 0..100 here; the table reads it 0..1.
    const ZrSkillModifierTable::Inputs inputs = ZrSkillModifierTable::MakeInputs(energy, hasData, m_fMood / 100.0f, vices);
    const f32 factor = table->GetHomeAwayModifier(mode == 1);
    for (u32 skill = 0; skill < ZrSkillModifierTable::SKILL_COUNT; ++skill) {
        const u32 slot = SlotOfSkill(skill);
        if (slot < SKILL_SLOT_COUNT)
            m_afConditionFactors[slot] = table->GetSkillModifier(inputs, skill) * factor;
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

void ZrPlayerDataComponent::ReportMoodFact(u32 first, u32 second, f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    m_kMoodFacts.Invoke3(first, second, bits);
}

f32 ZrPlayerDataComponent::ValueOfFact(u32 bits)
{
    f32 value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void ZrPlayerDataComponent::SetMood(f32 value, bool quiet)
{
    m_fMood = std::clamp(value, 0.0f, 100.0f);
    if (!quiet && !m_kUserPlayer.IsNull())
        m_kUserPlayer.GetUserPlayerData().SetMood(m_fMood);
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

bool ZrPlayerDataComponent::IsMatchRunning()
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    return game && game->IsMatchDay() && game->IsMatchInProgress();
}

void ZrPlayerDataComponent::Update(ZrUpdateContext& context)
{
    ZrEntityComponent::Update(context);
    if (!Reload())
        return;
    if (!m_kUserPlayer.IsNull())
        m_kUserPlayer.Refresh(false, false);
    UpdateMoodEffects(IsMatchRunning());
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
    if (m_bShowIssues) {
        ShowIssueToasts();
        if (entity)
            entity->UpdateIssueIcon();
        m_bShowIssues = false;
    }
    if (!inMatch && ai)
        ai->SetMoodState(current);
}

void ZrPlayerDataComponent::ShowIssueToasts()
{
    if (!g_bMarkmanagerShowIssueRelativeToasts || m_kUserPlayer.IsNull())
        return;
    ZrPlayerBaseEntity* entity = ZrPlayerBaseEntity::DynamicCast(GetOwner());
    ZrLevel* level = entity ? entity->GetOwnerLevel() : nullptr;
    ZrToastManager* toasts = level ? static_cast<ZrToastManager*>(level->GetComponentByRtti(
                                         ZrToastManager::GetStaticRtti()))
                                   : nullptr;
    if (!toasts)
        return;
    const ZrUserPlayerData user = m_kUserPlayer.GetUserPlayerData();
    const i32 level3 = user.GetMainIssueLevel();
    const i32 index = user.GetMainIssueIndex();
    if (level3 >= 1 && level3 <= 3 && index >= 0 && index < i32(ZrUserPlayerState::ISSUE_COUNT) &&
        user.GetIssueLastMarkAction(u32(index)) == ISSUE_ACTION_RISEN) {
        RaiseDefinedToast(toasts, ZrString16(ISSUE_MARK_TOASTS[level3 - 1]));
        user.SetIssueLastMarkAction(u32(index), ISSUE_ACTION_SHOWN);
    }
    for (u32 i = 0; i < ZrUserPlayerState::ISSUE_COUNT; ++i) {
        if (user.GetIssueLastMarkAction(i) != ISSUE_ACTION_RESOLVED)
            continue;
        RaiseDefinedToast(toasts, ZrString16(RESOLVED_ISSUE_TOAST));
        user.SetIssueLastMarkAction(i, ISSUE_ACTION_SHOWN);
    }
}
