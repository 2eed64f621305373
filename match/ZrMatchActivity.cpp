// ZrMatchActivity: the state codes and their rule of changes, the clock and the teams' scores.
#include "match/ZrMatchActivity.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "game/flow/ZrGameDirector.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerSupportRunsComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/players/ZrBallInteractionComponent.h"
#include "match/players/ZrTackleDribblingComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "core/ZrDelegateList.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrTagList.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchActivity, "ZrMatchActivity", ZrSoccerActivity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchActivity, 6, nullptr)

ZrMatchActivity::ZrMatchActivity()
{
    SetName(ZrString8("MatchActivity"));
    // The user's pauses (command mode, the menus) stop the match: its clock, players and ball.
    SetStopsUnderLogicPause(true);
}

ZrMatchActivity::~ZrMatchActivity()
{
    ReleasePhysicsScene();
}

ZrMatchActivity* ZrMatchActivity::FindInLevel(ZrLevel* level)
{
    if (!level)
        return nullptr;
    // A plain walk, not a pass: the lookup is made from within the level's own pass over its activities too (the
    // match's update ending a replay), where a second pass may not begin.
    const ZrPriorityCollection& activities = level->GetActivities();
    auto match = [](const ZrPriorityCollection::Entry& entry) -> ZrMatchActivity* {
        ZrObject* object = entry.IsLive() ? entry.m_pObject : nullptr;
        if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
            return nullptr;
        return static_cast<ZrMatchActivity*>(object);
    };
    for (u32 i = 0; i < activities.GetMainCount(); ++i)
        if (ZrMatchActivity* found = match(activities.GetMainEntry(i)))
            return found;
    for (u32 i = 0; i < activities.GetPendingCount(); ++i)
        if (ZrMatchActivity* found = match(activities.GetPendingEntry(i)))
            return found;
    return nullptr;
}

bool ZrMatchActivity::IsAllowedChange(u32 from, u32 to)
{
    switch (from) {
    case 8:
        return to == 1 || to == 23 || to == 37;
    case 9:
        return to == 23 || to == 1;
    case 17:
        return to == 14 || to == 15 || to == 16;
    case 12:
        return to == 26 || to == 42;
    case 42:
        return to == 44;
    case 44:
        return false;
    default:
        return true;
    }
}

void ZrMatchActivity::SetMatchState(u32 code)
{
    if (!IsAllowedChange(m_uStateCode, code))
        ZR_LOG_WARNING("%s", "Bad match state change! Tell the match programmer at once.\n");
    m_uPreviousStateCode = m_uStateCode;
    m_uStateCode = code;
}

void ZrMatchActivity::ChangeMatchStateChecked(u32 code)
{
    const u32 old = m_uStateCode;
    if (old == 8 || old == 9 || old == 12 || old == 17 || old == 42 || old == 44)
        ZR_LOG_WARNING("Match State Change Bad (%u to %u): please report this to a developer.\n", old, code);
    SetMatchState(code);
}

void ZrMatchActivity::ResetScores()
{
    m_akTeams[0].m_uScore = 0;
    m_akTeams[1].m_uScore = 0;
}

void ZrMatchActivity::ResetForKickOff()
{
    ResetBenchSeats();
    for (u32 side = 0; side < 2; ++side) {
        if (ZrTeamComponent* team = GetTeamComponent(side)) {
            team->StopAllPlayers();
            team->PlaceBenchPlayers();
        }
    }
    SetMatchState(STATE_NOT_BEGUN);
    m_bBallInPlay = false;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (m_kBall && pitches && pitches->FindPitch(m_kPitchId)) {
        ZrVec3 spot;
        pitches->GetKickOffPosition(m_kPitchId, spot);
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(spot);
    }
    for (u32 side = 0; side < 2; ++side) {
        if (ZrTeamComponent* team = GetTeamComponent(side))
            team->SetRestartTaker(nullptr);
    }
    ResetTeams();
    ResetOfficials();
}

void ZrMatchActivity::SetOfficials(ZrEntity* referee, ZrEntity* firstAssistant, ZrEntity* secondAssistant,
                                   ZrEntity* fourth)
{
    m_kReferee = referee;
    m_akAssistants[0] = firstAssistant;
    m_akAssistants[1] = secondAssistant;
    m_kFourthOfficial = fourth;
}

ZrForthOffTaskComponent* ZrMatchActivity::GetFourthOfficialTasks() const
{
    return m_bReducedMode ? nullptr : ZrForthOffTaskComponent::FindIn(m_kFourthOfficial.Get());
}

ZrRefTaskComponent* ZrMatchActivity::GetRefereeTasks() const
{
    return m_bReducedMode ? nullptr : ZrRefTaskComponent::FindIn(m_kReferee.Get());
}

ZrAssistRefTaskComponent* ZrMatchActivity::GetAssistantTasks(u32 index) const
{
    return m_bReducedMode || index > 1 ? nullptr : ZrAssistRefTaskComponent::FindIn(m_akAssistants[index].Get());
}

