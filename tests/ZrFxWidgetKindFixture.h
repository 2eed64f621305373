// ZrFxWidgetKindFixture: a movie of widget kinds opened through the runtime's fixture, its test driver, and the
// widgets' methods, properties and listeners by node path, for the tests of node kinds in platform/flash and gui/.
#pragma once

#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ZrFxWidgetKindFixture : public ZrFxMovieTest
{
protected:
    // Opens the movie text as "Widgets", advances it once and drops the calls of its start.
    void OpenWidgets(const char* xml)
    {
        m_pView = Open("Widgets", xml);
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    void TearDown() override { m_pDriver.reset(); }
    ZrFxNodeInfo Info(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info;
    }
    bool Exists(const char* path)
    {
        ZrFxNodeInfo info;
        return m_pDriver->Node(path, info);
    }
    std::string IdOf(const char* path) { return std::to_string(Info(path).m_uGuiId); }
    void Method(const char* path, u32 code, std::vector<ZrFxValue> args)
    {
        args.insert(args.begin(), {N(Info(path).m_uGuiId), N(code)});
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComMeth", args));
    }
    void Property(const char* path, u32 code, const ZrFxValue& value)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Info(path).m_uGuiId), N(code), value}));
    }
    void Listen(const char* path, u32 code)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(Info(path).m_uGuiId), N(code), ZrFxValue::Bool(true)}));
    }
    // A crest value: field, pattern and border colours, the measures and the nibbles.
    static ZrFxValue Crest(std::vector<f64> first9, f64 shape, f64 pattern, std::vector<f64> measures)
    {
        ZrFxValue colours = ZrFxValue::Array();
        for (u32 i = 0; i < 45; ++i)
            colours.GetArray().push_back(N(i < first9.size() ? first9[i] : 0));
        ZrFxValue bytes = ZrFxValue::Array();
        for (u32 i = 0; i < 14; ++i)
            bytes.GetArray().push_back(N(i < measures.size() ? measures[i] : 0));
        return ZrFxValue::Array({colours, bytes, ZrFxValue::Array({N(shape), N(pattern)})});
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
};
