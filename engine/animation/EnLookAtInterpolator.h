// EnLookAtInterpolator: turns the driven object so that one of its axes points at a target object, with an optional
// animated translation, roll about that axis and scale, each from a sub-interpolator.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnSharedString.h"

class EnAVObject;
class EnAVObjectPalette;

namespace EnClassRecords
{
inline constexpr EnRTTI EnLookAtInterpolator{"EnLookAtInterpolator", &EnInterpolator};
} // namespace EnClassRecords

class EnLookAtInterpolator : public EnInterpolator
{
    EN_DECLARE_RTTI(EnLookAtInterpolator)
    EN_DECLARE_STREAM

public:
    using EnInterpolator::Update;
    enum : u16
    {
        LOOKAT_FLIP = 0x0001,
        LOOKAT_AXIS_MASK = 0x0006,
        LOOKAT_AXIS_SHIFT = 1,
    };
    enum EAxis : u16
    {
        AXIS_X = 0,
        AXIS_Y = 1,
        AXIS_Z = 2,
    };
    enum ESub : u32
    {
        SUB_TRANSLATE = 0,
        SUB_ROLL = 1,
        SUB_SCALE = 2,
        SUB_COUNT = 3,
    };

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    // The look-at rule for the driven object; false (value invalid) without a target, when a sub-interpolator
    // fails or when the axis is none of X, Y, Z (the object keeps its own rotation).
    bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnPointer<EnInterpolator> GetSequenceInterpolator(f32 fStart, f32 fEnd) override;
    bool AlwaysUpdate() const override { return true; }
    // True when a target is set, else whether the stored name finds one in the palette.
    virtual bool ResolveLookAtTarget(EnAVObjectPalette* pkPalette);
    // The target's name replaces the pointer (for copies that leave the scene graph); false without a named target.
    virtual bool StoreLookAtName();

    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }
    bool GetFlip() const { return (m_uFlags & LOOKAT_FLIP) != 0; }
    u16 GetAxis() const { return u16((m_uFlags & LOOKAT_AXIS_MASK) >> LOOKAT_AXIS_SHIFT); }
    void SetAxis(u16 uAxis)
    {
        m_uFlags = u16((m_uFlags & ~LOOKAT_AXIS_MASK) | ((uAxis << LOOKAT_AXIS_SHIFT) & LOOKAT_AXIS_MASK));
    }
    EnAVObject* GetLookAt() const { return m_pkLookAt; }
    // Sets the target and drops the name.
    void SetLookAt(EnAVObject* pkTarget);
    const EnFixedString& GetLookAtName() const { return m_kLookAtName; }
    EnInterpolator* GetSubInterpolator(u32 uSub) const { return uSub < SUB_COUNT ? m_aspSub[uSub] : nullptr; }
    void SetSubInterpolator(u32 uSub, EnInterpolator* pk)
    {
        if (uSub < SUB_COUNT)
            m_aspSub[uSub] = pk;
    }
    const EnQuatTransform& GetTransformValue() const { return m_kTransformValue; }

    // The rotation relative to the driven object's parent that turns the flagged axis at the target, from the
    // object's local position; false (identity) when the target lies within sqrt(0.001). The axis must be X, Y or Z.
    static bool LookAtFrame(u16 uFlags, const EnAVObject* pkDriven, const EnAVObject* pkLookAt, const EnPoint3& kPos,
                            EnMatrix3& kM);
    // The roll about the resulting local Z axis.
    static void ApplyRoll(EnMatrix3& kM, f32 fRoll);

private:
    void Invalidate(EnQuatTransform& kValue);

    u16 m_uFlags = 0;
    EnAVObject* m_pkLookAt = nullptr; // not counted
    EnFixedString m_kLookAtName;
    EnQuatTransform m_kTransformValue;
    EnPointer<EnInterpolator> m_aspSub[SUB_COUNT];
};
