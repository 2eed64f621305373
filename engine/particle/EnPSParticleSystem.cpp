// EnPSParticleSystem: the arrays, reservation, commit and removal of particles, the update passes, the world data
// and bound of world-space systems, and the scene-file record.
#include "engine/particle/EnPSParticleSystem.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSBoundUpdater.h"
#include "engine/particle/EnPSEmitter.h"
#include "engine/particle/EnPSFacingQuadGenerator.h"
#include "engine/particle/EnPSSimulator.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/particle/EnPSSpawner.h"

#include "core/ZrLogger.h"

#include <cstring>

namespace
{
enum EPass : u32
{
    PASS_DOWNWARD,
    PASS_SELECTED,
    PASS_RIGID,
};
constexpr f32 LOWEST = -3.4028235e38f;
} // namespace

EnObject* EnPSParticleSystem::CreateObject(const char* const*, u32)
{
    return new EnPSParticleSystem;
}

EnPSParticleSystem::EnPSParticleSystem(EnPSSimulator* pkSimulator, u32 uMax, bool bColors, bool bRotations,
                                       bool bRotationAxes, bool bWorldSpace, EnPSBoundUpdater* pkBoundUpdater)
    : m_pkSimulator(pkSimulator), m_spBoundUpdater(pkBoundUpdater), m_bWorldSpace(bWorldSpace)
{
    AllocateArrays(uMax, bColors, bRotations, bRotationAxes);
}

EnPSParticleSystem::~EnPSParticleSystem()
{
    CompleteAll();
    if (m_pkSimulator)
        RemoveModifier(m_pkSimulator);
    m_pkSimulator = nullptr;
    // A collider may keep a spawner alive past this system.
    for (u32 i = 0; i < m_kSpawners.size(); ++i)
        if (EnPSSpawner* pk = GetSpawnerAt(i); pk && pk->m_pkMaster == this)
            pk->m_pkMaster = nullptr;
    FreeArrays();
}

EnPSParticleSystem* EnPSParticleSystem::Create(u32 uMax, bool bColors, bool bRotations, bool bWorldSpace,
                                               bool bBoundUpdater, bool bFacingQuads, bool bAttach)
{
    if (uMax > MAX_PARTICLES) {
        ZR_LOG_ERROR("EnPSParticleSystem: %u particles asked for, at most %u\n", uMax, MAX_PARTICLES);
        return nullptr;
    }
    EnPSSimulator* pkSimulator = CreateStandardSimulator();
    EnPSBoundUpdater* pkBound = bBoundUpdater ? new EnPSBoundUpdater : nullptr;
    auto* pkSystem = new EnPSParticleSystem(pkSimulator, uMax, bColors, bRotations, false, bWorldSpace, pkBound);
    pkSystem->AddModifierAt(pkSystem->GetModifierCount(), pkSimulator, bAttach);
    if (bFacingQuads)
        pkSystem->AddModifierAt(pkSystem->GetModifierCount(), new EnPSFacingQuadGenerator, bAttach);
    return pkSystem;
}

EnPSSimulator* EnPSParticleSystem::CreateStandardSimulator()
{
    auto* pkSimulator = new EnPSSimulator;
    pkSimulator->AddStep(new EnPSSimulatorGeneralStep);
    pkSimulator->AddStep(new EnPSSimulatorForcesStep);
    pkSimulator->AddStep(new EnPSSimulatorCollidersStep);
    pkSimulator->AddStep(new EnPSSimulatorFinalStep);
    return pkSimulator;
}

//-----------------------------------------------------------------------------
// arrays
//-----------------------------------------------------------------------------

u32 EnPSParticleSystem::GetElementSize(u32 uSemantic)
{
    switch (uSemantic) {
    case PS_POSITION:
    case PS_VELOCITY:
    case PS_ROTAXIS:
        return 12;
    case PS_SEMANTIC_NONE:
    case PS_SEMANTIC_COUNT:
        return 0;
    default:
        return 4;
    }
}

