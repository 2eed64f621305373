// ZrObjectFinder: filters, sort methods and queries over the level's tagged objects and over callers' lists.
#include "world/ZrObjectFinder.h"

#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"

#include <algorithm>
#include <limits>

namespace
{
using F = ZrObjectFinder;

// The single-precision machine epsilon: squared distances nearer than this keep no defined order.
constexpr f32 NEAREST_EPSILON = 1.1920929e-7f;

void BuildFinder(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&F::GetNumObjectFulfilledByQuery>(type, "GetNumObjectFulfilledByQuery");
}

void BuildQuery(ZrRttiGenericClass* type)
{
    using Q = F::Query;
    ZrRttiRegisterMethod<Q, &Q::AddFilter>(type, "AddFilter");
    ZrRttiRegisterMethod<Q, &Q::SetSortMethod>(type, "SetSortMethod");
    ZrRttiRegisterMethod<Q, &Q::PushTagPair>(type, "PushTagPair");
    ZrRttiRegisterMethod<Q, &Q::PopTagPair>(type, "PopTagPair");
}

void BuildDistanceFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::DistanceFilter, ZrObject*, f32>(type);
}

void BuildRangeFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::RangeFilter, ZrObject*, f32, f32>(type);
}

void BuildOwnedFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::OwnedFilter, ZrObjectOwnershipManager*>(type);
}

void BuildTagFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::TagFilter, ZrGameplayInterpreter*, ZrLabel8, ZrLabel8>(type);
}

void BuildChildAttachmentFilter(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::ChildAttachmentFilter, ZrEntity*>(type);
}

void BuildNearestSortMethod(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<F::NearestSortMethod, ZrObject*>(type);
}

// The label of a level object; the empty label for anything else.
ZrLabel8 FinderLabelOf(ZrRttiVirtualObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrObject::GetStaticRtti()))
        return ZrLabel8();
    return static_cast<ZrObject*>(object)->GetLabel();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder, "ZrObjectFinder", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectFinder, 6, BuildFinder)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::Filter, "ZrObjectFinder::Filter", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectFinder_Filter, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::DistanceFilter, "ZrObjectFinder::DistanceFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_DistanceFilter, 6, BuildDistanceFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::RangeFilter, "ZrObjectFinder::RangeFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_RangeFilter, 6, BuildRangeFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::OwnedFilter, "ZrObjectFinder::OwnedFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_OwnedFilter, 6, BuildOwnedFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::TagFilter, "ZrObjectFinder::TagFilter", ZrObjectFinder::Filter,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_TagFilter, 6, BuildTagFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::ChildAttachmentFilter, "ZrObjectFinder::ChildAttachmentFilter",
                             ZrObjectFinder::Filter, RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_ChildAttachmentFilter,
                             6, BuildChildAttachmentFilter)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::SortMethod, "ZrObjectFinder::SortMethod", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectFinder_SortMethod, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::NearestSortMethod, "ZrObjectFinder::NearestSortMethod",
                             ZrObjectFinder::SortMethod, RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_NearestSortMethod,
                             6, BuildNearestSortMethod)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::ShuffleSortMethod, "ZrObjectFinder::ShuffleSortMethod",
                             ZrObjectFinder::SortMethod, RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectFinder_ShuffleSortMethod,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectFinder::Query, "ZrObjectFinder::Query", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrObjectFinder_Query, 6, BuildQuery)

//-----------------------------------------------------------------------------
// positions
//-----------------------------------------------------------------------------
f32 ZrObjectFinder::SquaredDistance(ZrRttiVirtualObject* object, const ZrVec3& centre)
{
    ZrVec3 at;
    if (!ZrGameplayInterpreter::GetObjectPosition(object, &at))
        return std::numeric_limits<f32>::infinity();
    const f32 dx = at.m_fX - centre.m_fX, dy = at.m_fY - centre.m_fY, dz = at.m_fZ - centre.m_fZ;
    return dx * dx + dy * dy + dz * dz;
}

ZrVec3 ZrObjectFinder::PositionOf(ZrRttiVirtualObject* object)
{
    ZrVec3 at(0.0f, 0.0f, 0.0f);
    ZrGameplayInterpreter::GetObjectPosition(object, &at);
    return at;
}

//-----------------------------------------------------------------------------
// filters
//-----------------------------------------------------------------------------
bool ZrObjectFinder::Filter::Rejects(ZrRttiVirtualObject*) const
{
    return false;
}

void ZrObjectFinder::Filter::ApplyTo(ObjectList& list) const
{
    list.erase(std::remove_if(list.begin(), list.end(), [this](ZrRttiVirtualObject* o) { return Rejects(o); }),
               list.end());
}

ZrObjectFinder::DistanceFilter::DistanceFilter(ZrRttiVirtualObject* reference, f32 maximum)
    : m_vCentre(PositionOf(reference)), m_fMaximumSquared(maximum * maximum)
{
}

