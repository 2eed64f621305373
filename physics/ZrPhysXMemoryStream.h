// ZrPhysXMemoryStream: the physics engine's stream interface over an in-memory stream: cooking writes a mesh into
// it, mesh creation reads it back, and a physics file's cooked data is kept in one. No byte swapping; reads and
// writes forward to the memory stream and report nothing.
#pragma once

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "platform/ZrTypes.h"

class ZrPhysXMemoryStream
{
public:
    ZrPhysXMemoryStream() : m_spMemory(new ZrMemStream) {}
    virtual ~ZrPhysXMemoryStream() = default;
    ZrPhysXMemoryStream(const ZrPhysXMemoryStream&) = delete;
    ZrPhysXMemoryStream& operator=(const ZrPhysXMemoryStream&) = delete;

    // A read past the end gives 0 bytes: the value 0.
    virtual u8 ReadByte() const { return Read<u8>(); }
    virtual u16 ReadWord() const { return Read<u16>(); }
    virtual u32 ReadDword() const { return Read<u32>(); }
    virtual f32 ReadFloat() const { return Read<f32>(); }
    virtual f64 ReadDouble() const { return Read<f64>(); }
    virtual void ReadBuffer(void* buffer, u32 size) const { m_spMemory->Read(buffer, size); }

    virtual ZrPhysXMemoryStream& StoreByte(u8 b) { return Store(b); }
    virtual ZrPhysXMemoryStream& StoreWord(u16 w) { return Store(w); }
    virtual ZrPhysXMemoryStream& StoreDword(u32 d) { return Store(d); }
    virtual ZrPhysXMemoryStream& StoreFloat(f32 f) { return Store(f); }
    virtual ZrPhysXMemoryStream& StoreDouble(f64 f) { return Store(f); }
    virtual ZrPhysXMemoryStream& StoreBuffer(const void* buffer, u32 size)
    {
        m_spMemory->Write(buffer, size);
        return *this;
    }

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
