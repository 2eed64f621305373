// EnAVObject: the leaf forms of the update passes, property accumulation, cloning, comparison and stream steps of
// every scene-graph object.
#include "engine/main/EnAVObject.h"

#include "engine/main/EnCollisionObject.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>


namespace
{
EnPointer<EnUpdateProcess> s_spDefaultProcess;
thread_local u32 t_uParentChanges = 0;
}

EnAVObject::EnAVObject() = default;

EnAVObject::~EnAVObject()
{
    m_kProperties.RemoveAll();
    // A collision object held elsewhere too keeps no pointer to this object.
    if (auto* pkCollision = static_cast<EnCollisionObject*>(
            EnObject::IsKindOf(&EnClassRecords::EnCollisionObject, m_spCollisionObject));
        pkCollision && pkCollision->GetSceneObject() == this)
        pkCollision->ForgetSceneObject();
    m_spCollisionObject = nullptr;
}

//-----------------------------------------------------------------------------
// update
//-----------------------------------------------------------------------------

void EnAVObject::SetDefaultUpdateProcess(EnUpdateProcess* pkProcess)
{
    s_spDefaultProcess = pkProcess;
}

EnUpdateProcess* EnAVObject::GetDefaultUpdateProcess()
{
    return s_spDefaultProcess;
}

void EnAVObject::Update(f32 fTime, bool bUpdateControllers)
{
    EnUpdateProcess* pkProcess = s_spDefaultProcess;
    if (!pkProcess)
        return;
    pkProcess->SetTime(fTime);
    pkProcess->SetUpdateControllers(bUpdateControllers);
    UpdateWithProcess(*pkProcess);
}

void EnAVObject::UpdateWithProcess(EnUpdateProcess& kProcess)
{
    kProcess.PreUpdate(this);
    UpdateDownwardPass(kProcess);
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
    kProcess.PostUpdate(this);
}

void EnAVObject::UpdateSelectedWithProcess(EnUpdateProcess& kProcess)
{
    kProcess.PreUpdate(this);
    UpdateSelectedDownwardPass(kProcess);
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
    kProcess.PostUpdate(this);
}

void EnAVObject::UpdateControllers(f32 fTime)
{
    UpdateObjectControllers(fTime, true);
}

void EnAVObject::UpdateObjectControllers(f32 fTime, bool bProperties)
{
    if (bProperties)
        for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
            if (pkNode->m_pkElement && pkNode->m_pkElement->GetControllers())
                pkNode->m_pkElement->Update(fTime);
    for (EnTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        pk->Update(fTime);
}

void EnAVObject::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    if (kProcess.GetUpdateControllers())
        UpdateObjectControllers(kProcess.GetTime(), true);
    UpdateWorldData();
    UpdateWorldBound();
}

void EnAVObject::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    UpdateObjectControllers(kProcess.GetTime(), GetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS));
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS)) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void EnAVObject::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    EnAVObject::UpdateSelectedDownwardPass(kProcess);
}

void EnAVObject::UpdateWorldData()
{
    if (m_pkParent)
        m_kWorld = m_pkParent->GetWorldTransform() * m_kLocal;
    else
        m_kWorld = m_kLocal;
    // The collision data follows: its world volume is placed from the new world transform.
    if (EnCollisionObject* pkCollision = static_cast<EnCollisionObject*>(
            EnObject::IsKindOf(&EnClassRecords::EnCollisionObject, m_spCollisionObject)))
        pkCollision->UpdateWorldData();
}

EnAVObject* EnAVObject::GetObjectByName(const EnFixedString& kName)
{
    return !kName.IsNull() && kName == GetName() ? this : nullptr;
}

void EnAVObject::CollectObjectsOfExactType(const EnRTTI* pkRTTI, EnPtrList<EnAVObject>& kList)
{
    if (GetRTTI() == pkRTTI)
        kList.AddTail(this);
}

bool EnAVObject::HasTransformController() const
{
    for (EnTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        if (pk->IsTransformController())
            return true;
    return false;
}

bool EnAVObject::HasPropertyControllers() const
{
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement && pkNode->m_pkElement->GetControllers())
            return true;
    return false;
}