void* EnPSParticleSystem::GetArray(u32 uSemantic) const
{
    switch (uSemantic) {
    case PS_POSITION: return m_pfPositions;
    case PS_VELOCITY: return m_pfVelocities;
    case PS_AGE: return m_pfAges;
    case PS_LIFESPAN: return m_pfLifeSpans;
    case PS_LASTUPDATE: return m_pfLastUpdates;
    case PS_FLAGS: return m_puFlags;
    case PS_RADIUS: return m_pfRadii;
    case PS_SIZE: return m_pfSizes;
    case PS_ROTAXIS: return m_pfRotAxes;
    case PS_ROTANGLE: return m_pfRotAngles;
    case PS_ROTSPEED: return m_pfRotSpeeds;
    case PS_COLOR: return m_puColors;
    default: return nullptr;
    }
}

void EnPSParticleSystem::AllocateArrays(u32 uMax, bool bColors, bool bRotations, bool bRotationAxes)
{
    FreeArrays();
    m_uMax = uMax;
    if (!uMax)
        return;
    auto Make = [uMax](u32 uElement) {
        // 64 bits: a file's count times the stride never wraps.
        const u64 uBytes = u64(uMax) * uElement;
        void* pv = EnMemAlignedMalloc(size_t(uBytes), 16);
        if (pv)
            std::memset(pv, 0, size_t(uBytes));
        return pv;
    };
    m_pfPositions = static_cast<f32*>(Make(12));
    m_pfVelocities = static_cast<f32*>(Make(12));
    m_pfAges = static_cast<f32*>(Make(4));
    m_pfLifeSpans = static_cast<f32*>(Make(4));
    m_pfLastUpdates = static_cast<f32*>(Make(4));
    m_puFlags = static_cast<u32*>(Make(4));
    m_pfRadii = static_cast<f32*>(Make(4));
    m_pfSizes = static_cast<f32*>(Make(4));
    if (bColors)
        m_puColors = static_cast<u8*>(Make(4));
    if (bRotations) {
        m_pfRotAngles = static_cast<f32*>(Make(4));
        m_pfRotSpeeds = static_cast<f32*>(Make(4));
    }
    if (bRotationAxes)
        m_pfRotAxes = static_cast<f32*>(Make(12));
}

void EnPSParticleSystem::FreeArrays()
{
    for (void* pv : {static_cast<void*>(m_pfPositions), static_cast<void*>(m_pfVelocities),
                     static_cast<void*>(m_pfAges), static_cast<void*>(m_pfLifeSpans),
                     static_cast<void*>(m_pfLastUpdates), static_cast<void*>(m_puFlags), static_cast<void*>(m_pfRadii),
                     static_cast<void*>(m_pfSizes), static_cast<void*>(m_puColors), static_cast<void*>(m_pfRotAngles),
                     static_cast<void*>(m_pfRotSpeeds), static_cast<void*>(m_pfRotAxes)})
        EnMemAlignedFree(pv);
    m_pfPositions = m_pfVelocities = m_pfAges = m_pfLifeSpans = m_pfLastUpdates = nullptr;
    m_pfRadii = m_pfSizes = m_pfRotAngles = m_pfRotSpeeds = m_pfRotAxes = nullptr;
    m_puFlags = nullptr;
    m_puColors = nullptr;
    m_uMax = m_uLive = m_uReserved = m_uFirstReserved = 0;
}

//-----------------------------------------------------------------------------
// particles
//-----------------------------------------------------------------------------

void EnPSParticleSystem::CompleteAll()
{
    EnSyncPair kAll{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_ANY, nullptr};
    CompleteModifiers(kAll);
}

u32 EnPSParticleSystem::ReserveParticle()
{
    if (m_uReserved == 0)
        m_uFirstReserved = m_uLive;
    if (u64(m_uFirstReserved) + m_uReserved >= m_uMax)
        return FULL;
    return m_uFirstReserved + m_uReserved++;
}

