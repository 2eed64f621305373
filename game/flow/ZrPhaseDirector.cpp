// ZrPhaseDirector: day kinds, day counts and the start and end of a day.
#include "game/flow/ZrPhaseDirector.h"

#include "app/ZrComponentsTarget.h"
#include "career/ZrGameClassIndex.h"
#include "club/ZrGameEvents.h"
#include "core/ZrLogger.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 PHASE_DIRECTOR_FLAGS = 6;

void Post(const ZrEventId* id, i32 priority)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, nullptr);
    message.SetPriority(priority);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhaseDirector, "ZrPhaseDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhaseDirector, PHASE_DIRECTOR_FLAGS, nullptr)

ZrPhaseDirector::ZrPhaseDirector() : ZrDirector("PhaseDirector") {}

ZrPhaseDirector* ZrPhaseDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrPhaseDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPhaseDirector::StartDay(DayType type)
{
    m_eDayType = type;
    ++m_aNumDaysByType[type == DAYTYPE_MATCH ? 1 : 0];
    m_eTransitionState = TRANSITION_DAY_RUNNING;
    Post(type == DAYTYPE_MATCH ? &g_kEventGameStartOfMatchDay : &g_kEventGameStartOfPlaygroundDay, 0);
}

void ZrPhaseDirector::SwitchPhase()
{
    // The same priorities as the whole day switch, so end-of-day subscribers run after the phase skip's.
    Post(m_eDayType == DAYTYPE_MATCH ? &g_kEventGameEndOfMatchDay : &g_kEventGameEndOfPlaygroundDay, 0x7FFFFFFE);
    m_bFirstPhase = false;
    m_eTransitionState = TRANSITION_DAY_SWITCHED;
}
