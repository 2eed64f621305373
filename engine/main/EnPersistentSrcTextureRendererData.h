// EnPersistentSrcTextureRendererData: a texture's pixels already converted for one renderer or platform, with all
// mipmap levels and cube faces, so that a scene file can carry them ready to upload.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnPixelFormat.h"

class EnPersistentSrcTextureRendererData : public EnObject
{
    EN_DECLARE_RTTI(EnPersistentSrcTextureRendererData)
    EN_DECLARE_STREAM

public:
    enum EPlatform : u32
    {
        EN_ANY = 0,
        EN_XENON = 1,
        EN_PS3 = 2,
        EN_DX9 = 3,
        EN_WII = 4,
        EN_D3D10 = 5,
    };

    EnPersistentSrcTextureRendererData() = default;
    ~EnPersistentSrcTextureRendererData() override;

    // One block: F faces of S bytes each (rounded up to 4), then L widths, L heights and L + 1 offsets.
    virtual void AllocateData(u32 uLevels, u32 uFaces, u32 uFaceSize);
    virtual void FreeData();
    // Bytes the last AllocateData asked for.
    u64 GetAllocatedSize() const { return m_uAllocated; }

    EnPixelFormat& GetPixelFormat() { return m_kFormat; }
    u32 GetMipmapLevels() const { return m_uLevels; }
    u32 GetFaces() const { return m_uFaces; }
    u32 GetBytesPerPixel() const { return m_uBytesPerPixel; }
    void SetBytesPerPixel(u32 u) { m_uBytesPerPixel = u; }
    u32 GetTargetPlatform() const { return m_uPlatform; }
    void SetTargetPlatform(u32 u) { m_uPlatform = u; }
    u32 GetSecondSize() const { return m_uSecondSize; }
    void SetSecondSize(u32 u) { m_uSecondSize = u; }
    u8* GetPixels() const { return m_puPixels; }
    u32* GetWidths() const { return m_puWidths; }
    u32* GetHeights() const { return m_puHeights; }
    // L + 1 entries; the last is the size of one face.
    u32* GetOffsets() const { return m_puOffsets; }
    u32 GetFaceSize() const { return m_puOffsets ? m_puOffsets[m_uLevels] : 0; }
    EnObject* GetPalette() const { return m_spPalette; }
    static const char* GetPlatformText(u32 uPlatform);

    static EnObject* CreateObject(const char* const*, u32);

private:
    EnPixelFormat m_kFormat;
    EnPointer<EnObject> m_spPalette; // an EnPalette
    u32 m_uLevels = 0;
    u32 m_uBytesPerPixel = 0;
    u32 m_uFaces = 0;
    u32 m_uPlatform = EN_ANY;
    u32 m_uSecondSize = 0;
    u64 m_uAllocated = 0;
    u8* m_puPixels = nullptr;
    u32* m_puWidths = nullptr;
    u32* m_puHeights = nullptr;
    u32* m_puOffsets = nullptr;
};
