// ZrTutorialTipManager: the tip files, the triggers (events, world icons, timed checks, the season tip), showing a
// tip, its close action and its sounds.
#include "club/progress/ZrTutorialTipManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToast.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrGameStateProvider.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"

#include <cctype>
#include <cstring>

namespace
{
using TipManager = ZrTutorialTipManager;

constexpr u16 TUTORIAL_TIP_MANAGER_FLAGS = 6;
constexpr i32 DAYTYPE_MATCH = 1;

void BuildTutorialTipManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<TipManager, &TipManager::OpenTutorialTipByEvent>(type, "OpenTutorialTipByEvent");
    ZrRttiRegisterField(type, "m_bIsNewSeason", &TipManager::m_bIsNewSeason);
}

// A signed 32-bit integer in automatic radix; false for anything else.
bool ParseTipInteger(const ZrString16& text, i32& out)
{
    ZrString8 narrow;
    narrow.FromString16(text);
    const char* cursor = narrow.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 0) || *cursor != 0)
        return false;
    if (negative ? magnitude > 0x80000000ull : magnitude > 0x7FFFFFFFull)
        return false;
    out = negative ? i32(-i64(magnitude)) : i32(magnitude);
    return true;
}

bool EqualsNoCase(const ZrString16& text, const char* ascii)
{
    const u32 length = u32(std::strlen(ascii));
    if (text.Length() != length)
        return false;
    for (u32 i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c > 127 || std::tolower(int(c)) != std::tolower(int(u8(ascii[i]))))
            return false;
    }
    return true;
}

// The world icon id a name stands for, through the reflected enumeration of the world icons; false when the
// enumeration is not there or does not know the name.
bool FindWorldIconId(const ZrString16& name, u32& out)
{
    const auto* icons =
        dynamic_cast<const ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrWorldIconTypes::IconsId"));
    if (!icons || name.IsEmpty())
        return false;
    ZrString8 narrow;
    narrow.FromString16(name);
    const i32 index = icons->FindEnumeratorConstantIndexByName(narrow.CStr());
    if (index < 0)
        return false;
    ZrRttiArg value;
    icons->GetEnumeratorConstantValue(u32(index), &value);
    const void* data = ZrRttiArg::GetData(&value);
    if (!data)
        return false;
    std::memcpy(&out, data, sizeof(out));
    return true;
}

ZrObject* FindPhaseDirector(ZrLevel* level)
{
    return ZrToastAction::FindLevelComponent(level, "ZrPhaseDirector");
}

// The phase director's day type; -1 when it does not answer.
i32 PhaseDayType(ZrObject* director)
{
    ZrRttiArg result;
    if (!ZrToastAction::CallMethod(director, "GetDayType", nullptr, 0, &result))
        return -1;
    const void* data = ZrRttiArg::GetData(&result);
    i32 value = -1;
    if (data)
        std::memcpy(&value, data, sizeof(value));
    return value;
}

u32 PhaseNumDays(ZrObject* director, u32 type)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), type);
    ZrRttiArg result;
    if (!ZrToastAction::CallMethod(director, "GetNumDaysOfDayType", &arg, 1, &result) ||
        result.GetType() != ZrRttiType<u32>::Get())
        return 0;
    return *static_cast<const u32*>(ZrRttiArg::GetData(&result));
}

bool LevelHasMatchActivity(ZrLevel* level)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrMatchActivity"));
    if (!level || !type)
        return false;
    bool found = false;
    level->GetActivities().ForEachLive([&](ZrObject* object) {
        if (object && ZrRttiClass::IsKindOf(object->GetRtti(), type))
            found = true;
    });
    return found;
}

ZrDate CurrentGameDate()
{
    ZrDate date;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&date);
    return date;
}

// Seconds from 1970-01-01 to the date, cut to 32 bits as the checks keep them.
u32 SecondsSince1970(const ZrDate& date)
{
    return u32(ZrDate(1970, 1, 1).Subtract(date).GetSeconds());
}

