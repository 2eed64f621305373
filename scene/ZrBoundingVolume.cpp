// ZrBoundingVolume: inside tests, bounding spheres and random points of the three volumes, their descriptors, the
// random generators and the unit sphere's lattice.
//
// Sections: generators and lattice; the base; box; sphere; capsule.
#include "scene/ZrBoundingVolume.h"

#include "app/ZrGameStream.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cfloat>
#include <cmath>

ZR_SETTING_UINT(s_uSphereGridSubdivision, "ZR_RANDOM_POINT_IN_SPHERE_GRID_SUBDIVISION", ZrSettings::CATEGORY_TUNABLE,
                15);
ZR_SETTING_UINT(s_uSphereMaxIterations, "ZR_RANDOM_POINT_IN_SPHERE_MAX_ITERATIONS", ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_UINT(s_uCapsuleMaxIterations, "ZR_RANDOM_POINT_IN_CAPSULE_MAX_ITERATIONS", ZrSettings::CATEGORY_TUNABLE, 7);

namespace
{
//-----------------------------------------------------------------------------
// Generators and lattice
//-----------------------------------------------------------------------------

constexpr u32 SEED_XOR = 123459876u;
constexpr f32 TWO_TO_MINUS_31 = 4.656612873077393e-10f;

// {minimum, range, state}: a draw steps the state and answers minimum + range x state x 2^-31.
struct Generator
{
    f32 m_fMinimum;
    f32 m_fRange;
    i32 m_iState;

    f32 Draw()
    {
        m_iState = ZrRandNext(m_iState);
        return m_fMinimum + m_fRange * (f32(m_iState) * TWO_TO_MINUS_31);
    }
    u32 NextInteger()
    {
        m_iState = ZrRandNext(m_iState);
        return u32(m_iState);
    }
};

struct Statics
{
    Generator m_kBox{-1.0f, 2.0f, 0};
    Generator m_kSphereInteger{0.0f, 0.0f, 0};
    Generator m_kSphere{-1.0f, 2.0f, 0};
    Generator m_kCapsule{-1.0f, 2.0f, 0};
    Generator m_kCapsuleUnit{0.0f, 1.0f, 0};
    std::vector<ZrVec3> m_kLattice;
    f32 m_fHalf = 0.0f;
    bool m_bSeeded = false;
};

Statics& Get()
{
    static Statics s_kStatics;
    return s_kStatics;
}

// The generators are seeded on their first draw, when the named generators are.
Statics& Seeded()
{
    Statics& s_kStatics = Get();
    if (!s_kStatics.m_bSeeded) {
        s_kStatics.m_bSeeded = true;
        for (Generator* generator : {&s_kStatics.m_kBox, &s_kStatics.m_kSphereInteger, &s_kStatics.m_kSphere,
                                     &s_kStatics.m_kCapsule, &s_kStatics.m_kCapsuleUnit})
            generator->m_iState = i32(g_kRandomizerEngine.Draw() ^ SEED_XOR);
    }
    return s_kStatics;
}

void BuildBoundingVolume(ZrRttiGenericClass*)
{
}

void BuildBoxDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBoxBoundingVolume::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetExtent>(type, "Prop_GetExtent");
    ZrRttiRegisterMethod<D, &D::Prop_SetExtent>(type, "Prop_SetExtent");
}

void BuildSphereDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrSphereBoundingVolume::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetRadius>(type, "Prop_GetRadius");
    ZrRttiRegisterMethod<D, &D::Prop_SetRadius>(type, "Prop_SetRadius");
}

void BuildCapsuleDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrCapsuleBoundingVolume::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetRadius>(type, "Prop_GetRadius");
    ZrRttiRegisterMethod<D, &D::Prop_SetRadius>(type, "Prop_SetRadius");
    ZrRttiRegisterMethod<D, &D::Prop_GetExtent>(type, "Prop_GetExtent");
    ZrRttiRegisterMethod<D, &D::Prop_SetExtent>(type, "Prop_SetExtent");
}

bool ReadRadius(ZrGameStream& stream, f32& out)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadFloatAttribute(node, ZrSceneNames::NAME_RADIUS, out) &&
           stream.CheckAttributeRange(node, ZrSceneNames::NAME_RADIUS, out, 0.0f, FLT_MAX);
}

bool WriteRadius(ZrGameStream& stream, f32 radius)
{
    if (!(radius >= 0.0f && radius <= FLT_MAX)) {
        stream.ReportError(ZrString8("The desired value of the attribute \"%1\" is out of range")
                               .Arg(ZrToUtf8(ZrString16(ZrSceneNames::NAME_RADIUS))));
        return false;
    }
    ZrGameStream::WriteFloatAttribute(stream.GetCurrentSaveNode(), ZrSceneNames::NAME_RADIUS, radius);
    return true;
}

