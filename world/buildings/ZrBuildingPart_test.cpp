// ZrBuildingPart and the building model's parts: a model loads an active file's walls, roof and interiors, and its
// state machine fades them with the camera: the wall facing the camera goes while the building is open, the far wall
// stays, the roof goes, the interiors show; fades turn back from the alpha they reached.
#include "world/buildings/ZrBuildingPart.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrLight.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPartComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A node of that name holding one empty mesh (named after the node), at the rotation.
EnPointer<EnNode> PartNode(const char* name, const char* mesh, const EnMatrix3& rotation = EnMatrix3())
{
    EnPointer<EnNode> node(new EnNode);
    node->SetName(EnFixedString(name));
    node->SetRotate(rotation);
    EnPointer<EnMesh> engine(new EnMesh);
    engine->SetName(EnFixedString(mesh));
    node->AttachChild(engine);
    return node;
}

void NameWall(EnNode* node, const char* wallName)
{
    EnStringExtraData* extra = new EnStringExtraData;
    extra->SetValue(EnFixedString(wallName));
    node->AddExtraData(EnFixedString("WallName"), extra);
}

bool ShownInBuildings(const ZrMesh* mesh)
{
    const u8 context = ZrBuildingConstants::GetVisibilityContext();
    const u8 visibility = ZrSceneGraphNode::VisibilityFromFlags(mesh->GetEngineObject()->GetFlags());
    return (visibility & context) == context;
}

class BuildingPartTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrBuildingConstants::CreateStatic();
        ASSERT_NE(0, ZrBuildingConstants::GetVisibilityContext());
        m_kModel = new ZrBuildingModel();
        // The north wall's x axis points along +y, the south wall's along -y.
        m_spFile = new EnNode;
        m_spFile->SetName(EnFixedString("Active"));
        EnPointer<EnNode> north = PartNode("Wall", "NorthMesh", EnMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
        NameWall(north, "North");
        EnPointer<EnNode> south = PartNode("Wall", "SouthMesh", EnMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1));
        NameWall(south, "South");
        EnPointer<EnNode> roof = PartNode("Roof", "RoofMesh");
        // A roof named like a wall stays a roof.
        NameWall(roof, "North");
        EnPointer<EnNode> interiors = PartNode("Interiors", "Floor");
        interiors->SetTranslate(EnPoint3(1.0f, 2.0f, 0.0f));
        m_spFile->AttachChild(north);
        m_spFile->AttachChild(south);
        m_spFile->AttachChild(roof);
        m_spFile->AttachChild(interiors);
        m_spFile->AttachChild(PartNode("Ornament", "Ignored"));
        // The camera stands north of the building looking south, along -y.
        m_kCamera = new ZrCamera();
        m_kCamera->SetTranslation(ZrVec3(0.0f, 20.0f, 2.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 0.0f, 2.0f));
        m_kContext.SetCamera(m_kCamera.Get());
    }
    // A queued state message holds its building: delivered here, it cannot outlive the engine at exit.
    void TearDown() override
    {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
    }

    // One update of the model at the time.
    void At(f32 t)
    {
        m_kContext.SetUpdateTime(t);
        m_kModel->Update(m_kContext);
    }
    ZrMesh* Mesh(const char* name) const { return m_kModel->GetMeshByName(ZrString8(name)); }
    f32 Alpha(const char* name) const { return Mesh(name)->GetMaterial()->GetAlpha(); }
    bool Blending(const char* name) const { return Mesh(name)->GetMaterial()->IsAlphaBlendingEnabled(); }

    ZrRefPtr<ZrBuildingModel> m_kModel;
    EnPointer<EnNode> m_spFile;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(BuildingPartTest, TheActiveFileGivesWallsARoofAndInteriors)
{
    ASSERT_TRUE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    ASSERT_EQ(3u, m_kModel->GetPartCount());
    EXPECT_EQ(ZrBuildingPart::KIND_WALL, m_kModel->GetPart(0)->GetKind());
    EXPECT_EQ(ZrBuildingPart::KIND_ROOF, m_kModel->GetPart(2)->GetKind());
    EXPECT_EQ(1u, m_kModel->GetInternalMeshCount());
    EXPECT_TRUE(m_kModel->IsInternalMesh(Mesh("Floor")));
    EXPECT_EQ(1u, m_kModel->GetInteriorNodeCount());
    EXPECT_FLOAT_EQ(2.0f, m_kModel->GetInteriorPoint().m_fY);
    EXPECT_EQ(nullptr, Mesh("Ignored")) << "a child of another name is no part";
    ZrBuildingWall* north = m_kModel->GetWallByName(ZrString8("North"));
    ASSERT_NE(nullptr, north);
    EXPECT_EQ(static_cast<ZrBuildingPart*>(north), m_kModel->GetPart(0)) << "never the roof of the same name";
    EXPECT_EQ(nullptr, m_kModel->GetWallByName(ZrString8("Nort")));
    EXPECT_FLOAT_EQ(-1.0f, ZrBuildingWall::FacingValue(north->GetNode()->GetRotate(), 0.0f, -3.0f));
    EXPECT_FLOAT_EQ(0.0f, ZrBuildingWall::FacingValue(north->GetNode()->GetRotate(), 1.0f, 0.0f));

    // A fresh model shows its walls and roof and hides its interiors after its first update.
    At(0.0f);
    EXPECT_EQ(u32(ZrBuildingModel::STATE_CLOSED), m_kModel->GetState());
    for (const char* name : {"NorthMesh", "SouthMesh", "RoofMesh"})
        EXPECT_TRUE(ShownInBuildings(Mesh(name))) << name;
    EXPECT_FALSE(ShownInBuildings(Mesh("Floor")));
}