// A tip set for hour:minute is due once the moment is past that minute of its day, seconds as given.
bool IsTipDue(const ZrTutorialTip& tip, const ZrDate& moment, u32 seconds)
{
    if (tip.m_iHour == 0 && tip.m_iMinute == 0)
        return true;
    ZrDate at = moment;
    at.SetHour(u32(tip.m_iHour));
    at.SetMinute(u32(tip.m_iMinute));
    at.SetSecond(seconds);
    return moment > at;
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTutorialTipManager, "ZrTutorialTipManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTutorialTipManager, TUTORIAL_TIP_MANAGER_FLAGS, BuildTutorialTipManager)


ZrTutorialTipManager::ZrTutorialTipManager() = default;

ZrTutorialTipManager::~ZrTutorialTipManager() = default;

//-----------------------------------------------------------------------------
// Attach, detach, events
//-----------------------------------------------------------------------------

bool ZrTutorialTipManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    LoadTips(ZrPath(g_kGameTutorialtipsFolder));
    Subscribe(true);
    if (ZrObject* director = FindPhaseDirector(GetLevel())) {
        m_bMatchDay = PhaseDayType(director) == DAYTYPE_MATCH;
        if (m_bIsNewSeason && !m_bMatchDay) {
            m_bSeasonTipPending = true;
            m_bIsNewSeason = false;
        }
    }
    return true;
}

bool ZrTutorialTipManager::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    StopTutorialSounds();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrTutorialTipManager::Subscribe(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || on == m_bSubscribed)
        return;
    using Handler = void (*)(void*, const ZrEventMessage&);
    const struct
    {
        ZrEventId* m_pEvent;
        Handler m_pHandler;
    } subscriptions[] = {
        {&g_kEventGameShowTutorialtip, &OnShowTutorialTip},
        {&g_kEventGameOpenBuildingRequest, &OnOpenBuildingRequest},
        {&g_kEventGameStartOfNewSeason, &OnStartOfNewSeason},
        {&g_kEventGameRightClickOnWorldIcon, &OnRightClickOnWorldIcon},
        {&g_kEventGameMatchResultShown, &OnMatchResultShown},
        {&g_kEventGamePresentationVoiceover, &OnOnceOnlyTipEvent},
        {&g_kEventGameWinEuropeanCup, &OnOnceOnlyTipEvent},
        {&g_kEventGameEndOfPlaygroundDay, &OnStopSounds},
        {&g_kEventGameEndOfMatchDay, &OnStopSounds},
        {&g_kEventGamePresentationExit, &OnStopSounds},
    };
    for (const auto& subscription : subscriptions) {
        const ZrEventDelegate delegate{this, subscription.m_pHandler};
        if (on)
            events->Subscribe(subscription.m_pEvent, delegate);
        else
            events->Unsubscribe(subscription.m_pEvent, delegate);
    }
    // On the way out the delegates name this object, which may go before the next dispatch.
    if (!on)
        events->ApplyPendingSubscriptions();
    m_bSubscribed = on;
}

void ZrTutorialTipManager::OnShowTutorialTip(void* object, const ZrEventMessage& message)
{
    ZrLabel8 label;
    label.m_uValue = message.GetParameter();
    static_cast<TipManager*>(object)->OpenTutorialTipByLabel(label);
}

void ZrTutorialTipManager::OnOpenBuildingRequest(void* object, const ZrEventMessage& message)
{
    const ZrRttiGenericClass* building = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrBuildingEntity"));
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (message.GetParameter() != ZrLabel8("Context").m_uValue || !building || !message.GetData() || !type ||
        !ZrRttiClass::IsKindOf(type, building))
        return;
    auto* data = static_cast<ZrObject*>(ZrRttiClass::Convert(message.GetData(), type, ZrObject::GetStaticRtti()));
    if (data)
        static_cast<TipManager*>(object)->OpenTutorialTipByLabel(ZrLabel8(data->GetName()));
}

void ZrTutorialTipManager::OnStartOfNewSeason(void* object, const ZrEventMessage&)
{
    static_cast<TipManager*>(object)->m_bIsNewSeason = true;
}

void ZrTutorialTipManager::OnRightClickOnWorldIcon(void* object, const ZrEventMessage& message)
{
    auto* manager = static_cast<TipManager*>(object);
    if (ZrTutorialTip* tip = manager->FindWorldIconTip(message.GetParameter()))
        manager->ShowTip(*tip, true);
}

