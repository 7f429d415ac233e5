/*
 * Starts a private PostgreSQL server for the tests on POSIX hosts. Start finds the programs, makes
 * a private directory (handed to another user when running as root), then runs initdb and pg_ctl
 * start, through runuser when a user was chosen. CreateDatabase adds numbered databases reached
 * over the socket in that directory. The destructor stops the server and removes the directory.
 */
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/postgres_server.h"
#include "support/program_run.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

bool HasInitdb(const std::string& dir) {
    std::error_code failed;
    return !dir.empty() && fs::exists(fs::path(dir) / "initdb", failed);
}

std::string FindBinDir() {
    if (const char* given = std::getenv("TOLVANE_PG_BINDIR"); given && HasInitdb(given)) {
        return given;
    }
    if (ProgramOnPath("pg_config")) {
        ProgramRun run = RunProgram("pg_config", {"--bindir"});
        std::string dir = run.out;
        // pg_config ends its answer with a line break, which would spoil the path.
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) {
            dir.pop_back();
        }
        if (run.exitCode == 0 && HasInitdb(dir)) {
            return dir;
        }
    }
    // Debian keeps each major version's programs apart; the newest is taken.
    std::vector<std::pair<int, std::string>> versions;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", failed)) {
        std::string bin = (entry.path() / "bin").string();
        if (HasInitdb(bin)) {
            // The directory name is read as a number, such as 16 for /usr/lib/postgresql/16; a
            // name that is not a number counts as 0. Pairs compare by that number first, so the
            // highest version wins.
            versions.emplace_back(std::atoi(entry.path().filename().c_str()), bin);
        }
    }
    if (!versions.empty()) {
        return std::max_element(versions.begin(), versions.end())->second;
    }
    // An empty bin makes Program use bare names looked up on PATH; the dash means nothing was
    // found, which Start reports.
    return ProgramOnPath("initdb") ? std::string() : std::string("-");
}

std::string Program(const std::string& bin, const char* name) {
    return bin.empty() ? std::string(name) : bin + "/" + name;
}

std::string Tail(std::string text) {
    constexpr std::size_t kShown = 2000;
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

}  // namespace

PostgresServer* PostgresServer::Shared(std::string* why) {
    // Destroyed when the test program ends normally, a failed test included.
    static std::unique_ptr<PostgresServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        // Set before starting, so the start is tried once per program and later calls report the
        // stored reason.
        tried = true;
        std::unique_ptr<PostgresServer> made(new PostgresServer());
        // A server that failed to start is destroyed at the end of this block, which removes any
        // directory it had made.
        if (made->Start(false, &failure)) {
            server = std::move(made);
        }
    }
    if (!server) {
        *why = failure;
    }
    return server.get();
}

std::unique_ptr<PostgresServer> PostgresServer::StartDurable(std::string* why) {
    std::unique_ptr<PostgresServer> server(new PostgresServer());
    return server->Start(true, why) ? std::move(server) : nullptr;
}

bool PostgresServer::Start(bool durable, std::string* why) {
    m_bin = FindBinDir();
    if (m_bin == "-") {
        *why = "no initdb found (install postgresql)";
        return false;
    }
    char pattern[] = "/tmp/tolvane-pg-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        *why = "no temporary directory";
        return false;
    }
    m_dir = pattern;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (user == nullptr) {
            user = getpwnam("nobody");
        }
        // The directory is given to that user so that initdb, running as that user, can create
        // data/ inside it.
        if (user == nullptr || chown(m_dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
            *why = "no user to run PostgreSQL as (PostgreSQL refuses root)";
            return false;
        }
        m_runAs = user->pw_name;
    }
    auto run = [&](std::vector<std::string> arguments) {
        std::string program = arguments.front();
        arguments.erase(arguments.begin());
        if (!m_runAs.empty()) {
            // For example, initdb -D dir/data becomes runuser -u postgres -- initdb -D dir/data.
            arguments.insert(arguments.begin(), {"-u", m_runAs, "--", program});
            program = "runuser";
        }
        return RunProgram(program, arguments, {}, 120000, m_dir);
    };
    ProgramRun init = run({Program(m_bin, "initdb"), "-D", m_dir + "/data", "-U", "tolvane",
                           "--auth=trust", "-E", "UTF8", "--locale=C", "-N"});
    if (init.exitCode != 0) {
        *why = "initdb failed: " + Tail(init.out + init.err);
        return false;
    }
    // The socket in the private directory alone; no TCP address at all. The tests' data
    // need not survive a crash of the machine; a benchmark's server works as a real one.
    ProgramRun start = run(
        {Program(m_bin, "pg_ctl"), "-D", m_dir + "/data", "-l", m_dir + "/log", "-w", "-t", "60",
         "-o", "-k " + m_dir + " -c listen_addresses=''" + (durable ? "" : " -c fsync=off"),
         "start"});
    if (start.exitCode != 0) {
        *why = "the server did not start: " + Tail(start.out + start.err);
        return false;
    }
    m_started = true;
    return true;
}

std::string PostgresServer::CreateDatabase(std::string* why) {
    // Names run chain1, chain2, and so on; each call makes a new database on the same server.
    std::string name = "chain" + std::to_string(++m_databases);
    ProgramRun made =
        RunProgram(Program(m_bin, "createdb"), {"-h", m_dir, "-U", "tolvane", name}, {}, 60000);
    if (made.exitCode != 0) {
        *why = "createdb failed: " + Tail(made.out + made.err);
        return {};
    }
    return "postgresql:///" + name + "?host=" + m_dir + "&user=tolvane";
}

PostgresServer::~PostgresServer() {
    if (m_started) {
        // Immediate mode stops the server without waiting for clients or a checkpoint; its data is
        // removed next anyway.
        std::vector<std::string> arguments = {
            Program(m_bin, "pg_ctl"), "-D", m_dir + "/data", "-m", "immediate", "-w", "stop"};
        std::string program = arguments.front();
        arguments.erase(arguments.begin());
        if (!m_runAs.empty()) {
            arguments.insert(arguments.begin(), {"-u", m_runAs, "--", program});
            program = "runuser";
        }
        RunProgram(program, arguments, {}, 60000);
    }
    // This also runs after a failed Start, which may already have made the directory.
    if (!m_dir.empty()) {
        std::error_code failed;
        std::filesystem::remove_all(m_dir, failed);
    }
}

}  // namespace tolvane
