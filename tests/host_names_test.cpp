// The host layer where Windows behaves differently: long paths, names in Windows-1252, saves
// over files that another program holds or that are read-only, temporary files that exist
// already, and wildcards over letters of every script. Each runs on every host where it can.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "host/paths.h"
#include "host/temporary_files.h"
#include "host/text_file.h"
#include "host/windows_1252.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

bool Save(std::string_view path, std::string_view line, Status* status = nullptr) {
    TextFileWriter writer;
    bool ok = writer.Open(path);
    if (ok) {
        writer.WriteLine(line);
        ok = writer.Commit();
    }
    if (status != nullptr) {
        *status = writer.status();
    }
    return ok;
}

TEST(Windows1252NamesTest, EveryByteComesBackAndOtherCharactersHaveNone) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::u16string wide = Windows1252ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0xE9], u'\u00E9');  // é
    EXPECT_EQ(wide[0x80], u'\u20AC');  // €
    EXPECT_EQ(wide[0x9F], u'\u0178');  // Ÿ
    EXPECT_EQ(wide[0x81], u'\u0081');  // undefined in the code page: the control character
    EXPECT_EQ(Utf16ToWindows1252(wide), all);
    EXPECT_EQ(Utf16ToWindows1252(u"R\u00E9cap \u201Cq\u201D"),
              "R\xE9"
              "cap \x93q\x94");
    for (const char16_t* text : {u"\u03A9", u"\u039C", u"\u4E2D", u"\uFFFD", u"a\xD800"}) {
        EXPECT_EQ(Utf16ToWindows1252(text), std::nullopt);
    }
}

// A library that opens files by UTF-8 names (SQLite) is given the name that the host layer's own
// file calls use: on Windows the wide name that the system makes of the UTF-8 is the one the
// wide calls are given, for every byte (the undefined ones too); elsewhere the bytes as they are.
TEST(Windows1252NamesTest, Utf8FileNamesNameTheFileTheHostLayerNames) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::string name = Utf8FileName(all);
#ifdef _WIN32
    EXPECT_TRUE(IsValidUtf8(name));
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                         static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        wide.data(), size);
    EXPECT_EQ(std::u16string(wide.begin(), wide.end()), Windows1252ToUtf16(all));
    EXPECT_EQ(Utf8FileName("C:\\R\xE9" "cap \x80\x81.db"),
              "C:\\R\xC3\xA9" "cap \xE2\x82\xAC\xC2\x81.db");
#else
    EXPECT_EQ(name, all);
#endif
}

// A name spelt in Windows-1252 reaches the disk as that character, and comes back from a
// listing byte for byte, whatever the computer's own code page.
TEST(Windows1252NamesTest, FilesAreSavedListedReadAndCopiedByTheirBytes) {
    TempDrive drive;
    ASSERT_TRUE(drive.MakeDirectories("C:\\pos"));
    const std::string name =
        "R\xE9"
        "cap\x80.csv";  // Récap€.csv
    ASSERT_TRUE(Save("C:\\pos\\" + name, "x"));
    EXPECT_THAT(ListDirectory("C:\\pos\\*"), ElementsAre(name));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes("C:\\pos\\" + name, &bytes));
    EXPECT_EQ(bytes, "x\r\n");
    ASSERT_TRUE(CopyFileTo("C:\\pos\\" + name, "C:\\pos\\\xC9t\xE9.csv", true));
    EXPECT_THAT(ListDirectory("C:\\pos\\*.csv"), UnorderedElementsAre(name, "\xC9t\xE9.csv"));
#ifdef _WIN32
    // The characters themselves, not their bytes taken in another code page.
    const std::filesystem::path pos(HostPath("C:\\pos"));
    EXPECT_TRUE(std::filesystem::exists(pos / L"R\u00E9cap\u20AC.csv"));
    EXPECT_TRUE(std::filesystem::exists(pos / L"\u00C9t\u00E9.csv"));
    // A name without Windows-1252 spelling is left out of a listing: it could not be opened.
    ASSERT_TRUE(std::ofstream(pos / L"\u03A9mega.csv").good());
    EXPECT_THAT(ListDirectory("C:\\pos\\*"), UnorderedElementsAre(name, "\xC9t\xE9.csv"));
    // Letters of every script match without regard to case, as the system matches them.
    EXPECT_THAT(ListDirectory("C:\\pos\\\xE9*"), ElementsAre("\xC9t\xE9.csv"));
    EXPECT_THAT(ListDirectory("C:\\pos\\r\xC9*"), ElementsAre(name));
#endif
}

// Well beyond the 260 characters that the system's plain calls stop at.
TEST(LongPathTest, SavesReadsCopiesListsAndRemovesBeyond260Characters) {
    TempDrive drive;
    std::string directory = "C:\\Store";
    ASSERT_TRUE(CreateOneDirectory(directory));
    while (HostPath(directory).size() < 320) {
        directory += "\\" + std::string(40, 'd');
        ASSERT_TRUE(CreateOneDirectory(directory)) << directory.size();
    }
    const std::string file = directory + "\\WS123409.csv";
    ASSERT_TRUE(Save(file, "first"));
    ASSERT_TRUE(Save(file, "second"));  // replaced in place
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, &bytes));
    EXPECT_EQ(bytes, "second\r\n");
    TextFileReader reader;
    ASSERT_TRUE(reader.Open(file));
    std::string_view line;
    ASSERT_TRUE(reader.ReadLine(&line));
    EXPECT_EQ(line, "second");
    reader.Close();
    ASSERT_TRUE(CopyFileTo(file, directory + "\\copy.csv", true));
    EXPECT_THAT(ListDirectory(directory + "\\*"), UnorderedElementsAre("WS123409.csv", "copy.csv"));
    EXPECT_TRUE(RemoveFile(directory + "\\copy.csv"));
    EXPECT_THAT(ListDirectory(directory + "\\*"), ElementsAre("WS123409.csv"));
}

