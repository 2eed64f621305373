// ZrGuiInterface: one interface of the GUI manager (a set of Flash movies with its life cycle). Headless no movie
// exists: LoadGuiFile answers none, and the interface records what was asked of it.
#pragma once

#include "app/ZrBaseGuiInterfaceClass.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"

// The object tree a GUI file loads (its movie and widgets); none is ever loaded headless.
class ZrGuiObject : public ZrRefObject
{
};

class ZrGuiInterface : public ZrBaseGuiInterfaceClass
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrGuiInterface() = default;
    ~ZrGuiInterface() override = default;

    // The virtual operations in their slot order.
    virtual void OnMovieLoaded() {}
    virtual void Update() { ++m_uUpdateCount; }
    virtual void Unload() {}
    virtual bool Load() { return true; }
    virtual bool HasScaleOverride() const { return false; }
    virtual void ResetScale() {}

    // The tree of the GUI file; null (with the path recorded) while no Flash player exists.
    ZrRefPtr<ZrGuiObject> LoadGuiFile(const ZrPath& path);

    bool IsVisible() const { return m_bVisible; }
    // Interfaces that switch more than their movies (the legend) override it.
    virtual void SetVisible(bool visible) { m_bVisible = visible; }

    u32 GetUpdateCount() const { return m_uUpdateCount; }
    const ZrPath& GetLastGuiFile() const { return m_kLastGuiFile; }

private:
    ZrPath m_kLastGuiFile;
    u32 m_uUpdateCount = 0;
    bool m_bVisible = true;
};
