#include "host/text_file.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "host/file_system.h"
#include "host/paths.h"
#include "host/temporary_files.h"

namespace tolvane {

namespace {

// One read brings in up to this many bytes; the queue scan reads hundreds of megabytes, so
// the buffer is large enough that the cost per read call disappears.
constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

TextFileReader::~TextFileReader() {
    Close();
}

bool TextFileReader::Open(std::string_view path) {
    Close();
    m_file = OpenForReading(path);
    if (m_file == nullptr) {
        return false;
    }
    if (!m_buffer) {
        m_buffer = std::make_unique<char[]>(kBufferSize);
        m_capacity = kBufferSize;
    }
    m_begin = 0;
    m_end = 0;
    m_eof = false;
    m_skipping = false;
    return true;
}

void TextFileReader::Close() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_begin = 0;
    m_end = 0;
    m_eof = true;
}

bool TextFileReader::ReadLine(std::string_view* line) {
    if (m_file == nullptr) {
        return false;
    }
    char* data = m_buffer.get();
    for (;;) {
        const void* lf =
            m_begin < m_end ? std::memchr(data + m_begin, '\n', m_end - m_begin) : nullptr;
        if (m_skipping) {
            // The rest of a line that was handed out cut: passed over without being kept.
            if (lf == nullptr) {
                m_begin = m_end;
            } else {
                m_begin = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
                m_skipping = false;
                continue;
            }
        } else if (lf != nullptr) {
            std::size_t lineEnd = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
            std::string_view text(data + m_begin, lineEnd - m_begin);
            m_begin = lineEnd + 1;
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
            }
            *line = text.substr(0, kMaxLineLength);
            return true;
        } else if (m_end - m_begin > kMaxLineLength) {
            // Longer than any line of the program's files: the first kMaxLineLength characters
            // are the line, and memory stays bounded whatever the file holds.
            *line = std::string_view(data + m_begin, kMaxLineLength);
            m_begin += kMaxLineLength;
            m_skipping = true;
            return true;
        } else if (m_eof) {
            // The last line has no line feed; a carriage return at its end is not followed by
            // a line feed and so stays part of the text.
            if (m_begin == m_end) {
                return false;
            }
            *line = std::string_view(data + m_begin, m_end - m_begin);
            m_begin = m_end;
            return true;
        }
        if (m_eof) {
            return false;
        }
        // Move the unread tail (at most kMaxLineLength bytes) to the front, then fill the rest.
        if (m_begin > 0) {
            std::memmove(data, data + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        std::size_t got = std::fread(data + m_end, 1, m_capacity - m_end, m_file);
        if (got == 0) {
            m_eof = true;
            if (std::ferror(m_file)) {
                // A failed read ends the file; a half-read line is not handed out as a line.
                m_begin = m_end;
                return false;
            }
        }
        m_end += got;
    }
}

// Writing is the same on every host; opening and committing live in the _posix and _win32
// variants, which know how to reach the disk and replace a file in one step.
TextFileWriter::~TextFileWriter() {
    Abandon();
}

void TextFileWriter::Abandon() {
    if (m_toStandardOutput) {
        m_file = nullptr;  // standard output stays open for the rest of the program
        m_toStandardOutput = false;
        return;
    }
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
        RemoveTemporaryFile(m_tempPath);
    }
}

bool TextFileWriter::CommitStandardOutput() {
    bool ok = !m_failed;
    if (std::fflush(stdout) != 0 && ok) {
        ok = Fail(WriteFailure(errno));
    }
    m_toStandardOutput = false;
    m_file = nullptr;
    return ok;
}

bool TextFileWriter::Fail(Status status) {
    if (!m_failed || m_status.ok()) {
        m_status = std::move(status);
    }
    m_failed = true;
    return false;
}

void TextFileWriter::Write(std::string_view text) {
    if (m_file == nullptr || m_failed) {
        Fail(Status::Failed(StatusCode::kIoError, "the file is not open for writing"));
        return;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) {
        Fail(WriteFailure(errno));
    }
}

Status NotARegularFile(std::string_view kind) {
    return Status::Failed(StatusCode::kIoError,
                          "it is " + std::string(kind) + ", not a file, and is left alone");
}

Status WriteFailure(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return Status::Failed(StatusCode::kDiskFull, "the disk is full");
        case EFBIG:
            return Status::Failed(StatusCode::kDiskFull,
                                  "the file is larger than this disk allows");
        case EROFS:
            return Status::Failed(StatusCode::kReadOnly, "the disk is read-only");
        case EACCES:
        case EPERM:
            return Status::Failed(StatusCode::kReadOnly,
                                  "the file or its folder may not be written (read-only or no "
                                  "permission)");
        case ENOENT:
        case ENOTDIR:
            return Status::Missing("its folder does not exist");
        case EBUSY:
        case ETXTBSY:
            return Status::Failed(StatusCode::kInUse, "another program is using the file");
        case EISDIR:
            return Status::Failed(StatusCode::kIoError, "a folder of that name is in the way");
        default:
            return Status::Failed(StatusCode::kIoError, std::strerror(error));
    }
}

void TextFileWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

}  // namespace tolvane
