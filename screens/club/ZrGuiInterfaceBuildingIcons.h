// ZrGuiInterfaceBuildingIcons: the clickable icons over the club grounds' buildings and pitches. Each icon is an
// entry and a ZrBuildingIconEntity carrying the icon's movie on a pick model at its anchor, turned to the camera and
// scaled to keep one size on screen. The interface follows the camera height, the buildings' open state and the
// players inside them, fills activity and training-command icons while they are held, and raises its four lists.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrGuiActivatorInterface.h"
#include "scene/ZrBaseInterfaceEntity.h"
#include "scene/ZrSceneObject.h"

#include <cstring>
#include <vector>

class EnCamera;
class ZrActivity;
class ZrEventMessage;
class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiPanel;
class ZrGuiStatusIndicator;
class ZrGuiWidget;
class ZrLevel;
class ZrObject;
class ZrBuildingIconEntity;

class ZrGuiInterfaceBuildingIcons : public ZrGuiActivatorInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NO_ICON = -1;
    enum EKind : u32
    {
        KIND_BUILDING = 0,
        KIND_ACTIVITY = 1,
        KIND_INTERFACE = 2,
        KIND_OUTDOOR_INTERFACE = 3,
        KIND_TRAINING_COMMANDS = 4,
        KIND_COUNT = 5,
    };
    enum ECode : u32
    {
        EVENT_PRESS = 514,
        EVENT_CLICK = 516,
        EVENT_RELEASE = 518,
        PROPERTY_CAPTION = 512,
        PROPERTY_ACTIVITY_DISABLED = 513,
        METHOD_TRAINING_FILL = 1026,
        ICON_ENABLED = 0,
        ICON_DISABLED = 3,
    };

    // One icon.
    class BuildingIconsData : public ZrRefObject
    {
    public:
        // The record keeps one reference of its own to the new movie and releases the old one; none empties it.
        void SetIconObject(ZrRefPtr<ZrGuiMovie> movie) { m_kMovie = movie; }

        bool m_bHideWhileOpen = false;
        bool m_bHiddenByBuilding = false;
        bool m_bFilling = false;
        bool m_bPressed = false;
        i32 m_iId = NO_ICON;
        u32 m_uFrame = 0;
        u32 m_uKind = KIND_BUILDING;
        ZrObject* m_pOwner = nullptr;
        ZrRefPtr<ZrGuiMovie> m_kMovie;
        ZrRefPtr<ZrBuildingIconEntity> m_kEntity;
        ZrGuiWidget* m_pButton = nullptr;
        ZrGuiStatusIndicator* m_pProgress = nullptr;
        ZrGuiPanel* m_pPlayersPanel = nullptr;
        ZrGuiLabel* m_pPlayersLabel = nullptr;
        f32 m_fFillStart = 0.0f;
        ZrString8 m_strHint;
        u32 m_uPlayersShown = 0;
    };
    using Entry = BuildingIconsData;

    // What the clicked, right-clicked, over and out lists pass: the icon's entity (or the hovered owner), its id and
    // its kind.
    struct Pointer
    {
        ZrObject* m_pEntity;
        i32 m_iId;
        u32 m_uKind = 0;
    };
    using PointerHandler = void (*)(void* object, const Pointer& pointer);

    ZrGuiInterfaceBuildingIcons();
    ~ZrGuiInterfaceBuildingIcons() override;

    // The icons activity, the building-state event, the hover lists and the director's building lists; false
    // (logged) without a game director.
    bool Initialise() override { return Initialize(); }
    bool Initialize();
    using ZrGuiActivatorInterface::Initialize;
    void OnClose() override { Close(); }
    void Close();
    void Update() override;
    // A lost input focus empties and hides every activity icon's progress circle.
    void OnInputFocusChanged(bool focused);
    // Without a mouse: the next (step 1) or previous (-1) shown building button, in the order the buttons were
    // added, takes the keys' choice and shows it focused; OpenKeyChoice presses and clicks it as the pointer would.
    // The choice is the entry's id, NO_ICON for none. Update reads the grounds' building triggers into these.
    void MoveKeyChoice(i32 step);
    bool OpenKeyChoice();
    i32 GetKeyChoice() const { return m_iKeyChoice; }

    // The new icon's id, or the id of the owner's icon when it has one (kinds other than 3). NO_ICON (logged by the
    // loader) when the kind's movie does not load or the kind is unknown.
    i32 AddIconToBuilding(ZrObject* owner, const ZrStringBase8& text, f32 scale, const ZrStringBase8& anchor, u32 kind,
                          u32 frame, bool hideWhileOpen, const ZrStringBase8& hint);
    // Unknown ids do nothing.
    void RemoveIconFromBuilding(i32 id);
    void SetActivityIconState(i32 id, bool enabled, bool alsoDisable);
    void SetActivityIconState(ZrObject* owner, bool enabled);
    // The building button of the owner's kind-0 icon shows the frame and the owner's edge frames.
    void UpdateBuildingIcon(ZrObject* building, u32 frame);
    // The number of players an icon shows; 0 hides its players panel.
    void SetPlayersShown(BuildingIconsData& entry, u32 count);
    // False (logged) when the button carries no icon entity or the entity no entry.
    bool GetIconDataFromButton(ZrGuiWidget* button, ZrBuildingIconEntity*& entity, BuildingIconsData*& entry) const;

    // The fill of an entry, from the GUI manager's clock: 0 when not filling; a negative clock difference counts 1.
    static f32 GetFill(const BuildingIconsData& entry);
    // The training-command fill shown for a raw fill e: e * 4 / (e * 3 + 1).
    static f32 ShownTrainingFill(f32 fill) { return fill * 4.0f / (fill * 3.0f + 1.0f); }
    // The edge frame of an owner: its upgrade version 1, 2 or 3 gives bronze, silver or gold, anything else default.
    u32 GetEdgeFrame(const ZrObject* owner) const;
    // The first entry owned by the object (with a movie when asked), null when none.
    BuildingIconsData* FindEntryByOwner(const ZrObject* owner, bool withMovie = false) const;
    const BuildingIconsData* FindEntry(i32 id) const;
    BuildingIconsData* FindEntry(i32 id);
    u32 GetEntryCount() const { return u32(m_kEntries.size()); }
    const BuildingIconsData& GetEntry(u32 index) const { return *m_kEntries[index]; }
    u32 GetRemovalCount() const { return m_uRemovals; }
    ZrActivity* GetIconsActivity() const { return m_pIconsActivity; }
    // The level the interface finds its activity, director and managers in; the owner of the GUI manager otherwise.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrLevel* GetLevel() const { return m_pLevel; }

    // The four lists (PointerHandler delegates) and their raising.
    ZrDelegateList m_kIconClicked;
    ZrDelegateList m_kIconRightClicked;
    ZrDelegateList m_kIconMouseOver;
    ZrDelegateList m_kIconMouseOut;
    static void Raise(ZrDelegateList& list, ZrObject* entity, i32 id, u32 kind = 0);
    static ZrDelegate MakeDelegate(void* object, PointerHandler handler)
    {
        ZrDelegate delegate(object, static_cast<ZrDelegate::Function0>(nullptr));
        delegate.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(handler);
        return delegate;
    }

    // The button events of an icon, as the movie sends them (tests call them directly too).
    void OnPress(ZrGuiWidget* button, i32 mouseButton);
    void OnClick(ZrGuiWidget* button, i32 mouseButton);
    void OnRelease(ZrGuiWidget* button, i32 mouseButton);
    void OnPointerOver(ZrGuiWidget* button, i32 value);
    void OnPointerOut(ZrGuiWidget* button, i32 value);
    // The building-state message and the director's enter and leave calls.
    void OnBuildingStateChanged(const ZrEventMessage& message);
    void OnPlayerInBuilding(ZrObject* building, bool entered);
    void OnOwnerHovered(ZrObject* owner, bool over);

