// ZrBallPhysicsActor: its descriptor's stream form, the coefficients, the drag and spin forces and the rolling
// resistance at ground touches.
#include "match/ZrBallPhysicsActor.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <cmath>

namespace
{
void BuildBallPhysicsActor(ZrRttiGenericClass* type)
{
    using A = ZrBallPhysicsActor;
    ZrRttiRegisterMethod<A, &A::GetRadius>(type, "GetRadius");
    ZrRttiRegisterMethod<A, &A::IsAirFrictionEnabled>(type, "IsAirFrictionEnabled");
    ZrRttiRegisterMethod<A, &A::EnableAirFriction>(type, "EnableAirFriction");
    ZrRttiRegisterMethod<A, &A::IsRollFrictionEnabled>(type, "IsRollFrictionEnabled");
    ZrRttiRegisterMethod<A, &A::EnableRollFriction>(type, "EnableRollFriction");
    ZrRttiRegisterMethod<A, &A::GetAirDensity>(type, "GetAirDensity");
    ZrRttiRegisterMethod<A, &A::SetAirDensity>(type, "SetAirDensity");
    ZrRttiRegisterMethod<A, &A::GetDragCoefficient>(type, "GetDragCoefficient");
    ZrRttiRegisterMethod<A, &A::SetDragCoefficient>(type, "SetDragCoefficient");
    ZrRttiRegisterMethod<A, &A::GetRollFrictionCoefficient>(type, "GetRollFrictionCoefficient");
    ZrRttiRegisterMethod<A, &A::SetRollFrictionCoefficient>(type, "SetRollFrictionCoefficient");
    ZrRttiRegisterMethod<A, &A::ApplyAirFriction>(type, "ApplyAirFriction");
    ZrRttiRegisterMethod<A, &A::ApplySpin>(type, "ApplySpin");
}

void BuildBallPhysicsActorDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBallPhysicsActor::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetAirFrictionEnabled>(type, "Prop_GetAirFrictionEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_SetAirFrictionEnabled>(type, "Prop_SetAirFrictionEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetRollFrictionEnabled>(type, "Prop_GetRollFrictionEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_SetRollFrictionEnabled>(type, "Prop_SetRollFrictionEnabled");
    ZrRttiRegisterMethod<D, &D::Prop_GetAirDensity>(type, "Prop_GetAirDensity");
    ZrRttiRegisterMethod<D, &D::Prop_SetAirDensity>(type, "Prop_SetAirDensity");
    ZrRttiRegisterMethod<D, &D::Prop_GetDragCoefficient>(type, "Prop_GetDragCoefficient");
    ZrRttiRegisterMethod<D, &D::Prop_SetDragCoefficient>(type, "Prop_SetDragCoefficient");
    ZrRttiRegisterMethod<D, &D::Prop_GetRollFrictionCoefficient>(type, "Prop_GetRollFrictionCoefficient");
    ZrRttiRegisterMethod<D, &D::Prop_SetRollFrictionCoefficient>(type, "Prop_SetRollFrictionCoefficient");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallPhysicsActor, "ZrBallPhysicsActor", ZrPhysicsActor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBallPhysicsActor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildBallPhysicsActor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallPhysicsActor::Descriptor, "ZrBallPhysicsActor::Descriptor",
                             ZrPhysicsActor::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBallPhysicsActor_Descriptor, 6,
                             BuildBallPhysicsActorDescriptor)

namespace
{
const ZrConstString16 NAME_AIR_FRICTION{u"air_friction"};
const ZrConstString16 NAME_ROLL_FRICTION{u"roll_friction"};
const ZrConstString16 NAME_ENABLED{u"enabled"};
const ZrConstString16 NAME_AIR_DENSITY{u"air_density"};
const ZrConstString16 NAME_DRAG_COEFFICIENT{u"drag_coefficient"};
const ZrConstString16 NAME_COEFFICIENT{u"coefficient"};
constexpr f32 MAX_COEFFICIENT = 1000.0f;
constexpr f32 PI = 3.1415927f;

ZrVec3 Scaled(const ZrVec3& v, f32 s)
{
    return ZrVec3(v.m_fX * s, v.m_fY * s, v.m_fZ * s);
}

f32 NotNegative(f32 value)
{
    return value < 0.0f ? 0.0f : value;
}
} // namespace

bool ZrBallPhysicsActor::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrPhysicsActor::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (ZrXmlNode* air = node->FindChild(NAME_AIR_FRICTION)) {
        if (!stream.ReadBoolAttribute(air, NAME_ENABLED, m_bAirFrictionEnabled) ||
            !stream.CheckAttributeRange(air, NAME_AIR_DENSITY, m_fAirDensity, 0.0f, MAX_COEFFICIENT) ||
            !stream.CheckAttributeRange(air, NAME_DRAG_COEFFICIENT, m_fDragCoefficient, 0.0f, MAX_COEFFICIENT))
            return false;
    }
    if (ZrXmlNode* roll = node->FindChild(NAME_ROLL_FRICTION)) {
        if (!stream.ReadBoolAttribute(roll, NAME_ENABLED, m_bRollFrictionEnabled) ||
            !stream.CheckAttributeRange(roll, NAME_COEFFICIENT, m_fRollFrictionCoefficient, 0.0f, MAX_COEFFICIENT))
            return false;
    }
    return true;
}

bool ZrBallPhysicsActor::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrPhysicsActor::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return true;
    ZrRefPtr<ZrXmlNode> air = node->AddChild(NAME_AIR_FRICTION);
    ZrGameStream::WriteBoolAttribute(air.Get(), NAME_ENABLED, m_bAirFrictionEnabled);
    ZrGameStream::WriteFloatAttribute(air.Get(), NAME_AIR_DENSITY, m_fAirDensity);
    ZrGameStream::WriteFloatAttribute(air.Get(), NAME_DRAG_COEFFICIENT, m_fDragCoefficient);
    ZrRefPtr<ZrXmlNode> roll = node->AddChild(NAME_ROLL_FRICTION);
    ZrGameStream::WriteBoolAttribute(roll.Get(), NAME_ENABLED, m_bRollFrictionEnabled);
    ZrGameStream::WriteFloatAttribute(roll.Get(), NAME_COEFFICIENT, m_fRollFrictionCoefficient);
    return true;
}

