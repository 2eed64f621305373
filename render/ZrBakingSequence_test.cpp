// ZrBakingSequence tests: the scripts' methods in their order, the layer kinds' blend functions, insertions that keep
// an existing entry, the split of the dark maps by a positive or negative index, and the backgrounds of a new and a
// split sequence.
#include "render/ZrBakingSequence.h"

#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
class ZrBakingSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }

    static ZrDefaultTextureLayer* Plain(const ZrBakingSequence& sequence, i32 index)
    {
        return static_cast<ZrDefaultTextureLayer*>(sequence.GetLayer(index));
    }
    static std::vector<u32> Blend(const ZrBakingSequence& sequence, i32 index)
    {
        const ZrDefaultTextureLayer* layer = Plain(sequence, index);
        if (!layer)
            return {};
        return {u32(layer->GetSrcBlendFunc()), u32(layer->GetDstBlendFunc()), u32(layer->GetAlphaSrcBlendFunc()),
                u32(layer->GetAlphaDstBlendFunc())};
    }
    // Layers 0 to 12: dark maps at 2, 7 and 11, masks at 1 and 10, defaults elsewhere.
    static ZrRefPtr<ZrBakingSequence> Thirteen()
    {
        ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
        sequence->SetSize(128, 64);
        for (i32 i = 0; i <= 12; ++i) {
            const ZrPath path(ZrString16().FromUtf8(("Textures\\L" + std::to_string(i)).c_str()));
            if (i == 2 || i == 7 || i == 11)
                sequence->PushDarkMapLayer(i, path);
            else if (i == 1 || i == 10)
                sequence->PushMaskLayer(i, path, ZrColorAlpha(0, 1, 0, 1));
            else
                sequence->PushDefaultLayer(i, path);
        }
        return sequence;
    }
};
using B = ZrMaterial;
} // namespace

TEST_F(ZrBakingSequenceTest, LayerKindsCarryTheirBlendFunctionsAndColours)
{
    ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
    EXPECT_EQ(sequence->GetFormat(), ZrBakingOptions::FORMAT_DXT1C);
    EXPECT_EQ(sequence->GetBackGroundColor().GetA(), 0.0f);
    EXPECT_EQ(sequence->GetBackGroundColor().GetR(), 1.0f);
    sequence->PushDefaultLayer(0, ZrPath(u"Textures\\A"));
    sequence->PushMaskLayer(1, ZrPath(u"Textures\\B"), ZrColorAlpha(0, 0, 1, 1));
    sequence->PushMultiply2xLayer(3, ZrPath(u"Textures\\C"), ZrColorAlpha(0.5f, 0.5f, 0.5f, 1));
    sequence->PushDefaultLayer(4, ZrPath(u"Textures\\D"));
    sequence->PushDarkMapLayer(6, ZrPath(u"Textures\\E"));
    EXPECT_EQ(sequence->GetLayersCount(), 5);
    EXPECT_EQ(Blend(*sequence, 0), (std::vector<u32>{B::BLEND_SRC_ALPHA, B::BLEND_INV_SRC_ALPHA, B::BLEND_ONE,
                                                      B::BLEND_INV_SRC_ALPHA}));
    EXPECT_EQ(Blend(*sequence, 1), Blend(*sequence, 0));
    EXPECT_EQ(Plain(*sequence, 1)->GetColor().GetB(), 1.0f);
    EXPECT_EQ(Plain(*sequence, 1)->GetColor().GetR(), 0.0f);
    EXPECT_EQ(Blend(*sequence, 3),
              (std::vector<u32>{B::BLEND_SRC_ALPHA, B::BLEND_INV_SRC_ALPHA, B::BLEND_ZERO, B::BLEND_ZERO}));
    // The default layer at 4 is dropped: the multiply pair's second half keeps the entry.
    EXPECT_EQ(Blend(*sequence, 4), (std::vector<u32>{B::BLEND_SRC_ALPHA, B::BLEND_ONE, B::BLEND_ZERO, B::BLEND_ZERO}));
    EXPECT_STREQ(ZrToUtf8(Plain(*sequence, 4)->GetTexturePath()).CStr(), "Textures\\C");
    EXPECT_EQ(Blend(*sequence, 6),
              (std::vector<u32>{B::BLEND_ZERO, B::BLEND_SRC_COLOR, B::BLEND_ZERO, B::BLEND_ONE}));
    EXPECT_EQ(Plain(*sequence, 6)->GetLoadFlags(), 4u);
}

