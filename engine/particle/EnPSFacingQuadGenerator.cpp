// EnPSFacingQuadGenerator: the quad streams of a particle system, the kernel and its submission at visibility.
#include "engine/particle/EnPSFacingQuadGenerator.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Element = EnDataStreamElement;
constexpr u8 ACCESS_EACH_FRAME = EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_VOLATILE;
constexpr u8 ACCESS_ONCE = EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC;

EnDataStream* StreamOf(EnMesh* pkMesh, const char* pcSemantic)
{
    EnDataStreamRef* pkRef = pkMesh->FindStreamBySemantic(EnFixedString(pcSemantic), 0);
    return pkRef ? pkRef->GetDataStream() : nullptr;
}

// The quad streams are remade by every attach (a load's too), so scene files never hold them.
void Unsaved(EnDataStreamRef* pkRef)
{
    if (pkRef && pkRef->GetDataStream())
        pkRef->GetDataStream()->SetStreamable(false);
}

void SetRegionCount(EnMesh* pkMesh, const char* pcSemantic, u32 uCount)
{
    if (EnDataStream* pk = StreamOf(pkMesh, pcSemantic); pk && pk->GetRegionCount())
        pk->GetRegions()[0].m_uCount = std::min(uCount, pk->GetCount());
}
} // namespace

void EnPSFacingQuadCorners(const EnPSQuadParameters& k, const f32* pfPosition, f32 s, const f32* pfAngle, f32* pfOut)
{
    const EnPoint3 P(pfPosition[0], pfPosition[1], pfPosition[2]);
    EnPoint3 aCorners[4];
    if (pfAngle) {
        const f32 c = std::cos(*pfAngle);
        const f32 n = std::sin(*pfAngle);
        aCorners[0] = (k.m_kA * (c + n) - k.m_kB * (c - n)) * s;
        aCorners[1] = -(k.m_kA * (c - n) + k.m_kB * (c + n)) * s;
        aCorners[2] = -(k.m_kA * (c + n) - k.m_kB * (c - n)) * s;
        aCorners[3] = (k.m_kA * (c - n) + k.m_kB * (c + n)) * s;
    } else {
        aCorners[0] = (k.m_kA - k.m_kB) * s;
        aCorners[1] = -(k.m_kA + k.m_kB) * s;
        aCorners[2] = -(k.m_kA - k.m_kB) * s;
        aCorners[3] = (k.m_kA + k.m_kB) * s;
    }
    for (u32 v = 0; v < 4; ++v) {
        const EnPoint3 q = P + aCorners[v];
        pfOut[3 * v] = q.m_fX;
        pfOut[3 * v + 1] = q.m_fY;
        pfOut[3 * v + 2] = q.m_fZ;
    }
}

void EnPSFacingQuadGeneratorKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkParams = kBlock.GetInput(0).GetElements<const EnPSQuadParameters>();
    const f32* pfPos = kBlock.GetInput(1).GetElements<const f32>();
    const f32* pfRadius = kBlock.GetInput(2).GetElements<const f32>();
    const f32* pfSize = kBlock.GetInput(3).GetElements<const f32>();
    const u8* puColor = kBlock.GetInput(4).GetElements<const u8>();
    const f32* pfAngle = kBlock.GetInput(5).GetElements<const f32>();
    f32* pfOut = kBlock.GetOutput(0).GetElements<f32>();
    u8* puColorOut = kBlock.GetOutput(1).GetElements<u8>();
    if (!pkParams || !pfPos || !pfRadius || !pfSize || !pfOut)
        return;
    const EnPSQuadParameters k = *pkParams;
    const u32 n = kBlock.GetCount();
    if (pfAngle) {
        for (u32 i = 0; i < n; ++i)
            EnPSFacingQuadCorners(k, pfPos + 3 * i, pfSize[i] * pfRadius[i], pfAngle + i, pfOut + 12 * i);
    } else {
        // The unturned corners per unit scale, formed once as EnPSFacingQuadCorners forms them per particle, so
        // both give the same bits.
        const EnPoint3 OFFSETS[4] = {k.m_kA - k.m_kB, -(k.m_kA + k.m_kB), -(k.m_kA - k.m_kB), k.m_kA + k.m_kB};
        f32 afOffsets[12];
        for (u32 v = 0; v < 4; ++v) {
            afOffsets[3 * v] = OFFSETS[v].m_fX;
            afOffsets[3 * v + 1] = OFFSETS[v].m_fY;
            afOffsets[3 * v + 2] = OFFSETS[v].m_fZ;
        }
        for (u32 i = 0; i < n; ++i) {
            const f32 s = pfSize[i] * pfRadius[i];
            const f32 P[3] = {pfPos[3 * i], pfPos[3 * i + 1], pfPos[3 * i + 2]};
            f32* pf = pfOut + 12 * i;
            // Unrolled whole: j % 3 is then a constant.
            #pragma GCC unroll 12
            for (u32 j = 0; j < 12; ++j)
                pf[j] = P[j % 3] + afOffsets[j] * s;
        }
    }
    if (puColor && puColorOut)
        for (u32 i = 0; i < n; ++i) {
            u32 uColor;
            std::memcpy(&uColor, puColor + 4 * i, 4);
            const u32 auFour[4] = {uColor, uColor, uColor, uColor};
            std::memcpy(puColorOut + 16 * i, auFour, 16);
        }
}

