// ZrStream: the shared non-virtual operations (copying, tokens, swapped transfers) and the generic error texts.
#include "io/ZrStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cstring>

namespace
{
struct ZrStreamErrorText
{
    u32 uCode;
    const char* pKey;
    const ZrConstString16* pText;
};

// Localisable: language files may replace these texts.
constexpr u32 L = ZrSettings::CATEGORY_LOCALISED;
ZR_SETTING_UCS2(s_kTextSuccess, "ZR_STREAM_ERR_SUCCESS", L, u"Success");
ZR_SETTING_UCS2(s_kTextNotSupported, "ZR_STREAM_ERR_NOT_SUPPORTED", L, u"An unsupported operation has been attempted");
ZR_SETTING_UCS2(s_kTextInternalError, "ZR_STREAM_ERR_INTERNAL_ERROR", L, u"Internal error");
ZR_SETTING_UCS2(s_kTextReadError, "ZR_STREAM_ERR_READ_ERROR", L, u"A read operation failed");
ZR_SETTING_UCS2(s_kTextWriteError, "ZR_STREAM_ERR_WRITE_ERROR", L, u"A write operation failed");
ZR_SETTING_UCS2(s_kTextEofError, "ZR_STREAM_ERR_EOF_ERROR", L, u"A read operation was attempted after the end of the stream");
ZR_SETTING_UCS2(s_kTextSizeError, "ZR_STREAM_ERR_SIZE_ERROR", L, u"Cannot retrieve the size of the stream");
ZR_SETTING_UCS2(s_kTextPosError, "ZR_STREAM_ERR_POS_ERROR", L, u"Cannot retrieve the current stream pointer position");
ZR_SETTING_UCS2(s_kTextSeekError, "ZR_STREAM_ERR_SEEK_ERROR", L, u"The position in the stream could not be changed");
ZR_SETTING_UCS2(s_kTextStringFmtError, "ZR_STREAM_ERR_STRING_FMT_ERROR", L, u"A string with a bad header has been read");

const ZrStreamErrorText GENERIC_TEXTS[] = {
    {ZrStream::ERR_SUCCESS, "ZR_STREAM_ERR_SUCCESS", &s_kTextSuccess},
    {ZrStream::ERR_NOT_SUPPORTED, "ZR_STREAM_ERR_NOT_SUPPORTED", &s_kTextNotSupported},
    {ZrStream::ERR_INTERNAL_ERROR, "ZR_STREAM_ERR_INTERNAL_ERROR", &s_kTextInternalError},
    {ZrStream::ERR_READ_ERROR, "ZR_STREAM_ERR_READ_ERROR", &s_kTextReadError},
    {ZrStream::ERR_WRITE_ERROR, "ZR_STREAM_ERR_WRITE_ERROR", &s_kTextWriteError},
    {ZrStream::ERR_EOF_ERROR, "ZR_STREAM_ERR_EOF_ERROR", &s_kTextEofError},
    {ZrStream::ERR_SIZE_ERROR, "ZR_STREAM_ERR_SIZE_ERROR", &s_kTextSizeError},
    {ZrStream::ERR_POS_ERROR, "ZR_STREAM_ERR_POS_ERROR", &s_kTextPosError},
    {ZrStream::ERR_SEEK_ERROR, "ZR_STREAM_ERR_SEEK_ERROR", &s_kTextSeekError},
    {ZrStream::ERR_STRING_FMT_ERROR, "ZR_STREAM_ERR_STRING_FMT_ERROR", &s_kTextStringFmtError},
};

// Reverses the 2, 4 and 8-byte fields of one element in place; fields past the element's end are ignored.
void SwapElement(u8* element, u32 elementSize, const ZrStream::Field* layout, u32 layoutLength)
{
    ZrStream::Field whole = {elementSize, 1};
    if (!layout) {
        layout = &whole;
        layoutLength = 1;
    }
    u64 offset = 0;
    for (u32 f = 0; f < layoutLength; ++f) {
        u32 size = layout[f].m_uSize;
        for (u32 i = 0; i < layout[f].m_uCount; ++i) {
            if (offset + size > elementSize)
                return;
            if (size == 2 || size == 4 || size == 8) {
                u8* p = element + offset;
                for (u32 a = 0, b = size - 1; a < b; ++a, --b) {
                    u8 t = p[a];
                    p[a] = p[b];
                    p[b] = t;
                }
            }
            offset += size;
        }
    }
}
} // namespace

