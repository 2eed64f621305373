// ZrPlayerMeshCollectionDecals_fuzz: libFuzzer target for the shirt-decal layer's descriptor. The input is the
// descriptor's XML element. No input may end the process; a loaded descriptor saves, reloads equal (its identity
// text unchanged) and asks the movie four calls of one, one, three and three arguments.
#include "world/ZrPlayerMeshCollection.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrSceneFrameworkTestStart.h"

namespace
{
using Layer = ZrPlayerMeshCollection::FlashDecalLayer;

bool Start()
{
    ZrTestStartSceneFramework();
    return true;
}

ZrString8 Key(Layer::Descriptor* descriptor)
{
    ZrRefPtr<Layer> layer(new Layer);
    layer->SetDescriptor(descriptor);
    ZrString8 key;
    layer->GetKey(key);
    return key;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > (1u << 16))
        return 0;
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(data, u32(size), nullptr);
    if (!node)
        return 0;
    ZrRefPtr<Layer::Descriptor> descriptor(new Layer::Descriptor);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    if (!loaded)
        return 0;
    const std::vector<Layer::Call> calls = Layer::BuildCalls(*descriptor);
    ZR_FUZZ_CHECK(calls.size() == 4 && calls[0].m_kArguments.size() == 1 && calls[1].m_kArguments.size() == 1 &&
                  calls[2].m_kArguments.size() == 3 && calls[3].m_kArguments.size() == 3);
    ZR_FUZZ_CHECK(descriptor->m_uShirtNumber < 1000 || calls[0].m_kArguments[0].GetString().IsEmpty());
    ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
    saver.PushSaveNode(out.Get());
    // A movie path rooted outside the data folder loads but is refused, with the stream's error, on saving.
    const bool saved = descriptor->StreamSave(saver);
    saver.PopSaveNode();
    ZR_FUZZ_CHECK(saved || (!descriptor->m_kSwf.IsEmpty() && !descriptor->m_kSwf.IsRelative()));
    if (!saved)
        return 0;
    ZrRefPtr<Layer::Descriptor> again(new Layer::Descriptor);
    ZrGameStream reader(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    reader.PushLoadNode(out.Get());
    const bool reloaded = again->StreamLoad(reader);
    reader.PopLoadNode();
    ZR_FUZZ_CHECK(reloaded);
    ZR_FUZZ_CHECK(Key(descriptor.Get()) == Key(again.Get()));
    return 0;
}
