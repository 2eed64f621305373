// ZrHighlightComponent tests: the fade states of Enable with the reversed progress, a timed glow's end, the glow of a
// distance and of the unset colour, the swap onto highlight materials and back (also of a model made from a scene
// graph), and the controller's styles on the component.
#include "screens/club/ZrHighlightComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnMaterialNode.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrMesh.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrHighlightEffectController.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>

namespace
{
using Glow = ZrHighlightComponent;
using Highlights = ZrHighlightEffectController;
constexpr f32 GLOW_TOLERANCE = 1e-5f;

class Shaded : public EnFragmentMaterial
{
public:
    explicit Shaded(const char* name) : EnFragmentMaterial(nullptr, EnFixedString(name), 2, 0, 3, false) {}
};

class HighlightComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        if (!EnMaterial::HasRegistry()) {
            EnMaterial::CreateRegistry();
            m_bOwnRegistry = true;
        }
        ZrEngineUtils::StartMaterials();
        ZrEngineUtils::SetHighlightNodeLibrary(new EnMaterialNodeLibrary(1));
        m_kModel = new ZrModel();
        ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor());
        ASSERT_TRUE(m_kModel->StreamInit(descriptor.Get(), nullptr));
        m_kEntity = new ZrEntity();
        ASSERT_TRUE(m_kEntity->SetSceneObject(m_kModel.Get()));
        m_kGlow = new Glow();
        ASSERT_TRUE(m_kEntity->AttachComponent(m_kGlow.Get()));
    }
    void TearDown() override
    {
        m_kEntity->DetachAllComponents(false);
        m_kGlow = ZrRefPtr<Glow>();
        m_kMesh = ZrRefPtr<ZrMesh>();
        m_kModel = ZrRefPtr<ZrModel>();
        ZrEngineUtils::StopMaterials();
        if (m_bOwnRegistry)
            EnMaterial::DestroyRegistry();
    }
    // A mesh drawn with its own fragment material.
    EnMesh* AddShadedMesh()
    {
        EnMesh* engine = new EnMesh;
        engine->SetName("Shirt");
        m_spOwn = new Shaded("Shirt");
        EXPECT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(engine, m_spOwn, EnMaterialInstance::NO_EXTRA_DATA));
        m_kMesh = new ZrMesh(engine, false, false);
        EXPECT_TRUE(m_kModel->AttachMesh(m_kMesh.Get(), nullptr, false));
        return engine;
    }

    // Made after the scene framework has started the engine: a scope that started it would stop it under the
    // framework, whose shutdown at exit then frees into the stopped engine.
    std::optional<EnTestEngineScope> m_kEngine;
    bool m_bOwnRegistry = false;
    EnPointer<Shaded> m_spOwn;
    ZrRefPtr<ZrModel> m_kModel;
    ZrRefPtr<ZrMesh> m_kMesh;
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<Glow> m_kGlow;
};
} // namespace

TEST_F(HighlightComponentTest, EnableFadesInAndOutOverOneTransitionTimeAndReversesAHalfDoneFade)
{
    const f32 dt = 0.05f; // a quarter of the default transition time
    m_kGlow->Enable(true, 0.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_IN));
    EXPECT_EQ(m_kGlow->GetProgress(), 0.0f);
    // On twice: nothing more.
    m_kGlow->Step(dt, 10.0f);
    m_kGlow->Enable(true, 0.0f);
    EXPECT_NEAR(m_kGlow->GetProgress(), 0.25f, GLOW_TOLERANCE);
    // Off a quarter of the way in: the fade out starts three quarters done.
    m_kGlow->Enable(false, 0.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_OUT));
    EXPECT_NEAR(m_kGlow->GetProgress(), 0.75f, GLOW_TOLERANCE);
    m_kGlow->Step(dt, 10.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_OFF));
    EXPECT_EQ(m_kGlow->GetProgress(), -1.0f);
    // Off while off ends at once.
    m_kGlow->Enable(false, 0.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_OFF));
    m_kGlow->Enable(true, 0.0f);
    for (u32 i = 0; i < 5; ++i)
        m_kGlow->Step(dt, 10.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_ON));
}

