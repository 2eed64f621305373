// EnPSSimulatorStep: the steps' streams, parameters, records and scene-file records.
#include "engine/particle/EnPSSimulatorStep.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSSpawner.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"

#include "core/ZrLogger.h"

#include <cstring>
#include <vector>

namespace
{
// The forces and colliders steps each hold an ordered list of linked records: these are that list's clone,
// stream and comparison, shared by both steps.
using EnPSLinkList = std::vector<EnPointer<EnObject>>;

template <class T> T* LinkAt(const EnPSLinkList& kList, u32 i)
{
    return i < kList.size() ? static_cast<T*>(kList[i].Get()) : nullptr;
}

template <class T, class Add> void CloneLinks(const EnPSLinkList& kList, EnCloningProcess& kProcess, Add add)
{
    for (u32 i = 0; i < kList.size(); ++i)
        if (T* pk = LinkAt<T>(kList, i))
            add(static_cast<T*>(pk->CreateSharedClone(kProcess)));
}

template <class T> void ProcessLinkClones(const EnPSLinkList& kList, EnCloningProcess& kProcess)
{
    for (u32 i = 0; i < kList.size(); ++i)
        if (T* pk = LinkAt<T>(kList, i))
            pk->ProcessClone(kProcess);
}

// A linked object of another class is left out with one warning naming the step and its class.
template <class T, class Add>
void LoadLinks(EnStream& kStream, const char* pcRoom, const char* pcStep, const char* pcKind, Add add)
{
    u32 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckRoom(u64(uCount) * 4, pcRoom))
        return;
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i) {
        EnObject* pk = kStream.ReadLinkedObject();
        if (!pk)
            continue;
        auto* pkLinked = EnDynamicCast<T>(pk);
        if (!pkLinked) {
            ZR_LOG_WARNING("%s: a linked object of class %s is no %s; left out\n", pcStep, pk->GetRTTI()->GetName(),
                           pcKind);
            continue;
        }
        add(pkLinked);
    }
}

// The records come first in the file, so that the step's links name objects loaded before it.
template <class T> void RegisterLinks(const EnPSLinkList& kList, EnStream& kStream)
{
    for (u32 i = 0; i < kList.size(); ++i)
        if (T* pk = LinkAt<T>(kList, i))
            pk->RegisterStreamables(kStream);
}

void SaveLinks(const EnPSLinkList& kList, EnStream& kStream)
{
    kStream.Write(u32(kList.size()));
    for (const EnPointer<EnObject>& sp : kList)
        kStream.SaveLinkID(sp);
}

template <class T> bool LinksEqual(const EnPSLinkList& kA, const EnPSLinkList& kB)
{
    if (kA.size() != kB.size())
        return false;
    for (u32 i = 0; i < kA.size(); ++i) {
        T* a = LinkAt<T>(kA, i);
        T* b = LinkAt<T>(kB, i);
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(b)))
            return false;
    }
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// EnPSSimulatorStep
//-----------------------------------------------------------------------------

EnPSSimulatorStep::~EnPSSimulatorStep() = default;

EnSluiceTask* EnPSSimulatorStep::CreateStepTask(u32 uInputs, u32 uOutputs)
{
    EnSluiceTask* pkTask = EnSluiceTask::Create(uInputs, uOutputs);
    if (pkTask)
        AddFixedInputs(pkTask);
    return pkTask;
}

void EnPSSimulatorStep::ReleaseStepStreams()
{
    m_kStreams.clear();
}

void EnPSSimulatorStep::SetCounts(u32 uCount)
{
    for (EnSluiceStream* pk : m_kStreams)
        pk->SetElementCount(uCount);
}

void EnPSSimulatorStep::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulatorStep"));
}

//-----------------------------------------------------------------------------
// EnPSSimulatorGeneralStep
//-----------------------------------------------------------------------------

EnPSSimulatorGeneralStep::EnPSSimulatorGeneralStep() = default;

EnPSSimulatorGeneralStep::~EnPSSimulatorGeneralStep()
{
    delete m_pkParameterStream;
    delete m_pkKeyStream;
}

EnObject* EnPSSimulatorGeneralStep::CreateObject(const char* const*, u32)
{
    return new EnPSSimulatorGeneralStep;
}

