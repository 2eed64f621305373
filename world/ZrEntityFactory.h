// ZrEntityFactory: the one place where the club world's people and props come into being from data: a description
// file (an object stream whose texts may name variables) is loaded with a table of variable values and the object of
// the wanted class is picked out of it. The dress, vehicle and model helpers come with the club-world entities.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

class ZrObject;
class ZrParameterTable;
class ZrRttiGenericClass;
class ZrTaskContext;

class ZrEntityFactory
{
public:
    // The first object of the class (or derived) in the file loaded with the table's values; null after one line
    // ("%s\n" with the stream's error, or "Cannot find a %s in %s\n"). Table and context may be null.
    static ZrRefPtr<ZrObject> CreateFromStream(ZrParameterTable* table, const ZrPath& path,
                                               const ZrRttiGenericClass* type, ZrTaskContext* context);
    // The same with the class by name; null when FindEntityClass refuses it.
    static ZrRefPtr<ZrObject> CreateFromStream(const ZrPath& path, const ZrStringBase8& className,
                                               ZrParameterTable* table, ZrTaskContext* context);
    // The registered object class of that name; null after "Cannot find a class: \"%s\"\n" for an unknown name or a
    // value class.
    static const ZrRttiGenericClass* FindEntityClass(const ZrStringBase8& className);
};
