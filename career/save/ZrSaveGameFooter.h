// ZrSaveGameFooter: the last record of a save: every file written into the slot with the content hash of its bytes,
// so that a missing, cut short or changed file (also one of the same size) makes the slot invalid before loading.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

#include <string>
#include <unordered_map>
#include <vector>

class ZrRttiGenericType;

class ZrSaveGameFooter : public ZrRefObject
{
public:
    struct PathHash
    {
        size_t operator()(const ZrPath& path) const { return path.Hash(); }
    };
    struct PathEqual
    {
        bool operator()(const ZrPath& a, const ZrPath& b) const
        {
            return ZrPath::Compare(a, b) == 0 && ZrPath::Compare(b, a) == 0;
        }
    };
    // Path of a written file -> content hash of its bytes (the kind m_uVersion names); paths differing in letter
    // case are one key.
    class FilesChecksumMap : public std::unordered_map<ZrPath, u64, PathHash, PathEqual>
    {
    public:
        FilesChecksumMap() { max_load_factor(1.0f); }
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    // The drive the save slots are mounted as; every key names a file inside it.
    static constexpr const char16_t* SLOT_DRIVE = u"user:\\";
    static constexpr const char16_t* PART_NAME = u"SaveGameFooter";

    ZrSaveGameFooter() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetChecksum(const ZrPath& path, u64 value) { m_kFilesChecksumMap[path] = value; }
    // A key names a file inside the slot: "user:\" and a relative name without "." or ".." parts, empty parts,
    // another drive or a colon. Any other key makes the slot invalid.
    static bool IsSlotKey(const ZrPath& key);

    // Writes the bytes beside the path (ZrSaveGamePart::WriteTemporary) and records their hash under the path; the
    // file takes the path's place in WriteSelf.
    bool WriteFile(const ZrPath& path, const void* bytes, u64 size);
    // Writes a record (header, version) as a save part of the folder in the same way and records its hash.
    bool WritePart(const char16_t* part, const ZrPath& folder, const ZrRttiGenericType* type, const void* object);
    // Flushes every file written since and moves it over its path, then writes this footer as the folder's last
    // part (it is not listed in itself) and flushes the folder. Until then the folder keeps its previous save. A
    // footer read from an older save gets the current version, the files it carries over hashed again.
    bool WriteSelf(const ZrPath& folder);
    // The footer part of the folder; null when it is missing or damaged (one line when logErrors).
    static ZrRefPtr<ZrSaveGameFooter> ReadFrom(const ZrPath& folder, bool logErrors);
    // Every key safe, every file present with the recorded hash; the first fault answers false (one line when
    // logErrors). An empty map is valid. Files at the paths of skipped (a save about to rewrite them) are not read.
    // reason, when given, receives the fault in words that name the file ("MAINDB.GDB is missing").
    bool CheckFiles(bool logErrors, const std::vector<ZrPath>* skipped = nullptr, std::string* reason = nullptr) const;
    // A slot folder is valid when its footer reads whole and its files check.
    static bool IsSlotValid(const ZrPath& folder, bool logErrors, const std::vector<ZrPath>* skipped = nullptr,
                            std::string* reason = nullptr);
    // The file's name within its folder, and why a file of a slot that should be there cannot be read: "is missing",
    // "is a folder, not a file", "is a link, not a file", "is not a regular file (a FIFO or a device)", else
    // otherwise (the file is there and regular).
    static std::string FileName(const ZrPath& path);
    static std::string DescribeUnreadable(const ZrPath& path, const char* otherwise);

    // The content hash kind of the map (ZrSaveGamePart::EChecksum); an unknown one makes the slot invalid.
    u32 m_uVersion = 2;
    FilesChecksumMap m_kFilesChecksumMap;

private:
    // The files of an older footer that this save does not rewrite, hashed with the current kind.
    bool RehashCarried(const std::vector<ZrPath>& written);

    // Written since the last WriteSelf, still beside their paths.
    std::vector<ZrPath> m_kPending;
};
