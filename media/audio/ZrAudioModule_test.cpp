// Audio module tests: the module's classes carry their fixed type ids, the least forms of the reverb, the audio
// entity component's base and the dynamic sound answer as they should until their sound-system parts exist, and an
// audio object hangs itself under the scene object its descriptor links to.
#include "media/audio/ZrAudioModule.h"

#include "media/audio/ZrAudioDynamicSound.h"
#include "media/audio/ZrAudioObject.h"
#include "media/audio/ZrDesignerEventComponent.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventReverb.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AudioModuleTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
    void TearDown() override { ZrStopAudioForTests(); }
};
} // namespace

TEST_F(AudioModuleTest, EveryClassOfTheModuleHasItsFixedTypeId)
{
    ZrLibraryModule::Start(ZrAudioModule::Get());
    const struct
    {
        u32 m_uIndex;
        const char* m_pName;
    } table[] = {{3, "ZrAudioObject"},
                 {5, "ZrAudioObject::Descriptor"},
                 {22, "ZrDesignerEventManager"},
                 {23, "ZrDesignerEventProject"},
                 {24, "ZrDesignerEventGroup"},
                 {25, "ZrDesignerEvent"},
                 {26, "ZrDesignerEventParameter"},
                 {27, "ZrDesignerEventCategory"},
                 {28, "ZrDesignerChannelGroup"},
                 {29, "ZrDesignerEventReverb"},
                 {30, "ZrDesignerEventFSB"},
                 {31, "ZrDesignerEventMusic"},
                 {32, "ZrDesignerEventMusicCue"},
                 {33, "ZrDesignerEventMusicParameter"},
                 {34, "ZrDesignerEventMusicCuePrompt"},
                 {35, "ZrDesignerEventModifier"},
                 {36, "ZrDesignerEventInstance"},
                 {37, "ZrDesignerEventQueueEntry"},
                 {38, "ZrDesignerEventQueue"},
                 {39, "ZrDesignerEventComponent"},
                 {44, "ZrDesignerEventSimplePlayer"},
                 {45, "ZrDesignerEventSimplePlayerConfigurator"},
                 {47, "ZrDesignerEventComplexPlayerConfigurator"},
                 {48, "ZrDesignerEventComplexPlayerDescriptor"},
                 {49, "ZrAttachedParameter"},
                 {50, "ZrAttached3DAttributes"},
                 {51, "ZrDesignerEventSimplePlayerDescriptor"},
                 {52, "ZrAttachedParameterConfig"},
                 {53, "ZrAudioDynamicSound"}};
    for (const auto& row : table) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(row.m_pName);
        ASSERT_NE(type, nullptr) << row.m_pName;
        EXPECT_EQ(type->GetTypeId(), (4u << 24) + row.m_uIndex * 256) << row.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(type->GetTypeId()), type) << row.m_pName;
    }
}

// A new reverb holds the generic preset and reads paused; resuming it sets the enabled bit, yet the held sound-system
// reverb turns active only with the second condition too. Mute is pause; the object's release frees the reverb.
TEST_F(AudioModuleTest, TheReverbHoldsThePresetAndIsActiveOnlyWithBothConditions)
{
    ZrRefPtr<ZrDesignerEventReverb> reverb(new ZrDesignerEventReverb());
    const ZrDesignerEventReverbProperties& preset = reverb->GetProperties();
    EXPECT_EQ(preset.m_iRoom, -1000);
    EXPECT_FLOAT_EQ(preset.m_fDecayTime, 1.49f);
    EXPECT_EQ(preset.m_uFlags, 0x3Fu);
    EXPECT_EQ(preset.m_iReflections, -2602);
    EXPECT_FLOAT_EQ(preset.m_fHFReference, 5000.0f);
    EXPECT_TRUE(reverb->m_strName.IsEmpty());
    ZrDesignerEventReverbProperties wide;
    wide.m_uFlags = 0xFFFFFFFFu;
    EXPECT_EQ(ZrDesignerEventReverbProperties::From(wide).m_uFlags, 0xFFFu);
    ZrAudioObject* object = reverb.Get();
    EXPECT_TRUE(object->IsPaused());
    // Without a sound-system reverb the switches keep the state only.
    object->SetPaused(false);
    EXPECT_FALSE(object->IsPaused());
    EXPECT_FALSE(object->IsMuted());
    object->SetMuted(true);
    EXPECT_TRUE(object->IsPaused());

    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ZrSound::EventReverb* sound = nullptr;
    ASSERT_EQ(ZrDesignerEventManager::Get()->GetEventSystem()->createReverb(&sound), 0);
    reverb->SetReverb(sound);
    void* user = nullptr;
    sound->getUserData(&user);
    EXPECT_EQ(user, reverb.Get());
    object->SetPaused(false);
    EXPECT_EQ(reverb->GetState() & ZrDesignerEventReverb::STATE_SECOND_CONDITION, 0u);
    EXPECT_FALSE(sound->m_bActive);
    EXPECT_EQ(sound->m_uSetActiveCalls, 1u);
    reverb->SetSecondCondition(true);
    EXPECT_TRUE(sound->m_bActive);
    object->SetMuted(true);
    EXPECT_FALSE(sound->m_bActive);
    reverb = nullptr;
    ZrStopAudioForTests();
}

