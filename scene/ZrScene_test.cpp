// ZrScene tests: linking by name in any order, collisions, failed builds, unlinking, scene instances and modules,
// descriptors' common attributes and the components a target lists.
#include "scene/ZrScene.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrTextureLayer.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
class ZrSceneTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    bool Load(ZrGameStream& stream, const char16_t* name)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        return stream.Load(ZrPath(name), false);
    }

    static bool Contains(const ZrString8& text, const char* part)
    {
        return std::string(text.CStr()).find(part) != std::string::npos;
    }

    static std::vector<std::string> Members(ZrLinkGroup* group)
    {
        std::vector<std::string> names;
        for (ZrRttiVirtualObject* member : group->GetImpl()->GetMembers())
            names.emplace_back(static_cast<ZrObject*>(member)->GetName().CStr());
        return names;
    }

    static ZrLinkGroup* Group(ZrScene* scene, const char* name)
    {
        return static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(scene->FindObjectByName(ZrString8(name))));
    }

    ZrMemoryXmlFiles m_kFiles;
};

// A plain object whose descriptor names it.
ZrRefPtr<ZrObject> AddNamed(ZrScene& scene, const char* name)
{
    ZrRefPtr<ZrObject> object(new ZrLinkGroup());
    ZrRefPtr<ZrDescriptor> descriptor;
    object->CreateDescriptor(descriptor);
    descriptor->m_strName = name;
    scene.AddInstance(object.Get(), descriptor.Get());
    return object;
}
} // namespace

TEST_F(ZrSceneTest, LinksResolveByNameWhateverTheOrder)
{
    // Objects are read last to first: the group is initialised before the object it names.
    m_kFiles.Set(u"order.xml", "<stream>"
                               "<object class=\"ZrLinkGroup\" name=\"Later\"/>"
                               "<object class=\"ZrLinkGroup\"/>"
                               "<object class=\"ZrLinkGroup\" name=\"Watcher\"><element name=\"Later\"/></object>"
                               "</stream>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"order.xml")) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    EXPECT_EQ(Members(Group(scene, "Watcher")), (std::vector<std::string>{"Later"}));
    EXPECT_EQ(scene->GetLinks().size(), 1u);
    EXPECT_EQ(scene->CountObjectsNamed(ZrString8("")), 0u);
    EXPECT_EQ(scene->GetInstances().size(), 3u);
    EXPECT_EQ(scene->FindObjectOfType(ZrLinkGroup::GetStaticRtti()), scene->GetInstances()[0].Get());
    EXPECT_EQ(scene->FindObjectOfType(ZrEntity::GetStaticRtti()), nullptr);
}

TEST_F(ZrSceneTest, NameCollisionsFailOnlyWhenLinkedTo)
{
    const char* twins = "<object class=\"ZrLinkGroup\" name=\"Twin\"/><object class=\"ZrLinkGroup\" name=\"Twin\"/>";
    m_kFiles.Set(u"twins.xml", std::string("<stream>") + twins + "</stream>");
    m_kFiles.Set(u"linked.xml", std::string("<stream>") + twins +
                                    "<object class=\"ZrLinkGroup\" name=\"G\"><element name=\"Twin\"/></object>"
                                    "<object class=\"ZrLinkGroup\" name=\"H\"><element name=\"Nobody\"/></object>"
                                    "</stream>");
    ZrGameStream stream;
    EXPECT_TRUE(Load(stream, u"twins.xml")) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(stream.GetScene()->CountObjectsNamed(ZrString8("Twin")), 2u);
    EXPECT_FALSE(Load(stream, u"linked.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Cannot find an object called \"Nobody\" when linking "
                                                       "ZrLinkGroup-"))
        << stream.GetLastErrorMessage().CStr();
    m_kFiles.Set(u"linked.xml", std::string("<stream>") + twins +
                                    "<object class=\"ZrLinkGroup\" name=\"G\"><element name=\"Twin\"/></object>"
                                    "</stream>");
    EXPECT_FALSE(Load(stream, u"linked.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "An error occurred loading linked.xml\nName collision: found 2 "
                                                       "objects called \"Twin\" when linking ZrLinkGroup-"))
        << stream.GetLastErrorMessage().CStr();
}

TEST_F(ZrSceneTest, AFailedInitialisationMakesNoLink)
{
    m_kFiles.Set(u"broken.xml", "<stream>"
                                "<object class=\"ZrScriptComponent\" name=\"Broken\" script=\"Scripts\\none.lua\"/>"
                                "<object class=\"ZrLinkGroup\" name=\"A\"/>"
                                "<object class=\"ZrLinkGroup\" name=\"G\"><element name=\"A\"/></object>"
                                "</stream>");
    ZrGameStream stream;
    EXPECT_FALSE(Load(stream, u"broken.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(),
                         "An instance of ZrScriptComponent (Broken) failed its initialization\n\tCannot load a script: "
                         "Scripts\\none.lua"))
        << stream.GetLastErrorMessage().CStr();
    EXPECT_TRUE(stream.GetScene()->GetLinks().empty());
    EXPECT_TRUE(Members(Group(stream.GetScene(), "G")).empty());
}

TEST_F(ZrSceneTest, ClearUnlinksEveryLinkInOrder)
{
    std::vector<std::string> log;
    ZrRefPtr<ZrScene> scene(new ZrScene());
    ZrRefPtr<ZrObject> requester = AddNamed(*scene, "R");
    AddNamed(*scene, "A");
    AddNamed(*scene, "B");
    ZrLinkProvider::Vector<ZrString8> names{ZrString8("B"), ZrString8("A")};
    ZrRefPtr<ZrCallbackList> handler = ZrTestLinkRecorder::MakeList(&log);
    scene->RequestLink(requester.Get(), handler.Get(), names, 0);
    scene->RequestLink(requester.Get(), handler.Get(), ZrLinkProvider::Vector<ZrString8>(), 0); // dropped
    ASSERT_TRUE(scene->Build()) << scene->GetErrorText().CStr();
    EXPECT_EQ(log, (std::vector<std::string>{"+B", "+A"}));
    scene->Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"+B", "+A", "-B", "-A"}));
    EXPECT_TRUE(scene->GetInstances().empty());
    EXPECT_TRUE(scene->GetLinks().empty());
    EXPECT_EQ(scene->FindObjectByName(ZrString8("A")), nullptr);
}

