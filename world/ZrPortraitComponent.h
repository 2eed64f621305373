// ZrPortraitComponent: the small 3D portrait a person carries for the interface: it owns a portrait scene and, while
// someone uses it, keeps the scene showing the player of the entity it is attached to.
#pragma once

#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPortraitScene;

class ZrPortraitComponent : public ZrEntityComponent
{
public:
    ZrPortraitComponent();
    ~ZrPortraitComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrPortraitScene* GetPortraitScene() const { return m_kScene.Get(); }
    void SetPortraitScene(ZrPortraitScene* scene);
    // The interface counts its uses; a removal at 0 keeps 0.
    void AddUse() { ++m_uUseCount; }
    void RemoveUse() { m_uUseCount -= m_uUseCount > 0 ? 1u : 0u; }
    u32 GetUseCount() const { return m_uUseCount; }
    const ZrPlayerData& GetPlayer() const { return m_kPlayer; }

    // Nothing while unused. Otherwise the owner's player (when its player data component holds one) becomes the
    // portrait's, then the scene updates.
    void Update(ZrUpdateContext& context) override;
    u32 GetSceneUpdateCount() const { return m_uSceneUpdates; }

private:
    ZrRefPtr<ZrPortraitScene> m_kScene;
    ZrPlayerData m_kPlayer;
    u32 m_uUseCount = 0;
    u32 m_uSceneUpdates = 0;
};
