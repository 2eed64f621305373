// ZrSequenceManager: the KF loader over the scene-file cache, its sequence cache and the class's reflection.
#include "app/ZrSequenceManager.h"

#include "app/ZrEsfManager.h"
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

// Engine sequence data comes with the animation layer; no engine class is one yet.
bool IsSequenceData(const EnObject*)
{
    return false;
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

ZrRefPtr<ZrRefObject> ZrSequenceManager::LoadSequence(const ZrPath& path, ZrSceneGraph*)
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
    if (m_bCacheEnabled) {
        auto found = m_kCache.find(std::u16string(path.ToString16().CStr()));
        if (found != m_kCache.end())
            return found->second;
    }
    // Trimming and wrapping the data in a sequence object wait for the animation layer.
    return nullptr;
}
