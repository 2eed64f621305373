// ZrLight and ZrDynamicEffect tests: engine lights made from descriptors, the type-dependent parameters, refused
// types, a save and reload, the engine effect's affected nodes following the active flag and visibility, a light
// reaching what a scene instance switches in, and attaches from workers under the effects lock.
#include "scene/ZrLight.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnLight.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
class ZrLightTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrNodeVisibility::ResetForTests();
    }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    // Loads one object document; null (with the stream's error kept) when the load fails.
    ZrObject* Load(ZrGameStream& stream, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"light.xml", "<stream>" + xml + "</stream>");
        if (!stream.Load(ZrPath(u"light.xml"), false))
            return nullptr;
        return stream.GetScene()->FindObjectByName(ZrString8("L"));
    }
    ZrLight* LoadLight(ZrGameStream& stream, const std::string& type, const std::string& content)
    {
        ZrObject* object = Load(stream, "<object class=\"ZrLight\" name=\"L\" type=\"" + type + "\">" + content +
                                            "</object>");
        return object ? static_cast<ZrLight*>(object) : nullptr;
    }

    ZrMemoryXmlFiles m_kFiles;
};

bool AppendText(void* context, const u8* bytes, u32 count)
{
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

bool Affects(EnDynamicEffect* effect, EnNode* node)
{
    return effect->IsAffectedNode(node);
}
} // namespace

