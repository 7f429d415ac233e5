#pragma once
// The result of an operation that can fail for more than one reason.
//
// A caller needs to tell "not there" from "there but unusable" (a missing store master file
// is not a damaged one, a full disk is not a file held open by another program), and the
// person needs to be told which. A Status carries the kind of failure, which code branches
// on, and a reason in words, which a message or a log line shows as it is.
#include <string>
#include <utility>

namespace tolvane {

enum class StatusCode {
    kOk,
    kNotFound,  // the thing looked for is not in a file that was read without fault
    kMissing,   // a file or directory that is needed does not exist
    kDamaged,   // a file exists but its bytes break its format
    kInUse,     // another program holds the file, or it cannot be replaced now
    kReadOnly,  // the file or its file system refuses writing
    kDiskFull,  // no space left, or a size limit reached
    kIoError,   // any other failure of the system
};

class Status {
  public:
    Status() = default;  // success

    static Status Ok() { return Status(); }
    static Status NotFound(std::string reason) {
        return Status(StatusCode::kNotFound, std::move(reason));
    }
    static Status Missing(std::string reason) {
        return Status(StatusCode::kMissing, std::move(reason));
    }
    static Status Damaged(std::string reason) {
        return Status(StatusCode::kDamaged, std::move(reason));
    }
    static Status Failed(StatusCode code, std::string reason) {
        return Status(code, std::move(reason));
    }
    // A failure that the library reporting it numbers by its own codes, which some messages
    // show ("keyed-file error 5").
    static Status Failed(StatusCode code, std::string reason, int number) {
        Status status(code, std::move(reason));
        status.m_nNumber = number;
        return status;
    }

    bool ok() const { return m_code == StatusCode::kOk; }
    StatusCode code() const { return m_code; }
    // Empty on success; otherwise what went wrong, in words fit for a message.
    const std::string& reason() const { return m_reason; }
    // The reporting library's own number of the failure; 0 when it gave none.
    int number() const { return m_nNumber; }

  private:
    Status(StatusCode code, std::string reason) : m_code(code), m_reason(std::move(reason)) {}

    StatusCode m_code = StatusCode::kOk;
    std::string m_reason;
    int m_nNumber = 0;
};

}  // namespace tolvane
