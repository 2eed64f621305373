// ZrWindowWin32 fuzz target: bytes from outside the program reach the window as typed text and as the clipboard's
// text of a paste; whatever they hold, the text sink sees whole characters only, a paste at most two per unit and
// never a line break.
#include "app/ZrWindowWin32.h"

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>

namespace
{
struct CountingSink : ZrWindowTextSink
{
    void OnKey(u32) override {}
    void OnCharacter(char16_t c, u32 flag) override
    {
        ZR_FUZZ_CHECK(flag <= 1);
        if (m_bPasting)
            ZR_FUZZ_CHECK(c != u'\n' && c != u'\r');
        ++m_uCharacters;
    }
    u32 m_uCharacters = 0;
    bool m_bPasting = false;
};

// One window for the whole run, closed when the process ends.
struct FuzzWindow
{
    FuzzWindow()
    {
        ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 64;
        settings.m_uHeight = 48;
        ZR_FUZZ_CHECK(m_kWindow->Create(settings));
    }
    ZrRefPtr<ZrWindowWin32> m_kWindow;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static FuzzWindow s_kWindow;
    ZrWindowWin32* window = s_kWindow.m_kWindow.Get();
    if (size > 8192)
        return 0;
    // Texts are zero-terminated on their way through the system: the bytes up to the first zero.
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    CountingSink sink;
    ZrWindowWin32::SetTextSink(&sink);

    ZrPlatformWindowEvent typed;
    typed.m_eKind = ZR_WINDOW_EVENT_TEXT;
    std::strncpy(typed.m_acText, text.c_str(), sizeof(typed.m_acText) - 1);
    window->WindowProc(typed);

    sink.m_uCharacters = 0;
    sink.m_bPasting = true;
    if (ZrPlatformSetClipboardText(text.c_str())) {
        ZrPlatformWindowEvent paste;
        paste.m_eKind = ZR_WINDOW_EVENT_KEY_DOWN;
        paste.m_uKey = ZR_KEY_PASTE;
        window->WindowProc(paste);
        ZrString16 expected;
        expected.FromUtf8(text.c_str());
        ZR_FUZZ_CHECK(sink.m_uCharacters <= 2 * expected.Length());
    }
    ZrWindowWin32::SetTextSink(nullptr);
    return 0;
}
