// ZrGomapAttributesMap: the planner's small typed dictionary, a name mapped to an ordered list of values (bools,
// numbers, texts, labels, objects). It is the data of planner messages and a scratch store for scripts; counted, so
// a message hands it on by reference.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <utility>
#include <vector>

class ZrRttiVirtualObject;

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
    // The object is neither owned nor counted.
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
    };
    struct Value
    {
        EKind m_eKind = KIND_BOOL;
        bool m_bBool = false;
        f32 m_fNumber = 0.0f;
        ZrLabel8 m_kLabel;
        ZrString8 m_strText;
        ZrRttiVirtualObject* m_pObject = nullptr;

        static Value Make(EKind kind)
        {
            Value made;
            made.m_eKind = kind;
            return made;
        }
        static Value MakeBool(bool value) { return Make(KIND_BOOL).With(&Value::m_bBool, value); }
        static Value MakeNumber(f32 value) { return Make(KIND_NUMBER).With(&Value::m_fNumber, value); }
        static Value MakeString(const ZrString8& value) { return Make(KIND_STRING).With(&Value::m_strText, value); }
        static Value MakeLabel(ZrLabel8 value) { return Make(KIND_LABEL).With(&Value::m_kLabel, value); }
        static Value MakeVirtual(ZrRttiVirtualObject* value)
        {
            return Make(KIND_VIRTUAL).With(&Value::m_pObject, value);
        }
        template <class T>
        Value With(T Value::*member, const T& value) &&
        {
            this->*member = value;
            return std::move(*this);
        }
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