EnObject* EnPSFacingQuadGenerator::CreateObject(const char* const*, u32)
{
    return new EnPSFacingQuadGenerator;
}

EnPSFacingQuadGenerator::~EnPSFacingQuadGenerator()
{
    Detach(nullptr);
}

bool EnPSFacingQuadGenerator::AreRequirementsMet(EnMesh* pkMesh, u32)
{
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    if (!pkSystem)
        return false;
    const u32 m = pkSystem->GetMaxNumParticles();
    struct Check
    {
        const char* m_pcSemantic;
        u32 m_uFormat;
        u8 m_uAccess;
    };
    const Check CHECKS[] = {
        {"POSITION", Element::F_FLOAT32_3, ACCESS_EACH_FRAME},
        {"INDEX", m < INDEX_32_FROM ? Element::F_UINT16_1 : Element::F_UINT32_1, ACCESS_ONCE},
        {"NORMAL", Element::F_FLOAT32_3, ACCESS_EACH_FRAME},
        {"TEXCOORD", Element::F_FLOAT32_2, ACCESS_ONCE},
        {"COLOR", Element::F_NORMUINT8_4, ACCESS_EACH_FRAME},
    };
    for (const Check& k : CHECKS) {
        EnDataStream* pk = StreamOf(pkMesh, k.m_pcSemantic);
        if (pk && (pk->GetElementDescCount() != 1 || pk->GetElements().GetAt(0).m_uFormat != k.m_uFormat ||
                   (pk->GetAccessMask() & ~EnDataStream::ACCESS_CPU_WRITE_STATIC_INITIALIZED) != k.m_uAccess))
            return false;
    }
    return true;
}

void EnPSFacingQuadGenerator::CollectRequirements(EnStreamRequirementSets& kSets)
{
    for (u32 s = 0; s < 2; ++s) {
        const u32 uSet = kSets.NewSet();
        kSets.AddRequirement(uSet, EnFixedString("INDEX"), 0, 0, 0, EnDataStream::USAGE_VERTEX_INDEX, ACCESS_ONCE,
                             m_b32BitIndices ? Element::F_UINT32_1 : Element::F_UINT16_1);
        kSets.AddRequirement(uSet, EnFixedString("POSITION"), 0, 0, 1, EnDataStream::USAGE_VERTEX, ACCESS_EACH_FRAME,
                             Element::F_FLOAT32_3);
        kSets.AddRequirement(uSet, EnFixedString("NORMAL"), 0, 0, 2, EnDataStream::USAGE_VERTEX, ACCESS_EACH_FRAME,
                             Element::F_FLOAT32_3);
        kSets.AddRequirement(uSet, EnFixedString("TEXCOORD"), 0, 0, 3, EnDataStream::USAGE_VERTEX, ACCESS_ONCE,
                             Element::F_FLOAT32_2);
        if (s == 0)
            kSets.AddRequirement(uSet, EnFixedString("COLOR"), 0, 0, 4, EnDataStream::USAGE_VERTEX,
                                 ACCESS_EACH_FRAME, Element::F_NORMUINT8_4);
    }
}

