// ZrSimpleAnimationComponent tests: the table from the scene description and back (tags saved as their text), the
// start on attachment, two starts holding the second, the stop without a sequence, and a start by a new path.
#include "animation/ZrSimpleAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnSequenceData.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class SimpleAnimationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrSequenceManager::Create();
        for (const char* name : {"Open", "Wave", "Spin"}) {
            ZrRefPtr<ZrEsf> esf;
            bool inserted = false;
            ZrEsfManager::LoadCached(Path(name), new EnSequenceData(EnFixedString(name), 2.0f), esf, inserted);
        }
        m_kEntity = new ZrEntity();
        m_kEntity->SetName(ZrString8("Gate"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kEntity->SetSceneObject(object.Get()));
    }
    void TearDown() override { ZrSequenceManager::Destroy(); }

    static ZrPath Path(const char* name) { return ZrPath(ZrString16(u"Animations/Props/%1.kf").Arg(ZrString8(name))); }
    static bool Load(ZrGameStream& stream, ZrSimpleAnimationComponent::Descriptor& descriptor, const char* xml)
    {
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
        if (!node)
            return false;
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor.StreamLoad(stream);
        stream.PopLoadNode();
        return loaded;
    }
    ZrRefPtr<ZrSimpleAnimationComponent> Make(const char* xml)
    {
        ZrGameStream stream;
        ZrRefPtr<ZrSimpleAnimationComponent::Descriptor> descriptor(new ZrSimpleAnimationComponent::Descriptor());
        EXPECT_TRUE(Load(stream, *descriptor, xml)) << xml;
        ZrRefPtr<ZrSimpleAnimationComponent> component(new ZrSimpleAnimationComponent());
        EXPECT_TRUE(component->StreamInit(descriptor.Get(), nullptr));
        return component;
    }

    ZrRefPtr<ZrEntity> m_kEntity;
};
} // namespace

TEST_F(SimpleAnimationTest, TheTableLoadsTheLastEntryOfATagAndRefusesUnreadableAttributes)
{
    ZrGameStream stream;
    ZrSimpleAnimationComponent::Descriptor table;
    ASSERT_TRUE(Load(stream, table,
                     R"(<c><s tag="open" sequence="Animations/Props/Wave.kf"/>)"
                     R"(<s tag="open" sequence="Animations/Props/Open.kf" play_on_attach="true" cumulative="false"/>)"
                     R"(<s sequence="Animations/Props/Spin.kf"/></c>)"));
    ASSERT_EQ(table.m_kSequences.size(), 2u);
    const ZrSimpleAnimationComponent::SequenceInfo& open = table.m_kSequences.at(ZrLabel8("open").m_uValue);
    EXPECT_TRUE(open.m_kPath == Path("Open"));
    EXPECT_TRUE(open.m_bPlayOnAttach);
    EXPECT_FALSE(open.m_bCumulative);
    EXPECT_EQ(table.m_kSequences.count(0u), 1u);
    for (const char* bad : {R"(<c><s tag="a" play_on_attach="maybe"/></c>)", R"(<c><s cumulative="2"/></c>)"}) {
        ZrSimpleAnimationComponent::Descriptor refused;
        EXPECT_FALSE(Load(stream, refused, bad)) << bad;
    }
}

TEST_F(SimpleAnimationTest, AttachingStartsTheEntryThatPlaysOnAttachAndDetachingGivesTheManagerUp)
{
    ZrRefPtr<ZrSimpleAnimationComponent> component = Make(
        R"(<c><s tag="open" sequence="Animations/Props/Open.kf" play_on_attach="true"/>)"
        R"(<s tag="wave" sequence="Animations/Props/Wave.kf"/></c>)");
    ASSERT_TRUE(m_kEntity->AttachComponent(component.Get()));
    ZrEngineControllerManager* manager = m_kEntity->GetControllerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsCumulative());
    ASSERT_NE(component->GetActiveSequence(), nullptr);
    EXPECT_STREQ(component->GetActiveSequence()->GetSequenceData()->GetName().CStr(), "Open");
    EXPECT_TRUE(component->IsPlaying());
    EXPECT_TRUE(component->DetachFromTarget(false));
    EXPECT_EQ(m_kEntity->GetControllerManager(), nullptr);
    EXPECT_EQ(component->GetActiveSequence(), nullptr);
    EXPECT_FALSE(component->IsPlaying());
}

