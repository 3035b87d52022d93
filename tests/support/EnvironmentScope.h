#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or (without a value) removes an environment variable of this process.
inline void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable.
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
#endif
}

// Sets an environment variable for one test (nothing removes it) and restores it afterwards.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* previous = std::getenv(name)) {
            m_previous = previous;
        }
        Set(value);
    }
    ~EnvironmentScope() { Set(m_previous); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    void Set(const std::optional<std::string>& value) const { SetEnvironment(m_name, value); }

    std::string m_name;
    std::optional<std::string> m_previous;
};
