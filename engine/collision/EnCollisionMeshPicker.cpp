// EnCollisionMeshPicker: the ray in the mesh's model space, every submesh's triangles walked, each hit recorded.
#include "engine/collision/EnCollisionMeshPicker.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/collision/EnTriangleWalk.h"

#include "core/ZrLogger.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnIndexStreamLock.h"
#include "engine/mesh/EnMesh.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace
{
EnCollisionMeshPicker* s_pkPicker = nullptr;

// One field of the mesh, read through its lock, for one submesh at a time.
struct EnPickField
{
    EnPickField(const EnMesh* pkMesh, const char* pcName, u32 uFormat)
        : m_kLock(pkMesh, EnFixedString(pcName), 0, uFormat, EnDataStream::LOCK_READ)
    {
    }
    void SelectSubmesh(u32 uSubmesh)
    {
        m_puBase = m_kLock.DataIsLocked() ? m_kLock.ElementAt(uSubmesh, m_uStride) : nullptr;
        m_uCount = m_puBase ? m_kLock.GetCount(uSubmesh) : 0;
    }
    // Whether every one of the three vertices has an element here.
    bool Holds(const u32* puVertex) const
    {
        return m_puBase && puVertex[0] < m_uCount && puVertex[1] < m_uCount && puVertex[2] < m_uCount;
    }
    template <u32 N>
    void Read(u32 uVertex, f32* pf) const
    {
        std::memcpy(pf, m_puBase + size_t(uVertex) * m_uStride, sizeof(f32) * N);
    }

    EnDataStreamElementLock m_kLock;
    const u8* m_puBase = nullptr;
    u32 m_uStride = 0;
    u32 m_uCount = 0;
};

// The pick of one mesh: the request, the model-space ray and the fields, and whether anything was hit.
class EnMeshPickContext : public EnTriangleVisitor
{
public:
    EnMeshPickContext(EnPick& kPick, EnMesh* pkMesh, const EnPoint3& kOrigin, const EnPoint3& kDirection)
        : m_kPick(kPick), m_pkMesh(pkMesh), m_kWorld(pkMesh->GetWorldTransform()),
          m_kPosition(pkMesh, "POSITION", EnDataStreamElement::F_FLOAT32_3),
          m_kColor(pkMesh, "COLOR", EnDataStreamElement::F_FLOAT32_4),
          m_kNormal(pkMesh, "NORMAL", EnDataStreamElement::F_FLOAT32_3),
          m_kTexture(pkMesh, "TEXCOORD", EnDataStreamElement::F_FLOAT32_2)
    {
        m_kOrigin = m_kWorld.m_kRotate.TransposeTimes(kOrigin - m_kWorld.m_kTranslate) / m_kWorld.m_fScale;
        m_kDirection = m_kWorld.m_kRotate.TransposeTimes(kDirection);
    }

    bool HasPositions() const { return m_kPosition.m_kLock.DataIsLocked(); }
    void SelectSubmesh(u32 uSubmesh)
    {
        m_uSubmesh = uSubmesh;
        for (EnPickField* pk : {&m_kPosition, &m_kColor, &m_kNormal, &m_kTexture})
            pk->SelectSubmesh(uSubmesh);
    }
    u32 GetPositionCount() const { return m_kPosition.m_uCount; }

    bool VisitTriangle(u32 i0, u32 i1, u32 i2) override { return TestTriangle(i0, i1, i2); }
    // False to stop the walk: the first hit when not every hit is wanted.
    bool TestTriangle(u32 i0, u32 i1, u32 i2);

    bool m_bHit = false;

private:
    EnPick& m_kPick;
    EnMesh* m_pkMesh;
    EnTransform m_kWorld;
    EnPoint3 m_kOrigin;
    EnPoint3 m_kDirection;
    EnPickField m_kPosition;
    EnPickField m_kColor;
    EnPickField m_kNormal;
    EnPickField m_kTexture;
    u32 m_uSubmesh = 0;
};

bool EnMeshPickContext::TestTriangle(u32 i0, u32 i1, u32 i2)
{
    const u32 auVertex[3] = {i0, i1, i2};
    EnPoint3 akP[3];
    for (u32 u = 0; u < 3; ++u)
        m_kPosition.Read<3>(auVertex[u], &akP[u].m_fX);
    EnPoint3 kPoint;
    f32 fT = 0.0f, fU = 0.0f, fV = 0.0f;
    if (!EnRayTriangleIntersect(m_kOrigin, m_kDirection, akP[0], akP[1], akP[2], m_kPick.m_bCullBackFaces, kPoint,
                                fT, fU, fV))
        return true;
    m_bHit = true;
    const bool bWorld = m_kPick.m_eCoordinates == EnPick::WORLD_COORDINATES;
    EnPickHit* pkHit = m_kPick.AddHit(m_pkMesh);
    pkHit->m_kPoint = bWorld ? m_kWorld.TransformPoint(kPoint) : kPoint;
    pkHit->m_fDistance = m_kWorld.m_fScale * fT;
    pkHit->m_bInside = false;
    pkHit->m_iTriangle = i32(m_uTriangleNumber);
    for (u32 u = 0; u < 3; ++u)
        pkHit->m_aiVertex[u] = i32(auVertex[u]);
    pkHit->m_iSubmesh = i32(m_uSubmesh);
    const f32 afWeight[3] = {1.0f - (fU + fV), fU, fV};

    pkHit->m_afTexture[0] = pkHit->m_afTexture[1] = 0.0f;
    if (m_kPick.m_bReturnTexture && m_kTexture.Holds(auVertex)) {
        for (u32 u = 0; u < 3; ++u) {
            f32 af[2];
            m_kTexture.Read<2>(auVertex[u], af);
            pkHit->m_afTexture[0] += afWeight[u] * af[0];
            pkHit->m_afTexture[1] += afWeight[u] * af[1];
        }
    }

    pkHit->m_kNormal = EnPoint3::ZERO;
    if (m_kPick.m_bReturnNormal) {
        EnPoint3 kNormal = EnPoint3::ZERO;
        if (m_kPick.m_bUseVertexNormals && m_kNormal.Holds(auVertex)) {
            for (u32 u = 0; u < 3; ++u) {
                EnPoint3 kN;
                m_kNormal.Read<3>(auVertex[u], &kN.m_fX);
                kNormal = kNormal + afWeight[u] * kN;
            }
        } else {
            kNormal = (akP[1] - akP[0]).Cross(akP[2] - akP[0]);
        }
        kNormal.Normalize();
        pkHit->m_kNormal = bWorld ? m_kWorld.m_kRotate * kNormal : kNormal;
    }

    for (f32& f : pkHit->m_afColor)
        f = 1.0f;
    if (m_kPick.m_bReturnColor && m_kColor.Holds(auVertex)) {
        for (f32& f : pkHit->m_afColor)
            f = 0.0f;
        for (u32 u = 0; u < 3; ++u) {
            f32 af[4];
            m_kColor.Read<4>(auVertex[u], af);
            for (u32 c = 0; c < 4; ++c)
                pkHit->m_afColor[c] += afWeight[u] * af[c];
        }
    }
    return m_kPick.m_bFindAll;
}

// Warns once per mesh: a damaged mesh is picked every frame. A mesh with collision data keeps the mark there, any
// other by its address and name on this thread.
void WarnSkipped(EnMesh* pkMesh, u32 uSkipped)
{
    if (EnCollisionData* pkData = EnCollisionData::Of(pkMesh)) {
        if (!pkData->TakeTriangleWarning())
            return;
    } else {
        thread_local std::set<std::pair<const EnMesh*, std::string>> s_kWarned;
        if (!s_kWarned.emplace(pkMesh, pkMesh->GetName() ? static_cast<const char*>(pkMesh->GetName()) : "").second)
            return;
    }
    ZR_LOG_WARNING("EnPickMesh: the mesh \"%s\" has %u triangles naming a vertex past their submesh's; they are not "
                   "picked\n",
                   pkMesh->GetName() ? static_cast<const char*>(pkMesh->GetName()) : "", uSkipped);
}
} // namespace

