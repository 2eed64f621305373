// ZrHeadlessMatch: a whole 3D match played without a window at fixed steps, for tests and benchmarks: the generated
// stadium's level with its match action log, the match activity with the teams and officials it makes, 28 players made
// by the player factory from the squads' match set-ups (22 on the pitch, three substitutes a side), the referee, his
// two assistants and the fourth official, and the ball; and a scripted double of the players' decisions (tests only;
// the game's decisions grow in the players' tasks) that takes (and whistles) the kick-offs, keeps the ball in play in
// the middle third, scores, puts the ball out, fouls, calls offside, makes substitutions, shows cards and takes the
// shoot-out's kicks, every choice drawn from one seed. Each state change is recorded with the clock, period, score
// and ball, so two runs can be compared byte for byte.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrCrtRand.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrPath.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrVec3.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/screens/ZrBtvScreen.h"
#include "io/ZrFileSystem.h"
#include "match/ZrGameEvents.h"
#include "match/ZrDivergenceCheckManager.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrMatchLineUpEntry.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAnnouncedPlayers.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestDataImages.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrOfficialEntities.h"
#include "world/ZrPlayerFactory.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

// The double of the players' decisions. It runs after the officials in the activity's update.
class ZrMatchDecisionsDouble : public ZrActivityComponent
{
public:
    enum EEvent : u32
    {
        EVENT_GOAL = 0,
        EVENT_THROW_IN,
        EVENT_WIDE,
        EVENT_FOUL,
        EVENT_OFFSIDE,
        EVENT_SUBSTITUTION,
        EVENT_CARD,
        EVENT_COUNT,
    };
    struct Change
    {
        u32 m_uState = 0;
        u32 m_uPrevious = 0;
        u32 m_uPeriod = 0;
        f32 m_fClock = 0.0f;
        u32 m_uAddedSeconds = 0;
        u32 m_auScore[2] = {};
    };

    // Goals off: no goal, no penalty (a tie stays level).
    ZrMatchDecisionsDouble(u32 seed, u32 eventsPerPeriod, bool goals)
        : m_kRandom(seed), m_uEventsPerPeriod(eventsPerPeriod), m_bGoals(goals)
    {
        SetName(ZrString8("DecisionsDouble"));
    }

    const std::vector<Change>& GetChanges() const { return m_kChanges; }
    const std::vector<u8>& GetTrace() const { return m_kTrace; }
    u32 GetEventsDone() const { return m_uEventsDone; }
    // The players' tasks place every restart of states 24 to 28 and the kick waits for both sides' readiness (off:
    // the restart is taken at once, the ball played from where it lies).
    void SetPlayersPlaceRestarts(bool on) { m_bPlayersPlaceRestarts = on; }
    // The kick-off taker's own task walks behind the ball and passes it (code 3 on his kick); this component only
    // plans the period's events once it is kicked off (off: the kick-off is placed and played by hand).
    void SetPlayersTakeKickOffs(bool on) { m_bPlayersTakeKickOffs = on; }
    // The shoot-out's kicks are taken by the players: the officials name each kicker from the sides' orders, the
    // kicking side calls the kick (the ball on the spot, everyone placed), the kicker walks up and shoots (off: each
    // kick is drawn and the ball left on the spot).
    void SetPlayersTakeShootOutKicks(bool on) { m_bPlayersTakeShootOutKicks = on; }
    bool TakesShootOutKicksByPlayers() const { return m_bPlayersTakeShootOutKicks; }
    // The placed restarts taken: the state, the taker and the seconds from the stoppage to the kick.
    struct PlacedRestart
    {
        u32 m_uState = 0;
        ZrPlayerEntity* m_pTaker = nullptr;
        f32 m_fWait = 0.0f;
    };
    const std::vector<PlacedRestart>& GetPlacedRestarts() const { return m_kPlacedRestarts; }
    u32 GetSubstitutionsDone(u32 side) const { return side < 2 ? m_auSubstitutions[side] : 0u; }
    // The added seconds last seen in each period before it ended.
    u32 GetLastAddedSeconds(u32 period) const { return period < 4 ? m_auLastAdded[period] : 0u; }
    // The added seconds last seen before the period's last minute, whether they ever rose within it, and the
    // clock last seen in the period.
    u32 GetAddedBeforeLastMinute(u32 period) const { return period < 4 ? m_auBeforeLastMinute[period] : 0u; }
    bool HasAddedTimeRisenInLastMinute(u32 period) const { return period < 4 && m_abRoseInLastMinute[period]; }
    f32 GetLastClock(u32 period) const { return period < 4 ? m_afLastClock[period] : 0.0f; }

    void Update(ZrUpdateContext& context) override
    {
        ZrMatchActivity* match = GetOwner() ? ZrRttiKindCast<ZrMatchActivity>(GetOwner()) : nullptr;
        ZrOfficialsComponent* officials = match ? match->GetOfficials() : nullptr;
        ZrBallEntity* ball = match ? match->GetBall() : nullptr;
        if (!officials || !ball || !match->GetTeamComponent(0) || !match->GetTeamComponent(1))
            return;
        m_fNow = context.GetUpdateTime();
        // This stand-in names the restart takers and places the restarts itself (the shoot-out's, when the players
        // take its kicks, are called by the kicking side).
        match->SetTeamsCallRestarts(m_bPlayersTakeShootOutKicks &&
                                     match->GetPeriod() == ZrMatchActivity::PERIOD_SHOOTOUT);
        if (match->GetPeriod() < 4) {
            const u32 period = match->GetPeriod();
            if (!officials->IsLastMinuteOfPeriod())
                m_auBeforeLastMinute[period] = match->m_uAddedSeconds;
            else if (match->m_uAddedSeconds > m_auLastAdded[period])
                m_abRoseInLastMinute[period] = true;
            m_auLastAdded[period] = match->m_uAddedSeconds;
            m_afLastClock[period] = match->GetMatchClock();
        }
        Record(*match);
        // The players wait while the referee shows a card.
        if (match->IsRefereeShowingCard())
            return;
        WalkExchangedPlayers(*match, context.GetUpdateTimeDelta());
        SwapArrivedSubstitutes(*match);
        const u32 state = match->GetMatchState();
        const bool delayOver = officials->IsOutOfPlayDelayOver();
        // The fourth official has begun an exchange: the players stop play for it.
        if (match->IsSubstitutionInProgress() && state != 21) {
            match->SetMatchState(21);
            return;
        }
        // The stand-in for the players' walk back to their kick-off places: each in his own half, standing there.
        if (state <= 2)
            PlaceForKickOff(*match);
        switch (state) {
        case 1:
            if (!m_bActed) {
                match->ResetForRestart();
                m_bActed = true;
            }
            break;
        case 2:
            if (delayOver && !m_bPlayersTakeKickOffs)
                KickOff(*match, *ball);
            break;
        case 3:
            if (!m_bPlayersTakeKickOffs)
                TakeKickOff(*match, *ball);
            else
                PlanPeriod(*match);
            break;
        case 4:
            // The players' kick-off may have gone from 2 to 4 between two of this component's updates.
            if (m_bPlayersTakeKickOffs)
                PlanPeriod(*match);
            Play(*match, *ball);
            break;
        case 17:
            // The foul's decision: a free kick unless the officials gave a penalty.
            if (Since() > 0.3f)
                match->SetMatchState(15);
            break;
        case 21:
            // The players walk on and off in their tasks, which end the stoppage; without an exchange under way
            // (no fourth official) it ends after a while.
            if (IsExchangeRunning(*match))
                break;
            if (Since() > 3.0f) {
                SwapSubstitutes(*match);
                match->RegisterSubstitutionDone();
            }
            break;
        case 23:
            // The celebrations are over.
            if (Since() > 1.5f)
                match->SetMatchState(8);
            break;
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            if (!m_bPlayersPlaceRestarts) {
                if (delayOver)
                    TakeRestart(*match, *ball, state);
                break;
            }
            // The taker is named and everyone placed once; the kick waits until both sides stand ready.
            if (!m_bActed) {
                m_bActed = true;
                PlaceForRestart(*match, state);
            }
            if (delayOver && match->GetTeamComponent(0)->IsReadyForRestart() &&
                match->GetTeamComponent(1)->IsReadyForRestart())
                TakePlacedRestart(*match, *ball, state);
            break;
        case 29:
            if (delayOver)
                TakeThrowIn(*match, *ball);
            break;
        case 37:
            ball->SetOwnerPlayer(nullptr);
            if (!officials->IsShootOutInterfaceDelayRunning() && Since() > 2.5f) {
                for (u32 side = 0; side < 2 && !m_bPlayersTakeShootOutKicks; ++side)
                    match->GetTeamComponent(side)->SetRestartTaker(match->GetTeam(side).m_kPlayers[10].Get());
                match->SetMatchState(38);
            }
            break;
        case 39:
            if (!m_bPlayersTakeShootOutKicks && delayOver && Since() > 1.0f)
                TakeShootOutKick(*match, *ball, *officials);
            break;
        case 43:
            // The managers' reset once the break is over.
            if (!officials->IsEndOfPeriodPause())
                match->ResetForKickOff();
            break;
        default:
            break;
        }
    }

private:
    struct Planned
    {
        f32 m_fClock = 0.0f;
        u32 m_uEvent = 0;
        u32 m_uSide = 0;
    };
    struct Pair
    {
        u32 m_uSide = 0;
        u32 m_uIn = 0;
        u32 m_uOut = 0;
    };

