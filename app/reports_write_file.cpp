// The recap file: the recap table as a CSV file, for the store's records and for the
// report-printing program.
#include <string>

#include "app/reports_dlg.h"
#include "host/text_file.h"

namespace tolvane {
namespace {

// "TlUnitsSold" here, where the list says "TlUnSold": the file's readers know this header.
constexpr const char* kRecapHeader =
    "Product,PLU,Description,Sold,Units,TlUnitsSold,Day1,Day2,Day3,Day4,Day5,Day6,Day7,";

// The folder part of a Windows path: everything before its last backslash.
std::string_view FolderOf(std::string_view path) {
    std::size_t end = path.find_last_of("\\/");
    return end == std::string_view::npos ? std::string_view() : path.substr(0, end);
}

}  // namespace

RecapFileFailure DescribeRecapFileFailure(std::string_view action, std::string_view path,
                                          const Status& status) {
    RecapFileFailure failure;
    failure.headline = "Recap NOT " + std::string(action) + ": " + std::string(path) +
                       " could not be written: " + status.reason() + ".";
    // What the manager can do about it at the store, by the kind of failure.
    switch (status.code()) {
        case StatusCode::kInUse:
            failure.advice = "Close the file in the other program and try again.";
            break;
        case StatusCode::kReadOnly:
            failure.advice = "Make it writable and try again.";
            break;
        case StatusCode::kDiskFull:
            failure.advice = "Make room on the disk and try again.";
            break;
        case StatusCode::kMissing:
            failure.advice =
                "Check that the folder " + std::string(FolderOf(path)) + " exists and try again.";
            break;
        default:
            failure.advice = "Try again.";
            break;
    }
    return failure;
}

void CReportsDlg::OnClickWriteFile() {
    Status written = WriteRecapFile();
    if (!written.ok()) {
        TellRecapFileFailure("written", written);
        return;
    }
    ShowRecapNotes("Written to " + m_strRecapFile);
}

void CReportsDlg::TellRecapFileFailure(std::string_view action, const Status& status) {
    RecapFileFailure failure = DescribeRecapFileFailure(action, m_strRecapFile, status);
    // The notes line keeps the failure in sight after the message is dismissed.
    ShowRecapNotes(failure.headline);
    AfxMessageBox(failure.Message());
}

Status CReportsDlg::WriteRecapFile() {
    m_strRecapFile = RecapFilePath();
    return WriteRecapTable(m_strRecapFile);
}

std::string CReportsDlg::RecapFilePath() const {
    return "C:\\pos\\Recap" + m_strStoreNumber + m_strStartQueueFile + ".csv";
}

Status CReportsDlg::WriteRecapTable(std::string_view path) const {
    // The file is written beside its place and renamed over the earlier one, so a failure
    // never leaves a torn file and the earlier one stays as it was.
    TextFileWriter writer;
    if (!writer.Open(path)) {
        return writer.status();
    }
    writer.WriteLine(kRecapHeader);
    std::string line;
    for (int row = 0; row < m_nItemCount; ++row) {
        line.clear();
        for (int column = 0; column < kRecapColumnCount; ++column) {
            line += m_List.GetItemText(row, column);
            line += ',';
        }
        line += ',';
        writer.WriteLine(line);
    }
    writer.Commit();
    return writer.status();
}

}  // namespace tolvane
