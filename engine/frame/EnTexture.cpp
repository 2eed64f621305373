// EnTexture: the process-wide texture list, the owned renderer data and the placeholder images with their cache.
#include "engine/frame/EnTexture.h"

#include "engine/frame/EnPixelData.h"

EnTexture* EnTexture::ms_pkHead = nullptr;
EnTexture* EnTexture::ms_pkTail = nullptr;
bool EnTexture::ms_bMipmapByDefault = false;
const EnTexture::FormatPreferences EnTexture::ms_kDefaultPreferences{};

namespace
{
// Textures are made and destroyed by loading threads as well as the main thread.
EnCriticalSection s_kListLock;

// Renderers ask for placeholders from loader threads too.
EnCriticalSection s_kPlaceholderLock;
EnTexture::PlaceholderGenerator s_pfnPlaceholder = nullptr;
EnPixelData* s_apkPlaceholders[EnTexture::PLACEHOLDER_CACHE_SIZE] = {};
EnPixelFormat s_kPlaceholderFormat = EnPixelFormat::RGBA32;

class ListLockScope
{
public:
    ListLockScope() { s_kListLock.Lock(); }
    ~ListLockScope() { s_kListLock.Unlock(); }
    ListLockScope(const ListLockScope&) = delete;
    ListLockScope& operator=(const ListLockScope&) = delete;
};
} // namespace

EnTexture::EnTexture()
{
    ListLockScope kGuard;
    m_pkPrev = ms_pkTail;
    if (ms_pkTail)
        ms_pkTail->m_pkNext = this;
    else
        ms_pkHead = this;
    ms_pkTail = this;
}

EnTexture::~EnTexture()
{
    delete m_pkRendererData;
    ListLockScope kGuard;
    if (m_pkPrev)
        m_pkPrev->m_pkNext = m_pkNext;
    else
        ms_pkHead = m_pkNext;
    if (m_pkNext)
        m_pkNext->m_pkPrev = m_pkPrev;
    else
        ms_pkTail = m_pkPrev;
}