void ZrTutorialTipManager::OnMatchResultShown(void* object, const ZrEventMessage&)
{
    static_cast<TipManager*>(object)->m_bTipsMuted = true;
}

// The presentation's voice-over and the European cup's win: tips named after the event, shown once.
void ZrTutorialTipManager::OnOnceOnlyTipEvent(void* object, const ZrEventMessage& message)
{
    auto* manager = static_cast<TipManager*>(object);
    const ZrEventId* id = message.GetEventId();
    const char* name = id ? id->GetLabel() : nullptr;
    ZrTutorialTip* tip = manager->FindEventTip(ZrLabel8(name ? name : ""));
    if (tip && manager->ShowTip(*tip, true))
        tip->m_bEnabled = false;
}

void ZrTutorialTipManager::OnStopSounds(void*, const ZrEventMessage&)
{
    StopTutorialSounds();
}

//-----------------------------------------------------------------------------
// Showing tips
//-----------------------------------------------------------------------------

ZrTutorialTip* ZrTutorialTipManager::FindEventTip(ZrLabel8 label)
{
    auto it = m_kTipsByEvent.find(label.m_uValue);
    return it == m_kTipsByEvent.end() ? nullptr : &it->second;
}

ZrTutorialTip* ZrTutorialTipManager::FindWorldIconTip(u32 icon)
{
    auto it = m_kTipsByWorldIcon.find(icon);
    return it == m_kTipsByWorldIcon.end() ? nullptr : &it->second;
}

std::vector<ZrTutorialTip>* ZrTutorialTipManager::FindTimedTips(u32 day)
{
    auto it = m_kTimedTips.find(day);
    return it == m_kTimedTips.end() ? nullptr : &it->second;
}

bool ZrTutorialTipManager::OpenTutorialTipByLabel(ZrLabel8 label)
{
    ZrTutorialTip* tip = FindEventTip(label);
    return tip && ShowTip(*tip, true);
}

bool ZrTutorialTipManager::ShowTip(ZrTutorialTip& tip, bool notify)
{
    if (!tip.m_bEnabled)
        return false;
    if (!m_bTipsMuted && tip.GetPageCount() > 0 && notify)
        m_kTipOpenedDelegates.Invoke2Pointers(&tip, this);
    if (!tip.m_strSound.IsEmpty())
        PlayTipSound(tip);
    return true;
}

