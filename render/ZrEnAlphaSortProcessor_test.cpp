// ZrEnAlphaSortProcessor tests over the recording renderer: opaque objects draw at once, blended ones by render
// priority then farthest first, children of a sort-adjust node in child order; deferred, the sorted click draws them;
// the default frame and step-bound clicks carry their processors.
#include "render/ZrEnAlphaSortProcessor.h"

#include "app/ZrRendererManager.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSwitchNode.h"
#include "render/ZrRenderClick.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ZrEnAlphaSortProcessorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new EnRecordingRenderer(64, 64);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
        // The camera looks along +x: depth is x minus the radius.
        m_spRenderer->SetCameraData(EnPoint3(0, 0, 0), EnPoint3(1, 0, 0), EnPoint3(0, 1, 0), EnPoint3(0, 0, 1),
                                    EnFrustum(-1, 1, 1, -1, 1, 100, false), EnRectF{});
        m_spRenderer->ClearRecords();
    }
    void TearDown() override
    {
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer = nullptr;
    }
    // An object at (x, 0, 0) with its own alpha property, and a render priority when given.
    static EnPointer<EnRenderObject> Object(f32 x, bool blended, i32 priority = 0, bool withPriority = false)
    {
        EnPointer<EnRenderObject> object(new EnRenderObject);
        EnPointer<EnPropertyState> state(new EnPropertyState);
        EnAlphaProperty* alpha = new EnAlphaProperty;
        alpha->SetAlphaBlending(blended);
        state->SetProperty(alpha);
        object->SetPropertyState(state);
        object->SetWorldBound(EnBound(EnPoint3(x, 0, 0), 1.0f));
        if (withPriority)
            object->AddExtraData(EnFixedString("RenderPriority"), new EnIntegerExtraData(priority));
        return object;
    }
    std::vector<const EnRenderObject*> Drawn() const
    {
        std::vector<const EnRenderObject*> drawn;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            if (m_spRenderer->GetRecord(i).m_eCall == EnRecordingRenderer::CALL_RENDER_IMMEDIATE)
                drawn.push_back(m_spRenderer->GetRecord(i).m_pkObject);
        return drawn;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
};
} // namespace

TEST_F(ZrEnAlphaSortProcessorTest, OpaqueFirstThenPriorityThenFarthest)
{
    EnPointer<EnRenderObject> opaque = Object(3, false);
    EnPointer<EnRenderObject> nearLow = Object(2, true, 0, true), farHigh = Object(9, true, 1, true);
    EnPointer<EnRenderObject> nearPlain = Object(4, true), farPlain = Object(7, true);
    EnRenderObjectList input = {farHigh, nearLow, opaque, nearPlain, farPlain};
    EnPointer<ZrEnAlphaSortProcessor> sorter(new ZrEnAlphaSortProcessor(false));
    EnRenderObjectList output;
    sorter->PreProcessList(&input, &output, nullptr);
    // Priority 1 draws after every priority-0 object whatever its depth; within a priority the farther first.
    const std::vector<const EnRenderObject*> expected = {opaque, farPlain, nearPlain, nearLow, farHigh};
    EXPECT_EQ(Drawn(), expected);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(sorter->GetSortedClick()->GetNumObjectsDrawn(), 0u);
}

TEST_F(ZrEnAlphaSortProcessorTest, DeferredBlendedObjectsWaitForTheSortedClick)
{
    EnPointer<EnRenderObject> opaque = Object(3, false), a = Object(2, true), b = Object(8, true);
    EnRenderObjectList input = {a, opaque, b};
    EnPointer<ZrEnAlphaSortProcessor> sorter(new ZrEnAlphaSortProcessor(true));
    EXPECT_TRUE(sorter->IsDeferred());
    sorter->PreProcessList(&input, nullptr, nullptr);
    EXPECT_EQ(Drawn(), std::vector<const EnRenderObject*>{opaque});
    EXPECT_EQ(sorter->GetSortedClick()->GetNumObjectsDrawn(), 2u);
    sorter->GetSortedClick()->PerformRendering(0);
    const std::vector<const EnRenderObject*> expected = {opaque, b, a};
    EXPECT_EQ(Drawn(), expected);
    EXPECT_EQ(sorter->GetSortedClick()->GetNumObjectsDrawn(), 0u);
    EXPECT_STREQ(sorter->GetRTTI()->GetName(), "ZrEnAlphaSortProcessor");
    EXPECT_STREQ(sorter->GetSortedClick()->GetRTTI()->GetName(), "ZrEnAlphaSortProcessor::SortedRenderClick");
}

