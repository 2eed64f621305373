// A club day on the grounds of a new career, headless, end to end: the morning checks have the set-up manager make the
// grounds' people, the level clock runs the day on by the level's steps, the gate lets the afternoon's visitors in and
// out, and two runs of one seed end the day alike.
#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrInteractionsManager.h"
#include "ai/ZrLockersRoomChairs.h"
#include "ai/ZrObjectOwnershipManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlNode.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrMemStream.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrGroundsCarrySlotsScope.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrGroundsPointer.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestMatchDay.h"
#include "world/ZrInteraction.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingTacticsComponent.h"
#include "world/ZrWorldIconTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
class GroundsDayTest : public ZrGroundsPeopleFixture
{
protected:
    // Every behaviour of the game's scripts, as the game reads them.
    GroundsDayTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay") {}
};

f32 GroundsDayFlat(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// The level part of a direction, of length 1 (0 for an upright one).
ZrVec3 GroundsDayLevelUnit(const ZrVec3& v)
{
    const f32 length = std::hypot(v.m_fX, v.m_fY);
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, 0.0f) : ZrVec3(0.0f, 0.0f, 0.0f);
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
// The input events manager destroyed at the scope's end when none ran at its start (the test makes it).
struct GroundsDayInputScope
{
    bool m_bMade = !ZrInputEventsManager::Instance();
    ~GroundsDayInputScope()
    {
        if (m_bMade)
            ZrInputEventsManager::Destroy();
    }
};

// The headless training plan loaded and applied with nobody assigned; exercise receives its first planned exercise as
// the manager scheduled it.
void GroundsDayPlannedExercise(ZrTrainingExerciseManager* manager, ZrHeadlessTrainingPlan& plan,
                               ZrTrainingExercise*& exercise)
{
    ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
    plan.Apply(*manager, {});
    ASSERT_FALSE(plan.GetExercises().empty());
    const ZrHeadlessTrainingPlan::Exercise& planned = plan.GetExercises().front();
    exercise = manager->FindScheduledExercise(planned.m_uType, planned.m_uLevel, planned.m_uCategory, planned.m_uSlot);
    ASSERT_TRUE(exercise);
}

// The first squad player the eligibility rules let take one of the planned exercise's roles that has a hot spot (not
// needing an injury, with the energy it asks), as the plan picks him; role receives his role. Null when nobody fits.
ZrPlayerBaseEntity* GroundsDayFitPlayer(ZrTrainingExerciseManager* manager, ZrUserSquadManager* squad,
                                        const ZrHeadlessTrainingPlan::Exercise& planned, ZrTrainingExercise* exercise,
                                        const ZrTrainingExerciseRole*& role)
{
    const ZrTrainingExercisesEligibilityRules& rules = manager->GetTrainingExercisesEligibilityRules();
    ZrPlayerBaseEntity* player = nullptr;
    for (u32 i = 0; i < squad->GetNumPlayers() && !player; ++i) {
        ZrPlayerBaseEntity* candidate = squad->GetPlayerAt(i);
        const ZrPlayerDataComponent* data = candidate ? candidate->GetDataComponent() : nullptr;
        for (const auto& [id, each] : exercise->GetRoles()) {
            const auto* rule = data ? rules.FindRulesForPlayer(planned.m_uType, planned.m_uLevel,
                                                               each.GetTrainingExerciseRoleLabel(),
                                                               data->GetPlayerData())
                                    : nullptr;
            if (rule && !rule->m_bInjuryRequired && candidate->GetEnergy() >= rule->m_fMinEnergy && each.GetHotSpot()) {
                player = candidate;
                role = &each;
                break;
            }
        }
    }
    return player;
}
} // namespace

// Default seed (a career run's 1). The morning checks make the staff and the grounds' people, each once, with a unique
// name of his set-up's base name ("Supporter", "Supporter2") and, where his set-up lists models, a model of his gender.
// Through a minute of the morning and from 13:00 till the afternoon's first visitor has left again, at every step no
// active agent stands inside a building's "NavCollide" box and none on his path stays within 0.5 m of one spot for more
// than 20 s of walking; the gate's first visitor comes in after 13:00 and leaves where he came in. Two runs end with
// every agent of the same name, model, place, rotation and AI state bit for bit, and the same save. The staff come
// with their days ("FollowTheDay" and each one's day schedule) from their set-ups and walk a path between the
// buildings before the afternoon's visitor has left.
TEST_F(GroundsDayTest, TheSetUpManagerFillsTheGroundsVisitorsComeAndGoAndNobodyWalksIntoABuildingTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    constexpr u32 MORNING_STEPS = 1500;
    constexpr i32 SLOT = 1;
    const char* morningPeople[] = {"Coach",        "Secretary",  "Physiotherapist", "AssistantManager", "Groundsman",
                                   "NewspaperBoy", "Journalist", "Supporter",       "Supporter2"};
    const struct
    {
        const char* m_pName;
        const char* m_pSchedule;
    } staff[] = {{"Coach", "CoachDaySchedule"},
                 {"Secretary", "SecretaryDaySchedule"},
                 {"Physiotherapist", "PhysiotherapistDaySchedule"}};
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
        for (const auto& member : staff) {
            auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8(member.m_pName)));
            ASSERT_TRUE(agent && agent->GetGomap()) << member.m_pName;
            EXPECT_EQ(agent->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay")) << member.m_pName;
            EXPECT_EQ(agent->GetGomap()->GetScheduleLabel(), ZrLabel8(member.m_pSchedule)) << member.m_pName;
        }
        std::set<std::string> staffWalked;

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
                if (ai && ai->IsFollowingPath())
                    staffWalked.insert(agent->GetName().CStr());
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
        for (const auto& member : staff)
            EXPECT_TRUE(staffWalked.count(member.m_pName)) << member.m_pName << " walked no path all day";
        EXPECT_TRUE(visitorIn && visitorLeft)
            << "in " << visitorIn << " left " << visitorLeft << " after " << steps << " steps, at "
            << clock->GetDate().GetHour() << ":" << clock->GetDate().GetMinute() << ZrTestLogText(ZrLogger::ERROR);
        for (const ZrAiAgentSetupManager::AgentRequest& request : setups->GetAgentRequests())
            if (auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(request.m_kAgent)))
                GroundsDayRecord(setups, agent, end);
        end.push_back("steps " + std::to_string(steps));
        // The day's save, file by file (the saves' folder is the run's own, emptied again after). The header carries
        // the computer's clock at saving, which the menus show, and the footer that file's hash: their names only.
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(SLOT, grounds.m_kScreen.Get()))
            << ZrTestLogText(ZrLogger::ERROR);
        const ZrPath slot(u"user:\\");
        const std::string header = ZrToUtf8(ZrSaveGameHelper::MakeSavePartPath(u"SaveGameHeader", slot)).CStr();
        const std::string footer = ZrToUtf8(ZrSaveGameHelper::MakeSavePartPath(u"SaveGameFooter", slot)).CStr();
        const std::filesystem::path saves = Data();
        const size_t before = end.size();
        for (const auto& file : std::filesystem::recursive_directory_iterator(saves))
            if (file.is_regular_file()) {
                const std::string name = file.path().filename().string();
                std::string record = std::filesystem::relative(file.path(), saves).string() + "\n";
                if (header.find(name) == std::string::npos && footer.find(name) == std::string::npos) {
                    std::ifstream in(file.path(), std::ios::binary);
                    record.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                }
                end.push_back(record);
            }
        EXPECT_GE(end.size() - before, 4u) << "the databases, header, footer and level";
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->DeleteSlot(SLOT));
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    std::vector<std::string> first, second;
    run(first);
    if (HasFailure())
        return;
    run(second);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        size_t at = 0;
        while (at < first[i].size() && at < second[i].size() && first[i][at] == second[i][at])
            ++at;
        EXPECT_TRUE(first[i] == second[i])
            << "the same seed ends the day alike bit for bit: " << first[i].substr(0, first[i].find_first_of(" \n"))
            << " differs from byte " << at << " of " << first[i].size() << " against " << second[i].size();
    }
}

