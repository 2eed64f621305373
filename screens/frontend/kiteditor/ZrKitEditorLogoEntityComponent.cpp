// ZrKitEditorLogoEntityComponent: the logo code's bits and text, the movie and its texture, the shapes, the movie
// functions and the visibility state machine.
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <cstring>
#include <vector>

namespace
{
ZR_SETTING_UCS2(s_strLogoSwf, "ZR_KIT_EDITOR_LOGO_SWF", ZrSettings::CATEGORY_TUNABLE,
                u"Flash\\Gui\\Character\\ZrGuiTeamLogo.swf");
ZR_SETTING_ASCII(s_strShapeModels, "ZR_KIT_EDITOR_LOGO_SHAPE_MODELS", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strLogoDefaultCode, "ZR_KIT_EDITOR_LOGO_DEFAULT_CODE", ZrSettings::CATEGORY_TUNABLE, "");
// Declared with the component; scripts may read it.
ZR_SETTING_ASCII(s_strLogoPatternCodes, "ZR_KIT_EDITOR_LOGO_PATTERN_CODES", ZrSettings::CATEGORY_TUNABLE, "");

using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;

i32 HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorLogoEntityComponent, "ZrKitEditorLogoEntityComponent", ZrComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorLogoEntityComponent, 6, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrKitEditorLogoEntityComponent::GenerationCode, "ZrKitEditorLogoEntityComponent::GenerationCode",
                     ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorLogoEntityComponent_GenerationCode, 0,
                     nullptr)

//-----------------------------------------------------------------------------
// the logo code
//-----------------------------------------------------------------------------

LogoCode::GenerationCode()
{
    std::memset(m_auData, 0, sizeof(m_auData));
}

bool LogoCode::operator==(const GenerationCode& other) const
{
    return std::memcmp(m_auData, other.m_auData, BYTES) == 0;
}

u32 LogoCode::GetValueFromBuffer(u32 offset, u32 count) const
{
    if (count < 1 || count > 32 || offset > BITS || count > BITS - offset) {
        ZR_LOG_ERROR("ZrKitEditorLogoEntityComponent::GenerationCode: no field of %u bits at bit %u\n", count, offset);
        return 0;
    }
    u32 value = 0;
    for (u32 bit = offset; bit < offset + count; ++bit)
        value = (value << 1) | ((m_auData[bit / 8] >> (7 - bit % 8)) & 1u);
    return value;
}

void LogoCode::SetValueToBuffer(u32 offset, u32 count, u32 value)
{
    if (count < 1 || count > 32 || offset > BITS || count > BITS - offset) {
        ZR_LOG_ERROR("ZrKitEditorLogoEntityComponent::GenerationCode: no field of %u bits at bit %u\n", count, offset);
        return;
    }
    for (u32 i = 0; i < count; ++i) {
        const u32 bit = offset + i;
        const u8 mask = static_cast<u8>(1u << (7 - bit % 8));
        if ((value >> (count - 1 - i)) & 1u)
            m_auData[bit / 8] |= mask;
        else
            m_auData[bit / 8] &= static_cast<u8>(~mask);
    }
}

ZrColorAlpha LogoCode::GetLogoColor(u32 index) const
{
    return ZrKitEditorPlayerEntityComponent::GenerationCode::FromColor565(GetValueFromBuffer(16 * (index + 1), 16));
}

void LogoCode::SetLogoColor(u32 index, const ZrColorAlpha& color)
{
    SetValueToBuffer(16 * (index + 1), 16, ZrKitEditorPlayerEntityComponent::GenerationCode::ToColor565(color));
}

u32 LogoCode::GetSymbol(u32 layer) const
{
    return layer >= 1 && layer <= LAYER_COUNT ? GetValueFromBuffer(248 + 8 * layer, 8) : NO_SYMBOL;
}

void LogoCode::SetSymbol(u32 layer, u32 symbol)
{
    if (layer >= 1 && layer <= LAYER_COUNT)
        SetValueToBuffer(248 + 8 * layer, 8, symbol & 0xFFu);
}

