// ZrToastManager tests: ids, the disabled switch, expiry, unknown names, the definition files and clicks without the
// club-grounds interface.
#include "club/toasts/ZrToastManager.h"

#include "app/ZrLevel.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToastActions.h"
#include "core/ZrSettings.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"

#include "core/ZrSettingsLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <string>
#include <vector>

namespace
{
ZR_SETTING_UCS2(s_kTestToastText, "ZR_TEST_TOAST_TEXT", ZrSettings::CATEGORY_LOCALISED, u"Out of energy: %1");
ZR_SETTING_UINT(s_uTestToastIcon, "ZR_TEST_TOAST_ICON", ZrSettings::CATEGORY_TUNABLE, 7u);

struct Counter
{
    u32 m_uCalls = 0;
    static void Count(void* object) { ++static_cast<Counter*>(object)->m_uCalls; }
};

class CountingAction : public ZrToastAction
{
public:
    CountingAction(ZrToastManager* manager, u32* executions) : ZrToastAction(manager), m_pExecutions(executions) {}
    void Execute() override { ++*m_pExecutions; }
    u32* m_pExecutions;
};

struct Seen
{
    i32 m_iPriority;
    u32 m_uParameter;
};

class ToastManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        // Messages of earlier tests are not this test's.
        Dispatch();
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameToastAppeared, ZrEventDelegate{&m_kSeen, &Record});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kLevel = new ZrLevel();
        m_kManager = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        Dispatch();
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameToastAppeared, ZrEventDelegate{&m_kSeen, &Record});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        g_bGameDisableToasts = false;
    }
    static void Record(void* object, const ZrEventMessage& message)
    {
        static_cast<std::vector<Seen>*>(object)->push_back({message.GetPriority(), message.GetParameter()});
    }
    void Dispatch() { ZrEventsManager::Instance()->DispatchQueuedMessages(); }
    u32 Add(bool block = false)
    {
        return m_kManager->AddToast(ZrConstString16(u"text"), nullptr, 0, ZrToast::ONSCREEN_TIME, ZrToast::NONE, block);
    }
    u32 ActiveCount() const
    {
        std::vector<ZrToast*> active;
        m_kManager->GetActiveToasts(active);
        return static_cast<u32>(active.size());
    }
    void Update(f32 dt)
    {
        ZrUpdateContext context;
        context.SetRealTimeDelta(dt);
        m_kManager->Update(context);
    }
    bool Load(const std::string& body)
    {
        // A name of its own per load: the document manager keeps what it read under the name.
        static u32 s_uLoads = 0;
        std::u16string name = u"Toasts";
        for (char c : std::to_string(++s_uLoads))
            name += static_cast<char16_t>(c);
        name += u".xml";
        m_kFiles.Set(name, "<GameplaySpecs>" + body + "</GameplaySpecs>");
        return m_kManager->GetDefinitionsLoader().LoadFile(ZrPath(name.c_str()));
    }

    bool m_bOwnEvents = false;
    std::vector<Seen> m_kSeen;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kManager;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ToastManagerTest, IdsRunOneThenThreeFourFiveAndStartAgainAfterClearingTheLog)
{
    Counter cleared;
    m_kManager->m_kLogClearedDelegates.Add(ZrDelegate(&cleared, &Counter::Count));
    EXPECT_EQ(Add(), 1u);
    EXPECT_EQ(Add(), 3u);
    EXPECT_EQ(Add(), 4u);
    EXPECT_EQ(Add(), 5u);
    EXPECT_NE(m_kManager->FindToast(4), nullptr);
    EXPECT_EQ(m_kManager->FindToast(2), nullptr);
    m_kManager->ClearLog();
    EXPECT_EQ(cleared.m_uCalls, 1u);
    EXPECT_EQ(ActiveCount(), 0u);
    EXPECT_EQ(Add(), 1u);
}

TEST_F(ToastManagerTest, DisabledToastsAreLoggedAnnouncedAndPostedButNeverActive)
{
    g_bGameDisableToasts = true;
    Counter added;
    m_kManager->m_kToastAddedDelegates.Add(ZrDelegate(&added, &Counter::Count));
    const u32 id = Add(true);
    EXPECT_NE(m_kManager->FindToast(id), nullptr);
    EXPECT_EQ(ActiveCount(), 0u);
    EXPECT_EQ(added.m_uCalls, 1u);
    Dispatch();
    ASSERT_EQ(m_kSeen.size(), 1u);
    EXPECT_EQ(m_kSeen[0].m_iPriority, 0x7ffffffe);
    EXPECT_EQ(m_kSeen[0].m_uParameter, 1u);
}

