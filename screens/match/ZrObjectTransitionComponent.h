// ZrObjectTransitionComponent: runs the level's transition effects handed to it: each is started when added, gets
// its per-frame call every frame and its update while it runs, and is let go once it has stopped.
#pragma once

#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrTransitionEffect;
class ZrUpdateContext;

class ZrObjectTransitionComponent : public ZrLevelComponent
{
public:
    ZrObjectTransitionComponent();
    ~ZrObjectTransitionComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrObjectTransitionComponent* FindInLevel(const ZrComponentsTarget* level);

    // Kept (counted) and started; a null effect is refused with one line.
    bool AddTransition(ZrTransitionEffect* transition);
    // Every kept effect's per-frame call, in order.
    void Update(ZrUpdateContext& context) override;
    // Every running effect's update, in order; one that stopped running is dropped instead.
    void PreUpdate(ZrUpdateContext& context) override;

    u32 GetTransitionCount() const { return u32(m_kTransitions.size()); }
    ZrTransitionEffect* GetTransition(u32 index) const { return m_kTransitions[index].Get(); }

private:
    std::vector<ZrRefPtr<ZrTransitionEffect>> m_kTransitions;
};
