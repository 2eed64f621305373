// ZrPassCalculation: the records and the entry searches (near goal, lead pass, into space, counter, to feet,
// forward): each walks the team in its order and keeps the best candidate whose score beats its threshold.
#include "match/passing/ZrPassCalculation.h"

#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrUpdateContext.h"

#include <cfloat>
#include <cmath>

using namespace ZrPassTerms;

namespace
{
// Towards the point from the player's position, normalised as a whole (the zero vector stays zero).
ZrVec3 LeadTowards(const ZrVec3& from, const ZrVec3& to, f32 lead)
{
    return ZrMatchVector::AddScaled(from, ZrMatchVector::Unit(ZrMatchVector::Sub(to, from)), lead);
}
} // namespace

void ZrPassCalculation::Update(ZrUpdateContext& context)
{
    m_fUpdateTime = context.GetUpdateTime();
}

void ZrPassCalculation::ClearCandidates()
{
    static const u32 cleared[] = {RECORD_TO_FEET, RECORD_FORWARD, RECORD_FORWARD_OPTION, RECORD_CLOSE, RECORD_SWITCH,
                                  RECORD_BACK,    RECORD_FIRST_TIME, RECORD_WIDE};
    for (const u32 record : cleared)
        m_akCandidates[record].m_pkReceiver = nullptr;
}

bool ZrPassCalculation::IsEligible(const ZrPlayerEntity* mate, const ZrPlayerEntity* passer, bool goalkeeperAllowed)
{
    if (!mate || mate == passer)
        return false;
    const u32 line = Line(mate);
    if (IsOffPitchLine(line))
        return false;
    return line != 0 || goalkeeperAllowed;
}

void ZrPassCalculation::Offer(PassCandidate& record, f32& best, f32 score, ZrPlayerEntity* receiver,
                              const ZrVec3& target, bool isPosition)
{
    if (!(score > best))
        return;
    best = score;
    record.m_pkReceiver = receiver;
    record.m_vTarget = target;
    record.m_bTargetIsPosition = isPosition;
}

void ZrPassCalculation::ChoosePassNearGoal(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_NEAR_GOAL];
    record.m_pkReceiver = nullptr;
    const Frame frame(team);
    const bool keeper = frame.m_uState == 4;
    f32 best = 0.0f;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, keeper))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        if (frame.Zone(r) > 1)
            continue;
        const ZrVec3 toGoal = ZrMatchVector::Sub(frame.m_kGoal, r);
        const f32 d = std::sqrt(toGoal.SquaredLength());
        const ZrVec3 first = ZrMatchVector::AddScaled(r, ZrMatchVector::Unit(toGoal), 0.2f * d);
        Offer(record, best, RatePassNearGoal(passer, mate, first, team), mate, first, true);
        const ZrVec3 second = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.4f);
        Offer(record, best, RatePassNearGoal(passer, mate, second, team), mate, second, false);
    }
}

void ZrPassCalculation::ChooseLeadPassTowardGoal(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_LEAD_TOWARD_GOAL];
    record.m_pkReceiver = nullptr;
    const Frame frame(team);
    const bool keeper = frame.m_uState == 4;
    const ZrVec3 p = Position(passer);
    f32 best = 0.0f;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, keeper))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const f32 toGoal = std::sqrt(ZrMatchVector::Sub(frame.m_kGoal, r).SquaredLength());
        const f32 lead = std::fmin(0.4f * toGoal, 0.3f * Distance(p, r));
        const ZrVec3 target = LeadTowards(r, frame.m_kGoal, lead);
        Offer(record, best, RateLeadPassTowardGoal(passer, mate, target, team), mate, target, true);
    }
}

