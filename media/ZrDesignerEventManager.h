// ZrDesignerEventManager: the audio manager over the sound system: its sound categories with their pause, the
// named sound players of its player configurator, the sound projects with their event groups, the interface sounds and
// the per-screen lists. Headless there is no sound system: the categories, players, projects and groups exist and
// record what they are told, nothing sounds.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

#include <memory>
#include <vector>

class ZrCamera;
class ZrObject;

class ZrDesignerEventManager
{
public:
    // A sound category ("master\sfx" ...) and its pause.
    struct Category
    {
        ZrString8 m_strName;
        bool m_bPaused = false;
        void SetPaused(bool paused) { m_bPaused = paused; }
    };
    // A named player of the configurator; counts its Play and Stop calls and keeps its last fade out.
    struct Player
    {
        ZrString8 m_strName;
        u32 m_uPlayCount = 0;
        u32 m_uStopCount = 0;
        u32 m_uFadeOutCount = 0;
        u32 m_uLastFadeOutMilliseconds = 0;
        bool m_bPlaying = false;
        // Stops every sound of the player over the time.
        void FadeOut(u32 milliseconds)
        {
            ++m_uFadeOutCount;
            m_uLastFadeOutMilliseconds = milliseconds;
            m_bPlaying = false;
        }
        void Play()
        {
            ++m_uPlayCount;
            m_bPlaying = true;
        }
        void Stop()
        {
            ++m_uStopCount;
            m_bPlaying = false;
        }
    };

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
    void Update() { ++m_uUpdateCount; }
    // Walks the player configurators and empties the two per-screen lists.
    void CleanupBetweenScreens();

    // The interface sounds: the object the GUI sound document loaded (replaces the previous one).
    void SetGuiSoundDefinitions(ZrObject* definitions);
    ZrObject* GetGuiSoundDefinitions() const { return m_kGuiSounds.Get(); }

    // Null when the name is none of the categories.
    Category* FindCategory(const ZrStringBase8& name);
    // The player of the configurator by name; made on first use (players come from the sound projects).
    Player* FindPlayer(const ZrStringBase8& name);
    // The player whose name has the label, among those made; null when none (none is made: a label has no name).
    Player* FindPlayerByLabel(ZrLabel8 label);

    // Headless every path loads; false for an empty path. A project of the same name is replaced.
    bool LoadProject(const ZrStringBase8& path);
    // False when no project has that name.
    bool UnloadProject(const ZrStringBase8& name);
    Project* FindProject(const ZrStringBase8& name);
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

    std::vector<Category> m_kCategories;
    std::vector<Player> m_kPlayers;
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
