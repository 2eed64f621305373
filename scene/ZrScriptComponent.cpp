// ZrScriptComponent: the descriptor's attributes, the script load and the calls into it, and the reflection.
#include "scene/ZrScriptComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

namespace
{
void BuildScriptComponentDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrScriptComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetScriptPath>(type, "Prop_GetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_SetScriptPath>(type, "Prop_SetScriptPath");
    ZrRttiRegisterMethod<D, &D::Prop_GetOnAttachFunctionName>(type, "Prop_GetOnAttachFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_SetOnAttachFunctionName>(type, "Prop_SetOnAttachFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_GetOnDetachFunctionName>(type, "Prop_GetOnDetachFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_SetOnDetachFunctionName>(type, "Prop_SetOnDetachFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_GetOnUpdateFunctionName>(type, "Prop_GetOnUpdateFunctionName");
    ZrRttiRegisterMethod<D, &D::Prop_SetOnUpdateFunctionName>(type, "Prop_SetOnUpdateFunctionName");
}

// The owner as scripts may see it: none while its last reference is going (its shutdown detaches the components),
// since a script that kept it would hold an object about to be freed.
ZrComponentsTarget* OwnerForScript(ZrComponent* component)
{
    ZrComponentsTarget* owner = component->GetOwner();
    return owner && owner->GetRefCount() > 0 ? owner : nullptr;
}

bool ReadOptionalName(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrString8& out)
{
    return !node->HasAttribute(attribute) || stream.ReadStringAttribute(node, attribute, out);
}

void WriteOptionalName(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrString8& name)
{
    if (!name.IsEmpty())
        ZrGameStream::WriteStringAttribute(node, attribute, name);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptComponent, "ZrScriptComponent", ZrComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrScriptComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScriptComponent::Descriptor, "ZrScriptComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrScriptComponent_Descriptor, 6,
                             BuildScriptComponentDescriptor)

//-----------------------------------------------------------------------------
// ZrScriptComponent::Descriptor
//-----------------------------------------------------------------------------

void ZrScriptComponent::Descriptor::Prop_SetScriptPath(const ZrString16& path)
{
    m_kScriptPath = ZrPath(path);
    m_strScriptPathRaw.Clear();
}

bool ZrScriptComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream)) {
        ZR_LOG_ERROR("ZrScriptComponent::Descriptor: the parent's load failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return stream.ReadPathAttribute(node, ZrSceneNames::NAME_SCRIPT, m_kScriptPath, &m_strScriptPathRaw) &&
           ReadOptionalName(stream, node, ZrSceneNames::NAME_ON_ATTACH, m_strAttach) &&
           ReadOptionalName(stream, node, ZrSceneNames::NAME_ON_DETACH, m_strDetach) &&
           ReadOptionalName(stream, node, ZrSceneNames::NAME_ON_UPDATE, m_strUpdate);
}

bool ZrScriptComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!stream.WritePathAttribute(node, ZrSceneNames::NAME_SCRIPT, m_kScriptPath, m_strScriptPathRaw))
        return false;
    WriteOptionalName(node, ZrSceneNames::NAME_ON_ATTACH, m_strAttach);
    WriteOptionalName(node, ZrSceneNames::NAME_ON_DETACH, m_strDetach);
    WriteOptionalName(node, ZrSceneNames::NAME_ON_UPDATE, m_strUpdate);
    return true;
}

//-----------------------------------------------------------------------------
// ZrScriptComponent
//-----------------------------------------------------------------------------

ZrScriptComponent::~ZrScriptComponent() = default;

void ZrScriptComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrScriptComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrScriptComponent::Descriptor").Arg(GetDebugName()));
        return false;
    }
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    ZrRefPtr<ZrScriptObject> script;
    if (cache)
        script = cache->LoadScriptObject(own->m_kScriptPath, nullptr);
    if (!script) {
        if (context)
            context->ReportError(ZrString8("Cannot load a script: %1").Arg(own->m_kScriptPath.ToString16()));
        return false;
    }
    m_kScript = script;
    m_strAttach = own->m_strAttach;
    m_strDetach = own->m_strDetach;
    m_strUpdate = own->m_strUpdate;
    return true;
}

bool ZrScriptComponent::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    ZrComponentsTarget* owner = OwnerForScript(this);
    if (!m_kScript || m_strAttach.IsEmpty() || !owner)
        return true;
    ZrRttiArg args[1];
    ZrRttiArg::SetResult(ZrRttiType<ZrComponentsTarget*>::Get(), &args[0], &owner);
    ZrRttiArg result;
    if (!m_kScript->CallFunction(m_strAttach.CStr(), args, 1, ZrRttiType<bool>::Get(), &result))
        return false;
    return *static_cast<bool*>(ZrRttiArg::GetData(&result));
}

bool ZrScriptComponent::OnTargetDetach(bool bulk)
{
    if (!ZrComponent::OnTargetDetach(bulk))
        return false;
    ZrComponentsTarget* owner = OwnerForScript(this);
    if (!m_kScript || m_strDetach.IsEmpty() || !owner)
        return true;
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrComponentsTarget*>::Get(), &args[0], &owner);
    args[1].Set(ZrRttiType<bool>::Get(), bulk);
    ZrRttiArg result;
    if (!m_kScript->CallFunction(m_strDetach.CStr(), args, 2, ZrRttiType<bool>::Get(), &result))
        return false;
    return *static_cast<bool*>(ZrRttiArg::GetData(&result));
}

void ZrScriptComponent::Update(ZrUpdateContext& context)
{
    ZrComponentsTarget* owner = OwnerForScript(this);
    if (!m_kScript || m_strUpdate.IsEmpty() || !owner)
        return;
    ZrUpdateContext* step = &context;
    ZrRttiArg args[2];
    ZrRttiArg::SetResult(ZrRttiType<ZrComponentsTarget*>::Get(), &args[0], &owner);
    ZrRttiArg::SetResult(ZrRttiType<ZrUpdateContext*>::Get(), &args[1], &step);
    ZrRttiArg ignored;
    m_kScript->CallFunction(m_strUpdate.CStr(), args, 2, ZrRttiType<void>::Get(), &ignored);
}
