// ZrShadowGenerator tests: technique names and values with their error texts, the exclusion lists kept from nodes
// and from the shadow flags of scene objects, the descriptor's XML and defaults, the engine generator configured at
// initialisation, and the generator following its light's effect.
#include "render/ZrShadowGenerator.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class QuietContext : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};

class ShadowGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }

    // A scene object with the shadow flags given by its descriptor.
    static ZrRefPtr<ZrSceneObject> MakeObject(bool caster, bool receiver)
    {
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetShadowCaster(caster);
        descriptor->Prop_SetShadowReceiver(receiver);
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        return object;
    }
};
} // namespace

TEST_F(ShadowGeneratorTest, TechniqueNamesAndValues)
{
    QuietContext context;
    ZrShadowGenerator::Technique technique = ZrShadowGenerator::TECHNIQUE_VSM;
    ASSERT_TRUE(ZrShadowGenerator::TechniqueFromName(ZrString8("EnPCFShadowTechnique"), technique, context));
    EXPECT_EQ(technique, ZrShadowGenerator::TECHNIQUE_PCF);
    EXPECT_FALSE(ZrShadowGenerator::TechniqueFromName(ZrString8("enpcfshadowtechnique"), technique, context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "Could not find a shadow technique named \"enpcfshadowtechnique\"\n");
    EXPECT_EQ(technique, ZrShadowGenerator::TECHNIQUE_PCF);

    ZrString8 name("unchanged");
    ASSERT_TRUE(ZrShadowGenerator::TechniqueToName(name, 2, context));
    EXPECT_STREQ(name.CStr(), "EnVSMShadowTechnique");
    EXPECT_FALSE(ZrShadowGenerator::TechniqueToName(name, 7, context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "Could not find a shadow technique for value \"7\"\n");
    EXPECT_STREQ(name.CStr(), "EnVSMShadowTechnique");
}

TEST_F(ShadowGeneratorTest, ExclusionListsFollowNodesAndFlags)
{
    ZrRefPtr<ZrShadowGenerator> generator(new ZrShadowGenerator);
    EXPECT_FALSE(generator->GetEngineGenerator());
    ZrRefPtr<ZrDescriptor> plain(new ZrDescriptor);
    ASSERT_TRUE(generator->StreamInit(plain.Get(), nullptr));
    EnShadowGenerator* engine = generator->GetEngineGenerator();
    ASSERT_TRUE(engine);
    ZrRefPtr<ZrSceneObject> neither = MakeObject(false, false);
    ZrSceneGraphNode* root = neither->GetSceneGraphRoot();

    EXPECT_TRUE(ZrShadowGenerator::SetNodeUnaffected(root, false, generator.Get(), ZrShadowGenerator::UNAFFECTED_CASTERS));
    EXPECT_FALSE(ZrShadowGenerator::SetNodeUnaffected(root, false, generator.Get(), ZrShadowGenerator::UNAFFECTED_CASTERS));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 1u);
    // Already an unaffected caster: false, and the receivers' list is left alone.
    EXPECT_FALSE(ZrShadowGenerator::UpdateSceneObjectExclusions(false, generator.Get(), neither.Get()));
    EXPECT_EQ(engine->GetUnaffectedReceiverNodeList().GetCount(), 0u);
    EXPECT_TRUE(ZrShadowGenerator::SetNodeUnaffected(root, true, generator.Get(), ZrShadowGenerator::UNAFFECTED_CASTERS));
    EXPECT_TRUE(ZrShadowGenerator::SetNodeUnaffected(root, true, generator.Get(), ZrShadowGenerator::UNAFFECTED_CASTERS));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 0u);

    // Neither casting nor receiving: both lists.
    EXPECT_TRUE(ZrShadowGenerator::UpdateSceneObjectExclusions(false, generator.Get(), neither.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 1u);
    EXPECT_EQ(engine->GetUnaffectedReceiverNodeList().GetCount(), 1u);
    EXPECT_TRUE(ZrShadowGenerator::UpdateSceneObjectExclusions(true, generator.Get(), neither.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 0u);

    // Casting and receiving: nothing changes.
    ZrRefPtr<ZrSceneObject> both = MakeObject(true, true);
    EXPECT_TRUE(ZrShadowGenerator::UpdateSceneObjectExclusions(false, generator.Get(), both.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount() + engine->GetUnaffectedReceiverNodeList().GetCount(), 0u);

    // A root that wraps a mesh rather than a node: nothing to exclude.
    ZrRefPtr<ZrSceneObject> leaf(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
    descriptor->Prop_SetShadowCaster(false);
    descriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnMesh));
    ASSERT_TRUE(leaf->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(ZrShadowGenerator::UpdateSceneObjectExclusions(false, generator.Get(), leaf.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 0u);
    EXPECT_FALSE(ZrShadowGenerator::SetNodeUnaffected(leaf->GetSceneGraphRoot(), false, generator.Get(), 0));
}

namespace
{
// Light documents with a shadow child, over a started engine shadow manager (its techniques).
class ShadowGeneratorStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrNodeVisibility::ResetForTests();
        m_bOwnManager = EnShadowManager::Initialize();
    }
    void TearDown() override
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (m_bOwnManager)
            EnShadowManager::Shutdown();
    }

    // The object named "L" of the document; null with the stream's error kept on failure.
    ZrObject* Load(ZrGameStream& stream, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"sun.xml", "<stream>" + xml + "</stream>");
        if (!stream.Load(ZrPath(u"sun.xml"), false))
            return nullptr;
        return stream.GetScene()->FindObjectByName(ZrString8("L"));
    }
    // A directional light "L" with the shadow element's content.
    ZrLight* LoadSun(ZrGameStream& stream, const std::string& shadow, const std::string& more = "")
    {
        ZrObject* object = Load(stream, "<object class=\"ZrLight\" name=\"L\" type=\"Directional Light\">"
                                        "<shadow class=\"ZrShadowGenerator\">" +
                                            shadow + "</shadow>" + more + "</object>");
        return object ? static_cast<ZrLight*>(object) : nullptr;
    }
    static ZrShadowGenerator::Descriptor* DescriptorOf(ZrGameStream& stream, ZrObject* object)
    {
        return static_cast<ZrShadowGenerator::Descriptor*>(stream.GetScene()->GetDescriptor(object));
    }
    // The saved "shadow" element of "L".
    static ZrRefPtr<ZrXmlNode> SavedShadow(ZrGameStream& stream)
    {
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        for (u32 i = 0; saved && i < saved->GetChildCount(); ++i) {
            ZrString16 name;
            if (saved->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name) && name == ZrString16(u"L"))
                return ZrRefPtr<ZrXmlNode>(saved->GetChild(i)->FindChild(ZrSceneNames::NAME_SHADOW));
        }
        return ZrRefPtr<ZrXmlNode>();
    }

    ZrMemoryXmlFiles m_kFiles;
    bool m_bOwnManager = false;
};

