// ZrPlaceGroup and ZrBuildingGroup tests: the members join the level with the building (at once or when it joins),
// stay when the building leaves with a flag, follow the building's root by one relative transform, an unknown member
// is logged and skipped, a group on anything but a building fails, the registry knows the group while the building is
// in the level, and only parts with interiors feed the wall group; on the loaded club grounds every building has its
// group, and the lounge's bench and planter keep their offsets within 1 mm as a test moves the lounge's root node;
// the wall group is saved only when set and reads back.
#include "world/buildings/ZrBuildingGroup.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnMesh.h"
#include "game/flow/ZrLevelGroup.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrLight.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
EnPointer<EnNode> GroupPartNode(const char* name, const char* mesh)
{
    EnPointer<EnNode> node(new EnNode);
    node->SetName(EnFixedString(name));
    EnPointer<EnMesh> engine(new EnMesh);
    engine->SetName(EnFixedString(mesh));
    node->AttachChild(engine);
    return node;
}

ZrTransform GroupPlaced(const ZrVec3& translation, f32 angle)
{
    ZrTransform transform;
    transform.m_vTranslation = translation;
    transform.m_mRotation.RotZ(angle);
    return transform;
}

f32 GroupDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX;
    const f32 y = a.m_fY - b.m_fY;
    const f32 z = a.m_fZ - b.m_fZ;
    return std::sqrt(x * x + y * y + z * z);
}

class BuildingGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrBuildingConstants::CreateStatic();
        m_kLevel = new ZrLevel();
        m_kRegistry = new ZrLevelGroup();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kRegistry.Get()));
        m_kBuilding = new ZrBuildingEntity();
        m_kBuilding->SetName(ZrString8("Lounge"));
        ASSERT_TRUE(m_kBuilding->SetSceneObject(new ZrBuildingModel()));
        m_kBench = new ZrEntity();
        m_kBench->SetName(ZrString8("LoungeBench"));
        m_kBench->SetSceneObject(new ZrModel());
        m_kLamp = new ZrModel();
        m_kGroup = MakeGroup({m_kBench.Get(), m_kLamp.Get()});
    }
    void TearDown() override
    {
        if (m_kBench->GetActivity())
            m_kBench->GetActivity()->DetachEntity(m_kBench.Get());
        if (m_kBuilding->GetActivity())
            m_kBuilding->GetActivity()->DetachEntity(m_kBuilding.Get());
        m_kBuilding->DetachAllComponents(false);
        if (m_kLevel->IsAttached(m_kLamp.Get()))
            m_kLevel->DetachEntity(m_kLamp.Get());
        m_kLevel->DetachAllComponents(false);
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
    }
    static ZrRefPtr<ZrBuildingGroup> MakeGroup(std::initializer_list<ZrObject*> members, ZrLinkGroup* walls = nullptr)
    {
        ZrRefPtr<ZrBuildingGroup::Descriptor> descriptor(new ZrBuildingGroup::Descriptor());
        for (ZrObject* member : members)
            descriptor->m_kObjects.emplace_back(member);
        descriptor->m_kWallGroup = walls;
        ZrRefPtr<ZrBuildingGroup> group(new ZrBuildingGroup());
        EXPECT_TRUE(group->StreamInit(descriptor.Get(), nullptr));
        return group;
    }
    bool MembersIn() const
    {
        const bool bench = m_kBench->GetActivity() == m_kLevel->GetMainActivity();
        const bool lamp = m_kLevel->IsAttached(m_kLamp.Get());
        EXPECT_EQ(bench, lamp) << "the members come and go together";
        return bench && lamp;
    }
    bool Registered() const
    {
        for (const ZrRefPtr<ZrObject>& group : m_kRegistry->GetBindings()->GetBinding(m_kBuilding.Get())->m_kGroups)
            if (group.Get() == m_kGroup.Get())
                return true;
        return false;
    }
    ZrActivity* Main() const { return m_kLevel->GetMainActivity(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrLevelGroup> m_kRegistry;
    ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    ZrRefPtr<ZrEntity> m_kBench;
    ZrRefPtr<ZrModel> m_kLamp;
    ZrRefPtr<ZrBuildingGroup> m_kGroup;
};
} // namespace

