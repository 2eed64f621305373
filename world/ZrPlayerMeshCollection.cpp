// ZrPlayerMeshCollection: the player code's layout, the descriptor's XML form and its completion from the game
// database, and their reflection.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// Typed for the accessors that take a dressing mode; its named constants join the collection's class once it is
// reflected.
ZrRttiEnumeratorType s_kDressingModeType("ZrPlayerMeshCollection::DressingMode", 4, RTTI_MODULE_GAME,
                                         CLASS_INDEX_ZrPlayerMeshCollection_DressingMode);

constexpr u8 GOALKEEPER_ROLE = 64;
constexpr u32 LOGO_BYTES = 48;

void BuildPlayerMeshCollection(ZrRttiGenericClass*)
{
}

void BuildPlayerGenerationCode(ZrRttiGenericClass* type)
{
    using C = ZrPlayerMeshCollection::GenerationCode;
    ZrRttiRegisterMethod<C, &C::GetDressingMode>(type, "GetDressingMode");
    ZrRttiRegisterMethod<C, &C::GetLogoFile>(type, "GetLogoFile");
    ZrRttiRegisterMethod<C, &C::GetSponsorFile>(type, "GetSponsorFile");
    ZrRttiRegisterMethod<C, &C::GetHeadData>(type, "GetHeadData");
    ZrRttiRegisterMethod<C, &C::GetColor565FromKitData>(type, "GetColor565FromKitData");
    ZrRttiRegisterMethod<C, &C::GetValueFromKitData>(type, "GetValueFromKitData");
    ZrRttiRegisterMethod<C, &C::GetShoes>(type, "GetShoes");
    ZrRttiRegisterMethod<C, &C::GetGloves>(type, "GetGloves");
    ZrRttiRegisterMethod<C, &C::GetBandage>(type, "GetBandage");
    ZrRttiRegisterMethod<C, &C::GetHat>(type, "GetHat");
    ZrRttiRegisterMethod<C, &C::GetGlasses>(type, "GetGlasses");
    ZrRttiRegisterMethod<C, &C::HasArmBand>(type, "HasArmBand");
    ZrRttiRegisterMethod<C, &C::HasArmsCovered>(type, "HasArmsCovered");
    ZrRttiRegisterMethod<C, &C::HasScrimmageVest>(type, "HasScrimmageVest");
    ZrRttiRegisterMethod<C, &C::HasTextsLogos>(type, "HasTextsLogos");
    ZrRttiRegisterMethod<C, &C::HasKitEditor>(type, "HasKitEditor");
    ZrRttiRegisterMethod<C, &C::HasGoalKeeperDress>(type, "HasGoalKeeperDress");
    ZrRttiRegisterMethod<C, &C::GetStrKitData>(type, "GetStrKitData");
}

void BuildPlayerMeshDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPlayerMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetPlayerGenerationCode>(type, "GetPlayerGenerationCode");
    ZrRttiRegisterMethod<D, &D::GetShirtNumber>(type, "GetShirtNumber");
    ZrRttiRegisterMethod<D, &D::GetPlayerName>(type, "GetPlayerName");
    ZrRttiRegisterMethod<D, &D::GetLogoCode>(type, "GetLogoCode");
    ZrRttiRegisterMethod<D, &D::HasGenerationCode>(type, "HasGenerationCode");
    ZrRttiRegisterMethod<D, &D::GetCodeValue>(type, "GetCodeValue");
}

const ZrConstString16 NAME_DRESSING_MODE(u"dressing_mode");
const ZrConstString16 NAME_TEAM_KIT(u"team_kit");
const ZrConstString16 NAME_PLAYER_ROW_ID(u"player_row_id");
const ZrConstString16 NAME_FORCE_GOALKEEPER(u"force_goalkeeper");
const ZrConstString16 NAME_SCRIMMAGE_VEST(u"scrimmage_vest");
const ZrConstString16 NAME_ARM_BAND(u"arm_band");
const ZrConstString16 NAME_ARMS_COVERED(u"arms_covered");
const ZrConstString16 NAME_SHIRT_NUMBER(u"shirt_number");
const ZrConstString16 NAME_PLAYER_NAME(u"player_name");
const ZrConstString16 NAME_BANDAGE(u"bandage");
const ZrConstString16 NAME_KIT_EDITOR(u"kit_editor");
const ZrConstString16 NAME_HAT(u"hat");
const ZrConstString16 NAME_GLASSES(u"glasses");