void EnPSParticleSystem::CommitAddedParticles(bool bUpdateBound)
{
    const u32 L = m_uLive, F = m_uFirstReserved, R = m_uReserved;
    if (L >= F) {
        m_uLive = L + R;
        if (bUpdateBound && m_spBoundUpdater && m_uLive != 0 && L == 0)
            GetBoundUpdater()->UpdateBound(this);
    } else {
        m_uLive = F + R;
        u32 i = L;
        for (; i < F && m_uLive > F; ++i)
            RemoveParticleAt(i);
        if (i < F)
            m_uLive = i;
    }
    m_uReserved = 0;
    m_uFirstReserved = m_uLive;
}

void EnPSParticleSystem::RemoveParticleAt(u32 uIndex)
{
    if (uIndex >= m_uLive)
        return;
    const u32 uLast = m_uLive - 1;
    for (u32 s = PS_POSITION; s < PS_SEMANTIC_COUNT; ++s)
        if (u8* pu = static_cast<u8*>(GetArray(s))) {
            const u32 uSize = GetElementSize(s);
            std::memcpy(pu + size_t(uIndex) * uSize, pu + size_t(uLast) * uSize, uSize);
        }
    --m_uLive;
}

void EnPSParticleSystem::InitializeParticleSize(u32 uIndex)
{
    auto* pkGeneral = m_pkSimulator ? static_cast<EnPSSimulatorGeneralStep*>(
                                          m_pkSimulator->FindStep(&EnPSSimulatorGeneralStep::ms_RTTI))
                                    : nullptr;
    if (!pkGeneral || uIndex >= m_uMax)
        return;
    m_pfSizes[uIndex] = EnPSComputeSize(m_puFlags[uIndex], m_pfAges[uIndex], m_pfLifeSpans[uIndex],
                                        pkGeneral->m_fGrowTime, pkGeneral->m_fShrinkTime,
                                        pkGeneral->m_uGrowGeneration, pkGeneral->m_uShrinkGeneration);
}

void EnPSParticleSystem::ResetParticles()
{
    if (m_pkSimulator)
        m_pkSimulator->ResetSimulation();
    m_fLastUpdate = LOWEST;
    m_uLive = m_uReserved = m_uFirstReserved = 0;
}

void EnPSParticleSystem::FinishSimulation()
{
    ResolveSpawnsAndDeaths();
    if (m_spBoundUpdater)
        GetBoundUpdater()->UpdateBound(this);
    m_bSimulationPending = false;
}

void EnPSParticleSystem::StoreUpdateTime(EnUpdateProcess& kProcess)
{
    if (IsTimeStep(kProcess))
        m_fLastUpdate = kProcess.GetTime();
}

bool EnPSParticleSystem::IsTimeStep(EnUpdateProcess& kProcess) const
{
    // A scene that runs its controllers on their own and then a world pass without them still moves the
    // particles on by the pass's new time; a second pass at the same time does not.
    return kProcess.GetUpdateControllers() || kProcess.GetTime() != m_fLastUpdate;
}