bool ZrObjectFinder::DistanceFilter::Rejects(ZrRttiVirtualObject* object) const
{
    return m_fMaximumSquared < SquaredDistance(object, m_vCentre);
}

ZrObjectFinder::RangeFilter::RangeFilter(ZrRttiVirtualObject* reference, f32 first, f32 second)
    : m_vCentre(PositionOf(reference)), m_fFirstSquared(first * first), m_fSecondSquared(second * second)
{
}

bool ZrObjectFinder::RangeFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const f32 d = SquaredDistance(object, m_vCentre);
    return m_fFirstSquared <= d && d <= m_fSecondSquared;
}

bool ZrObjectFinder::OwnedFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const ZrLabel8 label = FinderLabelOf(object);
    return !m_pManager || label.IsEmpty() || !m_pManager->IsObjectOwnedCurrentTime(label);
}

bool ZrObjectFinder::TagFilter::Rejects(ZrRttiVirtualObject* object) const
{
    const ZrLabel8 label = FinderLabelOf(object);
    return !m_pInterpreter || label.IsEmpty() || !m_pInterpreter->IsObjectTaggedAs(label, m_kTag, m_kParameter);
}

bool ZrObjectFinder::ChildAttachmentFilter::Rejects(ZrRttiVirtualObject* object) const
{
    if (!object || !m_pParent || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        return true;
    return !m_pParent->IsParentOf(static_cast<ZrEntity*>(object));
}

//-----------------------------------------------------------------------------
// sort methods
//-----------------------------------------------------------------------------
void ZrObjectFinder::SortMethod::Sort(ObjectList& list) const
{
    // std::sort is the introsort the order asks for: unstable, depth-limited quicksort, heap and insertion sort.
    std::sort(list.begin(), list.end(),
              [this](ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) { return Precedes(a, b); });
}

bool ZrObjectFinder::SortMethod::Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const
{
    ZR_LOG_ERROR("Base sort method operator only used as placeholder, should never been here");
    return a < b;
}

bool ZrObjectFinder::NearestSortMethod::Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const
{
    return SquaredDistance(a, m_vPoint) - SquaredDistance(b, m_vPoint) <= -NEAREST_EPSILON;
}

void ZrObjectFinder::ShuffleSortMethod::Sort(ObjectList& list) const
{
    ZrShuffleRandom::Shuffle(list.data(), u32(list.size()));
}

//-----------------------------------------------------------------------------
// queries
//-----------------------------------------------------------------------------
void ZrObjectFinder::Query::AddFilter(Filter* filter)
{
    if (filter)
        m_kFilters.emplace_back(filter);
}

void ZrObjectFinder::Query::SetSortMethod(SortMethod* method)
{
    m_kSortMethod.Reset(method);
}

void ZrObjectFinder::Query::PushTagPair(ZrLabel8 tag, ZrLabel8 parameter)
{
    m_kTagPairs.push_back(TagPair{tag, parameter});
}

void ZrObjectFinder::Query::PopTagPair()
{
    if (!m_kTagPairs.empty())
        m_kTagPairs.pop_back();
}

void ZrObjectFinder::Query::CollectObjects(ObjectSet& set, const Query* query, const ZrGameplayInterpreter* interpreter)
{
    if (!query)
        return;
    if (!query->m_kTagPairs.empty()) {
        set.clear();
        if (interpreter) {
            const TagPair& first = query->m_kTagPairs.front();
            interpreter->CollectObjectsTaggedAs(first.m_kTag, first.m_kParameter, &set);
            for (size_t p = 1; p < query->m_kTagPairs.size(); ++p) {
                const TagPair& pair = query->m_kTagPairs[p];
                set.erase(std::remove_if(set.begin(), set.end(),
                                         [&](ZrObject* o) {
                                             return !interpreter->IsObjectFiledUnder(o, pair.m_kTag,
                                                                                     pair.m_kParameter);
                                         }),
                          set.end());
            }
        }
    }
    for (const ZrRefPtr<Filter>& filter : query->m_kFilters)
        set.erase(std::remove_if(set.begin(), set.end(), [&](ZrObject* o) { return filter->Rejects(o); }),
                  set.end());
}

u32 ZrObjectFinder::Query::CountObjects(const Query* query, const ZrGameplayInterpreter* interpreter)
{
    ObjectSet set;
    CollectObjects(set, query, interpreter);
    return u32(set.size());
}

void ZrObjectFinder::Query::Run(ObjectList& list) const
{
    for (const ZrRefPtr<Filter>& filter : m_kFilters)
        filter->ApplyTo(list);
    SortObjects(list);
}

void ZrObjectFinder::Query::SortObjects(ObjectList& list) const
{
    if (m_kSortMethod)
        m_kSortMethod->Sort(list);
}

u32 ZrObjectFinder::GetNumObjectFulfilledByQuery(Query* query, ZrGameplayInterpreter* interpreter)
{
    return Query::CountObjects(query, interpreter);
}
