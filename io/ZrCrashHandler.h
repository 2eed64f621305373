// ZrCrashHandler: turns an unhandled fault into dump and log files and starts the reporter process; in the reporter
// process (started with "/CRASHREPORT") it sends the report and deletes the files. Everything lives in one static
// object: the handler is installed before the allocator and the logger exist, and runs while the heap may be broken.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/ZrPlatformCrash.h"

class ZrCrashHandler
{
public:
    enum EFlags : u32
    {
        CRASH_PASS_LOCAL_FILES = 0x001,
        CRASH_REPORT = 0x002,
        CRASH_REPORT_DUMP = 0x004,
        CRASH_REPORT_LOG = 0x008,
        CRASH_RESERVED = 0x010,
        CRASH_LOCAL_FULL_DUMP = 0x020,
        CRASH_LOCAL_DUMP = 0x040,
        CRASH_LOCAL_LOG = 0x080,
        CRASH_DELETE_LOCAL_FILES = 0x100,
        CRASH_HONOUR_SWITCHES = 0x200,
        CRASH_DEVELOPER_MESSAGE = 0x400,
    };

    static constexpr u32 DEFAULT_FLAGS = CRASH_REPORT | CRASH_REPORT_DUMP | CRASH_REPORT_LOG | CRASH_RESERVED;
    static constexpr u32 PATH_SIZE = 1024;
    static constexpr u32 WORKING_DIR_SIZE = 1024;
    static constexpr u32 REPORT_TEXTS_SIZE = 1024; // 1,023 units and the terminator
    static constexpr u32 COMMAND_LINE_SIZE = 6216;
    static constexpr u32 MAX_ARGUMENTS = 16;
    static constexpr u32 LINE_SIZE = 2048; // one stack-trace line: 2,047 characters and the terminator
    static constexpr u32 SIGNATURE_FRAMES = 5;

    using LineSink = void (*)(const char* line, void* user);
    // Shows the report dialog and uploads; set by the reporter's dialog code. Files: the report files that remain.
    using ShowReportFunction = void (*)(ZrCrashHandler* handler, const char* const* files, u32 fileCount,
                                        u32 signature, i32 largeIconId, i32 windowIconId);

    // Installs the fault handling with the process's arguments. With "/CRASHREPORT" and at least one argument after
    // it this runs the reporter and ends the process with code 1 (unless the executable path cannot be read).
    static void Install(int argc, const char* const* argv);
    // The fourteen localised dialog texts, each followed by a backslash; ignored unless valid.
    static void SetReportTexts(const char16_t* texts);
    // At least 112 units and exactly 14 backslashes.
    static bool IsValidReportTexts(const char16_t* texts);
    // The built-in English dialog texts, in the form SetReportTexts takes.
    static const char16_t* GetBuiltInReportTexts();

    // UTF-8 to UTF-16, whole code points only, as much as fits in size units with the terminator; the units
    // written. complete (when given) tells whether all of the text fitted.
    static u32 DecodeUtf8(const char* text, char16_t* out, u32 size, bool* complete);
    // UTF-16 to UTF-8 (a pair of surrogates as one code point), whole code points only, as much as fits in size
    // bytes with the terminator; the bytes written. complete (when given) tells whether all of the text fitted.
    static u32 EncodeUtf8(const char16_t* text, u32 length, char* out, u32 size, bool* complete);

    // False when the handler is installed and the argument is exactly "/QUIET", "/NODELETE", "/FULLDUMP" or
    // "/CRASHREPORT" (case-sensitive); true otherwise. A null argument is not a switch.
    static bool IsApplicationArgument(const char16_t* argument);

    // Appends the logger's rings, fatal first, each with its header before its first record. No logger: true.
    static bool AppendLogRings(const char* file);
    // Appends "Stack trace:" and one line per frame.
    static bool WriteStackTraceFile(const char* file, const ZrPlatformCrashInfo* info);
    // One line per frame after the first skip frames: "module!function(type name=value, ...) Line n + 0x1c bytes",
    // "%08x()" without symbols; what the debug information does not give is left out.
    static void WriteStackTrace(const ZrPlatformCrashInfo* info, LineSink sink, u32 skip, void* user);
    // Hash of the first five program counters relative to the first: names a crash site.
    static u32 ComputeSignature(const u64* frames, u32 count);

    // True for the names this handler makes: its temporary files ("dmp", "txt", "dxd" and six characters in the
    // temporary folder or beside the executable) and its local dump and log names beside the executable.
    static bool IsOwnCrashFile(const char* path);
    // Builds the reporter's argument array into m_apArguments from the current paths; false when it does not fit.
    bool BuildReporterArguments(u32 signature, bool withReport, bool withLocal);

    // Tests start a harmless program in place of the executable.
    static void SetReporterProgram(const char* path);
    static ShowReportFunction s_pShowReport;

    // The installed handler; null until it is installed.
    static ZrCrashHandler* s_pInstance;

    u32 m_uFlags = 0;
    char m_acWorkingDir[WORKING_DIR_SIZE] = {};
    char16_t m_auReportTexts[REPORT_TEXTS_SIZE] = {};
    i32 m_iLargeIconId = -1;
    i32 m_iWindowIconId = -1;
    char m_acExePath[PATH_SIZE] = {};
    char m_acReportDumpPath[PATH_SIZE] = {};
    char m_acReportLogPath[PATH_SIZE] = {};
    char m_acLocalDumpPath[PATH_SIZE] = {};
    char m_acLocalLogPath[PATH_SIZE] = {};
    char m_acReporterProgram[PATH_SIZE] = {};
    // The reporter's arguments: texts packed into m_acCommandLine, pointers in m_apArguments (null-terminated).
    char m_acCommandLine[COMMAND_LINE_SIZE] = {};
    const char* m_apArguments[MAX_ARGUMENTS + 1] = {};
    u32 m_uArgumentCount = 0;

private:
    static bool OnCrash(const ZrPlatformCrashInfo* info);
    static void OnThread(bool ending, class ZrThread* thread);
    bool HandleCrash(const ZrPlatformCrashInfo* info);
    bool MakeLocalName(const char* extension, char* out);
    bool AddArgument(const char* text, u32* used);
    bool AddArgument16(const char16_t* text, u32* used);
    // Ends the process with code 1; returns only when the executable path cannot be read.
    void RunReporter(const char* const* args, u32 count);
};
