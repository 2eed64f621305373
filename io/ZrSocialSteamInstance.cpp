// ZrSocialSteamInstance: library start-up and shutdown, the pending and finished request lists, the per-frame run,
// the store's shutdown notice and the overlay hook; also the connection and statistics objects.
#include "io/ZrSocialSteamInstance.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrUrl.h"
#include "io/ZrSocialInProcessStore.h"
#include "io/ZrSocialSteamUser.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <new>

ZR_SETTING_BOOL(g_bSocialInProcessStore, "ZR_SOCIAL_IN_PROCESS_STORE", ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
// The label of the event the game quits on; its id belongs to a later library, so it is found by label.
constexpr const char* QUIT_EVENT_LABEL = "ZR_APPLICATION_QUIT_EVENT";

// Stands in for an answer block the library failed to pass: every field 0, so the result reads as a failure.
alignas(8) const u8 s_aEmptyAnswer[sizeof(ZrStoreFileDetailsAnswer)] = {};

// The state whose friends interface the URL hook uses; one instance installs it at a time.
ZrSocialSteamState* s_pOverlayState = nullptr;
} // namespace

//-----------------------------------------------------------------------------
// Callback objects
//-----------------------------------------------------------------------------

ZrSocialSteamCallback::ZrSocialSteamCallback(ZrSocialSteamState* state, i32 callbackId, i32 parameterSize,
                                             ZrSocialObject::QueryReturnData* reply, Handler handler, void* user)
    : m_pState(state), m_pReply(reply), m_iParameterSize(parameterSize), m_pHandler(handler), m_pUser(user)
{
    m_uCallbackFlags = 0;
    m_iCallbackId = callbackId;
}

ZrSocialSteamCallback::~ZrSocialSteamCallback()
{
    delete m_pReply;
}

void* ZrSocialSteamCallback::operator new(size_t size) noexcept
{
    return ZrAllocator::AllocNoFail(size, ZrAllocator::OBJECT_ALIGNMENT);
}

void* ZrSocialSteamCallback::operator new(size_t size, std::align_val_t alignment) noexcept
{
    return ZrAllocator::AllocNoFail(size, static_cast<size_t>(alignment));
}

void ZrSocialSteamCallback::operator delete(void* p) noexcept
{
    ZrAllocator::Free(p);
}

void ZrSocialSteamCallback::operator delete(void* p, std::align_val_t) noexcept
{
    ZrAllocator::Free(p);
}

void ZrSocialSteamCallback::RunWithCall(void* parameter, bool ioFailure, u64 call)
{
    // The I/O-failure flag is not examined: the answer's own result code says whether the call succeeded.
    (void)ioFailure;
    (void)call;
    Fire(parameter);
}

void ZrSocialSteamCallback::Run(void* parameter)
{
    Fire(parameter);
}

void ZrSocialSteamCallback::Fire(void* parameter)
{
    Handler handler = m_pHandler.exchange(nullptr);
    if (!handler)
        return;
    if (m_pReply)
        m_pReply->m_bSucceeded = true;
    handler(parameter ? parameter : s_aEmptyAnswer, m_pReply, m_pUser);
    m_pState->MoveToFinished(this);
}

//-----------------------------------------------------------------------------
// State: pending and finished requests
//-----------------------------------------------------------------------------

ZrSocialSteamState::ZrSocialSteamState(ZrSocialSteamInstance* owner) : m_pOwner(owner) {}

ZrSocialSteamState::~ZrSocialSteamState()
{
    // Requests still pending are abandoned without notice, but the library must not call them any more.
    for (;;) {
        ZrSocialSteamCallback* callback = nullptr;
        {
            ZrMutexScope lock(m_kPendingLock);
            if (m_uPendingCount)
                callback = m_ppPending[--m_uPendingCount];
        }
        if (!callback)
            break;
        Unregister(callback);
        delete callback;
    }
    ReleaseFinished();
    delete m_pShutdownCallback;
    ZrAllocator::Free(m_ppPending);
    ZrAllocator::Free(m_ppFinished);
}