TEST_F(ZrLightTest, EachTypeMakesItsEngineLightWithTheDescriptorsValues)
{
    {
        // A bare point light keeps every default.
        ZrGameStream stream;
        ZrLight* light = LoadLight(stream, "Point Light", "");
        ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
        EnPointLight* point = EnDynamicCast<EnPointLight>(light->GetEngineEffect());
        ASSERT_TRUE(point);
        EXPECT_EQ(point->GetConstantAttenuation(), 1.5707964f);
        EXPECT_EQ(point->GetLinearAttenuation(), 1.0f);
        EXPECT_EQ(point->GetQuadraticAttenuation(), 1.0f);
        EXPECT_EQ(point->GetAmbientColor(), EnColor(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(point->GetDiffuseColor(), EnColor(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(point->GetSpecularColor(), EnColor(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(point->GetDimmer(), 1.0f);
    }
    {
        ZrGameStream stream;
        ZrLight* light = LoadLight(stream, "Spot Light",
                                   "<outer_angle value=\"60\"/><inner_angle value=\"30\"/><exponent value=\"4\"/>"
                                   "<diffuse color=\"0.5 0.25 1\"/><dimmer value=\"0.75\"/>");
        ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
        EnSpotLight* spot = EnDynamicCast<EnSpotLight>(light->GetEngineEffect());
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->GetSpotAngle(), 60.0f);
        EXPECT_NEAR(spot->GetOuterCosine(), 0.5f, 1e-6f);
        EXPECT_EQ(spot->GetInnerSpotAngle(), 30.0f);
        EXPECT_EQ(spot->GetSpotExponent(), 4.0f);
        EXPECT_EQ(spot->GetDiffuseColor(), EnColor(0.5f, 0.25f, 1.0f));
        EXPECT_EQ(spot->GetDimmer(), 0.75f);
    }
    const struct
    {
        const char* m_pType;
        const EnRTTI* m_pClass;
    } kinds[] = {{"Ambient Light", &EnAmbientLight::ms_RTTI}, {"Directional Light", &EnDirectionalLight::ms_RTTI}};
    for (const auto& kind : kinds) {
        ZrGameStream stream;
        // Attenuation children mean nothing to these types and are not read.
        ZrLight* light = LoadLight(stream, kind.m_pType, "<const_attenuation/>");
        ASSERT_TRUE(light) << kind.m_pType << ": " << stream.GetLastErrorMessage().CStr();
        ASSERT_TRUE(light->GetEngineEffect());
        EXPECT_EQ(light->GetEngineEffect()->GetRTTI(), kind.m_pClass) << kind.m_pType;
    }
}

TEST_F(ZrLightTest, ParameterGettersAnswerOnlyForTheirType)
{
    ZrLight::Descriptor descriptor;
    descriptor.m_eType = ZrDynamicEffect::TYPE_POINT;
    descriptor.Prop_SetOuterAngle(33.0f);
    EXPECT_EQ(descriptor.Prop_GetOuterAngle(), 0.0f);
    EXPECT_EQ(descriptor.Prop_GetConstAttenuation(), 33.0f);
    descriptor.m_eType = ZrDynamicEffect::TYPE_SPOT;
    descriptor.Prop_SetQuadAttenuation(2.0f);
    EXPECT_EQ(descriptor.Prop_GetOuterAngle(), 33.0f);
    EXPECT_EQ(descriptor.Prop_GetExponent(), 2.0f);
    EXPECT_EQ(descriptor.Prop_GetQuadAttenuation(), 0.0f);
    ZrColor ambient(0.5f, 0.5f, 0.5f);
    descriptor.Prop_GetAmbient(ambient);
    EXPECT_EQ(ambient.GetR(), 0.0f);
}

TEST_F(ZrLightTest, RefusedTypesAndValuesFailTheLoadWithTheirMessage)
{
    const struct
    {
        const char* m_pXml;
        const char* m_pMessage;
    } cases[] = {
        // A texture effect is a dynamic effect but no light: the load fails and the process goes on.
        {"<object class=\"ZrLight\" name=\"L\" type=\"Texture Effect\"/>", "Unknown light type"},
        {"<object class=\"ZrLight\" name=\"L\" type=\"Neon Light\"/>",
         "\"Neon Light\" is not a valid type for ZrLight::Descriptor. Possible type values are {Ambient Light, Point "
         "Light, Directional Light, Spot Light, Texture Effect}."},
        {"<object class=\"ZrLight\" name=\"L\"/>", "type"},
        {"<object class=\"ZrLight\" name=\"L\" type=\"Point Light\"><linear_attenuation/></object>", "value"},
        {"<object class=\"ZrLight\" name=\"L\" type=\"Spot Light\"><ambient/></object>", "color"},
        {"<object class=\"ZrLight\" name=\"L\" type=\"Point Light\" active=\"maybe\"/>", "active"},
    };
    for (const auto& row : cases) {
        ZrGameStream stream;
        EXPECT_FALSE(Load(stream, row.m_pXml)) << row.m_pXml;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pMessage), std::string::npos)
            << row.m_pXml << ": " << stream.GetLastErrorMessage().CStr();
    }
}

TEST_F(ZrLightTest, ADynamicEffectWithoutItsOwnEngineEffectFailsItsInitialisation)
{
    ZrGameStream stream;
    EXPECT_FALSE(Load(stream, "<object class=\"ZrDynamicEffect\" name=\"L\" type=\"Spot Light\"/>"));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr())
                  .find("The effect type is not valid for this a class of type \"ZrDynamicEffect\""),
              std::string::npos)
        << stream.GetLastErrorMessage().CStr();
}

TEST_F(ZrLightTest, ASavedLightReloadsWithTheSameValuesAndAffectsTheObjectsItNames)
{
    ZrGameStream stream;
    ZrObject* object = Load(stream, "<object class=\"ZrSceneObject\" name=\"Pitch\"/>"
                                    "<object class=\"ZrLight\" name=\"L\" type=\"Spot Light\">"
                                    "<outer_angle value=\"45\"/><specular color=\"0.25 0.5 0.75\"/>"
                                    "<affected id=\"Pitch\"/><affected id=\"Stand\"/></object>"
                                    "<object class=\"ZrSceneObject\" name=\"Stand\"/>");
    ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
    ZrLight* light = static_cast<ZrLight*>(object);
    // The affected names link to both objects, whose roots the engine light then affects.
    EXPECT_EQ(light->GetAffectedObjectCount(), 2u);
    EXPECT_EQ(light->GetAffectedNodeCount(), 2u);
    ZrSceneObject* stand = ZrSceneObject::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("Stand")));
    ASSERT_TRUE(stand);
    EXPECT_TRUE(stand->HasEffect(light));
    EXPECT_TRUE(light->GetEngineEffect()->IsAffectedNode(
        static_cast<EnNode*>(stand->GetSceneGraphRoot()->GetEngineObject())));
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    ZrXmlNode* element = nullptr;
    for (u32 i = 0; i < saved->GetChildCount(); ++i) {
        ZrString16 name;
        if (saved->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name) && name == ZrString16(u"L"))
            element = saved->GetChild(i);
    }
    ASSERT_TRUE(element);
    EXPECT_FALSE(element->FindChild(ZrSceneNames::NAME_CONST_ATTENUATION));
    EXPECT_TRUE(element->FindChild(ZrSceneNames::NAME_EXPONENT));
    EXPECT_FALSE(element->FindChild(ZrSceneNames::NAME_SHADOW));
    std::string text;
    ASSERT_TRUE(ZrXmlNode::ExportDocument(AppendText, &text, saved.Get()));

    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"again.xml", text);
    ZrGameStream again;
    ASSERT_TRUE(again.Load(ZrPath(u"again.xml"), false)) << again.GetLastErrorMessage().CStr() << text;
    ZrLight* reloaded = static_cast<ZrLight*>(again.GetScene()->FindObjectByName(ZrString8("L")));
    ASSERT_TRUE(reloaded);
    ZrRefPtr<ZrDescriptor> base = again.GetScene()->GetDescriptor(reloaded);
    ASSERT_TRUE(base);
    const ZrLight::Descriptor* descriptor = static_cast<const ZrLight::Descriptor*>(base.Get());
    EXPECT_EQ(descriptor->m_eType, ZrDynamicEffect::TYPE_SPOT);
    EXPECT_EQ(descriptor->Prop_GetOuterAngle(), 45.0f);
    EXPECT_EQ(descriptor->Prop_GetInnerAngle(), 1.0f);
    EXPECT_EQ(descriptor->m_kSpecular.GetB(), 0.75f);
    EXPECT_EQ(descriptor->m_aAffected.size(), 2u);
    EXPECT_EQ(descriptor->Prop_GetAffected(1), ZrString8("Stand"));
    EXPECT_TRUE(descriptor->m_bActive);
}