TEST_F(ZrSceneTest, SceneInstancesShowTheirModuleInTheirLinkGroup)
{
    m_kFiles.Set(u"inner.xml", "<stream><object class=\"ZrLinkGroup\" name=\"Seat\"/>"
                               "<object class=\"ZrLinkGroup\" name=\"Goal\"/></stream>");
    m_kFiles.Set(u"outer.xml", "<stream><object class=\"ZrSceneInstance\" name=\"Stand\" scene_path=\"inner.xml\">"
                               "<scale value=\"2\"/></object>"
                               "<object class=\"ZrSceneInstance\" name=\"Spare\" scene_path=\"inner.xml\" "
                               "enabled=\"false\"/></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"outer.xml")) << stream.GetLastErrorMessage().CStr();
    ZrSceneInstance* stand = static_cast<ZrSceneInstance*>(stream.GetScene()->FindObjectByName(ZrString8("Stand")));
    ZrSceneInstance* spare = static_cast<ZrSceneInstance*>(stream.GetScene()->FindObjectByName(ZrString8("Spare")));
    ASSERT_NE(stand->GetActiveModule(), nullptr);
    EXPECT_EQ(spare->GetActiveModule(), nullptr);
    EXPECT_EQ(stand->Prop_GetScale(), 2.0f);
    ZrRefPtr<ZrLinkProvider::Module> module(stand->GetActiveModule());
    EXPECT_EQ(module->GetOwner(), stand);
    EXPECT_EQ(Members(stand->GetLinkGroup()), (std::vector<std::string>{"Goal", "Seat"}));

    // A module owned elsewhere is refused and nothing changes.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrSceneInstance::SetModule(spare, module.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "ZrLinkProvider::SetModule error: the new active module for \"Spare\" is already "
                                  "owned by \"Stand\"\n"),
              1u);
    EXPECT_EQ(spare->GetActiveModule(), nullptr);
    EXPECT_TRUE(Members(spare->GetLinkGroup()).empty());

    EXPECT_TRUE(stand->Disable());
    EXPECT_EQ(stand->GetActiveModule(), nullptr);
    EXPECT_EQ(module->GetOwner(), nullptr);
    EXPECT_TRUE(Members(stand->GetLinkGroup()).empty());
    EXPECT_TRUE(ZrSceneInstance::SetModule(spare, module.Get()));
    EXPECT_EQ(Members(spare->GetLinkGroup()), (std::vector<std::string>{"Goal", "Seat"}));

    // The descriptor writes the path and enabled always, the scale only off its default.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    ZrString16 text;
    ZrXmlNode* first = saved->GetChild(0);
    EXPECT_TRUE(first->FindAttribute(ZrSceneNames::NAME_SCENE_PATH, text));
    EXPECT_TRUE(first->FindAttribute(ZrSceneNames::NAME_ENABLED, text));
    EXPECT_NE(saved->GetChild(0)->FindChild(ZrSceneNames::NAME_SCALE) != nullptr,
              saved->GetChild(1)->FindChild(ZrSceneNames::NAME_SCALE) != nullptr);
}

