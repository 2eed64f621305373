// ZrSkillsManager: the skill change rule, exercise rounds, daily decay, vacation and new-player losses.
#include "career/managers/ZrSkillsManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr u16 SKILLS_MANAGER_FLAGS = 6;

struct SkillRow
{
    const char* m_pLabelKey;
    const u32* m_pIcon;
};
const SkillRow SKILLS[ZrSkillsManager::SKILL_COUNT] = {
    {"ZR_GUI_SKILL_STRENGTH", &g_uGuiMiActivityStrengthIcon},
    {"ZR_GUI_SKILL_SPEED", &g_uGuiMiActivitySpeedLadderIcon},
    {"ZR_GUI_SKILL_STAMINA", &g_uGuiMiActivityStaminaIcon},
    {"ZR_GUI_SKILL_NATURAL_FITNESS", &g_uGuiMiActivityNaturalFitnessIcon},
    {"ZR_GUI_SKILL_AERIAL_ABILITY", &g_uGuiMiActivityAerialSkillsIcon},
    {"ZR_GUI_SKILL_FREE_KICK", &g_uGuiMiActivitySetPiecesIcon},
    {"ZR_GUI_SKILL_DRIBBLING", &g_uGuiMiActivityDribblingIcon},
    {"ZR_GUI_SKILL_PASSING", &g_uGuiMiActivityPassingIcon},
    {"ZR_GUI_SKILL_MARKING", &g_uGuiMiActivityMarkingIcon},
    {"ZR_GUI_SKILL_FINISHING", &g_uGuiMiActivityFinishingIcon},
    {"ZR_GUI_SKILL_HANDLING", &g_uGuiMiActivityGoalkeepingCoachIcon},
    {"ZR_GUI_SKILL_POSITIONING", &g_uGuiMiActivityPositioningIcon},
    {"ZR_GUI_SKILL_CREATIVITY", &g_uGuiMiActivityCreativityIcon},
    {"ZR_GUI_SKILL_LEADERSHIP", &g_uGuiMiActivityLeadershipIcon},
    {"ZR_GUI_SKILL_DETERMINATION", &g_uGuiMiActivityDeterminationIcon},
    {"ZR_GUI_SKILL_TEAM_WORKING", &g_uGuiMiActivityTeamWorkIcon},
};

// The group of a skill: 0 physical (0..4), 1 technical (5..10), 2 tactical (11..15).
u32 GroupOf(u32 skill)
{
    return skill < 5 ? 0 : skill < 11 ? 1 : 2;
}

void GroupRange(u32 code, u32* first, u32* last)
{
    switch (code) {
    case ZrSkillsManager::CODE_PHYSICAL: *first = 0; *last = 5; break;
    case ZrSkillsManager::CODE_TECHNICAL: *first = 5; *last = 11; break;
    case ZrSkillsManager::CODE_TACTICAL: *first = 11; *last = 16; break;
    default: *first = 0; *last = 16; break;
    }
}

// The length of one exercise round as a share of a full training day.
f32 RoundShare()
{
    return g_fTrainingLoopExercisesRoundUpdate / (g_fPlayerMaxTrainingMinutesXDay * 60.0f);
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSkillsManager, "ZrSkillsManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSkillsManager, SKILLS_MANAGER_FLAGS, nullptr)

ZrSkillsManager::ZrSkillsManager()
{
    SetName(ZrString8("SkillsManager"));
    ZrSetDayManagerSubscriptions(this, &OnPlayersLoadedEvent, &OnEndOfDayEvent, true);
    // Their rounds read the exercise data: without it a round changes nothing.
    ZrTrainingExerciseData::EnsureLoaded();
}

ZrSkillsManager::~ZrSkillsManager()
{
    ZrSetDayManagerSubscriptions(this, &OnPlayersLoadedEvent, &OnEndOfDayEvent, false);
}

bool ZrSkillsManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrSetManagerSubscription(this, &g_kEventGameBuildingActivityAvailable, &OnAvailabilityEvent, true);
    ZrSetManagerSubscription(this, &g_kEventGameTrainingExerciseAvailable, &OnAvailabilityEvent, true);
    m_bAttachSubscribed = true;
    m_bTrainableSkillsValid = false;
    return true;
}

bool ZrSkillsManager::OnTargetDetach(bool bulk)
{
    if (m_bAttachSubscribed) {
        ZrSetManagerSubscription(this, &g_kEventGameBuildingActivityAvailable, &OnAvailabilityEvent, false);
        ZrSetManagerSubscription(this, &g_kEventGameTrainingExerciseAvailable, &OnAvailabilityEvent, false);
        m_bAttachSubscribed = false;
    }
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrSkillsManager::OnPlayersLoadedEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrSkillsManager*>(object)->OnPlayersLoaded();
}

