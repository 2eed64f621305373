// ZrFacesManager tests: the synthesised texture's gamma table and the clamp of accumulated channel values; the
// face-model records read once and shared, their failures, and cleaning the caches, which deletes only the faces'
// own files and only in a cache folder; the shape and texture synthesis over in-memory records.
#include "world/ZrFacesManager.h"

#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "io/ZrStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// The cache files: one name for one set of inputs, another when any input changes; a face in a stamped folder is
// found there; the output folder is stamped only when a generator prepares it.
TEST_F(FacesManagerFilesTest, CacheFilesAreNamedAfterTheirInputsAndTheOutputFolderIsStampedOnlyWhenPrepared)
{
    const ZrPath esf(u"Art\\Head.esf");
    const ZrPath egm(u"Faces\\Head.egm");
    const ZrPath fg(u"Faces\\Face1.fg");
    ZrFacesManager manager;
    EXPECT_EQ(manager.GetVersion(), 2u);
    manager.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    EXPECT_FALSE(std::filesystem::exists(Work() / "Cache")) << "nothing is written before a face is made";

    ZrPath first;
    EXPECT_FALSE(manager.FindCachedFaceMesh(ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head"), esf, egm, fg), first));
    const std::string name = ZrToUtf8(first.GetFileName()).CStr();
    EXPECT_EQ(name.rfind("Mesh-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".esf") << name;
    EXPECT_EQ(ZrToUtf8(first).CStr(), "Cache\\Faces\\" + name);
    const ZrString16 keys[] = {ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head"), esf, egm, fg),
                               ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head2"), esf, egm, fg),
                               ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head"), ZrPath(u"Art\\Other.esf"), egm, fg),
                               ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head"), esf, ZrPath(u"Faces\\B.egm"), fg),
                               ZrFacesManager::GetFaceMeshCacheKey(ZrString8("Head"), esf, egm, ZrPath(u"Faces\\Face2.fg"))};
    for (u32 i = 0; i < 5; ++i) {
        ZrPath path;
        manager.FindCachedFaceMesh(keys[i], path);
        EXPECT_EQ(path == first, i == 0) << i;
    }

    ZrPath texture;
    const ZrString16 textureKey = ZrFacesManager::GetFaceTextureCacheKey(ZrPath(u"Faces\\Mean.tga"), ZrPath(u"Faces\\Head.egt"), fg);
    EXPECT_FALSE(manager.FindCachedFaceTexture(textureKey, texture));
    const std::string textureName = ZrToUtf8(texture.GetFileName()).CStr();
    EXPECT_EQ(textureName.rfind("Texture-", 0), 0u) << textureName;

    // A shipped folder stamped with this version is searched; its face is found and opened.
    WriteFile(Work() / "Shipped" / "CacheInfo.txt", "version:2\r\n\r\n");
    WriteFile(Work() / "Shipped" / textureName, "pixels");
    WriteFile(Work() / "Old" / "CacheInfo.txt", "version:1\r\n\r\n");
    WriteFile(Work() / "Old" / textureName, "stale");
    EXPECT_FALSE(manager.AddSourceDirectory(ZrPath(u"Old"), false));
    EXPECT_TRUE(manager.AddSourceDirectory(ZrPath(u"Shipped"), false));
    ZrPath found;
    ZrRefPtr<ZrStream> stream = manager.FindCachedFaceTexture(textureKey, found);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ZrToUtf8(found.GetFileName()).CStr(), textureName);
    EXPECT_EQ(stream->GetSize(), 6u);

    EXPECT_TRUE(manager.PrepareOutputFolder());
    EXPECT_TRUE(std::filesystem::exists(Work() / "Cache" / "Faces" / "CacheInfo.txt"));
    // A later manager finds the stamped folder's faces without preparing it.
    WriteFile(Work() / "Cache" / "Faces" / name, "mesh");
    ZrFacesManager later;
    later.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    ZrPath again;
    EXPECT_TRUE(later.FindCachedFaceMesh(keys[0], again));
}

namespace
{
ZrRefPtr<ZrFaceCoords> Coords(u32 version, std::vector<i16> symmetric, std::vector<i16> asymmetric, bool texture)
{
    ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords());
    (texture ? coords->m_uTextureVersion : coords->m_uGeometryVersion) = version;
    const u32 first = texture ? ZrFaceCoords::TEXTURE_SYMMETRIC : ZrFaceCoords::GEOMETRY_SYMMETRIC;
    coords->m_akCoefficients[first] = std::move(symmetric);
    coords->m_akCoefficients[first + 1] = std::move(asymmetric);
    for (u32 k = 0; k < ZrFaceCoords::KIND_COUNT; ++k)
        coords->m_auCounts[k] = u32(coords->m_akCoefficients[k].size());
    return coords;
}

ZrFaceShapeModes::Mode ShapeMode(f32 scale, std::vector<i16> deltas)
{
    ZrFaceShapeModes::Mode mode;
    mode.m_fScale = scale;
    mode.m_kDeltas = std::move(deltas);
    return mode;
}
} // namespace

// The shape synthesis: the weights, the axes, the mode orders, and each disagreement refused with the mesh untouched.
TEST(FacesManagerTest, TheShapeSynthesisMovesEachVertexByItsWeightedDeltasInEngineAxes)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrFaceShapeModes> modes(new ZrFaceShapeModes());
    modes->m_uVertexCount = 2;
    modes->m_uGeometryVersion = 7;
    // Vertex 1's model z by 1000 and model y by 500 at scale 0.001; the asymmetric mode moves vertex 0's x.
    modes->m_kSymmetric.push_back(ShapeMode(0.001f, {0, 0, 0, 0, 500, 1000}));
    modes->m_kAsymmetric.push_back(ShapeMode(0.5f, {4, 0, 0, 0, 0, 0}));
    const f32 mean[6] = {1.0f, 2.0f, 3.0f, -1.0f, -2.0f, -3.0f};
    const struct
    {
        const char* m_pCase;
        u32 m_uFgVersion;
        std::vector<i16> m_kSymmetric;
        std::vector<i16> m_kAsymmetric;
        u32 m_uVertices;
        const char* m_pError;
        f32 m_afExpected[6];
    } cases[] = {
        {"weights", 7, {1000}, {500}, 2, nullptr, {2.0f, 2.0f, 3.0f, -1.0f, -3.0f, -2.5f}},
        {"version 0 fits any", 0, {1000}, {0}, 2, nullptr, {1.0f, 2.0f, 3.0f, -1.0f, -3.0f, -2.5f}},
        {"other version", 3, {1000}, {0}, 2, "Shape modes version mismatch", {1, 2, 3, -1, -2, -3}},
        {"count", 7, {1000}, {}, 2, "Shape modes count mismatch", {1, 2, 3, -1, -2, -3}},
        {"vertices", 7, {1000}, {0}, 3, "contains a different number of vertices", {1, 2, 3, -1, -2, -3}},
    };
    for (const auto& c : cases) {
        f32 positions[9] = {};
        std::copy(mean, mean + 6, positions);
        ZrRefPtr<ZrFaceCoords> coords = Coords(c.m_uFgVersion, c.m_kSymmetric, c.m_kAsymmetric, false);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        const bool made = ZrFacesManager::MorphFaceShape("Head", positions, c.m_uVertices, *modes, *coords);
        EXPECT_EQ(made, c.m_pError == nullptr) << c.m_pCase;
        if (c.m_pError) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, c.m_pError), 1u) << c.m_pCase;
        }
        for (u32 i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(positions[i], c.m_afExpected[i]) << c.m_pCase << " " << i;
    }

    // No coefficients against no modes: the mean mesh as it is. A mode short of deltas is refused.
    ZrRefPtr<ZrFaceShapeModes> none(new ZrFaceShapeModes());
    none->m_uVertexCount = 2;
    f32 copy[6] = {1.0f, 2.0f, 3.0f, -1.0f, -2.0f, -3.0f};
    EXPECT_TRUE(ZrFacesManager::MorphFaceShape("Head", copy, 2, *none, *Coords(0, {}, {}, false)));
    EXPECT_TRUE(std::equal(copy, copy + 6, mean));
    none->m_kSymmetric.push_back(ShapeMode(1.0f, {1, 2, 3}));
    EXPECT_FALSE(ZrFacesManager::MorphFaceShape("Head", copy, 2, *none, *Coords(0, {1000}, {}, false)));
    EXPECT_TRUE(std::equal(copy, copy + 6, mean));
}

