// ZrSceneObject tests: a level of three scene objects built from one scene file, placed by a scene instance; the
// descriptor's defaults and flags, effects with their listeners, entity attachments, level attach and positions;
// picks over random scenes as they change, against the element-by-element walk.
#include "scene/ZrSceneObject.h"

#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnStream.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrEffect.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
    bool AttachAffectedNode(ZrSceneGraphNode*) override
    {
        ++m_iAttached;
        return true;
    }
    bool DetachAffectedNode(ZrSceneGraphNode*) override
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
    EXPECT_TRUE(a->AttachAffectedObject(object.Get()));
    EXPECT_FALSE(a->AttachAffectedObject(object.Get()));
    EXPECT_FALSE(a->AttachAffectedObject(a.Get()));
    EXPECT_TRUE(b->AttachAffectedObject(object.Get()));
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
    EXPECT_EQ(a->GetAffectedObjectCount(), 0u);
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

namespace
{
// A small deterministic generator for the random scenes (values in [lo, hi]).
struct SceneDraws
{
    u32 m_uState;
    f32 Next(f32 lo, f32 hi)
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return lo + (hi - lo) * f32(m_uState >> 8) / f32(1u << 24);
    }
    u32 Below(u32 n) { return u32(Next(0.0f, f32(n) - 0.001f)); }
};

// One engine volume of a random kind: an aligned box, a turned box, a sphere or a capsule.
EnBoundingVolume* RandomVolume(SceneDraws& draws)
{
    switch (draws.Below(4)) {
    case 0:
    case 1: {
        EnBoxBV* box = new EnBoxBV;
        box->m_kCenter = EnPoint3(draws.Next(-1.0f, 1.0f), draws.Next(-1.0f, 1.0f), draws.Next(-1.0f, 1.0f));
        for (f32& extent : box->m_afExtent)
            extent = draws.Next(0.2f, 2.0f);
        if (draws.Below(2)) {
            const f32 a = draws.Next(-3.0f, 3.0f);
            box->m_akAxis[0] = EnPoint3(std::cos(a), std::sin(a), 0.0f);
            box->m_akAxis[1] = EnPoint3(-std::sin(a), std::cos(a), 0.0f);
        }
        return box;
    }
    case 2:
        return new EnSphereBV(EnPoint3(draws.Next(-1.0f, 1.0f), 0.0f, 0.0f), draws.Next(0.2f, 2.0f));
    default: {
        EnCapsuleBV* capsule = new EnCapsuleBV;
        capsule->SetExtent(draws.Next(1.0f, 3.0f));
        capsule->SetRadius(draws.Next(0.2f, 1.0f));
        return capsule;
    }
    }
}

// A scene object of one or two colliding nodes at a random place, updated so that its world volumes stand.
ZrRefPtr<ZrSceneObject> RandomPickObject(SceneDraws& draws, ZrUpdateContext& context)
{
    EnNode* root = new EnNode;
    (new EnCollisionData(root))->SetModelABV(RandomVolume(draws));
    if (draws.Below(2)) {
        EnNode* child = new EnNode;
        child->SetTranslate(EnPoint3(draws.Next(-3.0f, 3.0f), draws.Next(-3.0f, 3.0f), 0.0f));
        root->AttachChild(child);
        (new EnCollisionData(child))->SetModelABV(RandomVolume(draws));
    }
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
    descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
    const ZrVec3 place(draws.Next(-20.0f, 20.0f), draws.Next(-20.0f, 20.0f), draws.Next(-2.0f, 2.0f));
    descriptor->Prop_SetTranslation(place);
    descriptor->Prop_SetScale(draws.Next(0.5f, 2.0f));
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
    object->StreamInit(descriptor.Get(), nullptr);
    object->Update(context);
    return object;
}

