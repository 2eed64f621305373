// The reference the training screens' benchmarks time their definitions reading against: a training GUI definitions
// file read through the plain XML reader (the document cache flushed first) and its category records' names sorted.
#pragma once

#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrPath.h"

#include <algorithm>
#include <vector>

// The number of the root's records.
inline size_t ZrTestReadTrainingGuiPlain(const ZrPath& file)
{
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(file);
    std::vector<ZrString16> names;
    for (u32 i = 0; root && i < root->GetChildCount(); ++i) {
        ZrString16 name;
        root->GetChild(i)->GetAttribute(u"name", name);
        names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const ZrString16& a, const ZrString16& b) { return a.Length() < b.Length(); });
    return names.size();
}
