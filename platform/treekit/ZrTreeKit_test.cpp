// ZrTreeKit_test: the kit's model format, allocator, error reports, rotation byte, levels of detail, views, the
// forest's culling and its draws on the recording device.
#include "platform/ZrPlatformFile.h"
#include "platform/d3d9/ZrD3D9.h"
#include "platform/treekit/ZrTreeKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace ZrTreeKit;

namespace
{
// Counts what goes through it and marks nothing: enough to see every kit allocation pass here.
class CCountingAllocator : public CAllocator
{
public:
    void* Alloc(size_t size) override
    {
        ++m_iAllocs;
        return std::malloc(size);
    }
    void Free(void* block) override
    {
        ++m_iFrees;
        std::free(block);
    }
    int m_iAllocs = 0, m_iFrees = 0;
};

struct CAllocatorScope
{
    CCountingAllocator m_kAllocator;
    CAllocatorScope() { SetAllocator(&m_kAllocator); }
    ~CAllocatorScope() { SetAllocator(nullptr); }
};

void DrainErrors()
{
    while (GetError()) {
    }
}

SModel BroadTree()
{
    SModel m;
    const float extents[6] = {-4, -4, 0, 4, 4, 10};
    std::memcpy(m.m_afExtents, extents, sizeof(extents));
    m.m_uTrunkSides = 8;
    m.m_fTrunkBottomRadius = 0.5f;
    m.m_fTrunkTopRadius = 0.3f;
    m.m_fTrunkHeight = 5;
    m.m_afTrunkColour[0] = 0.4f;
    m.m_afTrunkColour[1] = 0.25f;
    m.m_afTrunkColour[2] = 0.1f;
    SLeafCard card;
    card.m_vCentre = {1, 0, 7};
    card.m_fHalfWidth = 1.5f;
    card.m_fHalfHeight = 1.0f;
    card.m_fAngle = 0.25f;
    m.m_aLeafCards.push_back(card);
    card.m_vCentre = {-1, 1, 8};
    m.m_aLeafCards.push_back(card);
    m.m_akTextures[TEXTURE_BARK].Set("BroadBark.dds");
    m.m_akTextures[TEXTURE_LEAF].Set("BroadLeaf.dds");
    m.m_akTextures[TEXTURE_BILLBOARD].Set("BroadBillboard.dds");
    m.m_aCentreOffsets.push_back({0, 0, 6});
    m.m_fWindAmplitude = 0.1f;
    return m;
}

std::vector<u8> Bytes(const SModel& model)
{
    CArray<u8> bytes;
    WriteModel(model, bytes);
    return std::vector<u8>(bytes.begin(), bytes.end());
}

void PutU32At(std::vector<u8>& bytes, size_t at, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = u8(value >> (8 * i));
}

// Offsets in the broad tree's bytes (two cards, names of 13, 13 and 18 bytes).
constexpr size_t AT_VERSION = 4, AT_EXTENTS = 8, AT_SIDES = 32, AT_CARDS = 60, AT_BARK_NAME = 64 + 48;

// Camera at the origin looking along +x, z up, a 90° frustum: the tree kit's perspective over a z-up look.
Mat4 Projection(float nearDistance, float farDistance)
{
    Mat4 p;
    float q = farDistance / (farDistance - nearDistance);
    p.m[10] = q;
    p.m[11] = 1;
    p.m[14] = farDistance * nearDistance / (nearDistance - farDistance);
    p.m[15] = 0;
    return p;
}
Mat4 LookAlongX(const Vec3& position)
{
    // Columns right (0, -1, 0), up (0, 0, 1), forward (1, 0, 0), after the move by -position.
    Mat4 r;
    const float rows[16] = {0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    std::memcpy(r.m, rows, sizeof(rows));
    Mat4 t;
    t.m[12] = -position.x;
    t.m[13] = -position.y;
    t.m[14] = -position.z;
    return Multiply(t, r);
}
} // namespace

TEST(ZrTreeKitModel, WrittenModelReadsBackWhole)
{
    std::vector<u8> bytes = Bytes(BroadTree());
    SModel m;
    ASSERT_TRUE(ParseModel(bytes.data(), bytes.size(), m));
    EXPECT_EQ(m.m_uTrunkSides, 8u);
    EXPECT_FLOAT_EQ(m.m_fTrunkHeight, 5.0f);
    ASSERT_EQ(m.m_aLeafCards.size(), 2u);
    EXPECT_EQ(m.m_aLeafCards[1].m_vCentre, (Vec3{-1, 1, 8}));
    EXPECT_STREQ(m.m_akTextures[TEXTURE_BILLBOARD].c_str(), "BroadBillboard.dds");
    ASSERT_EQ(m.m_aCentreOffsets.size(), 1u);
    EXPECT_FLOAT_EQ(m.m_fWindAmplitude, 0.1f);
    EXPECT_EQ(Bytes(m), bytes); // the same bytes again
}

TEST(ZrTreeKitModel, EveryCutFileFailsWithOneReport)
{
    std::vector<u8> bytes = Bytes(BroadTree());
    for (size_t length = 0; length < bytes.size(); ++length) {
        DrainErrors();
        SModel m;
        EXPECT_FALSE(ParseModel(bytes.data(), length, m)) << length;
        EXPECT_NE(GetError(), nullptr) << length;
        EXPECT_EQ(GetError(), nullptr) << length;
        EXPECT_TRUE(m.m_aLeafCards.empty());
    }
}

TEST(ZrTreeKitModel, BadFieldsFail)
{
    const float nan = std::nanf("");
    u32 nanBits;
    std::memcpy(&nanBits, &nan, 4);
    struct Case
    {
        const char* name;
        size_t at;
        u32 value;
        const char* reason;
    } cases[] = {
        {"magic", 0, 0x4B54525Bu, "magic"},
        {"version 2", AT_VERSION, 2, "version"},
        {"NaN extent", AT_EXTENTS, nanBits, "extents"},
        {"2 sides", AT_SIDES, 2, "sides"},
        {"33 sides", AT_SIDES, 33, "sides"},
        {"513 cards", AT_CARDS, 513, "512"},
        {"cards past the end", AT_CARDS, 100, "bytes"},
        {"129-byte name", AT_BARK_NAME, 129, "128"},
        {"name past the end", AT_BARK_NAME, 120, "bytes left"},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = Bytes(BroadTree());
        PutU32At(bytes, c.at, c.value);
        DrainErrors();
        SModel m;
        EXPECT_FALSE(ParseModel(bytes.data(), bytes.size(), m)) << c.name;
        const char* error = GetError();
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_NE(std::strstr(error, c.reason), nullptr) << c.name << ": " << error;
    }
    // Names must be plain file names; a trailing byte is no model either.
    for (const char* name : {"..", "a/b.dds", "a\\b.dds", "c:x.dds"}) {
        SModel model = BroadTree();
        model.m_akTextures[TEXTURE_LEAF].Set(name);
        std::vector<u8> bytes = Bytes(model);
        SModel m;
        EXPECT_FALSE(ParseModel(bytes.data(), bytes.size(), m)) << name;
    }
    std::vector<u8> bytes = Bytes(BroadTree());
    bytes.push_back(0);
    SModel m;
    EXPECT_FALSE(ParseModel(bytes.data(), bytes.size(), m));
    DrainErrors();
}

TEST(ZrTreeKitModel, EveryAllocationGoesThroughTheInstalledAllocator)
{
    std::vector<u8> bytes = Bytes(BroadTree());
    CAllocatorScope scope;
    {
        SModel m;
        ASSERT_TRUE(ParseModel(bytes.data(), bytes.size(), m));
        EXPECT_GT(scope.m_kAllocator.m_iAllocs, 0);
    }
    EXPECT_EQ(scope.m_kAllocator.m_iAllocs, scope.m_kAllocator.m_iFrees);
}

TEST(ZrTreeKitCore, LoadsAFileScaledAndJoinsTexturePathsToItsFolder)
{
    std::vector<u8> bytes = Bytes(BroadTree());
    std::string dir = ::testing::TempDir();
    std::string path = dir + "ZrTreeKitBroad.srt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    CCore tree;
    ASSERT_TRUE(tree.LoadTree(path.c_str(), false, 2.0f));
    EXPECT_FLOAT_EQ(tree.GetModel().m_fTrunkHeight, 10.0f);
    EXPECT_FLOAT_EQ(tree.GetModel().m_afExtents[5], 20.0f);
    EXPECT_EQ(std::string(tree.GetTexturePath(TEXTURE_BARK).c_str()), dir + "BroadBark.dds");
    std::remove(path.c_str());

    DrainErrors();
    CCore missing;
    EXPECT_FALSE(missing.LoadTree((dir + "ZrTreeKitNone.srt").c_str(), false, 1.0f));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_NE(GetError(), nullptr);
    DrainErrors();
}

TEST(ZrTreeKitCore, LodFollowsTheRange)
{
    CCore tree;
    const SLodRange& r = tree.GetLodRange();
    EXPECT_FLOAT_EQ(r.m_f3dRange, 900.0f);
    EXPECT_FLOAT_EQ(r.m_fBillboardRange, 200.0f);
    const struct
    {
        float distance;
        ELod lod;
    } rows[] = {{0, LOD_3D}, {1299.9f, LOD_3D}, {1300, LOD_BILLBOARD}, {1499.9f, LOD_BILLBOARD}, {1500, LOD_NONE}};
    for (const auto& row : rows)
        EXPECT_EQ(tree.ComputeLod(row.distance), row.lod) << row.distance;
}

TEST(ZrTreeKitInstance, RotationIsOneTruncatedByte)
{
    const float pi = 3.14159265f;
    const struct
    {
        float radians;
        u8 byte;
    } rows[] = {{0, 0}, {pi, 127}, {2 * pi - 0.001f, 254}, {2 * pi, 0}, {-pi / 2, 191}, {5 * pi, 127}};
    for (const auto& row : rows) {
        CInstance instance;
        instance.SetRotation(row.radians);
        EXPECT_EQ(instance.GetRotationByte(), row.byte) << row.radians;
    }
    CInstance instance;
    instance.SetRotationByte(255);
    EXPECT_FLOAT_EQ(instance.GetRotationAngle(), 6.2831855f);
    instance.SetRotation(std::nanf(""));
    EXPECT_EQ(instance.GetRotationByte(), 0);
}

TEST(ZrTreeKitCoordSys, EnginesSystemAnswersFalse)
{
    EXPECT_EQ(GetCoordSys(), COORD_SYS_RIGHT_HANDED_Z_UP);
    EXPECT_FALSE(CoordSysIsLeftHanded());
}

TEST(ZrTreeKitView, SetReportsChanges)
{
    CView view;
    EXPECT_TRUE(view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000));
    EXPECT_FALSE(view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000));
    EXPECT_TRUE(view.Set({0, 1, 2}, Projection(1, 2000), LookAlongX({0, 1, 2}), 1, 2000));
    EXPECT_TRUE(view.Set({0, 1, 2}, Projection(1, 1000), LookAlongX({0, 1, 2}), 1, 1000));
}

