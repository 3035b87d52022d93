// Starts a program as a real child process for the tests, and reads or kills it.
#include "ChildProcess.h"

#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawn, giving it the test's environment with changes and, if asked,
// a pipe as its standard output. The system hands out an exit status once, so whichever method
// collects it first stores it in m_status and later calls answer from there. Running does this
// too, and Kill and Signal go through it before they send anything. A separate function runs a
// shell command to its end and returns its output.
extern char** environ;

namespace {

std::vector<std::string> EnvironmentEntries(const ChildProcess::Environment& changes) {
    ChildProcess::Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, since a value may contain more of them: "A=b=c" is A
        // with "b=c". Entries without one are left out.
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value.empty()) {
            environment.erase(name);
        } else {
            environment[name] = value;
        }
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) {
        entries.push_back(name + "=" + value);
    }
    return entries;
}

// The pointers refer to the strings' own buffers, so the vector must stay alive and unchanged
// while they are used. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// An exit code stays as it is and a signal becomes negative, so a child ended by SIGKILL gives -9.
int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& changes, Output output) {
    // By convention the first argument is the program itself; the caller's arguments follow it.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = EnvironmentEntries(changes);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (output == Output::Piped) {
        // Close-on-exec, so that only the child's standard output holds the pipe's write end.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        // The copy made by dup2 is not close-on-exec, so the child's standard output stays open
        // when the program starts.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    }
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);
    pid_t pid = -1;
    // The path is used as given, without a search through PATH. On failure m_pid stays -1, which
    // Started reports.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argPointers.data(), envPointers.data()) == 0) {
        m_pid = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or reading would not see the end of the output
    // once the child has exited.
    if (output == Output::Piped) {
        ::close(pipeFds[1]);
        m_output = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Kill();
    }
    if (m_output >= 0) {
        ::close(m_output);
    }
}

// Reads one byte at a time so that nothing after the line end is taken from the pipe and lost to
// the next call. The timeout starts anew for each byte. At a timeout or the end of the output, the
// text read so far is returned.
std::string ChildProcess::ReadLine(int timeoutMs) {
    std::string line;
    char c = 0;
    while (m_output >= 0) {
        pollfd ready{m_output, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0 || ::read(m_output, &c, 1) != 1 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

int ChildProcess::Wait() {
    if (!m_status && m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, 0) == m_pid) {
            m_status = ExitCode(status);
        }
    }
    return m_status.value_or(-1);
}

// Asks at least once even with a zero timeout, which is what Running relies on, and then every 5
// ms until the deadline. The result is empty while the child still runs.
std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status && m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_status = ExitCode(status);
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

bool ChildProcess::Running() {
    return m_pid > 0 && !WaitExit(std::chrono::milliseconds(0));
}

void ChildProcess::Kill() {
    // Until its status is collected, an ended child keeps its process id, so a signal sent after
    // this check can't reach another process that was given the same number.
    if (Running()) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}

void ChildProcess::Signal(int signal) {
    if (Running()) {
        ::kill(m_pid, signal);
    }
}

// Collects the output by byte count, so null bytes are kept. The result is empty when the shell
// can't be started, and the command's exit status is not passed on.
std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, count);
    }
    ::pclose(pipe);
    return output;
}
