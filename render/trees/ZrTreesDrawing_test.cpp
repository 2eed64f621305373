// ZrTreesDrawing_test: trees drawn through the kit on the OpenGL device (offscreen, 640 × 480): the generated
// forest of three broad trees read from its forest file, the models through the manager's cache, culled and drawn
// with the sun and ambient light; pixels checked against the lighting formula, the alpha cut and the LOD range,
// then against "Tree.hlsl"'s formulas: leaf cards swayed by the wind at two times, a tree in the split shadow map.
#include "core/ZrLogger.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"
#include "platform/treekit/ZrTreeKit.h"
#include "platform/treekit/ZrTreeKitRI.h"
#include "render/trees/ZrTreesForestFile.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestTreeShaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ZrTreeKit;

namespace
{
constexpr u32 SHOT_WIDTH = 640, SHOT_HEIGHT = 480;
constexpr u32 CLEAR = 0xFF4060A0u; // a blue sky
// The painted bark texel (gamedata/Art/TreeTextures.xml).
const f32 BARK[3] = {110, 78, 46};

struct GlScope
{
    GlScope()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        ZrPlatformSetOpenGLWindows(true);
        if (m_bVideo)
            m_pWindow = ZrPlatformCreateWindow("trees", 0, 0, SHOT_WIDTH, SHOT_HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
    }
    ~GlScope()
    {
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
};

// Textures by file name from the painted tree textures; counts its loads.
class CFolderTextureLoader : public CTextureLoader
{
public:
    explicit CFolderTextureLoader(IDirect3DDevice9* device) : m_pDevice(device) {}
    ~CFolderTextureLoader() override
    {
        for (auto* t : m_aTextures)
            t->Release();
    }
    IDirect3DBaseTexture9* Load(const char* path) override
    {
        std::string name = path;
        name = name.substr(name.find_last_of("/\\") + 1);
        const std::string file = std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/" + name;
        IDirect3DTexture9* texture = nullptr;
        if (D3DXCreateTextureFromFileExA(m_pDevice, file.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                         &texture) != D3D_OK)
            return nullptr;
        m_aTextures.push_back(texture);
        return texture;
    }
    IDirect3DDevice9* m_pDevice;
    std::vector<IDirect3DTexture9*> m_aTextures;
};

// The forest's camera: at (0, 0, 2) looking along +x, z up, 90° across and 4:3 (the forests' perspective).
Mat4 Projection(f32 n, f32 f)
{
    Mat4 p;
    p.m[5] = 4.0f / 3.0f;
    p.m[10] = f / (f - n);
    p.m[11] = 1;
    p.m[14] = f * n / (n - f);
    p.m[15] = 0;
    return p;
}
Mat4 LookAlongX(const Vec3& eye)
{
    Mat4 r;
    const f32 rows[16] = {0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    std::memcpy(r.m, rows, sizeof(rows));
    Mat4 t;
    t.m[12] = -eye.x;
    t.m[13] = -eye.y;
    t.m[14] = -eye.z;
    return Multiply(t, r);
}
// Continuous pixel coordinates of a world point.
void Project(const CView& view, const Vec3& p, f32& x, f32& y)
{
    const f32* m = view.GetComposite().m;
    f32 c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = p.x * m[k] + p.y * m[4 + k] + p.z * m[8 + k] + m[12 + k];
    x = (c[0] / c[3] * 0.5f + 0.5f) * SHOT_WIDTH;
    y = (0.5f - c[1] / c[3] * 0.5f) * SHOT_HEIGHT;
}

u32 Pixel(const std::vector<u32>& frame, f32 x, f32 y)
{
    return frame[size_t(u32(y)) * SHOT_WIDTH + u32(x)] | 0xFF000000u;
}
int Red(u32 c) { return int((c >> 16) & 0xFF); }
int Green(u32 c) { return int((c >> 8) & 0xFF); }
int Blue(u32 c) { return int(c & 0xFF); }
int ChannelOf(u32 c, int k) { return k == 0 ? Red(c) : k == 1 ? Green(c) : Blue(c); }

IDirect3DDevice9* CreateGlDevice(IDirect3D9* d3d, ZrPlatformWindow* window)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = SHOT_WIDTH;
    p.BackBufferHeight = SHOT_HEIGHT;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device) != D3D_OK)
        return nullptr;
    return device;
}

