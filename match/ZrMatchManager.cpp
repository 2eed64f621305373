// ZrMatchManager: the two match instances, the start of a match on the level's activity and the end of a match,
// which hands the day back to the level's phase director.
#include "match/ZrMatchManager.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrDivisionData.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "match/ZrPlayerPositionComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrPlayerFactory.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrOfficialEntities.h"
#include "ai/ZrDirector.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <cstdio>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchManager, "ZrMatchManager", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchManager, 6, nullptr)

ZrMatchManager::ZrMatchManager()
{
    SetName(ZrString8("MatchManager"));
}

ZrMatchManager::~ZrMatchManager()
{
    CancelSetUp();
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

bool ZrMatchManager::IsSetUpDone() const
{
    if (!m_pWorkflow)
        return true;
    const u32 state = m_pWorkflow->GetState();
    // A workflow still new was run inline as it ended.
    return state == ZrTaskWorkflow::STATE_DONE || state == ZrTaskWorkflow::STATE_CANCELLED ||
           state == ZrTaskWorkflow::STATE_NEW;
}

void ZrMatchManager::CancelSetUp()
{
    if (m_pWorkflow) {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        const u32 state = m_pWorkflow->GetState();
        const bool finished = state == ZrTaskWorkflow::STATE_DONE || state == ZrTaskWorkflow::STATE_CANCELLED ||
                              state == ZrTaskWorkflow::STATE_NEW;
        if (!finished && !(scheduler && scheduler->CancelWorkflow(m_pWorkflow))) {
            // A worker still loads a player: the jobs left do nothing once they run, and stay allocated.
            ZR_LOG_ERROR("%s", "ZrMatchManager: the match set-up is still running as its manager leaves\n");
            for (std::unique_ptr<SetUpJob>& job : m_kJobs) {
                job->m_pManager = nullptr;
                job.release();
            }
        }
        m_pWorkflow->Release();
        m_pWorkflow = nullptr;
    }
    m_kJobs.clear();
    m_kTaskContext = nullptr;
}

bool ZrMatchManager::OnTargetDetach(bool bulk)
{
    const bool detached = ZrComponent::OnTargetDetach(bulk);
    CancelSetUp();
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
            if (!assistant->SetHeldObject(flag.Get()))
                ZR_LOG_ERROR("ZrMatchManager: assistant referee %u does not take his flag\n", i);
        }
    }
    if (Zr4thOfficialEntity* fourth = instance.m_kFourthOfficial.Get()) {
        activity->AttachEntity(fourth, character);
        ZrRefPtr<ZrEntity> board(ZrEntity::DynamicCast(
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(BOARD_FILE), ZrEntity::GetStaticRtti(), nullptr).Get()));
        if (board) {
            activity->AttachEntity(board.Get(), object);
            if (!fourth->SetHeldObject(board.Get()))
                ZR_LOG_ERROR("%s", "ZrMatchManager: the fourth official does not take his board\n");
        }
    }
    // Lit as the stadium is, with what they hold.
    ZrEntity* lit[] = {instance.m_kReferee.Get(), instance.m_akAssistants[0].Get(), instance.m_akAssistants[1].Get(),
                       instance.m_kFourthOfficial.Get(),
                       instance.m_akAssistants[0] ? instance.m_akAssistants[0]->GetHeldObject() : nullptr,
                       instance.m_akAssistants[1] ? instance.m_akAssistants[1]->GetHeldObject() : nullptr,
                       instance.m_kFourthOfficial ? instance.m_kFourthOfficial->GetHeldObject() : nullptr};
    for (ZrEntity* entity : lit)
        if (entity)
            ZrGameDirector::LinkToStadiumLights(activity->GetLevel(), entity->GetSceneObject());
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

namespace
{
// The role code of a goalkeeper on the bench.
constexpr i32 GOALKEEPER_ROLE = 64;
} // namespace

ZrString8 ZrMatchManager::GetAgentName(u32 side, u32 entry)
{
    char text[32];
    std::snprintf(text, sizeof(text), "Player%s%u", side == 0 ? "Home" : "Away", entry);
    return ZrString8(text);
}

