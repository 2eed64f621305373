// ZrPhaseDirector: the calendar file, the day start, the fade-led day end, the day switch's events in priority order
// and the next day's kind, week and season.
#include "game/flow/ZrPhaseDirector.h"

#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"
#include "data/ZrStatusData.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrAudioDirector.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "scene/ZrSceneNames.h"

extern u32 g_uGameTimerStartYear;

ZR_SETTING_UCS2(g_kPhaseDirectorCalendarPath, "ZR_GAME_PHASE_DIRECTOR_CALENDAR_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\PhaseDirectorCalendar\\PhaseDirectorCalendar.xml");
ZR_SETTING_UCS2(g_kPhaseDirectorTutorialCalendarPath, "ZR_GAME_PHASE_DIRECTOR_TUTORIAL_CALENDAR_PATH",
                ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\PhaseDirectorCalendar\\PhaseDirectorTutorialCalendar.xml");
ZR_SETTING_BOOL(g_bPlaygroundTutorialMode, "ZR_GAME_PLAYGROUND_TUTORIAL_MODE", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bPlaygroundSkipMatches, "ZR_GAME_PLAYGROUND_SKIP_MATCHES", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bDebugAutomaticPlaygroundSkip, "ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", ZrSettings::CATEGORY_TUNABLE,
                false);
ZR_SETTING_BOOL(g_bDebugAutomaticMatchSkip, "ZR_DEBUG_AUTOMATIC_MATCH_SKIP", ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
constexpr u16 PHASE_DIRECTOR_FLAGS = 6;
constexpr i32 PRIORITY_PHASE_SKIP = 0x7FFFFFFF;
constexpr i32 PRIORITY_END_OF_DAY = 0x7FFFFFFE;
constexpr i32 PRIORITY_POST_PHASE_SKIP = 0x7FFFFFFD;
constexpr u32 REPLAN_SKIP = 2;

const ZrLabel8 LABEL_TRANSITION_PHASE("TransitionPhase");
const ZrLabel8 LABEL_START_OF_DAY("StartOfDay");
const ZrLabel8 LABEL_END_OF_DAY("EndOfDay");
const ZrLabel8 LABEL_WORKDAY_SCHEDULE("PhaseDirectorStandardWorkdaySchedule");
const ZrLabel8 LABEL_MATCH_DAY_SCHEDULE("PhaseDirectorMatchDaySchedule");
const ZrLabel8 LABEL_BEHAVIOUR("PhaseDirectorBehaviour");
const ZrLabel8 LABEL_LEVEL_MUSIC("LEVEL_MUSIC");
const ZrLabel8 LABEL_LEVEL_AMBIENCE("LEVEL_AMBIENCE");

// The first moment of the day after the date's.
ZrDate NextMidnight(const ZrDate& date)
{
    ZrDate out = ZrGomapSchedule::SetTimeOfDay(date, 0.0f);
    out.AddDifference(ZrDateDifference(i64(ZrGomapSchedule::SECONDS_PER_DAY)));
    return out;
}

void Post(ZrEventId* id, i32 priority = 0, u32 parameter = 0)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return;
    ZrEventMessage message(id, nullptr);
    message.SetPriority(priority);
    message.SetParameter(parameter);
    if (!events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

// The "Day" elements of a calendar file, in file order.
class CalendarLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit CalendarLoader(std::vector<ZrPhaseDirector::DaySpecification>& days) : m_kDays(days) {}

    bool ParseNode(ZrXmlNode* node) override
    {
        static const ZrConstString16 NODE_DAY(u"Day");
        static const ZrConstString16 NODE_COMMANDS(u"Commands");
        static const ZrConstString16 ATTRIBUTE_NAME(u"Name");
        static const ZrConstString16 ATTRIBUTE_TYPE(u"Type");
        if (!node || !(node->GetName() == NODE_DAY))
            return ZrXmlDefinitionsLoader::ParseNode(node);
        if (m_kDays.size() >= ZrPhaseDirector::MAX_CALENDAR_DAYS) {
            ZR_LOG_ERROR("The calendar holds more than %u days: the rest is ignored\n",
                         ZrPhaseDirector::MAX_CALENDAR_DAYS);
            return false;
        }
        ZrPhaseDirector::DaySpecification day;
        bool ok = ReadLabelAttribute(node, ATTRIBUTE_NAME, day.m_kName, ATTRIBUTE_REQUIRED);
        ZrString8 type;
        if (!ReadStringAttribute(node, ATTRIBUTE_TYPE, type, ATTRIBUTE_REQUIRED)) {
            day.m_eDayType = ZrPhaseDirector::DAYTYPE_UNKNOWN;
            ok = false;
        } else if (type == "DAYTYPE_PLAYGROUND") {
            day.m_eDayType = ZrPhaseDirector::DAYTYPE_PLAYGROUND;
        } else if (type == "DAYTYPE_MATCH") {
            day.m_eDayType = ZrPhaseDirector::DAYTYPE_MATCH;
        } else {
            // Logged here, once, rather than leaving the game paused with no next screen when the day comes.
            ZR_LOG_ERROR("Unknown day type \"%s\" in the calendar: the day runs as a club-grounds day\n",
                         type.CStr());
            day.m_eDayType = ZrPhaseDirector::DAYTYPE_UNKNOWN;
            ok = false;
        }
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == NODE_COMMANDS))
                continue;
            ZrLabel8 trigger;
            if (!ReadLabelAttribute(child, ATTRIBUTE_NAME, trigger, ATTRIBUTE_REQUIRED))
                ok = false;
            ZrRefPtr<ZrPhaseSetupEvent>& list = day.m_kCommandsByTrigger[trigger.m_uValue];
            if (!list)
                list = new ZrPhaseSetupEvent();
            if (!list->Parse(child))
                ok = false;
        }
        m_kDays.push_back(day);
        return ok;
    }