ZrAssistRefTaskComponent* ZrMatchActivity::GetAssistantOnBallsTouchLine() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!m_kBall || !pitches)
        return nullptr;
    return GetAssistantTasks(m_kBall->GetTranslation().m_fY < pitches->GetPitchCenterY(m_kPitchId) ? 0 : 1);
}

ZrAssistRefTaskComponent* ZrMatchActivity::GetAssistantAtBallsEnd() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!m_kBall || !pitches)
        return nullptr;
    return GetAssistantTasks(m_kBall->GetTranslation().m_fX > pitches->GetPitchCenterX(m_kPitchId) ? 0 : 1);
}

bool ZrMatchActivity::IsRefereeShowingCard() const
{
    const ZrRefTaskComponent* referee = GetRefereeTasks();
    return referee && referee->IsInFsmState(ZrRefTaskComponent::ShowCardState());
}

bool ZrMatchActivity::RequestTacticalEditor()
{
    ZrRefTaskComponent* referee = GetRefereeTasks();
    if (!referee)
        return false;
    referee->SetTacticalEditorPending(true);
    return true;
}

bool ZrMatchActivity::IsRefereeReady() const
{
    const ZrRefTaskComponent* referee = GetRefereeTasks();
    return !referee || referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState());
}

void ZrMatchActivity::ResetOfficials()
{
    if (ZrRefTaskComponent* referee = GetRefereeTasks())
        referee->PlaceAtPosition();
    for (u32 i = 0; i < 2; ++i)
        if (ZrAssistRefTaskComponent* assistant = GetAssistantTasks(i))
            assistant->PlaceAtPosition();
    if (ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks())
        fourth->ReturnToPlace();
}

ZrTeamComponent* ZrMatchActivity::GetUserTeam() const
{
    ZrTeamComponent* first = GetTeamComponent(0);
    return first && first->AreTakersFromSettings() ? first : GetTeamComponent(1);
}

ZrTeamComponent* ZrMatchActivity::GetOtherTeam() const
{
    ZrTeamComponent* first = GetTeamComponent(0);
    return first && first->AreTakersFromSettings() ? GetTeamComponent(1) : first;
}

bool ZrMatchActivity::IsSubstitutionPending() const
{
    const ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->IsSubstitutionPending();
}

bool ZrMatchActivity::IsSubstitutionInProgress() const
{
    const ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->IsSubstitutionInProgress();
}

void ZrMatchActivity::SetSubstitutionsOnHold(bool hold)
{
    if (ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks())
        fourth->SetSubstitutionsOnHold(hold);
}

bool ZrMatchActivity::AreSubstitutionsOnHold() const
{
    const ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->AreSubstitutionsOnHold();
}

void ZrMatchActivity::RequestRoleChange(ZrPlayerEntity* player)
{
    if (ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks())
        fourth->RequestRoleChange(player);
}

bool ZrMatchActivity::RequestSubstitution(ZrPlayerEntity* incoming, ZrPlayerEntity* outgoing)
{
    ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->RequestSubstitution(incoming, outgoing);
}

bool ZrMatchActivity::RequestSubstituteIn(ZrPlayerEntity* player)
{
    ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->RequestSubstituteIn(player);
}

bool ZrMatchActivity::RequestSubstituteOut(ZrPlayerEntity* player)
{
    ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->RequestSubstituteOut(player);
}

bool ZrMatchActivity::IsOutgoingSubstitute(const ZrPlayerEntity* player) const
{
    const ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->IsOutgoingSubstitute(player);
}

bool ZrMatchActivity::IsIncomingSubstitute(const ZrPlayerEntity* player) const
{
    const ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks();
    return fourth && fourth->IsIncomingSubstitute(player);
}

bool ZrMatchActivity::OnLevelAttach()
{
    return ZrActivity::OnLevelAttach() && Activate();
}

bool ZrMatchActivity::Activate()
{
    ResetBenchSeats();
    ZrTeamComponent* teams[2] = {};
    for (u32 side = 0; side < 2; ++side) {
        teams[side] = GetTeamComponent(side);
        if (teams[side])
            continue;
        ZrRefPtr<ZrTeamComponent> made(new ZrTeamComponent(side));
        if (!AttachComponent(made.Get()))
            return false;
        teams[side] = made.Get();
    }
    teams[0]->SetOpponent(teams[1]);
    teams[1]->SetOpponent(teams[0]);
    for (u32 side = 0; side < 2; ++side) {
        ZrTeamMarkingComponent* marking = ZrTeamMarkingComponent::FindInActivity(this, side);
        if (!marking) {
            ZrRefPtr<ZrTeamMarkingComponent> made(new ZrTeamMarkingComponent(side));
            if (!AttachComponent(made.Get()))
                return false;
            marking = made.Get();
        }
        marking->SetTeams(teams[side], teams[1 - side]);
    }
    if (!ZrOfficialsComponent::FindInActivity(this)) {
        ZrRefPtr<ZrOfficialsComponent> officials(new ZrOfficialsComponent());
        if (!AttachComponent(officials.Get()))
            return false;
    }
    // Who of each side plays the free ball, and the duels of carrier and marker.
    for (u32 side = 0; side < 2; ++side) {
        if (ZrBallInteractionComponent::FindInActivity(this, teams[side]))
            continue;
        ZrRefPtr<ZrBallInteractionComponent> made(new ZrBallInteractionComponent());
        made->SetTeams(teams[side], teams[1 - side]);
        if (!AttachComponent(made.Get()))
            return false;
    }
    if (!ZrTackleDribblingComponent::FindInActivity(this)) {
        ZrRefPtr<ZrTackleDribblingComponent> duel(new ZrTackleDribblingComponent());
        if (!AttachComponent(duel.Get()))
            return false;
    }
    teams[0]->ResetMatchCounters();
    teams[1]->ResetMatchCounters();
    return true;
}

