// ZrUserSquadManager: the roster and its entities, the mood cycle and the squad's queries.
#include "club/squad/ZrUserSquadManager.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/season/ZrSimulationComponent.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/squad/ZrVicesManager.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadGroupData.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "world/ZrPlayerFactory.h"

#include <algorithm>

namespace
{
constexpr u16 USER_SQUAD_MANAGER_FLAGS = 6;
constexpr u32 LEAGUE_DIVISION_TYPE = 1;
constexpr i32 LARGEST_I32 = 2147483647;
// Where the squad's players stand on the grounds until their agents walk: in rows over the training pitch's middle.
constexpr const char* TRAINING_AREA = "TrainingPitch_ExerciseHotSpot";
constexpr u32 PLAYERS_PER_ROW = 8;
constexpr f32 PLAYER_SPACING = 2.0f;
constexpr f32 ROW_SPACING = 2.5f;
// The lights of the grounds' level document (the time document's sun or moon, and the sky's ambient light).

void BuildUserSquadManager(ZrRttiGenericClass* type)
{
    using C = ZrUserSquadManager;
    ZrRttiRegisterMethod<C, &C::GeneratePlayersEntities>(type, "GeneratePlayersEntities");
    ZrRttiRegisterMethod<C, &C::GeneratePlayersEntitiesStadiumLockers>(type, "GeneratePlayersEntitiesStadiumLockers");
    ZrRttiRegisterMethod<C, &C::GetNumPlayers>(type, "GetNumPlayers");
    ZrRttiRegisterMethod<C, &C::GetPlayerAt>(type, "GetPlayerAt");
    ZrRttiRegisterMethod<C, &C::GetUserSquadData>(type, "GetUserSquadData");
    ZrRttiRegisterMethod<C, &C::GetNumberAddictionsOverThreshold>(type, "GetNumberAddictionsOverThreshold");
    ZrRttiRegisterMethod<C, &C::GetNumberPlayersInMoodRange>(type, "GetNumberPlayersInMoodRange");
    ZrRttiRegisterMethod<C, &C::GetNumberAddictedPlayersOverThreshold>(type, "GetNumberAddictedPlayersOverThreshold");
    ZrRttiRegisterMethod<C, &C::GetNumberTrainedPlayers>(type, "GetNumberTrainedPlayers");
    ZrRttiRegisterMethod<C, &C::GetNumberFreeTimePlayers>(type, "GetNumberFreeTimePlayers");
    ZrRttiRegisterMethod<C, &C::GenerateToastsForTransferMarket>(type, "GenerateToastsForTransferMarket");
    ZrRttiRegisterMethod<C, &C::IsLeagueMaxGoalScorer>(type, "IsLeagueMaxGoalScorer");
    ZrRttiRegisterMethod<C, &C::IsLeagueMinGoalConceder>(type, "IsLeagueMinGoalConceder");
    ZrRttiRegisterMethod<C, &C::HadMatchComeback>(type, "HadMatchComeback");
    ZrRttiRegisterMethod<C, &C::IsEasternEuropean>(type, "IsEasternEuropean");
    ZrRttiRegisterMethod<C, &C::IsUSA>(type, "IsUSA");
    ZrRttiRegisterMethod<C, &C::GetMaxAddictedPlayersSharingActivity>(type, "GetMaxAddictedPlayersSharingActivity");
}

// The mood update of a loaded player: his user player's mood, then its effects on the entity.
void UpdateEntityMood(ZrPlayerBaseEntity* entity)
{
    ZrPlayerDataComponent* data = entity->GetDataComponent();
    // A player who left the club keeps his entity until the grounds close, but no user data.
    if (!data || !data->HasPlayer() || data->GetUserPlayerRecord() == 0)
        return;
    ZrUserPlayer(data->GetPlayerData()).Refresh(false, false);
    data->UpdateMoodEffects(false);
}

bool IsPlayerOfSquad(const ZrDbRowRef& player, u32 squad)
{
    return player.m_uRecord && ZrPlayerData(player.m_uRecord).GetSquad().GetRecord() == squad;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrUserSquadManager, "ZrUserSquadManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrUserSquadManager, USER_SQUAD_MANAGER_FLAGS, BuildUserSquadManager)

ZrUserSquadManager::ZrUserSquadManager()
{
    SetName(ZrString8("UserSquadManager"));
}

ZrUserSquadManager::~ZrUserSquadManager() = default;

ZrUserSquadManager* ZrUserSquadManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrUserSquadManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrUserSquadManager::OnTargetAttach()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{this, &OnSinglePlayerLoadedEvent});
        events->Subscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDayEvent});
        m_bSubscribed = true;
    }
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrUserSquadUtilities::LoadUserSquad(GetLevel(), true);
    // Headless, the application's current squad is the data model's user squad.
    SetUserSquad(ZrUserSquadData::GetCurrent().GetSquad());
    return true;
}