private:
    std::vector<ZrPhaseDirector::DaySpecification>& m_kDays;
};

ZrRttiEnumeratorType s_kDayTypeType("ZrPhaseDirector::DayType", 4, RTTI_MODULE_GAME,
                                     CLASS_INDEX_ZrPhaseDirector_DayType);
const ZrPhaseDirector::DayType DAY_TYPES[] = {ZrPhaseDirector::DAYTYPE_PLAYGROUND, ZrPhaseDirector::DAYTYPE_MATCH};
const char* const DAY_TYPE_NAMES[] = {"DAYTYPE_PLAYGROUND", "DAYTYPE_MATCH"};

// The day type's constants, the reflected fields (what a save keeps of the director from one day to the next) and
// the script methods, each in registration order.
void BuildPhaseDirector(ZrRttiGenericClass* type)
{
    using P = ZrPhaseDirector;
    for (u32 i = 0; i < 2; ++i)
        ZrRttiRegisterConstant(type, DAY_TYPE_NAMES[i], &DAY_TYPES[i], &s_kDayTypeType);
    ZrRttiRegisterField(type, "m_bFirstPhase", &P::m_bFirstPhase);
    ZrRttiRegisterField(type, "m_kPhaseStartGameTime", &P::m_kPhaseStartGameTime);
    ZrRttiRegisterField(type, "m_eDayType", &P::m_eDayType);
    ZrRttiRegisterField(type, "m_aNumDaysByType", &P::m_aNumDaysByType);
    ZrRttiRegisterField(type, "m_uNextWeekSeasonNumber", &P::m_uNextWeekSeasonNumber);
    ZrRttiRegisterField(type, "m_uDaySpecificationIndex", &P::m_uDaySpecificationIndex);
    ZrRttiRegisterMethod<P, &P::GetDayType>(type, "GetDayType");
    ZrRttiRegisterMethod<P, &P::TriggerEndOfPhaseTransition>(type, "TriggerEndOfPhaseTransition");
    ZrRttiRegisterMethod<P, &P::SkipToNextScheduledPhase>(type, "SkipToNextScheduledPhase");
    ZrRttiRegisterMethod<P, &P::SkipTransitions>(type, "SkipTransitions");
    ZrRttiRegisterMethod<P, &P::GetCurrentScheduledPhase>(type, "GetCurrentScheduledPhase");
    ZrRttiRegisterMethod<P, &P::SwitchPhase>(type, "SwitchPhase");
    ZrRttiRegisterMethod<P, &P::IsSkippingPhase>(type, "IsSkippingPhase");
    ZrRttiRegisterMethod<P, &P::GetNumDaysOfDayType>(type, "GetNumDaysOfDayType");
    ZrRttiRegisterStaticFunction<&P::OnWeekStarts>(type, "OnWeekStarts");
}

