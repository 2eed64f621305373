// ZrPersistentComponentLoader: the level component that lists, by name and class, the components a career keeps
// from one run to the next; a driver asks it to create them fresh, to load them from their files in a save folder
// (creating those without a file) or to save them there, one binary file per component named after its name.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <functional>
#include <list>

class ZrComponentsTarget;
class ZrRttiGenericClass;
class ZrRttiGenericType;

class ZrPersistentComponentLoader : public ZrLevelComponent
{
public:
    struct Entry
    {
        ZrString16 m_strName;
        // The reflected class, looked up in the type registry only.
        ZrString8 m_strClass;
    };
    using EntryList = std::list<Entry>;

    // The driver's three modes.
    enum EMode : u32
    {
        MODE_CREATE = 0,
        MODE_LOAD = 1,
        MODE_SAVE = 2,
    };

    // A component file larger than this is taken for damage.
    static constexpr u64 MAX_COMPONENT_BYTES = 64ull << 20;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // One "object" child per component, each with a required "name" and "class".
        bool StreamLoad(ZrGameStream& stream) override;
        // The same children, so that a saved descriptor reads back with the same entries in the same order.
        bool StreamSave(ZrGameStream& stream) override;

        EntryList m_kEntries;
    };

    // Writes one component as a file of the save being assembled (the save manager's door); null writes the file
    // directly.
    using SaveWriter = std::function<bool(const char16_t* name, const ZrPath& folder, const ZrRttiGenericType* type,
                                          const void* object)>;

    ZrPersistentComponentLoader();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Each walks the entries in list order, goes on after a failing entry and answers true only when all succeeded.
    bool CreateComponents(ZrComponentsTarget* target);
    bool LoadComponents(ZrComponentsTarget* target, const ZrPath& directory);
    bool SaveComponents(ZrComponentsTarget* target, const ZrPath& directory, const SaveWriter& writer = SaveWriter());

    // The driver: loads the document that holds one loader and runs the mode on the target; "Invalid Persistent
    // loader mode" for another mode, "Persistent loader not found in %s" for a document without a loader.
    static bool Run(const ZrPath& document, u32 mode, ZrComponentsTarget* target, const ZrPath& directory,
                    const SaveWriter& writer = SaveWriter());

    // Whether every component file of the document's entries in the directory reads whole as its entry's class, as
    // the load would take it, without creating anything in a level; refused receives the first file that does not.
    static bool CheckSaved(const ZrPath& document, const ZrPath& directory, ZrPath* refused);

    // The directory, then the name's label hash in upper-case hexadecimal, then ".DAT".
    static ZrPath MakeComponentPath(const ZrString16& name, const ZrPath& directory);
    // A component of the class, named after the entry; null (no line) when the class is unknown, not reflected
    // as a class or not a component.
    static ZrRefPtr<ZrComponent> CreateComponent(const Entry& entry);
    // One component of the expected class from a file's bytes (the binary serialization, its root the component,
    // read whole); null otherwise, with one line naming the file.
    static ZrRefPtr<ZrComponent> ReadComponent(const u8* bytes, u64 size, const ZrRttiGenericClass* expected,
                                               const char* name);

    EntryList m_kEntries;
};
