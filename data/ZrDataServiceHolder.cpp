// ZrDataServiceHolder: keeps one service object that the game installs into the data model (the game-state and the
// player-state provider); the data model calls the game only through the two process-wide holders.
#include "data/ZrDataServiceHolder.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"

ZR_SETTING_UINT(g_uEnvironmentStatusManagerNightTime, "ZR_ENVIRONMENTSTATUSMANAGER_NIGHTTIME",
                ZrSettings::CATEGORY_TUNABLE, 18);

namespace
{
ZrDataServiceHolder* s_pGameStateHolder = nullptr;
ZrDataServiceHolder* s_pPlayerStateHolder = nullptr;
u32 s_uGameStateHolderState = LIFE_STATE_CONSTRUCTED;
u32 s_uPlayerStateHolderState = LIFE_STATE_CONSTRUCTED;

void CreateHolder(ZrDataServiceHolder** holder, u32* state)
{
    *state = LIFE_STATE_STARTING;
    *holder = new ZrDataServiceHolder();
    *state = LIFE_STATE_RUNNING;
}

void DestroyHolder(ZrDataServiceHolder** holder, u32* state)
{
    *state = LIFE_STATE_STOPPING;
    delete *holder;
    *holder = nullptr;
    *state = LIFE_STATE_STOPPED;
}
} // namespace

bool ZrGameStateProvider::IsNight()
{
    ZrDate now;
    GetCurrentDate(&now);
    return now.GetSecondsOfDay() / 3600 >= g_uEnvironmentStatusManagerNightTime;
}

ZrDataServiceHolder::~ZrDataServiceHolder()
{
    delete m_pService;
}

void ZrDataServiceHolder::Install(ZrDataService* service)
{
    if (service == m_pService)
        return;
    delete m_pService;
    m_pService = service;
}

ZrDataService* ZrDataServiceHolder::Release()
{
    ZrDataService* service = m_pService;
    m_pService = nullptr;
    return service;
}

ZrDataServiceHolder* ZrDataServiceHolder::GetGameStateHolder()
{
    return s_pGameStateHolder;
}

ZrDataServiceHolder* ZrDataServiceHolder::GetPlayerStateHolder()
{
    return s_pPlayerStateHolder;
}

u32 ZrDataServiceHolder::GetGameStateHolderState()
{
    return s_uGameStateHolderState;
}

u32 ZrDataServiceHolder::GetPlayerStateHolderState()
{
    return s_uPlayerStateHolderState;
}

ZrGameStateProvider* ZrDataServiceHolder::GetGameState()
{
    return s_pGameStateHolder ? static_cast<ZrGameStateProvider*>(s_pGameStateHolder->m_pService) : nullptr;
}

ZrPlayerStateProvider* ZrDataServiceHolder::GetPlayerState()
{
    return s_pPlayerStateHolder ? static_cast<ZrPlayerStateProvider*>(s_pPlayerStateHolder->m_pService) : nullptr;
}

bool ZrDataServiceHolder::InstallGameState(ZrGameStateProvider* provider)
{
    if (!s_pGameStateHolder)
    {
        ZR_LOG_ERROR("Game-state provider installed before the data model started");
        delete provider;
        return false;
    }
    s_pGameStateHolder->Install(provider);
    return true;
}

bool ZrDataServiceHolder::InstallPlayerState(ZrPlayerStateProvider* provider)
{
    if (!s_pPlayerStateHolder)
    {
        ZR_LOG_ERROR("Player-state provider installed before the data model started");
        delete provider;
        return false;
    }
    s_pPlayerStateHolder->Install(provider);
    return true;
}

void ZrDataServiceHolder::CreateHolders()
{
    CreateHolder(&s_pGameStateHolder, &s_uGameStateHolderState);
    CreateHolder(&s_pPlayerStateHolder, &s_uPlayerStateHolderState);
}

void ZrDataServiceHolder::DestroyHolders()
{
    DestroyHolder(&s_pPlayerStateHolder, &s_uPlayerStateHolderState);
    DestroyHolder(&s_pGameStateHolder, &s_uGameStateHolderState);
}