bool EnPSFacingQuadGenerator::Attach(EnMesh* pkMesh)
{
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    if (!pkSystem)
        return false;
    if (m_bAttached)
        Detach(pkMesh);
    AddSubmitSyncPoint(SYNC_VISIBLE);
    AddCompleteSyncPoint(SYNC_RENDER);
    const u32 m = pkSystem->GetMaxNumParticles();
    if (m == 0 || m > MAX_PARTICLES)
        return false;
    m_b32BitIndices = m >= INDEX_32_FROM;
    m_bHasColors = pkSystem->HasColors();
    pkMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
    pkMesh->SetSubmeshCount(1);
    if (!StreamOf(pkMesh, "POSITION"))
        Unsaved(pkMesh->AddStream("POSITION", 0, Element::F_FLOAT32_3, 4 * m, ACCESS_EACH_FRAME,
                                  EnDataStream::USAGE_VERTEX, nullptr));
    if (!StreamOf(pkMesh, "INDEX")) {
        if (m_b32BitIndices) {
            std::vector<u32> k(size_t(6) * m);
            for (u32 p = 0; p < m; ++p) {
                const u32 v = 4 * p;
                const u32 tri[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
                std::memcpy(&k[size_t(6) * p], tri, sizeof tri);
            }
            Unsaved(pkMesh->AddStream("INDEX", 0, Element::F_UINT32_1, 6 * m, ACCESS_ONCE,
                                      EnDataStream::USAGE_VERTEX_INDEX, k.data()));
        } else {
            std::vector<u16> k(size_t(6) * m);
            for (u32 p = 0; p < m; ++p) {
                const u16 v = u16(4 * p);
                const u16 tri[6] = {v, u16(v + 1), u16(v + 2), u16(v + 2), u16(v + 3), v};
                std::memcpy(&k[size_t(6) * p], tri, sizeof tri);
            }
            Unsaved(pkMesh->AddStream("INDEX", 0, Element::F_UINT16_1, 6 * m, ACCESS_ONCE,
                                      EnDataStream::USAGE_VERTEX_INDEX, k.data()));
        }
    }
    if (!StreamOf(pkMesh, "NORMAL")) {
        const f32 afNormal[3] = {0.0f, 0.0f, 1.0f};
        Unsaved(pkMesh->AddStream("NORMAL", 0, Element::F_FLOAT32_3, 1, ACCESS_EACH_FRAME, EnDataStream::USAGE_VERTEX,
                                  afNormal));
    }
    if (!StreamOf(pkMesh, "TEXCOORD")) {
        std::vector<f32> k(size_t(8) * m);
        const f32 CORNERS[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
        for (u32 p = 0; p < m; ++p)
            std::memcpy(&k[size_t(8) * p], CORNERS, sizeof CORNERS);
        Unsaved(pkMesh->AddStream("TEXCOORD", 0, Element::F_FLOAT32_2, 4 * m, ACCESS_ONCE, EnDataStream::USAGE_VERTEX,
                                  k.data()));
    }
    if (m_bHasColors && !StreamOf(pkMesh, "COLOR"))
        Unsaved(pkMesh->AddStream("COLOR", 0, Element::F_NORMUINT8_4, 4 * m, ACCESS_EACH_FRAME,
                                  EnDataStream::USAGE_VERTEX, nullptr));
    for (u32 r = 0; r < pkMesh->GetStreamRefCount(); ++r)
        pkMesh->GetStreamRefAt(r)->SetSubmeshCount(1, 0);
    m_spTask = EnSluiceTask::Create(6, 2);
    if (!m_spTask)
        return false;
    m_spTask->SetKernel(&m_kKernel);
    m_pkParameterStream = new EnSluiceStream(&m_kParameters, sizeof m_kParameters, 1, true);
    m_spTask->AddInput(m_pkParameterStream);
    const u32 INPUTS[5] = {PS_POSITION, PS_RADIUS, PS_SIZE, PS_COLOR, PS_ROTANGLE};
    for (u32 uSemantic : INPUTS) {
        auto* pk = new EnSluiceStream(pkSystem->GetArray(uSemantic),
                                      u16(EnPSParticleSystem::GetElementSize(uSemantic)), 0, false);
        m_kInputs.push_back(pk);
        m_spTask->AddInput(pk);
    }
    m_pkVertexPositions = new EnSluiceStream(nullptr, 48, 0, false);
    m_pkVertexColors = new EnSluiceStream(nullptr, 16, 0, false);
    m_spTask->AddOutput(m_pkVertexPositions);
    m_spTask->AddOutput(m_pkVertexColors);
    m_spTask->SetBlockSize(256);
    m_spTask->SetBlocksPerJob(4);
    m_bAttached = true;
    return true;
}

void EnPSFacingQuadGenerator::Unlock()
{
    for (EnDataStream* pk : m_kLocked)
        pk->Unlock(EnDataStream::LOCK_WRITE);
    m_kLocked.clear();
}

bool EnPSFacingQuadGenerator::Detach(EnMesh*)
{
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    CompleteTasks(nullptr, kAll);
    m_spTask = nullptr;
    delete m_pkParameterStream;
    m_pkParameterStream = nullptr;
    for (EnSluiceStream* pk : m_kInputs)
        delete pk;
    m_kInputs.clear();
    delete m_pkVertexPositions;
    delete m_pkVertexColors;
    m_pkVertexPositions = m_pkVertexColors = nullptr;
    m_b32BitIndices = m_bHasColors = m_bAttached = false;
    return true;
}

void EnPSFacingQuadGenerator::SetCameraAxes(EnPSParticleSystem* pkSystem, const EnPoint3& kUp,
                                            const EnPoint3& kRight)
{
    const EnMatrix3& R = pkSystem->GetWorldRotate();
    m_kParameters.m_kA = R.TransposeTimes(kUp);
    m_kParameters.m_kB = R.TransposeTimes(kRight);
    m_kParameters.m_kN = m_kParameters.m_kB.Cross(m_kParameters.m_kA);
}

bool EnPSFacingQuadGenerator::SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager)
{
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    // A file's sync points may name another pass, whose process is no culling process: only visibility submits.
    if (!pkSystem || !m_bAttached || kPair.m_uSubmit != SYNC_VISIBLE)
        return false;
    if (m_pkWorkflow) {
        EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
        CompleteTasks(pkMesh, kAll);
    }
    const u32 n = pkSystem->GetNumParticles();
    if (n == 0)
        return false;
    for (EnSluiceStream* pk : m_kInputs)
        pk->SetElementCount(n);
    m_pkVertexPositions->SetElementCount(n);
    m_pkVertexColors->SetElementCount(n);
    SetRegionCount(pkMesh, "POSITION", 4 * n);
    SetRegionCount(pkMesh, "TEXCOORD", 4 * n);
    SetRegionCount(pkMesh, "COLOR", 4 * n);
    SetRegionCount(pkMesh, "INDEX", 6 * n);
    pkMesh->UpdateCachedPrimitiveCount();
    if (auto* pkProcess = static_cast<EnCullingProcess*>(kPair.m_pvProcess))
        if (EnCamera* pkCamera = pkProcess->GetCamera())
            SetCameraAxes(pkSystem, pkCamera->GetWorldRotate().GetColumn(1), pkCamera->GetWorldRotate().GetColumn(2));
    EnDataStream* pkPositions = StreamOf(pkMesh, "POSITION");
    void* pvPositions = pkPositions ? pkPositions->Lock(EnDataStream::LOCK_WRITE) : nullptr;
    if (!pvPositions)
        return false;
    m_kLocked.push_back(pkPositions);
    m_pkVertexPositions->SetData(pvPositions);
    void* pvColors = nullptr;
    if (m_bHasColors)
        if (EnDataStream* pkColors = StreamOf(pkMesh, "COLOR"))
            if ((pvColors = pkColors->Lock(EnDataStream::LOCK_WRITE)))
                m_kLocked.push_back(pkColors);
    m_pkVertexColors->SetData(pvColors);
    if (pkManager) {
        m_pkWorkflow = pkManager->AddTask(m_spTask, EnSluiceMakeGroupKey(SYNC_VISIBLE, SYNC_RENDER), false);
    } else if ((m_pkWorkflow = EnSluiceBatch::Create())) {
        // The batch's first reference is the workflow's, dropped by the completion.
        m_pkWorkflow->AddExistingTask(m_spTask);
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Submit(m_pkWorkflow, 1);
    }
    if (EnDataStream* pkNormal = StreamOf(pkMesh, "NORMAL"))
        if (void* pv = pkNormal->Lock(EnDataStream::LOCK_WRITE)) {
            std::memcpy(pv, &m_kParameters.m_kN, 12);
            pkNormal->Unlock(EnDataStream::LOCK_WRITE);
        }
    if (!m_pkWorkflow)
        Unlock();
    return m_pkWorkflow != nullptr;
}

bool EnPSFacingQuadGenerator::CompleteTasks(EnMesh*, EnSyncPair&)
{
    if (m_pkWorkflow) {
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Wait(m_pkWorkflow, EnSluiceScheduler::WAIT_FOREVER);
        m_pkWorkflow->Release();
        m_pkWorkflow = nullptr;
    }
    Unlock();
    return true;
}

void EnPSFacingQuadGenerator::ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
{
    bSelective = true;
    bTransforms = false;
    bRigid = false;
}

void EnPSFacingQuadGenerator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMeshModifier::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSFacingQuadGenerator"));
}

EnObject* EnPSFacingQuadGenerator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSFacingQuadGenerator;
    CopyMembers(pk, kProcess);
    return pk;
}
