// ZrInstantFeedbackManager_test: the class a match level declares by name: found by it, a level component described
// with no member, made from its descriptor and attached to a level, where it asks for no update work.
#include "screens/match/ZrInstantFeedbackManager.h"

#include "app/ZrLevel.h"
#include "core/ZrLibraryModule.h"
#include "game/app/ZrAppScreensModule.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

TEST(InstantFeedbackManagerTest, ALevelMakesItByNameAsAComponentWithNoMembersAndNoUpdateWork)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    const auto* type =
        static_cast<const ZrRttiGenericClass*>(ZrRttiManager::GetRttiByName("ZrInstantFeedbackManager"));
    ASSERT_EQ(type, ZrInstantFeedbackManager::GetStaticRtti());
    EXPECT_TRUE(ZrRttiClass::IsKindOf(type, ZrLevelComponent::GetStaticRtti()));
    EXPECT_EQ(type->m_uFieldCount, 0u);
    EXPECT_EQ(type->m_uPropertyCount, 0u);
    EXPECT_EQ(type->m_uMethodCount, 0u);
    void* made = nullptr;
    ASSERT_TRUE(type->Create(&made));
    ZrRefPtr<ZrInstantFeedbackManager> manager(static_cast<ZrInstantFeedbackManager*>(made));
    EXPECT_FALSE(manager->HasUpdateWork());
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    EXPECT_EQ(level->GetComponentByRtti(ZrInstantFeedbackManager::GetStaticRtti()), manager.Get());
    level->DetachAllComponents(false);
}
