// ZrFacesManager tests: the synthesised texture's gamma table and the clamp of accumulated channel values; the
// face-model records read once and shared, their failures, and cleaning the caches, which deletes only the faces'
// own files and only in a cache folder; the shape and texture synthesis over in-memory records.
#include "world/ZrFacesManager.h"

#include "app/ZrEsfManager.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrStream.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>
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

//-----------------------------------------------------------------------------
// Generated faces: meshes and textures made, cached and loaded back
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 HEAD_VERTICES = 4;

// A mean head: a root node holding the mesh "Head", its positions (i, 10 i, 100 i) in two submeshes of two
// vertices and a second stream of two floats per vertex; positionAccess is the position stream's access.
void WriteMeanHead(const std::filesystem::path& folder, const char16_t* path, u8 positionAccess)
{
    EnPointer<EnNode> root(new EnNode);
    root->SetName(EnFixedString("HeadRoot"));
    EnMesh* mesh = new EnMesh;
    mesh->SetName(EnFixedString("Head"));
    f32 positions[HEAD_VERTICES * 3];
    f32 extra[HEAD_VERTICES * 2];
    for (u32 i = 0; i < HEAD_VERTICES; ++i) {
        positions[i * 3] = f32(i);
        positions[i * 3 + 1] = 10.0f * f32(i);
        positions[i * 3 + 2] = 100.0f * f32(i);
        extra[i * 2] = 0.5f * f32(i);
        extra[i * 2 + 1] = 1.0f;
    }
    mesh->SetSubmeshCount(2);
    EnDataStreamRef* ref = mesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                           HEAD_VERTICES, positionAccess, EnDataStream::USAGE_VERTEX, positions,
                                           false, false);
    ref->BindRegionToSubmesh(0, EnDataStream::Region{0, 2});
    ref->BindRegionToSubmesh(1, EnDataStream::Region{2, 2});
    EnDataStreamRef* second = mesh->AddStream(EnFixedString("TEXCOORD"), 1, EnDataStreamElement::F_FLOAT32_2,
                                              HEAD_VERTICES, EnDataStream::ACCESS_CPU_READ |
                                                                 EnDataStream::ACCESS_CPU_WRITE_STATIC,
                                              EnDataStream::USAGE_USER, extra, false, false);
    second->BindRegionToSubmesh(0, EnDataStream::Region{0, 2});
    second->BindRegionToSubmesh(1, EnDataStream::Region{2, 2});
    root->AttachChild(mesh);
    std::filesystem::create_directories(folder);
    ZrRefPtr<ZrEsf> esf(new ZrEsf(ZrPath(path)));
    esf->AddObject(root);
    EnStream engine;
    ASSERT_TRUE(ZrEsf::Write(&engine, esf.Get()));
}

std::string Bytes(const std::vector<u8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// One symmetric mode moving vertex k by (k + 1, 2, -3) model units at scale 0.5.
std::vector<u8> HeadModes(u32 version, u32 vertices = HEAD_VERTICES)
{
    ZrRefPtr<ZrFaceShapeModes> modes(new ZrFaceShapeModes());
    modes->m_uVertexCount = vertices;
    modes->m_uGeometryVersion = version;
    std::vector<i16> deltas;
    for (u32 k = 0; k < vertices; ++k)
        deltas.insert(deltas.end(), {i16(k + 1), 2, -3});
    modes->m_kSymmetric.push_back({0.5f, deltas});
    return modes->Write();
}

std::vector<u8> HeadCoords(u32 geometryVersion, std::vector<i16> geometry, u32 textureVersion = 0,
                           std::vector<i16> texture = {})
{
    ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords());
    coords->m_uGeometryVersion = geometryVersion;
    coords->m_uTextureVersion = textureVersion;
    coords->m_akCoefficients[ZrFaceCoords::GEOMETRY_SYMMETRIC] = std::move(geometry);
    coords->m_akCoefficients[ZrFaceCoords::TEXTURE_SYMMETRIC] = std::move(texture);
    return coords->Write();
}