void ZrSkillsManager::OnEndOfDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrSkillsManager*>(object)->OnEndOfDayUpdate();
}

void ZrSkillsManager::OnAvailabilityEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrSkillsManager*>(object)->RefreshTrainableSkills();
}

//-----------------------------------------------------------------------------
// The change rule
//-----------------------------------------------------------------------------

f32 ZrSkillsManager::ComputeNewSkillValue(f32 base, f32 effective, f32 delta)
{
    if (!m_bRangesRead) {
        const f32* limits[] = {&g_fSkillsRangeUpTo1, &g_fSkillsRangeUpTo2, &g_fSkillsRangeUpTo3, &g_fSkillsRangeUpTo4,
                               &g_fSkillsRangeUpTo5, &g_fSkillsRangeUpTo6, &g_fSkillsRangeUpTo7, &g_fSkillsRangeUpTo8,
                               &g_fSkillsRangeUpTo9, &g_fSkillsRangeUpTo10};
        const f32* multipliers[] = {&g_fSkillsRangeMultiplier1, &g_fSkillsRangeMultiplier2, &g_fSkillsRangeMultiplier3,
                                    &g_fSkillsRangeMultiplier4, &g_fSkillsRangeMultiplier5, &g_fSkillsRangeMultiplier6,
                                    &g_fSkillsRangeMultiplier7, &g_fSkillsRangeMultiplier8, &g_fSkillsRangeMultiplier9,
                                    &g_fSkillsRangeMultiplier10};
        for (u32 i = 0; i < RANGE_COUNT - 1; ++i) {
            m_afLimits[i] = *limits[i];
            m_afMultipliers[i] = *multipliers[i];
        }
        m_afLimits[RANGE_COUNT - 1] = 200.0f;
        m_afMultipliers[RANGE_COUNT - 1] = 1.0f;
        m_bRangesRead = true;
    }
    f32 up, down;
    if (g_bSkillsUseAbsoluteDifference) {
        up = g_fSkillsMaxDifferencePercentage / 100.0f;
        down = g_fSkillsMinDifferencePercentage / 100.0f;
    } else {
        up = g_fSkillsMaxDifferencePercentage * (g_bSkillsBetterPlayerMoreImprovesSkill ? base : 1.0f - base) / 100.0f;
        down = g_fSkillsMinDifferencePercentage * (g_bSkillsBetterPlayerMoreWorsenSkill ? base : 1.0f - base) / 100.0f;
    }
    u32 range = RANGE_COUNT - 1;
    for (u32 i = 0; i < RANGE_COUNT; ++i) {
        if (m_afLimits[i] > effective * 100.0f) {
            range = i;
            break;
        }
    }
    const f32 target = effective + m_afMultipliers[range] * delta;
    f32 result = target;
    if (target > base + up)
        result = base + up;
    else if (target < base - down)
        result = base - down;
    return std::clamp(result, 0.1f, 1.0f);
}

f32 ZrSkillsManager::GetSkillMaximumValue(f32 base)
{
    f32 cap = g_fSkillsMaxDifferencePercentage;
    if (!g_bSkillsUseAbsoluteDifference)
        cap *= g_bSkillsBetterPlayerMoreImprovesSkill ? base : 1.0f - base;
    return std::min(1.0f, base + cap / 100.0f);
}

i32 ZrSkillsManager::CountWholePoints(f32 before, f32 after)
{
    // The small addition keeps a value such as 0.749999 from losing its point to the float's last bit.
    return static_cast<i32>(std::trunc(after * 100.0f + 0.000005f)) -
           static_cast<i32>(std::trunc(before * 100.0f + 0.000005f));
}

void ZrSkillsManager::ChangeSkill(u32 skill, ZrPlayerBaseEntity* player, f32 delta)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (skill >= SKILL_COUNT || !data)
        return;
    const f32 base = data->GetBaseSkillValue(skill);
    const f32 effective = data->GetSkillValue(skill);
    const f32 next = ComputeNewSkillValue(base, effective, delta);
    data->SetSkillValue(skill, next);
    if (next > effective) {
        ZrLevel* level = GetLevel();
        auto* tracker = level ? static_cast<ZrStatisticsTracker*>(level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                              : nullptr;
        const char* keys[] = {"ZR_STAT_PHYSICAL_TRAINED_POINTS", "ZR_STAT_TECHNICAL_TRAINED_POINTS",
                              "ZR_STAT_TACTICAL_TRAINED_POINTS"};
        if (tracker)
            tracker->EditStat(ZrString8(keys[GroupOf(skill)]), (next - effective) * 100.0f);
    }
    NotifySkillChange(player, GetSkillIcon(skill), effective, next);
}

