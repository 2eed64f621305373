// ZrMain: the process entry of btv: the product identity, the crash handler and the message callback, the core, the
// single-instance lock, the archives, the application's whole run, and the exit code.
#include "app/ZrApplication.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrProcessStart.h"
#include "core/ZrBadFile.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrCrashReporter.h"
#include "io/ZrFileSystem.h"
#include "io/ZrFractionedFileStream.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrPlatformWindow.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
// One arena: a headless season measured the same processor time with it as with the default and 70 MiB less peak.
constexpr u32 HEADLESS_HEAP_ARENAS = 1;
// The logger keeps records in its rings only; a start that fails prints the ones logged since it began, so the
// user reads why without a debugger. Warnings count: several reasons (a root that is not "config") are warnings.
struct LoggedRecord
{
    u32 m_uSequence;
    std::string m_strText;
};

void CollectDump(const void* bytes, u32 count, void* context)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), count);
}

// A dump is "%08X " and the text for every record; texts end with a line feed, so a record ends at the line feed
// that the next prefix (or the end) follows.
bool IsRecordPrefix(const std::string& dump, size_t at, u32* sequence)
{
    if (at + 9 > dump.size() || dump[at + 8] != ' ')
        return false;
    u32 value = 0;
    for (size_t k = at; k < at + 8; ++k) {
        char c = dump[k];
        u32 digit = c >= '0' && c <= '9' ? u32(c - '0') : c >= 'A' && c <= 'F' ? u32(c - 'A' + 10) : 16;
        if (digit == 16)
            return false;
        value = value << 4 | digit;
    }
    *sequence = value;
    return true;
}

void ReadRing(u32 level, u32 after, std::vector<LoggedRecord>& out)
{
    std::string dump;
    ZrLogger::DumpRing(ZrLogger::s_pSingleton, level, CollectDump, &dump);
    u32 sequence = 0;
    size_t at = 0;
    while (IsRecordPrefix(dump, at, &sequence)) {
        size_t start = at + 9;
        size_t end = dump.size();
        u32 next = 0;
        for (size_t k = dump.find('\n', start); k != std::string::npos; k = dump.find('\n', k + 1)) {
            if (k + 1 == dump.size() || IsRecordPrefix(dump, k + 1, &next)) {
                end = k + 1;
                break;
            }
        }
        if (sequence > after)
            out.push_back({sequence, dump.substr(start, end - start)});
        at = end;
    }
}

// The code modules this program is made of registered their classes when the core started them; the named generators
// take their seeds from the settings just read.
bool InitializeModules()
{
    ZrRandomizer::SeedAll();
    return true;
}

void ShutdownModules()
{
    ZrRandomizer::ShutdownAll();
}

// The last record the start has shown already; the texts shown (the settings and the command line are read twice,
// and a repeated warning says nothing new).
u32 s_uShownSequence = 0;
std::set<std::string> s_kShownTexts;

// The number of lines printed.
u32 PrintRecordsSince(u32 after, u32 lowestLevel = ZrLogger::WARNING)
{
    if (!ZrLogger::s_pSingleton)
        return 0;
    std::vector<LoggedRecord> records;
    for (u32 level = lowestLevel; level <= ZrLogger::ERROR; ++level)
        ReadRing(level, after, records);
    std::sort(records.begin(), records.end(),
              [](const LoggedRecord& a, const LoggedRecord& b) { return a.m_uSequence < b.m_uSequence; });
    u32 printed = 0;
    for (const LoggedRecord& record : records) {
        if (!s_kShownTexts.insert(record.m_strText).second || ZrIsBadFileNamedIn(record.m_strText.c_str()))
            continue;
        std::fprintf(stderr, "btv: %s", record.m_strText.c_str());
        if (record.m_strText.empty() || record.m_strText.back() != '\n')
            std::fputc('\n', stderr);
        ++printed;
    }
    s_uShownSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    return printed;
}

// Set once a message reached the user (a box, or stderr without a display).
bool s_bMessageShown = false;
void ShowMessage(const char16_t* text, void* context)
{
    s_bMessageShown = true;
    ZrSystem::ShowMessageBox(text, context);
}