TEST_F(BuildingGroupTest, MembersJoinWithTheBuildingAndStayWhenItLeavesWithAFlag)
{
    // Attached outside a level: nothing joins until the building does.
    ASSERT_TRUE(m_kBuilding->AttachComponent(m_kGroup.Get()));
    EXPECT_EQ(m_kGroup->GetBuilding(), m_kBuilding.Get());
    EXPECT_TRUE(m_kGroup->IsListening());
    EXPECT_EQ(m_kBuilding->GetGroupListenerCount(), 1u);
    EXPECT_FALSE(MembersIn());
    EXPECT_FALSE(Registered());

    ASSERT_TRUE(Main()->AttachEntity(m_kBuilding.Get()));
    EXPECT_TRUE(MembersIn()) << "the building joined the level";
    EXPECT_TRUE(Registered()) << "the registry knows the group while the building is in the level";

    // A flagged detach (the whole level going) leaves the members; a plain one takes them along.
    ASSERT_TRUE(m_kBuilding->DetachFromLevel(true));
    EXPECT_TRUE(MembersIn());
    ASSERT_TRUE(m_kBuilding->AttachToLevel());
    ASSERT_TRUE(m_kBuilding->DetachFromLevel(false));
    EXPECT_FALSE(MembersIn());

    ASSERT_TRUE(m_kBuilding->DetachComponent(m_kGroup.Get()));
    EXPECT_EQ(m_kBuilding->GetGroupListenerCount(), 0u);
    EXPECT_EQ(m_kGroup->GetRecordedMemberCount(), 0u);
    EXPECT_FALSE(Registered());
}

TEST_F(BuildingGroupTest, AGroupAttachedToABuildingInALevelBringsItsMembersAtOnce)
{
    ASSERT_TRUE(Main()->AttachEntity(m_kBuilding.Get()));
    ASSERT_TRUE(m_kBuilding->AttachComponent(m_kGroup.Get()));
    EXPECT_TRUE(MembersIn());
    EXPECT_FALSE(m_kGroup->IsListening());
    EXPECT_TRUE(Registered());
    EXPECT_EQ(m_kGroup->GetRecordedMemberCount(), 2u);
    ASSERT_TRUE(m_kBuilding->DetachComponent(m_kGroup.Get()));
    EXPECT_FALSE(MembersIn()) << "a group detached from a building in a level takes its members out";
    EXPECT_FALSE(Registered());
}

TEST_F(BuildingGroupTest, MembersFollowTheRootByOneRelativeTransform)
{
    ZrSceneGraphNode* root = m_kBuilding->GetSceneGraphRoot();
    ZrSceneGraphNode* bench = m_kBench->GetSceneGraphRoot();
    ZrSceneGraphNode* lamp = m_kLamp->GetSceneGraphRoot();
    root->SetLocalTransform(GroupPlaced(ZrVec3(10.0f, 0.0f, 0.0f), 0.0f));
    bench->SetLocalTransform(GroupPlaced(ZrVec3(12.0f, 1.0f, 0.0f), 0.5f));
    lamp->SetLocalTransform(GroupPlaced(ZrVec3(9.0f, -3.0f, 2.5f), 0.0f));
    ASSERT_TRUE(m_kBuilding->AttachComponent(m_kGroup.Get()));
    // The members keep where they were at the attach.
    EXPECT_LT(GroupDistance(bench->GetLocalTranslation(), ZrVec3(12.0f, 1.0f, 0.0f)), 1e-3f);

    // Rows: the building's new placement, then each member's placement seen from the building must not change.
    const ZrTransform benchInBuilding = root->GetLocalTransform().Inverse() * bench->GetLocalTransform();
    const ZrTransform lampInBuilding = root->GetLocalTransform().Inverse() * lamp->GetLocalTransform();
    struct Row
    {
        ZrVec3 m_kTranslation;
        f32 m_fAngle;
    };
    const Row rows[] = {
        {{10.0f, 0.0f, 0.0f}, 0.0f}, {{25.0f, -4.0f, 0.0f}, 0.0f}, {{25.0f, -4.0f, 0.0f}, 1.2f}, {{-7.0f, 3.0f, 1.0f}, -2.5f}};
    for (const Row& row : rows) {
        root->SetLocalTransform(GroupPlaced(row.m_kTranslation, row.m_fAngle));
        const ZrTransform rootNow = root->GetLocalTransform();
        EXPECT_LT(GroupDistance(bench->GetLocalTranslation(), (rootNow * benchInBuilding).m_vTranslation), 1e-3f)
            << "angle " << row.m_fAngle;
        EXPECT_LT(GroupDistance(lamp->GetLocalTranslation(), (rootNow * lampInBuilding).m_vTranslation), 1e-3f);
        const ZrVec3 axis(1.0f, 0.0f, 0.0f);
        const ZrVec3 forward = (rootNow * benchInBuilding).m_mRotation.Transform(axis);
        EXPECT_LT(GroupDistance(bench->GetLocalRotation().Transform(axis), forward), 1e-4f);
    }
    // The translation setter alone moves them too.
    root->SetLocalTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_LT(GroupDistance(lamp->GetLocalTranslation(), (root->GetLocalTransform() * lampInBuilding).m_vTranslation), 1e-3f);

    // Detached, the group no longer moves them.
    ASSERT_TRUE(m_kBuilding->DetachComponent(m_kGroup.Get()));
    const ZrVec3 before = bench->GetLocalTranslation();
    root->SetLocalTranslation(ZrVec3(100.0f, 0.0f, 0.0f));
    EXPECT_LT(GroupDistance(bench->GetLocalTranslation(), before), 1e-6f);
}

