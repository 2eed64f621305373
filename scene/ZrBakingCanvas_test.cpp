// ZrBakingCanvas tests: the single instance, the pass state machine and its error codes, and the primitive counts
// that reach the recording renderer, as a table.
#include "engine/frame/EnRecordingRenderer.h"
#include "render/ZrBakingCanvasDx9.h"
#include "scene/ZrBakingCanvas.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class ZrBakingCanvasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new EnRecordingRenderer(64, 64);
        ASSERT_TRUE(ZrBakingCanvas::CreateInstance());
        m_pCanvas = ZrBakingCanvas::GetInstance();
    }
    void TearDown() override
    {
        ZrBakingCanvas::DestroyInstance();
        m_spRenderer = nullptr;
    }
    u32 LastDrawPrimitives() const
    {
        for (u32 i = m_spRenderer->GetRecordCount(); i > 0; --i)
            if (m_spRenderer->GetRecord(i - 1).m_eCall == EnRecordingRenderer::CALL_DRAW_2D)
                return m_spRenderer->GetRecord(i - 1).m_uValue;
        return 0;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    ZrBakingCanvas* m_pCanvas = nullptr;
};
} // namespace

TEST_F(ZrBakingCanvasTest, OneInstanceForTheRenderer)
{
    EXPECT_TRUE(ZrBakingCanvas::CreateInstance());
    EXPECT_EQ(ZrBakingCanvas::GetInstance(), m_pCanvas);
    ZrBakingCanvas::DestroyInstance();
    EXPECT_FALSE(ZrBakingCanvas::HasInstance());
    ZrBakingCanvas::DestroyInstance();
    EnPointer<EnRecordingRenderer> spKeep = m_spRenderer;
    m_spRenderer = nullptr;
    spKeep = nullptr;
    EXPECT_FALSE(ZrBakingCanvas::CreateInstance()); // no renderer
    EXPECT_FALSE(ZrBakingCanvas::HasInstance());
}

TEST_F(ZrBakingCanvasTest, ErrorCodesOfThePass)
{
    ZrBakingCanvas::ColoredVertex vertices[6] = {};
    struct Row
    {
        const char* pcCase;
        bool bBegin;
        std::function<bool(ZrBakingCanvas*)> fCall;
        bool bResult;
        u32 uError;
        u32 uPrimitives; // of the draw that reached the renderer, 0 for none
    };
    const Row ROWS[] = {
        {"setter before Begin", false, [](ZrBakingCanvas* c) { return c->SetAlphaBlending(true); }, false, 1, 0},
        {"draw before Begin", false, [&](ZrBakingCanvas* c) { return c->DrawColored(4, 4, vertices); }, false, 1, 0},
        {"End without Begin", false, [](ZrBakingCanvas* c) { return c->End(); }, false, 3, 0},
        {"second Begin", true, [](ZrBakingCanvas* c) { return c->Begin(); }, false, 2, 0},
        {"second End", true, [](ZrBakingCanvas* c) { return c->End() && c->End(); }, false, 3, 0},
        {"depth mode 3", true, [](ZrBakingCanvas* c) { return c->SetDepthMode(3); }, false, 5, 0},
        {"fill mode 2", true, [](ZrBakingCanvas* c) { return c->SetFillMode(2); }, false, 5, 0},
        {"strip of 4", true, [&](ZrBakingCanvas* c) { return c->DrawColored(4, 4, vertices); }, true, 0, 2},
        {"strip of 2", true, [&](ZrBakingCanvas* c) { return c->DrawColored(4, 2, vertices); }, false, 4, 0},
        {"line list of 5", true, [&](ZrBakingCanvas* c) { return c->DrawColored(1, 5, vertices); }, false, 4, 0},
        {"line strip of 5", true, [&](ZrBakingCanvas* c) { return c->DrawColored(2, 5, vertices); }, true, 0, 4},
        {"triangle list of 6", true, [&](ZrBakingCanvas* c) { return c->DrawColored(3, 6, vertices); }, true, 0, 2},
        {"points", true, [&](ZrBakingCanvas* c) { return c->DrawColored(0, 3, vertices); }, true, 0, 3},
        {"count 0", true, [&](ZrBakingCanvas* c) { return c->DrawColored(4, 0, vertices); }, true, 0, 0},
        {"line strip of 1", true, [&](ZrBakingCanvas* c) { return c->DrawColored(2, 1, vertices); }, true, 0, 0},
        {"index past the vertices", true,
         [&](ZrBakingCanvas* c) {
             const u32 indices[3] = {0, 1, 7};
             return c->DrawColoredIndexed(3, 6, 3, vertices, indices);
         },
         false, 5, 0},
    };
    for (const Row& row : ROWS) {
        ZrBakingCanvas::ClearError(m_pCanvas);
        if (row.bBegin) {
            ASSERT_TRUE(m_pCanvas->Begin()) << row.pcCase;
        }
        m_spRenderer->ClearRecords();
        EXPECT_EQ(row.fCall(m_pCanvas), row.bResult) << row.pcCase;
        EXPECT_EQ(m_pCanvas->GetError(), row.uError) << row.pcCase;
        EXPECT_EQ(LastDrawPrimitives(), row.uPrimitives) << row.pcCase;
        if (m_pCanvas->IsDrawing())
            m_pCanvas->End();
    }
}

TEST_F(ZrBakingCanvasTest, StateOfAPassAndTexturedQuads)
{
    auto* pCanvas = static_cast<ZrBakingCanvasDx9*>(m_pCanvas);
    ASSERT_TRUE(pCanvas->Begin());
    EXPECT_TRUE(pCanvas->SetDepthMode(2));
    EXPECT_FALSE(pCanvas->SetDepthMode(3));
    EXPECT_EQ(pCanvas->GetDeviceState().m_uDepthMode, 2u); // the refused mode changed nothing
    EXPECT_TRUE(pCanvas->SetBlendFunctions(0, 7));
    EXPECT_TRUE(pCanvas->SetAlphaBlendFunctions(0, 7));
    EXPECT_TRUE(pCanvas->GetDeviceState().m_bSeparateAlpha);
    EXPECT_TRUE(pCanvas->SetAlphaWrite(false));
    // Errors do not end the pass: later operations still run.
    EXPECT_TRUE(pCanvas->SetPointSize(4));
    ZrBakingCanvas::TexturedVertex* quad = pCanvas->AllocateTexturedVertices(4);
    ASSERT_NE(quad, nullptr);
    EXPECT_TRUE(ZrBakingCanvas::DrawTexturedQuad(pCanvas, nullptr, quad));
    pCanvas->FreeTexturedVertices(quad);
    EXPECT_EQ(m_spRenderer->GetRecord(m_spRenderer->GetRecordCount() - 1).m_uKind, 4u);
    EXPECT_TRUE(pCanvas->End());
    EXPECT_TRUE(pCanvas->GetDeviceState().m_bAlphaWrite);
    EXPECT_EQ(pCanvas->GetError(), 5u);
    // A new pass starts from the default 2D state.
    ASSERT_TRUE(pCanvas->Begin());
    EXPECT_EQ(pCanvas->GetDeviceState().m_uDepthMode, 0u);
    EXPECT_EQ(pCanvas->GetDeviceState().m_uSrcBlend, 6u);
    EXPECT_FALSE(pCanvas->GetDeviceState().m_bSeparateAlpha);
    EXPECT_TRUE(pCanvas->End());
}
