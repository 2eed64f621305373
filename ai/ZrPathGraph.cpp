// ZrPathGraph: the nodes, their links and marks, and the graph file's reader and writer.
#include "ai/ZrPathGraph.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
bool ReadGraphField(ZrStream& stream, void* out, u32 size)
{
    return stream.ReadSwapped(size, nullptr, 0, out, 1) == size;
}

bool WriteGraphField(ZrStream& stream, const void* value, u32 size)
{
    return stream.WriteSwapped(size, value, nullptr, 0, 1) == size;
}

ZrRttiEnumeratorType s_kNodeStatusType("ZrPathGraph::NodeStatus", 4, RTTI_MODULE_GAME,
                                       CLASS_INDEX_ZrPathGraph_NodeStatus);

struct NodeStatusName
{
    ZrPathGraph::ENodeStatus m_eStatus;
    const char* m_pName;
};
// In registration order.
const NodeStatusName NODE_STATUS_NAMES[] = {
    {ZrPathGraph::FLAG_CURRENTLY_USED, "FLAG_CURRENTLY_USED"},
    {ZrPathGraph::FLAG_WALKABLE_BY_PERSON, "FLAG_WALKABLE_BY_PERSON"},
    {ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE, "FLAG_WALKABLE_BY_VEHICLE"},
    {ZrPathGraph::FLAG_IS_DROP_AREA, "FLAG_IS_DROP_AREA"},
    {ZrPathGraph::FLAG_SKIP_THIS_NODE, "FLAG_SKIP_THIS_NODE"},
    {ZrPathGraph::FLAG_IS_PITCH_AREA, "FLAG_IS_PITCH_AREA"},
    {ZrPathGraph::FLAG_IS_LOCKERROOM_AREA, "FLAG_IS_LOCKERROOM_AREA"},
    {ZrPathGraph::FLAG_IS_OUTSIDE_DROP_AREA, "FLAG_IS_OUTSIDE_DROP_AREA"},
    {ZrPathGraph::FLAG_IS_PARKING_DROP_AREA, "FLAG_IS_PARKING_DROP_AREA"},
    {ZrPathGraph::FLAG_IS_SMALL_PITCH, "FLAG_IS_SMALL_PITCH"},
    {ZrPathGraph::FLAG_IS_VEHICLE_HOME, "FLAG_IS_VEHICLE_HOME"},
    {ZrPathGraph::FLAG_IS_RUNNING_TRACK, "FLAG_IS_RUNNING_TRACK"},
    {ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, "FLAG_IS_CAR_PEDESTRANT_CHECK"},
    {ZrPathGraph::FLAG_IS_OFFICE1, "FLAG_IS_OFFICE1"},
    {ZrPathGraph::FLAG_IS_PHYSIO, "FLAG_IS_PHYSIO"},
    {ZrPathGraph::FLAG_IS_GYM, "FLAG_IS_GYM"},
    {ZrPathGraph::FLAG_IS_PUB, "FLAG_IS_PUB"},
    {ZrPathGraph::FLAG_IS_PRESSROOM, "FLAG_IS_PRESSROOM"},
    {ZrPathGraph::FLAG_IS_FANCLUB, "FLAG_IS_FANCLUB"},
    {ZrPathGraph::FLAG_IS_DISCO, "FLAG_IS_DISCO"},
    {ZrPathGraph::FLAG_IS_RESTAURANT, "FLAG_IS_RESTAURANT"},
    {ZrPathGraph::FLAG_IS_RADIO, "FLAG_IS_RADIO"},
    {ZrPathGraph::FLAG_IS_ZEBRA_CROSSING, "FLAG_IS_ZEBRA_CROSSING"},
    {ZrPathGraph::FLAG_IS_PSYCHO, "FLAG_IS_PSYCHO"},
    {ZrPathGraph::FLAG_IS_CASINO, "FLAG_IS_CASINO"},
    {ZrPathGraph::FLAG_ALL, "FLAG_ALL"},
};