TEST_F(ZrSceneTest, DescriptorsReadAndWriteTheirCommonAttributes)
{
    m_kFiles.Set(u"plain.xml", "<object class=\"ZrLinkGroup\"/>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"plain.xml"));
    ZrObject* object = stream.GetScene()->GetInstances()[0].Get();
    EXPECT_TRUE(object->GetName().IsEmpty());
    EXPECT_TRUE(object->GetTags().IsEmpty());
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    ZrXmlNode* element = saved->GetChild(0);
    EXPECT_FALSE(element->HasAttribute(ZrSceneNames::NAME_NAME));
    EXPECT_FALSE(element->HasAttribute(ZrSceneNames::NAME_TAG));

    // A tag text that 8-bit tags cannot hold is refused rather than changed.
    ZrRefPtr<ZrXmlNode> bad = ZrXmlNode::CreateNode(nullptr, ZrSceneNames::NAME_OBJECT);
    bad->SetAttribute(ZrSceneNames::NAME_TAG, ZrConstString16(u"goal;\u30AF"));
    ZrDescriptor descriptor;
    stream.PushLoadNode(bad.Get());
    EXPECT_FALSE(descriptor.StreamLoadAttributes(stream));
    stream.PopLoadNode();
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Error parsing tags from attribute tag with value \"goal;"))
        << stream.GetLastErrorMessage().CStr();
    EXPECT_TRUE(descriptor.m_kTags.IsEmpty());
}

TEST_F(ZrSceneTest, ATargetAttachesItsListedComponentsAtFinalisation)
{
    m_kFiles.Set(u"target.xml", "<object class=\"ZrEntity\" name=\"E\"><components>"
                                "<component class=\"ZrLinkGroup\" name=\"first\"/>"
                                "<component class=\"ZrLinkGroup\" name=\"second\"/>"
                                "<component class=\"ZrLinkGroup\" name=\"third\"/>"
                                "</components></object>");
    m_kFiles.Set(u"wrong.xml", "<object class=\"ZrEntity\"><components><thing class=\"ZrLinkGroup\"/></components>"
                               "</object>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"target.xml")) << stream.GetLastErrorMessage().CStr();
    ZrEntity* entity = ZrEntity::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("E")));
    ASSERT_NE(entity, nullptr);
    std::vector<std::string> order;
    entity->GetComponents().ForEachLive([&order](ZrObject* c) { order.emplace_back(c->GetName().CStr()); });
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(static_cast<ZrComponent*>(entity->GetComponentByName(ZrString8("first")))->GetOwner(), entity);

    EXPECT_FALSE(Load(stream, u"wrong.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Found an unknown <thing> node, <component> expected"));
}

