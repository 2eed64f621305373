// ZrAiAgentFinder: agent filters and sort methods, and the search over the director's active entities.
#include "world/ZrAiAgentFinder.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrInteractionsManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrRelationData.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"

#include <cfloat>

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

void BuildInteractionFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::InteractionFilter, ZrInteraction*>(type);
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

void BuildWorstRelationshipSortMethod(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::WorstRelationshipSortMethod, ZrAiAgentEntity*>(type);
}

void BuildBestRelationshipSortMethod(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<A::BestRelationshipSortMethod, ZrAiAgentEntity*>(type);
}

// Keys nearer than the single-precision epsilon keep no defined order.
constexpr f32 RELATIONSHIP_EPSILON = 1.1920929e-7f;

// key(a) - key(b) in double precision, stored in single; a NaN answers no.
bool KeyPrecedes(f32 a, f32 b)
{
    const f32 difference = f32(f64(a) - f64(b));
    return difference <= -RELATIONSHIP_EPSILON;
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
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::InteractionFilter, "ZrAiAgentFinder::InteractionFilter",
                             ZrObjectFinder::Filter, RTTI_MODULE_GAME, CLASS_INDEX_ZrAiAgentFinder_InteractionFilter, 6,
                             BuildInteractionFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::WorstRelationshipSortMethod, "ZrAiAgentFinder::WorstRelationshipSortMethod",
                             ZrObjectFinder::SortMethod, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentFinder_WorstRelationshipSortMethod, 6,
                             BuildWorstRelationshipSortMethod)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentFinder::BestRelationshipSortMethod, "ZrAiAgentFinder::BestRelationshipSortMethod",
                             ZrAiAgentFinder::WorstRelationshipSortMethod, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentFinder_BestRelationshipSortMethod, 6,
                             BuildBestRelationshipSortMethod)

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

bool ZrAiAgentFinder::InteractionFilter::Rejects(ZrRttiVirtualObject* object) const
{
    ZrAiAgentEntity* agent = FinderAgentOf(object);
    const ZrInteractionsManager* manager = agent ? agent->GetInteractionsManager() : nullptr;
    return !manager || manager->GetCurrentEntityInteraction(agent) != m_pInteraction;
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

ZrUserPlayerData ZrAiAgentFinder::UserPlayerOf(ZrRttiVirtualObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        return ZrUserPlayerData();
    auto* data = static_cast<ZrPlayerDataComponent*>(
        static_cast<ZrEntity*>(object)->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()));
    return data ? data->GetUserPlayerData() : ZrUserPlayerData();
}

ZrAiAgentFinder::WorstRelationshipSortMethod::WorstRelationshipSortMethod(ZrAiAgentEntity* reference)
    : m_kReference(UserPlayerOf(reference))
{
}

f32 ZrAiAgentFinder::WorstRelationshipSortMethod::GetKey(ZrRttiVirtualObject* candidate) const
{
    const ZrUserPlayerData user = UserPlayerOf(candidate);
    if (user.IsNull() || m_kReference.IsNull())
        return 0.0f;
    if (user.GetRecord() == m_kReference.GetRecord())
        return FLT_MAX;
    return ZrRelationData::FindOrCreate(m_kReference.GetRecord(), user.GetRecord()).GetFriendship();
}

bool ZrAiAgentFinder::WorstRelationshipSortMethod::Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const
{
    return KeyPrecedes(GetKey(a), GetKey(b));
}

bool ZrAiAgentFinder::BestRelationshipSortMethod::Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const
{
    return KeyPrecedes(GetKey(b), GetKey(a));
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
