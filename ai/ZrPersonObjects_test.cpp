// Person AI objects tests: a hand that already holds something lets it go out of the level for the new object, a
// chair detached with and without "no_reset_chair", the removal of everything interactive restoring moved chair
// parts, riding a vehicle (twice is one ride, a missing seat node hides him at the root, no vehicle no detach), an
// object carrying him from where he stands, the chair chosen by its tags, two people given one animation in a frame
// waiting for the same moment, and an animation's "function" calling only a registered method of the person's own
// listed class.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrVehicleEntity.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrVehicleDataComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using AI = ZrPersonAiComponent;

class PersonObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        m_kPerson = Make<ZrAiAgentEntity>("Person", {"HandleDummyR", "HandleDummyL", "Ball"});
        m_kAi = new AI();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAi.Get()));
    }
    void TearDown() override
    {
        m_kAi->RemoveAllInteractiveObjects(true);
        for (auto& entity : m_kEntities) {
            entity->DetachFromParentEntities();
            entity->DetachAllComponents(true);
        }
        m_kEntities.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
    }

    template <typename E>
    ZrRefPtr<E> Make(const char* name, std::initializer_list<const char*> nodes)
    {
        ZrRefPtr<E> entity(new E());
        entity->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        entity->SetSceneObject(model.Get());
        auto* root = EnDynamicCast<EnNode>(entity->GetSceneGraphRoot()->GetEngineObject());
        for (const char* node : nodes) {
            auto* child = new EnNode;
            child->SetName(EnFixedString(node));
            root->AttachChild(child);
        }
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(entity.Get(), {}));
        m_kEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        m_kModels.push_back(model);
        return entity;
    }

    static ZrTransform At(f32 x, f32 y, f32 z) { return ZrTransform(ZrMat3::IDENTITY, ZrVec3(x, y, z), 1.0f); }
    static ZrIds::TagEntry Event(const char* type, const char* what, const char* dummy, const char* kind)
    {
        ZrIds::TagEntry entry;
        entry.m_kInfo = ZrLabel8(type);
        entry.m_kObject = ZrLabel8(what);
        entry.m_kCharacterDummy = ZrLabel8(dummy);
        entry.m_kSpecial = ZrLabel8(kind);
        return entry;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrAiAgentEntity> m_kPerson;
    ZrRefPtr<AI> m_kAi;
};

bool SameTranslation(const ZrTransform& a, const ZrTransform& b)
{
    return a.m_vTranslation.m_fX == b.m_vTranslation.m_fX && a.m_vTranslation.m_fY == b.m_vTranslation.m_fY &&
           a.m_vTranslation.m_fZ == b.m_vTranslation.m_fZ;
}
} // namespace

TEST_F(PersonObjectsTest, AnOccupiedHandLetsItsObjectGoOutOfTheLevelForTheNewOne)
{
    ZrRefPtr<ZrEntity> cup = Make<ZrEntity>("Cup", {});
    ZrRefPtr<ZrEntity> ball = Make<ZrEntity>("Ball", {});
    ASSERT_TRUE(m_kAi->HoldObject(cup.Get(), ZrLabel8("right_hand_dummy"), ZrLabel8("cup")));
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), cup.Get());
    EXPECT_TRUE(cup->IsChildOf(m_kPerson.Get()));
    const u32 warned = ZrTestCountLog(ZrLogger::WARNING, "An object is already attached to the dummy.");
    ASSERT_TRUE(m_kAi->HoldObject(ball.Get(), ZrLabel8("right_hand_dummy"), ZrLabel8()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "An object is already attached to the dummy."), warned + 1);
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), ball.Get());
    EXPECT_FALSE(cup->IsChildOf(m_kPerson.Get()));
    EXPECT_EQ(cup->GetActivity(), nullptr) << "out of the level";
    EXPECT_NE(ball->GetActivity(), nullptr);
    // An unknown dummy holds nothing.
    const u32 wrong = ZrTestCountLog(ZrLogger::ERROR, "Wrong dummy to detach the object.");
    EXPECT_FALSE(m_kAi->HoldObject(cup.Get(), ZrLabel8("third_hand_dummy"), ZrLabel8()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Wrong dummy to detach the object."), wrong + 1);
    // A keyframe "create" of an object the database lacks creates nothing and leaves the slot as it was.
    const u32 missing = ZrTestCountLog(ZrLogger::ERROR, "in the animation database for");
    m_kAi->OnAnimationEvent(Event("create", "NO_SUCH_OBJECT", "right_hand_dummy", "hold_object"));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "in the animation database for"), missing + 1);
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), ball.Get());
    EXPECT_EQ(m_kAi->CreateObjectForDummy(ZrLabel8("NO_SUCH_OBJECT"), ZrLabel8("left_hand_dummy"), ZrString8()),
              nullptr);
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_LEFT_HAND), nullptr);
    // The release destroys what is held.
    m_kAi->ReleaseAllHeldObjects();
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), nullptr);
    EXPECT_EQ(ball->GetActivity(), nullptr);
}