void EnPSParticleSystem::ResolveSpawnsAndDeaths()
{
    CommitAddedParticles(false);
    constexpr u32 SPAWN_ACTION = 1, KILL_ACTION = 2;
    for (u32 i = 0; i < m_uLive; ++i) {
        u32 uAction = 0;
        if (m_puFlags[i] & EnPSFlags::SPAWN) {
            m_puFlags[i] &= ~EnPSFlags::SPAWN;
            uAction |= SPAWN_ACTION | (((m_puFlags[i] & EnPSFlags::SPAWNER_MASK) >> EnPSFlags::SPAWNER_SHIFT) << 8);
        }
        if (m_puFlags[i] & EnPSFlags::DEATH) {
            m_puFlags[i] &= ~EnPSFlags::DEATH;
            uAction |= KILL_ACTION;
        }
        if (uAction)
            m_kPending.push_back({i, uAction});
    }
    for (size_t p = m_kPending.size(); p-- > 0;) {
        const Pending& k = m_kPending[p];
        // A spawn asks the spawner at its id in the frame's table, before the kill of the same particle.
        if (k.m_uAction & SPAWN_ACTION) {
            const u32 uId = (k.m_uAction >> 8) & 0xFFFu;
            if (uId < m_kSpawnerTable.size() && m_kSpawnerTable[uId])
                m_kSpawnerTable[uId]->SpawnFrom(m_fLastUpdate, m_pfLastUpdates[k.m_uIndex], k.m_uIndex, this);
        }
        if (k.m_uAction & KILL_ACTION)
            RemoveParticleAt(k.m_uIndex);
    }
    m_kPending.clear();
    m_kSpawnerTable.clear();
    const f32 fScale = GetWorldScale();
    if (m_bWorldSpace && m_bWorldDataComputed && fScale != m_fPreviousScale && fScale != 0.0f) {
        const f32 fFactor = m_fPreviousScale / fScale;
        for (u32 i = 0; i < 3 * m_uLive; ++i)
            m_pfPositions[i] *= fFactor;
    }
}

void EnPSParticleSystem::AddSpawner(EnPSSpawner* pkSpawner)
{
    if (!pkSpawner)
        return;
    m_kSpawners.emplace_back(pkSpawner);
    pkSpawner->m_pkMaster = this;
}

EnPSSpawner* EnPSParticleSystem::GetSpawnerAt(u32 i) const
{
    return i < m_kSpawners.size() ? static_cast<EnPSSpawner*>(m_kSpawners[i].Get()) : nullptr;
}

void EnPSParticleSystem::SetDeathSpawner(EnPSSpawner* pkSpawner)
{
    m_spDeathSpawner = pkSpawner;
}

EnPSSpawner* EnPSParticleSystem::GetDeathSpawner() const
{
    return static_cast<EnPSSpawner*>(m_spDeathSpawner.Get());
}

u16 EnPSParticleSystem::AddToSpawnerTable(EnPSSpawner* pkSpawner)
{
    if (!pkSpawner || m_kSpawnerTable.size() >= EnPSFlags::NO_SPAWNER)
        return u16(EnPSFlags::NO_SPAWNER);
    m_kSpawnerTable.push_back(pkSpawner);
    return u16(m_kSpawnerTable.size() - 1);
}

EnPSBoundUpdater* EnPSParticleSystem::GetBoundUpdater() const
{
    return static_cast<EnPSBoundUpdater*>(m_spBoundUpdater.Get());
}

EnPSEmitter* EnPSParticleSystem::GetEmitterAt(u32 i) const
{
    return i < m_kEmitters.size() ? static_cast<EnPSEmitter*>(m_kEmitters[i].Get()) : nullptr;
}

void EnPSParticleSystem::AddEmitter(EnPSEmitter* pkEmitter)
{
    if (pkEmitter)
        m_kEmitters.emplace_back(pkEmitter);
}

EnPSEmitter* EnPSParticleSystem::FindEmitterByName(const EnFixedString& kName, u32& uIndex) const
{
    for (u32 i = 0; i < m_kEmitters.size(); ++i)
        if (EnPSEmitter* pk = GetEmitterAt(i); pk && pk->GetName() == kName) {
            uIndex = i;
            return pk;
        }
    uIndex = u32(m_kEmitters.size());
    return nullptr;
}

//-----------------------------------------------------------------------------
// scene-graph passes
//-----------------------------------------------------------------------------

