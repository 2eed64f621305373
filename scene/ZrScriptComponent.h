// ZrScriptComponent: gives any components target behaviour written in Lua: its descriptor names a script and up to
// three global functions, called on attachment, on detachment and every update step. Components that name one
// script share its script object through the script cache. Main thread only.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrScriptComponent : public ZrComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "script" (a data path, required), "on_attach", "on_detach" and "on_update" (optional).
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrPath Prop_GetScriptPath() const { return m_kScriptPath; }
        void Prop_SetScriptPath(const ZrString16& path);
        ZrString8 Prop_GetOnAttachFunctionName() const { return m_strAttach; }
        void Prop_SetOnAttachFunctionName(const ZrString8& name) { m_strAttach = name; }
        ZrString8 Prop_GetOnDetachFunctionName() const { return m_strDetach; }
        void Prop_SetOnDetachFunctionName(const ZrString8& name) { m_strDetach = name; }
        ZrString8 Prop_GetOnUpdateFunctionName() const { return m_strUpdate; }
        void Prop_SetOnUpdateFunctionName(const ZrString8& name) { m_strUpdate = name; }

        ZrPath m_kScriptPath;
        ZrString16 m_strScriptPathRaw;
        ZrString8 m_strAttach;
        ZrString8 m_strDetach;
        ZrString8 m_strUpdate;
    };

    ZrScriptComponent() = default;
    ~ZrScriptComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Loads the script through the cache and copies the function names; "Cannot load a script: %1" on failure.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The attach (detach) function with the owner (and the bulk flag): its bool answer, false on any call failure.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The update function with the owner and the context; its answer is not used.
    void Update(ZrUpdateContext& context) override;

    ZrScriptObject* GetScript() const { return m_kScript.Get(); }

private:
    ZrRefPtr<ZrScriptObject> m_kScript;
    ZrString8 m_strAttach;
    ZrString8 m_strDetach;
    ZrString8 m_strUpdate;
};
