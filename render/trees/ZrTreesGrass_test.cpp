// ZrTreesGrass_test: the grass map's records and rules, blade placement (cells, density, types, the two-blade-width
// check, threads against the main thread), the pieces' lists and caches, the render interface's pools, draws and
// shader loading on the recording device, and the grass map and blades drawn on the OpenGL device.
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshSDM.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"
#include "render/trees/CGrassRI.h"
#include "render/trees/ZrTreesGrassGenerator.h"
#include "render/trees/ZrTreesGrassPatch.h"
#include "render/trees/ZrTreesGrassTexel.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ZrTreeKit;

namespace
{
// Reads "Grass.hlsl" (and any other name) from the shipped shader folder, whatever folder the name gives.
class GrassShaderFolder : public CShaderLoader
{
public:
    bool LoadSource(const char* name, bool, char** buffer, u32* length) override
    {
        std::string file = name;
        file = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Tree/Shaders/" + file.substr(file.find_last_of("/\\") + 1);
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f)
            return false;
        std::string text;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), f)) > 0;)
            text.append(chunk, n);
        std::fclose(f);
        *buffer = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(*buffer, text.c_str(), text.size() + 1);
        *length = u32(text.size());
        ++m_uLoads;
        return true;
    }
    bool FreeSource(char* buffer) override
    {
        std::free(buffer);
        return true;
    }
    u8* LoadBinary(const char*, u32*) override { return nullptr; }
    void FreeBuffer(void*) override {}
    u32 m_uLoads = 0;
};

std::string Setting(const char* name, const std::string& value)
{
    return std::string("<settings name=\"") + name + "\" value=\"" + value + "\"/>";
}
std::string Quality(u32 density, f32 cellSize)
{
    return "<quality quality=\"0\"><a name=\"ZR_TREES_GRASS_DENSITY\" value=\"" + std::to_string(density) +
           "\"/><b name=\"ZR_TREES_GRASS_CELL_SIZE\" value=\"" + std::to_string(cellSize) + "\"/></quality>";
}

// A mesh of triangles with the four streams a grass piece needs; one colour for every vertex, stored red first or,
// as the scene files store it, blue first.
EnPointer<EnMesh> MakeMesh(const std::vector<f32>& positions, const std::vector<u16>& indices, const u8* rgb,
                           bool bgra = false)
{
    EnPointer<EnMesh> mesh = new EnMesh;
    const u32 n = u32(positions.size() / 3);
    std::vector<f32> normals;
    std::vector<u8> colours;
    for (u32 i = 0; i < n; ++i) {
        normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
        if (bgra)
            colours.insert(colours.end(), {rgb[2], rgb[1], rgb[0], 255});
        else
            colours.insert(colours.end(), {rgb[0], rgb[1], rgb[2], 255});
    }
    auto semantic = [](u32 i) { return EnFixedString(EnRenderObject::GetCommonSemantic(i)); };
    mesh->AddStream(semantic(1), 0, EnDataStreamElement::F_FLOAT32_3, n, 0x11, EnDataStream::USAGE_VERTEX,
                    positions.data());
    mesh->AddStream(semantic(2), 0, EnDataStreamElement::F_FLOAT32_3, n, 0x11, EnDataStream::USAGE_VERTEX,
                    normals.data());
    mesh->AddStream(semantic(8), 0, bgra ? EnDataStreamElement::F_NORMUINT8_4_BGRA : EnDataStreamElement::F_NORMUINT8_4,
                    n, 0x11, EnDataStream::USAGE_VERTEX, colours.data());
    mesh->AddStream(semantic(16), 0, EnDataStreamElement::F_UINT16_1, u32(indices.size()), 0x11,
                    EnDataStream::USAGE_VERTEX_INDEX, indices.data());
    return mesh;
}
// A quad at height z over [x0, x1] × [y0, y1], counter-clockwise from above.
EnPointer<EnMesh> Quad(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, const u8* rgb, bool bgra = false)
{
    return MakeMesh({x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z}, {0, 1, 2, 0, 2, 3}, rgb, bgra);
}
// The map's bounds from (0, 0, 0) to (size, size, top): a bare floor and one small raised corner at (0, size).
EnPointer<EnMesh> ExtentsMesh(f32 size, f32 top)
{
    const u8 black[3] = {0, 0, 0};
    return MakeMesh({0, 0, 0, size, 0, 0, size, size, 0, 0, size, 0, 0, size - 1, top, 1, size, top, 0, size, top},
                    {0, 1, 2, 0, 2, 3, 4, 5, 6}, black);
}

struct DeviceScope
{
    explicit DeviceScope(bool gl, u32 width = 64, u32 height = 64)
    {
        ZrD3D9ResetHooks();
        ZrD3D9GetHooks().m_eCapsProfile = ZR_D3D9_CAPS_SM3;
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_bVideo = ZrPlatformVideoStart();
            ZrPlatformSetOpenGLWindows(true);
            if (m_bVideo)
                m_pWindow = ZrPlatformCreateWindow("grass", 0, 0, width, height);
            ZrPlatformSetOpenGLWindows(false);
            ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
        }
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = width;
        p.BackBufferHeight = height;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_pWindow;
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (!gl || m_pWindow)
            m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_pWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice);
        SetDevice(m_pDevice);
    }
    ~DeviceScope()
    {
        SetDevice(nullptr);
        if (m_pDevice)
            m_pDevice->Release();
        m_pD3D->Release();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrD3D9ResetHooks();
    }
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
};

class ZrTreesGrassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        if (!EnMeshSDM::IsInitialized()) {
            EnMeshSDM::Init();
            m_bStartedMesh = true;
        }
        if (!ZrTreesManager::GetInstance()) {
            ZrTreesManager::CreateInstance();
            m_bOwnManager = true;
        }
        m_pkManager = ZrTreesManager::GetInstance();
        m_pkDevice.reset(new DeviceScope(false));
    }
    void TearDown() override
    {
        m_spGenerator = nullptr;
        m_pkDevice.reset();
        if (m_bOwnManager)
            ZrTreesManager::DestroyInstance();
        if (m_bStartedMesh)
            EnMeshSDM::Shutdown();
    }
    // A generator registered with the manager, set up over the given configuration body.
    ZrTreesGrassGenerator* Generator(const std::string& body)
    {
        m_kFiles.Set(u"grass.xml", "<params>" + body + "</params>");
        m_pkManager->ReleaseConfiguration();
        m_pkManager->LoadConfiguration(ZrPath(u"grass.xml"));
        m_spGenerator = new ZrTreesGrassGenerator();
        ZrRefPtr<ZrDescriptor> descriptor;
        m_spGenerator->CreateDescriptor(descriptor);
        descriptor->m_strName = ZrString8("Grass");
        EXPECT_TRUE(m_spGenerator->StreamInit(descriptor.Get(), nullptr));
        return m_spGenerator.Get();
    }
    // Map pixels of one step: rgb(column, row) for an N × N map.
    template <class F>
    static std::vector<u32> Pixels(u32 n, F rgb)
    {
        std::vector<u32> p(size_t(n) * n);
        for (u32 row = 0; row < n; ++row)
            for (u32 col = 0; col < n; ++col)
                p[col + row * n] = 0xFF000000u | rgb(col, row);
        return p;
    }

    // The device outlives the generators that hold its objects.
    DeviceScope& Device(bool gl = false, u32 width = 64, u32 height = 64)
    {
        m_spGenerator = nullptr;
        m_pkDevice.reset();
        m_pkDevice.reset(new DeviceScope(gl, width, height));
        return *m_pkDevice;
    }

    // The scene framework's engine before the scope: one test here needs the framework, and an engine the scope
    // started would be held by it for the rest of the process, on an allocator the later suites do not count.
    struct FrameworkFirst
    {
        FrameworkFirst() { ZrTestStartSceneFramework(); }
    } m_kFramework;
    EnTestEngineScope m_kEngine;
    std::unique_ptr<DeviceScope> m_pkDevice;
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager* m_pkManager = nullptr;
    ZrRefPtr<ZrTreesGrassGenerator> m_spGenerator;
    GrassShaderFolder m_kShaders;
    bool m_bOwnManager = false, m_bStartedMesh = false;
};

// A camera at (x, y, z) looking straight down, 90 degrees across.
CView LookDown(f32 x, f32 y, f32 z)
{
    Mat4 projection, look;
    const f32 n = 1, f = 1000;
    projection.m[10] = f / (f - n);
    projection.m[11] = 1;
    projection.m[14] = -f * n / (f - n);
    projection.m[15] = 0;
    const f32 down[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -x, -y, z, 1};
    std::memcpy(look.m, down, sizeof(down));
    CView view;
    view.Set({x, y, z}, projection, look, n, f);
    return view;
}

ZrRefPtr<ZrTreesGrassPiece> Piece(const char* name, bool fromTexture, bool extents, EnMesh* mesh)
{
    ZrRefPtr<ZrTreesGrassPiece> piece(new ZrTreesGrassPiece());
    piece->SetName(ZrString8(name));
    piece->SetFlags(fromTexture, extents);
    piece->SetMesh(mesh);
    piece->SetReady(true);
    return piece;
}
} // namespace

//-----------------------------------------------------------------------------
// records
//-----------------------------------------------------------------------------

TEST(ZrTreesGrassTexel, FieldsTruncateClampAndKeepEachOther)
{
    ZrTreesGrassTexel t;
    t.SetHeight(0.5f);
    EXPECT_EQ(t.GetHeightBits(), 524287u);
    t.SetTintB(0, 1.0f, 0);
    EXPECT_EQ(t.GetTintBBits(1), 63u);
    struct Row
    {
        f32 v;
        u32 height, tintA, tintBRed, tintBGreen, density, type;
    };
    const Row rows[] = {{-1, 0, 0, 0, 0, 0, 0},           {0, 0, 0, 0, 0, 0, 0},
                        {0.999f, 1047526, 14, 30, 62, 62, 14}, {1, 0xFFFFF, 15, 31, 63, 63, 15},
                        {2, 0xFFFFF, 15, 31, 63, 63, 15},  {0.25f, 262143, 3, 7, 15, 15, 3}};
    for (const Row& row : rows) {
        ZrTreesGrassTexel k;
        k.SetHeight(row.v);
        k.SetTintA(row.v, row.v, row.v);
        k.SetTintB(row.v, row.v, row.v);
        k.SetDensity(row.v);
        k.SetSize(row.v);
        k.SetType(row.v);
        EXPECT_EQ(k.GetHeightBits(), row.height) << row.v;
        EXPECT_EQ(k.GetTintABits(1), row.tintA) << row.v;
        EXPECT_EQ(k.GetTintBBits(0), row.tintBRed) << row.v;
        EXPECT_EQ(k.GetTintBBits(1), row.tintBGreen) << row.v;
        EXPECT_EQ(k.GetDensityBits(), row.density) << row.v;
        EXPECT_EQ(k.GetSizeBits(), row.density) << row.v;
        EXPECT_EQ(k.GetTypeBits(), row.type) << row.v;
    }
    // Writing one field keeps the others, the height's low bits beside tint A included.
    ZrTreesGrassTexel k;
    k.SetHeight(1.0f);
    k.SetTintA(0.5f, 0.0f, 1.0f);
    k.SetDensity(1.0f);
    k.SetSize(0.0f);
    k.SetType(1.0f);
    k.SetHeight(1.0f);
    EXPECT_EQ(k.GetHeightBits(), 0xFFFFFu);
    EXPECT_EQ(k.GetTintABits(0), 7u);
    EXPECT_EQ(k.GetTintABits(2), 15u);
    k.SetSize(1.0f);
    EXPECT_EQ(k.GetDensityBits(), 63u);
    EXPECT_EQ(k.GetTypeBits(), 15u);
    EXPECT_EQ(k.GetHeightBits(), 0xFFFFFu);
    EXPECT_FLOAT_EQ(k.GetTintB(1), 0.0f);
}

//-----------------------------------------------------------------------------
// pieces
//-----------------------------------------------------------------------------