ZrVec3 Scaled(const ZrVec3& v, f32 f)
{
    return ZrVec3(v.m_fX * f, v.m_fY * f, v.m_fZ * f);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBoundingVolume, "ZrBoundingVolume", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBoundingVolume, 7, BuildBoundingVolume)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBoxBoundingVolume, "ZrBoxBoundingVolume", ZrBoundingVolume, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBoxBoundingVolume, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBoxBoundingVolume::Descriptor, "ZrBoxBoundingVolume::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrBoxBoundingVolume_Descriptor, 6, BuildBoxDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSphereBoundingVolume, "ZrSphereBoundingVolume", ZrBoundingVolume, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrSphereBoundingVolume, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSphereBoundingVolume::Descriptor, "ZrSphereBoundingVolume::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrSphereBoundingVolume_Descriptor, 6,
                             BuildSphereDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCapsuleBoundingVolume, "ZrCapsuleBoundingVolume", ZrBoundingVolume, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrCapsuleBoundingVolume, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCapsuleBoundingVolume::Descriptor, "ZrCapsuleBoundingVolume::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrCapsuleBoundingVolume_Descriptor, 6,
                             BuildCapsuleDescriptor)

//-----------------------------------------------------------------------------
// The base
//-----------------------------------------------------------------------------

ZrBoundingVolume::~ZrBoundingVolume()
{
    if (m_bOwnsEngineVolume)
        delete m_pEngineVolume;
}

ZrRefPtr<ZrBoundingVolume> ZrBoundingVolume::Wrap(EnBoundingVolume* volume,
                                                  std::vector<ZrRefPtr<ZrBoundingVolume>>* unionMembers)
{
    if (!volume)
        return ZrRefPtr<ZrBoundingVolume>();
    switch (volume->Type()) {
    case EnBoundingVolume::TYPE_SPHERE:
        return ZrRefPtr<ZrBoundingVolume>(new ZrSphereBoundingVolume(static_cast<EnSphereBV*>(volume)));
    case EnBoundingVolume::TYPE_BOX:
        return ZrRefPtr<ZrBoundingVolume>(new ZrBoxBoundingVolume(static_cast<EnBoxBV*>(volume)));
    case EnBoundingVolume::TYPE_CAPSULE:
        return ZrRefPtr<ZrBoundingVolume>(new ZrCapsuleBoundingVolume(static_cast<EnCapsuleBV*>(volume)));
    case EnBoundingVolume::TYPE_UNION:
        if (unionMembers) {
            EnUnionBV* members = static_cast<EnUnionBV*>(volume);
            for (u32 i = members->GetSize(); i-- > 0;) {
                ZrRefPtr<ZrBoundingVolume> wrapper = Wrap(members->GetBoundingVolume(i), unionMembers);
                if (wrapper)
                    unionMembers->push_back(wrapper);
            }
        }
        return ZrRefPtr<ZrBoundingVolume>();
    default:
        return ZrRefPtr<ZrBoundingVolume>();
    }
}

void ZrBoundingVolume::CreateStatic()
{
    ZrSphereBoundingVolume::BuildLattice(s_uSphereGridSubdivision);
}

void ZrBoundingVolume::DestroyStatic()
{
    Statics& statics = Get();
    statics.m_kLattice.clear();
    statics.m_kLattice.shrink_to_fit();
    statics.m_bSeeded = false;
}

ZrBoxBoundingVolume* CastToBoxBoundingVolume(ZrBoundingVolume* volume)
{
    if (!volume || !ZrRttiClass::IsKindOf(volume->GetRtti(), ZrBoxBoundingVolume::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBoxBoundingVolume*>(volume);
}

//-----------------------------------------------------------------------------
// Box
//-----------------------------------------------------------------------------

bool ZrBoxBoundingVolume::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadAttributes(stream) &&
           stream.ReadVectorAttribute(stream.GetCurrentLoadNode(), ZrSceneNames::NAME_EXTENT, m_kExtent);
}

bool ZrBoxBoundingVolume::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrGameStream::WriteVectorAttribute(stream.GetCurrentSaveNode(), ZrSceneNames::NAME_EXTENT, m_kExtent);
    return true;
}

ZrBoxBoundingVolume::ZrBoxBoundingVolume() : ZrBoundingVolume(new EnBoxBV, true)
{
}

void ZrBoxBoundingVolume::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrBoxBoundingVolume::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        SetHalfExtents(static_cast<Descriptor*>(descriptor)->m_kExtent);
    return true;
}

