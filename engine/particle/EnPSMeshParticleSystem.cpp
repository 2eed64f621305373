// EnPSMeshParticleSystem: copies of the masters taken from the pools or cloned for new particles, placed and
// updated at their particles' ages every frame, given back when they die; the container node carries them.
#include "engine/particle/EnPSMeshParticleSystem.h"

#include "engine/main/EnMatrix3.h"
#include "engine/main/EnPtrArray.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSSimulator.h"

#include "core/ZrLogger.h"

#include <algorithm>
#include <cmath>

namespace
{
// Most generations a file may name (the flag field holds 4096).
constexpr u32 MAX_GENERATIONS = 65535;
} // namespace

EnObject* EnPSMeshParticleSystem::CreateObject(const char* const*, u32)
{
    return new EnPSMeshParticleSystem;
}

EnPSMeshParticleSystem::EnPSMeshParticleSystem(EnPSSimulator* pkSimulator, u32 uMax, bool bColors, bool bRotations,
                                               bool bWorldSpace, EnPSBoundUpdater* pkBoundUpdater, u32 uPoolSize,
                                               u32 uGenerations, bool bAutoFill)
    : EnPSParticleSystem(pkSimulator, uMax, bColors, bRotations, bRotations, bWorldSpace, pkBoundUpdater),
      m_spContainer(new EnNode(uMax)), m_uPoolSize(uPoolSize == FULL ? uMax : uPoolSize), m_bAutoFill(bAutoFill)
{
    m_kMasters.resize(std::min(uGenerations, MAX_GENERATIONS));
    MakePools();
}

EnPSMeshParticleSystem::~EnPSMeshParticleSystem()
{
    if (m_spContainer)
        m_spContainer->DetachAllChildren();
}

EnPSMeshParticleSystem* EnPSMeshParticleSystem::Create(u32 uMax, bool bColors, bool bRotations, bool bWorldSpace,
                                                       bool bBoundUpdater, bool bAttach, u32 uPoolSize,
                                                       u32 uGenerations, bool bAutoFill)
{
    // Each particle's copy is a child of one container node, which holds at most EN_ARRAY_MAX_CAPACITY.
    if (uMax > MAX_PARTICLES || uMax > EN_ARRAY_MAX_CAPACITY) {
        ZR_LOG_ERROR("EnPSMeshParticleSystem: %u particles asked for, at most %u\n", uMax, EN_ARRAY_MAX_CAPACITY);
        return nullptr;
    }
    EnPSSimulator* pkSimulator = CreateStandardSimulator();
    EnPSBoundUpdater* pkBound = bBoundUpdater ? new EnPSBoundUpdater : nullptr;
    auto* pkSystem = new EnPSMeshParticleSystem(pkSimulator, uMax, bColors, bRotations, bWorldSpace, pkBound,
                                                uPoolSize, uGenerations, bAutoFill);
    pkSystem->AddModifierAt(pkSystem->GetModifierCount(), pkSimulator, bAttach);
    return pkSystem;
}

void EnPSMeshParticleSystem::MakePools()
{
    // Pools grow as copies come back: a file's pool size reserves nothing.
    m_kPools.assign(m_kMasters.size(), {});
}

void EnPSMeshParticleSystem::SetMasterAt(u32 i, EnAVObject* pkMaster)
{
    if (i >= MAX_GENERATIONS)
        return;
    if (i >= m_kMasters.size()) {
        m_kMasters.resize(i + 1);
        m_kPools.resize(i + 1);
    }
    m_kMasters[i] = pkMaster;
}

u32 EnPSMeshParticleSystem::GetPoolCount(u32 uGeneration) const
{
    return uGeneration < m_kPools.size() ? u32(m_kPools[uGeneration].size()) : 0;
}

