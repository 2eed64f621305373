// ZrGomapAttributesMap: the planner's small typed dictionary, a name mapped to an ordered list of values (bools,
// numbers, texts, labels, objects, any reflected value). It is the data of planner messages and a scratch store for
// scripts; counted, so a message hands it on by reference. An object value of a named object is held weakly and
// reads null once the object is gone.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiArg.h"

#include <utility>
#include <vector>

class ZrRttiObject;
class ZrRttiVirtualObject;
struct ZrObjectWeakRef;

class ZrGomapAttributesMap : public ZrRefObject
{
public:
    ZrGomapAttributesMap() = default;
    ZrGomapAttributesMap(const ZrGomapAttributesMap& other) : ZrRefObject(), m_kNames(other.m_kNames) {}
    // Replaces the whole content; onto itself it changes nothing.
    ZrGomapAttributesMap& operator=(const ZrGomapAttributesMap& other);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Set writes element 0 (a new name gets a list of one value; a name whose list is empty is left alone); Get
    // reads element 0, or the kind's default when the name is absent, its list is empty or it holds another kind.
    void SetAttributeBool(ZrLabel8 name, bool value) { Set(name, Value::MakeBool(value)); }
    void SetAttributeNumber(ZrLabel8 name, f32 value) { Set(name, Value::MakeNumber(value)); }
    void SetAttributeString(ZrLabel8 name, const ZrString8& value) { Set(name, Value::MakeString(value)); }
    void SetAttributeLabel(ZrLabel8 name, ZrLabel8 value) { Set(name, Value::MakeLabel(value)); }
    // The object is neither owned nor counted; a named object (ZrObject) reads null once destroyed.
    void SetAttributeVirtual(ZrLabel8 name, ZrRttiVirtualObject* value) { Set(name, Value::MakeVirtual(value)); }
    bool GetAttributeBool(ZrLabel8 name) const { return GetAttributeBoolByIndex(name, 0); }
    f32 GetAttributeNumber(ZrLabel8 name) const { return GetAttributeNumberByIndex(name, 0); }
    ZrString8 GetAttributeString(ZrLabel8 name) const { return GetAttributeStringByIndex(name, 0); }
    ZrLabel8 GetAttributeLabel(ZrLabel8 name) const { return GetAttributeLabelByIndex(name, 0); }
    ZrRttiVirtualObject* GetAttributeVirtual(ZrLabel8 name) const { return GetAttributeVirtualByIndex(name, 0); }

    // Push appends (creating the name); Pop drops the last value and keeps the name, also with an empty list.
    void PushAttributeBool(ZrLabel8 name, bool value) { Push(name, Value::MakeBool(value)); }
    void PushAttributeNumber(ZrLabel8 name, f32 value) { Push(name, Value::MakeNumber(value)); }
    void PushAttributeString(ZrLabel8 name, const ZrString8& value) { Push(name, Value::MakeString(value)); }
    void PushAttributeLabel(ZrLabel8 name, ZrLabel8 value) { Push(name, Value::MakeLabel(value)); }
    void PushAttributeVirtual(ZrLabel8 name, ZrRttiVirtualObject* value) { Push(name, Value::MakeVirtual(value)); }
    void PopAttribute(ZrLabel8 name);

    // By index: only an existing element changes; never creates a name nor appends.
    void SetAttributeBoolByIndex(ZrLabel8 name, bool value, u32 index) { SetAt(name, Value::MakeBool(value), index); }
    void SetAttributeNumberByIndex(ZrLabel8 name, f32 value, u32 index)
    {
        SetAt(name, Value::MakeNumber(value), index);
    }
    void SetAttributeStringByIndex(ZrLabel8 name, const ZrString8& value, u32 index)
    {
        SetAt(name, Value::MakeString(value), index);
    }
    void SetAttributeLabelByIndex(ZrLabel8 name, ZrLabel8 value, u32 index)
    {
        SetAt(name, Value::MakeLabel(value), index);
    }
    void SetAttributeVirtualByIndex(ZrLabel8 name, ZrRttiVirtualObject* value, u32 index)
    {
        SetAt(name, Value::MakeVirtual(value), index);
    }
    bool GetAttributeBoolByIndex(ZrLabel8 name, u32 index) const;
    f32 GetAttributeNumberByIndex(ZrLabel8 name, u32 index) const;
    ZrString8 GetAttributeStringByIndex(ZrLabel8 name, u32 index) const;
    ZrLabel8 GetAttributeLabelByIndex(ZrLabel8 name, u32 index) const;
    ZrRttiVirtualObject* GetAttributeVirtualByIndex(ZrLabel8 name, u32 index) const;

    // Any variant, copied (a held object pointer counts as the variant counts it).
    void SetAttributeRtti(ZrLabel8 name, ZrRttiArg* value);
    // Element 0 as a variant; null when absent or empty. A typed element is viewed through a variant the map keeps
    // until its next change (an object there is not counted).
    ZrRttiArg* GetAttributeRtti(ZrLabel8 name) const;
    // A copy of the value as the named reflected type; nothing for a type the registry does not know.
    void SetAttributeGeneric(ZrLabel8 name, ZrRttiObject* value, const ZrString8& typeName);
    // Element 0 assigned into out as the named type: false (out untouched) when absent, empty, of an unknown type or
    // holding another type.
    bool FillAttributeGeneric(ZrLabel8 name, ZrRttiObject* out, const ZrString8& typeName) const;

    bool HasAttribute(ZrLabel8 name) const { return Find(name) != nullptr; }
    u32 GetAttributeCount(ZrLabel8 name) const;
    void RemoveAttribute(ZrLabel8 name) { Remove(name); }
    // The number of names removed, 0 or 1.
    u32 Remove(ZrLabel8 name);

private:
    enum EKind : u8
    {
        KIND_BOOL,
        KIND_NUMBER,
        KIND_STRING,
        KIND_LABEL,
        KIND_VIRTUAL,
        KIND_RTTI,
    };
    class Value
    {
    public:
        Value() = default;
        Value(const Value& other);
        Value& operator=(const Value& other);
        ~Value();

        static Value MakeBool(bool value);
        static Value MakeNumber(f32 value);
        static Value MakeString(const ZrString8& value);
        static Value MakeLabel(ZrLabel8 value);
        static Value MakeVirtual(ZrRttiVirtualObject* value);
        static Value MakeRtti(const ZrRttiArg& value);
        // The object, null once a named object is gone.
        ZrRttiVirtualObject* GetObject() const;
        // Refreshes the variant view of a typed value.
        ZrRttiArg* GetArg() const;

        EKind m_eKind = KIND_BOOL;
        bool m_bBool = false;
        f32 m_fNumber = 0.0f;
        ZrLabel8 m_kLabel;
        ZrString8 m_strText;

    private:
        // A plain object, or null when the object is named and held through its weak block.
        ZrRttiVirtualObject* m_pObject = nullptr;
        ZrObjectWeakRef* m_pWeak = nullptr;
        mutable ZrRttiArg m_kArg;
    };
    struct Entry
    {
        ZrLabel8 m_kName;
        std::vector<Value> m_kValues;
    };

    const Entry* Find(ZrLabel8 name) const;
    Entry* Find(ZrLabel8 name);
    // The element when present and of that kind, else null.
    const Value* Read(ZrLabel8 name, u32 index, EKind kind) const;
    void Set(ZrLabel8 name, Value value);
    void Push(ZrLabel8 name, Value value);
    void SetAt(ZrLabel8 name, Value value, u32 index);

    // Few names per map: a short list searched in order is quicker than hashing.
    std::vector<Entry> m_kNames;
};
