// ZrChartListFunctor and ZrChartFunctor: the ordering rules of a league table, which a competition script lists in
// order of precedence, and the comparison and sort of a group's SquadsGroups rows they give.
#pragma once

#include "db/ZrDbTable.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrSquadGroupData;

class ZrChartFunctor : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Scripts pass the numbers. "Before" is lower in the table, which runs from last place to first.
    enum OrderingCriteria : u32
    {
        CRITERIA_POINTS = 0,
        CRITERIA_GOALS_SCORED = 1,
        CRITERIA_WINS = 2,
        CRITERIA_GOAL_DIFFERENCE = 3,
        CRITERIA_DIRECT_WINS = 4,
        CRITERIA_POINTS_PER_MATCH = 5,
        CRITERIA_GOALS_TAKEN = 6,
        CRITERIA_TIE_DECIDED_LATE = 7,
    };
    // A rule's verdict on two rows: equal lets the next rule decide; the others end the comparison.
    enum EVerdict : u32
    {
        VERDICT_EQUAL = 0,
        VERDICT_BEFORE = 1,
        VERDICT_NOT_BEFORE = 2,
    };

    ZrChartFunctor() : m_eCriteria(CRITERIA_POINTS) {}
    explicit ZrChartFunctor(OrderingCriteria criteria) : m_eCriteria(criteria) {}

    void SetCriteria(OrderingCriteria criteria) { m_eCriteria = criteria; }
    // Scripts pass the criterion as a number.
    void SetCriteriaNumber(u32 criteria) { m_eCriteria = static_cast<OrderingCriteria>(criteria); }
    // a and b are SquadsGroups rows. Under the head-to-head rules a missing direct match gives NOT_BEFORE (neither
    // row before the other) and an unplayed one EQUAL.
    EVerdict Judge(u32 a, u32 b) const;

    OrderingCriteria m_eCriteria;
    ZrDbRowRef m_kGroup{0, 0}; // where the head-to-head rules look up the direct matches
};

class ZrChartListFunctor : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Points per match replaces a leading points rule and goes first; any other rule takes the list's group and
    // goes last.
    void AddChartRules(ZrChartFunctor rule);
    void AddChartRule(const ZrChartFunctor& rule) { AddChartRules(rule); }
    // Whether row a comes before (below) row b: the verdict of the first rule under which they differ.
    bool Compare(u32 a, u32 b) const;
    // Orders the rows from last place to first. The head-to-head rules are no strict weak ordering; the bounded
    // sort still finishes with every row kept.
    void Sort(std::vector<ZrSquadGroupData>* rows) const;
    void Sort(ZrDbRowVector* rows) const;

    std::vector<ZrChartFunctor> m_vRules;
    ZrDbRowRef m_kGroup{0, 0};
};