void EnPSMeshParticleSystem::FillPools()
{
    // All pools together hold no more copies than a system may have particles.
    u64 uCopies = 0;
    for (const auto& kPool : m_kPools)
        uCopies += kPool.size();
    for (u32 g = 0; g < m_kPools.size(); ++g)
        if (m_kMasters[g])
            while (m_kPools[g].size() < m_uPoolSize && m_kPools[g].size() < GetMaxNumParticles()) {
                if (uCopies++ >= MAX_PARTICLES) {
                    ZR_LOG_WARNING("EnPSMeshParticleSystem: pools filled up to %u copies in all\n", MAX_PARTICLES);
                    return;
                }
                m_kPools[g].emplace_back(static_cast<EnAVObject*>(m_kMasters[g]->Clone()));
            }
}

u32 EnPSMeshParticleSystem::GenerationOf(u32 uIndex) const
{
    if (m_kMasters.empty())
        return 0;
    return std::min(GetFlags()[uIndex] & EnPSFlags::GENERATION_MASK, u32(m_kMasters.size()) - 1);
}

void EnPSMeshParticleSystem::ReturnToPool(u32 uGeneration, EnPointer<EnAVObject> spCopy)
{
    // A full pool lets the copy go: its last reference drops here.
    if (spCopy && uGeneration < m_kPools.size() && m_kPools[uGeneration].size() < m_uPoolSize)
        m_kPools[uGeneration].push_back(spCopy);
}

//-----------------------------------------------------------------------------
// particles
//-----------------------------------------------------------------------------

void EnPSMeshParticleSystem::InitializeParticleSize(u32 uIndex)
{
    EnPSParticleSystem::InitializeParticleSize(uIndex);
    if (uIndex >= GetMaxNumParticles() || m_kMasters.empty() || !m_spContainer)
        return;
    const u32 g = GenerationOf(uIndex);
    EnPointer<EnAVObject> spCopy;
    if (!m_kPools[g].empty()) {
        spCopy = m_kPools[g].back();
        m_kPools[g].pop_back();
    } else if (m_kMasters[g]) {
        spCopy = static_cast<EnAVObject*>(m_kMasters[g]->Clone());
    }
    if (!spCopy) {
        if (uIndex < m_spContainer->GetArrayCount())
            m_spContainer->SetAt(uIndex, nullptr);
        return;
    }
    spCopy->SetAppCulled(true);
    m_spContainer->SetAt(uIndex, spCopy);
    if (GetPropertyState())
        spCopy->UpdatePropertiesDownward(GetPropertyState());
    if (GetEffectState())
        spCopy->UpdateEffectsDownward(GetEffectState());
}

void EnPSMeshParticleSystem::CommitAddedParticles(bool bUpdateBound)
{
    if (m_spContainer)
        for (u32 i = GetFirstReserved(); i < GetFirstReserved() + GetNumReserved(); ++i)
            if (EnAVObject* pk = i < m_spContainer->GetArrayCount() ? m_spContainer->GetAt(i) : nullptr)
                pk->SetAppCulled(false);
    EnPSParticleSystem::CommitAddedParticles(bUpdateBound);
}

void EnPSMeshParticleSystem::StoreUpdateTime(EnUpdateProcess& kProcess)
{
    EnPSParticleSystem::StoreUpdateTime(kProcess);
    if (!m_spContainer)
        return;
    // The kernels write the positions: the copies read them once the simulation is done (its deaths resolved).
    if (IsSimulationPending()) {
        EnSyncPair kPair{EnMeshModifier::SYNC_UPDATE, EnMeshModifier::SYNC_ANY, nullptr};
        CompleteModifiers(kPair);
    }
    const f32 fTime = kProcess.GetTime();
    const f32* pfPos = GetPositions();
    const f32* pfAngles = GetRotAngles();
    const f32* pfAxes = GetRotAxes();
    for (u32 i = 0; i < GetNumParticles() && i < m_spContainer->GetArrayCount(); ++i) {
        EnAVObject* pk = m_spContainer->GetAt(i);
        if (!pk)
            continue;
        pk->SetTranslate(EnPoint3(pfPos[3 * i], pfPos[3 * i + 1], pfPos[3 * i + 2]));
        if (pfAngles && pfAxes) {
            EnMatrix3 kRot;
            kRot.MakeRotation(pfAngles[i], pfAxes[3 * i], pfAxes[3 * i + 1], pfAxes[3 * i + 2]);
            pk->SetRotate(kRot);
        }
        pk->SetScale(std::fabs(GetRadii()[i] * GetSizes()[i]));
        // Animated masters play along the particle's life.
        kProcess.SetTime(GetAges()[i]);
        pk->UpdateDownwardPass(kProcess);
    }
    kProcess.SetTime(fTime);
}