TEST_F(ZrTreesGrassTest, SameNamedPiecesReplaceEachOtherAndExtentsPiecesGoFirst)
{
    ZrTreesGrassGenerator* g = Generator("");
    EXPECT_EQ(m_pkManager->GetGrassGenerator(), g);
    const u8 green[3] = {0, 200, 0};
    EnPointer<EnMesh> a = Quad(0, 0, 1, 1, 0, green), b = Quad(0, 0, 2, 2, 0, green);
    auto first = Piece("Pitch", false, false, a);
    auto other = Piece("Side", false, false, a);
    auto again = Piece("Pitch", false, false, b);
    auto bounds = Piece("Bounds", false, true, ExtentsMesh(8, 2));
    auto tinted = Piece("Tint", true, false, a);
    g->AddPiece(first.Get());
    g->AddPiece(other.Get());
    g->AddPiece(again.Get());
    g->AddPiece(bounds.Get());
    g->AddPiece(tinted.Get());
    ASSERT_EQ(g->GetPendingCount(false), 3u);
    EXPECT_EQ(g->GetPendingPiece(false, 0), bounds.Get());
    EXPECT_EQ(g->GetPendingPiece(false, 1), other.Get());
    EXPECT_EQ(g->GetPendingPiece(false, 2), again.Get());
    EXPECT_EQ(g->GetPendingCount(true), 1u);
    EXPECT_TRUE(g->HasPendingPieces());

    // Not set up: the build runs its lists into the caches without drawing; the latest "Pitch" holds the cache.
    g->UpdateGrassMap();
    EXPECT_FALSE(g->HasPendingPieces());
    EXPECT_EQ(g->GetCachedMeshCount(false), 3u);
    auto later = Piece("Pitch", false, false, a);
    g->AddPiece(later.Get());
    g->UpdateGrassMap();
    EXPECT_EQ(g->GetCachedMeshCount(false), 3u);
    // The bounds are those of the extents piece.
    EXPECT_FLOAT_EQ(g->GetMax().m_fX, 8.0f);
    EXPECT_FLOAT_EQ(g->GetExtent().m_fZ, 2.0f);

    // A piece not yet updated holds the whole build back.
    auto waiting = Piece("Late", false, false, a);
    waiting->SetReady(false);
    g->AddPiece(waiting.Get());
    g->UpdateGrassMap();
    EXPECT_TRUE(g->HasPendingPieces());
    EXPECT_FALSE(g->IsReady());
}

TEST_F(ZrTreesGrassTest, MeshesThatCannotFeedTheMapAreRefused)
{
    ZrTreesGrassGenerator* g = Generator("");
    const u8 green[3] = {0, 200, 0};
    EnPointer<EnMesh> lines = Quad(0, 0, 1, 1, 0, green);
    lines->SetPrimitiveType(EnMesh::PRIMITIVE_LINES);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(g->BuildAuxiliaryMesh(lines, false), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "because its primitive type is not triangles or tristrips"),
              1u);
    EnPointer<EnMesh> bare = new EnMesh;
    EXPECT_EQ(g->BuildAuxiliaryMesh(bare, false), nullptr);
    EXPECT_EQ(g->BuildAuxiliaryMesh(nullptr, false), nullptr);
}

namespace
{
// A stream maker that makes nothing: every copy fails.
class RefusingStreamFactory : public EnDataStreamFactory
{
public:
    EnDataStream* CreateEmpty(u8, u32, bool) override { return nullptr; }
    EnDataStream* Create(const EnDataStreamElementSet&, u32, u8, u32) override { return nullptr; }
};

// The mesh with its stream of the semantic made one the CPU can only write (as a device's vertex buffer is).
void MakeUnreadable(EnMesh* mesh, u32 semantic)
{
    EnDataStreamRef* ref = mesh->FindStreamBySemantic(EnFixedString(EnRenderObject::GetCommonSemantic(semantic)), 0);
    ASSERT_NE(ref, nullptr);
    EnDataStream* stream = ref->GetDataStream();
    EnPointer<EnDataStream> gpu = stream->CreateCopy(EnDataStream::ACCESS_CPU_WRITE_STATIC |
                                                         EnDataStream::ACCESS_GPU_READ,
                                                     stream->GetUsage(), true, true);
    ASSERT_NE(gpu, nullptr);
    ref->SetDataStream(gpu);
}
} // namespace

