// ZrPhysicsEventsListenerComponent: a component that listens to one physics scene (linked by name to a scene
// component or a physics scene) and hands each contact pair of its fetches to a named global function of its
// script.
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
class ZrGameStream;

class ZrPhysicsEventsListenerComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // "script" (a data path) and "physics_scene" required, "on_contact" optional.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        const ZrString8& Prop_GetPhysicsSceneName() const { return m_strPhysicsSceneName; }
        // The name is also the only link name, an empty one included.
        void Prop_SetPhysicsSceneName(const ZrString8& name)
        {
            m_strPhysicsSceneName = name;
            m_kLinkNames.assign(1, name);
        }
        const ZrPath& Prop_GetScriptPath() const { return m_kScriptPath; }
        void Prop_SetScriptPath(const ZrPath& path)
        {
            m_kScriptPath = path;
            m_strScriptPathText = ZrString16();
        }
        const ZrString8& Prop_GetOnContactFunctionName() const { return m_strOnContactFunctionName; }
        void Prop_SetOnContactFunctionName(const ZrString8& name) { m_strOnContactFunctionName = name; }

        std::vector<ZrString8> m_kLinkNames;
        ZrString8 m_strPhysicsSceneName;
        ZrPath m_kScriptPath;
        ZrString16 m_strScriptPathText; // as written, when read from a file
        ZrString8 m_strOnContactFunctionName;
    };

    // Unsubscribes from its scene.
    ~ZrPhysicsEventsListenerComponent() override;

    // Loads the script, asks the level for the scene by name and copies the function name; the component does no
    // per-update work, so it stops running.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrPhysicsScene* GetPhysicsScene() const { return m_spPhysicsScene.Get(); }
    // Leaves the old scene's contact delegates and joins the new one's (once, however often it is set).
    void SetPhysicsScene(ZrPhysicsScene* scene);
    ZrScriptObject* GetScriptObject() const { return m_spScriptObject.Get(); }
    void SetScriptObject(ZrScriptObject* object) { m_spScriptObject = object; }
    const ZrString8& GetOnContactFunctionName() const { return m_strOnContactFunctionName; }
    void SetOnContactFunctionName(const ZrString8& name) { m_strOnContactFunctionName = name; }

    // The scene's delegate: the record goes to the script's function as a ZrPhysicsContactPair.
    static void OnContact(void* listener, void* scene, void* record);

private:
    ZrRefPtr<ZrPhysicsScene> m_spPhysicsScene;
    ZrRefPtr<ZrScriptObject> m_spScriptObject;
    ZrString8 m_strOnContactFunctionName;
};
