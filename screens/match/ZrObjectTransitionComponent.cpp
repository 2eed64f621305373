// ZrObjectTransitionComponent: the level's running transition effects.
#include "screens/match/ZrObjectTransitionComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "screens/match/ZrTransitionEffect.h"

#include <cstddef>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObjectTransitionComponent, "ZrObjectTransitionComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrObjectTransitionComponent, 6, nullptr)

ZrObjectTransitionComponent::ZrObjectTransitionComponent() = default;

ZrObjectTransitionComponent::~ZrObjectTransitionComponent() = default;

ZrObjectTransitionComponent* ZrObjectTransitionComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrObjectTransitionComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrObjectTransitionComponent::AddTransition(ZrTransitionEffect* transition)
{
    if (!transition) {
        ZR_LOG_ERROR("%s", "No transition to add\n");
        return false;
    }
    m_kTransitions.emplace_back(transition);
    transition->Start();
    return true;
}

void ZrObjectTransitionComponent::Update(ZrUpdateContext& context)
{
    // By index, each held while called: an effect's call may add another.
    for (size_t i = 0; i < m_kTransitions.size(); ++i) {
        const ZrRefPtr<ZrTransitionEffect> transition = m_kTransitions[i];
        transition->UpdatePerFrame(context);
    }
}

void ZrObjectTransitionComponent::PreUpdate(ZrUpdateContext& context)
{
    for (size_t i = 0; i < m_kTransitions.size();) {
        const ZrRefPtr<ZrTransitionEffect> transition = m_kTransitions[i];
        if (transition->IsRunning()) {
            transition->Update(context);
            ++i;
        } else {
            m_kTransitions.erase(m_kTransitions.begin() + std::ptrdiff_t(i));
        }
    }
}
