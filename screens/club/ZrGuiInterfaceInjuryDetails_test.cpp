// ZrGuiInterfaceInjuryDetails tests: the figure and panel over a widget tree of the layout's names: no injury, the
// days, ordering values of 0, two injuries on one part, the preferred foot, clicks, and units per day of 0.
#include "screens/club/ZrGuiInterfaceInjuryDetails.h"

#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiModule.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Details = ZrGuiInterfaceInjuryDetails;

std::string DetailsUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

template <class T>
T* DetailsAdd(ZrGuiWidget* parent, const char* name)
{
    T* widget = new T();
    widget->SetName(ZrString8(name));
    parent->AddChild(widget);
    return widget;
}

class InjuryDetailsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kRoot = new ZrGuiWindow();
        m_kRoot->SetName(ZrString8("PlayerStatistics"));
        m_pCancel = DetailsAdd<ZrGuiButton>(m_kRoot.Get(), "Cancel");
        m_pName = DetailsAdd<ZrGuiLabel>(m_kRoot.Get(), "PlayerName");
        m_pTitle = DetailsAdd<ZrGuiLabel>(m_kRoot.Get(), "InjuryTitle");
        m_pText = DetailsAdd<ZrGuiLabel>(m_kRoot.Get(), "InjuryText");
        m_pDays = DetailsAdd<ZrGuiLabel>(m_kRoot.Get(), "RecoveryDays");
        m_pBar = DetailsAdd<ZrGuiStatusIndicator>(m_kRoot.Get(), "RecoveryIndicator");
        for (u32 i = 0; i < Details::BODY_PART_COUNT; ++i)
            DetailsAdd<ZrGuiIconButton>(m_kRoot.Get(), Details::GetButtonName(i));
        m_kWindow = new Details(nullptr, nullptr);
    }
    static Details::InjuryRecord Injury(u32 part, u32 seriousness, u32 left, u32 total, u32 ordering,
                                        const char16_t* title = u"Sprain")
    {
        Details::InjuryRecord r;
        r.m_bDefined = true;
        r.m_uBodyPart = part;
        r.m_uSeriousness = seriousness;
        r.m_uUnitsLeft = left;
        r.m_uTotalUnits = total;
        r.m_uOrdering = ordering;
        r.m_strTitle = ZrString16(title);
        r.m_strDescription = ZrString8("ZR_GUI_INJURY_TEST");
        return r;
    }
    u32 ButtonIndex(const char* name) const
    {
        for (u32 i = 0; i < Details::BODY_PART_COUNT; ++i)
            if (std::string(Details::GetButtonName(i)) == name)
                return i;
        return Details::BODY_PART_COUNT;
    }
    u32 ColouredCount() const
    {
        u32 n = 0;
        for (u32 i = 0; i < Details::BODY_PART_COUNT; ++i)
            n += m_kWindow->GetButtonIcon(i) != 0;
        return n;
    }

    ZrRefPtr<ZrGuiWindow> m_kRoot;
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiLabel *m_pName = nullptr, *m_pTitle = nullptr, *m_pText = nullptr, *m_pDays = nullptr;
    ZrGuiStatusIndicator* m_pBar = nullptr;
    ZrRefPtr<Details> m_kWindow;
};
} // namespace

