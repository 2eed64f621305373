// ZrCrashHandler: install, the dump thread's crash files and reporter start, the reporter mode, the stack trace and
// the log-ring files. Nothing here allocates: the fault may have broken the heap.
#include "io/ZrCrashHandler.h"

#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrSystem.h"
#include "core/ZrText.h"
#include "core/ZrThreadSystem.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformSocket.h"
#include "platform/ZrPlatformSymbols.h"

#include <cstdio>
#include <cstring>
#include <new>

ZrCrashHandler* ZrCrashHandler::s_pInstance = nullptr;
ZrCrashHandler::ShowReportFunction ZrCrashHandler::s_pShowReport = nullptr;

namespace
{
const char16_t BUILT_IN_TEXTS[] =
    u"Brontavia crash report\\"
    u"We are sorry for the inconvenience. Due to an unexpected error, Brontavia crashed.\\"
    u"To help Zorvane to analyse and resolve the problem, you can send a report\\"
    u"(add an optional description here)\\"
    u"Leave your email address to be informed when the problem will be solved\\"
    u"(your email address)\\"
    u"Details ...\\"
    u"Send report\\"
    u"Cancel\\"
    u"Brontavia\\"
    u"Report details\\"
    u"This is the list of files that will be sent to Zorvane\\"
    u"Thank you\\"
    u"Thank you for having reported the crash to Zorvane\\";

const char* const TEMP_PREFIXES[] = {"dmp", "txt", "dxd"};

alignas(ZrCrashHandler) unsigned char s_auHandlerStorage[sizeof(ZrCrashHandler)];

// Copies as much as fits, always terminated; the room left afterwards is what the next piece gets.
void Append(char* line, u32 size, const char* text)
{
    size_t at = strlen(line);
    size_t n = strlen(text);
    if (at + 1 >= size)
        return;
    if (n > size - 1 - at)
        n = size - 1 - at;
    memcpy(line + at, text, n);
    line[at + n] = 0;
}

const char* BaseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Length of the folder part including its final '/', 0 when there is none.
size_t FolderLength(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path + 1) : 0;
}

bool SameFolder(const char* path, size_t folderLength, const char* folder)
{
    size_t n = strlen(folder);
    while (n > 1 && folder[n - 1] == '/')
        --n;
    // path's folder is path[0 .. folderLength-1) without its trailing '/'
    return folderLength >= 1 && folderLength - 1 == n && memcmp(path, folder, n) == 0;
}

struct RingSink
{
    i32 m_iFile;
    const char* m_pHeader;
    bool m_bStarted;
    bool m_bOk;
};

void WriteRingChunk(const void* bytes, u32 count, void* context)
{
    RingSink* sink = static_cast<RingSink*>(context);
    if (!sink->m_bStarted) {
        sink->m_bStarted = true;
        sink->m_bOk &= ZrPlatformCrashWrite(sink->m_iFile, sink->m_pHeader, strlen(sink->m_pHeader));
    }
    sink->m_bOk &= ZrPlatformCrashWrite(sink->m_iFile, bytes, count);
}

void WriteTraceLine(const char* line, void* user)
{
    i32 file = *static_cast<i32*>(user);
    ZrPlatformCrashWrite(file, line, strlen(line));
    ZrPlatformCrashWrite(file, "\r\n", 2);
}

bool ParseUnsigned(const char* text, u32* out)
{
    if (!text[0])
        return false;
    u64 value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<u64>(*p - '0');
        if (value > 0xFFFFFFFFull)
            return false;
    }
    *out = static_cast<u32>(value);
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// Install and switches
//-----------------------------------------------------------------------------

