// ZrGuiButtonGroup: groups its child buttons so that one is selected: at registration the children learn the group's
// name and the default selection (or the first child) is selected; the node's 256 names the button the user chose.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiButton;
class ZrGuiButtonGroup;

// A choice handler: the subscriber, the group and the chosen button (null when the id named no button of the group).
using ZrGuiGroupHandlerFunction = void (*)(void* object, ZrGuiButtonGroup* group, ZrGuiButton* button);
struct ZrGuiGroupHandler
{
    void* m_pObject;
    ZrGuiGroupHandlerFunction m_pFunction;
};

class ZrGuiButtonGroup : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EGroupCode : u32
    {
        EVENT_CHOSEN = 256,
        DEFAULT_GIVEN = 0x1,
    };

    // "selected": the name of the child selected at registration.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uGroupFlags = 0;
        ZrString8 m_strSelected;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Each child button registered so far gets 521 and 514 = the group's name, the chosen one 513 = true. Listener
    // 256 when handlers exist.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;
    // The own call, then ApplyParentVisibility on each child widget.
    void SetVisible(bool visible) override;
    void ApplyParentVisibility(bool parentVisible) override;

    // The first handler switches listener 256 on, removing the last one off.
    void AddChoiceHandler(const ZrGuiGroupHandler& handler);
    void RemoveChoiceHandler(const ZrGuiGroupHandler& handler);
    u32 GetChoiceHandlerCount() const { return m_kChoiceHandlers.GetCount(); }
    // Every selectable child gets the name, every child group this call.
    void SetWindowName(const ZrStringBase8& name);
    // The child selected at registration: the first of the default's name, else the first child when a button.
    ZrGuiButton* GetChosenChild() const;
    // The group's properties for one child button; the movie announces children after their group, so each child
    // button asks for them at its own registration.
    void ApplyToChild(ZrGuiButton* button);
    bool HasDefaultSelection() const { return m_bDefaultGiven; }
    const ZrString8& GetDefaultSelection() const { return m_strDefault; }

private:
    ZrDelegateList m_kChoiceHandlers;
    bool m_bDefaultGiven = false;
    ZrString8 m_strDefault;
};
