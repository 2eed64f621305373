// ZrApplication tests: the settings run with its working directory, reloading the settings, the end of the main
// loop, and the quit event reaching Quit.
#include "app/ZrApplication.h"

#include "core/ZrCommandLine.h"
#include "core/ZrSettings.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "tests/ZrTestSystemStart.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

ZR_SETTING_UINT(s_uReloadProbe, "ZR_TEST_APPLICATION_RELOAD_PROBE", ZrSettings::CATEGORY_TUNABLE, 1);

namespace
{
class ZrSettingsApplication : public ZrApplication
{
public:
    bool Initialize() override { return true; }
    void RunFrame() override {}
    void Quit() override { ++m_uQuits; }
    u32 m_uQuits = 0;
};

class ZrApplicationTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ZrTempFolderFixture::SetUp();
        m_strSaved = ZrSettings::GetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY");
    }
    void TearDown() override
    {
        ZrSettings::SetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY", m_strSaved);
        ZrTempFolderFixture::TearDown();
    }
    i32 Load(const char16_t* workingDirectory)
    {
        ZrCommandLine commandLine;
        commandLine.AddArgument(ZrConstString16(u"btv"));
        if (workingDirectory) {
            commandLine.AddArgument(ZrConstString16(u"-w"));
            commandLine.AddArgument(ZrConstString16(workingDirectory));
        }
        ZrSettingsApplication application;
        return application.LoadSettings(&commandLine);
    }
    ZrString16 m_strSaved;
};
} // namespace

TEST_F(ZrApplicationTest, WorkingDirectoryFromTheCommandLine)
{
    std::filesystem::create_directories(Work() / "elsewhere");
    // Left at "./": the process stays where it is.
    ZrSettings::SetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY", ZrString16(u"./"));
    EXPECT_EQ(Load(nullptr), ZrApplication::LOAD_OK);
    EXPECT_EQ(std::filesystem::current_path(), Work());

    EXPECT_EQ(Load(u"missing/deeper"), ZrApplication::LOAD_FAILED);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uLogMark, "Cannot set missing\\deeper as the working directory"),
              1u);
    EXPECT_EQ(std::filesystem::current_path(), Work());

    EXPECT_EQ(Load(u"elsewhere"), ZrApplication::LOAD_OK);
    EXPECT_EQ(std::filesystem::current_path(), Work() / "elsewhere");

    // The user's folder may climb above the process's own: ".." is no data path.
    std::filesystem::create_directories(Work() / "beside");
    EXPECT_EQ(Load(u"../beside"), ZrApplication::LOAD_OK);
    EXPECT_EQ(std::filesystem::current_path(), Work() / "beside");
    EXPECT_EQ(Load(u"..\\elsewhere\\..\\beside"), ZrApplication::LOAD_OK);
    EXPECT_EQ(std::filesystem::current_path(), Work() / "beside");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uLogMark, "leaves its drive"), 0u);
}

TEST_F(ZrApplicationTest, QuitEventReachesQuit)
{
    ZrSettingsApplication application;
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_TRUE(events->PostMessage(ZrEventMessage(&g_kEventApplicationQuit, nullptr)));
    events->DispatchQueuedMessages();
    EXPECT_EQ(application.m_uQuits, 1u);
    EXPECT_EQ(ZrApplication::Instance(), &application);
}

namespace
{
void WriteProbeFile(const std::filesystem::path& file, const std::string& body)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << body;
}

std::string ProbeSettings(u32 value)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><parameters><symbol "
           "name=\"ZR_TEST_APPLICATION_RELOAD_PROBE\" type=\"uint\">" +
           std::to_string(value) + "</symbol></parameters></config>\n";
}
} // namespace

TEST_F(ZrApplicationTest, ReloadSettingsReadsTheFilesAgain)
{
    const std::filesystem::path file = Work() / "Settings" / "Modules" / "probe.xml";
    WriteProbeFile(file, ProbeSettings(2));
    ZrSettings::SetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY", ZrString16(u"./"));
    ZrCommandLine commandLine;
    commandLine.AddArgument(ZrConstString16(u"btv"));
    ZrSettingsApplication application;
    ASSERT_EQ(application.LoadSettings(&commandLine), ZrApplication::LOAD_OK);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_TEST_APPLICATION_RELOAD_PROBE"), 2u);
    EXPECT_GE(commandLine.GetDocumentCount(), 1u);

    // Without dropping the cached document the reload would apply 2 again.
    WriteProbeFile(file, ProbeSettings(3));
    EXPECT_TRUE(application.ReloadSettings());
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_TEST_APPLICATION_RELOAD_PROBE"), 3u);

    // A broken file fails the reload: it was read again, not served from the cache.
    WriteProbeFile(file, "<config><parameters>");
    EXPECT_FALSE(application.ReloadSettings());
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_TEST_APPLICATION_RELOAD_PROBE"), 3u);

    WriteProbeFile(file, ProbeSettings(4));
    EXPECT_TRUE(application.ReloadSettings());
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_TEST_APPLICATION_RELOAD_PROBE"), 4u);
    ZrSettings::SetUintUnsafe("ZR_TEST_APPLICATION_RELOAD_PROBE", 1);
}

TEST_F(ZrApplicationTest, ReloadWithoutSettingsLoadedFails)
{
    ZrSettingsApplication application;
    EXPECT_FALSE(application.ReloadSettings());
}

TEST_F(ZrApplicationTest, RunEndsTheScriptCache)
{
    // The cache's caching goes off once per process: the check runs in a child.
    EXPECT_EXIT(
        {
            ZrScriptCacheManager* scripts = ZrScriptCacheManager::Instance();
            if (!scripts || !scripts->IsCaching())
                std::exit(2);
            ZrSettingsApplication application;
            application.Run();
            std::exit(scripts->IsCaching() ? 3 : 0);
        },
        testing::ExitedWithCode(0), "");
}
