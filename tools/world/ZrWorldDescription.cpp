// ZrWorldDescription: reads and checks a world description; every limit the generator and the tables rely on is
// enforced here, once.
#include "tools/world/ZrWorldDescription.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
// Keeps a hostile description from asking for millions of players.
constexpr u32 MAX_LEAGUES_PER_NATION = 8;
constexpr u32 MAX_TOTAL_SQUADS = 2000;
constexpr u32 MAX_REFEREES = 100;
constexpr u32 MAX_POOL_ITEMS = 4096;
// Names are put together from two items and a number or word: these keep every result within the 255 units of a
// text column.
constexpr u32 MAX_TEXT_UNITS = 100;
constexpr u32 MAX_ITEM_UNITS = 40;

std::string Utf8(const ZrStringBase16& text)
{
    ZrString8 utf8 = ZrToUtf8(text);
    return std::string(utf8.CStr(), utf8.Length());
}

class Reader
{
public:
    explicit Reader(ZrWorldDescription* out) : m_pOut(out) {}

    bool Read(const ZrXmlNode* root)
    {
        if (Utf8(root->GetName()) != "world")
            return Fail(root, "the root element must be <world>");
        ZrWorldDescription& d = *m_pOut;
        if (!Number(root, "year", ZrWorldDescription::FIRST_YEAR, ZrWorldDescription::LAST_YEAR, &d.m_uYear, true) ||
            !Number(root, "bench", 0, 20, &d.m_uBench, true) ||
            !Number(root, "substitutions", 0, 20, &d.m_uSubstitutions, true))
            return false;
        // Languages first: nations name them, wherever they stand.
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            const ZrXmlNode* e = root->GetChild(i);
            if (Utf8(e->GetName()) == "language" && !Language(e))
                return false;
        }
        bool& continental = d.m_bContinentalCup;
        bool friendly = false, clubWords = false, stadiumWords = false, colours = false;
        u32 behaviors = 0;
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            const ZrXmlNode* e = root->GetChild(i);
            std::string name = Utf8(e->GetName());
            bool ok = true;
            if (name == "language")
                continue;
            if (name == "nation")
                ok = Nation(e);
            else if (name == "clubWords")
                ok = Once(e, &clubWords) && List(e, "items", &d.m_vClubWords);
            else if (name == "stadiumWords")
                ok = Once(e, &stadiumWords) && List(e, "items", &d.m_vStadiumWords);
            else if (name == "colours")
                ok = Once(e, &colours) && Colours(e);
            else if (name == "continentalCup")
                ok = Once(e, &continental) && Competition(e, &d.m_kContinentalCup) &&
                     Number(e, "perNation", 1, ZrWorldDescription::MAX_SQUADS, &d.m_kContinentalCup.m_uPerNation,
                            false);
            else if (name == "friendlyDivision")
                ok = Once(e, &friendly) && Competition(e, &d.m_kFriendly) &&
                     Number(e, "squads", 0, ZrWorldDescription::MAX_SQUADS, &d.m_kFriendly.m_uSquads, false) &&
                     Number(e, "level", 1, 100, &d.m_kFriendly.m_uLevel, true);
            else if (name == "referees")
                ok = Number(e, "perLeague", 0, MAX_REFEREES, &d.m_uRefereesPerLeague, true) &&
                     Number(e, "perCup", 0, MAX_REFEREES, &d.m_uRefereesPerCup, true);
            else if (name == "behavior") {
                if (behaviors == ZrWorldDescription::BEHAVIOR_ROWS)
                    return Fail(e, "more than 3 <behavior> elements");
                ok = Behavior(e, &d.m_akBehavior[behaviors++]);
            } else
                return Fail(e, "unknown element");
            if (!ok)
                return false;
        }
        if (d.m_vNations.empty())
            return Fail(root, "no <nation>");
        if (!friendly)
            return Fail(root, "<friendlyDivision> is required");
        if (!clubWords || !stadiumWords || !colours)
            return Fail(root, "<clubWords>, <stadiumWords> and <colours> are required");
        if (behaviors != ZrWorldDescription::BEHAVIOR_ROWS)
            return Fail(root, "exactly 3 <behavior> elements are required");
        return Totals(root);
    }

