// ZrEntity tests: attachments and their hooks, scene object switches, descriptors with partial transforms,
// placement near a node, and attachments named in a descriptor that no level object carries.
#include "app/ZrEntity.h"

#include "app/ZrLevel.h"
#include "engine/main/EnUpdateProcess.h"
#include "scene/ZrActivity.h"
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
