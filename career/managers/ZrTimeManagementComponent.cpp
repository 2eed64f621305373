// ZrTimeManagementComponent: the placement of a club day or a match day on the game clock.
#include "career/managers/ZrTimeManagementComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrPhaseDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 TIME_MANAGEMENT_FLAGS = 6;
constexpr i64 CLOCK_SECONDS_PER_DAY = 86400;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimeManagementComponent, "ZrTimeManagementComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTimeManagementComponent, TIME_MANAGEMENT_FLAGS, nullptr)

ZrTimeManagementComponent::ZrTimeManagementComponent()
{
    SetName(ZrString8("TimeManagementComponent"));
}

ZrTimeManagementComponent::~ZrTimeManagementComponent() = default;

ZrTimeManagementComponent* ZrTimeManagementComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrTimeManagementComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrTimeManagementComponent::SetGameTimer(ZrGameTimer* timer)
{
    m_kTimer = timer;
}

bool ZrTimeManagementComponent::IsFirstDay() const
{
    return m_kTimer && m_kTimer->GetDate().IsSameDay(m_kTimer->GetStartDate());
}

bool ZrTimeManagementComponent::OnTargetAttach()
{
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState()) {
        game->SetTimeSource(m_kTimer ? this : nullptr);
        m_bTimeSourceSet = m_kTimer != nullptr;
    }
    if (const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetOwner())) {
        if (phases->GetDayType() == ZrPhaseDirector::DAYTYPE_PLAYGROUND)
            PlaceClubDay(phases->IsFirstPhase());
        else if (phases->GetDayType() == ZrPhaseDirector::DAYTYPE_MATCH)
            PlaceMatchDay(phases->IsFirstPhase());
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrTimeManagementComponent::OnTargetDetach(bool bulk)
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    if (m_bTimeSourceSet && game)
        game->SetTimeSource(nullptr);
    m_bTimeSourceSet = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrTimeManagementComponent::FindUserMatchDate(const ZrDate& from, ZrDate* out) const
{
    const ZrUserSquadData club = ZrUserSquadData::GetCurrent();
    if (club.GetRecord() == 0)
        return false;
    const i32 year = m_kTimer ? m_kTimer->GetSeasonYear() : 0;
    ZrDbRowVector rows;
    club.GetMatchesFromDate(static_cast<u32>(year < 0 ? 0 : year), &rows, from);
    // The next match is one still to play: a match played earlier on the same day (a match day that has just ended)
    // would place every following day on that day again.
    for (const ZrDbRowRef& row : rows) {
        if (ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            continue;
        *out = ZrCalendarMatchesDataTable::GetDate(row.m_uRecord);
        return true;
    }
    return false;
}

void ZrTimeManagementComponent::RestartAt(const ZrDate& date)
{
    if (m_kTimer) {
        m_kTimer->SetStartDate(date);
        m_kTimer->SetDate(date);
    }
    ZrStatusData::SetCurrentDate(date);
}

void ZrTimeManagementComponent::PlaceClubDay(bool firstDay)
{
    ZrDate date;
    u32 hour = g_uGameStartDateHourOnePhaseGameFlow;
    if (firstDay) {
        if (!FindUserMatchDate(ZrDate(), &date)) {
            ZR_LOG_ERROR("%s", "Failed to find first user match\n");
            ZrStatusData::SetCurrentDate(ZrDate());
            return;
        }
        date.AddDifference(ZrDateDifference(static_cast<i64>(g_iGameStartDateDaysDifferenceFromFirstMatch) *
                                            CLOCK_SECONDS_PER_DAY));
        hour = g_uGameStartDateHour;
    } else if (FindUserMatchDate(m_kTimer ? m_kTimer->GetDate() : ZrDate(), &date)) {
        date.AddDifference(ZrDateDifference(-CLOCK_SECONDS_PER_DAY));
    } else {
        // The season holds no more user match: the club day is the season's last day, and the other clubs play
        // their matches up to it.
        if (ZrSimulationComponent* simulation = static_cast<ZrSimulationComponent*>(
                GetOwner() ? GetOwner()->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()) : nullptr))
            simulation->SimulateUntilLastSeasonDate();
        const ZrDate last = m_kTimer ? m_kTimer->GetLastSeasonDate() : ZrDate();
        date = ZrDate::FromPacked(static_cast<u64>(last.Date()) << ZrDate::INDEX_SHIFT);
    }
    date.SetHour(hour);
    RestartAt(date);
}

void ZrTimeManagementComponent::PlaceMatchDay(bool firstDay)
{
    if (firstDay || !m_kTimer)
        return;
    ZrDate date;
    if (!FindUserMatchDate(m_kTimer->GetDate(), &date)) {
        ZR_LOG_ERROR("%s", "Failed to find match date\n");
        return;
    }
    m_kTimer->SetDate(date);
}

ZrDate ZrTimeManagementComponent::GetDate()
{
    return m_kTimer ? m_kTimer->GetDate() : ZrDate();
}

f32 ZrTimeManagementComponent::GetGameTime()
{
    return m_kTimer ? m_kTimer->GetSeconds() : 0.0f;
}

i32 ZrTimeManagementComponent::GetSeasonYear()
{
    return m_kTimer ? m_kTimer->GetSeasonYear() : 0;
}
