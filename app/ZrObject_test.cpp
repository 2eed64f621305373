// ZrObject tests: ids, debug names, names and labels from descriptors, weak blocks and reflection.
#include "app/ZrObject.h"

#include "app/ZrLevel.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiDefaultCloneProcess.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDescriptor.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

class ZrObjectTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};

TEST_F(ZrObjectTest, IdsAreConsecutiveAndSkipNoObject)
{
    ZrRefPtr<ZrObject> a(new ZrObject());
    ZrRefPtr<ZrObject> b(new ZrObject());
    EXPECT_EQ(b->m_uObjectId, a->m_uObjectId + 1);
    EXPECT_TRUE(a->GetName().IsEmpty());
    EXPECT_EQ(a->GetLabel(), ZrLabel8(""));

    u32 saved = ZrObject::s_uObjectIdCounter.load();
    ZrObject::s_uObjectIdCounter.store(0xFFFFFFFDu);
    ZrRefPtr<ZrObject> last(new ZrObject());
    ZrRefPtr<ZrObject> wrapped(new ZrObject());
    ZrRefPtr<ZrObject> next(new ZrObject());
    EXPECT_EQ(last->m_uObjectId, 0xFFFFFFFEu);
    EXPECT_EQ(wrapped->m_uObjectId, 0u); // 0xFFFFFFFF is skipped; after the wrap 0 is a valid id
    EXPECT_EQ(next->m_uObjectId, 1u);
    ZrObject::s_uObjectIdCounter.store(saved);
}

TEST_F(ZrObjectTest, DebugNameOfALevel)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    level->m_uObjectId = 42;
    EXPECT_STREQ(level->GetDebugName().CStr(), "ZrLevel-42");
    level->SetName(ZrString8("Main"));
    EXPECT_STREQ(level->GetDebugName().CStr(), "ZrLevel-42 (Main)");
    // A name with a placeholder in it stays as it is.
    level->SetName(ZrString8("a %1 b"));
    EXPECT_STREQ(level->GetDebugName().CStr(), "ZrLevel-42 (a %1 b)");
}

TEST_F(ZrObjectTest, StreamInitTakesNameLabelAndTags)
{
    struct Row
    {
        const char* name;
        const char16_t* tags;
    };
    const Row rows[] = {{"Goal", u"Collidable;spawn=keeper"}, {"", u""}};
    for (const Row& r : rows) {
        ZrRefPtr<ZrDescriptor> descriptor(new ZrDescriptor());
        descriptor->m_strName = ZrString8(r.name);
        ZrTagList::Parse(descriptor->m_kTags, ZrConstString16(r.tags));
        ZrRefPtr<ZrObject> object(new ZrObject());
        object->SetName(ZrString8("Old"));
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        EXPECT_STREQ(object->GetName().CStr(), r.name);
        EXPECT_EQ(object->GetLabel(), ZrLabel8(r.name));
        // The descriptor's buffer is shared, not copied.
        EXPECT_EQ(object->GetTags().GetBuffer(), descriptor->m_kTags.GetBuffer());
    }
}

TEST_F(ZrObjectTest, CreateDescriptorGivesAPlainDescriptorWithDefaults)
{
    ZrRefPtr<ZrObject> object(new ZrObject());
    ZrRefPtr<ZrDescriptor> descriptor;
    object->CreateDescriptor(descriptor);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->GetRtti(), ZrDescriptor::GetStaticRtti());
    EXPECT_EQ(descriptor->GetRefCount(), 1);
    EXPECT_TRUE(descriptor->m_strName.IsEmpty());
    EXPECT_TRUE(descriptor->m_kTags.IsEmpty());
    EXPECT_TRUE(descriptor->m_kSourcePath.IsValid());
    EXPECT_FALSE(descriptor->HasSource());
    EXPECT_EQ(descriptor->m_kParameters.GetCount(), 0u);
}

TEST_F(ZrObjectTest, WeakBlockOutlivesItsObject)
{
    ZrObject* object = new ZrObject();
    ZrRefObjectShutdown::AddRef(object);
    ZrObjectWeakRef* weak = object->GetWeakReference();
    EXPECT_EQ(object->GetWeakReference(), weak);
    ZrObjectWeakRef::AddRef(weak);
    EXPECT_EQ(weak->Get(), object);
    ZrRefObjectShutdown::Release(object);
    EXPECT_EQ(weak->Get(), nullptr);
    EXPECT_EQ(weak->m_uCount, 1u);
    ZrObjectWeakRef::Release(weak);
}