namespace
{
struct SForestFixture
{
    CCore m_kBroad, m_kSlim;
    CForest m_kForest;
    SForestFixture(float cellSize)
    {
        std::vector<u8> broad = Bytes(BroadTree());
        m_kBroad.LoadTreeFromMemory(broad.data(), broad.size(), "Broad.srt", 1.0f);
        m_kSlim.LoadTreeFromMemory(broad.data(), broad.size(), "Slim.srt", 0.5f);
        m_kForest.RegisterTree(&m_kBroad);
        m_kForest.RegisterTree(&m_kSlim);
        m_kForest.SetCullCellSize(cellSize);
        CArray<CInstance> broadAt, slimAt;
        // Ahead at 20, 40 and 1400 (billboard) and 1600 (beyond), behind at -30, far to the side at (50, 200).
        for (float x : {20.0f, 40.0f, 1400.0f, 1600.0f, -30.0f}) {
            CInstance i;
            i.SetPos({x, 0, 0});
            broadAt.push_back(i);
        }
        for (Vec3 p : {Vec3{30, 5, 0}, Vec3{50, 200, 0}, Vec3{60, -10, 0}}) {
            CInstance i;
            i.SetPos(p);
            i.SetScale(2.0f);
            slimAt.push_back(i);
        }
        const CCore* trees[2] = {&m_kBroad, &m_kSlim};
        CArray<CInstance> arrays[2] = {broadAt, slimAt};
        m_kForest.PopulateAtOnce(trees, arrays, 2);
    }
};

std::vector<std::pair<int, u32>> Listed(const CVisibleInstances& result, const SForestFixture& f)
{
    std::vector<std::pair<int, u32>> listed;
    for (size_t t = 0; t < result.GetTreeCount(); ++t)
        for (const SVisibleInstance& v : result.GetTree(t).m_aInstances)
            listed.push_back({result.GetTree(t).m_pTree == &f.m_kBroad ? 0 : 1, v.m_uIndex});
    std::sort(listed.begin(), listed.end());
    return listed;
}
} // namespace

