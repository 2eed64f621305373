// ZrBakeDescription_fuzz: libFuzzer target for bake descriptions held in memory: an object stream document of
// baking options, texture bakers with their layers and baked-texture loaders. Whatever the text, a failed load
// leaves the stream idle; every baker that loads gives a key, a size estimate, an effective size of at least 4
// within the largest bake and colours drawn within 0..1, and a loader without the bake manager gives no texture.
// Built with BTV_FUZZ.
#include "app/ZrGameStream.h"
#include "core/ZrColor.h"
#include "core/ZrXmlDocManager.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBaker.h"
#include "scene/ZrTextureLayer.h"
#include "scene/ZrScene.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>

namespace
{
bool WithinNoneAndFull(const ZrColorAlpha& c)
{
    for (f32 v : {c.m_fR, c.m_fG, c.m_fB, c.m_fA})
        if (!(v >= 0.0f && v <= 1.0f))
            return false;
    return true;
}

void CheckBaker(const ZrTextureBaker& baker)
{
    // Whatever the description says, a bake draws channels within 0..1, as its key names them.
    ZR_FUZZ_CHECK(WithinNoneAndFull(baker.GetBakedBackgroundColor()));
    for (u32 i = 0; i < baker.GetLayerCount(); ++i)
        if (const auto* layer = dynamic_cast<const ZrDefaultTextureLayer*>(baker.GetLayer(i)))
            ZR_FUZZ_CHECK(WithinNoneAndFull(layer->GetDrawnColor()));
    ZrString16 key;
    ZrBakedTextureLoader::MakeKey(baker, key);
    ZR_FUZZ_CHECK(!key.IsEmpty());
    ZR_FUZZ_CHECK(baker.GetWidth() >= 4 && baker.GetHeight() >= 4);
    ZR_FUZZ_CHECK(baker.GetRequestedWidth() <= ZrBakingOptions::GetMaxWidth());
    ZR_FUZZ_CHECK(baker.GetRequestedHeight() <= ZrBakingOptions::GetMaxHeight());
    (void)ZrBakedTextureLoader::EstimateSize(baker);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        return true;
    }();
    (void)s_bStarted;
    if (size > 1 << 16)
        return 0;
    ZrMemoryXmlFiles files;
    files.Set(u"bakes.xml", std::string(reinterpret_cast<const char*>(data), size));
    ZrXmlDocManager::GetInstance()->FlushCache();

    ZrGameStream stream;
    const bool loaded = stream.Load(ZrPath(u"bakes.xml"), false);
    ZR_FUZZ_CHECK(stream.GetMode() == ZrGameStream::MODE_IDLE);
    if (loaded)
        for (const ZrRefPtr<ZrObject>& object : stream.GetScene()->GetModuleElements()) {
            ZrRttiVirtualClass* type = object->GetRtti();
            if (ZrRttiClass::IsKindOf(type, ZrTextureBaker::GetStaticRtti()))
                CheckBaker(*static_cast<ZrTextureBaker*>(object.Get()));
            if (ZrRttiClass::IsKindOf(type, ZrBakedTextureLoader::GetStaticRtti())) {
                ZrBakedTextureLoader* loader = static_cast<ZrBakedTextureLoader*>(object.Get());
                auto* descriptor = dynamic_cast<ZrBakedTextureLoader::Descriptor*>(loader->GetDescriptor());
                ZR_FUZZ_CHECK(descriptor && descriptor->Prop_GetBaker());
                CheckBaker(*descriptor->Prop_GetBaker());
                // No bake manager runs here: no texture, one log line.
                ZR_FUZZ_CHECK(!loader->GenerateTexture(nullptr));
            }
        }
    stream.GetScene()->Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    return 0;
}
