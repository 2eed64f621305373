// ZrRefTaskComponent: the referee's tasks: positioning, signals, whistle and cards.
#include "match/officials/ZrRefTaskComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchSoundComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefTaskComponent, "ZrRefTaskComponent", ZrFsmComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrRefTaskComponent, 6, nullptr)

namespace
{
constexpr f32 REF_PI = 3.14159265f;
constexpr f32 REF_EPSILON = 1.1920929e-07f;
// The generator state is kept XORed with this mask.
constexpr u32 REF_RANDOM_MASK = 123459876u;
constexpr f32 REF_DEG_22_5 = 0.3926991f;
constexpr f32 REF_DEG_30 = 0.5235988f;
constexpr f32 REF_DEG_45 = 0.7853982f;
constexpr f32 REF_DEG_60 = 1.047198f;
constexpr f32 REF_DEG_120 = 2.094395f;
constexpr f32 REF_DEG_150 = 2.617994f;
// The match action log's kinds of a yellow and a red card.
constexpr u32 REF_ACTION_YELLOW_CARD = 37;
constexpr u32 REF_ACTION_RED_CARD = 38;

bool RefIsGreater(f32 a, f32 b)
{
    return a - b >= REF_EPSILON;
}

f32 RefWrap(f32 angle)
{
    while (angle > REF_PI)
        angle -= 2.0f * REF_PI;
    while (angle < -REF_PI)
        angle += 2.0f * REF_PI;
    return angle;
}

f32 RefLength(const ZrVec3& v)
{
    return std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
}

f32 RefDistanceXY(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// Turned about the vertical by the angle.
ZrVec3 RefTurnAboutUp(const ZrVec3& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return ZrVec3(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c, v.m_fZ);
}

bool RefIsKickOffOrEnd(u32 state)
{
    return state <= 3 || state == 34 || state == 42 || state == 43 || state == 44;
}

const char* WhistleEventOf(u32 state)
{
    if (state <= 3)
        return "REFEREE_START";
    switch (state) {
    case 14:
    case 15:
    case 16:
    case 24:
    case 25:
    case 26:
        return "REFEREE_LOUD";
    case 34:
    case 43:
        return "REFEREE_HALF";
    case 42:
    case 44:
        return "REFEREE_END";
    default:
        return "REFEREE_SOFT";
    }
}

const ZrLabel8 REF_STANCE("STANCE");
const ZrLabel8 REF_DIRECT_FREE_KICK("DIRECTFREEKICK");
const ZrLabel8 REF_INDIRECT_FREE_KICK("INDIRECTFREEKICK");
const ZrLabel8 REF_ASSIGN_GOAL("ASSIGNGOAL");
const ZrLabel8 REF_YELLOW_CARD("YELLOWCARD");
const ZrLabel8 REF_RED_CARD("REDCARD");
const ZrLabel8 REF_CLOCK_CHECK("CLOCKCHECK");
const ZrLabel8 REF_USE_WHISTLE("USEWHISTLE");
} // namespace

ZrRefTaskComponent::ZrRefTaskComponent() : m_fWhistleReleaseTime(FLT_MAX), m_kUpdateLimiter(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8("RefTasks"));
    m_uRandomSeed = g_kRandomizerMatch.Draw() ^ REF_RANDOM_MASK;
    m_uRandomState = m_uRandomSeed;
    EnterState(&DefaultTaskState(), 0.0f);
}

ZrRefTaskComponent::~ZrRefTaskComponent() = default;

const char* ZrRefTaskComponent::GetWhistleEvent(u32 state)
{
    return WhistleEventOf(state);
}

ZrRefTaskComponent* ZrRefTaskComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrRefTaskComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrRefTaskComponent::DefaultTaskState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("default task", &ZrRefTaskComponent::RunDefault);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::DirectFreeKickState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("direct free kick", &ZrRefTaskComponent::RunDirectFreeKick);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::IndirectFreeKickState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("indirect free kick",
                                                        &ZrRefTaskComponent::RunIndirectFreeKick);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::ShowPossessionState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("show possession", &ZrRefTaskComponent::RunShowPossession);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::BlowWhistleState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("blow whistle", &ZrRefTaskComponent::RunBlowWhistle);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::AwardGoalState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("award goal", &ZrRefTaskComponent::RunAwardGoal);
    return s_kState;
}