bool ZrSocialSteamState::Grow(ZrSocialSteamCallback**& items, u32& capacity, u32 count)
{
    if (count < capacity)
        return true;
    u32 grown = capacity ? capacity * 2 : 16;
    auto** bigger = static_cast<ZrSocialSteamCallback**>(
        ZrAllocator::Alloc(grown * static_cast<u32>(sizeof(ZrSocialSteamCallback*)), alignof(ZrSocialSteamCallback*)));
    if (!bigger)
        return false;
    for (u32 i = 0; i < count; ++i)
        bigger[i] = items[i];
    ZrAllocator::Free(items);
    items = bigger;
    capacity = grown;
    return true;
}

i32 ZrSocialSteamState::FindPending(ZrSocialSteamCallback* callback) const
{
    for (u32 i = 0; i < m_uPendingCount; ++i)
        if (m_ppPending[i] == callback)
            return static_cast<i32>(i);
    return -1;
}

ZrSocialSteamCallback* ZrSocialSteamState::CreateRequest(ZrSocialObject::QueryReturnData* reply, i32 callbackId,
                                                         i32 parameterSize, ZrSocialSteamCallback::Handler handler,
                                                         void* user)
{
    if (!reply) {
        ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for a reply record\n");
        return nullptr;
    }
    if (reply->m_iRequestId < 0)
        reply->m_iRequestId = m_iRequestCounter.fetch_add(1) + 1;
    auto* callback = new ZrSocialSteamCallback(this, callbackId, parameterSize, reply, handler, user);
    if (!callback) {
        ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for a callback of answer %d\n", callbackId);
        delete reply;
        return nullptr;
    }
    {
        ZrMutexScope lock(m_kPendingLock);
        if (Grow(m_ppPending, m_uPendingCapacity, m_uPendingCount)) {
            m_ppPending[m_uPendingCount++] = callback;
            return callback;
        }
    }
    ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for the pending requests\n");
    delete callback;
    return nullptr;
}

bool ZrSocialSteamState::RegisterStanding(ZrSocialSteamCallback* callback)
{
    callback->m_uCall = 0;
    m_pRegisterCallback(callback, callback->m_iCallbackId);
    return true;
}

bool ZrSocialSteamState::RegisterCallResult(ZrSocialSteamCallback* callback, u64 call)
{
    if (call == 0) {
        Withdraw(callback);
        return false;
    }
    callback->m_uCall = call;
    m_pRegisterCallResult(callback, call);
    return true;
}

void ZrSocialSteamState::Unregister(ZrSocialSteamCallback* callback)
{
    if (callback->m_uCall) {
        if (m_pUnregisterCallResult)
            m_pUnregisterCallResult(callback, callback->m_uCall);
    } else if (m_pUnregisterCallback) {
        m_pUnregisterCallback(callback);
    }
}

void ZrSocialSteamState::Withdraw(ZrSocialSteamCallback* callback)
{
    {
        ZrMutexScope lock(m_kPendingLock);
        i32 index = FindPending(callback);
        if (index >= 0)
            m_ppPending[index] = m_ppPending[--m_uPendingCount];
    }
    Unregister(callback);
    delete callback;
}

void ZrSocialSteamState::WithdrawRequestsOf(void* user)
{
    for (;;) {
        ZrSocialSteamCallback* callback = nullptr;
        {
            ZrMutexScope lock(m_kPendingLock);
            for (u32 i = 0; i < m_uPendingCount && !callback; ++i)
                if (m_ppPending[i]->m_pUser == user)
                    callback = m_ppPending[i];
        }
        if (!callback)
            return;
        Withdraw(callback);
    }
}

void ZrSocialSteamState::MoveToFinished(ZrSocialSteamCallback* callback)
{
    {
        ZrMutexScope lock(m_kPendingLock);
        i32 index = FindPending(callback);
        if (index < 0)
            return; // the shutdown notice: owned by the state
        for (u32 i = static_cast<u32>(index) + 1; i < m_uPendingCount; ++i)
            m_ppPending[i - 1] = m_ppPending[i];
        --m_uPendingCount;
    }
    ZrMutexScope lock(m_kFinishedLock);
    if (!Grow(m_ppFinished, m_uFinishedCapacity, m_uFinishedCount)) {
        // Left registered and alive: a handler that ran once never runs again, so only memory is lost.
        ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for the finished requests\n");
        return;
    }
    m_ppFinished[m_uFinishedCount++] = callback;
}

