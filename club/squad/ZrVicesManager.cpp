// ZrVicesManager: the vices' values, increments, settling and the trait relation.
#include "club/squad/ZrVicesManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrActivityMoodDirector.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr u16 VICES_MANAGER_FLAGS = 6;
constexpr u32 OVERALL_BANDS = 10;
constexpr auto VICES_CAT = ZrSettings::CATEGORY_TUNABLE;

ZR_SETTING_FLOAT(g_fVicesUpdateIncrement, "ZR_VICES_UPDATE_INCREMENT", VICES_CAT, 5.0f);
ZR_SETTING_FLOAT(g_fVicesFriendMulInfluence, "ZR_VICES_FRIEND_MUL_INFLUENCE", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesEnemyMulInfluence, "ZR_VICES_ENEMY_MUL_INFLUENCE", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo1, "ZR_VICES_OVERALL_UP_TO_1", VICES_CAT, 10.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo2, "ZR_VICES_OVERALL_UP_TO_2", VICES_CAT, 20.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo3, "ZR_VICES_OVERALL_UP_TO_3", VICES_CAT, 30.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo4, "ZR_VICES_OVERALL_UP_TO_4", VICES_CAT, 40.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo5, "ZR_VICES_OVERALL_UP_TO_5", VICES_CAT, 50.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo6, "ZR_VICES_OVERALL_UP_TO_6", VICES_CAT, 60.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo7, "ZR_VICES_OVERALL_UP_TO_7", VICES_CAT, 70.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo8, "ZR_VICES_OVERALL_UP_TO_8", VICES_CAT, 80.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo9, "ZR_VICES_OVERALL_UP_TO_9", VICES_CAT, 90.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo10, "ZR_VICES_OVERALL_UP_TO_10", VICES_CAT, 100.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo1Multiplier, "ZR_VICES_OVERALL_UP_TO_1_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo2Multiplier, "ZR_VICES_OVERALL_UP_TO_2_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo3Multiplier, "ZR_VICES_OVERALL_UP_TO_3_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo4Multiplier, "ZR_VICES_OVERALL_UP_TO_4_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo5Multiplier, "ZR_VICES_OVERALL_UP_TO_5_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo6Multiplier, "ZR_VICES_OVERALL_UP_TO_6_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo7Multiplier, "ZR_VICES_OVERALL_UP_TO_7_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo8Multiplier, "ZR_VICES_OVERALL_UP_TO_8_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo9Multiplier, "ZR_VICES_OVERALL_UP_TO_9_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fVicesOverallUpTo10Multiplier, "ZR_VICES_OVERALL_UP_TO_10_MULTIPLIER", VICES_CAT, 1.0f);
ZR_SETTING_BOOL(g_bVicesShowIncreaseIcons, "ZR_VICES_SHOW_INCREASE_ICONS", VICES_CAT, true);
ZR_SETTING_BOOL(g_bVicesShowDecreaseIcons, "ZR_VICES_SHOW_DECREASE_ICONS", VICES_CAT, false);
ZR_SETTING_FLOAT(g_fVicesDeltaForNotPerforming, "ZR_VICES_DELTA_FOR_NOT_PERFORMING", VICES_CAT, 5.0f);
ZR_SETTING_FLOAT(g_fVicesDeltaForPsychologyTreatment, "ZR_VICES_DELTA_FOR_PSYCHOLOGY_TREATMENT", VICES_CAT, 5.0f);

// The vice filter's icons, frames of the activity multi-icon.
ZR_SETTING_UINT(g_uGuiMiActivityFoodIcon, "ZR_GUI_MI_ACTIVITY_FOOD_ICON", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiActivityAlcoholIcon, "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiActivitySexIcon, "ZR_GUI_MI_ACTIVITY_SEX_ICON", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiActivityPartyLifeIcon, "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiActivityGamblingIcon, "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiActivityEgotismIcon, "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON", ZrSettings::CATEGORY_TUNABLE, 2u);
const u32* const VICE_ICONS[VICE_COUNT] = {&g_uGuiMiActivityFoodIcon,      &g_uGuiMiActivityAlcoholIcon,
                                           &g_uGuiMiActivitySexIcon,       &g_uGuiMiActivityPartyLifeIcon,
                                           &g_uGuiMiActivityGamblingIcon, &g_uGuiMiActivityEgotismIcon};
constexpr u32 NO_ICON = 0xFFFFFFFFu;

const f32* const OVERALL_THRESHOLDS[OVERALL_BANDS] = {
    &g_fVicesOverallUpTo1, &g_fVicesOverallUpTo2, &g_fVicesOverallUpTo3, &g_fVicesOverallUpTo4,
    &g_fVicesOverallUpTo5, &g_fVicesOverallUpTo6, &g_fVicesOverallUpTo7, &g_fVicesOverallUpTo8,
    &g_fVicesOverallUpTo9, &g_fVicesOverallUpTo10,
};
const f32* const OVERALL_MULTIPLIERS[OVERALL_BANDS] = {
    &g_fVicesOverallUpTo1Multiplier, &g_fVicesOverallUpTo2Multiplier, &g_fVicesOverallUpTo3Multiplier,
    &g_fVicesOverallUpTo4Multiplier, &g_fVicesOverallUpTo5Multiplier, &g_fVicesOverallUpTo6Multiplier,
    &g_fVicesOverallUpTo7Multiplier, &g_fVicesOverallUpTo8Multiplier, &g_fVicesOverallUpTo9Multiplier,
    &g_fVicesOverallUpTo10Multiplier,
};

using Traits = ZrPersonalityTraitsManager::Traits;
struct ViceTraits
{
    Traits m_aFavouring[2];
    Traits m_aOpposing[2];
};
// In vice order, Food to Ego.
const ViceTraits VICE_TRAITS[VICE_COUNT] = {
    {{Traits::GOURMET, Traits::GREEDY}, {Traits::SOPHISTICATED, Traits::FITNESS_BUFF}},
    {{Traits::WINE_STEWARD, Traits::BOOZER}, {Traits::FOCUSED, Traits::TEETOTAL}},
    {{Traits::SEDUCER, Traits::COLD_HEARTED}, {Traits::SHY, Traits::WARM_HEARTED}},
    {{Traits::FRIENDLY, Traits::OUTGOING}, {Traits::UNFRIENDLY, Traits::QUIET}},
    {{Traits::CON_MAN, Traits::MONEY_BURNER}, {Traits::FIDGETY, Traits::MISER}},
    {{Traits::DOMINANT, Traits::UNGRATEFUL}, {Traits::APPRECIATIVE, Traits::RESERVED}},
};

f32 ClampValue(f32 value)
{
    return std::clamp(value, -ZrVicesManager::VALUE_LIMIT, ZrVicesManager::VALUE_LIMIT);
}

// A vice code from a script or the database: anything but 64..69 is refused with one line.
bool CheckVice(u32 vice, const char* operation)
{
    if (IsVice(vice))
        return true;
    ZR_LOG_WARNING("ZrVicesManager::%s: %u is no vice\n", operation, vice);
    return false;
}

// The change icon of a rising or falling vice, as the settings choose to show them.
void ShowViceChangeIcon(ZrPlayerBaseEntity* player, f32 change)
{
    if (change > 0.0f && g_bVicesShowIncreaseIcons)
        player->ShowActivityProgressIcon(true, false);
    else if (change < 0.0f && g_bVicesShowDecreaseIcons)
        player->ShowActivityProgressIcon(false, true);
}

ZrActivityMoodDirector* MoodDirectorOf(const ZrLevelComponent* component)
{
    return ZrActivityMoodDirector::FindInLevel(component->GetLevel());
}

void BuildVicesManager(ZrRttiGenericClass* type)
{
    using C = ZrVicesManager;
    ZrRttiRegisterMethod<C, &C::GetViceValue>(type, "GetViceValue");
    ZrRttiRegisterMethod<C, &C::AddClampedTimedIncrement>(type, "AddClampedTimedIncrement");
    ZrRttiRegisterMethod<C, &C::AddTimedIncrement>(type, "AddTimedIncrement");
    ZrRttiRegisterMethod<C, &C::RemoveTimedIncrement>(type, "RemoveTimedIncrement");
    ZrRttiRegisterMethod<C, &C::RemoveAllTimedIncrementsForPlayer>(type, "RemoveAllTimedIncrementsForPlayer");
    ZrRttiRegisterMethod<C, &C::RemoveAllTimedIncrements>(type, "RemoveAllTimedIncrements");
    ZrRttiRegisterMethod<C, &C::HasAnyAddiction>(type, "HasAnyAddiction");
    ZrRttiRegisterMethod<C, &C::RemoveAddictedPlayersFromTraining>(type, "RemoveAddictedPlayersFromTraining");
}
} // namespace

// Read by the exercise manager for its punishment exercises.
ZR_SETTING_FLOAT(g_fVicesDeltaForPunishmentExercise, "ZR_VICES_DELTA_FOR_PUNISHMENT_EXERCISE", VICES_CAT, -10.0f);

ZrDate ZrCurrentGameDate()
{
    ZrDate now;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&now);
    return now;
}