// Each row: a request (or none), the time of the update, then the state, and the alpha and whether the north wall,
// the south wall and the roof show in the building context after it. The fades last 0.5 s.
TEST_F(BuildingPartTest, OpeningFadesTheFacingWallAndTheRoofAndEnteringBringsThemBack)
{
    ASSERT_TRUE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    enum ERequest
    {
        NONE,
        OPEN,
        CLOSE,
        ENTER,
        LEAVE,
    };
    struct Row
    {
        ERequest m_eRequest;
        f32 m_fTime;
        u32 m_uState;
        f32 m_fNorthAlpha;
        bool m_bNorth, m_bSouth, m_bRoof, m_bFloor;
    };
    using M = ZrBuildingModel;
    const Row rows[] = {
        {NONE, 0.0f, M::STATE_CLOSED, 1.0f, true, true, true, false},
        // Entering a closed building is refused.
        {ENTER, 0.1f, M::STATE_CLOSED, 1.0f, true, true, true, false},
        {OPEN, 1.0f, M::STATE_OPENING, 1.0f, true, true, true, true},
        {NONE, 1.25f, M::STATE_OPENING, 0.5f, true, true, true, true},
        // Closing half way turns the fade back from the same alpha.
        {CLOSE, 1.25f, M::STATE_CLOSING, 0.5f, true, true, true, true},
        {NONE, 1.375f, M::STATE_CLOSING, 0.75f, true, true, true, true},
        {NONE, 1.6f, M::STATE_CLOSING, 0.75f, true, true, true, true},
        {NONE, 1.7f, M::STATE_CLOSED, 0.75f, true, true, true, false},
        {OPEN, 2.0f, M::STATE_OPENING, 0.75f, true, true, true, true},
        {NONE, 2.25f, M::STATE_OPENING, 0.5f, true, true, true, true},
        {NONE, 2.6f, M::STATE_OPENING, 0.5f, false, true, false, true},
        {NONE, 2.7f, M::STATE_OPENED, 0.5f, false, true, false, true},
        // Opening an opened building restarts nothing.
        {OPEN, 2.8f, M::STATE_OPENED, 0.5f, false, true, false, true},
        // Inside, the walls and the roof fade back while the interiors stay.
        {ENTER, 3.0f, M::STATE_INSIDE, 0.5f, true, true, true, true},
        {NONE, 3.25f, M::STATE_INSIDE, 0.5f, true, true, true, true},
        // Leaving gives OPENED again: the facing wall fades out, the roof hides at once. The fade-in ran out
        // unseen, so the fade-out starts now, from full alpha.
        {LEAVE, 4.0f, M::STATE_OPENED, 0.5f, true, true, false, true},
        {NONE, 4.125f, M::STATE_OPENED, 0.75f, true, true, false, true},
        {NONE, 4.6f, M::STATE_OPENED, 0.75f, false, true, false, true},
        // Entered a second time, the roof comes back with the walls.
        {ENTER, 5.0f, M::STATE_INSIDE, 0.75f, true, true, true, true},
        {NONE, 5.6f, M::STATE_INSIDE, 0.75f, true, true, true, true},
    };
    for (const Row& row : rows) {
        const std::string at = "at " + std::to_string(row.m_fTime) + " request " + std::to_string(row.m_eRequest);
        switch (row.m_eRequest) {
        case OPEN: m_kModel->SetOpened(true); break;
        case CLOSE: m_kModel->SetOpened(false); break;
        case ENTER: m_kModel->SetInside(true); break;
        case LEAVE: m_kModel->SetInside(false); break;
        case NONE: break;
        }
        At(row.m_fTime);
        EXPECT_EQ(row.m_uState, m_kModel->GetState()) << at;
        EXPECT_NEAR(row.m_fNorthAlpha, Alpha("NorthMesh"), 1e-4f) << at;
        EXPECT_FLOAT_EQ(1.0f, Alpha("SouthMesh")) << "the far wall never fades, " << at;
        EXPECT_EQ(row.m_bNorth, ShownInBuildings(Mesh("NorthMesh"))) << at;
        EXPECT_EQ(row.m_bSouth, ShownInBuildings(Mesh("SouthMesh"))) << at;
        EXPECT_EQ(row.m_bRoof, ShownInBuildings(Mesh("RoofMesh"))) << at;
        EXPECT_EQ(row.m_bFloor, ShownInBuildings(Mesh("Floor"))) << at;
    }
}

