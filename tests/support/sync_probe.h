#pragma once
// Watches, and fails on request, the fsync calls of the test program, those of the core
// included. The program defines fsync itself (sync_probe.cpp), and a definition in the program
// takes the place of the C library's; it hands every call on to the C library unless a failure
// is armed. This is how a test reaches a failure that a real disk gives only rarely (a network
// file system reports a full disk at fsync).
//
//   SyncProbe probe;
//   probe.FailNextSync(ENOSPC);
//   EXPECT_FALSE(writer.Commit());
//   EXPECT_TRUE(probe.Synced(directory));
#include <string>

namespace tolvane {

class SyncProbe {
  public:
    SyncProbe();  // starts recording; one probe at a time
    ~SyncProbe();
    SyncProbe(const SyncProbe&) = delete;
    SyncProbe& operator=(const SyncProbe&) = delete;

    // The next fsync fails with this error number and syncs nothing.
    void FailNextSync(int error);
    // True once an armed failure has been given out.
    bool FailureTaken() const;
    // True when the file or directory at this host path was synced since the probe began.
    bool Synced(const std::string& hostPath) const;
};

}  // namespace tolvane
