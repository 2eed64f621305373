// ZrPhysicsScene: creation over a stream scene, the SDK scene's life, attaching objects, stepping and contacts.
#include "physics/ZrPhysicsScene.h"

#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsCloth.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrTagList.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
void BuildPhysicsScene(ZrRttiGenericClass* type)
{
    using S = ZrPhysicsScene;
    ZrRttiRegisterMethod<S, &S::GetUpdateTimings>(type, "GetUpdateTimings");
    ZrRttiRegisterMethod<S, &S::SetUpdateTimings>(type, "SetUpdateTimings");
    ZrRttiRegisterMethod<S, &S::AttachPhysicsObject>(type, "AttachPhysicsObject");
    ZrRttiRegisterMethod<S, &S::DetachPhysicsObject>(type, "DetachPhysicsObject");
    ZrRttiRegisterMethod<S, &S::DetachAllPhysicsObjects>(type, "DetachAllPhysicsObjects");
    ZrRttiRegisterMethod<S, &S::GetPhysicsObjectByRtti>(type, "GetPhysicsObjectByRtti");
    ZrRttiRegisterMethod<S, &S::GetPhysicsObjectByName>(type, "GetPhysicsObjectByName");
    ZrRttiRegisterMethod<S, &S::GetPhysicsObjectByTag>(type, "GetPhysicsObjectByTag");
    ZrRttiRegisterMethod<S, &S::IsDebugRenderEnabled>(type, "IsDebugRenderEnabled");
    ZrRttiRegisterMethod<S, &S::SetDebugRenderEnabled>(type, "SetDebugRenderEnabled");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsScene, "ZrPhysicsScene", ZrObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsScene, 6, BuildPhysicsScene)

ZrPhysicsScene::ZrPhysicsScene()
{
    m_kContactBuffer.reserve(CONTACT_BUFFER_BYTES);
}

ZrPhysicsScene::~ZrPhysicsScene()
{
    DetachAllPhysicsObjects();
    if (m_pNxScene) {
        if (ZrPhysicsManager* manager = ZrPhysicsManager::Get()) {
            manager->LockSdk();
            manager->GetSdk()->ReleaseScene(*m_pNxScene);
            manager->UnlockSdk();
        }
        m_pNxScene = nullptr;
    }
}

ZrRefPtr<ZrPhysicsScene> ZrPhysicsScene::Create(ZrPhysXStreamScene* streamScene, bool initialize)
{
    ZrRefPtr<ZrPhysicsScene> scene(new ZrPhysicsScene());
    scene->AdoptStreamScene(streamScene);
    if (initialize && !scene->Initialize()) {
        scene->Deinitialize();
        return nullptr;
    }
    return scene;
}

void ZrPhysicsScene::AdoptStreamScene(ZrPhysXStreamScene* streamScene)
{
    DetachAllPhysicsObjects();
    m_spStreamScene = streamScene;
    m_pSceneDesc = streamScene ? streamScene->GetMutableDesc() : nullptr;
    if (!streamScene)
        return;
    for (const auto& entry : streamScene->GetActors()) {
        ZrRefPtr<ZrPhysicsActor> actor = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(),
                                                                          entry.second.Get());
        if (actor)
            AttachPhysicsObject(actor.Get());
    }
    for (const auto& entry : streamScene->GetCloths()) {
        ZrRefPtr<ZrPhysicsCloth> cloth =
            ZrPhysicsCloth::CreateFromStream(ZrPhysicsCloth::GetStaticRtti(), entry.second.Get(), nullptr);
        if (cloth)
            AttachPhysicsObject(cloth.Get());
    }
}

