// ZrRefPtr: a handle holding one reference of a counted object; the pointee's own release policy destroys it.
#pragma once

#include "platform/ZrTypes.h"

// T provides static AddRef (T*) and Release (T*) that ignore null: the counted bases do, and Release runs
// their policy (destructor only, or shutdown hook then destructor) when the count reaches 0.
template <class T> class ZrRefPtr
{
public:
    ZrRefPtr() : m_pObject(nullptr) {}
    ZrRefPtr(T* object) : m_pObject(object) { AddRef(object); }
    ZrRefPtr(const ZrRefPtr& other) : m_pObject(other.m_pObject) { AddRef(m_pObject); }
    ZrRefPtr(ZrRefPtr&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
    ~ZrRefPtr() { Release(); }

    ZrRefPtr& operator=(const ZrRefPtr& other)
    {
        Assign(other);
        return *this;
    }
    ZrRefPtr& operator=(ZrRefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_pObject;
            m_pObject = other.m_pObject;
            other.m_pObject = nullptr;
            ReleaseObject(old);
        }
        return *this;
    }
    ZrRefPtr& operator=(T* object)
    {
        Reset(object);
        return *this;
    }

    // Holding the same object already does nothing.
    void Assign(const ZrRefPtr& other) { Reset(other.m_pObject); }

    // Holding the same object already does nothing. The new object is referenced before the old one is
    // released: the old one may hold the only other reference of the new one.
    void Reset(T* object)
    {
        if (object == m_pObject)
            return;
        AddRef(object);
        T* old = m_pObject;
        m_pObject = object;
        ReleaseObject(old);
    }

    // Drops the reference; the handle is null afterwards.
    void Release()
    {
        T* old = m_pObject;
        m_pObject = nullptr;
        ReleaseObject(old);
    }

    // Hands the reference over to the caller without releasing it.
    T* Detach()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        return object;
    }

    // Takes over a reference the caller already holds.
    void Adopt(T* object)
    {
        T* old = m_pObject;
        m_pObject = object;
        ReleaseObject(old);
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool operator==(const ZrRefPtr& other) const { return m_pObject == other.m_pObject; }
    bool operator==(const T* object) const { return m_pObject == object; }

private:
    static void AddRef(T* object)
    {
        if (object)
            T::AddRef(object);
    }
    static void ReleaseObject(T* object)
    {
        if (object)
            T::Release(object);
    }

    T* m_pObject;
};
