// ZrGameplayInterpreter and ZrTagList tests: tag parsing and packing, registration by name, group and tag, the
// queries, and the kinds of objects the interpreter cannot place yet.
#include "scene/ZrGameplayInterpreter.h"

#include "app/ZrObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Names(const ZrTagList& list)
{
    std::vector<std::string> names;
    ZrTagList::Iterator it(list);
    ZrTagList::Tag tag;
    while (it.Next(&tag)) {
        EXPECT_EQ(tag.m_kLabel, ZrLabel8(tag.m_pName));
        names.emplace_back(tag.m_pName, tag.m_uLength);
    }
    return names;
}

class ZrGameplayInterpreterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kInterpreter = new ZrGameplayInterpreter();
    }

    ZrRefPtr<ZrObject> Make(const char* name, const char16_t* tags)
    {
        ZrRefPtr<ZrObject> object(new ZrObject());
        object->SetName(ZrString8(name));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        object->SetTags(list);
        return object;
    }

    ZrRefPtr<ZrGameplayInterpreter> m_kInterpreter;
};
} // namespace

TEST(ZrTagListTest, ParsesPacksAndShares)
{
    struct Row
    {
        const char16_t* text;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {u"Collidable", {"Collidable"}},
        {u"a;;b", {"a", "", "b"}},
        {u"spawn=keeper;x", {"spawn=keeper", "x"}},
        {u"", {""}},
        {u";", {"", ""}},
        // Units are truncated to 8 bits.
        {u"\u0141", {"\x41"}},
    };
    for (const Row& r : rows) {
        ZrTagList list;
        EXPECT_TRUE(ZrTagList::Parse(list, ZrConstString16(r.text)));
        EXPECT_EQ(Names(list), r.names);
        EXPECT_EQ(list.GetCount(), r.names.size());
        ZrString16 joined = ZrTagList::ToString(list);
        ZrString8 narrow;
        narrow.FromString16(joined);
        ZrTagList again;
        ZrTagList::Parse(again, joined);
        EXPECT_EQ(Names(again), r.names);
    }

    ZrTagList list;
    ZrTagList::Parse(list, ZrConstString16(u"a;spawn=keeper"));
    EXPECT_TRUE(ZrTagList::ContainsName(list, ZrConstString8("spawn=keeper")));
    EXPECT_FALSE(ZrTagList::ContainsName(list, ZrConstString8("spawn")));
    EXPECT_TRUE(ZrTagList::HasTag(list, ZrLabel8("a")));
    EXPECT_FALSE(ZrTagList::HasTag(list, ZrLabel8("b")));
    {
        ZrTagList copy(list);
        EXPECT_EQ(copy.GetBuffer(), list.GetBuffer());
        ZrTagList::Append(copy, ZrConstString8("b"));
        EXPECT_NE(copy.GetBuffer(), list.GetBuffer());
        EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "spawn=keeper", "b"}));
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "spawn=keeper"}));
    // Parsing into a list that shares its buffer leaves the other holder's tags alone.
    ZrTagList shared(list);
    ZrTagList::Parse(shared, ZrConstString16(u"z"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "spawn=keeper"}));
}