std::vector<f32> MeshPositions(ZrMesh* mesh)
{
    std::vector<f32> out;
    EnMesh* engine = mesh ? EnDynamicCast<EnMesh>(mesh->GetEngineObject()) : nullptr;
    if (!engine)
        return out;
    EnDataStreamElementLock lock(engine, EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3,
                                 EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
    for (u32 s = 0; lock.DataIsLocked() && s < lock.GetSubmeshCount(); ++s) {
        u32 stride = 0;
        const u8* at = lock.ElementAt(s, stride);
        for (u32 v = 0; at && v < lock.GetCount(s); ++v, at += stride) {
            f32 p[3];
            std::memcpy(p, at, sizeof(p));
            out.insert(out.end(), p, p + 3);
        }
    }
    return out;
}

u32 CountCacheFiles(const std::filesystem::path& folder, const std::string& prefix)
{
    u32 count = 0;
    if (!std::filesystem::exists(folder))
        return 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1u : 0u;
    return count;
}

class FaceGenerationTest : public FacesManagerFilesTest
{
protected:
    void SetUp() override
    {
        FacesManagerFilesTest::SetUp();
        // As the game's engine start-up: every image family reads.
        m_spConverter = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrEsfManager::Create();
        ZrTextureManager::Create();
    }
    void TearDown() override
    {
        ZrTextureManager::Destroy();
        EnImageConverter::SetImageConverter(m_spConverter);
        m_spConverter = nullptr;
        ZrEsfManager::OnRendererDestroyed();
        ZrTempFolderFixture::TearDown();
    }
    std::filesystem::path CacheFolder() const { return Work() / "Cache" / "Faces"; }
    EnPointer<EnImageConverter> m_spConverter;
};
} // namespace

// A face mesh is the mean mesh moved by the weighted modes in engine axes, the mean ESF left as it was; it is saved
// once, and a later manager (a second start) loads it from the cache without synthesis; another FG is another file.
TEST_F(FaceGenerationTest, AFaceMeshIsTheMorphedMeanMeshSavedOnceAndLoadedFromTheCacheAfterwards)
{
    WriteMeanHead(Work() / "Art", u"Art\\Head.esf", EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ);
    WriteFile(Work() / "Faces" / "Head.egm", Bytes(HeadModes(7)));
    // Version 0 fits any EGM; coefficient 2000 with scale 0.5 weighs each delta 1.
    WriteFile(Work() / "Faces" / "One.fg", Bytes(HeadCoords(0, {2000})));
    WriteFile(Work() / "Faces" / "Two.fg", Bytes(HeadCoords(7, {-2000})));
    const ZrPath esf(u"Art\\Head.esf"), egm(u"Faces\\Head.egm"), one(u"Faces\\One.fg"), two(u"Faces\\Two.fg");

    std::vector<f32> expected;
    for (u32 k = 0; k < HEAD_VERTICES; ++k)
        expected.insert(expected.end(), {f32(k) + f32(k + 1), 10.0f * f32(k) + 3.0f, 100.0f * f32(k) + 2.0f});
    {
        ZrFacesManager manager;
        manager.SetOutputFolder(ZrPath(u"Cache\\Faces"));
        ZrRefPtr<ZrMeshLoaderResult> result = manager.CreateFaceMesh(ZrString8("Head"), esf, egm, one, 0);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->GetSceneGraph()) << "a face without lights is one mesh";
        EXPECT_EQ(MeshPositions(result->GetMesh()), expected);
        EXPECT_EQ(manager.GetSynthesisedMeshCount(), 1u);
        EXPECT_EQ(CountCacheFiles(CacheFolder(), "Mesh-"), 1u);
        // The mean mesh keeps its positions.
        ZrRefPtr<ZrMesh> mean = ZrMesh::LoadFromPath(ZrString8("Head"), esf, false, false);
        ASSERT_TRUE(mean);
        EXPECT_EQ(MeshPositions(mean.Get())[3], 1.0f);

        ZrRefPtr<ZrMeshLoaderResult> other = manager.CreateFaceMesh(ZrString8("Head"), esf, egm, two, 0);
        ASSERT_TRUE(other);
        EXPECT_EQ(MeshPositions(other->GetMesh())[0], -1.0f);
        EXPECT_EQ(manager.GetSynthesisedMeshCount(), 2u);
        EXPECT_EQ(CountCacheFiles(CacheFolder(), "Mesh-"), 2u);
    }
    // A second start: the registered documents are gone, the files remain.
    ZrEsfManager::OnRendererDestroyed();
    ZrFacesManager later;
    later.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    ZrRefPtr<ZrMeshLoaderResult> loaded = later.CreateFaceMesh(ZrString8("Head"), esf, egm, one, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(later.GetSynthesisedMeshCount(), 0u);
    EXPECT_EQ(MeshPositions(loaded->GetMesh()), expected);
    EXPECT_EQ(CountCacheFiles(CacheFolder(), "Mesh-"), 2u);
}

