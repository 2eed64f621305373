// ZrPromisesDirector_test: the judgement of each kind of promise in single precision, expiry, the messages and the
// saved list.
#include "career/managers/ZrPromisesDirector.h"

#include "ai/ZrGomapMessageManager.h"
#include "io/ZrMemStream.h"
#include "tests/ZrTestCareerClub.h"

namespace
{
class PromisesDirectorTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrGomapMessageManager::Get().Clear();
    }
    static u32 Mask(u32 topic, u32 kind) { return topic | kind << 16; }
    u32 NotKept(const ZrPlayerBaseEntity* player) const
    {
        return ZrGomapMessageManager::Get().CountSent(ZrLabel8("PromiseNotKept"), player);
    }
    ZrRefPtr<ZrPromisesDirector> m_kPromises;
};
} // namespace

TEST_F(PromisesDirectorTest, EachKindIsJudgedAgainstItsThreshold)
{
    using P = ZrPromisesDirector;
    struct Row
    {
        u32 m_uKind;
        f32 m_fStart;
        f32 m_fNow;
        bool m_bKept;
    };
    const Row rows[] = {
        {P::PROMISE_BETTER, 0.5f, 0.6f, false}, {P::PROMISE_BETTER, 0.5f, 0.61f, true},
        {P::PROMISE_WORSE, 0.5f, 0.39f, true},  {P::PROMISE_WORSE, 0.5f, 0.45f, false},
        {P::PROMISE_CHANGE, 0.5f, 0.39f, true}, {P::PROMISE_CHANGE, 0.5f, 0.61f, true},
        {P::PROMISE_CHANGE, 0.5f, 0.55f, false}, {P::PROMISE_NO_CHANGE, 0.5f, 0.54f, true},
        {P::PROMISE_NO_CHANGE, 0.5f, 0.46f, true}, {P::PROMISE_NO_CHANGE, 0.5f, 0.56f, false},
        {0x03, 0.5f, 0.9f, false},              {0x03, 0.5f, 0.5f, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(P::IsKept(Mask(P::TOPIC_TRAINER_TALK, row.m_uKind), row.m_fStart, row.m_fNow), row.m_bKept)
            << row.m_uKind << " " << row.m_fNow;
}

TEST_F(PromisesDirectorTest, PromisesAreJudgedWhenTheyExpire)
{
    MakeSquad(2);
    ZrPromisesDirector* promises = Attach(m_kPromises);
    const u32 user = UserPlayer(0);
    ZrUserPlayersDataTable::SetTrainerTrainIntensity(user, 0.5f);
    const u32 better = Mask(ZrPromisesDirector::TOPIC_TRAINER_TRAIN_INTENSITY, ZrPromisesDirector::PROMISE_BETTER);
    promises->MakePromise(Entity(0), better, 2);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("GoodPromiseMade"), Entity(0)), 1u);
    ASSERT_EQ(promises->m_kPromisesContainer.size(), 1u);
    EXPECT_FLOAT_EQ(promises->m_kPromisesContainer[0].m_fPsychologyValue, 0.5f);
    // A 0-day promise is judged at once by a forced check; the 2-day one waits.
    promises->MakePromise(Entity(1), Mask(ZrPromisesDirector::TOPIC_TRAINER_TALK, ZrPromisesDirector::PROMISE_WORSE), 0);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("BadPromiseMade"), Entity(1)), 1u);
    promises->PerformExpiryChecks(true);
    EXPECT_EQ(NotKept(Entity(1)), 1u);
    ASSERT_EQ(promises->m_kPromisesContainer.size(), 1u);

    // Two days and a second later the intensity rose enough: kept, and gone from the list.
    ZrUserPlayersDataTable::SetTrainerTrainIntensity(user, 0.61f);
    Game()->m_kDate.AddDifference(ZrDateDifference(2 * 86400 + 1));
    Deliver(&g_kEventGamePlayersLoaded);
    EXPECT_EQ(NotKept(Entity(0)), 0u);
    EXPECT_TRUE(promises->m_kPromisesContainer.empty());

    // The same promise broken at 0.6.
    promises->MakePromise(Entity(0), better, 1);
    ZrUserPlayersDataTable::SetTrainerTrainIntensity(user, 0.71f);
    Game()->m_kDate.AddDifference(ZrDateDifference(86400 + 1));
    promises->PerformExpiryChecks(false);
    EXPECT_EQ(NotKept(Entity(0)), 1u);
}

