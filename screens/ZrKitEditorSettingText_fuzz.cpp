// ZrKitEditorSettingText_fuzz: libFuzzer target for the kit editor's settings texts: any text splits into bounded,
// trimmed pieces; a logo code reads only from "0x" and 96 hexadecimal digits and then writes back the same digits;
// a viewport reads as four finite numbers or the whole screen. (Fuzz targets sit one folder deep; the kit editor's
// files are under screens/frontend/kiteditor.)
#include "core/ZrLogger.h"
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"
#include "tests/ZrFuzzCheck.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* cText = text.c_str();

    for (char separator : {'\n', ','}) {
        const auto pieces = ZrKitEditorSettingText::Split(cText, separator, 8, "fuzz");
        ZR_FUZZ_CHECK(!pieces.empty() && pieces.size() <= 8);
        for (const std::string& piece : pieces) {
            ZR_FUZZ_CHECK(piece.size() <= ZrKitEditorSettingText::MAX_LINE_LENGTH);
            if (!piece.empty()) {
                ZR_FUZZ_CHECK(!std::strchr(" \n\r\t", piece.front()) && !std::strchr(" \n\r\t", piece.back()));
            }
        }
    }

    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    LogoCode code;
    code.m_auData[0] = 0xA5;
    if (LogoCode::FromText(cText, code)) {
        ZR_FUZZ_CHECK(std::strlen(cText) == 98);
        // The reader sees the text up to its first NUL, as a C string.
        std::string upper = cText;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string written = code.ToText().CStr();
        for (char& c : written)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ZR_FUZZ_CHECK(written == upper);
    } else {
        ZR_FUZZ_CHECK(code.m_auData[0] == 0xA5);
    }

    const auto viewport = ZrGuiMainMenuKitEditorSubWindow::ParseViewport(cText);
    const f32 values[4] = {viewport.m_fLeft, viewport.m_fRight, viewport.m_fTop, viewport.m_fBottom};
    for (f32 value : values)
        ZR_FUZZ_CHECK(!std::isnan(value));
    return 0;
}
