// EnNode tests: world transforms and bounds through the update passes, property push-down, child slots, selective
// flags and the effect push-down with unaffected subtrees.
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class EnNodeTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
    EnUpdateProcess m_kProcess;

    void Update(EnAVObject* pk, f32 fTime = 0.0f)
    {
        m_kProcess.SetTime(fTime);
        pk->UpdateWithProcess(m_kProcess);
    }
};

// A leaf with a bound of its own that records the states pushed down to it.
class EnTestLeaf : public EnAVObject
{
public:
    explicit EnTestLeaf(f32 fRadius = 1.0f) : m_fRadius(fRadius) {}
    void UpdateWorldBound() override { m_kWorldBound = EnBound(m_kWorld.m_kTranslate, m_fRadius * m_kWorld.m_fScale); }
    void UpdatePropertiesDownward(EnPropertyState* pk) override { m_spProperties = pk; }
    void UpdateEffectsDownward(EnDynamicEffectState* pk) override { m_spEffects = pk; }
    f32 m_fRadius;
    EnPointer<EnPropertyState> m_spProperties;
    EnPointer<EnDynamicEffectState> m_spEffects;
};

class EnTestLight : public EnDynamicEffect
{
public:
    EnTestLight() { SetEffectType(2); }
};

class EnTestTransformController : public EnTimeController
{
public:
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
    bool IsTransformController() const override { return true; }
};
} // namespace

TEST_F(EnNodeTest, ChildOfARotatedScaledParent)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkParent = new EnNode;
    spRoot->AttachChild(pkParent);
    EnMatrix3 kRotate;
    kRotate.MakeRotation(0.7f, 0.0f, 0.6f, 0.8f);
    pkParent->SetRotate(kRotate);
    pkParent->SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    pkParent->SetScale(2.0f);
    EnTestLeaf* pkChild = new EnTestLeaf;
    pkParent->AttachChild(pkChild);
    pkChild->SetTranslate(EnPoint3(0.5f, -1.0f, 0.25f));
    pkChild->SetScale(3.0f);
    Update(spRoot);

    EnPoint3 kExpected = EnPoint3(1.0f, 2.0f, 3.0f) + (kRotate * EnPoint3(0.5f, -1.0f, 0.25f)) * 2.0f;
    EXPECT_NEAR(pkChild->GetWorldTranslate().m_fX, kExpected.m_fX, 1e-5f);
    EXPECT_NEAR(pkChild->GetWorldTranslate().m_fY, kExpected.m_fY, 1e-5f);
    EXPECT_NEAR(pkChild->GetWorldTranslate().m_fZ, kExpected.m_fZ, 1e-5f);
    EXPECT_FLOAT_EQ(pkChild->GetWorldScale(), 6.0f);
    // Bounds flow up: the parent and the root hold the child's sphere.
    EXPECT_FLOAT_EQ(spRoot->GetWorldBound().m_fRadius, 6.0f);
    EXPECT_EQ(spRoot->GetWorldBound().m_kCenter, pkChild->GetWorldBound().m_kCenter);

    // Moving the child alone and updating it refreshes the ancestors through the upward pass.
    pkChild->SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    Update(pkChild);
    EXPECT_EQ(spRoot->GetWorldBound().m_kCenter, pkParent->GetWorldTranslate());

    // A node whose children have no bound has none, and culling visits nothing below it.
    EnPointer<EnNode> spEmpty(new EnNode);
    spEmpty->AttachChild(new EnTestLeaf(0.0f));
    Update(spEmpty);
    EXPECT_EQ(spEmpty->GetWorldBound().m_fRadius, 0.0f);
}

