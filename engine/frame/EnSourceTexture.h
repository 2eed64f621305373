// EnSourceTexture: a texture whose image comes from a file or from pixels handed to it: its file name, its size,
// pixel format, levels and faces, and the image's bytes exactly as the file stored them (the renderer converts).
#pragma once

#include "engine/frame/EnTexture.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnSharedString.h"

class EnSourceTexture : public EnTexture
{
    EN_DECLARE_RTTI(EnSourceTexture)
    EN_DECLARE_STREAM

public:
    // The shape of an image: level 0's size, the format of its bytes, the level and face counts.
    struct Shape
    {
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        EnPixelFormat m_kFormat;
        u32 m_uLevels = 1;
        u32 m_uFaces = 1;
    };

    // A texture named after a file whose pixels are read on demand; null for a null name.
    static EnSourceTexture* Create(const char* pcFileName, const FormatPreferences& kPrefs);
    // A texture around a copy of the bytes; null when the bytes are fewer than the shape needs.
    static EnSourceTexture* Create(const Shape& kShape, const u8* pData, u64 uSize, const FormatPreferences& kPrefs);
    ~EnSourceTexture() override;
    // The engine stream's create function: an empty texture to be loaded.
    static EnObject* CreateObject(const char* const*, u32);

    // Held while a freshly linked texture creates its renderer data and while the ESF reader resets its stream.
    static EnCriticalSection ms_kLock;

    // Byte size of one level of one face in the format (block-compressed formats by 4 x 4 blocks); 0 for a level
    // past the chain.
    static u64 GetLevelSize(const Shape& kShape, u32 uLevel);
    // All levels of all faces.
    static u64 GetImageSize(const Shape& kShape);

    // The renderer's size when it made its data, else level 0 of the pixels, else 0.
    u32 GetWidth() const override;
    u32 GetHeight() const override;
    const Shape& GetShape() const { return m_kShape; }
    const EnPixelFormat& GetPixelFormat() const { return m_kShape.m_kFormat; }
    const EnFixedString& GetFileName() const { return m_kFileName; }

    bool HasPixelData() const { return m_pPixels != nullptr; }
    const u8* GetPixelData() const { return m_pPixels; }
    // Level 0 of one face times the face count, as the texture-size estimate counts it; 0 without pixels.
    u64 GetPixelDataSize() const;
    // Drops the pixels once the renderer holds the image.
    void DestroyAppPixelData();

    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool b) { m_bStatic = b; }
    bool GetLoadDirect() const { return m_bLoadDirect; }
    void SetLoadDirect(bool b) { m_bLoadDirect = b; }
    // Whether the scene file's linked data is persistent renderer data rather than pixel data.
    bool GetPersistent() const { return m_bPersistent; }
    // The persistent renderer data a scene file linked as the texture's data, or null.
    EnObject* GetLinkedData() const { return m_spLinkedData; }
    void SetLinkedData(EnObject* pkData, bool bPersistent);

private:
    EnSourceTexture() = default;

    EnFixedString m_kFileName;
    EnPointer<EnObject> m_spLinkedData;
    Shape m_kShape;
    u8* m_pPixels = nullptr;
    u64 m_uPixelBytes = 0;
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
