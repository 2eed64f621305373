// ZrEsfArtDrawing tests: the club grounds' scene drawn with the standard material's shaders on the OpenGL device
// (offscreen, 1280 x 720) under a sun and an ambient light, behind the sky dome, from the default camera point
// looking at the main pitch's centre, with one building's scene file placed where the level document places it (every
// building and its states are drawn by the club grounds' drawing test). Each checked colour is worked out from the
// material's colour, the texture's
// texels and the light by Direct3D 9's lighting formula, never read from a stored image.
#include "animation/ZrEngineControllerManager.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrColor.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/frame/EnEnvironment.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnSkyDome.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "io/ZrFileSystem.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrKitEditorMaterial.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "scene/ZrMesh.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrDxt1Mean.h"
#include "tests/ZrKeyedPose.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/anim/ZrAnimDescription.h"
#include "tools/esf/ZrEsfArtFixture.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;
constexpr f32 AMBIENT = 0.3f;
constexpr f32 SUN = 0.7f;
constexpr const char16_t* RIVERSIDE = u"Level\\Playground_Riverside\\Scenes\\Riverside.esf";
constexpr const char16_t* LOUNGE = u"Level\\Playground_Riverside\\Scenes\\Buildings\\Lounge.esf";

f32 Lit(f32 diffuse, f32 texel, f32 nDotL)
{
    return ZrEsfArtFixture::LitUnder(AMBIENT, SUN, diffuse, texel, nDotL);
}

class ZrEsfArtDrawingTest : public ZrEsfArtFixture
{
protected:
    void TearDown() override
    {
        // The esf's node is shared: it keeps its own placement for the next test.
        if (m_bTurnedBack && m_spRoot)
            m_spRoot->SetRotate(EnMatrix3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        m_bTurnedBack = false;
        Unplace();
        m_spFrame = nullptr;
        m_spEnvironment = nullptr;
        m_spCamera = nullptr;
        m_spSun = nullptr;
        m_spRoot = nullptr;
        m_kEsf = nullptr;
        m_kRenderer.Drop();
        ZrEsfArtFixture::TearDown();
    }

    // The grounds lit by an ambient light and a sun travelling along its direction, and a frame of the sky click
    // then the scene's click from the default camera point towards the main pitch's centre.
    // The camera stands at the scene's node named cameraPoint, or at position when that is null. A placed node
    // (see Place) joins the scene before it is lit.
    bool LoadAndFrame(const char16_t* file, const char* root, const EnPoint3& sunTravel, const char* cameraPoint,
                      const EnPoint3& position, const EnPoint3& target, bool scene = true)
    {
        m_kEsf = ZrEsfManager::Find(ZrPath(file));
        if (!m_kEsf)
            return false;
        for (u32 i = 0; i < m_kEsf->GetObjectCount() && !m_spRoot; ++i)
            if (EnNode* top = EnDynamicCast<EnNode>(m_kEsf->GetObjectAt(i)))
                m_spRoot = EnDynamicCast<EnNode>(top->GetObjectByName(EnFixedString(root)));
        if (!m_spRoot)
            return false;
        // The kit footballer faces +x; turned back a quarter turn he faces -y, towards the cameras these tests
        // place in front of him, and stands in his parts' own frame.
        m_bTurnedBack = std::strcmp(root, "KitPlayer") == 0;
        if (m_bTurnedBack)
            m_spRoot->SetRotate(EnMatrix3(0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
        if (m_spPlaced)
            m_spRoot->AttachChild(m_spPlaced);
        m_spSun = AttachLights(m_spRoot, AMBIENT, SUN, sunTravel);
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        if (m_bTurnedBack) {
            // His skins follow the turn once a mesh process at a time of its own computes their bone matrices.
            EnPointer<EnUpdateProcess> skins = new EnMeshUpdateProcess;
            skins->SetTime(-1.0f);
            m_spRoot->UpdateWithProcess(*skins);
        }
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        EnAVObject* point = cameraPoint ? m_spRoot->GetObjectByName(EnFixedString(cameraPoint)) : nullptr;
        if (cameraPoint && !point)
            return false;
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(point ? point->GetWorldTranslate() : position);
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 2000.0f, false));
        m_spCamera->UpdateWithProcess(*process);
        if (!m_spCamera->LookAtWorldPoint(target, EnPoint3(0.0f, 0.0f, 1.0f)))
            return false;
        m_spCamera->UpdateWithProcess(*process);

        m_spEnvironment = new EnEnvironment;
        m_spEnvironment->CreateAtmosphere();
        EnPointer<EnSkyDome> dome = new EnSkyDome;
        dome->SetAtmosphericCalculationMode(EnSkyMaterial::MODE_PER_PIXEL);
        dome->SetAtmosphere(m_spEnvironment->GetAtmosphere());
        m_spEnvironment->SetSky(dome);
        m_spEnvironment->SetSunLight(m_spSun);
        m_spEnvironment->UpdateWithProcess(*process);
        m_spEnvironment->UpdateProperties();
        m_spEnvironment->UpdateEffects();

        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(m_spEnvironment->CreateSkyRenderClick(m_spCamera));
        if (scene) {
            // Culled as the game's scene view is: the art's bounds must hold what it draws.
            EnPointer<En3DRenderView> view =
                new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
            view->AppendScene(m_spRoot);
            EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
            click->AppendView(view);
            click->SetClearMode(EnRenderer::CLEAR_ZBUFFER);
            step->GetRenderClicks().AddTail(click);
        }
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }

    // The mean of each channel (0..255) over the screen pixels of a grid of points of a parallelogram, in the
    // space of the transform.
    void MeanOver(const EnPixelData* shot, const EnPoint3& origin, const EnPoint3& u, const EnPoint3& v, f32 out[3],
                  const EnTransform& space = EnTransform())
    {
        constexpr u32 STEPS = 48;
        ASSERT_EQ(STEPS * STEPS, m_kRenderer.MeanOver(shot, origin, u, v, STEPS, out, space))
            << "the area lies on the screen";
    }

    // One frame drawn and read back; saved as NAME.png under $BTV_DX9_SHOT_DIR when set.
    // The kit footballer lit by a sun travelling along travel, seen from in front, his far level of detail hidden.
    bool LoadKitPlayer(const EnPoint3& travel, const EnPoint3& position = EnPoint3(0.0f, -2.6f, 1.1f),
                       const EnPoint3& target = EnPoint3(0.0f, 0.0f, 1.05f))
    {
        if (!LoadAndFrame(u"Character\\Player\\Common\\Models\\KitModels.esf", "KitPlayer", travel, nullptr,
                          position, target))
            return false;
        for (const char* far : {"L1_PlayerShortTShirt", "L1_PlayerShorts", "L1_LongSocks", "L1_PlayerShoes",
                                "L1_PlayerSkin", "L1_PlayerHead", "L1_PlayerHair"}) {
            EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(far));
            if (!object)
                return false;
            object->SetAppCulled(true);
        }
        return true;
    }

