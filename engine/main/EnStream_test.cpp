// EnStream tests: the saved layout, round trips, shared links and strings, the version window, byte order, class
// arguments, skippable unknown classes, old files, and damaged files that must fail without touching memory.
#include "engine/main/EnCamera.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnObjectArena.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSCMExtraData.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnStreamTexturePalette.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
const u32 V20_6_0_0 = 0x14060000;
const u32 NONE = 0xFFFFFFFF;
// The file of MakeScene, as saves have always written it.
const size_t SMALL_SCENE_BYTES = 727;
const u64 SMALL_SCENE_HASH = 0x389F723085F9AF75ull;

class EnStreamTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;

    std::vector<u8> Save(EnStream& kStream)
    {
        u8* pu = nullptr;
        u32 uSize = 0;
        EXPECT_TRUE(kStream.SaveToMemory(pu, uSize));
        std::vector<u8> k(pu, pu + uSize);
        EnMemFree(pu);
        return k;
    }
    bool Load(EnStream& kStream, const std::vector<u8>& k) { return kStream.LoadFromMemory(k.data(), u32(k.size())); }
};

// The scene of the first acceptance check: a node, two children sharing a z-buffer property, a texturing property
// on the root, and a camera.
EnPointer<EnNode> MakeScene()
{
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->SetName("Root");
    EnZBufferProperty* pkZ = new EnZBufferProperty;
    pkZ->SetTestFunction(EnZBufferProperty::TEST_GREATER);
    EnNode* pkA = new EnNode;
    EnNode* pkB = new EnNode;
    pkA->SetName("A");
    pkA->AddProperty(pkZ);
    pkB->AddProperty(pkZ);
    pkB->SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkB);
    EnTexturingProperty* pkTexturing = new EnTexturingProperty;
    EnTexturingProperty::Map* pkMap = new EnTexturingProperty::Map(nullptr, 1, EnTexturingProperty::CLAMP_S_WRAP_T);
    pkMap->m_pkTransform = new EnTexturingProperty::TextureTransform;
    pkMap->m_pkTransform->m_fRotate = 0.5f;
    pkTexturing->SetMap(EnTexturingProperty::DARK_INDEX, pkMap);
    spRoot->AddProperty(pkTexturing);
    EnCamera* pkCamera = new EnCamera;
    pkCamera->SetViewFrustum(EnFrustum(-0.4f, 0.4f, 0.3f, -0.3f, 1.0f, 500.0f, false));
    spRoot->AttachChild(pkCamera);
    pkA->AddExtraData("Note", new EnStringExtraData(EnFixedString("hello")));
    return spRoot;
}

// The body of a childless EnNode of a file of the given version; the name is an index or an inline text.
void NodeBody(EnEsfBuilder& k, u32 uVersion, const char* pcInlineName, u32 uNameIndex = NONE,
              const std::vector<u32>& kChildren = {})
{
    if (uVersion > 0x14010000)
        k.U32(uNameIndex);
    else
        k.Sized(pcInlineName ? pcInlineName : "");
    k.U32(0).U32(NONE);            // extra data, controller
    k.Spatial().U32(0).U32(NONE); // properties, collision object
    k.U32(u32(kChildren.size()));
    for (u32 u : kChildren)
        k.U32(u);
    k.U32(0); // effects
}

// A whole 20.6.0.0 file of one EnNode named by string 0.
std::vector<u8> OneNodeFile(const std::string& kClass = "EnNode", bool bSkippable = false, u8 uEndian = 1)
{
    EnEsfBuilder k(uEndian == 0);
    k.Header(V20_6_0_0, 1, uEndian);
    k.U16(1).Sized(kClass).U16(bSkippable ? 0x8000 : 0);
    k.U32(82);                         // object size
    k.U32(1).U32(4).Sized("Node");     // strings
    k.U32(0);                          // groups
    NodeBody(k, V20_6_0_0, nullptr, 0);
    k.U32(1).U32(0);                   // top-level objects
    return k.m_kBytes;
}

// The z-buffer test functions of an object's properties in list order (-1 for any other kind).
std::vector<int> PropertyOrder(EnAVObject* pk)
{
    std::vector<int> k;
    for (auto* pkPos = pk->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        auto* pkZ = EnDynamicCast<EnZBufferProperty>(pkPos->m_pkElement);
        k.push_back(pkZ ? int(pkZ->GetTestFunction()) : -1);
    }
    return k;
}

class EnStreamTestLight : public EnDynamicEffect
{
public:
    EnStreamTestLight() { SetEffectType(2); }
};
EnObject* CreateStreamTestLight(const char* const*, u32)
{
    return new EnStreamTestLight;
}

std::vector<u8>::iterator FindUnique(std::vector<u8>& kFile, const std::vector<u8>& kPattern)
{
    auto it = std::search(kFile.begin(), kFile.end(), kPattern.begin(), kPattern.end());
    EXPECT_NE(it, kFile.end());
    if (it != kFile.end()) {
        EXPECT_EQ(std::search(it + 1, kFile.end(), kPattern.begin(), kPattern.end()), kFile.end());
    }
    return it;
}

// A node that, while loading, reads one link at once and keeps what it names (and whether it was made by then).
class EnStreamTestPeek : public EnNode
{
public:
    void StreamLoad(EnStream& kStream) override
    {
        EnNode::StreamLoad(kStream);
        m_pkPeek = kStream.ReadLinkedObject();
        m_bPeekNamed = m_pkPeek && !static_cast<EnNode*>(m_pkPeek)->GetName().IsNull();
    }
    EnObject* m_pkPeek = nullptr;
    bool m_bPeekNamed = false;
};
EnObject* CreateStreamTestPeek(const char* const*, u32)
{
    return new EnStreamTestPeek;
}

// A node that links one more node itself, after its own fields, and adopts it as a child where the stream does not
// see it.
class EnStreamTestAdopter : public EnNode
{
public:
    void StreamLoad(EnStream& kStream) override
    {
        EnNode::StreamLoad(kStream);
        kStream.ReadLinkID();
    }
    void StreamLink(EnStream& kStream) override
    {
        EnNode::StreamLink(kStream);
        if (auto* pkChild = EnDynamicCast<EnAVObject>(kStream.ResolveLinkID()))
            AttachChild(pkChild);
    }
};
EnObject* CreateStreamTestAdopter(const char* const*, u32)
{
    return new EnStreamTestAdopter;
}

// A node that, while it is saved, asks for the link id of an object outside the save and saves another graph, as
// a deep copy made inside a save would.
class EnStreamTestSaveProbe : public EnNode
{
public:
    void StreamSave(EnStream& kStream) override
    {
        EnNode::StreamSave(kStream);
        m_uCountWhileSaved = GetRefCount();
        m_uOutsiderID = kStream.GetLinkIDFromObject(m_spOutsider);
        if (!m_spNested)
            return;
        EnStream kNested;
        kNested.AddTopObject(m_spNested);
        u8* pu = nullptr;
        u32 uSize = 0;
        m_bNestedSaved = kNested.SaveToMemory(pu, uSize);
        m_kNestedFile.assign(pu, pu + uSize);
        EnMemFree(pu);
    }
    EnPointer<EnObject> m_spOutsider;
    EnPointer<EnNode> m_spNested;
    u32 m_uOutsiderID = 0;
    u32 m_uCountWhileSaved = 0;
    bool m_bNestedSaved = false;
    std::vector<u8> m_kNestedFile;
};

// A node that saves, after its own fields, the link id of another object and a name of its own that nothing
// registers before the other object does (both named by the other object).
class EnStreamTestForward : public EnNode
{
public:
    bool RegisterStreamables(EnStream& kStream) override
    {
        if (!EnNode::RegisterStreamables(kStream))
            return false;
        kStream.RegisterFixedString(m_kLaterName);
        return true;
    }
    void StreamSave(EnStream& kStream) override
    {
        EnNode::StreamSave(kStream);
        kStream.SaveLinkID(m_spLater);
        kStream.SaveSharedString(m_kLaterName);
    }
    EnPointer<EnObject> m_spLater;
    EnFixedString m_kLaterName;
};

// The parts of a saved little-endian file: its string table and each object's bytes.
struct SavedParts
{
    std::vector<std::string> m_kStrings;
    std::vector<std::vector<u8>> m_kObjects;
};
SavedParts SplitFile(const std::vector<u8>& kFile)
{
    SavedParts k;
    size_t uAt = std::find(kFile.begin(), kFile.end(), u8('\n')) - kFile.begin() + 1 + 9;
    auto take = [&](size_t uBytes) {
        u32 u = 0;
        std::memcpy(&u, kFile.data() + uAt, uBytes);
        uAt += uBytes;
        return u;
    };
    const u32 uObjects = take(4);
    const u32 uTypes = take(2);
    for (u32 i = 0; i < uTypes; ++i)
        uAt += take(4);
    uAt += 2 * size_t(uObjects);
    std::vector<u32> kSizes;
    for (u32 i = 0; i < uObjects; ++i)
        kSizes.push_back(take(4));
    const u32 uStrings = take(4);
    take(4); // the longest
    for (u32 i = 0; i < uStrings; ++i) {
        const u32 uLength = take(4);
        k.m_kStrings.emplace_back(reinterpret_cast<const char*>(kFile.data() + uAt), uLength);
        uAt += uLength;
    }
    uAt += 4 * size_t(take(4)); // the groups
    for (u32 u : kSizes) {
        k.m_kObjects.emplace_back(kFile.begin() + uAt, kFile.begin() + uAt + u);
        uAt += u;
    }
    return k;
}

u32 U32At(const std::vector<u8>& k, size_t uAt)
{
    u32 u = 0;
    std::memcpy(&u, k.data() + uAt, 4);
    return u;
}

std::vector<std::string> s_kSeenArguments;
EnObject* RecordingNodeCreator(const char* const* ppc, u32 uCount)
{
    s_kSeenArguments.assign(ppc, ppc + uCount);
    return new EnNode;
}
// FNV-1a 64 of a saved file: the pinned hashes of the byte tests.
u64 HashFile(const std::vector<u8>& k)
{
    u64 uHash = 0xCBF29CE484222325ull;
    for (u8 u : k)
        uHash = (uHash ^ u) * 0x100000001B3ull;
    return uHash;
}
} // namespace

