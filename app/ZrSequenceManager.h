// ZrSequenceManager: loads animation sequences from KF files through the scene-file cache and keeps them by path.
// Until the animation layer's sequence classes exist, no file holds engine sequence data: every KF file is refused
// with the message that names what it holds.
#pragma once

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
    ZrRefPtr<ZrRefObject> LoadSequence(const ZrPath& path, ZrSceneGraph* sceneGraph);
    // The constructor enables the cache; disabling it drops every entry.
    void EnableCache(bool enable);
    bool IsCacheEnabled() const { return m_bCacheEnabled; }
    u32 GetCachedCount() const { return u32(m_kCache.size()); }

private:
    ZrSequenceManager() = default;

    bool m_bCacheEnabled = true;
    ZrMutex m_kLock;
    std::map<std::u16string, ZrRefPtr<ZrRefObject>> m_kCache;

    static ZrSequenceManager* s_pInstance;
};