TEST_F(ZrObjectTest, ConcurrentFirstRequestsGetOneBlock)
{
    for (int round = 0; round < 50; ++round) {
        ZrRefPtr<ZrObject> object(new ZrObject());
        std::atomic<bool> go{false};
        ZrObjectWeakRef* seen[4] = {};
        std::thread threads[4];
        for (int t = 0; t < 4; ++t) {
            threads[t] = std::thread([&, t] {
                while (!go.load())
                    ;
                seen[t] = object->GetWeakReference();
            });
        }
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        for (ZrObjectWeakRef* block : seen)
            ASSERT_EQ(block, seen[0]);
        EXPECT_EQ(seen[0]->m_uCount, 1u);
    }
}

TEST_F(ZrObjectTest, ReflectionFindsTheClassesByNameAndId)
{
    struct Row
    {
        const char* name;
        u32 typeId;
        const char* parent;
    };
    const Row rows[] = {
        {"ZrObject", 0x03001000u, "ZrRefObjectShutdown"},
        {"ZrComponentsTarget", 0x03004A00u, "ZrObject"},
        {"ZrComponent", 0x03407A00u, "ZrObject"},
        {"ZrInteractiveObject", 0x03404B00u, "ZrObject"},
        {"ZrLevel", 0x03002300u, "ZrComponentsTarget"},
        {"ZrClock", 0x03503F00u, "ZrRttiObject"},
        {"ZrDescriptor", 0x03001B00u, "ZrRefObject"},
    };
    for (const Row& r : rows) {
        ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName(r.name);
        ASSERT_NE(byName, nullptr) << r.name;
        EXPECT_EQ(ZrRttiManager::GetRttiById(r.typeId), byName) << r.name;
        ZrRttiGenericClass* type = static_cast<ZrRttiGenericClass*>(byName);
        ASSERT_NE(type->GetParent(), nullptr) << r.name;
        EXPECT_STREQ(type->GetParent()->GetTypeName(), r.parent) << r.name;
    }
}

namespace
{
std::vector<u8> WriteObject(const ZrObject* object)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRttiBinarySerializationProcess process;
    process.SetStream(stream);
    process.Serialize(ZrObject::GetStaticRtti(), object);
    return std::vector<u8>(stream->GetData(), stream->GetData() + stream->GetSize());
}

ZrRefPtr<ZrObject> ReadObject(const std::vector<u8>& bytes)
{
    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    ZrRttiGenericType* type = nullptr;
    void* root = process.Deserialize(&type);
    return ZrRefPtr<ZrObject>(type == ZrObject::GetStaticRtti() ? static_cast<ZrObject*>(root) : nullptr);
}
} // namespace

// The id counts the objects the process made: a stream of an object holds the same bytes however many came before,
// and an object read or copied keeps the id it was made with (a stream that still holds one, too).
TEST_F(ZrObjectTest, StreamsHoldNoIdAndObjectsReadKeepTheirOwn)
{
    ZrRefPtr<ZrObject> first(new ZrObject());
    first->SetName(ZrString8("Goal"));
    const std::vector<u8> bytes = WriteObject(first.Get());
    std::vector<ZrRefPtr<ZrObject>> others;
    for (int i = 0; i < 100; ++i)
        others.emplace_back(new ZrObject());
    ZrRefPtr<ZrObject> later(new ZrObject());
    later->SetName(ZrString8("Goal"));
    EXPECT_EQ(WriteObject(later.Get()), bytes);

    // An older stream held the writer's id in the same place: the zero record of four bytes before the name's.
    std::vector<u8> older = bytes;
    const u8 none[16] = {0x04, 0x00, 0x00, 0xA0, 0, 0, 0, 0, 0x04, 0x00, 0x00, 0xA0, 0x04, 0x00, 0x00, 0x00};
    auto at = std::search(older.begin(), older.end(), none, none + 16);
    ASSERT_NE(at, older.end());
    for (int b = 0; b < 4; ++b)
        at[4 + b] = u8(first->m_uObjectId >> (8 * b));
    for (const std::vector<u8>* stream : std::initializer_list<const std::vector<u8>*>{&bytes, &older}) {
        ZrRefPtr<ZrObject> read = ReadObject(*stream);
        ASSERT_TRUE(read);
        EXPECT_STREQ(read->GetName().CStr(), "Goal");
        EXPECT_EQ(read->GetLabel(), ZrLabel8("Goal"));
        EXPECT_GT(read->m_uObjectId, later->m_uObjectId);
    }

    ZrRttiDefaultCloneProcess clone;
    ZrRttiGenericType* type = nullptr;
    ZrRefPtr<ZrObject> copy(static_cast<ZrObject*>(clone.Clone(ZrObject::GetStaticRtti(), later.Get(), &type)));
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->GetName().CStr(), "Goal");
    EXPECT_GT(copy->m_uObjectId, later->m_uObjectId);
}