TEST_F(BuildingGroupTest, WrongOwnersFailAndUnknownMembersAreSkipped)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrEntity> shed(new ZrEntity());
    shed->SetName(ZrString8("Shed"));
    EXPECT_FALSE(shed->AttachComponent(m_kGroup.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "(Shed)\" - should beof type ZrBuildingEntity"),
              1u);
    EXPECT_EQ(m_kGroup->GetBuilding(), nullptr);

    ZrRefPtr<ZrLevelGroup> stranger(new ZrLevelGroup());
    m_kGroup = MakeGroup({m_kBench.Get(), stranger.Get(), m_kLamp.Get()});
    ASSERT_TRUE(Main()->AttachEntity(m_kBuilding.Get()));
    ASSERT_TRUE(m_kBuilding->AttachComponent(m_kGroup.Get()));
    EXPECT_TRUE(MembersIn()) << "the members after the unknown one still join";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "skipped"), 1u);
    EXPECT_EQ(m_kGroup->GetRecordedMemberCount(), 2u) << "the unknown member is not moved";
}

TEST_F(BuildingGroupTest, OnlyPartsWithInteriorsFeedTheWallGroup)
{
    EnPointer<EnNode> file(new EnNode);
    file->SetName(EnFixedString("Active"));
    file->AttachChild(GroupPartNode("Wall", "BareWall"));
    EnPointer<EnNode> roof = GroupPartNode("Roof", "RoofMesh");
    roof->AttachChild(GroupPartNode("Interiors", "Attic"));
    file->AttachChild(roof);
    file->AttachChild(GroupPartNode("Interiors", "Floor"));
    ZrBuildingModel* model = m_kBuilding->GetBuildingModel();
    ASSERT_TRUE(model->LoadActivePart(file, ZrPath(u"Active.esf")));
    ASSERT_EQ(model->GetPartCount(), 2u);
    ASSERT_EQ(model->GetInteriorNodeCount(), 1u);

    ZrRefPtr<ZrLinkGroup> walls(new ZrLinkGroup());
    m_kGroup = MakeGroup({m_kBench.Get()}, walls.Get());
    EXPECT_EQ(m_kGroup->GetWallGroup(), walls.Get());
    const u32 before = u32(m_kGroup->GetImpl()->GetMembers().size());
    ASSERT_TRUE(m_kBuilding->AttachComponent(m_kGroup.Get()));
    EXPECT_EQ(u32(m_kGroup->GetImpl()->GetMembers().size()), before + 2u) << "the model's interiors and the roof's";
    EXPECT_EQ(walls->GetImpl()->GetMembers().size(), 1u) << "the wall without interiors adds nothing";
    ASSERT_TRUE(m_kBuilding->DetachComponent(m_kGroup.Get()));
    EXPECT_EQ(u32(m_kGroup->GetImpl()->GetMembers().size()), before);
    EXPECT_TRUE(walls->GetImpl()->GetMembers().empty());
}

