// ZrPhaseDirector: the clock of a career. It decides which kind of day comes next from its calendar file, follows
// the named phases of the day's schedule, runs the calendar days' command lists, leads the fade out and in between
// two days and tells the game by events that a day starts and ends.
#pragma once

#include "ai/ZrDirector.h"
#include "game/flow/ZrPhaseSetupEvent.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "rtti/ZrRttiGenericType.h"

#include <map>
#include <vector>

class ZrEventMessage;
class ZrSimulationComponent;
class ZrMatchSetup;

class ZrPhaseDirector : public ZrDirector
{
public:
    enum DayType : u32
    {
        DAYTYPE_PLAYGROUND = 0,
        DAYTYPE_MATCH = 1,
    };
    // A calendar day whose type text was not recognised; it runs as a club-grounds day when it comes.
    static constexpr u32 DAYTYPE_UNKNOWN = 2;
    // No forced type for the following days.
    static constexpr u32 FORCED_NONE = 2;
    // States of the day's transition; the day has ended in TRANSITION_DAY_SWITCHED.
    enum ETransitionState : u32
    {
        TRANSITION_ATTACHED = 0,
        TRANSITION_FADING_IN = 1,
        TRANSITION_DAY_RUNNING = 2,
        TRANSITION_FADING_OUT = 3,
        TRANSITION_DAY_SWITCHED = 4,
    };
    // Calendars longer than this are cut (outside input).
    static constexpr u32 MAX_CALENDAR_DAYS = 4096;

    struct DaySpecification
    {
        ZrLabel8 m_kName;
        u32 m_eDayType = DAYTYPE_PLAYGROUND;
        // Trigger label value -> its command list, shared by copies.
        std::map<u32, ZrRefPtr<ZrPhaseSetupEvent>> m_kCommandsByTrigger;
    };

    ZrPhaseDirector();
    ~ZrPhaseDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPhaseDirector* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The planner's step; a running club-grounds day also ends by itself once its clock reaches the next midnight.
    void Update(ZrUpdateContext& context) override;

    //-----------------------------------------------------------------------------
    // Days
    //-----------------------------------------------------------------------------

    DayType GetDayType() const { return m_eDayType; }
    DayType GetNextDayType() const { return m_eNextDayType; }
    // Empties the day list and reads the calendar file; false when the file could not be read whole.
    bool LoadCalendar(const ZrPath& path);
    const std::vector<DaySpecification>& GetDaySpecifications() const { return m_aDaySpecifications; }
    // Called by the hosting screen once its level is ready: schedule, start-of-day event, day counts.
    void StartDay(DayType type);
    // Starts the end of the day (a fade out) while the day runs; nothing otherwise.
    void TriggerEndOfPhaseTransition();
    // Ends the current day: prepares the next one and posts the phase skip, end-of-day and post-skip events.
    void SwitchPhase();
    // The match manager's end of the day: SwitchPhase.
    void EndDay() override { SwitchPhase(); }
    // Fills the description with the user's match of the date; false (logged) when there is none.
    bool FindUserMatchForDate(const ZrDate& date, ZrMatchSetup* setup);
    // A calendar day of that name becomes the next one; false when none has it.
    bool SetNextDaySpecification(ZrLabel8 day) override;
    // The calendar's "Callback" at the start of a club day: nothing more is due then, the day runs as it starts.
    static bool OnWeekStarts();
    // True between the day switch and the next screen's take-over.
    bool IsSkippingPhase() const { return m_eTransitionState == TRANSITION_DAY_SWITCHED; }
    // True until the first day switch of this director.
    bool IsFirstPhase() const { return m_bFirstPhase; }
    u32 GetNumDaysByType(DayType type) const { return type <= DAYTYPE_MATCH ? m_aNumDaysByType[type] : 0; }
    // The same for scripts and club life, which know the day type as its number.
    u32 GetNumDaysOfDayType(u32 type) const { return type <= DAYTYPE_MATCH ? m_aNumDaysByType[type] : 0; }
    u32 GetTransitionState() const { return m_eTransitionState; }
    bool IsEndingDay() const { return m_eTransitionState >= TRANSITION_FADING_OUT; }
    u32 GetNextWeekSeason() const { return m_uNextWeekSeason; }
    u32 GetNextWeekSeasonNumber() const { return m_uNextWeekSeasonNumber; }
    // A market is done and the user's club bought players: the next club-grounds day starts with their presentation.
    bool HasNewPlayersToPresent() const;

