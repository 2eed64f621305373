// ZrPhysicsContactPair: the copy of the SDK's contact report into the scene's buffer, and the record views.
#include "physics/ZrPhysicsContactPair.h"

#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsModule.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cstring>

namespace
{
// Value views: never created, copied or destroyed through the descriptor.
constexpr u16 VIEW = ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                     ZrRttiGenericType::FLAG_NO_ASSIGNMENT | ZrRttiGenericType::FLAG_NOT_MANAGED;
} // namespace

namespace
{
ZrRttiEnumeratorType s_kContactFlagType("ZrPhysicsContactPair::ContactFlag", 4, RTTI_MODULE_PHYSICS,
                                        PHYSICS_CLASS_ZrPhysicsContactPair_ContactFlag);

struct ContactFlagName
{
    ZrPhysicsContactPair::ContactFlag m_eFlag;
    const char* m_pName;
};
const ContactFlagName CONTACT_FLAG_NAMES[] = {
    {ZrPhysicsContactPair::CF_IGNORE_PAIR, "CF_IGNORE_PAIR"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH, "CF_NOTIFY_ON_START_TOUCH"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_END_TOUCH, "CF_NOTIFY_ON_END_TOUCH"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH, "CF_NOTIFY_ON_TOUCH"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_IMPACT, "CF_NOTIFY_ON_IMPACT"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_ROLL, "CF_NOTIFY_ON_ROLL"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_SLIDE, "CF_NOTIFY_ON_SLIDE"},
    {ZrPhysicsContactPair::CF_NOTIFY_FORCES, "CF_NOTIFY_FORCES"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD, "CF_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD, "CF_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD"},
    {ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH_FORCE_THRESHOLD, "CF_NOTIFY_ON_TOUCH_FORCE_THRESHOLD"},
    {ZrPhysicsContactPair::CF_NOTIFY_CONTACT_MODIFICATION, "CF_NOTIFY_CONTACT_MODIFICATION"},
    {ZrPhysicsContactPair::CF_NOTIFY_ALL, "CF_NOTIFY_ALL"},
};

void BuildContactPair(ZrRttiGenericClass* type)
{
    for (const ContactFlagName& row : CONTACT_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kContactFlagType);
    using C = ZrPhysicsContactPair;
    ZrRttiRegisterMethod<C, &C::GetActor0>(type, "GetActor0");
    ZrRttiRegisterMethod<C, &C::GetActor1>(type, "GetActor1");
    ZrRttiRegisterMethod<C, &C::IsActorInvolved>(type, "IsActorInvolved");
    ZrRttiRegisterMethod<C, &C::AreActorsInvolved>(type, "AreActorsInvolved");
    ZrRttiRegisterMethod<C, &C::GetTotalNormalForce>(type, "GetTotalNormalForce");
    ZrRttiRegisterMethod<C, &C::GetTotalFrictionForce>(type, "GetTotalFrictionForce");
    ZrRttiRegisterMethod<C, &C::IsContactFlagSet>(type, "IsContactFlagSet");
    ZrRttiRegisterMethod<C, &C::GetContactFlags>(type, "GetContactFlags");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsContactPair::ContactFlag>::Get()
{
    return &s_kContactFlagType;
}

ZR_RTTI_DEFINE_CLASS(ZrPhysicsContactPair, "ZrPhysicsContactPair", ZrRttiObject, RTTI_MODULE_PHYSICS,
                     PHYSICS_CLASS_ZrPhysicsContactPair, VIEW, BuildContactPair)
ZR_RTTI_DEFINE_CLASS(ZrPhysicsContactPair::ShapePair, "ZrPhysicsContactPair::ShapePair", ZrRttiObject,
                     RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsContactPair_ShapePair, VIEW, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPhysicsContactPair::ContactPatch, "ZrPhysicsContactPair::ContactPatch", ZrRttiObject,
                     RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsContactPair_ContactPatch, VIEW, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPhysicsContactPair::ContactPoint, "ZrPhysicsContactPair::ContactPoint", ZrRttiObject,
                     RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsContactPair_ContactPoint, VIEW, nullptr)

namespace
{
template <class T> T RecordAt(const void* record, u32 offset)
{
    T value;
    std::memcpy(&value, static_cast<const u8*>(record) + offset, sizeof value);
    return value;
}

ZrVec3 RecordVecAt(const void* record, u32 offset)
{
    return ZrVec3(RecordAt<f32>(record, offset), RecordAt<f32>(record, offset + 4), RecordAt<f32>(record, offset + 8));
}

// The entry of a table that starts at tableOffset within the record: the address it leads to, or null past the count.
template <class T> const T* RecordEntry(const void* record, u32 tableOffset, u32 count, u32 index)
{
    if (index >= count)
        return nullptr;
    const u8* table = static_cast<const u8*>(record) + tableOffset;
    return reinterpret_cast<const T*>(table + RecordAt<u32>(table, 4 * index));
}

// Appends bytes, answering where they start (the buffer may move: callers keep offsets, not addresses).
size_t RecordReserve(std::vector<u8>& buffer, size_t bytes)
{
    const size_t at = buffer.size();
    buffer.resize(at + bytes);
    return at;
}

template <class T> void RecordWrite(std::vector<u8>& buffer, size_t at, const T& value)
{
    std::memcpy(buffer.data() + at, &value, sizeof value);
}

// Walks the contact stream without reading past its words.
struct ContactStreamReader
{
    const u8* m_pAt;
    template <class T> T Read()
    {
        T value;
        std::memcpy(&value, m_pAt, sizeof value);
        m_pAt += sizeof value;
        return value;
    }
};

void* ContactUserData(NxActor* actor) { return actor ? actor->userData : nullptr; }
void* ContactUserData(NxShape* shape) { return shape ? shape->userData : nullptr; }
} // namespace

void ZrPhysicsContactPair::Serialize(std::vector<u8>& buffer, u32 events, const NxContactPair& pair)
{
    ContactStreamReader stream{pair.stream};
    const u32 pairCount = pair.stream ? stream.Read<u32>() : 0;
    const size_t start = RecordReserve(buffer, PAIR_BYTES);
    RecordWrite(buffer, start, ContactUserData(pair.actors[0]));
    RecordWrite(buffer, start + sizeof(void*), ContactUserData(pair.actors[1]));
    RecordWrite(buffer, start + 2 * sizeof(void*), pair.sumNormalForce);
    RecordWrite(buffer, start + 2 * sizeof(void*) + 12, pair.sumFrictionForce);
    RecordWrite(buffer, start + 2 * sizeof(void*) + 24, events);
    RecordWrite(buffer, start + 2 * sizeof(void*) + 28, pairCount);
    const size_t pairTable = RecordReserve(buffer, 4 * size_t(pairCount));
    for (u32 s = 0; s < pairCount; ++s) {
        NxShape* shape0 = stream.Read<NxShape*>();
        NxShape* shape1 = stream.Read<NxShape*>();
        const u32 word = stream.Read<u32>();
        const u32 patchCount = word & 0xFFFFu, flags = word >> 16;
        const size_t shapePair = RecordReserve(buffer, SHAPE_PAIR_BYTES);
        RecordWrite(buffer, pairTable + 4 * s, u32(shapePair - pairTable));
        RecordWrite(buffer, shapePair, ContactUserData(shape0));
        RecordWrite(buffer, shapePair + sizeof(void*), ContactUserData(shape1));
        RecordWrite(buffer, shapePair + 2 * sizeof(void*), patchCount);
        const size_t patchTable = RecordReserve(buffer, 4 * size_t(patchCount));
        for (u32 p = 0; p < patchCount; ++p) {
            const NxVec3 normal = stream.Read<NxVec3>();
            const u32 pointCount = stream.Read<u32>();
            const size_t patch = RecordReserve(buffer, PATCH_BYTES);
            RecordWrite(buffer, patchTable + 4 * p, u32(patch - patchTable));
            RecordWrite(buffer, patch, normal);
            RecordWrite(buffer, patch + 12, pointCount);
            const size_t pointTable = RecordReserve(buffer, 4 * size_t(pointCount));
            for (u32 k = 0; k < pointCount; ++k) {
                const NxVec3 position = stream.Read<NxVec3>();
                const u32 separation = stream.Read<u32>();
                const f32 force = (flags & NX_CONTACT_STREAM_FORCES) ? stream.Read<f32>() : 0.0f;
                if (flags & NX_CONTACT_STREAM_FEATURES) {
                    stream.Read<u32>();
                    if (separation & 0x80000000u)
                        stream.Read<u32>();
                }
                const size_t point = RecordReserve(buffer, POINT_BYTES);
                RecordWrite(buffer, pointTable + 4 * k, u32(point - pointTable));
                RecordWrite(buffer, point, position);
                RecordWrite(buffer, point + 12, separation | 0x80000000u);
                RecordWrite(buffer, point + 16, force);
            }
        }
    }
}

ZrPhysicsActor* ZrPhysicsContactPair::GetActor0() const { return RecordAt<ZrPhysicsActor*>(this, 0); }
ZrPhysicsActor* ZrPhysicsContactPair::GetActor1() const { return RecordAt<ZrPhysicsActor*>(this, sizeof(void*)); }

bool ZrPhysicsContactPair::IsActorInvolved(const ZrPhysicsActor* actor) const
{
    return actor == GetActor0() || actor == GetActor1();
}

bool ZrPhysicsContactPair::AreActorsInvolved(const ZrPhysicsActor* a, const ZrPhysicsActor* b) const
{
    return (a == GetActor0() && b == GetActor1()) || (a == GetActor1() && b == GetActor0());
}

ZrVec3 ZrPhysicsContactPair::GetTotalNormalForce() const { return RecordVecAt(this, 2 * sizeof(void*)); }
ZrVec3 ZrPhysicsContactPair::GetTotalFrictionForce() const { return RecordVecAt(this, 2 * sizeof(void*) + 12); }
u32 ZrPhysicsContactPair::GetContactFlags() const { return RecordAt<u32>(this, 2 * sizeof(void*) + 24); }

bool ZrPhysicsContactPair::IsContactFlagSet(ContactFlag flag) const
{
    return (GetContactFlags() & flag) == u32(flag);
}

u32 ZrPhysicsContactPair::GetShapePairCount() const { return RecordAt<u32>(this, 2 * sizeof(void*) + 28); }

const ZrPhysicsContactPair::ShapePair* ZrPhysicsContactPair::GetShapePair(u32 index) const
{
    return RecordEntry<ShapePair>(this, PAIR_BYTES, GetShapePairCount(), index);
}

ZrPhysicsShape* ZrPhysicsContactPair::ShapePair::GetShape0() const { return RecordAt<ZrPhysicsShape*>(this, 0); }
ZrPhysicsShape* ZrPhysicsContactPair::ShapePair::GetShape1() const
{
    return RecordAt<ZrPhysicsShape*>(this, sizeof(void*));
}
u32 ZrPhysicsContactPair::ShapePair::GetPatchCount() const { return RecordAt<u32>(this, 2 * sizeof(void*)); }

const ZrPhysicsContactPair::ContactPatch* ZrPhysicsContactPair::ShapePair::GetPatch(u32 index) const
{
    return RecordEntry<ContactPatch>(this, SHAPE_PAIR_BYTES, GetPatchCount(), index);
}

ZrVec3 ZrPhysicsContactPair::ContactPatch::GetNormal() const { return RecordVecAt(this, 0); }
u32 ZrPhysicsContactPair::ContactPatch::GetPointCount() const { return RecordAt<u32>(this, 12); }

const ZrPhysicsContactPair::ContactPoint* ZrPhysicsContactPair::ContactPatch::GetPoint(u32 index) const
{
    return RecordEntry<ContactPoint>(this, PATCH_BYTES, GetPointCount(), index);
}

ZrVec3 ZrPhysicsContactPair::ContactPoint::GetPosition() const { return RecordVecAt(this, 0); }
f32 ZrPhysicsContactPair::ContactPoint::GetSeparation() const { return RecordAt<f32>(this, 12); }
f32 ZrPhysicsContactPair::ContactPoint::GetNormalForce() const { return RecordAt<f32>(this, 16); }
