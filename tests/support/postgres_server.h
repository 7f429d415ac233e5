#pragma once
// A private PostgreSQL server for the tests of the head office database: initdb into a new
// temporary directory, the server listening only on a Unix socket in that directory (never on
// a network address), stopped and removed when the test program ends, whether its tests
// passed or failed.
//
// PostgreSQL refuses to run as root, as tests do in CI: then the server's files belong to,
// and the server runs as, the system's "postgres" user (made by Debian's postgresql package)
// or else "nobody", through runuser. The programs are found in $TOLVANE_PG_BINDIR, else where
// pg_config says, else in the newest /usr/lib/postgresql/*/bin, else on PATH.
#include <memory>
#include <string>

namespace tolvane {

class PostgresServer {
  public:
    // The server of this test program, started on first use. nullptr, with the reason in
    // *why, when it cannot be started (or on Windows, where the tests use SQLite alone).
    static PostgresServer* Shared(std::string* why);

    // A server of its own for a benchmark, which keeps its data as a server does (fsync on);
    // the tests' server does not wait for the disk. nullptr, with the reason, on failure.
    static std::unique_ptr<PostgresServer> StartDurable(std::string* why);

    // A new, empty database of the server: its postgresql:// URI. Empty, with the reason in
    // *why, on failure.
    std::string CreateDatabase(std::string* why);

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

  private:
    PostgresServer() = default;
    bool Start(bool durable, std::string* why);

    std::string m_dir;    // the temporary directory: data/, the socket, log
    std::string m_bin;    // the directory of initdb, pg_ctl and createdb
    std::string m_runAs;  // the user the server runs as; empty for this process's user
    bool m_started = false;
    int m_databases = 0;
};

}  // namespace tolvane