void EnAVObject::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid)
{
    bRigid = !HasTransformController() && !GetFlag(FLAG_FORCE_TRANSFORMS);
    bool bUpdateTransforms = bTransforms || !bRigid;
    bool bPropertyControllers = HasPropertyControllers();
    bSelective = bPropertyControllers || bUpdateTransforms || GetControllers() != nullptr;
    SetFlag(FLAG_SELECTIVE_UPDATE, bSelective);
    SetFlag(FLAG_SELECTIVE_TRANSFORMS, bSelective && bUpdateTransforms);
    SetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS, bPropertyControllers);
    SetFlag(FLAG_SELECTIVE_RIGID, true);
}

void EnAVObject::UpdateProperties()
{
    EnPointer<EnPropertyState> spState;
    if (m_pkParent)
        spState = m_pkParent->PushLocalProperties();
    else
        spState = new EnPropertyState;
    UpdatePropertiesDownward(spState);
}

void EnAVObject::MarkEffectsChanged()
{
    // The root's mark is the one read; marks below it are cleared by nobody, so the walk never stops early.
    for (EnAVObject* object = this; object; object = object->m_pkParent)
        object->m_bEffectsChanged = true;
}

void EnAVObject::UpdateEffects()
{
    EnPointer<EnDynamicEffectState> spState;
    if (m_pkParent)
        spState = m_pkParent->GetEffectState();
    UpdateEffectsDownward(spState);
}

//-----------------------------------------------------------------------------
// properties
//-----------------------------------------------------------------------------

void EnAVObject::AddProperty(EnProperty* pkProperty)
{
    m_kProperties.AddHead(pkProperty);
}

EnProperty* EnAVObject::GetProperty(u32 uType) const
{
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement && pkNode->m_pkElement->Type() == uType)
            return pkNode->m_pkElement;
    return nullptr;
}

EnPointer<EnProperty> EnAVObject::RemoveProperty(u32 uType)
{
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement && pkNode->m_pkElement->Type() == uType)
            return m_kProperties.RemovePosRef(pkNode);
    return nullptr;
}

void EnAVObject::DetachProperty(EnProperty* pkProperty)
{
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext) {
        if (pkNode->m_pkElement == pkProperty) {
            m_kProperties.RemovePosRef(pkNode);
            return;
        }
    }
}

EnPointer<EnPropertyState> EnAVObject::MergeLocalProperties(EnPropertyState* pkState, bool bCopy)
{
    if (m_kProperties.IsEmpty())
        return pkState;
    EnPointer<EnPropertyState> spState(pkState);
    if (bCopy || !pkState)
        spState = pkState ? new EnPropertyState(*pkState) : new EnPropertyState;
    // Head to tail: of two properties of one type, the one added first ends up in the state.
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        spState->SetProperty(pkNode->m_pkElement);
    return spState;
}

//-----------------------------------------------------------------------------
// place in the graph
//-----------------------------------------------------------------------------

void EnAVObject::AttachParent(EnNode* pkParent)
{
    if (m_pkParent) {
        EnPointer<EnAVObject> spKeep(this);
        m_pkParent->DetachChild(this);
    }
    m_pkParent = pkParent;
    ++t_uParentChanges;
}

void EnAVObject::SetParentPointer(EnNode* pkParent)
{
    m_pkParent = pkParent;
    ++t_uParentChanges;
}

u32 EnAVObject::GetParentChangeCount()
{
    return t_uParentChanges;
}

void EnAVObject::Cull(EnCullingProcess& kProcess)
{
    if (!GetAppCulled())
        kProcess.ProcessObject(this);
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

void EnAVObject::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnAVObject*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_kLocal = m_kLocal;
    // Each clone goes to the head: the clone's list is the reverse of the source's.
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement)
            pk->m_kProperties.AddHead(static_cast<EnProperty*>(pkNode->m_pkElement->CreateSharedClone(kProcess)));
    if (m_spCollisionObject)
        pk->SetCollisionObject(m_spCollisionObject->CreateClone(kProcess));
}

