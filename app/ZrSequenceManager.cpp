// ZrSequenceManager: the KF loader over the scene-file cache, its sequence cache and the class's reflection.
#include "app/ZrSequenceManager.h"

#include "app/ZrEsfManager.h"
#include "engine/animation/EnSequenceData.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
void BuildSequenceManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrSequenceManager::Instance>(type, "Instance");
}

bool IsSequenceData(EnObject* object)
{
    return EnDynamicCast<EnSequenceData>(object) != nullptr;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrSequenceManager, "ZrSequenceManager", ZrRttiObject, RTTI_MODULE_ENGINE,
                     CLASS_INDEX_ZrSequenceManager, ZR_RTTI_FLAGS_NEVER_CREATED, BuildSequenceManager)

ZrSequenceManager* ZrSequenceManager::s_pInstance = nullptr;

bool ZrSequenceManager::Create()
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrSequenceManager has been already created\n");
        return true;
    }
    s_pInstance = new ZrSequenceManager();
    return true;
}

void ZrSequenceManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrSequenceManager::EnableCache(bool enable)
{
    ZrMutexScope lock(m_kLock);
    m_bCacheEnabled = enable;
    if (!enable)
        m_kCache.clear();
}

ZrRefPtr<ZrEngineSequenceData> ZrSequenceManager::LoadSequence(const ZrPath& path, ZrSceneGraph*)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(path);
    if (!esf)
        return nullptr;
    EnObject* first = esf->GetObjectCount() ? esf->GetObjectAt(0) : nullptr;
    if (!IsSequenceData(first)) {
        ZR_LOG_ERROR("ZrSequenceManager: the specified object is not an animation sequence\nKF file: %s\nFound class: "
                     "%s\n",
                     ZrToUtf8(path.ToString16()).CStr(), first ? first->GetClassName() : "");
        return nullptr;
    }
    ZrMutexScope lock(m_kLock);
    const std::u16string key(path.ToString16().CStr());
    if (m_bCacheEnabled) {
        auto found = m_kCache.find(key);
        if (found != m_kCache.end())
            return found->second;
    }
    // Trimming the evaluators the scene graph lacks waits for the evaluators: the least form's data has none.
    ZrRefPtr<ZrEngineSequenceData> sequence(new ZrEngineSequenceData(static_cast<EnSequenceData*>(first)));
    if (m_bCacheEnabled)
        m_kCache[key] = sequence;
    return sequence;
}
