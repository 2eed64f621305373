// Physiotherapist tests: each request's pair of animations on the patient and on him, the walk to the place's
// "D_PhysioGround" and the patient sent to its "D_PlayerGround" or onto the bed, the massage's lying rule, a seated
// physiotherapist standing up first, and a request without a patient or a place ending at once.
#include "ai/ZrStaffAiComponents.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Physio = ZrPhysioDocAiComponent;
using Request = bool (Physio::*)(ZrLabel8, ZrPlayerBaseEntity*, bool);
using MassageRequest = bool (Physio::*)(ZrLabel8, ZrPlayerBaseEntity*, bool, bool);

class PhysioDocTest : public ::testing::Test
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
        m_kDoctor = Make<ZrAiAgentEntity>("Physio");
        m_kPhysio = new Physio();
        ASSERT_TRUE(m_kDoctor->AttachComponent(m_kPhysio.Get()));
        m_kPlayer = Make<ZrPlayerBaseEntity>("Patient");
        m_kPatient = new ZrPersonAiComponent();
        ASSERT_TRUE(m_kPlayer->AttachComponent(m_kPatient.Get()));
    }
    void TearDown() override
    {
        for (auto& entity : m_kEntities)
            entity->DetachAllComponents(true);
        m_kEntities.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
    }

    template <typename E>
    ZrRefPtr<E> Make(const char* name)
    {
        ZrRefPtr<E> entity(new E());
        entity->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        entity->SetSceneObject(model.Get());
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(entity.Get(), {}));
        m_kLevel->GetGameplayInterpreter()->RegisterObject(entity.Get(), nullptr);
        m_kEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        m_kModels.push_back(model);
        return entity;
    }

    // A piece of the medical room at x = 10 with its marked spots, each turned to face +y.
    ZrEntity* Place(bool physioGround, bool playerGround)
    {
        ZrRefPtr<ZrEntity> place = Make<ZrEntity>("Bed");
        auto* root = EnDynamicCast<EnNode>(place->GetSceneGraphRoot()->GetEngineObject());
        root->SetTranslate(EnPoint3(10.0f, 0.0f, 0.0f));
        const EnMatrix3 facingY(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        const std::pair<bool, const char*> spots[] = {{physioGround, "D_PhysioGround"},
                                                      {playerGround, "D_PlayerGround"}};
        f32 x = 1.0f;
        for (const auto& [wanted, name] : spots) {
            if (wanted) {
                auto* child = new EnNode;
                child->SetName(EnFixedString(name));
                child->SetTranslate(EnPoint3(x, 2.0f, 0.0f));
                child->SetRotate(facingY);
                root->AttachChild(child);
            }
            x += 1.0f;
        }
        root->Update(0.0f);
        return place.Get();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrAiAgentEntity> m_kDoctor;
    ZrRefPtr<Physio> m_kPhysio;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPlayer;
    ZrRefPtr<ZrPersonAiComponent> m_kPatient;
};
} // namespace

TEST_F(PhysioDocTest, WithoutMarkedSpotsEachTreatmentStartsAsSoonAsThePatientIsReady)
{
    struct Case
    {
        Request m_pRequest;
        MassageRequest m_pMassage;
        const char* m_pState;
        const char* m_pPatientAnimation;
        const char* m_pPhysioAnimation;
        const char* m_pPart;
    };
    const Case cases[] = {
        {&Physio::DoDiagnostIll, nullptr, "diagnosting a ill", "DIAGNOST", "DIAGNOSTILL", "ill"},
        {&Physio::DoDiagnostArm, nullptr, "diagnosting arm injury", "DIAGNOST", "DIAGNOST", "arm"},
        {&Physio::DoDiagnostLeg, nullptr, "diagnosting leg injury", "DIAGNOST", "DIAGNOST", "leg"},
        {&Physio::DoDiagnostHead, nullptr, "diagnosting head injury", "DIAGNOST", "DIAGNOST", "head"},
        {&Physio::DoDiagnostBack, nullptr, "diagnosting back injury", "DIAGNOST", "DIAGNOST", "back"},
        {nullptr, &Physio::DoMassageArm, "massaging arm", "PHYSIOMASSAGE", "PHYSIOMASSAGE", "arm"},
        {nullptr, &Physio::DoMassageLeg1, "massaging leg1", "PHYSIOMASSAGE", "PHYSIOMASSAGE", "leg_1"},
        {nullptr, &Physio::DoMassageLeg2, "massaging leg2", "PHYSIOMASSAGE", "PHYSIOMASSAGE", "leg_2"},
        {nullptr, &Physio::DoMassageBack1, "massaging back1", "PHYSIOMASSAGE", "PHYSIOMASSAGE", "back_1"},
        {nullptr, &Physio::DoMassageBack2, "massaging back2", "PHYSIOMASSAGE", "PHYSIOMASSAGE", "back_2"},
    };
    Place(false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pState);
        m_kPhysio->Reset();
        m_kPatient->Reset();
        const bool taken = c.m_pRequest ? (m_kPhysio.Get()->*c.m_pRequest)(ZrLabel8("Bed"), m_kPlayer.Get(), true)
                                        : (m_kPhysio.Get()->*c.m_pMassage)(ZrLabel8("Bed"), m_kPlayer.Get(), false,
                                                                             true);
        ASSERT_TRUE(taken);
        ASSERT_NE(m_kPhysio->GetCurrentFsmState(), nullptr);
        EXPECT_STREQ(m_kPhysio->GetCurrentFsmState()->GetName(), c.m_pState);
        EXPECT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get());
        const ZrVec3 before = m_kPhysio->GetOwnerPosition();
        EXPECT_TRUE(m_kPhysio->UpdateTreatment());
        // Nothing to walk to and nowhere to send the patient: both animations in the first update.
        EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8(c.m_pPatientAnimation));
        EXPECT_EQ(m_kPatient->GetLastAnimationState(), ZrLabel8(c.m_pPart));
        EXPECT_EQ(m_kPhysio->GetLastAnimation(), ZrLabel8(c.m_pPhysioAnimation));
        EXPECT_EQ(m_kPhysio->GetLastAnimationState(), ZrLabel8(c.m_pPart));
        EXPECT_EQ(m_kPhysio->GetPatient(), nullptr);
        EXPECT_EQ(m_kPhysio->GetOwnerPosition().m_fX, before.m_fX);
        EXPECT_TRUE(m_kPatient->IsWaiting()) << "the patient was not moved";
    }
}

