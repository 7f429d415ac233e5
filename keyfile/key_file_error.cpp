#include "keyfile/key_file_error.h"

#include <cstdio>
#include <string>
#include <utility>

namespace tolvane {

namespace {

// Empty: standard output.
KeyFileDiagnosticSink g_diagnosticSink;

}  // namespace

Status KeyFileFailure(KeyFileCode code) {
    if (code == KFE_NONE) {
        return Status::Ok();
    }
    const StatusCode kind =
        code == KFE_IO || code == KFE_READ ? StatusCode::kDamaged : StatusCode::kIoError;
    return Status::Failed(kind, "keyed-file error " + std::to_string(static_cast<int>(code)),
                          static_cast<int>(code));
}

KeyFileCode KeyFileCodeOf(const Status& status) {
    return static_cast<KeyFileCode>(status.number());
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
