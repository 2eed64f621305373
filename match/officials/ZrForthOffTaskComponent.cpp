// ZrForthOffTaskComponent: the fourth official's states, requests, exchanges and boards.
#include "match/officials/ZrForthOffTaskComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLogger.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "core/ZrLabel.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrOfficialEntities.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrForthOffTaskComponent, "ZrForthOffTaskComponent", ZrFsmComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrForthOffTaskComponent, 6, nullptr)

namespace
{
// The match actions of a substitution: the player coming on and the one going off.
constexpr u32 ACTION_SUBSTITUTE_IN = 39;
constexpr u32 ACTION_SUBSTITUTE_OUT = 40;
// He walks again once his place has moved this far, and has arrived this close.
constexpr f32 PLACE_MOVED = 1.0f;
constexpr f32 ARRIVED = 0.5f;
// The person AI's walk.
constexpr u32 WALK_SPEED_INDEX = 0;
} // namespace

ZrForthOffTaskComponent::ZrForthOffTaskComponent() : m_kUpdateGate(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8("ForthOffTasks"));
    EnterState(&DefaultTaskState(), 0.0f);
}

ZrForthOffTaskComponent::~ZrForthOffTaskComponent() = default;

ZrForthOffTaskComponent* ZrForthOffTaskComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrForthOffTaskComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrForthOffTaskComponent::DefaultTaskState()
{
    static const ZrFsmState<ZrForthOffTaskComponent> s_kState("default task", &ZrForthOffTaskComponent::WalkToPlace);
    return s_kState;
}

const ZrFsmStateBase& ZrForthOffTaskComponent::SubRequiredState()
{
    static const ZrFsmState<ZrForthOffTaskComponent> s_kState("sub required",
                                                             &ZrForthOffTaskComponent::ProcessSubstitutions);
    return s_kState;
}

const ZrFsmStateBase& ZrForthOffTaskComponent::ShowBoardState()
{
    static const ZrFsmState<ZrForthOffTaskComponent> s_kState("show board", &ZrForthOffTaskComponent::RunsNothing);
    return s_kState;
}

const ZrFsmStateBase& ZrForthOffTaskComponent::DropBoardState()
{
    static const ZrFsmState<ZrForthOffTaskComponent> s_kState("drop board", &ZrForthOffTaskComponent::DropBoard);
    return s_kState;
}

const ZrFsmStateBase& ZrForthOffTaskComponent::ShowMinutesState()
{
    static const ZrFsmState<ZrForthOffTaskComponent> s_kState("show minutes", &ZrForthOffTaskComponent::RunsNothing);
    return s_kState;
}

void ZrForthOffTaskComponent::Enter(const ZrFsmStateBase& state)
{
    EnterState(&state, m_fNow);
}

ZrVec3 ZrForthOffTaskComponent::Place(f32 lateralOffset) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = m_pActivity ? m_pActivity->GetPitchId() : ZrPitchNames::g_kLabelBigPitch;
    const f32 centreX = pitches ? pitches->GetPitchCenterX(pitch) : 0.0f;
    const f32 lateral = pitches ? pitches->GetPitchFloatG(pitch) : 0.0f;
    return ZrVec3(centreX + 2.5f, lateral + lateralOffset, 0.0f);
}

ZrVec3 ZrForthOffTaskComponent::LookAtPoint() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = m_pActivity ? m_pActivity->GetPitchId() : ZrPitchNames::g_kLabelBigPitch;
    return ZrVec3(m_kTarget.m_fX, pitches ? pitches->GetPitchCenterY(pitch) : 0.0f, 0.0f);
}

bool ZrForthOffTaskComponent::Initialize(ZrMatchActivity* activity, ZrEntity* entity)
{
    if (!activity || activity->GetRtti() != ZrMatchActivity::GetStaticRtti())
        return false;
    m_pActivity = activity;
    m_pEntity = entity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const f32 lateral = pitches ? pitches->GetPitchFloatG(activity->GetPitchId()) : 0.0f;
    if (m_pEntity)
        m_pEntity->SetTranslation(ZrVec3(49.0f, lateral + 25.0f, 0.0f));
    ChooseIdleState();
    return true;
}

void ZrForthOffTaskComponent::Reset()
{
    if (m_pEntity)
        m_pEntity->SetTranslation(Place(2.5f));
    m_bArrived = false;
    m_bSubstitutionPending = false;
    m_bSubstitutionInProgress = false;
    m_bUserIncomingPresent = false;
    m_bSubstitutionsOnHold = false;
    for (u32 list = 0; list < 2; ++list) {
        m_akIncoming[list].clear();
        m_akOutgoing[list].clear();
    }
    ClearNextFsmState();
    ChooseIdleState();
}

