// ZrTrainingBuildingScreen benchmark (by hand): opening the gymnasium's screen of a new career on the generated world,
// its logic without the movies: the categories of each of the four training GUI definitions files read and sorted
// over the grounds' exercise manager, the first page's buttons filled, the first offered category opened (its list
// built) and its exercise chosen, which highlights the first free slot of the gymnasium's slots (read once from its
// menu description before the timing); against reading the same four files through the plain XML reader and sorting
// copies of their category records.
// One run times both, in turns: the counter "ratio" is the screen's processor time over the plain reading's (goal: at
// most 2).
// Run: btv_bench --benchmark_filter=TrainingBuildingScreen
#include "ai/ZrGomapSchedule.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/frame/EnRenderer.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrEventsManager.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrGroundsBenchStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "training/ZrTrainingExerciseManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
const char16_t* const GYM_SCREEN_FILES[] = {
    u"Scripts\\GUI\\TrainingExerciseGuiDefinitions.xml", u"Scripts\\GUI\\TrainingSmallPitchGuiDefinitions.xml",
    u"Scripts\\GUI\\TrainingGoalPitchGuiDefinitions.xml", u"Scripts\\GUI\\TrainingRunningTrackGuiDefinitions.xml"};
constexpr u32 GYM_SCREEN_OPENINGS = 50;

class GymOpening
{
public:
    ~GymOpening()
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnInput)
            ZrInputEventsManager::Destroy();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        ZrFlashManager::Destroy();
        m_pFrame.reset();
    }
    // The recording renderer, the Flash and interface managers, the world and a new career's grounds, loaded and
    // activated.
    bool Start()
    {
        m_pFrame = std::make_unique<ZrClubGroundsFrame>();
        if (!m_pFrame->StartRenderer(false, ZrClubGroundsFrame::WIDTH, ZrClubGroundsFrame::HEIGHT))
            return false;
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
        if (!ZrFlashManager::Create(EnRenderer::GetRenderer()))
            return false;
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui && !ZrGuiManager::Create())
            return false;
        ZrGroundsBenchStart(std::filesystem::path(BTV_BENCH_SCRATCH_DIR) / "training_building_bench_home",
                            BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        if (squad == 0 || ZrSquadData(squad).GetUserSquadData().IsNull())
            return false;
        if (!ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true) ||
            !ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")))
            return false;
        // The English texts, as the game applies them at start: the categories' and exercises' names are read.
        ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
        ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
        const bool filtered = documents->IsFilterEnabled();
        documents->SetFilterEnabled(true);
        for (const char16_t* folder : {u"Settings\\Language", u"Settings\\Btv\\Language"})
            if (!ZrSettingsLoader::LoadFolder(ZrPath(folder), ZrSettings::RIGHTS_LANGUAGE, false))
                return false;
        documents->SetFilterEnabled(filtered);
        documents->FlushCache();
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
        if (m_kScreen->GetState() != ZrScreen::LOADED || !m_kScreen->Initialize() || !m_kScreen->Activate())
            return false;
        m_kScreen->SetLogicPause(true);
        m_bOwnInput = !ZrInputEventsManager::IsInitialized();
        if (m_bOwnInput && !ZrInputEventsManager::Create())
            return false;
        m_pExercises = ZrTrainingExerciseManager::FindInLevel(m_kScreen->GetLevel());
        return m_pExercises != nullptr;
    }
    // The gymnasium's slots from its building's menu description, read once.
    bool ReadGymSlots()
    {
        ZrRefPtr<ZrGuiInterfaceGym> building(new ZrGuiInterfaceGym());
        if (!building->ReadBuildingDefinition(ZrPath(u"Interfaces\\Gym.xml"), 0))
            return false;
        m_uSlots = building->GetSlotCount();
        return m_uSlots > 0;
    }
    // One opening's logic, for each file: its categories read over the manager and sorted, the buttons, the first
    // offered category opened and its exercise chosen; the slot highlighted from the gymnasium's own file (255 when
    // none).
    u32 OpenGym()
    {
        u32 highlighted = ZrGuiInterfaceTrainingCommon::NO_SLOT;
        for (const char16_t* file : GYM_SCREEN_FILES) {
            ZrXmlDocManager::GetInstance()->FlushCache();
            ZrRefPtr<ZrGuiInterfaceGym> gym(new ZrGuiInterfaceGym());
            gym->SetExerciseManager(m_pExercises);
            gym->SetSlotCount(m_uSlots);
            if (!gym->LoadCategories(ZrPath(file)))
                continue;
            gym->FillCategoryButtons(0, 10);
            for (i32 k = 0; k < i32(gym->GetCategories().size()) &&
                            gym->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE;
                 ++k)
                if (ZrGuiInterfaceTrainingCommon::IsAvailable(gym->GetCategories()[size_t(k)]) && gym->OpenCategory(k) &&
                    gym->GetMode() != ZrGuiInterfaceTrainingCommon::TRAINING_MODE_PLACE)
                    gym->SelectExercise(0);
            if (file == GYM_SCREEN_FILES[0])
                highlighted = gym->GetHighlightedSlot();
        }
        return highlighted;
    }
    // The same four files through the plain reader, their category records' names sorted.
    static size_t ReadPlain()
    {
        size_t sum = 0;
        for (const char16_t* file : GYM_SCREEN_FILES) {
            ZrXmlDocManager::GetInstance()->FlushCache();
            ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(ZrPath(file));
            std::vector<ZrString16> names;
            for (u32 i = 0; root && i < root->GetChildCount(); ++i) {
                ZrString16 name;
                root->GetChild(i)->GetAttribute(u"name", name);
                names.push_back(name);
            }
            std::stable_sort(names.begin(), names.end(),
                             [](const ZrString16& a, const ZrString16& b) { return a.Length() < b.Length(); });
            sum += names.size();
        }
        return sum;
    }

    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrTrainingExerciseManager* m_pExercises = nullptr;
    u8 m_uSlots = 0;
    bool m_bOwnGui = false;
    bool m_bOwnInput = false;
};

