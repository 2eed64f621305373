// ZrXmlDefinitionsLoader: base of the game's data managers that read "GameplaySpecs" XML files: single files and
// folders, includes, named constants that attribute values may refer to, attribute readers with one error message,
// and a reload of everything loaded so far. Derived managers handle their own elements in ParseNode.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrXmlNode;

class ZrXmlDefinitionsLoader
{
public:
    enum ERequirement : u32
    {
        ATTRIBUTE_OPTIONAL = 0,
        ATTRIBUTE_REQUIRED = 1,  // missing is an error
        ATTRIBUTE_FORBIDDEN = 2, // present is an error
    };

    // Includes nested deeper than this are refused, so that a file including itself cannot recurse for ever.
    static constexpr u32 MAX_INCLUDE_DEPTH = 32;

    ZrXmlDefinitionsLoader();
    ZrXmlDefinitionsLoader(const ZrXmlDefinitionsLoader&) = delete;
    ZrXmlDefinitionsLoader& operator=(const ZrXmlDefinitionsLoader&) = delete;

    // Forgets the loaded files and loads each again, in path order; true when all succeed.
    virtual bool ReloadAll();
    // Forgets the loaded files and the named constants, so that the next load reads every file again (a manager
    // emptied and loaded anew would otherwise find its files marked as read and stay empty).
    void ForgetLoaded();
    virtual ~ZrXmlDefinitionsLoader();
    // One child of the root. The base handles "Include", "Definition" and "DefinitionsList" and accepts the rest.
    virtual bool ParseNode(ZrXmlNode* node);

    // A path that is not valid or has no extension is a folder, else a file. Failures are logged; always true.
    bool LoadXmlFile(const ZrPath& path, bool recursive);
    // A file already loaded is not read again; a file that fails is not remembered.
    bool LoadFile(const ZrPath& path);
    // The folder's "*.xml" files in name order, then (recursive) its subfolders in name order; true when every file
    // loaded. A failing file does not stop the others; a document whose root is not "GameplaySpecs" is passed over.
    bool LoadFolder(const ZrPath& folder, bool recursive);

    // Whether the attribute exists; a value naming a definition reads as the definition's value.
    bool ReadAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString16& out, u32 requirement);
    // The typed readers write out only when the attribute exists.
    bool ReadStringAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out, u32 requirement);
    // A text a person reads (a key or words as written), as UTF-8: ReadStringAttribute keeps each unit's low byte,
    // which suits names and keys but cuts a word's letters beyond ASCII.
    bool ReadTextAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrString8& out, u32 requirement);
    bool ReadLabelAttribute(const ZrXmlNode* node, const ZrStringBase16& name, ZrLabel8& out, u32 requirement);
    // "true" or "false" in any letter case; anything else logs and reads false.
    bool ReadBoolAttribute(const ZrXmlNode* node, const ZrStringBase16& name, bool& out, u32 requirement);
    // Whether the text parsed is not reported.
    bool ReadFloatAttribute(const ZrXmlNode* node, const ZrStringBase16& name, f32& out, u32 requirement);

    // ">Name(NameAttribute)" for the node and then each ancestor up to the root.
    static ZrString8 DescribeNode(const ZrXmlNode* node);

    // The value of a definition; null when the name has none.
    const ZrString16* FindDefinition(const ZrStringBase16& name) const;
    u32 GetLoadedFileCount() const { return m_uLoadedCount; }
    const ZrPath& GetLoadedFile(u32 index) const { return m_pLoadedFiles[index]; }

private:
    struct Definition
    {
        ZrString16 m_strName;
        ZrString16 m_strValue;
        u32 m_uHash;
    };

    bool ParseDefinition(const ZrXmlNode* node);
    // Sorted by path; false when already present.
    bool AddLoadedFile(const ZrPath& path);
    bool IsLoaded(const ZrPath& path) const;
    // Within one outermost load: the include chain and the files that failed are not read again.
    static bool Contains(const ZrPath* files, u32 count, const ZrPath& path);
    void ClearLoadedFiles();
    void ClearDefinitions();

    ZrPath* m_pLoadedFiles;
    u32 m_uLoadedCount;
    u32 m_uLoadedCapacity;
    Definition* m_pDefinitions;
    u32 m_uDefinitionCount;
    u32 m_uDefinitionCapacity;
    ZrPath* m_pOpenFiles; // the include chain of the load under way, outermost first
    u32 m_uOpenCount;
    u32 m_uOpenCapacity;
    ZrPath* m_pFailedFiles; // failed (or met in a cycle) since the outermost load began
    u32 m_uFailedCount;
    u32 m_uFailedCapacity;
    // A folder's files are being loaded.
    bool m_bFolderWalk = false;
};
