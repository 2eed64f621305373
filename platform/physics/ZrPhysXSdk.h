// ZrPhysXSdk: the project's own mirrors of the physics SDK's value records, as physics scene files and the layer over
// the physics engine exchange them (the SDK's names kept; no engine header is seen here).
#pragma once

#include "platform/ZrTypes.h"

struct NxVec3
{
    f32 x = 0.0f, y = 0.0f, z = 0.0f;
};

// The 3 x 3 rotation in the SDK's storage order (row by row), then the translation.
struct NxMat34
{
    f32 m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    NxVec3 t;
};

struct NxBounds3
{
    NxVec3 min, max;
};

struct NxGroupsMask
{
    u32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

struct NxSceneLimits
{
    u32 maxNbActors = 0, maxNbBodies = 0, maxNbStaticShapes = 0, maxNbDynamicShapes = 0, maxNbJoints = 0;
};

struct NxActorGroupPair
{
    u16 group0 = 0, group1 = 0;
    u32 flags = 0;
};
