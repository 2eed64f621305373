// EnInterpolator: the base's answers for an interpolator that drives no value.
#include "engine/animation/EnInterpolator.h"

bool EnInterpolator::Update(f32, EnObjectNET*, EnQuatTransform&)
{
    return false;
}