// Blending is on only while a fade runs on an opaque mesh; a hidden part hides its internal meshes on every update.
TEST_F(BuildingPartTest, BlendingLastsAsLongAsAFadeAndAHiddenPartKeepsItsInsideHidden)
{
    EnPointer<EnNode> inner = PartNode("Interiors", "WallShelf");
    static_cast<EnNode*>(m_spFile->GetAt(0))->AttachChild(inner);
    ASSERT_TRUE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    ZrBuildingWall* north = m_kModel->GetWallByName(ZrString8("North"));
    ASSERT_EQ(1u, north->GetInternalMeshes().size());
    At(0.0f);
    EXPECT_FALSE(Blending("NorthMesh"));
    m_kModel->SetOpened(true);
    At(1.0f);
    At(1.1f);
    EXPECT_TRUE(Blending("NorthMesh"));
    EXPECT_FALSE(Blending("SouthMesh")) << "the wall that stays never blends";
    At(1.6f);
    EXPECT_EQ(ZrBuildingPart::STATE_HIDDEN, north->GetState());
    EXPECT_FALSE(north->IsVisible());
    north->ShowInternal(true);
    north->SetState(ZrBuildingPart::STATE_VISIBLE);
    EXPECT_TRUE(ShownInBuildings(Mesh("NorthMesh")));
    EXPECT_FALSE(north->IsVisible()) << "VISIBLE shows the meshes but keeps the state";
    At(1.7f);
    EXPECT_FALSE(ShownInBuildings(Mesh("WallShelf"))) << "hidden again by the next update";
    m_kModel->SetOpened(false);
    At(2.0f);
    At(2.6f);
    At(2.7f);
    EXPECT_EQ(u32(ZrBuildingModel::STATE_CLOSED), m_kModel->GetState());
    EXPECT_FALSE(Blending("NorthMesh")) << "a finished fade-in switches blending off again";
}

