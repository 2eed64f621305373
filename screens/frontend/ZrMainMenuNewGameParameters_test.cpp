// ZrMainMenuNewGameParameters tests: which setters raise which events in which order, the per-player rule, the
// assignment through the setters, the copy, the reset, and creation through the descriptors.
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include "rtti/ZrRttiClass.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{
using P = ZrMainMenuNewGameParameters;
using W = ZrMainMenuNewGameParametersWithEvents;
// An event raised without an index.
constexpr i64 NO_INDEX = -1;

// Listens to every event of one parameters object and records {event, index} in order.
class EventRecorder
{
public:
    explicit EventRecorder(W& parameters) : m_pParameters(&parameters)
    {
        for (u32 e = 0; e < W::EVENT_COUNT; ++e) {
            m_aSlots[e] = {this, e};
            parameters.GetEvent(W::EEvent(e)).Add(ZrDelegate(&m_aSlots[e], &OnEvent));
        }
    }
    ~EventRecorder()
    {
        for (u32 e = 0; e < W::EVENT_COUNT; ++e)
            m_pParameters->GetEvent(W::EEvent(e)).Remove(ZrDelegate(&m_aSlots[e], &OnEvent));
    }

    std::vector<std::pair<u32, i64>> m_kEvents;
    const void* m_pLastSender = nullptr;

private:
    struct Slot
    {
        EventRecorder* m_pOwner;
        u32 m_uEvent;
    };
    static void OnEvent(void* slot, void* sender, void* index)
    {
        Slot& s = *static_cast<Slot*>(slot);
        s.m_pOwner->m_pLastSender = sender;
        s.m_pOwner->m_kEvents.push_back({s.m_uEvent, index ? i64(*static_cast<u32*>(index)) : NO_INDEX});
    }

    W* m_pParameters;
    Slot m_aSlots[W::EVENT_COUNT];
};

using Events = std::vector<std::pair<u32, i64>>;

class NewGameParametersTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};

void FillKit(u8* kit, u8 value)
{
    std::memset(kit, value, P::KIT_BYTES);
}
} // namespace

TEST_F(NewGameParametersTest, AFreshRecordHoldsTheInitialValues)
{
    W w;
    EXPECT_TRUE(w.m_kTeam.IsEmpty());
    EXPECT_EQ(w.m_uPlayerCount, 0u);
    EXPECT_TRUE(w.m_kDatabasePath.IsEmpty());
    for (const P::Player& player : w.m_aPlayers) {
        EXPECT_EQ(player.m_kBirthDate.m_uDate, 97517568u);
        EXPECT_EQ(player.m_uPreferredFoot, 2u);
        EXPECT_EQ(player.m_uHeight, 0u);
        EXPECT_TRUE(player.m_kRow.IsEmpty());
    }
    // Construction zeroes the working state; the reset values come with Reset.
    EXPECT_EQ(w.m_uEditedPortion, 0u);
    EXPECT_EQ(w.m_iEditedLayer, 0);
    EXPECT_EQ(w.m_uEditedPortions, 0u);
}

TEST_F(NewGameParametersTest, AnEqualValueRaisesNothing)
{
    W w;
    EventRecorder recorder(w);
    w.SetTeamName(ZrConstString16(u"Riverside Rovers"));
    w.SetTeamName(ZrString16(u"Riverside Rovers"));
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_TEAM_NAME_CHANGED, NO_INDEX}}));
    EXPECT_EQ(recorder.m_pLastSender, &w);
    EXPECT_TRUE(w.m_strTeamName == ZrString16(u"Riverside Rovers"));

    u8 kit[P::KIT_BYTES];
    FillKit(kit, 0x3C);
    recorder.m_kEvents.clear();
    w.SetKit(2, kit);
    u8 same[P::KIT_BYTES];
    std::memcpy(same, kit, sizeof(same));
    w.SetKit(2, same);
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_KIT_CHANGED, 2}}));
    // One byte differs at the end: compared over all 100 bytes.
    same[P::KIT_BYTES - 1] ^= 1;
    w.SetKit(2, same);
    EXPECT_EQ(recorder.m_kEvents.size(), 2u);
    EXPECT_EQ(w.m_aKits[2][P::KIT_BYTES - 1], same[P::KIT_BYTES - 1]);

    // The default kits and defaults restored are stored without an event.
    recorder.m_kEvents.clear();
    w.SetDefaultKit(1, kit);
    w.SetDefaultsRestored(true);
    EXPECT_TRUE(recorder.m_kEvents.empty());
    EXPECT_EQ(w.m_aDefaultKits[1][0], 0x3C);
    EXPECT_TRUE(w.m_bDefaultsRestored);
}

