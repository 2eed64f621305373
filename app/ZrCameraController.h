// ZrCameraController: the components that move a camera, one of them active and running at a time, with the pose
// saved when one is deactivated; ZrFollowCameraController keeps the camera updated after a followed entity;
// ZrCameraScrollingHelper tells from the cursor whether the view scrolls at the window's edges.
#pragma once

#include "core/ZrQuaternion.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"

class ZrCamera;
class ZrEntity;
class ZrEventId;

class ZrCameraController : public ZrEntityComponent
{
public:
    ZrCameraController();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Only a camera takes a controller; the first one attached becomes active, later ones stay idle.
    bool OnTargetAttach() override;
    // The active one hands over to the next controller, unless the camera itself is going.
    bool OnTargetDetach(bool bulk) override;
    virtual void OnActivated();
    // Saves the camera's local translation and orientation.
    virtual void OnDeactivated();

    // The owner when it is a camera, else null.
    ZrCamera* GetCamera() const;
    const ZrVec3& GetSavedTranslation() const { return m_vSavedTranslation; }
    const ZrQuaternion& GetSavedOrientation() const { return m_kSavedOrientation; }

protected:
    ZrVec3 m_vSavedTranslation;
    ZrQuaternion m_kSavedOrientation;
};

class ZrFollowCameraController : public ZrCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Keeps the entity and makes sure the camera is updated after it in its activity.
    virtual void SetTarget(ZrEntity* entity);
    ZrEntity* GetTarget() const { return m_kTarget.Get(); }

protected:
    ZrRefPtr<ZrEntity> m_kTarget;
};

class ZrCameraScrollingHelper : public ZrRefObject
{
public:
    enum EDirection : u32
    {
        DIRECTION_UP = 0,
        DIRECTION_UP_RIGHT = 1,
        DIRECTION_RIGHT = 2,
        DIRECTION_DOWN_RIGHT = 3,
        DIRECTION_DOWN = 4,
        DIRECTION_DOWN_LEFT = 5,
        DIRECTION_LEFT = 6,
        DIRECTION_UP_LEFT = 7,
        DIRECTION_NONE = 8,
    };

    ZrCameraScrollingHelper() = default;
    explicit ZrCameraScrollingHelper(f32 margin) : m_fHorizontalMargin(margin), m_fVerticalMargin(margin) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetHorizontalMargin(f32 margin) { m_fHorizontalMargin = margin; }
    void SetVerticalMargin(f32 margin) { m_fVerticalMargin = margin; }
    bool IsAtTop() const { return m_fCursorY < m_fVerticalMargin; }
    bool IsAtRight() const { return m_fCursorX > 1.0f - m_fHorizontalMargin; }
    bool IsAtBottom() const { return m_fCursorY > 1.0f - m_fVerticalMargin; }
    bool IsAtLeft() const { return m_fCursorX < m_fHorizontalMargin; }
    bool IsScrolling() const { return IsAtTop() || IsAtRight() || IsAtBottom() || IsAtLeft(); }

    // Reads the cursor from the input manager, then computes the direction.
    void Update();
    // The direction for a cursor in window units (y grows downwards).
    void SetCursor(f32 x, f32 y);
    // 0 inside the borders, growing to 1 at the window edge; negative to the left and the top. A margin of 0 gives
    // 0 rather than 0 / 0.
    void GetScrollSpeed(f32& x, f32& y) const;
    // Posts the changed direction as an event; the same direction twice posts once.
    void SignalDirection();
    void SignalStop();

    u32 GetDirection() const { return m_uDirection; }
    u32 GetSignalledDirection() const { return m_uSignalledDirection; }

private:
    void ComputeDirection();
    static bool Post(const ZrEventId* event, u32 parameter);

    u32 m_uDirection = DIRECTION_NONE;
    u32 m_uSignalledDirection = DIRECTION_NONE;
    // Centred until the cursor is known: a corner would scroll the camera away before the cursor ever moved.
    f32 m_fCursorX = 0.5f;
    f32 m_fCursorY = 0.5f;
    f32 m_fHorizontalMargin = 0.0f;
    f32 m_fVerticalMargin = 0.0f;
};
