// The club grounds' drag and drop with its pointer where a test puts it (in 0..1 of the window, y from the top),
// instead of the input manager's cursor.
#pragma once

#include "platform/ZrTypes.h"
#include "screens/club/ZrDragAndDropComponent.h"

class ZrPointedDragAndDrop : public ZrDragAndDropComponent
{
public:
    f32 m_fX = 0.0f, m_fY = 0.0f;

protected:
    bool ReadCursor(f32& x, f32& y) const override
    {
        x = m_fX;
        y = m_fY;
        return true;
    }
};