TEST_F(EnStreamTest, SavedLayoutAndRoundTrip)
{
    EnPointer<EnNode> spRoot = MakeScene();
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    kSaver.AddTopObject(nullptr);
    std::vector<u8> kFile = Save(kSaver);

    const std::string HEADER = "Graphics File Format, Version 20.6.0.0\n";
    ASSERT_GT(kFile.size(), 52u);
    EXPECT_EQ(std::string(kFile.begin(), kFile.begin() + 39), HEADER);
    const u8 FIXED[] = {0x00, 0x00, 0x06, 0x14, 0x01, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(std::vector<u8>(kFile.begin() + 39, kFile.begin() + 48), std::vector<u8>(FIXED, FIXED + 9));
    // root, its texturing property, A, the z-buffer property, A's extra data, B, the camera
    u32 uObjects = kFile[48] | kFile[49] << 8 | kFile[50] << 16 | u32(kFile[51]) << 24;
    EXPECT_EQ(uObjects, 7u);

    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
    ASSERT_EQ(kLoader.GetObjectCount(), 2u);
    EXPECT_EQ(kLoader.GetObjectAt(1), nullptr); // a null top-level link stays null
    auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(spRoot));
    EXPECT_TRUE(spRoot->IsEqual(pkRoot));
    // The shared property was written once and both children link the one object.
    auto* pkA = static_cast<EnNode*>(pkRoot->GetAt(0));
    auto* pkB = static_cast<EnNode*>(pkRoot->GetAt(1));
    ASSERT_TRUE(pkA && pkB);
    EXPECT_EQ(pkA->GetProperty(EnProperty::ZBUFFER), pkB->GetProperty(EnProperty::ZBUFFER));
    EXPECT_EQ(pkA->GetParent(), pkRoot);
    EXPECT_NE(EnDynamicCast<EnCamera>(pkRoot->GetAt(2)), nullptr);
    EXPECT_STREQ(pkRoot->GetName().GetString(), "Root");

    // A change is seen by the comparison.
    pkB->SetTranslate(EnPoint3(1.0f, 2.0f, 3.5f));
    EXPECT_FALSE(pkRoot->IsEqual(spRoot));

    // The deep copy goes through the stream and shares nothing.
    EnPointer<EnObject> spCopy = spRoot->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spCopy->IsEqual(spRoot));
    EXPECT_NE(static_cast<EnNode*>(spCopy.Get())->GetAt(0), spRoot->GetAt(0));
}

TEST_F(EnStreamTest, StringsOfAnEarlierSaveStayUntilReset)
{
    EnStream kStream;
    EnPointer<EnNode> spFirst(new EnNode);
    spFirst->SetName("First");
    kStream.AddTopObject(spFirst);
    Save(kStream);
    EXPECT_EQ(kStream.GetStringCount(), 1u);

    EnPointer<EnNode> spSecond(new EnNode);
    spSecond->SetName("Second");
    kStream.GetTopObjects().RemoveAll();
    kStream.AddTopObject(spSecond);
    std::vector<u8> kFile = Save(kStream);
    EXPECT_EQ(kStream.GetStringCount(), 2u);
    EXPECT_STREQ(kStream.GetStringAt(0), "First");

    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile));
    EXPECT_EQ(kLoader.GetStringCount(), 2u);
    EXPECT_STREQ(static_cast<EnNode*>(kLoader.GetObjectAt(0))->GetName().GetString(), "Second");

    kStream.Reset();
    EXPECT_EQ(kStream.GetStringCount(), 0u);
}

TEST_F(EnStreamTest, VersionWindowAndHeaderChecks)
{
    struct Case
    {
        const char* pcWhat;
        std::vector<u8> kFile;
        bool bLoads;
        u32 uError;
    };
    auto WithVersion = [](u32 uVersion) {
        EnEsfBuilder k;
        k.Header(uVersion, 1).U16(1).Sized("EnNode").U16(0);
        if (uVersion >= 0x14020005)
            k.U32(82);
        if (uVersion >= 0x14010001)
            k.U32(0).U32(0);
        k.U32(0);
        NodeBody(k, uVersion, "Old");
        k.U32(1).U32(0);
        return k.m_kBytes;
    };
    std::vector<u8> kNoMagic = OneNodeFile();
    kNoMagic[10] = 'X'; // "File Format" broken
    EnEsfBuilder kUser;
    kUser.Header(V20_6_0_0, 0, 1, 0x01000001);
    const Case CASES[] = {
        {"no magic", kNoMagic, false, 2},
        {"10.1.0.113", WithVersion(0x0A010071), false, 3},
        {"20.6.0.1", WithVersion(0x14060001), false, 4},
        {"user 0x01000001", kUser.m_kBytes, false, 4},
        {"10.1.0.114", WithVersion(0x0A010072), true, 0},
        {"20.0.0.2", WithVersion(0x14000002), true, 0},
        {"20.1.0.0 inline names", WithVersion(0x14010000), true, 0},
        {"20.6.0.0", WithVersion(V20_6_0_0), true, 0},
    };
    for (const Case& c : CASES) {
        EnStream k;
        EXPECT_EQ(Load(k, c.kFile), c.bLoads) << c.pcWhat << ": " << k.GetLastErrorMessage();
        EXPECT_EQ(k.GetLastError(), c.uError) << c.pcWhat;
        if (c.bLoads) {
            EXPECT_NE(EnDynamicCast<EnNode>(k.GetObjectAt(0)), nullptr) << c.pcWhat;
        }
    }
    EnStream kOld;
    ASSERT_TRUE(Load(kOld, WithVersion(0x14000002)));
    EXPECT_STREQ(static_cast<EnNode*>(kOld.GetObjectAt(0))->GetName().GetString(), "Old");
}

TEST_F(EnStreamTest, BigEndianFilesLoadWithAWarning)
{
    EnPointer<EnNode> spRoot = MakeScene();
    EnStream kSaver;
    kSaver.SetSaveLittleEndian(false);
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kBig = Save(kSaver);
    EXPECT_EQ(kBig[43], 0); // the endian byte

    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kBig)) << kLoader.GetLastErrorMessage();
    EXPECT_EQ(kLoader.GetLastError(), 0u);
    EXPECT_NE(std::string(kLoader.GetLastErrorMessage()).find("has to be endian swapped"), std::string::npos);
    EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot));

    // The hand-built big-endian file reads the same.
    EnStream kHand;
    ASSERT_TRUE(Load(kHand, OneNodeFile("EnNode", false, 0))) << kHand.GetLastErrorMessage();
    EXPECT_STREQ(static_cast<EnNode*>(kHand.GetObjectAt(0))->GetName().GetString(), "Node");

    EnStream::SetStrictEndian(true);
    EnStream kStrict;
    EXPECT_FALSE(Load(kStrict, kBig));
    EXPECT_EQ(kStrict.GetLastError(), 6u);
    EnStream::SetStrictEndian(false);
}