// Each disagreement gives none with its line and writes nothing; no modes and no coefficients copy the mean mesh.
TEST_F(FaceGenerationTest, AFaceMeshThatCannotBeMadeWritesNothingAndNoModesCopyTheMeanMesh)
{
    WriteMeanHead(Work() / "Art", u"Art\\Head.esf", EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ);
    WriteMeanHead(Work() / "Art", u"Art\\Gpu.esf", EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC);
    WriteFile(Work() / "Faces" / "Head.egm", Bytes(HeadModes(7)));
    WriteFile(Work() / "Faces" / "Short.egm", Bytes(HeadModes(7, 3)));
    WriteFile(Work() / "Faces" / "One.fg", Bytes(HeadCoords(0, {2000})));
    WriteFile(Work() / "Faces" / "Eight.fg", Bytes(HeadCoords(8, {2000})));
    ZrFacesManager manager;
    manager.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    const struct
    {
        const char* m_pMesh;
        const char16_t* m_pEsf;
        const char16_t* m_pEgm;
        const char16_t* m_pFg;
        const char* m_pMessage;
    } cases[] = {
        {"Head", u"Art\\Missing.esf", u"Faces\\Head.egm", u"Faces\\One.fg", "Cannot load the mean mesh ESF in"},
        {"Face", u"Art\\Head.esf", u"Faces\\Head.egm", u"Faces\\One.fg", "Cannot find a mesh called \"Face\""},
        {"Head", u"Art\\Head.esf", u"Faces\\Missing.egm", u"Faces\\One.fg", "Cannot open an EGM file"},
        {"Head", u"Art\\Head.esf", u"Faces\\Head.egm", u"Faces\\Eight.fg", "Shape modes version mismatch"},
        {"Head", u"Art\\Head.esf", u"Faces\\Short.egm", u"Faces\\One.fg", "contains a different number of vertices"},
        {"Head", u"Art\\Gpu.esf", u"Faces\\Head.egm", u"Faces\\One.fg",
         "The data stream #0 of \"Head\" is not CPU-readable"},
    };
    for (const auto& c : cases) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(manager.CreateFaceMesh(ZrString8(c.m_pMesh), ZrPath(c.m_pEsf), ZrPath(c.m_pEgm),
                                            ZrPath(c.m_pFg), 0))
            << c.m_pMessage;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, c.m_pMessage), 1u) << c.m_pMessage;
    }
    EXPECT_FALSE(std::filesystem::exists(Work() / "Cache")) << "nothing is written for a face that is not made";

    ZrRefPtr<ZrFaceShapeModes> none(new ZrFaceShapeModes());
    none->m_uVertexCount = HEAD_VERTICES;
    WriteFile(Work() / "Faces" / "None.egm", Bytes(none->Write()));
    WriteFile(Work() / "Faces" / "None.fg", Bytes(HeadCoords(0, {})));
    ZrRefPtr<ZrMeshLoaderResult> copy = manager.CreateFaceMesh(ZrString8("Head"), ZrPath(u"Art\\Head.esf"),
                                                               ZrPath(u"Faces\\None.egm"), ZrPath(u"Faces\\None.fg"), 0);
    ASSERT_TRUE(copy);
    ZrRefPtr<ZrMesh> mean = ZrMesh::LoadFromPath(ZrString8("Head"), ZrPath(u"Art\\Head.esf"), false, false);
    EXPECT_EQ(MeshPositions(copy->GetMesh()), MeshPositions(mean.Get()));
}

