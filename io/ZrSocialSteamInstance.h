// ZrSocialSteamInstance: the online-services back end over the store client library: it imports the library's entry
// points, obtains its interfaces, registers one callback object per outstanding request and, once per frame, lets
// the library run the answers, which reach the issuing objects' completion delegates.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "io/ZrSocialConnection.h"
#include "io/ZrSocialInstance.h"
#include "io/ZrSocialStats.h"
#include "platform/ZrPlatformStore.h"

#include <atomic>
#include <new>

class ZrSocialSteamInstance;
class ZrSocialSteamConnection;
class ZrSocialSteamUser;
class ZrSocialSteamStats;
struct ZrSocialSteamState;
class ZrUrl;

// Selects the in-process store as the loaded client library (false: none is loaded).
extern bool g_bSocialInProcessStore;

// One outstanding request or subscription. The first part is the library's callback layout.
class ZrSocialSteamCallback final : public ZrPlatformStoreCallback
{
public:
    // Reads the library's answer block, completes the reply and delivers it; user is the issuer's implementation.
    using Handler = void (*)(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);

    ZrSocialSteamCallback(ZrSocialSteamState* state, i32 callbackId, i32 parameterSize,
                          ZrSocialObject::QueryReturnData* reply, Handler handler, void* user);
    ~ZrSocialSteamCallback();
    ZrSocialSteamCallback(const ZrSocialSteamCallback&) = delete;
    ZrSocialSteamCallback& operator=(const ZrSocialSteamCallback&) = delete;

    void RunWithCall(void* parameter, bool ioFailure, u64 call) override;
    void Run(void* parameter) override;
    i32 GetParameterSize() override { return m_iParameterSize; }

    // On the program's allocator; a derived class's alignment holds.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, std::align_val_t alignment) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t alignment) noexcept;

    ZrSocialSteamState* m_pState;
    // Owned.
    ZrSocialObject::QueryReturnData* m_pReply;
    i32 m_iParameterSize;
    // Taken (left null) by the first run, so the handler runs at most once.
    std::atomic<Handler> m_pHandler;
    void* m_pUser;
    // The call it waits for; 0 for a standing registration.
    u64 m_uCall = 0;

private:
    void Fire(void* parameter);
};

// The library's entry points and interfaces, and the requests in flight, of one instance.
struct ZrSocialSteamState
{
    explicit ZrSocialSteamState(ZrSocialSteamInstance* owner);
    ~ZrSocialSteamState();

    // Gives the reply the next request id (unless it has one), files a callback for it as pending and answers it;
    // null (reply destroyed) when memory runs out.
    ZrSocialSteamCallback* CreateRequest(ZrSocialObject::QueryReturnData* reply, i32 callbackId, i32 parameterSize,
                                         ZrSocialSteamCallback::Handler handler, void* user);
    // Registration with the library. A call handle of 0 is a refusal: the request is withdrawn, false.
    bool RegisterStanding(ZrSocialSteamCallback* callback);
    bool RegisterCallResult(ZrSocialSteamCallback* callback, u64 call);
    // Unregisters and destroys a pending request (and its reply) that will not be answered.
    void Withdraw(ZrSocialSteamCallback* callback);
    // Withdraws every pending request issued by user (an object being cut off from the store).
    void WithdrawRequestsOf(void* user);
    // A callback that has run leaves the pending map for the finished list (two locks, never held together).
    void MoveToFinished(ZrSocialSteamCallback* callback);
    // Unregisters and destroys the finished callbacks.
    void ReleaseFinished();
    u32 GetPendingCount();

    ZrSocialSteamInstance* m_pOwner;
    ZrRefPtr<ZrSocialSteamConnection> m_kConnection;
    ZrRefPtr<ZrSocialSteamUser> m_kUser;
    ZrRefPtr<ZrSocialSteamStats> m_kStats;
    bool m_bInitialised = false;

    ZrMutex m_kPendingLock;
    ZrSocialSteamCallback** m_ppPending = nullptr;
    u32 m_uPendingCount = 0;
    u32 m_uPendingCapacity = 0;
    std::atomic<i32> m_iRequestCounter{0};
    ZrMutex m_kFinishedLock;
    ZrSocialSteamCallback** m_ppFinished = nullptr;
    u32 m_uFinishedCount = 0;
    u32 m_uFinishedCapacity = 0;

