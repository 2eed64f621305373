// ZrGuiManagementWindows benchmark (by hand): the six small management windows (injury details, injury list,
// building upgrade, lockers panel, monthly report, newspaper) each opened through the interface manager until it is
// completed and closed again, 100 times, on the recording device; against loading and releasing the same six
// layouts and their movies alone, 100 times. The bar: within 1.5 times.
// Run: btv_bench --benchmark_filter=ManagementWindows
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"
#include "screens/club/ZrGuiInterfaceNewspaper.h"
#include "screens/club/ZrGuiInterfaceReport.h"
#include "screens/club/ZrGuiInterfaceStadiumLockers.h"
#include "screens/training/ZrGuiInterfaceInjuryList.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrBenchRecordingGui.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 ROUNDS = 100;
constexpr u32 WINDOWS = 6;
constexpr f32 STEP = 0.04f;

// The windows' layouts (each with its movie), in the order of MakeWindow; true for the 3D ones.
const struct
{
    const char* m_pLayout;
    const char* m_pMovie;
    bool m_b3D;
} LAYOUTS[WINDOWS] = {
    {"Flash/Gui/ZrGuiInjuryDetails.xml", "Flash/ZrGuiInjuryDetails.gfx", true},
    {"Flash/Gui/ZrGuiInjuryList.xml", "Flash/ZrGuiInjuryList.gfx", true},
    {"Flash/Gui/BuildingUpgrade/ZrGuiBuildingUpgrade.xml", "Flash/ZrGuiBuildingUpgrade.gfx", true},
    {"Flash/Gui/Dialogue/ZrGuiPreMatchDialogueOptions.xml", "Flash/ZrGuiPreMatchDialogueOptions.gfx", false},
    {"Flash/Gui/MeetingRoom/ZrGuiMonthlyReport.xml", "Flash/ZrGuiMonthlyReport.gfx", true},
    {"Flash/Gui/Newspaper/ZrGuiNewspaper.xml", "Flash/ZrGuiNewspaper.gfx", true},
};

ZrGuiInterface* MakeWindow(u32 which)
{
    switch (which) {
    case 0: return new ZrGuiInterfaceInjuryDetails(nullptr, nullptr);
    case 1: return new ZrGuiInterfaceInjuryList(nullptr);
    case 2: return new ZrGuiInterfaceBuildingUpgrade(nullptr, 0);
    case 3: return new ZrGuiInterfaceStadiumLockers(nullptr, ZrPath(u"Scripts/Dialogues/None.xml"));
    case 4: return new ZrGuiInterfaceReport(nullptr);
    default: return new ZrGuiInterfaceNewspaper(nullptr);
    }
}

struct WindowsBench
{
    WindowsBench()
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_windows_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        for (const auto& layout : LAYOUTS) {
            ZrBenchCopyGamedataFile(m_kRoot, layout.m_pLayout);
            ZrBenchCopyGamedataFile(m_kRoot, layout.m_pMovie);
        }
        ZrBenchCopyGamedataFile(m_kRoot, "Flash/ZrTheme.gfx");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_spRenderer = ZrBenchStartRecordingGui();
    }
    ~WindowsBench()
    {
        ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        std::filesystem::current_path(m_kOriginal);
        std::filesystem::remove_all(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        m_kEngine.reset();
    }
    // Opens the window through the manager until it completes (false when it does not within a few steps), then
    // closes it: the manager's next step detaches it and, all its openings completed, empties its open queue.
    bool OpenAndClose(u32 which)
    {
        ZrGuiManager* manager = ZrGuiManager::Get();
        const u32 before = manager->GetOpenCount();
        ZrRefPtr<ZrGuiInterface> window(MakeWindow(which));
        manager->OpenInterface(window.Get());
        for (u32 step = 0; step < 8 && window->GetStatus() != ZrGuiInterface::COMPLETED; ++step)
            manager->UpdateStep(STEP);
        const bool completed = window->GetStatus() == ZrGuiInterface::COMPLETED;
        manager->CloseInterface(window.Get());
        manager->UpdateStep(STEP);
        return completed && !manager->IsOpen(window.Get()) && manager->GetOpenCount() == before &&
               manager->IsOpenQueueEmpty() && !manager->HasModal();
    }
    // The layout and its movie alone, loaded as the window loads it and released.
    static bool LoadAndRelease(u32 which)
    {
        const std::string text = LAYOUTS[which].m_pLayout;
        const ZrPath path(std::u16string(text.begin(), text.end()).c_str());
        if (LAYOUTS[which].m_b3D)
            return ZrGui3dInterface::LoadGuiFile(path) != nullptr;
        ZrRefPtr<ZrGui2dInterface> holder(new ZrGui2dInterface());
        return holder->LoadGuiFile(path) != nullptr;
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kOriginal, m_kRoot;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

static void BM_ManagementWindowsOpenAndClose(benchmark::State& state)
{
    WindowsBench bench;
    for (u32 which = 0; which < WINDOWS; ++which)
        if (!bench.OpenAndClose(which)) {
            state.SkipWithError(("window " + std::to_string(which) + " did not complete or close").c_str());
            return;
        }
    for (auto _ : state)
        for (u32 round = 0; round < ROUNDS; ++round)
            for (u32 which = 0; which < WINDOWS; ++which)
                bench.OpenAndClose(which);
}
BENCHMARK(BM_ManagementWindowsOpenAndClose)->Unit(benchmark::kMillisecond);

static void BM_ManagementWindowsLayoutsAlone(benchmark::State& state)
{
    WindowsBench bench;
    for (u32 which = 0; which < WINDOWS; ++which)
        if (!WindowsBench::LoadAndRelease(which)) {
            state.SkipWithError(("layout " + std::to_string(which) + " did not load").c_str());
            return;
        }
    for (auto _ : state)
        for (u32 round = 0; round < ROUNDS; ++round)
            for (u32 which = 0; which < WINDOWS; ++which)
                WindowsBench::LoadAndRelease(which);
}
BENCHMARK(BM_ManagementWindowsLayoutsAlone)->Unit(benchmark::kMillisecond);
