// ZrPhysicsSceneComponent: the level component that loads one scene of a physics scene file, holds it as a physics
// scene with the file's actors and the level's named physics objects, initialises it when attached to its level,
// steps it once per update sub-step and releases its SDK data when detached.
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
class ZrGameStream;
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
        // "nxu" (optional: "path", "scene"), "debug_render" (optional: "value"), every "physics_object" ("id").
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        const ZrPath& GetNxuStreamPath() const { return m_kNxuStreamPath; }
        void SetNxuStreamPath(const ZrPath& path)
        {
            m_kNxuStreamPath = path;
            m_strNxuStreamPathText = ZrString16();
        }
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
        ZrString16 m_strNxuStreamPathText; // as written, when read from a file
        ZrString8 m_strNxuSceneId;
        std::vector<ZrString8> m_kPhysicsObjects;
        bool m_bDebugRenderEnabled = false;
    };

    ZrPhysicsSceneComponent();
    ~ZrPhysicsSceneComponent() override = default;

    // Loads the file's scene (an empty one without a path), makes the physics scene over it uninitialised and asks
    // the level for the named physics objects, each attached to the scene when its link resolves.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The level's registration, then the scene's initialisation (deinitialised again when that fails).
    bool OnTargetAttach() override;
    // Deinitialises the scene, then the level's detach; false without a scene (the base detach still runs).
    bool OnTargetDetach(bool bulk) override;
    // Simulate and fetch with the sub-step's time when it is above 0.
    void Update(ZrUpdateContext& context) override;

    ZrPhysicsScene* GetPhysicsScene() const { return m_spPhysicsScene.Get(); }
    // Set: no step while the level's screen holds its logic, so that bodies of an activity that stands still then
    // (the match ball) keep their place and motion.
    bool StopsUnderLogicPause() const { return m_bStopsUnderLogicPause; }
    void SetStopsUnderLogicPause(bool stops) { m_bStopsUnderLogicPause = stops; }

private:
    ZrRefPtr<ZrPhysicsScene> m_spPhysicsScene;
    bool m_bStopsUnderLogicPause = false;
};