TEST_F(ZrBakingSequenceTest, APositiveSplitMovesTheDarkMapsAndKeepsTheLayersFromTheIndexOn)
{
    ZrRefPtr<ZrBakingSequence> source = Thirteen();
    ZrRefPtr<ZrBakingSequence> target(new ZrBakingSequence());
    target->PushDefaultLayer(40, ZrPath(u"Textures\\Old"));
    ASSERT_TRUE(source->SplitDarkMapLayers(target.Get(), 10));
    EXPECT_EQ(source->GetLayersCount(), 13);
    for (i32 i = 0; i <= 12; ++i)
        EXPECT_EQ(source->GetLayer(i) != nullptr, i == 10 || i == 12) << i;
    // Every dark map (the same objects), and white copies of the layers with the default blend (masks too).
    EXPECT_FALSE(target->HasEntry(40));
    for (i32 i = 0; i <= 12; ++i) {
        const bool dark = i == 2 || i == 7 || i == 11;
        ASSERT_NE(target->GetLayer(i), nullptr) << i;
        if (!dark) {
            EXPECT_NE(target->GetLayer(i), source->GetLayer(i)) << i;
            EXPECT_EQ(Plain(*target, i)->GetColor().GetR(), 1.0f) << i;
            EXPECT_EQ(Plain(*target, i)->GetLoadFlags(), 4u);
        }
    }
    EXPECT_EQ(target->GetWidth(), 128);
    EXPECT_EQ(target->GetHeight(), 64);
    EXPECT_EQ(target->GetFormat(), ZrBakingOptions::FORMAT_DXT1C);
    EXPECT_EQ(target->GetBackGroundColor().GetA(), 1.0f);
    EXPECT_FALSE(source->SplitDarkMapLayers(nullptr, 10));
}

TEST_F(ZrBakingSequenceTest, ANegativeSplitKeepsTheLayersBelowItsMagnitude)
{
    ZrRefPtr<ZrBakingSequence> source = Thirteen();
    ZrRefPtr<ZrBakingSequence> target(new ZrBakingSequence());
    ASSERT_TRUE(source->SplitDarkMapLayers(target.Get(), -10));
    for (i32 i = 0; i <= 12; ++i) {
        const bool dark = i == 2 || i == 7 || i == 11;
        EXPECT_EQ(source->GetLayer(i) != nullptr, i < 10 && !dark) << i;
    }
    ZrRefPtr<ZrBakingSequence> none = Thirteen();
    ASSERT_TRUE(none->SplitDarkMapLayers(target.Get(), 0));
    for (i32 i = 0; i <= 12; ++i)
        EXPECT_EQ(none->GetLayer(i) != nullptr, i != 2 && i != 7 && i != 11) << i;
}

TEST_F(ZrBakingSequenceTest, TheScriptsMethodsAreRegisteredInTheirOrder)
{
    const char* const names[] = {"SetSize", "GetWidth", "GetHeight", "SetFormat", "SetBackGroundColor",
                                 "PushLayer", "PushDefaultLayer", "PushMaskLayer", "PushMultiply2xLayer",
                                 "PushDarkMapLayer", "SplitDarkMapLayers", "Bake", "GetLayersCount", "GetTexture"};
    const ZrRttiGenericClass* type = ZrBakingSequence::GetStaticRtti();
    for (i32 i = 0; i < i32(std::size(names)); ++i)
        EXPECT_EQ(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, names[i]), i) << names[i];
}
