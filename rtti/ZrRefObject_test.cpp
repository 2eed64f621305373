// ZrRefObject tests: counts, releases, the shutdown hook, creation through descriptors and object handles.
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class ZrRefObjectTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrRttiTestStartSystem(); }
    void SetUp() override
    {
        ZrTestBase::s_iLive = 0;
        ZrTestShutdownObject::s_iLive = 0;
        ZrTestShutdownObject::s_iShutdowns = 0;
        ZrTestShutdownObject::s_iCountAtShutdown = -1;
    }
};
} // namespace

TEST_F(ZrRefObjectTest, ReleaseOfNullDoesNothing)
{
    ZrRefObject::Release(nullptr);
    ZrRefObjectShutdown::Release(nullptr);
    ZrRefObject::AddRef(nullptr);
}

TEST_F(ZrRefObjectTest, ShutdownHookRunsOnceAtTheLastRelease)
{
    ZrTestShutdownObject* object = new ZrTestShutdownObject;
    EXPECT_EQ(object->GetRefCount(), 0);
    ZrRefObjectShutdown::AddRef(object);
    ZrRefObjectShutdown::AddRef(object);
    ZrRefObjectShutdown::Release(object); // 2 -> 1
    EXPECT_EQ(ZrTestShutdownObject::s_iShutdowns, 0);
    EXPECT_EQ(ZrTestShutdownObject::s_iLive, 1);
    ZrRefObjectShutdown::Release(object); // 1 -> 0
    EXPECT_EQ(ZrTestShutdownObject::s_iShutdowns, 1);
    EXPECT_EQ(ZrTestShutdownObject::s_iCountAtShutdown, 0);
    EXPECT_EQ(ZrTestShutdownObject::s_iLive, 0);
}

TEST_F(ZrRefObjectTest, ConcurrentReleasesDestroyOnce)
{
    ZrTestBase* object = new ZrTestBase;
    constexpr i32 THREADS = 4;
    constexpr i32 PER_THREAD = 10000;
    ZrRefObject::AddRef(object);
    std::vector<std::thread> threads;
    for (i32 t = 0; t < THREADS; ++t)
        threads.emplace_back([object] {
            for (i32 i = 0; i < PER_THREAD; ++i) {
                ZrRefObject::AddRef(object);
                ZrRefObject::Release(object);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(ZrTestBase::s_iLive, 1);
    ZrRefObject::Release(object);
    EXPECT_EQ(ZrTestBase::s_iLive, 0);
}

TEST_F(ZrRefObjectTest, CreatedThroughDescriptors)
{
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(ZrRttiVirtualObject::GetStaticRtti()->Create(&out));
    EXPECT_EQ(out, nullptr);

    ASSERT_TRUE(ZrRefObject::GetStaticRtti()->Create(&out));
    ZrRefObject* object = static_cast<ZrRefObject*>(out);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->GetRtti(), ZrRefObject::GetStaticRtti());
    ZrRefObject::AddRef(object);
    ZrRefObject::Release(object); // deleted

    ASSERT_TRUE(ZrRefObjectShutdown::GetStaticRtti()->CreateArray(&out, 3));
    ZrRefObjectShutdown* array = static_cast<ZrRefObjectShutdown*>(out);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(array[i].GetRefCount(), 0);
    EXPECT_TRUE(ZrRefObjectShutdown::GetStaticRtti()->DeleteArray(out));

    // The count is the word right after the vtable pointer.
    ZrRefObject probe;
    EXPECT_EQ(reinterpret_cast<u8*>(&probe.m_iRefCount) - reinterpret_cast<u8*>(&probe), sizeof(void*));
    EXPECT_EQ(ZrRefObject::GetStaticRtti()->GetFlags(), 6u);
    EXPECT_EQ(ZrRefObjectShutdown::GetStaticRtti()->GetTypeId(), 121u << 8);
    EXPECT_EQ(ZrRefObjectBase::GetStaticRtti()->GetTypeId(), 52u << 8);
}

TEST_F(ZrRefObjectTest, HandlesCountByMode)
{
    ZrTestBase* object = new ZrTestBase;
    ZrTestShutdownObject* shutdown = new ZrTestShutdownObject;
    ZrTestValue value;
    {
        ZrObjectHandle handle;
        EXPECT_EQ(handle.GetMode(), static_cast<u32>(REF_MODE_NOT_COUNTED));
        handle.Set(object, ZrTestBase::GetStaticRtti());
        EXPECT_EQ(handle.GetMode(), static_cast<u32>(REF_MODE_REF_OBJECT));
        EXPECT_EQ(object->GetRefCount(), 1);
        handle.Set(object, ZrTestBase::GetStaticRtti()); // the same object: nothing
        EXPECT_EQ(object->GetRefCount(), 1);
        ZrObjectHandle copy(handle);
        EXPECT_EQ(object->GetRefCount(), 2);
        copy.Set(shutdown, ZrTestShutdownObject::GetStaticRtti());
        EXPECT_EQ(copy.GetMode(), static_cast<u32>(REF_MODE_REF_OBJECT_SHUTDOWN));
        EXPECT_EQ(object->GetRefCount(), 1);
        EXPECT_EQ(shutdown->GetRefCount(), 1);
        copy.Set(&value, ZrTestValue::GetStaticRtti());
        EXPECT_EQ(copy.GetMode(), static_cast<u32>(REF_MODE_NOT_COUNTED));
        EXPECT_EQ(ZrTestShutdownObject::s_iShutdowns, 1);
        EXPECT_EQ(ZrTestShutdownObject::s_iLive, 0);
        copy = handle;
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(ZrTestBase::s_iLive, 0);
}