TEST_F(HighlightComponentTest, ATimedGlowEndsOneTimerOfTransitionTimesAfterItIsFullyOn)
{
    // Style 6's timer 1.0 with the default 0.2 s: 0.2 s after full glow it fades out.
    m_kGlow->Enable(true, 1.0f);
    const f32 dt = 0.02f;
    u32 steps = 0;
    while (m_kGlow->GetState() != Glow::STATE_ON && steps < 100) {
        m_kGlow->Step(dt, 0.0f);
        ++steps;
    }
    ASSERT_EQ(m_kGlow->GetState(), u32(Glow::STATE_ON));
    for (u32 i = 0; i < 9; ++i)
        m_kGlow->Step(dt, 0.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_ON));
    m_kGlow->Step(dt, 0.0f);
    m_kGlow->Step(dt, 0.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_OUT));
}

TEST_F(HighlightComponentTest, TheGlowFollowsTheCameraDistanceAndBlackMeansTheDefaultColour)
{
    const struct
    {
        f32 m_fDistance, m_fExponent;
    } rows[] = {{0.0f, 2.5f}, {5.0f, 2.5f}, {52.5f, (2.5f + 0.875f) / 2.0f}, {100.0f, 0.875f}, {500.0f, 0.875f}};
    for (const auto& row : rows) {
        ZrVec3 colour;
        f32 exponent = 0.0f;
        m_kGlow->ComputeGlow(row.m_fDistance, colour, exponent);
        EXPECT_NEAR(exponent, row.m_fExponent, GLOW_TOLERANCE) << row.m_fDistance;
        // White times the intensity 1.25.
        EXPECT_NEAR(colour.m_fX, 1.25f, GLOW_TOLERANCE);
        EXPECT_NEAR(colour.m_fZ, 1.25f, GLOW_TOLERANCE);
    }
    m_kGlow->SetColour(ZrVec3(0.5f, 0.0f, 0.25f));
    m_kGlow->SetIntensityFactor(2.0f);
    Glow::Range nearEnd{4.0f, 1.0f, 10.0f}, farEnd{2.0f, 0.5f, 30.0f};
    m_kGlow->SetNear(nearEnd);
    m_kGlow->SetFar(farEnd);
    ZrVec3 colour;
    f32 exponent = 0.0f;
    m_kGlow->ComputeGlow(20.0f, colour, exponent);
    EXPECT_NEAR(exponent, 3.0f, GLOW_TOLERANCE);
    EXPECT_NEAR(colour.m_fX, 0.5f * 0.75f * 2.0f, GLOW_TOLERANCE);
    EXPECT_NEAR(colour.m_fY, 0.0f, GLOW_TOLERANCE);
    // Both ends at one distance: a step there, no division.
    farEnd.m_fDistance = 10.0f;
    m_kGlow->SetFar(farEnd);
    m_kGlow->ComputeGlow(9.0f, colour, exponent);
    EXPECT_NEAR(exponent, 4.0f, GLOW_TOLERANCE);
    m_kGlow->ComputeGlow(10.0f, colour, exponent);
    EXPECT_NEAR(exponent, 2.0f, GLOW_TOLERANCE);
}

TEST_F(HighlightComponentTest, AGlowSwapsTheMeshOntoItsHighlightMaterialAndBackWhenOff)
{
    EnMesh* engine = AddShadedMesh();
    m_kGlow->Step(0.0f, 0.0f);
    ASSERT_EQ(m_kGlow->GetBindingCount(), 1u);
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn);
    m_kGlow->Enable(true, 0.0f);
    EnMaterial* active = EnMaterialInstanceList::GetActiveMaterial(engine);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->GetRTTI()->IsKindOf(&ZrEnHighlightMaterial::ms_RTTI));
    EXPECT_EQ(static_cast<ZrEnHighlightMaterial*>(active)->GetBaseMaterial(), m_spOwn);
    m_kGlow->Step(0.05f, 52.5f);
    EXPECT_NEAR(m_kGlow->GetGlowExponent(), 1.6875f, GLOW_TOLERANCE);
    auto* exponent = EnDynamicCast<EnFloatExtraData>(engine->GetExtraData(EnFixedString("g_kHighlightExp")));
    ASSERT_NE(exponent, nullptr);
    EXPECT_NEAR(exponent->GetValue(), 1.6875f, GLOW_TOLERANCE);
    m_kGlow->Enable(false, 0.0f);
    for (u32 i = 0; i < 5; ++i)
        m_kGlow->Step(0.05f, 52.5f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_OFF));
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn);
    EXPECT_EQ(engine->GetExtraData(EnFixedString("g_kHighlightExp")), nullptr);
    // Deactivation gives the mesh its own material even mid-glow.
    m_kGlow->Enable(true, 0.0f);
    m_kGlow->OnDeactivate(false);
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn);
    EXPECT_EQ(m_kGlow->GetBindingCount(), 0u);
}