TEST_F(ZrEnAlphaSortProcessorTest, ChildrenOfASortAdjustNodeKeepTheirOrder)
{
    EnPointer<EnSortAdjustNode> node(new EnSortAdjustNode);
    node->SetWorldBound(EnBound(EnPoint3(5, 0, 0), 1.0f));
    // Their own depths say 2, 1, 0; the node gives 0, 1, 2.
    EnPointer<EnRenderObject> c0 = Object(1, true), c1 = Object(6, true);
    EnPointer<EnNode> holder(new EnNode);
    EnPointer<EnRenderObject> c2 = Object(9, true);
    node->AttachChild(c0);
    node->AttachChild(c1);
    node->AttachChild(holder);
    holder->AttachChild(c2); // a grandchild takes its parent's place
    EXPECT_FLOAT_EQ(ZrEnAlphaSortProcessor::ComputeDepth(c1, EnPoint3(1, 0, 0)), 4.0f - 0.001f);
    EnRenderObjectList input = {c2, c1, c0};
    EnPointer<ZrEnAlphaSortProcessor> sorter(new ZrEnAlphaSortProcessor(false));
    sorter->PreProcessList(&input, nullptr, nullptr);
    const std::vector<const EnRenderObject*> expected = {c0, c1, c2};
    EXPECT_EQ(Drawn(), expected);
}

TEST(ZrEnAlphaSortProcessorFrameTest, TheSceneClickDefersToTheTransparentSlotAndStepClicksSortThemselves)
{
    ZrTestStartSceneFramework();
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 320;
    config->m_uHeight = 240;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrRendererManager* manager = ZrRendererManager::Get();
    EnViewRenderClick* scene = static_cast<EnViewRenderClick*>(
        manager->GetRenderPass(ZrRendererManager::PASS_OPAQUE)->GetRenderClicks().GetHeadPos()->m_pkElement);
    EXPECT_STREQ(scene->GetName(), "3D scene view render click");
    auto* sorter = static_cast<ZrEnAlphaSortProcessor*>(scene->GetProcessor());
    ASSERT_NE(sorter, nullptr);
    EXPECT_EQ(sorter->GetRTTI(), &ZrEnAlphaSortProcessor::ms_RTTI);
    EXPECT_TRUE(sorter->IsDeferred());
    ZrRenderPass* transparent = manager->GetRenderPass(ZrRendererManager::PASS_TRANSPARENT);
    ASSERT_EQ(transparent->GetClickCount(), 1u);
    EXPECT_EQ(transparent->GetRenderClicks().GetHeadPos()->m_pkElement, sorter->GetSortedClick());

    // Step kinds 3 and 4 go to slots 5 and 6 with their own processor; kind 5 goes nowhere.
    struct Row
    {
        u32 m_uStep;
        u32 m_uPass;
    };
    for (const Row& row : {Row{3, ZrRendererManager::PASS_UNFILTERED}, Row{4, ZrRendererManager::PASS_HUD}}) {
        EnPointer<EnViewRenderClick> view(new EnViewRenderClick());
        ZrRefPtr<ZrStepRenderClick> click(new ZrStepRenderClick(view, ZrRenderClick::EStep(row.m_uStep)));
        const u32 before = manager->GetRenderPass(row.m_uPass)->GetClickCount();
        click->AttachToRenderer(manager);
        EXPECT_EQ(manager->GetRenderPass(row.m_uPass)->GetClickCount(), before + 1) << row.m_uStep;
        EXPECT_EQ(view->GetProcessor(), click->GetAlphaSorter());
        EXPECT_FALSE(click->GetAlphaSorter()->IsDeferred());
        click->DetachFromRenderer(manager);
        EXPECT_EQ(manager->GetRenderPass(row.m_uPass)->GetClickCount(), before);
    }
    u32 pass = 99;
    EXPECT_FALSE(ZrStepRenderClick::GetPass(ZrRenderClick::EStep(5), pass));
    EXPECT_EQ(pass, 99u);
    ZrRendererManager::Destroy();
}
