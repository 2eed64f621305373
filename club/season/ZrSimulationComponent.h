// ZrSimulationComponent: drives the season from the club world: its first attach starts or resumes the season, each
// match day records the user's match and plays the other clubs' matches of the day, scripts ask for transfer
// markets at the end of a match day, and the user's fixtures become scheduled events of the club calendar. Its
// reflected fields (the competition manager among them) are saved with the level; the random states travel in the
// season record (SaveSeasonRecord / LoadSeasonRecord).
#pragma once

#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "season/simulation/ZrMatchSimulator.h"

class ZrDivisionManager;
class ZrEventMessage;
class ZrGameTimer;
class ZrPlayerTransfer;
class ZrStream;

class ZrSimulationComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // One entry per uDivisionType of a Divisions row (0 to 4).
    static constexpr u32 DIVISION_TYPES = 5;

    ZrSimulationComponent();
    ~ZrSimulationComponent() override;
    ZrSimulationComponent(const ZrSimulationComponent&) = delete;
    ZrSimulationComponent& operator=(const ZrSimulationComponent&) = delete;

    // The first attach starts or resumes the season; true when the competition manager exists.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    //--- script methods
    // Turns the user's fixtures not yet added into scheduled events of the owner's calendar.
    void AddFixtureEvents();
    // One simulation step of every division for the date, with the rules of completed rounds.
    void UpdateSimulation(const ZrDate& date);
    // Every division's matches up to the date (one day more with nextDay), again while round rules fire.
    void UpdateSimulationUntil(const ZrDate& date, bool nextDay);
    void RequestTransferMarket(bool summer);

    //--- callers of the game flow
    // The user's match of the current day is recorded, then the rest of that day is simulated.
    void ProcessUserMatchOfTheDay();
    void RecordUserMatchResult(const ZrMatchSimulator::UserMatchSummary& summary, bool flag);
    // The match skip: the user's calendar match simulated from the minute and recorded, then the rest of its day;
    // false when the match is unknown or stays unplayed.
    bool SimulateUserMatch(u32 calendarMatch, u8 minute);
    // A user's match played in 3D: written through the division's simulator (SaveMatchResult), then recorded as a
    // played match (round, group position), the rest of its day simulated and the energy updated after it; false,
    // logged, when the match is unknown, its division not held or the match already played.
    bool RecordPlayedUserMatch(const ZrMatchSimulator::PlayedMatch& played);
    // The transfer market at once, without the checks of the end of a match day.
    void RunTransferMarketNow();
    // The end of a match day, played or skipped: a requested transfer window runs (outside the first season when
    // that is off), and the request is spent.
    void EndMatchDay();
    u32 GetNewPlayersCount() const;
    void SimulateUntilLastSeasonDate();

    //--- saving: the divisions' random states, ratings and players' run-time fields beside the Main image
    bool SaveSeasonRecord(ZrStream* out) const;
    // Restores into the held competition manager (made when missing); false (logged) for a damaged record. A
    // resumed career reads it before the first attach, which then keeps the divisions as the record left them.
    bool LoadSeasonRecord(ZrStream* in);

    ZrDivisionManager* GetCompetitionManager() const { return m_spCompetitionManager; }
    ZrPlayerTransfer* GetTransferEngine() const { return m_kTransfer.Get(); }
    bool IsInitialised() const { return m_bInitialised; }
    // The level's game timer (through its time-management component); null without one.
    ZrGameTimer* GetGameTimer() const;

    // Counted reference.
    ZrDivisionManager* m_spCompetitionManager = nullptr;
    // The engine of the last market; null before the first.
    ZrRefPtr<ZrPlayerTransfer> m_kTransfer;
    ZrDate m_aLastMatchAddedDate[DIVISION_TYPES];
    bool m_bInitialised = false;
    bool m_bMarketRequest = false;
    bool m_bIsSummerTransfer = false;
    bool m_bMarketDone = false;
    bool m_bDatabaseInit = false;

private:
    void InitializeSeason(u32 year);
    void GenerateSeasonCompetitions(const ZrDate& start);
    void RunTransferMarket();
    void SetSubscriptions(bool on);
    bool MakeCompetitionManager();
    static void OnEndOfMatchDay(void* object, const ZrEventMessage& message);
    static void OnStartOfPlaygroundDay(void* object, const ZrEventMessage& message);

    bool m_bSubscribed = false;
    bool m_bSeasonRecordLoaded = false;
};