const ZrFsmStateBase& ZrRefTaskComponent::ShowCardState()
{
    static const ZrFsmState<ZrRefTaskComponent> s_kState("show card", &ZrRefTaskComponent::RunShowCard);
    return s_kState;
}

void ZrRefTaskComponent::Enter(const ZrFsmStateBase& state)
{
    EnterState(&state, m_fTime);
}

void ZrRefTaskComponent::EnterAnew(const ZrFsmStateBase& state)
{
    // A task the activity asks for starts its signal anew.
    m_bSignalStarted = false;
    Enter(state);
}

ZrRefereeAiComponent* ZrRefTaskComponent::Ai() const
{
    return ZrRefereeAiComponent::FindIn(m_pReferee);
}

ZrVec3 ZrRefTaskComponent::RefereePosition() const
{
    return m_pReferee ? m_pReferee->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool ZrRefTaskComponent::AttachToMatch(ZrMatchActivity* match, ZrEntity* referee)
{
    if (!match || match->GetRtti() != ZrMatchActivity::GetStaticRtti())
        return false;
    m_pMatch = match;
    m_pReferee = referee;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const f32 touchLine = pitches ? pitches->GetPitchFloatH(match->GetPitchId()) : 0.0f;
    if (m_pReferee)
        m_pReferee->SetTranslation(ZrVec3(50.0f, touchLine + 25.0f, 0.0f));
    Enter(DefaultTaskState());
    return true;
}

void ZrRefTaskComponent::Reset()
{
    if (m_pReferee) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrLabel8 pitch = m_pMatch ? m_pMatch->GetPitchId() : ZrLabel8();
        const bool known = pitches && pitches->FindPitch(pitch);
        m_pReferee->SetTranslation(known ? ZrVec3(pitches->GetPitchCenterX(pitch), pitches->GetPitchCenterY(pitch),
                                                  0.0f)
                                         : ZrVec3(0.0f, 0.0f, 0.0f));
    }
    m_uRandomState = m_uRandomSeed;
    Enter(DefaultTaskState());
    m_fWhistleReleaseTime = FLT_MAX;
    m_bWhistleHeld = false;
}

bool ZrRefTaskComponent::EnterDirectFreeKick(f32 x, f32 y, f32 z)
{
    m_vFoulPosition = ZrVec3(x, y, z);
    EnterAnew(DirectFreeKickState());
    return true;
}

void ZrRefTaskComponent::EnterIndirectFreeKick()
{
    EnterAnew(IndirectFreeKickState());
}

void ZrRefTaskComponent::EnterAwardGoal()
{
    EnterAnew(AwardGoalState());
}

void ZrRefTaskComponent::EnterShowPossession()
{
    EnterAnew(ShowPossessionState());
}

void ZrRefTaskComponent::EnterBlowWhistle()
{
    const u32 state = m_pMatch ? m_pMatch->GetMatchState() : 0;
    HoldWhistle(RefIsKickOffOrEnd(state) ? g_fGameMatchDelayKickoffTime : g_fGameMatchDelayOutofplayTime);
    EnterAnew(BlowWhistleState());
}

void ZrRefTaskComponent::HoldWhistle(f32 seconds)
{
    m_bWhistleHeld = true;
    m_fWhistleReleaseTime = m_fTime + seconds;
}

bool ZrRefTaskComponent::BlowWhistleIfFree()
{
    if (m_bWhistleHeld)
        return false;
    ++m_uWhistles;
    ZrMatchSoundComponent* sound = m_pMatch ? ZrMatchSoundComponent::FindInLevel(m_pMatch->GetLevel()) : nullptr;
    if (sound)
        sound->PlaySound(ZrString8(GetWhistleEvent(m_pMatch->GetMatchState())), nullptr, false, 1.0f);
    return true;
}

