// ZrPhysicsEventsListenerComponent: a component that listens to one physics scene and hands each contact pair to a
// named function of its script. Its least form keeps the scene, the script object and the function name it is
// given; subscribing to the scene's contacts, linking the scene by name and calling the script come with levels
// that carry physics.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrErrorContext;

class ZrPhysicsEventsListenerComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        const ZrString8& Prop_GetPhysicsSceneName() const { return m_strPhysicsSceneName; }
        // The name is also the only link name, an empty one included.
        void Prop_SetPhysicsSceneName(const ZrString8& name)
        {
            m_strPhysicsSceneName = name;
            m_kLinkNames.assign(1, name);
        }
        const ZrPath& Prop_GetScriptPath() const { return m_kScriptPath; }
        void Prop_SetScriptPath(const ZrPath& path) { m_kScriptPath = path; }
        const ZrString8& Prop_GetOnContactFunctionName() const { return m_strOnContactFunctionName; }
        void Prop_SetOnContactFunctionName(const ZrString8& name) { m_strOnContactFunctionName = name; }

        std::vector<ZrString8> m_kLinkNames;
        ZrString8 m_strPhysicsSceneName;
        ZrPath m_kScriptPath;
        ZrString8 m_strOnContactFunctionName;
    };

    ~ZrPhysicsEventsListenerComponent() override = default;

    // The object's start-up; the component does no per-update work, so it stops running.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrPhysicsScene* GetPhysicsScene() const { return m_spPhysicsScene.Get(); }
    void SetPhysicsScene(ZrPhysicsScene* scene) { m_spPhysicsScene = scene; }
    ZrScriptObject* GetScriptObject() const { return m_spScriptObject.Get(); }
    void SetScriptObject(ZrScriptObject* object) { m_spScriptObject = object; }
    const ZrString8& GetOnContactFunctionName() const { return m_strOnContactFunctionName; }
    void SetOnContactFunctionName(const ZrString8& name) { m_strOnContactFunctionName = name; }

private:
    ZrRefPtr<ZrPhysicsScene> m_spPhysicsScene;
    ZrRefPtr<ZrScriptObject> m_spScriptObject;
    ZrString8 m_strOnContactFunctionName;
};
