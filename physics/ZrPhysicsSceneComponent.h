// ZrPhysicsSceneComponent: the level component that holds one physics scene, initialises it when attached to its
// level, steps it once per update sub-step and releases it when detached. Loading the scene of a file from the
// descriptor and linking the level's named objects to it come with levels that carry physics; until then a
// component made from a descriptor holds no scene (attach answers false, updates do nothing).
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysicsScene.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrErrorContext;
class ZrUpdateContext;

class ZrPhysicsSceneComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The file, scene, linked level objects and debug flag of the component.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        const ZrPath& GetNxuStreamPath() const { return m_kNxuStreamPath; }
        void SetNxuStreamPath(const ZrPath& path) { m_kNxuStreamPath = path; }
        const ZrString8& GetNxuSceneId() const { return m_strNxuSceneId; }
        void SetNxuSceneId(const ZrString8& id) { m_strNxuSceneId = id; }
        // An index past the list answers an empty name and sets nothing.
        ZrString8 GetPhysicsObject(u32 index) const
        {
            return index < m_kPhysicsObjects.size() ? m_kPhysicsObjects[index] : ZrString8();
        }
        void SetPhysicsObject(u32 index, const ZrString8& name)
        {
            if (index < m_kPhysicsObjects.size())
                m_kPhysicsObjects[index] = name;
        }
        u32 GetNumPhysicsObject() const { return u32(m_kPhysicsObjects.size()); }
        // New entries are empty.
        void SetNumPhysicsObject(u32 count) { m_kPhysicsObjects.resize(count); }
        bool GetDebugRenderEnabled() const { return m_bDebugRenderEnabled; }
        void SetDebugRenderEnabled(bool enabled) { m_bDebugRenderEnabled = enabled; }

        ZrPath m_kNxuStreamPath;
        ZrString8 m_strNxuSceneId;
        std::vector<ZrString8> m_kPhysicsObjects;
        bool m_bDebugRenderEnabled = false;
    };

    ZrPhysicsSceneComponent();
    ~ZrPhysicsSceneComponent() override = default;

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The level's registration, then the scene's initialisation (deinitialised again when that fails).
    bool OnTargetAttach() override;
    // Deinitialises the scene, then the level's detach; false without a scene (the base detach still runs).
    bool OnTargetDetach(bool bulk) override;
    // Simulate and fetch with the sub-step's time when it is above 0.
    void Update(ZrUpdateContext& context) override;

    ZrPhysicsScene* GetPhysicsScene() const { return m_spPhysicsScene.Get(); }

private:
    ZrRefPtr<ZrPhysicsScene> m_spPhysicsScene;
};
