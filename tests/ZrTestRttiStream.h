// ZrTestRttiStream: a reflected object written to a binary serialization stream in memory, and the root read back.
#pragma once

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"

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