ZrRefPtr<ZrPhysicsScene> ZrPhysicsScene::Copy() const
{
    ZrRefPtr<ZrPhysicsScene> copy(new ZrPhysicsScene());
    copy->m_spStreamScene = m_spStreamScene;
    copy->m_pSceneDesc = m_pSceneDesc;
    copy->m_bDebugRender = m_bDebugRender;
    std::vector<std::pair<const ZrPhysicsActor*, ZrPhysicsActor*>> pairs;
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects) {
        const ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(object.Get());
        if (!actor)
            continue;
        ZrRefPtr<ZrPhysicsActor> made =
            actor->GetStreamActor() ? ZrPhysicsActor::CreateFromStream(actor->GetRtti(), actor->GetStreamActor())
                                    : nullptr;
        if (!made || !copy->AttachPhysicsObject(made.Get())) {
            ZR_LOG_ERROR("Cannot create a copy of %s\n", actor->GetDebugName().CStr());
            return nullptr;
        }
        made->SetName(actor->GetName());
        made->SetTags(actor->GetTags());
        // Into the copy's own descriptions: made where the original stands, moving as it moves.
        if (actor->IsDynamic()) {
            ZrTransform pose;
            actor->GetTransform(pose);
            made->SetTransform(pose);
            made->SetLinearVelocity(actor->GetLinearVelocity());
            made->SetAngularVelocity(actor->GetAngularVelocity());
        }
        pairs.emplace_back(actor, made.Get());
    }
    if (!m_pNxScene)
        return copy;
    if (!copy->Initialize()) {
        copy->Deinitialize();
        return nullptr;
    }
    // Through the SDK actors: the descriptions are shared with the original's.
    for (const auto& pair : pairs) {
        NxActor* from = pair.first->GetNxActor();
        NxActor* to = pair.second->GetNxActor();
        if (!from || !to || !from->IsDynamic() || !to->IsDynamic())
            continue;
        to->SetGlobalPose(from->GetGlobalPose());
        // What game code may have changed since the description: the damping and the angular limit.
        to->SetLinearDamping(from->GetLinearDamping());
        to->SetAngularDamping(from->GetAngularDamping());
        to->SetMaxAngularVelocity(from->GetMaxAngularVelocity());
        to->SetLinearVelocity(from->GetLinearVelocity());
        to->SetAngularVelocity(from->GetAngularVelocity());
        if (from->IsSleeping())
            to->PutToSleep();
    }
    return copy;
}

bool ZrPhysicsScene::Initialize()
{
    const ZrString8 name = GetDebugName();
    if (m_pNxScene) {
        ZR_LOG_ERROR("The physics data of %s has already been initialized\n", name.CStr());
        return false;
    }
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager) {
        ZR_LOG_ERROR("Cannot initialize the physics data of %s: ZrPhysicsManager has not been initialized\n",
                     name.CStr());
        return false;
    }
    manager->LockSdk();
    m_pNxScene = m_pSceneDesc ? manager->GetSdk()->CreateScene(*m_pSceneDesc) : nullptr;
    if (!m_pNxScene) {
        manager->UnlockSdk();
        ZR_LOG_ERROR("Cannot initialize the physics data of %s: cannot create a NxScene\n", name.CStr());
        return false;
    }
    m_pNxScene->userData = this;
    m_pNxScene->SetUserContactReport(&m_kContactReport);
    // The file's materials first: the shapes name them by index.
    for (const auto& material : m_spStreamScene->GetMaterials())
        if (material.second->GetDesc())
            m_pNxScene->CreateMaterial(*material.second->GetDesc(), material.first);
    for (const NxActorGroupPair& pair : m_spStreamScene->GetActorGroupPairs())
        m_pNxScene->SetActorGroupPairFlags(pair.group0, pair.group1, pair.flags);
    for (const ZrPhysXCollisionGroupPair& pair : m_spStreamScene->GetCollisionGroupPairs())
        m_pNxScene->SetGroupCollisionFlag(pair.group0, pair.group1, pair.enable);
    if (const ZrPhysXFilterSettings* filter = m_spStreamScene->GetFilter()) {
        m_pNxScene->SetFilterOps(filter->filterOp0, filter->filterOp1, filter->filterOp2);
        m_pNxScene->SetFilterBool(filter->filterBool);
        m_pNxScene->SetFilterConstant0(filter->groupMask0);
        m_pNxScene->SetFilterConstant1(filter->groupMask1);
    }
    manager->UnlockSdk();

    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (!object->InitializePhysicsData()) {
            ZR_LOG_ERROR("Cannot initialize the physics data of %s in %s\n", object->GetDebugName().CStr(),
                         name.CStr());
            object->ReleasePhysicsData();
            return false;
        }
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (!object->LinkPhysicsData()) {
            ZR_LOG_ERROR("Cannot link the physics data of %s in %s\n", object->GetDebugName().CStr(), name.CStr());
            return false;
        }
    return true;
}