private:
    static ZrGuiButton* FindButton(ZrGuiMovie* movie);
    void ConnectButton(ZrGuiButton* button, bool connect);
    void StartFill(BuildingIconsData& entry, bool start);
    void ShowEdgeFrames(BuildingIconsData& entry, u32 frame);
    bool IsBuildingActivityRunning() const;
    static void OnBuildingStateEvent(void* object, const ZrEventMessage& message);

    std::vector<ZrRefPtr<BuildingIconsData>> m_kEntries;
    ZrActivity* m_pIconsActivity = nullptr;
    ZrLevel* m_pLevel = nullptr;
    i32 m_iNextId = 0;
    i32 m_iKeyChoice = NO_ICON;
    u32 m_uRemovals = 0;
    bool m_bConnected = false;
};

// The entity that carries an icon's movie model in the level: at its anchor's place, facing the camera, at a scale
// that keeps one size on screen (training-command icons: a fixed scale and the anchor's pose), and visible only while
// the anchor is hidden in none of the contexts of the interface mask.
class ZrBuildingIconEntity : public ZrBaseInterfaceEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBuildingIconEntity();
    ~ZrBuildingIconEntity() override;

    // The scale goes back to 0 (one size on screen) before the entity attach.
    bool AttachToLevel() override;
    // Places the icon with the level's active camera.
    void OnUpdate(ZrUpdateContext& context) override;
    f32 GetScale() const override { return m_fScale; }

    // One placement with the camera: scale, position, rotation and visibility (Algorithm of the per-frame update).
    void Place(const EnCamera* camera);
    // The scale of an icon with no scale of its own: ZR_BUILDING_ICON_SCALE * 2 over the on-screen height (in
    // viewport units) of one world unit at the point; 0 when the point is behind the camera.
    static f32 ScreenConstantScale(const EnCamera* camera, const ZrVec3& point);

    void SetAnchor(ZrSceneObject* anchor) { m_kAnchor = anchor; }
    ZrSceneObject* GetAnchor() const { return m_kAnchor.Get(); }
    void SetEntry(ZrGuiInterfaceBuildingIcons::BuildingIconsData* entry) { m_pEntry = entry; }
    ZrGuiInterfaceBuildingIcons::BuildingIconsData* GetEntry() const { return m_pEntry; }
    void SetIconScale(f32 scale) { m_fScale = scale; }
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    // The scale applied at the last placement.
    f32 GetAppliedScale() const { return m_fAppliedScale; }

private:
    ZrRefPtr<ZrSceneObject> m_kAnchor;
    ZrGuiInterfaceBuildingIcons::BuildingIconsData* m_pEntry = nullptr;
    ZrLevel* m_pLevel = nullptr;
    f32 m_fScale = 0.0f;
    f32 m_fAppliedScale = 0.0f;
    // What the last placement wrote.
    bool m_bPlaced = false;
    ZrVec3 m_vPlaced{0.0f, 0.0f, 0.0f};
    ZrMat3 m_mPlaced = ZrMat3::IDENTITY;
    f32 m_fPlacedScale = 0.0f;
    // What the last placement was worked out from; zero-filled so that it compares byte for byte.
    struct CameraKey
    {
        CameraKey() { std::memset(static_cast<void*>(this), 0, sizeof(CameraKey)); }
        EnPoint3 m_kEye;
        EnMatrix3 m_kRotate;
        EnFrustum m_kFrustum;
        EnRect m_kPort;
        ZrVec3 m_vAt;
        f32 m_fScale;
        bool m_bCamera;
    };
    CameraKey m_kPlacedKey;
    bool m_bKeyed = false;
};
