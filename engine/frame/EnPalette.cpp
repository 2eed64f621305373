// EnPalette: construction and assignment, the list under its re-entrant lock, the scene-file record with its
// entry count bounded, equality and viewer strings.
#include "engine/frame/EnPalette.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

EnPalette* EnPalette::ms_pkHead = nullptr;
EnPalette* EnPalette::ms_pkTail = nullptr;

namespace
{
// Palettes are made by the image readers on loading threads as well as by the main thread.
EnCriticalSection& PaletteListLock()
{
    static EnCriticalSection s_kLock;
    return s_kLock;
}

class PaletteListScope
{
public:
    PaletteListScope() { PaletteListLock().Lock(); }
    ~PaletteListScope() { PaletteListLock().Unlock(); }
    PaletteListScope(const PaletteListScope&) = delete;
    PaletteListScope& operator=(const PaletteListScope&) = delete;
};
} // namespace

EnObject* EnPalette::CreateObject(const char* const*, u32)
{
    return new EnPalette;
}

EnPalette::EnPalette()
{
    AddToList();
}

EnPalette::EnPalette(bool bAlpha, u32 uEntries, const u8* puEntries) : m_bAlpha(bAlpha)
{
    Resize(uEntries);
    if (m_uEntries) {
        if (puEntries)
            std::memcpy(m_puEntries, puEntries, size_t(m_uEntries) * 4);
        else
            std::memset(m_puEntries, 0, size_t(m_uEntries) * 4);
    }
    NotifyRenderer();
    AddToList();
}

EnPalette::EnPalette(const EnPalette& k) : EnPalette(k.m_bAlpha, k.m_uEntries, k.m_puEntries) {}

EnPalette& EnPalette::operator=(const EnPalette& k)
{
    if (this == &k)
        return *this;
    SetRendererData(nullptr);
    m_bAlpha = k.m_bAlpha;
    m_uRevision = 1;
    if (m_uEntries != k.m_uEntries)
        Resize(k.m_uEntries);
    if (m_uEntries)
        std::memcpy(m_puEntries, k.m_puEntries, size_t(m_uEntries) * 4);
    return *this;
}

EnPalette::~EnPalette()
{
    Resize(0);
    SetRendererData(nullptr);
    RemoveFromList();
}

void EnPalette::Resize(u32 uEntries)
{
    if (m_puEntries)
        EnMemFree(m_puEntries);
    m_puEntries = uEntries ? static_cast<u8*>(EnMemMalloc(size_t(uEntries) * 4)) : nullptr;
    m_uEntries = uEntries;
}

void EnPalette::SetRendererData(RendererData* pk)
{
    if (pk == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = pk;
}

void EnPalette::NotifyRenderer()
{
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer())
        pkRenderer->CreatePaletteRendererData(this);
}

void EnPalette::AddToList()
{
    PaletteListScope kGuard;
    m_pkPrev = ms_pkTail;
    m_pkNext = nullptr;
    if (ms_pkTail)
        ms_pkTail->m_pkNext = this;
    else
        ms_pkHead = this;
    ms_pkTail = this;
}

void EnPalette::RemoveFromList()
{
    PaletteListScope kGuard;
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else if (ms_pkHead == this)
        ms_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else if (ms_pkTail == this)
        ms_pkTail = m_pkPrev;
    m_pkPrev = m_pkNext = nullptr;
}

void EnPalette::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    m_bAlpha = kStream.ReadBool();
    u32 uEntries = 0;
    kStream.Read(uEntries);
    if (uEntries > MAX_ENTRIES) {
        kStream.SetDamaged("palette entry count");
        return;
    }
    if (!kStream.CheckRoom(u64(uEntries) * 4, "palette entries"))
        return;
    if (uEntries != m_uEntries)
        Resize(uEntries);
    if (m_uEntries)
        kStream.ReadArray(m_puEntries, m_uEntries * 4);
    NotifyRenderer();
}

void EnPalette::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnPalette::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnPalette::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.WriteBool(m_bAlpha);
    kStream.Write(m_uEntries);
    if (m_uEntries)
        kStream.WriteArray(m_puEntries, m_uEntries * 4);
}

bool EnPalette::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPalette>(pkOther);
    if (!pk || !EnObject::IsEqual(pkOther))
        return false;
    if (m_bAlpha != pk->m_bAlpha || m_uEntries != pk->m_uEntries)
        return false;
    return m_uEntries == 0 || std::memcmp(m_puEntries, pk->m_puEntries, size_t(m_uEntries) * 4) == 0;
}

void EnPalette::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPalette"));
}
