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

#include <cstring>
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

TEST_F(NetworkRttiTest, ScriptMethods)
{
    struct Row
    {
        ZrRttiGenericClass* pType;
        const char* pName;
    };
    const Row rows[] = {
        {ZrHttpStream::GetStaticRtti(), "Connect"},   {ZrHttpStream::GetStaticRtti(), "Disconnect"},
        {ZrHttpStream::GetStaticRtti(), "SetUrl"},    {ZrHttpStream::GetStaticRtti(), "SetMethod"},
        {ZrUrl::GetStaticRtti(), "ToString8"},
    };
    for (const Row& row : rows) {
        bool found = false;
        for (u32 i = 0; i < row.pType->m_uMethodCount; ++i)
            found = found || (row.pType->m_pMethods[i].m_pName && std::strcmp(row.pType->m_pMethods[i].m_pName, row.pName) == 0);
        EXPECT_TRUE(found) << row.pName;
    }
}
