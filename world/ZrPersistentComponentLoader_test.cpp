// ZrPersistentComponentLoader tests: the descriptor's entries read from XML, the three modes over a level with their
// per-entry failures, the component files' names and the driver's refusals.
#include "world/ZrPersistentComponentLoader.h"

#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrXmlNode.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A component that keeps one number from one run to the next.
class ZrTestKeptComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    u32 m_uKept = 0;
};

namespace
{
void BuildKept(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_uKept", &ZrTestKeptComponent::m_uKept);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestKeptComponent, "ZrTestKeptComponent", ZrLevelComponent, RTTI_MODULE_GAME, 750, 6,
                             BuildKept)

namespace
{
class PersistentComponentLoaderTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrTempFolderFixture::TearDown();
    }
    static ZrPersistentComponentLoader::Entry Entry(const char16_t* name, const char* type)
    {
        ZrPersistentComponentLoader::Entry entry;
        entry.m_strName = ZrString16(name);
        entry.m_strClass = ZrString8(type);
        return entry;
    }
    static void WriteText(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    ZrTestKeptComponent* Kept(const char* name) const
    {
        return static_cast<ZrTestKeptComponent*>(m_kLevel->GetComponentByName(ZrString8(name)));
    }

    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(PersistentComponentLoaderTest, TheDescriptorReadsItsObjectsFromTheLastToTheFirst)
{
    WriteText("Loader.xml", "<stream><object class=\"ZrPersistentComponentLoader\" name=\"Loader\">"
                            "<object name=\"First\" class=\"ZrTestKeptComponent\"/>"
                            "<object name=\"Second\" class=\"ZrWeatherManager\"/></object></stream>");
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ASSERT_TRUE(stream.Load(ZrPath(u"Loader.xml"), true)) << stream.GetLastErrorMessage().CStr();
    auto* loader = static_cast<ZrPersistentComponentLoader*>(stream.GetScene()->GetModuleElements().front().Get());
    ASSERT_EQ(loader->m_kEntries.size(), 2u);
    EXPECT_EQ(std::string(loader->m_kEntries.front().m_strClass.CStr()), "ZrWeatherManager");
    EXPECT_EQ(std::string(loader->m_kEntries.back().m_strClass.CStr()), "ZrTestKeptComponent");
    stream.GetScene()->Clear();

    // Another element, or an object without its class, fails the document.
    const struct
    {
        const char* m_pChild;
        const char* m_pError;
    } rows[] = {
        {"<thing name=\"A\" class=\"ZrTestKeptComponent\"/>", "Found an unknown <thing> node, <object> expected"},
        {"<object name=\"A\"/>", "Cannot find a \"class\" attribute in the <object> node"},
    };
    for (const auto& row : rows) {
        WriteText("Bad.xml", std::string("<stream><object class=\"ZrPersistentComponentLoader\" name=\"Loader\">") +
                                 row.m_pChild + "</object></stream>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream bad(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        EXPECT_FALSE(bad.Load(ZrPath(u"Bad.xml"), true)) << row.m_pChild;
        EXPECT_NE(std::string(bad.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << bad.GetLastErrorMessage().CStr();
        if (bad.GetScene())
            bad.GetScene()->Clear();
    }
}

TEST_F(PersistentComponentLoaderTest, ASavedDescriptorReadsBackWithTheSameEntriesInOrder)
{
    ZrPersistentComponentLoader::Descriptor saved;
    saved.m_kEntries = {Entry(u"First", "ZrTestKeptComponent"), Entry(u"Second", "ZrWeatherManager"),
                        Entry(u"Third", "ZrTestKeptComponent")};
    ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
    ZrGameStream out(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    out.PushSaveNode(node.Get());
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "StreamSave not supported\n");
    ASSERT_TRUE(saved.StreamSave(out));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "StreamSave not supported\n"), before);
    ASSERT_EQ(node->GetChildCount(), 3u);

    ZrPersistentComponentLoader::Descriptor loaded;
    ZrGameStream in(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    in.PushLoadNode(node.Get());
    ASSERT_TRUE(loaded.StreamLoad(in)) << in.GetLastErrorMessage().CStr();
    ASSERT_EQ(loaded.m_kEntries.size(), 3u);
    auto a = saved.m_kEntries.begin();
    for (auto b = loaded.m_kEntries.begin(); b != loaded.m_kEntries.end(); ++a, ++b) {
        EXPECT_TRUE(b->m_strName == a->m_strName);
        EXPECT_EQ(std::string(b->m_strClass.CStr()), a->m_strClass.CStr());
    }
}

TEST_F(PersistentComponentLoaderTest, CreatingGoesOnAfterEntriesThatAreNoComponents)
{
    ZrPersistentComponentLoader loader;
    loader.m_kEntries = {Entry(u"AB", "ZrTestKeptComponent"), Entry(u"Value", "ZrVec3"),
                         Entry(u"Unknown", "ZrNoSuchClass"), Entry(u"Screen", "ZrLevel"),
                         Entry(u"Other", "ZrTestKeptComponent")};
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Failed to create component");
    EXPECT_FALSE(loader.CreateComponents(m_kLevel.Get()));
    const std::string log = ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Failed to create component") - before, 3u);
    EXPECT_NE(log.find("Failed to create component Value"), std::string::npos);
    ASSERT_TRUE(Kept("AB"));
    EXPECT_EQ(Kept("AB")->GetLabel(), ZrLabel8("AB"));
    EXPECT_TRUE(Kept("Other"));
}

TEST_F(PersistentComponentLoaderTest, SavedComponentsLoadBackAndThoseWithoutAFileStartFresh)
{
    // "AB" hashes to 65 * 101 + 66 = 6631.
    const ZrPath folder(u"Save\\");
    EXPECT_EQ(std::string(ZrToUtf8(ZrPersistentComponentLoader::MakeComponentPath(ZrString16(u"AB"), folder)).CStr()),
              "Save\\19E7.DAT");
    std::filesystem::create_directory("Save");
    ZrPersistentComponentLoader loader;
    loader.m_kEntries = {Entry(u"AB", "ZrTestKeptComponent"), Entry(u"Fresh", "ZrTestKeptComponent")};
    ASSERT_TRUE(loader.CreateComponents(m_kLevel.Get()));
    Kept("AB")->m_uKept = 42;
    // Only "AB" is saved: "Fresh" is gone from the level by then.
    ASSERT_TRUE(m_kLevel->DetachComponent(Kept("Fresh")));
    EXPECT_FALSE(loader.SaveComponents(m_kLevel.Get(), folder));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Failed to save component Fresh"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("Save/19E7.DAT"));

    ZrRefPtr<ZrLevel> next(new ZrLevel());
    ASSERT_TRUE(loader.LoadComponents(next.Get(), folder));
    auto* kept = static_cast<ZrTestKeptComponent*>(next->GetComponentByName(ZrString8("AB")));
    auto* fresh = static_cast<ZrTestKeptComponent*>(next->GetComponentByName(ZrString8("Fresh")));
    ASSERT_TRUE(kept && fresh);
    EXPECT_EQ(kept->m_uKept, 42u);
    EXPECT_EQ(fresh->m_uKept, 0u);
    next->DetachAllComponents(false);

    // A damaged file, or a file of another class, fails its entry only.
    const struct
    {
        const char* m_pClass;
        std::string m_strBytes;
    } rows[] = {
        {"ZrTestKeptComponent", "not a stream"},
        {"ZrWeatherManager", ""},
    };
    for (const auto& row : rows) {
        if (!row.m_strBytes.empty())
            std::ofstream("Save/19E7.DAT", std::ios::binary) << row.m_strBytes;
        loader.m_kEntries = {Entry(u"AB", row.m_pClass), Entry(u"Fresh", "ZrTestKeptComponent")};
        ZrRefPtr<ZrLevel> third(new ZrLevel());
        EXPECT_FALSE(loader.LoadComponents(third.Get(), folder)) << row.m_pClass;
        EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Failed to load component AB"), std::string::npos);
        EXPECT_FALSE(third->GetComponentByName(ZrString8("AB")));
        EXPECT_TRUE(third->GetComponentByName(ZrString8("Fresh")));
        third->DetachAllComponents(false);
    }
}

TEST_F(PersistentComponentLoaderTest, TheDriverRunsTheThreeModesAndRefusesTheRest)
{
    WriteText("Loader.xml", "<stream><object class=\"ZrPersistentComponentLoader\" name=\"Loader\">"
                            "<object name=\"Kept\" class=\"ZrTestKeptComponent\"/></object></stream>");
    WriteText("Empty.xml", "<stream><object class=\"ZrTestKeptComponent\" name=\"Alone\"/></stream>");
    std::filesystem::create_directory("Save");
    const ZrPath folder(u"Save\\");
    ASSERT_TRUE(ZrPersistentComponentLoader::Run(ZrPath(u"Loader.xml"), 0, m_kLevel.Get(), folder));
    Kept("Kept")->m_uKept = 7;
    ASSERT_TRUE(ZrPersistentComponentLoader::Run(ZrPath(u"Loader.xml"), 2, m_kLevel.Get(), folder));
    ZrRefPtr<ZrLevel> next(new ZrLevel());
    ASSERT_TRUE(ZrPersistentComponentLoader::Run(ZrPath(u"Loader.xml"), 1, next.Get(), folder));
    EXPECT_EQ(static_cast<ZrTestKeptComponent*>(next->GetComponentByName(ZrString8("Kept")))->m_uKept, 7u);
    next->DetachAllComponents(false);

    EXPECT_FALSE(ZrPersistentComponentLoader::Run(ZrPath(u"Loader.xml"), 3, m_kLevel.Get(), folder));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Invalid Persistent loader mode"), std::string::npos);
    EXPECT_FALSE(ZrPersistentComponentLoader::Run(ZrPath(u"Empty.xml"), 0, m_kLevel.Get(), folder));
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Persistent loader not found in Empty.xml"), std::string::npos);
}
