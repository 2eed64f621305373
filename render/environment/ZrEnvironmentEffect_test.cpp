// ZrEnvironmentProbe and ZrEnvironmentEffect tests: the probe's defaults from the settings and what a save leaves
// out, static and dynamic bindings of environment-mapped nodes, the "no_reflection" label, the rebinding distance,
// the cyclic key-frame distance and a binding that names no probe.
#include "render/environment/ZrEnvironmentEffect.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTextureEffect.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
class ZrEnvironmentEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kScene = new ZrScene();
    }
    void TearDown() override
    {
        m_kScene->Clear();
        m_kScene = nullptr;
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    ZrEnvironmentProbe* Probe(const char* name, const ZrVec3& at)
    {
        ZrRefPtr<ZrEnvironmentProbe> probe(new ZrEnvironmentProbe());
        ZrRefPtr<ZrEnvironmentProbe::Descriptor> descriptor(new ZrEnvironmentProbe::Descriptor());
        descriptor->m_strName = ZrString8(name);
        descriptor->m_vPosition = at;
        m_kScene->AddInstance(probe.Get(), descriptor.Get());
        return probe.Get();
    }
    // A scene object whose graph holds an authored environment map lighting one node, which it returns.
    EnNode* Shiny(const char* name, ZrRefPtr<ZrSceneObject>& out, EnPointer<EnTextureEffect>& authored)
    {
        EnPointer<EnNode> root(new EnNode);
        authored = new EnTextureEffect;
        authored->SetTextureType(ZrEnvironmentEffect::ENVIRONMENT_MAP_TYPE);
        EnPointer<EnNode> shiny(new EnNode);
        root->AttachChild(shiny);
        root->AttachChild(authored);
        authored->AttachAffectedNode(shiny);
        out = new ZrSceneObject();
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        descriptor->m_strName = ZrString8(name);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
        m_kScene->AddInstance(out.Get(), descriptor.Get());
        return shiny;
    }
    ZrEnvironmentEffect* Effect(std::vector<ZrEnvironmentEffect::Descriptor::Binding> bindings,
                                std::vector<ZrString8> affected)
    {
        ZrRefPtr<ZrEnvironmentEffect> effect(new ZrEnvironmentEffect());
        ZrRefPtr<ZrEnvironmentEffect::Descriptor> descriptor(new ZrEnvironmentEffect::Descriptor());
        descriptor->m_strName = ZrString8("Env");
        descriptor->m_aProbes = {ZrString8("West"), ZrString8("East")};
        descriptor->m_aBindings = std::move(bindings);
        descriptor->m_aAffected.assign(affected.begin(), affected.end());
        m_kScene->AddInstance(effect.Get(), descriptor.Get());
        return effect.Get();
    }

    ZrRefPtr<ZrScene> m_kScene;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrEnvironmentEffectTest, AProbeTakesItsDefaultsFromTheSettingsAndSavesOnlyWhatDiffers)
{
    const struct
    {
        const char* m_pAttributes;
        bool m_bLoads;
        u32 m_uSize;
        f32 m_fNear;
        f32 m_fFar;
    } ROWS[] = {
        {"position=\"1 2 3\"", true, 128, 0.1f, 10000.0f},
        {"position=\"1 2 3\" map_size=\"256\" near=\"0.5\" far=\"50\"", true, 256, 0.5f, 50.0f},
        {"map_size=\"256\"", false, 0, 0, 0},
        {"position=\"1 2\"", false, 0, 0, 0},
        {"position=\"1 2 3\" near=\"close\"", false, 0, 0, 0},
    };
    for (const auto& row : ROWS) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"probe.xml", std::string("<stream><object class=\"ZrEnvironmentProbe\" name=\"P\" ") +
                                       row.m_pAttributes + "/></stream>");
        ZrGameStream stream;
        const bool loaded = stream.Load(ZrPath(u"probe.xml"), false);
        ASSERT_EQ(loaded, row.m_bLoads) << row.m_pAttributes << stream.GetLastErrorMessage().CStr();
        if (!loaded)
            continue;
        auto* probe = static_cast<ZrEnvironmentProbe*>(stream.GetScene()->FindObjectByName(ZrString8("P")));
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->Prop_GetPosition().m_fZ, 3.0f);
        EXPECT_EQ(probe->GetMapSize(), row.m_uSize);
        EXPECT_EQ(probe->GetNearDistance(), row.m_fNear);
        EXPECT_EQ(probe->GetFarDistance(), row.m_fFar);
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        ASSERT_TRUE(saved && saved->GetChildCount() == 1);
        ZrXmlNode* element = saved->GetChild(0);
        EXPECT_TRUE(element->HasAttribute(ZrSceneNames::NAME_POSITION));
        // A value equal to its setting is left out.
        EXPECT_EQ(element->HasAttribute(ZrConstString16(u"near")), row.m_fNear != 0.1f);
        EXPECT_EQ(element->HasAttribute(ZrSceneNames::NAME_MAP_SIZE), row.m_uSize != 128);
    }
}

