// The squad's walk to the day's training exercises on the club grounds of a new career, drawn on the OpenGL device
// offscreen: the headless plan assigns the fit players, whose training behaviour walks them towards their exercises;
// a player seen from ahead of him mid-walk stands out of the grounds behind him (his chest reads otherwise with him
// hidden), faces his walk and plays his walking gait; dressed for training he wears his own face, his club's kit and
// his shirt number and name.
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnCamera.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrPlayerEntity.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestDrawnInterfaces.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using Frame = ZrClubGroundsFrame;
using Rgb = Frame::Rgb;

f32 Apart(const Rgb& a, const Rgb& b)
{
    f32 apart = 0.0f;
    for (u32 c = 0; c < 3; ++c)
        apart = std::max(apart, std::fabs(a.m_af[c] - b.m_af[c]));
    return apart;
}

class TrainingWalkDrawnTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        m_pFrame = std::make_unique<Frame>();
        if (!m_pFrame->StartRenderer())
            GTEST_SKIP() << "no OpenGL device";
        ZrTestStartDrawnInterfaces(m_bOwnGui);
        if (HasFatalFailure())
            return;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
        ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay\\People")));
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        m_bOwnGui = false;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_pFrame.reset();
        ZrTempFolderFixture::TearDown();
    }
    // One step of the screen and the interfaces; drawn when asked.
    void Step(bool draw, bool display = true)
    {
        m_kContext.SetUpdateTimeDelta(ZR_STEP);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + ZR_STEP);
        m_kScreen->Update(m_kContext);
        // The grounds' own camera control would turn the camera away: it is aimed again after each update.
        if (m_kAim)
            m_kAim();
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(ZR_STEP);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
        if (!draw)
            return;
        ZrRendererManager::Get()->RenderFrame();
        if (display)
            ZrRendererManager::Get()->DisplayFrame();
    }
    EnPixelData* Shoot(const char* name)
    {
        return m_pFrame->Shoot(name, [this](bool display) { Step(true, display); });
    }
    // The pixel of a point through the camera; false outside the frame.
    bool Project(const ZrVec3& at, u32& x, u32& y) const
    {
        EnCamera* camera = m_pkCamera->GetEnCamera();
        Frame::Projection p;
        p.m_kEye = camera->GetWorldTranslate();
        const EnMatrix3& r = camera->GetWorldRotate();
        p.m_kDirection = EnPoint3(r.m_afEntry[0][0], r.m_afEntry[1][0], r.m_afEntry[2][0]);
        p.m_kUp = EnPoint3(r.m_afEntry[0][1], r.m_afEntry[1][1], r.m_afEntry[2][1]);
        p.m_kRight = EnPoint3(r.m_afEntry[0][2], r.m_afEntry[1][2], r.m_afEntry[2][2]);
        p.m_kFrustum = camera->GetViewFrustum();
        f32 fx = 0.0f, fy = 0.0f;
        if (!p.Project(EnPoint3(at.m_fX, at.m_fY, at.m_fZ), fx, fy) || fx < 0.0f || fy < 0.0f ||
            fx >= f32(Frame::WIDTH) || fy >= f32(Frame::HEIGHT))
            return false;
        x = u32(fx);
        y = u32(fy);
        return true;
    }

    // The grounds of a new career loaded and drawn through their check camera, the squad in a row on the main
    // pitch's half, as in the headless walk, then the day's plan: the first player of the passing drill (the
    // longest walk but one, away from the row) in walker.
    void StartTheWalk(ZrUserSquadManager*& squad, ZrPlayerEntity*& walker)
    {
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_TRUE(m_kScreen->Initialize()) << ZrTestLogText(ZrLogger::ERROR);
        ZrLevel* level = m_kScreen->GetLevel();
        level->StartRendering();
        level->StartShadows();
        ZrActivity* main = level->GetMainActivity();
        ZrEntity* camera = main ? main->FindEntityByName(ZrString8("RenderCheckCamera")) : nullptr;
        ASSERT_TRUE(camera && ZrRttiClass::IsKindOf(camera->GetRtti(), ZrCamera::GetStaticRtti()));
        m_pkCamera = static_cast<ZrCamera*>(camera);
        level->SetActiveCamera(m_pkCamera);
        Step(false);
        Step(false);

        squad = ZrUserSquadManager::FindInLevel(level);
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
        ASSERT_TRUE(squad && manager && squad->GetNumPlayers() > 10);
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
            ASSERT_TRUE(player && player->GetAiComponent());
            player->GetAiComponent()->Reset();
            const ZrVec3 at = player->GetTranslation();
            player->SetTranslation(ZrVec3(-12.0f + f32(i), 12.0f, at.m_fZ));
        }
        Step(false);
        ZrHeadlessTrainingPlan plan;
        ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
        ASSERT_GT(plan.StartSession(level), 10u);
        walker = nullptr;
        for (u32 i = 0; i < squad->GetNumPlayers() && !walker; ++i) {
            auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
            const ZrTrainingExercise* exercise = player ? manager->GetAssignedTrainingExerciseOfPlayer(player) : nullptr;
            if (exercise && exercise->GetExerciseType() == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING))
                walker = player;
        }
        ASSERT_TRUE(walker);
    }

    // The walker wears the collections' model in his club's kit: his near head is his own face, one pair of boots,
    // his number and name printed on his shirt; drawn from in front of him and behind him (shot names front, behind).
    void ExpectHisFaceKitAndNumber(ZrUserSquadManager* squad, ZrPlayerEntity* walker, const char* front,
                                   const char* behind);

    static constexpr f32 ZR_STEP = 0.04f;
    std::unique_ptr<Frame> m_pFrame;
    bool m_bOwnGui = false;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrCamera* m_pkCamera = nullptr;
    ZrUpdateContext m_kContext;
    std::function<void()> m_kAim;
};
} // namespace

