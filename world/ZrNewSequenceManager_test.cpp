// ZrNewSequenceManager tests: two sequences of one file share its copy, a duplicate name fails the initialisation, a
// loop transition makes its sequence cyclic, a file without sequence data fails, and the descriptor's attributes,
// defaults and bounds.
#include "world/ZrNewSequenceManager.h"

#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnCamera.h"
#include "scene/ZrEsf.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class NewSequenceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrSequenceManager::Destroy();
        ZrSequenceManager::Create();
        // Two keyframe files and one that holds a camera.
        Place(u"Animations/Barrier.kf", new EnSequenceData(EnFixedString("Barrier"), 2.0f));
        Place(u"Animations/Flag.kf", new EnSequenceData(EnFixedString("Flag"), 1.0f));
        Place(u"Animations/NotASequence.kf", new EnCamera());
    }
    void TearDown() override { ZrSequenceManager::Destroy(); }
    static void Place(const char16_t* path, EnObject* object)
    {
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(path), object, esf, inserted);
    }
    // The descriptor of the element's children; null when the load fails (the stream keeps the message).
    static ZrRefPtr<ZrNewSequenceManager::Descriptor> Load(ZrGameStream& stream, const std::string& children)
    {
        const std::string xml = "<object>" + children + "</object>";
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
        if (!node)
            return nullptr;
        ZrRefPtr<ZrNewSequenceManager::Descriptor> descriptor(new ZrNewSequenceManager::Descriptor);
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor->StreamLoad(stream);
        stream.PopLoadNode();
        return loaded ? descriptor : nullptr;
    }
};
} // namespace

TEST_F(NewSequenceManagerTest, SequencesOfOneFileShareItsCopyAndALoopTransitionMakesItsSequenceCyclic)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrNewSequenceManager::Descriptor> descriptor =
        Load(stream, "<sequence name=\"open\" path=\"Animations/Barrier.kf\" duration=\"1\" priority=\"-2\"/>"
                     "<sequence name=\"close\" path=\"Animations/Barrier.kf\" startTime=\"1\" frequency=\"2\"/>"
                     "<sequence name=\"wave\" path=\"Animations/Flag.kf\"/>"
                     "<transition in=\"open\" out=\"close\" inTag=\"end\" outTag=\"start\" minDuration=\"0.1\" "
                     "maxDuration=\"0.3\"/>"
                     "<transition in=\"open\" out=\"close\"/>"
                     "<transition in=\"wave\" out=\"wave\"/>"
                     "<transition in=\"gone\" out=\"gone\"/>"
                     "<behaviour name=\"Sway\"><controller class=\"ZrAnimationController\"/></behaviour>");
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    ZrRefPtr<ZrNewSequenceManager> manager(new ZrNewSequenceManager());
    ASSERT_TRUE(manager->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(manager->GetSequenceCount(), 3u);
    EXPECT_EQ(manager->GetLoadedFileCount(), 2u);
    ASSERT_NE(manager->GetSequenceData(ZrLabel8("open")), nullptr);
    EXPECT_EQ(manager->GetSequenceData(ZrLabel8("open")), manager->GetSequenceData(ZrLabel8("close")));
    EXPECT_STREQ(manager->GetSequenceData(ZrLabel8("wave"))->GetName().CStr(), "Flag");
    EXPECT_EQ(manager->GetSequenceData(ZrLabel8("none")), nullptr);

    const ZrNewSequenceManager::SequenceEntry* open = manager->GetSequenceEntry(ZrLabel8("open"));
    const ZrNewSequenceManager::SequenceEntry* close = manager->GetSequenceEntry(ZrLabel8("close"));
    ASSERT_TRUE(open && close);
    EXPECT_EQ(open->m_fDuration, 1.0f);
    EXPECT_EQ(open->m_iPriority, -2);
    EXPECT_EQ(open->m_fFrequency, 1.0f);
    EXPECT_EQ(close->m_fStartTime, 1.0f);
    EXPECT_EQ(close->m_fFrequency, 2.0f);
    EXPECT_EQ(close->m_fDuration, 3.4028235e38f);
    EXPECT_FALSE(open->m_bCyclic);
    EXPECT_TRUE(manager->GetSequenceEntry(ZrLabel8("wave"))->m_bCyclic);

    std::vector<const ZrNewSequenceManager::Transition*> found;
    manager->FindTransitions(ZrLabel8("open"), ZrLabel8("close"), found);
    ASSERT_EQ(found.size(), 2u);
    u32 tagged = 0;
    for (const ZrNewSequenceManager::Transition* t : found) {
        if (t->m_strInTag.IsEmpty()) {
            EXPECT_EQ(t->m_fMinDuration, 0.04f);
            EXPECT_EQ(t->m_fMaxDuration, 0.04f);
        } else {
            ++tagged;
            EXPECT_EQ(std::string(t->m_strOutTag.CStr()), "start");
            EXPECT_EQ(t->m_fMaxDuration, 0.3f);
        }
    }
    EXPECT_EQ(tagged, 1u);
    found.clear();
    manager->FindTransitions(ZrLabel8("close"), ZrLabel8("open"), found);
    EXPECT_TRUE(found.empty());
    ASSERT_NE(manager->FindBehaviour(ZrLabel8("Sway")), nullptr);
    EXPECT_EQ(manager->FindBehaviour(ZrLabel8("Sway"))->size(), 1u);
}

