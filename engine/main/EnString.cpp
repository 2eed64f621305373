// EnString: block sizing, sharing, copy-on-write changes, formatting and the queries of the engine's text.
#include "engine/main/EnString.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnSharedString.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr u32 HEADER_SIZE = 12;
// Above the rounding table appends grow the block at least twofold, so that a long text built by appends is
// copied a bounded number of times per character.
constexpr u32 LARGEST_CLASS = 1024;

std::atomic_ref<u32> RefCountOf(u32* puHeader)
{
    return std::atomic_ref<u32>(puHeader[1]);
}
} // namespace

//-----------------------------------------------------------------------------
// Blocks
//-----------------------------------------------------------------------------

u32 EnString::RoundCapacity(u32 uRoom)
{
    static const u32 SIZES[] = {32, 64, 128, 255, 512, 1024};
    for (u32 uSize : SIZES)
        if (uRoom < uSize)
            return uSize;
    return uRoom + 1;
}

namespace
{
char* NewBlock(u32 uBlock)
{
    u32* puHeader = static_cast<u32*>(EnMemMalloc(uBlock));
    puHeader[0] = uBlock;
    puHeader[1] = 1;
    puHeader[2] = 0;
    char* pcText = reinterpret_cast<char*>(puHeader + 3);
    pcText[0] = '\0';
    return pcText;
}
} // namespace

char* EnString::Allocate(u32 uLength)
{
    return NewBlock(RoundCapacity(RoomFor(uLength)));
}

char* EnString::AllocateAndCopy(const char* pcText)
{
    if (!pcText)
        return nullptr;
    u32 uLength = u32(std::strlen(pcText));
    char* pc = Allocate(uLength);
    std::memcpy(pc, pcText, uLength + 1);
    HeaderOf(pc)[2] = uLength;
    return pc;
}

char* EnString::Duplicate(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const u32* puOld = HeaderOf(pcText);
    char* pc = NewBlock(puOld[0]);
    std::memcpy(pc, pcText, puOld[2] + 1);
    HeaderOf(pc)[2] = puOld[2];
    return pc;
}

void EnString::Release(char*& pcText)
{
    if (!pcText)
        return;
    u32* puHeader = HeaderOf(pcText);
    if (RefCountOf(puHeader).fetch_sub(1) == 1)
        EnMemFree(puHeader);
    pcText = nullptr;
}

void EnString::Deallocate(EnString& k)
{
    if (k.m_pcText)
        EnMemFree(k.Header());
    k.m_pcText = nullptr;
}

//-----------------------------------------------------------------------------
// Construction and assignment
//-----------------------------------------------------------------------------

EnString::EnString(const char* pcText) : m_pcText(AllocateAndCopy(pcText))
{
}

EnString::EnString(const EnString& k) : m_pcText(k.m_pcText)
{
    if (m_pcText)
        RefCountOf(Header()).fetch_add(1);
}

EnString::EnString(const EnFixedString& k) : m_pcText(AllocateAndCopy(k.GetString()))
{
}

EnString::~EnString()
{
    Release(m_pcText);
}

void EnString::ShareFrom(const EnString& k)
{
    char* pcOther = k.m_pcText;
    if (pcOther)
        RefCountOf(HeaderOf(pcOther)).fetch_add(1);
    Release(m_pcText);
    m_pcText = pcOther;
}

EnString& EnString::operator=(const EnString& k)
{
    if (k.m_pcText != m_pcText)
        ShareFrom(k);
    return *this;
}

EnString& EnString::operator=(const char* pcText)
{
    if (pcText != m_pcText)
        SetBuffer(pcText);
    return *this;
}

EnString EnString::EnStringWithCapacity(u32 n)
{
    EnString k;
    k.m_pcText = Allocate(n);
    return k;
}

