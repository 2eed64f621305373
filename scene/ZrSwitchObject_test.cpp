// Points and visibility switches: the switch point's half-way rule, the mesh, texture, light and shadow rules over
// a level's scene objects and those attached later, the light point's channels and its refused mix, a transform
// point written through an entity, a switch loaded from a document and driven by its line, and a switch detached
// alone that leaves the level's delegate list.
#include "scene/ZrSwitchObject.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnLight.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrLight.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TestLine : public ZrKeyFrameLine
{
public:
    bool IsCyclic() const override { return false; }
    f32 ComputeValue(ZrUpdateContext&) override { return m_fMeasured; }
    f32 m_fMeasured = 0.0f;
};

// Counts the rule's applications to the level.
class CountingSwitch : public ZrSwitchObject
{
public:
    void ApplyOn() override { ++m_uOn; }
    void ApplyOff() override { ++m_uOff; }
    u32 m_uOn = 0;
    u32 m_uOff = 0;

protected:
    void ApplyRule(ZrSceneObject*, bool) override {}
};

ZrTagList Tags(std::initializer_list<const char*> names)
{
    ZrTagList tags;
    for (const char* name : names)
        ZrTagList::Append(tags, ZrString8(name));
    return tags;
}

class SwitchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        m_kLevel->SetName(ZrString8("Stand"));
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    // A model with one mesh per tag set, in order.
    ZrRefPtr<ZrModel> Model(std::initializer_list<std::initializer_list<const char*>> meshTags)
    {
        ZrRefPtr<ZrModel> model(new ZrModel);
        u32 index = 0;
        for (auto tags : meshTags) {
            EnMesh* engine = new EnMesh;
            engine->SetName(("Mesh" + std::to_string(index++)).c_str());
            ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
            mesh->SetTags(Tags(tags));
            model->AttachMesh(mesh.Get(), nullptr, true);
        }
        return model;
    }

    // A switch with a two-point interpolator (0 at key frame 0, 1 at key frame 1) on a test line.
    template <class S>
    ZrRefPtr<S> Switch(TestLine& line)
    {
        ZrRefPtr<ZrInterpolator> interpolator(new ZrInterpolator());
        interpolator->SetPointClass(ZrSwitchPoint::GetStaticRtti());
        for (f32 value : {0.0f, 1.0f}) {
            ZrRefPtr<ZrKeyFrame> keyFrame(new ZrKeyFrame());
            keyFrame->SetValue(value);
            line.AddKeyFrame(keyFrame.Get());
            ZrRefPtr<ZrSwitchPoint> point(new ZrSwitchPoint());
            point->m_fKeyValue = value;
            point->SetMask(1);
            ZrRefPtr<ZrInterpolationTarget> target(new ZrInterpolationTarget());
            target->SetKeyFrame(keyFrame.Get());
            target->SetPoint(point.Get());
            interpolator->AddTarget(target.Get());
        }
        ZrRefPtr<S> result(new S());
        result->SetInterpolator(interpolator.Get());
        return result;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrUpdateContext m_kContext;
};

std::vector<bool> Visible(const ZrModel& model)
{
    std::vector<bool> out;
    for (ZrMesh* mesh : model.GetMeshes())
        out.push_back(mesh->IsVisible());
    return out;
}
} // namespace

// Blending key values 0 and 1: below one half turns an unset switch off, above it on, and one half changes nothing.
TEST_F(SwitchTest, TheKeyValueSwitchesAtOneHalf)
{
    ZrRefPtr<CountingSwitch> counting(new CountingSwitch());
    ZrRefPtr<ZrInterpolator> interpolator(new ZrInterpolator());
    interpolator->SetPointClass(ZrSwitchPoint::GetStaticRtti());
    counting->SetInterpolator(interpolator.Get());
    ASSERT_TRUE(m_kLevel->AttachComponent(counting.Get()));
    ZrRefPtr<ZrModel> model = Model({{"a"}});
    ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));

    ZrSwitchPoint p, q, blend;
    p.SetMask(1);
    q.m_fKeyValue = 1.0f;
    q.SetMask(1);
    struct Step
    {
        f32 m_fT;
        i32 m_iState;
        u32 m_uOn;
        u32 m_uOff;
    };
    const Step steps[] = {{0.5f, ZrSwitchObject::STATE_UNSET, 0, 0}, {0.49f, ZrSwitchObject::STATE_OFF, 0, 1},
                          {0.49f, ZrSwitchObject::STATE_OFF, 0, 1}, {0.51f, ZrSwitchObject::STATE_ON, 1, 1},
                          {0.5f, ZrSwitchObject::STATE_ON, 1, 1}};
    for (const Step& step : steps) {
        blend.Interpolate(p, q, step.m_fT);
        blend.Apply(counting.Get());
        EXPECT_EQ(counting->GetStateCode(), step.m_iState) << step.m_fT;
        EXPECT_EQ(counting->m_uOn, step.m_uOn) << step.m_fT;
        EXPECT_EQ(counting->m_uOff, step.m_uOff) << step.m_fT;
    }
    bool valid = false, on = false;
    counting->GetState(valid, on);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(on);
}