TEST_F(ZrSceneTest, ASceneThatInstancesItselfStops)
{
    m_kFiles.Set(u"mirror.xml", "<object class=\"ZrSceneInstance\" name=\"Mirror\" scene_path=\"mirror.xml\"/>");
    ZrGameStream stream;
    EXPECT_FALSE(Load(stream, u"mirror.xml"));
    EXPECT_TRUE(Contains(stream.GetLastErrorMessage(), "Too many nested scenes (16) at mirror.xml"));
}

namespace
{
class ModuleListener : public ZrSceneInstanceListener
{
public:
    void OnModuleActivated(ZrLinkProvider::Module* module) override { m_kLog.push_back(module ? "+" : "+null"); }
    void OnModuleLeaving(ZrLinkProvider::Module* module) override { m_kLog.push_back(module ? "-" : "-null"); }
    std::vector<std::string> m_kLog;
};
} // namespace

TEST_F(ZrSceneTest, ListenersHearOfModulesComingAndGoing)
{
    m_kFiles.Set(u"inner.xml", "<object class=\"ZrLinkGroup\" name=\"Seat\"/>");
    m_kFiles.Set(u"outer.xml", "<object class=\"ZrSceneInstance\" name=\"Stand\" scene_path=\"inner.xml\"/>");
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, u"outer.xml")) << stream.GetLastErrorMessage().CStr();
    ZrSceneInstance* stand = static_cast<ZrSceneInstance*>(stream.GetScene()->FindObjectByName(ZrString8("Stand")));
    ModuleListener early;
    ModuleListener late;
    stand->AddListener(&early); // told of the active module at once
    EXPECT_TRUE(stand->Disable());
    EXPECT_TRUE(stand->Enable());
    stand->AddListener(&late);
    stand->RemoveListener(&early, true);
    EXPECT_TRUE(stand->Disable());
    EXPECT_EQ(early.m_kLog, (std::vector<std::string>{"+", "-", "+", "-"}));
    EXPECT_EQ(late.m_kLog, (std::vector<std::string>{"+", "-"}));

    // A removed instance leaves the name table with its descriptor.
    EXPECT_TRUE(stream.GetScene()->RemoveInstance(stand));
    EXPECT_EQ(stream.GetScene()->FindObjectByName(ZrString8("Stand")), nullptr);
    EXPECT_FALSE(stream.GetScene()->RemoveInstance(stand));
}

TEST(ZrSceneHashMapTest, FindsEveryKeyLeftAfterInsertsAndErasesOfCollidingHashes)
{
    // Hashes of few values make long runs of neighbouring slots, so erasing inside a run (also across the end of
    // the block) must move later entries back; the std::map beside it is the expected content.
    for (const u32 hashes : {1u, 7u, 1000u}) {
        ZrSceneHashMap<u32, u32> table;
        std::map<u32, u32> expected;
        std::mt19937 random(hashes);
        auto same = [](u32 key) { return [key](u32 stored) { return stored == key; }; };
        for (u32 step = 0; step < 4000; ++step) {
            const u32 key = random() % 300;
            const u32 hash = key % hashes;
            if (random() % 3 == 0) {
                EXPECT_EQ(table.Erase(hash, same(key)), expected.erase(key) == 1) << "key " << key;
            } else {
                table.FindOrInsert(hash, same(key), key) = step;
                expected[key] = step;
            }
            ASSERT_EQ(table.Size(), expected.size());
        }
        for (u32 key = 0; key < 300; ++key) {
            const u32* found = table.Find(key % hashes, same(key));
            const auto at = expected.find(key);
            ASSERT_EQ(found != nullptr, at != expected.end()) << "key " << key << " with " << hashes << " hashes";
            if (found) {
                EXPECT_EQ(*found, at->second);
            }
        }
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.Find(0, same(0)), nullptr);
    }
}

