// ZrEntity tests: attachments and their hooks, scene object switches, descriptors with partial transforms,
// placement near a node, attachments named in a descriptor that no level object carries, and the controller manager.
#include "app/ZrEntity.h"

#include "animation/ZrAccumTransformHandler.h"
#include "animation/ZrEngineControllerManager.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Journals its attachment hooks into one shared text.
class HookEntity : public ZrEntity
{
public:
    HookEntity(const char* name, std::string* journal) : m_pJournal(journal) { SetName(ZrString8(name)); }
    void OnAttachmentAdded(ZrEntityAttachment*) override { *m_pJournal += "+" + std::string(GetName().CStr()); }
    void OnAttachmentRemoved(ZrEntityAttachment*) override { *m_pJournal += "-" + std::string(GetName().CStr()); }

    std::string* m_pJournal;
};

ZrRefPtr<ZrSceneObject> MakeSceneObject()
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    return object;
}

class ZrEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kParent = new HookEntity("Coach", &m_strJournal);
        m_kChild = new HookEntity("Whistle", &m_strJournal);
        ASSERT_TRUE(m_kParent->SetSceneObject(MakeSceneObject().Get()));
        ASSERT_TRUE(m_kChild->SetSceneObject(MakeSceneObject().Get()));
    }

    std::string m_strJournal;
    ZrRefPtr<HookEntity> m_kParent;
    ZrRefPtr<HookEntity> m_kChild;
};
} // namespace

