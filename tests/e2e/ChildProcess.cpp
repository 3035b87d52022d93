/*
 * Starts a program with posix_spawn, polls for its end with waitpid, and kills it on destruction
 * if it still runs. A process can be reaped only once, so WaitExit stores the status in m_status
 * and later calls answer from there; Running and the destructor both go through it. m_pid stays -1
 * when the start fails, and every wait then returns at once without a status. Two free functions
 * build a child's environment and collect a shell command's output.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

CChildProcess::CChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const Environment& environment) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argPointers;
    // Pointers are taken only once the vector is complete, since growing it could move the
    // strings. Both vectors must also live until posix_spawn returns.
    for (std::string& argument : argv) {
        argPointers.push_back(argument.data());
    }
    argPointers.push_back(nullptr);

    std::vector<std::string> env;
    for (const auto& [name, value] : environment) {
        env.push_back(name + "=" + value);
    }
    std::vector<char*> envPointers;
    for (std::string& entry : env) {
        envPointers.push_back(entry.data());
    }
    envPointers.push_back(nullptr);

    pid_t pid = -1;
    // The program is taken as a path and not searched for in PATH.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argPointers.data(), envPointers.data()) == 0) {
        m_pid = pid;
    }
}

CChildProcess::~CChildProcess() {
    if (Running()) {
        kill(m_pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        WaitExit(std::chrono::seconds(5));
    }
}

std::optional<int> CChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status && m_pid > 0) {
        int status = 0;
        // WNOHANG keeps the call from blocking past the deadline. The deadline is tested
        // afterwards, so even a timeout of 0 looks once.
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // An exit code of 3 is stored as 3, an end by SIGKILL as -9, so the sign tells the two
            // apart.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

bool CChildProcess::Running() {
    return m_pid > 0 && !WaitExit(std::chrono::milliseconds(0));
}

CChildProcess::Environment EnvironmentWith(const CChildProcess::Environment& changes) {
    CChildProcess::Environment environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign separates: A=b=c gives the name A and the value b=c.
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
    return environment;
}

// Returns an empty text when the pipe cannot be opened. The command's exit status is dropped, so a
// caller cannot tell a failure from a command that printed nothing.
std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, count);
    }
    pclose(pipe);
    return output;
}
