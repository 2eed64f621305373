// EnTexture: the process-wide texture list and the owned renderer data.
#include "engine/frame/EnTexture.h"

#include "core/ZrMutex.h"

EnTexture* EnTexture::ms_pkHead = nullptr;
EnTexture* EnTexture::ms_pkTail = nullptr;

namespace
{
// Textures are made and destroyed by loading threads as well as the main thread.
ZrRecursiveLock s_kListLock;

class ListLockScope
{
public:
    ListLockScope() { s_kListLock.Enter(); }
    ~ListLockScope() { s_kListLock.Leave(); }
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