ZrBallPhysicsActor::~ZrBallPhysicsActor() = default;

bool ZrBallPhysicsActor::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrPhysicsActor::Initialize(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_bAirFrictionEnabled = own->m_bAirFrictionEnabled;
    m_bRollFrictionEnabled = own->m_bRollFrictionEnabled;
    SetAirDensity(own->m_fAirDensity);
    SetDragCoefficient(own->m_fDragCoefficient);
    SetRollFrictionCoefficient(own->m_fRollFrictionCoefficient);
    return true;
}

void ZrBallPhysicsActor::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

f32 ZrBallPhysicsActor::GetRadius() const
{
    return g_fBallRadius;
}

void ZrBallPhysicsActor::SetAirDensity(f32 value)
{
    m_fAirDensity = NotNegative(value);
}

void ZrBallPhysicsActor::SetDragCoefficient(f32 value)
{
    m_fDragCoefficient = NotNegative(value);
}

void ZrBallPhysicsActor::SetRollFrictionCoefficient(f32 value)
{
    m_fRollFrictionCoefficient = NotNegative(value);
}

f32 ZrBallPhysicsActor::GetDragFactor() const
{
    const f32 radius = GetRadius();
    return m_fDragCoefficient * -0.5f * m_fAirDensity * (PI * radius * radius);
}

ZrVec3 ZrBallPhysicsActor::ComputeAirFriction(const ZrVec3& velocity) const
{
    const f32 k = GetDragFactor();
    if (!m_bAirFrictionEnabled || k == 0.0f)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    return Scaled(velocity, k * velocity.Length());
}

ZrVec3 ZrBallPhysicsActor::ComputeSpinForce(const ZrVec3& spin, const ZrVec3& velocity) const
{
    const f32 k = GetDragFactor();
    if (!m_bAirFrictionEnabled || k == 0.0f)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 w = Scaled(spin, velocity.Length());
    const f32 m = w.Length();
    if (m <= SPIN_FORCE_FLOOR)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    return Scaled(w, k * std::min(m, SPIN_FORCE_CEILING));
}

