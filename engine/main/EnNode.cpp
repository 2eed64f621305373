// EnNode: children and effects of a node, the recursive update passes, push-down of properties and effects, culling
// visits, cloning, comparison and stream steps.
#include "engine/main/EnNode.h"

#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>
#include <typeinfo>

EnObject* EnNode::CreateObject(const char* const*, u32)
{
    return new EnNode;
}

EnNode::EnNode(u32 uChildCapacity) : m_kChildren(uChildCapacity, 1)
{
    m_uFlags |= FLAG_IS_NODE;
}

EnNode::~EnNode()
{
    DetachAllEffects();
    DetachAllChildren();
    m_kChildren.SetSize(0);
}

void EnNode::DetachAllChildren()
{
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->SetParentPointer(nullptr);
    m_kChildren.RemoveAll();
}

//-----------------------------------------------------------------------------
// children
//-----------------------------------------------------------------------------

void EnNode::AttachChild(EnAVObject* pkChild, bool bFirstFree)
{
    if (!pkChild)
        return;
    EnPointer<EnAVObject> spKeep(pkChild);
    pkChild->AttachParent(this);
    if (bFirstFree)
        m_kChildren.AddFirstEmpty(pkChild);
    else
        m_kChildren.Add(pkChild);
}

EnPointer<EnAVObject> EnNode::DetachChild(EnAVObject* pkChild)
{
    if (!pkChild)
        return nullptr;
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (m_kChildren.GetAt(i) == pkChild) {
            pkChild->SetParentPointer(nullptr);
            return m_kChildren.RemoveAt(i);
        }
    return nullptr;
}

EnPointer<EnAVObject> EnNode::DetachChildAt(u32 uIndex)
{
    EnAVObject* pkChild = m_kChildren.GetAt(uIndex);
    if (!pkChild)
        return nullptr;
    pkChild->SetParentPointer(nullptr);
    return m_kChildren.RemoveAt(uIndex);
}

EnPointer<EnAVObject> EnNode::SetAt(u32 uIndex, EnAVObject* pkChild)
{
    EnPointer<EnAVObject> spKeep(pkChild);
    if (pkChild)
        pkChild->AttachParent(this);
    if (uIndex < m_kChildren.GetSize()) {
        EnPointer<EnAVObject> spOld(m_kChildren.GetAt(uIndex));
        if (spOld && spOld != pkChild)
            spOld->SetParentPointer(nullptr);
        m_kChildren.SetAt(uIndex, pkChild);
        return spOld;
    }
    if (uIndex >= m_kChildren.GetCapacity()) {
        if (uIndex + m_kChildren.GetGrowBy() > EN_ARRAY_MAX_CAPACITY) {
            ZR_LOG_ERROR("EnNode::SetAt: index %u is beyond the %u children a node can hold\n", uIndex,
                         EN_ARRAY_MAX_CAPACITY);
            if (pkChild)
                pkChild->SetParentPointer(nullptr);
            return nullptr;
        }
        m_kChildren.SetSize(uIndex + m_kChildren.GetGrowBy());
    }
    m_kChildren.SetAt(uIndex, pkChild);
    return nullptr;
}

bool EnNode::GrowChildArray(u32 uCount)
{
    if (m_kChildren.GetCapacity() >= uCount || uCount > EN_ARRAY_MAX_CAPACITY)
        return false;
    m_kChildren.SetSize(uCount);
    return true;
}

//-----------------------------------------------------------------------------
// effects
//-----------------------------------------------------------------------------

void EnNode::AttachEffect(EnDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext)
        if (pk->m_pkElement == pkEffect)
            return;
    m_kEffects.AddHead(pkEffect);
    pkEffect->AttachAffectedNode(this);
    MarkEffectsChanged();
}

void EnNode::DetachEffect(EnDynamicEffect* pkEffect)
{
    if (!pkEffect || !m_kEffects.Remove(pkEffect))
        return;
    pkEffect->DetachAffectedNode(this);
    MarkEffectsChanged();
}

