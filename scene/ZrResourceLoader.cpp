// ZrResourceLoader: the descriptor it holds and its reflection.
#include "scene/ZrResourceLoader.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
void BuildResourceLoader(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrResourceLoader, &ZrResourceLoader::SetDescriptor>(type, "SetDescriptor");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrResourceLoader, "ZrResourceLoader", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrResourceLoader, 6, BuildResourceLoader)

bool ZrResourceLoader::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    m_kDescriptor.Reset(descriptor);
    m_bLoaded = false;
    return ZrObject::StreamInit(descriptor, context);
}
