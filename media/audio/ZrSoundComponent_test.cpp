// Sound component tests: the descriptor's XML (required attributes, the boolean, ignored children, saving), players
// found through a later include's configurator, a closed building holding its include's players back, and the
// sound position that follows a near emitter at once and a far one in 0.3 s steps.
#include "media/audio/ZrSoundComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnAVObject.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
using Descriptor = ZrSoundComponentDescriptor;

// Loads the descriptor from the children of one element.
bool LoadDescriptor(const std::string& children, Descriptor& descriptor)
{
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"sound.xml", "<component>" + children + "</component>");
    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(ZrPath(u"sound.xml"));
    if (!root)
        return false;
    ZrGameStream stream;
    stream.PushLoadNode(root.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}

class SoundComponentTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_pAudio = ZrDesignerEventManager::Get();
        m_kLevel = new ZrLevel();
        m_kListener = new ZrCamera();
        ASSERT_TRUE(m_kListener->AttachToActivity(m_kLevel->GetMainActivity()));
        m_pAudio->SetListenerCamera(m_kListener.Get());
        m_kOwner = new ZrEntity();
        m_kOwner->SetSceneObject(new ZrSceneObject());
        m_kOwner->SetName(ZrString8("Jukebox"));
        ASSERT_TRUE(m_kOwner->AttachToActivity(m_kLevel->GetMainActivity()));
    }
    void TearDown() override
    {
        if (m_kComponent)
            m_kOwner->DetachAllComponents(false);
        m_kComponent = nullptr;
        m_pAudio->SetListenerCamera(nullptr);
        m_kOwner->DetachFromActivity(false);
        m_kListener->DetachFromActivity(false);
        // The buildings' state messages hold the buildings: they go while the engine is still there.
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    static void WriteConfigurator(const std::string& name, const std::string& sounds)
    {
        std::string entries;
        for (const char* sound : {"A", "B"})
            if (sounds.find(sound) != std::string::npos)
                entries += std::string("<object class=\"ZrDesignerEventSimplePlayerConfigurator\" project=\"Test\" "
                                       "group=\"G\\Sub\" event=\"loop\" userName=\"") +
                           sound + "\"/>";
        std::ofstream(name) << "<stream><object class=\"ZrDesignerEventComplexPlayerConfigurator\" name=\"Sounds\">" +
                                   entries + "</object></stream>";
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    static ZrRefPtr<Descriptor::Include> Include(const char* path)
    {
        ZrRefPtr<Descriptor::Include> include(new Descriptor::Include());
        include->m_strPath = ZrString8(path);
        include->m_strPath16 = ZrString16().FromUtf8(include->m_strPath);
        return include;
    }
    // The component made from the includes and attached to the owner.
    void Make(const std::vector<ZrRefPtr<Descriptor::Include>>& includes)
    {
        ZrRefPtr<Descriptor> descriptor(new Descriptor());
        descriptor->m_kIncludes = includes;
        m_kComponent = new ZrSoundComponent();
        ASSERT_TRUE(m_kComponent->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kOwner->AttachComponent(m_kComponent.Get()));
    }
    void Step(f64 seconds)
    {
        m_kClock.m_dNow += seconds;
        m_kContext.SetUpdateTime(static_cast<f32>(m_kClock.m_dNow));
        m_pAudio->Update(m_kContext);
        m_kComponent->Update(m_kContext);
    }
    static void Place(ZrSceneGraphNode* node, f32 x, f32 y, f32 z)
    {
        node->SetLocalTranslation(ZrVec3(x, y, z));
        node->GetEngineObject()->UpdateWorldData();
    }
    ZrRefPtr<ZrSceneObject> MakeEmitter(const char* name)
    {
        ZrRefPtr<ZrSceneObject> emitter(new ZrSceneObject());
        emitter->SetSceneGraph(new ZrSceneGraph());
        emitter->SetName(ZrString8(name));
        EXPECT_TRUE(m_kLevel->AttachEntity(emitter.Get()));
        return emitter;
    }

    ZrDesignerEventManager* m_pAudio = nullptr;
    ZrAudioTestClock m_kClock;
    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kListener;
    ZrRefPtr<ZrEntity> m_kOwner;
    ZrRefPtr<ZrSoundComponent> m_kComponent;
};
} // namespace

