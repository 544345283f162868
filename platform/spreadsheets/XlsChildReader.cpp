// Reads an .xls workbook in a short-lived helper process, so a reader fault stays out of the program.
#include "XlsChildReader.h"

#include "XlsCellStream.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qmk {
namespace {

// The helper's file name, looked for beside the running program when QMK_XLS_READER is unset.
constexpr const char* kHelperName = "qmk-xls-reader";
// No roster sends more; a helper that does is stopped.
constexpr std::size_t kMaxOutput = 64u << 20;

// Opened close-on-exec, so the helper keeps only the write end that RunHelper copies onto its
// standard output. Each end is closed once, by closeRead/closeWrite or by the destructor.
class Pipe {
public:
    Pipe() { m_ok = ::pipe2(m_fds, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return m_ok; }
    int read() const { return m_fds[0]; }
    int write() const { return m_fds[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    // Setting the end to -1 after closing it keeps the destructor from closing a descriptor number
    // that may have been reused since.
    void closeEnd(int end)
    {
        if (m_ok && m_fds[end] >= 0)
            ::close(m_fds[end]);
        m_fds[end] = -1;
    }
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

// In the child between fork and exec only async-signal-safe calls are made.
[[noreturn]] void RunHelper(const Pipe& output, char* const argv[], const XlsReaderLimits& limits)
{
    // Standard input and standard error go to /dev/null, leaving standard output as the only
    // channel back. The dup2 copies drop close-on-exec, so they survive execv.
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(output.write(), STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    const rlimit memory{limits.memoryBytes, limits.memoryBytes};
    // The CPU limit is in whole seconds, one more than the wall-clock limit: 10000 ms gives 11 s.
    // This way Collect's deadline is normally reached first.
    const auto seconds = static_cast<rlim_t>(limits.time.count() / 1000 + 1);
    const rlimit cpu{seconds, seconds};
    const rlimit noCore{0, 0};
    // The helper runs only when all three limits are set. If a limit or execv fails, the child
    // exits with 127, which ExitedCleanly counts as failure.
    if (::setrlimit(RLIMIT_AS, &memory) == 0 && ::setrlimit(RLIMIT_CPU, &cpu) == 0 &&
        ::setrlimit(RLIMIT_CORE, &noCore) == 0)
        ::execv(argv[0], argv);
    ::_exit(127);
}

// Everything the helper writes until it closes its end; none when it runs past the time or the
// output limit.
std::optional<std::string> Collect(int fd, std::chrono::milliseconds time)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    std::string output;
    char buffer[1 << 16];
    for (;;) {
        // The time left is recomputed on every turn, so all reads and retried polls share one
        // deadline instead of each waiting the full time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        // A poll interrupted by a signal is retried with the time left. A timeout (0) or any other
        // error gives up.
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means every write end is closed, so the collected bytes are returned.
        // Whether the helper succeeded is judged separately from its exit status.
        if (got <= 0)
            return got == 0 ? std::optional(output) : std::nullopt;
        output.append(buffer, static_cast<std::size_t>(got));
        // The size is checked after each chunk, so the output can pass kMaxOutput by at most one
        // buffer before collection stops.
        if (output.size() > kMaxOutput)
            return std::nullopt;
    }
}

bool ExitedCleanly(pid_t child)
{
    int status = 0;
    // The child is reaped even after it was killed, and waiting is retried when a signal
    // interrupts it.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::filesystem::path XlsReaderPath()
{
    if (const char* configured = std::getenv("QMK_XLS_READER"); configured && *configured)
        return configured;
    std::error_code error;
    // If reading the link fails, program is empty and the result is the bare helper name.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return program.parent_path() / kHelperName;
}

FirstSheet ReadXlsInChild(const std::filesystem::path& helper, const std::filesystem::path& path, int columns,
                          const XlsReaderLimits& limits)
{
    const FirstSheet damaged{{}, spreadsheet_error::kDamaged};
    // Checking before fork gives the specific kNoXlsReader text, not the damaged error that a
    // failed execv (exit 127) would produce.
    if (::access(helper.c_str(), X_OK) != 0)
        return {{}, spreadsheet_error::kNoXlsReader};
    std::string program = helper.string(), workbook = path.string(), columnCount = std::to_string(columns);
    char* const argv[] = {program.data(), workbook.data(), columnCount.data(), nullptr};
    Pipe output;
    if (!output.ok())
        return damaged;
    const pid_t child = ::fork();
    if (child < 0)
        return damaged;
    if (child == 0)
        RunHelper(output, argv, limits);
    // The parent must drop its own write end; otherwise read never sees end-of-file and Collect
    // waits until the deadline.
    output.closeWrite();
    const std::optional<std::string> stream = Collect(output.read(), limits.time);
    // A helper that ran too long or wrote too much is killed so that the wait below returns.
    if (!stream)
        ::kill(child, SIGKILL);
    const bool exited = ExitedCleanly(child);
    if (!stream || !exited)
        return damaged;
    // Only a complete stream from a helper that exited with status 0 reaches the decoder.
    return DecodeCellStream(*stream, columns);
}

} // namespace qmk
