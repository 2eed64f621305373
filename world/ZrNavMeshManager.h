// ZrNavMeshManager: keeps the club grounds' navigation mesh in step with the world. Objects that ask for collision
// get the nodes under their obstacle boxes skipped (and the list kept, so the removal clears exactly those), upgraded
// environment objects switch their area's nodes by version, and scripts draw random reachable points in volumes.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <unordered_map>
#include <vector>

class ZrEventMessage;
class ZrObject;
class ZrTargetVolume;
struct ZrDropPoint;

class ZrNavMeshManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Mixed into the game generator's next number to seed the random point's own state.
    static constexpr u32 RANDOM_POINT_SEED_MASK = 0x075BD924u;

    ZrNavMeshManager();
    ~ZrNavMeshManager() override;
    ZrNavMeshManager(const ZrNavMeshManager&) = delete;
    ZrNavMeshManager& operator=(const ZrNavMeshManager&) = delete;

    // Subscribe and unsubscribe the four navigation events; detaching forgets the lists without clearing them.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The event handlers' work, callable directly. An entity's request replaces its stored list; anything else
    // applies to every obstacle of the owning level.
    void RequestCollision(ZrObject* object);
    void RemoveCollision(ZrObject* object);
    // The named environment object's upgrade entry selects the area and version bits; version 0 or no area does
    // nothing.
    void ApplyUpgrade(ZrObject* object);
    // The rule itself: M = area | the version's bit (29 to 31); within the object's world bounding sphere a node
    // sharing M's version bit is cleared of 0x10000010, else one of the area gets them.
    static void ApplyAreaVersion(const ZrObject* object, u32 area, u32 version);
    // A random node within the volume's sphere sharing a bit of the mask; result untouched when none is found.
    bool GetRandomPointInTargetVolume(const ZrTargetVolume* volume, u32 mask, ZrDropPoint& result) const;
    // The scripts' "GetRandomPointInTargetVolume".
    bool ScriptGetRandomPointInTargetVolume(ZrTargetVolume* volume, u32 mask, ZrDropPoint& result)
    {
        return GetRandomPointInTargetVolume(volume, mask, result);
    }

    // The nodes stored for an object id; null without an entry.
    const std::vector<u32>* FindBlockedNodes(u32 objectId) const;
    u32 GetBlockedObjectCount() const { return u32(m_kBlocked.size()); }

private:
    static void OnRequestCollision(void* object, const ZrEventMessage& message);
    static void OnRemoveCollision(void* object, const ZrEventMessage& message);
    static void OnUpgrade(void* object, const ZrEventMessage& message);
    void Subscribe(bool on);

    std::unordered_map<u32, std::vector<u32>> m_kBlocked;
    bool m_bSubscribed = false;
};
