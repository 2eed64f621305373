// ZrSceneObject tests: a level of three scene objects built from one scene file, placed by a scene instance; the
// descriptor's defaults and flags, effects with their listeners, entity attachments, level attach and positions.
#include "scene/ZrSceneObject.h"

#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnStream.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrActivity.h"
#include "scene/ZrEffect.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Root (at 5, 6, 7) { Body (a collision box of half extents 0.4) }.
std::string SaveObjectTestScene()
{
    EnPointer<EnNode> root(new EnNode);
    root->SetName("Root");
    root->SetTranslate(EnPoint3(5.0f, 6.0f, 7.0f));
    EnNode* body = new EnNode;
    body->SetName("Body");
    root->AttachChild(body);
    EnBoxBV* box = new EnBoxBV;
    for (f32& extent : box->m_afExtent)
        extent = 0.4f;
    (new EnCollisionData(body))->SetModelABV(box);
    const std::vector<u8> bytes = EnSaveObjects({root});
    return std::string(bytes.begin(), bytes.end());
}

std::string SceneObjectXml(const char* name, const char* x, const char* extra)
{
    return std::string("<object class=\"ZrSceneObject\" name=\"") + name + "\" " + extra +
           "><scene_graph class=\"ZrSceneGraph\" esf=\"grounds.esf\" root=\"Root\"/><translation value=\"" + x +
           " 0 0\"/></object>";
}

class CountingEffect : public ZrEffect
{
public:
    bool AttachToNode(ZrSceneGraphNode*) override
    {
        ++m_iAttached;
        return true;
    }
    bool DetachFromNode(ZrSceneGraphNode*) override
    {
        ++m_iDetached;
        return true;
    }
    int m_iAttached = 0;
    int m_iDetached = 0;
};

class CountingListener : public ZrSceneObject::EffectAttachmentListener
{
public:
    void OnEffectAttached(ZrEffect*, ZrSceneObject*) override { ++m_iAttached; }
    void OnEffectDetached(ZrEffect*, ZrSceneObject*) override { ++m_iDetached; }
    int m_iAttached = 0;
    int m_iDetached = 0;
};

class SceneObjectTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrTempFolderFixture::SetUp();
        WriteFile(Work() / "grounds.esf", SaveObjectTestScene());
        ZrEsfManager::Create();
        m_kFiles.Set(u"level.xml", "<stream>" + SceneObjectXml("First", "1", "") +
                                       SceneObjectXml("Second", "2", "shadow_caster=\"false\"") +
                                       SceneObjectXml("Third", "3", "fast_update=\"false\"") + "</stream>");
    }
    void TearDown() override
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    ZrSceneObject* Object(ZrGameStream& stream, const char* name)
    {
        return ZrSceneObject::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8(name)));
    }

    ZrMemoryXmlFiles m_kFiles;
};

void ExpectAt(ZrSceneGraphNode* node, f32 x, f32 scale)
{
    const ZrTransform local = node->GetLocalTransform();
    EXPECT_NEAR(local.m_vTranslation.m_fX, x, 1e-5f);
    EXPECT_EQ(local.m_vTranslation.m_fY, 0.0f);
    EXPECT_NEAR(local.m_fScale, scale, 1e-6f);
}
} // namespace