EnString EnString::EnStringFromInt(int iValue)
{
    char ac[32];
    std::snprintf(ac, sizeof(ac), "%d", iValue);
    return EnString(ac);
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

u32 EnString::Length() const
{
    return m_pcText ? Header()[2] : 0;
}

u32 EnString::GetBlockSize() const
{
    return m_pcText ? Header()[0] : 0;
}

u32 EnString::GetRefCount() const
{
    return m_pcText ? RefCountOf(Header()).load() : 0;
}

int EnString::Compare(const char* pcText) const
{
    if (!pcText)
        return m_pcText ? int(static_cast<signed char>(m_pcText[0])) : 0;
    if (!m_pcText)
        return -int(static_cast<signed char>(pcText[0]));
    int i = std::strcmp(m_pcText, pcText);
    return i < 0 ? -1 : i > 0 ? 1 : 0;
}

bool EnString::Contains(const char* pcPattern) const
{
    if (IsEmpty() || !pcPattern || !pcPattern[0])
        return false;
    return std::strstr(m_pcText, pcPattern) != nullptr;
}

bool EnString::ToInt(int& iValue) const
{
    if (!m_pcText)
        return false;
    iValue = std::atoi(m_pcText);
    return iValue != 0 || std::strpbrk(m_pcText, "-0") != nullptr;
}

EnString EnString::GetSubstring(u32 uBegin, u32 uEnd) const
{
    EnString k;
    if (uBegin >= uEnd || !m_pcText || uBegin >= Length() || uEnd > Length())
        return k;
    k.m_pcText = Allocate(uEnd - uBegin + 2);
    std::memcpy(k.m_pcText, m_pcText + uBegin, uEnd - uBegin);
    k.m_pcText[uEnd - uBegin] = '\0';
    k.UpdateLength();
    return k;
}

//-----------------------------------------------------------------------------
// Changes
//-----------------------------------------------------------------------------

void EnString::UpdateLength()
{
    if (m_pcText)
        Header()[2] = u32(std::strlen(m_pcText));
}

void EnString::SetBuffer(const char* pcText)
{
    if (!pcText) {
        Release(m_pcText);
        return;
    }
    if (!m_pcText) {
        m_pcText = AllocateAndCopy(pcText);
        return;
    }
    u32 uLength = u32(std::strlen(pcText));
    u32* puHeader = Header();
    if (RefCountOf(puHeader).fetch_sub(1) == 1) {
        // This string was the only owner: the block is reused when the text fits.
        if (puHeader[0] >= uLength + 13) {
            puHeader[1] = 1;
            std::memmove(m_pcText, pcText, uLength + 1);
            puHeader[2] = uLength;
            return;
        }
        char* pcNew = Allocate(uLength);
        std::memcpy(pcNew, pcText, uLength + 1);
        HeaderOf(pcNew)[2] = uLength;
        EnMemFree(puHeader);
        m_pcText = pcNew;
        return;
    }
    m_pcText = AllocateAndCopy(pcText);
}

void EnString::MakeUnique(bool bForce)
{
    if (!m_pcText || (!bForce && GetRefCount() == 1))
        return;
    char* pcOld = m_pcText;
    m_pcText = Duplicate(pcOld);
    Release(pcOld);
}

bool EnString::Reserve(u32 uExtra)
{
    u32 uLength = Length();
    u32 uNeeded = uLength + uExtra;
    if (m_pcText && uNeeded + 1 <= GetCapacity())
        return false;
    u32 uBlock = RoundCapacity((uNeeded > 1 ? uNeeded : 1) + 13);
    if (uBlock > LARGEST_CLASS && GetBlockSize() >= LARGEST_CLASS && uBlock < 2 * GetBlockSize())
        uBlock = 2 * GetBlockSize();
    char* pcNew = NewBlock(uBlock);
    if (m_pcText)
        std::memcpy(pcNew, m_pcText, uLength);
    pcNew[uLength] = '\0';
    HeaderOf(pcNew)[2] = uLength;
    Release(m_pcText);
    m_pcText = pcNew;
    return true;
}

void EnString::ReserveUnique(u32 uExtra, bool bForce)
{
    if (!Reserve(uExtra) && (GetRefCount() > 1 || bForce))
        MakeUnique(true);
}

void EnString::Concatenate(const char* pcText)
{
    if (!pcText || !pcText[0])
        return;
    u32 uAdd = u32(std::strlen(pcText));
    if (pcText == m_pcText) {
        // The kept reference holds the source while the string moves to a block of its own.
        EnString kKeep(*this);
        ReserveUnique(uAdd, true);
        std::memcpy(m_pcText + Length(), pcText, uAdd + 1);
        Header()[2] += uAdd;
        return;
    }
    if (!Reserve(uAdd) && GetRefCount() > 1)
        MakeUnique(true);
    std::memcpy(m_pcText + Length(), pcText, uAdd + 1);
    Header()[2] += uAdd;
}

void EnString::ToLower()
{
    if (!m_pcText)
        return;
    MakeUnique(false);
    for (u32 i = 0; i < Length(); ++i)
        if (m_pcText[i] >= 'A' && m_pcText[i] <= 'Z')
            m_pcText[i] = char(m_pcText[i] + 32);
}

void EnString::Format(const char* pcFormat, ...)
{
    EnString kKeep(*this);
    MakeUnique(true);
    va_list kArgs;
    va_start(kArgs, pcFormat);
    m_pcText = FormatBuffer(pcFormat, kArgs);
    va_end(kArgs);
}

char* EnString::FormatBuffer(const char* pcFormat, va_list kArgs)
{
    u32 c = GetCapacity();
    for (;;) {
        Release(m_pcText);
        c = c ? 2 * c : 1;
        m_pcText = NewBlock(RoundCapacity(c + 13));
        c = GetCapacity();
        va_list kCopy;
        va_copy(kCopy, kArgs);
        int r = std::vsnprintf(m_pcText, c, pcFormat ? pcFormat : "", kCopy);
        va_end(kCopy);
        // A format the C library cannot write never fits: the text ends empty instead of growing forever.
        if (r < 0) {
            m_pcText[0] = '\0';
            Header()[2] = 0;
            return m_pcText;
        }
        if (u32(r) < c - 1) {
            m_pcText[r] = '\0';
            Header()[2] = u32(r);
            return m_pcText;
        }
    }
}
