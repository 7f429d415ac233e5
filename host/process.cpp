/*
 * Splits a parameter string into arguments by the quoting rules of the Windows C runtime, and
 * turns the result code of a shell start into a Status. SplitCommandLine keeps its state in the
 * index i and the quoted flag, and that flag lets a quoted region hold spaces and tabs. ShellStart
 * passes its arguments to StartWithShell and only reads the number it returns.
 */
#include "host/process.h"

#include "host/process_start.h"

namespace tolvane {

std::vector<std::string> SplitCommandLine(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const std::size_t size = parameters.size();
    for (;;) {
        // Spaces and tabs between arguments are skipped, so an empty or blank string gives no
        // argument, while "" alone gives one empty argument.
        while (i < size && (parameters[i] == ' ' || parameters[i] == '\t')) {
            ++i;
        }
        if (i >= size) {
            break;
        }
        std::string argument;
        bool quoted = false;
        while (i < size) {
            char c = parameters[i];
            if (!quoted && (c == ' ' || c == '\t')) {
                break;
            }
            if (c == '\\') {
                std::size_t run = 0;
                while (i < size && parameters[i] == '\\') {
                    ++run;
                    ++i;
                }
                // Backslashes are literal unless a quote follows. In a\\\"b the run of three gives
                // one backslash and a literal quote. A run of two gives one backslash, and the
                // quote then toggles quoting.
                if (i < size && parameters[i] == '"') {
                    argument.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                    // With an even run the quote is left for the quote rule below.
                } else {
                    argument.append(run, '\\');
                }
                continue;
            }
            if (c == '"') {
                // Example: "say ""hi""" yields the one argument say "hi".
                if (quoted && i + 1 < size && parameters[i + 1] == '"') {
                    // The runtime since 2008: "" inside quotes is a quote, and the quoted
                    // region goes on.
                    argument += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            argument += c;
            ++i;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

Status ShellStart(std::string_view file, std::string_view parameters, std::string_view directory,
                  std::unique_ptr<Process>* process) {
    const int code = StartWithShell(file, parameters, directory, process);
    const std::string program = "the program \"" + std::string(file) + "\"";
    switch (code) {
        case 2:
            return Status::Missing(program + " was not found");
        case 3:
            return Status::Missing("the folder \"" + std::string(directory) + "\" was not found");
        case 5:
            return Status::Failed(StatusCode::kIoError, program + " may not be run");
        case 8:
            return Status::Failed(StatusCode::kIoError,
                                  "the system had not the memory to start " + program);
        case 11:
            return Status::Damaged(program + " is not a program this system can run");
        default:
            break;
    }
    // Any code above 32 counts as success. Each other code gives a failure that names the program:
    // the listed codes get their own messages, and the rest give a generic message that carries
    // the number.
    if (code > 32) {
        return Status::Ok();
    }
    return Status::Failed(StatusCode::kIoError, program + " could not be started (shell error " +
                                                    std::to_string(code) + ")");
}

}  // namespace tolvane
