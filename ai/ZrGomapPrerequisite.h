// ZrGomapPrerequisite: the conditions of actions, goals and message handlers, And/Or trees over status effects, and
// the filter test that decides whether a set's filter effects allow an action.
//
// Index: EPrerequisiteType, ZrGomapPrerequisite, ZrGomapFilters, the evaluation and ordering functions.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrGomapStatusEffects.h"
#include "core/ZrLabel.h"

#include <memory>
#include <vector>

enum EPrerequisiteType : u32
{
    PREREQUISITE_TYPE_RELATIVE = 0,
    PREREQUISITE_TYPE_ABSOLUTE = 1,
};

class ZrGomapPrerequisite
{
public:
    enum EOperator : i32
    {
        OPERATOR_LEAF = 0,
        OPERATOR_AND = 1,
        OPERATOR_OR = 2,
    };

    ZrGomapPrerequisite() = default;
    ZrGomapPrerequisite(ZrLabel8 label, bool value) : m_kLabel(label), m_bValue(value) {}
    ZrGomapPrerequisite(const ZrGomapPrerequisite& other) { *this = other; }
    // Deep-copies the children; a source without children leaves none.
    ZrGomapPrerequisite& operator=(const ZrGomapPrerequisite& other);

    static ZrGomapPrerequisite MakeNode(EOperator op)
    {
        ZrGomapPrerequisite node;
        node.m_iOperator = op;
        return node;
    }
    // Made on first need.
    std::vector<ZrGomapPrerequisite>& GetChildren();
    const std::vector<ZrGomapPrerequisite>* FindChildren() const { return m_pChildren.get(); }
    u32 GetChildCount() const { return m_pChildren ? u32(m_pChildren->size()) : 0u; }
    ZrGomapPrerequisite& AddChild(const ZrGomapPrerequisite& child);

    ZrLabel8 m_kLabel;
    bool m_bValue = false;
    u32 m_eType = PREREQUISITE_TYPE_RELATIVE;
    i32 m_iOperator = OPERATOR_LEAF;

private:
    std::unique_ptr<std::vector<ZrGomapPrerequisite>> m_pChildren;
};

// A filter label mapped to the value an action accepts for it, in document order.
struct ZrGomapFilter
{
    ZrLabel8 m_kFilter;
    ZrLabel8 m_kLabel;
    bool m_bValue = false;
};
using ZrGomapFilters = std::vector<ZrGomapFilter>;

bool ZrEvaluatePrerequisite(const ZrGomapPrerequisite& node, const ZrGomapStatusEffects& status);
// False at the first false node; an empty list is true.
bool ZrEvaluatePrerequisites(const std::vector<ZrGomapPrerequisite>& nodes, const ZrGomapStatusEffects& status);
// A strict order for sorted containers.
bool ZrPrerequisiteLess(const ZrGomapPrerequisite& a, const ZrGomapPrerequisite& b);
bool ZrPrerequisiteMentions(const ZrGomapPrerequisite& node, ZrLabel8 label, bool value);
// True when the table holds the effect's label with the effect's value.
bool ZrFilterMatches(const ZrGomapStatusEffect& effect, const ZrGomapFilters& filters);
// Every visited filter effect (flag set, scope not ignored) must match; none visited is true.
bool ZrTestFilters(u32 ignoredScopes, const ZrGomapFilters& filters, ZrGomapStatusEffects& status);