void ZrRefTaskComponent::ShowCard(ZrPlayerEntity* player, bool yellow)
{
    m_pSignalledPlayer = player;
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    const u32 before = tasks ? tasks->GetCardLevel() : 0;
    const u32 code = !yellow ? 3u : (before == 1 ? 2u : 1u);
    if (tasks)
        tasks->SetCardLevel(code);
    if (!yellow) {
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            ZrEventMessage message(&g_kEventMatchRedCard, player);
            events->DispatchMessage(message);
        }
    }
    ZrMatchActionManager* actions = m_pMatch ? ZrMatchActionManager::FindInLevel(m_pMatch->GetLevel()) : nullptr;
    if (actions) {
        const ZrBallEntity* ball = m_pMatch->GetBall();
        const ZrVec3 at = ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
        const u32 kind = yellow ? REF_ACTION_YELLOW_CARD : REF_ACTION_RED_CARD;
        actions->AddAction(ZrMatchAction(player, m_pMatch->GetMatchClock(), kind, ZrVec2{at.m_fX, at.m_fY}, true));
    }
    m_uMatchStateAtCard = m_pMatch ? m_pMatch->GetMatchState() : 0;
    m_uCardShows = code == 2 ? 2u : 1u;
    m_bWhistleHeld = false;
    BlowWhistleIfFree();
    EnterAnew(ShowCardState());
}

void ZrRefTaskComponent::CheckClock()
{
    if (ZrRefereeAiComponent* ai = Ai())
        ai->RunAnimation(REF_CLOCK_CHECK, ZrLabel8());
}

void ZrRefTaskComponent::PlaceAtPosition()
{
    if (!m_pReferee || !m_pMatch)
        return;
    Position();
    m_pReferee->SetTranslation(m_vTarget);
    ZrRefereeAiComponent* ai = Ai();
    const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
    if (ai && ball)
        ai->TurnTowards(ball->GetTranslation(), 2.0f * REF_PI);
    m_bAtTarget = true;
    if (ai)
        ai->Wait();
    Enter(DefaultTaskState());
}

bool ZrRefTaskComponent::OnAnimationEnded()
{
    if (!m_pReferee)
        return false;
    ZrRefereeAiComponent* ai = Ai();
    const ZrFsmStateBase* state = GetCurrentFsmState();
    const bool freeKick = state == &DirectFreeKickState() || state == &IndirectFreeKickState();
    if (freeKick && m_bWhistleHeld) {
        // Settled: a free kick whose whistle is held waits in its task for the hold, then whistles.
    } else if (state == &ShowPossessionState()) {
        // Settled: the signal repeats until another task is entered.
        m_bSignalStarted = false;
    } else if (freeKick || state == &AwardGoalState()) {
        m_bSignalStarted = false;
        Enter(DefaultTaskState());
    } else if (state == &ShowCardState()) {
        if (m_uCardShows > 1) {
            --m_uCardShows;
        } else {
            // Set back only when play moved on meanwhile: a card shown during the foul (17) that is still being
            // awarded would otherwise "change" 17 to 17, which the state rule warns of as a bad change.
            if (m_pMatch && m_pMatch->GetMatchState() != m_uMatchStateAtCard)
                m_pMatch->SetMatchState(m_uMatchStateAtCard);
            m_bSignalStarted = false;
            const ZrLabel8 last = ai ? ai->GetLastAnimation() : ZrLabel8();
            if (last == REF_YELLOW_CARD || last == REF_RED_CARD)
                Enter(DefaultTaskState());
        }
    }
    // A movement asked for meanwhile goes on; else he waits.
    if (ai && !ai->IsGoingToPosition())
        ai->Wait();
    return true;
}

void ZrRefTaskComponent::Update(ZrUpdateContext& context)
{
    if (!m_kUpdateLimiter.Tick(context.GetUpdateTimeDelta()))
        return;
    Think(context.GetUpdateTime());
}

void ZrRefTaskComponent::Think(f32 time)
{
    m_fTime = time;
    if (m_fWhistleReleaseTime < m_fTime) {
        m_bWhistleHeld = false;
        m_fWhistleReleaseTime = FLT_MAX;
    }
    RunCurrentFsmState();
    if (m_bTacticalEditorPending && IsInFsmState(DefaultTaskState()) && !m_bSignalStarted && !m_bWhistleHeld) {
        m_bTacticalEditorPending = false;
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            ZrEventMessage message(&g_kEventGameMatchStartupTacticalEditor, this);
            events->DispatchMessage(message);
        }
    }
}

bool ZrRefTaskComponent::FacePoint(const ZrVec3& point)
{
    ZrRefereeAiComponent* ai = Ai();
    if (!ai)
        return true;
    if (std::fabs(ai->AngleTo(point)) - REF_DEG_22_5 < REF_EPSILON)
        return true;
    m_bSignalStarted = false;
    if (ai->GetCurrentAnimation() != REF_STANCE)
        ai->Wait();
    else
        ai->TurnTowards(point, REF_DEG_60);
    return false;
}

