// ZrFileStream: opening through the file system, mode checks on every transfer and the file stream's error texts.
#include "io/ZrFileStream.h"

#include "core/ZrLogger.h"
#include "io/ZrFileObject.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
struct ZrFileStreamErrorText
{
    u32 uCode;
    const char* pKey;
    const char16_t* pText;
};

const ZrFileStreamErrorText FILE_STREAM_TEXTS[] = {
    {ZrFileStream::ERR_OPEN_ERROR, "ZR_FILESTREAM_ERR_OPEN_ERROR", u"A file could not be opened"},
    {ZrFileStream::ERR_CLOSE_ERROR, "ZR_FILESTREAM_ERR_CLOSE_ERROR", u"A file could not be closed"},
    {ZrFileStream::ERR_FLUSH_ERROR, "ZR_FILESTREAM_ERR_FLUSH_ERROR", u"A flush operation failed"},
    {ZrFileStream::ERR_BAD_PATH_FORMAT, "ZR_FILESTREAM_ERR_BAD_PATH_FORMAT", u"Bad path format"},
    {ZrStream::ERR_ACCESS_ERROR, "ZR_FILESTREAM_ERR_ACCESS_ERROR", u"An open mode violation has been attempted"},
};
} // namespace

ZrFileStream::ZrFileStream()
    : m_pFile(nullptr)
    , m_eMode(NOT_OPENED)
{
}

ZrFileStream::ZrFileStream(const ZrPath& path, u32 mode)
    : ZrFileStream()
{
    Open(path, mode);
}

ZrFileStream::ZrFileStream(const ZrUrl& url, u32 mode)
    : ZrFileStream()
{
    const ZrString8& scheme = url.GetScheme();
    bool isFile = scheme.Length() == 4;
    for (u32 i = 0; i < 4 && isFile; ++i)
        isFile = (scheme[i] | 0x20) == "file"[i];
    if (!isFile || (url.GetFlags() & 0xF800) != 0) {
        ZR_LOG_ERROR("ZrFileStream: \"%s\" is no file URL that can be opened", url.ToString().CStr());
        SetError(ERR_BAD_PATH_FORMAT);
        return;
    }
    Open(url.GetPath(), mode);
}

ZrFileStream::~ZrFileStream()
{
    Close();
}

bool ZrFileStream::IsValidMode(u32 mode)
{
    return mode == READ_ONLY || mode == WRITE_ONLY || mode == READ_WRITE || mode == READ_WRITE_TRUNK || mode == APPEND;
}

bool ZrFileStream::Open(const ZrPath& path, u32 mode)
{
    Close();
    if (!path.IsValid()) {
        SetError(ERR_BAD_PATH_FORMAT);
        return false;
    }
    ZrFileObject* file = IsValidMode(mode) ? ZrFileSystem::OpenFile(path, mode) : nullptr;
    if (!file) {
        SetError(ERR_OPEN_ERROR);
        return false;
    }
    m_pFile = file;
    m_eMode = static_cast<OpenMode>(mode);
    SetPath(path);
    return true;
}

bool ZrFileStream::Close()
{
    if (!m_pFile) {
        m_eMode = NOT_OPENED;
        return true;
    }
    m_eMode = NOT_OPENED;
    ZrFileObject* file = m_pFile;
    m_pFile = nullptr;
    bool closed = file->Close();
    ZrFileObject::Destroy(file);
    if (!closed)
        SetError(ERR_CLOSE_ERROR);
    return closed;
}

bool ZrFileStream::Flush()
{
    if (!m_pFile) {
        SetError(ERR_ACCESS_ERROR);
        return false;
    }
    if (!m_pFile->Flush()) {
        SetError(ERR_FLUSH_ERROR);
        return false;
    }
    return true;
}

u64 ZrFileStream::Read(void* buffer, u64 count)
{
    if (!IsReadable() || !m_pFile)
        return AccessViolation();
    u64 n = m_pFile->Read(buffer, count);
    if (n < count && !m_pFile->IsAtEnd())
        SetError(ERR_READ_ERROR);
    return n;
}

u64 ZrFileStream::Write(const void* buffer, u64 count)
{
    if (!IsWritable() || !m_pFile)
        return AccessViolation();
    u64 n = m_pFile->Write(buffer, count);
    if (n < count)
        SetError(ERR_WRITE_ERROR);
    return n;
}

u64 ZrFileStream::GetSize()
{
    if (!m_pFile)
        return AccessViolation();
    return m_pFile->GetSize();
}

u64 ZrFileStream::GetPosition()
{
    if (!m_pFile)
        return AccessViolation();
    return m_pFile->GetPosition();
}

bool ZrFileStream::Seek(i64 offset, u32 origin)
{
    if (!m_pFile) {
        SetError(ERR_ACCESS_ERROR);
        return false;
    }
    if (!m_pFile->Seek(offset, origin)) {
        SetError(ERR_SEEK_ERROR);
        return false;
    }
    return true;
}

bool ZrFileStream::IsAtEnd()
{
    if (!m_pFile) {
        SetError(ERR_ACCESS_ERROR);
        return true;
    }
    return m_pFile->IsAtEnd();
}

const char16_t* ZrFileStream::GetErrorMessage()
{
    for (const ZrFileStreamErrorText& row : FILE_STREAM_TEXTS) {
        if (row.uCode == GetError())
            return LookupErrorText(row.pKey, row.pText);
    }
    return ZrStream::GetErrorMessage();
}

//-----------------------------------------------------------------------------
// Descriptors: the stream and its open modes
//-----------------------------------------------------------------------------

namespace
{
ZrRttiEnumeratorType s_kOpenModeType("ZrFileStream::OpenMode", 4, RTTI_MODULE_CORE, 133);

struct ZrOpenModeName
{
    ZrFileStream::OpenMode eMode;
    const char* pName;
};

const ZrOpenModeName OPEN_MODE_NAMES[] = {
    {ZrFileStream::NOT_OPENED, "NOT_OPENED"}, {ZrFileStream::READ_ONLY, "READ_ONLY"},
    {ZrFileStream::WRITE_ONLY, "WRITE_ONLY"}, {ZrFileStream::READ_WRITE, "READ_WRITE"},
    {ZrFileStream::READ_WRITE_TRUNK, "READ_WRITE_TRUNK"}, {ZrFileStream::APPEND, "APPEND"},
};
} // namespace

ZrRttiGenericType* ZrRttiType<ZrFileStream::OpenMode>::Get()
{
    return &s_kOpenModeType;
}

void ZrFileStream::RegisterMembers(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterConstructor<ZrFileStream, const ZrPath&, ZrFileStream::OpenMode>(type);
    ZrRttiClass::RegisterMethod<ZrFileStream, &ZrFileStream::IsOpened>(type, "IsOpened");
    ZrRttiClass::RegisterMethod<ZrFileStream, &ZrFileStream::IsReadable>(type, "IsReadable");
    ZrRttiClass::RegisterMethod<ZrFileStream, &ZrFileStream::IsWritable>(type, "IsWritable");
    ZrRttiClass::RegisterMethod<ZrFileStream, &ZrFileStream::Close>(type, "Close");
    ZrRttiRegisterField(type, "m_eMode", &ZrFileStream::m_eMode);
    for (const ZrOpenModeName& row : OPEN_MODE_NAMES)
        ZrRttiRegisterConstant(type, row.pName, &row.eMode, &s_kOpenModeType);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFileStream, "ZrFileStream", ZrStream, RTTI_MODULE_CORE, 23, 6, &ZrFileStream::RegisterMembers)