TEST_F(ZrSceneTest, NamesAndDescriptorsStayFoundWhileInstancesComeAndGo)
{
    ZrRefPtr<ZrScene> scene(new ZrScene());
    std::vector<ZrRefPtr<ZrObject>> objects;
    for (u32 i = 0; i < 200; ++i)
        objects.push_back(AddNamed(*scene, ("n" + std::to_string(i)).c_str()));
    // A look-up halfway through the adds, so that later ones must still be found.
    EXPECT_NE(scene->GetDescriptor(objects[10].Get()), nullptr);
    for (u32 i = 200; i < 400; ++i)
        objects.push_back(AddNamed(*scene, ("n" + std::to_string(i)).c_str()));
    // One object added again with a second descriptor: the later one is found.
    ZrRefPtr<ZrDescriptor> second;
    objects[5]->CreateDescriptor(second);
    second->m_strName = "n5";
    scene->AddInstance(objects[5].Get(), second.Get());
    ASSERT_TRUE(scene->Build()) << scene->GetErrorText().CStr();
    EXPECT_EQ(scene->GetDescriptor(objects[5].Get()), second.Get());
    EXPECT_EQ(scene->CountObjectsNamed(ZrString8("n5")), 2u);

    for (u32 i = 0; i < 400; i += 3)
        EXPECT_TRUE(scene->RemoveInstance(objects[i].Get())) << i;
    for (u32 i = 0; i < 400; ++i) {
        const std::string name = "n" + std::to_string(i);
        const bool kept = i % 3 != 0;
        EXPECT_EQ(scene->FindObjectByName(ZrString8(name.c_str())), kept ? objects[i].Get() : nullptr) << name;
        if (i != 5) {
            EXPECT_EQ(scene->CountObjectsNamed(ZrString8(name.c_str())), kept ? 1u : 0u) << name;
            EXPECT_EQ(scene->GetDescriptor(objects[i].Get()) != nullptr, kept) << name;
        }
    }
    // Removing the object added twice takes its first entry, its descriptor and every registration of its name.
    EXPECT_TRUE(scene->RemoveInstance(objects[5].Get()));
    EXPECT_EQ(scene->GetDescriptor(objects[5].Get()), nullptr);
    EXPECT_EQ(scene->CountObjectsNamed(ZrString8("n5")), 0u);
    EXPECT_EQ(scene->GetInstances().size(), 400u - 134u);
}

namespace
{
// On its first join, files one more request for another requester, as a link handler may while links resolve.
class ZrTestLateRequester : public ZrAbstractHandler
{
public:
    ZrTestLateRequester(ZrScene* scene, ZrObject* requester, ZrCallbackList* handler,
                        const ZrLinkProvider::Vector<ZrString8>& names)
        : m_pScene(scene), m_pRequester(requester), m_pHandler(handler), m_kNames(names)
    {
    }
    bool Handle(uintptr_t, uintptr_t) override
    {
        if (!m_bFiled)
            m_pScene->RequestLink(m_pRequester, m_pHandler, m_kNames, 0);
        m_bFiled = true;
        return true;
    }

private:
    ZrScene* m_pScene;
    ZrObject* m_pRequester;
    ZrCallbackList* m_pHandler;
    ZrLinkProvider::Vector<ZrString8> m_kNames;
    bool m_bFiled = false;
};
} // namespace

