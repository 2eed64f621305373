// ZrGameDirector: the director that owns the people and vehicles of a level: it attaches them to an activity with an
// update priority, keeps them in tables by label, activates, deactivates and destroys them, counts them by class,
// tracks the place each agent is in and whether that place is open, tells its listeners, creates agents from their
// description files and keeps the level's entity spawners.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrDirector.h"
#include "ai/ZrEntitySpawner.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"

#include <map>
#include <string>
#include <vector>

class ZrActivity;
class ZrEntity;
class ZrLevel;
class ZrLevelScreen;
class ZrSceneObject;

class ZrGameDirector : public ZrDirector
{
public:
    ZrGameDirector();
    ~ZrGameDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The director's name: how the level's components find it.
    static ZrGameDirector* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;

    //-----------------------------------------------------------------------------
    // Entities
    //-----------------------------------------------------------------------------

    // An agent of the class made from the description file (through the entity factory) and named; registered
    // nowhere. Null when the factory fails (its line) or the object is no AI agent.
    ZrRefPtr<ZrAiAgentEntity> CreateEntityDetached(const ZrString8& className, const ZrString8& entityName,
                                                   const ZrString16& path);
    // The same, then attached to the default activity with ZR_PRIORITY_CHARACTER whatever its class, registered and
    // activated; the agent is returned even when the attach fails.
    ZrRefPtr<ZrAiAgentEntity> CreateEntity(const ZrString8& className, const ZrString8& entityName,
                                           const ZrString16& path);
    // The two as scripts call them: the director holds the agent it made last until it makes the next one, so that
    // a detached agent outlives the call until the script has taken its own reference.
    ZrAiAgentEntity* ScriptCreateEntity(const ZrString8& className, const ZrString8& entityName,
                                        const ZrString16& path);
    ZrAiAgentEntity* ScriptCreateEntityDetached(const ZrString8& className, const ZrString8& entityName,
                                                const ZrString16& path);
    // The activity takes the entity with the priority (the default activity when null); then it is registered with
    // its group labels, counted and activated. "Failed to attach entity to activity" when the activity refuses.
    bool AttachEntityToActivity(ZrEntity* entity, ZrActivity* activity, u32 priority,
                                const std::vector<ZrLabel8>& groups);
    // The same with the class priority: ZR_PRIORITY_VEHICLE for a vehicle, ZR_PRIORITY_CHARACTER otherwise.
    bool AttachEntityWithClassPriority(ZrEntity* entity, ZrActivity* activity, const std::vector<ZrLabel8>& groups);
    bool AttachEntityToDefaultActivity(ZrEntity* entity, const std::vector<ZrLabel8>& groups)
    {
        return AttachEntityWithClassPriority(entity, nullptr, groups);
    }
    // The script form: an agent brings its own group labels.
    bool ScriptAttachEntityToDefaultActivity(ZrEntity* entity);
    static u32 GetClassPriority(const ZrEntity* entity);
    // The grounds' lights ("Sun", "Ambient") link the object: the level linked its objects when it loaded, before
    // any person came. A light that links it already, or a level without such a light, is skipped.
    static void LinkToGroundsLights(ZrLevel* level, ZrSceneObject* object);
    // The same for a stadium's lights ("Stadium floodlight", "Stadium ambient"), which the stadium's level links to
    // its own scene and benches alone: the match's people and what they hold.
    static void LinkToStadiumLights(ZrLevel* level, ZrSceneObject* object);
    // Registers an entity its activity already holds, counted, inactive; false for null or a label taken.
    bool RegisterEntity(ZrEntity* entity, const std::vector<ZrLabel8>& groups);
    // Nothing for an active entity; an unknown label logs "Error activating an entity".
    void ActivateEntity(ZrEntity* entity, bool startRunning);
    void ActivateEntityByLabel(ZrLabel8 label, bool startRunning);
    void ActivateEntitiesByGroup(ZrLabel8 group, bool startRunning);
    // Stops, hides, unlists and tells the entity-deactivated delegates; one that is not active logs and changes
    // nothing.
    void DeactivateEntity(ZrEntity* entity);
    void DeactivateEntityByLabel(ZrLabel8 label);
    void DeactivateAllEntities();
    // Deactivates an active entity first, then detaches it from its activity and forgets it; the class totals stay.
    void DestroyEntity(ZrEntity* entity);
    void DestroyEntityByLabel(ZrLabel8 label);
    void RemoveAllEntities();
    bool IsActive(const ZrEntity* entity) const;
    // The registered (includeInactive) or active entities of the group, in label order.
    void GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool includeInactive = false) const override;
    // The active ones, as the career managers ask for them.
    void GetEntitiesByGroup(ZrLabel8 group, std::vector<ZrEntity*>& out) const { GetEntitiesInGroup(group, out); }
    ZrEntity* GetEntity(ZrLabel8 label) const;
    // In activation order.
    const std::vector<ZrEntity*>& GetActiveEntities() const { return m_aActiveEntities; }
    // By the class name its descriptor gives; 0 for a class never counted.
    i32 GetActiveEntitiesCount(const char* className) const;
    i32 GetTotalEntitiesCount(const char* className) const;

    //-----------------------------------------------------------------------------
    // Places
    //-----------------------------------------------------------------------------

    void RegisterPlace(ZrLabel8 place, bool open);
    // True for a place never registered.
    bool GetPlaceOpenState(ZrLabel8 place) const;
    // Sets a registered place's flag; an unregistered place is ignored.
    void SetPlaceOpenState(ZrLabel8 place, bool open);
    void SetEntityPlace(ZrEntity* entity, ZrLabel8 place);
    // The empty label for an agent in no recorded place.
    ZrLabel8 GetEntityPlace(const ZrEntity* entity) const;
    // The level object of the label, when it is an activity, takes the entity with priority 0 from its activity;
    // the director's tables stay.
    void MoveEntityToActivity(ZrEntity* entity, ZrLabel8 activity);
    void PlayerEntersBuilding(ZrEntity* player, ZrEntity* building);
    void PlayerExitsBuilding(ZrEntity* player, ZrEntity* building);
    // The screen that owns the level, when it is a level screen.
    ZrLevelScreen* GetLevelScreen() const;

    //-----------------------------------------------------------------------------
    // Spawners (main thread: they take no lock)
    //-----------------------------------------------------------------------------

    // A spawner of the name with the set-up (unless empty) and postpone times, attached to the level, with the
    // planner labels, recorded under the name's label (a later one of the same name replaces it in the table).
    ZrEntitySpawner* CreateEntitySpawner(const ZrString8& name, ZrLabel8 behaviour, ZrLabel8 schedule,
                                         ZrLabel8 entitySetup, f32 firstPostpone, f32 secondPostpone);
    ZrEntitySpawner* GetEntitySpawner(ZrLabel8 label) const;
    // Every spawner is enabled when pause is false and disabled when true.
    void PauseEntitySpawners(bool pause);
    // Empties the table; the spawners stay attached to the level.
    void RemoveEntitySpawners() { m_kEntitySpawners.clear(); }
    const std::map<u32, ZrRefPtr<ZrEntitySpawner>>& GetEntitySpawners() const { return m_kEntitySpawners; }

    // Posts the initialised event and sets the flag.
    void Initialise();
    bool IsInitialised() const { return m_bInitialised; }
    ZrActivity* GetDefaultActivity() const { return m_pDefaultActivity; }

    // Delegates of FunctionPointers2 form, called with (entity, null).
    ZrDelegateList m_kOnEntityActivated;
    ZrDelegateList m_kOnEntityDeactivated;
    ZrDelegateList m_kOnEntityPlaceChanged;
    // Called with (player, building).
    ZrDelegateList m_kOnPlayerEntersBuilding;
    ZrDelegateList m_kOnPlayerExitsBuilding;

