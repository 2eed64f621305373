// EnBoundingVolume: placement, stream form, copies and comparisons of the five volumes, and the ray tests of the
// sphere, capsule and half-space.
//
// Sections: the base; creation callbacks; sphere; box; capsule; union; half-space; ray tests.
#include "engine/collision/EnBoundingVolume.h"

#include "engine/collision/EnPairTests.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Unions nest; a damaged file must not nest them without end.
thread_local u32 t_uUnionDepth = 0;
constexpr u32 MAX_UNION_DEPTH = 16;

// "<prefix><suffix>" in a text of the engine allocator, appended to the list.
void AppendLine(EnViewerStringArray& kStrings, const char* pcPrefix, const char* pcSuffix)
{
    const char* pc = pcPrefix ? pcPrefix : "";
    const u32 uSize = u32(std::strlen(pc) + std::strlen(pcSuffix) + 1);
    char* pcLine = static_cast<char*>(EnMemMalloc(uSize));
    EnSprintf(pcLine, uSize, "%s%s", pc, pcSuffix);
    EnAppendViewerString(kStrings, pcLine);
}
} // namespace

//-----------------------------------------------------------------------------
// The base
//-----------------------------------------------------------------------------

void EnBoundingVolume::SaveBinary(EnStream& kStream)
{
    kStream.Write(Type());
}

EnBoundingVolume::TestFunction EnBoundingVolume::ms_apfnTestTable[TYPE_COUNT * TYPE_COUNT] = {};
EnBoundingVolume::FindFunction EnBoundingVolume::ms_apfnFindTable[TYPE_COUNT * TYPE_COUNT] = {};
EnBoundingVolume::TriTestFunction EnBoundingVolume::ms_apfnTriTestTable[TYPE_COUNT] = {};
EnBoundingVolume::TriFindFunction EnBoundingVolume::ms_apfnTriFindTable[TYPE_COUNT] = {};
EnBoundingVolume::CreateSphereFunction EnBoundingVolume::ms_pfnCreateTempSphere = nullptr;
EnBoundingVolume::CreateSphereFunction EnBoundingVolume::ms_pfnCreateSphere = nullptr;
EnBoundingVolume::CreateBoxFromPointsFunction EnBoundingVolume::ms_pfnCreateBoxFromPoints = nullptr;
EnBoundingVolume::CreateBoxFromMeshFunction EnBoundingVolume::ms_pfnCreateBoxFromMesh = nullptr;

bool EnBoundingVolume::Test(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB)
{
    const i32 iA = pkA->Type();
    const i32 iB = pkB->Type();
    if (iA < 0 || iA >= TYPE_COUNT || iB < 0 || iB >= TYPE_COUNT)
        return false;
    if (TestFunction pfn = ms_apfnTestTable[TYPE_COUNT * iA + iB])
        return pfn(fTime, pkA, kVelocityA, pkB, kVelocityB);
    if (TestFunction pfn = ms_apfnTestTable[TYPE_COUNT * iB + iA])
        return pfn(fTime, pkB, kVelocityB, pkA, kVelocityA);
    return false;
}

bool EnBoundingVolume::Find(f32 fTime, EnBoundingVolume* pkA, const EnPoint3& kVelocityA, EnBoundingVolume* pkB,
                            const EnPoint3& kVelocityB, f32& fContactTime, EnPoint3& kPoint, bool bWantNormals,
                            EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    const i32 iA = pkA->Type();
    const i32 iB = pkB->Type();
    if (iA < 0 || iA >= TYPE_COUNT || iB < 0 || iB >= TYPE_COUNT)
        return false;
    if (FindFunction pfn = ms_apfnFindTable[TYPE_COUNT * iA + iB])
        return pfn(fTime, pkA, kVelocityA, pkB, kVelocityB, fContactTime, kPoint, bWantNormals, kNormalA, kNormalB);
    // Each normal still lands in the output named after its own volume.
    if (FindFunction pfn = ms_apfnFindTable[TYPE_COUNT * iB + iA])
        return pfn(fTime, pkB, kVelocityB, pkA, kVelocityA, fContactTime, kPoint, bWantNormals, kNormalB, kNormalA);
    return false;
}

