// ZrDbTool: the zrdb command; dumps database images and builds them from small XML descriptions through the engine's public calls.
//
// zrdb dump FILE
// zrdb build DESCRIPTION.xml OUT
//
// Description:
//   <database>
//     <table name="Clubs" large="0">
//       <column name="name" type="209" length="" target="" baseYear="" enum="" float="" floatText=""/>
//       <index column="name" kind="2"/>
//       <row name="Ajax" founded="1900"/>        (attributes by column name; absent ones keep the default)
//     </table>
//   </database>
// Values: numbers in decimal, texts as UTF-8, byte arrays in hex, references as "Table:recordIndex",
// dates as "YYYY-MM-DD hh:mm:ss" (any trailing part may be left out), "null" for null.
#include "core/ZrLogger.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Element
{
    std::string m_strName;
    std::vector<std::pair<std::string, std::string>> m_vAttributes;
    std::vector<Element> m_vChildren;
    u32 m_uLine = 0;

    const char* Get(const char* name) const
    {
        for (const auto& a : m_vAttributes) {
            if (a.first == name)
                return a.second.c_str();
        }
        return nullptr;
    }
};

// A small XML reader: elements, attributes, comments, the declaration; text content is ignored.
class XmlReader
{
public:
    explicit XmlReader(const std::string& text) : m_strText(text) {}

    bool Parse(Element* root)
    {
        SkipMisc();
        if (!ParseElement(root))
            return false;
        SkipMisc();
        if (m_uPos != m_strText.size())
            return Fail("text after the root element");
        return true;
    }
    const std::string& GetError() const { return m_strError; }

private:
    bool Fail(const char* what)
    {
        if (m_strError.empty())
            m_strError = "line " + std::to_string(Line()) + ": " + what;
        return false;
    }
    u32 Line() const
    {
        u32 line = 1;
        for (size_t i = 0; i < m_uPos && i < m_strText.size(); ++i)
            line += m_strText[i] == '\n';
        return line;
    }
    bool StartsWith(const char* s) const { return m_strText.compare(m_uPos, std::strlen(s), s) == 0; }
    void SkipSpace()
    {
        while (m_uPos < m_strText.size() && std::strchr(" \t\r\n", m_strText[m_uPos]))
            ++m_uPos;
    }
    void SkipMisc()
    {
        for (;;) {
            SkipSpace();
            const char* end = StartsWith("<?") ? "?>" : StartsWith("<!--") ? "-->" : nullptr;
            if (!end)
                return;
            size_t at = m_strText.find(end, m_uPos);
            m_uPos = at == std::string::npos ? m_strText.size() : at + std::strlen(end);
        }
    }
    std::string Name()
    {
        size_t start = m_uPos;
        while (m_uPos < m_strText.size() &&
               (std::isalnum(static_cast<unsigned char>(m_strText[m_uPos])) || std::strchr("_-.:", m_strText[m_uPos])))
            ++m_uPos;
        return m_strText.substr(start, m_uPos - start);
    }
    static std::string Unescape(const std::string& s)
    {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '&') {
                out += s[i];
                continue;
            }
            size_t end = s.find(';', i);
            std::string e = end == std::string::npos ? "" : s.substr(i + 1, end - i - 1);
            const char* r = e == "lt" ? "<" : e == "gt" ? ">" : e == "amp" ? "&" : e == "quot" ? "\"" : e == "apos" ? "'" : nullptr;
            if (!r) {
                out += s[i];
                continue;
            }
            out += r;
            i = end;
        }
        return out;
    }
    bool ParseElement(Element* e)
    {
        if (m_uPos >= m_strText.size() || m_strText[m_uPos] != '<')
            return Fail("element expected");
        ++m_uPos;
        e->m_uLine = Line();
        e->m_strName = Name();
        if (e->m_strName.empty())
            return Fail("element name expected");
        for (;;) {
            SkipSpace();
            if (StartsWith("/>")) {
                m_uPos += 2;
                return true;
            }
            if (StartsWith(">")) {
                ++m_uPos;
                break;
            }
            std::string name = Name();
            SkipSpace();
            if (name.empty() || !StartsWith("="))
                return Fail("attribute expected");
            ++m_uPos;
            SkipSpace();
            if (m_uPos >= m_strText.size() || (m_strText[m_uPos] != '"' && m_strText[m_uPos] != '\''))
                return Fail("quoted attribute value expected");
            char quote = m_strText[m_uPos++];
            size_t end = m_strText.find(quote, m_uPos);
            if (end == std::string::npos)
                return Fail("unterminated attribute value");
            e->m_vAttributes.emplace_back(name, Unescape(m_strText.substr(m_uPos, end - m_uPos)));
            m_uPos = end + 1;
        }
        for (;;) {
            while (m_uPos < m_strText.size() && m_strText[m_uPos] != '<')
                ++m_uPos;
            if (StartsWith("<!--")) {
                SkipMisc();
                continue;
            }
            if (StartsWith("</")) {
                m_uPos += 2;
                if (Name() != e->m_strName)
                    return Fail("mismatched end tag");
                SkipSpace();
                if (!StartsWith(">"))
                    return Fail("'>' expected");
                ++m_uPos;
                return true;
            }
            if (m_uPos >= m_strText.size())
                return Fail("unexpected end of file");
            e->m_vChildren.emplace_back();
            if (!ParseElement(&e->m_vChildren.back()))
                return false;
        }
    }

    const std::string& m_strText;
    size_t m_uPos = 0;
    std::string m_strError;
};