// The texture synthesis: no coefficients give each mean byte through the gamma table in reversed channel order; the
// stored rows run against the accumulator; sums clamp; disagreements are refused.
TEST(FacesManagerTest, TheTextureSynthesisReversesChannelsAndAppliesTheGammaTable)
{
    ZrTestStartSceneFramework();
    ZrFacesManager manager;
    const u8* g = manager.GetGammaTable();
    ZrRefPtr<ZrFaceTextureModes> modes(new ZrFaceTextureModes());
    modes->m_uWidth = 1;
    modes->m_uHeight = 2;
    modes->m_uTextureVersion = 4;
    ZrFaceTextureModes::Mode mode;
    mode.m_fScale = 1.0f;
    // Stored row 0 is the file's last row.
    mode.m_kDeltas = {10, 10, 10, 20, -128, 127};
    modes->m_kSymmetric.push_back(mode);
    const u8 mean[6] = {64, 128, 192, 100, 90, 250};

    std::vector<u8> out;
    ASSERT_TRUE(manager.SynthesiseFaceTexture(mean, 1, 2, *modes, *Coords(0, {0}, {}, true), out));
    ASSERT_EQ(out.size(), 6u);
    for (u32 i = 0; i < 2; ++i)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_EQ(out[3 * i + 2 - c], g[mean[3 * i + c]]) << i << " " << c;

    ASSERT_TRUE(manager.SynthesiseFaceTexture(mean, 1, 2, *modes, *Coords(4, {1000}, {}, true), out));
    const u8 expected[6] = {g[255], g[0], g[84], g[255], g[100], g[110]};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    const struct
    {
        u32 m_uVersion;
        std::vector<i16> m_kSymmetric;
        u32 m_uHeight;
        const char* m_pError;
    } refused[] = {{3, {1000}, 2, "Texture modes version mismatch"},
                   {4, {}, 2, "Texture modes count mismatch"},
                   {4, {1000}, 1, "has a different size than the EGT file"}};
    for (const auto& r : refused) {
        std::vector<u8> untouched(2, 7);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(manager.SynthesiseFaceTexture(mean, 1, r.m_uHeight, *modes, *Coords(r.m_uVersion, r.m_kSymmetric,
                                                                                          {}, true),
                                                   untouched));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, r.m_pError), 1u) << r.m_pError;
        EXPECT_EQ(untouched, std::vector<u8>(2, 7));
    }
}