ZrPhaseDirector::DayType Runnable(u32 type)
{
    return type == ZrPhaseDirector::DAYTYPE_MATCH ? ZrPhaseDirector::DAYTYPE_MATCH
                                                  : ZrPhaseDirector::DAYTYPE_PLAYGROUND;
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhaseDirector::DayType>::Get()
{
    return &s_kDayTypeType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhaseDirector, "ZrPhaseDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhaseDirector, PHASE_DIRECTOR_FLAGS, BuildPhaseDirector)

ZrPhaseDirector::ZrPhaseDirector() : ZrDirector("PhaseDirector")
{
    if (g_bPlaygroundSkipMatches)
        m_eForcedNextDayType = DAYTYPE_PLAYGROUND;
}

ZrPhaseDirector::~ZrPhaseDirector()
{
    Subscribe(false);
}

ZrPhaseDirector* ZrPhaseDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrPhaseDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

//-----------------------------------------------------------------------------
// Attach, detach and the calendar
//-----------------------------------------------------------------------------

void ZrPhaseDirector::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    const struct
    {
        ZrEventId* m_pId;
        ZrEventHandler m_pHandler;
    } handlers[] = {
        {&g_kEventEngineLevelLoaded, &OnLevelLoaded},
        {&g_kEventGameWorldIconsRebuildCompleted, &OnWorldIconsRebuilt},
        {&g_kEventGameScreenFadeoutCompleted, &OnFadeOutCompleted},
        {&g_kEventGameScreenFadeinCompleted, &OnFadeInCompleted},
        {&g_kEventGamePostPhaseSkip, &OnPostPhaseSkip},
        {&g_kEventGamePlaygroundSkip, &OnPlaygroundSkip},
    };
    for (const auto& handler : handlers) {
        const ZrEventDelegate d{this, handler.m_pHandler};
        if (subscribe)
            events->Subscribe(handler.m_pId, d);
        else
            events->Unsubscribe(handler.m_pId, d);
    }
}

bool ZrPhaseDirector::OnTargetAttach()
{
    const bool attached = ZrDirector::OnTargetAttach();
    if (attached)
        SetGomapBehaviour(LABEL_BEHAVIOUR);
    if (!GetGameTimer()) {
        if (ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel()))
            SetGameTimer(time->GetGameTimer());
    }
    Subscribe(true);
    m_eTransitionState = TRANSITION_ATTACHED;
    LoadCalendar(ZrPath(g_kPhaseDirectorCalendarPath.CStr()));
    return attached;
}

bool ZrPhaseDirector::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    return ZrDirector::OnTargetDetach(bulk);
}

bool ZrPhaseDirector::LoadCalendar(const ZrPath& path)
{
    m_aDaySpecifications.clear();
    CalendarLoader loader(m_aDaySpecifications);
    return loader.LoadFile(path);
}

bool ZrPhaseDirector::SetNextDaySpecification(ZrLabel8 day)
{
    for (u32 i = 0; i < m_aDaySpecifications.size(); ++i) {
        if (m_aDaySpecifications[i].m_kName == day) {
            m_uNextDaySpecificationIndex = i;
            return true;
        }
    }
    // A label that names no day changes nothing; the command still reached a phase director.
    return true;
}