ZrColorAlpha LogoCode::GetOutline() const
{
    if (GetValueFromBuffer(OUTLINE_BIT, 4) == NO_OUTLINE)
        return ZrColorAlpha(0.0f, 0.0f, 0.0f, 0.0f);
    return GetLogoColor(OUTLINE_SLOT);
}

void LogoCode::SetOutline(const ZrColorAlpha& color)
{
    SetLogoColor(OUTLINE_SLOT, color);
    SetValueToBuffer(OUTLINE_BIT, 4, color.m_fA >= 0.5f ? OUTLINE_SLOT : NO_OUTLINE);
}

bool LogoCode::FromText(const char* text, GenerationCode& code)
{
    const size_t length = text ? std::strlen(text) : 0;
    bool ok = length == 2 + 2 * BYTES && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    GenerationCode read;
    for (u32 i = 0; ok && i < BYTES; ++i) {
        const i32 high = HexDigit(text[2 + 2 * i]), low = HexDigit(text[3 + 2 * i]);
        ok = high >= 0 && low >= 0;
        read.m_auData[i] = static_cast<u8>((high << 4) | (low & 15));
    }
    if (!ok) {
        ZR_LOG_WARNING("A logo code must be 0x and %u hexadecimal digits; \"%.16s\" is refused\n", 2 * BYTES,
                       text ? text : "");
        return false;
    }
    code = read;
    return true;
}

ZrString8 LogoCode::ToText() const
{
    static const char HEX[] = "0123456789ABCDEF";
    char text[2 + 2 * BYTES + 1] = "0x";
    for (u32 i = 0; i < BYTES; ++i) {
        text[2 + 2 * i] = HEX[m_auData[i] >> 4];
        text[3 + 2 * i] = HEX[m_auData[i] & 15];
    }
    text[2 + 2 * BYTES] = '\0';
    return ZrString8(text);
}

//-----------------------------------------------------------------------------
// the component
//-----------------------------------------------------------------------------

ZrKitEditorLogoEntityComponent::ZrKitEditorLogoEntityComponent() = default;

ZrKitEditorLogoEntityComponent::~ZrKitEditorLogoEntityComponent()
{
    if (m_pMovie && ZrFlashManager::Get())
        ZrFlashManager::Get()->DestroyMovie(m_pMovie);
}

ZrModel* ZrKitEditorLogoEntityComponent::GetModel() const
{
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    return owner ? ZrRttiKindCast<ZrModel>(owner->GetSceneObject()) : nullptr;
}

bool ZrKitEditorLogoEntityComponent::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    m_kShapeNames.clear();
    const std::string shapes = s_strShapeModels.CStr();
    if (!shapes.empty())
        for (const std::string& line :
             ZrKitEditorSettingText::Split(shapes.c_str(), '\n', MAX_SHAPES, "ZR_KIT_EDITOR_LOGO_SHAPE_MODELS"))
            m_kShapeNames.push_back(ZrString8(line.c_str()));
    // The menu's kit scene builds the logo from its scene graph alone: its shape meshes are wrapped by name, so
    // that the movie's texture can go on their materials.
    if (ZrModel* model = GetModel())
        for (const ZrString8& name : m_kShapeNames)
            ZrKitEditorPlayerEntityComponent::WrapGraphMesh(model, name);
    m_uVisibilityState = VISIBILITY_ATTACHED | (m_uVisibilityState & 1u);
    if (s_strLogoDefaultCode.Length() != 0)
        GenerationCode::FromText(s_strLogoDefaultCode.CStr(), m_kCode);
    return true;
}

bool ZrKitEditorLogoEntityComponent::OnTargetDetach(bool bulk)
{
    if (m_pMovie) {
        if (ZrFlashManager::Get())
            ZrFlashManager::Get()->DestroyMovie(m_pMovie);
        m_pMovie = nullptr;
    }
    return ZrComponent::OnTargetDetach(bulk);
}