    f32 Since() const { return m_fNow - m_fStateSince; }
    u32 Draw(u32 range) { return range ? m_kRandom.Next() % range : 0u; }
    ZrPlayerEntity* Player(ZrMatchActivity& match, u32 side, u32 index)
    {
        std::vector<ZrRefPtr<ZrPlayerEntity>>& players = match.GetTeam(side).m_kPlayers;
        return index < players.size() ? players[index].Get() : nullptr;
    }
    u32 SideInPossession(ZrMatchActivity& match) const { return match.GetTeamComponent(0)->IsInPossession() ? 0 : 1; }
    void GivePossession(ZrMatchActivity& match, u32 side)
    {
        match.GetTeamComponent(side)->SetInPossession(true);
        match.GetTeamComponent(side ^ 1)->SetInPossession(false);
    }

    template <typename T> void Append(const T& value)
    {
        const u8* bytes = reinterpret_cast<const u8*>(&value);
        m_kTrace.insert(m_kTrace.end(), bytes, bytes + sizeof(T));
    }

    void Record(ZrMatchActivity& match)
    {
        const u32 state = match.GetMatchState();
        if (m_bRecorded && state == m_uLastState)
            return;
        // A placed restart the taker kicked on his own tick, before this component saw it.
        if (m_bPlayersPlaceRestarts && m_pPlacedTaker && m_uLastState >= 24 && m_uLastState <= 28) {
            m_kPlacedRestarts.push_back(PlacedRestart{m_uLastState, m_pPlacedTaker, Since()});
            m_pPlacedTaker = nullptr;
        }
        m_bRecorded = true;
        m_uLastState = state;
        m_fStateSince = m_fNow;
        m_bActed = false;
        Change change;
        change.m_uState = state;
        change.m_uPrevious = match.GetPreviousState();
        change.m_uPeriod = match.GetPeriod();
        change.m_fClock = match.GetMatchClock();
        change.m_uAddedSeconds = match.m_uAddedSeconds;
        change.m_auScore[0] = match.GetTeam(0).m_uScore;
        change.m_auScore[1] = match.GetTeam(1).m_uScore;
        m_kChanges.push_back(change);
        const ZrVec3 ball = match.GetBall()->GetTranslation();
        Append(state);
        Append(change.m_uPrevious);
        Append(change.m_uPeriod);
        Append(change.m_fClock);
        Append(change.m_uAddedSeconds);
        Append(change.m_auScore);
        Append(match.GetTeam(0).m_uShootoutGoals);
        Append(match.GetTeam(1).m_uShootoutGoals);
        Append(ball.m_fX);
        Append(ball.m_fY);
        Append(ball.m_fZ);
        Append(m_fNow);
    }

    void Hold(ZrBallEntity& ball, ZrPlayerEntity* player, const ZrVec3& at)
    {
        if (!player)
            return;
        player->SetTranslation(at);
        ball.SetTranslation(at);
        ball.SetOwnerPlayer(player);
    }

    void KickOff(ZrMatchActivity& match, ZrBallEntity& ball)
    {
        const u32 side = SideInPossession(match);
        ZrPlayerEntity* taker = Player(match, side, 10);
        match.GetTeamComponent(side)->SetRestartTaker(taker);
        match.SetRestartTaker(taker);
        ZrVec3 spot;
        ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
        Hold(ball, taker, spot);
        // The kick-off is whistled as the players' own kick-off task does.
        match.BlowWhistle();
        match.SetMatchState(3);
        match.StartPeriodClock();
        PlanPeriod(match);
    }

