// ZrObject tests: debug names and object ids.
#include "app/ZrObject.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <gtest/gtest.h>

namespace
{
// The test class registers in the game module; this root module starts it once per process.
class ZrObjectTestRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
    void StartUp() override { ZrRttiManager::InitModule(RTTI_MODULE_GAME); }
};
ZrObjectTestRootModule s_kRoot;

void StartSystem()
{
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING)
        return;
    ZrStartOptions options;
    options.m_pRootModule = &s_kRoot;
    ZrSystem::Start(options);
}
} // namespace

// ZrObject has no descriptor of its own yet: the test class names ZrRefObjectShutdown as its parent.
class ZrTestNamedObject : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestNamedObject, "ZrTestNamedObject", ZrRefObjectShutdown, RTTI_MODULE_GAME, 620, 6,
                             nullptr)

TEST(ZrObjectTest, DebugNameWithAndWithoutAName)
{
    StartSystem();
    struct Row
    {
        u32 id;
        const char* name;
        const char* expected;
    };
    const Row rows[] = {
        {17, "", "ZrTestNamedObject-17"},
        {17, "Stadium", "ZrTestNamedObject-17 (Stadium)"},
        {0, "a %1 b", "ZrTestNamedObject-0 (a %1 b)"},
        {4294967294u, "x", "ZrTestNamedObject-4294967294 (x)"},
    };
    ZrTestNamedObject object;
    for (const Row& r : rows) {
        object.m_uObjectId = r.id;
        object.m_strName = ZrString8(r.name);
        EXPECT_STREQ(object.GetDebugName().CStr(), r.expected);
    }
}

TEST(ZrObjectTest, IdsAreUniqueAndSkipNoObject)
{
    ZrTestNamedObject a;
    ZrTestNamedObject b;
    EXPECT_NE(a.m_uObjectId, b.m_uObjectId);
    EXPECT_TRUE(a.GetName().IsEmpty());
    u32 saved = ZrObject::s_uObjectIdCounter.load();
    ZrObject::s_uObjectIdCounter.store(0xFFFFFFFDu);
    EXPECT_EQ(ZrObject::NextObjectId(), 0xFFFFFFFEu);
    EXPECT_EQ(ZrObject::NextObjectId(), 0u); // 0xFFFFFFFF is skipped; after the wrap 0 is valid
    EXPECT_EQ(ZrObject::NextObjectId(), 1u);
    ZrObject::s_uObjectIdCounter.store(saved);
}
