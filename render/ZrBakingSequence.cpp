// ZrBakingSequence: the layer map, the split of the dark maps, the bake and the script methods.
#include "render/ZrBakingSequence.h"

#include "app/ZrTextureManager.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBaker.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
// Blend functions of the four layer kinds (colour source, colour destination, alpha source, alpha destination).
constexpr u32 DEFAULT_BLEND[4] = {ZrMaterial::BLEND_SRC_ALPHA, ZrMaterial::BLEND_INV_SRC_ALPHA, ZrMaterial::BLEND_ONE,
                                  ZrMaterial::BLEND_INV_SRC_ALPHA};
constexpr u32 MULTIPLY_FIRST_BLEND[4] = {ZrMaterial::BLEND_SRC_ALPHA, ZrMaterial::BLEND_INV_SRC_ALPHA,
                                         ZrMaterial::BLEND_ZERO, ZrMaterial::BLEND_ZERO};
constexpr u32 MULTIPLY_SECOND_BLEND[4] = {ZrMaterial::BLEND_SRC_ALPHA, ZrMaterial::BLEND_ONE, ZrMaterial::BLEND_ZERO,
                                          ZrMaterial::BLEND_ZERO};
constexpr u32 DARK_MAP_BLEND[4] = {ZrMaterial::BLEND_ZERO, ZrMaterial::BLEND_SRC_COLOR, ZrMaterial::BLEND_ZERO,
                                   ZrMaterial::BLEND_ONE};

bool HasBlend(const ZrDefaultTextureLayer& layer, const u32 blend[4])
{
    return u32(layer.GetSrcBlendFunc()) == blend[0] && u32(layer.GetDstBlendFunc()) == blend[1] &&
           u32(layer.GetAlphaSrcBlendFunc()) == blend[2] && u32(layer.GetAlphaDstBlendFunc()) == blend[3];
}

void BuildBakingSequence(ZrRttiGenericClass* type)
{
    using C = ZrBakingSequence;
    ZrRttiRegisterMethod<C, &C::SetSize>(type, "SetSize");
    ZrRttiRegisterMethod<C, &C::GetWidth>(type, "GetWidth");
    ZrRttiRegisterMethod<C, &C::GetHeight>(type, "GetHeight");
    ZrRttiRegisterMethod<C, &C::SetFormat>(type, "SetFormat");
    ZrRttiRegisterMethod<C, &C::SetBackGroundColor>(type, "SetBackGroundColor");
    ZrRttiRegisterMethod<C, &C::PushLayer>(type, "PushLayer");
    ZrRttiRegisterMethod<C, &C::PushDefaultLayer>(type, "PushDefaultLayer");
    ZrRttiRegisterMethod<C, &C::PushMaskLayer>(type, "PushMaskLayer");
    ZrRttiRegisterMethod<C, &C::PushMultiply2xLayer>(type, "PushMultiply2xLayer");
    ZrRttiRegisterMethod<C, &C::PushDarkMapLayer>(type, "PushDarkMapLayer");
    ZrRttiRegisterMethod<C, &C::SplitDarkMapLayers>(type, "SplitDarkMapLayers");
    ZrRttiRegisterMethod<C, &C::Bake>(type, "Bake");
    ZrRttiRegisterMethod<C, &C::GetLayersCount>(type, "GetLayersCount");
    ZrRttiRegisterMethod<C, &C::GetTexture>(type, "GetTexture");
    // Last, so that the methods before it keep their order.
    ZrRttiRegisterMethod<C, &C::CanBake>(type, "CanBake");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakingSequence, "ZrBakingSequence", ZrRefObjectShutdown, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBakingSequence, 6, BuildBakingSequence)

ZrRefPtr<ZrDefaultTextureLayer> ZrBakingSequence::MakeLayer(const ZrPath& texture, u32 src, u32 dst, u32 alphaSrc,
                                                            u32 alphaDst, const ZrColorAlpha& color)
{
    ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer());
    layer->SetTexturePath(texture);
    layer->SetLoadFlags();
    layer->SetSrcBlendFunc(ZrMaterial::BlendFunc(src));
    layer->SetDstBlendFunc(ZrMaterial::BlendFunc(dst));
    layer->SetAlphaSrcBlendFunc(ZrMaterial::BlendFunc(alphaSrc));
    layer->SetAlphaDstBlendFunc(ZrMaterial::BlendFunc(alphaDst));
    layer->SetColor(color);
    return layer;
}

