// ZrRttiBinaryDeserializationProcess: the reader state machine over the binary record format and its checks
// (magic, section order, record kinds, byte counts, known type ids).
#include "io/ZrRttiBinaryDeserializationProcess.h"

#include "core/ZrLogger.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstdarg>
#include <cstdio>

using namespace ZrRttiBinaryFormat;

ZrRttiBinaryDeserializationProcess::~ZrRttiBinaryDeserializationProcess()
{
    ZrRefObject::Release(m_pStream);
}

void ZrRttiBinaryDeserializationProcess::SetStream(ZrStream* stream)
{
    ZrRefObject::AddRef(stream);
    ZrRefObject::Release(m_pStream);
    m_pStream = stream;
    m_uState = STATE_HEADER;
    m_uTag = 0;
}

void ZrRttiBinaryDeserializationProcess::Fail(const char* what, ...)
{
    char text[256];
    va_list args;
    va_start(args, what);
    std::vsnprintf(text, sizeof(text), what, args);
    va_end(args);
    Refuse("ZrRttiBinaryDeserializationProcess: %s\n", text);
    m_uState = STATE_FAILED;
}

bool ZrRttiBinaryDeserializationProcess::ReadWords(u32* words, u32 count)
{
    u8 bytes[32];
    u64 want = static_cast<u64>(count) * 4;
    if (m_uState == STATE_FAILED || !m_pStream || m_pStream->Read(bytes, want) != want) {
        m_uState = STATE_FAILED;
        return false;
    }
    for (u32 i = 0; i < count; ++i)
        words[i] = bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 | static_cast<u32>(bytes[i * 4 + 3]) << 24;
    return true;
}

void ZrRttiBinaryDeserializationProcess::Classify(u32 tag)
{
    m_uTag = tag;
    u32 next;
    if (tag == MAGIC_END) {
        next = STATE_END;
    } else {
        switch (tag & KIND_MASK) {
        case KIND_TYPE:
            next = STATE_TYPE;
            break;
        case KIND_OBJECT:
        case KIND_OBJECT_ARRAY:
            next = STATE_OBJECT;
            break;
        case KIND_OBJECT_DATA:
            next = STATE_OBJECT_DATA;
            break;
        case KIND_RAW:
        case KIND_REFERENCE:
            next = STATE_FIELD;
            break;
        default:
            Fail("record kind %u is not used (tag %08X)", tag >> 29, tag);
            return;
        }
    }
    // Sections come in order: types, objects, then object data with its field records.
    bool allowed;
    switch (m_uState) {
    case STATE_HEADER:
    case STATE_TYPE:
        allowed = next != STATE_FIELD;
        break;
    case STATE_OBJECT:
        allowed = next == STATE_OBJECT || next == STATE_OBJECT_DATA || next == STATE_END;
        break;
    default:
        allowed = next == STATE_OBJECT_DATA || next == STATE_FIELD || next == STATE_END;
        break;
    }
    if (!allowed) {
        Fail("record %08X is out of order", tag);
        return;
    }
    m_uState = next;
}

ZrRttiGenericType* ZrRttiBinaryDeserializationProcess::ResolveType(u32 typeId)
{
    ZrRttiGenericType* type = ZrRttiManager::GetRttiById(typeId);
    if (!type)
        Fail("type id %08X is unknown", typeId);
    return type;
}

bool ZrRttiBinaryDeserializationProcess::ReadHeader(i32* version, ZrRttiGenericType** rootType, u32* rootIndex,
                                                    u32* rootOffset, u32* rootCount)
{
    *version = -1;
    u32 words[7];
    if (m_uState != STATE_HEADER || !ReadWords(words, 7))
        return false;
    if (words[0] != MAGIC_BEGIN) {
        Fail("the stream does not begin with ZRSB");
        return false;
    }
    *version = static_cast<i32>(words[1]);
    if (words[1] != ZrRttiDefaultDeserializationProcess::VERSION) {
        m_uState = STATE_FAILED;
        return false;
    }
    *rootType = ResolveType(words[2]);
    *rootIndex = words[3];
    *rootOffset = words[4];
    *rootCount = words[5];
    if (!*rootType)
        return false;
    Classify(words[6]);
    return m_uState != STATE_FAILED;
}

