// ZrKeyedPose: forward kinematics from a sequence's keys, for drawing tests that check where a posed bone stands
// against what the keys say rather than against the engine's own pose.
#pragma once

#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/main/EnQuaternion.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTransform.h"
#include "platform/ZrTypes.h"

#include <algorithm>
#include <map>
#include <string>

// World transforms by name: each bone in locals takes that local transform, the others the one they hold now.
inline void ZrKeyedWorlds(EnAVObject* object, const EnTransform& parent,
                          const std::map<std::string, EnTransform>& locals, std::map<std::string, EnTransform>& worlds)
{
    const char* name = object->GetName().GetString();
    const auto local = name ? locals.find(name) : locals.end();
    const EnTransform world = parent * (local != locals.end() ? local->second : object->GetLocalTransform());
    if (name)
        worlds[name] = world;
    if (auto* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            if (node->GetAt(i))
                ZrKeyedWorlds(node->GetAt(i), world, locals, worlds);
}

// Every named object's local transform, by name.
inline void ZrBindLocals(EnAVObject* object, std::map<std::string, EnTransform>& out)
{
    if (const char* name = object->GetName().GetString())
        out[name] = object->GetLocalTransform();
    if (auto* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            if (node->GetAt(i))
                ZrBindLocals(node->GetAt(i), out);
}

// The locals with the sequence's keys at the key time laid over them; false when a keyed bone has no keys.
inline bool ZrKeyLocals(const EnSequenceData& data, f32 keyTime, std::map<std::string, EnTransform>& locals)
{
    for (u32 i = 0; i < data.GetEvaluatorCount(); ++i) {
        const EnEvaluator* evaluator = data.GetEvaluatorAt(i);
        const char* name = evaluator->GetIDTag().GetString(0).GetString();
        auto found = name ? locals.find(name) : locals.end();
        if (found == locals.end())
            continue;
        EnTransform& local = found->second;
        if (auto* still = EnDynamicCast<EnConstTransformEvaluator>(const_cast<EnEvaluator*>(evaluator))) {
            local.m_kTranslate = still->GetValue().GetTranslate();
            local.m_kRotate = still->GetValue().GetRotate().ToRotation();
        } else if (auto* keyed = EnDynamicCast<EnTransformEvaluator>(const_cast<EnEvaluator*>(evaluator))) {
            const auto* positions = static_cast<const EnPosKey*>(keyed->GetKeyArray(0));
            const auto* rotations = static_cast<const EnRotKey*>(keyed->GetKeyArray(1));
            const u32 count = keyed->GetKeyCount(1);
            if (count == 0 || keyed->GetKeyCount(0) != count)
                return false;
            // Linear keys between the two about the time: positions by lerp, rotations by slerp.
            u32 k = 0;
            while (k + 1 < count && rotations[k + 1].m_fTime <= keyTime)
                ++k;
            const u32 next = std::min(k + 1, count - 1);
            const f32 span = rotations[next].m_fTime - rotations[k].m_fTime;
            const f32 t = span > 0.0f ? std::clamp((keyTime - rotations[k].m_fTime) / span, 0.0f, 1.0f) : 0.0f;
            local.m_kTranslate = positions[k].m_kValue + (positions[next].m_kValue - positions[k].m_kValue) * t;
            local.m_kRotate = EnQuaternion::Slerp(t, rotations[k].m_kQuat, rotations[next].m_kQuat).ToRotation();
        }
    }
    return true;
}
