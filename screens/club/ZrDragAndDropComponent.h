// ZrDragAndDropComponent: the manager picks people up on the club grounds with the mouse, carries them in a small
// formation under the cursor and puts them down. A stack of modes says how people are chosen (one, a group that
// shares a value, an area); each chosen person is asked through its planner whether it may be lifted and is told
// where it was put down. While people are carried, those who may not be put down on the target under the cursor glow
// and show why; people under the cursor glow as selectable or not. Headless, with no planner answering, nobody is
// lifted.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "screens/club/ZrDragAndDropFilters.h"
#include "scene/ZrComponent.h"
#include "world/ZrDragAndDropEligibilityRules.h"

#include <unordered_map>
#include <utility>
#include <vector>

struct ZrDropPoint;
class ZrGameInputStateScope;
class ZrHighlightEffectController;
class ZrInputEventsManager;
class ZrObject;
class ZrSceneObject;

class ZrDragAndDropComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Handler indices of a mode; HANDLER_NONE suspends the component.
    enum EHandler : u32
    {
        HANDLER_AREA = 0,
        HANDLER_GROUP = 1,
        HANDLER_SINGLE = 2,
        HANDLER_NONE = 3,
    };
    // The rules a group mode chooses by (ZrDragAndDropFilters.h); a mode releases its filters with it.
    using FilterList = std::vector<ZrRefPtr<DragAndDropFilter>>;
    struct Mode
    {
        ZrLabel8 m_kLabel{""};
        u32 m_uHandler = HANDLER_NONE;
        FilterList m_kFilters;
    };
    // One glide of a carried person between two carry offsets.
    struct Leg
    {
        ZrVec3 m_vStart, m_vEnd, m_vCurrent;
        f32 m_fDuration = 0.0f;
        f32 m_fElapsed = 0.0f;
        bool m_bTowardsHigher = false;

        bool IsFinished() const { return m_fElapsed == m_fDuration; }
        void Advance(f32 dt);
        void Reverse();
    };
    struct CarryRecord
    {
        std::vector<Leg> m_kLegs;
        ZrVec3 m_vOffset{0.0f, 0.0f, 0.0f};
        i8 m_iSlot = -1;
    };
    struct DropRecord
    {
        ZrVec3 m_vPoint{0.0f, 0.0f, 0.0f};
        ZrRefPtr<ZrEntity> m_kTarget; // the hot spot; null on empty ground
    };
    using EntityList = std::vector<ZrRefPtr<ZrEntity>>;

    ZrDragAndDropComponent();
    ~ZrDragAndDropComponent() override;
    ZrDragAndDropComponent(const ZrDragAndDropComponent&) = delete;
    ZrDragAndDropComponent& operator=(const ZrDragAndDropComponent&) = delete;

    // Attached to its level it loads the eligibility rules. Activated, it also computes the carry formation and
    // subscribes to the input events manager's lists and the level's objects.
    bool OnTargetAttach() override;
    bool OnActivate() override;
    bool OnDeactivate(bool bulk) override;
    // Modes, the current handler's choice and the selection notice; then the carry step with the update's time.
    void Update(ZrUpdateContext& context) override;
    // The carry step (glides, places, lifts) and the drops that finished.
    void Step(f32 dt);

    //--- modes
    // Clears the current choice and the hovered people, stores the record (replacing one of that label) and puts
    // the label on top.
    void PushMode(ZrLabel8 label, u32 handler, const FilterList& filters);
    void PopMode(ZrLabel8 label);
    ZrLabel8 GetTopMode() const;
    u32 GetHandlerIndex() const;
    // Script forms (the desires icons reach the component by name): the top label's value, popping the top, and a
    // mode pushed with the rules gathered before it.
    u32 GetTopModeLabel() const { return GetTopMode().m_uValue; }
    void PopTopMode() { PopMode(GetTopMode()); }
    void AddPendingRule(u32 kind, u32 value);
    void PushPendingMode(u32 label);

    //--- people
    void AddCandidate(ZrEntity* entity);
    bool IsCandidateOrCarried(const ZrEntity* entity) const;
    bool IsDropped(const ZrEntity* entity) const;
    // Somebody is carried (the buildings context asks it by name).
    bool IsDragging() const { return !m_kCarried.empty(); }
    // Carry slots minus candidates and carried, as a 32-bit unsigned value.
    u32 GetFreeCapacity() const;
    // The people under the cursor; the input events manager's hover lists feed it.
    void SetHovered(const EntityList& hovered) { m_kHovered = hovered; }
    const EntityList& GetHovered() const { return m_kHovered; }
    const EntityList& GetChoice(u32 handler) const { return m_aChoices[handler < HANDLER_NONE ? handler : 0]; }
    const EntityList& GetCandidates() const { return m_kCandidates; }
    const EntityList& GetCarried() const { return m_kCarried; }
    const EntityList& GetDropped() const { return m_kDropped; }
    const CarryRecord* FindCarryRecord(const ZrEntity* person) const;
    // The current handler chooses from the hovered people by the mode's filters.
    void Choose();
    // The people under the cursor (single and group modes): the hovered player of the group "Players" and, in a
    // group mode, the other players by their distance from the line through the camera and the cursor.
    void UpdateHover();
    // Selectable, not selectable or neither, by the current handler's choice.
    void UpdateHighlights();

    //--- the input's notifications
    void OnEntityClicked(ZrObject* clicked);
    void OnCursorMoved(const ZrVec3& point);
    void OnAreaStart(const ZrVec3& point);
    void OnAreaEnd(const ZrVec3& point, bool keep);
    // Players of the group "Players" whose scene object shows join the area; leaving ones go, un-highlighted.
    void OnAreaEnter(ZrObject* object);
    void OnAreaLeave(ZrObject* object);
    // A press on a 3D interface: the training tips put the carried people down while their input is free.
    void OnGuiPressed();
    // Puts the carried people down on the hot spots under the cursor, else on the ground.
    void DropAll();

    //--- targets and eligibility
    // The entities with the tag among the objects under the cursor, nearest first, each once.
    static EntityList GatherTagged(ZrLabel8 tag);
    ZrDragAndDropEligibilityRules& GetEligibilityRules() { return m_kEligibilityRules; }
    // Which carried people may be put down on the targets under the cursor; the others glow and show why.
    void UpdateFeedback();
    void ShowEligibilityFeedback(ZrEntity* player);
    void RemoveEligibilityFeedback(ZrEntity* person);
    const EntityList& GetDroppable() const { return m_kDroppable; }
    // The flags of a carried person the last feedback found ineligible; 0 otherwise.
    u32 GetIneligibleFlags(const ZrEntity* person) const;
    ZrSceneObject* GetGroundHeight() const { return m_kGroundHeight.Get(); }
    const DropRecord* FindDropRecord(const ZrEntity* person) const;

    //--- carrying
    // From the settings: slot 0 first, whole rows, so the count may pass the number of slots.
    static std::vector<ZrVec3> ComputeCarryFormation();
    const std::vector<ZrVec3>& GetCarryOffsets() const { return m_aCarryOffsets; }
    // Moves a carried person to a slot by glides through every slot between.
    void ChangeSlot(ZrEntity* person, i32 slot);
    const ZrVec3& GetCursorPoint() const { return m_vCursorPoint; }

    //--- the selection notice
    // Raises ZR_GAME_EVENT_PLAYERS_SELECTION_CHANGE when (active, count, frame) changed.
    void Announce(bool active, u32 count, u32 frame);
    u32 GetLastSelectionNotice() const { return m_uLastSelectionNotice; }
    u32 GetCursorFrame() const;

    // Script and tests: the area's start time in seconds of the performance counter.
    f64 m_fAreaStartSeconds = 0.0;