TEST(ZrBuildingGroupGrounds, TheLoungesFurnitureKeepsItsOffsetsAsTheLoungeMoves)
{
    ZrClubGroundsFrame frame;
    if (!frame.StartRenderer(true, ZrClubGroundsFrame::MATCH_WIDTH, ZrClubGroundsFrame::MATCH_HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(frame.LoadGrounds());
    ZrActivity* main = frame.GetLevel()->GetMainActivity();
    for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(main->FindEntityByName(ZrString8(name)));
        ASSERT_TRUE(building) << name;
        auto* group =
            static_cast<ZrBuildingGroup*>(building->GetComponentByRtti(ZrBuildingGroup::GetStaticRtti()));
        ASSERT_TRUE(group) << name << " carries its building group";
        EXPECT_EQ(group->GetBuilding(), building);
        // A bench, a planter and a lamp; the clubhouse also the lockers room's six chairs and its tactics board.
        const u32 members = std::strcmp(name, "Clubhouse") == 0 ? 10u : 3u;
        EXPECT_EQ(group->GetRecordedMemberCount(), members) << name;
        u32 lamps = 0;
        for (const ZrRefPtr<ZrObject>& member : group->GetMembers()) {
            // The lamp lights the building and its furniture, in the level with them.
            if (auto* lamp = ZrRttiKindCast<ZrLight>(member.Get())) {
                ++lamps;
                EXPECT_TRUE(frame.GetLevel()->IsAttached(lamp)) << name;
                EXPECT_TRUE(lamp->IsAffectedObject(building->GetSceneObject())) << name;
                // The clubhouse's lamp lights the user's clothing rack beside it too.
                const u32 lit = members + (std::strcmp(name, "Clubhouse") == 0 ? 1u : 0u);
                EXPECT_EQ(lamp->GetAffectedObjectCount(), lit) << name;
                continue;
            }
            ZrEntity* entity = ZrEntity::DynamicCast(member.Get());
            ASSERT_TRUE(entity && entity->GetSceneObject()) << name;
            EXPECT_EQ(entity->GetActivity(), main) << entity->GetName().CStr() << " joined with its building";
        }
        EXPECT_EQ(lamps, 1u) << name;
    }

    ZrBuildingEntity* lounge = ZrBuildingEntity::DynamicCast(main->FindEntityByName(ZrString8("Lounge")));
    ZrSceneGraphNode* root = lounge->GetSceneGraphRoot();
    ZrEntity* bench = main->FindEntityByName(ZrString8("Lounge_Bench"));
    ZrEntity* planter = main->FindEntityByName(ZrString8("Lounge_Planter"));
    ASSERT_TRUE(bench && planter);
    ZrSceneGraphNode* lamp = nullptr;
    auto* loungeGroup = static_cast<ZrBuildingGroup*>(lounge->GetComponentByRtti(ZrBuildingGroup::GetStaticRtti()));
    for (const ZrRefPtr<ZrObject>& member : loungeGroup->GetMembers())
        if (auto* light = ZrRttiKindCast<ZrLight>(member.Get()))
            lamp = light->GetSceneGraphRoot();
    ASSERT_TRUE(lamp);
    // As authored: 2 m west and 1 m north of the lounge's centre, and 2.5 m east and 1.5 m north.
    const ZrTransform start = root->GetLocalTransform();
    const ZrTransform benchIn = start.Inverse() * bench->GetSceneGraphRoot()->GetLocalTransform();
    const ZrTransform planterIn = start.Inverse() * planter->GetSceneGraphRoot()->GetLocalTransform();
    EXPECT_LT(GroupDistance(benchIn.m_vTranslation, ZrVec3(-2.0f, 1.0f, 0.0f)), 1e-3f);
    EXPECT_LT(GroupDistance(planterIn.m_vTranslation, ZrVec3(2.5f, 1.5f, 0.0f)), 1e-3f);
    const ZrTransform lampIn = start.Inverse() * lamp->GetLocalTransform();
    EXPECT_LT(GroupDistance(lampIn.m_vTranslation, ZrVec3(0.0f, 2.5f, 2.8f)), 1e-3f);

    root->SetLocalTransform(GroupPlaced(ZrVec3(40.0f, -20.0f, 0.5f), 0.7f));
    frame.Frame();
    const ZrTransform moved = root->GetLocalTransform();
    EXPECT_LT(GroupDistance(bench->GetSceneGraphRoot()->GetLocalTranslation(), (moved * benchIn).m_vTranslation), 1e-3f);
    EXPECT_LT(GroupDistance(planter->GetSceneGraphRoot()->GetLocalTranslation(), (moved * planterIn).m_vTranslation),
              1e-3f);
    EXPECT_LT(GroupDistance(lamp->GetLocalTranslation(), (moved * lampIn).m_vTranslation), 1e-3f);
    EXPECT_LT(GroupDistance(bench->GetSceneGraphRoot()->GetWorldTranslation(), (moved * benchIn).m_vTranslation), 1e-3f)
        << "the engine's world placement follows after a frame";
    root->SetLocalTransform(start);
}

namespace
{
class BuildingGroupFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrBuildingConstants::CreateStatic();
        ZrTempFolderFixture::SetUp();
    }
    // The group of the building "Shed" in the scene the stream loaded.
    static ZrBuildingGroup* ShedGroup(const ZrGameStream& stream)
    {
        ZrObject* shed = stream.GetScene()->FindObjectByName(ZrString8("Shed"));
        ZrBuildingEntity* building = shed && ZrRttiClass::IsKindOf(shed->GetRtti(), ZrBuildingEntity::GetStaticRtti())
                                         ? static_cast<ZrBuildingEntity*>(shed)
                                         : nullptr;
        return building ? static_cast<ZrBuildingGroup*>(building->GetComponentByRtti(ZrBuildingGroup::GetStaticRtti()))
                        : nullptr;
    }
};
} // namespace

