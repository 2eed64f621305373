// ZrTrainingPassingComponent: the passing exercise's pairs, their balls and their rounds.
#include "training/ZrTrainingPassingComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExerciseSettings.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPassingComponent, "ZrTrainingPassingComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPassingComponent, 6, nullptr)

namespace
{
using namespace ZrTrainingDrills;
// The pairs' passers call for the ball.
const i32 PAIR_PASSER_KIND = 1;

// A pass waits this long after its kick before its receiver may go to meet a slow ball.
const f32 PASS_MEET_DELAY = 0.5f;

ZrPlayerTrainingTasksComponent* PasserTasks(ZrPlayerBaseEntity* player)
{
    const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    return footballer ? footballer->GetTrainingTasksComponent() : nullptr;
}

ZrPlayerAiComponent* PasserAi(ZrPlayerBaseEntity* player)
{
    ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
    return footballer ? ZrPlayerEntity::GetPlayerAiComponent(footballer) : nullptr;
}

f32 PassGroundDistance2(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return dx * dx + dy * dy;
}

const f32 PASSING_DEGREES = 0.017453292f;

// 0, +1, -1, +2, -2, ...
f32 RowOffset(u32 k)
{
    return (k % 2 == 1) ? f32((k + 1) / 2) : -f32(k / 2);
}
} // namespace

ZrTrainingPassingComponent::ZrTrainingPassingComponent()
{
    SetName(ZrString8("TrainingPassingComponent"));
}

ZrTrainingPassingComponent::~ZrTrainingPassingComponent() = default;

void ZrTrainingPassingComponent::Update(ZrUpdateContext& context)
{
    if (IsPaused() || GetParticipants().empty())
        return;
    UpdateRounds();
    const f32 delta = context.GetUpdateTimeDelta();
    if (IsCircleLevel()) {
        UpdateCircle(delta);
        return;
    }
    UpdatePairShift();
    const f32 box = g_fExerciseBoxSideLength;
    for (u32 k = 0; k < m_kPairs.size(); ++k) {
        Pair& pair = m_kPairs[k];
        if (!pair.m_bStarted || !pair.m_spBall)
            continue;
        pair.m_fSinceKick += delta > 0.0f ? delta : 0.0f;
        // A ball out of the exercise's box: the pair starts again from its spot.
        const ZrVec3 at = pair.m_spBall->GetTranslation();
        const ZrVec3 d{at.m_fX - m_kStartPosition.m_fX, at.m_fY - m_kStartPosition.m_fY,
                       at.m_fZ - m_kStartPosition.m_fZ};
        if (d.SquaredLength() >= 0.5f * box * box) {
            ResetPair(pair);
            PlacePair(k);
            continue;
        }
        UpdateBall(pair);
        if (pair.m_bReplace) {
            ResetPair(pair);
            PlacePair(k);
        }
    }
}

bool ZrTrainingPassingComponent::MakeBall(Pair& pair)
{
    if (!m_kSpareBalls.empty()) {
        pair.m_spBall = m_kSpareBalls.back();
        m_kSpareBalls.pop_back();
        return true;
    }
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    pair.m_spBall = ZrBallEntity::Create(GetPitchLabel(), true, activity, g_uPriorityBallFree, false, false);
    return pair.m_spBall.Get() != nullptr;
}

u32& ZrTrainingPassingComponent::StateOf(Pair& pair, const ZrPlayerBaseEntity* player)
{
    return player == pair.m_pFirst ? pair.m_uFirstState : pair.m_uSecondState;
}

void ZrTrainingPassingComponent::PassMedium(Pair& pair, ZrPlayerTrainingTasksComponent& tasks)
{
    ZrPlayerBaseEntity* passer = pair.m_pHolder;
    ZrPlayerBaseEntity* partner = pair.m_pReceiver;
    u32& passerState = StateOf(pair, passer);
    const u32 partnerState = StateOf(pair, partner);
    const ZrVec3& d = m_kStartDirection;
    // Played into the space ahead of (or behind) a partner standing, to the feet of a partner running.
    ZrVec3 aim = partner->GetTranslation();
    if (partnerState != 2) {
        const f32 half = 0.5f * g_fTrainingPassingMidLevelPassTargetDistance;
        const f32 along = passer == pair.m_pFirst ? half - 0.5f : -(half + 0.5f);
        aim = ZrVec3{pair.m_kSpot.m_fX + d.m_fX * along, pair.m_kSpot.m_fY + d.m_fY * along,
                     pair.m_kSpot.m_fZ + d.m_fZ * along};
    }
    const ZrVec3 from = pair.m_spBall->GetTranslation();
    const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(passer);
    const f32 skill = footballer ? footballer->GetAttributePercent(7) : 0.0f;
    aim = ZrMatchFormulas::DeviateTarget(aim, from, skill, g_fTrainingPassingMinSkillValue,
                                         g_fTrainingPassingMaxSkillValue, g_fTrainingPassingMinBalancedskillValue,
                                         g_fTrainingPassingMaxBalancedskillValue,
                                         g_fTrainingPassingSucceededAngle * PASSING_DEGREES,
                                         g_fTrainingPassingFailedAngle * PASSING_DEGREES, false)
              .m_kTarget;
    aim.m_fZ = from.m_fZ;
    pair.m_kLastAim = aim;
    const bool ground = passerState == 2 || partnerState == 2;
    if (!tasks.KickBall(aim, ground ? 0.0f : g_fTrainingPassingHighPassHigh,
                        ground ? g_fTrainingPassingPassPower : 1.0f, false, true))
        return;
    ++m_uPasses;
    pair.m_pHolder = nullptr;
    pair.m_bMeeting = false;
    pair.m_fSinceKick = 0.0f;
    ZrPlayerTrainingTasksComponent* partnerTasks = PasserTasks(partner);
    pair.m_bPassBack = partnerState == 2 && partnerTasks && partnerTasks->RollPassingFailure();
    // The runner goes back a pair's length; a standing passer whose partner stands runs forward one.
    if (passerState == 2) {
        passerState = 1;
        tasks.ShiftPassPoint(-g_fTrainingPassingPairPlayersDist);
        ++m_uShifts;
    } else if (partnerState != 2) {
        passerState = 2;
        tasks.ShiftPassPoint(g_fTrainingPassingPairPlayersDist);
        ++m_uShifts;
    }
}