    // Every pitch player (goal to attack) stands in his own half: at his tasks' movement target when it lies there,
    // else where he stands, one in the other half mirrored into his own (at least 2 m from the halfway line); his
    // place becomes his movement target. With the players taking the kick-off, the side's kick-off pair and taker
    // walk by their own tasks, and only players with a target in their own half are placed, at it.
    void PlaceForKickOff(ZrMatchActivity& match)
    {
        ZrVec3 spot;
        ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);
        for (u32 side = 0; side < 2; ++side) {
            const ZrTeamComponent* team = match.GetTeamComponent(side);
            const f32 own = team->GetOwnGoal().m_fX > spot.m_fX ? 1.0f : -1.0f;
            for (const ZrRefPtr<ZrPlayerEntity>& player : match.GetTeam(side).m_kPlayers) {
                ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
                if (!tasks || player->GetLine() > ZrPlayerEntity::LINE_ATTACKER)
                    continue;
                const ZrVec3 at = player->GetTranslation();
                const bool pair = player.Get() == team->GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF) ||
                                  player.Get() == team->GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF_PARTNER);
                const bool chosen = team->IsInPossession() && (pair || team->GetRestartTaker() == player.Get());
                const ZrVec3& target = tasks->GetMoveTarget();
                const bool onPitch = std::fabs(target.m_fX) <= 53.0f && std::fabs(target.m_fY) <= 34.0f;
                const f32 ahead = (target.m_fX - spot.m_fX) * own;
                if (m_bPlayersTakeKickOffs && (chosen || ahead < 2.0f || !onPitch))
                    continue;
                const f32 depth = (at.m_fX - spot.m_fX) * own;
                ZrVec3 place(at.m_fX, at.m_fY, 0.0f);
                if (ahead >= 2.0f && onPitch)
                    place = ZrVec3(target.m_fX, target.m_fY, 0.0f);
                else if (depth < 0.0f)
                    place = ZrVec3(spot.m_fX + own * std::fmax(-depth, 2.0f), at.m_fY, 0.0f);
                player->SetTranslation(place);
                tasks->MoveTo(place, true);
            }
        }
    }

    void TakeKickOff(ZrMatchActivity& match, ZrBallEntity& ball)
    {
        const u32 side = SideInPossession(match);
        match.GetTeamComponent(side)->SetRestartTaker(nullptr);
        Hold(ball, Player(match, side, 9), ball.GetTranslation());
        match.SetMatchState(4);
    }

    // The events of the period just kicked off, at clock times between two minutes in and five before the end.
    void PlanPeriod(ZrMatchActivity& match)
    {
        const u32 period = match.GetPeriod();
        if (period >= 4 || m_uPlannedPeriod == period + 1)
            return;
        m_uPlannedPeriod = period + 1;
        const f32 starts[4] = {0.0f, 2700.0f, 5400.0f, 6300.0f};
        const f32 lengths[4] = {2700.0f, 2700.0f, 900.0f, 900.0f};
        m_kPlan.clear();
        m_uNext = 0;
        const u32 count = period < 2 ? m_uEventsPerPeriod : m_uEventsPerPeriod / 3;
        const f32 span = lengths[period] - 420.0f;
        for (u32 i = 0; i < count; ++i) {
            Planned planned;
            planned.m_fClock = starts[period] + 120.0f + span * f32(i + 1) / f32(count + 1);
            planned.m_uEvent = Draw(EVENT_COUNT);
            planned.m_uSide = Draw(2);
            if (!m_bGoals && planned.m_uEvent == EVENT_GOAL)
                planned.m_uEvent = EVENT_THROW_IN;
            m_kPlan.push_back(planned);
        }
    }

    void Play(ZrMatchActivity& match, ZrBallEntity& ball)
    {
        if (m_uNext < m_kPlan.size() && match.GetMatchClock() >= m_kPlan[m_uNext].m_fClock) {
            const Planned planned = m_kPlan[m_uNext++];
            ++m_uEventsDone;
            Act(match, ball, planned);
            return;
        }
        // The side in possession keeps the ball, passing it among its midfield in the middle third.
        const u32 side = SideInPossession(match);
        ZrPlayerEntity* holder = ball.GetOwnerPlayer();
        if (!holder || holder->GetTeam() != side || Draw(200) == 0)
            holder = Player(match, side, 5 + Draw(5));
        const f32 t = m_fNow;
        const ZrVec3 at(12.0f * std::sin(0.31f * t), 20.0f * std::sin(0.23f * t), 0.0f);
        Hold(ball, holder, at);
        if (Draw(500) == 0)
            GivePossession(match, side ^ 1);
    }

    void Act(ZrMatchActivity& match, ZrBallEntity& ball, const Planned& planned)
    {
        const u32 side = planned.m_uSide;
        ZrTeamComponent* team = match.GetTeamComponent(side);
        ZrPlayerEntity* player = Player(match, side, 1 + Draw(10));
        const ZrLabel8 pitch = match.GetPitchId();
        ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const ZrPitchInfo* info = pitches->FindPitch(pitch);
        const f32 halfLength = info->m_afDimensions[ZrPitchInfo::LENGTH] * 0.5f;
        const f32 halfWidth = info->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
        const f32 towards = team->GetAttackedGoal().m_fX > 0.0f ? 1.0f : -1.0f;
        switch (planned.m_uEvent) {
        case EVENT_GOAL:
            Shoot(match, ball, player, side);
            break;
        case EVENT_THROW_IN:
            Loose(ball, player, ZrVec3(f32(Draw(60)) - 30.0f, (Draw(2) ? 1.0f : -1.0f) * (halfWidth + 1.0f), 0.11f));
            break;
        case EVENT_WIDE:
            Loose(ball, player, ZrVec3(towards * (halfLength + 1.0f), 20.0f, 0.11f));
            break;
        case EVENT_FOUL: {
            // One foul in four in the fouler's own box (a penalty) when goals may fall.
            const bool inBox = m_bGoals && Draw(4) == 0;
            const ZrVec3 at = inBox ? ZrVec3(-towards * (halfLength - 8.0f), 4.0f, 0.0f)
                                    : ZrVec3(f32(Draw(50)) - 25.0f, f32(Draw(40)) - 20.0f, 0.0f);
            ball.SetOwnerPlayer(nullptr);
            GivePossession(match, side ^ 1);
            match.SetMatchState(17);
            match.RegisterFoul(player, at);
            if (Draw(3) == 0)
                match.RegisterCard(player, 1);
            break;
        }
        case EVENT_OFFSIDE:
            ball.SetOwnerPlayer(nullptr);
            GivePossession(match, side ^ 1);
            match.SetMatchState(12);
            break;
        case EVENT_SUBSTITUTION:
            // Through the fourth official when he is there, three a side at most (the requesters count).
            if (match.GetFourthOfficialTasks()) {
                const u32 bench = 11 + m_auSubstitutions[side] + m_auRequested[side];
                if (m_auSubstitutions[side] + m_auRequested[side] < 3 &&
                    match.RequestSubstitution(Player(match, side, bench), player)) {
                    ++m_auRequested[side];
                    m_kPairs.push_back(Pair{side, bench, OnPitchIndex(match, side, player)});
                }
            } else {
                match.SetSavedState(4);
                match.SetMatchState(21);
            }
            break;
        case EVENT_CARD:
            match.RegisterCard(player, 0);
            break;
        default:
            break;
        }
    }

    u32 OnPitchIndex(ZrMatchActivity& match, u32 side, ZrPlayerEntity* player)
    {
        for (u32 i = 0; i < 11; ++i)
            if (Player(match, side, i) == player)
                return i;
        return 0;
    }

    static bool IsExchanging(const ZrPlayerEntity* player)
    {
        using namespace ZrMatchPlayerStates;
        const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (!tasks)
            return false;
        for (ETaskState state : {TASK_SUB_ON_SOON, TASK_SUB_OFF, TASK_SUB_ON, TASK_SUBBED_OFF, TASK_SUB_CANCELLED,
                                 TASK_OFF})
            if (tasks->IsInFsmState(Task(state)))
                return true;
        return false;
    }
    bool IsExchangeRunning(ZrMatchActivity& match) const
    {
        using namespace ZrMatchPlayerStates;
        for (u32 side = 0; side < 2; ++side)
            for (const ZrRefPtr<ZrPlayerEntity>& player : match.GetTeam(side).m_kPlayers) {
                const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
                if (tasks && (tasks->IsInFsmState(Task(TASK_SUB_ON_SOON)) || tasks->IsInFsmState(Task(TASK_SUB_OFF)) ||
                              tasks->IsInFsmState(Task(TASK_SUB_ON))))
                    return true;
            }
        return false;
    }

    // The stand-in for the players' bodies while they walk on and off: a run of 7 m/s straight to the tasks'
    // movement target.
    void WalkExchangedPlayers(ZrMatchActivity& match, f32 delta)
    {
        for (u32 side = 0; side < 2; ++side)
            for (const ZrRefPtr<ZrPlayerEntity>& player : match.GetTeam(side).m_kPlayers) {
                if (!IsExchanging(player.Get()))
                    continue;
                const ZrVec3 at = player->GetTranslation();
                const ZrVec3& target = player->GetTasksComponent()->GetMoveTarget();
                const f32 dx = target.m_fX - at.m_fX;
                const f32 dy = target.m_fY - at.m_fY;
                const f32 distance = std::sqrt(dx * dx + dy * dy);
                const f32 step = std::fmin(distance, 7.0f * delta);
                if (distance > 0.0f)
                    player->SetTranslation(
                        ZrVec3(at.m_fX + dx / distance * step, at.m_fY + dy / distance * step, 0.0f));
            }
    }

    // An exchange whose substitute has come on swaps places in the team's order.
    void SwapArrivedSubstitutes(ZrMatchActivity& match)
    {
        for (size_t i = 0; i < m_kPairs.size();) {
            const Pair pair = m_kPairs[i];
            std::vector<ZrRefPtr<ZrPlayerEntity>>& players = match.GetTeam(pair.m_uSide).m_kPlayers;
            const ZrPlayerTasksComponent* tasks = players[pair.m_uIn]->GetTasksComponent();
            if (!tasks || players[pair.m_uIn]->GetLine() > 3 ||
                tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SUB_ON))) {
                ++i;
                continue;
            }
            std::swap(players[pair.m_uIn], players[pair.m_uOut]);
            --m_auRequested[pair.m_uSide];
            ++m_auSubstitutions[pair.m_uSide];
            m_kPairs.erase(m_kPairs.begin() + std::ptrdiff_t(i));
        }
    }

    // The team's taker by the restart (the goalkeeper at a goal kick), named and placed with everyone else.
    void PlaceForRestart(ZrMatchActivity& match, u32 state)
    {
        const u32 side = SideInPossession(match);
        ZrTeamComponent* team = match.GetTeamComponent(side);
        ZrVec3 spot;
        if (!match.GetOutOfPlayRestartPoint(spot))
            spot = match.GetBall()->GetTranslation();
        ZrPlayerEntity* taker = state == 27 ? Player(match, side, 0)
                                : state == 25 ? team->GetPenaltyTaker()
                                              : team->GetFreeKickTaker(spot);
        if (!taker)
            taker = Player(match, side, 4 + Draw(7));
        team->SetRestartTaker(taker);
        match.SetRestartTaker(taker);
        m_pPlacedTaker = taker;
        match.ResetForRestart();
    }

    void TakePlacedRestart(ZrMatchActivity& match, ZrBallEntity& ball, u32 state)
    {
        const u32 side = SideInPossession(match);
        ZrPlayerEntity* taker = match.GetTeamComponent(side)->GetRestartTaker();
        if (!taker)
            return;
        m_kPlacedRestarts.push_back(PlacedRestart{state, taker, Since()});
        m_pPlacedTaker = nullptr;
        // The taker kicks it himself through his task; only a kick he cannot make is played by hand.
        ZrPlayerTasksComponent* tasks = taker->GetTasksComponent();
        if (tasks && tasks->PrepareRestartKick())
            return;
        match.GetTeamComponent(side)->ClearWall();
        if (state == 25 && Draw(4) != 0) {
            match.SetMatchState(4);
            Shoot(match, ball, taker, side);
            return;
        }
        const ZrVec3 at = ball.GetTranslation();
        Hold(ball, taker, ZrVec3(at.m_fX * 0.7f, at.m_fY * 0.7f, 0.0f));
        match.GetTeamComponent(side)->SetRestartTaker(nullptr);
        match.SetMatchState(4);
    }

    // The exchanged players change places in their team's order: the substitute is on the pitch.
    void SwapSubstitutes(ZrMatchActivity& match)
    {
        for (const Pair& pair : m_kPairs) {
            std::vector<ZrRefPtr<ZrPlayerEntity>>& players = match.GetTeam(pair.m_uSide).m_kPlayers;
            std::swap(players[pair.m_uIn], players[pair.m_uOut]);
            --m_auRequested[pair.m_uSide];
            ++m_auSubstitutions[pair.m_uSide];
        }
        m_kPairs.clear();
    }

    // The ball goes free from the player to the point (beyond a line: the officials rule it out).
    void Loose(ZrBallEntity& ball, ZrPlayerEntity* player, const ZrVec3& at)
    {
        ball.SetOwnerPlayer(nullptr);
        ball.SetLastToucher(player);
        ball.SetTranslation(at);
    }

    void Shoot(ZrMatchActivity& match, ZrBallEntity& ball, ZrPlayerEntity* player, u32 side)
    {
        const ZrVec3& goal = match.GetTeamComponent(side)->GetAttackedGoal();
        const f32 towards = goal.m_fX > 0.0f ? 1.0f : -1.0f;
        // Beyond the goal line inside the posts: the officials rule it a goal, which the scorer's decision logs.
        Loose(ball, player, ZrVec3(goal.m_fX + towards * 1.0f, goal.m_fY + 1.0f, 1.0f));
    }

    void TakeRestart(ZrMatchActivity& match, ZrBallEntity& ball, u32 state)
    {
        const u32 side = SideInPossession(match);
        ZrPlayerEntity* taker = Player(match, side, state == 27 ? 0 : 4 + Draw(7));
        match.PlaceBallAtRestartPoint();
        if (state == 25 && Draw(4) != 0) {
            match.SetMatchState(4);
            Shoot(match, ball, taker, side);
            return;
        }
        // Played at once towards the middle.
        const ZrVec3 at = ball.GetTranslation();
        Hold(ball, taker, ZrVec3(at.m_fX * 0.7f, at.m_fY * 0.7f, 0.0f));
        match.SetMatchState(4);
    }

    void TakeThrowIn(ZrMatchActivity& match, ZrBallEntity& ball)
    {
        const u32 side = SideInPossession(match);
        ZrPlayerEntity* taker = Player(match, side, 2 + Draw(2));
        match.GetTeamComponent(side)->SetRestartTaker(taker);
        match.PlaceBallAtRestartPoint();
        // Thrown from behind the line, five metres in.
        ZrVec3 at = ball.GetTranslation();
        at.m_fY += at.m_fY > 0.0f ? -5.0f : 5.0f;
        Loose(ball, taker, at);
        match.SetMatchState(31);
    }

    void TakeShootOutKick(ZrMatchActivity& match, ZrBallEntity& ball, const ZrOfficialsComponent& officials)
    {
        const u32 kicking = officials.IsSecondKickersTurn() ? 1 : 0;
        if (Draw(4) != 0)
            match.GetTeamComponent(kicking)->CountGoal();
        ZrVec3 spot;
        if (!match.GetOutOfPlayRestartPoint(spot))
            spot = ZrVec3(0.0f, 0.0f, 0.11f);
        Loose(ball, Player(match, kicking, 10), spot);
        match.SetMatchState(40);
    }

    ZrCrtRand m_kRandom;
    u32 m_uEventsPerPeriod;
    bool m_bGoals;
    std::vector<Planned> m_kPlan;
    size_t m_uNext = 0;
    u32 m_uPlannedPeriod = 0;
    u32 m_uEventsDone = 0;
    f32 m_fNow = 0.0f;
    f32 m_fStateSince = 0.0f;
    u32 m_uLastState = 0;
    bool m_bRecorded = false;
    bool m_bActed = false;
    bool m_bPlayersTakeShootOutKicks = false;
    u32 m_auLastAdded[4] = {};
    u32 m_auBeforeLastMinute[4] = {};
    bool m_abRoseInLastMinute[4] = {};
    f32 m_afLastClock[4] = {};
    u32 m_auSubstitutions[2] = {};
    u32 m_auRequested[2] = {};
    std::vector<Pair> m_kPairs;
    std::vector<Change> m_kChanges;
    bool m_bPlayersPlaceRestarts = false;
    bool m_bPlayersTakeKickOffs = false;
    std::vector<PlacedRestart> m_kPlacedRestarts;
    ZrPlayerEntity* m_pPlacedTaker = nullptr;
    std::vector<u8> m_kTrace;
};

