// ZrKitEditorMaterial: the shared engine kit material with its kit layer step, and the reflected material that puts
// it and the layers' per-object values on a kit mesh.
#include "render/ZrKitEditorMaterial.h"

#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnMaterialInstance.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneClassIndex.h"

#include <string>

namespace
{
constexpr const char* LAYERS[] = {"Base", "Decal00", "Decal01", "Decal02"};
constexpr const char* CHANNELS[] = {"kColorR", "kColorG", "kColorB", "kColorK"};

EnPointer<ZrEnKitEditorMaterial>& SharedKit()
{
    static EnPointer<ZrEnKitEditorMaterial> s_spMaterial;
    return s_spMaterial;
}

EnFixedString ValueName(const char* prefix, u32 layer)
{
    return EnFixedString((std::string(prefix) + LAYERS[layer]).c_str());
}

// A per-object constant: the value is read from the object's extra data of that name.
EnMaterialResource* ObjectValue(EnFragmentMaterial::Context& kContext, const char* pcType, const char* pcSemantic,
                                const EnFixedString& kName)
{
    return kContext.m_spUniforms->AddOutputResource(EnFixedString(pcType), EnFixedString(pcSemantic),
                                                    EnFixedString(""), kName, 1,
                                                    EnMaterialResource::SOURCE_ATTRIBUTE);
}

bool KitFeed(EnFragmentMaterial::Context& kContext, EnMaterialResource* pkOutput, EnMaterialNode* pkNode,
          const char* pcVariable)
{
    return pkOutput && kContext.m_spGraph->ConnectByName(pkOutput, EnFixedString(pcVariable), pkNode);
}
} // namespace

//-----------------------------------------------------------------------------
// the engine material
//-----------------------------------------------------------------------------

const EnRTTI ZrEnKitEditorMaterial::ms_RTTI{"ZrEnKitEditorMaterial", &EnClassRecords::EnStandardMaterial};

ZrEnKitEditorMaterial::ZrEnKitEditorMaterial(ZrMaterialNodeLibraryCollector& collector)
    : EnStandardMaterial(nullptr, EnFixedString(NAME), VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, true)
{
    // The kit library first, so its fragment is found before any standard one of the name.
    for (u32 i = 0; i < collector.GetLibraryCount(); ++i)
        AddNodeLibrary(collector.GetLibrary(i));
    AddNodeLibrary(CreateNodeLibrary());
    EnStandardMaterial::AddDefaultFallbacks();
}

bool ZrEnKitEditorMaterial::Create()
{
    if (SharedKit())
        return true;
    ZrMaterialNodeLibraryCollector collector;
    if (!LoadMaterialNodeLibrary(collector, ZrPath(LIBRARY_PATH))) {
        ZR_LOG_ERROR("Error loading material library for ZrEnKitEditorMaterial\n");
        return false;
    }
    SharedKit() = new ZrEnKitEditorMaterial(collector);
    return true;
}

void ZrEnKitEditorMaterial::Release()
{
    SharedKit() = nullptr;
}

ZrEnKitEditorMaterial* ZrEnKitEditorMaterial::Get()
{
    return SharedKit();
}

bool ZrEnKitEditorMaterial::InsertKitSample(Context& kContext, u32 uMapKind, u32 uLayer, Resource* pkCoord,
                                            Resource*& rpkColor, Resource*& rpkOpacity)
{
    EnFixedString kTexture;
    u32 uInstance = 0;
    if (!pkCoord || !GetTextureNameAndIndex(uMapKind, kTexture, uInstance))
        return false;
    EnMaterialNode* pkNode = InsertFragment(kContext, FRAGMENT_NAME);
    if (!pkNode)
        return false;
    Resource* pkSampler = AddTextureSampler(kContext, kTexture.GetString(), 0, uInstance, 0);
    if (!KitFeed(kContext, pkCoord, pkNode, "TexCoord") || !KitFeed(kContext, pkSampler, pkNode, "Sampler") ||
        !KitFeed(kContext, kContext.m_spStatics->AddOutputConstant(EnFixedString("bool"), EnFixedString("(false)")),
              pkNode, "Saturate"))
        return false;
    for (u32 c = 0; c < ZrKitEditorMaterial::CHANNEL_COUNT; ++c)
        if (!KitFeed(kContext, ObjectValue(kContext, "float4", "Color", ValueName(CHANNELS[c], uLayer)), pkNode,
                  CHANNELS[c]))
            return false;
    if (!KitFeed(kContext, ObjectValue(kContext, "bool", "", ValueName("bEnable", uLayer)), pkNode, "bEnable"))
        return false;
    Resource* pkColor = pkNode->GetOutputResourceByVariableName(EnFixedString("ColorOut"));
    Resource* pkOpacity = nullptr;
    if (!pkColor || !InsertSplitColorAndOpacity(kContext, pkColor, pkColor, pkOpacity))
        return false;
    rpkColor = pkColor;
    rpkOpacity = pkOpacity;
    return true;
}

