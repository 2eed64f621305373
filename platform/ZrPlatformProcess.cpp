// ZrPlatformProcess: /proc/self/status for tracers, sysconf for memory, getrusage for page faults and the resident
// peak, getenv/setenv for the environment, fork/exec and wait4 for child processes.
#include "platform/ZrPlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool ZrPlatformIsDebuggerPresent()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof(line), f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

u64 ZrPlatformGetPageFaultCount()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<u64>(usage.ru_minflt) + static_cast<u64>(usage.ru_majflt);
}

u64 ZrPlatformGetPeakResidentBytes()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0)
        return 0;
    // Linux counts it in kibibytes.
    return static_cast<u64>(usage.ru_maxrss) * 1024u;
}

bool ZrPlatformGetPhysicalPages(u64* totalPages, u64* availablePages, u64* pageSize)
{
    long total = sysconf(_SC_PHYS_PAGES);
    long available = sysconf(_SC_AVPHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    if (total <= 0 || available < 0 || page <= 0)
        return false;
    if (totalPages)
        *totalPages = static_cast<u64>(total);
    if (availablePages)
        *availablePages = static_cast<u64>(available);
    if (pageSize)
        *pageSize = static_cast<u64>(page);
    return true;
}

const char* ZrPlatformGetEnvironment(const char* name)
{
    return name ? std::getenv(name) : nullptr;
}

bool ZrPlatformSetEnvironment(const char* name, const char* value)
{
    if (!name || !value)
        return false;
    return setenv(name, value, 1) == 0;
}

bool ZrPlatformUnsetEnvironment(const char* name)
{
    return name && unsetenv(name) == 0;
}

namespace
{
// The folder of the lock files: the session's runtime folder, else the user's cache folder (made when missing).
std::string InstanceLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    std::string folder;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        folder = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return "/tmp";
        folder = std::string(home) + "/.cache";
    }
    mkdir(folder.c_str(), 0700);
    return folder;
}
} // namespace

u32 ZrPlatformAcquireInstanceLock(const char* name, i64* handle)
{
    *handle = -1;
    const std::string path = InstanceLockFolder() + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return ZR_INSTANCE_LOCK_FAILED;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? ZR_INSTANCE_LOCK_HELD : ZR_INSTANCE_LOCK_FAILED;
    }
    *handle = fd;
    return ZR_INSTANCE_LOCK_ACQUIRED;
}

void ZrPlatformReleaseInstanceLock(i64 handle)
{
    if (handle >= 0)
        close(static_cast<int>(handle));
}

bool ZrPlatformRunProcess(const std::vector<std::string>& arguments, const char* folder,
                          const std::vector<std::string>& environment, const char* outputPath, i32* exitCode,
                          double* cpuSeconds)
{
    if (arguments.empty()) {
        std::fprintf(stderr, "ZrPlatformRunProcess: no program to run\n");
        return false;
    }
    // Everything the child needs is made before the fork: after it the child only opens, moves and executes.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry)
        variables.emplace_back(*entry);
    for (const std::string& change : environment) {
        const std::string name = change.substr(0, change.find('='));
        for (size_t i = variables.size(); i-- > 0;) {
            if (variables[i].compare(0, name.size() + 1, name + "=") == 0)
                variables.erase(variables.begin() + long(i));
        }
        if (change.find('=') != std::string::npos)
            variables.push_back(change);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "ZrPlatformRunProcess: cannot start %s: %s\n", arguments[0].c_str(), std::strerror(errno));
        return false;
    }
    if (child == 0) {
        const int output = open(outputPath ? outputPath : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if ((folder && chdir(folder) != 0) || output < 0 || dup2(output, 1) < 0)
            _exit(127);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    pid_t done;
    do
        done = wait4(child, &status, 0, &usage);
    while (done < 0 && errno == EINTR);
    if (done != child) {
        std::fprintf(stderr, "ZrPlatformRunProcess: lost %s: %s\n", arguments[0].c_str(), std::strerror(errno));
        return false;
    }
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (cpuSeconds)
        *cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec) +
                      (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) * 1e-6;
    return true;
}

i64 ZrPlatformStartProcess(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "ZrPlatformStartProcess: cannot start %s: %s\n", arguments[0].c_str(), std::strerror(errno));
        return -1;
    }
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet < 0 || dup2(quiet, 1) < 0 || dup2(quiet, 2) < 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

bool ZrPlatformIsProcessRunning(i64 process)
{
    if (process <= 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(pid_t(process), &status, WNOHANG);
    return done == 0;
}

void ZrPlatformStopProcess(i64 process)
{
    if (process <= 0)
        return;
    if (kill(pid_t(process), SIGTERM) != 0)
        return;
    int status = 0;
    while (waitpid(pid_t(process), &status, 0) < 0 && errno == EINTR) {
    }
}
