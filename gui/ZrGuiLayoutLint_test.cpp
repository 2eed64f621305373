// GUI layout lint: every layout under gamedata/Flash/ whose top object is a movie names a movie file that exists
// ("swf" through the Flash folder's mapping), and every named object of it has a node of its name in that movie;
// a widget's node is of its class's kind (the class name without "ZrGui") or of a base class's.
#include "platform/ZrTypes.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiWidget.h"
#include "platform/flash/ZrFxXml.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// "Flash\...\X.swf" is played from "Flash/X.gfx".
std::filesystem::path MovieOf(const std::filesystem::path& root, const std::string& swf)
{
    std::string base = swf.substr(swf.find_last_of("\\/") + 1);
    base = base.substr(0, base.rfind('.'));
    return root / "Flash" / (base + ".gfx");
}

// Node name to kind over the whole movie (names are looked up as the movie's registration does: anywhere below).
void CollectNodes(const ZrFxXmlElement& element, std::multimap<std::string, std::string>& nodes)
{
    for (const ZrFxXmlElement& child : element.m_aChildren) {
        if (child.m_strName != "node")
            continue;
        const std::string* name = child.Find("name");
        const std::string* kind = child.Find("kind");
        if (name && kind)
            nodes.emplace(*name, *kind);
        CollectNodes(child, nodes);
    }
}

// Whether a node of the kind may stand for an object of the class: the class's own kind or a base class's.
bool KindFits(const std::string& className, const std::string& kind)
{
    const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(className.c_str()));
    if (!type || !ZrRttiClass::IsKindOf(type, ZrGuiWidget::GetStaticRtti()))
        return true;
    for (; type; type = type->GetParent()) {
        const std::string name = type->GetName();
        if (name.rfind("ZrGui", 0) == 0 && name.substr(5) == kind)
            return true;
        if (type == ZrGuiWidget::GetStaticRtti())
            break;
    }
    return false;
}

void CheckObjects(const ZrFxXmlElement& element, const std::multimap<std::string, std::string>& nodes,
                  const std::string& layout)
{
    for (const ZrFxXmlElement& child : element.m_aChildren) {
        if (child.m_strName != "object")
            continue;
        const std::string* name = child.Find("name");
        const std::string* className = child.Find("class");
        if (name && className) {
            auto range = nodes.equal_range(*name);
            EXPECT_NE(range.first, range.second) << layout << ": no node named " << *name;
            bool fits = range.first == range.second;
            for (auto it = range.first; it != range.second; ++it)
                fits |= KindFits(*className, it->second);
            EXPECT_TRUE(fits) << layout << ": " << *name << " of " << *className << " has a node of another kind";
        }
        CheckObjects(child, nodes, layout);
    }
}
} // namespace

TEST(GuiLayoutLint, EveryBundledLayoutNamesAMovieWithANodePerObject)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(ZrGuiModule::Get());
    const std::filesystem::path root = BTV_GAMEDATA_SOURCE_DIR;
    u32 layouts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Flash")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        const std::string text = ReadAll(entry.path());
        ZrFxXmlElement top;
        std::string error;
        ASSERT_TRUE(ZrFxParseXml(text.data(), text.size(), top, error)) << entry.path() << ": " << error;
        // Only object streams whose top object is a movie are layouts (the fonts map and the 3D interfaces'
        // "<layout>" trees are not).
        const std::string* topClass = top.Find("class");
        if (top.m_strName != "object" || !topClass || *topClass != "ZrGuiMovie")
            continue;
        ++layouts;
        const std::string* swf = top.Find("swf");
        ASSERT_NE(swf, nullptr) << entry.path();
        const std::filesystem::path movie = MovieOf(root, *swf);
        ASSERT_TRUE(std::filesystem::exists(movie)) << entry.path() << ": no movie " << movie;
        const std::string movieText = ReadAll(movie);
        ZrFxXmlElement movieTop;
        ASSERT_TRUE(ZrFxParseXml(movieText.data(), movieText.size(), movieTop, error)) << movie << ": " << error;
        std::multimap<std::string, std::string> nodes;
        CollectNodes(movieTop, nodes);
        CheckObjects(top, nodes, entry.path().string());
    }
    EXPECT_GE(layouts, 5u) << "the loading screen, the goodbye, the two pop-up boxes and the legend";
}
