// ZrMatchInvestigator tests: the persistent data of a file handed to its loader by mode, an XML object streamed into
// an object, and the refusals.
#include "match/ZrMatchInvestigator.h"

#include "app/ZrLevel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPersistentComponentLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class PersistentDataTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        std::ofstream("Loader.xml") << "<stream><object class=\"ZrPersistentComponentLoader\" name=\"Loader\">"
                                       "<object name=\"Actions\" class=\"ZrMatchActionManager\"/></object></stream>";
        std::ofstream("Plain.xml") << "<stream></stream>";
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrTempFolderFixture::TearDown();
    }
    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(PersistentDataTest, TheModeGoesToTheFilesLoaderAndAFileWithoutOneIsRefused)
{
    const ZrPath folder(u"Save\\");
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMatchInvestigator::LoadPersistentData(m_kLevel.Get(), ZrPath(u"Loader.xml"), folder, 3));
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, sequence).find("Invalid Persistent loader mode"), std::string::npos);
    EXPECT_EQ(m_kLevel->GetComponentByName(ZrString8("Actions")), nullptr);

    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMatchInvestigator::LoadPersistentData(m_kLevel.Get(), ZrPath(u"Plain.xml"), folder, 0));
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, sequence).find("Persistent loader not found in Plain.xml"),
              std::string::npos);

    // Mode 0 creates the loader's components in the object.
    ASSERT_TRUE(ZrMatchInvestigator::LoadPersistentData(m_kLevel.Get(), ZrPath(u"Loader.xml"), folder, 0));
    EXPECT_NE(m_kLevel->GetComponentByName(ZrString8("Actions")), nullptr);
}

TEST_F(PersistentDataTest, AnXmlObjectIsStreamedIntoTheObjectAndAnUnreadableFileIsRefused)
{
    // The file's loader streamed into a loader of ours: its entry makes the component.
    ZrRefPtr<ZrPersistentComponentLoader> loader(new ZrPersistentComponentLoader());
    ASSERT_TRUE(ZrMatchInvestigator::LoadXmlObject(ZrPath(u"Loader.xml"), loader.Get()));
    ASSERT_TRUE(loader->CreateComponents(m_kLevel.Get()));
    EXPECT_NE(m_kLevel->GetComponentByName(ZrString8("Actions")), nullptr);

    std::ofstream("Broken.xml") << "<stream><object class=";
    for (const char16_t* file : {u"Missing.xml", u"Broken.xml", u"Plain.xml"}) {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrPersistentComponentLoader> other(new ZrPersistentComponentLoader());
        EXPECT_FALSE(ZrMatchInvestigator::LoadXmlObject(ZrPath(file), other.Get()));
        const std::string name = ZrToUtf8(ZrString16(file)).CStr();
        EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, sequence).find("Cannot load " + name + ": "),
                  std::string::npos)
            << name;
    }
    EXPECT_FALSE(ZrMatchInvestigator::LoadXmlObject(ZrPath(u"Loader.xml"), nullptr));
}
