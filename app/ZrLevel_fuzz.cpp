// ZrLevel_fuzz: libFuzzer target for level descriptions held in memory: the input is an object stream document
// (entities with transforms, attachments and scene objects, cameras with frusta or files, scene instances, groups,
// lights with shadow generators, texture and environment effects) whose top-level objects are attached to a level,
// updated twice and detached again. Whatever the text, a failed load leaves the stream idle and a level that detached
// everything leaves its interpreter empty. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "app/ZrCamera.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlDocManager.h"
#include "render/ZrShadowManager.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // Lights with shadow elements need the shadow techniques; the trees' level objects their module and manager.
        ZrShadowManager::Create();
        ZrRttiManager::InitModule(RTTI_MODULE_TREES);
        ZrTreesManager::CreateInstance();
        return true;
    }();
    (void)s_bStarted;
    if (size > 1 << 16)
        return 0;
    ZrMemoryXmlFiles files;
    files.Set(u"level.xml", std::string(reinterpret_cast<const char*>(data), size));
    ZrXmlDocManager::GetInstance()->FlushCache();

    ZrGameStream stream;
    const bool loaded = stream.Load(ZrPath(u"level.xml"), false);
    ZR_FUZZ_CHECK(stream.GetMode() == ZrGameStream::MODE_IDLE);
    if (loaded) {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZR_FUZZ_CHECK(level->AttachLoadedScene(stream.GetScene(), nullptr));
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.1f);
        level->Update(context);
        level->Update(context);
        // Rays from every camera of the level.
        for (const ZrRefPtr<ZrObject>& object : stream.GetScene()->GetModuleElements()) {
            if (!ZrRttiClass::IsKindOf(object->GetRtti(), ZrCamera::GetStaticRtti()))
                continue;
            ZrVec3 origin, direction;
            static_cast<ZrCamera*>(object.Get())->WindowPointToRay(0.25f, 0.75f, origin, direction);
        }
        level->DetachAll();
        for (const ZrRefPtr<ZrObject>& object : stream.GetScene()->GetModuleElements())
            if (!object->GetName().IsEmpty())
                ZR_FUZZ_CHECK(!level->GetGameplayInterpreter()->DoesObjectExists(ZrLabel8(object->GetName().CStr())));
    }
    stream.GetScene()->Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    return 0;
}