bool EnBoundingVolume::TestTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                                    const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                                    const EnPoint3& kTriangleVelocity)
{
    const i32 i = pkVolume->Type();
    if (i < 0 || i >= TYPE_COUNT || !ms_apfnTriTestTable[i])
        return false;
    return ms_apfnTriTestTable[i](fTime, pkVolume, kVelocity, kVertex0, kVertex1, kVertex2, kTriangleVelocity);
}

bool EnBoundingVolume::FindTriangle(f32 fTime, EnBoundingVolume* pkVolume, const EnPoint3& kVelocity,
                                    const EnPoint3& kVertex0, const EnPoint3& kVertex1, const EnPoint3& kVertex2,
                                    const EnPoint3& kTriangleVelocity, f32& fContactTime, EnPoint3& kPoint,
                                    bool bWantNormals, EnPoint3& kNormalVolume, EnPoint3& kNormalTriangle)
{
    const i32 i = pkVolume->Type();
    if (i < 0 || i >= TYPE_COUNT || !ms_apfnTriFindTable[i])
        return false;
    return ms_apfnTriFindTable[i](fTime, pkVolume, kVelocity, kVertex0, kVertex1, kVertex2, kTriangleVelocity,
                                  fContactTime, kPoint, bWantNormals, kNormalVolume, kNormalTriangle);
}

void EnBoundingVolume::FillTables()
{
    ClearTables();
    auto Set = [](i32 iA, i32 iB, TestFunction pfnTest, FindFunction pfnFind) {
        ms_apfnTestTable[TYPE_COUNT * iA + iB] = pfnTest;
        ms_apfnFindTable[TYPE_COUNT * iA + iB] = pfnFind;
    };
    Set(TYPE_SPHERE, TYPE_SPHERE, &TestSphereSphere, &FindSphereSphere);
    Set(TYPE_CAPSULE, TYPE_SPHERE, &TestCapsuleSphere, &FindCapsuleSphere);
    Set(TYPE_CAPSULE, TYPE_CAPSULE, &TestCapsuleCapsule, &FindCapsuleCapsule);
    for (i32 iOther : {TYPE_SPHERE, TYPE_BOX, TYPE_CAPSULE, TYPE_HALFSPACE})
        Set(TYPE_UNION, iOther, &TestUnionAny, &FindUnionAny);
    // The legacy code never occurs at run time; only the find table holds (union, legacy).
    ms_apfnFindTable[TYPE_COUNT * TYPE_UNION + TYPE_LEGACY_SPHERE] = &FindUnionAny;
    Set(TYPE_UNION, TYPE_UNION, &TestUnionUnion, &FindUnionUnion);
    Set(TYPE_BOX, TYPE_BOX, &TestBoxBox, &FindBoxBox);
    Set(TYPE_BOX, TYPE_SPHERE, &TestBoxSphere, &FindBoxSphere);
    Set(TYPE_BOX, TYPE_CAPSULE, &TestBoxCapsule, &FindBoxCapsule);
    Set(TYPE_HALFSPACE, TYPE_SPHERE, &TestHalfSpaceSphere, &FindHalfSpaceSphere);
    Set(TYPE_HALFSPACE, TYPE_BOX, &TestHalfSpaceBox, &FindHalfSpaceBox);
    Set(TYPE_HALFSPACE, TYPE_CAPSULE, &TestHalfSpaceCapsule, &FindHalfSpaceCapsule);
    Set(TYPE_HALFSPACE, TYPE_HALFSPACE, &TestHalfSpaceHalfSpace, &FindHalfSpaceHalfSpace);

    auto SetTriangle = [](i32 i, TriTestFunction pfnTest, TriFindFunction pfnFind) {
        ms_apfnTriTestTable[i] = pfnTest;
        ms_apfnTriFindTable[i] = pfnFind;
    };
    SetTriangle(TYPE_SPHERE, &TestSphereTriangle, &FindSphereTriangle);
    SetTriangle(TYPE_BOX, &TestBoxTriangle, &FindBoxTriangle);
    SetTriangle(TYPE_CAPSULE, &TestCapsuleTriangle, &FindCapsuleTriangle);
    SetTriangle(TYPE_UNION, &TestUnionTriangle, &FindUnionTriangle);
    SetTriangle(TYPE_HALFSPACE, &TestHalfSpaceTriangle, &FindHalfSpaceTriangle);
}

