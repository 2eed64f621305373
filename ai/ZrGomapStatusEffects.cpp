// ZrGomapStatusEffects: sorted effects, their comparison and hashes under the status lock; the gomap factory.
#include "ai/ZrGomapStatusEffects.h"

#include "ai/ZrGomap.h"

#include <algorithm>

namespace
{
ZrRecursiveLock* s_pStatusLock = nullptr;
ZrGomapFactory* s_pFactory = nullptr;

// Holds the status lock, when it exists, for one scope.
class StatusScope
{
public:
    StatusScope() : m_pLock(s_pStatusLock)
    {
        if (m_pLock)
            m_pLock->Enter();
    }
    ~StatusScope()
    {
        if (m_pLock)
            m_pLock->Leave();
    }
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    ZrRecursiveLock* m_pLock;
};

class RecursiveScope
{
public:
    explicit RecursiveScope(ZrRecursiveLock& lock) : m_kLock(lock) { m_kLock.Enter(); }
    ~RecursiveScope() { m_kLock.Leave(); }
    RecursiveScope(const RecursiveScope&) = delete;
    RecursiveScope& operator=(const RecursiveScope&) = delete;

private:
    ZrRecursiveLock& m_kLock;
};

constexpr u32 FNV_OFFSET = 2166136261u;
constexpr u32 FNV_PRIME = 16777619u;
} // namespace

//-----------------------------------------------------------------------------
// Status effects
//-----------------------------------------------------------------------------
void ZrGomapStatusEffects::CreateStatusLock()
{
    if (!s_pStatusLock)
        s_pStatusLock = new ZrRecursiveLock();
}

void ZrGomapStatusEffects::DestroyStatusLock()
{
    delete s_pStatusLock;
    s_pStatusLock = nullptr;
}

ZrRecursiveLock* ZrGomapStatusEffects::GetStatusLock()
{
    return s_pStatusLock;
}

ZrGomapStatusEffects::ZrGomapStatusEffects(const ZrGomapStatusEffects& other)
{
    StatusScope lock;
    m_kEffects = other.m_kEffects;
    m_uHash = other.m_uHash;
    m_uHashWithoutAction = other.m_uHashWithoutAction;
}

ZrGomapStatusEffects& ZrGomapStatusEffects::operator=(const ZrGomapStatusEffects& other)
{
    StatusScope lock;
    if (this != &other) {
        m_kEffects = other.m_kEffects;
        m_uHash = other.m_uHash;
        m_uHashWithoutAction = other.m_uHashWithoutAction;
    }
    return *this;
}

size_t ZrGomapStatusEffects::LowerBound(ZrLabel8 label) const
{
    auto at = std::lower_bound(m_kEffects.begin(), m_kEffects.end(), label.m_uValue,
                               [](const ZrGomapStatusEffect& effect, u32 key) { return effect.m_kLabel.m_uValue < key; });
    return size_t(at - m_kEffects.begin());
}

bool ZrGomapStatusEffects::GetEffectValue(ZrLabel8 label) const
{
    StatusScope lock;
    const size_t at = LowerBound(label);
    return at < m_kEffects.size() && m_kEffects[at].m_kLabel.m_uValue == label.m_uValue && m_kEffects[at].m_bValue;
}

bool ZrGomapStatusEffects::GetEffect(ZrLabel8 label, ZrGomapStatusEffect& out) const
{
    StatusScope lock;
    const size_t at = LowerBound(label);
    if (at >= m_kEffects.size() || m_kEffects[at].m_kLabel.m_uValue != label.m_uValue)
        return false;
    out = m_kEffects[at];
    return true;
}

bool ZrGomapStatusEffects::IsEmpty() const
{
    StatusScope lock;
    return m_kEffects.empty();
}

u32 ZrGomapStatusEffects::GetCount() const
{
    StatusScope lock;
    return u32(m_kEffects.size());
}

void ZrGomapStatusEffects::SetEffect(const ZrGomapStatusEffect& effect)
{
    StatusScope lock;
    const size_t at = LowerBound(effect.m_kLabel);
    if (at < m_kEffects.size() && m_kEffects[at].m_kLabel.m_uValue == effect.m_kLabel.m_uValue)
        m_kEffects[at] = effect;
    else
        m_kEffects.insert(m_kEffects.begin() + std::ptrdiff_t(at), effect);
    ResetHashes();
}

void ZrGomapStatusEffects::RemoveEffect(ZrLabel8 label)
{
    StatusScope lock;
    const size_t at = LowerBound(label);
    if (at < m_kEffects.size() && m_kEffects[at].m_kLabel.m_uValue == label.m_uValue)
        m_kEffects.erase(m_kEffects.begin() + std::ptrdiff_t(at));
    ResetHashes();
}

void ZrGomapStatusEffects::MergeEffect(const ZrGomapStatusEffect& effect)
{
    StatusScope lock;
    if (!effect.m_bValue && !effect.m_bFilter)
        RemoveEffect(effect.m_kLabel);
    else
        SetEffect(effect);
}

void ZrGomapStatusEffects::MergeEffects(const ZrGomapStatusEffects& other)
{
    StatusScope lock;
    // A copy first: merging a set into itself then reads what it held before.
    const std::vector<ZrGomapStatusEffect> effects = other.m_kEffects;
    for (const ZrGomapStatusEffect& effect : effects)
        MergeEffect(effect);
    ResetHashes();
}

