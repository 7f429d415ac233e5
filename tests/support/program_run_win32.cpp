#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/paths.h"
#include "host/win32_wide.h"
#include "support/portable.h"
#include "support/program_run.h"

namespace tolvane {
namespace {

// What a program printed, its lines ending in a line feed alone: the C runtime of a Windows
// program ends every printed line with a carriage return and a line feed, and the tests compare
// with the lines of every host.
std::string ReadPrinted(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            text += bytes[i];
        }
    }
    return text;
}

// One argument quoted for the command line, so that the program's runtime splits it back into
// the same text (the rules of SplitCommandLine, backwards).
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote gets one of its own.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');  // before the closing quote
    return quoted + L"\"";
}

// The environment of this process with the changes made, as CreateProcessW takes it.
std::wstring EnvironmentBlock(const std::vector<EnvChange>& env) {
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
        const std::wstring text = entry;
        // Entries such as "=C:=C:\\dir" (a drive's current directory) begin with '='.
        const std::wstring name = text.substr(0, text.find(L'=', 1));
        bool changed = false;
        for (const EnvChange& change : env) {
            changed =
                changed || CompareStringOrdinal(name.c_str(), -1, win32::Wide(change.first).c_str(),
                                                -1, TRUE) == CSTR_EQUAL;
        }
        if (!changed) {
            block += text;
            block += L'\0';
        }
    }
    FreeEnvironmentStringsW(strings);
    for (const EnvChange& change : env) {
        if (change.second) {
            block += win32::Wide(change.first + "=" + *change.second);
            block += L'\0';
        }
    }
    block += L'\0';
    return block;
}

HANDLE OpenForChild(const std::filesystem::path& path, DWORD access, DWORD creation) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<EnvChange>& env, int timeoutMs,
                      const std::string& directory) {
    ProgramRun run;
    const std::filesystem::path outputs = MakeTemporaryDirectory("tolvane-run-");
    const std::filesystem::path outPath = outputs / "out";
    const std::filesystem::path errPath = outputs / "err";
    HANDLE out = OpenForChild(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = OpenForChild(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE in = OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING);

    std::wstring commandLine = Quoted(win32::Wide(program));
    for (const std::string& argument : arguments) {
        commandLine += L' ';
        commandLine += Quoted(win32::Wide(argument));
    }
    std::wstring environment = EnvironmentBlock(env);
    const std::wstring workingDirectory = win32::Wide(directory);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info = {};
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE && in != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                       workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                       &info)) {
        run.started = true;
        CloseHandle(info.hThread);
        if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_TIMEOUT) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, INFINITE);
            run.timedOut = true;
        }
        DWORD code = 0;
        if (!run.timedOut && GetExitCodeProcess(info.hProcess, &code)) {
            run.exitCode = static_cast<int>(code);
        }
        CloseHandle(info.hProcess);
    } else {
        // Said in place of its standard error, so that a test that fails for it tells why.
        run.err = "not started: error " + std::to_string(GetLastError()) + " opening " +
                  (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE ||
                           in == INVALID_HANDLE_VALUE
                       ? "its standard files"
                       : "the program");
    }
    for (HANDLE handle : {out, err, in}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    if (run.started) {
        run.out = ReadPrinted(outPath);
        run.err = ReadPrinted(errPath);
    }
    std::error_code ignored;
    std::filesystem::remove_all(outputs, ignored);
    return run;
}

bool ProgramOnPath(const std::string& name) {
    const std::string path = GetEnvironmentValue("PATH").value_or("");
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find(';', begin), path.size());
        const std::filesystem::path dir = path.substr(begin, end - begin);
        std::error_code error;
        if (!dir.empty() && (std::filesystem::is_regular_file(dir / name, error) ||
                             std::filesystem::is_regular_file(dir / (name + ".exe"), error))) {
            return true;
        }
        begin = end + 1;
    }
    return false;
}

}  // namespace tolvane