// The back buffer's pixels (saved as NAME.png under BTV_TREES_SHOT_DIR when it is set); empty on failure.
std::vector<u32> ReadFrame(IDirect3DDevice9* device, const char* name)
{
    std::vector<u32> frame;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    if (back && device->CreateOffscreenPlainSurface(SHOT_WIDTH, SHOT_HEIGHT, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                    &copy, nullptr) == D3D_OK &&
        device->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        frame.resize(SHOT_WIDTH * SHOT_HEIGHT);
        for (u32 y = 0; y < SHOT_HEIGHT; ++y)
            std::memcpy(&frame[y * SHOT_WIDTH], static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), SHOT_WIDTH * 4);
        copy->UnlockRect();
        if (const char* shots = std::getenv("BTV_TREES_SHOT_DIR"))
            D3DXSaveSurfaceToFileA((std::string(shots) + "/" + name + ".png").c_str(), D3DXIFF_PNG, back, nullptr,
                                   nullptr);
    }
    if (copy)
        copy->Release();
    if (back)
        back->Release();
    return frame;
}

} // namespace

TEST(ZrTreesDrawing, ABroadTreesTrunkAndLeafCardsLandWhereTheyProjectAndTheFarTreeDrawsNothing)
{
    ZrLogger::Create();
    GlScope gl;
    if (!gl.m_pWindow)
        GTEST_SKIP() << "no video";
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = CreateGlDevice(d3d, gl.m_pWindow);
    ASSERT_TRUE(device);
    {
        CFolderTextureLoader textures(device);
        SetTextureLoader(&textures);
        SetDevice(device);

        // The forest file and its model through the manager's cache; LOD scale 1 is the unscaled range.
        const std::string dir = std::string(BTV_TREES_FIXTURES_DIR) + "/";
        const std::string text = ZrTestReadFileBytes(dir + "Three.stf");
        std::vector<ZrTreesForestFile::Model> models;
        ZrTreesForestFile::Parse(reinterpret_cast<const u8*>(text.data()), text.size(), dir.c_str(), models);
        ASSERT_EQ(models.size(), 1u);
        ASSERT_EQ(models[0].m_aInstances.size(), 3u);
        ZrTreesManager manager;
        ZrRefPtr<ZrTreesBase> broad = manager.LoadTreeModel(models[0].m_strPath.CStr());
        ASSERT_TRUE(broad);
        CCore* tree = broad->GetKitTree();
        CForest forest;
        forest.RegisterTree(tree);
        CArray<CInstance> instances;
        for (const auto& i : models[0].m_aInstances) {
            CInstance instance;
            instance.SetPos({i.m_afPosition[0], i.m_afPosition[1], i.m_afPosition[2]});
            instance.SetRotation(i.m_fRotation);
            instance.SetScale(i.m_fScale);
            instances.push_back(instance);
        }
        const CCore* trees[1] = {tree};
        ASSERT_TRUE(forest.PopulateAtOnce(trees, &instances, 1));
        CView view;
        const Vec3 eye{0, 0, 2};
        view.Set(eye, Projection(1, 2000), LookAlongX(eye), 1, 2000);
        CVisibleInstances visible;
        forest.CullAndComputeLOD(view, visible);
        ASSERT_EQ(visible.GetInstanceCount(), 2u); // the tree at 1,600 m lies beyond billboard end (1,500)

        CForestRI ri(forest);
        ASSERT_TRUE(ri.InitTreeGraphics(tree));
        SLightMaterial light;
        const f32 ambient[3] = {0.3f, 0.3f, 0.35f}, diffuse[3] = {0.8f, 0.8f, 0.7f};
        std::memcpy(light.m_afAmbient, ambient, sizeof(ambient));
        std::memcpy(light.m_afDiffuse, diffuse, sizeof(diffuse));
        const f32 sun[3] = {0.6f, 0.0f, -0.8f}; // travelling away from the camera and down
        std::memcpy(light.m_afDirection, sun, sizeof(sun));
        ri.SetLightMaterial(light);

        ASSERT_EQ(D3D_OK, device->BeginScene());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
        ASSERT_TRUE(ri.StartRender());
        EXPECT_TRUE(ri.RenderBranches(view, visible));
        EXPECT_TRUE(ri.RenderLeafCards(view, visible));
        EXPECT_TRUE(ri.RenderBillboards(view, visible));
        EXPECT_EQ(ri.GetDrawCallCount(), 2u); // branches and leaf cards of the one model; no billboard in range
        ASSERT_EQ(D3D_OK, device->EndScene());

        const std::vector<u32> frame = ReadFrame(device, "ZrTreesDrawing");
        ASSERT_EQ(frame.size(), size_t(SHOT_WIDTH) * SHOT_HEIGHT);

        // The nearest trunk's lower half: the face turned to the camera (normal (-1, 0, tilt)) under the formula.
        const SModel& m = tree->GetModel();
        const f32 tilt = (m.m_fTrunkBottomRadius - m.m_fTrunkTopRadius) / m.m_fTrunkHeight;
        const f32 length = std::sqrt(1 + tilt * tilt);
        const f32 nl = std::max(0.0f, (-1 * -sun[0] + tilt * -sun[2]) / length);
        f32 x, y;
        Project(view, {20 - m.m_fTrunkBottomRadius, 0, m.m_fTrunkHeight * 0.25f}, x, y);
        const u32 trunk = Pixel(frame, x, y);
        for (int k = 0; k < 3; ++k) {
            const f32 lit = std::min(1.0f, ambient[k] + diffuse[k] * nl);
            const int expected = int(std::lround(BARK[k] * std::lround(lit * 255) / 255.0f));
            const int got = k == 0 ? Red(trunk) : k == 1 ? Green(trunk) : Blue(trunk);
            EXPECT_NEAR(got, expected, 4) << "channel " << k << " at " << x << ", " << y;
        }
        // The leaf card's corner texel is cut away: the sky shows; its centre is leaf green.
        const SLeafCard& card = m.m_aLeafCards[0];
        const Vec3 centre{20 + card.m_vCentre.x, card.m_vCentre.y, card.m_vCentre.z};
        Project(view, {centre.x, centre.y + card.m_fHalfWidth * 0.9f, centre.z + card.m_fHalfHeight * 0.9f}, x, y);
        EXPECT_EQ(Pixel(frame, x, y), CLEAR) << x << ", " << y;
        Project(view, centre, x, y);
        const u32 leaf = Pixel(frame, x, y);
        EXPECT_GT(Green(leaf), Red(leaf) + 20) << std::hex << leaf;
        EXPECT_NE(leaf, CLEAR);
        // Where the far tree at 1,600 m would stand: only sky.
        Project(view, {1600, 100, 3}, x, y);
        EXPECT_EQ(Pixel(frame, x, y), CLEAR);
        SetDevice(nullptr);
        SetTextureLoader(nullptr);
    }
    device->Release();
    d3d->Release();
}

