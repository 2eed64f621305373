// ZrSaveGameVersion tests: the running build's record, refused and accepted older records with their messages, the
// identity's values and the round trip through a binary stream.
#include "career/save/ZrSaveGameVersion.h"

#include "core/ZrLabel.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class SaveGameVersionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrSetProductIdentity();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    u32 Logged(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }

    u32 m_uMark = 0;
};
} // namespace

TEST_F(SaveGameVersionTest, TheRunningBuildsRecordIsCurrent)
{
    const ZrSaveGameVersion version;
    EXPECT_EQ(version.m_uSaveGameMainVersion, 21u);
    EXPECT_EQ(version.m_uSaveGameProjectBuild, 92442u);
    EXPECT_EQ(version.m_uSaveGameProjectBuild, 0x1691Au);
    EXPECT_EQ(version.m_uSaveGameBaselineHash, 0x1D4EC8AFu);
    EXPECT_EQ(ZrSaveGameVersion::GetCurrentBaselineHash(), ZrLabel8::HashName("BTV-01-00-07"));
    EXPECT_TRUE(version.IsCurrent());
    EXPECT_TRUE(version.CheckOnLoad(true));
    EXPECT_EQ(Logged("version"), 0u);
}

TEST_F(SaveGameVersionTest, AnotherMainVersionIsRefusedWithItsNumbers)
{
    ZrSaveGameVersion version;
    version.m_uSaveGameMainVersion = 20;
    EXPECT_FALSE(version.IsMainVersionCurrent());
    EXPECT_FALSE(version.CheckOnLoad(false));
    EXPECT_FALSE(version.CheckOnLoad(true));
    EXPECT_EQ(Logged("Wrong save file version.\nSave Game Main Version = 20.\nLastest Main Version = 21."), 1u);
}

TEST_F(SaveGameVersionTest, AnotherBuildOrBaselineLoadsAfterTheWarning)
{
    ZrSaveGameVersion build;
    build.m_uSaveGameProjectBuild = 92441;
    ZrSaveGameVersion baseline;
    baseline.m_uSaveGameBaselineHash ^= 1;
    for (const ZrSaveGameVersion* version : {&build, &baseline}) {
        EXPECT_TRUE(version->IsMainVersionCurrent());
        EXPECT_FALSE(version->IsCurrent());
        EXPECT_TRUE(version->CheckOnLoad(true));
    }
    EXPECT_EQ(Logged("The save is latest main version but not sub version."), 2u);
    EXPECT_EQ(Logged("Save Game Project Build = 0x00016919 BaselineHash = 0x1d4ec8af.\n"
                     "Lastest Project Build = 0x0001691a BaselineHash = 0x1d4ec8af."),
              1u);
}

TEST_F(SaveGameVersionTest, TheThreeWordsRoundTripThroughABinaryStream)
{
    ZrSaveGameVersion version;
    version.m_uSaveGameMainVersion = 20;
    version.m_uSaveGameProjectBuild = 0xDEADBEEF;
    version.m_uSaveGameBaselineHash = 0x01020304;
    const std::vector<u8> bytes = ZrTestSaveBinary(ZrSaveGameVersion::GetStaticRtti(), &version);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZRSB");

    ZrRttiGenericType* type = nullptr;
    auto* loaded = static_cast<ZrSaveGameVersion*>(ZrTestLoadBinary(bytes, &type));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(type, ZrSaveGameVersion::GetStaticRtti());
    EXPECT_EQ(loaded->m_uSaveGameMainVersion, 20u);
    EXPECT_EQ(loaded->m_uSaveGameProjectBuild, 0xDEADBEEFu);
    EXPECT_EQ(loaded->m_uSaveGameBaselineHash, 0x01020304u);
    delete loaded;
}
