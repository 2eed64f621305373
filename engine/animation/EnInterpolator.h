// EnInterpolator: the base of the objects that give an interpolator controller its values; the key-framed and blend
// interpolators derive from it as the animation library grows.
#pragma once

#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnObject.h"

class EnObjectNET;

class EnInterpolator : public EnObject
{
    EN_DECLARE_RTTI(EnInterpolator)

public:
    // Whether a controller must ask for a value even when its update gate would skip the step.
    virtual bool AlwaysUpdate() const { return false; }
    virtual bool IsTransformValueSupported() const { return false; }
    // The transform at a scaled time; false (value untouched) when the interpolator has none.
    virtual bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue);
};
