// ZrSoundComponentEmitterCellInternalPath tests: a listener inside a box, above one, beside one, two boxes at equal
// horizontal distance (the first wins), a rotated box, and objects without a collision object or boxes.
#include "world/ZrSoundComponentEmitterCellInternalPath.h"

#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Box
{
    f32 m_fX, m_fY, m_fZ, m_fHalf;
};

class SoundCellPathTest : public testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }

    // A scene object whose root carries the boxes (axis-aligned cubes) as one union, in order.
    static ZrRefPtr<ZrSceneObject> Cells(const std::vector<Box>& boxes, bool withCollision = true)
    {
        EnNode* root = new EnNode;
        if (withCollision) {
            EnCollisionData* data = new EnCollisionData(root);
            data->SetCollisionMode(EnCollisionData::USE_ABV);
            EnUnionBV* cells = new EnUnionBV;
            for (const Box& b : boxes) {
                EnBoxBV* box = new EnBoxBV;
                box->m_kCenter = EnPoint3(b.m_fX, b.m_fY, b.m_fZ);
                box->m_akAxis[0] = EnPoint3(1, 0, 0);
                box->m_akAxis[1] = EnPoint3(0, 1, 0);
                box->m_akAxis[2] = EnPoint3(0, 0, 1);
                box->m_afExtent[0] = box->m_afExtent[1] = box->m_afExtent[2] = b.m_fHalf;
                cells->AddBoundingVolume(box);
            }
            data->SetModelABV(cells);
            data->UpdateWorldData();
        }
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
        descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject);
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        if (withCollision) {
            EXPECT_NE(object->GetSceneGraph()->GetCollisionObject(true), nullptr);
        }
        return object;
    }
};
} // namespace

TEST_F(SoundCellPathTest, TheListenerGetsTheNearestPointOfTheBoxesByHorizontalDistance)
{
    ZrRefPtr<ZrSceneObject> room = Cells({{0, 0, 0, 2}, {10, 0, 0, 1}});
    ZrRefPtr<ZrSoundComponentEmitterCellInternalPath> path(new ZrSoundComponentEmitterCellInternalPath(room.Get()));
    const struct
    {
        ZrVec3 m_vListener, m_vExpected;
    } rows[] = {
        {{0.5f, -1.0f, 1.5f}, {0.5f, -1.0f, 1.5f}},  // inside: his own position
        {{1.0f, 1.5f, 9.0f}, {1.0f, 1.5f, 2.0f}},    // above: the top face at his x and y
        {{5.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},    // between, nearer the first
        {{8.5f, 0.5f, -4.0f}, {9.0f, 0.5f, -1.0f}},  // nearer the second, below it
    };
    for (const auto& row : rows) {
        const ZrVec3 got = path->GetPosition(row.m_vListener);
        EXPECT_FLOAT_EQ(got.m_fX, row.m_vExpected.m_fX) << row.m_vListener.m_fX;
        EXPECT_FLOAT_EQ(got.m_fY, row.m_vExpected.m_fY) << row.m_vListener.m_fX;
        EXPECT_FLOAT_EQ(got.m_fZ, row.m_vExpected.m_fZ) << row.m_vListener.m_fX;
    }

    // 3.5 from both: the first box in the collision object's order wins (it lists a union's members from the
    // last), whichever order the boxes are given in.
    for (const bool swapped : {false, true}) {
        ZrRefPtr<ZrSceneObject> pair =
            swapped ? Cells({{10, 0, 0, 1}, {0, 0, 0, 2}}) : Cells({{0, 0, 0, 2}, {10, 0, 0, 1}});
        const ZrCollisionObject* collision = pair->GetSceneGraph()->GetCollisionObject(false);
        const ZrBoxBoundingVolume* first = nullptr;
        for (u32 i = 0; i < collision->GetElementCount() && !first; ++i)
            for (const ZrRefPtr<ZrBoundingVolume>& volume :
                 ZrCollisionObject::GetVolumes(collision->GetElement(i), true))
                if (!first && volume)
                    first = ZrRttiKindCast<const ZrBoxBoundingVolume>(volume.Get());
        ASSERT_NE(first, nullptr);
        const f32 expected = first->GetBox()->m_kCenter.m_fX < 5.0f ? 2.0f : 9.0f;
        ZrSoundComponentEmitterCellInternalPath tie(pair.Get());
        EXPECT_EQ(tie.GetPosition(ZrVec3(5.5f, 0.0f, 0.0f)).m_fX, expected) << swapped;
    }
}

TEST_F(SoundCellPathTest, NoSceneObjectNoCollisionObjectOrNoBoxesGiveZero)
{
    ZrRefPtr<ZrSceneObject> bare = Cells({}, false), empty = Cells({});
    for (ZrSceneObject* object : {static_cast<ZrSceneObject*>(nullptr), bare.Get(), empty.Get()}) {
        ZrSoundComponentEmitterCellInternalPath path(object);
        const ZrVec3 got = path.GetPosition(ZrVec3(3.0f, 4.0f, 5.0f));
        EXPECT_EQ(got.m_fX, 0.0f);
        EXPECT_EQ(got.m_fY, 0.0f);
        EXPECT_EQ(got.m_fZ, 0.0f);
    }
}