TEST_F(PersonObjectsTest, AChairDetachedWithNoResetStaysWhereTheAnimationPutItElseReturnsToItsSavedInfo)
{
    for (bool noReset : {true, false}) {
        ZrRefPtr<ZrEntity> chair = Make<ZrEntity>(noReset ? "ChairA" : "ChairB", {});
        ZrSceneGraphNode* root = chair->GetSceneGraphRoot();
        ZrSceneGraphNode* person = m_kPerson->GetSceneGraphRoot();
        root->SetLocalTransform(At(3.0f, 0.0f, 0.0f));
        person->SetLocalTransform(At(2.0f, 0.0f, 0.0f));
        m_kAi->SetChair(chair.Get(), nullptr, nullptr);
        m_kAi->SaveChairPositions(false);
        m_kAi->OnAnimationEvent(Event("attach", "chair", "main_dummy", "hold_object"));
        EXPECT_TRUE(chair->IsChildOf(m_kPerson.Get()));
        // "save_chair_info" once he sits, then the animation moves both.
        root->SetLocalTransform(At(3.5f, 0.5f, 0.0f));
        m_kAi->SaveChairInfo(false);
        root->SetLocalTransform(At(4.0f, 1.0f, 0.0f));
        person->SetLocalTransform(At(2.5f, 1.0f, 0.0f));
        m_kAi->OnAnimationEvent(Event("detach", "chair", "main_dummy", noReset ? "no_reset_chair" : ""));
        EXPECT_FALSE(chair->IsChildOf(m_kPerson.Get()));
        if (noReset) {
            EXPECT_TRUE(SameTranslation(root->GetLocalTransform(), At(4.0f, 1.0f, 0.0f)));
            EXPECT_TRUE(SameTranslation(person->GetLocalTransform(), At(2.5f, 1.0f, 0.0f)));
        } else {
            EXPECT_TRUE(SameTranslation(root->GetLocalTransform(), At(3.5f, 0.5f, 0.0f)));
            EXPECT_TRUE(SameTranslation(person->GetLocalTransform(), At(2.0f, 0.0f, 0.0f)));
        }
        m_kAi->ReleaseChair();
    }
}

TEST_F(PersonObjectsTest, RemovingEverythingInteractiveRestoresMovedChairPartsAndForgetsTheChair)
{
    ZrRefPtr<ZrEntity> chair = Make<ZrEntity>("FishingChair", {"Bottom", "Top"});
    ZrSceneGraphNode* bottom = chair->GetSceneGraphNode(ZrString8("Bottom"));
    ZrSceneGraphNode* top = chair->GetSceneGraphNode(ZrString8("Top"));
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    bottom->SetLocalTransform(At(0.0f, 0.0f, 0.2f));
    top->SetLocalTransform(At(0.0f, 0.0f, 0.6f));
    m_kAi->SetChair(chair.Get(), bottom, top);
    m_kAi->SaveChairPositions(true);
    m_kAi->OnAnimationEvent(Event("attach", "chair_bottom_part", "left_hand_dummy", ""));
    m_kAi->OnAnimationEvent(Event("attach", "chair_top_part", "right_hand_dummy", ""));
    bottom->SetLocalTransform(At(1.0f, 0.0f, 0.2f));
    top->SetLocalTransform(At(1.0f, 0.5f, 0.9f));
    m_kAi->RemoveAllInteractiveObjects(true);
    EXPECT_TRUE(SameTranslation(bottom->GetLocalTransform(), At(0.0f, 0.0f, 0.2f)));
    EXPECT_TRUE(SameTranslation(top->GetLocalTransform(), At(0.0f, 0.0f, 0.6f)));
    EXPECT_EQ(m_kAi->GetAttachedChair(), nullptr);
    EXPECT_FALSE(chair->IsChildOf(m_kPerson.Get()));
}