void EnNode::DetachAllEffects()
{
    while (auto* pkHead = m_kEffects.GetHeadPos())
        DetachEffect(pkHead->m_pkElement);
}

//-----------------------------------------------------------------------------
// update
//-----------------------------------------------------------------------------

void EnNode::UpdateControllers(f32 fTime)
{
    UpdateObjectControllers(fTime, true);
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdateControllers(fTime);
}

void EnNode::UpdateNodeBound()
{
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdateNodeBound();
    m_kModelBound.Transform(m_kWorldBound, m_kWorld.Invert());
}

EnAVObject* EnNode::GetObjectByName(const EnFixedString& kName)
{
    if (EnAVObject* pk = EnAVObject::GetObjectByName(kName))
        return pk;
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            if (EnAVObject* pk = pkChild->GetObjectByName(kName))
                return pk;
    return nullptr;
}

void EnNode::CollectObjectsOfExactType(const EnRTTI* pkRTTI, EnPtrList<EnAVObject>& kList)
{
    EnAVObject::CollectObjectsOfExactType(pkRTTI, kList);
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->CollectObjectsOfExactType(pkRTTI, kList);
}

void EnNode::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid)
{
    bool bTransformController = HasTransformController();
    bool bUpdateTransforms = bTransforms || bTransformController || GetFlag(FLAG_FORCE_TRANSFORMS);
    bSelective = bUpdateTransforms;
    bRigid = true;
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i)) {
            bool bChildSelective = false, bChildRigid = true;
            pkChild->SetSelectiveUpdateFlags(bChildSelective, bUpdateTransforms, bChildRigid);
            if (bChildSelective)
                bSelective = true;
            if (!bChildRigid)
                bRigid = false;
        }
    bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetControllers())
        bSelective = true;
    SetFlag(FLAG_SELECTIVE_UPDATE, bSelective);
    SetFlag(FLAG_SELECTIVE_TRANSFORMS, bUpdateTransforms);
    SetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS, bPropertyControllers);
    SetFlag(FLAG_SELECTIVE_RIGID, bRigid);
    // Its own bit reflects the children; its caller must not treat a moving node as rigid.
    if (bTransformController)
        bRigid = false;
}

void EnNode::MergeChildBounds()
{
    m_kWorldBound.m_fRadius = 0.0f;
    bool bFirst = true;
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i) {
        EnAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || pkChild->GetWorldBound().m_fRadius == 0.0f)
            continue;
        if (bFirst) {
            m_kWorldBound = pkChild->GetWorldBound();
            bFirst = false;
        } else {
            m_kWorldBound.Merge(pkChild->GetWorldBound());
        }
    }
}

void EnNode::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    if (kProcess.GetUpdateControllers())
        UpdateObjectControllers(kProcess.GetTime(), true);
    UpdateWorldData();
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdateDownwardPass(kProcess);
    MergeChildBounds();
}

void EnNode::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    UpdateObjectControllers(kProcess.GetTime(), GetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS));
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS))
        UpdateWorldData();
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i) {
        EnAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || !pkChild->GetFlag(FLAG_SELECTIVE_UPDATE))
            continue;
        if (pkChild->GetFlag(FLAG_SELECTIVE_RIGID))
            pkChild->UpdateRigidDownwardPass(kProcess);
        else
            pkChild->UpdateSelectedDownwardPass(kProcess);
    }
    MergeChildBounds();
}

void EnNode::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    UpdateObjectControllers(kProcess.GetTime(), GetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS));
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS)) {
        UpdateWorldData();
        m_kWorldBound.Transform(m_kModelBound, m_kWorld);
    }
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i) {
        EnAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild && pkChild->GetFlag(FLAG_SELECTIVE_UPDATE))
            pkChild->UpdateRigidDownwardPass(kProcess);
    }
}

void EnNode::UpdateWorldBound()
{
    MergeChildBounds();
}

void EnNode::UpdateUpwardPass()
{
    UpdateWorldBound();
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
}

void EnNode::UpdatePropertiesDownward(EnPropertyState* pkState)
{
    EnPointer<EnPropertyState> spState = MergeLocalProperties(pkState, true);
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdatePropertiesDownward(spState);
}

