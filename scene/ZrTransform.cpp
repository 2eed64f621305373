// ZrTransform: composition, inversion and the tolerance tests of transforms, and the reflection of the value types.
#include "scene/ZrTransform.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cmath>


namespace
{
// 2^-23, a strict bound on the absolute difference.
constexpr f32 TOLERANCE = 1.1920929e-07f;

bool Near(f32 a, f32 b)
{
    return std::fabs(a - b) < TOLERANCE;
}

void BuildTransform(ZrRttiGenericClass* type)
{
    using T = ZrTransform;
    ZrRttiRegisterField(type, "m_mRotation", &T::m_mRotation);
    ZrRttiRegisterField(type, "m_vTranslation", &T::m_vTranslation);
    ZrRttiRegisterField(type, "m_fScale", &T::m_fScale);
    ZrRttiRegisterMethod<T, &T::GetRotation>(type, "GetRotation");
    ZrRttiRegisterMethod<T, &T::SetRotation>(type, "SetRotation");
    ZrRttiRegisterMethod<T, &T::GetTranslation>(type, "GetTranslation");
    ZrRttiRegisterMethod<T, &T::SetTranslation>(type, "SetTranslation");
    ZrRttiRegisterMethod<T, &T::GetScale>(type, "GetScale");
    ZrRttiRegisterMethod<T, &T::SetScale>(type, "SetScale");
    ZrRttiRegisterMethod<T, &T::Invert>(type, "Invert");
    ZrRttiRegisterStaticFunction<&T::Zero>(type, "Zero");
    ZrRttiRegisterMethod<T, &T::IsZero>(type, "IsZero");
    ZrRttiRegisterStaticFunction<&T::Identity>(type, "Identity");
    ZrRttiRegisterMethod<T, &T::IsIdentity>(type, "IsIdentity");
}

void BuildBoundingSphere(ZrRttiGenericClass* type)
{
    using S = ZrBoundingSphere;
    ZrRttiRegisterField(type, "m_vCenter", &S::m_vCenter);
    ZrRttiRegisterField(type, "m_fRadius", &S::m_fRadius);
    ZrRttiRegisterMethod<S, &S::GetCenter>(type, "GetCenter");
    ZrRttiRegisterMethod<S, &S::SetCenter>(type, "SetCenter");
    ZrRttiRegisterMethod<S, &S::GetRadius>(type, "GetRadius");
    ZrRttiRegisterMethod<S, &S::SetRadius>(type, "SetRadius");
}

void BuildPlane(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_vNormal", &ZrPlane::m_vNormal);
    ZrRttiRegisterField(type, "m_fConstant", &ZrPlane::m_fConstant);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrTransform, "ZrTransform", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTransform, 0,
                     BuildTransform)
ZR_RTTI_DEFINE_CLASS(ZrBoundingSphere, "ZrBoundingSphere", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrBoundingSphere, 0, BuildBoundingSphere)
ZR_RTTI_DEFINE_CLASS(ZrPlane, "ZrPlane", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrPlane, 0, BuildPlane)

ZrTransform ZrTransform::FromEngine(const EnTransform& engine)
{
    ZrTransform out;
    for (u32 row = 0; row < 3; ++row)
        for (u32 col = 0; col < 3; ++col)
            out.m_mRotation[row * 3 + col] = engine.m_kRotate.m_afEntry[row][col];
    out.m_vTranslation = ZrVec3(engine.m_kTranslate.m_fX, engine.m_kTranslate.m_fY, engine.m_kTranslate.m_fZ);
    out.m_fScale = engine.m_fScale;
    return out;
}

EnTransform ZrTransform::ToEngine() const
{
    EnTransform out;
    for (u32 row = 0; row < 3; ++row)
        for (u32 col = 0; col < 3; ++col)
            out.m_kRotate.m_afEntry[row][col] = m_mRotation[row * 3 + col];
    out.m_kTranslate = EnPoint3(m_vTranslation.m_fX, m_vTranslation.m_fY, m_vTranslation.m_fZ);
    out.m_fScale = m_fScale;
    return out;
}

ZrTransform ZrTransform::operator*(const ZrTransform& other) const
{
    // Written out in the engine's order, without fused multiply-add.
    return FromEngine(ToEngine() * other.ToEngine());
}

ZrTransform ZrTransform::Inverse() const
{
    return FromEngine(ToEngine().Invert());
}

ZrVec3 ZrTransform::TransformPoint(const ZrVec3& point) const
{
    const ZrVec3 rotated = m_mRotation.Transform(point);
    return ZrVec3(m_vTranslation.m_fX + rotated.m_fX * m_fScale, m_vTranslation.m_fY + rotated.m_fY * m_fScale,
                  m_vTranslation.m_fZ + rotated.m_fZ * m_fScale);
}

ZrTransform ZrTransform::Zero()
{
    return ZrTransform(ZrMat3::ZERO, ZrVec3(0.0f, 0.0f, 0.0f), 0.0f);
}

bool ZrTransform::IsZero() const
{
    for (u32 i = 0; i < 9; ++i)
        if (!Near(m_mRotation[i], 0.0f))
            return false;
    return Near(m_vTranslation.m_fX, 0.0f) && Near(m_vTranslation.m_fY, 0.0f) && Near(m_vTranslation.m_fZ, 0.0f) &&
           Near(m_fScale, 0.0f);
}

bool ZrTransform::IsIdentity() const
{
    for (u32 i = 0; i < 9; ++i)
        if (!Near(m_mRotation[i], ZrMat3::IDENTITY[i]))
            return false;
    return Near(m_vTranslation.m_fX, 0.0f) && Near(m_vTranslation.m_fY, 0.0f) && Near(m_vTranslation.m_fZ, 0.0f) &&
           Near(m_fScale, 1.0f);
}

ZrBoundingSphere ZrBoundingSphere::Transform(const ZrBoundingSphere& sphere, const ZrTransform& transform)
{
    return ZrBoundingSphere(transform.TransformPoint(sphere.m_vCenter), sphere.m_fRadius * transform.m_fScale);
}

void ZrPlane::SetFromNormalAndPoint(const ZrVec3& point, const ZrVec3& normal)
{
    m_vNormal = normal;
    m_fConstant = normal.Dot(point);
}
