// ZrSystem: the start and shutdown sequence of the process and the start-up message box.
#include "core/ZrSystem.h"

#include "core/ZrAllocator.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrProcess.h"
#include "core/ZrScratchStack.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformClock.h"

namespace
{
u32 s_uSystemState = ZrSystem::STATE_NONE;
u64 s_uStartCounter = 0;
ZrStartOptions s_kOptions;
char16_t s_aStartStamp[ZrSystem::START_STAMP_LENGTH + 1] = {};

// Module objects of the services that ZrSystem starts itself, before any library module.
u32 s_uAllocatorModuleState = LIFE_STATE_CONSTRUCTED;
u32 s_uScratchModuleState = LIFE_STATE_CONSTRUCTED;

void PutDigits(char16_t* out, u32 value, u32 count)
{
    for (u32 i = count; i-- > 0;) {
        out[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
}

// Appends the UTF-8 form of one code point; returns the bytes written.
u32 EncodeUtf8(u32 code, char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}
} // namespace

bool ZrSystem::Start(const ZrStartOptions& options)
{
    // Only a system that never ran or has stopped starts; during a start or a shutdown nothing happens.
    if (s_uSystemState != STATE_NONE && s_uSystemState != STATE_STOPPED)
        return true;
    s_uSystemState = STATE_STARTING;
    // The last shutdown set the exiting flag; left set, the task scheduler's next shutdown would stop waiting for its
    // workers and free the registry and the wait-event cache under their feet.
    ZrProcess::ClearExiting();
    s_uStartCounter = ZrPerfTimer::GetCounter();
    s_kOptions = options;

    ZrCalendarTime now{}; // all zero when the clock cannot be read
    ZrPlatformLocalTime(ZrPlatformWallTime(), &now);
    FormatStartStamp(static_cast<u32>(now.m_iYear), static_cast<u32>(now.m_iMonth), static_cast<u32>(now.m_iDay),
                     static_cast<u32>(now.m_iHour), static_cast<u32>(now.m_iMinute), static_cast<u32>(now.m_iSecond),
                     s_aStartStamp);

    ZrAllocator::Start();
    s_uAllocatorModuleState = LIFE_STATE_RUNNING;

    // The main thread's stack is made when the thread system enters multi-threaded mode.
    ZrScratchStack::s_uMainThreadSize = s_kOptions.m_uMainScratchStackSize;
    ZrScratchStack::StartModule();
    s_uScratchModuleState = LIFE_STATE_RUNNING;

    ZrLibraryModule::Start(s_kOptions.m_pRootModule);

    s_uSystemState = STATE_RUNNING;
    return true;
}

bool ZrSystem::Shutdown(bool success)
{
    if (s_uSystemState != STATE_RUNNING)
        return success;
    s_uSystemState = STATE_STOPPING;
    ZrLibraryModule::ShutdownAll();

    s_uScratchModuleState = LIFE_STATE_STOPPING;
    ZrScratchStack::ShutdownModule();
    s_uScratchModuleState = LIFE_STATE_STOPPED;

    s_uAllocatorModuleState = LIFE_STATE_STOPPING;
    ZrAllocator::Shutdown();
    s_uAllocatorModuleState = LIFE_STATE_STOPPED;

    s_uSystemState = STATE_STOPPED;
    return success;
}

u32 ZrSystem::GetState()
{
    return s_uSystemState;
}

u64 ZrSystem::GetStartCounter()
{
    return s_uStartCounter;
}

const ZrStartOptions& ZrSystem::GetOptions()
{
    return s_kOptions;
}

const char16_t* ZrSystem::GetStartStamp()
{
    return s_aStartStamp;
}

void ZrSystem::FormatStartStamp(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second, char16_t* out)
{
    // Fields wider than their digits keep their low digits, so the stamp always has its fixed form.
    PutDigits(out, year, 4);
    PutDigits(out + 4, month, 2);
    PutDigits(out + 6, day, 2);
    out[8] = u'-';
    PutDigits(out + 9, hour, 2);
    PutDigits(out + 11, minute, 2);
    PutDigits(out + 13, second, 2);
    out[START_STAMP_LENGTH] = 0;
}

void ZrSystem::ShowMessageBox(const char16_t* text, void*)
{
    // With a display the user reads it in a box (the cursor shown for it); without one, on the standard error stream.
    if (ZrPlatformHasDisplay()) {
        char utf8[2048];
        u32 length = 0;
        for (const char16_t* p = text; p && *p && length + 5 < sizeof(utf8); ++p) {
            u32 code = *p;
            if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
                code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<u32>(p[1]) - 0xDC00);
                ++p;
            } else if (code >= 0xD800 && code < 0xE000) {
                code = 0xFFFD;
            }
            length += EncodeUtf8(code, utf8 + length);
        }
        utf8[length] = 0;
        ZrPlatformShowCursor(true);
        if (ZrPlatformShowMessageBox("Application message", utf8))
            return;
    }
    static const char caption[] = "Application message: ";
    ZrPlatformWriteStderr(caption, sizeof(caption) - 1);
    char buffer[256];
    u32 used = 0;
    u32 last = 0;
    for (const char16_t* p = text; p && *p; ++p) {
        u32 code = *p;
        if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<u32>(p[1]) - 0xDC00);
            ++p;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD; // a lone surrogate
        }
        // One spare byte stays for the closing line feed.
        if (used + 5 > sizeof(buffer)) {
            ZrPlatformWriteStderr(buffer, used);
            used = 0;
        }
        used += EncodeUtf8(code, buffer + used);
        last = code;
    }
    if (last != '\n')
        buffer[used++] = '\n';
    ZrPlatformWriteStderr(buffer, used);
}