TEST_F(ZrLightTest, TheEngineEffectFollowsTheActiveFlagAndTheCameraVisibility)
{
    ZrGameStream stream;
    ZrLight* light = LoadLight(stream, "Point Light", "");
    ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
    EnDynamicEffect* effect = light->GetEngineEffect();
    ASSERT_TRUE(effect);

    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph());
    ZrSceneGraphNode* node = graph->GetRootNode();
    EnNode* engineNode = static_cast<EnNode*>(node->GetEngineObject());
    EXPECT_TRUE(light->AttachAffectedNode(node));
    EXPECT_TRUE(Affects(effect, engineNode));
    // A second attach is logged and refused.
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "is already attached to");
    EXPECT_FALSE(light->AttachAffectedNode(node));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "is already attached to"), before + 1);
    EXPECT_EQ(light->GetAffectedNodeCount(), 1u);

    // Hidden from cameras: off and out of every node; shown: back.
    light->SetVisibility(false, ZrNodeVisibility::GetCameraMask());
    EXPECT_FALSE(effect->GetSwitch());
    EXPECT_FALSE(Affects(effect, engineNode));
    light->SetVisibility(true, ZrNodeVisibility::GetCameraMask());
    EXPECT_TRUE(effect->GetSwitch());
    EXPECT_TRUE(Affects(effect, engineNode));

    // Inactive: a node attached now is only recorded; activation attaches it.
    light->SetActive(false);
    EXPECT_FALSE(effect->GetSwitch());
    ZrRefPtr<ZrSceneGraph> second(new ZrSceneGraph());
    EnNode* secondNode = static_cast<EnNode*>(second->GetRootNode()->GetEngineObject());
    EXPECT_TRUE(light->AttachAffectedNode(second->GetRootNode()));
    EXPECT_FALSE(Affects(effect, secondNode));
    light->SetActive(false);
    EXPECT_FALSE(effect->GetSwitch());
    light->SetActive(true);
    EXPECT_TRUE(Affects(effect, secondNode));
    EXPECT_TRUE(Affects(effect, engineNode));

    EXPECT_TRUE(light->DetachAffectedNode(node));
    EXPECT_FALSE(Affects(effect, engineNode));
    EXPECT_FALSE(light->DetachAffectedNode(node));
    EXPECT_TRUE(light->DetachAffectedNode(second->GetRootNode()));
}

