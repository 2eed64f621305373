// ZrPlayersPresentationExporter: the picture's file on the user drive.
#include "screens/club/ZrPlayersPresentationExporter.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "render/baking/ZrTextureUtils.h"

ZrString16 ZrPlayersPresentationExporter::MakeFileName(u32 fileIndex)
{
    return ZrString16(u"P%1.DDS").Arg(fileIndex, 7, 16, u'0');
}

ZrPath ZrPlayersPresentationExporter::MakePath(u32 fileIndex)
{
    ZrString16 path(u"user:\\");
    path.Append(MakeFileName(fileIndex));
    return ZrPath(path);
}

void ZrPlayersPresentationExporter::SetPresentationData(const ZrDbRowRef& row)
{
    m_bHasData = !row.IsEmpty();
    m_uFileIndex = m_bHasData ? ZrPlayersPresentationDataTable::GetFileIndex(row.m_uRecord) : 0;
}

bool ZrPlayersPresentationExporter::ExportTexture(EnPixelData* pixels)
{
    if (!m_bHasData) {
        ZR_LOG_ERROR("ZrPlayersPresentationExporter::ExportTexture: presentation data is missing\n");
        return false;
    }
    if (!ZrTextureUtils::Get()) {
        ZR_LOG_ERROR("ZrPlayersPresentationExporter::ExportTexture: could not instantiate ZrTextureUtils\n");
        return false;
    }
    if (!m_pOwner || !m_pMount || !m_pUnmount) {
        ZR_LOG_ERROR("%s", "ZrPlayersPresentationExporter::ExportTexture: ZrPlayersPresentationBakingManager "
                           "instance is null");
        return false;
    }
    if (!m_pMount(m_pOwner))
        return false;
    const bool written = ZrTextureUtils::SaveTexture(MakePath(m_uFileIndex), pixels);
    if (!written)
        ZR_LOG_ERROR("ZrPlayersPresentationExporter: cannot write %s\n", ZrToUtf8(MakePath(m_uFileIndex)).CStr());
    const bool unmounted = m_pUnmount(m_pOwner);
    return written && unmounted;
}
