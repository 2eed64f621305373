// ZrPresentationScreen drawn tests: a new career's players presentation loaded and run on the OpenGL device
// offscreen at 1024 x 576: the first player's scene is seen through its own camera, the backdrop's picture lit by
// the scene's sun and ambient light where the camera's projection puts it (each colour worked out from the decoded
// texture and the lights, never read from a stored image), and the next player's scene takes the camera's place.
#include "game/screens/ZrPresentationScreen.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "engine/main/EnLight.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrTempFolderFixture.h"
#include "render/baking/ZrTextureUtils.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "tests/ZrClubGroundsFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using Frame = ZrClubGroundsFrame;
const std::string kData = BTV_GAMEDATA_BUILD_DIR;

// A DXT1 file's level 0: its size and blocks, and one texel decoded as the format defines it (each 5- or 6-bit
// endpoint scaled to 0..255).
struct Dxt1Picture
{
    u32 m_uWidth = 0, m_uHeight = 0;
    std::string m_kBytes;

    bool Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        m_kBytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (m_kBytes.size() < 128 || m_kBytes.compare(84, 4, "DXT1") != 0)
            return false;
        const u8* p = reinterpret_cast<const u8*>(m_kBytes.data());
        m_uHeight = p[12] | p[13] << 8 | p[14] << 16 | u32(p[15]) << 24;
        m_uWidth = p[16] | p[17] << 8 | p[18] << 16 | u32(p[19]) << 24;
        return m_uWidth >= 4 && m_uHeight >= 4 && m_kBytes.size() >= 128 + size_t(m_uWidth / 4) * (m_uHeight / 4) * 8;
    }
    // Channel c (0 red .. 2 blue) of the texel at (x, y), rows from the top.
    f32 Texel(u32 x, u32 y, u32 c) const
    {
        const u8* block = reinterpret_cast<const u8*>(m_kBytes.data()) + 128 + (size_t(y / 4) * (m_uWidth / 4) + x / 4) * 8;
        const u16 c0 = u16(block[0] | block[1] << 8), c1 = u16(block[2] | block[3] << 8);
        auto channel = [c](u16 colour) {
            return c == 0 ? ((colour >> 11) & 31) * 255.0f / 31.0f
                          : (c == 1 ? ((colour >> 5) & 63) * 255.0f / 63.0f : (colour & 31) * 255.0f / 31.0f);
        };
        const f32 a = channel(c0), b = channel(c1);
        const u32 index = (u32(block[4 + y % 4]) >> (2 * (x % 4))) & 3;
        const f32 palette[4] = {a, b, c0 > c1 ? (2 * a + b) / 3 : (a + b) / 2, c0 > c1 ? (a + 2 * b) / 3 : 0.0f};
        return palette[index];
    }
};

template <class T> T* FindIn(ZrScene* scene, const char* name)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8(name)) : nullptr;
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), T::GetStaticRtti()) ? static_cast<T*>(object) : nullptr;
}

Frame::Projection ProjectionOf(ZrCamera* camera)
{
    EnCamera* lens = camera->GetEnCamera();
    Frame::Projection p;
    p.m_kEye = lens->GetWorldTranslate();
    const EnMatrix3& r = lens->GetWorldRotate();
    p.m_kDirection = EnPoint3(r.m_afEntry[0][0], r.m_afEntry[1][0], r.m_afEntry[2][0]);
    p.m_kUp = EnPoint3(r.m_afEntry[0][1], r.m_afEntry[1][1], r.m_afEntry[2][1]);
    p.m_kRight = EnPoint3(r.m_afEntry[0][2], r.m_afEntry[1][2], r.m_afEntry[2][2]);
    p.m_kFrustum = lens->GetViewFrustum();
    return p;
}

class ZrPresentationScreenDrawnTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        m_pFrame = std::make_unique<Frame>();
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        delete m_pApp;
        if (ZrGuiManager::Get())
            ZrGuiManager::Destroy();
        ZrTextureUtils::Destroy();
        m_pFrame.reset();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    // One step of 0.04 s of the screen and the interface, then the frame.
    void Step()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        m_kScreen->Update(m_kContext);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
    }
    EnPixelData* Shoot(const char* name)
    {
        for (u32 i = 0; i < 3; ++i)
            Step();
        EnDX9Renderer* renderer = ZrRendererManagerDx9::Get()->GetDX9Renderer();
        ZrRendererManager::Get()->RenderFrame();
        EnPixelData* shot = renderer->TakeScreenShot(nullptr, nullptr);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            renderer->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        ZrRendererManager::Get()->DisplayFrame();
        return shot;
    }

    std::unique_ptr<Frame> m_pFrame;
    ZrBtvApp* m_pApp = nullptr;
    ZrRefPtr<ZrPresentationScreen> m_kScreen;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(ZrPresentationScreenDrawnTest, TheBackdropIsDrawnLitThroughTheScenesCameraAndNextTakesItsPlace)
{
    if (!m_pFrame->StartRenderer())
        GTEST_SKIP() << "no OpenGL device";
    ZrTextureUtils::Create();
    ZrTestLoadBuildWorld(kData);
    ZrGuiManager::Create();
    m_pApp = new ZrBtvApp();
    m_pApp->ResetCaches();
    ZrSaveGameHelper::Instance()->PrepareNewCareerSlot();
    m_kScreen = new ZrPresentationScreen();
    ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
    for (u32 i = 0; i < 4 && m_kScreen->GetState() == ZrScreen::LOADING; ++i)
        ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED);
    ASSERT_TRUE(m_kScreen->StartRunning());
    ZrPlayersPresentationComponent* presentation = m_kScreen->GetPresentation();
    ASSERT_NE(presentation, nullptr);
    ASSERT_GE(presentation->GetPlayers().size(), 2u);
    // The slide show would move on by itself.
    presentation->SetSlideShow(false);
    EnPointer<EnPixelData> shot(Shoot("presentation_first"));
    ASSERT_TRUE(shot);
    ASSERT_EQ(Frame::GetWidth(), Frame::WIDTH);

    ZrScene* scene = presentation->GetCachedScene(ZrPlayersPresentationComponent::CACHE_CURRENT);
    ZrCamera* camera = FindIn<ZrCamera>(scene, "PresentationScreenCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(m_kScreen->GetLevel()->GetActiveCamera(), camera);
    ZrLight* sunObject = FindIn<ZrLight>(scene, "Sun");
    ZrLight* ambientObject = FindIn<ZrLight>(scene, "Ambient");
    ASSERT_TRUE(sunObject && ambientObject);
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(sunObject->GetEngineEffect());
    EnLight* ambient = EnDynamicCast<EnLight>(ambientObject->GetEngineEffect());
    ASSERT_TRUE(sun && ambient);
    // The backdrop's front faces the camera (normal -y): N.L is the light's travel along +y. The global ambient
    // reaches the device as an 8-bit colour.
    const EnPoint3 travel = sun->GetWorldDirection();
    EXPECT_NEAR(travel.m_fY, 0.8660f, 1e-3f);
    const f32 lit = std::floor(ambient->GetAmbientColor().m_fR * 255.0f) / 255.0f +
                    sun->GetDiffuseColor().m_fR * std::max(0.0f, travel.m_fY);

    // The panel (gamedata/Art/Presentation/Backdrop.xml): 6 x 4 m, its front at y = 1.975, the picture spread over
    // 6 m from its top left corner (-3, 4). Points clear of the picture's ring edge and of the information board.
    Dxt1Picture picture;
    ASSERT_TRUE(picture.Read(kData + "/Environment/PlayerPresentation/Backgrounds/Plain.dds"));
    const u32 tw = picture.m_uWidth, th = picture.m_uHeight;
    const Frame::Projection p = ProjectionOf(camera);
    const f32 points[][2] = {{-2.6f, 1.0f}, {-2.5f, 2.8f}, {-1.0f, 1.0f}, {0.0f, 2.5f}, {-0.4f, 1.6f}};
    for (const auto& point : points) {
        f32 x = 0, y = 0;
        ASSERT_TRUE(p.Project(EnPoint3(point[0], 1.975f, point[1]), x, y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < Frame::WIDTH && y < Frame::HEIGHT) << point[0] << ", " << point[1];
        const u32 u = std::min(tw - 1, u32((point[0] + 3.0f) / 6.0f * tw));
        const u32 v = std::min(th - 1, u32((4.0f - point[1]) / 6.0f * th));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(Frame::Channel(shot, u32(x), u32(y), c), std::min(255.0f, lit * picture.Texel(u, v, c)), 5.0f)
                << "channel " << c << " at " << point[0] << ", " << point[1] << " (pixel " << x << ", " << y << ")";
    }

    // Next: the next player's scene is entered and its own camera, posed alike, becomes the level's.
    presentation->ShowNext();
    for (u32 i = 0; i < 100 && presentation->GetState() != ZrPlayersPresentationComponent::STATE_IDLE; ++i)
        Step();
    ASSERT_EQ(presentation->GetState(), ZrPlayersPresentationComponent::STATE_IDLE);
    EXPECT_EQ(presentation->GetCurrentIndex(), 1);
    ZrScene* next = presentation->GetCachedScene(ZrPlayersPresentationComponent::CACHE_CURRENT);
    ASSERT_NE(next, scene);
    ZrCamera* nextCamera = FindIn<ZrCamera>(next, "PresentationScreenCamera");
    ASSERT_NE(nextCamera, nullptr);
    EXPECT_EQ(m_kScreen->GetLevel()->GetActiveCamera(), nextCamera);
    EnPointer<EnPixelData> after(Shoot("presentation_next"));
    ASSERT_TRUE(after);
    f32 x = 0, y = 0;
    ASSERT_TRUE(ProjectionOf(nextCamera).Project(EnPoint3(-1.0f, 1.975f, 1.0f), x, y));
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(Frame::Channel(after, u32(x), u32(y), c),
                    std::min(255.0f, lit * picture.Texel(u32(2.0f / 6.0f * tw), u32(3.0f / 6.0f * th), c)), 5.0f)
            << c;
}
