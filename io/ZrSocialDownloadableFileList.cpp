// ZrSocialDownloadableFileList: a counted, growable array of workshop file entries in the program's allocator.
#include "io/ZrSocialDownloadableFileList.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <new>

ZrSocialDownloadableFileList::~ZrSocialDownloadableFileList()
{
    for (u32 i = 0; i < m_uCount; ++i)
        m_pFiles[i].~ZrSocialDownloadableFile();
    ZrAllocator::Free(m_pFiles);
}

ZrSocialDownloadableFileList* ZrSocialDownloadableFileList::Create()
{
    void* memory = ZrAllocator::Alloc(sizeof(ZrSocialDownloadableFileList), alignof(ZrSocialDownloadableFileList));
    if (!memory) {
        ZR_LOG_ERROR("ZrSocialDownloadableFileList: out of memory\n");
        return nullptr;
    }
    return new (memory) ZrSocialDownloadableFileList();
}

void ZrSocialDownloadableFileList::AddRef(ZrSocialDownloadableFileList* list)
{
    if (list)
        list->m_iRefCount.fetch_add(1, std::memory_order_relaxed);
}

void ZrSocialDownloadableFileList::Release(ZrSocialDownloadableFileList* list)
{
    if (!list || list->m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    list->~ZrSocialDownloadableFileList();
    ZrAllocator::Free(list);
}

bool ZrSocialDownloadableFileList::Append(const ZrSocialDownloadableFile& file)
{
    if (m_uCount == m_uCapacity) {
        u32 capacity = m_uCapacity ? m_uCapacity * 2 : 8;
        auto* files = static_cast<ZrSocialDownloadableFile*>(
            ZrAllocator::Alloc(capacity * static_cast<u32>(sizeof(ZrSocialDownloadableFile)),
                               alignof(ZrSocialDownloadableFile)));
        if (!files) {
            ZR_LOG_ERROR("ZrSocialDownloadableFileList: out of memory for %u entries\n", capacity);
            return false;
        }
        for (u32 i = 0; i < m_uCount; ++i) {
            new (&files[i]) ZrSocialDownloadableFile(static_cast<ZrSocialDownloadableFile&&>(m_pFiles[i]));
            m_pFiles[i].~ZrSocialDownloadableFile();
        }
        ZrAllocator::Free(m_pFiles);
        m_pFiles = files;
        m_uCapacity = capacity;
    }
    new (&m_pFiles[m_uCount++]) ZrSocialDownloadableFile(file);
    return true;
}
