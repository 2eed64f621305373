// ZrObjectFinder: the club world's object questions (which objects carry these tags, lie this near, are owned or
// attached, in which order) as queries of filters, tag pairs and a sort method, run over the level's tagged
// objects or over a caller's list of objects (agents).
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrEntity;
class ZrGameplayInterpreter;
class ZrObject;
class ZrObjectOwnershipManager;

class ZrObjectFinder : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A caller's list (agents, level objects) that filters shorten and sort methods order.
    using ObjectList = std::vector<ZrRttiVirtualObject*>;
    // Level objects a query selects, in the interpreter's order, each once.
    using ObjectSet = std::vector<ZrObject*>;

    // The squared distance of the object's position from centre; an object without a position (logged once by
    // the interpreter's "Invalid object") counts as infinitely far.
    static f32 SquaredDistance(ZrRttiVirtualObject* object, const ZrVec3& centre);
    // The reference object's position, the origin when it has none.
    static ZrVec3 PositionOf(ZrRttiVirtualObject* object);

    class Filter : public ZrRefObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // True when the object is to be removed; a filter never adds objects.
        virtual bool Rejects(ZrRttiVirtualObject* object) const;
        // Removes the rejected objects; the rest keep their order.
        void ApplyTo(ObjectList& list) const;
    };

    class DistanceFilter : public Filter
    {
    public:
        DistanceFilter() = default;
        DistanceFilter(ZrRttiVirtualObject* reference, f32 maximum);
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        ZrVec3 m_vCentre;
        f32 m_fMaximumSquared = 0.0f;
    };

    // Keeps what lies nearer than the first bound or farther than the second.
    class RangeFilter : public Filter
    {
    public:
        RangeFilter() = default;
        RangeFilter(ZrRttiVirtualObject* reference, f32 first, f32 second);
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        ZrVec3 m_vCentre;
        f32 m_fFirstSquared = 0.0f;
        f32 m_fSecondSquared = 0.0f;
    };

    class OwnedFilter : public Filter
    {
    public:
        OwnedFilter() = default;
        explicit OwnedFilter(ZrObjectOwnershipManager* manager) : m_pManager(manager) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // Rejects what is not owned now, and anything without a label (not a level object).
        bool Rejects(ZrRttiVirtualObject* object) const override;

        ZrObjectOwnershipManager* m_pManager = nullptr; // not counted
    };

    class TagFilter : public Filter
    {
    public:
        TagFilter() = default;
        TagFilter(ZrGameplayInterpreter* interpreter, ZrLabel8 tag, ZrLabel8 parameter)
            : m_pInterpreter(interpreter), m_kTag(tag), m_kParameter(parameter)
        {
        }
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Rejects(ZrRttiVirtualObject* object) const override;

        ZrGameplayInterpreter* m_pInterpreter = nullptr; // not counted
        ZrLabel8 m_kTag;
        ZrLabel8 m_kParameter;
    };

    class ChildAttachmentFilter : public Filter
    {
    public:
        ChildAttachmentFilter() = default;
        explicit ChildAttachmentFilter(ZrEntity* parent) : m_pParent(parent) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // Rejects null, non-entities and entities the parent has not attached as children.
        bool Rejects(ZrRttiVirtualObject* object) const override;

        ZrEntity* m_pParent = nullptr; // not counted
    };

    class SortMethod : public ZrRefObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // An unstable comparison sort asking Precedes.
        virtual void Sort(ObjectList& list) const;
        // The base is a placeholder: it logs and compares addresses.
        virtual bool Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const;
    };

    class NearestSortMethod : public SortMethod
    {
    public:
        NearestSortMethod() = default;
        explicit NearestSortMethod(ZrRttiVirtualObject* reference) : m_vPoint(PositionOf(reference)) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool Precedes(ZrRttiVirtualObject* a, ZrRttiVirtualObject* b) const override;

        ZrVec3 m_vPoint;
    };

    // A random permutation drawn from the process-wide runtime sequence (ZrShuffleRandom).
    class ShuffleSortMethod : public SortMethod
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        void Sort(ObjectList& list) const override;
    };

    class Query : public ZrRefObject
    {
    public:
        struct TagPair
        {
            ZrLabel8 m_kTag;
            ZrLabel8 m_kParameter;
        };

        Query() = default;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        void AddFilter(Filter* filter);
        // Replaces the sort method (none clears it).
        void SetSortMethod(SortMethod* method);
        void PushTagPair(ZrLabel8 tag, ZrLabel8 parameter);
        // Without pairs, nothing happens.
        void PopTagPair();

        // The level objects filed under every tag pair, then filtered; without a pair, set is left as it was.
        static void CollectObjects(ObjectSet& set, const Query* query, const ZrGameplayInterpreter* interpreter);
        static u32 CountObjects(const Query* query, const ZrGameplayInterpreter* interpreter);
        // Each filter in order over the list, then the sort method; tag pairs play no part.
        void Run(ObjectList& list) const;
        void SortObjects(ObjectList& list) const;

        u32 GetFilterCount() const { return u32(m_kFilters.size()); }
        u32 GetTagPairCount() const { return u32(m_kTagPairs.size()); }
        const TagPair& GetTagPair(u32 index) const { return m_kTagPairs[index]; }
        SortMethod* GetSortMethod() const { return m_kSortMethod.Get(); }

    private:
        std::vector<ZrRefPtr<Filter>> m_kFilters;
        std::vector<TagPair> m_kTagPairs;
        ZrRefPtr<SortMethod> m_kSortMethod;
    };

    // Script function: the number of level objects the query selects.
    static u32 GetNumObjectFulfilledByQuery(Query* query, ZrGameplayInterpreter* interpreter);
};
