// ZrProcessStart tests: the order of the application's run and teardown for every answer of its settings and of
// Initialize, the messages the user sees and the result; the single-instance lock.
#include "app/ZrProcessStart.h"

#include "app/ZrApplication.h"
#include "core/ZrBadFile.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string s_strTrace;

void RecordMessage(const char16_t* text, void*)
{
    s_strTrace += "message(" + std::string(ZrToUtf8(ZrConstString16(text)).CStr()) + ") ";
}

class ZrScriptedApplication : public ZrApplication
{
public:
    ZrScriptedApplication(i32 loadAnswer, bool initializes) : m_iLoadAnswer(loadAnswer), m_bInitializes(initializes) {}
    ~ZrScriptedApplication() override { s_strTrace += "destroyed"; }
    i32 LoadSettings(ZrCommandLine*) override
    {
        s_strTrace += "load ";
        return m_iLoadAnswer;
    }
    bool Initialize() override
    {
        s_strTrace += "initialize ";
        return m_bInitializes;
    }
    void Run() override { s_strTrace += "run "; }
    void Shutdown() override { s_strTrace += "shutdown "; }
    void RunFrame() override {}

    i32 m_iLoadAnswer;
    bool m_bInitializes;
};

bool s_bModulesStart = true;

bool ModulesUp()
{
    s_strTrace += "modules-up ";
    return s_bModulesStart;
}
void ModulesDown()
{
    s_strTrace += "modules-down ";
}
} // namespace

TEST(ZrProcessStartTest, RunOrderMessagesAndResultForEveryAnswer)
{
    ZrTestStartSystem({RTTI_MODULE_ENGINE});
    struct Row
    {
        i32 m_iLoad;
        bool m_bModulesStart;
        bool m_bInitializes;
        bool m_bSuccess;
        const char* m_pTrace;
    };
    const Row rows[] = {
        {0, true, true, true, "load modules-up initialize run shutdown modules-down destroyed"},
        {0, true, false, false,
         "load modules-up initialize message(Cannot initialize the application) shutdown modules-down destroyed"},
        {0, false, true, false, "load modules-up shutdown modules-down destroyed"},
        {1, true, true, false, "load message(Cannot load application settings) destroyed"},
        {2, true, true, false, "load destroyed"},
        {3, true, true, false, "load message(Cannot parse the command line) destroyed"},
        {4, true, true, true, "load destroyed"},
        {9, true, true, false, "load destroyed"},
    };
    ZrLogger::ErrorCallback savedCallback = ZrLogger::s_pErrorCallback;
    ZrLogger::s_pErrorCallback = RecordMessage;
    ZrProcessModules modules;
    modules.m_pInitializeAll = ModulesUp;
    modules.m_pShutdownAll = ModulesDown;
    // A damaged file or a run failure told by an earlier test of this process would stand for the start's own.
    ZrForgetBadFiles();
    for (const Row& r : rows) {
        ZrClearRunFailure();
        s_strTrace.clear();
        s_bModulesStart = r.m_bModulesStart;
        ZrCommandLine commandLine;
        const bool success =
            ZrRunApplication(new ZrScriptedApplication(r.m_iLoad, r.m_bInitializes), commandLine, modules);
        EXPECT_EQ(success, r.m_bSuccess) << r.m_iLoad;
        EXPECT_EQ(s_strTrace, r.m_pTrace);
    }
    ZrLogger::s_pErrorCallback = savedCallback;
    EXPECT_EQ(ZrApplication::Instance(), nullptr);
}

TEST(ZrProcessStartTest, AlreadyRunningNamesTheExecutable)
{
    ZrTestStartSystem({});
    ZrLogger::ErrorCallback savedCallback = ZrLogger::s_pErrorCallback;
    ZrLogger::s_pErrorCallback = RecordMessage;
    s_strTrace.clear();
    ZrReportAlreadyRunning();
    ZrLogger::s_pErrorCallback = savedCallback;
    EXPECT_EQ(s_strTrace, std::string("message(An instance of ") + ZrGetProductIdentity().m_pExecutableName +
                              " is already running) ");
}
