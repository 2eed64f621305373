// ZrPhysXXml: the value syntax of physics scene files over the XML nodes; failures set the reader's error text.
#include "physics/ZrPhysXXml.h"

#include "core/ZrNumberText.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXEnums.h"
#include "physics/ZrPhysXStream.h"

namespace
{
const ZrConstString16 kId(u"id");

bool Fail(ZrPhysXStream& reader, const ZrString8& text)
{
    reader.SetErrorText(text);
    return false;
}

bool NotANumber(const ZrStringBase16& text, ZrPhysXStream& reader)
{
    return Fail(reader, ZrString8("Cannot parse \"%1\" as a number").Arg(ZrNarrow(text)));
}

// The normalised text's integer: false without a digit; a sign is reported, not applied.
bool ReadInteger(const ZrStringBase16& text, u64& magnitude, bool& negative)
{
    ZrString16 normal;
    ZrPhysXXml::NormalizeNumberText(text, normal);
    const char16_t* cursor = normal.CStr();
    return ZrParseInteger16(&cursor, &magnitude, &negative, 0);
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Calls piece(text) for every blank-separated piece; false as soon as one answers false.
template <typename F> bool ForEachPiece(const ZrStringBase16& text, F piece)
{
    const char16_t* p = text.CStr();
    const char16_t* end = p + text.Length();
    while (p < end) {
        while (p < end && IsBlank(*p))
            ++p;
        const char16_t* start = p;
        while (p < end && !IsBlank(*p))
            ++p;
        if (p > start && !piece(ZrString16(start, u32(p - start))))
            return false;
    }
    return true;
}

bool ParseFloats(const ZrStringBase16& text, f32* values, u32 count, const char* typeName, ZrPhysXStream& reader)
{
    ZrString16 normal;
    ZrPhysXXml::NormalizeNumberText(text, normal);
    if (ZrParseFloats16(normal.CStr(), values, count, count))
        return true;
    return Fail(reader, ZrString8("Cannot parse \"%1\" as a %2 value").Arg(ZrNarrow(text)).Arg(typeName));
}

bool TooMany(const ZrXmlNode* list, u32 maximum, ZrPhysXStream& reader)
{
    return Fail(reader, ZrString8("The <%1> node holds more than %2 values").Arg(ZrNarrow(list->GetName())).Arg(maximum));
}
} // namespace

bool ZrPhysXXml::SameText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    if (a.Length() != b.Length())
        return false;
    const char16_t* pa = a.CStr();
    const char16_t* pb = b.CStr();
    for (u32 i = 0; i < a.Length(); ++i)
        if (pa[i] != pb[i])
            return false;
    return true;
}

const ZrXmlNode* ZrPhysXXml::FindFirstChild(const ZrXmlNode* node, const ZrStringBase16& tag)
{
    for (u32 i = 0; node && i < node->GetChildCount(); ++i)
        if (SameText(node->GetChild(i)->GetName(), tag))
            return node->GetChild(i);
    return nullptr;
}

void ZrPhysXXml::NormalizeNumberText(const ZrStringBase16& source, ZrString16& destination)
{
    destination = source;
    destination.ReplaceAll(u"true", u"1");
    destination.ReplaceAll(u"false", u"0");
    // The largest float (3.402823466e+38) by its whole digits: the float reader scales an exponent form by
    // stepwise powers of ten, which round past the largest float to infinity and fail.
    destination.ReplaceAll(u"FLT_MAX", u"340282346638528859811704183484516925440");
    destination.ReplaceAll(u"FLT_MIN", u"-340282346638528859811704183484516925440");
}

bool ZrPhysXXml::ExpectTag(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader)
{
    if (SameText(node->GetName(), tag))
        return true;
    return Fail(reader,
                ZrString8("Found an unknown <%1> node, <%2> expected").Arg(ZrNarrow(node->GetName())).Arg(ZrNarrow(tag)));
}

