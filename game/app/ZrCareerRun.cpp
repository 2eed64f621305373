// ZrCareerRun: a career played without a user.
//
// Sections:
//   1. Settings and options
//   2. The run: days, saves, budget and watchdog
//   3. Summary
#include "game/app/ZrCareerRun.h"

#include "app/ZrApplication.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrGameTimer.h"
#include "app/ZrProcessStart.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarData.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrLevelScreen.h"
#include "io/ZrFileSystem.h"
#include "match/ZrGameEvents.h"
#include "platform/ZrPlatformWindow.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "season/ZrDivisionManager.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

//-----------------------------------------------------------------------------
// 1. Settings and options
//-----------------------------------------------------------------------------

namespace
{
std::string DateText(const ZrDate& date);
} // namespace

namespace
{
// The command line writes these (start-up category); the run copies what it needs into the game's own settings.
constexpr u32 STARTUP = ZrSettings::CATEGORY_STARTUP;
ZR_SETTING_BOOL(s_bNewCareer, "ZR_CAREER_RUN_NEW_CAREER", STARTUP, false);
ZR_SETTING_BOOL(s_bContinueCareer, "ZR_CAREER_RUN_CONTINUE", STARTUP, false);
ZR_SETTING_UCS2(s_kClub, "ZR_CAREER_RUN_CLUB", STARTUP, u"");
ZR_SETTING_UINT(s_uDays, "ZR_CAREER_RUN_DAYS", STARTUP, 0);
ZR_SETTING_UINT(s_uSeasons, "ZR_CAREER_RUN_SEASONS", STARTUP, 1);
// Each club day lives its training session on the club level (the headless training plan).
ZR_SETTING_BOOL(s_bTraining, "ZR_CAREER_RUN_TRAINING", STARTUP, false);
// The file a training run writes its trained rounds to (empty: none); read by its key.
ZR_SETTING_UCS2(s_kTrainingLog, "ZR_CAREER_RUN_TRAINING_LOG", STARTUP, u"");
// Every named generator of a career run is seeded from this: the same seed gives the same career.
ZR_SETTING_UINT(s_uSeed, "ZR_CAREER_RUN_SEED", STARTUP, 1);
// How the user's matches of a career run are played: "simulated" (skipped to the simulation) or "3d" (played by the
// 3D match engine on the match screen without drawing, at the fixed step).
ZR_SETTING_UCS2(s_kMatchEngine, "ZR_CAREER_RUN_MATCH_ENGINE", STARTUP, u"simulated");
// The manager of a new career run's club.
ZR_SETTING_UCS2(s_kCoachName, "ZR_CAREER_RUN_COACH_NAME", ZrSettings::CATEGORY_TUNABLE, u"Aldo Fenwick");
// The watchdog: update steps a day may take outside screen loads before the run counts as stuck (0: no watchdog).
ZR_SETTING_UINT(s_uFramesPerDay, "ZR_CAREER_RUN_FRAMES_PER_DAY", STARTUP, 6000);

enum EOptionKind : u32
{
    OPTION_FLAG = 0,
    OPTION_NUMBER = 1,
    OPTION_NAME = 2,
    OPTION_CHOICE = 3, // one of the option's words
};

struct CareerOption
{
    const char16_t* m_pText;
    const char* m_pKey;
    EOptionKind m_eKind;
    u32 m_uMin;
    u32 m_uMax;
    const char* m_pDescription;
    // The words an OPTION_CHOICE takes, null-ended.
    const char16_t* const* m_ppChoices = nullptr;
};

const char16_t* const kMatchEngines[] = {u"simulated", u"3d", nullptr};

const CareerOption kOptions[] = {
    {u"--new-career", "ZR_CAREER_RUN_NEW_CAREER", OPTION_FLAG, 0, 0,
     "Starts a new career at once and plays it without a user"},
    {u"--continue", "ZR_CAREER_RUN_CONTINUE", OPTION_FLAG, 0, 0,
     "Continues the latest saved career and plays it without a user"},
    {u"--club", "ZR_CAREER_RUN_CLUB", OPTION_NAME, 1, ZrCareerRun::MAX_CLUB_NAME,
     "The user's club of a new career (a club's name in the world)"},
    {u"--days", "ZR_CAREER_RUN_DAYS", OPTION_NUMBER, 0, ZrCareerRun::MAX_DAYS,
     "Ends a career run after this many game days (0: no day limit)"},
    {u"--seasons", "ZR_CAREER_RUN_SEASONS", OPTION_NUMBER, 1, ZrCareerRun::MAX_SEASONS,
     "Ends a career run at the end of this many seasons (default 1)"},
    {u"--seed", "ZR_CAREER_RUN_SEED", OPTION_NUMBER, 0, ZrCareerRun::MAX_SEED,
     "Seeds the random generators (a career run's default 1): the same seed and choices play the same career"},
    {u"--match-engine", "ZR_CAREER_RUN_MATCH_ENGINE", OPTION_CHOICE, 0, 0,
     "Plays the user's matches of a career run simulated (default) or 3d, by the 3D match engine without drawing",
     kMatchEngines},
    {u"--training", "ZR_CAREER_RUN_TRAINING", OPTION_FLAG, 0, 0,
     "A career run lives each club day's training session by the headless training plan"},
    {u"--training-log", "ZR_CAREER_RUN_TRAINING_LOG", OPTION_NAME, 1, ZrCareerRun::MAX_TRAINING_LOG_PATH,
     "A career run that trains writes each trained round (day, player, exercise, role, level, clock) to this file"},
};

// "--seed" was on the command line: a game played by a person draws from it too, so that it has a twin.
bool s_bSeedGiven = false;

struct ForcedSetting
{
    const char* m_pKey;
    bool m_bValue;
};

// What a career without a user needs: days that end by themselves, no loading interface, and time that advances by
// update steps rather than by the machine's speed.
const ForcedSetting kForced[] = {
    {"ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", true},         {"ZR_DEBUG_AUTOMATIC_MATCH_SKIP", true},
    {"ZR_DEBUG_AUTOMATIC_PRESENTATION_SKIP", true},       {"ZR_LAUNCHPAD_ENABLE_RESIDENT_DEBUG_WINDOW", true},
    {"ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE", true}, {"ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", false},
};

// The shuffle generator is no named generator; its seed setting is set beside theirs.
constexpr const char* SHUFFLE_SEED_KEY = "RANDOMIZER_SHUFFLE";

// Writes the seed a career run gives the generator of that seed setting; false (logged) when it cannot.
bool WriteDerivedSeed(u32 seed, const char* key)
{
    if (ZrSettings::SetInt(key, ZrSettings::RIGHTS_MASK, ZrCareerRun::DeriveSeed(seed, key)))
        return true;
    ZR_LOG_ERROR("ZrCareerRun: cannot set %s\n", key);
    return false;
}

// At most this much of an argument is quoted back.
constexpr size_t QUOTED_ARGUMENT = 40;

std::string Quoted(const ZrString16& argument)
{
    std::string text = ZrToUtf8(argument).CStr();
    if (text.size() > QUOTED_ARGUMENT)
        text = text.substr(0, QUOTED_ARGUMENT) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return "\"" + text + "\"";
}

bool ParseWhole(const ZrString16& text, u32 max, u32* out)
{
    const u32 length = text.Length();
    if (length == 0 || length > 10)
        return false;
    u64 value = 0;
    for (u32 i = 0; i < length; ++i) {
        const char16_t c = text.CStr()[i];
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + u64(c - u'0');
    }
    if (value > max)
        return false;
    *out = u32(value);
    return true;
}

bool IsPrintableName(const ZrString16& text)
{
    for (u32 i = 0; i < text.Length(); ++i)
        if (text.CStr()[i] < 0x20 || text.CStr()[i] == 0x7F)
            return false;
    return true;
}

bool WriteBool(const char* key, bool value)
{
    if (!ZrSettings::SetBool(key, ZrSettings::RIGHTS_MASK, value)) {
        ZR_LOG_ERROR("ZrCareerRun: cannot set %s\n", key);
        return false;
    }
    return true;
}
} // namespace

