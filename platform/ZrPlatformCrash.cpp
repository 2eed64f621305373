// ZrPlatformCrash: POSIX fault signals on alternate stacks, the pipe-woken dump thread, the dump file and posix_spawn.
#include "platform/ZrPlatformCrash.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace
{
const int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t ALT_STACK_SIZE = 128 * 1024;
constexpr u32 CHUNK_SIZE = 64 * 1024;
constexpr u32 MAPS_SIZE = 512 * 1024;
constexpr u64 STACK_LIMIT = 256 * 1024;
constexpr size_t ISOLATED_LINE_SIZE = 4095;
// What a full dump copies of the writable mappings: enough for any heap the program uses, never the disk's size.
constexpr u64 FULL_MAPPING_LIMIT = 1ull << 30;
constexpr u64 FULL_TOTAL_LIMIT = 4ull << 30;
// Larger writable mappings are reservations (a sanitizer's shadow spans terabytes): even asking which of their pages
// have memory behind them takes seconds, so they are only listed in the memory map.
constexpr u64 FULL_MAPPING_SPAN = 64ull << 30;
constexpr u64 RESIDENT_WINDOW = 1024 * 1024; // pages per mincore call

std::atomic<int> s_iBusy{0};
std::atomic<ZrPlatformCrashCallback> s_pCallback{nullptr};
bool s_bInstalled = false;
pid_t s_iOwner = 0; // a forked child has no dump thread and falls back at once
int s_aiRequest[2] = {-1, -1};
int s_aiAnswer[2] = {-1, -1};
ZrPlatformCrashInfo s_kInfo;
// The dump thread's buffers: static, since the heap may be broken by the fault.
u8 s_auChunk[CHUNK_SIZE];
char s_acMaps[MAPS_SIZE];
unsigned char s_auResident[RESIDENT_WINDOW];
thread_local void* t_pAltStack = nullptr;

void FallBack(int sig)
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    // Blocked until the handler returns; a real fault also repeats at its instruction.
    raise(sig);
}

bool WriteAll(int fd, const void* bytes, u64 count)
{
    const u8* p = static_cast<const u8*>(bytes);
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<u64>(n);
    }
    return true;
}

void FillContext(ZrPlatformCrashInfo* info, const ucontext_t* uc)
{
    info->m_uThreadId = static_cast<u64>(syscall(SYS_gettid));
    for (u32 i = 0; i < ZrPlatformCrashInfo::REGISTER_COUNT && i < NGREG; ++i)
        info->m_auRegisters[i] = static_cast<u64>(uc->uc_mcontext.gregs[i]);
    info->m_uProgramCounter = static_cast<u64>(uc->uc_mcontext.gregs[REG_RIP]);
    info->m_uStackPointer = static_cast<u64>(uc->uc_mcontext.gregs[REG_RSP]);
    info->m_uFramePointer = static_cast<u64>(uc->uc_mcontext.gregs[REG_RBP]);
}

// One line on the standard error stream naming the fault, then the frames, written without the heap: a crash that the
// report path ends quietly is still told.
void TellFault(int sig, u64 address, u64 pc, void* const* frames, int count)
{
    char line[128];
    const char head[] = "btv: crashed with signal ";
    size_t n = 0;
    for (const char* c = head; *c; ++c)
        line[n++] = *c;
    char digits[24];
    int d = 0;
    for (u32 v = u32(sig); d == 0 || v; v /= 10)
        digits[d++] = char('0' + v % 10);
    while (d)
        line[n++] = digits[--d];
    const auto hex = [&](const char* label, u64 value) {
        for (const char* c = label; *c; ++c)
            line[n++] = *c;
        for (int shift = 60; shift >= 0; shift -= 4)
            line[n++] = "0123456789abcdef"[(value >> shift) & 0xF];
    };
    hex(" at 0x", pc);
    hex(", address 0x", address);
    line[n++] = '\n';
    WriteAll(2, line, n);
    backtrace_symbols_fd(frames, count, 2);
}

