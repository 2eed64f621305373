// EnCommonMaterialLibrary: the descriptions, creation by name, the shared description position and the library's
// registration.
#include "engine/material/EnCommonMaterialLibrary.h"

#include "engine/main/EnStaticDataManager.h"
#include "engine/material/AdditiveLightMapsMaterial.h"
#include "engine/material/EnFlatWireframeMaterial.h"
#include "engine/material/TextureBlendMaterial.h"

#include <cstdio>
#include <cstring>

EnCommonMaterialLibrary* EnCommonMaterialLibrary::ms_pkInstance = nullptr;
bool EnCommonMaterialLibrary::ms_bStarted = false;
u32 EnCommonMaterialLibrary::ms_uDescriptionPosition = 0;

namespace
{
u32 s_uCommonMaterialRegistrations = 0;

constexpr u32 BONES_PER_PARTITION = 30;
// The effect-annotation parser's code of the method "ATI", and its default source set.
constexpr u32 NBT_METHOD_ATI = 0x3000;
constexpr u16 NBT_SOURCE_UV_DEFAULT = 0xFFFF;

const char* const NAMES[EnCommonMaterialLibrary::MATERIAL_COUNT] = {
    EnFlatWireframeMaterial::NAME, TextureBlendMaterial::NAME, AdditiveLightMapsMaterial::NAME};
} // namespace

EnCommonMaterialSDM::EnCommonMaterialSDM()
{
    if (s_uCommonMaterialRegistrations++ == 0)
        EnStaticDataManager::AddLibrary("EnCommonMaterial", &EnCommonMaterialLibrary::Initialize,
                                        &EnCommonMaterialLibrary::Shutdown, "EnMesh EnSluice EnMain");
}

EnCommonMaterialLibrary::EnCommonMaterialLibrary() : EnMaterialLibrary(EnFixedString("EnCommonMaterialLibrary"))
{
    static const char* const HELP[MATERIAL_COUNT] = {
        "Material that renders in wireframe with no lighting. It can safely handle skinned and unskinned rendering.",
        "Adds the ability to blend 4 textures(BlendMap0 - BlendMap3) by a 5th texture(ControlMap). The RGBA values "
        "of the control map define the weights for the BlendMaps. (R = BlendMap0, G = BlendMap1, B = BlendMap2, A = "
        "BlendMap3).",
        "Material that adds the capability of additive projected light maps, instead of the default standard "
        "material behavior."};
    for (u32 i = 0; i < MATERIAL_COUNT; ++i) {
        EnMaterialDesc* pkDesc = new EnMaterialDesc;
        pkDesc->SetName(EnFixedString(NAMES[i]));
        pkDesc->SetFlag(true);
        if (i == 1) {
            pkDesc->SetNBTMethod(NBT_METHOD_ATI);
            pkDesc->SetNBTSourceUV(NBT_SOURCE_UV_DEFAULT);
        }
        pkDesc->SetHelpText(HELP[i]);
        pkDesc->SetBonesPerPartition(BONES_PER_PARTITION);
        m_apkDescriptions[i] = pkDesc;
    }
    // The texture blend's five custom-map slots.
    for (u32 uSlot = 0; uSlot <= TextureBlendMaterial::CONTROL_MAP_SLOT; ++uSlot) {
        char acName[16];
        if (uSlot < TextureBlendMaterial::BLEND_MAP_COUNT)
            std::snprintf(acName, sizeof(acName), "BlendMap%d", int(uSlot));
        else
            std::snprintf(acName, sizeof(acName), "ControlMap");
        EnShaderAttributeDesc* pkAttribute = new EnShaderAttributeDesc;
        pkAttribute->SetName(acName);
        pkAttribute->SetType(EnShaderAttributeDesc::TYPE_TEXTURE);
        pkAttribute->SetSecondaryFlag(false);
        pkAttribute->SetValue_Texture(uSlot, nullptr);
        m_apkDescriptions[1]->AddAttribute(pkAttribute);
    }
}

EnCommonMaterialLibrary::~EnCommonMaterialLibrary()
{
    for (EnMaterialDesc*& rpkDesc : m_apkDescriptions) {
        delete rpkDesc;
        rpkDesc = nullptr;
    }
}

EnMaterial* EnCommonMaterialLibrary::GetMaterial(const char* pcName)
{
    if (!pcName)
        return nullptr;
    if (std::strcmp(pcName, NAMES[0]) == 0)
        return new EnFlatWireframeMaterial;
    if (std::strcmp(pcName, NAMES[1]) == 0)
        return new TextureBlendMaterial(true);
    if (std::strcmp(pcName, NAMES[2]) == 0)
        return new AdditiveLightMapsMaterial(true);
    return nullptr;
}

const char* EnCommonMaterialLibrary::GetMaterialName(u32 uIndex)
{
    return uIndex < MATERIAL_COUNT && m_apkDescriptions[uIndex] ? m_apkDescriptions[uIndex]->GetName().GetString()
                                                                 : nullptr;
}

EnMaterialDesc* EnCommonMaterialLibrary::GetFirstDescription()
{
    ms_uDescriptionPosition = 0;
    EnCommonMaterialLibrary* pkInstance = GetInstance();
    return pkInstance ? pkInstance->m_apkDescriptions[0] : nullptr;
}

EnMaterialDesc* EnCommonMaterialLibrary::GetNextDescription()
{
    // The position stops one past the last, so later calls stay null.
    if (ms_uDescriptionPosition < MATERIAL_COUNT)
        ++ms_uDescriptionPosition;
    EnCommonMaterialLibrary* pkInstance = GetInstance();
    return pkInstance && ms_uDescriptionPosition < MATERIAL_COUNT
               ? pkInstance->m_apkDescriptions[ms_uDescriptionPosition]
               : nullptr;
}

void EnCommonMaterialLibrary::Initialize()
{
    if (ms_bStarted)
        return;
    ms_bStarted = true;
    GetInstance();
}

void EnCommonMaterialLibrary::Shutdown()
{
    if (!ms_bStarted)
        return;
    ms_bStarted = false;
    EnCommonMaterialLibrary* pkInstance = ms_pkInstance;
    ms_pkInstance = nullptr;
    if (pkInstance)
        pkInstance->DecRefCount();
}

EnCommonMaterialLibrary* EnCommonMaterialLibrary::GetInstance()
{
    // The process-wide reference, dropped by the stop.
    if (!ms_pkInstance) {
        ms_pkInstance = new EnCommonMaterialLibrary;
        ms_pkInstance->IncRefCount();
    }
    return ms_pkInstance;
}
