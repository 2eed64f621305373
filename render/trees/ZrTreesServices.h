// ZrTreesServices: what the trees install into the tree kit: its allocator (blocks with a marker in a 16-byte
// header), the shader-file loader over the program's file streams and the texture cache, both reflected classes of
// the trees module.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <functional>
#include <map>
#include <string>

// n > 0 bytes from the program's allocator behind a 16-byte header holding the marker (blocks stay 16-byte
// aligned); 0 bytes give null. Free takes null and leaves blocks without the marker alone.
void* ZrTreesKitAlloc(size_t size);
void ZrTreesKitFree(void* block);
// The marker word in front of every block.
constexpr u32 ZR_TREES_KIT_BLOCK_MARKER = 0x4B54525Au;

class ZrTreesShaderLoader : public ZrRefObject, public ZrTreeKit::CShaderLoader
{
public:
    // shaderPath: the configured ZR_TREES_RENDERINFO_SHADER_PATH, joined to prefixed names without a separator.
    explicit ZrTreesShaderLoader(const ZrString8& shaderPath) : m_strShaderPath(shaderPath) {}
    ZrTreesShaderLoader() = default;
    ZrTreesShaderLoader(const ZrTreesShaderLoader&) = delete;
    ZrTreesShaderLoader& operator=(const ZrTreesShaderLoader&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Installs itself into the kit; the destructor takes it out again.
    void Install() { ZrTreeKit::SetShaderLoader(this); }
    ~ZrTreesShaderLoader() override;

    bool LoadSource(const char* name, bool prefix, char** buffer, u32* length) override;
    bool FreeSource(char* buffer) override;
    u8* LoadBinary(const char* name, u32* length) override;
    void FreeBuffer(void* buffer) override;
    // The path LoadSource opens for the name.
    ZrString8 SourcePath(const char* name, bool prefix) const;

private:
    ZrString8 m_strShaderPath;
};

// A cache by path: one texture path loads once and gives the same device texture. The loading itself is the
// engine texture manager's; until the trees bind to it the caller gives the loading function.
class ZrTreesTextureLoader : public ZrRefObject, public ZrTreeKit::CTextureLoader
{
public:
    using LoadFunction = std::function<IDirect3DBaseTexture9*(const ZrPath& path)>;
    explicit ZrTreesTextureLoader(LoadFunction load) : m_fnLoad(std::move(load)) {}
    // Without a loading function every texture is missing.
    ZrTreesTextureLoader() = default;
    ZrTreesTextureLoader(const ZrTreesTextureLoader&) = delete;
    ZrTreesTextureLoader& operator=(const ZrTreesTextureLoader&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ~ZrTreesTextureLoader() override;
    void Install() { ZrTreeKit::SetTextureLoader(this); }
    // Null for a bare file name (a path with no folder) and for a texture that does not load.
    IDirect3DBaseTexture9* Load(const char* path) override;
    u32 GetCachedCount() const { return u32(m_kCache.size()); }

private:
    LoadFunction m_fnLoad;
    ZrMutex m_kMutex;
    std::map<std::u16string, IDirect3DBaseTexture9*> m_kCache; // by the path's text; references held
};
