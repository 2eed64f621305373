// SetTaggedObjectsVisibility tests: an unknown tag, the bits cleared and set again with the others kept, entities
// reached through their scene objects, scene objects themselves, and entities without a scene object skipped.
#include "world/ZrTaggedVisibility.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTagList.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TaggedVisibilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        for (const ZrRefPtr<ZrObject>& object : m_kRegistered)
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(object.Get(), nullptr);
    }
    void Register(ZrObject* object, const char* name, const char16_t* tags)
    {
        object->SetName(ZrString8(name));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        object->SetTags(list);
        m_kLevel->GetGameplayInterpreter()->RegisterObject(object, nullptr);
        m_kRegistered.push_back(object);
    }
    static u8 Bits(const ZrSceneObject* object) { return object->GetSceneGraph()->GetVisibilityFlags(); }
    static u8 RootBits(const ZrSceneObject* object)
    {
        return ZrSceneGraphNode::VisibilityFromFlags(object->GetSceneGraphRoot()->GetEngineObject()->GetFlags());
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    // Held until the tear-down has unregistered them: the tests' own references go first.
    std::vector<ZrRefPtr<ZrObject>> m_kRegistered;
};
} // namespace

TEST_F(TaggedVisibilityTest, TheTaggedGroupHidesAndShowsThroughItsSceneObjectsKeepingTheOtherBits)
{
    ZrRefPtr<ZrEntity> roof(new ZrEntity());
    ZrRefPtr<ZrModel> roofModel(new ZrModel());
    ASSERT_TRUE(roof->SetSceneObject(roofModel.Get()));
    Register(roof.Get(), "NorthRoof", u"StadiumRoof");
    ZrRefPtr<ZrModel> loose(new ZrModel());
    Register(loose.Get(), "SouthRoof", u"StadiumRoof;Shade");
    ZrRefPtr<ZrModel> stand(new ZrModel());
    Register(stand.Get(), "Stand", u"Stand");
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    Register(bare.Get(), "BareRoof", u"StadiumRoof");
    // Another context's bit is off on the roof beforehand and must stay so.
    roofModel->SetVisibility(false, 0x04);
    const u8 roofBefore = Bits(roofModel.Get());
    const u8 looseBefore = Bits(loose.Get());
    const u8 standBefore = Bits(stand.Get());
    ASSERT_NE(roofBefore & 0x80, 0);

    // Nobody carries this tag: nothing changes.
    SetTaggedObjectsVisibility(m_kLevel.Get(), ZrLabel8("Scaffold"), false, 0x80);
    EXPECT_EQ(Bits(roofModel.Get()), roofBefore);
    EXPECT_EQ(Bits(loose.Get()), looseBefore);

    SetTaggedObjectsVisibility(m_kLevel.Get(), ZrLabel8("StadiumRoof"), false, 0x80);
    EXPECT_EQ(Bits(roofModel.Get()), u8(roofBefore & ~0x80));
    EXPECT_EQ(RootBits(roofModel.Get()) & 0x80, 0);
    EXPECT_EQ(Bits(loose.Get()), u8(looseBefore & ~0x80));
    EXPECT_EQ(Bits(stand.Get()), standBefore);
    SetTaggedObjectsVisibility(m_kLevel.Get(), ZrLabel8("StadiumRoof"), true, 0x80);
    EXPECT_EQ(Bits(roofModel.Get()), roofBefore);
    EXPECT_NE(RootBits(roofModel.Get()) & 0x80, 0);
    EXPECT_EQ(Bits(loose.Get()), looseBefore);
    // Without a level nothing happens.
    SetTaggedObjectsVisibility(nullptr, ZrLabel8("StadiumRoof"), false, 0x80);
    EXPECT_EQ(Bits(roofModel.Get()), roofBefore);
}
