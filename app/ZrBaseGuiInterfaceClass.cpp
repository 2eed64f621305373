// ZrBaseGuiInterfaceClass: the default answers of a GUI interface and the class's reflection.
#include "app/ZrBaseGuiInterfaceClass.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBaseGuiInterfaceClass, "ZrBaseGuiInterfaceClass", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBaseGuiInterfaceClass, 6, nullptr)

bool ZrBaseGuiInterfaceClass::HitTest(f32, f32, const std::vector<ZrPickHit>*, bool)
{
    return false;
}

ZrObject* ZrBaseGuiInterfaceClass::GetHitObject()
{
    return nullptr;
}

void ZrBaseGuiInterfaceClass::SetHovered(bool) {}

void ZrBaseGuiInterfaceClass::OnHoverContinue() {}

bool ZrBaseGuiInterfaceClass::IsModal() const
{
    return false;
}

bool ZrBaseGuiInterfaceClass::WantsHoverNotifications() const
{
    return true;
}

bool ZrBaseGuiInterfaceClass::RefusesDrag() const
{
    return false;
}

ZrBaseGuiInterfaceClass* ZrBaseGuiInterfaceClass::GetGuiInterface()
{
    return this;
}

ZrObject* ZrBaseGuiInterfaceClass::ResolvePicked(ZrObject* picked)
{
    return picked;
}

ZrBaseGuiInterfaceClass* ZrBaseGuiInterfaceClass::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrBaseGuiInterfaceClass*>(object);
}
