// The break movie between match cameras drawn on the OpenGL device offscreen (1280 x 720): at its camera switch the
// wipe's colour covers the whole window, after "OnEndBreak" nothing is drawn; each callback runs only its own list,
// nothing calls back outside a break, and without its movie the transition does not attach and names the movie.
#include "screens/match/cameras/ZrMatchCameraTransition.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
struct Counts
{
    u32 m_uStarted = 0;
    u32 m_uEnded = 0;
    u32 m_uSwitched = 0;
};
void CountStarted(void* object) { ++static_cast<Counts*>(object)->m_uStarted; }
void CountEnded(void* object) { ++static_cast<Counts*>(object)->m_uEnded; }
void CountSwitched(void* object) { ++static_cast<Counts*>(object)->m_uSwitched; }

class MatchCameraTransitionDrawnTest : public ZrGuiGameFixture
{
protected:
    MatchCameraTransitionDrawnTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        m_kLevel = new ZrLevel();
        m_kBreak = new ZrMatchCameraTransition();
        m_kBreak->m_kBreakStarted.Add(ZrDelegate{&m_kCounts, &CountStarted});
        m_kBreak->m_kBreakEnded.Add(ZrDelegate{&m_kCounts, &CountEnded});
        m_kBreak->m_kCameraSwitch.Add(ZrDelegate{&m_kCounts, &CountSwitched});
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        m_kBreak = nullptr;
        m_kLevel = nullptr;
        ZrGuiGameFixture::TearDown();
    }
    void CopyMovie()
    {
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrGuiMatchBreak.gfx", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(source + "/" + file));
    }
    // One frame of the movie's 30 a second.
    void Step() { m_kBreak->GetMovie()->GetView()->Advance(1.0f / 30.0f); }
    // Steps until the count moves or the limit; the steps taken.
    u32 StepUntil(const u32& count, u32 limit)
    {
        const u32 before = count;
        u32 steps = 0;
        while (count == before && steps < limit) {
            Step();
            ++steps;
        }
        return steps;
    }
    // The share of a 16 x 9 grid over the window whose pixels are within 4 of the colour.
    static f32 Coverage(const EnPixelData* picture, u32 r, u32 g, u32 b)
    {
        u32 hits = 0;
        for (u32 j = 0; j < 9; ++j)
            for (u32 i = 0; i < 16; ++i) {
                const u32 x = 40 + i * 80, y = 40 + j * 80;
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                if (std::abs(int(p[2]) - int(r)) <= 4 && std::abs(int(p[1]) - int(g)) <= 4 &&
                    std::abs(int(p[0]) - int(b)) <= 4)
                    ++hits;
            }
        return f32(hits) / 144.0f;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchCameraTransition> m_kBreak;
    Counts m_kCounts;
};
} // namespace

TEST_F(MatchCameraTransitionDrawnTest, AtItsSwitchTheWipeCoversTheWindowAndAfterItsEndNothingShows)
{
    CopyMovie();
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kBreak.Get()));
    ASSERT_NE(m_kBreak->GetMovie(), nullptr);
    EXPECT_FALSE(m_kBreak->IsBreakShown());
    EXPECT_EQ(m_kBreak->GetMovie()->GetView()->GetViewScaleMode(), ZrFxMovieView::SCALE_NO_BORDER);
    // Left alone, the hidden movie calls nothing back.
    for (u32 i = 0; i < 40; ++i)
        Step();
    EXPECT_EQ(m_kCounts.m_uSwitched + m_kCounts.m_uEnded, 0u);

    m_kBreak->StartBreak();
    EXPECT_TRUE(m_kBreak->IsBreakShown());
    EXPECT_EQ(m_kCounts.m_uStarted, 1u);
    const u32 toSwitch = StepUntil(m_kCounts.m_uSwitched, 60);
    EXPECT_EQ(m_kCounts.m_uSwitched, 1u);
    // The middle of a wipe of about one second.
    EXPECT_GE(toSwitch, 12u);
    EXPECT_LE(toSwitch, 18u);
    EXPECT_EQ(m_kCounts.m_uEnded, 0u);
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_break_switch.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_EQ(Coverage(picture.Get(), 0x1E, 0x3C, 0x8C), 1.0f) << "the band's colour across the window";

    const u32 toEnd = StepUntil(m_kCounts.m_uEnded, 60);
    EXPECT_EQ(m_kCounts.m_uEnded, 1u);
    EXPECT_GE(toSwitch + toEnd, 26u);
    EXPECT_LE(toSwitch + toEnd, 34u);
    EXPECT_EQ(m_kCounts.m_uSwitched, 1u);
    EXPECT_FALSE(m_kBreak->IsBreakShown());
    Pass();
    picture = Frame("match_break_ended.png");
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_EQ(Coverage(picture.Get(), 0, 0, 0), 1.0f) << "nothing drawn once the break has ended";

    // A second break plays the wipe again from its start.
    m_kBreak->StartBreak();
    EXPECT_EQ(m_kCounts.m_uStarted, 2u);
    EXPECT_EQ(StepUntil(m_kCounts.m_uSwitched, 60), toSwitch);
    EXPECT_EQ(m_kCounts.m_uSwitched, 2u);
}

TEST_F(MatchCameraTransitionDrawnTest, EachCallbackRunsOnlyItsOwnList)
{
    CopyMovie();
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kBreak.Get()));
    m_kBreak->StartBreak();
    // The switch before the end, twice, and the end without another switch.
    m_kBreak->OnCameraSwitch();
    m_kBreak->OnCameraSwitch();
    EXPECT_EQ(m_kCounts.m_uSwitched, 2u);
    EXPECT_EQ(m_kCounts.m_uEnded, 0u);
    EXPECT_TRUE(m_kBreak->IsBreakShown());
    m_kBreak->OnEndBreak();
    EXPECT_EQ(m_kCounts.m_uEnded, 1u);
    EXPECT_EQ(m_kCounts.m_uSwitched, 2u);
    EXPECT_EQ(m_kCounts.m_uStarted, 1u);
    EXPECT_FALSE(m_kBreak->IsBreakShown());
    EXPECT_FALSE(m_kBreak->GetMovie()->IsPlaying());
    // Detached, the movie is gone and the callbacks act on nothing.
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kBreak.Get()));
    EXPECT_EQ(m_kBreak->GetMovie(), nullptr);
    m_kBreak->OnCameraSwitch();
    m_kBreak->StartBreak();
    EXPECT_EQ(m_kCounts.m_uSwitched, 2u);
    EXPECT_EQ(m_kCounts.m_uStarted, 1u);
}

TEST_F(MatchCameraTransitionDrawnTest, WithoutItsMovieTheTransitionDoesNotAttachAndTheLineNamesTheMovie)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kLevel->AttachComponent(m_kBreak.Get()));
    EXPECT_EQ(m_kBreak->GetMovie(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "Cannot correctly create movies inside Flash\\Gui\\MatchOverlay\\ZrGuiMatchBreak.swf"),
              1u);
    m_kBreak->StartBreak();
    m_kBreak->OnCameraSwitch();
    m_kBreak->OnEndBreak();
    EXPECT_FALSE(m_kBreak->IsBreakShown());
    EXPECT_EQ(m_kCounts.m_uStarted + m_kCounts.m_uSwitched + m_kCounts.m_uEnded, 0u);
}