void BuildPathGraph(ZrRttiGenericClass* type)
{
    using C = ZrPathGraph;
    ZrRttiRegisterMethod<C, &C::SetSize>(type, "SetSize");
    ZrRttiRegisterMethod<C, &C::CreateAndAddNode>(type, "CreateAndAddNode");
    ZrRttiRegisterMethod<C, &C::SetNeighbours>(type, "SetNeighbours");
    ZrRttiRegisterMethod<C, &C::MarkNode>(type, "MarkNode");
    for (const NodeStatusName& row : NODE_STATUS_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eStatus, &s_kNodeStatusType);
}

void BuildPathPoint(ZrRttiGenericClass* type)
{
    using P = ZrPathNode::Point;
    ZrRttiRegisterField(type, "m_uNavmeshIndex", &P::m_uNavmeshIndex);
    ZrRttiRegisterField(type, "m_vPosition", &P::m_vPosition);
}

void BuildDropPoint(ZrRttiGenericClass* type)
{
    using D = ZrDropPoint;
    ZrRttiRegisterConstructor<D>(type);
    ZrRttiRegisterConstructor<D, i32, f32, f32, f32, u16>(type);
    ZrRttiRegisterMethod<D, &D::IsDisco>(type, "IsDisco");
    ZrRttiRegisterMethod<D, &D::IsFanClub>(type, "IsFanClub");
    ZrRttiRegisterMethod<D, &D::IsGym>(type, "IsGym");
    ZrRttiRegisterMethod<D, &D::IsLockerRoom>(type, "IsLockerRoom");
    ZrRttiRegisterMethod<D, &D::IsMainOffice>(type, "IsMainOffice");
    ZrRttiRegisterMethod<D, &D::IsParking>(type, "IsParking");
    ZrRttiRegisterMethod<D, &D::IsPhysio>(type, "IsPhysio");
    ZrRttiRegisterMethod<D, &D::IsCasino>(type, "IsCasino");
    ZrRttiRegisterMethod<D, &D::IsPitch>(type, "IsPitch");
    ZrRttiRegisterMethod<D, &D::IsPressRoom>(type, "IsPressRoom");
    ZrRttiRegisterMethod<D, &D::IsPub>(type, "IsPub");
    ZrRttiRegisterMethod<D, &D::IsPsycho>(type, "IsPsycho");
    ZrRttiRegisterMethod<D, &D::IsSmallPitch>(type, "IsSmallPitch");
    ZrRttiRegisterMethod<D, &D::IsRadio>(type, "IsRadio");
    ZrRttiRegisterMethod<D, &D::IsRestaurant>(type, "IsRestaurant");
    ZrRttiRegisterMethod<D, &D::ScriptGetPoint>(type, "GetPoint");
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPathGraph::ENodeStatus>::Get()
{
    return &s_kNodeStatusType;
}

// A graph is made and destroyed through its descriptor, never copied through it.
ZR_RTTI_DEFINE_CLASS(ZrPathGraph, "ZrPathGraph", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrPathGraph,
                     ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, BuildPathGraph)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPathNode, "ZrPathNode", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPathNode, 0, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPathNode::Point, "ZrPathNode::Point", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrPathNode_Point, 0, BuildPathPoint)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDropPoint, "ZrDropPoint", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDropPoint, 0, BuildDropPoint)

void ZrPathGraph::SetSize(u16 n)
{
    m_kNodes.assign(n, ZrPathNode());
    m_uCount = 0;
    m_kStatus.assign(n, 0u);
    m_kOwners.assign(n, NO_OWNER);
    m_kUsers.assign(n, 0);
}

bool ZrPathGraph::CreateAndAddNode(u16 index, u8 neighbourCount, f32 x, f32 y, f32 z)
{
    if (index >= m_kNodes.size()) {
        ZR_LOG_ERROR("ZrPathGraph: node %u is outside the graph of %u nodes\n", u32(index), u32(m_kNodes.size()));
        return false;
    }
    ZrPathNode& node = m_kNodes[index];
    node.m_vPosition = ZrVec3(x, y, z);
    node.m_kNeighbours.assign(neighbourCount, NO_NODE);
    node.m_kCosts.assign(neighbourCount, 0.0f);
    node.m_uIndex = index;
    ++m_uCount;
    return true;
}

