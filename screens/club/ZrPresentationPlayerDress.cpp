// ZrPresentationPlayerDress: the squad's kit colours read and put on the kit model's parts.
#include "screens/club/ZrPresentationPlayerDress.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

#include <cstring>
#include <string>

namespace
{
// Byte offsets of colour slots 0 (the shirt's base), 10 (the shorts') and 16 (the socks') in a stored kit.
constexpr u32 SHIRT_BYTE = 8, SHORTS_BYTE = 28, SOCKS_BYTE = 40, KIT_COLOUR_BYTES = 42;

bool EndsWith(const std::string& name, const char* tail)
{
    const size_t n = std::strlen(tail);
    return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
}
// A row id read from a saved description or a list is a record handle of another run, perhaps: it is read only when
// it names a live row of the players' table.
bool IsPlayerRecord(u32 record)
{
    const ZrDataTable* table = ZrPlayersDataTable::GetBound();
    if (!table || record == 0)
        return false;
    for (u32 slot = 0, count = table->GetRowCount(); slot < count; ++slot)
        if (table->GetRowAt(slot).m_uRecord == record)
            return true;
    return false;
}
// One texel of the kit's colour: a part that prints texts takes its colour from its base map, so that the decal
// over it keeps the text's own colour (the material's colour would tint both).
EnSourceTexture* MakeKitTexture(const ZrColor& colour)
{
    auto byte = [](f32 v) { return u8(v <= 0.0f ? 0 : v >= 1.0f ? 255 : u32(v * 255.0f + 0.5f)); };
    const u8 texel[4] = {byte(colour.m_fR), byte(colour.m_fG), byte(colour.m_fB), 0xFF};
    EnSourceTexture::Shape shape;
    shape.m_uWidth = shape.m_uHeight = 1;
    shape.m_kFormat.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    return EnSourceTexture::Create(shape, texel, sizeof(texel), EnTexture::ms_kDefaultPreferences);
}

// The part's decals over a base map of the kit's colour, in a property of the part's own; null when the part
// prints nothing or the texture cannot be made.
EnTexturingProperty* DecalsOverKit(const EnTexturingProperty* old, const ZrColor& colour)
{
    if (!old || old->GetDecalCount() == 0)
        return nullptr;
    EnPointer<EnSourceTexture> texture(MakeKitTexture(colour));
    if (!texture)
        return nullptr;
    EnTexturingProperty* property = new EnTexturingProperty();
    property->SetApplyMode(old->GetApplyMode());
    property->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(texture, 0));
    for (u32 decal = 0; decal < old->GetDecalCount(); ++decal)
        if (const EnTexturingProperty::Map* map = old->GetMap(EnTexturingProperty::DECAL_BASE + decal))
            property->SetDecalMap(decal, map->Copy());
    return property;
}
} // namespace

bool ZrPresentationPlayerDress::GetKitColours(const ZrPlayerData& player, Colours& out)
{
    return !player.IsNull() && GetKitColours(player, 0, player.IsFirstRoleGoalkeeper(), out);
}

bool ZrPresentationPlayerDress::GetKitColours(const ZrPlayerData& player, u32 kit, bool goalkeeper, Colours& out)
{
    if (player.IsNull() || !player.HasSquad() || kit > 1)
        return false;
    const ZrSquadData squad = player.GetSquad();
    if (squad.IsNull())
        return false;
    const u32 record = squad.GetRecord();
    using Table = ZrSquadsDataTable;
    const ZrDataBlock block = kit == 0 ? (goalkeeper ? Table::GetKit1G(record) : Table::GetKit1(record))
                                       : (goalkeeper ? Table::GetKit2G(record) : Table::GetKit2(record));
    if (!block.m_pBytes || block.m_uLength < KIT_COLOUR_BYTES)
        return false;
    out.m_kShirt = ZrSquadData::DecodeKitColour(block.m_pBytes + SHIRT_BYTE);
    out.m_kShorts = ZrSquadData::DecodeKitColour(block.m_pBytes + SHORTS_BYTE);
    out.m_kSocks = ZrSquadData::DecodeKitColour(block.m_pBytes + SOCKS_BYTE);
    return true;
}

