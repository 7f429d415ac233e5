#pragma once
// How a command shows its reading of queue files: at a terminal, "Reading queue files N of M"
// on standard error, written over in place; where standard error is no terminal (a scheduled
// job, a log), nothing, so that what it writes stays as it always was. Ctrl-C meanwhile stops
// the reading before the next file.
#include <cstdio>
#include <string>

#include "host/terminal.h"
#include "recap/range_scan.h"

namespace tolvane {

class ScanProgressLine {
  public:
    // Shows the line on `out` when `shown` (StandardErrorIsTerminal() for the program's own
    // standard error).
    ScanProgressLine(std::FILE* out, bool shown);
    // Blanks the line, so that what the command prints next starts on a clean line.
    ~ScanProgressLine();
    ScanProgressLine(const ScanProgressLine&) = delete;
    ScanProgressLine& operator=(const ScanProgressLine&) = delete;

    // What the scans are given: shows the file being read, false once Ctrl-C was pressed.
    ScanProgress Progress();
    bool Interrupted() const { return m_catcher.Interrupted(); }

  private:
    void Show(int file, int total);

    InterruptCatcher m_catcher;
    std::FILE* m_out;
    bool m_bShown;
    std::size_t m_nWidth = 0;  // the longest text written on the line
};

}  // namespace tolvane