TEST_F(PersonObjectsTest, ARideIsOneAttachmentAndThereIsNoDetachWithoutAVehicle)
{
    const u32 notAttached = ZrTestCountLog(ZrLogger::ERROR, "Trying to detach from a vehicle when not attached");
    EXPECT_FALSE(m_kAi->DetachFromVehicle());
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Trying to detach from a vehicle when not attached"), notAttached + 1);
    EXPECT_TRUE(m_kAi->IsWaiting()) << "nothing changed";
    EXPECT_EQ(m_kAi->GetStopCount(), 0u);

    ZrRefPtr<ZrEntity> bench = Make<ZrEntity>("Bench", {});
    const u32 notVehicle = ZrTestCountLog(ZrLogger::ERROR, "Trying to attach a character to a not vehicle entity!");
    EXPECT_FALSE(m_kAi->AttachToVehicle(bench.Get(), 0, ZrLabel8("driver")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Trying to attach a character to a not vehicle entity!"),
              notVehicle + 1);

    ZrRefPtr<ZrVehicleEntity> car = Make<ZrVehicleEntity>("Car", {"BIP01_CAR_DRI"});
    ASSERT_TRUE(car->PostCreate());
    car->GetVehicleDataComponent()->SetNumSeats(2);
    EXPECT_FALSE(m_kAi->AttachToVehicle(car.Get(), 2, ZrLabel8("driver"))) << "beyond the seats";
    ASSERT_TRUE(m_kAi->AttachToVehicle(car.Get(), 0, ZrLabel8("driver")));
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("SITINCAR"));
    ASSERT_TRUE(m_kAi->AttachToVehicle(car.Get(), 0, ZrLabel8("driver")));
    EXPECT_EQ(m_kAi->GetAttachedVehicle(), car.Get());
    EXPECT_TRUE(m_kPerson->IsChildOf(car.Get()));
    EXPECT_TRUE(m_kPerson->IsVisible());
    ASSERT_TRUE(m_kAi->DetachFromVehicle());
    EXPECT_FALSE(m_kPerson->IsChildOf(car.Get()));
    EXPECT_EQ(m_kAi->GetAttachedVehicle(), nullptr);
    EXPECT_FALSE(m_kAi->DetachFromVehicle()) << "one ride, one detach";

    // The passenger seat has no node: he rides at the root, out of sight.
    const u32 hidden = ZrTestCountLog(ZrLogger::WARNING, "rides hidden at its root");
    ASSERT_TRUE(m_kAi->AttachToVehicle(car.Get(), 1, ZrLabel8("passenger")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "rides hidden at its root"), hidden + 1);
    EXPECT_FALSE(m_kPerson->IsVisible());
    EXPECT_TRUE(m_kPerson->IsChildOf(car.Get()));
    // Parking: his "sound_car_parking" starts through the animation's sound handler.
    const ZrPersonAnimationComponent::SoundHandler oldHandler = ZrPersonAnimationComponent::GetSoundHandler();
    static std::vector<std::string> s_kSounds;
    s_kSounds.clear();
    ZrPersonAnimationComponent::SetSoundHandler([](ZrComponentsTarget*, u32 sound, const char* name) {
        if (sound == ZrPersonAnimationComponent::SOUND_START)
            s_kSounds.emplace_back(name);
        return true;
    });
    EXPECT_TRUE(m_kAi->OnParkingSoundCallback());
    ZrPersonAnimationComponent::SetSoundHandler(oldHandler);
    EXPECT_EQ(s_kSounds, std::vector<std::string>{"sound_car_parking"});
    m_kAi->RemoveAllInteractiveObjects(true);
    EXPECT_FALSE(m_kPerson->IsChildOf(car.Get())) << "the car lets him go with everything else";
    EXPECT_EQ(m_kAi->GetAttachedVehicle(), nullptr);
}