ZrOfficialsComponent* ZrMatchActivity::GetOfficials() const
{
    return ZrOfficialsComponent::FindInActivity(this);
}

bool ZrMatchActivity::InitializeMatch(ZrLabel8 pitchId, bool reducedMode, bool competition)
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(pitchId) : nullptr;
    if (!pitch)
        return false;
    SetPitchId(pitchId);
    m_uCueSteps = 0;
    m_uCueCountdown = 0;
    m_bCueRequest = false;
    m_bReducedMode = reducedMode;
    ZrTeamComponent* first = GetTeamComponent(0);
    ZrTeamComponent* second = GetTeamComponent(1);
    if (first && second) {
        const ZrVec3& ownGoal = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& attackedGoal = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& direction = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
        first->SetupEnds(attackedGoal, ownGoal, direction, true);
        second->SetupEnds(ownGoal, attackedGoal, ZrVec3(-direction.m_fX, -direction.m_fY, -direction.m_fZ), false);
    }
    if (!m_kBall) {
        // The physical ball: its body joins the level's scene of the pitch.
        m_kBall = ZrBallEntity::Create(pitchId, true, this, g_uPriorityBallFree, true, competition);
        if (!m_kBall)
            return false;
    }
    // Lit by the stadium's lights as the players are; the level's lights name only what it places itself.
    ZrGameDirector::LinkToStadiumLights(GetLevel(), m_kBall->GetSceneObject());
    ZrVec3 spot;
    pitches->GetKickOffPosition(pitchId, spot);
    m_kBall->SetTranslation(spot);
    ZrBallPhysicsActor* actor = m_kBall->GetPhysicsActor();
    ZrPhysicsScene* scene = actor ? actor->GetPhysicsScene() : nullptr;
    if (scene != m_spPhysicsScene.Get()) {
        ReleasePhysicsScene();
        if (scene) {
            m_spPhysicsScene = scene;
            scene->GetContactDelegates().Add(ZrDelegate(this, &ZrMatchActivity::OnSceneContact));
        }
    }
    m_kBall->SetContactsRoutedByMatch(m_spPhysicsScene.Get() != nullptr);
    return true;
}

void ZrMatchActivity::ReleasePhysicsScene()
{
    if (m_spPhysicsScene)
        m_spPhysicsScene->GetContactDelegates().Remove(ZrDelegate(this, &ZrMatchActivity::OnSceneContact));
    m_spPhysicsScene = nullptr;
    if (m_kBall)
        m_kBall->SetContactsRoutedByMatch(false);
}

void ZrMatchActivity::OnSceneContact(void* object, void*, void* record)
{
    static_cast<ZrMatchActivity*>(object)->OnContact(*static_cast<const ZrPhysicsContactPair*>(record));
}

namespace
{
ZrVec3 Plus(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}

ZrVec3 Times(const ZrVec3& v, f32 k)
{
    return ZrVec3(v.m_fX * k, v.m_fY * k, v.m_fZ * k);
}

// What a reported actor stands for: a player's body, or the match ball's.
ZrPlayerEntity* PlayerOf(const ZrPhysicsActor* actor)
{
    return actor ? ZrRttiKindCast<ZrPlayerEntity>(actor->GetTargetEntity()) : nullptr;
}

bool IsBallActor(const ZrPhysicsActor* actor, const ZrBallEntity* ball)
{
    if (!actor)
        return false;
    if (ball && actor == ball->GetPhysicsActor())
        return true;
    return ZrRttiKindCast<ZrBallEntity>(actor->GetTargetEntity()) != nullptr;
}

// The pair's point of the largest separation in size, with its patch's normal turned to point from actor 1 to the
// given actor (the report's normals point from actor 1 towards actor 0). False without a point.
bool DeepestPoint(const ZrPhysicsContactPair& pair, const ZrPhysicsActor* towards, ZrVec3& point, ZrVec3& normal,
                  f32& depth)
{
    bool found = false;
    depth = 0.0f;
    for (u32 s = 0; s < pair.GetShapePairCount(); ++s) {
        const ZrPhysicsContactPair::ShapePair* shapes = pair.GetShapePair(s);
        for (u32 p = 0; shapes && p < shapes->GetPatchCount(); ++p) {
            const ZrPhysicsContactPair::ContactPatch* patch = shapes->GetPatch(p);
            for (u32 i = 0; patch && i < patch->GetPointCount(); ++i) {
                const ZrPhysicsContactPair::ContactPoint* at = patch->GetPoint(i);
                if (!at)
                    continue;
                const f32 size = std::fabs(at->GetSeparation());
                if (found && size <= depth)
                    continue;
                found = true;
                depth = size;
                point = at->GetPosition();
                normal = patch->GetNormal();
            }
        }
    }
    if (found && pair.GetActor0() != towards)
        normal = ZrVec3(-normal.m_fX, -normal.m_fY, -normal.m_fZ);
    return found;
}
} // namespace