bool ZrUserSquadManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfPlaygroundDayEvent});
        events->Unsubscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{this, &OnSinglePlayerLoadedEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrUserSquadManager::SetUserSquad(const ZrSquadData& squad)
{
    m_kUserSquad = squad;
    m_kUserSquadData = squad.IsNull() ? ZrUserSquadData() : squad.GetUserSquadData();
    m_vPlayerEntityPairs.clear();
    m_vUserPlayers.clear();
    if (!m_kUserSquadData.IsNull())
        m_kUserSquadData.GetUserPlayers(m_vUserPlayers);
    // The pairs point into the roster, which is not resized after this.
    m_vPlayerEntityPairs.reserve(m_vUserPlayers.size());
    for (const ZrUserPlayer& player : m_vUserPlayers)
        m_vPlayerEntityPairs.push_back(
            PlayerEntityPair{&player, nullptr, player.GetUserPlayerData().GetPlayerRecord()});
    m_uNextMoodUpdateIndex = 0;
}

ZrPlayerBaseEntity* ZrUserSquadManager::FindEntityOfPlayer(const ZrUserPlayer& player) const
{
    return FindEntityOfPlayerRecord(player.GetUserPlayerData().GetPlayerRecord());
}

ZrPlayerBaseEntity* ZrUserSquadManager::FindEntityOfPlayerRecord(u32 playerRecord) const
{
    for (const PlayerEntityPair& pair : m_vPlayerEntityPairs) {
        if (pair.m_pPlayer->GetUserPlayerData().GetPlayerRecord() == playerRecord)
            return pair.m_pEntity;
    }
    return nullptr;
}

ZrPlayerBaseEntity* ZrUserSquadManager::FindEntityByName(const ZrStringBase16& name) const
{
    const ZrString16 wanted(name);
    for (ZrPlayerBaseEntity* entity : m_vPlayerEntities) {
        const ZrPlayerDataComponent* data = entity->GetDataComponent();
        if (!data || !data->HasPlayer())
            continue;
        if (data->GetPlayerData().GetFirstName() == wanted || data->GetPlayerData().GetSurname() == wanted)
            return entity;
    }
    return nullptr;
}

void ZrUserSquadManager::SetPersonNonPlayerData(i32 type, ZrEntity* person) const
{
    if (!person || m_kUserSquadData.IsNull() || !ZrUserSquadData::IsNonplayerType(type))
        return;
    auto* data = static_cast<ZrNonplayerDataComponent*>(
        person->GetComponentByRtti(ZrNonplayerDataComponent::GetStaticRtti()));
    if (!data)
        return;
    const ZrNonplayerData staff = m_kUserSquadData.GetNonplayer(type);
    if (!staff.IsNull())
        data->SetNonplayerData(staff);
}

ZrPlayerBaseEntity* ZrUserSquadManager::GetPlayerAt(u32 index) const
{
    return index < m_vPlayerEntities.size() ? m_vPlayerEntities[index] : nullptr;
}

void ZrUserSquadManager::OnSinglePlayerLoadedEvent(void* object, const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrPlayerBaseEntity::GetStaticRtti())) {
        ZR_LOG_ERROR("%s", "Invalid ZR_GAME_SINGLE_PLAYER_LOADED event\n");
        return;
    }
    static_cast<ZrUserSquadManager*>(object)->OnSinglePlayerLoaded(static_cast<ZrPlayerBaseEntity*>(message.GetData()));
}

void ZrUserSquadManager::OnSinglePlayerLoaded(ZrPlayerBaseEntity* entity)
{
    const ZrRefPtr<ZrPlayerBaseEntity> held(entity);
    const u32 user = ZrUserPlayerRecordOf(entity);
    if (user == 0)
        return;
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    if (!phases || phases->GetCurrentScheduledPhase().m_uValue != ZrLabel8("MatchPhase").m_uValue)
        UpdateEntityMood(entity);
    const u32 player = entity->GetDataComponent()->GetPlayerData().GetRecord();
    for (PlayerEntityPair& pair : m_vPlayerEntityPairs) {
        if (pair.m_pPlayer->GetUserPlayerData().GetPlayerRecord() == player) {
            pair.m_pEntity = entity;
            break;
        }
    }
    m_vPlayerEntities.push_back(entity);
}