private:
    bool Fail(const ZrXmlNode* e, const char* why)
    {
        // Appended piece by piece: no temporary string is built and copied into another.
        std::string where = "<";
        where += Utf8(e->GetName());
        where += ">";
        ZrString16 label;
        if (e->FindAttribute(ZrConstString16(u"label"), label) || e->FindAttribute(ZrConstString16(u"name"), label) ||
            e->FindAttribute(ZrConstString16(u"id"), label)) {
            where += " \"";
            where += Utf8(label);
            where += "\"";
        }
        ZR_LOG_ERROR("World description: %s: %s\n", where.c_str(), why);
        return false;
    }

    bool Once(const ZrXmlNode* e, bool* seen)
    {
        if (*seen)
            return Fail(e, "given twice");
        *seen = true;
        return true;
    }

    bool Attribute(const ZrXmlNode* e, const char* name, ZrString16* out)
    {
        ZrString16 key;
        key.FromUtf8(name);
        return e->FindAttribute(key, *out);
    }

    // A required text of 1 to capacity UTF-16 units; ascii: only printable ASCII (8-bit fixed columns).
    bool Text(const ZrXmlNode* e, const char* name, u32 capacity, std::u16string* out, bool ascii = false)
    {
        ZrString16 value;
        if (!Attribute(e, name, &value)) {
            std::string why = std::string("attribute \"") + name + "\" missing";
            return Fail(e, why.c_str());
        }
        if (value.Length() == 0 || value.Length() > capacity) {
            std::string why = std::string("attribute \"") + name + "\" must hold 1 to " + std::to_string(capacity) +
                              " characters";
            return Fail(e, why.c_str());
        }
        for (u32 i = 0; i < value.Length(); ++i) {
            char16_t c = value.CStr()[i];
            if (c == 0 || (ascii && (c < 0x20 || c > 0x7E))) {
                std::string why = std::string("attribute \"") + name + "\" holds a character it cannot keep";
                return Fail(e, why.c_str());
            }
        }
        out->assign(value.CStr(), value.Length());
        return true;
    }

    // A decimal integer in [lo, hi]; optional ones keep *out when absent.
    bool Number(const ZrXmlNode* e, const char* name, u32 lo, u32 hi, u32* out, bool optional)
    {
        ZrString16 value;
        if (!Attribute(e, name, &value)) {
            if (optional)
                return true;
            std::string why = std::string("attribute \"") + name + "\" missing";
            return Fail(e, why.c_str());
        }
        std::string text = Utf8(value);
        u64 v = 0;
        bool digits = !text.empty() && text.size() <= 9;
        for (char c : text) {
            digits = digits && c >= '0' && c <= '9';
            v = v * 10 + u64(c - '0');
        }
        if (!digits || v < lo || v > hi) {
            std::string why = std::string("attribute \"") + name + "\" must be a whole number from " +
                              std::to_string(lo) + " to " + std::to_string(hi);
            return Fail(e, why.c_str());
        }
        *out = static_cast<u32>(v);
        return true;
    }

    bool Float(const ZrXmlNode* e, const char* name, f32 lo, f32 hi, f32* out, bool optional)
    {
        ZrString16 value;
        if (!Attribute(e, name, &value)) {
            if (optional)
                return true;
            std::string why = std::string("attribute \"") + name + "\" missing";
            return Fail(e, why.c_str());
        }
        std::string text = Utf8(value);
        char* end = nullptr;
        f32 v = text.empty() ? NAN : std::strtof(text.c_str(), &end);
        if (text.empty() || *end != 0 || !(v >= lo && v <= hi)) {
            char why[160];
            std::snprintf(why, sizeof(why), "attribute \"%s\" must be a number from %g to %g", name, double(lo),
                          double(hi));
            return Fail(e, why);
        }
        *out = v;
        return true;
    }

    // Items split at commas and white space; at least one, none longer than MAX_ITEM_UNITS.
    bool List(const ZrXmlNode* e, const char* name, std::vector<std::u16string>* out)
    {
        ZrString16 value;
        if (!Attribute(e, name, &value)) {
            std::string why = std::string("attribute \"") + name + "\" missing";
            return Fail(e, why.c_str());
        }
        out->clear();
        std::u16string item;
        for (u32 i = 0; i <= value.Length(); ++i) {
            char16_t c = i < value.Length() ? value.CStr()[i] : u',';
            if (c == u',' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                if (!item.empty())
                    out->push_back(item);
                item.clear();
            } else if (c == 0)
                return Fail(e, "a list holds a character it cannot keep");
            else
                item += c;
            if (item.size() > MAX_ITEM_UNITS || out->size() > MAX_POOL_ITEMS)
                return Fail(e, "a list or one of its items is too long");
        }
        if (out->empty()) {
            std::string why = std::string("attribute \"") + name + "\" lists nothing";
            return Fail(e, why.c_str());
        }
        return true;
    }

    bool Language(const ZrXmlNode* e)
    {
        ZrWorldLanguage language;
        if (!Text(e, "id", MAX_TEXT_UNITS, &language.m_strId) || !List(e, "firstNames", &language.m_vFirstNames) ||
            !List(e, "surnameStarts", &language.m_vSurnameStarts) ||
            !List(e, "surnameEnds", &language.m_vSurnameEnds) || !List(e, "townStarts", &language.m_vTownStarts) ||
            !List(e, "townEnds", &language.m_vTownEnds))
            return false;
        for (const ZrWorldLanguage& other : m_pOut->m_vLanguages) {
            if (other.m_strId == language.m_strId)
                return Fail(e, "a language of that id exists");
        }
        m_pOut->m_vLanguages.push_back(std::move(language));
        return true;
    }

    bool Colours(const ZrXmlNode* e)
    {
        std::vector<std::u16string> items;
        if (!List(e, "items", &items))
            return false;
        for (const std::u16string& item : items) {
            u32 rgb = 0;
            bool ok = item.size() == 7 && item[0] == u'#';
            for (size_t k = 1; ok && k < item.size(); ++k) {
                char16_t c = item[k];
                u32 digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10 : 16;
                ok = digit < 16;
                rgb = rgb << 4 | digit;
            }
            if (!ok)
                return Fail(e, "colours are written #RRGGBB");
            m_pOut->m_vColours.push_back(rgb);
        }
        if (m_pOut->m_vColours.size() < 2)
            return Fail(e, "at least two colours are needed");
        return true;
    }

    bool Competition(const ZrXmlNode* e, ZrWorldCompetition* c)
    {
        if (!Text(e, "label", ZrWorldDescription::LABEL_CAPACITY, &c->m_strLabel, true) ||
            !Text(e, "name", MAX_TEXT_UNITS, &c->m_strName) ||
            !Text(e, "interfaceName", MAX_TEXT_UNITS, &c->m_strInterfaceName) ||
            !Text(e, "calendarName", MAX_TEXT_UNITS, &c->m_strCalendarName) ||
            !Text(e, "script", MAX_TEXT_UNITS, &c->m_strScript) ||
            !Float(e, "importance", 0.0f, 1.0f, &c->m_fImportance, true))
            return false;
        if (!m_kLabels.insert(c->m_strLabel).second)
            return Fail(e, "a competition of that label exists");
        return true;
    }

    bool Nation(const ZrXmlNode* e)
    {
        if (m_pOut->m_vNations.size() == ZrWorldDescription::NATION_LIMIT)
            return Fail(e, "too many nations");
        ZrWorldNationDesc n;
        std::u16string language;
        if (!Text(e, "name", MAX_TEXT_UNITS, &n.m_strName) ||
            !Text(e, "label", ZrWorldDescription::LABEL_CAPACITY, &n.m_strLabel) ||
            !Text(e, "interfaceName", MAX_TEXT_UNITS, &n.m_strInterfaceName) ||
            !Text(e, "language", MAX_TEXT_UNITS, &language) ||
            !Number(e, "climate", 0, ZrWorldDescription::CLIMATE_COUNT - 1, &n.m_uClimate, false) ||
            !Number(e, "buildingsStyle", 0, 127, &n.m_uBuildingsStyle, true) ||
            !Number(e, "race", 0, 127, &n.m_uRace, true) || !Number(e, "icon", 0, 255, &n.m_uIcon, true) ||
            !Float(e, "mapX", -10000.0f, 10000.0f, &n.m_fMapX, true) ||
            !Float(e, "mapY", -10000.0f, 10000.0f, &n.m_fMapY, true))
            return false;
        n.m_uLanguage = u32(m_pOut->m_vLanguages.size());
        for (u32 i = 0; i < m_pOut->m_vLanguages.size(); ++i) {
            if (m_pOut->m_vLanguages[i].m_strId == language)
                n.m_uLanguage = i;
        }
        if (n.m_uLanguage == m_pOut->m_vLanguages.size())
            return Fail(e, "no <language> of that id");
        if (!m_kNationLabels.insert(n.m_strLabel).second)
            return Fail(e, "a nation of that label exists");
        bool cup = false;
        for (u32 i = 0; i < e->GetChildCount(); ++i) {
            const ZrXmlNode* c = e->GetChild(i);
            std::string name = Utf8(c->GetName());
            if (name == "league") {
                if (n.m_vLeagues.size() == MAX_LEAGUES_PER_NATION)
                    return Fail(c, "too many leagues");
                ZrWorldCompetition league;
                if (!Competition(c, &league) ||
                    !Number(c, "squads", 2, ZrWorldDescription::MAX_SQUADS, &league.m_uSquads, false) ||
                    !Number(c, "level", 1, 100, &league.m_uLevel, true))
                    return false;
                n.m_vLeagues.push_back(std::move(league));
            } else if (name == "cup") {
                if (!Once(c, &cup) || !Competition(c, &n.m_kCup))
                    return false;
            } else
                return Fail(c, "unknown element");
        }
        if (n.m_vLeagues.empty() || !cup)
            return Fail(e, "a nation needs a <league> and a <cup>");
        u32 squads = 0;
        for (const ZrWorldCompetition& league : n.m_vLeagues)
            squads += league.m_uSquads;
        if (squads > ZrWorldDescription::MAX_SQUADS)
            return Fail(e, "its cup would hold more than 250 squads");
        m_pOut->m_vNations.push_back(std::move(n));
        return true;
    }

    bool Behavior(const ZrXmlNode* e, ZrWorldBehavior* b)
    {
        static const char* const s_apNames[5] = {"violence", "lateness", "miss", "noCare", "noRespect"};
        for (u32 i = 0; i < 5; ++i) {
            if (!Number(e, s_apNames[i], 0, 255, &b->m_auValues[i], false))
                return false;
        }
        return true;
    }

    bool Totals(const ZrXmlNode* root)
    {
        const ZrWorldDescription& d = *m_pOut;
        u32 squads = d.m_kFriendly.m_uSquads;
        u32 continental = 0;
        for (const ZrWorldNationDesc& n : d.m_vNations) {
            for (const ZrWorldCompetition& league : n.m_vLeagues)
                squads += league.m_uSquads;
            if (d.m_bContinentalCup && n.m_vLeagues[0].m_uSquads < d.m_kContinentalCup.m_uPerNation)
                return Fail(root, "a first league has fewer squads than the continental cup takes from it");
            continental += d.m_kContinentalCup.m_uPerNation;
        }
        if (continental > ZrWorldDescription::MAX_SQUADS)
            return Fail(root, "the continental cup would hold more than 250 squads");
        if (squads > MAX_TOTAL_SQUADS)
            return Fail(root, "the world holds more than 2000 squads");
        if (d.m_uSubstitutions > d.m_uBench)
            return Fail(root, "more substitutions than players on the bench");
        return true;
    }

    ZrWorldDescription* m_pOut;
    std::set<std::u16string> m_kLabels;
    std::set<std::u16string> m_kNationLabels;
};
} // namespace