void EnBoundingVolume::ClearTables()
{
    for (i32 i = 0; i < TYPE_COUNT * TYPE_COUNT; ++i) {
        ms_apfnTestTable[i] = nullptr;
        ms_apfnFindTable[i] = nullptr;
    }
    for (i32 i = 0; i < TYPE_COUNT; ++i) {
        ms_apfnTriTestTable[i] = nullptr;
        ms_apfnTriFindTable[i] = nullptr;
    }
}

//-----------------------------------------------------------------------------
// Creation callbacks
//-----------------------------------------------------------------------------

EnBoundingVolume* EnCollisionCreateTempSphere(f32 fRadius, const EnBound& kBound)
{
    static EnSphereBV s_kTemporary;
    s_kTemporary.m_kCenter = kBound.m_kCenter;
    s_kTemporary.m_fRadius = fRadius;
    return &s_kTemporary;
}

EnBoundingVolume* EnCollisionCreateSphere(f32 fRadius, const EnBound& kBound)
{
    return new EnSphereBV(kBound.m_kCenter, fRadius);
}

EnBoundingVolume* EnCollisionCreateBoxFromPoints(u32 uCount, const EnPoint3* pkPoints)
{
    const u16 uLow = u16(uCount & 0xFFFF);
    if (uLow == 0 || !pkPoints)
        return nullptr;
    EnOrientedBox kBox;
    kBox.FitPoints(uLow, pkPoints);
    EnBoxBV* pkVolume = new EnBoxBV;
    pkVolume->SetBox(kBox);
    return pkVolume;
}

EnBoundingVolume* EnCollisionCreateBoxFromMesh(const EnMesh* pkMesh)
{
    // A mesh without float3 positions keeps the default box.
    EnOrientedBox kBox;
    EnBoxBV* pkVolume = new EnBoxBV;
    if (kBox.FitMeshPositions(pkMesh))
        pkVolume->SetBox(kBox);
    return pkVolume;
}

EnBoundingVolume* EnCollisionTryCreateMeshBox(EnObject* pkObject)
{
    const EnMesh* pkMesh = EnDynamicCast<EnMesh>(pkObject);
    if (!pkMesh || pkMesh->GetTotalVertexCount() <= 25)
        return nullptr;
    return EnBoundingVolume::CreateBoxFromMesh(pkMesh);
}

void EnBoundingVolume::StoreCreationCallbacks()
{
    ms_pfnCreateTempSphere = &EnCollisionCreateTempSphere;
    ms_pfnCreateSphere = &EnCollisionCreateSphere;
    ms_pfnCreateBoxFromPoints = &EnCollisionCreateBoxFromPoints;
    ms_pfnCreateBoxFromMesh = &EnCollisionCreateBoxFromMesh;
}

void EnBoundingVolume::ClearCreationCallbacks()
{
    ms_pfnCreateTempSphere = nullptr;
    ms_pfnCreateSphere = nullptr;
    ms_pfnCreateBoxFromPoints = nullptr;
    ms_pfnCreateBoxFromMesh = nullptr;
}

EnBoundingVolume* EnBoundingVolume::CreateTempSphere(const EnBound& kBound)
{
    return ms_pfnCreateTempSphere ? ms_pfnCreateTempSphere(kBound.m_fRadius, kBound) : nullptr;
}

EnBoundingVolume* EnBoundingVolume::CreateSphere(const EnBound& kBound)
{
    return ms_pfnCreateSphere ? ms_pfnCreateSphere(kBound.m_fRadius, kBound) : nullptr;
}

EnBoundingVolume* EnBoundingVolume::CreateBoxFromMesh(const EnMesh* pkMesh)
{
    return ms_pfnCreateBoxFromMesh ? ms_pfnCreateBoxFromMesh(pkMesh) : nullptr;
}

