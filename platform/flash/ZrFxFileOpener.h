// ZrFxFileOpener: how the player reads files: the host's opener (loader state 10) hands out file objects by name;
// the player opens nothing else. A memory opener serves tests and tools.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxLoader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZrFxFile : public ZrFxRefCounted
{
public:
    // Bytes read into buffer (0 at the end), or -1 when the file is unusable.
    virtual i32 Read(u8* buffer, i32 count) = 0;
    // Length in bytes, or -1.
    virtual i64 GetLength() = 0;
};

class ZrFxFileOpener : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_FILE_OPENER; }
    // A file object (count 1, the caller releases it), or null when the name opens nothing.
    virtual ZrFxFile* OpenFile(const char* name) = 0;
};

// Files held in memory by name; the bytes are shared with the file objects, so a file outlives a replacement.
class ZrFxMemoryOpener : public ZrFxFileOpener
{
public:
    void AddFile(const std::string& name, std::string bytes);
    void RemoveFile(const std::string& name);
    ZrFxFile* OpenFile(const char* name) override;
    // How often a name was asked for, found or not.
    u32 GetOpenCount(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const std::string>> m_kFiles;
    std::map<std::string, u32> m_kOpenCounts;
};

// Reads a whole file through an opener; false when it opens nothing, fails or exceeds limit bytes.
bool ZrFxReadWholeFile(ZrFxFileOpener* opener, const char* name, size_t limit, std::string& bytes);
