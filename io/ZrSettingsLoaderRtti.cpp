// ZrSettingsLoaderRtti: the settings loader's descriptor; scripts load settings files with rights 1. It sits in io
// beside the descriptor of ZrPath, its argument.
#include "core/ZrSettingsLoader.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{

void BuildSettingsLoader(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrSettingsLoader::ScriptLoad>(type, "Load");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrSettingsLoader, "ZrSettingsLoader", ZrRttiObject, RTTI_MODULE_CORE, 48,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildSettingsLoader)