void EnPSMeshParticleSystem::RemoveParticleAt(u32 uIndex)
{
    const u32 L = GetNumParticles();
    if (uIndex >= L) {
        EnPSParticleSystem::RemoveParticleAt(uIndex);
        return;
    }
    const u32 g = GenerationOf(uIndex);
    EnPSParticleSystem::RemoveParticleAt(uIndex);
    if (!m_spContainer)
        return;
    // Slots past the container's used size read as empty (a generation without a master has no copies).
    EnPointer<EnAVObject> spRemoved;
    if (uIndex == L - 1) {
        spRemoved = m_spContainer->DetachChildAt(L - 1);
    } else {
        EnPointer<EnAVObject> spMoved = m_spContainer->DetachChildAt(L - 1);
        spRemoved = m_spContainer->DetachChildAt(uIndex);
        if (spMoved)
            m_spContainer->SetAt(uIndex, spMoved);
    }
    ReturnToPool(g, spRemoved);
}

void EnPSMeshParticleSystem::ResetParticles()
{
    if (m_spContainer)
        for (u32 i = 0; i < GetNumParticles() && i < m_spContainer->GetArrayCount(); ++i)
            ReturnToPool(GenerationOf(i), m_spContainer->DetachChildAt(i));
    EnPSParticleSystem::ResetParticles();
}

//-----------------------------------------------------------------------------
// scene passes
//-----------------------------------------------------------------------------

void EnPSMeshParticleSystem::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid)
{
    EnPSParticleSystem::SetSelectiveUpdateFlags(bSelective, bTransforms, bRigid);
    if (m_spContainer) {
        bool bChildSelective = false, bChildRigid = false;
        m_spContainer->SetSelectiveUpdateFlags(bChildSelective, bTransforms, bChildRigid);
        m_spContainer->SetFlag(FLAG_SELECTIVE_RIGID, false);
    }
    bRigid = false;
}

void EnPSMeshParticleSystem::UpdatePropertiesDownward(EnPropertyState* pkState)
{
    EnPSParticleSystem::UpdatePropertiesDownward(pkState);
    if (m_spContainer)
        m_spContainer->UpdatePropertiesDownward(GetPropertyState());
}

void EnPSMeshParticleSystem::UpdateEffectsDownward(EnDynamicEffectState* pkState)
{
    EnPSParticleSystem::UpdateEffectsDownward(pkState);
    if (m_spContainer)
        m_spContainer->UpdateEffectsDownward(GetEffectState());
}

void EnPSMeshParticleSystem::UpdateWorldData()
{
    EnPSParticleSystem::UpdateWorldData();
    if (!m_spContainer)
        return;
    EnTransform k = GetWorldTransform();
    k.m_fScale = std::fabs(k.m_fScale);
    m_spContainer->SetLocalTransform(k);
    m_spContainer->UpdateWorldData();
}

void EnPSMeshParticleSystem::UpdateWorldBound()
{
    if (GetBoundUpdater() && m_spContainer) {
        m_spContainer->UpdateWorldBound();
        SetWorldBound(m_spContainer->GetWorldBound());
        return;
    }
    EnPSParticleSystem::UpdateWorldBound();
}

void EnPSMeshParticleSystem::OnVisible(EnCullingProcess& kProcess)
{
    EnPSParticleSystem::OnVisible(kProcess);
    if (m_spContainer)
        m_spContainer->OnVisible(kProcess);
}