ZrPlayerEntity* ZrMatchManager::GetSidePlayer(u32 index, u32 side, u32 entry) const
{
    if (index >= INSTANCE_COUNT || side > 1)
        return nullptr;
    const std::vector<ZrRefPtr<ZrPlayerEntity>>& players = m_akInstances[index].m_akPlayers[side];
    return entry < players.size() ? players[entry].Get() : nullptr;
}

ZrTask* ZrMatchManager::AddJobTask(SetUpJob* job)
{
    ZrTask* task = ZrTask::Create();
    if (!task) {
        delete job;
        return nullptr;
    }
    m_kJobs.emplace_back(job);
    task->SetJob(job);
    task->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
    if (ZrTaskWorkflow* workflow = m_kTaskContext ? m_kTaskContext->GetCurrentWorkflow() : nullptr)
        workflow->AddTask(task);
    return task;
}

bool ZrMatchManager::SetUpTeams(ZrMatchSetup* setup, ZrTaskContext* context)
{
    if (!setup || !context)
        return false;
    const u32 index = setup->m_uWord2 & 1;
    if (!IsInstanceSetUp(index))
        return false;
    MatchInstance& instance = m_akInstances[index];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    // The pitch and the ball, when the description's start left the activity without them.
    if (!activity->GetBall()) {
        const ZrLabel8 pitch = index == 0 ? ZrPitchNames::g_kLabelBigPitch : ZrPitchNames::g_kLabelSmallPitch;
        if (!activity->InitializeMatch(pitch, false, setup->GetMatch() != 0) || !activity->GetBall())
            return false;
    }
    CancelSetUp();
    m_kTaskContext = context;
    // The match's clock starts with its set-up, not with the frames the stadium ran before it (those follow when the
    // level's loads ended).
    activity->ResetActivityTime();
    // The stadium's physics steps from the set-up on as well: its timings set again drop the time its fixed steps
    // carried over from those frames, which would shift every later step (and so the match) by their count.
    if (ZrBallPhysicsActor* body = activity->GetBall()->GetPhysicsActor())
        if (ZrPhysicsScene* scene = body->GetPhysicsScene()) {
            f32 step = 0.0f;
            u32 iterations = 0;
            bool fixed = false;
            scene->GetUpdateTimings(step, iterations, fixed);
            scene->SetUpdateTimings(step, iterations, fixed);
        }
    // The entrance the players are staged beside and the benches' seats, from the stadium's level.
    activity->InitStadiumPositions();
    activity->GetBall()->SetVisible(true);
    ResolveKitClash(*setup);
    context->BeginWorkflow();
    m_pWorkflow = context->GetCurrentWorkflow();
    if (m_pWorkflow)
        m_pWorkflow->AddRef();
    ZrTask* activation = AddJobTask(new SetUpJob(this, SetUpJob::ACTIVATE, index, 0));
    context->SetCurrentTask(activation);
    m_pLastPlacement = nullptr;
    CreateSide(index, 0, *setup, context, activation);
    CreateSide(index, 1, *setup, context, activation);
    m_pLastPlacement = nullptr;
    context->SetCurrentTask(nullptr);
    // The officials are made at once: their files are small and their entities need no worker.
    CreateOfficials(index);
    context->EndWorkflow();
    if (activation)
        activation->Release();
    return true;
}