// The level, the activity, the players and the decisions of one match.
class ZrHeadlessMatch
{
public:
    static constexpr f32 STEP = 1.0f / 50.0f;

    static constexpr u32 PLAYERS_PER_SIDE = 14;
    // A 4-4-2 in the team's position roles (ZrMatchTypes::PlayerPosition), keeper first.
    static constexpr u32 LINE_UP_ROLES[11] = {0, 2, 4, 4, 2, 8, 10, 10, 8, 13, 13};

    // The data folder is the build tree's (the stadium's scenes and the players' models are generated there); it is
    // the current folder while the frame lives. False (logged) when the pitches, the stadium or the players cannot be
    // read or the match cannot be set up.
    bool SetUp(u32 seed, bool cupTie, u32 eventsPerPeriod, bool goals, const char* gamedataFolder)
    {
        ZrLogger::Create();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!ZrEventsManager::Instance())
            ZrEventsManager::Create();
        // What earlier users of the process left queued goes first: the players' announcements, all of one priority,
        // then come out of an empty queue in one order in every run, so each player stands where he does in a fresh
        // process.
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        // The fourth official's board loads its digit textures, as the game's start-up makes the manager.
        if (!ZrTextureManager::IsInitialized()) {
            m_bMadeTextureManager = ZrTextureManager::Create();
            ZrTexture::CreateStatic();
        }
        // The stadium's physics scene is made while its level loads, as in the game.
        if (!m_kPhysics.Start())
            return Fail("the physics manager could not be made");
        // The game's generators start from fixed states (a seed setting of -1 asks the clock), before the match's
        // entities draw from them as they join and again once everything is made: a run depends on the double's seed
        // alone.
        FixGenerators();
        if (!ZrFileSystem::InitDrives() || !ZrFileSystem::GetCurrentDir(m_kFolder))
            return Fail("the drives could not be read");
        ZrString16 folder;
        folder.FromUtf8(gamedataFolder);
        m_bFolderChanged = ZrFileSystem::SetCurrentDir(ZrPath(folder.CStr()), true);
        if (!m_bFolderChanged)
            return Fail("the data folder could not be entered");
        // The pitches an earlier start left (the application module's) are read again from this folder.
        if (!m_kDocuments.IsReady() || (!ZrPitchUtility::Instance() && !ZrPitchUtility::CreateInstance()) ||
            !ZrPitchUtility::Instance()->LoadPitches())
            return Fail("the bundled pitches could not be read");
        if (m_bWorldRows && !TakeWorldRows(gamedataFolder))
            return false;
        if (m_kInDataFolder && !m_kInDataFolder())
            return Fail("the data folder's own set-up failed");
        m_kLevel = new ZrLevel();
        if (!LoadStadium())
            return false;
        m_kActions = new ZrMatchActionManager();
        if (!m_kLevel->AttachComponent(m_kActions.Get()))
            return Fail("the action log did not join the level");
        m_kMatch = new ZrMatchActivity();
        if (!m_kLevel->AttachActivity(m_kMatch.Get()))
            return Fail("the match activity did not join the level");
        if (!m_kMatch->InitializeMatch(ZrLabel8("BigPitch"), false, cupTie))
            return Fail("the match could not be initialised");
        if (cupTie)
            m_kMatch->SetExtraTimeRules(true, 0, 0, 1);
        std::vector<ZrRefPtr<ZrPlayerEntity>> made;
        if (m_bByManager) {
            // The entrance first: the manager stages the players beside it.
            m_kMatch->InitStadiumPositions();
            if (!SetUpThroughManager())
                return false;
        } else if (!MakePlayers(made)) {
            return false;
        }
        // Eleven on the pitch and three substitutes a side, in the order the factory announced them.
        for (u32 side = 0; side < 2 && !m_bByManager; ++side) {
            for (u32 i = 0; i < PLAYERS_PER_SIDE; ++i) {
                ZrPlayerEntity* player = made[side * PLAYERS_PER_SIDE + i].Get();
                player->SetRole(i < 11 ? LINE_UP_ROLES[i] : ZrTeamComponent::ROLE_SUBSTITUTE);
                player->SetMatchState(i < 11 ? 0 : ZrPlayerEntity::BENCH_STATE);
                player->SetShirtNumber(i32(i + 1));
                if (!m_kMatch->AttachPlayer(player, side * PLAYERS_PER_SIDE + i) ||
                    !m_kMatch->AddPlayerToTeam(player, side))
                    return Fail("a player could not join the match");
                player->SetMode(ZrPlayerEntity::MODE_MATCH);
                if (!player->GetTasksComponent())
                    return Fail("a player has no tasks");
            }
        }
        // The entrance and the benches' seats from the stadium's level.
        m_kMatch->InitStadiumPositions();
        if (m_bByManager) {
            if (!TakeManagersOfficials())
                return false;
        } else if (!MakeOfficials()) {
            return false;
        }
        m_kDecisions = new ZrMatchDecisionsDouble(seed, eventsPerPeriod, goals);
        if (!m_kMatch->AttachComponent(m_kDecisions.Get()))
            return Fail("the decisions did not join the match");
        m_kMatch->ResetForKickOff();
        m_kMatch->SetMatchRunning(true);
        m_kMatch->ReleaseKickOffHold();
        m_kContext.SetUpdateTimeDelta(STEP);
        FixGenerators();
        return true;
    }

    // The players come from a match description through the match manager and its set-up workflow (run inline:
    // the scheduler is stopped while the frame lives), instead of straight from the player factory.
    // On workers: the scheduler runs the workflow, the players' files loading on its workers and the manager's jobs
    // on this thread, which runs its tasks until the set-up is done (then the scheduler stops, as for the inline
    // set-up).
    // Leaving: the manager leaves the level as soon as its set-up is submitted, before a job of it ran; the match
    // keeps no player then.
    void UseMatchManager(bool byManager, bool onWorkers = false, bool leaving = false)
    {
        m_bByManager = byManager;
        m_bOnWorkers = onWorkers;
        m_bLeaving = leaving;
    }
    // The players are rows of two squads of the generated world (its databases read from the data folder's "DB"),
    // the first played league's first squad at home and the next active squad away, so that the collections dress
    // each in his own face, number and name: each side's first entry is a first-role goalkeeper, the next thirteen
    // the squad's other players in its order (off: no row, the plain footballer).
    void UseWorldRows(bool on) { m_bWorldRows = on; }
    // Run once the data folder is entered, before the level and the match are made (as the game loads its
    // databases before a match).
    void RunInDataFolder(std::function<bool()> step) { m_kInDataFolder = std::move(step); }
    // The row of the side's entry (null without world rows).
    ZrPlayerData GetRow(u32 side, u32 entry) const
    {
        return side < 2 && entry < PLAYERS_PER_SIDE ? m_aakRows[side][entry] : ZrPlayerData();
    }
    ZrSquadData GetSquad(u32 side) const { return side < 2 ? m_akSquads[side] : ZrSquadData(); }
    ZrMatchManager* GetMatchManager() const { return m_kManager.Get(); }
    ZrMatchSetup* GetMatchDescription() const { return m_kDescription.Get(); }

    // The divergence check joins the level first (attachment order 0), recording or replaying the file its settings
    // name; detached with the level.
    bool AttachDivergenceCheck()
    {
        m_kDivergence = new ZrDivergenceCheckManager();
        return m_kLevel && m_kLevel->AttachComponent(m_kDivergence.Get(), 0);
    }
    // Closes the divergence file (its last snapshot written); the manager and its history stay.
    void DetachDivergenceCheck()
    {
        if (m_kLevel && m_kDivergence)
            m_kLevel->DetachComponent(m_kDivergence.Get());
    }
    ZrDivergenceCheckManager* GetDivergenceCheck() const { return m_kDivergence.Get(); }

    ~ZrHeadlessMatch()
    {
        if (m_kLevel) {
            if (m_kMatch) {
                m_kMatch->DetachAllEntities();
                m_kMatch->DetachAllComponents(false);
            }
            m_kLevel->DetachAll();
        }
        m_kDecisions = nullptr;
        m_kDivergence = nullptr;
        m_kManager = nullptr;
        m_kDescription = nullptr;
        m_kFourth = nullptr;
        m_kReferee = nullptr;
        m_akAssistants[0] = nullptr;
        m_akAssistants[1] = nullptr;
        m_kMatch = nullptr;
        m_kActions = nullptr;
        m_kSetups = nullptr;
        m_kLevel = nullptr;
        m_kPhysics.Stop();
        ZrPitchUtility::DestroyInstance();
        if (ZrPlayerFactory::HasJobLists())
            ZrPlayerFactory::DestroyPendingJobs();
        if (m_bMadeJobLists)
            ZrPlayerFactory::DestroyJobLists();
        // The officials' posts (the report, the shoot-out) hold them in the queue: dropped while the engine that
        // frees their models still runs.
        if (ZrEventsManager::Instance()) {
            ZrEventsManager::Destroy();
            ZrEventsManager::Create();
        }
        if (m_bMadeTextureManager)
            ZrTextureManager::Destroy();
        if (m_bFolderChanged)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
        if (m_bRestartScheduler)
            ZrTaskScheduler::Start();
    }

    // The fixed step of the frames (1/50 s unless set).
    void SetStep(f32 step) { m_kContext.SetUpdateTimeDelta(step); }
    // The decisions double leaves the match: the test drives its states itself.
    bool DetachDecisions() { return m_kMatch && m_kDecisions && m_kMatch->DetachComponent(m_kDecisions.Get()); }
    void Step()
    {
        // The frame's tests take or place the restarts themselves (its decisions double, or the test by hand); the
        // shoot-out's kicks taken by the players are called by the kicking side.
        if (m_kMatch)
            m_kMatch->SetTeamsCallRestarts(m_kDecisions && m_kDecisions->TakesShootOutKicksByPlayers() &&
                                           m_kMatch->GetPeriod() == ZrMatchActivity::PERIOD_SHOOTOUT);
        m_kLevel->Update(m_kContext);
        ++m_uSteps;
    }
    // Steps until the report is due after the final whistle; false when the steps run out first.
    bool PlayToTheEnd(u32 maximumSteps)
    {
        ZrOfficialsComponent* officials = m_kMatch->GetOfficials();
        while (m_uSteps < maximumSteps) {
            Step();
            if (m_kMatch->GetMatchState() == ZrMatchActivity::STATE_MATCH_OVER && !officials->IsReportDelayRunning())
                return true;
        }
        return false;
    }

    // The action log as bytes: kind, time, the acting player's side (2 for none) and place, in order.
    std::vector<u8> ActionLogBytes() const
    {
        std::vector<u8> out;
        for (const ZrMatchAction& action : m_kActions->GetActions()) {
            const u32 side = action.m_kPlayer ? action.m_kPlayer->GetTeam() : 2u;
            const f32 values[3] = {action.m_fTime, action.m_kPosition.m_fX, action.m_kPosition.m_fY};
            const u32 words[2] = {action.m_uKind, side};
            const u8* a = reinterpret_cast<const u8*>(words);
            const u8* b = reinterpret_cast<const u8*>(values);
            out.insert(out.end(), a, a + sizeof(words));
            out.insert(out.end(), b, b + sizeof(values));
        }
        return out;
    }

    ZrLevel* GetLevel() const { return m_kLevel.Get(); }
    ZrMatchActivity* GetMatch() const { return m_kMatch.Get(); }
    ZrRefereeEntity* GetReferee() const { return m_kReferee.Get(); }
    ZrAssistantRefereeEntity* GetAssistant(u32 index) const
    {
        return index < 2 ? m_akAssistants[index].Get() : nullptr;
    }
    Zr4thOfficialEntity* GetFourthOfficial() const { return m_kFourth.Get(); }
    ZrMatchDecisionsDouble* GetDecisions() const { return m_kDecisions.Get(); }
    ZrMatchActionManager* GetActions() const { return m_kActions.Get(); }
    u32 GetSteps() const { return m_uSteps; }

    ZrAiAgentSetupManager* GetSetups() const { return m_kSetups.Get(); }