void ZrSocialSteamState::ReleaseFinished()
{
    ZrMutexScope lock(m_kFinishedLock);
    for (u32 i = 0; i < m_uFinishedCount; ++i) {
        if (m_pUnregisterCallback)
            m_pUnregisterCallback(m_ppFinished[i]);
        delete m_ppFinished[i];
    }
    m_uFinishedCount = 0;
}

u32 ZrSocialSteamState::GetPendingCount()
{
    ZrMutexScope lock(m_kPendingLock);
    return m_uPendingCount;
}

//-----------------------------------------------------------------------------
// Instance
//-----------------------------------------------------------------------------

ZrSocialSteamInstance::ZrSocialSteamInstance()
{
    void* memory = ZrAllocator::Alloc(sizeof(ZrSocialSteamState), alignof(ZrSocialSteamState));
    m_pState = memory ? new (memory) ZrSocialSteamState(this) : nullptr;
    if (!m_pState) {
        ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for the store state\n");
        return;
    }
    m_pState->m_kConnection = new ZrSocialSteamConnection(this);
    Initialise();
}

ZrSocialSteamInstance::~ZrSocialSteamInstance()
{
    if (!m_pState)
        return;
    if (s_pOverlayState == m_pState) {
        ZrUrl::InstallOpenHook(nullptr);
        s_pOverlayState = nullptr;
    }
    ReleaseServices();
    if (m_pState->m_kConnection) {
        m_pState->m_kConnection->CutOff();
        m_pState->m_kConnection.Release();
    }
    if (m_pState->m_bInitialised && m_pState->m_pShutdownCallback)
        m_pState->m_pUnregisterCallback(m_pState->m_pShutdownCallback);
    // Pending requests are withdrawn from the library before it shuts down.
    ZrStoreShutdownFunction shutdown = m_bLibraryStarted ? m_pState->m_pShutdown : nullptr;
    m_pState->~ZrSocialSteamState();
    ZrAllocator::Free(m_pState);
    m_pState = nullptr;
    if (shutdown)
        shutdown();
}

bool ZrSocialSteamInstance::ImportEntryPoints()
{
    // Loading the library: on this platform only the in-process store can stand in for it.
    if (g_bSocialInProcessStore)
        ZrSocialInProcessStore::Install();
    else if (ZrSocialInProcessStore::IsInstalled())
        ZrSocialInProcessStore::Uninstall();

    ZrSocialSteamState& s = *m_pState;
    auto take = [](const char* name) { return ZrPlatformStoreGetEntryPoint(name); };
    s.m_pShutdown = reinterpret_cast<ZrStoreShutdownFunction>(take("SteamAPI_Shutdown"));
    s.m_pRunCallbacks = reinterpret_cast<ZrStoreRunCallbacksFunction>(take("SteamAPI_RunCallbacks"));
    s.m_pClient = reinterpret_cast<ZrStoreClientFunction>(take("SteamClient"));
    s.m_pRegisterCallback = reinterpret_cast<ZrStoreRegisterCallbackFunction>(take("SteamAPI_RegisterCallback"));
    s.m_pUnregisterCallback =
        reinterpret_cast<ZrStoreUnregisterCallbackFunction>(take("SteamAPI_UnregisterCallback"));
    s.m_pRegisterCallResult =
        reinterpret_cast<ZrStoreRegisterCallResultFunction>(take("SteamAPI_RegisterCallResult"));
    s.m_pUnregisterCallResult =
        reinterpret_cast<ZrStoreUnregisterCallResultFunction>(take("SteamAPI_UnregisterCallResult"));
    s.m_pGetUserHandle = reinterpret_cast<ZrStoreGetHandleFunction>(take("SteamAPI_GetHSteamUser"));
    s.m_pGetPipeHandle = reinterpret_cast<ZrStoreGetHandleFunction>(take("SteamAPI_GetHSteamPipe"));
    s.m_pInitSafe = reinterpret_cast<ZrStoreInitSafeFunction>(take("SteamAPI_InitSafe"));
    if (s.m_pShutdown && s.m_pRunCallbacks && s.m_pClient && s.m_pRegisterCallback && s.m_pUnregisterCallback &&
        s.m_pRegisterCallResult && s.m_pUnregisterCallResult && s.m_pGetUserHandle && s.m_pGetPipeHandle &&
        s.m_pInitSafe)
        return true;
    ZR_LOG_WARNING("steam_api.dll misses some functions\n");
    // A library without its start-up is never called, not even to shut it down.
    s.m_pShutdown = nullptr;
    s.m_pRunCallbacks = nullptr;
    s.m_pClient = nullptr;
    s.m_pRegisterCallback = nullptr;
    s.m_pUnregisterCallback = nullptr;
    s.m_pRegisterCallResult = nullptr;
    s.m_pUnregisterCallResult = nullptr;
    s.m_pGetUserHandle = nullptr;
    s.m_pGetPipeHandle = nullptr;
    s.m_pInitSafe = nullptr;
    return false;
}

