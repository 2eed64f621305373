// ZrPlayerOutMeshCollection: the outfit code, the descriptor's XML form and its completion from the players table.
#include "world/ZrPlayerOutMeshCollection.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

namespace
{
const ZrConstString16 OUT_DRESSING_MODE(u"dressing_mode");
const ZrConstString16 OUT_PLAYER_ROW_ID(u"player_row_id");
const ZrConstString16 OUT_DRESSING_ROW(u"dressingRow");
const ZrConstString16 OUT_DRESSING_BLOCK(u"dressingBlock");

void BuildOutCollection(ZrRttiGenericClass*)
{
}

void BuildOutCode(ZrRttiGenericClass* type)
{
    using C = ZrPlayerOutMeshCollection::GenerationCode;
    ZrRttiRegisterMethod<C, &C::GetHeadData>(type, "GetHeadData");
    ZrRttiRegisterMethod<C, &C::GetDressingIdx>(type, "GetDressingIdx");
    ZrRttiRegisterMethod<C, &C::GetDressingType>(type, "GetDressingType");
    ZrRttiRegisterMethod<C, &C::isWarm>(type, "isWarm");
    ZrRttiRegisterMethod<C, &C::isIndoor>(type, "isIndoor");
    ZrRttiRegisterMethod<C, &C::isOutdoor>(type, "isOutdoor");
}

void BuildOutDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPlayerOutMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetPlayerOutGenerationCode>(type, "GetPlayerOutGenerationCode");
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerOutMeshCollection, "ZrPlayerOutMeshCollection", ZrHumanMeshCollection,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerOutMeshCollection, 6, BuildOutCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerOutMeshCollection::Descriptor, "ZrPlayerOutMeshCollection::Descriptor",
                             ZrHumanMeshCollection::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerOutMeshCollection_Descriptor, 6, BuildOutDescriptor)
ZR_RTTI_DEFINE_CLASS(ZrPlayerOutMeshCollection::GenerationCode, "ZrPlayerOutMeshCollection::GenerationCode",
                     ZrHumanMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrPlayerOutMeshCollection_GenerationCode, 0, BuildOutCode)

void ZrPlayerOutMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

u64 ZrPlayerOutMeshCollection::GenerationCode::GetHeadData() const
{
    u64 head = 0;
    for (u32 i = 2; i < 10; ++i)
        head = (head << 8) | m_auData[i];
    return head;
}

bool ZrPlayerOutMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    m_uGiven &= ~(GIVEN_SCRIPT | GIVEN_FUNCTION);
    // The descriptor part of the base comes first; the human attributes are read last.
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(OUT_DRESSING_MODE)) {
        u32 word = 0;
        if (!stream.ReadIntegerAttribute(node, OUT_DRESSING_MODE, word, &m_strDressingModeText))
            return false;
        m_uDressingWord = static_cast<u16>(word);
        m_uParams |= PARAM_DRESSING_MODE;
    }
    if (node->HasAttribute(OUT_PLAYER_ROW_ID)) {
        if (!stream.ReadIntegerAttribute(node, OUT_PLAYER_ROW_ID, m_uPlayerRowId, &m_strPlayerRowIdText))
            return false;
        m_uParams |= PARAM_PLAYER_ROW_ID;
    }
    u16 row = 0;
    const bool rowGiven = node->HasAttribute(OUT_DRESSING_ROW);
    if (rowGiven && !stream.ReadUint16Attribute(node, OUT_DRESSING_ROW, row))
        return false;
    if (node->HasAttribute(OUT_DRESSING_BLOCK)) {
        u16 block = 0;
        if (!stream.ReadUint16Attribute(node, OUT_DRESSING_BLOCK, block))
            return false;
        m_uDressingWord = static_cast<u16>(block ? (m_uDressingWord & ~LOCATION_BIT) : (m_uDressingWord | LOCATION_BIT));
        m_uDressingWord = static_cast<u16>((m_uDressingWord & ~VARIANT_MASK) | (row & VARIANT_MASK));
    } else if (rowGiven) {
        m_uDressingWord = static_cast<u16>(((m_uDressingWord | LOCATION_BIT) & ~VARIANT_MASK) | (row & VARIANT_MASK));
    }
    if (!CompleteGenerationCode()) {
        stream.ReportError(ZrString8("Missing mandatory ZrPlayerOutMeshCollection parameters"));
        return false;
    }
    return ZrHumanMeshCollection::Descriptor::ReadHumanAttributes(stream);
}

bool ZrPlayerOutMeshCollection::Descriptor::CompleteGenerationCode()
{
    TakeDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrPlayersDataTable* players = data ? data->GetPlayersTable() : nullptr;
    if (!players || !players->IsBound()) {
        ZR_LOG_ERROR("Cannot find the player's table. Is the database loaded?\n");
        return false;
    }
    const ZrDbRowRef row = players->GetRowAt(m_uPlayerRowId);
    // A row id naming no player dresses a person without head data rather than reading a free slot.
    const u64 head = row.IsEmpty() ? 0 : ZrPlayersDataTable::GetHeadData(row.m_uRecord);
    if (row.IsEmpty())
        ZR_LOG_WARNING("ZrPlayerOutMeshCollection: no player in row %u: no head data\n", m_uPlayerRowId);
    std::memset(m_kGenerationCode.m_auData, 0, GenerationCode::BYTES);
    m_kGenerationCode.m_auData[0] = static_cast<u8>(m_uDressingWord >> 8);
    m_kGenerationCode.m_auData[1] = static_cast<u8>(m_uDressingWord);
    for (u32 i = 0; i < 8; ++i)
        m_kGenerationCode.m_auData[2 + i] = static_cast<u8>(head >> (56 - 8 * i));
    m_uGiven |= GIVEN_GENERATION_CODE;
    return true;
}

bool ZrPlayerOutMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    LeaveOutDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    const bool saved = ZrHumanMeshCollection::Descriptor::StreamSaveAttributes(stream);
    m_uGiven &= ~GIVEN_GENERATION_CODE;
    if (!saved)
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uParams & PARAM_DRESSING_MODE)
        ZrGameStream::WriteUnsignedAttribute(node, OUT_DRESSING_MODE, m_uDressingWord, m_strDressingModeText);
    if (m_uParams & PARAM_PLAYER_ROW_ID)
        ZrGameStream::WriteUnsignedAttribute(node, OUT_PLAYER_ROW_ID, m_uPlayerRowId, m_strPlayerRowIdText);
    return true;
}