u32 ZrPlayerRecordOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data && data->HasPlayer() ? data->GetPlayerData().GetRecord() : 0;
}

u32 ZrUserPlayerRecordOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data ? data->GetUserPlayerRecord() : 0;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrVicesManager, "ZrVicesManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrVicesManager, VICES_MANAGER_FLAGS, BuildVicesManager)

ZrVicesManager::ZrVicesManager()
{
    SetName(ZrString8("VicesManager"));
}

ZrVicesManager::~ZrVicesManager() = default;

ZrVicesManager* ZrVicesManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrVicesManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

//-----------------------------------------------------------------------------
// Base values, relation, modifier
//-----------------------------------------------------------------------------
f32 ZrVicesManager::ReadBaseVice(u32 userPlayerRecord, u32 vice)
{
    ZrDataTable* table = ZrUserPlayersDataTable::GetBound();
    if (!userPlayerRecord || !IsVice(vice) || !table)
        return 0.0f;
    return ZrDataTable::ReadField<f32>(table->GetColumn(vice), userPlayerRecord);
}

void ZrVicesManager::WriteBaseVice(u32 userPlayerRecord, u32 vice, f32 value)
{
    ZrDataTable* table = ZrUserPlayersDataTable::GetBound();
    if (userPlayerRecord && IsVice(vice) && table)
        ZrDataTable::WriteFloat(table->GetColumn(vice), userPlayerRecord, value);
}

