// ZrScriptComponent tests: scripts that are never called, refused attachments, updates while running, scripts
// shared between components, and the shirt-like description loaded on a task by the scene-file load job.
#include "scene/ZrScriptComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"
#include "scene/ZrSceneFileLoadJob.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
std::map<std::u16string, std::string>& Scripts()
{
    static std::map<std::u16string, std::string> s_kScripts;
    return s_kScripts;
}

ZrScriptCacheManager::EReadResult ReadScript(const ZrPath& path, u8** bytes, u32* count)
{
    const ZrPath file = path.GetFileName();
    const ZrString16& name = file.ToString16();
    auto found = Scripts().find(std::u16string(name.CStr(), name.Length()));
    if (found == Scripts().end())
        return ZrScriptCacheManager::READ_NOT_OPENED;
    *count = static_cast<u32>(found->second.size());
    *bytes = static_cast<u8*>(ZrAllocator::Alloc(*count + 1, 4));
    std::memcpy(*bytes, found->second.data(), *count);
    return ZrScriptCacheManager::READ_OK;
}

const char* const COUNTING_SCRIPT = "attached = 0\n"
                                    "detached = 0\n"
                                    "updates = 0\n"
                                    "function on_attach(owner) attached = attached + 1 return true end\n"
                                    "function refuse(owner) return false end\n"
                                    "function on_detach(owner, bulk) detached = detached + 1 return true end\n"
                                    "function on_update(owner, context) updates = updates + 1 end\n"
                                    "function counts() return attached * 10000 + detached * 100 + updates end\n";

class ZrScriptComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ASSERT_NE(ZrScriptCacheManager::Instance(), nullptr);
        m_pSavedReader = ZrScriptCacheManager::GetFileReader();
        ZrScriptCacheManager::SetFileReader(ReadScript);
        ZrScriptCacheManager::Instance()->FlushCache();
        Scripts()[u"count.lua"] = COUNTING_SCRIPT;
        Scripts()[u"silent.lua"] = "function on_attach() error('called') end\n"
                                   "function on_update() error('called') end\n";
    }
    void TearDown() override
    {
        ZrScriptCacheManager::Instance()->FlushCache();
        ZrScriptCacheManager::SetFileReader(m_pSavedReader);
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    ZrRefPtr<ZrEntity> LoadEntity(ZrGameStream& stream, const std::string& components)
    {
        m_kFiles.Set(u"entity.xml", "<object class=\"ZrEntity\" name=\"E\"><components>" + components +
                                        "</components></object>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (!stream.Load(ZrPath(u"entity.xml"), false))
            return ZrRefPtr<ZrEntity>();
        return ZrRefPtr<ZrEntity>(ZrEntity::DynamicCast(stream.GetScene()->FindObjectByName(ZrString8("E"))));
    }

    static i32 Counts(ZrScriptObject* script)
    {
        ZrRttiArg result;
        if (!script->CallFunction("counts", nullptr, 0, ZrRttiType<i32>::Get(), &result))
            return -1;
        return *static_cast<i32*>(ZrRttiArg::GetData(&result));
    }

    static ZrScriptComponent* ComponentAt(ZrEntity* entity, u32 index)
    {
        return static_cast<ZrScriptComponent*>(
            static_cast<ZrInteractiveObject*>(entity->GetComponents().GetMainEntry(index).m_pObject));
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrScriptCacheManager::FileReader m_pSavedReader = nullptr;
};
} // namespace

TEST_F(ZrScriptComponentTest, AComponentWithoutFunctionNamesNeverCallsItsScript)
{
    ZrGameStream stream;
    ZrRefPtr<ZrEntity> entity = LoadEntity(stream, "<component class=\"ZrScriptComponent\" script=\"silent.lua\"/>");
    ASSERT_TRUE(entity) << stream.GetLastErrorMessage().CStr();
    ZrScriptComponent* component = ComponentAt(entity.Get(), 0);
    EXPECT_NE(component->GetScript(), nullptr);
    ZrUpdateContext context;
    entity->Update(context);
    EXPECT_TRUE(entity->DetachComponent(component));
}

TEST_F(ZrScriptComponentTest, TheScriptIsCalledOnAttachDetachAndEveryRunningStep)
{
    ZrGameStream stream;
    const std::string component = "<component class=\"ZrScriptComponent\" script=\"count.lua\" on_attach=\"on_attach\" "
                                  "on_detach=\"on_detach\" on_update=\"on_update\"/>";
    ZrRefPtr<ZrEntity> entity = LoadEntity(stream, component + component);
    ASSERT_TRUE(entity) << stream.GetLastErrorMessage().CStr();
    ZrScriptComponent* first = ComponentAt(entity.Get(), 0);
    ZrScriptComponent* second = ComponentAt(entity.Get(), 1);
    // One script object, one Lua state, for both components.
    ASSERT_EQ(first->GetScript(), second->GetScript());
    ZrScriptObject* script = first->GetScript();
    EXPECT_EQ(Counts(script), 20000);

    ZrUpdateContext context;
    entity->Update(context);
    EXPECT_EQ(Counts(script), 20002);
    second->SetRunning(false);
    entity->Update(context);
    entity->Update(context);
    EXPECT_EQ(Counts(script), 20004);
    EXPECT_TRUE(entity->DetachComponent(first));
    EXPECT_EQ(Counts(script), 20104);

    // The saved description names the script and the three functions.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    ZrXmlNode* written = saved->GetChild(0)->FindChild(ZrSceneNames::NAME_COMPONENTS)->GetChild(0);
    ZrString16 text;
    EXPECT_TRUE(written->FindAttribute(ZrSceneNames::NAME_SCRIPT, text));
    EXPECT_EQ(text, ZrString16(u"count.lua"));
    EXPECT_TRUE(written->FindAttribute(ZrSceneNames::NAME_ON_UPDATE, text));

    // Lua holds the owner it was given until it collects it. The owner's own shutdown then detaches the second
    // component without handing the dying owner to the script, which could keep it beyond its end.
    ZrRefPtr<ZrScriptObject> keep(script);
    stream.GetScene()->Clear();
    entity = nullptr;
    keep->CollectGarbage();
    ZrScriptManager::Get()->ProcessDeferredDestroys();
    EXPECT_EQ(Counts(keep.Get()), 20104);
}

TEST_F(ZrScriptComponentTest, AnAttachFunctionAnsweringFalsePreventsTheAttachment)
{
    m_kFiles.Set(u"refusing.xml",
                 "<object class=\"ZrScriptComponent\" name=\"C\" script=\"count.lua\" on_attach=\"refuse\"/>");
    ZrGameStream stream;
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(stream.Load(ZrPath(u"refusing.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrComponent* component = static_cast<ZrComponent*>(
        static_cast<ZrInteractiveObject*>(stream.GetScene()->FindObjectByName(ZrString8("C"))));
    ZrRefPtr<ZrEntity> target(new ZrEntity());
    EXPECT_FALSE(target->AttachComponent(component));
    EXPECT_EQ(component->GetOwner(), nullptr);
    EXPECT_EQ(target->GetComponents().CountLive(), 0u);
}

TEST_F(ZrScriptComponentTest, TheLoadJobReadsAShirtOnATask)
{
    m_kFiles.Set(u"Shirt.xml", "<stream>"
                               "<param name=\"kitFolder\" default=\"Character\\Player\\Kits\\${teamKit}\"/>"
                               "<object class=\"ZrEntity\" name=\"Shirt_${playerRowId}\" tag=\"kit=${teamKit}\">"
                               "<components><component class=\"ZrLinkGroup\" name=\"Kit_${teamKit}\"/></components>"
                               "</object></stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrSceneFileLoadJob fresh;
    EXPECT_FALSE(fresh.IsLoaded());
    fresh.SetPath(ZrPath(u"Character\\Player\\Common\\XML\\Missing.xml"));
    fresh.Run();
    EXPECT_FALSE(fresh.IsLoaded());

    ZrSceneFileLoadJob job;
    job.SetPath(ZrPath(u"Character\\Player\\Common\\XML\\Shirt.xml"));
    job.GetParameters()->SetParam(ZrString8("teamKit"), ZrString16(u"Home"));
    job.GetParameters()->SetParam(ZrString8("playerRowId"), ZrString16(u"17"));
    EXPECT_NE(job.GetTaskContext(), nullptr);
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_NE(scheduler, nullptr);
    {
        ZrTask* task = ZrTask::Create();
        task->SetJob(&job);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        ZrTaskWorkflow* workflow = ZrTaskWorkflow::CreateWithTask(task);
        ASSERT_TRUE(scheduler->SubmitWorkflow(workflow));
        EXPECT_EQ(workflow->Wait(), ZrTaskWorkflow::STATE_DONE);
        workflow->Release();
        task->Release();
    }
    ASSERT_TRUE(job.IsLoaded()) << job.GetStream()->GetLastErrorMessage().CStr();
    ZrEntity* shirt = ZrEntity::DynamicCast(job.GetScene()->FindObjectByName(ZrString8("Shirt_17")));
    ASSERT_NE(shirt, nullptr);
    EXPECT_NE(shirt->GetComponentByName(ZrString8("Kit_Home")), nullptr);
    EXPECT_EQ(ZrTagList::ToString(shirt->GetTags()), ZrString16(u"kit=Home"));
}