TEST(SoundComponentDescriptorTest, RequiredAttributesAndTheBooleanDecideTheLoad)
{
    ZrStartSceneForTests();
    const struct
    {
        const char* m_pXml;
        bool m_bLoads;
    } cases[] = {
        {"<Include Path=\"a.xml\"><BooleanDisabler Type=\"Building\" Entity=\"Gym\"/>"
         "<EmitterCell SceneObject=\"Hall\" CalculateInternalPath=\"true\"/></Include>",
         true},
        {"<Include Path=\"a.xml\"/><Other/><Include Path=\"b.xml\"><Unknown/></Include>", true},
        {"<Include/>", false},
        {"<Include Path=\"a.xml\"><BooleanDisabler Entity=\"Gym\"/></Include>", false},
        {"<Include Path=\"a.xml\"><BooleanDisabler Type=\"Building\"/></Include>", false},
        {"<Include Path=\"a.xml\"><EmitterCell/></Include>", false},
        {"<Include Path=\"a.xml\"><EmitterCell SceneObject=\"Hall\" CalculateInternalPath=\"maybe\"/></Include>",
         false},
        {"<Include Path=\"a.xml\"><EmitterCell SceneObject=\"Hall\"/></Include>", true},
    };
    for (const auto& row : cases) {
        Descriptor descriptor;
        EXPECT_EQ(LoadDescriptor(row.m_pXml, descriptor), row.m_bLoads) << row.m_pXml;
    }
    Descriptor descriptor;
    ASSERT_TRUE(LoadDescriptor("<Include Path=\"a.xml\"><BooleanDisabler Type=\"Building\" Entity=\"Gym\"/>"
                               "<BooleanDisabler Type=\"Door\" Entity=\"Gate\"/>"
                               "<EmitterCell SceneObject=\"Hall\" CalculateInternalPath=\"true\"/></Include>"
                               "<Include Path=\"b.xml\"/>",
                               descriptor));
    ASSERT_EQ(descriptor.m_kIncludes.size(), 2u);
    const Descriptor::Include& first = *descriptor.m_kIncludes[0];
    EXPECT_EQ(first.m_strPath, ZrConstString8("a.xml"));
    ASSERT_EQ(first.m_kDisablers.size(), 2u);
    EXPECT_EQ(first.m_kDisablers[0].m_uKind, u32(Descriptor::DISABLER_BUILDING));
    EXPECT_EQ(first.m_kDisablers[1].m_uKind, u32(Descriptor::DISABLER_OTHER));
    EXPECT_TRUE(first.m_bHasEmitterCell);
    EXPECT_TRUE(first.m_kEmitterCell.m_bCalculateInternalPath);
    EXPECT_FALSE(descriptor.m_kIncludes[1]->m_bHasEmitterCell);
    // What it saves loads back the same.
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    stream.PushSaveNode(saved.Get());
    ASSERT_TRUE(descriptor.StreamSave(stream));
    stream.PopSaveNode();
    ZrGameStream again;
    again.PushLoadNode(saved.Get());
    Descriptor reloaded;
    ASSERT_TRUE(reloaded.StreamLoad(again));
    ASSERT_EQ(reloaded.m_kIncludes.size(), 2u);
    EXPECT_EQ(reloaded.m_kIncludes[0]->m_kDisablers.size(), 2u);
    EXPECT_EQ(reloaded.m_kIncludes[0]->m_kEmitterCell.m_strSceneObject, ZrConstString8("Hall"));
    EXPECT_TRUE(reloaded.m_kIncludes[0]->m_kEmitterCell.m_bCalculateInternalPath);
}