bool ReadFile(const char* path, std::string* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        out->append(buffer, n);
    std::fclose(f);
    return true;
}

bool WriteFile(const char* path, const u8* data, u64 size)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The engine's messages go to its rings only: show them when a command fails.
void PrintLog()
{
    for (u32 level : {u32(ZrLogger::WARNING), u32(ZrLogger::ERROR)}) {
        ZrLogger::DumpRing(
            ZrLogger::s_pSingleton, level,
            [](const void* bytes, u32 count, void*) { std::fwrite(bytes, 1, count, stderr); }, nullptr);
    }
}

std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        u32 c = static_cast<u8>(s[i]);
        u32 extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        ++i;
        for (u32 k = 0; k < extra && i < s.size(); ++k, ++i)
            c = (c << 6) | (static_cast<u8>(s[i]) & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else
            out += static_cast<char16_t>(c);
    }
    return out;
}

std::string Utf8(const std::u16string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        u32 c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsSigned(u16 type)
{
    return (type >= 17 && type <= 24) || (type >= 65 && type <= 72);
}

// ------------------------------------------------------------------------------------------------
// dump
// ------------------------------------------------------------------------------------------------

std::string ValueText(const ZrDbValue& v, const ZrDb* db)
{
    if (v.IsNull())
        return "null";
    u16 type = v.GetColumn()->GetType();
    char buffer[64];
    if (type == ZrDb::COLUMN_TYPE_FLOAT || type == ZrDb::COLUMN_TYPE_FLOAT_EXT) {
        std::snprintf(buffer, sizeof(buffer), "%.9g", v.GetFloat());
        return buffer;
    }
    if (type == ZrDb::COLUMN_TYPE_ANY_REFERENCE || type == ZrDb::COLUMN_TYPE_REFERENCE) {
        u32 record = v.GetRecord();
        u32 index = 0;
        ZrDbTable* table = record ? ZrDb::FindRecordOwner(record, &index) : nullptr;
        (void)db;
        if (!table)
            return "none";
        return std::string(table->GetName()) + ":" + std::to_string(index);
    }
    if (type == ZrDb::COLUMN_TYPE_POINTER)
        return v.GetPointer() ? "pointer" : "none";
    if (type == ZrDb::COLUMN_TYPE_YEAR || type == ZrDb::COLUMN_TYPE_DATE || type == ZrDb::COLUMN_TYPE_TIME ||
        type == ZrDb::COLUMN_TYPE_DATE_TIME) {
        const ZrDbFieldRef& c = v.GetRef();
        if (type == ZrDb::COLUMN_TYPE_YEAR)
            return std::to_string(ZrDbValue::GetYear(c));
        std::snprintf(buffer, sizeof(buffer), "%04u-%02u-%02u %02u:%02u:%02u", ZrDbValue::GetYear(c),
                      ZrDbValue::GetMonth(c), ZrDbValue::GetDay(c), ZrDbValue::GetHour(c), ZrDbValue::GetMinute(c),
                      ZrDbValue::GetSecond(c));
        return buffer;
    }
    if (type == ZrDb::COLUMN_TYPE_FIXED_STRING || (type >= 209 && type <= 212))
        return std::string("\"") + (v.GetText8() ? v.GetText8() : "") + "\"";
    if (type == ZrDb::COLUMN_TYPE_FIXED_WSTRING || (type >= 225 && type <= 228)) {
        std::vector<char16_t> units(4096);
        u32 n = v.CopyText16(units.data(), static_cast<u32>(units.size()));
        return "\"" + Utf8(std::u16string(units.data(), n)) + "\"";
    }
    if (type == ZrDb::COLUMN_TYPE_FIXED_BINARY || (type >= 241 && type <= 244)) {
        u32 length = 0;
        const u8* bytes = v.GetBytes(&length);
        std::string out = "0x";
        for (u32 i = 0; bytes && i < length; ++i) {
            std::snprintf(buffer, sizeof(buffer), "%02x", bytes[i]);
            out += buffer;
        }
        return out;
    }
    if (IsSigned(type))
        std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(v.GetInt()));
    else
        std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(v.GetUint()));
    return buffer;
}

