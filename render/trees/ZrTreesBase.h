// ZrTreesBase: the record of one loaded tree model: it owns the kit tree and lists the model's placed instances
// (counted); the trees manager keeps one per model path.
#pragma once

#include "core/ZrString.h"
#include "core/ZrRefPtr.h"
#include "platform/treekit/ZrTreeKit.h"
#include "render/trees/ZrTreesInstance.h"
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
    u32 GetInstanceCount() const { return u32(m_aspInstances.size()); }
    // Null when the index is out of range (the count included).
    ZrTreesInstance* GetInstance(u32 index) const
    {
        return index < m_aspInstances.size() ? m_aspInstances[index].Get() : nullptr;
    }
    // Its index (count - 1); the largest scale grows to the instance's.
    u32 AddInstance(ZrTreesInstance* instance)
    {
        m_aspInstances.push_back(ZrRefPtr<ZrTreesInstance>(instance));
        UpdateLargestScale(instance->GetKitInstance().GetScale());
        return u32(m_aspInstances.size() - 1);
    }
    void ReserveInstances(u32 count) { m_aspInstances.reserve(count); }
    void UpdateLargestScale(f32 scale) { m_fLargestScale = scale > m_fLargestScale ? scale : m_fLargestScale; }
    f32 GetLargestScale() const { return m_fLargestScale; }
    void SetLodRange(const ZrTreeKit::SLodRange& range) { m_pkKitTree->SetLodRange(range); }
    void SetDirectory(const char* directory) { m_strDirectory = ZrString8(directory); }
    const ZrString8& GetDirectory() const { return m_strDirectory; }
    // The full model path the cache keys it by.
    void SetPath(const char* path) { m_strPath = ZrString8(path); }
    const ZrString8& GetPath() const { return m_strPath; }

private:
    std::vector<ZrRefPtr<ZrTreesInstance>> m_aspInstances;
    ZrTreeKit::CCore* m_pkKitTree;
    f32 m_fLargestScale = -3.4028235e38f;
    ZrString8 m_strDirectory;
    ZrString8 m_strPath;
};
