// ZrPatternSet: the training patterns of the club's neural networks, two lists of float vectors (inputs and targets);
// the reflection layer may make and free a set but never copy one.
#pragma once

#include "core/ZrVecN.h"
#include "db/ZrDbStlAllocator.h"
#include "rtti/ZrRttiObject.h"

class ZrPatternSet : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EList : u32
    {
        LIST_INPUTS = 0,
        LIST_TARGETS = 1,
        LIST_COUNT = 2,
    };

    ZrPatternSet() = default;
    // Copies would share the vectors' buffers behind the trainer's back.
    ZrPatternSet(const ZrPatternSet&) = delete;
    ZrPatternSet& operator=(const ZrPatternSet&) = delete;

    u32 GetCount(EList list) const { return list < LIST_COUNT ? static_cast<u32>(m_avLists[list].size()) : 0; }
    void Append(EList list, const ZrVecN& vector);
    void Clear();
    // The vector at index of the list; null outside the list.
    const ZrVecN* GetVector(EList list, u32 index) const;
    // The address of one element for writing: the vector gets a private buffer first. Null for a list, vector or
    // element outside the set.
    f32* GetWritableElement(EList list, u32 index, u32 element);

private:
    ZrDbVector<ZrVecN> m_avLists[LIST_COUNT];
};
