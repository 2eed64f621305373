// ZrPathGraph: the walkable graph of the club grounds: nodes (world points) joined by directed, weighted links, with
// a status word per node (who may walk there, which room, reserved or excluded), an owner and a user counter. It is
// read from the level's ".bin" file (or filled by scripts through the same four steps) and written by the grounds
// tool, the tests' fixtures and the fuzz seeds through SaveToStream. ZrDropPoint names one node as a place.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrRttiGenericClass;
class ZrStream;

// One node of the path graph. Links are directed; a slot whose neighbour is NO_NODE is not set. Links are kept as
// node indices rather than pointers so a graph stays whole when it is copied or moved.
class ZrPathNode : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u16 NO_NODE = 0xFFFF;

    ZrPathNode() = default;
    ZrPathNode(const ZrPathNode&) = default;
    ZrPathNode(ZrPathNode&&) = default;
    ZrPathNode& operator=(const ZrPathNode&) = default;
    ZrPathNode& operator=(ZrPathNode&&) = default;
    ~ZrPathNode() override = default;

    // One point of a path: the node it stands on (0xFFFF when none) and its position. Scripts see both fields.
    struct Point : public ZrRttiObject
    {
        ZR_RTTI_DECLARE_CLASS();

        Point() = default;
        explicit Point(const ZrVec3& position) : m_vPosition(position) {}
        Point(u32 node, const ZrVec3& position) : m_uNavmeshIndex(node), m_vPosition(position) {}

        u32 m_uNavmeshIndex = NO_NODE;
        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    };

    ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    std::vector<u16> m_kNeighbours;
    std::vector<f32> m_kCosts;
    u16 m_uIndex = NO_NODE;

    u8 GetNeighbourCount() const { return u8(m_kNeighbours.size()); }
};

// One node of the graph as a place to put someone: its position, its status (without bits 29 to 31) and its index.
// A default drop point names no node and has every status bit, so each Is test answers true. Scripts build one
// (default, or from status, x, y, z and node), ask its Is tests and read its position through GetPoint.
struct ZrDropPoint : public ZrRttiVirtualObject
{
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u16 NO_NODE = 0xFFFF;

    ZrDropPoint() = default;
    ZrDropPoint(i32 status, f32 x, f32 y, f32 z, u16 node) : m_vPosition(x, y, z), m_iStatus(status), m_uNode(node) {}

    ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    i32 m_iStatus = -1;
    u16 m_uNode = NO_NODE;

    bool IsNode() const { return m_uNode != NO_NODE; }
    const ZrVec3& GetPoint() const { return m_vPosition; }
    // The scripts' GetPoint: a copy, which outlives the drop point it came from.
    ZrVec3 ScriptGetPoint() const { return m_vPosition; }
    bool Has(u32 bit) const { return (u32(m_iStatus) & bit) != 0; }
    bool IsDisco() const { return Has(0x400000); }
    bool IsFanClub() const { return Has(0x200000); }
    bool IsGym() const { return Has(0x40000); }
    bool IsLockerRoom() const { return Has(0x40); }
    bool IsMainOffice() const { return Has(0x4000); }
    bool IsParking() const { return Has(0x100); }
    bool IsPhysio() const { return Has(0x20000); }
    bool IsCasino() const { return Has(0x10000); }
    bool IsPitch() const { return Has(0x20); }
    bool IsPressRoom() const { return Has(0x100000); }
    bool IsPub() const { return Has(0x80000); }
    bool IsPsycho() const { return Has(0x8000); }
    bool IsSmallPitch() const { return Has(0x400); }
    bool IsRadio() const { return Has(0x1000000); }
    bool IsRestaurant() const { return Has(0x800000); }
};

class ZrPathGraph : public ZrRttiObject
{
public:
    // Scripts fill a graph through SetSize, CreateAndAddNode, SetNeighbours and MarkNode, and name the status bits
    // as the class's constants (ZrPathGraph!FLAG_WALKABLE_BY_PERSON...).
    ZR_RTTI_DECLARE_CLASS();

