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
    if (pair->m_pHolder == partner && pair->m_pReceiver == caller)
        pair->m_bPassDue = true;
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
    AddParticipantAt(player, FLT_MAX);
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
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingPassingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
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
    for (u32 k = 0; k < m_kPairs.size(); ++k) {
        ResetPair(m_kPairs[k]);
        PlacePair(k);
    }
}

void ZrTrainingPassingComponent::OnPause()
{
    for (Pair& pair : m_kPairs)
        ResetPair(pair);
}

bool ZrTrainingPassingComponent::OnTargetDetach(bool bulk)
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    std::vector<ZrRefPtr<ZrBallEntity>> balls;
    balls.swap(m_kSpareBalls);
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
