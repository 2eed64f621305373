// ZrPersonsContextComponent: the one person the user looks at on the club grounds. The ground camera follows him, he
// is highlighted, and the building he is in is asked to open while he is inside. The context ends when it is cleared
// or the camera stops following him. With ZR_GAME_ENABLE_CHARACTER_LABEL on, a player's character label shows over
// him while he is the context person.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

class ZrEntity;
class ZrGroundOrbitCameraController;

class ZrPersonsContextComponent : public ZrLevelComponent
{
public:
    ZrPersonsContextComponent();
    ~ZrPersonsContextComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPersonsContextComponent* FindInLevel(const ZrComponentsTarget* level);

    ZrEntity* GetCurrentContextPerson() const { return m_kPerson.Get(); }
    // Tells the person's planner the camera follows him, then the orbit camera follows him and he is highlighted
    // when asked. False, with the old person kept, when his planner is missing, the drag and drop holds him or the
    // camera has no orbit controller.
    bool SetContextPerson(ZrEntity* person, bool highlight);
    // What a toast or script selects: followed, not highlighted; an object that is no entity is refused.
    bool SelectPerson(ZrObject* person);
    // Removes the highlight, stops the camera following him and leaves his building; true.
    bool ClearContextPerson();
    // The building the person is in follows his place; a camera that no longer follows him ends the context.
    void Update(ZrUpdateContext& context) override;
    ZrLabel8 GetCurrentBuildingLabel() const { return m_kBuilding; }

private:
    ZrGroundOrbitCameraController* FindGroundOrbit() const;
    // A close request for the building the person was in.
    void LeaveBuilding();

    // Counted, so a person who leaves the level meanwhile is never read after his end.
    ZrRefPtr<ZrEntity> m_kPerson;
    ZrLabel8 m_kBuilding;
};