bool ZrKitEditorLogoEntityComponent::LoadMovie()
{
    const ZrPath path{ZrString16(s_strLogoSwf)};
    ZrFlashManager* flash = ZrFlashManager::Get();
    // A transparent texture, cleared before each draw, so that the slab cuts away all but the crest (an opaque one
    // showed the crest on a black square).
    ZrFlashRenderedTexture* movie =
        flash ? flash->CreateTextureMovie(path, TEXTURE_SIZE, TEXTURE_SIZE, 0.0f, 1.0f) : nullptr;
    if (!movie) {
        ZR_LOG_ERROR("Unable to load swf file %s\n", ZrToUtf8(path).CStr());
        return false;
    }
    if (m_pMovie && m_pMovie != movie)
        flash->DestroyMovie(m_pMovie);
    m_pMovie = movie;
    m_pMovie->SetVisible(true);
    m_pMovie->AdvanceNow();
    if (ZrModel* model = GetModel())
        for (const ZrString8& name : m_kShapeNames)
            if (ZrMesh* mesh = model->GetMeshByName(name))
                if (ZrMaterial* material = mesh->GetMaterial())
                    material->SetTexture(ZrMaterial::BASE_MAP, m_pMovie->GetTexture());
    ApplyShape();
    ApplyLogoToMovie();
    return true;
}

void ZrKitEditorLogoEntityComponent::SetLogoGenerationCode(const GenerationCode& code)
{
    if (code == m_kCode)
        return;
    m_kCode = code;
    ApplyShape();
    ApplyLogoToMovie();
}

void ZrKitEditorLogoEntityComponent::ApplyShape()
{
    ZrModel* model = GetModel();
    if (!model)
        return;
    const u32 shape = m_kCode.GetShapeIndex();
    for (u32 i = u32(m_kShapeNames.size()); i-- > 0;)
        if (i != shape)
            if (ZrMesh* mesh = model->GetMeshByName(m_kShapeNames[i]))
                mesh->SetVisible(false);
    if (shape < m_kShapeNames.size())
        if (ZrMesh* mesh = model->GetMeshByName(m_kShapeNames[shape]))
            mesh->SetVisible(true);
}

void ZrKitEditorLogoEntityComponent::Invoke(const char* function, void* values, u32 count)
{
    m_kMovieCalls.push_back(ZrString8(function));
    m_pMovie->Invoke(ZrString8(function), static_cast<ZrFlashValue*>(values), count);
}

void ZrKitEditorLogoEntityComponent::ApplyLogoToMovie()
{
    if (!m_pMovie)
        return;
    std::vector<ZrFlashValue> parameters(6);
    ZrGuiTeamLogoNew::BuildLogoValue(m_kCode.m_auData, parameters[0]);
    const f32 numbers[5] = {0.5f, 0.5f, 1.0f, 1.0f, 0.0f};
    for (u32 i = 0; i < 5; ++i)
        parameters[1 + i].SetNumber(numbers[i]);
    ZrFlashValue array;
    array.SetArray(parameters);
    Invoke("ZrGuiTeamLogoSetLogoWithParams", &array, 1);
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    Invoke("ZrGuiTeamLogoSetShadeAlpha", &zero, 1);
    Invoke("ZrGuiTeamLogoSetBackground", nullptr, 0);
}

void ZrKitEditorLogoEntityComponent::Update(ZrUpdateContext& context)
{
    ZrComponent::Update(context);
    if (m_pMovie)
        m_pMovie->AdvanceNow();
    if (m_uVisibilityState == VISIBILITY_HIDDEN || m_uVisibilityState == VISIBILITY_SHOWN)
        return;
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!owner)
        return;
    const bool show = (m_uVisibilityState & 1u) != 0;
    owner->SetVisible(show);
    m_uVisibilityState = show ? VISIBILITY_SHOWN : VISIBILITY_HIDDEN;
}
