// A club day on the grounds of a new career, headless, end to end: the morning checks have the set-up manager make the
// grounds' people, the level clock runs the day on by the level's steps, the gate lets the afternoon's visitors in and
// out, and two runs of one seed end the day alike.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGomap.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrGameDirector.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestMatchDay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
class GroundsDayTest : public ZrGroundsPeopleFixture
{
protected:
    GroundsDayTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\Agents") {}
};

f32 GroundsDayFlat(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// Where one agent last moved 0.5 m from while following his path, and when (the steps' time).
struct GroundsDayStill
{
    ZrVec3 m_vAt;
    f32 m_fSince = 0.0f;
};

// The day's end of one agent, as bits: what two runs of one seed compare.
void GroundsDayRecord(const ZrAiAgentSetupManager* setups, ZrAiAgentEntity* agent, std::vector<std::string>& out)
{
    std::string record = agent->GetName().CStr();
    record += " " + std::string(ZrToUtf8(setups->GetModelChosenAtCreation(agent)).CStr());
    const ZrVec3 at = agent->GetTranslation();
    const ZrMat3 rotation = agent->GetRotation();
    u32 bits[3 + sizeof(ZrMat3) / sizeof(u32)];
    std::memcpy(bits, &at, 3 * sizeof(u32));
    std::memcpy(bits + 3, &rotation, sizeof(ZrMat3));
    for (u32 word : bits)
        record += " " + std::to_string(word);
    if (const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(agent))
        record += std::string(" path ") + (ai->IsFollowingPath() ? "1" : "0") + (ai->IsSit() ? " sit" : " up");
    if (const ZrGomap* gomap = agent->GetGomap())
        record += " " + std::to_string(gomap->HasBehaviour() ? gomap->GetBehaviourLabel().m_uValue : 0u);
    out.push_back(record);
}
} // namespace