void ZrPassCalculation::ChoosePassIntoSpace(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_INTO_SPACE];
    const Frame frame(team);
    if (!frame.m_pPitches) {
        record.m_pkReceiver = nullptr;
        return;
    }
    const f32 firstLine = frame.m_pPitches->GetPitchFloatA(frame.m_kPitchId);
    const f32 lengthSpan = std::fabs(firstLine - frame.m_pPitches->GetPitchFloatB(frame.m_kPitchId));
    const f32 firstTouch = frame.m_pPitches->GetPitchFloatG(frame.m_kPitchId);
    const f32 widthSpan = frame.PitchWidth();
    const f32 column = lengthSpan / f32(ZrTeamComponent::GRID_COLUMNS);
    const f32 row = widthSpan / f32(ZrTeamComponent::GRID_ROWS);
    static const f32 thresholds[8] = {500.0f, 400.0f, 400.0f, 300.0f, 300.0f, 250.0f, 200.0f, 200.0f};
    const u32 zone = frame.Zone(Position(passer));
    f32 threshold = thresholds[zone < 8 ? zone : 4];
    record.m_pkReceiver = nullptr;
    if (IsClosingIn(passer, 0.5f))
        threshold *= 0.67f;
    if (Line(passer) == 1)
        threshold *= 0.8f;
    if (!IsInAttackingMood(passer))
        threshold *= 2.0f;
    for (u32 r = 0; r < ZrTeamComponent::GRID_ROWS; ++r) {
        for (u32 c = 0; c < ZrTeamComponent::GRID_COLUMNS; ++c) {
            const ZrVec3 centre(firstLine + f32(c) * column + 0.5f * column, firstTouch + f32(r) * row + 0.5f * row,
                                0.0f);
            const f32 score = RatePassIntoSpace(passer, centre, team) - 25.0f * f32(team.GetGridValue(c, r));
            if (!(score > threshold))
                continue;
            record.m_pkReceiver = team.FindNearestPlayer(centre, passer);
            record.m_vTarget = centre;
            record.m_bTargetIsPosition = true;
            threshold = score;
        }
    }
}

void ZrPassCalculation::ChooseCounterPass(ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 possessionTime)
{
    PassCandidate& record = m_akCandidates[RECORD_COUNTER];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    if (!team.IsCounterAttackOrdered())
        return;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const bool passerInBox = frame.Zone(p) == 0;
    const f32 bonus = std::trunc(g_fGameMatchOnballDocounterpassFactor * possessionTime);
    f32 best = 50.0f;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const f32 lead = Distance(p, r) / 3.0f + 2.0f;
        ZrVec3 aim = frame.m_kGoal;
        if (!passerInBox)
            aim.m_fY = r.m_fY;
        const ZrVec3 first = LeadTowards(r, aim, lead);
        f32 score = RateCounterPass(passer, mate, first, team);
        if (IsTaskState(mate, ZrMatchPlayerStates::TASK_FAKE_RUN))
            score *= 1.5f;
        score += bonus;
        Offer(record, best, score, mate, first, true);
        const ZrVec3 second = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.5f);
        Offer(record, best, RateCounterPass(passer, mate, second, team), mate, second, false);
    }
}

