// Tests of ZrCrashHandler::IsApplicationArgument: the handler's switches are hidden only once it is installed.
#include "io/ZrCrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace
{
TEST(CrashHandlerTest, SwitchesAreHiddenOnlyWhenInstalled)
{
    struct Row
    {
        const char16_t* pArgument;
        bool bApplication; // answer while installed
    };
    const Row rows[] = {
        {u"/QUIET", false},      {u"/NODELETE", false},   {u"/FULLDUMP", false}, {u"/CRASHREPORT", false},
        {u"/quiet", true},       {u"/CrashReport", true}, {u"/QUIET ", true},    {u"QUIET", true},
        {u"-windowed", true},    {u"", true},             {u"/FULLDUMPX", true}, {u"/NODELET", true},
    };
    ASSERT_EQ(ZrCrashHandler::s_pInstance, nullptr);
    for (const Row& row : rows)
        EXPECT_TRUE(ZrCrashHandler::IsApplicationArgument(row.pArgument));

    static ZrCrashHandler s_kHandler;
    ZrCrashHandler::s_pInstance = &s_kHandler;
    for (const Row& row : rows)
        EXPECT_EQ(ZrCrashHandler::IsApplicationArgument(row.pArgument), row.bApplication);
    EXPECT_TRUE(ZrCrashHandler::IsApplicationArgument(nullptr));
    ZrCrashHandler::s_pInstance = nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// Crashes, dumps, log files and the reporter mode; every install happens in a death-test child.
//-----------------------------------------------------------------------------
#include "core/ZrLogger.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrVirtualMemory.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace
{
class CrashFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        // The crashing child writes into the folders made here: it must be a fork of this process.
        GTEST_FLAG_SET(death_test_style, "fast");
        ZrTempFolderFixture::SetUp();
        m_kTmp = m_kRoot / "tmp";
        std::filesystem::create_directories(m_kTmp);
        const char* tmp = ZrPlatformGetEnvironment("TMPDIR");
        m_strTmp = tmp && tmp[0] ? tmp : "/tmp"; // an unset TMPDIR means /tmp
        ZrPlatformSetEnvironment("TMPDIR", m_kTmp.c_str());
    }
    void TearDown() override
    {
        ZrPlatformSetEnvironment("TMPDIR", m_strTmp.c_str());
        ZrTempFolderFixture::TearDown();
    }
    std::vector<std::filesystem::path> Files(const std::string& prefix) const
    {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_kTmp))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(entry.path());
        return found;
    }
    std::filesystem::path m_kTmp;
    std::string m_strTmp;
};

struct DumpRecord
{
    u32 m_uKind;
    u64 m_uAddress;
    std::string m_strBytes;
};

std::vector<DumpRecord> ReadDump(const std::string& bytes)
{
    std::vector<DumpRecord> records;
    if (bytes.compare(0, 8, "BTVDUMP1") != 0)
        return records;
    size_t at = 8;
    while (at + 24 <= bytes.size()) {
        DumpRecord record;
        u64 size;
        memcpy(&record.m_uKind, bytes.data() + at, 4);
        memcpy(&record.m_uAddress, bytes.data() + at + 8, 8);
        memcpy(&size, bytes.data() + at + 16, 8);
        at += 24;
        if (at + size > bytes.size())
            break;
        record.m_strBytes = bytes.substr(at, size);
        at += size;
        records.push_back(record);
    }
    return records;
}

// The writable-memory records inside [address, address + size), read without loading the whole dump: it holds the
// test process's heap, which is large under a sanitizer.
std::vector<DumpRecord> ReadDumpRange(const std::string& path, u64 address, u64 size)
{
    std::vector<DumpRecord> records;
    std::ifstream in(path, std::ios::binary);
    char magic[8];
    if (!in.read(magic, 8) || memcmp(magic, "BTVDUMP1", 8) != 0)
        return records;
    char header[24];
    while (in.read(header, 24)) {
        DumpRecord record;
        u64 length;
        memcpy(&record.m_uKind, header, 4);
        memcpy(&record.m_uAddress, header + 8, 8);
        memcpy(&length, header + 16, 8);
        if (record.m_uKind == ZR_DUMP_WRITABLE && record.m_uAddress >= address && record.m_uAddress - address < size) {
            record.m_strBytes.resize(length);
            if (!in.read(record.m_strBytes.data(), static_cast<std::streamsize>(length)))
                break;
            records.push_back(record);
        } else {
            in.seekg(static_cast<std::streamoff>(length), std::ios::cur);
        }
    }
    return records;
}

