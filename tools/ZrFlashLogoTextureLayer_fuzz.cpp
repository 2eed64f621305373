// ZrFlashLogoTextureLayer_fuzz: libFuzzer target for the logo layer's descriptor and code. The input's first twelve
// bytes are a field (offset, count, value, little-endian) for the code's bit access; the rest is the descriptor's
// XML element. No input may end the process; a loaded code reads back its own text, a field inside the code reads
// back the value masked to its width, any other field answers 0 and changes nothing.
#include "gui/ZrFlashTextureLayer.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "gui/ZrGuiModule.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <cstring>

namespace
{
bool Start()
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(ZrGuiModule::Get());
    return true;
}

u32 Word(const u8* data)
{
    return u32(data[0]) | u32(data[1]) << 8 | u32(data[2]) << 16 | u32(data[3]) << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size < 12 || size > (1u << 16))
        return 0;
    const u32 offset = Word(data), count = Word(data + 4), value = Word(data + 8);

    ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(data + 12, u32(size - 12), nullptr);
    if (node) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor->StreamLoad(stream);
        stream.PopLoadNode();
        if (loaded) {
            ZrFlashLogoTextureLayer::GenerationCode again;
            ZR_FUZZ_CHECK(again.FromText(descriptor->m_kCode.ToText()));
            ZR_FUZZ_CHECK(again.OpEq(descriptor->m_kCode));
            ZrRefPtr<ZrFlashLogoTextureLayer> layer(new ZrFlashLogoTextureLayer);
            layer->SetDescriptor(descriptor.Get());
            ZrString8 key;
            layer->GetKey(key);
            ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
            ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
            saver.PushSaveNode(out.Get());
            // A movie path rooted outside the data folder loads but is refused, with the stream's error, on saving.
            const bool saved = descriptor->StreamSave(saver);
            ZR_FUZZ_CHECK(saved || (!descriptor->m_kSwf.IsEmpty() && !descriptor->m_kSwf.IsRelative()));
            saver.PopSaveNode();
        }
    }

    ZrFlashLogoTextureLayer::GenerationCode& code = descriptor->m_kCode;
    u8 before[ZrFlashLogoTextureLayer::GenerationCode::BYTES];
    std::memcpy(before, code.m_aBytes, sizeof(before));
    const bool inside = count >= 1 && count <= 32 && offset <= 384 && count <= 384 - offset;
    code.SetValueToBuffer(offset, count, value);
    const u32 read = code.GetValueFromBuffer(offset, count);
    if (inside) {
        const u32 mask = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
        ZR_FUZZ_CHECK(read == (value & mask));
    } else {
        ZR_FUZZ_CHECK(read == 0);
        ZR_FUZZ_CHECK(std::memcmp(before, code.m_aBytes, sizeof(before)) == 0);
    }
    return 0;
}