    enum ENodeStatus : u32
    {
        FLAG_CURRENTLY_USED = 0x1,
        FLAG_WALKABLE_BY_PERSON = 0x2,
        FLAG_WALKABLE_BY_VEHICLE = 0x4,
        FLAG_IS_DROP_AREA = 0x8,
        FLAG_SKIP_THIS_NODE = 0x10,
        FLAG_IS_PITCH_AREA = 0x20,
        FLAG_IS_LOCKERROOM_AREA = 0x40,
        FLAG_IS_OUTSIDE_DROP_AREA = 0x80,
        FLAG_IS_PARKING_DROP_AREA = 0x100,
        FLAG_IS_SMALL_PITCH = 0x400,
        FLAG_IS_VEHICLE_HOME = 0x800,
        FLAG_IS_RUNNING_TRACK = 0x1000,
        FLAG_IS_CAR_PEDESTRANT_CHECK = 0x2000,
        FLAG_IS_OFFICE1 = 0x4000,
        FLAG_IS_PSYCHO = 0x8000,
        FLAG_IS_CASINO = 0x10000,
        FLAG_IS_PHYSIO = 0x20000,
        FLAG_IS_GYM = 0x40000,
        FLAG_IS_PUB = 0x80000,
        FLAG_IS_PRESSROOM = 0x100000,
        FLAG_IS_FANCLUB = 0x200000,
        FLAG_IS_DISCO = 0x400000,
        FLAG_IS_RESTAURANT = 0x800000,
        FLAG_IS_RADIO = 0x1000000,
        FLAG_IS_ZEBRA_CROSSING = 0x2000000,
        FLAG_ALL = 0xFFFFFFFF,
    };
    // Status values handed out never show bits 29 to 31.
    static constexpr u32 PUBLIC_MASK = 0x1FFFFFFF;
    static constexpr u32 ROOM_MASK = 0x1FFC040;
    // While set, the protected skip marking leaves FLAG_SKIP_THIS_NODE alone.
    static constexpr u32 SKIP_PROTECTED = 0x10000000;
    static constexpr i32 NO_OWNER = -1;
    static constexpr u16 NO_NODE = ZrPathNode::NO_NODE;

    // Forgets every node: n default nodes, status 0, no owner, no users.
    void SetSize(u16 n);
    // Slot index gets a node of neighbourCount unset links at (x, y, z), replacing what was there; an index at or
    // past the capacity is refused with one log line.
    bool CreateAndAddNode(u16 index, u8 neighbourCount, f32 x, f32 y, f32 z);
    // Link slot of node goes to neighbour with the cost; refused (one line) outside the graph or the node's slots.
    bool SetNeighbours(u16 node, u16 neighbour, u8 slot, f32 cost);
    // Replaces the whole status word.
    bool MarkNode(u32 index, i32 status);

    bool SetNodeFlag(u32 index, u32 bits, bool on);
    // Sets or clears FLAG_SKIP_THIS_NODE unless the node carries SKIP_PROTECTED.
    void SetSkipProtected(u32 index, bool on);
    bool SetNodeOwner(u32 index, i32 owner);
    u16 AddNodeUser(u32 index);
    // At 0 it stays 0.
    u16 RemoveNodeUser(u32 index);

    // The raw status word, the owner and the users; 0, NO_OWNER and 0 outside the graph.
    u32 GetNodeStatus(u32 index) const { return index < m_kStatus.size() ? m_kStatus[index] : 0u; }
    i32 GetNodeOwner(u32 index) const { return index < m_kOwners.size() ? m_kOwners[index] : NO_OWNER; }
    u16 GetNodeUsers(u32 index) const { return index < m_kUsers.size() ? m_kUsers[index] : u16(0); }
    const ZrPathNode& GetNode(u32 index) const { return m_kNodes[index]; }
    const ZrVec3& GetPosition(u32 index) const { return m_kNodes[index].m_vPosition; }
    void SetPosition(u32 index, const ZrVec3& position) { m_kNodes[index].m_vPosition = position; }
    bool IsNode(u32 index) const { return index < m_kNodes.size(); }
    u16 GetCapacity() const { return u16(m_kNodes.size()); }
    // CreateAndAddNode calls since the last SetSize.
    u16 GetCount() const { return m_uCount; }

    // Reads the graph file (little-endian: N, N node records, N link records). A short read or a record outside
    // the graph logs "ZrPathGraph Stream seems corrupted (file: %s)\n" once and answers false; a file that does not
    // open answers false without a line and leaves the graph as it was.
    bool LoadFromStream(const ZrPath& path);
    bool LoadFromStream(ZrStream& stream);
    // Writes the same layout, record i describing node i; false when the stream fails.
    bool SaveToStream(ZrStream& stream) const;

private:
    // Reads a graph from the stream; named is the file the one log line of damage names.
    bool ReadGraph(ZrStream& stream, const ZrPath& named);
    bool Corrupted(const ZrPath& path);

    std::vector<ZrPathNode> m_kNodes;
    u16 m_uCount = 0;
    std::vector<u32> m_kStatus;
    std::vector<i32> m_kOwners;
    std::vector<u16> m_kUsers;
};

// The status bits as scripts see them: the enumeration "ZrPathGraph::NodeStatus".
ZR_RTTI_DECLARE_EXTERNAL(ZrPathGraph::ENodeStatus);