// An object carries the person from where he stands; attaching twice is one attachment, a second object takes him
// over, and a detach of none lets him go from the one he hangs on (once).
TEST_F(PersonObjectsTest, AnObjectCarriesThePersonFromWhereHeStandsAndLetsHimGoOnce)
{
    ZrRefPtr<ZrEntity> cart = Make<ZrEntity>("Cart", {});
    ZrRefPtr<ZrEntity> tunnel = Make<ZrEntity>("Tunnel", {});
    m_kPerson->GetSceneGraphRoot()->SetLocalTransform(At(3.0f, -2.0f, 0.0f));
    cart->GetSceneGraphRoot()->SetLocalTransform(At(10.0f, 4.0f, 0.0f));
    EXPECT_FALSE(m_kAi->AttachToObject(nullptr));
    EXPECT_FALSE(m_kAi->AttachToObject(m_kPerson.Get())) << "not to himself";
    EXPECT_EQ(m_kAi->GetAttachedObject(), nullptr);
    const u32 none = ZrTestCountLog(ZrLogger::ERROR, "is attached to no such object");
    EXPECT_FALSE(m_kAi->DetachFromObject(nullptr, true));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "is attached to no such object"), none + 1);

    ASSERT_TRUE(m_kAi->AttachToObject(cart.Get()));
    ASSERT_TRUE(m_kAi->AttachToObject(cart.Get()));
    EXPECT_TRUE(m_kPerson->IsChildOf(cart.Get()));
    EXPECT_EQ(cart->GetAttachmentCount(), 1u) << "twice is one attachment";
    EXPECT_EQ(m_kAi->GetAttachedObject(), cart.Get());
    EXPECT_TRUE(SameTranslation(m_kPerson->GetSceneGraphRoot()->GetLocalTransform(), At(3.0f, -2.0f, 0.0f)))
        << "he stays where he stood";
    ASSERT_TRUE(m_kAi->AttachToObject(tunnel.Get()));
    EXPECT_FALSE(m_kPerson->IsChildOf(cart.Get())) << "the first object let him go";
    EXPECT_TRUE(m_kPerson->IsChildOf(tunnel.Get()));
    EXPECT_FALSE(m_kAi->DetachFromObject(cart.Get(), true)) << "he hangs on the tunnel";
    EXPECT_TRUE(m_kPerson->IsChildOf(tunnel.Get()));

    // Without forgetting, it stays his temporary object; with it, nothing is left.
    ASSERT_TRUE(m_kAi->DetachFromObject(nullptr, false));
    EXPECT_FALSE(m_kPerson->IsChildOf(tunnel.Get()));
    EXPECT_EQ(m_kAi->GetTemporaryObject(), tunnel.Get());
    EXPECT_EQ(m_kAi->GetAttachedObject(), nullptr);
    ASSERT_TRUE(m_kAi->AttachToObject(tunnel.Get()));
    ASSERT_TRUE(m_kAi->DetachFromObject(nullptr, true));
    EXPECT_EQ(m_kAi->GetTemporaryObject(), nullptr);
    EXPECT_FALSE(m_kAi->DetachFromObject(nullptr, true)) << "one attachment, one detach";
}

TEST_F(PersonObjectsTest, AChairIsChosenByItsTagsAndPeopleGivenOneAnimationInAFrameStartItTogether)
{
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(m_kPerson->AttachComponent(animation.Get()));
    animation->SetObjectLabel(ZrLabel8("none"));
    const struct
    {
        const char* m_pName;
        const char* m_pTag;
        const char* m_pAnimation;
    } rows[] = {{"PlainChair", nullptr, "SITDOWNSIMPLECHAIR"},   {"Stool", "pub_stool", "SITDOWNPUBSTOOL"},
                {"DjChair", "wheel_chair", "SITDOWNWHEELCHAIR"}, {"Bench", "static_chair", "SITDOWNSTATICCHAIR"},
                {"Guest", "guest_chair", "SITDOWNGUESTCHAIR"},   {"Kitchen", "simple_chair", "SITDOWNSIMPLECHAIR"}};
    for (const auto& row : rows) {
        ZrRefPtr<ZrEntity> chair = Make<ZrEntity>(row.m_pName, {});
        if (row.m_pTag) {
            ZrTagList tags;
            ZrTagList::Append(tags, ZrString8(row.m_pTag));
            chair->SetTags(tags);
        }
        ASSERT_TRUE(m_kAi->GoSitOnChair(ZrLabel8(row.m_pName), true)) << row.m_pName;
        EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8(row.m_pAnimation)) << row.m_pName;
        ASSERT_FALSE(m_kAi->GetInteractionObjects().empty());
        EXPECT_EQ(m_kAi->GetInteractionObjects().back().m_kEntity.Get(), chair.Get());
    }
    const u32 played = m_kAi->GetAnimationCount();
    EXPECT_FALSE(m_kAi->GoSitOnChair(ZrLabel8("NoSuchChair"), true));
    animation->SetObjectLabel(ZrLabel8("cup"));
    EXPECT_FALSE(m_kAi->GoSitOnChair(ZrLabel8("PlainChair"), true)) << "his hands are full";
    m_kAi->SetSitting(true);
    EXPECT_TRUE(m_kAi->GoSitOnChair(ZrLabel8("PlainChair"), true)) << "seated, he may change chairs";
    EXPECT_EQ(m_kAi->GetAnimationCount(), played + 1);
    m_kAi->RemoveAllInteractiveObjects(true);
    EXPECT_TRUE(m_kAi->GetInteractionObjects().empty());

    // Two people given one animation in one frame wait for the same later moment.
    ZrRefPtr<ZrAiAgentEntity> other = Make<ZrAiAgentEntity>("Other", {});
    ZrRefPtr<AI> otherAi(new AI());
    ASSERT_TRUE(other->AttachComponent(otherAi.Get()));
    m_kLevel->GetGameTimer()->SetDate(ZrDate(2027, 4, 5, 15));
    ASSERT_TRUE(m_kAi->RunCharacterInteractionAnimation(ZrLabel8("HANDSHAKE"), ZrLabel8(), true));
    ASSERT_TRUE(otherAi->RunCharacterInteractionAnimation(ZrLabel8("HANDSHAKE"), ZrLabel8(), true));
    EXPECT_EQ(m_kAi->GetWaitUntilTime(), otherAi->GetWaitUntilTime());
    EXPECT_GT(m_kAi->GetWaitUntilTime(), m_kAi->GetClock());
    ASSERT_TRUE(m_kPerson->DetachComponent(animation.Get()));
}

