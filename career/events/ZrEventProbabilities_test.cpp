// ZrEventProbabilities tests: mood and vice probabilities at the edges of their ranges, the event collection applied
// before the category collection, modifiers of one array chained in time, and a replaced event taking back only its
// own player's modifiers.
#include "career/events/ZrEventProbabilities.h"

#include "club/events/ZrEventGenerator.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSquadTestClub.h"

namespace
{
using Manager = ZrXmlScheduledEventManager;
using Spec = Manager::LuaGeneratedEventSpecification;

ZrTimedModifierDescription MulAdd(const char* name, const char* target, f32 mul, f32 add, f32 duration)
{
    ZrTimedModifierDescription d;
    d.m_kName = ZrLabel8(name);
    d.m_kTarget = ZrLabel8(target);
    d.m_eFunction = ZrTimedModifierDescription::FUNCTION_MULADD;
    d.m_afParameters[0] = mul;
    d.m_afParameters[1] = add;
    d.m_fMinDuration = d.m_fMaxDuration = duration;
    return d;
}

class EventProbabilitiesTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        MakeRoster(3, {0});
        Attach(m_kVices);
        Attach(m_kGenerator);
        AttachSquad();
        GenerateAll();
    }
    static Spec MoodSpec(f32 low, f32 high)
    {
        Spec spec;
        spec.m_strEventName = ZrString16(u"Sulk");
        auto category = std::make_shared<Manager::MoodEventCategory>();
        category->m_uActivity = 1;
        category->m_uType = 2;
        category->m_fEventTendencyMin = low;
        category->m_fEventTendencyMax = high;
        spec.m_kCategory = category;
        return spec;
    }
    static Spec ViceSpec(i32 low, i32 high)
    {
        Spec spec;
        spec.m_strEventName = ZrString16(u"NightOut");
        auto category = std::make_shared<Manager::ViceEventCategory>();
        category->m_eVice = Vice_Party;
        category->m_iViceMin = low;
        category->m_iViceMax = high;
        spec.m_kCategory = category;
        return spec;
    }
    ZrEventProbabilities* Probability(const Spec& spec, u32 player)
    {
        auto* made = new ZrEventProbabilities(&spec, SquadEntity(player), m_kGenerator.Get());
        EXPECT_TRUE(m_kGenerator->AddProbability(SquadEntity(player), made));
        return made;
    }
    ZrTimedModifiersCollection& Events(u32 player, const char16_t* name)
    {
        return m_kGenerator->GetPersistentData(SquadEntity(player)).GetEventCollection(ZrConstString16(name));
    }

    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrRefPtr<ZrEventGenerator> m_kGenerator;
};
} // namespace

TEST_F(EventProbabilitiesTest, MoodAndViceProbabilitiesAtTheirEdges)
{
    const Spec mood = MoodSpec(0.2f, 0.6f);
    ZrEventProbabilities* p = Probability(mood, 0);
    for (const auto& [tendency, expected] : {std::pair<f32, f32>{0.6f, 0.6f}, {0.61f, 0.0f}, {0.2f, 0.2f},
                                             {0.19f, 0.0f}}) {
        ZrUserPlayerData(UserPlayer(0)).SetBadBehaviorTendency(1, 2, tendency);
        p->Update(0.0f);
        EXPECT_FLOAT_EQ(p->GetProbability(), expected) << tendency;
    }

    const Spec vice = ViceSpec(50, 100);
    ZrEventProbabilities* v = Probability(vice, 0);
    for (const auto& [value, expected] : {std::pair<f32, f32>{80.0f, 0.24f}, {49.9f, 0.0f}, {100.0f, 0.3f}}) {
        ZrVicesManager::SetBaseViceValue(SquadEntity(0), Vice_Party, value);
        v->Update(0.0f);
        EXPECT_NEAR(v->GetProbability(), expected, 1e-6f) << value;
    }
    EXPECT_TRUE(v->IsOfKind(ZrEventProbabilities::KIND_VICE));
    EXPECT_FALSE(v->IsOfKind(ZrEventProbabilities::KIND_MOOD));
    EXPECT_TRUE(v->IsOfKind(ZrEventProbabilities::KIND_ANY));
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(v->IsOfKind(7));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Invalid event type"), 1u);
}