TEST_F(TrainingWalkDrawnTest, APlayerWalkingToHisExerciseIsDrawnFacingHisWalkAndStandsOutOfTheGroundsBehindHim)
{
    ZrSequenceManagerScope sequences;
    ZrUserSquadManager* squad = nullptr;
    ZrPlayerEntity* walker = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTheWalk(squad, walker));
    const ZrVec3 start = walker->GetTranslation();

    // Ten seconds of the walk, not drawn.
    ZrVec3 earlier;
    for (u32 i = 0; i < 250; ++i) {
        if (i == 245)
            earlier = walker->GetTranslation();
        Step(false);
    }
    ZrPersonAiComponent* ai = walker->GetAiComponent();
    ASSERT_TRUE(ai->IsFollowingPath()) << "still on his way";
    EXPECT_EQ(walker->GetAnimationComponent()->GetCurrentAnimation(), ZrLabel8("WALK"));
    const ZrVec3 at = walker->GetTranslation();
    EXPECT_GT(std::hypot(at.m_fX - start.m_fX, at.m_fY - start.m_fY), 5.0f) << "he walked";
    const ZrVec3 forward = walker->GetForward();
    const f32 walkX = at.m_fX - earlier.m_fX, walkY = at.m_fY - earlier.m_fY;
    ASSERT_GT(std::hypot(walkX, walkY), 0.1f);
    EXPECT_GT((walkX * forward.m_fX + walkY * forward.m_fY) / std::hypot(walkX, walkY), std::cos(0.26f))
        << "he faces his walk within 15 degrees";

    // Seen from 4 m ahead of him at his chest's height; the shot's frames move him on a little, so the camera is
    // aimed where he will stand and his chest is found after the shot.
    m_kContext.SetUpdateTimeDelta(0.0f);
    const auto aim = [&](const ZrVec3& p) {
        m_pkCamera->SetTranslation(ZrVec3(p.m_fX + 4.0f * forward.m_fX, p.m_fY + 4.0f * forward.m_fY, p.m_fZ + 1.4f));
        m_pkCamera->LookAt(ZrVec3(p.m_fX, p.m_fY, p.m_fZ + 1.1f));
    };
    m_kAim = [&]() { aim(walker->GetTranslation()); };
    // The rest of the squad walks its own ways across the view: hidden, so that only he stands between the camera
    // and the grounds.
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        if (squad->GetPlayerAt(i) != walker)
            squad->GetPlayerAt(i)->SetVisible(false);
    EnPointer<EnPixelData> seen(Shoot("training_walk_ahead"));
    ASSERT_TRUE(seen);
    const ZrVec3 now = walker->GetTranslation();
    u32 x = 0, y = 0;
    ASSERT_TRUE(Project(ZrVec3(now.m_fX + 0.17f * forward.m_fX, now.m_fY + 0.17f * forward.m_fY, now.m_fZ + 1.3f), x,
                        y))
        << "his chest is in the frame";

    const Rgb chest = Frame::Pixel(seen.Get(), x, y);
    EXPECT_GT(std::max({chest.m_af[0], chest.m_af[1], chest.m_af[2]}), 60.0f) << "lit";
    walker->SetVisible(false);
    EnPointer<EnPixelData> behind(Shoot("training_walk_behind"));
    ASSERT_TRUE(behind);
    EXPECT_GT(Apart(chest, Frame::Pixel(behind.Get(), x, y)), 24.0f) << "his chest stands out at " << x << "," << y;
    walker->SetVisible(true);
    m_kAim = nullptr;
}