// A real SIGSEGV: the undefined-behaviour sanitizer's null check would otherwise end the process before the fault
// (with halt_on_error), and the handler under test would never run.
__attribute__((noinline, no_sanitize("null"))) void WriteThroughNull()
{
    // Both volatile: the store must happen, through a pointer the compiler cannot know to be null.
    volatile int* volatile null = nullptr;
    *null = 1;
}

[[noreturn]] void CrashOnPurpose()
{
    ZrLogger::Create();
    ZR_LOG_ERROR("crash marker %d", 4711);
    const char* argv[] = {"btv", nullptr};
    ZrCrashHandler::Install(1, argv);
    ZrCrashHandler::SetReporterProgram("/bin/true");
    WriteThroughNull();
    _exit(3);
}

TEST_F(CrashFileTest, FaultWritesDumpAndLogAndEndsWithCodeOne)
{
    EXPECT_EXIT(CrashOnPurpose(), ::testing::ExitedWithCode(1), "");
    auto dumps = Files("dmp");
    auto logs = Files("txt");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_EQ(logs.size(), 1u);
    std::string log = ReadFile(logs[0]);
    EXPECT_NE(log.find("\r\nError buffer:"), std::string::npos);
    EXPECT_NE(log.find("crash marker 4711"), std::string::npos);
    EXPECT_EQ(log.find("Fatal buffer:"), std::string::npos); // an empty ring has no header

    std::vector<DumpRecord> records = ReadDump(ReadFile(dumps[0]));
    std::vector<const DumpRecord*> regions;
    bool signal = false, stack = false, map = false;
    for (const DumpRecord& record : records) {
        if (record.m_uKind == ZR_DUMP_REGION)
            regions.push_back(&record);
        if (record.m_uKind == ZR_DUMP_SIGNAL) {
            i32 sig;
            memcpy(&sig, record.m_strBytes.data(), 4);
            signal = sig == SIGSEGV;
        }
        stack |= record.m_uKind == ZR_DUMP_STACK && !record.m_strBytes.empty();
        map |= record.m_uKind == ZR_DUMP_MEMORY_MAP && record.m_strBytes.find("[stack]") != std::string::npos;
    }
    EXPECT_TRUE(signal);
    EXPECT_TRUE(stack);
    EXPECT_TRUE(map);
    ASSERT_EQ(regions.size(), 3u);
    // The singleton cell points at the logger object, whose ring pointers lead to the ring block.
    u64 logger;
    memcpy(&logger, regions[0]->m_strBytes.data(), 8);
    EXPECT_EQ(logger, regions[1]->m_uAddress);
    ASSERT_EQ(regions[1]->m_strBytes.size(), sizeof(ZrLogger));
    ZrLogger copy;
    memcpy(static_cast<void*>(&copy), regions[1]->m_strBytes.data(), sizeof(ZrLogger));
    EXPECT_EQ(reinterpret_cast<u64>(copy.m_aRings[ZrLogger::WARNING]), regions[2]->m_uAddress);
    ASSERT_EQ(regions[2]->m_strBytes.size(), 3u * ZrLogger::RING_SIZE);
    std::string errorRing = regions[2]->m_strBytes.substr(ZrLogger::RING_SIZE, ZrLogger::RING_SIZE);
    EXPECT_NE(errorRing.find("crash marker 4711"), std::string::npos);
}

TEST_F(CrashFileTest, CrashOnAThreadOfItsOwnIsHandledToo)
{
    auto body = [] {
        ZrLogger::Create();
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::SetReporterProgram("/bin/true");
        std::thread worker([] {
            ZrPlatformCrashThreadStack(false);
            abort();
        });
        worker.join();
        _exit(3);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Files("dmp").size(), 1u);
}