struct DumpContext
{
    const ZrDb* m_pDb;
    const ZrDbTable* m_pTable;
};

bool DumpRow(const ZrDbRowRef& row, void* userData)
{
    auto* context = static_cast<DumpContext*>(userData);
    u32 index = 0;
    ZrDb::FindRecordOwner(row.m_uRecord, &index);
    std::printf("    row %u:", index);
    for (u32 c = 0; c < context->m_pTable->GetColumnCount(); ++c) {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, context->m_pTable->GetColumn(c));
        std::printf(" %s=%s", context->m_pTable->GetColumn(c)->GetName(), ValueText(v, context->m_pDb).c_str());
    }
    std::printf("\n");
    return true;
}

int Dump(const char* path)
{
    std::string bytes;
    if (!ReadFile(path, &bytes)) {
        std::fprintf(stderr, "zrdb: cannot read %s\n", path);
        return 1;
    }
    ZrDb* db = ZrDb::Create();
    ZrMemStream stream(bytes.data(), bytes.size());
    u16 revision = 0;
    if (!db->Load(&stream, &revision)) {
        PrintLog();
        std::fprintf(stderr, "zrdb: %s is not a database image\n", path);
        ZrDb::Destroy(db);
        return 1;
    }
    std::printf("database %s: revision %u, %u tables\n", path, revision, db->GetTableCount());
    for (u32 t = 0; t < db->GetTableCount(); ++t) {
        const ZrDbTable* table = db->GetTable(t);
        std::printf("table %s: id 0x%08X, %u columns, %u rows, %u slots, record size %u\n", table->GetName(),
                    table->GetId(), table->GetColumnCount(), table->CountRecords(), table->GetSlotCount(),
                    table->GetRecordSize());
        for (u32 c = 0; c < table->GetColumnCount(); ++c) {
            const ZrDbColumn* column = table->GetColumn(c);
            std::printf("  column %s: type %u", column->GetName(), column->GetType());
            if (column->GetLength())
                std::printf(", length %u", column->GetLength());
            if (column->GetEnumText())
                std::printf(", enum \"%s\"", column->GetEnumText());
            if (column->GetType() == ZrDb::COLUMN_TYPE_REFERENCE && column->GetTargetTable())
                std::printf(", target %s", column->GetTargetTable()->GetName());
            std::printf("\n");
        }
        for (const ZrDbIndex* index : table->m_vIndexes)
            std::printf("  index on %s: kind %u, string mode %u\n", index->GetKeyColumn()->GetName(), index->GetKind(),
                        index->GetStringMode());
        DumpContext context{db, table};
        table->ForEachRecord(DumpRow, &context);
    }
    ZrDb::Destroy(db);
    return 0;
}