    // The channels of a screenshot's pixel at a point's projection.
    void PixelAt(const EnPixelData* shot, const EnPoint3& p, f32 out[3])
    {
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(m_kRenderer.Project(p, x, y));
        for (u32 c = 0; c < 3; ++c)
            out[c] = m_kRenderer.Channel(shot, u32(x), u32(y), c);
    }

    EnPixelData* Shoot(const char* name)
    {
        m_spFrame->Draw();
        EnPixelData* shot = m_kRenderer.Get()->TakeScreenShot(nullptr, nullptr);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        m_spFrame->Display();
        return shot;
    }

    // The root node of another scene file, placed at a spot of the next scene LoadAndFrame loads, as a level
    // places an entity's scene there.
    bool Place(const char16_t* file, const char* root, const EnPoint3& at)
    {
        m_kPlacedEsf = ZrEsfManager::Find(ZrPath(file));
        EnAVObject* node = nullptr;
        for (u32 i = 0; m_kPlacedEsf && i < m_kPlacedEsf->GetObjectCount() && !node; ++i)
            if (EnNode* top = EnDynamicCast<EnNode>(m_kPlacedEsf->GetObjectAt(i)))
                node = top->GetObjectByName(EnFixedString(root));
        if (!node)
            return false;
        m_spPlaced = new EnNode;
        m_spPlaced->SetTranslate(at);
        m_spPlaced->AttachChild(node);
        return true;
    }

    void Unplace()
    {
        if (m_spPlaced && m_spRoot)
            m_spRoot->DetachChild(m_spPlaced);
        if (m_spPlaced)
            m_spPlaced->DetachAllChildren();
        m_spPlaced = nullptr;
        m_kPlacedEsf = nullptr;
    }

    // Drops the scene's objects (the next frame loads and lights it again).
    void Forget()
    {
        Unplace();
        m_spFrame = nullptr;
        m_spEnvironment = nullptr;
        m_spCamera = nullptr;
        if (m_spRoot && m_spSun)
            m_spRoot->DetachChild(m_spSun);
        m_spSun = nullptr;
        m_spRoot = nullptr;
        m_kEsf = nullptr;
        ZrEsfManager::Destroy();
        ZrEsfManager::Create();
    }

    EnOffscreenRenderer m_kRenderer;
    ZrRefPtr<ZrEsf> m_kEsf;
    ZrRefPtr<ZrEsf> m_kPlacedEsf;
    EnPointer<EnNode> m_spPlaced;
    EnPointer<EnNode> m_spRoot;
    bool m_bTurnedBack = false;
    EnPointer<EnDirectionalLight> m_spSun;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnEnvironment> m_spEnvironment;
    EnPointer<EnRenderFrame> m_spFrame;
};
} // namespace

TEST_F(ZrEsfArtDrawingTest, TheGroundsShowSkyPitchAndLinesInTheirLitColours)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // The sun stands behind the camera's left, 40 degrees up; its light travels the other way.
    EnPoint3 travel(0.35f, 0.6f, -0.643f);
    travel.Normalize();
    const f32 up = -travel.m_fZ; // N.L of the ground

    // The sky alone, then the grounds in front of it from the default camera point towards the main pitch's centre,
    // with the lounge, a building entity of the level document, on its spot (7, -62) in the row of buildings.
    ASSERT_TRUE(LoadAndFrame(RIVERSIDE, "Riverside", travel, "Camera_Default", EnPoint3(), EnPoint3(0.0f, 0.0f, 0.0f), false));
    EnPointer<EnPixelData> sky(Shoot("riverside_sky"));
    Forget();
    ASSERT_TRUE(Place(LOUNGE, "Lounge_Active", EnPoint3(7.0f, -62.0f, 0.0f)));
    ASSERT_TRUE(LoadAndFrame(RIVERSIDE, "Riverside", travel, "Camera_Default", EnPoint3(), EnPoint3(0.0f, 0.0f, 0.0f)));
    EnPointer<EnPixelData> grounds(Shoot("riverside_default"));
    ASSERT_TRUE(sky && grounds);

    // The top rows are the sky dome's, bluer than red, over the whole width.
    for (u32 x = 0; x < WIDTH; x += 64)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kRenderer.Channel(grounds, x, 2, c), m_kRenderer.Channel(sky, x, 2, c), 1) << x;
    EXPECT_GT(m_kRenderer.Channel(sky, WIDTH / 2, 2, 2), m_kRenderer.Channel(sky, WIDTH / 2, 2, 0) + 20);

    // Whole texture periods of the grass (it repeats every 10 m), clear of the lines, so the mean of its pixels is
    // the lit mean texel.
    f32 texel[3] = {}, got[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Environment/Ground/PitchGrass.dds", texel));
    MeanOver(grounds, EnPoint3(14.0f, 4.0f, 0.05f), EnPoint3(20.0f, 0.0f, 0.0f), EnPoint3(0.0f, 20.0f, 0.0f), got);
    const f32 grass[3] = {0.30f, 0.62f, 0.25f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(grass[c], texel[c], up), 4.0f) << "grass channel " << c;

    // The halfway line (x = 0), seen straight along from x = 0, 15 m into the far half: the brightest of the
    // columns around its projection is the line's white.
    f32 x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_kRenderer.Project(EnPoint3(0.0f, 15.0f, 0.06f), x, y));
    u32 line = u32(x) - 2;
    for (u32 column = u32(x) - 2; column <= u32(x) + 2; ++column)
        if (m_kRenderer.Channel(grounds, column, u32(y), 0) > m_kRenderer.Channel(grounds, line, u32(y), 0))
            line = column;
    const f32 white[3] = {244.0f / 255.0f, 244.0f / 255.0f, 240.0f / 255.0f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(m_kRenderer.Channel(grounds, line, u32(y), c), 255.0f * Lit(0.95f, white[c], up), 4.0f)
            << "line channel " << c << " at " << line << "," << y;

    // The lounge's south wall, the face towards the camera, round its centre (7, -67, 2.5): whole periods (2 m) of
    // its brick, below the roof's eaves, in the brick's lit colour; a wall facing south takes the sun's y as N.L.
    f32 brick[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Environment/Buildings/Brick.dds", brick));
    MeanOver(grounds, EnPoint3(1.0f, -67.01f, 0.5f), EnPoint3(12.0f, 0.0f, 0.0f), EnPoint3(0.0f, 0.0f, 4.0f), got);
    const f32 wall[3] = {0.72f, 0.36f, 0.26f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(wall[c], brick[c], travel.m_fY), 4.0f) << "wall channel " << c;
}

// The medium stadium from its default camera point: the north stand's crowd, a plane tilted towards the pitch, in
// its lit colour over whole texture periods; and the menu's office background: the red binders on the shelves.
TEST_F(ZrEsfArtDrawingTest, TheStadiumsCrowdAndTheOfficesBindersShowInTheirLitColours)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.35f, 0.6f, -0.643f);
    travel.Normalize();
    ASSERT_TRUE(LoadAndFrame(u"Level\\Stadiums\\Scenes\\Stadium_Medium.esf", "Stadium_Medium", travel,
                             "Stadium_Medium_Camera_Default", EnPoint3(), EnPoint3(0.0f, 20.0f, 4.0f)));
    EnPointer<EnPixelData> stadium(Shoot("stadium_medium"));
    ASSERT_TRUE(stadium);
    EnAVObject* crowd = m_spRoot->GetObjectByName(EnFixedString("Stadium_Medium_NorthCrowd"));
    ASSERT_TRUE(crowd);
    const EnTransform& space = crowd->GetWorldTransform();
    const f32 crowdNDotL = -(space.m_kRotate * EnPoint3(0.0f, 0.0f, 1.0f)).Dot(travel);
    EXPECT_GT(crowdNDotL, 0.2f) << "the stand faces the sun";
    f32 texel[3] = {}, got[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Environment/Stadium/Crowd.dds", texel));
    // Four periods (11.547 m) across and one up the stand's face.
    const f32 period = 11.547f;
    MeanOver(stadium, EnPoint3(-2.0f * period, -period / 2, 0.0f), EnPoint3(4.0f * period, 0.0f, 0.0f),
             EnPoint3(0.0f, period, 0.0f), got, space);
    const f32 cloth[3] = {0.80f, 0.78f, 0.75f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(cloth[c], texel[c], crowdNDotL), 4.0f) << "crowd channel " << c;

    // The office, from the room's east side towards the shelves on the west wall, its light falling westwards; the
    // binders' +x faces.
    Forget();
    travel = EnPoint3(-0.6f, 0.2f, -0.77f);
    travel.Normalize();
    ASSERT_TRUE(LoadAndFrame(u"Level\\MenuBackground\\Scenes\\Office.esf", "MenuBackground_Office", travel,
                             nullptr, EnPoint3(2.0f, -0.5f, 1.6f), EnPoint3(-4.8f, -0.5f, 1.3f)));
    EnPointer<EnPixelData> office(Shoot("menu_office"));
    ASSERT_TRUE(office);
    const f32 westNDotL = -travel.m_fX;
    MeanOver(office, EnPoint3(-4.65f, -1.0f, 0.96f), EnPoint3(0.0f, 0.8f, 0.0f), EnPoint3(0.0f, 0.0f, 0.22f), got);
    const f32 red[3] = {0.7f, 0.12f, 0.1f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(red[c], 1.0f, westNDotL), 4.0f) << "binder channel " << c;
}