namespace
{
// A kit colour slot of the player's first kit (his goalkeeper kit for a goalkeeper), as the player collection
// reads it: 16 bits of 5-6-5 at byte 8 + 2 * slot.
bool KitSlot(const ZrPlayerData& player, u32 slot, ZrColor& out)
{
    if (player.IsNull() || !player.HasSquad() || player.GetSquad().IsNull())
        return false;
    const u32 squad = player.GetSquad().GetRecord();
    const ZrDataBlock kit =
        player.IsFirstRoleGoalkeeper() ? ZrSquadsDataTable::GetKit1G(squad) : ZrSquadsDataTable::GetKit1(squad);
    if (!kit.m_pBytes || kit.m_uLength < 8 + 2 * slot + 2)
        return false;
    out = ZrSquadData::DecodeKitColour(kit.m_pBytes + 8 + 2 * slot);
    return true;
}


// How far a pixel lies from a colour lit by the factor light (pixel units per unit of colour): its largest
// channel's difference.
f32 OffLit(const Rgb& pixel, const ZrColor& colour, f32 light)
{
    const f32 c[3] = {colour.m_fR, colour.m_fG, colour.m_fB};
    f32 off = 0.0f;
    for (u32 i = 0; i < 3; ++i)
        off = std::max(off, std::fabs(pixel.m_af[i] - light * c[i]));
    return off;
}

// The engine application's texture services, which bake his number and name into his shirt's decal: made for the
// test when the process has none, let go after it.
struct TextureServices
{
    TextureServices()
    {
        ZrTextureUtils::Create();
        m_bTextures = !ZrTextureManager::Instance();
        if (m_bTextures)
            ZrTextureManager::Create();
        m_bBaker = !ZrTextureBakerManager::Get();
        if (m_bBaker)
            ZrTextureBakerManager::Create();
    }
    ~TextureServices()
    {
        if (m_bBaker)
            ZrTextureBakerManager::Destroy();
        if (m_bTextures)
            ZrTextureManager::Destroy();
        ZrTextureUtils::Destroy();
    }
    TextureServices(const TextureServices&) = delete;
    TextureServices& operator=(const TextureServices&) = delete;
    bool m_bTextures = false;
    bool m_bBaker = false;
};
} // namespace

// Dressed for training (the training activity's "Training" dresses, which an exercise of its own dressing mode
// puts on him), the player wears his training dresses, which the collections build and which take his club's kit:
// his near head is his own face (the face loader's, with its synthesised texture) under his hair baked in his own
// colour, he wears one pair of boots; seen from 3 m in front of him, the front of his chest reads his kit's shirt
// colour (its hue: the pixel's channels in the colour's proportions, lit by the grounds' lights), where the plain
// footballer's key texture read red; seen from 3 m behind him, rows across his back over the number's band read the
// kit's text colour (slot 8) and the shirt's (slot 0) in turn, strokes with the shirt between them.
TEST_F(TrainingWalkDrawnTest, DressedForTrainingAPlayerWearsHisFaceHisKitAndHisNumber)
{
    ZrSequenceManagerScope sequences;
    TextureServices services;
    ZrUserSquadManager* squad = nullptr;
    ZrPlayerEntity* walker = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTheWalk(squad, walker));
    for (u32 i = 0; i < 50; ++i)
        Step(false);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(m_kScreen->GetLevel());
    ASSERT_TRUE(training);
    training->SetTrainingVestOnPlayer(walker, false, ZrTrainingActivity::DRESSING_STANDARD_TRAINING_UNIFORM);
    Step(false);
    ASSERT_TRUE(walker->GetCurrentVisualMode() == ZrLabel8("Training"));
    ASSERT_NO_FATAL_FAILURE(ExpectHisFaceKitAndNumber(squad, walker, "training_exercise_front", "training_dress_back"));
}