TEST_F(EnStreamTest, ClassEntriesArgumentsAliasesAndSkippableUnknowns)
{
    EnStream::RegisterCreateFunction("EnNode", &RecordingNodeCreator);
    EnStream kArgs;
    EXPECT_TRUE(Load(kArgs, OneNodeFile(std::string("EnNode\x01x", 8))));
    EnStream::RegisterCreateFunction("EnNode", &EnNode::CreateObject);
    EXPECT_EQ(s_kSeenArguments, std::vector<std::string>{"x"});
    EXPECT_NE(EnDynamicCast<EnNode>(kArgs.GetObjectAt(0)), nullptr);

    EnStream kAlias;
    ASSERT_TRUE(Load(kAlias, OneNodeFile("EnCollisionSwitch")));
    EXPECT_TRUE(EnObject::IsExactKindOf(&EnClassRecords::EnNode, kAlias.GetObjectAt(0)));

    EnStream kUnknown;
    EXPECT_FALSE(Load(kUnknown, OneNodeFile("EnNoSuchClass")));
    EXPECT_EQ(kUnknown.GetLastError(), 5u);
    EXPECT_STREQ(kUnknown.GetLastErrorMessage(), "EnNoSuchClass: cannot find create function.");

    // Marked skippable: the object is null, its bytes are skipped by size, and code 5 stays.
    EnEsfBuilder k;
    k.Header(V20_6_0_0, 2).U16(2).Sized("EnNoSuchClass").Sized("EnNode").U16(0x8000).U16(1);
    k.U32(5).U32(86).U32(0).U32(0).U32(0);
    k.U8(1).U8(2).U8(3).U8(4).U8(5);
    NodeBody(k, V20_6_0_0, nullptr, NONE, {0});
    k.U32(2).U32(1).U32(0);
    EnStream kSkip;
    ASSERT_TRUE(Load(kSkip, k.m_kBytes)) << kSkip.GetLastErrorMessage();
    EXPECT_EQ(kSkip.GetLastError(), 5u);
    auto* pkNode = EnDynamicCast<EnNode>(kSkip.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    EXPECT_EQ(pkNode->GetChildCount(), 0u); // the link to the skipped object resolves to null
    EXPECT_EQ(kSkip.GetObjectAt(1), nullptr);
}

TEST_F(EnStreamTest, OldTexturingDecalsMoveToTheDecalSlots)
{
    // 20.1.0.3: eight maps, slots 0, 6 and 7 present; no object sizes, a string table, flags as u16.
    EnEsfBuilder k;
    k.Header(0x14010003, 1).U16(1).Sized("EnTexturingProperty").U16(0);
    k.U32(0).U32(0).U32(0);
    k.U32(NONE).U32(0).U32(NONE); // name, extra data, controller
    k.U16(2 << 1).U32(8);
    for (u32 i = 0; i < 8; ++i) {
        bool bPresent = i == 0 || i == 6 || i == 7;
        k.U8(bPresent);
        if (bPresent)
            k.U32(NONE).U16(u16(0x3100 | i)).U8(0); // texture, flags (the slot as coordinate set), no transform
    }
    k.U32(0).U32(1).U32(0);
    EnStream kStream;
    ASSERT_TRUE(Load(kStream, k.m_kBytes)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnTexturingProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetMap(6), nullptr);
    EXPECT_EQ(pk->GetMap(7), nullptr);
    ASSERT_TRUE(pk->GetMap(8) && pk->GetMap(9));
    EXPECT_EQ(pk->GetMap(8)->GetCoordSet(), 6u);
    EXPECT_EQ(pk->GetMap(9)->GetCoordSet(), 7u);
    EXPECT_EQ(pk->GetDecalCount(), 2u);
    EXPECT_EQ(pk->GetMap(0)->m_uMaxAnisotropy, 1u);
    EXPECT_TRUE(pk->HasMultiTexture());
}

TEST_F(EnStreamTest, DamagedFilesFailCleanly)
{
    struct Case
    {
        const char* pcWhat;
        const char* pcReason;
        std::vector<u8> kFile;
    };
    std::vector<Case> kCases;
    auto Add = [&kCases](const char* pcWhat, const char* pcReason, const EnEsfBuilder& k) {
        kCases.push_back({pcWhat, pcReason, k.m_kBytes});
    };
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized(std::string(256, 'N'));
        Add("type name of 256 bytes", "type name longer than 255 bytes", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode" + std::string(129, '\x01')).U16(0);
        Add("129 arguments", "more than 128 arguments", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(1);
        Add("type index not below the type count", "type index not below the type count", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(86).U32(1).U32(2).Sized("abc");
        Add("string longer than the declared longest", "string longer than the declared longest", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(86).U32(65536).U32(1);
        for (u32 i = 0; i < 65536; ++i)
            k.Sized("a");
        Add("65,536 strings", "more than 65535 strings", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(86).U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE, {1});
        k.U32(1).U32(0);
        Add("child link not below the object count", "link id not below the object count", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(86).U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, 3);
        k.U32(1).U32(0);
        Add("string index not below the string count", "string index not below the string count", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(82).U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE);
        k.U32(1).U32(7);
        Add("top-level link not below the object count", "link id not below the object count", k);
    }
    {
        EnEsfBuilder k;
        std::vector<u32> kMany(70000, NONE);
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(82 + 4 * 70000).U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE, kMany);
        k.U32(1).U32(0);
        Add("70,000 children", "child count 70000 does not fit 16 bits", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 2).U16(1).Sized("EnNode").U16(0).U16(0).U32(86).U32(86).U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE, {1});
        NodeBody(k, V20_6_0_0, nullptr, NONE, {0});
        k.U32(1).U32(0);
        Add("a node that is its own grandparent", "a node is its own ancestor", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 3).U16(1).Sized("EnNode").U16(0).U16(0).U16(0).U32(86).U32(86).U32(86).U32(0).U32(0);
        k.U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE, {1});
        NodeBody(k, V20_6_0_0, nullptr, NONE, {2});
        NodeBody(k, V20_6_0_0, nullptr, NONE, {1});
        k.U32(1).U32(0);
        Add("a node linked again below its own child", "a node is its own ancestor", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 0xFFFFFFFF).U16(1).Sized("EnNode").U16(0);
        Add("object count beyond the data", "object count beyond the end of the data", k);
    }
    {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, 1).U16(1).Sized("EnNode").U16(0).U32(86).U32(0).U32(0).U32(1).U32(0x7FFFFFFF);
        Add("group larger than the data", "group larger than the data", k);
    }
    for (const Case& c : kCases) {
        EnStream k;
        EXPECT_FALSE(Load(k, c.kFile)) << c.pcWhat;
        EXPECT_EQ(k.GetLastError(), u32(EnStream::ERROR_DAMAGED)) << c.pcWhat << ": " << k.GetLastErrorMessage();
        EXPECT_EQ(k.GetObjectCount(), 0u) << c.pcWhat;
        EXPECT_NE(std::string(k.GetLastErrorMessage()).find(c.pcReason), std::string::npos) << c.pcWhat;
    }

    // Every cut of a good file fails without reading past it.
    EnPointer<EnNode> spRoot = MakeScene();
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kFile = Save(kSaver);
    for (size_t uCut = 0; uCut < kFile.size(); ++uCut) {
        std::vector<u8> kPart(kFile.begin(), kFile.begin() + uCut);
        EnStream k;
        EXPECT_FALSE(Load(k, kPart)) << uCut;
    }
}

namespace
{
u32 s_uFirstRuns = 0, s_uSecondRuns = 0, s_uThirdRuns = 0;
void FirstPost(EnStream&, EnRefArray<EnObject>&) { ++s_uFirstRuns; }
void SecondPost(EnStream&, EnRefArray<EnObject>&) { ++s_uSecondRuns; }
void ThirdPost(EnStream&, EnRefArray<EnObject>&) { ++s_uThirdRuns; }
EnObject* OtherNodeCreator(const char* const*, u32) { return new EnCamera; }
} // namespace

TEST_F(EnStreamTest, RegistryEntriesAndPostProcessSlots)
{
    u32 h = 0;
    for (const char* pc = "EnNode"; *pc; ++pc)
        h = h * 33 + u32(*pc);
    EXPECT_EQ(EnStream::RegistryBucket("EnNode"), h % 59);

    // The last registration wins; names differ by case; an absent name unregisters nothing.
    EnStream::RegisterCreateFunction("EnTestKind", &OtherNodeCreator);
    EnStream::RegisterCreateFunction("EnTestKind", &EnNode::CreateObject);
    EXPECT_EQ(EnStream::FindCreateFunction("EnTestKind"), &EnNode::CreateObject);
    EXPECT_EQ(EnStream::FindCreateFunction("entestkind"), nullptr);
    EnStream::UnregisterCreateFunction("EnNeverRegistered");
    EnStream::UnregisterCreateFunction("EnTestKind");
    EXPECT_EQ(EnStream::FindCreateFunction("EnTestKind"), nullptr);
    EXPECT_NE(EnStream::FindCreateFunction("EnNode"), nullptr);

    i32 iFirst = EnStream::RegisterLoadCallback(&FirstPost);
    i32 iSecond = EnStream::RegisterLoadCallback(&SecondPost);
    EXPECT_EQ(EnStream::RegisterLoadCallback(nullptr), -1);
    EnStream::UnregisterLoadCallback(&FirstPost);
    EXPECT_EQ(EnStream::RegisterLoadCallback(&ThirdPost), iFirst); // the freed slot is reused
    EnStream k;
    ASSERT_TRUE(Load(k, OneNodeFile()));
    EXPECT_EQ(s_uFirstRuns, 0u);
    EXPECT_EQ(s_uSecondRuns, 1u);
    EXPECT_EQ(s_uThirdRuns, 1u);
    EnStream::UnregisterLoadCallback(&SecondPost);
    EnStream::UnregisterLoadCallback(&ThirdPost);
    (void)iSecond;
}

TEST_F(EnStreamTest, TinyMatrixEntriesAreSavedAsZero)
{
    EnPointer<EnNode> sp(new EnNode);
    EnMatrix3 k;
    k.m_afEntry[0][1] = 1e-9f;
    sp->SetRotate(k);
    EnStream kSaver;
    kSaver.AddTopObject(sp);
    std::vector<u8> kFile = Save(kSaver);
    EXPECT_EQ(sp->GetRotate().m_afEntry[0][1], 0.0f); // the matrix itself keeps the zero
    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile));
    EXPECT_EQ(static_cast<EnNode*>(kLoader.GetObjectAt(0))->GetRotate().m_afEntry[0][1], 0.0f);
    EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(sp));
}

// Exactly the entries of magnitude above 0 and at most 1e-8 become zeros, in every place of the matrix; the rest,
// signed zeros and NaN among them, are written bit for bit.
TEST_F(EnStreamTest, OnlyEntriesUpToTheTinyBoundBecomeZeroWhereverTheyStand)
{
    const f32 afValues[] = {1e-9f, -1e-9f, 1e-8f, -1e-8f, std::nextafter(1e-8f, 1.0f), -std::nextafter(1e-8f, 1.0f),
                            std::numeric_limits<f32>::denorm_min(), -std::numeric_limits<f32>::denorm_min(),
                            std::numeric_limits<f32>::min(), -0.0f, 0.0f, 0.5f, -1.0f,
                            std::numeric_limits<f32>::quiet_NaN(), std::numeric_limits<f32>::infinity()};
    for (u32 uPlace = 0; uPlace < 9; ++uPlace)
        for (f32 f : afValues) {
            SCOPED_TRACE(testing::Message() << "place " << uPlace << ", value " << f);
            EnPointer<EnNode> sp(new EnNode);
            EnMatrix3 k;
            (&k.m_afEntry[0][0])[uPlace] = f;
            sp->SetRotate(k);
            EnStream kSaver;
            kSaver.AddTopObject(sp);
            std::vector<u8> kFile = Save(kSaver);
            const bool bTiny = f != 0.0f && std::fabs(f) <= 1e-8f;
            const u32 uExpected = std::bit_cast<u32>(bTiny ? 0.0f : f);
            EXPECT_EQ(std::bit_cast<u32>((&sp->GetRotate().m_afEntry[0][0])[uPlace]), uExpected);
            EnStream kLoader;
            ASSERT_TRUE(Load(kLoader, kFile));
            const EnMatrix3& kLoaded = static_cast<EnNode*>(kLoader.GetObjectAt(0))->GetRotate();
            for (u32 i = 0; i < 9; ++i)
                EXPECT_EQ(std::bit_cast<u32>((&kLoaded.m_afEntry[0][0])[i]),
                          i == uPlace ? uExpected : std::bit_cast<u32>((&k.m_afEntry[0][0])[i]));
        }
}