EnBoundingVolume* EnBoundingVolume::CreateByType(i32 iType)
{
    switch (iType) {
    case TYPE_SPHERE:
        return new EnSphereBV;
    case TYPE_BOX:
        return new EnBoxBV;
    case TYPE_CAPSULE:
        return new EnCapsuleBV;
    case TYPE_UNION:
        return new EnUnionBV;
    case TYPE_HALFSPACE:
        return new EnHalfSpaceBV;
    default:
        return nullptr;
    }
}

EnBoundingVolume* EnBoundingVolume::CreateFromStream(EnStream& kStream)
{
    i32 iType = TYPE_NONE;
    kStream.Read(iType);
    if (kStream.HasFailed())
        return nullptr;
    if (iType == TYPE_LEGACY_SPHERE)
        return EnSphereBV::CreateFromLegacyStream(kStream);
    EnBoundingVolume* pkVolume = CreateByType(iType);
    if (pkVolume)
        pkVolume->LoadBinary(kStream);
    return pkVolume;
}

//-----------------------------------------------------------------------------
// Sphere
//-----------------------------------------------------------------------------

void EnSphereBV::LoadBinary(EnStream& kStream)
{
    kStream.ReadPoint3(m_kCenter);
    kStream.Read(m_fRadius);
}

EnBoundingVolume* EnSphereBV::CreateFromLegacyStream(EnStream& kStream)
{
    // Three points and three floats: the first point is the centre, the third float the radius.
    EnPoint3 akPoint[3];
    f32 afValue[3] = {};
    for (EnPoint3& k : akPoint)
        kStream.ReadPoint3(k);
    kStream.ReadArray(afValue, 3);
    return new EnSphereBV(akPoint[0], afValue[2]);
}

void EnSphereBV::SaveBinary(EnStream& kStream)
{
    EnBoundingVolume::SaveBinary(kStream);
    kStream.WritePoint3(m_kCenter);
    kStream.Write(m_fRadius);
}

void EnSphereBV::UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform)
{
    const EnSphereBV* pk = static_cast<const EnSphereBV*>(pkModel);
    m_kCenter = kTransform.TransformPoint(pk->m_kCenter);
    m_fRadius = pk->m_fRadius * kTransform.m_fScale;
}

void EnSphereBV::AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const
{
    AppendLine(kStrings, pcPrefix, " = SPHERE_BV");
    EnAppendViewerString(kStrings, EnViewerStringPoint3("     center", m_kCenter));
    // Cut towards zero to two decimals.
    char acRadius[48];
    EnSprintf(acRadius, sizeof acRadius, "     radius = %g", double(f32(i32(m_fRadius * 100.0f)) / 100.0f));
    EnAppendViewerString(kStrings, EnViewerPlainString(acRadius));
}

bool EnSphereBV::IsEqual(const EnBoundingVolume* pkOther) const
{
    if (!pkOther || pkOther->Type() != Type())
        return false;
    const EnSphereBV* pk = static_cast<const EnSphereBV*>(pkOther);
    return pk->m_kCenter == m_kCenter && pk->m_fRadius == m_fRadius;
}

//-----------------------------------------------------------------------------
// Box
//-----------------------------------------------------------------------------

EnBoxBV::EnBoxBV()
{
    m_akAxis[0] = EnPoint3(1.0f, 0.0f, 0.0f);
    m_akAxis[1] = EnPoint3(0.0f, 1.0f, 0.0f);
    m_akAxis[2] = EnPoint3(0.0f, 0.0f, 1.0f);
}

void EnBoxBV::LoadBinary(EnStream& kStream)
{
    EnOrientedBox kBox = GetBox();
    kBox.StreamLoad(kStream);
    SetBox(kBox);
}

void EnBoxBV::SaveBinary(EnStream& kStream)
{
    EnBoundingVolume::SaveBinary(kStream);
    GetBox().StreamSave(kStream);
}

void EnBoxBV::UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform)
{
    const EnBoxBV* pk = static_cast<const EnBoxBV*>(pkModel);
    m_kCenter = kTransform.TransformPoint(pk->m_kCenter);
    for (u32 i = 0; i < 3; ++i) {
        m_akAxis[i] = kTransform.m_kRotate * pk->m_akAxis[i];
        m_afExtent[i] = pk->m_afExtent[i] * kTransform.m_fScale;
    }
}

