// ZrPhysicsManager: the process-wide owner of the physics SDK (platform/physics): it takes the SDK's three entries
// from a loader, creates the SDK and its cooking library with its own allocator and output stream, hands the SDK the
// parameters of a physics scene file, and guards every creation and release of SDK objects with one reader-writer
// lock of 8 slots. No library is loaded at run time: the linked loader answers the layer's own entries.
#pragma once

#include "core/ZrReadWriteLock.h"
#include "core/ZrString.h"
#include "core/ZrMemoryPartition.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiObject.h"

class ZrPath;

// The SDK's allocator over the program's: each block starts with 8 bytes, its memory type then its size.
class ZrPhysXAllocator : public NxUserAllocator
{
public:
    static constexpr u32 HEADER_BYTES = 8;
    static constexpr u32 INITIAL_BLOCK_SIZE = 0x200000;
    static constexpr u32 MIN_EXTRA_BLOCK_SIZE = 0x80000;

    ZrPhysXAllocator();
    void* MallocDebug(size_t size, const char* fileName, i32 line, const char* className, i32 memoryType) override;
    void* MallocDebug(size_t size, const char* fileName, i32 line) override;
    // Null for a request the program's allocator cannot hold (above its largest block, so above 4 GiB too).
    void* Malloc(size_t size, i32 memoryType) override;
    void* Malloc(size_t size) override;
    void* Realloc(void* memory, size_t size) override;
    void Free(void* memory) override;
    void Check() override {}

    ZrMemoryPartition::Initializer* GetInitializer() const { return m_pInitializer; }

private:
    ZrMemoryPartition::Initializer* m_pInitializer;
};

// SDK reports are dropped unformatted: they never reach the log.
class ZrPhysXOutputStream : public NxUserOutputStream
{
public:
    void ReportError(u32, const char*, const char*, i32) override {}
    u32 ReportAssertViolation(const char*, const char*, i32) override { return 0; }
    void Print(const char*) override {}
};

// Where the SDK's three entries come from. The linked loader answers the platform layer's own; a test loader fails
// on demand.
class ZrPhysXLoader
{
public:
    struct Entries
    {
        NxGetCookingLibFunction m_pfnGetCookingLib = nullptr;
        NxCreatePhysicsSDKFunction m_pfnCreateSdk = nullptr;
        NxReleasePhysicsSDKFunction m_pfnReleaseSdk = nullptr;
    };
    virtual ~ZrPhysXLoader() = default;
    // The three entries, or false when the library is not found (or lacks one of them).
    virtual bool Load(Entries& entries);
    virtual void Unload() {}
    // The second place to look once Load failed; the linked layer has none to look in.
    virtual bool ForceSearchPath() { return false; }

    static ZrPhysXLoader& GetLinked();
};

class ZrPhysicsManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 SDK_LOCK_SLOTS = 8;

    // Creates the singleton and starts the SDK; true when a manager exists afterwards. A second call changes nothing.
    static bool Create();
    // Stops the SDK and destroys the manager; nothing without one.
    static void Destroy();
    static ZrPhysicsManager* Get() { return s_pInstance; }
    // The loader the next Create uses (null: the linked one).
    static void SetLoader(ZrPhysXLoader* loader) { s_pLoader = loader; }

    // Sets every SDK parameter of a physics scene file, each once, in the file's order. False with the stream's
    // error text (the SDK untouched) when the file cannot be read.
    bool LoadParameters(const ZrPath& path, ZrString8* errorText = nullptr);

    // Read under the SDK lock.
    NxPhysicsSDK* GetSdk() const { return m_pSdk; }
    NxCookingInterface* GetCooking() const { return m_pCooking; }
    // The description the SDK was created with.
    const NxPhysicsSDKDesc& GetSdkDesc() const { return m_kSdkDesc; }
    ZrPhysXAllocator* GetAllocator() const { return m_pAllocator; }

    void LockSdk() { m_kSdkLock.LockExclusive(); }
    void UnlockSdk() { m_kSdkLock.UnlockExclusive(); }
    void LockSdkShared() { m_kSdkLock.LockShared(); }
    void UnlockSdkShared() { m_kSdkLock.UnlockShared(); }
    u32 GetFreeSdkSlots() const { return m_kSdkLock.GetFreeSlots(); }

    // The text of an SDK creation error code ("Unknown error.\n" for codes without one).
    static const char* GetSdkErrorText(u32 code);

private:
    ZrPhysicsManager() : m_kSdkLock(SDK_LOCK_SLOTS) {}
    ~ZrPhysicsManager() = default;
    bool StartSdk();
    void StopSdk();
    bool FindLoader();

    ZrPhysXLoader* m_pLoader = nullptr;
    ZrPhysXLoader::Entries m_kEntries;
    NxPhysicsSDK* m_pSdk = nullptr;
    NxCookingInterface* m_pCooking = nullptr;
    ZrPhysXAllocator* m_pAllocator = nullptr;
    ZrPhysXOutputStream* m_pOutputStream = nullptr;
    NxPhysicsSDKDesc m_kSdkDesc;
    ZrReadWriteLock m_kSdkLock;

    static ZrPhysicsManager* s_pInstance;
    static ZrPhysXLoader* s_pLoader;
};