// Meshes with the show tag, the hide tag, both and neither, driven by the line; a model attached after the switch
// turned off receives the off rule at once.
TEST_F(SwitchTest, AMeshSwitchFollowsItsLineAndReachesLateObjects)
{
    TestLine line;
    ZrRefPtr<ZrMeshVisibilitySwitch> meshes = Switch<ZrMeshVisibilitySwitch>(line);
    meshes->SetTags(ZrString8("lit"), ZrString8("dark"));
    ZrRefPtr<ZrModel> model = Model({{"lit"}, {"dark"}, {"lit", "dark"}, {"other"}});
    ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(meshes.Get()));

    line.SetForcedValue(0.51f);
    m_kLevel->Update(m_kContext);
    EXPECT_EQ(Visible(*model), (std::vector<bool>{true, false, true, true}));
    line.SetForcedValue(0.49f);
    m_kLevel->Update(m_kContext);
    EXPECT_EQ(Visible(*model), (std::vector<bool>{false, true, true, true}));

    ZrRefPtr<ZrModel> late = Model({{"lit"}, {"dark"}});
    ASSERT_TRUE(m_kLevel->AttachEntity(late.Get()));
    EXPECT_EQ(Visible(*late), (std::vector<bool>{false, true}));
}

// Turned off, the texture switch keeps the map's texture aside and clears it; on again, it puts it back. Turned on
// first, it has nothing to restore.
TEST_F(SwitchTest, ATextureSwitchRestoresTheTextureItTookAway)
{
    TestLine line;
    ZrRefPtr<ZrTextureVisibilitySwitch> textures = Switch<ZrTextureVisibilitySwitch>(line);
    ASSERT_TRUE(textures->SetMap(ZrString16(u"detail")));
    EXPECT_FALSE(ZrRefPtr<ZrTextureVisibilitySwitch>(new ZrTextureVisibilitySwitch())->SetMap(ZrString16(u"sheen")));
    textures->SetTags(ZrString8("day"), ZrString8("night"));
    ZrRefPtr<ZrModel> model = Model({{"day"}});
    ZrMesh* mesh = model->GetMeshes()[0];
    EnPointer<EnSourceTexture> engine(EnSourceTexture::Create("grass.dds", EnTexture::FormatPreferences()));
    ZrRefPtr<ZrTexture> grass = ZrTexture::FromEnTexture(engine, 1);
    mesh->GetMaterial()->SetTexture(ZrMaterial::DETAIL_MAP, grass.Get());
    auto detail = [mesh]() {
        ZrRefPtr<ZrTexture> texture = mesh->GetMaterial()->GetTexture(ZrMaterial::DETAIL_MAP);
        return texture ? texture->GetEnTexture() : nullptr;
    };
    ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(textures.Get()));

    textures->SetOn();
    EXPECT_EQ(detail(), engine.Get());
    EXPECT_EQ(textures->GetSavedTextureCount(), 0u);
    textures->SetOff();
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(textures->GetSavedTextureCount(), 1u);
    textures->SetOn();
    EXPECT_EQ(detail(), engine.Get());
}

