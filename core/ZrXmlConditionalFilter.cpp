// ZrXmlConditionalFilter: condition tests with their operators, the in-place filter walk, and the core conditions.
#include "core/ZrXmlConditionalFilter.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"

#include <new>

namespace
{
enum EOperator
{
    OP_EQUAL,
    OP_NOT_EQUAL,
    OP_LESS,
    OP_LESS_EQUAL,
    OP_GREATER,
    OP_GREATER_EQUAL,
    OP_INVALID,
};

// Reads the operator at the start of the text; "=" alone and "!" alone are invalid.
EOperator ReadOperator(const char16_t*& p, const char16_t* end)
{
    const char16_t c0 = p < end ? p[0] : 0;
    const char16_t c1 = p + 1 < end ? p[1] : 0;
    if (c0 == u'<' && c1 == u'=') {
        p += 2;
        return OP_LESS_EQUAL;
    }
    if (c0 == u'>' && c1 == u'=') {
        p += 2;
        return OP_GREATER_EQUAL;
    }
    if (c0 == u'<') {
        p += 1;
        return OP_LESS;
    }
    if (c0 == u'>') {
        p += 1;
        return OP_GREATER;
    }
    if (c0 == u'!') {
        if (c1 != u'=')
            return OP_INVALID;
        p += 2;
        return OP_NOT_EQUAL;
    }
    if (c0 == u'=') {
        if (c1 != u'=')
            return OP_INVALID;
        p += 2;
        return OP_EQUAL;
    }
    return OP_EQUAL;
}

// The condition's value on the left.
template <typename T> bool Compare(T value, EOperator op, T number)
{
    switch (op) {
    case OP_EQUAL: return value == number;
    case OP_NOT_EQUAL: return value != number;
    case OP_LESS: return value < number;
    case OP_LESS_EQUAL: return value <= number;
    case OP_GREATER: return value > number;
    case OP_GREATER_EQUAL: return value >= number;
    default: return false;
    }
}

// Any part of one list equal to any part of the other.
bool SetsShare(const ZrStringBase16& a, const ZrStringBase16& b)
{
    u32 startA = 0;
    for (;;) {
        u32 stopA = startA;
        while (stopA < a.m_uLength && a.m_pText[stopA] != ZrXmlConditionalFilter::SET_SEPARATOR)
            ++stopA;
        const ZrConstString16 partA(a.m_pText + startA, stopA - startA);
        u32 startB = 0;
        for (;;) {
            u32 stopB = startB;
            while (stopB < b.m_uLength && b.m_pText[stopB] != ZrXmlConditionalFilter::SET_SEPARATOR)
                ++stopB;
            if (ZrSameText(partA, ZrConstString16(b.m_pText + startB, stopB - startB)))
                return true;
            if (stopB >= b.m_uLength)
                break;
            startB = stopB + 1;
        }
        if (stopA >= a.m_uLength)
            return false;
        startA = stopA + 1;
    }
}
} // namespace

ZrXmlConditionalFilter::ZrXmlConditionalFilter() : m_strIfName(u"if"), m_strIfNotName(u"ifnot") {}

ZrXmlConditionalFilter::~ZrXmlConditionalFilter()
{
    ClearConditions();
    ZrAllocator::Free(m_pConditions);
}

void ZrXmlConditionalFilter::ClearConditions()
{
    for (u32 i = 0; i < m_uCount; ++i)
        m_pConditions[i].~Condition();
    m_uCount = 0;
}

const ZrXmlConditionalFilter::Condition* ZrXmlConditionalFilter::FindCondition(const ZrStringBase16& name) const
{
    for (u32 i = 0; i < m_uCount; ++i)
        if (ZrSameText(m_pConditions[i].m_strName, name))
            return &m_pConditions[i];
    return nullptr;
}

ZrXmlConditionalFilter::Condition* ZrXmlConditionalFilter::Add(const ZrStringBase16& name, EKind kind)
{
    Condition* c = const_cast<Condition*>(FindCondition(name));
    if (!c) {
        if (m_uCount == m_uCapacity) {
            const u32 capacity = m_uCapacity ? m_uCapacity * 2 : 8;
            Condition* grown = static_cast<Condition*>(ZrAllocator::Alloc(capacity * sizeof(Condition), alignof(Condition)));
            for (u32 i = 0; i < m_uCount; ++i) {
                new (&grown[i]) Condition(static_cast<Condition&&>(m_pConditions[i]));
                m_pConditions[i].~Condition();
            }
            ZrAllocator::Free(m_pConditions);
            m_pConditions = grown;
            m_uCapacity = capacity;
        }
        c = new (&m_pConditions[m_uCount++]) Condition();
        c->m_strName = name;
    }
    c->m_eKind = kind;
    return c;
}

void ZrXmlConditionalFilter::AddStringCondition(const ZrStringBase16& name, const char* value)
{
    Add(name, KIND_SET)->m_strValue.FromString8(ZrConstString8(value));
}

void ZrXmlConditionalFilter::AddListCondition(const ZrStringBase16& name, const char* value)
{
    Add(name, KIND_LIST)->m_strValue.FromString8(ZrConstString8(value));
}

void ZrXmlConditionalFilter::AddIntCondition(const ZrStringBase16& name, u32 value)
{
    Add(name, KIND_INTEGER)->m_uValue = value;
}

void ZrXmlConditionalFilter::AddFloatCondition(const ZrStringBase16& name, f32 value)
{
    Add(name, KIND_FLOAT)->m_fValue = value;
}