TEST(ZrTreeKitForest, CullListsTheInstancesInTheFrustumWithTheirLod)
{
    SForestFixture f(100.0f);
    EXPECT_EQ(f.m_kForest.GetInstanceCount(&f.m_kBroad), 5u);
    CView view;
    view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000);
    CVisibleInstances result;
    f.m_kForest.CullAndComputeLOD(view, result);
    std::vector<std::pair<int, u32>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}};
    EXPECT_EQ(Listed(result, f), expected);
    const SVisibleTree* broad = result.FindTree(&f.m_kBroad);
    ASSERT_NE(broad, nullptr);
    for (const SVisibleInstance& v : broad->m_aInstances) {
        EXPECT_EQ(v.m_eLod, v.m_uIndex == 2 ? LOD_BILLBOARD : LOD_3D);
        EXPECT_EQ(v.m_kInstance.GetPos(), f.m_kForest.GetInstances(&f.m_kBroad)->data()[v.m_uIndex].GetPos());
    }
    // Turned round, only the tree behind is left.
    CView back;
    Mat4 turn = LookAlongX({0, 0, 2});
    for (int k : {0, 1, 2, 4, 5, 6})
        turn.m[k] = -turn.m[k];
    turn.m[12] = -turn.m[12];
    back.Set({0, 0, 2}, Projection(1, 2000), turn, 1, 2000);
    f.m_kForest.CullAndComputeLOD(back, result);
    EXPECT_EQ(Listed(result, f), (std::vector<std::pair<int, u32>>{{0, 4}}));
}

