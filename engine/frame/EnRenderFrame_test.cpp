// EnRenderFrame tests: steps, clicks, validators, list processors and render views over the recording renderer, the
// render-target groups with their depth/stencil buffers, and rendered textures and cube maps.
#include "core/ZrAllocator.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
using R = EnRecordingRenderer;

// A view of fixed objects that counts its calculations.
class ListView : public EnRenderView
{
public:
    void SetCameraData(const EnRectF* viewport) override
    {
        if (EnRenderer* renderer = EnRenderer::GetRenderer())
            renderer->SetScreenSpaceCameraData(viewport);
    }
    void CalculatePVGeometry() override
    {
        ++m_uCalculated;
        for (EnRenderObject* object : m_kObjects)
            m_kGeometry.push_back(object);
    }
    std::vector<EnRenderObject*> m_kObjects;
    u32 m_uCalculated = 0;
};

class Refuser : public EnRenderClickValidator
{
public:
    bool ValidateClick(EnRenderClick*, u32) override { return false; }
};

// Hands every object on, so that the click draws them.
class PassOn : public EnRenderListProcessor
{
public:
    void PreProcessList(const EnRenderObjectList* input, EnRenderObjectList* output, void*) override
    {
        output->insert(output->end(), input->begin(), input->end());
    }
    void PostProcessList(EnRenderObjectList* output, void*) override { m_uSeenAfter = u32(output->size()); }
    u32 m_uSeenAfter = 0;
};

class EnRenderFrameTest : public testing::Test
{
protected:
    u32 Count(R::ECall call) const
    {
        u32 n = 0;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            n += m_spRenderer->GetRecord(i).m_eCall == call;
        return n;
    }
    EnPointer<EnViewRenderClick> ViewClick(u32 objects)
    {
        EnPointer<ListView> view(new ListView);
        for (u32 i = 0; i < objects; ++i) {
            m_kObjects.emplace_back(new EnRenderObject);
            view->m_kObjects.push_back(m_kObjects.back());
        }
        EnPointer<EnViewRenderClick> click(new EnViewRenderClick);
        click->AppendView(view);
        return click;
    }
    EnPointer<EnRenderTargetGroup> OwnGroup()
    {
        EnPointer<En2DBuffer> buffer(En2DBuffer::Create(16, 16));
        return EnPointer<EnRenderTargetGroup>(EnRenderTargetGroup::Create(buffer.Get(), m_spRenderer.Get()));
    }

    EnTestEngineScope m_kEngine;
    EnPointer<R> m_spRenderer{new R(64, 32)};
    std::vector<EnPointer<EnRenderObject>> m_kObjects;
};

TEST_F(EnRenderFrameTest, TwoClicksOfOneGroupBindOnceAndTheSecondClearsInItsViewport)
{
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    EnPointer<EnViewRenderClick> first = ViewClick(2);
    EnPointer<EnViewRenderClick> second = ViewClick(3);
    first->SetClearMode(EnRenderer::CLEAR_ALL);
    second->SetClearMode(EnRenderer::CLEAR_ZBUFFER);
    second->SetViewport(EnRectF{0.25f, 0.75f, 0.5f, 0.0f});
    step->GetRenderClicks().AddTail(first);
    step->GetRenderClicks().AddTail(second);
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    frame->AppendRenderStep(step);
    frame->Draw();
    frame->Display();
    EXPECT_EQ(Count(R::CALL_BEGIN_TARGET), 1u);
    EXPECT_EQ(Count(R::CALL_END_TARGET), 1u);
    ASSERT_EQ(Count(R::CALL_CLEAR), 1u);
    for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i) {
        const R::Record& record = m_spRenderer->GetRecord(i);
        if (record.m_eCall == R::CALL_CLEAR) {
            EXPECT_EQ(record.m_uValue, EnRenderer::CLEAR_ZBUFFER);
            EXPECT_EQ(record.m_kViewport, (EnRectF{0.25f, 0.75f, 0.5f, 0.0f}));
            EXPECT_EQ(record.m_uLockDepth, 1u);
        }
    }
    EXPECT_EQ(Count(R::CALL_RENDER_IMMEDIATE), 5u);
    EXPECT_EQ(step->GetNumObjectsDrawn(), 5u);
    EXPECT_EQ(m_spRenderer->GetFrameCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetLockDepth(), 0u);
}

