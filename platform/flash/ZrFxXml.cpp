// ZrFxXml: a recursive-descent reader over a byte range; every read is bounded by the range's end.
#include "platform/flash/ZrFxXml.h"

#include <cstring>

namespace
{
constexpr u32 XML_MAX_DEPTH = 64;
constexpr u32 XML_MAX_ELEMENTS = 100000;
constexpr size_t XML_MAX_TEXT = 65536;
constexpr size_t XML_MAX_ATTRIBUTES = 64;

struct XmlReader
{
    const char* m_p;
    const char* m_pEnd;
    u32 m_uLine = 1;
    u32 m_uElements = 0;
    std::string m_strError;

    bool Fail(const char* reason)
    {
        if (m_strError.empty())
            m_strError = std::string(reason) + " at line " + std::to_string(m_uLine);
        return false;
    }
    bool AtEnd() const { return m_p >= m_pEnd; }
    bool StartsWith(const char* text) const
    {
        size_t n = std::strlen(text);
        return static_cast<size_t>(m_pEnd - m_p) >= n && std::memcmp(m_p, text, n) == 0;
    }
    void Advance(size_t n)
    {
        for (size_t i = 0; i < n && m_p < m_pEnd; ++i, ++m_p)
            if (*m_p == '\n')
                ++m_uLine;
    }
    void SkipBlanks()
    {
        while (!AtEnd() && (*m_p == ' ' || *m_p == '\t' || *m_p == '\r' || *m_p == '\n'))
            Advance(1);
    }
    bool SkipPast(const char* terminator)
    {
        while (!AtEnd() && !StartsWith(terminator))
            Advance(1);
        if (AtEnd())
            return Fail("unterminated markup");
        Advance(std::strlen(terminator));
        return true;
    }
    // Comments, declarations and processing instructions between elements.
    bool SkipMisc()
    {
        for (;;) {
            SkipBlanks();
            if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!")) {
                if (!SkipPast(">"))
                    return false;
            } else {
                return true;
            }
        }
    }
    static bool IsNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ':' || c == '.';
    }
    bool ReadName(std::string& name)
    {
        const char* start = m_p;
        while (!AtEnd() && IsNameChar(*m_p))
            ++m_p;
        if (m_p == start)
            return Fail("name expected");
        if (m_p - start > 256)
            return Fail("name too long");
        name.assign(start, m_p);
        return true;
    }
    static void AppendUtf8(std::string& out, u32 cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    bool ReadReference(std::string& out)
    {
        static const struct { const char* name; char c; } s_aNamed[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& named : s_aNamed)
            if (StartsWith(named.name)) {
                out += named.c;
                Advance(std::strlen(named.name));
                return true;
            }
        if (!StartsWith("&#"))
            return Fail("unknown entity");
        Advance(2);
        bool hex = !AtEnd() && *m_p == 'x';
        if (hex)
            Advance(1);
        u32 cp = 0;
        u32 digits = 0;
        while (!AtEnd() && *m_p != ';') {
            char c = *m_p;
            u32 d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return Fail("bad character reference");
            cp = cp * (hex ? 16 : 10) + d;
            if (++digits > 8 || cp > 0x10FFFF)
                return Fail("bad character reference");
            Advance(1);
        }
        if (AtEnd() || digits == 0 || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
            return Fail("bad character reference");
        Advance(1);
        AppendUtf8(out, cp);
        return true;
    }
    bool ReadAttributeValue(std::string& value)
    {
        if (AtEnd() || (*m_p != '"' && *m_p != '\''))
            return Fail("quoted value expected");
        char quote = *m_p;
        Advance(1);
        while (!AtEnd() && *m_p != quote) {
            if (*m_p == '<')
                return Fail("'<' in a value");
            if (*m_p == '&') {
                if (!ReadReference(value))
                    return false;
            } else {
                value += *m_p;
                Advance(1);
            }
            if (value.size() > XML_MAX_TEXT)
                return Fail("value too long");
        }
        if (AtEnd())
            return Fail("unterminated value");
        Advance(1);
        return true;
    }
    bool ReadElement(ZrFxXmlElement& element, u32 depth)
    {
        if (depth > XML_MAX_DEPTH)
            return Fail("elements nested too deeply");
        if (++m_uElements > XML_MAX_ELEMENTS)
            return Fail("too many elements");
        element.m_uLine = m_uLine;
        if (AtEnd() || *m_p != '<')
            return Fail("element expected");
        Advance(1);
        if (!ReadName(element.m_strName))
            return false;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                return Fail("unterminated tag");
            if (StartsWith("/>")) {
                Advance(2);
                return true;
            }
            if (*m_p == '>') {
                Advance(1);
                break;
            }
            std::string name, value;
            if (!ReadName(name))
                return false;
            SkipBlanks();
            if (AtEnd() || *m_p != '=')
                return Fail("'=' expected");
            Advance(1);
            SkipBlanks();
            if (!ReadAttributeValue(value))
                return false;
            if (element.Find(name.c_str()))
                return Fail("attribute given twice");
            if (element.m_aAttributes.size() >= XML_MAX_ATTRIBUTES)
                return Fail("too many attributes");
            element.m_aAttributes.emplace_back(std::move(name), std::move(value));
        }
        for (;;) {
            // Character data between children is skipped, but it must be well formed.
            while (!AtEnd() && *m_p != '<') {
                if (*m_p == '&') {
                    std::string ignored;
                    if (!ReadReference(ignored))
                        return false;
                } else {
                    Advance(1);
                }
            }
            if (AtEnd())
                return Fail("unterminated element");
            if (StartsWith("<!--") || StartsWith("<?")) {
                if (!SkipPast(StartsWith("<!--") ? "-->" : "?>"))
                    return false;
                continue;
            }
            if (StartsWith("<![CDATA[")) {
                if (!SkipPast("]]>"))
                    return false;
                continue;
            }
            if (StartsWith("</")) {
                Advance(2);
                std::string name;
                if (!ReadName(name))
                    return false;
                if (name != element.m_strName)
                    return Fail("mismatched end tag");
                SkipBlanks();
                if (AtEnd() || *m_p != '>')
                    return Fail("'>' expected");
                Advance(1);
                return true;
            }
            element.m_aChildren.emplace_back();
            if (!ReadElement(element.m_aChildren.back(), depth + 1))
                return false;
        }
    }
};
} // namespace

const std::string* ZrFxXmlElement::Find(const char* name) const
{
    for (const auto& attribute : m_aAttributes)
        if (attribute.first == name)
            return &attribute.second;
    return nullptr;
}

bool ZrFxParseXml(const char* data, size_t size, ZrFxXmlElement& root, std::string& error)
{
    XmlReader reader{data, data + size, 1, 0, {}};
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        reader.m_p += 3;
    bool ok = reader.SkipMisc() && reader.ReadElement(root, 1) && reader.SkipMisc();
    if (ok && !reader.AtEnd())
        ok = reader.Fail("content after the root element");
    if (!ok)
        error = reader.m_strError;
    return ok;
}
