// Stands in for the report-printing program: it writes its working directory and then each of
// its arguments, one per line, to print_tool_args.txt in its working directory, so that a test
// sees exactly what the program it started received.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    // Written beside and renamed, so that a test polling for the file sees it whole.
    std::FILE* out = std::fopen("print_tool_args.txt.part", "wb");
    if (out == nullptr) {
        return 99;
    }
    std::error_code failed;
    const std::string cwd = std::filesystem::current_path(failed).string();
    std::fprintf(out, "%s\n", failed ? "?" : cwd.c_str());
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "%s\n", argv[i]);
    }
    // The C library of Windows renames over no existing file: an earlier run's goes first.
    std::remove("print_tool_args.txt");
    if (std::fclose(out) != 0 || std::rename("print_tool_args.txt.part", "print_tool_args.txt")) {
        return 99;
    }
    return 0;
}
