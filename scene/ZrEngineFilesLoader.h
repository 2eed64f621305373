// ZrEngineFilesLoader: serves the engine layer's file hooks from the program's file system (drives and archives) and
// gives streams held in memory made-up "fake paths" under which the engine opens them; ZrEnStreamFile is the engine
// file over a ZrStream.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/main/EnFile.h"
#include "io/ZrStream.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <atomic>
#include <unordered_map>

class ZrPath;

// An engine file that reads and writes through a counted ZrStream. Reads go through a read-ahead block, as the
// engine's own file does: the engine stream reads a scene file a few bytes at a time, and a file stream would make a
// system call of each.
class ZrEnStreamFile : public EnFile
{
public:
    static constexpr u32 READ_AHEAD_SIZE = 65536;

    explicit ZrEnStreamFile(ZrStream* stream);
    ~ZrEnStreamFile() override;

    bool IsGood() const override;
    void SeekRelative(i32 offset) override;
    u32 GetPosition() const override;
    // Origins 0, 1 and 2 are begin, current and end; any other does nothing.
    bool Seek(i64 offset, u32 origin) override;
    u32 GetFileSize() override;

protected:
    u32 ReadBytes(void* buffer, u32 count) override;
    u32 WriteBytes(const void* buffer, u32 count) override;

private:
    // Gives the stream back its logical position: the bytes read ahead but not consumed are sought back over.
    void DropReadAhead();

    ZrRefPtr<ZrStream> m_kStream;
    // The stream's own position, kept here: the engine stream asks for the position often, and a file stream's
    // answer is a system call. Only a seek asks the stream again.
    u64 m_uStreamPosition = 0;
    u8* m_pReadAhead = nullptr;
    u32 m_uValid = 0;  // bytes in the read-ahead block
    u32 m_uCursor = 0; // bytes of them consumed
};

class ZrEngineFilesLoader
{
public:
    static constexpr const char* FAKE_PATH_MARKER = "ZrEngineFilesLoader:";
    static constexpr u32 FAKE_PATH_MARKER_LENGTH = 20;

    // The one loader: made in the scene framework's start step 5, destroyed in its shutdown.
    static void Create();
    static void Destroy();
    static ZrEngineFilesLoader* Instance();

    // "ZrEngineFilesLoader:" and the registration number in eight upper-case hexadecimal digits, then "." and the
    // stream path's extension when it has one. The text stays valid until the path is unregistered; the table holds
    // a reference to the stream until then. Any thread.
    const char* RegisterStream(ZrStream* stream);
    // A path that is not registered is ignored. Any thread.
    void UnregisterStream(const char* fakePath);
    u32 GetRegisteredCount();
    // The stream registered under exactly key, with a reference, or null.
    ZrRefPtr<ZrStream> FindStream(const ZrString8& key);

    // The hooks the loader installs into the engine's file table.
    static EnFile* OpenFile(const char* path, u32 mode, u32 bufferSize);
    static bool CheckAccess(const char* path, u32 mode);
    static bool CreateDirectory(const char* path);
    static bool DirectoryExists(const char* path);
    static void* FindFirst(const char* pattern, EnFindEntry* entry);
    static bool FindNext(void* search, EnFindEntry* entry);
    static bool FindClose(void* search);
    static u32 GetPathKind(const char* path);
    static bool SetCurrentDirectory(const char* path);
    static u32 GetCurrentDirectory(u32 size, char* buffer);

    // Where a path names a stream in memory. The marker counts only at the start of the last path component, so a
    // data path cannot reach another party's stream by hiding the marker deeper in a name.
    enum EFakePathKind : u32
    {
        FAKE_PATH_NONE = 0,    // an ordinary path
        FAKE_PATH_KEY = 1,     // the last component starts with the marker (any case): key is that component
        FAKE_PATH_REFUSED = 2, // the marker stands elsewhere: opened by nobody
    };
    // The path with every '/' made '\', as the file system receives it.
    static ZrString8 NormalizeSlashes(const char* path);
    static EFakePathKind FindFakePathKey(const ZrString8& path, ZrString8* key);
    static ZrPath ToFileSystemPath(const ZrString8& path);

private:
    ZrEngineFilesLoader();
    ~ZrEngineFilesLoader();

    struct KeyHash
    {
        size_t operator()(const ZrString8& key) const;
    };
    using Table = std::unordered_map<ZrString8, ZrRefPtr<ZrStream>, KeyHash, std::equal_to<ZrString8>,
                                     ZrScriptStlAllocator<std::pair<const ZrString8, ZrRefPtr<ZrStream>>>>;

    std::atomic<u32> m_uCounter{0};
    Table m_kTable;
    ZrMutex m_kLock;
};
