// ZrTreesBase: the record of one loaded tree model: it owns the kit tree and lists the model's instances (held by
// index here until the instance class lands); the trees manager keeps one per model path.
#pragma once

#include "core/ZrString.h"
#include "platform/treekit/ZrTreeKit.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrTreesBase : public ZrRefObject
{
public:
    // Takes the kit tree (deleted with the record).
    explicit ZrTreesBase(ZrTreeKit::CCore* tree) : m_pkKitTree(tree) {}
    ~ZrTreesBase() override { delete m_pkKitTree; }
    ZrTreesBase(const ZrTreesBase&) = delete;
    ZrTreesBase& operator=(const ZrTreesBase&) = delete;

    ZrTreeKit::CCore* GetKitTree() const { return m_pkKitTree; }
    u32 GetInstanceCount() const { return u32(m_aInstances.size()); }
    // Null when the index is out of range (the count included).
    const ZrTreeKit::CInstance* GetInstance(u32 index) const
    {
        return index < m_aInstances.size() ? &m_aInstances[index] : nullptr;
    }
    // Its index (count - 1).
    u32 AddInstance(const ZrTreeKit::CInstance& instance)
    {
        m_aInstances.push_back(instance);
        UpdateLargestScale(instance.GetScale());
        return u32(m_aInstances.size() - 1);
    }
    void ReserveInstances(u32 count) { m_aInstances.reserve(count); }
    void UpdateLargestScale(f32 scale) { m_fLargestScale = scale > m_fLargestScale ? scale : m_fLargestScale; }
    f32 GetLargestScale() const { return m_fLargestScale; }
    void SetLodRange(const ZrTreeKit::SLodRange& range) { m_pkKitTree->SetLodRange(range); }
    void SetDirectory(const char* directory) { m_strDirectory = ZrString8(directory); }
    const ZrString8& GetDirectory() const { return m_strDirectory; }
    // The full model path the cache keys it by.
    void SetPath(const char* path) { m_strPath = ZrString8(path); }
    const ZrString8& GetPath() const { return m_strPath; }

private:
    std::vector<ZrTreeKit::CInstance> m_aInstances;
    ZrTreeKit::CCore* m_pkKitTree;
    f32 m_fLargestScale = -3.4028235e38f;
    ZrString8 m_strDirectory;
    ZrString8 m_strPath;
};
