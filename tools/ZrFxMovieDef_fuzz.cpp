// ZrFxMovieDef_fuzz: libFuzzer target for the movie reader. The input is a movie file read through a memory opener
// beside a small theme; a movie that reads is played: first frame, input at its nodes, widget calls and a Display.
// No input may end the process; every refusal is one log line.
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrFuzzCheck.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
class CountingLog : public ZrFxLog
{
public:
    void LogMessage(const char*) override { ++m_uLines; }
    u32 m_uLines = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    auto* opener = new ZrFxMemoryOpener;
    opener->AddFile("Flash/Fuzz.gfx", std::string(reinterpret_cast<const char*>(data), size));
    opener->AddFile("Flash/ZrTheme.gfx",
                    "<movie width=\"1\" height=\"1\" fps=\"1\"><style name=\"Panel\" fill=\"#112233\"/>"
                    "<template name=\"Row\" kind=\"ListSelection\" style=\"Panel\" h=\"20\"/></movie>");
    auto* log = new CountingLog;
    {
        ZrFxLoader loader(opener);
        loader.SetState(FX_STATE_LOG, log);
        ZrFxMovieDef* def = loader.CreateMovie("Flash/Fuzz.gfx");
        ZR_FUZZ_CHECK(def ? log->m_uLines == 0 : log->m_uLines == 1);
        if (def) {
            ZR_FUZZ_CHECK(def->GetInfo().m_uWidth >= 1 && def->GetInfo().m_uWidth <= 8192);
            ZR_FUZZ_CHECK(def->GetNodes().size() <= ZrFxMovieDef::MAX_NODES);
            ZrFxMovieView* view = def->CreateInstance(false);
            ZrFxViewport viewport;
            viewport.m_iWidth = viewport.m_iBufferWidth = 800;
            viewport.m_iHeight = viewport.m_iBufferHeight = 600;
            view->SetViewport(viewport);
            view->Advance(0.0f);
            view->Advance(0.25f, 2);
            ZrFxEvent event;
            for (const ZrFxMovieDef::Node& node : def->GetNodes()) {
                event.m_uType = ZrFxEvent::MOUSE_DOWN;
                event.m_fX = node.m_fX + node.m_fWidth / 2;
                event.m_fY = node.m_fY + node.m_fHeight / 2;
                view->HandleEvent(event);
                event.m_uType = ZrFxEvent::MOUSE_UP;
                view->HandleEvent(event);
                view->HitTest(event.m_fX, event.m_fY);
            }
            for (u32 key : {9u, 37u, 38u, 39u, 40u, 13u}) {
                event.m_uType = ZrFxEvent::KEY_DOWN;
                event.m_uKeyCode = key;
                view->HandleEvent(event);
            }
            for (u32 id = 0; id < 4; ++id) {
                ZrFxValue args[3] = {ZrFxValue::Number(id), ZrFxValue::Number(255), ZrFxValue::String("x")};
                view->Invoke("ZrWidgetComPrpS", nullptr, args, 3);
                args[2] = ZrFxValue::Bool(true);
                view->Invoke("ZrWidgetComLstn", nullptr, args, 3);
                // The game's direct writes: a flag, the fill's numbers, a text, twice each (the second unchanged).
                for (u32 round = 0; round < 2; ++round) {
                    view->SetWidgetProperty(id, 5, ZrFxValue::Bool(id % 2 == 0));
                    view->SetWidgetProperty(id, 512 + id % 3, ZrFxValue::Number(id * 7.5));
                    view->SetWidgetProperty(id, 256 + 4 * (id % 2), ZrFxValue::String("ZR_GUI_EMPTY"));
                }
            }
            // The kinds' methods, creating ones with names of templates, classes and nothing.
            for (u32 id = 1; id < 8; ++id)
                for (u32 code : {256u, 257u, 258u, 259u, 260u, 261u, 262u, 263u, 512u, 513u, 514u, 515u, 516u, 517u,
                                 518u, 520u, 521u, 522u, 768u, 769u, 770u, 771u}) {
                    ZrFxValue args[6] = {ZrFxValue::Number(id), ZrFxValue::Number(code), ZrFxValue::String("Part"),
                                         ZrFxValue::String(code & 1 ? "Row" : "ZrGuiLabel"), ZrFxValue::Number(2),
                                         ZrFxValue::Bool(true)};
                    view->Invoke("ZrWidgetComMeth", nullptr, args, 2 + (code + id) % 5);
                }
            view->Advance(0.1f);
            for (const ZrFxMovieDef::Function& function : def->GetFunctions()) {
                ZrFxValue arg = ZrFxValue::String("label");
                view->Invoke(function.m_strName.c_str(), nullptr, &arg, 1);
                // A number too: a text colour's, in range or not (the input's size chooses).
                arg = ZrFxValue::Number(size % 3 == 0 ? -1.0 : f64(size) * 4099.0);
                view->Invoke(function.m_strName.c_str(), nullptr, &arg, 1);
            }
            view->Advance(0.1f);
            // A crest turned by one of these, chosen by the input's size: upright, right and odd angles, huge turns
            // and no numbers at all.
            const f64 turns[8] = {0, 90, -45, 1e300, 720.5, std::numeric_limits<f64>::quiet_NaN(),
                                  std::numeric_limits<f64>::infinity(), 359.9};
            const f64 turn = turns[size % 8];
            std::vector<ZrFxValue> colours(45, ZrFxValue::Number(0.5)), measures(14, ZrFxValue::Number(64));
            const ZrFxValue crest = ZrFxValue::Array({ZrFxValue::Array(colours), ZrFxValue::Array(measures),
                                                      ZrFxValue::Array({ZrFxValue::Number(2), ZrFxValue::Number(4)})});
            const ZrFxValue placed[6] = {crest, ZrFxValue::Number(10), ZrFxValue::Number(10), ZrFxValue::Number(60),
                                         ZrFxValue::Number(40), ZrFxValue::Number(turn)};
            view->Invoke("ZrGuiTeamLogoSetLogoWithParams", nullptr, placed, 6);
            view->Display();
            view->Release();
            def->Release();
        }
    }
    opener->Release();
    log->Release();
    return 0;
}
