// ZrKitEditorPlayerEntityComponent tests: the colour slots' conversions as tables, the garments' slots, and which
// bits decide whether two codes carry the same colours.
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;

class KitColorSlotsTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};

u32 Slot(const Code& code, u32 slot)
{
    return code.GetValueFromBuffer(64 + 16 * slot, 16);
}
} // namespace

TEST_F(KitColorSlotsTest, ColoursAreStoredAs565AndWidenedOnReading)
{
    struct Case
    {
        ZrColorAlpha m_kColor;
        u32 m_uValue;
        i32 m_aiRead[3];
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 0x7BEF, {123, 125, 123}},
        {{1, 1, 1, 0.25f}, 0xFFFF, {255, 255, 255}},
        {{0, 0, 0, 1}, 0x0000, {0, 0, 0}},
        {{1, 0, 0, 1}, 0xF800, {255, 0, 0}},
        {{128 / 255.0f + 0.001f, 0, 0, 1}, 0x8000, {132, 0, 0}}, // red field 16 widens to 132, not 128
        {{1.2f, 0, 0, 1}, 0x3000, {49, 0, 0}},                  // 306: low byte 50, red field 6
    };
    for (const Case& c : cases) {
        Code code;
        code.SetColor(3, c.m_kColor);
        EXPECT_EQ(Slot(code, 3), c.m_uValue) << c.m_uValue;
        EXPECT_EQ(code.m_auData[8 + 6], c.m_uValue >> 8);
        EXPECT_EQ(code.m_auData[9 + 6], c.m_uValue & 0xFF);
        const ZrColorAlpha read = code.GetColor(3);
        i32 r = 0, g = 0, b = 0, a = 0;
        read.ToUint(r, g, b, a);
        EXPECT_EQ(r, c.m_aiRead[0]) << c.m_uValue;
        EXPECT_EQ(g, c.m_aiRead[1]) << c.m_uValue;
        EXPECT_EQ(b, c.m_aiRead[2]) << c.m_uValue;
        EXPECT_EQ(read.m_fA, 1.0f);
    }
    const ZrColorAlpha red = Code::FromColor565(0xF800);
    EXPECT_EQ(red.m_fR, 1.0f);
    EXPECT_EQ(red.m_fG, 0.0f);
    EXPECT_EQ(red.m_fB, 0.0f);
    EXPECT_EQ(red.m_fA, 1.0f);
}

TEST_F(KitColorSlotsTest, ReadingThenStoringKeepsEveryValue)
{
    Code code;
    for (u32 value = 0; value <= 0xFFFF; ++value) {
        code.SetValueToBuffer(64, 16, value);
        code.SetColor(0, code.GetColor(0));
        ASSERT_EQ(Slot(code, 0), value);
    }
    const Code fresh;
    for (u32 slot = 0; slot < Code::COLOR_SLOTS; ++slot) {
        const ZrColorAlpha c = fresh.GetColor(slot);
        EXPECT_TRUE(c.m_fR == 0 && c.m_fG == 0 && c.m_fB == 0 && c.m_fA == 1) << slot;
    }
}

TEST_F(KitColorSlotsTest, EachGarmentWritesItsOwnSlots)
{
    const ZrColorAlpha white(1, 1, 1, 1);
    struct Case
    {
        void (*m_pSet)(Code&, const ZrColorAlpha&);
        u32 m_uSlot;
    };
    const Case cases[] = {
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtColor(0, v); }, 0},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtColor(7, v); }, 7},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShirtTextColor(v); }, 8},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsColor(0, v); }, 10},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsColor(3, v); }, 13},
        {[](Code& c, const ZrColorAlpha& v) { c.SetShortsTextColor(v); }, 14},
        {[](Code& c, const ZrColorAlpha& v) { c.SetSocksColor(0, v); }, 16},
        {[](Code& c, const ZrColorAlpha& v) { c.SetSocksColor(3, v); }, 19},
    };
    for (const Case& c : cases) {
        Code code;
        c.m_pSet(code, white);
        for (u32 slot = 0; slot < Code::COLOR_SLOTS; ++slot)
            EXPECT_EQ(Slot(code, slot), slot == c.m_uSlot ? 0xFFFFu : 0u) << c.m_uSlot << " " << slot;
    }
    Code code;
    code.SetShortsTextColor(white);
    EXPECT_EQ(code.GetShortsTextColor().m_fG, 1.0f);
    EXPECT_EQ(code.GetShortsColor(3).m_fG, 0.0f);
    // A slot past the colour area writes nothing.
    const Code before = code;
    code.SetSocksColor(4, white);
    EXPECT_TRUE(code == before);
}

