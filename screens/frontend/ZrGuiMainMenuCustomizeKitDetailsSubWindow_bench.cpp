// ZrGuiMainMenuCustomizeKitDetailsSubWindow benchmark (by hand): the kit-details page paged through a group of 64
// shirt patterns, 15 thumbnails a page, each thumbnail the pattern's kit code handed to the movie runtime in text
// form (method 520) and redrawn (521); against formatting the same codes as text and storing each in a widget's
// text property. One iteration shows pages 2 to 5 and back to 1 (109 thumbnails); the reference stores 109 codes.
// The bar: within 3 times. Run: btv_bench --benchmark_filter=KitDetails
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLoadButton.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using Details = ZrGuiMainMenuCustomizeKitDetailsSubWindow;
constexpr u32 PATTERNS = 64, PAGE_MOVES = 4, THUMBNAILS = 15 + 15 + 15 + 4 + 15 + 15 + 15 + 15;

// The pages' fixture, opened once on shirt layer 1 over a group of 64 patterns.
class KitDetailsBench : public ZrKitEditorPagesFixture
{
public:
    void TestBody() override {}
    void Start()
    {
        SetUp();
        std::string group;
        for (u32 i = 0; i < PATTERNS; ++i)
            group += (i ? "," : "") + std::to_string(10 + i);
        SetText8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", group);
        SetText16("ZR_GUI_KIT_EDITOR_CUSTOMIZE_KIT_DETAILS_VIEW", u"%1 of %2");
        m_pPage = AddEditorPage<Details>(Details::KIND);
        StartPages(1);
        Params().SetEditedPortion(0);
        Params().SetEditedLayer(1);
        Open(m_pPage, "kit2AnimationManager");
        for (u32 n = 1; n <= Details::SLOTS; ++n)
            m_apSlots[n - 1] = Widget<ZrGuiRadioKitIconButton>(("modifyKitDetail" + std::to_string(n)).c_str());
    }
    void Stop() { TearDown(); }

    Details* m_pPage = nullptr;
    ZrGuiRadioKitIconButton* m_apSlots[Details::SLOTS] = {};
};

void BM_KitDetailsPaging(benchmark::State& state)
{
    KitDetailsBench bench;
    bench.Start();
    Details* page = bench.m_pPage;
    for (auto _ : state) {
        for (u32 i = 0; i < PAGE_MOVES; ++i)
            page->OnNextPage();
        for (u32 i = 0; i < PAGE_MOVES; ++i)
            page->OnPreviousPage();
        benchmark::DoNotOptimize(page->GetFirstVisible());
    }
    if (page->GetFirstVisible() != 0)
        state.SkipWithError("the pages did not come back to the first");
    state.SetItemsProcessed(state.iterations() * THUMBNAILS);
    bench.Stop();
}

void BM_KitDetailsReference(benchmark::State& state)
{
    KitDetailsBench bench;
    bench.Start();
    using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;
    const Code base;
    for (auto _ : state) {
        for (u32 i = 0; i < THUMBNAILS; ++i) {
            Code code = base;
            code.SetPattern(0, 1, 10 + i % PATTERNS);
            bench.m_apSlots[i % Details::SLOTS]->SetPropertyString(
                ZrGuiWidget::PROPERTY_TEXT, ZrGuiRadioKitIconButton::KitText(code.m_auData, Code::BYTES));
        }
    }
    state.SetItemsProcessed(state.iterations() * THUMBNAILS);
    bench.Stop();
}
} // namespace

BENCHMARK(BM_KitDetailsReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitDetailsPaging)->Unit(benchmark::kMicrosecond);