void ZrSkillsManager::NotifySkillChange(ZrPlayerBaseEntity* player, u32 icon, f32 before, f32 after)
{
    const i32 points = CountWholePoints(before, after);
    if (points > 0) {
        player->ShowSkillChangeIcon(icon, true);
        // A whole point won ends his exercise: he leaves it through his planner.
        ZrLevel* level = GetLevel();
        auto* exercises = level ? static_cast<ZrTrainingExerciseManager*>(
                                      level->GetComponentByRtti(ZrTrainingExerciseManager::GetStaticRtti()))
                                : nullptr;
        if (g_bGameReleasePlayerAfterOnePointTrainingSkill && exercises)
            exercises->ReleasePlayerFromExercise(player);
    } else if (points < 0 && !player->IsPerformingExercise())
        player->ShowSkillChangeIcon(icon, false);
}

void ZrSkillsManager::ChangeSkillPercent(ZrPlayerBaseEntity* player, f32 deltaPercent, u32 skill)
{
    ChangeSkill(skill, player, deltaPercent * 0.01f);
}

bool ZrSkillsManager::HasSkillMaximumValue(const ZrPlayerBaseEntity* player, u32 skill) const
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data) {
        ZR_LOG_ERROR("%s", "ZrSkillsManager::HasSkillMaximumValue -> No player found , \n if you are using "
                           "GuiTestScreen this is expected.");
        return false;
    }
    const f32 current = data->GetSkillValue(skill) * 100.0f;
    const f32 maximum = GetSkillMaximumValue(data->GetBaseSkillValue(skill));
    return current >= std::floor(maximum * 100.0f);
}

//-----------------------------------------------------------------------------
// Rounds and days
//-----------------------------------------------------------------------------

void ZrSkillsManager::ChangeCode(u32 code, ZrPlayerBaseEntity* player, f32 deltaPercent)
{
    if (code < SKILL_COUNT) {
        ChangeSkillPercent(player, deltaPercent, code);
        return;
    }
    if (code > CODE_ALL)
        return;
    u32 first, last;
    GroupRange(code, &first, &last);
    for (u32 skill = first; skill < last; ++skill)
        ChangeSkillPercent(player, deltaPercent, skill);
}

void ZrSkillsManager::OnExerciseRoundUpdate(const ZrExerciseRound& exercise, ZrPlayerBaseEntity* player)
{
    if (!g_bSkillsChangeEnabled || !player)
        return;
    const f32 x = RoundShare();
    for (const ZrExerciseRound::SkillAmount& gain : exercise.m_kImprovements) {
        if (gain.m_uCode != CODE_ENERGY) {
            ChangeCode(gain.m_uCode, player, gain.m_fAmount * x);
            continue;
        }
        ZrLevel* level = GetLevel();
        auto* energy = level ? static_cast<ZrEnergyManager*>(level->GetComponentByRtti(ZrEnergyManager::GetStaticRtti()))
                             : nullptr;
        if (energy)
            energy->OnPhysioSessionUpdate(player, g_fTrainingLoopExercisesRoundUpdate);
    }
    if (!g_bSkillsDecreaseNotTrainedSkills)
        return;
    for (const ZrExerciseRound::SkillAmount& loss : exercise.m_kDecreases) {
        if (loss.m_uCode != CODE_ENERGY)
            ChangeCode(loss.m_uCode, player, -loss.m_fAmount * x);
    }
}

bool ZrSkillsManager::GetExerciseMainSkill(const ZrExerciseRound& exercise, u32* code)
{
    const auto& gains = exercise.m_kImprovements;
    if (gains.empty())
        return false;
    if (gains.size() == 1) {
        *code = gains[0].m_uCode;
        return true;
    }
    f32 best = -100.0f;
    *code = CODE_ENERGY;
    for (const ZrExerciseRound::SkillAmount& gain : gains) {
        if (gain.m_fAmount > best) {
            best = gain.m_fAmount;
            *code = gain.m_uCode;
        }
    }
    return true;
}

ZrSkillsManager::StatIconFrameFunction ZrSkillsManager::s_pStatIconFrame = nullptr;