TEST_F(PhysioDocTest, HeWalksToHisSpotWhileThePatientIsSentToHis)
{
    Place(true, true);
    ASSERT_TRUE(m_kPhysio->DoDiagnostArm(ZrLabel8("Bed"), m_kPlayer.Get(), true));
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    // The patient walks, without the path finder, to his spot at (12, 2, 0), to end facing +y.
    ASSERT_TRUE(m_kPatient->IsFollowingPath());
    const ZrVec3 sent = m_kPatient->GetCurrentDestination();
    EXPECT_NEAR(sent.m_fX, 12.0f, 1e-5f);
    EXPECT_NEAR(sent.m_fY, 2.0f, 1e-5f);
    // He gets the one point of his own spot at (11, 2, 0) with its first axis as his final direction.
    const ZrPersonAiComponent::PersonStateData& walk = m_kPhysio->GetStateData();
    ASSERT_EQ(walk.m_kPath.size(), 1u);
    EXPECT_NEAR(walk.m_kPath[0].m_vPosition.m_fX, 11.0f, 1e-5f);
    EXPECT_NEAR(walk.m_kPath[0].m_vPosition.m_fY, 2.0f, 1e-5f);
    EXPECT_NEAR(walk.m_kTargetPosition.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(walk.m_kTargetPosition.m_fY, 1.0f, 1e-5f);
    EXPECT_EQ(walk.m_iMode, 0) << "not arrived";
    EXPECT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get()) << "nothing started yet";
    EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8());
}

TEST_F(PhysioDocTest, ALyingMassageStartsWhileThePatientIsStillBusyAndAStandingOneWaitsForHim)
{
    Place(false, true);
    for (const bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "lying" : "standing");
        m_kPhysio->Reset();
        m_kPatient->Reset();
        // The patient is still walking elsewhere.
        ASSERT_TRUE(m_kPatient->MoveToPoint(ZrVec3(-5.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), false, true,
                                            ZrPersonAiComponent::WALK, ZrMobileAiComponent::ADD_TARGET_NODE));
        ASSERT_TRUE(m_kPhysio->DoMassageBack1(ZrLabel8("Bed"), m_kPlayer.Get(), lying, true));
        EXPECT_TRUE(m_kPhysio->UpdateTreatment());
        if (lying) {
            // On the bed: not sent to the spot, and the massage starts at once.
            EXPECT_EQ(m_kPatient->GetCurrentDestination().m_fX, -5.0f);
            EXPECT_EQ(m_kPhysio->GetLastAnimation(), ZrLabel8("PHYSIOMASSAGEWITHPLAYERLYING"));
            EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8("PHYSIOMASSAGEWITHPLAYERLYING"));
            EXPECT_EQ(m_kPhysio->GetPatient(), nullptr);
        } else {
            // Sent to his spot and waited for.
            EXPECT_NEAR(m_kPatient->GetCurrentDestination().m_fX, 12.0f, 1e-5f);
            EXPECT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get());
            EXPECT_TRUE(m_kPhysio->UpdateTreatment());
            EXPECT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get()) << "the patient is still walking";
            m_kPatient->GoWait(true);
            EXPECT_TRUE(m_kPhysio->UpdateTreatment());
            EXPECT_EQ(m_kPhysio->GetLastAnimation(), ZrLabel8("PHYSIOMASSAGE"));
            EXPECT_EQ(m_kPhysio->GetLastAnimationState(), ZrLabel8("back_1"));
            EXPECT_EQ(m_kPhysio->GetPatient(), nullptr);
        }
    }
}