TEST_F(NewSequenceManagerTest, ADuplicateNameOrAFileWithoutSequenceDataFailsTheInitialisation)
{
    const struct
    {
        const char* m_pChildren;
        const char* m_pLog;
        u32 m_uLevel;
    } rows[] = {
        {"<sequence name=\"open\" path=\"Animations/Barrier.kf\"/>"
         "<sequence name=\"open\" path=\"Animations/Flag.kf\"/>",
         "already added", ZrLogger::WARNING},
        {"<sequence name=\"odd\" path=\"Animations/NotASequence.kf\"/>", "is not an animation sequence",
         ZrLogger::ERROR},
    };
    for (const auto& row : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrNewSequenceManager::Descriptor> descriptor = Load(stream, row.m_pChildren);
        ASSERT_TRUE(descriptor) << row.m_pChildren;
        ZrRefPtr<ZrNewSequenceManager> manager(new ZrNewSequenceManager());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(manager->StreamInit(descriptor.Get(), nullptr)) << row.m_pChildren;
        EXPECT_NE(ZrTestLogTextAfter(row.m_uLevel, mark).find(row.m_pLog), std::string::npos) << row.m_pLog;
    }
}

TEST_F(NewSequenceManagerTest, TheDescriptorRefusesMissingAttributesOtherElementsAndWindowsOutOfBounds)
{
    const char* rows[] = {
        "<sequence path=\"Animations/Barrier.kf\"/>",
        "<sequence name=\"open\"/>",
        "<sequence name=\"open\" path=\"Animations/Barrier.kf\" frequency=\"fast\"/>",
        "<transition in=\"open\"/>",
        "<transition in=\"open\" out=\"close\" minDuration=\"-1\"/>",
        "<transition in=\"open\" out=\"close\" maxDuration=\"1e30\"/>",
        "<transition in=\"open\" out=\"close\" minDuration=\"0.5\" maxDuration=\"0.2\"/>",
        "<behaviour name=\"Sway\"><controller class=\"ZrNoSuchController\"/></behaviour>",
        "<behaviour name=\"Sway\"><gadget/></behaviour>",
        "<gadget/>",
    };
    for (const char* row : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(Load(stream, row)) << row;
    }
    // A name longer than the bound.
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(stream, "<sequence name=\"" + std::string(ZrNewSequenceManager::MAX_NAME_LENGTH + 1, 'a') +
                                  "\" path=\"Animations/Barrier.kf\"/>"));
    // More transitions than the bound.
    std::string many;
    for (u32 i = 0; i <= ZrNewSequenceManager::MAX_TRANSITIONS; ++i)
        many += "<transition in=\"a\" out=\"b\"/>";
    ZrGameStream big(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(Load(big, many));
}
