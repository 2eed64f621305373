// ZrFaceMeshCollection: the face code, the descriptor's XML form and its completion from the players table.
#include "world/ZrFaceMeshCollection.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"

#include <cstring>

namespace
{
const ZrConstString16 FACE_GLASSES(u"glasses");
const ZrConstString16 FACE_HAT(u"hat");
const ZrConstString16 FACE_PLAYER_ROW_ID(u"player_row_id");
const ZrConstString16 FACE_SCRIPT(u"script");
const ZrConstString16 FACE_FUNCTION(u"function");

void BuildFaceCollection(ZrRttiGenericClass*)
{
}

void BuildFaceCode(ZrRttiGenericClass* type)
{
    using C = ZrFaceMeshCollection::GenerationCode;
    ZrRttiRegisterMethod<C, &C::GetHeadData>(type, "GetHeadData");
    ZrRttiRegisterMethod<C, &C::GetHatIndex>(type, "GetHatIndex");
    ZrRttiRegisterMethod<C, &C::GetGlassesIndex>(type, "GetGlassesIndex");
}

void BuildFaceDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrFaceMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetFaceGenerationCode>(type, "GetFaceGenerationCode");
}

// An optional unsigned attribute: absent leaves everything; read sets the flag.
bool ReadParameter(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, u32& out, ZrString16& text,
                   u32& params, u32 flag)
{
    if (!node->HasAttribute(name))
        return true;
    if (!stream.ReadIntegerAttribute(node, name, out, &text))
        return false;
    params |= flag;
    return true;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceMeshCollection, "ZrFaceMeshCollection", ZrHumanMeshCollection, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceMeshCollection, 6, BuildFaceCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceMeshCollection::Descriptor, "ZrFaceMeshCollection::Descriptor",
                             ZrHumanMeshCollection::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceMeshCollection_Descriptor, 6, BuildFaceDescriptor)
ZR_RTTI_DEFINE_CLASS(ZrFaceMeshCollection::GenerationCode, "ZrFaceMeshCollection::GenerationCode",
                     ZrHumanMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrFaceMeshCollection_GenerationCode, 0, BuildFaceCode)

void ZrFaceMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

u64 ZrFaceMeshCollection::GenerationCode::GetHeadData() const
{
    u64 head = 0;
    for (u32 i = 0; i < 8; ++i)
        head = (head << 8) | m_auData[i];
    return head;
}

bool ZrFaceMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    m_uGiven &= ~(GIVEN_SCRIPT | GIVEN_FUNCTION);
    // The descriptor part of the base comes first; the human attributes are read last.
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!ReadParameter(stream, node, FACE_GLASSES, m_uGlasses, m_strGlassesText, m_uParams, PARAM_GLASSES) ||
        !ReadParameter(stream, node, FACE_HAT, m_uHat, m_strHatText, m_uParams, PARAM_HAT) ||
        !ReadParameter(stream, node, FACE_PLAYER_ROW_ID, m_uPlayerRowId, m_strPlayerRowIdText, m_uParams,
                       PARAM_PLAYER_ROW_ID))
        return false;
    if (!CompleteGenerationCode()) {
        stream.ReportError(ZrString8("Missing mandatory ZrFaceMeshCollection parameters"));
        return false;
    }
    return ZrHumanMeshCollection::Descriptor::ReadHumanAttributes(stream);
}

bool ZrFaceMeshCollection::Descriptor::CompleteGenerationCode()
{
    TakeDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    // Without a player the code stays as the XML gives it, and the database is not asked.
    if (!(m_uParams & PARAM_PLAYER_ROW_ID))
        return true;
    u64 head = 0;
    if (!FindHeadData(m_uPlayerRowId, head))
        return false;
    std::memset(m_kGenerationCode.m_auData, 0, GenerationCode::BYTES);
    for (u32 i = 0; i < 8; ++i)
        m_kGenerationCode.m_auData[i] = static_cast<u8>(head >> (56 - 8 * i));
    // The glasses keep their low four bits.
    m_kGenerationCode.m_auData[10] = static_cast<u8>(m_uHat * 16u + (m_uGlasses & 15u));
    m_uGiven |= GIVEN_GENERATION_CODE;
    return true;
}

