// ZrTextureLoader: the base of the loaders that produce the texture of one material map on request, and
// ZrDefaultTextureLoader, which loads one texture file through the texture manager and keeps it.
#pragma once

#include "app/ZrTexture.h"
#include "scene/ZrResourceLoader.h"

class ZrTaskContext;

class ZrTextureLoader : public ZrResourceLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The loader's texture, or null; after a success the loader no longer needs its descriptor and drops it.
    ZrRefPtr<ZrTexture> GenerateTexture(ZrTaskContext* context);
    // The script form; a loader keeps what it generated, which keeps the texture alive for the script.
    ZrTexture* ScriptGenerateTexture(ZrTaskContext* context) { return GenerateTexture(context).Get(); }
    // A text that names where the texture comes from, for failure messages.
    virtual ZrString8 GetSourceName() const = 0;

protected:
    virtual ZrRefPtr<ZrTexture> DoGenerateTexture(ZrTaskContext* context) = 0;
};

class ZrDefaultTextureLoader : public ZrTextureLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The data path in "texture".
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrPath Prop_GetTexturePath() const { return m_kTexturePath; }
        void Prop_SetTexturePath(const ZrPath& path)
        {
            m_kTexturePath = path;
            m_strTexturePathRaw.Clear();
        }

        ZrPath m_kTexturePath;
        ZrString16 m_strTexturePathRaw;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    ZrString8 GetSourceName() const override;
    ZrTexture* GetCachedTexture() const { return m_kTexture.Get(); }

protected:
    ZrRefPtr<ZrTexture> DoGenerateTexture(ZrTaskContext* context) override;

private:
    ZrRefPtr<ZrTexture> m_kTexture;
};
