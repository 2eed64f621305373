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
    // Whether the input events manager asks the interface for hits whatever its pointer filter (false by default).
    virtual bool IsPointerTarget() const { return false; }

    u32 GetInputPriority() const { return m_uInputPriority; }
    bool IsInputTransparent() const { return m_bInputTransparent; }
    void SetInputTransparent(bool transparent) { m_bInputTransparent = transparent; }
    // While filtered (the default), an interface that is no pointer target is reached only through the ray hits
    // of what it shows; cleared, it is asked before them and passes over hits of world entities.
    bool IsPointerFiltered() const { return m_bPointerFilter; }
    void SetPointerFiltered(bool filtered) { m_bPointerFilter = filtered; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

    // The object when it is a GUI interface, else null.
    static ZrBaseGuiInterfaceClass* DynamicCast(ZrObject* object);

protected:
    u32 m_uInputPriority;
    bool m_bEnabled = true;
    bool m_bInputTransparent = false;
    bool m_bPointerFilter = true;
};