TEST_F(EnRenderFrameTest, AClickOfAnotherGroupEndsTheCurrentOneFirst)
{
    EnPointer<EnRenderTargetGroup> own = OwnGroup();
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    EnPointer<EnViewRenderClick> first = ViewClick(0);
    EnPointer<EnViewRenderClick> second = ViewClick(0);
    second->SetRenderTargetGroup(own);
    second->SetOneTimeClearMode(EnRenderer::CLEAR_BACKBUFFER);
    step->GetRenderClicks().AddTail(first);
    step->GetRenderClicks().AddTail(second);
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    frame->AppendRenderStep(step);
    frame->Draw();
    std::vector<std::pair<R::ECall, const EnRenderTargetGroup*>> calls;
    for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
        if (m_spRenderer->GetRecord(i).m_eCall != R::CALL_SET_SCREEN_SPACE_CAMERA)
            calls.emplace_back(m_spRenderer->GetRecord(i).m_eCall, m_spRenderer->GetRecord(i).m_pkTarget);
    EnRenderTargetGroup* screen = m_spRenderer->GetDefaultRenderTargetGroup();
    const std::vector<std::pair<R::ECall, const EnRenderTargetGroup*>> expected = {
        {R::CALL_BEGIN_FRAME, nullptr}, {R::CALL_BEGIN_TARGET, screen}, {R::CALL_END_TARGET, screen},
        {R::CALL_BEGIN_TARGET, own},    {R::CALL_END_TARGET, own},      {R::CALL_END_FRAME, nullptr},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(second->GetOneTimeClearMode(), 0u);
}

TEST_F(EnRenderFrameTest, AFalsePreProcessingCallbackLeavesTheRendererUntouched)
{
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    static bool s_bPostCalled;
    s_bPostCalled = false;
    frame->SetPreProcessingCallback([](EnRenderFrame*, void*) { return false; }, nullptr);
    frame->SetPostProcessingCallback([](EnRenderFrame*, void*) { s_bPostCalled = true; }, nullptr);
    frame->Draw();
    EXPECT_EQ(m_spRenderer->GetRecordCount(), 0u);
    EXPECT_FALSE(s_bPostCalled);
    EXPECT_EQ(m_spRenderer->GetFrameState(), EnRenderer::FRAMESTATE_OUTSIDE_FRAME);
}

TEST_F(EnRenderFrameTest, InactiveAndRefusedWorkAddsNothingToTheStatistics)
{
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    EnPointer<EnViewRenderClick> inactive = ViewClick(2);
    inactive->SetActive(false);
    EnPointer<EnViewRenderClick> refused = ViewClick(3);
    refused->SetValidator(new Refuser);
    EnPointer<EnViewRenderClick> drawn = ViewClick(4);
    step->GetRenderClicks().AddTail(inactive);
    step->GetRenderClicks().AddTail(refused);
    step->GetRenderClicks().AddTail(drawn);
    EnPointer<EnDefaultClickRenderStep> off(new EnDefaultClickRenderStep);
    off->GetRenderClicks().AddTail(ViewClick(5));
    off->SetActive(false);
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    frame->AppendRenderStep(step);
    frame->AppendRenderStep(off);
    frame->Draw();
    EXPECT_EQ(step->GetNumObjectsDrawn(), 4u);
    EXPECT_EQ(off->GetNumObjectsDrawn(), 0u);
    EXPECT_EQ(Count(R::CALL_RENDER_IMMEDIATE), 4u);
}

TEST_F(EnRenderFrameTest, TheOutputGroupIsTheLastClicksAndAStepWithoutClicksHasNone)
{
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    EnPointer<EnRenderTargetGroup> own = OwnGroup();
    EXPECT_FALSE(step->SetOutputRenderTargetGroup(own));
    EXPECT_EQ(step->GetOutputRenderTargetGroup(), nullptr);
    EnPointer<EnViewRenderClick> first = ViewClick(0);
    EnPointer<EnViewRenderClick> last = ViewClick(0);
    step->GetRenderClicks().AddTail(first);
    step->GetRenderClicks().AddTail(last);
    EXPECT_EQ(step->GetOutputRenderTargetGroup(), m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_TRUE(step->SetOutputRenderTargetGroup(own));
    EXPECT_EQ(last->GetRenderTargetGroup(), own.Get());
    EXPECT_EQ(first->GetRenderTargetGroup(), nullptr);
}

TEST_F(EnRenderFrameTest, AViewClickWithoutViewsKeepsItsLastStatistics)
{
    EnPointer<EnViewRenderClick> click = ViewClick(3);
    click->PerformRendering(1);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 3u);
    click->GetViews().RemoveAll();
    click->PerformRendering(2);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 3u);
}

