// ZrLinkGroup tests: members and handlers, replays, nested groups by flag, departures of non-members, descriptors'
// element lists, object groups, and adds from several threads.
#include "scene/ZrLinkGroup.h"

#include "app/ZrEntity.h"
#include "scene/ZrObjectGroup.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneInstance.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class ZrLinkGroupTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }

    static ZrRefPtr<ZrLinkGroup> Named(const char* name)
    {
        ZrRefPtr<ZrLinkGroup> group(new ZrLinkGroup());
        group->SetName(ZrString8(name));
        return group;
    }

    // A member that is no group, so that flag 0x2 does not pass handlers on to it.
    static ZrRefPtr<ZrEntity> Leaf(const char* name)
    {
        ZrRefPtr<ZrEntity> leaf(new ZrEntity());
        leaf->SetName(ZrString8(name));
        return leaf;
    }

    std::vector<std::string> m_kLog;
};
} // namespace

TEST_F(ZrLinkGroupTest, ASubscriberHearsTheMembersObjectsFirst)
{
    ZrRefPtr<ZrLinkGroup> group = Named("G");
    ZrRefPtr<ZrLinkGroup> a = Named("A");
    ZrRefPtr<ZrLinkGroup> b = Named("B");
    ZrRefPtr<ZrParameterTable> plain(new ZrParameterTable());
    EXPECT_TRUE(group->AddElement(plain.Get()));
    EXPECT_TRUE(group->AddElement(a.Get()));
    EXPECT_TRUE(group->AddElement(b.Get()));
    ZrRefPtr<ZrCallbackList> handler = ZrTestLinkRecorder::MakeList(&m_kLog);
    EXPECT_TRUE(group->GetImpl()->AddLinkHandler(handler.Get(), nullptr, 0));
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"+A", "+B", "+plain"}));

    // Later members are told one by one; one object twice is listed twice.
    m_kLog.clear();
    group->AddElement(a.Get());
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 4u);
    group->RemoveElement(a.Get());
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 3u);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"+A", "-A"}));

    m_kLog.clear();
    EXPECT_TRUE(group->GetImpl()->RemoveLinkHandler(handler.Get()));
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"-B", "-A", "-plain"}));
    EXPECT_FALSE(group->GetImpl()->RemoveLinkHandler(handler.Get()));
    EXPECT_EQ(group->GetImpl()->GetHandlerCount(), 0u);
}

TEST_F(ZrLinkGroupTest, FlagsPassSubscriptionsOnToNestedGroups)
{
    ZrRefPtr<ZrLinkGroup> outer = Named("Outer");
    ZrRefPtr<ZrLinkGroup> inner = Named("Inner");
    ZrRefPtr<ZrEntity> x = Leaf("X");
    ZrRefPtr<ZrEntity> y = Leaf("Y");
    inner->AddElement(x.Get());
    inner->AddElement(y.Get());
    outer->AddElement(inner.Get());

    ZrRefPtr<ZrCallbackList> flat = ZrTestLinkRecorder::MakeList(&m_kLog);
    outer->GetImpl()->AddLinkHandler(flat.Get(), nullptr, LINK_FLAG_LINK_GROUP);
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"+X", "+Y"}));
    // A member joining the inner group later reaches the flattened subscriber too.
    ZrRefPtr<ZrEntity> z = Leaf("Z");
    inner->AddElement(z.Get());
    ASSERT_FALSE(m_kLog.empty());
    EXPECT_EQ(m_kLog.back(), "+Z");
    m_kLog.clear();
    outer->GetImpl()->RemoveLinkHandler(flat.Get());
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"-X", "-Y", "-Z"}));

    std::vector<std::string> log;
    ZrRefPtr<ZrCallbackList> shallow = ZrTestLinkRecorder::MakeList(&log);
    outer->GetImpl()->AddLinkHandler(shallow.Get(), nullptr, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"+Inner"}));

    // An entity with flag 0x4 passes the handler on to its own group as well.
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    entity->SetName(ZrString8("E"));
    entity->GetLinkGroup()->AddElement(x.Get());
    std::vector<std::string> both;
    ZrRefPtr<ZrCallbackList> deep = ZrTestLinkRecorder::MakeList(&both);
    EXPECT_TRUE(ZrLinkHandler::Apply(deep.Get(), nullptr, entity.Get(), LINK_KIND_LINK, LINK_FLAG_ENTITY));
    EXPECT_EQ(both, (std::vector<std::string>{"+E", "+X"}));
    EXPECT_FALSE(ZrLinkHandler::ApplyToGroup(2, deep.Get(), nullptr, 0, outer.Get()));
}

TEST_F(ZrLinkGroupTest, RemovingANonMemberLogsAndStillTellsTheHandlers)
{
    ZrRefPtr<ZrLinkGroup> group = Named("G");
    ZrRefPtr<ZrLinkGroup> stranger = Named("Stranger");
    ZrRefPtr<ZrCallbackList> handler = ZrTestLinkRecorder::MakeList(&m_kLog, false);
    group->GetImpl()->AddLinkHandler(handler.Get(), nullptr, 0);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(group->RemoveElement(stranger.Get())); // the handler's answer
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"-Stranger"}));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "ZrLinkGroup::Impl::RemoveElement - \"Stranger\" is not in group \"G\"\n"),
              1u);
}