// Out of his training dresses, on the grounds, the player's own model is the one the collections build as they build
// his training dresses: the same face, boots, kit, number and name (the grounds dress him as the presentation does).
TEST_F(TrainingWalkDrawnTest, OnTheGroundsAPlayerWearsHisFaceHisKitAndHisNumberOutOfHisTrainingDresses)
{
    ZrSequenceManagerScope sequences;
    TextureServices services;
    ZrUserSquadManager* squad = nullptr;
    ZrPlayerEntity* walker = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartTheWalk(squad, walker));
    for (u32 i = 0; i < 50; ++i)
        Step(false);
    ASSERT_FALSE(walker->GetCurrentVisualMode() == ZrLabel8("Training"));
    ASSERT_FALSE(walker->GetCurrentVisualMode() == ZrLabel8("Outside"));
    ASSERT_NO_FATAL_FAILURE(ExpectHisFaceKitAndNumber(squad, walker, "grounds_player_front", "grounds_player_back"));
}

void TrainingWalkDrawnTest::ExpectHisFaceKitAndNumber(ZrUserSquadManager* squad, ZrPlayerEntity* walker,
                                                      const char* front, const char* behind)
{
    auto* model = ZrRttiKindCast<ZrModel>(walker->GetSceneObject());
    ASSERT_TRUE(model);
    u32 heads = 0, boots = 0;
    for (ZrMesh* mesh : model->GetMeshes()) {
        const std::string name = mesh->GetName().CStr();
        heads += name == "L0_PlayerHead" ? 1u : 0u;
        boots += name.find("_Boots") != std::string::npos ? 1u : 0u;
    }
    EXPECT_EQ(heads, 1u) << "the face loader's, in place of the kit's";
    EXPECT_EQ(boots, 2u) << "one pair, near and far";
    ZrMesh* face = model->GetMeshByName(ZrString8("L0_PlayerHead"));
    ASSERT_TRUE(face && face->GetMaterial());
    EXPECT_TRUE(face->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP)) << "his synthesised face";

    ZrMesh* shirtPart = model->GetMeshByName(ZrString8("L0_PlayerShortTShirt"));
    ASSERT_TRUE(shirtPart && shirtPart->GetMaterial());
    // The decal is baked by the renderer's and the workers' tasks: frames run until it is in.
    const auto decalBaked = [&] {
        ZrRefPtr<ZrTexture> texture = shirtPart->GetMaterial()->GetTexture(ZrMaterial::DECAL0_MAP);
        return texture && texture->GetWidth() == 256 && ZrTextureManager::Instance()->GetQueuedUpdateCount() == 0;
    };
    for (u32 frame = 0; frame < 500 && !decalBaked(); ++frame)
        Step(true);
    ASSERT_TRUE(decalBaked()) << "his shirt's number was never printed";
    // His near hair's base map is the faces script's bake of his own hair colour (8 x 8), not the kit's.
    ZrMesh* hair = model->GetMeshByName(ZrString8("L0_PlayerHair"));
    ASSERT_TRUE(hair && hair->GetMaterial());
    ZrRefPtr<ZrTexture> hairMap = hair->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP);
    ASSERT_TRUE(hairMap);
    EXPECT_EQ(hairMap->GetWidth(), 8u) << "his hair baked in his own colour";

    const ZrPlayerData data = walker->GetDataComponent()->GetPlayerData();
    ZrColor shirt, text;
    ASSERT_TRUE(KitSlot(data, 0, shirt) && KitSlot(data, 8, text));
    const f32 apart = std::max({std::fabs(text.m_fR - shirt.m_fR), std::fabs(text.m_fG - shirt.m_fG),
                                std::fabs(text.m_fB - shirt.m_fB)});
    ASSERT_GT(apart, 0.3f) << "the club's texts stand apart from its shirt";
    m_kContext.SetUpdateTimeDelta(0.0f);
    m_kAim = [&]() {
        const ZrVec3 p = walker->GetTranslation();
        const ZrVec3 f = walker->GetForward();
        m_pkCamera->SetTranslation(ZrVec3(p.m_fX + 3.0f * f.m_fX, p.m_fY + 3.0f * f.m_fY, p.m_fZ + 1.35f));
        m_pkCamera->LookAt(ZrVec3(p.m_fX, p.m_fY, p.m_fZ + 1.3f));
    };
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        if (squad->GetPlayerAt(i) != walker)
            squad->GetPlayerAt(i)->SetVisible(false);
    EnPointer<EnPixelData> seen(Shoot(front));
    ASSERT_TRUE(seen);
    const ZrVec3 now = walker->GetTranslation();
    const ZrVec3 forward = walker->GetForward();
    u32 x = 0, y = 0;
    ASSERT_TRUE(Project(ZrVec3(now.m_fX + 0.17f * forward.m_fX, now.m_fY + 0.17f * forward.m_fY, now.m_fZ + 1.3f), x,
                        y))
        << "his chest is in the frame";
    const Rgb chest = Frame::Pixel(seen.Get(), x, y);
    const f32 biggest = std::max({chest.m_af[0], chest.m_af[1], chest.m_af[2]});
    ASSERT_GT(biggest, 30.0f) << "the shirt is lit, at " << x << "," << y;
    const f32 colour[3] = {shirt.m_fR, shirt.m_fG, shirt.m_fB};
    const f32 strongest = std::max({colour[0], colour[1], colour[2]});
    ASSERT_GT(strongest, 0.0f);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_NEAR(255.0f * chest.m_af[c] / biggest, 255.0f * colour[c] / strongest, 16.0f)
            << "shirt channel " << c << " at " << x << "," << y;

    // Behind him.
    m_kAim = [&]() {
        const ZrVec3 p = walker->GetTranslation();
        const ZrVec3 f = walker->GetForward();
        m_pkCamera->SetTranslation(ZrVec3(p.m_fX - 3.0f * f.m_fX, p.m_fY - 3.0f * f.m_fY, p.m_fZ + 1.35f));
        m_pkCamera->LookAt(ZrVec3(p.m_fX, p.m_fY, p.m_fZ + 1.3f));
    };
    EnPointer<EnPixelData> back(Shoot(behind));
    ASSERT_TRUE(back);
    const ZrVec3 then = walker->GetTranslation();
    const ZrVec3 ahead = walker->GetForward();
    const ZrVec3 side(ahead.m_fY, -ahead.m_fX, 0.0f);
    // Rows across the middle of his back (the torso's radius 0.17, the number's band from 1.43 m to 1.14 m), point
    // by point on the shirt's surface: each pixel is the text's colour, the shirt's, or a blend at a stroke's edge.
    // Each row's light comes from its brightest pixel, which shows the brighter of the two colours; each pixel then
    // reads the nearer of the two colours so lit, or is a blend at a stroke's edge.
    const f32 brighter = std::max({text.m_fR, text.m_fG, text.m_fB, shirt.m_fR, shirt.m_fG, shirt.m_fB});
    ASSERT_GT(brighter, 0.1f);
    u32 strokes = 0, clear = 0, changes = 0;
    for (const f32 z : {1.38f, 1.32f, 1.26f, 1.20f}) {
        std::vector<Rgb> row;
        u32 lastX = ~0u;
        for (f32 u = -0.1f; u <= 0.1f; u += 0.002f) {
            const f32 depth = std::sqrt(0.17f * 0.17f - u * u);
            const ZrVec3 at(then.m_fX - depth * ahead.m_fX + u * side.m_fX,
                            then.m_fY - depth * ahead.m_fY + u * side.m_fY, then.m_fZ + z);
            ASSERT_TRUE(Project(at, x, y)) << "his back is in the frame";
            if (x == lastX)
                continue;
            lastX = x;
            row.push_back(Frame::Pixel(back.Get(), x, y));
        }
        f32 brightest = 0.0f;
        for (const Rgb& pixel : row)
            brightest = std::max({brightest, pixel.m_af[0], pixel.m_af[1], pixel.m_af[2]});
        ASSERT_GT(brightest, 30.0f) << "his back is lit at " << z;
        const f32 light = brightest / brighter;
        i32 last = -1;
        for (const Rgb& pixel : row) {
            const f32 toText = OffLit(pixel, text, light), toShirt = OffLit(pixel, shirt, light);
            const i32 kind = toText <= 24.0f && toText < toShirt ? 1 : toShirt <= 24.0f ? 0 : -1;
            if (kind < 0)
                continue;
            (kind == 1 ? strokes : clear) += 1;
            changes += last >= 0 && kind != last ? 1u : 0u;
            last = kind;
        }
    }
    EXPECT_GE(strokes, 4u) << "the number's strokes";
    EXPECT_GE(clear, 4u) << "the shirt between and beside them";
    EXPECT_GE(changes, 2u) << "strokes cross his back with the shirt between them";
    m_kAim = nullptr;
}