void EnPSParticleSystem::Update(EnUpdateProcess& kProcess, u32 uPass)
{
    const bool bStep = IsTimeStep(kProcess);
    if (bStep) {
        if (m_bSimulationPending) {
            EnSyncPair kPair{EnMeshModifier::SYNC_UPDATE, EnMeshModifier::SYNC_ANY, nullptr};
            CompleteModifiers(kPair);
        }
        m_bSimulationPending = true;
        if (m_fLastUpdate == LOWEST)
            m_fLastUpdate = kProcess.GetTime();
        if (kProcess.GetTime() < m_fLastUpdate)
            ResetParticles();
    }
    if (uPass == PASS_DOWNWARD)
        EnMesh::UpdateDownwardPass(kProcess);
    else
        EnMesh::UpdateSelectedDownwardPass(kProcess);
    if (bStep)
        StoreUpdateTime(kProcess);
}

void EnPSParticleSystem::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    Update(kProcess, PASS_DOWNWARD);
}

void EnPSParticleSystem::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    Update(kProcess, PASS_SELECTED);
}

void EnPSParticleSystem::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    Update(kProcess, PASS_RIGID);
}

void EnPSParticleSystem::SetSelectiveUpdateFlags(bool& bSelective, bool, bool& bRigid)
{
    bSelective = true;
    bRigid = false;
    SetFlag(FLAG_SELECTIVE_UPDATE, true);
    SetFlag(FLAG_SELECTIVE_TRANSFORMS, true);
    SetFlag(FLAG_SELECTIVE_PROPERTY_CONTROLLERS, true);
    SetFlag(FLAG_SELECTIVE_RIGID, false);
}

void EnPSParticleSystem::UpdateWorldData()
{
    m_fPreviousScale = GetWorldScale();
    EnMesh::UpdateWorldData();
    m_kSavedWorld = GetWorldTransform();
    if (m_bWorldSpace) {
        // Positions are kept in world coordinates already; only the scale stays.
        EnTransform k;
        k.m_fScale = m_kSavedWorld.m_fScale;
        SetWorldTransform(k);
    }
    m_bWorldDataComputed = true;
}

void EnPSParticleSystem::UpdateWorldBound()
{
    if (!m_bWorldSpace) {
        EnMesh::UpdateWorldBound();
        return;
    }
    EnBound kBound;
    if (m_spBoundUpdater) {
        kBound = GetModelBound();
        kBound.m_kCenter = kBound.m_kCenter * GetWorldScale();
        kBound.m_fRadius *= GetWorldScale();
    } else {
        kBound.Transform(GetModelBound(), m_kSavedWorld);
    }
    SetWorldBound(kBound);
}

void EnPSParticleSystem::RenderImmediate(EnRenderer* pkRenderer)
{
    if (m_uLive == 0) {
        EnSyncPair kPair{EnMeshModifier::SYNC_ANY, EnMeshModifier::SYNC_RENDER, nullptr};
        CompleteModifiers(kPair);
        return;
    }
    EnMesh::RenderImmediate(pkRenderer);
}

//-----------------------------------------------------------------------------
// stream record
//-----------------------------------------------------------------------------

