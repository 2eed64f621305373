// ZrAiAgentFinder: agent filters and sort methods, and the search over the director's active entities.
#include "world/ZrAiAgentFinder.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

namespace
{
using A = ZrAiAgentFinder;

void BuildAgentFinder(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&A::SearchAgent>(type, "SearchAgent");
}

void BuildGroupFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::GroupFilter, ZrLabel8>(type);
}

void BuildPlaceFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::PlaceFilter, ZrLabel8>(type);
    ZrRttiRegisterMethod<A::PlaceFilter, &A::PlaceFilter::AddPlace>(type, "AddPlace");
}

void BuildStatusEffectFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::StatusEffectFilter, ZrLabel8, bool>(type);
}

ZrAiAgentEntity* FinderAgentOf(ZrRttiVirtualObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrAiAgentEntity::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrAiAgentEntity*>(object);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder, "ZrAiAgentFinder", ZrObjectFinder, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentFinder, 6, BuildAgentFinder)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::GroupFilter, "ZrAiAgentFinder::GroupFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentFinder_GroupFilter, 6, BuildGroupFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::PlaceFilter, "ZrAiAgentFinder::PlaceFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentFinder_PlaceFilter, 6, BuildPlaceFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::StatusEffectFilter, "ZrAiAgentFinder::StatusEffectFilter",
                             ZrObjectFinder::Filter, RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentFinder_StatusEffectFilter, 6,
                             BuildStatusEffectFilter)

bool ZrAiAgentFinder::GroupFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const ZrAiAgentEntity* agent = FinderAgentOf(object);
    if (!agent)
        return true;
    for (ZrLabel8 group : m_aGroups)
        if (agent->IsInGroup(group))
            return false;
    return true;
}

bool ZrAiAgentFinder::PlaceFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const ZrAiAgentEntity* agent = FinderAgentOf(object);
    if (!agent)
        return true;
    const ZrLabel8 place = agent->GetCurrentPlace();
    for (ZrLabel8 wanted : m_aPlaces)
        if (wanted == place)
            return false;
    return true;
}

bool ZrAiAgentFinder::StatusEffectFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const ZrAiAgentEntity* agent = FinderAgentOf(object);
    if (!agent)
        return true;
    const ZrGomap* gomap = agent->GetGomap();
    const bool value = gomap && gomap->HasStatusEffect(m_kCondition.m_kEffect);
    return value != m_kCondition.m_bValue;
}

ZrRttiVirtualObject* ZrAiAgentFinder::SearchIn(ObjectList& candidates, const Query* query)
{
    if (query)
        query->Run(candidates);
    return candidates.empty() ? nullptr : candidates.front();
}

ZrObject* ZrAiAgentFinder::SearchAgent(ZrGameDirector* director, Query* query)
{
    if (!director)
        return nullptr;
    ObjectList candidates(director->GetActiveEntities().begin(), director->GetActiveEntities().end());
    return static_cast<ZrEntity*>(SearchIn(candidates, query));
}