// Two workers making the same face at once: both get it, one synthesis is kept and one file is written.
TEST_F(FaceGenerationTest, TwoWorkersMakingOneFaceShareTheFirstRegistration)
{
    WriteMeanHead(Work() / "Art", u"Art\\Head.esf", EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ);
    WriteFile(Work() / "Faces" / "Head.egm", Bytes(HeadModes(7)));
    WriteFile(Work() / "Faces" / "One.fg", Bytes(HeadCoords(0, {2000})));
    ZrFacesManager manager;
    manager.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    // The mean document is read before the race, as the game's loading does.
    ASSERT_TRUE(ZrEsfManager::Find(ZrPath(u"Art\\Head.esf")));
    ZrRefPtr<ZrMeshLoaderResult> results[2];
    std::thread workers[2];
    for (u32 i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i] {
            results[i] = manager.CreateFaceMesh(ZrString8("Head"), ZrPath(u"Art\\Head.esf"),
                                                ZrPath(u"Faces\\Head.egm"), ZrPath(u"Faces\\One.fg"), 0);
        });
    for (std::thread& worker : workers)
        worker.join();
    ASSERT_TRUE(results[0]);
    ASSERT_TRUE(results[1]);
    EXPECT_EQ(MeshPositions(results[0]->GetMesh()), MeshPositions(results[1]->GetMesh()));
    EXPECT_EQ(manager.GetSynthesisedMeshCount(), 1u);
    EXPECT_EQ(CountCacheFiles(CacheFolder(), "Mesh-"), 1u);
}

namespace
{
constexpr u32 FACE_SIZE = 4;

// A bottom-up 24-bit TGA of one colour (red, green, blue).
std::string MeanTga(u8 red, u8 green, u8 blue, u32 size = FACE_SIZE)
{
    std::string bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(size), 0, char(size), 0, 24, 0};
    for (u32 i = 0; i < size * size; ++i)
        bytes.append({char(blue), char(green), char(red)});
    return bytes;
}

// One symmetric texture mode adding 10 to every red value.
std::vector<u8> RedMode(u32 version)
{
    ZrRefPtr<ZrFaceTextureModes> modes(new ZrFaceTextureModes());
    modes->m_uWidth = FACE_SIZE;
    modes->m_uHeight = FACE_SIZE;
    modes->m_uTextureVersion = version;
    std::vector<i8> deltas;
    for (u32 i = 0; i < FACE_SIZE * FACE_SIZE; ++i)
        deltas.insert(deltas.end(), {10, 0, 0});
    modes->m_kSymmetric.push_back({1.0f, deltas});
    return modes->Write();
}

