// ZrSoundProjectReader: a small bounded XML reader (elements, attributes, comments, the five entities) and the walk
// that turns an event project's elements into tables.
#include "platform/sound/ZrSoundProjectReader.h"

#include <cstdlib>
#include <cstring>

namespace ZrSound
{
namespace
{
using Attribute = XmlAttribute;
using Element = XmlElement;

struct Parser
{
    const char* m_pText = nullptr;
    u32 m_uLength = 0;
    u32 m_uAt = 0;
    Vector_<Element> m_kElements;
    const char* m_pError = nullptr;

    bool Fail(const char* reason)
    {
        if (!m_pError)
            m_pError = reason;
        return false;
    }
    bool AtEnd() const { return m_uAt >= m_uLength; }
    char Peek(u32 ahead = 0) const { return m_uAt + ahead < m_uLength ? m_pText[m_uAt + ahead] : '\0'; }
    bool StartsWith(const char* text) const
    {
        const size_t n = std::strlen(text);
        return m_uAt + n <= m_uLength && std::memcmp(m_pText + m_uAt, text, n) == 0;
    }
    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            ++m_uAt;
    }
    static bool IsNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ':' || c == '.';
    }
    bool ReadName(String& out)
    {
        out.clear();
        while (!AtEnd() && IsNameChar(Peek())) {
            if (out.size() >= MAX_NAME_LENGTH)
                return Fail("name too long");
            out.push_back(Peek());
            ++m_uAt;
        }
        return out.empty() ? Fail("name expected") : true;
    }
    bool ReadValue(String& out)
    {
        const char quote = Peek();
        if (quote != '"' && quote != '\'')
            return Fail("quoted value expected");
        ++m_uAt;
        out.clear();
        while (!AtEnd() && Peek() != quote) {
            char c = Peek();
            if (c == '<')
                return Fail("'<' in a value");
            if (c == '&') {
                static const struct
                {
                    const char* m_pName;
                    char m_cValue;
                } s_aEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
                bool known = false;
                for (const auto& entity : s_aEntities) {
                    if (StartsWith(entity.m_pName)) {
                        c = entity.m_cValue;
                        m_uAt += static_cast<u32>(std::strlen(entity.m_pName)) - 1;
                        known = true;
                        break;
                    }
                }
                if (!known)
                    return Fail("unknown entity");
            }
            if (out.size() >= MAX_NAME_LENGTH)
                return Fail("value too long");
            out.push_back(c);
            ++m_uAt;
        }
        if (AtEnd())
            return Fail("unterminated value");
        ++m_uAt;
        return true;
    }
    // Comments, the declaration and text between elements.
    bool SkipMisc()
    {
        for (;;) {
            while (!AtEnd() && Peek() != '<')
                ++m_uAt;
            if (StartsWith("<!--")) {
                const char* end = nullptr;
                for (u32 i = m_uAt + 4; i + 2 < m_uLength; ++i)
                    if (m_pText[i] == '-' && m_pText[i + 1] == '-' && m_pText[i + 2] == '>') {
                        end = m_pText + i;
                        break;
                    }
                if (!end)
                    return Fail("unterminated comment");
                m_uAt = static_cast<u32>(end - m_pText) + 3;
            } else if (StartsWith("<?")) {
                while (!AtEnd() && !StartsWith("?>"))
                    ++m_uAt;
                if (AtEnd())
                    return Fail("unterminated declaration");
                m_uAt += 2;
            } else {
                return true;
            }
        }
    }
    // One element and its descendants, at the '<'; depth is bounded, so the recursion is too.
    bool ReadElement(u32 depth, u32& index)
    {
        if (depth > MAX_DEPTH)
            return Fail("nesting too deep");
        if (m_kElements.size() >= MAX_ELEMENTS)
            return Fail("too many elements");
        if (Peek() != '<')
            return Fail("element expected");
        ++m_uAt;
        index = static_cast<u32>(m_kElements.size());
        m_kElements.emplace_back();
        String name;
        if (!ReadName(name))
            return false;
        m_kElements[index].m_strName = name;
        for (;;) {
            SkipSpace();
            if (AtEnd())
                return Fail("unterminated element");
            if (StartsWith("/>")) {
                m_uAt += 2;
                return true;
            }
            if (Peek() == '>') {
                ++m_uAt;
                break;
            }
            Attribute attribute;
            if (!ReadName(attribute.m_strName))
                return false;
            SkipSpace();
            if (Peek() != '=')
                return Fail("'=' expected");
            ++m_uAt;
            SkipSpace();
            if (!ReadValue(attribute.m_strValue))
                return false;
            if (m_kElements[index].m_kAttributes.size() >= 32)
                return Fail("too many attributes");
            m_kElements[index].m_kAttributes.push_back(attribute);
        }
        for (;;) {
            if (!SkipMisc())
                return false;
            if (AtEnd())
                return Fail("unterminated element");
            if (StartsWith("</")) {
                m_uAt += 2;
                String closing;
                if (!ReadName(closing))
                    return false;
                if (closing != m_kElements[index].m_strName)
                    return Fail("mismatched closing tag");
                SkipSpace();
                if (Peek() != '>')
                    return Fail("'>' expected");
                ++m_uAt;
                return true;
            }
            u32 child = 0;
            if (!ReadElement(depth + 1, child))
                return false;
            m_kElements[index].m_kChildren.push_back(child);
        }
    }
};