// An optional unsigned parameter; false (reported by the stream) for text that does not convert.
bool ReadUnsigned(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, u32 flag, u32& out, u32& params,
                  ZrString16* raw)
{
    if (!node->HasAttribute(name))
        return true;
    if (!stream.ReadIntegerAttribute(node, name, out, raw))
        return false;
    params |= flag;
    return true;
}

bool ReadSigned(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, u32 flag, i32& out, u32& params,
                ZrString16* raw, bool& given)
{
    given = node->HasAttribute(name);
    if (!given)
        return true;
    if (!stream.ReadSignedIntegerAttribute(node, name, out, raw))
        return false;
    params |= flag;
    return true;
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMeshCollection, "ZrPlayerMeshCollection", ZrHumanMeshCollection,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerMeshCollection, 6, BuildPlayerMeshCollection)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMeshCollection::Descriptor, "ZrPlayerMeshCollection::Descriptor",
                             ZrHumanMeshCollection::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerMeshCollection_Descriptor, 6, BuildPlayerMeshDescriptor)

ZrRttiGenericType* ZrRttiType<ZrPlayerMeshCollection::DressingMode>::Get()
{
    return &s_kDressingModeType;
}

ZR_RTTI_DEFINE_CLASS(ZrPlayerMeshCollection::GenerationCode, "ZrPlayerMeshCollection::GenerationCode",
                     ZrHumanMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrPlayerMeshCollection_GenerationCode, 0, BuildPlayerGenerationCode)

void ZrPlayerMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrPlayerMeshCollection::GenerationCode*
ZrPlayerMeshCollection::CopyKitGenerationCode(const ZrHumanMeshCollection::GenerationCode* source,
                                              GenerationCode* destination)
{
    if (source && destination)
        std::memcpy(destination->m_auData, source->m_auData, GenerationCode::BYTES);
    return destination;
}

//-----------------------------------------------------------------------------
// The player code
//-----------------------------------------------------------------------------

u64 ZrPlayerMeshCollection::GenerationCode::GetHeadData() const
{
    return (static_cast<u64>(GetValueFromBuffer(HEAD_DATA_BIT, 32)) << 32) | GetValueFromBuffer(HEAD_DATA_BIT + 32, 32);
}

void ZrPlayerMeshCollection::GenerationCode::SetHeadData(u64 head)
{
    for (u32 i = 0; i < 8; ++i)
        m_auData[HEAD_DATA_BIT / 8 + i] = static_cast<u8>(head >> (56 - 8 * i));
}

void ZrPlayerMeshCollection::GenerationCode::SetKitData(const u8* bytes, u32 count)
{
    const u32 copied = bytes ? std::min(count, KIT_BYTES) : 0;
    if (copied)
        std::memcpy(m_auData, bytes, copied);
    std::memset(m_auData + copied, 0, KIT_BYTES - copied);
}

void ZrPlayerMeshCollection::GenerationCode::SetFlag(u8 flag, bool on)
{
    if (on)
        m_auData[FLAGS_BYTE] |= flag;
    else
        m_auData[FLAGS_BYTE] &= static_cast<u8>(~flag);
}

void ZrPlayerMeshCollection::GenerationCode::GetColor565FromKitData(u32 offset, ZrColorAlpha& color) const
{
    const u32 v = GetValueFromBuffer(offset, 16);
    color = ZrColorAlpha(f32((v >> 11) & 31) / 31.0f, f32((v >> 5) & 63) / 63.0f, f32(v & 31) / 31.0f, 1.0f);
}

ZrString8 ZrPlayerMeshCollection::GenerationCode::GetStrKitData() const
{
    // The prefix is dropped: the kit's colours are passed as bare digits.
    const ZrString8 text = ZrHumanMeshCollection::GenerationCodeToText(m_auData, 24);
    return ZrString8(text.CStr() + 2);
}

//-----------------------------------------------------------------------------
// The descriptor
//-----------------------------------------------------------------------------