bool ZrSocialSteamInstance::ObtainInterfaces()
{
    ZrSocialSteamState& s = *m_pState;
    ZrPlatformStoreClient* client = s.m_pClient();
    if (!client) {
        ZR_LOG_WARNING("Unable to get the steam client implementation\n");
        return false;
    }
    i32 user = s.m_pGetUserHandle();
    i32 pipe = s.m_pGetPipeHandle();
    s.m_pUtils = client->GetUtils(pipe, ZR_STORE_VERSION_UTILS);
    if (!s.m_pUtils) {
        ZR_LOG_WARNING("Unable to get the steam utils implementation\n");
        return false;
    }
    s.m_pUserInterface = client->GetUser(user, pipe, ZR_STORE_VERSION_USER);
    if (!s.m_pUserInterface) {
        ZR_LOG_WARNING("Unable to get the steam user implementation\n");
        return false;
    }
    s.m_pUserStats = client->GetUserStats(user, pipe, ZR_STORE_VERSION_USER_STATS);
    if (!s.m_pUserStats) {
        ZR_LOG_WARNING("Unable to get the steam user stats implementation\n");
        return false;
    }
    s.m_pRemoteStorage = client->GetRemoteStorage(user, pipe, ZR_STORE_VERSION_REMOTE_STORAGE);
    if (!s.m_pRemoteStorage) {
        ZR_LOG_WARNING("Unable to get the steam remote storage implementation\n");
        return false;
    }
    s.m_pFriends = client->GetFriends(user, pipe, ZR_STORE_VERSION_FRIENDS);
    if (!s.m_pFriends) {
        ZR_LOG_WARNING("Unable to get the steam friends implementation\n");
        return false;
    }
    return true;
}

void ZrSocialSteamInstance::Initialise()
{
    if (!ImportEntryPoints())
        return;
    ZrSocialSteamState& s = *m_pState;
    if (!s.m_pInitSafe()) {
        ZR_LOG_WARNING("Unable to init steam_api.dll\n");
        s.m_pShutdown = nullptr;
        return;
    }
    m_bLibraryStarted = true;
    if (!ObtainInterfaces())
        return;
    s.m_bInitialised = true;

    s.m_pShutdownCallback = new ZrSocialSteamCallback(&s, STORE_CALLBACK_SHUTDOWN,
                                                      static_cast<i32>(sizeof(ZrStoreShutdownAnswer)), nullptr,
                                                      &ZrSocialSteamInstance::OnStoreShutdown, this);
    if (s.m_pShutdownCallback)
        s.m_pRegisterCallback(s.m_pShutdownCallback, STORE_CALLBACK_SHUTDOWN);
    else
        ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for the shutdown notice\n");

    if (s.m_kConnection)
        s.m_kConnection->SetUtils(s.m_pUtils);

    s_pOverlayState = m_pState;
    ZrUrl::InstallOpenHook(&ZrSocialSteamInstance::OpenInOverlay);
}

void ZrSocialSteamInstance::OnConnectionStateChanged(u32 state)
{
    if (!m_pState)
        return;
    ZrSocialSteamState& s = *m_pState;
    if (state == ZrSocialSteamConnection::STATE_CONNECTED) {
        if (!s.m_kUser) {
            u32 appId = s.m_pUtils ? s.m_pUtils->GetAppId() : 0;
            u64 userId = s.m_pUserInterface ? s.m_pUserInterface->GetUserId() : 0;
            s.m_kUser = new ZrSocialSteamUser(this, &s, s.m_pUserStats, s.m_pRemoteStorage, appId, userId);
        }
        if (!s.m_kStats)
            s.m_kStats = new ZrSocialSteamStats(this);
        if (!s.m_kUser || !s.m_kStats)
            ZR_LOG_ERROR("ZrSocialSteamInstance: out of memory for the user services\n");
    } else {
        ReleaseServices();
    }
}