void ZrForthOffTaskComponent::ChooseIdleState()
{
    Enter(m_bSubstitutionPending ? SubRequiredState() : DefaultTaskState());
}

void ZrForthOffTaskComponent::ReturnToPlace()
{
    if (m_pEntity)
        m_pEntity->SetTranslation(m_kTarget);
}

u32 ZrForthOffTaskComponent::ListOf(const ZrPlayerEntity* player) const
{
    const ZrTeamComponent* user = m_pActivity ? m_pActivity->GetUserTeam() : nullptr;
    return user && player && player->GetTeam() == user->GetSide() ? 0u : 1u;
}

bool ZrForthOffTaskComponent::Holds(const Players& players, const ZrPlayerEntity* player)
{
    for (const ZrRefPtr<ZrPlayerEntity>& held : players)
        if (held.Get() == player)
            return true;
    return false;
}

void ZrForthOffTaskComponent::RequestRoleChange(ZrPlayerEntity* player)
{
    if (!player)
        return;
    m_akRoleChanges[ListOf(player)].push_back(ZrRefPtr<ZrPlayerEntity>(player));
    Enter(SubRequiredState());
}

bool ZrForthOffTaskComponent::RequestSubstitution(ZrPlayerEntity* incoming, ZrPlayerEntity* outgoing)
{
    if (m_bSubstitutionInProgress || !incoming || !outgoing)
        return false;
    const u32 list = ListOf(outgoing);
    m_akIncoming[list].push_back(ZrRefPtr<ZrPlayerEntity>(incoming));
    m_akOutgoing[list].push_back(ZrRefPtr<ZrPlayerEntity>(outgoing));
    Enter(SubRequiredState());
    m_bSubstitutionPending = true;
    return true;
}

bool ZrForthOffTaskComponent::RequestSubstituteIn(ZrPlayerEntity* player)
{
    if (m_bSubstitutionInProgress || !player)
        return false;
    m_akIncoming[ListOf(player)].push_back(ZrRefPtr<ZrPlayerEntity>(player));
    Enter(SubRequiredState());
    m_bSubstitutionPending = true;
    return true;
}

bool ZrForthOffTaskComponent::RequestSubstituteOut(ZrPlayerEntity* player)
{
    if (m_bSubstitutionInProgress || !player)
        return false;
    m_akOutgoing[ListOf(player)].push_back(ZrRefPtr<ZrPlayerEntity>(player));
    Enter(SubRequiredState());
    m_bSubstitutionPending = true;
    return true;
}

bool ZrForthOffTaskComponent::CanSubstituteNow() const
{
    if (m_bSubstitutionsOnHold || !m_pActivity || m_pActivity->IsRefereeShowingCard())
        return false;
    const ZrBallEntity* ball = m_pActivity->GetBall();
    if (ball && ball->GetOwnerPlayer())
        return false;
    const u32 state = m_pActivity->GetMatchState();
    switch (state) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 19:
    case 20:
    case 21:
    case 22:
    case 33:
    case 35:
    case 36:
        return true;
    default:
        // The restart takers' pass or shot comes with their tasks: a taker never holds the exchange up yet.
        return (state >= 24 && state <= 30) || state > 44;
    }
}

void ZrForthOffTaskComponent::ClearSubstitutions()
{
    if (m_bSubstitutionInProgress) {
        ZR_LOG_ERROR("%s", "Substitutions cannot be cleared when they are happening");
        return;
    }
    m_akIncoming[0].clear();
    m_akOutgoing[0].clear();
    m_akRoleChanges[0].clear();
    m_bSubstitutionPending = false;
    if (m_akIncoming[1].empty())
        Enter(DefaultTaskState());
}

bool ZrForthOffTaskComponent::EndSubstitution()
{
    Enter(DropBoardState());
    for (u32 list = 0; list < 2; ++list) {
        m_akRoleChanges[list].clear();
        m_akIncoming[list].clear();
        m_akOutgoing[list].clear();
    }
    m_bSubstitutionInProgress = false;
    m_bUserIncomingPresent = false;
    if (m_pActivity && !(m_pActivity->GetSavedState() == 17 && m_pActivity->GetPreviousState() == 17))
        m_pActivity->RestoreSavedState();
    return true;
}

