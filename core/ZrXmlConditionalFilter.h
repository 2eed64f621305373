// ZrXmlConditionalFilter: cuts an XML tree down to what applies here, by "if" and "ifnot" elements whose attributes
// name conditions (sets, integers, floats, booleans) of this build, machine and configuration.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrXmlNode;

class ZrXmlConditionalFilter
{
public:
    enum EKind : u32
    {
        KIND_SET = 0,
        KIND_INTEGER = 1,
        KIND_FLOAT = 2,
        KIND_BOOL = 3,
        KIND_LIST = 4, // a set in which an empty value or an empty text never holds
    };

    enum EResult : u32
    {
        RESULT_NOT_CONDITION = 0,
        RESULT_KEEP = 1,
        RESULT_DROP = 2,
        RESULT_ERROR = 3,
    };

    static constexpr char16_t SET_SEPARATOR = u'|';

    struct Condition
    {
        ZrString16 m_strName;
        EKind m_eKind = KIND_SET;
        ZrString16 m_strValue; // set
        u32 m_uValue = 0;
        f32 m_fValue = 0.0f;
        bool m_bValue = false;
    };

    ZrXmlConditionalFilter();
    ~ZrXmlConditionalFilter();
    ZrXmlConditionalFilter(const ZrXmlConditionalFilter&) = delete;
    ZrXmlConditionalFilter& operator=(const ZrXmlConditionalFilter&) = delete;

    // Each adds or replaces the named condition.
    void AddStringCondition(const ZrStringBase16& name, const char* value);
    void AddIntCondition(const ZrStringBase16& name, u32 value);
    void AddFloatCondition(const ZrStringBase16& name, f32 value);
    void AddBoolCondition(const ZrStringBase16& name, bool value);
    void AddListCondition(const ZrStringBase16& name, const char* value);
    void ClearConditions();
    const Condition* FindCondition(const ZrStringBase16& name) const;
    u32 GetConditionCount() const { return m_uCount; }

    void SetIfName(const ZrStringBase16& name) { m_strIfName = name; }
    void SetIfNotName(const ZrStringBase16& name) { m_strIfNotName = name; }
    const ZrString16& GetIfName() const { return m_strIfName; }
    const ZrString16& GetIfNotName() const { return m_strIfNotName; }

    EResult Evaluate(const ZrXmlNode* element) const;
    // Filters the tree in place; false when the root itself would have to go.
    bool Apply(ZrXmlNode* root) const;

    // Whether one condition holds for an attribute text.
    static bool Test(const Condition& condition, const ZrStringBase16& text);

private:
    Condition* Add(const ZrStringBase16& name, EKind kind);

    ZrString16 m_strIfName;
    ZrString16 m_strIfNotName;
    Condition* m_pConditions = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;
};

// The core library's conditions; the application adds its own on top.
class ZrXmlCoreAppFilter
{
public:
    // Adds "build", "language", "architecture", "endianness", "profiling" and "dlc" with today's values.
    static void AddCoreConditions(ZrXmlConditionalFilter& filter);

    // Settings the conditions read: ZR_CORE_LANGUAGE (default "EN") and the names of the downloadable content
    // packs (none yet).
    static ZrString8 GetLanguageSetting();
    static ZrString8 GetDlcNames();
    // Tests and the settings run may set the language the next AddCoreConditions copies.
    static void SetLanguageSetting(const char* language);
};