void ZrCrashHandler::Install(int argc, const char* const* argv)
{
    if (!s_pInstance) {
        ZrCrashHandler* handler = new (s_auHandlerStorage) ZrCrashHandler();
        memcpy(handler->m_auReportTexts, BUILT_IN_TEXTS, sizeof(BUILT_IN_TEXTS));
        s_pInstance = handler;
    }
    ZrCrashHandler* handler = s_pInstance;
    handler->m_uFlags = DEFAULT_FLAGS;
    ZrPlatformCrashInstall(OnCrash);
    ZrThreadSystem::AddThreadHook(OnThread);
    if (!ZrPlatformGetCurrentDirectory(handler->m_acWorkingDir, WORKING_DIR_SIZE))
        handler->m_acWorkingDir[0] = 0;

    u32 flags = handler->m_uFlags;
    int report = -1;
    for (int i = 0; i < argc && argv[i]; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "/CRASHREPORT") == 0) {
            report = i;
            break;
        }
        if (strcmp(arg, "/QUIET") == 0)
            flags &= ~(CRASH_REPORT | CRASH_DEVELOPER_MESSAGE);
        else if (strcmp(arg, "/NODELETE") == 0)
            flags &= ~CRASH_DELETE_LOCAL_FILES;
        else if (strcmp(arg, "/FULLDUMP") == 0)
            flags = (flags & ~CRASH_LOCAL_DUMP) | CRASH_LOCAL_FULL_DUMP;
    }
    if (handler->m_uFlags & CRASH_HONOUR_SWITCHES)
        handler->m_uFlags = flags;
    if (handler->m_uFlags & CRASH_LOCAL_FULL_DUMP)
        handler->m_uFlags &= ~CRASH_DELETE_LOCAL_FILES;
    if (!(handler->m_uFlags & CRASH_REPORT))
        handler->m_uFlags &= ~(CRASH_REPORT_DUMP | CRASH_REPORT_LOG | CRASH_RESERVED);

    if (report >= 0 && report + 1 < argc)
        handler->RunReporter(argv + report + 1, static_cast<u32>(argc - report - 1));
}

void ZrCrashHandler::OnThread(bool ending, ZrThread*)
{
    ZrPlatformCrashThreadStack(ending);
}

bool ZrCrashHandler::IsValidReportTexts(const char16_t* texts)
{
    if (!texts)
        return false;
    u32 length = ZrText::Length(texts);
    u32 separators = 0;
    for (u32 i = 0; i < length; ++i)
        separators += texts[i] == u'\\';
    return length >= 112 && separators == 14;
}

void ZrCrashHandler::SetReportTexts(const char16_t* texts)
{
    ZrCrashHandler* handler = s_pInstance;
    if (!handler)
        return;
    handler->m_iLargeIconId = 103;
    handler->m_iWindowIconId = 101;
    if (!IsValidReportTexts(texts))
        return;
    u32 length = ZrText::Length(texts);
    if (length > REPORT_TEXTS_SIZE - 1)
        length = REPORT_TEXTS_SIZE - 1;
    memcpy(handler->m_auReportTexts, texts, length * sizeof(char16_t));
    handler->m_auReportTexts[length] = 0;
}

const char16_t* ZrCrashHandler::GetBuiltInReportTexts()
{
    return BUILT_IN_TEXTS;
}

u32 ZrCrashHandler::DecodeUtf8(const char* text, char16_t* out, u32 size, bool* complete)
{
    if (complete)
        *complete = false;
    if (size == 0)
        return 0;
    u32 n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p) {
        const unsigned char* start = p;
        u32 c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            c &= 0x3Fu >> extra;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i)
            c = (c << 6) | (*p++ & 0x3F);
        if (c > 0x10FFFF)
            c = 0xFFFD; // beyond Unicode: no pair of surrogates can hold it
        u32 units = c >= 0x10000 ? 2 : 1;
        if (n + units >= size) {
            p = start;
            break;
        }
        if (units == 2) {
            c -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
    }
    out[n] = 0;
    if (complete)
        *complete = *p == 0;
    return n;
}

u32 ZrCrashHandler::EncodeUtf8(const char16_t* text, u32 length, char* out, u32 size, bool* complete)
{
    if (complete)
        *complete = false;
    if (size == 0)
        return 0;
    u32 at = 0;
    u32 i = 0;
    for (; i < length; ++i) {
        u32 c = text[i];
        u32 units = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        char bytes[4];
        u32 n;
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (c >> 18));
            bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        if (at + n >= size)
            break;
        memcpy(out + at, bytes, n);
        at += n;
        i += units - 1;
    }
    out[at] = 0;
    if (complete)
        *complete = i >= length;
    return at;
}