bool ZrPhaseDirector::OnWeekStarts()
{
    return true;
}

void ZrPhaseDirector::RunCommands(ZrLabel8 trigger)
{
    if (m_uDaySpecificationIndex >= m_aDaySpecifications.size())
        return;
    const DaySpecification& day = m_aDaySpecifications[m_uDaySpecificationIndex];
    const auto found = day.m_kCommandsByTrigger.find(trigger.m_uValue);
    if (found != day.m_kCommandsByTrigger.end() && found->second) {
        // The list may run "JumpToDay" on this director: hold it while it runs.
        ZrRefPtr<ZrPhaseSetupEvent> list = found->second;
        list->RunCommands(this, this);
    }
}

//-----------------------------------------------------------------------------
// Schedule lookups
//-----------------------------------------------------------------------------

ZrDate ZrPhaseDirector::Now() const
{
    ZrGameTimer* timer = GetGameTimer();
    return timer ? timer->GetDate() : m_kPhaseStartGameTime;
}

void ZrPhaseDirector::SetNow(const ZrDate& date)
{
    if (ZrGameTimer* timer = GetGameTimer())
        timer->SetDate(date);
}

ZrLabel8 ZrPhaseDirector::GetCurrentScheduledPhase() const
{
    const ZrGomapSchedule* schedule = GetActiveSchedule();
    const ZrTimedModifier* entry = schedule ? schedule->FindModifierAt(Now()) : nullptr;
    return entry ? entry->m_kName : ZrLabel8();
}

bool ZrPhaseDirector::GetCurrentScheduledPhaseBounds(ZrDate& start, ZrDate& end) const
{
    const ZrGomapSchedule* schedule = GetActiveSchedule();
    const ZrDate now = Now();
    const ZrTimedModifier* entry = schedule ? schedule->FindModifierAt(now) : nullptr;
    if (!entry)
        return false;
    start = ZrGomapSchedule::SetTimeOfDay(now, entry->m_fStartTime);
    end = ZrGomapSchedule::SetTimeOfDay(now, entry->m_fEndTime);
    return true;
}

bool ZrPhaseDirector::AdvanceToNextEntry(ZrDate& date) const
{
    const ZrGomapSchedule* schedule = GetActiveSchedule();
    const ZrTimedModifier* current = schedule ? schedule->FindModifierAt(date) : nullptr;
    if (!current)
        return false;
    // An entry that runs to midnight ends at the next day's start: read as today's last second, it found itself
    // again and took the clock back to its own start.
    const ZrDate end = current->m_fEndTime >= ZrGomapSchedule::SECONDS_PER_DAY
                           ? NextMidnight(date)
                           : ZrGomapSchedule::SetTimeOfDay(date, current->m_fEndTime);
    const ZrTimedModifier* next = schedule->FindModifierAt(end);
    if (!next) {
        ZR_LOG_ERROR("%s", "Phase Director Modifier not found");
        return false;
    }
    date = ZrGomapSchedule::SetTimeOfDay(end, next->m_fStartTime);
    return true;
}

void ZrPhaseDirector::SkipTransitionEntries(ZrDate& date) const
{
    const ZrGomapSchedule* schedule = GetActiveSchedule();
    // Each step moves to a later entry of the day, so the walk ends within the entries' count.
    for (u32 guard = schedule ? schedule->GetModifierCount() : 0; guard > 0; --guard) {
        const ZrTimedModifier* entry = schedule->FindModifierAt(date);
        if (!entry || !(entry->m_kName == LABEL_TRANSITION_PHASE) || !AdvanceToNextEntry(date))
            return;
    }
}