bool ZrRttiBinaryDeserializationProcess::ReadTypeEntry(ZrRttiGenericType** type)
{
    u32 words[2];
    if (m_uState != STATE_TYPE || !ReadWords(words, 2))
        return false;
    // The entry's tag payload is the class version its writer had.
    m_uTypeVersion = m_uTag & PAYLOAD_MASK;
    *type = ResolveType(words[0]);
    if (!*type)
        return false;
    Classify(words[1]);
    return true;
}

bool ZrRttiBinaryDeserializationProcess::ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count,
                                                         bool* isArray)
{
    u32 tag = m_uTag;
    u32 words[3];
    if (m_uState != STATE_OBJECT || !ReadWords(words, 3))
        return false;
    *index = tag & PAYLOAD_MASK;
    *isArray = tag > 0x5FFFFFFFu;
    *count = words[1];
    *type = ResolveType(words[0]);
    if (!*type)
        return false;
    Classify(words[2]);
    return true;
}

bool ZrRttiBinaryDeserializationProcess::ReadObjectDataBegin(u32* index)
{
    if (m_uState == STATE_FIELD) {
        Fail("object data holds more records than its type reads");
        return false;
    }
    u32 tag = m_uTag;
    u32 next;
    if (m_uState != STATE_OBJECT_DATA || !ReadWords(&next, 1))
        return false;
    *index = tag & PAYLOAD_MASK;
    Classify(next);
    return true;
}

bool ZrRttiBinaryDeserializationProcess::ReadRawData(const ZrRttiGenericType* type, void* destination, u32 count)
{
    if (m_uState == STATE_FAILED || IsRefused())
        return false;
    if (m_uState != STATE_FIELD || (m_uTag & KIND_MASK) != KIND_RAW) {
        Fail("record %08X where %u of %s were expected", m_uTag, count, type->GetTypeName());
        return false;
    }
    u64 bytes = static_cast<u64>(count) * type->GetSize();
    if ((m_uTag & PAYLOAD_MASK) != bytes) {
        Fail("a raw record of %u bytes where %u of %s take %llu", m_uTag & PAYLOAD_MASK, count, type->GetTypeName(),
             static_cast<unsigned long long>(bytes));
        return false;
    }
    u64 got = m_pStream->Read(destination, bytes);
    // Only 0 and 1 are booleans; other bytes from the stream become 1.
    if (type->GetKind() == ZrRttiGenericType::KIND_BOOL) {
        u8* values = static_cast<u8*>(destination);
        for (u64 i = 0; i < got; ++i)
            values[i] = values[i] != 0;
    }
    u32 next;
    if (got != bytes || !ReadWords(&next, 1)) {
        m_uState = STATE_FAILED;
        return false;
    }
    Classify(next);
    return true;
}

bool ZrRttiBinaryDeserializationProcess::ReadReference(i32* index, u32* offset)
{
    if (m_uState == STATE_FAILED || IsRefused())
        return false;
    if (m_uState != STATE_FIELD || (m_uTag & KIND_MASK) != KIND_REFERENCE) {
        Fail("record %08X where a reference was expected", m_uTag);
        return false;
    }
    u32 payload = m_uTag & PAYLOAD_MASK;
    u32 words[2];
    if (!ReadWords(words, 2))
        return false;
    if (payload == 0 && words[0] != NULL_OFFSET) {
        Fail("a null reference with offset %u", words[0]);
        return false;
    }
    *index = static_cast<i32>(payload) - 1;
    *offset = words[0];
    Classify(words[1]);
    return true;
}

u64 ZrRttiBinaryDeserializationProcess::GetRemainingBytes()
{
    if (!m_pStream || m_pStream->IsSequential())
        return ~0ull;
    u64 size = m_pStream->GetSize();
    u64 position = m_pStream->GetPosition();
    return size > position ? size - position : 0;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiBinaryDeserializationProcess, "ZrRttiBinaryDeserializationProcess",
                             ZrRttiDefaultDeserializationProcess, RTTI_MODULE_CORE, 71, 6, nullptr)
