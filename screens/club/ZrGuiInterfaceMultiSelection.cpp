// ZrGuiInterfaceMultiSelection: the rectangle's recorded corners and mode.
#include "screens/club/ZrGuiInterfaceMultiSelection.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMultiSelection, "ZrGuiInterfaceMultiSelection", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMultiSelection, 6, nullptr)

void ZrGuiInterfaceMultiSelection::StartRectangle(const ZrVec3& groundPoint)
{
    m_vStart = groundPoint;
    m_fCornerX = m_fCornerY = 0.0f;
    SetVisible(true);
}

void ZrGuiInterfaceMultiSelection::MoveCorner(f32 x, f32 y, i32 mode)
{
    m_fCornerX = x;
    m_fCornerY = y;
    m_iMode = mode;
    ++m_uCornerMoves;
}
