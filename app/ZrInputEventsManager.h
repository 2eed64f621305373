// ZrInputEventsManager: turns the mouse into object-level events once per frame: finds the GUI interface or entity
// under the cursor, tracks the hovered one, and reports presses, releases, clicks and drags to delegates subscribed
// for the current input layer.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrPickResults.h"

#include <unordered_map>
#include <vector>

class ZrBaseGuiInterfaceClass;
class ZrEntity;
class ZrObject;

// A delegate list whose nodes carry an input-layer mask: firing calls, in subscription order, the nodes whose mask
// shares a bit with the given one. Changes made while the list fires wait for the outermost firing to end.
class ZrInputEventList
{
public:
    // Every list passes the same three values; lists that need fewer leave them null, zero or false.
    using Function = void (*)(void* user, ZrObject* object, const ZrVec3& point, bool flag);

    void Subscribe(u32 mask, Function function, void* user);
    void Unsubscribe(Function function, void* user);
    void Fire(u32 mask, ZrObject* object, const ZrVec3& point, bool flag = false);
    u32 GetCount() const { return u32(m_kNodes.size()); }

private:
    struct Node
    {
        u32 m_uMask;
        Function m_pFunction;
        void* m_pUser;
        bool m_bAdd; // pending changes only
    };
    void Apply(const Node& change);

    std::vector<Node> m_kNodes;
    std::vector<Node> m_kPending;
    u32 m_uDepth = 0;
};

// Asked about a ray hit whose owner registered it; yields the object to report when hit.
class ZrInputHitTester
{
public:
    virtual ~ZrInputHitTester() = default;
    virtual bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool opaque) = 0;
    virtual ZrObject* GetHitObject() = 0;
};

class ZrInputEventsManager : public ZrRttiObject
{
public:
    // One frame of mouse input: the cursor in viewport pixels and the six button triggers.
    struct Input
    {
        f32 m_fX = 0.0f;
        f32 m_fY = 0.0f;
        bool m_bLeftDown = false;
        bool m_bLeftPressed = false;
        bool m_bLeftReleased = false;
        bool m_bRightDown = false;
        bool m_bRightPressed = false;
        bool m_bRightReleased = false;
    };

    enum EEventList : u32
    {
        ON_ENTITY_CLICKED,
        ON_UNUSED_1,
        ON_HOVER_ENTER_ENTITY,
        ON_HOVER_LEAVE_ENTITY,
        ON_DRAG_START,
        ON_DRAG_END,
        ON_DRAG_OVER_ENTER,
        ON_DRAG_OVER_LEAVE,
        ON_CURSOR_MOVED,
        ON_LEFT_PRESSED_ENTITY,
        ON_LEFT_PRESSED_GUI,
        ON_LEFT_RELEASED,
        ON_HOVER_SET_ENTER,
        ON_HOVER_SET_LEAVE,
        ON_RIGHT_CLICKED,
        ON_UNUSED_15,
        EVENT_LIST_COUNT
    };

    using EntitySet = std::vector<ZrRefPtr<ZrEntity>>;

    ZR_RTTI_DECLARE_CLASS();

    // A second creation warns and answers true.
    static bool Create();
    static void Destroy();
    static ZrInputEventsManager* Instance() { return s_pInstance; }
    static bool IsInitialized() { return s_pInstance != nullptr; }

    // Reads the cursor and the button triggers from the input manager, then runs Step.
    void Update();
    // One frame with the given input.
    void Step(const Input& input);

    // Before the first interface of lower priority: equal priorities keep their order. Twice is refused (logged).
    void AddGui(ZrBaseGuiInterfaceClass* gui);
    // A hovered interface that goes leaves nothing hovered, without a hover-off call.
    void RemoveGui(ZrBaseGuiInterfaceClass* gui);
    u32 GetGuiCount() const { return u32(m_kGuis.size()); }
    ZrBaseGuiInterfaceClass* GetGui(u32 index) const { return m_kGuis[index].Get(); }
    ZrBaseGuiInterfaceClass* GetHoveredGui() const;
    ZrObject* GetHoveredObject() const;

