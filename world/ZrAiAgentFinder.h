// ZrAiAgentFinder: the object finder's filters and sorts that understand the club world's people (groups, places,
// status effects, friendships) and the script search over the game director's active entities.
#pragma once

#include "core/ZrLabel.h"
#include "data/ZrUserPlayerData.h"
#include "platform/ZrTypes.h"
#include "world/ZrObjectFinder.h"

#include <vector>

class ZrAiAgentEntity;
class ZrGameDirector;
class ZrInteraction;
class ZrObject;

class ZrAiAgentFinder : public ZrObjectFinder
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Each filter first rejects null and whatever is not an agent.
    class GroupFilter : public Filter
    {
    public:
        GroupFilter() = default;
        explicit GroupFilter(ZrLabel8 group) : m_aGroups{group} {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        std::vector<ZrLabel8> m_aGroups;
    };

    class PlaceFilter : public Filter
    {
    public:
        PlaceFilter() = default;
        explicit PlaceFilter(ZrLabel8 place) : m_aPlaces{place} {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;
        void AddPlace(ZrLabel8 place) { m_aPlaces.push_back(place); }

        std::vector<ZrLabel8> m_aPlaces;
    };

    // The planner's boolean test record: an effect the planner does not hold reads false.
    class StatusEffectFilter : public Filter
    {
    public:
        struct Condition
        {
            ZrLabel8 m_kEffect;
            bool m_bValue = false;
            u8 m_uFlag = 0;
            u32 m_uKind = 2;
        };

        StatusEffectFilter() = default;
        StatusEffectFilter(ZrLabel8 effect, bool wanted) { m_kCondition.m_kEffect = effect, m_kCondition.m_bValue = wanted; }
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        Condition m_kCondition;
    };

    // Keeps the agents whose current interaction in their level's interactions manager is the filter's; without a
    // manager every agent is rejected. The interaction is only compared, never used: not counted.
    class InteractionFilter : public Filter
    {
    public:
        InteractionFilter() = default;
        explicit InteractionFilter(ZrInteraction* interaction) : m_pInteraction(interaction) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        const ZrInteraction* m_pInteraction = nullptr;
    };

    // Worst friendship with the reference player first. A candidate's key is the friendship of the reference's
    // relation to him, the largest float for the reference himself, and 0 (no known friendship, as the squad
    // data reads a missing one) when he or the reference is no player.
    class WorstRelationshipSortMethod : public SortMethod
    {
    public:
        WorstRelationshipSortMethod() = default;
        // Copies the reference's user player data once.
        explicit WorstRelationshipSortMethod(ZrAiAgentEntity* reference);
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const override;
        f32 GetKey(ZrRttiVirtualObject* candidate) const;

        ZrUserPlayerData m_kReference;
    };

    class BestRelationshipSortMethod : public WorstRelationshipSortMethod
    {
    public:
        BestRelationshipSortMethod() = default;
        explicit BestRelationshipSortMethod(ZrAiAgentEntity* reference) : WorstRelationshipSortMethod(reference) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const override;
    };

    // The user player data of an entity's player data component; null for anything else.
    static ZrUserPlayerData UserPlayerOf(ZrRttiVirtualObject* object);

    // Script function: the first of the director's active entities, in activation order, that the query keeps
    // and sorts first; none when nothing is left.
    static ZrObject* SearchAgent(ZrGameDirector* director, Query* query);
    // The same over a given list (the people AI's own lists).
    static ZrRttiVirtualObject* SearchIn(ObjectList& candidates, const Query* query);
};