TEST_F(ZrEnvironmentEffectTest, NodesBindToTheNamedOrTheNearestProbeAndUnlabelledOnesKeepTheirMap)
{
    Probe("West", ZrVec3(-10, 0, 0));
    Probe("East", ZrVec3(10, 0, 0));
    ZrRefPtr<ZrSceneObject> statue, car, mirror;
    EnPointer<EnTextureEffect> statueMap, carMap, mirrorMap;
    EnNode* statueNode = Shiny("Statue", statue, statueMap);
    EnNode* carNode = Shiny("Car", car, carMap);
    EnNode* mirrorNode = Shiny("no_reflection", mirror, mirrorMap);
    ZrEnvironmentEffect* effect =
        Effect({{ZrString8("Statue"), ZrString8("West")}}, {ZrString8("Statue"), ZrString8("Car"), ZrString8("no_reflection")});
    ASSERT_TRUE(m_kScene->Build()) << m_kScene->GetErrorText().CStr();
    ASSERT_EQ(effect->GetProbeRecordCount(), 2u);
    EXPECT_EQ(effect->GetAffectedObjectCount(), 3u);

    // Named: bound to West at once; the authored map no longer lights it.
    EXPECT_EQ(effect->GetStaticBindingCount(), 1u);
    EXPECT_EQ(effect->GetCurrentEffect(statueNode), effect->GetProbeEffect(0));
    EXPECT_TRUE(effect->GetProbeEffect(0)->IsAffectedNode(statueNode));
    EXPECT_FALSE(statueMap->IsAffectedNode(statueNode));
    // "no_reflection" keeps its authored map and gets no binding.
    EXPECT_EQ(effect->GetCurrentEffect(mirrorNode), nullptr);
    EXPECT_TRUE(mirrorMap->IsAffectedNode(mirrorNode));
    // Dynamic: authored until the first update, then the nearest probe.
    ASSERT_EQ(effect->GetDynamicBindingCount(), 1u);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), carMap.Get());
    ZrUpdateContext context;
    carNode->SetTranslate(EnPoint3(6, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(1));
    EXPECT_FALSE(carMap->IsAffectedNode(carNode));
    // Less than the square root of 0.1 across the middle: not bound again.
    carNode->SetTranslate(EnPoint3(6 - 6.3f, 0, 0));
    carNode->UpdateWorldData();
    carNode->SetTranslate(EnPoint3(5.7f, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(1));
    carNode->SetTranslate(EnPoint3(-0.5f, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(0));

    // Leaving the effect: back to the authored map.
    ASSERT_TRUE(effect->DetachAffectedObject(car.Get()));
    EXPECT_TRUE(carMap->IsAffectedNode(carNode));
    EXPECT_EQ(effect->GetDynamicBindingCount(), 0u);
}

TEST_F(ZrEnvironmentEffectTest, AMoveUnderTheRebindDistanceKeepsTheBinding)
{
    Probe("West", ZrVec3(-10, 0, 0));
    Probe("East", ZrVec3(10, 0, 0));
    ZrRefPtr<ZrSceneObject> car;
    EnPointer<EnTextureEffect> carMap;
    EnNode* carNode = Shiny("Car", car, carMap);
    ZrEnvironmentEffect* effect = Effect({}, {ZrString8("Car")});
    ASSERT_TRUE(m_kScene->Build()) << m_kScene->GetErrorText().CStr();
    ZrUpdateContext context;
    carNode->SetTranslate(EnPoint3(0.1f, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    ASSERT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(1));
    // 0.3 to the west crosses the middle, but 0.09 is under 0.1 squared units: East stays.
    carNode->SetTranslate(EnPoint3(-0.2f, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(1));
    carNode->SetTranslate(EnPoint3(-0.3f, 0, 0));
    carNode->UpdateWorldData();
    effect->Update(context);
    EXPECT_EQ(effect->GetCurrentEffect(carNode), effect->GetProbeEffect(0));
}

TEST_F(ZrEnvironmentEffectTest, CyclicDistancesAndABindingWithoutItsProbe)
{
    EXPECT_NEAR(ZrEnvironmentEffect::CycleDistance(0.95f, 0.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(ZrEnvironmentEffect::CycleDistance(0.05f, 0.0f), 0.05f, 1e-6f);
    EXPECT_NEAR(ZrEnvironmentEffect::CycleDistance(0.25f, 0.75f), 0.5f, 1e-6f);
    EXPECT_NEAR(ZrEnvironmentEffect::CycleDistance(0.5f, 0.4f), 0.1f, 1e-6f);

    Probe("West", ZrVec3(-10, 0, 0));
    Probe("East", ZrVec3(10, 0, 0));
    Effect({{ZrString8("Statue"), ZrString8("North")}}, {});
    EXPECT_FALSE(m_kScene->Build());
    EXPECT_NE(std::string(m_kScene->GetErrorText().CStr()).find("Cannot find a probe for static binding\n"),
              std::string::npos)
        << m_kScene->GetErrorText().CStr();
}

TEST_F(ZrEnvironmentEffectTest, TheDescriptorNeedsOneManager)
{
    const struct
    {
        const char* m_pXml;
        const char* m_pError;
    } ROWS[] = {
        {"<object class=\"ZrEnvironmentEffect\" name=\"E\"><probe name=\"A\"/></object>",
         "Cannot find a \"manager\" attribute"},
        {"<object class=\"ZrEnvironmentEffect\" name=\"E\" manager=\"M\"><binding object=\"A\"/></object>",
         "Cannot find a \"probe\" attribute"},
        {"<object class=\"ZrEnvironmentEffect\" name=\"E\" manager=\"M\"><probe/></object>",
         "Cannot find a \"name\" attribute"},
    };
    for (const auto& row : ROWS) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"env.xml", std::string("<stream>") + row.m_pXml + "</stream>");
        ZrGameStream stream;
        EXPECT_FALSE(stream.Load(ZrPath(u"env.xml"), false)) << row.m_pXml;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << stream.GetLastErrorMessage().CStr();
    }
    ZrRefPtr<ZrEnvironmentEffect::Descriptor> descriptor(new ZrEnvironmentEffect::Descriptor());
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
    stream.PushSaveNode(node.Get());
    EXPECT_FALSE(descriptor->StreamSave(stream));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Environment effect does not have a manager set"),
              std::string::npos);
    descriptor->m_aManagers = {ZrString8("M"), ZrString8("N")};
    EXPECT_FALSE(descriptor->StreamSave(stream));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("more than one manager set"), std::string::npos);
    stream.PopSaveNode();
}
