// ZrSaveGameFooter: the stream form of the checksum map, the safety rule for its keys, and the writing and checking
// of a slot's files.
#include "career/save/ZrSaveGameFooter.h"

#include "app/ZrGameClassIndex.h"
#include "career/save/ZrSaveGamePart.h"
#include "core/ZrLogger.h"
#include "io/ZrFileSystem.h"
#include "io/ZrStream.h"
#include "platform/ZrPlatformFile.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiDefaultDeserializationProcess.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"

namespace
{
bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

void WriteMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const ZrSaveGameFooter::FilesChecksumMap*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = static_cast<u32>(maps[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const auto& entry : maps[i]) {
            writer->WriteObject(ZrRttiType<ZrPath>::Get(), &entry.first, 1);
            writer->WriteObject(ZrRttiType<u64>::Get(), &entry.second, 1);
        }
    }
}

// The least stream bytes one entry fills, or 0 when the reader cannot tell what remains.
u64 RemainingEntries(ZrRttiProcess* process)
{
    if (!ZrRttiClass::IsKindOf(process->GetRtti(), ZrRttiDefaultDeserializationProcess::GetStaticRtti()))
        return ~0ull;
    const u64 entry = ZrRttiDefaultDeserializationProcess::GetMinStreamBytes(ZrRttiType<ZrPath>::Get()) +
                      ZrRttiDefaultDeserializationProcess::GetMinStreamBytes(ZrRttiType<u64>::Get());
    const u64 remaining = static_cast<ZrRttiDefaultDeserializationProcess*>(process)->GetRemainingBytes();
    return entry ? remaining / entry : remaining;
}

void ReadMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<ZrSaveGameFooter::FilesChecksumMap*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        if (reader->HasFailed())
            return;
        if (size > RemainingEntries(process)) {
            reader->Reject("a checksum map counts more entries than the stream holds");
            return;
        }
        for (u32 n = 0; n < size; ++n) {
            ZrPath key;
            reader->ReadObject(ZrRttiType<ZrPath>::Get(), &key, 1);
            if (reader->HasFailed())
                return;
            // The stored positions are not trusted: they come again from the text, which must make a path.
            key.Analyze();
            if (!key.IsValid()) {
                reader->Reject("a checksum map key is not a path");
                return;
            }
            u64& value = maps[i].try_emplace(key, 0).first->second;
            reader->ReadObject(ZrRttiType<u64>::Get(), &value, 1);
        }
    }
}

void BuildChecksumMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteMaps;
    type->m_pReadWalker = ReadMaps;
}

void BuildSaveGameFooter(ZrRttiGenericClass* type)
{
    using F = ZrSaveGameFooter;
    ZrRttiRegisterField(type, "m_uVersion", &F::m_uVersion);
    ZrRttiRegisterField(type, "m_kFilesChecksumMap", &F::m_kFilesChecksumMap);
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrSaveGameFooter::FilesChecksumMap, "ZrSaveGameFooter::FilesChecksumMap",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrSaveGameFooter_FilesChecksumMap, 0,
                                  BuildChecksumMap)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSaveGameFooter, "ZrSaveGameFooter", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSaveGameFooter, 0, BuildSaveGameFooter)

bool ZrSaveGameFooter::IsSlotKey(const ZrPath& key)
{
    const u32 prefix = 6; // "user:\"
    const char16_t* text = key.CStr();
    const u32 length = key.Length();
    if (!key.IsValid() || length <= prefix)
        return false;
    for (u32 i = 0; i < prefix; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != SLOT_DRIVE[i] && !(i == prefix - 1 && IsSeparator(c)))
            return false;
    }
    // Parts between separators: none empty, none "." or "..", no colon anywhere after the drive.
    u32 start = prefix;
    for (u32 i = prefix; i <= length; ++i) {
        if (i < length && text[i] == u':')
            return false;
        if (i < length && !IsSeparator(text[i]))
            continue;
        const u32 part = i - start;
        if (part == 0 || (part == 1 && text[start] == u'.') ||
            (part == 2 && text[start] == u'.' && text[start + 1] == u'.'))
            return false;
        start = i + 1;
    }
    return true;
}

bool ZrSaveGameFooter::WriteFile(const ZrPath& path, const void* bytes, u64 size)
{
    if (!ZrSaveGamePart::WriteTemporary(path, bytes, size))
        return false;
    SetChecksum(path, ZrSaveGamePart::HashBytes(bytes, size));
    m_kPending.push_back(path);
    return true;
}

bool ZrSaveGameFooter::WritePart(const char16_t* part, const ZrPath& folder, const ZrRttiGenericType* type,
                                 const void* object)
{
    const ZrPath path = ZrSaveGamePart::MakePartPath(part, folder);
    u64 hash = 0;
    if (!ZrSaveGamePart::WriteObject(path, type, object, &hash, false, false))
        return false;
    SetChecksum(path, hash);
    m_kPending.push_back(path);
    return true;
}