EnPoint3 EnBoxBV::GetFeatureNormal(i32 iSign0, i32 iSign1, i32 iSign2, const EnPoint3& kDirection) const
{
    const i32 aiSign[3] = {iSign0, iSign1, iSign2};
    const bool bFree = kDirection == EnPoint3::ZERO;
    EnPoint3 kSum = EnPoint3::ZERO;
    u32 uCount = 0;
    for (u32 i = 0; i < 3; ++i) {
        if (!bFree && std::fabs(kDirection.Dot(m_akAxis[i])) <= 1.1920929e-7f)
            continue;
        if (aiSign[i] == 1) {
            kSum += m_akAxis[i];
            ++uCount;
        } else if (aiSign[i] == -1) {
            kSum -= m_akAxis[i];
            ++uCount;
        }
    }
    // One axis keeps its length.
    if (uCount != 1)
        kSum.Normalize();
    return kSum;
}

EnOrientedBox EnBoxBV::GetBox() const
{
    EnOrientedBox kBox;
    kBox.m_kCenter = m_kCenter;
    for (u32 i = 0; i < 3; ++i) {
        kBox.m_akAxis[i] = m_akAxis[i];
        kBox.m_afExtent[i] = m_afExtent[i];
    }
    return kBox;
}

void EnBoxBV::SetBox(const EnOrientedBox& kBox)
{
    m_kCenter = kBox.m_kCenter;
    for (u32 i = 0; i < 3; ++i) {
        m_akAxis[i] = kBox.m_akAxis[i];
        m_afExtent[i] = kBox.m_afExtent[i];
    }
}

void EnBoxBV::AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const
{
    AppendLine(kStrings, pcPrefix, " = BOX_BV");
}

bool EnBoxBV::IsEqual(const EnBoundingVolume* pkOther) const
{
    if (!pkOther || pkOther->Type() != Type())
        return false;
    const EnBoxBV* pk = static_cast<const EnBoxBV*>(pkOther);
    for (u32 i = 0; i < 3; ++i)
        if (pk->m_akAxis[i] != m_akAxis[i] || pk->m_afExtent[i] != m_afExtent[i])
            return false;
    return pk->m_kCenter == m_kCenter;
}

EnBound EnBoxBV::GetBound() const
{
    return EnBound(m_kCenter, std::sqrt(m_afExtent[0] * m_afExtent[0] + m_afExtent[1] * m_afExtent[1] +
                                        m_afExtent[2] * m_afExtent[2]));
}

//-----------------------------------------------------------------------------
// Capsule
//-----------------------------------------------------------------------------

void EnCapsuleBV::UpdateSegment()
{
    const f32 fHalf = m_fExtent - m_fRadius;
    m_kSegmentOrigin = m_kCenter - m_kAxis * fHalf;
    m_kSegmentDirection = m_kAxis * (2.0f * fHalf);
}

void EnCapsuleBV::LoadBinary(EnStream& kStream)
{
    kStream.ReadPoint3(m_kCenter);
    kStream.ReadPoint3(m_kAxis);
    kStream.Read(m_fExtent);
    kStream.Read(m_fRadius);
    UpdateSegment();
}

void EnCapsuleBV::SaveBinary(EnStream& kStream)
{
    EnBoundingVolume::SaveBinary(kStream);
    kStream.WritePoint3(m_kCenter);
    kStream.WritePoint3(m_kAxis);
    kStream.Write(m_fExtent);
    kStream.Write(m_fRadius);
}

void EnCapsuleBV::UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform)
{
    const EnCapsuleBV* pk = static_cast<const EnCapsuleBV*>(pkModel);
    m_kCenter = kTransform.TransformPoint(pk->m_kCenter);
    m_kAxis = kTransform.m_kRotate * pk->m_kAxis;
    m_fExtent = pk->m_fExtent * kTransform.m_fScale;
    m_fRadius = pk->m_fRadius * kTransform.m_fScale;
    UpdateSegment();
}

void EnCapsuleBV::AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const
{
    AppendLine(kStrings, pcPrefix, " = CAPSULE_BV");
}

