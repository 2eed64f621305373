// ZrAiAgentFinder tests: the search over the director's active entities in activation order, the group, place and
// status-effect filters over a mixed list of agents and other entities, and the friendship sorts of a squad.
#include "world/ZrAiAgentFinder.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "data/ZrRelationData.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using A = ZrAiAgentFinder;

class AiAgentFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrLogger::Create();
        m_kLevel = new ZrLevel();
        m_kDirector = new ZrGameDirector();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        // A plain entity comes in first: the search answers it when nothing filters.
        m_kBench = new ZrEntity();
        m_kBench->SetName(ZrString8("Bench"));
        ASSERT_TRUE(m_kDirector->AttachEntityToDefaultActivity(m_kBench.Get(), {}));
        m_pCoach = Agent("Coach", {"People", "Men", "Coach"}, nullptr);
        m_pSecretary = Agent("Secretary", {"People", "Women"}, "Office");
        m_pPhysio = Agent("Physio", {"People", "Men"}, "Gym");
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
    }

    ZrAiAgentEntity* Agent(const char* name, std::vector<const char*> groups, const char* place)
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        EXPECT_TRUE(agent->SetSceneObject(model.Get()));
        std::vector<ZrLabel8> labels;
        for (const char* group : groups) {
            agent->AddGroupLabel(ZrLabel8(group));
            labels.emplace_back(group);
        }
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(agent.Get(), labels));
        if (place)
            agent->SetCurrentPlace(ZrLabel8(place));
        m_kAgents.push_back(agent);
        m_kModels.push_back(model);
        return agent.Get();
    }
    A::ObjectList Everyone() const { return {m_kBench.Get(), m_pCoach, m_pSecretary, m_pPhysio, nullptr}; }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrEntity> m_kBench;
    std::vector<ZrRefPtr<ZrAiAgentEntity>> m_kAgents;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrAiAgentEntity* m_pCoach = nullptr;
    ZrAiAgentEntity* m_pSecretary = nullptr;
    ZrAiAgentEntity* m_pPhysio = nullptr;
};
using AiAgentFinderSquadTest = ZrTestCareerClub;
} // namespace

TEST_F(AiAgentFinderSquadTest, RelationshipSortsPutTheReferenceLastOrFirst)
{
    MakeSquad(4);
    ZrRelationData::FindOrCreate(UserPlayer(0), UserPlayer(1)).SetFriendship(0.2f);
    ZrRelationData::FindOrCreate(UserPlayer(0), UserPlayer(2)).SetFriendship(0.9f);
    ZrRelationData::FindOrCreate(UserPlayer(0), UserPlayer(3)).SetFriendship(-0.5f);
    ZrRefPtr<A::WorstRelationshipSortMethod> worst(new A::WorstRelationshipSortMethod(Entity(0)));
    ZrRefPtr<A::BestRelationshipSortMethod> best(new A::BestRelationshipSortMethod(Entity(0)));
    const A::ObjectList squad{Entity(0), Entity(1), Entity(2), Entity(3)};
    A::ObjectList list = squad;
    worst->Sort(list);
    EXPECT_EQ(list, (A::ObjectList{Entity(3), Entity(1), Entity(2), Entity(0)}));
    list = squad;
    best->Sort(list);
    EXPECT_EQ(list, (A::ObjectList{Entity(0), Entity(2), Entity(1), Entity(3)}));

    // Through the search: the best friend of player 0 among the others of the squad.
    ZrRefPtr<A::Query> query(new A::Query());
    query->AddFilter(new A::GroupFilter(ZrLabel8("Players")));
    query->SetSortMethod(best.Get());
    EXPECT_EQ(A::SearchAgent(m_kDirector.Get(), query.Get()), Entity(0));
    ZrRefPtr<A::BestRelationshipSortMethod> fromOne(new A::BestRelationshipSortMethod(Entity(1)));
    EXPECT_FLOAT_EQ(fromOne->GetKey(Entity(0)), 0.2f);
    // A candidate that is no player has no known friendship.
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    EXPECT_EQ(fromOne->GetKey(bench.Get()), 0.0f);
}

