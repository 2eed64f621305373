// ZrTestPlayerSkeleton: the accumulation root of the generated skeleton ("Bip01" over "Bip01 NonAccum") under a test
// person's plain model, its art's frame (forward -y) turned a quarter onto his, so that the motions he plays have a
// way to travel; before his animation is activated.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrMath.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrSceneGraphNode.h"

inline void ZrTestAddPlayerSkeleton(ZrEntity* person)
{
    auto* root = EnDynamicCast<EnNode>(person->GetSceneGraphRoot()->GetEngineObject());
    auto* turned = new EnNode;
    turned->SetName(EnFixedString("Turned"));
    EnMatrix3 quarter;
    quarter.MakeRotation(-ZrMath::HALF_PI, 0.0f, 0.0f, 1.0f);
    turned->SetRotate(quarter);
    root->AttachChild(turned);
    auto* bip = new EnNode;
    bip->SetName(EnFixedString("Bip01"));
    bip->SetTranslate(EnPoint3(0.0f, 0.0f, 1.0f));
    turned->AttachChild(bip);
    auto* nonAccum = new EnNode;
    nonAccum->SetName(EnFixedString("Bip01 NonAccum"));
    bip->AttachChild(nonAccum);
}