void ZrCareerRun::RegisterOptions(ZrCommandLine* commandLine)
{
    for (const CareerOption& option : kOptions) {
        if (option.m_eKind == OPTION_FLAG)
            commandLine->AddBoolOption(ZrConstString16(option.m_pText), option.m_pKey, true, option.m_pDescription);
        else
            commandLine->AddValueOption(ZrConstString16(option.m_pText), option.m_pKey, option.m_pDescription);
    }
}

bool ZrCareerRun::CheckArguments(const ZrCommandLine& commandLine, std::string* error)
{
    bool newCareer = false, continued = false;
    s_bSeedGiven = false;
    for (u32 i = 1; i < commandLine.GetArgumentCount(); ++i) {
        const ZrString16& argument = commandLine.GetArgument(i);
        const CareerOption* found = nullptr;
        for (const CareerOption& option : kOptions)
            if (argument == ZrConstString16(option.m_pText))
                found = &option;
        if (!found)
            continue;
        s_bSeedGiven = s_bSeedGiven || std::string(found->m_pKey) == "ZR_CAREER_RUN_SEED";
        const std::string name = ZrToUtf8(ZrString16(found->m_pText)).CStr();
        if (found->m_eKind == OPTION_FLAG) {
            // Only the two modes exclude each other; other flags take no value.
            if (found->m_pKey == kOptions[0].m_pKey)
                newCareer = true;
            else if (found->m_pKey == kOptions[1].m_pKey)
                continued = true;
            continue;
        }
        if (i + 1 >= commandLine.GetArgumentCount()) {
            *error = name + " needs a value";
            return false;
        }
        const ZrString16& value = commandLine.GetArgument(++i);
        u32 number = 0;
        if (found->m_eKind == OPTION_NUMBER && !ParseWhole(value, found->m_uMax, &number)) {
            *error = name + " takes a whole number from " + std::to_string(found->m_uMin) + " to " +
                     std::to_string(found->m_uMax) + ", not " + Quoted(value);
            return false;
        }
        if (found->m_eKind == OPTION_NUMBER && number < found->m_uMin) {
            *error = name + " takes a whole number from " + std::to_string(found->m_uMin) + " to " +
                     std::to_string(found->m_uMax) + ", not " + Quoted(value);
            return false;
        }
        if (found->m_eKind == OPTION_CHOICE) {
            bool known = false;
            std::string words;
            for (const char16_t* const* choice = found->m_ppChoices; choice && *choice; ++choice) {
                known = known || value == ZrConstString16(*choice);
                words += std::string(words.empty() ? "" : " or ") + ZrToUtf8(ZrString16(*choice)).CStr();
            }
            if (!known) {
                *error = name + " takes " + words + ", not " + Quoted(value);
                return false;
            }
        }
        if (found->m_eKind == OPTION_NAME &&
            (value.Length() < found->m_uMin || value.Length() > found->m_uMax || !IsPrintableName(value))) {
            *error = name + " takes a name of 1 to " + std::to_string(found->m_uMax) + " printable characters, not " +
                     Quoted(value);
            return false;
        }
    }
    if (newCareer && continued) {
        *error = "--new-career and --continue exclude each other";
        return false;
    }
    return true;
}

