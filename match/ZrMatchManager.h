// ZrMatchManager: owns the life of the matches a screen runs: two match instances (0 the match played on the stadium
// pitch, 1 the small one of the club grounds), each bound to a match description and the level's match activity,
// and the end of a match, which places the user's squad in its league and ends the game day once no instance runs.
// An instance's players and ball are made from its description's line-ups; they move once the match's agents run.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrPath.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "core/ZrVec3.h"
#include "data/ZrMatchSetup.h"
#include "match/ZrMatchKitClash.h"
#include "scene/ZrComponent.h"
#include "world/ZrEntityFactory.h"

class ZrEventMessage;
class ZrLevel;
class ZrBallEntity;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrEntity;
class ZrRefereeEntity;
class ZrAssistantRefereeEntity;
class Zr4thOfficialEntity;
class ZrUpdateContext;
class ZrTaskContext;
class ZrTaskWorkflow;
class ZrPlayerData;

#include <memory>
#include <vector>

class ZrMatchManager : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 INSTANCE_COUNT = 2;

    struct MatchInstance
    {
        ZrRefPtr<ZrMatchSetup> m_kSetup;
        ZrRefPtr<ZrMatchActivity> m_kActivity;
        bool m_bRunning = false;
        bool m_bPrepared = false;
        u32 m_uLastTeamInfoMinute = 0;
        ZrRefPtr<ZrRefereeEntity> m_kReferee;
        ZrRefPtr<ZrAssistantRefereeEntity> m_akAssistants[2];
        ZrRefPtr<Zr4thOfficialEntity> m_kFourthOfficial;
        // Each side's players in line-up order (starting slots first, bench after), with the side's kits.
        std::vector<ZrRefPtr<ZrPlayerEntity>> m_akPlayers[2];
        u32 m_auKit[2] = {};
        u32 m_auGoalkeeperKit[2] = {};
    };

    ZrMatchManager();
    ~ZrMatchManager() override;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Nothing for a time step of 0; otherwise the teams' information is refreshed on its schedule.
    void Update(ZrUpdateContext& context) override;

    // The level whose activity, clock, simulation and phase director the manager uses; the screen sets it.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrLevel* GetLevel() const { return m_pLevel; }

    // Stores the description in its instance, moves the level clock to its date (when it has one) and binds the
    // level's match activity; false without an activity.
    bool StartMatch(ZrMatchSetup* setup);
    // The instance is bound to a description and an activity.
    bool IsInstanceSetUp(u32 index) const;
    // Binds the description's teams: each side's team component joins the activity (once) with the side's squad
    // and line-up, the line-up entries become its players (the bench off the pitch) and the activity gets its ball,
    // once; the instance runs.
    bool SetUpTeams(ZrMatchSetup* setup);
    // The set-up on the task system: the kits, then one workflow in the context whose jobs (main thread) activate
    // the instance, make each line-up entry's agent (a player already living in the club world keeps his entity)
    // and place him, finish each side once its players are placed, and the officials. The workflow is submitted
    // before the call returns; a context that runs inline has run it. False without a bound instance.
    bool SetUpTeams(ZrMatchSetup* setup, ZrTaskContext* context);
    // "PlayerHome7" for entry 7 of side 0, "PlayerAway7" for side 1.
    static ZrString8 GetAgentName(u32 side, u32 entry);
    // Where a player waits before he walks on: beside the stadium entrance, one metre a player along the pitch.
    ZrVec3 GetStagingPosition(u32 index, u32 side) const;
    // Puts the entity at its line-up entry: into the side's array and the activity, assigned, staged and given his
    // target. False when the activity refuses him.
    bool PlaceMatchPlayer(ZrPlayerEntity* entity, u32 index, u32 side, bool bench, u32 entry);
    ZrPlayerEntity* GetSidePlayer(u32 index, u32 side, u32 entry) const;
    u32 GetPendingJobCount() const { return u32(m_kJobs.size()); }
    // No set-up workflow, or the last one has run (or was cancelled).
    bool IsSetUpDone() const;
    // Once per instance: both sides' squads prepared for the match.
    void PrepareInstance(u32 index);
    // Drops the activity and the flags; the description stays. False when the activity cannot leave its level.
    bool ReleaseInstance(u32 index);
    // The instance of the activity; null (logged) when none holds it.
    MatchInstance* FindInstance(const ZrMatchActivity* activity);

    MatchInstance* GetInstance(u32 index) { return index < INSTANCE_COUNT ? &m_akInstances[index] : nullptr; }
    ZrMatchActivity* GetMatchActivity(u32 index) const;
    // Player n of team t (0 home, 1 away) and the ball of an instance; null where the instance has none.
    ZrPlayerEntity* GetPlayer(u32 index, u32 team, u32 n) const;
    ZrBallEntity* GetBall(u32 index) const;
    bool IsInstanceRunning(u32 index) const { return index < INSTANCE_COUNT && m_akInstances[index].m_bRunning; }
    //--- kits and officials
    // The kits of both sides that do not clash and the referee kit apart from them; false when no combination
    // qualified (the default choice is kept and used).
    bool ResolveKitClash(ZrMatchSetup& setup);
    const ZrMatchKitClash::Choice& GetKitChoice() const { return m_kKitChoice; }
    // A choice made elsewhere (a replayed or scripted match), taken as ResolveKitClash would leave it.
    void SetKitChoice(const ZrMatchKitClash::Choice& choice) { m_kKitChoice = choice; }
    // The referee, both assistants with their flags and the fourth official with his board in the referee kit
    // chosen, attached to the instance's activity; a file that cannot be loaded leaves its field empty.
    void CreateOfficials(u32 index);
    // The officials' entity files for a referee kit (0..4): the referee's, and assistant 0's or 1's.
    static ZrPath GetRefereeKitPath(u32 kit);
    static ZrPath GetAssistantKitPath(u32 assistant, u32 kit);
    ZrRefereeEntity* GetReferee(u32 index) const;
    ZrAssistantRefereeEntity* GetAssistant(u32 index, u32 assistant) const;
    Zr4thOfficialEntity* GetFourthOfficial(u32 index) const;

    //--- team information
    // The minutes between two refreshes of the teams' information in a period at a match minute (0 for a period
    // outside 0..3).
    static u32 GetTeamInfoInterval(u32 period, u32 minute);
    // Instance 0's teams are flagged for a refresh when the interval has passed since the last one.
    void UpdateTeamInfo();

    // Number of days this manager ended.
    u32 GetEndedDays() const { return m_uEndedDays; }