// A failed run whose reasons were all shown before (or that logged none) still ends with one line, naming the last
// error it logged, so no exit code 1 goes unexplained.
void PrintSilentFailure()
{
    std::vector<LoggedRecord> errors;
    if (ZrLogger::s_pSingleton)
        ReadRing(ZrLogger::ERROR, 0, errors);
    std::string last = errors.empty() ? std::string("none") : errors.back().m_strText;
    while (!last.empty() && last.back() == '\n')
        last.pop_back();
    std::fprintf(stderr, "btv: the run failed without a new log line; its last error: %s\n", last.c_str());
}

// The application's initialisation goes on past what it could not read (a broken configuration): its errors reach the
// user before the game runs.
void ShowInitializationErrors()
{
    PrintRecordsSince(s_uShownSequence, ZrLogger::ERROR);
}

// The start goes on past what it ignored (an unknown option, a bad value, a broken settings file): the user reads
// those warnings on stderr once the modules are up.
bool InitializeAndShowWarnings()
{
    const bool started = InitializeModules();
    if (started)
        PrintRecordsSince(s_uShownSequence);
    return started;
}
} // namespace

int main(int argc, char** argv)
{
    ZrCommandLine::SaveProcessArguments(argc, argv);
    if (!g_uZrProductIdentitySet) {
        ZrSetProductIdentity();
        g_uZrProductIdentitySet = 1;
    }
    // Started with "/CRASHREPORT", Install runs the report through this hook and ends the process.
    ZrCrashHandler::s_pShowReport = ZrCrashReporter::ShowReportFromHandler;
    ZrCrashHandler::Install(argc, argv);
    ZrLogger::s_pErrorCallback = ShowMessage;
    ZrShowBadFileBoxes(true);
    ZrLogger::s_pErrorUserData = nullptr;

    // Without a display the run is the simulation (its frames are not drawn): its threads' own C heap arenas held
    // about a quarter of a headless season's peak for no speed the run needs.
    if (!ZrPlatformHasDisplay())
        ZrPlatformLimitHeapArenas(HEADLESS_HEAP_ARENAS);

    ZrStartOptions options;
    options.m_pRootModule = GetApplicationModule();
    options.m_uMainScratchStackSize = 65536;
    ZrSystem::Start(options);

    bool success = false;
    i64 instanceLock = -1;
    if (!ZrAcquireSingleInstanceMutex(&instanceLock)) {
        ZrReportAlreadyRunning();
    } else {
        // Without archives the program goes on: files are read from the disk, and a missing one says so later. A
        // build without them is no fault, so only one whose first part is there mounts (and says what is wrong).
        const ZrPath archive(u"data%1.zr");
        if (ZrFileSystem::FileExistsOnDisk(ZrFractionedFileStream::GetPartPath(archive, 0)))
            ZrFileSystem::Mount(archive, ZrPath(u"./additional_archives.zr"), ZrPath(u".\\"));
        ZrApplication* application = CreateApplication();
        // The program's frames without a display are looked at by nobody: a headless career is the simulation.
        ZrEngineApplication::SetSkipsUnwatchedFrames(true);
        ZrCommandLine commandLine;
        commandLine.CollectArguments();
        ZrProcessModules modules;
        modules.m_pInitializeAll = InitializeAndShowWarnings;
        modules.m_pShutdownAll = ShutdownModules;
        modules.m_pInitialized = ShowInitializationErrors;
        success = ZrRunApplication(application, commandLine, modules);
    }
    ZrReleaseSingleInstanceMutex(instanceLock);

    // The core's start made the logger: every record in it belongs to this start. A failure the run has told in its
    // own line stays that one line.
    if (!success && !ZrHasReportedRunFailure() && PrintRecordsSince(s_uShownSequence) == 0 &&
        !s_bMessageShown)
        PrintSilentFailure();
    std::fflush(stderr);
    success = ZrSystem::Shutdown(success);
    return success ? 0 : 1;
}