TEST_F(ToastManagerTest, ARemainingTimeSetToZeroExpiresOnTheNextUpdateEvenWithoutTime)
{
    Counter expired;
    m_kManager->m_kToastExpiredDelegates.Add(ZrDelegate(&expired, &Counter::Count));
    const u32 kept = Add();
    const u32 dismissed = Add();
    Update(0.5f);
    m_kManager->FindToast(dismissed)->m_fRemainingTime = 0.0f;
    Update(0.0f);
    EXPECT_EQ(ActiveCount(), 1u);
    EXPECT_EQ(expired.m_uCalls, 1u);
    Update(0.0f);
    EXPECT_EQ(expired.m_uCalls, 1u);
    // Dismissed toasts stay in the log.
    EXPECT_NE(m_kManager->FindToast(dismissed), nullptr);
    EXPECT_FLOAT_EQ(m_kManager->FindToast(kept)->m_fRemainingTime, ZrToast::ONSCREEN_TIME - 0.5f);
}

TEST_F(ToastManagerTest, AnUnknownNameRaisesAnEmptyToastThatBlocksFastForward)
{
    const u32 id = RaiseDefinedToast(m_kManager.Get(), ZrConstString16(u"NoSuchToast"));
    const ZrToast* toast = m_kManager->FindToast(id);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->m_strText.IsEmpty());
    EXPECT_EQ(toast->m_uIcon, 0u);
    EXPECT_EQ(toast->m_eFunction, ZrToast::NONE);
    EXPECT_EQ(m_kManager->GetDefinitionCount(), 1u);
    Dispatch();
    ASSERT_EQ(m_kSeen.size(), 1u);
    EXPECT_EQ(m_kSeen[0].m_uParameter, 1u);
}

TEST_F(ToastManagerTest, DefinitionFilesKeepTheFirstEventOfANameAndReadTheirSettings)
{
    ASSERT_TRUE(Load("<Event Name=\"Tired\"><Text Id=\"ZR_TEST_TOAST_TEXT\"/><Icon Id=\"ZR_TEST_TOAST_ICON\"/>"
                     "<BlockFastForward value=\"false\"/><Function Name=\"OpenMarketInterface\"/></Event>"
                     "<Event Name=\"Tired\"><Icon Id=\"ZR_TEST_TOAST_ICON\"/></Event>"
                     "<Event Name=\"Look\"><Function Name=\"MoveCameraTo\" Object=\"Stadium\"/></Event>"));
    const ZrToast& tired = m_kManager->GetDefinition(ZrConstString16(u"Tired"));
    EXPECT_TRUE(tired.m_strText == u"Out of energy: %1");
    EXPECT_EQ(tired.m_uIcon, 7u);
    EXPECT_FALSE(tired.m_bBlockFastForward);
    EXPECT_EQ(tired.m_eFunction, ZrToast::OPEN_MARKET_INTERFACE);
    EXPECT_EQ(tired.m_fRemainingTime, 0.0f);

    const ZrToast& look = m_kManager->GetDefinition(ZrConstString16(u"Look"));
    EXPECT_TRUE(look.m_bBlockFastForward);
    auto* focus = dynamic_cast<ZrFocusObjectToastAction*>(look.m_kAction.Get());
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->m_strObjectName == "Stadium");
    EXPECT_EQ(focus->GetManager(), m_kManager.Get());
    EXPECT_EQ(m_kManager->GetDefinitionCount(), 2u);
}

TEST_F(ToastManagerTest, ABadTextKeyIsAWarningAndAMissingIdFailsTheFileButKeepsTheDefinition)
{
    // An open key written by a language file only: reading it with the wrong rights must not end the process.
    ZrSettings::SetString16Value("ZR_TEST_TOAST_LANGUAGE_ONLY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"x"));
    ZrSettings::SetString16Value("ZR_TEST_TOAST_INSTALL_ONLY", ZrSettings::RIGHTS_INSTALL, ZrConstString16(u"x"));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load("<Event Name=\"A\"><Text Id=\"ZR_TEST_TOAST_MISSING\"/></Event>"
                     "<Event Name=\"B\"><Text Id=\"ZR_TEST_TOAST_INSTALL_ONLY\"/><Icon Id=\"ZR_TEST_TOAST_TEXT\"/>"
                     "</Event><Event Name=\"C\"><Text Id=\"ZR_TEST_TOAST_LANGUAGE_ONLY\"/></Event>"));
    EXPECT_TRUE(m_kManager->GetDefinition(ZrConstString16(u"A")).m_strText.IsEmpty());
    EXPECT_TRUE(m_kManager->GetDefinition(ZrConstString16(u"B")).m_strText.IsEmpty());
    EXPECT_EQ(m_kManager->GetDefinition(ZrConstString16(u"B")).m_uIcon, 0u);
    EXPECT_TRUE(m_kManager->GetDefinition(ZrConstString16(u"C")).m_strText == u"x");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrToastManager: "), 3u);

    EXPECT_FALSE(Load("<Event Name=\"D\"><Text/></Event>"));
    EXPECT_EQ(m_kManager->GetDefinitionCount(), 4u);
}

