// ZrPhysicsManagerParametersComponent: the SDK parameters of a level's physics file, loaded once at initialisation.
#include "physics/ZrPhysicsManagerParametersComponent.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr ZrConstString16 PARAMETERS_NXU_PATH{u"nxu_path"};

void BuildParametersDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPhysicsManagerParametersComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::GetNxuStreamPath>(type, "GetNxuStreamPath");
    ZrRttiRegisterMethod<D, &D::SetNxuStreamPath>(type, "SetNxuStreamPath");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsManagerParametersComponent, "ZrPhysicsManagerParametersComponent", ZrComponent,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsManagerParametersComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsManagerParametersComponent::Descriptor,
                             "ZrPhysicsManagerParametersComponent::Descriptor", ZrDescriptor, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysicsManagerParametersComponent_Descriptor,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildParametersDescriptor)

bool ZrPhysicsManagerParametersComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && stream.ReadPathAttribute(node, PARAMETERS_NXU_PATH, m_kNxuStreamPath, &m_strNxuStreamPathText);
}

bool ZrPhysicsManagerParametersComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    return node && stream.WritePathAttribute(node, PARAMETERS_NXU_PATH, m_kNxuStreamPath, m_strNxuStreamPathText);
}

bool ZrPhysicsManagerParametersComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (!manager) {
        if (context)
            context->ReportError(ZrString8("ZrPhysicsManager has not been initialized"));
        return false;
    }
    SetRunning(false);
    const Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                                ? static_cast<const Descriptor*>(descriptor)
                                : nullptr;
    ZrString8 error;
    const bool loaded = manager->LoadParameters(own ? own->m_kNxuStreamPath : ZrPath(), &error);
    if (!loaded && context)
        context->ReportError(error);
    return loaded;
}

void ZrPhysicsManagerParametersComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}