bool ZrCrashHandler::IsApplicationArgument(const char16_t* argument)
{
    static const char16_t* const SWITCHES[] = {u"/QUIET", u"/NODELETE", u"/FULLDUMP", u"/CRASHREPORT"};
    if (!s_pInstance || !argument)
        return true;
    for (const char16_t* name : SWITCHES) {
        if (ZrText::CompareCStrings(argument, name) == 0)
            return false;
    }
    return true;
}

void ZrCrashHandler::SetReporterProgram(const char* path)
{
    if (!s_pInstance)
        return;
    size_t n = path ? strlen(path) : 0;
    if (n >= PATH_SIZE)
        n = 0;
    memcpy(s_pInstance->m_acReporterProgram, path, n);
    s_pInstance->m_acReporterProgram[n] = 0;
}

//-----------------------------------------------------------------------------
// Dump thread
//-----------------------------------------------------------------------------

bool ZrCrashHandler::OnCrash(const ZrPlatformCrashInfo* info)
{
    ZrCrashHandler* handler = s_pInstance;
    if (!handler)
        return false;
    if (handler->HandleCrash(info))
        return true;
    // Nothing half-written stays behind when the reporter cannot take over.
    ZrPlatformCrashDelete(handler->m_acReportDumpPath);
    ZrPlatformCrashDelete(handler->m_acReportLogPath);
    ZrPlatformCrashDelete(handler->m_acLocalLogPath);
    ZrPlatformCrashDelete(handler->m_acLocalDumpPath);
    return false;
}

u32 ZrCrashHandler::ComputeSignature(const u64* frames, u32 count)
{
    u32 hash = 0;
    u64 base = 0;
    for (u32 i = 0; i < count && i < SIGNATURE_FRAMES; ++i) {
        hash = (hash << 1) | (hash >> 31);
        if (i == 0)
            base = frames[0];
        else
            hash ^= static_cast<u32>(frames[i] - base);
    }
    return hash;
}

bool ZrCrashHandler::MakeLocalName(const char* extension, char* out)
{
    // The executable's path without its extension; a dot in a folder name is not one.
    const char* dot = strrchr(m_acExePath + FolderLength(m_acExePath), '.');
    size_t stem = dot ? static_cast<size_t>(dot - m_acExePath) : strlen(m_acExePath);
    char stamp[ZrSystem::START_STAMP_LENGTH + 1];
    const char16_t* wide = ZrSystem::GetStartStamp();
    u32 i = 0;
    for (; wide && wide[i] && i < ZrSystem::START_STAMP_LENGTH; ++i)
        stamp[i] = static_cast<char>(wide[i]);
    stamp[i] = 0;
    char suffix[PATH_SIZE];
    int n;
    if (g_uZrProductIdentitySet) {
        const ZrProductIdentity& identity = ZrGetProductIdentity();
        n = snprintf(suffix, sizeof(suffix), "-%s.%05u-r%u-SteamFinalLib-%s.%s", identity.m_pBranchTag,
                     identity.m_uBuildNumber, identity.m_uRevision, stamp, extension);
    } else {
        n = snprintf(suffix, sizeof(suffix), "-SteamFinalLib-%s.%s", stamp, extension);
    }
    if (n < 0 || static_cast<u32>(n) >= PATH_SIZE - 1 || stem + static_cast<size_t>(n) >= PATH_SIZE) {
        out[0] = 0;
        return false;
    }
    memcpy(out, m_acExePath, stem);
    memcpy(out + stem, suffix, static_cast<size_t>(n) + 1);
    return true;
}

