// ZrPhysicsManager: the SDK's start and stop, its allocator and output stream, and its parameters.
#include "physics/ZrPhysicsManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "physics/ZrPhysXStream.h"

#include <cstring>
#include <new>

ZR_SETTING_UINT(s_uPhysicsGpuHeapSize, "ZR_PHYSICS_GPU_HEAP_SIZE", ZrSettings::CATEGORY_TUNABLE, 0);

ZrPhysicsManager* ZrPhysicsManager::s_pInstance = nullptr;
ZrPhysXLoader* ZrPhysicsManager::s_pLoader = nullptr;

//-----------------------------------------------------------------------------
// allocator
//-----------------------------------------------------------------------------

namespace
{
// The initializer table is never emptied, so the SDK's entry is added once per process.
ZrMemoryPartition::Initializer* PhysicsInitializer()
{
    static ZrMemoryPartition::Initializer* s_pInitializer = [] {
        ZrMemoryPartition::Initializer* init = ZrMemoryPartition::AddInitializer(&ZrMemoryPartition::GetDefault());
        if (init) {
            init->m_uInitialBlockSize = ZrPhysXAllocator::INITIAL_BLOCK_SIZE;
            init->m_uMinExtraBlockSize = ZrPhysXAllocator::MIN_EXTRA_BLOCK_SIZE;
        }
        return init;
    }();
    return s_pInitializer;
}

constexpr size_t MAX_REQUEST = ZrAllocator::MAX_ALLOC - ZrPhysXAllocator::HEADER_BYTES;
} // namespace

ZrPhysXAllocator::ZrPhysXAllocator() : m_pInitializer(PhysicsInitializer()) {}

void* ZrPhysXAllocator::MallocDebug(size_t size, const char*, i32, const char*, i32 memoryType)
{
    return Malloc(size, memoryType);
}

void* ZrPhysXAllocator::MallocDebug(size_t size, const char* fileName, i32 line)
{
    return MallocDebug(size, fileName, line, "Unknown", -1);
}

void* ZrPhysXAllocator::Malloc(size_t size, i32 memoryType)
{
    if (size > MAX_REQUEST)
        return nullptr;
    auto* block = static_cast<u32*>(ZrAllocator::Alloc(u32(size + HEADER_BYTES), 8));
    if (!block)
        return nullptr;
    block[0] = u32(memoryType);
    block[1] = u32(size);
    return reinterpret_cast<u8*>(block) + HEADER_BYTES;
}

void* ZrPhysXAllocator::Malloc(size_t size) { return Malloc(size, -1); }

void* ZrPhysXAllocator::Realloc(void* memory, size_t size)
{
    if (size > MAX_REQUEST)
        return nullptr;
    void* old = static_cast<u8*>(memory) - HEADER_BYTES;
    auto* block = static_cast<u32*>(ZrAllocator::Realloc(old, u32(size + HEADER_BYTES), 8));
    if (!block)
        return nullptr;
    block[1] = u32(size);
    return reinterpret_cast<u8*>(block) + HEADER_BYTES;
}

void ZrPhysXAllocator::Free(void* memory)
{
    if (memory)
        ZrAllocator::Free(static_cast<u8*>(memory) - HEADER_BYTES);
}

//-----------------------------------------------------------------------------
// loader
//-----------------------------------------------------------------------------

bool ZrPhysXLoader::Load(Entries& entries)
{
    entries.m_pfnGetCookingLib = &NxGetCookingLib;
    entries.m_pfnCreateSdk = &NxCreatePhysicsSDK;
    entries.m_pfnReleaseSdk = &NxReleasePhysicsSDK;
    return true;
}

ZrPhysXLoader& ZrPhysXLoader::GetLinked()
{
    static ZrPhysXLoader s_kLinked;
    return s_kLinked;
}

//-----------------------------------------------------------------------------
// manager
//-----------------------------------------------------------------------------

const char* ZrPhysicsManager::GetSdkErrorText(u32 code)
{
    static const char* const s_apTexts[] = {
        "Unable to find the PhysX libraries. The PhysX drivers are not installed correctly",
        "The application supplied a version number that does not match with the libraries",
        "The supplied SDK descriptor is invalid",
        "A PhysX card was found, but there are problems when communicating with the card",
        "A PhysX card was found, but it did not reset (or initialize) properly",
        "A PhysX card was found, but it is already in use by another application",
        "A PhysX card was found, but there are issues with loading the firmware",
    };
    return code >= 1 && code <= 7 ? s_apTexts[code - 1] : "Unknown error.\n";
}