bool ZrPlayerMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    m_uGiven &= ~(GIVEN_SCRIPT | GIVEN_FUNCTION);
    if (!ZrHumanMeshCollection::Descriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    u32 dressing = m_eDressingMode;
    bool given = false;
    if (!ReadUnsigned(stream, node, NAME_DRESSING_MODE, PARAM_DRESSING_MODE, dressing, m_uParams,
                      &m_astrRaw[RAW_DRESSING_MODE]) ||
        !ReadUnsigned(stream, node, NAME_TEAM_KIT, PARAM_TEAM_KIT, m_uSquadKit, m_uParams, &m_astrRaw[RAW_TEAM_KIT]) ||
        !ReadUnsigned(stream, node, NAME_PLAYER_ROW_ID, PARAM_PLAYER_ROW_ID, m_uPlayerRowId, m_uParams,
                      &m_astrRaw[RAW_PLAYER_ROW_ID]))
        return false;
    m_eDressingMode = DressingMode(dressing);
    // The two three-way parameters: -1 (decide or nothing worn) is not a given value.
    if (!ReadSigned(stream, node, NAME_FORCE_GOALKEEPER, PARAM_FORCE_GOALKEEPER, m_iForceGoalkeeper, m_uParams,
                    &m_astrRaw[RAW_FORCE_GOALKEEPER], given))
        return false;
    if (!given)
        m_iForceGoalkeeper = -1;
    else if (m_iForceGoalkeeper == -1)
        m_uParams &= ~PARAM_FORCE_GOALKEEPER;
    else if (m_iForceGoalkeeper != 0)
        m_iForceGoalkeeper = 1;
    if (!ReadSigned(stream, node, NAME_SCRIMMAGE_VEST, PARAM_SCRIMMAGE_VEST, m_iScrimmageVest, m_uParams,
                    &m_astrRaw[RAW_SCRIMMAGE_VEST], given))
        return false;
    if (!given)
        m_iScrimmageVest = -1;
    else if (m_iScrimmageVest == -1)
        m_uParams &= ~PARAM_SCRIMMAGE_VEST;
    else if (m_iScrimmageVest != 0)
        m_iScrimmageVest = 1;
    if (!ReadSigned(stream, node, NAME_ARM_BAND, PARAM_ARM_BAND, m_iArmBand, m_uParams, &m_astrRaw[RAW_ARM_BAND],
                    given))
        return false;
    m_iArmBand = given && m_iArmBand != 0 ? 1 : 0;
    if (!ReadSigned(stream, node, NAME_ARMS_COVERED, PARAM_ARMS_COVERED, m_iArmsCovered, m_uParams,
                    &m_astrRaw[RAW_ARMS_COVERED], given))
        return false;
    m_iArmsCovered = given && m_iArmsCovered != 0 ? 1 : 0;
    if (!ReadUnsigned(stream, node, NAME_SHIRT_NUMBER, PARAM_SHIRT_NUMBER, m_uShirtNumber, m_uParams,
                      &m_astrRaw[RAW_SHIRT_NUMBER]))
        return false;
    if (node->HasAttribute(NAME_PLAYER_NAME)) {
        ZrString8 name;
        if (!stream.ReadStringAttribute(node, NAME_PLAYER_NAME, name, &m_astrRaw[RAW_PLAYER_NAME]))
            return false;
        m_strPlayerName.FromUtf8(name);
        m_uParams |= PARAM_PLAYER_NAME;
    }
    i32 bandage = i32(m_uBandage);
    if (!ReadSigned(stream, node, NAME_BANDAGE, PARAM_BANDAGE, bandage, m_uParams, &m_astrRaw[RAW_BANDAGE], given))
        return false;
    m_uBandage = u32(bandage);
    if (!ReadSigned(stream, node, NAME_KIT_EDITOR, PARAM_KIT_EDITOR, m_iKitEditor, m_uParams,
                    &m_astrRaw[RAW_KIT_EDITOR], given))
        return false;
    // Hat and glasses keep no text: they are always written back as numbers.
    if (!ReadUnsigned(stream, node, NAME_HAT, PARAM_HAT, m_uHat, m_uParams, nullptr) ||
        !ReadUnsigned(stream, node, NAME_GLASSES, PARAM_GLASSES, m_uGlasses, m_uParams, nullptr))
        return false;
    if (!CompleteGenerationCode()) {
        stream.ReportError(ZrString8("Missing mandatory ZrPlayerMeshCollection parameters"));
        return false;
    }
    return true;
}