TEST_F(BuildingPartTest, AnActiveFileOfTheWrongFormIsRefused)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EnPointer<EnMesh> notANode(new EnMesh);
    EXPECT_FALSE(m_kModel->LoadActivePart(notANode, ZrPath(u"Bad.esf")));
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a valid EnNode object in"));
    EnNode* roof = static_cast<EnNode*>(m_spFile->GetAt(2));
    roof->AttachChild(PartNode("Interiors", "A"));
    roof->AttachChild(PartNode("Interiors", "B"));
    EXPECT_FALSE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Found multiple interior nodes in a ZrBuildingRoof of"));
}

// An open building stays at its most detailed level; a closed one switches by distance.
TEST_F(BuildingPartTest, OnlyAClosedBuildingSwitchesItsLevelOfDetail)
{
    ASSERT_TRUE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    At(0.0f);
    EXPECT_EQ(2u, m_kModel->SetVisibleLod(2));
    m_kModel->SetOpened(true);
    At(1.0f);
    EXPECT_EQ(u32(ZrBuildingModel::STATE_OPENING), m_kModel->GetState());
    EXPECT_EQ(0u, m_kModel->SetVisibleLod(2));
}

namespace
{
// An entity whose model holds one node of that name with a mesh, at the rotation, and the component.
ZrRefPtr<ZrEntity> PartEntity(const char* nodeName, const EnMatrix3& rotation, ZrFadeComponent* component)
{
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor());
    EXPECT_TRUE(model->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(model->AttachEngineObject(PartNode(nodeName, "Brick", rotation), -1, -1, ZrModel::NO_RENDER_PRIORITY,
                                          false));
    // The node's world rotation, which the wall's facing test reads.
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    model->GetSceneGraphRoot()->GetEngineObject()->UpdateWithProcess(*process);
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    EXPECT_TRUE(entity->SetSceneObject(model.Get()));
    entity->AttachComponent(component);
    return entity;
}
} // namespace

// Entities inside a building follow its open state: a wall entity is hidden while the building is closed, fades by
// its "Wall" node's facing while it is open and shows inside; a roof entity fades out only while it is open. A wall
// entity without a "Wall" node does not take the component.
TEST_F(BuildingPartTest, WallAndRoofEntitiesFollowTheirBuildingsOpenState)
{
    ZrFadeComponent::CreateStatic();
    ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
    ASSERT_TRUE(building->SetSceneObject(m_kModel.Get()));
    const EnMatrix3 north(0, -1, 0, 1, 0, 0, 0, 0, 1), south(0, 1, 0, -1, 0, 0, 0, 0, 1);
    ZrRefPtr<ZrBuildingWallComponent> front(new ZrBuildingWallComponent());
    ZrRefPtr<ZrBuildingWallComponent> back(new ZrBuildingWallComponent());
    ZrRefPtr<ZrBuildingRoofComponent> roof(new ZrBuildingRoofComponent());
    ZrRefPtr<ZrEntity> frontEntity = PartEntity("Wall", north, front.Get());
    ZrRefPtr<ZrEntity> backEntity = PartEntity("Wall", south, back.Get());
    ZrRefPtr<ZrEntity> roofEntity = PartEntity("Roof", EnMatrix3(), roof.Get());
    ASSERT_NE(nullptr, front->GetWallNode());
    for (ZrBuildingPartComponent* part : {static_cast<ZrBuildingPartComponent*>(front.Get()),
                                          static_cast<ZrBuildingPartComponent*>(back.Get()),
                                          static_cast<ZrBuildingPartComponent*>(roof.Get())})
        part->SetBuildingEntity(building.Get());
    EXPECT_EQ(building.Get(), roof->GetBuildingEntity());

    using F = ZrFadeComponent;
    // Each row: the building's request, then the fade states of the front wall, the back wall and the roof after
    // the parts' update.
    struct Row
    {
        u32 m_uMode;
        f32 m_fTime;
        u32 m_uFront, m_uBack, m_uRoof;
    };
    const Row rows[] = {
        {ZrBuildingEntity::OPEN_STATE_CLOSED, 0.0f, F::FADEOUT, F::FADEOUT, F::VISIBLE},
        {ZrBuildingEntity::OPEN_STATE_CLOSED, 1.0f, F::HIDDEN, F::HIDDEN, F::VISIBLE},
        {ZrBuildingEntity::OPEN_STATE_OPEN, 2.0f, F::HIDDEN, F::FADEIN, F::FADEOUT},
        {ZrBuildingEntity::OPEN_STATE_INSIDE, 3.0f, F::FADEIN, F::VISIBLE, F::FADEIN},
    };
    for (const Row& row : rows) {
        const std::string at = "at " + std::to_string(row.m_fTime);
        building->SetOpenState(row.m_uMode);
        At(row.m_fTime - 0.2f);
        At(row.m_fTime - 0.1f);
        ASSERT_EQ(row.m_uMode, building->GetOpenState()) << at;
        for (ZrEntity* entity : {frontEntity.Get(), backEntity.Get(), roofEntity.Get()})
            for (u32 i = 0; i < 2; ++i)
                entity->GetComponentByRtti(ZrBuildingPartComponent::GetStaticRtti())->Update(m_kContext);
        EXPECT_EQ(row.m_uFront, front->GetState()) << at;
        EXPECT_EQ(row.m_uBack, back->GetState()) << at;
        EXPECT_EQ(row.m_uRoof, roof->GetState()) << at;
    }

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrBuildingWallComponent> lost(new ZrBuildingWallComponent());
    ZrRefPtr<ZrEntity> lostEntity = PartEntity("Ornament", north, lost.Get());
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find a \"Wall\" node in"));
    EXPECT_EQ(nullptr, lost->GetWallNode());
    for (ZrEntity* entity : {frontEntity.Get(), backEntity.Get(), roofEntity.Get(), lostEntity.Get()})
        entity->DetachAllComponents(false);
}