void EnAVObject::ProcessClone(EnCloningProcess& kProcess)
{
    EnObjectNET::ProcessClone(kProcess);
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement && !kProcess.IsProcessed(pkNode->m_pkElement))
            pkNode->m_pkElement->ProcessClone(kProcess);
    if (m_spCollisionObject)
        m_spCollisionObject->ProcessClone(kProcess);
}

void EnAVObject::CopyMembersSharingProperties(EnAVObject* pkTarget, EnCloningProcess& kProcess)
{
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement)
            kProcess.m_kCloneMap.SetAt(pkNode->m_pkElement, pkNode->m_pkElement);
    CopyMembers(pkTarget, kProcess);
    // The target is of another class (a mesh made from legacy geometry): a derived class's clone processing would
    // take it for its own kind.
    EnAVObject::ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnAVObject::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    u16 uFlags = 0;
    kStream.Read(uFlags);
    // A file's node flag is not taken: on an object of another class it would have walks read it as a node. The
    // object's class sets its own.
    m_uFlags = u16((uFlags & ~FLAG_IS_NODE) | (m_uFlags & FLAG_IS_NODE));
    if (kStream.GetFileVersion() < EnStreamVersion(20, 0, 0, 4))
        m_uFlags &= u16(~FLAG_NO_SORT);
    // Translation, rotation and scale are thirteen floats in a row.
    f32 afTransform[13];
    kStream.ReadArray(afTransform, 13);
    m_kLocal.m_kTranslate = EnPoint3(afTransform[0], afTransform[1], afTransform[2]);
    std::memcpy(&m_kLocal.m_kRotate.m_afEntry[0][0], &afTransform[3], 9 * sizeof(f32));
    m_kLocal.m_fScale = afTransform[12];
    u32 uCount = kStream.ReadMultipleLinkIDs();
    kStream.CheckCount16(uCount, "property count");
    kStream.ReadLinkID();
}

void EnAVObject::StreamLink(EnStream& kStream)
{
    EnObjectNET::StreamLink(kStream);
    u32 uCount = kStream.GetNextLinkCount();
    m_kProperties.RemoveAll();
    // Saved tail first; each goes to the head, which restores the order. Null links are kept as null entries.
    for (u32 i = 0; i < uCount; ++i)
        m_kProperties.AddHead(EnDynamicCast<EnProperty>(kStream.ResolveLinkID()));
    // Only a collision object: a damaged file naming a node here would make the graph hold itself.
    m_spCollisionObject = EnObject::IsKindOf(&EnClassRecords::EnCollisionObject, kStream.ResolveLinkID());
}

bool EnAVObject::RegisterStreamables(EnStream& kStream)
{
    // Asked for now, so that the miss overlaps the name and extra data's.
    __builtin_prefetch(&m_kProperties);
    if (!EnObjectNET::RegisterStreamables(kStream))
        return false;
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement)
            pkNode->m_pkElement->RegisterStreamables(kStream);
    if (m_spCollisionObject)
        m_spCollisionObject->RegisterStreamables(kStream);
    return true;
}

void EnAVObject::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    // The flags, the local transform, the properties (tail first) and the collision object, in one step when the
    // property list holds as many entries as its count, which the file gives before them.
    const u32 uProperties = m_kProperties.GetCount();
    u32 uEntries = 0;
    for (auto* pkNode = m_kProperties.GetTailPos(); pkNode && uEntries <= uProperties; pkNode = pkNode->m_pkPrev)
        ++uEntries;
    constexpr u32 FIXED = sizeof(u16) + 3 * sizeof(f32) + 9 * sizeof(f32) + sizeof(f32) + sizeof(u32) + sizeof(u32);
    u8* pu = uEntries == uProperties ? kStream.TakeDirectRoom(FIXED + 4 * uProperties) : nullptr;
    if (pu) {
        EnStream::SnapMatrix3(m_kLocal.m_kRotate);
        pu = EnStream::Put(pu, m_uFlags);
        const EnPoint3& kT = m_kLocal.m_kTranslate;
        pu = EnStream::Put(EnStream::Put(EnStream::Put(pu, kT.m_fX), kT.m_fY), kT.m_fZ);
        std::memcpy(pu, &m_kLocal.m_kRotate.m_afEntry[0][0], 9 * sizeof(f32));
        pu = EnStream::Put(pu + 9 * sizeof(f32), m_kLocal.m_fScale);
        pu = EnStream::Put(pu, uProperties);
        for (auto* pkNode = m_kProperties.GetTailPos(); pkNode; pkNode = pkNode->m_pkPrev)
            pu = EnStream::Put(pu, kStream.DirectLinkID(pkNode->m_pkElement));
        EnStream::Put(pu, kStream.DirectLinkID(m_spCollisionObject));
        return;
    }
    kStream.Write(m_uFlags);
    kStream.WritePoint3(m_kLocal.m_kTranslate);
    kStream.WriteMatrix3(m_kLocal.m_kRotate);
    kStream.Write(m_kLocal.m_fScale);
    kStream.Write(m_kProperties.GetCount());
    for (auto* pkNode = m_kProperties.GetTailPos(); pkNode; pkNode = pkNode->m_pkPrev)
        kStream.WriteLinkID(pkNode->m_pkElement);
    kStream.WriteLinkID(m_spCollisionObject);
}

