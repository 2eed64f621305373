// ZrMatchManager: the two match instances, the start of a match on the level's activity and the end of a match,
// which hands the day back to the level's phase director.
#include "match/ZrMatchManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrDivisionData.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrOfficialEntities.h"
#include "ai/ZrDirector.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchManager, "ZrMatchManager", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchManager, 6, nullptr)

ZrMatchManager::ZrMatchManager()
{
    SetName(ZrString8("MatchManager"));
}

ZrMatchManager::~ZrMatchManager()
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
    }
}

bool ZrMatchManager::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrMatchManager::OnTargetDetach(bool bulk)
{
    const bool detached = ZrComponent::OnTargetDetach(bulk);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && m_bSubscribed) {
        events->Unsubscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
        // The delegate names this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
        m_bSubscribed = false;
    }
    return detached;
}

void ZrMatchManager::Update(ZrUpdateContext& context)
{
    if (context.GetUpdateTimeDelta() == 0.0f)
        return;
    UpdateTeamInfo();
}

u32 ZrMatchManager::GetTeamInfoInterval(u32 period, u32 minute)
{
    u32 base = 0, increased = 0, from = 0;
    switch (period) {
    case 0:
        base = g_uGameMatchTeamInfoFirstHalfBaseUpdate;
        increased = g_uGameMatchTeamInfoFirstHalfIncreasedUpdate;
        from = g_uGameMatchTeamInfoFirstHalfIncreasedStartTime;
        break;
    case 1:
        base = g_uGameMatchTeamInfoSecondHalfBaseUpdate;
        increased = g_uGameMatchTeamInfoSecondHalfIncreasedUpdate;
        from = g_uGameMatchTeamInfoSecondHalfIncreasedStartTime;
        break;
    case 2:
        base = g_uGameMatchTeamInfoFirstHalfExtraTimeBaseUpdate;
        increased = g_uGameMatchTeamInfoFirstHalfExtraTimeIncreasedUpdate;
        from = g_uGameMatchTeamInfoFirstHalfExtraTimeStartTime;
        break;
    case 3:
        base = g_uGameMatchTeamInfoSecondHalfExtraTimeBaseUpdate;
        increased = g_uGameMatchTeamInfoSecondHalfExtraTimeIncreasedUpdate;
        from = g_uGameMatchTeamInfoSecondHalfExtraTimeStartTime;
        break;
    default:
        return 0;
    }
    return minute > from ? increased : base;
}

void ZrMatchManager::UpdateTeamInfo()
{
    MatchInstance& instance = m_akInstances[0];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    if (!activity)
        return;
    if (!instance.m_bRunning) {
        if (!activity->IsMatchRunning())
            return;
        const u32 state = activity->GetMatchState();
        if (state != 42 && state != ZrMatchActivity::STATE_MATCH_OVER) {
            ZR_LOG_ERROR("%s", "Match activity running without match instance running\n");
            return;
        }
    }
    ZrTeamComponent* teams[2] = {activity->GetTeamComponent(0), activity->GetTeamComponent(1)};
    // The teams write the minute of the refresh they performed.
    for (ZrTeamComponent* team : teams) {
        if (team && team->GetTeamInfoRefreshes() > 0 && team->GetLastTeamInfoMinute() > instance.m_uLastTeamInfoMinute)
            instance.m_uLastTeamInfoMinute = team->GetLastTeamInfoMinute();
    }
    const f32 clock = activity->GetMatchClock();
    const u32 minute = clock > 0.0f ? u32(clock) / 60u : 0u;
    const u32 interval = GetTeamInfoInterval(activity->GetPeriod(), minute);
    if (minute < instance.m_uLastTeamInfoMinute + interval)
        return;
    for (ZrTeamComponent* team : teams) {
        if (team)
            team->SetRefreshTeamInfo(true);
    }
}

bool ZrMatchManager::ResolveKitClash(ZrMatchSetup& setup)
{
    const ZrMatchKitClash::Variants variants =
        ZrMatchKitClash::ReadVariants(setup.GetSide(0).m_kSquad, setup.GetSide(1).m_kSquad);
    const bool resolved = ZrMatchKitClash::Resolve(variants, &m_kKitChoice);
    m_kKitChoice.m_uRefereeKit = ZrMatchKitClash::ChooseRefereeKit(variants, m_kKitChoice);
    return resolved;
}