TEST_F(ZrTreesGrassTest, AMeshTheCpuCannotReadFeedsTheMapThroughAReadableCopy)
{
    ZrTreesGrassGenerator* g = Generator("");
    const u8 green[3] = {0, 200, 0};
    // Which of the four streams is unreadable (0: none), and whether copies can be made.
    struct Case
    {
        u32 m_uSemantic;
        bool m_bCopies;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{16, true}, Case{2, true}, Case{8, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << "semantic " << c.m_uSemantic << (c.m_bCopies ? "" : ", no copies"));
        EnPointer<EnMesh> mesh = Quad(2, 3, 6, 7, 1, green);
        EnTransform world;
        world.m_kTranslate = EnPoint3(10, 20, 0);
        mesh->SetWorldTransform(world);
        if (c.m_uSemantic)
            MakeUnreadable(mesh, c.m_uSemantic);
        std::unique_ptr<RefusingStreamFactory> refusing;
        if (!c.m_bCopies) {
            ASSERT_EQ(EnDataStreamFactory::Get(), nullptr);
            refusing.reset(new RefusingStreamFactory);
        }
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EnMesh* fed = g->BuildAuxiliaryMesh(mesh, true);
        refusing.reset();
        ASSERT_NE(fed, nullptr);
        const bool copied = c.m_uSemantic != 0 && c.m_bCopies;
        EXPECT_EQ(fed != mesh.Get(), copied);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error copying data streams for an auxiliary CPU -readable mesh"),
                  c.m_uSemantic != 0 && !c.m_bCopies ? 1u : 0u);
        if (!copied)
            continue;
        // The copy reads like the mesh: every stream readable, the same triangles, the mesh's place in the world.
        for (u32 semantic : {1u, 2u, 8u, 16u}) {
            const EnDataStreamRef* ref =
                fed->FindStreamBySemantic(EnFixedString(EnRenderObject::GetCommonSemantic(semantic)), 0);
            ASSERT_NE(ref, nullptr);
            EXPECT_TRUE(ref->GetDataStream()->GetAccessMask() & EnDataStream::ACCESS_CPU_READ);
        }
        EXPECT_EQ(fed->GetPrimitiveType(), mesh->GetPrimitiveType());
        EXPECT_EQ(fed->GetPrimitiveCount(), 2u);
        EXPECT_EQ(g->GetMin(), EnPoint3(12, 23, 1));
        EXPECT_EQ(g->GetMax(), EnPoint3(16, 27, 1));
        const EnFixedString index(EnRenderObject::GetCommonSemantic(16));
        EnDataStreamElementLock indices(fed, index, 0, 0, EnDataStream::LOCK_READ);
        ASSERT_TRUE(indices.DataIsLocked());
        u32 stride = 0;
        const u8* at = indices.ElementAt(0, stride);
        ASSERT_NE(at, nullptr);
        std::vector<u16> read;
        for (u32 i = 0; i < indices.GetCount(0); ++i)
            read.push_back(*reinterpret_cast<const u16*>(at + size_t(i) * stride));
        EXPECT_EQ(read, (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    }
}

TEST_F(ZrTreesGrassTest, TheLevelLetsAPieceGoOnceItsMeshIsBuilt)
{
    // Levels tell entities by their classes' records.
    ZrStartSceneForTests();
    ZrRttiManager::InitModule(RTTI_MODULE_TREES);
    ZrTreesGrassGenerator* g = Generator("");
    const u8 green[3] = {0, 200, 0};
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrLevel> other(new ZrLevel());
    auto fed = Piece("Fed", false, true, ExtentsMesh(8, 2));
    auto elsewhere = Piece("Elsewhere", false, false, Quad(0, 0, 1, 1, 0, green));
    auto bare = Piece("Bare", false, false, new EnMesh);
    ASSERT_TRUE(level->Attach(fed.Get()));
    ASSERT_TRUE(level->Attach(bare.Get()));
    ASSERT_TRUE(other->Attach(elsewhere.Get()));
    for (auto* piece : {fed.Get(), elsewhere.Get(), bare.Get()}) {
        ASSERT_NE(piece->GetActivity(), nullptr);
        g->AddPiece(piece);
    }
    m_pkManager->SetLevel(level.Get());
    g->UpdateGrassMap();
    m_pkManager->SetLevel(nullptr);
    EXPECT_EQ(g->GetCachedMeshCount(false), 2u);
    EXPECT_EQ(fed->GetActivity(), nullptr);
    // A piece of another level, and one whose mesh could not be built, stay where they are.
    EXPECT_NE(elsewhere->GetActivity(), nullptr);
    EXPECT_NE(bare->GetActivity(), nullptr);
    other->DetachAll();
    level->DetachAll();
}

//-----------------------------------------------------------------------------
// placement
//-----------------------------------------------------------------------------

namespace
{
// A 64 × 64 m map of 16 texels with every texel dense except a band of columns 8 and 9.
constexpr u32 MAP = 16;
const std::string PLACEMENT_BODY = Setting("ZR_TREES_GRASS_RT_SIZE", "16") +
                                   Setting("ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_LOW", "0.5") +
                                   Setting("ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_HIGH", "1") +
                                   Setting("ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_LOW", "0.5") +
                                   Setting("ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_HIGH", "1");
} // namespace

TEST_F(ZrTreesGrassTest, SamplingFollowsTheMapsTexelsAndItsEdges)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Quality(200, 16));
    ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
    g->AllocateGrassMap(MAP);
    g->DecodePass(0, Pixels(MAP, [](u32, u32) { return 0x808000u; }));
    g->DecodePass(1, Pixels(MAP, [](u32 c, u32) { return c == 8 || c == 9 ? 0u : 0xFF0000u; }));
    g->DecodePass(2, Pixels(MAP, [](u32, u32) { return 0x20C040u; }));
    i32 col = 0, row = 0, l = 0;
    // The bottom edge maps to row N: outside.
    EXPECT_FALSE(g->WorldToMapTexel(10.0f, 0.0f, col, row, l));
    EXPECT_EQ(row, i32(MAP));
    EXPECT_TRUE(g->WorldToMapTexel(10.0f, 30.0f, col, row, l));
    EXPECT_EQ(col, 2);
    ZrTreesGrassGenerator::SSample s;
    EXPECT_FALSE(g->SampleGrassMap(10.0f, 0.0f, 0.5f, false, s));
    EXPECT_FALSE(g->SampleGrassMap(-5.0f, 30.0f, 0.5f, false, s));
    EXPECT_FALSE(g->SampleGrassMap(34.0f, 30.0f, 0.5f, false, s)) << "a texel of density 0";
    ASSERT_TRUE(g->SampleGrassMap(10.0f, 30.0f, 0.5f, true, s));
    // Height: (128 + 128/256) / 255 of the 10 m range; tint A by 4-bit truncation.
    EXPECT_NEAR(s.m_fHeight, (128.0f / 255.0f + 128.0f / 255.0f / 256.0f) * 10.0f, 1e-4f);
    EXPECT_NEAR(s.m_afTintA[1], f32(u32(0xC0 / 255.0f * 15)) / 15.0f * 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.m_fDensity, 1.0f);
    // Within two reaches of the empty band the check fails; just outside it holds.
    EXPECT_FALSE(g->SampleGrassMap(29.0f, 30.0f, 1.0f, true, s));
    EXPECT_TRUE(g->SampleGrassMap(29.0f, 30.0f, 1.0f, false, s));
    EXPECT_TRUE(g->SampleGrassMap(27.0f, 30.0f, 1.0f, true, s));
}

TEST_F(ZrTreesGrassTest, BladesKeepOffEmptyTexelsTakeTheirTypeAndDependOnDensity)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Setting("ZR_TREES_GRASS_TEXTURE_TYPES_ROWS_NUM", "2") +
                                         Setting("ZR_TREES_GRASS_TEXTURE_TYPES_COLS_NUM", "2") + Quality(400, 64));
    g->GetGrassRI().SetShaderLoader(&m_kShaders);
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
    g->AllocateGrassMap(MAP);
    g->DecodePass(0, Pixels(MAP, [](u32, u32) { return 0u; }));
    // Type 1.0 everywhere: type 3 of the 2 × 2 types.
    g->DecodePass(1, Pixels(MAP, [](u32 c, u32) { return c == 8 || c == 9 ? 0u : 0xFF00FFu; }));
    std::vector<ZrTreesGrassVertex> blades;
    const f32 cell[4] = {0, 0, 64, 64};
    const u32 count = g->PopulateCell(cell, blades);
    ASSERT_GT(count, 100u);
    const f32 halfTexel = 64.0f / 16.0f * 0.5f;
    for (u32 b = 0; b < count; ++b) {
        const ZrTreesGrassVertex& v = blades[4 * b];
        // The root is moved back a quarter texel along x and half a texel along y.
        const f32 x = v.m_afPosition[0] + 0.5f * halfTexel, y = v.m_afPosition[1] + halfTexel;
        // Columns 8 and 9 hold world x from 31 to 39 (the look-up moves a quarter texel); the check keeps two
        // blade widths away from them.
        const f32 reach = 2.0f * v.m_fWidth;
        EXPECT_FALSE(x + reach > 31.0f && x - reach < 39.0f) << "blade " << b << " at x " << x;
        EXPECT_GE(y, 0.0f);
        // Type 3 sits in the second row and column of the types: offsets 0.5 and 0.5.
        EXPECT_GE(v.m_afTexCoord[0], 0.5f);
        EXPECT_GE(v.m_afTexCoord[1], 0.5f);
        EXPECT_EQ(blades[4 * b + 2].m_uCorner, 128);
        EXPECT_EQ(blades[4 * b + 1].m_uTop, 255);
        EXPECT_EQ(blades[4 * b + 3].m_uTop, 0);
    }
    // The same cell again: the same blades.
    std::vector<ZrTreesGrassVertex> again;
    ASSERT_EQ(g->PopulateCell(cell, again), count);
    EXPECT_EQ(std::memcmp(blades.data(), again.data(), 4 * count * sizeof(ZrTreesGrassVertex)), 0);

    // Density 0 in the quality record: no blade anywhere.
    ZrTreesGrassGenerator* none = Generator(PLACEMENT_BODY + Quality(0, 64));
    ASSERT_NE(none->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
    none->AllocateGrassMap(MAP);
    none->DecodePass(1, Pixels(MAP, [](u32, u32) { return 0xFF0000u; }));
    std::vector<ZrTreesGrassVertex> empty;
    EXPECT_EQ(none->PopulateCell(cell, empty), 0u);
}

