// EnInterpolator: the base of the objects that give a controller its values at a time, typed by value; it remembers
// the time of its last successful update so that a second request for that time costs nothing.
// EnKeyBasedInterpolator adds the uniform access to its key channels.
#pragma once

#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnObject.h"

#include <cfloat>

class EnObjectNET;

class EnInterpolator : public EnObject
{
    EN_DECLARE_RTTI(EnInterpolator)

public:
    // Typed values: false (value untouched unless the type says otherwise) when the interpolator has none.
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue);
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, EnColorA& kValue);
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, EnPoint3& kValue);
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuaternion& kValue);
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, f32& fValue);
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, bool& bValue);
    virtual bool IsBoolValueSupported() const { return false; }
    virtual bool IsFloatValueSupported() const { return false; }
    virtual bool IsQuaternionValueSupported() const { return false; }
    virtual bool IsPoint3ValueSupported() const { return false; }
    virtual bool IsColorValueSupported() const { return false; }
    virtual bool IsTransformValueSupported() const { return false; }
    virtual void Collapse() {}
    virtual void GetActiveTimeRange(f32& fBegin, f32& fEnd) const;
    virtual void GuaranteeTimeRange(f32, f32) {}
    virtual EnPointer<EnInterpolator> GetSequenceInterpolator(f32 fStart, f32 fEnd);
    // Whether a controller must ask for a value even when its update gate would skip the step.
    virtual bool AlwaysUpdate() const { return false; }

    void StreamLoad(EnStream& kStream) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    f32 GetLastTime() const { return m_fLastTime; }

protected:
    // -FLT_MAX: never updated.
    f32 m_fLastTime = -FLT_MAX;
};

class EnKeyBasedInterpolator : public EnInterpolator
{
    EN_DECLARE_RTTI(EnKeyBasedInterpolator)

public:
    // The value type constant of "no content" for a channel the interpolator does not have.
    static constexpr u32 NO_CONTENT = 6;

    virtual u16 GetKeyChannelCount() const = 0;
    virtual u32 GetKeyCount(u16 uChannel) const = 0;
    virtual u32 GetKeyType(u16 uChannel) const = 0;
    virtual u32 GetKeyContent(u16 uChannel) const = 0;
    virtual void* GetKeyArray(u16 uChannel) const = 0;
    virtual u8 GetKeyStride(u16 uChannel) const = 0;
    virtual bool GetChannelPosed(u16 uChannel) const = 0;

    // The earliest first key and the latest last key over the channels; [0, 0] without keys.
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    void* GetKeyAt(u32 uIndex, u16 uChannel) const;
};