TEST(ZrTreeKitForest, CellSizeChangesNothingButTheCellsAndSteadyCullsAllocateNothing)
{
    CView view;
    view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000);
    std::vector<std::pair<int, u32>> first;
    for (float cell : {1.0f, 25.0f, 100.0f, 5000.0f}) {
        SForestFixture f(cell);
        CVisibleInstances result;
        f.m_kForest.CullAndComputeLOD(view, result);
        if (first.empty())
            first = Listed(result, f);
        EXPECT_EQ(Listed(result, f), first) << cell;
        CAllocatorScope scope;
        f.m_kForest.CullAndComputeLOD(view, result);
        EXPECT_EQ(scope.m_kAllocator.m_iAllocs, 0) << cell;
    }
    // Cells start at the origin: x -30 and y -10 fall in the cells left of and below it.
    SForestFixture wide(5000.0f);
    EXPECT_EQ(wide.m_kForest.GetCellCount(), 3u);
}

TEST(ZrTreeKitForest, RefusesUnregisteredTreesAndBadCellSizes)
{
    SForestFixture f(100.0f);
    CCore stranger;
    CArray<CInstance> none;
    const CCore* trees[1] = {&stranger};
    DrainErrors();
    EXPECT_FALSE(f.m_kForest.PopulateAtOnce(trees, &none, 1));
    EXPECT_EQ(f.m_kForest.GetInstanceCount(&f.m_kBroad), 5u);
    f.m_kForest.SetCullCellSize(std::nanf(""));
    f.m_kForest.SetCullCellSize(-1.0f);
    EXPECT_FLOAT_EQ(f.m_kForest.GetCullCellSize(), 100.0f);
    EXPECT_FALSE(f.m_kForest.RegisterTree(&f.m_kBroad));
    EXPECT_NE(GetError(), nullptr);
    DrainErrors();
}