TEST_F(ToastManagerTest, AClickWithoutTheClubGroundsInterfaceRunsTheAction)
{
    u32 executions = 0;
    const u32 id = m_kManager->AddToast(ZrConstString16(u"market"), new CountingAction(m_kManager.Get(), &executions),
                                        0, ZrToast::ONSCREEN_TIME, ZrToast::OPEN_MARKET_INTERFACE, true);
    m_kManager->PerformToastFunction(m_kLevel.Get(), *m_kManager->FindToast(id));
    EXPECT_EQ(executions, 1u);
    m_kManager->PerformToastFunction(nullptr, *m_kManager->FindToast(id));
    EXPECT_EQ(executions, 2u);
}

TEST_F(ToastManagerTest, FocusingWithoutAGroundOrbitControllerLeavesEverythingAsItIs)
{
    ASSERT_TRUE(Load("<Event Name=\"Look\"><Function Name=\"MoveCameraTo\" Object=\"Stadium\"/></Event>"));
    const u32 id = RaiseDefinedToast(m_kManager.Get(), ZrConstString16(u"Look"));
    m_kManager->PerformToastFunction(m_kLevel.Get(), *m_kManager->FindToast(id));
    EXPECT_EQ(m_kManager->GetLogCount(), 1u);
}

TEST_F(ToastManagerTest, ShowToastFindsTheManagerOfTheAnchorsLevel)
{
    EXPECT_EQ(ShowToast(ZrConstString16(u"Any"), m_kLevel.Get()), 1u);
    EXPECT_EQ(ShowToast(ZrConstString16(u"Any"), m_kManager.Get()), 3u);
    EXPECT_EQ(ShowToast(ZrConstString16(u"Any"), nullptr), 0u);
}

TEST_F(ToastManagerTest, TheBundledDefinitionsCoverEveryNameTheCodeRaises)
{
    auto read = [](const char* path) {
        std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + path, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    };
    m_kFiles.Set(u"LanguageToasts.xml", read("/Settings/Language/Toasts.xml"));
    // The file holds both languages' blocks, filtered as the game filters it.
    const ZrLanguageFilterScope filter;
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"LanguageToasts.xml"), ZrSettings::RIGHTS_LANGUAGE));
    m_kFiles.Set(u"BundledToasts.xml", read("/Scripts/Toasts/Toasts.xml"));
    ASSERT_TRUE(m_kManager->GetDefinitionsLoader().LoadFile(ZrPath(u"BundledToasts.xml")));

    const ZrString16 transferMarketDone(g_kGamePhasecontrollerTransfermarketDone);
    const ZrString16 names[] = {
        ZrString16(u"EnergyZero"), ZrString16(u"PunishmentOver"), ZrString16(u"PunishmentExerciseAvailable"),
        ZrString16(u"PlayerJustBought"), ZrString16(u"PressConferenceActivate"),
        ZrString16(u"PressConferenceDeactivate"), ZrString16(u"MeetTheManagerActivate"),
        ZrString16(u"MeetTheManagerDeactivate"), transferMarketDone,
        ZrString16(u"ExclamationMarkGreen"), ZrString16(u"ExclamationMarkYellow"), ZrString16(u"ExclamationMarkRed"),
        ZrString16(u"ExclamationMarkGreenResolved"),
    };
    for (const ZrString16& name : names)
        EXPECT_FALSE(m_kManager->GetDefinition(name).m_strText.IsEmpty());
    EXPECT_EQ(m_kManager->GetDefinitionCount(), std::size(names));
    const ZrString16 filled = m_kManager->GetDefinition(ZrConstString16(u"PunishmentExerciseAvailable"))
                                  .m_strText.Arg(ZrConstString16(u"the gym"));
    EXPECT_TRUE(filled == u"New punishment exercise at the gym");
}
