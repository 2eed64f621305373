// ZrFxNodeKind: the registry of kind behaviours, a list linked by the static objects themselves.
#include "platform/flash/ZrFxNodeKind.h"

namespace
{
ZrFxNodeKind*& Head()
{
    static ZrFxNodeKind* s_pHead = nullptr;
    return s_pHead;
}
} // namespace

ZrFxNodeKind::ZrFxNodeKind(const char* kind, const ZrFxKindTraits& traits) : m_pKind(kind), m_kTraits(traits)
{
    if (Find(kind))
        return;
    m_pNext = Head();
    Head() = this;
}

ZrFxNodeKind::~ZrFxNodeKind()
{
    for (ZrFxNodeKind** at = &Head(); *at; at = &(*at)->m_pNext)
        if (*at == this) {
            *at = m_pNext;
            break;
        }
}

ZrFxNodeKind* ZrFxNodeKind::Find(const std::string& kind)
{
    for (ZrFxNodeKind* k = Head(); k; k = k->m_pNext)
        if (kind == k->m_pKind)
            return k;
    return nullptr;
}