void EnPSMeshParticleSystem::PurgeRendererData()
{
    EnPSParticleSystem::PurgeRendererData();
    if (m_spContainer)
        m_spContainer->PurgeRendererData();
    for (auto& kPool : m_kPools)
        for (EnPointer<EnAVObject>& sp : kPool)
            if (sp)
                sp->PurgeRendererData();
}

namespace
{
// Masters are scene files' trees: the depth is bounded so a damaged file cannot exhaust the stack.
void CollectMeshesBelow(EnAVObject* pkObject, std::vector<EnMesh*>& kMeshes, u32 uDepth)
{
    if (!pkObject || uDepth > 512)
        return;
    if (EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject)) {
        // Two systems may hold each other in their masters: each is gathered once.
        if (!EnDynamicCast<EnPSMeshParticleSystem>(pkMesh) ||
            std::find(kMeshes.begin(), kMeshes.end(), pkMesh) == kMeshes.end())
            pkMesh->CollectMeshes(kMeshes);
        return;
    }
    if (EnNode* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            CollectMeshesBelow(pkNode->GetAt(i), kMeshes, uDepth + 1);
}
} // namespace

void EnPSMeshParticleSystem::CollectMeshes(std::vector<EnMesh*>& kMeshes)
{
    kMeshes.push_back(this);
    for (EnPointer<EnAVObject>& spMaster : m_kMasters)
        CollectMeshesBelow(spMaster, kMeshes, 0);
}

void EnPSMeshParticleSystem::RenderImmediate(EnRenderer*)
{
    // The copies are drawn through the container; the system itself draws nothing.
    EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
    CompleteModifiers(kPair);
}

//-----------------------------------------------------------------------------
// stream record
//-----------------------------------------------------------------------------

void EnPSMeshParticleSystem::StreamLoad(EnStream& kStream)
{
    EnPSParticleSystem::StreamLoad(kStream);
    if (kStream.HasFailed())
        return;
    if (GetMaxNumParticles() > EN_ARRAY_MAX_CAPACITY) {
        kStream.SetDamaged("mesh particle system of more than 65535 particles");
        return;
    }
    // The masters are resolved while linking: held from loading on, a master above the system would hold it in
    // a cycle that a load failing before the check never breaks.
    const u32 uGenerations = kStream.ReadMultipleLinkIDs();
    if (uGenerations > MAX_GENERATIONS) {
        kStream.SetDamaged("mesh particle system of more than 65535 generations");
        return;
    }
    m_kMasters.clear();
    kStream.Read(m_uPoolSize);
    m_bAutoFill = kStream.ReadBool();
}

void EnPSMeshParticleSystem::StreamLink(EnStream& kStream)
{
    EnPSParticleSystem::StreamLink(kStream);
    u32 uGenerations = kStream.GetNextLinkCount();
    if (uGenerations > MAX_GENERATIONS)
        uGenerations = 0; // refused while loading
    m_kMasters.assign(uGenerations, {});
    for (u32 i = 0; i < uGenerations; ++i) {
        EnObject* pk = kStream.ResolveLinkID();
        if (pk && !pk->GetRTTI()->IsKindOf(&EnClassRecords::EnAVObject)) {
            ZR_LOG_WARNING("EnPSMeshParticleSystem: a master link names a %s; left null\n", pk->GetRTTI()->GetName());
            pk = nullptr;
        }
        m_kMasters[i] = static_cast<EnAVObject*>(pk);
    }
    DropMastersHoldingTheSystem();
    MakePools();
}

void EnPSMeshParticleSystem::DropMastersHoldingTheSystem()
{
    // A master holding this system would copy it into itself and never be released.
    for (EnPointer<EnAVObject>& sp : m_kMasters)
        for (EnAVObject* pk = this; sp && pk; pk = pk->GetParent())
            if (pk == sp) {
                ZR_LOG_WARNING("EnPSMeshParticleSystem: a master holds the system itself; left null\n");
                sp = nullptr;
            }
}

