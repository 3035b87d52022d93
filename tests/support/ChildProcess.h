#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program started as a real child process, with the test's environment changed as asked and its
// standard output on a pipe the test reads, or shared with the test. The destructor kills it when
// it still runs, so a failing test leaves nothing behind.
class ChildProcess {
public:
    // Entries that replace the test's own; an empty value removes the name.
    using Environment = std::map<std::string, std::string>;
    enum class Output {
        Piped,    // read with ReadLine
        Inherited // the test's own standard output
    };

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& changes = {}, Output output = Output::Piped);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The next line of output without its line end; empty when none comes within the time-out.
    std::string ReadLine(int timeoutMs = 10000);

    // Waits for the end: the exit code, -signal when killed by one, -1 when it never started.
    int Wait();
    // The same once it has ended within the timeout.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);
    bool Running();

    void Kill();
    // Sends a signal without waiting, for a child that ends on it (SIGINT, SIGTERM).
    void Signal(int signal);

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::optional<int> m_status;
};

// Runs a command through the shell and returns what it printed on its standard output.
std::string CommandOutput(const std::string& command);