TEST_F(SceneObjectTest, ALevelOfThreeObjectsSharesOneSceneFile)
{
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"level.xml"), false)) << stream.GetLastErrorMessage().CStr();
    EXPECT_EQ(ZrEsfManager::Instance()->GetCachedCount(), 1u);
    ZrRefPtr<ZrEsf> once = ZrEsfManager::Find(ZrPath(u"grounds.esf"));
    EXPECT_EQ(once.Get(), ZrEsfManager::Find(ZrPath(u"grounds.esf")).Get());

    const char* names[] = {"First", "Second", "Third"};
    ZrLevel level;
    for (u32 i = 0; i < 3; ++i) {
        ZrSceneObject* object = Object(stream, names[i]);
        ASSERT_NE(object, nullptr) << names[i];
        // The descriptor's transform replaces the file's: rotation identity and scale 1 when not given.
        ExpectAt(object->GetSceneGraphRoot(), f32(i + 1), 1.0f);
        EXPECT_TRUE(object->GetSceneGraphRoot()->GetLocalRotation().IsEqual(ZrMat3::IDENTITY));
        EXPECT_NE(object->GetSceneGraphNode(ZrString8("Body")), nullptr);
        ASSERT_TRUE(level.AttachEntity(object));
        EXPECT_TRUE(level.GetMainRenderView()->HasScene(object->GetSceneGraphRoot()->GetEngineObject()));
        ZrVec3 position(9.0f, 9.0f, 9.0f);
        ASSERT_TRUE(ZrGameplayInterpreter::GetObjectPosition(object, &position));
        EXPECT_EQ(position.m_fX, f32(i + 1));
    }
    EXPECT_EQ(level.GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("Second")), Object(stream, "Second"));
    EXPECT_TRUE(Object(stream, "First")->IsShadowCaster());
    EXPECT_FALSE(Object(stream, "Second")->IsShadowCaster());
    EXPECT_TRUE(Object(stream, "Second")->IsShadowReceiver());

    // fast_update="false" asks for the engine's own update at every step.
    ZrUpdateContext context;
    ZrSceneObject* third = Object(stream, "Third");
    for (int step = 0; step < 2; ++step) {
        third->GetSceneGraph()->ClearUpdateRequests();
        third->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_TRANSFORMS);
        EXPECT_FALSE(third->IsFastUpdate());
        level.Update(context);
        EXPECT_EQ(third->GetSceneGraph()->GetPendingUpdates(), 0u);
    }
    ZrSceneObject* first = Object(stream, "First");
    first->GetSceneGraph()->ClearUpdateRequests();
    level.Update(context);
    EXPECT_EQ(first->GetSceneGraph()->GetPendingUpdates(), 0u);

    // A ray from above at x = 2 picks the second object's box, 50 - 0.4 away.
    ZrPickResults picked(ZrPickResults::PICK_NEAREST);
    for (const char* name : names)
        Object(stream, name)->Pick(ZrVec3(2.0f, 0.0f, 50.0f), ZrVec3(0.0f, 0.0f, -1.0f), picked);
    ASSERT_EQ(picked.GetCount(), 1u);
    EXPECT_EQ(picked.GetHit(0).m_pSceneObject, Object(stream, "Second"));
    EXPECT_NEAR(picked.GetHit(0).m_fDistance, 49.6f, 1e-4f);

    ASSERT_TRUE(level.DetachEntity(first));
    EXPECT_EQ(first->GetSceneGraphRoot()->GetEngineObject()->GetParent(), nullptr);
    EXPECT_FALSE(level.DetachEntity(first));
    EXPECT_EQ(level.GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("First")), nullptr);
}

TEST_F(SceneObjectTest, ASceneInstanceMovesEveryRootWithIt)
{
    m_kFiles.Set(u"placed.xml", "<stream><object class=\"ZrSceneInstance\" name=\"Grounds\" scene_path=\"level.xml\">"
                                "<translation value=\"10 0 0\"/><scale value=\"2\"/></object></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"placed.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrSceneInstance* instance = static_cast<ZrSceneInstance*>(stream.GetScene()->FindObjectByName(ZrString8("Grounds")));
    ASSERT_NE(instance, nullptr);
    ZrLinkProvider::Module* module = instance->GetActiveModule();
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->GetElementCount(), 3u);
    // Each object's own x: 1, 2 and 3 by its name.
    auto ownX = [](ZrSceneObject* object) { return f32(object->GetName().CStr()[0] == 'F' ? 1 : object->GetName().CStr()[0] == 'S' ? 2 : 3); };
    for (u32 i = 0; i < 3; ++i) {
        ZrSceneObject* object = ZrSceneObject::DynamicCast(module->GetElement(i));
        ASSERT_NE(object, nullptr);
        ExpectAt(object->GetSceneGraphRoot(), 10.0f + 2.0f * ownX(object), 2.0f);
    }
    // A new scale reaches every root at once; disabling gives the roots their own poses back.
    instance->Prop_SetScale(3.0f);
    ZrSceneObject* some = ZrSceneObject::DynamicCast(module->GetElement(0));
    ExpectAt(some->GetSceneGraphRoot(), 10.0f + 3.0f * ownX(some), 3.0f);
    ZrRefPtr<ZrLinkProvider::Module> kept(module);
    ASSERT_TRUE(instance->Disable());
    ExpectAt(some->GetSceneGraphRoot(), ownX(some), 1.0f);
    EXPECT_EQ(some->GetSceneGraphRoot()->GetTransformHandler(), nullptr);
}

