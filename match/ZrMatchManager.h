// ZrMatchManager: owns the life of the matches a screen runs: two match instances (0 the match played on the stadium
// pitch, 1 the small one of the club grounds), each bound to a match description and the level's match activity,
// and the end of a match, which places the user's squad in its league and ends the game day once no instance runs.
// An instance's players and ball are made from its description's line-ups; they move once the match's agents run.
#pragma once

#include "core/ZrRefPtr.h"
#include "data/ZrMatchSetup.h"
#include "scene/ZrComponent.h"

class ZrEventMessage;
class ZrLevel;
class ZrBallEntity;
class ZrMatchActivity;
class ZrPlayerEntity;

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
    };

    ZrMatchManager();
    ~ZrMatchManager() override;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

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
    // Number of days this manager ended.
    u32 GetEndedDays() const { return m_uEndedDays; }

private:
    static void OnEndOfMatch(void* object, const ZrEventMessage& message);
    void EndOfMatch(ZrMatchActivity* activity, u32 skipped);
    void PlaceUserSquadInLeague();
    static void CreateTeams(ZrMatchSetup& setup, ZrMatchActivity& activity);

    MatchInstance m_akInstances[INSTANCE_COUNT];
    ZrLevel* m_pLevel = nullptr;
    bool m_bSubscribed = false;
    u32 m_uEndedDays = 0;
};
