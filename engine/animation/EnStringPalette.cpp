// EnStringPalette: streamed and compared; never cloned.
#include "engine/animation/EnStringPalette.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

EnObject* EnStringPalette::CreateObject(const char* const*, u32)
{
    return new EnStringPalette;
}

void EnStringPalette::SetBuffer(const char* pcBytes, u32 uLength)
{
    m_kBuffer.assign(pcBytes, pcBytes + uLength);
    m_uLength = uLength;
}

const char* EnStringPalette::GetTextAt(u32 uOffset) const
{
    if (uOffset >= m_uLength || m_uLength > m_kBuffer.size())
        return nullptr;
    const void* pvEnd = std::memchr(m_kBuffer.data() + uOffset, 0, m_uLength - uOffset);
    return pvEnd ? m_kBuffer.data() + uOffset : nullptr;
}

void EnStringPalette::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    m_kBuffer.clear();
    m_uLength = 0;
    u32 uSize = 0;
    kStream.Read(uSize);
    if (kStream.HasFailed() || !kStream.CheckRoom(u64(uSize) + 4, "string palette size"))
        return;
    m_kBuffer.resize(uSize);
    if (uSize)
        kStream.ReadArray(reinterpret_cast<u8*>(m_kBuffer.data()), uSize);
    u32 uLength = 0;
    kStream.Read(uLength);
    if (kStream.HasFailed())
        return;
    if (uLength > uSize) {
        kStream.SetDamaged("string palette length past its buffer");
        return;
    }
    m_uLength = uLength;
}

void EnStringPalette::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnStringPalette::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnStringPalette::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uLength);
    if (m_uLength)
        kStream.WriteArray(reinterpret_cast<const u8*>(m_kBuffer.data()), m_uLength);
    kStream.Write(m_uLength);
}

bool EnStringPalette::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    const auto* pk = static_cast<EnStringPalette*>(pkOther);
    // An empty buffer has no storage to compare.
    return pk->m_uLength == m_uLength && pk->m_kBuffer.size() == m_kBuffer.size() &&
           (m_uLength == 0 || std::memcmp(pk->m_kBuffer.data(), m_kBuffer.data(), m_uLength) == 0);
}

void EnStringPalette::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnStringPalette"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiLength", m_uLength));
}
