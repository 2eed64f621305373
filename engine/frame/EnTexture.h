// EnTexture: the base of every texture: format preferences that tell a renderer how to store the image, the
// renderer's own data for it, and membership in the process-wide list of live textures.
#pragma once

#include "engine/main/EnObjectNET.h"

class EnTexture : public EnObjectNET
{
    EN_DECLARE_RTTI(EnTexture)

public:
    enum PixelLayout : u32
    {
        LAYOUT_PALETTE_8 = 0,
        LAYOUT_COLOR_16 = 1,
        LAYOUT_COLOR_32 = 2,
        LAYOUT_COMPRESSED = 3,
        LAYOUT_BUMPMAP = 4,
        LAYOUT_PALETTE_4 = 5,
        LAYOUT_DEFAULT = 6,
        LAYOUT_SINGLE_8 = 7,
        LAYOUT_SINGLE_16 = 8,
        LAYOUT_SINGLE_32 = 9,
        LAYOUT_DOUBLE_32 = 10,
        LAYOUT_DOUBLE_64 = 11,
        LAYOUT_FLOAT_32 = 12,
        LAYOUT_FLOAT_64 = 13,
        LAYOUT_FLOAT_128 = 14,
        LAYOUT_SINGLE_4 = 15,
        LAYOUT_DEPTH = 16, // the texture's own buffer is a depth/stencil buffer
    };
    enum AlphaFormat : u32
    {
        ALPHA_FORMAT_NONE = 0,
        ALPHA_FORMAT_BINARY = 1,
        ALPHA_FORMAT_SMOOTH = 2,
        ALPHA_FORMAT_DEFAULT = 3,
    };
    enum MipmapFormat : u32
    {
        MIPMAP_NO = 0,
        MIPMAP_YES = 1,
        MIPMAP_DEFAULT = 2,
    };

    struct FormatPreferences
    {
        u32 m_ePixelLayout = LAYOUT_DEFAULT;
        u32 m_eAlphaFmt = ALPHA_FORMAT_DEFAULT;
        u32 m_eMipMapped = MIPMAP_DEFAULT;
    };

    // The renderer's object for a texture; owned by the texture.
    class RendererData
    {
    public:
        EN_DECLARE_ENGINE_NEW
        RendererData(u32 uWidth, u32 uHeight) : m_uWidth(uWidth), m_uHeight(uHeight) {}
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        // The device's size, which may differ from the size asked for.
        u32 GetWidth() const { return m_uWidth; }
        u32 GetHeight() const { return m_uHeight; }

    protected:
        u32 m_uWidth;
        u32 m_uHeight;
    };

    // Joins the process-wide list as its newest entry.
    EnTexture();
    // Deletes the renderer data and leaves the list.
    ~EnTexture() override;

    virtual u32 GetWidth() const = 0;
    virtual u32 GetHeight() const = 0;

    const FormatPreferences& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPreferences& k) { m_kFormatPrefs = k; }
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Takes the data; the previous data is deleted.
    void SetRendererData(RendererData* pkData);

    // The list, oldest first; walk it only while no other thread creates or destroys textures.
    static EnTexture* GetListHead() { return ms_pkHead; }
    EnTexture* GetListNext() const { return m_pkNext; }
    static u32 GetListCount();

protected:
    FormatPreferences m_kFormatPrefs;
    RendererData* m_pkRendererData = nullptr;

private:
    EnTexture* m_pkPrev = nullptr;
    EnTexture* m_pkNext = nullptr;

    static EnTexture* ms_pkHead;
    static EnTexture* ms_pkTail;
};
