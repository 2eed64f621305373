// ZrPlayersPresentationExporter: writes one baked players-presentation picture as "user:\P<file>.DDS" (the file
// number of the player's presentation record, seven hexadecimal digits) into the folder mounted as the user drive,
// which its baking manager lends around the write (the pictures waiting for the next save). It writes nowhere else.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "render/ZrSceneBaker.h"

class ZrPlayersPresentationExporter : public ZrSceneBaker::Exporter
{
public:
    // The baking manager's mount and unmount of the user drive.
    using DriveCall = bool (*)(void* owner);

    // Without presentation data and without a baking manager: the export fails until both are given.
    ZrPlayersPresentationExporter() = default;
    ZrPlayersPresentationExporter(u32 fileIndex, void* owner, DriveCall mount, DriveCall unmount)
        : m_uFileIndex(fileIndex), m_bHasData(true), m_pOwner(owner), m_pMount(mount), m_pUnmount(unmount)
    {
    }

    // The player's presentation row: its file index names the picture; an empty row is no data.
    void SetPresentationData(const ZrDbRowRef& row);
    void SetBakingManager(void* owner, DriveCall mount, DriveCall unmount)
    {
        m_pOwner = owner;
        m_pMount = mount;
        m_pUnmount = unmount;
    }
    // Mounts, writes the picture (temporary file, then in place), unmounts; false (logged) at the first failure.
    bool ExportTexture(EnPixelData* pixels) override;
    u32 GetFileIndex() const { return m_uFileIndex; }
    bool HasPresentationData() const { return m_bHasData; }
    static ZrPath MakePath(u32 fileIndex);
    static ZrString16 MakeFileName(u32 fileIndex);

private:
    u32 m_uFileIndex = 0;
    bool m_bHasData = false;
    void* m_pOwner = nullptr;
    DriveCall m_pMount = nullptr;
    DriveCall m_pUnmount = nullptr;
};