protected:
    // The cursor in 0..1 of the window (y from the top); false without an input manager.
    virtual bool ReadCursor(f32& x, f32& y) const;

private:
    void LoadEligibilityRules();
    bool Passes(ZrEntity* entity, const Mode& mode, const EntityList& choice) const;
    const Mode* CurrentMode() const;
    void ClearChoiceAndHovered();
    void LiftCandidates();
    void PlaceCarried();
    // Carried people go into the open building under the cursor, or out of any.
    void UpdatePlaces();
    void Drop(ZrEntity* hotSpot);
    // A player put down on a training exercise's hot spot is assigned to that exercise in its role.
    void AssignToHotSpotsExercise(ZrEntity* person, const ZrEntity* hotSpot);
    // Of the people the rules find eligible for the hot spot, those put down on it: on an exercise's hot spot only
    // those its role's drop groups take, asked in put-down order (the highest slot first), each taking his group's
    // place before the next is asked; the refused ones' reasons are or-ed into the flags when given.
    EntityList AdmitToHotSpot(ZrEntity* hotSpot, const EntityList& eligible,
                              std::unordered_map<const ZrEntity*, u32>* flags) const;
    void PutDown(ZrEntity* person, const ZrDropPoint& point, ZrEntity* hotSpot);
    void Highlight(ZrEntity* entity, bool selectable);
    void Unhighlight(ZrEntity* entity);
    ZrHighlightEffectController* FindHighlights() const;
    ZrEntity* FindHoveredPlayer() const;
    static void OnLevelObjectAttached(void* self, void* object, void* level);
    static void OnLevelObjectDetached(void* self, void* object, void* level);
    void ProcessPendingDrops();
    void UpdateSelectionNotice();
    void Subscribe(bool on);
    void SubscribeInput(bool on);
    static void Remove(EntityList* list, const ZrEntity* entity);
    static bool Contains(const EntityList& list, const ZrEntity* entity);

    EntityList m_aChoices[HANDLER_NONE];
    std::unordered_map<u32, Mode> m_kModes;
    std::vector<u32> m_aModeStack;
    std::vector<ZrVec3> m_aCarryOffsets;
    EntityList m_kHovered;
    EntityList m_kCandidates;
    EntityList m_kCarried;
    EntityList m_kDropped;
    std::unordered_map<const ZrEntity*, CarryRecord> m_kCarryRecords;
    // In the order of the drops: their messages and events go out in that order.
    std::vector<std::pair<ZrRefPtr<ZrEntity>, DropRecord>> m_kPendingDrops;
    FilterList m_kPendingRules;
    ZrDragAndDropEligibilityRules m_kEligibilityRules;
    // In carry order: the carried people shown as droppable.
    EntityList m_kDroppable;
    std::unordered_map<const ZrEntity*, u32> m_kIneligible;
    ZrRefPtr<ZrSceneObject> m_kGroundHeight;
    ZrLevel* m_pTrackedLevel = nullptr;
    ZrVec3 m_vCursorPoint{0.0f, 0.0f, 0.0f};
    // The picker's ground point the cursor point was last taken from.
    ZrVec3 m_vPointerPoint{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vAreaStart{0.0f, 0.0f, 0.0f};
    // Pushed with the first lift, popped when nobody is carried any more.
    ZrGameInputStateScope* m_pInputScope = nullptr;
    u32 m_uLastSelectionNotice = 0;
    // The input events manager whose lists hold the component's handlers.
    ZrInputEventsManager* m_pSubscribedInput = nullptr;
};