TEST_F(NewGameParametersTest, ANewNationForgetsTheDivisionAndTheTeam)
{
    W w;
    w.SetNation({0x100, 8});
    w.SetDivision(4);
    w.SetTeam({0x200, 16});
    EventRecorder recorder(w);
    w.SetNation({0x300, 8});
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_TEAM_CHANGED, NO_INDEX},
                                          {W::EVENT_DIVISION_CHANGED, NO_INDEX},
                                          {W::EVENT_NATION_CHANGED, NO_INDEX}}));
    EXPECT_EQ(w.m_uDivision, 0u);
    EXPECT_TRUE(w.m_kTeam.IsEmpty());
    EXPECT_EQ(w.m_kNation.m_uRecord, 0x300u);

    // A new division forgets the team only; a team raises its own event only.
    w.SetDivision(2);
    w.SetTeam({0x200, 16});
    recorder.m_kEvents.clear();
    w.SetDivision(3);
    EXPECT_EQ(recorder.m_kEvents,
              (Events{{W::EVENT_TEAM_CHANGED, NO_INDEX}, {W::EVENT_DIVISION_CHANGED, NO_INDEX}}));
    recorder.m_kEvents.clear();
    w.SetTeam({0x200, 16});
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_TEAM_CHANGED, NO_INDEX}}));
    EXPECT_EQ(w.m_uDivision, 3u);
}

TEST_F(NewGameParametersTest, APlayerBeyondTheCountIsStoredSilentlyAndNeverReplayed)
{
    W w;
    w.SetPlayerCount(3);
    EventRecorder recorder(w);
    w.SetPlayerSurname(5, ZrConstString16(u"Okonkwo"));
    EXPECT_TRUE(recorder.m_kEvents.empty());
    EXPECT_TRUE(w.m_aPlayers[5].m_strSurname == ZrString16(u"Okonkwo"));
    w.SetPlayerCount(6);
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_PLAYER_COUNT_CHANGED, NO_INDEX}}));

    // Within the count every per-player setter raises its own event with the index.
    recorder.m_kEvents.clear();
    w.SetPlayerRow(5, {0x400, 24});
    w.SetPlayerFirstName(5, ZrConstString16(u"Ade"));
    w.SetPlayerSurname(5, ZrConstString16(u"Okonkwo"));
    w.SetPlayerNickName(5, ZrConstString16(u"Ace"));
    w.SetPlayerNationality(5, {0x500, 8});
    w.SetPlayerPreferredFoot(5, 1);
    w.SetPlayerBirthDate(5, ZrDate(1999, 3, 14));
    w.SetPlayerHeight(5, 183);
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_PLAYER_ROW_CHANGED, 5},
                                          {W::EVENT_PLAYER_FIRST_NAME_CHANGED, 5},
                                          {W::EVENT_PLAYER_NICK_NAME_CHANGED, 5},
                                          {W::EVENT_PLAYER_NATIONALITY_CHANGED, 5},
                                          {W::EVENT_PLAYER_PREFERRED_FOOT_CHANGED, 5},
                                          {W::EVENT_PLAYER_BIRTH_DATE_CHANGED, 5},
                                          {W::EVENT_PLAYER_HEIGHT_CHANGED, 5}}));
    EXPECT_EQ(w.m_aPlayers[5].m_uHeight, 183u);
    EXPECT_TRUE(w.m_aPlayers[5].m_kBirthDate == ZrDate(1999, 3, 14));
}

TEST_F(NewGameParametersTest, OutOfRangeInputChangesNothing)
{
    W w;
    EventRecorder recorder(w);
    u8 kit[P::KIT_BYTES];
    FillKit(kit, 7);
    w.SetPlayerCount(P::MAX_PLAYERS + 1);
    w.SetPlayerHeight(P::MAX_PLAYERS, 190);
    w.SetKit(P::KIT_COUNT, kit);
    w.SetDefaultKit(P::KIT_COUNT, kit);
    w.SetKit(0, nullptr);
    w.SetLogo(nullptr);
    w.SetCurrentLogo(nullptr);
    w.SetCurrentKit(nullptr);
    EXPECT_TRUE(recorder.m_kEvents.empty());
    EXPECT_EQ(w.m_uPlayerCount, 0u);
    w.SetPlayerCount(P::MAX_PLAYERS);
    EXPECT_EQ(w.m_uPlayerCount, P::MAX_PLAYERS);
}

