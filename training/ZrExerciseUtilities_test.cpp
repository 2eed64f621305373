// ZrExerciseUtilities tests: each of the four announcements posts its event with the person and the exercise, whose
// references the data holds until the message is delivered; a post after the events manager began shutting down
// logs one line and leaks nothing.
#include "training/ZrExerciseUtilities.h"

#include "core/ZrLogger.h"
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