void ZrMatchActivity::OnContact(const ZrPhysicsContactPair& pair)
{
    if (m_uStateCode == STATE_NOT_BEGUN)
        return;
    const ZrMatchReplayManager* replays = ZrMatchReplayManager::FindInLevel(GetLevel());
    if (replays && replays->IsReplaying())
        return;
    ZrPhysicsActor* first = pair.GetActor0();
    ZrPhysicsActor* second = pair.GetActor1();
    ZrPlayerEntity* players[2] = {PlayerOf(first), PlayerOf(second)};
    ZrBallEntity* ball = m_kBall.Get();
    const bool balls[2] = {!players[0] && IsBallActor(first, ball), !players[1] && IsBallActor(second, ball)};
    // A player's body and the ball.
    for (u32 i = 0; i < 2; ++i) {
        if (!players[i] || !balls[i ^ 1] || !ball)
            continue;
        if (pair.IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH) &&
            !ZrTeamComponent::IsHoldingBall(players[i]) && ball->GetLastToucher() != players[i])
            Deflect(*players[i], *ball, pair);
        return;
    }
    // The ball and any other body: the ball's sounds.
    if (balls[0] != balls[1] && !players[0] && !players[1]) {
        if (ball)
            ball->OnContactReport(pair);
        return;
    }
    // A player's body in the goal frame.
    const ZrConstString8 goalBody("GoalBody");
    for (u32 i = 0; i < 2; ++i) {
        const ZrPhysicsActor* other = i ? first : second;
        if (players[i] && other && ZrTagList::ContainsName(other->GetTags(), goalBody)) {
            PushOutOfGoal(*players[i], pair);
            return;
        }
    }
}

bool ZrMatchActivity::Deflect(ZrPlayerEntity& player, ZrBallEntity& ball, const ZrPhysicsContactPair& pair)
{
    using namespace ZrMatchPlayerStates;
    const f32 sinceKick = ball.GetTimeSinceKick();
    if (ball.GetOwnerPlayer() || ball.IsShotFlag())
        return false;
    if (ball.IsKeeperDeflection() && sinceKick < 0.15f && player.IsGoalkeeper())
        return false;
    ZrTeamComponent* team = GetTeamComponent(player.GetTeam());
    if (!team || team->GetRestartTaker() == &player)
        return false;
    if (const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player);
        ai && (ai->IsInFsmState(Ai(AI_DOING_A_TACKLE_CHALLENGE)) || ai->IsInFsmState(Ai(AI_DOING_A_DRIBBLING))))
        return false;
    const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(&player);
    if (!animation || animation->IsFalling())
        return false;
    if (const ZrPlayerTasksComponent* tasks = player.GetTasksComponent();
        tasks && (tasks->IsInFsmState(Task(TASK_MISS_THE_BALL)) ||
                  tasks->IsInFsmState(Task(TASK_RUN_TO_THE_BALL_IT_IS_GOING_OUT)) ||
                  tasks->IsInFsmState(Task(TASK_LEAVE_THE_BALL))))
        return false;
    if (sinceKick < 0.05f)
        return false;
    const bool shot = ball.IsShot();
    if (g_bCollisionDeflectionSkipIfNotShot && !shot)
        return false;
    const ZrPlayerEntity* toucher = ball.GetLastToucher();
    if (g_bCollisionDeflectionSkipIfMates && !shot && toucher && toucher->GetTeam() == player.GetTeam())
        return false;
    if (g_bCollisionDeflectionSkipIfOutsidePenaltyBox) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        if (!pitches || !pitches->IsInsideAnyBox(m_kPitchId, player.GetTranslation(), 0.0f, false))
            return false;
    }
    if (const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player); ai && !ai->AgreesToDeflect(&ball))
        return false;
    // The normal from the player's body towards the ball's.
    const ZrPhysicsActor* ballActor = PlayerOf(pair.GetActor0()) == &player ? pair.GetActor1() : pair.GetActor0();
    ZrVec3 point, normal;
    f32 depth = 0.0f;
    if (!DeepestPoint(pair, ballActor, point, normal, depth))
        return false;
    f32 speed = ball.GetSpeed();
    if (std::fabs(speed) <= 1.0f / 8388608.0f)
        speed = g_fCollisionDeflectionMinimumBallSpeed;
    // The ball's motion: its displacement over the last update; a ball that lay still moves as the touch pushed it.
    ZrVec3 motion = Plus(ball.GetMeasuredPosition(), Times(ball.GetPreviousPosition(), -1.0f));
    if (motion.Length() == 0.0f)
        motion = ball.GetLinearVelocity();
    bool flipped = false;
    if ((motion.m_fX != 0.0f || motion.m_fY != 0.0f) &&
        motion.m_fX * normal.m_fX + motion.m_fY * normal.m_fY > 1.0f / 2048.0f) {
        normal.m_fX = -normal.m_fX;
        normal.m_fY = -normal.m_fY;
        flipped = true;
    }
    for (u32 side = 0; side < 2; ++side)
        if (ZrTeamComponent* each = GetTeamComponent(side))
            each->SetReceiver(nullptr);
    const bool keeper = player.IsGoalkeeper() && (shot || ball.IsKeeperDeflection());
    const f32 length = motion.Length();
    if (length == 0.0f)
        return false;
    const ZrVec3 d(motion.m_fX / length, motion.m_fY / length, motion.m_fZ / length);
    if (flipped)
        point = Plus(point, Times(d, -0.13f));
    ball.Teleport(Plus(point, Times(d, -ball.GetRadius())));
    const f32 along = normal.m_fX * d.m_fX + normal.m_fY * d.m_fY + normal.m_fZ * d.m_fZ;
    const ZrVec3 mirrored = Plus(Times(normal, 2.0f * along), Times(d, -1.0f));
    const ZrVec3 v = Times(mirrored, speed * g_fCollisionDeflectionPowerFraction);
    const ZrVec3 noSpin(0.0f, 0.0f, 0.0f);
    if (!KickBallWithTrajectory(ball, Plus(ball.GetTranslation(), v), noSpin, 0.0f, 0.8f, shot, keeper))
        return false;
    RecordOffsidePositions(&player, team);
    if (!shot)
        ball.SetLastTouchPlayer(&player);
    if (ZrPlayerTasksComponent* tasks = player.GetTasksComponent())
        tasks->Notify(keeper ? NOTIFY_KEEPER_DEFLECTION : NOTIFY_PLAYER_DEFLECTION);
    return true;
}

