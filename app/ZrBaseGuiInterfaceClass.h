// ZrBaseGuiInterfaceClass: the base of the GUI framework's interfaces: their input priority and flags, and the
// defaults of the operations through which the input events manager asks them for hits, hover and drags.
#pragma once

#include "app/ZrObject.h"
#include "scene/ZrPickResults.h"

#include <vector>

class ZrBaseGuiInterfaceClass : public ZrObject
{
public:
    explicit ZrBaseGuiInterfaceClass(u32 inputPriority = 0) : m_uInputPriority(inputPriority) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Whether the cursor (viewport pixels) hits the interface; opaque is true unless it is input-transparent.
    virtual bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool opaque);
    // The object a hit reports; null reports the interface itself.
    virtual ZrObject* GetHitObject();
    // Hover on (true) and off (false).
    virtual void SetHovered(bool hovered);
    virtual void OnHoverContinue();
    virtual bool IsModal() const;
    virtual bool WantsHoverNotifications() const;
    virtual bool RefusesDrag() const;
    virtual ZrBaseGuiInterfaceClass* GetGuiInterface();
    // The object the hover goes to when this interface is picked over it.
    virtual ZrObject* ResolvePicked(ZrObject* picked);
    // After each pick: the interface hands its input router to what the pick found (nothing by default).
    virtual void RefreshPicking() {}

    u32 GetInputPriority() const { return m_uInputPriority; }
    bool IsInputTransparent() const { return m_bInputTransparent; }
    void SetInputTransparent(bool transparent) { m_bInputTransparent = transparent; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    // The object when it is a GUI interface, else null.
    static ZrBaseGuiInterfaceClass* DynamicCast(ZrObject* object);

protected:
    u32 m_uInputPriority;
    bool m_bEnabled = true;
    bool m_bInputTransparent = false;
};