void ZrPassCalculation::ChoosePassToFeet(ZrPlayerEntity* passer, const ZrTeamComponent& team, bool underControl)
{
    PassCandidate& record = m_akCandidates[RECORD_TO_FEET];
    const Frame frame(team);
    static const f32 thresholds[8] = {400.0f, 400.0f, 300.0f, 250.0f, 250.0f, 100.0f, 50.0f, 0.0f};
    const ZrVec3 p = Position(passer);
    const u32 zone = frame.Zone(p);
    f32 threshold = thresholds[zone < 8 ? zone : 4];
    record.m_pkReceiver = nullptr;
    const ZrPlayerTasksComponent* tasks = Tasks(passer);
    if (!IsClosingIn(passer, 1.5f))
        threshold *= 1.5f;
    if (AbsAngle(passer, frame.m_kOwnGoal) < DEG90)
        threshold *= 0.33f;
    if (HasDribbleWish(passer))
        threshold *= 1.5f;
    if (IsCloseBehind(passer, 0.5f))
        threshold *= 0.5f;
    if (tasks && tasks->GetLastOrder().m_eKind == ZrPlayerTasksComponent::ORDER_KEEP_POSSESSION)
        threshold = 50.0f;
    if (team.IsCounterAttackOrdered())
        threshold *= 2.5f;
    if (Line(passer) == 1) {
        threshold *= 0.5f;
        if (IsClosingIn(passer, 1.0f))
            threshold = 0.0f;
    }
    const f32 toGoal = std::sqrt(ZrMatchVector::Sub(frame.m_kGoal, p).SquaredLength());
    if (!team.IsPassLaneBlocked(passer, frame.m_kGoal, 2.0f, toGoal))
        threshold *= 2.5f;
    if (!IsCloseBehind(passer, 1.0f) && !HasBallInHands(passer) && underControl)
        return;
    const bool keeper = frame.m_uState == 4;
    const ZrPlayerEntity* lastPasser = tasks ? tasks->GetLastPasser() : nullptr;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, keeper) || IsClosingIn(mate, 1.0f))
            continue;
        const ZrVec3 target = ZrMatchVector::AddScaled(mate->GetTranslation(), mate->GetForward(), 1.0f);
        f32 score = RatePassToFeet(passer, mate, target, team);
        if (mate == lastPasser)
            score -= 100.0f;
        Offer(record, threshold, score, mate, target, false);
    }
}

void ZrPassCalculation::ChooseForwardPass(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_FORWARD];
    const Frame frame(team);
    f32 threshold = 600.0f;
    if (frame.m_uState == 27)
        threshold = 0.0f;
    else if (frame.m_uState == 26)
        threshold = 240.0f;
    const ZrVec3 p = Position(passer);
    const u32 zone = frame.Zone(p);
    if (zone <= 1)
        threshold *= 2.0f;
    else if (zone >= 3 && zone <= 5)
        threshold *= 0.9f;
    else if (zone >= 6)
        threshold *= 0.8f;
    const i32 type = frame.Setting(SETTING_PASSING_TYPE);
    const u32 passerLine = Line(passer);
    if (passerLine == 1 || passerLine == 0)
        threshold *= type == 2 ? 0.4f : 0.8f;
    else if (type == 2)
        threshold *= 0.8f;
    if (type == 1)
        threshold += 25.0f;
    if (team.IsCounterAttackOrdered())
        threshold *= 0.5f;
    record.m_pkReceiver = nullptr;
    const bool goalkeeperPasser = passerLine == 0;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const f32 d = Distance(p, r);
        if (goalkeeperPasser && d < 50.0f)
            continue;
        const f32 lead = frame.m_uState == 27 ? 1.0f : d / 3.0f + 2.0f;
        const ZrVec3 first = ZrMatchVector::AddScaled(r, mate->GetForward(), lead);
        Offer(record, threshold, RateForwardPass(passer, mate, first, team), mate, first, true);
        Offer(record, threshold, RateForwardPass(passer, mate, r, team), mate, r, false);
    }
}

//-----------------------------------------------------------------------------
// The option searches
//-----------------------------------------------------------------------------

namespace
{
// The point the position component predicts for the player a second ahead.
ZrVec3 PredictedPoint(const ZrPlayerEntity* player)
{
    return player ? ZrPlayerPositionComponent::GetTargetPosition(*player, 1.0f) : ZrVec3(0.0f, 0.0f, 0.0f);
}

// The target of the player's "fake run", when he runs one.
bool GetFakeRunTarget(const ZrPlayerEntity* player, ZrVec3& out)
{
    if (!IsTaskState(player, ZrMatchPlayerStates::TASK_FAKE_RUN))
        return false;
    out = Tasks(player)->GetMoveTarget();
    return true;
}

// The support-run target the player's support runs chose; the runs keep none yet.
bool GetSupportRunTarget(const ZrPlayerEntity* player, ZrVec3& out)
{
    (void)player;
    (void)out;
    return false;
}

// The team's designated team-mate is its receiver.
bool IsDesignated(const ZrTeamComponent& team, const ZrPlayerEntity* player)
{
    return player && team.GetReceiver() == player;
}

// The ball has an owner other than the passer.
bool IsBallOwnedByOther(const Frame& frame, const ZrPlayerEntity* passer)
{
    const ZrBallEntity* ball = frame.m_pMatch ? frame.m_pMatch->GetBall() : nullptr;
    return ball && ball->GetOwnerPlayer() && ball->GetOwnerPlayer() != passer;
}

// A threshold drop by whole points: the integer part of time times the factor, as an unsigned number.
f32 WholeDrop(f32 time, f32 factor)
{
    const f32 drop = time * factor;
    return drop > 0.0f ? f32(u32(drop)) : 0.0f;
}
} // namespace

