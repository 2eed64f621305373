// ZrRefPtr: the pointer-sized handle that holds one reference of an intrusively counted object.
#pragma once

// The pointee class supplies static AddRef (T*) and Release (T*); Release destroys the object at the last reference.
template <class T> class ZrRefPtr
{
public:
    ZrRefPtr() = default;
    ZrRefPtr(T* object) : m_pObject(object) { T::AddRef(m_pObject); }
    ZrRefPtr(const ZrRefPtr& other) : m_pObject(other.m_pObject) { T::AddRef(m_pObject); }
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
            Release();
            m_pObject = other.m_pObject;
            other.m_pObject = nullptr;
        }
        return *this;
    }
    ZrRefPtr& operator=(T* object)
    {
        Reset(object);
        return *this;
    }

    // The old object is released before the new one is referenced; the same pointer is caught first.
    void Assign(const ZrRefPtr& other) { Reset(other.m_pObject); }
    void Reset(T* object)
    {
        if (object == m_pObject)
            return;
        Release();
        m_pObject = object;
        T::AddRef(m_pObject);
    }
    void Release()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        if (object)
            T::Release(object);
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
        Release();
        m_pObject = object;
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool operator==(const ZrRefPtr& other) const { return m_pObject == other.m_pObject; }
    bool operator==(const T* object) const { return m_pObject == object; }

private:
    T* m_pObject = nullptr;
};
