// ZrUserSquadManager: the club level's view of the user's squad: the roster as user-player values, the club-world
// entity of each player once it has loaded, the pairing of the two, the one-player-per-step mood cycle, the team
// dynamics at the start of each club day, and the counting and league queries that scripts and club events ask.
#pragma once

#include "club/ZrVice.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayer.h"
#include "data/ZrUserSquadData.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrEntity;
class ZrEventMessage;
class ZrPlayerBaseEntity;
class ZrTaskContext;

class ZrUserSquadManager : public ZrLevelComponent
{
public:
    // One roster entry and its entity (null until the entity has loaded).
    struct PlayerEntityPair
    {
        const ZrUserPlayer* m_pPlayer;
        ZrPlayerBaseEntity* m_pEntity;
        // His Players record: it outlives his user data when he leaves the club.
        u32 m_uPlayerRecord = 0;
    };
    // A row of a league chart: the squad and its goal counts (read as 8-bit values).
    struct ChartRow
    {
        u32 m_uSquad;
        u8 m_uGoalsScored;
        u8 m_uGoalsTaken;
    };

    ZrUserSquadManager();
    ~ZrUserSquadManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrUserSquadManager* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    // Stores the squad, fills the roster and one unpaired entry per roster player.
    void SetUserSquad(const ZrSquadData& squad);
    // The entity of the first pair whose roster entry is the player's Players record; null when none.
    ZrPlayerBaseEntity* FindEntityOfPlayer(const ZrUserPlayer& player) const;
    ZrPlayerBaseEntity* FindEntityOfPlayerRecord(u32 playerRecord) const;
    // The first loaded entity whose player's first name or surname equals the name.
    ZrPlayerBaseEntity* FindEntityByName(const ZrStringBase16& name) const;
    // Gives a staff entity's non-player data component the squad's staff record of the type; nothing for an
    // entity without one, an unknown type or no squad.
    void SetPersonNonPlayerData(i32 type, ZrEntity* person) const;
    // The handler of "ZR_GAME_SINGLE_PLAYER_LOADED", for a message whose data is the entity.
    void OnSinglePlayerLoaded(ZrPlayerBaseEntity* entity);
    void OnStartOfPlaygroundDay();
    // One mood-cycle step of the given level time; paused clocks pass 0 and do nothing.
    void AdvanceMoodCycle(f32 seconds);

    //--- script methods
    // The roster's entities, goalkeepers and others each up to their limit, standing on the training area.
    void GeneratePlayersEntities(u32 maxGoalkeepers, u32 maxOthers, ZrLabel8 fieldSetup, ZrLabel8 goalkeeperSetup,
                                 ZrTaskContext* context);
    // The user's side of the stadium match in its formation's order: a loaded player moves from his activity and
    // is activated by the game director; any other is asked of the level's agent set-up manager.
    void GeneratePlayersEntitiesStadiumLockers(ZrLabel8 fieldSetup, ZrLabel8 goalkeeperSetup, ZrTaskContext* context);
    u32 GetNumPlayers() const { return u32(m_vPlayerEntities.size()); }
    // Callers check the count first: an index beyond it answers null.
    ZrPlayerBaseEntity* GetPlayerAt(u32 index) const;
    ZrUserSquadData GetUserSquadData() const { return m_kUserSquadData; }
    u32 GetNumberAddictionsOverThreshold(f32 threshold) const;
    u32 GetNumberPlayersInMoodRange(i32 low, i32 high) const;
    u32 GetNumberAddictedPlayersOverThreshold(f32 threshold) const;
    u32 GetNumberTrainedPlayers() const;
    // Loaded players whose planner attribute "HasBeenInAFreeTimeActivityToday" is true.
    u32 GetNumberFreeTimePlayers() const;
    void GenerateToastsForTransferMarket();
    bool IsLeagueMaxGoalScorer() const;
    bool IsLeagueMinGoalConceder() const;
    bool HadMatchComeback(u32 margin) const;
    bool IsEasternEuropean() const;
    bool IsUSA() const;
    // The most players at or over the threshold of the vice whose planners flag one enabled building activity of
    // the vice; 0 without a building activity manager or such an activity.
    u32 GetMaxAddictedPlayersSharingActivity(ZrVice vice, f32 threshold) const;

    //--- the league facts over a chart in chart order
    static bool IsMaxGoalScorer(const std::vector<ChartRow>& chart, u32 squad);
    static bool IsMinGoalConceder(const std::vector<ChartRow>& chart, u32 squad);
    // The comeback walk over a played match of the squad.
    static bool IsComeback(const ZrCalendarMatchData& match, u32 squad, u32 margin);

    const std::vector<ZrUserPlayer>& GetUserPlayers() const { return m_vUserPlayers; }
    const std::vector<PlayerEntityPair>& GetPairs() const { return m_vPlayerEntityPairs; }
    u32 GetNextMoodUpdateIndex() const { return m_uNextMoodUpdateIndex; }
    f32 GetMoodUpdateTime() const { return m_fMoodUpdateTime; }

private:
    static void OnSinglePlayerLoadedEvent(void* object, const ZrEventMessage& message);
    static void OnStartOfPlaygroundDayEvent(void* object, const ZrEventMessage& message);
    // The chart of the squad's first league for the level's season (the simulation component's entry of it), in
    // the chart order; empty without a league, a simulation component or its entry.
    void BuildLeagueChart(std::vector<ChartRow>& chart) const;
    void GetLeagueNationIcons(std::vector<u8>& icons) const;
    // The index-th player made is lit by the grounds' lights and stands in the rows over the training area (where
    // he was made without the area).
    void PlaceOnGrounds(ZrPlayerBaseEntity* entity, u32 index) const;

    ZrSquadData m_kUserSquad;
    ZrUserSquadData m_kUserSquadData;
    std::vector<ZrPlayerBaseEntity*> m_vPlayerEntities;
    std::vector<ZrUserPlayer> m_vUserPlayers;
    std::vector<PlayerEntityPair> m_vPlayerEntityPairs;
    u32 m_uNextMoodUpdateIndex = 0;
    f32 m_fMoodUpdateTime = 0.0f;
    bool m_bSubscribed = false;
};