TEST_F(EnStreamTest, NestingDepthIsBounded)
{
    auto Chain = [](u32 uNodes) {
        EnEsfBuilder k;
        k.Header(V20_6_0_0, uNodes).U16(1).Sized("EnNode");
        for (u32 i = 0; i < uNodes; ++i)
            k.U16(0);
        for (u32 i = 0; i < uNodes; ++i)
            k.U32(i + 1 < uNodes ? 86 : 82);
        k.U32(0).U32(0).U32(0);
        for (u32 i = 0; i < uNodes; ++i)
            NodeBody(k, V20_6_0_0, nullptr, NONE, i + 1 < uNodes ? std::vector<u32>{i + 1} : std::vector<u32>{});
        k.U32(1).U32(0);
        return k.m_kBytes;
    };
    // Parents first, as a save writes them, and children first, so that depths are learnt in either order.
    for (bool bReversed : {false, true}) {
        auto File = [&](u32 uNodes) {
            if (!bReversed)
                return Chain(uNodes);
            EnEsfBuilder k;
            k.Header(V20_6_0_0, uNodes).U16(1).Sized("EnNode");
            for (u32 i = 0; i < uNodes; ++i)
                k.U16(0);
            for (u32 i = 0; i < uNodes; ++i)
                k.U32(i > 0 ? 86 : 82);
            k.U32(0).U32(0).U32(0);
            for (u32 i = 0; i < uNodes; ++i)
                NodeBody(k, V20_6_0_0, nullptr, NONE, i > 0 ? std::vector<u32>{i - 1} : std::vector<u32>{});
            k.U32(1).U32(uNodes - 1);
            return k.m_kBytes;
        };
        EnStream kDeep;
        EXPECT_FALSE(Load(kDeep, File(EnStream::MAX_NESTING + 1))) << bReversed;
        EXPECT_EQ(kDeep.GetLastError(), u32(EnStream::ERROR_DAMAGED)) << bReversed;
        EnStream kFits;
        ASSERT_TRUE(Load(kFits, File(EnStream::MAX_NESTING))) << kFits.GetLastErrorMessage();
        u32 uDepth = 0;
        for (EnAVObject* pk = EnDynamicCast<EnNode>(kFits.GetObjectAt(0)); pk; pk = static_cast<EnNode*>(pk)->GetAt(0))
            ++uDepth;
        EXPECT_EQ(uDepth, EnStream::MAX_NESTING) << bReversed;
    }
}

TEST_F(EnStreamTest, NestingThroughChildrenTheStreamDidNotAttachIsBounded)
{
    EnStream::RegisterCreateFunction("EnStreamTestAdopter", &CreateStreamTestAdopter);
    // Node 0 is a plain node; nodes 1 to uChain each adopt the next. Under the root, node 0 first links them all as
    // its own children, so that each is moved away from it after the stream attached it.
    auto File = [](u32 uChain, bool bUnderRoot) {
        const u32 uObjects = uChain + 1;
        std::vector<u32> kRootChildren;
        for (u32 i = 1; bUnderRoot && i < uObjects; ++i)
            kRootChildren.push_back(i);
        EnEsfBuilder k;
        k.Header(V20_6_0_0, uObjects).U16(2).Sized("EnNode").Sized("EnStreamTestAdopter").U16(0);
        for (u32 i = 1; i < uObjects; ++i)
            k.U16(1);
        k.U32(82 + 4 * u32(kRootChildren.size()));
        for (u32 i = 1; i < uObjects; ++i)
            k.U32(86);
        k.U32(0).U32(0).U32(0);
        NodeBody(k, V20_6_0_0, nullptr, NONE, kRootChildren);
        for (u32 i = 1; i < uObjects; ++i) {
            NodeBody(k, V20_6_0_0, nullptr, NONE);
            k.U32(i + 1 < uObjects ? i + 1 : NONE);
        }
        k.U32(1).U32(0);
        return k.m_kBytes;
    };
    struct Case
    {
        u32 m_uChain;
        bool m_bUnderRoot;
        bool m_bLoads;
    };
    const u32 N = EnStream::MAX_NESTING;
    for (const Case& c : {Case{N + 1, false, false}, Case{N, false, true}, Case{N, true, false}, Case{N - 1, true, true}}) {
        EnStream k;
        const bool bLoaded = Load(k, File(c.m_uChain, c.m_bUnderRoot));
        EXPECT_EQ(bLoaded, c.m_bLoads) << c.m_uChain << " " << c.m_bUnderRoot << ": " << k.GetLastErrorMessage();
        if (!c.m_bLoads) {
            EXPECT_EQ(k.GetLastError(), u32(EnStream::ERROR_DAMAGED)) << c.m_uChain << " " << c.m_bUnderRoot;
        }
    }
    EnStream::UnregisterCreateFunction("EnStreamTestAdopter");
}

TEST_F(EnStreamTest, ALinkReadWhileLoadingNamesAnObjectThatExists)
{
    // Object 0 reads the link to object 1 before object 1 is loaded; object 1 is a named node.
    EnStream::RegisterCreateFunction("EnStreamTestPeek", &CreateStreamTestPeek);
    EnEsfBuilder k;
    k.Header(V20_6_0_0, 2).U16(2).Sized("EnStreamTestPeek").Sized("EnNode").U16(0).U16(1);
    k.U32(86).U32(82);
    k.U32(1).U32(5).Sized("Later");
    k.U32(0);
    NodeBody(k, V20_6_0_0, nullptr, NONE);
    k.U32(1);
    NodeBody(k, V20_6_0_0, nullptr, 0);
    k.U32(2).U32(0).U32(1);
    EnStream kLoader;
    bool bLoaded = Load(kLoader, k.m_kBytes);
    EnStream::UnregisterCreateFunction("EnStreamTestPeek");
    ASSERT_TRUE(bLoaded) << kLoader.GetLastErrorMessage();
    auto* pkPeek = dynamic_cast<EnStreamTestPeek*>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkPeek, nullptr);
    EXPECT_EQ(pkPeek->m_pkPeek, kLoader.GetObjectAt(1));
    EXPECT_FALSE(pkPeek->m_bPeekNamed); // made, not loaded yet
    ASSERT_NE(EnDynamicCast<EnNode>(kLoader.GetObjectAt(1)), nullptr);
    EXPECT_STREQ(static_cast<EnNode*>(kLoader.GetObjectAt(1))->GetName().GetString(), "Later");
}

TEST_F(EnStreamTest, ObjectsOfALargeLoadAreReleasedOneByOne)
{
    // Enough objects for the load to lay them out in its arena.
    EnPointer<EnNode> spRoot(new EnNode);
    std::vector<EnNode*> kNodes{spRoot};
    for (u32 i = 1; i < 400; ++i) {
        EnNode* pk = new EnNode;
        pk->SetName(("node" + std::to_string(i)).c_str());
        pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
        auto* pkZ = new EnZBufferProperty;
        pkZ->SetTestFunction(EnZBufferProperty::ETestFunction(i % 8));
        pk->AddProperty(pkZ);
        pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(pk->GetName())));
        kNodes[(i - 1) / 4]->AttachChild(pk);
        kNodes.push_back(pk);
    }
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kFile = Save(kSaver);
    const u32 uSlabs = EnObjectArena::GetLiveSlabCount();

    EnPointer<EnNode> spLoaded;
    EnPointer<EnAVObject> spKept;
    {
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
        spLoaded = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
        ASSERT_TRUE(spLoaded);
        EXPECT_TRUE(EnObjectArena::Owns(spLoaded));
        EXPECT_TRUE(spLoaded->IsEqual(spRoot));
        EXPECT_TRUE(spRoot->IsEqual(spLoaded));
        spKept = static_cast<EnNode*>(spLoaded->GetAt(1))->GetAt(2); // node 11
    }
    EXPECT_GT(EnObjectArena::GetLiveSlabCount(), uSlabs);

    // The rest of the scene goes; the kept node and what it holds stay whole.
    spLoaded = nullptr;
    ASSERT_TRUE(spKept);
    EXPECT_EQ(spKept->GetParent(), nullptr);
    EXPECT_STREQ(spKept->GetName().GetString(), "node11");
    EXPECT_TRUE(spKept->IsEqual(kNodes[11]));
    EXPECT_GT(EnObjectArena::GetLiveSlabCount(), uSlabs);
    spKept = nullptr;
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uSlabs);

    // A large load that fails leaves nothing behind.
    kFile.resize(kFile.size() - 40);
    EnStream kCut;
    EXPECT_FALSE(Load(kCut, kFile));
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uSlabs);
}

TEST_F(EnStreamTest, CountsOfALoadedGraphAreExactAndSharedAcrossThreads)
{
    // Children sharing one property, at both sizes: a load laid out in an arena and a small one.
    for (u32 uChildren : {3u, 400u}) {
        SCOPED_TRACE(uChildren);
        EnPointer<EnNode> spRoot(new EnNode);
        spRoot->AddProperty(new EnZBufferProperty);
        EnPointer<EnZBufferProperty> spShared(new EnZBufferProperty);
        for (u32 i = 0; i < uChildren; ++i) {
            auto* pk = new EnNode;
            pk->AddProperty(spShared);
            spRoot->AttachChild(pk);
        }
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        std::vector<u8> kFile = Save(kSaver);

        const u32 uLiveBefore = EnRefObject::GetTotalObjectCount();
        EnPointer<EnNode> spLoaded;
        {
            EnStream kLoader;
            ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
            spLoaded = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
            ASSERT_TRUE(spLoaded);
            EXPECT_EQ(spLoaded->GetRefCount(), 2u); // the stream's top-level list and ours
        }
        ASSERT_EQ(spLoaded->GetArrayCount(), uChildren);
        EXPECT_EQ(spLoaded->GetRefCount(), 1u);
        EnPointer<EnProperty> spProperty = spLoaded->GetAt(0)->GetPropertyList().GetHeadPos()->m_pkElement;
        EXPECT_EQ(spProperty->GetRefCount(), uChildren + 1);

        // Other threads take and drop references of the loaded objects at once; the counts must come out even.
        std::vector<std::thread> kThreads;
        for (u32 t = 0; t < 4; ++t)
            kThreads.emplace_back([&spLoaded, &spProperty, uChildren, t] {
                for (u32 n = 0; n < 2000; ++n) {
                    EnPointer<EnProperty> spTaken(spProperty);
                    EnPointer<EnAVObject> spChild(spLoaded->GetAt((n + t) % uChildren));
                }
            });
        for (auto& k : kThreads)
            k.join();
        EXPECT_EQ(spProperty->GetRefCount(), uChildren + 1);
        for (u32 i = 0; i < uChildren; ++i)
            EXPECT_EQ(spLoaded->GetAt(i)->GetRefCount(), 1u);

        // Released from another thread, the whole graph goes.
        spProperty = nullptr;
        std::thread([&spLoaded] { spLoaded = nullptr; }).join();
        EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uLiveBefore);
    }
}

