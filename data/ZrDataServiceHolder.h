// ZrDataServiceHolder: keeps one service object that the game installs into the data model (the game-state and the
// player-state provider); the data model calls the game only through the two process-wide holders.
#pragma once

#include "core/ZrLibraryModule.h"
#include "data/ZrGameStateProvider.h"
#include "data/ZrPlayerStateProvider.h"

class ZrDataServiceHolder
{
public:
    ZrDataServiceHolder() = default;
    // Destroys the held service.
    virtual ~ZrDataServiceHolder();
    ZrDataServiceHolder(const ZrDataServiceHolder&) = delete;
    ZrDataServiceHolder& operator=(const ZrDataServiceHolder&) = delete;

    // Takes ownership; a service installed before is destroyed.
    void Install(ZrDataService* service);
    // Gives up the held service to the caller, undestroyed; the holder is left empty.
    ZrDataService* Release();
    bool IsEmpty() const { return m_pService == nullptr; }
    ZrDataService* GetService() const { return m_pService; }

    // The process-wide holders, null outside the data model's life.
    static ZrDataServiceHolder* GetGameStateHolder();
    static ZrDataServiceHolder* GetPlayerStateHolder();
    static u32 GetGameStateHolderState();
    static u32 GetPlayerStateHolderState();
    // The installed providers, null when the holder or its service is absent.
    static ZrGameStateProvider* GetGameState();
    static ZrPlayerStateProvider* GetPlayerState();
    // Installs into the process-wide holder; false, with the service destroyed, when the holder does not exist.
    static bool InstallGameState(ZrGameStateProvider* provider);
    static bool InstallPlayerState(ZrPlayerStateProvider* provider);

    // The data model's start-up and shutdown.
    static void CreateHolders();
    static void DestroyHolders();

private:
    ZrDataService* m_pService = nullptr;
};