// The kit editor's footballer wearing a kit: the shirt's kit material replaces the red key of its template by the
// kit's first colour, so a lit shirt pixel has that colour's hue; the shorts, still in the scene's own material,
// show the template's red.
TEST_F(ZrEsfArtDrawingTest, TheFootballersShirtWearsTheKitsFirstColour)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadAndFrame(u"Character\\Player\\Common\\Models\\KitModels.esf", "KitPlayer", travel, nullptr,
                             EnPoint3(0.0f, -2.6f, 1.1f), EnPoint3(0.0f, 0.0f, 1.05f)));
    EnAVObject* shirt = m_spRoot->GetObjectByName(EnFixedString("L0_PlayerShortTShirt"));
    ASSERT_TRUE(shirt);
    // The far level of detail is the model's to switch; here only the near one is seen.
    for (const char* far : {"L1_PlayerShortTShirt", "L1_PlayerShorts", "L1_LongSocks", "L1_PlayerShoes",
                            "L1_PlayerSkin", "L1_PlayerHead", "L1_PlayerHair"}) {
        EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(far));
        ASSERT_TRUE(object) << far;
        object->SetAppCulled(true);
    }
    {
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(shirt, false, false));
        ZrRefPtr<ZrKitEditorMaterial> kit(new ZrKitEditorMaterial);
        ASSERT_TRUE(mesh->SetMaterial(kit.Get()));
        const ZrColorAlpha first(0.1f, 0.35f, 0.8f, 1.0f);
        ASSERT_TRUE(kit->SetLayerColor(ZrKitEditorMaterial::LAYER_BASE, ZrKitEditorMaterial::CHANNEL_R, first));
        ASSERT_TRUE(kit->SetLayerEnabled(ZrKitEditorMaterial::LAYER_BASE, true));
        m_spRoot->UpdateProperties();
        EnPointer<EnPixelData> shot(Shoot("kit_player"));
        ASSERT_TRUE(shot);

        // The front of the chest, and of the shorts' waist.
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(m_kRenderer.Project(EnPoint3(0.0f, -0.17f, 1.3f), x, y));
        f32 pixel[3], biggest = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            biggest = std::max(biggest, pixel[c] = m_kRenderer.Channel(shot, u32(x), u32(y), c));
        ASSERT_GT(biggest, 40.0f) << "the shirt is lit";
        const f32 colour[3] = {first.GetR(), first.GetG(), first.GetB()};
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(255.0f * pixel[c] / biggest, 255.0f * colour[c] / colour[2], 4.0f)
                << "shirt channel " << c << " at " << x << "," << y;
        ASSERT_TRUE(m_kRenderer.Project(EnPoint3(0.0f, -0.11f, 0.95f), x, y));
        EXPECT_GT(m_kRenderer.Channel(shot, u32(x), u32(y), 0), 60);
        EXPECT_LT(m_kRenderer.Channel(shot, u32(x), u32(y), 2), 10) << "the shorts keep the template's red";
        mesh->SetMaterial(nullptr);
    }
    ZrEnKitEditorMaterial::Release();
}

// The kit scene's stand: its top, facing up under the sun, shows the plinth's grey lit by the ambient light and the
// sun's N.L, and its darker base ring shows below the top's front edge.
TEST_F(ZrEsfArtDrawingTest, TheKitStandShowsItsLitGrey)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadAndFrame(u"Character\\Player\\Common\\Models\\KitModels.esf", "KitStand", travel, nullptr,
                             EnPoint3(0.0f, -2.6f, 1.1f), EnPoint3(0.0f, 0.0f, -0.1f)));
    EnPointer<EnPixelData> shot(Shoot("kit_stand"));
    ASSERT_TRUE(shot);
    f32 got[3];
    MeanOver(shot, EnPoint3(-0.2f, -0.3f, 0.0f), EnPoint3(0.4f, 0.0f, 0.0f), EnPoint3(0.0f, 0.5f, 0.0f), got);
    const f32 top[3] = {0.62f, 0.64f, 0.68f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(top[c], 1.0f, -travel.m_fZ), 4.0f) << "top channel " << c;
    // The base ring's top, 5 cm wide in front of the plinth.
    MeanOver(shot, EnPoint3(-0.05f, -0.59f, -0.12f), EnPoint3(0.1f, 0.0f, 0.0f), EnPoint3(0.0f, 0.02f, 0.0f), got);
    const f32 rim[3] = {0.2f, 0.21f, 0.24f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(rim[c], 1.0f, -travel.m_fZ), 4.0f) << "rim channel " << c;
}

