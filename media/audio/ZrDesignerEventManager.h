// ZrDesignerEventManager: the audio manager over the sound system: its sound categories with their pause, the root
// player configurator through which the game plays sounds by name, the sound projects with their event groups, the
// interface sounds and the per-screen lists. Headless there is no sound system: the categories, players, projects
// and groups exist and record what they are told, nothing sounds.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

#include <memory>
#include <vector>

class ZrCamera;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventSimplePlayer;
class ZrObject;

// A sound category ("master\sfx" ...) and its pause.
class ZrDesignerEventCategory
{
public:
    explicit ZrDesignerEventCategory(const char* name) : m_strName(name) {}
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    const ZrString8& GetName() const { return m_strName; }

    ZrString8 m_strName;
    bool m_bPaused = false;
};

class ZrDesignerEventManager
{
public:
    using Category = ZrDesignerEventCategory;

    // An event group of a project; records the events started and the stops.
    struct EventGroup
    {
        ZrString8 m_strName;
        std::vector<ZrString8> m_kStartedEvents;
        u32 m_uStopCount = 0;
        void StartEvent(const ZrStringBase8& name) { m_kStartedEvents.push_back(ZrString8(name)); }
    };
    // A loaded sound project, named after its file (the last path part without ".fev").
    struct Project
    {
        ZrString8 m_strName;
        ZrString8 m_strPath;
        std::vector<EventGroup> m_kGroups;
        u32 m_uStopAllCount = 0;
        // Made on first use (groups come from the project file).
        EventGroup* FindGroup(const ZrStringBase8& name);
        // Stops every event of every group at once.
        void StopAllEvents();
    };

    static bool Create();
    static void Destroy();
    static ZrDesignerEventManager* Get() { return s_pInstance; }

    // Opens the sound system with its channel and project arguments; headless always true.
    bool Initialize(i32 channels, i32 projects);
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }
    // The root configurator's update (its automatic players at the first).
    void Update();
    // Walks the player configurators and empties the two per-screen lists.
    void CleanupBetweenScreens();

    // The interface sounds: the object the GUI sound document loaded (replaces the previous one). A player
    // configurator becomes the root configurator as well.
    void SetGuiSoundDefinitions(ZrObject* definitions);
    ZrObject* GetGuiSoundDefinitions() const { return m_kGuiSounds.Get(); }
    // The root of the tree through which the game plays sounds by name; null until a document gave one.
    void SetPlayerConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator);
    ZrDesignerEventComplexPlayerConfigurator* GetPlayerConfigurator() const { return m_kRootConfigurator.Get(); }
    // The root configurator's player of that name; null without a root or a player of the name.
    ZrDesignerEventSimplePlayer* GetRootPlayer(const ZrStringBase8& name) const;

    // Null when the name is none of the categories.
    ZrDesignerEventCategory* FindCategory(const ZrStringBase8& name);

    // Headless every path loads; false for an empty path. A project of the same name is replaced.
    bool LoadProject(const ZrStringBase8& path);
    // False when no project has that name.
    bool UnloadProject(const ZrStringBase8& name);
    Project* FindProject(const ZrStringBase8& name);
    // The loaded project of that name, else the project file of that name (".fev") loaded; null after "Event project
    // does not exist : %s\n" when it cannot be.
    Project* GetProject(const ZrStringBase8& name);
    // Forgets the events each project has looked up.
    void ClearEventCaches() { ++m_uEventCacheClears; }
    u32 GetEventCacheClearCount() const { return m_uEventCacheClears; }
    // The camera the sound listener follows, not held: its screen clears it before the camera goes. The changed flag
    // tells the sound system to place the listener again.
    void SetListenerCamera(ZrCamera* camera) { m_pListenerCamera = camera; }
    ZrCamera* GetListenerCamera() const { return m_pListenerCamera; }
    void SetListenerChanged(bool changed) { m_bListenerChanged = changed; }
    bool IsListenerChanged() const { return m_bListenerChanged; }

    u32 GetUpdateCount() const { return m_uUpdateCount; }
    u32 GetCleanupCount() const { return m_uCleanupCount; }
    u32 GetGuiSoundLoadCount() const { return m_uGuiSoundLoads; }

private:
    ZrDesignerEventManager();

    std::vector<ZrDesignerEventCategory> m_kCategories;
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kRootConfigurator;
    // Projects hand out pointers to their groups: kept in a list whose elements never move.
    std::vector<std::unique_ptr<Project>> m_kProjects;
    u32 m_uEventCacheClears = 0;
    std::vector<ZrString8> m_akScreenLists[2];
    ZrRefPtr<ZrObject> m_kGuiSounds;
    ZrCamera* m_pListenerCamera = nullptr;
    bool m_bListenerChanged = false;
    u32 m_uUpdateCount = 0;
    u32 m_uCleanupCount = 0;
    u32 m_uGuiSoundLoads = 0;
    bool m_bInitialized = false;

    static ZrDesignerEventManager* s_pInstance;
};