bool ZrCrashHandler::AddArgument(const char* text, u32* used)
{
    size_t n = strlen(text);
    if (m_uArgumentCount >= MAX_ARGUMENTS || *used + n + 1 > COMMAND_LINE_SIZE)
        return false;
    char* at = m_acCommandLine + *used;
    memcpy(at, text, n + 1);
    m_apArguments[m_uArgumentCount++] = at;
    m_apArguments[m_uArgumentCount] = nullptr;
    *used += static_cast<u32>(n + 1);
    return true;
}

bool ZrCrashHandler::AddArgument16(const char16_t* text, u32* used)
{
    if (m_uArgumentCount >= MAX_ARGUMENTS || *used >= COMMAND_LINE_SIZE)
        return false;
    bool complete = false;
    u32 n = EncodeUtf8(text, ZrText::Length(text), m_acCommandLine + *used, COMMAND_LINE_SIZE - *used, &complete);
    if (!complete)
        return false;
    m_apArguments[m_uArgumentCount++] = m_acCommandLine + *used;
    m_apArguments[m_uArgumentCount] = nullptr;
    *used += n + 1;
    return true;
}

bool ZrCrashHandler::BuildReporterArguments(u32 signature, bool withReport, bool withLocal)
{
    u32 used = 0;
    m_uArgumentCount = 0;
    m_apArguments[0] = nullptr;
    bool ok = AddArgument(m_acReporterProgram[0] ? m_acReporterProgram : m_acExePath, &used);
    if (ok && (m_uFlags & CRASH_HONOUR_SWITCHES) && !(m_uFlags & CRASH_DELETE_LOCAL_FILES))
        ok = AddArgument("/NODELETE", &used);
    ok = ok && AddArgument("/CRASHREPORT", &used);
    if (ok && withReport) {
        char numbers[3][12];
        snprintf(numbers[0], sizeof(numbers[0]), "%u", signature);
        snprintf(numbers[1], sizeof(numbers[1]), "%u", static_cast<u32>(m_iLargeIconId));
        snprintf(numbers[2], sizeof(numbers[2]), "%u", static_cast<u32>(m_iWindowIconId));
        ok = AddArgument(m_acReportDumpPath, &used) && AddArgument(m_acReportLogPath, &used) &&
             AddArgument16(m_auReportTexts, &used) && AddArgument(numbers[0], &used) &&
             AddArgument(numbers[1], &used) && AddArgument(numbers[2], &used);
    }
    if (ok && withLocal)
        ok = AddArgument(m_acLocalDumpPath, &used) && AddArgument(m_acLocalLogPath, &used);
    return ok;
}