void ZrUserSquadManager::OnStartOfPlaygroundDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrUserSquadManager*>(object)->OnStartOfPlaygroundDay();
}

void ZrUserSquadManager::OnStartOfPlaygroundDay()
{
    if (!m_kUserSquadData.IsNull())
        m_kUserSquadData.UpdateTeamDynamics(g_fGameUserSquadUpdateTeamDynamicsRate);
}

void ZrUserSquadManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    const ZrGameTimer* timer = ZrFindLevelGameTimer(GetLevel());
    if (timer && timer->IsPaused())
        return;
    AdvanceMoodCycle(context.GetUpdateTimeDelta());
}

void ZrUserSquadManager::AdvanceMoodCycle(f32 seconds)
{
    m_fMoodUpdateTime += seconds;
    if (m_fMoodUpdateTime < g_fSimulationUpdateplayermoodTimestep || m_vPlayerEntityPairs.empty())
        return;
    const PlayerEntityPair& pair = m_vPlayerEntityPairs[m_uNextMoodUpdateIndex];
    // A roster entry whose player has left the club since (a transfer window run while the grounds stand) has no
    // user data any more.
    const bool inClub = pair.m_uPlayerRecord != 0 && ZrPlayerData(pair.m_uPlayerRecord).GetUserPlayerRecord() ==
                                                         pair.m_pPlayer->GetUserPlayerData().GetRecord();
    if (pair.m_pEntity)
        UpdateEntityMood(pair.m_pEntity);
    else if (inClub)
        pair.m_pPlayer->Refresh(false, false);
    if (++m_uNextMoodUpdateIndex >= m_vPlayerEntityPairs.size())
        m_uNextMoodUpdateIndex = 0;
    m_fMoodUpdateTime -= g_fSimulationUpdateplayermoodTimestep;
}

void ZrUserSquadManager::GeneratePlayersEntities(u32 maxGoalkeepers, u32 maxOthers, ZrLabel8 fieldSetup,
                                                 ZrLabel8 goalkeeperSetup, ZrTaskContext* context)
{
    u32 goalkeepers = 0;
    u32 others = 0;
    ZrPlayerFactory::BeginPlayersLoading();
    for (const ZrUserPlayer& player : m_vUserPlayers) {
        const bool goalkeeper = ZrPlayerData(player.GetUserPlayerData().GetPlayerRecord()).IsFirstRoleGoalkeeper();
        u32& counter = goalkeeper ? goalkeepers : others;
        if (counter >= (goalkeeper ? maxGoalkeepers : maxOthers))
            continue;
        ++counter;
        ZrPlayerBaseEntity* entity =
            ZrPlayerFactory::CreatePlayer(GetLevel(), player, fieldSetup, goalkeeperSetup, goalkeeper, context);
        if (entity)
            PlaceOnGrounds(entity, goalkeepers + others - 1);
    }
    ZrPlayerFactory::EndPlayersLoading();
}

void ZrUserSquadManager::PlaceOnGrounds(ZrPlayerBaseEntity* entity, u32 index) const
{
    ZrLevel* level = GetLevel();
    ZrActivity* main = level ? level->GetMainActivity() : nullptr;
    ZrGameDirector::LinkToGroundsLights(level, entity->GetSceneObject());
    const ZrEntity* area = main ? main->FindEntityByName(ZrString8(TRAINING_AREA)) : nullptr;
    if (!area)
        return;
    // Rows across the area, the first nearest the grounds' camera (on -y); each player is turned to face it (the
    // model faces the entity's forward, +x).
    const u32 column = index % PLAYERS_PER_ROW;
    const u32 row = index / PLAYERS_PER_ROW;
    const ZrVec3 centre = area->GetTranslation();
    const f32 x = (f32(column) - 0.5f * f32(PLAYERS_PER_ROW - 1)) * PLAYER_SPACING;
    entity->SetTranslation(ZrVec3(centre.m_fX + x, centre.m_fY - ROW_SPACING + f32(row) * ROW_SPACING, centre.m_fZ));
    entity->SetRotationAngle(-ZrMath::HALF_PI, 0.0f, 0.0f, 1.0f);
}