// The staff and the whole squad with their days from their set-ups, as the grounds make them ("FollowTheDay" and each
// one's day schedule, nothing given by the test): at 9:00, 11:00, 12:00, 13:00 and 15:00 of the level clock each one
// walks to the door of the place his schedule names and stands within 3 m of it before the hour is out; at every
// step on the way nobody stands inside a building's "NavCollide" box and nobody on his path stays within 0.5 m of one
// spot for more than 20 s of walking.
TEST_F(GroundsDayTest, TheStaffAndTheWholeSquadKeepTheirDaysWalkingBetweenTheBuildingsClearOfThem)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    struct Staff
    {
        const char* m_pName;
        const char* m_pSchedule;
        const char* m_aPlaces[5];
    };
    const u32 hours[] = {9, 11, 12, 13, 15};
    const char* players[] = {"TrainingPitchGround", "Lounge", "Canteen", "TrainingPitchGround", "Lounge"};
    const Staff staff[] = {
        {"Coach",
         "CoachDaySchedule",
         {"TrainingPitchGround", "TrainingPitchGround", "Canteen", "TrainingPitchGround", "Clubhouse"}},
        {"Secretary", "SecretaryDaySchedule", {"Clubhouse", "Clubhouse", "Canteen", "Clubhouse", "Clubhouse"}},
        {"Physiotherapist",
         "PhysiotherapistDaySchedule",
         {"Clubhouse", "Clubhouse", "Clubhouse", "Canteen", "Clubhouse"}},
    };
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrGameTimer* clock = level->GetGameTimer();
    ASSERT_TRUE(director && squad && clock);
    u32 steps = 0;
    for (; steps < 200 && (steps < 2 || !director->GetEntity(ZrLabel8("Physiotherapist"))); ++steps)
        grounds.Step();
    struct Person
    {
        ZrAiAgentEntity* m_pAgent;
        const char* const* m_pPlaces;
        GroundsDayStill m_kStill;
    };
    std::vector<Person> people;
    for (const Staff& member : staff) {
        auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8(member.m_pName)));
        ASSERT_TRUE(agent && agent->GetGomap()) << member.m_pName << ZrTestLogText(ZrLogger::ERROR);
        // The set-ups give them their days.
        EXPECT_EQ(agent->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay")) << member.m_pName;
        EXPECT_EQ(agent->GetGomap()->GetScheduleLabel(), ZrLabel8(member.m_pSchedule)) << member.m_pName;
        people.push_back({agent, member.m_aPlaces, {}});
    }
    ASSERT_GE(squad->GetNumPlayers(), 11u);
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrAiAgentEntity* player = squad->GetPlayerAt(i);
        ASSERT_TRUE(player && player->GetGomap());
        EXPECT_EQ(player->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay")) << player->GetName().CStr();
        EXPECT_EQ(player->GetGomap()->GetScheduleLabel(), ZrLabel8("PlaygroundPlayerDaySchedule"))
            << player->GetName().CStr();
        people.push_back({player, players, {}});
    }
    const std::vector<ZrGroundsBuildingBox> boxes = ZrGroundsBuildingBoxes(level);
    ASSERT_EQ(boxes.size(), 6u);
    const ZrDate morning = clock->GetDate();
    for (u32 h = 0; h < std::size(hours) && !HasFailure(); ++h) {
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), hours[h]));
        std::vector<ZrVec3> doors;
        for (const Person& person : people) {
            ZrVec3 door;
            ASSERT_TRUE(ZrGroundsDoorOf(level, person.m_pPlaces[h], &door)) << person.m_pPlaces[h];
            doors.push_back(door);
        }
        const auto arrived = [&]() {
            for (size_t p = 0; p < people.size(); ++p) {
                const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(people[p].m_pAgent);
                if (!ai || ai->WillFollowPath() ||
                    GroundsDayFlat(people[p].m_pAgent->GetTranslation(), doors[p]) > 3.0f)
                    return false;
            }
            return true;
        };
        const u32 hourStart = steps;
        for (; steps < hourStart + 4000 && (steps < hourStart + 5 || !arrived()); ++steps) {
            grounds.Step();
            const f32 walked = f32(steps) * ZR_GROUNDS_STEP;
            for (Person& person : people) {
                const ZrVec3 at = person.m_pAgent->GetTranslation();
                ASSERT_FALSE(ZrGroundsInsideABuilding(boxes, at))
                    << person.m_pAgent->GetName().CStr() << " inside a building at " << at.m_fX << "," << at.m_fY
                    << " after " << hours[h] << ":00";
                const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(person.m_pAgent);
                if (!ai || !ai->IsFollowingPath() || GroundsDayFlat(at, person.m_kStill.m_vAt) > 0.5f)
                    person.m_kStill = {at, walked};
                ASSERT_LE(walked - person.m_kStill.m_fSince, 20.0f)
                    << person.m_pAgent->GetName().CStr() << " stuck on his path at " << at.m_fX << "," << at.m_fY;
            }
        }
        EXPECT_LT(clock->GetDate().GetHour(), hours[h] + 1) << "within the hour";
        for (size_t p = 0; p < people.size(); ++p) {
            ZrAiAgentEntity* agent = people[p].m_pAgent;
            EXPECT_EQ(agent->GetGomap()->GetDayScheduleEntry(), ZrLabel8(people[p].m_pPlaces[h]))
                << agent->GetName().CStr() << " at " << hours[h];
            const ZrVec3 at = agent->GetTranslation();
            EXPECT_LE(GroundsDayFlat(at, doors[p]), 3.0f)
                << agent->GetName().CStr() << " at " << hours[h] << ":00 stands at " << at.m_fX << "," << at.m_fY
                << ", " << people[p].m_pPlaces[h] << "'s door at " << doors[p].m_fX << "," << doors[p].m_fY;
        }
    }
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The day's training session over the squad's days: at 9:00 the headless plan's session takes the players it
// assigns, over their days (their planners follow "Players" and keep their day schedule); the players it leaves out
// keep their days. At 11:00 each of those stands within 3 m of the lounge's door, as his schedule says, while each
// assigned one is still in his exercise, and nobody ever stands inside a building's "NavCollide" box.
TEST_F(GroundsDayTest, TheTrainingSessionTakesItsPlayersOverTheirDaysAndTheOthersKeepTheirs)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ZrGameTimer* clock = level->GetGameTimer();
    ASSERT_TRUE(squad && manager && training && clock);
    for (u32 i = 0; i < 5; ++i)
        grounds.Step();
    ASSERT_GE(squad->GetNumPlayers(), 11u);
    const ZrDate morning = clock->GetDate();
    clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 9));
    grounds.Step();
    ZrHeadlessTrainingPlan plan;
    ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
    const u32 assigned = plan.StartSession(level);
    ASSERT_GT(assigned, 0u) << ZrTestLogText(ZrLogger::WARNING);
    ASSERT_LT(assigned, squad->GetNumPlayers()) << "the plan leaves some players out";
    std::vector<ZrPlayerBaseEntity*> inSession, outOfIt;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        ASSERT_TRUE(player && player->GetGomap());
        const bool in = manager->GetAssignedTrainingExerciseOfPlayer(player) != nullptr;
        (in ? inSession : outOfIt).push_back(player);
        EXPECT_EQ(player->GetGomap()->GetBehaviourLabel(), ZrLabel8(in ? "Players" : "FollowTheDay"))
            << player->GetName().CStr();
        EXPECT_EQ(player->GetGomap()->GetScheduleLabel(), ZrLabel8("PlaygroundPlayerDaySchedule"))
            << player->GetName().CStr();
    }
    const std::vector<ZrGroundsBuildingBox> boxes = ZrGroundsBuildingBoxes(level);
    ASSERT_EQ(boxes.size(), 6u);
    const auto stepChecked = [&]() {
        grounds.Step();
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            const ZrVec3 at = squad->GetPlayerAt(i)->GetTranslation();
            ASSERT_FALSE(ZrGroundsInsideABuilding(boxes, at))
                << squad->GetPlayerAt(i)->GetName().CStr() << " inside a building at " << at.m_fX << "," << at.m_fY;
        }
    };
    const auto joined = [&]() {
        for (ZrPlayerBaseEntity* player : inSession) {
            auto* entity = ZrRttiKindCast<ZrPlayerEntity>(player);
            if (!entity || !training->GetPlayerExercise(entity))
                return false;
        }
        return true;
    };
    for (u32 steps = 0; steps < 4000 && !joined() && !HasFailure(); ++steps)
        stepChecked();
    ASSERT_TRUE(joined()) << "every assigned player joins his exercise";
    clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 11));
    ZrVec3 lounge;
    ASSERT_TRUE(ZrGroundsDoorOf(level, "Lounge", &lounge));
    const auto arrived = [&]() {
        for (ZrPlayerBaseEntity* player : outOfIt) {
            const ZrPersonAiComponent* ai = player->GetAiComponent();
            if (!ai || ai->WillFollowPath() || GroundsDayFlat(player->GetTranslation(), lounge) > 3.0f)
                return false;
        }
        return true;
    };
    for (u32 steps = 0; steps < 4000 && (steps < 5 || !arrived()) && !HasFailure(); ++steps)
        stepChecked();
    EXPECT_EQ(clock->GetDate().GetHour(), 11u) << "within the hour";
    for (ZrPlayerBaseEntity* player : outOfIt)
        EXPECT_LE(GroundsDayFlat(player->GetTranslation(), lounge), 3.0f)
            << player->GetName().CStr() << " at 11:00 stands at " << player->GetTranslation().m_fX << ","
            << player->GetTranslation().m_fY << ", the lounge's door at " << lounge.m_fX << "," << lounge.m_fY;
    for (ZrPlayerBaseEntity* player : inSession) {
        auto* entity = ZrRttiKindCast<ZrPlayerEntity>(player);
        EXPECT_TRUE(entity && training->GetPlayerExercise(entity)) << player->GetName().CStr() << " left his exercise";
    }
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The free-time icon over the training pitch, pressed as its movie sends a press and held until its fill completes,
// lets the session's players go: each leaves his exercise and its status, "FollowTheDay" goes over his day again and
// he does not come back to it; the exercises stay placed.
TEST_F(GroundsDayTest, TheFreeTimeIconsClickLetsEverySessionPlayerLeaveHisExerciseForHisDay)
{
    // The icons' movies play: the build tree's fonts and movies through a Flash manager of the test's own.
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    ZrFlashManager::Destroy();
    ASSERT_TRUE(ZrFlashManager::Create());
    struct FlashScope
    {
        ~FlashScope()
        {
            ZrFlashManager::Destroy();
            ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        }
    } flash;
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true)) << ZrTestLogText(ZrLogger::ERROR);
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ZrGameTimer* clock = level->GetGameTimer();
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(squad && manager && training && clock && gui);
    for (u32 i = 0; i < 5; ++i)
        grounds.Step();
    const ZrDate morning = clock->GetDate();
    clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 9));
    grounds.Step();
    ZrHeadlessTrainingPlan plan;
    ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
    ASSERT_GT(plan.StartSession(level), 0u) << ZrTestLogText(ZrLogger::WARNING);
    std::vector<ZrPlayerEntity*> inSession;
    std::vector<ZrTrainingExercise*> exercises;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        if (ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(player)) {
            auto* entity = ZrRttiKindCast<ZrPlayerEntity>(player);
            ASSERT_TRUE(entity);
            inSession.push_back(entity);
            exercises.push_back(exercise);
        }
    }
    ASSERT_FALSE(inSession.empty());
    const auto joined = [&]() {
        return std::all_of(inSession.begin(), inSession.end(),
                           [&](ZrPlayerEntity* player) { return training->GetPlayerExercise(player) != nullptr; });
    };
    for (u32 steps = 0; steps < 4000 && !joined() && !HasFailure(); ++steps)
        grounds.Step();
    ASSERT_TRUE(joined()) << "every assigned player joins his exercise";

    // The training commands stand in the work phase.
    ZrGuiInterfaceBuildingIcons* icons = gui->GetBuildingIcons();
    ASSERT_TRUE(icons);
    gui->BuildWorldIcons();
    const ZrGuiInterfaceBuildingIcons::BuildingIconsData* entry =
        icons->FindEntry(gui->GetWorldIcon(ZrWorldIconTypes::DOWHATYOUWANT_ID));
    ASSERT_TRUE(entry && entry->m_pButton) << "the free-time icon";
    auto* button = ZrRttiKindCast<ZrGuiButton>(entry->m_pButton);
    ASSERT_TRUE(button);
    // A command's button fires once held down through its fill.
    u32 fired = 0;
    const ZrDelegate heard = ZrGuiInterfaceBuildingIcons::MakeDelegate(
        &fired, [](void* o, const ZrGuiInterfaceBuildingIcons::Pointer&) { ++*static_cast<u32*>(o); });
    icons->m_kIconClicked.Add(heard);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_PRESS, &left, 1);
    // The GUI's clock, which the fill reads, runs with the grounds' steps; the icons update as their interface manager
    // updates them each frame.
    ASSERT_FALSE(ZrGuiManager::Get());
    ASSERT_TRUE(ZrGuiManager::Create());
    struct GuiScope
    {
        ~GuiScope() { ZrGuiManager::Destroy(); }
    } guiScope;
    for (u32 steps = 0; steps < 200 && !fired; ++steps) {
        grounds.Step();
        ZrGuiManager::Get()->UpdateStep(ZR_GROUNDS_STEP);
        icons->Update();
    }
    ASSERT_EQ(fired, 1u) << "the hold's fill completes";
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    icons->m_kIconClicked.Remove(heard);
    grounds.Step();
    for (size_t i = 0; i < inSession.size(); ++i) {
        ZrPlayerEntity* player = inSession[i];
        SCOPED_TRACE(player->GetName().CStr());
        EXPECT_EQ(training->GetPlayerExercise(player), nullptr);
        EXPECT_FALSE(player->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")));
        EXPECT_EQ(player->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay"));
        EXPECT_EQ(manager->FindExercise(exercises[i]->GetTrainingExerciseId()), exercises[i]) << "still placed";
    }
    for (u32 i = 0; i < 100; ++i)
        grounds.Step();
    for (ZrPlayerEntity* player : inSession)
        EXPECT_EQ(training->GetPlayerExercise(player), nullptr) << player->GetName().CStr() << " came back";
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The manager's hand on the grounds, through the game's own planners (no stand-in answers): a squad player keeping
// his day is asked by the drag and drop and lets it lift him; put down on the hot spot of a role of an exercise of the
// day's plan, he is assigned to it, "Players" goes over his day, and he walks from where he was put down to the hot
// spot and joins the exercise in that role. When the exercises let their players go, he leaves it and keeps his day
// again.
TEST_F(GroundsDayTest, ALiftedSquadPlayerPutDownOnAnExercisesHotSpotWalksThereJoinsItAndAfterItKeepsHisDay)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    // Headless, the cursor's picks are the test's.
    GroundsDayInputScope inputScope;
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    ASSERT_TRUE(squad && manager && training);
    ASSERT_TRUE(drag) << "the grounds' drag and drop";
    ASSERT_TRUE(input) << "the input events manager";
    for (u32 i = 0; i < 5; ++i)
        grounds.Step();
    // The plan's exercises, nobody assigned.
    ZrHeadlessTrainingPlan plan;
    ZrTrainingExercise* exercise = nullptr;
    ASSERT_NO_FATAL_FAILURE(GroundsDayPlannedExercise(manager, plan, exercise));
    const ZrHeadlessTrainingPlan::Exercise& planned = plan.GetExercises().front();
    // A player fit for one of its roles, as the plan picks him.
    const ZrTrainingExerciseRole* role = nullptr;
    ZrPlayerBaseEntity* player = GroundsDayFitPlayer(manager, squad, planned, exercise, role);
    ASSERT_TRUE(player && role) << "a fit player and his role's hot spot";
    ZrGomap* gomap = player->GetGomap();
    ASSERT_TRUE(gomap);
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("FollowTheDay"));
    ZrEntity* spot = role->GetHotSpot();
    ASSERT_TRUE(spot->GetSceneObject());
    // The shipped scene marks the spot as a training hot spot the pointer can find.
    EXPECT_TRUE(ZrTagList::HasTag(spot->GetTags(), ZrLabel8("HotSpot")));
    EXPECT_TRUE(ZrTagList::HasTag(spot->GetTags(), ZrLabel8("TrainingExerciseHotSpot")));

    // The coach keeps his day too, and his day lets nobody lift him.
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrEntity* coach = nullptr;
    for (u32 steps = 0; steps < 200 && !(coach = director ? director->GetEntity(ZrLabel8("Coach")) : nullptr); ++steps)
        grounds.Step();
    ASSERT_TRUE(coach);
    ASSERT_TRUE(ZrRttiKindCast<ZrAiAgentEntity>(coach)->GetGomap());
    EXPECT_EQ(ZrRttiKindCast<ZrAiAgentEntity>(coach)->GetGomap()->GetBehaviourLabel(), ZrLabel8("FollowTheDay"));
    drag->AddCandidate(coach);
    drag->Step(0.0f);
    EXPECT_TRUE(drag->GetCarried().empty()) << "the coach stays on the ground";
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("SelectedForDragging"), coach), 1u);
    // Lifted: his day's planner answered.
    drag->AddCandidate(player);
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 1u) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(drag->GetCarried()[0].Get(), player);
    // Put down on the hot spot under the cursor: the grounds' picker casts the cursor's ray straight down onto the
    // spot (it hangs under the exercise's root: its place on the grounds is its node's) and finds the spot's shape.
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        level->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    ASSERT_TRUE(picker) << "the grounds' picker";
    // A frame after the exercises' placing: the spot's shape and place are updated.
    grounds.Step();
    const ZrSceneGraphNode* node = spot->GetSceneGraphRoot();
    ZrVec3 above = node ? node->GetWorldTranslation() : spot->GetTranslation();
    above.m_fZ += 30.0f;
    ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
    picker->PickObjects(nullptr, above, ZrVec3(0.0f, 0.0f, -1.0f), results);
    picker->WriteHits(results);
    const std::vector<ZrPickHit>& hits = input->GetRayHits();
    ASSERT_TRUE(std::any_of(hits.begin(), hits.end(),
                            [spot](const ZrPickHit& each) {
                                return each.m_pSceneObject && each.m_pSceneObject->GetEntity() == spot;
                            }))
        << "the pointer over the spot finds it";
    drag->DropAll();
    input->ClearPickingState();
    ASSERT_TRUE(drag->GetCarried().empty()) << "eligible for the hot spot";
    ASSERT_TRUE(drag->FindDropRecord(player));
    EXPECT_EQ(drag->FindDropRecord(player)->m_kTarget.Get(), spot) << "put down on the hot spot";
    const ZrVec3 dropped = player->GetTranslation();
    const auto joined = [&]() {
        auto* entity = ZrRttiKindCast<ZrPlayerEntity>(player);
        return entity && training->GetPlayerExercise(entity) != nullptr;
    };
    f32 walked = 0.0f;
    ZrVec3 last = dropped;
    for (u32 steps = 0; steps < 4000 && !joined() && !HasFailure(); ++steps) {
        grounds.Step();
        walked += GroundsDayFlat(last, player->GetTranslation());
        last = player->GetTranslation();
    }
    EXPECT_FALSE(drag->FindDropRecord(player)) << "landed";
    EXPECT_EQ(manager->GetAssignedTrainingExerciseOfPlayer(player), exercise);
    ASSERT_TRUE(joined()) << "he joins the exercise of the hot spot";
    EXPECT_EQ(manager->GetAssignedTrainingExerciseRoleOfPlayer(player), role);
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("Players"));
    EXPECT_GT(walked, 0.0f) << "he walked to it";

    // The exercises let their players go: his day again.
    manager->StopPlayersPerformingExercises();
    grounds.Step();
    EXPECT_FALSE(joined());
    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("FollowTheDay"));
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The level's own drop hot spots, the main pitch's bench and the training pitch's middle, answer the pointer: a ray
// straight down onto each spot's centre and onto a point near its edge meets the spot's pick box (its hit carries the
// spot's "HotSpot" tag, and the drag and drop gathers it), a ray a metre beyond its edge does not; a squad player
// standing on the training pitch's spot is met before it by a ray at his chest.
TEST_F(GroundsDayTest, TheLevelsBenchAndTrainingPitchHotSpotsAreMetByThePointersRay)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        level->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    ASSERT_TRUE(picker);
    GroundsDayInputScope inputScope;
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    grounds.Step();
    const auto meets = [&](const ZrVec3& from, const ZrVec3& direction, const ZrEntity* spot) {
        ZrPickResults results(ZrPickResults::PICK_ALL_SORTED);
        picker->PickObjects(nullptr, from, direction, results);
        picker->WriteHits(results);
        const std::vector<ZrPickHit>& hits = input->GetRayHits();
        const auto at = std::find_if(hits.begin(), hits.end(), [spot](const ZrPickHit& each) {
            return each.m_pSceneObject && each.m_pSceneObject->GetEntity() == spot;
        });
        return at == hits.end() ? -1 : i32(at - hits.begin());
    };
    const ZrVec3 down(0.0f, 0.0f, -1.0f);
    const struct
    {
        const char* m_pName;
        f32 m_fHalfX; // the half width of its area along x
    } spots[] = {{"MainPitch_BenchHotSpot", 6.0f}, {"TrainingPitch_ExerciseHotSpot", 10.0f}};
    for (const auto& each : spots) {
        ZrEntity* spot = level->GetMainActivity()->FindEntityByName(ZrString8(each.m_pName));
        ASSERT_TRUE(spot && spot->GetSceneObject()) << each.m_pName;
        const ZrVec3 centre = spot->GetTranslation();
        EXPECT_EQ(meets(ZrVec3(centre.m_fX, centre.m_fY, 30.0f), down, spot), 0) << each.m_pName << " at its centre";
        EXPECT_GE(meets(ZrVec3(centre.m_fX + each.m_fHalfX - 0.5f, centre.m_fY, 30.0f), down, spot), 0)
            << each.m_pName << " near its edge";
        EXPECT_EQ(meets(ZrVec3(centre.m_fX + each.m_fHalfX + 1.0f, centre.m_fY, 30.0f), down, spot), -1)
            << each.m_pName << " beyond its edge";
        meets(ZrVec3(centre.m_fX, centre.m_fY, 30.0f), down, spot);
        ASSERT_FALSE(input->GetRayHits().empty());
        EXPECT_TRUE(ZrPickHitHasTag(input->GetRayHits()[0], ZrLabel8("HotSpot"))) << each.m_pName;
        const ZrDragAndDropComponent::EntityList gathered = ZrDragAndDropComponent::GatherTagged(ZrLabel8("HotSpot"));
        EXPECT_TRUE(std::any_of(gathered.begin(), gathered.end(),
                                [spot](const ZrRefPtr<ZrEntity>& found) { return found.Get() == spot; }))
            << each.m_pName << " is the drag and drop's target";
    }
    // The squad stands in rows on the training pitch's spot at the start: the ray at a player's chest from the front
    // meets him first.
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrEntity* area = level->GetMainActivity()->FindEntityByName(ZrString8("TrainingPitch_ExerciseHotSpot"));
    ASSERT_TRUE(squad && squad->GetNumPlayers() > 0 && area);
    ZrPlayerBaseEntity* player = squad->GetPlayerAt(0);
    const ZrVec3 at = player->GetTranslation();
    ASSERT_LT(std::abs(at.m_fX - area->GetTranslation().m_fX), 10.0f);
    ASSERT_LT(std::abs(at.m_fY - area->GetTranslation().m_fY), 8.0f);
    const ZrVec3 eye(at.m_fX, at.m_fY - 6.0f, at.m_fZ + 2.0f);
    ZrVec3 toChest(0.0f, 6.0f, -0.8f);
    toChest.Unitize();
    EXPECT_GE(meets(eye, toChest, area), 1) << "the area lies behind him";
    ASSERT_FALSE(input->GetRayHits().empty());
    EXPECT_EQ(input->GetRayHits()[0].m_pSceneObject, player->GetSceneObject()) << "he is met first";
    input->ClearPickingState();
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The same hand by the pointer alone, with the input events manager made after the grounds came up (as a run
// without a window or a test makes it): the drag and drop joins its lists at its next update. The pointer rests on a
// squad player keeping his day, a click makes him the drag's candidate and the next step lifts him; the pointer over
// his exercise's hot spot and a click there put him down on it, and he walks to it and joins the exercise in that
// role. While he is carried, the camera moving under the still pointer carries him along with the ground under it.
TEST_F(GroundsDayTest, APlayerLiftedAndPutDownByThePointersClicksWalksToTheExerciseOfTheHotSpot)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    // The grounds' own configuration, as the game reads it at their start: their carry slots among it.
    ZrGroundsCarrySlotsScope capacity;
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    ASSERT_GT(ZrSettings::GetUintUnsafe("ZR_UINT_MAX_NUM_DRAG_ENTITIES"), 0u);
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        level->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    ZrCamera* camera = grounds.m_kScreen->GetActiveCamera();
    ASSERT_TRUE(squad && manager && training && drag && picker && camera);
    ASSERT_FALSE(ZrInputEventsManager::Instance()) << "no pointer before the grounds came up";
    struct InputScope
    {
        ~InputScope() { ZrInputEventsManager::Destroy(); }
    } inputScope;
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    const u32 clickHandlers = input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).GetCount();
    for (u32 i = 0; i < 5; ++i)
        grounds.Step();
    EXPECT_GT(input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).GetCount(), clickHandlers)
        << "the drag and drop hears the clicks";
    ZrHeadlessTrainingPlan plan;
    ZrTrainingExercise* exercise = nullptr;
    ASSERT_NO_FATAL_FAILURE(GroundsDayPlannedExercise(manager, plan, exercise));
    const ZrHeadlessTrainingPlan::Exercise& planned = plan.GetExercises().front();
    const ZrTrainingExerciseRole* role = nullptr;
    ZrPlayerBaseEntity* player = GroundsDayFitPlayer(manager, squad, planned, exercise, role);
    ASSERT_TRUE(player && role && player->GetSceneObject()) << "a fit player and his role's hot spot";
    ZrEntity* spot = role->GetHotSpot();
    grounds.Step();

    // One frame of the pointer: the camera looking at the world point from the offset, a little beside it (so the
    // pointer's pixel moves from one target to the next), the picker's ray through the point, the input's frame
    // with the click or without, then the level's step.
    ZrGroundsPointer cursor(camera, picker, input);
    const auto pointer = [&](const ZrVec3& world, const ZrVec3& eyeOffset, bool click) {
        cursor.Point(world, eyeOffset, click);
        grounds.Step();
    };
    const auto chest = [&]() {
        const ZrVec3 at = player->GetTranslation();
        return ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f);
    };
    const ZrVec3 front(0.0f, -6.0f, 0.2f);
    pointer(chest(), front, false);
    ASSERT_FALSE(input->GetEntityRayHits().empty()) << "the pointer's ray meets him";
    EXPECT_EQ(input->GetEntityRayHits()[0].m_pSceneObject, player->GetSceneObject());
    // The grounds start without a filter: one player at a time.
    ASSERT_EQ(drag->GetHandlerIndex(), u32(ZrDragAndDropComponent::HANDLER_SINGLE));
    ASSERT_EQ(drag->GetChoice(ZrDragAndDropComponent::HANDLER_SINGLE).size(), 1u);
    EXPECT_EQ(drag->GetChoice(ZrDragAndDropComponent::HANDLER_SINGLE)[0].Get(), player);
    pointer(chest(), front, true);
    ASSERT_EQ(drag->GetCarried().size(), 1u) << "the click lifts him";
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("SelectedForDragging"), player), 1u) << "his day asked";
    EXPECT_EQ(drag->GetCarried()[0].Get(), player);
    // The camera moves 3 m aside under the still pointer (its pixel stays, no cursor notification): the carried
    // player's point follows the ground under the pointer.
    {
        const ZrVec3 before = drag->GetCursorPoint();
        const ZrVec3 eye = camera->GetTranslation();
        camera->SetTranslation(ZrVec3(eye.m_fX + 3.0f, eye.m_fY, eye.m_fZ));
        cursor.m_kFrame.m_bLeftPressed = cursor.m_kFrame.m_bLeftReleased = false;
        // Two frames: the level's picker and the drag and drop run in either order.
        for (u32 i = 0; i < 2; ++i) {
            picker->Update(cursor.m_kContext);
            input->Step(cursor.m_kFrame);
            grounds.Step();
        }
        EXPECT_LT(GroundsDayFlat(drag->GetCursorPoint(), input->GetCursorPoint()), 0.1f) << "under the pointer";
        EXPECT_GT(GroundsDayFlat(drag->GetCursorPoint(), before), 2.5f) << "moved with the ground under it";
    }

    // Over the hot spot, from high above it; then the click.
    const ZrSceneGraphNode* node = spot->GetSceneGraphRoot();
    const ZrVec3 target = node ? node->GetWorldTranslation() : spot->GetTranslation();
    const ZrVec3 above(0.0f, -4.0f, 24.0f);
    pointer(target, above, false);
    pointer(target, above, false);

    const std::vector<ZrPickHit>& hits = input->GetRayHits();
    ASSERT_TRUE(std::any_of(hits.begin(), hits.end(),
                            [spot](const ZrPickHit& each) {
                                return each.m_pSceneObject && each.m_pSceneObject->GetEntity() == spot;
                            }))
        << "the pointer over the spot finds it";
    EXPECT_TRUE(drag->GetHovered().empty()) << "nobody else under the pointer";
    EXPECT_LT(GroundsDayFlat(drag->GetCursorPoint(), target), 1.0f) << "the drop's point follows the pointer";
    pointer(target, above, true);
    ASSERT_TRUE(drag->GetCarried().empty()) << "the click puts him down";
    ASSERT_TRUE(drag->FindDropRecord(player));
    EXPECT_EQ(drag->FindDropRecord(player)->m_kTarget.Get(), spot) << "on the hot spot";
    input->ClearPickingState();

    const auto joined = [&]() {
        auto* entity = ZrRttiKindCast<ZrPlayerEntity>(player);
        return entity && training->GetPlayerExercise(entity) != nullptr;
    };
    f32 walked = 0.0f;
    ZrVec3 last = player->GetTranslation();
    for (u32 steps = 0; steps < 4000 && !joined() && !HasFailure(); ++steps) {
        grounds.Step();
        walked += GroundsDayFlat(last, player->GetTranslation());
        last = player->GetTranslation();
    }
    EXPECT_EQ(manager->GetAssignedTrainingExerciseOfPlayer(player), exercise);
    ASSERT_TRUE(joined()) << "he joins the exercise of the hot spot";
    EXPECT_EQ(manager->GetAssignedTrainingExerciseRoleOfPlayer(player), role);
    EXPECT_EQ(player->GetGomap()->GetBehaviourLabel(), ZrLabel8("Players"));
    EXPECT_GT(walked, 0.0f) << "he walked to it";
    EXPECT_LT(GroundsDayFlat(player->GetTranslation(), target), 3.0f) << "at his place";
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// The staff's mid-morning break at their bench: the assistant manager and the groundsman come with "BenchTalk" and
// the break's schedule from their set-ups; at 10:00 each takes a seat of the staff's bench, walks there clear of
// the buildings (never within 0.5 m of one spot on his path for over 20 s) and sits down as on a bench by the pitch
// (SITDOWNLOCKERSROOMORPITCHBENCH, then the sitting loop STAYSIT, seated on that kind of bench): on his seat's spot
// within 5 cm, his pelvis at the seat's height, facing the pitch (north, against his seat's first axis) within 15
// degrees; both seated, the assistant manager starts the "BenchGroup" interaction with the groundsman, who joins its
// group "AtTheBench", and both play "TALK" over their sitting. After 11:00 they leave the interaction, stop talking, stand up, give their seats back
// and walk back within a metre of where they came from.
TEST_F(GroundsDayTest, TheTwoStaffAtTheBenchSitAndTalkInItsInteractionAndGoBackAfterTheBreak)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(true));
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ZrInteractionsManager* interactions = ZrInteractionsManager::FindInLevel(level);
    auto* owners =
        ZrRttiKindCast<ZrObjectOwnershipManager>(level->GetComponentByName(ZrString8("ObjectOwnershipManager")));
    ZrGameTimer* clock = level->GetGameTimer();
    ASSERT_TRUE(director && interactions && owners && clock);
    ZrAiAgentEntity* staff[2] = {};
    for (u32 steps = 0; steps < 200 && !(staff[0] && staff[1]); ++steps) {
        grounds.Step();
        staff[0] = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("AssistantManager")));
        staff[1] = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("Groundsman")));
    }
    ASSERT_TRUE(staff[0] && staff[1]) << ZrTestLogText(ZrLogger::ERROR);
    const ZrEntity* bench = ZrRttiKindCast<ZrEntity>(
        level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("StaffBench")));
    ASSERT_TRUE(bench);
    ZrVec3 homes[2];
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_TRUE(staff[i]->GetGomap());
        EXPECT_EQ(staff[i]->GetGomap()->GetBehaviourLabel(), ZrLabel8("BenchTalk")) << staff[i]->GetName().CStr();
        EXPECT_EQ(staff[i]->GetGomap()->GetScheduleLabel(), ZrLabel8("BenchBreakDaySchedule"));
        homes[i] = staff[i]->GetTranslation();
    }
    const std::vector<ZrGroundsBuildingBox> boxes = ZrGroundsBuildingBoxes(level);
    ASSERT_EQ(boxes.size(), 6u);
    GroundsDayStill still[2];
    u32 walkedSteps = 0;
    // Whether each sat down on the bench by the pitch and sat on after it.
    bool satDown[2] = {}, satOn[2] = {};
    const auto stepChecked = [&]() {
        grounds.Step();
        const f32 walked = f32(++walkedSteps) * ZR_GROUNDS_STEP;
        for (u32 i = 0; i < 2; ++i) {
            const auto* played = ZrPersonAnimationComponent::FindIn(staff[i]);
            const ZrLabel8 current = played ? played->GetCurrentAnimation() : ZrLabel8();
            satDown[i] = satDown[i] || current == ZrLabel8("SITDOWNLOCKERSROOMORPITCHBENCH");
            satOn[i] = satOn[i] || (satDown[i] && current == ZrLabel8("STAYSIT"));
            const ZrVec3 at = staff[i]->GetTranslation();
            ASSERT_FALSE(ZrGroundsInsideABuilding(boxes, at))
                << staff[i]->GetName().CStr() << " inside a building at " << at.m_fX << "," << at.m_fY;
            const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(staff[i]);
            if (!ai || !ai->IsFollowingPath() || GroundsDayFlat(at, still[i].m_vAt) > 0.5f)
                still[i] = {at, walked};
            ASSERT_LE(walked - still[i].m_fSince, 20.0f)
                << staff[i]->GetName().CStr() << " stuck on his path at " << at.m_fX << "," << at.m_fY;
        }
    };
    // Within the hour of the break (the level clock's hour lasts under 4000 steps).
    const auto talking = [&](ZrAiAgentEntity* person) {
        const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(person);
        const auto* animation = ZrPersonAnimationComponent::FindIn(person);
        const ZrInteraction* interaction = interactions->GetCurrentEntityInteraction(person);
        return ai && ai->IsSit() && animation && animation->GetUpBodyAnimation() == ZrLabel8("TALK") && interaction &&
               interaction->GetDefinition()->m_kName == ZrLabel8("BenchGroup");
    };
    const ZrDate morning = clock->GetDate();
    ASSERT_LT(morning.GetHour(), 10u) << "the break is still to come";
    clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 10));
    // He counts as sitting from the start of his sitting down, and may talk over it: the wait lasts until both are
    // in the sitting loop too.
    for (u32 steps = 0;
         steps < 4000 && !(talking(staff[0]) && talking(staff[1]) && satOn[0] && satOn[1]) && !HasFailure(); ++steps)
        stepChecked();
    for (ZrAiAgentEntity* person : staff) {
        EXPECT_TRUE(talking(person)) << person->GetName().CStr() << " does not sit and talk"
                                     << ZrTestLogText(ZrLogger::ERROR);
        const ZrSceneGraphNode* seat = owners->GetOwnedNode(person, ZrLabel8("Seat"));
        ASSERT_TRUE(seat) << person->GetName().CStr() << " holds no seat";
        EXPECT_LT(GroundsDayFlat(person->GetTranslation(), seat->GetWorldTranslation()), 0.05f)
            << person->GetName().CStr() << " sits on his seat";
        EXPECT_LT(GroundsDayFlat(person->GetTranslation(), bench->GetTranslation()), 3.0f);
        const u32 i = person == staff[0] ? 0u : 1u;
        EXPECT_TRUE(satDown[i] && satOn[i]) << person->GetName().CStr() << " sits down as on a bench by the pitch";
        EXPECT_EQ(ZrPersonAnimationComponent::FindIn(person)->GetCharacterState(),
                  ZrLabel8("sit_lockers_room_or_pitch_bench"));
        const ZrVec3 back = seat->GetWorldRotation().Transform(ZrVec3(1.0f, 0.0f, 0.0f));
        const ZrVec3 forward = person->GetForward();
        EXPECT_LT(back.m_fY, -0.99f) << "the seat's first axis points back at the backrest, south";
        EXPECT_GT(forward.m_fY, std::cos(0.26f))
            << person->GetName().CStr() << " faces the pitch: " << forward.m_fX << "," << forward.m_fY;
        const ZrSceneGraphNode* pelvis = person->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
        ASSERT_TRUE(pelvis);
        // The seat's top stands 0.49 m high.
        EXPECT_NEAR(pelvis->GetWorldTranslation().m_fZ - person->GetTranslation().m_fZ, 0.55f, 0.15f)
            << person->GetName().CStr() << "'s pelvis at the seat's height";
    }
    ASSERT_EQ(interactions->GetCurrentEntityInteraction(staff[0]), interactions->GetCurrentEntityInteraction(staff[1]))
        << "one talk of the two";
    EXPECT_EQ(interactions->GetCurrentEntityInteraction(staff[0])->GetFirstEntityForRole(ZrLabel8("Initiator")),
              staff[0]);
    EXPECT_TRUE(staff[1]->IsInGroup(ZrLabel8("AtTheBench")));
    // A while on, still talking.
    for (u32 steps = 0; steps < 250 && !HasFailure(); ++steps)
        stepChecked();
    EXPECT_TRUE(talking(staff[0]) && talking(staff[1]));
    // They turn their heads to each other: seated side by side facing the pitch, each face closes on the other's
    // head as far as the head turns (the face looks against the head bone's second axis).
    for (u32 i = 0; i < 2; ++i) {
        const ZrSceneGraphNode* head = staff[i]->GetSceneGraphNode(ZrString8("Bip01 Head"));
        const ZrSceneGraphNode* otherHead = staff[1 - i]->GetSceneGraphNode(ZrString8("Bip01 Head"));
        ASSERT_TRUE(head && otherHead);
        EXPECT_EQ(ZrPersonAiComponent::FindIn(staff[i])->GetTargetToLookAt(), staff[1 - i]);
        const ZrMat3 r = head->GetWorldRotation();
        const ZrVec3 face = GroundsDayLevelUnit(ZrVec3(-r[1], -r[4], 0.0f));
        const ZrVec3 at = head->GetWorldTranslation(), other = otherHead->GetWorldTranslation();
        const ZrVec3 to = GroundsDayLevelUnit(ZrVec3(other.m_fX - at.m_fX, other.m_fY - at.m_fY, 0.0f));
        const ZrVec3 forward = GroundsDayLevelUnit(staff[i]->GetForward());
        EXPECT_LT(std::fabs(forward.Dot(to)), 0.2f) << "the other sits beside him";
        EXPECT_GT(face.Dot(to), std::cos(0.26f)) << staff[i]->GetName().CStr() << " turns his head to the other: face "
                                      << face.m_fX << "," << face.m_fY << ", the other " << to.m_fX << "," << to.m_fY;
    }
    // The talk moves his upper body only: seated all along.
    for (ZrAiAgentEntity* person : staff) {
        const ZrSceneGraphNode* pelvis = person->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
        ASSERT_TRUE(pelvis);
        EXPECT_NEAR(pelvis->GetWorldTranslation().m_fZ - person->GetTranslation().m_fZ, 0.55f, 0.15f)
            << person->GetName().CStr() << "'s pelvis stays at the seat's height while he talks";
    }

    // The break is over: back where they came from, the seats free.
    clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 11, 1));
    const auto back = [&]() {
        for (u32 i = 0; i < 2; ++i) {
            const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(staff[i]);
            if (!ai || ai->IsSit() || ai->WillFollowPath() ||
                GroundsDayFlat(staff[i]->GetTranslation(), homes[i]) > 1.0f)
                return false;
        }
        return true;
    };
    for (u32 steps = 0; steps < 6000 && !back() && !HasFailure(); ++steps)
        stepChecked();
    EXPECT_TRUE(back()) << "both walk back from the bench";
    for (ZrAiAgentEntity* person : staff) {
        EXPECT_EQ(interactions->GetCurrentEntityInteraction(person), nullptr) << person->GetName().CStr();
        EXPECT_NE(ZrPersonAnimationComponent::FindIn(person)->GetUpBodyAnimation(), ZrLabel8("TALK"))
            << person->GetName().CStr() << " still talks";
        EXPECT_EQ(owners->GetOwnedNode(person, ZrLabel8("Seat")), nullptr) << person->GetName().CStr();
        EXPECT_FALSE(ZrPersonAiComponent::FindIn(person)->HasTargetToLookAt()) << person->GetName().CStr();
    }
    EXPECT_EQ(interactions->GetInteractionCount(), 0u);
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// Two runs of one seed bring the two staff to the bench alike: from 10:00 until both sit in their sitting loop and
// talk, and a while after, each step leaves each of them at the same place, facing the same way, with his pelvis
// at the same point, bit for bit.
TEST_F(GroundsDayTest, TheTwoStaffWalkToTheBenchSitAndTalkAlikeInTwoRunsOfOneSeed)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    const auto run = [&](std::vector<f32>& trace) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load(true));
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ZrInteractionsManager* interactions = ZrInteractionsManager::FindInLevel(level);
        ZrGameTimer* clock = level->GetGameTimer();
        ASSERT_TRUE(director && interactions && clock);
        ZrAiAgentEntity* staff[2] = {};
        for (u32 steps = 0; steps < 200 && !(staff[0] && staff[1]); ++steps) {
            grounds.Step();
            staff[0] = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("AssistantManager")));
            staff[1] = ZrRttiKindCast<ZrAiAgentEntity>(director->GetEntity(ZrLabel8("Groundsman")));
        }
        ASSERT_TRUE(staff[0] && staff[1]);
        const ZrDate morning = clock->GetDate();
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 10));
        const auto seatedTalking = [&](ZrAiAgentEntity* person) {
            const auto* animation = ZrPersonAnimationComponent::FindIn(person);
            return animation && animation->GetCurrentAnimation() == ZrLabel8("STAYSIT") &&
                   animation->GetUpBodyAnimation() == ZrLabel8("TALK") && interactions->GetCurrentEntityInteraction(person);
        };
        u32 after = 0;
        for (u32 steps = 0; steps < 4000 && after < 100; ++steps) {
            grounds.Step();
            for (ZrAiAgentEntity* person : staff) {
                const ZrVec3 at = person->GetTranslation();
                const ZrVec3 forward = person->GetForward();
                const ZrSceneGraphNode* pelvis = person->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
                const ZrVec3 hip = pelvis ? pelvis->GetWorldTranslation() : ZrVec3();
                trace.insert(trace.end(), {at.m_fX, at.m_fY, at.m_fZ, forward.m_fX, forward.m_fY, forward.m_fZ,
                                           hip.m_fX, hip.m_fY, hip.m_fZ});
            }
            if (after > 0 || (seatedTalking(staff[0]) && seatedTalking(staff[1])))
                ++after;
        }
        EXPECT_EQ(after, 100u) << "both sit and talk";
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    run(first);
    if (HasFatalFailure())
        return;
    run(second);
    ASSERT_EQ(first.size(), second.size());
    const auto differs = std::mismatch(first.begin(), first.end(), second.begin(),
                                       [](f32 a, f32 b) { return std::memcmp(&a, &b, sizeof a) == 0; });
    EXPECT_EQ(differs.first, first.end()) << "the runs part at step " << (differs.first - first.begin()) / 18;
}