constexpr const char* PCF = "<technique name=\"EnPCFShadowTechnique\"/>";
} // namespace

TEST_F(ShadowGeneratorStreamTest, DefaultsAndTheDepthBiasForms)
{
    {
        // No "depth_bias": 0.0, saved with a zero "value"; no "pssm": one slice, none saved.
        ZrGameStream stream;
        ZrLight* light = LoadSun(stream, PCF);
        ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
        ZrShadowGenerator* generator = light->GetShadowGenerator();
        ASSERT_TRUE(generator);
        EXPECT_EQ(generator->GetDynamicEffect(), light);
        ZrShadowGenerator::Descriptor* descriptor = DescriptorOf(stream, generator);
        EXPECT_EQ(descriptor->m_eTechnique, ZrShadowGenerator::TECHNIQUE_PCF);
        EXPECT_EQ(descriptor->m_uSizeHint, 1);
        EXPECT_TRUE(descriptor->m_bRenderBackfaces);
        EXPECT_EQ(descriptor->m_fDepthBias, 0.0f);
        EXPECT_FALSE(descriptor->m_bStatic);
        ASSERT_TRUE(descriptor->Prop_GetValidPssmConfiguration());
        EXPECT_EQ(generator->GetEnPssmConfiguration()->GetSliceCount(), 1);
        EnShadowGenerator* engine = generator->GetEngineGenerator();
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->GetAssignedLight(), light->GetEngineEffect());
        EXPECT_EQ(engine->GetDepthBias(), 0.0f);
        EXPECT_EQ(engine->GetShadowTechnique()->GetName(), EnFixedString("EnPCFShadowTechnique"));
        EXPECT_TRUE(engine->GetShadowMapsDirty());

        ZrRefPtr<ZrXmlNode> shadow = SavedShadow(stream);
        ASSERT_TRUE(shadow);
        ZrXmlNode* bias = shadow->FindChild(ZrSceneNames::NAME_DEPTH_BIAS);
        ASSERT_TRUE(bias);
        ZrString16 text;
        ASSERT_TRUE(bias->FindAttribute(ZrSceneNames::NAME_VALUE, text));
        EXPECT_EQ(std::stof(ZrToUtf8(text).CStr()), 0.0f);
        EXPECT_FALSE(bias->HasAttribute(ZrSceneNames::NAME_SLOPE_MULTIPLIER));
        EXPECT_FALSE(shadow->FindChild(ZrSceneNames::NAME_PSSM));
    }
    {
        // An attribute-less "depth_bias": -1.0, the technique's default for a directional light at
        // initialisation, and no "value" saved.
        ZrGameStream stream;
        ZrLight* light = LoadSun(stream, std::string(PCF) + "<depth_bias/><render_backfaces value=\"false\"/>");
        ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
        ZrShadowGenerator* generator = light->GetShadowGenerator();
        EXPECT_EQ(DescriptorOf(stream, generator)->m_fDepthBias, -1.0f);
        EnShadowGenerator* engine = generator->GetEngineGenerator();
        const f32 expected = engine->GetShadowTechnique()->GetDefaultDepthBias(EnShadowTechnique::LIGHT_DIRECTIONAL,
                                                                               false);
        EXPECT_NE(expected, 0.0f);
        EXPECT_EQ(engine->GetDepthBias(), expected);
        EXPECT_TRUE(engine->IsDefaultDepthBias());
        ZrRefPtr<ZrXmlNode> shadow = SavedShadow(stream);
        ASSERT_TRUE(shadow);
        ZrXmlNode* bias = shadow->FindChild(ZrSceneNames::NAME_DEPTH_BIAS);
        ASSERT_TRUE(bias);
        EXPECT_FALSE(bias->HasAttribute(ZrSceneNames::NAME_VALUE));
    }
    {
        // Every setting reaches the engine; a four-slice "pssm" is saved.
        ZrGameStream stream;
        ZrLight* light =
            LoadSun(stream, "<technique name=\"EnVSMShadowTechnique\"/><size_hint value=\"1024\"/>"
                            "<depth_bias value=\"0.25\" slope_multiplier=\"2\"/><static value=\"true\"/>"
                            "<pssm><slices lambda=\"0.5\"><slice index=\"0\"/><slice index=\"1\"/>"
                            "<slice index=\"2\" deph_bias_multiplier=\"1.5\"/><slice index=\"3\" "
                            "deph_bias_multiplier=\"2\"/></slices></pssm>");
        ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
        ZrShadowGenerator* generator = light->GetShadowGenerator();
        EnShadowGenerator* engine = generator->GetEngineGenerator();
        EXPECT_EQ(engine->GetSizeHint(), 1024);
        EXPECT_EQ(engine->GetDepthBias(), 0.25f);
        EXPECT_EQ(engine->GetSlopeBias(), 2.0f);
        EXPECT_TRUE(engine->GetStatic());
        EXPECT_EQ(engine->GetShadowTechnique()->GetName(), EnFixedString("EnVSMShadowTechnique"));
        ASSERT_TRUE(generator->GetEnPssmConfiguration());
        EXPECT_EQ(generator->GetEnPssmConfiguration()->GetSliceCount(), 4);
        ZrRefPtr<ZrXmlNode> shadow = SavedShadow(stream);
        ASSERT_TRUE(shadow);
        EXPECT_TRUE(shadow->FindChild(ZrSceneNames::NAME_PSSM));
    }
}

