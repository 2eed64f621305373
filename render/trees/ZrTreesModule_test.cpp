// ZrTreesModule_test: what the trees module registers: its classes under module 7 (type id 0x07000000 + index ×
// 256), the culling setting and the eight trigger names; its start makes the trees manager.
#include "render/trees/ZrTreesModule.h"

#include "app/ZrInputTrigger.h"
#include "core/ZrSettings.h"
#include "render/trees/ZrTreesForest.h"
#include "render/trees/ZrTreesInstance.h"
#include "render/trees/ZrTreesLevelComponent.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesRenderState.h"
#include "render/trees/ZrTreesServices.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(ZrTreesModule, ClassesSettingAndTriggerNamesAreRegistered)
{
    ZrTestStartSceneFramework();
    ZrTreesModule module;
    module.StartUp();
    EXPECT_NE(ZrTreesManager::GetInstance(), nullptr);
    EXPECT_TRUE(ZrRttiManager::IsModuleInitialised(RTTI_MODULE_TREES));
    struct Row
    {
        u32 m_uIndex;
        ZrRttiGenericType* m_pType;
        const char* m_pcName;
    };
    const Row rows[] = {{9, ZrTreesInstance::Descriptor::GetStaticRtti(), "ZrTreesInstance::Descriptor"},
                        {10, ZrTreesRenderState::GetStaticRtti(), "ZrTreesRenderState"},
                        {11, ZrTreesShaderLoader::GetStaticRtti(), "ZrTreesShaderLoader"},
                        {14, ZrTreesTextureLoader::GetStaticRtti(), "ZrTreesTextureLoader"},
                        {15, ZrTreesInstance::GetStaticRtti(), "ZrTreesInstance"},
                        {17, ZrTreesForest::Descriptor::GetStaticRtti(), "ZrTreesForest::Descriptor"},
                        {18, ZrTreesForest::GetStaticRtti(), "ZrTreesForest"},
                        {28, ZrTreesLevelComponent::GetStaticRtti(), "ZrTreesLevelComponent"},
                        {29, ZrTreesLevelComponent::Descriptor::GetStaticRtti(), "ZrTreesLevelComponent::Descriptor"}};
    for (const Row& r : rows) {
        EXPECT_EQ(ZrRttiManager::GetRttiById(0x07000000u + r.m_uIndex * 256u), r.m_pType) << r.m_pcName;
        EXPECT_EQ(ZrRttiManager::GetRttiByName(r.m_pcName), r.m_pType) << r.m_pcName;
    }
    EXPECT_EQ(ZrSettings::GetType("ZR_TREES_USE_BETTER_CULLING"), u32(ZrSettings::TYPE_BOOL));
    std::set<std::string> names;
    for (ZrInputTriggerName* n = ZrInputTriggerName::s_pHead; n; n = n->m_pNext)
        if (std::strncmp(n->m_pName, "TREES_", 6) == 0)
            names.insert(n->m_pName);
    EXPECT_EQ(names, (std::set<std::string>{"TREES_A", "TREES_D", "TREES_E", "TREES_F", "TREES_Q", "TREES_R",
                                            "TREES_S", "TREES_W"}));
    module.ShutDown();
    EXPECT_EQ(ZrTreesManager::GetInstance(), nullptr);
}
