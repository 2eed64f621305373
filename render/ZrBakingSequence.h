// ZrBakingSequence: the scripts' way to compose a texture from layers (a kit colour map of a base picture, coloured
// masks and dark maps) by index and bake it asynchronously through a texture baker and a baked-texture loader; the
// dark maps can be split off into a second sequence. The kit editor puts its texture on a material map.
#pragma once

#include "app/ZrTexture.h"
#include "core/ZrColor.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "render/ZrBakingOptions.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTextureLayer.h"

#include <map>

class ZrTaskContext;

class ZrBakingSequence : public ZrRefObjectShutdown
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBakingSequence() = default;

    void SetSize(i32 width, i32 height)
    {
        m_iWidth = width;
        m_iHeight = height;
    }
    i32 GetWidth() const { return m_iWidth; }
    i32 GetHeight() const { return m_iHeight; }
    void SetFormat(ZrBakingOptions::Format format) { m_eFormat = format; }
    ZrBakingOptions::Format GetFormat() const { return m_eFormat; }
    void SetBackGroundColor(const ZrColorAlpha& color) { m_kBackground = color; }
    const ZrColorAlpha& GetBackGroundColor() const { return m_kBackground; }

    // Every insertion keeps an entry that exists: the new layer is dropped then.
    void PushLayer(i32 index, ZrTextureLayer* layer);
    void PushDefaultLayer(i32 index, const ZrPath& texture);
    void PushMaskLayer(i32 index, const ZrPath& texture, const ZrColorAlpha& color);
    // Two layers, at index and index + 1.
    void PushMultiply2xLayer(i32 index, const ZrPath& texture, const ZrColorAlpha& color);
    void PushDarkMapLayer(i32 index, const ZrPath& texture);
    // The dark maps move to the target (plain copies of the default layers go with them); a positive split index
    // empties this sequence's entries below it, a negative one those at or above its magnitude.
    bool SplitDarkMapLayers(ZrBakingSequence* target, i32 splitIndex);
    // Bakes the non-empty layers in ascending index; the texture is the cached result or a placeholder that fills in.
    void Bake(ZrTaskContext* context, bool exportEnabled);
    // Whether a bake can run here: the bake manager, the texture manager and the texture utilities exist (a program
    // without a renderer has none; its scripts keep their textures).
    bool CanBake() const;
    // Map entries, the emptied ones included.
    i32 GetLayersCount() const { return i32(m_kLayers.size()); }
    ZrTextureLayer* GetLayer(i32 index) const;
    bool HasEntry(i32 index) const { return m_kLayers.count(index) != 0; }
    ZrTexture* GetTexture() const { return m_kTexture.Get(); }
    // A texture handed in by its maker (the kit editor's tests).
    void SetTexture(ZrTexture* texture) { m_kTexture = texture; }

    // Drops the texture and empties the map.
    void OnShutdown() override;

private:
    static ZrRefPtr<ZrDefaultTextureLayer> MakeLayer(const ZrPath& texture, u32 src, u32 dst, u32 alphaSrc,
                                                     u32 alphaDst, const ZrColorAlpha& color);

    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
    ZrBakingOptions::Format m_eFormat = ZrBakingOptions::FORMAT_DXT1C;
    ZrColorAlpha m_kBackground{1.0f, 1.0f, 1.0f, 0.0f};
    std::map<i32, ZrRefPtr<ZrTextureLayer>> m_kLayers;
    ZrRefPtr<ZrTexture> m_kTexture;
};
