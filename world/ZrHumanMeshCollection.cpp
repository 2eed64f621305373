// ZrHumanMeshCollection: the script call that builds a person, the generation code's bit accessors and text form,
// the descriptor's XML form and their reflection.
#include "world/ZrHumanMeshCollection.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"

namespace
{
void BuildGenerationCode(ZrRttiGenericClass* type)
{
    using C = ZrHumanMeshCollection::GenerationCode;
    ZrRttiRegisterField(type, "m_auData", &C::m_auData);
    ZrRttiRegisterMethod<C, &C::GetValueFromBuffer>(type, "GetValueFromBuffer");
    ZrRttiRegisterMethod<C, &C::SetValueToBuffer>(type, "SetValueToBuffer");
}

void BuildHumanMeshDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrHumanMeshCollection::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetLodMin>(type, "GetLodMin");
    ZrRttiRegisterMethod<D, &D::GetLodMax>(type, "GetLodMax");
    ZrRttiRegisterMethod<D, &D::GetGenerationCode>(type, "GetGenerationCode");
    ZrRttiRegisterMethod<D, &D::SetLodsRange>(type, "SetLodsRange");
}

const ZrConstString16 NAME_SCRIPT(u"script");
const ZrConstString16 NAME_FUNCTION(u"function");
const ZrConstString16 NAME_GENERATION_CODE(u"generation_code");
const ZrConstString16 NAME_LOD_MIN(u"lod_min");
const ZrConstString16 NAME_LOD_MAX(u"lod_max");

// An optional signed bound; the stream reports a text that does not convert, then the bound's own message.
bool ReadLodBound(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, const char* message,
                  i32& out, bool& given)
{
    given = node->HasAttribute(attribute);
    if (!given)
        return true;
    if (!stream.ReadSignedIntegerAttribute(node, attribute, out)) {
        stream.ReportError(ZrString8(message));
        return false;
    }
    return true;
}

void BuildHumanMeshCollection(ZrRttiGenericClass*)
{
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHumanMeshCollection, "ZrHumanMeshCollection", ZrMeshCollection, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrHumanMeshCollection, 6, BuildHumanMeshCollection)

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHumanMeshCollection::Descriptor, "ZrHumanMeshCollection::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrHumanMeshCollection_Descriptor, 6,
                             BuildHumanMeshDescriptor)

ZR_RTTI_DEFINE_CLASS(ZrHumanMeshCollection::GenerationCode, "ZrHumanMeshCollection::GenerationCode", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrHumanMeshCollection_GenerationCode, 0, BuildGenerationCode)

void ZrHumanMeshCollection::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrHumanMeshCollection::LoadInto(ZrModel* model, ZrErrorContext* context)
{
    Descriptor* descriptor = dynamic_cast<Descriptor*>(m_kDescriptor.Get());
    if (!descriptor) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrHumanMeshCollection::Descriptor").Arg(GetDebugName()));
        return false;
    }
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    ZrTaskContext* taskContext = provider ? provider->GetTaskContext() : nullptr;
    ZrRttiArg args[3];
    ZrRttiArg::SetResult(ZrRttiType<ZrModel*>::Get(), &args[0], &model);
    ZrRttiArg::SetResult(ZrRttiType<Descriptor*>::Get(), &args[1], &descriptor);
    ZrRttiArg::SetResult(ZrRttiType<ZrTaskContext*>::Get(), &args[2], &taskContext);
    const bool built = CallMeshScript(descriptor->m_kScriptPath, descriptor->m_strFunction, args, 3, context);
    for (ZrRttiArg& arg : args)
        ZrRttiArg::Clear(&arg);
    if (!built)
        return false;
    return ZrMeshCollection::LoadInto(model, context);
}

bool ZrHumanMeshCollection::CallMeshScript(const ZrPath& script, const ZrString8& function, ZrRttiArg* args, u32 count,
                                           ZrErrorContext* context)
{
    const ZrString16& path = script.ToString16();
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    // Lent for this call alone: models build on several workers at once, each with its own state.
    ZrRefPtr<ZrScriptObject> object =
        cache ? cache->LoadScriptObjectExclusive(script, nullptr) : ZrRefPtr<ZrScriptObject>();
    if (!object) {
        if (context)
            context->ReportError(ZrString8("Cannot load %1").Arg(path));
        return false;
    }
    ZrRttiArg result;
    const bool ran = !function.IsEmpty() &&
                     object->CallFunction(function.CStr(), args, count, ZrRttiType<bool>::Get(), &result);
    const bool answered = ran && *static_cast<bool*>(ZrRttiArg::GetData(&result));
    ZrRttiArg::Clear(&result);
    cache->ReturnScriptObjectExclusive(script, object.Get());
    if (!ran) {
        if (context)
            context->ReportError(ZrString8("Cannot run %1 from %2").Arg(function).Arg(path));
        return false;
    }
    if (!answered) {
        if (context)
            context->ReportError(ZrString8("Run execution failure: %1 from %2").Arg(function).Arg(path));
        return false;
    }
    return true;
}

bool ZrHumanMeshCollection::GenerationCode::IsFieldInside(u32 size, u32 offset, u32 count)
{
    return count <= MAX_FIELD_BITS && static_cast<u64>(offset) + count <= static_cast<u64>(size) * 8;
}

u32 ZrHumanMeshCollection::GenerationCode::GetValue(const u8* bytes, u32 size, u32 offset, u32 count)
{
    // Scripts pass these offsets: a field past the block is refused rather than read beyond it.
    if (!IsFieldInside(size, offset, count)) {
        ZR_LOG_ERROR("GetValueFromBuffer: %u bits at bit %u do not lie inside a code of %u bytes\n", count, offset,
                     size);
        return 0;
    }
    u32 value = 0;
    for (u32 bit = offset; bit < offset + count; ++bit)
        value = (value << 1) | ((bytes[bit >> 3] >> (7 - (bit & 7))) & 1u);
    return value;
}