void EnPSSimulatorGeneralStep::SetColorKeys(const EnPSColorKey* pkKeys, u32 uCount)
{
    m_kKeys.assign(pkKeys, pkKeys + std::min<u32>(uCount, 255));
}

void EnPSSimulatorGeneralStep::GetInputSemantics(std::vector<u32>& k) const
{
    k = {PS_AGE, PS_LIFESPAN, PS_FLAGS, PS_LASTUPDATE, PS_ROTANGLE, PS_ROTSPEED};
}

void EnPSSimulatorGeneralStep::GetOutputSemantics(std::vector<u32>& k) const
{
    k = {PS_SIZE, PS_COLOR, PS_ROTANGLE};
}

void EnPSSimulatorGeneralStep::AddFixedInputs(EnSluiceTask* pkTask)
{
    if (!m_pkParameterStream)
        m_pkParameterStream = new EnSluiceStream(&m_kParameters, sizeof m_kParameters, 1, true);
    if (!m_pkKeyStream)
        m_pkKeyStream = new EnSluiceStream(nullptr, sizeof(EnPSColorKey), 0, true);
    pkTask->AddInput(m_pkParameterStream);
    pkTask->AddInput(m_pkKeyStream);
}

bool EnPSSimulatorGeneralStep::PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime)
{
    SetCounts(pkSystem->GetNumParticles());
    m_kParameters.m_fTime = fTime;
    m_kParameters.m_fGrowTime = m_fGrowTime;
    m_kParameters.m_fShrinkTime = m_fShrinkTime;
    m_kParameters.m_uGrowGeneration = m_uGrowGeneration;
    m_kParameters.m_uShrinkGeneration = m_uShrinkGeneration;
    const bool bColors = pkSystem->HasColors() && !m_kKeys.empty();
    m_kParameters.m_uKeyCount = bColors ? u32(m_kKeys.size()) : 0;
    if (m_pkKeyStream) {
        m_pkKeyStream->SetData(bColors ? m_kKeys.data() : nullptr);
        m_pkKeyStream->SetElementCount(m_kParameters.m_uKeyCount);
    }
    return m_fGrowTime > 0.0f || m_fShrinkTime > 0.0f || bColors || pkSystem->HasRotations();
}

EnObject* EnPSSimulatorGeneralStep::CreateClone(EnCloningProcess&)
{
    auto* pk = new EnPSSimulatorGeneralStep;
    pk->m_kKeys = m_kKeys;
    pk->m_fGrowTime = m_fGrowTime;
    pk->m_fShrinkTime = m_fShrinkTime;
    pk->m_uGrowGeneration = m_uGrowGeneration;
    pk->m_uShrinkGeneration = m_uShrinkGeneration;
    return pk;
}

void EnPSSimulatorGeneralStep::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u8 uKeys = 0;
    kStream.Read(uKeys);
    if (!kStream.CheckRoom(u64(uKeys) * 8, "particle colour keys"))
        return;
    m_kKeys.resize(uKeys);
    for (EnPSColorKey& k : m_kKeys) {
        kStream.Read(k.m_fTime);
        kStream.ReadArray(k.m_auColor, 4);
    }
    kStream.Read(m_fGrowTime);
    kStream.Read(m_fShrinkTime);
    kStream.Read(m_uGrowGeneration);
    kStream.Read(m_uShrinkGeneration);
}

void EnPSSimulatorGeneralStep::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(u8(m_kKeys.size()));
    for (const EnPSColorKey& k : m_kKeys) {
        kStream.Write(k.m_fTime);
        for (u8 c : k.m_auColor)
            kStream.Write(c);
    }
    kStream.Write(m_fGrowTime);
    kStream.Write(m_fShrinkTime);
    kStream.Write(m_uGrowGeneration);
    kStream.Write(m_uShrinkGeneration);
}

bool EnPSSimulatorGeneralStep::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSimulatorGeneralStep>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && m_kKeys == pk->m_kKeys && m_fGrowTime == pk->m_fGrowTime &&
           m_fShrinkTime == pk->m_fShrinkTime && m_uGrowGeneration == pk->m_uGrowGeneration &&
           m_uShrinkGeneration == pk->m_uShrinkGeneration;
}

void EnPSSimulatorGeneralStep::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSSimulatorStep::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulatorGeneralStep"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumColorKeys", u32(m_kKeys.size())));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("GrowTime", m_fGrowTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("ShrinkTime", m_fShrinkTime));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("GrowGeneration", m_uGrowGeneration));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("ShrinkGeneration", m_uShrinkGeneration));
}