void ZrBoxBoundingVolume::SetHalfExtents(const ZrVec3& extent)
{
    GetBox()->m_afExtent[0] = extent.m_fX;
    GetBox()->m_afExtent[1] = extent.m_fY;
    GetBox()->m_afExtent[2] = extent.m_fZ;
}

bool ZrBoxBoundingVolume::Contains(const ZrVec3& p, f32* depth) const
{
    const f32* e = GetBox()->m_afExtent;
    const f32 d = std::fmin(std::fmin(e[0] - std::fabs(p.m_fX), e[1] - std::fabs(p.m_fY)), e[2] - std::fabs(p.m_fZ));
    if (depth)
        *depth = std::fabs(d);
    return d > 0.0f;
}

ZrBoundingSphere ZrBoxBoundingVolume::GetBoundingSphere() const
{
    const f32* e = GetBox()->m_afExtent;
    return ZrBoundingSphere(ZrVec3(0.0f, 0.0f, 0.0f), std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]));
}

ZrVec3 ZrBoxBoundingVolume::GetRandomPoint(u32)
{
    Statics& statics = Seeded();
    const f32 r1 = statics.m_kBox.Draw();
    const f32 r2 = statics.m_kBox.Draw();
    const f32 r3 = statics.m_kBox.Draw();
    const f32* e = GetBox()->m_afExtent;
    return ZrVec3(e[0] * r3, e[1] * r2, e[2] * r1);
}

ZrVec3 ZrBoxBoundingVolume::GetPointFromBoxCoordinates(f32 a, f32 b, f32 c) const
{
    const EnBoxBV* box = GetBox();
    const EnPoint3 point = box->m_kCenter + box->m_akAxis[0] * (box->m_afExtent[0] * a) +
                           box->m_akAxis[1] * (box->m_afExtent[1] * b) + box->m_akAxis[2] * (box->m_afExtent[2] * c);
    return ZrVec3(point.m_fX, point.m_fY, point.m_fZ);
}

//-----------------------------------------------------------------------------
// Sphere
//-----------------------------------------------------------------------------

bool ZrSphereBoundingVolume::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadAttributes(stream) && ReadRadius(stream, m_fRadius);
}

bool ZrSphereBoundingVolume::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSaveAttributes(stream) && WriteRadius(stream, m_fRadius);
}

ZrSphereBoundingVolume::ZrSphereBoundingVolume() : ZrBoundingVolume(new EnSphereBV, true)
{
}

void ZrSphereBoundingVolume::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrSphereBoundingVolume::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        GetSphere()->m_fRadius = static_cast<Descriptor*>(descriptor)->m_fRadius;
    return true;
}

bool ZrSphereBoundingVolume::Contains(const ZrVec3& p, f32* depth) const
{
    const f32 d = GetSphere()->m_fRadius - p.Length();
    if (depth)
        *depth = d;
    return d > 0.0f;
}

ZrBoundingSphere ZrSphereBoundingVolume::GetBoundingSphere() const
{
    return ZrBoundingSphere(ZrVec3(0.0f, 0.0f, 0.0f), GetSphere()->m_fRadius);
}

ZrVec3 ZrSphereBoundingVolume::GetRandomPoint(u32 mode)
{
    const u32 attempts = mode == RANDOM_NO_RETRY ? 0 : (mode == RANDOM_ONE_ATTEMPT ? 1 : s_uSphereMaxIterations);
    return Scaled(RandomPointInUnitSphere(attempts), GetSphere()->m_fRadius);
}

void ZrSphereBoundingVolume::BuildLattice(u32 subdivisions)
{
    Statics& statics = Get();
    statics.m_kLattice.clear();
    const u32 n = subdivisions ? subdivisions : 1;
    const f32 step = 2.0f / f32(n);
    const f32 half = step / 2.0f;
    statics.m_fHalf = half;
    for (u32 i = 0; i < n; ++i)
        for (u32 j = 0; j < n; ++j)
            for (u32 k = 0; k < n; ++k) {
                const ZrVec3 point(half - 1.0f + step * f32(i), half - 1.0f + step * f32(j), half - 1.0f + step * f32(k));
                if (point.Length() <= 1.0f)
                    statics.m_kLattice.push_back(point);
            }
}

u32 ZrSphereBoundingVolume::GetLatticeSize()
{
    return u32(Get().m_kLattice.size());
}

ZrVec3 ZrSphereBoundingVolume::GetLatticePoint(u32 index)
{
    return Get().m_kLattice[index];
}