namespace
{
// A format setting's text with "%1" (and "%2") replaced by the numbers in decimal.
ZrPath FormatPath(const ZrStringBase16& format, u32 first, const u32* second)
{
    ZrString16 text = ZrString16(format.CStr()).Arg(first);
    if (second)
        text = text.Arg(*second);
    return ZrPath(text);
}

const char16_t* const FLAG_MODEL = u"Object\\Common\\Referee\\Flag\\Model\\L0_Flag.esf";
const char16_t* const FOURTH_OFFICIAL_FILE =
    u"Character\\Man\\Common\\Common\\XML\\FourthOfficial\\HM2_SPJ-HND-STT-LSK-FBS.xml";
const char16_t* const BOARD_FILE = u"Object\\Common\\Referee\\Board\\XML\\Board.xml";
} // namespace

ZrPath ZrMatchManager::GetRefereeKitPath(u32 kit)
{
    return FormatPath(g_kRefereeKitFile, kit, nullptr);
}

ZrPath ZrMatchManager::GetAssistantKitPath(u32 assistant, u32 kit)
{
    return FormatPath(g_kAssistantKitFile, assistant, &kit);
}

ZrRefereeEntity* ZrMatchManager::GetReferee(u32 index) const
{
    return index < INSTANCE_COUNT ? m_akInstances[index].m_kReferee.Get() : nullptr;
}

ZrAssistantRefereeEntity* ZrMatchManager::GetAssistant(u32 index, u32 assistant) const
{
    return index < INSTANCE_COUNT && assistant < 2 ? m_akInstances[index].m_akAssistants[assistant].Get() : nullptr;
}

Zr4thOfficialEntity* ZrMatchManager::GetFourthOfficial(u32 index) const
{
    return index < INSTANCE_COUNT ? m_akInstances[index].m_kFourthOfficial.Get() : nullptr;
}

void ZrMatchManager::CreateOfficials(u32 index)
{
    if (index >= INSTANCE_COUNT)
        return;
    MatchInstance& instance = m_akInstances[index];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    const u32 kit = m_kKitChoice.m_uRefereeKit;
    // A file that cannot be loaded is reported by the factory; its field stays empty.
    instance.m_kReferee = ZrEntityFactory::CreateRefereeEntity(GetRefereeKitPath(kit), nullptr);
    for (u32 i = 0; i < 2; ++i)
        instance.m_akAssistants[i] = ZrEntityFactory::CreateAssistantRefereeEntity(GetAssistantKitPath(i, kit), nullptr);
    instance.m_kFourthOfficial = ZrEntityFactory::Create4thOfficialEntity(ZrPath(FOURTH_OFFICIAL_FILE), nullptr);
    if (!activity)
        return;
    const u32 character = g_uPriorityCharacter;
    const u32 object = g_uPriorityObject;
    if (ZrRefereeEntity* referee = instance.m_kReferee.Get()) {
        activity->AttachEntity(referee, character);
    }
    for (u32 i = 0; i < 2; ++i) {
        ZrAssistantRefereeEntity* assistant = instance.m_akAssistants[i].Get();
        if (!assistant)
            continue;
        activity->AttachEntity(assistant, character);
        ZrRefPtr<ZrEntity> flag = ZrEntityFactory::CreateSimpleModel(ZrPath(FLAG_MODEL), ZrEntity::GetStaticRtti());
        if (flag) {
            activity->AttachEntity(flag.Get(), object);
            assistant->SetHeldObject(flag.Get());
        }
    }
    if (Zr4thOfficialEntity* fourth = instance.m_kFourthOfficial.Get()) {
        activity->AttachEntity(fourth, character);
        ZrRefPtr<ZrEntity> board(ZrEntity::DynamicCast(
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(BOARD_FILE), ZrEntity::GetStaticRtti(), nullptr).Get()));
        if (board) {
            activity->AttachEntity(board.Get(), object);
            fourth->SetHeldObject(board.Get());
        }
    }
    activity->SetOfficials(instance.m_kReferee.Get(), instance.m_akAssistants[0].Get(),
                           instance.m_akAssistants[1].Get(), instance.m_kFourthOfficial.Get());
    // Their roles on the stadium pitch's geometry, for the officials whose files carry their tasks.
    if (ZrRefereeEntity* referee = instance.m_kReferee.Get())
        if (ZrRefTaskComponent* tasks = ZrRefTaskComponent::FindIn(referee))
            tasks->AttachToMatch(activity, referee);
    for (u32 i = 0; i < 2; ++i)
        if (ZrAssistantRefereeEntity* assistant = instance.m_akAssistants[i].Get())
            if (ZrAssistRefTaskComponent* tasks = ZrAssistRefTaskComponent::FindIn(assistant))
                tasks->AttachToMatch(activity, assistant, i == 0);
    if (Zr4thOfficialEntity* fourth = instance.m_kFourthOfficial.Get())
        if (ZrForthOffTaskComponent* tasks = ZrForthOffTaskComponent::FindIn(fourth))
            tasks->Initialize(activity, fourth);
}

