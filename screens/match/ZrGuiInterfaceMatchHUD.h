// ZrGuiInterfaceMatchHUD: the match's heads-up display as the match screen feeds it: the teams, their goals, the clock
// with its period text and added time, the shoot-out panel and the result panel; its result-closed and legend
// delegate lists. Headless it keeps what it was told, which is what a drawn one would show.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "gui/ZrGuiInterface.h"

class ZrGuiInterfaceMatchHUD : public ZrGuiInterface
{
public:
    // The phase in which the HUD takes the teams.
    static constexpr u32 PHASE_READY = 3;

    struct Clock
    {
        u32 m_uMinute = 0;
        u32 m_uSecond = 0;
        ZrString8 m_strPeriodText;
        bool m_bStopped = false;
        u32 m_uAddedMinutes = 0;
        bool m_bAddedTimeFlag = false;
        bool m_bAddedTimeShown = false;
    };
    struct Shootout
    {
        u32 m_auGoals[2] = {0, 0};
        u32 m_uKicks = 0;
        u32 m_uKickingSide = 0;
        bool m_bFinished = false;
    };

    u32 GetPhase() const { return m_uPhase; }
    void SetPhase(u32 phase) { m_uPhase = phase; }

    void SetTeams(u32 home, u32 away)
    {
        m_auTeams[0] = home;
        m_auTeams[1] = away;
    }
    void SetScores(u32 home, u32 away)
    {
        m_auScores[0] = home;
        m_auScores[1] = away;
    }
    void SetClock(u32 minute, u32 second, const char* periodText)
    {
        m_kClock.m_uMinute = minute;
        m_kClock.m_uSecond = second;
        m_kClock.m_strPeriodText = ZrString8(periodText);
        m_kClock.m_bStopped = false;
    }
    void StopClock() { m_kClock.m_bStopped = true; }
    void ShowAddedTime(u32 minutes, bool flag)
    {
        m_kClock.m_uAddedMinutes = minutes;
        m_kClock.m_bAddedTimeFlag = flag;
        m_kClock.m_bAddedTimeShown = true;
    }
    void StopAddedTime() { m_kClock.m_bAddedTimeShown = false; }
    void SetShootout(const Shootout& panel) { m_kShootout = panel; }
    // Hides the panels and opens the result of the match.
    void OpenResultPanel(u32 calendarMatch)
    {
        m_uResultMatch = calendarMatch;
        m_bResultOpen = true;
    }

    // The score overlay's movie shows and plays "show".
    void ShowScoreOverlay() { ++m_uScoreOverlayShows; }
    u32 GetScoreOverlayShows() const { return m_uScoreOverlayShows; }

    const Clock& GetClock() const { return m_kClock; }
    const Shootout& GetShootout() const { return m_kShootout; }
    u32 GetScore(u32 side) const { return m_auScores[side & 1]; }
    bool IsResultOpen() const { return m_bResultOpen; }

    // Called with no argument when the user closes the result.
    ZrDelegateList m_kResultClosed;
    ZrDelegateList m_kLegend;

private:
    Clock m_kClock;
    Shootout m_kShootout;
    u32 m_auTeams[2] = {0, 0};
    u32 m_auScores[2] = {0, 0};
    u32 m_uPhase = PHASE_READY;
    u32 m_uResultMatch = 0;
    u32 m_uScoreOverlayShows = 0;
    bool m_bResultOpen = false;
};
