// The kit, kit-part, kit-layer, crest, crest-symbol and players pages' buttons in the bundled KitEditor.gfx: each
// carries a text key that the bundled language files give in English and in French, and each text fits its button at
// the buttons' 16 px (FreeType's ink width, through the player's own text engine). They showed as blank green boxes.
// The players page keeps its rows inside its panel, one line each, nothing in a row over another (its rows spilled
// over the footer's Back and Confirm, their second lines drawn through the next rows).
#include "platform/flash/ZrFxText.h"
#include "tests/ZrInkMeasure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Unescaped(std::string text)
{
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The texts of a language file for English (what no "FR" block holds) and for French; the keys a French block gives
// go into translated when it is given.
void ReadLanguages(const std::string& path, std::map<std::string, std::string>& english,
                   std::map<std::string, std::string>& french, std::set<std::string>* translated = nullptr)
{
    static const std::regex symbol(R"re(<symbol name="([A-Z0-9_]+)" type="ucs2">([^<]*)</symbol>)re");
    std::istringstream lines(ReadText(path));
    enum { BOTH, ENGLISH, FRENCH } block = BOTH;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<ifnot language=\"FR\">") != std::string::npos)
            block = ENGLISH;
        else if (line.find("<if language=\"FR\">") != std::string::npos)
            block = FRENCH;
        else if (line.find("</if") != std::string::npos)
            block = BOTH;
        std::smatch found;
        if (!std::regex_search(line, found, symbol))
            continue;
        if (block != FRENCH)
            english[found[1]] = Unescaped(found[2]);
        if (block != ENGLISH)
            french[found[1]] = Unescaped(found[2]);
        if (block == FRENCH && translated)
            translated->insert(found[1]);
    }
}

std::u32string Utf32(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra ? c & (0x3F >> extra) : c;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += cp;
        i += 1 + extra;
    }
    return out;
}
} // namespace

TEST(KitEditorPageCaptionsTest, TheKitAndCrestPagesButtonsCarryTextsThatFitInBothLanguages)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    for (const char* file : {"/Settings/Btv/Language/KitEditorPages.xml", "/Settings/Language/MainMenuSettings.xml"})
        ReadLanguages(data + file, english, french);
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());

    // Each page's clip, from its opening line to the next top-level node of the movie's child window.
    const std::string movie = ReadText(data + "/Flash/KitEditor.gfx");
    static const std::regex button(R"re(<node name="(\w+)" kind="Button"([^>]*)/>)re");
    static const std::regex width(R"re(\bw="(\d+)")re"), text(R"re(\btext="(\w+)")re");
    u32 checked = 0;
    for (const char* clip : {"kitClip", "kitChoiceClip", "modifyKitClip", "modifyKit2Clip", "modifyDetailsClip",
                             "modifyDetails2Clip", "customizePlayersClip"}) {
        SCOPED_TRACE(clip);
        const size_t from = movie.find("<node name=\"" + std::string(clip) + "\"");
        ASSERT_NE(from, std::string::npos);
        const size_t to = movie.find("\n    <node ", from + 1);
        const std::string page = movie.substr(from, to - from);
        u32 buttons = 0;
        for (std::sregex_iterator it(page.begin(), page.end(), button), end; it != end; ++it, ++buttons) {
            const std::string name = (*it)[1], attributes = (*it)[2];
            SCOPED_TRACE(name);
            std::smatch w, key;
            ASSERT_TRUE(std::regex_search(attributes, w, width));
            ASSERT_TRUE(std::regex_search(attributes, key, text)) << "a button without a text";
            for (const auto* language : {&english, &french}) {
                const auto found = language->find(key[1]);
                ASSERT_NE(found, language->end()) << key[1] << (language == &english ? " in English" : " in French");
                const u32 ink = ZrTestInkWidth(engine, font, Utf32(found->second), 16);
                EXPECT_GT(ink, 0u) << found->second;
                EXPECT_LE(ink + 8, u32(std::stoul(w[1]))) << "\"" << found->second << "\" does not fit";
                ++checked;
            }
        }
        EXPECT_GE(buttons, 2u);
    }
    EXPECT_GE(checked, 80u);

    // The crest-symbol page's nine group buttons take their groups' names from the page (they stood blank): each
    // name in both languages fits its button.
    static const std::regex group(R"re(<node name="groupBtn(\d)" kind="RadioButton"([^>]*)/>)re");
    u32 groups = 0;
    for (std::sregex_iterator it(movie.begin(), movie.end(), group), end; it != end; ++it, ++groups) {
        const std::string key = "ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_" + std::to_string(std::stoi((*it)[1]) - 1);
        const std::string attributes = (*it)[2];
        SCOPED_TRACE(key);
        std::smatch w;
        ASSERT_TRUE(std::regex_search(attributes, w, width));
        for (const auto* language : {&english, &french}) {
            const auto found = language->find(key);
            ASSERT_NE(found, language->end()) << (language == &english ? "in English" : "in French");
            const u32 ink = ZrTestInkWidth(engine, font, Utf32(found->second), 16);
            EXPECT_GT(ink, 0u) << found->second;
            EXPECT_LE(ink + 8, u32(std::stoul(w[1]))) << "\"" << found->second << "\" does not fit";
        }
    }
    EXPECT_EQ(groups, 9u);
    EXPECT_NE(english["ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_1"],
              french["ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_1"]) << "the French names are French";
}