void EnNode::UpdateEffectsDownward(EnDynamicEffectState* pkState)
{
    EnPointer<EnDynamicEffectState> spState = PushLocalEffects(pkState, true);
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->UpdateEffectsDownward(spState);
}

EnPointer<EnPropertyState> EnNode::PushLocalProperties()
{
    EnPointer<EnPropertyState> spState;
    if (m_pkParent)
        spState = m_pkParent->PushLocalProperties();
    else
        spState = new EnPropertyState;
    return MergeLocalProperties(spState, false);
}

EnPointer<EnDynamicEffectState> EnNode::PushLocalEffects(EnDynamicEffectState* pkState, bool bCopy)
{
    EnPointer<EnDynamicEffectState> spState(pkState);
    bool bPrivate = false;
    if (spState) {
        // The effects that skip this node leave a private copy of the state; the incoming one is shared.
        EnPtrList<EnDynamicEffect> kSkipping;
        spState->ForEachEffect([&](EnDynamicEffect* pkEffect) {
            if (pkEffect && pkEffect->IsUnaffectedNode(this))
                kSkipping.AddTail(pkEffect);
        });
        if (!kSkipping.IsEmpty()) {
            spState = spState->Copy();
            bPrivate = true;
            for (auto* pkPos = kSkipping.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
                spState->RemoveEffect(pkPos->m_pkElement);
        }
    }
    if (!m_kEffects.IsEmpty()) {
        if (!spState)
            spState = new EnDynamicEffectState;
        else if (bCopy && !bPrivate)
            spState = spState->Copy();
        for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext)
            spState->AddEffect(pk->m_pkElement);
    }
    return spState;
}

EnPointer<EnDynamicEffectState> EnNode::GetEffectState()
{
    EnPointer<EnDynamicEffectState> spParent;
    if (m_pkParent)
        spParent = m_pkParent->GetEffectState();
    return PushLocalEffects(spParent, true);
}

void EnNode::OnVisible(EnCullingProcess& kProcess)
{
    if (m_kWorldBound.m_fRadius == 0.0f)
        return;
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->Cull(kProcess);
}

void EnNode::PurgeRendererData()
{
    EnAVObject::PurgeRendererData();
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->PurgeRendererData();
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnNode::CreateClone(EnCloningProcess& kProcess)
{
    EnNode* pkClone = new EnNode;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnAVObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnNode*>(pkClone);
    pk->m_kChildren.SetSize(m_kChildren.GetSize());
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i)) {
            EnPointer<EnObject> spChildClone(pkChild->CreateClone(kProcess));
            pk->SetAt(i, static_cast<EnAVObject*>(spChildClone.Get()));
        }
}

void EnNode::ProcessClone(EnCloningProcess& kProcess)
{
    EnAVObject::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnNode*>(kProcess.FindClone(this));
    if (pkClone && kProcess.m_uNodeToEffect != EnCloningProcess::RELATION_NONE)
        for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext) {
            if (EnObject* pkEffectClone = kProcess.FindClone(pk->m_pkElement))
                pkClone->AttachEffect(static_cast<EnDynamicEffect*>(pkEffectClone));
            else if (kProcess.m_uNodeToEffect != EnCloningProcess::RELATION_CLONED_ONLY)
                pkClone->AttachEffect(pk->m_pkElement);
        }
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnNode::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    u32 uChildren = kStream.ReadMultipleLinkIDs();
    kStream.CheckCount16(uChildren, "child count");
    kStream.ReadMultipleLinkIDs();
    m_uFlags |= FLAG_IS_NODE;
}