ZrVec3 ZrSphereBoundingVolume::RandomPointInUnitSphere(u32 attempts)
{
    Statics& statics = Seeded();
    if (statics.m_kLattice.empty())
        BuildLattice(s_uSphereGridSubdivision);
    const f32 half = statics.m_fHalf;
    ZrVec3 candidate(0.0f, 0.0f, 0.0f);
    u32 made = 0;
    do {
        const f32 r1 = statics.m_kSphere.Draw();
        const f32 r2 = statics.m_kSphere.Draw();
        const f32 r3 = statics.m_kSphere.Draw();
        const ZrVec3& base = statics.m_kLattice[statics.m_kSphereInteger.NextInteger() % statics.m_kLattice.size()];
        candidate = ZrVec3(base.m_fX + half * r3, base.m_fY + half * r2, base.m_fZ + half * r1);
        if (candidate.SquaredLength() < 1.0f)
            return candidate;
    } while (++made < attempts);
    const f32 fraction = f32(statics.m_kSphereInteger.NextInteger()) * TWO_TO_MINUS_31;
    const f32 length = candidate.Length();
    return length > 0.0f ? Scaled(candidate, fraction / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}

//-----------------------------------------------------------------------------
// Capsule
//-----------------------------------------------------------------------------

bool ZrCapsuleBoundingVolume::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadAttributes(stream) && ReadRadius(stream, m_fRadius) &&
           stream.ReadFloatAttribute(stream.GetCurrentLoadNode(), ZrSceneNames::NAME_EXTENT, m_fExtent);
}

bool ZrCapsuleBoundingVolume::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream) || !WriteRadius(stream, m_fRadius))
        return false;
    ZrGameStream::WriteFloatAttribute(stream.GetCurrentSaveNode(), ZrSceneNames::NAME_EXTENT, m_fExtent);
    return true;
}

ZrCapsuleBoundingVolume::ZrCapsuleBoundingVolume() : ZrBoundingVolume(new EnCapsuleBV, true)
{
}

void ZrCapsuleBoundingVolume::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrCapsuleBoundingVolume::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        GetCapsule()->SetRadius(static_cast<Descriptor*>(descriptor)->m_fRadius);
        GetCapsule()->SetExtent(static_cast<Descriptor*>(descriptor)->m_fExtent);
    }
    return true;
}

bool ZrCapsuleBoundingVolume::Contains(const ZrVec3& p, f32* depth) const
{
    const f32 extent = GetCapsule()->m_fExtent;
    const f32 t = p.m_fX > extent ? p.m_fX - extent : (p.m_fX < -extent ? p.m_fX + extent : 0.0f);
    const f32 d = GetCapsule()->m_fRadius - std::sqrt(t * t + p.m_fY * p.m_fY + p.m_fZ * p.m_fZ);
    if (depth)
        *depth = d;
    return d > 0.0f;
}

ZrBoundingSphere ZrCapsuleBoundingVolume::GetBoundingSphere() const
{
    return ZrBoundingSphere(ZrVec3(0.0f, 0.0f, 0.0f), GetCapsule()->m_fExtent + GetCapsule()->m_fRadius);
}

ZrVec3 ZrCapsuleBoundingVolume::RandomPointInUnitDisk(u32 attempts)
{
    Statics& statics = Seeded();
    f32 a = 0.0f;
    f32 b = 0.0f;
    u32 made = 0;
    do {
        a = statics.m_kCapsule.Draw();
        b = statics.m_kCapsule.Draw();
        if (b * b + a * a < 1.0f)
            return ZrVec3(0.0f, b, a);
    } while (++made < attempts);
    const f32 fraction = statics.m_kCapsuleUnit.Draw();
    const f32 length = std::sqrt(b * b + a * a);
    return length > 0.0f ? ZrVec3(0.0f, b * fraction / length, a * fraction / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 ZrCapsuleBoundingVolume::GetRandomPoint(u32 mode)
{
    const u32 attempts = mode == RANDOM_CONFIGURED ? s_uCapsuleMaxIterations : (mode == RANDOM_ONE_ATTEMPT ? 1 : 0);
    Statics& statics = Seeded();
    const f32 r = GetCapsule()->m_fRadius;
    const f32 h = GetCapsule()->m_fExtent - r;
    const f32 u = statics.m_kCapsuleUnit.Draw();
    if (h / (2.0f * r / 3.0f + h) > u) {
        const ZrVec3 q = Scaled(RandomPointInUnitDisk(attempts), r);
        const f32 x = h * (2.0f * statics.m_kCapsuleUnit.Draw() - 1.0f);
        return ZrVec3(x, q.m_fY, q.m_fZ);
    }
    const ZrVec3 s = Scaled(ZrSphereBoundingVolume::RandomPointInUnitSphere(attempts), r);
    return ZrVec3(s.m_fX > 0.0f ? s.m_fX + h : s.m_fX - h, s.m_fY, s.m_fZ);
}
