// ZrFacesManager tests: the synthesised texture's gamma table and the clamp of accumulated channel values; the
// face-model records read once and shared, their failures, and cleaning the caches, which deletes only the faces'
// own files and only in a cache folder.
#include "world/ZrFacesManager.h"

#include "core/ZrCommandLine.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

TEST(FacesManagerTest, TheGammaTableAndItsClampGiveTheExpectedBytes)
{
    ZrFacesManager manager;
    const u8* g = manager.GetGammaTable();
    const struct
    {
        u32 m_uIndex;
        u8 m_uValue;
    } cases[] = {{0, 0}, {1, 0}, {3, 1}, {64, 49}, {128, 112}, {192, 182}, {254, 253}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(g[c.m_uIndex], c.m_uValue) << c.m_uIndex;
    for (u32 i = 1; i < 256; ++i)
        EXPECT_LE(g[i - 1], g[i]) << i;
    const struct
    {
        f32 m_fValue;
        u8 m_uValue;
    } applied[] = {{-3.7f, g[0]},  {300.0f, g[255]}, {64.9f, g[64]}, {255.0f, g[255]},
                   {0.5f, g[0]},   {std::numeric_limits<f32>::quiet_NaN(), g[0]}};
    for (const auto& a : applied)
        EXPECT_EQ(manager.ApplyGamma(a.m_fValue), a.m_uValue) << a.m_fValue;
}

namespace
{
// An FG file of one symmetric geometry coefficient.
std::string FgFile(i16 coefficient)
{
    std::string bytes = "FRFG0001";
    const u32 header[8] = {1, 1, 1, 0, 0, 0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(&coefficient), 2);
    return bytes;
}

class FacesManagerFilesTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    u32 m_uMark = 0;
};
} // namespace

TEST_F(FacesManagerFilesTest, RecordsAreReadOnceAndSharedUntilTheCachesAreCleaned)
{
    WriteFile(Work() / "Faces" / "a.fg", FgFile(1234));
    WriteFile(Work() / "Faces" / "bad.egm", "FREGM003" + std::string(56, '\0'));
    ZrFacesManager manager;
    ZrRefPtr<ZrFaceCoords> first = manager.LoadFaceCoords(ZrPath(u"Faces\\a.fg"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetCoefficients(ZrFaceCoords::GEOMETRY_SYMMETRIC)[0], 1234);
    EXPECT_EQ(manager.LoadFaceCoords(ZrPath(u"Faces\\a.fg")).Get(), first.Get());
    EXPECT_EQ(manager.GetCachedRecordCount(), 1u);

    EXPECT_FALSE(manager.LoadFaceCoords(ZrPath(u"Faces\\missing.fg")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Cannot open an FG file: Faces\\missing.fg"), 1u);
    EXPECT_FALSE(manager.LoadFaceShapeModes(ZrPath(u"Faces\\bad.egm")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Wrong magic number found in an EGM header"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Cannot load an EGM file: Faces\\bad.egm"), 1u);
    EXPECT_EQ(manager.GetCachedRecordCount(), 1u);

    EXPECT_TRUE(manager.CleanFacesCache(false));
    EXPECT_EQ(manager.GetCachedRecordCount(), 0u);
    ZrRefPtr<ZrFaceCoords> again = manager.LoadFaceCoords(ZrPath(u"Faces\\a.fg"));
    ASSERT_TRUE(again);
    EXPECT_NE(again.Get(), first.Get());
}

TEST_F(FacesManagerFilesTest, CleaningTheFilesIsRefusedOutsideACacheFolder)
{
    // A folder off the cache and user drives loses nothing.
    WriteFile(Work() / "Mine" / "Mesh-0001.esf", "mesh");
    ZrFacesManager manager;
    manager.SetOutputFolder(ZrPath(u"Mine"));
    EXPECT_FALSE(manager.CleanFacesCache(true));
    EXPECT_TRUE(std::filesystem::exists(Work() / "Mine" / "Mesh-0001.esf"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "is not a cache folder; nothing is deleted"), 1u);

    // A folder on the cache drive (named after the application) is accepted. The drive holds no folder in this
    // fixture, so what is deleted there is not seen here.
    ZrString16 cacheFolder(GetApplicationName());
    cacheFolder.Append(u":\\Faces");
    manager.SetOutputFolder(ZrPath(cacheFolder));
    EXPECT_TRUE(manager.CleanFacesCache(true));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "is not a cache folder; nothing is deleted"), 1u);
}