TEST_F(EnRenderFrameTest, TheDefaultProcessorDrawsInItsPreProcessingAndAnOwnOneHandsObjectsOn)
{
    ASSERT_NE(EnRenderListProcessor::GetDefault(), nullptr);
    EnPointer<EnViewRenderClick> click = ViewClick(3);
    click->PerformRendering(1);
    EXPECT_EQ(Count(R::CALL_RENDER_IMMEDIATE), 3u);
    EXPECT_TRUE(click->GetProcessedList().empty());
    EnPointer<PassOn> processor(new PassOn);
    click->SetProcessor(processor);
    click->PerformRendering(2);
    EXPECT_EQ(Count(R::CALL_RENDER_IMMEDIATE), 6u);
    EXPECT_EQ(processor->m_uSeenAfter, 3u);
    EXPECT_TRUE(click->GetProcessedList().empty());
}

TEST_F(EnRenderFrameTest, ASteadyFrameAllocatesNothing)
{
    EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
    for (u32 i = 0; i < 4; ++i)
        step->GetRenderClicks().AddTail(ViewClick(20));
    EnPointer<EnRenderFrame> frame(new EnRenderFrame);
    frame->AppendRenderStep(step);
    frame->Draw();
    frame->Display();
    const u64 before = ZrAllocator::GetThreadAllocationCount();
    frame->Draw();
    frame->Display();
    EXPECT_EQ(ZrAllocator::GetThreadAllocationCount(), before);
    EXPECT_EQ(step->GetNumObjectsDrawn(), 80u);
}

TEST_F(EnRenderFrameTest, GeometryIsCalculatedOncePerFrameIdAndAlwaysForMinusOne)
{
    EnPointer<ListView> view(new ListView);
    view->GetPVGeometry(5);
    view->GetPVGeometry(5);
    EXPECT_EQ(view->m_uCalculated, 1u);
    view->GetPVGeometry(6);
    EXPECT_EQ(view->m_uCalculated, 2u);
    view->GetPVGeometry(0xFFFFFFFFu);
    view->GetPVGeometry(0xFFFFFFFFu);
    EXPECT_EQ(view->m_uCalculated, 4u);
}

TEST_F(EnRenderFrameTest, AThreeDViewWithoutCullingDrawsEveryRenderObjectUnderItsScenes)
{
    EnPointer<EnNode> root(new EnNode(2));
    EnPointer<EnNode> inner(new EnNode(2));
    EnRenderObject* a = new EnRenderObject;
    EnRenderObject* b = new EnRenderObject;
    root->AttachChild(a, true);
    root->AttachChild(inner, true);
    inner->AttachChild(b, true);
    EnPointer<EnCamera> camera(new EnCamera);
    EnPointer<En3DRenderView> view(new En3DRenderView(camera));
    view->AppendScene(root);
    const EnRenderObjectList& list = view->GetPVGeometry(1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);

    // Hidden objects, and everything under a hidden node, are not drawn.
    a->SetAppCulled(true);
    EXPECT_EQ(view->GetPVGeometry(2), (EnRenderObjectList{b}));
    a->SetAppCulled(false);
    inner->SetAppCulled(true);
    EXPECT_EQ(view->GetPVGeometry(3), (EnRenderObjectList{a}));
}

