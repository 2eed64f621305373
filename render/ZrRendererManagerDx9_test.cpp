// ZrRendererManagerDx9 tests: the manager made for renderer kind 1, and the highlight materials its material set-up
// receives: each new one once, none that was refused, nothing while no such manager runs.
#include "render/ZrRendererManagerDx9.h"

#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterialNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "scene/ZrEngineUtils.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
class ZrRendererManagerDx9Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        if (!EnMaterial::HasRegistry()) {
            EnMaterial::CreateRegistry();
            m_bOwnRegistry = true;
        }
        ZrEngineUtils::StartMaterials();
        ZrEngineUtils::SetHighlightNodeLibrary(new EnMaterialNodeLibrary(1));
        m_kConfig = new ZrRendererConfigWin32();
        m_kConfig->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
        m_kConfig->m_uWidth = 640;
        m_kConfig->m_uHeight = 480;
    }
    void TearDown() override
    {
        ZrRendererManager::Destroy();
        ZrEngineUtils::SetHighlightNodeLibrary(nullptr);
        ZrEngineUtils::StopMaterials();
        if (m_bOwnRegistry)
            EnMaterial::DestroyRegistry();
    }
    static EnPointer<EnFragmentMaterial> Base(const char* name)
    {
        return EnPointer<EnFragmentMaterial>(new EnFragmentMaterial(nullptr, EnFixedString(name), 2, 0, 3, false));
    }

    ZrRefPtr<ZrRendererConfigWin32> m_kConfig;
    bool m_bOwnRegistry = false;
};
} // namespace

TEST_F(ZrRendererManagerDx9Test, KindOneMakesTheDirect3D9Manager)
{
    ASSERT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
    ZrRendererManagerDx9* manager = ZrRendererManagerDx9::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(static_cast<ZrRendererManager*>(manager), ZrRendererManager::Get());
    EXPECT_STREQ(manager->GetRtti()->GetName(), "ZrRendererManagerDx9");
    EXPECT_NE(manager->GetDX9Renderer(), nullptr);
    ZrRendererManager::Destroy();
    EXPECT_EQ(ZrRendererManagerDx9::Get(), nullptr);
}

TEST_F(ZrRendererManagerDx9Test, EachNewHighlightMaterialReachesTheMaterialSetUpOnce)
{
    // Made while no manager runs: nothing to hand it to, and nothing fails.
    EnPointer<EnFragmentMaterial> cap = Base("Cap");
    ASSERT_NE(ZrEngineUtils::GetHighlightMaterial(cap), nullptr);

    ASSERT_TRUE(ZrRendererManager::Create(m_kConfig.Get()));
    ZrRendererManagerDx9* manager = ZrRendererManagerDx9::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSetupMaterialCount(), 0u);

    EnPointer<EnFragmentMaterial> shirt = Base("Shirt");
    ZrEnHighlightMaterial* first = ZrEngineUtils::GetHighlightMaterial(shirt);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(manager->GetSetupMaterialCount(), 1u);
    EXPECT_EQ(manager->GetSetupMaterial(0), first);
    // Found again in the registry: not handed on a second time; nor is the one made before the manager.
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterial(shirt), first);
    EXPECT_NE(ZrEngineUtils::GetHighlightMaterial(cap), nullptr);
    EXPECT_EQ(manager->GetSetupMaterialCount(), 1u);

    // A registry entry of another type refuses the request: nothing is handed on.
    EnPointer<EnFragmentMaterial> kit = Base("Kit");
    EnPointer<EnFragmentMaterial> squatter = Base("Kit_H");
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterial(kit), nullptr);
    EXPECT_EQ(manager->GetSetupMaterialCount(), 1u);

    EnPointer<EnFragmentMaterial> shorts = Base("Shorts");
    ZrEnHighlightMaterial* second = ZrEngineUtils::GetHighlightMaterial(shorts);
    ASSERT_EQ(manager->GetSetupMaterialCount(), 2u);
    EXPECT_EQ(manager->GetSetupMaterial(1), second);
    EXPECT_EQ(manager->GetSetupMaterial(2), nullptr);
}
