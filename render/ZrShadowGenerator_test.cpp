// ZrShadowGenerator tests: technique names and values with their error texts, and the exclusion lists kept from
// nodes and from the shadow flags of scene objects.
#include "render/ZrShadowGenerator.h"

#include "app/ZrErrorContext.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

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
    EnShadowGenerator* engine = generator->GetEngineGenerator();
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
