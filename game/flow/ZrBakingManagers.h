// ZrBakingManagers: the portrait baking manager (players' portraits into the portrait cache) and the players
// presentation baking manager, two game-wide singletons with state words. Until baking lands no job is ever queued:
// they keep their folders and count the clear-outs between screens.
#pragma once

#include "core/ZrPath.h"

// What both managers share: the life state, the folders and the queue of bake jobs.
class ZrBakingManager
{
public:
    // 0 created, 1 initialising, 2 initialised, 3 shutting down, 4 shut down.
    u32 m_uState = 0;

    virtual ~ZrBakingManager() = default;
    // Runs only from 0; shutdown only from 2.
    bool Initialize();
    void Shutdown();
    // Drops the queued bake jobs.
    void ClearPendingBakes()
    {
        m_uPendingBakes = 0;
        ++m_uClearCount;
    }
    void SetSourceFolder(const ZrPath& folder) { m_kSourceFolder = folder; }
    void SetOutputFolder(const ZrPath& folder) { m_kOutputFolder = folder; }
    const ZrPath& GetSourceFolder() const { return m_kSourceFolder; }
    const ZrPath& GetOutputFolder() const { return m_kOutputFolder; }
    u32 GetClearCount() const { return m_uClearCount; }

private:
    ZrPath m_kSourceFolder;
    ZrPath m_kOutputFolder;
    u32 m_uPendingBakes = 0;
    u32 m_uClearCount = 0;
};

class ZrPortraitBakingManager : public ZrBakingManager
{
public:
    // The game module's singleton slot: constructed in static storage, its slot state 1 and 2 while and after
    // constructing, 3 and 4 while and after destroying.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrPortraitBakingManager* Instance();
    static u32 GetSlotState();
};

class ZrPlayersPresentationBakingManager : public ZrBakingManager
{
public:
    // The game module's singleton slot: constructed in static storage, its slot state 1 and 2 while and after
    // constructing, 3 and 4 while and after destroying.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrPlayersPresentationBakingManager* Instance();
    static u32 GetSlotState();
};