void ZrBakingSequence::PushLayer(i32 index, ZrTextureLayer* layer)
{
    m_kLayers.emplace(index, ZrRefPtr<ZrTextureLayer>(layer));
}

void ZrBakingSequence::PushDefaultLayer(i32 index, const ZrPath& texture)
{
    const u32* b = DEFAULT_BLEND;
    PushLayer(index, MakeLayer(texture, b[0], b[1], b[2], b[3], ZrColorAlpha()).Get());
}

void ZrBakingSequence::PushMaskLayer(i32 index, const ZrPath& texture, const ZrColorAlpha& color)
{
    const u32* b = DEFAULT_BLEND;
    PushLayer(index, MakeLayer(texture, b[0], b[1], b[2], b[3], color).Get());
}

void ZrBakingSequence::PushMultiply2xLayer(i32 index, const ZrPath& texture, const ZrColorAlpha& color)
{
    const u32* a = MULTIPLY_FIRST_BLEND;
    const u32* b = MULTIPLY_SECOND_BLEND;
    PushLayer(index, MakeLayer(texture, a[0], a[1], a[2], a[3], color).Get());
    PushLayer(index + 1, MakeLayer(texture, b[0], b[1], b[2], b[3], color).Get());
}

void ZrBakingSequence::PushDarkMapLayer(i32 index, const ZrPath& texture)
{
    const u32* b = DARK_MAP_BLEND;
    PushLayer(index, MakeLayer(texture, b[0], b[1], b[2], b[3], ZrColorAlpha()).Get());
}

ZrTextureLayer* ZrBakingSequence::GetLayer(i32 index) const
{
    const auto found = m_kLayers.find(index);
    return found == m_kLayers.end() ? nullptr : found->second.Get();
}

bool ZrBakingSequence::SplitDarkMapLayers(ZrBakingSequence* target, i32 splitIndex)
{
    if (!target || target == this)
        return false;
    target->m_iWidth = m_iWidth;
    target->m_iHeight = m_iHeight;
    target->m_eFormat = ZrBakingOptions::FORMAT_DXT1C;
    target->m_kBackground = ZrColorAlpha(1.0f, 1.0f, 1.0f, 1.0f);
    target->m_kTexture = nullptr;
    target->m_kLayers.clear();
    for (auto& entry : m_kLayers) {
        ZrTextureLayer* layer = entry.second.Get();
        if (layer && ZrRttiClass::IsKindOf(layer->GetRtti(), ZrDefaultTextureLayer::GetStaticRtti())) {
            ZrDefaultTextureLayer* plain = static_cast<ZrDefaultTextureLayer*>(layer);
            if (HasBlend(*plain, DARK_MAP_BLEND)) {
                target->PushLayer(entry.first, plain);
                entry.second = nullptr;
            } else if (HasBlend(*plain, DEFAULT_BLEND)) {
                const u32* b = DEFAULT_BLEND;
                target->PushLayer(entry.first,
                                  MakeLayer(plain->GetTexturePath(), b[0], b[1], b[2], b[3], ZrColorAlpha()).Get());
            }
        }
        if ((splitIndex > 0 && entry.first < splitIndex) || (splitIndex < 0 && entry.first >= -i64(splitIndex)))
            entry.second = nullptr;
    }
    return true;
}

void ZrBakingSequence::Bake(ZrTaskContext* context, bool exportEnabled)
{
    ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker());
    baker->SetSize(m_iWidth > 0 ? u32(m_iWidth) : 0, m_iHeight > 0 ? u32(m_iHeight) : 0);
    baker->SetFormat(m_eFormat);
    baker->SetBackgroundColor(m_kBackground.GetR(), m_kBackground.GetG(), m_kBackground.GetB(), m_kBackground.GetA());
    baker->SetQuality(ZrBakingOptions::QUALITY_DEFAULT);
    baker->SetExportEnabled(exportEnabled);
    for (const auto& entry : m_kLayers)
        baker->AddLayer(entry.second.Get());
    ZrRefPtr<ZrBakedTextureLoader> loader = ZrBakedTextureLoader::Create(baker.Get());
    m_kTexture = loader->GenerateTexture(context);
}

bool ZrBakingSequence::CanBake() const
{
    return ZrTextureBakerManager::Get() && ZrTextureManager::Instance() && ZrTextureUtils::Get();
}

void ZrBakingSequence::OnShutdown()
{
    m_kTexture = nullptr;
    m_kLayers.clear();
}