void ZrUserSquadManager::GeneratePlayersEntitiesStadiumLockers(ZrLabel8 fieldSetup, ZrLabel8 goalkeeperSetup,
                                                              ZrTaskContext* context)
{
    ZrLevel* level = GetLevel();
    ZrScreen* screen = level ? level->GetScreen() : nullptr;
    auto* matches =
        screen ? static_cast<ZrMatchManager*>(screen->GetComponentByRtti(ZrMatchManager::GetStaticRtti())) : nullptr;
    // The lockers belong to the stadium's match, the manager's first instance.
    ZrMatchManager::MatchInstance* match = matches ? matches->GetInstance(0) : nullptr;
    if (!match || !match->m_kSetup || !match->m_kActivity) {
        ZR_LOG_WARNING("ZrUserSquadManager: no stadium match to bring the squad into the lockers\n");
        return;
    }
    u32 side = 0;
    while (side < 2 && match->m_kSetup->GetSide(side).m_kSquad.GetRecord() != m_kUserSquad.GetRecord())
        ++side;
    ZrTeamComponent* team = side < 2 ? ZrTeamComponent::FindInActivity(match->m_kActivity.Get(), side) : nullptr;
    if (m_kUserSquad.IsNull() || !team) {
        ZR_LOG_WARNING("ZrUserSquadManager: the stadium match has no team of the user's squad\n");
        return;
    }
    team->RefreshFormation(*match->m_kSetup);
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
    for (u32 slot = 0; slot < team->GetSlotCount(); ++slot) {
        const bool starting = slot < ZrTeamComponent::STARTING_COUNT + 1 &&
                              team->GetSlotRole(slot) != ZrTeamComponent::ROLE_SUBSTITUTE;
        // A substitute's slot before the bench's first names no bench player.
        if (!starting && slot < ZrTeamComponent::STARTING_COUNT)
            continue;
        const u32 record =
            starting ? team->GetStartingId(slot) : team->GetBenchId(slot - ZrTeamComponent::STARTING_COUNT);
        if (!record)
            continue;
        if (ZrPlayerBaseEntity* entity = FindEntityOfPlayerRecord(record)) {
            // Only an entity the director holds may leave its activity: the activity's may be its last reference,
            // and the squad still lists the entity.
            if (!director || director->GetEntity(entity->GetLabel()) != entity) {
                ZR_LOG_WARNING("ZrUserSquadManager: %s is not held by the game director and stays in its activity\n",
                               entity->GetDebugName().CStr());
                continue;
            }
            if (ZrActivity* owner = entity->GetActivity())
                owner->DetachEntity(entity);
            director->ActivateEntity(entity, true);
            continue;
        }
        if (!setups)
            continue;
        const bool goalkeeper = ZrPlayerData(record).IsFirstRoleGoalkeeper();
        ZrRefPtr<ZrGomapAttributesMap> attributes(
            ZrPlayerFactory::MakeCreationAttributes(ZrPlayerData(record), 0, goalkeeper));
        setups->CreateAndAttachAiAgentBySetup(goalkeeper ? goalkeeperSetup : fieldSetup, attributes.Get(), context);
    }
}

u32 ZrUserSquadManager::GetNumberAddictionsOverThreshold(f32 threshold) const
{
    u32 count = 0;
    for (const ZrUserPlayer& player : m_vUserPlayers) {
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice)
            count += ZrVicesManager::ReadBaseVice(player.GetUserPlayerData().GetRecord(), vice) >= threshold ? 1 : 0;
    }
    return count;
}

u32 ZrUserSquadManager::GetNumberAddictedPlayersOverThreshold(f32 threshold) const
{
    u32 count = 0;
    for (const ZrUserPlayer& player : m_vUserPlayers) {
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
            if (ZrVicesManager::ReadBaseVice(player.GetUserPlayerData().GetRecord(), vice) >= threshold) {
                ++count;
                break;
            }
        }
    }
    return count;
}

u32 ZrUserSquadManager::GetNumberPlayersInMoodRange(i32 low, i32 high) const
{
    u32 count = 0;
    for (const ZrUserPlayer& player : m_vUserPlayers) {
        const ZrUserPersonState* state = player.GetPerson().GetState();
        const i32 mood = state ? state->m_eVisibleMood : 3;
        count += low <= mood && mood <= high ? 1 : 0;
    }
    return count;
}

