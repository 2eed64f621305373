// ZrString: shared-buffer management, editing and conversions of both string widths, written once as templates.
#include "core/ZrString.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"

#include <atomic>
#include <cstring>
#include <new>
#include <type_traits>

//-----------------------------------------------------------------------------
// LightRefObject
//-----------------------------------------------------------------------------

void LightRefObject::ReportConcurrentAccess()
{
    ZR_LOG_ERROR("Concurrent access read/write to LightRefObject\n");
}

void LightRefObject::AddRef(u32* pCount)
{
    u32 result = std::atomic_ref<u32>(*pCount).fetch_add(1) + 1;
    if (result & RELEASE_MARK)
        ReportConcurrentAccess();
}

void LightRefObject::Release(void* pBlock)
{
    std::atomic_ref<u32> count(*static_cast<u32*>(pBlock));
    u32 seen = count.load();
    for (;;) {
        if (seen == 1) {
            if (count.compare_exchange_weak(seen, RELEASE_MARK | 1)) {
                ZrAllocator::Free(pBlock);
                return;
            }
        } else if (count.compare_exchange_weak(seen, (seen & ~RELEASE_MARK) - 1)) {
            return;
        }
    }
}

bool LightRefObject::ReleaseIfShared(u32* pCount)
{
    std::atomic_ref<u32> count(*pCount);
    u32 seen = count.load();
    while (seen != 1) {
        if (count.compare_exchange_weak(seen, (seen & ~RELEASE_MARK) - 1))
            return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// Shared implementation of both widths
//-----------------------------------------------------------------------------

namespace
{
// The empty buffers live in static storage, so they are never freed and strings stay usable before start-up and
// after shutdown. Strings that share them count nothing: every empty string of every thread would otherwise write
// the one count's cache line. Their count stays 2 for good, so an edit always sees them shared and copies first.
struct alignas(8) ZrEmptyBuffer
{
    LightRefObject m_header;
    char16_t m_aUnits[4];
};
ZrEmptyBuffer g_empty8 = {{2, 1}, {0, 0, 0, 0}};
ZrEmptyBuffer g_empty16 = {{2, 1}, {0, 0, 0, 0}};

template <typename Unit> constexpr u32 kHeaderSize = sizeof(LightRefObject);

const char* EmptyText(char*)
{
    return reinterpret_cast<const char*>(g_empty8.m_aUnits);
}
const char16_t* EmptyText(char16_t*)
{
    return g_empty16.m_aUnits;
}

inline ZrStringBase8 MakeView(const char* units, u32 count)
{
    return ZrStringBase8(units, count);
}
inline ZrStringBase16 MakeView(const char16_t* units, u32 count)
{
    return ZrStringBase16(units, count);
}

template <typename S> using UnitOf = std::remove_cv_t<std::remove_pointer_t<decltype(S::m_pText)>>;

template <typename Unit> LightRefObject* HeaderOf(const Unit* text)
{
    return reinterpret_cast<LightRefObject*>(reinterpret_cast<u8*>(const_cast<Unit*>(text)) - kHeaderSize<Unit>);
}

template <typename Unit> bool IsEmptyBuffer(const Unit* text)
{
    return text == EmptyText(static_cast<Unit*>(nullptr));
}

template <typename S> void TakeEmpty(S& s)
{
    using Unit = UnitOf<S>;
    s.m_pText = EmptyText(static_cast<Unit*>(nullptr));
    s.m_uLength = 0;
}

// One more reference of a counted buffer; nothing for none or the empty one.
template <typename Unit> void ShareText(const Unit* text)
{
    if (text && !IsEmptyBuffer(text))
        LightRefObject::AddRef(&HeaderOf(text)->m_uCount);
}

template <typename S> void ReleaseText(S& s)
{
    if (s.m_pText && !IsEmptyBuffer(s.m_pText))
        LightRefObject::Release(HeaderOf(s.m_pText));
}

template <typename Unit> u32 UnitsUpToZero(const Unit* text, u32 max)
{
    u32 n = 0;
    while (n < max && text[n] != 0)
        ++n;
    return n;
}

// Above this the rounding and the block size would wrap in 32 bits.
constexpr u32 kMaxCapacity = 0x40000000u;

// Next power of two not below n (1 -> 1, 5 -> 8, 9 -> 16).
u32 RoundCapacity(u32 n)
{
    u32 v = n - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

template <typename S> void Reallocate(S& s, u32 capacity)
{
    using Unit = UnitOf<S>;
    if (capacity == 0)
        capacity = 1;
    if (capacity > kMaxCapacity)
        ZR_LOG_FATAL("String capacity of %u units requested\n", capacity);
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(kHeaderSize<Unit> + capacity * sizeof(Unit), 1));
    LightRefObject* header = reinterpret_cast<LightRefObject*>(block);
    header->m_uCount = 1;
    header->m_uCapacity = capacity;
    Unit* units = reinterpret_cast<Unit*>(block + kHeaderSize<Unit>);
    u32 keep = s.m_uLength < capacity - 1 ? s.m_uLength : capacity - 1;
    if (s.m_pText && keep)
        std::memcpy(units, s.m_pText, keep * sizeof(Unit));
    units[keep] = 0;
    ReleaseText(s);
    s.m_pText = units;
    s.m_uLength = keep;
}

template <typename S> u32 CapacityOf(const S& s)
{
    return s.m_pText ? HeaderOf(s.m_pText)->m_uCapacity : 0;
}

template <typename S> void Reserve(S& s, u32 capacity)
{
    if (s.m_pText && CapacityOf(s) >= capacity)
        return;
    if (capacity > kMaxCapacity)
        ZR_LOG_FATAL("String capacity of %u units requested\n", capacity);
    Reallocate(s, RoundCapacity(capacity));
}

template <typename S> bool PointsInto(const S& s, const UnitOf<S>* units)
{
    return units && s.m_pText && units >= s.m_pText && units < s.m_pText + CapacityOf(s);
}

template <typename S> void MakeWritable(S& s)
{
    if (!s.m_pText) {
        Reallocate(s, 1);
        return;
    }
    const u32 count = std::atomic_ref<u32>(HeaderOf(s.m_pText)->m_uCount).load();
    if ((count & ~LightRefObject::RELEASE_MARK) > 1)
        Reallocate(s, CapacityOf(s));
}

template <typename S> UnitOf<S>* Writable(S& s)
{
    return const_cast<UnitOf<S>*>(s.m_pText);
}

// Room for length + count units and the zero, without wrapping in 32 bits.
u32 NeededCapacity(u32 length, u32 count)
{
    if (count >= kMaxCapacity - length)
        ZR_LOG_FATAL("String of %u units cannot grow by %u\n", length, count);
    return length + count + 1;
}

template <typename S> void Append(S& s, const UnitOf<S>* units, u32 count)
{
    Reserve(s, NeededCapacity(s.m_uLength, count));
    MakeWritable(s);
    UnitOf<S>* text = Writable(s);
    if (count)
        std::memmove(text + s.m_uLength, units, count * sizeof(UnitOf<S>));
    s.m_uLength += count;
    text[s.m_uLength] = 0;
}

template <typename S> void AppendChar(S& s, UnitOf<S> c)
{
    Reserve(s, NeededCapacity(s.m_uLength, 1));
    MakeWritable(s);
    UnitOf<S>* text = Writable(s);
    text[s.m_uLength++] = c;
    text[s.m_uLength] = 0;
}

template <typename S> void Insert(S& s, u32 index, const UnitOf<S>* units, u32 count)
{
    using Unit = UnitOf<S>;
    if (index > s.m_uLength) {
        ZR_LOG_ERROR("String insert at %u past the length %u\n", index, s.m_uLength);
        return;
    }
    if (count == 0)
        return;
    // The units may point into this string; keep them apart from the move.
    NeededCapacity(s.m_uLength, count);
    S copy(MakeView(units, count));
    Reserve(s, s.m_uLength + count + 1);
    MakeWritable(s);
    Unit* text = Writable(s);
    std::memmove(text + index + count, text + index, (s.m_uLength - index + 1) * sizeof(Unit));
    std::memcpy(text + index, copy.m_pText, count * sizeof(Unit));
    s.m_uLength += count;
}

template <typename S> void Erase(S& s, u32 index, u32 count)
{
    using Unit = UnitOf<S>;
    if (index >= s.m_uLength || count == 0)
        return;
    if (count > s.m_uLength - index)
        count = s.m_uLength - index;
    MakeWritable(s);
    Unit* text = Writable(s);
    std::memmove(text + index, text + index + count, (s.m_uLength - index - count + 1) * sizeof(Unit));
    s.m_uLength -= count;
}

template <typename S> void Truncate(S& s, u32 length)
{
    if (length >= s.m_uLength)
        return;
    MakeWritable(s);
    Writable(s)[length] = 0;
    s.m_uLength = length;
}

template <typename S> void ReplaceAll(S& s, const UnitOf<S>* needle, u32 n, const UnitOf<S>* replacement, u32 m)
{
    using Unit = UnitOf<S>;
    // The needle ends at its own zero, as FindN reads it.
    n = UnitsUpToZero(needle, n);
    if (n == 0 || s.m_uLength == 0 || s.m_uLength < n)
        return;
    i32 first = ZrText::FindN(s.m_pText, needle, n);
    if (first < 0)
        return;
    // The needle and replacement may point into this string's buffer; work from private copies.
    S needleCopy(MakeView(needle, n));
    S replacementCopy(MakeView(replacement, m));
    needle = needleCopy.m_pText;
    replacement = replacementCopy.m_pText;

    if (m > n) {
        u32 k = 0;
        for (i32 at = first; at >= 0;) {
            ++k;
            const u32 next = static_cast<u32>(at) + n;
            if (next > s.m_uLength)
                break;
            const i32 found = ZrText::FindN(s.m_pText + next, needle, n);
            at = found < 0 ? -1 : static_cast<i32>(next) + found;
        }
        const u64 needed = s.m_uLength + static_cast<u64>(k) * (m - n) + 1;
        if (needed > kMaxCapacity)
            ZR_LOG_FATAL("Replacing in a string of %u units would need %llu\n", s.m_uLength, static_cast<unsigned long long>(needed));
        S result(static_cast<u32>(needed));
        u32 from = 0;
        for (i32 at = first; at >= 0;) {
            Append(result, s.m_pText + from, static_cast<u32>(at) - from);
            Append(result, replacement, m);
            from = static_cast<u32>(at) + n;
            const i32 found = ZrText::FindN(s.m_pText + from, needle, n);
            at = found < 0 ? -1 : static_cast<i32>(from) + found;
        }
        Append(result, s.m_pText + from, s.m_uLength - from);
        s = static_cast<S&&>(result);
        return;
    }

    MakeWritable(s);
    Unit* text = Writable(s);
    u32 at = static_cast<u32>(first);
    for (;;) {
        std::memcpy(text + at, replacement, m * sizeof(Unit));
        for (u32 i = m; i < n; ++i)
            text[at + i] = 0;
        at += n;
        if (s.m_uLength - at < n)
            break;
        // Zeros written above end the search text early, so search a bounded view of what remains.
        i32 found = -1;
        for (u32 p = at; p + n <= s.m_uLength; ++p) {
            if (std::memcmp(text + p, needle, n * sizeof(Unit)) == 0) {
                found = static_cast<i32>(p);
                break;
            }
        }
        if (found < 0)
            break;
        at = static_cast<u32>(found);
    }
    if (n == m)
        return;
    u32 out = static_cast<u32>(first);
    for (u32 in = static_cast<u32>(first); in < s.m_uLength; ++in) {
        if (text[in] != 0)
            text[out++] = text[in];
    }
    text[out] = 0;
    s.m_uLength = out;
}

template <typename S> S Left(const S& s, u32 count)
{
    if (count == 0 || !s.m_pText)
        return S();
    return S(MakeView(s.m_pText, UnitsUpToZero(s.m_pText, count < s.m_uLength ? count : s.m_uLength)));
}

template <typename S> S Mid(const S& s, u32 position)
{
    if (position >= s.m_uLength || !s.m_pText)
        return S();
    return S(MakeView(s.m_pText + position, UnitsUpToZero(s.m_pText + position, s.m_uLength - position)));
}

template <typename S> bool Equals(const S& s, const UnitOf<S>* text, u32 length)
{
    if (s.m_uLength != length)
        return false;
    return length == 0 || std::memcmp(s.m_pText, text, length * sizeof(UnitOf<S>)) == 0;
}

template <typename S, typename L> L Cut(const S& s, const UnitOf<S>* separators, u32 separatorCount)
{
    L list;
    u32 from = 0;
    for (u32 i = 0; i < s.m_uLength; ++i) {
        bool cut = false;
        for (u32 k = 0; k < separatorCount && !cut; ++k)
            cut = s.m_pText[i] == separators[k];
        if (!cut)
            continue;
        list.PushBack(i > from ? S(MakeView(s.m_pText + from, i - from)) : S());
        from = i + 1;
    }
    list.PushBack(s.m_uLength > from ? S(MakeView(s.m_pText + from, s.m_uLength - from)) : S());
    return list;
}

template <typename L, typename S> void ListClear(typename L::Link& sentinel)
{
    typename L::Link* link = sentinel.m_pNext;
    while (link != &sentinel) {
        typename L::Link* next = link->m_pNext;
        typename L::Node* node = static_cast<typename L::Node*>(link);
        node->m_str.~S();
        ZrAllocator::Free(node);
        link = next;
    }
    sentinel.m_pNext = &sentinel;
    sentinel.m_pPrev = &sentinel;
}

template <typename L, typename S> void ListPushBack(typename L::Link& sentinel, const S& str)
{
    void* memory = ZrAllocator::Alloc(sizeof(typename L::Node), 4);
    typename L::Node* node = static_cast<typename L::Node*>(memory);
    new (&node->m_str) S(str);
    node->m_pNext = &sentinel;
    node->m_pPrev = sentinel.m_pPrev;
    sentinel.m_pPrev->m_pNext = node;
    sentinel.m_pPrev = node;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrStringOf: both widths
//-----------------------------------------------------------------------------

namespace
{
template <typename Unit> const Unit* Blank()
{
    if constexpr (sizeof(Unit) == 1)
        return "";
    else
        return u"";
}
} // namespace

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf()
{
    TakeEmpty(*this);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(u32 capacity)
{
    if (capacity == 0)
        TakeEmpty(*this);
    else
        ::Reallocate(*this, capacity);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(const Unit* text)
{
    TakeEmpty(*this);
    if (text)
        ::Append(*this, text, ZrText::Length(text));
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(const Unit* text, u32 maxUnits)
{
    TakeEmpty(*this);
    if (text)
        ::Append(*this, text, UnitsUpToZero(text, maxUnits));
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(const View& view)
{
    TakeEmpty(*this);
    if (view.m_pText && view.m_uLength)
        ::Append(*this, view.m_pText, view.m_uLength);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(char c)
{
    ::Reallocate(*this, 16);
    if constexpr (sizeof(Unit) == 1)
        Data()[0] = c;
    else
        Data()[0] = ZrText::Widen(c);
    Data()[1] = 0;
    this->m_uLength = 1;
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(const ZrStringOf& other) : View(other.m_pText, other.m_uLength)
{
    ShareText(this->m_pText);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::ZrStringOf(ZrStringOf&& other) noexcept : View(other.m_pText, other.m_uLength)
{
    TakeEmpty(other);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::~ZrStringOf()
{
    ReleaseText(*this);
}

template <typename Unit, typename View, typename Self>
Self& ZrStringOf<Unit, View, Self>::operator=(const ZrStringOf& other)
{
    if (this == &other || this->m_pText == other.m_pText) {
        this->m_uLength = other.m_uLength;
        return AsSelf();
    }
    ShareText(other.m_pText);
    ReleaseText(*this);
    this->m_pText = other.m_pText;
    this->m_uLength = other.m_uLength;
    return AsSelf();
}

template <typename Unit, typename View, typename Self>
Self& ZrStringOf<Unit, View, Self>::operator=(ZrStringOf&& other) noexcept
{
    if (this != &other) {
        ReleaseText(*this);
        this->m_pText = other.m_pText;
        this->m_uLength = other.m_uLength;
        TakeEmpty(other);
    }
    return AsSelf();
}

template <typename Unit, typename View, typename Self>
Self& ZrStringOf<Unit, View, Self>::operator=(const Unit* text)
{
    if (text && text == this->m_pText)
        return AsSelf();
    ZrStringOf copy(text);
    return *this = static_cast<ZrStringOf&&>(copy);
}

template <typename Unit, typename View, typename Self>
Self& ZrStringOf<Unit, View, Self>::operator=(const View& view)
{
    if (view.m_pText == this->m_pText) {
        Truncate(view.m_uLength);
        return AsSelf();
    }
    if (PointsInto(*this, view.m_pText)) {
        ZrStringOf copy(view);
        return *this = static_cast<ZrStringOf&&>(copy);
    }
    // Reuses this string's own buffer when it is private and large enough.
    Truncate(0);
    if (view.m_pText && view.m_uLength)
        ::Append(*this, view.m_pText, view.m_uLength);
    return AsSelf();
}

template <typename Unit, typename View, typename Self>
u32 ZrStringOf<Unit, View, Self>::Capacity() const
{
    return CapacityOf(*this);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Reserve(u32 capacity)
{
    ::Reserve(*this, capacity);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Reallocate(u32 capacity)
{
    ::Reallocate(*this, capacity);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::MakeWritable()
{
    ::MakeWritable(*this);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Append(const Unit* units, u32 count)
{
    if (units)
        ::Append(*this, units, count);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Append(const Unit* text)
{
    if (text)
        ::Append(*this, text, ZrText::Length(text));
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::AppendChar(Unit c)
{
    ::AppendChar(*this, c);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Insert(u32 index, const Unit* units, u32 count)
{
    if (units)
        ::Insert(AsSelf(), index, units, count);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Erase(u32 index, u32 count)
{
    ::Erase(*this, index, count);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::Truncate(u32 length)
{
    ::Truncate(*this, length);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::SetAt(u32 index, Unit c)
{
    if (index >= this->m_uLength) {
        ZR_LOG_ERROR("String index %u past the length %u\n", index, this->m_uLength);
        return;
    }
    ::MakeWritable(*this);
    Data()[index] = c;
}

template <typename Unit, typename View, typename Self>
Self ZrStringOf<Unit, View, Self>::Left(u32 count) const
{
    return ::Left(AsSelf(), count);
}

template <typename Unit, typename View, typename Self>
Self ZrStringOf<Unit, View, Self>::Mid(u32 position) const
{
    return ::Mid(AsSelf(), position);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::ReplaceAll(const Unit* needle, u32 needleLength, const Unit* replacement, u32 replacementLength)
{
    if (!needle || (!replacement && replacementLength))
        return;
    ::ReplaceAll(AsSelf(), needle, needleLength, replacement ? replacement : Blank<Unit>(), replacementLength);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::ReplaceAll(const Unit* needle, const Unit* replacement)
{
    if (!needle)
        return;
    ReplaceAll(needle, ZrText::Length(needle), replacement ? replacement : Blank<Unit>(),
               replacement ? ZrText::Length(replacement) : 0);
}

template <typename Unit, typename View, typename Self>
bool ZrStringOf<Unit, View, Self>::operator==(const View& other) const
{
    return Equals(*this, other.m_pText, other.m_uLength);
}

template <typename Unit, typename View, typename Self>
bool ZrStringOf<Unit, View, Self>::operator==(const Unit* text) const
{
    return Equals(*this, text, text ? ZrText::Length(text) : 0);
}

template <typename Unit, typename View, typename Self>
Self ZrStringOf<Unit, View, Self>::operator+(const Unit* text) const
{
    Self result(AsSelf());
    result.Append(text);
    return result;
}

template <typename Unit, typename View, typename Self>
typename ZrStringOf<Unit, View, Self>::List ZrStringOf<Unit, View, Self>::Split(Unit separator) const
{
    return Cut<Self, List>(AsSelf(), &separator, 1);
}

template <typename Unit, typename View, typename Self>
typename ZrStringOf<Unit, View, Self>::List ZrStringOf<Unit, View, Self>::Tokenize(const Unit* separators) const
{
    return Cut<Self, List>(AsSelf(), separators ? separators : Blank<Unit>(), separators ? ZrText::Length(separators) : 0);
}

//-----------------------------------------------------------------------------
// Lists
//-----------------------------------------------------------------------------

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::List::List()
{
    m_sentinel.m_pNext = &m_sentinel;
    m_sentinel.m_pPrev = &m_sentinel;
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::List::List(const List& other) : List()
{
    for (const Node* node = other.First(); node; node = other.Next(node))
        PushBack(node->m_str);
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::List::List(List&& other) noexcept : List()
{
    if (other.IsEmpty())
        return;
    m_sentinel = other.m_sentinel;
    m_sentinel.m_pNext->m_pPrev = &m_sentinel;
    m_sentinel.m_pPrev->m_pNext = &m_sentinel;
    other.m_sentinel.m_pNext = &other.m_sentinel;
    other.m_sentinel.m_pPrev = &other.m_sentinel;
}

template <typename Unit, typename View, typename Self>
typename ZrStringOf<Unit, View, Self>::List& ZrStringOf<Unit, View, Self>::List::operator=(const List& other)
{
    if (this != &other) {
        List copy(other);
        Clear();
        if (!copy.IsEmpty()) {
            m_sentinel = copy.m_sentinel;
            m_sentinel.m_pNext->m_pPrev = &m_sentinel;
            m_sentinel.m_pPrev->m_pNext = &m_sentinel;
            copy.m_sentinel.m_pNext = &copy.m_sentinel;
            copy.m_sentinel.m_pPrev = &copy.m_sentinel;
        }
    }
    return *this;
}

template <typename Unit, typename View, typename Self>
ZrStringOf<Unit, View, Self>::List::~List()
{
    Clear();
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::List::Clear()
{
    ListClear<List, Self>(m_sentinel);
}

template <typename Unit, typename View, typename Self>
void ZrStringOf<Unit, View, Self>::List::PushBack(const Self& str)
{
    ListPushBack<List, Self>(m_sentinel, str);
}

template <typename Unit, typename View, typename Self>
u32 ZrStringOf<Unit, View, Self>::List::Count() const
{
    u32 n = 0;
    for (const Link* link = m_sentinel.m_pNext; link != &m_sentinel; link = link->m_pNext)
        ++n;
    return n;
}

template <typename Unit, typename View, typename Self>
const Self* ZrStringOf<Unit, View, Self>::List::At(u32 index) const
{
    for (const Node* node = First(); node; node = Next(node), --index)
        if (index == 0)
            return &node->m_str;
    return nullptr;
}

template class ZrStringOf<char, ZrStringBase8, ZrString8>;
template class ZrStringOf<char16_t, ZrStringBase16, ZrString16>;

//-----------------------------------------------------------------------------
// Width-specific conversions
//-----------------------------------------------------------------------------

void ZrString8::MakeLower()
{
    ::MakeWritable(*this);
    char* text = Data();
    const u32 capacity = Capacity();
    for (u32 i = 0; i < capacity && text[i]; ++i)
        text[i] = static_cast<char>(ZrText::FoldLower(ZrText::Widen(text[i])));
}

ZrString8& ZrString8::FromString16(const ZrStringBase16& source)
{
    const u32 n = source.m_pText ? UnitsUpToZero(source.m_pText, source.m_uLength) : 0;
    ZrString8 result(n + 1);
    char* text = result.Data();
    for (u32 i = 0; i < n; ++i)
        text[i] = static_cast<char>(source.m_pText[i] & 0xFF);
    text[n] = 0;
    result.m_uLength = n;
    return *this = static_cast<ZrString8&&>(result);
}

ZrString8& ZrString8::FromUtf16(const ZrStringBase16& source)
{
    // Keep the source alive in case it is a view of this string.
    ZrString16 keep(source);
    u32 bytes = 0;
    for (u32 i = 0; i < keep.m_uLength; ++i) {
        const u32 c = keep.m_pText[i];
        bytes += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
    }
    Truncate(0);
    Reserve(RoundCapacity(bytes + 1));
    for (u32 i = 0; i < keep.m_uLength; ++i) {
        const u32 c = keep.m_pText[i];
        if (c < 0x80) {
            AppendChar(static_cast<char>(c));
        } else if (c < 0x800) {
            AppendChar(static_cast<char>(0xC0 | (c >> 6)));
            AppendChar(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            AppendChar(static_cast<char>(0xE0 | (c >> 12)));
            AppendChar(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            AppendChar(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return *this;
}

ZrString16& ZrString16::FromString8(const ZrStringBase8& source)
{
    const u32 n = source.m_pText ? UnitsUpToZero(source.m_pText, source.m_uLength) : 0;
    ZrString16 result(n + 1);
    char16_t* text = result.Data();
    for (u32 i = 0; i < n; ++i)
        text[i] = ZrText::Widen(source.m_pText[i]);
    text[n] = 0;
    result.m_uLength = n;
    return *this = static_cast<ZrString16&&>(result);
}

ZrString16& ZrString16::FromUtf8(const ZrStringBase8& source)
{
    ZrString8 keep(source);
    const u8* bytes = reinterpret_cast<const u8*>(keep.m_pText);
    const u32 length = keep.m_uLength;
    u32 units = 0;
    for (u32 i = 0; i < length; ++units)
        i += (bytes[i] & 0x80) == 0 ? 1 : ((bytes[i] & 0x20) ? 3 : 2);
    Truncate(0);
    Reserve(RoundCapacity(units + 1));
    // No validation, but never read past the source when a sequence is cut short.
    auto at = [&](u32 i) -> u32 { return i < length ? bytes[i] : 0x80; };
    for (u32 i = 0; i < length;) {
        const u32 lead = bytes[i];
        if ((lead & 0x80) == 0) {
            AppendChar(static_cast<char16_t>(lead));
            i += 1;
        } else if (lead & 0x20) {
            AppendChar(static_cast<char16_t>(((lead & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F)));
            i += 3;
        } else {
            AppendChar(static_cast<char16_t>(((lead & 0x1F) << 6) | (at(i + 1) & 0x3F)));
            i += 2;
        }
    }
    return *this;
}

ZrString16& ZrString16::FromUtf8(const char* text)
{
    return FromUtf8(ZrConstString8(text));
}

bool ZrString16::ToFloat(float* value) const
{
    const char16_t* cursor = CStr();
    return ZrParseFloat16(&cursor, value);
}

namespace
{
// Latin-1 letters 0xC0 to 0xFF as their base letters (0 for the signs among them, which stay as they are).
const char LATIN1_BASE[64] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                              'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   's',
                              'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                              'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y'};

char16_t FoldLoose(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c - u'A' + u'a');
    if (c >= 0xC0 && c <= 0xFF && LATIN1_BASE[c - 0xC0] != 0)
        return static_cast<char16_t>(LATIN1_BASE[c - 0xC0]);
    return c;
}
} // namespace

i32 ZrString16::CompareNoCaseLoose(const ZrStringBase16& a, const ZrStringBase16& b)
{
    const u32 length = a.m_uLength < b.m_uLength ? a.m_uLength : b.m_uLength;
    for (u32 i = 0; i < length; ++i) {
        const char16_t x = FoldLoose(a.m_pText[i]), y = FoldLoose(b.m_pText[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.m_uLength == b.m_uLength ? 0 : (a.m_uLength < b.m_uLength ? -1 : 1);
}
