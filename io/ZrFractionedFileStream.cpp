// ZrFractionedFileStream: one logical file stored as numbered part files ("%1" in the path becomes 0000, 0001...);
// the read stream joins the parts into one seekable stream, the write stream cuts its bytes into parts.
#include "io/ZrFractionedFileStream.h"

#include "core/ZrAllocator.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"

namespace
{
// Seeks shared by both streams: the target must lie in 0..size.
bool SeekTarget(u64 position, u64 size, i64 offset, u32 origin, u64& target)
{
    i64 base;
    switch (origin) {
    case ZrStream::SEEK_ORIGIN_BEGIN: base = 0; break;
    case ZrStream::SEEK_ORIGIN_CURRENT: base = i64(position); break;
    case ZrStream::SEEK_ORIGIN_END: base = i64(size); break;
    default: return false;
    }
    if ((offset < 0 && -(offset + 1) >= base) || (offset > 0 && u64(offset) > size - u64(base)))
        return false;
    target = u64(base + offset);
    return target <= size;
}
} // namespace

//-----------------------------------------------------------------------------
// Part naming
//-----------------------------------------------------------------------------

bool ZrFractionedFileStream::IsFractionedPath(const ZrPath& path)
{
    if (!path.IsValid())
        return false;
    const char16_t* text = path.CStr();
    for (u32 i = 0; i + 1 < path.Length(); ++i)
        if (text[i] == u'%' && text[i + 1] == u'1')
            return true;
    return false;
}

ZrPath ZrFractionedFileStream::GetPartPath(const ZrPath& path, u32 part)
{
    return ZrPath(path.ToString16().Arg(part, 4, 10, u'0'));
}

u32 ZrFractionedFileStream::CountParts(const ZrPath& path)
{
    u32 count = 0;
    while (count < 0xFFFFFFFFu && ZrFileSystem::ExistFile(GetPartPath(path, count)))
        ++count;
    return count;
}

//-----------------------------------------------------------------------------
// Read stream
//-----------------------------------------------------------------------------

ZrReadFractionedFileStream::ZrReadFractionedFileStream() = default;

ZrReadFractionedFileStream::~ZrReadFractionedFileStream()
{
    DropPart();
    ZrAllocator::Free(m_pPartStarts);
}

void ZrReadFractionedFileStream::DropPart()
{
    if (m_pPart)
        ZrRefObject::Release(m_pPart);
    m_pPart = nullptr;
}

bool ZrReadFractionedFileStream::OpenPart(u32 part)
{
    DropPart();
    ZrFileStream* stream = new ZrFileStream(ZrFractionedFileStream::GetPartPath(m_kPath, part), ZrFileStream::READ_ONLY);
    if (!stream)
        return false;
    ZrRefObject::AddRef(stream);
    if (!stream->IsOpened()) {
        ZrRefObject::Release(stream);
        return false;
    }
    m_pPart = stream;
    m_uCurrentPart = part;
    m_uPartPosition = 0;
    return true;
}

bool ZrReadFractionedFileStream::Open(const ZrPath& path)
{
    DropPart();
    ZrAllocator::Free(m_pPartStarts);
    m_pPartStarts = nullptr;
    m_uPartCount = 0;
    m_uPosition = 0;
    if (!ZrFractionedFileStream::IsFractionedPath(path)) {
        SetError(ZrFractionedFileStream::ERR_BAD_PATH_FORMAT);
        return false;
    }
    SetPath(path);
    u32 count = ZrFractionedFileStream::CountParts(path);
    if (count == 0 || count > 0x0FFFFFFFu) {
        SetError(ZrFractionedFileStream::ERR_OPEN_ERROR);
        return false;
    }
    m_pPartStarts = static_cast<u64*>(ZrAllocator::Alloc((count + 1) * 8, 8));
    if (!m_pPartStarts) {
        SetError(ZrFractionedFileStream::ERR_OPEN_ERROR);
        return false;
    }
    m_pPartStarts[0] = 0;
    for (u32 k = 0; k < count; ++k) {
        if (!OpenPart(k)) {
            SetError(ZrFractionedFileStream::ERR_OPEN_ERROR);
            return false;
        }
        m_pPartStarts[k + 1] = m_pPartStarts[k] + m_pPart->GetSize();
    }
    m_uPartCount = count;
    if (!OpenPart(0)) {
        SetError(ZrFractionedFileStream::ERR_OPEN_ERROR);
        return false;
    }
    return true;
}