void ZrMatchManager::CreateSide(u32 index, u32 side, ZrMatchSetup& setup, ZrTaskContext* context, ZrTask* activation)
{
    MatchInstance& instance = m_akInstances[index];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    instance.m_auKit[side] = m_kKitChoice.m_auKit[side];
    instance.m_auGoalkeeperKit[side] = m_kKitChoice.m_auGoalkeeperKit[side];
    ZrTeamComponent* team = ZrTeamComponent::FindInActivity(activity, side);
    if (!team) {
        ZrRefPtr<ZrTeamComponent> made(new ZrTeamComponent(side));
        if (!activity->AttachComponent(made.Get()))
            ZR_LOG_ERROR("ZrMatchManager: the team of side %u could not join the match activity\n", side);
        team = ZrTeamComponent::FindInActivity(activity, side);
    }
    const ZrMatchSetup::Side& record = setup.GetSide(side);
    if (team)
        team->SetSquad(record);
    const u32 count = u32(record.m_vEntries.size());
    instance.m_akPlayers[side].assign(count, ZrRefPtr<ZrPlayerEntity>());
    ZrTask* finish = AddJobTask(new SetUpJob(this, SetUpJob::FINISH_SIDE, index, side));
    if (finish && activation)
        finish->AddDependency(activation);
    ZrAiAgentSetupManager* setups = m_pLevel ? ZrAiAgentSetupManager::FindInLevel(m_pLevel) : nullptr;
    const ZrUserSquadManager* squad = m_pLevel ? ZrUserSquadManager::FindInLevel(m_pLevel) : nullptr;
    for (u32 i = 0; i < count; ++i) {
        const ZrMatchLineUpEntry& entry = record.m_vEntries[i];
        const bool bench = entry.m_iKind == i32(ZrMatchTypes::SUB);
        const bool goalkeeper = bench ? entry.m_iRole == GOALKEEPER_ROLE : entry.m_iKind == i32(ZrMatchTypes::GOALKEEPER);
        // A player living in the club world keeps his entity.
        ZrPlayerEntity* living =
            squad ? ZrPlayerEntity::DynamicCast(squad->FindEntityOfPlayerRecord(entry.m_pkPlayer)) : nullptr;
        if (living) {
            PlaceMatchPlayer(living, index, side, bench, i);
            continue;
        }
        // The agent's tasks follow nothing; his placement follows them all (the set-up manager makes the current
        // task wait for the agent's last step), and the side's finishing follows it.
        const ZrString8 name = GetAgentName(side, i);
        SetUpJob* job = new SetUpJob(this, SetUpJob::PLACE_AGENT, index, side);
        job->m_uEntry = i;
        job->m_bBench = bench;
        job->m_kAgent = ZrLabel8(name);
        ZrTask* place = AddJobTask(job);
        context->SetCurrentTask(place);
        // His attachment and announcement follow the placement before his: the activity's entities, and so the
        // order players are updated in, must not follow which load ends first.
        if (setups)
            setups->SetMainStepsAfter(m_pLastPlacement);
        ZrPlayerFactory::InstantiatePlayer(ZrPlayerData(entry.m_pkPlayer), ZrMatchManagerNames::g_kLabelPlayerMatchSetup,
                                           ZrMatchManagerNames::g_kLabelGoalkeeperMatchSetup,
                                           goalkeeper ? instance.m_auGoalkeeperKit[side] : instance.m_auKit[side],
                                           goalkeeper, setups, context, &name);
        if (setups)
            setups->SetMainStepsAfter(nullptr);
        context->SetCurrentTask(nullptr);
        // The handler the creation gave his record: the record lets it go once his last creation step has run.
        const ZrAiAgentSetupManager::AgentRecord* record = setups ? setups->FindAgentRecord(job->m_kAgent) : nullptr;
        if (record)
            job->m_kHandler = record->m_kEntityHandler;
        if (!place)
            continue;
        // The placements follow each other in line-up order, home side first: a player's staging place and his
        // rank in his team count those placed before him, which must not depend on which load ends first.
        if (m_pLastPlacement)
            place->AddDependency(m_pLastPlacement);
        m_pLastPlacement = place;
        if (finish)
            finish->AddDependency(place);
        place->Release();
    }
    context->SetCurrentTask(finish);
    if (finish)
        finish->Release();
}

void ZrMatchManager::RunJob(const SetUpJob& job)
{
    MatchInstance& instance = m_akInstances[job.m_uIndex];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    if (!activity)
        return;
    switch (job.m_uKind) {
    case SetUpJob::ACTIVATE:
        // The match start hook: the kick-off is prepared and the sides analyse the play from now on.
        activity->ResetForKickOff();
        activity->SetMatchRunning(true);
        activity->ReleaseKickOffHold();
        PrepareInstance(job.m_uIndex);
        instance.m_bRunning = true;
        break;
    case SetUpJob::PLACE_AGENT: {
        ZrRefPtr<ZrObject> made = job.m_kHandler ? job.m_kHandler->GetEntity() : ZrRefPtr<ZrObject>();
        // An agent that is no match player is left out.
        if (ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(made.Get())) {
            // His creation listed him in the level's main activity too: only the match updates him, once a step and
            // on the match's clock.
            if (ZrActivity* current = player->GetActivity(); current && current != activity)
                current->GetEntities().Remove(player);
            PlaceMatchPlayer(player, job.m_uIndex, job.m_uSide, job.m_bBench, job.m_uEntry);
        }
        break;
    }
    case SetUpJob::FINISH_SIDE:
        if (ZrTeamComponent* team = activity->GetTeamComponent(job.m_uSide)) {
            const bool user = instance.m_kSetup && instance.m_kSetup->GetSide(job.m_uSide).m_uFlag == 0;
            team->SelectSetPieceTakers(!user);
        }
        break;
    default:
        break;
    }
}