TEST_F(EnRenderFrameTest, AThreeDViewSetsTheCameraOrScreenSpaceAndMayKeepItsOwnViewport)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    const EnRectF clickPort{0.0f, 0.5f, 1.0f, 0.5f};
    EnPointer<EnCamera> camera(new EnCamera);
    camera->SetViewPort(EnRect(0.1f, 0.2f, 0.3f, 0.4f));
    struct Row
    {
        bool m_bCamera;
        bool m_bOwnViewport;
        R::ECall m_eCall;
        EnRectF m_kViewport;
    };
    const Row rows[] = {
        {false, false, R::CALL_SET_SCREEN_SPACE_CAMERA, clickPort},
        {true, false, R::CALL_SET_CAMERA, clickPort},
        {true, true, R::CALL_SET_CAMERA, EnRectF{0.1f, 0.2f, 0.3f, 0.4f}},
    };
    for (const Row& row : rows) {
        EnPointer<En3DRenderView> view(new En3DRenderView(row.m_bCamera ? camera.Get() : nullptr, nullptr,
                                                          row.m_bOwnViewport));
        view->SetCameraData(&clickPort);
        const R::Record& last = m_spRenderer->GetRecord(m_spRenderer->GetRecordCount() - 1);
        EXPECT_EQ(last.m_eCall, row.m_eCall);
        EXPECT_EQ(last.m_kViewport, row.m_kViewport);
    }
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
}

TEST_F(EnRenderFrameTest, GroupCountsAreBoundByEightAndTheRenderersLimit)
{
    EXPECT_EQ(EnRenderTargetGroup::Create(9u, m_spRenderer.Get()), nullptr);
    EXPECT_EQ(EnRenderTargetGroup::Create(1u, nullptr), nullptr);
    m_spRenderer->SetMaxBuffersPerRenderTargetGroup(4);
    EXPECT_EQ(EnRenderTargetGroup::Create(5u, m_spRenderer.Get()), nullptr);
    EnPointer<EnRenderTargetGroup> four(EnRenderTargetGroup::Create(4u, m_spRenderer.Get()));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetBufferCount(), 4u);
    EXPECT_EQ(four->GetWidth(3), 0u);
    EXPECT_EQ(four->GetPixelFormat(9), nullptr);
}

TEST_F(EnRenderFrameTest, AttachingPastTheCountFailsAndKeepsBufferZero)
{
    EnPointer<EnRenderTargetGroup> group = OwnGroup();
    En2DBuffer* zero = group->GetBuffer(0);
    EnPointer<En2DBuffer> other(En2DBuffer::Create(8, 8));
    EXPECT_FALSE(group->AttachBuffer(other, 1));
    EXPECT_EQ(group->GetBuffer(0), zero);
    EXPECT_EQ(group->GetWidth(0), 16u);
    // The back buffer's data gives the default group its format.
    const EnPixelFormat* format = m_spRenderer->GetDefaultRenderTargetGroup()->GetPixelFormat(0);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_uBitsPerPixel, 32u);
}

