// ZrPlayersProximityToCursorManager: the match level's measure, each frame, of how far every player on the pitch is
// from the mouse cursor on the screen: all of them sorted by that distance, and whether one is nearer than a fixed
// share of the screen height, so that the match interface can offer commands for the player the user points at.
#pragma once

#include "scene/ZrComponent.h"

#include <vector>

class EnCamera;
class ZrMatchActivity;

class ZrPlayersProximityToCursorManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    struct Entry
    {
        const void* m_pPlayer;
        // Squared screen distance in pixels².
        f32 m_fDistanceSquared;
        bool m_bTeam;
    };
    // A player as the match activity gives him: his world position, his team and whether he is on the pitch.
    struct Candidate
    {
        const void* m_pPlayer;
        f32 m_afPosition[3];
        bool m_bTeam;
        bool m_bOnPitch;
    };

    ZrPlayersProximityToCursorManager();

    // Finds the level's match activity ("Cannot find the match activity in the match manager" without one) and
    // takes the render size.
    bool OnTargetAttach() override;
    void Update(ZrUpdateContext& context) override;
    // Empties the list, then attaches as a level component does.
    virtual bool ResetAndAttach();

    // The render size, and the threshold from the share setting.
    void SetScreenSize(f32 width, f32 height);
    // One frame's measure: the candidates (first team, then second) projected by the camera and sorted.
    void Measure(const EnCamera& camera, f32 mouseX, f32 mouseY, const std::vector<Candidate>& candidates);

    // The mouse in render pixels: the input manager's, or the one set here (headless runs and tests).
    void SetMouseOverride(f32 x, f32 y);

    bool IsPlayerNearCursor() const { return m_bPlayerNearCursor; }
    const std::vector<Entry>& GetPlayersByDistance() const { return m_vPlayersByDistance; }
    f32 GetThresholdSquared() const { return m_fThresholdSquared; }

private:
    bool m_bPlayerNearCursor = false;
    std::vector<Entry> m_vPlayersByDistance;
    ZrMatchActivity* m_pMatchActivity = nullptr;
    f32 m_fThresholdSquared = 0.0f;
    f32 m_fScreenWidth = 0.0f;
    f32 m_fScreenHeight = 0.0f;
    bool m_bMouseOverride = false;
    f32 m_fMouseX = 0.0f;
    f32 m_fMouseY = 0.0f;
};
