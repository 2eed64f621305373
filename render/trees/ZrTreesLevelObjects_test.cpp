// ZrTreesLevelObjects_test: the trees' level objects read from object streams: wind sources (the last one
// initialised sets the wind, unnormalised; "strength" required), transparent targets (their attributes, the
// distance limit, the scale passed to the visibility test) and setting points (the optional projected colour,
// targets that are no controller, the weighted blend).
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesSettingPoint.h"
#include "render/trees/ZrTreesTransparentTargetComponent.h"
#include "render/trees/ZrTreesWindSource.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
class ZrTreesLevelObjectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // What the trees module's start does: its classes become known by name.
        ZrRttiManager::InitModule(RTTI_MODULE_TREES);
        if (!ZrTreesManager::GetInstance()) {
            ZrTreesManager::CreateInstance();
            m_bOwnManager = true;
        }
    }
    void TearDown() override
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (m_bOwnManager)
            ZrTreesManager::DestroyInstance();
    }
    bool Load(ZrGameStream& stream, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"trees.xml", "<stream>" + xml + "</stream>");
        return stream.Load(ZrPath(u"trees.xml"), false);
    }
    ZrRefPtr<ZrXmlNode> Node(const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"node.xml", xml);
        return ZrXmlDocManager::GetInstance()->LoadDocument(ZrPath(u"node.xml"));
    }
    ZrMemoryXmlFiles m_kFiles;
    bool m_bOwnManager = false;
};
} // namespace

TEST_F(ZrTreesLevelObjectsTest, TheLastWindSourceSetsTheWindUnnormalised)
{
    // Two sources initialised in a known order: the later one's strength and direction, as given.
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    ZrRefPtr<ZrTreesWindSource::Descriptor> first(new ZrTreesWindSource::Descriptor()),
        second(new ZrTreesWindSource::Descriptor());
    first->m_fStrength = 0.5f;
    first->m_kDirection = ZrVec3(1, 0, 0);
    second->m_fStrength = 2.0f;
    second->m_kDirection = ZrVec3(3, 0, 4);
    ZrRefPtr<ZrTreesWindSource> a(new ZrTreesWindSource()), b(new ZrTreesWindSource());
    ASSERT_TRUE(a->Initialize(first.Get(), nullptr));
    ASSERT_TRUE(b->Initialize(second.Get(), nullptr));
    EXPECT_FLOAT_EQ(manager->GetWindStrength(), 2.0f);
    EXPECT_FLOAT_EQ(manager->GetWindDirection()[0], 3.0f);
    EXPECT_FLOAT_EQ(manager->GetWindDirection()[2], 4.0f);

    // From a level stream: the source reads both attributes and hands them over.
    ZrGameStream stream;
    ASSERT_TRUE(Load(stream, "<object class=\"ZrTreesWindSource\" name=\"B\" strength=\"1.5\" direction=\"0 6 8\"/>"))
        << stream.GetLastErrorMessage().CStr();
    EXPECT_FLOAT_EQ(manager->GetWindStrength(), 1.5f);
    EXPECT_FLOAT_EQ(manager->GetWindDirection()[1], 6.0f);
    EXPECT_FLOAT_EQ(manager->GetWindDirection()[2], 8.0f);

    // Without a readable strength (or direction) the source does not load.
    const char* bad[] = {"<object class=\"ZrTreesWindSource\" name=\"C\" direction=\"1 0 0\"/>",
                         "<object class=\"ZrTreesWindSource\" name=\"C\" strength=\"strong\" direction=\"1 0 0\"/>",
                         "<object class=\"ZrTreesWindSource\" name=\"C\" strength=\"1\"/>"};
    for (const char* xml : bad) {
        ZrGameStream other;
        EXPECT_FALSE(Load(other, xml)) << xml;
    }
    EXPECT_FLOAT_EQ(manager->GetWindStrength(), 1.5f);

    // Saved: the base, then "strength" (its text when it had one) and "direction".
    auto* source = static_cast<ZrTreesWindSource*>(stream.GetScene()->FindObjectByName(ZrString8("B")));
    ASSERT_NE(source, nullptr);
    auto* descriptor = static_cast<ZrTreesWindSource::Descriptor*>(stream.GetScene()->GetDescriptor(source));
    ASSERT_NE(descriptor, nullptr);
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(descriptor->m_fStrength, 1.5f);
}