private:
    // The frame's own officials: bare models with their match AI and tasks, the fourth official holding the game's
    // board from its file.
    bool MakeOfficials()
    {
        m_kFourth = new Zr4thOfficialEntity();
        if (!m_kFourth->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()) ||
            !m_kFourth->AttachComponent(ZrRefPtr<ZrForthOffTaskComponent>(new ZrForthOffTaskComponent()).Get()) ||
            !m_kFourth->AttachComponent(ZrRefPtr<Zr4thOfficialAiComponent>(new Zr4thOfficialAiComponent()).Get()) ||
            !m_kMatch->AttachEntity(m_kFourth.Get(), 100))
            return Fail("the fourth official could not join the match");
        // He holds the game's board: its file, generated model and painted digits.
        ZrRefPtr<ZrEntity> board(ZrEntity::DynamicCast(
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(u"Object\\Common\\Referee\\Board\\XML\\Board.xml"),
                                              ZrEntity::GetStaticRtti(), nullptr)
                .Get()));
        if (!board)
            return Fail("the fourth official's board could not be made");
        if (!ZrForthOffBoardComponent::FindIn(board.Get()))
            return Fail("the fourth official's board has no board component");
        if (!m_kMatch->AttachEntity(board.Get(), 104))
            return Fail("the fourth official's board could not join the match");
        m_kFourth->SetHeldObject(board.Get());
        m_kReferee = new ZrRefereeEntity();
        if (!m_kReferee->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()) ||
            !m_kReferee->AttachComponent(ZrRefPtr<ZrRefereeAiComponent>(new ZrRefereeAiComponent()).Get()) ||
            !m_kReferee->AttachComponent(ZrRefPtr<ZrRefTaskComponent>(new ZrRefTaskComponent()).Get()) ||
            !m_kMatch->AttachEntity(m_kReferee.Get(), 101))
            return Fail("the referee could not join the match");
        // The first assistant covers the half of larger x along touch line B, the second the other.
        for (u32 i = 0; i < 2; ++i) {
            m_akAssistants[i] = new ZrAssistantRefereeEntity();
            if (!m_akAssistants[i]->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()) ||
                !m_akAssistants[i]->AttachComponent(
                    ZrRefPtr<ZrAssistantRefereeAiComponent>(new ZrAssistantRefereeAiComponent()).Get()) ||
                !m_akAssistants[i]->AttachComponent(
                    ZrRefPtr<ZrAssistRefTaskComponent>(new ZrAssistRefTaskComponent()).Get()) ||
                !m_kMatch->AttachEntity(m_akAssistants[i].Get(), 102 + i))
                return Fail("an assistant referee could not join the match");
        }
        m_kMatch->SetOfficials(m_kReferee.Get(), m_akAssistants[0].Get(), m_akAssistants[1].Get(), m_kFourth.Get());
        for (u32 i = 0; i < 2; ++i)
            if (!ZrAssistRefTaskComponent::FindIn(m_akAssistants[i].Get())
                     ->AttachToMatch(m_kMatch.Get(), m_akAssistants[i].Get(), i == 0))
                return Fail("an assistant referee could not be attached to the match");
        if (!ZrForthOffTaskComponent::FindIn(m_kFourth.Get())->Initialize(m_kMatch.Get(), m_kFourth.Get()))
            return Fail("the fourth official could not be initialised");
        if (!ZrRefTaskComponent::FindIn(m_kReferee.Get())->AttachToMatch(m_kMatch.Get(), m_kReferee.Get()))
            return Fail("the referee could not be attached to the match");
        return true;
    }

    // The officials the match manager made from their files, with the AI and tasks their entities make.
    bool TakeManagersOfficials()
    {
        m_kReferee = m_kManager->GetReferee(0);
        for (u32 i = 0; i < 2; ++i)
            m_akAssistants[i] = m_kManager->GetAssistant(0, i);
        m_kFourth = m_kManager->GetFourthOfficial(0);
        if (!m_kReferee || !m_akAssistants[0] || !m_akAssistants[1] || !m_kFourth)
            return Fail("the match manager did not make every official");
        if (!ZrRefTaskComponent::FindIn(m_kReferee.Get()) || !ZrRefereeAiComponent::FindIn(m_kReferee.Get()) ||
            !ZrForthOffTaskComponent::FindIn(m_kFourth.Get()) || !Zr4thOfficialAiComponent::FindIn(m_kFourth.Get()))
            return Fail("an official of the match manager has no match AI or tasks");
        return true;
    }

    bool Fail(const char* what)
    {
        ZR_LOG_ERROR("ZrHeadlessMatch: %s\n", what);
        return false;
    }

    static void FixGenerators()
    {
        ZrRandomizer::SeedAll();
        i32 state = 7919;
        for (ZrRandomizer* generator = ZrRandomizer::GetFirst(); generator; generator = generator->GetNext())
            generator->SetState(state += 104729);
    }

    // The small stadium's document as the match screen asks for it (by day, neutral look), attached to the level.
    bool LoadStadium()
    {
        const ZrBtvScreen::LevelRequest request = ZrBtvScreen::MakeLevelRequest(
            ZrBtvScreen::SquadLook(), "ZrMatchTestScreen", 0, ZrBtvScreen::PLAYGROUND_SMALL_STADIUM, 0, 0, 15);
        ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
        for (const auto& [key, value] : request.m_kParameters)
            parameters->SetParam(key, value);
        ZrGameStream stream(nullptr, parameters.Get(), ZrGameStream::MODE_LOAD);
        if (!stream.Load(ZrPath(request.m_pDocument), false)) {
            ZR_LOG_ERROR("ZrHeadlessMatch: the stadium could not be loaded: %s\n", stream.GetLastErrorMessage().CStr());
            return false;
        }
        if (!m_kLevel->AttachLoadedScene(stream.GetScene(), nullptr))
            return Fail("the stadium did not join the level");
        return true;
    }

    // A friendly of two sides of 14 (a 4-4-2 and three substitutes, the first of them a goalkeeper) without rows,
    // set up by the match manager on the stadium pitch.
    bool SetUpThroughManager()
    {
        m_kSetups = new ZrAiAgentSetupManager();
        if (!m_kLevel->AttachComponent(m_kSetups.Get()))
            return Fail("the agents' set-ups did not join the level");
        if (ZrTaskScheduler::Get()) {
            if (!m_bOnWorkers)
                ZrTaskScheduler::Shutdown();
            m_bRestartScheduler = true;
        } else if (m_bOnWorkers && !ZrTaskScheduler::Start()) {
            return Fail("the task scheduler could not start");
        }
        if (!ZrPlayerFactory::HasJobLists()) {
            ZrPlayerFactory::CreateJobLists();
            m_bMadeJobLists = true;
        }
        m_kManager = new ZrMatchManager();
        m_kManager->SetLevel(m_kLevel.Get());
        if (!m_kLevel->AttachComponent(m_kManager.Get(), 100))
            return Fail("the match manager did not join the level");
        m_kDescription = new ZrMatchSetup();
        for (u32 side = 0; side < 2; ++side) {
            ZrMatchSetup::Side& record = m_kDescription->GetSide(side);
            for (u32 i = 0; i < PLAYERS_PER_SIDE; ++i) {
                const i32 kind = i < 11 ? i32(LINE_UP_ROLES[i]) : i32(ZrTeamComponent::ROLE_SUBSTITUTE);
                // No line: the frame places its players by their roles itself, not by formation places.
                record.m_vEntries.push_back(
                    ZrMatchLineUpEntry(m_aakRows[side][i].GetRecord(), kind, 0, -1, 0, i == 11 ? 64 : 0));
            }
        }
        if (!m_kManager->StartMatch(m_kDescription.Get()))
            return Fail("the match manager did not start the match");
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        context->SetRunsInlineWithoutScheduler(true);
        if (!m_kManager->SetUpTeams(m_kDescription.Get(), context.Get()))
            return Fail("the match manager did not set the teams up");
        if (m_bLeaving && !m_kLevel->DetachComponent(m_kManager.Get()))
            return Fail("the match manager could not leave the level");
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
            ZrTaskJobSlot* slot = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);
            // What is left of a cancelled set-up runs out (its jobs do nothing): this thread's tasks until none is
            // runnable twenty times running.
            for (u32 idle = 0, i = 0; m_bLeaving && idle < 20 && i < 2000; ++i) {
                if (scheduler->RunTasks(slot, 5)) {
                    idle = 0;
                } else {
                    ++idle;
                    ZrSleep(1);
                }
            }
            // Bounded: a set-up that never finishes fails the frame instead of hanging it.
            for (u32 i = 0; i < 200000 && !m_kManager->IsSetUpDone(); ++i)
                if (!scheduler->RunTasks(slot, 5))
                    ZrSleep(1);
            scheduler->DestroyJobSlot(slot);
            ZrTaskScheduler::Shutdown();
            if (!m_kManager->IsSetUpDone())
                return Fail("the set-up on the workers did not finish");
        }
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        for (u32 side = 0; side < 2 && !m_bLeaving; ++side) {
            if (m_kMatch->GetTeam(side).m_kPlayers.size() != PLAYERS_PER_SIDE)
                return Fail("the match manager did not place every player");
            for (u32 i = 0; i < PLAYERS_PER_SIDE; ++i)
                if (!m_kMatch->GetTeam(side).m_kPlayers[i]->GetTasksComponent())
                    return Fail("a player has no tasks");
        }
        return true;
    }

    // Two squads of the world and their players' rows for the entries; false (logged) when the databases do not
    // load or no two squads of a goalkeeper and thirteen others are found.
    bool TakeWorldRows(const char* gamedataFolder)
    {
        ZrTestStartDataModel();
        if (!ZrDataDatabase::Instance())
            ZrDataDatabase::CreateInstance();
        if (!ZrTestLoadGameDatabases(gamedataFolder))
            return Fail("the world's databases could not be read");
        m_akSquads[0] = ZrSquadData(ZrTestFirstPlayedLeagueSquad());
        ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
        for (u32 slot = 0; !m_akSquads[0].IsNull() && m_akSquads[1].IsNull() && members &&
                           slot < members->GetRowCount();
             ++slot) {
            const ZrDbRowRef row = members->GetRowAt(slot);
            if (row.IsEmpty() || !ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
                continue;
            const ZrSquadData other(ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord);
            if (!other.IsNull() && other.GetRecord() != m_akSquads[0].GetRecord())
                m_akSquads[1] = other;
        }
        for (u32 side = 0; side < 2; ++side) {
            if (m_akSquads[side].IsNull())
                return Fail("the world has no two squads");
            ZrPlayerList players;
            m_akSquads[side].GetPlayers(players);
            u32 others = 1;
            for (const ZrPlayerData& player : players) {
                if (player.IsFirstRoleGoalkeeper() && m_aakRows[side][0].IsNull())
                    m_aakRows[side][0] = player;
                else if (others < PLAYERS_PER_SIDE)
                    m_aakRows[side][others++] = player;
            }
            if (m_aakRows[side][0].IsNull() || others < PLAYERS_PER_SIDE)
                return Fail("a squad of the world has no goalkeeper and thirteen others");
        }
        return true;
    }

    // Both sides' players through the squads' match set-ups and the factory's tasks, run in order on this thread
    // (the scheduler is stopped while the frame lives): each side's first is its goalkeeper, dressed in its kit. The
    // rows are none (no database is bound).
    bool MakePlayers(std::vector<ZrRefPtr<ZrPlayerEntity>>& out)
    {
        m_kSetups = new ZrAiAgentSetupManager();
        if (!m_kLevel->AttachComponent(m_kSetups.Get()))
            return Fail("the agents' set-ups did not join the level");
        if (ZrTaskScheduler::Get()) {
            ZrTaskScheduler::Shutdown();
            m_bRestartScheduler = true;
        }
        if (!ZrPlayerFactory::HasJobLists()) {
            ZrPlayerFactory::CreateJobLists();
            m_bMadeJobLists = true;
        }
        ZrAnnouncedPlayers announced;
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->Subscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        context->SetRunsInlineWithoutScheduler(true);
        context->BeginWorkflow();
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < PLAYERS_PER_SIDE; ++i)
                ZrPlayerFactory::InstantiatePlayer(m_aakRows[side][i], ZrLabel8("MatchPlayer"),
                                                   ZrLabel8("MatchGoalkeeper"), side, i == 0, m_kSetups.Get(),
                                                   context.Get());
        context->EndWorkflow();
        events->DispatchQueuedMessages();
        events->Unsubscribe(&g_kEventGameSinglePlayerLoaded, ZrEventDelegate{&announced, &ZrAnnouncedPlayers::OnSingle});
        events->ApplyPendingSubscriptions();
        if (announced.m_aPlayers.size() != 2 * PLAYERS_PER_SIDE)
            return Fail("the player factory did not make every player");
        out = std::move(announced.m_aPlayers);
        // The rows' players in the entries' order (the announcements follow the loads' ends).
        if (m_bWorldRows) {
            std::vector<ZrRefPtr<ZrPlayerEntity>> ordered;
            for (u32 side = 0; side < 2; ++side)
                for (u32 i = 0; i < PLAYERS_PER_SIDE; ++i)
                    for (const ZrRefPtr<ZrPlayerEntity>& player : out)
                        if (player->GetDataComponent() &&
                            player->GetDataComponent()->GetPlayerData().GetRecord() == m_aakRows[side][i].GetRecord())
                            ordered.push_back(player);
            if (ordered.size() != out.size())
                return Fail("a row's player is missing");
            out = std::move(ordered);
        }
        return true;
    }

    ZrTestPhysicsScope m_kPhysics;
    ZrPath m_kFolder;
    bool m_bFolderChanged = false;
    bool m_bRestartScheduler = false;
    bool m_bMadeTextureManager = false;
    bool m_bMadeJobLists = false;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrAiAgentSetupManager> m_kSetups;
    ZrRefPtr<ZrMatchActionManager> m_kActions;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrMatchDecisionsDouble> m_kDecisions;
    ZrRefPtr<ZrDivergenceCheckManager> m_kDivergence;
    ZrRefPtr<ZrMatchManager> m_kManager;
    ZrRefPtr<ZrMatchSetup> m_kDescription;
    bool m_bByManager = false;
    bool m_bWorldRows = false;
    std::function<bool()> m_kInDataFolder;
    ZrSquadData m_akSquads[2];
    ZrPlayerData m_aakRows[2][PLAYERS_PER_SIDE];
    bool m_bOnWorkers = false;
    bool m_bLeaving = false;
    ZrRefPtr<Zr4thOfficialEntity> m_kFourth;
    ZrRefPtr<ZrRefereeEntity> m_kReferee;
    ZrRefPtr<ZrAssistantRefereeEntity> m_akAssistants[2];
    ZrUpdateContext m_kContext;
    u32 m_uSteps = 0;
};

// Steps the frame until the match reaches the state (false when the steps run out first).
inline bool ZrStepUntilMatchState(ZrHeadlessMatch& frame, u32 state, u32 steps)
{
    for (u32 i = 0; i < steps; ++i) {
        if (frame.GetMatch()->GetMatchState() == state)
            return true;
        frame.Step();
    }
    return frame.GetMatch()->GetMatchState() == state;
}

// The frame's line-up leaves the players' formation places unset: each player on the pitch is given his role's
// place, the pairs split across the width, so his target follows the match state.
inline void ZrGiveFormationPlaces(ZrMatchActivity& match)
{
    // RIGHT 0, LEFT 1, CENTRE 2.
    static const i32 SIDES[11] = {2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            ZrPlayerEntity* player = match.GetTeam(side).m_kPlayers[i].Get();
            player->GetPositionComponent()->SetPosition(SIDES[i], 0, i, i32(player->GetRole()), 0,
                                                        i32(player->GetLine()), &match);
        }
}
