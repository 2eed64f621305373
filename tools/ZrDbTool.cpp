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
//       <row name="Harbour Town" founded="1900"/>  (attributes by column name; absent ones keep the default)
//     </table>
//   </database>
// Values: numbers in decimal, texts as UTF-8, byte arrays in hex ("0x" for an empty one), references as
// "Table:recordIndex", dates as "YYYY-MM-DD hh:mm:ss" (any trailing part may be left out), "null" for null.
// A text or byte array that its column cannot hold whole refuses the description.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "tools/ZrToolFiles.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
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

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF) to UTF-16LE with its mark; false at the first
// bad sequence, with its line.
bool Utf8ToUtf16Le(const std::string& in, size_t i, std::string* out, u32* line)
{
    static const u32 least[4] = {0, 0x80, 0x800, 0x10000};
    out->assign("\xFF\xFE");
    *line = 1;
    auto put = [out](u32 unit) {
        out->push_back(static_cast<char>(unit & 0xFF));
        out->push_back(static_cast<char>(unit >> 8));
    };
    while (i < in.size()) {
        u32 c = static_cast<u8>(in[i]);
        u32 extra = c < 0x80 ? 0 : c < 0xC2 ? 4 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF5 ? 3 : 4;
        if (extra > 3 || in.size() - i <= extra)
            return false;
        if (extra)
            c &= 0x3Fu >> extra;
        for (u32 k = 1; k <= extra; ++k) {
            u32 b = static_cast<u8>(in[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (b & 0x3F);
        }
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
        i += extra + 1;
        *line += c == '\n';
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else
            put(c);
    }
    return true;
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

std::string Utf8(const ZrStringBase16& s)
{
    return Utf8(std::u16string(s.CStr(), s.Length()));
}

bool IsNamed(const ZrXmlNode* e, const char* name)
{
    return Utf8(e->GetName()) == name;
}

// False when the element has no such attribute.
bool GetAttribute(const ZrXmlNode* e, const char* name, std::string* out)
{
    ZrString16 key;
    key.FromUtf8(name);
    ZrString16 value;
    if (!e->FindAttribute(key, value))
        return false;
    *out = Utf8(value);
    return true;
}

// Names an element for messages: the tree keeps no line numbers, so say where it sits instead.
std::string Where(const ZrXmlNode* e)
{
    std::string name = Utf8(e->GetName());
    const ZrXmlNode* parent = e->GetParent();
    if (!parent)
        return "<" + name + ">";
    std::string tableName;
    if (name == "table" && GetAttribute(e, "name", &tableName))
        return "table " + tableName;
    u32 position = 1;
    for (u32 i = 0; i < parent->GetChildCount() && parent->GetChild(i) != e; ++i)
        position += IsNamed(parent->GetChild(i), name.c_str());
    std::string where = "<" + name + "> " + std::to_string(position);
    if (parent->GetParent())
        where = Where(parent) + ", " + where;
    return where;
}

bool IsSigned(u16 type)
{
    return ZrDb::IsSignedIntegerType(type) || ZrDb::IsEnumType(type);
}

bool IsText8(u16 type)
{
    return type == ZrDb::COLUMN_TYPE_FIXED_STRING || ZrDb::IsNarrowTextType(type);
}

bool IsText16(u16 type)
{
    return type == ZrDb::COLUMN_TYPE_FIXED_WSTRING || ZrDb::IsWideTextType(type);
}

bool IsBytes(u16 type)
{
    return type == ZrDb::COLUMN_TYPE_FIXED_BINARY || ZrDb::IsByteArrayType(type);
}

//-----------------------------------------------------------------------------
// dump
//-----------------------------------------------------------------------------

std::string ValueText(const ZrDbValue& v, const ZrDb* db)
{
    if (v.IsNull())
        return "null";
    u16 type = v.GetColumn()->GetType();
    char buffer[64];
    if (ZrDb::IsFloatType(type)) {
        std::snprintf(buffer, sizeof(buffer), "%.9g", v.GetFloat());
        return buffer;
    }
    if (ZrDb::IsReferenceType(type)) {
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
    if (ZrDb::IsCalendarType(type)) {
        const ZrDbFieldRef& c = v.GetRef();
        if (type == ZrDb::COLUMN_TYPE_YEAR)
            return std::to_string(ZrDbValue::GetYear(c));
        std::snprintf(buffer, sizeof(buffer), "%04u-%02u-%02u %02u:%02u:%02u", ZrDbValue::GetYear(c),
                      ZrDbValue::GetMonth(c), ZrDbValue::GetDay(c), ZrDbValue::GetHour(c), ZrDbValue::GetMinute(c),
                      ZrDbValue::GetSecond(c));
        return buffer;
    }
    if (IsText8(type))
        return std::string("\"") + (v.GetText8() ? v.GetText8() : "") + "\"";
    if (IsText16(type)) {
        std::vector<char16_t> units(4096);
        u32 n = v.CopyText16(units.data(), static_cast<u32>(units.size()));
        // Appended in place: a literal added in front of a temporary string draws a false -Wrestrict from gcc.
        std::string out = "\"";
        out += Utf8(std::u16string(units.data(), n));
        out += '"';
        return out;
    }
    if (IsBytes(type)) {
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
    const char* reason = nullptr;
    if (!ZrToolReadFile(path, &bytes, &reason)) {
        std::fprintf(stderr, "zrdb: cannot read %s: %s\n", path, reason);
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
    // Bytes after the image are no part of it: a file that holds them is not the image the game would read.
    if (stream.GetPosition() != bytes.size()) {
        std::fprintf(stderr, "zrdb: %s holds %llu bytes after its database image\n", path,
                     static_cast<unsigned long long>(bytes.size() - stream.GetPosition()));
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

//-----------------------------------------------------------------------------
// build
//-----------------------------------------------------------------------------

class Builder
{
public:
    Builder(ZrDb* db, const char* description) : m_pDb(db), m_pDescription(description) {}

    bool Run(const ZrXmlNode* root)
    {
        if (!IsNamed(root, "database"))
            return Fail(root, "the root element must be <database>");
        // Tables and columns first, so that reference columns can name any table.
        for (u32 t = 0; t < root->GetChildCount(); ++t) {
            const ZrXmlNode* e = root->GetChild(t);
            if (!IsNamed(e, "table"))
                return Fail(e, "only <table> elements may follow <database>");
            std::string name, large;
            bool isLarge = GetAttribute(e, "large", &large) && std::atoi(large.c_str());
            if (!GetAttribute(e, "name", &name) || !m_pDb->CreateTable(name.c_str(), isLarge ? 0x0FFFFFFFu : 100))
                return Fail(e, "cannot make the table");
        }
        for (u32 t = 0; t < root->GetChildCount(); ++t) {
            if (!Columns(root->GetChild(t), m_pDb->GetTable(t)))
                return false;
        }
        for (u32 pass = 0; pass < 2; ++pass) {
            for (u32 t = 0; t < root->GetChildCount(); ++t) {
                if (!Rows(root->GetChild(t), m_pDb->GetTable(t), pass == 1))
                    return false;
            }
        }
        return true;
    }

private:
    bool Fail(const ZrXmlNode* e, const std::string& what)
    {
        std::fprintf(stderr, "zrdb: %s: %s: %s\n", m_pDescription, Where(e).c_str(), what.c_str());
        return false;
    }

    bool Columns(const ZrXmlNode* table, ZrDbTable* t)
    {
        for (u32 i = 0; i < table->GetChildCount(); ++i) {
            const ZrXmlNode* e = table->GetChild(i);
            std::string text;
            if (IsNamed(e, "column")) {
                std::string name, type;
                ZrDbColumn* c = GetAttribute(e, "name", &name) && GetAttribute(e, "type", &type)
                                    ? t->AddColumn(name.c_str(), static_cast<u16>(std::atoi(type.c_str())))
                                    : nullptr;
                if (!c)
                    return Fail(e, "cannot add the column");
                if (GetAttribute(e, "length", &text))
                    c->SetLength(static_cast<u32>(std::strtoul(text.c_str(), nullptr, 10)));
                if (GetAttribute(e, "target", &text)) {
                    i32 target = m_pDb->FindTable(text.c_str());
                    if (target < 0)
                        return Fail(e, "no table " + text);
                    c->SetTargetTable(m_pDb->GetTable(target));
                }
                if (GetAttribute(e, "baseYear", &text))
                    c->SetBaseYear(static_cast<u16>(std::atoi(text.c_str())));
                if (GetAttribute(e, "enum", &text))
                    c->SetEnumText(text.c_str());
                if (GetAttribute(e, "float", &text)) {
                    f32 v = std::strtof(text.c_str(), nullptr);
                    std::memcpy(&c->m_pDesc->m_uParam, &v, 4);
                }
                if (GetAttribute(e, "floatText", &text))
                    c->SetFloatText(text.c_str());
            } else if (IsNamed(e, "index")) {
                std::string column, kind;
                i32 c = GetAttribute(e, "column", &column) ? t->FindColumn(column.c_str()) : -1;
                if (c < 0 || !GetAttribute(e, "kind", &kind) ||
                    !t->AddIndex(t->GetColumn(c), static_cast<u32>(std::atoi(kind.c_str()))))
                    return Fail(e, "cannot add the index");
            } else if (!IsNamed(e, "row"))
                return Fail(e, "unknown element <" + Utf8(e->GetName()) + ">");
        }
        return true;
    }

    // Pass 0 makes the rows with every value but references; pass 1 sets the references.
    bool Rows(const ZrXmlNode* table, ZrDbTable* t, bool references)
    {
        u32 n = 0;
        for (u32 i = 0; i < table->GetChildCount(); ++i) {
            const ZrXmlNode* e = table->GetChild(i);
            if (!IsNamed(e, "row"))
                continue;
            ZrDbRowRef row;
            if (references) {
                if (!t->RecordOfRowIndex(&row, n))
                    return Fail(e, "the row is gone");
            } else if (!t->NewRecord(&row))
                return Fail(e, "cannot make the row");
            ++n;
            for (u32 a = 0; a < e->GetAttributeCount(); ++a) {
                const ZrXmlNode::Attribute* attribute = e->GetAttributeAt(a);
                std::string name = Utf8(attribute->m_strName);
                std::string text = Utf8(attribute->m_strValue);
                i32 c = t->FindColumn(name.c_str());
                if (c < 0)
                    return Fail(e, "no column " + name);
                u16 type = t->GetColumn(c)->GetType();
                if (ZrDb::IsReferenceType(type) != references)
                    continue;
                ZrDbValue v;
                v.BindRecord(row.m_uRecord, t->GetColumn(c));
                std::string why = "bad value \"" + text + "\"";
                if (!Set(&v, type, text, &why))
                    return Fail(e, "column " + name + ": " + why);
            }
        }
        return true;
    }

    // A text or byte array the column cannot hold whole is refused, never cut.
    static bool Fits(const ZrDbValue* v, size_t units, std::string* why)
    {
        u32 capacity = ZrDbValue::GetCapacity(v->GetColumn());
        if (units <= capacity)
            return true;
        *why = "the value takes " + std::to_string(units) + " units, the column holds " + std::to_string(capacity);
        return false;
    }

    // False for a value the column cannot take; `why` then says so when the generic reason would mislead.
    bool Set(ZrDbValue* v, u16 type, const std::string& text, std::string* why)
    {
        if (text == "null")
            return v->SetNull();
        if (ZrDb::IsFloatType(type))
            return v->SetFloat(std::strtof(text.c_str(), nullptr));
        if (ZrDb::IsReferenceType(type)) {
            size_t colon = text.rfind(':');
            i32 t = colon == std::string::npos ? -1 : m_pDb->FindTable(text.substr(0, colon).c_str());
            ZrDbRowRef row;
            if (t < 0 || !m_pDb->GetTable(t)->RecordOfRowIndex(&row, std::strtoul(text.c_str() + colon + 1, nullptr, 10)))
                return false;
            return v->SetRecord(row.m_uRecord);
        }
        if (ZrDb::IsCalendarType(type)) {
            u32 p[6] = {1, 1, 1, 0, 0, 0};
            std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
            if (type == ZrDb::COLUMN_TYPE_YEAR)
                return v->SetYear(p[0]);
            return v->SetDate(p[0], p[1], p[2], p[3], p[4], p[5]);
        }
        if ((IsText8(type) || IsText16(type)) && text.find('\0') != std::string::npos) {
            *why = "the text holds a character that cannot be stored";
            return false;
        }
        if (IsText8(type))
            return Fits(v, text.size(), why) && v->SetText8(text.c_str(), static_cast<u32>(text.size()));
        if (IsText16(type)) {
            std::u16string units = Utf16(text);
            return Fits(v, units.size(), why) && v->SetText16(units.c_str(), static_cast<u32>(units.size()));
        }
        if (IsBytes(type)) {
            size_t i = text.compare(0, 2, "0x") == 0 ? 2 : 0;
            if ((text.size() - i) % 2 || text.find_first_not_of("0123456789abcdefABCDEF", i) != std::string::npos)
                return false;
            std::vector<u8> bytes;
            for (; i < text.size(); i += 2)
                bytes.push_back(static_cast<u8>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
            // An empty array is a value, not null: the engine takes a missing pointer as null.
            static const u8 none = 0;
            return Fits(v, bytes.size(), why) &&
                   v->SetBytes(bytes.empty() ? &none : bytes.data(), static_cast<u32>(bytes.size()));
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
    const char* m_pDescription;
};

int Build(const char* description, const char* out)
{
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(description, &text, &reason)) {
        std::fprintf(stderr, "zrdb: cannot read %s: %s\n", description, reason);
        return 1;
    }
    // Descriptions are UTF-8 unless marked as UTF-16, with or without a mark; the reader would take an unmarked file
    // as one character per byte. Decoding strictly here also names the line of a bad sequence.
    if (text.compare(0, 2, "\xFF\xFE") != 0 && text.compare(0, 2, "\xFE\xFF") != 0) {
        std::string units;
        u32 line = 0;
        if (!Utf8ToUtf16Le(text, text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0, &units, &line)) {
            std::fprintf(stderr, "zrdb: %s: line %u: not valid UTF-8\n", description, line);
            return 1;
        }
        text.swap(units);
    }
    if (text.size() > ZrXmlReader::MAX_INPUT_BYTES) {
        std::fprintf(stderr, "zrdb: %s is too large\n", description);
        return 1;
    }
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), &line);
    if (!root) {
        PrintLog();
        std::fprintf(stderr, "zrdb: %s: line %u: not well-formed XML\n", description, line);
        return 1;
    }
    ZrDb* db = ZrDb::Create();
    Builder builder(db, description);
    int result = 1;
    ZrMemStream stream;
    if (!builder.Run(root.Get()))
        PrintLog();
    else if (!db->Save(&stream) ||
             !ZrToolWriteFile(out, std::vector<u8>(stream.GetData(), stream.GetData() + stream.GetSize()))) {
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
