// ZrExerciseUtilities tests: each of the four announcements posts its event with the person and the exercise, whose
// references the data holds until the message is delivered; a post after the events manager began shutting down
// logs one line and leaks nothing; the toasts around the exercises fill their players' names, a number or a text.
#include "training/ZrExerciseUtilities.h"

#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExercise.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Heard
{
    const ZrEventId* m_pId;
    ZrPersonEntity* m_pPerson;
    ZrTrainingExercise* m_pExercise;
};

void Record(void* object, const ZrEventMessage& message)
{
    const auto* data = static_cast<const ZrExerciseEventData*>(message.GetData());
    static_cast<std::vector<Heard>*>(object)->push_back(
        {message.GetEventId(), data ? data->GetPerson() : nullptr, data ? data->GetExercise() : nullptr});
}

using ExerciseUtilitiesTest = ZrTestCareerClub;
} // namespace

TEST_F(ExerciseUtilitiesTest, EachAnnouncementPostsItsEventWithThePersonAndTheExercise)
{
    MakeSquad(1);
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, 18, 1, 0, nullptr, nullptr));
    ZrEventsManager* events = ZrEventsManager::Instance();
    std::vector<Heard> heard;
    ZrEventId* const ids[] = {&g_kEventGamePersonAssignedToExercise, &g_kEventGamePersonStartedExercise,
                              &g_kEventGamePersonEndedExercise, &g_kEventGamePersonUnassignedFromExercise};
    for (ZrEventId* id : ids)
        events->Subscribe(id, ZrEventDelegate{&heard, &Record});
    events->ApplyPendingSubscriptions();
    const i32 references = exercise->GetRefCount();

    ZrExerciseUtilities::PersonAssignedToExercise(Entity(0), exercise.Get());
    ZrExerciseUtilities::PersonStartedExercise(Entity(0), exercise.Get());
    ZrExerciseUtilities::PersonEndedExercise(Entity(0), exercise.Get());
    ZrExerciseUtilities::PersonUnAssignedFromExercise(nullptr, exercise.Get());
    EXPECT_EQ(exercise->GetRefCount(), references + 4) << "each queued message holds the exercise";
    events->DispatchQueuedMessages();
    for (ZrEventId* id : ids)
        events->Unsubscribe(id, ZrEventDelegate{&heard, &Record});
    events->ApplyPendingSubscriptions();

    // Equal priorities: the queue does not promise the order, each event is found by its id.
    ASSERT_EQ(heard.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        u32 found = 0;
        for (const Heard& h : heard) {
            if (h.m_pId != ids[i])
                continue;
            ++found;
            EXPECT_EQ(h.m_pPerson, i < 3 ? static_cast<ZrPersonEntity*>(Entity(0)) : nullptr) << i;
            EXPECT_EQ(h.m_pExercise, exercise.Get()) << i;
        }
        EXPECT_EQ(found, 1u) << i;
    }
    EXPECT_EQ(exercise->GetRefCount(), references) << "delivered, the data let go";
}

TEST_F(ExerciseUtilitiesTest, APostAfterTheShutdownBeganLogsOneLineAndLeaksNothing)
{
    MakeSquad(1);
    ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, 18, 1, 0, nullptr, nullptr));
    const i32 references = exercise->GetRefCount();
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->ShutdownQueue();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrExerciseUtilities::PersonStartedExercise(Entity(0), exercise.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot queue a new message while shutting down.\n"),
              1u);
    EXPECT_EQ(events->GetQueuedCount(), 0u);
    EXPECT_EQ(exercise->GetRefCount(), references);
    // The tests after this one get a working manager again.
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(ExerciseUtilitiesTest, ToastsFillTheirTextWithThePlayersAndValuesAndSelectThePlayer)
{
    MakeSquad(2);
    ZrPlayersDataTable::SetNickName(m_kPlayers[0], ZrString16(u"Brisk"));
    ZrPlayersDataTable::SetNickName(m_kPlayers[1], ZrString16(u"Tallow"));
    ZrRefPtr<ZrToastManager> toasts;
    Attach(toasts);
    toasts->InsertDefinition(ZrString16(u"Trained"), ZrToast());
    toasts->GetDefinition(ZrString16(u"Trained")).m_strText = ZrString16(u"%1 and %2");
    const ZrString16 first = ZrPlayerData(m_kPlayers[0]).GetDisplayShortName();
    const ZrString16 second = ZrPlayerData(m_kPlayers[1]).GetDisplayShortName();
    ASSERT_FALSE(first.IsEmpty() || second.IsEmpty() || first == second);
    const struct
    {
        const char* m_pName;
        u32 (*m_pRaise)(ZrToastManager*, ZrPlayerBaseEntity*, ZrPlayerBaseEntity*);
        ZrString16 m_strText;
        bool m_bInGui;
    } cases[] = {
        {"player, no second", [](ZrToastManager* m, ZrPlayerBaseEntity* p, ZrPlayerBaseEntity*) {
             return RaiseNamedToast(m, ZrString16(u"Trained"), p, nullptr); }, ZrString16(u"%1 and %2").Arg(first), false},
        {"two players", [](ZrToastManager* m, ZrPlayerBaseEntity* p, ZrPlayerBaseEntity* q) {
             return RaiseNamedToast(m, ZrString16(u"Trained"), p, q); }, ZrString16(u"%1 and %2").Arg(first).Arg(second),
         false},
        {"number", [](ZrToastManager* m, ZrPlayerBaseEntity* p, ZrPlayerBaseEntity*) {
             return RaisePlayerNumberToast(m, ZrString16(u"Trained"), p, -12); },
         ZrString16(u"%1 and %2").Arg(first).Arg(ZrString16(u"-12")), false},
        {"text", [](ZrToastManager* m, ZrPlayerBaseEntity* p, ZrPlayerBaseEntity*) {
             return RaisePlayerTextToast(m, ZrString16(u"Trained"), p, ZrString16(u"the gym")); },
         ZrString16(u"%1 and %2").Arg(first).Arg(ZrString16(u"the gym")), true},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.m_pRaise(toasts.Get(), Entity(0), Entity(1)), 0u) << c.m_pName;
        const ZrToast& toast = toasts->m_kLog.back();
        EXPECT_TRUE(toast.m_strText == c.m_strText) << c.m_pName;
        EXPECT_EQ(toast.m_fRemainingTime, 86400.0f) << c.m_pName;
        const auto* select = dynamic_cast<const ZrSelectObjectToastAction*>(toast.m_kAction.Get());
        ASSERT_NE(select, nullptr) << c.m_pName;
        EXPECT_EQ(select->m_pEntity, Entity(0)) << c.m_pName;
        EXPECT_EQ(dynamic_cast<const ZrSelectObjectInGuiToastAction*>(select) != nullptr, c.m_bInGui) << c.m_pName;
    }
    // A target's toast keeps the text and selects the target; without a manager nothing is raised.
    EXPECT_NE(RaiseTargetToast(toasts.Get(), ZrString16(u"Trained"), Entity(1)), 0u);
    EXPECT_TRUE(toasts->m_kLog.back().m_strText == ZrString16(u"%1 and %2"));
    EXPECT_EQ(dynamic_cast<const ZrSelectObjectToastAction*>(toasts->m_kLog.back().m_kAction.Get())->m_pEntity,
              Entity(1));
    EXPECT_EQ(RaiseTargetToast(nullptr, ZrString16(u"Trained"), Entity(1)), 0u);
    EXPECT_EQ(RaisePlayerNumberToast(nullptr, ZrString16(u"Trained"), Entity(0), 1), 0u);
    m_kLevel->DetachComponent(toasts.Get());
}