u64 ZrReadFractionedFileStream::Read(void* buffer, u64 count)
{
    if (!m_pPart)
        return AccessViolation();
    u64 total = m_pPartStarts[m_uPartCount];
    if (count > total - m_uPosition)
        count = total - m_uPosition;
    if (count == 0) {
        SetError(ERR_EOF_ERROR);
        return 0;
    }
    u8* out = static_cast<u8*>(buffer);
    u64 done = 0;
    while (done < count) {
        // The last part whose start is at or before the position.
        u32 low = 0, high = m_uPartCount;
        while (high - low > 1) {
            u32 middle = (low + high) / 2;
            if (m_pPartStarts[middle] <= m_uPosition)
                low = middle;
            else
                high = middle;
        }
        if (!m_pPart || low != m_uCurrentPart) {
            if (!OpenPart(low))
                break;
        }
        u64 inPart = m_uPosition - m_pPartStarts[low];
        if (m_uPartPosition != inPart) {
            if (!m_pPart->Seek(i64(inPart), SEEK_ORIGIN_BEGIN))
                break;
            m_uPartPosition = inPart;
        }
        u64 want = m_pPartStarts[low + 1] - m_uPosition;
        if (want > count - done)
            want = count - done;
        u64 got = m_pPart->Read(out + done, want);
        done += got;
        m_uPosition += got;
        m_uPartPosition += got;
        if (got != want)
            break;
    }
    if (done != count) {
        if (m_pPart && !m_pPart->IsSuccess())
            SetError(m_pPart->GetError());
        else
            SetError(ERR_READ_ERROR);
    }
    return done;
}

u64 ZrReadFractionedFileStream::Write(const void*, u64)
{
    return AccessViolation();
}

u64 ZrReadFractionedFileStream::GetSize()
{
    if (!m_pPart)
        return AccessViolation();
    return m_pPartStarts[m_uPartCount];
}

u64 ZrReadFractionedFileStream::GetPosition()
{
    if (!m_pPart)
        return AccessViolation();
    return m_uPosition;
}

bool ZrReadFractionedFileStream::Seek(i64 offset, u32 origin)
{
    if (!m_pPart) {
        AccessViolation();
        return false;
    }
    u64 target;
    if (!SeekTarget(m_uPosition, m_pPartStarts[m_uPartCount], offset, origin, target)) {
        SetError(ERR_SEEK_ERROR);
        return false;
    }
    m_uPosition = target;
    return true;
}

bool ZrReadFractionedFileStream::IsAtEnd()
{
    if (!m_pPart) {
        AccessViolation();
        return true;
    }
    return m_uPosition == m_pPartStarts[m_uPartCount];
}

const char16_t* ZrReadFractionedFileStream::GetErrorMessage()
{
    if (m_pPart && !m_pPart->IsSuccess())
        return m_pPart->GetErrorMessage();
    if (GetError() == ZrFractionedFileStream::ERR_OPEN_ERROR)
        return LookupErrorText("ZR_READFRACTIONEDFILESTREAM_ERR_OPEN_ERROR", u"");
    if (GetError() == ZrFractionedFileStream::ERR_BAD_PATH_FORMAT)
        return LookupErrorText("ZR_READFRACTIONEDFILESTREAM_ERR_BAD_PATH_FORMAT", u"");
    return nullptr;
}

//-----------------------------------------------------------------------------
// Write stream
//-----------------------------------------------------------------------------

ZrWriteFractionedFileStream::ZrWriteFractionedFileStream() = default;

ZrWriteFractionedFileStream::ZrWriteFractionedFileStream(const ZrPath& path, u64 partSize)
{
    Open(path, partSize);
}

ZrWriteFractionedFileStream::~ZrWriteFractionedFileStream()
{
    DropPart();
}

void ZrWriteFractionedFileStream::DropPart()
{
    if (m_pPart)
        ZrRefObject::Release(m_pPart);
    m_pPart = nullptr;
}

