// ZrKitEditorMaterial: the copy, the map switches and the replacement colours.
#include "render/ZrKitEditorMaterial.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorMaterial, "ZrKitEditorMaterial", ZrMaterial, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrKitEditorMaterial, 6, nullptr)

ZrKitEditorMaterial::ZrKitEditorMaterial()
{
    for (auto& map : m_akColors)
        for (ZrColorAlpha& color : map)
            color = ZrColorAlpha(0.0f, 0.0f, 0.0f, 1.0f);
}

void ZrKitEditorMaterial::CopyFrom(const ZrMaterial& material)
{
    SetAmbientColor(material.GetAmbientColor());
    SetEmittanceColor(material.GetEmittanceColor());
    SetDiffuseColor(material.GetDiffuseColor());
    SetSpecularEnabled(material.IsSpecularEnabled());
    SetSpecularColor(material.GetSpecularColor());
    SetSpecularShineness(material.GetSpecularShineness());
    SetAlpha(material.GetAlpha());
    SetAlphaBlendingEnabled(material.IsAlphaBlendingEnabled());
    SetSrcBlendFunc(material.GetSrcBlendFunc());
    SetDstBlendFunc(material.GetDstBlendFunc());
    SetAlphaTestingEnabled(material.IsAlphaTestingEnabled());
    SetAlphaTestFunc(material.GetAlphaTestFunc());
    SetAlphaTestRef(material.GetAlphaTestRef());
    SetTextureApplyMode(material.GetTextureApplyMode());
    SetZTestEnabled(material.IsZTestEnabled());
    SetZWriteEnabled(material.IsZWriteEnabled());
    SetZTestFunc(material.GetZTestFunc());
    SetForcePerPixelLighting(material.GetForcePerPixelLighting());
    for (u32 i = 0; i < MAP_COUNT; ++i) {
        const TexMap map = static_cast<TexMap>(i);
        ZrRefPtr<ZrTexture> texture = material.GetTexture(map);
        if (!texture)
            continue;
        SetTexture(map, texture.Get());
        u32 value = 0;
        if (material.GetTextureUvSet(map, value))
            SetTextureUvSet(map, value);
        TexClampMode clamp;
        if (material.GetTextureClampMode(map, clamp))
            SetTextureClampMode(map, clamp);
        TexFilterMode filter;
        if (material.GetTextureFilterMode(map, filter))
            SetTextureFilterMode(map, filter);
        if (material.GetTextureMaxAnisotropy(map, value))
            SetTextureMaxAnisotropy(map, value);
    }
}

void ZrKitEditorMaterial::SetMapEnabled(u32 map, bool enabled)
{
    if (map < MAP_COUNT)
        m_abMapEnabled[map] = enabled;
}

void ZrKitEditorMaterial::SetColor(u32 map, u32 channel, const ZrColorAlpha& color)
{
    if (map >= MAP_COUNT || channel >= CHANNEL_COUNT) {
        ZR_LOG_ERROR("ZrKitEditorMaterial::SetColor: there is no channel %u of map %u\n", channel, map);
        return;
    }
    m_akColors[map][channel] = color;
    ++m_uColorWrites;
}

ZrColorAlpha ZrKitEditorMaterial::GetColor(u32 map, u32 channel) const
{
    if (map >= MAP_COUNT || channel >= CHANNEL_COUNT)
        return ZrColorAlpha(0.0f, 0.0f, 0.0f, 1.0f);
    return m_akColors[map][channel];
}
