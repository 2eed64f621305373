// ZrGameGroundOrbitCameraController: the club grounds' orbit camera bound to the terrain: its focal point sinks onto
// the ground and its eye stays a minimum height above it. The ground is the level's plane z = 0 until the level's
// height model is read.
#pragma once

#include "screens/club/ZrGroundOrbitCameraController.h"

class ZrLevel;

class ZrGameGroundOrbitCameraController : public ZrGroundOrbitCameraController
{
public:
    explicit ZrGameGroundOrbitCameraController(ZrLevel* level = nullptr) : m_pLevel(level) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Edge scrolling at the margins' border threshold.
    void OnActivated() override;
    // The orbit's update, then the focal point follows the ground and the eye keeps above it.
    void Update(ZrUpdateContext& context) override;

    // The terrain's height under a point.
    virtual f32 GetGroundHeight(f32 x, f32 y) const;
    ZrLevel* GetLevel() const { return m_pLevel; }

private:
    ZrLevel* m_pLevel;
};