void EnPSParticleSystem::StreamLoad(EnStream& kStream)
{
    EnMesh::StreamLoad(kStream);
    auto Typed = [&kStream](const EnRTTI& kRTTI, const char* pcWhat) -> EnObject* {
        EnObject* pk = kStream.ReadLinkedObject();
        if (pk && !pk->GetRTTI()->IsKindOf(&kRTTI)) {
            ZR_LOG_WARNING("EnPSParticleSystem: the %s link names a %s; left out\n", pcWhat,
                           pk->GetRTTI()->GetName());
            return nullptr;
        }
        return pk;
    };
    m_pkSimulator = static_cast<EnPSSimulator*>(Typed(EnPSSimulator::ms_RTTI, "simulator"));
    m_spBoundUpdater = Typed(EnPSBoundUpdater::ms_RTTI, "bound updater");
    u32 uEmitters = 0;
    kStream.Read(uEmitters);
    if (!kStream.CheckRoom(u64(uEmitters) * 4, "particle emitters"))
        return;
    for (u32 i = 0; i < uEmitters && !kStream.HasFailed(); ++i)
        if (EnObject* pk = Typed(EnClassRecords::EnPSEmitter, "emitter"))
            m_kEmitters.emplace_back(pk);
    u32 uSpawners = 0;
    kStream.Read(uSpawners);
    if (!kStream.CheckRoom(u64(uSpawners) * 4, "particle spawners"))
        return;
    for (u32 i = 0; i < uSpawners && !kStream.HasFailed(); ++i)
        if (EnObject* pk = Typed(EnPSSpawner::ms_RTTI, "spawner"))
            AddSpawner(static_cast<EnPSSpawner*>(pk));
    m_spDeathSpawner = Typed(EnPSSpawner::ms_RTTI, "death spawner");
    u32 uMax = 0;
    kStream.Read(uMax);
    const bool bColors = kStream.ReadBool();
    const bool bRotations = kStream.ReadBool();
    const bool bAxes = kStream.ReadBool();
    m_bWorldSpace = kStream.ReadBool();
    if (kStream.HasFailed())
        return;
    if (uMax > MAX_PARTICLES) {
        kStream.SetDamaged("particle system of more than 1,000,000 particles");
        return;
    }
    AllocateArrays(uMax, bColors, bRotations, bAxes);
    if (uMax && !m_pfSizes)
        kStream.SetDamaged("particle arrays not allocated");
}

void EnPSParticleSystem::PostLinkObject(EnStream& kStream)
{
    bool bHeld = false;
    for (u32 i = 0; i < GetModifierCount(); ++i)
        bHeld |= GetModifierAt(i) == m_pkSimulator;
    if (m_pkSimulator && !bHeld) {
        ZR_LOG_WARNING("EnPSParticleSystem: the simulator is none of the mesh's modifiers; left out\n");
        m_pkSimulator = nullptr;
    }
    EnMesh::PostLinkObject(kStream);
}

void EnPSParticleSystem::StreamLink(EnStream& kStream)
{
    EnMesh::StreamLink(kStream);
}

bool EnPSParticleSystem::RegisterStreamables(EnStream& kStream)
{
    CompleteAll();
    if (m_spBoundUpdater)
        m_spBoundUpdater->RegisterStreamables(kStream);
    for (EnPointer<EnObject>& sp : m_kEmitters)
        if (sp)
            sp->RegisterStreamables(kStream);
    for (EnPointer<EnObject>& sp : m_kSpawners)
        if (sp)
            sp->RegisterStreamables(kStream);
    if (m_spDeathSpawner)
        m_spDeathSpawner->RegisterStreamables(kStream);
    return EnMesh::RegisterStreamables(kStream);
}

void EnPSParticleSystem::StreamSave(EnStream& kStream)
{
    EnMesh::StreamSave(kStream);
    kStream.SaveLinkID(m_pkSimulator);
    kStream.SaveLinkID(m_spBoundUpdater);
    kStream.Write(u32(m_kEmitters.size()));
    for (const EnPointer<EnObject>& sp : m_kEmitters)
        kStream.SaveLinkID(sp);
    kStream.Write(u32(m_kSpawners.size()));
    for (const EnPointer<EnObject>& sp : m_kSpawners)
        kStream.SaveLinkID(sp);
    kStream.SaveLinkID(m_spDeathSpawner);
    kStream.Write(m_uMax);
    kStream.WriteBool(HasColors());
    kStream.WriteBool(HasRotations());
    kStream.WriteBool(HasRotationAxes());
    kStream.WriteBool(m_bWorldSpace);
}