void ZrTrainingPassingComponent::Pass(Pair& pair)
{
    pair.m_bPassDue = false;
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(pair.m_pHolder);
    if (!tasks || !pair.m_pReceiver)
        return;
    if (GetExerciseLevel() == LEVEL_MEDIUM) {
        PassMedium(pair, *tasks);
        return;
    }
    // Along the ground to where the partner stands now.
    if (!tasks->KickBall(pair.m_pReceiver->GetTranslation(), 0.0f, g_fTrainingPassingPassPower, false, true))
        return;
    ++m_uPasses;
    pair.m_pHolder = nullptr;
    pair.m_bMeeting = false;
    pair.m_fSinceKick = 0.0f;
    // Far enough apart, the partner passes it straight back when his passing roll succeeds; otherwise he keeps it
    // until the passer calls for it.
    ZrPlayerTrainingTasksComponent* partner = PasserTasks(pair.m_pReceiver);
    const ZrPlayerBaseEntity* passer = pair.m_pReceiver == pair.m_pFirst ? pair.m_pSecond : pair.m_pFirst;
    pair.m_bPassBack = partner && passer &&
                       PassGroundDistance2(passer->GetTranslation(), pair.m_pReceiver->GetTranslation()) >=
                           0.5f * g_fTrainingPassingPairPlayersDist &&
                       partner->RollPassingFailure();
}

void ZrTrainingPassingComponent::Receive(Pair& pair, ZrPlayerBaseEntity* receiver, bool counted)
{
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(receiver);
    if (!tasks || !tasks->TakeBall(pair.m_spBall.Get()))
        return;
    m_uReceptions += counted ? 1u : 0u;
    pair.m_pHolder = receiver;
    pair.m_pReceiver = receiver == pair.m_pFirst ? pair.m_pSecond : pair.m_pFirst;
    pair.m_bMeeting = false;
    // Light level: he passes it back to his partner, unless they stand too close for a pass: then the pair starts
    // again from its places.
    const ZrPlayerBaseEntity* partner = pair.m_pReceiver;
    if (GetExerciseLevel() == LEVEL_MEDIUM) {
        // Only the runner plays it on at once; a standing receiver keeps it until the runner calls for it.
        pair.m_bPassDue = !counted || StateOf(pair, receiver) == 2 || pair.m_bPassBack;
        pair.m_bPassBack = false;
        RunOnWithBall(pair, receiver);
        return;
    }
    if (counted && partner &&
        PassGroundDistance2(receiver->GetTranslation(), partner->GetTranslation()) <=
            0.5f * g_fTrainingPassingPairPlayersDist) {
        pair.m_bReplace = true;
        return;
    }
    // Laid at the first player's feet, he passes at once.
    pair.m_bPassDue = !counted || pair.m_bPassBack;
    pair.m_bPassBack = false;
    RunOnWithBall(pair, receiver);
}

void ZrTrainingPassingComponent::RunOnWithBall(Pair& pair, ZrPlayerBaseEntity* receiver)
{
    // A receiver who keeps the ball goes on with his speed and direction, the ball at his feet, until his partner
    // calls for it.
    if (pair.m_bPassDue)
        return;
    if (ZrPlayerAiComponent* ai = PasserAi(receiver); ai && ai->RequestContinue())
        ++m_uRunOns;
}

bool ZrTrainingPassingComponent::OnCallPass(ZrEntity* entity)
{
    ZrPlayerBaseEntity* caller = ZrPlayerBaseEntity::DynamicCast(entity);
    bool first = false;
    Pair* pair = FindPair(caller, &first);
    if (!pair || !pair->m_pFirst || !pair->m_pSecond || !pair->m_bStarted)
        return false;
    // His partner keeps the ball: he is told to pass it to the caller.
    ZrPlayerBaseEntity* partner = first ? pair->m_pSecond : pair->m_pFirst;
    if ((first ? pair->m_uSecondState : pair->m_uFirstState) == 2)
        return true;
    // Only a partner running on with the ball is asked; one still taking it or playing it is not.
    const ZrPlayerAiComponent* ai = PasserAi(partner);
    if (pair->m_pHolder == partner && pair->m_pReceiver == caller && !pair->m_bPassDue && ai &&
        ai->IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_CONTINUING_WITH_SPEED_AND_DIRECTION))) {
        pair->m_bPassDue = true;
        ++m_uCalledPasses;
    }
    return true;
}

