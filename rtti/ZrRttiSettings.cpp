// ZrRttiSettings: the settings table's descriptor and its script accessors, which read and write with rights 1.
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
void BuildSettings(ZrRttiGenericClass* type)
{
    using S = ZrSettings;
    ZrRttiRegisterStaticFunction<&S::GetBoolUnsafe>(type, "GetBoolUnsafe");
    ZrRttiRegisterStaticFunction<&S::GetFloatUnsafe>(type, "GetFloatUnsafe");
    ZrRttiRegisterStaticFunction<&S::GetIntUnsafe>(type, "GetIntUnsafe");
    ZrRttiRegisterStaticFunction<&S::GetUintUnsafe>(type, "GetUintUnsafe");
    ZrRttiRegisterStaticFunction<&S::GetString8Unsafe>(type, "GetString8Unsafe");
    ZrRttiRegisterStaticFunction<&S::GetString16Unsafe>(type, "GetString16Unsafe");
    ZrRttiRegisterStaticFunction<&S::SetBoolUnsafe>(type, "SetBoolUnsafe");
    ZrRttiRegisterStaticFunction<&S::SetFloatUnsafe>(type, "SetFloatUnsafe");
    ZrRttiRegisterStaticFunction<&S::SetIntUnsafe>(type, "SetIntUnsafe");
    ZrRttiRegisterStaticFunction<&S::SetUintUnsafe>(type, "SetUintUnsafe");
    ZrRttiRegisterStaticFunction<&S::SetString8Unsafe>(type, "SetString8Unsafe");
    ZrRttiRegisterStaticFunction<&S::SetString16Unsafe>(type, "SetString16Unsafe");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrSettings, "ZrSettings", ZrRttiObject, RTTI_MODULE_CORE, 35, ZR_RTTI_FLAGS_NEVER_CREATED,
                     BuildSettings)