TEST(KitEditorPageCaptionsTest, ThePlayersPageKeepsEveryRowInsideItsPanelWithNothingOverAnother)
{
    const std::string movie = ReadText(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/KitEditor.gfx");
    const size_t from = movie.find("<node name=\"customizePlayersClip\"");
    ASSERT_NE(from, std::string::npos);
    const std::string page = movie.substr(from, movie.find("\n    <node ", from + 1) - from);
    struct Box
    {
        std::string m_strName;
        int m_iParent;
        f32 m_fX, m_fY, m_fW, m_fH;
    };
    // Every node's rectangle on the stage (its parents' places added), and its parent's index.
    std::vector<Box> boxes;
    std::vector<int> open;
    static const std::regex tag(R"re(<(/?)node\b([^>]*?)(/?)>)re");
    static const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (std::sregex_iterator it(page.begin(), page.end(), tag), end; it != end; ++it) {
        if ((*it)[1] == "/") {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        std::map<std::string, std::string> values;
        const std::string text = (*it)[2];
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            values[(*a)[1]] = (*a)[2];
        auto number = [&](const char* key) { return values.count(key) ? std::stof(values[key]) : 0.0f; };
        const int parent = open.empty() ? -1 : open.back();
        boxes.push_back({values["name"], parent, number("x") + (parent >= 0 ? boxes[parent].m_fX : 0.0f),
                         number("y") + (parent >= 0 ? boxes[parent].m_fY : 0.0f), number("w"), number("h")});
        if ((*it)[3] != "/")
            open.push_back(int(boxes.size()) - 1);
    }
    ASSERT_GT(boxes.size(), 12u * 12u);
    const Box& panel = boxes[0];
    auto inside = [](const Box& a, const Box& b) {
        return a.m_fX >= b.m_fX && a.m_fY >= b.m_fY && a.m_fX + a.m_fW <= b.m_fX + b.m_fW &&
               a.m_fY + a.m_fH <= b.m_fY + b.m_fH;
    };
    auto apart = [](const Box& a, const Box& b) {
        return a.m_fX + a.m_fW <= b.m_fX || b.m_fX + b.m_fW <= a.m_fX || a.m_fY + a.m_fH <= b.m_fY ||
               b.m_fY + b.m_fH <= a.m_fY;
    };
    u32 rows = 0;
    for (size_t i = 1; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        if (box.m_fW <= 1 && box.m_fH <= 1)
            continue; // the page's animation manager holds no place
        EXPECT_TRUE(inside(box, panel)) << box.m_strName << " outside the panel";
        if (box.m_iParent > 0) {
            EXPECT_TRUE(inside(box, boxes[box.m_iParent])) << box.m_strName << " outside its row";
        }
        rows += box.m_strName.rfind("rowPanel", 0) == 0;
        // Siblings (the page's own nodes, or one row's) never cover each other.
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[j].m_iParent == box.m_iParent && !(boxes[j].m_fW <= 1 && boxes[j].m_fH <= 1)) {
                EXPECT_TRUE(apart(box, boxes[j])) << box.m_strName << " over " << boxes[j].m_strName;
            }
    }
    EXPECT_EQ(rows, 12u);
}

// On every page of the movie (each clip of its child window) no two controls cover each other: the leaves of the
// node tree, except the nodes of two unstyled panels that the page shows one at a time (the nation page's
// continents). The video page's brightness percentage stood under the models row's left arrow.
TEST(KitEditorPageCaptionsTest, NoPageDrawsOneControlOverAnother)
{
    const std::string movie = ReadText(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/KitEditor.gfx");
    struct Node
    {
        std::string m_strName, m_strKind, m_strStyle;
        f32 m_fX, m_fY, m_fW, m_fH;
        bool m_bLeaf;
        std::vector<int> m_kPath; // the indexes of its parents, the outermost first
    };
    std::vector<Node> nodes;
    std::vector<int> open;
    static const std::regex tag(R"re(<(/?)node\b([^>]*?)(/?)>)re");
    static const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (std::sregex_iterator it(movie.begin(), movie.end(), tag), end; it != end; ++it) {
        if ((*it)[1] == "/") {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        std::map<std::string, std::string> values;
        const std::string text = (*it)[2];
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            values[(*a)[1]] = (*a)[2];
        auto number = [&](const char* key) { return values.count(key) ? std::stof(values[key]) : 0.0f; };
        const int parent = open.empty() ? -1 : open.back();
        nodes.push_back({values["name"], values["kind"], values["style"],
                         number("x") + (parent >= 0 ? nodes[parent].m_fX : 0.0f),
                         number("y") + (parent >= 0 ? nodes[parent].m_fY : 0.0f), number("w"), number("h"),
                         (*it)[3] == "/", open});
        if ((*it)[3] != "/")
            open.push_back(int(nodes.size()) - 1);
    }
    // The leaves of the pages (below the child window and a clip) that hold a place.
    std::vector<int> leaves;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].m_bLeaf && nodes[i].m_kPath.size() >= 2 && (nodes[i].m_fW > 1 || nodes[i].m_fH > 1))
            leaves.push_back(int(i));
    ASSERT_GT(leaves.size(), 300u);
    u32 pairs = 0;
    for (size_t i = 0; i < leaves.size(); ++i)
        for (size_t j = i + 1; j < leaves.size(); ++j) {
            const Node &a = nodes[leaves[i]], &b = nodes[leaves[j]];
            if (a.m_kPath[1] != b.m_kPath[1])
                continue; // two pages
            size_t split = 0;
            while (split < a.m_kPath.size() && split < b.m_kPath.size() && a.m_kPath[split] == b.m_kPath[split])
                ++split;
            if (split < a.m_kPath.size() && split < b.m_kPath.size()) {
                const Node &pa = nodes[a.m_kPath[split]], &pb = nodes[b.m_kPath[split]];
                if (pa.m_strKind == "Panel" && pb.m_strKind == "Panel" && pa.m_strStyle.empty() &&
                    pb.m_strStyle.empty())
                    continue; // alternatives
            }
            ++pairs;
            const bool apart = a.m_fX + a.m_fW <= b.m_fX || b.m_fX + b.m_fW <= a.m_fX || a.m_fY + a.m_fH <= b.m_fY ||
                               b.m_fY + b.m_fH <= a.m_fY;
            EXPECT_TRUE(apart) << nodes[a.m_kPath[1]].m_strName << ": " << a.m_strName << " over " << b.m_strName;
        }
    EXPECT_GT(pairs, 1000u);
}

// The crest-layer and kit-layer pages name each layer beside its choice, on its row (the crest page's "Layer 4"
// stood after its row of four and the other three numbers on the next row, under nothing), and every page's
// Previous stands left of its Next (the layer pages had "Next >" before "< Previous").
TEST(KitEditorPageCaptionsTest, EachLayerIsNamedBesideItsChoiceAndPreviousComesBeforeNext)
{
    const std::string movie = ReadText(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/KitEditor.gfx");
    struct Rect
    {
        f32 m_fX, m_fY, m_fW, m_fH;
    };
    // Every named node's rectangle on the stage, its parents' places added.
    std::map<std::string, Rect> rects;
    std::vector<Rect> open;
    static const std::regex tag(R"re(<(/?)node\b([^>]*?)(/?)>)re");
    static const std::regex attribute(R"re((\w+)="([^"]*)")re");
    for (std::sregex_iterator it(movie.begin(), movie.end(), tag), end; it != end; ++it) {
        if ((*it)[1] == "/") {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        std::map<std::string, std::string> values;
        const std::string text = (*it)[2];
        for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            values[(*a)[1]] = (*a)[2];
        auto number = [&](const char* key) { return values.count(key) ? std::stof(values[key]) : 0.0f; };
        const Rect rect{number("x") + (open.empty() ? 0.0f : open.back().m_fX),
                        number("y") + (open.empty() ? 0.0f : open.back().m_fY), number("w"), number("h")};
        rects.emplace(values["name"], rect);
        if ((*it)[3] != "/")
            open.push_back(rect);
    }
    for (const char* prefix : {"detail", "kitDetail"}) {
        const std::string label =
            std::string(prefix) == "detail" ? "modfiyLogoDetailNumberLabel" : "modfiyKitDetailNumberLabel";
        for (u32 row = 0; row < 4; ++row) {
            SCOPED_TRACE(prefix + std::to_string(row));
            ASSERT_TRUE(rects.count(prefix + std::to_string(row)) && rects.count(label + std::to_string(row + 1)));
            const Rect& choice = rects[prefix + std::to_string(row)];
            const Rect& name = rects[label + std::to_string(row + 1)];
            const f32 middle = name.m_fY + name.m_fH / 2;
            EXPECT_GT(middle, choice.m_fY);
            EXPECT_LT(middle, choice.m_fY + choice.m_fH) << "the number stands on its choice's row";
            EXPECT_GE(name.m_fX, choice.m_fX + choice.m_fW);
            EXPECT_LE(name.m_fX, choice.m_fX + choice.m_fW + 12) << "the number stands just right of its choice";
        }
    }
    u32 pairs = 0;
    for (const auto& [name, previous] : rects) {
        const size_t at = name.find("PrevBtn");
        if (at == std::string::npos)
            continue;
        const std::string next = name.substr(0, at) + "NextBtn";
        ASSERT_TRUE(rects.count(next)) << next;
        EXPECT_LT(previous.m_fX, rects[next].m_fX) << name << " stands right of " << next;
        EXPECT_EQ(previous.m_fY, rects[next].m_fY) << name;
        ++pairs;
    }
    EXPECT_GE(pairs, 4u);
}

// The players page's labels hold every text they show, in both languages, at the labels' 16 px: a row's role (the
// long names the page shows, at the 11 px its style shrinks them to: "Défenseur central" and "Defensive midfielder"
// were cut), shirt number, nation (every nation of the bundled worlds) and foot, the player count and the page count;
// and the French page reads French (its roles, feet and counts stood in English).
TEST(KitEditorPageCaptionsTest, ThePlayersPagesLabelsHoldEveryTextTheyShowInBothLanguages)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    for (const char* file : {"/Settings/Btv/Language/KitEditorPages.xml", "/Settings/Language/Players.xml"})
        ReadLanguages(data + file, english, french);
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());
    const std::string movie = ReadText(data + "/Flash/KitEditor.gfx");
    const auto width = [&](const std::string& name) {
        static const std::regex w(R"re(\bw="(\d+)")re");
        const size_t at = movie.find("<node name=\"" + name + "\"");
        std::smatch found;
        const std::string tag = at == std::string::npos ? "" : movie.substr(at, movie.find('>', at) - at);
        return std::regex_search(tag, found, w) ? u32(std::stoul(found[1])) : 0u;
    };
    // The role's label wears a style that shrinks its text down to 11 px.
    {
        std::smatch found;
        static const std::regex roleStyle(R"re(<node name="roleLabel1"[^>]*style="(\w+)")re");
        ASSERT_TRUE(std::regex_search(movie, found, roleStyle));
        const std::string theme = ReadText(data + "/Flash/ZrTheme.gfx");
        EXPECT_NE(theme.find("<style name=\"" + found[1].str() + "\""), std::string::npos);
        EXPECT_NE(theme.find("<style name=\"" + found[1].str() + "\" text=\"#D5DCE2\" font=\"$NormalFont\" size=\"16\" fit=\"11\""),
                  std::string::npos) << found[1];
    }
    // The nations' names as the world files give them to the interface.
    std::vector<std::string> nations;
    static const std::regex nation(R"re(<nation name="[^"]*"[^>]*interfaceName="([^"]*)")re");
    for (const char* file : {"/World/Default.xml", "/World/Small.xml"}) {
        const std::string world = ReadText(data + file);
        for (std::sregex_iterator it(world.begin(), world.end(), nation), end; it != end; ++it)
            nations.push_back((*it)[1]);
    }
    EXPECT_GE(nations.size(), 7u);
    const auto fill = [](std::string text, const char* first, const char* second) {
        for (const auto& [mark, value] : {std::pair<std::string, const char*>{"%1", first}, {"%2", second}})
            if (const size_t at = text.find(mark); at != std::string::npos)
                text.replace(at, 2, value);
        return text;
    };
    u32 measured = 0;
    for (const auto* language : {&english, &french}) {
        const bool fr = language == &french;
        SCOPED_TRACE(fr ? "French" : "English");
        const auto text = [&](const std::string& key) {
            const auto found = language->find(key);
            EXPECT_NE(found, language->end()) << key;
            return found == language->end() ? std::string() : found->second;
        };
        std::map<std::string, std::vector<std::string>> shown;
        for (const auto& [key, value] : *language)
            if (key.rfind("ZR_PLAYER_ROLE_", 0) == 0 && key.size() > 5 && key.compare(key.size() - 5, 5, "_LONG") == 0)
                shown["roleLabel1"].push_back(value);
        EXPECT_EQ(shown["roleLabel1"].size(), 16u);
        shown["numberLabel1"] = {"88", "99"};
        shown["nationalityLabel1"] = nations;
        for (const char* foot : {"LEFT_FOOT", "RIGHT_FOOT", "AMBIDEXTER"})
            shown["footLabel1"].push_back(text(std::string("ZR_PLAYER_STATS_") + foot + "_LONG"));
        shown["totalPlayersLabel"] = {fill(text("ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_TOTAL_PLAYERS_LABEL"), "40", "")};
        shown["playersCustomizePagesLabel"] = {fill(text("ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_PAGE_LABEL"), "4", "4")};
        for (const auto& [label, texts] : shown) {
            SCOPED_TRACE(label);
            const u32 box = width(label);
            ASSERT_GT(box, 0u);
            // The role's label shrinks down to its style's smallest size (11 px).
            const u32 pixels = label == "roleLabel1" ? 11 : 16;
            for (const std::string& value : texts) {
                ASSERT_EQ(value.find('%'), std::string::npos) << value;
                const u32 ink = ZrTestInkWidth(engine, font, Utf32(value), pixels);
                EXPECT_GT(ink, 0u) << value;
                // 2 px of the label's own on each side.
                EXPECT_LE(ink + 4, box) << "\"" << value << "\" inks " << ink << " px";
                ++measured;
            }
        }
    }
    EXPECT_GE(measured, 2u * (16 + 2 + 7 + 3 + 2));
    // The French page is French.
    for (const char* key : {"ZR_PLAYER_ROLE_GOALKEEPER_LONG", "ZR_PLAYER_STATS_LEFT_FOOT_LONG",
                            "ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_TOTAL_PLAYERS_LABEL",
                            "ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_PAGE_LABEL"})
        EXPECT_NE(english[key], french[key]) << key;
}

// Every club name the bundled worlds can make (a town of a language's starts and ends, a space and a club word) fits
// the club page's club buttons, which shrink a long text down to 12 px, and the chosen club's title beside its crest
// at the size its style lets it shrink to: "Sainvalpierre Wanderers" ran past the title's box over the page.
TEST(KitEditorPageCaptionsTest, EveryClubNameOfTheBundledWorldsFitsTheClubPage)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());
    const std::string movie = ReadText(data + "/Flash/KitEditor.gfx"), theme = ReadText(data + "/Flash/ZrTheme.gfx");
    // A node's width and the smallest size its style shrinks a text to (its size when it does not).
    const auto box = [&](const std::string& name, u32& width, u32& pixels) {
        static const std::regex w(R"re(\bw="(\d+)")re"), style(R"re(\bstyle="(\w+)")re");
        static const std::regex size(R"re(\bsize="(\d+)")re"), fit(R"re(\bfit="(\d+)")re");
        const size_t at = movie.find("<node name=\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        const std::string tag = movie.substr(at, movie.find('>', at) - at);
        std::smatch found, named;
        ASSERT_TRUE(std::regex_search(tag, found, w));
        width = u32(std::stoul(found[1]));
        ASSERT_TRUE(std::regex_search(tag, named, style));
        const size_t from = theme.find("<style name=\"" + std::string(named[1]) + "\"");
        ASSERT_NE(from, std::string::npos) << named[1];
        const std::string rule = theme.substr(from, theme.find("/>", from) - from);
        ASSERT_TRUE(std::regex_search(rule, found, size));
        pixels = u32(std::stoul(found[1]));
        if (std::regex_search(rule, found, fit))
            pixels = u32(std::stoul(found[1]));
    };
    struct Box
    {
        const char* m_pName;
        u32 m_uWidth = 0, m_uPixels = 0, m_uWidest = 0;
        std::string m_strWidest;
    } boxes[] = {{"team1", 0, 0, 0, {}}, {"teamSelectText", 0, 0, 0, {}}};
    for (Box& b : boxes)
        box(b.m_pName, b.m_uWidth, b.m_uPixels);
    static const std::regex list(R"re((townStarts|townEnds)="([^"]*)")re");
    static const std::regex clubWords(R"re(<clubWords items="([^"]*)")re");
    const auto split = [](const std::string& text) {
        std::vector<std::string> items;
        std::stringstream in(text);
        for (std::string item; std::getline(in, item, ',');)
            items.push_back(item);
        return items;
    };
    u32 names = 0;
    for (const char* file : {"/World/Default.xml", "/World/Small.xml"}) {
        const std::string world = ReadText(data + file);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(world, found, clubWords)) << file;
        const std::vector<std::string> words = split(found[1]);
        std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> towns;
        std::vector<std::string> starts;
        for (std::sregex_iterator it(world.begin(), world.end(), list), end; it != end; ++it) {
            if ((*it)[1] == "townStarts")
                starts = split((*it)[2]);
            else
                towns.emplace_back(starts, split((*it)[2]));
        }
        ASSERT_FALSE(words.empty()) << file;
        ASSERT_FALSE(towns.empty()) << file;
        for (const auto& [townStarts, townEnds] : towns)
            for (const std::string& start : townStarts)
                for (const std::string& ending : townEnds)
                    for (const std::string& word : words) {
                        const std::string name = start + ending + " " + word;
                        for (Box& b : boxes) {
                            const u32 ink = ZrTestInkWidth(engine, font, Utf32(name), b.m_uPixels);
                            if (ink > b.m_uWidest) {
                                b.m_uWidest = ink;
                                b.m_strWidest = name;
                            }
                        }
                        ++names;
                    }
    }
    EXPECT_GT(names, 1000u);
    for (const Box& b : boxes)
        EXPECT_LE(b.m_uWidest + 8, b.m_uWidth)
            << b.m_pName << ": \"" << b.m_strWidest << "\" inks " << b.m_uWidest << " px at " << b.m_uPixels << " px";
}

namespace
{
// Every bundled language file's texts for English and French, and the keys a French block gives.
void ReadEveryLanguage(const std::string& data, std::map<std::string, std::string>& english,
                       std::map<std::string, std::string>& french, std::set<std::string>& translated)
{
    for (const char* folder : {"/Settings/Language", "/Settings/Btv/Language"})
        for (const auto& entry : std::filesystem::directory_iterator(data + folder)) {
            if (entry.path().extension() == ".xml")
                ReadLanguages(entry.path().string(), english, french, &translated);
        }
}

// The "%N" marks a text holds.
std::multiset<std::string> Marks(const std::string& text)
{
    std::multiset<std::string> marks;
    static const std::regex mark(R"re(%\d)re");
    for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it)
        marks.insert(it->str());
    return marks;
}
} // namespace

// Every text of the bundled language files has its French text, with the same "%N" marks as the English one (the club
// grounds, the management screens, the talks, the dates and the new-career hub stood in English in a French game);
// only the title, the font map and the formations' digits are the same in both.
TEST(KitEditorPageCaptionsTest, EveryTextOfTheLanguageFilesHasAFrenchTextWithTheSameMarks)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    std::set<std::string> translated;
    ReadEveryLanguage(data, english, french, translated);
    const std::set<std::string> same = {"BTV_TITLE", "ZR_GUI_FONT_MAP"};
    u32 checked = 0;
    for (const auto& [key, text] : english) {
        SCOPED_TRACE(key);
        if (same.count(key) || key.rfind("ZR_TACTICAL_MODULE_", 0) == 0 || key.rfind("ZR_COMMANDLINE_", 0) == 0)
            continue;
        // A key outside the language blocks reads the same in both languages.
        const bool blocked = translated.count(key) > 0;
        EXPECT_TRUE(blocked) << "\"" << text << "\" has no French text";
        if (!blocked)
            continue;
        EXPECT_EQ(Marks(text), Marks(french[key])) << "\"" << text << "\" and \"" << french[key] << "\"";
        ++checked;
    }
    EXPECT_GE(checked, 750u);
    for (const char* key : {"ZR_GUI_KIT_EDITOR_MAIN_CONFIRM_BUTTON", "ZR_GUI_HUD_PLANNER", "ZR_GUI_COMPETITION_STANDINGS",
                            "ZR_DATE_MONTH_JANUARY", "ZR_DATE_DAY_MONDAY", "ZR_GUI_DIALOGUE_QUESTIONS"})
        EXPECT_NE(english[key], french[key]) << key;
}

// Texts several screens share or that read as nothing: the empty text is empty in both languages, the shared
// "Cancel" key keeps the "Close" its screens show, and the ground rules' Cancel (leave without saving, beside Confirm)
// has its own key; the HUD's planner button shows its text.
TEST(KitEditorPageCaptionsTest, TheEmptyTextTheSharedCloseAndTheGroundRulesCancelReadAsTheyMean)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    std::set<std::string> translated;
    ReadEveryLanguage(data, english, french, translated);
    const struct
    {
        const char* m_pKey;
        const char* m_pEnglish;
        const char* m_pFrench;
    } rows[] = {
        {"ZR_GUI_EMPTY", "", ""},
        {"ZR_GUI_CANCEL", "Close", "Fermer"},
        {"ZR_GUI_TRAINING_GROUND_RULES_CANCEL", "Cancel", "Annuler"},
        {"ZR_GUI_CONFIRM", "Confirm", "Valider"},
        {"ZR_GUI_HUD_PLANNER", "Planner", "Planning"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pKey);
        ASSERT_TRUE(english.count(row.m_pKey) && translated.count(row.m_pKey));
        EXPECT_EQ(english[row.m_pKey], row.m_pEnglish);
        EXPECT_EQ(french[row.m_pKey], row.m_pFrench);
    }
    const std::string rules = ReadText(data + "/Flash/ZrGuiTrainingGroundRules.gfx");
    EXPECT_NE(rules.find(R"(name="Cancel" kind="Button")"), std::string::npos);
    EXPECT_NE(rules.find(R"(text="ZR_GUI_TRAINING_GROUND_RULES_CANCEL")"), std::string::npos);
    EXPECT_EQ(rules.find(R"(text="ZR_GUI_CANCEL")"), std::string::npos);
}

// The tutorial tips' topics and pages are keys of the language files with a French text of their own: the box over a
// French game's new day stood in English ("Your first season in the top division").
TEST(KitEditorPageCaptionsTest, EveryTutorialTipsTopicAndPageIsALanguageKeyWithAFrenchText)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    std::set<std::string> translated;
    ReadEveryLanguage(data, english, french, translated);
    std::ifstream file(data + "/Scripts/TutorialTips/TutorialTips.xml");
    ASSERT_TRUE(file.good());
    const std::string tips((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::regex text(R"re(\b(Topic|Description)="([^"]*)")re");
    u32 checked = 0;
    for (std::sregex_iterator it(tips.begin(), tips.end(), text), end; it != end; ++it, ++checked) {
        const std::string key = (*it)[2].str();
        SCOPED_TRACE(key);
        EXPECT_TRUE(translated.count(key)) << "\"" << key << "\" is no key with a French text";
        EXPECT_NE(english[key], french[key]);
    }
    EXPECT_GE(checked, 40u);
}

// Every captioned button, radio button, label and text of every bundled movie (its text key in the movie or in its
// interface layout) has a French text, and both texts fit its box at its style's size (the smallest a fitting style
// shrinks to), a button's with 4 px each side: the market's "Edit" and "Drop" buttons held no French word.
TEST(KitEditorPageCaptionsTest, EveryMoviesCaptionsHaveAFrenchTextThatFitsInBothLanguages)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    std::set<std::string> translated;
    ReadEveryLanguage(data, english, french, translated);
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());
    const std::string theme = ReadText(data + "/Flash/ZrTheme.gfx");
    static const std::regex node(R"re(<node name="(\w+)" kind="(Button|RadioButton|TimeControlButton|IconButton|Label|Text)"([^>]*?)/?>)re");
    static const std::regex object(R"re(<object class="\w+" name="(\w+)" text="([^"]+)")re");
    static const std::regex width(R"re(\bw="(\d+)")re"), text(R"re(\btext="(\w+)")re"), style(R"re(\bstyle="(\w+)")re");
    u32 checked = 0, movies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/Flash")) {
        if (entry.path().extension() != ".gfx")
            continue;
        const std::string base = entry.path().stem().string(), movie = ReadText(entry.path().string());
        SCOPED_TRACE(base);
        ++movies;
        // The layout's text keys by control name, from the movie's layout wherever it lies under Flash/Gui.
        std::map<std::string, std::string> keys;
        for (const auto& layout : std::filesystem::recursive_directory_iterator(data + "/Flash/Gui"))
            if (layout.path().filename() == base + ".xml") {
                const std::string xml = ReadText(layout.path().string());
                for (std::sregex_iterator it(xml.begin(), xml.end(), object), end; it != end; ++it)
                    keys[(*it)[1]] = (*it)[2];
            }
        for (std::sregex_iterator it(movie.begin(), movie.end(), node), end; it != end; ++it) {
            const std::string name = (*it)[1], kind = (*it)[2], attributes = (*it)[3];
            std::smatch w, t, s;
            std::string key = std::regex_search(attributes, t, text) ? t[1].str() : keys[name];
            if (key.rfind("ZR_", 0) != 0 || !std::regex_search(attributes, w, width))
                continue;
            SCOPED_TRACE(name);
            const bool button = kind.find("Button") != std::string::npos;
            const std::string styleName = std::regex_search(attributes, s, style) ? s[1].str() : "Button";
            std::smatch size, fit;
            const std::regex styleSize("<style name=\"" + styleName + "\"[^>]*?size=\"(\\d+)\"");
            const std::regex styleFit("<style name=\"" + styleName + "\"[^>]*?fit=\"(\\d+)\"");
            const std::string styles = movie + theme;
            ASSERT_TRUE(std::regex_search(styles, size, styleSize)) << styleName;
            const u32 pixels = std::stoul(std::regex_search(styles, fit, styleFit) ? fit[1].str() : size[1].str());
            // A style's indent keeps the text that far from both ends of its box.
            const std::regex styleIndent("<style name=\"" + styleName + "\"[^>]*?indent=\"(\\d+)\"");
            std::smatch indent;
            const u32 indented =
                std::regex_search(styles, indent, styleIndent) ? u32(2 * std::stoul(indent[1].str())) : 0u;
            EXPECT_TRUE(translated.count(key)) << key << " has no French text";
            for (const auto* language : {&english, &french}) {
                const auto found = language->find(key);
                ASSERT_NE(found, language->end()) << key << (language == &english ? " in English" : " in French");
                const u32 ink = ZrTestInkWidth(engine, font, Utf32(found->second), pixels);
                EXPECT_LE(ink + (button ? 8 : 0) + indented, u32(std::stoul(w[1])))
                    << "\"" << found->second << "\" inks " << ink << " px at " << pixels;
                ++checked;
            }
        }
    }
    EXPECT_GE(movies, 30u);
    EXPECT_GE(checked, 300u);
}

// The training buildings' category menus set their captions at run time: every category name the training GUI
// definitions give, centred on its button, stays clear of the button's icon square at its left; the title fits its
// label and the erase box's caption its box right of the check mark; in English and in French.
TEST(TrainingMenuCaptionsTest, EveryCategoryNameTitleAndEraseCaptionFitsItsControlInBothLanguages)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    std::map<std::string, std::string> english, french;
    std::set<std::string> translated;
    ReadEveryLanguage(data, english, french, translated);
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());
    const std::string theme = ReadText(data + "/Flash/ZrTheme.gfx");
    const auto styleSize = [&](const std::string& style) {
        std::smatch size;
        const std::regex pattern("<style name=\"" + style + "\"[^>]*?size=\"(\\d+)\"");
        return std::regex_search(theme, size, pattern) ? u32(std::stoul(size[1].str())) : 0u;
    };
    const auto nodeWidth = [](const std::string& movie, const std::string& name, u32& width, u32& height) {
        std::smatch found;
        const std::regex pattern("<node name=\"" + name + "\"[^>]*? w=\"(\\d+)\" h=\"(\\d+)\"");
        if (!std::regex_search(movie, found, pattern))
            return false;
        width = u32(std::stoul(found[1].str()));
        height = u32(std::stoul(found[2].str()));
        return true;
    };
    // The category names of every training GUI definitions file.
    std::set<std::string> categories;
    static const std::regex category(R"re(<category name="([A-Z0-9_]+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(data + "/Scripts/GUI")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Training", 0) != 0 || name.find("GuiDefinitions") == std::string::npos)
            continue;
        const std::string xml = ReadText(entry.path().string());
        for (std::sregex_iterator it(xml.begin(), xml.end(), category), end; it != end; ++it)
            categories.insert((*it)[1]);
    }
    EXPECT_GE(categories.size(), 18u);
    u32 checked = 0;
    for (const char* menu : {"ZrGui3DTrainingMainMenu41", "ZrGui3DTrainingMainMenu42", "ZrGui3DTrainingMainMenu52"}) {
        SCOPED_TRACE(menu);
        const std::string movie = ReadText(data + "/Flash/" + menu + ".gfx");
        u32 buttonWidth = 0, buttonHeight = 0, titleWidth = 0, titleHeight = 0, eraseWidth = 0, eraseHeight = 0;
        ASSERT_TRUE(nodeWidth(movie, "Button01", buttonWidth, buttonHeight));
        ASSERT_TRUE(nodeWidth(movie, "MainWindowTitle", titleWidth, titleHeight));
        ASSERT_TRUE(nodeWidth(movie, "Erase", eraseWidth, eraseHeight));
        struct Control
        {
            std::string m_strKey;
            u32 m_uPixels, m_uRoom;
        };
        std::vector<Control> controls;
        // A centred name of width w starts at (width - w) / 2: it must start 4 px right of the square icon.
        for (const std::string& key : categories)
            controls.push_back({key, styleSize("Button"), buttonWidth - 2 * (buttonHeight + 4)});
        for (const char* key : {"ZR_GUI_TEXT_BUILDING_TRAINING", "ZR_GUI_TEXT_CLINIC_ACTIVITIES"})
            controls.push_back({key, styleSize("Heading"), titleWidth});
        // The check mark takes the box's height at its left.
        controls.push_back({"ZR_GUI_TRAINING_ERASE", styleSize("CheckBox"), eraseWidth - eraseHeight - 8});
        for (const Control& control : controls) {
            SCOPED_TRACE(control.m_strKey);
            ASSERT_GT(control.m_uPixels, 0u);
            EXPECT_TRUE(translated.count(control.m_strKey)) << "no French text";
            for (const auto* language : {&english, &french}) {
                const auto found = language->find(control.m_strKey);
                ASSERT_NE(found, language->end()) << (language == &english ? "in English" : "in French");
                const u32 ink = ZrTestInkWidth(engine, font, Utf32(found->second), control.m_uPixels);
                EXPECT_LE(ink, control.m_uRoom) << "\"" << found->second << "\" inks " << ink << " px";
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 3u * 2u * 21u);
}
