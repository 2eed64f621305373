// ZrMaterialNodeLibraryLoader: reads a material node library XML file ("library" of "fragment" nodes with their
// resources, code blocks and description) into an engine node library, reporting through an error collector.
#pragma once

#include "app/ZrErrorContext.h"
#include "core/ZrPath.h"
#include "engine/main/EnRefArray.h"
#include "engine/material/EnMaterialNode.h"

// Where a load reports its failure, and the libraries it made (in the order they were made).
class ZrMaterialNodeLibraryCollector : public ZrErrorContext
{
public:
    void AddLibrary(EnMaterialNodeLibrary* library) { m_kLibraries.Add(library); }
    u32 GetLibraryCount() const { return m_kLibraries.GetCount(); }
    EnMaterialNodeLibrary* GetLibrary(u32 index) const { return m_kLibraries.GetAt(index); }

private:
    EnRefArray<EnMaterialNodeLibrary> m_kLibraries;
};

// True when the whole file was read. The new library joins the collector before its fragments are read, so the
// fragments read before a failure stay in it.
bool LoadMaterialNodeLibrary(ZrMaterialNodeLibraryCollector& collector, const ZrPath& path);

// The library of the file, or null after one line: the form the highlight material's request installs.
EnPointer<EnMaterialNodeLibrary> ZrLoadMaterialNodeLibraryFile(const char* path);