f32 ZrVicesManager::GetBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice)
{
    return ReadBaseVice(ZrUserPlayerRecordOf(player), vice);
}

void ZrVicesManager::SetBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice, f32 value)
{
    WriteBaseVice(ZrUserPlayerRecordOf(player), vice, ClampValue(value));
}

ZrVicesManager::ERelation ZrVicesManager::GetRelationOfTraits(const u8 traits[3], u32 vice)
{
    if (!IsVice(vice))
        return RELATION_NEUTRAL;
    const ViceTraits& row = VICE_TRAITS[vice - VICE_FIRST];
    auto has = [&](const Traits (&list)[2]) {
        for (u32 i = 0; i < 3; ++i)
            if (traits[i] == u8(list[0]) || traits[i] == u8(list[1]))
                return true;
        return false;
    };
    if (has(row.m_aFavouring))
        return RELATION_FAVOURED;
    return has(row.m_aOpposing) ? RELATION_OPPOSED : RELATION_NEUTRAL;
}

ZrVicesManager::ERelation ZrVicesManager::GetViceRelation(const ZrPlayerBaseEntity* player, u32 vice)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data || !data->HasPlayer())
        return RELATION_NEUTRAL;
    u8 traits[3];
    ZrPersonalityTraitsManager::ReadTraits(data->GetPlayerData().GetRecord(), traits);
    return GetRelationOfTraits(traits, vice);
}

f32 ZrVicesManager::ScaleViceAmount(const ZrPlayerBaseEntity* player, u32 vice, f32 amount)
{
    const ERelation relation = GetViceRelation(player, vice);
    if (relation == RELATION_FAVOURED)
        amount *= g_fVicesFriendMulInfluence;
    else if (relation == RELATION_OPPOSED)
        amount *= g_fVicesEnemyMulInfluence;
    // The rating is only worth computing when some band changes the amount.
    const bool banded = std::any_of(std::begin(OVERALL_MULTIPLIERS), std::end(OVERALL_MULTIPLIERS),
                                    [](const f32* m) { return *m != 1.0f; });
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!banded || !data || !data->HasPlayer())
        return amount;
    const f32 r = 100.0f * data->GetPlayerData().GetBestRoleRating(0);
    u32 band = 0;
    while (band < OVERALL_BANDS && *OVERALL_THRESHOLDS[band] <= r)
        ++band;
    return band < OVERALL_BANDS ? amount * *OVERALL_MULTIPLIERS[band] : amount;
}