i32 ZrCareerRun::DeriveSeed(u32 seed, const char* key)
{
    // FNV-1a of the key, mixed with the run's seed; 0 to 2^31 - 2, the seeds a generator takes as fixed.
    u32 hash = 2166136261u;
    for (const char* c = key; *c; ++c)
        hash = (hash ^ u8(*c)) * 16777619u;
    u64 mixed = (u64(seed) + 1) * 0x9E3779B97F4A7C15ull ^ hash;
    mixed ^= mixed >> 29;
    return i32(mixed % 2147483647u);
}

ZrString16 ZrCareerRun::GetCoachName()
{
    return ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_COACH_NAME");
}

bool ZrCareerRun::IsMatchIn3dRequested()
{
    return IsRequested() && ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_MATCH_ENGINE") == ZrConstString16(u"3d");
}

bool ZrCareerRun::IsNewCareerRequested()
{
    return s_bNewCareer;
}

bool ZrCareerRun::IsContinueRequested()
{
    return s_bContinueCareer;
}

bool ZrCareerRun::IsTrainingRequested()
{
    return s_bTraining;
}

bool ZrCareerRun::AddTrainingDayToLog(const std::string& rounds)
{
    // The rounds of every day of this process, written whole each day so that a cut run leaves the days before.
    static std::string s_kLogText;
    static u32 s_uLoggedDays = 0;
    const ZrString16 file(ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_TRAINING_LOG"));
    if (!s_bTraining || file.Length() == 0)
        return true;
    ++s_uLoggedDays;
    std::istringstream lines(rounds);
    for (std::string line; std::getline(lines, line);)
        s_kLogText += "day " + std::to_string(s_uLoggedDays) + " " + line + "\n";
    const ZrPath path(file.CStr());
    if (!ZrFileSystem::WriteFileReplacing(path, s_kLogText.data(), s_kLogText.size())) {
        ZR_LOG_ERROR("ZrCareerRun: cannot write the training log %s\n", ZrToUtf8(path).CStr());
        return false;
    }
    return true;
}

u32 ZrCareerRun::TrainingSessionFrames()
{
    const f32 factor = ZrSettings::GetFloatUnsafe("ZR_ENGINE_GAME_TIME_FACTOR_NORMAL");
    const f32 step = ZrSettings::GetFloatUnsafe("ZR_ENGINE_APP_DEFAULT_FIXED_TIME_STEP");
    const f32 seconds = g_fPlayerMaxTrainingMinutesXDay * 60.0f;
    if (!(factor > 0.0f) || !(step > 0.0f) || !(seconds > 0.0f))
        return 0;
    // With room for the steps the day's fades and loads take.
    const f32 frames = seconds / (factor * step) * 1.25f;
    return frames < f32(MAX_TRAINING_FRAMES) ? u32(frames) : MAX_TRAINING_FRAMES;
}

bool ZrCareerRun::WriteSeeds(u32 seed)
{
    // Every named generator, whichever the program holds, is seeded from the run's seed and its own name (its seed
    // setting's key), so that no two draw alike.
    bool ok = true;
    for (const ZrRandomizer* generator = ZrRandomizer::GetFirst(); generator; generator = generator->GetNext())
        if (generator->GetSeedSetting())
            ok = WriteDerivedSeed(seed, generator->GetName()) && ok;
    return WriteDerivedSeed(seed, SHUFFLE_SEED_KEY) && ok;
}

bool ZrCareerRun::ApplySettings()
{
    bool ok = true;
    const ZrString16 club = ZrSettings::GetString16Unsafe("ZR_CAREER_RUN_CLUB");
    if (!club.IsEmpty() && !ZrSettings::SetString16Value("ZR_GAME_USER_SQUAD", ZrSettings::RIGHTS_MASK, club)) {
        ZR_LOG_ERROR("%s", "ZrCareerRun: cannot set ZR_GAME_USER_SQUAD\n");
        ok = false;
    }
    if (!IsRequested())
        return s_bSeedGiven ? WriteSeeds(s_uSeed) && ok : ok;
    for (const ForcedSetting& setting : kForced)
        ok = WriteBool(setting.m_pKey, setting.m_bValue) && ok;
    // A match played in 3D is not skipped: the match screen plays it unattended to its whistle.
    if (IsMatchIn3dRequested())
        ok = WriteBool("ZR_DEBUG_AUTOMATIC_MATCH_SKIP", false) && ok;
    ok = WriteBool("ZR_LAUNCHPAD_AUTO_CONTINUE", IsContinueRequested()) && ok;
    ok = WriteSeeds(s_uSeed) && ok;
    // The headless frame budget would end the career after a few frames.
    if (!ZrSettings::SetUint("ZR_ENGINE_APP_HEADLESS_FRAMES", ZrSettings::RIGHTS_MASK, 0)) {
        ZR_LOG_ERROR("%s", "ZrCareerRun: cannot set ZR_ENGINE_APP_HEADLESS_FRAMES\n");
        ok = false;
    }
    return ok;
}

//-----------------------------------------------------------------------------
// 2. The run: days, saves, budget and watchdog
//-----------------------------------------------------------------------------

ZrCareerRun::ZrCareerRun() = default;

ZrCareerRun::~ZrCareerRun()
{
    End();
}

void ZrCareerRun::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    const struct
    {
        ZrEventId* m_pEvent;
        ZrEventHandler m_pHandler;
    } handlers[] = {
        {&g_kEventGameEndOfPlaygroundDay, &OnEndOfDay},
        {&g_kEventGameEndOfMatchDay, &OnEndOfDay},
        {&g_kEventGamePostPhaseSkip, &OnPostPhaseSkip},
        {&g_kEventGameLaunchNewPlayersPresentation, &OnNewPlayersPresentation},
    };
    for (const auto& handler : handlers) {
        if (subscribe)
            events->Subscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
        else
            events->Unsubscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
    }
    // The delegates name this object, which may go before the next dispatch.
    if (!subscribe)
        events->ApplyPendingSubscriptions();
}