TEST_F(ShadowGeneratorStreamTest, BadTechniquesFailWithTheirTexts)
{
    const struct
    {
        const char* m_pShadow;
        const char* m_pError;
    } ROWS[] = {
        {"<technique name=\"EnSoftShadowTechnique\"/>", "Could not find a shadow technique named \"EnSoftShadowTechnique\""},
        {"<technique/>", "Cannot find a \"name\" attribute in the <technique> node"},
        {"", "Cannot find a <technique> child"},
        {"<technique name=\"EnPCFShadowTechnique\"/><size_hint value=\"70000\"/>",
         "The value of the attribute \"value\" is out of range"},
        {"<technique name=\"EnPCFShadowTechnique\"/><unaffected_caster/>",
         "Cannot find a \"id\" attribute in the <unaffected_caster> node"},
        {"<technique name=\"EnPCFShadowTechnique\"/><pssm><slices lambda=\"0.5\"/></pssm>", "No PSSM slice defined"},
    };
    for (const auto& row : ROWS) {
        ZrGameStream stream;
        EXPECT_FALSE(LoadSun(stream, row.m_pShadow)) << row.m_pShadow;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << row.m_pShadow << ": " << stream.GetLastErrorMessage().CStr();
    }
    // A technique the engine has not registered fails the initialisation, the engine generator kept.
    EnShadowManager::Shutdown();
    ZrGameStream stream;
    EXPECT_FALSE(LoadSun(stream, PCF));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Unknown shadow technique: EnPCFShadowTechnique"),
              std::string::npos)
        << stream.GetLastErrorMessage().CStr();
    // Started again as it was: one the fixture did not start stays for the next tests.
    EnShadowManager::Initialize();
}

