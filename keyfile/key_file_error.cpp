#include "keyfile/key_file_error.h"

#include <cstdio>
#include <utility>

namespace tolvane {

namespace {

// Process-wide on purpose: callers read the reason after a result of 0, as with errno.
KeyFileCode g_keyFileError = KFE_NONE;

// Empty: standard output.
KeyFileDiagnosticSink g_diagnosticSink;

}  // namespace

KeyFileCode KeyFileError() {
    return g_keyFileError;
}

void SetKeyFileError(KeyFileCode code) {
    g_keyFileError = code;
}

KeyFileDiagnosticSink SetKeyFileDiagnosticSink(KeyFileDiagnosticSink sink) {
    return std::exchange(g_diagnosticSink, std::move(sink));
}

void WriteKeyFileDiagnostic(std::string_view text) {
    if (g_diagnosticSink) {
        g_diagnosticSink(text);
        return;
    }
    // Into stdout's buffer without a flush of its own, as printf would write it.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace tolvane