TEST_F(EnNodeTest, PropertiesPushDownNearestFirstAndFirstAddedWins)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkWith = new EnNode;
    EnNode* pkWithout = new EnNode;
    spRoot->AttachChild(pkWith);
    spRoot->AttachChild(pkWithout);
    EnZBufferProperty* pkGreater = new EnZBufferProperty;
    pkGreater->SetTestFunction(EnZBufferProperty::TEST_GREATER);
    pkWith->AddProperty(pkGreater);
    EnTestLeaf* pkA = new EnTestLeaf;
    EnTestLeaf* pkB = new EnTestLeaf;
    pkWith->AttachChild(pkA);
    pkWithout->AttachChild(pkB);

    EnTexturingProperty* pkFirst = new EnTexturingProperty;
    EnTexturingProperty* pkSecond = new EnTexturingProperty;
    pkWith->AddProperty(pkFirst);
    pkWith->AddProperty(pkSecond);
    EXPECT_EQ(pkWith->GetProperty(EnProperty::TEXTURING), pkSecond);

    spRoot->UpdateProperties();
    ASSERT_TRUE(pkA->m_spProperties && pkB->m_spProperties);
    EXPECT_EQ(pkA->m_spProperties->GetProperty(EnProperty::ZBUFFER), pkGreater);
    EXPECT_EQ(pkB->m_spProperties->GetProperty(EnProperty::ZBUFFER), EnPropertyState::GetDefault(EnProperty::ZBUFFER));
    EXPECT_EQ(pkA->m_spProperties->GetProperty(EnProperty::TEXTURING), pkFirst);

    EnPointer<EnProperty> spRemoved = pkWith->RemoveProperty(EnProperty::TEXTURING);
    EXPECT_EQ(spRemoved.Get(), pkSecond);
    EXPECT_EQ(pkWith->GetProperty(EnProperty::TEXTURING), pkFirst);
}

