// ZrRttiBinarySerializationProcess: the record writers of the binary serialization format.
#include "io/ZrRttiBinarySerializationProcess.h"

#include "core/ZrLogger.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"

using namespace ZrRttiBinaryFormat;

ZrRttiBinarySerializationProcess::~ZrRttiBinarySerializationProcess()
{
    ZrRefObject::Release(m_pStream);
}

void ZrRttiBinarySerializationProcess::SetStream(ZrStream* stream)
{
    ZrRefObject::AddRef(stream);
    ZrRefObject::Release(m_pStream);
    m_pStream = stream;
}

void ZrRttiBinarySerializationProcess::WriteWords(const u32* words, u32 count)
{
    if (!m_pStream)
        return;
    u8 bytes[32];
    for (u32 i = 0; i < count; ++i)
        for (u32 b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<u8>(words[i] >> (8 * b));
    m_pStream->Write(bytes, count * 4);
}

u32 ZrRttiBinarySerializationProcess::Payload(u32 value, const char* what)
{
    if (value <= PAYLOAD_MASK)
        return value;
    ZR_LOG_ERROR("ZrRttiBinarySerializationProcess: %s %u does not fit a record\n", what, value);
    if (m_pStream)
        m_pStream->SetError(ZrStream::ERR_SIZE_ERROR);
    return 0;
}

void ZrRttiBinarySerializationProcess::WriteHeader(u32 version, const ZrRttiGenericType* rootType, u32 rootIndex,
                                                   u32 rootOffset, u32 rootCount)
{
    u32 words[6] = {MAGIC_BEGIN, version, rootType ? rootType->GetTypeId() : 0, rootIndex, rootOffset, rootCount};
    WriteWords(words, 6);
}

void ZrRttiBinarySerializationProcess::WriteEnd()
{
    u32 word = MAGIC_END;
    WriteWords(&word, 1);
}

void ZrRttiBinarySerializationProcess::WriteTypeEntry(const ZrRttiGenericType* type)
{
    u32 words[2] = {KIND_TYPE | (type->m_uReserved & PAYLOAD_MASK), type->GetTypeId()};
    WriteWords(words, 2);
}

void ZrRttiBinarySerializationProcess::WriteObjectEntry(u32 index, const ZrRttiGenericType* type, u32 count,
                                                        bool isArray)
{
    u32 words[3] = {(isArray ? KIND_OBJECT_ARRAY : KIND_OBJECT) | Payload(index, "object index"), type->GetTypeId(),
                    count};
    WriteWords(words, 3);
}

void ZrRttiBinarySerializationProcess::WriteObjectDataBegin(u32 index)
{
    u32 word = KIND_OBJECT_DATA | Payload(index, "object index");
    WriteWords(&word, 1);
}

void ZrRttiBinarySerializationProcess::WriteObjectDataEnd()
{
}

void ZrRttiBinarySerializationProcess::WriteRawData(const ZrRttiGenericType* type, const void* data, u32 count)
{
    u64 bytes = static_cast<u64>(count) * type->GetSize();
    u32 word = KIND_RAW | Payload(bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(bytes), "byte count");
    WriteWords(&word, 1);
    if (m_pStream && bytes > 0 && bytes <= PAYLOAD_MASK)
        m_pStream->Write(data, bytes);
}

void ZrRttiBinarySerializationProcess::WriteReference(const ZrRttiGenericType*, i32 targetIndex, u32 offset)
{
    u32 words[2] = {KIND_REFERENCE, NULL_OFFSET};
    if (targetIndex >= 0) {
        words[0] |= Payload(static_cast<u32>(targetIndex) + 1, "reference index");
        words[1] = offset;
    }
    WriteWords(words, 2);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiBinarySerializationProcess, "ZrRttiBinarySerializationProcess",
                             ZrRttiDefaultSerializationProcess, RTTI_MODULE_CORE, 74, 6, nullptr)