// The wall group is written only when set, and what is written reads back as a link group; an element that yields
// no link group fails the load.
TEST_F(BuildingGroupFileTest, TheWallGroupIsSavedOnlyWhenSetAndReadsBack)
{
    const std::string shed =
        "<object class=\"ZrBuildingEntity\" name=\"Shed\"><scene_object class=\"ZrBuildingModel\"/><components>"
        "<component class=\"ZrBuildingGroup\" name=\"Shed_Group\">%s</component></components></object>";
    for (const bool walls : {true, false}) {
        std::string level = shed;
        level.replace(level.find("%s"), 2, walls ? "<wall_group class=\"ZrLinkGroup\" name=\"ShedWalls\"/>" : "");
        WriteFile(Work() / "shed.xml", "<stream>" + level + "</stream>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream;
        ASSERT_TRUE(stream.Load(ZrPath(u"shed.xml"), false)) << stream.GetLastErrorMessage().CStr();
        ZrBuildingGroup* group = ShedGroup(stream);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetWallGroup() != nullptr, walls);
        ASSERT_TRUE(stream.Save(ZrPath(u"saved.xml"))) << stream.GetLastErrorMessage().CStr();
        const std::string saved = ReadFile(Work() / "saved.xml");
        EXPECT_EQ(saved.find("<wall_group") != std::string::npos, walls) << saved;
        EXPECT_EQ(saved.find("class=\"ZrLinkGroup\"") != std::string::npos, walls) << saved;

        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream again;
        ASSERT_TRUE(again.Load(ZrPath(u"saved.xml"), false)) << again.GetLastErrorMessage().CStr();
        ZrBuildingGroup* reread = ShedGroup(again);
        ASSERT_NE(reread, nullptr);
        ASSERT_EQ(reread->GetWallGroup() != nullptr, walls);
        if (walls) {
            EXPECT_TRUE(ZrRttiClass::IsKindOf(reread->GetWallGroup()->GetRtti(), ZrLinkGroup::GetStaticRtti()));
        }
    }
    std::string level = shed;
    level.replace(level.find("%s"), 2, "<wall_group class=\"ZrEntity\"/>");
    WriteFile(Work() / "shed.xml", "<stream>" + level + "</stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrGameStream stream;
    EXPECT_FALSE(stream.Load(ZrPath(u"shed.xml"), false));
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, mark).find("the wall group yields no link group"), std::string::npos);
}