void EnNode::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
    u32 uChildren = kStream.GetNextLinkCount();
    if (uChildren > EN_ARRAY_MAX_CAPACITY)
        uChildren = 0; // refused while loading
    m_kChildren.SetSize(uChildren);
    // A damaged file may make a node its own ancestor: the graph would never end. Linking children changes no
    // ancestor of this node, so the top of its chain is found once; a child without a parent can only be an
    // ancestor by being that top.
    EnAVObject* pkTop = nullptr;
    for (u32 i = 0; i < uChildren; ++i) {
        auto* pkChild = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID());
        if (!pkChild)
            continue;
        bool bCycle = false;
        if (!pkChild->GetParent()) {
            if (!pkTop)
                for (pkTop = this; pkTop->GetParent();)
                    pkTop = pkTop->GetParent();
            bCycle = pkChild == pkTop;
        } else {
            for (EnAVObject* pk = this; pk && !bCycle; pk = pk->GetParent())
                bCycle = pk == pkChild;
        }
        if (bCycle) {
            kStream.SetDamaged("a node is its own ancestor");
            continue;
        }
        if (m_kChildren.GetAt(i)) {
            SetAt(i, pkChild);
        } else {
            // The stream holds every object it loaded, so the child needs no reference for the call.
            pkChild->AttachParent(this);
            m_kChildren.SetAt(i, pkChild);
        }
        kStream.NoteChildLinked();
    }
    u32 uEffects = kStream.GetNextLinkCount();
    for (u32 i = 0; i < uEffects; ++i)
        if (auto* pkEffect = EnDynamicCast<EnDynamicEffect>(kStream.ResolveLinkID()))
            AttachEffect(pkEffect);
}

void EnNode::PostLinkObject(EnStream& kStream)
{
    EnAVObject::PostLinkObject(kStream);
}

// A child's lines are asked for first; once they are in, what they point to (its extra data list, first property
// entry, name slot and, for a node, its children's list); once those are in, the extra data and property
// themselves. The steps lie a child apart, so that each finds in the cache what the one before asked for.
inline void EnNode::PrefetchChildLines(const EnAVObject* pkChild) const
{
    pkChild->PrefetchRegistrationLines();
    // A node's child and effect lists lie past the scene object's part (at this node's own offsets); past a shorter
    // child's end the hint is harmless.
    const char* pc = reinterpret_cast<const char*>(pkChild);
    const char* pcThis = reinterpret_cast<const char*>(this);
    __builtin_prefetch(pc + (reinterpret_cast<const char*>(&m_kChildren) - pcThis));
    __builtin_prefetch(pc + (reinterpret_cast<const char*>(&m_kEffects + 1) - 1 - pcThis));
}

inline void EnNode::PrefetchChildLinks(const EnAVObject* pkChild, const EnStream& kStream) const
{
    kStream.PrefetchString(pkChild->GetName());
    pkChild->PrefetchExtraDataList();
    pkChild->PrefetchPropertyList();
    // The flag is no proof of the class (a caller may set it): only a node of this very class is read as one.
    if (typeid(*pkChild) == typeid(EnNode))
        if (const void* pv = static_cast<const EnNode*>(pkChild)->m_kChildren.GetEntries())
            __builtin_prefetch(pv);
}

inline void EnNode::PrefetchChildTargets(const EnAVObject* pkChild)
{
    pkChild->PrefetchExtraData();
    pkChild->PrefetchFirstProperty();
}

bool EnNode::RegisterStreamables(EnStream& kStream)
{
    // The nodes of a large scene lie far apart: this node's lists and its children are asked for before they are
    // visited, so that their cache misses overlap instead of following one another.
    __builtin_prefetch(&m_kChildren);
    __builtin_prefetch(&m_kEffects);
    if (!EnAVObject::RegisterStreamables(kStream))
        return false;
    constexpr u32 AHEAD = 8;
    const u32 uCount = m_kChildren.GetSize();
    for (u32 i = 0; i < uCount && i < AHEAD; ++i)
        if (const EnAVObject* pk = m_kChildren.GetAt(i))
            PrefetchChildLines(pk);
    for (u32 i = 0; i < uCount && i < 2; ++i)
        if (const EnAVObject* pk = m_kChildren.GetAt(i))
            PrefetchChildLinks(pk, kStream);
    if (const EnAVObject* pk = m_kChildren.GetAt(0))
        PrefetchChildTargets(pk);
    for (u32 i = 0; i < uCount; ++i) {
        if (i + AHEAD < uCount)
            if (const EnAVObject* pk = m_kChildren.GetAt(i + AHEAD))
                PrefetchChildLines(pk);
        if (i + 2 < uCount)
            if (const EnAVObject* pk = m_kChildren.GetAt(i + 2))
                PrefetchChildLinks(pk, kStream);
        if (i + 1 < uCount)
            if (const EnAVObject* pk = m_kChildren.GetAt(i + 1))
                PrefetchChildTargets(pk);
        if (EnAVObject* pkChild = m_kChildren.GetAt(i))
            pkChild->RegisterStreamables(kStream);
    }
    for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext)
        if (pk->m_pkElement)
            pk->m_pkElement->RegisterStreamables(kStream);
    return true;
}