void ZrPassCalculation::FindForwardPass(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_FORWARD_OPTION];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const u32 zone = frame.Zone(p);
    const bool typeOne = frame.Setting(SETTING_PASSING_TYPE) == 1;
    f32 t = IsInAttackingMood(passer) ? 600.0f : 400.0f;
    if (zone <= 1) {
        t *= 0.5f;
    } else if (zone == 2) {
        t *= 0.75f;
    } else if (zone == 3) {
        t *= 1.2f;
    } else if (zone <= 5) {
        t *= 1.5f;
        if (typeOne)
            t -= 50.0f;
    } else {
        t *= 2.5f;
        if (typeOne)
            t -= 80.0f;
    }
    if (IsDesignated(team, passer) || Line(passer) == 1)
        t *= 0.8f;
    if (IsBallOwnedByOther(frame, passer))
        t *= 1.5f;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(passer);
    if (ai && ai->GetContactPlan().m_vContactPoint.IsSet() && ai->GetContactPlan().m_vContactPoint.m_fZ > 1.6f)
        t *= 0.33f;
    if (team.IsCounterAttackOrdered())
        t *= 0.3f;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        if (zone == 0 && frame.Zone(r) != 0)
            continue;
        ZrVec3 toGoal = ZrMatchVector::Sub(frame.m_kGoal, r);
        if (zone != 0)
            toGoal.m_fY = 0.0f;
        const ZrVec3 d = ZrMatchVector::Unit(toGoal);
        const f32 dist = Distance(frame.m_kGoal, r);
        const f32 near = std::fmin(dist, 30.0f);
        const ZrVec3 c1 = ZrMatchVector::AddScaled(r, d, near / 3.0f + 2.0f);
        f32 s = RateForwardPassOption(passer, mate, c1, team);
        if (IsTaskState(mate, ZrMatchPlayerStates::TASK_FAKE_RUN))
            s *= 1.5f;
        Offer(record, t, s, mate, c1, true);
        const ZrVec3 c2 = ZrMatchVector::AddScaled(r, d, near / 6.0f + 1.0f);
        Offer(record, t, RateForwardPassOption(passer, mate, c2, team), mate, c2, true);
        const ZrVec3 c3 = ZrMatchVector::AddScaled(r, d, 0.33f * dist);
        Offer(record, t, RateForwardPassOption(passer, mate, c3, team), mate, c3, true);
    }
}

f32 ZrPassCalculation::ClosePassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 timeOnBall)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = 500.0f;
    if (timeOnBall > 0.33f)
        t = 500.0f - timeOnBall * g_fGameMatchOnballDoclosepassFactor;
    if (!HasDribbleWish(passer)) {
        const u32 zone = frame.Zone(p);
        if (zone <= 1) {
            if (IsClosingIn(passer, 0.5f))
                t *= 0.5f;
            if (IsCloseBehind(passer, 0.33f))
                t *= 0.5f;
        } else if (zone <= 4) {
            t *= 0.9f;
            if (IsClosingIn(passer, 1.0f))
                t *= 0.3f;
            if (IsCloseBehind(passer, 0.67f))
                t *= 0.3f;
        } else if (zone <= 6) {
            t *= 0.8f;
            if (IsClosingIn(passer, 1.0f))
                t *= 0.2f;
            if (IsCloseBehind(passer, 0.67f))
                t *= 0.2f;
        } else {
            t = 0.0f;
        }
    }
    if (!Faces(passer, frame.m_kGoal, DEG60))
        t *= 0.67f;
    if (IsDesignated(team, passer))
        t *= 0.33f;
    if (!IsFacingAttackedGoal(team, passer))
        t *= 1.2f;
    if (frame.m_bSmallPitch)
        t /= 2.5f;
    if (frame.m_uState != 45 && frame.m_uState != 4)
        t = 0.0f;
    if (Line(passer) == 0)
        t = 10.0f;
    if (frame.m_uState == 45)
        t = REJECT;
    if (Line(passer) == 1) {
        if (IsClosingIn(passer, 1.0f))
            t *= 0.8f;
        if (IsClosingIn(passer, 0.5f))
            t = 0.0f;
    }
    return t;
}