    // Owned by the state, never in the pending map: it lives as long as the instance.
    ZrSocialSteamCallback* m_pShutdownCallback = nullptr;

    ZrStoreShutdownFunction m_pShutdown = nullptr;
    ZrStoreRunCallbacksFunction m_pRunCallbacks = nullptr;
    ZrStoreClientFunction m_pClient = nullptr;
    ZrStoreRegisterCallbackFunction m_pRegisterCallback = nullptr;
    ZrStoreUnregisterCallbackFunction m_pUnregisterCallback = nullptr;
    ZrStoreRegisterCallResultFunction m_pRegisterCallResult = nullptr;
    ZrStoreUnregisterCallResultFunction m_pUnregisterCallResult = nullptr;
    ZrStoreGetHandleFunction m_pGetUserHandle = nullptr;
    ZrStoreGetHandleFunction m_pGetPipeHandle = nullptr;
    ZrStoreInitSafeFunction m_pInitSafe = nullptr;

    ZrPlatformStoreUtils* m_pUtils = nullptr;
    ZrPlatformStoreUser* m_pUserInterface = nullptr;
    ZrPlatformStoreUserStats* m_pUserStats = nullptr;
    ZrPlatformStoreRemoteStorage* m_pRemoteStorage = nullptr;
    ZrPlatformStoreFriends* m_pFriends = nullptr;

private:
    static bool Grow(ZrSocialSteamCallback**& items, u32& capacity, u32 count);
    // Index in the pending map, or -1. Caller holds m_kPendingLock.
    i32 FindPending(ZrSocialSteamCallback* callback) const;
    void Unregister(ZrSocialSteamCallback* callback);
};

class ZrSocialSteamInstance : public ZrSocialInstance
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Creates the state and the connection, then initialises; the instance stays whatever the outcome.
    ZrSocialSteamInstance();
    ~ZrSocialSteamInstance() override;

    ZrSocialConnection* GetConnection() override;
    ZrSocialUser* GetUser() override;
    ZrSocialStats* GetStats() override;
    // Lets the library run its answers, then releases the callbacks that ran. The value is not used.
    void Update(u32 value) override;

    bool IsInitialised() const { return m_pState && m_pState->m_bInitialised; }
    ZrSocialSteamState* GetState() const { return m_pState; }
    // The connection reports a change: connected makes the user and statistics objects, disconnected drops them.
    void OnConnectionStateChanged(u32 state);

private:
    void Initialise();
    bool ImportEntryPoints();
    bool ObtainInterfaces();
    void ReleaseServices();
    static void OnStoreShutdown(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static bool OpenInOverlay(const ZrUrl& url);

    ZrSocialSteamState* m_pState;
    // Whether the library's start-up succeeded, so that its shutdown is due.
    bool m_bLibraryStarted = false;
};

class ZrSocialSteamConnection : public ZrSocialConnection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EState : u32
    {
        STATE_NEVER_SET = 0,
        STATE_CONNECTED = 1,
        STATE_NOT_CONNECTED = 2,
    };

    explicit ZrSocialSteamConnection(ZrSocialSteamInstance* owner) : m_pOwner(owner) {}

    // Connected with an interface, not connected without; the owner hears of a change.
    void SetUtils(ZrPlatformStoreUtils* utils);
    // The owner is going: no further notices.
    void CutOff() { m_pOwner = nullptr; m_pUtils = nullptr; }

    bool GetUniverse(i32* universe) override;
    bool IsConnected(bool* connected) override;
    u32 GetState() const { return m_uState; }

private:
    ZrSocialSteamInstance* m_pOwner;
    ZrPlatformStoreUtils* m_pUtils = nullptr;
    u32 m_uState = STATE_NEVER_SET;
};

// The store serves no global statistics: every request answers -1 and every query false.
class ZrSocialSteamStats : public ZrSocialStats
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    explicit ZrSocialSteamStats(ZrSocialSteamInstance* owner) : m_pOwner(owner) {}
    void CutOff() { m_pOwner = nullptr; }

private:
    ZrSocialSteamInstance* m_pOwner;
};
