// Descriptor tests: equality under identifiers and word counts, borrowed words, copies, key texts and hashes.
#include "engine/material/EnGPUProgramDescriptor.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{
class EnMaterialDescriptorTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

EnMaterialDescriptor* Descriptor(const char* pcIdentifier, std::initializer_list<u32> kWords)
{
    EnMaterialDescriptor* pk = new EnMaterialDescriptor(u32(kWords.size()));
    pk->SetIdentifier(pcIdentifier);
    u32 i = 0;
    for (u32 u : kWords)
        pk->GetWords()[i++] = u;
    return pk;
}

std::string Key(const EnGPUProgramDescriptor& k)
{
    char ac[260];
    EXPECT_TRUE(k.GenerateKey(ac, sizeof(ac)));
    return ac;
}
} // namespace

TEST_F(EnMaterialDescriptorTest, EqualityTakesTheShorterCountUnderOneIdentifier)
{
    EnPointer<EnMaterialDescriptor> spA(Descriptor("EnStandardMaterialDescriptor", {1, 2}));
    EnPointer<EnMaterialDescriptor> spB(Descriptor("EnStandardMaterialDescriptor", {1, 2, 3}));
    EnPointer<EnMaterialDescriptor> spC(Descriptor("EnShadowWriteDescriptor", {1, 2}));
    EnPointer<EnMaterialDescriptor> spD(Descriptor("EnStandardMaterialDescriptor", {1, 4}));
    EXPECT_TRUE(spA->IsEqual(*spB));
    EXPECT_TRUE(spB->IsEqual(*spA));
    EXPECT_FALSE(spA->IsEqual(*spC));
    EXPECT_FALSE(spA->IsEqual(*spD));
    EXPECT_EQ(spA->GetHashCode(), (1u * 33 + 2) % 37);
    EXPECT_EQ(spB->GetHashCode(), ((1u * 33 + 2) * 33 + 3) % 37);
}

TEST_F(EnMaterialDescriptorTest, BorrowedWordsStayWithTheCaller)
{
    u32 auWords[16];
    for (u32& u : auWords)
        u = 0xDEADBEEF;
    {
        EnPointer<EnMaterialDescriptor> spStack(new EnMaterialDescriptor(16, auWords));
        EXPECT_TRUE(spStack->IsBorrowed());
        EXPECT_EQ(spStack->GetWords(), auWords);
        EXPECT_EQ(auWords[15], 0u);
        spStack->SetIdentifier("EnStandardMaterialDescriptor");
        auWords[0] = 7;
        auWords[3] = 9;
        auWords[5] = 11; // beyond the heap descriptor's size
        EnPointer<EnMaterialDescriptor> spHeap(new EnMaterialDescriptor(4));
        EXPECT_FALSE(spHeap->IsBorrowed());
        spHeap->CopyFrom(*spStack);
        EXPECT_EQ(spHeap->GetIdentifier(), spStack->GetIdentifier());
        EXPECT_EQ(spHeap->GetWords()[0], 7u);
        EXPECT_EQ(spHeap->GetWords()[3], 9u);
        EXPECT_TRUE(spHeap->IsEqual(*spStack));
    }
    // The descriptor is gone; the words are the caller's as they were left.
    EXPECT_EQ(auWords[0], 7u);
    EXPECT_EQ(auWords[5], 11u);
}

TEST_F(EnMaterialDescriptorTest, ProgramKeysAndAssignment)
{
    EnGPUProgramDescriptor kTwo(2);
    kTwo.GetWords()[0] = 0x1A;
    kTwo.GetWords()[1] = 0xFFFFFFFF;
    kTwo.SetIdentifier("EnStandardMaterialVertexProgram");
    EXPECT_EQ(Key(kTwo), "0000001A-FFFFFFFF");
    EXPECT_EQ(Key(EnGPUProgramDescriptor(1)), "00000000");
    EXPECT_EQ(Key(EnGPUProgramDescriptor(0)), "");

    EnGPUProgramDescriptor kCopy(5);
    kCopy.Assign(kTwo);
    EXPECT_EQ(kCopy.GetWordCount(), 2u);
    EXPECT_EQ(Key(kCopy), "0000001A-FFFFFFFF");
    EXPECT_EQ(kCopy.GetIdentifier(), kTwo.GetIdentifier());
    EXPECT_EQ(kCopy.GetHashCode(), kTwo.GetHashCode());
    EXPECT_EQ(kTwo.GetHashCode(), (0x1Au * 33 + 0xFFFFFFFFu) % 37);

    // 28 words fill the framework's 260-character buffer; a buffer short of nine characters a word is refused.
    EnGPUProgramDescriptor kWide(28);
    kWide.GetWords()[27] = 0xABCDEF01;
    char ac[260];
    ASSERT_TRUE(kWide.GenerateKey(ac, sizeof(ac)));
    EXPECT_EQ(std::string(ac).size(), 28u * 9 - 1);
    EXPECT_EQ(std::string(ac).substr(27 * 9), "ABCDEF01");
    char acShort[17];
    EXPECT_FALSE(kTwo.GenerateKey(acShort, sizeof(acShort)));
    EXPECT_STREQ(acShort, "");
}