void ZrPassCalculation::FindClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                      const ZrPlayerEntity* lastPasser, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_CLOSE];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = ClosePassThreshold(passer, team, timeOnBall);
    const bool onlyFeet = frame.m_uState == 10 || frame.m_uState == 29;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const f32 dist = Distance(p, r);
        if (!onlyFeet) {
            const ZrVec3 c1 = LeadTowards(r, frame.m_kGoal, dist / 2.5f + 2.5f);
            Offer(record, t, RateClosePass(passer, mate, c1, team, timeOnBall) * 0.8f, mate, c1, true);
            const ZrVec3 c2 = LeadTowards(r, frame.m_kGoal, dist / 5.0f + 0.5f);
            Offer(record, t, RateClosePass(passer, mate, c2, team, timeOnBall) * 0.8f, mate, c2, true);
        }
        const ZrVec3 c3 = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.8f);
        f32 s = RateClosePass(passer, mate, c3, team, timeOnBall);
        if (IsTaskState(mate, ZrMatchPlayerStates::TASK_FAKE_RUN))
            s *= 2.0f;
        if (mate == lastPasser)
            s -= 150.0f;
        Offer(record, t, s, mate, c3, false);
    }
}

f32 ZrPassCalculation::MustClosePassThreshold(f32 timeOnBall)
{
    return 100.0f - WholeDrop(timeOnBall, g_fGameMatchOnballMustdoclosepassFactor);
}

void ZrPassCalculation::FindMustClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                          const ZrPlayerEntity* lastPasser, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_CLOSE];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const ZrVec3 p = Position(passer);
    f32 t = MustClosePassThreshold(timeOnBall);
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        ZrVec3 run(0.0f, 0.0f, 0.0f);
        if (GetFakeRunTarget(mate, run)) {
            Offer(record, t, RateMustClosePass(passer, mate, run, team) * 1.5f, mate, run, true);
        } else if (GetSupportRunTarget(mate, run)) {
            const ZrVec3 c = ZrMatchVector::AddScaled(r, ZrMatchVector::Unit(ZrMatchVector::Sub(run, p)),
                                                      Distance(p, run) / 5.0f + 1.0f);
            Offer(record, t, RateMustClosePass(passer, mate, c, team), mate, c, true);
        }
        f32 s = RateMustClosePass(passer, mate, r, team);
        if (mate == lastPasser)
            s -= 50.0f;
        Offer(record, t, s, mate, r, false);
    }
}

void ZrPassCalculation::FindSafeClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                          const ZrPlayerEntity* lastPasser, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_CLOSE];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = -timeOnBall;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, true))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const ZrVec3 c1 = LeadTowards(r, frame.m_kGoal, Distance(p, r) / 5.0f + 1.0f);
        Offer(record, t, RateSafeClosePass(passer, mate, c1, team), mate, c1, true);
        const ZrVec3 c2 = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.5f);
        f32 s = RateSafeClosePass(passer, mate, c2, team);
        if (mate == lastPasser)
            s -= 50.0f;
        Offer(record, t, s, mate, c2, false);
    }
}