bool ZrPhysicsManager::Create()
{
    if (s_pInstance)
        return true;
    s_pInstance = new (std::nothrow) ZrPhysicsManager();
    if (!s_pInstance)
        return false;
    s_pInstance->m_pLoader = s_pLoader ? s_pLoader : &ZrPhysXLoader::GetLinked();
    if (!s_pInstance->StartSdk()) {
        delete s_pInstance;
        s_pInstance = nullptr;
    }
    return s_pInstance != nullptr;
}

void ZrPhysicsManager::Destroy()
{
    if (!s_pInstance)
        return;
    s_pInstance->StopSdk();
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrPhysicsManager::FindLoader()
{
    if (m_pLoader->Load(m_kEntries) && m_kEntries.m_pfnGetCookingLib && m_kEntries.m_pfnCreateSdk &&
        m_kEntries.m_pfnReleaseSdk)
        return true;
    m_kEntries = {};
    ZR_LOG_WARNING("Unable to find PhysX dll with the process PATH environment. Attempting with the registry one.\n");
    if (!m_pLoader->ForceSearchPath())
        ZR_LOG_FATAL("Unable to locate PhysX installation on your machine\n");
    if (m_pLoader->Load(m_kEntries) && m_kEntries.m_pfnGetCookingLib && m_kEntries.m_pfnCreateSdk &&
        m_kEntries.m_pfnReleaseSdk)
        return true;
    m_kEntries = {};
    ZR_LOG_FATAL("PhysX does not seem installed on your machine\n");
    return false;
}

bool ZrPhysicsManager::StartSdk()
{
    LockSdk();
    if (!FindLoader()) {
        UnlockSdk();
        return false;
    }
    m_pAllocator = new (std::nothrow) ZrPhysXAllocator();
    m_pOutputStream = new (std::nothrow) ZrPhysXOutputStream();
    m_kSdkDesc = NxPhysicsSDKDesc{};
    m_kSdkDesc.hwPageSize = 0x10000;
    m_kSdkDesc.hwPageMax = 256;
    m_kSdkDesc.hwConvexMax = 2048;
    m_kSdkDesc.reserved0 = 0;
    m_kSdkDesc.flags = 0x80000000u;
    m_kSdkDesc.gpuHeapSize = s_uPhysicsGpuHeapSize;
    m_kSdkDesc.cookerThreadMask = 0xFFFFFFFFu;
    u32 error = 0;
    m_pSdk = m_kEntries.m_pfnCreateSdk(NX_PHYSICS_SDK_VERSION, m_pAllocator, m_pOutputStream, m_kSdkDesc, &error);
    if (!m_pSdk || error != 0) {
        ZR_LOG_FATAL("Cannot initialize the PhysX SDK:\n\t%s.\n", GetSdkErrorText(error));
        UnlockSdk();
        return false;
    }
    m_pCooking = m_kEntries.m_pfnGetCookingLib(NX_PHYSICS_SDK_VERSION);
    if (!m_pCooking || !m_pCooking->NxInitCooking(m_pAllocator, m_pOutputStream)) {
        ZR_LOG_ERROR("Cannot initialize the PhysX cooking library\n");
        // The SDK already lives with the allocator and the stream: it is stopped before they go.
        if (m_pCooking && !m_pCooking->IsInitialized())
            m_pCooking = nullptr;
        UnlockSdk();
        StopSdk();
        return false;
    }
    UnlockSdk();
    return true;
}

void ZrPhysicsManager::StopSdk()
{
    LockSdk();
    if (m_pCooking)
        m_pCooking->NxCloseCooking();
    m_pCooking = nullptr;
    if (m_pSdk && m_kEntries.m_pfnReleaseSdk)
        m_kEntries.m_pfnReleaseSdk(m_pSdk);
    m_pSdk = nullptr;
    delete m_pAllocator;
    m_pAllocator = nullptr;
    delete m_pOutputStream;
    m_pOutputStream = nullptr;
    if (m_kEntries.m_pfnCreateSdk)
        m_pLoader->Unload();
    m_kEntries = {};
    UnlockSdk();
}

bool ZrPhysicsManager::LoadParameters(const ZrPath& path, ZrString8* errorText)
{
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    if (!stream->Load(path)) {
        if (errorText)
            *errorText = stream->GetErrorText();
        return false;
    }
    LockSdk();
    if (m_pSdk)
        for (const auto& parameter : stream->GetParameters())
            m_pSdk->SetParameter(parameter.first, parameter.second);
    UnlockSdk();
    return true;
}
