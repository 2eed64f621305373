// ZrImpostorTestNodes: the marker hierarchies the impostor set's tests build their groups from.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPoint3.h"

// A node with n empty marker nodes placed along x from the offset, at height y.
inline EnNode* ZrMakeImpostorGroupNode(u32 n, f32 x0, f32 y = 0.0f)
{
    EnNode* node = new EnNode();
    for (u32 i = 0; i < n; ++i) {
        EnNode* marker = new EnNode();
        marker->SetTranslate(EnPoint3(x0 + f32(i), y, 0.0f));
        node->AttachChild(marker);
    }
    return node;
}