bool ZrMatchActivity::PushOutOfGoal(ZrPlayerEntity& player, const ZrPhysicsContactPair& pair)
{
    const ZrPhysicsActor* body = PlayerOf(pair.GetActor0()) == &player ? pair.GetActor0() : pair.GetActor1();
    ZrVec3 point, normal;
    f32 depth = 0.0f;
    if (!DeepestPoint(pair, body, point, normal, depth))
        return false;
    player.SetTranslation(Plus(player.GetTranslation(), Times(normal, depth)));
    return true;
}

bool ZrMatchActivity::KickBallWithTrajectory(ZrBallEntity& ball, const ZrVec3& target, const ZrVec3& spin, f32 first,
                                             f32 second, bool isShot, bool keeperDeflection)
{
    m_kLastKick.m_kTarget = target;
    m_kLastKick.m_kSpin = spin;
    m_kLastKick.m_fFirst = first;
    m_kLastKick.m_fSecond = second;
    m_kLastKick.m_bShot = isShot;
    m_kLastKick.m_bKeeper = keeperDeflection;
    ++m_kLastKick.m_uCount;
    // Until the kick solver lands: the velocity that reaches the target in a second, gravity aside.
    const ZrVec3 velocity = Plus(target, Times(ball.GetTranslation(), -1.0f));
    return ball.KickTo(velocity, ZrVec3(0.0f, 0.0f, 0.0f), spin, 1.0f, isShot, keeperDeflection, true, isShot);
}

bool ZrMatchActivity::AttachPlayer(ZrPlayerEntity* player, u32 index)
{
    return player && AttachEntity(player, g_uPriorityPlayer + index);
}

bool ZrMatchActivity::AddPlayerToTeam(ZrPlayerEntity* player, u32 side)
{
    if (!player)
        return false;
    player->SetTeam(side & 1);
    std::vector<ZrRefPtr<ZrPlayerEntity>>& players = GetTeam(side).m_kPlayers;
    for (const ZrRefPtr<ZrPlayerEntity>& held : players) {
        if (held.Get() == player)
            return true;
    }
    players.push_back(ZrRefPtr<ZrPlayerEntity>(player));
    if (ZrPlayerTasksComponent* tasks = player->GetTasksComponent())
        tasks->SetMatchContext(this, player, GetTeamComponent(side));
    if (ZrPlayerSupportRunsComponent* runs = player->GetSupportRunsComponent())
        runs->SetMatch(this);
    return true;
}

void ZrMatchActivity::ResetForRestart()
{
    switch (m_uStateCode) {
    case 1:
    case 2:
        for (u32 side = 0; side < 2; ++side) {
            if (ZrTeamComponent* team = GetTeamComponent(side))
                team->SetRestartTaker(nullptr);
        }
        [[fallthrough]];
    case 8:
    case 9:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 39:
        PlaceBallAtRestartPoint();
        ResetTeams();
        ResetOfficials();
        break;
    default:
        break;
    }
}