bool ZrPathGraph::SetNeighbours(u16 node, u16 neighbour, u8 slot, f32 cost)
{
    if (node >= m_kNodes.size() || neighbour >= m_kNodes.size() || slot >= m_kNodes[node].m_kNeighbours.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot link node %u to %u in slot %u of a graph of %u nodes\n", u32(node),
                     u32(neighbour), u32(slot), u32(m_kNodes.size()));
        return false;
    }
    m_kNodes[node].m_kNeighbours[slot] = neighbour;
    m_kNodes[node].m_kCosts[slot] = cost;
    return true;
}

bool ZrPathGraph::MarkNode(u32 index, i32 status)
{
    if (index >= m_kStatus.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot mark node %u of %u\n", index, u32(m_kStatus.size()));
        return false;
    }
    m_kStatus[index] = u32(status);
    return true;
}

bool ZrPathGraph::SetNodeFlag(u32 index, u32 bits, bool on)
{
    if (index >= m_kStatus.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot flag node %u of %u\n", index, u32(m_kStatus.size()));
        return false;
    }
    m_kStatus[index] = on ? (m_kStatus[index] | bits) : (m_kStatus[index] & ~bits);
    return true;
}

void ZrPathGraph::SetSkipProtected(u32 index, bool on)
{
    if (index < m_kStatus.size() && !(m_kStatus[index] & SKIP_PROTECTED))
        SetNodeFlag(index, FLAG_SKIP_THIS_NODE, on);
}

bool ZrPathGraph::SetNodeOwner(u32 index, i32 owner)
{
    if (index >= m_kOwners.size()) {
        ZR_LOG_ERROR("ZrPathGraph: cannot give node %u of %u an owner\n", index, u32(m_kOwners.size()));
        return false;
    }
    m_kOwners[index] = owner;
    return true;
}

u16 ZrPathGraph::AddNodeUser(u32 index)
{
    if (index >= m_kUsers.size())
        return 0;
    // The counter saturates rather than wrapping to "unused".
    if (m_kUsers[index] != 0xFFFF)
        ++m_kUsers[index];
    return m_kUsers[index];
}

u16 ZrPathGraph::RemoveNodeUser(u32 index)
{
    if (index >= m_kUsers.size())
        return 0;
    if (m_kUsers[index] > 0)
        --m_kUsers[index];
    return m_kUsers[index];
}

bool ZrPathGraph::Corrupted(const ZrPath& path)
{
    ZR_LOG_ERROR("ZrPathGraph Stream seems corrupted (file: %s)\n", ZrToUtf8(path).CStr());
    return false;
}

bool ZrPathGraph::LoadFromStream(const ZrPath& path)
{
    ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
    if (!file->IsSuccess() || !file->IsOpened())
        return false;
    // The reader asks for a few bytes at a time, each a system call on the file itself: the grounds' graph (over a
    // megabyte) cost a season of days about two fifths of its processor time. The file is read at once, up to the
    // most a graph of 65535 nodes with 255 links each can hold (what lies beyond is never read).
    const u64 most = 2 + u64(NO_NODE) * (15 + 6 + 255 * 9);
    const u64 size = std::min<u64>(file->GetSize(), most);
    std::vector<u8> bytes(size);
    // A short read leaves the reader fewer bytes, and it fails where they end, as it did reading the file.
    const u64 read = size != 0 ? std::min<u64>(file->Read(bytes.data(), size), size) : 0;
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream(bytes.data(), read));
    return ReadGraph(*memory, path);
}

bool ZrPathGraph::LoadFromStream(ZrStream& stream)
{
    return ReadGraph(stream, stream.GetPath());
}

