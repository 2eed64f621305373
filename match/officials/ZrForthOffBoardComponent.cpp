// ZrForthOffBoardComponent: the board's two rows.
#include "match/officials/ZrForthOffBoardComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrForthOffBoardComponent, "ZrForthOffBoardComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrForthOffBoardComponent, 6, nullptr)

ZrForthOffBoardComponent::ZrForthOffBoardComponent()
{
    SetName(ZrString8("ForthOffBoard"));
}

ZrForthOffBoardComponent* ZrForthOffBoardComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrForthOffBoardComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrForthOffBoardComponent::Clear()
{
    for (i32& row : m_aiRows)
        row = BLANK;
}

void ZrForthOffBoardComponent::ShowNumber(u32 row, i32 number)
{
    if (row >= ROW_COUNT)
        return;
    if (number < 0) {
        m_aiRows[row] = BLANK;
        return;
    }
    const i32 tens = std::min(number / 10, 9);
    const i32 units = number % 10;
    m_aiRows[row] = tens * 10 + units;
}
