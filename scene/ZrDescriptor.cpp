// ZrDescriptor: the descriptor root's fields, its process-wide defaults and its reflection.
#include "scene/ZrDescriptor.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
struct Defaults
{
    ZrPath m_kSourcePath;
    ZrString8 m_strSourceName;
};
Defaults* s_pDefaults = nullptr;

void BuildDescriptor(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrDescriptor, &ZrDescriptor::Prop_GetTagList>(type, "Prop_GetTagList");
    ZrRttiRegisterMethod<ZrDescriptor, &ZrDescriptor::Prop_SetTagList>(type, "Prop_SetTagList");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDescriptor, "ZrDescriptor", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDescriptor, 6,
                             BuildDescriptor)

ZrDescriptor::ZrDescriptor()
{
    if (!s_pDefaults) {
        ZR_LOG_ERROR("ZrDescriptor static data is not initialized\n");
        return;
    }
    m_kSourcePath = s_pDefaults->m_kSourcePath;
    m_strSourceName = s_pDefaults->m_strSourceName;
}

ZrDescriptor::ZrDescriptor(const ZrDescriptor& other)
    : ZrRefObject(other), m_strName(other.m_strName), m_kTags(other.m_kTags), m_kSourcePath(other.m_kSourcePath),
      m_strSourceName(other.m_strSourceName), m_kParameters(other.m_kParameters)
{
}

void ZrDescriptor::CreateStaticData()
{
    if (s_pDefaults)
        return;
    void* block = ZrAllocator::AllocNoFail(sizeof(Defaults), alignof(Defaults));
    s_pDefaults = new (block) Defaults();
}

void ZrDescriptor::DestroyStaticData()
{
    if (!s_pDefaults)
        return;
    s_pDefaults->~Defaults();
    ZrAllocator::Free(s_pDefaults);
    s_pDefaults = nullptr;
}

bool ZrDescriptor::HasStaticData()
{
    return s_pDefaults != nullptr;
}