// A model with meshes of its own (a squad player the collections dressed) binds them at once but makes their glow
// materials only at the first glow, so that the players nobody hovers make none; a second glow reuses them.
TEST_F(HighlightComponentTest, AModelsOwnMeshesMakeTheirGlowMaterialsOnlyAtTheFirstGlow)
{
    EnMesh* engine = AddShadedMesh();
    const u32 before = ZrEngineUtils::GetHighlightMaterialCount();
    for (u32 i = 0; i < 3; ++i)
        m_kGlow->Step(0.05f, 10.0f);
    ASSERT_EQ(m_kGlow->GetBindingCount(), 1u);
    EXPECT_EQ(ZrEngineUtils::GetHighlightMaterialCount(), before) << "no glow asked for";
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn);
    for (u32 round = 0; round < 2; ++round) {
        m_kGlow->Enable(true, 0.0f);
        m_kGlow->Step(0.05f, 10.0f);
        EXPECT_EQ(ZrEngineUtils::GetHighlightMaterialCount(), before + 1u) << round;
        EnMaterial* active = EnMaterialInstanceList::GetActiveMaterial(engine);
        ASSERT_TRUE(active && active->GetRTTI()->IsKindOf(&ZrEnHighlightMaterial::ms_RTTI)) << round;
        EXPECT_EQ(static_cast<ZrEnHighlightMaterial*>(active)->GetBaseMaterial(), m_spOwn);
        m_kGlow->Enable(false, 0.0f);
        for (u32 i = 0; i < 5; ++i)
            m_kGlow->Step(0.05f, 10.0f);
        EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn) << round;
    }
}

// A model made from a scene graph lists no meshes of its own (a squad player's footballer): nothing is bound while
// nobody asks for a glow; the first glow binds the graph's drawn meshes onto their highlight materials, and its end
// gives each its own material back.
TEST_F(HighlightComponentTest, AModelWithoutMeshesOfItsOwnGlowsWithTheMeshesOfItsSceneGraph)
{
    EnMesh* engine = new EnMesh;
    engine->SetName("Shorts");
    m_spOwn = new Shaded("Shorts");
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(engine, m_spOwn, EnMaterialInstance::NO_EXTRA_DATA));
    auto* root = m_kModel->GetSceneGraphRoot() ? EnDynamicCast<EnNode>(m_kModel->GetSceneGraphRoot()->GetEngineObject())
                                               : nullptr;
    ASSERT_NE(root, nullptr);
    root->AttachChild(engine);
    ASSERT_EQ(m_kModel->GetMeshCount(), 0u);
    m_kGlow->Step(0.0f, 0.0f);
    EXPECT_EQ(m_kGlow->GetBindingCount(), 0u) << "no glow asked for";
    m_kGlow->Enable(true, 0.0f);
    m_kGlow->Step(0.05f, 10.0f);
    ASSERT_EQ(m_kGlow->GetBindingCount(), 1u);
    EnMaterial* active = EnMaterialInstanceList::GetActiveMaterial(engine);
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(active->GetRTTI()->IsKindOf(&ZrEnHighlightMaterial::ms_RTTI));
    EXPECT_EQ(static_cast<ZrEnHighlightMaterial*>(active)->GetBaseMaterial(), m_spOwn);
    m_kGlow->Enable(false, 0.0f);
    for (u32 i = 0; i < 5; ++i)
        m_kGlow->Step(0.05f, 10.0f);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_OFF));
    EXPECT_EQ(EnMaterialInstanceList::GetActiveMaterial(engine), m_spOwn);
    EXPECT_EQ(m_kGlow->GetBindingCount(), 1u) << "bound once";
}

