// ZrFlashValue: the tagged value the game exchanges with ActionScript (undefined, null, bool, f32 number, UTF-16
// string, array), with its conversions to and from the player's value record; ZrFlashValueArray: vector helpers.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <memory>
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

    // Copies type and payload (a string shares its buffer, an array its elements until either side is written
    // through GetArray); never the UTF-8 copy. Nothing for itself.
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
    // A shared array is made this value's own first, so that writing through it never reaches the copies.
    std::vector<ZrFlashValue>& GetArray() const;
    const ZrString8& GetUtf8Copy() const { return m_strUtf8; }

    // A string is encoded into this value's UTF-8 copy, which the player value then shows; a text the converter
    // refuses gives undefined.
    void ToFlash(ZrFxValue& out, ZrFxMovieView* view);
    // The same conversion for a value the caller may not write: a string encodes into the caller's scratch.
    void ToFlashCopy(ZrFxValue& out, ZrFxMovieView* view, ZrString8& scratch) const
    {
        ToFlashShared(*this, out, view, scratch);
    }
    void FromFlash(const ZrFxValue& value);

private:
    // This value is undefined and holds nothing; other's payload moves here and other is left undefined.
    void Take(ZrFlashValue& other) noexcept;
    // The array payload, made this value's own when copies share it.
    std::vector<ZrFlashValue>& OwnArray() const;
    // The conversion of a value another may share: nested strings encode into a scratch copy, never theirs.
    static void ToFlashShared(const ZrFlashValue& value, ZrFxValue& out, ZrFxMovieView* view, ZrString8& utf8);

    i32 m_iType = TYPE_UNDEFINED;
    bool m_bValue = false;
    f32 m_fValue = 0.0f;
    ZrString16* m_pString = nullptr;
    // Copies share one array (a crest sent on every row costs a count, not its 65 values).
    mutable std::shared_ptr<std::vector<ZrFlashValue>> m_kArray;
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
