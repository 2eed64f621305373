// ZrSettingsLoaderRtti: the settings loader's descriptor; scripts load settings files with rights 1. It sits in io
// beside the descriptor of ZrPath, its argument.
#include "core/ZrSettingsLoader.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
// The loader has no instances: nothing creates one.
constexpr u16 FLAGS_NEVER_CREATED = 15;

void BuildSettingsLoader(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrSettingsLoader::ScriptLoad>(type, "Load");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrSettingsLoader, "ZrSettingsLoader", ZrRttiObject, RTTI_MODULE_CORE, 48, FLAGS_NEVER_CREATED,
                     BuildSettingsLoader)
