#pragma once
// The programs that the tests run as processes, as this build made them: those of tools/ and the
// small stand-ins of tests/programs/.
#include <string>

#include "support/portable.h"

namespace tolvane {

inline std::string CliPath() {
    return std::string(TOLVANE_BINARY_DIR) + "/tools/cli/tolvane-cli" + kProgramSuffix;
}

inline std::string DemoPath() {
    return std::string(TOLVANE_BINARY_DIR) + "/tools/demo/tolvane-demo" + kProgramSuffix;
}

// A program of tests/programs/ by its name ("tolvane_test_child").
inline std::string TestProgramPath(const std::string& name) {
    return std::string(TOLVANE_TEST_PROGRAM_DIR) + "/" + name + kProgramSuffix;
}

}  // namespace tolvane