bool ZrCrashHandler::HandleCrash(const ZrPlatformCrashInfo* info)
{
    m_acReportDumpPath[0] = m_acReportLogPath[0] = m_acLocalDumpPath[0] = m_acLocalLogPath[0] = 0;
    if (!(m_uFlags & (CRASH_REPORT_DUMP | CRASH_REPORT_LOG | CRASH_LOCAL_FULL_DUMP | CRASH_LOCAL_DUMP |
                      CRASH_LOCAL_LOG)))
        return false;
    if (!ZrPlatformGetExecutablePath(m_acExePath, PATH_SIZE))
        return false;

    // The executable's folder is the fallback for temporary files.
    char exeFolder[PATH_SIZE];
    size_t folder = FolderLength(m_acExePath);
    memcpy(exeFolder, m_acExePath, folder);
    exeFolder[folder] = 0;

    bool reportWritten = false;
    u32 signature = 0;
    if (m_uFlags & CRASH_REPORT) {
        if (m_uFlags & CRASH_REPORT_DUMP) {
            if (!ZrPlatformMakeTempFile(nullptr, "dmp", m_acReportDumpPath, PATH_SIZE) &&
                !ZrPlatformMakeTempFile(exeFolder, "dmp", m_acReportDumpPath, PATH_SIZE))
                return false;
            ZrPlatformDumpRegion regions[3] = {};
            u32 count = 0;
            for (u32 i = 0; i < 3; ++i) {
                const void* address = nullptr;
                u32 size = 0;
                if (ZrLogger::GetDumpRegion(i, &address, &size) && size != 0)
                    regions[count++] = {address, size};
            }
            if (!ZrPlatformCrashWriteDump(m_acReportDumpPath, info, regions, count, false))
                return false;
            reportWritten = true;
        }
        if (m_uFlags & CRASH_REPORT_LOG) {
            if (!ZrPlatformMakeTempFile(nullptr, "txt", m_acReportLogPath, PATH_SIZE) &&
                !ZrPlatformMakeTempFile(exeFolder, "txt", m_acReportLogPath, PATH_SIZE))
                return false;
            if (!AppendLogRings(m_acReportLogPath))
                return false;
            reportWritten = true;
        }
        signature = ComputeSignature(info->m_auFrames, info->m_uFrameCount);
    }

    bool localWritten = false;
    if (m_uFlags & (CRASH_LOCAL_FULL_DUMP | CRASH_LOCAL_DUMP)) {
        bool full = (m_uFlags & CRASH_LOCAL_FULL_DUMP) != 0;
        if (MakeLocalName("dmp", m_acLocalDumpPath) &&
            ZrPlatformCrashWriteDump(m_acLocalDumpPath, info, nullptr, 0, full))
            localWritten = true;
        else if (!reportWritten)
            return false;
    }
    if (m_uFlags & CRASH_LOCAL_LOG) {
        if (MakeLocalName("txt", m_acLocalLogPath) && WriteStackTraceFile(m_acLocalLogPath, info) &&
            AppendLogRings(m_acLocalLogPath))
            localWritten = true;
        else if (!reportWritten)
            return false;
    }
    bool passLocal = false;
    if (localWritten) {
        if (m_uFlags & CRASH_DEVELOPER_MESSAGE) {
            static const char MESSAGE[] = "Development crash report: Application crashed. Dumps are in the "
                                          "executable folder.\n";
            ZrPlatformCrashWrite(2, MESSAGE, sizeof(MESSAGE) - 1);
        }
        passLocal = (m_uFlags & CRASH_PASS_LOCAL_FILES) != 0;
    }
    if (!passLocal && !reportWritten)
        return true;
    if (!BuildReporterArguments(signature, (m_uFlags & CRASH_REPORT) != 0, passLocal))
        return false;
    return ZrPlatformSpawn(m_apArguments[0], m_apArguments, m_acWorkingDir, false);
}

//-----------------------------------------------------------------------------
// Reporter mode
//-----------------------------------------------------------------------------

