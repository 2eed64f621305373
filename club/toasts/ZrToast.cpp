// ZrToast: the toast record and its reflection; the lookups by class name that the click actions share.
#include "club/toasts/ZrToast.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/toasts/ZrToastManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZrRttiEnumeratorType s_kFunctionsType("ZrToast::Functions", 4, RTTI_MODULE_GAME, CLASS_INDEX_ZrToast_Functions);

struct FunctionName
{
    ZrToast::Functions m_eFunction;
    const char* m_pName;
};
// In registration order.
const FunctionName FUNCTION_NAMES[] = {
    {ZrToast::NONE, "NONE"},
    {ZrToast::OPEN_MARKET_INTERFACE, "OPEN_MARKET_INTERFACE"},
    {ZrToast::OPEN_CLUB_INFO, "OPEN_CLUB_INFO"},
};

void BuildToast(ZrRttiGenericClass* type)
{
    for (const FunctionName& row : FUNCTION_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eFunction, &s_kFunctionsType);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrToast::Functions>::Get()
{
    return &s_kFunctionsType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrToast, "ZrToast", ZrRttiVirtualObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrToast, 0,
                             BuildToast)

ZrToast::ZrToast(const ZrStringBase16& text, ZrToastAction* action, u32 icon, f32 remainingTime,
                 bool blockFastForward)
    : m_kAction(action), m_strText(text), m_fRemainingTime(remainingTime), m_uIcon(icon),
      m_bBlockFastForward(blockFastForward)
{
}

ZrLevel* ZrToastAction::GetLevel() const
{
    return m_pManager ? m_pManager->GetLevel() : nullptr;
}

ZrObject* ZrToastAction::FindLevelComponent(ZrLevel* level, const char* className)
{
    if (!level)
        return nullptr;
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className));
    if (!type)
        return nullptr;
    return ZrComponentsTarget::FindInComponentArray(level->GetComponents(), type);
}

bool ZrToastAction::CallMethod(ZrObject* object, const char* method, ZrRttiArg* args, u32 count, ZrRttiArg* result)
{
    if (!object)
        return false;
    for (const ZrRttiGenericClass* type = object->GetRtti(); type; type = type->GetParent()) {
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method);
        if (index < 0)
            continue;
        const ZrRttiFunction& function = type->m_pMethods[index];
        if (function.m_uArgCount != count)
            return false;
        ZrRttiArg ignored;
        void* self = ZrRttiClass::Convert(object, ZrObject::GetStaticRtti(), type);
        function.m_pThunk(result ? result : &ignored, self, args);
        return true;
    }
    return false;
}