TEST_F(ShadowGeneratorStreamTest, ValidPssmConfigurationKeepsTheFirstAndDropsOnFalse)
{
    ZrRefPtr<ZrShadowGenerator::Descriptor> descriptor(new ZrShadowGenerator::Descriptor);
    EXPECT_FALSE(descriptor->Prop_GetValidPssmConfiguration());
    descriptor->Prop_SetValidPssmConfiguration(true);
    ZrPssmConfiguration* first = descriptor->Prop_GetPssmConfiguration();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetEngineConfiguration()->GetSliceCount(), 1);
    descriptor->Prop_SetValidPssmConfiguration(true);
    EXPECT_EQ(descriptor->Prop_GetPssmConfiguration(), first);
    descriptor->Prop_SetValidPssmConfiguration(false);
    EXPECT_FALSE(descriptor->Prop_GetPssmConfiguration());
}

TEST_F(ShadowGeneratorStreamTest, UnaffectedNamesTakeNodesAndIgnoreLeaves)
{
    // "Leaf" is a scene object whose root wraps a mesh: only nodes are taken, so it is ignored.
    ZrRefPtr<ZrScene> scene(new ZrScene());
    ZrRefPtr<ZrLight> light(new ZrLight);
    ZrRefPtr<ZrLight::Descriptor> lightDescriptor(new ZrLight::Descriptor);
    lightDescriptor->m_strName = ZrString8("L");
    ZrRefPtr<ZrShadowGenerator> generator(new ZrShadowGenerator);
    ZrRefPtr<ZrShadowGenerator::Descriptor> shadowDescriptor(new ZrShadowGenerator::Descriptor);
    shadowDescriptor->m_aUnaffectedCasters = {ZrString8("Leaf"), ZrString8("Box")};
    shadowDescriptor->m_aUnaffectedReceivers = {ZrString8("Box")};
    lightDescriptor->m_kShadowGenerator = generator;
    ZrRefPtr<ZrSceneObject> leaf(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> leafDescriptor(new ZrSceneObject::Descriptor);
    leafDescriptor->m_strName = ZrString8("Leaf");
    leafDescriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnMesh));
    ZrRefPtr<ZrSceneObject> box(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> boxDescriptor(new ZrSceneObject::Descriptor);
    boxDescriptor->m_strName = ZrString8("Box");
    scene->AddInstance(light.Get(), lightDescriptor.Get());
    scene->AddInstance(generator.Get(), shadowDescriptor.Get());
    scene->AddInstance(leaf.Get(), leafDescriptor.Get());
    scene->AddInstance(box.Get(), boxDescriptor.Get());
    ASSERT_TRUE(scene->Build()) << scene->GetErrorText().CStr();
    EnShadowGenerator* engine = generator->GetEngineGenerator();
    ASSERT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 1u);
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetHeadPos()->m_pkElement, box->GetSceneGraphRoot()->GetEngineObject());
    EXPECT_EQ(engine->GetUnaffectedReceiverNodeList().GetCount(), 1u);
    scene->Clear();
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 0u);
}

