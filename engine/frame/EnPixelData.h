// EnPixelData: an image in memory: one pixel format, a palette for palettised formats, a chain of mipmap levels for
// one or six faces and the pixel bytes, in one storage block. Image readers make it, source textures upload it and
// scene files store it as an object of its own.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnPixelFormat.h"

class EnPixelData : public EnObject
{
public:
    static constexpr EnRTTI ms_RTTI{"EnPixelData", &EnClassRecords::EnObject};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EN_DECLARE_STREAM

public:
    static constexpr u32 MAX_MIPMAP_LEVELS = 16;
    static constexpr u32 MAX_FACES = 6;
    // The largest side a loaded level may have.
    static constexpr u32 MAX_SIDE = 65535;

    // For streaming: the default format, no storage, no levels and no faces.
    EnPixelData() = default;
    // A level count of 0 asks for the full chain; the pixel bytes are left as the allocator gives them.
    EnPixelData(u32 uWidth, u32 uHeight, const EnPixelFormat& kFormat, u32 uLevels = 1, u32 uFaces = 1);
    EnPixelData(const EnPixelData& k);
    EnPixelData& operator=(const EnPixelData&) = delete;
    ~EnPixelData() override;

    static EnObject* CreateObject(const char* const*, u32);

    u32 GetWidth(u32 uLevel = 0) const { return uLevel < m_uLevels ? m_puWidths[uLevel] : 0; }
    u32 GetHeight(u32 uLevel = 0) const { return uLevel < m_uLevels ? m_puHeights[uLevel] : 0; }
    u32 GetSizeInBytes(u32 uLevel = 0) const
    {
        return uLevel < m_uLevels ? m_puOffsets[uLevel + 1] - m_puOffsets[uLevel] : 0;
    }
    u32 GetFaceSize() const { return m_puOffsets ? m_puOffsets[m_uLevels] : 0; }
    u64 GetTotalSize() const { return u64(GetFaceSize()) * m_uFaces; }
    // Null for a level or face past the last.
    u8* GetPixels(u32 uLevel = 0, u32 uFace = 0) const;
    // The start of the storage block (the pixels of face 0) and its three tables; null without storage.
    const u8* GetStorageBlock() const { return m_puPixels; }
    const u32* GetWidthTable() const { return m_puWidths; }
    const u32* GetHeightTable() const { return m_puHeights; }
    const u32* GetOffsetTable() const { return m_puOffsets; }
    // Releases the storage block; a second call releases nothing. Format, palette and counts stay.
    void FreeStorage();
    u32 GetNumMipmapLevels() const { return m_uLevels; }
    u32 GetNumFaces() const { return m_uFaces; }
    u32 GetBytesPerPixel() const { return m_uBytesPerPixel; }
    const EnPixelFormat& GetPixelFormat() const { return m_kFormat; }
    EnObject* GetPalette() const { return m_spPalette; }
    void SetPalette(EnObject* pkPalette) { m_spPalette = pkPalette; }
    u32 GetRevisionID() const { return m_uRevision; }
    void MarkAsChanged() { ++m_uRevision; }

    // Reverses the byte order of every element and toggles the format's little-endian bit; false (nothing changed)
    // when the components differ in width or are not 16, 32 or 64 bits wide.
    bool SwapEndianness();

private:
    void AllocateStorage(u32 uLevels, u32 uFaces, u32 uFaceSize);

    EnPixelFormat m_kFormat;
    EnPointer<EnObject> m_spPalette; // an EnPalette
    u8* m_puPixels = nullptr;
    u32* m_puWidths = nullptr;
    u32* m_puHeights = nullptr;
    u32* m_puOffsets = nullptr;
    u32 m_uLevels = 0;
    u32 m_uBytesPerPixel = 0;
    u32 m_uRevision = 1;
    u32 m_uFaces = 0;
};
