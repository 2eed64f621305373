// ZrResourceLoader tests: the descriptor it holds (replaced, kept on the same one) and its state after StreamInit.
#include "scene/ZrResourceLoader.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
TEST(ResourceLoaderTest, ItKeepsOneReferenceOnItsDescriptor)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrDescriptor> first(new ZrDescriptor());
    ZrRefPtr<ZrDescriptor> second(new ZrDescriptor());
    first->m_strName = ZrString8("loader");
    ZrRefPtr<ZrResourceLoader> loader(new ZrResourceLoader());
    ASSERT_TRUE(loader->StreamInit(first.Get(), nullptr));
    EXPECT_EQ(loader->GetDescriptor(), first.Get());
    EXPECT_FALSE(loader->IsLoaded());
    EXPECT_STREQ(loader->GetName().CStr(), "loader");
    EXPECT_EQ(first->GetRefCount(), 2);

    loader->SetDescriptor(first.Get());
    EXPECT_EQ(first->GetRefCount(), 2);
    loader->SetDescriptor(second.Get());
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    // Without a descriptor the object's own initialisation fails.
    EXPECT_FALSE(loader->StreamInit(nullptr, nullptr));

    const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrResourceLoader"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetTypeId(), GetSceneTypeId(CLASS_INDEX_ZrResourceLoader));
    EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "SetDescriptor"), 0);
}
} // namespace
