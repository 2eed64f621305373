// ZrPhysXTypes: the matrix and transform conversions.
#include "physics/ZrPhysXTypes.h"

NxMat33 ZrPhysXTypes::ToNxMat33(const ZrMat3& m)
{
    NxMat33 out;
    for (u32 i = 0; i < 9; ++i)
        out.m[i] = m[i];
    return out;
}

ZrMat3 ZrPhysXTypes::ToZrMat3(const NxMat33& m)
{
    return ZrMat3(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
}

void ZrPhysXTypes::ToNxMat34(const ZrTransform& transform, NxMat34& out)
{
    for (u32 i = 0; i < 9; ++i)
        out.m[i] = transform.m_mRotation[i];
    out.t = ToNxVec3(transform.m_vTranslation);
}

NxMat34 ZrPhysXTypes::ToNxMat34(const ZrTransform& transform)
{
    NxMat34 out;
    ToNxMat34(transform, out);
    return out;
}

void ZrPhysXTypes::ToZrTransform(const NxMat34& pose, ZrTransform& out)
{
    out.m_mRotation = ZrMat3(pose.m[0], pose.m[1], pose.m[2], pose.m[3], pose.m[4], pose.m[5], pose.m[6], pose.m[7],
                             pose.m[8]);
    out.m_vTranslation = ToZrVec3(pose.t);
    out.m_fScale = 1.0f;
}

ZrTransform ZrPhysXTypes::ToZrTransform(const NxMat34& pose)
{
    ZrTransform out;
    ToZrTransform(pose, out);
    return out;
}
