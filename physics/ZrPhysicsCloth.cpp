// ZrPhysicsCloth: a cloth of a physics file with its own description, its flags and group, and its authoring data.
#include "physics/ZrPhysicsCloth.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
ZrRttiEnumeratorType s_kClothFlagType("ZrPhysicsCloth::ClothFlag", 4, RTTI_MODULE_PHYSICS,
                                      PHYSICS_CLASS_ZrPhysicsCloth_ClothFlag);

struct ClothFlagName
{
    ZrPhysicsCloth::ClothFlag m_eFlag;
    const char* m_pName;
};
const ClothFlagName CLOTH_FLAG_NAMES[] = {
    {ZrPhysicsCloth::CF_PRESSURE, "CF_PRESSURE"},
    {ZrPhysicsCloth::CF_STATIC, "CF_STATIC"},
    {ZrPhysicsCloth::CF_DISABLE_COLLISION, "CF_DISABLE_COLLISION"},
    {ZrPhysicsCloth::CF_SELFCOLLISION, "CF_SELFCOLLISION"},
    {ZrPhysicsCloth::CF_VISUALIZATION, "CF_VISUALIZATION"},
    {ZrPhysicsCloth::CF_GRAVITY, "CF_GRAVITY"},
    {ZrPhysicsCloth::CF_BENDING, "CF_BENDING"},
    {ZrPhysicsCloth::CF_BENDING_ORTHO, "CF_BENDING_ORTHO"},
    {ZrPhysicsCloth::CF_DAMPING, "CF_DAMPING"},
    {ZrPhysicsCloth::CF_COLLISION_TWOWAY, "CF_COLLISION_TWOWAY"},
    {ZrPhysicsCloth::CF_TRIANGLE_COLLISION, "CF_TRIANGLE_COLLISION"},
    {ZrPhysicsCloth::CF_TEARABLE, "CF_TEARABLE"},
    {ZrPhysicsCloth::CF_HARDWARE, "CF_HARDWARE"},
    {ZrPhysicsCloth::CF_COMDAMPING, "CF_COMDAMPING"},
    {ZrPhysicsCloth::CF_VALIDBOUNDS, "CF_VALIDBOUNDS"},
    {ZrPhysicsCloth::CF_FLUID_COLLISION, "CF_FLUID_COLLISION"},
    {ZrPhysicsCloth::CF_DISABLE_DYNAMIC_CCD, "CF_DISABLE_DYNAMIC_CCD"},
    {ZrPhysicsCloth::CF_ADHERE, "CF_ADHERE"},
};

constexpr ZrConstString16 CLOTH_TARGET{u"target"};
constexpr ZrConstString16 CLOTH_TARGET_ENTITY{u"entity"};
constexpr ZrConstString16 CLOTH_TARGET_MESH{u"mesh"};

void BuildCloth(ZrRttiGenericClass* type)
{
    using C = ZrPhysicsCloth;
    ZrRttiRegisterMethod<C, &C::GetCollisionGroup>(type, "GetCollisionGroup");
    ZrRttiRegisterMethod<C, &C::SetCollisionGroup>(type, "SetCollisionGroup");
    ZrRttiRegisterMethod<C, &C::IsClothFlagSet>(type, "IsClothFlagSet");
    ZrRttiRegisterMethod<C, &C::SetClothFlag>(type, "SetClothFlag");
    ZrRttiRegisterMethod<C, &C::IsSleeping>(type, "IsSleeping");
    ZrRttiRegisterMethod<C, &C::GetTargetEntity>(type, "GetTargetEntity");
    for (const ClothFlagName& row : CLOTH_FLAG_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFlag, &s_kClothFlagType);
}

void BuildClothDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsCloth::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetTargetEntity>(type, "GetTargetEntity");
    ZrRttiRegisterMethod<D, &D::SetTargetEntity>(type, "SetTargetEntity");
    ZrRttiRegisterMethod<D, &D::GetTargetMesh>(type, "GetTargetMesh");
    ZrRttiRegisterMethod<D, &D::SetTargetMesh>(type, "SetTargetMesh");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPhysicsCloth::ClothFlag>::Get()
{
    return &s_kClothFlagType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCloth, "ZrPhysicsCloth", ZrPhysicsObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsCloth,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildCloth)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsCloth::Descriptor, "ZrPhysicsCloth::Descriptor", ZrPhysicsObject::Descriptor,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsCloth_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildClothDescriptor)

bool ZrPhysicsCloth::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamLoad(stream))
        return false;
    m_kTargetEntity.clear();
    m_strTargetMesh = ZrString8();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* target = node ? node->FindChild(CLOTH_TARGET) : nullptr;
    if (!target)
        return true;
    ZrString8 entity;
    if (!stream.ReadStringAttribute(target, CLOTH_TARGET_ENTITY, entity) ||
        !stream.ReadStringAttribute(target, CLOTH_TARGET_MESH, m_strTargetMesh))
        return false;
    SetTargetEntity(entity);
    return true;
}

bool ZrPhysicsCloth::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrPhysicsObject::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || m_kTargetEntity.empty())
        return node != nullptr;
    ZrRefPtr<ZrXmlNode> target = node->AddChild(CLOTH_TARGET);
    ZrGameStream::WriteStringAttribute(target.Get(), CLOTH_TARGET_ENTITY, m_kTargetEntity[0]);
    ZrGameStream::WriteStringAttribute(target.Get(), CLOTH_TARGET_MESH, m_strTargetMesh);
    return true;
}

void ZrPhysicsCloth::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrPhysicsCloth::BindStreamCloth(ZrPhysXStreamCloth* cloth)
{
    m_spStreamCloth = cloth;
    m_pDesc = cloth && cloth->GetDesc() ? std::make_unique<NxClothDesc>(*cloth->GetDesc()) : nullptr;
}

void ZrPhysicsCloth::SetClothFlag(ClothFlag flag, bool set)
{
    if (!m_pDesc)
        return;
    if (set)
        m_pDesc->flags |= flag;
    else
        m_pDesc->flags &= ~u32(flag);
}