void ZrSocialSteamInstance::ReleaseServices()
{
    if (m_pState->m_kUser) {
        m_pState->m_kUser->CutOff();
        m_pState->m_kUser.Release();
    }
    if (m_pState->m_kStats) {
        m_pState->m_kStats->CutOff();
        m_pState->m_kStats.Release();
    }
}

ZrSocialConnection* ZrSocialSteamInstance::GetConnection()
{
    return m_pState ? m_pState->m_kConnection.Get() : nullptr;
}

ZrSocialUser* ZrSocialSteamInstance::GetUser()
{
    return m_pState ? m_pState->m_kUser.Get() : nullptr;
}

ZrSocialStats* ZrSocialSteamInstance::GetStats()
{
    return m_pState ? m_pState->m_kStats.Get() : nullptr;
}

void ZrSocialSteamInstance::Update(u32 value)
{
    (void)value;
    if (!IsInitialised())
        return;
    // A handler may release the last outside reference (the manager's ReleaseAll): the instance then goes when
    // this update is over, not in the middle of it.
    ZrRefPtr<ZrRefObject> keep(GetRefCount() > 0 ? this : nullptr);
    m_pState->m_pRunCallbacks();
    if (m_pState->m_pUtils)
        m_pState->m_pUtils->RunFrame();
    m_pState->ReleaseFinished();
}

void ZrSocialSteamInstance::OnStoreShutdown(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user)
{
    (void)parameter;
    (void)reply;
    (void)user;
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventId* quit = events ? events->GetEventIdByLabel(QUIT_EVENT_LABEL) : nullptr;
    if (!quit) {
        ZR_LOG_WARNING("ZrSocialSteamInstance: the store shuts down but no event %s can be posted\n", QUIT_EVENT_LABEL);
        return;
    }
    if (!events->PostMessage(ZrEventMessage(quit, nullptr)))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
}

bool ZrSocialSteamInstance::OpenInOverlay(const ZrUrl& url)
{
    ZrSocialSteamState* state = s_pOverlayState;
    if (!state || !state->m_pFriends || !url.IsValid())
        return false;
    state->m_pFriends->ActivateOverlayToWebPage(url.ToString8().CStr());
    return true;
}

//-----------------------------------------------------------------------------
// Connection
//-----------------------------------------------------------------------------

void ZrSocialSteamConnection::SetUtils(ZrPlatformStoreUtils* utils)
{
    m_pUtils = utils;
    u32 state = utils ? STATE_CONNECTED : STATE_NOT_CONNECTED;
    if (state == m_uState)
        return;
    m_uState = state;
    if (m_pOwner)
        m_pOwner->OnConnectionStateChanged(state);
}

bool ZrSocialSteamConnection::GetUniverse(i32* universe)
{
    if (!universe) {
        ZR_LOG_ERROR("ZrSocialSteamConnection::GetUniverse: no place for the answer\n");
        return false;
    }
    if (!m_pUtils)
        return false;
    switch (m_pUtils->GetConnectedUniverse()) {
    case STORE_UNIVERSE_INVALID:
        return false;
    case STORE_UNIVERSE_PUBLIC:
        *universe = 0;
        return true;
    case STORE_UNIVERSE_BETA:
        *universe = 1;
        return true;
    case STORE_UNIVERSE_DEV:
        *universe = 2;
        return true;
    default:
        *universe = 3;
        return true;
    }
}

bool ZrSocialSteamConnection::IsConnected(bool* connected)
{
    if (m_uState == STATE_NEVER_SET)
        return false;
    if (!connected) {
        ZR_LOG_ERROR("ZrSocialSteamConnection::IsConnected: no place for the answer\n");
        return false;
    }
    *connected = m_uState == STATE_CONNECTED;
    return true;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialSteamInstance, "ZrSocialSteamInstance", ZrSocialInstance, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_STEAM_INSTANCE, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialSteamConnection, "ZrSocialSteamConnection", ZrSocialConnection,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_STEAM_CONNECTION, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialSteamStats, "ZrSocialSteamStats", ZrSocialStats, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_STEAM_STATS, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