void ZrCareerRun::Begin()
{
    m_uDayBudget = s_uDays > MAX_DAYS ? MAX_DAYS : s_uDays;
    m_uSeasonBudget = s_uSeasons < 1 ? 1 : s_uSeasons > MAX_SEASONS ? MAX_SEASONS : s_uSeasons;
    m_uFramesPerDay = s_uFramesPerDay;
    // A match day played in 3D also spends the match's update steps.
    if (m_uFramesPerDay != 0 && IsMatchIn3dRequested())
        m_uFramesPerDay += FRAMES_PER_3D_MATCH;
    // A club day that trains spends its session's steps: its minutes of level clock at the club day's factor.
    if (m_uFramesPerDay != 0 && s_bTraining)
        m_uFramesPerDay += TrainingSessionFrames();
    m_uDaysPlayed = 0;
    m_uSeasonsEnded = 0;
    m_uPresentations = 0;
    m_uFirstPresentationAfter = 0;
    m_uLogMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_uDayFrames = 0;
    m_uLoadingFrames = 0;
    m_iLastSaveSlot = NO_SLOT;
    m_bDayEnded = false;
    m_bSaveCheckPending = false;
    m_bLatestSlotNoted = false;
    m_bQuitPosted = false;
    m_bFailed = false;
    m_bRunning = true;
    // Unattended, undrawn and without a display, nobody opens the grounds' or the match's in-game menu (a window,
    // even hidden for now, may be shown and its menu opened).
    ZrEngineApplication* application = ZrEngineApplication::Instance();
    const bool watched = !application || application->DrawsFrames() || !ZrPlatformVideoIsHeadless();
    ZrGuiMainMenu::SetLoadsInGameMenus(watched);
    // Nor does anyone open the competitions, the tactical editor, the market or a player's statistics: their loads
    // took about a sixteenth of a headless season.
    ZrPlaygroundGuiManager::SetMakesBuildingScreens(watched);
    Subscribe(true);
}

