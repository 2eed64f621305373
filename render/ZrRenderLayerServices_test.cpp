// ZrRenderLayerServices tests: the shader folder switch makes the folder under the base directory, lists its entry
// files and leaves appends enabled; the hardware check fails without a renderer.
#include "render/ZrRenderLayerServices.h"

#include "engine/frame/EnSourceTexture.h"
#include "io/ZrTempFolderFixture.h"
#include "render/baking/ZrTextureUtils.h"
#include "render/config/ZrGpuProgramCache.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
class ZrRenderLayerServicesTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ZrTempFolderFixture::SetUp();
    }
    void TearDown() override
    {
        ZrGpuProgramCache::DestroyGlobals();
        ZrTempFolderFixture::TearDown();
    }
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(ZrRenderLayerServicesTest, TheFolderSwitchMakesTheFolderAndLeavesAppendsOn)
{
    ZrRenderLayerServices& services = ZrRenderLayerServices::Instance();
    EXPECT_FALSE(services.CheckMinimumRequirements()) << "no renderer to check";
    services.ApplyShadersSubWorkingDirectory(ZrString8("/ServicesTest_noShadow/"));
    std::string folder = ZrGpuProgramCache::GetUserFolder();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    EXPECT_NE(folder.find("Cache/Shaders/ServicesTest_noShadow"), std::string::npos) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(Work() / "Cache" / "Shaders" / "ServicesTest_noShadow"))
        << "under the base directory";
    EXPECT_FALSE(ZrGpuProgramCache::IsAppendDisabled());
}

// The dummy texture is the texture utilities' pale-blue replacement, one texture kept while they live; none before.
TEST_F(ZrRenderLayerServicesTest, TheDummyTextureIsTheUtilitiesPaleBlueReplacement)
{
    ZrRenderLayerServices& services = ZrRenderLayerServices::Instance();
    ZrTextureUtils::Destroy();
    EXPECT_EQ(services.GetDummyTexture(), nullptr);
    ZrTextureUtils::Create();
    auto* dummy = EnDynamicCast<EnSourceTexture>(services.GetDummyTexture());
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetPixelData(), ZrTextureUtils::Get()->GetReplacementPixelData(ZrTextureUtils::REPLACEMENT_DUMMY));
    EXPECT_EQ(services.GetDummyTexture(), dummy);
    ZrTextureUtils::Destroy();
}