const String* FindAttribute(const Element& element, const char* name)
{
    for (const Attribute& attribute : element.m_kAttributes)
        if (attribute.m_strName == name)
            return &attribute.m_strValue;
    return nullptr;
}

bool ParseFloat(const String& text, f32& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !(value > -1e9 && value < 1e9))
        return false;
    out = static_cast<f32>(value);
    return true;
}

bool ParseBool(const String& text, bool& out)
{
    if (text == "true" || text == "1")
        out = true;
    else if (text == "false" || text == "0")
        out = false;
    else
        return false;
    return true;
}

bool IsSafeSegment(const String& name)
{
    if (name.empty() || name.size() > MAX_NAME_LENGTH)
        return false;
    for (char c : name)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

struct Builder
{
    const Parser& m_kParser;
    ProjectData& m_kOut;
    const char* m_pError = nullptr;

    bool Fail(const char* reason)
    {
        if (!m_pError)
            m_pError = reason;
        return false;
    }
    const Element& At(u32 index) const { return m_kParser.m_kElements[index]; }

    bool Category(u32 element, u32 parent)
    {
        const String* name = FindAttribute(At(element), "name");
        if (!name || !IsSafeSegment(*name))
            return Fail("category without a valid name");
        if (m_kOut.m_kCategories.size() >= MAX_CATEGORIES)
            return Fail("too many categories");
        for (const ProjectCategory& sibling : m_kOut.m_kCategories)
            if (sibling.m_uParent == parent && sibling.m_strName == *name)
                return Fail("duplicate category");
        const u32 index = static_cast<u32>(m_kOut.m_kCategories.size());
        m_kOut.m_kCategories.push_back(ProjectCategory{*name, parent});
        for (u32 child : At(element).m_kChildren)
            if (At(child).m_strName == "category" && !Category(child, index))
                return false;
        return true;
    }

    bool Bank(u32 element)
    {
        const String* name = FindAttribute(At(element), "name");
        if (!name || !IsSafeSegment(*name))
            return Fail("wave bank without a valid name");
        if (m_kOut.m_kBanks.size() >= MAX_BANKS)
            return Fail("too many wave banks");
        ProjectBank bank;
        bank.m_strName = *name;
        u32 samples = 0;
        for (const ProjectBank& other : m_kOut.m_kBanks)
            samples += static_cast<u32>(other.m_kSamples.size());
        for (u32 child : At(element).m_kChildren) {
            if (At(child).m_strName != "sample")
                continue;
            const String* sampleName = FindAttribute(At(child), "name");
            const String* file = FindAttribute(At(child), "file");
            if (!sampleName || !IsSafeSegment(*sampleName) || !file || !IsSafeRelativeName(file->c_str()))
                return Fail("sample without a valid name or file");
            if (++samples > MAX_SAMPLES)
                return Fail("too many samples");
            const size_t length = file->size();
            const bool ogg = length > 4 && file->compare(length - 4, 4, ".ogg") == 0;
            const bool wav = length > 4 && file->compare(length - 4, 4, ".wav") == 0;
            if (!ogg && !wav)
                return Fail("sample file is neither .wav nor .ogg");
            bank.m_kSamples.push_back(ProjectSample{*sampleName, *file, ogg});
        }
        m_kOut.m_kBanks.push_back(bank);
        return true;
    }

    // A category path "master\sfx" to its index.
    u32 FindCategoryPath(const String& path) const
    {
        u32 parent = NO_INDEX;
        size_t start = 0;
        for (;;) {
            const size_t split = path.find('\\', start);
            const String segment = path.substr(start, split == String::npos ? String::npos : split - start);
            u32 found = NO_INDEX;
            for (u32 i = 0; i < m_kOut.m_kCategories.size(); ++i)
                if (m_kOut.m_kCategories[i].m_uParent == parent && m_kOut.m_kCategories[i].m_strName == segment) {
                    found = i;
                    break;
                }
            if (found == NO_INDEX)
                return NO_INDEX;
            if (split == String::npos)
                return found;
            parent = found;
            start = split + 1;
        }
    }

    bool FindSample(const String& name, u32& bank, u32& sample) const
    {
        for (u32 b = 0; b < m_kOut.m_kBanks.size(); ++b)
            for (u32 s = 0; s < m_kOut.m_kBanks[b].m_kSamples.size(); ++s)
                if (m_kOut.m_kBanks[b].m_kSamples[s].m_strName == name) {
                    bank = b;
                    sample = s;
                    return true;
                }
        return false;
    }

    bool EventOf(u32 element, u32 group)
    {
        const Element& node = At(element);
        const String* name = FindAttribute(node, "name");
        if (!name || !IsSafeSegment(*name))
            return Fail("event without a valid name");
        if (m_kOut.m_kEvents.size() >= MAX_EVENTS)
            return Fail("too many events");
        for (const ProjectEvent& other : m_kOut.m_kEvents)
            if (other.m_uGroup == group && other.m_strName == *name)
                return Fail("duplicate event");
        ProjectEvent event;
        event.m_strName = *name;
        event.m_uGroup = group;
        event.m_uCategory = 0;
        event.m_iMode = MODE_3D;
        event.m_bLoop = false;
        event.m_bSteal = false;
        event.m_uMaxPlaybacks = 0;
        event.m_fMinDistance = 1.0f;
        event.m_fMaxDistance = 10000.0f;
        event.m_fVolume = 1.0f;
        event.m_uBank = NO_INDEX;
        event.m_uSample = 0;
        if (const String* category = FindAttribute(node, "category")) {
            event.m_uCategory = FindCategoryPath(*category);
            if (event.m_uCategory == NO_INDEX)
                return Fail("event names an unknown category");
        }
        if (const String* mode = FindAttribute(node, "mode")) {
            if (*mode == "2d")
                event.m_iMode = MODE_2D;
            else if (*mode != "3d")
                return Fail("event mode is neither 2d nor 3d");
        }
        if (const String* loop = FindAttribute(node, "loop"); loop && !ParseBool(*loop, event.m_bLoop))
            return Fail("bad loop value");
        if (const String* steal = FindAttribute(node, "steal"); steal && !ParseBool(*steal, event.m_bSteal))
            return Fail("bad steal value");
        if (const String* playbacks = FindAttribute(node, "max_playbacks")) {
            f32 value = 0.0f;
            if (!ParseFloat(*playbacks, value) || value < 0.0f || value > 256.0f || value != static_cast<u32>(value))
                return Fail("bad max_playbacks value");
            event.m_uMaxPlaybacks = static_cast<u32>(value);
        }
        const struct
        {
            const char* m_pName;
            f32* m_pValue;
            f32 m_fLow;
            f32 m_fHigh;
        } numbers[] = {{"min_distance", &event.m_fMinDistance, 0.0f, 1e6f},
                       {"max_distance", &event.m_fMaxDistance, 0.0f, 1e6f},
                       {"volume", &event.m_fVolume, 0.0f, 16.0f}};
        for (const auto& number : numbers) {
            if (const String* text = FindAttribute(node, number.m_pName)) {
                if (!ParseFloat(*text, *number.m_pValue) || *number.m_pValue < number.m_fLow ||
                    *number.m_pValue > number.m_fHigh)
                    return Fail("bad event number");
            }
        }
        if (event.m_fMaxDistance < event.m_fMinDistance)
            return Fail("max_distance below min_distance");
        for (u32 child : node.m_kChildren) {
            const Element& part = At(child);
            if (part.m_strName == "sound") {
                const String* sample = FindAttribute(part, "sample");
                if (!sample || event.m_uBank != NO_INDEX || !FindSample(*sample, event.m_uBank, event.m_uSample))
                    return Fail("event sound names no known sample, or a second one");
            } else if (part.m_strName == "parameter") {
                ProjectParameter parameter;
                const String* parameterName = FindAttribute(part, "name");
                const String* low = FindAttribute(part, "min");
                const String* high = FindAttribute(part, "max");
                if (!parameterName || !IsSafeSegment(*parameterName) || !low || !high ||
                    !ParseFloat(*low, parameter.m_fMin) || !ParseFloat(*high, parameter.m_fMax) ||
                    parameter.m_fMax < parameter.m_fMin)
                    return Fail("bad parameter");
                if (event.m_kParameters.size() >= MAX_PARAMETERS)
                    return Fail("too many parameters");
                parameter.m_strName = *parameterName;
                event.m_kParameters.push_back(parameter);
            }
        }
        m_kOut.m_kEvents.push_back(event);
        return true;
    }

    bool Group(u32 element, u32 parent)
    {
        const String* name = FindAttribute(At(element), "name");
        if (!name || !IsSafeSegment(*name))
            return Fail("group without a valid name");
        if (m_kOut.m_kGroups.size() >= MAX_GROUPS)
            return Fail("too many groups");
        for (const ProjectGroup& sibling : m_kOut.m_kGroups)
            if (sibling.m_uParent == parent && sibling.m_strName == *name)
                return Fail("duplicate group");
        const u32 index = static_cast<u32>(m_kOut.m_kGroups.size());
        m_kOut.m_kGroups.push_back(ProjectGroup{*name, parent});
        for (u32 child : At(element).m_kChildren) {
            if (At(child).m_strName == "group" && !Group(child, index))
                return false;
            if (At(child).m_strName == "event" && !EventOf(child, index))
                return false;
        }
        return true;
    }
};
} // namespace