void ZrMatchActivity::PlaceBallAtRestartPoint()
{
    ZrVec3 point;
    // Teleported, so that its physics actor and flight go with it: a ball still rolling under physics was put
    // back where the actor lay at the next step, and a goal kick then waited for it beyond the lines for good.
    if (m_kBall && !m_kBall->GetOwnerPlayer() && GetOutOfPlayRestartPoint(point))
        m_kBall->Teleport(point);
}

void ZrMatchActivity::ResetTeams()
{
    ZrTeamComponent* first = GetTeamComponent(0);
    ZrTeamComponent* second = GetTeamComponent(1);
    if (!first || !second)
        return;
    ZrTeamComponent* holder = first->IsInPossession() ? first : second;
    holder->RepositionPlayers();
    (holder == first ? second : first)->RepositionPlayers();
    // Play set up again: the markings rebuild their lists from the players on the pitch.
    for (u32 side = 0; side < 2; ++side) {
        if (ZrTeamMarkingComponent* marking = ZrTeamMarkingComponent::FindInActivity(this, side))
            marking->Prepare();
    }
}

void ZrMatchActivity::StartPeriodClock()
{
    if (m_bReducedMode)
        return;
    if (ZrOfficialsComponent* officials = GetOfficials())
        officials->StartPeriodClock();
}

void ZrMatchActivity::SetExtraTimeRules(bool extraTime, u32 firstLegHome, u32 firstLegAway, u32 legs)
{
    m_bExtraTime = extraTime;
    m_uFirstLegHome = firstLegHome;
    m_uFirstLegAway = firstLegAway;
    m_uLegs = legs;
}

void ZrMatchActivity::SetPitchId(ZrLabel8 id)
{
    m_kPitchId = id;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(id) : nullptr;
    const f32 rotation = pitch ? pitch->m_afDimensions[ZrPitchInfo::ROTATION_DEGREE] : 0.0f;
    m_bPitchRotated = !(std::fabs(rotation) < 1.1920929e-07f);
}

ZrTeamComponent* ZrMatchActivity::GetTeamComponent(u32 side) const
{
    return ZrTeamComponent::FindInActivity(this, side);
}

bool ZrMatchActivity::HasPitch() const
{
    return m_kPitchId != ZrPitchNames::g_kLabelBigPitch;
}

bool ZrMatchActivity::GetOutOfPlayRestartPoint(ZrVec3& out) const
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!pitches)
        return false;
    const ZrLabel8 pitch = ZrPitchNames::g_kLabelBigPitch;
    const u32 state = m_uStateCode == 21 ? m_uSavedState : m_uStateCode;
    switch (state) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 8:
    case 9:
    case 23:
        pitches->GetKickOffPosition(pitch, out);
        return true;
    case 10:
    case 29:
        pitches->GetThrowInPosition(pitch, out);
        return true;
    case 11:
    case 27:
        pitches->GetGoalKickPosition(pitch, out);
        return true;
    case 12:
    case 14:
    case 15:
    case 17:
    case 18:
    case 24:
    case 26:
        pitches->GetFreeKickPosition(pitch, true, out);
        return true;
    case 13:
    case 28:
        pitches->GetCornerKickPosition(pitch, out);
        return true;
    case 16:
    case 25: {
        // The fouling side's spot; without the officials' fouler, the side facing the team taking the restart.
        for (u32 side = 0; side < 2; ++side) {
            const ZrTeamComponent* team = GetTeamComponent(side);
            if (team && team->GetRestartTaker() && team->GetOpponent()) {
                pitches->GetPenaltyKickPosition(pitch, team->GetOpponent()->GetSideFlag(), out);
                return true;
            }
        }
        return false;
    }
    case 39: {
        const ZrTeamComponent* first = GetTeamComponent(0);
        if (!first)
            return false;
        pitches->GetPenaltyKickPosition(pitch, !first->GetSideFlag(), out);
        return true;
    }
    case 4:
    case 19:
    case 32:
    case 37:
        return false;
    default:
        ZR_LOG_ERROR("Unexpected match state in ZrMatchActivity::GetOutOfPlayRestartPoint %d\n", i32(state));
        return false;
    }
}

void ZrMatchActivity::ResetBenchSeats()
{
    if (!m_bSeatShuffleSeeded) {
        m_kSeatShuffle.Seed(g_kRandomizerMatch.Draw());
        m_bSeatShuffleSeeded = true;
    }
    m_akFreeSeats[0].clear();
    m_akFreeSeats[1].clear();
    for (u32 seat = 0; seat < BENCH_SEAT_COUNT; ++seat) {
        for (u32 team = 0; team < 2; ++team)
            SetBenchSeatTaken(seat, team == 0, false);
    }
    for (std::vector<u32>& free : m_akFreeSeats)
        m_kSeatShuffle.Shuffle(free.data(), u32(free.size()));
}

void ZrMatchActivity::SetBenchSeatTaken(u32 seat, bool firstTeam, bool taken)
{
    if (seat >= BENCH_SEAT_COUNT)
        return;
    const u32 team = firstTeam ? 0 : 1;
    m_akBenchSeats[team][seat].m_bTaken = taken;
    std::vector<u32>& free = m_akFreeSeats[team];
    if (taken) {
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (*it == seat) {
                free.erase(it);
                break;
            }
        }
    } else if (std::find(free.begin(), free.end(), seat) == free.end()) {
        free.push_back(seat);
    }
}