//-----------------------------------------------------------------------------
// drawing on the recording device
//-----------------------------------------------------------------------------

TEST(ZrTreeKitForestRI, OneDrawPerPartAndLodAndASteadyFrameAllocatesNothing)
{
    DrainErrors();
    CForest none;
    CForestRI noDevice(none);
    EXPECT_FALSE(noDevice.StartRender());
    EXPECT_NE(GetError(), nullptr);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    SetDevice(device);
    {
        std::vector<u8> bytes = Bytes(BroadTree());
        CCore tree;
        ASSERT_TRUE(tree.LoadTreeFromMemory(bytes.data(), bytes.size(), "Broad.srt", 1.0f));
        CForest forest;
        forest.RegisterTree(&tree);
        CArray<CInstance> instances;
        for (float x : {20.0f, 1400.0f, 1600.0f}) {
            CInstance i;
            i.SetPos({x, 0, 0});
            instances.push_back(i);
        }
        const CCore* trees[1] = {&tree};
        forest.PopulateAtOnce(trees, &instances, 1);
        CView view;
        view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000);
        CVisibleInstances visible;
        CForestRI ri(forest);
        ASSERT_TRUE(ri.InitTreeGraphics(&tree));
        for (int frame = 0; frame < 2; ++frame) {
            // The second frame is steady: the same cull and draws reuse every buffer.
            CAllocatorScope scope;
            forest.CullAndComputeLOD(view, visible);
            ASSERT_TRUE(ri.StartRender());
            EXPECT_TRUE(ri.RenderBranches(view, visible));
            EXPECT_TRUE(ri.RenderLeafCards(view, visible));
            EXPECT_TRUE(ri.RenderBillboards(view, visible));
            EXPECT_EQ(ri.GetDrawCallCount(), 3u); // trunk and cards of the near tree, the billboard at 1,400 m
            if (frame == 1) {
                EXPECT_EQ(scope.m_kAllocator.m_iAllocs, 0);
            }
        }
    }
    SetDevice(nullptr);
    device->Release();
    d3d->Release();
}

namespace
{
// Serves one text for every name, or fails.
class CTextShaders : public CShaderLoader
{
public:
    explicit CTextShaders(const char* text) : m_pcText(text) {}
    bool LoadSource(const char*, bool, char** buffer, u32* length) override
    {
        if (!m_pcText)
            return false;
        *buffer = const_cast<char*>(m_pcText);
        *length = u32(std::strlen(m_pcText));
        return true;
    }
    bool FreeSource(char*) override { return true; }
    u8* LoadBinary(const char*, u32*) override { return nullptr; }
    void FreeBuffer(void*) override {}
    const char* m_pcText;
};
} // namespace

