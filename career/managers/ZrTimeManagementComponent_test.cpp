// ZrTimeManagementComponent_test: where the clock of each club day and match day is placed.
#include "career/managers/ZrTimeManagementComponent.h"

#include "career/settings/ZrCareerManagerSettings.h"
#include "data/ZrStatusData.h"
#include "tests/ZrTestCareerClub.h"

namespace
{
class ClockTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(1);
        m_kTimer = new ZrGameTimer();
        m_kTimer->SetLastSeasonDate(ZrDate(2032, 6, 20));
        m_kTimer->SetStartDate(ZrDate(2031, 7, 1, 12, 0));
        m_kTimer->SetDate(ZrDate(2031, 7, 1, 12, 0));
        m_uDivision = AddDivision();
        const u32 rival = AddSquad(u"Ostmark");
        Enter(m_uDivision, m_uSquad);
        Enter(m_uDivision, rival);
        m_uCalendar = AddCalendar(m_uDivision, 2031);
        m_uRival = rival;
    }
    void TearDown() override
    {
        if (m_kClock)
            m_kLevel->DetachComponent(m_kClock.Get());
        ZrTestCareerClub::TearDown();
    }
    // Attaches a clock over the timer, as the level screen does.
    void AttachClock()
    {
        m_kClock = new ZrTimeManagementComponent();
        m_kClock->SetGameTimer(m_kTimer.Get());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kClock.Get()));
    }
    void Match(const ZrDate& date) { AddMatch(m_uCalendar, date, 1, m_uSquad, m_uRival); }
    static ZrDate StatusDate()
    {
        ZrDate date;
        ZrStatusData::GetCurrentDate(&date);
        return date;
    }

    ZrRefPtr<ZrGameTimer> m_kTimer;
    ZrRefPtr<ZrTimeManagementComponent> m_kClock;
    u32 m_uDivision = 0;
    u32 m_uCalendar = 0;
    u32 m_uRival = 0;
};
} // namespace

TEST_F(ClockTest, ACareerStartsTwoDaysBeforeTheFirstMatchAtNine)
{
    Match(ZrDate(2031, 8, 20, 15, 0));
    Match(ZrDate(2031, 8, 10, 15, 0));
    AttachClock();
    const ZrDate expected(2031, 8, 8, 9, 0);
    EXPECT_TRUE(m_kTimer->GetDate() == expected) << ZrNarrow(m_kTimer->GetDate().ToText()).CStr();
    EXPECT_TRUE(m_kTimer->GetStartDate() == expected);
    EXPECT_FLOAT_EQ(m_kTimer->GetSeconds(), 0.0f);
    EXPECT_TRUE(StatusDate() == expected);
    EXPECT_TRUE(m_kClock->IsFirstDay());
    EXPECT_TRUE(m_kClock->GetDate() == expected);
}

TEST_F(ClockTest, ALaterClubDayRunsTheDayBeforeTheNextMatchAtEight)
{
    Match(ZrDate(2031, 8, 10, 15, 0));
    Match(ZrDate(2031, 8, 17, 15, 0));
    m_kTimer->SetDate(ZrDate(2031, 8, 11, 20, 0));
    m_kPhases->SwitchPhase();
    AttachClock();
    EXPECT_TRUE(m_kTimer->GetDate() == ZrDate(2031, 8, 16, 8, 0)) << ZrNarrow(m_kTimer->GetDate().ToText()).CStr();
    EXPECT_TRUE(m_kTimer->GetStartDate() == ZrDate(2031, 8, 16, 8, 0));
}

TEST_F(ClockTest, AfterTheLastMatchTheClubDayIsTheSeasonsLastDay)
{
    Match(ZrDate(2031, 8, 10, 15, 0));
    m_kTimer->SetDate(ZrDate(2031, 8, 11, 20, 0));
    m_kPhases->SwitchPhase();
    AttachClock();
    EXPECT_TRUE(m_kTimer->GetDate() == ZrDate(2032, 6, 20, 8, 0)) << ZrNarrow(m_kTimer->GetDate().ToText()).CStr();
}

TEST_F(ClockTest, WithoutAFirstMatchTheTimerStays)
{
    // The Status row takes the default date as its column stores it.
    ZrStatusData::SetCurrentDate(ZrDate());
    const ZrDate stored = StatusDate();
    ZrStatusData::SetCurrentDate(ZrDate(2031, 7, 1));
    const ZrDate before = m_kTimer->GetDate();
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    AttachClock();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Failed to find first user match"), 1u);
    EXPECT_TRUE(m_kTimer->GetDate() == before);
    EXPECT_TRUE(StatusDate() == stored);
}

TEST_F(ClockTest, AMatchDayMovesTheClockToTheMatch)
{
    Match(ZrDate(2031, 8, 10, 15, 0));
    m_kTimer->SetDate(ZrDate(2031, 8, 9, 8, 0));
    const ZrDate start = m_kTimer->GetStartDate();
    m_kPhases->SwitchPhase();
    m_kPhases->m_eDayType = ZrPhaseDirector::DAYTYPE_MATCH;
    AttachClock();
    EXPECT_TRUE(m_kTimer->GetDate() == ZrDate(2031, 8, 10, 15, 0));
    EXPECT_TRUE(m_kTimer->GetStartDate() == start);
    // No further match: one line, the clock stays.
    m_kLevel->DetachComponent(m_kClock.Get());
    m_kTimer->SetDate(ZrDate(2031, 9, 1));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    AttachClock();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Failed to find match date"), 1u);
    EXPECT_TRUE(m_kTimer->GetDate() == ZrDate(2031, 9, 1));
}