TEST_F(EnStreamTest, FilesSaveAndLoadBack)
{
    std::filesystem::path kRoot = std::filesystem::temp_directory_path() / ("btv_enstream_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(kRoot);
    std::string kPath = (kRoot / "scene.esf").string();

    EnPointer<EnNode> spRoot = MakeScene();
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    ASSERT_TRUE(kSaver.SaveFile(kPath.c_str()));
    EnStream kLoader;
    ASSERT_TRUE(kLoader.LoadFile(kPath.c_str())) << kLoader.GetLastErrorMessage();
    EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot));

    EnStream kMissing;
    EXPECT_FALSE(kMissing.LoadFile((kRoot / "missing.esf").string().c_str()));
    EXPECT_EQ(kMissing.GetLastError(), u32(EnStream::ERROR_OPEN));
    EXPECT_STREQ(kMissing.GetLastErrorMessage(), "Cannot open file.");
    std::error_code kError;
    std::filesystem::remove_all(kRoot, kError);
}

// A save large enough for its arrays and its written file to come from the kept work blocks, and to outgrow the
// first guess of the file's size: saved again, to a file, or in the other byte order, it gives the same scene.
TEST_F(EnStreamTest, LargeSavesRepeatAndMatchTheFileAndTheOtherByteOrder)
{
    EnPointer<EnNode> spRoot(new EnNode);
    std::vector<EnNode*> kNodes{spRoot};
    for (u32 i = 1; i < 12000; ++i) {
        EnNode* pk = new EnNode;
        pk->SetName(("node" + std::to_string(i % 3000)).c_str());
        pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
        pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(std::string(i % 7 == 0 ? 300 : 3, 'x').c_str())));
        kNodes[(i - 1) / 8]->AttachChild(pk);
        kNodes.push_back(pk);
    }
    std::vector<u8> kFirst, kSecond;
    {
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        kFirst = Save(kSaver);
    }
    {
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        kSecond = Save(kSaver);
    }
    EXPECT_EQ(kFirst, kSecond);

    std::filesystem::path kPath =
        std::filesystem::temp_directory_path() / ("btv_enstream_large_" + std::to_string(std::random_device()()) + ".esf");
    {
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        ASSERT_TRUE(kSaver.SaveFile(kPath.string().c_str()));
    }
    std::ifstream kIn(kPath, std::ios::binary);
    std::vector<u8> kFile((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    kIn.close();
    std::error_code kError;
    std::filesystem::remove(kPath, kError);
    EXPECT_EQ(kFile, kFirst);

    EnStream kBigSaver;
    kBigSaver.SetSaveLittleEndian(false);
    kBigSaver.AddTopObject(spRoot);
    std::vector<u8> kBig = Save(kBigSaver);
    ASSERT_EQ(kBig.size(), kFirst.size());
    for (const std::vector<u8>* pk : {&kFirst, &kBig}) {
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, *pk)) << kLoader.GetLastErrorMessage();
        EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot));
    }
}

// A scene loaded back from its file lies in memory in file order, the scene it was saved from does not: both save the
// same bytes, and the small scene saves the bytes it always has (its size and a hash of them), whatever the save's
// buffer guessed from the saves before it.
TEST_F(EnStreamTest, ASceneLoadedBackFromItsFileSavesTheSameBytes)
{
    EnPointer<EnNode> spLarge(new EnNode);
    std::vector<EnNode*> kNodes{spLarge};
    for (u32 i = 1; i < 5000; ++i) {
        EnNode* pk = new EnNode;
        pk->SetName(("node" + std::to_string(i % 700)).c_str());
        pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
        EnZBufferProperty* pkZ = new EnZBufferProperty;
        pkZ->SetTestFunction(EnZBufferProperty::ETestFunction(i % 8));
        pk->AddProperty(pkZ);
        pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(std::string(1 + i % 5, 'x').c_str())));
        kNodes[(i - 1) / 8]->AttachChild(pk);
        kNodes.push_back(pk);
    }
    // The large scene first, so that the small one's buffer starts from the large one's guess.
    for (EnPointer<EnNode> spRoot : {spLarge, MakeScene()}) {
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        const std::vector<u8> kFile = Save(kSaver);
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
        EnStream kAgain;
        kAgain.AddTopObject(kLoader.GetObjectAt(0));
        EXPECT_EQ(Save(kAgain), kFile) << (spRoot == spLarge ? "large" : "small");
        if (spRoot != spLarge) {
            EXPECT_EQ(kFile.size(), SMALL_SCENE_BYTES);
            EXPECT_EQ(HashFile(kFile), SMALL_SCENE_HASH);
        }
    }
}

// A stream derived to see every object, name and link the hooks hand it.
class EnCountingStream : public EnStream
{
public:
    bool RegisterFixedString(const EnFixedString& kString) override
    {
        ++m_uStrings;
        return EnStream::RegisterFixedString(kString);
    }
    bool RegisterSaveObject(EnObject* pkObject) override
    {
        ++m_uObjects;
        return EnStream::RegisterSaveObject(pkObject);
    }
    void SaveLinkID(const EnObject* pkObject) override
    {
        ++m_uLinks;
        EnStream::SaveLinkID(pkObject);
    }
    u32 m_uStrings = 0;
    u32 m_uObjects = 0;
    u32 m_uLinks = 0;
};

// The stream's own saves write links, names and objects without its virtual calls; a derived stream's save still
// makes each call, and both write the same bytes.
TEST_F(EnStreamTest, ADerivedStreamIsCalledForEveryObjectNameAndLinkItSaves)
{
    constexpr u32 NODES = 200;
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->SetName("root");
    std::vector<EnNode*> kNodes{spRoot};
    for (u32 i = 1; i < NODES; ++i) {
        EnNode* pk = new EnNode;
        pk->SetName(("node" + std::to_string(i % 50)).c_str());
        pk->AddProperty(new EnZBufferProperty);
        pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(i % 2 ? "odd" : "even")));
        kNodes[(i - 1) / 8]->AttachChild(pk);
        kNodes.push_back(pk);
    }
    EnStream kPlain;
    kPlain.AddTopObject(spRoot);
    const std::vector<u8> kFile = Save(kPlain);
    EnCountingStream kCounting;
    kCounting.AddTopObject(spRoot);
    EXPECT_EQ(Save(kCounting), kFile);
    // Every node but the root holds a property and an extra datum.
    EXPECT_EQ(kCounting.m_uObjects, NODES + 2 * (NODES - 1));
    // Names of the nodes and properties, the extra data's names and texts.
    EXPECT_EQ(kCounting.m_uStrings, NODES + 3 * (NODES - 1));
    // A node's controller and collision object, its extra datum, property and place among its parent's children; a
    // property's controller; the top object.
    EXPECT_EQ(kCounting.m_uLinks, 2 * NODES + 3 * (NODES - 1) + (NODES - 1) + 1);
}

// The usual classes write their own values and links in one step while the save is the stream's own, and one by one
// for a derived stream. Both write the same bytes for what the benchmark's scenes lack: several properties, an extra
// datum that does not stream among two that do, an effect, empty child slots and a rotation with a tiny entry.
TEST_F(EnStreamTest, OneStepAndOneByOneWritesAgreeOnListsEffectsAndEmptySlots)
{
    auto build = [] {
        EnPointer<EnNode> spRoot(new EnNode);
        spRoot->SetName("root");
        spRoot->AddProperty(new EnZBufferProperty);
        spRoot->AddProperty(new EnAlphaProperty);
        spRoot->AddProperty(new EnWireframeProperty);
        spRoot->AddExtraData("a", new EnStringExtraData(EnFixedString("first")));
        spRoot->AddExtraData("b", new EnSCMExtraData(EnFixedString("b"), 1, 1, 1));
        spRoot->AddExtraData("c", new EnIntegerExtraData(3));
        EnPointLight* pkLight = new EnPointLight;
        spRoot->AttachChild(pkLight);
        spRoot->AttachEffect(pkLight);
        EnNode* pkChild = new EnNode;
        EnMatrix3 kRotate;
        kRotate.m_afEntry[0][2] = 5e-9f;
        kRotate.m_afEntry[2][0] = 0.25f;
        pkChild->SetRotate(kRotate);
        pkChild->AddProperty(new EnZBufferProperty);
        spRoot->SetAt(3, pkChild);
        return spRoot;
    };
    EnPointer<EnNode> spDirect = build();
    EnStream kPlain;
    kPlain.AddTopObject(spDirect);
    const std::vector<u8> kFile = Save(kPlain);
    EnPointer<EnNode> spByOne = build();
    EnCountingStream kCounting;
    kCounting.AddTopObject(spByOne);
    EXPECT_EQ(Save(kCounting), kFile);
    // Both saves left the tiny entry zero in the matrix, and the other as it was.
    for (EnNode* pk : {spDirect.Get(), spByOne.Get()}) {
        EXPECT_EQ(std::bit_cast<u32>(pk->GetAt(3)->GetRotate().m_afEntry[0][2]), 0u);
        EXPECT_EQ(pk->GetAt(3)->GetRotate().m_afEntry[2][0], 0.25f);
    }

    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pkRoot->GetPropertyList().GetCount(), 3u);
    EXPECT_EQ(pkRoot->GetExtraDataSize(), 2u);
    EXPECT_EQ(pkRoot->GetEffectList().GetCount(), 1u);
    ASSERT_EQ(pkRoot->GetArrayCount(), 4u);
    EXPECT_EQ(pkRoot->GetAt(1), nullptr);
    EXPECT_EQ(pkRoot->GetAt(2), nullptr);
    ASSERT_NE(pkRoot->GetAt(3), nullptr);
    EXPECT_EQ(pkRoot->GetAt(3)->GetPropertyList().GetCount(), 1u);
    EXPECT_EQ(pkRoot->GetAt(3)->GetRotate().m_afEntry[2][0], 0.25f);
}

