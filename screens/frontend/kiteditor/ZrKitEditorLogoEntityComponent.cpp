// ZrKitEditorLogoEntityComponent: the descriptor and the visibility state machine.
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorLogoEntityComponent, "ZrKitEditorLogoEntityComponent", ZrComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorLogoEntityComponent, 6, nullptr)

bool ZrKitEditorLogoEntityComponent::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    m_uVisibilityState = VISIBILITY_ATTACHED | (m_uVisibilityState & 1u);
    return true;
}

void ZrKitEditorLogoEntityComponent::Update(ZrUpdateContext& context)
{
    ZrComponent::Update(context);
    if (m_uVisibilityState == VISIBILITY_HIDDEN || m_uVisibilityState == VISIBILITY_SHOWN)
        return;
    ZrEntity* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!owner)
        return;
    const bool show = (m_uVisibilityState & 1u) != 0;
    owner->SetVisible(show);
    m_uVisibilityState = show ? VISIBILITY_SHOWN : VISIBILITY_HIDDEN;
}
