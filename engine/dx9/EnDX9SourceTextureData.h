// EnDX9SourceTextureData: the Direct3D 9 texture of an image texture: the device format chosen for the image, the
// pixels converted by the image converter and uploaded level by level (top levels skipped by the renderer's mipmap
// skip level), re-uploads when the pixels or the palette change, files D3DX loads directly, and a coloured
// placeholder whose colours tell why when anything fails. EnDX9TextureDataBase is shared with the render-target and
// dynamic texture data.
#pragma once

#include "engine/frame/EnTexture.h"
#include "engine/main/EnPixelFormat.h"
#include "platform/d3d9/ZrD3D9.h"

class EnDX9Renderer;
class EnPixelData;
class EnPersistentSrcTextureRendererData;
class EnSourceTexture;
class EnSourceCubeMap;

class EnDX9TextureDataBase : public EnTexture::RendererData
{
public:
    EnDX9TextureDataBase(EnTexture* pkTexture, EnDX9Renderer* pkRenderer);
    // The render-state cache forgets the Direct3D texture, which goes to the deferred release.
    ~EnDX9TextureDataBase() override;

    // Wraps an existing Direct3D texture (taking its reference); false for palettised device formats.
    virtual bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkTexture);

    EnTexture* GetTexture() const { return m_pkTexture; }
    IDirect3DBaseTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    const EnPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    u16 GetLevels() const { return m_uLevels; }
    bool IsPlaceholder() const { return m_bPlaceholder; }
    bool IsMipmapped() const { return m_bMipmapped; }

    // The renderer's texture-format table t (0 2D, 1 2D targets, 2 cube, 3 cube targets) as 22 slots.
    static void GetFormatTable(const EnDX9Renderer& kRenderer, u32 uTable, const EnPixelFormat* apkOut[22]);
    // The table format an image of format kSource converts to under the preferences; null when none fits.
    static const EnPixelFormat* FindClosestPixelFormat(const EnPixelFormat& kSource,
                                                       const EnTexture::FormatPreferences& kPrefs,
                                                       const EnPixelFormat* const apkTable[22]);
    // The first present table format for a texture that is drawn into or written rather than loaded.
    static const EnPixelFormat* FindFormatForPreferences(const EnTexture::FormatPreferences& kPrefs,
                                                         const EnPixelFormat* const apkTable[22]);
    // Levels of a block-compressed texture under Direct3D 9Ex: levels below 4 texels are not created.
    static u32 LimitDxtLevelsFor9Ex(u32 uLevels, u32 uWidth, u32 uHeight);

protected:
    EnTexture* m_pkTexture;
    EnDX9Renderer* m_pkRenderer;
    EnPixelFormat m_kPixelFormat;
    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;
    u16 m_uLevels = 0;
    bool m_bPlaceholder = false;
    bool m_bMipmapped = false;
};

class EnDX9SourceTextureData : public EnDX9TextureDataBase
{
public:
    // Placeholder codes of 2D textures and of cube maps.
    enum : u32
    {
        CODE_FORMAT = 0x80000004,
        CODE_NOT_FOUND = 0x80000005,
        CODE_SIZE = 0x80000006,
        CODE_UNKNOWN_FORMAT = 0x80000007,
        CODE_NOT_LOADED = 0x80000008,
        CODE_CUBE_FORMAT = 0x80000009,
        CODE_CUBE_NOT_FOUND = 0x8000000A,
        CODE_CUBE_SIZE = 0x8000000B,
        CODE_CUBE_UNKNOWN_FORMAT = 0x8000000C,
        CODE_CUBE_NOT_LOADED = 0x8000000D,
    };

    // The data of a source texture (cube maps included), also stored as the texture's renderer data; null only when
    // a cube texture cannot be created.
    static EnDX9SourceTextureData* Create(EnSourceTexture* pkTexture, EnDX9Renderer* pkRenderer);
    ~EnDX9SourceTextureData() override;

    bool InitializeFromD3DTexture(IDirect3DBaseTexture9* pkTexture) override;
    // Re-uploads after the application changed the pixels or the palette.
    virtual void Update();
    virtual EnObject* GetPalette() const { return m_spPalette; }

    u32 GetSize() const { return m_uSize; }
    u32 GetSkippedLevels() const { return m_uSkippedLevels; }
    // The placeholder code the data shows, 0 when it shows the image.
    u32 GetPlaceholderCode() const { return m_uPlaceholderCode; }

    // Deletes the renderer data of every texture in the engine's list.
    static void ReleaseAllTextureData();
    // D3DX reads ".dds" (".tga" and ".bmp" answer invalid data here); false for other extensions or files.
    bool LoadDirectFromFile(const char* pcFileName, const EnTexture::FormatPreferences& kPrefs);

protected:
    EnDX9SourceTextureData(EnTexture* pkTexture, EnDX9Renderer* pkRenderer)
        : EnDX9TextureDataBase(pkTexture, pkRenderer)
    {
    }
    // The image's levels, from pixel data or persistent data.
    struct Levels
    {
        const u8* m_puPixels = nullptr;
        const u32* m_puWidths = nullptr;
        const u32* m_puHeights = nullptr;
        const u32* m_puOffsets = nullptr; // levels + 1 entries, the last the face size
        u32 m_uLevels = 0;
        u32 m_uFaces = 0;
        u32 m_uBytesPerPixel = 0;
        EnPixelFormat m_kFormat;
    };
    static Levels LevelsOf(const EnPixelData& k);
    static Levels LevelsOf(EnPersistentSrcTextureRendererData& k);

    // Finds the image (persistent data, pixel data, the file) and fills the data; false only for device failures
    // that leave no texture.
    bool Fill(EnSourceTexture* pkTexture, bool bCube);
    bool CreateSurf(const Levels& k, bool bCube);
    void CopyDataToSurface(const Levels& k, bool bCube);
    bool CopyDataToSurfaceLevel(const Levels& k, u32 uLevel, IDirect3DSurface9* pkSurface, u32 uFace);
    // The 9Ex copy of one level: through a system-memory texture over the source bytes and UpdateSurface.
    bool CopyLevelThroughSystemMemory(const u8* pSource, u64 uSourceBytes, const D3DSURFACE_DESC& kDesc,
                                      IDirect3DSurface9* pkSurface);
    u32 Placeholder(u32 uCode, const char* pcMessage, const char* pcName);

    EnPointer<EnObject> m_spPalette;
    u32 m_uSize = 0;
    u32 m_uSkippedLevels = 0;
    u32 m_uPixelRevision = 0;
    u32 m_uPaletteRevision = 0;
    u32 m_uPlaceholderCode = 0;
};

class EnDX9SourceCubeMapData : public EnDX9SourceTextureData
{
public:
    static EnDX9SourceCubeMapData* Create(EnSourceCubeMap* pkCubeMap, EnDX9Renderer* pkRenderer);

private:
    EnDX9SourceCubeMapData(EnTexture* pkTexture, EnDX9Renderer* pkRenderer)
        : EnDX9SourceTextureData(pkTexture, pkRenderer)
    {
    }
};