void ZrCareerRun::End()
{
    Subscribe(false);
    ZrGuiMainMenu::SetLoadsInGameMenus(true);
    ZrPlaygroundGuiManager::SetMakesBuildingScreens(true);
    m_bRunning = false;
}

ZrComponentsTarget* ZrCareerRun::FindDayLevel() const
{
    if (m_pDayLevel)
        return m_pDayLevel;
    ZrEngineApplication* application = ZrEngineApplication::Instance();
    ZrScreen* screen = application ? application->GetScreenByRtti(ZrLevelScreen::GetStaticRtti()) : nullptr;
    return screen ? static_cast<ZrLevelScreen*>(screen)->GetLevel() : nullptr;
}

bool ZrCareerRun::IsSeasonTurning() const
{
    ZrComponentsTarget* level = FindDayLevel();
    const ZrPhaseDirector* phases = level ? ZrPhaseDirector::FindInLevel(level) : nullptr;
    ZrGameTimer* timer = phases ? phases->GetGameTimer() : nullptr;
    // The director decided the next day with the same question while it switched the day.
    return timer && timer->IsNextSeasonStarting();
}

void ZrCareerRun::OnNewPlayersPresentation(void* object, const ZrEventMessage&)
{
    ZrCareerRun* self = static_cast<ZrCareerRun*>(object);
    if (!self->m_bRunning)
        return;
    if (self->m_uPresentations++ == 0)
        self->m_uFirstPresentationAfter = self->m_uDaysPlayed;
}

void ZrCareerRun::OnEndOfDay(void* object, const ZrEventMessage&)
{
    ZrCareerRun* self = static_cast<ZrCareerRun*>(object);
    if (!self->m_bRunning || self->m_bQuitPosted || self->m_bFailed)
        return;
    ++self->m_uDaysPlayed;
    if (self->IsSeasonTurning())
        ++self->m_uSeasonsEnded;
    // The latest save before the run's first day ends (a continued slot or the new career's first save); later ones
    // are the run's own.
    if (self->m_uDaysPlayed == 1) {
        ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
        self->m_iLastSaveSlot = saves ? saves->FindSaveSlot(true) : NO_SLOT;
    }
    self->m_bDayEnded = true;
    self->m_uLogMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    self->m_uDayFrames = 0;
    self->m_uLoadingFrames = 0;
}

void ZrCareerRun::OnPostPhaseSkip(void* object, const ZrEventMessage&)
{
    ZrCareerRun* self = static_cast<ZrCareerRun*>(object);
    // The screens write the save on this event; its subscribers have all run when the application next updates.
    if (self->m_bRunning && self->m_bDayEnded) {
        self->m_bSaveCheckPending = true;
        self->m_bLatestSlotNoted = false;
    }
}

void ZrCareerRun::NoteLatestSlot(i32 slot)
{
    // Only a look-up between the day's save and its check: nothing writes a slot in between.
    if (!m_bRunning || !m_bSaveCheckPending)
        return;
    m_bLatestSlotNoted = true;
    m_iNotedLatestSlot = slot;
}

void ZrCareerRun::CheckDaySave()
{
    m_bSaveCheckPending = false;
    m_bDayEnded = false;
    // A save goes to a free or the oldest slot, never the latest: a day saved whole makes another slot the latest,
    // while a failed save leaves the previous one (or none) latest.
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const i32 latest = m_bLatestSlotNoted ? m_iNotedLatestSlot : saves ? saves->FindSaveSlot(true) : NO_SLOT;
    m_bLatestSlotNoted = false;
    if (latest == NO_SLOT || latest == m_iLastSaveSlot) {
        const std::string cause = FirstErrorSinceMark();
        Fail("the automatic save of " + DescribeCareerDay() + " failed" + (cause.empty() ? "" : ": " + cause));
        return;
    }
    m_iLastSaveSlot = latest;
    const bool daysDone = m_uDayBudget != 0 && m_uDaysPlayed >= m_uDayBudget;
    if (daysDone || m_uSeasonsEnded >= m_uSeasonBudget)
        Quit();
}