ZrVec3 ZrMatchManager::GetStagingPosition(u32 index, u32 side) const
{
    const ZrMatchActivity* activity = GetMatchActivity(index);
    const ZrVec3 entrance = activity ? activity->GetStadiumEntrancePosition() : ZrVec3(51.0f, 0.0f, 0.0f);
    const ZrTeamComponent* team = activity ? activity->GetTeamComponent(side) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(ZrPitchNames::g_kLabelBigPitch) : nullptr;
    const f32 corner = pitch ? pitch->m_akPoints[ZrPitchInfo::POINT_CORNER_1].m_fY : 0.0f;
    const f32 held = team ? f32(team->GetPlayerCount()) : 0.0f;
    return ZrVec3(entrance.m_fX + (side == 0 ? -0.5f : 0.5f), held + corner + 25.0f, 0.0f);
}

bool ZrMatchManager::PlaceMatchPlayer(ZrPlayerEntity* entity, u32 index, u32 side, bool bench, u32 entry)
{
    MatchInstance& instance = m_akInstances[index];
    ZrMatchActivity* activity = instance.m_kActivity.Get();
    ZrMatchSetup* setup = instance.m_kSetup.Get();
    if (!entity || !activity || !setup || side > 1 || entry >= instance.m_akPlayers[side].size())
        return false;
    instance.m_akPlayers[side][entry] = entity;
    const u32 position = entry + (side == 1 ? u32(setup->GetSide(0).m_vEntries.size()) : 0u);
    if (!activity->AttachPlayer(entity, position))
        return false;
    ZrGameDirector::LinkToStadiumLights(activity->GetLevel(), entity->GetSceneObject());
    const ZrMatchLineUpEntry& line = setup->GetSide(side).m_vEntries[entry];
    entity->SetPlayerRecord(line.m_pkPlayer);
    entity->SetRole(bench ? ZrTeamComponent::ROLE_SUBSTITUTE : u32(line.m_iKind));
    entity->SetMatchState(bench ? ZrPlayerEntity::BENCH_STATE : 0);
    // He wears his squad number, the one the squad's screens, the HUD and his kit show; an entry without a row (a
    // test's own line-up) has none and is numbered by its place.
    entity->SetShirtNumber(line.m_pkPlayer ? i32(ZrPlayerData(line.m_pkPlayer).GetShirtNumber()) : i32(entry + 1));
    // The staging place is counted before he joins his team: one metre a player.
    const ZrVec3 staging = GetStagingPosition(index, side);
    activity->AddPlayerToTeam(entity, side);
    entity->SetMode(ZrPlayerEntity::MODE_MATCH);
    entity->SetTranslation(staging);
    entity->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    // A starter's formation place is his line-up entry's (kind, side, line, adjust; the entry's index is his
    // slot): without it his targets are where he stands, and nobody walks from the staging place to his position.
    // A level without the formation tables, or an entry without a line (a test's own), keeps the kind alone.
    ZrPlayerPositionComponent* target = entity->GetPositionComponent();
    if (target && !bench && line.m_iLine >= 0 && ZrMatchPlayerPositionsManager::FindInLevel(activity->GetLevel()))
        target->SetPosition(line.m_iSide, line.m_iVariant, entry, line.m_iKind, 0, line.m_iLine, activity);
    // His target once the team has given him his formation place (a player the club world lent keeps his).
    if (target && target->GetMatch())
        if (ZrTeamComponent* team = activity->GetTeamComponent(side))
            target->CalculateTargetPosition(team);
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