i32 ZrMatchActivity::GetFreeBenchSeat(bool firstTeam, ZrVec3* position) const
{
    const u32 team = firstTeam ? 0 : 1;
    if (m_akFreeSeats[team].empty())
        return -1;
    const u32 seat = m_akFreeSeats[team].front();
    if (position)
        *position = m_akBenchSeats[team][seat].m_kPosition;
    return i32(seat);
}

bool ZrMatchActivity::IsBenchSeatFree(u32 seat, bool firstTeam) const
{
    return seat >= BENCH_SEAT_COUNT || !m_akBenchSeats[firstTeam ? 0 : 1][seat].m_bTaken;
}

void ZrMatchActivity::SetBenchSeatPosition(u32 seat, bool firstTeam, const ZrVec3& position)
{
    if (seat < BENCH_SEAT_COUNT)
        m_akBenchSeats[firstTeam ? 0 : 1][seat].m_kPosition = position;
}

namespace
{
ZrEntity* FindStadiumEntity(const ZrMatchActivity& activity, const char* name)
{
    if (ZrEntity* own = activity.FindEntityByName(ZrString8(name)))
        return own;
    const ZrLevel* level = activity.GetLevel();
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    return interpreter ? ZrEntity::DynamicCast(interpreter->TryGetLevelObject(ZrLabel8(name))) : nullptr;
}

// The node's place under the entity's own transform, from the local transforms below its graph's root (which the
// entity's transform stands for), so that it does not wait for an engine update.
ZrVec3 WorldTranslationOf(const ZrEntity* entity, const char* node)
{
    const ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
    const ZrSceneGraphNode* found = object ? object->GetSceneGraphNode(ZrString8(node)) : nullptr;
    if (!found)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    ZrTransform relative;
    for (const EnAVObject* at = found->GetEngineObject(); at && at->GetParent(); at = at->GetParent())
        relative = ZrTransform::FromEngine(at->GetLocalTransform()) * relative;
    return (entity->GetTransform() * relative).m_vTranslation;
}
} // namespace

void ZrMatchActivity::InitStadiumPositions()
{
    const ZrEntity* benches[2] = {FindStadiumEntity(*this, "TrainingBench 01"),
                                  FindStadiumEntity(*this, "TrainingBench 02")};
    const ZrEntity* entrance = FindStadiumEntity(*this, "StadiumEntrancePosition");
    m_kStadiumEntrance = entrance ? entrance->GetTranslation() : ZrVec3(51.0f, 0.0f, 0.0f);
    for (u32 team = 0; team < 2; ++team) {
        for (u32 seat = 0; seat < BENCH_SEAT_COUNT; ++seat) {
            char node[32];
            std::snprintf(node, sizeof(node), "D_Bip01_Ground%u", seat + 1);
            SetBenchSeatPosition(seat, team == 0, WorldTranslationOf(benches[team], node));
            SetBenchSeatTaken(seat, team == 0, false);
        }
    }
}

ZrOfficialsComponent* ZrMatchActivity::EventOfficials() const
{
    return m_bReducedMode ? nullptr : ZrOfficialsComponent::FindInActivity(this);
}

bool ZrMatchActivity::AddInjuryTime(u32 seconds)
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (officials)
        officials->AddInjuryTime(seconds);
    return true;
}

bool ZrMatchActivity::RegisterGoal(ZrPlayerEntity* scorer)
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (!officials)
        return true;
    officials->AddInjuryTime(u32(g_fMatchinjurytimeAddontimeGoal));
    officials->SetLastScorer(scorer);
    return true;
}

bool ZrMatchActivity::RegisterFoul(ZrPlayerEntity* fouling, const ZrVec3& tacklePosition)
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (!officials)
        return true;
    officials->AddInjuryTime(u32(g_fMatchinjurytimeAddontimeFoul));
    officials->OnFoul(fouling, tacklePosition);
    return true;
}

ZrPlayerEntity* ZrMatchActivity::GetCelebrationPlayer() const
{
    const ZrOfficialsComponent* officials = GetOfficials();
    return officials ? officials->GetLastScorer() : nullptr;
}

bool ZrMatchActivity::RegisterCard(ZrPlayerEntity* player, u32 cardKind)
{
    m_kBookedPlayer = player;
    ZrOfficialsComponent* officials = EventOfficials();
    if (officials)
        officials->AddInjuryTime(u32(g_fMatchinjurytimeAddontimeCard));
    if (ZrRefTaskComponent* referee = GetRefereeTasks())
        referee->ShowCard(player, cardKind == 1);
    return true;
}