//-----------------------------------------------------------------------------
// EnPSSimulatorForcesStep
//-----------------------------------------------------------------------------

EnPSSimulatorForcesStep::EnPSSimulatorForcesStep() = default;

EnPSSimulatorForcesStep::~EnPSSimulatorForcesStep()
{
    delete m_pkHeaderStream;
    delete m_pkRecordStream;
    EnMemAlignedFree(m_puRecords);
}

EnObject* EnPSSimulatorForcesStep::CreateObject(const char* const*, u32)
{
    return new EnPSSimulatorForcesStep;
}

void EnPSSimulatorForcesStep::AddForce(EnPSForce* pkForce)
{
    m_kForces.emplace_back(pkForce);
    m_bRebuild = true;
}

EnPSForce* EnPSSimulatorForcesStep::GetForceAt(u32 i) const
{
    return i < m_kForces.size() ? static_cast<EnPSForce*>(m_kForces[i].Get()) : nullptr;
}

EnPSForce* EnPSSimulatorForcesStep::FindForce(const EnFixedString& kName) const
{
    for (u32 i = 0; i < m_kForces.size(); ++i)
        if (EnPSForce* pk = GetForceAt(i); pk && pk->GetName() == kName)
            return pk;
    return nullptr;
}

void EnPSSimulatorForcesStep::GetInputSemantics(std::vector<u32>& k) const
{
    k = {PS_LASTUPDATE, PS_POSITION, PS_VELOCITY};
}

void EnPSSimulatorForcesStep::GetOutputSemantics(std::vector<u32>& k) const
{
    k = {PS_VELOCITY};
}

void EnPSSimulatorForcesStep::AddFixedInputs(EnSluiceTask* pkTask)
{
    if (!m_pkHeaderStream)
        m_pkHeaderStream = new EnSluiceStream(&m_kHeader, sizeof m_kHeader, 1, true);
    if (!m_pkRecordStream)
        m_pkRecordStream = new EnSluiceStream(nullptr, 1, 0, true);
    pkTask->AddInput(m_pkHeaderStream);
    pkTask->AddInput(m_pkRecordStream);
}

bool EnPSSimulatorForcesStep::PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime)
{
    SetCounts(pkSystem->GetNumParticles());
    m_kHeader.m_fTime = fTime;
    if (m_bRebuild) {
        EnMemAlignedFree(m_puRecords);
        u64 uBytes = 0;
        for (u32 i = 0; i < m_kForces.size(); ++i)
            if (EnPSForce* pk = GetForceAt(i))
                uBytes += 16 + EnPSPaddedForceSize(pk->GetDataSize());
        m_uRecordCapacity = u32(uBytes);
        m_puRecords = uBytes ? static_cast<u8*>(EnMemAlignedMalloc(size_t(uBytes), 16)) : nullptr;
        if (m_puRecords)
            std::memset(m_puRecords, 0, size_t(uBytes));
        if (m_pkRecordStream) {
            m_pkRecordStream->SetData(m_puRecords);
            m_pkRecordStream->SetElementCount(m_uRecordCapacity);
        }
        m_bRebuild = false;
    }
    u32 uOffset = 0;
    for (u32 i = 0; i < m_kForces.size(); ++i) {
        EnPSForce* pk = GetForceAt(i);
        if (!pk || !pk->GetActive() || !pk->Update(pkSystem, fTime))
            continue;
        const u32 uType = pk->GetOwnType();
        const u32 uSize = EnPSPaddedForceSize(pk->GetDataSize());
        if (uType >= EnPSForce::FORCE_TYPE_COUNT || uOffset + 16 + uSize > m_uRecordCapacity)
            continue;
        std::memset(m_puRecords + uOffset, 0, 16 + uSize);
        std::memcpy(m_puRecords + uOffset, &uType, 4);
        std::memcpy(m_puRecords + uOffset + 16, pk->GetData(), pk->GetDataSize());
        m_kHeader.m_auSizes[uType] = uSize;
        uOffset += 16 + uSize;
    }
    m_kHeader.m_uRecordBytes = uOffset;
    // The frame's draws follow the library's seeded generator (main thread), never the worker count.
    m_kHeader.m_uSeed = EnParticleRandom::Library().GetState();
    return uOffset != 0;
}