bool EnPickMesh(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick, EnMesh* pkMesh)
{
    if (!pkMesh)
        return false;
    const u32 ePrimitive = pkMesh->GetPrimitiveType();
    if (ePrimitive != EnMesh::PRIMITIVE_TRIANGLES && ePrimitive != EnMesh::PRIMITIVE_TRISTRIPS)
        return false;
    EnMeshPickContext kContext(kPick, pkMesh, kOrigin, kDirection);
    if (!kContext.HasPositions())
        return false;
    EnIndexStreamLock kIndices(pkMesh, EnDataStream::LOCK_READ);
    u32 uSkipped = 0;
    for (u32 uSubmesh = 0; uSubmesh < pkMesh->GetSubmeshCount(); ++uSubmesh) {
        kContext.SelectSubmesh(uSubmesh);
        const u8* puIndices = nullptr;
        u32 uFormat = 0, uStride = 0, uCount = 0;
        if (kIndices.HasIndexStream()) {
            EnDataStreamRef* pkRef = kIndices.GetDataStreamRef();
            EnDataStream* pkStream = pkRef ? pkRef->GetDataStream() : nullptr;
            const EnDataStream::Region* pkRegion = pkRef ? pkRef->GetRegionForSubmesh(uSubmesh) : nullptr;
            // A region that cannot be read, an empty one or another index format ends the walk.
            if (!kIndices.GetLockedData() || !pkStream || !pkRegion || pkRegion->m_uCount == 0 ||
                u64(pkRegion->m_uStart) + pkRegion->m_uCount > pkStream->GetCount())
                break;
            uFormat = kIndices.GetElement().m_uFormat;
            if (uFormat != EnDataStreamElement::F_UINT16_1 && uFormat != EnDataStreamElement::F_UINT32_1)
                break;
            uStride = pkStream->GetStride();
            uCount = pkRegion->m_uCount;
            puIndices = kIndices.GetLockedData() + size_t(pkRegion->m_uStart) * uStride +
                        kIndices.GetElement().m_uOffset;
        } else {
            uCount = kContext.GetPositionCount();
        }
        if (!EnCollisionForEachTriangle(ePrimitive, uFormat, puIndices, uStride, uCount, 0,
                                        kContext.GetPositionCount(), kContext, true, uSkipped))
            break;
    }
    if (uSkipped)
        WarnSkipped(pkMesh, uSkipped);
    return kContext.m_bHit;
}

bool EnCollisionMeshPicker::PickObject(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick,
                                       EnAVObject* pkObject)
{
    EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject);
    return pkMesh ? EnPickMesh(kOrigin, kDirection, kPick, pkMesh) : false;
}

void EnCollisionMeshPicker::Install()
{
    EnCollisionMeshPicker* pkNew = new EnCollisionMeshPicker;
    pkNew->IncRefCount();
    Remove();
    s_pkPicker = pkNew;
}

void EnCollisionMeshPicker::Remove()
{
    EnCollisionMeshPicker* pk = s_pkPicker;
    s_pkPicker = nullptr;
    if (pk)
        pk->DecRefCount();
}

EnCollisionMeshPicker* EnCollisionMeshPicker::GetInstalled()
{
    return s_pkPicker;
}
