// ZrGuiIcons benchmark (by hand): 1,000 frames of the club grounds' icons on the recording device, 22 people with
// an issue icon (half of them off the screen, so their border arrows work) and 30 building icons (a third
// of them activity icons being held, so they fill), each frame the GUI clock, both interfaces' updates (visible-slot
// choice, border handling, placement, depth scaling, fills) and the Flash manager advancing and displaying every icon
// movie; against 1,000 frames that advance and display the same 52 movies directly. The bar: within 1.5 times
// (counter "icons_vs_movies" of the alternating run).
// Run: btv_bench --benchmark_filter=GuiIcons
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrBenchRecordingGui.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 PEOPLE = 22, BUILDINGS = 30, FRAMES = 1000;
constexpr f32 STEP = 0.04f;

struct IconsBench
{
    IconsBench()
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        m_kEngine.emplace();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kOriginal = std::filesystem::current_path();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_icons_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot);
        std::filesystem::current_path(m_kRoot);
        ZrFileSystem::ShutdownDrives();
        ZrFileSystem::InitDrives();
        for (const char* name : {"GuiBuildingButton", "ZrGuiActivityIcon"}) {
            ZrBenchCopyGamedataFile(m_kRoot, std::string("Flash/Gui/BuildingButton/") + name + ".xml");
            ZrBenchCopyGamedataFile(m_kRoot, std::string("Flash/") + name + ".gfx");
        }
        for (const char* name : {"ZrGuiPlayerIssueIcon", "ZrGuiRadarArrows"}) {
            ZrBenchCopyGamedataFile(m_kRoot, std::string("Flash/Gui/Character/") + name + ".xml");
            ZrBenchCopyGamedataFile(m_kRoot, std::string("Flash/") + name + ".gfx");
        }
        ZrBenchCopyGamedataFile(m_kRoot, "Flash/ZrTheme.gfx");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_spRenderer = ZrBenchStartRecordingGui();

        m_kLevel = new ZrLevel();
        ZrRefPtr<ZrActivity> activity(new ZrActivity());
        activity->SetName(ZrString8("GuiIconsActivity"));
        m_kLevel->AttachActivity(activity.Get());
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 1000.0f, false));
        m_kCamera->SetTranslation(ZrVec3(0.0f, -60.0f, 30.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kLevel->SetActiveCamera(m_kCamera.Get());

        m_kPlayers = new ZrGuiInterfacePlayerIcons();
        m_kPlayers->SetLevel(m_kLevel.Get());
        m_kPlayers->Initialise();
        for (u32 i = 0; i < PEOPLE; ++i) {
            ZrRefPtr<ZrEntity> person(new ZrEntity());
            ZrRefPtr<ZrSceneObject> body(new ZrSceneObject());
            body->SetSceneGraph(new ZrSceneGraph());
            person->SetSceneObject(body.Get());
            // Odd people stand far behind the camera's field: their issue arrows point at them.
            person->SetTranslation(i % 2 ? ZrVec3(f32(i) * 40.0f, -200.0f, 0.0f) : ZrVec3(f32(i) - 11.0f, 0.0f, 0.0f));
            m_kPlayers->ShowIssueIcon(person.Get(), i32(i % 4));
            m_kPeople.push_back(person);
        }
        m_kBuildings = new ZrGuiInterfaceBuildingIcons();
        m_kBuildings->SetLevel(m_kLevel.Get());
        for (u32 i = 0; i < BUILDINGS; ++i) {
            ZrRefPtr<ZrEntity> owner(new ZrEntity());
            owner->SetName(ZrString8(("Building" + std::to_string(i)).c_str()));
            const u32 kind = i % 3 == 0 ? ZrGuiInterfaceBuildingIcons::KIND_ACTIVITY
                                        : ZrGuiInterfaceBuildingIcons::KIND_BUILDING;
            m_kBuildings->AddIconToBuilding(owner.Get(), ZrConstString8("ZR_GUI_EMPTY"), 0.0f, ZrConstString8(""),
                                            kind, 1, false, ZrConstString8(""));
            m_kOwners.push_back(owner);
        }
        for (u32 i = 0; i < m_kBuildings->GetEntryCount(); ++i) {
            const ZrGuiInterfaceBuildingIcons::BuildingIconsData& entry = m_kBuildings->GetEntry(i);
            m_kIcons.push_back(entry.m_kEntity.Get());
            if (entry.m_uKind == ZrGuiInterfaceBuildingIcons::KIND_ACTIVITY)
                m_kHeld.push_back(entry.m_pButton);
        }
        for (const ZrGuiActivatorInterface* gui : {static_cast<ZrGuiActivatorInterface*>(m_kPlayers.Get()),
                                                   static_cast<ZrGuiActivatorInterface*>(m_kBuildings.Get())})
            for (u32 i = 0; i < gui->GetItemCount(); ++i)
                if (ZrFlashMovie* movie = gui->GetItem(i).m_kMovie->GetFlashMovie())
                    m_kMovies.push_back(movie);
    }
    ~IconsBench()
    {
        m_kBuildings->Close();
        m_kPlayers->OnClose();
        m_kBuildings = nullptr;
        m_kPlayers = nullptr;
        m_kPeople.clear();
        m_kOwners.clear();
        m_kLevel = nullptr;
        m_kCamera = nullptr;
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
    void Movies()
    {
        ZrFlashManager* flash = ZrFlashManager::Get();
        flash->AdvanceMovies();
        flash->DisplayMovies(m_kMovies);
    }
    void IconFrame(u32 frame)
    {
        // Every 40 frames the activity icons are pressed again: they fill, complete and start over.
        if (frame % 40 == 0) {
            ZrFlashValue first;
            first.SetNumber(0.0f);
            for (ZrGuiWidget* button : m_kHeld)
                button->OnEvent(ZrGuiInterfaceBuildingIcons::EVENT_PRESS, &first, 1);
        }
        ZrGuiManager::Get()->UpdateStep(STEP);
        m_kPlayers->Update();
        m_kBuildings->Update();
        const EnCamera* camera = m_kCamera->GetEnCamera();
        for (ZrBuildingIconEntity* icon : m_kIcons)
            icon->Place(camera);
        Movies();
    }

    std::optional<EnTestEngineScope> m_kEngine;
    std::filesystem::path m_kOriginal, m_kRoot;
    EnPointer<EnDX9Renderer> m_spRenderer;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kPlayers;
    ZrRefPtr<ZrGuiInterfaceBuildingIcons> m_kBuildings;
    std::vector<ZrRefPtr<ZrEntity>> m_kPeople, m_kOwners;
    std::vector<ZrBuildingIconEntity*> m_kIcons;
    std::vector<ZrGuiWidget*> m_kHeld;
    std::vector<ZrFlashMovie*> m_kMovies;
};
} // namespace

