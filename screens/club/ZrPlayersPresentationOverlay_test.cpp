// ZrPlayersPresentationOverlay tests: the bundled layout loads with its nine widgets and the box checked, a missing
// widget fails the load, two players' texts move from the incoming labels to the outgoing ones, an empty motto format
// gives empty motto lines, and the last player with the slide show on unchecks the box through the event.
#include "screens/club/ZrPlayersPresentationOverlay.h"

#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "io/ZrMemStream.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

// Two mottoes the tests' presentation records name (trait 2 "SEDUCER" and trait 9 "MISER", first motto each).
ZR_SETTING_UCS2(s_strTestMottoSeducer, "ZR_PLAYERS_PRESENTATION_MOTTO_SEDUCER_01", 8, u"Charm comes first");
ZR_SETTING_UCS2(s_strTestMottoSeducerSign, "ZR_PLAYERS_PRESENTATION_MOTTO_SEDUCER_01_SIGN", 8, u"The charmer");
ZR_SETTING_UCS2(s_strTestMottoMiser, "ZR_PLAYERS_PRESENTATION_MOTTO_MISER_01", 8, u"Keep every coin");
ZR_SETTING_UCS2(s_strTestMottoMiserSign, "ZR_PLAYERS_PRESENTATION_MOTTO_MISER_01_SIGN", 8, u"The saver");

namespace
{
class PresentationOverlayTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTestStartDataModel();
        // Made when missing and left for the suites after this one, as the object model's start does.
        if (!ZrEventsManager::Instance())
            ZrEventsManager::Create();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        ZrTestBytes bytes = ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
        ZrMemStream stream(bytes.data(), bytes.size());
        u32 version = 0;
        ASSERT_TRUE(ZrDataDatabase::Instance()->LoadMainDb(&stream, version) &&
                    ZrDataDatabase::Instance()->BindMainTables());
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        WriteFile(Work() / "Flash/PlayersPresentation.gfx", ReadFile(source + "/Flash/PlayersPresentation.gfx"));
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(source + "/Flash/ZrTheme.gfx"));
        WriteFile(Work() / "Flash/Gui/PlayersPresentation/PlayersPresentation.xml",
                  ReadFile(source + "/Flash/Gui/PlayersPresentation/PlayersPresentation.xml"));
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
        m_kComponent = new ZrPlayersPresentationComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kComponent.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_PLAYERS_PRESENTATION_OVERLAY_MOTTO_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        if (m_kOverlay)
            m_kOverlay->Detach();
        m_kOverlay = nullptr;
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kComponent = nullptr;
        m_kLevel = nullptr;
        ZrDataDatabase::DestroyInstance();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrPlayersPresentationOverlay* Open()
    {
        m_kOverlay = new ZrPlayersPresentationOverlay(m_kLevel.Get());
        const bool loaded = m_kOverlay->Initialise();
        EXPECT_TRUE(loaded);
        if (!loaded || !m_kOverlay->GetPlayStop())
            throw std::runtime_error("the overlay did not load");
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return m_kOverlay.Get();
    }
    static u32 Presentation(u8 trait)
    {
        const u32 record = ZrDataDatabase::Instance()->GetPlayersPresentationTable()->CreateRow().m_uRecord;
        ZrPlayersPresentationDataTable::SetMottoIndex1(record, trait);
        ZrPlayersPresentationDataTable::SetMottoIndex2(record, 0);
        return record;
    }
    static std::string Text(ZrGuiLabel* label)
    {
        return label ? std::string(ZrToUtf8(label->GetText()).CStr()) : "<none>";
    }
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrPlayersPresentationComponent> m_kComponent;
    ZrRefPtr<ZrPlayersPresentationOverlay> m_kOverlay;
};
} // namespace

TEST_F(PresentationOverlayTest, TheLayoutLoadsItsWidgetsWithTheBoxCheckedAndTheTextsEmpty)
{
    ZrPlayersPresentationOverlay* overlay = Open();
    for (u32 b = 0; b < ZrPlayersPresentationOverlay::BUTTON_COUNT; ++b)
        EXPECT_NE(overlay->GetButton(b), nullptr) << b;
    ASSERT_NE(overlay->GetPlayStop(), nullptr);
    EXPECT_TRUE(overlay->GetPlayStop()->IsChecked());
    for (u32 l = ZrPlayersPresentationOverlay::LABEL_MOTTO1; l < ZrPlayersPresentationOverlay::LABEL_COUNT; ++l)
        EXPECT_EQ(Text(overlay->GetLabel(l)), "") << l;
    EXPECT_TRUE(overlay->IsSubscribedToEvent());
    EXPECT_TRUE(overlay->IsSubscribedToComponent());
    overlay->Detach();
    EXPECT_FALSE(overlay->IsSubscribedToComponent());
    EXPECT_FALSE(overlay->IsSubscribedToEvent());
    m_kOverlay = nullptr;

    // A layout without "signature2": its line, and the load fails.
    std::string layout = ReadFile(Work() / "Flash/Gui/PlayersPresentation/PlayersPresentation.xml");
    layout.replace(layout.find("\"signature2\""), 12, "\"signatureX\"");
    WriteFile(Work() / "Flash/Gui/PlayersPresentation/PlayersPresentation.xml", layout);
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrPlayersPresentationOverlay> broken(new ZrPlayersPresentationOverlay(m_kLevel.Get()));
    const u32 before = CountLogged(ZrLogger::ERROR, "Unable to find signature2 GUI widget");
    EXPECT_FALSE(broken->Initialise());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Unable to find signature2 GUI widget"), before + 1);
    broken->Detach();
}