TEST_F(NewGameParametersTest, AssignmentGoesThroughTheSetters)
{
    W source;
    source.SetNation({0x100, 8});
    source.SetDivision(2);
    source.SetTeam({0x200, 16});
    source.SetTeamName(ZrConstString16(u"Harbour Town"));
    source.SetPlayerCount(2);
    source.SetPlayerSurname(1, ZrConstString16(u"Lindqvist"));
    source.SetPlayerSurname(0, ZrConstString16(u"Ferreira"));
    source.SetCurrentKitIndex(1);
    u8 kit[P::KIT_BYTES];
    FillKit(kit, 0x11);
    source.SetDefaultKit(1, kit);
    FillKit(kit, 0x22);
    source.SetDefaultKit(2, kit);
    source.SetDefaultsRestored(true);
    source.m_kDatabasePath = ZrPath(u"Users\\first.db");

    W target;
    target.SetNation({0x100, 8});
    target.SetDivision(5);
    target.SetPlayerSurname(1, ZrConstString16(u"Lindqvist"));
    target.m_kDatabasePath = ZrPath(u"Users\\own.db");
    EventRecorder recorder(target);
    target = source;

    // Same nation: nothing. The division differs (clearing a team already null raises nothing), then the team.
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_DIVISION_CHANGED, NO_INDEX},
                                          {W::EVENT_TEAM_CHANGED, NO_INDEX},
                                          {W::EVENT_TEAM_NAME_CHANGED, NO_INDEX},
                                          {W::EVENT_PLAYER_COUNT_CHANGED, NO_INDEX},
                                          {W::EVENT_PLAYER_SURNAME_CHANGED, 0},
                                          {W::EVENT_CURRENT_KIT_INDEX_CHANGED, NO_INDEX}}));
    EXPECT_EQ(target.m_uDivision, 2u);
    EXPECT_EQ(target.m_kTeam.m_uRecord, 0x200u);
    EXPECT_TRUE(target.m_aPlayers[0].m_strSurname == ZrString16(u"Ferreira"));
    // Only the default kit at the source's current kit index; neither defaults restored nor the path.
    EXPECT_EQ(target.m_aDefaultKits[1][0], 0x11);
    EXPECT_EQ(target.m_aDefaultKits[2][0], 0);
    EXPECT_FALSE(target.m_bDefaultsRestored);
    EXPECT_TRUE(target.m_kDatabasePath == ZrPath(u"Users\\own.db"));

    // Assigning again changes nothing.
    recorder.m_kEvents.clear();
    target = source;
    EXPECT_TRUE(recorder.m_kEvents.empty());

    // The base record's assignment keeps the path too.
    P plain;
    plain.m_kDatabasePath = ZrPath(u"Users\\plain.db");
    plain = source;
    EXPECT_EQ(plain.m_uDivision, 2u);
    EXPECT_TRUE(plain.m_strTeamName == ZrString16(u"Harbour Town"));
    EXPECT_TRUE(plain.m_kDatabasePath == ZrPath(u"Users\\plain.db"));
}

TEST_F(NewGameParametersTest, ACopyStartsWithoutDefaultKitsPathOrListeners)
{
    W source;
    source.Reset();
    source.SetTeamName(ZrConstString16(u"Northgate"));
    source.SetNation({0x100, 8});
    u8 kit[P::KIT_BYTES];
    FillKit(kit, 0x5A);
    source.SetKit(3, kit);
    source.SetCurrentKit(kit);
    source.SetDefaultKit(0, kit);
    source.SetDefaultsRestored(true);
    source.SetEditedLayer(2);
    source.SetCompanionKitsMade(true);
    source.m_kDatabasePath = ZrPath(u"Users\\first.db");
    EventRecorder recorder(source);

    W copy(source);
    EXPECT_TRUE(copy.m_strTeamName == ZrString16(u"Northgate"));
    EXPECT_EQ(copy.m_kNation.m_uRecord, 0x100u);
    EXPECT_EQ(copy.m_aKits[3][0], 0x5A);
    EXPECT_EQ(copy.m_aCurrentKit[0], 0x5A);
    EXPECT_EQ(copy.m_iEditedLayer, 2);
    EXPECT_EQ(copy.m_uEditedPortion, u32(W::PORTION_LOGO));
    EXPECT_TRUE(copy.m_bCompanionKitsMade);
    EXPECT_EQ(copy.m_aDefaultKits[0][0], 0);
    EXPECT_FALSE(copy.m_bDefaultsRestored);
    EXPECT_TRUE(copy.m_kDatabasePath.IsEmpty());
    for (u32 e = 0; e < W::EVENT_COUNT; ++e)
        EXPECT_EQ(copy.GetEvent(W::EEvent(e)).GetCount(), 0u) << e;
    copy.SetTeamName(ZrConstString16(u"Elsewhere"));
    EXPECT_TRUE(recorder.m_kEvents.empty());

    P plainCopy(source);
    EXPECT_TRUE(plainCopy.m_kDatabasePath.IsEmpty());
    EXPECT_EQ(plainCopy.m_aKits[3][0], 0x5A);
}