bool ZrPhysXXml::GetId(const ZrXmlNode* node, ZrString16& id, ZrPhysXStream& reader)
{
    const ZrString16* value = node->FindAttributeValue(kId);
    if (!value)
        return Fail(reader, ZrString8("Cannot find a \"%1\" attribute in the <%2> node").Arg("id").Arg(ZrNarrow(node->GetName())));
    id = *value;
    return true;
}

bool ZrPhysXXml::GetStringAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& value,
                                    ZrPhysXStream& reader, bool bOptional)
{
    const ZrString16* text = node->FindAttributeValue(name);
    if (!text) {
        if (bOptional)
            return true;
        return Fail(reader, ZrString8("Cannot find a \"%1\" attribute in the <%2> node")
                                .Arg(ZrNarrow(name))
                                .Arg(ZrNarrow(node->GetName())));
    }
    value = ZrNarrow(*text);
    return true;
}

bool ZrPhysXXml::GetRequiredChild(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader,
                                  const ZrXmlNode*& child)
{
    child = FindFirstChild(node, tag);
    if (child)
        return true;
    return Fail(reader,
                ZrString8("Cannot find a <%1> child in the <%2> node").Arg(ZrNarrow(tag)).Arg(ZrNarrow(node->GetName())));
}

const ZrXmlNode* ZrPhysXXml::FindTypedChild(const ZrXmlNode* node, const ZrStringBase16& tag,
                                            const ZrStringBase16& field, ZrPhysXStream& reader, bool bRequired,
                                            bool& bFailed)
{
    bFailed = false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!SameText(child->GetName(), tag))
            continue;
        ZrString16 id;
        if (!GetId(child, id, reader)) {
            bFailed = true;
            return nullptr;
        }
        if (SameText(id, field))
            return child;
    }
    if (bRequired) {
        bFailed = true;
        Fail(reader, ZrString8("Cannot find a <%1> node with a \"%2\" id").Arg(ZrNarrow(tag)).Arg(ZrNarrow(field)));
    }
    return nullptr;
}

bool ZrPhysXXml::ParseBool(const ZrStringBase16& text, bool& value, ZrPhysXStream& reader)
{
    const ZrString16 whole(text);
    bool b = false;
    if (!ZrParseBool16(whole.CStr(), &b) || ZrText::Length(whole.CStr()) != whole.Length())
        return Fail(reader, ZrString8("Cannot parse \"%1\" as a boolean value").Arg(ZrNarrow(text)));
    value = b;
    return true;
}

bool ZrPhysXXml::ParseUInt32(const ZrStringBase16& text, u32& value, ZrPhysXStream& reader)
{
    u64 magnitude = 0;
    bool negative = false;
    if (!ReadInteger(text, magnitude, negative) || negative || magnitude > 0xFFFFFFFFull)
        return NotANumber(text, reader);
    value = u32(magnitude);
    return true;
}

bool ZrPhysXXml::ParseUInt16(const ZrStringBase16& text, u16& value, ZrPhysXStream& reader)
{
    u64 magnitude = 0;
    bool negative = false;
    if (!ReadInteger(text, magnitude, negative) || negative || magnitude > 0xFFFFull)
        return NotANumber(text, reader);
    value = u16(magnitude);
    return true;
}

