// ZrObjectMeshCollection and ZrEnvObjectMeshCollection: the object descriptors' XML forms, the item code's completion
// from the squads table, the two-argument script call and their reflection.
#include "world/ZrObjectMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrModel.h"

#include <algorithm>

namespace
{
ZrRttiEnumeratorType s_kItemType("ZrEnvObjectMeshCollection::ItemType", 4, RTTI_MODULE_GAME,
                                 CLASS_INDEX_ZrEnvObjectMeshCollection_ItemType);

const ZrConstString16 OBJECT_SCRIPT(u"script");
const ZrConstString16 OBJECT_FUNCTION(u"function");
const ZrConstString16 OBJECT_GENERATION_CODE(u"generation_code");
const ZrConstString16 ENV_MAP_ITEM_TYPE(u"map_item_type");
const ZrConstString16 ENV_SQUAD_ROW_ID(u"squad_row_id");

void BuildObjectCollection(ZrRttiGenericClass*)
{
}

void BuildObjectCode(ZrRttiGenericClass* type)
{
    using C = ZrObjectMeshCollection::GenerationCode;
    ZrRttiRegisterField(type, "m_auData", &C::m_auData);
    ZrRttiRegisterMethod<C, &C::GetValueFromBuffer>(type, "GetValueFromBuffer");
    ZrRttiRegisterMethod<C, &C::SetValueToBuffer>(type, "SetValueToBuffer");
}

void BuildObjectDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrObjectMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetGenerationCode>(type, "GetGenerationCode");
}

void BuildEnvCode(ZrRttiGenericClass* type)
{
    using C = ZrEnvObjectMeshCollection::GenerationCode;
    ZrRttiRegisterMethod<C, &C::GetItemType>(type, "GetItemType");
    ZrRttiRegisterMethod<C, &C::GetLogoFile>(type, "GetLogoFile");
    ZrRttiRegisterMethod<C, &C::GetColor565FromKitData>(type, "GetColor565FromKitData");
    ZrRttiRegisterMethod<C, &C::GetValueFromKitData>(type, "GetValueFromKitData");
}

void BuildEnvDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrEnvObjectMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetEnvObjectGenerationCode>(type, "GetEnvObjectGenerationCode");
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectMeshCollection, "ZrObjectMeshCollection", ZrMeshCollection, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectMeshCollection, 6, BuildObjectCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectMeshCollection::Descriptor, "ZrObjectMeshCollection::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectMeshCollection_Descriptor, 6,
                             BuildObjectDescriptor)
ZR_RTTI_DEFINE_CLASS(ZrObjectMeshCollection::GenerationCode, "ZrObjectMeshCollection::GenerationCode", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectMeshCollection_GenerationCode, 0, BuildObjectCode)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvObjectMeshCollection, "ZrEnvObjectMeshCollection", ZrObjectMeshCollection,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrEnvObjectMeshCollection, 6, BuildObjectCollection)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvObjectMeshCollection::Descriptor, "ZrEnvObjectMeshCollection::Descriptor",
                             ZrObjectMeshCollection::Descriptor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEnvObjectMeshCollection_Descriptor, 6, BuildEnvDescriptor)
ZR_RTTI_DEFINE_CLASS(ZrEnvObjectMeshCollection::GenerationCode, "ZrEnvObjectMeshCollection::GenerationCode",
                     ZrObjectMeshCollection::GenerationCode, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrEnvObjectMeshCollection_GenerationCode, 0, BuildEnvCode)

ZrRttiGenericType* ZrRttiType<ZrEnvObjectMeshCollection::ItemType>::Get()
{
    return &s_kItemType;
}

//-----------------------------------------------------------------------------
// ZrObjectMeshCollection
//-----------------------------------------------------------------------------

void ZrObjectMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrObjectMeshCollection::LoadInto(ZrModel* model, ZrErrorContext* context)
{
    Descriptor* descriptor = dynamic_cast<Descriptor*>(m_kDescriptor.Get());
    if (!descriptor) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrObjectMeshCollection::Descriptor").Arg(GetDebugName()));
        return false;
    }
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrModel*>::Get(), &args[0], &model);
    ZrRttiArg::SetResult(ZrRttiType<Descriptor*>::Get(), &args[1], &descriptor);
    const bool built =
        ZrHumanMeshCollection::CallMeshScript(descriptor->m_kScriptPath, descriptor->m_strFunction, args, 2, context);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    return built && ZrMeshCollection::LoadInto(model, context);
}

bool ZrObjectMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadAttributes(stream) && ReadObjectAttributes(stream);
}

bool ZrObjectMeshCollection::Descriptor::ReadObjectAttributes(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(OBJECT_SCRIPT)) {
        if (!stream.ReadPathAttribute(node, OBJECT_SCRIPT, m_kScriptPath, &m_strScriptText))
            return false;
        m_uGiven |= GIVEN_SCRIPT;
    }
    if (!(m_uGiven & GIVEN_SCRIPT)) {
        stream.ReportError(ZrString8("Script path missing"));
        return false;
    }
    if (node->HasAttribute(OBJECT_FUNCTION)) {
        if (!stream.ReadStringAttribute(node, OBJECT_FUNCTION, m_strFunction))
            return false;
        m_uGiven |= GIVEN_FUNCTION;
    }
    if (!(m_uGiven & GIVEN_FUNCTION)) {
        stream.ReportError(ZrString8("Script function missing"));
        return false;
    }
    if (node->HasAttribute(OBJECT_GENERATION_CODE)) {
        m_uGiven |= GIVEN_GENERATION_CODE;
        ZrString8 text;
        if (!stream.ReadStringAttribute(node, OBJECT_GENERATION_CODE, text) ||
            !ZrHumanMeshCollection::GenerationCodeFromText(text, m_kGenerationCode.m_auData, GenerationCode::BYTES)) {
            stream.ReportError(ZrString8("Cannot parse the generation code"));
            return false;
        }
    }
    if (!(m_uGiven & GIVEN_GENERATION_CODE)) {
        stream.ReportError(ZrString8("Generation code missing"));
        return false;
    }
    return true;
}