void ZrGomapStatusEffects::ClearEffects()
{
    StatusScope lock;
    std::vector<ZrGomapStatusEffect>().swap(m_kEffects);
    ResetHashes();
}

void ZrGomapStatusEffects::RemoveActionScopeEffects()
{
    StatusScope lock;
    m_kEffects.erase(std::remove_if(m_kEffects.begin(), m_kEffects.end(),
                                    [](const ZrGomapStatusEffect& effect) {
                                        return effect.m_eScope == STATUS_EFFECT_SCOPE_ACTION;
                                    }),
                     m_kEffects.end());
    ResetHashes();
}

u32 ZrGomapStatusEffects::CompareEffects(const ZrGomapStatusEffects& a, const ZrGomapStatusEffects& b)
{
    StatusScope lock;
    size_t i = 0;
    size_t j = 0;
    for (;;) {
        while (i < a.m_kEffects.size() && !a.m_kEffects[i].m_bValue)
            ++i;
        while (j < b.m_kEffects.size() && !b.m_kEffects[j].m_bValue)
            ++j;
        const bool aEnded = i >= a.m_kEffects.size();
        const bool bEnded = j >= b.m_kEffects.size();
        if (aEnded && bEnded)
            return 0;
        if (aEnded)
            return 1;
        if (bEnded)
            return 2;
        const u32 left = a.m_kEffects[i].m_kLabel.m_uValue;
        const u32 right = b.m_kEffects[j].m_kLabel.m_uValue;
        if (left < right)
            return 1;
        if (left > right)
            return 2;
        ++i;
        ++j;
    }
}

u32 ZrGomapStatusEffects::ComputeHash(bool withoutActionScope) const
{
    u32 h = FNV_OFFSET;
    for (const ZrGomapStatusEffect& effect : m_kEffects) {
        if (!effect.m_bValue || (withoutActionScope && effect.m_eScope == STATUS_EFFECT_SCOPE_ACTION))
            continue;
        for (u32 shift = 0; shift < 32; shift += 8) {
            // Each byte enters sign-extended.
            const i8 byte = i8(u8(effect.m_kLabel.m_uValue >> shift));
            h = (h * FNV_PRIME) ^ u32(i32(byte));
        }
    }
    return h;
}

u32 ZrGomapStatusEffects::GetStatusHash() const
{
    StatusScope lock;
    if (m_uHash == 0 && !m_kEffects.empty())
        m_uHash = ComputeHash(false);
    return m_uHash;
}

u32 ZrGomapStatusEffects::GetStatusHashWithoutActionScope() const
{
    StatusScope lock;
    if (m_uHashWithoutAction == 0 && !m_kEffects.empty())
        m_uHashWithoutAction = ComputeHash(true);
    return m_uHashWithoutAction;
}

size_t ZrGomapStatusEffects::GetFootprint() const
{
    StatusScope lock;
    return 16 * m_kEffects.size() + 4;
}

bool ZrGomapStatusEffects::ForEachEffect(Callback callback, void* userData)
{
    const std::vector<ZrGomapStatusEffect> snapshot = GetEffects();
    for (const ZrGomapStatusEffect& effect : snapshot) {
        if (!callback(effect, *this, userData))
            return false;
    }
    return true;
}

std::vector<ZrGomapStatusEffect> ZrGomapStatusEffects::GetEffects() const
{
    StatusScope lock;
    return m_kEffects;
}

//-----------------------------------------------------------------------------
// Factory
//-----------------------------------------------------------------------------
void ZrGomapFactory::Create()
{
    if (!s_pFactory)
        s_pFactory = new ZrGomapFactory();
}

void ZrGomapFactory::Destroy()
{
    delete s_pFactory;
    s_pFactory = nullptr;
}

ZrGomapFactory* ZrGomapFactory::Get()
{
    return s_pFactory;
}

ZrRefPtr<ZrGomap> ZrGomapFactory::MakeGomap(const char* name)
{
    ZrRefPtr<ZrGomap> gomap;
    if (s_pFactory)
        s_pFactory->CreateGomap(name, gomap);
    else
        gomap = new ZrGomap(name);
    return gomap;
}

ZrRefPtr<ZrGomapWorldStatus> ZrGomapFactory::GetWorldStatus()
{
    RecursiveScope lock(m_kLock);
    const ZrLabel8 key("TheOneAndOnly");
    for (const Entry& entry : m_kWorldStatuses) {
        if (entry.m_kKey.m_uValue == key.m_uValue)
            return entry.m_kStatus;
    }
    m_kWorldStatuses.push_back(Entry{key, ZrRefPtr<ZrGomapWorldStatus>(new ZrGomapWorldStatus())});
    return m_kWorldStatuses.back().m_kStatus;
}

ZrRefPtr<ZrGomap>& ZrGomapFactory::CreateGomap(const char* name, ZrRefPtr<ZrGomap>& out)
{
    out = new ZrGomap(name);
    out->SetWorldStatus(GetWorldStatus().Get());
    return out;
}

void ZrGomapFactory::ResetWorldStatus()
{
    GetWorldStatus()->GetStatus().ClearEffects();
}
