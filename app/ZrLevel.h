// ZrLevel: a level of the game; so far the components target that owns the level's gameplay interpreter, through
// which its objects are found by name and tag.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrRefPtr.h"
#include "scene/ZrGameplayInterpreter.h"

class ZrLevel : public ZrComponentsTarget
{
public:
    ZrLevel();
    ~ZrLevel() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Created with the level, lives as long as it.
    ZrGameplayInterpreter* GetGameplayInterpreter() const { return m_kGameplayInterpreter.Get(); }

private:
    ZrRefPtr<ZrGameplayInterpreter> m_kGameplayInterpreter;
};