bool ZrRefTaskComponent::FaceAttackDirection(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    const ZrTeamComponent* team = tasks ? tasks->GetTeam() : nullptr;
    const ZrVec3 at = RefereePosition();
    // The half-dependent value B: the x of the goal the team attacks.
    const f32 x = team ? team->GetAttackedGoal().m_fX : at.m_fX;
    return FacePoint(ZrVec3(x, at.m_fY, 0.0f));
}

bool ZrRefTaskComponent::RunDefault()
{
    if (m_pMatch)
        Position();
    return true;
}

f32 ZrRefTaskComponent::WrapAngle(f32 angle)
{
    return RefWrap(angle);
}

bool ZrRefTaskComponent::RunFreeKick(bool direct)
{
    ZrRefereeAiComponent* ai = Ai();
    if (!m_pSignalledPlayer) {
        // No player to point the way for (mended: the handler would face his own spot): only the whistle.
        m_bSignalStarted = false;
        if (BlowWhistleIfFree())
            Enter(DefaultTaskState());
        return true;
    }
    if (!m_bSignalStarted) {
        m_bSignalStarted = true;
        if (!FaceAttackDirection(m_pSignalledPlayer))
            return true;
        if (ai)
            ai->PlayAnimation(direct ? REF_DIRECT_FREE_KICK : REF_INDIRECT_FREE_KICK);
    } else if (ai && ai->IsWaiting()) {
        m_bSignalStarted = false;
    }
    if (BlowWhistleIfFree())
        Enter(DefaultTaskState());
    return true;
}

bool ZrRefTaskComponent::RunShowPossession()
{
    ZrRefereeAiComponent* ai = Ai();
    if (!m_bSignalStarted) {
        m_bSignalStarted = true;
        const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
        const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
        const bool facing = owner ? FaceAttackDirection(owner) : FacePoint(RefereePosition());
        if (facing && ai)
            ai->PlayAnimation(REF_DIRECT_FREE_KICK);
    } else if (ai && ai->IsWaiting()) {
        m_bSignalStarted = false;
    }
    return true;
}

bool ZrRefTaskComponent::RunBlowWhistle()
{
    ZrRefereeAiComponent* ai = Ai();
    if (ai && ai->GetCurrentAnimation() == REF_STANCE)
        ai->PlayAnimation(REF_USE_WHISTLE);
    if (BlowWhistleIfFree())
        Enter(DefaultTaskState());
    return true;
}

bool ZrRefTaskComponent::RunAwardGoal()
{
    if (!m_bSignalStarted) {
        m_bSignalStarted = true;
        if (ZrRefereeAiComponent* ai = Ai())
            ai->PlayAnimation(REF_ASSIGN_GOAL);
    } else if (m_pMatch) {
        Position();
    }
    if (BlowWhistleIfFree())
        Enter(DefaultTaskState());
    return true;
}

bool ZrRefTaskComponent::RunShowCard()
{
    ZrRefereeAiComponent* ai = Ai();
    if (!ai || !m_pSignalledPlayer)
        return true;
    if (m_bSignalStarted) {
        if (ai->IsWaiting())
            m_bSignalStarted = false;
        return true;
    }
    const ZrVec3 p = m_pSignalledPlayer->GetTranslation();
    const ZrVec3 r = RefereePosition();
    const ZrVec3 towards = ZrMatchVector::Sub(p, r);
    const f32 d = RefLength(towards);
    const ZrVec3 u = ZrMatchVector::Unit(towards);
    const ZrVec3 g(r.m_fX + 5.0f * u.m_fX, r.m_fY + 5.0f * u.m_fY, r.m_fZ + 5.0f * u.m_fZ);
    const bool facing = std::fabs(ai->AngleTo(g)) - REF_DEG_45 < -REF_EPSILON;
    if (d > 15.0f) {
        ai->MoveTo(g, facing ? ZrRefereeAiComponent::SPRINT : ZrRefereeAiComponent::SLOW_RUN);
    } else if (d > 8.0f) {
        ai->MoveTo(g, facing ? ZrRefereeAiComponent::RUN : ZrRefereeAiComponent::SLOW_RUN);
    } else if (d > 5.0f) {
        ai->MoveTo(g, ZrRefereeAiComponent::SLOW_RUN);
    } else if (!facing) {
        ai->Wait();
        ai->TurnTowards(p, REF_DEG_60);
    } else {
        ZrPlayerTasksComponent* tasks = m_pSignalledPlayer->GetTasksComponent();
        const u32 code = tasks ? tasks->GetCardLevel() : 3;
        if (m_uCardShows == 2) {
            // The first of two yellow cards: he waits on for the red.
            ai->PlayAnimation(REF_YELLOW_CARD);
            if (tasks)
                tasks->ReactToFirstCard();
        } else {
            ai->PlayAnimation(code == 1 ? REF_YELLOW_CARD : REF_RED_CARD);
            if (tasks)
                tasks->ChangeTask(ZrMatchPlayerStates::Task(code == 1 ? ZrMatchPlayerStates::TASK_GETTING_A_CARD
                                                                      : ZrMatchPlayerStates::TASK_SENT_OFF),
                                  false);
        }
        m_bSignalStarted = true;
        for (u32 side = 0; side < 2; ++side) {
            if (ZrTeamMarkingComponent* marking = ZrTeamMarkingComponent::FindInActivity(m_pMatch, side))
                marking->Prepare();
        }
    }
    return true;
}