// The colour of the first texel of a DXT1 picture.
std::vector<u32> FirstTexel(const EnPixelData& data)
{
    const u8* block = data.GetPixels(0);
    const u32 c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    auto expand = [](u32 c) {
        return std::vector<u32>{((c >> 11) & 31) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
    };
    const std::vector<u32> a = expand(c0), b = expand(c1);
    const u32 index = block[4] & 3;
    std::vector<u32> out(3);
    for (u32 c = 0; c < 3; ++c) {
        if (index == 0)
            out[c] = a[c];
        else if (index == 1)
            out[c] = b[c];
        else if (c0 > c1)
            out[c] = index == 2 ? (2 * a[c] + b[c]) / 3 : (a[c] + 2 * b[c]) / 3;
        else
            out[c] = index == 2 ? (a[c] + b[c]) / 2 : 0;
    }
    return out;
}

void ExpectNear(const std::vector<u32>& colour, const std::vector<u32>& expected, u32 tolerance)
{
    ASSERT_EQ(colour.size(), expected.size());
    for (size_t c = 0; c < colour.size(); ++c)
        EXPECT_NEAR(i32(colour[c]), i32(expected[c]), i32(tolerance)) << c;
}

EnPixelData* PixelsOf(ZrTexture* texture)
{
    EnSourceTexture* source = texture ? EnDynamicCast<EnSourceTexture>(texture->GetEnTexture()) : nullptr;
    return source ? source->GetPixelData() : nullptr;
}
} // namespace

// A face texture is the mean texture plus the weighted modes through the gamma table in reversed channel order,
// DXT1-compressed, saved once and entered into the texture manager; a second start loads it from the cache.
TEST_F(FaceGenerationTest, AFaceTextureIsTheSynthesisedMeanCompressedSavedOnceAndLoadedFromTheCacheAfterwards)
{
    WriteFile(Work() / "Faces" / "Mean.tga", MeanTga(200, 100, 50));
    WriteFile(Work() / "Faces" / "Head.egt", Bytes(RedMode(4)));
    WriteFile(Work() / "Faces" / "Plain.fg", Bytes(HeadCoords(0, {}, 0, {0})));
    WriteFile(Work() / "Faces" / "Ruddy.fg", Bytes(HeadCoords(0, {}, 4, {1000})));
    const ZrPath mean(u"Faces\\Mean.tga"), egt(u"Faces\\Head.egt");
    u8 g[256];
    ZrFacesManager::BuildGammaTable(g);
    // DXT1 keeps 5 bits of red and blue and 6 of green. The compressor reads 24-bit pixels in reversed byte order,
    // which undoes the synthesis's reversal: the picture shows the mean's own channel order.
    constexpr u32 TOLERANCE = 5;
    {
        ZrFacesManager manager;
        manager.SetOutputFolder(ZrPath(u"Cache\\Faces"));
        ZrRefPtr<ZrTexture> plain = manager.CreateFaceTexture(mean, egt, ZrPath(u"Faces\\Plain.fg"), 0);
        ASSERT_TRUE(plain);
        EnPixelData* pixels = PixelsOf(plain.Get());
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(pixels->GetPixelFormat() == EnPixelFormat::DXT1);
        EXPECT_EQ(pixels->GetWidth(0), FACE_SIZE);
        ExpectNear(FirstTexel(*pixels), {g[200], g[100], g[50]}, TOLERANCE);
        EXPECT_EQ(plain->GetEstimatedSize(), u32(pixels->GetTotalSize()));
        ZrRefPtr<ZrTexture> ruddy = manager.CreateFaceTexture(mean, egt, ZrPath(u"Faces\\Ruddy.fg"), 0);
        ASSERT_TRUE(ruddy);
        ExpectNear(FirstTexel(*PixelsOf(ruddy.Get())), {g[210], g[100], g[50]}, TOLERANCE);
        EXPECT_EQ(manager.GetSynthesisedTextureCount(), 2u);
        EXPECT_EQ(CountCacheFiles(CacheFolder(), "Texture-"), 2u);
        EXPECT_EQ(ZrTextureManager::Instance()->GetCachedTexture(plain->GetPath()).Get(), plain.Get());
    }
    // A second start: nothing is held in memory, the files are read.
    ZrTextureManager::Destroy();
    ZrEsfManager::OnRendererDestroyed();
    ZrTextureManager::Create();
    ZrFacesManager later;
    later.SetOutputFolder(ZrPath(u"Cache\\Faces"));
    ZrRefPtr<ZrTexture> loaded = later.CreateFaceTexture(mean, egt, ZrPath(u"Faces\\Ruddy.fg"), 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(later.GetSynthesisedTextureCount(), 0u);
    ASSERT_TRUE(PixelsOf(loaded.Get()));
    ExpectNear(FirstTexel(*PixelsOf(loaded.Get())), {g[210], g[100], g[50]}, TOLERANCE);

    // Disagreements give none with their line.
    WriteFile(Work() / "Faces" / "Small.tga", MeanTga(1, 2, 3, 2));
    const struct
    {
        const char16_t* m_pMean;
        const char16_t* m_pFg;
        const char* m_pMessage;
    } cases[] = {
        {u"Faces\\Missing.tga", u"Faces\\Plain.fg", "Cannot find the mean texture in"},
        {u"Faces\\Head.egt", u"Faces\\Plain.fg", "Cannot load the mean texture in"},
        {u"Faces\\Small.tga", u"Faces\\Plain.fg", "The mean texture (2x2) has a different size than the EGT file (4x4)"},
        {u"Faces\\Mean.tga", u"Faces\\Missing.fg", "Cannot open an FG file"},
    };
    for (const auto& c : cases) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(later.CreateFaceTexture(ZrPath(c.m_pMean), egt, ZrPath(c.m_pFg), 0)) << c.m_pMessage;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, c.m_pMessage), 1u) << c.m_pMessage;
    }
    EXPECT_EQ(CountCacheFiles(CacheFolder(), "Texture-"), 2u);
}

