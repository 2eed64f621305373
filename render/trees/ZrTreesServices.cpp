// ZrTreesServices: the kit allocator installed by a static initialiser, before anything of the kit runs, and the
// shader and texture loaders the manager installs with the graphics.
#include "render/trees/ZrTreesServices.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "io/ZrFileStream.h"
#include "platform/d3d9/ZrD3D9.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesShaderLoader, "ZrTreesShaderLoader", ZrRefObject, RTTI_MODULE_TREES, 11, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesTextureLoader, "ZrTreesTextureLoader", ZrRefObject, RTTI_MODULE_TREES, 14, 6,
                             nullptr)

namespace
{
constexpr size_t HEADER = 16;

class CKitAllocator : public ZrTreeKit::CAllocator
{
public:
    CKitAllocator() { ZrTreeKit::SetAllocator(this); }
    void* Alloc(size_t size) override { return ZrTreesKitAlloc(size); }
    void Free(void* block) override { ZrTreesKitFree(block); }
};
CKitAllocator s_kKitAllocator;

// The whole file in a buffer of the program's allocator, terminated when asked; null (one line) on failure.
u8* ReadWhole(const ZrString8& path, u32* length, bool terminate)
{
    ZrString16 wide;
    wide.FromUtf8(path.CStr());
    ZrFileStream stream(ZrPath(wide), ZrFileStream::READ_ONLY);
    if (!stream.IsSuccess() || !stream.IsOpened()) {
        const char16_t* reason = stream.GetErrorMessage();
        ZR_LOG_ERROR("Error opening shader from file %s. %s\n", path.CStr(),
                     reason ? ZrToUtf8(ZrString16(reason)).CStr() : "");
        return nullptr;
    }
    const u64 size = stream.GetSize();
    if (size >= ZrAllocator::MAX_ALLOC) {
        ZR_LOG_ERROR("Error opening shader from file %s. %s\n", path.CStr(), "the file is too large");
        return nullptr;
    }
    u8* buffer = static_cast<u8*>(ZrAllocator::Alloc(u32(size) + (terminate ? 1 : 0)));
    if (size && stream.Read(buffer, size) != size) {
        ZR_LOG_ERROR("Error opening shader from file %s. %s\n", path.CStr(), "a read failed");
        ZrAllocator::Free(buffer);
        return nullptr;
    }
    if (terminate)
        buffer[size] = 0;
    *length = u32(size);
    return buffer;
}
} // namespace

void* ZrTreesKitAlloc(size_t size)
{
    if (size == 0 || size > ZrAllocator::MAX_ALLOC - HEADER)
        return nullptr;
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(u32(size + HEADER), 16));
    std::memcpy(block, &ZR_TREES_KIT_BLOCK_MARKER, 4);
    return block + HEADER;
}

void ZrTreesKitFree(void* block)
{
    if (!block)
        return;
    u8* start = static_cast<u8*>(block) - HEADER;
    u32 marker;
    std::memcpy(&marker, start, 4);
    if (marker != ZR_TREES_KIT_BLOCK_MARKER)
        return;
    std::memset(start, 0, 4); // a second free of the same block finds no marker
    ZrAllocator::Free(start);
}

ZrTreesShaderLoader::~ZrTreesShaderLoader()
{
    if (ZrTreeKit::GetShaderLoader() == this)
        ZrTreeKit::SetShaderLoader(nullptr);
}

ZrString8 ZrTreesShaderLoader::SourcePath(const char* name, bool prefix) const
{
    ZrString8 path = prefix ? m_strShaderPath : ZrString8();
    path.Append(name);
    return path;
}

bool ZrTreesShaderLoader::LoadSource(const char* name, bool prefix, char** buffer, u32* length)
{
    if (!buffer || !length || !name)
        return false;
    u8* bytes = ReadWhole(SourcePath(name, prefix), length, true);
    *buffer = reinterpret_cast<char*>(bytes);
    return bytes != nullptr;
}

bool ZrTreesShaderLoader::FreeSource(char* buffer)
{
    ZrAllocator::Free(buffer);
    return true;
}

u8* ZrTreesShaderLoader::LoadBinary(const char* name, u32* length)
{
    if (!length || !name)
        return nullptr;
    u8* bytes = ReadWhole(ZrString8(name), length, false);
    if (!bytes)
        *length = 0;
    return bytes;
}

void ZrTreesShaderLoader::FreeBuffer(void* buffer)
{
    ZrAllocator::Free(buffer);
}

ZrTreesTextureLoader::~ZrTreesTextureLoader()
{
    if (ZrTreeKit::GetTextureLoader() == this)
        ZrTreeKit::SetTextureLoader(nullptr);
    for (auto& entry : m_kCache)
        entry.second->Release();
}

IDirect3DBaseTexture9* ZrTreesTextureLoader::Load(const char* path)
{
    if (!path)
        return nullptr;
    ZrString16 wide;
    wide.FromUtf8(path);
    const ZrPath texturePath(wide);
    if (!texturePath.IsValid() || texturePath.GetFileName() == texturePath)
        return nullptr;
    ZrMutexScope lock(m_kMutex);
    const std::u16string key(texturePath.CStr(), texturePath.Length());
    auto found = m_kCache.find(key);
    if (found != m_kCache.end())
        return found->second;
    IDirect3DBaseTexture9* texture = m_fnLoad ? m_fnLoad(texturePath) : nullptr;
    if (texture)
        m_kCache.emplace(key, texture);
    return texture;
}
