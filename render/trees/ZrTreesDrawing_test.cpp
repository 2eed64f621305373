// ZrTreesDrawing_test: trees drawn through the kit on the OpenGL device (offscreen, 640 × 480): the generated
// forest of three broad trees read from its forest file, the models through the manager's cache, culled and drawn
// with the sun and ambient light; pixels checked against the lighting formula, the alpha cut and the LOD range.
#include "core/ZrLogger.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"
#include "platform/treekit/ZrTreeKit.h"
#include "render/trees/ZrTreesForestFile.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/ZrTestFileBytes.h"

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
} // namespace

TEST(ZrTreesDrawing, ABroadTreesTrunkAndLeafCardsLandWhereTheyProjectAndTheFarTreeDrawsNothing)
{
    ZrLogger::Create();
    GlScope gl;
    if (!gl.m_pWindow)
        GTEST_SKIP() << "no video";
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = SHOT_WIDTH;
    p.BackBufferHeight = SHOT_HEIGHT;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = gl.m_pWindow;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, gl.m_pWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                        &device));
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

        IDirect3DSurface9* back = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        IDirect3DSurface9* copy = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateOffscreenPlainSurface(SHOT_WIDTH, SHOT_HEIGHT, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                              nullptr));
        ASSERT_EQ(D3D_OK, device->GetRenderTargetData(back, copy));
        std::vector<u32> frame(SHOT_WIDTH * SHOT_HEIGHT);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
        for (u32 y = 0; y < SHOT_HEIGHT; ++y)
            std::memcpy(&frame[y * SHOT_WIDTH], static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), SHOT_WIDTH * 4);
        copy->UnlockRect();
        if (const char* shots = std::getenv("BTV_TREES_SHOT_DIR"))
            D3DXSaveSurfaceToFileA((std::string(shots) + "/ZrTreesDrawing.png").c_str(), D3DXIFF_PNG, back, nullptr,
                                   nullptr);
        copy->Release();
        back->Release();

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