void ZrTutorialTipManager::RunCloseAction(const ZrTutorialTip& tip, ZrLevel* level)
{
    auto* toasts = level ? static_cast<ZrToastManager*>(level->GetComponentByRtti(ZrToastManager::GetStaticRtti()))
                         : nullptr;
    const ZrLabel8 none("");
    if (tip.m_kEntityToGoToOnClose != none) {
        ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
        ZrObject* entity = interpreter ? interpreter->GetLevelObject(tip.m_kEntityToGoToOnClose) : nullptr;
        if (entity && toasts) {
            ZrSelectObjectToastAction action(toasts, entity);
            action.Execute();
        }
        return;
    }
    if (!tip.m_strObjectToGoToOnClose.IsEmpty()) {
        if (toasts) {
            ZrFocusObjectToastAction action(toasts, tip.m_strObjectToGoToOnClose);
            action.Execute();
        }
        return;
    }
    if (tip.m_kInterfaceToOpenOnClose == none)
        return;
    auto* gui = level ? static_cast<ZrPlaygroundGuiManager*>(
                            level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                      : nullptr;
    static const struct
    {
        const char* m_pPlace;
        u32 m_uCategory;
    } s_aPlaces[] = {{"SmallPitch", 7},  {"RunningTrack", 6},          {"PsychologyClinic", 5}, {"PhysiotherapistOffice", 4},
                     {"MainPitch", 3},   {"LockerRoom", 2},            {"Gymnasium", 1},        {"GoalkeeperPitch", 0}};
    for (const auto& place : s_aPlaces) {
        if (tip.m_kInterfaceToOpenOnClose == ZrLabel8(place.m_pPlace)) {
            if (gui)
                gui->OpenTrainingInterface(place.m_uCategory);
            return;
        }
    }
    if (tip.m_kInterfaceToOpenOnClose == ZrLabel8("TacticalEditor") && gui)
        gui->OpenTacticalEditor();
}

//-----------------------------------------------------------------------------
// Timed tips and the season tip
//-----------------------------------------------------------------------------

void ZrTutorialTipManager::Update(ZrUpdateContext&)
{
    if (!FindPhaseDirector(GetLevel()))
        return;
    if (m_bMatchDay)
        CheckMatchDay();
    else
        CheckTrainingDay();
    if (m_bSeasonTipPending) {
        m_bSeasonTipPending = false;
        OpenSeasonTip();
    }
}

void ZrTutorialTipManager::ShowTimedTip(ZrTutorialTip& tip)
{
    if (!ShowTip(tip, g_bTimedTutorials))
        return;
    tip.m_bEnabled = false;
    m_uNextTipAllowed = m_uLastCheck + g_uGameTutorialtipmanagerUpdateTipsMinDeltaTimeSeconds;
}

void ZrTutorialTipManager::CheckTrainingDay()
{
    const ZrDate date = CurrentGameDate();
    const u32 now = SecondsSince1970(date);
    if (now < m_uLastCheck + g_uGameTutorialtipmanagerUpdateGameSeconds)
        return;
    m_uLastCheck = now;
    if (now < m_uNextTipAllowed)
        return;
    std::vector<ZrTutorialTip>* tips = FindTimedTips(PhaseNumDays(FindPhaseDirector(GetLevel()), 0));
    if (!tips)
        return;
    for (ZrTutorialTip& tip : *tips)
        if (tip.m_bEnabled && !tip.m_bMatchDayTip && IsTipDue(tip, date, date.GetSecond()))
            ShowTimedTip(tip);
}

void ZrTutorialTipManager::CheckMatchDay()
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    if (!LevelHasMatchActivity(GetLevel()) || !game)
        return;
    const u32 secs = u32(game->GetMatchClock());
    if (secs < m_uLastCheck + g_uGameTutorialtipmanagerUpdateGameSecondsMatch)
        return;
    m_uLastCheck = secs;
    std::vector<ZrTutorialTip>* tips = FindTimedTips(PhaseNumDays(FindPhaseDirector(GetLevel()), 1));
    if (!tips)
        return;
    ZrDate moment = CurrentGameDate();
    moment.SetMinute(0);
    moment.SetSecond(0);
    moment.AddDifference(ZrDateDifference(i64(secs)));
    for (ZrTutorialTip& tip : *tips)
        if (tip.m_bEnabled && tip.m_bMatchDayTip && IsTipDue(tip, moment, 0))
            ShowTimedTip(tip);
}

ZrString8 ZrTutorialTipManager::GetSeasonTipText(bool firstSeason, bool firstDivision, u32 objective)
{
    // Rows: first season, then generic; within each, first then second division; columns by objective band.
    const ZrConstString8* const texts[2][2][5] = {
        {{&g_kGameSeasontipsFirstseasonFirstdivisionAvoidRelegation, &g_kGameSeasontipsFirstseasonFirstdivisionUntroubledSafe,
          &g_kGameSeasontipsFirstseasonFirstdivisionFirstHalf, &g_kGameSeasontipsFirstseasonFirstdivisionCupQualification,
          &g_kGameSeasontipsFirstseasonFirstdivisionWinTitle},
         {&g_kGameSeasontipsFirstseasonSeconddivisionAvoidRelegation,
          &g_kGameSeasontipsFirstseasonSeconddivisionUntroubledSafe, &g_kGameSeasontipsFirstseasonSeconddivisionFirstHalf,
          &g_kGameSeasontipsFirstseasonSeconddivisionCupQualification,
          &g_kGameSeasontipsFirstseasonSeconddivisionWinTitle}},
        {{&g_kGameSeasontipsGenericseasonFirstdivisionAvoidRelegation,
          &g_kGameSeasontipsGenericseasonFirstdivisionUntroubledSafe, &g_kGameSeasontipsGenericseasonFirstdivisionFirstHalf,
          &g_kGameSeasontipsGenericseasonFirstdivisionCupQualification,
          &g_kGameSeasontipsGenericseasonFirstdivisionWinTitle},
         {&g_kGameSeasontipsGenericseasonSeconddivisionAvoidRelegation,
          &g_kGameSeasontipsGenericseasonSeconddivisionUntroubledSafe,
          &g_kGameSeasontipsGenericseasonSeconddivisionFirstHalf,
          &g_kGameSeasontipsGenericseasonSeconddivisionCupQualification,
          &g_kGameSeasontipsGenericseasonSeconddivisionWinTitle}},
    };
    static const u32 s_aBand[8] = {0, 0, 1, 1, 2, 2, 3, 4};
    if (objective > 7)
        return ZrString8();
    return ZrString8(*texts[firstSeason ? 0 : 1][firstDivision ? 0 : 1][s_aBand[objective]]);
}