u32 ZrUserSquadManager::GetNumberTrainedPlayers() const
{
    u32 count = 0;
    for (const ZrUserPlayer& player : m_vUserPlayers) {
        const u32 record = player.GetUserPlayerData().GetRecord();
        count += record && ZrUserPlayersDataTable::GetHasTrainLastDay(record) == 1 ? 1 : 0;
    }
    return count;
}

void ZrUserSquadManager::GenerateToastsForTransferMarket()
{
    ZrToastManager* toasts = GetLevel() ? static_cast<ZrToastManager*>(
                                              GetLevel()->GetComponentByRtti(ZrToastManager::GetStaticRtti()))
                                        : nullptr;
    for (ZrPlayerBaseEntity* entity : m_vPlayerEntities) {
        const u32 user = ZrUserPlayerRecordOf(entity);
        if (user == 0 || !ZrUserPlayersDataTable::GetJustBoughtNotViewed(user))
            continue;
        if (toasts)
            RaiseNamedToast(toasts, ZrString16(u"PlayerJustBought"), entity);
        ZrUserPlayersDataTable::SetJustBoughtNotViewed(user, false);
    }
}

//-----------------------------------------------------------------------------
// League facts
//-----------------------------------------------------------------------------
void ZrUserSquadManager::BuildLeagueChart(std::vector<ChartRow>& chart) const
{
    chart.clear();
    if (m_kUserSquad.IsNull())
        return;
    std::vector<ZrDivisionData> leagues;
    m_kUserSquad.GetDivisionsOfType(&leagues, LEAGUE_DIVISION_TYPE);
    const ZrLevel* level = GetLevel();
    const auto* simulation = level ? static_cast<ZrSimulationComponent*>(
                                         level->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()))
                                   : nullptr;
    const ZrDivisionManager* competitions = simulation ? simulation->GetCompetitionManager() : nullptr;
    ZrDivision* season = leagues.empty() || !competitions ? nullptr : competitions->FindDivision(leagues[0].GetRow());
    if (!season)
        return;
    ZrDbRowRef round, group;
    season->m_kDivisionData.GetFirstRoundAndGroup(&round, &group);
    if (group.IsEmpty())
        return;
    std::vector<ZrSquadGroupData> records;
    ZrDivisionData::GetSquadGroups(group, season->m_kDivisionData, season->m_uiYear, &records);
    ZrMatchSimulator::OrderChartOfDivision(&records, season, 0);
    chart.reserve(records.size());
    for (const ZrSquadGroupData& record : records) {
        const u32 row = record.GetRecord();
        chart.push_back(ChartRow{ZrSquadsGroupsDataTable::GetSquad(row).m_uRecord,
                                 ZrSquadsGroupsDataTable::GetGoalsScored(row),
                                 ZrSquadsGroupsDataTable::GetGoalsTaken(row)});
    }
}

bool ZrUserSquadManager::IsMaxGoalScorer(const std::vector<ChartRow>& chart, u32 squad)
{
    u32 maximum = 0;
    u32 user = 0;
    for (auto row = chart.rbegin(); row != chart.rend(); ++row) {
        maximum = std::max<u32>(maximum, row->m_uGoalsScored);
        if (row->m_uSquad == squad)
            user = row->m_uGoalsScored;
    }
    return user == maximum;
}

bool ZrUserSquadManager::IsMinGoalConceder(const std::vector<ChartRow>& chart, u32 squad)
{
    i32 minimum = LARGEST_I32;
    i32 user = 0;
    for (auto row = chart.rbegin(); row != chart.rend(); ++row) {
        minimum = std::min<i32>(minimum, row->m_uGoalsTaken);
        if (row->m_uSquad == squad)
            user = row->m_uGoalsTaken;
    }
    return user == minimum;
}

bool ZrUserSquadManager::IsLeagueMaxGoalScorer() const
{
    std::vector<ChartRow> chart;
    BuildLeagueChart(chart);
    return IsMaxGoalScorer(chart, m_kUserSquad.GetRecord());
}

bool ZrUserSquadManager::IsLeagueMinGoalConceder() const
{
    std::vector<ChartRow> chart;
    BuildLeagueChart(chart);
    return IsMinGoalConceder(chart, m_kUserSquad.GetRecord());
}

