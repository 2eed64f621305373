// ZrInputScript: the reader of a scripted session's lines and the player that hands its actions to the input door.
// Index: 1. reading the lines, 2. playing.
#include "app/ZrInputScript.h"

#include "app/ZrApplication.h"
#include "app/ZrInputManager.h"
#include "app/ZrProcessStart.h"
#include "app/ZrRendererManager.h"
#include "app/ZrWindowWin32.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformInput.h"
#include "platform/ZrPlatformWindow.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventsManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

//-----------------------------------------------------------------------------
// 1. Reading the lines
//-----------------------------------------------------------------------------

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The next word of [*at, end): *at moves past it and the blanks after it.
std::string TakeWord(const char** at, const char* end)
{
    const char* begin = *at;
    const char* stop = begin;
    while (stop < end && !IsBlank(*stop))
        ++stop;
    const char* next = stop;
    while (next < end && IsBlank(*next))
        ++next;
    *at = next;
    return std::string(begin, stop);
}

// Digits with an optional fraction ("2", "0.5"); false for anything else or beyond the bound.
bool ParseDecimal(const std::string& text, f64 bound, f32* number)
{
    if (text.empty() || text.size() > 12)
        return false;
    f64 value = 0.0, scale = 0.0;
    u32 digits = 0;
    for (char c : text) {
        if (c == '.' && scale == 0.0) {
            scale = 1.0;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        ++digits;
        if (scale == 0.0) {
            value = value * 10.0 + (c - '0');
        } else {
            scale /= 10.0;
            value += (c - '0') * scale;
        }
    }
    if (digits == 0 || value > bound)
        return false;
    *number = static_cast<f32>(value);
    return true;
}

bool ParseSeconds(const std::string& text, f32* seconds)
{
    return ParseDecimal(text, ZrInputScript::MAX_SECONDS, seconds);
}

// Metres as an optional sign, digits and an optional fraction ("-3", "0.5"); false for anything else or beyond the
// bound.
bool ParseMetres(const std::string& text, f32* metres)
{
    const bool negative = !text.empty() && text[0] == '-';
    f32 value = 0.0f;
    if (!ParseDecimal(negative ? text.substr(1) : text, ZrInputScript::MAX_METRES, &value))
        return false;
    *metres = negative ? -value : value;
    return true;
}

bool IsWidgetCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// Well-formed UTF-8 without control characters: what a person can type.
bool IsTypedText(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        u32 extra = 0;
        u32 code = 0;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= size)
            return false;
        for (u32 k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (bytes[i + k] & 0x3F);
        }
        static const u32 LEAST[4] = {0, 0x80, 0x800, 0x10000};
        if (code < LEAST[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
// An entity's name or "<parent>/<name>": each part a node's characters, begun by a letter or '_', and at most a '*'
// at its end.
bool IsPlaceName(const std::string& name)
{
    size_t begin = 0;
    for (u32 parts = 0; parts < 2; ++parts) {
        const size_t slash = name.find('/', begin);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        if (end == begin || !((name[begin] >= 'a' && name[begin] <= 'z') || (name[begin] >= 'A' && name[begin] <= 'Z') ||
                              name[begin] == '_'))
            return false;
        for (size_t i = begin; i < end; ++i)
            if (!IsWidgetCharacter(name[i]) && !(name[i] == '*' && i + 1 == end))
                return false;
        if (slash == std::string::npos)
            return true;
        begin = slash + 1;
    }
    return false;
}

// The words after click-at or point-at: a point, a name, or a name with an offset.
std::string ParsePlace(const std::string& word, const char* at, const char* end, ZrInputScript::Step* step)
{
    std::vector<std::string> words;
    while (at < end && words.size() < 5)
        words.push_back(TakeWord(&at, end));
    const std::string form = word + " needs <x> <y> <z>, <name> or <name> <dx> <dy> <dz>";
    if (words.size() != 1 && words.size() != 3 && words.size() != 4)
        return form;
    const size_t first = words.size() == 3 ? 0 : 1;
    if (first == 1) {
        if (!IsPlaceName(words[0]))
            return "the place \"" + words[0].substr(0, 64) + "\" is not an entity's name or <parent>/<name>";
        step->m_strPlace = words[0];
    }
    if (words.size() == 1)
        return std::string();
    for (size_t i = first; i < words.size(); ++i)
        if (!ParseMetres(words[i], &step->m_afPlace[i - first]))
            return "\"" + words[i].substr(0, 32) + "\" is not metres up to " +
                   std::to_string(u32(ZrInputScript::MAX_METRES));
    return std::string();
}
} // namespace

std::string ZrInputScript::ParseLine(const char* line, u32 length, Step* step, bool* hasAction)
{
    *hasAction = false;
    *step = Step();
    if (length > MAX_LINE)
        return "longer than " + std::to_string(MAX_LINE) + " bytes";
    if (std::memchr(line, 0, length))
        return "holds a zero byte";
    const char* at = line;
    const char* end = line + length;
    while (end > at && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    while (at < end && IsBlank(*at))
        ++at;
    if (at == end || *at == '#')
        return std::string();
    std::string word = TakeWord(&at, end);
    if (word[0] == '+') {
        if (!ParseSeconds(word.substr(1), &step->m_fDelay))
            return "the stamp \"" + word + "\" is not +<seconds> up to " + std::to_string(u32(MAX_SECONDS));
        if (at == end)
            return "a stamp without an action";
        word = TakeWord(&at, end);
    }
    const std::string rest(at, end);
    if (word == "click" || word == "wait-for" || word == "dismiss") {
        const size_t slash = rest.find('/');
        if (rest.empty() || slash == std::string::npos || slash == 0 || slash + 1 == rest.size())
            return word + " needs <movie>/<widget>";
        step->m_strMovie = rest.substr(0, slash);
        step->m_strWidget = rest.substr(slash + 1);
        for (char c : step->m_strMovie)
            if (!IsWidgetCharacter(c) || c == '.')
                return "the movie name \"" + step->m_strMovie + "\" is not a file's name";
        for (char c : step->m_strWidget)
            if (!IsWidgetCharacter(c))
                return "the widget \"" + step->m_strWidget + "\" is not a node's name or path";
        step->m_eAction = word == "click" ? ACTION_CLICK : word == "dismiss" ? ACTION_DISMISS : ACTION_WAIT_FOR;
    } else if (word == "key" || word == "key-until-day") {
        if (rest.empty() || rest.find_first_of(" \t") != std::string::npos)
            return word + " needs one key's name";
        const std::string name = rest.rfind("KEY_", 0) == 0 ? rest : "KEY_" + rest;
        step->m_uKey = ZrInputManager::FindKeyCode(ZrConstString8(name.c_str(), static_cast<u32>(name.size())));
        if (step->m_uKey == 0)
            return "no key is named \"" + rest + "\"";
        step->m_eAction = word == "key" ? ACTION_KEY : ACTION_KEY_UNTIL_DAY;
    } else if (word == "type") {
        if (rest.empty())
            return "type needs a text";
        if (!IsTypedText(rest))
            return "type's text is not UTF-8 without control characters";
        step->m_strText = rest;
        step->m_eAction = ACTION_TYPE;
    } else if (word == "wait") {
        f32 seconds = 0.0f;
        if (!ParseSeconds(rest, &seconds))
            return "wait needs <seconds> up to " + std::to_string(u32(MAX_SECONDS));
        // A stamped wait waits both.
        step->m_fDelay += seconds;
        step->m_eAction = ACTION_WAIT;
    } else if (word == "click-at" || word == "point-at") {
        const std::string reason = ParsePlace(word, at, end, step);
        if (!reason.empty())
            return reason;
        step->m_eAction = word == "click-at" ? ACTION_CLICK_AT : ACTION_POINT_AT;
    } else if (word == "wait-day" || word == "quit") {
        if (!rest.empty())
            return word + " takes nothing after it";
        step->m_eAction = word == "quit" ? ACTION_QUIT : ACTION_WAIT_DAY;
    } else {
        return "unknown action \"" + word.substr(0, 32) + "\"";
    }
    *hasAction = true;
    return std::string();
}

bool ZrInputScript::Parse(const char* text, u32 length, const char* source)
{
    m_aSteps.clear();
    if (length > MAX_BYTES) {
        ZR_LOG_ERROR("Input script %s: longer than %u bytes\n", source, MAX_BYTES);
        return false;
    }
    std::vector<Step> steps;
    bool good = true;
    u32 number = 0;
    for (u32 at = 0; at < length;) {
        const void* found = std::memchr(text + at, '\n', length - at);
        const u32 stop = found ? static_cast<u32>(static_cast<const char*>(found) - text) : length;
        ++number;
        Step step;
        bool hasAction = false;
        const std::string reason = ParseLine(text + at, stop - at, &step, &hasAction);
        if (!reason.empty()) {
            ZR_LOG_ERROR("Input script %s line %u: %s\n", source, number, reason.c_str());
            good = false;
        } else if (hasAction) {
            if (steps.size() == MAX_STEPS) {
                ZR_LOG_ERROR("Input script %s line %u: more than %u actions\n", source, number, MAX_STEPS);
                return false;
            }
            step.m_uLine = number;
            steps.push_back(step);
        }
        at = stop + 1;
    }
    if (good && steps.empty()) {
        ZR_LOG_ERROR("Input script %s: no action\n", source);
        good = false;
    }
    if (good)
        m_aSteps.swap(steps);
    return good;
}

bool ZrInputScript::Load(const char16_t* path)
{
    const std::string name = ZrToUtf8(ZrConstString16(path)).CStr();
    const i64 file = ZrPlatformFileOpen(path, ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE) {
        ZR_LOG_ERROR("Input script %s: cannot be opened\n", name.c_str());
        return false;
    }
    u64 size = 0;
    std::string bytes;
    bool read = ZrPlatformFileGetSize(file, &size) && size <= MAX_BYTES;
    if (read) {
        bytes.resize(static_cast<size_t>(size));
        read = size == 0 || ZrPlatformFileRead(file, &bytes[0], static_cast<u32>(size)) == size;
    }
    ZrPlatformFileClose(file);
    if (!read) {
        ZR_LOG_ERROR("Input script %s: cannot be read whole (at most %u bytes)\n", name.c_str(), MAX_BYTES);
        return false;
    }
    return Parse(bytes.data(), static_cast<u32>(bytes.size()), name.c_str());
}

//-----------------------------------------------------------------------------
// 2. Playing
//-----------------------------------------------------------------------------

ZrInputScriptPlayer::FindWidgetFunction ZrInputScriptPlayer::s_pFindWidget = nullptr;
ZrInputScriptPlayer::DescribeMoviesFunction ZrInputScriptPlayer::s_pDescribeMovies = nullptr;
ZrInputScriptPlayer::FindPlaceFunction ZrInputScriptPlayer::s_pFindPlace = nullptr;

ZrInputScriptPlayer::ZrInputScriptPlayer(const ZrInputScript& script) : m_aSteps(script.GetSteps())
{
    Subscribe(true);
}

ZrInputScriptPlayer::~ZrInputScriptPlayer()
{
    Subscribe(false);
}

void ZrInputScriptPlayer::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    // The days' events belong to the game above this layer: found by their labels.
    for (u32 i = 0; i < ZrEventId::GetCount(); ++i) {
        ZrEventId* id = ZrEventId::GetAt(i);
        if (!id || (std::strcmp(id->GetLabel(), "ZR_GAME_START_OF_PLAYGROUND_DAY") != 0 &&
                    std::strcmp(id->GetLabel(), "ZR_GAME_START_OF_MATCH_DAY") != 0))
            continue;
        if (subscribe)
            events->Subscribe(id, ZrEventDelegate{this, &OnDayBegun});
        else
            events->Unsubscribe(id, ZrEventDelegate{this, &OnDayBegun});
    }
}

void ZrInputScriptPlayer::OnDayBegun(void* object, const ZrEventMessage&)
{
    ++static_cast<ZrInputScriptPlayer*>(object)->m_uDaysBegun;
}

void ZrInputScriptPlayer::Next()
{
    ++m_uStep;
    m_fElapsed = 0.0f;
    m_kState = Press();
    m_bStamped = false;
    m_bPressed = false;
    m_fSincePress = 0.0f;
}

void ZrInputScriptPlayer::Fail(const ZrInputScript::Step& step, const std::string& reason)
{
    m_bFailed = true;
    m_uStep = static_cast<u32>(m_aSteps.size());
    const std::string line = "input script line " + std::to_string(step.m_uLine) + ": " + reason;
    ZrReportRunFailure(line.c_str());
    if (ZrApplication* application = ZrApplication::Instance())
        application->Quit();
}

bool ZrInputScriptPlayer::Locate(const ZrInputScript::Step& step, f32* x, f32* y) const
{
    if (step.m_eAction == ZrInputScript::ACTION_CLICK_AT || step.m_eAction == ZrInputScript::ACTION_POINT_AT)
        return s_pFindPlace && s_pFindPlace(step.m_strPlace, step.m_afPlace, x, y);
    return s_pFindWidget && s_pFindWidget(step.m_strMovie, step.m_strWidget, x, y,
                                          step.m_eAction != ZrInputScript::ACTION_WAIT_FOR);
}

std::string ZrInputScriptPlayer::Describe(const ZrInputScript::Step& step)
{
    if (step.m_eAction != ZrInputScript::ACTION_CLICK_AT && step.m_eAction != ZrInputScript::ACTION_POINT_AT)
        return "the widget " + step.m_strMovie + "/" + step.m_strWidget + " never showed; shown movies:" +
               (s_pDescribeMovies ? s_pDescribeMovies() : std::string(" unknown"));
    char point[96];
    std::snprintf(point, sizeof(point), "%s(%g %g %g)", step.m_strPlace.empty() ? "" : " + ",
                  double(step.m_afPlace[0]), double(step.m_afPlace[1]), double(step.m_afPlace[2]));
    return "the place " + step.m_strPlace + point + " never showed on the level's screen";
}

bool ZrInputScriptPlayer::UpdateClick(const ZrInputScript::Step& step, Press& press)
{
    f32 x = 0.0f, y = 0.0f;
    ZrInputManager* input = ZrInputManager::Instance();
    // The widget may still move (an opening page): the pointer follows it until the button goes up.
    // A loading screen's interfaces may show before the screen reads its input: they count once it runs.
    const bool shown = !m_bLoading && Locate(step, &x, &y);
    if (shown && input && step.m_eAction != ZrInputScript::ACTION_WAIT_FOR)
        input->PlaceCursor(x, y);
    if (!m_bLoading)
        ++press.m_uFrames;
    if (press.m_uStage == 0) {
        if (!shown) {
            if (press.m_uFrames > WAIT_FRAMES)
                Fail(step, Describe(step));
            return false;
        }
        if (step.m_eAction == ZrInputScript::ACTION_WAIT_FOR || step.m_eAction == ZrInputScript::ACTION_POINT_AT)
            return true;
        press.m_uStage = 1;
        press.m_uEdgeFrames = 0;
        return false;
    }
    if (++press.m_uEdgeFrames < EDGE_FRAMES)
        return false;
    press.m_uEdgeFrames = 0;
    if (press.m_uStage == 1)
        ZrPlatformPushMouseButton(0, true);
    else if (press.m_uStage == 2)
        ZrPlatformPushMouseButton(0, false);
    return ++press.m_uStage > 3;
}

bool ZrInputScriptPlayer::UpdateKey(const ZrInputScript::Step& step, Press& press)
{
    if (press.m_uEdgeFrames++ % EDGE_FRAMES != 0)
        return false;
    if (press.m_uStage == 0)
        ZrPlatformPushKey(step.m_uKey, true);
    else if (press.m_uStage == 1)
        ZrPlatformPushKey(step.m_uKey, false);
    return ++press.m_uStage > 2;
}

void ZrInputScriptPlayer::TypeText(const std::string& text)
{
    ZrApplication* application = ZrApplication::Instance();
    ZrWindowWin32* window = application ? application->GetWindow() : nullptr;
    // One event holds up to 31 bytes; a character is never cut between two.
    for (size_t at = 0; window && at < text.size();) {
        size_t count = text.size() - at < 31 ? text.size() - at : 31;
        while (at + count < text.size() && (static_cast<unsigned char>(text[at + count]) & 0xC0) == 0x80)
            --count;
        ZrPlatformWindowEvent event;
        event.m_eKind = ZR_WINDOW_EVENT_TEXT;
        std::memcpy(event.m_acText, text.data() + at, count);
        ZrPlatformPushWindowEvent(window->GetHandle(), event);
        at += count;
    }
}

bool ZrInputScriptPlayer::UpdateStanding()
{
    if (m_iStanding >= 0) {
        if (UpdateClick(m_aStanding[static_cast<u32>(m_iStanding)], m_kStandingPress) || m_bFailed)
            m_iStanding = -1;
        return true;
    }
    // Between a step's edges nothing cuts in: a half press would be lost.
    if (m_kState.m_uStage != 0)
        return false;
    for (u32 i = 0; i < m_aStanding.size(); ++i) {
        f32 x = 0.0f, y = 0.0f;
        if (!s_pFindWidget || !s_pFindWidget(m_aStanding[i].m_strMovie, m_aStanding[i].m_strWidget, &x, &y, true))
            continue;
        m_iStanding = static_cast<i32>(i);
        m_kStandingPress = Press();
        UpdateClick(m_aStanding[i], m_kStandingPress);
        return true;
    }
    return false;
}

void ZrInputScriptPlayer::Update(f32 seconds, bool loading)
{
    if (IsFinished())
        return;
    m_bLoading = loading;
    // The events manager may start after the player.
    Subscribe(true);
    if (!m_bSizeChecked) {
        m_bSizeChecked = true;
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        const ZrInputManager* input = ZrInputManager::Instance();
        // The pointer is read in window pixels and the interfaces are placed in the renderer's: a script points
        // right only where both agree (give --width and --height).
        if (renderer && input && (i32(renderer->GetScreenWidth()) != input->GetWindowWidth() ||
                                  i32(renderer->GetStoredHeight()) != input->GetWindowHeight()))
            ZR_LOG_WARNING("Input script: the window is %dx%d and the screen %ux%u; clicks may miss\n",
                           input->GetWindowWidth(), input->GetWindowHeight(), renderer->GetScreenWidth(),
                           renderer->GetStoredHeight());
    }
    if (UpdateStanding())
        return;
    const ZrInputScript::Step& step = m_aSteps[m_uStep];
    m_fElapsed += seconds > 0.0f ? seconds : 0.0f;
    if (!m_bStamped) {
        if (m_fElapsed < step.m_fDelay)
            return;
        m_bStamped = true;
        // A day that begins while the action before a wait-day plays (the key that ends the day) counts for it.
        if (step.m_eAction != ZrInputScript::ACTION_WAIT_DAY)
            m_uDaysAtStep = m_uDaysBegun;
        m_fSincePress = 0.0f;
    }
    bool done = false;
    switch (step.m_eAction) {
    case ZrInputScript::ACTION_CLICK:
    case ZrInputScript::ACTION_CLICK_AT:
    case ZrInputScript::ACTION_POINT_AT:
    case ZrInputScript::ACTION_WAIT_FOR: done = UpdateClick(step, m_kState); break;
    case ZrInputScript::ACTION_KEY: done = UpdateKey(step, m_kState); break;
    case ZrInputScript::ACTION_TYPE:
        TypeText(step.m_strText);
        done = true;
        break;
    case ZrInputScript::ACTION_DISMISS:
        m_aStanding.push_back(step);
        done = true;
        break;
    case ZrInputScript::ACTION_KEY_UNTIL_DAY:
        // A press runs to its end; the next waits its interval unless the day has begun.
        m_fSincePress += seconds > 0.0f ? seconds : 0.0f;
        if (m_kState.m_uStage == 0 && m_uDaysBegun > m_uDaysAtStep) {
            m_uDaysAtStep = m_uDaysBegun;
            done = true;
        } else if (m_kState.m_uStage != 0 || m_fSincePress >= ZrInputScript::REPEAT_SECONDS || !m_bPressed) {
            m_bPressed = true;
            if (UpdateKey(step, m_kState)) {
                m_kState = Press();
                m_fSincePress = 0.0f;
            }
        }
        if (!done && m_fElapsed > step.m_fDelay + ZrInputScript::MAX_SECONDS)
            Fail(step, "no day began");
        break;
    case ZrInputScript::ACTION_WAIT_DAY:
        done = m_uDaysBegun > m_uDaysAtStep;
        if (done)
            m_uDaysAtStep = m_uDaysBegun;
        else if (m_fElapsed > step.m_fDelay + ZrInputScript::MAX_SECONDS)
            Fail(step, "no day began");
        break;
    case ZrInputScript::ACTION_QUIT:
        if (ZrApplication* application = ZrApplication::Instance())
            application->Quit();
        done = true;
        break;
    case ZrInputScript::ACTION_WAIT: done = true; break;
    }
    if (done && !m_bFailed)
        Next();
}
