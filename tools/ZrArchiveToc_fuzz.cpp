// ZrArchiveToc_fuzz: libFuzzer target for the archive table reader: any bytes, read as a main archive and merged as a
// further split archive, must be accepted or refused without a crash, and accepted names must be found again. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrMemStream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZrLogger::Create();
    bool split = size > 0 && (data[0] & 1);
    ZrArchiveToc toc;
    ZrMemStream first(data, size);
    if (toc.AddArchive(first, split, 1) != ZrArchiveToc::STATUS_OK)
        return 0;
    ZrMemStream second(data, size);
    toc.AddArchive(second, true, 1);
    for (u32 i = 0; i < toc.GetNameCount(); ++i) {
        const ZrArchiveToc::Name& name = toc.GetName(i);
        if (toc.Find(name.m_pText, name.m_uLength) != name.m_pEntry)
            std::abort();
    }
    // Every block a file names lies inside the merged table.
    for (u32 i = 0; i < toc.GetNameCount(); ++i) {
        const ZrArchiveEntry* entry = toc.GetName(i).m_pEntry;
        if (entry->IsFile() && entry->IsInBlocks() &&
            u32(entry->GetFirstBlock()) + entry->GetBlockCount() >= toc.GetBlockEntryCount())
            std::abort();
    }
    return 0;
}
