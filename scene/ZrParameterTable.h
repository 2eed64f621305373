// ZrParameterTable: named text parameters that a description's texts refer to as ${name}, so one description can be
// instantiated with different values.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptSymbolTable.h"

class ZrErrorContext;

class ZrParameterTable : public ZrRefObject
{
public:
    ZrParameterTable() = default;
    ZrParameterTable(const ZrParameterTable& other);
    ZrParameterTable& operator=(const ZrParameterTable& other);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Stores or replaces the value of name (exact, case-sensitive).
    void SetParam(const ZrString8& name, const ZrString16& value);
    // False, with "Cannot find the parameter \"%1\"" reported to context (when given), for an unknown name.
    bool GetParam(const ZrStringBase8& name, ZrString16* value, ZrErrorContext* context) const;
    u32 GetCount() const { return static_cast<u32>(m_kParams.size()); }
    void Clear() { m_kParams.clear(); }
    // call(name, value) for every parameter, in the table's order.
    template <class Call>
    void ForEach(Call&& call) const
    {
        for (const auto& entry : m_kParams)
            call(entry.first, entry.second);
    }

    // Replaces every ${name} of text by its value, values expanded in turn. False when a name is unknown or the
    // number of replacements reaches ZR_PARAMETER_TABLE_MAX_RECURSION (the error goes to context); text is then
    // partly expanded. unexpanded, when given, receives the text as it was before the first replacement.
    virtual bool Expand(ZrString16& text, ZrErrorContext* context, ZrString16* unexpanded = nullptr) const;

private:
    // Both take views, so that a look-up needs no string of its own.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(const ZrStringBase8& name) const { return ZrLabel8::HashNameN(name.CStr(), name.Length()); }
    };
    struct NameEqual
    {
        using is_transparent = void;
        bool operator()(const ZrStringBase8& a, const ZrStringBase8& b) const;
    };
    using Map = std::unordered_map<ZrString8, ZrString16, NameHash, NameEqual,
                                   ZrScriptStlAllocator<std::pair<const ZrString8, ZrString16>>>;
    Map m_kParams;
};

// The number of replacements at which an expansion gives up (a value that refers to itself would never end).
extern u32 g_uParameterTableMaxRecursion;