f32 ZrRefTaskComponent::OffsideLine(bool sideFlag) const
{
    return OffsideLineOf(m_pMatch, sideFlag);
}

f32 ZrRefTaskComponent::OffsideLineOf(const ZrMatchActivity* match, bool sideFlag)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const f32 centreX = pitches && match ? pitches->GetPitchCenterX(match->GetPitchId()) : 0.0f;
    const ZrTeamComponent* wanted = nullptr;
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = match ? match->GetTeamComponent(side) : nullptr;
        if (!team || !team->GetSecondLastDefender())
            return centreX;
        if (team->GetSideFlag() == sideFlag)
            wanted = team;
    }
    return wanted ? wanted->GetSecondLastDefender()->GetTranslation().m_fX : centreX;
}

f32 ZrRefTaskComponent::CompensatedAngle(const ZrVec3& point) const
{
    const ZrRefereeAiComponent* ai = Ai();
    if (!ai)
        return 0.0f;
    const f32 angle = ai->AngleTo(point);
    const ZrLabel8 current = ai->GetCurrentAnimation();
    static const ZrLabel8 LEFT[3] = {ZrLabel8("WALKSIDELEFT"), ZrLabel8("SLOWRUNSIDELEFT"), ZrLabel8("RUNSIDELEFT")};
    static const ZrLabel8 RIGHT[3] = {ZrLabel8("WALKSIDERIGHT"), ZrLabel8("SLOWRUNSIDERIGHT"),
                                      ZrLabel8("RUNSIDERIGHT")};
    for (u32 i = 0; i < 3; ++i) {
        if (current == LEFT[i])
            return angle + REF_DEG_30;
        if (current == RIGHT[i])
            return angle - REF_DEG_30;
    }
    return angle;
}

void ZrRefTaskComponent::SmoothTarget(f32 x, f32 y)
{
    const ZrVec3 point(x, y, 0.0f);
    const ZrVec3 v(x - m_vTarget.m_fX, y - m_vTarget.m_fY, 0.0f);
    if (RefLength(ZrMatchVector::Sub(point, m_vTarget)) > 5.0f) {
        m_vTarget = point;
        m_bAtTarget = false;
        return;
    }
    const f32 share = RefLength(v) <= 2.5f ? 1.0f : 0.3f;
    m_vTarget = ZrVec3(m_vTarget.m_fX + share * v.m_fX, m_vTarget.m_fY + share * v.m_fY, m_vTarget.m_fZ);
}