bool ZrEnKitEditorMaterial::InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor,
                                          Resource*& rpkOpacity, bool bAlphaOnly)
{
    Resource* pkColor = nullptr;
    Resource* pkOpacity = nullptr;
    if (!InsertKitSample(kContext, MAP_BASE, ZrKitEditorMaterial::LAYER_BASE, pkCoord, pkColor, pkOpacity))
        return false;
    if (!bAlphaOnly) {
        // The first colour is taken as it is, a later one is combined with what came before.
        if (rpkColor && !InsertMultiply(kContext, rpkColor, pkColor, pkColor))
            return false;
        rpkColor = pkColor;
    }
    if (pkOpacity) {
        if (rpkOpacity)
            return InsertMultiply(kContext, rpkOpacity, pkOpacity, rpkOpacity);
        rpkOpacity = pkOpacity;
    }
    return true;
}

bool ZrEnKitEditorMaterial::InsertDecalMap(Context& kContext, Resource* pkCoord, u32 uDecal, Resource*& rpkColor,
                                           Resource*)
{
    Resource* pkColor = nullptr;
    Resource* pkOpacity = nullptr;
    if (uDecal >= 3 ||
        !InsertKitSample(kContext, MAP_DECAL00 + uDecal, ZrKitEditorMaterial::LAYER_DECAL00 + uDecal, pkCoord, pkColor,
                         pkOpacity))
        return false;
    // The decal lies over the colour so far by its opacity, as the standard decal step lays its sample.
    if (!rpkColor) {
        rpkColor = pkColor;
        return true;
    }
    return InsertLerp(kContext, rpkColor, pkColor, pkOpacity, rpkColor);
}

//-----------------------------------------------------------------------------
// the reflected material
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorMaterial, "ZrKitEditorMaterial", ZrMaterial, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrKitEditorMaterial, 6, nullptr)

const char* ZrKitEditorMaterial::GetLayerName(u32 layer)
{
    return layer < LAYER_COUNT ? LAYERS[layer] : nullptr;
}

const char* ZrKitEditorMaterial::GetChannelName(u32 channel)
{
    return channel < CHANNEL_COUNT ? CHANNELS[channel] : nullptr;
}

u32 ZrKitEditorMaterial::GetLayerOfMap(u32 map)
{
    if (map == BASE_MAP)
        return LAYER_BASE;
    if (map >= DECAL0_MAP && map <= DECAL2_MAP)
        return LAYER_DECAL00 + (map - DECAL0_MAP);
    return LAYER_COUNT;
}

void ZrKitEditorMaterial::RemoveExtraData()
{
    EnAVObject* object = m_pMesh ? m_pMesh->GetEngineObject() : m_pkTarget;
    if (!object)
        return;
    for (u32 layer = 0; layer < LAYER_COUNT; ++layer) {
        for (u32 c = 0; c < CHANNEL_COUNT; ++c)
            object->RemoveExtraData(ValueName(CHANNELS[c], layer));
        object->RemoveExtraData(ValueName("bEnable", layer));
    }
}

