// Settings file tests: the written file reads back through the user settings folder's load, a write stopped before
// its rename leaves the previous file loadable, destinations outside the user's folder are refused.
#include "io/ZrSettingsFile.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
ZR_SETTING_FLOAT(s_fSettingsFileVolume, "ZR_TEST_SETTINGS_FILE_VOLUME", ZrSettings::CATEGORY_USER_OPTION, 1.0f);
ZR_SETTING_BOOL(s_bSettingsFileFlag, "ZR_TEST_SETTINGS_FILE_FLAG", ZrSettings::CATEGORY_STARTUP, false);

class ZrSettingsFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ASSERT_TRUE(m_kManagerScope.Start());
    }
    void TearDown() override
    {
        m_kManagerScope.Stop();
        ZrSettingsFile::SetStopBeforeRenameForTests(false);
        s_fSettingsFileVolume = 1.0f;
        s_bSettingsFileFlag = false;
        ZrTempFolderFixture::TearDown();
    }
    ZrPath Target() const
    {
        ZrPath path = ZrFileSystem::GetUserSavesRoot();
        path.AppendText(u"Settings");
        path.EnsureTrailingSeparator();
        path.AppendText(u"AudioVideo.xml");
        return path;
    }
    void MakeFolder() { std::filesystem::create_directories(Saves() / "Settings"); }
    // As the start-up reads the user's settings folder.
    bool LoadBack()
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        return ZrSettingsLoader::Load(Target(), ZrSettings::RIGHTS_USER | ZrSettings::RIGHTS_INSTALL);
    }
    ZrTestXmlDocManagerScope m_kManagerScope;
    const std::vector<ZrString8> m_kKeys{ZrString8("ZR_TEST_SETTINGS_FILE_VOLUME"), ZrString8("ZR_TEST_SETTINGS_FILE_FLAG")};
};
} // namespace

TEST_F(ZrSettingsFileTest, TheWrittenFileReadsBack)
{
    MakeFolder();
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_TEST_SETTINGS_FILE_VOLUME", ZrSettings::RIGHTS_INSTALL, 0.5f));
    ASSERT_TRUE(ZrSettings::SetBool("ZR_TEST_SETTINGS_FILE_FLAG", ZrSettings::RIGHTS_INSTALL, true));
    ASSERT_TRUE(ZrSettingsFile::WriteAtomically(Target(), m_kKeys));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Settings" / "AudioVideo.xml.tmp"));
    s_fSettingsFileVolume = 1.0f;
    s_bSettingsFileFlag = false;
    ASSERT_TRUE(LoadBack());
    EXPECT_FLOAT_EQ(s_fSettingsFileVolume, 0.5f);
    EXPECT_TRUE(s_bSettingsFileFlag);
}

TEST_F(ZrSettingsFileTest, AWriteStoppedBeforeItsRenameLeavesThePreviousFileLoadable)
{
    MakeFolder();
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_TEST_SETTINGS_FILE_VOLUME", ZrSettings::RIGHTS_INSTALL, 0.25f));
    ASSERT_TRUE(ZrSettingsFile::WriteAtomically(Target(), m_kKeys));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_TEST_SETTINGS_FILE_VOLUME", ZrSettings::RIGHTS_INSTALL, 0.75f));
    ZrSettingsFile::SetStopBeforeRenameForTests(true);
    EXPECT_FALSE(ZrSettingsFile::WriteAtomically(Target(), m_kKeys));
    EXPECT_TRUE(std::filesystem::exists(Saves() / "Settings" / "AudioVideo.xml.tmp")) << "flushed, not renamed";
    ASSERT_TRUE(LoadBack());
    EXPECT_FLOAT_EQ(s_fSettingsFileVolume, 0.25f);
    ZrSettingsFile::SetStopBeforeRenameForTests(false);
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_TEST_SETTINGS_FILE_VOLUME", ZrSettings::RIGHTS_INSTALL, 0.75f));
    ASSERT_TRUE(ZrSettingsFile::WriteAtomically(Target(), m_kKeys)) << "a left-over temporary file is replaced";
    ASSERT_TRUE(LoadBack());
    EXPECT_FLOAT_EQ(s_fSettingsFileVolume, 0.75f);
}

TEST_F(ZrSettingsFileTest, DestinationsOutsideTheUserFolderAndMissingKeysAreRefused)
{
    MakeFolder();
    ZrPath outside(ZrString16((Work() / "AudioVideo.xml").u16string().c_str()));
    ZrPath climbing = ZrFileSystem::GetUserSavesRoot();
    climbing.AppendText(u"Settings/../../../AudioVideo.xml");
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrSettingsFile::WriteAtomically(outside, m_kKeys));
    EXPECT_FALSE(ZrSettingsFile::WriteAtomically(climbing, m_kKeys));
    EXPECT_FALSE(ZrSettingsFile::WriteAtomically(ZrFileSystem::GetUserSavesRoot(), m_kKeys));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "lies outside the user's folder"), 3u);
    EXPECT_FALSE(std::filesystem::exists(Work() / "AudioVideo.xml"));
    EXPECT_FALSE(ZrSettingsFile::WriteAtomically(Target(), {ZrString8("ZR_TEST_SETTINGS_FILE_NO_SUCH_KEY")}));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Settings" / "AudioVideo.xml"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Settings" / "AudioVideo.xml.tmp"));
}
