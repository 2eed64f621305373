// The older particle systems and their data: load, link, save, compare and clone.
#include "engine/particle/EnPSysSystem.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include "core/ZrLogger.h"

#include <algorithm>

//-----------------------------------------------------------------------------
// EnParticleSystem
//-----------------------------------------------------------------------------

EnObject* EnParticleSystem::CreateObject(const char* const*, u32)
{
    return new EnParticleSystem;
}

EnParticleSystem::~EnParticleSystem()
{
    // A modifier held elsewhere must not keep a pointer to a system that is gone.
    for (EnPointer<EnObject>& sp : m_kModifiers)
        if (auto* pk = static_cast<EnPSysModifier*>(sp.Get()); pk && pk->m_pkTarget == this)
            pk->m_pkTarget = nullptr;
}

void EnParticleSystem::AddModifier(EnPSysModifier* pkModifier)
{
    if (!pkModifier)
        return;
    auto it = std::upper_bound(m_kModifiers.begin(), m_kModifiers.end(), pkModifier->m_uOrder,
                               [](u32 uOrder, const EnPointer<EnObject>& sp) {
                                   return uOrder < static_cast<EnPSysModifier*>(sp.Get())->m_uOrder;
                               });
    m_kModifiers.insert(it, EnPointer<EnObject>(pkModifier));
    pkModifier->m_pkTarget = this;
}

EnPSysModifier* EnParticleSystem::GetModifierAt(u32 i) const
{
    return i < m_kModifiers.size() ? static_cast<EnPSysModifier*>(m_kModifiers[i].Get()) : nullptr;
}

EnPSysModifier* EnParticleSystem::FindModifierByName(const EnFixedString& kName) const
{
    for (const EnPointer<EnObject>& sp : m_kModifiers)
        if (static_cast<EnPSysModifier*>(sp.Get())->m_kName == kName)
            return static_cast<EnPSysModifier*>(sp.Get());
    return nullptr;
}

void EnParticleSystem::StreamLoad(EnStream& kStream)
{
    EnParticles::StreamLoad(kStream);
    m_bWorldSpace = kStream.ReadBool();
    kStream.ReadMultipleLinkIDs();
}

void EnParticleSystem::StreamLink(EnStream& kStream)
{
    EnParticles::StreamLink(kStream);
    m_kModifiers.clear();
    const u32 n = kStream.GetNextLinkCount();
    for (u32 i = 0; i < n && !kStream.HasFailed(); ++i) {
        EnObject* pk = kStream.ResolveLinkID();
        auto* pkModifier = EnDynamicCast<EnPSysModifier>(pk);
        if (pk && !pkModifier)
            ZR_LOG_WARNING("EnParticleSystem: a modifier link names a %s; left out\n", pk->GetRTTI()->GetName());
        AddModifier(pkModifier);
    }
}

bool EnParticleSystem::RegisterStreamables(EnStream& kStream)
{
    if (!EnParticles::RegisterStreamables(kStream))
        return false;
    for (EnPointer<EnObject>& sp : m_kModifiers)
        sp->RegisterStreamables(kStream);
    return true;
}

namespace
{
bool HoldsSystem(const EnObject* pkHeld, const EnAVObject* pkSystem)
{
    for (const EnAVObject* pk = pkSystem; pk; pk = pk->GetParent())
        if (pk == pkHeld)
            return true;
    return false;
}

void DropHolders(std::vector<EnPointer<EnObject>>& kList, const EnAVObject* pkSystem, const char* pcWhat)
{
    for (EnPointer<EnObject>& sp : kList)
        if (sp && HoldsSystem(sp, pkSystem)) {
            ZR_LOG_WARNING("EnParticleSystem: a %s holds its own system; left out\n", pcWhat);
            sp = nullptr;
        }
}
} // namespace

void EnParticleSystem::PostLinkObject(EnStream& kStream)
{
    EnParticles::PostLinkObject(kStream);
    for (EnPointer<EnObject>& sp : m_kModifiers) {
        if (auto* pk = EnDynamicCast<EnPSysMeshUpdateModifier>(sp.Get()))
            DropHolders(pk->m_kMeshes, this, "particle mesh");
        else if (auto* pk = EnDynamicCast<EnPSysMeshEmitter>(sp.Get()))
            DropHolders(pk->m_kMeshes, this, "emitter mesh");
    }
    if (auto* pkData = EnDynamicCast<EnMeshPSysData>(GetModelData()))
        if (pkData->m_spParticleMeshes && HoldsSystem(pkData->m_spParticleMeshes, this)) {
            ZR_LOG_WARNING("EnParticleSystem: the particle-mesh node holds its own system; left out\n");
            pkData->m_spParticleMeshes = nullptr;
        }
}