bool ZrObjectMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uGiven & GIVEN_GENERATION_CODE)
        ZrGameStream::WriteStringAttribute(
            node, OBJECT_GENERATION_CODE,
            ZrHumanMeshCollection::GenerationCodeToText(m_kGenerationCode.m_auData, GenerationCode::BYTES));
    if ((m_uGiven & GIVEN_SCRIPT) && !stream.WritePathAttribute(node, OBJECT_SCRIPT, m_kScriptPath, m_strScriptText))
        return false;
    if (m_uGiven & GIVEN_FUNCTION)
        ZrGameStream::WriteStringAttribute(node, OBJECT_FUNCTION, m_strFunction);
    return true;
}

//-----------------------------------------------------------------------------
// ZrEnvObjectMeshCollection
//-----------------------------------------------------------------------------

void ZrEnvObjectMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrEnvObjectMeshCollection::GenerationCode::GetColor565FromKitData(u32 offset, ZrColorAlpha& color) const
{
    const u32 v = GetValueFromBuffer(offset, 16);
    color = ZrColorAlpha(f32((v >> 11) & 31) / 31.0f, f32((v >> 5) & 63) / 63.0f, f32(v & 31) / 31.0f, 1.0f);
}

bool ZrEnvObjectMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    m_uGiven &= ~(GIVEN_SCRIPT | GIVEN_FUNCTION);
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(ENV_MAP_ITEM_TYPE)) {
        u32 item = 0;
        if (!stream.ReadIntegerAttribute(node, ENV_MAP_ITEM_TYPE, item, &m_strItemTypeText))
            return false;
        m_eItemType = ItemType(item);
        m_uParams |= PARAM_ITEM_TYPE;
    }
    if (node->HasAttribute(ENV_SQUAD_ROW_ID)) {
        if (!stream.ReadIntegerAttribute(node, ENV_SQUAD_ROW_ID, m_uSquadRowId, &m_strSquadRowIdText))
            return false;
        m_uParams |= PARAM_SQUAD_ROW_ID;
    }
    if (!CompleteGenerationCode()) {
        stream.ReportError(ZrString8("Missing mandatory ZrSquadMeshCollection parameters"));
        return false;
    }
    return ReadObjectAttributes(stream);
}

bool ZrEnvObjectMeshCollection::Descriptor::CompleteGenerationCode()
{
    if (!(m_uGiven & GIVEN_SCRIPT)) {
        m_kScriptPath = ZrPath(DEFAULT_SCRIPT);
        m_strScriptText = ZrString16(DEFAULT_SCRIPT);
        m_uGiven |= GIVEN_SCRIPT;
    }
    if (!(m_uGiven & GIVEN_FUNCTION)) {
        m_strFunction = ZrString8(DEFAULT_FUNCTION);
        m_uGiven |= GIVEN_FUNCTION;
    }
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrSquadsDataTable* squads = data ? data->GetSquadsTable() : nullptr;
    if (!squads || !squads->IsBound()) {
        ZR_LOG_ERROR("Cannot find the squad's table. Is the database loaded?\n");
        return false;
    }
    std::memset(m_kGenerationCode.m_auData, 0, GenerationCode::BYTES);
    m_kGenerationCode.m_auData[GenerationCode::ITEM_TYPE_BYTE] = static_cast<u8>(m_eItemType);
    const ZrDbRowRef squad = squads->GetRowAt(m_uSquadRowId);
    // A row naming no squad shows no colours rather than reading a free slot.
    const ZrDataBlock kit = squad.IsEmpty() ? ZrDataBlock{nullptr, 0, nullptr} : ZrSquadsDataTable::GetKit2(squad.m_uRecord);
    if (squad.IsEmpty())
        ZR_LOG_WARNING("ZrEnvObjectMeshCollection: no squad in row %u: no kit colours\n", m_uSquadRowId);
    if (kit.m_pBytes)
        std::memcpy(m_kGenerationCode.m_auData, kit.m_pBytes, std::min(kit.m_uLength, GenerationCode::KIT_BYTES));
    m_uGiven |= GIVEN_GENERATION_CODE;
    return true;
}

bool ZrEnvObjectMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (m_kScriptPath == ZrPath(DEFAULT_SCRIPT))
        m_uGiven &= ~GIVEN_SCRIPT;
    if (m_strFunction == ZrString8(DEFAULT_FUNCTION))
        m_uGiven &= ~GIVEN_FUNCTION;
    const bool saved = ZrObjectMeshCollection::Descriptor::StreamSaveAttributes(stream);
    m_uGiven &= ~GIVEN_GENERATION_CODE;
    if (!saved)
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uParams & PARAM_ITEM_TYPE)
        ZrGameStream::WriteUnsignedAttribute(node, ENV_MAP_ITEM_TYPE, u32(m_eItemType), m_strItemTypeText);
    if (m_uParams & PARAM_SQUAD_ROW_ID)
        ZrGameStream::WriteUnsignedAttribute(node, ENV_SQUAD_ROW_ID, m_uSquadRowId, m_strSquadRowIdText);
    return true;
}