bool ZrPathGraph::ReadGraph(ZrStream& stream, const ZrPath& named)
{
    if (!stream.IsSuccess())
        return false;
    stream.SetSwap(false);
    u16 n = 0;
    const bool header = ReadGraphField(stream, &n, 2);
    SetSize(header ? n : 0);
    if (!header)
        return Corrupted(named);
    // Every index, neighbour and slot is checked against the capacity and the node's slots before it is used, and
    // positions must be finite and costs numbers: the file is outside input.
    for (u32 i = 0; i < n; ++i) {
        u16 index = 0;
        u8 neighbours = 0;
        f32 xyz[3] = {0.0f, 0.0f, 0.0f};
        if (!ReadGraphField(stream, &index, 2) || !ReadGraphField(stream, &neighbours, 1) || !ReadGraphField(stream, &xyz[0], 4) ||
            !ReadGraphField(stream, &xyz[1], 4) || !ReadGraphField(stream, &xyz[2], 4) || index >= n ||
            !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
            SetSize(0);
            return Corrupted(named);
        }
        m_kNodes[index].m_vPosition = ZrVec3(xyz[0], xyz[1], xyz[2]);
        m_kNodes[index].m_kNeighbours.assign(neighbours, NO_NODE);
        m_kNodes[index].m_kCosts.assign(neighbours, 0.0f);
        m_kNodes[index].m_uIndex = index;
        ++m_uCount;
    }
    for (u32 i = 0; i < n; ++i) {
        u16 index = 0;
        u32 status = 0;
        if (!ReadGraphField(stream, &index, 2) || !ReadGraphField(stream, &status, 4) || index >= n) {
            SetSize(0);
            return Corrupted(named);
        }
        m_kStatus[index] = status;
        // The i-th record carries as many links as slot i was given in the first pass.
        const u32 links = m_kNodes[i].m_kNeighbours.size();
        for (u32 k = 0; k < links; ++k) {
            u16 node = 0, neighbour = 0;
            u8 slot = 0;
            f32 cost = 0.0f;
            if (!ReadGraphField(stream, &node, 2) || !ReadGraphField(stream, &neighbour, 2) || !ReadGraphField(stream, &slot, 1) ||
                !ReadGraphField(stream, &cost, 4) || std::isnan(cost) || node >= n || neighbour >= n ||
                slot >= m_kNodes[node].m_kNeighbours.size()) {
                SetSize(0);
                return Corrupted(named);
            }
            m_kNodes[node].m_kNeighbours[slot] = neighbour;
            m_kNodes[node].m_kCosts[slot] = cost;
        }
    }
    return true;
}

bool ZrPathGraph::SaveToStream(ZrStream& stream) const
{
    stream.SetSwap(false);
    const u16 n = GetCapacity();
    bool ok = WriteGraphField(stream, &n, 2);
    for (u16 i = 0; ok && i < n; ++i) {
        const ZrPathNode& node = m_kNodes[i];
        const u8 neighbours = node.GetNeighbourCount();
        const f32 xyz[3] = {node.m_vPosition.m_fX, node.m_vPosition.m_fY, node.m_vPosition.m_fZ};
        ok = WriteGraphField(stream, &i, 2) && WriteGraphField(stream, &neighbours, 1) && WriteGraphField(stream, &xyz[0], 4) &&
             WriteGraphField(stream, &xyz[1], 4) && WriteGraphField(stream, &xyz[2], 4);
    }
    for (u16 i = 0; ok && i < n; ++i) {
        const ZrPathNode& node = m_kNodes[i];
        ok = WriteGraphField(stream, &i, 2) && WriteGraphField(stream, &m_kStatus[i], 4);
        for (u32 k = 0; ok && k < node.m_kNeighbours.size(); ++k) {
            // An unset slot is written as a link back to the node itself at the largest cost: never taken.
            const u16 neighbour = node.m_kNeighbours[k] == NO_NODE ? i : node.m_kNeighbours[k];
            const f32 cost = node.m_kNeighbours[k] == NO_NODE ? 3.4028235e38f : node.m_kCosts[k];
            const u8 slot = u8(k);
            ok = WriteGraphField(stream, &i, 2) && WriteGraphField(stream, &neighbour, 2) && WriteGraphField(stream, &slot, 1) &&
                 WriteGraphField(stream, &cost, 4);
        }
    }
    return ok && stream.IsSuccess();
}