// The gym's bench press seen from above its foot: the pad's top shows its blue lit by the ambient light and the sun's
// N.L, and the frame's legs below it their grey on the side that faces the sun.
TEST_F(ZrEsfArtDrawingTest, TheBenchPressShowsItsLitPadAndFrame)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadAndFrame(u"Level\\Training\\Scenes\\BenchPress.esf", "BenchPress", travel, nullptr,
                             EnPoint3(2.2f, -2.2f, 2.0f), EnPoint3(-0.2f, 0.0f, 0.5f)));
    EnPointer<EnPixelData> shot(Shoot("bench_press"));
    ASSERT_TRUE(shot);
    f32 got[3];
    // The pad's top (z 0.46), its half towards the camera, which the bar does not hide.
    MeanOver(shot, EnPoint3(-0.1f, -0.08f, 0.461f), EnPoint3(0.5f, 0.0f, 0.0f), EnPoint3(0.0f, 0.16f, 0.0f), got);
    const f32 pad[3] = {0.12f, 0.12f, 0.40f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(pad[c], 1.0f, -travel.m_fZ), 4.0f) << "pad channel " << c;
    // The legs' side towards -y, below the pad's overhang.
    MeanOver(shot, EnPoint3(-0.3f, -0.126f, 0.05f), EnPoint3(0.6f, 0.0f, 0.0f), EnPoint3(0.0f, 0.0f, 0.2f), got);
    const f32 frame[3] = {0.30f, 0.30f, 0.32f};
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], 255.0f * Lit(frame[c], 1.0f, travel.m_fY), 4.0f) << "legs channel " << c;
}

// The footballer is skinned to his skeleton: in the bind pose his left arm hangs beside him; with the upper arm's
// bone turned a quarter about the view's depth axis it points sideways, sleeve and forearm following their bones,
// so the place where his hand hung shows the sky behind it and the skin lies along the raised arm, lit as it was
// hanging (the turn keeps the faces that look at the camera looking at it).
TEST_F(ZrEsfArtDrawingTest, TheFootballersArmFollowsItsBones)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadKitPlayer(travel));
    EnAVObject* upperArm = m_spRoot->GetObjectByName(EnFixedString("Bip01 L UpperArm"));
    ASSERT_TRUE(upperArm);
    const EnPoint3 shoulder = upperArm->GetWorldTranslate();
    // A point on the front of the forearm's skin and one on the hand's end, in the bind pose.
    const EnPoint3 forearm(shoulder.m_fX, -0.047f, 1.03f);
    const EnPoint3 hand(shoulder.m_fX, -0.047f, 0.8f);
    auto pixel = [this](const EnPixelData* shot, const EnPoint3& p, f32 out[3]) { PixelAt(shot, p, out); };
    EnPointer<EnPixelData> bind(Shoot("kit_player_bind"));
    ASSERT_TRUE(bind);
    f32 skin[3], handBefore[3], sky[3];
    pixel(bind, forearm, skin);
    pixel(bind, hand, handBefore);
    // Beside the hanging hand, where nothing of him stands: the sky at the hand's height.
    pixel(bind, hand + EnPoint3(0.3f, 0.0f, 0.0f), sky);
    ASSERT_GT(sky[2], skin[2] + 40.0f) << "the skin is not the sky";
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(handBefore[c], skin[c], 12.0f) << "the hand hangs in the bind pose, channel " << c;

    // (0, 0, -1) turns to (1, 0, 0) about the y axis.
    upperArm->SetRotate(EnMatrix3(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    // An update with a mesh process at a new time computes the skins' bone matrices.
    EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
    process->SetTime(1.0f);
    m_spRoot->UpdateWithProcess(*process);
    EnPointer<EnPixelData> raised(Shoot("kit_player_raised"));
    ASSERT_TRUE(raised);
    f32 handAfter[3], along[3];
    pixel(raised, hand, handAfter);
    const EnPoint3 offset = forearm - shoulder;
    pixel(raised, shoulder + EnPoint3(-offset.m_fZ, offset.m_fY, offset.m_fX), along);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(handAfter[c], sky[c], 4.0f) << "the hand's old place shows the sky, channel " << c;
        EXPECT_NEAR(along[c], skin[c], 4.0f) << "the raised forearm keeps its lit skin, channel " << c;
    }
}