ZrMatchActivity* ZrMatchManager::GetMatchActivity(u32 index) const
{
    return index < INSTANCE_COUNT ? m_akInstances[index].m_kActivity.Get() : nullptr;
}

ZrPlayerEntity* ZrMatchManager::GetPlayer(u32 index, u32 team, u32 n) const
{
    ZrMatchActivity* activity = GetMatchActivity(index);
    if (!activity || team > 1)
        return nullptr;
    const std::vector<ZrRefPtr<ZrPlayerEntity>>& players = activity->GetTeam(team).m_kPlayers;
    return n < players.size() ? players[n].Get() : nullptr;
}

ZrBallEntity* ZrMatchManager::GetBall(u32 index) const
{
    ZrMatchActivity* activity = GetMatchActivity(index);
    return activity ? activity->GetBall() : nullptr;
}

bool ZrMatchManager::IsInstanceSetUp(u32 index) const
{
    return index < INSTANCE_COUNT && m_akInstances[index].m_kSetup && m_akInstances[index].m_kActivity;
}

bool ZrMatchManager::StartMatch(ZrMatchSetup* setup)
{
    if (!setup)
        return false;
    MatchInstance& instance = m_akInstances[setup->m_uWord2 & 1];
    instance.m_kSetup = setup;
    const bool hasDate = !(setup->GetDate() == ZrDate());
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(m_pLevel);
    if (ZrGameTimer* timer = time ? time->GetGameTimer() : nullptr; timer && hasDate) {
        if (!setup->GetMatch())
            timer->SetStartDate(setup->GetDate());
        timer->SetDate(setup->GetDate());
    }
    ZrMatchActivity* activity = nullptr;
    if (m_pLevel) {
        m_pLevel->GetActivities().ForEachLive([&activity](ZrObject* object) {
            if (!activity && ZrRttiClass::IsKindOf(object->GetRtti(), ZrMatchActivity::GetStaticRtti()))
                activity = static_cast<ZrMatchActivity*>(object);
        });
    }
    instance.m_kActivity = activity;
    return activity != nullptr;
}

bool ZrMatchManager::SetUpTeams(ZrMatchSetup* setup)
{
    if (!setup)
        return false;
    const u32 index = setup->m_uWord2 & 1;
    if (!IsInstanceSetUp(index))
        return false;
    PrepareInstance(index);
    CreateTeams(*setup, *m_akInstances[index].m_kActivity);
    m_akInstances[index].m_bRunning = true;
    return true;
}

void ZrMatchManager::CreateTeams(ZrMatchSetup& setup, ZrMatchActivity& activity)
{
    // Players are updated in the order they were made, the home side first.
    u32 order = 0;
    for (u32 side = 0; side < 2; ++side) {
        // Each side's team component, made once per activity, holds the side's squad and line-up.
        ZrTeamComponent* team = ZrTeamComponent::FindInActivity(&activity, side);
        if (!team) {
            ZrRefPtr<ZrTeamComponent> made(new ZrTeamComponent(side));
            if (!activity.AttachComponent(made.Get()))
                ZR_LOG_ERROR("ZrMatchManager: the team of side %u could not join the match activity\n", side);
            team = ZrTeamComponent::FindInActivity(&activity, side);
        }
        if (team)
            team->SetSquad(setup.GetSide(side));
        std::vector<ZrRefPtr<ZrPlayerEntity>>& players = activity.GetTeam(side).m_kPlayers;
        if (!players.empty())
            continue;
        for (const ZrMatchLineUpEntry& entry : setup.GetSide(side).m_vEntries) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            player->SetPlayerRecord(entry.m_pkPlayer);
            // The match reads the position's kind as the role; its line follows from it.
            player->SetRole(u32(entry.m_iKind));
            player->SetTeam(side);
            player->SetMatchState(entry.m_iKind == i32(ZrMatchTypes::SUB) ? ZrPlayerEntity::BENCH_STATE : 0);
            // He joins the activity, which updates him and records him for a replay, and then his team.
            if (!activity.AttachPlayer(player.Get(), order++))
                ZR_LOG_ERROR("ZrMatchManager: a player of side %u could not join the match activity\n", side);
            activity.AddPlayerToTeam(player.Get(), side);
        }
    }
    // The ball joins the activity on the stadium's pitch; without the pitch record it stays a bare ball.
    if (!activity.GetBall() && !activity.InitializeMatch(ZrPitchNames::g_kLabelBigPitch, false, setup.GetMatch() != 0))
        activity.SetBall(ZrRefPtr<ZrBallEntity>(new ZrBallEntity()).Get());
    // The entrance and both benches' seats from the stadium's level.
    activity.InitStadiumPositions();
}