bool ZrKitEditorMaterial::SetMesh(ZrMesh* mesh)
{
    RemoveExtraData();
    for (bool& enabled : m_abEnabled)
        enabled = false;
    if (!mesh)
        return ZrMaterial::SetMesh(nullptr);
    EnAVObject* object = mesh->GetEngineObject();
    EnRenderObject* geometry = EnDynamicCast<EnRenderObject>(object);
    ZrEnKitEditorMaterial* material = ZrEnKitEditorMaterial::Get();
    if (!geometry || !material)
        return false;
    const f32 zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool all = true;
    for (u32 layer = LAYER_COUNT; layer-- > 0;) {
        for (u32 c = 0; c < CHANNEL_COUNT; ++c)
            all = object->AddExtraData(ValueName(CHANNELS[c], layer), new EnFloatsExtraData(4, zero)) && all;
        all = object->AddExtraData(ValueName("bEnable", layer), new EnBooleanExtraData(false)) && all;
    }
    if (!all || !EnMaterialInstanceList::ApplyAndActivateMaterial(geometry, material, 0))
        return false;
    return ZrMaterial::SetMesh(mesh);
}

bool ZrKitEditorMaterial::SetLayerEnabled(u32 layer, bool enabled)
{
    EnAVObject* object = m_pMesh ? m_pMesh->GetEngineObject() : nullptr;
    if (!object || layer >= LAYER_COUNT)
        return false;
    auto* flag = EnDynamicCast<EnBooleanExtraData>(object->GetExtraData(ValueName("bEnable", layer)));
    if (!flag)
        return false;
    flag->SetValue(enabled);
    m_abEnabled[layer] = enabled;
    return true;
}

bool ZrKitEditorMaterial::SetLayerColor(u32 layer, u32 channel, const ZrColorAlpha& color)
{
    EnAVObject* object = m_pMesh ? m_pMesh->GetEngineObject() : nullptr;
    if (!object || layer >= LAYER_COUNT || channel >= CHANNEL_COUNT)
        return false;
    auto* values = EnDynamicCast<EnFloatsExtraData>(object->GetExtraData(ValueName(CHANNELS[channel], layer)));
    if (!values)
        return false;
    const f32 rgba[4] = {color.GetR(), color.GetG(), color.GetB(), color.GetA()};
    values->SetArray(4, rgba);
    return true;
}

void ZrKitEditorMaterial::CopyFrom(const ZrMaterial& other)
{
    for (u32 i = 0; i < MAP_COUNT; ++i) {
        const TexMap map = TexMap(i);
        SetTexture(map, other.GetTexture(map).Get());
        u32 uvSet = 0;
        if (other.GetTextureUvSet(map, uvSet))
            SetTextureUvSet(map, uvSet);
        TexClampMode clamp = WRAP_S_WRAP_T;
        if (other.GetTextureClampMode(map, clamp))
            SetTextureClampMode(map, clamp);
        TexFilterMode filter = FILTER_TRILERP;
        if (other.GetTextureFilterMode(map, filter))
            SetTextureFilterMode(map, filter);
        u32 anisotropy = 0;
        if (other.GetTextureMaxAnisotropy(map, anisotropy))
            SetTextureMaxAnisotropy(map, anisotropy);
    }
    SetAmbientColor(other.GetAmbientColor());
    SetEmittanceColor(other.GetEmittanceColor());
    SetDiffuseColor(other.GetDiffuseColor());
    SetSpecularEnabled(other.IsSpecularEnabled());
    SetSpecularColor(other.GetSpecularColor());
    SetSpecularShineness(other.GetSpecularShineness());
    SetAlpha(other.GetAlpha());
    SetAlphaBlendingEnabled(other.IsAlphaBlendingEnabled());
    SetSrcBlendFunc(other.GetSrcBlendFunc());
    SetDstBlendFunc(other.GetDstBlendFunc());
    SetAlphaTestingEnabled(other.IsAlphaTestingEnabled());
    SetAlphaTestFunc(other.GetAlphaTestFunc());
    SetAlphaTestRef(other.GetAlphaTestRef());
    SetTextureApplyMode(other.GetTextureApplyMode());
    SetZTestEnabled(other.IsZTestEnabled());
    SetZWriteEnabled(other.IsZWriteEnabled());
    SetZTestFunc(other.GetZTestFunc());
}