void ZrForthOffTaskComponent::ShowAddedTime(u32 minutes)
{
    if (IsInFsmState(ShowMinutesState()))
        return;
    PlayBoardAnimation();
    Enter(ShowMinutesState());
    ++m_uAddedTimeShows;
    if (ZrForthOffBoardComponent* board = Board())
        board->ShowNumber(i32(minutes), ZrForthOffBoardComponent::RED, 1);
}

void ZrForthOffTaskComponent::ShowSubstitutionBoard(i32 incomingNumber, i32 outgoingNumber)
{
    PlayBoardAnimation();
    Enter(ShowBoardState());
    if (ZrForthOffBoardComponent* board = Board()) {
        board->Clear();
        board->ShowNumber(incomingNumber, ZrForthOffBoardComponent::GREEN, 0);
        board->ShowNumber(outgoingNumber, ZrForthOffBoardComponent::RED, 1);
    }
}

ZrForthOffBoardComponent* ZrForthOffTaskComponent::Board() const
{
    if (ZrForthOffBoardComponent* own = ZrForthOffBoardComponent::FindIn(m_pEntity))
        return own;
    const Zr4thOfficialEntity* official = ZrRttiKindCast<Zr4thOfficialEntity>(m_pEntity);
    return official ? ZrForthOffBoardComponent::FindIn(official->GetHeldObject()) : nullptr;
}

void ZrForthOffTaskComponent::PlayBoardAnimation()
{
    static const ZrLabel8 useBoard("USEBOARD");
    // His own AI holds the board up for the animation's time and stops any walk, whose end would take it down.
    if (Zr4thOfficialAiComponent* own = Zr4thOfficialAiComponent::FindIn(m_pEntity))
        own->PlayAnimation(useBoard);
    else if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(m_pEntity))
        ai->RunAnimation(useBoard, ZrLabel8());
}

bool ZrForthOffTaskComponent::OnAnimationDone()
{
    if (IsInFsmState(ShowMinutesState()))
        Enter(DropBoardState());
    else if (m_bSubstitutionPending)
        Enter(SubRequiredState());
    return false;
}

bool ZrForthOffTaskComponent::IsOutgoingSubstitute(const ZrPlayerEntity* player) const
{
    return player && Holds(m_akOutgoing[ListOf(player)], player);
}

bool ZrForthOffTaskComponent::IsIncomingSubstitute(const ZrPlayerEntity* player) const
{
    return player && Holds(m_akIncoming[ListOf(player)], player);
}

void ZrForthOffTaskComponent::Update(ZrUpdateContext& context)
{
    if (!m_kUpdateGate.Tick(context.GetUpdateTimeDelta()))
        return;
    m_fNow = context.GetUpdateTime();
    if (m_pActivity && !m_bSubstitutionInProgress) {
        const u32 time = m_pActivity->GetMatchTime();
        const u32 period = m_pActivity->GetPeriod();
        if ((time == 2670 && period == 0) || (time == 5370 && period == 1))
            ShowAddedTime(m_pActivity->m_uAddedSeconds / 60);
    }
    RunCurrentFsmState();
}

bool ZrForthOffTaskComponent::WalkToPlace()
{
    const ZrVec3 place = Place(5.0f);
    const f32 dx = place.m_fX - m_kTarget.m_fX;
    const f32 dy = place.m_fY - m_kTarget.m_fY;
    const f32 dz = place.m_fZ - m_kTarget.m_fZ;
    const bool moved = dx * dx + dy * dy + dz * dz > PLACE_MOVED * PLACE_MOVED;
    if (moved) {
        m_kTarget = place;
        m_bArrived = false;
    }
    if (!m_pEntity)
        return true;
    const ZrVec3 at = m_pEntity->GetTranslation();
    const f32 ex = m_kTarget.m_fX - at.m_fX;
    const f32 ey = m_kTarget.m_fY - at.m_fY;
    const f32 distance = std::sqrt(ex * ex + ey * ey);
    if (distance < ARRIVED) {
        m_bArrived = true;
        return true;
    }
    // His AI walks him there along a path of the one point, to face the pitch across it from there; asked again
    // only when the place moved or he stopped.
    if (Zr4thOfficialAiComponent* ai = Zr4thOfficialAiComponent::FindIn(m_pEntity)) {
        if (moved || !ai->IsGoingToPosition())
            ai->GoToPositions({m_kTarget}, WALK_SPEED_INDEX, LookAtPoint());
        return true;
    }
    // Without his AI: a walking pace of steps towards the place.
    const f32 step = std::fmin(distance, 1.4f / g_fMatchUpdatesPerSecond);
    m_pEntity->SetTranslation(ZrVec3(at.m_fX + ex / distance * step, at.m_fY + ey / distance * step, 0.0f));
    return true;
}