TEST_F(NewGameParametersTest, ResetWritesTheResetValuesInOrderThroughTheSetters)
{
    W w;
    w.SetNation({0x100, 8});
    w.SetDivision(1);
    w.SetTeam({0x200, 16});
    w.SetSpareName(ZrConstString16(u"Manager"));
    w.SetPlayerCount(4);
    w.SetPlayerHeight(0, 170);
    EventRecorder recorder(w);
    w.Reset();
    // The nation goes first and with it the division and the team; the portion, layer and portions take their
    // reset values; players and count stay.
    EXPECT_EQ(recorder.m_kEvents, (Events{{W::EVENT_TEAM_CHANGED, NO_INDEX},
                                          {W::EVENT_DIVISION_CHANGED, NO_INDEX},
                                          {W::EVENT_NATION_CHANGED, NO_INDEX},
                                          {W::EVENT_SPARE_NAME_CHANGED, NO_INDEX},
                                          {W::EVENT_EDITED_PORTION_CHANGED, NO_INDEX},
                                          {W::EVENT_EDITED_LAYER_CHANGED, NO_INDEX},
                                          {W::EVENT_EDITED_PORTIONS_CHANGED, NO_INDEX}}));
    EXPECT_EQ(w.m_uEditedPortion, 3u);
    EXPECT_EQ(w.m_iEditedLayer, -1);
    EXPECT_EQ(w.m_uEditedPortions, 7u);
    EXPECT_EQ(w.m_uPlayerCount, 4u);
    EXPECT_EQ(w.m_aPlayers[0].m_uHeight, 170u);
    recorder.m_kEvents.clear();
    w.Reset();
    EXPECT_TRUE(recorder.m_kEvents.empty());
}

TEST_F(NewGameParametersTest, AListenerAddedDuringAnEventHearsTheNextOne)
{
    struct Late
    {
        W* m_pParameters;
        u32 m_uHeard = 0;
        static void OnHeard(void* self, void*, void*) { ++static_cast<Late*>(self)->m_uHeard; }
        static void OnFirst(void* self, void*, void*)
        {
            Late* late = static_cast<Late*>(self);
            late->m_pParameters->GetEvent(W::EVENT_TEAM_NAME_CHANGED).Add(ZrDelegate(late, &OnHeard));
        }
    };
    W w;
    Late late{&w};
    w.GetEvent(W::EVENT_TEAM_NAME_CHANGED).Add(ZrDelegate(&late, &Late::OnFirst));
    w.SetTeamName(ZrConstString16(u"One"));
    EXPECT_EQ(late.m_uHeard, 0u);
    w.SetTeamName(ZrConstString16(u"Two"));
    EXPECT_EQ(late.m_uHeard, 1u);
}

TEST_F(NewGameParametersTest, TheDescriptorsCreateCopyAssignAndDestroy)
{
    ZrRttiClass* base = P::GetStaticRtti();
    ZrRttiClass* events = W::GetStaticRtti();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetParent(), base);

    void* created = nullptr;
    ASSERT_TRUE(events->Create(&created));
    ASSERT_NE(created, nullptr);
    W& w = *static_cast<W*>(created);
    w.SetTeamName(ZrConstString16(u"Made"));
    w.m_kDatabasePath = ZrPath(u"Users\\made.db");

    void* copied = nullptr;
    ASSERT_TRUE(events->CreateCopy(&copied, created));
    EXPECT_TRUE(static_cast<W*>(copied)->m_strTeamName == ZrString16(u"Made"));
    EXPECT_TRUE(static_cast<W*>(copied)->m_kDatabasePath.IsEmpty());

    void* array = nullptr;
    ASSERT_TRUE(events->CreateArray(&array, 3));
    W* elements = static_cast<W*>(array);
    ASSERT_TRUE(events->Assign(&elements[2], created));
    EXPECT_TRUE(elements[2].m_strTeamName == ZrString16(u"Made"));
    EXPECT_EQ(elements[1].m_aPlayers[29].m_kBirthDate.m_uDate, P::DEFAULT_BIRTH_DATE);

    EXPECT_TRUE(events->DeleteArray(array));
    EXPECT_TRUE(events->Delete(copied));
    EXPECT_TRUE(events->Delete(created));

    void* plain = nullptr;
    ASSERT_TRUE(base->Create(&plain));
    EXPECT_EQ(static_cast<P*>(plain)->m_aPlayers[0].m_uPreferredFoot, 2u);
    EXPECT_TRUE(base->Delete(plain));
}
