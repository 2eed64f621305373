// EnString: block sizing, sharing and appending of the engine's copy-on-write text.
#include "engine/main/EnString.h"

#include "engine/main/EnMemAllocator.h"

#include <atomic>
#include <cstring>

namespace
{
const u32 HEADER_SIZE = 12;

std::atomic_ref<u32> RefCountOf(u32* puHeader)
{
    return std::atomic_ref<u32>(puHeader[1]);
}
} // namespace

u32 EnString::BlockSizeFor(u32 n)
{
    u32 r = n == 0 ? 14 : n + 13;
    static const u32 SIZES[] = {32, 64, 128, 255, 512, 1024};
    for (u32 uSize : SIZES)
        if (uSize > r)
            return uSize;
    return r + 1;
}

char* EnString::AllocateBlock(u32 n)
{
    u32 uBlock = BlockSizeFor(n);
    u32* puHeader = static_cast<u32*>(EnMemMalloc(uBlock));
    puHeader[0] = uBlock;
    puHeader[1] = 1;
    puHeader[2] = 0;
    char* pcText = reinterpret_cast<char*>(puHeader + 3);
    pcText[0] = '\0';
    return pcText;
}

EnString::EnString(const char* pcText)
{
    if (!pcText)
        return;
    u32 uLength = u32(std::strlen(pcText));
    m_pcText = AllocateBlock(uLength);
    std::memcpy(m_pcText, pcText, uLength + 1);
    Header()[2] = uLength;
}

EnString::EnString(const EnString& k) : m_pcText(k.m_pcText)
{
    if (m_pcText)
        RefCountOf(Header()).fetch_add(1);
}

EnString& EnString::operator=(const EnString& k)
{
    if (k.m_pcText != m_pcText) {
        EnString kKeep(k);
        ReleaseBlock();
        m_pcText = kKeep.m_pcText;
        kKeep.m_pcText = nullptr;
    }
    return *this;
}

EnString::~EnString()
{
    ReleaseBlock();
}

void EnString::ReleaseBlock()
{
    if (!m_pcText)
        return;
    u32* puHeader = Header();
    if (RefCountOf(puHeader).fetch_sub(1) == 1)
        EnMemFree(puHeader);
    m_pcText = nullptr;
}

EnString EnString::EnStringWithCapacity(u32 n)
{
    EnString k;
    k.m_pcText = AllocateBlock(n);
    return k;
}

u32 EnString::GetLength() const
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

void EnString::Concatenate(const char* pcText)
{
    if (!pcText || !pcText[0])
        return;
    // Appending this string to itself: the source block must outlive the copy below.
    EnString kSource;
    if (m_pcText && pcText >= m_pcText && pcText < m_pcText + GetBlockSize())
        kSource = *this;
    u32 uAdd = u32(std::strlen(pcText));
    u32 uLength = GetLength();
    u32 uNeeded = uLength + uAdd;
    bool bPrivate = m_pcText && RefCountOf(Header()).load() == 1 && kSource.IsNull();
    if (!bPrivate || uNeeded + HEADER_SIZE + 1 > GetBlockSize()) {
        char* pcNew = AllocateBlock(uNeeded);
        if (m_pcText)
            std::memcpy(pcNew, m_pcText, uLength);
        ReleaseBlock();
        m_pcText = pcNew;
    }
    std::memcpy(m_pcText + uLength, pcText, uAdd);
    m_pcText[uNeeded] = '\0';
    Header()[2] = uNeeded;
}