TEST_F(HighlightComponentTest, TheControllerShowsTheSmallestStyleOnTheComponentAndSwitchesItOffWithTheLast)
{
    ZrTestEventsScope events;
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<Highlights> highlights(new Highlights());
    ASSERT_TRUE(level->AttachComponent(highlights.Get()));
    ZrEntity* entity = m_kEntity.Get();
    highlights->RequestHighlight(entity, Highlights::STYLE_CONTEXT);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_IN));
    highlights->RequestHighlight(entity, Highlights::STYLE_SELECTABLE);
    // Switched off and on again: still fading in, with style 1's intensity.
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_IN));
    EXPECT_EQ(highlights->GetShownStyle(entity), u32(Highlights::STYLE_SELECTABLE));
    highlights->RemoveHighlight(entity, Highlights::STYLE_SELECTABLE);
    EXPECT_EQ(highlights->GetShownStyle(entity), u32(Highlights::STYLE_CONTEXT));
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_IN));
    highlights->RemoveHighlight(entity, Highlights::STYLE_CONTEXT);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_OUT));
    EXPECT_EQ(m_kGlow->GetIntensityFactor(), 1.0f);
    EXPECT_EQ(highlights->GetEntityCount(), 0u);
    // The same style twice, removed once: off.
    highlights->RequestHighlight(entity, Highlights::STYLE_NON_DROPPABLE);
    highlights->RequestHighlight(entity, Highlights::STYLE_NON_DROPPABLE);
    highlights->RemoveHighlight(entity, Highlights::STYLE_NON_DROPPABLE);
    EXPECT_EQ(m_kGlow->GetState(), u32(Glow::STATE_FADING_OUT));
    EXPECT_EQ(highlights->GetEntityCount(), 0u);
    level->DetachAllComponents(false);
}

namespace
{
ZrRefPtr<ZrHighlightComponent::Descriptor> LoadHighlightDescriptor(const char* xml)
{
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    if (!node)
        return ZrRefPtr<ZrHighlightComponent::Descriptor>();
    ZrRefPtr<ZrHighlightComponent::Descriptor> descriptor(new ZrHighlightComponent::Descriptor());
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<ZrHighlightComponent::Descriptor>();
}
} // namespace

TEST_F(HighlightComponentTest, TheDescriptorReadsWhatIsPresentRefusesWhatIsUnreadableAndWritesWhatIsSet)
{
    ZrRefPtr<ZrHighlightComponent::Descriptor> full = LoadHighlightDescriptor(
        R"(<component color="0.5 0.25 1" transition_time="0.4"><near exponent="3" intensity="2" distance="4"/></component>)");
    ASSERT_TRUE(full);
    EXPECT_FLOAT_EQ(full->m_vColour.m_fY, 0.25f);
    EXPECT_FLOAT_EQ(full->m_fTransitionTime, 0.4f);
    EXPECT_FLOAT_EQ(full->m_kNear.m_fDistance, 4.0f);
    EXPECT_LT(full->m_kFar.m_fDistance, 0.0f) << "no far element: unset";
    ZrRefPtr<ZrHighlightComponent::Descriptor> empty = LoadHighlightDescriptor("<component/>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->m_vColour.m_fX, 0.0f);
    EXPECT_LT(empty->m_fTransitionTime, 0.0f);
    EXPECT_FALSE(LoadHighlightDescriptor(R"(<component transition_time="soon"/>)"));
    EXPECT_FALSE(LoadHighlightDescriptor(R"(<component><far distance="x"/></component>)"));

    // The component copies the four values.
    ZrRefPtr<Glow> glow(new Glow());
    ASSERT_TRUE(glow->StreamInit(full.Get(), nullptr));
    EXPECT_FLOAT_EQ(glow->GetTransitionTime(), 0.4f);
    EXPECT_FLOAT_EQ(glow->GetNear().m_fExponent, 3.0f);
    EXPECT_FLOAT_EQ(glow->GetColour().m_fZ, 1.0f);

    // Saving writes the colour, the time and the near range, and no far range.
    ZrGameStream stream;
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    stream.PushSaveNode(out.Get());
    ASSERT_TRUE(full->StreamSaveAttributes(stream));
    ASSERT_TRUE(full->StreamSave(stream));
    stream.PopSaveNode();
    EXPECT_NE(out->FindAttributeValue(ZrConstString16(u"color")), nullptr);
    EXPECT_NE(out->FindAttributeValue(ZrConstString16(u"transition_time")), nullptr);
    EXPECT_NE(out->FindChild(ZrConstString16(u"near")), nullptr);
    EXPECT_EQ(out->FindChild(ZrConstString16(u"far")), nullptr);
}