TEST_F(PhysioDocTest, AnExerciseSeatsThePatientOnTheBedFirst)
{
    Place(false, false);
    ASSERT_TRUE(m_kPhysio->DoPhysioArm(ZrLabel8("Bed"), m_kPlayer.Get(), true));
    EXPECT_STREQ(m_kPhysio->GetCurrentFsmState()->GetName(), "helping in physio arm exercise");
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    // The bed's animation went to the patient in this update; the exercise follows once it plays.
    EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8("PHYSIOEXERCISE"));
    EXPECT_EQ(m_kPatient->GetLastAnimationState(), ZrLabel8("arm"));
    EXPECT_EQ(m_kPhysio->GetLastAnimation(), ZrLabel8("PHYSIOEXERCISE"));
    EXPECT_EQ(m_kPhysio->GetPatient(), nullptr);

    // The leg exercise needs his preparation, which a person without animations lacks: the state ends.
    m_kPhysio->Reset();
    ASSERT_TRUE(m_kPhysio->DoPhysioLeg(ZrLabel8("Bed"), m_kPlayer.Get(), true));
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    EXPECT_TRUE(m_kPhysio->IsWaiting());
    EXPECT_EQ(m_kPhysio->GetLastAnimation(), ZrLabel8("PHYSIOEXERCISE")) << "nothing new played";
}

TEST_F(PhysioDocTest, ARequestWithoutAPatientOrAPlaceEndsAtItsFirstUpdate)
{
    Place(false, false);
    struct Case
    {
        const char* m_pPlace;
        bool m_bPatient;
    };
    for (const Case& c : {Case{"Bed", false}, Case{"NoSuchPlace", true}}) {
        SCOPED_TRACE(c.m_pPlace);
        m_kPhysio->Reset();
        ASSERT_TRUE(m_kPhysio->DoDiagnostIll(ZrLabel8(c.m_pPlace), c.m_bPatient ? m_kPlayer.Get() : nullptr, true));
        EXPECT_FALSE(m_kPhysio->IsWaiting());
        EXPECT_TRUE(m_kPhysio->UpdateTreatment());
        EXPECT_TRUE(m_kPhysio->IsWaiting());
        EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8());
    }
}

TEST_F(PhysioDocTest, ASeatedPhysiotherapistDoesNothingElseUntilHeHasStoodUp)
{
    Place(true, true);
    m_kPhysio->SetSitting(true);
    ASSERT_TRUE(m_kPhysio->DoDiagnostLeg(ZrLabel8("Bed"), m_kPlayer.Get(), true));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    // Without an animation to stand up by he stays put: no walk, the patient not sent, nothing played.
    EXPECT_TRUE(m_kPhysio->GetStateData().m_kPath.empty());
    EXPECT_TRUE(m_kPatient->IsWaiting());
    EXPECT_EQ(m_kPatient->GetLastAnimation(), ZrLabel8());
    EXPECT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get());
    // Once seated no more, the request goes on: he gets his walk and the patient is sent.
    m_kPhysio->SetSitting(false);
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    EXPECT_EQ(m_kPhysio->GetStateData().m_kPath.size(), 1u);
    EXPECT_TRUE(m_kPatient->IsFollowingPath());
}

TEST_F(PhysioDocTest, APatientTakenAwayDuringTheTreatmentEndsItAndIsNeverReadFreed)
{
    Place(true, false);
    ASSERT_TRUE(m_kPhysio->DoMassageArm(ZrLabel8("Bed"), m_kPlayer.Get(), false, true));
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    ASSERT_EQ(m_kPhysio->GetPatient(), m_kPlayer.Get());
    // The patient leaves the level and everyone else lets him go: the treatment keeps him until it ends.
    ZrPlayerBaseEntity* patient = m_kPlayer.Get();
    patient->DetachAllComponents(true);
    patient->DetachFromActivity(false);
    m_kLevel->GetGameplayInterpreter()->UnregisterObject(patient, nullptr);
    m_kEntities.erase(m_kEntities.begin() + 1);
    m_kPatient = ZrRefPtr<ZrPersonAiComponent>();
    m_kPlayer = ZrRefPtr<ZrPlayerBaseEntity>();
    EXPECT_TRUE(m_kPhysio->UpdateTreatment());
    EXPECT_TRUE(m_kPhysio->IsWaiting()) << "no patient's AI: the treatment ends";
}
