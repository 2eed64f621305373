// ZrKitEditorScene tests: the main menu's kit scene document, loaded as the menu loads it, over the build tree's
// data. Its footballer is a model built from its scene graph alone; the kit component still dresses the shirt,
// shorts and socks in kit materials, and a colour of the code reaches the shirt's material without a script run.
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "engine/main/EnExtraData.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "render/ZrKitEditorMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrKitEditorTestScript.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <optional>
#include <filesystem>
#include <string>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;

class ZrKitEditorSceneTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kMaterials.emplace();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTempFolderFixture::SetUp();
        std::filesystem::current_path(BTV_GAMEDATA_BUILD_DIR);
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ZrEsfManager::Create();
        ZrEnKitEditorMaterial::Release();
        ASSERT_TRUE(ZrEnKitEditorMaterial::Create());
    }
    void TearDown() override
    {
        if (m_kPlayer && m_kPlayer->GetKitEditorComponent() && m_kPlayer->GetKitEditorComponent()->GetOwner())
            m_kPlayer->DetachComponent(m_kPlayer->GetKitEditorComponent());
        m_kPlayer = nullptr;
        m_kScene = nullptr;
        ZrEnKitEditorMaterial::Release();
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    // The kit scene as the main menu loads it, and its footballer attached as the menu's level attaches it.
    bool LoadPlayer()
    {
        ZrStringBase16 path;
        if (!ZrSettings::GetValue64("ZR_KIT_EDITOR_SCENE_PATH", ZrSettings::RIGHTS_MASK, &path))
            return false;
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        if (!stream.Load(ZrPath(ZrString16(path)), false))
            return false;
        m_kScene = stream.GetScene();
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrKitEditorPlayerEntity"));
        m_kPlayer = static_cast<ZrKitEditorPlayerEntity*>(m_kScene ? m_kScene->FindObjectOfType(type) : nullptr);
        return m_kPlayer && m_kPlayer->AttachToLevel();
    }
    ZrModel* Model() const { return ZrRttiKindCast<ZrModel>(m_kPlayer->GetSceneObject()); }

    std::optional<EnTestMaterialScope> m_kMaterials;
    ZrKitEditorTestScriptScope m_kScript;
    ZrRefPtr<ZrScene> m_kScene;
    ZrRefPtr<ZrKitEditorPlayerEntity> m_kPlayer;
};
} // namespace

TEST_F(ZrKitEditorSceneTest, TheFootballerWearsKitMaterialsAndTakesAColourWithoutAScript)
{
    ASSERT_TRUE(LoadPlayer());
    ZrKitEditorPlayerEntityComponent* component = m_kPlayer->GetKitEditorComponent();
    ASSERT_TRUE(component);
    ASSERT_TRUE(Model()) << "the footballer is a model";
    const char* const meshes[] = {"L0_PlayerShortTShirt", "L0_PlayerShorts", "L0_LongSocks"};
    for (u32 part = 0; part < 3; ++part) {
        ZrMesh* mesh = Model()->GetMeshByName(ZrString8(meshes[part]));
        ASSERT_TRUE(mesh) << meshes[part];
        ASSERT_TRUE(component->GetKitMaterial(part)) << meshes[part];
        EXPECT_EQ(mesh->GetMaterial(), component->GetKitMaterial(part)) << meshes[part];
    }

    component->GetDeferredData().SetState(ZrKitEditorPlayerEntityComponent::DeferredTextureUpdateData::STATE_IDLE);
    component->ClearScriptCalls();
    Code code;
    code.SetShirtColor(0, ZrColorAlpha(1.0f, 0.0f, 0.0f, 1.0f));
    component->SetGenerationCode(code);
    EXPECT_TRUE(component->GetScriptCalls().empty()) << "a colour alone runs no script";
    EnAVObject* shirt = Model()->GetMeshByName(ZrString8(meshes[0]))->GetEngineObject();
    const std::string name = std::string(ZrKitEditorMaterial::GetChannelName(ZrKitEditorMaterial::CHANNEL_R)) +
                             ZrKitEditorMaterial::GetLayerName(ZrKitEditorMaterial::LAYER_BASE);
    auto* values = EnDynamicCast<EnFloatsExtraData>(shirt->GetExtraData(EnFixedString(name.c_str())));
    ASSERT_TRUE(values) << name;
    EXPECT_FLOAT_EQ(values->GetValue(0), 1.0f);
    EXPECT_FLOAT_EQ(values->GetValue(1), 0.0f);
    EXPECT_FLOAT_EQ(values->GetValue(2), 0.0f);
}