TEST_F(EnNodeTest, ChildSlotsStayStable)
{
    EnPointer<EnNode> spNode(new EnNode);
    EnPointer<EnAVObject> spOld = spNode->SetAt(5, new EnTestLeaf);
    EXPECT_EQ(spOld.Get(), nullptr);
    EXPECT_EQ(spNode->GetArrayCount(), 6u);
    EXPECT_EQ(spNode->GetChildCount(), 1u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(spNode->GetAt(i), nullptr);

    EnPointer<EnNode> spParent(new EnNode);
    EnAVObject* apk[3];
    for (EnAVObject*& pk : apk) {
        pk = new EnTestLeaf;
        spParent->AttachChild(pk);
    }
    EnPointer<EnAVObject> spMiddle = spParent->DetachChild(apk[1]);
    EXPECT_EQ(spMiddle.Get(), apk[1]);
    EXPECT_EQ(spMiddle->GetParent(), nullptr);
    EXPECT_EQ(spParent->GetArrayCount(), 3u); // a hole, the same used size
    EXPECT_EQ(spParent->GetAt(2), apk[2]);
    spParent->AttachChild(spMiddle, true); // first free fills the hole
    EXPECT_EQ(spParent->GetAt(1), apk[1]);
    spParent->DetachChildAt(2);
    EXPECT_EQ(spParent->GetArrayCount(), 2u); // the last slot shrinks the used size
    EXPECT_EQ(spParent->DetachChildAt(7).Get(), nullptr);

    // Attaching a child of another node moves it.
    spNode->AttachChild(apk[0]);
    EXPECT_EQ(apk[0]->GetParent(), spNode.Get());
    EXPECT_EQ(spParent->GetAt(0), nullptr);
    EXPECT_EQ(spNode->GetObjectByName(EnFixedString()), nullptr);
    apk[0]->SetName("Leaf");
    EXPECT_EQ(spNode->GetObjectByName("Leaf"), apk[0]);
}

TEST_F(EnNodeTest, SelectiveUpdateFlags)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnTestLeaf* pkStill = new EnTestLeaf;
    EnTestLeaf* pkMoving = new EnTestLeaf;
    spRoot->AttachChild(pkStill);
    spRoot->AttachChild(pkMoving);
    EnPointer<EnTestTransformController> spController(new EnTestTransformController);
    spController->SetTarget(pkMoving);

    bool bSelective = false, bRigid = true;
    spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_FALSE(bRigid);
    EXPECT_FALSE(pkStill->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    EXPECT_FALSE(pkStill->GetFlag(EnAVObject::FLAG_SELECTIVE_TRANSFORMS));
    EXPECT_TRUE(pkMoving->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    EXPECT_TRUE(pkMoving->GetFlag(EnAVObject::FLAG_SELECTIVE_TRANSFORMS));
    EXPECT_FALSE(spRoot->GetFlag(EnAVObject::FLAG_SELECTIVE_RIGID));
    EXPECT_TRUE(spRoot->GetFlag(EnNode::FLAG_IS_NODE));

    // The selective pass moves only what was marked.
    pkStill->SetTranslate(EnPoint3(5, 0, 0));
    pkMoving->SetTranslate(EnPoint3(0, 5, 0));
    spRoot->UpdateSelectedWithProcess(m_kProcess);
    EXPECT_EQ(pkStill->GetWorldTranslate(), EnPoint3(0, 0, 0));
    EXPECT_EQ(pkMoving->GetWorldTranslate(), EnPoint3(0, 5, 0));
}

TEST_F(EnNodeTest, EffectsReachEverythingButTheUnaffectedSubtree)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkLit = new EnNode;
    EnNode* pkDark = new EnNode;
    spRoot->AttachChild(pkLit);
    spRoot->AttachChild(pkDark);
    EnTestLeaf* pkLitLeaf = new EnTestLeaf;
    EnTestLeaf* pkDarkLeaf = new EnTestLeaf;
    pkLit->AttachChild(pkLitLeaf);
    pkDark->AttachChild(pkDarkLeaf);

    EnPointer<EnTestLight> spLight(new EnTestLight);
    spRoot->AttachEffect(spLight);
    spRoot->AttachEffect(spLight);
    EXPECT_EQ(spRoot->GetEffectList().GetCount(), 1u);
    EXPECT_EQ(spLight->GetAffectedNodes().GetCount(), 1u);
    EnPointer<EnTestLight> spOther(new EnTestLight);
    spOther->AttachAffectedNode(pkLit); // from the effect's side
    EXPECT_EQ(pkLit->GetEffectList().GetCount(), 1u);
    spLight->AttachUnaffectedNode(pkDark);

    spRoot->UpdateEffects();
    ASSERT_TRUE(pkLitLeaf->m_spEffects);
    EXPECT_TRUE(pkLitLeaf->m_spEffects->Contains(spLight));
    EXPECT_TRUE(pkLitLeaf->m_spEffects->Contains(spOther));
    EXPECT_TRUE(!pkDarkLeaf->m_spEffects || !pkDarkLeaf->m_spEffects->Contains(spLight));

    // Destroying the node releases the relation on both sides.
    spOther->DetachAffectedNode(pkLit);
    EXPECT_EQ(pkLit->GetEffectList().GetCount(), 0u);
    spRoot = nullptr;
    EXPECT_EQ(spLight->GetAffectedNodes().GetCount(), 0u);
}

TEST_F(EnNodeTest, CloneEffectModes)
{
    EnPointer<EnNode> spNode(new EnNode);
    EnPointer<EnTestLight> spLight(new EnTestLight);
    spNode->AttachEffect(spLight);
    struct Case
    {
        u32 uMode, uEffects;
    };
    const Case CASES[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const Case& c : CASES) {
        EnCloningProcess kProcess;
        kProcess.m_uNodeToEffect = c.uMode;
        EnPointer<EnObject> spClone(spNode->CloneWithProcess(kProcess));
        EXPECT_EQ(static_cast<EnNode*>(spClone.Get())->GetEffectList().GetCount(), c.uEffects) << c.uMode;
    }
}