//-----------------------------------------------------------------------------
// Values
//-----------------------------------------------------------------------------
ZrVicesManager::Entry* ZrVicesManager::FindEntry(ZrLabel8 label)
{
    for (Entry& entry : m_kTimedIncrements)
        if (entry.m_kLabel.m_uValue == label.m_uValue)
            return &entry;
    return nullptr;
}

const ZrVicesManager::Entry* ZrVicesManager::FindEntry(ZrLabel8 label) const
{
    return const_cast<ZrVicesManager*>(this)->FindEntry(label);
}

const ZrVicesManager::TimedIncrement* ZrVicesManager::FindIncrement(ZrLabel8 label, u32 vice) const
{
    const Entry* entry = FindEntry(label);
    return entry && IsVice(vice) ? &entry->m_aIncrements[vice - VICE_FIRST] : nullptr;
}

f32 ZrVicesManager::GetViceValueAt(const ZrPlayerBaseEntity* player, u32 vice, const ZrDate& now) const
{
    if (!player || !IsVice(vice))
        return 0.0f;
    const f32 base = GetBaseViceValue(player, vice);
    f32 amount = 0.0f;
    if (const TimedIncrement* increment = FindIncrement(player->GetLabel(), vice))
        amount = ScaleViceAmount(player, vice, increment->AmountAt(now));
    return ClampValue(base + amount);
}

f32 ZrVicesManager::GetViceValue(ZrPlayerBaseEntity* player, ZrVice vice) const
{
    if (!CheckVice(vice, "GetViceValue"))
        return 0.0f;
    return GetViceValueAt(player, vice, ZrCurrentGameDate());
}

f32 ZrVicesManager::GetScaledBaseViceValue(const ZrPlayerBaseEntity* player, u32 vice) const
{
    const f32 base = GetBaseViceValue(player, vice);
    return ClampValue(base + ScaleViceAmount(player, vice, base));
}

bool ZrVicesManager::IsAddicted(ZrPlayerBaseEntity* player, u32 vice) const
{
    return GetViceValueAt(player, vice, ZrCurrentGameDate()) > f32(g_iVicesAddictionThreshold);
}

ZrVice ZrVicesManager::GetStrongestVice(ZrPlayerBaseEntity* player) const
{
    const ZrDate now = ZrCurrentGameDate();
    f32 best = -BOUND_LIMIT;
    ZrVice found = Vice_Empty;
    for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
        const f32 value = GetViceValueAt(player, vice, now);
        if (value > best) {
            best = value;
            found = ZrVice(vice);
        }
    }
    return found;
}

ZrVice ZrVicesManager::GetWeakestVice(ZrPlayerBaseEntity* player) const
{
    const ZrDate now = ZrCurrentGameDate();
    f32 best = BOUND_LIMIT;
    ZrVice found = Vice_Empty;
    for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
        const f32 value = GetViceValueAt(player, vice, now);
        if (value < best) {
            best = value;
            found = ZrVice(vice);
        }
    }
    return found;
}

bool ZrVicesManager::HasAnyAddiction(ZrPlayerBaseEntity* player) const
{
    const ZrVice strongest = GetStrongestVice(player);
    return strongest != Vice_Empty && GetViceValue(player, strongest) > f32(g_iVicesAddictionThreshold);
}

void ZrVicesManager::RemoveAddictedPlayersFromTraining(i32 minimum)
{
    ZrLevel* level = GetLevel();
    ZrDirector* director = ZrFindLevelGameDirector(level);
    ZrTrainingExerciseManager* exercises = ZrTrainingExerciseManager::FindInLevel(level);
    if (!director || !ZrTrainingActivity::FindInLevel(level) || !exercises)
        return;
    ZrPlayerEntityList players;
    ZrCollectLevelPlayers(level, players);
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : players) {
        if (!HasAnyAddiction(player.Get()) || GetViceValue(player.Get(), GetStrongestVice(player.Get())) < f32(minimum))
            continue;
        ZrGomapMessageManager::Get().DeliverToGomaps(player.Get(), this, ZrLabel8("StopPlayersPerformingExercise"),
                                                     ZrRefPtr<ZrGomapAttributesMap>(new ZrGomapAttributesMap()).Get());
        exercises->RemovePlayerFromExercise(player.Get());
    }
}