bool EnCapsuleBV::IsEqual(const EnBoundingVolume* pkOther) const
{
    if (!pkOther || pkOther->Type() != Type())
        return false;
    const EnCapsuleBV* pk = static_cast<const EnCapsuleBV*>(pkOther);
    // The derived core segment: opposite axes make different capsules.
    return pk->m_kSegmentOrigin == m_kSegmentOrigin && pk->m_kSegmentDirection == m_kSegmentDirection &&
           pk->m_fRadius == m_fRadius;
}

//-----------------------------------------------------------------------------
// Union
//-----------------------------------------------------------------------------

EnUnionBV::EnUnionBV(const EnUnionBV& k) : EnBoundingVolume()
{
    for (EnBoundingVolume* pk : k.m_kMembers)
        m_kMembers.push_back(pk->Clone());
}

EnUnionBV::~EnUnionBV()
{
    RemoveAll();
}

void EnUnionBV::RemoveAll()
{
    for (EnBoundingVolume* pk : m_kMembers)
        delete pk;
    m_kMembers.clear();
}

void EnUnionBV::AddBoundingVolume(EnBoundingVolume* pkVolume)
{
    // A member held twice would be deleted twice.
    if (pkVolume && std::find(m_kMembers.begin(), m_kMembers.end(), pkVolume) == m_kMembers.end())
        m_kMembers.push_back(pkVolume);
}

void EnUnionBV::Copy(const EnBoundingVolume* pkOther)
{
    if (!pkOther || pkOther->Type() != TYPE_UNION || pkOther == this)
        return;
    const EnUnionBV* pk = static_cast<const EnUnionBV*>(pkOther);
    RemoveAll();
    for (EnBoundingVolume* pkMember : pk->m_kMembers) {
        EnBoundingVolume* pkNew = pkMember->Create();
        pkNew->Copy(pkMember);
        m_kMembers.push_back(pkNew);
    }
}

EnBoundingVolume* EnUnionBV::Create() const
{
    EnUnionBV* pkUnion = new EnUnionBV;
    for (EnBoundingVolume* pk : m_kMembers)
        pkUnion->AddBoundingVolume(pk->Create());
    return pkUnion;
}

void EnUnionBV::LoadBinary(EnStream& kStream)
{
    u32 uCount = 0;
    kStream.Read(uCount);
    // Each child takes at least its four-byte type code.
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uCount) * 4, "union children"))
        return;
    if (t_uUnionDepth >= MAX_UNION_DEPTH) {
        kStream.SetDamaged("union nested deeper than 16 levels");
        return;
    }
    ++t_uUnionDepth;
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i)
        AddBoundingVolume(CreateFromStream(kStream));
    --t_uUnionDepth;
}

void EnUnionBV::SaveBinary(EnStream& kStream)
{
    EnBoundingVolume::SaveBinary(kStream);
    kStream.Write(u32(m_kMembers.size()));
    for (EnBoundingVolume* pk : m_kMembers)
        pk->SaveBinary(kStream);
}

void EnUnionBV::UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform)
{
    const EnUnionBV* pk = static_cast<const EnUnionBV*>(pkModel);
    for (size_t i = 0; i < m_kMembers.size() && i < pk->m_kMembers.size(); ++i)
        if (m_kMembers[i]->Type() == pk->m_kMembers[i]->Type())
            m_kMembers[i]->UpdateWorldData(pk->m_kMembers[i], kTransform);
}

void EnUnionBV::AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const
{
    AppendLine(kStrings, pcPrefix, " = UNION_BV");
    for (u32 i = 0; i < m_kMembers.size(); ++i) {
        // The child's prefix is cut to 12 characters.
        char acChild[13];
        std::snprintf(acChild, sizeof acChild, "   child %u", i);
        m_kMembers[i]->AddViewerStrings(acChild, kStrings);
    }
}

bool EnUnionBV::IsEqual(const EnBoundingVolume* pkOther) const
{
    if (!pkOther || pkOther->Type() != Type())
        return false;
    const EnUnionBV* pk = static_cast<const EnUnionBV*>(pkOther);
    if (pk->m_kMembers.size() != m_kMembers.size())
        return false;
    for (size_t i = 0; i < m_kMembers.size(); ++i)
        if (!m_kMembers[i]->IsEqual(pk->m_kMembers[i]))
            return false;
    return true;
}

