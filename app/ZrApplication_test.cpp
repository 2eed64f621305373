// ZrApplication tests: the settings run with its working directory, and the quit event reaching Quit.
#include "app/ZrApplication.h"

#include "core/ZrCommandLine.h"
#include "core/ZrSettings.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrTestSystemStart.h"

#include <filesystem>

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
