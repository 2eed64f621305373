// ZrCallbackList: a counted list of owned handlers filed under integer keys; a dispatch calls the matching ones.
#pragma once

#include "rtti/ZrRefObject.h"

#include <cstdint>
#include <new>

// A handler of a callback list; the list destroys it.
class ZrAbstractHandler
{
public:
    virtual ~ZrAbstractHandler() = default;
    // Pointer-wide words: handlers pass objects.
    virtual bool Handle(uintptr_t a, uintptr_t b) = 0;

    // Handlers live in the program's allocator like every own object; a derived class's alignment holds.
    static void* operator new(size_t size) noexcept;
    static void* operator new(size_t size, std::align_val_t alignment) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t alignment) noexcept;
};

// A handler that does nothing and answers handled: for a call that needs no work, such as an unlink of a link that
// holds nothing.
class ZrDoNothingHandler final : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t, uintptr_t) override { return true; }
};

class ZrCallbackList : public ZrRefObject
{
public:
    ZrCallbackList();
    ~ZrCallbackList() override;
    ZrCallbackList(const ZrCallbackList&) = delete;
    ZrCallbackList& operator=(const ZrCallbackList&) = delete;

    // Appends a handler under key; the list owns it from now on. Null is refused with a log line.
    void PushBack(ZrAbstractHandler* handler, i32 key);
    // Calls the handlers filed under key, in order; true when any of them answered true.
    virtual bool Dispatch(uintptr_t a, uintptr_t b, i32 key);

    u32 GetCount() const;

private:
    struct Link
    {
        Link* m_pNext;
        Link* m_pPrevious;
    };
    struct Node : Link
    {
        i32 m_iKey;
        ZrAbstractHandler* m_pHandler;
    };

    Link m_kHead;
};