void ZrRefTaskComponent::Position()
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ballEntity = m_pMatch ? m_pMatch->GetBall() : nullptr;
    if (!m_pMatch || !pitches || !ballEntity || !pitches->FindPitch(m_pMatch->GetPitchId()))
        return;
    const ZrLabel8 pitch = m_pMatch->GetPitchId();
    const f32 cx = pitches->GetPitchCenterX(pitch);
    const f32 cy = pitches->GetPitchCenterY(pitch);
    const f32 touchA = pitches->GetPitchFloatH(pitch);
    const f32 touchB = pitches->GetPitchFloatG(pitch);
    const u32 state = m_pMatch->GetMatchState();
    const ZrVec3 ball = ballEntity->GetTranslation();
    ZrTeamComponent* first = m_pMatch->GetTeamComponent(0);
    ZrTeamComponent* possession = first && first->IsInPossession() ? first : m_pMatch->GetTeamComponent(1);
    const bool possessionSide = possession && possession->GetSideFlag();
    auto meanX = [](const ZrTeamComponent* team, u32 line, f32 fallback) {
        f32 sum = 0.0f;
        u32 count = 0;
        for (u32 i = 0; team && i < team->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* player = team->GetPlayer(i);
            if (player && player->GetLine() == line) {
                sum += player->GetTranslation().m_fX;
                ++count;
            }
        }
        return count ? sum / f32(count) : fallback;
    };

    // 1. The watch point A and the anchor B.
    ZrVec3 a = ball;
    ZrVec3 b = ball;
    switch (state) {
    case 6:
    case 11:
    case 27:
        b = ZrVec3(cx, ball.m_fY, ball.m_fZ);
        break;
    case 10:
    case 29:
        b = ZrVec3(ball.m_fX, ball.m_fY >= cy ? cy + 25.0f : cy - 25.0f, ball.m_fZ);
        break;
    case 12:
    case 14:
    case 15:
    case 24:
    case 25:
    case 26: {
        const ZrVec3 goal = possession ? possession->GetAttackedGoal() : ball;
        a = ZrVec3((ball.m_fX + goal.m_fX) * 0.5f, (ball.m_fY + goal.m_fY) * 0.5f, (ball.m_fZ + goal.m_fZ) * 0.5f);
        b = ZrVec3((ball.m_fX + meanX(possession, 3, ball.m_fX)) * 0.5f, a.m_fY > cy ? cy - 25.0f : cy + 25.0f,
                   a.m_fZ);
        break;
    }
    case 13:
    case 28: {
        const ZrTeamComponent* defending = possession ? possession->GetOpponent() : nullptr;
        b = ZrVec3(meanX(defending, 1, ball.m_fX), ball.m_fY > cy ? cy - 15.0f : cy + 15.0f, ball.m_fZ);
        break;
    }
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        a = b = ZrVec3(95.0f, -71.0f, 0.0f);
        break;
    default:
        break;
    }
    // 2. The reference point P.
    ZrVec3 p;
    if (state >= 37 && state <= 41)
        p = ZrVec3(105.0f, touchA + 1.0f, 0.0f);
    else if (state == 10 || state == 29)
        p = cy > b.m_fY ? ZrVec3(OffsideLine(true), touchA + 1.0f, 0.0f)
                        : ZrVec3(OffsideLine(false), touchB - 1.0f, 0.0f);
    else
        p = !possessionSide ? ZrVec3(OffsideLine(!possessionSide), touchA + 1.0f, 0.0f)
                            : ZrVec3(OffsideLine(!possessionSide), touchB - 1.0f, 0.0f);
    // 3. Q, eight metres from B away from P, inside the lines by 10.
    const ZrVec3 dir = ZrMatchVector::Unit(ZrMatchVector::Sub(ZrVec3(p.m_fX, p.m_fY, 0.0f), b));
    ZrVec3 q(b.m_fX - 8.0f * dir.m_fX, b.m_fY - 8.0f * dir.m_fY, 0.0f);
    pitches->ClampInsidePitch(pitch, q, 10.0f);
    SmoothTarget(q.m_fX, q.m_fY);
    const ZrVec3 r = RefereePosition();
    // 4. Open play.
    if (state == 4) {
        const ZrVec3 away = ZrMatchVector::Unit(ZrMatchVector::Sub(a, r));
        const f32 toA = RefLength(ZrMatchVector::Sub(a, r));
        const ZrVec3 nearA(a.m_fX - away.m_fX, a.m_fY - away.m_fY, a.m_fZ - away.m_fZ);
        if (toA < 5.0f && RefLength(nearA) > toA)
            SmoothTarget(a.m_fX - 10.0f * away.m_fX, a.m_fY - 10.0f * away.m_fY);
        const f32 y0 = possessionSide ? touchA + 1.0f : touchB - 1.0f;
        const f32 y = std::fabs(y0 - a.m_fY) < 20.0f ? (a.m_fY + cy) * 0.5f : (y0 + a.m_fY) * 0.5f;
        const f32 x = ((OffsideLine(true) + OffsideLine(false)) * 0.5f + a.m_fX) * 0.5f;
        SmoothTarget(x, y);
        if (toA < RefLength(ZrMatchVector::Sub(m_vTarget, r)) && toA > 8.0f)
            SmoothTarget(a.m_fX - 10.0f * away.m_fX, a.m_fY - 10.0f * away.m_fY);
    }
    // 6. Move or turn.
    ZrRefereeAiComponent* ai = Ai();
    if (!ai)
        return;
    const f32 d = RefLength(ZrMatchVector::Sub(m_vTarget, r));
    if (d < 0.5f && !m_bAtTarget) {
        m_bAtTarget = true;
        if (ai->GetCurrentAnimation() != REF_STANCE) {
            ai->Wait();
            return;
        }
    }
    if (m_bAtTarget) {
        ai->TurnTowards(b, REF_DEG_30);
        if (d > 2.5f)
            m_bAtTarget = false;
        return;
    }
    if (state <= 2) {
        ai->MoveTo(m_vTarget, d > 25.0f  ? ZrRefereeAiComponent::SPRINT
                              : d > 15.0f ? ZrRefereeAiComponent::RUN
                              : d > 8.0f  ? ZrRefereeAiComponent::SLOW_RUN
                                          : ZrRefereeAiComponent::WALK);
        return;
    }
    if (ai->IsTurning())
        return;
    const f32 dB = RefDistanceXY(r, b);
    const f32 dT = RefDistanceXY(m_vTarget, b);
    const bool stay = dB < std::min(dT, 2.5f);
    if (d > 5.0f && state < 4)
        b = m_vTarget;
    // e. Facing and gait.
    ZrVec3 u = ZrMatchVector::Unit(ZrMatchVector::Sub(m_vTarget, r));
    const f32 delta = RefWrap(CompensatedAngle(b) - CompensatedAngle(m_vTarget));
    if (RefIsGreater(std::fabs(delta), REF_DEG_150))
        u = ZrVec3(-u.m_fX, -u.m_fY, -u.m_fZ);
    else if (RefIsGreater(std::fabs(delta), REF_DEG_60))
        u = RefTurnAboutUp(u, delta > 0.0f ? -REF_PI * 0.5f : REF_PI * 0.5f);
    const ZrVec3 w(r.m_fX + d * u.m_fX, r.m_fY + d * u.m_fY, r.m_fZ + d * u.m_fZ);
    const f32 delta2 = RefWrap(CompensatedAngle(w) - CompensatedAngle(m_vTarget));
    if (ai->GetCurrentAnimation() == REF_STANCE)
        ai->TurnTowards(w, REF_DEG_30);
    const ZrVec3 v = RefTurnAboutUp(u, -REF_PI * 0.5f);
    // f. The movement order.
    if (d < 2.5f || stay)
        return;
    if (RefIsGreater(std::fabs(delta2), REF_DEG_120)) {
        ai->MoveTo(ZrVec3(r.m_fX - d * u.m_fX, r.m_fY - d * u.m_fY, 0.0f),
                   d > 10.0f  ? ZrRefereeAiComponent::RUN_BACKWARD
                   : d > 5.0f ? ZrRefereeAiComponent::SLOW_RUN_BACKWARD
                              : ZrRefereeAiComponent::WALK_BACKWARD);
    } else if (RefIsGreater(std::fabs(delta2), REF_DEG_30)) {
        if (delta2 > 0.0f)
            ai->MoveTo(ZrVec3(r.m_fX - d * v.m_fX, r.m_fY - d * v.m_fY, 0.0f),
                       d > 10.0f  ? ZrRefereeAiComponent::RUN_SIDE_RIGHT
                       : d > 5.0f ? ZrRefereeAiComponent::SLOW_RUN_SIDE_RIGHT
                                  : ZrRefereeAiComponent::WALK_SIDE_RIGHT);
        else
            ai->MoveTo(ZrVec3(r.m_fX + d * v.m_fX, r.m_fY + d * v.m_fY, 0.0f),
                       d > 10.0f  ? ZrRefereeAiComponent::RUN_SIDE_LEFT
                       : d > 5.0f ? ZrRefereeAiComponent::SLOW_RUN_SIDE_LEFT
                                  : ZrRefereeAiComponent::WALK_SIDE_LEFT);
    } else {
        ai->MoveTo(w, d > 25.0f  ? ZrRefereeAiComponent::SPRINT
                      : d > 10.0f ? ZrRefereeAiComponent::RUN
                      : d > 5.0f  ? ZrRefereeAiComponent::SLOW_RUN
                                  : ZrRefereeAiComponent::WALK);
    }
}