// A save never writes over a file that happens to have its temporary file's name (one left by
// a process that had this process's id), and leaves it as it was.
TEST(TemporaryNameTest, ASaveOrACopyTakesTheNextNameAndLeavesAnExistingOneAlone) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\POS\\WS.csv", "items"));
    ASSERT_TRUE(drive.MakeDirectories("C:\\Store\\WS"));
    const std::string target = HostPath("C:\\Store\\WS\\WS123409.csv");
    // The names the next saves of this process take: the counter goes up by one a name.
    const std::string taken = NextTemporaryPath(target);
    const std::string stem = taken.substr(0, taken.rfind('-') + 1);
    const unsigned next = static_cast<unsigned>(std::stoul(taken.substr(stem.size()))) + 1;
    std::vector<std::string> others;
    for (unsigned n = next; n < next + 4; ++n) {
        others.push_back(stem + std::to_string(n));
        ASSERT_TRUE(drive.WriteFile(others.back(), "another save's bytes"));
    }
    ASSERT_TRUE(Save("C:\\Store\\WS\\WS123409.csv", "saved"));
    ASSERT_TRUE(CopyFileTo("C:\\POS\\WS.csv", "C:\\Store\\WS\\WS123409.csv", false));
    EXPECT_EQ(drive.ReadFile("C:\\Store\\WS\\WS123409.csv"), "items");
    for (const std::string& other : others) {
        EXPECT_EQ(drive.ReadFile(other), "another save's bytes") << other;
    }
}

#ifdef _WIN32

// The Windows handle of a file opened as another program opens it.
class OtherProgramsHandle {
  public:
    OtherProgramsHandle(const std::string& hostPath, DWORD access, DWORD share)
        : m_handle(CreateFileA(hostPath.c_str(), access, share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OtherProgramsHandle() {
        if (ok()) {
            CloseHandle(m_handle);
        }
    }
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;
    bool ok() const { return m_handle != INVALID_HANDLE_VALUE; }

  private:
    HANDLE m_handle;
};

// The POS appends to its queue files and keeps its store master file open for writing while
// they are read.
TEST(SharedFileTest, AFileThePosHoldsOpenForWritingIsRead) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\BDrive\\QU09012009.QUE", "line\r\n"));
    ASSERT_TRUE(drive.MakeDirectories("C:\\report"));
    OtherProgramsHandle pos(HostPath("C:\\BDrive\\QU09012009.QUE"), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(pos.ok());
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes("C:\\BDrive\\QU09012009.QUE", &bytes));
    EXPECT_EQ(bytes, "line\r\n");
    TextFileReader reader;
    EXPECT_TRUE(reader.Open("C:\\BDrive\\QU09012009.QUE"));
    reader.Close();
    EXPECT_TRUE(CopyFileTo("C:\\BDrive\\QU09012009.QUE", "C:\\report\\QU09012009.QUE", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\QU09012009.QUE"), "line\r\n");
}

// A recap file open in a spreadsheet, or a sheet made read-only after the save began: the
// save says which, the old file stays whole, and no temporary file is left.
TEST(SharedFileTest, AReplaceRefusedByAnOpenOrReadOnlyFileSaysWhyAndKeepsTheOldFile) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("C:\\pos\\Recap.csv", "earlier\r\n"));
    {
        OtherProgramsHandle spreadsheet(HostPath("C:\\pos\\Recap.csv"), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(spreadsheet.ok());
        Status status;
        EXPECT_FALSE(Save("C:\\pos\\Recap.csv", "new", &status));
        EXPECT_EQ(status.code(), StatusCode::kInUse);
        EXPECT_EQ(status.reason(), "another program has the file open");
    }
    EXPECT_EQ(drive.ReadFile("C:\\pos\\Recap.csv"), "earlier\r\n");

    TextFileWriter writer;
    ASSERT_TRUE(writer.Open("C:\\pos\\Recap.csv"));
    writer.WriteLine("new");
    ASSERT_TRUE(SetReadOnly(HostPath("C:\\pos\\Recap.csv"), true));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.status().code(), StatusCode::kReadOnly);
    EXPECT_EQ(writer.status().reason(), "the file is read-only");
    EXPECT_EQ(drive.ReadFile("C:\\pos\\Recap.csv"), "earlier\r\n");
    EXPECT_THAT(ListDirectory("C:\\pos\\*"), ElementsAre("Recap.csv"));
}

// A store master file marked read-only on the server gives a copy that the next start can
// replace.
TEST(SharedFileTest, ACopyOfAReadOnlyFileIsNotReadOnly) {
    TempDrive drive;
    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", "first"));
    ASSERT_TRUE(SetReadOnly(HostPath("\\\\REG1\\C\\POS\\POS-B"), true));
    ASSERT_TRUE(drive.MakeDirectories("C:\\report"));
    ASSERT_TRUE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\report\\POS-B", false));
    const DWORD attributes = GetFileAttributesA(HostPath("C:\\report\\POS-B").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_TRUE(SetReadOnly(HostPath("\\\\REG1\\C\\POS\\POS-B"), false));
    ASSERT_TRUE(drive.WriteFile("\\\\REG1\\C\\POS\\POS-B", "second"));
    ASSERT_TRUE(CopyFileTo("\\\\REG1\\C\\POS\\POS-B", "C:\\report\\POS-B", false));
    EXPECT_EQ(drive.ReadFile("C:\\report\\POS-B"), "second");
}

#endif

}  // namespace
}  // namespace tolvane
