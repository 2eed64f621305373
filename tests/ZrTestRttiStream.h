// ZrTestRttiStream: a reflected object written to a binary serialization stream in memory, and the root read back.
#pragma once

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRefObject.h"

#include <vector>

inline std::vector<u8> ZrTestSaveBinary(ZrRttiGenericType* type, const void* object)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRefPtr<ZrMemStream> hold(stream);
    ZrRttiBinarySerializationProcess process;
    process.SetStream(stream);
    process.Serialize(type, object);
    return std::vector<u8>(stream->GetData(), stream->GetData() + stream->GetSize());
}

// The root object (the caller owns it) and its type; null when the stream was refused.
inline void* ZrTestLoadBinary(const std::vector<u8>& bytes, ZrRttiGenericType** type)
{
    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRefPtr<ZrMemStream> hold(stream);
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    return process.Deserialize(type);
}

// As ZrTestLoadBinary, but the counted objects the reader made, also for a stream it refused, are held in made: the
// test owns them all (the root among them) and they go with the handles.
inline void* ZrTestLoadBinaryHeld(const std::vector<u8>& bytes, ZrRttiGenericType** type,
                                  std::vector<ZrObjectHandle>& made)
{
    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRefPtr<ZrMemStream> hold(stream);
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    void* root = process.Deserialize(type);
    for (u32 i = 0; i < process.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = process.GetObject(i);
        const ZrRttiGenericClass* cls = ZrRttiAsClass(object.m_pType);
        if (!object.m_pAddress || object.m_bArray || !cls)
            continue;
        made.emplace_back();
        made.back().Set(object.m_pAddress, cls);
    }
    return root;
}
