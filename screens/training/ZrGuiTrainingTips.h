// ZrGuiTrainingTips: the small panels beside the training exercises of the club grounds (name, intensity buttons,
// erase button, role counters). Until the training screens and their exercises land it keeps only whether the
// input is free: no tip control is hovered or held, so a press on the tips may put carried people down.
#pragma once

#include "gui/ZrGui3dInterface.h"

class ZrGuiTrainingTips : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGuiTrainingTips() = default;

    // The object when it is the tips interface, else null.
    static ZrGuiTrainingTips* DynamicCast(ZrObject* object);

    // Leaving the tips frees the input.
    void SetPointerActive(bool active);
    // A tip control hovered or held takes the input.
    void SetControlEngaged(bool engaged) { m_bInputFree = !engaged; }
    bool IsInputFree() const { return m_bInputFree; }

private:
    bool m_bInputFree = true;
};