f32 ZrVicesManager::GetViceIntensity(ZrPlayerBaseEntity* player, u32 vice) const
{
    const f32 v = GetViceValueAt(player, vice, ZrCurrentGameDate());
    const f32 t = f32(g_iVicesAddictionThreshold);
    // A threshold of 100 leaves no addiction range: every value is the sweet spot.
    if (std::fabs(v) < t || t >= VALUE_LIMIT)
        return 0.5f;
    return v > 0.0f ? 0.5f + 0.5f * (v - t) / (VALUE_LIMIT - t) : 0.5f - 0.5f * (-v - t) / (VALUE_LIMIT - t);
}

//-----------------------------------------------------------------------------
// Increments and settling
//-----------------------------------------------------------------------------
void ZrVicesManager::AddClampedTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice, f32 rate, f32 minimum,
                                              f32 maximum)
{
    if (!player || !CheckVice(vice, "AddClampedTimedIncrement"))
        return;
    ShowViceChangeIcon(player, rate);
    Entry* entry = FindEntry(player->GetLabel());
    if (!entry) {
        m_kTimedIncrements.push_back(Entry{player->GetLabel(), ZrRefPtr<ZrPlayerBaseEntity>(player), {}});
        entry = &m_kTimedIncrements.back();
    }
    TimedIncrement& increment = entry->m_aIncrements[vice - VICE_FIRST];
    increment.m_kStart = ZrCurrentGameDate();
    increment.m_fRate = rate;
    increment.m_fMinimum = minimum;
    increment.m_fMaximum = maximum;
    RefreshNextSettle();
    if (ZrActivityMoodDirector* moods = MoodDirectorOf(this))
        moods->AddEntity(player, ScaleViceAmount(player, vice, 1.0f) > 1.0f);
}

void ZrVicesManager::AddTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice, f32 rate)
{
    AddClampedTimedIncrement(player, vice, rate, -BOUND_LIMIT, BOUND_LIMIT);
}

void ZrVicesManager::Commit(ZrPlayerBaseEntity* player, u32 vice, const TimedIncrement& increment, const ZrDate& now)
{
    f32 base = GetBaseViceValue(player, vice) + ScaleViceAmount(player, vice, increment.AmountAt(now));
    if (base > increment.m_fMaximum)
        base = increment.m_fMaximum;
    else if (base < increment.m_fMinimum)
        base = increment.m_fMinimum;
    SetBaseViceValue(player, vice, base);
}

bool ZrVicesManager::RemoveTimedIncrement(ZrPlayerBaseEntity* player, ZrVice vice)
{
    Entry* entry = player ? FindEntry(player->GetLabel()) : nullptr;
    if (!entry || !CheckVice(vice, "RemoveTimedIncrement"))
        return false;
    player->RemoveIcon(PROGRESS_ICON_NUMBER);
    TimedIncrement& increment = entry->m_aIncrements[vice - VICE_FIRST];
    Commit(player, vice, increment, ZrCurrentGameDate());
    increment = TimedIncrement();
    RefreshNextSettle();
    if (ZrActivityMoodDirector* moods = MoodDirectorOf(this))
        moods->RemoveEntity(player);
    return true;
}

void ZrVicesManager::RemoveAllTimedIncrementsForPlayer(ZrLabel8 label)
{
    Entry* entry = FindEntry(label);
    if (!entry)
        return;
    const ZrRefPtr<ZrPlayerBaseEntity> player = entry->m_kEntity;
    const ZrDate now = ZrCurrentGameDate();
    if (player) {
        player->RemoveIcon(PROGRESS_ICON_NUMBER);
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice)
            Commit(player.Get(), vice, entry->m_aIncrements[vice - VICE_FIRST], now);
    }
    m_kTimedIncrements.erase(m_kTimedIncrements.begin() + (entry - m_kTimedIncrements.data()));
    RefreshNextSettle();
    if (ZrActivityMoodDirector* moods = MoodDirectorOf(this))
        moods->RemoveEntity(player.Get());
}

bool ZrVicesManager::RemoveAllTimedIncrements()
{
    while (!m_kTimedIncrements.empty())
        RemoveAllTimedIncrementsForPlayer(m_kTimedIncrements.front().m_kLabel);
    return true;
}