void ZrTrainingPassingComponent::UpdateBall(Pair& pair)
{
    ZrBallEntity* ball = pair.m_spBall.Get();
    if (pair.m_pHolder) {
        // A ball laid down this update is kicked at the next, once its clock runs with the activity's.
        if (pair.m_bPassDue && ball->GetState() != ZrBallEntity::STATE_TELEPORTED &&
            ball->GetClock() != pair.m_fLaidClock)
            Pass(pair);
        return;
    }
    ZrPlayerBaseEntity* receiver = pair.m_pReceiver;
    if (!receiver)
        return;
    const ZrVec3 at = ball->GetTranslation();
    const ZrVec3 feet = receiver->GetTranslation();
    if (PassGroundDistance2(at, feet) <= RECEIVE_REACH * RECEIVE_REACH && at.m_fZ - feet.m_fZ < RECEIVE_HEIGHT) {
        Receive(pair, receiver, true);
        return;
    }
    // A ball that slows before him is met where it lies, and again where it rolled on.
    if (pair.m_fSinceKick < PASS_MEET_DELAY || ball->GetSpeed() >= MEET_SPEED)
        return;
    if (pair.m_bMeeting && PassGroundDistance2(at, pair.m_kMeetPoint) <= RECEIVE_REACH * RECEIVE_REACH)
        return;
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(receiver);
    const ZrVec3 point{at.m_fX, at.m_fY, feet.m_fZ};
    if (tasks && tasks->MeetBall(point)) {
        pair.m_bMeeting = true;
        pair.m_kMeetPoint = point;
    }
}

void ZrTrainingPassingComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_kStartPosition = position;
    const f32 length = std::sqrt(direction.SquaredLength());
    m_kStartDirection = length > 0.0f ? ZrVec3{direction.m_fX / length, direction.m_fY / length,
                                               direction.m_fZ / length}
                                      : direction;
    DeterminePitch(position);
}

ZrVec3 ZrTrainingPassingComponent::GetPairPlace(u32 k) const
{
    const ZrVec3& d = m_kStartDirection;
    // S = D x up.
    const ZrVec3 s{d.m_fY, -d.m_fX, 0.0f};
    const f32 back = GetExerciseLevel() == LEVEL_MEDIUM ? 0.0f : -0.5f * g_fTrainingPassingPairPlayersDist;
    const f32 side = RowOffset(k) * g_fTrainingPassingPairSideDist;
    return ZrVec3{m_kStartPosition.m_fX + d.m_fX * back + s.m_fX * side,
                  m_kStartPosition.m_fY + d.m_fY * back + s.m_fY * side,
                  m_kStartPosition.m_fZ + d.m_fZ * back + s.m_fZ * side};
}

bool ZrTrainingPassingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    // The rotation's clock starts once a pair could be left waiting.
    if (!IsCircleLevel() && m_fPairShiftTime == -FLT_MAX && GetParticipants().size() >= g_uTrainingPassingMinPlayers)
        m_fPairShiftTime = GetLevelClock();
    AddParticipantAt(player, FLT_MAX);
    if (IsCircleLevel())
        JoinCircle(player);
    else
        JoinPair(player);
    return true;
}

void ZrTrainingPassingComponent::JoinPair(ZrPlayerBaseEntity* player)
{
    u32 k = 0;
    for (; k < m_kPairs.size(); ++k)
        if (!m_kPairs[k].m_pFirst || !m_kPairs[k].m_pSecond)
            break;
    if (k == m_kPairs.size())
        m_kPairs.emplace_back();
    Pair& pair = m_kPairs[k];
    if (pair.m_pFirst) {
        pair.m_pSecond = player;
        pair.m_uSecondState = 1;
    } else {
        pair.m_pFirst = player;
        pair.m_uFirstState = 1;
    }
    PlacePair(k);
}

void ZrTrainingPassingComponent::PlacePair(u32 k)
{
    Pair& pair = m_kPairs[k];
    const ZrVec3 place = GetPairPlace(k);
    const ZrVec3& d = m_kStartDirection;
    pair.m_kSpot = place;
    // Both through their tasks' passes state: each walks to his place, reports ready there and calls for the ball.
    const auto send = [](ZrPlayerBaseEntity* player, const ZrVec3& at, const ZrVec3& facing) {
        const ZrPlayerEntity* footballer = ZrPlayerEntity::DynamicCast(player);
        if (ZrPlayerTrainingTasksComponent* tasks = footballer ? footballer->GetTrainingTasksComponent() : nullptr)
            tasks->SetPasses(PAIR_PASSER_KIND, at, facing, false);
    };
    if (pair.m_pFirst) {
        send(pair.m_pFirst, place, d);
        pair.m_uFirstState = 1;
    }
    if (pair.m_pSecond) {
        const f32 along = g_fTrainingPassingPairPlayersDist;
        const ZrVec3 second{place.m_fX + d.m_fX * along, place.m_fY + d.m_fY * along, place.m_fZ + d.m_fZ * along};
        send(pair.m_pSecond, second, ZrVec3{-d.m_fX, -d.m_fY, -d.m_fZ});
        pair.m_uSecondState = 1;
    }
}

