// EnPSMeshEmitter: starts on a mesh's vertices, triangles and edges, into the particle system's space.
#include "engine/particle/EnPSMeshEmitter.h"

#include "engine/main/EnRenderObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"

#include "core/ZrLogger.h"

#include <cstring>
#include <utility>

namespace
{
// Indices into the renderer's table of common semantic names.
enum : u32
{
    MESH_SEM_POSITION = 1,
    MESH_SEM_NORMAL = 2,
    MESH_SEM_BLENDWEIGHT = 6,
    MESH_SEM_BLENDINDICES = 7,
    MESH_SEM_INDEX = 16,
    MESH_SEM_BONE_PALETTE = 18,
    MESH_SEM_POSITION_BP = 20,
    MESH_SEM_NORMAL_BP = 21,
};

const EnFixedString& MeshSemantic(u32 u)
{
    return EnRenderObject::GetCommonSemanticName(u);
}

f32 MeshUnit()
{
    return EnParticleRandom::Library().Unit();
}

// trunc(u × n), n − 1 when that reaches n; 0 for n = 0.
u32 MeshPick(u32 n)
{
    if (n == 0)
        return 0;
    const u32 k = u32(MeshUnit() * f32(n));
    return k >= n ? n - 1 : k;
}

EnPoint3 MeshReadPoint(const u8* pu)
{
    EnPoint3 p;
    std::memcpy(&p, pu, 12);
    return p;
}

// √x as the fast inverse square root refined once, times x.
f32 MeshFastSqrt(f32 x)
{
    u32 uBits;
    std::memcpy(&uBits, &x, 4);
    uBits = 0x5F3759DFu - (uBits >> 1);
    f32 r;
    std::memcpy(&r, &uBits, 4);
    r = r * (1.5f - 0.5f * x * r * r);
    return x * r;
}

// The locked vertex field of a submesh: position or normal, three floats.
struct MeshVertices
{
    MeshVertices(const EnMesh* pkMesh, u32 uSemantic)
        : m_kLock(pkMesh, MeshSemantic(uSemantic), 0, EnDataStreamElement::F_FLOAT32_3, EnDataStream::LOCK_READ)
    {
        if (m_kLock.DataIsLocked()) {
            m_puData = m_kLock.ElementAt(0, m_uStride);
            m_uCount = m_puData ? m_kLock.GetCount(0) : 0;
        }
    }
    bool Read(u32 v, EnPoint3& p) const
    {
        if (!m_puData || v >= m_uCount)
            return false;
        p = MeshReadPoint(m_puData + u64(v) * m_uStride);
        return true;
    }
    EnDataStreamElementLock m_kLock;
    const u8* m_puData = nullptr;
    u32 m_uStride = 0;
    u32 m_uCount = 0;
};

// Whether the stream of the semantic passes: present and CPU-readable, or absent and not required.
bool MeshStreamPasses(const EnMesh* pkMesh, u32 uSemantic, bool bRequired)
{
    if (!pkMesh->FindStreamBySemantic(MeshSemantic(uSemantic), 0))
        return !bRequired;
    EnDataStreamElementLock kLock(pkMesh, MeshSemantic(uSemantic), 0, 0, EnDataStream::LOCK_READ);
    return kLock.DataIsLocked();
}

// The three vertex indices of a triangle of the submesh by the picking rule; false without readable indices.
bool MeshPickTriangle(const EnMesh* pkMesh, u32 uSubmesh, u32 au[3], bool& bHasIndices)
{
    EnDataStreamElementLock kLock(pkMesh, MeshSemantic(MESH_SEM_INDEX), 0, 0, EnDataStream::LOCK_READ);
    bHasIndices = kLock.DataIsLocked();
    if (!bHasIndices)
        return false;
    u32 uStride = 0;
    const u8* pu = kLock.ElementAt(uSubmesh, uStride);
    const u32 n = pu ? kLock.GetCount(uSubmesh) : 0;
    const u32 uFormat = kLock.GetElement().m_uFormat;
    const bool bWide = uFormat == EnDataStreamElement::F_UINT32_1;
    if (!pu || (!bWide && uFormat != EnDataStreamElement::F_UINT16_1))
        return false;
    const u32 uType = pkMesh->GetPrimitiveType();
    const u32 P = pkMesh->ComputePrimitiveCount(n);
    if (P == 0)
        return false;
    u32 uStep = 1;
    if (uType == EnMesh::PRIMITIVE_TRIANGLES)
        uStep = 3;
    else if (uType == EnMesh::PRIMITIVE_LINES)
        uStep = 2;
    else if (uType == EnMesh::PRIMITIVE_QUADS)
        uStep = 4;
    const auto Index = [&](u32 i) -> u32 {
        if (bWide) {
            u32 u;
            std::memcpy(&u, pu + u64(i) * uStride, 4);
            return u;
        }
        u16 u;
        std::memcpy(&u, pu + u64(i) * uStride, 2);
        return u;
    };
    u32 k = MeshPick(P);
    for (u32 uTry = 0; uTry < 6; ++uTry) {
        const u32 uFirst = k * uStep;
        // The last primitives of a short list may reach past it: such a read is refused.
        if (u64(uFirst) + 2 >= n)
            return false;
        for (u32 c = 0; c < 3; ++c)
            au[c] = Index(uFirst + c);
        if (uType == EnMesh::PRIMITIVE_TRISTRIPS && (k & 1))
            std::swap(au[0], au[1]);
        if (au[0] != au[1] && au[1] != au[2] && au[0] != au[2])
            break;
        k = k + 1 == P ? 0 : k + 1;
    }
    return true;
}
} // namespace