bool ZrForthOffTaskComponent::ChangeRoles(u32 list)
{
    if (m_akRoleChanges[list].empty())
        return false;
    static const ZrLabel8 otherRole("MatchOtherRole");
    static const ZrLabel8 training("Training");
    for (const ZrRefPtr<ZrPlayerEntity>& player : m_akRoleChanges[list]) {
        if (!player)
            continue;
        // A tactical change's pending place, else the current one again.
        ZrPlayerPositionComponent* position = player->GetPositionComponent();
        if (position && !position->ApplyPendingPosition())
            position->ReapplyPosition();
        if (ZrPlayerTasksComponent* tasks = player->GetTasksComponent())
            tasks->ChooseDefaultTask(false);
        // A goalkeeper's change of role switches his look between the two modes.
        player->SetVisualMode(player->GetCurrentVisualMode() == otherRole ? training : otherRole, false);
    }
    m_akRoleChanges[list].clear();
    if (!m_bSubstitutionPending) {
        ZrTeamComponent* team = !m_pActivity ? nullptr : list == 0 ? m_pActivity->GetUserTeam()
                                                                   : m_pActivity->GetOtherTeam();
        if (team)
            team->SelectSetPieceTakers(list == 0);
        // The other team's changes wait for the next update in "sub required", rather than being left until a
        // later request.
        if (m_akRoleChanges[list ^ 1u].empty())
            ChooseIdleState();
    }
    return true;
}

bool ZrForthOffTaskComponent::ProcessSubstitutions()
{
    if (!CanSubstituteNow()) {
        // The substitutes get ready by the halfway line while play goes on, so that the exchange starts at once.
        for (u32 list = 0; list < 2; ++list)
            if (!m_akOutgoing[list].empty())
                PrepareIncoming(list);
        return true;
    }
    if (ChangeRoles(0) || ChangeRoles(1))
        return true;
    if (!m_pActivity)
        return true;
    m_pActivity->SetSavedState(m_pActivity->GetMatchState());
    m_bSubstitutionInProgress = true;
    m_bUserIncomingPresent = !m_akIncoming[0].empty();
    m_bSubstitutionPending = false;
    Exchange(0);
    Exchange(1);
    return true;
}

void ZrForthOffTaskComponent::PrepareIncoming(u32 list)
{
    const Players& incoming = m_akIncoming[list];
    const Players& outgoing = m_akOutgoing[list];
    const size_t pairs = incoming.size() < outgoing.size() ? incoming.size() : outgoing.size();
    for (size_t i = 0; i < pairs; ++i) {
        ZrPlayerTasksComponent* tasks = incoming[i] ? incoming[i]->GetTasksComponent() : nullptr;
        if (tasks && !tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SUB_ON_SOON)))
            tasks->PrepareSubOn(outgoing[i].Get(), u32(i));
    }
}

void ZrForthOffTaskComponent::Exchange(u32 list)
{
    Players& incoming = m_akIncoming[list];
    Players& outgoing = m_akOutgoing[list];
    ZrOfficialsComponent* officials = m_pActivity ? m_pActivity->GetOfficials() : nullptr;
    const size_t pairs = incoming.size() < outgoing.size() ? incoming.size() : outgoing.size();
    // The substitutes stand up to wait by the halfway line (unless they already do), then the outgoing players walk
    // off.
    PrepareIncoming(list);
    for (size_t i = 0; i < pairs; ++i) {
        if (ZrPlayerTasksComponent* tasks = outgoing[i] ? outgoing[i]->GetTasksComponent() : nullptr)
            tasks->StartSubOff(incoming[i].Get());
        // Both take the places a tactical change left pending for them (on for the one, off for the other).
        for (ZrPlayerEntity* player : {incoming[i].Get(), outgoing[i].Get()})
            if (ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr)
                position->ApplyPendingPosition();
    }
    for (size_t i = 0; i < pairs; ++i) {
        ShowSubstitutionBoard(incoming[i]->GetShirtNumber(), outgoing[i]->GetShirtNumber());
        if (officials) {
            officials->LogMatchAction(ACTION_SUBSTITUTE_IN, incoming[i].Get());
            officials->LogMatchAction(ACTION_SUBSTITUTE_OUT, outgoing[i].Get());
        }
    }
    incoming.clear();
    outgoing.clear();
}

bool ZrForthOffTaskComponent::DropBoard()
{
    Enter(m_bSubstitutionPending ? SubRequiredState() : DefaultTaskState());
    if (ZrForthOffBoardComponent* board = Board())
        board->Clear();
    return true;
}
