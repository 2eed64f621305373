// ZrSocialDownloadableFileList: the workshop files an enumeration found, filled one details answer at a time and shared
// by the reply records of that enumeration; complete when it holds the expected number of entries.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <atomic>

// One workshop file. Without details the entry keeps empty texts, zeros and m_bForThisApplication false.
struct ZrSocialDownloadableFile
{
    ZrString8 m_strTitle;
    ZrString8 m_strDescription;
    u64 m_uFileHandle = 0;
    u64 m_uPreviewHandle = 0;
    ZrString8 m_strFileName;
    u32 m_uFileSize = 0;
    u32 m_uPreviewSize = 0;
    // The file was made for this application.
    bool m_bForThisApplication = false;
    bool m_bPresent = true;
};

class ZrSocialDownloadableFileList
{
public:
    ZrSocialDownloadableFileList() = default;
    ~ZrSocialDownloadableFileList();
    ZrSocialDownloadableFileList(const ZrSocialDownloadableFileList&) = delete;
    ZrSocialDownloadableFileList& operator=(const ZrSocialDownloadableFileList&) = delete;

    // Counted like the reflected objects, so that ZrRefPtr can share it; the last release deletes it.
    static void AddRef(ZrSocialDownloadableFileList* list);
    static void Release(ZrSocialDownloadableFileList* list);
    // A new list with no reference yet; null when memory runs out.
    static ZrSocialDownloadableFileList* Create();

    // False (logged) when memory runs out.
    bool Append(const ZrSocialDownloadableFile& file);
    u32 GetCount() const { return m_uCount; }
    const ZrSocialDownloadableFile& GetAt(u32 index) const { return m_pFiles[index]; }
    bool IsComplete() const { return m_uCount >= m_uExpected; }

    u32 m_uExpected = 0;

private:
    ZrSocialDownloadableFile* m_pFiles = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
    std::atomic<i32> m_iRefCount{0};
};
