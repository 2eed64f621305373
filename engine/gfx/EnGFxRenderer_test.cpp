// EnGFxRenderer tests: the player renderer keeps the textures it made only while a movie holds them.
#include "engine/gfx/EnGFxRenderer.h"

#include <gtest/gtest.h>

TEST(EnGFxPlayerRendererTest, ATextureNoMovieHoldsGoesWhenTheNextIsMade)
{
    EnGFxPlayerRenderer renderer;
    ZrFxTexture* kept = renderer.CreateTexture(16, 16);
    ZrFxTexture* dropped = renderer.CreateTexture(16, 16);
    ASSERT_TRUE(kept && dropped);
    EXPECT_EQ(renderer.GetTextureCount(), 2u);
    // The movie that made it went: only the renderer's own reference is left until the next texture is made.
    dropped->Release();
    EXPECT_EQ(renderer.GetTextureCount(), 2u);
    ZrFxTexture* made = renderer.CreateTexture(8, 8);
    ASSERT_TRUE(made);
    EXPECT_EQ(renderer.GetTextureCount(), 2u);
    EXPECT_EQ(kept->GetRefCount(), 2);
    EXPECT_EQ(made->GetWidth(), 8u);
    kept->Release();
    made->Release();
    EXPECT_EQ(renderer.CreateTexture(0, 16), nullptr);
}