// Default seed (a career run's 1). The morning checks make the staff and the grounds' people, each once, with a unique
// name of his set-up's base name ("Supporter", "Supporter2") and, where his set-up lists models, a model of his gender.
// Through a minute of the morning and from 13:00 till the afternoon's first visitor has left again, at every step no
// active agent stands inside a building's "NavCollide" box and none on his path stays within 0.5 m of one spot for more
// than 20 s of walking; the gate's first visitor comes in after 13:00 and leaves where he came in. Two runs end with
// every agent of the same name, model, place, rotation and AI state bit for bit.
TEST_F(GroundsDayTest, TheSetUpManagerFillsTheGroundsVisitorsComeAndGoAndNobodyWalksIntoABuildingTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    constexpr u32 MORNING_STEPS = 1500;
    const char* morningPeople[] = {"Coach",        "Secretary",  "Physiotherapist", "AssistantManager", "Groundsman",
                                   "NewspaperBoy", "Journalist", "Supporter",       "Supporter2"};
    const auto run = [&](std::vector<std::string>& end) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load(true));
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
        ZrGameTimer* clock = level->GetGameTimer();
        ASSERT_TRUE(director && setups && clock);
        const ZrDate morning = clock->GetDate();
        ASSERT_LT(morning.GetHour(), 13u);
        u32 steps = 0;
        const auto everyoneIn = [&]() {
            for (const char* name : morningPeople)
                if (!director->GetEntity(ZrLabel8(name)))
                    return false;
            return true;
        };
        for (; steps < 200 && (steps < 2 || !everyoneIn()); ++steps)
            grounds.Step();
        for (const char* name : morningPeople)
            ASSERT_TRUE(director->GetEntity(ZrLabel8(name))) << name << ZrTestLogText(ZrLogger::ERROR);

        // Names and models: one request a name; each name of its set-up's base name; the model of his gender.
        std::set<u32> names;
        const ZrString16 weather = setups->GetWeatherWord();
        for (const ZrAiAgentSetupManager::AgentRequest& request : setups->GetAgentRequests()) {
            EXPECT_TRUE(names.insert(request.m_kAgent.m_uValue).second) << "one agent asked for twice";
            const ZrAiAgentSetupManager::Setup* setup = setups->FindSetup(request.m_kSetup);
            ASSERT_TRUE(setup);
            auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(request.m_kAgent));
            if (!agent)
                continue;
            const std::string name = agent->GetName().CStr();
            EXPECT_EQ(ZrLabel8(name.c_str()), request.m_kAgent) << name;
            if (!setup->m_strBaseName.IsEmpty()) {
                const std::string base = setup->m_strBaseName.CStr();
                EXPECT_EQ(name.compare(0, base.size(), base), 0) << name << " of " << base;
                const std::string rest = name.substr(std::min(name.size(), base.size()));
                EXPECT_TRUE(rest.empty() || (rest != "1" && rest.find_first_not_of("0123456789") == std::string::npos))
                    << name;
            }
            const ZrPath model = setups->GetModelChosenAtCreation(agent);
            std::vector<ZrAiAgentSetupManager::ModelEntry> entries = setup->m_aModelEntries;
            if (const ZrAiAgentSetupManager::ModelList* list = setups->FindModelList(setup->m_kModelListLabel))
                entries = list->m_aEntries;
            if (entries.empty())
                continue;
            bool found = false;
            for (const ZrAiAgentSetupManager::ModelEntry& entry : entries)
                found = found || (entry.m_kPath == model && entry.m_kGender == setup->m_kGender);
            EXPECT_TRUE(found) << name << "'s model " << ZrToUtf8(model).CStr() << " is of his gender "
                               << setup->m_kGender.m_uValue << " in " << ZrToUtf8(weather).CStr();
        }
        EXPECT_EQ(director->GetEntity(ZrLabel8("Supporter3")), nullptr);

        // The day on: nobody in a building, nobody stuck on his path, till the first visitor has come and gone.
        const std::vector<ZrGroundsBuildingBox> boxes = ZrGroundsBuildingBoxes(level);
        ASSERT_EQ(boxes.size(), 6u);
        ZrEntitySpawner* gate = director->GetEntitySpawner(ZrLabel8("SupportersGate"));
        ASSERT_TRUE(gate);
        std::map<u32, GroundsDayStill> still;
        bool visitorIn = false, visitorLeft = false;
        ZrVec3 visitorArrival;
        const u32 dayStart = steps;
        for (; steps < dayStart + 20000 && !visitorLeft; ++steps) {
            // A minute of the morning's walks, then on to the visiting hours.
            if (steps == dayStart + MORNING_STEPS)
                clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 13));
            grounds.Step();
            const f32 walked = f32(steps) * ZR_GROUNDS_STEP;
            for (const ZrAiAgentSetupManager::AgentRequest& request : setups->GetAgentRequests()) {
                auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(request.m_kAgent));
                if (!agent || !director->IsActive(agent))
                    continue;
                const ZrVec3 at = agent->GetTranslation();
                ASSERT_FALSE(ZrGroundsInsideABuilding(boxes, at)) << agent->GetName().CStr() << " inside a building at "
                                                                  << at.m_fX << "," << at.m_fY << " step " << steps;
                const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(agent);
                GroundsDayStill& spot = still[request.m_kAgent.m_uValue];
                if (!ai || !ai->IsFollowingPath() || GroundsDayFlat(at, spot.m_vAt) > 0.5f)
                    spot = {at, walked};
                ASSERT_LE(walked - spot.m_fSince, 20.0f)
                    << agent->GetName().CStr() << " stuck on his path at " << at.m_fX << "," << at.m_fY;
            }
            auto* visitor = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("Visitor")));
            if (visitor && !visitorIn && director->IsActive(visitor)) {
                visitorIn = true;
                visitorArrival = visitor->GetTranslation();
                EXPECT_GE(clock->GetDate().GetHour(), 13u) << "visitors come in the afternoon";
            } else if (visitor && visitorIn && !director->IsActive(visitor)) {
                visitorLeft = true;
                EXPECT_LT(GroundsDayFlat(visitor->GetTranslation(), visitorArrival), 1.0f) << "leaves at the gate";
                EXPECT_GE(gate->GetNumInactiveEntitiesWithSetup(ZrLabel8("VisitingSupporter")), 1u);
            }
        }
        EXPECT_TRUE(visitorIn && visitorLeft)
            << "in " << visitorIn << " left " << visitorLeft << " after " << steps << " steps, at "
            << clock->GetDate().GetHour() << ":" << clock->GetDate().GetMinute() << ZrTestLogText(ZrLogger::ERROR);
        for (const ZrAiAgentSetupManager::AgentRequest& request : setups->GetAgentRequests())
            if (auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(request.m_kAgent)))
                GroundsDayRecord(setups, agent, end);
        end.push_back("steps " + std::to_string(steps));
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    std::vector<std::string> first, second;
    run(first);
    if (HasFailure())
        return;
    run(second);
    EXPECT_EQ(first, second) << "the same seed ends the day alike bit for bit";
}
