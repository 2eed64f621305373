// ZrPortraitComponent: the small 3D portrait a person carries for the interface: it owns a portrait scene and, while
// someone uses it, keeps the scene showing the player of the entity it is attached to.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrPortraitScene;
class ZrScene;

class ZrPortraitComponent : public ZrEntityComponent
{
public:
    // The portrait scene's description: a required "scene" child with its data path "path".
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrPath m_kScenePath;
        ZrString16 m_strScenePathText;
        // The scene of the stream it was loaded from (none when made in code). Not counted: that scene holds its
        // descriptors, so a count would keep both alive.
        ZrScene* m_pStreamOwner = nullptr;
    };

    ZrPortraitComponent();
    ~ZrPortraitComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // A new portrait scene of the descriptor's path; the scene loads when the interface first draws it.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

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