// Forwards every request to the allocator installed before it and keeps the largest size asked for.
class EnLargestRequestAllocator : public EnMemAllocator
{
public:
    explicit EnLargestRequestAllocator(EnMemAllocator* pkNext) : m_pkNext(pkNext) {}
    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override
    {
        m_uLargest = std::max(m_uLargest, size);
        return m_pkNext->Allocate(size, alignment, hint, kind, file, line, function);
    }
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override { m_pkNext->Deallocate(block, kind, size); }
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t currentSize,
                     const char* file, i32 line, const char* function) override
    {
        m_uLargest = std::max(m_uLargest, size);
        return m_pkNext->Reallocate(block, size, alignment, hint, kind, currentSize, file, line, function);
    }
    EnMemAllocator* m_pkNext;
    size_t m_uLargest = 0;
};

// A save sizes its buffer from the save before it only when that one held about as many objects: after a file of
// two large objects, a scene of many small ones asks for about what it takes, not for its count times the large
// objects' size (gigabytes, which the game's allocator refuses, failing the save).
TEST_F(EnStreamTest, ASaveOfManySmallObjectsAfterOneOfFewLargeOnesAsksForWhatItTakes)
{
    {
        EnPointer<EnNode> sp(new EnNode);
        auto* pkData = new EnBinaryExtraData;
        const std::vector<char> kBytes(8u << 20, 'b');
        pkData->SetValue(kBytes.data(), u32(kBytes.size()));
        sp->AddExtraData("blob", pkData);
        EnStream kSaver;
        kSaver.AddTopObject(sp);
        ASSERT_GT(Save(kSaver).size(), kBytes.size());
    }
    EnPointer<EnNode> spRoot(new EnNode);
    for (u32 i = 0; i < 3000; ++i)
        spRoot->AttachChild(new EnNode);
    EnMemAllocator* pkInstalled = EnMemGetInstalledAllocator();
    EnLargestRequestAllocator kRecorder(pkInstalled);
    EnMemInstallAllocator(&kRecorder);
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    u8* pu = nullptr;
    u32 uSize = 0;
    const bool bSaved = kSaver.SaveToMemory(pu, uSize);
    EnMemInstallAllocator(pkInstalled);
    ASSERT_TRUE(bSaved);
    EnMemFree(pu);
    EXPECT_LT(kRecorder.m_uLargest, size_t(4) << 20) << "a file of " << uSize << " bytes";
}

// Scenes built as the stream benchmark builds them, broad trees of nodes each with a name, a property and an extra
// datum (z-buffer properties and texts, or every other class of both, with lights and level-of-detail nodes among
// the nodes), save the bytes saves have always written for them (their sizes and hashes), however the save gathers
// its lists and buffers, and load back as the same scenes.
TEST_F(EnStreamTest, BuiltScenesSaveTheBytesTheyAlwaysHave)
{
    auto cycledProperty = [](u32 i) -> EnProperty* {
        switch (i % 11) {
        case 0: return new EnAlphaProperty;
        case 1: return new EnDitherProperty;
        case 2: return new EnFogProperty;
        case 3: return new EnMaterialProperty;
        case 4: return new EnRendererSpecificProperty;
        case 5: return new EnShadeProperty;
        case 6: return new EnSpecularProperty;
        case 7: return new EnStencilProperty;
        case 8: return new EnVertexColorProperty;
        case 9: return new EnWireframeProperty;
        default: return new EnZBufferProperty;
        }
    };
    auto cycledExtraData = [](u32 i) -> EnExtraData* {
        static const char* const TEXTS[] = {"left", "right"};
        static const f32 FLOATS[] = {0.25f, 0.5f};
        static const i32 INTS[] = {7, 9};
        switch (i % 11) {
        case 0: {
            auto* pk = new EnBinaryExtraData;
            pk->SetValue("abcd", 4);
            return pk;
        }
        case 1: return new EnBooleanExtraData(true);
        case 2: return new EnColorExtraData;
        case 3: return new EnFloatExtraData(f32(i));
        case 4: return new EnFloatsExtraData(2, FLOATS);
        case 5: return new EnIntegerExtraData(i32(i));
        case 6: {
            auto* pk = new EnIntegersExtraData;
            pk->SetArray(2, INTS);
            return pk;
        }
        case 7: {
            auto* pk = new EnStringsExtraData;
            pk->SetArray(2, TEXTS);
            return pk;
        }
        case 8: {
            auto* pk = new EnSwitchStringExtraData;
            pk->SetArray(2, TEXTS);
            pk->SetIndex(1);
            return pk;
        }
        case 9: return new EnVectorExtraData;
        default: return new EnStringExtraData(EnFixedString(std::string(1 + i % 5, 'x').c_str()));
        }
    };
    struct Case
    {
        const char* m_pcName;
        bool m_bMixed;
        u32 m_uNodes;
        size_t m_uBytes;
        u64 m_uHash;
    };
    const Case CASES[] = {
        {"plain", false, 3000, 409712, 0x50AB5E0590215843ull},
        {"mixed", true, 3000, 453603, 0x3C7BE25EFACF3E74ull},
    };
    for (const Case& c : CASES) {
        EnPointer<EnNode> spRoot(new EnNode);
        std::vector<EnNode*> kParents{spRoot};
        for (u32 i = 1; i < c.m_uNodes; ++i) {
            EnAVObject* pk;
            if (c.m_bMixed && i % 100 == 0 && (i / 100) % 2 == 1)
                pk = new EnPointLight;
            else
                pk = c.m_bMixed && i % 100 == 0 ? new EnLODNode : new EnNode;
            pk->SetName(("node" + std::to_string(i % 700)).c_str());
            pk->SetTranslate(EnPoint3(f32(i), 0.5f, -1.0f));
            if (c.m_bMixed) {
                pk->AddProperty(cycledProperty(i));
                pk->AddExtraData("tag", cycledExtraData(i));
            } else {
                EnZBufferProperty* pkZ = new EnZBufferProperty;
                pkZ->SetTestFunction(EnZBufferProperty::ETestFunction(i % 8));
                pk->AddProperty(pkZ);
                pk->AddExtraData("tag", new EnStringExtraData(EnFixedString(std::string(1 + i % 5, 'x').c_str())));
            }
            kParents[(i - 1) / 8]->AttachChild(pk);
            // A light holds no children: the node of the place before it takes its turn as a parent.
            kParents.push_back(EnDynamicCast<EnNode>(pk) ? static_cast<EnNode*>(pk) : kParents.back());
        }
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        const std::vector<u8> kFile = Save(kSaver);
        EXPECT_EQ(kFile.size(), c.m_uBytes) << c.m_pcName;
        EXPECT_EQ(HashFile(kFile), c.m_uHash) << c.m_pcName << std::hex << " 0x" << HashFile(kFile);
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
        EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot)) << c.m_pcName;
    }
}

// The walk that registers a save's objects asks for each node's children ahead of visiting them. Child lists with
// empty slots, more children than it asks for at once, children of other classes (lights) and children with no
// name, property or extra datum, or several of each, or sharing one, still give every object once, in list order:
// the file loads back as the same scene and saves again as the same bytes.
TEST_F(EnStreamTest, ChildListsWithGapsAndChildrenOfEveryShapeRegisterEachObjectOnce)
{
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->SetName("root");
    EnPointer<EnZBufferProperty> spShared(new EnZBufferProperty);
    u32 uObjects = 2; // the root and the shared property
    auto fill = [&](EnNode* pkParent, u32 uSlots, u32 uSeed) {
        for (u32 i = 0; i < uSlots; ++i) {
            const u32 k = uSeed + i;
            if (k % 5 == 3)
                continue; // an empty slot
            EnAVObject* pk = k % 7 == 4 ? static_cast<EnAVObject*>(new EnPointLight) : new EnNode;
            ++uObjects;
            if (k % 3 != 0)
                pk->SetName(("child" + std::to_string(k % 6)).c_str());
            for (u32 e = 0; e < k % 4; ++e, ++uObjects)
                pk->AddExtraData(("tag" + std::to_string(e)).c_str(), new EnIntegerExtraData(i32(k * 10 + e)));
            if (k % 2 == 0)
                pk->AddProperty(spShared);
            if (k % 4 == 1) {
                pk->AddProperty(new EnAlphaProperty);
                pk->AddProperty(new EnWireframeProperty);
                uObjects += 2;
            }
            pkParent->SetAt(i, pk);
        }
    };
    fill(spRoot, 23, 0);
    // Nodes deeper down, one of them as wide as the root.
    for (u32 i = 0; i < spRoot->GetArrayCount(); ++i)
        if (EnNode* pkNode = EnDynamicCast<EnNode>(spRoot->GetAt(i)))
            fill(pkNode, i == 6 ? 19 : i % 3, 100 + 10 * i);
    ASSERT_EQ(spRoot->GetAt(3), nullptr);

    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    const std::vector<u8> kFile = Save(kSaver);
    EXPECT_EQ(SplitFile(kFile).m_kObjects.size(), uObjects);
    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
    EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot));
    EnStream kAgain;
    kAgain.AddTopObject(kLoader.GetObjectAt(0));
    EXPECT_EQ(Save(kAgain), kFile);
}