EnObject* EnPSSimulatorForcesStep::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSSimulatorForcesStep;
    CloneLinks<EnPSForce>(m_kForces, kProcess, [pk](EnPSForce* pkClone) { pk->AddForce(pkClone); });
    return pk;
}

void EnPSSimulatorForcesStep::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    ProcessLinkClones<EnPSForce>(m_kForces, kProcess);
}

void EnPSSimulatorForcesStep::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    LoadLinks<EnPSForce>(kStream, "particle forces", "EnPSSimulatorForcesStep", "force", [this](EnPSForce* pk) { AddForce(pk); });
}

bool EnPSSimulatorForcesStep::RegisterStreamables(EnStream& kStream)
{
    RegisterLinks<EnPSForce>(m_kForces, kStream);
    return EnObject::RegisterStreamables(kStream);
}

void EnPSSimulatorForcesStep::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    SaveLinks(m_kForces, kStream);
}

bool EnPSSimulatorForcesStep::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSimulatorForcesStep>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && LinksEqual<EnPSForce>(m_kForces, pk->m_kForces);
}

void EnPSSimulatorForcesStep::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSSimulatorStep::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulatorForcesStep"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumForces", u32(m_kForces.size())));
}

//-----------------------------------------------------------------------------
// EnPSSimulatorCollidersStep
//-----------------------------------------------------------------------------

EnPSSimulatorCollidersStep::EnPSSimulatorCollidersStep() = default;

EnPSSimulatorCollidersStep::~EnPSSimulatorCollidersStep()
{
    delete m_pkParameterStream;
    delete m_pkRecordStream;
    EnMemAlignedFree(m_puRecords);
}

EnObject* EnPSSimulatorCollidersStep::CreateObject(const char* const*, u32)
{
    return new EnPSSimulatorCollidersStep;
}

void EnPSSimulatorCollidersStep::AddCollider(EnPSCollider* pkCollider)
{
    m_kColliders.emplace_back(pkCollider);
    m_bRebuild = true;
}

EnPSCollider* EnPSSimulatorCollidersStep::GetColliderAt(u32 i) const
{
    return i < m_kColliders.size() ? static_cast<EnPSCollider*>(m_kColliders[i].Get()) : nullptr;
}

void EnPSSimulatorCollidersStep::GetInputSemantics(std::vector<u32>& k) const
{
    k = {PS_LASTUPDATE, PS_POSITION, PS_VELOCITY, PS_FLAGS};
}

void EnPSSimulatorCollidersStep::GetOutputSemantics(std::vector<u32>& k) const
{
    k = {PS_POSITION, PS_VELOCITY, PS_FLAGS, PS_LASTUPDATE};
}

void EnPSSimulatorCollidersStep::AddFixedInputs(EnSluiceTask* pkTask)
{
    if (!m_pkParameterStream)
        m_pkParameterStream = new EnSluiceStream(&m_kParameters, sizeof m_kParameters, 1, true);
    if (!m_pkRecordStream)
        m_pkRecordStream = new EnSluiceStream(nullptr, 1, 0, true);
    pkTask->AddInput(m_pkParameterStream);
    pkTask->AddInput(m_pkRecordStream);
}

bool EnPSSimulatorCollidersStep::PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime)
{
    SetCounts(pkSystem->GetNumParticles());
    m_kParameters.m_fTime = fTime;
    if (m_bRebuild) {
        EnMemAlignedFree(m_puRecords);
        u64 uBytes = 0;
        for (u32 i = 0; i < m_kColliders.size(); ++i)
            if (EnPSCollider* pk = GetColliderAt(i))
                uBytes += 16 + EnPSPaddedForceSize(pk->GetDataSize());
        m_uRecordCapacity = u32(uBytes);
        m_puRecords = uBytes ? static_cast<u8*>(EnMemAlignedMalloc(size_t(uBytes), 16)) : nullptr;
        if (m_puRecords)
            std::memset(m_puRecords, 0, size_t(uBytes));
        if (m_pkRecordStream) {
            m_pkRecordStream->SetData(m_puRecords);
            m_pkRecordStream->SetElementCount(m_uRecordCapacity);
        }
        m_bRebuild = false;
    }
    u32 uOffset = 0;
    u32 uRecords = 0;
    for (u32 i = 0; i < m_kColliders.size(); ++i) {
        EnPSCollider* pk = GetColliderAt(i);
        if (!pk || !pk->GetActive() || !pk->Update(pkSystem, fTime))
            continue;
        const u32 uType = pk->GetType();
        const u32 uSize = EnPSPaddedForceSize(pk->GetDataSize());
        if (uType >= EnPSCollider::COLLIDER_TYPE_COUNT || uOffset + 16 + uSize > m_uRecordCapacity)
            continue;
        std::memset(m_puRecords + uOffset, 0, 16 + uSize);
        std::memcpy(m_puRecords + uOffset, &uType, 4);
        std::memcpy(m_puRecords + uOffset + 16, pk->GetData(), pk->GetDataSize());
        m_kParameters.m_auSizes[uType] = uSize;
        uOffset += 16 + uSize;
        ++uRecords;
    }
    m_kParameters.m_uRecordCount = uRecords;
    m_kParameters.m_uRecordBytes = uOffset;
    return uOffset != 0;
}