void ZrPassCalculation::FindSwitchPass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                       const ZrPlayerEntity* lastPasser, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_SWITCH];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = 400.0f - WholeDrop(timeOnBall, g_fGameMatchOnballDoswitchpassFactor);
    const ZrBallEntity* ball = frame.m_pMatch ? frame.m_pMatch->GetBall() : nullptr;
    if (ball && ball->GetOwnerPlayer() != passer)
        t *= 2.0f;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        ZrVec3 run(0.0f, 0.0f, 0.0f);
        if (GetSupportRunTarget(mate, run)) {
            const ZrVec3 c = ZrMatchVector::AddScaled(r, ZrMatchVector::Unit(ZrMatchVector::Sub(run, p)),
                                                      0.25f * Distance(p, run) + 1.0f);
            Offer(record, t, RateSwitchPass(passer, mate, c, team), mate, c, false);
        }
        const ZrVec3 ahead = PredictedPoint(mate);
        f32 s = RateSwitchPass(passer, mate, ahead, team);
        if (mate == lastPasser)
            s -= 250.0f;
        Offer(record, t, s, mate, ahead, false);
    }
}

void ZrPassCalculation::FindPassAlongFacing(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                            const ZrVec3& facing, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_CLOSE];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = frame.m_uState == 26 ? 200.0f : -990.0f;
    if (timeOnBall > 0.67f)
        t -= timeOnBall * 90.0f;
    const bool keeper = frame.m_uState == 4;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, keeper))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const ZrVec3 c1 = LeadTowards(r, frame.m_kGoal, Distance(p, r) / 5.0f + 2.0f);
        Offer(record, t, RatePassAlongFacing(passer, mate, c1, team, facing), mate, c1, true);
        ZrVec3 run(0.0f, 0.0f, 0.0f);
        if (GetFakeRunTarget(mate, run))
            Offer(record, t, RatePassAlongFacing(passer, mate, run, team, facing) * 1.5f, mate, run, true);
        // The point a second ahead is rated; the record keeps where he stands.
        Offer(record, t, RatePassAlongFacing(passer, mate, PredictedPoint(mate), team, facing), mate, r, false);
    }
}

f32 ZrPassCalculation::BackPassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 timeOnBall)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = IsClosingIn(passer, 1.0f) ? 250.0f : 375.0f;
    if (!Faces(passer, frame.m_kGoal, DEG60))
        t *= 0.67f;
    if (Faces(passer, frame.m_kOwnGoal, DEG60))
        t *= 0.5f;
    if (team.IsCounterAttackOrdered())
        t *= 2.5f;
    t -= WholeDrop(timeOnBall, g_fGameMatchOnballDobackpassFactor);
    const u32 line = Line(passer);
    if (line == 0 || line == 1 || line == 3)
        t -= 40.0f;
    else if (line == 2)
        t += 80.0f;
    const u32 zone = frame.Zone(p);
    if (zone <= 2) {
        if (IsCloseBehind(passer, 0.25f))
            t *= 0.5f;
    } else if (zone <= 4) {
        if (IsCloseBehind(passer, 0.5f))
            t *= 0.3f;
    } else if (zone <= 6) {
        if (IsCloseBehind(passer, 0.5f))
            t *= 0.1f;
    } else {
        t = 0.0f;
    }
    const f32 a = AbsAngle(passer, frame.m_kGoal);
    const ZrPlayerTasksComponent* tasks = Tasks(passer);
    const bool opponentNear = tasks && tasks->IsOpponentNearPoint(p, 10.0f);
    if (a > DEG120 && opponentNear)
        t *= 0.67f;
    if (a < DEG90) {
        t *= 2.5f;
        if (!opponentNear)
            t += 250.0f;
    }
    if (frame.m_uState == 45)
        t = REJECT;
    if (frame.m_bSmallPitch)
        t /= 2.5f;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1)
        t *= 1.4f;
    if (HasFirstTeamOrder(passer))
        t *= 0.2f;
    if (zone >= 3 && !IsFacingAttackedGoal(team, passer))
        t *= 0.75f;
    // In training the threshold takes any pass that is not rejected: the scalings must not take a -999.9 too.
    if (frame.m_uState == 45)
        t = std::fmax(t, REJECT);
    return t;
}

