// ZrPhaseDirector: the clock of a career: the kind of the current day, the days lived of each kind, the state of
// the day's transition and the phase in force. The calendar, the schedule and the fades come with the game
// flow's own step.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"

class ZrPhaseDirector : public ZrDirector
{
public:
    enum DayType : u32
    {
        DAYTYPE_PLAYGROUND = 0,
        DAYTYPE_MATCH = 1,
    };
    // States of the day's transition; the day has ended in TRANSITION_DAY_SWITCHED.
    enum ETransitionState : u32
    {
        TRANSITION_ATTACHED = 0,
        TRANSITION_FADING_IN = 1,
        TRANSITION_DAY_RUNNING = 2,
        TRANSITION_FADING_OUT = 3,
        TRANSITION_DAY_SWITCHED = 4,
    };

    ZrPhaseDirector();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPhaseDirector* FindInLevel(const ZrComponentsTarget* level);

    DayType GetDayType() const { return m_eDayType; }
    // Sets the day's type, counts the day and posts its start-of-day event.
    void StartDay(DayType type);
    // Posts the end-of-day event of the current type, then ends the first day.
    void SwitchPhase();
    // True until the first day switch of this director.
    bool IsFirstPhase() const { return m_bFirstPhase; }
    u32 GetNumDaysByType(DayType type) const { return type <= DAYTYPE_MATCH ? m_aNumDaysByType[type] : 0; }
    u32 GetTransitionState() const { return m_eTransitionState; }
    bool IsEndingDay() const { return m_eTransitionState >= TRANSITION_FADING_OUT; }
    // The label of the phase in force, or the empty label.
    ZrLabel8 GetCurrentScheduledPhase() const { return m_kCurrentScheduledPhase; }
    void SetCurrentScheduledPhase(ZrLabel8 phase) { m_kCurrentScheduledPhase = phase; }

    bool m_bFirstPhase = true;
    DayType m_eDayType = DAYTYPE_PLAYGROUND;
    u32 m_aNumDaysByType[2] = {0, 0};

private:
    u32 m_eTransitionState = TRANSITION_ATTACHED;
    ZrLabel8 m_kCurrentScheduledPhase;
};
