// ZrTrainingExerciseGuiParser_fuzz: libFuzzer target for a training building's 3D menu description. The input is the
// file. No input may end the process; versions and sectors stay within their bounds, their numbers are never
// negative, every text stays within its length, and each query answers from the first version and sector of a number.
#include "screens/training/ZrTrainingExerciseGuiParser.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cstddef>

namespace
{
bool StartGuiParser()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = StartGuiParser();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Building.xml", data, size));
    using Parser = ZrTrainingExerciseGuiParser;
    Parser parser;
    parser.LoadFromXml(folder.Path("Building.xml"));
    ZR_FUZZ_CHECK(parser.GetVersionCount() <= Parser::MAX_VERSIONS);
    for (u32 v = 0; v < parser.GetVersionCount(); ++v) {
        const Parser::VersionData* version = parser.GetVersionAt(v);
        ZR_FUZZ_CHECK(version && version->m_iValue >= 0);
        ZR_FUZZ_CHECK(version->m_kSectors.size() <= Parser::MAX_SECTORS);
        ZR_FUZZ_CHECK(version->m_strMainMenuModel.Length() <= Parser::MAX_TEXT_UNITS);
        u8 count = 0;
        ZR_FUZZ_CHECK(parser.GetSectorCount(version->m_iValue, count));
        for (const ZrRefPtr<Parser::SectorData>& sector : version->m_kSectors) {
            ZR_FUZZ_CHECK(sector->m_iValue >= 0 && sector->m_strTipsBoxMovie.Length() <= Parser::MAX_TEXT_UNITS);
            ZrString16 box;
            ZR_FUZZ_CHECK(parser.GetSelectedBox(version->m_iValue, sector->m_iValue, box));
        }
    }
    ZrString16 text(u"kept");
    ZR_FUZZ_CHECK(!parser.GetMainMenuModel(-1, text) && !parser.GetSelectedBox(-1, 0, text));
    ZR_FUZZ_CHECK(ZrNarrow(text) == ZrString8("kept"));
    return 0;
}