static void BM_GuiIconsFrames(benchmark::State& state)
{
    IconsBench bench;
    if (bench.m_kMovies.size() != PEOPLE + BUILDINGS)
        state.SkipWithError("the icon movies did not all load");
    for (auto _ : state)
        for (u32 f = 0; f < FRAMES; ++f)
            bench.IconFrame(f);
    state.counters["movies"] = f64(bench.m_kMovies.size());
}
BENCHMARK(BM_GuiIconsFrames)->Unit(benchmark::kMillisecond);

static void BM_GuiIconsMoviesOnly(benchmark::State& state)
{
    IconsBench bench;
    for (auto _ : state)
        for (u32 f = 0; f < FRAMES; ++f) {
            ZrGuiManager::Get()->UpdateStep(STEP);
            bench.Movies();
        }
    state.counters["movies"] = f64(bench.m_kMovies.size());
}
BENCHMARK(BM_GuiIconsMoviesOnly)->Unit(benchmark::kMillisecond);

// Both sides on one bench, alternated each iteration, so that a loaded machine slows both alike: the ratio of their
// summed times is the figure against the bar.
static void BM_GuiIconsAgainstMovies(benchmark::State& state)
{
    IconsBench bench;
    if (bench.m_kMovies.size() != PEOPLE + BUILDINGS)
        state.SkipWithError("the icon movies did not all load");
    f64 icons = 0.0, movies = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (u32 f = 0; f < FRAMES; ++f)
            bench.IconFrame(f);
        auto middle = std::chrono::steady_clock::now();
        for (u32 f = 0; f < FRAMES; ++f) {
            ZrGuiManager::Get()->UpdateStep(STEP);
            bench.Movies();
        }
        auto end = std::chrono::steady_clock::now();
        icons += std::chrono::duration<f64>(middle - start).count();
        movies += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["icons_ms"] = icons * 1e3 / f64(state.iterations());
    state.counters["movies_ms"] = movies * 1e3 / f64(state.iterations());
    state.counters["icons_vs_movies"] = movies > 0.0 ? icons / movies : 0.0;
}
BENCHMARK(BM_GuiIconsAgainstMovies)->Unit(benchmark::kMillisecond)->Iterations(40);