bool ZrSaveGameFooter::WriteSelf(const ZrPath& folder)
{
    std::vector<ZrPath> pending;
    pending.swap(m_kPending);
    if (m_uVersion != ZrSaveGamePart::CHECKSUM_CURRENT && !RehashCarried(pending)) {
        for (const ZrPath& path : pending)
            ZrFileSystem::DeleteFile(ZrSaveGamePart::TemporaryPath(path));
        return false;
    }
    // The footer's bytes are known once every hash is: it is flushed with the files and moved last, its move
    // flushing the folder's entries of them all. Whatever a crash leaves, the footer's hashes tell it.
    const ZrPath footer = ZrSaveGamePart::MakePartPath(PART_NAME, folder);
    if (!ZrSaveGamePart::WriteObject(footer, GetStaticRtti(), this, nullptr, false, false)) {
        for (const ZrPath& path : pending)
            ZrFileSystem::DeleteFile(ZrSaveGamePart::TemporaryPath(path));
        return false;
    }
    pending.push_back(footer);
    return ZrSaveGamePart::CommitTemporaries(pending, true);
}

bool ZrSaveGameFooter::RehashCarried(const std::vector<ZrPath>& written)
{
    PathEqual equal;
    for (auto& entry : m_kFilesChecksumMap) {
        bool rewritten = false;
        for (const ZrPath& path : written)
            rewritten = rewritten || equal(path, entry.first);
        if (rewritten)
            continue;
        if (!ZrSaveGamePart::HashFile(entry.first, entry.second)) {
            ZR_LOG_ERROR("Cannot hash %s again to carry it into the save\n", ZrToUtf8(entry.first).CStr());
            return false;
        }
    }
    m_uVersion = ZrSaveGamePart::CHECKSUM_CURRENT;
    return true;
}

ZrRefPtr<ZrSaveGameFooter> ZrSaveGameFooter::ReadFrom(const ZrPath& folder, bool logErrors)
{
    return ZrSaveGamePart::Read<ZrSaveGameFooter>(ZrSaveGamePart::MakePartPath(PART_NAME, folder), logErrors);
}

std::string ZrSaveGameFooter::FileName(const ZrPath& path)
{
    const std::string text = ZrToUtf8(path).CStr();
    const size_t separator = text.find_last_of("\\/");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

std::string ZrSaveGameFooter::DescribeUnreadable(const ZrPath& path, const char* otherwise)
{
    ZrPath absolute;
    EZrPlatformEntryKind kind = ZR_PLATFORM_ENTRY_NONE;
    if (ZrFileSystem::GetAbsolutePath(path, absolute))
        kind = ZrPlatformGetEntryKind(absolute.CStr());
    switch (kind) {
    case ZR_PLATFORM_ENTRY_NONE: return FileName(path) + " is missing";
    case ZR_PLATFORM_ENTRY_FOLDER: return FileName(path) + " is a folder, not a file";
    case ZR_PLATFORM_ENTRY_LINK: return FileName(path) + " is a link, not a file";
    case ZR_PLATFORM_ENTRY_SPECIAL: return FileName(path) + " is not a regular file (a FIFO or a device)";
    default: return FileName(path) + " " + otherwise;
    }
}

bool ZrSaveGameFooter::CheckFiles(bool logErrors, const std::vector<ZrPath>* skipped, std::string* reason) const
{
    PathEqual equal;
    if (!ZrSaveGamePart::IsKnownChecksum(m_uVersion)) {
        if (logErrors)
            ZR_LOG_ERROR("Save footer version %u is not known\n", m_uVersion);
        if (reason)
            *reason = "its footer names a checksum kind (" + std::to_string(m_uVersion) + ") this build does not know";
        return false;
    }
    for (const auto& entry : m_kFilesChecksumMap) {
        const ZrString8 text = ZrToUtf8(entry.first);
        if (!IsSlotKey(entry.first)) {
            if (logErrors)
                ZR_LOG_ERROR("Save footer names %s, which is not a file of the save slot\n", text.CStr());
            if (reason)
                *reason = std::string("its footer names ") + text.CStr() + ", which is not a file of the slot";
            return false;
        }
        bool skip = false;
        for (size_t i = 0; skipped && i < skipped->size() && !skip; ++i)
            skip = equal((*skipped)[i], entry.first);
        if (skip)
            continue;
        u64 hash = 0;
        if (!ZrSaveGamePart::HashFile(entry.first, hash, m_uVersion)) {
            if (logErrors)
                ZR_LOG_ERROR("Save file %s is missing or cannot be read\n", text.CStr());
            if (reason)
                *reason = DescribeUnreadable(entry.first, "cannot be read");
            return false;
        }
        if (hash != entry.second) {
            if (logErrors)
                ZR_LOG_ERROR("Save file %s is damaged: its contents differ from the saved checksum\n", text.CStr());
            if (reason)
                *reason = FileName(entry.first) + " does not match its recorded checksum (changed, cut short or grown)";
            return false;
        }
    }
    return true;
}

bool ZrSaveGameFooter::IsSlotValid(const ZrPath& folder, bool logErrors, const std::vector<ZrPath>* skipped,
                                   std::string* reason)
{
    ZrRefPtr<ZrSaveGameFooter> footer = ReadFrom(folder, logErrors);
    if (!footer) {
        if (reason)
            *reason = DescribeUnreadable(ZrSaveGamePart::MakePartPath(PART_NAME, folder),
                                         "does not read as the save's footer");
        return false;
    }
    return footer->CheckFiles(logErrors, skipped, reason);
}