void EnPSMeshParticleSystem::PostLinkObject(EnStream& kStream)
{
    EnPSParticleSystem::PostLinkObject(kStream);
    // Masters linked before their nodes took the system in are seen only now.
    DropMastersHoldingTheSystem();
    m_spContainer = new EnNode(GetMaxNumParticles());
    if (m_bAutoFill)
        FillPools();
}

bool EnPSMeshParticleSystem::RegisterStreamables(EnStream& kStream)
{
    if (!EnPSParticleSystem::RegisterStreamables(kStream))
        return false;
    for (EnPointer<EnAVObject>& sp : m_kMasters)
        if (sp)
            sp->RegisterStreamables(kStream);
    return true;
}

void EnPSMeshParticleSystem::StreamSave(EnStream& kStream)
{
    EnPSParticleSystem::StreamSave(kStream);
    kStream.Write(u32(m_kMasters.size()));
    for (const EnPointer<EnAVObject>& sp : m_kMasters)
        kStream.SaveLinkID(sp);
    kStream.Write(m_uPoolSize);
    kStream.WriteBool(m_bAutoFill);
}

bool EnPSMeshParticleSystem::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSMeshParticleSystem>(pkOther);
    if (!pk || !EnPSParticleSystem::IsEqual(pkOther) || m_kMasters.size() != pk->m_kMasters.size() ||
        m_uPoolSize != pk->m_uPoolSize || m_bAutoFill != pk->m_bAutoFill)
        return false;
    for (u32 i = 0; i < m_kMasters.size(); ++i) {
        EnObject* a = m_kMasters[i];
        EnObject* b = pk->m_kMasters[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(b)))
            return false;
    }
    return true;
}

void EnPSMeshParticleSystem::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSParticleSystem::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSMeshParticleSystem"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumGenerations", u32(m_kMasters.size())));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("PoolSize", m_uPoolSize));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("AutoFillPools", m_bAutoFill));
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnPSMeshParticleSystem::CreateClone(EnCloningProcess& kProcess)
{
    EnSyncPair kAll{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_ANY, nullptr};
    CompleteModifiers(kAll);
    auto* pkClone = new EnPSMeshParticleSystem;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnPSMeshParticleSystem::CopyMembers(EnObject* pkObject, EnCloningProcess& kProcess)
{
    EnPSParticleSystem::CopyMembers(pkObject, kProcess);
    auto* pk = static_cast<EnPSMeshParticleSystem*>(pkObject);
    pk->m_uPoolSize = m_uPoolSize;
    pk->m_bAutoFill = m_bAutoFill;
    pk->m_kMasters.clear();
    for (const EnPointer<EnAVObject>& sp : m_kMasters)
        pk->m_kMasters.emplace_back(sp ? static_cast<EnAVObject*>(sp->CreateSharedClone(kProcess)) : nullptr);
    pk->MakePools();
    if (m_bAutoFill)
        for (u32 g = 0; g < m_kPools.size(); ++g)
            for (const EnPointer<EnAVObject>& sp : m_kPools[g])
                if (sp)
                    pk->m_kPools[g].emplace_back(static_cast<EnAVObject*>(sp->CreateSharedClone(kProcess)));
}

void EnPSMeshParticleSystem::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSParticleSystem::ProcessClone(kProcess);
    if (auto* pkClone = EnDynamicCast<EnPSMeshParticleSystem>(kProcess.FindClone(this)); pkClone && pkClone != this)
        pkClone->m_spContainer = new EnNode(GetMaxNumParticles());
    // A master may also sit in the scene above or beside the system: each is processed once.
    for (EnPointer<EnAVObject>& sp : m_kMasters)
        if (sp && !kProcess.IsProcessed(sp))
            sp->ProcessClone(kProcess);
    if (m_bAutoFill)
        for (auto& kPool : m_kPools)
            for (EnPointer<EnAVObject>& sp : kPool)
                if (sp && !kProcess.IsProcessed(sp))
                    sp->ProcessClone(kProcess);
}
