// ZrTextureLayer: one layer of a texture the texture baker composes: it gives a key text for the baker's cache,
// loads what it draws and draws itself into a rectangle of the 2D canvas. ZrDefaultTextureLayer draws a textured or
// plain quad in its colour with its own colour and alpha blend functions.
#pragma once

#include "app/ZrObject.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrColor.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrMaterial.h"

class ZrBakingCanvas;
class ZrTaskContext;

class ZrTextureLayer : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Keeps the descriptor; fails without one.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    ZrDescriptor* GetDescriptor() const { return m_kDescriptor.Get(); }
    // The same descriptor again changes nothing.
    void SetDescriptor(ZrDescriptor* descriptor) { m_kDescriptor.Reset(descriptor); }

    // Appends the layer's part of the baked texture's cache key.
    virtual void GetKey(ZrString8& key) const = 0;
    virtual void LoadResources(ZrTaskContext* context) = 0;
    // True when the canvas reports no error.
    virtual bool Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height) = 0;

protected:
    ZrRefPtr<ZrDescriptor> m_kDescriptor;
};

class ZrDefaultTextureLayer : public ZrTextureLayer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // All attributes optional; an unknown blend name fails, a "loader" attribute only warns.
        bool StreamLoad(ZrGameStream& stream) override;
        // Writes every attribute, the colour and texture as they were read.
        bool StreamSave(ZrGameStream& stream) override;
        void SetColor(const ZrColorAlpha& color)
        {
            m_kColor = color;
            m_strColorRaw.Clear();
        }

        u32 m_eSrcBlend = ZrMaterial::BLEND_SRC_ALPHA;
        u32 m_eDstBlend = ZrMaterial::BLEND_INV_SRC_ALPHA;
        u32 m_eAlphaSrcBlend = ZrMaterial::BLEND_ONE;
        u32 m_eAlphaDstBlend = ZrMaterial::BLEND_INV_SRC_ALPHA;
        ZrColorAlpha m_kColor;
        ZrString16 m_strColorRaw;
        ZrPath m_kTexturePath;
        u32 m_uLoadFlags = ZrTextureManager::LT_FLUSH_END_LOAD;
        ZrString16 m_strTexturePathRaw;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // "path blank r;g;b;a blank src, dst, alpha src, alpha dst", the path part only with a path.
    void GetKey(ZrString8& key) const override;
    void LoadResources(ZrTaskContext* context) override;
    bool Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height) override;

    void SetTexturePath(const ZrPath& path) { m_kTexturePath = path; }
    ZrPath GetTexturePath() const { return m_kTexturePath; }
    void SetSrcBlendFunc(ZrMaterial::BlendFunc func) { m_eSrcBlend = func; }
    ZrMaterial::BlendFunc GetSrcBlendFunc() const { return m_eSrcBlend; }
    void SetDstBlendFunc(ZrMaterial::BlendFunc func) { m_eDstBlend = func; }
    ZrMaterial::BlendFunc GetDstBlendFunc() const { return m_eDstBlend; }
    void SetAlphaSrcBlendFunc(ZrMaterial::BlendFunc func) { m_eAlphaSrcBlend = func; }
    ZrMaterial::BlendFunc GetAlphaSrcBlendFunc() const { return m_eAlphaSrcBlend; }
    void SetAlphaDstBlendFunc(ZrMaterial::BlendFunc func) { m_eAlphaDstBlend = func; }
    ZrMaterial::BlendFunc GetAlphaDstBlendFunc() const { return m_eAlphaDstBlend; }
    void SetColor(const ZrColorAlpha& color) { m_kColor = color; }
    ZrColorAlpha GetColor() const { return m_kColor; }
    // The colour drawn and keyed: each channel within 0..1, so that a key never names two different bakes.
    ZrColorAlpha GetDrawnColor() const { return ZrColorAlpha(m_kColor).Clamp(); }
    // The texture baker's layers built in code load for the end of the load.
    void SetLoadFlags() { m_uLoadFlags = ZrTextureManager::LT_FLUSH_END_LOAD; }
    u32 GetLoadFlags() const { return m_uLoadFlags; }
    ZrTexture* GetLoadedTexture() const { return m_kTexture.Get(); }

private:
    ZrMaterial::BlendFunc m_eSrcBlend = ZrMaterial::BLEND_SRC_ALPHA;
    ZrMaterial::BlendFunc m_eDstBlend = ZrMaterial::BLEND_INV_SRC_ALPHA;
    ZrMaterial::BlendFunc m_eAlphaSrcBlend = ZrMaterial::BLEND_ONE;
    ZrMaterial::BlendFunc m_eAlphaDstBlend = ZrMaterial::BLEND_INV_SRC_ALPHA;
    ZrColorAlpha m_kColor;
    ZrPath m_kTexturePath;
    u32 m_uLoadFlags = 0;
    ZrRefPtr<ZrTexture> m_kTexture;
};
