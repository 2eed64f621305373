// ZrMainMenuBackground_fuzz: libFuzzer target for the main menu's outside input: the bytes before the first NUL are
// a background settings document, those after it a scene-parameter string (separator ";", assignment "="). The
// reader keeps within its bounds, every kept scene is whole, and a parameter string that parses holds no more
// parameters than pieces. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/flow/ZrGuiMainMenuManager.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    const u8* nul = static_cast<const u8*>(std::memchr(data, 0, size));
    const size_t documentSize = nul ? size_t(nul - data) : size;

    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(documentSize), &line);
    std::vector<ZrGuiMainMenuManager::BackgroundScene> scenes;
    ZrGuiMainMenuManager::CameraSettings generic;
    const bool read = ZrGuiMainMenuManager::ReadBackgroundSettings(root.Get(), scenes, generic);
    ZR_FUZZ_CHECK(read == !scenes.empty());
    ZR_FUZZ_CHECK(scenes.size() <= ZrGuiMainMenuManager::MAX_BACKGROUND_SCENES);
    for (const auto& scene : scenes) {
        ZR_FUZZ_CHECK(!scene.m_strFileName.IsEmpty());
        ZR_FUZZ_CHECK(scene.m_strFileName.Length() <= ZrGuiMainMenuManager::MAX_FILE_NAME_LENGTH);
        ZR_FUZZ_CHECK(std::isfinite(scene.m_fCameraZoomDistance) && std::isfinite(scene.m_kCameraPos.m_fX));
    }

    if (nul) {
        ZrString16 text;
        u32 pieces = 1;
        for (const u8* p = nul + 1; p < data + size; ++p) {
            text.AppendChar(char16_t(*p));
            pieces += *p == ';';
        }
        ZrParameterTable table;
        if (ZrGuiMainMenuManager::ParseSceneParameters(text, ZrConstString16(u";"), ZrConstString16(u"="), table))
            ZR_FUZZ_CHECK(table.GetCount() <= pieces);
    }
    return 0;
}