TEST_F(InjuryDetailsTest, NoInjuryShowsAnEmptyFigureAndPanel)
{
    m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"Ole Brand"), 1, {}, 240);
    EXPECT_EQ(DetailsUtf8(m_pName->GetText()), "Ole Brand");
    EXPECT_EQ(ColouredCount(), 0u);
    EXPECT_EQ(m_kWindow->GetShownInjury(), Details::NO_INJURY);
    EXPECT_TRUE(m_pTitle->GetText().IsEmpty());
    EXPECT_TRUE(m_pDays->GetText().IsEmpty());
    for (u32 i = 0; i < Details::BODY_PART_COUNT; ++i)
        EXPECT_EQ(static_cast<u32>(ZrRttiArg::GetIntegerValue(&m_kWindow->GetBodyPartButton(i)->GetUserValue())), Details::NO_INJURY);
    EXPECT_EQ(m_pCancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    m_kWindow->Unbind();
    EXPECT_EQ(m_pCancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
}

TEST_F(InjuryDetailsTest, TheMostRecentInjuryFillsThePanelWithItsDaysAndShare)
{
    m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"A"), 0,
                    {Injury(ZrInjuryManager::CATEGORY_HEAD, 0, 100, 400, 1, u"Bump"),
                     Injury(ZrInjuryManager::CATEGORY_NECK, 2, 250, 1000, 2, u"Whiplash")},
                    240);
    EXPECT_EQ(m_kWindow->GetShownInjury(), 1u);
    EXPECT_EQ(DetailsUtf8(m_pTitle->GetText()), "Whiplash");
    EXPECT_EQ(std::string(m_pText->GetTextKey().CStr()), "ZR_GUI_INJURY_TEST");
    EXPECT_EQ(DetailsUtf8(m_pDays->GetText()), "2") << "250 units at 240 a day";
    EXPECT_EQ(m_pBar->GetValue(), m_pBar->GetMinimum() + (m_pBar->GetMaximum() - m_pBar->GetMinimum()) / 4);
    EXPECT_EQ(m_kWindow->GetButtonIcon(ButtonIndex("ButtonHead")), 1u);
    EXPECT_EQ(m_kWindow->GetButtonIcon(ButtonIndex("ButtonNeck")), 3u);

    // A click on the head shows the other one.
    m_kWindow->ShowInjury(m_kWindow->GetBodyPartButton(ButtonIndex("ButtonHead")));
    EXPECT_EQ(DetailsUtf8(m_pTitle->GetText()), "Bump");
    EXPECT_EQ(DetailsUtf8(m_pDays->GetText()), "1");
    // A button with no injury leaves the panel.
    m_kWindow->ShowInjury(m_kWindow->GetBodyPartButton(ButtonIndex("ButtonIllness")));
    EXPECT_EQ(DetailsUtf8(m_pTitle->GetText()), "Bump");
    m_kWindow->ShowInjury(nullptr);
}

TEST_F(InjuryDetailsTest, OrderingValuesOfZeroColourTheFigureButLeaveThePanelEmpty)
{
    m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"A"), 0,
                    {Injury(ZrInjuryManager::CATEGORY_HEAD, 1, 10, 10, 0), Injury(ZrInjuryManager::CATEGORY_INTERNAL, 0, 5, 5, 0)},
                    240);
    EXPECT_EQ(ColouredCount(), 2u);
    EXPECT_EQ(m_kWindow->GetShownInjury(), Details::NO_INJURY);
    EXPECT_TRUE(m_pTitle->GetText().IsEmpty());
}

TEST_F(InjuryDetailsTest, TheLaterOfTwoInjuriesOnOnePartIsShownThere)
{
    Details::InjuryRecord undefined = Injury(ZrInjuryManager::CATEGORY_UPPER_BODY, 0, 1, 1, 0);
    undefined.m_bDefined = false;
    m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"A"), 0,
                    {Injury(ZrInjuryManager::CATEGORY_HEAD, 2, 10, 10, 5), Injury(ZrInjuryManager::CATEGORY_HEAD, 0, 5, 5, 1),
                     undefined, Injury(999, 2, 1, 1, 0)},
                    240);
    const ZrGuiIconButton* head = m_kWindow->GetBodyPartButton(ButtonIndex("ButtonHead"));
    EXPECT_EQ(m_kWindow->GetButtonIcon(ButtonIndex("ButtonHead")), 1u) << "the later one's seriousness 0";
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&head->GetUserValue()), 1);
    EXPECT_EQ(ColouredCount(), 1u) << "an undefined injury and an unknown body part show nowhere";
    EXPECT_EQ(m_kWindow->GetShownInjury(), 0u) << "the most recent one was shown when its turn came";
}