EnPSMeshEmitter::EnPSMeshEmitter(const EnPSEmitter& kSettings, EnMesh* pkMesh, u32 uEmitPoint, u32 uEmitVelocity,
                                 const EnPoint3& kEmitAxis)
    : m_kEmitAxis(kEmitAxis), m_uEmitPoint(uEmitPoint), m_uEmitVelocity(uEmitVelocity)
{
    kSettings.CopyEmitterMembers(this);
    if (pkMesh)
        AddMesh(pkMesh);
}

EnObject* EnPSMeshEmitter::CreateObject(const char* const*, u32)
{
    return new EnPSMeshEmitter;
}

bool EnPSMeshEmitter::AddMesh(EnMesh* pkMesh)
{
    if (!IsMeshUsable(pkMesh))
        return false;
    if (m_kMeshes.capacity() == m_kMeshes.size())
        m_kMeshes.reserve(m_kMeshes.empty() ? 1 : 2 * m_kMeshes.size());
    m_kMeshes.push_back(pkMesh);
    return true;
}

bool EnPSMeshEmitter::IsMeshUsable(const EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    const u32 uType = pkMesh->GetPrimitiveType();
    if (uType != EnMesh::PRIMITIVE_TRIANGLES && uType != EnMesh::PRIMITIVE_TRISTRIPS &&
        uType != EnMesh::PRIMITIVE_POINTS)
        return false;
    if (!MeshStreamPasses(pkMesh, MESH_SEM_INDEX, false))
        return false;
    auto* pkSkin =
        static_cast<EnSkinningMeshModifier*>(pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
    if (!pkSkin)
        return MeshStreamPasses(pkMesh, MESH_SEM_POSITION, true) && MeshStreamPasses(pkMesh, MESH_SEM_NORMAL, false);
    if (!MeshStreamPasses(pkMesh, MESH_SEM_POSITION_BP, true) || !MeshStreamPasses(pkMesh, MESH_SEM_NORMAL_BP, false))
        return false;
    if (pkSkin->IsSoftware())
        return MeshStreamPasses(pkMesh, MESH_SEM_POSITION, true) && MeshStreamPasses(pkMesh, MESH_SEM_NORMAL, false) &&
               MeshStreamPasses(pkMesh, MESH_SEM_BLENDWEIGHT, true) && MeshStreamPasses(pkMesh, MESH_SEM_BLENDINDICES, true);
    return MeshStreamPasses(pkMesh, MESH_SEM_BONE_PALETTE, true) && MeshStreamPasses(pkMesh, MESH_SEM_BLENDWEIGHT, true) &&
           MeshStreamPasses(pkMesh, MESH_SEM_BLENDINDICES, true);
}

bool EnPSMeshEmitter::ComputeParticleStart(EnPSParticleSystem* pkSystem, EnPoint3& kPosition, EnPoint3& kVelocity)
{
    if (m_kMeshes.empty())
        return false;
    EnMesh* pkMesh = m_kMeshes.size() == 1 ? m_kMeshes[0] : m_kMeshes[MeshPick(u32(m_kMeshes.size()))];
    if (!pkMesh)
        return false;
    auto* pkSkin =
        static_cast<EnSkinningMeshModifier*>(pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
    const f32 fSpeed = kVelocity.Length();
    // A value above the last is no setting: the vertex start is used (the old code created the particle with
    // its position unset).
    const u32 uPoint = m_uEmitPoint <= EMIT_ON_EDGE ? m_uEmitPoint : EMIT_AT_VERTEX;
    EnPoint3 p;
    EnPoint3 n;
    bool bNormal = false;
    u32 uSubmesh = 0;
    if (pkSkin) {
        const u32 uSubmeshes = pkMesh->GetSubmeshCount();
        uSubmesh = uSubmeshes < 2 ? 0 : MeshPick(uSubmeshes);
    }
    const bool bBindNormals = pkSkin && pkMesh->FindStreamBySemantic(MeshSemantic(MESH_SEM_NORMAL_BP), 0);
    const auto SkinnedVertex = [&](u32 v, EnPoint3& kP, EnPoint3& kN) {
        kN = EnPoint3(0.0f, 0.0f, 0.0f);
        pkSkin->ComputeSkinnedVertex(kP, kN, pkMesh, uSubmesh, v);
    };
    u32 au[3] = {};
    bool bHasIndices = false;
    const bool bTriangle = uPoint != EMIT_AT_VERTEX && MeshPickTriangle(pkMesh, uSubmesh, au, bHasIndices);
    if (uPoint != EMIT_AT_VERTEX && bHasIndices && !bTriangle)
        return false; // indices that name no whole primitive
    if (!bTriangle) {
        // The vertex start, also for a mesh without indices.
        if (pkSkin) {
            const u32 V = pkMesh->GetCount(uSubmesh, MeshSemantic(MESH_SEM_POSITION_BP), 0);
            if (V == 0)
                return false;
            SkinnedVertex(MeshPick(V), p, n);
            bNormal = bBindNormals;
        } else {
            const MeshVertices kPositions(pkMesh, MESH_SEM_POSITION);
            const u32 v = MeshPick(kPositions.m_uCount);
            if (!kPositions.Read(v, p))
                return false;
            if (m_uEmitVelocity == VELOCITY_ALONG_NORMAL) {
                const MeshVertices kNormals(pkMesh, MESH_SEM_NORMAL);
                bNormal = kNormals.Read(v, n);
            }
        }
    } else {
        EnPoint3 ap[3], an[3];
        if (pkSkin) {
            const u32 V = pkMesh->GetCount(uSubmesh, MeshSemantic(MESH_SEM_POSITION_BP), 0);
            for (u32 c = 0; c < 3; ++c) {
                if (au[c] >= V)
                    return false;
                SkinnedVertex(au[c], ap[c], an[c]);
            }
            bNormal = bBindNormals;
        } else {
            const MeshVertices kPositions(pkMesh, MESH_SEM_POSITION);
            for (u32 c = 0; c < 3; ++c)
                if (!kPositions.Read(au[c], ap[c]))
                    return false; // an index beyond the vertices
            if (m_uEmitVelocity == VELOCITY_ALONG_NORMAL) {
                const MeshVertices kNormals(pkMesh, MESH_SEM_NORMAL);
                bNormal = kNormals.Read(au[0], an[0]) && kNormals.Read(au[1], an[1]) && kNormals.Read(au[2], an[2]);
            }
        }
        if (uPoint == EMIT_AT_TRIANGLE_CENTRE || uPoint == EMIT_ON_TRIANGLE) {
            p = (ap[0] + ap[1] + ap[2]) * 0.33333334f;
            if (bNormal) {
                n = (an[0] + an[1] + an[2]) * 0.33333334f;
                n.Normalize();
            }
            if (uPoint == EMIT_ON_TRIANGLE) {
                const f32 u1 = MeshUnit();
                const f32 u2 = MeshUnit();
                const f32 s = MeshFastSqrt(u1);
                p = ap[0] + (ap[1] - ap[0]) * (1.0f - s) + (ap[2] - ap[0]) * (s * u2);
            }
        } else {
            static const u32 EDGES[3][2] = {{0, 1}, {1, 2}, {0, 2}};
            const u32* pe = EDGES[EnParticleRandom::Library().Next() % 3];
            const EnPoint3 a = ap[pe[0]], b = ap[pe[1]];
            p = (a + b) * 0.5f;
            if (bNormal) {
                n = (an[pe[0]] + an[pe[1]]) * 0.5f;
                n.Normalize();
            }
            if (uPoint == EMIT_ON_EDGE)
                p = a + (b - a) * MeshUnit();
        }
    }
    if (bNormal && m_uEmitVelocity == VELOCITY_ALONG_NORMAL)
        kVelocity = n * fSpeed;
    const EnTransform T = EnPSForce::ToParticleSpace(pkSystem, pkMesh);
    kPosition = T.TransformPoint(p);
    const auto FreshSpeed = [&] {
        f32 f = m_fSpeed;
        if (m_fSpeedVar != 0.0f)
            f += (MeshUnit() - 0.5f) * m_fSpeedVar;
        return f;
    };
    switch (m_uEmitVelocity) {
    case VELOCITY_ALONG_NORMAL:
        kVelocity = T.m_kRotate * kVelocity;
        break;
    case VELOCITY_RANDOM: {
        const f32 x = 2.0f * MeshUnit() - 1.0f;
        const f32 y = 2.0f * MeshUnit() - 1.0f;
        const f32 z = 2.0f * MeshUnit() - 1.0f;
        EnPoint3 d(x, y, z);
        d.Normalize();
        kVelocity = d * FreshSpeed();
        break;
    }
    case VELOCITY_ALONG_AXIS: {
        EnPoint3 d = T.m_kRotate * m_kEmitAxis;
        const f32 f = FreshSpeed();
        d.Normalize();
        kVelocity = d * f;
        break;
    }
    default:
        break;
    }
    return true;
}

void EnPSMeshEmitter::StreamLoad(EnStream& kStream)
{
    EnPSEmitter::StreamLoad(kStream);
    u32 uCount = 0;
    kStream.Read(uCount);
    if (!kStream.CheckRoom(u64(uCount) * 4, "mesh emitter's mesh count"))
        return;
    m_kMeshes.clear();
    m_kLoadHolds.clear();
    m_kMeshes.reserve(uCount);
    for (u32 i = 0; i < uCount; ++i) {
        EnObject* pk = kStream.ReadLinkedObject();
        auto* pkMesh = pk ? EnDynamicCast<EnMesh>(pk) : nullptr;
        if (pk && !pkMesh)
            ZR_LOG_WARNING("EnPSMeshEmitter: a mesh link names a %s, no mesh; left null\n", pk->GetRTTI()->GetName());
        m_kMeshes.push_back(pkMesh);
        if (pkMesh)
            m_kLoadHolds.push_back(pkMesh);
    }
    kStream.Read(m_kEmitAxis.m_fX);
    kStream.Read(m_kEmitAxis.m_fY);
    kStream.Read(m_kEmitAxis.m_fZ);
    kStream.Read(m_uEmitPoint);
    kStream.Read(m_uEmitVelocity);
    if (m_uEmitPoint > EMIT_ON_EDGE)
        ZR_LOG_WARNING("EnPSMeshEmitter: emit point %u is no setting; particles start at vertices\n", m_uEmitPoint);
}

void EnPSMeshEmitter::PostLinkObject(EnStream& kStream)
{
    EnPSEmitter::PostLinkObject(kStream);
    if (m_kLoadHolds.empty())
        return;
    for (EnMesh*& pkMesh : m_kMeshes)
        if (pkMesh && !kStream.IsUnderTopObject(pkMesh)) {
            ZR_LOG_WARNING("EnPSMeshEmitter: a mesh is in no loaded scene; left null\n");
            pkMesh = nullptr;
        }
    m_kLoadHolds.clear();
}

void EnPSMeshEmitter::StreamSave(EnStream& kStream)
{
    EnPSEmitter::StreamSave(kStream);
    kStream.Write(u32(m_kMeshes.size()));
    for (EnMesh* pkMesh : m_kMeshes)
        kStream.SaveLinkID(pkMesh);
    kStream.Write(m_kEmitAxis.m_fX);
    kStream.Write(m_kEmitAxis.m_fY);
    kStream.Write(m_kEmitAxis.m_fZ);
    kStream.Write(m_uEmitPoint);
    kStream.Write(m_uEmitVelocity);
}

bool EnPSMeshEmitter::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSMeshEmitter>(pkOther);
    return pk && EnPSEmitter::IsEqual(pkOther) && m_kMeshes.size() == pk->m_kMeshes.size() &&
           m_kEmitAxis == pk->m_kEmitAxis && m_uEmitPoint == pk->m_uEmitPoint &&
           m_uEmitVelocity == pk->m_uEmitVelocity;
}

void EnPSMeshEmitter::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPSEmitter::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSMeshEmitter"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Mesh Emitter Count", u32(m_kMeshes.size())));
}

EnObject* EnPSMeshEmitter::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPSMeshEmitter;
    EnObject::CopyMembers(pk, kProcess);
    CopyEmitterMembers(pk);
    pk->m_kEmitAxis = m_kEmitAxis;
    pk->m_uEmitPoint = m_uEmitPoint;
    pk->m_uEmitVelocity = m_uEmitVelocity;
    return pk;
}

void EnPSMeshEmitter::ProcessClone(EnCloningProcess& kProcess)
{
    EnPSEmitter::ProcessClone(kProcess);
    auto* pkClone = EnDynamicCast<EnPSMeshEmitter>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    for (EnMesh* pkMesh : m_kMeshes) {
        auto* pkMapped = pkMesh ? EnDynamicCast<EnMesh>(kProcess.FindClone(pkMesh)) : nullptr;
        pkClone->m_kMeshes.push_back(pkMapped ? pkMapped : pkMesh);
    }
}