bool ZrPhysicsScene::Deinitialize()
{
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager) {
        ZR_LOG_ERROR("Cannot deinitialize %s: ZrPhysicsManager has not been initialized\n", GetDebugName().CStr());
        return false;
    }
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (!object->ReleasePhysicsData()) {
            ZR_LOG_ERROR("Cannot release the physics data of %s in %s\n", object->GetDebugName().CStr(),
                         GetDebugName().CStr());
            return false;
        }
    if (m_pNxScene) {
        manager->LockSdk();
        manager->GetSdk()->ReleaseScene(*m_pNxScene);
        manager->UnlockSdk();
        m_pNxScene = nullptr;
    }
    return true;
}

void ZrPhysicsScene::Simulate(f32 elapsed)
{
    if (!m_pNxScene) {
        ZR_LOG_WARNING("Cannot simulate %s: not initialized\n", GetDebugName().CStr());
        return;
    }
    if (elapsed < 0.0f) {
        ZR_LOG_WARNING("Cannot simulate %s: negative elapsed time\n", GetDebugName().CStr());
        return;
    }
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(object.Get());
        if (actor && actor->IsSource() && actor->GetTransformHandler())
            actor->GetTransformHandler()->PushToActor();
    }
    m_pNxScene->Simulate(elapsed);
}

void ZrPhysicsScene::FetchResults()
{
    if (!m_pNxScene) {
        ZR_LOG_WARNING("Cannot simulate %s: not initialized\n", GetDebugName().CStr());
        return;
    }
    m_pNxScene->FlushStream();
    m_pNxScene->FetchResults(true);
    std::vector<ZrEntity*> moved;
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(object.Get());
        if (!actor)
            continue;
        if (actor->IsDestination() && actor->GetTransformHandler())
            actor->GetTransformHandler()->PullFromActor();
        ZrEntity* entity = actor->GetTargetEntity();
        if (entity && std::find(moved.begin(), moved.end(), entity) == moved.end())
            moved.push_back(entity);
    }
    // The replay keeps where the physics put each entity, once per entity however many actors move it.
    for (ZrEntity* entity : moved)
        if (ZrReplayTimeLineInterfaceTransform* replay = entity->GetReplayTransformInterface())
            replay->RecordTransform();
    // Held apart: a first update may create a cloth, which the list must not see change under it.
    std::vector<ZrRefPtr<ZrPhysicsCloth>> cloths;
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (ZrPhysicsCloth* cloth = ZrRttiKindCast<ZrPhysicsCloth>(object.Get()))
            if (cloth->GetTargetMesh() || cloth->IsTargetMeshDeferred())
                cloths.emplace_back(cloth);
    for (const ZrRefPtr<ZrPhysicsCloth>& cloth : cloths)
        cloth->UpdateTargetMesh();
    DispatchContacts();
}

void ZrPhysicsScene::RecordContact(const void* record, u32 bytes)
{
    m_kContactOffsets.push_back(u32(m_kContactBuffer.size()));
    const u8* first = static_cast<const u8*>(record);
    m_kContactBuffer.insert(m_kContactBuffer.end(), first, first + bytes);
}

void ZrPhysicsScene::ContactReport::OnContactNotify(NxContactPair& pair, u32 events)
{
    // An actor released during the step has no wrapper left to name.
    if (!pair.actors[0] || !pair.actors[1] || !pair.actors[0]->userData || !pair.actors[1]->userData)
        return;
    m_kScene.m_kContactOffsets.push_back(u32(m_kScene.m_kContactBuffer.size()));
    ZrPhysicsContactPair::Serialize(m_kScene.m_kContactBuffer, events, pair);
}

void ZrPhysicsScene::DispatchContacts()
{
    for (u32 offset : m_kContactOffsets)
        m_kContactDelegates.Invoke2Pointers(this, m_kContactBuffer.data() + offset);
    m_kContactOffsets.clear();
    m_kContactBuffer.clear();
}

