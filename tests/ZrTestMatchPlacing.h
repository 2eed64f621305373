// ZrTestMatchPlacing: what the placed match tests share: a 4-4-2 line-up's places, and ZrTestWalkMatchPlayer, a
// stand-in walk for frames without the animation database (whose gait speeds move the players themselves): a player
// going to a position takes one step of the given time along his path at his gait's speed.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"

#include <algorithm>
#include <cmath>

// A 4-4-2 keeper first: role, side (0 right, 1 left, 2 centre) and line of each of the eleven.
struct ZrTestLineUpPlace
{
    i32 m_iRole;
    i32 m_iSide;
    i32 m_iLine;
};
constexpr ZrTestLineUpPlace ZR_TEST_LINE_UP_442[11] = {{0, 2, 0},  {2, 0, 1},  {4, 0, 1},  {4, 1, 1},
                                                       {2, 1, 1},  {8, 0, 2},  {10, 0, 2}, {10, 1, 2},
                                                       {8, 1, 2},  {13, 0, 3}, {13, 1, 3}};

inline void ZrTestWalkMatchPlayer(ZrPlayerEntity& player, f32 seconds)
{
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(&player);
    if (!ai || !ai->IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION)) ||
        ai->GetStateData().m_kPath.empty())
        return;
    const u32 speed = ai->GetAnimationSpeedIndex();
    if (speed >= ZrPersonAiComponent::SPEED_NONE)
        return;
    // Walk, slow run, run and sprint, forwards, sideways or backwards alike.
    static constexpr f32 SPEEDS[4] = {1.6f, 3.2f, 5.0f, 7.0f};
    const u32 gait = speed < 4 ? speed : (speed - 4) % 3;
    const ZrVec3 at = player.GetTranslation();
    const ZrVec3 to = ai->GetStateData().m_kPath.front().m_vPosition;
    const f32 dx = to.m_fX - at.m_fX;
    const f32 dy = to.m_fY - at.m_fY;
    const f32 d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0.0f)
        return;
    const f32 step = std::min(d, SPEEDS[gait] * seconds);
    player.SetTranslation(ZrVec3(at.m_fX + dx / d * step, at.m_fY + dy / d * step, at.m_fZ));
}
