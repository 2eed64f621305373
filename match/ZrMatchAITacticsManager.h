// ZrMatchAITacticsManager: the computer manager of the side the user does not control: before the match it prepares
// that side, during the match it follows the action log for its substitutions. The formation choice and the
// substitutions need the match's players and come with them; the prepared side and the substitutions left are here.
#pragma once

#include "match/ZrMatchActionManager.h"
#include "scene/ZrComponent.h"

class ZrMatchAITacticsManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 NO_SIDE = 0xFFFFFFFFu;

    ZrMatchAITacticsManager();
    ~ZrMatchAITacticsManager() override;

    // Takes the substitutions allowed per match and follows the level's action log.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The side (0 home, 1 away) the manager plays; NO_SIDE until prepared.
    void PrepareSide(u32 side) { m_uSide = side; }
    u32 GetPreparedSide() const { return m_uSide; }
    u32 GetSubstitutionsLeft() const { return m_uSubstitutionsLeft; }
    bool IsFollowingActions() const { return m_kActions.IsTaken(); }

private:
    static void OnMatchActionDelegate(void* object, void* manager, void* action);

    ZrMatchActionSubscription m_kActions{this, &OnMatchActionDelegate};
    u32 m_uSide = NO_SIDE;
    u32 m_uSubstitutionsLeft = 0;
};