void ZrHumanMeshCollection::GenerationCode::SetValue(u8* bytes, u32 size, u32 offset, u32 count, u32 value)
{
    if (count == 0 || !IsFieldInside(size, offset, count)) {
        ZR_LOG_ERROR("SetValueToBuffer: %u bits at bit %u do not lie inside a code of %u bytes\n", count, offset, size);
        return;
    }
    for (u32 i = 0; i < count; ++i) {
        const u32 bit = offset + i;
        const u8 mask = static_cast<u8>(0x80u >> (bit & 7));
        if ((value >> (count - 1 - i)) & 1u)
            bytes[bit >> 3] |= mask;
        else
            bytes[bit >> 3] &= static_cast<u8>(~mask);
    }
}

namespace
{
// The value of a hexadecimal digit of either case, or -1.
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

ZrString8 ZrHumanMeshCollection::GenerationCodeToText(const u8* code, u32 size)
{
    static const char digits[] = "0123456789ABCDEF";
    ZrString8 text(2 + 2 * size);
    text.Append("0x");
    for (u32 i = 0; i < size; ++i) {
        text.AppendChar(digits[code[i] >> 4]);
        text.AppendChar(digits[code[i] & 15]);
    }
    return text;
}

bool ZrHumanMeshCollection::GenerationCodeFromText(const ZrStringBase8& text, u8* code, u32 size)
{
    // Only the exact length is parsed, so a text never writes past the block.
    if (static_cast<u64>(text.Length()) != 2 + 2 * static_cast<u64>(size) || text.m_pText[0] != '0' ||
        text.m_pText[1] != 'x')
        return false;
    for (u32 i = 0; i < size; ++i) {
        const i32 high = HexDigit(text.m_pText[2 + 2 * i]);
        const i32 low = HexDigit(text.m_pText[3 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        code[i] = static_cast<u8>(high * 16 + low);
    }
    return true;
}

bool ZrHumanMeshCollection::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoadAttributes(stream) && ReadHumanAttributes(stream);
}

void ZrHumanMeshCollection::Descriptor::TakeDefaultScript(const char16_t* script, const char* function)
{
    if (!(m_uGiven & GIVEN_SCRIPT)) {
        m_kScriptPath = ZrPath(script);
        m_strScriptText = ZrString16(script);
        m_uGiven |= GIVEN_SCRIPT;
    }
    if (!(m_uGiven & GIVEN_FUNCTION)) {
        m_strFunction = ZrString8(function);
        m_uGiven |= GIVEN_FUNCTION;
    }
}

void ZrHumanMeshCollection::Descriptor::LeaveOutDefaultScript(const char16_t* script, const char* function)
{
    if (m_kScriptPath == ZrPath(script))
        m_uGiven &= ~GIVEN_SCRIPT;
    if (m_strFunction == ZrString8(function))
        m_uGiven &= ~GIVEN_FUNCTION;
}

bool ZrHumanMeshCollection::Descriptor::ReadHumanAttributes(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    // A function without a script is ignored: the pair names one script entry.
    if (node->HasAttribute(NAME_SCRIPT)) {
        if (!stream.ReadPathAttribute(node, NAME_SCRIPT, m_kScriptPath, &m_strScriptText) ||
            !stream.ReadStringAttribute(node, NAME_FUNCTION, m_strFunction))
            return false;
        m_uGiven |= GIVEN_SCRIPT | GIVEN_FUNCTION;
    }
    if (node->HasAttribute(NAME_GENERATION_CODE)) {
        ZrString8 text;
        if (!stream.ReadStringAttribute(node, NAME_GENERATION_CODE, text) ||
            !GenerationCodeFromText(text, m_kGenerationCode.m_auData, GenerationCode::BYTES)) {
            stream.ReportError(ZrString8("Cannot parse the generation code"));
            return false;
        }
        m_uGiven |= GIVEN_GENERATION_CODE;
    }
    bool given = false;
    if (!ReadLodBound(stream, node, NAME_LOD_MIN, "Cannot parse the lod min", m_iLodMin, given))
        return false;
    if (given)
        m_uGiven |= GIVEN_LOD_MIN;
    if (!ReadLodBound(stream, node, NAME_LOD_MAX, "Cannot parse the lod max", m_iLodMax, given))
        return false;
    if (given)
        m_uGiven |= GIVEN_LOD_MAX;
    return true;
}

bool ZrHumanMeshCollection::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uGiven & GIVEN_GENERATION_CODE)
        ZrGameStream::WriteStringAttribute(node, NAME_GENERATION_CODE,
                                           GenerationCodeToText(m_kGenerationCode.m_auData, GenerationCode::BYTES));
    if ((m_uGiven & GIVEN_SCRIPT) && !stream.WritePathAttribute(node, NAME_SCRIPT, m_kScriptPath, m_strScriptText))
        return false;
    if (m_uGiven & GIVEN_FUNCTION)
        ZrGameStream::WriteStringAttribute(node, NAME_FUNCTION, m_strFunction);
    if (m_uGiven & GIVEN_LOD_MIN)
        node->SetAttributeOrNumber(NAME_LOD_MIN, ZrConstString16(), m_iLodMin);
    if (m_uGiven & GIVEN_LOD_MAX)
        node->SetAttributeOrNumber(NAME_LOD_MAX, ZrConstString16(), m_iLodMax);
    return true;
}