// A test stopped by a failed assertion never reaches its own unload: the grounds' run unloads them as it goes, with
// the day's training session and its balls in their physics scenes, before the fixture stops the physics. Left
// loaded, the level would be torn down at the process's exit and move its balls in a gone scene.
TEST_F(GroundsDayTest, GroundsLeftLoadedWithTheirTrainingRunningAreUnloadedWhenTheRunEnds)
{
    ZrSequenceManagerScope sequences;
    ZrRefPtr<ZrPlaygroundTestScreen> screen;
    {
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load(true));
        screen = grounds.m_kScreen;
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrGameTimer* clock = level->GetGameTimer();
        ASSERT_TRUE(clock);
        for (u32 i = 0; i < 5; ++i)
            grounds.Step();
        const ZrDate morning = clock->GetDate();
        clock->SetDate(ZrDate(morning.GetYear(), u32(morning.GetMonth()), morning.GetMonthDay(), 9));
        grounds.Step();
        ZrHeadlessTrainingPlan plan;
        ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
        ASSERT_GT(plan.StartSession(level), 0u) << ZrTestLogText(ZrLogger::WARNING);
        for (u32 i = 0; i < 50; ++i)
            grounds.Step();
        EXPECT_TRUE(grounds.m_kScreen->IsRunning());
    }
    EXPECT_EQ(screen->GetState(), ZrScreen::UNLOADED);
}

