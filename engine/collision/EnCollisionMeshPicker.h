// EnCollisionMeshPicker: the collision library's mesh picker, kept in the library's one handler slot from its
// start-up to its shutdown. A ray is tested against every triangle of a mesh, and each hit becomes a record of the
// pick request with its point, distance, vertices and, when asked, texture coordinate, normal and colour.
#pragma once

#include "engine/collision/EnPick.h"
#include "engine/main/EnRefObject.h"

class EnMesh;

class EnCollisionMeshPicker : public EnRefObject
{
public:
    // False unless the object is a mesh.
    virtual bool PickObject(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick,
                            EnAVObject* pkObject);

    // A new handler in the slot (the one there is released first); the slot emptied.
    static void Install();
    static void Remove();
    static EnCollisionMeshPicker* GetInstalled();
};

// True when at least one hit was recorded. Only lists and strips are picked; a triangle naming a vertex past its
// submesh's is skipped (one warning per mesh).
bool EnPickMesh(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick, EnMesh* pkMesh);
