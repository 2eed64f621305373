// ZrPassCalculation: the component's reflection and its reset.
#include "match/passing/ZrPassCalculation.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPassCalculation, "ZrPassCalculation", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPassCalculation, 6, nullptr)

ZrPassCalculation::ZrPassCalculation() = default;

ZrPassCalculation::~ZrPassCalculation() = default;

ZrPassCalculation* ZrPassCalculation::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPassCalculation>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPassCalculation::Reset()
{
    ClearCandidates();
    ++m_uResets;
}