// The pick walk element by element, written out plainly: each element's world volumes through their type, then
// its mesh.
void ElementWalkPick(ZrSceneObject* object, const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results)
{
    ZrCollisionObject* collision = object->GetSceneGraph()->GetCollisionObject(false);
    if (!collision)
        return;
    const EnPoint3 from(origin.m_fX, origin.m_fY, origin.m_fZ);
    const EnPoint3 way(direction.m_fX, direction.m_fY, direction.m_fZ);
    for (u32 i = 0; i < collision->GetElementCount(); ++i) {
        ZrCollisionObject::Element* element = collision->GetElement(i);
        for (const ZrRefPtr<ZrBoundingVolume>& volume : ZrCollisionObject::GetVolumes(element, true)) {
            EnPickHit record;
            if (!volume || !volume->GetEngineVolume() ||
                !ZrCollisionUtils::FindRayVolumeIntersection(*volume->GetEngineVolume(), from, way, record))
                continue;
            ZrPickHit hit;
            hit.m_fDistance = record.m_fDistance;
            hit.m_kPoint = ZrVec3(record.m_kPoint.m_fX, record.m_kPoint.m_fY, record.m_kPoint.m_fZ);
            hit.m_kNormal = ZrVec3(record.m_kNormal.m_fX, record.m_kNormal.m_fY, record.m_kNormal.m_fZ);
            results.AddHit(hit, element, object, collision);
        }
    }
}
} // namespace

// Random scenes whose objects move, arrive, leave and get volumes added in code: every ray picks, hit for hit, what
// the element-by-element walk picks.
TEST(ScenePickTest, PicksMatchTheElementWalkWhileObjectsMoveArriveAndLeave)
{
    ZrTestStartSceneFramework();
    SceneDraws draws{20261218};
    ZrUpdateContext context;
    std::vector<ZrRefPtr<ZrSceneObject>> objects;
    for (u32 i = 0; i < 40; ++i)
        objects.push_back(RandomPickObject(draws, context));
    u32 hits = 0;
    for (u32 round = 0; round < 60; ++round) {
        // One change a round.
        ZrRefPtr<ZrSceneObject>& chosen = objects[draws.Below(u32(objects.size()))];
        switch (round % 4) {
        case 0:
            chosen->GetSceneGraphRoot()->SetLocalTranslation(
                ZrVec3(draws.Next(-20.0f, 20.0f), draws.Next(-20.0f, 20.0f), draws.Next(-2.0f, 2.0f)));
            chosen->GetSceneGraphRoot()->SetLocalScale(draws.Next(0.5f, 2.0f));
            chosen->Update(context);
            break;
        case 1:
            objects.push_back(RandomPickObject(draws, context));
            break;
        case 2:
            chosen = objects.back();
            objects.pop_back();
            break;
        default: {
            ZrRefPtr<ZrBoundingVolume> added(draws.Below(2) ? static_cast<ZrBoundingVolume*>(new ZrBoxBoundingVolume)
                                                            : new ZrSphereBoundingVolume);
            ZrCollisionObject::AddBoundingVolume(chosen->GetSceneGraph()->GetCollisionObject(true), added.Get());
            chosen->GetSceneGraphRoot()->SetLocalTranslation(chosen->GetSceneGraphRoot()->GetLocalTranslation());
            chosen->Update(context);
            break;
        }
        }
        for (u32 ray = 0; ray < 20; ++ray) {
            const ZrVec3 origin(draws.Next(-25.0f, 25.0f), draws.Next(-25.0f, 25.0f), draws.Next(5.0f, 15.0f));
            // Half the rays aim at an object, so that hits come often.
            ZrVec3 target(draws.Next(-25.0f, 25.0f), draws.Next(-25.0f, 25.0f), 0.0f);
            if (ray % 2)
                target = objects[draws.Below(u32(objects.size()))]->GetSceneGraphRoot()->GetLocalTranslation();
            ZrVec3 direction(target.m_fX - origin.m_fX, target.m_fY - origin.m_fY, target.m_fZ - origin.m_fZ);
            direction.Unitize();
            ZrPickResults got(ZrPickResults::PICK_ALL_SORTED);
            ZrPickResults expected(ZrPickResults::PICK_ALL_SORTED);
            for (const ZrRefPtr<ZrSceneObject>& object : objects) {
                EXPECT_TRUE(object->Pick(origin, direction, got));
                ElementWalkPick(object.Get(), origin, direction, expected);
            }
            ASSERT_EQ(got.GetCount(), expected.GetCount()) << round << " " << ray;
            for (u32 i = 0; i < got.GetCount(); ++i) {
                const ZrPickHit& a = got.GetHit(i);
                const ZrPickHit& b = expected.GetHit(i);
                EXPECT_EQ(a.m_fDistance, b.m_fDistance);
                const std::pair<ZrVec3, ZrVec3> pairs[] = {{a.m_kPoint, b.m_kPoint}, {a.m_kNormal, b.m_kNormal}};
                for (const auto& pair : pairs) {
                    EXPECT_EQ(pair.first.m_fX, pair.second.m_fX);
                    EXPECT_EQ(pair.first.m_fY, pair.second.m_fY);
                    EXPECT_EQ(pair.first.m_fZ, pair.second.m_fZ);
                }
                EXPECT_EQ(a.m_pElement, b.m_pElement);
                EXPECT_EQ(a.m_pSceneObject, b.m_pSceneObject);
            }
            hits += got.GetCount();
        }
    }
    EXPECT_GT(hits, 200u);
}

