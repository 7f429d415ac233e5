/*
 * Keeps the program-wide state that dialogs read: the installed UI backend, the application's
 * name, the main window and the command line, held in file-local globals behind accessor
 * functions. CurrentBackend returns the installed backend, or a headless one while none is
 * installed. Message and question boxes go through the current backend and are titled with the
 * application's name.
 */
#include "framework/backend.h"

#include "framework/headless_backend.h"

namespace tolvane {
namespace {

// A function-local static, so the headless backend is built only on first use.
HeadlessBackend& DefaultBackend() {
    static HeadlessBackend backend;
    return backend;
}

UiBackend* g_backend = nullptr;
std::string g_appName = "Tolvane";
std::string g_commandLine;
Dialog* g_mainWindow = nullptr;

}  // namespace

WaitResult UiBackend::WaitForProcess(Process& process, int timeoutMs, int* exitCode,
                                     std::string_view) {
    // The base backend ignores the cue and only waits, using the free function of host/process.h.
    return tolvane::WaitForProcess(process, timeoutMs, exitCode);
}

std::unique_ptr<ProgressBox> UiBackend::OpenProgressBox(Dialog*) {
    // No box: the caller's job runs to its end with no way to cancel it.
    return nullptr;
}

UiBackend& CurrentBackend() {
    return g_backend != nullptr ? *g_backend : DefaultBackend();
}

void SetBackend(UiBackend* backend) {
    g_backend = backend;
}

const std::string& AppName() {
    return g_appName;
}

void SetAppName(std::string_view name) {
    g_appName = std::string(name);
}

// Example: "C:\bin\tolvane.exe" gives "tolvane"; "/opt/tool.v2.exe" gives "tool.v2", because only
// the last extension is dropped.
void SetAppNameFromPath(std::string_view executablePath) {
    std::size_t slash = executablePath.find_last_of("/\\");
    std::string_view name =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // dot > 0 keeps a name such as ".cfg" whole instead of leaving it empty.
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    g_appName = std::string(name);
}

Dialog* MainWindow() {
    return g_mainWindow;
}

void SetMainWindow(Dialog* dialog) {
    g_mainWindow = dialog;
}

const std::string& CommandLine() {
    return g_commandLine;
}

void SetCommandLine(std::string_view text) {
    g_commandLine = std::string(text);
}

int AfxMessageBox(std::string_view text) {
    return CurrentBackend().ShowMessageBox(MainWindow(), text, AppName(),
                                           MessageIcon::kExclamation);
}

int AskQuestion(Dialog& owner, std::string_view text, const QuestionButtons& buttons) {
    return CurrentBackend().ShowQuestionBox(&owner, text, AppName(), buttons);
}

}  // namespace tolvane