void FaultHandler(int sig, siginfo_t* si, void* context)
{
    if (s_iBusy.exchange(1) != 0 || getpid() != s_iOwner) {
        FallBack(sig);
        return;
    }
    ZrPlatformCrashInfo& info = s_kInfo;
    info.m_iSignal = sig;
    info.m_iCode = si ? si->si_code : 0;
    info.m_uFaultAddress = si ? reinterpret_cast<u64>(si->si_addr) : 0;
    FillContext(&info, static_cast<const ucontext_t*>(context));

    // backtrace was loaded at install, so it does not allocate here. Frames before the fault (this handler and the
    // signal trampoline) are dropped.
    void* frames[ZrPlatformCrashInfo::MAX_FRAMES];
    int count = backtrace(frames, ZrPlatformCrashInfo::MAX_FRAMES);
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<u64>(frames[i]) == info.m_uProgramCounter) {
            first = i;
            break;
        }
    }
    u32 n = 0;
    if (first < 0)
        info.m_auFrames[n++] = info.m_uProgramCounter;
    for (int i = first < 0 ? count : first; i < count && n < ZrPlatformCrashInfo::MAX_FRAMES; ++i)
        info.m_auFrames[n++] = reinterpret_cast<u64>(frames[i]);
    info.m_uFrameCount = n;
    TellFault(sig, info.m_uFaultAddress, info.m_uProgramCounter, frames, count);

    char request = 1;
    char answer = 0;
    if (WriteAll(s_aiRequest[1], &request, 1)) {
        for (;;) {
            ssize_t got = read(s_aiAnswer[0], &answer, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got != 1)
                answer = 0;
            break;
        }
    }
    if (answer == 1)
        _exit(1);
    FallBack(sig);
}

void* DumpThread(void*)
{
    ZrPlatformCrashThreadStack(false);
    for (;;) {
        char request = 0;
        ssize_t got = read(s_aiRequest[0], &request, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1)
            return nullptr;
        ZrPlatformCrashCallback callback = s_pCallback.load();
        char answer = (callback && callback(&s_kInfo)) ? 1 : 0;
        WriteAll(s_aiAnswer[1], &answer, 1);
    }
}

struct Mapping
{
    u64 m_uStart;
    u64 m_uEnd;
    bool m_bWritable;
    bool m_bReadable;
};

// Parses one "start-end perms ..." line; at points to its first character. Returns the next line or null.
const char* ParseMapping(const char* at, const char* end, Mapping* out)
{
    if (at >= end)
        return nullptr;
    u64 values[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        while (at < end) {
            char c = *at;
            u32 digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<u32>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<u32>(c - 'a' + 10);
            else
                break;
            values[k] = values[k] * 16 + digit;
            ++at;
        }
        if (at < end)
            ++at; // '-' or ' '
    }
    out->m_uStart = values[0];
    out->m_uEnd = values[1];
    out->m_bReadable = at < end && at[0] == 'r';
    out->m_bWritable = at + 1 < end && at[1] == 'w';
    while (at < end && *at != '\n')
        ++at;
    return at < end ? at + 1 : end;
}

