// ZrTreeKit: the kit's globals: the installed allocator and services, the error reports and the coordinate system.
#include "platform/treekit/ZrTreeKit.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ZrTreeKit
{
namespace
{
std::atomic<CAllocator*> s_pAllocator{nullptr};
std::atomic<CTextureLoader*> s_pTextureLoader{nullptr};
std::atomic<CShaderLoader*> s_pShaderLoader{nullptr};
std::atomic<CRenderState*> s_pRenderState{nullptr};
std::atomic<bool> s_bLargeAddressAware{false};
std::atomic<ErrorCallback> s_pfnErrorCallback{nullptr};
std::atomic<int> s_iCoordSys{COORD_SYS_RIGHT_HANDED_Z_UP};

// A small ring of texts: culling threads may report while the main thread reads.
constexpr int ERROR_SLOTS = 16;
std::mutex s_kErrorLock;
char s_aacErrors[ERROR_SLOTS][512];
char s_acTaken[512];
int s_iErrorFirst = 0;
int s_iErrorCount = 0;
} // namespace

void SetAllocator(CAllocator* allocator) { s_pAllocator.store(allocator); }
CAllocator* GetAllocator() { return s_pAllocator.load(); }

void* Alloc(size_t size)
{
    if (size == 0)
        return nullptr;
    CAllocator* allocator = s_pAllocator.load();
    if (allocator)
        return allocator->Alloc(size);
    void* block = std::malloc(size);
    if (!block)
        std::abort();
    return block;
}

void Free(void* block)
{
    if (!block)
        return;
    CAllocator* allocator = s_pAllocator.load();
    if (allocator)
        allocator->Free(block);
    else
        std::free(block);
}

void ReportError(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    {
        std::lock_guard<std::mutex> lock(s_kErrorLock);
        int slot = (s_iErrorFirst + s_iErrorCount) % ERROR_SLOTS;
        if (s_iErrorCount == ERROR_SLOTS)
            s_iErrorFirst = (s_iErrorFirst + 1) % ERROR_SLOTS; // the oldest goes
        else
            ++s_iErrorCount;
        std::memcpy(s_aacErrors[slot], text, sizeof(text));
    }
    ErrorCallback callback = s_pfnErrorCallback.load();
    if (callback)
        callback(text);
}

const char* GetError()
{
    std::lock_guard<std::mutex> lock(s_kErrorLock);
    if (s_iErrorCount == 0)
        return nullptr;
    std::memcpy(s_acTaken, s_aacErrors[s_iErrorFirst], sizeof(s_acTaken));
    s_iErrorFirst = (s_iErrorFirst + 1) % ERROR_SLOTS;
    --s_iErrorCount;
    return s_acTaken;
}

void SetErrorCallback(ErrorCallback callback) { s_pfnErrorCallback.store(callback); }

void SetCoordSys(ECoordSys kind) { s_iCoordSys.store(kind); }
ECoordSys GetCoordSys() { return static_cast<ECoordSys>(s_iCoordSys.load()); }
bool CoordSysIsLeftHanded() { return GetCoordSys() != COORD_SYS_RIGHT_HANDED_Z_UP; }

void SetTextureLoader(CTextureLoader* loader) { s_pTextureLoader.store(loader); }
CTextureLoader* GetTextureLoader() { return s_pTextureLoader.load(); }
void SetShaderLoader(CShaderLoader* loader) { s_pShaderLoader.store(loader); }
CShaderLoader* GetShaderLoader() { return s_pShaderLoader.load(); }
void SetRenderStateInterface(CRenderState* state) { s_pRenderState.store(state); }
CRenderState* GetRenderStateInterface() { return s_pRenderState.load(); }
void SetLargeAddressAware(bool enabled) { s_bLargeAddressAware.store(enabled); }
bool GetLargeAddressAware() { return s_bLargeAddressAware.load(); }
} // namespace ZrTreeKit