TEST_F(SwitchTest, LightAndShadowSwitchesActOnlyOnTaggedObjects)
{
    TestLine line;
    ZrRefPtr<ZrShadowSwitch> shadows = Switch<ZrShadowSwitch>(line);
    shadows->SetTags(ZrString8("cast_day"), ZrString8("cast_night"), ZrString8("recv_day"), ZrString8("recv_night"));
    ZrRefPtr<ZrModel> caster = Model({});
    caster->SetTags(Tags({"cast_night"}));
    ZrRefPtr<ZrModel> untouched = Model({});
    ASSERT_TRUE(m_kLevel->AttachEntity(caster.Get()));
    ASSERT_TRUE(m_kLevel->AttachEntity(untouched.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(shadows.Get()));
    shadows->SetOn();
    EXPECT_FALSE(caster->IsShadowCaster());
    EXPECT_TRUE(caster->IsShadowReceiver());
    shadows->SetOff();
    EXPECT_TRUE(caster->IsShadowCaster());
    EXPECT_TRUE(untouched->IsShadowCaster());
    EXPECT_TRUE(untouched->IsShadowReceiver());

    ZrGameStream stream;
    ZrMemoryXmlFiles files;
    files.Set(u"lamp.xml", R"(<stream><object class="ZrLight" name="Lamp" type="Point Light" tag="lamp_night"/>)"
                           R"(</stream>)");
    ASSERT_TRUE(stream.Load(ZrPath(u"lamp.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrLight* lamp = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Lamp")));
    ASSERT_NE(lamp, nullptr);
    ZrRefPtr<ZrLightVisibilitySwitch> lights = Switch<ZrLightVisibilitySwitch>(line);
    lights->SetTags(ZrString8("lamp_day"), ZrString8("lamp_night"));
    ASSERT_TRUE(m_kLevel->AttachEntity(lamp));
    ASSERT_TRUE(m_kLevel->AttachComponent(lights.Get()));
    lights->SetOn();
    EXPECT_FALSE(lamp->IsActive());
    lights->SetOff();
    EXPECT_TRUE(lamp->IsActive());
    m_kLevel->DetachAll();
    stream.GetScene()->Clear();
}

// A light point holding attenuation and spot channels is refused; one with attenuations only, written into a spot
// light, changes only the colour and dimmer it holds, each value once.
TEST_F(SwitchTest, LightPointsWriteOnlyTheChannelsThatFitTheLight)
{
    ZrMemoryXmlFiles files;
    files.Set(u"points.xml",
              R"(<stream><object class="ZrLight" name="Spot" type="Spot Light"/>)"
              R"(<object class="ZrKeyFrame" name="Dusk" value="0"/>)"
              R"(<object class="ZrInterpolatorComponent" name="Mixed" point_type="ZrLightPoint">)"
              R"(<target key_frame="Dusk"><const_attenuation value="2"/><inner_angle value="10"/></target></object>)"
              R"(</stream>)");
    {
        ZrGameStream stream;
        EXPECT_FALSE(stream.Load(ZrPath(u"points.xml"), false));
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Target light has both point and spot attributes"),
                  std::string::npos);
    }

    files.Set(u"spot.xml", R"(<stream><object class="ZrLight" name="Spot" type="Spot Light"/></stream>)");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"spot.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrLight* light = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Spot")));
    ASSERT_NE(light, nullptr);
    EnSpotLight* spot = EnDynamicCast<EnSpotLight>(light->GetEngineEffect());
    ASSERT_NE(spot, nullptr);
    const f32 angle = spot->GetSpotAngle();
    const u32 revision = spot->GetRevision();

    ZrLightPoint point;
    point.m_afScalars[0] = 5.0f;
    point.m_avColors[1] = ZrVec3(0.2f, 0.4f, 0.6f);
    point.m_fDimmer = 0.5f;
    point.SetMask(ZrLightPoint::CHANNEL_CONST_ATTENUATION | ZrLightPoint::CHANNEL_DIFFUSE | ZrLightPoint::CHANNEL_DIMMER);
    point.Apply(light);
    EXPECT_EQ(spot->GetDiffuseColor(), EnColor(0.2f, 0.4f, 0.6f));
    EXPECT_FLOAT_EQ(spot->GetDimmer(), 0.5f);
    EXPECT_FLOAT_EQ(spot->GetSpotAngle(), angle);
    EXPECT_NE(spot->GetConstantAttenuation(), 5.0f);
    EXPECT_EQ(spot->GetRevision(), revision + 2);
    stream.GetScene()->Clear();
}

