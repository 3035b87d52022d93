#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program started as a real process, with its own environment. The destructor kills it when it
// still runs, so a failing test leaves nothing behind.
class CChildProcess {
public:
    using Environment = std::map<std::string, std::string>;

    CChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                  const Environment& environment);
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The exit status once the process has ended within the timeout (-signal when killed).
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    bool Running();

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The current environment with the given names replaced (an empty value removes the name).
CChildProcess::Environment EnvironmentWith(const CChildProcess::Environment& changes);

// Runs a command through the shell and returns what it printed on its standard output.
std::string CommandOutput(const std::string& command);
