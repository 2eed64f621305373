// ZrPlatformSymbols: libdw over the running process: modules from /proc, the faulting thread unwound from its
// registers, functions, line rows and parameter locations from the DWARF information. Memory is read through
// process_vm_readv, so an unreadable address fails instead of faulting.
#include "platform/ZrPlatformSymbols.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdwfl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace
{
constexpr u32 DWARF_REGISTERS = 17; // rax rdx rcx rbx rsi rdi rbp rsp r8..r15 and the return address (rip)
constexpr u32 MAX_UNWOUND = 256;
constexpr u32 TEXT_SIZE = 2048;
constexpr u32 MAX_TYPE_DEPTH = 16;
constexpr u32 MAX_FUNCTION_CHILDREN = 128;
constexpr u32 EVAL_STACK = 16;
constexpr u32 SEARCH_AHEAD = 8; // unwound frames that may precede the next backtrace frame

// Signal-context register slots (REG_R8 = 0 ... REG_RIP = 16) for each DWARF register number.
// rbx, rbp, rsp, r12 to r15 and the return address.
constexpr u32 CALL_PRESERVED = (1u << 3) | (1u << 6) | (1u << 7) | (0xFu << 12) | (1u << 16);
const u32 CONTEXT_SLOT[DWARF_REGISTERS] = {13, 12, 14, 11, 9, 8, 10, 15, 0, 1, 2, 3, 4, 5, 6, 7, 16};

struct FrameState
{
    u64 m_uPc;
    bool m_bActivation;
    u32 m_uKnown; // bit per DWARF register
    u64 m_auRegisters[DWARF_REGISTERS];
    bool m_bHasCfa;
    u64 m_uCfa;
};

// Bounded text that cuts what does not fit, always terminated.
struct Text
{
    char* m_pBuffer;
    u32 m_uSize;
    u32 m_uUsed;

    void Add(const char* text)
    {
        for (; *text && m_uUsed + 1 < m_uSize; ++text)
            m_pBuffer[m_uUsed++] = *text;
        m_pBuffer[m_uUsed] = 0;
    }
};

bool ReadExactly(u64 address, void* out, u64 size)
{
    struct iovec local = {out, size};
    struct iovec remote = {reinterpret_cast<void*>(address), size};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

u64 ReadSome(u64 address, void* out, u64 size)
{
    struct iovec local = {out, size};
    struct iovec remote = {reinterpret_cast<void*>(address), size};
    ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return got > 0 ? static_cast<u64>(got) : 0;
}

bool RefDie(Dwarf_Die* die, int name, Dwarf_Die* out)
{
    Dwarf_Attribute attribute;
    return dwarf_attr_integrate(die, name, &attribute) && dwarf_formref_die(&attribute, out);
}

bool UnsignedAttribute(Dwarf_Die* die, int name, Dwarf_Word* out)
{
    Dwarf_Attribute attribute;
    return dwarf_attr_integrate(die, name, &attribute) && dwarf_formudata(&attribute, out) == 0;
}

const char* DieName(Dwarf_Die* die)
{
    Dwarf_Attribute attribute;
    return dwarf_attr_integrate(die, DW_AT_name, &attribute) ? dwarf_formstring(&attribute) : nullptr;
}
} // namespace

struct ZrPlatformSymbols
{
    Dwfl* m_pDwfl;
    const ZrPlatformCrashInfo* m_pInfo;
    pid_t m_iThread;
    FrameState m_akFrames[MAX_UNWOUND];
    u32 m_uFrameCount;
    i32 m_aiMatch[ZrPlatformCrashInfo::MAX_FRAMES]; // backtrace frame -> unwound frame, -1 when none
    char m_acFunction[TEXT_SIZE];
    char m_acType[TEXT_SIZE];
};

namespace
{
// One session at a time, in the isolated copy: no allocation for it.
ZrPlatformSymbols s_kSymbols;

// Separate debug files come from the local disk only: a configured debuginfod server would be asked over the network.
int FindDebugInfo(Dwfl_Module* module, void** user, const char* name, Dwarf_Addr base, const char* file,
                  const char* link, GElf_Word crc, char** found)
{
    const char* servers = getenv("DEBUGINFOD_URLS");
    if (servers && servers[0])
        return -1;
    return dwfl_standard_find_debuginfo(module, user, name, base, file, link, crc, found);
}

const Dwfl_Callbacks CALLBACKS = {dwfl_linux_proc_find_elf, FindDebugInfo, nullptr, nullptr};

pid_t NextThread(Dwfl*, void* arg, void** threadArg)
{
    if (*threadArg)
        return 0;
    *threadArg = arg;
    return static_cast<ZrPlatformSymbols*>(arg)->m_iThread;
}

bool MemoryRead(Dwfl*, Dwarf_Addr address, Dwarf_Word* result, void*)
{
    return ReadExactly(address, result, sizeof(*result));
}

bool SetInitialRegisters(Dwfl_Thread* thread, void* arg)
{
    const ZrPlatformCrashInfo* info = static_cast<ZrPlatformSymbols*>(arg)->m_pInfo;
    Dwarf_Word registers[DWARF_REGISTERS];
    for (u32 i = 0; i < DWARF_REGISTERS; ++i)
        registers[i] = info->m_auRegisters[CONTEXT_SLOT[i]];
    return dwfl_thread_state_registers(thread, 0, DWARF_REGISTERS, registers);
}

const Dwfl_Thread_Callbacks THREAD_CALLBACKS = {NextThread, nullptr, MemoryRead, SetInitialRegisters, nullptr, nullptr};

int OnFrame(Dwfl_Frame* state, void* arg)
{
    ZrPlatformSymbols* symbols = static_cast<ZrPlatformSymbols*>(arg);
    if (symbols->m_uFrameCount >= MAX_UNWOUND)
        return DWARF_CB_ABORT;
    FrameState& frame = symbols->m_akFrames[symbols->m_uFrameCount];
    memset(&frame, 0, sizeof(frame));
    Dwarf_Addr pc;
    bool activation = false;
    if (!dwfl_frame_pc(state, &pc, &activation))
        return DWARF_CB_ABORT;
    frame.m_uPc = pc;
    frame.m_bActivation = activation;
    // In a caller's frame only the registers a call preserves are known; the others hold what the callee left.
    u32 wanted = symbols->m_uFrameCount == 0 ? ~0u : CALL_PRESERVED;
    for (u32 r = 0; r < DWARF_REGISTERS; ++r) {
        Dwarf_Word value;
        if (!(wanted & (1u << r)))
            continue;
        if (dwfl_frame_reg(state, r, &value) == 0) {
            frame.m_auRegisters[r] = value;
            frame.m_uKnown |= 1u << r;
        }
    }
    ++symbols->m_uFrameCount;
    return DWARF_CB_OK;
}

// The address whose function and line a frame shows: a return address belongs to the instruction after the call.
u64 LookupAddress(ZrPlatformSymbols* symbols, u32 frame, const FrameState** state)
{
    u64 pc = symbols->m_pInfo->m_auFrames[frame];
    i32 match = symbols->m_aiMatch[frame];
    *state = match >= 0 ? &symbols->m_akFrames[match] : nullptr;
    bool activation = *state ? (*state)->m_bActivation : frame == 0;
    return activation || pc == 0 ? pc : pc - 1;
}

// The function (not inlined) that holds address; false when the debug information has none.
bool FindFunction(Dwfl_Module* module, u64 address, Dwarf_Die* function, Dwarf_Addr* bias)
{
    Dwarf_Die* unit = dwfl_module_addrdie(module, address, bias);
    if (!unit)
        return false;
    Dwarf_Die* scopes = nullptr;
    int count = dwarf_getscopes(unit, address - *bias, &scopes);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        if (dwarf_tag(&scopes[i]) == DW_TAG_subprogram) {
            *function = scopes[i];
            found = true;
        }
    }
    free(scopes);
    return found;
}

// "outer::inner::name" from the scopes around the function's declaration.
bool QualifiedName(Dwarf_Die* function, Text* out)
{
    Dwarf_Die declaration = *function;
    for (u32 i = 0; i < 8; ++i) {
        Dwarf_Die next;
        if (!RefDie(&declaration, DW_AT_abstract_origin, &next) && !RefDie(&declaration, DW_AT_specification, &next))
            break;
        declaration = next;
    }
    const char* name = DieName(&declaration);
    if (!name)
        return false;
    Dwarf_Die* scopes = nullptr;
    int count = dwarf_getscopes_die(&declaration, &scopes);
    for (int i = count - 1; i >= 1; --i) {
        int tag = dwarf_tag(&scopes[i]);
        if (tag != DW_TAG_namespace && tag != DW_TAG_class_type && tag != DW_TAG_structure_type &&
            tag != DW_TAG_union_type)
            continue;
        const char* scope = dwarf_diename(&scopes[i]);
        out->Add(scope ? scope : tag == DW_TAG_namespace ? "(anonymous namespace)" : "(anonymous)");
        out->Add("::");
    }
    free(scopes);
    out->Add(name);
    return true;
}

// A symbol table name, demangled and without its parameter list.
void SymbolName(const char* raw, Text* out)
{
    int status = -1;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    if (status != 0 || !demangled) {
        out->Add(raw);
        free(demangled);
        return;
    }
    size_t end = strlen(demangled);
    // Qualifiers after the list (" const", " &", " noexcept") go with it.
    size_t close = end;
    while (close > 0 && demangled[close - 1] != ')')
        --close;
    if (close > 0) {
        int depth = 0;
        size_t open = close;
        while (open > 0) {
            --open;
            char c = demangled[open];
            depth += c == ')' ? 1 : c == '(' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (depth == 0 && open > 0)
            demangled[open] = 0;
    }
    out->Add(demangled);
    free(demangled);
}

bool PrintType(Dwarf_Die* type, Text* out, EZrSymbolTypeKind* kind, u32 depth);

// The type a qualifier, typedef or pointer refers to; "void" when it names none.
bool PrintTarget(Dwarf_Die* die, Text* out, EZrSymbolTypeKind* kind, u32 depth)
{
    Dwarf_Die target;
    if (!RefDie(die, DW_AT_type, &target)) {
        *kind = ZR_SYMBOL_OTHER;
        out->Add("void");
        return true;
    }
    return PrintType(&target, out, kind, depth + 1);
}

bool PrintBaseType(Dwarf_Die* type, Text* out, EZrSymbolTypeKind* kind)
{
    Dwarf_Word encoding = 0, size = 0;
    if (!UnsignedAttribute(type, DW_AT_encoding, &encoding) || !UnsignedAttribute(type, DW_AT_byte_size, &size))
        return false;
    static const char* const SIGNED[] = {"char", "short", "int", "long long"};
    static const char* const UNSIGNED[] = {"unsigned char", "unsigned short", "unsigned int", "unsigned long long"};
    int index = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : size == 8 ? 3 : -1;
    const char* text = nullptr;
    switch (encoding) {
    case DW_ATE_signed_char:
    case DW_ATE_signed:
        text = index >= 0 ? SIGNED[index] : nullptr;
        break;
    case DW_ATE_unsigned_char:
    case DW_ATE_unsigned:
        text = index >= 0 ? UNSIGNED[index] : nullptr;
        break;
    case DW_ATE_float:
        text = size == 4 ? "float" : size == 8 ? "double" : nullptr;
        break;
    case DW_ATE_boolean:
        text = "bool";
        break;
    case DW_ATE_UTF:
        text = size == 1 ? "char" : size == 2 ? "wchar" : nullptr;
        if (size == 2)
            *kind = ZR_SYMBOL_WIDE_CHAR;
        break;
    default:
        break;
    }
    if (!text)
        return false;
    if (index == 0 && encoding != DW_ATE_float && encoding != DW_ATE_boolean)
        *kind = ZR_SYMBOL_NARROW_CHAR;
    out->Add(text);
    return true;
}

bool PrintArrayType(Dwarf_Die* type, Text* out, EZrSymbolTypeKind* kind, u32 depth)
{
    Dwarf_Die element;
    if (!RefDie(type, DW_AT_type, &element) || !PrintType(&element, out, kind, depth + 1))
        return false;
    *kind = ZR_SYMBOL_OTHER;
    // One "[n]" per dimension, innermost first: an array of arrays reads as element type, then its own count.
    Dwarf_Word counts[8];
    u32 dimensions = 0;
    Dwarf_Die child;
    if (dwarf_child(type, &child) != 0)
        return false;
    do {
        if (dwarf_tag(&child) != DW_TAG_subrange_type)
            continue;
        Dwarf_Word count = 0, upper = 0;
        if (UnsignedAttribute(&child, DW_AT_count, &count)) {
        } else if (UnsignedAttribute(&child, DW_AT_upper_bound, &upper)) {
            count = upper + 1;
        } else {
            return false;
        }
        if (dimensions == 8)
            return false;
        counts[dimensions++] = count;
    } while (dwarf_siblingof(&child, &child) == 0);
    if (dimensions == 0)
        return false;
    for (u32 i = dimensions; i-- > 0;) {
        char piece[32];
        snprintf(piece, sizeof(piece), "[%d]", static_cast<int>(counts[i]));
        out->Add(piece);
    }
    return true;
}

bool PrintFunctionType(Dwarf_Die* type, Text* out, u32 depth)
{
    EZrSymbolTypeKind ignored;
    if (!PrintTarget(type, out, &ignored, depth))
        return false;
    out->Add(" (");
    Dwarf_Die child;
    u32 printed = 0;
    if (dwarf_child(type, &child) == 0) {
        do {
            if (dwarf_tag(&child) != DW_TAG_formal_parameter)
                continue;
            if (printed == MAX_FUNCTION_CHILDREN)
                break;
            if (printed++ > 0)
                out->Add(", ");
            if (!PrintTarget(&child, out, &ignored, depth))
                return false;
        } while (dwarf_siblingof(&child, &child) == 0);
    }
    out->Add(")");
    return true;
}

bool PrintType(Dwarf_Die* type, Text* out, EZrSymbolTypeKind* kind, u32 depth)
{
    *kind = ZR_SYMBOL_OTHER;
    if (depth > MAX_TYPE_DEPTH)
        return false;
    switch (dwarf_tag(type)) {
    case DW_TAG_subroutine_type:
        return PrintFunctionType(type, out, depth);
    case DW_TAG_pointer_type: {
        EZrSymbolTypeKind target;
        if (!PrintTarget(type, out, &target, depth))
            return false;
        out->Add(" *");
        *kind = target == ZR_SYMBOL_NARROW_CHAR ? ZR_SYMBOL_NARROW_TEXT
              : target == ZR_SYMBOL_WIDE_CHAR   ? ZR_SYMBOL_WIDE_TEXT
                                                : ZR_SYMBOL_OTHER;
        return true;
    }
    case DW_TAG_reference_type:
    case DW_TAG_rvalue_reference_type: {
        EZrSymbolTypeKind target;
        if (!PrintTarget(type, out, &target, depth))
            return false;
        out->Add(dwarf_tag(type) == DW_TAG_reference_type ? " &" : " &&");
        return true;
    }
    case DW_TAG_array_type:
        return PrintArrayType(type, out, kind, depth);
    case DW_TAG_base_type:
        return PrintBaseType(type, out, kind);
    // A typedef shows the type it names; qualifiers are not shown.
    case DW_TAG_typedef:
    case DW_TAG_const_type:
    case DW_TAG_volatile_type:
    case DW_TAG_restrict_type:
    case DW_TAG_atomic_type:
        return PrintTarget(type, out, kind, depth);
    default: {
        const char* name = dwarf_diename(type);
        if (!name)
            return false;
        out->Add(name);
        return true;
    }
    }
}

// Result of a location expression.
enum EPlace
{
    PLACE_NONE,
    PLACE_MEMORY, // the value lies at the address
    PLACE_VALUE,  // the value itself (a register's content or a computed value)
};

bool Register(const FrameState* state, u64 number, u64* out)
{
    if (!state || number >= DWARF_REGISTERS || !(state->m_uKnown & (1u << number)))
        return false;
    *out = state->m_auRegisters[number];
    return true;
}

EPlace Evaluate(Dwarf_Attribute* attribute, const Dwarf_Op* ops, size_t count, const FrameState* state, u64 bias,
                const u64* frameBase, u64* out)
{
    u64 stack[EVAL_STACK];
    u32 depth = 0;
    auto push = [&](u64 value) {
        if (depth == EVAL_STACK)
            return false;
        stack[depth++] = value;
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        const Dwarf_Op& op = ops[i];
        u8 atom = op.atom;
        u64 value = 0;
        if (atom >= DW_OP_reg0 && atom <= DW_OP_reg31) {
            // A register holds the value; only a whole value in one register is read.
            if (count != 1 || !Register(state, atom - DW_OP_reg0, out))
                return PLACE_NONE;
            return PLACE_VALUE;
        }
        if (atom == DW_OP_regx) {
            if (count != 1 || !Register(state, op.number, out))
                return PLACE_NONE;
            return PLACE_VALUE;
        }
        if (atom >= DW_OP_breg0 && atom <= DW_OP_breg31) {
            if (!Register(state, atom - DW_OP_breg0, &value) || !push(value + op.number))
                return PLACE_NONE;
            continue;
        }
        if (atom >= DW_OP_lit0 && atom <= DW_OP_lit31) {
            if (!push(atom - DW_OP_lit0))
                return PLACE_NONE;
            continue;
        }
        switch (atom) {
        case DW_OP_addr:
            if (!push(op.number + bias))
                return PLACE_NONE;
            break;
        case DW_OP_bregx:
            if (!Register(state, op.number, &value) || !push(value + op.number2))
                return PLACE_NONE;
            break;
        case DW_OP_fbreg:
            if (!frameBase || !push(*frameBase + op.number))
                return PLACE_NONE;
            break;
        case DW_OP_call_frame_cfa:
            if (!state || !state->m_bHasCfa || !push(state->m_uCfa))
                return PLACE_NONE;
            break;
        case DW_OP_const1u:
        case DW_OP_const1s:
        case DW_OP_const2u:
        case DW_OP_const2s:
        case DW_OP_const4u:
        case DW_OP_const4s:
        case DW_OP_const8u:
        case DW_OP_const8s:
        case DW_OP_constu:
        case DW_OP_consts:
            if (!push(op.number))
                return PLACE_NONE;
            break;
        case DW_OP_plus_uconst:
            if (depth == 0)
                return PLACE_NONE;
            stack[depth - 1] += op.number;
            break;
        case DW_OP_plus:
        case DW_OP_minus:
            if (depth < 2)
                return PLACE_NONE;
            --depth;
            stack[depth - 1] = atom == DW_OP_plus ? stack[depth - 1] + stack[depth] : stack[depth - 1] - stack[depth];
            break;
        case DW_OP_deref:
            if (depth == 0 || !ReadExactly(stack[depth - 1], &value, 8))
                return PLACE_NONE;
            stack[depth - 1] = value;
            break;
        case DW_OP_stack_value:
            if (depth == 0 || i + 1 != count)
                return PLACE_NONE;
            *out = stack[depth - 1];
            return PLACE_VALUE;
        case DW_OP_implicit_value: {
            Dwarf_Block block;
            if (count != 1 || !attribute || dwarf_getlocation_implicit_value(attribute, &op, &block) != 0 ||
                block.length > 8)
                return PLACE_NONE;
            *out = 0;
            memcpy(out, block.data, block.length);
            return PLACE_VALUE;
        }
        default:
            // Entry values, pieces and the rest would need more than this frame's registers: no value.
            return PLACE_NONE;
        }
    }
    if (depth == 0)
        return PLACE_NONE;
    *out = stack[depth - 1];
    return PLACE_MEMORY;
}

bool FrameBase(Dwarf_Die* function, u64 address, const FrameState* state, u64 bias, u64* out)
{
    Dwarf_Attribute attribute;
    if (!dwarf_attr(function, DW_AT_frame_base, &attribute))
        return false;
    Dwarf_Op* ops = nullptr;
    size_t count = 0;
    if (dwarf_getlocation_addr(&attribute, address, &ops, &count, 1) != 1)
        return false;
    EPlace place = Evaluate(&attribute, ops, count, state, bias, nullptr, out);
    return place != PLACE_NONE; // a register or an address: either way the base is that number
}

void ReadValue(Dwarf_Die* parameter, u64 address, const FrameState* state, u64 bias, const u64* frameBase,
               ZrPlatformParameter* out)
{
    Dwarf_Attribute attribute;
    if (out->m_uSize == 0 || out->m_uSize > 8 || !dwarf_attr(parameter, DW_AT_location, &attribute))
        return;
    Dwarf_Op* ops = nullptr;
    size_t count = 0;
    if (dwarf_getlocation_addr(&attribute, address, &ops, &count, 1) != 1 || count == 0)
        return;
    u64 result = 0;
    EPlace place = Evaluate(&attribute, ops, count, state, bias, frameBase, &result);
    u64 value = 0;
    if (place == PLACE_VALUE)
        value = result;
    else if (place != PLACE_MEMORY || !ReadExactly(result, &value, out->m_uSize))
        return;
    if (out->m_uSize < 8)
        value &= (1ull << (8 * out->m_uSize)) - 1;
    out->m_uValue = value;
    out->m_bHasValue = true;
}

void ReadText(Dwarf_Die* type, ZrPlatformParameter* out)
{
    // The unit size is the pointed-to character's.
    Dwarf_Die target = *type;
    for (u32 i = 0; i < MAX_TYPE_DEPTH; ++i) {
        int tag = dwarf_tag(&target);
        if (tag == DW_TAG_base_type)
            break;
        Dwarf_Die next;
        if (!RefDie(&target, DW_AT_type, &next))
            return;
        target = next;
    }
    Dwarf_Word unit = 0;
    if (!UnsignedAttribute(&target, DW_AT_byte_size, &unit) || (unit != 1 && unit != 2))
        return;
    out->m_uUnitSize = static_cast<u32>(unit);
    u64 got = ReadSome(out->m_uValue, out->m_auText, ZrPlatformParameter::TEXT_UNITS * unit);
    out->m_uTextUnits = static_cast<u32>(got / unit);
}
} // namespace

ZrPlatformSymbols* ZrPlatformSymbolsOpen(const ZrPlatformCrashInfo* info)
{
    ZrPlatformSymbols* symbols = &s_kSymbols;
    memset(symbols, 0, sizeof(*symbols));
    symbols->m_pInfo = info;
    for (i32& match : symbols->m_aiMatch)
        match = -1;
    symbols->m_pDwfl = dwfl_begin(&CALLBACKS);
    if (!symbols->m_pDwfl)
        return nullptr;
    dwfl_report_begin(symbols->m_pDwfl);
    if (dwfl_linux_proc_report(symbols->m_pDwfl, getpid()) != 0 ||
        dwfl_report_end(symbols->m_pDwfl, nullptr, nullptr) != 0) {
        dwfl_end(symbols->m_pDwfl);
        return nullptr;
    }
    // Registers for the parameter values: unwound from the context, then paired with the backtrace's frames.
    symbols->m_iThread = info->m_uThreadId ? static_cast<pid_t>(info->m_uThreadId) : 1;
    if (info->m_uProgramCounter != 0 && info->m_uStackPointer != 0 &&
        dwfl_attach_state(symbols->m_pDwfl, nullptr, getpid(), &THREAD_CALLBACKS, symbols))
        dwfl_getthread_frames(symbols->m_pDwfl, symbols->m_iThread, OnFrame, symbols);
    // A frame's canonical frame address is the stack pointer its caller sees after the return.
    for (u32 i = 0; i + 1 < symbols->m_uFrameCount; ++i) {
        FrameState& frame = symbols->m_akFrames[i];
        const FrameState& caller = symbols->m_akFrames[i + 1];
        frame.m_bHasCfa = (caller.m_uKnown & (1u << 7)) != 0;
        frame.m_uCfa = caller.m_auRegisters[7];
    }
    u32 next = 0;
    for (u32 k = 0; k < info->m_uFrameCount && k < ZrPlatformCrashInfo::MAX_FRAMES; ++k) {
        for (u32 j = next; j < symbols->m_uFrameCount && j < next + SEARCH_AHEAD; ++j) {
            if (symbols->m_akFrames[j].m_uPc == info->m_auFrames[k]) {
                symbols->m_aiMatch[k] = static_cast<i32>(j);
                next = j + 1;
                break;
            }
        }
    }
    return symbols;
}

void ZrPlatformSymbolsClose(ZrPlatformSymbols* symbols)
{
    if (symbols && symbols->m_pDwfl) {
        dwfl_end(symbols->m_pDwfl);
        symbols->m_pDwfl = nullptr;
    }
}

bool ZrPlatformSymbolsDescribe(ZrPlatformSymbols* symbols, u32 frame, ZrPlatformFrameSymbols* out)
{
    memset(out, 0, sizeof(*out));
    if (!symbols || frame >= symbols->m_pInfo->m_uFrameCount || frame >= ZrPlatformCrashInfo::MAX_FRAMES)
        return false;
    const FrameState* state;
    u64 address = LookupAddress(symbols, frame, &state);
    Dwfl_Module* module = dwfl_addrmodule(symbols->m_pDwfl, address);
    if (!module)
        return false;
    out->m_pModule = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

    Text name = {symbols->m_acFunction, TEXT_SIZE, 0};
    name.m_pBuffer[0] = 0;
    GElf_Off offset = 0;
    GElf_Sym symbol;
    const char* raw = dwfl_module_addrinfo(module, address, &offset, &symbol, nullptr, nullptr, nullptr);
    Dwarf_Die function;
    Dwarf_Addr bias = 0;
    bool named = FindFunction(module, address, &function, &bias) && QualifiedName(&function, &name);
    if (!named && raw) {
        name.m_uUsed = 0;
        SymbolName(raw, &name);
        named = true;
    }
    if (named) {
        out->m_pFunction = symbols->m_acFunction;
        Dwarf_Addr low = 0;
        if (raw)
            out->m_uFunctionStart = address - offset;
        else if (dwarf_entrypc(&function, &low) == 0)
            out->m_uFunctionStart = low + bias;
        else
            out->m_uFunctionStart = address;
    }
    Dwfl_Line* line = dwfl_module_getsrc(module, address);
    Dwarf_Addr lineStart = 0;
    int number = 0;
    if (line && dwfl_lineinfo(line, &lineStart, &number, nullptr, nullptr, nullptr)) {
        out->m_bLineFound = true;
        out->m_uLine = number > 0 ? static_cast<u32>(number) : 0;
        out->m_uLineStart = lineStart;
    }
    return true;
}

void ZrPlatformSymbolsForEachParameter(ZrPlatformSymbols* symbols, u32 frame, ZrPlatformParameterFunction callback,
                                       void* user)
{
    if (!symbols || frame >= symbols->m_pInfo->m_uFrameCount || frame >= ZrPlatformCrashInfo::MAX_FRAMES)
        return;
    const FrameState* state;
    u64 address = LookupAddress(symbols, frame, &state);
    Dwfl_Module* module = dwfl_addrmodule(symbols->m_pDwfl, address);
    Dwarf_Die function;
    Dwarf_Addr bias = 0;
    if (!module || !FindFunction(module, address, &function, &bias))
        return;
    u64 base = 0;
    bool haveBase = FrameBase(&function, address - bias, state, bias, &base);
    Dwarf_Die child;
    if (dwarf_child(&function, &child) != 0)
        return;
    do {
        if (dwarf_tag(&child) != DW_TAG_formal_parameter)
            continue;
        ZrPlatformParameter parameter;
        memset(&parameter, 0, sizeof(parameter));
        parameter.m_pName = DieName(&child);
        if (!parameter.m_pName)
            continue;
        parameter.m_eKind = ZR_SYMBOL_OTHER;
        Dwarf_Die type;
        bool typed = RefDie(&child, DW_AT_type, &type);
        Text text = {symbols->m_acType, TEXT_SIZE, 0};
        text.m_pBuffer[0] = 0;
        if (typed && PrintType(&type, &text, &parameter.m_eKind, 0))
            parameter.m_pType = symbols->m_acType;
        else
            parameter.m_eKind = ZR_SYMBOL_OTHER;
        Dwarf_Word size = 0;
        if (typed && dwarf_aggregate_size(&type, &size) == 0)
            parameter.m_uSize = size <= 0xFFFFFFFFu ? static_cast<u32>(size) : 0;
        ReadValue(&child, address - bias, state, bias, haveBase ? &base : nullptr, &parameter);
        if (parameter.m_bHasValue &&
            (parameter.m_eKind == ZR_SYMBOL_NARROW_TEXT || parameter.m_eKind == ZR_SYMBOL_WIDE_TEXT))
            ReadText(&type, &parameter);
        callback(&parameter, user);
    } while (dwarf_siblingof(&child, &child) == 0);
}
