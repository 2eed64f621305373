// ZrPlaygroundHudParity benchmark (by hand): the club-grounds screen of a new career on the generated world with its
// HUD drawn over the grounds (the screen's step, the movies, the interfaces and the renderer manager's frame with its
// display), on the OpenGL device offscreen at the grounds frame's size, FXAA off and no forests, as the HUD's drawing
// test compares the renderers: through the Direct3D 10 renderer manager and its 2D canvas against the same through
// Direct3D 9's, in the same run. The goal: at most 1.3x.
#include "ai/ZrGomapSchedule.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrTestBuildWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
class HudParityFrame
{
public:
    // The renderer manager of the kind, the Flash and interface managers, the world and the loaded screen.
    bool Start(bool dx10)
    {
        // After the frame is made: making it turns FXAA on.
        m_pFrame = std::make_unique<ZrClubGroundsFrame>();
        ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
        if (!m_pFrame->StartRenderer(true, ZrClubGroundsFrame::WIDTH, ZrClubGroundsFrame::HEIGHT, dx10))
            return false;
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create(EnRenderer::GetRenderer()))
            return false;
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui && !ZrGuiManager::Create())
            return false;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        if (ZrTestFirstPlayedLeagueSquad() == 0)
            return false;
        if (!ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true) ||
            !ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")))
            return false;
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!m_kScreen->BeginLoad(nullptr))
            return false;
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
            ZrFlashManager::Get()->Update(false);
            ZrGuiManager::Get()->Update(nullptr);
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        }
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->Initialize())
            return false;
        m_kScreen->GetLevel()->StartRendering();
        m_kScreen->SetLogicPause(true);
        ZrTreesManager* trees = ZrTreesManager::GetInstance();
        while (trees && trees->GetForestCount() > 0)
            trees->RemoveForest(trees->GetForest(0));
        return true;
    }
    ~HudParityFrame()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_pFrame.reset();
    }
    // One step of the screen, the movies and the interfaces, then the renderer manager's frame and display.
    void Step()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        m_kScreen->Update(m_kContext);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kContext.IncFrameId();
        ZrRendererManager::Get()->RenderFrame();
        ZrRendererManager::Get()->DisplayFrame();
    }

private:
    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    bool m_bOwnGui = false;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrUpdateContext m_kContext;
};

void HudParity(benchmark::State& state, bool dx10)
{
    HudParityFrame frame;
    if (!frame.Start(dx10)) {
        state.SkipWithError("the club grounds with their HUD could not be shown");
        return;
    }
    // The first frames compile the programs and open the movies.
    for (u32 i = 0; i < 4; ++i)
        frame.Step();
    for (auto _ : state)
        frame.Step();
}
void BM_PlaygroundHudParityFrameOnDirect3D10(benchmark::State& state)
{
    HudParity(state, true);
}
void BM_PlaygroundHudParityFrameOnDirect3D9(benchmark::State& state)
{
    HudParity(state, false);
}
// A fixed count, as the grounds' frames: a second set-up in one process would be the library's estimate.
BENCHMARK(BM_PlaygroundHudParityFrameOnDirect3D10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(BM_PlaygroundHudParityFrameOnDirect3D9)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
} // namespace