// The first include's configurator is the component's, the second one its child: a sound only the second has is
// still found by name.
TEST_F(SoundComponentTest, ASecondIncludesChildAnswersByName)
{
    WriteConfigurator("First.xml", "A");
    WriteConfigurator("Second.xml", "B");
    Make({Include("First.xml"), Include("Second.xml")});
    ASSERT_TRUE(m_kComponent->GetComplexPlayer());
    EXPECT_FALSE(m_kComponent->IsReady());
    Step(0.1);
    EXPECT_TRUE(m_kComponent->IsReady());
    ZrDesignerEventSimplePlayer* b = m_kComponent->GetPlayerByName(ZrLabel8("B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(m_kComponent->GetPlayerByName(ZrLabel8("A")), m_kComponent->GetComplexPlayer()->GetPlayer(ZrConstString8("A")));
    EXPECT_EQ(m_kComponent->GetPlayerByName(ZrLabel8("C")), nullptr);
    EXPECT_EQ(m_kComponent->GetComplexPlayer()->GetOwner(), m_kOwner->GetSceneObject());
}

// A closed building named by a disabler holds the include's players back; once it opens they start.
TEST_F(SoundComponentTest, AClosedBuildingHoldsItsIncludesPlayersBack)
{
    ZrRefPtr<ZrBuildingEntity> gym(new ZrBuildingEntity());
    gym->SetSceneObject(new ZrBuildingModel());
    gym->SetName(ZrString8("Gym"));
    ASSERT_TRUE(gym->AttachToActivity(m_kLevel->GetMainActivity()));
    WriteConfigurator("Gym.xml", "A");
    ZrRefPtr<Descriptor::Include> include = Include("Gym.xml");
    include->m_kDisablers.push_back(Descriptor::BooleanDisabler{ZrString8("Building"), Descriptor::DISABLER_BUILDING,
                                                                ZrString8("Gym")});
    Make({include});
    Step(0.1);
    ASSERT_TRUE(*gym->GetClosedFlag());
    ZrDesignerEventSimplePlayer* a = m_kComponent->GetPlayerByName(ZrLabel8("A"));
    ASSERT_TRUE(a);
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    gym->SetBuildingOpen(true);
    ASSERT_FALSE(*gym->GetClosedFlag());
    Step(0.1);
    EXPECT_TRUE(a->IsPlaying());
    gym->DetachFromActivity(false);
}

// Near is horizontal: 9 units away and 50 higher is near and followed at once. A far emitter that jumps moves its
// sound over the next 0.3 s step.
TEST_F(SoundComponentTest, ANearEmitterIsFollowedAtOnceAFarOneInSteps)
{
    ZrRefPtr<ZrSceneObject> hall = MakeEmitter("Hall");
    WriteConfigurator("Hall.xml", "A");
    ZrRefPtr<Descriptor::Include> include = Include("Hall.xml");
    include->m_bHasEmitterCell = true;
    include->m_kEmitterCell.m_strSceneObject = ZrString8("Hall");
    Make({include});
    Place(hall->GetSceneGraphRoot(), 9.0f, 0.0f, 50.0f);
    Step(0.1);
    ASSERT_EQ(m_kComponent->GetEmitter(), hall.Get());
    ASSERT_TRUE(m_kComponent->GetSoundPosition());
    Step(0.1);
    EXPECT_FLOAT_EQ(m_kComponent->GetSoundPosition()->m_fX, 9.0f);
    EXPECT_FLOAT_EQ(m_kComponent->GetSoundPosition()->m_fZ, 50.0f);
    Place(hall->GetSceneGraphRoot(), 8.0f, 0.0f, 50.0f);
    Step(0.05);
    EXPECT_FLOAT_EQ(m_kComponent->GetSoundPosition()->m_fX, 8.0f);

    // Far: 100 units away, then a jump of 30.
    Place(hall->GetSceneGraphRoot(), 100.0f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i)
        Step(0.05);
    EXPECT_FLOAT_EQ(m_kComponent->GetSoundPosition()->m_fX, 100.0f);
    Place(hall->GetSceneGraphRoot(), 130.0f, 0.0f, 0.0f);
    f32 lowest = 1e9f, highest = -1e9f;
    bool between = false;
    for (int i = 0; i < 14; ++i) {
        Step(0.05);
        const f32 x = m_kComponent->GetSoundPosition()->m_fX;
        lowest = x < lowest ? x : lowest;
        highest = x > highest ? x : highest;
        between = between || (x > 101.0f && x < 129.0f);
    }
    EXPECT_GE(lowest, 100.0f);
    EXPECT_TRUE(between);
    EXPECT_NEAR(m_kComponent->GetSoundPosition()->m_fX, 130.0f, 1e-3f);
    EXPECT_LE(highest, 130.0f + 1e-3f);
}