bool ZrCrashHandler::IsOwnCrashFile(const char* path)
{
    if (!path || !path[0] || strstr(path, "/../") || strstr(path, "/./"))
        return false;
    const char* name = BaseName(path);
    size_t folder = static_cast<size_t>(name - path);
    char exePath[PATH_SIZE];
    bool haveExe = ZrPlatformGetExecutablePath(exePath, PATH_SIZE);
    if (strlen(name) == 9) {
        bool prefix = false;
        for (const char* p : TEMP_PREFIXES)
            prefix |= memcmp(name, p, 3) == 0;
        bool unique = true;
        for (u32 i = 3; i < 9; ++i) {
            char c = name[i];
            unique &= (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }
        if (prefix && unique) {
            const char* tmp = ZrPlatformGetEnvironment("TMPDIR");
            if (!tmp || !tmp[0])
                tmp = "/tmp";
            if (SameFolder(path, folder, tmp))
                return true;
            if (haveExe) {
                size_t exeFolder = FolderLength(exePath);
                if (exeFolder == folder && memcmp(exePath, path, folder) == 0)
                    return true;
            }
        }
    }
    // Local names: the executable's path without extension, a suffix with the start stamp, ".dmp" or ".txt".
    if (!haveExe)
        return false;
    size_t exeFolder = FolderLength(exePath);
    const char* exeName = exePath + exeFolder;
    const char* dot = strrchr(exeName, '.');
    size_t stem = dot ? static_cast<size_t>(dot - exePath) : strlen(exePath);
    size_t length = strlen(path);
    if (folder != exeFolder || length <= stem + 4 || memcmp(path, exePath, stem) != 0 || path[stem] != '-')
        return false;
    const char* suffix = path + stem;
    const char* tail = path + length - 4;
    if (strcmp(tail, ".dmp") != 0 && strcmp(tail, ".txt") != 0)
        return false;
    const char* marker = strstr(suffix, "-SteamFinalLib-");
    return marker && static_cast<size_t>(tail - marker) == strlen("-SteamFinalLib-") + ZrSystem::START_STAMP_LENGTH;
}

void ZrCrashHandler::RunReporter(const char* const* args, u32 count)
{
    ZrPlatformCrashSetBusy();
    if (!ZrPlatformGetExecutablePath(m_acExePath, PATH_SIZE)) {
        // Start-up goes on as if no report had been asked for; this process handles no fault of its own.
        return;
    }
    // Whoever asked for the report learns why none comes: a file it names is not there.
    for (u32 i = 0; i < count && i < 2; ++i) {
        char16_t wide[PATH_SIZE];
        bool complete = false;
        DecodeUtf8(args[i], wide, PATH_SIZE, &complete);
        ZrPlatformFileInfo info;
        if (args[i][0] && (!complete || !ZrPlatformGetFileInfo(wide, &info) || info.m_bDirectory))
            std::fprintf(stderr, "%s: the crash report's file %s does not exist\n", BaseName(m_acExePath), args[i]);
    }
    bool network = ZrPlatformSocketStartup();
    if ((m_uFlags & CRASH_REPORT) && count >= 6) {
        const char* files[3];
        u32 fileCount = 0;
        for (u32 i = 0; i < 2; ++i) {
            // Only files this handler names itself: a report never sends or deletes anything else.
            if (args[i][0] && IsOwnCrashFile(args[i]))
                files[fileCount++] = args[i];
        }
        // No diagnostics tool joins the report on this platform.
        if (network && fileCount > 0) {
            char16_t texts[REPORT_TEXTS_SIZE];
            bool complete = false;
            DecodeUtf8(args[2], texts, REPORT_TEXTS_SIZE, &complete);
            if (complete && IsValidReportTexts(texts))
                memcpy(m_auReportTexts, texts, sizeof(texts));
            u32 signature = 0;
            if (!ParseUnsigned(args[3], &signature))
                signature = 0;
            u32 large = 0, window = 0;
            m_iLargeIconId = ParseUnsigned(args[4], &large) ? static_cast<i32>(large) : -1;
            m_iWindowIconId = ParseUnsigned(args[5], &window) ? static_cast<i32>(window) : -1;
            if (s_pShowReport)
                s_pShowReport(this, files, fileCount, signature, m_iLargeIconId, m_iWindowIconId);
        }
        for (u32 i = 0; i < fileCount; ++i)
            ZrPlatformCrashDelete(files[i]);
        args += 6;
        count -= 6;
    }
    if ((m_uFlags & CRASH_PASS_LOCAL_FILES) && count >= 2 && (m_uFlags & CRASH_DELETE_LOCAL_FILES)) {
        for (u32 i = 0; i < 2; ++i) {
            if (args[i][0] && IsOwnCrashFile(args[i]))
                ZrPlatformCrashDelete(args[i]);
        }
    }
    if (network)
        ZrPlatformSocketShutdown();
    ZrPlatformCrashExit(1);
}

//-----------------------------------------------------------------------------
// Log rings and stack trace
//-----------------------------------------------------------------------------

bool ZrCrashHandler::AppendLogRings(const char* file)
{
    ZrLogger* logger = ZrLogger::s_pSingleton;
    if (!logger)
        return true;
    i32 fd = ZrPlatformCrashOpenAppend(file);
    if (fd < 0)
        return false;
    static const char* const HEADERS[] = {"\r\nTrace buffer:", "\r\nDebug buffer:", "\r\nWarning buffer:",
                                          "\r\nError buffer:", "\r\nFatal buffer:"};
    for (i32 level = ZrLogger::FATAL; level >= 0; --level) {
        RingSink sink = {fd, HEADERS[level], false, true};
        ZrLogger::DumpRing(logger, static_cast<u32>(level), WriteRingChunk, &sink);
    }
    ZrPlatformCrashClose(fd);
    return true;
}

bool ZrCrashHandler::WriteStackTraceFile(const char* file, const ZrPlatformCrashInfo* info)
{
    i32 fd = ZrPlatformCrashOpenAppend(file);
    if (fd < 0)
        return false;
    WriteTraceLine("Stack trace:", &fd);
    WriteStackTrace(info, WriteTraceLine, 0, &fd);
    ZrPlatformCrashClose(fd);
    return true;
}

namespace
{
// Long enough for the debug information of a large program to load, short enough for a user waiting on a crash.
constexpr u32 TRACE_TIMEOUT_MS = 30000;

struct TraceJob
{
    const ZrPlatformCrashInfo* m_pInfo;
    u32 m_uSkip;
    ZrCrashHandler::LineSink m_pSink;
    void* m_pUser;
    u32 m_uDelivered;
};

struct ParameterLine
{
    char* m_pLine;
    bool m_bFirst;
};

// The text a pointer to characters points at: units 1 to 31 become '.', the text ends at its first NUL or after
// TEXT_UNITS units; false when the memory ends before either.
bool PointedText(const ZrPlatformParameter* parameter, char* out)
{
    u32 n = 0;
    for (u32 i = 0; i < parameter->m_uTextUnits; ++i) {
        u32 unit = parameter->m_uUnitSize == 2
                       ? static_cast<u32>(parameter->m_auText[2 * i] | (parameter->m_auText[2 * i + 1] << 8))
                       : parameter->m_auText[i];
        if (unit == 0) {
            out[n] = 0;
            return true;
        }
        out[n++] = unit < 32 ? '.' : unit < 256 ? static_cast<char>(unit) : '?';
    }
    out[n] = 0;
    return parameter->m_uTextUnits == ZrPlatformParameter::TEXT_UNITS;
}

void AppendParameter(const ZrPlatformParameter* parameter, void* user)
{
    ParameterLine* state = static_cast<ParameterLine*>(user);
    char* line = state->m_pLine;
    if (!state->m_bFirst)
        Append(line, ZrCrashHandler::LINE_SIZE, ", ");
    state->m_bFirst = false;
    if (parameter->m_pType) {
        Append(line, ZrCrashHandler::LINE_SIZE, parameter->m_pType);
        Append(line, ZrCrashHandler::LINE_SIZE, " ");
    }
    Append(line, ZrCrashHandler::LINE_SIZE, parameter->m_pName);
    // Values above 8 bytes or that could not be read are left out.
    if (!parameter->m_bHasValue || parameter->m_uSize == 0 || parameter->m_uSize > 8)
        return;
    char text[ZrPlatformParameter::TEXT_UNITS + 1];
    bool pointsAtText =
        parameter->m_eKind == ZR_SYMBOL_NARROW_TEXT || parameter->m_eKind == ZR_SYMBOL_WIDE_TEXT;
    if (pointsAtText && PointedText(parameter, text)) {
        Append(line, ZrCrashHandler::LINE_SIZE, "=\"");
        Append(line, ZrCrashHandler::LINE_SIZE, text);
        Append(line, ZrCrashHandler::LINE_SIZE, "\"");
        return;
    }
    char piece[32];
    snprintf(piece, sizeof(piece), "=0x%0*llx", static_cast<int>(2 * parameter->m_uSize),
             static_cast<unsigned long long>(parameter->m_uValue));
    Append(line, ZrCrashHandler::LINE_SIZE, piece);
}

// module!function(parameters) Line n + 0xoffset bytes; every piece that is unknown is left out.
void BuildFrameLine(char* line, u64 pc, const ZrPlatformFrameSymbols& symbols, ZrPlatformSymbols* session, u32 frame)
{
    line[0] = 0;
    if (symbols.m_pModule && symbols.m_pModule[0]) {
        Append(line, ZrCrashHandler::LINE_SIZE, BaseName(symbols.m_pModule));
        Append(line, ZrCrashHandler::LINE_SIZE, "!");
    }
    char piece[64];
    if (symbols.m_pFunction && symbols.m_pFunction[0]) {
        Append(line, ZrCrashHandler::LINE_SIZE, symbols.m_pFunction);
        Append(line, ZrCrashHandler::LINE_SIZE, "(");
    } else {
        snprintf(piece, sizeof(piece), "%08llx(", static_cast<unsigned long long>(pc));
        Append(line, ZrCrashHandler::LINE_SIZE, piece);
    }
    if (session) {
        ParameterLine parameters = {line, true};
        ZrPlatformSymbolsForEachParameter(session, frame, AppendParameter, &parameters);
    }
    Append(line, ZrCrashHandler::LINE_SIZE, ")");
    if (symbols.m_bLineFound && symbols.m_uLine != 0) {
        snprintf(piece, sizeof(piece), " Line %u", symbols.m_uLine);
        Append(line, ZrCrashHandler::LINE_SIZE, piece);
    }
    u64 offset = 0;
    if (symbols.m_bLineFound)
        offset = pc - symbols.m_uLineStart;
    else if (symbols.m_pFunction && symbols.m_pFunction[0])
        offset = pc - symbols.m_uFunctionStart;
    if (offset != 0) {
        snprintf(piece, sizeof(piece), " + 0x%llx bytes", static_cast<unsigned long long>(offset));
        Append(line, ZrCrashHandler::LINE_SIZE, piece);
    }
}

// Runs in the isolated copy: the debug information is read there, through the C heap.
void WriteSymbolicLines(ZrPlatformLineSink emit, void* emitUser, void* user)
{
    const TraceJob* job = static_cast<const TraceJob*>(user);
    ZrPlatformSymbols* session = ZrPlatformSymbolsOpen(job->m_pInfo);
    if (!session)
        return;
    for (u32 i = job->m_uSkip; i < job->m_pInfo->m_uFrameCount && i < ZrPlatformCrashInfo::MAX_FRAMES; ++i) {
        ZrPlatformFrameSymbols symbols;
        ZrPlatformSymbolsDescribe(session, i, &symbols);
        char line[ZrCrashHandler::LINE_SIZE];
        BuildFrameLine(line, job->m_pInfo->m_auFrames[i], symbols, session, i);
        emit(line, emitUser);
    }
    ZrPlatformSymbolsClose(session);
}

void DeliverLine(const char* line, void* user)
{
    TraceJob* job = static_cast<TraceJob*>(user);
    ++job->m_uDelivered;
    job->m_pSink(line, job->m_pUser);
}
} // namespace

void ZrCrashHandler::WriteStackTrace(const ZrPlatformCrashInfo* info, LineSink sink, u32 skip, void* user)
{
    u32 count = info->m_uFrameCount < ZrPlatformCrashInfo::MAX_FRAMES ? info->m_uFrameCount
                                                                       : ZrPlatformCrashInfo::MAX_FRAMES;
    if (skip >= count)
        return;
    TraceJob job = {info, skip, sink, user, 0};
    ZrPlatformCrashRunIsolated(WriteSymbolicLines, &job, DeliverLine, &job, TRACE_TIMEOUT_MS);
    // Frames the copy did not describe (it could not start, broke or ran out of time) get what dladdr knows.
    for (u32 i = skip + job.m_uDelivered; i < count; ++i) {
        u64 pc = info->m_auFrames[i];
        ZrPlatformFrameSymbols symbols = {};
        const char* module = nullptr;
        const char* function = nullptr;
        u64 start = 0;
        ZrPlatformDescribeAddress(pc, &module, &function, &start);
        symbols.m_pModule = module;
        symbols.m_pFunction = function;
        symbols.m_uFunctionStart = start;
        char line[LINE_SIZE];
        BuildFrameLine(line, pc, symbols, nullptr, i);
        sink(line, user);
    }
}