void ZrPassCalculation::FindBackPass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                     const ZrPlayerEntity* lastPasser, f32 timeOnBall)
{
    PassCandidate& record = m_akCandidates[RECORD_BACK];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = BackPassThreshold(passer, team, timeOnBall);
    const bool keeper = frame.m_uState == 4;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, keeper))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const ZrVec3 c = LeadTowards(r, frame.m_kGoal, Distance(p, r) / 5.0f + 1.0f);
        f32 s = RateBackPass(passer, mate, c, team);
        if (mate == lastPasser)
            s -= 150.0f;
        Offer(record, t, s, mate, c, true);
    }
}

void ZrPassCalculation::FindFirstTimePass(ZrPlayerEntity* passer, const ZrTeamComponent& team,
                                          const ZrPlayerEntity* lastPasser)
{
    PassCandidate& record = m_akCandidates[RECORD_FIRST_TIME];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    if (IsTurnAction(passer))
        return;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    const bool pressed1 = IsClosingIn(passer, 1.0f);
    const bool defender = Line(passer) == 1;
    const bool facesOwn = Faces(passer, frame.m_kOwnGoal, DEG60);
    f32 t = pressed1 ? 250.0f : 400.0f;
    const f32 teamLine = team.GetLineMean(ZrTeamComponent::MEAN_LENGTH);
    const f32 theirLine = frame.m_pOpponents ? frame.m_pOpponents->GetLineMean(ZrTeamComponent::MEAN_LENGTH) : 0.0f;
    const f32 gap = std::fabs(teamLine - theirLine);
    const f32 pc = gap > 0.0f ? 100.0f * std::fabs(teamLine - p.m_fX) / gap : 0.0f;
    if (pc < 50.0f) {
        if (!pressed1 && defender)
            t *= 2.5f;
        if (facesOwn && IsClosingIn(passer, 1.5f))
            t *= 0.5f;
    } else if (pc < 67.0f) {
        if (facesOwn && IsClosingIn(passer, 1.25f))
            t *= 0.33f;
        if (!pressed1 && defender)
            t *= 2.0f;
    } else if (pc > 80.0f) {
        if (!pressed1 && defender)
            t *= 1.5f;
        if (facesOwn && pressed1)
            t *= 0.25f;
    }
    if (AbsAngle(passer, frame.m_kGoal) < DEG60)
        t *= 0.9f;
    const f32 dG = Distance(p, frame.m_kGoal);
    const u32 zone = frame.Zone(p);
    if (zone <= 1) {
        if (!team.IsPassLaneBlocked(passer, frame.m_kGoal, 2.0f, dG / 2.0f))
            t += 250.0f;
        else if (!team.IsPassLaneBlocked(passer, frame.m_kGoal, 1.0f, dG / 2.0f))
            t += 100.0f;
        else
            t -= 100.0f;
        const ZrPlayerTasksComponent* tasks = Tasks(passer);
        const f32 turn = tasks ? std::fabs(tasks->GetMovementAngleToPoint(frame.m_kGoal)) : 0.0f;
        if (zone == 0 && IsClosingIn(passer, 0.67f) && turn > DEG80)
            t *= 0.8f;
        if (zone == 1 && IsClosingIn(passer, 0.8f))
            t *= 0.9f;
    } else if (zone <= 4) {
        if (pressed1)
            t *= 0.8f;
    } else if (pressed1) {
        t *= 0.5f;
    }
    if (frame.m_bSmallPitch)
        t *= 0.5f;
    const ZrBallEntity* ball = frame.m_pMatch ? frame.m_pMatch->GetBall() : nullptr;
    const ZrVec3 ballAt = ball ? ball->GetTranslation() : p;
    const f32 v = MovementSpeedValue(passer);
    if (!frame.IsInsidePitch(ZrMatchVector::AddScaled(ballAt, passer->GetForward(), 1.5f * v + 1.5f), 0.18f))
        t = 0.0f;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(passer);
    if (!ai || !ai->GetContactPlan().m_vContactPoint.IsSet() || !(ai->GetContactPlan().m_fContactTime < FLT_MAX))
        return;
    const ZrVec3 contact = ai->GetContactPlan().m_vContactPoint;
    const f32 k = (ai->GetContactPlan().m_fContactTime - m_fUpdateTime) * Distance(contact, ballAt);
    const f32 contactToGoal = std::fabs(contact.m_fX - frame.m_kGoal.m_fX);
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, true))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        const f32 vr = MovementSpeedValue(mate);
        const ZrVec3 c1 = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.1f * vr * k);
        const bool c1Back = std::fabs(c1.m_fX - frame.m_kGoal.m_fX) > contactToGoal;
        f32 s = RateFirstTimePass(*this, passer, mate, c1, team);
        if (mate == lastPasser)
            s = c1Back ? 0.0f : s * 0.5f;
        Offer(record, t, s, mate, c1, false);
        ZrVec3 run(0.0f, 0.0f, 0.0f);
        if (GetFakeRunTarget(mate, run))
            Offer(record, t, RateFirstTimePass(*this, passer, mate, run, team) * 1.5f, mate, run, false);
        if (c1Back)
            continue;
        const ZrVec3 c3 = ZrMatchVector::AddScaled(r, mate->GetForward(), 0.2f * vr * (Distance(c1, contact) + k));
        f32 s3 = RateFirstTimePass(*this, passer, mate, c3, team);
        if (mate == lastPasser)
            s3 = 0.0f;
        Offer(record, t, s3, mate, c3, true);
    }
}

