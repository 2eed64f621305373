// The squad's walk to the day's training exercises on the club grounds of a new career, drawn on the OpenGL device
// offscreen: the headless plan assigns the fit players, whose training behaviour walks them towards their exercises;
// a player seen from ahead of him mid-walk stands out of the grounds behind him (his chest reads otherwise with him
// hidden), faces his walk and plays his walking gait.
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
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
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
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
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create(EnRenderer::GetRenderer()));
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui) {
            ASSERT_TRUE(ZrGuiManager::Create());
        }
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
        for (u32 i = 0; i < 3; ++i)
            Step(true);
        Step(true, false);
        EnPixelData* shot = m_pFrame->ReadBack(name);
        ZrRendererManager::Get()->DisplayFrame();
        return shot;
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

    // The squad in a row on the main pitch's half, as in the headless walk; then the day's plan.
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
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
    // The first player of the passing drill: the longest walk but one, away from the row.
    ZrPlayerEntity* walker = nullptr;
    for (u32 i = 0; i < squad->GetNumPlayers() && !walker; ++i) {
        auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
        const ZrTrainingExercise* exercise = player ? manager->GetAssignedTrainingExerciseOfPlayer(player) : nullptr;
        if (exercise && exercise->GetExerciseType() == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING))
            walker = player;
    }
    ASSERT_TRUE(walker);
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
