// ZrArrowEntity drawn on the OpenGL device (offscreen): the game's arrow file, a run from a player at A to a point B,
// shows its colour on the ground between them, its head at B pointing on, and nothing beyond either end; a pass runs to the receiver's feet over
// its raised middle; the selection circle file rings a player's feet in its colour, the feet themselves left clear,
// and follows him; a zero-length run hides its band; two arrows of one file keep their own colours.
#include "screens/match/commands/ZrArrowEntity.h"

#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererManager.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrTypes.h"
#include "render/ZrCullingProcess.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrEntityFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr u32 WIDTH = 640;
constexpr u32 HEIGHT = 360;
const char16_t* const ARROW_FILE = u"Object\\GUI\\Arrows\\XML\\Arrow.xml";
const char16_t* const TARGET_FILE = u"Object\\GUI\\Arrows\\XML\\Target.xml";

class ArrowDrawnTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        ZrEsfManager::Create();
    }
    void TearDown() override
    {
        m_kFrame = nullptr;
        m_spCamera = nullptr;
        m_spRoot = nullptr;
        m_akEntities.clear();
        m_kRenderer.Drop();
        ZrEsfManager::Destroy();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }

    ZrRefPtr<ZrArrowEntity> Load(const char16_t* file)
    {
        ZrRefPtr<ZrObject> object =
            ZrEntityFactory::CreateFromStream(nullptr, ZrPath(file), ZrArrowEntity::GetStaticRtti(), nullptr);
        ZrRefPtr<ZrArrowEntity> arrow(ZrRttiKindCast<ZrArrowEntity>(object.Get()));
        if (arrow)
            m_akEntities.push_back(arrow);
        return arrow;
    }

    // A stand-in player: an entity placed by its own model (an entity keeps its place in its scene object); the
    // model is not drawn.
    static ZrRefPtr<ZrEntity> Player(const ZrVec3& at)
    {
        ZrRefPtr<ZrEntity> player = ZrEntityFactory::CreateSimpleModel(
            ZrPath(u"Object\\GUI\\Arrows\\Model\\Ball_Target.esf"), ZrEntity::GetStaticRtti());
        EXPECT_TRUE(player);
        if (player)
            player->SetTranslation(at);
        return player;
    }

    // Every loaded arrow's model under one root, seen from behind and above the pitch's point (5, 0).
    void Frame()
    {
        m_spRoot = new EnNode;
        for (const ZrRefPtr<ZrArrowEntity>& arrow : m_akEntities) {
            arrow->UpdateShape();
            ZrSceneGraphNode* top = arrow->GetSceneObject() ? arrow->GetSceneObject()->GetSceneGraphRoot() : nullptr;
            ASSERT_NE(top, nullptr);
            m_spRoot->AttachChild(top->GetEngineObject());
        }
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        // The bands' skins follow their nodes once a mesh process computes the bone matrices.
        EnPointer<EnUpdateProcess> skins = new EnMeshUpdateProcess;
        skins->SetTime(++m_fTime);
        m_spRoot->UpdateWithProcess(*skins);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
        m_spCamera = new EnCamera;
        m_spCamera->SetTranslate(EnPoint3(5.0f, -14.0f, 16.0f));
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 200.0f, false));
        m_spCamera->UpdateWithProcess(*process);
        ASSERT_TRUE(m_spCamera->LookAtWorldPoint(EnPoint3(5.0f, 2.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)));
        m_spCamera->UpdateWithProcess(*process);
        // Culled as the game's scene view is: the skins' bounds must follow their nodes.
        EnPointer<En3DRenderView> view =
            new En3DRenderView(m_spCamera, new ZrCullingProcess(nullptr, ZrRendererManager::BuildExcludeMask()));
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        click->SetUseRendererBackgroundColor(false);
        click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 1.0f));
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        m_kFrame = new EnRenderFrame;
        m_kFrame->AppendRenderStep(step);
    }

    EnPixelData* Shoot(const char* name)
    {
        m_kFrame->Draw();
        EnPixelData* shot = m_kRenderer.Get()->TakeScreenShot(nullptr, nullptr);
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot((std::string(dir) + "/" + name + ".png").c_str(), 1);
        m_kFrame->Display();
        return shot;
    }

    // The pixel's channels (0..255) at a world point's projection.
    void PixelAt(const EnPixelData* shot, const ZrVec3& p, u32 out[3])
    {
        f32 x = 0.0f, y = 0.0f;
        ASSERT_TRUE(m_kRenderer.Project(EnPoint3(p.m_fX, p.m_fY, p.m_fZ), x, y));
        for (u32 c = 0; c < 3; ++c)
            out[c] = m_kRenderer.Channel(shot, u32(x), u32(y), c);
    }

    void ExpectColour(const EnPixelData* shot, const ZrVec3& p, u32 r, u32 g, u32 b, const char* what)
    {
        u32 rgb[3] = {};
        PixelAt(shot, p, rgb);
        const u32 want[3] = {r, g, b};
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(f32(rgb[c]), f32(want[c]), 4.0f)
                << what << " at (" << p.m_fX << ", " << p.m_fY << "), channel " << c;
    }

    EnOffscreenRenderer m_kRenderer;
    std::vector<ZrRefPtr<ZrArrowEntity>> m_akEntities;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnRenderFrame> m_kFrame;
    ZrPath m_kFolder;
    bool m_bEntered = false;
    f32 m_fTime = 0.0f;
};

