// ZrPhysXXml: the elementary values of physics scene files: tag, id, attribute and child lookups, booleans,
// numbers (after the normalisation of "true", "false", "FLT_MAX" and "FLT_MIN"), vectors, 3 x 4 matrices, bounds,
// lists, and the composite values (groups masks, scene and hardware limits, cloth vertex flags, group pairs).
// Every failure stores one message in the reader's error text and answers false; nothing is logged here. Outputs
// are written only on success unless an operation says otherwise.
#pragma once

#include "core/ZrString.h"
#include "platform/physics/ZrPhysXSdk.h"

#include <vector>

class ZrPhysXStream;
class ZrXmlNode;

class ZrPhysXXml
{
public:
    // Exact comparison: lengths first, then unit by unit.
    static bool SameText(const ZrStringBase16& a, const ZrStringBase16& b);
    // The first child element of the tag, in document order, or null.
    static const ZrXmlNode* FindFirstChild(const ZrXmlNode* node, const ZrStringBase16& tag);

    static void NormalizeNumberText(const ZrStringBase16& source, ZrString16& destination);

    static bool ExpectTag(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader);
    static bool GetId(const ZrXmlNode* node, ZrString16& id, ZrPhysXStream& reader);
    // An absent optional attribute leaves the output as it was and succeeds.
    static bool GetStringAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& value,
                                   ZrPhysXStream& reader, bool bOptional = false);
    static bool GetRequiredChild(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader,
                                 const ZrXmlNode*& child);
    // The first child of the type tag whose "id" is the field; a child of the tag without "id" fails. None found:
    // null, and with bRequired "Cannot find a <tag> node with a "field" id".
    static const ZrXmlNode* FindTypedChild(const ZrXmlNode* node, const ZrStringBase16& tag,
                                           const ZrStringBase16& field, ZrPhysXStream& reader, bool bRequired,
                                           bool& bFailed);
    static void ReadWideText(ZrString16& out, const ZrStringBase16& text) { out = text; }
    static void ReadText(ZrString8& out, const ZrStringBase16& text) { out = ZrNarrow(text); }

    static bool ParseBool(const ZrStringBase16& text, bool& value, ZrPhysXStream& reader);
    static bool ParseUInt32(const ZrStringBase16& text, u32& value, ZrPhysXStream& reader);
    static bool ParseUInt16(const ZrStringBase16& text, u16& value, ZrPhysXStream& reader);
    static bool ParseInt32(const ZrStringBase16& text, i32& value, ZrPhysXStream& reader);
    static bool ParseFloat(const ZrStringBase16& text, f32& value, ZrPhysXStream& reader);
    static bool ParseVec3(const ZrStringBase16& text, NxVec3& value, ZrPhysXStream& reader);
    static bool ParseMat34(const ZrStringBase16& text, NxMat34& value, ZrPhysXStream& reader);
    static bool ParseBounds3(const ZrStringBase16& text, NxBounds3& value, ZrPhysXStream& reader);
    // Lists cut at blanks, not normalised; at most uMaximum pieces (a bound the caller draws from the text
    // present and its own limits), each a float or an unsigned integer without sign. The list element's tag names
    // it in the message.
    static bool ParseFloatList(const ZrXmlNode* list, std::vector<f32>& values, u32 uMaximum, ZrPhysXStream& reader);
    static bool ParseIndexList(const ZrXmlNode* list, std::vector<u32>& values, u32 uMaximum, ZrPhysXStream& reader);

    // Composite values: fields read before a failure keep their values.
    static bool ReadGroupsMask(const ZrXmlNode* node, NxGroupsMask& mask, ZrPhysXStream& reader);
    static bool ReadSceneLimits(const ZrXmlNode* node, NxSceneLimits& limits, ZrPhysXStream& reader);
    static bool ReadSdkHardwareLimits(const ZrXmlNode* node, u32 values[3], ZrPhysXStream& reader);
    static bool ReadClothVertexFlags(const ZrXmlNode* node, std::vector<u32>& flags, ZrPhysXStream& reader);
    static bool RejectUnsupportedChild(const ZrXmlNode* node, const ZrStringBase16& tag, ZrPhysXStream& reader);
    static bool ReadActorGroupPair(const ZrXmlNode* node, NxActorGroupPair& pair, ZrPhysXStream& reader);
};