TEST_F(SceneObjectTest, EffectsAndTheirListeners)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
    ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    ZrRefPtr<CountingEffect> a(new CountingEffect);
    ZrRefPtr<CountingEffect> b(new CountingEffect);
    EXPECT_TRUE(a->AttachToSceneObject(object.Get()));
    EXPECT_FALSE(a->AttachToSceneObject(object.Get()));
    EXPECT_FALSE(a->AttachToSceneObject(a.Get()));
    EXPECT_TRUE(b->AttachToSceneObject(object.Get()));
    EXPECT_EQ(object->GetEffectCount(), 2u);

    CountingListener listener;
    object->RegisterEffectAttachmentListener(&listener);
    EXPECT_EQ(listener.m_iAttached, 2);
    ASSERT_TRUE(object->UnregisterEffectAttachmentListener(&listener));
    EXPECT_EQ(listener.m_iDetached, 2);
    EXPECT_FALSE(object->UnregisterEffectAttachmentListener(&listener));

    // The last reference goes: every effect is detached first.
    object = nullptr;
    EXPECT_EQ(a->m_iDetached, 1);
    EXPECT_EQ(b->m_iDetached, 1);
    EXPECT_EQ(a->GetSceneObjectCount(), 0u);
}

TEST_F(SceneObjectTest, EntitiesOwnTheirSceneObjectsAndAttachmentsOrderTheirUpdates)
{
    ZrRefPtr<ZrEntity> parent(new ZrEntity);
    ZrRefPtr<ZrEntity> child(new ZrEntity);
    EXPECT_FALSE(parent->SetSceneObject(nullptr));
    ZrRefPtr<ZrSceneObject> parentObject(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject> childObject(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
    ASSERT_TRUE(parentObject->StreamInit(descriptor.Get(), nullptr));
    ASSERT_TRUE(childObject->StreamInit(descriptor.Get(), nullptr));
    ASSERT_TRUE(parent->SetSceneObject(parentObject.Get()));
    ASSERT_TRUE(child->SetSceneObject(childObject.Get()));
    EXPECT_EQ(parentObject->GetEntity(), parent.Get());

    ZrRefPtr<ZrActivity> activity(new ZrActivity);
    ASSERT_TRUE(activity->AttachEntity(parent.Get(), 4));
    ASSERT_TRUE(activity->AttachEntity(child.Get(), 4));
    parentObject->Prop_SetTranslation(ZrVec3(1.0f, 0.0f, 0.0f));
    childObject->Prop_SetTranslation(ZrVec3(3.0f, 0.0f, 0.0f));
    ZrEntityAttachment attachment(parent.Get(), parentObject->GetSceneGraphRoot(), child.Get(),
                                  childObject->GetSceneGraphRoot());
    u32 priority = 0;
    ASSERT_TRUE(activity->GetEntityPriority(child.Get(), &priority));
    EXPECT_EQ(priority, 5u);
    EXPECT_NEAR(attachment.GetOffset().m_vTranslation.m_fX, 2.0f, 1e-6f);
    activity->DetachAllEntities();
}

TEST_F(SceneObjectTest, ClassTestsAnswerOnlyForTheirClassAndItsKinds)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
    ZrRefPtr<CountingEffect> effect(new CountingEffect);
    ZrRefPtr<ZrSceneInstance> instance(new ZrSceneInstance);
    ZrRefPtr<ZrEntity> entity(new ZrEntity);
    const struct
    {
        ZrObject* m_pObject;
        bool m_bSceneObject;
        bool m_bSceneInstance;
        const char* m_pName;
    } cases[] = {{nullptr, false, false, "null"},
                 {object.Get(), true, false, "scene object"},
                 {effect.Get(), true, false, "effect"},
                 {instance.Get(), false, true, "scene instance"},
                 {entity.Get(), false, false, "entity"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZrSceneObject::DynamicCast(c.m_pObject) != nullptr, c.m_bSceneObject) << c.m_pName;
        EXPECT_EQ(ZrSceneInstance::DynamicCast(c.m_pObject) != nullptr, c.m_bSceneInstance) << c.m_pName;
        if (c.m_bSceneObject) {
            EXPECT_EQ(static_cast<ZrObject*>(ZrSceneObject::DynamicCast(c.m_pObject)), c.m_pObject) << c.m_pName;
        }
    }
}