TEST_F(ArrowDrawnTest, ARunShowsItsColourFromThePlayerToThePointAndTheCircleRingsAPlayersFeet)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // A run from A (0, 0) to B (10, 0) in green.
    ZrRefPtr<ZrEntity> runner = Player(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrEntity> selected = Player(ZrVec3(2.0f, 6.0f, 0.0f));
    ZrRefPtr<ZrArrowEntity> run = Load(ARROW_FILE);
    ASSERT_TRUE(run && runner && selected);
    ASSERT_NEAR(selected->GetTranslation().m_fY, 6.0f, 1e-6f);
    run->SetSource(runner.Get());
    run->SetTargetPosition(ZrVec3(10.0f, 0.0f, 0.0f));
    run->SetArrowType(ZrArrowEntity::TYPE_GO_TO);
    run->SetColour(ZrColor(0.0f, 1.0f, 0.0f));
    // A selected player at (2, 6) in his red circle.
    ZrRefPtr<ZrArrowEntity> circle = Load(TARGET_FILE);
    ASSERT_TRUE(circle);
    circle->SetSource(selected.Get());
    circle->SetTargetEntity(selected.Get());
    circle->SetArrowType(ZrArrowEntity::TYPE_TARGET);
    circle->SetColour(ZrColor(1.0f, 0.0f, 0.0f));
    Frame();
    EnPointer<EnPixelData> shot(Shoot("arrow_run_circle"));
    ASSERT_TRUE(shot);

    // Between A and B the band (0.1 m up, half a metre to either side of the line) shows green.
    for (f32 x : {1.0f, 3.0f, 5.0f, 7.0f, 9.0f})
        ExpectColour(shot, ZrVec3(x, 0.0f, 0.1f), 0, 255, 0, "the run's band");
    ExpectColour(shot, ZrVec3(5.0f, 0.35f, 0.1f), 0, 255, 0, "the band's side");
    // The head: its base across B, a metre to either side, its tip a metre beyond.
    for (const ZrVec3& p : {ZrVec3(10.2f, 0.7f, 0.1f), ZrVec3(10.2f, -0.7f, 0.1f), ZrVec3(10.8f, 0.0f, 0.1f)})
        ExpectColour(shot, p, 0, 255, 0, "the run's head");
    for (const ZrVec3& p : {ZrVec3(10.2f, 0.95f, 0.0f), ZrVec3(9.5f, 0.8f, 0.0f), ZrVec3(11.3f, 0.0f, 0.0f)})
        ExpectColour(shot, p, 0, 0, 0, "beside the head");
    // Beyond either end and beside the band: the cleared ground.
    for (const ZrVec3& p : {ZrVec3(-1.5f, 0.0f, 0.0f), ZrVec3(11.5f, 0.0f, 0.0f), ZrVec3(5.0f, 1.5f, 0.0f),
                            ZrVec3(5.0f, -1.5f, 0.0f)})
        ExpectColour(shot, p, 0, 0, 0, "off the run");
    // The circle: 0.8 m round his feet (the ring 0.2 m wide), red; his feet and beyond the ring clear.
    for (const ZrVec3& d : {ZrVec3(0.8f, 0.0f, 0.0f), ZrVec3(-0.8f, 0.0f, 0.0f), ZrVec3(0.0f, 0.8f, 0.0f),
                            ZrVec3(0.0f, -0.8f, 0.0f)})
        ExpectColour(shot, ZrVec3(2.0f + d.m_fX, 6.0f + d.m_fY, 0.1f), 255, 0, 0, "the selection ring");
    ExpectColour(shot, ZrVec3(2.0f, 6.0f, 0.0f), 0, 0, 0, "inside the ring");
    ExpectColour(shot, ZrVec3(3.4f, 6.0f, 0.0f), 0, 0, 0, "outside the ring");

    // The circle's player moves: the ring follows him; a zero-length run hides its band.
    selected->SetTranslation(ZrVec3(8.0f, 6.0f, 0.0f));
    run->SetTargetPosition(ZrVec3(0.0f, 0.0f, 0.0f));
    Frame();
    EnPointer<EnPixelData> moved(Shoot("arrow_moved"));
    ASSERT_TRUE(moved);
    ExpectColour(moved, ZrVec3(8.8f, 6.0f, 0.1f), 255, 0, 0, "the ring at his new place");
    ExpectColour(moved, ZrVec3(2.8f, 6.0f, 0.1f), 0, 0, 0, "the ring's old place");
    ExpectColour(moved, ZrVec3(5.0f, 0.0f, 0.1f), 0, 0, 0, "the hidden band");
}

