// ZrFogController and ZrFogPoint tests: the depth clamp, the trees' fog distances from the camera (enabled and
// disabled), the property on the level's objects (the exclusion tag, an object's own fog, objects added later, the
// removal at detach), the descriptor, and the fog point's load, apply and weighted accumulation.
#include "world/ZrFogController.h"

#include "app/ZrCamera.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "render/trees/ZrTreesManager.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class FogControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        if (!ZrTreesManager::GetInstance())
            ZrTreesManager::CreateInstance();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1001.0f, false));
    }
    // A controller made from its descriptor (enabled, the tag "NoFog", linear).
    ZrRefPtr<ZrFogController> Controller(bool enabled = true)
    {
        ZrRefPtr<ZrFogController::Descriptor> descriptor(new ZrFogController::Descriptor);
        descriptor->m_bEnabled = enabled;
        descriptor->m_bLinearFogFunction = true;
        descriptor->m_strNotFogTag = ZrString8("NoFog");
        ZrRefPtr<ZrFogController> controller(new ZrFogController());
        EXPECT_TRUE(controller->StreamInit(descriptor.Get(), nullptr));
        return controller;
    }
    static ZrRefPtr<ZrSceneObject> Object(const char16_t* tags)
    {
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(new EnNode));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        object->SetTags(list);
        return object;
    }
    static EnProperty* Fog(const ZrSceneObject* object)
    {
        return object->GetSceneGraphRoot()->GetEngineObject()->GetProperty(EnProperty::FOG);
    }
    static ZrTreesRenderInfo& Trees() { return ZrTreesManager::GetInstance()->GetRenderInfo(); }

    ZrRefPtr<ZrCamera> m_kCamera;
};
} // namespace

TEST_F(FogControllerTest, TheDepthIsClampedAndSetsTheTreesFogFromTheCamerasPlanes)
{
    ZrRefPtr<ZrFogController> fog = Controller();
    EXPECT_TRUE(fog->IsEnabled());
    EXPECT_EQ(fog->GetDepth(), 0.5f);
    EXPECT_EQ(fog->GetFogProperty()->GetFogFunction(), EnFogProperty::FOG_Z_LINEAR);
    EXPECT_TRUE(fog->GetFogProperty()->GetFog());
    fog->SetDepth(-1.0f);
    EXPECT_EQ(fog->GetDepth(), 0.0f);

    fog->SetCamera(m_kCamera.Get());
    const struct
    {
        f32 m_fDepth, m_fStart;
    } rows[] = {{0.25f, 751.0f}, {0.0f, 1001.0f}, {1.0f, 1.0f}};
    for (const auto& row : rows) {
        fog->SetDepth(row.m_fDepth);
        EXPECT_EQ(Trees().m_fFogStartDistance, row.m_fStart) << row.m_fDepth;
        EXPECT_EQ(Trees().m_fFogEndDistance, 1001.0f);
    }
    fog->SetDepth(0.25f);
    // Disabled: no visible fog on the trees, and the property's bit 0 is off; the function bits stay.
    fog->SetEnabled(false);
    EXPECT_EQ(Trees().m_fFogStartDistance, 1001.0f);
    EXPECT_EQ(Trees().m_fFogEndDistance, 1001.0f);
    EXPECT_FALSE(fog->GetFogProperty()->GetFog());
    fog->SetDepth(0.6f);
    EXPECT_EQ(Trees().m_fFogStartDistance, 1001.0f);
    fog->SetFogFunction(false);
    EXPECT_EQ(fog->GetFogProperty()->GetFogFunction(), EnFogProperty::FOG_RANGE_SQ);

    fog->SetColor(ZrColor(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Trees().m_afFogColour[1], 0.3f);
    EXPECT_EQ(fog->GetColor().m_fB, 0.4f);
}

TEST_F(FogControllerTest, TheLevelsObjectsGetThePropertyButTheExcludedAndThoseWithTheirOwnFog)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrSceneObject> house = Object(u"House"), sky = Object(u"NoFog"), own = Object(u"");
    EnPointer<EnFogProperty> ownFog(new EnFogProperty());
    own->GetSceneGraphRoot()->GetEngineObject()->AddProperty(ownFog);
    for (ZrSceneObject* object : {house.Get(), sky.Get(), own.Get()})
        ASSERT_TRUE(level->AttachEntity(object));
    ZrRefPtr<ZrFogController> fog = Controller();
    ASSERT_TRUE(level->Attach(fog.Get()));
    EXPECT_EQ(Fog(house.Get()), fog->GetFogProperty());
    EXPECT_EQ(Fog(sky.Get()), nullptr);
    EXPECT_EQ(Fog(own.Get()), ownFog);

    // Added later: at once, the excluded one never.
    ZrRefPtr<ZrSceneObject> shed = Object(u"Shed"), cloud = Object(u"NoFog;Sky");
    ASSERT_TRUE(level->AttachEntity(shed.Get()));
    ASSERT_TRUE(level->AttachEntity(cloud.Get()));
    EXPECT_EQ(Fog(shed.Get()), fog->GetFogProperty());
    EXPECT_EQ(Fog(cloud.Get()), nullptr);

    // Detached: the property comes off by identity; the object's own fog stays.
    ASSERT_TRUE(level->Detach(fog.Get()));
    EXPECT_EQ(Fog(house.Get()), nullptr);
    EXPECT_EQ(Fog(shed.Get()), nullptr);
    EXPECT_EQ(Fog(own.Get()), ownFog);
    ZrRefPtr<ZrSceneObject> late = Object(u"Late");
    ASSERT_TRUE(level->AttachEntity(late.Get()));
    EXPECT_EQ(Fog(late.Get()), nullptr);
    level->DetachAll();
}