TEST_F(ZrGameplayInterpreterTest, TagsWithAndWithoutParameters)
{
    ZrRefPtr<ZrObject> keeper = Make("Keeper", u"spawn=keeper;Collidable");
    m_kInterpreter->RegisterObject(keeper.Get(), nullptr);
    ZrLabel8 name("Keeper");
    EXPECT_TRUE(m_kInterpreter->IsObjectTaggedAs(name, ZrLabel8("spawn"), ZrLabel8("keeper")));
    EXPECT_FALSE(m_kInterpreter->IsObjectTaggedAs(name, ZrLabel8("spawn"), ZrLabel8("")));
    EXPECT_TRUE(m_kInterpreter->HasTagType(name, ZrLabel8("spawn")));
    EXPECT_EQ(m_kInterpreter->GetTagParam(name, ZrLabel8("spawn")), ZrLabel8("keeper"));
    EXPECT_EQ(m_kInterpreter->GetTagParam(name, ZrLabel8("Collidable")), ZrLabel8(""));
    EXPECT_EQ(m_kInterpreter->GetTagParam(ZrLabel8("Nobody"), ZrLabel8("spawn")), ZrLabel8(""));
    EXPECT_EQ(m_kInterpreter->TryGetObjectTaggedAs(ZrLabel8("Collidable"), ZrLabel8("")), keeper.Get());
    EXPECT_EQ(m_kInterpreter->GetObjectTaggedAs(ZrLabel8("spawn"), ZrLabel8("keeper")), keeper.Get());
    EXPECT_EQ(m_kInterpreter->GetLabeledObjectTaggedAs(ZrLabel8("spawn"), ZrLabel8("keeper"), name), keeper.Get());
    EXPECT_EQ(m_kInterpreter->GetLabeledObjectTaggedAs(ZrLabel8("spawn"), ZrLabel8("keeper"), ZrLabel8("X")),
              nullptr);
    EXPECT_EQ(m_kInterpreter->TryGetObjectTaggedAs(ZrLabel8("spawn"), ZrLabel8("striker")), nullptr);

    m_kInterpreter->UnregisterObject(keeper.Get(), nullptr);
    EXPECT_FALSE(m_kInterpreter->HasTagType(name, ZrLabel8("spawn")));
    EXPECT_EQ(m_kInterpreter->TryGetObjectTaggedAs(ZrLabel8("Collidable"), ZrLabel8("")), nullptr);
    EXPECT_EQ(m_kInterpreter->GetTagParam(name, ZrLabel8("spawn")), ZrLabel8(""));
}

TEST_F(ZrGameplayInterpreterTest, FirstRegisteredOfANameIsFound)
{
    ZrRefPtr<ZrObject> first = Make("Bench", u"seat");
    ZrRefPtr<ZrObject> second = Make("Bench", u"seat");
    ZrRefPtr<ZrObject> group = Make("Stands", u"");
    m_kInterpreter->RegisterObject(first.Get(), group.Get());
    m_kInterpreter->RegisterObject(second.Get(), group.Get());
    EXPECT_EQ(m_kInterpreter->GetLevelObject(ZrLabel8("Bench")), first.Get());
    m_kInterpreter->UnregisterObject(first.Get(), group.Get());
    EXPECT_EQ(m_kInterpreter->TryGetLevelObject(ZrLabel8("Bench")), second.Get());
    EXPECT_TRUE(m_kInterpreter->IsObjectTaggedAs(ZrLabel8("Bench"), ZrLabel8("seat"), ZrLabel8("")));
    m_kInterpreter->UnregisterObject(second.Get(), group.Get());
    EXPECT_FALSE(m_kInterpreter->DoesObjectExists(ZrLabel8("Bench")));
}

namespace
{
struct Seen
{
    std::vector<ZrObject*> m_vRegistered;
    std::vector<ZrObject*> m_vUnregistered;
};
void OnRegistered(void* seen, void* object, void*)
{
    static_cast<Seen*>(seen)->m_vRegistered.push_back(static_cast<ZrObject*>(object));
}
void OnUnregistered(void* seen, void* object, void*)
{
    static_cast<Seen*>(seen)->m_vUnregistered.push_back(static_cast<ZrObject*>(object));
}
} // namespace

TEST_F(ZrGameplayInterpreterTest, UnnamedObjectsAreNeverRegistered)
{
    Seen seen;
    m_kInterpreter->m_kObjectRegistered.Add(ZrDelegate(&seen, &OnRegistered));
    m_kInterpreter->m_kObjectUnregistered.Add(ZrDelegate(&seen, &OnUnregistered));
    ZrRefPtr<ZrObject> unnamed = Make("", u"Collidable");
    m_kInterpreter->RegisterObject(unnamed.Get(), nullptr);
    EXPECT_FALSE(m_kInterpreter->DoesObjectExists(ZrLabel8("")));
    EXPECT_EQ(m_kInterpreter->TryGetObjectTaggedAs(ZrLabel8("Collidable"), ZrLabel8("")), nullptr);
    m_kInterpreter->UnregisterObject(unnamed.Get(), nullptr);
    EXPECT_TRUE(seen.m_vRegistered.empty());
    EXPECT_TRUE(seen.m_vUnregistered.empty());

    ZrRefPtr<ZrObject> named = Make("Flag", u"");
    m_kInterpreter->RegisterObject(named.Get(), nullptr);
    m_kInterpreter->UnregisterObject(named.Get(), nullptr);
    EXPECT_EQ(seen.m_vRegistered, std::vector<ZrObject*>{named.Get()});
    EXPECT_EQ(seen.m_vUnregistered, std::vector<ZrObject*>{named.Get()});
}