void ZrMatchManager::PrepareInstance(u32 index)
{
    if (index >= INSTANCE_COUNT || m_akInstances[index].m_bPrepared)
        return;
    // The squads' match preparation comes with the match's teams.
    m_akInstances[index].m_bPrepared = true;
}

bool ZrMatchManager::ReleaseInstance(u32 index)
{
    if (index >= INSTANCE_COUNT)
        return false;
    MatchInstance& instance = m_akInstances[index];
    ZrRefPtr<ZrMatchActivity> activity = instance.m_kActivity;
    instance.m_kActivity = nullptr;
    instance.m_kReferee = nullptr;
    instance.m_akAssistants[0] = nullptr;
    instance.m_akAssistants[1] = nullptr;
    instance.m_kFourthOfficial = nullptr;
    instance.m_bRunning = false;
    instance.m_bPrepared = false;
    if (activity && activity->GetLevel())
        return activity->GetLevel()->DetachActivity(activity.Get());
    return true;
}

ZrMatchManager::MatchInstance* ZrMatchManager::FindInstance(const ZrMatchActivity* activity)
{
    for (MatchInstance& instance : m_akInstances) {
        if (activity && instance.m_kActivity.Get() == activity)
            return &instance;
    }
    ZR_LOG_ERROR("%s", "Match Activity doesn't match the match manager instances");
    return nullptr;
}

void ZrMatchManager::PlaceUserSquadInLeague()
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrSimulationComponent* simulation =
        m_pLevel ? static_cast<ZrSimulationComponent*>(
                       m_pLevel->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()))
                 : nullptr;
    ZrDivisionData division;
    if (user.IsNull() || !simulation || !simulation->GetCompetitionManager() ||
        !user.GetSquad().GetDivisionOfLastMatch(&division))
        return;
    ZrDivision* held = simulation->GetCompetitionManager()->FindDivision(division.GetRow());
    if (held && held->GetMatchSimulator())
        user.SetGroupPosition(division, held->GetMatchSimulator()->GetSquadPosition(held, user.GetSquad()));
}

void ZrMatchManager::EndOfMatch(ZrMatchActivity* activity, u32 skipped)
{
    MatchInstance* instance = FindInstance(activity);
    if (instance && skipped == 0 && instance->m_kSetup && instance->m_kSetup->GetMatch())
        PlaceUserSquadInLeague();
    if (instance)
        instance->m_bRunning = false;
    if (IsInstanceRunning(0) || IsInstanceRunning(1))
        return;
    ZrDirector* phases =
        m_pLevel ? static_cast<ZrDirector*>(m_pLevel->GetComponentByName(ZrString8("PhaseDirector"))) : nullptr;
    if (!phases) {
        ZR_LOG_ERROR("%s", "ZrMatchManager: the level has no phase director to end the day\n");
        return;
    }
    ++m_uEndedDays;
    phases->EndDay();
}

void ZrMatchManager::OnEndOfMatch(void* object, const ZrEventMessage& message)
{
    // The data is seen as its most-derived class: only a match activity is taken.
    const bool isActivity = message.m_kData.GetType() == ZrMatchActivity::GetStaticRtti();
    ZrMatchActivity* activity = isActivity ? static_cast<ZrMatchActivity*>(message.GetData()) : nullptr;
    static_cast<ZrMatchManager*>(object)->EndOfMatch(activity, message.GetParameter());
}