u64 ReadMaps()
{
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    u64 total = 0;
    while (total < MAPS_SIZE) {
        ssize_t n = read(fd, s_acMaps + total, MAPS_SIZE - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += static_cast<u64>(n);
    }
    close(fd);
    return total;
}

bool WriteRecord(int fd, u32 kind, u64 address, const void* bytes, u64 size)
{
    u8 header[24];
    u64 fields[2] = {address, size};
    memcpy(header, &kind, 4);
    memset(header + 4, 0, 4);
    memcpy(header + 8, fields, 16); // x86-64 is little-endian, as the file is
    return WriteAll(fd, header, sizeof(header)) && (size == 0 || WriteAll(fd, bytes, size));
}

// Copies memory chunk by chunk through process_vm_readv, which reports unreadable pages instead of faulting.
bool WriteMemory(int fd, u32 kind, u64 address, u64 size)
{
    while (size > 0) {
        u64 n = size < CHUNK_SIZE ? size : CHUNK_SIZE;
        struct iovec local = {s_auChunk, n};
        struct iovec remote = {reinterpret_cast<void*>(address), n};
        ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        if (got > 0 && !WriteRecord(fd, kind, address, s_auChunk, static_cast<u64>(got)))
            return false;
        u64 step = got > 0 ? static_cast<u64>(got) : n;
        address += step;
        size -= step;
    }
    return true;
}
// Copies the pages of [start, end) that have memory behind them, at most FULL_MAPPING_LIMIT bytes of one mapping and
// what is left of budget. Pages never touched read as zeros and are left out: reserved ranges (a sanitizer's shadow,
// an allocator's reservations) would otherwise fill the disk with terabytes of zeros.
bool WriteResidentPages(int fd, u64 start, u64 end, u64* budget)
{
    const u64 page = static_cast<u64>(sysconf(_SC_PAGESIZE));
    u64 room = *budget < FULL_MAPPING_LIMIT ? *budget : FULL_MAPPING_LIMIT;
    bool ok = true;
    for (u64 window = start; ok && window < end && room > 0;) {
        u64 pages = (end - window) / page;
        if (pages > RESIDENT_WINDOW)
            pages = RESIDENT_WINDOW;
        if (pages == 0)
            break;
        if (mincore(reinterpret_cast<void*>(window), pages * page, s_auResident) == 0) {
            for (u64 i = 0; ok && i < pages && room > 0;) {
                // Reserved ranges are mostly empty: skip eight empty pages at a time.
                u64 word;
                if (i + 8 <= pages && (memcpy(&word, s_auResident + i, 8), (word & 0x0101010101010101ull) == 0)) {
                    i += 8;
                    continue;
                }
                if (!(s_auResident[i] & 1)) {
                    ++i;
                    continue;
                }
                u64 j = i;
                while (j < pages && (s_auResident[j] & 1))
                    ++j;
                u64 size = (j - i) * page;
                if (size > room)
                    size = room;
                ok = WriteMemory(fd, ZR_DUMP_WRITABLE, window + i * page, size);
                room -= size;
                *budget -= size;
                i = j;
            }
        }
        window += pages * page;
    }
    return ok;
}
} // namespace

bool ZrPlatformCrashInstall(ZrPlatformCrashCallback callback)
{
    s_pCallback.store(callback);
    if (s_bInstalled)
        return true;
    if (pipe2(s_aiRequest, O_CLOEXEC) != 0)
        return false;
    if (pipe2(s_aiAnswer, O_CLOEXEC) != 0)
        return false;
    // Loads the unwinder now: its first call allocates, which a signal handler must not do.
    void* warm[4];
    backtrace(warm, 4);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    sigset_t all, old;
    sigfillset(&all);
    // The dump thread takes no asynchronous signals of the process.
    pthread_sigmask(SIG_SETMASK, &all, &old);
    int created = pthread_create(&thread, &attr, DumpThread, nullptr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    pthread_attr_destroy(&attr);
    if (created != 0)
        return false;
    pthread_setname_np(thread, "ZrCrashDump");

    ZrPlatformCrashThreadStack(false);
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = FaultHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : FAULT_SIGNALS)
        sigaddset(&action.sa_mask, sig);
    for (int sig : FAULT_SIGNALS)
        sigaction(sig, &action, nullptr);
    s_iOwner = getpid();
    s_bInstalled = true;
    return true;
}

void ZrPlatformCrashSetBusy()
{
    s_iBusy.store(1);
}

bool ZrPlatformCrashIsInstalled()
{
    return s_bInstalled;
}

void ZrPlatformCrashThreadStack(bool ending)
{
    if (!ending) {
        if (t_pAltStack)
            return;
        void* memory = mmap(nullptr, ALT_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        stack_t stack;
        stack.ss_sp = memory;
        stack.ss_size = ALT_STACK_SIZE;
        stack.ss_flags = 0;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(memory, ALT_STACK_SIZE);
            return;
        }
        t_pAltStack = memory;
        return;
    }
    if (!t_pAltStack)
        return;
    stack_t stack;
    memset(&stack, 0, sizeof(stack));
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
    munmap(t_pAltStack, ALT_STACK_SIZE);
    t_pAltStack = nullptr;
}

