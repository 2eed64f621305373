// ZrBakeDescription_fuzz: libFuzzer target for bake descriptions held in memory: an object stream document of
// baking options, texture bakers with their layers and baked-texture loaders. Whatever the text, a failed load
// leaves the stream idle; every baker that loads gives a key, a size estimate and an effective size of at least 4
// within the largest bake, and a loader without the bake manager gives no texture. Built with BTV_FUZZ.
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBaker.h"
#include "scene/ZrScene.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>

namespace
{
void CheckBaker(const ZrTextureBaker& baker)
{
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