// ------------------------------------------------------------------------------------------------
// build
// ------------------------------------------------------------------------------------------------

class Builder
{
public:
    explicit Builder(ZrDb* db) : m_pDb(db) {}

    bool Run(const Element& root)
    {
        if (root.m_strName != "database")
            return Fail(root, "the root element must be <database>");
        // Tables and columns first, so that reference columns can name any table.
        for (const Element& e : root.m_vChildren) {
            if (e.m_strName != "table")
                return Fail(e, "only <table> elements may follow <database>");
            const char* name = e.Get("name");
            const char* large = e.Get("large");
            if (!name || !m_pDb->CreateTable(name, large && std::atoi(large) ? 0x0FFFFFFFu : 100))
                return Fail(e, "cannot make the table");
        }
        for (u32 t = 0; t < root.m_vChildren.size(); ++t) {
            if (!Columns(root.m_vChildren[t], m_pDb->GetTable(t)))
                return false;
        }
        for (u32 pass = 0; pass < 2; ++pass) {
            for (u32 t = 0; t < root.m_vChildren.size(); ++t) {
                if (!Rows(root.m_vChildren[t], m_pDb->GetTable(t), pass == 1))
                    return false;
            }
        }
        return true;
    }

private:
    bool Fail(const Element& e, const std::string& what)
    {
        std::fprintf(stderr, "zrdb: line %u: %s\n", e.m_uLine, what.c_str());
        return false;
    }

    bool Columns(const Element& table, ZrDbTable* t)
    {
        for (const Element& e : table.m_vChildren) {
            if (e.m_strName == "column") {
                const char* name = e.Get("name");
                const char* type = e.Get("type");
                ZrDbColumn* c = name && type ? t->AddColumn(name, static_cast<u16>(std::atoi(type))) : nullptr;
                if (!c)
                    return Fail(e, "cannot add the column");
                if (const char* length = e.Get("length"))
                    c->SetLength(static_cast<u32>(std::strtoul(length, nullptr, 10)));
                if (const char* target = e.Get("target")) {
                    i32 i = m_pDb->FindTable(target);
                    if (i < 0)
                        return Fail(e, std::string("no table ") + target);
                    c->SetTargetTable(m_pDb->GetTable(i));
                }
                if (const char* year = e.Get("baseYear"))
                    c->SetBaseYear(static_cast<u16>(std::atoi(year)));
                if (const char* text = e.Get("enum"))
                    c->SetEnumText(text);
                if (const char* f = e.Get("float")) {
                    f32 v = std::strtof(f, nullptr);
                    std::memcpy(&c->m_pDesc->m_uParam, &v, 4);
                }
                if (const char* text = e.Get("floatText"))
                    c->SetFloatText(text);
            } else if (e.m_strName == "index") {
                const char* column = e.Get("column");
                const char* kind = e.Get("kind");
                i32 i = column ? t->FindColumn(column) : -1;
                if (i < 0 || !kind || !t->AddIndex(t->GetColumn(i), static_cast<u32>(std::atoi(kind))))
                    return Fail(e, "cannot add the index");
            } else if (e.m_strName != "row")
                return Fail(e, "unknown element <" + e.m_strName + ">");
        }
        return true;
    }

    // Pass 0 makes the rows with every value but references; pass 1 sets the references.
    bool Rows(const Element& table, ZrDbTable* t, bool references)
    {
        u32 n = 0;
        for (const Element& e : table.m_vChildren) {
            if (e.m_strName != "row")
                continue;
            ZrDbRowRef row;
            if (references) {
                t->RecordOfRowIndex(&row, n);
            } else if (!t->NewRecord(&row))
                return Fail(e, "cannot make the row");
            ++n;
            for (const auto& [name, text] : e.m_vAttributes) {
                i32 c = t->FindColumn(name.c_str());
                if (c < 0)
                    return Fail(e, "no column " + name);
                u16 type = t->GetColumn(c)->GetType();
                bool isReference = type == ZrDb::COLUMN_TYPE_ANY_REFERENCE || type == ZrDb::COLUMN_TYPE_REFERENCE;
                if (isReference != references)
                    continue;
                ZrDbValue v;
                v.BindRecord(row.m_uRecord, t->GetColumn(c));
                if (!Set(&v, type, text))
                    return Fail(e, "bad value \"" + text + "\" for column " + name);
            }
        }
        return true;
    }