// The shipped clubhouse holds the lockers room's chairs: the chair search gives each of six squad players his own
// chair inside the clubhouse, each with the node where a person stands before he sits, and a seventh none.
TEST_F(GroundsDayTest, TheClubhouseOffersSixLockersRoomChairsEachTakenOnce)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.LoadAndStepTwice());
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad && squad->GetNumPlayers() >= 7);
    const ZrLockersRoomChairs chairs(level);
    std::set<const ZrObject*> taken;
    for (u32 i = 0; i < 6; ++i) {
        ZrObject* chair = chairs.TakeFreeChair(squad->GetPlayerAt(i));
        ASSERT_TRUE(chair) << "player " << i << ": " << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_TRUE(taken.insert(chair).second) << "player " << i << " was given a taken chair";
        auto* entity = ZrRttiKindCast<ZrEntity>(chair);
        ASSERT_TRUE(entity && entity->GetSceneObject() && entity->GetSceneObject()->GetSceneGraph());
        EXPECT_TRUE(entity->GetSceneObject()->GetSceneGraph()->GetNodeByName("D_Bip01_Ground"));
        // Inside the clubhouse's walls (24 by 12 about (-45, -62)).
        const ZrVec3 at = entity->GetTranslation();
        EXPECT_LT(std::fabs(at.m_fX + 45.0f), 11.5f);
        EXPECT_LT(std::fabs(at.m_fY + 62.0f), 5.5f);
    }
    EXPECT_EQ(chairs.TakeFreeChair(squad->GetPlayerAt(6)), nullptr);
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// A tactics lesson in the shipped clubhouse: its coach is made at the level's board, three squad players each take
// a chair of their own and go to sit on it, the lesson starts once they are seated and the coach has arrived, its
// rounds are trained, and a player leaving gives his chair back to the room's search.
TEST_F(GroundsDayTest, ATacticsLessonInTheClubhouseSeatsItsPlayersTrainsThemAndGivesTheChairsBack)
{
    using Tactics = ZrTrainingTacticsComponent;
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.LoadAndStepTwice());
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ASSERT_TRUE(squad && training && manager && squad->GetNumPlayers() >= 3);
    ZrRefPtr<Tactics> lesson(new Tactics());
    lesson->SetExerciseType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_TACTICS_POSITIONING);
    lesson->SetExerciseLevel(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT);
    lesson->SetExerciseLabel(ZrLabel8("TacticsPositioning"));
    ASSERT_TRUE(training->AttachComponent(lesson.Get()));
    lesson->SetStartPosition(ZrVec3(-45.0f, -62.0f, 0.0f), ZrVec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(lesson->GetTacticsBoard()) << "the level's board";
    const ZrVec3 board = lesson->GetTacticsBoard()->GetTranslation();
    EXPECT_LT(std::fabs(board.m_fX + 45.0f), 11.5f) << "inside the clubhouse";
    EXPECT_LT(std::fabs(board.m_fY + 62.0f), 5.5f);
    ASSERT_TRUE(lesson->GetCoach()) << "made from the assistant manager's description: "
                                    << ZrTestLogText(ZrLogger::ERROR);
    std::vector<ZrPlayerBaseEntity*> players;
    std::set<const ZrObject*> chairs;
    for (u32 i = 0; i < 3; ++i) {
        players.push_back(squad->GetPlayerAt(i));
        ASSERT_TRUE(lesson->AddPlayer(players.back(), ZrLabel8())) << i;
        const ZrObject* chair = lesson->GetChairOf(players.back());
        ASSERT_TRUE(chair) << i << ": " << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_TRUE(chairs.insert(chair).second) << "player " << i << " was given a taken chair";
        EXPECT_TRUE(std::strstr(chair->GetName().CStr(), "Clubhouse_Chair")) << chair->GetName().CStr();
        const ZrPersonAiComponent* ai = players.back()->GetAiComponent();
        ASSERT_TRUE(ai);
        EXPECT_TRUE(ai->WillFollowPath()) << "he walks to the place before his chair first";
    }
    // They walk into the clubhouse to the places before their chairs and sit down there; the coach walks to the
    // board.
    const auto sitting = [&]() {
        for (ZrPlayerBaseEntity* player : players)
            if (player->GetAiComponent()->GetLastAnimation() != Tactics::SAT_DOWN)
                return false;
        return true;
    };
    // The grounds' training activity lives its exercises only in a session: the test lives this one.
    ZrUpdateContext context;
    for (u32 steps = 0; steps < 6000 && !(lesson->IsCoachReady() && sitting()) && !HasFailure(); ++steps) {
        grounds.Step();
        lesson->Update(context);
    }
    EXPECT_TRUE(lesson->IsCoachReady()) << "the coach reached the board";
    for (ZrPlayerBaseEntity* player : players) {
        const ZrPersonAiComponent* ai = player->GetAiComponent();
        EXPECT_EQ(ai->GetLastAnimation(), Tactics::SAT_DOWN) << player->GetName().CStr() << " sits down";
        const ZrVec3 chair = ZrRttiKindCast<ZrEntity>(lesson->GetChairOf(player))->GetTranslation();
        EXPECT_LT(GroundsDayFlat(player->GetTranslation(), chair), 1.0f)
            << player->GetName().CStr() << " at " << player->GetTranslation().m_fX << ","
            << player->GetTranslation().m_fY << ", his chair at " << chair.m_fX << "," << chair.m_fY;
    }
    // An animation's end reaches an exercise through the training's assignment of the player, which this lesson
    // made by hand lacks: the test tells it that they sat.
    for (ZrPlayerBaseEntity* player : players)
        lesson->OnExerciseEvent(player, Tactics::SAT_DOWN);
    ASSERT_TRUE(lesson->IsLessonRunning());
    // The lesson's rounds are trained.
    const size_t before = manager->GetTrainedRounds().size();
    level->GetGameTimer()->AddSeconds(201.0f);
    lesson->Update(context);
    u32 trained = 0;
    for (size_t i = before; i < manager->GetTrainedRounds().size(); ++i) {
        const ZrTrainingExerciseManager::TrainedRound& round = manager->GetTrainedRounds()[i];
        EXPECT_EQ(round.m_kExercise, ZrLabel8("TacticsPositioning"));
        trained += std::find(players.begin(), players.end(), round.m_pPlayer) != players.end() ? 1u : 0u;
    }
    EXPECT_EQ(trained, 3u) << "a round for each seated player";
    // Leaving gives the chair back: the room's search hands it out again.
    const ZrObject* first = lesson->GetChairOf(players[0]);
    ASSERT_TRUE(lesson->RemovePlayer(players[0], false));
    EXPECT_TRUE(lesson->IsLessonRunning()) << "two still listen";
    const ZrLockersRoomChairs room(level);
    std::set<const ZrObject*> free;
    for (u32 i = 3; i < 7 && i < squad->GetNumPlayers(); ++i)
        free.insert(room.TakeFreeChair(squad->GetPlayerAt(i)));
    EXPECT_TRUE(free.count(first)) << "the chair given back is free again";
    for (u32 i = 1; i < 3; ++i)
        ASSERT_TRUE(lesson->RemovePlayer(players[i], false));
    EXPECT_FALSE(lesson->IsLessonRunning()) << "the room is empty";
    training->DetachComponent(lesson.Get());
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// A session whose plan places a tactics lesson at the lockers room's slot: the lesson stands in the clubhouse, its
// players walk in from their hot spot, each with a chair sits on his own (the room has six) and the end of his sitting
// down reaches the lesson through the training's assignment of him, so that he listens; once the coach stands at the
// board the lesson runs and trains a round of each seated player.
TEST_F(GroundsDayTest, ASessionsTacticsLessonAtTheLockersRoomsSlotHearsItsPlayersSitThroughTheTraining)
{
    using Tactics = ZrTrainingTacticsComponent;
    using Types = ZrTrainingExercisesDataTypes;
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.LoadAndStepTwice());
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ASSERT_TRUE(squad && training && manager && level->GetGameTimer());
    // The drills before it take most of the squad, so that the lesson is left a few players.
    const std::string text =
        "<HeadlessTrainingPlan>"
        "<Exercise Type=\"EXERCISE_TYPE_RUN\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" "
        "Slot=\"0\"><Role Name=\"\"/></Exercise>"
        "<Exercise Type=\"EXERCISE_TYPE_SPRINT\" Level=\"EXERCISE_LEVEL_MEDIUM\" "
        "Category=\"LOCATION_CATEGORY_RUNNING_TRACK\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
        "<Exercise Type=\"EXERCISE_TYPE_PASSING\" Level=\"EXERCISE_LEVEL_LIGHT\" Category=\"LOCATION_CATEGORY_MAIN_PITCH\" "
        "Slot=\"1\"><Role Name=\"\"/></Exercise>"
        "<Exercise Type=\"EXERCISE_TYPE_TACTICS_TEAMWORK\" Level=\"EXERCISE_LEVEL_LIGHT\" "
        "Category=\"LOCATION_CATEGORY_LOCKER_ROOM\" Slot=\"1\"><Role Name=\"\"/></Exercise>"
        "</HeadlessTrainingPlan>";
    ZrMemStream stream(text.data(), u32(text.size()));
    u32 line = 0;
    const ZrRefPtr<ZrXmlNode> root = ZrXmlNode::Parse(stream, &line);
    ZrHeadlessTrainingPlan plan;
    ASSERT_TRUE(plan.LoadRoot(root.Get()));
    ASSERT_GT(plan.StartSession(level), 0u) << ZrTestLogText(ZrLogger::WARNING);
    ZrTrainingExercise* exercise = manager->FindScheduledExercise(
        Types::EXERCISE_TYPE_TACTICS_TEAMWORK, Types::EXERCISE_LEVEL_LIGHT, Types::LOCATION_CATEGORY_LOCKER_ROOM, 1);
    ASSERT_TRUE(exercise);
    auto* lesson = ZrRttiKindCast<Tactics>(exercise->GetComponent());
    ASSERT_TRUE(lesson && lesson->GetTacticsBoard() && lesson->GetCoach()) << ZrTestLogText(ZrLogger::ERROR);
    // Placed on the lockers room's sector, inside the clubhouse's walls (24 by 12 about (-45, -62)).
    const ZrVec3 at = exercise->GetTrainingExerciseEntity()->GetTranslation();
    EXPECT_LT(std::fabs(at.m_fX + 45.0f), 11.5f) << at.m_fX << "," << at.m_fY;
    EXPECT_LT(std::fabs(at.m_fY + 62.0f), 5.5f) << at.m_fX << "," << at.m_fY;
    std::vector<ZrPlayerEntity*> players;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        if (manager->GetAssignedTrainingExerciseOfPlayer(squad->GetPlayerAt(i)) == exercise)
            players.push_back(ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i)));
    ASSERT_GE(players.size(), 2u);
    const size_t chairs = std::min<size_t>(players.size(), 6);
    // Those with a chair listen once they sat: the lesson heard it from the training.
    const auto listening = [&]() {
        size_t seated = 0;
        for (ZrPlayerEntity* player : players)
            if (player && training->GetPlayerExercise(player) == lesson && lesson->GetChairOf(player) &&
                player->GetAiComponent()->GetLastAnimation() == Tactics::LISTENING)
                ++seated;
        return seated;
    };
    for (u32 steps = 0; steps < 9000 && !(lesson->IsCoachReady() && listening() == chairs) && !HasFailure(); ++steps)
        grounds.Step();
    ASSERT_EQ(listening(), chairs) << "each player with a chair sat and listens";
    EXPECT_TRUE(lesson->IsCoachReady()) << "the coach reached the board";
    EXPECT_TRUE(lesson->IsLessonRunning());
    std::set<const ZrObject*> taken;
    for (ZrPlayerEntity* player : players) {
        const ZrObject* chair = lesson->GetChairOf(player);
        if (!chair)
            continue;
        EXPECT_TRUE(taken.insert(chair).second) << player->GetName().CStr() << " was given a taken chair";
        const ZrVec3 seat = ZrRttiKindCast<ZrEntity>(lesson->GetChairOf(player))->GetTranslation();
        EXPECT_LT(GroundsDayFlat(player->GetTranslation(), seat), 1.0f)
            << player->GetName().CStr() << " at " << player->GetTranslation().m_fX << ","
            << player->GetTranslation().m_fY << ", his chair at " << seat.m_fX << "," << seat.m_fY;
    }
    EXPECT_EQ(taken.size(), chairs);
    // The running lesson trains a round of each seated player.
    const size_t before = manager->GetTrainedRounds().size();
    level->GetGameTimer()->AddSeconds(201.0f);
    for (u32 i = 0; i < 3; ++i)
        grounds.Step();
    std::set<const ZrPlayerBaseEntity*> trained;
    for (size_t i = before; i < manager->GetTrainedRounds().size(); ++i) {
        const ZrTrainingExerciseManager::TrainedRound& round = manager->GetTrainedRounds()[i];
        if (round.m_kExercise == ZrLabel8("TacticsTeamwork"))
            trained.insert(round.m_pPlayer);
    }
    for (ZrPlayerEntity* player : players) {
        if (lesson->GetChairOf(player)) {
            EXPECT_TRUE(trained.count(player)) << player->GetName().CStr() << " trained a round";
        }
    }
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}