// A light attached to a building's model lights its interiors and its parts' interiors as well, and leaves them when
// it is taken off; the listener follows the building to its next model.
TEST_F(BuildingPartTest, ALightOnTheModelLightsItsInteriors)
{
    EnPointer<EnNode> shelf = PartNode("Interiors", "WallShelf");
    static_cast<EnNode*>(m_spFile->GetAt(0))->AttachChild(shelf);
    ASSERT_TRUE(m_kModel->LoadActivePart(m_spFile, ZrPath(u"Active.esf")));
    ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
    ASSERT_TRUE(building->SetSceneObject(m_kModel.Get()));
    ZrMemoryXmlFiles files;
    files.Set(u"lamp.xml", "<stream><object class=\"ZrLight\" name=\"Lamp\" type=\"Point Light\"/></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"lamp.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* lamp = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Lamp")));
    ASSERT_TRUE(lamp && lamp->GetEngineEffect());
    EnPtrList<EnNode>& affected = lamp->GetEngineEffect()->GetAffectedNodes();
    auto affects = [&affected](EnNode* node) {
        for (auto* at = affected.GetHeadPos(); at; at = at->m_pkNext)
            if (at->m_pkElement == node)
                return true;
        return false;
    };
    EnNode* interiors = m_kModel->GetInteriorNode(0);
    EnNode* wallInteriors = m_kModel->GetPart(0)->GetInteriorNode();
    ASSERT_TRUE(interiors && wallInteriors);
    ASSERT_TRUE(lamp->AttachAffectedObject(m_kModel.Get()));
    EXPECT_TRUE(affects(interiors));
    EXPECT_TRUE(affects(wallInteriors));
    ASSERT_TRUE(lamp->DetachAffectedObject(m_kModel.Get()));
    EXPECT_FALSE(affects(interiors));
    EXPECT_FALSE(affects(wallInteriors));
    // On another model the listener leaves this one.
    ZrRefPtr<ZrBuildingModel> other(new ZrBuildingModel());
    ASSERT_TRUE(building->SetSceneObject(other.Get()));
    ASSERT_TRUE(lamp->AttachAffectedObject(m_kModel.Get()));
    EXPECT_FALSE(affects(interiors));
    lamp->DetachAffectedObject(m_kModel.Get());
    stream.GetScene()->Clear();
}