TEST_F(AiAgentFinderTest, SearchAgentAnswersTheFirstActiveEntityTheQueryKeeps)
{
    ZrRefPtr<A::Query> query(new A::Query());
    EXPECT_EQ(A::SearchAgent(m_kDirector.Get(), query.Get()), m_kBench.Get());
    EXPECT_EQ(A::SearchAgent(m_kDirector.Get(), nullptr), m_kBench.Get());
    EXPECT_EQ(A::SearchAgent(nullptr, query.Get()), nullptr);

    // The coach, asked for by group in the place he stands.
    query->AddFilter(new A::GroupFilter(ZrLabel8("Coach")));
    query->AddFilter(new A::PlaceFilter(ZrLabel8("Playground")));
    EXPECT_EQ(A::SearchAgent(m_kDirector.Get(), query.Get()), m_pCoach);
    // The search ran over a copy: the director's list is whole.
    EXPECT_EQ(m_kDirector->GetActiveEntities().size(), 4u);

    ZrRefPtr<A::Query> nobody(new A::Query());
    nobody->AddFilter(new A::GroupFilter(ZrLabel8("Cameramen")));
    EXPECT_EQ(A::SearchAgent(m_kDirector.Get(), nobody.Get()), nullptr);
}

TEST_F(AiAgentFinderTest, GroupPlaceAndStatusFiltersKeepOnlyAgents)
{
    const struct
    {
        const char* m_pName;
        ZrRefPtr<A::Filter> m_kFilter;
        std::vector<ZrAiAgentEntity*> m_aKept;
    } rows[] = {
        {"group People", new A::GroupFilter(ZrLabel8("People")), {m_pCoach, m_pSecretary, m_pPhysio}},
        {"group Women", new A::GroupFilter(ZrLabel8("Women")), {m_pSecretary}},
        {"empty group list", new A::GroupFilter(), {}},
        {"place Office", new A::PlaceFilter(ZrLabel8("Office")), {m_pSecretary}},
        {"no effect wanted false", new A::StatusEffectFilter(ZrLabel8("Tired"), false),
         {m_pCoach, m_pSecretary, m_pPhysio}},
        {"no effect wanted true", new A::StatusEffectFilter(ZrLabel8("Tired"), true), {}},
    };
    for (const auto& row : rows) {
        A::ObjectList list = Everyone();
        row.m_kFilter->ApplyTo(list);
        EXPECT_EQ(list, A::ObjectList(row.m_aKept.begin(), row.m_aKept.end())) << row.m_pName;
    }

    // A second place through AddPlace keeps agents in either, in the list's order.
    ZrRefPtr<A::PlaceFilter> places(new A::PlaceFilter(ZrLabel8("Gym")));
    places->AddPlace(ZrLabel8("Office"));
    A::ObjectList list = Everyone();
    places->ApplyTo(list);
    EXPECT_EQ(list, (A::ObjectList{m_pSecretary, m_pPhysio}));

    // The planner's live state is read each time.
    ASSERT_NE(m_pPhysio->GetGomap(), nullptr);
    m_pPhysio->GetGomap()->SetStatusEffect(ZrLabel8("Tired"), true);
    ZrRefPtr<A::StatusEffectFilter> tired(new A::StatusEffectFilter(ZrLabel8("Tired"), true));
    ZrRefPtr<A::StatusEffectFilter> rested(new A::StatusEffectFilter(ZrLabel8("Tired"), false));
    list = Everyone();
    tired->ApplyTo(list);
    EXPECT_EQ(list, (A::ObjectList{m_pPhysio}));
    list = Everyone();
    rested->ApplyTo(list);
    EXPECT_EQ(list, (A::ObjectList{m_pCoach, m_pSecretary}));
}
