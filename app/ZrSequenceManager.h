// ZrSequenceManager: loads animation sequences from KF files through the scene-file cache and keeps them by path. A
// file's first object must be engine sequence data; the manager wraps it for the animation layer (its name and
// length: the least form's sequences move nothing).
#pragma once

#include "animation/ZrEngineControllerSequence.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <map>
#include <string>

class ZrSceneGraph;

class ZrSequenceManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // A second Create keeps the first (logged).
    static bool Create();
    static void Destroy();
    static ZrSequenceManager* Instance() { return s_pInstance; }

    // The cached sequence of the path, else the file's sequence entered into the cache; null when the file cannot be
    // read or does not start with sequence data (logged).
    ZrRefPtr<ZrEngineSequenceData> LoadSequence(const ZrPath& path, ZrSceneGraph* sceneGraph);
    // The constructor enables the cache; disabling it drops every entry.
    void EnableCache(bool enable);
    bool IsCacheEnabled() const { return m_bCacheEnabled; }
    u32 GetCachedCount() const { return u32(m_kCache.size()); }

private:
    ZrSequenceManager() = default;

    bool m_bCacheEnabled = true;
    ZrMutex m_kLock;
    std::map<std::u16string, ZrRefPtr<ZrEngineSequenceData>> m_kCache;

    static ZrSequenceManager* s_pInstance;
};