// Walks of a scene take an object with the node flag for a node and read its child list. A file that gives the flag
// to a light (a damaged or foreign file) loads the light as what it is: a walk over the loaded scene never reads a
// light's memory as a child list.
TEST_F(EnStreamTest, AFilesNodeFlagOnAnObjectOfAnotherClassIsNotTaken)
{
    EnPointer<EnNode> spRoot(new EnNode);
    auto* pkLight = new EnPointLight;
    pkLight->SetName("lamp");
    spRoot->AttachChild(pkLight);
    spRoot->AttachChild(new EnNode);
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kFile = Save(kSaver);
    // The light's flags follow its name, extra data count and controller link.
    const std::vector<u8> kLightBytes = SplitFile(kFile).m_kObjects.at(1);
    const auto it = std::search(kFile.begin(), kFile.end(), kLightBytes.begin(), kLightBytes.end());
    ASSERT_NE(it, kFile.end());
    const size_t uFlagsAt = size_t(it - kFile.begin()) + 12;
    u16 uFlags = 0;
    std::memcpy(&uFlags, kFile.data() + uFlagsAt, 2);
    ASSERT_EQ(uFlags, pkLight->GetFlags());
    uFlags |= EnAVObject::FLAG_IS_NODE;
    std::memcpy(kFile.data() + uFlagsAt, &uFlags, 2);

    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EnAVObject* pkLoaded = pkRoot->GetAt(0);
    ASSERT_NE(EnDynamicCast<EnPointLight>(pkLoaded), nullptr);
    EXPECT_FALSE(pkLoaded->GetFlag(EnAVObject::FLAG_IS_NODE));
    EXPECT_EQ(pkLoaded->GetFlags(), u16(uFlags & ~EnAVObject::FLAG_IS_NODE));
    EXPECT_TRUE(pkRoot->GetFlag(EnAVObject::FLAG_IS_NODE));
    EXPECT_TRUE(pkRoot->GetAt(1)->GetFlag(EnAVObject::FLAG_IS_NODE));
    // Saved again, the scene is the one first saved.
    EnStream kAgain;
    kAgain.AddTopObject(pkRoot);
    EXPECT_EQ(Save(kAgain), Save(kSaver));
}

// An object whose save names an object, and a string, that are registered only after its own registration ends
// (the next child of its parent) is written with their numbers all the same, at the top or deeper down.
TEST_F(EnStreamTest, AnObjectNamingOneRegisteredAfterItKeepsItsLinks)
{
    for (bool bDeep : {false, true}) {
        EnPointer<EnNode> spRoot(new EnNode);
        spRoot->SetName("Root");
        EnNode* pkParent = spRoot;
        if (bDeep) {
            pkParent = new EnNode;
            spRoot->AttachChild(pkParent);
        }
        auto* pkForward = new EnStreamTestForward;
        pkForward->SetName("Forward");
        pkForward->AttachChild(new EnNode);
        EnNode* pkLater = new EnNode;
        pkLater->SetName("Later");
        pkForward->m_spLater = pkLater;
        pkForward->m_kLaterName = "Later";
        pkParent->AttachChild(pkForward);
        pkParent->AttachChild(pkLater);
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        const SavedParts k = SplitFile(Save(kSaver));
        const u32 uLaterName = u32(std::find(k.m_kStrings.begin(), k.m_kStrings.end(), "Later") - k.m_kStrings.begin());
        const u32 uForwardName = u32(std::find(k.m_kStrings.begin(), k.m_kStrings.end(), "Forward") - k.m_kStrings.begin());
        ASSERT_LT(uLaterName, k.m_kStrings.size());
        ASSERT_LT(uForwardName, k.m_kStrings.size());
        // Each node's bytes begin with its name; the later node's link id is its place among the objects.
        u32 uLater = NONE, uForward = NONE;
        for (u32 i = 0; i < k.m_kObjects.size(); ++i) {
            if (k.m_kObjects[i].size() >= 4 && U32At(k.m_kObjects[i], 0) == uLaterName)
                uLater = i;
            if (k.m_kObjects[i].size() >= 4 && U32At(k.m_kObjects[i], 0) == uForwardName)
                uForward = i;
        }
        ASSERT_NE(uLater, NONE);
        ASSERT_NE(uForward, NONE);
        EXPECT_LT(uForward, uLater);
        const std::vector<u8>& kBytes = k.m_kObjects[uForward];
        ASSERT_GE(kBytes.size(), 8u);
        EXPECT_EQ(U32At(kBytes, kBytes.size() - 8), uLater) << bDeep;
        EXPECT_EQ(U32At(kBytes, kBytes.size() - 4), uLaterName) << bDeep;
    }
}

// Objects made one after another lie close together, over several 2 MB regions: every one keeps the link id of its
// registration through the table's growth steps (twofold, then fourfold), and is registered only once.
TEST_F(EnStreamTest, ManyObjectsNearAndFarKeepTheirLinkIds)
{
    constexpr u32 OBJECTS = 70000;
    std::vector<EnPointer<EnObject>> kObjects;
    kObjects.reserve(OBJECTS);
    for (u32 i = 0; i < OBJECTS; ++i)
        kObjects.emplace_back(new EnZBufferProperty);
    EnStream kSaver;
    EXPECT_FALSE(kSaver.RegisterSaveObject(nullptr));
    for (u32 i = 0; i < OBJECTS; ++i)
        ASSERT_TRUE(kSaver.RegisterSaveObject(kObjects[i])) << i;
    EnPointer<EnObject> spOutsider(new EnZBufferProperty);
    EXPECT_EQ(kSaver.GetLinkIDFromObject(spOutsider), EnStream::NULL_LINK_ID);
    EXPECT_EQ(kSaver.GetLinkIDFromObject(nullptr), EnStream::NULL_LINK_ID);
    u32 uWrong = 0;
    for (u32 i = 0; i < OBJECTS; ++i) {
        uWrong += kSaver.GetLinkIDFromObject(kObjects[i]) != i;
        uWrong += kSaver.RegisterSaveObject(kObjects[i]);
    }
    EXPECT_EQ(uWrong, 0u);
}

// A save keeps each object's link id in the object as a hint. Hints left by earlier saves of other graphs, objects
// met again at other places, an object outside the save and a save made inside another (which finds its objects
// by address) must all give the same files as saves of fresh objects.
TEST_F(EnStreamTest, LinkIdHintsOfEarlierAndNestedSavesNeverMislead)
{
    // A first graph leaves hints 0..n in its objects.
    EnPointer<EnNode> spFirst = MakeScene();
    EnStream kFirstSaver;
    kFirstSaver.AddTopObject(spFirst);
    std::vector<u8> kFirstFile = Save(kFirstSaver);

    // A second graph holds an object of the first at other places, beside new ones, and a probe.
    auto* pkShared = spFirst->GetAt(0)->GetPropertyList().GetHeadPos()->m_pkElement; // A's z-buffer property
    EnPointer<EnNode> spSecond(new EnNode);
    spSecond->SetName("Second");
    for (u32 i = 0; i < 5; ++i) {
        EnNode* pk = new EnNode;
        pk->SetName(("new" + std::to_string(i)).c_str());
        pk->AddProperty(i % 2 == 1 ? pkShared : new EnZBufferProperty);
        spSecond->AttachChild(pk);
    }
    auto* pkProbe = new EnStreamTestSaveProbe;
    pkProbe->m_spOutsider = spFirst; // hint 0, the id of the second graph's root
    pkProbe->m_spNested = spFirst;
    spSecond->AttachChild(pkProbe);

    EnStream kSecondSaver;
    kSecondSaver.AddTopObject(spSecond);
    std::vector<u8> kSecondFile = Save(kSecondSaver);
    EXPECT_EQ(pkProbe->m_uOutsiderID, EnStream::NULL_LINK_ID);
    ASSERT_TRUE(pkProbe->m_bNestedSaved);
    // The nested save ran beside another and found its objects by address, yet wrote what the first save wrote.
    EXPECT_EQ(pkProbe->m_kNestedFile, kFirstFile);

    // Saved again, alone, every hint is now the second graph's: the same file.
    pkProbe->m_spNested = nullptr;
    EnStream kAgain;
    kAgain.AddTopObject(spSecond);
    EXPECT_EQ(Save(kAgain), kSecondFile);

    for (const std::vector<u8>* pkFile : {&kFirstFile, &kSecondFile}) {
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, *pkFile)) << kLoader.GetLastErrorMessage();
        EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(pkFile == &kFirstFile ? spFirst : spSecond));
    }
    // The property the second graph shares is saved once: its two holders load one object.
    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kSecondFile));
    auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_TRUE(pkRoot);
    ASSERT_EQ(pkRoot->GetChildCount(), 6u);
    EXPECT_EQ(pkRoot->GetAt(1)->GetPropertyList().GetHeadPos()->m_pkElement,
              pkRoot->GetAt(3)->GetPropertyList().GetHeadPos()->m_pkElement);
}

// A save takes no references: the graph under its top objects holds every object it writes, and leaves each count
// as it found it, during the save, after it, and after a failed one.
TEST_F(EnStreamTest, SavesLeaveEveryCountAsTheyFoundIt)
{
    EnPointer<EnNode> spRoot = MakeScene();
    auto* pkProbe = new EnStreamTestSaveProbe;
    spRoot->AttachChild(pkProbe);
    std::vector<EnObject*> kObjects;
    std::vector<u32> kCounts;
    auto gather = [&](auto& self, EnNode* pkNode) -> void {
        kObjects.push_back(pkNode);
        for (auto* pkPos = pkNode->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            kObjects.push_back(pkPos->m_pkElement);
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            if (auto* pkChild = EnDynamicCast<EnNode>(pkNode->GetAt(i)))
                self(self, pkChild);
    };
    gather(gather, spRoot);
    for (EnObject* pk : kObjects)
        kCounts.push_back(pk->GetRefCount());
    std::vector<u8> kFile;
    {
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        kFile = Save(kSaver);
        EXPECT_EQ(pkProbe->m_uCountWhileSaved, 1u); // its parent's reference alone
        EnStream kAgain;
        kAgain.AddTopObject(spRoot);
        EXPECT_EQ(Save(kAgain), kFile);
    }
    for (size_t i = 0; i < kObjects.size(); ++i)
        EXPECT_EQ(kObjects[i]->GetRefCount(), kCounts[i]) << i;
    // A save that fails (a read-only output) leaves them too.
    {
        EnMemoryByteStream kOutput(kFile.data(), u32(kFile.size()));
        EnStream kSaver;
        kSaver.AddTopObject(spRoot);
        EXPECT_FALSE(kSaver.SaveToStream(&kOutput));
    }
    for (size_t i = 0; i < kObjects.size(); ++i)
        EXPECT_EQ(kObjects[i]->GetRefCount(), kCounts[i]) << i;
    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile));
    EXPECT_TRUE(kLoader.GetObjectAt(0)->IsEqual(spRoot));
}

