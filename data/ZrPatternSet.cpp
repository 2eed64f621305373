// ZrPatternSet: the training patterns of the club's neural networks, two lists of float vectors (inputs and targets);
// the reflection layer may make and free a set but never copy one.
#include "data/ZrPatternSet.h"

#include "data/ZrDataWrapper.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrPatternSet, "ZrPatternSet", 52,
                           ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                           nullptr)

void ZrPatternSet::Append(EList list, const ZrVecN& vector)
{
    if (list < LIST_COUNT)
        m_avLists[list].push_back(vector);
}

void ZrPatternSet::Clear()
{
    for (auto& list : m_avLists)
        list.clear();
}

const ZrVecN* ZrPatternSet::GetVector(EList list, u32 index) const
{
    if (list >= LIST_COUNT || index >= m_avLists[list].size())
        return nullptr;
    return &m_avLists[list][index];
}

f32* ZrPatternSet::GetWritableElement(EList list, u32 index, u32 element)
{
    if (list >= LIST_COUNT || index >= m_avLists[list].size())
        return nullptr;
    ZrVecN& vector = m_avLists[list][index];
    if (element >= vector.GetCount())
        return nullptr;
    return vector.GetWritable() + element;
}
