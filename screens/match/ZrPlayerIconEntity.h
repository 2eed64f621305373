// ZrPlayerIconEntity: the small 3D icon that floats above a person (a name label, an issue or a mood icon) and stands
// for him when the cursor passes over it. It follows its person at a height, fades in and out at its own speeds,
// counts a display time down while shown, may rise while it fades out, and tells its owner (the player-icons
// interface) when it expires, when its alpha changes and where its person is when he leaves the screen.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "scene/ZrBaseInterfaceEntity.h"

class EnCamera;
class ZrPlayerIconEntity;

// What the icon tells its owner; the player-icons interface fills it.
class ZrPlayerIconListener
{
public:
    virtual ~ZrPlayerIconListener() = default;
    virtual void OnIconExpired(ZrPlayerIconEntity* icon) = 0;
    virtual void OnIconAlphaChanged(ZrPlayerIconEntity* icon, f32 alpha) = 0;
};

class ZrPlayerIconEntity : public ZrBaseInterfaceEntity
{
public:
    enum EState : u32
    {
        STATE_HIDDEN = 0,
        STATE_SHOWN = 1,
        STATE_FADING_IN = 2,
        STATE_FADING_OUT = 3,
    };
    // The border handler: the owner's data, whether the person is off the screen and his projection in normalised
    // screen coordinates centred on the screen (x to the right, y upwards).
    using OutOfScreenHandler = void (*)(void* owner, void* data, bool outOfScreen, f32 x, f32 y);

    ZrPlayerIconEntity() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrPlayerIconEntity or derived from it, else null.
    static ZrPlayerIconEntity* DynamicCast(ZrObject* object);

    // Not owned: the player-icons interface removes the icon before its person goes.
    void SetTarget(ZrEntity* target) { m_pTarget = target; }
    ZrEntity* GetTarget() const { return m_pTarget; }
    void SetListener(ZrPlayerIconListener* listener) { m_pListener = listener; }
    void SetOwnerData(void* data) { m_pOwnerData = data; }
    void* GetOwnerData() const { return m_pOwnerData; }

    //--- what the owner arms
    void SetDisplayTime(f32 seconds) { m_fDisplayTime = seconds; }
    void SetPersistent(bool persistent) { m_bPersistent = persistent; }
    void SetRising(bool rising) { m_bRising = rising; }
    void SetVerticalSpeed(f32 speed) { m_fVerticalSpeed = speed; }
    void SetRise(f32 rise) { m_fRise = rise; }
    void SetFadeSpeeds(f32 fadeIn, f32 fadeOut)
    {
        m_fFadeInSpeed = fadeIn;
        m_fFadeOutSpeed = fadeOut;
    }
    void SetHeightOffset(f32 offset) { m_fHeightOffset = offset; }
    void SetScale(f32 scale) override { m_fScale = scale; }
    void SetActive(bool active) { m_bActive = active; }
    void SetState(u32 state) { m_eState = state; }
    // Sets the alpha and tells the owner when it changed; an alpha of 0 hides a shown icon and one above 0 shows a
    // hidden icon that may show.
    void SetAlpha(f32 alpha);
    void SetOutOfScreenHandler(void* owner, OutOfScreenHandler handler)
    {
        m_pHandlerOwner = owner;
        m_pOutOfScreen = handler;
    }

    // Takes the icon model and measures its height: twice the vertical half-extent of its collision's first volume
    // when that is a box, else 0.
    bool SetSceneObject(ZrSceneObject* object) override;
    // The model's height, the reference of the distance size.
    f32 GetIconHeight() const { return m_fModelHeight; }

    // Updated even while not shown: its clocks and place keep running for a person out of sight.
    void SetAlwaysUpdate(bool always) { m_bAlwaysUpdate = always; }
    bool IsAlwaysUpdating() const { return m_bAlwaysUpdate; }
    // Multiplies the smallest and largest sizes.
    void SetSizeFactor(f32 factor) { m_fSizeFactor = factor; }
    f32 GetSizeFactor() const { return m_fSizeFactor; }
    // "ZR_PLAYER_ICON_MIN_DIST" and "ZR_PLAYER_ICON_MAX_DIST"; "ZR_PLAYER_ICON_MIN_SIZE" and
    // "ZR_PLAYER_ICON_MAX_SIZE" times the size factor.
    static f32 GetMinDistance();
    static f32 GetMaxDistance();
    f32 GetMinSize() const;
    f32 GetMaxSize() const;