ZrStream::ZrStream()
    : m_bSwap(false)
    , m_uError(ERR_SUCCESS)
{
}

ZrStream::~ZrStream() = default;

const char16_t* ZrStream::LookupErrorText(const char* key, const char16_t* defaultText)
{
    // Language files may also set keys nobody registered; an empty text keeps the default.
    const ZrSettingsRecord* record = ZrSettings::Find(key);
    if (record && record->m_pValue && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2) {
        const ZrStringBase16* text = static_cast<const ZrStringBase16*>(record->m_pValue);
        if (!text->IsEmpty())
            return text->CStr();
    }
    return defaultText;
}

const char16_t* ZrStream::GetGenericErrorMessage(u32 code)
{
    for (const ZrStreamErrorText& row : GENERIC_TEXTS) {
        if (row.uCode == code)
            return LookupErrorText(row.pKey, row.pText->CStr());
    }
    return nullptr;
}

const char16_t* ZrStream::GetErrorMessage()
{
    return GetGenericErrorMessage(m_uError);
}

bool ZrStream::WriteString(const ZrStringBase8& text)
{
    if (text.m_pText && text.m_uLength > 0)
        Write(text.m_pText, text.m_uLength);
    return IsSuccess();
}

bool ZrStream::ReadToken(ZrString8& out, const char* delimiters)
{
    out.Clear();
    if (!delimiters)
        delimiters = "";
    for (;;) {
        char c;
        if (Read(&c, 1) != 1)
            return false;
        bool isDelimiter = c != 0 && std::strchr(delimiters, c) != nullptr;
        if (!isDelimiter) {
            out.AppendChar(c);
        } else if (!out.IsEmpty()) {
            return IsSuccess();
        }
    }
}

ZrString8 ZrStream::ReadLine()
{
    ZrString8 line;
    if (ReadToken(line, "\r\n"))
        return line;
    // The stream ended inside a line: that last line still counts, unless a failure cut it short.
    if (!IsSuccess())
        line.Clear();
    return line;
}

u64 ZrStream::WriteStream(ZrStream& source)
{
    if (!source.IsSuccess() || !IsSuccess())
        return 0;
    u8* buffer = static_cast<u8*>(ZrAllocator::AllocScratch(COPY_BUFFER_SIZE, 4));
    if (!buffer) {
        SetError(ERR_INTERNAL_ERROR);
        return 0;
    }
    u64 totalRead = 0;
    u64 totalWritten = 0;
    while (totalRead < COPY_LIMIT && source.IsSuccess() && IsSuccess() && !source.IsAtEnd()) {
        u64 want = COPY_LIMIT - totalRead;
        if (want > COPY_BUFFER_SIZE)
            want = COPY_BUFFER_SIZE;
        u64 got = source.Read(buffer, want);
        // A source that yields nothing without reaching its end would otherwise spin for ever.
        if (got == 0)
            break;
        totalRead += got;
        u64 done = 0;
        while (done < got && IsSuccess()) {
            u64 written = Write(buffer + done, got - done);
            if (written == 0)
                break;
            done += written;
        }
        totalWritten += done;
        if (done < got) {
            SetError(ERR_WRITE_ERROR);
            break;
        }
    }
    ZrAllocator::FreeScratch(buffer);
    return totalWritten;
}

u64 ZrStream::ReadSwapped(u32 elementSize, const Field* layout, u32 layoutLength, void* buffer, u64 count)
{
    if (elementSize == 0 || count == 0 || !buffer)
        return 0;
    if (count > ~0ull / elementSize) {
        ZR_LOG_ERROR("ZrStream: swapped read of %llu elements of %u bytes is too large\n",
                     static_cast<unsigned long long>(count), elementSize);
        SetError(ERR_READ_ERROR);
        return 0;
    }
    u64 got = Read(buffer, elementSize * count);
    if (m_bSwap) {
        u64 whole = got / elementSize;
        u8* element = static_cast<u8*>(buffer);
        for (u64 i = 0; i < whole; ++i, element += elementSize)
            SwapElement(element, elementSize, layout, layoutLength);
    }
    return got;
}

