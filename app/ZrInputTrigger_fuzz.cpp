// ZrInputTrigger fuzz target: the triggers file read from any bytes. The first byte picks the pad port (0xFF: the
// main pad), the rest is the document. Every binding the reader keeps must have a kind, state and port it could have
// parsed, every trigger must evaluate, and a second clearing load must give the same bindings.
#include "app/ZrApplication.h"
#include "app/ZrInputManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/EnTestAllocatorScope.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrTestSystemStart.h"

#include <vector>

namespace
{
class FuzzApplication : public ZrApplication
{
public:
    bool Initialize() override { return true; }
    void RunFrame() override {}
    void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }
};

// One window and application for the whole run.
struct FuzzWorld
{
    FuzzWorld()
    {
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 64;
        settings.m_uHeight = 48;
        ZR_FUZZ_CHECK(m_kWindow->Create(settings));
        m_kApplication.SetWindow(m_kWindow.Get());
    }
    EnTestAllocatorScope m_kAllocator;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    FuzzApplication m_kApplication;
};

// Per trigger, its bindings' four words, in name order of the walk below.
std::vector<u32> Snapshot(const ZrInputManager& manager, const std::vector<ZrString8>& names)
{
    std::vector<u32> words;
    for (const ZrString8& name : names) {
        const ZrInputTrigger* trigger = manager.FindTriggerByName(name);
        if (!trigger)
            continue;
        words.push_back(trigger->GetChannelMask());
        for (u32 i = 0; i < trigger->GetBindingCount(); ++i) {
            const ZrInputBinding* binding = trigger->GetBinding(i);
            words.push_back(binding->m_uPacked);
            words.push_back(binding->m_uCode);
            words.push_back(binding->m_uCode2);
        }
    }
    return words;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static FuzzWorld s_kWorld;
    if (size < 1 || size > 1 << 16)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data + 1, static_cast<u32>(size - 1), &line);
    if (!root)
        return 0;
    const u32 port = data[0] == 0xFF ? 0xFFFFu : data[0];
    ZR_FUZZ_CHECK(ZrInputManager::Create());
    ZrInputManager* manager = ZrInputManager::Instance();
    ZR_FUZZ_CHECK(manager->LoadConfigFromRoot(*root, port, data[0] & 1, true));

    std::vector<ZrString8> names;
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        ZrString16 name;
        if (root->GetChild(i)->GetAttribute(u"name", name))
            names.push_back(ZrToUtf8(name));
    }
    for (const ZrString8& name : names) {
        const ZrInputTrigger* trigger = manager->FindTriggerByName(name);
        if (!trigger)
            continue;
        for (u32 i = 0; i < trigger->GetBindingCount(); ++i) {
            const ZrInputBinding* binding = trigger->GetBinding(i);
            ZR_FUZZ_CHECK(binding->GetKind() <= ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS);
            const bool pad = binding->GetKind() == ZrInputBinding::KIND_GAME_PAD_BUTTON ||
                             binding->GetKind() == ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS ||
                             binding->GetKind() == ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS;
            ZR_FUZZ_CHECK(pad || binding->GetPort() == 0);
            ZR_FUZZ_CHECK(!pad || ZrInputBinding::IsValidPort(port));
        }
        trigger->GetValue();
        trigger->GetBoolValue();
    }
    const std::vector<u32> first = Snapshot(*manager, names);
    ZR_FUZZ_CHECK(manager->LoadConfigFromRoot(*root, port, data[0] & 1, true));
    ZR_FUZZ_CHECK(Snapshot(*manager, names) == first);
    ZrInputManager::Destroy();
    return 0;
}