TEST_F(ZrLightTest, AffectedNamesTakeAnEntitysSceneObjectAndIgnoreTargetVolumes)
{
    ZrGameStream stream;
    ZrObject* object = Load(stream, "<object class=\"ZrEntity\" name=\"E\"><scene_object class=\"ZrSceneObject\"/>"
                                    "</object>"
                                    "<object class=\"ZrTargetVolume\" name=\"V\"><bounding_volume "
                                    "class=\"ZrSphereBoundingVolume\" radius=\"1\"/></object>"
                                    "<object class=\"ZrLight\" name=\"L\" type=\"Point Light\">"
                                    "<affected id=\"E\"/><affected id=\"V\"/></object>");
    ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
    ZrLight* light = static_cast<ZrLight*>(object);
    ZrEntity* entity = ZrEntity::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("E")));
    ASSERT_TRUE(entity && entity->GetSceneObject());
    EXPECT_EQ(light->GetAffectedObjectCount(), 1u);
    EXPECT_TRUE(light->IsAffectedObject(entity->GetSceneObject()));
    EXPECT_TRUE(entity->GetSceneObject()->HasEffect(light));

    // Attaching again is logged once and keeps one entry.
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "is already attached to");
    EXPECT_FALSE(light->AttachAffectedObject(entity->GetSceneObject()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "is already attached to"), before + 1);
    EXPECT_EQ(light->GetAffectedObjectCount(), 1u);
    EXPECT_FALSE(light->AttachAffectedObject(light));
    EXPECT_GE(ZrTestCountLog(ZrLogger::WARNING, "to himself"), 1u);
    EXPECT_TRUE(light->DetachAffectedObject(entity->GetSceneObject()));
    EXPECT_FALSE(light->DetachAffectedObject(entity->GetSceneObject()));
    EXPECT_GE(ZrTestCountLog(ZrLogger::WARNING, "is not attached to"), 1u);

    // No names: no "affected" element is saved.
    ZrLight::Descriptor* descriptor = static_cast<ZrLight::Descriptor*>(stream.GetScene()->GetDescriptor(light));
    descriptor->Prop_SetNumAffected(0);
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    for (u32 i = 0; i < saved->GetChildCount(); ++i) {
        ZrString16 name;
        if (saved->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name) && name == ZrString16(u"L")) {
            EXPECT_FALSE(saved->GetChild(i)->FindChild(ZrSceneNames::NAME_AFFECTED));
        }
    }
}