TEST_F(EnRenderFrameTest, DepthStencilBuffersNeedADepthFormatAndMatchTheirBuffer)
{
    EnPixelFormat colour;
    colour.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    m_spRenderer->ClearRecords();
    EXPECT_EQ(EnDepthStencilBuffer::Create(16, 16, m_spRenderer.Get(), &colour), nullptr);
    EXPECT_EQ(Count(R::CALL_CREATE_DEPTH_STENCIL), 0u);

    En2DBuffer* back = m_spRenderer->GetDefaultBackBuffer();
    EnPointer<EnDepthStencilBuffer> depth(EnDepthStencilBuffer::CreateCompatible(back, m_spRenderer.Get()));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->GetWidth(), back->GetWidth());
    EXPECT_EQ(depth->GetRendererData()->GetMultiSample(), En2DBuffer::MULTISAMPLE_NONE);
    EXPECT_EQ(m_spRenderer->GetLastDepthBitsAsked(), 24u);
    EnPointer<EnRenderTargetGroup> group(EnRenderTargetGroup::Create(back, m_spRenderer.Get(), false, true));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(group->GetDepthStencilPixelFormat()->m_eFormat, u32(EnPixelFormat::FORMAT_DEPTH_STENCIL));
    EnPointer<En2DBuffer> small(En2DBuffer::Create(4, 4));
    EXPECT_EQ(EnRenderTargetGroup::Create(small.Get(), m_spRenderer.Get(), depth.Get()), nullptr);
}

TEST_F(EnRenderFrameTest, RenderedTextureSidesFollowTheCapabilityFlags)
{
    struct Row
    {
        u32 m_uFlags;
        u32 m_uWidth, m_uHeight;
        bool m_bMade;
    };
    const Row rows[] = {
        {0, 300, 200, false}, {EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, 300, 200, true},
        {EnRenderer::CAPS_NONPOW2_TEXT, 300, 200, true}, {0, 256, 128, true}, {0, 0, 128, false},
    };
    for (const Row& row : rows) {
        m_spRenderer->SetCapabilities(row.m_uFlags);
        EnPointer<EnRenderedTexture> texture(
            EnRenderedTexture::Create(row.m_uWidth, row.m_uHeight, m_spRenderer.Get()));
        EXPECT_EQ(texture != nullptr, row.m_bMade) << row.m_uFlags << " " << row.m_uWidth;
        if (texture) {
            EXPECT_EQ(texture->GetWidth(), row.m_uWidth);
            EXPECT_EQ(texture->GetFormatPreferences().m_ePixelLayout, u32(EnTexture::LAYOUT_DEFAULT));
        }
    }
}

TEST_F(EnRenderFrameTest, CubeMapsArePowersOfTwoAndTheirFaceGroupsShareOneDepthBuffer)
{
    m_spRenderer->SetCapabilities(EnRenderer::CAPS_NONPOW2_TEXT | EnRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT);
    EXPECT_EQ(EnRenderedCubeMap::Create(300, m_spRenderer.Get()), nullptr);
    EXPECT_EQ(EnRenderedCubeMap::Create(0, m_spRenderer.Get()), nullptr);
    EnPointer<EnRenderedCubeMap> cube(EnRenderedCubeMap::Create(32, m_spRenderer.Get()));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetWidth(), 32u);
    EXPECT_EQ(cube->GetBuffer(), nullptr);
    EXPECT_FALSE(cube->SetCurrentCubeFace(6));
    EXPECT_TRUE(cube->SetCurrentCubeFace(5));
    EnPointer<EnRenderTargetGroup> groups[6];
    EnRenderTargetGroup::CreateCubeMapGroups(groups, cube);
    ASSERT_NE(groups[0], nullptr);
    for (u32 i = 0; i < 6; ++i) {
        ASSERT_NE(groups[i], nullptr) << i;
        EXPECT_EQ(groups[i]->GetBuffer(0), cube->GetFaceBuffer(i));
        EXPECT_EQ(groups[i]->GetDepthStencilBuffer(), groups[0]->GetDepthStencilBuffer());
    }
    EXPECT_NE(groups[0]->GetDepthStencilBuffer(), nullptr);
    EnRenderTargetGroup::CreateCubeMapGroups(groups, nullptr);
    EXPECT_EQ(groups[3], nullptr);
}
} // namespace