void ZrBallPhysicsActor::ApplyAirFriction()
{
    const ZrVec3 force = ComputeAirFriction(GetLinearVelocity());
    if (!force.IsZero())
        AddForce(force, FM_FORCE, false);
}

void ZrBallPhysicsActor::ApplySpin(const ZrVec3& spin)
{
    const ZrVec3 force = ComputeSpinForce(spin, GetLinearVelocity());
    if (!force.IsZero())
        AddForce(force, FM_FORCE, false);
}

ZrVec3 ZrBallPhysicsActor::ComputeRollFriction(const ZrVec3& velocity, f32 mass, f32 normalForce, f32 coefficient,
                                               f32 step)
{
    const f32 speed = velocity.Length();
    if (speed == 0.0f)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 force = Scaled(velocity, -normalForce * coefficient / speed);
    const f32 impulse = force.Length() * step;
    const f32 momentum = Scaled(velocity, mass).Length();
    // Kept as tuned: the momentum is compared with one step's impulse and becomes the force's length.
    if (momentum < impulse && force.Length() > 0.0f)
        force = Scaled(force, momentum * ROLL_FRICTION_MOMENTUM_PART / force.Length());
    return force;
}

ZrVec3 ZrBallPhysicsActor::LimitSpinChange(const ZrVec3& change, const ZrVec3& angularVelocity)
{
    // Applied as a velocity change, a friction longer than the spin itself would reverse it every step, and the
    // ball would spin to and fro and never sleep.
    const f32 length = change.Length();
    const f32 spin = angularVelocity.Length();
    if (!(length > spin) || length == 0.0f)
        return change;
    return Scaled(change, spin * ROLL_FRICTION_MOMENTUM_PART / length);
}

void ZrBallPhysicsActor::OnContact(const ZrPhysicsActor* first, const ZrPhysicsActor* second,
                                   const ZrVec3& normalForce, u32 events)
{
    if (!m_bRollFrictionEnabled || (events & CONTACT_TOUCH) == 0 || (first != this && second != this))
        return;
    const f32 n = normalForce.Length();
    const f32 step = g_fBallEntityTrajSimTimeStep;
    const f32 mass = GetMass();
    // Without waking: reports come only from awake pairs, and a wake-up at each touch would keep a ball at rest
    // from ever falling asleep.
    const ZrVec3 force = ComputeRollFriction(GetLinearVelocity(), mass, n, m_fRollFrictionCoefficient, step);
    if (!force.IsZero())
        AddForce(force, FM_FORCE, false);
    const ZrVec3 torque =
        LimitSpinChange(ComputeRollFriction(GetAngularVelocity(), mass, n, m_fRollFrictionCoefficient, step),
                        GetAngularVelocity());
    if (!torque.IsZero())
        AddTorque(torque, FM_VELOCITY_CHANGE, false);
}

bool ZrBallPhysicsActor::OnContactPair(const ZrPhysicsContactPair& pair)
{
    if (!pair.IsActorInvolved(this))
        return false;
    OnContact(pair.GetActor0(), pair.GetActor1(), pair.GetTotalNormalForce(), pair.GetContactFlags());
    return true;
}

bool ZrBallPhysicsActor::AreContactsReported() const
{
    const NxActor* self = GetNxActor();
    ZrPhysicsScene* scene = GetPhysicsScene();
    const NxScene* sdk = scene ? scene->GetNxScene() : nullptr;
    if (!self || !sdk)
        return false;
    constexpr u32 wanted = ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH | ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH |
                           ZrPhysicsContactPair::CF_NOTIFY_FORCES;
    bool other = false;
    for (u32 i = 0; i < scene->GetPhysicsObjectCount(); ++i) {
        const ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
        const NxActor* sdkActor = actor && actor != this ? actor->GetNxActor() : nullptr;
        if (!sdkActor)
            continue;
        const u32 requested = sdk->GetActorGroupPairFlags(self->GetGroup(), sdkActor->GetGroup()) |
                              self->GetContactReportFlags() | sdkActor->GetContactReportFlags();
        if ((requested & wanted) != wanted || (requested & ZrPhysicsContactPair::CF_IGNORE_PAIR) != 0)
            return false;
        other = true;
    }
    return other;
}