void ZrPhaseDirector::SkipToNextScheduledPhase()
{
    ZrDate date = Now();
    if (AdvanceToNextEntry(date))
        SkipTransitionEntries(date);
    // The next work phase of a running day lies on the next day: the skip stops at the day's end, and the next
    // step ends the day, as when its clock runs out.
    if (m_bDayEndKnown && m_eTransitionState == TRANSITION_DAY_RUNNING && m_kDayEndDate < date)
        date = m_kDayEndDate;
    SetNow(date);
    RequestReplan(REPLAN_SKIP);
}

bool ZrPhaseDirector::GetDayEndDate(ZrDate& out) const
{
    if (!m_bDayEndKnown)
        return false;
    out = m_kDayEndDate;
    return true;
}

void ZrPhaseDirector::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    ZrGameTimer* timer = GetGameTimer();
    if (!timer || timer->IsPaused())
        return;
    // Only a club-grounds day runs out: a match day ends with its match.
    if (m_eTransitionState != TRANSITION_DAY_RUNNING || m_eDayType != DAYTYPE_PLAYGROUND) {
        m_bDayEndKnown = false;
        return;
    }
    // The held automatic skip ends the day at the first step strictly past its length on the level's clock (a
    // loaded director's own timer may not be the level's).
    if (m_bSkipHeld && LevelClock() - m_fSkipHoldStart > m_fSkipHold) {
        m_bSkipHeld = false;
        m_fSkipHold = 0.0f;
        m_bDayEndKnown = false;
        TriggerEndOfPhaseTransition();
        return;
    }
    const ZrDate now = timer->GetDate();
    if (!m_bDayEndKnown) {
        m_kDayEndDate = NextMidnight(now);
        m_bDayEndKnown = true;
        return;
    }
    if (now < m_kDayEndDate)
        return;
    m_bDayEndKnown = false;
    ZR_LOG(ZrLogger::DEBUG, "%s", "The club-grounds day has run out\n");
    TriggerEndOfPhaseTransition();
}

f32 ZrPhaseDirector::LevelClock() const
{
    const ZrLevel* level = GetLevel();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? timer->GetSeconds() : 0.0f;
}

void ZrPhaseDirector::HoldAutomaticSkip(f32 seconds)
{
    m_fSkipHold = seconds > 0.0f ? seconds : 0.0f;
    m_bSkipHeld = false;
}

void ZrPhaseDirector::SkipTransitions()
{
    if (GetCurrentScheduledPhase() == LABEL_TRANSITION_PHASE)
        SkipToNextScheduledPhase();
}

void ZrPhaseDirector::SkipToNextEntry()
{
    ZrDate date = Now();
    AdvanceToNextEntry(date);
    SetNow(date);
    RequestReplan(REPLAN_SKIP);
}

//-----------------------------------------------------------------------------
// The day
//-----------------------------------------------------------------------------

void ZrPhaseDirector::StartDay(DayType type)
{
    // A hold is the day's own: the day's screen sets it again after the start.
    m_fSkipHold = 0.0f;
    m_bSkipHeld = false;
    m_eDayType = type;
    m_eNextDayType = type;
    const bool match = type == DAYTYPE_MATCH;
    SetGomapSchedule(match ? LABEL_MATCH_DAY_SCHEDULE : LABEL_WORKDAY_SCHEDULE);
    SkipTransitions();
    Post(match ? &g_kEventGameStartOfMatchDay : &g_kEventGameStartOfPlaygroundDay, PRIORITY_PHASE_SKIP, type);
    ++m_aNumDaysByType[match ? 1 : 0];
    m_uNextDaySpecificationIndex = m_uDaySpecificationIndex + 1;
}