TEST_F(ZrEntityTest, AttachingAndDetachingKeepsBothArraysAndCallsTheParentFirst)
{
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kParent->AttachEntity(m_kParent.Get()));
    EXPECT_EQ(m_kParent->GetAttachmentCount(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "Self-attachment detected on " + std::string(m_kParent->GetDebugName().CStr())),
              1u);

    m_kChild->SetTranslation(ZrVec3(2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kParent->AttachEntity(m_kChild.Get()));
    EXPECT_EQ(m_kParent->GetAttachmentCount(), 1u);
    EXPECT_EQ(m_kChild->GetAttachmentCount(), 1u);
    EXPECT_TRUE(m_kParent->IsParentOf(m_kChild.Get()));
    EXPECT_TRUE(m_kChild->IsChildOf(m_kParent.Get()));
    EXPECT_FALSE(m_kChild->IsParent());

    // The child's node follows the parent's at the offset taken when attached.
    m_kParent->SetTranslation(ZrVec3(0.0f, 5.0f, 0.0f));
    ZrUpdateContext context;
    m_kParent->Update(context);
    EXPECT_NEAR(m_kChild->GetTranslation().m_fY, 5.0f, 1e-5f);
    EXPECT_NEAR(m_kChild->GetTranslation().m_fX, 2.0f, 1e-5f);

    // The parent's own node is not the child node of the record.
    mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kParent->DetachEntityFromNode(m_kChild.Get(), m_kParent->GetSceneGraphRoot()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find an attachment between"), 1u);

    ASSERT_TRUE(m_kParent->DetachEntity(m_kChild.Get()));
    EXPECT_EQ(m_kParent->GetAttachmentCount(), 0u);
    EXPECT_EQ(m_kChild->GetAttachmentCount(), 0u);
    EXPECT_EQ(m_strJournal, "+Coach+Whistle-Coach-Whistle");
}

TEST_F(ZrEntityTest, ChangingTheSceneObjectRemovesTheAttachmentsWithOneWarning)
{
    ZrRefPtr<HookEntity> cone(new HookEntity("Cone", &m_strJournal));
    ASSERT_TRUE(cone->SetSceneObject(MakeSceneObject().Get()));
    ASSERT_TRUE(m_kParent->AttachEntity(m_kChild.Get()));
    ASSERT_TRUE(cone->AttachEntity(m_kParent.Get()));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrSceneObject> replacement = MakeSceneObject();
    ASSERT_TRUE(m_kParent->SetSceneObject(replacement.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "which has 2 attachments. The attachments will be removed"),
              1u);
    EXPECT_EQ(m_kParent->GetAttachmentCount(), 0u);
    EXPECT_EQ(m_kChild->GetAttachmentCount(), 0u);
    EXPECT_EQ(cone->GetAttachmentCount(), 0u);
    EXPECT_EQ(replacement->GetEntity(), m_kParent.Get());
}

TEST_F(ZrEntityTest, ADescriptorAppliesOnlyItsValidValues)
{
    ZrMat3 turn;
    turn.RotZ(0.5f);
    m_kParent->SetRotation(turn);
    ZrRefPtr<ZrEntity::Descriptor> descriptor(new ZrEntity::Descriptor());
    descriptor->Prop_SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    descriptor->Prop_SetScale(2.0f);
    descriptor->m_kTransform.m_mRotation = ZrMat3::IDENTITY;
    EXPECT_FALSE(descriptor->Prop_GetValidRotation());
    ASSERT_TRUE(m_kParent->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(m_kParent->GetRotation().IsEqual(turn));
    EXPECT_TRUE(m_kParent->GetTranslation().IsEqual(ZrVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(m_kParent->GetScale(), 2.0f);
}

TEST_F(ZrEntityTest, PlacementNearANodeWithEqualDistancesLandsAtThatDistance)
{
    ZrMat3 turn;
    turn.RotZ(0.7f);
    m_kParent->SetRotation(turn);
    m_kParent->SetTranslation(ZrVec3(10.0f, 0.0f, 1.0f));
    ZrSceneGraphNode* node = m_kParent->GetSceneGraphRoot();
    EnPointer<EnUpdateProcess> process(new EnUpdateProcess);
    node->GetEngineObject()->UpdateWithProcess(*process);

    const f32 angles[] = {0.0f, 1.0f, 2.5f};
    for (f32 angle : angles) {
        m_kChild->SetTransformNearDummyNode(node, 4.0f, 4.0f, angle);
        const ZrVec3 at = m_kChild->GetTranslation();
        const ZrVec3 offset(at.m_fX - 10.0f, at.m_fY, at.m_fZ - 1.0f);
        EXPECT_NEAR(offset.Length(), 4.0f, 1e-4f) << angle;
        // V R: the direction (cos a, sin a, 0) turned by the node's rotation rows.
        const f32 x = std::cos(angle) * turn[0] + std::sin(angle) * turn[3];
        EXPECT_NEAR(offset.m_fX, 4.0f * x, 1e-4f) << angle;
        EXPECT_TRUE(m_kChild->GetRotation().IsEqual(turn));
    }
}

TEST_F(ZrEntityTest, AnAttachmentIdThatNoObjectCarriesFailsInitialisation)
{
    ZrRefPtr<ZrScene> scene(new ZrScene());
    ZrRefPtr<ZrEntity::Descriptor> descriptor(new ZrEntity::Descriptor());
    descriptor->m_kAttachments.push_back({ZrString8("Lantern"), ZrString8(), ZrString8()});
    EXPECT_FALSE(m_kParent->Initialize(descriptor.Get(), scene.Get()));
    const std::string text = scene->GetErrorText().CStr();
    EXPECT_NE(text.find("Cannot find an attachment named \"Lantern\" for " +
                        std::string(m_kParent->GetDebugName().CStr())),
              std::string::npos)
        << text;
}

TEST_F(ZrEntityTest, TheInterpreterPlacesEntitiesAndPicksTheCloserVolume)
{
    m_kParent->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    ZrVec3 position(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(ZrGameplayInterpreter::GetObjectPosition(m_kParent.Get(), &position));
    EXPECT_TRUE(position.IsEqual(ZrVec3(1.0f, 2.0f, 3.0f)));

    ZrRefPtr<ZrSceneObject> a = MakeSceneObject();
    ZrRefPtr<ZrSceneObject> b = MakeSceneObject();
    ZrRefPtr<ZrGameplayInterpreter> interpreter(new ZrGameplayInterpreter());
    struct Row
    {
        f32 ax, bx;
        bool expectA;
    };
    // Equal distances (on either side) go to the second.
    const Row rows[] = {{3.0f, -1.0f, false}, {2.0f, 5.0f, true}, {6.0f, 3.0f, false}, {1.0f, 1.0f, false}};
    for (const Row& row : rows) {
        a->Prop_SetTranslation(ZrVec3(row.ax, 2.0f, 3.0f));
        b->Prop_SetTranslation(ZrVec3(row.bx, 2.0f, 3.0f));
        EXPECT_EQ(interpreter->GetClosestObject(m_kParent.Get(), a.Get(), b.Get()), row.expectA ? a.Get() : b.Get())
            << row.ax << " " << row.bx;
    }
}

namespace
{
// Hears controller manager switches; refuses them when asked to.
class ManagerHookComponent : public ZrEntityComponent
{
public:
    bool OnControllerManagerChanged(ZrEngineControllerManager* manager) override
    {
        m_kSeen.push_back(manager);
        return m_bAccept;
    }
    std::vector<ZrEngineControllerManager*> m_kSeen;
    bool m_bAccept = true;
};

// The scene object's root engine node gets a child named after it plus " NonAccum": an accumulation root.
void AddAccumRoot(ZrEntity* entity)
{
    EnNode* root = EnDynamicCast<EnNode>(entity->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_NE(root, nullptr);
    root->SetName(EnFixedString("Hips"));
    EnNode* child = new EnNode;
    child->SetName(EnFixedString("Hips NonAccum"));
    root->AttachChild(child);
}

ZrAccumTransformHandler* AccumHandlerOf(ZrEntity* entity)
{
    return ZrAccumTransformHandler::Cast(entity->GetSceneGraphRoot()->GetTransformHandler());
}
} // namespace

TEST_F(ZrEntityTest, AManagerOfTheSameFlagIsKeptAndAnimatesTheSceneObject)
{
    ZrSceneGraph* graph = m_kParent->GetSceneGraph();
    graph->ClearUpdateRequests();
    ZrEngineControllerManager* manager = m_kParent->CreateControllerManager(false);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsCumulative());
    EXPECT_EQ(manager->GetNode(), m_kParent->GetSceneGraphRoot());
    EXPECT_EQ(manager->GetEntity(), m_kParent.Get());
    EXPECT_EQ(m_kParent->CreateControllerManager(false), manager);
    EXPECT_TRUE(m_kParent->GetSceneObject()->IsAnimated());
    EXPECT_NE(graph->GetPendingUpdates() & ZrSceneGraph::UPDATE_RESCAN, 0u);
    EXPECT_EQ(AccumHandlerOf(m_kParent.Get()), nullptr);

    ZrUpdateContext context;
    context.SetUpdateTime(2.5f);
    m_kParent->Update(context);
    EXPECT_EQ(manager->GetTime(), 2.5f);
    EXPECT_EQ(manager->GetUpdateCount(), 1u);

    ZrRefPtr<ZrEngineControllerManager> held(manager);
    m_kParent->ReleaseControllerManager();
    EXPECT_EQ(m_kParent->GetControllerManager(), nullptr);
    EXPECT_EQ(held->GetNode(), nullptr);
    EXPECT_FALSE(m_kParent->GetSceneObject()->IsAnimated());
    m_kParent->ReleaseControllerManager(); // none held: nothing happens
}

TEST_F(ZrEntityTest, CumulativeWithoutAnAccumulationRootWarnsAndIsNot)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrEngineControllerManager* manager = m_kParent->CreateControllerManager(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsCumulative());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "Cannot create a controller manager with cumulative animations for " +
                                      std::string(m_kParent->GetDebugName().CStr())),
              1u);
    EXPECT_EQ(AccumHandlerOf(m_kParent.Get()), nullptr);
}

TEST_F(ZrEntityTest, ACumulativeManagerTakesTheRootTransformIntoItsAccumulation)
{
    AddAccumRoot(m_kParent.Get());
    m_kParent->SetTranslation(ZrVec3(4.0f, 0.0f, 1.0f));
    ZrEngineControllerManager* manager = m_kParent->CreateControllerManager(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsCumulative());
    ZrAccumTransformHandler* handler = AccumHandlerOf(m_kParent.Get());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetManager(), manager);
    // The translation the entity had survives the switch, now as root motion.
    EXPECT_EQ(m_kParent->GetTranslation().m_fX, 4.0f);
    EXPECT_EQ(manager->GetAccumTransform().m_vTranslation.m_fX, 4.0f);

    m_kParent->SetTranslation(ZrVec3(0.0f, 7.0f, 0.0f));
    EXPECT_EQ(manager->GetAccumTransform().m_vTranslation.m_fY, 7.0f);
    ASSERT_NE(manager->GetAccumRoot(), nullptr);
    EXPECT_EQ(manager->GetAccumRoot()->GetLocalTransform().m_kTranslate.m_fY, 7.0f);

    // A non-cumulative manager replaces it: the old one's handler leaves the node with it.
    ZrRefPtr<ZrEngineControllerManager> old(manager);
    ZrEngineControllerManager* plain = m_kParent->CreateControllerManager(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, old.Get());
    EXPECT_EQ(AccumHandlerOf(m_kParent.Get()), nullptr);
    EXPECT_EQ(old->GetNode(), nullptr);

    ASSERT_TRUE(m_kParent->CreateControllerManager(true)->IsCumulative());
    m_kParent->ReleaseControllerManager();
    EXPECT_EQ(AccumHandlerOf(m_kParent.Get()), nullptr);
}

TEST_F(ZrEntityTest, ComponentsHearTheManagerSwitchAndARefusalDetaches)
{
    ZrRefPtr<ManagerHookComponent> willing(new ManagerHookComponent);
    ZrRefPtr<ManagerHookComponent> refusing(new ManagerHookComponent);
    refusing->m_bAccept = false;
    ASSERT_TRUE(m_kParent->AttachComponent(willing.Get()));
    ASSERT_TRUE(m_kParent->AttachComponent(refusing.Get()));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrEngineControllerManager* manager = m_kParent->CreateControllerManager(false);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "failed handling a controller manager switch and will be detached"),
              1u);
    ASSERT_EQ(willing->m_kSeen.size(), 1u);
    EXPECT_EQ(willing->m_kSeen[0], manager);
    EXPECT_EQ(refusing->m_kSeen.size(), 1u);
    EXPECT_EQ(refusing->GetOwner(), nullptr);
    EXPECT_EQ(willing->GetOwner(), m_kParent.Get());

    m_kParent->ReleaseControllerManager();
    ASSERT_EQ(willing->m_kSeen.size(), 2u);
    EXPECT_EQ(willing->m_kSeen[1], nullptr);
    EXPECT_EQ(refusing->m_kSeen.size(), 1u);
}