void EnParticleSystem::StreamSave(EnStream& kStream)
{
    EnParticles::StreamSave(kStream);
    kStream.WriteBool(m_bWorldSpace);
    kStream.Write(u32(m_kModifiers.size()));
    for (EnPointer<EnObject>& sp : m_kModifiers)
        kStream.SaveLinkID(sp);
}

bool EnParticleSystem::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnParticleSystem>(pkOther);
    if (!pk || !EnParticles::IsEqual(pkOther) || m_bWorldSpace != pk->m_bWorldSpace ||
        m_kModifiers.size() != pk->m_kModifiers.size())
        return false;
    // Matched by name: two lists of the same modifiers may differ in the order of equal Orders.
    for (u32 i = 0; i < GetModifierCount(); ++i) {
        EnPSysModifier* pkMine = GetModifierAt(i);
        EnPSysModifier* pkTheirs = pk->FindModifierByName(pkMine->m_kName);
        if (!pkTheirs || !pkMine->IsEqual(pkTheirs))
            return false;
    }
    return true;
}

void EnParticleSystem::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnParticles::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnParticleSystem"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("WorldSpace", m_bWorldSpace));
}

EnObject* EnParticleSystem::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnParticleSystem;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnParticleSystem::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnParticles::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnParticleSystem*>(pkClone);
    pk->m_bWorldSpace = m_bWorldSpace;
    // The older modifiers are settings only and are shared, as their own clone gives the same object.
    pk->m_kModifiers = m_kModifiers;
}

void EnParticleSystem::ProcessClone(EnCloningProcess& kProcess)
{
    EnParticles::ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// EnMeshParticleSystem
//-----------------------------------------------------------------------------

EnObject* EnMeshParticleSystem::CreateObject(const char* const*, u32)
{
    return new EnMeshParticleSystem;
}

void EnMeshParticleSystem::StreamLoad(EnStream& kStream)
{
    EnParticleSystem::StreamLoad(kStream);
}

void EnMeshParticleSystem::StreamLink(EnStream& kStream)
{
    EnParticleSystem::StreamLink(kStream);
}

bool EnMeshParticleSystem::RegisterStreamables(EnStream& kStream)
{
    return EnParticleSystem::RegisterStreamables(kStream);
}

void EnMeshParticleSystem::StreamSave(EnStream& kStream)
{
    EnParticleSystem::StreamSave(kStream);
}

bool EnMeshParticleSystem::IsEqual(EnObject* pkOther)
{
    return EnParticleSystem::IsEqual(pkOther);
}

void EnMeshParticleSystem::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnParticleSystem::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMeshParticleSystem"));
}

EnObject* EnMeshParticleSystem::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnMeshParticleSystem;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnMeshParticleSystem::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnParticleSystem::CopyMembers(pkClone, kProcess);
}

void EnMeshParticleSystem::ProcessClone(EnCloningProcess& kProcess)
{
    EnParticleSystem::ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// EnPSysData
//-----------------------------------------------------------------------------

EnObject* EnPSysData::CreateObject(const char* const*, u32)
{
    return new EnPSysData;
}

void EnPSysData::StreamLoad(EnStream& kStream)
{
    EnParticlesData::StreamLoad(kStream);
    const u32 V = kStream.GetFileVersion();
    const u32 n = GetVertexCount();
    const bool bExtraVector = V < EnStreamVersion(10, 3, 0, 5);
    m_kParticles.clear();
    m_kRotationSpeeds.clear();
    if (!kStream.CheckRoom(u64(n) * (bExtraVector ? 40 : 28), "older particle data"))
        return;
    m_kParticles.resize(n);
    for (Particle& k : m_kParticles) {
        kStream.ReadPoint3(k.m_kVelocity);
        if (bExtraVector) {
            EnPoint3 kDropped;
            kStream.ReadPoint3(kDropped);
        }
        kStream.Read(k.m_fAge);
        kStream.Read(k.m_fLifeSpan);
        kStream.Read(k.m_fLastUpdate);
        kStream.Read(k.m_uGeneration);
        kStream.Read(k.m_uCode);
    }
    if (V > EnStreamVersion(20, 0, 0, 1)) {
        if (kStream.ReadBool() && kStream.CheckRoom(u64(n) * 4, "older particle rotation speeds")) {
            m_kRotationSpeeds.resize(n);
            kStream.ReadArray(m_kRotationSpeeds.data(), n);
        }
    } else if (GetRotationAngles() || GetRotations()) {
        m_kRotationSpeeds.assign(n, 0.0f);
    }
    kStream.Read(m_uAddedCount);
    kStream.Read(m_uAddedIndex);
}

void EnPSysData::StreamLink(EnStream& kStream)
{
    EnParticlesData::StreamLink(kStream);
}

bool EnPSysData::RegisterStreamables(EnStream& kStream)
{
    return EnParticlesData::RegisterStreamables(kStream);
}

void EnPSysData::StreamSave(EnStream& kStream)
{
    EnParticlesData::StreamSave(kStream);
    const u32 n = GetVertexCount();
    for (u32 i = 0; i < n; ++i) {
        const Particle k = i < m_kParticles.size() ? m_kParticles[i] : Particle();
        kStream.WritePoint3(k.m_kVelocity);
        kStream.Write(k.m_fAge);
        kStream.Write(k.m_fLifeSpan);
        kStream.Write(k.m_fLastUpdate);
        kStream.Write(k.m_uGeneration);
        kStream.Write(k.m_uCode);
    }
    const bool bSpeeds = !m_kRotationSpeeds.empty() && m_kRotationSpeeds.size() == n;
    kStream.WriteBool(bSpeeds);
    if (bSpeeds)
        kStream.WriteArray(m_kRotationSpeeds.data(), n);
    kStream.Write(m_uAddedCount);
    kStream.Write(m_uAddedIndex);
}

bool EnPSysData::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSysData>(pkOther);
    if (!pk || !EnParticlesData::IsEqual(pkOther) || m_kParticles.size() != pk->m_kParticles.size() ||
        m_kRotationSpeeds != pk->m_kRotationSpeeds || m_uAddedCount != pk->m_uAddedCount ||
        m_uAddedIndex != pk->m_uAddedIndex)
        return false;
    for (size_t i = 0; i < m_kParticles.size(); ++i) {
        const Particle& a = m_kParticles[i];
        const Particle& b = pk->m_kParticles[i];
        if (!(a.m_kVelocity == b.m_kVelocity) || a.m_fAge != b.m_fAge || a.m_fLifeSpan != b.m_fLifeSpan ||
            a.m_fLastUpdate != b.m_fLastUpdate || a.m_uGeneration != b.m_uGeneration || a.m_uCode != b.m_uCode)
            return false;
    }
    return true;
}