void ZrCareerRun::Quit()
{
    m_bQuitPosted = true;
    ZrComponentsTarget* level = FindDayLevel();
    const ZrSimulationComponent* season =
        level ? static_cast<ZrSimulationComponent*>(level->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()))
              : nullptr;
    // A run that ends with its last season shows that season's final table.
    Summary summary = BuildSummary(m_uDaysPlayed, m_iLastSaveSlot, season ? season->GetCompetitionManager() : nullptr,
                                   m_uSeasonsEnded >= m_uSeasonBudget);
    summary.m_uPresentations = m_uPresentations;
    summary.m_uFirstPresentationAfter = m_uFirstPresentationAfter;
    const ZrPhaseDirector* phases = level ? ZrPhaseDirector::FindInLevel(level) : nullptr;
    summary.m_uNextWeek = phases ? phases->GetNextWeekSeasonNumber() : 0;
    if (ZrGameApplication* game = ZrGameApplication::Instance()) {
        game->WaitScriptPreloading();
        summary.m_strGameplayData = game->GetGameplayDataRead();
    }
    const std::string text = FormatSummary(summary);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventApplicationQuit, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrCareerRun::Update(const char* switchState, const char* screen, bool loading)
{
    if (!m_bRunning || m_bFailed || m_bQuitPosted)
        return;
    if (m_bSaveCheckPending) {
        CheckDaySave();
        return;
    }
    if (m_uFramesPerDay == 0)
        return;
    const u64 loadingLimit = u64(m_uFramesPerDay) * LOADING_FRAMES_PER_DAY_FRAME;
    if (loading ? ++m_uLoadingFrames > loadingLimit : ++m_uDayFrames > m_uFramesPerDay) {
        Fail("the day after " + DescribeCareerDay() + " did not end within " + std::to_string(m_uFramesPerDay) +
             " frames" + (loading ? " (a screen still loading)" : "") + ": switch state " +
             (switchState ? switchState : "?") + ", " + (screen && *screen ? "on " + DescribeScreen(screen) : "no screen"));
    }
}

std::string ZrCareerRun::DescribeScreen(const char* className)
{
    const std::string name = className ? className : "";
    if (name == "ZrPlaygroundTestScreen")
        return "the club grounds";
    if (name == "ZrMatchTestScreen")
        return "the match day";
    if (name == "ZrPresentationScreen")
        return "the new players' presentation";
    if (name == "ZrMainMenuTestScreen")
        return "the main menu";
    return "a screen of the game";
}

std::string ZrCareerRun::DescribeCareerDay() const
{
    ZrDate date;
    std::string text = ZrStatusData::GetCurrentDate(&date) ? DateText(date) : "the career's day";
    ZrComponentsTarget* level = FindDayLevel();
    const ZrPhaseDirector* phases = level ? ZrPhaseDirector::FindInLevel(level) : nullptr;
    if (phases && phases->GetNextWeekSeasonNumber())
        text += " (season week " + std::to_string(phases->GetNextWeekSeasonNumber()) + ")";
    return text;
}

void ZrCareerRun::MarkLog()
{
    m_uLogMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
}

std::string ZrCareerRun::FirstErrorSinceMark() const
{
    // Each record comes as its 9-byte "%08X " sequence, in one or two pieces, then its text in one piece: the first
    // record's text is kept, also when it has no line end of its own.
    struct First
    {
        u32 m_uBytes = 0;
        std::string m_strText;
    } first;
    ZrLogger::DumpRingAfter(
        ZrLogger::s_pSingleton, ZrLogger::ERROR, m_uLogMark,
        [](const void* bytes, u32 count, void* context) {
            First* found = static_cast<First*>(context);
            if (found->m_uBytes == SEQUENCE_BYTES)
                found->m_strText.assign(static_cast<const char*>(bytes), count);
            found->m_uBytes += count;
        },
        &first);
    const size_t end = first.m_strText.find('\n');
    return end == std::string::npos ? first.m_strText : first.m_strText.substr(0, end);
}

void ZrCareerRun::Fail(const std::string& cause)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    ZrReportRunFailure(cause.c_str());
    if (ZrApplication* application = ZrApplication::Instance())
        application->Quit();
}

//-----------------------------------------------------------------------------
// 3. Summary
//-----------------------------------------------------------------------------

