// ZrRttiBinarySerializationProcess: writes a collected object graph to a stream in the binary record format
// ("ZRSB" header, type table, object table, object data, "ZRSE"), all words 32-bit little-endian.
#pragma once

#include "rtti/ZrRttiBasicSerializationProcess.h"

class ZrStream;

// The record format shared by the binary writer and reader.
namespace ZrRttiBinaryFormat
{
constexpr u32 MAGIC_BEGIN = 0x4253525Au; // "ZRSB" in stream order
constexpr u32 MAGIC_END = 0x4553525Au;   // "ZRSE"
constexpr u32 KIND_MASK = 0xE0000000u;
constexpr u32 PAYLOAD_MASK = 0x1FFFFFFFu;
constexpr u32 KIND_TYPE = 0x00000000u;
constexpr u32 KIND_OBJECT = 0x20000000u;
constexpr u32 KIND_UNUSED_2 = 0x40000000u;
constexpr u32 KIND_OBJECT_ARRAY = 0x60000000u;
constexpr u32 KIND_OBJECT_DATA = 0x80000000u;
constexpr u32 KIND_RAW = 0xA0000000u;
constexpr u32 KIND_REFERENCE = 0xC0000000u;
constexpr u32 KIND_UNUSED_7 = 0xE0000000u;
constexpr u32 NULL_OFFSET = 0xFFFFFFFFu;
constexpr u32 SINGLE_ROOT = 0xFFFFFFFFu;
} // namespace ZrRttiBinaryFormat

class ZrRttiBinarySerializationProcess : public ZrRttiDefaultSerializationProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrRttiBinarySerializationProcess() = default;
    ~ZrRttiBinarySerializationProcess() override;

    // Holds a reference to the stream until another is set or the process dies.
    void SetStream(ZrStream* stream);
    ZrStream* GetStream() const { return m_pStream; }

    void WriteHeader(u32 version, const ZrRttiGenericType* rootType, u32 rootIndex, u32 rootOffset,
                     u32 rootCount) override;
    void WriteEnd() override;
    void WriteTypeEntry(const ZrRttiGenericType* type) override;
    void WriteObjectEntry(u32 index, const ZrRttiGenericType* type, u32 count, bool isArray) override;
    void WriteObjectDataBegin(u32 index) override;
    void WriteObjectDataEnd() override;
    void WriteRawData(const ZrRttiGenericType* type, const void* data, u32 count) override;
    void WriteReference(const ZrRttiGenericType* type, i32 targetIndex, u32 offset) override;

private:
    void WriteWords(const u32* words, u32 count);
    // The payload of a tag; a value that does not fit fails the stream instead of writing a wrong record.
    u32 Payload(u32 value, const char* what);

    ZrStream* m_pStream = nullptr;
};