u32 ZrPresentationPlayerDress::Dress(EnAVObject* object, const Colours& colours)
{
    if (!object)
        return 0;
    if (EnNode* node = EnDynamicCast<EnNode>(object)) {
        u32 dressed = 0;
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            dressed += Dress(node->GetAt(i), colours);
        if (dressed)
            node->UpdateProperties();
        return dressed;
    }
    const char* text = object->GetName();
    const std::string name = text ? text : "";
    const ZrColor* colour = EndsWith(name, "PlayerShortTShirt") ? &colours.m_kShirt
                            : EndsWith(name, "PlayerShorts")    ? &colours.m_kShorts
                            : EndsWith(name, "LongSocks")       ? &colours.m_kSocks
                                                                : nullptr;
    if (!colour)
        return 0;
    // New properties of the part's own: the model's clone may share its properties with the scene file's.
    EnPointer<EnMaterialProperty> material(new EnMaterialProperty());
    if (const auto* old = static_cast<const EnMaterialProperty*>(object->GetProperty(EnProperty::MATERIAL))) {
        material->SetSpecularColor(old->GetSpecularColor());
        material->SetShineness(old->GetShineness());
        material->SetAlpha(old->GetAlpha());
        object->RemoveProperty(EnProperty::MATERIAL);
    }
    EnPointer<EnTexturingProperty> decals(
        DecalsOverKit(static_cast<const EnTexturingProperty*>(object->GetProperty(EnProperty::TEXTURING)), *colour));
    // The red key texture goes: the colour is the kit's, in the material or, under printed texts, in the base map.
    const EnColor kit = decals ? EnColor(1.0f, 1.0f, 1.0f) : EnColor(colour->m_fR, colour->m_fG, colour->m_fB);
    material->SetDiffuseColor(kit);
    material->SetAmbientColor(kit);
    material->SetEmittance(EnColor(0.0f, 0.0f, 0.0f));
    object->AddProperty(material);
    object->RemoveProperty(EnProperty::TEXTURING);
    if (decals)
        object->AddProperty(decals);
    return 1;
}

u32 ZrPresentationPlayerDress::DressPlayer(ZrEntity* entity, const ZrPlayerData& player)
{
    return DressModel(entity ? entity->GetSceneObject() : nullptr, player);
}

u32 ZrPresentationPlayerDress::DressModel(ZrSceneObject* object, const ZrPlayerData& player)
{
    return DressModelInKit(object, player, 0, !player.IsNull() && player.IsFirstRoleGoalkeeper());
}

u32 ZrPresentationPlayerDress::DressModelInKit(ZrSceneObject* object, const ZrPlayerData& player, u32 kit,
                                               bool goalkeeper)
{
    Colours colours;
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root || !root->GetEngineObject() || !GetKitColours(player, kit, goalkeeper, colours))
        return 0;
    EnAVObject* engine = root->GetEngineObject();
    const u32 dressed = Dress(engine, colours);
    engine->UpdateProperties();
    return dressed;
}

u32 ZrPresentationPlayerDress::DressFromParameters(ZrEntity* entity, const ZrParameterTable* parameters)
{
    ZrString16 row;
    if (!entity || !parameters || !parameters->GetParam(ZrString8("playerRowId"), &row, nullptr))
        return 0;
    const char16_t* text = row.CStr();
    if (text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        text += 2;
    u32 record = 0, digits = 0;
    for (; *text; ++text, ++digits) {
        const char16_t c = *text;
        const u32 digit = c >= u'0' && c <= u'9'   ? u32(c - u'0')
                          : c >= u'a' && c <= u'f' ? u32(c - u'a' + 10)
                          : c >= u'A' && c <= u'F' ? u32(c - u'A' + 10)
                                                   : 16u;
        if (digit == 16u || digits == 8)
            return 0;
        record = record * 16 + digit;
    }
    if (!IsPlayerRecord(record)) {
        ZR_LOG_ERROR("ZrPresentationPlayerDress: playerRowId %s names no player\n", ZrToUtf8(row).CStr());
        return 0;
    }
    return DressPlayer(entity, ZrPlayerData(record));
}