TEST_F(ShadowGeneratorStreamTest, HidingTheLightDeactivatesItsGeneratorAndShowingRestoresIt)
{
    ZrGameStream stream;
    ZrLight* light = LoadSun(stream, PCF);
    ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
    ZrShadowGenerator* generator = light->GetShadowGenerator();
    EnShadowGenerator* engine = generator->GetEngineGenerator();
    ASSERT_TRUE(EnShadowManager::GetShadowManager()->AddShadowGenerator(engine));
    ASSERT_TRUE(generator->IsActive());
    EnDynamicEffect* effect = light->GetEngineEffect();
    EXPECT_EQ(effect->GetEffectType(), 6); // the shadow-casting directional code

    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph());
    EnNode* node = static_cast<EnNode*>(graph->GetRootNode()->GetEngineObject());
    ASSERT_TRUE(light->AttachAffectedNode(graph->GetRootNode()));
    light->SetVisibility(false, ZrNodeVisibility::GetCameraMask());
    EXPECT_FALSE(effect->GetSwitch());
    EXPECT_FALSE(effect->IsAffectedNode(node));
    EXPECT_FALSE(generator->IsActive());
    EXPECT_EQ(EnShadowManager::GetShadowManager()->GetActiveShadowGeneratorCount(), 0u);
    light->SetVisibility(true, ZrNodeVisibility::GetCameraMask());
    EXPECT_TRUE(effect->GetSwitch());
    EXPECT_TRUE(effect->IsAffectedNode(node));
    EXPECT_TRUE(generator->IsActive());
    EXPECT_EQ(EnShadowManager::GetShadowManager()->GetActiveShadowGeneratorCount(), 1u);
    ASSERT_TRUE(light->DetachAffectedNode(graph->GetRootNode()));
    EnShadowManager::GetShadowManager()->RemoveShadowGenerator(engine);
}

TEST_F(ShadowGeneratorStreamTest, AffectedObjectsEnterTheUnaffectedListsByTheirShadowFlags)
{
    ZrGameStream stream;
    ZrLight* light = LoadSun(stream, PCF);
    ASSERT_TRUE(light) << stream.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrSceneObject> ghost(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
    descriptor->Prop_SetShadowCaster(false);
    descriptor->Prop_SetShadowReceiver(false);
    ASSERT_TRUE(ghost->StreamInit(descriptor.Get(), nullptr));
    ZrShadowGenerator* generator = light->GetShadowGenerator();
    EnShadowGenerator* engine = generator->GetEngineGenerator();
    ASSERT_TRUE(light->AttachAffectedObject(ghost.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount(), 1u);
    EXPECT_EQ(engine->GetUnaffectedReceiverNodeList().GetCount(), 1u);
    ASSERT_TRUE(light->DetachAffectedObject(ghost.Get()));
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount() + engine->GetUnaffectedReceiverNodeList().GetCount(), 0u);
    ASSERT_TRUE(light->AttachAffectedObject(ghost.Get()));
    light->DetachAllAffected();
    EXPECT_EQ(engine->GetUnaffectedCasterNodeList().GetCount() + engine->GetUnaffectedReceiverNodeList().GetCount(), 0u);
    EXPECT_EQ(light->GetAffectedObjectCount(), 0u);
}

TEST_F(ShadowGeneratorStreamTest, ScriptsSetTheGeneratorsClassThroughTheLightsDescriptor)
{
    ZrDynamicEffect::Descriptor descriptor;
    ZrRttiGenericClass* type = ZrDynamicEffect::Descriptor::GetStaticRtti();
    const i32 set = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "Prop_SetClassShadowGenerator");
    const i32 get = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "Prop_GetClassShadowGenerator");
    ASSERT_GE(set, 0);
    ASSERT_GE(get, 0);
    const auto setClass = [&](const ZrRttiGenericClass* value) {
        ZrRttiArg arg, result;
        ZrRttiArg::Init(ZrRttiType<const ZrRttiGenericClass*>::Get(), &arg, &value);
        type->m_pMethods[set].m_pThunk(&result, &descriptor, &arg);
    };
    const auto getClass = [&]() {
        ZrRttiArg result;
        type->m_pMethods[get].m_pThunk(&result, &descriptor, nullptr);
        return static_cast<const ZrRttiGenericClass*>(result.GetPointer());
    };
    // A class that is no shadow generator changes nothing; the generator's class makes one; none releases it.
    setClass(ZrLight::GetStaticRtti());
    EXPECT_EQ(descriptor.Prop_GetShadowGenerator(), nullptr);
    setClass(ZrShadowGenerator::GetStaticRtti());
    ASSERT_NE(descriptor.Prop_GetShadowGenerator(), nullptr);
    EXPECT_EQ(getClass(), ZrShadowGenerator::GetStaticRtti());
    ZrShadowGenerator* first = descriptor.Prop_GetShadowGenerator();
    setClass(ZrShadowGenerator::GetStaticRtti());
    EXPECT_EQ(descriptor.Prop_GetShadowGenerator(), first);
    setClass(nullptr);
    EXPECT_EQ(descriptor.Prop_GetShadowGenerator(), nullptr);
    EXPECT_EQ(getClass(), nullptr);
}