void ZrXmlConditionalFilter::AddBoolCondition(const ZrStringBase16& name, bool value)
{
    Add(name, KIND_BOOL)->m_bValue = value;
}

bool ZrXmlConditionalFilter::Test(const Condition& condition, const ZrStringBase16& text)
{
    // The number parsers stop at a zero unit; the text's own end is checked against the counted length.
    const ZrString16 copy(text);
    const char16_t* p = copy.CStr();
    const char16_t* end = p + copy.Length();
    switch (condition.m_eKind) {
    case KIND_SET:
        return SetsShare(condition.m_strValue, text);
    case KIND_LIST:
        return condition.m_strValue.Length() != 0 && text.m_uLength != 0 && SetsShare(condition.m_strValue, text);
    case KIND_INTEGER: {
        const EOperator op = ReadOperator(p, end);
        if (op == OP_INVALID)
            return false;
        const char16_t* q = p;
        while (q < end && (*q == u' ' || *q == u'\t'))
            ++q;
        if (q < end && (*q == u'-' || *q == u'+'))
            return false;
        u64 magnitude = 0;
        bool negative = false;
        if (!ZrParseInteger16(&p, &magnitude, &negative, 0) || p != end || negative || magnitude > 0xFFFFFFFFull)
            return false;
        return Compare<u32>(condition.m_uValue, op, static_cast<u32>(magnitude));
    }
    case KIND_FLOAT: {
        const EOperator op = ReadOperator(p, end);
        if (op == OP_INVALID)
            return false;
        f32 number = 0.0f;
        if (!ZrParseFloat16(&p, &number) || p != end)
            return false;
        return Compare<f32>(condition.m_fValue, op, number);
    }
    case KIND_BOOL:
        return ZrText::CompareNoCaseCounted(copy.CStr(), copy.Length(), condition.m_bValue ? u"TRUE" : u"FALSE",
                                            condition.m_bValue ? 4 : 5) == 0;
    }
    return false;
}

ZrXmlConditionalFilter::EResult ZrXmlConditionalFilter::Evaluate(const ZrXmlNode* element) const
{
    const bool positive = ZrSameText(element->GetName(), m_strIfName);
    if (!positive && !ZrSameText(element->GetName(), m_strIfNotName))
        return RESULT_NOT_CONDITION;
    // Every name is looked up before any test, so an element naming an unknown condition is always kept and
    // reported, whatever its other conditions say.
    for (u32 i = 0; i < element->GetAttributeCount(); ++i) {
        const ZrXmlNode::Attribute* a = element->GetAttributeAt(i);
        if (!FindCondition(a->m_strName)) {
            ZrString8 name;
            name.FromUtf16(a->m_strName);
            ZR_LOG_WARNING("Condition %s not handled by ZrXmlConditionalFilter\n", name.CStr());
            return RESULT_ERROR;
        }
    }
    bool all = true;
    for (u32 i = 0; i < element->GetAttributeCount() && all; ++i) {
        const ZrXmlNode::Attribute* a = element->GetAttributeAt(i);
        all = Test(*FindCondition(a->m_strName), a->m_strValue);
    }
    if (positive)
        return all ? RESULT_KEEP : RESULT_DROP;
    return all ? RESULT_DROP : RESULT_KEEP;
}

bool ZrXmlConditionalFilter::Apply(ZrXmlNode* root) const
{
    if (!root)
        return false;
    ZrXmlNodeWorkList work;
    work.Push(root);
    while (!work.IsEmpty()) {
        ZrRefPtr<ZrXmlNode> node = work.Pop();
        const EResult result = Evaluate(node.Get());
        ZrXmlNode* parent = node->GetParent();
        if ((result == RESULT_DROP || result == RESULT_KEEP) && (node.Get() == root || !parent)) {
            ZR_LOG_ERROR("\t\tCannot remove the root node of the XML document\n");
            return false;
        }
        if (result == RESULT_DROP) {
            parent->DetachChild(node.Get());
            continue;
        }
        work.PushChildren(node.Get());
        if (result == RESULT_KEEP) {
            while (node->GetChildCount())
                parent->InsertChildBefore(node.Get(), node->GetChild(0));
            parent->DetachChild(node.Get());
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Core conditions
//-----------------------------------------------------------------------------

namespace
{
ZR_SETTING_ASCII(s_kCoreLanguage, "ZR_CORE_LANGUAGE", ZrSettings::CATEGORY_STARTUP, "EN");
} // namespace

ZrString8 ZrXmlCoreAppFilter::GetLanguageSetting()
{
    return ZrSettings::GetString8Unsafe("ZR_CORE_LANGUAGE");
}

void ZrXmlCoreAppFilter::SetLanguageSetting(const char* language)
{
    ZrSettings::SetString8Unsafe("ZR_CORE_LANGUAGE", ZrString8(language ? language : "EN"));
}

ZrString8 ZrXmlCoreAppFilter::GetDlcNames()
{
    return ZrString8();
}

void ZrXmlCoreAppFilter::AddCoreConditions(ZrXmlConditionalFilter& filter)
{
    filter.AddStringCondition(ZrConstString16(u"build"), "ZR_CFG_SHIPPING");
    filter.AddStringCondition(ZrConstString16(u"language"), GetLanguageSetting().CStr());
    filter.AddStringCondition(ZrConstString16(u"architecture"), "ZR_OS_WIN32");
    filter.AddStringCondition(ZrConstString16(u"endianness"), "ZR_LITTLE_ENDIAN");
    filter.AddStringCondition(ZrConstString16(u"profiling"), "false");
    filter.AddStringCondition(ZrConstString16(u"dlc"), GetDlcNames().CStr());
}