TEST_F(PresentationOverlayTest, TwoPlayersLeaveTheFirstsTextsInTheOutgoingLabels)
{
    ZrSettings::SetString16Value("ZR_PLAYERS_PRESENTATION_OVERLAY_MOTTO_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrConstString16(u"\"%1\""));
    ZrPlayersPresentationOverlay* overlay = Open();
    overlay->ShowPlayer(Presentation(2), true, false);
    overlay->ShowPlayer(Presentation(9), false, false);
    using O = ZrPlayersPresentationOverlay;
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_MOTTO1)), "\"Charm comes first\"");
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_SIGNATURE1)), "The charmer");
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_MOTTO2)), "\"Keep every coin\"");
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_SIGNATURE2)), "The saver");
    EXPECT_FALSE(overlay->GetButton(O::BUTTON_PREV)->IsDisabledFlag());

    // A record without a motto keeps the texts and says why.
    const u32 before = CountLogged(ZrLogger::WARNING, "Cannot find the motto texts from the presentation data.\n");
    overlay->ShowPlayer(Presentation(1), true, false);
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "Cannot find the motto texts from the presentation data.\n"), before + 1);
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_SIGNATURE2)), "The saver");
    EXPECT_TRUE(overlay->GetButton(O::BUTTON_PREV)->IsDisabledFlag());
}

TEST_F(PresentationOverlayTest, AnEmptyMottoFormatGivesEmptyMottoLines)
{
    ZrPlayersPresentationOverlay* overlay = Open();
    overlay->ShowPlayer(Presentation(2), false, false);
    overlay->ShowPlayer(Presentation(9), false, false);
    using O = ZrPlayersPresentationOverlay;
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_MOTTO1)), "");
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_MOTTO2)), "");
    EXPECT_EQ(Text(overlay->GetLabel(O::LABEL_SIGNATURE2)), "The saver");
}

TEST_F(PresentationOverlayTest, TheLastPlayerUnchecksTheRunningSlideShowThroughTheEvent)
{
    ZrPlayersPresentationOverlay* overlay = Open();
    ASSERT_TRUE(overlay->GetPlayStop()->IsChecked());
    // The presentation component hears the stop as the overlay does: one slide-show event with 0, at once.
    struct Heard
    {
        static void On(void* self, const ZrEventMessage& message)
        {
            static_cast<Heard*>(self)->m_aParameters.push_back(message.GetParameter());
        }
        std::vector<u32> m_aParameters;
    } heard;
    ZrEventsManager::Instance()->Subscribe(&g_kEventGamePresentationSlideShow, ZrEventDelegate{&heard, &Heard::On});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    overlay->ShowPlayer(Presentation(2), false, true);
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePresentationSlideShow, ZrEventDelegate{&heard, &Heard::On});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    EXPECT_EQ(heard.m_aParameters, std::vector<u32>{0});
    EXPECT_FALSE(overlay->GetPlayStop()->IsChecked());
    EXPECT_TRUE(overlay->GetPlayStop()->IsDisabledFlag());
    EXPECT_TRUE(overlay->GetButton(ZrPlayersPresentationOverlay::BUTTON_NEXT)->IsDisabledFlag());
    // The event from elsewhere checks it again.
    ZrEventMessage message(&g_kEventGamePresentationSlideShow, nullptr);
    message.SetParameter(1);
    ZrEventsManager::Instance()->RaiseEvent(&message, false);
    EXPECT_TRUE(overlay->GetPlayStop()->IsChecked());
}

TEST_F(PresentationOverlayTest, APersonsNextOrPreviousStopsTheSlideShowAndAsksForOneStep)
{
    // What the presentation component hears of a press: the slide show's stop first, then one step.
    struct Heard
    {
        static void On(void* self, const ZrEventMessage& message)
        {
            const ZrEventId* id = message.GetEventId();
            static_cast<Heard*>(self)->m_aEvents.push_back(
                id == &g_kEventGamePresentationSlideShow    ? "show " + std::to_string(message.GetParameter())
                : id == &g_kEventGamePresentationNextPlayer ? std::string("next")
                : id == &g_kEventGamePresentationPrevPlayer ? std::string("previous")
                                                            : std::string("other"));
        }
        std::vector<std::string> m_aEvents;
    } heard;
    ZrEventId* const ids[] = {&g_kEventGamePresentationSlideShow, &g_kEventGamePresentationNextPlayer,
                              &g_kEventGamePresentationPrevPlayer};
    for (ZrEventId* id : ids)
        ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&heard, &Heard::On});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrPlayersPresentationOverlay* overlay = Open();
    ASSERT_TRUE(overlay->GetPlayStop()->IsChecked());
    const struct
    {
        u32 m_uButton;
        std::vector<std::string> m_aEvents;
    } presses[] = {{ZrPlayersPresentationOverlay::BUTTON_NEXT, {"show 0", "next"}},
                   {ZrPlayersPresentationOverlay::BUTTON_PREV, {"previous"}},
                   {ZrPlayersPresentationOverlay::BUTTON_NEXT, {"next"}}};
    for (const auto& press : presses) {
        heard.m_aEvents.clear();
        ZrFlashValue value;
        value.SetNumber(0.0f);
        overlay->GetButton(press.m_uButton)->OnEvent(ZrGuiButton::EVENT_CLICK, &value, 1);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        EXPECT_EQ(heard.m_aEvents, press.m_aEvents) << press.m_uButton;
        EXPECT_FALSE(overlay->GetPlayStop()->IsChecked()) << press.m_uButton;
    }
    EXPECT_FALSE(m_kComponent->IsSlideShowOn());
    for (ZrEventId* id : ids)
        ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&heard, &Heard::On});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
}
