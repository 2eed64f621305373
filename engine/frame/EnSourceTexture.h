// EnSourceTexture: a texture whose image comes from a file (read on demand through the process-wide image converter)
// or from pixel data handed to it, or from persistent renderer data a scene file carries; its file names, hints and
// the scene-file record.
#pragma once

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnSharedString.h"

class EnSourceTexture : public EnTexture
{
    EN_DECLARE_RTTI(EnSourceTexture)
    EN_DECLARE_STREAM

public:
    // The shape of an image given as bytes: level 0's size, the format of its bytes, the level and face counts.
    struct Shape
    {
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        EnPixelFormat m_kFormat;
        u32 m_uLevels = 1;
        u32 m_uFaces = 1;
    };

    // A texture named after a file whose pixels are read on demand; null for a null name, or when preloading is on
    // and the current renderer refuses it.
    static EnSourceTexture* Create(const char* pcFileName, const FormatPreferences& kPrefs, bool bLoadDirect = false,
                                   bool bPersistent = false);
    // A texture around the pixel data (referenced, not copied); null for null data or a refusing renderer.
    static EnSourceTexture* Create(EnPixelData* pkData, const FormatPreferences& kPrefs);
    // A texture around pixel data made from a copy of the bytes; null when the bytes are fewer than the shape needs.
    static EnSourceTexture* Create(const Shape& kShape, const u8* pData, u64 uSize, const FormatPreferences& kPrefs);
    ~EnSourceTexture() override;
    // The engine stream's create function: an empty texture to be loaded.
    static EnObject* CreateObject(const char* const*, u32);

    // Held while a freshly linked texture creates its renderer data and while the ESF reader resets its stream.
    static EnCriticalSection ms_kLock;
    // Whether creation and linking make the renderer data at once.
    static bool ms_bPreloadRendererData;
    // While one lives, creation and linking on its thread make no renderer data and keep the pixels (a background
    // read whose pixels go into another texture); other threads preload as before.
    class DeferRendererDataScope
    {
    public:
        DeferRendererDataScope();
        ~DeferRendererDataScope();
        DeferRendererDataScope(const DeferRendererDataScope&) = delete;
        DeferRendererDataScope& operator=(const DeferRendererDataScope&) = delete;
    };
    // ms_bPreloadRendererData, unless this thread defers.
    static bool IsPreloading();
    // Whether static textures drop their pixel data once the renderer holds the image (the renderers test it too).
    static bool ms_bReleaseAppPixelData;
    static bool ms_bReleasePersistentData;

    // Byte size of one level of one face in the format (block-compressed formats by 4 x 4 blocks); 0 for a level
    // past the chain.
    static u64 GetLevelSize(const Shape& kShape, u32 uLevel);
    // All levels of all faces.
    static u64 GetImageSize(const Shape& kShape);

    // Reads the file through the current converter unless the texture has no name, holds pixel data or persistent
    // data; the pixel data stay null when the file cannot be read.
    virtual void LoadPixelDataFromFile();
    // Drops the pixel data (and the persistent data while ms_bReleasePersistentData is set).
    virtual void DestroyAppPixelData();
    // Asks the current renderer for its data, then drops the pixels of a static texture; false when the renderer
    // refuses. True without a renderer.
    virtual bool CreateRendererData();
    // Makes the renderer data of a texture that is no duplicate of one the stream's palette holds.
    void PostLinkObject(EnStream& kStream) override;

    // The renderer's size when it made its data, else level 0 of the persistent data, else of the pixel data, else 0.
    u32 GetWidth() const override;
    u32 GetHeight() const override;
    // The pixel data's shape; a default shape without pixel data.
    Shape GetShape() const;
    // The pixel data's format, else the persistent data's, else that of the pixels last dropped (the default format
    // before any).
    const EnPixelFormat& GetPixelFormat() const;
    const EnFixedString& GetFileName() const { return m_kFileName; }
    const EnFixedString& GetPlatformFileName() const { return m_kPlatformFileName; }

    EnPixelData* GetPixelData() const { return m_spPixelData; }
    void SetPixelData(EnPixelData* pk) { m_spPixelData = pk; }
    bool HasPixelData() const { return m_spPixelData != nullptr; }
    // Level 0 of one face times the face count, as the texture-size estimate counts it; 0 without pixels.
    u64 GetPixelDataSize() const;
    EnPersistentSrcTextureRendererData* GetPersistentData() const { return m_spPersistentData; }
    void SetPersistentData(EnPersistentSrcTextureRendererData* pk);

    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool b) { m_bStatic = b; }
    bool GetLoadDirect() const { return m_bLoadDirect; }
    void SetLoadDirect(bool b) { m_bLoadDirect = b; }
    // Whether the scene file's linked data is persistent renderer data rather than pixel data.
    bool GetPersistent() const { return m_bPersistent; }
    // The data a scene file links: persistent data when set, else the pixel data.
    EnObject* GetLinkedData() const;
    // Persistent renderer data when bPersistent is set and the object is one, else pixel data when it is one.
    void SetLinkedData(EnObject* pkData, bool bPersistent);

protected:
    EnSourceTexture() = default;
    // Step 1 of creation from a name: preferences, names and the two hints.
    void SetNames(const char* pcFileName);
    // Old cube-map files store the texture differently; they load through these.
    void LoadTexturePart(EnStream& kStream) { EnTexture::StreamLoad(kStream); }
    void LinkTexturePart(EnStream& kStream) { EnTexture::StreamLink(kStream); }
    void ReadPreferencesAndStatic(EnStream& kStream);
    bool EqualsSource(EnSourceTexture* pk);

    EnFixedString m_kFileName;
    EnFixedString m_kPlatformFileName;
    EnPointer<EnPersistentSrcTextureRendererData> m_spPersistentData;
    EnPointer<EnPixelData> m_spPixelData;
    // Kept when the pixels go, so size estimates still know the image's format.
    EnPixelFormat m_kDroppedFormat;
    bool m_bStatic = true;
    bool m_bLoadDirect = false;
    bool m_bPersistent = false;
    bool m_bLinkPending = false;
};

// Registers the frame library's stream classes with the engine stream while the engine runs.
class EnFrameSDM
{
public:
    EnFrameSDM();
    static void Init();
    static void Shutdown();
};

static EnFrameSDM s_kEnFrameSDM;
