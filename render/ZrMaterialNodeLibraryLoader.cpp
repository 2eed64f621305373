// ZrMaterialNodeLibraryLoader: the reader of material node library XML files; every failure goes to the collector
// once, with its placeholders filled, and stops the load.
#include "render/ZrMaterialNodeLibraryLoader.h"

#include "core/ZrText.h"
#include "core/ZrXmlDocManager.h"

namespace
{
// The shared name table of the reader's elements and attributes.
const char16_t* const LIBRARY = u"library";
const char16_t* const VERSION = u"version";
const char16_t* const FRAGMENT = u"fragment";
const char16_t* const NAME = u"name";
const char16_t* const TYPE = u"type";
const char16_t* const INPUTS = u"inputs";
const char16_t* const OUTPUTS = u"outputs";
const char16_t* const CODE = u"code";
const char16_t* const DESC = u"desc";
const char16_t* const RESOURCE = u"resource";
const char16_t* const SEMANTIC = u"semantic";
const char16_t* const LABEL = u"label";
const char16_t* const VARIABLE = u"variable";
const char16_t* const DEFAULT = u"default";
const char16_t* const COUNT = u"count";
const char16_t* const LANG = u"lang";
const char16_t* const PLATFORM = u"platform";
const char16_t* const TARGET = u"target";

bool Fail(ZrMaterialNodeLibraryCollector& collector, const ZrString8& text)
{
    collector.ReportError(text);
    return false;
}

// The whole text as an unsigned number of at most the limit.
bool ParseUnsigned(const ZrString16& text, u64 limit, u32& value)
{
    const char16_t* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (text.Length() == 0 || !ZrParseInteger16(&cursor, &magnitude, &negative, 10) || *cursor != 0 || negative ||
        magnitude > limit)
        return false;
    value = u32(magnitude);
    return true;
}

// The attribute as an engine text when present; absent attributes leave the field as it is.
template <class Setter>
void TakeText(const ZrXmlNode* element, const char16_t* name, Setter set)
{
    ZrString16 value;
    if (element->GetAttribute(name, value))
        set(EnFixedString(ZrNarrow(value).CStr()));
}

bool ReadResources(ZrMaterialNodeLibraryCollector& collector, const ZrXmlNode* element, EnMaterialNode* node,
                   bool inputs)
{
    const ZrString8 elementName = ZrNarrow(element->GetName());
    if (element->GetChildCount() == 0)
        return Fail(collector, ZrString8("\"%1\" node has no children").Arg(elementName));
    for (u32 i = 0; i < element->GetChildCount(); ++i) {
        const ZrXmlNode* child = element->GetChild(i);
        if (!(child->GetName() == RESOURCE))
            return Fail(collector, ZrString8("Invalid child node for \"%1\" node, only valid type is \"%2\"")
                                       .Arg(elementName)
                                       .Arg("resource"));
        EnPointer<EnMaterialResource> resource(new EnMaterialResource);
        TakeText(child, TYPE, [&](const EnFixedString& k) { resource->SetType(k); });
        TakeText(child, SEMANTIC, [&](const EnFixedString& k) { resource->SetSemantic(k); });
        TakeText(child, LABEL, [&](const EnFixedString& k) { resource->SetLabel(k); });
        TakeText(child, VARIABLE, [&](const EnFixedString& k) { resource->SetVariable(k); });
        TakeText(child, DEFAULT, [&](const EnFixedString& k) { resource->SetDefaultValue(k); });
        ZrString16 count;
        if (child->GetAttribute(COUNT, count)) {
            u32 value = 0;
            if (!ParseUnsigned(count, 0xFFFFFFFFull, value))
                return Fail(collector, ZrString8("Invalid value for variable attribute"));
            resource->SetCount(value);
        }
        if (inputs)
            node->InsertInputResource(resource);
        else
            node->InsertOutputResource(resource);
    }
    return true;
}

bool ReadFragment(ZrMaterialNodeLibraryCollector& collector, const ZrXmlNode* element, EnMaterialNodeLibrary* library)
{
    EnPointer<EnMaterialFragmentNode> fragment(new EnMaterialFragmentNode);
    TakeText(element, NAME, [&](const EnFixedString& k) { fragment->SetName(k); });
    TakeText(element, TYPE, [&](const EnFixedString& k) { fragment->SetType(k); });
    if (element->GetChildCount() == 0)
        return Fail(collector, ZrString8("Fragment node does not have any child"));
    for (u32 i = 0; i < element->GetChildCount(); ++i) {
        const ZrXmlNode* child = element->GetChild(i);
        const ZrString16& name = child->GetName();
        if (name == INPUTS || name == OUTPUTS) {
            if (!ReadResources(collector, child, fragment, name == INPUTS))
                return false;
        } else if (name == CODE) {
            if (child->GetChildCount() != 0)
                return Fail(collector, ZrString8("Code node has children nodes"));
            EnPointer<EnMaterialCodeBlock> block(new EnMaterialCodeBlock);
            TakeText(child, LANG, [&](const EnFixedString& k) { block->SetLanguage(k); });
            TakeText(child, PLATFORM, [&](const EnFixedString& k) { block->SetPlatform(k); });
            TakeText(child, TARGET, [&](const EnFixedString& k) { block->SetTarget(k); });
            block->SetText(ZrNarrow(child->GetText()).CStr());
            fragment->AddCodeBlock(block);
        } else if (name == DESC) {
            if (child->GetChildCount() != 0)
                return Fail(collector, ZrString8("Desc node has children nodes"));
            fragment->SetDescription(ZrNarrow(child->GetText()).CStr());
        } else {
            return Fail(collector, ZrString8("Invalid child node \"%1\" for fragment node; valid options are \"%2\", "
                                             "\"%3\", \"%4\" or \"%5\"")
                                       .Arg(ZrNarrow(name))
                                       .Arg("inputs")
                                       .Arg("outputs")
                                       .Arg("code")
                                       .Arg("desc"));
        }
    }
    library->AddNode(fragment);
    return true;
}
} // namespace

bool LoadMaterialNodeLibrary(ZrMaterialNodeLibraryCollector& collector, const ZrPath& path)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root)
        return Fail(collector, ZrString8("Could not load document from \"%1\"").Arg(path.ToString16()));
    if (!(root->GetName() == LIBRARY))
        return Fail(collector, ZrString8("Document root is not a \"%1\" node").Arg("library"));
    u32 version = 0;
    ZrString16 versionText;
    if (root->GetAttribute(VERSION, versionText) && !ParseUnsigned(versionText, 0xFFFF, version))
        return Fail(collector, ZrString8("Invalid value for attribute \"%1\"").Arg("version"));
    EnMaterialNodeLibrary* library = new EnMaterialNodeLibrary(u16(version));
    collector.AddLibrary(library);
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* child = root->GetChild(i);
        if (child->GetName() == FRAGMENT && !ReadFragment(collector, child, library))
            return false;
    }
    return true;
}

EnPointer<EnMaterialNodeLibrary> ZrLoadMaterialNodeLibraryFile(const char* path)
{
    ZrString16 wide;
    wide.FromString8(ZrConstString8(path ? path : ""));
    ZrMaterialNodeLibraryCollector collector;
    if (!LoadMaterialNodeLibrary(collector, ZrPath(wide)))
        return EnPointer<EnMaterialNodeLibrary>();
    return EnPointer<EnMaterialNodeLibrary>(collector.GetLibrary(0));
}