TEST_F(EnStreamTest, TexturePaletteMapsNamesToTextures)
{
    EnStream k;
    ASSERT_NE(k.GetTexturePalette(), nullptr);
    EXPECT_FALSE(k.GetTexturePalette()->GetSearchAll());
    EnPointer<EnNode> spA(new EnNode), spB(new EnNode);
    k.SetTexture("Textures\\grass.dds", spA);
    EXPECT_EQ(spA->GetRefCount(), 2u);
    EXPECT_EQ(k.GetTexture("Textures\\grass.dds", nullptr), spA.Get());
    EXPECT_EQ(k.GetTexture("Textures\\grass.dds", spA), nullptr); // never the requester itself
    k.SetTexture("Textures\\grass.dds", spB);
    EXPECT_EQ(spA->GetRefCount(), 1u);
    EXPECT_EQ(k.GetTexture("Textures\\grass.dds", nullptr), spB.Get());
    k.SetTexture("Textures\\grass.dds", nullptr);
    EXPECT_EQ(k.GetTexture("Textures\\grass.dds", nullptr), nullptr);
    EXPECT_EQ(spB->GetRefCount(), 1u);
    k.SetTexture("Textures\\sky.dds", spB);
    k.SetTexturePalette(nullptr);
    EXPECT_EQ(spB->GetRefCount(), 1u); // the palette went with its textures
    EXPECT_EQ(k.GetTexture("Textures\\sky.dds", nullptr), nullptr);
}

TEST_F(EnStreamTest, PropertyOrderSurvivesALoadAndCloningReversesIt)
{
    // Three properties of one type and one of another: only the list order tells them apart for GetProperty.
    EnPointer<EnNode> spNode(new EnNode);
    const EnZBufferProperty::ETestFunction FUNCTIONS[] = {EnZBufferProperty::ETestFunction(1),
                                                          EnZBufferProperty::ETestFunction(2),
                                                          EnZBufferProperty::ETestFunction(3)};
    for (auto e : FUNCTIONS) {
        EnZBufferProperty* pk = new EnZBufferProperty;
        pk->SetTestFunction(e);
        spNode->AddProperty(pk);
        if (e == FUNCTIONS[1])
            spNode->AddProperty(new EnTexturingProperty);
    }
    const std::vector<int> ORDER = {3, -1, 2, 1};
    ASSERT_EQ(PropertyOrder(spNode), ORDER);

    EnStream kSaver;
    kSaver.AddTopObject(spNode);
    std::vector<u8> kFile = Save(kSaver);
    EnStream kLoader;
    ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(PropertyOrder(pkLoaded), ORDER);
    EXPECT_TRUE(pkLoaded->IsEqual(spNode));
    EXPECT_EQ(static_cast<EnZBufferProperty*>(pkLoaded->GetProperty(EnProperty::ZBUFFER))->GetTestFunction(), 3);

    EnPointer<EnObject> spClone = pkLoaded->Clone();
    auto* pkClone = EnDynamicCast<EnNode>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(PropertyOrder(pkClone), std::vector<int>(ORDER.rbegin(), ORDER.rend()));
    EXPECT_FALSE(pkClone->IsEqual(pkLoaded)); // equality compares the lists in order
}

TEST_F(EnStreamTest, UnaffectedNodesOfAnEffectKeepTheirOrder)
{
    EnStream::RegisterCreateFunction("EnDynamicEffect", &CreateStreamTestLight);
    EnPointer<EnNode> spRoot(new EnNode);
    const char* NAMES[] = {"A", "B", "C"};
    EnNode* apk[3];
    for (u32 i = 0; i < 3; ++i) {
        apk[i] = new EnNode;
        apk[i]->SetName(NAMES[i]);
        spRoot->AttachChild(apk[i]);
    }
    // The node's effect list holds no references: the light lives as a child of the root, as lights of a scene do.
    EnStreamTestLight* pkLight = new EnStreamTestLight;
    spRoot->AttachChild(pkLight);
    spRoot->AttachEffect(pkLight);
    // Each is put at the head: the list reads A, B (C stays affected).
    pkLight->AttachUnaffectedNode(apk[1]);
    pkLight->AttachUnaffectedNode(apk[0]);

    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kFile = Save(kSaver);
    EnStream kLoader;
    bool bLoaded = Load(kLoader, kFile);
    EnStream::UnregisterCreateFunction("EnDynamicEffect");
    ASSERT_TRUE(bLoaded) << kLoader.GetLastErrorMessage();
    auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->GetEffectList().GetCount(), 1u);
    EnDynamicEffect* pkLoaded = pkRoot->GetEffectList().GetHeadPos()->m_pkElement;
    std::vector<std::string> kUnaffected;
    for (auto* pkPos = pkLoaded->GetUnaffectedNodes().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        kUnaffected.push_back(pkPos->m_pkElement->GetName().GetString());
    EXPECT_EQ(kUnaffected, (std::vector<std::string>{"A", "B"}));
    // The unaffected nodes are children of the loaded root, and the effect acts on the root alone.
    EXPECT_EQ(pkLoaded->GetUnaffectedNodes().GetHeadPos()->m_pkElement, pkRoot->GetAt(0));
    ASSERT_EQ(pkLoaded->GetAffectedNodes().GetCount(), 1u);
    EXPECT_EQ(pkLoaded->GetAffectedNodes().GetHeadPos()->m_pkElement, pkRoot);
}

TEST_F(EnStreamTest, ACameraDropsTheSceneItWasSavedWith)
{
    // A camera under the root, saved with its scene link patched to the root: loading must not keep that link, or
    // the root and the camera would hold each other and never be released.
    EnPointer<EnNode> spRoot(new EnNode);
    EnCamera* pkCamera = new EnCamera;
    pkCamera->SetLODAdjust(1.75f); // bytes 00 00 E0 3F, just before the scene link
    spRoot->AttachChild(pkCamera);
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    std::vector<u8> kFile = Save(kSaver);
    auto it = FindUnique(kFile, {0x00, 0x00, 0xE0, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(it, kFile.end());
    std::fill(it + 4, it + 8, u8(0)); // link id 0: the root

    const u32 uLiveBefore = EnRefObject::GetTotalObjectCount();
    {
        EnStream kLoader;
        ASSERT_TRUE(Load(kLoader, kFile)) << kLoader.GetLastErrorMessage();
        auto* pkRoot = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_EQ(pkRoot->GetRefCount(), 1u); // the stream's top-level list only
        EXPECT_TRUE(pkRoot->IsEqual(spRoot));
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uLiveBefore);
}

namespace
{
// A node named by an argument of its own, so that each object gives its name.
class EnStreamTestNamedNode : public EnNode
{
public:
    explicit EnStreamTestNamedNode(const char* pcArgument) : m_pcArgument(pcArgument) {}
    bool GetStreamableRTTIName(char* pcBuffer, u32 uSize) const override
    {
        return std::snprintf(pcBuffer, uSize, "EnStreamTestNamed:%s", m_pcArgument) > 0;
    }
    const EnRTTI* GetStreamableClassRTTI() const override { return nullptr; }
    const char* m_pcArgument;
};

// A node of EnNode's class record whose skippable flag is its own state.
class EnStreamTestSkippableNode : public EnNode
{
public:
    explicit EnStreamTestSkippableNode(bool bSkip) : m_bSkip(bSkip) {}
    bool StreamCanSkip() override { return m_bSkip; }
    bool m_bSkip;
};
} // namespace

// The type table names classes once, while every object answers for its own name and skippable flag, whatever
// class saved before it: objects of one class with different names or flags, and two classes sharing a record.
TEST_F(EnStreamTest, EachObjectAnswersForItsOwnTypeNameAndFlag)
{
    EnPointer<EnNode> spRoot(new EnNode);
    spRoot->AttachChild(new EnStreamTestNamedNode("x"));
    spRoot->AttachChild(new EnStreamTestSkippableNode(true));
    spRoot->AttachChild(new EnStreamTestNamedNode("y"));
    spRoot->AttachChild(new EnStreamTestSkippableNode(false));
    spRoot->AttachChild(new EnStreamTestNamedNode("x"));
    spRoot->AttachChild(new EnNode);
    EnStream kSaver;
    kSaver.AddTopObject(spRoot);
    const std::vector<u8> kFile = Save(kSaver);
    size_t uAt = 48;
    auto u32At = [&](size_t u) { return kFile[u] | kFile[u + 1] << 8 | kFile[u + 2] << 16 | u32(kFile[u + 3]) << 24; };
    ASSERT_GT(kFile.size(), 54u);
    const u32 uObjects = u32At(uAt);
    ASSERT_EQ(uObjects, 7u);
    uAt += 4;
    const u32 uNames = kFile[uAt] | kFile[uAt + 1] << 8;
    uAt += 2;
    std::vector<std::string> kNames;
    for (u32 t = 0; t < uNames && uAt + 4 <= kFile.size(); ++t) {
        const u32 uLength = u32At(uAt);
        ASSERT_LE(uAt + 4 + uLength, kFile.size());
        kNames.emplace_back(kFile.begin() + long(uAt + 4), kFile.begin() + long(uAt + 4 + uLength));
        uAt += 4 + uLength;
    }
    EXPECT_EQ(kNames, (std::vector<std::string>{"EnNode", "EnStreamTestNamed:x", "EnStreamTestNamed:y"}));
    std::vector<u32> kTypes;
    for (u32 i = 0; i < uObjects && uAt + 2 <= kFile.size(); ++i, uAt += 2)
        kTypes.push_back(kFile[uAt] | kFile[uAt + 1] << 8);
    EXPECT_EQ(kTypes, (std::vector<u32>{0, 1, 0x8000, 2, 0, 1, 0}));
}