namespace
{
std::string Utf8(const ZrString16& text)
{
    return ZrToUtf8(text).CStr();
}

std::string SquadName(const ZrDbRowRef& squad)
{
    return squad.IsEmpty() ? std::string("?") : Utf8(ZrSquadsDataTable::GetName(squad.m_uRecord));
}

std::string CompetitionName(const ZrDbRowRef& division)
{
    if (division.IsEmpty())
        return "?";
    const ZrString16 name = ZrDivisionsDataTable::GetInterfaceName(division.m_uRecord);
    return Utf8(name.IsEmpty() ? ZrDivisionsDataTable::GetName(division.m_uRecord) : name);
}

// The user's league of the current season: its active league entry.
ZrDbRowRef LeagueOf(const ZrDbRowRef& squad)
{
    ZrDbRowVector links;
    ZrDivisionsSquadsDataTable::SelectBySquad(squad, &links);
    for (const ZrDbRowRef& link : links) {
        const ZrDbRowRef division = ZrDivisionsSquadsDataTable::GetDivision(link.m_uRecord);
        if (!division.IsEmpty() && ZrDivisionsSquadsDataTable::GetActive(link.m_uRecord) &&
            ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == ZrDivisionData::TYPE_LEAGUE)
            return division;
    }
    return ZrDbRowRef{0, 0};
}

std::string DateText(const ZrDate& date)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u", date.GetYear() % 10000, u32(date.GetMonth()),
                  date.GetMonthDay());
    return text;
}
} // namespace

ZrCareerRun::Summary ZrCareerRun::BuildSummary(u32 daysPlayed, i32 lastSaveSlot, const ZrDivisionManager* manager,
                                               bool wholeTable)
{
    Summary summary;
    summary.m_uDaysPlayed = daysPlayed;
    summary.m_iLastSaveSlot = lastSaveSlot;
    summary.m_bHasDate = ZrStatusData::GetCurrentDate(&summary.m_kDate);
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return summary;
    const ZrSquadData squad = user.GetSquad();
    const ZrDbRowRef squadRow = squad.GetRow();
    summary.m_strClub = SquadName(squadRow);
    const ZrDbRowRef league = LeagueOf(squadRow);
    if (league.IsEmpty())
        return summary;
    summary.m_strLeague = CompetitionName(league);
    const ZrDivisionData division(league.m_uRecord);
    const ZrCalendarData calendar = division.GetCurrentCalendar();
    if (calendar.IsNull())
        return summary;
    const u32 year = ZrCalendarsDataTable::GetYear(calendar.GetRecord());
    summary.m_uSeasonYear = year;

    // The chart through the season engine's ordering, first place first; the figures from the group's rows.
    std::vector<ZrSquadData> chart;
    division.GetChartSquads(year, &chart, manager ? manager->FindDivision(league) : nullptr);
    ZrDbRowRef round{0, 0}, group{0, 0};
    division.GetFirstRoundAndGroup(&round, &group);
    std::vector<ZrSquadGroupData> rows;
    if (!group.IsEmpty())
        ZrDivisionData::GetSquadGroups(group, division, year, &rows);
    std::map<u32, u32> rowOfSquad;
    for (const ZrSquadGroupData& row : rows)
        rowOfSquad[ZrSquadsGroupsDataTable::GetSquad(row.GetRecord()).m_uRecord] = row.GetRecord();
    for (u32 i = 0; i < chart.size(); ++i) {
        const bool isUser = chart[i].GetRecord() == squad.GetRecord();
        if (i >= SUMMARY_PLACES && !isUser && !wholeTable)
            continue;
        TableLine line;
        line.m_uPosition = i + 1;
        line.m_strClub = SquadName(chart[i].GetRow());
        line.m_bUser = isUser;
        const auto at = rowOfSquad.find(chart[i].GetRecord());
        if (at != rowOfSquad.end()) {
            const u32 r = at->second;
            line.m_uWon = ZrSquadsGroupsDataTable::GetWin(r);
            line.m_uDrawn = ZrSquadsGroupsDataTable::GetDraw(r);
            line.m_uLost = ZrSquadsGroupsDataTable::GetLose(r);
            line.m_uPlayed = line.m_uWon + line.m_uDrawn + line.m_uLost;
            line.m_uPoints = ZrSquadsGroupsDataTable::GetPoint(r);
            line.m_iGoalDifference =
                i32(ZrSquadsGroupsDataTable::GetGoalsScored(r)) - i32(ZrSquadsGroupsDataTable::GetGoalsTaken(r));
        }
        summary.m_vTable.push_back(line);
    }

    // Every league of the world, for a season's end: its matches of the year and those with a result.
    for (u32 i = 0; wholeTable && manager && i < manager->GetDivisionCount(); ++i) {
        const ZrDivisionData& data = manager->GetDivisionAt(i)->m_kDivisionData;
        if (ZrDivisionsDataTable::GetDivisionType(data.GetRecord()) != ZrDivisionData::TYPE_LEAGUE)
            continue;
        const ZrCalendarData played = data.GetCalendarOfYear(year);
        if (played.IsNull())
            continue;
        ZrDbRowVector all;
        ZrCalendarMatchesDataTable::SelectByCalendar(played.GetRow(), &all);
        for (const ZrDbRowRef& m : all) {
            ++summary.m_uLeagueMatches;
            summary.m_uLeagueMatchesScored += ZrCalendarMatchData(m.m_uRecord).IsPlayed() ? 1 : 0;
        }
    }

    // The user's played matches of the season, most recent first.
    ZrDbRowVector matches;
    user.GetSeasonMatches(year, &matches);
    using Matches = ZrCalendarMatchesDataTable;
    for (size_t i = matches.size(); i-- > 0 && summary.m_vResults.size() < SUMMARY_RESULTS;) {
        const u32 match = matches[i].m_uRecord;
        if (!ZrCalendarMatchData(match).IsPlayed())
            continue;
        Result result;
        result.m_kDate = Matches::GetDate(match);
        const ZrDbRowRef home = Matches::GetSquadHome(match), away = Matches::GetSquadAway(match);
        result.m_bHome = home.m_uRecord == squad.GetRecord();
        result.m_strOpponent = SquadName(result.m_bHome ? away : home);
        const u32 homeScore = Matches::GetHomeScore(match), awayScore = Matches::GetAwayScore(match);
        result.m_uFor = result.m_bHome ? homeScore : awayScore;
        result.m_uAgainst = result.m_bHome ? awayScore : homeScore;
        const ZrDbRowRef matchCalendar = Matches::GetCalendar(match);
        result.m_strCompetition = CompetitionName(
            matchCalendar.IsEmpty() ? ZrDbRowRef{0, 0} : ZrCalendarsDataTable::GetDivision(matchCalendar.m_uRecord));
        summary.m_vResults.push_back(result);
    }
    return summary;
}

