// ZrFxValue: the player's value record (undefined, null, bool, double, UTF-8 text, array) and the player's
// reference-counted object base that every object handed across the player's boundary uses.
#pragma once

#include "platform/ZrTypes.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// Where the player's counted objects take their memory: the host installs one (the Flash manager's, over the
// program's allocator), else the C++ heap. Each block remembers the allocator that made it, so one installed later
// or taken away frees nothing it did not make; an installed allocator outlives every block it made.
class ZrFxSysAllocator
{
public:
    virtual ~ZrFxSysAllocator() = default;
    // Never null: a request the allocator cannot meet ends the process there.
    virtual void* Alloc(size_t size, size_t alignment) = 0;
    virtual void Free(void* pointer, size_t size) = 0;
};
void ZrFxSetSysAllocator(ZrFxSysAllocator* allocator);
ZrFxSysAllocator* ZrFxGetSysAllocator();

// Objects handed to the player or taken from it: created with count 1, gone at the last Release.
class ZrFxRefCounted
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* pointer);
    virtual ~ZrFxRefCounted() = default;
    void AddRef() { m_iRefs.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    i32 GetRefCount() const { return m_iRefs.load(std::memory_order_relaxed); }

private:
    std::atomic<i32> m_iRefs{1};
};

// A counted reference; Adopt takes over a reference that a Create call returned.
template <class T>
class ZrFxPtr
{
public:
    ZrFxPtr() = default;
    ZrFxPtr(T* object) : m_p(object) { if (m_p) m_p->AddRef(); }
    ZrFxPtr(const ZrFxPtr& other) : ZrFxPtr(other.m_p) {}
    ~ZrFxPtr() { if (m_p) m_p->Release(); }
    ZrFxPtr& operator=(const ZrFxPtr& other)
    {
        if (other.m_p)
            other.m_p->AddRef();
        if (m_p)
            m_p->Release();
        m_p = other.m_p;
        return *this;
    }
    static ZrFxPtr Adopt(T* object)
    {
        ZrFxPtr p;
        p.m_p = object;
        return p;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

class ZrFxValue
{
public:
    // Codes as the player numbers them; 5 (wide string) and 6 (object) never come from this player.
    enum EType : u8 { TYPE_UNDEFINED = 0, TYPE_NULL = 1, TYPE_BOOL = 2, TYPE_NUMBER = 3, TYPE_STRING = 4,
                      TYPE_ARRAY = 7 };

    ZrFxValue() = default;
    static ZrFxValue Null();
    static ZrFxValue Bool(bool value);
    static ZrFxValue Number(f64 value);
    static ZrFxValue String(std::string text);
    static ZrFxValue Array(std::vector<ZrFxValue> elements = {});
    // This value becomes the string in place: the text's buffer is kept, so a text written every frame into the
    // same record allocates nothing.
    void SetString(const char* text, size_t length);

    EType GetType() const { return m_eType; }
    bool IsUndefined() const { return m_eType == TYPE_UNDEFINED; }
    bool GetBool() const { return m_bValue; }
    f64 GetNumber() const { return m_fValue; }
    const std::string& GetString() const { return m_strValue; }
    const std::vector<ZrFxValue>& GetArray() const { return m_aValues; }
    std::vector<ZrFxValue>& GetArray() { return m_aValues; }

    bool operator==(const ZrFxValue& other) const;
    // Text for logs and the call log: undefined, null, true, 3, "text", [1, "x"].
    std::string ToText() const;

private:
    EType m_eType = TYPE_UNDEFINED;
    bool m_bValue = false;
    f64 m_fValue = 0.0;
    std::string m_strValue;
    std::vector<ZrFxValue> m_aValues;
};