EnBound EnUnionBV::GetBound() const
{
    EnBound kBound;
    for (EnBoundingVolume* pk : m_kMembers)
        kBound.Merge(pk->GetBound());
    return kBound;
}

//-----------------------------------------------------------------------------
// Half-space
//-----------------------------------------------------------------------------

void EnHalfSpaceBV::LoadBinary(EnStream& kStream)
{
    kStream.ReadPoint3(m_kPlane.m_kNormal);
    kStream.Read(m_kPlane.m_fConstant);
}

void EnHalfSpaceBV::SaveBinary(EnStream& kStream)
{
    EnBoundingVolume::SaveBinary(kStream);
    kStream.WritePoint3(m_kPlane.m_kNormal);
    kStream.Write(m_kPlane.m_fConstant);
}

void EnHalfSpaceBV::UpdateWorldData(const EnBoundingVolume* pkModel, const EnTransform& kTransform)
{
    const EnHalfSpaceBV* pk = static_cast<const EnHalfSpaceBV*>(pkModel);
    const EnPoint3 kNormal = kTransform.m_kRotate * pk->m_kPlane.m_kNormal;
    const EnPoint3 kPoint = kTransform.TransformPoint(pk->m_kPlane.m_kNormal * pk->m_kPlane.m_fConstant);
    m_kPlane = EnPlane(kNormal, kPoint);
}

EnBoundingVolume* EnHalfSpaceBV::Clone() const
{
    EnHalfSpaceBV* pkClone = new EnHalfSpaceBV(*this);
    pkClone->SetPlane(m_kPlane);
    return pkClone;
}

void EnHalfSpaceBV::SetPlane(const EnPlane& kPlane)
{
    EnPoint3 kNormal = kPlane.m_kNormal;
    const f32 fLength = kNormal.Normalize();
    m_kPlane = EnPlane(kNormal, kPlane.m_fConstant / fLength);
}

void EnHalfSpaceBV::AddViewerStrings(const char* pcPrefix, EnViewerStringArray& kStrings) const
{
    AppendLine(kStrings, pcPrefix, " = HALFSPACE_BV");
}

bool EnHalfSpaceBV::IsEqual(const EnBoundingVolume* pkOther) const
{
    return pkOther && pkOther->Type() == Type() && static_cast<const EnHalfSpaceBV*>(pkOther)->m_kPlane == m_kPlane;
}

EnBound EnHalfSpaceBV::GetBound() const
{
    return EnBound(EnPoint3::ZERO, FLT_MAX);
}

//-----------------------------------------------------------------------------
// Ray tests
//-----------------------------------------------------------------------------

namespace
{
bool Miss(EnPickHit& kRecord)
{
    kRecord.m_fDistance = -1.0f;
    return false;
}

// The nearest non-negative crossing of the ray with a sphere; the origin inside gives 0.
bool RaySphere(const EnPoint3& kOrigin, const EnPoint3& kUnit, const EnPoint3& kCenter, f32 fRadius, f32& fT)
{
    const EnPoint3 kOffset = kOrigin - kCenter;
    const f32 fC = kOffset.SqrLength() - fRadius * fRadius;
    if (fC <= 0.0f) {
        fT = 0.0f;
        return true;
    }
    const f32 fB = kOffset.Dot(kUnit);
    const f32 fDiscriminant = fB * fB - fC;
    if (fB > 0.0f || fDiscriminant < 0.0f)
        return false;
    fT = -fB - std::sqrt(fDiscriminant);
    return true;
}
} // namespace

bool EnRaySphereIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnSphereBV& kSphere,
                          EnPickHit& kRecord)
{
    EnPoint3 kUnit = kDirection;
    if (kUnit.Normalize() == 0.0f)
        return Miss(kRecord);
    f32 fT = 0.0f;
    if (!RaySphere(kOrigin, kUnit, kSphere.m_kCenter, kSphere.m_fRadius, fT))
        return Miss(kRecord);
    kRecord.m_bInside = fT == 0.0f;
    kRecord.m_fDistance = fT;
    kRecord.m_kPoint = kOrigin + kUnit * fT;
    kRecord.m_kNormal = kRecord.m_kPoint - kSphere.m_kCenter;
    if (kRecord.m_kNormal.Normalize() == 0.0f)
        kRecord.m_kNormal = kUnit;
    return true;
}

