// The corner flags' check of a loaded level (the club grounds' main pitch, a stadium): the four entities
// "CornerFlag01".."CornerFlag04" play the level's looped "CornerFlag_Sway" through their animation components, and
// over 4 s of 0.04 s updates each flag node "D_CornerFlag" turns about its post (z) past 10 degrees each way, never
// past the keys' 12, the loop still playing at the end.
#pragma once

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "core/ZrMat3.h"
#include "engine/main/EnAVObject.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrAnimationComponent.h"
#include "world/ZrSequencePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

inline ::testing::AssertionResult ZrCheckCornerFlagsSway(ZrLevel* level,
                                                         const std::function<void(ZrUpdateContext&)>& update)
{
    if (!level || !level->GetGameplayInterpreter())
        return ::testing::AssertionFailure() << "no level";
    struct Flag
    {
        ZrAnimationComponent* m_pkAnimation = nullptr;
        EnAVObject* m_pkNode = nullptr;
        f32 m_fLowest = 0.0f, m_fHighest = 0.0f;
    } flags[4];
    ZrUpdateContext context;
    const auto step = [&] {
        context.SetUpdateTimeDelta(0.04f);
        context.SetRealTime(context.GetRealTime() + 0.04f);
        update(context);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        context.IncFrameId();
    };
    step();
    for (u32 i = 0; i < 4; ++i) {
        const std::string name = "CornerFlag0" + std::to_string(i + 1);
        ZrObject* object = level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name.c_str()));
        auto* entity = ZrRttiKindCast<ZrEntity>(object);
        if (!entity || !entity->GetSceneObject())
            return ::testing::AssertionFailure() << name << " is missing";
        flags[i].m_pkAnimation =
            static_cast<ZrAnimationComponent*>(entity->GetComponentByRtti(ZrAnimationComponent::GetStaticRtti()));
        if (!flags[i].m_pkAnimation || !flags[i].m_pkAnimation->GetPlayer())
            return ::testing::AssertionFailure() << name << " has no sequence player";
        ZrSceneGraphNode* node = entity->GetSceneObject()->GetSceneGraphNode(ZrString8("D_CornerFlag"));
        if (!node || !node->GetEngineObject())
            return ::testing::AssertionFailure() << name << " has no flag node";
        flags[i].m_pkNode = node->GetEngineObject();
    }
    for (u32 frame = 0; frame < 100; ++frame) {
        step();
        for (u32 i = 0; i < 4; ++i) {
            const ZrMat3 r = ZrTransform::FromEngine(flags[i].m_pkNode->GetLocalTransform()).GetRotation();
            if (std::fabs(r[8] - 1.0f) > 1e-4f)
                return ::testing::AssertionFailure() << "flag " << i + 1 << " leaves its post's axis at " << frame;
            const f32 degrees = std::atan2(r[3], r[0]) * 180.0f / 3.14159265f;
            if (std::fabs(degrees) > 12.5f)
                return ::testing::AssertionFailure() << "flag " << i + 1 << " at " << degrees << " degrees";
            flags[i].m_fLowest = std::min(flags[i].m_fLowest, degrees);
            flags[i].m_fHighest = std::max(flags[i].m_fHighest, degrees);
        }
    }
    for (u32 i = 0; i < 4; ++i) {
        if (flags[i].m_fHighest < 10.0f || flags[i].m_fLowest > -10.0f)
            return ::testing::AssertionFailure() << "flag " << i + 1 << " sways only from " << flags[i].m_fLowest
                                                 << " to " << flags[i].m_fHighest << " degrees";
        if (!(flags[i].m_pkAnimation->GetPlayer()->GetCurrentLabel() == ZrLabel8("CornerFlag_Sway")))
            return ::testing::AssertionFailure() << "flag " << i + 1 << " left its loop";
    }
    return ::testing::AssertionSuccess();
}