bool EnPSParticleSystem::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSParticleSystem>(pkOther);
    if (!pk)
        return false;
    CompleteAll();
    pk->CompleteAll();
    if (!EnMesh::IsEqual(pkOther) || (m_pkSimulator == nullptr) != (pk->m_pkSimulator == nullptr) ||
        (m_spBoundUpdater == nullptr) != (pk->m_spBoundUpdater == nullptr) ||
        (m_spBoundUpdater && !m_spBoundUpdater->IsEqual(pk->m_spBoundUpdater)) ||
        m_kEmitters.size() != pk->m_kEmitters.size() || m_kSpawners.size() != pk->m_kSpawners.size() ||
        (m_spDeathSpawner == nullptr) != (pk->m_spDeathSpawner == nullptr) || m_uMax != pk->m_uMax || m_bWorldSpace != pk->m_bWorldSpace ||
        HasColors() != pk->HasColors() || HasRotations() != pk->HasRotations() ||
        HasRotationAxes() != pk->HasRotationAxes())
        return false;
    for (u32 i = 0; i < m_kEmitters.size(); ++i) {
        EnObject* a = m_kEmitters[i];
        EnObject* b = pk->m_kEmitters[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(b)))
            return false;
    }
    return true;
}

void EnPSParticleSystem::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMesh::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSParticleSystem"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("Simulator", m_pkSimulator));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("BoundUpdater", m_spBoundUpdater.Get()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumEmitters", u32(m_kEmitters.size())));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumSpawners", u32(m_kSpawners.size())));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("DeathSpawner", m_spDeathSpawner.Get()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("MaxNumParticles", m_uMax));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumParticles", m_uLive));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("HasColors", HasColors()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("HasRotations", HasRotations()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("HasRotationAxes", HasRotationAxes()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("WorldSpace", m_bWorldSpace));
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnPSParticleSystem::CreateClone(EnCloningProcess& kProcess)
{
    CompleteAll();
    auto* pkClone = new EnPSParticleSystem;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnPSParticleSystem::CopyMembers(EnObject* pkObject, EnCloningProcess& kProcess)
{
    EnMesh::CopyMembers(pkObject, kProcess);
    auto* pk = static_cast<EnPSParticleSystem*>(pkObject);
    if (m_spBoundUpdater)
        pk->m_spBoundUpdater = m_spBoundUpdater->CreateSharedClone(kProcess);
    for (const EnPointer<EnObject>& sp : m_kEmitters)
        if (sp)
            pk->m_kEmitters.emplace_back(sp->CreateSharedClone(kProcess));
    for (const EnPointer<EnObject>& sp : m_kSpawners)
        if (sp)
            pk->AddSpawner(static_cast<EnPSSpawner*>(sp->CreateSharedClone(kProcess)));
    pk->m_spDeathSpawner = m_spDeathSpawner;
    pk->AllocateArrays(m_uMax, HasColors(), HasRotations(), HasRotationAxes());
    pk->m_uLive = m_uLive;
    pk->m_uReserved = m_uReserved;
    pk->m_uFirstReserved = m_uFirstReserved;
    pk->m_bWorldSpace = m_bWorldSpace;
    pk->m_bSimulationPending = m_bSimulationPending;
    for (u32 s = PS_POSITION; s < PS_SEMANTIC_COUNT; ++s)
        if (GetArray(s) && pk->GetArray(s))
            std::memcpy(pk->GetArray(s), GetArray(s), size_t(m_uLive) * GetElementSize(s));
}

void EnPSParticleSystem::ProcessClone(EnCloningProcess& kProcess)
{
    EnMesh::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnPSParticleSystem>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    auto* pkSim = EnDynamicCast<EnPSSimulator>(m_pkSimulator ? kProcess.FindClone(m_pkSimulator) : nullptr);
    pkClone->m_pkSimulator = pkSim ? pkSim : m_pkSimulator;
    if (m_spDeathSpawner)
        if (EnObject* pkDeath = kProcess.FindClone(m_spDeathSpawner))
            pkClone->m_spDeathSpawner = pkDeath;
    for (EnPointer<EnObject>& sp : m_kEmitters)
        if (sp)
            sp->ProcessClone(kProcess);
}
