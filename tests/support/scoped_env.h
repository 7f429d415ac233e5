#pragma once
// Scoped changes of process-wide state for tests: an environment variable, and the current
// directory. Each restores the old state when it goes out of scope.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "support/portable.h"

namespace tolvane {

class ScopedEnv {
  public:
    // Sets the variable to `value`, or unsets it when `value` is empty (no optional value).
    ScopedEnv(const char* name, std::optional<std::string> value)
        : m_name(name), m_old(GetEnvironmentValue(name)) {
        SetEnvironmentValue(m_name.c_str(), value);
    }
    ~ScopedEnv() { SetEnvironmentValue(m_name.c_str(), m_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class ScopedCurrentDirectory {
  public:
    // Changes to a host directory; ok() tells whether that worked.
    explicit ScopedCurrentDirectory(const std::string& directory) {
        std::error_code error;
        m_old = std::filesystem::current_path(error);
        if (!error && !m_old.empty()) {
            std::filesystem::current_path(directory, error);
            m_bOk = !error;
        }
    }
    ~ScopedCurrentDirectory() {
        std::error_code error;
        if (m_bOk) {
            std::filesystem::current_path(m_old, error);
        }
        if (error) {
            std::abort();  // the other tests would run in the wrong directory
        }
    }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
    bool ok() const { return m_bOk; }

  private:
    std::filesystem::path m_old;
    bool m_bOk = false;
};

}  // namespace tolvane