f64 CpuSeconds(std::clock_t since) { return f64(std::clock() - since) / CLOCKS_PER_SEC; }

void BM_TrainingBuildingScreenGymOpeningAgainstPlainXml(benchmark::State& state)
{
    GymOpening opening;
    if (!opening.Start() || !opening.ReadGymSlots()) {
        state.SkipWithError("the club grounds or the gymnasium's menu description did not load");
        return;
    }
    const u32 highlighted = opening.OpenGym();
    if (highlighted == ZrGuiInterfaceTrainingCommon::NO_SLOT) {
        state.SkipWithError("the gymnasium's screen highlighted no slot");
        return;
    }
    f64 screen = 0.0, plain = 0.0;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        for (u32 i = 0; i < GYM_SCREEN_OPENINGS; ++i)
            benchmark::DoNotOptimize(opening.OpenGym());
        screen += CpuSeconds(start);
        start = std::clock();
        for (u32 i = 0; i < GYM_SCREEN_OPENINGS; ++i)
            benchmark::DoNotOptimize(GymOpening::ReadPlain());
        plain += CpuSeconds(start);
    }
    state.counters["highlighted_slot"] = f64(highlighted);
    state.counters["ratio"] = plain > 0.0 ? screen / plain : 0.0;
    const f64 openings = f64(GYM_SCREEN_OPENINGS * state.iterations());
    state.counters["cpu_ms_screen"] = screen * 1000.0 / openings;
    state.counters["cpu_ms_plain"] = plain * 1000.0 / openings;
}
// A fixed count: the grounds are loaded once per process.
BENCHMARK(BM_TrainingBuildingScreenGymOpeningAgainstPlainXml)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