    void SetHitTester(ZrObject* owner, ZrInputHitTester* tester);
    void RemoveHitTester(ZrObject* owner);
    void RemoveHitTesterObject(ZrInputHitTester* tester);

    // What the picker component writes every frame.
    std::vector<ZrPickHit>& GetRayHits() { return m_kRayHits; }
    void SetCursorPoint(const ZrVec3& point) { m_vCursorPoint = point; }
    // The hits whose scene object has an entity, nearest first (also those the selection rule refuses).
    std::vector<ZrPickHit>& GetEntityRayHits() { return m_kSecondRayHits; }
    const ZrVec3& GetCursorPoint() const { return m_vCursorPoint; }
    // Set by the picker when the cursor's ground point moved.
    bool IsCursorPointChanged() const { return m_bCursorPointChanged; }
    void SetCursorPointChanged(bool changed) { m_bCursorPointChanged = changed; }
    // The ground point where the current drag began.
    const ZrVec3& GetDragStartPoint() const { return m_vPressPoint; }
    const EntitySet& GetHoveredSet() const { return m_kHovered; }
    const EntitySet& GetDragOverSet() const { return m_kDragOver; }
    // The picker leaves: both hit lists and the four entity sets empty, so that nothing refers to its objects.
    void ClearPickingState();
    void SetDragOverSet(const EntitySet& set);
    void SetHoveredSet(const EntitySet& set);

    // Empties the drag-over set and ends a drag as cancelled.
    void CancelDrag();
    // Ends what the pointer holds before a modal interface takes the input: a press in progress is released for the
    // current input layer (and a drag ends), so no press carries over.
    void FlushPointerState();
    // Forgets the hovered object and any press or drag, without calls (all interfaces closed).
    void ClearPendingInput();
    void ForceCursorNotification() { m_bForceNotify = true; }
    bool IsDragging() const { return m_bDragging; }
    bool IsPressInProgress() const { return m_bPressInProgress; }
    ZrInputEventList& GetEventList(EEventList list) { return m_akLists[list]; }

    // The object under the cursor: an interface first, then the ray hits (those outside "MatchPick" first).
    ZrObject* Pick(f32 x, f32 y);

private:
    ZrInputEventsManager();
    ~ZrInputEventsManager();

    void UpdateHover(ZrObject* picked);
    static void CompareSets(EntitySet& current, EntitySet& previous, ZrInputEventList& enter,
                            ZrInputEventList& leave, u32 mask);
    void Fire(EEventList list, ZrObject* object, const ZrVec3& point, bool flag = false);
    static ZrEntity* AsEntity(ZrObject* object);
    static u32 CurrentLayer();

    std::vector<ZrRefPtr<ZrBaseGuiInterfaceClass>> m_kGuis;
    std::unordered_map<ZrObject*, ZrInputHitTester*> m_kHitTesters;
    ZrMutex m_kLock;
    ZrInputEventList m_akLists[EVENT_LIST_COUNT];
    ZrRefPtr<ZrObject> m_kHoveredObject;
    f32 m_fNotifiedX = -1.0f;
    f32 m_fNotifiedY = -1.0f;
    bool m_bForceNotify = false;
    f32 m_fPressX = 0.0f;
    f32 m_fPressY = 0.0f;
    ZrVec3 m_vPressPoint{0.0f, 0.0f, 0.0f};
    std::vector<ZrPickHit> m_kRayHits;
    std::vector<ZrPickHit> m_kSecondRayHits;
    ZrVec3 m_vCursorPoint{0.0f, 0.0f, 0.0f};
    EntitySet m_kDragOver;
    EntitySet m_kPreviousDragOver;
    EntitySet m_kHovered;
    EntitySet m_kPreviousHovered;
    bool m_bDragging = false;
    bool m_bPressInProgress = false;
    bool m_bCursorPointChanged = false;

    static ZrInputEventsManager* s_pInstance;
};