    //-----------------------------------------------------------------------------
    // Phases of the day's schedule
    //-----------------------------------------------------------------------------

    // The label of the schedule entry in force now, or the empty label.
    ZrLabel8 GetCurrentScheduledPhase() const;
    // Today's dates of the start and end of the entry in force now; false outside every entry.
    bool GetCurrentScheduledPhaseBounds(ZrDate& start, ZrDate& end) const;
    // Jumps the game time to the start of the next phase that is not a transition phase; never past the end of a
    // running day, which then ends.
    void SkipToNextScheduledPhase();
    // The moment the running day ends by itself (the first midnight after the clock it ran with); false before the
    // day's first running step and after its end began.
    bool GetDayEndDate(ZrDate& out) const;
    // The club grounds' skip first drops what is pending: a fade-in still running ends, so the skip acts on a
    // running day.
    void ClearPendingState()
    {
        if (m_eTransitionState == TRANSITION_FADING_IN)
            m_eTransitionState = TRANSITION_DAY_RUNNING;
    }
    // SkipToNextScheduledPhase when the current phase is a transition phase.
    void SkipTransitions();
    // A club-grounds day the automatic skip ends only once the level's clock has run this many seconds past the
    // day's start (its fade-in's end; a headless training session); 0, the default, ends it at once. Not saved:
    // the day's screen sets it after StartDay, which drops it, and it holds that day only.
    void HoldAutomaticSkip(f32 seconds);
    // The held day runs: from its start until the step strictly past the hold.
    bool IsHoldingAutomaticSkip() const { return m_bSkipHeld; }

    // Reflected fields, in registration order.
    bool m_bFirstPhase = true;
    ZrDate m_kPhaseStartGameTime;
    DayType m_eDayType = DAYTYPE_PLAYGROUND;
    u32 m_aNumDaysByType[2] = {0, 0};
    u32 m_uNextWeekSeasonNumber = 1;
    u32 m_uDaySpecificationIndex = 0;

private:
    // "Now": the level game clock's date; the director's start date without a clock.
    ZrDate Now() const;
    // The level's game timer's seconds; 0 without one.
    f32 LevelClock() const;
    void SetNow(const ZrDate& date);
    // Step 1 of the schedule lookups: the start of the entry in force when the current one ends.
    bool AdvanceToNextEntry(ZrDate& date) const;
    void SkipTransitionEntries(ZrDate& date) const;
    // The day switch's move to the next entry, whatever the advance answers.
    void SkipToNextEntry();
    void PrepareNextDay();
    ZrSimulationComponent* FindSimulation() const;
    // A forced club-grounds day in place of a match day: the season is simulated through that match day.
    void SimulateSkippedMatchDay();
    void RunCommands(ZrLabel8 trigger);

    static void OnLevelLoaded(void* object, const ZrEventMessage& message);
    static void OnWorldIconsRebuilt(void* object, const ZrEventMessage& message);
    static void OnFadeOutCompleted(void* object, const ZrEventMessage& message);
    static void OnFadeInCompleted(void* object, const ZrEventMessage& message);
    static void OnPostPhaseSkip(void* object, const ZrEventMessage& message);
    static void OnPlaygroundSkip(void* object, const ZrEventMessage& message);
    void Subscribe(bool subscribe);

    u32 m_uNextWeekSeason = 1;
    DayType m_eNextDayType = DAYTYPE_PLAYGROUND;
    u32 m_eForcedNextDayType = FORCED_NONE;
    u32 m_eTransitionState = TRANSITION_ATTACHED;
    std::vector<DaySpecification> m_aDaySpecifications;
    u32 m_uNextDaySpecificationIndex = 0;
    bool m_bSubscribed = false;
    // Set at the day's first running step, from the clock then (the screens place the day after StartDay).
    bool m_bDayEndKnown = false;
    // The held automatic skip: its length and the level clock it started from.
    f32 m_fSkipHold = 0.0f;
    f32 m_fSkipHoldStart = 0.0f;
    bool m_bSkipHeld = false;
    ZrDate m_kDayEndDate;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhaseDirector::DayType);