TEST_F(ZrTreesGrassTest, TypesAtOrAboveOneSelectTypeThreeLimitedToTheTypes)
{
    struct Row
    {
        u32 rows, cols, typeByte;
        f32 u, v; // the expected atlas offsets
    };
    const Row table[] = {{2, 2, 255, 0.5f, 0.5f}, {1, 1, 255, 0.0f, 0.0f}, {2, 2, 0x50, 0.5f, 0.0f}, {2, 2, 0, 0, 0}};
    for (const Row& row : table) {
        ZrTreesGrassGenerator* g =
            Generator(PLACEMENT_BODY + Setting("ZR_TREES_GRASS_TEXTURE_TYPES_ROWS_NUM", std::to_string(row.rows)) +
                      Setting("ZR_TREES_GRASS_TEXTURE_TYPES_COLS_NUM", std::to_string(row.cols)) + Quality(50, 64));
        ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
        ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
        g->AllocateGrassMap(MAP);
        const u32 type = row.typeByte;
        g->DecodePass(1, Pixels(MAP, [type](u32, u32) { return 0xFF0000u | type; }));
        std::vector<ZrTreesGrassVertex> blades;
        const f32 cell[4] = {0, 0, 64, 64};
        const u32 count = g->PopulateCell(cell, blades);
        ASSERT_GT(count, 0u);
        const f32 cu = 1.0f / f32(row.rows), cv = 1.0f / f32(row.cols);
        for (u32 b = 0; b < count; ++b) {
            EXPECT_GE(blades[4 * b].m_afTexCoord[0], row.u - 1e-6f) << row.typeByte;
            EXPECT_LE(blades[4 * b].m_afTexCoord[0], row.u + cu + 1e-6f) << row.typeByte;
            EXPECT_GE(blades[4 * b].m_afTexCoord[1], row.v - 1e-6f) << row.typeByte;
            EXPECT_LE(blades[4 * b].m_afTexCoord[1], row.v + cv + 1e-6f) << row.typeByte;
        }
    }
}

TEST_F(ZrTreesGrassTest, CellsFillTheSameBladesOnThreadsAsOnTheMainThread)
{
    if (!ZrThreadSystem::IsRunning()) {
        ASSERT_TRUE(ZrThreadSystem::Start());
    }
    const std::string serial = PLACEMENT_BODY + Quality(60, 8);
    const std::string threaded = serial + Setting("ZR_TREES_MULTI-THREADED", "true") +
                                 Setting("ZR_TREES_POPULATE_BY_THREAD", "true") +
                                 Setting("ZR_TREES_POPULATE_BUFFER_COUNT", "4");
    // On the main thread first, then with batches of four cells over the culling threads taken in turn.
    std::vector<std::vector<u8>> results[2];
    for (int pass = 0; pass < 2; ++pass) {
        m_pkManager->SetAffinityMaskOverride(0x3);
        ZrTreesGrassGenerator* g = Generator(pass ? threaded : serial);
        EXPECT_EQ(m_pkManager->GetCullingThreadCount(), pass ? 2u : 0u);
        ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
        EXPECT_EQ(g->GetBladeBufferCount(), pass ? 4u : 1u);
        ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
        g->AllocateGrassMap(MAP);
        g->DecodePass(1, Pixels(MAP, [](u32 c, u32 r) { return (c + r) % 3 ? 0xFF4000u : 0x400000u; }));
        // A camera over the map's centre looking down: every cell of 8 m within the fade range.
        const CView view = LookDown(32, 32, 100);
        g->Cull(view);
        const CGrassCullResults& cells = g->GetCulledCells();
        ASSERT_GT(cells.m_aVisible.size(), 4u) << "more than one batch";
        for (SGrassCell* cell : cells.m_aVisible) {
            ASSERT_NE(cell->m_pBuffer, nullptr);
            std::vector<ZrTreesGrassVertex> blades;
            const u32 expected = g->PopulateCell(cell->m_afBounds, blades);
            EXPECT_EQ(cell->m_uBlades, expected);
            std::vector<u8> bytes(reinterpret_cast<const u8*>(blades.data()),
                                  reinterpret_cast<const u8*>(blades.data() + 4 * expected));
            bytes.push_back(u8(cell->m_iCol));
            bytes.push_back(u8(cell->m_iRow));
            results[pass].push_back(bytes);
        }
        m_spGenerator = nullptr;
    }
    EXPECT_EQ(results[0], results[1]);
}

//-----------------------------------------------------------------------------
// the render interface
//-----------------------------------------------------------------------------