void EnPSysData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnParticlesData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSysData"));
}

//-----------------------------------------------------------------------------
// EnMeshPSysData
//-----------------------------------------------------------------------------

EnObject* EnMeshPSysData::CreateObject(const char* const*, u32)
{
    return new EnMeshPSysData;
}

void EnMeshPSysData::StreamLoad(EnStream& kStream)
{
    EnPSysData::StreamLoad(kStream);
    if (kStream.GetFileVersion() > EnStreamVersion(10, 1, 0, 0)) {
        kStream.Read(m_uPoolSize);
        m_bAutoFillPools = kStream.ReadBool();
        kStream.Read(m_uNumGenerations);
        // One pool size per generation, read and dropped: the count is bounded by the bytes left.
        if (!kStream.CheckRoom(u64(m_uNumGenerations) * 4, "older mesh particle pool sizes"))
            return;
        for (u32 i = 0; i < m_uNumGenerations && !kStream.HasFailed(); ++i) {
            u32 uDropped = 0;
            kStream.Read(uDropped);
        }
    } else {
        m_uPoolSize = GetVertexCount();
        m_uNumGenerations = 1;
    }
    kStream.ReadLinkID();
}

void EnMeshPSysData::StreamLink(EnStream& kStream)
{
    EnPSysData::StreamLink(kStream);
    EnObject* pk = kStream.ResolveLinkID();
    m_spParticleMeshes = EnDynamicCast<EnNode>(pk);
    if (pk && !m_spParticleMeshes)
        ZR_LOG_WARNING("EnMeshPSysData: the particle-mesh link names a %s, not a node; left out\n",
                       pk->GetRTTI()->GetName());
}

bool EnMeshPSysData::RegisterStreamables(EnStream& kStream)
{
    if (!EnPSysData::RegisterStreamables(kStream))
        return false;
    if (m_spParticleMeshes)
        m_spParticleMeshes->RegisterStreamables(kStream);
    return true;
}

void EnMeshPSysData::StreamSave(EnStream& kStream)
{
    EnPSysData::StreamSave(kStream);
    kStream.Write(m_uPoolSize);
    kStream.WriteBool(m_bAutoFillPools);
    kStream.Write(m_uNumGenerations);
    for (u32 i = 0; i < m_uNumGenerations; ++i)
        kStream.Write(u32(0));
    kStream.SaveLinkID(m_spParticleMeshes);
}

bool EnMeshPSysData::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnMeshPSysData>(pkOther);
    if (!pk || !EnPSysData::IsEqual(pkOther) || m_uPoolSize != pk->m_uPoolSize ||
        m_bAutoFillPools != pk->m_bAutoFillPools || m_uNumGenerations != pk->m_uNumGenerations ||
        (m_spParticleMeshes == nullptr) != (pk->m_spParticleMeshes == nullptr))
        return false;
    return !m_spParticleMeshes || m_spParticleMeshes->IsEqual(pk->m_spParticleMeshes);
}

void EnMeshPSysData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSysData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMeshPSysData"));
}
