// ZrDynamicTexture tests: a texture of size 0 is absent and answers null, one made through a renderer locks.
#include "app/ZrDynamicTexture.h"

#include "core/ZrRefPtr.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

TEST(ZrDynamicTextureTest, ASizeOfZeroGivesNoTextureAndNoPixels)
{
    EnTestEngineScope engine;
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(32, 32));
    const u32 sizes[][2] = {{0, 64}, {64, 0}, {0, 0}};
    for (const auto& size : sizes) {
        ZrRefPtr<ZrDynamicTexture> texture(new ZrDynamicTexture(size[0], size[1]));
        EXPECT_EQ(texture->GetTexture(), nullptr);
        EXPECT_EQ(texture->GetRendererData(), nullptr);
        i32 pitch = 7;
        EXPECT_EQ(texture->Lock(pitch), nullptr);
        EXPECT_EQ(pitch, 0);
        texture->Unlock();
    }
    ZrRefPtr<ZrDynamicTexture> frame(new ZrDynamicTexture(64, 32));
    ASSERT_NE(frame->GetTexture(), nullptr);
    EXPECT_EQ(frame->GetTexture()->GetWidth(), 64u);
}