void ZrPhaseDirector::TriggerEndOfPhaseTransition()
{
    if (m_eTransitionState != TRANSITION_DAY_RUNNING)
        return;
    ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(GetLevel());
    if (fade && fade->GetDirection() != ZrScreenTransitionLevelComponent::FADE_OUT) {
        m_eTransitionState = TRANSITION_FADING_OUT;
        fade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
        // The level music and ambience fade with the picture; a fade time of 0 or less is none.
        if (ZrAudioDirector* audio = ZrAudioDirector::FindInLevel(GetLevel())) {
            const f32 time = fade->GetFadeTime();
            const u32 milliseconds = time > 0.0f ? u32(time) : 0u;
            audio->FadeOutPlayer(LABEL_LEVEL_MUSIC, milliseconds);
            audio->FadeOutPlayer(LABEL_LEVEL_AMBIENCE, milliseconds);
        }
        return;
    }
    ZR_LOG_WARNING("%s", "Cannot find a screen transition component\n");
    Post(&g_kEventGamePhaseSkipFadeoutCompleted);
    SkipToNextEntry();
    SwitchPhase();
}

void ZrPhaseDirector::SwitchPhase()
{
    const ZrDate now = Now();
    m_kPhaseStartGameTime = now;
    PrepareNextDay();
    const u32 phase = GetCurrentScheduledPhase().m_uValue;
    Post(&g_kEventGamePhaseSkip, PRIORITY_PHASE_SKIP, phase);
    Post(m_eDayType == DAYTYPE_MATCH ? &g_kEventGameEndOfMatchDay : &g_kEventGameEndOfPlaygroundDay,
         PRIORITY_END_OF_DAY, 0);
    Post(&g_kEventGamePostPhaseSkip, PRIORITY_POST_PHASE_SKIP, phase);
    ZrStatusData::SetCurrentDate(now);
    m_bFirstPhase = false;
    m_eTransitionState = TRANSITION_DAY_SWITCHED;
    if (ZrGameTimer* timer = GetGameTimer())
        timer->SetPaused(true);
}

ZrSimulationComponent* ZrPhaseDirector::FindSimulation() const
{
    const ZrLevel* level = GetLevel();
    return level ? static_cast<ZrSimulationComponent*>(
                       level->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()))
                 : nullptr;
}

void ZrPhaseDirector::SimulateSkippedMatchDay()
{
    ZrSimulationComponent* simulation = FindSimulation();
    const ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel());
    ZrDate matchDay;
    // The season runs to the end of the user's next match day, so the skipped match is played.
    if (simulation && time && time->FindUserMatchDate(Now(), &matchDay))
        simulation->UpdateSimulationUntil(matchDay, true);
    // A skipped match day ends as a played one does: a requested transfer window runs.
    if (simulation)
        simulation->EndMatchDay();
}

bool ZrPhaseDirector::HasNewPlayersToPresent() const
{
    const ZrSimulationComponent* simulation = FindSimulation();
    return simulation && simulation->m_bMarketDone && simulation->GetNewPlayersCount() > 0;
}

void ZrPhaseDirector::PrepareNextDay()
{
    ZrGameTimer* timer = GetGameTimer();
    if (timer)
        timer->GetDate();
    const bool seasonTurn = timer && timer->IsNextSeasonStarting();
    if (seasonTurn) {
        m_eNextDayType = DAYTYPE_PLAYGROUND;
        m_uDaySpecificationIndex = 0;
    } else {
        RunCommands(LABEL_END_OF_DAY);
        if (m_uNextDaySpecificationIndex < m_aDaySpecifications.size()) {
            m_uDaySpecificationIndex = m_uNextDaySpecificationIndex;
            m_eNextDayType = Runnable(m_aDaySpecifications[m_uDaySpecificationIndex].m_eDayType);
        }
    }
    if (m_eForcedNextDayType != FORCED_NONE && !seasonTurn) {
        if (m_eNextDayType == DAYTYPE_MATCH) {
            SimulateSkippedMatchDay();
            ++m_aNumDaysByType[DAYTYPE_MATCH];
        }
        m_eNextDayType = Runnable(m_eForcedNextDayType);
    }
    const i32 seasonYear = timer ? timer->GetSeasonYear() : i32(g_uGameTimerStartYear);
    const i32 base = seasonYear - i32(g_uGameTimerStartYear);
    if (seasonTurn) {
        m_uNextWeekSeason = u32(base + 2);
        m_uNextWeekSeasonNumber = 1;
    } else {
        m_uNextWeekSeason = u32(base + 1);
        if (m_eNextDayType == DAYTYPE_PLAYGROUND)
            ++m_uNextWeekSeasonNumber;
    }
}