// "Tree.hlsl" on the OpenGL device: the broad tree with a sway amplitude of 1 m, wind 1 along +y (to the left on
// screen). At a time where sin(angle + phase) is 0 the card is at rest, at one where it is 1 it has moved 1 m; a
// split map that holds depth 0 over the first tree (and 1 elsewhere) leaves that tree only the ambient light.
TEST(ZrTreesDrawing, TheTreeShadersSwayLeafCardsWithTheWindAndLeaveAShadowedTreeTheAmbientLight)
{
    ZrLogger::Create();
    GlScope gl;
    if (!gl.m_pWindow)
        GTEST_SKIP() << "no video";
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = CreateGlDevice(d3d, gl.m_pWindow);
    ASSERT_TRUE(device);
    {
        CFolderTextureLoader textures(device);
        ZrTestShippedTreeShaders shaders;
        SetTextureLoader(&textures);
        SetShaderLoader(&shaders);
        SetDevice(device);

        const std::string dir = std::string(BTV_TREES_FIXTURES_DIR) + "/";
        const std::string bytes = ZrTestReadFileBytes(dir + "Broad.srt");
        SModel model;
        ASSERT_TRUE(ParseModel(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), model));
        model.m_fWindAmplitude = 1.0f;
        CArray<u8> windy;
        WriteModel(model, windy);
        CCore tree;
        ASSERT_TRUE(tree.LoadTreeFromMemory(windy.data(), windy.size(), (dir + "Broad.srt").c_str(), 1.0f));
        ASSERT_EQ(tree.GetModel().m_aLeafCards.size(), 1u);
        const SLeafCard card = tree.GetModel().m_aLeafCards[0];
        CForest forest;
        forest.RegisterTree(&tree);
        CArray<CInstance> instances;
        const Vec3 places[2] = {{20, 0, 0}, {30, -6, 0}};
        for (const Vec3& at : places) {
            CInstance instance;
            instance.SetPos(at);
            instances.push_back(instance);
        }
        const CCore* trees[1] = {&tree};
        ASSERT_TRUE(forest.PopulateAtOnce(trees, &instances, 1));
        CView view;
        const Vec3 eye{0, 0, 2};
        view.Set(eye, Projection(1, 2000), LookAlongX(eye), 1, 2000);
        CVisibleInstances visible;
        forest.CullAndComputeLOD(view, visible);
        ASSERT_EQ(visible.GetInstanceCount(), 2u);

        CForestRI ri(forest);
        ASSERT_TRUE(ri.InitTreeGraphics(&tree));
        ASSERT_TRUE(ri.LoadShaders());
        EXPECT_EQ(shaders.m_uPrefixed, 2u); // both techniques asked for the shader folder
        SLightMaterial light;
        const f32 ambient[3] = {0.3f, 0.3f, 0.35f}, diffuse[3] = {0.8f, 0.8f, 0.7f};
        const f32 sun[3] = {0.6f, 0.0f, -0.8f};
        std::memcpy(light.m_afAmbient, ambient, sizeof(ambient));
        std::memcpy(light.m_afDiffuse, diffuse, sizeof(diffuse));
        std::memcpy(light.m_afDirection, sun, sizeof(sun));
        ri.SetLightMaterial(light);
        ri.SetWind(1.0f, {0, 1, 0});

        // The shadow map: four texels across; texel 2 (where the first tree lies) holds depth 0, the rest 1.
        IDirect3DTexture9* map = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &map, nullptr));
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, map->LockRect(0, &locked, nullptr, 0));
        const u32 texels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
        std::memcpy(locked.pBits, texels, sizeof(texels));
        map->UnlockRect(0);
        // World to map, row by row for column vectors: x = (y + 2.5) / 10, y = (x - 25) / 25, depth 0.5. So
        // u = 0.5 + (y + 2.5) / 20: 0.625 at the first tree (texel 2), 0.325 at the second (texel 1).
        const f32 matrix[16] = {0, 0.1f, 0, 0.25f, 0.04f, 0, 0, -1, 0, 0, 0, 0.5f, 0, 0, 0, 1};
        const f32 viewport[4] = {1, 1, 0, 0};
        const f32 distances[4] = {1e30f, 1e30f, 1e30f, 1e30f};

        auto draw = [&](f32 time, bool shadowed, const char* name) {
            ri.SetWindTime(time);
            if (shadowed)
                ri.BeginShadowMap(1, matrix, viewport, distances);
            else
                ri.EndShadowMap();
            EXPECT_EQ(D3D_OK, device->BeginScene());
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
            device->SetTexture(6, map);
            device->SetSamplerState(6, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(6, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            device->SetSamplerState(6, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            device->SetSamplerState(6, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(6, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            EXPECT_TRUE(ri.StartRender());
            EXPECT_TRUE(ri.RenderBranches(view, visible));
            EXPECT_TRUE(ri.RenderLeafCards(view, visible));
            EXPECT_EQ(ri.GetDrawCallCount(), 2u);
            device->SetTexture(6, nullptr);
            EXPECT_EQ(D3D_OK, device->EndScene());
            return ReadFrame(device, name);
        };
        // The times where the first tree's sway sin(angle + phase) is 0 and 1 (angle = π t for 0.5 turns a second).
        const f32 phase = WindPhase(places[0]);
        const f32 pi = 3.14159265f;
        auto timeFor = [&](f32 target) { return std::fmod(std::fmod(target - phase, 2 * pi) + 2 * pi, 2 * pi) / pi; };
        const f32 rest = timeFor(0.0f), swayed = timeFor(pi / 2);
        ASSERT_NEAR(std::sin(WindAngle(rest) + phase), 0.0f, 1e-4f);
        ASSERT_NEAR(std::sin(WindAngle(swayed) + phase), 1.0f, 1e-4f);
        const std::vector<u32> still = draw(rest, false, "ZrTreesShadersRest");
        const std::vector<u32> moved = draw(swayed, false, "ZrTreesShadersWind");
        const std::vector<u32> shadow = draw(rest, true, "ZrTreesShadersShadow");
        ASSERT_EQ(still.size(), size_t(SHOT_WIDTH) * SHOT_HEIGHT);
        ASSERT_EQ(moved.size(), still.size());
        ASSERT_EQ(shadow.size(), still.size());

        // The leaf disc (radius 0.75 of the card's half size) at rest and 1 m to the left: a point 1.6 m left of
        // the centre is sky at rest and leaf when swayed; one 0.6 m right of it is leaf at rest and sky swayed.
        const f32 radius = 0.75f * card.m_fHalfWidth;
        ASSERT_LT(1.6f - 1.0f, radius);
        ASSERT_GT(1.6f, card.m_fHalfWidth);
        ASSERT_GT(0.6f + 1.0f, card.m_fHalfWidth);
        const Vec3 centre{20 + card.m_vCentre.x, card.m_vCentre.y, card.m_vCentre.z};
        f32 x, y;
        Project(view, {centre.x, centre.y + 1.6f, centre.z}, x, y);
        EXPECT_EQ(Pixel(still, x, y), CLEAR) << x << ", " << y;
        EXPECT_GT(Green(Pixel(moved, x, y)), Red(Pixel(moved, x, y)) + 20) << std::hex << Pixel(moved, x, y);
        Project(view, {centre.x, centre.y - 0.6f, centre.z}, x, y);
        EXPECT_GT(Green(Pixel(still, x, y)), Red(Pixel(still, x, y)) + 20) << std::hex << Pixel(still, x, y);
        EXPECT_EQ(Pixel(moved, x, y), CLEAR) << x << ", " << y;

        // Trunks (no wind) under the formula: the face turned to the camera, normal (-1, 0, tilt).
        const SModel& m = tree.GetModel();
        const f32 tilt = (m.m_fTrunkBottomRadius - m.m_fTrunkTopRadius) / m.m_fTrunkHeight;
        const f32 nl = std::max(0.0f, (-1 * -sun[0] + tilt * -sun[2]) / std::sqrt(1 + tilt * tilt));
        ASSERT_GT(nl, 0.5f);
        auto expectTrunk = [&](const std::vector<u32>& frame, const Vec3& at, f32 lit, const char* what) {
            f32 px, py;
            Project(view, {at.x - m.m_fTrunkBottomRadius, at.y, m.m_fTrunkHeight * 0.25f}, px, py);
            const u32 c = Pixel(frame, px, py);
            for (int k = 0; k < 3; ++k) {
                const f32 light = std::min(1.0f, ambient[k] + diffuse[k] * nl * lit);
                EXPECT_NEAR(ChannelOf(c, k), BARK[k] * light, 4) << what << " channel " << k;
            }
            return c;
        };
        const u32 litNear = expectTrunk(still, places[0], 1.0f, "lit near trunk");
        const u32 shadowedNear = expectTrunk(shadow, places[0], 0.0f, "shadowed near trunk");
        expectTrunk(shadow, places[1], 1.0f, "far trunk outside the shadow");
        EXPECT_LT(Red(shadowedNear) + 20, Red(litNear));
        // The shadowed tree's leaves are darker too; the wind did not move the trunk.
        Project(view, centre, x, y);
        EXPECT_LT(Green(Pixel(shadow, x, y)) + 20, Green(Pixel(still, x, y)));
        expectTrunk(moved, places[0], 1.0f, "trunk in the wind");

        map->Release();
        SetDevice(nullptr);
        SetShaderLoader(nullptr);
        SetTextureLoader(nullptr);
    }
    device->Release();
    d3d->Release();
}

namespace
{
// The ground of the shadow test: the engine's directional receiver formula (lit where the map's red channel holds
// at least the pixel's light depth, uv = 0.5 × xy / w + 0.5 with v turned over), lit green 0.75 and shadowed 0.3.
const char GROUND_HLSL[] = R"(
float4x4 g_mViewProjection;
float4x4 g_mLight;
sampler2D samShadow : register(s6);
struct GroundOut { float4 Pos : POSITION; float4 World : TEXCOORD0; };
GroundOut GroundVertex(float3 Position : POSITION)
{
    GroundOut o;
    o.Pos = mul(float4(Position, 1.0), g_mViewProjection);
    o.World = float4(Position, 1.0);
    return o;
}
float4 GroundPixel(float4 World : TEXCOORD0) : COLOR0
{
    float4 p = mul(World, g_mLight);
    float2 uv = 0.5 * p.xy / p.w + float2(0.5, 0.5);
    uv.y = 1.0 - uv.y;
    float lit = tex2D(samShadow, uv).r >= saturate(p.z / p.w) ? 1.0 : 0.4;
    return float4(0.25 * lit, 0.75 * lit, 0.25 * lit, 1.0);
}
)";

class CGroundShader : public CShaderLoader
{
public:
    bool LoadSource(const char*, bool, char** buffer, u32* length) override
    {
        *buffer = const_cast<char*>(GROUND_HLSL);
        *length = u32(sizeof(GROUND_HLSL) - 1);
        return true;
    }
    bool FreeSource(char*) override { return true; }
    u8* LoadBinary(const char*, u32*) override { return nullptr; }
    void FreeBuffer(void*) override {}
};
} // namespace

// The trees' shadow technique draws a broad tree (wind still) into a split map seen from straight above; a ground
// that reads the map as the engine's receivers do is darker under the crown than beside it.
TEST(ZrTreesDrawing, TheShadowCastersWriteTheDepthTheGroundReadsSoTheGroundUnderATreeIsDarker)
{
    ZrLogger::Create();
    GlScope gl;
    if (!gl.m_pWindow)
        GTEST_SKIP() << "no video";
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = CreateGlDevice(d3d, gl.m_pWindow);
    ASSERT_TRUE(device);
    {
        CFolderTextureLoader textures(device);
        ZrTestShippedTreeShaders shaders;
        SetTextureLoader(&textures);
        SetShaderLoader(&shaders);
        SetDevice(device);

        const std::string dir = std::string(BTV_TREES_FIXTURES_DIR) + "/";
        CCore tree;
        ASSERT_TRUE(tree.LoadTree((dir + "Broad.srt").c_str(), false, 1.0f));
        CForest forest;
        forest.RegisterTree(&tree);
        CArray<CInstance> instances;
        CInstance instance;
        instance.SetPos({20, 0, 0});
        instances.push_back(instance);
        const CCore* trees[1] = {&tree};
        ASSERT_TRUE(forest.PopulateAtOnce(trees, &instances, 1));
        CForestRI ri(forest);
        ASSERT_TRUE(ri.InitTreeGraphics(&tree));
        ASSERT_TRUE(ri.LoadShaders());

        // The split camera: orthographic, 40 m square around the tree, looking down from 50 m: depth (50 - z) / 100.
        Mat4 lightView, lightProjection;
        const f32 v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -20, 0, 50, 1};
        const f32 p[16] = {0.05f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1};
        std::memcpy(lightView.m, v, sizeof(v));
        std::memcpy(lightProjection.m, p, sizeof(p));
        CView split;
        split.Set({20, 0, 50}, lightProjection, lightView, 0, 100);
        CVisibleInstances casters;
        forest.CullAndComputeLOD(split, casters);
        ASSERT_EQ(casters.GetInstanceCount(), 1u);

        constexpr u32 MAP = 256;
        IDirect3DTexture9* map = nullptr;
        IDirect3DSurface9* mapDepth = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateTexture(MAP, MAP, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                &map, nullptr));
        ASSERT_EQ(D3D_OK, device->CreateDepthStencilSurface(MAP, MAP, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, 0,
                                                            &mapDepth, nullptr));
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* backDepth = nullptr;
        IDirect3DSurface9* mapSurface = nullptr;
        device->GetRenderTarget(0, &back);
        device->GetDepthStencilSurface(&backDepth);
        map->GetSurfaceLevel(0, &mapSurface);
        D3DVIEWPORT9 mapViewport{0, 0, MAP, MAP, 0, 1};
        D3DVIEWPORT9 backViewport{0, 0, SHOT_WIDTH, SHOT_HEIGHT, 0, 1};

        ASSERT_EQ(D3D_OK, device->BeginScene());
        device->SetRenderTarget(0, mapSurface);
        device->SetDepthStencilSurface(mapDepth);
        device->SetViewport(&mapViewport);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
        ASSERT_TRUE(ri.StartRender());
        EXPECT_TRUE(ri.RenderShadowCasters(split, casters));
        EXPECT_EQ(ri.GetDrawCallCount(), 2u); // trunk and leaf cards

        // The ground seen from (0, 0, 6) along +x, reading the map on stage 6.
        device->SetRenderTarget(0, back);
        device->SetDepthStencilSurface(backDepth);
        device->SetViewport(&backViewport);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
        CGroundShader groundSource;
        CShaderTechniqueDirectX9 ground;
        ASSERT_TRUE(ground.Load("Ground.hlsl", "GroundVertex", "GroundPixel", &groundSource));
        SShaderConstant viewProjection, lightMatrix;
        ASSERT_TRUE(ground.GetConstant("g_mViewProjection", viewProjection));
        ASSERT_TRUE(ground.GetConstant("g_mLight", lightMatrix));
        CView view;
        const Vec3 eye{0, 0, 6};
        view.Set(eye, Projection(1, 2000), LookAlongX(eye), 1, 2000);
        ASSERT_TRUE(ground.Bind());
        CShaderTechniqueDirectX9::SetMatrix(viewProjection, view.GetComposite());
        CShaderTechniqueDirectX9::SetMatrix(lightMatrix, split.GetComposite());
        const D3DVERTEXELEMENT9 format[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                            D3DDECL_END()};
        IDirect3DVertexDeclaration9* declaration = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(format, &declaration));
        device->SetVertexDeclaration(declaration);
        device->SetTexture(6, map);
        device->SetSamplerState(6, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(6, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetSamplerState(6, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        const f32 quad[6][3] = {{5, -10, 0}, {35, -10, 0}, {35, 10, 0}, {5, -10, 0}, {35, 10, 0}, {5, 10, 0}};
        EXPECT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(quad[0])));
        CShaderTechniqueDirectX9::UnBind();
        device->SetTexture(6, nullptr);
        EXPECT_EQ(D3D_OK, device->EndScene());
        const std::vector<u32> frame = ReadFrame(device, "ZrTreesGroundShadow");
        ASSERT_EQ(frame.size(), size_t(SHOT_WIDTH) * SHOT_HEIGHT);

        // Under the crown (a disc of 0.75 × the card's half size about the tree), beside the trunk: shadowed;
        // 4 m aside: lit. Both are ground only (the tree itself was drawn into the map alone).
        const SLeafCard& card = tree.GetModel().m_aLeafCards[0];
        ASSERT_GT(0.75f * card.m_fHalfWidth, 0.9f);
        f32 x, y;
        Project(view, {20, 0.9f, 0}, x, y);
        const u32 under = Pixel(frame, x, y);
        Project(view, {20, 4, 0}, x, y);
        const u32 beside = Pixel(frame, x, y);
        const int lit[3] = {64, 191, 64}, shadowed[3] = {26, 77, 26};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(ChannelOf(beside, k), lit[k], 2) << "lit ground channel " << k;
            EXPECT_NEAR(ChannelOf(under, k), shadowed[k], 2) << "shadowed ground channel " << k;
        }
        declaration->Release();
        mapSurface->Release();
        back->Release();
        backDepth->Release();
        mapDepth->Release();
        map->Release();
        SetDevice(nullptr);
        SetShaderLoader(nullptr);
        SetTextureLoader(nullptr);
    }
    device->Release();
    d3d->Release();
}