bool ZrPlatformCrashWriteDump(const char* path, const ZrPlatformCrashInfo* info, const ZrPlatformDumpRegion* regions,
                              u32 regionCount, bool full)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, "BTVDUMP1", 8);
    if (ok) {
        i32 signal[2] = {info->m_iSignal, info->m_iCode};
        u8 bytes[24];
        memcpy(bytes, signal, 8);
        memcpy(bytes + 8, &info->m_uFaultAddress, 8);
        memcpy(bytes + 16, &info->m_uThreadId, 8);
        ok = WriteRecord(fd, ZR_DUMP_SIGNAL, 0, bytes, sizeof(bytes));
    }
    ok = ok && WriteRecord(fd, ZR_DUMP_REGISTERS, 0, info->m_auRegisters, sizeof(info->m_auRegisters));
    ok = ok && WriteRecord(fd, ZR_DUMP_FRAMES, 0, info->m_auFrames, 8ull * info->m_uFrameCount);

    u64 mapsSize = ReadMaps();
    // The faulting thread's stack: from below the red zone up to the end of its mapping, at most 256 KiB.
    u64 stackLow = info->m_uStackPointer > 128 ? info->m_uStackPointer - 128 : 0;
    u64 stackHigh = stackLow + STACK_LIMIT;
    Mapping mapping;
    for (const char* at = s_acMaps; at && at < s_acMaps + mapsSize;) {
        at = ParseMapping(at, s_acMaps + mapsSize, &mapping);
        if (mapping.m_uStart <= info->m_uStackPointer && info->m_uStackPointer < mapping.m_uEnd) {
            if (mapping.m_uEnd < stackHigh)
                stackHigh = mapping.m_uEnd;
            if (stackLow < mapping.m_uStart)
                stackLow = mapping.m_uStart;
            break;
        }
    }
    ok = ok && WriteMemory(fd, ZR_DUMP_STACK, stackLow, stackHigh - stackLow);
    for (u32 i = 0; ok && i < regionCount; ++i) {
        if (regions[i].m_uSize != 0)
            ok = WriteMemory(fd, ZR_DUMP_REGION, reinterpret_cast<u64>(regions[i].m_pAddress), regions[i].m_uSize);
    }
    ok = ok && WriteRecord(fd, ZR_DUMP_MEMORY_MAP, 0, s_acMaps, mapsSize);
    if (full) {
        u64 budget = FULL_TOTAL_LIMIT;
        for (const char* at = s_acMaps; ok && budget > 0 && at && at < s_acMaps + mapsSize;) {
            at = ParseMapping(at, s_acMaps + mapsSize, &mapping);
            if (mapping.m_bReadable && mapping.m_bWritable && mapping.m_uEnd > mapping.m_uStart &&
                mapping.m_uEnd - mapping.m_uStart <= FULL_MAPPING_SPAN)
                ok = WriteResidentPages(fd, mapping.m_uStart, mapping.m_uEnd, &budget);
        }
    }
    if (close(fd) != 0)
        ok = false;
    return ok;
}

bool ZrPlatformMakeTempFile(const char* folder, const char* prefix, char* out, u32 size)
{
    if (!folder) {
        folder = getenv("TMPDIR");
        if (!folder || !folder[0])
            folder = "/tmp";
    }
    size_t folderLength = strlen(folder);
    size_t prefixLength = strlen(prefix);
    bool slash = folderLength > 0 && folder[folderLength - 1] == '/';
    size_t total = folderLength + (slash ? 0 : 1) + prefixLength + 6;
    if (total + 1 > size)
        return false;
    memcpy(out, folder, folderLength);
    size_t at = folderLength;
    if (!slash)
        out[at++] = '/';
    memcpy(out + at, prefix, prefixLength);
    memcpy(out + at + prefixLength, "XXXXXX", 7);
    int fd = mkstemp(out);
    if (fd < 0) {
        out[0] = 0;
        return false;
    }
    close(fd);
    return true;
}