private:
    // A job of the set-up workflow; owned by the manager until it detaches.
    class SetUpJob : public ZrTaskJob
    {
    public:
        enum EKind : u32
        {
            ACTIVATE = 0,
            PLACE_AGENT,
            FINISH_SIDE,
        };
        SetUpJob(ZrMatchManager* manager, u32 kind, u32 index, u32 side) :
            m_pManager(manager), m_uKind(kind), m_uIndex(index), m_uSide(side)
        {
        }
        void Invoke() override
        {
            if (m_pManager)
                m_pManager->RunJob(*this);
        }
        ZrMatchManager* m_pManager;
        u32 m_uKind;
        u32 m_uIndex;
        u32 m_uSide;
        u32 m_uEntry = 0;
        bool m_bBench = false;
        ZrLabel8 m_kAgent;
        // The agent's creation, read when the placement runs.
        ZrRefPtr<ZrEntityFactory::EntityHandler> m_kHandler;
    };
    ZrTask* AddJobTask(SetUpJob* job);
    void RunJob(const SetUpJob& job);
    // Cancels the set-up workflow and frees its jobs.
    void CancelSetUp();
    void CreateSide(u32 index, u32 side, ZrMatchSetup& setup, ZrTaskContext* context, ZrTask* activation);
    static void OnEndOfMatch(void* object, const ZrEventMessage& message);
    void EndOfMatch(ZrMatchActivity* activity, u32 skipped);
    void PlaceUserSquadInLeague();
    static void CreateTeams(ZrMatchSetup& setup, ZrMatchActivity& activity);

    ZrRefPtr<ZrTaskContext> m_kTaskContext;
    // The last set-up workflow (counted), cancelled when the manager detaches.
    ZrTaskWorkflow* m_pWorkflow = nullptr;
    // While a set-up is built: the placement task made last (held by the workflow).
    ZrTask* m_pLastPlacement = nullptr;
    std::vector<std::unique_ptr<SetUpJob>> m_kJobs;
    MatchInstance m_akInstances[INSTANCE_COUNT];
    ZrMatchKitClash::Choice m_kKitChoice;
    ZrLevel* m_pLevel = nullptr;
    bool m_bSubscribed = false;
    u32 m_uEndedDays = 0;
};
