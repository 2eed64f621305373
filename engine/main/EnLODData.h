// EnLODData: the abstract chooser of a level-of-detail node's child; only its object part is streamed.
#pragma once

#include "engine/main/EnObject.h"

class EnCamera;
class EnLODNode;

class EnLODData : public EnObject
{
    EN_DECLARE_RTTI(EnLODData)
    EN_DECLARE_STREAM

public:
    // The level the camera sees the node at (0 finest), -1 when none.
    virtual i32 GetLODLevel(EnCamera* pkCamera, EnLODNode* pkNode) = 0;
    // Recomputes world-space data from the node's world transform.
    virtual void UpdateWorldData(EnLODNode* pkNode) = 0;
    // A new copy, for the node's clone.
    virtual EnLODData* Duplicate() = 0;
    // The child index of a level.
    virtual i32 GetLODIndex(i32 iLevel) = 0;
};