void ZrTrainingPassingComponent::ResetPair(Pair& pair)
{
    // The ball back at the pair's spot, held by nobody.
    if (ZrBallEntity* ball = pair.m_spBall.Get()) {
        ball->ResetAndTeleport(ZrVec3{pair.m_kSpot.m_fX, pair.m_kSpot.m_fY, pair.m_kSpot.m_fZ + ball->GetRadius()});
        for (ZrPlayerBaseEntity* member : {pair.m_pFirst, pair.m_pSecond})
            if (ZrPlayerAiComponent* ai = PasserAi(member)) {
                if (ai->GetBall() == ball)
                    ai->SetBall(nullptr);
                ai->SetBallAttachment(ZrLabel8());
            }
    }
    pair.m_pHolder = nullptr;
    pair.m_pReceiver = nullptr;
    pair.m_bPassDue = false;
    pair.m_bMeeting = false;
    pair.m_bReplace = false;
    pair.m_bPassBack = false;
    pair.m_bStarted = false;
    pair.m_uFirstState = 0;
    pair.m_uSecondState = 0;
}

ZrTrainingPassingComponent::Pair* ZrTrainingPassingComponent::FindPair(const ZrPlayerBaseEntity* player, bool* first)
{
    for (Pair& pair : m_kPairs)
        if (player && (pair.m_pFirst == player || pair.m_pSecond == player)) {
            *first = pair.m_pFirst == player;
            return &pair;
        }
    return nullptr;
}

bool ZrTrainingPassingComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    bool outer = false;
    if (FindInCircle(player, &outer)) {
        // Everyone else joins anew, which rebuilds both circles.
        ResetCircle();
        std::vector<ZrPlayerBaseEntity*> rejoin;
        for (const std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
            for (const CirclePlayer& member : *circle)
                if (member.m_pPlayer != player)
                    rejoin.push_back(member.m_pPlayer);
        m_kOuter.clear();
        m_kInner.clear();
        m_bCircleStarted = false;
        // No one's round runs again until the rebuilt circle starts.
        for (ZrPlayerBaseEntity* again : rejoin) {
            StopRoundTimer(again);
            JoinCircle(again);
        }
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    }
    bool first = false;
    if (Pair* pair = FindPair(player, &first)) {
        ResetPair(*pair);
        (first ? pair->m_pFirst : pair->m_pSecond) = nullptr;
        (first ? pair->m_uFirstState : pair->m_uSecondState) = 1;
        // The players of incomplete pairs join anew, so the pairs close up from the front.
        std::vector<ZrPlayerBaseEntity*> rejoin;
        std::vector<Pair> kept;
        for (const Pair& p : m_kPairs)
            if (p.m_pFirst && p.m_pSecond)
                kept.push_back(p);
            else {
                // Its ball waits for the next pair that starts.
                if (p.m_spBall)
                    m_kSpareBalls.push_back(p.m_spBall);
                if (p.m_pFirst)
                    rejoin.push_back(p.m_pFirst);
                if (p.m_pSecond)
                    rejoin.push_back(p.m_pSecond);
            }
        m_kPairs = kept;
        for (ZrPlayerBaseEntity* again : rejoin)
            JoinPair(again);
        if (GetParticipants().size() <= g_uTrainingPassingMinPlayers + 1)
            m_fPairShiftTime = -FLT_MAX;
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingPassingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    if (IsCircleLevel()) {
        if (event == ZrLabel8(ZrString8("PassingEventCriticalFailure"))) {
            // The exercise pauses; the reporter's failure goes out, or else it restarts.
            PauseExercise();
            ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
            if (!player || !SendExerciseFailure(player))
                RestartExercise();
            return true;
        }
        if (event == ZrLabel8(ZrString8("PassingEventBallIntercepted"))) {
            Intercept(ZrPlayerBaseEntity::DynamicCast(entity));
            return true;
        }
        if (event == ZrLabel8(ZrString8("PassingEventCallPass")))
            return true;
        if (event == ZrLabel8(ZrString8("EventPlayerReady")))
            return OnCircleReady(ZrPlayerBaseEntity::DynamicCast(entity));
        if (event == ZrLabel8(ZrString8("PassingEventBallReceived")) ||
            event == ZrLabel8(ZrString8("PassingEventPassDone")))
            return true;
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    }
    if (event == ZrLabel8(ZrString8("PassingEventCriticalFailure")))
        return true;
    if (event == ZrLabel8(ZrString8("PassingEventBallReceived")))
        return OnReceivedEvent(entity);
    if (event == ZrLabel8(ZrString8("PassingEventCallPass")))
        return OnCallPass(entity);
    if (event != ZrLabel8(ZrString8("EventPlayerReady")))
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    bool first = false;
    Pair* pair = FindPair(player, &first);
    if (!pair)
        return false;
    (first ? pair->m_uFirstState : pair->m_uSecondState) = 0;
    if (!pair->m_pFirst || !pair->m_pSecond || pair->m_uFirstState != 0 || pair->m_uSecondState != 0)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, ZrLabel8(ZrString8("EventPlayerReadyInQueue")));
    // A round timer already running keeps its time.
    for (ZrPlayerBaseEntity* member : {pair->m_pFirst, pair->m_pSecond})
        for (const Participant& participant : GetParticipants())
            if (participant.first == member && participant.second == FLT_MAX)
                StartRoundTimer(member);
    pair->m_bStarted = true;
    pair->m_uFirstState = GetExerciseLevel() == LEVEL_MEDIUM ? 2 : 1;
    pair->m_uSecondState = 1;
    // The pair's ball at the first player's feet; he holds it and passes first.
    if (pair->m_spBall || MakeBall(*pair)) {
        ZrBallEntity* ball = pair->m_spBall.Get();
        const ZrVec3 feet = pair->m_pFirst->GetTranslation();
        ball->ResetAndTeleport(ZrVec3{feet.m_fX, feet.m_fY, feet.m_fZ + ball->GetRadius()});
        pair->m_fLaidClock = ball->GetClock();
        for (ZrPlayerBaseEntity* member : {pair->m_pFirst, pair->m_pSecond})
            if (ZrPlayerAiComponent* ai = PasserAi(member))
                ai->SetBall(ball);
        pair->m_pHolder = nullptr;
        pair->m_pReceiver = pair->m_pFirst;
        // Laid at his feet, not passed to him.
        Receive(*pair, pair->m_pFirst, false);
    }
    return true;
}