// The cache only spares making a face again: with no output folder nothing is written (not in the working folder
// either), and an output folder that cannot be made costs one warning; the face is made in both, as with a cache.
TEST_F(FaceGenerationTest, AFaceWhoseCacheCannotBeWrittenIsStillMadeAndWithoutAnOutputFolderNothingIsWritten)
{
    WriteFile(Work() / "Faces" / "Mean.tga", MeanTga(200, 100, 50));
    WriteFile(Work() / "Faces" / "Head.egt", Bytes(RedMode(4)));
    WriteFile(Work() / "Faces" / "Ruddy.fg", Bytes(HeadCoords(0, {}, 4, {1000})));
    // A file where the output folder would be made.
    WriteFile(Work() / "Blocked", "not a folder");
    const ZrPath mean(u"Faces\\Mean.tga"), egt(u"Faces\\Head.egt");
    u8 g[256];
    ZrFacesManager::BuildGammaTable(g);
    const struct
    {
        const char* m_pCase;
        const char16_t* m_pOutput;
        u32 m_uWarnings;
    } cases[] = {{"no output folder", u"", 0u}, {"an output folder that cannot be made", u"Blocked\\Faces", 1u}};
    for (const auto& c : cases) {
        const std::string name = c.m_pCase;
        ZrTextureManager::Destroy();
        ZrEsfManager::OnRendererDestroyed();
        ZrTextureManager::Create();
        ZrFacesManager manager;
        manager.SetOutputFolder(ZrPath(c.m_pOutput));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrTexture> ruddy = manager.CreateFaceTexture(mean, egt, ZrPath(u"Faces\\Ruddy.fg"), 0);
        ASSERT_TRUE(ruddy) << name << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_TRUE(PixelsOf(ruddy.Get())) << name;
        ExpectNear(FirstTexel(*PixelsOf(ruddy.Get())), {g[210], g[100], g[50]}, 5);
        EXPECT_EQ(manager.GetSynthesisedTextureCount(), 1u) << name;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "the face is not cached"), c.m_uWarnings) << name;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot save a face"), 0u) << name;
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Work()))
            if (entry.is_regular_file() && entry.path().parent_path() != Work() / "Faces" &&
                entry.path() != Work() / "Blocked")
                written.push_back(entry.path().lexically_relative(Work()).string());
        EXPECT_TRUE(written.empty()) << name << ": " << (written.empty() ? "" : written.front());
    }
}