bool ZrPlayerMeshCollection::Descriptor::CompleteGenerationCode()
{
    TakeDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    GenerationCode& code = *GetPlayerGenerationCode();
    code.m_auData[GenerationCode::BANDAGE_BYTE] = static_cast<u8>(m_uBandage >> 8);
    code.m_auData[GenerationCode::BANDAGE_BYTE + 1] = static_cast<u8>(m_uBandage);
    code.SetFlag(GenerationCode::FLAG_ARM_BAND, m_iArmBand != 0);
    code.SetFlag(GenerationCode::FLAG_ARMS_COVERED, m_iArmsCovered != 0);
    code.SetFlag(GenerationCode::FLAG_SCRIMMAGE_VEST, m_iScrimmageVest > 0);
    // Texts and logos show whenever no vest is worn, the default -1 included.
    code.SetFlag(GenerationCode::FLAG_TEXTS_LOGOS, m_iScrimmageVest <= 0);
    code.SetFlag(GenerationCode::FLAG_KIT_EDITOR, m_iKitEditor != 0);
    code.m_auData[GenerationCode::DRESSING_MODE_BYTE] = static_cast<u8>(m_eDressingMode);
    const bool gladiator = m_eDressingMode == GLADIATOR_UNIFORM || m_eDressingMode == GLADIATOR_UNIFORM_NAKED_FEET;
    const u32 hat = gladiator ? 2u : (m_uHat & 15u);
    code.m_auData[GenerationCode::HAT_GLASSES_BYTE] = static_cast<u8>((hat << 4) | (m_uGlasses & 15u));
    m_uGiven |= GIVEN_GENERATION_CODE;

    const u32 player = PARAM_PLAYER_ROW_ID | PARAM_TEAM_KIT | PARAM_DRESSING_MODE;
    if ((m_uParams & player) != player)
        return (m_uParams & (PARAM_SHIRT_NUMBER | PARAM_PLAYER_NAME)) == (PARAM_SHIRT_NUMBER | PARAM_PLAYER_NAME);

    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrPlayersDataTable* players = data ? data->GetPlayersTable() : nullptr;
    if (!players || !players->IsBound()) {
        ZR_LOG_ERROR("Cannot find the player's table. Is the database loaded?\n");
        return false;
    }
    const ZrDbRowRef row = players->GetRowAt(m_uPlayerRowId);
    if (row.IsEmpty()) {
        // A row id from outside (a description's text) names no player: nothing is read from a free slot.
        ZR_LOG_ERROR("ZrPlayerMeshCollection: no player in row %u\n", m_uPlayerRowId);
        return false;
    }
    const u32 record = row.m_uRecord;
    const bool goalkeeper =
        m_iForceGoalkeeper == -1 ? static_cast<u8>(ZrPlayersDataTable::GetFirstRole(record)) == GOALKEEPER_ROLE
                                 : m_iForceGoalkeeper != 0;
    const ZrDbRowRef squad = ZrPlayersDataTable::GetSquad(record);
    ZrDataBlock kit{nullptr, 0, nullptr};
    if (!squad.IsEmpty()) {
        const ZrDataBlock logo = ZrSquadsDataTable::GetLogo(squad.m_uRecord);
        if (logo.m_pBytes && logo.m_uLength >= LOGO_BYTES)
            m_strLogoCode = ZrHumanMeshCollection::GenerationCodeToText(logo.m_pBytes, LOGO_BYTES);
        const u16 sponsor = ZrSquadsDataTable::GetSponsor(squad.m_uRecord);
        code.m_auData[GenerationCode::SPONSOR_BYTE] = static_cast<u8>(sponsor >> 8);
        code.m_auData[GenerationCode::SPONSOR_BYTE + 1] = static_cast<u8>(sponsor);
        kit = goalkeeper ? (m_uSquadKit ? ZrSquadsDataTable::GetKit2G(squad.m_uRecord)
                                        : ZrSquadsDataTable::GetKit1G(squad.m_uRecord))
                         : (m_uSquadKit ? ZrSquadsDataTable::GetKit2(squad.m_uRecord)
                                        : ZrSquadsDataTable::GetKit1(squad.m_uRecord));
    } else {
        ZR_LOG_WARNING("ZrPlayerMeshCollection: the player in row %u has no squad: no kit data\n", m_uPlayerRowId);
    }
    code.SetHeadData(ZrPlayersDataTable::GetHeadData(record));
    const u32 gloves = goalkeeper ? (m_uPlayerRowId & 3u) + 1u : 0u;
    code.SetFlag(GenerationCode::FLAG_GOALKEEPER_DRESS, goalkeeper);
    const u32 shoes = m_uPlayerRowId % 10u;
    code.m_auData[GenerationCode::SHOES_GLOVES_BYTE] = static_cast<u8>((shoes << 3) | gloves);
    code.SetKitData(kit.m_pBytes, kit.m_uLength);
    if (!(m_uParams & PARAM_SHIRT_NUMBER))
        m_uShirtNumber = ZrPlayersDataTable::GetShirtNumber(record);
    if (!(m_uParams & PARAM_PLAYER_NAME))
        m_strPlayerName = ZrPlayerData(record).GetShirtName();
    return true;
}