private:
    struct Registered
    {
        ZrRefPtr<ZrEntity> m_kEntity;
        std::vector<ZrLabel8> m_kGroups;
        bool m_bActive = false;
    };
    // The recursive lock of the entity tables; delegates run while it is held and may call back.
    class TableLock
    {
    public:
        explicit TableLock(const ZrGameDirector* director) : m_pLock(&director->m_kLock) { m_pLock->Enter(); }
        ~TableLock() { m_pLock->Leave(); }
        TableLock(const TableLock&) = delete;
        TableLock& operator=(const TableLock&) = delete;

    private:
        ZrRecursiveLock* m_pLock;
    };

    static std::string ClassName(const ZrEntity* entity);
    // A registered place's state on one of its agents: listed for the camera (every agent with
    // ZR_GAME_ALL_ENTITIES_FOLLOWABLE) or not, and shown or hidden.
    void ApplyPlaceState(ZrEntity* entity, ZrLabel8 place);

    bool m_bInitialised = false;
    ZrActivity* m_pDefaultActivity = nullptr;
    // Keyed by the label value.
    std::map<u32, Registered> m_kCreatedEntities;
    std::vector<ZrEntity*> m_aActiveEntities;
    std::map<u32, bool> m_kPlaces;
    std::map<std::string, i32> m_kActiveCountByClass;
    std::map<std::string, i32> m_kTotalCountByClass;
    std::map<u32, u32> m_kEntityPlaces;
    std::map<u32, ZrRefPtr<ZrEntitySpawner>> m_kEntitySpawners;
    // The agent a script call made last.
    ZrRefPtr<ZrAiAgentEntity> m_kScriptCreated;
    mutable ZrRecursiveLock m_kLock;
};