bool ZrTutorialTipManager::OpenSeasonTip(bool firstSeason, bool firstDivision, u32 objective)
{
    return OpenTutorialTipByLabel(ZrLabel8(GetSeasonTipText(firstSeason, firstDivision, objective)));
}

bool ZrTutorialTipManager::OpenSeasonTip()
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const bool firstSeason =
        game && u32(game->GetSeasonYear()) == ZrSettings::GetUintUnsafe("ZR_ENGINE_GAME_TIMER_START_YEAR");
    bool firstDivision = false;
    u32 objective = ZrUserSquadData::NO_SEASON_OBJECTIVE;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (!user.IsNull()) {
        // The top league is the one of full objective importance; the game-division flag marks every league the
        // game plays, the second division's too.
        firstDivision = user.IsLeagueObjectiveImportanceFull();
        objective = user.GetSeasonObjective();
    }
    return OpenSeasonTip(firstSeason, firstDivision, objective);
}

//-----------------------------------------------------------------------------
// Sounds
//-----------------------------------------------------------------------------

void ZrTutorialTipManager::PlayTipSound(const ZrTutorialTip& tip)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!g_bAudioTutorialtipSoundEnabled || !audio)
        return;
    ZrString8 projectName;
    projectName.FromString16(g_kAudioTutorialtipSoundProject);
    ZrDesignerEventProject* project = audio->FindProject(projectName);
    if (ZrDesignerEvent* event = project ? project->GetEvent(ZrConstString8("tutorial"), tip.m_strSound) : nullptr)
        event->PlayInstance();
}

void ZrTutorialTipManager::StopTutorialSounds()
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!g_bAudioTutorialtipSoundEnabled || !audio)
        return;
    ZrString8 projectName;
    projectName.FromString16(g_kAudioTutorialtipSoundProject);
    if (ZrDesignerEventProject* project = audio->FindProject(projectName))
        project->StopAllEvents();
}

void ZrTutorialTipManager::LoadTutorialSoundProject()
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!g_bAudioTutorialtipSoundEnabled || !audio || !audio->IsInitialized())
        return;
    ZrString8 name;
    name.FromString16(g_kAudioTutorialtipSoundProject);
    // A reload is an unload and a load: the project's events go with it.
    audio->UnloadProject(name);
    // The language steers a path: only a plain code of two or three letters is taken, else the plain name loads.
    const ZrString8 language = ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE");
    bool plainCode = language.Length() >= 2 && language.Length() <= 3;
    for (u32 i = 0; plainCode && i < language.Length(); ++i)
        plainCode = std::isalpha(u8(language[i])) != 0;
    bool loaded = false;
    if (plainCode) {
        ZrString16 path;
        path.FromUtf8(language);
        path.Append(u"\\");
        path.Append(ZrString16(g_kAudioTutorialtipSoundProject));
        path.Append(u".fev");
        loaded = audio->LoadProject(path) != nullptr;
    }
    // Mended: the plain project is its name with the extension, as every project file is.
    if (!loaded) {
        ZrString16 path(g_kAudioTutorialtipSoundProject);
        path.Append(u".fev");
        audio->LoadProject(path);
    }
    if (ZrDesignerEventCategory* category = audio->GetCategory(ZrConstString8("master\\tutorial")))
        category->SetPaused(false);
}

//-----------------------------------------------------------------------------
// Tip files
//-----------------------------------------------------------------------------

bool ZrTutorialTipManager::LoadTips(const ZrPath& path)
{
    Loader loader(this);
    return loader.LoadXmlFile(path, true);
}