// A volume added in code replaces the collision data's world volume: the elements that wrapped the old one keep an
// empty entry, never the freed volume, and a pick still runs over every element.
TEST(ScenePickTest, AVolumeAddedInCodeLeavesNoWrapperOfTheReplacedWorldVolume)
{
    ZrTestStartSceneFramework();
    EnNode* root = new EnNode;
    (new EnCollisionData(root))->SetModelABV(new EnSphereBV(EnPoint3(0.0f, 0.0f, 0.0f), 1.0f));
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(root));
    ZrCollisionObject* collision = graph->GetCollisionObject(true);
    ASSERT_EQ(collision->GetElementCount(), 1u);
    ASSERT_TRUE(ZrCollisionObject::GetVolumes(collision->GetElement(0), true)[0]);
    ZrRefPtr<ZrBoxBoundingVolume> first(new ZrBoxBoundingVolume);
    ZrRefPtr<ZrSphereBoundingVolume> second(new ZrSphereBoundingVolume);
    ZrCollisionObject::AddBoundingVolume(collision, first.Get());
    ZrCollisionObject::AddBoundingVolume(collision, second.Get());
    ASSERT_EQ(collision->GetElementCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        const ZrCollisionObject::VolumeList& world = ZrCollisionObject::GetVolumes(collision->GetElement(i), true);
        ASSERT_EQ(world.size(), 1u) << i;
        // The data's world volume is a union now: no element wraps a volume of its own.
        EXPECT_FALSE(world[0]) << i;
    }
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    EXPECT_TRUE(graph->Pick(ZrVec3(0.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.0f, -1.0f), results, nullptr));
    EXPECT_EQ(results.GetCount(), 0u);
}

// A tree of one to four colliding nodes in a column: a ray down the column hits every node's volume once, nearest
// first, whether the object keeps its few walk steps in place or many in its list.
TEST(ScenePickTest, EveryCollidingNodeOfAColumnIsHitOnceNearestFirst)
{
    ZrTestStartSceneFramework();
    for (u32 count = 1; count <= 4; ++count) {
        EnNode* root = new EnNode;
        EnNode* parent = root;
        for (u32 i = 0; i < count; ++i) {
            EnNode* node = i == 0 ? root : new EnNode;
            if (i > 0) {
                node->SetTranslate(EnPoint3(0.0f, 0.0f, -3.0f));
                parent->AttachChild(node);
            }
            (new EnCollisionData(node))->SetModelABV(new EnSphereBV(EnPoint3(0.0f, 0.0f, 0.0f), 1.0f));
            parent = node;
        }
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ZrUpdateContext context;
        object->Update(context);
        ZrCollisionObject* collision = object->GetSceneGraph()->GetCollisionObject(true);
        ASSERT_EQ(collision->GetElementCount(), count);
        ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
        EXPECT_TRUE(object->Pick(ZrVec3(0.0f, 0.0f, 10.0f), ZrVec3(0.0f, 0.0f, -1.0f), results));
        ASSERT_EQ(results.GetCount(), count);
        for (u32 i = 0; i < count; ++i) {
            // Sphere i is centred at z = -3i, so the ray enters it at 10 + 3i - 1.
            EXPECT_FLOAT_EQ(results.GetHit(i).m_fDistance, 9.0f + 3.0f * f32(i)) << count << " " << i;
            EXPECT_EQ(results.GetHit(i).m_pElement, collision->GetElement(i)) << count << " " << i;
        }
    }
}