    //--- each step
    // Whether the icon is to show: not hidden, its person's scene node drawn under the camera's visibility mask,
    // and he neither in the place "OutOfPlayground" nor in a vehicle.
    bool ShouldShow() const;
    // The entity shown or hidden to match ShouldShow, written only when that changed; answers it.
    bool RefreshShown();
    bool IsShownSwitch() const { return m_bShownSwitch; }
    // The states' clocks: fading in up to 1, the display time of a non-persistent shown icon, fading out down to 0
    // (rising meanwhile when it rises).
    void Advance(f32 dt);
    // The person's projection: calls the border handler, when there is one, with the out-of-screen test (outside
    // -0.5..0.5 on either axis).
    void ReportProjection(f32 x, f32 y);
    // The point's projection centred on the screen (window coordinates less 0.5): a point behind the camera's near
    // plane is first moved onto it along the view, so that it still projects. False, with the outputs at the largest
    // float less 0.5, when the projection fails.
    static bool ProjectToScreen(const EnCamera& camera, const ZrVec3& at, f32& x, f32& y);
    // Where the icon floats: the person's position, raised by the height offset and the rise.
    ZrVec3 GetFloatPosition() const;
    // Puts the icon at its float position with the rotation and its scale; writes the transform only when one of
    // them changed since the last placement (the icons are placed every frame).
    void Follow(const ZrMat3& rotation);
    // The same with the target's position already read.
    void Follow(const ZrMat3& rotation, const ZrVec3& targetAt);

    u32 GetState() const { return m_eState; }
    f32 GetAlpha() const { return m_fAlpha; }
    bool IsActive() const { return m_bActive; }
    bool IsPersistent() const { return m_bPersistent; }
    bool IsRising() const { return m_bRising; }
    f32 GetDisplayTime() const { return m_fDisplayTime; }
    f32 GetRise() const { return m_fRise; }
    f32 GetVerticalSpeed() const { return m_fVerticalSpeed; }
    f32 GetHeightOffset() const { return m_fHeightOffset; }
    f32 GetScale() const override { return m_fScale; }
    f32 GetFadeInSpeed() const { return m_fFadeInSpeed; }
    f32 GetFadeOutSpeed() const { return m_fFadeOutSpeed; }
    bool HasOutOfScreenHandler() const { return m_pOutOfScreen != nullptr; }
    bool IsOutOfScreen() const { return m_bOutOfScreen; }

private:
    ZrEntity* m_pTarget = nullptr;
    ZrPlayerIconListener* m_pListener = nullptr;
    void* m_pOwnerData = nullptr;
    void* m_pHandlerOwner = nullptr;
    OutOfScreenHandler m_pOutOfScreen = nullptr;
    u32 m_eState = STATE_HIDDEN;
    f32 m_fAlpha = 0.0f;
    f32 m_fDisplayTime = 0.0f;
    f32 m_fVerticalSpeed = 0.0f;
    f32 m_fRise = 0.0f;
    f32 m_fFadeInSpeed = 0.0f;
    f32 m_fFadeOutSpeed = 0.0f;
    f32 m_fHeightOffset = 0.0f;
    f32 m_fScale = 1.0f;
    bool m_bPersistent = false;
    bool m_bRising = false;
    bool m_bActive = false;
    bool m_bOutOfScreen = false;
    bool m_bPlaced = false;
    bool m_bAlwaysUpdate = false;
    // The entity starts shown; the first refresh of a hidden icon hides it.
    bool m_bShownSwitch = true;
    f32 m_fSizeFactor = 1.0f;
    f32 m_fModelHeight = 0.0f;
    ZrVec3 m_vPlaced{0.0f, 0.0f, 0.0f};
    ZrMat3 m_mPlaced = ZrMat3::IDENTITY;
    f32 m_fPlacedScale = 0.0f;
};