TEST_F(ZrLinkGroupTest, DescriptorsListElementNames)
{
    ZrLinkGroup::Descriptor descriptor;
    descriptor.Prop_SetElement(ZrString8("c"), 2);
    EXPECT_EQ(descriptor.Prop_GetNumElement(), 3u);
    descriptor.Prop_SetElement(ZrString8("a"), 0);
    descriptor.Prop_SetElement(ZrString8(), 1); // removes the empty entry, "c" moves down
    EXPECT_EQ(descriptor.Prop_GetNumElement(), 2u);
    EXPECT_STREQ(descriptor.Prop_GetElement(1).CStr(), "c");
    EXPECT_TRUE(descriptor.Prop_GetElement(7).IsEmpty());
    descriptor.Prop_SetElement(ZrString8("far"), 0xFFFFFFFFu); // refused, nothing grows
    EXPECT_EQ(descriptor.Prop_GetNumElement(), 2u);

    ZrMemoryXmlFiles files;
    files.Set(u"nameless.xml", "<object class=\"ZrLinkGroup\"><element/></object>");
    ZrGameStream stream;
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_FALSE(stream.Load(ZrPath(u"nameless.xml"), false));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Cannot find a \"name\" attribute in the <element> node"),
              std::string::npos);
}

TEST_F(ZrLinkGroupTest, ObjectGroupsHoldTheirChildrenInDocumentOrder)
{
    ZrMemoryXmlFiles files;
    files.Set(u"group.xml", "<object class=\"ZrObjectGroup\" name=\"Trio\">"
                            "<object class=\"ZrLinkGroup\" name=\"one\"/>"
                            "<object class=\"ZrLinkGroup\" name=\"two\"/>"
                            "<object class=\"ZrLinkGroup\" name=\"three\"/></object>");
    ZrGameStream stream;
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(stream.Load(ZrPath(u"group.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrObjectGroup* group = static_cast<ZrObjectGroup*>(
        static_cast<ZrComponent*>(stream.GetScene()->FindObjectByName(ZrString8("Trio"))));
    std::vector<std::string> names;
    for (const ZrRefPtr<ZrObject>& member : group->GetMembers())
        names.emplace_back(member->GetName().CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 3u);

    // Initialising again first takes the previous members out; a null entry fails.
    ZrObjectGroup::Descriptor* descriptor =
        static_cast<ZrObjectGroup::Descriptor*>(stream.GetScene()->GetDescriptor(group));
    descriptor->Prop_SetNumObject(4);
    EXPECT_EQ(descriptor->Prop_GetObjectA(3), nullptr);
    EXPECT_EQ(descriptor->Prop_GetObjectA(9), nullptr);
    descriptor->Prop_SetObject(group, 9); // out of range: nothing written
    ZrErrorContext context;
    EXPECT_FALSE(group->StreamInit(descriptor, &context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "Error during initialization of object group: NULL object pointer found");
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 3u);
    descriptor->Prop_SetNumObject(1);
    EXPECT_TRUE(group->StreamInit(descriptor, &context));
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 1u);
}

TEST_F(ZrLinkGroupTest, AnObjectGroupReadsInterleavedChildrenOfEveryKindInDocumentOrder)
{
    ZrMemoryXmlFiles files;
    files.Set(u"mixed.xml", "<stream><object class=\"ZrObjectGroup\" name=\"Mix\">"
                            "<object class=\"ZrLinkGroup\" name=\"first\"/><element name=\"second\"/>"
                            "<params><param name=\"kit\" value=\"home\"/></params>"
                            "<object class=\"ZrLinkGroup\" name=\"second\"/>"
                            "<params><param name=\"kit\" value=\"away\"/><param name=\"extra\" value=\"x\"/></params>"
                            "<element name=\"first\"/></object></stream>");
    ZrGameStream stream;
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(stream.Load(ZrPath(u"mixed.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    std::vector<std::string> created;
    for (const ZrRefPtr<ZrObject>& instance : scene->GetInstances())
        created.emplace_back(instance->GetName().CStr());
    EXPECT_EQ(created, (std::vector<std::string>{"Mix", "first", "second"}));

    ZrObjectGroup* group = static_cast<ZrObjectGroup*>(static_cast<ZrComponent*>(scene->FindObjectByName(ZrString8("Mix"))));
    auto* descriptor = static_cast<ZrObjectGroup::Descriptor*>(scene->GetDescriptor(group));
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->Prop_GetNumElement(), 2u);
    EXPECT_STREQ(descriptor->Prop_GetElement(0).CStr(), "second");
    EXPECT_STREQ(descriptor->Prop_GetElement(1).CStr(), "first");
    ASSERT_EQ(descriptor->Prop_GetNumObject(), 2u);
    EXPECT_STREQ(descriptor->Prop_GetObjectA(0)->GetName().CStr(), "first");
    EXPECT_STREQ(descriptor->Prop_GetObjectA(1)->GetName().CStr(), "second");
    // Only the first "params" child is the descriptor's.
    ZrString16 kit;
    ZrErrorContext context;
    EXPECT_TRUE(descriptor->m_kParameters.GetParam(ZrConstString8("kit"), &kit, &context));
    EXPECT_TRUE(ZrSameText(kit, ZrConstString16(u"home")));
    EXPECT_EQ(descriptor->m_kParameters.GetCount(), 1u);
    // Two members from the objects, two more from the element links.
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), 4u);

}

TEST_F(ZrLinkGroupTest, MembersMayBeAddedFromSeveralThreads)
{
    ZrRefPtr<ZrLinkGroup> group = Named("Shared");
    constexpr int THREADS = 4;
    constexpr int EACH = 200;
    std::vector<ZrRefPtr<ZrLinkGroup>> members;
    for (int i = 0; i < THREADS * EACH; ++i)
        members.push_back(Named("m"));
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&group, &members, t]() {
            for (int i = 0; i < EACH; ++i)
                group->AddElement(members[t * EACH + i].Get());
            for (int i = 0; i < EACH; i += 2)
                group->RemoveElement(members[t * EACH + i].Get());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(group->GetImpl()->GetMembers().size(), static_cast<size_t>(THREADS * EACH / 2));
}