// His skins drawn by the card (hardware mode: the renderer uploads the modifiers' bone matrices) and by the task
// pool (software mode: the kernels write his positions and normals) give the same picture: the right upper arm and
// the left thigh turned a quarter, the turned forearm lit as the skin's material and the sun make it, its bind-pose
// place showing what stands behind it.
TEST_F(ZrEsfArtDrawingTest, TheFootballerIsSkinnedAlikeInHardwareAndInSoftware)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadKitPlayer(travel));
    EnAVObject* arm = m_spRoot->GetObjectByName(EnFixedString("Bip01 R UpperArm"));
    EnAVObject* thigh = m_spRoot->GetObjectByName(EnFixedString("Bip01 L Thigh"));
    ASSERT_TRUE(arm && thigh);
    const EnPoint3 shoulder = arm->GetWorldTranslate();
    const EnPoint3 forearm(shoulder.m_fX, -0.047f, 1.03f);
    // (0, 0, -1) turns to (-1, 0, 0) for the right arm, to (1, 0, 0) for the left leg.
    arm->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
    thigh->SetRotate(EnMatrix3(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f));

    std::vector<EnMesh*> meshes;
    EnPtrList<EnAVObject> found;
    m_spRoot->CollectObjectsOfExactType(&EnMesh::ms_RTTI, found);
    for (auto* node = found.GetHeadPos(); node; node = node->m_pkNext)
        if (auto* mesh = EnDynamicCast<EnMesh>(node->m_pkElement))
            if (mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                meshes.push_back(mesh);
    ASSERT_GE(meshes.size(), 7u);
    auto frame = [&](bool software, f32 time, const char* name) -> EnPixelData* {
        for (EnMesh* mesh : meshes) {
            auto* skin = static_cast<EnSkinningMeshModifier*>(mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
            EXPECT_TRUE(mesh->DetachModifier(skin));
            skin->SetSkinFlags(software ? EnSkinningMeshModifier::SOFTWARE_SKINNING : 0);
            EXPECT_TRUE(mesh->AttachModifier(skin)) << mesh->GetName().GetString();
            mesh->SetMaterialNeedsUpdate(true);
        }
        EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
        process->SetTime(time);
        m_spRoot->UpdateWithProcess(*process);
        return Shoot(name);
    };
    EnPointer<EnPixelData> hardware(frame(false, 1.0f, "kit_player_hardware"));
    EnPointer<EnPixelData> software(frame(true, 2.0f, "kit_player_software"));
    ASSERT_TRUE(hardware && software);
    u32 worst = 0;
    for (u32 y = 0; y < HEIGHT; ++y)
        for (u32 x = 0; x < WIDTH; ++x)
            for (u32 c = 0; c < 3; ++c) {
                const i32 a = m_kRenderer.Channel(hardware, x, y, c), b = m_kRenderer.Channel(software, x, y, c);
                worst = std::max(worst, u32(std::abs(a - b)));
            }
    EXPECT_LE(worst, 2u) << "the largest difference of a channel between the two pictures";

    auto pixel = [this](const EnPixelData* shot, const EnPoint3& p, f32 out[3]) { PixelAt(shot, p, out); };
    // The front of the turned forearm still faces the camera, (0, -1, 0): lit by N.L = travel.y.
    f32 texel[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Character/Player/Skin/SkinMedium.dds", texel));
    const EnPoint3 offset = forearm - shoulder;
    for (const EnPixelData* shot : {hardware.Get(), software.Get()}) {
        f32 turned[3], bind[3], behind[3];
        pixel(shot, shoulder + EnPoint3(offset.m_fZ, offset.m_fY, -offset.m_fX), turned);
        pixel(shot, forearm, bind);
        pixel(shot, forearm + EnPoint3(-0.3f, 0.0f, 0.0f), behind);
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_NEAR(turned[c], 255.0f * Lit(1.0f, texel[c], travel.m_fY), 4.0f) << "the forearm, channel " << c;
            EXPECT_NEAR(bind[c], behind[c], 4.0f) << "the forearm's bind-pose place, channel " << c;
        }
    }
    for (EnMesh* mesh : meshes) {
        auto* skin = static_cast<EnSkinningMeshModifier*>(mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
        mesh->DetachModifier(skin);
        skin->SetSkinFlags(0);
        mesh->AttachModifier(skin);
    }
}

// The footballer played by a controller manager: a sequence turns his right upper arm from its bind pose a quarter
// about his forward axis (raising it sideways) over a second with LINEAR keys. At 0.5 s the bone's local rotation is
// the keys' slerp midpoint, his hand stands where the 45 degree turn carries it and shows his lit skin, and its
// bind-pose place shows the sky. Cross-faded at half-way into a sequence holding the arm down, the arm stands at half
// that turn: the end of the sleeveless arm lies where forward kinematics puts it, within 2 pixels.
TEST_F(ZrEsfArtDrawingTest, TheFootballerPlaysASequenceUnderAControllerManagerAndCrossFadesIt)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    ASSERT_TRUE(LoadKitPlayer(travel));
    auto* arm = EnDynamicCast<EnNode>(m_spRoot->GetObjectByName(EnFixedString("Bip01 R UpperArm")));
    EnAVObject* hand = m_spRoot->GetObjectByName(EnFixedString("Bip01 R Hand"));
    ASSERT_TRUE(arm && hand && arm->GetParent());
    const EnPoint3 shoulder = arm->GetWorldTranslate();
    const EnPoint3 handBind = hand->GetWorldTranslate();
    // The arm's skin ends 0.77 m above the ground; its front faces the camera along -y.
    const EnPoint3 front(0.0f, -0.047f, 0.0f);
    const f32 armEnd = shoulder.m_fZ - 0.77f;

    // A turn of the world about +y carries the hanging arm (0, 0, -1) out to (-1, 0, 0); as the bone's local
    // rotation: parent^T * turn * parent * bind.
    const auto turnAboutY = [](f32 angle) {
        const f32 c = std::cos(angle), s = std::sin(angle);
        return EnMatrix3(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
    };
    const EnMatrix3 parent = arm->GetParent()->GetWorldRotate();
    const EnMatrix3 bindLocal = arm->GetRotate();
    EnQuaternion bind, raised;
    bind.FromRotation(bindLocal);
    raised.FromRotation(parent.TransposeTimes(turnAboutY(1.5707963f) * parent * bindLocal));
    // Forward kinematics: the world turn of the arm whose local rotation is m, carrying the bind-pose points.
    const auto worldTurn = [&](const EnMatrix3& m) { return parent * m * bindLocal.Transpose() * parent.Transpose(); };
    const auto keys = [&](const EnQuaternion& end) {
        auto* evaluator = new EnTransformEvaluator;
        evaluator->SetIDTag(EnEvaluator::IDTag(EnFixedString("Bip01 R UpperArm"), EnFixedString(),
                                               EnFixedString("EnTransformController"), EnFixedString(),
                                               EnFixedString()));
        auto* k = static_cast<EnRotKey*>(
            EnAnimationKey::GetCell(EnAnimationKey::ROTATION_KEY, EnAnimationKey::LINEAR).m_pfnNewArray(2));
        k[0].m_fTime = 0.0f, k[0].m_kQuat = bind;
        k[1].m_fTime = 1.0f, k[1].m_kQuat = end;
        evaluator->SetRotKeys(k, 2, EnAnimationKey::LINEAR);
        return evaluator;
    };
    EnPointer<EnSequenceData> raise = new EnSequenceData(EnFixedString("Raise"), 1.0f, EnSequenceData::CLAMP);
    raise->AddEvaluator(keys(raised));
    EnPointer<EnSequenceData> down = new EnSequenceData(EnFixedString("Down"), 1.0f, EnSequenceData::CLAMP);
    down->AddEvaluator(keys(bind));
    EnPointer<EnControllerManager> manager = new EnControllerManager(m_spRoot, false);
    ASSERT_TRUE(manager->AddSequenceData(raise));
    ASSERT_TRUE(manager->AddSequenceData(down));
    const auto play = [&](EnSequenceData* data, f32 easeIn) {
        return manager->ActivateSequence(data, 0, 1.0f, easeIn, nullptr, EnControllerManager::DATA_FREQUENCY,
                                         EnControllerSequence::UNSET, false, false);
    };
    // The manager sits on the footballer's root: an update of his scene updates it, then his bones and skins.
    const auto update = [&](f32 time) {
        EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
        process->SetTime(time);
        m_spRoot->UpdateWithProcess(*process);
    };
    auto pixel = [this](const EnPixelData* shot, const EnPoint3& p, f32 out[3]) { PixelAt(shot, p, out); };
    f32 texel[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Character/Player/Skin/SkinMedium.dds", texel));

    ASSERT_TRUE(play(raise, 0.0f));
    update(0.0f);
    update(0.5f);
    const EnMatrix3 midpoint = EnQuaternion::Slerp(0.5f, bind, raised).ToRotation();
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(arm->GetRotate().m_afEntry[r][c], midpoint.m_afEntry[r][c], 1e-6) << r << c;
    const EnPoint3 handAt45 = shoulder + worldTurn(midpoint) * (handBind - shoulder);
    EXPECT_NEAR(hand->GetWorldTranslate().m_fX, handAt45.m_fX, 1e-5) << "forward kinematics";
    EXPECT_NEAR(hand->GetWorldTranslate().m_fY, handAt45.m_fY, 1e-5) << "forward kinematics";
    EXPECT_NEAR(hand->GetWorldTranslate().m_fZ, handAt45.m_fZ, 1e-5) << "forward kinematics";
    EnPointer<EnPixelData> half(Shoot("kit_player_sequence_half"));
    ASSERT_TRUE(half);
    f32 skin[3], bindPlace[3], sky[3];
    pixel(half, handAt45 + front, skin);
    pixel(half, handBind + front, bindPlace);
    // Beside the bind-pose place, outward and below the raised arm: the sky at the hand's height.
    pixel(half, handBind + front + EnPoint3(-0.3f, 0.0f, -0.1f), sky);
    ASSERT_GT(sky[2], skin[2] + 40.0f) << "the skin is not the sky";
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(skin[c], 255.0f * Lit(1.0f, texel[c], travel.m_fY), 4.0f) << "the hand's skin, channel " << c;
        EXPECT_NEAR(bindPlace[c], sky[c], 4.0f) << "the hand's bind-pose place, channel " << c;
    }

    // A cross-fade over a second, seen at its half: the raise eases out while the held arm eases in.
    manager->DeactivateAll(0.0f);
    update(1.0f);
    ASSERT_EQ(manager->GetActiveCount(), 0u);
    EnControllerSequence* fading = play(raise, 0.0f);
    ASSERT_TRUE(fading);
    update(10.0f);
    ASSERT_TRUE(fading->Deactivate(1.0f, false, false, true));
    ASSERT_TRUE(play(down, 1.0f));
    update(10.0f);
    update(10.5f);
    EXPECT_EQ(manager->GetAppliedCount(), 2u) << "both sequences blend";
    EXPECT_FLOAT_EQ(fading->GetEaseSpinner(), 0.5f);
    // Equal shares of the raise at 0.5 s and the held arm: their normalised sum, half the 45 degree turn.
    const EnQuaternion atHalf = EnQuaternion::Slerp(0.5f, bind, raised);
    EnQuaternion blend(atHalf.m_fW + bind.m_fW, atHalf.m_fX + bind.m_fX, atHalf.m_fY + bind.m_fY,
                       atHalf.m_fZ + bind.m_fZ);
    blend.Normalize();
    const EnMatrix3 quarter = blend.ToRotation();
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(arm->GetRotate().m_afEntry[r][c], quarter.m_afEntry[r][c], 1e-4) << r << c;
    EXPECT_NEAR(worldTurn(quarter).m_afEntry[0][0], std::cos(0.39269908f), 1e-5) << "half of 45 degrees";
    EnPointer<EnPixelData> faded(Shoot("kit_player_sequence_crossfade"));
    ASSERT_TRUE(faded);
    // Along the arm's axis at half of the 45 degree turn, the last skin pixel before the sky is its end.
    const EnPoint3 axis = worldTurn(quarter) * EnPoint3(0.0f, 0.0f, -1.0f);
    f32 endX = 0.0f, endY = 0.0f, x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_kRenderer.Project(shoulder + axis * armEnd + front, endX, endY));
    f32 inside[3];
    pixel(faded, shoulder + axis * (armEnd - 0.08f) + front, inside);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(inside[c], 255.0f * Lit(1.0f, texel[c], travel.m_fY), 4.0f) << "the hand, channel " << c;
    f32 lastSkin = -1.0f;
    for (f32 d = armEnd - 0.08f; d < armEnd + 0.08f; d += 0.0005f) {
        f32 got[3];
        pixel(faded, shoulder + axis * d + front, got);
        // Nearer the skin than the sky in blue.
        if (std::fabs(got[2] - inside[2]) < std::fabs(got[2] - sky[2]))
            lastSkin = d;
        else
            break;
    }
    ASSERT_GT(lastSkin, 0.0f);
    ASSERT_TRUE(m_kRenderer.Project(shoulder + axis * lastSkin + front, x, y));
    EXPECT_LE(std::hypot(x - endX, y - endY), 2.0f) << "the arm's end on the screen against its place";
    manager->SetTarget(nullptr);
}

namespace
{
std::string Attribute(const ZrXmlNode* node, const char16_t* name)
{
    ZrString16 value;
    return node->GetAttribute(name, value) ? std::string(ZrToUtf8(value).CStr()) : std::string();
}

// A generated file of the build tree's data by its data path.
std::string DataFile(const std::string& dataPath)
{
    std::string path = std::string(BTV_GAMEDATA_DIR) + "/" + dataPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

ZrRefPtr<ZrXmlNode> DataDocument(const std::string& dataPath)
{
    std::string text;
    if (!ZrToolReadFile(DataFile(dataPath).c_str(), &text))
        return nullptr;
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

// The first element, depth first, whose tag and "name" attribute are the given ones.
const ZrXmlNode* Named(const ZrXmlNode* node, const char* tag, const char* name)
{
    if (ZrToUtf8(node->GetName()) == ZrString8(tag) && Attribute(node, u"name") == name)
        return node;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        if (const ZrXmlNode* found = Named(node->GetChild(i), tag, name))
            return found;
    return nullptr;
}

// The generic file a footballer plays for the label standing, by the animation documents.
std::string PlayersFile(const char* label)
{
    ZrRefPtr<ZrXmlNode> animations = DataDocument(ZrAnimDescription::ANIMATIONS_PATH);
    for (u32 i = 0; animations && i < animations->GetChildCount(); ++i) {
        ZrRefPtr<ZrXmlNode> file = DataDocument(Attribute(animations->GetChild(i), u"path"));
        const ZrXmlNode* animation = file ? Named(file.Get(), "animation", label) : nullptr;
        const ZrXmlNode* players = animation ? Named(animation, "target", "Players") : nullptr;
        const ZrXmlNode* standing = players ? Named(players, "character_state", "standing") : nullptr;
        if (const ZrXmlNode* generic = standing ? Named(standing, "path", "generic") : nullptr)
            return Attribute(generic, u"path");
    }
    return std::string();
}

// A ".kf" file's sequence as the game loads it; the bytes stay with it.
struct KeyFrames
{
    std::vector<u8> m_kBytes;
    EnPointer<EnSequenceData> m_spData;
    bool Load(const std::string& dataPath)
    {
        std::string text;
        if (!ZrToolReadFile(DataFile(dataPath).c_str(), &text))
            return false;
        m_kBytes.assign(text.begin(), text.end());
        EnStream stream;
        if (!stream.LoadFromMemory(m_kBytes.data(), u32(m_kBytes.size())) || stream.GetObjectCount() == 0)
            return false;
        m_spData = EnDynamicCast<EnSequenceData>(stream.GetObjectAt(0));
        return m_spData != nullptr;
    }
};

EnPoint3 At(const EnTransform& world, const f32 point[3])
{
    return world.TransformPoint(EnPoint3(point[0], point[1], point[2]));
}
} // namespace

// End to end: the footballer on the shared skeleton plays the standing kick of the ball interaction data through the
// game's controller manager, by name. At its "touchball" key the right shoe's sole point, by forward kinematics
// from the file's keys, meets the entry's pin; the drawn shoe stands there in its lit colour and its bind-pose place
// shows what is behind him. A quarter of the run cycle puts the knees where the keys say. The same sequence on the
// recording device gives the same bones bit for bit.
TEST_F(ZrEsfArtDrawingTest, TheFootballerKicksTheBallThroughTheControllerManagerWhereTheDataPinsIt)
{
    ZrRefPtr<ZrXmlNode> ball = DataDocument(ZrAnimDescription::BALL_INTERACTION_DATA_PATH);
    ASSERT_TRUE(ball);
    const ZrXmlNode* entry = Named(ball.Get(), "animation", "BALL_KICK");
    ASSERT_TRUE(entry);
    const auto number = [entry](const char16_t* name) { return std::strtof(Attribute(entry, name).c_str(), nullptr); };
    const f32 touch = number(u"time_to_touch_ball");
    const EnPoint3 pin(number(u"ball_pin_x"), number(u"ball_pin_y"), 0.0f);
    const f32 zMin = number(u"ball_pin_z_min"), zMax = number(u"ball_pin_z_max");
    KeyFrames kick, run;
    ASSERT_TRUE(kick.Load(PlayersFile("BALL_KICK")));
    ASSERT_TRUE(run.Load(PlayersFile("RUN")));
    ASSERT_EQ(kick.m_spData->GetTextKeyTime(EnFixedString("touchball")), touch);

    // Seen from in front, on his left and above, so that neither leg hides the right shoe's bind-pose place.
    EnPoint3 travel(0.3f, 0.8f, -0.5f);
    travel.Normalize();
    const EnPoint3 camera(1.6f, -1.8f, 1.3f), target(-0.05f, -0.2f, 0.25f);
    struct Played
    {
        std::map<std::string, EnTransform> m_kWorlds;
        EnPointer<EnPixelData> m_spKick, m_spRun;
        f32 m_fRunKeyTime = 0.0f;
    };
    // Plays the kick to its touch and the run to a quarter of its cycle through one manager on the root.
    const auto play = [&](bool draw, Played& out) {
        ASSERT_TRUE(LoadKitPlayer(travel, camera, target));
        ZrSceneGraphNode node(nullptr, m_spRoot);
        ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(nullptr, &node, false, 0.0f));
        ZrRefPtr<ZrEngineSequenceData> kickData(new ZrEngineSequenceData(kick.m_spData));
        ZrRefPtr<ZrEngineSequenceData> runData(new ZrEngineSequenceData(run.m_spData));
        ASSERT_TRUE(manager->AddSequenceData(kickData.Get()));
        ASSERT_TRUE(manager->AddSequenceData(runData.Get()));
        const auto update = [&](f32 time) {
            EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
            process->SetTime(time);
            m_spRoot->UpdateWithProcess(*process);
        };
        ZrEngineControllerSequence* kicking = manager->ActivateSequenceByName(
            kickData->GetName().CStr(), 0, 1.0f, 0.0f, 0, "", -1.0f, 0.0f, -1.0f, 0);
        ASSERT_TRUE(kicking);
        update(0.0f);
        update(touch / kicking->GetFrequency());
        EXPECT_NEAR(kicking->GetCurrentTime(), touch, 1e-5f);
        for (const char* bone : {"Bip01", "Bip01 R Thigh", "Bip01 R Calf", "Bip01 R Foot", "Bip01 L Foot"})
            if (EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(bone)))
                out.m_kWorlds[std::string("kick ") + bone] = object->GetWorldTransform();
        if (draw)
            out.m_spKick = Shoot("kit_player_ball_kick");
        // Stopped, the kick leaves the manager's list at its next update, which also brings its time to 10 s.
        manager->DeactivateAll(0.0f);
        ZrUpdateContext context;
        context.SetUpdateTime(10.0f);
        manager->Update(context);
        ASSERT_EQ(manager->GetSequenceCount(), 0u);
        ZrEngineControllerSequence* running = manager->ActivateSequenceByName(
            runData->GetName().CStr(), 0, 1.0f, 0.0f, 0, "", -1.0f, 0.0f, -1.0f, 0);
        ASSERT_TRUE(running);
        update(10.0f);
        update(10.0f + 0.25f * running->GetTimeRatio());
        out.m_fRunKeyTime = running->GetCurrentTime();
        for (const char* bone : {"Bip01 R Calf", "Bip01 L Calf", "Bip01 R Foot", "Bip01 L Foot"})
            if (EnAVObject* object = m_spRoot->GetObjectByName(EnFixedString(bone)))
                out.m_kWorlds[std::string("run ") + bone] = object->GetWorldTransform();
        if (draw)
            out.m_spRun = Shoot("kit_player_run_quarter");
        manager->Release();
    };

    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    Played drawn;
    std::map<std::string, EnTransform> bind;
    {
        ASSERT_TRUE(LoadKitPlayer(travel, camera, target));
        ZrBindLocals(m_spRoot, bind);
        Forget();
    }
    ASSERT_TRUE(bind.count("Bip01 NonAccum") && bind.count("Bip01 R Foot")) << "the shared skeleton";
    play(true, drawn);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(drawn.m_spKick && drawn.m_spRun);

    // Forward kinematics from the kick's keys at the touch.
    std::map<std::string, EnTransform> locals = bind, worlds;
    ASSERT_TRUE(ZrKeyLocals(*kick.m_spData, touch, locals));
    ZrKeyedWorlds(m_spRoot, m_spRoot->GetParent() ? m_spRoot->GetParent()->GetWorldTransform() : EnTransform(),
                locals, worlds);
    const EnTransform& foot = worlds["Bip01 R Foot"];
    // The engine stands within a millimetre of the keys: its clock reaches the key time within a float's rounding.
    EXPECT_NEAR(drawn.m_kWorlds["kick Bip01 R Foot"].m_kTranslate.m_fX, foot.m_kTranslate.m_fX, 1e-3f);
    EXPECT_NEAR(drawn.m_kWorlds["kick Bip01 R Foot"].m_kTranslate.m_fY, foot.m_kTranslate.m_fY, 1e-3f);
    EXPECT_NEAR(drawn.m_kWorlds["kick Bip01 R Foot"].m_kTranslate.m_fZ, foot.m_kTranslate.m_fZ, 1e-3f);
    const EnPoint3 sole = At(foot, ZrAnimDescription::FOOT_STRIKE);
    // The pin is forward and left of the player: the skeleton faces -y with its left at +x.
    EXPECT_LE(std::hypot(-sole.m_fY - pin.m_fX, sole.m_fX - pin.m_fY), 0.03f) << "the sole meets the pin";
    EXPECT_GE(sole.m_fZ, zMin);
    EXPECT_LE(sole.m_fZ, zMax);

    // The shoe's box is skinned to the foot alone: its centre rides with the foot from the bind pose.
    std::map<std::string, EnTransform> bindWorlds;
    ZrKeyedWorlds(m_spRoot, m_spRoot->GetParent() ? m_spRoot->GetParent()->GetWorldTransform() : EnTransform(), bind,
                bindWorlds);
    const EnPoint3 shoeBind(-0.1f, -0.04f, 0.045f);
    const EnPoint3 shoeInFoot = bindWorlds["Bip01 R Foot"].Invert().TransformPoint(shoeBind);
    const EnPoint3 shoe = foot.TransformPoint(shoeInFoot);
    // The face the camera's ray through the shoe's centre meets: the box (0.11 x 0.27 x 0.09 m about its centre)
    // is upright in the foot's bind frame.
    const EnMatrix3& bindFoot = bindWorlds["Bip01 R Foot"].m_kRotate;
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            ASSERT_NEAR(bindFoot.m_afEntry[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    const EnTransform toFoot = foot.Invert();
    const EnPoint3 from = toFoot.TransformPoint(camera);
    const EnPoint3 along = toFoot.TransformPoint(shoe) - from;
    const f32 half[3] = {0.055f, 0.135f, 0.045f};
    const f32 o[3] = {from.m_fX, from.m_fY, from.m_fZ}, d[3] = {along.m_fX, along.m_fY, along.m_fZ};
    const f32 c3[3] = {shoeInFoot.m_fX, shoeInFoot.m_fY, shoeInFoot.m_fZ};
    f32 enter = -1e9f;
    u32 axis = 0;
    for (u32 a = 0; a < 3; ++a) {
        const f32 t0 = (c3[a] - half[a] - o[a]) / d[a], t1 = (c3[a] + half[a] - o[a]) / d[a];
        if (std::min(t0, t1) > enter)
            enter = std::min(t0, t1), axis = a;
    }
    f32 n[3] = {0.0f, 0.0f, 0.0f};
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    const EnPoint3 normal = foot.m_kRotate * EnPoint3(n[0], n[1], n[2]);
    const f32 nDotL = -(normal.m_fX * travel.m_fX + normal.m_fY * travel.m_fY + normal.m_fZ * travel.m_fZ);
    // The boots' narrow highlight (shine 20) stays under a level there, so the diffuse light alone makes the colour.
    EnPoint3 view = camera - shoe, light = travel * -1.0f;
    view.Normalize();
    EnPoint3 halfway = view + light;
    halfway.Normalize();
    const f32 nDotH = std::max(0.0f, normal.m_fX * halfway.m_fX + normal.m_fY * halfway.m_fY + normal.m_fZ * halfway.m_fZ);
    ASSERT_LT(255.0f * 0.3f * std::pow(nDotH, 20.0f), 1.0f) << "face " << axis;
    const f32 lit = 255.0f * Lit(0.12f, 1.0f, nDotL);
    f32 shoeColour[3], bindPlace[3], behind[3];
    PixelAt(drawn.m_spKick, shoe, shoeColour);
    PixelAt(drawn.m_spKick, shoeBind, bindPlace);
    // Level with the bind-pose place, 300 pixels further out on his right, past the kicking shoe, where nothing of
    // him stands.
    f32 bx = 0.0f, by = 0.0f;
    ASSERT_TRUE(m_kRenderer.Project(shoeBind, bx, by));
    ASSERT_GT(bx, 300.0f);
    for (u32 c = 0; c < 3; ++c)
        behind[c] = m_kRenderer.Channel(drawn.m_spKick, u32(bx) - 300, u32(by), c);
    ASSERT_GT(std::fabs(behind[2] - lit), 40.0f) << "the shoe is not the background";
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(shoeColour[c], lit, 4.0f) << "the kicking shoe's lit colour, channel " << c;
        EXPECT_NEAR(bindPlace[c], behind[c], 4.0f) << "the shoe's bind-pose place, channel " << c;
    }

    // A quarter of the run cycle: the knees (the calves' origins) where forward kinematics from its keys puts them,
    // each drawn over by his legs. A knee stands where the sock's top meets the knee's skin, so its pixel has the hue
    // of one of them, lit or shaded: the skin texture's or the kit's (socks and shorts wear it).
    f32 skinTexel[3] = {}, kitTexel[3] = {};
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Character/Player/Skin/SkinMedium.dds", skinTexel));
    ASSERT_TRUE(ZrMeanDxt1(std::string(BTV_GAMEDATA_DIR) + "/Character/Player/Kit/KitBase.dds", kitTexel));
    const auto hueGap = [](const f32 a[3], const f32 b[3]) {
        const f32 ta = std::max({a[0], a[1], a[2]}), tb = std::max({b[0], b[1], b[2]});
        f32 gap = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            gap = std::max(gap, std::fabs(a[c] / ta - b[c] / tb));
        return gap;
    };
    EXPECT_NEAR(drawn.m_fRunKeyTime, 0.25f * run.m_spData->GetDuration(), 1e-4f);
    std::map<std::string, EnTransform> runLocals = bind, runWorlds;
    ASSERT_TRUE(ZrKeyLocals(*run.m_spData, drawn.m_fRunKeyTime, runLocals)) << "the run keys its quarter";
    ZrKeyedWorlds(m_spRoot, m_spRoot->GetParent() ? m_spRoot->GetParent()->GetWorldTransform() : EnTransform(),
                runLocals, runWorlds);
    for (const char* calf : {"Bip01 R Calf", "Bip01 L Calf"}) {
        SCOPED_TRACE(calf);
        const EnPoint3 knee = drawn.m_kWorlds[std::string("run ") + calf].m_kTranslate;
        const EnPoint3 keyed = runWorlds[calf].m_kTranslate;
        EXPECT_NEAR(knee.m_fX, keyed.m_fX, 1e-3f);
        EXPECT_NEAR(knee.m_fY, keyed.m_fY, 1e-3f);
        EXPECT_NEAR(knee.m_fZ, keyed.m_fZ, 1e-3f);
        f32 seen[3];
        PixelAt(drawn.m_spRun, knee, seen);
        f32 gap = 0.0f;
        for (u32 c = 0; c < 3; ++c)
            gap = std::max(gap, std::fabs(seen[c] - behind[c]));
        EXPECT_GT(gap, 20.0f) << "the knee shows his leg";
        ASSERT_GT(std::max({seen[0], seen[1], seen[2]}), 20.0f) << "the knee is lit enough to show its hue";
        EXPECT_LT(std::min(hueGap(seen, skinTexel), hueGap(seen, kitTexel)), 0.05f)
            << "the knee shows the skin's or the sock's colour: " << seen[0] << " " << seen[1] << " " << seen[2];
    }

    // The same on the recording device, without drawing: the same bones, bit for bit.
    Forget();
    m_kRenderer.Drop();
    ASSERT_TRUE(m_kRenderer.Make(WIDTH, HEIGHT, false));
    Played headless;
    play(false, headless);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(headless.m_kWorlds.size(), drawn.m_kWorlds.size());
    for (const auto& bone : drawn.m_kWorlds)
        EXPECT_EQ(std::memcmp(&bone.second, &headless.m_kWorlds[bone.first], sizeof(EnTransform)), 0) << bone.first;
}