TEST_F(InjuryDetailsTest, SidedPartsFollowThePreferredFoot)
{
    struct Row
    {
        u32 m_uPart;
        u32 m_uFoot;
        const char* m_pButton;
    };
    const Row rows[] = {
        {ZrInjuryManager::CATEGORY_FOOT, 1, "ButtonLeftFoot"},       {ZrInjuryManager::CATEGORY_FOOT, 0, "ButtonRightFoot"},
        {ZrInjuryManager::CATEGORY_FOOT, 2, "ButtonRightFoot"},      {ZrInjuryManager::CATEGORY_ARM, 1, "ButtonLeftShoulder"},
        {ZrInjuryManager::CATEGORY_HAND, 3, "ButtonRightHand"},      {ZrInjuryManager::CATEGORY_LEG, 1, "ButtonLeftThigh"},
        {ZrInjuryManager::CATEGORY_INTERNAL, 1, "ButtonIllness"},    {ZrInjuryManager::CATEGORY_UPPER_BODY, 0, "ButtonUpperBody"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Details::BodyPartButton(row.m_uPart, row.m_uFoot), ButtonIndex(row.m_pButton)) << row.m_pButton;
        m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"A"), row.m_uFoot, {Injury(row.m_uPart, 1, 1, 1, 1)}, 240);
        EXPECT_EQ(m_kWindow->GetButtonIcon(ButtonIndex(row.m_pButton)), 2u) << row.m_pButton;
        EXPECT_EQ(ColouredCount(), 1u);
    }
    EXPECT_EQ(Details::BodyPartButton(3, 1), Details::NO_BUTTON);
    EXPECT_EQ(Details::SeriousnessIcon(7), 0u);
}

TEST_F(InjuryDetailsTest, UnitsPerDayOfZeroDivideByOne)
{
    EXPECT_EQ(Details::DaysLeft(250, 240), 2u);
    EXPECT_EQ(Details::DaysLeft(240, 240), 1u);
    EXPECT_EQ(Details::DaysLeft(0, 240), 0u);
    EXPECT_EQ(Details::DaysLeft(7, 0), 7u);
    const f32 kept = g_fPhysioterapistInjurySessionDuration;
    g_fPhysioterapistInjurySessionDuration = 0.0f;
    EXPECT_EQ(ZrInjuryManager::GetUnitsPerDay(), 1u) << "a session length of 0";
    g_fPhysioterapistInjurySessionDuration = 1.0e9f;
    EXPECT_EQ(ZrInjuryManager::GetUnitsPerDay(), 1u) << "a day shorter than a session";
    g_fPhysioterapistInjurySessionDuration = kept;
    EXPECT_EQ(ZrInjuryManager::GetUnitsPerDay(), 240u);
}

TEST_F(InjuryDetailsTest, TheManagersEntriesAreCopiedInOrderWithTheirDefinitions)
{
    ZrRefPtr<ZrInjuryManager> manager(new ZrInjuryManager());
    ZrRefPtr<ZrPlayerBaseEntity> a(new ZrPlayerBaseEntity()), b(new ZrPlayerBaseEntity());
    auto entry = [](ZrPlayerBaseEntity* p, u32 units) {
        ZrInjuryManager::InjuredPlayer e;
        e.m_kEntity = p;
        e.m_kInjuryId = ZrLabel8("Unknown kind");
        e.m_uUnitsToInjuryEnd = units;
        e.m_uTotalInjuryUnits = units * 2;
        return e;
    };
    manager->AddInjuredPlayer(entry(a.Get(), 10));
    manager->AddInjuredPlayer(entry(b.Get(), 20));
    manager->AddInjuredPlayer(entry(a.Get(), 30));
    const auto copied = Details::CopyInjuries(manager.Get(), a.Get());
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].m_uUnitsLeft, 10u);
    EXPECT_EQ(copied[0].m_uTotalUnits, 20u);
    EXPECT_EQ(copied[0].m_uOrdering, 1u);
    EXPECT_EQ(copied[1].m_uOrdering, 3u);
    EXPECT_FALSE(copied[1].m_bDefined);
    EXPECT_EQ(Details::PickMostRecent(copied), 1u);
    EXPECT_TRUE(Details::CopyInjuries(nullptr, a.Get()).empty());
}

TEST_F(InjuryDetailsTest, AnIconNumberWrittenByKeyBeforeTheWindowFillsIsTheIconItShows)
{
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_INJURY_BODY_PART_RED", ZrSettings::RIGHTS_CONFIG, 9));
    m_kWindow->Fill(m_kRoot.Get(), ZrString16(u"A"), 0, {Injury(ZrInjuryManager::CATEGORY_NECK, 2, 250, 1000, 2)},
                    240);
    EXPECT_EQ(m_kWindow->GetButtonIcon(ButtonIndex("ButtonNeck")), 9u);
    ASSERT_TRUE(ZrSettings::SetUint("ZR_GUI_MI_INJURY_BODY_PART_RED", ZrSettings::RIGHTS_CONFIG, 3));
    m_kWindow->Unbind();
}