TEST_F(ArrowDrawnTest, APassRunsToTheReceiverAndEachArrowKeepsItsColour)
{
    if (!m_kRenderer.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // A 10 m pass from (0, 0) to (10, 4) in blue, and a marking line from (0, 8) to (10, 8) in yellow.
    ZrRefPtr<ZrEntity> passer = Player(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrEntity> receiver = Player(ZrVec3(10.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrEntity> marker = Player(ZrVec3(0.0f, 8.0f, 0.0f));
    ZrRefPtr<ZrEntity> marked = Player(ZrVec3(10.0f, 8.0f, 0.0f));
    ZrRefPtr<ZrArrowEntity> pass = Load(ARROW_FILE);
    ZrRefPtr<ZrArrowEntity> mark = Load(ARROW_FILE);
    ASSERT_TRUE(pass && mark && passer && receiver && marker && marked);
    pass->SetSource(passer.Get());
    pass->SetTargetEntity(receiver.Get());
    pass->SetArrowType(ZrArrowEntity::TYPE_PASS);
    pass->SetColour(ZrColor(0.0f, 0.0f, 1.0f));
    mark->SetSource(marker.Get());
    mark->SetTargetEntity(marked.Get());
    mark->SetArrowType(ZrArrowEntity::TYPE_MARKING);
    mark->SetColour(ZrColor(1.0f, 1.0f, 0.0f));
    Frame();
    EnPointer<EnPixelData> shot(Shoot("arrow_pass_mark"));
    ASSERT_TRUE(shot);
    const ZrArrowEntity::Shape shape =
        ZrArrowEntity::ComputeShape(ZrArrowEntity::TYPE_PASS, passer->GetTranslation(), receiver->GetTranslation());
    // The pass's band runs from the passer's feet to the receiver's, over its raised middle, and stops there.
    ExpectColour(shot, ZrVec3(0.3f, 0.0f, 0.1f), 0, 0, 255, "the pass's start");
    ExpectColour(shot, ZrVec3(9.7f, 0.0f, 0.1f), 0, 0, 255, "the pass's end");
    const ZrVec3 middle(10.0f * shape.m_fMiddleFraction, 0.0f, shape.m_fMiddleHeight);
    ExpectColour(shot, middle, 0, 0, 255, "the pass's raised middle");
    ExpectColour(shot, ZrVec3(11.5f, 0.0f, 0.0f), 0, 0, 0, "beyond the pass");
    ExpectColour(shot, ZrVec3(-1.5f, 0.0f, 0.0f), 0, 0, 0, "behind the passer");
    // The marking line in its own colour, ended by the marked man's ring.
    for (f32 x : {2.0f, 5.0f, 8.0f})
        ExpectColour(shot, ZrVec3(x, 8.0f, 0.1f), 255, 255, 0, "the marking line");
    ExpectColour(shot, ZrVec3(10.9f, 8.0f, 0.1f), 255, 255, 0, "the marked man's ring");
    ExpectColour(shot, ZrVec3(12.5f, 8.0f, 0.0f), 0, 0, 0, "beyond the marking line");
    ExpectColour(shot, ZrVec3(5.0f, 5.0f, 0.0f), 0, 0, 0, "between the arrows");
}
} // namespace