    bool Set(ZrDbValue* v, u16 type, const std::string& text)
    {
        if (text == "null")
            return v->SetNull();
        if (type == ZrDb::COLUMN_TYPE_FLOAT || type == ZrDb::COLUMN_TYPE_FLOAT_EXT)
            return v->SetFloat(std::strtof(text.c_str(), nullptr));
        if (type == ZrDb::COLUMN_TYPE_ANY_REFERENCE || type == ZrDb::COLUMN_TYPE_REFERENCE) {
            size_t colon = text.rfind(':');
            i32 t = colon == std::string::npos ? -1 : m_pDb->FindTable(text.substr(0, colon).c_str());
            ZrDbRowRef row;
            if (t < 0 || !m_pDb->GetTable(t)->RecordOfRowIndex(&row, std::strtoul(text.c_str() + colon + 1, nullptr, 10)))
                return false;
            return v->SetRecord(row.m_uRecord);
        }
        if (type == ZrDb::COLUMN_TYPE_YEAR || type == ZrDb::COLUMN_TYPE_DATE || type == ZrDb::COLUMN_TYPE_TIME ||
            type == ZrDb::COLUMN_TYPE_DATE_TIME) {
            u32 p[6] = {1, 1, 1, 0, 0, 0};
            std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
            if (type == ZrDb::COLUMN_TYPE_YEAR)
                return v->SetYear(p[0]);
            return v->SetDate(p[0], p[1], p[2], p[3], p[4], p[5]);
        }
        if (type == ZrDb::COLUMN_TYPE_FIXED_STRING || (type >= 209 && type <= 212))
            return v->SetText8(text.c_str());
        if (type == ZrDb::COLUMN_TYPE_FIXED_WSTRING || (type >= 225 && type <= 228))
            return v->SetText16(Utf16(text).c_str());
        if (type == ZrDb::COLUMN_TYPE_FIXED_BINARY || (type >= 241 && type <= 244)) {
            std::vector<u8> bytes;
            size_t i = text.compare(0, 2, "0x") == 0 ? 2 : 0;
            for (; i + 1 < text.size(); i += 2)
                bytes.push_back(static_cast<u8>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
            return v->SetBytes(bytes.data(), static_cast<u32>(bytes.size()));
        }
        if (type == ZrDb::COLUMN_TYPE_POINTER)
            return false;
        char* end = nullptr;
        if (IsSigned(type)) {
            long long x = std::strtoll(text.c_str(), &end, 0);
            return *end == 0 && v->SetInt(x);
        }
        unsigned long long x = std::strtoull(text.c_str(), &end, 0);
        return *end == 0 && v->SetUint(x);
    }

    ZrDb* m_pDb;
};

int Build(const char* description, const char* out)
{
    std::string text;
    if (!ReadFile(description, &text)) {
        std::fprintf(stderr, "zrdb: cannot read %s\n", description);
        return 1;
    }
    Element root;
    XmlReader reader(text);
    if (!reader.Parse(&root)) {
        std::fprintf(stderr, "zrdb: %s: %s\n", description, reader.GetError().c_str());
        return 1;
    }
    ZrDb* db = ZrDb::Create();
    Builder builder(db);
    int result = 1;
    ZrMemStream stream;
    if (!builder.Run(root))
        PrintLog();
    else if (!db->Save(&stream) || !WriteFile(out, stream.GetData(), stream.GetSize())) {
        PrintLog();
        std::fprintf(stderr, "zrdb: cannot write %s\n", out);
    } else
        result = 0;
    ZrDb::Destroy(db);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    ZrLogger::Create();
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return Build(argv[2], argv[3]);
    std::fprintf(stderr, "usage: zrdb dump FILE\n       zrdb build DESCRIPTION.xml OUT\n");
    return 2;
}
