#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// A program started as a real child process with its standard output on a pipe. Extra
// environment entries ("NAME=value") are added to the test's own. The child is killed at the end
// if it still runs.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        // Everything the child needs is built before fork: after it, only exec-safe calls.
        std::vector<std::string> strings{program};
        strings.insert(strings.end(), arguments.begin(), arguments.end());
        const size_t argumentCount = strings.size();
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const bool replaced =
                std::any_of(environment.begin(), environment.end(),
                            [&](const auto& variable) { return text.rfind(variable.first + "=", 0) == 0; });
            if (!replaced) {
                strings.push_back(text);
            }
        }
        for (const auto& [name, value] : environment) {
            strings.push_back(name + "=" + value);
        }
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (size_t i = 0; i < strings.size(); ++i) {
            (i < argumentCount ? argv : envp).push_back(strings[i].data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        m_output = pipeFds[0];
    }
    ~ChildProcess() {
        if (m_pid > 0 && !m_reaped) {
            Kill();
        }
        if (m_output >= 0) {
            ::close(m_output);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output without its line end; empty when none comes within the time-out.
    std::string ReadLine(int timeoutMs = 10000) {
        std::string line;
        char c = 0;
        while (true) {
            pollfd ready{m_output, POLLIN, 0};
            if (::poll(&ready, 1, timeoutMs) <= 0 || ::read(m_output, &c, 1) != 1 || c == '\n') {
                return line;
            }
            line += c;
        }
    }

    // Waits for the end and returns the exit code (-1 when killed by a signal).
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Kill() {
        ::kill(m_pid, SIGKILL);
        Wait();
    }

    // Sends a signal without waiting, for a child that ends on it (SIGINT, SIGTERM).
    void Signal(int signal) { ::kill(m_pid, signal); }

    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_reaped = false;
};