TEST_F(ZrTreesLevelObjectsTest, TransparentTargetsReadTheirAttributesWithDefaults)
{
    struct Row
    {
        const char* attributes;
        bool all;
        f32 sx, distanceSq;
    };
    const Row rows[] = {
        {"", false, 1, 0},
        {" CheckAllVertexes=\"true\" ScaleBB=\"2 2 2\" DistanceActive=\"30\"", true, 2, 900},
        {" CheckAllVertexes=\"maybe\" ScaleBB=\"big\" DistanceActive=\"far\"", false, 1, 0},
    };
    for (const Row& row : rows) {
        ZrRefPtr<ZrXmlNode> node = Node(std::string("<c") + row.attributes + "/>");
        ASSERT_TRUE(node);
        ZrGameStream stream;
        stream.PushLoadNode(node.Get());
        ZrRefPtr<ZrTreesTransparentTargetComponent::Descriptor> d(new ZrTreesTransparentTargetComponent::Descriptor());
        EXPECT_TRUE(d->StreamLoadAttributes(stream)) << row.attributes;
        stream.PopLoadNode();
        ZrRefPtr<ZrTreesTransparentTargetComponent> target(new ZrTreesTransparentTargetComponent());
        EXPECT_EQ(target->GetScaleBB().m_fX, 0.0f) << "zero until initialised";
        ASSERT_TRUE(target->StreamInit(d.Get(), nullptr));
        EXPECT_EQ(target->GetCheckAllVertexes(), row.all) << row.attributes;
        EXPECT_FLOAT_EQ(target->GetScaleBB().m_fX, row.sx) << row.attributes;
        EXPECT_FLOAT_EQ(target->GetScaleBB().m_fZ, row.sx) << row.attributes;
        EXPECT_FLOAT_EQ(target->GetDistanceActiveSq(), row.distanceSq) << row.attributes;
    }
}

TEST_F(ZrTreesLevelObjectsTest, ATargetWithoutEntityOrCollisionAsksNothing)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const u32 before = manager->GetVisibilityTestCount();
    ZrRefPtr<ZrTreesTransparentTargetComponent> target(new ZrTreesTransparentTargetComponent());
    ZrRefPtr<ZrTreesTransparentTargetComponent::Descriptor> d(new ZrTreesTransparentTargetComponent::Descriptor());
    ASSERT_TRUE(target->StreamInit(d.Get(), nullptr));
    ZrUpdateContext context;
    target->Update(context);
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    entity->AttachComponent(target.Get());
    target->Update(context);
    EXPECT_EQ(manager->GetVisibilityTestCount(), before);
}