// A person held by another activity of the level (a player the training holds) still sits on a chair of the
// grounds' activity; a chair of that name in his own activity goes first, and a name found nowhere is refused.
TEST_F(PersonObjectsTest, APersonOfAnotherActivitySitsOnAChairOfTheLevelsOtherActivityHisOwnFirst)
{
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(m_kPerson->AttachComponent(animation.Get()));
    animation->SetObjectLabel(ZrLabel8("none"));
    ZrRefPtr<ZrEntity> grounds = Make<ZrEntity>("RoomChair", {});
    ZrTagList tags;
    ZrTagList::Append(tags, ZrString8("static_chair"));
    grounds->SetTags(tags);
    ZrActivity* main = m_kPerson->GetActivity();
    ASSERT_TRUE(main);
    ZrRefPtr<ZrActivity> training(new ZrActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(training.Get()));
    ASSERT_TRUE(main->DetachEntity(m_kPerson.Get()));
    ASSERT_TRUE(training->AttachEntity(m_kPerson.Get()));
    ASSERT_TRUE(m_kAi->GoSitOnChair(ZrLabel8("RoomChair"), true)) << "the grounds' chair";
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("SITDOWNSTATICCHAIR"));
    ASSERT_FALSE(m_kAi->GetInteractionObjects().empty());
    EXPECT_EQ(m_kAi->GetInteractionObjects().back().m_kEntity.Get(), grounds.Get());
    m_kAi->RemoveAllInteractiveObjects(true);
    // A chair of the same name in his own activity is the one he takes.
    ZrRefPtr<ZrEntity> own(new ZrEntity());
    own->SetName(ZrString8("RoomChair"));
    ZrRefPtr<ZrModel> model(new ZrModel());
    own->SetSceneObject(model.Get());
    ASSERT_TRUE(training->AttachEntity(own.Get()));
    ASSERT_TRUE(m_kAi->GoSitOnChair(ZrLabel8("RoomChair"), true));
    ASSERT_FALSE(m_kAi->GetInteractionObjects().empty());
    EXPECT_EQ(m_kAi->GetInteractionObjects().back().m_kEntity.Get(), own.Get());
    m_kAi->RemoveAllInteractiveObjects(true);
    EXPECT_FALSE(m_kAi->GoSitOnChair(ZrLabel8("NoSuchChair"), true));
    ASSERT_TRUE(training->DetachEntity(own.Get()));
    ASSERT_TRUE(training->DetachEntity(m_kPerson.Get()));
    ASSERT_TRUE(main->AttachEntity(m_kPerson.Get()));
    ASSERT_TRUE(m_kLevel->DetachActivity(training.Get()));
    ASSERT_TRUE(m_kPerson->DetachComponent(animation.Get()));
}