bool ZrPhysXXml::ParseInt32(const ZrStringBase16& text, i32& value, ZrPhysXStream& reader)
{
    u64 magnitude = 0;
    bool negative = false;
    if (!ReadInteger(text, magnitude, negative) || magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return NotANumber(text, reader);
    value = negative ? i32(-i64(magnitude)) : i32(magnitude);
    return true;
}

bool ZrPhysXXml::ParseFloat(const ZrStringBase16& text, f32& value, ZrPhysXStream& reader)
{
    ZrString16 normal;
    NormalizeNumberText(text, normal);
    const char16_t* cursor = normal.CStr();
    f32 f = 0.0f;
    if (!ZrParseFloat16(&cursor, &f))
        return NotANumber(text, reader);
    value = f;
    return true;
}

bool ZrPhysXXml::ParseVec3(const ZrStringBase16& text, NxVec3& value, ZrPhysXStream& reader)
{
    f32 f[3];
    if (!ParseFloats(text, f, 3, "NxVec3", reader))
        return false;
    value = NxVec3{f[0], f[1], f[2]};
    return true;
}

bool ZrPhysXXml::ParseMat34(const ZrStringBase16& text, NxMat34& value, ZrPhysXStream& reader)
{
    f32 f[12];
    if (!ParseFloats(text, f, 12, "NxMat34", reader))
        return false;
    for (u32 i = 0; i < 9; ++i)
        value.m[i] = f[i];
    value.t = NxVec3{f[9], f[10], f[11]};
    return true;
}

bool ZrPhysXXml::ParseBounds3(const ZrStringBase16& text, NxBounds3& value, ZrPhysXStream& reader)
{
    f32 f[6];
    if (!ParseFloats(text, f, 6, "NxBounds3", reader))
        return false;
    value.min = NxVec3{f[0], f[1], f[2]};
    value.max = NxVec3{f[3], f[4], f[5]};
    return true;
}

bool ZrPhysXXml::ParseFloatList(const ZrXmlNode* list, std::vector<f32>& values, u32 uMaximum, ZrPhysXStream& reader)
{
    values.clear();
    return ForEachPiece(list->GetText(), [&](const ZrString16& piece) {
        if (values.size() >= uMaximum)
            return TooMany(list, uMaximum, reader);
        const char16_t* cursor = piece.CStr();
        f32 f = 0.0f;
        if (!ZrParseFloat16(&cursor, &f))
            return Fail(reader, ZrString8("Cannot parse \"%1\" as a number while reading a <%2> node")
                                    .Arg(ZrNarrow(piece))
                                    .Arg(ZrNarrow(list->GetName())));
        values.push_back(f);
        return true;
    });
}

bool ZrPhysXXml::ParseIndexList(const ZrXmlNode* list, std::vector<u32>& values, u32 uMaximum, ZrPhysXStream& reader)
{
    values.clear();
    return ForEachPiece(list->GetText(), [&](const ZrString16& piece) {
        if (values.size() >= uMaximum)
            return TooMany(list, uMaximum, reader);
        const char16_t* cursor = piece.CStr();
        u64 magnitude = 0;
        bool negative = false;
        if (piece.CStr()[0] == u'+' || piece.CStr()[0] == u'-' ||
            !ZrParseInteger16(&cursor, &magnitude, &negative, 0) || magnitude > 0xFFFFFFFFull)
            return Fail(reader, ZrString8("Cannot parse \"%1\" as a number while reading a <%2> node")
                                    .Arg(ZrNarrow(piece))
                                    .Arg(ZrNarrow(list->GetName())));
        values.push_back(u32(magnitude));
        return true;
    });
}

bool ZrPhysXXml::ReadGroupsMask(const ZrXmlNode* node, NxGroupsMask& mask, ZrPhysXStream& reader)
{
    static const ZrConstString16 kNames[4] = {ZrConstString16(u"bits0"), ZrConstString16(u"bits1"),
                                              ZrConstString16(u"bits2"), ZrConstString16(u"bits3")};
    u32* words[4] = {&mask.bits0, &mask.bits1, &mask.bits2, &mask.bits3};
    for (u32 i = 0; i < 4; ++i) {
        const ZrString16* text = node->FindAttributeValue(kNames[i]);
        if (text && !ParseUInt32(*text, *words[i], reader))
            return false;
    }
    return true;
}

bool ZrPhysXXml::ReadSceneLimits(const ZrXmlNode* node, NxSceneLimits& limits, ZrPhysXStream& reader)
{
    static const ZrConstString16 kNames[5] = {ZrConstString16(u"maxNbActors"), ZrConstString16(u"maxNbBodies"),
                                              ZrConstString16(u"maxNbStaticShapes"),
                                              ZrConstString16(u"maxNbDynamicShapes"), ZrConstString16(u"maxNbJoints")};
    u32* fields[5] = {&limits.maxNbActors, &limits.maxNbBodies, &limits.maxNbStaticShapes, &limits.maxNbDynamicShapes,
                      &limits.maxNbJoints};
    for (u32 i = 0; i < 5; ++i) {
        const ZrXmlNode* child = nullptr;
        if (!GetRequiredChild(node, kNames[i], reader, child) || !ParseUInt32(child->GetText(), *fields[i], reader))
            return false;
    }
    return true;
}

bool ZrPhysXXml::ReadSdkHardwareLimits(const ZrXmlNode* node, u32 values[3], ZrPhysXStream& reader)
{
    static const ZrConstString16 kNames[3] = {ZrConstString16(u"hwPageSize"), ZrConstString16(u"hwPageMax"),
                                              ZrConstString16(u"hwConvexMax")};
    for (u32 i = 0; i < 3; ++i) {
        const ZrXmlNode* child = nullptr;
        if (!GetRequiredChild(node, kNames[i], reader, child) || !ParseUInt32(child->GetText(), values[i], reader))
            return false;
    }
    return true;
}

bool ZrPhysXXml::ReadClothVertexFlags(const ZrXmlNode* node, std::vector<u32>& flags, ZrPhysXStream& reader)
{
    const ZrXmlNode* child = nullptr;
    if (!GetRequiredChild(node, ZrConstString16(u"vertexFlags"), reader, child))
        return false;
    flags.clear();
    return ForEachPiece(child->GetText(), [&](const ZrString16& piece) {
        u32 value = 0;
        if (!ZrPhysXEnums::Parse(ZrPhysXEnums::NX_CLOTH_VERTEX_FLAGS, piece, value, reader))
            return false;
        flags.push_back(value);
        return true;
    });
}

bool ZrPhysXXml::RejectUnsupportedChild(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!SameText(child->GetName(), tag))
            continue;
        if (child->GetAttributeCount() > 0 || child->GetChildCount() > 0 || !child->GetText().IsEmpty())
            return Fail(reader, ZrString8("Cannot parse a <%1> child of a <%2> node: not supported")
                                    .Arg(ZrNarrow(tag))
                                    .Arg(ZrNarrow(node->GetName())));
    }
    return true;
}

