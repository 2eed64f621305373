// ZrMain: the process entry of btv: the product identity, the crash handler and the message callback, the core, the
// single-instance lock, the archives, the application's whole run, and the exit code.
#include "app/ZrEngineApplication.h"
#include "app/ZrProcessStart.h"
#include "core/ZrCommandLine.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrSimulationConfig.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrCrashReporter.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrFractionedFileStream.h"
#include "io/ZrSocialManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
// Stands in for the game application's module until the game lands: the core, the scene framework (which starts
// the engine and registers the engine module's types), the online services and the data model.
class ZrBtvRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override
    {
        ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
        ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
        ZrLibraryModule::Start(ZrSocialModule::Get());
        ZrLibraryModule::Start(ZrDataModelModule::Instance());
    }
};

ZrBtvRootModule s_kRootModule;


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

// Until the game application lands, the entry loads and binds the three game databases as its initialisation will,
// and prints what the world holds.
bool LoadGameDatabases()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    if (!data)
        return false;
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        auto database = static_cast<ZrDataSchema::EDatabase>(d);
        const char* path = ZrDataSchema::GetFileName(database);
        ZrString16 widePath;
        widePath.FromUtf8(path);
        ZrFileStream stream(ZrPath(widePath.CStr()), ZrFileStream::READ_ONLY);
        u32 version = 0;
        bool loaded = false;
        if (stream.IsOpened()) {
            switch (database) {
            case ZrDataSchema::DATABASE_FORMATION:
                loaded = data->LoadFormationDb(&stream, version) && data->BindFormationTables();
                break;
            case ZrDataSchema::DATABASE_TRAINING:
                loaded = data->LoadTrainDb(&stream, version) && data->BindTrainTables();
                break;
            default:
                loaded = data->LoadMainDb(&stream, version) && data->BindMainTables();
                break;
            }
        }
        if (!loaded) {
            ZR_LOG_ERROR("Cannot load the database in %s\n", path);
            return false;
        }
    }
    // The game application's initialisation will parse the pitch boxes once the databases are bound.
    ZrFormationInformation* boxes = ZrFormationInformation::Instance();
    if (!boxes)
        return false;
    boxes->m_eState = ZrFormationInformation::STATE_INITIALISING;
    if (!boxes->Parse())
        return false;
    boxes->m_eState = ZrFormationInformation::STATE_READY;
    std::printf("Nations: %u\nDivisions: %u\nSquads: %u\nPlayers: %u\nReferees: %u\nFormations: %u\n",
                data->GetNationsTable()->GetLiveRowCount(), data->GetDivisionsTable()->GetLiveRowCount(),
                data->GetSquadsTable()->GetLiveRowCount(), data->GetPlayersTable()->GetLiveRowCount(),
                data->GetRefereesTable()->GetLiveRowCount(), data->GetFormationsSettingsTable()->GetLiveRowCount());
    return true;
}

// Until the game application exists, btv stands in for its initialisation: the configuration is read once the
// databases are bound. A failed load is logged and the game goes on with what was read.
void LoadSimulationConfig()
{
    ZrSimulationConfig* config = ZrSimulationConfig::Instance();
    if (!config)
        return;
    config->m_uLoaded = 1;
    config->Load();
}

// The code modules this program is made of: their classes join the type registry, the generators are seeded and the
// game databases are loaded and bound (the game application takes this over once it exists).
bool InitializeModules()
{
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    ZrRandomizer::SeedAll();
    if (!LoadGameDatabases())
        return false;
    LoadSimulationConfig();
    return true;
}

void ShutdownModules()
{
    if (ZrFormationInformation* boxes = ZrFormationInformation::Instance()) {
        boxes->m_eState = ZrFormationInformation::STATE_SHUTTING_DOWN;
        boxes->Shutdown();
    }
    ZrRandomizer::ShutdownAll();
}

// The last record the start has shown already; the texts shown (the settings and the command line are read twice,
// and a repeated warning says nothing new).
u32 s_uShownSequence = 0;
std::set<std::string> s_kShownTexts;

void PrintRecordsSince(u32 after)
{
    if (!ZrLogger::s_pSingleton)
        return;
    std::vector<LoggedRecord> records;
    for (u32 level = ZrLogger::WARNING; level <= ZrLogger::ERROR; ++level)
        ReadRing(level, after, records);
    std::sort(records.begin(), records.end(),
              [](const LoggedRecord& a, const LoggedRecord& b) { return a.m_uSequence < b.m_uSequence; });
    for (const LoggedRecord& record : records) {
        if (!s_kShownTexts.insert(record.m_strText).second)
            continue;
        std::fprintf(stderr, "btv: %s", record.m_strText.c_str());
        if (record.m_strText.empty() || record.m_strText.back() != '\n')
            std::fputc('\n', stderr);
    }
    s_uShownSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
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
    ZrLogger::s_pErrorCallback = ZrSystem::ShowMessageBox;
    ZrLogger::s_pErrorUserData = nullptr;

    ZrStartOptions options;
    options.m_pRootModule = &s_kRootModule;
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
        // The game's application takes this place once it exists.
        ZrApplication* application = new ZrEngineApplication();
        ZrCommandLine commandLine;
        commandLine.CollectArguments();
        ZrProcessModules modules;
        modules.m_pInitializeAll = InitializeAndShowWarnings;
        modules.m_pShutdownAll = ShutdownModules;
        success = ZrRunApplication(application, commandLine, modules);
    }
    ZrReleaseSingleInstanceMutex(instanceLock);

    // The core's start made the logger: every record in it belongs to this start.
    if (!success)
        PrintRecordsSince(s_uShownSequence);
    success = ZrSystem::Shutdown(success);
    return success ? 0 : 1;
}