//-----------------------------------------------------------------------------
// Event handlers
//-----------------------------------------------------------------------------

void ZrPhaseDirector::OnLevelLoaded(void* object, const ZrEventMessage&)
{
    ZrPhaseDirector* self = static_cast<ZrPhaseDirector*>(object);
    ZrScreenTransitionLevelComponent* fade = ZrScreenTransitionLevelComponent::FindInLevel(self->GetLevel());
    if (fade && fade->GetDirection() != ZrScreenTransitionLevelComponent::FADE_IN) {
        self->m_eTransitionState = TRANSITION_FADING_IN;
        fade->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
    } else {
        ZR_LOG_WARNING("%s", "Cannot find a screen transition component\n");
        self->m_eTransitionState = TRANSITION_DAY_RUNNING;
        Post(&g_kEventGamePhaseSkipFadeinCompleted);
    }
    self->RunCommands(LABEL_START_OF_DAY);
}

void ZrPhaseDirector::OnWorldIconsRebuilt(void* object, const ZrEventMessage&)
{
    static_cast<ZrPhaseDirector*>(object)->RunCommands(LABEL_START_OF_DAY);
}

void ZrPhaseDirector::OnFadeOutCompleted(void* object, const ZrEventMessage&)
{
    ZrPhaseDirector* self = static_cast<ZrPhaseDirector*>(object);
    if (self->m_eTransitionState != TRANSITION_FADING_OUT)
        return;
    Post(&g_kEventGamePhaseSkipFadeoutCompleted);
    self->SkipToNextEntry();
    self->SwitchPhase();
}

void ZrPhaseDirector::OnFadeInCompleted(void* object, const ZrEventMessage&)
{
    ZrPhaseDirector* self = static_cast<ZrPhaseDirector*>(object);
    if (g_bDebugAutomaticPlaygroundSkip && self->m_eDayType == DAYTYPE_PLAYGROUND) {
        self->m_eTransitionState = TRANSITION_DAY_RUNNING;
        // A held day runs on until the update that reaches the hold's end.
        self->m_bSkipHeld = self->m_fSkipHold > 0.0f;
        self->m_fSkipHoldStart = self->LevelClock();
        if (!self->m_bSkipHeld)
            self->TriggerEndOfPhaseTransition();
    } else if (g_bDebugAutomaticMatchSkip && self->m_eDayType == DAYTYPE_MATCH) {
        Post(&g_kEventGameMatchSkip);
    } else if (self->m_eTransitionState == TRANSITION_FADING_IN) {
        Post(&g_kEventGamePhaseSkipFadeinCompleted);
        self->m_eTransitionState = TRANSITION_DAY_RUNNING;
    }
}

void ZrPhaseDirector::OnPostPhaseSkip(void* object, const ZrEventMessage&)
{
    ZrPhaseDirector* self = static_cast<ZrPhaseDirector*>(object);
    self->m_eDayType = self->m_eNextDayType;
    if (self->m_eDayType == DAYTYPE_MATCH) {
        Post(&g_kEventGameLaunchMatchscreen);
        return;
    }
    // A transfer market that brought the user new players shows them before the next club-grounds day.
    Post(self->HasNewPlayersToPresent() ? &g_kEventGameLaunchNewPlayersPresentation : &g_kEventGameContinueGame);
}

void ZrPhaseDirector::OnPlaygroundSkip(void* object, const ZrEventMessage&)
{
    static_cast<ZrPhaseDirector*>(object)->TriggerEndOfPhaseTransition();
}