TEST_F(ZrTreesGrassTest, PoolsDrawsAndShaderLoadingOnTheRecordingDevice)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Quality(40, 16));
    DeviceScope& device = *m_pkDevice;
    ASSERT_NE(device.m_pDevice, nullptr);
    // Without a shader loader the technique cannot load.
    {
        CGrassRI bare;
        EXPECT_FALSE(bare.InitShader());
        bool found = false;
        while (const char* e = GetError())
            found = found || std::strcmp(e, "CGrassRI::InitShader, no shader loader was passed in from CForestRI") == 0;
        EXPECT_TRUE(found);
    }
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    CGrassRI& ri = g->GetGrassRI();
    EXPECT_EQ(ri.GetPoolSize(), 50u);
    EXPECT_EQ(ri.GetIndexCount(), 6u * 40u);
    EXPECT_FALSE(ri.HasGrassTexture());
    ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
    g->AllocateGrassMap(MAP);
    g->DecodePass(1, Pixels(MAP, [](u32, u32) { return 0xFF0000u; }));
    const CView view = LookDown(32, 32, 100);
    g->Cull(view);
    const size_t visible = g->GetCulledCells().m_aVisible.size();
    ASSERT_GT(visible, 0u);
    EXPECT_EQ(ri.GetPoolSize(), 50u - visible);

    // One bind and one draw of 6 × blades indices per cell with blades; the white texel stands in.
    ZrD3D9ClearCalls(device.m_pDevice);
    CGrassRI::SLighting light;
    ASSERT_TRUE(g->Render(light));
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device.m_pDevice, calls.data(), u32(calls.size())));
    u32 draws = 0, withBlades = 0;
    for (SGrassCell* cell : g->GetCulledCells().m_aVisible)
        withBlades += cell->m_uBlades > 0;
    const void* white = nullptr;
    for (const ZrD3D9CallRecord& call : calls)
        if (call.m_eCall == ZR_D3D9_CALL_DRAW) {
            ++draws;
            EXPECT_EQ(call.m_uC, 1u) << "indexed";
            if (!white)
                white = call.m_kStates.m_pTexture0;
            EXPECT_EQ(call.m_kStates.m_pTexture0, white);
            EXPECT_NE(call.m_kStates.m_pVertexShader, nullptr);
        }
    EXPECT_EQ(draws, withBlades);
    EXPECT_NE(white, nullptr);
    EXPECT_EQ(g->GetRenderStats().m_uDraws, withBlades);
    u32 triangles = 0;
    for (SGrassCell* cell : g->GetCulledCells().m_aVisible)
        triangles += 2 * cell->m_uBlades;
    EXPECT_EQ(g->GetRenderStats().m_uTriangles, triangles);

    // A second initialisation puts the cells' buffers back into the pool.
    ASSERT_TRUE(ri.Init("", 2, 2, 16));
    EXPECT_EQ(ri.GetPoolSize(), 50u);
    // Cells that become visible with an empty pool get new buffers.
    CGrassRI empty;
    empty.SetShaderLoader(&m_kShaders);
    empty.SetHeapReserves(4, 0);
    ASSERT_TRUE(empty.Init("", 2, 2, 16));
    EXPECT_EQ(empty.GetPoolSize(), 0u);
    empty.SetHeapReserves(4, 50);
    CGrassCullResults results;
    empty.Cull(view, results);
    ASSERT_FALSE(results.m_aNewlyVisible.empty());
    for (SGrassCell* cell : results.m_aNewlyVisible)
        EXPECT_NE(cell->m_pBuffer, nullptr);
}

namespace
{
// The kit's state interface, recording what the grass asks of it and sending nothing to the device.
struct RecordedStates : CRenderState
{
    std::vector<std::string> m_aCalls;
    void Note(const char* name, long long value) { m_aCalls.push_back(std::string(name) + " " + std::to_string(value)); }
    void ClearScreen(bool, bool) override { Note("clear", 0); }
    void SetAlphaFunction(u32 comparison, float reference) override { Note("alpha function", comparison * 1000 + i32(reference)); }
    void SetAlphaTesting(bool on) override { Note("alpha test", on); }
    void SetAlphaToCoverage(bool on, bool, bool) override { Note("coverage", on); }
    void SetBlending(bool on) override { Note("blending", on); }
    void SetColorMask(bool, bool, bool, bool) override { Note("colour mask", 0); }
    void SetDepthMask(bool on) override { Note("depth writes", on); }
    void SetDepthFunction(u32 comparison) override { Note("depth function", comparison); }
    void SetDepthTesting(bool on) override { Note("depth test", on); }
    void SetFaceCulling(u32 mode) override { Note("cull", mode); }
    void SetMultisampling(bool on) override { Note("multisampling", on); }
    void SetPointSize(u32) override { Note("point size", 0); }
    void SetPolygonOffset(float, float) override { Note("offset", 0); }
    void SetFillMode(u32 mode) override { Note("fill", mode); }
    void SetRenderStateValue(u32 state, u32 value) override { Note("state", state * 100000LL + value); }
    void SetStageState(u32, u32, u32) override {}
    void SetSamplerState(u32, u32, u32) override {}
    void SetTexture(u32, IDirect3DBaseTexture9*) override {}
    void SetVertexFormat(u32) override {}
    bool Saw(const std::string& call) const
    {
        return std::find(m_aCalls.begin(), m_aCalls.end(), call) != m_aCalls.end();
    }
};

u32 DeviceStateCalls(IDirect3DDevice9* device)
{
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
    u32 count = 0;
    for (const ZrD3D9CallRecord& call : calls)
        count += call.m_eCall == ZR_D3D9_CALL_SET_RENDER_STATE;
    return count;
}
} // namespace

TEST_F(ZrTreesGrassTest, TheMapAndTheBladesSetTheirStatesThroughTheTreesRenderState)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Quality(40, 16));
    IDirect3DDevice9* device = m_pkDevice->m_pDevice;
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    RecordedStates states;
    struct Install
    {
        CRenderState* m_pBefore = GetRenderStateInterface();
        explicit Install(CRenderState* state) { SetRenderStateInterface(state); }
        ~Install() { SetRenderStateInterface(m_pBefore); }
    } install(&states);

    // The map passes: one sample, the trees' depth and alpha defaults, alpha tested, solid, back faces kept.
    const u8 colour[3] = {255, 128, 64};
    auto bounds = Piece("Bounds", false, true, ExtentsMesh(64, 10));
    auto pitch = Piece("Pitch", false, false, Quad(0, 0, 64, 64, 5, colour));
    g->SetReadBack([](u32 n, std::vector<u32>& pixels) {
        pixels.assign(size_t(n) * n, 0xFF000000u);
        return true;
    });
    g->AddPiece(bounds.Get());
    g->AddPiece(pitch.Get());
    ZrD3D9ClearCalls(device);
    g->UpdateGrassMap();
    for (const char* call : {"multisampling 0", "coverage 0", "depth function 2", "depth test 1", "depth writes 1",
                             "alpha function 5000", "alpha test 1", "fill 3", "cull 2"})
        EXPECT_TRUE(states.Saw(call)) << call;
    EXPECT_EQ(DeviceStateCalls(device), 0u) << "no state reaches the device around the interface";

    // The blades: no culling, the grass's transparency mode, then the trees' mode of before.
    g->DecodePass(1, Pixels(MAP, [](u32, u32) { return 0xFF0000u; }));
    g->Cull(LookDown(32, 32, 100));
    ZrTreesManager::GetInstance()->SetTransparencyMode(2);
    states.m_aCalls.clear();
    ZrD3D9ClearCalls(device);
    CGrassRI::SLighting light;
    ASSERT_TRUE(g->Render(light));
    EXPECT_TRUE(states.Saw("cull 1"));
    EXPECT_EQ(ZrTreesManager::GetInstance()->GetTransparencyMode(), 2);
    ASSERT_FALSE(states.m_aCalls.empty());
    EXPECT_EQ(states.m_aCalls.back(), "blending 1") << "mode 2 restored last";
    EXPECT_EQ(DeviceStateCalls(device), 0u);
}

