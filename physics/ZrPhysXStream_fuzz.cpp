// ZrPhysXStream_fuzz: libFuzzer target for the physics scene file reader. The input is the file's XML. No input may
// end the process; a refused file always says why, and in a loaded one every shape has its material and every
// actor with a body points at it; every cloth has its mesh and every attachment its actor (and, off the core, a shape
// of that actor).
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "tests/ZrFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > (1u << 20))
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, static_cast<u32>(size), &line);
    if (!root)
        return 0;
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    if (!stream->Load(root.Get())) {
        ZR_FUZZ_CHECK(!stream->GetErrorText().IsEmpty());
        return 0;
    }
    for (const auto& scene : stream->GetScenes())
        for (const auto& cloth : scene.second->GetCloths()) {
            ZR_FUZZ_CHECK(cloth.second->GetClothMesh() && cloth.second->GetDesc());
            for (const ZrPhysXStreamClothAttachment& attachment : cloth.second->GetAttachments()) {
                ZR_FUZZ_CHECK(attachment.m_spActor);
                ZR_FUZZ_CHECK(attachment.m_bCore ||
                              attachment.m_spShape.Get() == attachment.m_spActor->GetShape(attachment.m_uShapeIndex));
            }
        }
    for (const auto& scene : stream->GetScenes())
        for (const auto& actor : scene.second->GetActors()) {
            const ZrPhysXStreamActor* pActor = actor.second.Get();
            ZR_FUZZ_CHECK(pActor->GetDesc()->body == pActor->GetBodyDesc());
            ZR_FUZZ_CHECK(pActor->GetDesc()->shapes.size() == pActor->GetShapeCount());
            for (u32 i = 0; i < pActor->GetShapeCount(); ++i)
                ZR_FUZZ_CHECK(pActor->GetShape(i)->GetMaterial() &&
                              pActor->GetDesc()->shapes[i] == pActor->GetShape(i)->GetDesc());
        }
    return 0;
}
