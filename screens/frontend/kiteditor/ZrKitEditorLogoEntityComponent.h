// ZrKitEditorLogoEntityComponent: shows the team logo being designed on the kit editor's logo entity: the shown and
// hidden states the pages ask for, carried out at the next update at once (nothing to wait for). Least form: the
// visibility state; the logo movie, its shape meshes and the logo code come with the logo's drawing.
#pragma once

#include "scene/ZrComponent.h"

class ZrKitEditorLogoEntityComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The values of the player component's visibility state.
    enum EVisibility : u32
    {
        VISIBILITY_HIDDEN = 0,
        VISIBILITY_SHOW_REQUESTED = 1,
        VISIBILITY_HIDE_REQUESTED = 2,
        VISIBILITY_SHOWN = 3,
        VISIBILITY_ATTACHED = 4,
    };

    // Just attached: the next update settles the owner's visibility.
    bool OnTargetAttach() override;
    // Unless hidden or shown: the owner shown with bit 0 (state 3), else hidden (state 0).
    void Update(ZrUpdateContext& context) override;

    void RequestShow(bool show) { m_uVisibilityState = show ? (m_uVisibilityState | 1u) : (m_uVisibilityState & ~1u); }
    bool IsShowRequested() const { return (m_uVisibilityState & 1u) != 0; }
    u32 GetVisibilityState() const { return m_uVisibilityState; }

private:
    u32 m_uVisibilityState = VISIBILITY_HIDDEN;
};