TEST_F(PromisesDirectorTest, AnUnknownPlayerGivesZeroWithOneLine)
{
    MakeSquad(1);
    ZrPromisesDirector* promises = Attach(m_kPromises);
    ZrPromisesDirector::PromisesEntry entry;
    entry.m_kEntityLabel = ZrLabel8("Nobody");
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FLOAT_EQ(promises->GetRelatedPsychologyValue(entry, ZrPromisesDirector::TOPIC_TRAINER_TALK), 0.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "could not find a player with the requested label"), 1u);
    // Topics by period and action read their own columns.
    const u32 user = UserPlayer(0);
    ZrUserPlayersDataTable::SetTacticsShort(user, 0.25f);
    ZrUserPlayersDataTable::SetTacticsLong(user, 0.75f);
    ZrUserPlayersDataTable::SetTrainerFeedbackShortMatch(user, 0.125f);
    EXPECT_FLOAT_EQ(ZrPromisesDirector::ReadTopic(user, u32(ZrPromisesDirector::TOPIC_TACTICS) | ZrPromisesDirector::PERIOD_SHORT),
                    0.25f);
    EXPECT_FLOAT_EQ(ZrPromisesDirector::ReadTopic(user, ZrPromisesDirector::TOPIC_TACTICS), 0.75f);
    EXPECT_FLOAT_EQ(ZrPromisesDirector::ReadTopic(user, u32(ZrPromisesDirector::TOPIC_TRAINER_FEEDBACK) |
                                                            ZrPromisesDirector::PERIOD_SHORT |
                                                            ZrPromisesDirector::ACTION_MATCH),
                    0.125f);
    EXPECT_FLOAT_EQ(ZrPromisesDirector::ReadTopic(user, 4), 0.0f);
}

TEST_F(PromisesDirectorTest, PromisesRoundTripThroughTheSavedList)
{
    MakeSquad(1);
    ZrPromisesDirector* promises = Attach(m_kPromises);
    promises->MakePromise(Entity(0), Mask(ZrPromisesDirector::TOPIC_PUNISHMENT, ZrPromisesDirector::PROMISE_CHANGE), 3);
    promises->MakePromise(Entity(0), Mask(ZrPromisesDirector::TOPIC_TACTICS, ZrPromisesDirector::PROMISE_NO_CHANGE), 5);
    promises->m_kPromisesContainer[1].m_fPsychologyValue = 0.375f;
    ZrMemStream stream;
    ASSERT_TRUE(promises->SavePromises(stream));
    EXPECT_EQ(stream.GetSize(), 4u + 2u * 28u);
    stream.Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
    ZrRefPtr<ZrPromisesDirector> loaded(new ZrPromisesDirector());
    ASSERT_TRUE(loaded->LoadPromises(stream));
    ASSERT_EQ(loaded->m_kPromisesContainer.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const auto& a = promises->m_kPromisesContainer[i];
        const auto& b = loaded->m_kPromisesContainer[i];
        EXPECT_EQ(a.m_kEntityLabel.m_uValue, b.m_kEntityLabel.m_uValue);
        EXPECT_EQ(a.m_uParamMask, b.m_uParamMask);
        EXPECT_EQ(a.m_fPsychologyValue, b.m_fPsychologyValue);
        EXPECT_TRUE(a.m_kStartingDate == b.m_kStartingDate);
        EXPECT_TRUE(a.m_kExpiryDate == b.m_kExpiryDate);
    }
    // A short stream or a count past the bound is refused with one line.
    const u32 huge = ZrPromisesDirector::MAX_SAVED_PROMISES + 1;
    ZrMemStream oversized(&huge, sizeof(huge));
    EXPECT_FALSE(loaded->LoadPromises(oversized));
    const u8 truncated[] = {1, 0, 0, 0, 9, 9};
    ZrMemStream shortStream(truncated, sizeof(truncated));
    EXPECT_FALSE(loaded->LoadPromises(shortStream));
    EXPECT_EQ(loaded->m_kPromisesContainer.size(), 2u);
}