TEST_F(PersonObjectsTest, AnAnimationsFunctionCallsOnlyAMethodRegisteredOnTheNamedClassOfThisPerson)
{
    auto function = [](const char* type, const char* method, const char* argument) {
        ZrIds::TagEntry entry;
        entry.m_kInfo = ZrLabel8("function");
        entry.m_kObject = ZrLabel8(type);
        entry.m_kExtraData = ZrLabel8(method);
        entry.m_kSpecial = ZrLabel8(argument);
        return entry;
    };
    ZrRefPtr<ZrEntity> chair = Make<ZrEntity>("Stool", {});
    m_kAi->SetChair(chair.Get(), nullptr, nullptr);
    m_kAi->OnAnimationEvent(function("ZrPersonAiComponent", "OnDetachAndClearChairCallback", ""));
    EXPECT_EQ(m_kAi->GetAttachedChair(), nullptr) << "called without an argument";
    m_kAi->OnAnimationEvent(function("ZrPersonAiComponent", "SetDaySchedule", "Morning"));
    EXPECT_EQ(m_kAi->GetDaySchedule(), ZrLabel8("Morning")) << "called with its label";

    const u32 noClass = ZrTestCountLog(ZrLogger::ERROR, "Class type not specified.");
    const u32 noMethod = ZrTestCountLog(ZrLogger::ERROR, "not found.");
    // A coach's method on a plain person, a class outside the three, an unknown method, the wrong argument count.
    EXPECT_FALSE(m_kAi->CallAnimationFunction(ZrLabel8("ZrCoachAiComponent"), ZrLabel8("SetDaySchedule"),
                                              ZrLabel8("Evening")));
    EXPECT_FALSE(m_kAi->CallAnimationFunction(ZrLabel8("ZrEntity"), ZrLabel8("SetName"), ZrLabel8("Evening")));
    EXPECT_FALSE(m_kAi->CallAnimationFunction(ZrLabel8("ZrPersonAiComponent"), ZrLabel8("Explode"), ZrLabel8()));
    EXPECT_FALSE(m_kAi->CallAnimationFunction(ZrLabel8("ZrPersonAiComponent"), ZrLabel8("SetDaySchedule"),
                                              ZrLabel8()));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Class type not specified."), noClass + 2);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "not found."), noMethod + 2);
    EXPECT_EQ(m_kAi->GetDaySchedule(), ZrLabel8("Morning")) << "nothing was called";
}

// A stopped state lets go of what it held: the objects in his hands go out of the level and a chair he took while
// standing is forgotten and back where it stood; sitting, he keeps his chair.
TEST_F(PersonObjectsTest, AStoppedStateLetsGoOfItsHeldObjectsAndTheChairOfAStandingPerson)
{
    ZrRefPtr<ZrEntity> cup = Make<ZrEntity>("Cup", {});
    ZrRefPtr<ZrEntity> chair = Make<ZrEntity>("Chair", {});
    ZrSceneGraphNode* root = chair->GetSceneGraphRoot();
    root->SetLocalTransform(At(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kAi->HoldObject(cup.Get(), ZrLabel8("right_hand_dummy"), ZrLabel8("cup")));
    m_kAi->SetChair(chair.Get(), nullptr, nullptr);
    m_kAi->SaveChairPositions(false);
    m_kAi->OnAnimationEvent(Event("attach", "chair", "main_dummy", "hold_object"));
    ASSERT_TRUE(chair->IsChildOf(m_kPerson.Get()));
    root->SetLocalTransform(At(4.0f, 1.0f, 0.0f));
    m_kAi->StopCurrentState(0);
    EXPECT_EQ(m_kAi->GetHeldObject(AI::DUMMY_RIGHT_HAND), nullptr);
    EXPECT_FALSE(cup->IsChildOf(m_kPerson.Get()));
    EXPECT_EQ(cup->GetActivity(), nullptr) << "out of the level";
    EXPECT_EQ(m_kAi->GetAttachedChair(), nullptr);
    EXPECT_FALSE(chair->IsChildOf(m_kPerson.Get()));
    EXPECT_TRUE(SameTranslation(root->GetLocalTransform(), At(3.0f, 0.0f, 0.0f)));

    // Sitting on it, he keeps it.
    m_kAi->SetChair(chair.Get(), nullptr, nullptr);
    m_kAi->SaveChairPositions(false);
    m_kAi->SetSitting(true);
    m_kAi->StopCurrentState(0);
    EXPECT_EQ(m_kAi->GetAttachedChair(), chair.Get());
    m_kAi->SetSitting(false);
}