TEST_F(FogControllerTest, TheDescriptorRequiresItsThreeAttributes)
{
    const struct
    {
        const char* m_pXml;
        bool m_bLoads;
    } rows[] = {
        {"<x not_fog_tag=\"NoFog\" enabled=\"true\" linear_fog_function=\"false\"/>", true},
        {"<x enabled=\"true\" linear_fog_function=\"false\"/>", false},
        {"<x not_fog_tag=\"NoFog\" linear_fog_function=\"false\"/>", false},
        {"<x not_fog_tag=\"NoFog\" enabled=\"true\"/>", false},
        {"<x not_fog_tag=\"NoFog\" enabled=\"maybe\" linear_fog_function=\"false\"/>", false},
    };
    for (const auto& row : rows) {
        ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(row.m_pXml),
                                                           u32(std::string(row.m_pXml).size()), nullptr);
        ASSERT_TRUE(node);
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        stream.PushLoadNode(node.Get());
        ZrFogController::Descriptor descriptor;
        EXPECT_EQ(descriptor.StreamLoad(stream), row.m_bLoads) << row.m_pXml;
        if (row.m_bLoads) {
            EXPECT_TRUE(descriptor.m_bEnabled);
            EXPECT_EQ(std::string(descriptor.m_strNotFogTag.CStr()), "NoFog");
        }
    }
}

TEST_F(FogControllerTest, FogPointsLoadApplyAndAccumulateByTheirOwnFlags)
{
    const char* xml = "<x><depth value=\"0.4\"/><color value=\"0.5 0.25 1\"/></x>";
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::string(xml).size()), nullptr);
    ASSERT_TRUE(node);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    stream.PushLoadNode(node.Get());
    ZrRefPtr<ZrFogPoint> river(new ZrFogPoint());
    ASSERT_TRUE(river->Load(stream)) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(river->GetMask(), ZrFogPoint::FLAG_DEPTH | ZrFogPoint::FLAG_COLOR);
    EXPECT_EQ(river->m_fDepth, 0.4f);
    EXPECT_EQ(river->m_kColor.m_fG, 0.25f);

    // Colour only: the depth stays; two weights weigh the depth by the first and the colour by the second.
    ZrRefPtr<ZrFogPoint> sum(new ZrFogPoint());
    sum->SetMask(ZrFogPoint::FLAG_COLOR);
    sum->BeginBlend();
    sum->m_fDepth = 0.1f;
    const f32 weights[] = {0.2f, 0.7f};
    sum->Accumulate(*river, weights, 2);
    EXPECT_EQ(sum->m_fDepth, 0.1f);
    EXPECT_FLOAT_EQ(sum->m_kColor.m_fR, 0.5f * 0.7f);
    sum->SetMask(ZrFogPoint::FLAG_DEPTH | ZrFogPoint::FLAG_COLOR);
    sum->BeginBlend();
    sum->Accumulate(*river, weights, 2);
    EXPECT_FLOAT_EQ(sum->m_fDepth, 0.4f * 0.2f);
    EXPECT_FLOAT_EQ(sum->m_kColor.m_fB, 0.7f);
    // One weight weighs both.
    sum->BeginBlend();
    sum->Accumulate(*river, weights, 1);
    EXPECT_FLOAT_EQ(sum->m_kColor.m_fB, 0.2f);

    // Applied to a controller: depth and colour by the flags; captured back.
    ZrRefPtr<ZrFogController> fog = Controller();
    ZrRefPtr<ZrFogPoint> depthOnly(new ZrFogPoint());
    depthOnly->SetMask(ZrFogPoint::FLAG_DEPTH);
    depthOnly->m_fDepth = 0.9f;
    depthOnly->m_kColor = ZrColor(0.0f, 0.0f, 0.0f);
    depthOnly->Apply(fog.Get());
    EXPECT_EQ(fog->GetDepth(), 0.9f);
    EXPECT_EQ(fog->GetColor().m_fR, 1.0f);
    river->Apply(fog.Get());
    ZrRefPtr<ZrFogPoint> captured(new ZrFogPoint());
    captured->Capture(fog.Get());
    EXPECT_EQ(captured->m_fDepth, 0.4f);
    EXPECT_EQ(captured->m_kColor.m_fG, 0.25f);

    // Saved: the children of the flags that are set.
    ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"x"));
    ZrGameStream out(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    out.PushSaveNode(saved.Get());
    ASSERT_TRUE(depthOnly->Save(out));
    EXPECT_NE(saved->FindChild(ZrConstString16(u"depth")), nullptr);
    EXPECT_EQ(saved->FindChild(ZrConstString16(u"color")), nullptr);
}