// Shaders that cannot be had leave the forest drawing through the fixed pipeline, with one report or more.
TEST(ZrTreeKitForestRI, ShadersThatDoNotLoadLeaveTheFixedPipelineDrawing)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    SetDevice(device);
    {
        std::vector<u8> bytes = Bytes(BroadTree());
        CCore tree;
        ASSERT_TRUE(tree.LoadTreeFromMemory(bytes.data(), bytes.size(), "Broad.srt", 1.0f));
        CForest forest;
        forest.RegisterTree(&tree);
        CArray<CInstance> instances;
        CInstance i;
        i.SetPos({20, 0, 0});
        instances.push_back(i);
        const CCore* trees[1] = {&tree};
        forest.PopulateAtOnce(trees, &instances, 1);
        CView view;
        view.Set({0, 0, 2}, Projection(1, 2000), LookAlongX({0, 0, 2}), 1, 2000);
        CVisibleInstances visible;
        forest.CullAndComputeLOD(view, visible);
        // Entry points that compile but read none of the constants the formulas need.
        const char* bare = "float4 TreeVertex(float3 p : POSITION) : POSITION { return float4(p, 1); }\n"
                           "float4 TreePixel() : COLOR0 { return 1; }\n"
                           "float4 TreeShadowVertex(float3 p : POSITION) : POSITION { return float4(p, 1); }\n"
                           "float4 TreeShadowPixel() : COLOR0 { return 1; }\n";
        struct Case
        {
            const char* m_pcName;
            bool m_bLoader;
            const char* m_pcText;
            const char* m_pcReport; // a part of one of the reports
        };
        const Case cases[] = {{"no loader", false, nullptr, "no device or shader loader"},
                              {"an unreadable file", true, nullptr, "cannot read 'Tree.hlsl'"},
                              {"a text that does not compile", true, "float4 TreeVertex( {", "does not compile"},
                              {"entry points without the constants", true, bare, "lacks a constant"}};
        for (const Case& c : cases) {
            DrainErrors();
            CTextShaders loader(c.m_pcText);
            SetShaderLoader(c.m_bLoader ? &loader : nullptr);
            CForestRI ri(forest);
            ASSERT_TRUE(ri.InitTreeGraphics(&tree));
            EXPECT_FALSE(ri.LoadShaders()) << c.m_pcName;
            EXPECT_FALSE(ri.AreShadersLoaded()) << c.m_pcName;
            bool reported = false;
            for (const char* e; (e = GetError()) != nullptr;)
                reported = reported || std::strstr(e, c.m_pcReport) != nullptr;
            EXPECT_TRUE(reported) << c.m_pcName;
            EXPECT_FALSE(ri.RenderShadowCasters(view, visible)) << c.m_pcName;
            ASSERT_TRUE(ri.StartRender());
            EXPECT_TRUE(ri.RenderBranches(view, visible)) << c.m_pcName;
            EXPECT_TRUE(ri.RenderLeafCards(view, visible)) << c.m_pcName;
            EXPECT_EQ(ri.GetDrawCallCount(), 2u) << c.m_pcName;
        }
        SetShaderLoader(nullptr);
    }
    SetDevice(nullptr);
    device->Release();
    d3d->Release();
}

// The wind takes strengths in [0, 1] and unit directions (a zero or broken one keeps the last); the shadow slices
// stop at four and need all three arrays.
TEST(ZrTreeKitForestRI, WindIsClampedAndShadowSlicesAreBounded)
{
    CForest forest;
    CForestRI ri(forest);
    const struct
    {
        float m_fStrength;
        Vec3 m_vDirection;
        float m_fExpectedStrength;
        Vec3 m_vExpectedDirection;
    } winds[] = {{0.5f, {0, 3, 0}, 0.5f, {0, 1, 0}},
                 {-2.0f, {0, 0, 0}, 0.0f, {0, 1, 0}},
                 {7.0f, {3, 0, 4}, 1.0f, {0.6f, 0, 0.8f}},
                 {0.25f, {std::nanf(""), 0, 0}, 0.25f, {0.6f, 0, 0.8f}}};
    for (const auto& w : winds) {
        ri.SetWind(w.m_fStrength, w.m_vDirection);
        EXPECT_FLOAT_EQ(ri.GetWindStrength(), w.m_fExpectedStrength);
        EXPECT_NEAR(ri.GetWindDirection().x, w.m_vExpectedDirection.x, 1e-6f);
        EXPECT_NEAR(ri.GetWindDirection().y, w.m_vExpectedDirection.y, 1e-6f);
        EXPECT_NEAR(ri.GetWindDirection().z, w.m_vExpectedDirection.z, 1e-6f);
    }
    // 2π × frac(0.5 t): a whole turn every two seconds.
    EXPECT_NEAR(WindAngle(0.5f), 3.14159265f / 2, 1e-5f);
    EXPECT_NEAR(WindAngle(2.5f), 3.14159265f / 2, 1e-5f);
    EXPECT_NEAR(WindPhase({10, 20, 5}), 3.1f + 3.4f, 1e-5f);

    float matrices[6 * 16] = {}, viewports[6 * 4] = {}, distances[8] = {};
    ri.BeginShadowMap(6, matrices, viewports, distances);
    EXPECT_EQ(ri.GetShadowSliceCount(), 4u);
    ri.BeginShadowMap(2, matrices, nullptr, distances);
    EXPECT_EQ(ri.GetShadowSliceCount(), 0u);
    ri.BeginShadowMap(2, matrices, viewports, distances);
    EXPECT_EQ(ri.GetShadowSliceCount(), 2u);
    ri.EndShadowMap();
    EXPECT_EQ(ri.GetShadowSliceCount(), 0u);
}
