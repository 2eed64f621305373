// ZrScriptCacheManager: loads each script file once and shares it, lends script objects for exclusive use, serves
// script bytes from one in-memory buffer while scripts are preloaded, and reads script sources for includes.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <atomic>

class ZrScriptCacheManager
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();

    // A script object held by the cache; objects of one path form a chain.
    class ScriptObject : public ZrScriptObject
    {
    public:
        explicit ScriptObject(const char* name = nullptr) : ZrScriptObject(name) {}
        ~ScriptObject() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrRefPtr<ScriptObject> m_kNext;
    };

    static constexpr u32 STREAM_BUFFER_SIZE = 3000000;

    // How a file reader answers.
    enum EReadResult : u32
    {
        READ_OK = 0,
        READ_NOT_OPENED = 1, // no such file, or it cannot be opened
        READ_IO_ERROR = 2,   // opened, but fewer bytes came than its size
    };
    // Reads a whole file into an allocator block (*bytes, freed by the caller). The file layer installs it.
    using FileReader = EReadResult (*)(const ZrPath& path, u8** bytes, u32* count);
    static void SetFileReader(FileReader reader) { s_pFileReader = reader; }
    static FileReader GetFileReader() { return s_pFileReader; }

    // Status of LoadScriptChunk beyond Lua's own.
    static constexpr int CHUNK_IO_ERROR = 100;

    static void Create();
    static void Destroy();
    static ZrScriptCacheManager* Instance() { return s_pInstance; }

    ZrScriptCacheManager();
    ~ZrScriptCacheManager();
    ZrScriptCacheManager(const ZrScriptCacheManager&) = delete;
    ZrScriptCacheManager& operator=(const ZrScriptCacheManager&) = delete;

    ZrRefPtr<ZrScriptObject> LoadScriptObject(const ZrPath& path, const char* name);
    ZrRefPtr<ZrScriptObject> LoadScriptObjectExclusive(const ZrPath& path, const char* name);
    void ReturnScriptObjectExclusive(const ZrPath& path, ZrScriptObject* object);
    void Release(const ZrPath& path);
    void RemoveObject(ZrScriptObject* object);
    void FlushCache();
    void DisableCaching();
    bool IsCaching() const { return m_uCaching.load() != 0; }
    void SetStreamBufferEnabled(bool enabled);
    bool GetStreamBuffer(const ZrPath& path, const u8** bytes, u32* count);
    u32 GetStreamBufferUsed() const { return m_uBufferUsed; }
    // Number of objects cached for the path.
    u32 GetChainLength(const ZrPath& path);

    // The bytes of a script: the stream buffer when it serves the path, else the file reader (*owned: free them).
    static bool ReadScript(const ZrPath& path, u8** bytes, u32* count, bool* owned);
    // Reads and compiles the script named by an 8-bit path onto the stack (ZrInclude, dofile). A file that cannot
    // be opened compiles as an empty script. Lua's status, or CHUNK_IO_ERROR with a message pushed.
    static int LoadScriptChunk(lua_State* state, const char* path);

    // Script-visible forms: the object stays alive until the script holds it (see the .cpp).
    static ZrScriptCacheManager* ScriptInstance() { return s_pInstance; }
    ZrScriptObject* ScriptLoad(ZrPath* path, const char* name);
    ZrScriptObject* ScriptLoadExclusive(ZrPath* path, const char* name);
    void ScriptReturnExclusive(ZrPath* path, ZrScriptObject* object);
    void ScriptRelease(ZrPath* path);

private:
    struct PathHash
    {
        size_t operator()(const ZrPath& path) const { return path.Hash(); }
    };
    struct Entry
    {
        ZrPath m_kPath;
        ZrRefPtr<ScriptObject> m_kFirst;
    };
    struct BufferEntry
    {
        u32 m_uOffset;
        u32 m_uCount;
    };
    template <class V>
    using PathMap = std::unordered_map<ZrPath, V, PathHash, std::equal_to<ZrPath>,
                                       ZrScriptStlAllocator<std::pair<const ZrPath, V>>>;

    ZrRefPtr<ZrScriptObject> Load(const ZrPath& path, const char* name, bool exclusive);
    static ZrPath Normalized(const ZrPath& path);

    static ZrScriptCacheManager* s_pInstance;
    static FileReader s_pFileReader;

    ZrDelegateList m_kListeners;
    ZrMutex m_kMutex;
    PathMap<Entry> m_kCache;
    u8* m_pBuffer = nullptr;
    PathMap<BufferEntry> m_kBufferMap;
    u32 m_uBufferCapacity = 0;
    u32 m_uBufferUsed = 0;
    std::atomic<u32> m_uCaching{1};
    u32 m_uReserved = 1;
};
