// ZrPlayerReactionComponent: a club-grounds level component that, while exactly one squad player is carried, asks
// the other squad players near the cursor to show their relationship to him and the others to stop; any other
// selection asks every squad player to stop, once per change. Off unless ZR_SHOWRELATIONSHIP_ENABLED is on; made
// not running.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrEntity;
class ZrEventMessage;
class ZrUpdateContext;

class ZrPlayerReactionComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPlayerReactionComponent();
    ~ZrPlayerReactionComponent() override;

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    // The level's drag and drop announced another selection.
    void OnSelectionChanged();
    bool IsSingleSelection() const { return m_bSingleSelection; }

private:
    static void OnSelectionEvent(void* self, const ZrEventMessage& message);
    // The one carried player of the level's drag and drop; null for none or several.
    ZrEntity* SingleSelected() const;
    void Subscribe(bool on);

    bool m_bSingleSelection = false;
    bool m_bSubscribed = false;
};
