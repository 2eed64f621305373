// EnDX9RenderedTextureData: the render-target texture of a texture the renderer draws into.
// EnDX9DynamicTextureData: the Direct3D 9 texture of a texture the application writes at run time: a dynamic
// default-pool texture, or, on devices without dynamic textures, a default-pool texture filled from a system-memory
// staging texture at unlock. EnDX9PersistentSrcTextureRendererData: the renderer's class for converted texture data
// that scene files carry.
#pragma once

#include "engine/dx9/EnDX9SourceTextureData.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"

class EnDynamicTexture;
class EnRenderedCubeMap;
class EnRenderedTexture;

// The render target behind a texture that the renderer draws into; its colour buffer is a buffer data over level 0.
class EnDX9RenderedTextureData : public EnDX9TextureDataBase
{
public:
    // Null when no render-target format fits the preferences or the device refuses.
    static EnDX9RenderedTextureData* Create(EnRenderedTexture* pkTexture, EnDX9Renderer* pkRenderer);
    // The renderer forgets the data.
    ~EnDX9RenderedTextureData() override;

protected:
    EnDX9RenderedTextureData(EnTexture* pkTexture, EnDX9Renderer* pkRenderer) : EnDX9TextureDataBase(pkTexture, pkRenderer) {}
};

// A cube render target; each face buffer of the engine cube map is a buffer data over its face.
class EnDX9RenderedCubeMapData : public EnDX9RenderedTextureData
{
public:
    // Null when no cube render-target format fits the preferences, the device refuses, or a face fails.
    static EnDX9RenderedCubeMapData* Create(EnRenderedCubeMap* pkCubeMap, EnDX9Renderer* pkRenderer);
    ~EnDX9RenderedCubeMapData() override;

private:
    EnDX9RenderedCubeMapData(EnTexture* pkTexture, EnDX9Renderer* pkRenderer)
        : EnDX9RenderedTextureData(pkTexture, pkRenderer)
    {
    }
};

class EnDX9DynamicTextureData : public EnDX9TextureDataBase
{
public:
    // Through the current Direct3D 9 renderer; null when it has none or the device refuses.
    static EnDX9DynamicTextureData* Create(EnDynamicTexture* pkTexture);
    // The staging texture goes with the data, through the deferred release.
    ~EnDX9DynamicTextureData() override;

    virtual IDirect3DTexture9* GetStagingTexture() const { return m_pkStaging; }
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void SetLocked(bool b) { m_bLocked = b; }

private:
    EnDX9DynamicTextureData(EnTexture* pkTexture, EnDX9Renderer* pkRenderer) : EnDX9TextureDataBase(pkTexture, pkRenderer) {}

    IDirect3DTexture9* m_pkStaging = nullptr;
    bool m_bLocked = false;
};

class EnDX9PersistentSrcTextureRendererData : public EnPersistentSrcTextureRendererData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9PersistentSrcTextureRendererData",
                                    &EnClassRecords::EnPersistentSrcTextureRendererData};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Registered under "EnPersistentSrcTextureRendererData" while a Direct3D 9 renderer lives.
    static EnObject* CreateObject(const char* const*, u32);
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};