TEST_F(ZrTreesGrassTest, AFailedReadBackZeroesTheMapAndAnswersFalse)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Quality(40, 16));
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    const u8 colour[3] = {255, 128, 64};
    auto bounds = Piece("Bounds", false, true, ExtentsMesh(64, 10));
    auto pitch = Piece("Pitch", false, false, Quad(0, 0, 64, 64, 5, colour));
    u32 reads = 0;
    g->SetReadBack([&](u32 n, std::vector<u32>& pixels) {
        pixels.assign(size_t(n) * n, 0xFFFFFFFFu);
        return ++reads < 2;
    });
    g->AddPiece(bounds.Get());
    g->AddPiece(pitch.Get());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    g->UpdateGrassMap();
    EXPECT_EQ(reads, 2u) << "the steps stop at the failure";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "GetRenderedPixelData failure"), 1u);
    ASSERT_NE(g->GetGrassMap(), nullptr);
    for (u32 i = 0; i < MAP * MAP; ++i)
        for (u32 w = 0; w < 4; ++w)
            ASSERT_EQ(g->GetGrassMap()[i].GetWord(w), 0u);
    EXPECT_FALSE(g->RenderEngineModelsToTexture(7));
}

//-----------------------------------------------------------------------------
// on the OpenGL device
//-----------------------------------------------------------------------------

namespace
{
std::vector<u32> ReadBack(IDirect3DDevice9* device, u32 width, u32 height, const char* shot)
{
    std::vector<u32> frame(size_t(width) * height);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    if (back && copy && device->GetRenderTargetData(back, copy) == D3D_OK) {
        D3DLOCKED_RECT locked{};
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        for (u32 y = 0; y < height; ++y)
            std::memcpy(&frame[size_t(y) * width], static_cast<u8*>(locked.pBits) + size_t(y) * locked.Pitch,
                        size_t(width) * 4);
        copy->UnlockRect();
    }
    if (const char* shots = std::getenv("BTV_TREES_SHOT_DIR"))
        D3DXSaveSurfaceToFileA((std::string(shots) + "/" + shot).c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
    if (copy)
        copy->Release();
    if (back)
        back->Release();
    return frame;
}
int Channel(u32 c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); }
} // namespace

TEST_F(ZrTreesGrassTest, TheMapPassesOnOpenGLDecodeToTheShippedTerrainStatement)
{
    DeviceScope& device = Device(true);
    if (!device.m_pDevice)
        GTEST_SKIP() << "no video";
    constexpr u32 N = 32;
    // The colours stored red first and, as the scene files store them, blue first decode alike.
    for (const bool bgra : {false, true}) {
        SCOPED_TRACE(bgra ? "blue first" : "red first");
        ZrTreesGrassGenerator* g = Generator(Setting("ZR_TREES_GRASS_RT_SIZE", "32") + Quality(40, 16));
        ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
        // A box of 64 × 64 × 10 m gives the bounds; the plain quad lies at half its height over x 16..48, y 8..40.
        const u8 colour[3] = {200, 100, 40};
        auto bounds = Piece("Bounds", false, true, ExtentsMesh(64, 10));
        auto quad = Piece("Pitch", false, false, Quad(16, 8, 48, 40, 5, colour, bgra));
        g->AddPiece(quad.Get());
        g->AddPiece(bounds.Get());
        device.m_pDevice->BeginScene();
        ASSERT_TRUE(g->UpdateGrassMap());
        device.m_pDevice->EndScene();
        ASSERT_TRUE(g->IsReady());
        ASSERT_EQ(g->GetGrassMapSize(), N);
        const ZrTreesGrassTexel* map = g->GetGrassMap();
        // Texels (2 m) of the quad: columns 8 to 23 and, rows counted from the top, 12 to 27.
        u32 covered = 0;
        for (u32 row = 0; row < N; ++row)
            for (u32 col = 0; col < N; ++col) {
                const bool edge = col == 8 || col == 23 || col == 7 || col == 24 || row == 12 || row == 27 ||
                                  row == 11 || row == 28;
                const bool inside = col > 8 && col < 23 && row > 12 && row < 27;
                const ZrTreesGrassTexel& t = map[col + row * N];
                if (inside) {
                    ++covered;
                    EXPECT_NEAR(t.GetHeight(), 0.5f, 1.0f / 65536.0f) << col << ", " << row;
                    EXPECT_EQ(t.GetDensityBits(), u32(200 / 255.0f * 63)) << col << ", " << row;
                    EXPECT_EQ(t.GetSizeBits(), u32(100 / 255.0f * 63));
                    EXPECT_EQ(t.GetTypeBits(), u32(40 / 255.0f * 15));
                    EXPECT_EQ(t.GetTintABits(0), u32(200 / 255.0f * 15));
                    EXPECT_EQ(t.GetTintABits(1), u32(100 / 255.0f * 15));
                    EXPECT_EQ(t.GetTintABits(2), u32(40 / 255.0f * 15));
                    EXPECT_EQ(t.GetWord(3), 0u) << "tint B comes from texture pieces only";
                } else if (!edge) {
                    // The bare floor: height 0, no grass (the raised corner texel aside).
                    if (col == 0 && row == 0)
                        continue;
                    for (u32 w = 0; w < 4; ++w)
                        EXPECT_EQ(t.GetWord(w), 0u) << col << ", " << row;
                }
            }
        EXPECT_EQ(covered, 14u * 14u);
    }
    m_spGenerator = nullptr;
}

