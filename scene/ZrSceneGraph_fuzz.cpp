// ZrSceneGraph fuzz target: damaged scene files read through the scene-file manager become scene graphs: each named
// top-level node is cached, cloned into a graph, wrapped by name, updated, given a collision object and picked.
// Whatever the bytes, a failed read leaves no objects and every graph keeps a root; a pick may find the data it walks
// unreadable.
#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "engine/main/EnNode.h"
#include "io/ZrMemStream.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrSceneFrameworkTestStart.h"

namespace
{
// Bounds the work per input: a file may hold many roots.
constexpr u32 MAX_ROOTS = 8;

class QuietErrors : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static bool s_bStarted = (ZrTestStartSceneFramework(), true);
    (void)s_bStarted;
    ZrEsfManager::Destroy();
    ZrEsfManager::Create();
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream(data, size));
    ZrRefPtr<ZrEsf> esf(new ZrEsf(ZrPath(u"fuzz.esf")));
    if (!ZrEsfManager::LoadFromStream(esf.Get(), stream.Get())) {
        ZR_FUZZ_CHECK(esf->GetObjectCount() == 0);
        ZrEsfManager::Destroy();
        return 0;
    }
    ZrUpdateContext context;
    QuietErrors errors;
    for (u32 i = 0; i < esf->GetObjectCount() && i < MAX_ROOTS; ++i) {
        EnNode* node = EnDynamicCast<EnNode>(esf->GetObjectAt(i));
        const char* name = node ? node->GetName().GetString() : nullptr;
        if (!name || !name[0])
            continue;
        ZrString16 pathText(u"fuzz");
        pathText.Append(ZrString16(u"%1.esf").Arg(i));
        const ZrPath path(pathText);
        ZrRefPtr<ZrEsf> cached;
        bool inserted = false;
        ZrEsfManager::LoadCached(path, node, cached, inserted);
        ZR_FUZZ_CHECK(inserted);
        ZrRefPtr<ZrSceneGraph::Descriptor> descriptor(new ZrSceneGraph::Descriptor);
        descriptor->Prop_SetEsfPath(path);
        descriptor->Prop_SetRootName(ZrString8(name));
        ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
        const bool built = graph->StreamInit(descriptor.Get(), &errors);
        ZR_FUZZ_CHECK(graph->GetRootNode() != nullptr || !built);
        if (!built)
            continue;
        ZR_FUZZ_CHECK(graph->GetNode(ZrString8(name)) != nullptr);
        graph->Update(context);
        graph->GetCollisionObject(true);
        // A mesh whose positions are in a format of the table the pick does not read (half floats, say) loads, and
        // its pick ends false: both answers stand. A format the table does not hold fails the load.
        ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
        graph->Pick(ZrVec3(0.0f, 0.0f, 100.0f), ZrVec3(0.0f, 0.0f, -1.0f), results, nullptr);
    }
    ZrEsfManager::Destroy();
    return 0;
}