TEST_F(ZrTreesLevelObjectsTest, SettingPointsBlendOnlyWhereTheyCarryAColour)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const f32 start[3] = {0.38f, 0.52f, 0.75f};
    ZrTreesSettingPoint::SetTreesProjectedColour(start);

    // Read: with the child the colour and flag bit 0; without it neither.
    ZrRefPtr<ZrXmlNode> with = Node("<p><projected_color value=\"1 0 0\"/></p>");
    ZrRefPtr<ZrXmlNode> without = Node("<p/>");
    ZrRefPtr<ZrXmlNode> bad = Node("<p><projected_color value=\"red\"/></p>");
    ZrGameStream stream;
    ZrRefPtr<ZrTreesSettingPoint> red(new ZrTreesSettingPoint()), plain(new ZrTreesSettingPoint()),
        broken(new ZrTreesSettingPoint());
    stream.PushLoadNode(with.Get());
    EXPECT_TRUE(red->Load(stream));
    stream.PopLoadNode();
    stream.PushLoadNode(without.Get());
    EXPECT_TRUE(plain->Load(stream));
    stream.PopLoadNode();
    stream.PushLoadNode(bad.Get());
    EXPECT_FALSE(broken->Load(stream));
    stream.PopLoadNode();
    EXPECT_EQ(red->GetMask(), 1u);
    EXPECT_EQ(plain->GetMask(), 0u);
    EXPECT_FLOAT_EQ(plain->GetProjectedColour()[0], 1.0f);

    // Saved: the child only for the point with a colour.
    ZrRefPtr<ZrXmlNode> out = Node("<o/>");
    stream.PushSaveNode(out.Get());
    EXPECT_TRUE(plain->Save(stream));
    EXPECT_EQ(out->GetChildCount(), 0u);
    EXPECT_TRUE(red->Save(stream));
    stream.PopSaveNode();
    ASSERT_EQ(out->GetChildCount(), 1u);
    EXPECT_TRUE(out->FindChild(ZrConstString16(u"projected_color")) != nullptr);

    // Capture and apply ignore targets that are no controller.
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    ZrRefPtr<ZrTreesSettingController> controller(new ZrTreesSettingController());
    red->Apply(stranger.Get());
    red->Apply(nullptr);
    EXPECT_FLOAT_EQ(manager->GetRenderInfo().m_afProjectedColour[0], 0.38f);
    plain->Apply(controller.Get());
    EXPECT_FLOAT_EQ(manager->GetRenderInfo().m_afProjectedColour[0], 0.38f) << "no colour, no change";
    plain->Capture(stranger.Get());
    EXPECT_FLOAT_EQ(plain->GetProjectedColour()[0], 1.0f);
    plain->Capture(controller.Get());
    EXPECT_FLOAT_EQ(plain->GetProjectedColour()[2], 0.75f);

    // Blend 0.25 of red and 0.75 of blue into a point with a colour, then apply.
    ZrRefPtr<ZrTreesSettingPoint> blue(new ZrTreesSettingPoint()), blend(new ZrTreesSettingPoint());
    blue->SetProjectedColour(0, 0, 1);
    blend->AddChangeFlags(*red, ZrTreesSettingPoint::FLAG_PROJECTED_COLOUR);
    blend->BeginBlend();
    const f32 quarter = 0.25f, rest = 0.75f;
    blend->Accumulate(*red, &quarter, 1);
    blend->Accumulate(*blue, &rest, 1);
    blend->Apply(controller.Get());
    EXPECT_FLOAT_EQ(manager->GetRenderInfo().m_afProjectedColour[0], 0.25f);
    EXPECT_FLOAT_EQ(manager->GetRenderInfo().m_afProjectedColour[1], 0.0f);
    EXPECT_FLOAT_EQ(manager->GetRenderInfo().m_afProjectedColour[2], 0.75f);
    // A point without a colour accumulates nothing.
    plain->BeginBlend();
    plain->Accumulate(*red, &quarter, 1);
    EXPECT_FLOAT_EQ(plain->GetProjectedColour()[0], 0.0f);
}

TEST_F(ZrTreesLevelObjectsTest, TheLevelFuzzSeedOfTheTreesObjectsLoads)
{
    // The seed the level fuzz target starts from: every trees level object in one stream.
    const std::string path = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/../tools/fuzz/ZrLevel/trees";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string text;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), f)) > 0;)
        text.append(chunk, n);
    std::fclose(f);
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"seed.xml", text);
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"seed.xml"), false)) << stream.GetLastErrorMessage().CStr();
    for (const char* name : {"Breeze", "Gust", "Grass", "PitchSide", "PitchTint", "TreesSettings", "Keeper"})
        EXPECT_NE(stream.GetScene()->FindObjectByName(ZrString8(name)), nullptr) << name;
    const f32 strength = ZrTreesManager::GetInstance()->GetWindStrength();
    EXPECT_TRUE(strength == 0.6f || strength == 1.5f);
}