bool ZrTutorialTipManager::Loader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"TutorialTip"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrString16 event, worldIcon, dayText, matchDay, hourText, minuteText;
    ZrString8 topic, object;
    ZrString16 entity, place;
    ReadAttribute(node, ZrConstString16(u"Event"), event, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"WorldIconId"), worldIcon, ATTRIBUTE_OPTIONAL);
    const bool hasDay = ReadAttribute(node, ZrConstString16(u"Day"), dayText, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"MatchDay"), matchDay, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"Hour"), hourText, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"Minute"), minuteText, ATTRIBUTE_OPTIONAL);
    // The topic and the pages are keys or the file's own words, shown as written: read as UTF-8.
    ReadTextAttribute(node, ZrConstString16(u"Topic"), topic, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"EntityToGoToOnCloseLabel"), entity, ATTRIBUTE_OPTIONAL);
    ReadAttribute(node, ZrConstString16(u"InterfaceToOpenOnClose"), place, ATTRIBUTE_OPTIONAL);
    ReadStringAttribute(node, ZrConstString16(u"ObjectToGoToOnClose"), object, ATTRIBUTE_OPTIONAL);
    i32 day = -1;
    const bool dayIsNumber = hasDay && ParseTipInteger(dayText, day);
    if (!dayIsNumber && event.IsEmpty() && worldIcon.IsEmpty())
        return false;
    if (m_pManager->m_uTipCount >= MAX_TIPS) {
        ZR_LOG_WARNING("Tutorial tips: more than %u tips, the rest is dropped\n", MAX_TIPS);
        return false;
    }

    ZrTutorialTip tip;
    tip.m_strTopic = topic;
    ZrString8 narrow;
    tip.m_kEntityToGoToOnClose = ZrLabel8(narrow.FromString16(entity));
    tip.m_kInterfaceToOpenOnClose = ZrLabel8(narrow.FromString16(place));
    tip.m_strObjectToGoToOnClose = object;
    bool ok = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == u"Page") {
            if (tip.GetPageCount() >= MAX_PAGES) {
                ok = false;
                continue;
            }
            ZrString8 text;
            ZrString16 picture, video;
            bool looped = false;
            ReadTextAttribute(child, ZrConstString16(u"Description"), text, ATTRIBUTE_OPTIONAL);
            ReadAttribute(child, ZrConstString16(u"TexturePath"), picture, ATTRIBUTE_OPTIONAL);
            if (ReadAttribute(child, ZrConstString16(u"VideoPath"), video, ATTRIBUTE_OPTIONAL))
                ReadBoolAttribute(child, ZrConstString16(u"VideoLooped"), looped, ATTRIBUTE_OPTIONAL);
            tip.m_kPageTexts.push_back(text);
            tip.m_kPagePictures.push_back(ZrPath(picture));
            tip.m_kPageVideos.push_back(ZrPath(video));
            tip.m_kPageVideoLooped.push_back(looped);
        } else if (child->GetName() == u"Sound") {
            ReadStringAttribute(child, ZrConstString16(u"Label"), tip.m_strSound, ATTRIBUTE_OPTIONAL);
        } else {
            ZrString8 name;
            ZR_LOG_ERROR("Tutorial tip: unexpected element %s\n", name.FromString16(child->GetName()).CStr());
            ok = false;
        }
    }
    ++m_pManager->m_uTipCount;

    if (!dayIsNumber || day < 0) {
        const ZrLabel8 key(narrow.FromString16(event));
        m_pManager->m_kTipsByEvent.emplace(key.m_uValue, tip);
        u32 icon = 0;
        if (FindWorldIconId(worldIcon, icon))
            m_pManager->m_kTipsByWorldIcon.emplace(icon, tip);
        return ok;
    }
    i32 hour = 0, minute = 0;
    if (!ParseTipInteger(hourText, hour) || hour < 0)
        hour = 0;
    if (!ParseTipInteger(minuteText, minute) || minute < 0)
        minute = 0;
    // A time past the day's end could never be set on a date: such a tip is due from the start of its day.
    if (hour > 23 || minute > 59)
        hour = minute = 0;
    tip.m_iHour = hour;
    tip.m_iMinute = minute;
    tip.m_bMatchDayTip = EqualsNoCase(matchDay, "true");
    m_pManager->m_kTimedTips[u32(day) + 1].push_back(tip);
    return ok;
}