TEST_F(ZrGameplayInterpreterTest, KindsTheInterpreterCannotPlaceYet)
{
    ZrRefPtr<ZrObject> object = Make("Ball", u"target");
    m_kInterpreter->RegisterObject(object.Get(), nullptr);
    // Plain objects are neither activities nor entities; the empty label is never looked up.
    EXPECT_EQ(m_kInterpreter->GetActivity(ZrLabel8("Ball")), nullptr);
    EXPECT_EQ(m_kInterpreter->GetActivity(ZrLabel8("")), nullptr);
    EXPECT_EQ(m_kInterpreter->GetEntity(ZrLabel8("Ball")), nullptr);
    EXPECT_EQ(m_kInterpreter->GetClosestTargetVolumeToEntityTaggedAs(object.Get(), ZrLabel8("target"), ZrLabel8("")),
              nullptr);

    ZrVec3 position(1.0f, 2.0f, 3.0f);
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrGameplayInterpreter::GetObjectPosition(nullptr, &position));
    EXPECT_FALSE(ZrGameplayInterpreter::GetObjectPosition(object.Get(), &position));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid object"), 2u);
    EXPECT_EQ(position.m_fX, 1.0f);
    EXPECT_EQ(position.m_fZ, 3.0f);
}

// Collecting a tag gives every object filed under it once, after what the list held, in the order of a collection
// into an empty list; few objects or many, some registered twice.
TEST_F(ZrGameplayInterpreterTest, CollectingATagAppendsEachObjectOnceAfterThoseHeld)
{
    for (const u32 count : {3u, 20u, 21u, 200u}) {
        std::vector<ZrRefPtr<ZrObject>> objects;
        for (u32 i = 0; i < count; ++i) {
            objects.push_back(Make(("Fence" + std::to_string(i % 7)).c_str(), u"Collidable=Fade"));
            m_kInterpreter->RegisterObject(objects.back().Get(), nullptr);
            if (i % 5 == 0)
                m_kInterpreter->RegisterObject(objects.back().Get(), nullptr);
        }
        ZrRefPtr<ZrObject> outsider = Make("Outsider", u"");
        std::vector<ZrObject*> fresh;
        m_kInterpreter->CollectObjectsTaggedAs(ZrLabel8("Collidable"), ZrLabel8("Fade"), &fresh);
        ASSERT_EQ(fresh.size(), count) << count;
        for (const ZrRefPtr<ZrObject>& object : objects)
            EXPECT_EQ(std::count(fresh.begin(), fresh.end(), object.Get()), 1) << count;
        // Held first: an outsider, one of them twice and another one.
        std::vector<ZrObject*> held = {outsider.Get(), objects[count - 1].Get(), objects[count - 1].Get(),
                                       objects[1].Get()};
        std::vector<ZrObject*> expected = held;
        for (ZrObject* object : fresh)
            if (std::find(held.begin(), held.end(), object) == held.end())
                expected.push_back(object);
        m_kInterpreter->CollectObjectsTaggedAs(ZrLabel8("Collidable"), ZrLabel8("Fade"), &held);
        EXPECT_EQ(held, expected) << count;
        // Each registration taken back.
        for (u32 i = 0; i < count; ++i)
            for (u32 times = i % 5 == 0 ? 2 : 1; times > 0; --times)
                m_kInterpreter->UnregisterObject(objects[i].Get(), nullptr);
        std::vector<ZrObject*> none;
        m_kInterpreter->CollectObjectsTaggedAs(ZrLabel8("Collidable"), ZrLabel8("Fade"), &none);
        EXPECT_TRUE(none.empty()) << count;
    }
}
