// ZrProcess: process exit, the process-exiting flag, debugger test, physical memory figures and the PATH variable.
#include "core/ZrProcess.h"

#include "core/ZrLogger.h"
#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformProcess.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bExiting{false};
std::atomic<u32> s_uTotalPhysicalMemory{0};

// Strict UTF-8 to UTF-16 (surrogate pairs above the basic plane); false on a malformed, overlong or surrogate
// sequence, so that a value this process cannot read is never half-read.
bool DecodeUtf8(const u8* bytes, ZrString16& out)
{
    out.Truncate(0);
    for (u32 i = 0; bytes[i];) {
        const u32 lead = bytes[i];
        u32 extra = 0, code = 0, least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        for (u32 k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) // the terminating NUL fails here too
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return false;
        if (code >= 0x10000) {
            out.AppendChar(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.AppendChar(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.AppendChar(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return true;
}

// UTF-16 (pairs joined) to UTF-8, up to the first NUL unit; false on a lone surrogate.
bool EncodeUtf8(const ZrStringBase16& text, ZrString8& out)
{
    out.Truncate(0);
    for (u32 i = 0; i < text.m_uLength && text.m_pText[i]; ++i) {
        u32 code = text.m_pText[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.m_uLength && text.m_pText[i + 1] >= 0xDC00 &&
            text.m_pText[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<u32>(text.m_pText[i + 1]) - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            return false;
        }
        if (code < 0x80) {
            out.AppendChar(static_cast<char>(code));
        } else if (code < 0x800) {
            out.AppendChar(static_cast<char>(0xC0 | (code >> 6)));
            out.AppendChar(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.AppendChar(static_cast<char>(0xE0 | (code >> 12)));
            out.AppendChar(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.AppendChar(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.AppendChar(static_cast<char>(0xF0 | (code >> 18)));
            out.AppendChar(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.AppendChar(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.AppendChar(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return true;
}
} // namespace

void ZrProcess::Exit(i32 code)
{
    s_bExiting.store(true);
    ZrPlatformExitProcess(code);
}

bool ZrProcess::IsExiting()
{
    return s_bExiting.load();
}

void ZrProcess::SetExiting()
{
    s_bExiting.store(true);
}

void ZrProcess::ClearExiting()
{
    s_bExiting.store(false);
}

bool ZrProcess::IsDebuggerPresent()
{
    return ZrPlatformIsDebuggerPresent();
}

u32 ZrProcess::ClampMemorySize(u64 pages, u64 pageSize)
{
    if (pageSize != 0 && pages > 0xFFFFFFFFull / pageSize)
        return 0xFFFFFFFFu;
    u64 bytes = pages * pageSize;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(bytes);
}

u32 ZrProcess::GetAvailablePhysicalMemory()
{
    u64 available = 0, pageSize = 0;
    if (!ZrPlatformGetPhysicalPages(nullptr, &available, &pageSize))
        return 0;
    return ClampMemorySize(available, pageSize);
}

void ZrProcess::UpdateTotalPhysicalMemory()
{
    u64 total = 0, pageSize = 0;
    if (!ZrPlatformGetPhysicalPages(&total, nullptr, &pageSize)) {
        s_uTotalPhysicalMemory.store(0);
        return;
    }
    s_uTotalPhysicalMemory.store(ClampMemorySize(total, pageSize));
}

u32 ZrProcess::GetTotalPhysicalMemory()
{
    return s_uTotalPhysicalMemory.load();
}

ZrString16 ZrProcess::GetPathVariable()
{
    ZrString16 value;
    const char* bytes = ZrPlatformGetEnvironment("PATH");
    if (bytes && !DecodeUtf8(reinterpret_cast<const u8*>(bytes), value)) {
        ZR_LOG_WARNING("ZrProcess::GetPathVariable: PATH is not UTF-8 text; taken as empty\n");
        value.Truncate(0);
    }
    return value;
}

bool ZrProcess::SetPathVariable(const ZrStringBase16& text)
{
    ZrString8 utf8;
    if (!EncodeUtf8(text, utf8)) {
        ZR_LOG_WARNING("ZrProcess::SetPathVariable: the text holds a lone surrogate; PATH left as it was\n");
        return false;
    }
    if (!ZrPlatformSetEnvironment("PATH", utf8.CStr())) {
        ZR_LOG_WARNING("ZrProcess::SetPathVariable: the environment refused the new PATH\n");
        return false;
    }
    return true;
}