EnObject* EnPSSimulatorCollidersStep::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSSimulatorCollidersStep;
    CloneLinks<EnPSCollider>(m_kColliders, kProcess, [pk](EnPSCollider* pkClone) { pk->AddCollider(pkClone); });
    return pk;
}

void EnPSSimulatorCollidersStep::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    ProcessLinkClones<EnPSCollider>(m_kColliders, kProcess);
}

void EnPSSimulatorCollidersStep::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    LoadLinks<EnPSCollider>(kStream, "particle colliders", "EnPSSimulatorCollidersStep", "collider", [this](EnPSCollider* pk) { AddCollider(pk); });
}

bool EnPSSimulatorCollidersStep::RegisterStreamables(EnStream& kStream)
{
    RegisterLinks<EnPSCollider>(m_kColliders, kStream);
    return EnObject::RegisterStreamables(kStream);
}

void EnPSSimulatorCollidersStep::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    SaveLinks(m_kColliders, kStream);
}

bool EnPSSimulatorCollidersStep::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSimulatorCollidersStep>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && LinksEqual<EnPSCollider>(m_kColliders, pk->m_kColliders);
}

void EnPSSimulatorCollidersStep::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSSimulatorStep::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulatorCollidersStep"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumColliders", u32(m_kColliders.size())));
}

//-----------------------------------------------------------------------------
// EnPSSimulatorFinalStep
//-----------------------------------------------------------------------------

EnPSSimulatorFinalStep::EnPSSimulatorFinalStep() = default;

EnPSSimulatorFinalStep::~EnPSSimulatorFinalStep()
{
    delete m_pkParameterStream;
}

EnObject* EnPSSimulatorFinalStep::CreateObject(const char* const*, u32)
{
    return new EnPSSimulatorFinalStep;
}

void EnPSSimulatorFinalStep::GetInputSemantics(std::vector<u32>& k) const
{
    k = {PS_POSITION, PS_VELOCITY, PS_AGE, PS_LIFESPAN, PS_FLAGS, PS_LASTUPDATE};
}

void EnPSSimulatorFinalStep::GetOutputSemantics(std::vector<u32>& k) const
{
    k = {PS_POSITION, PS_AGE, PS_FLAGS, PS_LASTUPDATE};
}

void EnPSSimulatorFinalStep::AddFixedInputs(EnSluiceTask* pkTask)
{
    if (!m_pkParameterStream)
        m_pkParameterStream = new EnSluiceStream(&m_kParameters, sizeof m_kParameters, 1, true);
    pkTask->AddInput(m_pkParameterStream);
}

bool EnPSSimulatorFinalStep::PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime)
{
    SetCounts(pkSystem->GetNumParticles());
    m_kParameters.m_fTime = fTime;
    EnPSSpawner* pkDeath = pkSystem->GetDeathSpawner();
    m_kParameters.m_uSpawnerId = pkDeath ? pkSystem->AddToSpawnerTable(pkDeath) : EnPSFlags::NO_SPAWNER;
    m_kParameters.m_uSpawnOnDeath = pkDeath ? 1 : 0;
    return true;
}

EnObject* EnPSSimulatorFinalStep::CreateClone(EnCloningProcess&)
{
    auto* pk = new EnPSSimulatorFinalStep;
    return pk;
}

void EnPSSimulatorFinalStep::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSSimulatorStep::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulatorFinalStep"));
}
