// ZrFileObject: allocation of file objects and the file object over an OS handle.
#include "io/ZrFileObject.h"

#include "core/ZrAllocator.h"
#include "platform/ZrPlatformFile.h"

ZrFileObject::~ZrFileObject() = default;

void* ZrFileObject::AllocateObject(u32 size, u32 alignment)
{
    return ZrAllocator::Alloc(size, alignment < 4 ? 4 : alignment);
}

void ZrFileObject::Destroy(ZrFileObject* object)
{
    if (!object)
        return;
    object->~ZrFileObject();
    ZrAllocator::Free(object);
}

ZrOsFileObject::ZrOsFileObject(i64 handle)
    : m_iHandle(handle)
{
}

ZrOsFileObject::~ZrOsFileObject()
{
    Close();
}

u64 ZrOsFileObject::Read(void* buffer, u64 count)
{
    // The OS moves at most 4 GB - 1 bytes a call; larger requests go in pieces.
    u64 done = 0;
    while (done < count) {
        u64 rest = count - done;
        u32 piece = rest > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(rest);
        u32 n = ZrPlatformFileRead(m_iHandle, static_cast<u8*>(buffer) + done, piece);
        done += n;
        if (n < piece)
            break;
    }
    return done;
}

u64 ZrOsFileObject::Write(const void* buffer, u64 count)
{
    u64 done = 0;
    while (done < count) {
        u64 rest = count - done;
        u32 piece = rest > 0xFFFFFFFFull ? 0xFFFFFFFFu : u32(rest);
        u32 n = ZrPlatformFileWrite(m_iHandle, static_cast<const u8*>(buffer) + done, piece);
        done += n;
        if (n < piece)
            break;
    }
    return done;
}

u64 ZrOsFileObject::GetSize()
{
    u64 size = 0;
    return ZrPlatformFileGetSize(m_iHandle, &size) ? size : 0;
}

u64 ZrOsFileObject::GetPosition()
{
    u64 position = 0;
    return ZrPlatformFileSeek(m_iHandle, 0, 1, &position) ? position : 0;
}

bool ZrOsFileObject::Seek(i64 offset, u32 origin)
{
    return ZrPlatformFileSeek(m_iHandle, offset, origin, nullptr);
}

bool ZrOsFileObject::Flush()
{
    return ZrPlatformFileFlush(m_iHandle);
}

bool ZrOsFileObject::Close()
{
    if (m_iHandle == INVALID_HANDLE)
        return true;
    i64 handle = m_iHandle;
    m_iHandle = INVALID_HANDLE;
    return ZrPlatformFileClose(handle);
}

bool ZrOsFileObject::IsAtEnd()
{
    return GetPosition() >= GetSize();
}
