// EnTexture: the base of every texture: format preferences that tell a renderer how to store the image, the
// renderer's own data for it, membership in the process-wide list of live textures, and the placeholder images a
// renderer shows in place of a texture it cannot create (their colours tell why).
#pragma once

#include "engine/main/EnColor.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnPixelFormat.h"

class EnPixelData;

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

    // Placeholder codes: the top bit set, the low bits index the cache.
    enum : u32
    {
        PLACEHOLDER_NONE = 0x80000000,
        PLACEHOLDER_CUBE_FAILED = 0x80000002,
        PLACEHOLDER_BAD_FORMAT = 0x80000004,
        PLACEHOLDER_MISSING_FILE = 0x80000005,
        PLACEHOLDER_BAD_SIZE = 0x80000006,
        PLACEHOLDER_CACHE_SIZE = 14,
    };
    using PlaceholderGenerator = EnPixelData* (*)(EnTexture* pkTexture, u32 uCode);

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

    // The list, oldest first; walk it under GetListLock.
    static EnTexture* GetListHead() { return ms_pkHead; }
    static EnTexture* GetListTail() { return ms_pkTail; }
    EnTexture* GetListNext() const { return m_pkNext; }
    EnTexture* GetListPrev() const { return m_pkPrev; }
    static u32 GetListCount();
    static EnCriticalSection& GetListLock();

    // Whether MIPMAP_DEFAULT asks the renderers for mipmaps; the game sets it at engine start-up.
    static bool ms_bMipmapByDefault;
    static const FormatPreferences ms_kDefaultPreferences;
    // Whether a renderer builds mipmaps for these preferences.
    static bool WantsMipmaps(const FormatPreferences& k);

    // Null for codes without the top bit; otherwise the installed generator's image (the default one installed
    // first when none is).
    static EnPixelData* GetPlaceholderPixelData(EnTexture* pkTexture, u32 uCode);
    static void SetPlaceholderGenerator(PlaceholderGenerator pfn);
    // The cached checker of the code's colours; null for indices of 14 and more.
    static EnPixelData* GeneratePlaceholderPixelData(EnTexture* pkTexture, u32 uCode);
    // 32 x 32, one level, two 16 x 16 squares of each colour.
    static EnPixelData* CreateCheckerPixelData(const EnColorA& kA, const EnColorA& kB, const EnPixelFormat& kFormat,
                                               u32 uFaces);
    // The format later placeholders are built in; the cached ones are released.
    static void SetPlaceholderFormat(const EnPixelFormat& kFormat);
    static void InitPlaceholders();
    static void ShutdownPlaceholders();

protected:
    FormatPreferences m_kFormatPrefs;
    RendererData* m_pkRendererData = nullptr;

private:
    EnTexture* m_pkPrev = nullptr;
    EnTexture* m_pkNext = nullptr;

    static EnTexture* ms_pkHead;
    static EnTexture* ms_pkTail;
};
