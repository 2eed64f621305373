// ZrRttiBinaryDeserializationProcess: reads the binary record format from a stream for the default
// deserialization process; a stream that ends early stops the reading, one that breaks the format is refused.
#pragma once

#include "rtti/ZrRttiDefaultDeserializationProcess.h"

class ZrStream;

class ZrRttiBinaryDeserializationProcess : public ZrRttiDefaultDeserializationProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Where the reader stands: at the header, a type entry, an object entry, an object-data record, field data,
    // after the end word, or failed (input ended or refused).
    enum EState : u32
    {
        STATE_END = 0,
        STATE_HEADER = 1,
        STATE_TYPE = 2,
        STATE_OBJECT = 3,
        STATE_OBJECT_DATA = 4,
        STATE_FIELD = 5,
        STATE_FAILED = 7,
    };

    ZrRttiBinaryDeserializationProcess() = default;
    ~ZrRttiBinaryDeserializationProcess() override;

    // Holds a reference to the stream until another is set or the process dies.
    void SetStream(ZrStream* stream);
    ZrStream* GetStream() const { return m_pStream; }
    u32 GetState() const { return m_uState; }
    u32 GetLastTag() const { return m_uTag; }

    bool ReadHeader(i32* version, ZrRttiGenericType** rootType, u32* rootIndex, u32* rootOffset,
                    u32* rootCount) override;
    bool ReadTypeEntry(ZrRttiGenericType** type) override;
    u32 GetLastTypeVersion() const override { return m_uTypeVersion; }
    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override;
    bool ReadObjectDataBegin(u32* index) override;
    bool ReadRawData(const ZrRttiGenericType* type, void* destination, u32 count) override;
    bool ReadReference(i32* index, u32* offset) override;
    bool HasFailed() const override { return m_uState == STATE_FAILED || IsRefused(); }
    u64 GetRemainingBytes() override;

private:
    // Reads count little-endian words; a short read fails the reader.
    bool ReadWords(u32* words, u32 count);
    // Takes tag as the next record and moves the state; records out of section order are refused.
    void Classify(u32 tag);
    void Fail(const char* what, ...) __attribute__((format(printf, 2, 3)));
    ZrRttiGenericType* ResolveType(u32 typeId);

    ZrStream* m_pStream = nullptr;
    u32 m_uState = STATE_HEADER;
    u32 m_uTag = 0;
    u32 m_uTypeVersion = 0;
};
