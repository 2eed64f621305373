// ZrFxMovieFixture: the movie runtime's test fixture: memory files with the build's fonts under Flash/Fonts/, a log
// that keeps its lines, the recording renderer, and instances of movies read from texts.
#pragma once

#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrFxTestRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ZrFxTestLog : public ZrFxLog
{
public:
    void LogMessage(const char* text) override { m_aLines.push_back(text); }
    std::vector<std::string> m_aLines;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string FontPath(const char* name) { return std::string(BTV_FLASH_FONTS_DIR) + "/" + name; }

// A loader over memory files with the build's fonts under Flash/Fonts/ and a log that keeps its lines.
class ZrFxMovieTest : public testing::Test
{
protected:
    ZrFxMovieTest()
        : m_pOpener(new ZrFxMemoryOpener), m_pLog(new ZrFxTestLog), m_pRenderer(new ZrFxTestRenderer),
          m_kLoader(m_pOpener)
    {
        m_pOpener->AddFile("Flash/Fonts/DejaVuSans.ttf", ReadFile(FontPath("DejaVuSans.ttf")));
        m_pOpener->AddFile("Flash/Fonts/DejaVuSans-Bold.ttf", ReadFile(FontPath("DejaVuSans-Bold.ttf")));
        m_kLoader.SetState(FX_STATE_LOG, m_pLog);
        auto config = ZrFxPtr<ZrFxState>::Adopt(new ZrFxRenderConfig(m_pRenderer, 0));
        m_kLoader.SetState(FX_STATE_RENDER_CONFIG, config.Get());
    }
    ~ZrFxMovieTest() override
    {
        for (ZrFxMovieView* view : m_aViews)
            view->Release();
        m_pOpener->Release();
        m_pLog->Release();
        m_pRenderer->Release();
    }
    // Reads the text as Flash/<name>.gfx; an instance of it (released by the fixture), or null.
    ZrFxMovieView* Open(const std::string& name, const std::string& xml, bool initFirstFrame = false,
                        i32 width = 0, i32 height = 0)
    {
        m_pOpener->AddFile("Flash/" + name + ".gfx", xml);
        ZrFxMovieDef* def = m_kLoader.CreateMovie(("Flash/" + name + ".gfx").c_str());
        if (!def)
            return nullptr;
        ZrFxMovieView* view = def->CreateInstance(initFirstFrame);
        def->Release();
        ZrFxViewport viewport;
        viewport.m_iBufferWidth = viewport.m_iWidth = width ? width : static_cast<i32>(def->GetInfo().m_uWidth);
        viewport.m_iBufferHeight = viewport.m_iHeight = height ? height : static_cast<i32>(def->GetInfo().m_uHeight);
        view->SetViewport(viewport);
        m_aViews.push_back(view);
        return view;
    }
    u32 CountLog(const std::string& text) const
    {
        u32 n = 0;
        for (const std::string& line : m_pLog->m_aLines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    static bool Call(ZrFxMovieView* view, const char* name, std::vector<ZrFxValue> args, ZrFxValue* result = nullptr)
    {
        return view->Invoke(name, result, args.data(), static_cast<u32>(args.size()));
    }
    static ZrFxValue N(f64 n) { return ZrFxValue::Number(n); }
    static ZrFxValue S(const char* s) { return ZrFxValue::String(s); }

    ZrFxMemoryOpener* m_pOpener;
    ZrFxTestLog* m_pLog;
    ZrFxTestRenderer* m_pRenderer;
    ZrFxLoader m_kLoader;
    std::vector<ZrFxMovieView*> m_aViews;
};