bool ZrUserSquadManager::IsComeback(const ZrCalendarMatchData& match, u32 squad, u32 margin)
{
    if (match.IsNull())
        return false;
    const u32 record = match.GetRecord();
    const bool home = ZrCalendarMatchesDataTable::GetSquadHome(record).m_uRecord == squad;
    const bool away = ZrCalendarMatchesDataTable::GetSquadAway(record).m_uRecord == squad;
    const ZrCalendarMatchData::EResult result = match.GetResult();
    if (!((result == ZrCalendarMatchData::RESULT_HOME_WIN && home) ||
          (result == ZrCalendarMatchData::RESULT_AWAY_WIN && away)))
        return false;
    std::vector<ZrCalendarMatchData::Goal> goals;
    match.GetGoals(&goals);
    i32 d = 0;
    for (const ZrCalendarMatchData::Goal& goal : goals) {
        d += IsPlayerOfSquad(goal.m_kScorer, squad) ? -1 : 1;
        if (d == i32(margin))
            return true;
    }
    return false;
}

bool ZrUserSquadManager::HadMatchComeback(u32 margin) const
{
    ZrDivisionData division;
    if (m_kUserSquad.IsNull() || !m_kUserSquad.GetDivisionOfLastMatch(&division) ||
        ZrDivisionsDataTable::GetDivisionType(division.GetRecord()) == 0)
        return false;
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (!division.FindLastPlayedMatch(m_kUserSquad, &date, &day, &home, &match))
        return false;
    return IsComeback(match, m_kUserSquad.GetRecord(), margin);
}

void ZrUserSquadManager::GetLeagueNationIcons(std::vector<u8>& icons) const
{
    if (m_kUserSquad.IsNull() || !ZrNationsDataTable::GetBound())
        return;
    std::vector<ZrDivisionData> leagues;
    m_kUserSquad.GetDivisionsOfType(&leagues, LEAGUE_DIVISION_TYPE);
    for (const ZrDivisionData& league : leagues) {
        const ZrDbRowRef nation = ZrDivisionsDataTable::GetNation(league.GetRecord());
        if (nation.m_uRecord)
            icons.push_back(ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord));
    }
}

bool ZrUserSquadManager::IsEasternEuropean() const
{
    std::vector<u8> icons;
    GetLeagueNationIcons(icons);
    return std::any_of(icons.begin(), icons.end(), [](u8 icon) { return icon >= 7 && icon <= 9; });
}

bool ZrUserSquadManager::IsUSA() const
{
    std::vector<u8> icons;
    GetLeagueNationIcons(icons);
    return std::any_of(icons.begin(), icons.end(), [](u8 icon) { return icon == 10; });
}

u32 ZrUserSquadManager::GetMaxAddictedPlayersSharingActivity(ZrVice vice, f32 threshold) const
{
    const ZrLevel* level = GetLevel();
    const auto* buildings = level ? static_cast<ZrBuildingActivityManager*>(
                                        level->GetComponentByRtti(ZrBuildingActivityManager::GetStaticRtti()))
                                  : nullptr;
    std::vector<ZrLabel8> activities;
    if (!buildings || !buildings->GetAvailableActivities(vice, activities) || activities.empty())
        return 0;
    ZrVicesManager* vices = ZrVicesManager::FindInLevel(level);
    std::vector<u32> counts(activities.size(), 0);
    for (auto at = m_vPlayerEntities.rbegin(); at != m_vPlayerEntities.rend(); ++at) {
        ZrPlayerBaseEntity* entity = *at;
        if (ZrUserPlayerRecordOf(entity) == 0)
            continue;
        const f32 value = vices ? vices->GetViceValue(entity, vice)
                                : std::clamp(ZrVicesManager::GetBaseViceValue(entity, vice), -100.0f, 100.0f);
        const ZrGomap* gomap = entity->GetGomap();
        if (value < threshold || !gomap)
            continue;
        for (size_t i = 0; i < activities.size(); ++i) {
            if (gomap->GetActivityFlag(activities[i]))
                ++counts[i];
        }
    }
    std::sort(counts.begin(), counts.end());
    return counts.back();
}

u32 ZrUserSquadManager::GetNumberFreeTimePlayers() const
{
    u32 count = 0;
    for (auto at = m_vPlayerEntities.rbegin(); at != m_vPlayerEntities.rend(); ++at) {
        const ZrGomap* gomap = (*at)->GetGomap();
        if (gomap && gomap->GetAttributes()->GetAttributeBool(ZrLabel8("HasBeenInAFreeTimeActivityToday")))
            ++count;
    }
    return count;
}