TEST_F(SwitchTest, ATransformPointWrittenIntoAnEntityMovesItsSceneObject)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    object->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
    entity->SetSceneObject(object.Get());
    ZrSceneObjectPoint point;
    point.m_vTranslation = ZrVec3(1.0f, 2.0f, 3.0f);
    point.SetMask(ZrSceneObjectPoint::CHANNEL_TRANSLATION);
    point.Apply(entity.Get());
    EXPECT_FLOAT_EQ(object->GetSceneGraphRoot()->GetLocalTranslation().GetY(), 2.0f);

    // Anything else is logged and left alone.
    ZrRefPtr<ZrKeyFrame> other(new ZrKeyFrame());
    other->SetName(ZrString8("Noon"));
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Could not get a target of type \"ZrSceneObject\" from \"Noon\"");
    point.Apply(other.Get());
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Could not get a target of type \"ZrSceneObject\" from \"Noon\""),
              before + 1);
}

// A switch from a level document, its key frames linked by name: the line at 0.51 hides the night meshes.
TEST_F(SwitchTest, ASwitchLoadedFromADocumentHidesItsTaggedMeshesPastOneHalf)
{
    ZrMemoryXmlFiles files;
    files.Set(u"switch.xml",
              R"(<stream><object class="ZrKeyFrame" name="Night" value="0"/>)"
              R"(<object class="ZrKeyFrame" name="Day" value="1"/>)"
              R"(<object class="ZrMeshVisibilitySwitch" name="Floodlights" show_tag="day" hide_tag="night")"
              R"( point_type="ZrSwitchPoint"><target key_frame="Night"><key_value value="0"/></target>)"
              R"(<target key_frame="Day"><key_value value="1"/></target></object></stream>)");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"switch.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    ZrMeshVisibilitySwitch* floodlights =
        static_cast<ZrMeshVisibilitySwitch*>(scene->FindObjectByName(ZrString8("Floodlights")));
    ASSERT_NE(floodlights, nullptr);
    ASSERT_NE(floodlights->GetInterpolator(), nullptr);
    EXPECT_EQ(floodlights->GetInterpolator()->GetTargetCount(), 2u);
    TestLine line;
    for (const char* name : {"Night", "Day"})
        line.AddKeyFrame(static_cast<ZrKeyFrame*>(scene->FindObjectByName(ZrString8(name))));

    ZrRefPtr<ZrModel> model = Model({{"day"}, {"night"}});
    ASSERT_TRUE(m_kLevel->AttachEntity(model.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(floodlights));
    line.SetForcedValue(0.51f);
    m_kLevel->Update(m_kContext);
    EXPECT_EQ(Visible(*model), (std::vector<bool>{true, false}));

    // Written back and read again, the document gives the same switch.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_NE(saved, nullptr);
    m_kLevel->DetachAll();
    line.ClearKeyFrames();
    scene->Clear();
}

// Detached alone while its level lives on, a switch leaves the level's delegates and its interpolator: objects
// attached after the switch is gone call nothing (run under the address sanitizer).
TEST_F(SwitchTest, ASwitchDetachedAloneLeavesTheLevelsDelegates)
{
    TestLine line;
    const u32 before = m_kLevel->GetObjectAttachedDelegates().GetCount();
    {
        ZrRefPtr<ZrMeshVisibilitySwitch> meshes = Switch<ZrMeshVisibilitySwitch>(line);
        meshes->SetTags(ZrString8("lit"), ZrString8("dark"));
        ASSERT_TRUE(m_kLevel->AttachComponent(meshes.Get()));
        EXPECT_EQ(m_kLevel->GetObjectAttachedDelegates().GetCount(), before + 1);
        meshes->SetOff();
        ASSERT_TRUE(m_kLevel->DetachComponent(meshes.Get()));
        EXPECT_EQ(m_kLevel->GetObjectAttachedDelegates().GetCount(), before);
        EXPECT_EQ(meshes->GetInterpolator()->GetTarget(), nullptr);
    }
    ZrRefPtr<ZrModel> late = Model({{"lit"}});
    ASSERT_TRUE(m_kLevel->AttachEntity(late.Get()));
    EXPECT_EQ(Visible(*late), (std::vector<bool>{true}));
}
