// ZrFlashValue: the tagged value the game exchanges with ActionScript (undefined, null, bool, f32 number, UTF-16
// string, array), with its conversions to and from the player's value record; ZrFlashValueArray: vector helpers.
#pragma once

#include "core/ZrString.h"
#include "core/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrFxMovieView;
class ZrFxValue;

class ZrFlashValue : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EType : i32 { TYPE_UNDEFINED = 0, TYPE_NULL = 1, TYPE_BOOL = 2, TYPE_NUMBER = 3, TYPE_STRING = 4,
                       TYPE_ARRAY = 5 };

    ZrFlashValue() = default;
    ZrFlashValue(const ZrFlashValue& other) { Assign(other); }
    ZrFlashValue& operator=(const ZrFlashValue& other)
    {
        Assign(other);
        return *this;
    }
    // A move takes the payload: vectors of values grow and hand values over without copying nested arrays.
    ZrFlashValue(ZrFlashValue&& other) noexcept { Take(other); }
    ZrFlashValue& operator=(ZrFlashValue&& other) noexcept
    {
        if (&other != this) {
            SetType(TYPE_UNDEFINED);
            Take(other);
        }
        return *this;
    }
    ~ZrFlashValue() { SetType(TYPE_UNDEFINED); }

    // Copies type and payload (a string shares its buffer); never the UTF-8 copy. Nothing for itself.
    void Assign(const ZrFlashValue& other);
    // Releases the payload of the old type and makes an empty one of the new.
    void SetType(i32 type);
    void SetBool(bool value);
    void SetNumber(f32 value);
    void SetString(const ZrStringBase16& text);
    void SetArray(const std::vector<ZrFlashValue>& values);
    void SetArray(std::vector<ZrFlashValue>&& values);

    // Read without checking the type: callers test it first.
    i32 GetType() const { return m_iType; }
    bool GetBool() const { return m_bValue; }
    f32 GetNumber() const { return m_fValue; }
    const ZrString16& GetString() const { return *m_pString; }
    std::vector<ZrFlashValue>& GetArray() const { return *m_pArray; }
    const ZrString8& GetUtf8Copy() const { return m_strUtf8; }

    // A string is encoded into this value's UTF-8 copy, which the player value then shows; a text the converter
    // refuses gives undefined.
    void ToFlash(ZrFxValue& out, ZrFxMovieView* view);
    void FromFlash(const ZrFxValue& value);

private:
    // This value is undefined and holds nothing; other's payload moves here and other is left undefined.
    void Take(ZrFlashValue& other) noexcept;

    i32 m_iType = TYPE_UNDEFINED;
    bool m_bValue = false;
    f32 m_fValue = 0.0f;
    ZrString16* m_pString = nullptr;
    std::vector<ZrFlashValue>* m_pArray = nullptr;
    ZrString8 m_strUtf8;
};

class ZrFlashValueArray
{
public:
    static void PushBackString(std::vector<ZrFlashValue>& values, const ZrStringBase16& text);
    static void PushBackArray(std::vector<ZrFlashValue>& values, const std::vector<ZrFlashValue>& source);
    // Destroys the elements from the back to the front.
    static void DestroyRange(std::vector<ZrFlashValue>& values, size_t begin, size_t end);
};