bool ZrPhysXXml::ReadActorGroupPair(const ZrXmlNode* node, NxActorGroupPair& pair, ZrPhysXStream& reader)
{
    if (!ExpectTag(node, ZrConstString16(u"NxActorGroupPair"), reader))
        return false;
    pair = NxActorGroupPair();
    static const ZrConstString16 kGroups[2] = {ZrConstString16(u"group0"), ZrConstString16(u"group1")};
    u16* groups[2] = {&pair.group0, &pair.group1};
    for (u32 i = 0; i < 2; ++i) {
        const ZrString16* text = node->FindAttributeValue(kGroups[i]);
        if (!text)
            return Fail(reader, ZrString8("Cannot find a \"%1\" attribute in the <%2> node")
                                    .Arg(ZrNarrow(kGroups[i]))
                                    .Arg(ZrNarrow(node->GetName())));
        if (!ParseUInt16(*text, *groups[i], reader))
            return false;
    }
    bool bFailed = false;
    const ZrXmlNode* flags = FindTypedChild(node, ZrConstString16(u"NxContactPairFlag"), ZrConstString16(u"flags"),
                                            reader, true, bFailed);
    return flags && ZrPhysXEnums::ParseFlags(ZrPhysXEnums::NX_CONTACT_PAIR_FLAG, flags, pair.flags, reader);
}