bool EnRayCapsuleIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnCapsuleBV& kCapsule,
                           EnPickHit& kRecord)
{
    EnPoint3 kUnit = kDirection;
    if (kUnit.Normalize() == 0.0f)
        return Miss(kRecord);
    // March the closest approach to the inner segment: the capsule is every point within the radius of it.
    const EnPoint3& kA = kCapsule.m_kSegmentOrigin;
    const EnPoint3& kD = kCapsule.m_kSegmentDirection;
    f32 fBest = FLT_MAX;
    bool bHit = false;
    // The two end spheres.
    for (const EnPoint3& kEnd : {kA, kA + kD}) {
        f32 fT = 0.0f;
        if (RaySphere(kOrigin, kUnit, kEnd, kCapsule.m_fRadius, fT) && fT < fBest) {
            fBest = fT;
            bHit = true;
        }
    }
    // The cylinder between them.
    const f32 fLength2 = kD.SqrLength();
    if (fLength2 > 0.0f) {
        const EnPoint3 kM = kOrigin - kA;
        const f32 fMd = kM.Dot(kD), fNd = kUnit.Dot(kD), fMn = kM.Dot(kUnit);
        const f32 fA = fLength2 - fNd * fNd;
        const f32 fK = kM.SqrLength() - kCapsule.m_fRadius * kCapsule.m_fRadius;
        const f32 fC = fLength2 * fK - fMd * fMd;
        const f32 fB = fLength2 * fMn - fNd * fMd;
        if (std::fabs(fA) > 1e-12f) {
            const f32 fDisc = fB * fB - fA * fC;
            if (fDisc >= 0.0f) {
                f32 fT = (-fB - std::sqrt(fDisc)) / fA;
                if (fC <= 0.0f)
                    fT = 0.0f;
                const f32 fS = fMd + fT * fNd;
                if (fT >= 0.0f && fS >= 0.0f && fS <= fLength2 && fT < fBest) {
                    fBest = fT;
                    bHit = true;
                }
            }
        }
    }
    if (!bHit)
        return Miss(kRecord);
    kRecord.m_fDistance = fBest;
    kRecord.m_bInside = fBest == 0.0f;
    kRecord.m_kPoint = kOrigin + kUnit * fBest;
    f32 fS = fLength2 > 0.0f ? (kRecord.m_kPoint - kA).Dot(kD) / fLength2 : 0.0f;
    fS = fS < 0.0f ? 0.0f : (fS > 1.0f ? 1.0f : fS);
    kRecord.m_kNormal = kRecord.m_kPoint - (kA + kD * fS);
    if (kRecord.m_kNormal.Normalize() == 0.0f)
        kRecord.m_kNormal = kUnit;
    return true;
}

bool EnRayHalfSpaceIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnHalfSpaceBV& kHalfSpace,
                             EnPickHit& kRecord)
{
    EnPoint3 kUnit = kDirection;
    if (kUnit.Normalize() == 0.0f)
        return Miss(kRecord);
    const EnPlane& kPlane = kHalfSpace.m_kPlane;
    const f32 fDistance = kPlane.Distance(kOrigin);
    if (fDistance >= 0.0f) {
        kRecord.m_fDistance = 0.0f;
        kRecord.m_bInside = true;
        kRecord.m_kPoint = kOrigin;
        kRecord.m_kNormal = kPlane.m_kNormal;
        return true;
    }
    const f32 fDot = kPlane.m_kNormal.Dot(kUnit);
    if (fDot <= 0.0f)
        return Miss(kRecord);
    const f32 fT = -fDistance / fDot;
    kRecord.m_fDistance = fT;
    kRecord.m_bInside = false;
    kRecord.m_kPoint = kOrigin + kUnit * fT;
    kRecord.m_kNormal = kPlane.m_kNormal;
    return true;
}
