// <windows.h> first: <shellapi.h> relies on its types and macros.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "host/paths.h"
#include "host/process.h"
#include "host/process_start.h"
#include "host/win32_wide.h"

namespace tolvane {

namespace {

class Win32Process : public Process {
  public:
    explicit Win32Process(HANDLE handle) : m_handle(handle) {}
    ~Win32Process() override { CloseHandle(m_handle); }
    HANDLE handle() const { return m_handle; }

  private:
    HANDLE m_handle;
};

// The shell's result for a start that failed with a system error: the numbers of ShellExecute
// (SE_ERR_...), most of which are the system's own error numbers below 32.
int ShellResultOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return SE_ERR_FNF;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:  // the working directory is no directory
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return SE_ERR_PNF;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return SE_ERR_OOM;
        case ERROR_BAD_FORMAT:
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
            return ERROR_BAD_FORMAT;
        case ERROR_SHARING_VIOLATION:
            return SE_ERR_SHARE;
        case ERROR_NO_ASSOCIATION:
            return SE_ERR_NOASSOC;
        case ERROR_DLL_NOT_FOUND:
            return SE_ERR_DLLNOTFOUND;
        default:
            return SE_ERR_ACCESSDENIED;
    }
}

bool IsBareName(std::string_view file) {
    return file.find_first_of("\\/:") == std::string_view::npos;
}

bool IsFile(const std::string& hostPath) {
    const DWORD attributes = GetFileAttributesW(win32::WidePath(hostPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program to hand to the shell: a path relative to the current directory when the file is
// there, else one in the working directory; a bare name found in neither goes to the shell as
// it is, which looks for it on PATH (and adds ".exe").
std::string ProgramToStart(std::string_view file, const std::string& hostDirectory) {
    const bool relative =
        !file.empty() && file[0] != '\\' && file[0] != '/' && !(file.size() >= 2 && file[1] == ':');
    const std::string asGiven = HostPath(file);
    if (!relative || IsFile(asGiven)) {
        return asGiven;
    }
    if (!hostDirectory.empty()) {
        const std::string inDirectory = hostDirectory + "\\" + std::string(file);
        if (IsFile(inDirectory)) {
            return inDirectory;
        }
    }
    return IsBareName(file) ? std::string(file) : asGiven;
}

// The shell's objects may be COM objects, which need COM on the calling thread; the Qt program
// has it, a batch program has not. Undone at the end of the start when this started it.
class ComForShell {
  public:
    ComForShell()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComForShell() {
        if (SUCCEEDED(m_result)) {
            CoUninitialize();
        }
    }
    ComForShell(const ComForShell&) = delete;
    ComForShell& operator=(const ComForShell&) = delete;

  private:
    HRESULT m_result;
};

}  // namespace

int StartWithShell(std::string_view file, std::string_view parameters, std::string_view directory,
                   std::unique_ptr<Process>* process) {
    if (process != nullptr) {
        process->reset();
    }
    std::string hostDirectory;
    if (!directory.empty()) {
        hostDirectory = HostPath(directory);
        const DWORD attributes = GetFileAttributesW(win32::WidePath(hostDirectory).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return SE_ERR_PNF;
        }
    }
    // An empty file name would have the shell open the working directory in a window.
    if (file.empty()) {
        return SE_ERR_FNF;
    }
    const std::wstring program = win32::Wide(ProgramToStart(file, hostDirectory));
    const std::wstring parameterText = win32::Wide(parameters);
    // The working directory without "\\?\": a program started there sees it as its current
    // directory, and many programs do not expect that form.
    const std::wstring directoryText = win32::Wide(hostDirectory);

    ComForShell com;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // Without a handle the shell closes its own; with one, the caller waits on it.
    info.fMask =
        SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (process != nullptr ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    info.lpFile = program.c_str();
    info.lpParameters = parameterText.empty() ? nullptr : parameterText.c_str();
    info.lpDirectory = directoryText.empty() ? nullptr : directoryText.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        // hInstApp holds the SE_ERR_ code on failure where the shell sets one; the last error
        // tells it otherwise.
        const int code = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
        return code > 0 && code <= 32 ? code : ShellResultOf(GetLastError());
    }
    if (process != nullptr && info.hProcess != nullptr) {
        *process = std::make_unique<Win32Process>(info.hProcess);
    }
    const int result = static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp));
    return result > 32 ? result : 42;  // started: always a value above 32
}

WaitResult WaitForProcess(Process& process, int timeoutMs, int* exitCode) {
    auto* win32 = dynamic_cast<Win32Process*>(&process);
    if (win32 == nullptr) {
        return WaitResult::kFailed;
    }
    DWORD wait = WaitForSingleObject(win32->handle(),
                                     timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    if (wait == WAIT_TIMEOUT) {
        return WaitResult::kTimedOut;
    }
    if (wait != WAIT_OBJECT_0) {
        return WaitResult::kFailed;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(win32->handle(), &code)) {
        return WaitResult::kFailed;
    }
    if (exitCode != nullptr) {
        *exitCode = static_cast<int>(code);
    }
    return WaitResult::kEnded;
}

}  // namespace tolvane
