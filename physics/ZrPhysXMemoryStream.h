// ZrPhysXMemoryStream: the physics engine's stream interface over an in-memory stream: cooking writes a mesh into
// it, mesh creation reads it back, and a physics file's cooked data is kept in one. No byte swapping; reads and
// writes forward to the memory stream and report nothing.
#pragma once

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXSdk.h"

class ZrPhysXMemoryStream : public NxStream
{
public:
    ZrPhysXMemoryStream() : m_spMemory(new ZrMemStream) {}
    ~ZrPhysXMemoryStream() override = default;
    ZrPhysXMemoryStream(const ZrPhysXMemoryStream&) = delete;
    ZrPhysXMemoryStream& operator=(const ZrPhysXMemoryStream&) = delete;

    // A read past the end gives 0 bytes: the value 0.
    u8 ReadByte() const override { return Read<u8>(); }
    u16 ReadWord() const override { return Read<u16>(); }
    u32 ReadDword() const override { return Read<u32>(); }
    f32 ReadFloat() const override { return Read<f32>(); }
    f64 ReadDouble() const override { return Read<f64>(); }
    void ReadBuffer(void* buffer, u32 size) const override { m_spMemory->Read(buffer, size); }

    ZrPhysXMemoryStream& StoreByte(u8 b) override { return Store(b); }
    ZrPhysXMemoryStream& StoreWord(u16 w) override { return Store(w); }
    ZrPhysXMemoryStream& StoreDword(u32 d) override { return Store(d); }
    ZrPhysXMemoryStream& StoreFloat(f32 f) override { return Store(f); }
    ZrPhysXMemoryStream& StoreDouble(f64 f) override { return Store(f); }
    ZrPhysXMemoryStream& StoreBuffer(const void* buffer, u32 size) override
    {
        m_spMemory->Write(buffer, size);
        return *this;
    }

    u32 GetBytesLeft() const override { return u32(m_spMemory->GetSize() - m_spMemory->GetPosition()); }

    const u8* GetData() const { return m_spMemory->GetData(); }
    u32 GetSize() const { return u32(m_spMemory->GetSize()); }
    void Rewind() { m_spMemory->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN); }

private:
    template <class T> T Read() const
    {
        T value{};
        m_spMemory->Read(&value, sizeof value);
        return value;
    }
    template <class T> ZrPhysXMemoryStream& Store(T value)
    {
        m_spMemory->Write(&value, sizeof value);
        return *this;
    }

    ZrRefPtr<ZrMemStream> m_spMemory;
};
