// ZrBtvProgress tests: the loading configuration's rules (table of broken documents), the day's tips, and the slides
// the labels show.
#include "game/app/ZrBtvProgress.h"

#include "core/ZrXmlDocManager.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

namespace
{
// A picture that exists: the tests' texture check reads the disk.
const char16_t* const kTexture = u"" BTV_GAMEDATA_SOURCE_DIR "/Scripts/GUI/LoadingProgress.xml";

class ZrBtvProgressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrRandomizer::SeedAll();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pProgress = new ZrBtvProgress();
        m_kKeep = m_pProgress;
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }
    void SetConfiguration(const std::string& xml) { m_kFiles.Set(u"LoadingProgress.xml", xml); }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }

    ZrMemoryXmlFiles m_kFiles;
    ZrBtvProgress* m_pProgress = nullptr;
    ZrRefPtr<ZrBtvProgress> m_kKeep;
    u32 m_uSequence = 0;
};

std::string Tip(const char* group, const char* text = "ZR_BTV_PROGRESS_MOTTO_FORMAT")
{
    std::string texture;
    for (const char16_t* c = kTexture; *c; ++c)
        texture += static_cast<char>(*c);
    return std::string("<tip group=\"") + group + "\" text=\"" + text + "\" texture=\"" + texture + "\"/>";
}
} // namespace

TEST_F(ZrBtvProgressTest, BrokenConfigurationsAreRefusedWithTheirReason)
{
    const struct
    {
        const char* m_pName;
        std::string m_strXml;
        const char* m_pError;
    } cases[] = {
        {"not xml", "<progress", "Unable to load the XML of the loading bar\n"},
        {"other root", "<loading/>", "Expected progress tag not found\n"},
        {"no children", "<progress/>", "Presentation tag missingin progress xml\n"},
        {"twice", "<progress><presentation players_rate=\"0\"/><presentation players_rate=\"1\"/></progress>",
         "Presentation tag found more than once in progress xml\n"},
        {"no rate", "<progress><presentation/></progress>", "Presentation tag misses players_rate attribute\n"},
        {"bad rate", "<progress><presentation players_rate=\"often\"/></progress>",
         "Unable to parse players_rate attribute\n"},
        {"no group", "<progress><presentation players_rate=\"0\"/><tip text=\"a\" texture=\"b\"/></progress>",
         "Tip tag misses group attribute\n"},
        {"no text", "<progress><presentation players_rate=\"0\"/><tip group=\"playground\" texture=\"b\"/></progress>",
         "Tip tag misses text attribute\n"},
        {"no texture", "<progress><presentation players_rate=\"0\"/><tip group=\"playground\" text=\"a\"/></progress>",
         "Tip tag misses texture attribute\n"},
        {"other tag", "<progress><presentation players_rate=\"0\"/><hint/></progress>",
         "Unexpected tag while parsing progress xml\n"},
    };
    for (const auto& c : cases) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        SetConfiguration(c.m_strXml);
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(m_pProgress->LoadConfiguration()) << c.m_pName;
        EXPECT_EQ(ZrTestCountIn(Errors(), c.m_pError), 1u) << c.m_pName << ": " << Errors();
    }
}

TEST_F(ZrBtvProgressTest, OnlyTheTipsOfTheDaysKindAreKept)
{
    SetConfiguration("<progress><presentation players_rate=\"0.25\"/>" + Tip("playground") + Tip("match") +
                     Tip("playground") + Tip("anyday") + "</progress>");
    EXPECT_TRUE(m_pProgress->LoadConfiguration());
    EXPECT_FLOAT_EQ(m_pProgress->GetPlayersRate(), 0.25f);
    EXPECT_EQ(m_pProgress->GetTips().size(), 2u);
    m_pProgress->SetDayType(ZrPhaseDirector::DAYTYPE_MATCH);
    EXPECT_TRUE(m_pProgress->LoadConfiguration());
    EXPECT_EQ(m_pProgress->GetTips().size(), 1u);
    // Only tips of another kind: the configuration reads, but nothing can be shown.
    SetConfiguration("<progress><presentation players_rate=\"0\"/>" + Tip("anyday") + "</progress>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_FALSE(m_pProgress->LoadConfiguration());
}

TEST_F(ZrBtvProgressTest, OneUsableTipFillsEveryLabel)
{
    // The second tip names no setting and is dropped.
    SetConfiguration("<progress><presentation players_rate=\"0\"/>" + Tip("playground") +
                     Tip("playground", "ZR_NO_SUCH_TEXT") + "</progress>");
    ASSERT_TRUE(m_pProgress->LoadConfiguration());
    m_pProgress->SetLabelCount(3);
    m_pProgress->AddCandidatePlayer(7, ZrString8("motto"));
    ASSERT_TRUE(m_pProgress->ChooseSlides());
    ASSERT_EQ(m_pProgress->GetLabels().size(), 3u);
    for (const ZrBtvProgress::Slide& slide : m_pProgress->GetLabels())
        EXPECT_EQ(slide.m_kTexture, ZrPath(kTexture));
}

TEST_F(ZrBtvProgressTest, ANewCareerWithoutSlotLoadsNoPortrait)
{
    SetConfiguration("<progress><presentation players_rate=\"1\"/>" + Tip("playground") + "</progress>");
    ASSERT_TRUE(m_pProgress->LoadConfiguration());
    // A new career has no slot yet (an earlier test of the process may have left one current).
    ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    m_pProgress->SetLabelCount(2);
    m_pProgress->AddCandidatePlayer(1, ZrString8("one"));
    m_pProgress->AddCandidatePlayer(2, ZrString8("two"));
    ASSERT_TRUE(m_pProgress->ChooseSlides());
    for (const ZrPath& texture : m_pProgress->GetLoadedTextures())
        EXPECT_EQ(texture, ZrPath(kTexture));
}

TEST_F(ZrBtvProgressTest, WithoutAnySlideNothingIsShown)
{
    SetConfiguration("<progress><presentation players_rate=\"0\"/>" + Tip("playground", "ZR_NO_SUCH_TEXT") +
                     "</progress>");
    ASSERT_TRUE(m_pProgress->LoadConfiguration());
    m_pProgress->SetLabelCount(2);
    EXPECT_FALSE(m_pProgress->ChooseSlides());
    EXPECT_EQ(ZrTestCountIn(Errors(), "No screens to be shown\n"), 1u);
}

TEST_F(ZrBtvProgressTest, AFreshMovieTakesTheConfiguredScale)
{
    EXPECT_EQ(m_pProgress->GetMovieScale(), 0.0f);
    EXPECT_TRUE(m_pProgress->HasScaleOverride());
    m_pProgress->Update();
    EXPECT_FLOAT_EQ(m_pProgress->GetMovieScale(), 0.5f);
    EXPECT_FALSE(m_pProgress->HasScaleOverride());
}