std::string ZrCareerRun::FormatSummary(const Summary& summary)
{
    std::string out = "Career summary\n";
    out += "  Date: " + (summary.m_bHasDate ? DateText(summary.m_kDate) : std::string("unknown")) + "\n";
    out += "  Club: " + (summary.m_strClub.empty() ? std::string("none") : summary.m_strClub);
    if (!summary.m_strLeague.empty())
        out += ", " + summary.m_strLeague;
    out += "\n";
    if (!summary.m_vTable.empty()) {
        out += "  Table of " + summary.m_strLeague + ", season " + std::to_string(summary.m_uSeasonYear) + ":\n";
        out += "    Pos  Club                            Pld    W    D    L  Pts   GD\n";
        u32 previous = 0;
        for (const TableLine& line : summary.m_vTable) {
            if (line.m_uPosition > previous + 1)
                out += "    ...\n";
            previous = line.m_uPosition;
            char text[160];
            std::snprintf(text, sizeof(text), "    %3u  %-30.30s  %3u  %3u  %3u  %3u  %3u  %+3d%s\n", line.m_uPosition,
                          line.m_strClub.c_str(), line.m_uPlayed, line.m_uWon, line.m_uDrawn, line.m_uLost,
                          line.m_uPoints, line.m_iGoalDifference, line.m_bUser ? "  <- you" : "");
            out += text;
        }
    }
    if (summary.m_uLeagueMatches)
        out += "  League matches of the season scored in every division: " +
               std::to_string(summary.m_uLeagueMatchesScored) + " of " + std::to_string(summary.m_uLeagueMatches) + "\n";
    if (summary.m_uNextWeek)
        out += "  Next day: week " + std::to_string(summary.m_uNextWeek) + " of the season\n";
    out += "  Last results:";
    out += summary.m_vResults.empty() ? " none\n" : "\n";
    for (const Result& result : summary.m_vResults) {
        char text[200];
        std::snprintf(text, sizeof(text), "    %s  %s %-30.30s  %u-%u  %s\n", DateText(result.m_kDate).c_str(),
                      result.m_bHome ? "vs" : "at", result.m_strOpponent.c_str(), result.m_uFor, result.m_uAgainst,
                      result.m_strCompetition.c_str());
        out += text;
    }
    out += "  Days played in this run: " + std::to_string(summary.m_uDaysPlayed) + "\n";
    out += "  New-players presentations in this run: " + std::to_string(summary.m_uPresentations);
    // Which day the first came after, so that a player (or a test) can stop a career on it.
    if (summary.m_uPresentations != 0)
        out += " (the first after day " + std::to_string(summary.m_uFirstPresentationAfter) + ")";
    out += "\n";
    out += "  Last save: " +
           (summary.m_iLastSaveSlot == NO_SLOT ? std::string("none") : "slot " + std::to_string(summary.m_iLastSaveSlot)) +
           "\n";
    if (!summary.m_strGameplayData.empty())
        out += "  Gameplay data at start-up: " + summary.m_strGameplayData + "\n";
    return out;
}