bool ZrFaceMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    LeaveOutDefaultScript(DEFAULT_SCRIPT, DEFAULT_FUNCTION);
    const bool saved = ZrHumanMeshCollection::Descriptor::StreamSaveAttributes(stream);
    m_uGiven &= ~GIVEN_GENERATION_CODE;
    if (!saved)
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uParams & PARAM_GLASSES)
        ZrGameStream::WriteUnsignedAttribute(node, FACE_GLASSES, m_uGlasses, m_strGlassesText);
    if (m_uParams & PARAM_HAT)
        ZrGameStream::WriteUnsignedAttribute(node, FACE_HAT, m_uHat, m_strHatText);
    if (m_uParams & PARAM_PLAYER_ROW_ID)
        ZrGameStream::WriteUnsignedAttribute(node, FACE_PLAYER_ROW_ID, m_uPlayerRowId, m_strPlayerRowIdText);
    return true;
}

bool ZrFaceMeshCollection::FindHeadData(u32 playerRowId, u64& head)
{
    head = 0;
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrPlayersDataTable* players = data ? data->GetPlayersTable() : nullptr;
    if (!players || !players->IsBound()) {
        ZR_LOG_ERROR("Cannot find the player's table. Is the database loaded?\n");
        return false;
    }
    const ZrDbRowRef row = players->GetRowAt(playerRowId);
    // A row id naming no player gives a head without head data rather than reading a free slot.
    if (row.IsEmpty())
        ZR_LOG_WARNING("ZrFaceMeshCollection: no player in row %u: no head data\n", playerRowId);
    else
        head = ZrPlayersDataTable::GetHeadData(row.m_uRecord);
    return true;
}

bool ZrFaceMeshCollection::RunHeadDataScript(ZrGameStream& stream, ZrRttiGenericType* descriptorType,
                                             void* descriptor, const char* defaultFunction, const char* failureLine)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node || !node->HasAttribute(FACE_PLAYER_ROW_ID))
        return true;
    u32 playerRowId = 0;
    if (!stream.ReadIntegerAttribute(node, FACE_PLAYER_ROW_ID, playerRowId))
        return false;
    ZrPath script(DEFAULT_SCRIPT);
    ZrString8 function(defaultFunction);
    if (node->HasAttribute(FACE_SCRIPT)) {
        if (!stream.ReadPathAttribute(node, FACE_SCRIPT, script) ||
            !stream.ReadStringAttribute(node, FACE_FUNCTION, function))
            return false;
    }
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    // Lent for this call alone: descriptors load on several workers at once, each with its own state.
    ZrRefPtr<ZrScriptObject> object =
        cache ? cache->LoadScriptObjectExclusive(script, nullptr) : ZrRefPtr<ZrScriptObject>();
    if (!object) {
        ZR_LOG_ERROR("Cannot load %s\n", ZrToUtf8(script).CStr());
        return false;
    }
    u64 head = 0;
    if (!FindHeadData(playerRowId, head)) {
        cache->ReturnScriptObjectExclusive(script, object.Get());
        return false;
    }
    ZrHumanMeshCollection::GenerationCode code;
    for (u32 i = 0; i < 8; ++i)
        code.SetValueToBuffer(8 * i, 8, u32(head >> (56 - 8 * i)) & 0xFF);
    ZrHumanMeshCollection::GenerationCode* codeArg = &code;
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(descriptorType, &args[0], &descriptor);
    ZrRttiArg::SetResult(ZrRttiType<ZrHumanMeshCollection::GenerationCode*>::Get(), &args[1], &codeArg);
    ZrRttiArg result;
    const bool ran = object->CallFunction(function.CStr(), args, 2, ZrRttiType<bool>::Get(), &result);
    const bool answered = ran && *static_cast<bool*>(ZrRttiArg::GetData(&result));
    ZrRttiArg::Clear(&result);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    cache->ReturnScriptObjectExclusive(script, object.Get());
    if (!answered)
        ZR_LOG_ERROR("%s", failureLine);
    return answered;
}
