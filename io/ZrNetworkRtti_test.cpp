// Reflection of the network and URL classes: descriptors by name with their indices and parents, the HTTP method
// enumeration, and URL values made through their descriptor.
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrRegexp.h"
#include "core/ZrSystem.h"
#include "core/ZrUrl.h"
#include "io/ZrHttpStream.h"
#include "io/ZrSocketStream.h"
#include "io/ZrUrlOpener.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

namespace
{
class NetworkRttiTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
            return;
        ZrStartOptions options;
        options.m_pRootModule = ZrCoreLibraryModule::Get();
        ZrSystem::Start(options);
    }
};
} // namespace

TEST_F(NetworkRttiTest, DescriptorsByName)
{
    struct Row
    {
        const char* pName;
        u32 uIndex;
        const char* pParent;
    };
    const Row rows[] = {
        {"ZrHttpStream", 24, "ZrStream"}, {"ZrSocketStream", 36, "ZrStream"}, {"ZrNetworkServer", 63, nullptr},
        {"ZrRegexp", 117, nullptr},       {"ZrUrl", 134, nullptr},            {"ZrUrlOpener", 135, nullptr},
    };
    for (const Row& row : rows) {
        ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(row.pName));
        ASSERT_NE(type, nullptr) << row.pName;
        EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, row.uIndex)) << row.pName;
        if (row.pParent) {
            ASSERT_NE(type->GetParent(), nullptr);
            EXPECT_STREQ(type->GetParent()->GetName(), row.pParent);
        }
    }
    ZrRttiGenericType* method = ZrRttiManager::GetRttiByName("ZrHttpStream::Method");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_CORE, 136));
}

TEST_F(NetworkRttiTest, ValuesComeFromTheirDescriptors)
{
    void* object = nullptr;
    ASSERT_TRUE(ZrUrl::GetStaticRtti()->Create(&object));
    EXPECT_EQ(static_cast<ZrUrl*>(object)->GetFlags(), 0x8E01);
    EXPECT_TRUE(ZrUrl::GetStaticRtti()->Delete(object));
    ASSERT_TRUE(ZrRegexp::GetStaticRtti()->Create(&object));
    EXPECT_EQ(static_cast<ZrRegexp*>(object)->GetCompiled(), nullptr);
    EXPECT_TRUE(ZrRegexp::GetStaticRtti()->Delete(object));
    ASSERT_TRUE(ZrHttpStream::GetStaticRtti()->Create(&object));
    EXPECT_EQ(static_cast<ZrHttpStream*>(object)->GetMethod(), ZrHttpStream::GET);
    EXPECT_TRUE(ZrHttpStream::GetStaticRtti()->Delete(object));
}