i32 ZrPlatformCrashOpenAppend(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

bool ZrPlatformCrashWrite(i32 file, const void* bytes, u64 count)
{
    return WriteAll(file, bytes, count);
}

void ZrPlatformCrashClose(i32 file)
{
    if (file >= 0)
        close(file);
}

bool ZrPlatformCrashDelete(const char* path)
{
    return path && path[0] && unlink(path) == 0;
}

bool ZrPlatformGetExecutablePath(char* out, u32 size)
{
    ssize_t n = readlink("/proc/self/exe", out, size);
    if (n <= 0 || static_cast<u32>(n) >= size)
        return false;
    out[n] = 0;
    return true;
}

bool ZrPlatformGetCurrentDirectory(char* out, u32 size)
{
    if (getcwd(out, size))
        return true;
    if (size > 0)
        out[0] = 0;
    return false;
}

bool ZrPlatformSpawn(const char* program, const char* const* argv, const char* workingDir, bool wait)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (workingDir && workingDir[0])
        posix_spawn_file_actions_addchdir_np(&actions, workingDir);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child must not inherit the blocked fault signals of a crashing thread.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : FAULT_SIGNALS)
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int result = posix_spawn(&pid, program, &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;
    if (!wait)
        return true;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ZrPlatformDescribeAddress(u64 pc, const char** module, const char** function, u64* functionStart)
{
    Dl_info info;
    *module = nullptr;
    *function = nullptr;
    *functionStart = 0;
    if (dladdr(reinterpret_cast<void*>(pc), &info) == 0)
        return false;
    *module = info.dli_fname;
    if (info.dli_sname) {
        *function = info.dli_sname;
        *functionStart = reinterpret_cast<u64>(info.dli_saddr);
    }
    return true;
}

namespace
{
void EmitIsolatedLine(const char* line, void* user)
{
    int fd = *static_cast<int*>(user);
    size_t n = strnlen(line, ISOLATED_LINE_SIZE - 1);
    char buffer[ISOLATED_LINE_SIZE + 1];
    for (size_t i = 0; i < n; ++i)
        buffer[i] = line[i] == '\n' ? ' ' : line[i];
    buffer[n] = '\n';
    WriteAll(fd, buffer, n + 1);
}

u64 NowMs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * 1000 + static_cast<u64>(now.tv_nsec) / 1000000;
}
} // namespace

u32 ZrPlatformCrashRunIsolated(ZrPlatformIsolatedWork work, void* user, ZrPlatformLineSink sink, void* sinkUser,
                               u32 timeoutMs)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    // _Fork runs no fork handlers: fork would take the allocator's locks, which the stopped thread may hold.
    pid_t pid = _Fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return 0;
    }
    if (pid == 0) {
        close(fds[0]);
        int out = fds[1];
        work(EmitIsolatedLine, &out, user);
        _exit(0);
    }
    close(fds[1]);
    u32 delivered = 0;
    char line[ISOLATED_LINE_SIZE + 1];
    size_t used = 0;
    u64 deadline = NowMs() + timeoutMs;
    bool killed = false;
    for (;;) {
        u64 now = NowMs();
        if (now >= deadline) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        struct pollfd wait = {fds[0], POLLIN, 0};
        int ready = poll(&wait, 1, static_cast<int>(deadline - now));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        char bytes[4096];
        ssize_t got = read(fds[0], bytes, sizeof(bytes));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] == '\n') {
                line[used] = 0;
                sink(line, sinkUser);
                ++delivered;
                used = 0;
            } else if (used < ISOLATED_LINE_SIZE) {
                line[used++] = bytes[i];
            }
        }
    }
    close(fds[0]);
    if (!killed)
        kill(pid, SIGKILL); // a copy that closed its end early is not waited for either
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return delivered;
}

void ZrPlatformCrashExit(i32 code)
{
    _exit(code);
}