TEST_F(CrashFileTest, SwitchesChangeNothingWithDefaultFlags)
{
    auto body = [] {
        const char* argv[] = {"btv", "/QUIET", "/FULLDUMP", "/NODELETE", nullptr};
        ZrCrashHandler::Install(4, argv);
        _exit(ZrCrashHandler::s_pInstance->m_uFlags == 0x1E ? 7 : 8);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(7), "");
}

TEST_F(CrashFileTest, CrashReportAsLastArgumentStartsNormally)
{
    auto body = [] {
        const char* argv[] = {"btv", "/CRASHREPORT", nullptr};
        ZrCrashHandler::Install(2, argv);
        _exit(7);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(7), "");
}

TEST_F(CrashFileTest, ReporterDeletesOnlyItsOwnFiles)
{
    std::string own = (m_kTmp / "dmpAb12Cd").string();
    std::string foreign = (m_kTmp / "important.doc").string();
    WriteFile(own, "dump");
    WriteFile(foreign, "keep");
    auto run = [&](int count) {
        std::vector<const char*> argv = {"btv", "/CRASHREPORT", own.c_str(), foreign.c_str(), "texts", "12", "1", "2"};
        argv.resize(static_cast<size_t>(2 + count));
        argv.push_back(nullptr);
        ZrCrashHandler::Install(2 + count, argv.data());
        _exit(9);
    };
    // Fewer than six arguments: nothing is deleted, the process still ends with 1.
    EXPECT_EXIT(run(5), ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(foreign));
    EXPECT_EXIT(run(6), ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(CrashFileTest, OwnFilePatterns)
{
    const std::string tmp = m_kTmp.string();
    struct Row
    {
        std::string path;
        bool own;
    };
    const Row rows[] = {
        {tmp + "/dmpA1b2C3", true},      {tmp + "/txtzzzzzz", true},  {tmp + "/dxd000000", true},
        {tmp + "/dmpA1b2C", false},      {tmp + "/abcA1b2C3", false}, {tmp + "/dmp../../x", false},
        {"/etc/dmpA1b2C3", false},       {"", false},                 {tmp + "/../dmpA1b2C3", false},
        {tmp + "/sub/dmpA1b2C3", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrCrashHandler::IsOwnCrashFile(row.path.c_str()), row.own) << row.path;
}

TEST(CrashHandlerTest, ReportTextsValidation)
{
    std::u16string base(98, u'a');
    struct Row
    {
        std::u16string text;
        bool valid;
    };
    const Row rows[] = {
        {base + std::u16string(14, u'\\'), true},                 // 112 units, 14 separators
        {std::u16string(97, u'a') + std::u16string(14, u'\\'), false}, // 111 units
        {base + u"a" + std::u16string(13, u'\\'), false},          // 13 separators
        {std::u16string(97, u'a') + std::u16string(15, u'\\'), false}, // 15 separators
        {std::u16string(14, u'\\'), false},                        // the game's empty settings
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrCrashHandler::IsValidReportTexts(row.text.c_str()), row.valid) << row.text.size();
    EXPECT_FALSE(ZrCrashHandler::IsValidReportTexts(nullptr));
}

TEST(CrashHandlerTest, SignatureHashesOffsetsOfFiveFrames)
{
    const u64 frames[] = {0x1000, 0x1010, 0x1100, 0x2000, 0x1001, 0x9999};
    // rotate, xor offset: 0 -> 0x10 -> 0x20^0x100 -> (0x240)^0x1000 -> (0x2480)^0x1
    EXPECT_EQ(ZrCrashHandler::ComputeSignature(frames, 6), 0x2481u);
    EXPECT_EQ(ZrCrashHandler::ComputeSignature(frames, 1), 0u);
    EXPECT_EQ(ZrCrashHandler::ComputeSignature(frames, 0), 0u);
}

void CollectLine(const char* line, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(line);
}

TEST(CrashHandlerTest, StackTraceLines)
{
    ZrPlatformCrashInfo info = {};
    info.m_uFrameCount = 2;
    info.m_auFrames[0] = 0x10;                                              // no module, no symbol
    info.m_auFrames[1] = reinterpret_cast<u64>(&ZrPlatformCrashWrite) + 4; // inside the executable
    std::vector<std::string> lines;
    ZrCrashHandler::WriteStackTrace(&info, CollectLine, 0, &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "00000010()");
    EXPECT_NE(lines[1].find("!"), std::string::npos);
    lines.clear();
    ZrCrashHandler::WriteStackTrace(&info, CollectLine, 5, &lines);
    EXPECT_TRUE(lines.empty());
}

} // namespace

// Built without optimisation, so that its parameters live in its frame, where the debug information finds them.
static char s_acTraceTarget[16];
struct TracePair
{
    long long m_iFirst;
    long long m_iSecond;
};
static const int s_iCrashLine = __LINE__ + 7;
// The null check is off so that the store faults rather than the sanitizer ending the process first.
__attribute__((noinline, optimize("O0"), no_sanitize("null"))) static void
CrashWithText(const char* text, void* where, unsigned short count, TracePair pair, const char16_t* wide)
{
    volatile int* null = nullptr;
    s_acTraceTarget[0] = static_cast<char>(text[0] + wide[0] + pair.m_iFirst);
    *null = count + (where != nullptr);
}

namespace
{
// The local log goes beside the executable, named after it.
std::vector<std::filesystem::path> LocalLogs()
{
    char exe[1024];
    std::vector<std::filesystem::path> found;
    if (!ZrPlatformGetExecutablePath(exe, sizeof(exe)))
        return found;
    std::filesystem::path path(exe);
    std::string stem = path.stem().string() + "-";
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && entry.path().extension() == ".txt" &&
            name.find("-SteamFinalLib-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST_F(CrashFileTest, LocalLogNamesLineAndParametersOfTheFaultingFrame)
{
    for (const auto& stale : LocalLogs())
        std::filesystem::remove(stale);
    auto body = [] {
        ZrLogger::Create();
        ZR_LOG_ERROR("trace marker %d", 17);
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::s_pInstance->m_uFlags = ZrCrashHandler::CRASH_LOCAL_LOG;
        CrashWithText("ab\ncd", s_acTraceTarget, 0x1c, TracePair{1, 2}, u"xy\tz");
        _exit(3);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(1), "");
    std::vector<std::filesystem::path> logs = LocalLogs();
    ASSERT_EQ(logs.size(), 1u);
    std::string log = ReadFile(logs[0]);
    std::filesystem::remove(logs[0]);

    ASSERT_EQ(log.rfind("Stack trace:\r\n", 0), 0u) << log;
    char expected[256];
    snprintf(expected, sizeof(expected),
             "\r\nbtv_io_tests!CrashWithText(char * text=\"ab.cd\", void * where=0x%016llx, unsigned short "
             "count=0x001c, TracePair pair, wchar * wide=\"xy.z\") Line %d",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(s_acTraceTarget)), s_iCrashLine);
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    // The caller's frame is named too, and the rings follow the trace.
    EXPECT_NE(log.find("LocalLogNamesLineAndParametersOfTheFaultingFrame"), std::string::npos) << log;
    size_t rings = log.find("\r\nError buffer:");
    EXPECT_NE(rings, std::string::npos);
    EXPECT_NE(log.find("trace marker 17", rings), std::string::npos);
    EXPECT_EQ(log.find("Fatal buffer:"), std::string::npos);
}

// A copy that breaks or hangs loses only what it had not sent yet; the caller goes on.
TEST(CrashHandlerTest, IsolatedWorkThatBreaksOrHangsKeepsWhatItSent)
{
    struct Row
    {
        void (*work)(ZrPlatformLineSink, void*, void*);
        u32 timeoutMs;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {[](ZrPlatformLineSink emit, void* out, void*) {
             emit("one", out);
             emit("two\nlines", out);
         },
         5000, {"one", "two lines"}},
        {[](ZrPlatformLineSink emit, void* out, void*) {
             emit("before", out);
             abort();
         },
         5000, {"before"}},
        {[](ZrPlatformLineSink emit, void* out, void*) {
             emit("waiting", out);
             volatile bool forever = true;
             while (forever) {
             }
         },
         300, {"waiting"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> lines;
        u32 delivered = ZrPlatformCrashRunIsolated(row.work, nullptr, CollectLine, &lines, row.timeoutMs);
        EXPECT_EQ(delivered, row.lines.size());
        EXPECT_EQ(lines, row.lines);
    }
}

TEST_F(CrashFileTest, EmptyRingsGiveNoHeadersAndTraceFileHasHeading)
{
    std::string path = (m_kTmp / "rings.txt").string();
    auto body = [&] {
        ZrLogger::Destroy();
        ZrLogger::Create();
        bool ok = ZrCrashHandler::AppendLogRings(path.c_str());
        ZrPlatformCrashInfo info = {};
        ok = ok && ZrCrashHandler::WriteStackTraceFile(path.c_str(), &info);
        _exit(ok ? 7 : 8);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadFile(path), "Stack trace:\r\n");
}

TEST_F(CrashFileTest, ReporterArgumentsAreAnArrayAndSpawnUsesNoShell)
{
    static ZrCrashHandler s_kHandler;
    strcpy(s_kHandler.m_acExePath, "/opt/btv/btv");
    strcpy(s_kHandler.m_acReportDumpPath, "/tmp/a b\\\\");
    s_kHandler.m_acReportLogPath[0] = 0;
    const char16_t texts[] = u"x\"y\u00e9";
    memcpy(s_kHandler.m_auReportTexts, texts, sizeof(texts));
    s_kHandler.m_uFlags = ZrCrashHandler::DEFAULT_FLAGS;
    ASSERT_TRUE(s_kHandler.BuildReporterArguments(0xFFFFFFFFu, true, false));
    const std::vector<std::string> expected = {"/opt/btv/btv", "/CRASHREPORT", "/tmp/a b\\\\", "",
                                               "x\"y\xc3\xa9",  "4294967295",   "4294967295", "4294967295"};
    ASSERT_EQ(s_kHandler.m_uArgumentCount, expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s_kHandler.m_apArguments[i], expected[i]);
    EXPECT_EQ(s_kHandler.m_apArguments[expected.size()], nullptr);

    // A name with blanks, quotes and a semicolon reaches the program unchanged.
    std::string name = (m_kTmp / "a \"b\"; touch c").string();
    const char* argv[] = {"/usr/bin/touch", name.c_str(), nullptr};
    ASSERT_TRUE(ZrPlatformSpawn(argv[0], argv, nullptr, true));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(Work() / "c"));
}
} // namespace

namespace
{
TEST_F(CrashFileTest, FailedDumpFallsBackToTheDefaultAction)
{
    auto body = [] {
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::s_pInstance->m_uFlags = 0; // nothing to write: the handler declines
        WriteThroughNull();
        _exit(3);
    };
    EXPECT_EXIT(body(), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(Files("dmp").empty());
    EXPECT_TRUE(Files("txt").empty());
}

TEST_F(CrashFileTest, FullDumpAddsTheWritableMappings)
{
    static char s_acMarker[] = "full dump marker";
    int local = 0;
    ZrPlatformCrashInfo info = {};
    info.m_iSignal = SIGSEGV;
    info.m_uStackPointer = reinterpret_cast<u64>(&local);
    const ZrPlatformDumpRegion region = {s_acMarker, sizeof(s_acMarker)};
    const std::string markerText(s_acMarker, sizeof(s_acMarker));
    for (bool full : {false, true}) {
        std::string path = (m_kTmp / (full ? "full.dmp" : "normal.dmp")).string();
        ASSERT_TRUE(ZrPlatformCrashWriteDump(path.c_str(), &info, &region, 1, full));
        bool writable = false, marker = false, regionFound = false;
        for (const DumpRecord& record : ReadDump(ReadFile(path))) {
            writable |= record.m_uKind == ZR_DUMP_WRITABLE;
            marker |= record.m_uKind == ZR_DUMP_WRITABLE && record.m_strBytes.find(s_acMarker) != std::string::npos;
            regionFound |= record.m_uKind == ZR_DUMP_REGION && record.m_strBytes == markerText;
        }
        EXPECT_TRUE(regionFound);
        EXPECT_EQ(writable, full);
        EXPECT_EQ(marker, full);
    }
    // A large writable mapping gives only the pages that were touched, wherever they lie: untouched pages are zeros.
    const u64 bigSize = 8ull << 30;
    u8* big = static_cast<u8*>(ZrPlatformReserveAddressRange(bigSize));
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(ZrPlatformCommitPages(big, bigSize));
    const u64 far = 5ull << 30;
    memcpy(big, "first page", 10);
    memcpy(big + far, "far page", 8);
    std::string bigPath = (m_kTmp / "big.dmp").string();
    ASSERT_TRUE(ZrPlatformCrashWriteDump(bigPath.c_str(), &info, nullptr, 0, true));
    u64 copied = 0;
    bool first = false, farFound = false;
    for (const DumpRecord& record : ReadDumpRange(bigPath, reinterpret_cast<u64>(big), bigSize)) {
        copied += record.m_strBytes.size();
        first |= record.m_uAddress == reinterpret_cast<u64>(big) && record.m_strBytes.rfind("first page", 0) == 0;
        farFound |= record.m_uAddress == reinterpret_cast<u64>(big + far) && record.m_strBytes.rfind("far page", 0) == 0;
    }
    ZrPlatformReleaseAddressRange(big, bigSize);
    EXPECT_TRUE(first);
    EXPECT_TRUE(farFound);
    EXPECT_EQ(copied, 2u * 4096u);
    EXPECT_LT(std::filesystem::file_size(bigPath), 512ull << 20);

    // An unreadable region is skipped, not touched.
    const ZrPlatformDumpRegion bad = {reinterpret_cast<const void*>(16), 4096};
    std::string path = (m_kTmp / "bad.dmp").string();
    EXPECT_TRUE(ZrPlatformCrashWriteDump(path.c_str(), &info, &bad, 1, false));
    for (const DumpRecord& record : ReadDump(ReadFile(path)))
        EXPECT_NE(record.m_uKind, ZR_DUMP_REGION);
}
} // namespace

#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"

namespace
{
// Deep enough to run into the guard page; the handler can then only run on an alternate stack.
volatile bool s_bNeverStop = false;

int Overflow(int depth)
{
    if (s_bNeverStop)
        return 0;
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + pad[0];
}

class OverflowThread : public ZrThread
{
public:
    OverflowThread() : ZrThread("overflow", 65536) {}
    void Run() override { Overflow(0); }
};

TEST_F(CrashFileTest, StackOverflowIsHandledOnTheAlternateStack)
{
    auto onMain = [] {
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::SetReporterProgram("/bin/true");
        Overflow(0);
        _exit(3);
    };
    EXPECT_EXIT(onMain(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Files("dmp").size(), 1u);

    auto onThread = [] {
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::SetReporterProgram("/bin/true");
        // The fast child copies the parent's state: a system started by an earlier suite runs the threads already.
        if (!ZrThreadSystem::IsRunning() && !ZrThreadSystem::Start())
            _exit(4);
        OverflowThread* thread = new OverflowThread();
        if (!thread->Start())
            _exit(5);
        thread->Join();
        _exit(3);
    };
    EXPECT_EXIT(onThread(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Files("dmp").size(), 2u);
}
} // namespace

namespace
{
TEST_F(CrashFileTest, SecondFaultWhileHandlingTakesTheDefaultAction)
{
    auto body = [] {
        const char* argv[] = {"btv", nullptr};
        ZrCrashHandler::Install(1, argv);
        ZrCrashHandler::SetReporterProgram("/bin/true");
        // The dump thread faults as it follows the broken logger pointer.
        ZrLogger::s_pSingleton = reinterpret_cast<ZrLogger*>(16);
        WriteThroughNull();
        _exit(3);
    };
    EXPECT_EXIT(body(), ::testing::KilledBySignal(SIGSEGV), "");
}
} // namespace