bool EnAVObject::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnAVObject*>(pkOther);
    if (GetAppCulled() != pk->GetAppCulled() || m_kLocal != pk->m_kLocal)
        return false;
    if (m_kProperties.GetCount() != pk->m_kProperties.GetCount())
        return false;
    for (auto *a = m_kProperties.GetHeadPos(), *b = pk->m_kProperties.GetHeadPos(); a && b; a = a->m_pkNext, b = b->m_pkNext) {
        if (!a->m_pkElement || !b->m_pkElement) {
            if (a->m_pkElement != b->m_pkElement)
                return false;
        } else if (!a->m_pkElement->IsEqual(b->m_pkElement)) {
            return false;
        }
    }
    if (!m_spCollisionObject || !pk->m_spCollisionObject)
        return !m_spCollisionObject && !pk->m_spCollisionObject;
    return m_spCollisionObject->IsEqual(pk->m_spCollisionObject);
}

void EnAVObject::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObjectNET::GetViewerStrings(pkStrings);
    EnViewerStringArray& k = *pkStrings;
    EnAppendViewerString(k, EnViewerTitleString("EnAVObject"));
    EnAppendViewerString(k, EnViewerStringBool("m_bAppCulled", GetAppCulled()));
    EnAppendViewerString(k, EnViewerStringPoint3("m_localTranslate", m_kLocal.m_kTranslate));
    EnAppendViewerString(k, EnViewerStringPoint3("m_worldTranslate", m_kWorld.m_kTranslate));
    EnAppendViewerString(k, EnViewerStringMatrix3("m_localRotate", m_kLocal.m_kRotate));
    EnAppendViewerString(k, EnViewerStringMatrix3("m_worldRotate", m_kWorld.m_kRotate));
    EnAppendViewerString(k, EnViewerStringFloat("m_fLocalScale", m_kLocal.m_fScale));
    EnAppendViewerString(k, EnViewerStringFloat("m_worldScale", m_kWorld.m_fScale));
    EnAppendViewerString(k, EnViewerStringBound("m_kWorldBound", m_kWorldBound));
    EnAppendViewerString(k, EnViewerStringBool("SelUpdate", GetFlag(FLAG_SELECTIVE_UPDATE)));
    EnAppendViewerString(k, EnViewerStringBool("SelUpdateTransforms", GetFlag(FLAG_SELECTIVE_TRANSFORMS)));
    EnAppendViewerString(k, EnViewerStringBool("SelUpdateRigid", GetFlag(FLAG_SELECTIVE_RIGID)));
    EnAppendViewerString(k, EnViewerStringBool("SelUpdatePropControllers", GetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS)));
    for (auto* pkNode = m_kProperties.GetHeadPos(); pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_pkElement)
            EnAppendViewerString(k, EnViewerStringPointer(pkNode->m_pkElement->GetClassName(), pkNode->m_pkElement));
    if (m_spCollisionObject)
        EnAppendViewerString(k, EnViewerStringPointer("m_spCollisionObject", m_spCollisionObject));
}