TEST_F(ZrEntityTest, ANewSceneObjectGetsAManagerOfTheSameFlag)
{
    ZrRefPtr<ZrEngineControllerManager> first(m_kParent->CreateControllerManager(false));
    ZrRefPtr<ZrSceneObject> replacement = MakeSceneObject();
    ASSERT_TRUE(m_kParent->SetSceneObject(replacement.Get()));
    ZrEngineControllerManager* second = m_kParent->GetControllerManager();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_FALSE(second->IsCumulative());
    EXPECT_EQ(second->GetNode(), replacement->GetSceneGraphRoot());
    EXPECT_EQ(first->GetNode(), nullptr);
    EXPECT_TRUE(replacement->IsAnimated());
}

TEST_F(ZrEntityTest, WithoutASceneObjectNoManagerIsMade)
{
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(bare->CreateControllerManager(false), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "has no scene object to animate"), 1u);
}

TEST_F(ZrEntityTest, TheLastReferenceLetsTheManagerGo)
{
    ZrRefPtr<HookEntity> cone(new HookEntity("Cone", &m_strJournal));
    ASSERT_TRUE(cone->SetSceneObject(MakeSceneObject().Get()));
    ZrRefPtr<ZrEngineControllerManager> manager(cone->CreateControllerManager(false));
    cone = nullptr;
    EXPECT_EQ(manager->GetNode(), nullptr);
    EXPECT_EQ(manager->GetRefCount(), 1u);
}
