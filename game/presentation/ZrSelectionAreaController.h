// ZrSelectionAreaController: the level component that shows the rubber-band rectangle while the user drags a
// selection over the club grounds: it switches the input context to area selection for the drag, moves the
// rectangle's corner with the cursor and forwards the rectangle's display mode. The entities inside are the cursor
// picker's.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrEventMessage;
class ZrGameInputStateScope;
class ZrGuiInterfaceMultiSelection;
class ZrObject;

class ZrSelectionAreaController : public ZrLevelComponent
{
public:
    // Input context values: ordinary pointing and area selection.
    static constexpr u32 CONTEXT_POINTING = 1;
    static constexpr u32 CONTEXT_AREA_SELECTION = 16;

    ZrSelectionAreaController();
    ~ZrSelectionAreaController() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The top of the input context stack; 1 when it is empty.
    static u32 GetInputContext();
    i32 GetEffectMode() const { return m_iEffectMode; }
    ZrGuiInterfaceMultiSelection* GetSelectionInterface() const { return m_kSelectionInterface.Get(); }

private:
    static void OnDragStarted(void* self, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnCursorMoved(void* self, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnDragEnded(void* self, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnEffectRequest(void* self, const ZrEventMessage& message);
    void DrawCorner();
    void Subscribe(bool subscribe);

    ZrRefPtr<ZrGuiInterfaceMultiSelection> m_kSelectionInterface;
    i32 m_iEffectMode = 0;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    bool m_bSubscribed = false;
};