f32 ZrPassCalculation::WidePassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = 100.0f;
    if (!frame.IsInsidePitch(ZrMatchVector::AddScaled(p, passer->GetForward(), 3.0f), 0.18f))
        t = 0.0f;
    if (!team.IsPassLaneBlocked(passer, frame.m_kGoal, 1.5f, 10.0f))
        t += 50.0f;
    const f32 d = std::fmin(std::fabs(frame.PitchCentreY() - p.m_fY), 30.0f);
    t += (30.0f - d) * (30.0f - d);
    if (frame.Zone(p) > 1)
        t *= 2.0f;
    return t;
}

void ZrPassCalculation::FindWidePass(ZrPlayerEntity* passer, const ZrTeamComponent& team)
{
    PassCandidate& record = m_akCandidates[RECORD_WIDE];
    record.m_pkReceiver = nullptr;
    record.m_bTargetIsPosition = false;
    const Frame frame(team);
    const ZrVec3 p = Position(passer);
    f32 t = WidePassThreshold(passer, team);
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        ZrPlayerEntity* mate = team.GetPlayer(i);
        if (!IsEligible(mate, passer, false))
            continue;
        const ZrVec3 r = mate->GetTranslation();
        ZrVec3 run(0.0f, 0.0f, 0.0f);
        if (GetSupportRunTarget(mate, run)) {
            const ZrVec3 c = ZrMatchVector::AddScaled(r, ZrMatchVector::Unit(ZrMatchVector::Sub(run, p)),
                                                      Distance(p, run) / 3.5f + 2.5f);
            Offer(record, t, RateWidePass(passer, mate, c, team), mate, c, true);
        }
        const ZrVec3 toGoal = ZrMatchVector::Unit(ZrMatchVector::Sub(frame.m_kGoal, r));
        const f32 k = 0.4f * std::sqrt(ZrMatchVector::Sub(frame.m_kGoal, r).SquaredLength()) + 2.5f;
        const ZrVec3 c2(r.m_fX + toGoal.m_fX * k, r.m_fY, r.m_fZ + toGoal.m_fZ * k);
        if (Distance(c2, frame.m_kGoal) < 20.0f)
            Offer(record, t, RateWidePass(passer, mate, c2, team), mate, c2, true);
    }
}
