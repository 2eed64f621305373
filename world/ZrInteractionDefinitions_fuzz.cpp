// ZrInteractionDefinitions_fuzz: libFuzzer target for interaction definition files. The input holds up to two files
// split at a zero byte (a.xml, b.xml; a.xml may include b.xml); the folder is read. Every definition read keeps its
// bounded lists, and an interaction of it between two people answers its roles, receivers and meeting points
// without a fault.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrSetupEvent.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrInteraction.h"

#include <string>
#include <vector>

namespace
{
void CollectNames(const ZrXmlNode* node, std::vector<ZrLabel8>& names)
{
    if (node->GetName() == u"Interaction") {
        ZrString16 name;
        if (node->GetAttribute(u"Name", name))
            names.push_back(ZrLabel8(ZrNarrow(name)));
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        CollectNames(node->GetChild(i), names);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrStartObjectModelForTests();
        return ZrXmlDocManager::Create();
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    const char* files[] = {"a.xml", "b.xml"};
    std::vector<ZrLabel8> names;
    size_t start = 0;
    for (u32 file = 0; file < 2 && start <= size; ++file) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        ZR_FUZZ_CHECK(folder.Write(files[file], data + start, end - start));
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data + start, u32(end - start), &line);
        if (root)
            CollectNames(root.Get(), names);
        start = end + 1;
    }

    ZrInteractionDefinitions definitions;
    definitions.LoadFolder(folder.Path(""));
    // Only "Interaction" elements make definitions, each name once (an element without a name makes the empty one).
    ZR_FUZZ_CHECK(definitions.GetCount() <= names.size() + 1);

    ZrRefPtr<ZrAiAgentEntity> first(new ZrAiAgentEntity());
    ZrRefPtr<ZrAiAgentEntity> second(new ZrAiAgentEntity());
    first->SetName(ZrString8("First"));
    second->SetName(ZrString8("Second"));
    names.push_back(ZrLabel8());
    for (ZrLabel8 name : names) {
        const ZrInteractionDefinition* definition = definitions.Find(name);
        if (!definition)
            continue;
        ZR_FUZZ_CHECK(definition->m_kPositioningActors.size() <= 64);
        for (const auto& step : definition->m_kSteps) {
            ZR_FUZZ_CHECK(step.second.size() <= 64);
            for (const ZrInteractionDefinition::StepActor& actor : step.second)
                ZR_FUZZ_CHECK(actor.m_kCommands);
        }
        ZrRefPtr<ZrInteraction> interaction(new ZrInteraction(nullptr, definition, 1));
        interaction->AddInitiator(first.Get());
        interaction->AddPendingReceiver(second.Get());
        std::vector<ZrAiAgentEntity*> role;
        for (const ZrInteractionDefinition::PositioningActor& actor : definition->m_kPositioningActors) {
            interaction->GetEntitiesForRole(actor.m_kName, &role);
            ZR_FUZZ_CHECK(role.size() <= 4);
        }
        ZR_FUZZ_CHECK(interaction->GetReceiverByIndex(interaction->GetParticipantCount()) == nullptr);
        (void)interaction->Prepare(0.0f);
        interaction->ReleaseAllMeetingObjects();
    }
    return 0;
}
