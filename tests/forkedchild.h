#pragma once

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs some of a test's work in a child process, where it may be cut off as a real disk or a real
// kill would cut off the program: under a file size limit (writes beyond it fail with EFBIG, as
// on a full disk, SIGXFSZ being ignored), or killed with SIGKILL from inside at a chosen point.
// The child hands its findings back as bytes. It must start no thread (Qt draws pictures on
// threads of its own): a lock that another thread of the parent held at the fork stays held in
// the child, and under the sanitizers the child's first thread can wait on it for ever.
namespace ForkedChild {

struct Outcome
{
    bool exited = false;  // ended by itself
    int exitCode = -1;
    bool killed = false;  // ended by SIGKILL
    QByteArray output;    // what the child wrote back
};

// A child started and not yet waited for.
struct Started
{
    pid_t pid = -1;
    int channel = -1; // what the child writes back comes through here
};

// No limit unless fileSizeLimit >= 0 (bytes). The body's result is written back; the child then
// leaves at once, without running the parent's clean-up (QTemporaryDir, the application).
inline Started start(const std::function<QByteArray()> &body, long long fileSizeLimit = -1)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        if (fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
        }
        const QByteArray result = body();
        qsizetype done = 0;
        while (done < result.size()) {
            const ssize_t written = ::write(channel[1], result.constData() + done, size_t(result.size() - done));
            if (written <= 0)
                ::_exit(3);
            done += written;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    return {child, channel[0]};
}

// Reads what the child writes back until it ends, and how it ended.
inline Outcome finish(const Started &started)
{
    Outcome outcome;
    if (started.pid < 0)
        return outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(started.channel, buffer, sizeof buffer);
        if (got <= 0)
            break;
        outcome.output.append(buffer, got);
    }
    ::close(started.channel);
    int status = 0;
    while (::waitpid(started.pid, &status, 0) < 0)
        if (errno != EINTR)
            return outcome;
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return outcome;
}

inline Outcome run(const std::function<QByteArray()> &body, long long fileSizeLimit = -1)
{
    return finish(start(body, fileSizeLimit));
}

// Kills the calling process at once, as a user or the system would, leaving everything as it is.
[[noreturn]] inline void killNow()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// Makes the file size limit of run kill the child, as killNow does, at its first write beyond the
// limit instead of failing that write: a kill at a chosen point inside the write of one file.
inline void killAtFileSizeLimit()
{
    std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
}

} // namespace ForkedChild