bool ZrPlayerMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    // Defaults are not written.
    LeaveOutDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    const bool saved = ZrHumanMeshCollection::Descriptor::StreamSaveAttributes(stream);
    // The code is made from the parameters again at the next load.
    m_uGiven &= ~GIVEN_GENERATION_CODE;
    if (!saved)
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uParams & PARAM_DRESSING_MODE)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_DRESSING_MODE, u32(m_eDressingMode),
                                             m_astrRaw[RAW_DRESSING_MODE]);
    if (m_uParams & PARAM_BANDAGE)
        node->SetAttributeOrNumber(NAME_BANDAGE, m_astrRaw[RAW_BANDAGE], i32(m_uBandage));
    if (m_uParams & PARAM_KIT_EDITOR)
        node->SetAttributeOrNumber(NAME_KIT_EDITOR, m_astrRaw[RAW_KIT_EDITOR], m_iKitEditor);
    if (m_uParams & PARAM_HAT)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_HAT, m_uHat);
    if (m_uParams & PARAM_GLASSES)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_GLASSES, m_uGlasses);
    if (m_uParams & PARAM_TEAM_KIT)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_TEAM_KIT, m_uSquadKit, m_astrRaw[RAW_TEAM_KIT]);
    if (m_uParams & PARAM_PLAYER_ROW_ID)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_PLAYER_ROW_ID, m_uPlayerRowId, m_astrRaw[RAW_PLAYER_ROW_ID]);
    if (m_uParams & PARAM_FORCE_GOALKEEPER)
        node->SetAttributeOrNumber(NAME_FORCE_GOALKEEPER, m_astrRaw[RAW_FORCE_GOALKEEPER], m_iForceGoalkeeper);
    if (m_uParams & PARAM_SHIRT_NUMBER)
        ZrGameStream::WriteUnsignedAttribute(node, NAME_SHIRT_NUMBER, m_uShirtNumber, m_astrRaw[RAW_SHIRT_NUMBER]);
    if (m_uParams & PARAM_PLAYER_NAME)
        node->SetAttribute(NAME_PLAYER_NAME, m_astrRaw[RAW_PLAYER_NAME], m_strPlayerName);
    if (m_uParams & PARAM_SCRIMMAGE_VEST)
        node->SetAttributeOrNumber(NAME_SCRIMMAGE_VEST, m_astrRaw[RAW_SCRIMMAGE_VEST], m_iScrimmageVest);
    if (m_uParams & PARAM_ARM_BAND)
        node->SetAttributeOrNumber(NAME_ARM_BAND, m_astrRaw[RAW_ARM_BAND], m_iArmBand);
    if (m_uParams & PARAM_ARMS_COVERED)
        node->SetAttributeOrNumber(NAME_ARMS_COVERED, m_astrRaw[RAW_ARMS_COVERED], m_iArmsCovered);
    return true;
}
