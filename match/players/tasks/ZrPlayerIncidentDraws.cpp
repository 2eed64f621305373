// ZrPlayerTasksComponent: the draws of what a fall leads to (a protest, an injury, a lasting injury), from the
// tasks' own generator so that a match replays with its seed.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerTuningSettings.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrTeamComponent.h"

#include <cfloat>
#include <vector>

ZrPlayerTasksComponent::FallOutcome ZrPlayerTasksComponent::DrawFallOutcome(bool noIncidents, bool forceInjury)
{
    FallOutcome outcome;
    m_fFallPendingDuration = 0.0f;
    if (noIncidents)
        return outcome;
    const bool stateFour = m_pMatchActivity && m_pMatchActivity->GetMatchState() == 4;
    const i32 r = RandomPercent();
    if (r <= 90 && !forceInjury) {
        if (RandomPercent() > 60) {
            outcome.m_kLabel = ZrLabel8("protest");
            outcome.m_fDuration = g_fGameMatchInjurydelayShortTime;
        } else {
            m_iIncidentState = 0;
            m_fIncidentEnd = FLT_MAX;
        }
        m_fFallPendingDuration = outcome.m_fDuration;
        return outcome;
    }
    m_bLegInjured = false;
    const i32 where = RandomPercent();
    if (where > 90) {
        outcome.m_kLabel = ZrLabel8("injury_head");
        outcome.m_fDuration = g_fGameMatchInjurydelayLongTime;
    } else if (where > 75) {
        outcome.m_kLabel = ZrLabel8("injury_body");
        outcome.m_fDuration = g_fGameMatchInjurydelayMidTime;
    } else {
        outcome.m_kLabel = ZrLabel8("injury_leg");
        outcome.m_fDuration = g_fGameMatchInjurydelayMidTime;
        m_bLegInjured = true;
    }
    if (stateFour)
        outcome.m_fDuration = g_fGameMatchInjurydelayShortTime;
    const i32 lasting = RandomPercent();
    std::vector<ZrPlayerEntity*> playing;
    if (m_pTeam)
        m_pTeam->GetPlayersOnPitch(playing);
    if ((lasting > 95 || forceInjury) && playing.size() >= 8) {
        m_iIncidentState = 3;
        m_fIncidentEnd = m_fTime + g_fGameMatchInjuryBuggeredTime;
        m_iFirstInjuryValue += 1000;
        if (m_pMatchActivity)
            m_pMatchActivity->AddInjuryTime(u32(g_fMatchInjuryTimeAddOnTimeInjuryBuggered));
        outcome.m_fDuration = stateFour ? g_fGameMatchInjurydelayShortTime : g_fGameMatchInjurydelayMidTime;
    } else {
        m_iIncidentState = 0;
        m_fIncidentEnd = FLT_MAX;
    }
    m_fFallPendingDuration = outcome.m_fDuration;
    return outcome;
}