TEST_F(SimpleAnimationTest, AnAttachWhoseSequenceCannotStartWarnsOnceAndStillAttaches)
{
    // A file nobody provides, and a provided one without the sequence manager (as in a level loaded without it).
    struct Case
    {
        const char* m_pXml;
        bool m_bWithSequenceManager;
    };
    const Case cases[] = {
        {R"(<c><s tag="lost" sequence="Animations/Props/Missing.kf" play_on_attach="true"/></c>)", true},
        {R"(<c><s tag="open" sequence="Animations/Props/Open.kf" play_on_attach="true"/></c>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pXml);
        if (!c.m_bWithSequenceManager)
            ZrSequenceManager::Destroy();
        ZrRefPtr<ZrSimpleAnimationComponent> component = Make(c.m_pXml);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(m_kEntity->AttachComponent(component.Get()));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                      "ZrSimpleAnimationComponent: Gate could not start its sequence on attach"),
                  1u);
        EXPECT_EQ(component->GetOwner(), m_kEntity.Get());
        EXPECT_NE(m_kEntity->GetControllerManager(), nullptr);
        EXPECT_EQ(component->GetActiveSequence(), nullptr);
        EXPECT_FALSE(component->IsPlaying());
        EXPECT_TRUE(component->DetachFromTarget(false));
    }
}

TEST_F(SimpleAnimationTest, TwoStartsPlayBothAndHoldTheSecondAndAStopIsAlwaysTrue)
{
    ZrRefPtr<ZrSimpleAnimationComponent> component = Make(
        R"(<c><s tag="open" sequence="Animations/Props/Open.kf"/><s tag="wave" sequence="Animations/Props/Wave.kf"/>)"
        R"(<s tag="lost" sequence="Animations/Props/Missing.kf"/></c>)");
    EXPECT_FALSE(component->StartSequence(ZrLabel8("open"))) << "no owner";
    EXPECT_TRUE(component->StopSequence());
    ASSERT_TRUE(m_kEntity->AttachComponent(component.Get()));
    EXPECT_EQ(component->GetActiveSequence(), nullptr);
    EXPECT_TRUE(component->StopSequence());
    EXPECT_FALSE(component->StartSequence(ZrLabel8("nothing")));
    EXPECT_FALSE(component->StartSequence(ZrLabel8("lost")));
    ASSERT_TRUE(component->StartSequence(ZrLabel8("open")));
    ZrEngineControllerSequence* first = component->GetActiveSequence();
    ASSERT_TRUE(component->StartSequence(ZrLabel8("wave")));
    ZrEngineControllerManager* manager = m_kEntity->GetControllerManager();
    ASSERT_EQ(manager->GetSequenceCount(), 2u);
    EXPECT_EQ(first->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
    EXPECT_STREQ(component->GetActiveSequence()->GetSequenceData()->GetName().CStr(), "Wave");
    EXPECT_TRUE(component->StopSequence());
    EXPECT_EQ(manager->GetSequenceCount(), 0u);
    EXPECT_FALSE(component->IsPlaying());
}

TEST_F(SimpleAnimationTest, AStartByANewPathWarnsAddsAndPlays)
{
    ZrRefPtr<ZrSimpleAnimationComponent> component = Make(R"(<c/>)");
    ASSERT_TRUE(m_kEntity->AttachComponent(component.Get()));
    EXPECT_TRUE(component->GetSequencePath(ZrLabel8("spin")) == ZrPath());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(component->StartSequenceByPath(ZrLabel8("spin"), Path("Spin")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "ZrSimpleAnimationComponent::SetSequencePath: SequenceInfo not found"),
              1u);
    EXPECT_TRUE(component->GetSequencePath(ZrLabel8("spin")) == Path("Spin"));
    EXPECT_TRUE(component->IsPlaying());
    // A known tag takes the new path without a warning.
    component->SetSequencePath(ZrLabel8("spin"), Path("Wave"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "ZrSimpleAnimationComponent::SetSequencePath: SequenceInfo not found"),
              1u);
    EXPECT_TRUE(component->GetSequencePath(ZrLabel8("spin")) == Path("Wave"));
}

TEST_F(SimpleAnimationTest, ASavedAndReloadedComponentStartsItsTag)
{
    ZrRefPtr<ZrSimpleAnimationComponent> component =
        Make(R"(<c><s tag="open" sequence="Animations/Props/Open.kf" play_on_attach="true" cumulative="false"/></c>)");
    ZrRefPtr<ZrDescriptor> saved;
    component->CreateDescriptor(saved);
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    stream.PushSaveNode(out.Get());
    ASSERT_TRUE(saved->StreamSave(stream));
    ASSERT_EQ(out->GetChildCount(), 1u);
    ZrString16 tag;
    ASSERT_TRUE(out->GetChild(0)->FindAttribute(ZrConstString16(u"tag"), tag));
    EXPECT_TRUE(tag == ZrString16(u"open"));

    ZrSimpleAnimationComponent::Descriptor reloaded;
    stream.PushLoadNode(out.Get());
    ASSERT_TRUE(reloaded.StreamLoad(stream));
    stream.PopLoadNode();
    ZrRefPtr<ZrSimpleAnimationComponent> again(new ZrSimpleAnimationComponent());
    ASSERT_TRUE(again->StreamInit(&reloaded, nullptr));
    ASSERT_TRUE(m_kEntity->AttachComponent(again.Get()));
    EXPECT_TRUE(again->IsPlaying());
    EXPECT_TRUE(again->StartSequence(ZrLabel8("open")));
    EXPECT_FALSE(again->GetSequences().at(ZrLabel8("open").m_uValue).m_bCumulative);
}