bool ReadXml(const char* text, u32 length, Vector_<XmlElement>& out, const char** error)
{
    out.clear();
    if (!text || length == 0 || length > MAX_PROJECT_BYTES) {
        *error = "empty or oversized document";
        return false;
    }
    Parser parser;
    parser.m_pText = text;
    parser.m_uLength = length;
    u32 root = 0;
    if (!parser.SkipMisc() || parser.AtEnd() || !parser.ReadElement(0, root)) {
        *error = parser.m_pError ? parser.m_pError : "no root element";
        return false;
    }
    out = std::move(parser.m_kElements);
    return true;
}

bool IsSafeRelativeName(const char* name)
{
    if (!name || !*name || name[0] == '\\' || name[0] == '/')
        return false;
    size_t segment = 0;
    for (const char* p = name;; ++p) {
        const char c = *p;
        if (c == '\0' || c == '\\' || c == '/') {
            if (segment == 0)
                return false;
            if (segment == 2 && p[-1] == '.' && p[-2] == '.')
                return false;
            if (segment == 1 && p[-1] == '.')
                return false;
            if (c == '\0')
                return true;
            segment = 0;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == ':')
            return false;
        if (++segment > MAX_NAME_LENGTH)
            return false;
    }
}

i32 ReadProject(const char* text, u32 length, ProjectData& out, const char** error)
{
    static const char* s_pNone = "";
    *error = s_pNone;
    out = ProjectData();
    if (!text || length == 0 || length > MAX_PROJECT_BYTES) {
        *error = "empty or oversized project";
        return RESULT_ERR_FILE_BAD;
    }
    Parser parser;
    parser.m_pText = text;
    parser.m_uLength = length;
    u32 root = 0;
    if (!parser.SkipMisc() || parser.AtEnd() || !parser.ReadElement(0, root)) {
        *error = parser.m_pError ? parser.m_pError : "no root element";
        return RESULT_ERR_FILE_BAD;
    }
    const Element& top = parser.m_kElements[root];
    const String* format = FindAttribute(top, "format");
    const String* version = FindAttribute(top, "version");
    if (top.m_strName != "eventproject") {
        *error = "root is not eventproject";
        return RESULT_ERR_FILE_BAD;
    }
    if (!format || *format != "ZREV" || !version || *version != "1") {
        *error = "another project format or version";
        return RESULT_ERR_VERSION;
    }
    Builder builder{parser, out};
    bool ok = true;
    // Categories and banks first: events name them wherever they stand.
    for (u32 child : top.m_kChildren) {
        const String& name = parser.m_kElements[child].m_strName;
        if (name == "category") {
            const String* categoryName = FindAttribute(parser.m_kElements[child], "name");
            if (!categoryName || *categoryName != "master" || !out.m_kCategories.empty())
                ok = builder.Fail("the one top category must be master");
            else
                ok = builder.Category(child, NO_INDEX);
        } else if (name == "wavebank") {
            ok = builder.Bank(child);
        }
        if (!ok)
            break;
    }
    if (ok && out.m_kCategories.empty())
        out.m_kCategories.push_back(ProjectCategory{String("master"), NO_INDEX});
    if (ok)
        for (u32 child : top.m_kChildren)
            if (parser.m_kElements[child].m_strName == "group" && !(ok = builder.Group(child, NO_INDEX)))
                break;
    if (!ok) {
        *error = builder.m_pError;
        out = ProjectData();
        return RESULT_ERR_FILE_BAD;
    }
    return RESULT_OK;
}
} // namespace ZrSound
