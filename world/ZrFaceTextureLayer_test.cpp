// ZrFaceTextureLayer tests: a layer without a loader draws nothing but still sets the canvas's depth mode; a loader
// names the layer's key, and a generation that fails keeps no texture and draws nothing.
#include "world/ZrFaceTextureLayer.h"

#include "core/ZrLogger.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "render/ZrBakingCanvasDx9.h"
#include "scene/ZrBakingCanvas.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "world/ZrFacesManager.h"

#include <gtest/gtest.h>

namespace
{
class FaceTextureLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new EnRecordingRenderer(64, 64);
        ASSERT_TRUE(ZrBakingCanvas::CreateInstance());
        m_pCanvas = static_cast<ZrBakingCanvasDx9*>(ZrBakingCanvas::GetInstance());
    }
    void TearDown() override
    {
        ZrBakingCanvas::DestroyInstance();
        m_spRenderer = nullptr;
    }
    u32 DrawCount() const
    {
        u32 draws = 0;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            draws += m_spRenderer->GetRecord(i).m_eCall == EnRecordingRenderer::CALL_DRAW_2D ? 1u : 0u;
        return draws;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    ZrBakingCanvasDx9* m_pCanvas = nullptr;
};
} // namespace

TEST_F(FaceTextureLayerTest, WithoutATextureTheLayerDrawsNothingButSetsTheDepthMode)
{
    ZrRefPtr<ZrFaceTextureLayer> layer(new ZrFaceTextureLayer);
    ZrString8 key;
    layer->GetKey(key);
    EXPECT_TRUE(key.IsEmpty());
    layer->LoadResources(nullptr);
    EXPECT_FALSE(layer->GetTexture());
    ASSERT_TRUE(m_pCanvas->Begin());
    m_spRenderer->ClearRecords();
    EXPECT_TRUE(layer->Draw(m_pCanvas, 0.0f, 0.0f, 64.0f, 64.0f));
    EXPECT_EQ(m_pCanvas->GetDeviceState().m_uDepthMode, 2u);
    EXPECT_EQ(DrawCount(), 0u);
    m_pCanvas->End();

    // A loader names the key; without a faces manager its generation fails and the layer keeps nothing.
    ZrRefPtr<ZrFaceTextureLoader> loader(new ZrFaceTextureLoader);
    ZrRefPtr<ZrFaceTextureLoader::Descriptor> descriptor(new ZrFaceTextureLoader::Descriptor);
    descriptor->Prop_SetMeanTexturePath(ZrPath(u"Faces\\Mean.tga"));
    descriptor->Prop_SetTextureModesPath(ZrPath(u"Faces\\Head.egt"));
    descriptor->Prop_SetFaceCoordsPath(ZrPath(u"Faces\\Face01.fg"));
    loader->SetDescriptor(descriptor.Get());
    layer->SetTextureLoader(loader.Get());
    EXPECT_EQ(layer->GetTextureLoader(), loader.Get());
    layer->GetKey(key);
    EXPECT_STREQ(key.CStr(), "Faces\\Mean.tga, Faces\\Head.egt, Faces\\Face01.fg");
    // Earlier tests of one process may have left the faces manager up; ctest runs this test alone.
    if (ZrFacesManager::Get())
        GTEST_SKIP() << "an earlier test left the faces manager up";
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    layer->LoadResources(nullptr);
    EXPECT_FALSE(layer->GetTexture());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "there is no faces manager"), 1u);
    ASSERT_TRUE(m_pCanvas->Begin());
    m_spRenderer->ClearRecords();
    EXPECT_TRUE(layer->Draw(m_pCanvas, 0.0f, 0.0f, 64.0f, 64.0f));
    EXPECT_EQ(DrawCount(), 0u);
    m_pCanvas->End();
}