bool ZrWorldDescription::Parse(const u8* bytes, u32 size)
{
    *this = ZrWorldDescription();
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(bytes, size, &line);
    if (!root) {
        ZR_LOG_ERROR("World description: not well-formed XML at line %u\n", line);
        return false;
    }
    Reader reader(this);
    if (reader.Read(root.Get()))
        return true;
    *this = ZrWorldDescription();
    return false;
}

bool ZrWorldDescription::Scale(u32 k)
{
    if (k == 0) {
        ZR_LOG_ERROR("World description: a scale of 0 has no nations\n");
        return false;
    }
    const std::vector<ZrWorldNationDesc> originals = m_vNations;
    for (u32 copy = 2; copy <= k; ++copy) {
        const std::u16string number = [copy] {
            std::u16string text;
            for (char c : std::to_string(copy))
                text += char16_t(c);
            return text;
        }();
        for (ZrWorldNationDesc nation : originals) {
            nation.m_strName += u" " + number;
            nation.m_strInterfaceName += u" " + number;
            nation.m_strLabel += u"_" + number;
            nation.m_fMapX += f32(copy - 1) * 100.0f;
            for (ZrWorldCompetition* c : {&nation.m_kCup}) {
                c->m_strLabel += u"_" + number;
                c->m_strName += u" " + number;
            }
            for (ZrWorldCompetition& league : nation.m_vLeagues) {
                league.m_strLabel += u"_" + number;
                league.m_strName += u" " + number;
            }
            bool fits = nation.m_strLabel.size() <= LABEL_CAPACITY && nation.m_kCup.m_strLabel.size() <= LABEL_CAPACITY;
            for (const ZrWorldCompetition& league : nation.m_vLeagues)
                fits = fits && league.m_strLabel.size() <= LABEL_CAPACITY;
            if (!fits) {
                ZR_LOG_ERROR("World description: a label of the scaled nation %u does not fit\n", copy);
                return false;
            }
            m_vNations.push_back(std::move(nation));
        }
    }
    // The continental cup draws from every first league; uTotSquads is one byte.
    if (m_bContinentalCup && m_kContinentalCup.m_uPerNation * m_vNations.size() > MAX_SQUADS) {
        ZR_LOG_ERROR("World description: the continental cup of %u nations would hold more than %u squads\n",
                     u32(m_vNations.size()), MAX_SQUADS);
        return false;
    }
    return true;
}