TEST_F(AudioModuleTest, TheAudioObjectsOperationsAreScriptMethodsAndItsDescriptorIsItsOwn)
{
    ZrLibraryModule::Start(ZrAudioModule::Get());
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName("ZrAudioObject");
    ASSERT_NE(type, nullptr);
    const auto* audioClass = static_cast<const ZrRttiGenericClass*>(type);
    ASSERT_EQ(audioClass->m_uMethodCount, 4u);
    const char* methods[] = {"SetMuted", "IsMuted", "SetPaused", "IsPaused"};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(ZrRttiClass::FindMethodIndex(audioClass->m_uMethodCount, audioClass->m_pMethods, methods[i]),
                  i32(i))
            << methods[i];
    ZrRefPtr<ZrDesignerEventReverb> reverb(new ZrDesignerEventReverb());
    ZrRefPtr<ZrDescriptor> descriptor;
    reverb->CreateDescriptor(descriptor);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->GetRtti(), ZrAudioObject::Descriptor::GetStaticRtti());
    ZrRefPtr<ZrDesignerEventComponent> component(new ZrDesignerEventComponent());
    EXPECT_EQ(component->GetRtti(), ZrDesignerEventComponent::GetStaticRtti());
}

// The link attributes: with the flag and a name the object's root becomes a child of the named object's engine root;
// without the flag it stays where the scene put it. A flag that is not a boolean fails the load. Saving writes the attributes back.
TEST_F(AudioModuleTest, AnAudioObjectHangsUnderTheObjectItsDescriptorLinksTo)
{
    ZrLibraryModule::Start(ZrAudioModule::Get());
    const struct
    {
        const char* m_pAttributes;
        bool m_bLoads;
        bool m_bAttached;
    } rows[] = {
        {"attach_to_link=\"true\" link=\"Host\"", true, true},
        {"attach_to_link=\"false\" link=\"Host\"", true, false},
        {"link=\"Host\"", true, false},
        // A name that names nothing fails the scene's link pass, as every link does.
        {"attach_to_link=\"true\" link=\"Nobody\"", false, false},
        {"attach_to_link=\"true\"", true, false},
        {"attach_to_link=\"maybe\" link=\"Host\"", false, false},
    };
    for (const auto& row : rows) {
        ZrMemoryXmlFiles files;
        files.Set(u"zone.xml", std::string("<stream><object class=\"ZrSceneObject\" name=\"Host\"/>"
                                           "<object class=\"ZrDesignerEventReverb\" name=\"Zone\" ") +
                                   row.m_pAttributes + "/></stream>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream;
        const bool loaded = stream.Load(ZrPath(u"zone.xml"), false);
        EXPECT_EQ(loaded, row.m_bLoads) << row.m_pAttributes;
        if (!loaded)
            continue;
        auto* host = ZrSceneObject::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("Host")));
        auto* zone = ZrSceneObject::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("Zone")));
        ASSERT_TRUE(host && zone && host->GetSceneGraphRoot() && zone->GetSceneGraphRoot()) << row.m_pAttributes;
        const bool attached = zone->GetSceneGraphRoot()->GetEngineObject()->GetParent() ==
                              host->GetSceneGraphRoot()->GetEngineObject();
        EXPECT_EQ(attached, row.m_bAttached) << row.m_pAttributes;
        if (!row.m_bAttached)
            continue;
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        ASSERT_TRUE(saved);
        u32 index = 0, linked = 0;
        while (ZrXmlNode* child = saved->FindChild(ZrConstString16(u"object"), &index))
            linked += child->HasAttribute(ZrConstString16(u"attach_to_link")) &&
                      child->HasAttribute(ZrConstString16(u"link"));
        EXPECT_EQ(linked, 1u);
    }
}
