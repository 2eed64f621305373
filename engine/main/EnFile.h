// EnFile: the engine's buffered file and the table of replaceable file-system callbacks through which every engine
// file access goes (the game routes them through its archives).
#pragma once

#include "engine/main/EnByteStream.h"

constexpr u32 EN_MAX_PATH = 260;

// One entry found by a directory search.
struct EnFindEntry
{
    char m_acName[EN_MAX_PATH];
    u32 m_uSize;
    u32 m_uKind; // EN_PATH_FILE or EN_PATH_DIRECTORY
};

enum EnPathKind : u32
{
    EN_PATH_MISSING = 0,
    EN_PATH_FILE = 1,
    EN_PATH_DIRECTORY = 2,
};

class EnFile : public EnByteStream
{
public:
    enum EMode : u32
    {
        READ_ONLY = 0,
        WRITE_ONLY = 1,
        APPEND_ONLY = 2,
    };
    enum ESeekOrigin : u32
    {
        SEEK_FROM_START = 0,
        SEEK_FROM_CURRENT = 1,
        SEEK_FROM_END = 2,
    };

    using FileFactory = EnFile* (*)(const char* path, u32 mode, u32 bufferSize);
    using AccessCheck = bool (*)(const char* path, u32 mode);
    using PathCallback = bool (*)(const char* path);
    using FindFirstCallback = void* (*)(const char* pattern, EnFindEntry* entry);
    using FindNextCallback = bool (*)(void* search, EnFindEntry* entry);
    using FindCloseCallback = bool (*)(void* search);
    using PathKindCallback = u32 (*)(const char* path);
    using GetDirectoryCallback = u32 (*)(u32 size, char* buffer);
    // (capacity, bytes needed, bytes free) -> new capacity.
    using MemoryGrowth = u64 (*)(u32 capacity, u32 needed, u32 free);

    static constexpr u32 MEMORY_GROWTH_CAP = 33554432;

    // Opens path in mode; test IsGood. Environment references (%NAME%) in the path are expanded first.
    EnFile(const char* path, u32 mode, u32 bufferSize);
    ~EnFile() override;

    // Through the installed file factory; the caller tests IsGood and deletes the stream.
    static EnFile* Create(const char* path, u32 mode, u32 bufferSize);
    static bool Access(const char* path, u32 mode);
    static bool DirectoryExists(const char* path);
    static bool CreateDirectoryRecursive(const char* path);
    static void* FindFirst(const char* pattern, EnFindEntry* entry);
    static bool FindNext(void* search, EnFindEntry* entry);
    static bool FindClose(void* search);
    static u32 GetPathKind(const char* path);
    static bool SetCurrentDirectory(const char* path);
    static u32 GetCurrentDirectory(u32 size, char* buffer);

    // Setters: null restores the default. The three find callbacks change only together.
    static void SetFileFactory(FileFactory factory);
    static void SetAccessCheck(AccessCheck check);
    static void SetCreateDirectory(PathCallback create);
    static void SetDirectoryExists(PathCallback exists);
    static void SetFind(FindFirstCallback first, FindNextCallback next, FindCloseCallback close);
    static void SetPathKind(PathKindCallback kind);
    static void SetSetCurrentDirectory(PathCallback set);
    static void SetGetCurrentDirectory(GetDirectoryCallback get);
    static void SetMemoryGrowth(MemoryGrowth growth);
    static MemoryGrowth GetMemoryGrowth();
    static u64 DefaultMemoryGrowth(u32 capacity, u32 needed, u32 free);

    bool IsGood() const override { return m_bGood; }
    void SeekRelative(i32 offset) override { Seek(offset, SEEK_FROM_CURRENT); }
    // False (and the stream no longer good) when the system seek fails; nothing when not good.
    virtual bool Seek(i64 offset, u32 origin);
    // Bytes in the file, without the buffered ones; 0 when it cannot be read.
    virtual u32 GetFileSize();
    // Read mode: drops the read-ahead; write modes: writes the buffer out (false and not good when short).
    bool Flush();
    u32 GetMode() const { return m_uMode; }

protected:
    // Opens nothing: for files of the game that derive from this one.
    EnFile();
    u32 ReadBytes(void* buffer, u32 count) override;
    u32 WriteBytes(const void* buffer, u32 count) override;

private:
    u32 m_uBufferSize = 0;
    u32 m_uValid = 0;
    u32 m_uCursor = 0;
    u8* m_pkBuffer = nullptr;
    i64 m_iHandle;
    u32 m_uMode = READ_ONLY;
    bool m_bGood = false;
};

// Replaces each %NAME% whose variable exists by its value; false (output empty) when the result does not fit size.
bool EnExpandEnvironment(const char* path, char* output, u32 size);