bool ZrTrainingPassingComponent::OnReceivedEvent(ZrEntity* entity)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    bool first = false;
    Pair* pair = FindPair(player, &first);
    if (!pair || !pair->m_bStarted || !pair->m_spBall)
        return false;
    if (pair->m_pHolder != player) {
        Receive(*pair, player, true);
        return true;
    }
    pair->m_bPassDue = true;
    return true;
}

void ZrTrainingPassingComponent::RestartExercise()
{
    ZrTrainingExerciseComponent::RestartExercise();
    if (IsCircleLevel()) {
        ResetCircle();
        PlaceCircles();
        return;
    }
    for (u32 k = 0; k < m_kPairs.size(); ++k) {
        ResetPair(m_kPairs[k]);
        PlacePair(k);
    }
}

void ZrTrainingPassingComponent::OnPause()
{
    if (IsCircleLevel()) {
        ResetCircle();
        return;
    }
    for (Pair& pair : m_kPairs)
        ResetPair(pair);
}

bool ZrTrainingPassingComponent::OnTargetDetach(bool bulk)
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    std::vector<ZrRefPtr<ZrBallEntity>> balls;
    balls.swap(m_kSpareBalls);
    ResetCircle();
    for (const std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
        for (const CirclePlayer& member : *circle)
            if (ZrPlayerAiComponent* ai = PasserAi(member.m_pPlayer); ai && ai->GetBall() == m_spCircleBall.Get())
                ai->SetBall(nullptr);
    if (m_spCircleBall)
        balls.push_back(m_spCircleBall);
    m_spCircleBall = nullptr;
    for (Pair& pair : m_kPairs) {
        ResetPair(pair);
        for (ZrPlayerBaseEntity* member : {pair.m_pFirst, pair.m_pSecond})
            if (ZrPlayerAiComponent* ai = PasserAi(member); ai && ai->GetBall() == pair.m_spBall.Get())
                ai->SetBall(nullptr);
        if (pair.m_spBall)
            balls.push_back(pair.m_spBall);
        pair.m_spBall = nullptr;
    }
    for (const ZrRefPtr<ZrBallEntity>& ball : balls) {
        ball->LeavePhysicsScene();
        if (activity)
            activity->DetachEntity(ball.Get());
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// The hard level's circles
//-----------------------------------------------------------------------------
bool ZrTrainingPassingComponent::IsCircleLevel() const
{
    // Super runs as hard.
    return GetExerciseLevel() != LEVEL_LIGHT && GetExerciseLevel() != LEVEL_MEDIUM;
}

f32 ZrTrainingPassingComponent::GetOuterRadius() const
{
    const f32 r = g_fTrainingPassingHardLevelCircusRadius;
    return m_kInner.size() == 1 ? 0.5f * r : m_kInner.size() == 2 ? 0.75f * r : r;
}

void ZrTrainingPassingComponent::JoinCircle(ZrPlayerBaseEntity* player)
{
    std::vector<CirclePlayer>& circle = m_kInner.size() == m_kOuter.size() / 2 ? m_kOuter : m_kInner;
    circle.push_back(CirclePlayer{player, 1});
    PlaceCircles();
}

void ZrTrainingPassingComponent::PlaceCircles()
{
    if (IsPaused() || m_kOuter.empty())
        return;
    const ZrVec3& c = m_kStartPosition;
    const ZrVec3& d = m_kStartDirection;
    const auto send = [](ZrPlayerBaseEntity* player, const ZrVec3& at, const ZrVec3& facing) {
        if (ZrPlayerTrainingTasksComponent* tasks = PasserTasks(player))
            tasks->SetPasses(0, at, facing, false);
    };
    const f32 radius = GetOuterRadius();
    const f32 turn = 6.2831853f;
    for (u32 k = 0; k < m_kOuter.size(); ++k) {
        const f32 a = turn * f32(k) / f32(m_kOuter.size());
        const ZrVec3 place{c.m_fX + radius * std::cos(a), c.m_fY + radius * std::sin(a), c.m_fZ};
        send(m_kOuter[k].m_pPlayer, place, ZrVec3{-std::cos(a), -std::sin(a), 0.0f});
        m_kOuter[k].m_uState = 1;
    }
    const f32 inner = g_fTrainingPassingHardLevelInnerCircusRadius;
    for (u32 k = 0; k < m_kInner.size(); ++k) {
        if (m_kInner.size() == 1) {
            send(m_kInner[k].m_pPlayer, ZrVec3{c.m_fX + d.m_fX, c.m_fY + d.m_fY, c.m_fZ},
                 ZrVec3{-d.m_fX, -d.m_fY, -d.m_fZ});
        } else {
            const f32 a = turn * f32(k) / f32(m_kInner.size());
            send(m_kInner[k].m_pPlayer, ZrVec3{c.m_fX + inner * std::cos(a), c.m_fY + inner * std::sin(a), c.m_fZ},
                 ZrVec3{std::cos(a), std::sin(a), 0.0f});
        }
        m_kInner[k].m_uState = 1;
    }
}

ZrTrainingPassingComponent::CirclePlayer* ZrTrainingPassingComponent::FindInCircle(const ZrPlayerBaseEntity* player,
                                                                                    bool* outer)
{
    for (std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
        for (CirclePlayer& member : *circle)
            if (player && member.m_pPlayer == player) {
                *outer = circle == &m_kOuter;
                return &member;
            }
    return nullptr;
}

ZrPlayerBaseEntity* ZrTrainingPassingComponent::DrawPassTarget(const ZrPlayerBaseEntity* passer, u32 value) const
{
    // With one outer player no one else could be drawn.
    if (m_kOuter.size() < 2)
        return nullptr;
    const u32 next = u32((16807ull * value) % 2147483647ull) + 1u;
    u32 k = next % u32(m_kOuter.size());
    if (m_kOuter[k].m_pPlayer == passer)
        k = (k + 1) % u32(m_kOuter.size());
    return m_kOuter[k].m_pPlayer;
}

ZrPlayerBaseEntity* ZrTrainingPassingComponent::NearestInner(const ZrVec3& from, const ZrVec3& to) const
{
    ZrPlayerBaseEntity* nearest = nullptr;
    f32 best = FLT_MAX;
    const f32 ux = to.m_fX - from.m_fX;
    const f32 uy = to.m_fY - from.m_fY;
    const f32 length2 = ux * ux + uy * uy;
    for (const CirclePlayer& member : m_kInner) {
        const ZrVec3 at = member.m_pPlayer->GetTranslation();
        f32 t = length2 > 0.0f ? ((at.m_fX - from.m_fX) * ux + (at.m_fY - from.m_fY) * uy) / length2 : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const f32 d2 = PassGroundDistance2(at, ZrVec3{from.m_fX + ux * t, from.m_fY + uy * t, at.m_fZ});
        if (d2 < best) {
            best = d2;
            nearest = member.m_pPlayer;
        }
    }
    return nearest;
}

void ZrTrainingPassingComponent::ResetCircle()
{
    m_pTarget = nullptr;
    m_pNextTarget = nullptr;
    m_pCircleHolder = nullptr;
    m_bCirclePassDue = false;
    m_bCircleMeeting = false;
    m_bCircleStarted = false;
    if (ZrBallEntity* ball = m_spCircleBall.Get()) {
        ball->ResetAndTeleport(
            ZrVec3{m_kStartPosition.m_fX, m_kStartPosition.m_fY, m_kStartPosition.m_fZ + ball->GetRadius()});
        for (const std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
            for (const CirclePlayer& member : *circle)
                if (ZrPlayerAiComponent* ai = PasserAi(member.m_pPlayer)) {
                    if (ai->GetBall() == ball)
                        ai->SetBall(nullptr);
                    ai->SetBallAttachment(ZrLabel8());
                }
    }
    for (std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
        for (CirclePlayer& member : *circle)
            member.m_uState = 0;
}

bool ZrTrainingPassingComponent::OnCircleReady(ZrPlayerBaseEntity* player)
{
    bool outer = false;
    CirclePlayer* member = FindInCircle(player, &outer);
    if (!member)
        return false;
    member->m_uState = 0;
    const auto ready = [](const std::vector<CirclePlayer>& circle) {
        for (const CirclePlayer& m : circle)
            if (m.m_uState != 0)
                return false;
        return true;
    };
    if (m_bCircleStarted || GetParticipants().size() < g_uTrainingPassingHardLevelMinPlayers || !ready(m_kOuter) ||
        !ready(m_kInner))
        return ZrTrainingExerciseComponent::OnExerciseEvent(player, ZrLabel8(ZrString8("EventPlayerReadyInQueue")));
    if (!m_spCircleBall) {
        ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
        m_spCircleBall = ZrBallEntity::Create(GetPitchLabel(), true, activity, g_uPriorityBallFree, false, false);
        if (!m_spCircleBall)
            return true;
    }
    ZrBallEntity* ball = m_spCircleBall.Get();
    ZrPlayerBaseEntity* first = m_kOuter.front().m_pPlayer;
    const ZrVec3 feet = first->GetTranslation();
    ball->ResetAndTeleport(ZrVec3{feet.m_fX, feet.m_fY, feet.m_fZ + ball->GetRadius()});
    m_fCircleLaidClock = ball->GetClock();
    for (std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
        for (CirclePlayer& m : *circle) {
            m.m_uState = 1;
            for (const Participant& participant : GetParticipants())
                if (participant.first == m.m_pPlayer && participant.second == FLT_MAX)
                    StartRoundTimer(m.m_pPlayer);
            if (ZrPlayerAiComponent* ai = PasserAi(m.m_pPlayer))
                ai->SetBall(ball);
        }
    m_bCircleStarted = true;
    m_pCircleHolder = nullptr;
    if (ZrPlayerTrainingTasksComponent* tasks = PasserTasks(first); tasks && tasks->TakeBall(ball)) {
        m_pCircleHolder = first;
        m_pTarget = DrawPassTarget(first, GetRandom().GetRandomNumber());
        m_kTargetAt = m_pTarget ? m_pTarget->GetTranslation() : ZrVec3{0.0f, 0.0f, 0.0f};
        m_bCirclePassDue = m_pTarget != nullptr;
    }
    return true;
}

void ZrTrainingPassingComponent::PassInCircle()
{
    m_bCirclePassDue = false;
    ZrPlayerBaseEntity* passer = m_pCircleHolder;
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(passer);
    if (!m_pTarget) {
        ResetCircle();
        PlaceCircles();
        return;
    }
    if (!tasks || !tasks->KickBall(m_kTargetAt, 0.0f, g_fTrainingPassingPassPower, false, true))
        return;
    ++m_uPasses;
    m_pLastKicker = passer;
    m_pCircleHolder = nullptr;
    // A critical failure fells the passer as he kicks.
    if (tasks->IsCriticalFailure())
        if (ZrPlayerAiComponent* ai = PasserAi(passer))
            ai->RunAnimation("FALLBACKWARD", ZrLabel8("tackle"), true);
    m_bCircleMeeting = false;
    m_fCircleSinceKick = 0.0f;
    // The inner player nearest the pass line goes for it on a good marking roll, else only towards it.
    if (ZrPlayerBaseEntity* inner = NearestInner(passer->GetTranslation(), m_kTargetAt))
        if (ZrPlayerTrainingTasksComponent* marker = PasserTasks(inner)) {
            const ZrVec3 from = passer->GetTranslation();
            const ZrVec3 at = inner->GetTranslation();
            const f32 ux = m_kTargetAt.m_fX - from.m_fX;
            const f32 uy = m_kTargetAt.m_fY - from.m_fY;
            const f32 length2 = ux * ux + uy * uy;
            f32 t = length2 > 0.0f ? ((at.m_fX - from.m_fX) * ux + (at.m_fY - from.m_fY) * uy) / length2 : 0.0f;
            t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
            const ZrVec3 line{from.m_fX + ux * t, from.m_fY + uy * t, at.m_fZ};
            const f32 part = marker->RollMarkingFailure() ? 1.0f : 0.5f;
            marker->MeetBall(ZrVec3{at.m_fX + (line.m_fX - at.m_fX) * part, at.m_fY + (line.m_fY - at.m_fY) * part,
                                    at.m_fZ});
        }
    // The target's own passing roll: on success his next target is chosen now and he plays the ball on as it comes;
    // on failure (his critical failure flag may be set by it) he takes it first and chooses on receiving it.
    m_pNextTarget = nullptr;
    if (ZrPlayerTrainingTasksComponent* target = PasserTasks(m_pTarget)) {
        ++m_uTargetRolls;
        if (target->RollPassingFailure()) {
            m_pNextTarget = DrawPassTarget(m_pTarget, GetRandom().GetRandomNumber());
            m_kNextTargetAt = m_pNextTarget ? m_pNextTarget->GetTranslation() : ZrVec3{0.0f, 0.0f, 0.0f};
        }
    }
}

void ZrTrainingPassingComponent::ReceiveInCircle(ZrPlayerBaseEntity* receiver)
{
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(receiver);
    if (!tasks || !tasks->TakeBall(m_spCircleBall.Get()))
        return;
    ++m_uReceptions;
    m_pCircleHolder = receiver;
    m_bCircleMeeting = false;
    // A target chosen as the ball came to him (his passing roll succeeded) stands; else he chooses one now.
    ZrPlayerBaseEntity* chosen = m_pNextTarget;
    m_pNextTarget = nullptr;
    if (chosen && chosen != receiver) {
        m_pTarget = chosen;
        m_kTargetAt = m_kNextTargetAt;
        ++m_uPlayedOn;
    } else {
        m_pTarget = DrawPassTarget(receiver, GetRandom().GetRandomNumber());
        if (!m_pTarget) {
            ResetCircle();
            PlaceCircles();
            return;
        }
        m_kTargetAt = m_pTarget->GetTranslation();
    }
    m_bCirclePassDue = true;
    // The inner player nearest him goes for the ball.
    if (ZrPlayerBaseEntity* inner = NearestInner(receiver->GetTranslation(), receiver->GetTranslation()))
        if (ZrPlayerTrainingTasksComponent* marker = PasserTasks(inner))
            marker->MeetBall(receiver->GetTranslation());
}

void ZrTrainingPassingComponent::Intercept(ZrPlayerBaseEntity* interceptor)
{
    bool outer = true;
    CirclePlayer* inner = FindInCircle(interceptor, &outer);
    ZrBallEntity* ball = m_spCircleBall.Get();
    if (!inner || outer || !ball)
        return;
    ++m_uInterceptions;
    m_pCircleHolder = nullptr;
    // He plays it two metres ahead of him.
    if (ZrPlayerTrainingTasksComponent* tasks = PasserTasks(interceptor); tasks && tasks->TakeBall(ball)) {
        const ZrVec3 at = ball->GetTranslation();
        const ZrVec3 forward = interceptor->GetForward();
        tasks->KickBall(ZrVec3{at.m_fX + 2.0f * forward.m_fX, at.m_fY + 2.0f * forward.m_fY, at.m_fZ}, 0.0f, 1.0f,
                        false, true);
    }
    // The last kicker and the interceptor swap circles.
    bool kickerOuter = false;
    if (CirclePlayer* kicker = FindInCircle(m_pLastKicker, &kickerOuter); kicker && kickerOuter) {
        kicker->m_pPlayer = interceptor;
        inner->m_pPlayer = m_pLastKicker;
    }
    m_pLastKicker = nullptr;
    FailCircle();
}

void ZrTrainingPassingComponent::FailCircle()
{
    PauseExercise();
    for (const std::vector<CirclePlayer>* circle : {&m_kOuter, &m_kInner})
        for (const CirclePlayer& member : *circle)
            if (ZrPlayerTrainingTasksComponent* tasks = PasserTasks(member.m_pPlayer);
                tasks && tasks->IsCriticalFailure() && SendExerciseFailure(member.m_pPlayer))
                return;
    RestartExercise();
}

void ZrTrainingPassingComponent::UpdateCircle(f32 delta)
{
    ZrBallEntity* ball = m_spCircleBall.Get();
    if (!m_bCircleStarted || !ball)
        return;
    const ZrVec3 at = ball->GetTranslation();
    const ZrVec3 d{at.m_fX - m_kStartPosition.m_fX, at.m_fY - m_kStartPosition.m_fY, at.m_fZ - m_kStartPosition.m_fZ};
    const f32 box = g_fExerciseBoxSideLength;
    if (d.SquaredLength() >= 0.5f * box * box) {
        FailCircle();
        return;
    }
    if (m_pCircleHolder) {
        if (m_bCirclePassDue && ball->GetState() != ZrBallEntity::STATE_TELEPORTED &&
            ball->GetClock() != m_fCircleLaidClock)
            PassInCircle();
        return;
    }
    m_fCircleSinceKick += delta > 0.0f ? delta : 0.0f;
    const auto reaches = [&](const ZrPlayerBaseEntity* player) {
        const ZrVec3 feet = player->GetTranslation();
        return PassGroundDistance2(at, feet) <= RECEIVE_REACH * RECEIVE_REACH && at.m_fZ - feet.m_fZ < RECEIVE_HEIGHT;
    };
    // A ball that reaches an inner player is intercepted, one that reaches its target is received.
    for (const CirclePlayer& member : m_kInner)
        if (reaches(member.m_pPlayer)) {
            Intercept(member.m_pPlayer);
            return;
        }
    if (!m_pTarget)
        return;
    if (reaches(m_pTarget)) {
        ReceiveInCircle(m_pTarget);
        return;
    }
    if (m_fCircleSinceKick < PASS_MEET_DELAY || ball->GetSpeed() >= MEET_SPEED)
        return;
    if (m_bCircleMeeting && PassGroundDistance2(at, m_kCircleMeetPoint) <= RECEIVE_REACH * RECEIVE_REACH)
        return;
    ZrPlayerTrainingTasksComponent* tasks = PasserTasks(m_pTarget);
    const ZrVec3 point{at.m_fX, at.m_fY, m_pTarget->GetTranslation().m_fZ};
    if (tasks && tasks->MeetBall(point)) {
        m_bCircleMeeting = true;
        m_kCircleMeetPoint = point;
    }
}

void ZrTrainingPassingComponent::UpdatePairShift()
{
    if (m_fPairShiftTime == -FLT_MAX || GetLevelClock() - m_fPairShiftTime < g_fTrainingPassingMinTimeToShiftPairs)
        return;
    m_fPairShiftTime = GetLevelClock();
    bool single = false;
    for (const Pair& pair : m_kPairs)
        single = single || ((pair.m_pFirst != nullptr) != (pair.m_pSecond != nullptr));
    if (!single || m_kPairs.size() < 2)
        return;
    // Each pair takes the next pair's first player, the last the first pair's: another player waits.
    ZrPlayerBaseEntity* front = m_kPairs.front().m_pFirst;
    for (u32 k = 0; k < m_kPairs.size(); ++k) {
        ResetPair(m_kPairs[k]);
        m_kPairs[k].m_pFirst = k + 1 < m_kPairs.size() ? m_kPairs[k + 1].m_pFirst : front;
        m_kPairs[k].m_uFirstState = 1;
    }
    RestartExercise();
}
