// ZrSoundComponentDescriptor_fuzz: libFuzzer target for the sound component's descriptor XML. Whatever the element
// holds, a load that succeeds stays within the descriptor's bounds, and what it saves loads back alike.
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "media/audio/ZrSoundComponent.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartSceneForTests();
        ZrFuzzFolder::Get();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        return true;
    }();
    (void)s_bStarted;
    if (size > (1u << 20))
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    if (!folder.Write("Sound.xml", data, size))
        return 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(folder.Path("Sound.xml"));
    if (!root)
        return 0;
    ZrSoundComponentDescriptor descriptor;
    ZrGameStream stream;
    stream.PushLoadNode(root.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    if (!loaded)
        return 0;
    ZR_FUZZ_CHECK(descriptor.m_kIncludes.size() <= ZrSoundComponentDescriptor::MAX_INCLUDES);
    for (const auto& include : descriptor.m_kIncludes) {
        ZR_FUZZ_CHECK(include->m_kDisablers.size() <= ZrSoundComponentDescriptor::MAX_DISABLERS);
        ZR_FUZZ_CHECK(include->m_strPath.Length() <= ZrSoundComponentDescriptor::MAX_NAME_LENGTH);
    }
    ZrRefPtr<ZrXmlNode> saved = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
    ZrGameStream writer;
    writer.PushSaveNode(saved.Get());
    ZR_FUZZ_CHECK(descriptor.StreamSave(writer));
    writer.PopSaveNode();
    ZrSoundComponentDescriptor again;
    ZrGameStream reader;
    reader.PushLoadNode(saved.Get());
    ZR_FUZZ_CHECK(again.StreamLoad(reader));
    ZR_FUZZ_CHECK(again.m_kIncludes.size() == descriptor.m_kIncludes.size());
    for (size_t i = 0; i < again.m_kIncludes.size(); ++i) {
        ZR_FUZZ_CHECK(again.m_kIncludes[i]->m_kDisablers.size() == descriptor.m_kIncludes[i]->m_kDisablers.size());
        ZR_FUZZ_CHECK(again.m_kIncludes[i]->m_bHasEmitterCell == descriptor.m_kIncludes[i]->m_bHasEmitterCell);
    }
    return 0;
}
