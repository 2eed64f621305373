// ZrSupporterReactionComponent: the supporters of a stand react when the user points the cursor at it. Those close to
// the pointed spot on the stand's tier are told to cheer (their side, or the one player the user drags) and glow; the
// others are told to stop.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrActivity;
class ZrLevel;
class ZrSupporterEntity;

class ZrSupporterReactionComponent : public ZrLevelComponent
{
public:
    // The input layers of the club grounds' pointer.
    static constexpr u32 INPUT_MASK = 33;

    ZrSupporterReactionComponent();
    ~ZrSupporterReactionComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Follows the level's activities and their entities, then the pointer's object entered, object left and cursor
    // moved notifications.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // Supporters of the level's activities, in order of attachment.
    const std::vector<ZrRefPtr<ZrSupporterEntity>>& GetSupporters() const { return m_kSupporters; }
    // Those told to start a reaction and not yet to stop.
    const std::vector<ZrRefPtr<ZrSupporterEntity>>& GetReacting() const { return m_kReacting; }
    bool IsHovering() const { return m_bHovering; }

    // The pointer's notifications: the stand ("Tribune") entered or left, the cursor moved.
    void OnObjectEntered(ZrObject* object);
    void OnObjectLeft(ZrObject* object);
    void OnCursorMoved();
    // Tells the supporters close to the tier's point under the cursor to react and the far ones to stop.
    void UpdateReaction();

private:
    void FollowActivities(bool on);
    void FollowActivity(ZrActivity* activity, bool on);
    void SubscribeInput(bool on);
    void AddSupporter(ZrSupporterEntity* supporter);
    void RemoveSupporter(ZrSupporterEntity* supporter);
    // The world point of the first cursor hit on a "Collidable_Tier" object; false without one.
    static bool FindTierPoint(ZrVec3* point);

    static void OnActivityAttached(void* self, void* activity, void*);
    static void OnActivityDetached(void* self, void* activity, void*);
    static void OnEntityAttached(void* self, void* entity, void*);
    static void OnEntityDetaching(void* self, void* entity, void*);
    static void OnEnteredNotification(void* self, ZrObject* object, const ZrVec3&, bool);
    static void OnLeftNotification(void* self, ZrObject* object, const ZrVec3&, bool);
    static void OnCursorNotification(void* self, ZrObject*, const ZrVec3&, bool);

    std::vector<ZrRefPtr<ZrSupporterEntity>> m_kSupporters;
    std::vector<ZrRefPtr<ZrSupporterEntity>> m_kReacting;
    bool m_bHovering = false;
    ZrLevel* m_pFollowedLevel = nullptr;
    std::vector<ZrActivity*> m_kFollowedActivities;
    bool m_bInputSubscribed = false;
};
