// ZrFileObject: the open file behind a file stream, one interface for disk files and archive entries; ZrOsFileObject
// is the one over an operating-system file handle.
#pragma once

#include "platform/ZrTypes.h"

#include <new>

class ZrFileObject
{
public:
    virtual ~ZrFileObject();

    // Bytes moved; 0 on failure.
    virtual u64 Read(void* buffer, u64 count) = 0;
    virtual u64 Write(const void* buffer, u64 count) = 0;
    // 0 on failure.
    virtual u64 GetSize() = 0;
    virtual u64 GetPosition() = 0;
    // Origin 0 start, 1 current, 2 end.
    virtual bool Seek(i64 offset, u32 origin) = 0;
    virtual bool Flush() = 0;
    // Closing a closed object succeeds.
    virtual bool Close() = 0;
    virtual bool IsAtEnd() = 0;

    // Builds an object of type T in allocator memory; null when the allocator has nothing.
    template <typename T, typename... Args>
    static T* Create(Args&&... args);
    // Runs the destructor and gives the memory back; null is ignored.
    static void Destroy(ZrFileObject* object);

private:
    static void* AllocateObject(u32 size, u32 alignment);
};

// One OS file handle, closed once; destroying it closes it.
class ZrOsFileObject : public ZrFileObject
{
public:
    static constexpr i64 INVALID_HANDLE = -1;

    explicit ZrOsFileObject(i64 handle);
    ~ZrOsFileObject() override;

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override;
    u64 GetPosition() override;
    bool Seek(i64 offset, u32 origin) override;
    bool Flush() override;
    bool Close() override;
    bool IsAtEnd() override;

    i64 GetHandle() const { return m_iHandle; }

private:
    i64 m_iHandle;
};

template <typename T, typename... Args>
T* ZrFileObject::Create(Args&&... args)
{
    void* memory = AllocateObject(sizeof(T), alignof(T));
    return memory ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}