TEST_F(ZrTreesGrassTest, BladesOnAPitchDrawInTheLitTintWhereTheirCellsPlaceThem)
{
    constexpr u32 W = 320, H = 240;
    DeviceScope& device = Device(true, W, H);
    if (!device.m_pDevice)
        GTEST_SKIP() << "no video";
    IDirect3DDevice9* d = device.m_pDevice;
    ZrTreesGrassGenerator* g =
        Generator(Setting("ZR_TREES_GRASS_RT_SIZE", "64") + Setting("ZR_TREES_GRASS_NORMAL_VARIANCE", "0") +
                  Setting("ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_LOW", "0.2") +
                  Setting("ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_HIGH", "0.3") +
                  Setting("ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_LOW", "0.6") +
                  Setting("ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_HIGH", "0.9") + Quality(60, 8));
    const f32 ambient[3] = {0.3f, 0.3f, 0.3f}, diffuse[3] = {0.6f, 0.6f, 0.6f}, down[3] = {0, 0, -1};
    m_pkManager->UpdateLightMaterial(ambient, diffuse, diffuse, down);
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    // Grass grows on a strip across the view at x 20..28 (density 1, size 0.5, type 0); the rest is bare.
    const u8 colour[3] = {255, 128, 0};
    auto bounds = Piece("Bounds", false, true, ExtentsMesh(64, 10));
    auto strip = Piece("Strip", false, false, Quad(20, 0, 28, 64, 0.5f, colour));
    g->AddPiece(bounds.Get());
    g->AddPiece(strip.Get());
    d->BeginScene();
    ASSERT_TRUE(g->UpdateGrassMap());

    // The camera at (0, 32, 1.5) looks along +x, level: the horizon is the middle row.
    Mat4 projection, look;
    const f32 n = 0.5f, f = 500;
    projection.m[5] = f32(W) / f32(H);
    projection.m[10] = f / (f - n);
    projection.m[11] = 1;
    projection.m[14] = -f * n / (f - n);
    projection.m[15] = 0;
    const f32 rows[16] = {0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    Mat4 r;
    std::memcpy(r.m, rows, sizeof(rows));
    Mat4 t;
    t.m[12] = 0;
    t.m[13] = -32;
    t.m[14] = -1.5f;
    CView view;
    view.Set({0, 32, 1.5f}, projection, Multiply(t, r), n, f);
    g->Cull(view);
    ASSERT_FALSE(g->GetCulledCells().m_aVisible.empty());

    // Sky above, the pitch below (pre-transformed, at the back of the depth range), then the grass.
    const u32 SKY = 0xFF5080C0u, PITCH = 0xFF2E8B3Au;
    d->SetRenderTarget(0, nullptr);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, SKY, 1.0f, 0);
    struct V
    {
        f32 x, y, z, rhw;
        u32 c;
    };
    const V pitch[4] = {{0, H / 2.0f, 0.9999f, 1, PITCH}, {f32(W), H / 2.0f, 0.9999f, 1, PITCH},
                        {0, f32(H), 0.9999f, 1, PITCH}, {f32(W), f32(H), 0.9999f, 1, PITCH}};
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, pitch, sizeof(V));
    CGrassRI::SLighting light;
    for (int k = 0; k < 3; ++k) {
        light.m_afAmbient[k] = ambient[k];
        light.m_afDiffuse[k] = diffuse[k];
    }
    ASSERT_TRUE(g->Render(light));
    d->EndScene();
    const std::vector<u32> frame = ReadBack(d, W, H, "ZrTreesGrassBlades.png");

    // White texel × tint A (15, 7, 0 of 15) × (ambient + diffuse × N·L), N straight up under a sun from above.
    const f32 blade[3] = {0.9f * 255.0f, 7.0f / 15.0f * 0.9f * 255.0f, 0};
    auto isBlade = [&](u32 c) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(Channel(c, k) - blade[k]) > 2.5f)
                return false;
        return true;
    };
    u32 blades = 0, other = 0;
    for (u32 y = 0; y < H; ++y)
        for (u32 x = 0; x < W; ++x) {
            const u32 c = frame[size_t(y) * W + x] | 0xFF000000u;
            if (isBlade(c))
                ++blades;
            else if (c != SKY && c != PITCH)
                ++other;
        }
    EXPECT_GT(blades, 500u);
    EXPECT_LT(other, blades / 4) << "edges only: every blade pixel is the lit tint";
    EXPECT_EQ(frame[5 * W + W / 2] | 0xFF000000u, SKY);
    EXPECT_EQ(frame[size_t(H - 3) * W + W / 2] | 0xFF000000u, PITCH) << "the bare pitch in front of the strip";

    // A blade's middle, projected: the lit tint (a nearer blade in front has the same colour).
    u32 checked = 0;
    for (SGrassCell* cell : g->GetCulledCells().m_aVisible) {
        std::vector<ZrTreesGrassVertex> placed;
        const u32 count = g->PopulateCell(cell->m_afBounds, placed);
        for (u32 b = 0; b < count && checked < 20; b += 7) {
            const ZrTreesGrassVertex& v = placed[4 * b];
            const Vec3 mid{v.m_afPosition[0], v.m_afPosition[1], v.m_afPosition[2] + v.m_fHeight * 0.5f};
            const f32* m = view.GetComposite().m;
            f32 c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = mid.x * m[k] + mid.y * m[4 + k] + mid.z * m[8 + k] + m[12 + k];
            const f32 px = (c[0] / c[3] * 0.5f + 0.5f) * W, py = (0.5f - c[1] / c[3] * 0.5f) * H;
            if (px < 1 || py < 1 || px >= W - 1 || py >= H - 1)
                continue;
            // Blades are two or three pixels wide here: the lit tint within one pixel of the projected middle.
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || isBlade(frame[size_t(i32(py) + dy) * W + size_t(i32(px) + dx)] | 0xFF000000u);
            EXPECT_TRUE(near) << px << ", " << py;
            ++checked;
        }
    }
    EXPECT_GT(checked, 5u);
    m_spGenerator = nullptr;
}

TEST_F(ZrTreesGrassTest, ARebuildStartsTheRenderInterfaceAfreshAndKeepsTheMap)
{
    ZrTreesGrassGenerator* g = Generator(PLACEMENT_BODY + Quality(40, 16));
    ASSERT_TRUE(g->SetupGrass(&m_kShaders, nullptr));
    ASSERT_NE(g->BuildAuxiliaryMesh(ExtentsMesh(64, 10), true), nullptr);
    g->AllocateGrassMap(MAP);
    g->DecodePass(1, Pixels(MAP, [](u32, u32) { return 0xFF0000u; }));
    g->Cull(LookDown(32, 32, 100));
    ASSERT_FALSE(g->GetCulledCells().m_aVisible.empty());
    ASSERT_TRUE(g->RebuildGrass(&m_kShaders, nullptr));
    EXPECT_TRUE(g->GetCulledCells().m_aVisible.empty());
    EXPECT_EQ(g->GetGrassRI().GetPoolSize(), 50u);
    EXPECT_EQ(g->GetGrassMap()[0].GetDensityBits(), 63u) << "the map stays";
    // A generator that is not the manager's does not rebuild.
    ZrRefPtr<ZrTreesGrassGenerator> stray(new ZrTreesGrassGenerator());
    EXPECT_FALSE(stray->RebuildGrass(&m_kShaders, nullptr));
}