u64 ZrStream::WriteSwapped(u32 elementSize, const void* buffer, const Field* layout, u32 layoutLength, u64 count)
{
    if (elementSize == 0 || count == 0 || !buffer)
        return 0;
    if (count > ~0ull / elementSize) {
        ZR_LOG_ERROR("ZrStream: swapped write of %llu elements of %u bytes is too large\n",
                     static_cast<unsigned long long>(count), elementSize);
        SetError(ERR_WRITE_ERROR);
        return 0;
    }
    if (!m_bSwap)
        return Write(buffer, elementSize * count);

    Field whole = {elementSize, 1};
    if (!layout) {
        layout = &whole;
        layoutLength = 1;
    }
    const u8* element = static_cast<const u8*>(buffer);
    u64 written = 0;
    for (u64 e = 0; e < count && IsSuccess(); ++e, element += elementSize) {
        u64 offset = 0;
        for (u32 f = 0; f < layoutLength && IsSuccess(); ++f) {
            u32 size = layout[f].m_uSize;
            for (u32 i = 0; i < layout[f].m_uCount && IsSuccess(); ++i) {
                if (offset + size > elementSize)
                    break;
                const u8* field = element + offset;
                if (size == 2 || size == 4 || size == 8) {
                    u8 reversed[8];
                    for (u32 b = 0; b < size; ++b)
                        reversed[b] = field[size - 1 - b];
                    written += Write(reversed, size);
                } else {
                    // Fields of other sizes go out as they are, as the swapped read leaves them.
                    written += Write(field, size);
                }
                offset += size;
            }
        }
        // Bytes the layout does not describe are kept, so the element keeps its size in the stream.
        if (offset < elementSize && IsSuccess())
            written += Write(element + offset, elementSize - offset);
    }
    return written;
}

//-----------------------------------------------------------------------------
// Descriptors: the stream base and the path value it carries
//-----------------------------------------------------------------------------

void ZrStream::RegisterMembers(ZrRttiGenericClass* type)
{
    using WriteText = bool (ZrStream::*)(const ZrStringBase8&);
    ZrRttiClass::RegisterMethod<ZrStream, &ZrStream::IsSuccess>(type, "IsSuccess");
    ZrRttiClass::RegisterMethod<ZrStream, &ZrStream::IsAtEnd>(type, "IsAtEnd");
    ZrRttiClass::RegisterMethod<ZrStream, static_cast<WriteText>(&ZrStream::WriteString)>(type, "WriteString");
    ZrRttiClass::RegisterMethod<ZrStream, &ZrStream::WriteStream>(type, "WriteStream");
    ZrRttiClass::RegisterMethod<ZrStream, &ZrStream::GetErrorMessage>(type, "GetErrorMessage");
    ZrRttiClass::RegisterMethod<ZrStream, &ZrStream::ReadLine>(type, "ReadLine");
    ZrRttiRegisterField(type, "m_kPath", &ZrStream::m_kPath);
    ZrRttiRegisterField(type, "m_bSwap", &ZrStream::m_bSwap);
    ZrRttiRegisterField(type, "m_uError", &ZrStream::m_uError);
}

namespace
{
void BuildPath(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterConstructor<ZrPath, const ZrString16&>(type);
    ZrRttiClass::RegisterMethod<ZrPath, &ZrPath::ToString16>(type, "ToString16");
    ZrRttiClass::RegisterMethod<ZrPath, &ZrPath::GetFileName>(type, "GetFileName");
    ZrRttiClass::RegisterMethod<ZrPath, &ZrPath::OpEq>(type, "OpEq");
    ZrRttiRegisterField(type, "m_strPath", &ZrPath::m_strPath);
    ZrRttiRegisterField(type, "m_iLastSlash", &ZrPath::m_iLastSlash);
    ZrRttiRegisterField(type, "m_iExtension", &ZrPath::m_iExtension);
    ZrRttiRegisterField(type, "m_iDriveDelim", &ZrPath::m_iDriveDelim);
    ZrRttiRegisterField(type, "m_bLastCharIsSeparator", &ZrPath::m_bLastCharIsSeparator);
    ZrRttiRegisterField(type, "m_bValid", &ZrPath::m_bValid);
}
} // namespace

// Abstract (flags 7): only the derived streams are created.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrStream, "ZrStream", ZrRefObject, RTTI_MODULE_CORE, 28, 7, &ZrStream::RegisterMembers)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrPath, "ZrPath", void, RTTI_MODULE_CORE, 70, 0, BuildPath)