// A light that names a scene instance lights what the instance switches in, whenever that happens: the piece's entity
// joins the light when the instance is enabled (also long after the scene was linked) and leaves it when disabled.
TEST_F(ZrLightTest, ALightNamingASceneInstanceLightsWhatItSwitchesIn)
{
    m_kFiles.Set(u"piece.xml", "<stream><object class=\"ZrEntity\" name=\"P\"><scene_object class=\"ZrSceneObject\"/>"
                               "</object></stream>");
    ZrGameStream stream;
    ZrObject* object = Load(stream, "<object class=\"ZrSceneInstance\" name=\"I\" scene_path=\"piece.xml\" "
                                    "enabled=\"false\"/>"
                                    "<object class=\"ZrLight\" name=\"L\" type=\"Directional Light\">"
                                    "<affected id=\"I\"/></object>");
    ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
    ZrLight* light = static_cast<ZrLight*>(object);
    auto* instance = ZrSceneInstance::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("I")));
    ASSERT_TRUE(instance);
    EXPECT_EQ(light->GetAffectedObjectCount(), 0u) << "switched off: nothing to light";
    const auto piece = [&]() -> ZrSceneObject* {
        ZrLinkProvider::Module* module = instance->GetActiveModule();
        for (u32 i = 0; module && i < module->GetElementCount(); ++i)
            if (ZrEntity* entity = ZrEntity::DynamicCast(module->GetElement(i)))
                return entity->GetSceneObject();
        return nullptr;
    };
    for (u32 round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(instance->Enable());
        // Held: switching the instance off frees its piece, which the checks after it still read.
        ZrRefPtr<ZrSceneObject> lit(piece());
        ASSERT_TRUE(lit);
        EXPECT_TRUE(light->IsAffectedObject(lit.Get()));
        EXPECT_TRUE(lit->HasEffect(light));
        EXPECT_EQ(light->GetAffectedObjectCount(), 1u);
        ASSERT_TRUE(instance->Disable());
        EXPECT_FALSE(light->IsAffectedObject(lit.Get()));
        EXPECT_FALSE(lit->HasEffect(light));
        EXPECT_EQ(light->GetAffectedObjectCount(), 0u);
    }
}

// The scene-file load job attaches and detaches from workers while the main thread switches the light: every
// attach and detach and every switch runs whole under the effects lock, so a node attached while the light goes
// off is never left in the engine effect of a switched-off light, and one attached while it comes on is in it.
TEST_F(ZrLightTest, WorkersAttachingWhileTheMainThreadSwitchesTheLightLeaveItConsistent)
{
    ZrGameStream stream;
    ZrLight* light = LoadLight(stream, "Point Light", "");
    ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
    EnDynamicEffect* effect = light->GetEngineEffect();
    ASSERT_TRUE(effect);

    constexpr u32 WORKERS = 4, NODES = 8, ROUNDS = 200;
    std::vector<ZrRefPtr<ZrSceneGraph>> graphs;
    for (u32 i = 0; i < WORKERS * NODES; ++i)
        graphs.emplace_back(new ZrSceneGraph());
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (u32 w = 0; w < WORKERS; ++w)
        workers.emplace_back([&, w] {
            while (!go.load())
                std::this_thread::yield();
            for (u32 round = 0; round < ROUNDS; ++round)
                for (u32 n = 0; n < NODES; ++n) {
                    ZrSceneGraphNode* node = graphs[w * NODES + n]->GetRootNode();
                    if (round % 2 == 0)
                        light->AttachAffectedNode(node);
                    else if (round + 1 < ROUNDS)
                        light->DetachAffectedNode(node);
                }
        });
    go = true;
    for (u32 k = 0; k < 400; ++k) {
        light->SetActive(k % 2 == 1);
        EXPECT_LE(light->GetAffectedNodeCount(), WORKERS * NODES);
    }
    for (std::thread& worker : workers)
        worker.join();

    // The last round left every node attached; the light is on.
    light->SetActive(true);
    EXPECT_EQ(light->GetAffectedNodeCount(), WORKERS * NODES);
    for (const ZrRefPtr<ZrSceneGraph>& graph : graphs)
        EXPECT_TRUE(Affects(effect, static_cast<EnNode*>(graph->GetRootNode()->GetEngineObject())));
    light->SetActive(false);
    for (const ZrRefPtr<ZrSceneGraph>& graph : graphs)
        EXPECT_FALSE(Affects(effect, static_cast<EnNode*>(graph->GetRootNode()->GetEngineObject())));
    light->SetActive(true);
    for (const ZrRefPtr<ZrSceneGraph>& graph : graphs)
        EXPECT_TRUE(light->DetachAffectedNode(graph->GetRootNode()));
}