void ZrSkillsManager::ShowExerciseMainSkill(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise) const
{
    u32 code = 0;
    if (!player || !GetExerciseMainSkill(exercise, &code))
        return;
    const bool skill = code < SKILL_COUNT;
    const f32 value = (skill ? player->GetSkillPercent(code) : 0.0f) + 0.000005f;
    const bool atMaximum = skill && HasSkillMaximumValue(player, code);
    const u32 frame = s_pStatIconFrame ? s_pStatIconFrame(code, atMaximum) : 0;
    const u32 whole = static_cast<u32>(value);
    const u32 fraction = static_cast<u32>(value * 100.0f) % 100u;
    player->ShowMainSkill(whole, fraction, frame);
}

void ZrSkillsManager::OnEndOfDayUpdate()
{
    if (!g_bSkillsChangeEnabled || !g_bSkillsDecreaseNotTrainedSkills)
        return;
    const f32 decay[] = {g_fSkillsPhysicalDecreaseXDayIfNotTrained, g_fSkillsTechnicalDecreaseXDayIfNotTrained,
                         g_fSkillsTacticalDecreaseXDayIfNotTrained};
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kPlayers) {
        const u32 user = player->GetDataComponent() ? player->GetDataComponent()->GetUserPlayerRecord() : 0;
        if (user == 0 || ZrUserPlayersDataTable::GetHasTrainLastDay(user) == 1)
            continue;
        for (u32 skill = 0; skill < SKILL_COUNT; ++skill)
            ChangeSkillPercent(player.Get(), -decay[GroupOf(skill)], skill);
    }
}

void ZrSkillsManager::OnBackFromVacationUpdate()
{
    if (!g_bSkillsChangeEnabled)
        return;
    const f32 loss[] = {g_fSkillsVacationPhysicalDecreasePercentage, g_fSkillsVacationTechnicalDecreasePercentage,
                        g_fSkillsVacationTacticalDecreasePercentage};
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : m_kPlayers) {
        for (u32 skill = 0; skill < SKILL_COUNT; ++skill)
            ChangeSkill(skill, player.Get(), -loss[GroupOf(skill)]);
    }
}

void ZrSkillsManager::OnNewPlayerUpdate(ZrPlayerBaseEntity* player)
{
    if (!g_bSkillsChangeEnabled || !player)
        return;
    AddPlayer(player);
    for (u32 skill = 0; skill < SKILL_COUNT; ++skill)
        ChangeSkill(skill, player, -g_fSkillsNewPlayerDecreasePercentage);
}

void ZrSkillsManager::AddPlayer(ZrPlayerBaseEntity* player)
{
    ZrAddPlayerOnce(m_kPlayers, player);
}

void ZrSkillsManager::OnPlayersLoaded()
{
    ZrCollectLevelPlayers(GetLevel(), m_kPlayers);
}

//-----------------------------------------------------------------------------
// Trainable skills and tables
//-----------------------------------------------------------------------------

void ZrSkillsManager::RefreshTrainableSkills()
{
    // Without a training exercise manager nothing is offered: the cache stays not current.
    const ZrTrainingExerciseManager* training = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    if (!training)
        return;
    for (u32 skill = 0; skill < SKILL_COUNT; ++skill)
        SetTrainableSkill(skill, training->IsSkillTrainable(skill));
}

bool ZrSkillsManager::IsSkillTrainable(u32 skill) const
{
    return m_bTrainableSkillsValid && skill < SKILL_COUNT && m_kTrainableSkills[skill] != 0;
}

void ZrSkillsManager::SetTrainableSkill(u32 skill, bool trainable)
{
    if (skill >= SKILL_COUNT)
        return;
    m_kTrainableSkills[skill] = trainable ? 1 : 0;
    m_bTrainableSkillsValid = true;
}

const char* ZrSkillsManager::GetSkillLabelKey(u32 skill)
{
    return skill < SKILL_COUNT ? SKILLS[skill].m_pLabelKey : "ZR_GUI_EMPTY";
}

const char* ZrSkillsManager::GetSkillLabelKeyOfStat(u32 code)
{
    static const u32 SKILL_OF_STAT[SKILL_COUNT] = {1, 2, 4, 0, 3, 10, 9, 5, 7, 8, 6, 11, 12, 13, 14, 15};
    if (code < 19 || code > 34)
        return "ZR_GUI_EMPTY";
    return GetSkillLabelKey(SKILL_OF_STAT[code - 19]);
}

u32 ZrSkillsManager::GetSkillIcon(u32 skill)
{
    return skill < SKILL_COUNT ? *SKILLS[skill].m_pIcon : 0xFFFFFFFFu;
}