TEST_F(KitColorSlotsTest, OnlyTheColourAreaDecidesSameColours)
{
    struct Case
    {
        u32 m_uBit;
        bool m_bSame;
    };
    // Detail numbers, placement, outline flags, head data, the first 64 bits; then the colour area's ends.
    const Case cases[] = {{384, true}, {439, true}, {487, true}, {496, true}, {499, true}, {500, true},
                          {656, true}, {719, true}, {0, true},   {63, true},  {64, false}, {383, false},
                          {200, false}};
    for (const Case& c : cases) {
        Code a, b;
        b.SetValueToBuffer(c.m_uBit, 1, 1);
        EXPECT_EQ(Code::HasSameColors(a, b), c.m_bSame) << c.m_uBit;
        EXPECT_EQ(Code::HasSameColors(b, a), c.m_bSame) << c.m_uBit;
    }
    ZrKitEditorPlayerEntityComponent component;
    Code code;
    code.SetValueToBuffer(384, 8, 255);
    EXPECT_FALSE(component.SetGenerationCode(code));
    code.SetSocksColor(2, ZrColorAlpha(0, 1, 0, 1));
    EXPECT_TRUE(component.SetGenerationCode(code));
    EXPECT_TRUE(component.GetGenerationCode() == code);
}

// ---- visibility: what the pages ask, carried out by the next update -----------------------------------------------

#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

namespace
{
// The visibility states after each request and update, for the player and the logo component alike.
template <class Entity, class Component>
void CheckVisibility(Entity* entity, Component* component)
{
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.1f);
    ASSERT_EQ(component->GetVisibilityState(), Component::VISIBILITY_ATTACHED);
    entity->SetVisible(true);
    const struct
    {
        i32 m_iRequest; // 1 show, 0 hide, -1 none
        u32 m_uState;
        bool m_bVisible;
    } rows[] = {{-1, 0, false}, {1, 3, true}, {-1, 3, true}, {0, 0, false}, {1, 3, true}, {0, 0, false}};
    for (const auto& row : rows) {
        if (row.m_iRequest >= 0)
            component->RequestShow(row.m_iRequest == 1);
        component->Update(context);
        EXPECT_EQ(component->GetVisibilityState(), row.m_uState) << row.m_iRequest;
        EXPECT_EQ(entity->IsVisible(), row.m_bVisible) << row.m_iRequest;
    }
    // Asked and taken back before an update: nothing happens.
    component->RequestShow(true);
    component->RequestShow(false);
    component->Update(context);
    EXPECT_EQ(component->GetVisibilityState(), 0u);
    EXPECT_FALSE(entity->IsVisible());
}
} // namespace

TEST_F(KitColorSlotsTest, PlayerAndLogoFollowTheirVisibilityRequests)
{
    ZrRefPtr<ZrKitEditorPlayerEntity> player = new ZrKitEditorPlayerEntity();
    player->SetSceneObject(new ZrModel());
    player->GetSceneObject()->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(player->AttachToLevel());
    CheckVisibility(player.Get(), player->GetKitEditorComponent());
    ZrRefPtr<ZrKitEditorLogoEntity> logo = new ZrKitEditorLogoEntity();
    logo->SetSceneObject(new ZrModel());
    logo->GetSceneObject()->SetSceneGraph(new ZrSceneGraph());
    ASSERT_TRUE(logo->AttachToLevel());
    CheckVisibility(logo.Get(), logo->GetLogoComponent());
}