void ZrVicesManager::StartViceTherapy(ZrPlayerBaseEntity* player, ZrVice vice)
{
    if (!player || !CheckVice(vice, "StartViceTherapy"))
        return;
    RemoveAllTimedIncrementsForPlayer(player->GetLabel());
    for (u32 other = VICE_FIRST; other <= VICE_LAST; ++other) {
        if (other != vice && !IsAddicted(player, other))
            AddTimedIncrement(player, ZrVice(other), g_fVicesDeltaForNotPerforming / 3600.0f);
    }
    AddClampedTimedIncrement(player, vice, g_fVicesDeltaForPsychologyTreatment / 3600.0f, 0.0f, VALUE_LIMIT);
}

ZrVice ZrVicesManager::GetMostDesiredFreeTimeActivity(const ZrPlayerBaseEntity* player)
{
    const ZrLevel* level = player ? player->GetOwnerLevel() : nullptr;
    const ZrVicesManager* vices = FindInLevel(level);
    const auto* buildings = level ? static_cast<ZrBuildingActivityManager*>(
                                        level->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()))
                                  : nullptr;
    if (!vices || !buildings)
        return Vice_Empty;
    const ZrDate now = ZrCurrentGameDate();
    f32 highest = -BOUND_LIMIT;
    f32 lowest = BOUND_LIMIT;
    ZrVice strongest = Vice_Empty;
    ZrVice weakest = Vice_Empty;
    for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
        if (!buildings->IsViceAvailable(vice))
            continue;
        const f32 value = vices->GetViceValueAt(player, vice, now);
        if (value > highest) {
            highest = value;
            strongest = ZrVice(vice);
        }
        if (value < lowest) {
            lowest = value;
            weakest = ZrVice(vice);
        }
    }
    return highest > f32(g_iVicesAddictionThreshold) ? strongest : weakest;
}

u32 ZrVicesManager::GetViceIcon(u32 vice)
{
    return IsVice(vice) ? *VICE_ICONS[vice - VICE_FIRST] : NO_ICON;
}

void ZrVicesManager::RefreshNextSettle()
{
    m_iNextSettleSeconds = INT64_MAX;
    for (const Entry& entry : m_kTimedIncrements) {
        for (const TimedIncrement& increment : entry.m_aIncrements) {
            const f32 rate = std::fabs(increment.m_fRate);
            if (rate == 0.0f)
                continue;
            // Rounded down, so the due time is never late; an early one costs one more look.
            const f32 toOne = std::min(1.0f / rate, 1e12f);
            const i64 due = ZrSecondsOf(increment.m_kStart) + std::max<i64>(1, i64(toOne));
            m_iNextSettleSeconds = std::min(m_iNextSettleSeconds, due);
        }
    }
}

void ZrVicesManager::SettleAt(const ZrDate& now)
{
    if (ZrSecondsOf(now) < m_iNextSettleSeconds)
        return;
    for (Entry& entry : m_kTimedIncrements) {
        ZrPlayerBaseEntity* player = entry.m_kEntity.Get();
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
            TimedIncrement& increment = entry.m_aIncrements[vice - VICE_FIRST];
            const f32 amount = increment.AmountAt(now);
            if (std::fabs(amount) < 1.0f)
                continue;
            Commit(player, vice, increment, now);
            increment.m_kStart = now;
            // A large change shows and leaves the player's other vices to the next update.
            if (std::fabs(amount) > g_fVicesUpdateIncrement) {
                if (player)
                    ShowViceChangeIcon(player, amount);
                break;
            }
        }
    }
    RefreshNextSettle();
}

void ZrVicesManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (!m_kTimedIncrements.empty())
        SettleAt(ZrCurrentGameDate());
}

f32 ZrVicesManager::GetTrend(const ZrUserPlayerData& player, u32 vice)
{
    const u32 code = vice + VICE_FIRST - 1;
    for (const Entry& entry : m_kTimedIncrements) {
        const ZrPlayerDataComponent* data = entry.m_kEntity ? entry.m_kEntity->GetDataComponent() : nullptr;
        if (data && IsVice(code) && data->GetUserPlayerRecord() == player.GetRecord())
            return entry.m_aIncrements[code - VICE_FIRST].m_fRate;
    }
    return 0.0f;
}