bool ZrWriteFractionedFileStream::OpenPart(u32 part)
{
    DropPart();
    ZrPath partPath = ZrFractionedFileStream::GetPartPath(m_kPath, part);
    u32 mode = ZrFileSystem::ExistFile(partPath) ? ZrFileStream::READ_WRITE : ZrFileStream::WRITE_ONLY;
    ZrFileStream* stream = new ZrFileStream(partPath, mode);
    if (!stream)
        return false;
    ZrRefObject::AddRef(stream);
    if (!stream->IsOpened()) {
        ZrRefObject::Release(stream);
        return false;
    }
    m_pPart = stream;
    m_uCurrentPart = part;
    m_uPartPosition = 0;
    return true;
}

bool ZrWriteFractionedFileStream::Open(const ZrPath& path, u64 partSize)
{
    DropPart();
    m_uPartSize = partSize;
    m_uPartCount = 0;
    m_uTotalSize = 0;
    m_uPosition = 0;
    if (!ZrFractionedFileStream::IsFractionedPath(path) || partSize == 0) {
        SetError(ZrFractionedFileStream::ERR_BAD_PATH_FORMAT);
        return false;
    }
    SetPath(path);
    if (!OpenPart(0)) {
        SetError(ZrFractionedFileStream::ERR_OPEN_ERROR);
        return false;
    }
    return true;
}

u64 ZrWriteFractionedFileStream::Read(void*, u64)
{
    return AccessViolation();
}

u64 ZrWriteFractionedFileStream::Write(const void* buffer, u64 count)
{
    if (!m_pPart)
        return AccessViolation();
    const u8* in = static_cast<const u8*>(buffer);
    u64 done = 0;
    while (done < count) {
        u64 part = m_uPosition / m_uPartSize;
        if (part > 0xFFFFFFFFull)
            break;
        if (!m_pPart || part != m_uCurrentPart) {
            if (!OpenPart(u32(part)))
                break;
        }
        u64 inPart = m_uPosition - part * m_uPartSize;
        if (m_uPartPosition != inPart) {
            if (!m_pPart->Seek(i64(inPart), SEEK_ORIGIN_BEGIN))
                break;
            m_uPartPosition = inPart;
        }
        u64 want = m_uPartSize - inPart;
        if (want > count - done)
            want = count - done;
        u64 put = m_pPart->Write(in + done, want);
        done += put;
        m_uPosition += put;
        m_uPartPosition += put;
        if (put != want)
            break;
    }
    if (m_uPosition > m_uTotalSize) {
        m_uTotalSize = m_uPosition;
        m_uPartCount = u32((m_uTotalSize - 1) / m_uPartSize + 1);
    }
    if (done != count) {
        if (m_pPart && !m_pPart->IsSuccess())
            SetError(m_pPart->GetError());
        else
            SetError(ERR_WRITE_ERROR);
    }
    return done;
}

u64 ZrWriteFractionedFileStream::GetSize()
{
    if (!m_pPart)
        return AccessViolation();
    return m_uTotalSize;
}

u64 ZrWriteFractionedFileStream::GetPosition()
{
    if (!m_pPart)
        return AccessViolation();
    return m_uPosition;
}

bool ZrWriteFractionedFileStream::Seek(i64 offset, u32 origin)
{
    if (!m_pPart) {
        AccessViolation();
        return false;
    }
    u64 target;
    if (!SeekTarget(m_uPosition, m_uTotalSize, offset, origin, target)) {
        SetError(ERR_SEEK_ERROR);
        return false;
    }
    m_uPosition = target;
    return true;
}

const char16_t* ZrWriteFractionedFileStream::GetErrorMessage()
{
    if (m_pPart && !m_pPart->IsSuccess())
        return m_pPart->GetErrorMessage();
    if (GetError() == ZrFractionedFileStream::ERR_OPEN_ERROR)
        return LookupErrorText("ZR_WRITEFRACTIONEDFILESTREAM_ERR_OPEN_ERROR", u"");
    if (GetError() == ZrFractionedFileStream::ERR_BAD_PATH_FORMAT)
        return LookupErrorText("ZR_WRITEFRACTIONEDFILESTREAM_ERR_BAD_PATH_FORMAT", u"");
    return nullptr;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReadFractionedFileStream, "ZrReadFractionedFileStream", ZrStream, RTTI_MODULE_CORE,
                             107, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWriteFractionedFileStream, "ZrWriteFractionedFileStream", ZrStream, RTTI_MODULE_CORE,
                             106, 6, nullptr)
