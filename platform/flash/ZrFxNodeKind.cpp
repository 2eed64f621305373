// ZrFxNodeKind: the registry of kind behaviours, a list linked by the static objects themselves.
#include "platform/flash/ZrFxNodeKind.h"

#include "platform/flash/ZrFxMovieView.h"

#include <algorithm>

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

const std::string* ZrFxNodeKind::TextArgument(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

i32 ZrFxNodeKind::MakeShape(ZrFxMovieView& view, u32 parent, const std::string& name, f32 x, f32 y, f32 w, f32 h)
{
    ZrFxMovieDef::Template shape;
    shape.m_strKind = "Shape";
    return view.CreateNode(static_cast<i32>(parent), name, shape, x, y, std::max(w, 0.001f), std::max(h, 0.001f));
}