TEST_F(ZrSceneTest, ManyRequestsLinkByRequesterInTheOrderTheyFirstAsked)
{
    // Enough objects and names that the resolution reads far ahead of the name it links; one requester asks twice
    // around another, and a handler files a last request while links resolve. The log outlives the scene, whose
    // end unlinks.
    std::vector<std::string> log;
    ZrRefPtr<ZrScene> scene(new ZrScene());
    std::vector<ZrRefPtr<ZrObject>> keep;
    for (u32 i = 0; i < 300; ++i)
        keep.push_back(AddNamed(*scene, ("n" + std::to_string(i)).c_str()));
    ZrRefPtr<ZrObject> first = AddNamed(*scene, "First");
    ZrRefPtr<ZrObject> second = AddNamed(*scene, "Second");
    ZrRefPtr<ZrObject> late = AddNamed(*scene, "Late");
    std::mt19937 random(38);
    std::vector<std::string> expected[3];
    auto names = [&](std::vector<std::string>& into, u32 count) {
        ZrLinkProvider::Vector<ZrString8> list;
        for (u32 k = 0; k < count; ++k) {
            const std::string name = "n" + std::to_string(random() % 300);
            list.push_back(ZrString8(name.c_str()));
            into.push_back("+" + name);
        }
        return list;
    };
    ZrRefPtr<ZrCallbackList> recorder = ZrTestLinkRecorder::MakeList(&log);
    ZrRefPtr<ZrCallbackList> filer(new ZrCallbackList());
    filer->PushBack(new ZrTestLateRequester(scene.Get(), late.Get(), recorder.Get(), names(expected[2], 45)), 0);
    scene->RequestLink(first.Get(), recorder.Get(), names(expected[0], 40), 0);
    scene->RequestLink(second.Get(), recorder.Get(), names(expected[1], 50), 0);
    scene->RequestLink(first.Get(), recorder.Get(), names(expected[0], 30), 0);
    scene->RequestLink(second.Get(), filer.Get(), ZrLinkProvider::Vector<ZrString8>{ZrString8("n7")}, 0);
    ASSERT_TRUE(scene->Build()) << scene->GetErrorText().CStr();
    std::vector<std::string> all = expected[0];
    all.insert(all.end(), expected[1].begin(), expected[1].end());
    all.insert(all.end(), expected[2].begin(), expected[2].end());
    EXPECT_EQ(log, all);
    EXPECT_EQ(scene->GetLinks().size(), 40u + 50u + 30u + 1u + 45u);
    EXPECT_EQ(scene->GetRequestCount(), 0u);
}

TEST_F(ZrSceneTest, AnInstanceWithoutADescriptorFailsTheBuildInItsTurn)
{
    // Far enough behind the first instance that the build reaches it ahead of its turn.
    ZrRefPtr<ZrScene> scene(new ZrScene());
    for (u32 i = 0; i < 40; ++i)
        AddNamed(*scene, ("n" + std::to_string(i)).c_str());
    ZrRefPtr<ZrObject> bare(new ZrLinkGroup());
    scene->AddInstance(bare.Get(), nullptr);
    EXPECT_FALSE(scene->Build());
    EXPECT_TRUE(Contains(scene->GetErrorText(), "An instance of ZrLinkGroup () failed its initialization"))
        << scene->GetErrorText().CStr();
    EXPECT_EQ(scene->CountObjectsNamed(ZrString8("n39")), 1u);
}

// An object initialised ahead of the build (a material's texture bakes from it, and the bake reads it at once) is
// passed over by the build and by a second material: what it holds is never written again while the bake may
// read it.
TEST_F(ZrSceneTest, TheBuildPassesOverAnObjectInitializedAhead)
{
    ZrScene scene;
    auto addLayer = [&scene](f32 red) {
        ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer());
        ZrRefPtr<ZrDefaultTextureLayer::Descriptor> descriptor(new ZrDefaultTextureLayer::Descriptor());
        descriptor->SetColor(ZrColorAlpha(red, 0, 0, 1));
        scene.AddInstance(layer.Get(), descriptor.Get());
        return layer;
    };
    ZrRefPtr<ZrDefaultTextureLayer> ahead = addLayer(0.5f), inOrder = addLayer(0.25f);
    EXPECT_TRUE(scene.InitializeAhead(ahead.Get(), &scene));
    EXPECT_FLOAT_EQ(ahead->GetColor().GetR(), 0.5f);
    // Stands for a value a running bake reads: the build must not write the object again.
    ahead->SetColor(ZrColorAlpha(1, 1, 1, 1));
    // A second material baking from it does not initialise it again either.
    EXPECT_TRUE(scene.InitializeAhead(ahead.Get(), &scene));
    EXPECT_FLOAT_EQ(ahead->GetColor().GetR(), 1.0f);
    ZrRefPtr<ZrDefaultTextureLayer> stranger(new ZrDefaultTextureLayer());
    EXPECT_TRUE(scene.InitializeAhead(stranger.Get(), &scene)) << "nothing to do for an object not in the scene";
    ASSERT_TRUE(scene.Build());
    EXPECT_FLOAT_EQ(ahead->GetColor().GetR(), 1.0f);
    EXPECT_FLOAT_EQ(inOrder->GetColor().GetR(), 0.25f);
}
