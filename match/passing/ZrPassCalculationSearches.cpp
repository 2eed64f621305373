// ZrPassCalculation: the records and the entry searches (near goal, lead pass, into space, counter, to feet,
// forward): each walks the team in its order and keeps the best candidate whose score beats its threshold.
#include "match/passing/ZrPassCalculation.h"

#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrUpdateContext.h"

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