void EnTexture::SetRendererData(RendererData* pkData)
{
    if (pkData == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = pkData;
}

u32 EnTexture::GetListCount()
{
    ListLockScope kGuard;
    u32 n = 0;
    for (EnTexture* pk = ms_pkHead; pk; pk = pk->m_pkNext)
        ++n;
    return n;
}

EnCriticalSection& EnTexture::GetListLock()
{
    return s_kListLock;
}

bool EnTexture::WantsMipmaps(const FormatPreferences& k)
{
    return k.m_eMipMapped == MIPMAP_YES || (k.m_eMipMapped == MIPMAP_DEFAULT && ms_bMipmapByDefault);
}

//-----------------------------------------------------------------------------
// Placeholders
//-----------------------------------------------------------------------------

namespace
{
void ReleasePlaceholders()
{
    for (EnPixelData*& pk : s_apkPlaceholders) {
        if (pk)
            pk->DecRefCount();
        pk = nullptr;
    }
}

struct PlaceholderRow
{
    EnColorA kA, kB;
    u32 uFaces;
};

const EnColorA BLUE(0, 0, 1, 1), YELLOW(1, 1, 0, 1), GREEN(0, 1, 0, 1), RED(1, 0, 0, 1), CYAN(0, 1, 1, 1),
    MAGENTA(1, 0, 1, 1);

// Indexed by the code without its top bit.
const PlaceholderRow s_akPlaceholders[EnTexture::PLACEHOLDER_CACHE_SIZE] = {
    {MAGENTA, MAGENTA, 1}, {BLUE, YELLOW, 1},   {GREEN, RED, 6},     {CYAN, YELLOW, 1},    {RED, YELLOW, 1},
    {MAGENTA, MAGENTA, 1}, {CYAN, CYAN, 1},     {RED, BLUE, 1},      {RED, RED, 1},        {GREEN, YELLOW, 6},
    {GREEN, MAGENTA, 6},   {GREEN, CYAN, 6},    {GREEN, BLUE, 6},    {GREEN, GREEN, 6},
};

u32 PackComponent(f32 f, const EnPixelFormat& kFormat, u32 uComponent)
{
    const u32 uMask = kFormat.GetMask(uComponent);
    if (!uMask)
        return 0;
    return (u32(f * 255.0f) << kFormat.GetShift(uComponent)) & uMask;
}
} // namespace

EnPixelData* EnTexture::CreateCheckerPixelData(const EnColorA& kA, const EnColorA& kB, const EnPixelFormat& kFormat,
                                               u32 uFaces)
{
    auto Pack = [&kFormat](const EnColorA& k) {
        return PackComponent(k.m_fR, kFormat, EnPixelFormat::COMP_RED) |
               PackComponent(k.m_fG, kFormat, EnPixelFormat::COMP_GREEN) |
               PackComponent(k.m_fB, kFormat, EnPixelFormat::COMP_BLUE) |
               PackComponent(k.m_fA, kFormat, EnPixelFormat::COMP_ALPHA);
    };
    const u32 uPackedA = Pack(kA), uPackedB = Pack(kB);
    EnPixelData* pk = new EnPixelData(32, 32, kFormat, 1, uFaces);
    const u32 uBytes = kFormat.m_uBitsPerPixel / 8;
    if (!pk->GetStorageBlock() || uBytes == 0 || uBytes > 4) {
        delete pk;
        return nullptr;
    }
    for (u32 f = 0; f < pk->GetNumFaces(); ++f) {
        u8* p = pk->GetPixels(0, f);
        for (u32 r = 0; r < 32; ++r)
            for (u32 c = 0; c < 32; ++c, p += uBytes) {
                const u32 u = r / 16 == c / 16 ? uPackedA : uPackedB;
                for (u32 b = 0; b < uBytes; ++b)
                    p[b] = u8(u >> (8 * b));
            }
    }
    return pk;
}

EnPixelData* EnTexture::GeneratePlaceholderPixelData(EnTexture*, u32 uCode)
{
    const u32 uIndex = uCode & 0x7FFFFFFF;
    if (uIndex >= PLACEHOLDER_CACHE_SIZE)
        return nullptr;
    EnCriticalSection& kLock = s_kPlaceholderLock;
    kLock.Lock();
    EnPixelData*& pk = s_apkPlaceholders[uIndex];
    if (!pk) {
        const PlaceholderRow& k = s_akPlaceholders[uIndex];
        pk = CreateCheckerPixelData(k.kA, k.kB, s_kPlaceholderFormat, k.uFaces);
        if (pk)
            pk->IncRefCount();
    }
    EnPixelData* pkResult = pk;
    kLock.Unlock();
    return pkResult;
}

EnPixelData* EnTexture::GetPlaceholderPixelData(EnTexture* pkTexture, u32 uCode)
{
    if ((uCode & 0x80000000u) == 0)
        return nullptr;
    s_kPlaceholderLock.Lock();
    if (!s_pfnPlaceholder)
        s_pfnPlaceholder = &EnTexture::GeneratePlaceholderPixelData;
    const PlaceholderGenerator pfn = s_pfnPlaceholder;
    s_kPlaceholderLock.Unlock();
    return pfn(pkTexture, uCode);
}

void EnTexture::SetPlaceholderGenerator(PlaceholderGenerator pfn)
{
    s_kPlaceholderLock.Lock();
    s_pfnPlaceholder = pfn;
    s_kPlaceholderLock.Unlock();
}

void EnTexture::SetPlaceholderFormat(const EnPixelFormat& kFormat)
{
    s_kPlaceholderLock.Lock();
    s_kPlaceholderFormat = kFormat;
    ReleasePlaceholders();
    s_kPlaceholderLock.Unlock();
}

void EnTexture::InitPlaceholders()
{
    SetPlaceholderFormat(EnPixelFormat::RGBA32);
}

void EnTexture::ShutdownPlaceholders()
{
    s_kPlaceholderLock.Lock();
    ReleasePlaceholders();
    s_kPlaceholderLock.Unlock();
}
