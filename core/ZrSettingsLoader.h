// ZrSettingsLoader: applies settings files ("config" documents of "symbol" values) and whole settings folders to the
// settings table, and resolves localised texts ("@KEY" names a language setting).
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrXmlNode;

class ZrSettingsLoader : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Applies one settings file with the rights; values applied before a failure stay applied. A file included again
    // during the same load is applied once; one that includes itself fails.
    static bool Load(const ZrPath& path, u32 rights);
    // The scripts' form: rights 1.
    static bool ScriptLoad(const ZrPath& path);
    // Applies every "*.xml" file of the folder, and of its subfolders when recursive; stops at the first failure.
    // A folder that does not exist applies nothing and succeeds.
    static bool LoadFolder(const ZrPath& folder, u32 rights, bool recursive);

    // How folders are listed: core cannot list them itself, the file layer installs this. The lister calls visit for
    // each entry of the folder (a path ending with a separator) in the file system's order and stops when visit
    // returns false; it returns false only when the folder could not be listed.
    using VisitFunction = bool (*)(const ZrPath& name, bool isFolder, void* context);
    using ListFunction = bool (*)(const ZrPath& folder, VisitFunction visit, void* context);
    static void SetFolderLister(ListFunction lister);
    // While a listing scope lives on the calling thread, the lister answered keeps each folder's entries for the
    // scope's life: a start-up whose loaders each walk one folder reads it from the disk once.
    static ListFunction GetFolderLister();

    // The calling thread's folder listings are kept while one lives (scopes nest; the innermost keeps them). A folder
    // that could not be listed is not kept.
    class ListingScope
    {
    public:
        ListingScope();
        ~ListingScope();
        ListingScope(const ListingScope&) = delete;
        ListingScope& operator=(const ListingScope&) = delete;

        struct Listings;
        Listings* GetListings() const { return m_pListings; }

    private:
        ListingScope* m_pOuter;
        Listings* m_pListings;
    };

    // Told the path of every settings document this thread's loads read, until replaced (null: nobody); the command
    // line keeps them so that a reload reads them again instead of taking them from the document cache.
    using DocumentRecorder = void (*)(const ZrPath& path, void* context);
    static void SetDocumentRecorder(DocumentRecorder recorder, void* context);
    static DocumentRecorder GetDocumentRecorder(void** context);

private:
    // One file of a load: read and apply its elements.
    static bool Apply(const ZrPath& path, u32 rights);
    static bool ApplyElement(const ZrXmlNode* node, u32 rights);
};

// A text starting with '@' is replaced by the language setting it names (read with rights 8); the empty text when
// that setting is missing. Any other text comes back unchanged.
ZrString16 LocalizeText(const ZrStringBase16& text);