void EnNode::StreamSave(EnStream& kStream)
{
    // Only the children's link ids are read here: each child's first line is asked for first.
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        __builtin_prefetch(m_kChildren.GetAt(i));
    EnAVObject::StreamSave(kStream);
    // The children's names are written when the children are, a few objects on.
    for (u32 i = 0; i < m_kChildren.GetSize(); ++i)
        if (const EnAVObject* pkChild = m_kChildren.GetAt(i)) {
            kStream.PrefetchLinkID(pkChild);
            kStream.PrefetchString(pkChild->GetName());
        }
    // The children's links and the effects', in one step when the effect list holds as many entries as it counts.
    const u32 uChildren = m_kChildren.GetSize();
    const u32 uEffects = m_kEffects.GetCount();
    u32 uEntries = 0;
    for (auto* pk = m_kEffects.GetHeadPos(); pk && uEntries <= uEffects; pk = pk->m_pkNext)
        ++uEntries;
    if (u8* pu = uEntries == uEffects ? kStream.TakeDirectRoom(4 * (2 + uChildren + uEffects)) : nullptr) {
        pu = EnStream::Put(pu, uChildren);
        for (u32 i = 0; i < uChildren; ++i)
            pu = EnStream::Put(pu, kStream.DirectLinkID(m_kChildren.GetAt(i)));
        pu = EnStream::Put(pu, uEffects);
        for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext)
            pu = EnStream::Put(pu, kStream.DirectLinkID(pk->m_pkElement));
        return;
    }
    kStream.Write(uChildren);
    for (u32 i = 0; i < uChildren; ++i)
        kStream.WriteLinkID(m_kChildren.GetAt(i));
    kStream.Write(m_kEffects.GetCount());
    for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext)
        kStream.WriteLinkID(pk->m_pkElement);
}

bool EnNode::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnNode*>(pkOther);
    if (GetChildCount() != pk->GetChildCount())
        return false;
    u32 uSlots = GetArrayCount() > pk->GetArrayCount() ? GetArrayCount() : pk->GetArrayCount();
    for (u32 i = 0; i < uSlots; ++i) {
        EnAVObject* a = GetAt(i);
        EnAVObject* b = pk->GetAt(i);
        if (!a || !b) {
            if (a != b)
                return false;
        } else if (!a->IsEqual(b)) {
            return false;
        }
    }
    if (m_kEffects.GetCount() != pk->m_kEffects.GetCount())
        return false;
    for (auto *a = m_kEffects.GetHeadPos(), *b = pk->m_kEffects.GetHeadPos(); a && b; a = a->m_pkNext, b = b->m_pkNext) {
        if (a->m_pkElement->IsEqual(b->m_pkElement))
            continue;
        bool bFound = false;
        for (auto* c = pk->m_kEffects.GetHeadPos(); c && !bFound; c = c->m_pkNext)
            bFound = a->m_pkElement->IsEqual(c->m_pkElement);
        if (!bFound)
            return false;
    }
    return true;
}

void EnNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnNode"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bVisual", m_kWorldBound.m_fRadius != 0.0f));
    i32 i = 0;
    for (auto* pk = m_kEffects.GetHeadPos(); pk; pk = pk->m_pkNext, ++i) {
        char acLabel[32];
        std::snprintf(acLabel, sizeof acLabel, "effect[%d]", i);
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(acLabel, pk->m_pkElement));
    }
}
