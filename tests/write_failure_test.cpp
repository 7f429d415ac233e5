/*
 * Checks that WriteFailureAdvice turns a failed Status and the path being written into the
 * sentence shown to a person. It also checks that WriteFailureRemedy gives an empty text for
 * success and only the bare remedy clause otherwise.
 */
#include "host/write_failure.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(WriteFailureTest, EachCauseHasItsRemedy) {
    // Each case pairs a Status with a path. The missing-folder cases show both outcomes: the
    // folder C:\Store\WS is taken from a backslashed path, and a bare file name gets the wording
    // "its folder". Damaged and plain I/O errors fall back to "Try again."
    struct Case {
        Status status;
        const char* path;
        const char* advice;
    } kCases[] = {
        {Status::Failed(StatusCode::kInUse, "held"), "C:\\pos\\R.csv",
         "Close any program that has this file open and try again."},
        {Status::Failed(StatusCode::kReadOnly, "read-only"), "C:\\pos\\R.csv",
         "Make the file and its folder writable and try again."},
        {Status::Failed(StatusCode::kDiskFull, "full"), "C:\\pos\\R.csv",
         "Make room on the disk and try again."},
        {Status::Missing("no folder"), "C:\\Store\\WS\\WS123409.csv",
         "Make sure that the folder C:\\Store\\WS is there and try again."},
        {Status::Missing("no folder"), "R.csv", "Make sure that its folder is there and try again."},
        {Status::Damaged("odd"), "C:\\pos\\R.csv", "Try again."},
        {Status::Failed(StatusCode::kIoError, "Input/output error"), "C:\\pos\\R.csv", "Try again."},
    };
    for (const Case& c : kCases) {
        // Streaming the path names the failing case, since several cases share the same status
        // code.
        EXPECT_EQ(WriteFailureAdvice(c.status, c.path), c.advice) << c.path;
    }
    // The remedy is empty for success. For kDiskFull it is the advice's clause in lowercase,
    // without " and try again."
    EXPECT_EQ(WriteFailureRemedy(Status::Ok(), "C:\\pos\\R.csv"), "");
    EXPECT_EQ(WriteFailureRemedy(Status::Failed(StatusCode::kDiskFull, "full"), "C:\\pos\\R.csv"),
              "make room on the disk");
}

}  // namespace
}  // namespace tolvane