bool ZrMatchActivity::SignalOffside(ZrPlayerEntity* player, const ZrVec3& position)
{
    if (ZrRefTaskComponent* referee = GetRefereeTasks()) {
        referee->SetSignalledPlayer(player);
        referee->EnterIndirectFreeKick();
    }
    if (ZrAssistRefTaskComponent* assistant = GetAssistantAtBallsEnd())
        assistant->EnterShowOffside(player, position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

bool ZrMatchActivity::SignalDirectFreeKick(const ZrVec3& position)
{
    if (ZrRefTaskComponent* referee = GetRefereeTasks()) {
        // The referee points the way of the free-kick taker's team, as for the indirect free kick.
        const ZrOfficialsComponent* officials = EventOfficials();
        referee->SetSignalledPlayer(officials ? officials->GetRestartTaker() : nullptr);
        referee->EnterDirectFreeKick(position.m_fX, position.m_fY, position.m_fZ);
    }
    if (ZrAssistRefTaskComponent* assistant = GetAssistantOnBallsTouchLine())
        assistant->EnterShowFoul(position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

bool ZrMatchActivity::SignalPenalty(const ZrVec3& position)
{
    RequestCue();
    return SignalDirectFreeKick(position);
}

bool ZrMatchActivity::SignalGoal(const ZrVec3& position)
{
    if (ZrRefTaskComponent* referee = GetRefereeTasks())
        referee->EnterAwardGoal();
    if (ZrAssistRefTaskComponent* assistant = GetAssistantOnBallsTouchLine())
        assistant->EnterShowGoal(position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

bool ZrMatchActivity::SignalGoalKick(const ZrVec3& position)
{
    if (ZrAssistRefTaskComponent* assistant = GetAssistantAtBallsEnd())
        assistant->EnterShowGoalKick(position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

bool ZrMatchActivity::SignalCorner(const ZrVec3& position)
{
    RequestCue();
    if (ZrAssistRefTaskComponent* assistant = GetAssistantAtBallsEnd())
        assistant->EnterShowCorner(position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

bool ZrMatchActivity::SignalThrowIn(const ZrVec3& position)
{
    if (ZrAssistRefTaskComponent* assistant = GetAssistantOnBallsTouchLine())
        assistant->EnterShowThrowIn(position.m_fX, position.m_fY, position.m_fZ);
    return true;
}

void ZrMatchActivity::LowerAssistantFlags()
{
    for (u32 i = 0; i < 2; ++i)
        if (ZrAssistRefTaskComponent* assistant = GetAssistantTasks(i))
            assistant->LowerFlag();
}

void ZrMatchActivity::ShowPossession()
{
    if (ZrRefTaskComponent* referee = GetRefereeTasks())
        referee->EnterShowPossession();
}

void ZrMatchActivity::BlowWhistle()
{
    if (m_bWhistleBlocked)
        return;
    if (ZrRefTaskComponent* referee = GetRefereeTasks())
        referee->EnterBlowWhistle();
}

void ZrMatchActivity::RecordOffsidePositions(ZrPlayerEntity* passer, ZrTeamComponent* team)
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (officials && GetMatchState() != 29)
        officials->RecordOffsidePositions(team, passer);
}

bool ZrMatchActivity::GetOffsidePosition(ZrVec3& out) const
{
    const ZrOfficialsComponent* officials = EventOfficials();
    return officials && officials->GetFirstOffsidePosition(out);
}

bool ZrMatchActivity::RegisterSubstitutionDone()
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (!officials)
        return true;
    officials->AddInjuryTime(u32(g_fMatchinjurytimeAddontimeSub));
    officials->SetRestartDelay();
    // The stoppage ends by the saved state written back, outside the rule.
    if (ZrForthOffTaskComponent* fourth = GetFourthOfficialTasks())
        return fourth->EndSubstitution();
    if (m_uStateCode == STATE_SUBSTITUTION)
        RestoreSavedState();
    return true;
}

bool ZrMatchActivity::SetRestartTaker(ZrPlayerEntity* player)
{
    ZrOfficialsComponent* officials = EventOfficials();
    if (officials)
        officials->SetRestartTaker(player);
    return true;
}

bool ZrMatchActivity::IsTeamsReadyForKickOff() const
{
    const ZrTeamComponent* first = GetTeamComponent(0);
    const ZrTeamComponent* second = GetTeamComponent(1);
    const bool teams = first && second && first->IsReadyForKickOff() && second->IsReadyForKickOff();
    if (m_bReducedMode)
        return teams;
    const ZrOfficialsComponent* officials = ZrOfficialsComponent::FindInActivity(this);
    return teams && !m_bStartHold && !IsSubstitutionInProgress() && officials && officials->IsOutOfPlayDelayOver() &&
           IsRefereeReady();
}

void ZrMatchActivity::RequestCue()
{
    if (m_uCueCountdown >= 60 || m_bReducedMode)
        return;
    m_bCueRequest = true;
    m_uCueCountdown = 240;
}

bool ZrMatchActivity::StartCue()
{
    m_uCueSteps = 0;
    m_bCueRequest = true;
    return false;
}

void ZrMatchActivity::PostUpdateEntities(ZrUpdateContext&)
{
    if (m_uCueCountdown > 0)
        --m_uCueCountdown;
    if (m_bCueRequest) {
        m_bCueArmed = true;
        m_bCueRequest = false;
    }
}
