// ZrGomapPrerequisite: evaluation, ordering and mentions of condition trees; the filter test.
#include "ai/ZrGomapPrerequisite.h"

ZrGomapPrerequisite& ZrGomapPrerequisite::operator=(const ZrGomapPrerequisite& other)
{
    if (this == &other)
        return *this;
    m_kLabel = other.m_kLabel;
    m_bValue = other.m_bValue;
    m_eType = other.m_eType;
    m_iOperator = other.m_iOperator;
    if (other.m_pChildren)
        m_pChildren = std::make_unique<std::vector<ZrGomapPrerequisite>>(*other.m_pChildren);
    else
        m_pChildren.reset();
    return *this;
}

std::vector<ZrGomapPrerequisite>& ZrGomapPrerequisite::GetChildren()
{
    if (!m_pChildren)
        m_pChildren = std::make_unique<std::vector<ZrGomapPrerequisite>>();
    return *m_pChildren;
}

ZrGomapPrerequisite& ZrGomapPrerequisite::AddChild(const ZrGomapPrerequisite& child)
{
    GetChildren().push_back(child);
    return GetChildren().back();
}

bool ZrEvaluatePrerequisite(const ZrGomapPrerequisite& node, const ZrGomapStatusEffects& status)
{
    if (node.m_iOperator == ZrGomapPrerequisite::OPERATOR_LEAF) {
        ZrGomapStatusEffect effect;
        if (status.GetEffect(node.m_kLabel, effect))
            return effect.m_bValue == node.m_bValue;
        // An absent fact counts as false.
        return !node.m_bValue;
    }
    const std::vector<ZrGomapPrerequisite>* children = node.FindChildren();
    if (!children || children->empty())
        return true;
    bool result = true;
    bool first = true;
    // Every child is evaluated, none skipped.
    for (const ZrGomapPrerequisite& child : *children) {
        const bool value = ZrEvaluatePrerequisite(child, status);
        if (first)
            result = value;
        else if (node.m_iOperator == ZrGomapPrerequisite::OPERATOR_OR)
            result = result || value;
        else
            result = result && value;
        first = false;
    }
    return result;
}

bool ZrEvaluatePrerequisites(const std::vector<ZrGomapPrerequisite>& nodes, const ZrGomapStatusEffects& status)
{
    for (const ZrGomapPrerequisite& node : nodes) {
        if (!ZrEvaluatePrerequisite(node, status))
            return false;
    }
    return true;
}

bool ZrPrerequisiteLess(const ZrGomapPrerequisite& a, const ZrGomapPrerequisite& b)
{
    if (a.m_iOperator != b.m_iOperator)
        return a.m_iOperator < b.m_iOperator;
    if (a.m_iOperator == ZrGomapPrerequisite::OPERATOR_LEAF) {
        if (a.m_kLabel.m_uValue != b.m_kLabel.m_uValue)
            return a.m_kLabel.m_uValue < b.m_kLabel.m_uValue;
        return !a.m_bValue && b.m_bValue;
    }
    const u32 count = a.GetChildCount();
    if (count != b.GetChildCount())
        return count < b.GetChildCount();
    for (u32 i = 0; i < count; ++i) {
        const ZrGomapPrerequisite& left = (*a.FindChildren())[i];
        const ZrGomapPrerequisite& right = (*b.FindChildren())[i];
        if (ZrPrerequisiteLess(left, right))
            return true;
        if (ZrPrerequisiteLess(right, left))
            return false;
    }
    return false;
}

bool ZrPrerequisiteMentions(const ZrGomapPrerequisite& node, ZrLabel8 label, bool value)
{
    if (node.m_iOperator == ZrGomapPrerequisite::OPERATOR_LEAF)
        return node.m_kLabel.m_uValue == label.m_uValue && node.m_bValue == value;
    if (const std::vector<ZrGomapPrerequisite>* children = node.FindChildren()) {
        for (const ZrGomapPrerequisite& child : *children) {
            if (ZrPrerequisiteMentions(child, label, value))
                return true;
        }
    }
    return false;
}

bool ZrFilterMatches(const ZrGomapStatusEffect& effect, const ZrGomapFilters& filters)
{
    for (const ZrGomapFilter& filter : filters) {
        if (filter.m_kFilter.m_uValue == effect.m_kLabel.m_uValue)
            return filter.m_bValue == effect.m_bValue;
    }
    return false;
}

namespace
{
struct FilterVisit
{
    u32 m_uIgnoredScopes;
    const ZrGomapFilters* m_pFilters;
    bool m_bResult;
};

bool VisitFilterEffect(const ZrGomapStatusEffect& effect, ZrGomapStatusEffects&, void* userData)
{
    FilterVisit& visit = *static_cast<FilterVisit*>(userData);
    if (!effect.m_bFilter || (effect.m_eScope < 32 && (visit.m_uIgnoredScopes >> effect.m_eScope) & 1u))
        return true;
    visit.m_bResult = visit.m_bResult && ZrFilterMatches(effect, *visit.m_pFilters);
    return true;
}
} // namespace

bool ZrTestFilters(u32 ignoredScopes, const ZrGomapFilters& filters, ZrGomapStatusEffects& status)
{
    FilterVisit visit{ignoredScopes, &filters, true};
    status.ForEachEffect(&VisitFilterEffect, &visit);
    return visit.m_bResult;
}