TEST_F(EventProbabilitiesTest, EventModifiersApplyBeforeCategoryModifiersAndChainInTime)
{
    Spec mood = MoodSpec(0.0f, 1.0f);
    mood.m_kEventModifiers = {MulAdd("A", "Self", 2.0f, 0.0f, 10.0f), MulAdd("B", "Self", 1.0f, 0.1f, 20.0f)};
    mood.m_kCategoryModifiers = {MulAdd("C", "Self", 1.0f, 0.05f, 40.0f)};
    ZrEventProbabilities* p = Probability(mood, 0);
    ZrUserPlayerData(UserPlayer(0)).SetBadBehaviorTendency(1, 2, 0.2f);
    p->ActivateModifiers();

    // A runs over [0, 10), B over [10, 30); C on the lateness collection over [0, 40).
    const ZrTimedModifiersCollection& events = Events(0, u"Sulk");
    ASSERT_EQ(events.GetCount(), 2u);
    EXPECT_FLOAT_EQ(events.GetAt(0)->m_fStartTime, 0.0f);
    EXPECT_FLOAT_EQ(events.GetAt(1)->m_fStartTime, 10.0f);
    EXPECT_FLOAT_EQ(events.GetAt(1)->m_fEndTime, 30.0f);
    EXPECT_EQ(m_kGenerator->GetPersistentData(SquadEntity(0)).GetBehaviorTypeCollection(2)->GetCount(), 1u);
    const struct
    {
        f32 m_fTime, m_fExpected;
    } rows[] = {{5.0f, 0.45f}, {15.0f, 0.35f}, {35.0f, 0.25f}, {45.0f, 0.2f}};
    for (const auto& row : rows) {
        p->Update(row.m_fTime);
        EXPECT_FLOAT_EQ(p->GetBaseProbability(), 0.2f);
        EXPECT_NEAR(p->GetProbability(), row.m_fExpected, 1e-6f) << row.m_fTime;
    }
}

TEST_F(EventProbabilitiesTest, ReplacingAnEventTakesBackOnlyItsPlayersModifiers)
{
    Spec mood = MoodSpec(0.0f, 1.0f);
    mood.m_kEventModifiers = {MulAdd("Calm", "Players", 0.5f, 0.0f, 100.0f)};
    mood.m_kCategoryModifiers = {MulAdd("Uneasy", "Players", 1.0f, 0.1f, 100.0f)};
    ZrEventProbabilities* first = Probability(mood, 0);
    Probability(mood, 1);
    // Player 2 has no probability object of the event: no event modifier, but the category one.
    first->ActivateModifiers();
    for (u32 player = 0; player < 3; ++player) {
        EXPECT_EQ(Events(player, u"Sulk").GetCount(), player < 2 ? 1u : 0u) << player;
        EXPECT_EQ(m_kGenerator->GetPersistentData(SquadEntity(player)).GetBehaviorTypeCollection(2)->GetCount(), 1u)
            << player;
    }
    first->DeactivateModifiers();
    EXPECT_EQ(Events(0, u"Sulk").GetCount(), 0u);
    EXPECT_EQ(m_kGenerator->GetPersistentData(SquadEntity(0)).GetBehaviorTypeCollection(2)->GetCount(), 0u);
    EXPECT_EQ(Events(1, u"Sulk").GetCount(), 1u);
    EXPECT_EQ(m_kGenerator->GetPersistentData(SquadEntity(1)).GetBehaviorTypeCollection(2)->GetCount(), 1u);
}