bool ZrPhysicsScene::AttachPhysicsObject(ZrPhysicsObject* object)
{
    if (!object)
        return false;
    if (object->m_pPhysicsScene) {
        ZR_LOG_ERROR("Cannot attach %s to %s: already attached to %s\n", object->GetDebugName().CStr(),
                     GetDebugName().CStr(), object->m_pPhysicsScene->GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrPhysicsObject> held(object);
    object->m_pPhysicsScene = this;
    if (m_pNxScene && (!object->InitializePhysicsData() || !object->LinkPhysicsData())) {
        ZR_LOG_ERROR("Cannot initialize the physics data of %s in %s\n", object->GetDebugName().CStr(),
                     GetDebugName().CStr());
        object->ReleasePhysicsData();
        object->m_pPhysicsScene = nullptr;
        return false;
    }
    m_kObjects.push_back(held);
    return true;
}

bool ZrPhysicsScene::DetachPhysicsObject(ZrPhysicsObject* object)
{
    if (!object)
        return false;
    if (object->m_pPhysicsScene != this) {
        if (object->m_pPhysicsScene)
            ZR_LOG_ERROR("Cannot detach %s from %s: already attached to %s\n", object->GetDebugName().CStr(),
                         GetDebugName().CStr(), object->m_pPhysicsScene->GetDebugName().CStr());
        else
            ZR_LOG_ERROR("Cannot detach %s from %s: not attached\n", object->GetDebugName().CStr(),
                         GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrPhysicsObject> held(object);
    bool released = true;
    if (m_pNxScene && !object->ReleasePhysicsData()) {
        ZR_LOG_ERROR("Cannot release the physics data of %s in %s\n", object->GetDebugName().CStr(),
                     GetDebugName().CStr());
        released = false;
    }
    object->m_pPhysicsScene = nullptr;
    for (auto it = m_kObjects.begin(); it != m_kObjects.end(); ++it)
        if (it->Get() == object) {
            m_kObjects.erase(it);
            break;
        }
    return released;
}

void ZrPhysicsScene::DetachAllPhysicsObjects()
{
    while (!m_kObjects.empty())
        DetachPhysicsObject(m_kObjects.front().Get());
}

ZrPhysicsObject* ZrPhysicsScene::GetPhysicsObjectByRtti(const ZrRttiVirtualClass* type) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (type && ZrRttiClass::IsKindOf(object->GetRtti(), type))
            return object.Get();
    return nullptr;
}

ZrPhysicsObject* ZrPhysicsScene::GetPhysicsObjectByName(const ZrStringBase8& name) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects) {
        const ZrString8& own = object->GetName();
        if (own.Length() == name.Length() && std::memcmp(own.CStr(), name.CStr(), name.Length()) == 0)
            return object.Get();
    }
    return nullptr;
}

ZrPhysicsObject* ZrPhysicsScene::GetPhysicsObjectByTag(ZrLabel8 tag) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (ZrTagList::HasTag(object->GetTags(), tag))
            return object.Get();
    return nullptr;
}

void ZrPhysicsScene::GetUpdateTimings(f32& maxTimestep, u32& maxIter, bool& fixed) const
{
    u32 method = NX_TIMESTEP_FIXED;
    if (m_pNxScene) {
        m_pNxScene->GetTiming(maxTimestep, maxIter, method);
    } else if (m_pSceneDesc) {
        maxTimestep = m_pSceneDesc->maxTimestep;
        maxIter = m_pSceneDesc->maxIter;
        method = m_pSceneDesc->timeStepMethod;
    } else {
        const NxSceneDesc defaults;
        maxTimestep = defaults.maxTimestep;
        maxIter = defaults.maxIter;
        method = defaults.timeStepMethod;
    }
    fixed = method == NX_TIMESTEP_FIXED;
}

void ZrPhysicsScene::SetUpdateTimings(f32 maxTimestep, u32 maxIter, bool fixed)
{
    const u32 method = fixed ? NX_TIMESTEP_FIXED : NX_TIMESTEP_VARIABLE;
    if (m_pNxScene) {
        m_pNxScene->SetTiming(maxTimestep, maxIter, method);
    } else if (m_pSceneDesc) {
        m_pSceneDesc->maxTimestep = maxTimestep;
        m_pSceneDesc->maxIter = maxIter;
        m_pSceneDesc->timeStepMethod = method;
    }
}
