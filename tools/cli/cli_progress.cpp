#include "cli_progress.h"

#include <algorithm>

namespace tolvane {

ScanProgressLine::ScanProgressLine(std::FILE* out, bool shown) : m_out(out), m_bShown(shown) {}

ScanProgressLine::~ScanProgressLine() {
    if (m_nWidth > 0) {
        std::fprintf(m_out, "\r%*s\r", static_cast<int>(m_nWidth), "");
        std::fflush(m_out);
    }
}

ScanProgress ScanProgressLine::Progress() {
    return [this](int file, int total) {
        if (m_bShown) {
            Show(file, total);
        }
        return !m_catcher.Interrupted();
    };
}

void ScanProgressLine::Show(int file, int total) {
    // A carriage return takes the cursor back to the line's start, so that every file is
    // written over the one before; blanks cover what a longer text left.
    std::string text = ReadingQueueFilesText(file, total);
    std::size_t width = text.size();
    if (width < m_nWidth) {
        text.append(m_nWidth - width, ' ');
    }
    m_nWidth = std::max(m_nWidth, width);
    std::fprintf(m_out, "\r%s", text.c_str());
    std::fflush(m_out);
}

}  // namespace tolvane
