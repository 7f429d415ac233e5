#pragma once
// Text files as the POS writes them: single-byte characters; a line ends at a line feed and a
// carriage return right before it is dropped; a last line without a line feed still counts.
// Written lines end with carriage return and line feed.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "host/status.h"

namespace tolvane {

class TextFileReader {
  public:
    TextFileReader() = default;
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Opens a file by its Windows path. False when it cannot be opened for reading.
    bool Open(std::string_view path);
    // The next line without its ending. The view stays valid until the next call.
    // False at the end of the file (or on a read error). A line longer than kMaxLineLength
    // comes cut to its first kMaxLineLength characters, and the rest of it is skipped.
    bool ReadLine(std::string_view* line);
    void Close();

    // The longest line of the program's text files is a few hundred characters; anything
    // beyond this is no line the program reads, and is not kept in memory.
    static constexpr std::size_t kMaxLineLength = std::size_t{64} << 10;

  private:
    std::FILE* m_file = nullptr;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;  // first unread byte in m_buffer
    std::size_t m_end = 0;    // one past the last valid byte in m_buffer
    std::size_t m_capacity = 0;
    bool m_eof = false;
    bool m_skipping = false;  // passing over the rest of a line that came cut
};

// The reason of a failed file write or replace, from the C library's error number.
Status WriteFailure(int error);

// The path that names standard output to TextFileWriter: a script's "--output -".
inline constexpr std::string_view kStandardOutputPath = "-";

// Writes a text file safely: lines go to a temporary file beside the target, which Commit
// renames over the target. Nothing is changed until Commit succeeds; a writer destroyed
// without Commit removes its temporary file.
//
// Only a regular file is replaced (or a new one made). A symbolic link is followed: the file
// it leads to is replaced, and the link stays a link. A device, a named pipe or a socket at
// the path is refused, and nothing is written to it. kStandardOutputPath writes the lines to
// standard output instead, as they come; Commit then flushes it.
class TextFileWriter {
  public:
    TextFileWriter() = default;
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates the temporary file beside the Windows path (beside the file a link leads to).
    // False when it cannot be created (for example the directory is missing) or the target
    // may not be replaced (a directory, a read-only file, a device, a pipe, a socket).
    bool Open(std::string_view path);
    // Appends text and "\r\n".
    void WriteLine(std::string_view line);
    // Appends text without a line ending.
    void Write(std::string_view text);
    // Flushes, closes and renames over the target. False when any write or the rename failed;
    // then the target is unchanged.
    bool Commit();
    // Why Open, a write or Commit failed (the first failure); ok while none has.
    const Status& status() const { return m_status; }

  private:
    // Closes and removes an unfinished temporary file.
    void Abandon();
    // Sets up writing to standard output.
    bool OpenStandardOutput();
    // Commit's end when writing to standard output: everything flushed, nothing to rename.
    bool CommitStandardOutput();
    // Records the first failure and returns false.
    bool Fail(Status status);

    std::FILE* m_file = nullptr;
    std::string m_tempPath;    // host path of the temporary file
    std::string m_targetPath;  // host path of the target
    bool m_failed = false;
    bool m_toStandardOutput = false;
    Status m_status;
};

// Why a path that is no regular file (a device, a named pipe, a socket) is not written.
Status NotARegularFile(std::string_view kind);

}  // namespace tolvane
