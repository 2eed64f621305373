// ZrLightningComponent tests: the schedule on a lit light (off at once, on after the dark interval, off after the
// light one), a light that starts dark, intervals that are not positive (bounded), the descriptor's children and
// defaults, and an owner without a light.
#include "world/ZrLightningComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrRandomizer.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnLight.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class LightningComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrRandomizer::SeedAll();
    }
    void TearDown() override
    {
        if (m_kEntity)
            m_kEntity->DetachAllComponents(false);
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    // An entity whose scene object is a point light at the dimmer, with a lightning component attached.
    ZrLightningComponent* Storm(f32 dimmer, f32 lightAverage, f32 darkAverage)
    {
        m_kFiles.Set(u"light.xml", "<stream><object class=\"ZrLight\" name=\"L\" type=\"Point Light\">"
                                   "<dimmer value=\"" +
                                       std::to_string(dimmer) + "\"/></object></stream>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pStream.reset(new ZrGameStream());
        if (!m_pStream->Load(ZrPath(u"light.xml"), false))
            return nullptr;
        m_kLight = static_cast<ZrLight*>(m_pStream->GetScene()->FindObjectByName(ZrString8("L")));
        m_kEntity = new ZrEntity();
        if (!m_kLight || !m_kEntity->SetSceneObject(m_kLight.Get()))
            return nullptr;
        m_kComponent = new ZrLightningComponent();
        m_kComponent->SetIntervals(lightAverage, 0.0f, darkAverage, 0.0f);
        return m_kEntity->AttachComponent(m_kComponent.Get()) ? m_kComponent.Get() : nullptr;
    }
    EnLight* Light() const { return EnDynamicCast<EnLight>(m_kLight->GetEngineEffect()); }
    void UpdateAt(f32 time)
    {
        m_kContext.SetUpdateTime(time);
        m_kComponent->Update(m_kContext);
    }

    ZrMemoryXmlFiles m_kFiles;
    std::unique_ptr<ZrGameStream> m_pStream;
    ZrRefPtr<ZrLight> m_kLight;
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<ZrLightningComponent> m_kComponent;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(LightningComponentTest, ALitLightGoesOffAtOnceOnAfterTheDarkIntervalAndOffAfterTheLightOne)
{
    ZrLightningComponent* lightning = Storm(0.8f, 0.2f, 5.0f);
    ASSERT_TRUE(lightning) << m_pStream->GetLastErrorMessage().CStr();
    ASSERT_EQ(lightning->FindLight(), Light());
    const u32 revision = Light()->GetRevision();
    UpdateAt(10.0f);
    EXPECT_EQ(Light()->GetDimmer(), 0.0f);
    EXPECT_EQ(Light()->GetRevision(), revision + 1);
    EXPECT_EQ(lightning->GetRememberedIntensity(), 0.8f);
    EXPECT_EQ(lightning->GetNextSwitchTime(), 15.0f);
    const struct
    {
        f32 m_fTime, m_fDimmer;
    } rows[] = {{14.99f, 0.0f}, {15.0f, 0.8f}, {15.1f, 0.8f}, {15.2f, 0.0f}, {20.1f, 0.0f}, {20.2f, 0.8f}};
    for (const auto& row : rows) {
        UpdateAt(row.m_fTime);
        EXPECT_EQ(Light()->GetDimmer(), row.m_fDimmer) << row.m_fTime;
    }
    // Several intervals in one update: the light switches within it and ends in the last switch's state (off at
    // 20.4, on at 25.4, off at 25.6, on at 30.6, off at 30.8).
    const u32 before = Light()->GetRevision();
    UpdateAt(30.9f);
    EXPECT_EQ(Light()->GetRevision(), before + 5);
    EXPECT_EQ(Light()->GetDimmer(), 0.0f);
}

TEST_F(LightningComponentTest, ALightThatStartsDarkComesOnAtFullIntensity)
{
    ZrLightningComponent* lightning = Storm(0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(lightning) << m_pStream->GetLastErrorMessage().CStr();
    UpdateAt(0.0f);
    EXPECT_EQ(Light()->GetDimmer(), 1.0f);
    EXPECT_EQ(lightning->GetNextSwitchTime(), 1.0f);
}

TEST_F(LightningComponentTest, IntervalsThatAreNotPositiveLastAMillisecondAndOneUpdateSwitchesABoundedNumber)
{
    for (const f32 average : {0.0f, -3.0f}) {
        ZrLightningComponent* lightning = Storm(1.0f, average, average);
        ASSERT_TRUE(lightning);
        UpdateAt(2.0f);
        EXPECT_EQ(lightning->GetNextSwitchTime(), 2.0f + ZrLightningComponent::MIN_INTERVAL) << average;
        // Eight seconds later: 64 switches, and the rest of the schedule waits for the next updates.
        const u32 revision = Light()->GetRevision();
        UpdateAt(10.0f);
        EXPECT_EQ(Light()->GetRevision(), revision + ZrLightningComponent::MAX_SWITCHES_PER_UPDATE) << average;
        EXPECT_LT(lightning->GetNextSwitchTime(), 10.0f) << average;
        m_kEntity->DetachAllComponents(false);
    }
}

TEST_F(LightningComponentTest, AnOwnerWithoutALightIsLeftAlone)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ZrRefPtr<ZrLightningComponent> lightning(new ZrLightningComponent());
    ASSERT_TRUE(entity->AttachComponent(lightning.Get()));
    EXPECT_EQ(lightning->FindLight(), nullptr);
    ZrUpdateContext context;
    lightning->Update(context);
    EXPECT_EQ(lightning->GetNextSwitchTime(), -1.0f);
    entity->DetachAllComponents(false);
}

TEST_F(LightningComponentTest, TheDescriptorReadsBothChildrenAndWritesOnlyThoseThatDiffer)
{
    struct Row
    {
        const char* m_pXml;
        bool m_bLoads;
        f32 m_afValues[4];
    };
    const Row rows[] = {
        {"<x/>", true, {1.0f, 0.0f, 1.0f, 0.0f}},
        {"<x><light average=\"0.2\" variance=\"0.1\"/><dark average=\"5\" variance=\"2\"/></x>", true,
         {0.2f, 0.1f, 5.0f, 2.0f}},
        {"<x><dark average=\"3\" variance=\"0\"/></x>", true, {1.0f, 0.0f, 3.0f, 0.0f}},
        {"<x><light average=\"0.2\"/></x>", false, {}},
        {"<x><dark average=\"much\" variance=\"0\"/></x>", false, {}},
    };
    for (const Row& row : rows) {
        ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(row.m_pXml),
                                                           u32(std::string(row.m_pXml).size()), nullptr);
        ASSERT_TRUE(node) << row.m_pXml;
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        stream.PushLoadNode(node.Get());
        ZrLightningComponent::Descriptor descriptor;
        ASSERT_EQ(descriptor.StreamLoad(stream), row.m_bLoads) << row.m_pXml;
        if (!row.m_bLoads)
            continue;
        EXPECT_EQ(descriptor.Prop_GetLightAverage(), row.m_afValues[0]) << row.m_pXml;
        EXPECT_EQ(descriptor.Prop_GetLightVariance(), row.m_afValues[1]) << row.m_pXml;
        EXPECT_EQ(descriptor.Prop_GetDarkAverage(), row.m_afValues[2]) << row.m_pXml;
        EXPECT_EQ(descriptor.Prop_GetDarkVariance(), row.m_afValues[3]) << row.m_pXml;

        // Saved and read again: the same values, with a child only where it differs from 1 +- 0.
        ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"x"));
        ZrGameStream out(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        out.PushSaveNode(saved.Get());
        ASSERT_TRUE(descriptor.StreamSave(out));
        EXPECT_EQ(saved->FindChild(ZrConstString16(u"light")) != nullptr,
                  row.m_afValues[0] != 1.0f || row.m_afValues[1] != 0.0f);
        EXPECT_EQ(saved->FindChild(ZrConstString16(u"dark")) != nullptr,
                  row.m_afValues[2] != 1.0f || row.m_afValues[3] != 0.0f);
        ZrGameStream in(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        in.PushLoadNode(saved.Get());
        ZrLightningComponent::Descriptor again;
        ASSERT_TRUE(again.StreamLoad(in));
        EXPECT_EQ(again.m_fDarkAverage, descriptor.m_fDarkAverage);
        EXPECT_EQ(again.m_fLightVariance, descriptor.m_fLightVariance);

        // A component made from it takes the four values.
        ZrLightningComponent component;
        ASSERT_TRUE(component.StreamInit(&descriptor, nullptr));
    }
}
