/*
 * The Windows build's PostgresServer: every call fails at once with the same reason, so the tests
 * there run on SQLite alone.
 */
#include "support/postgres_server.h"

namespace tolvane {

PostgresServer* PostgresServer::Shared(std::string* why) {
    *why = "the Windows build reaches no PostgreSQL";
    return nullptr;
}

std::string PostgresServer::CreateDatabase(std::string* why) {
    *why = "the Windows build reaches no PostgreSQL";
    return {};
}

// There is nothing to stop or remove, since no server or directory is ever made here.
PostgresServer::~PostgresServer() = default;

std::unique_ptr<PostgresServer> PostgresServer::StartDurable(std::string* why) {
    *why = "the Windows build reaches no PostgreSQL";
    return nullptr;
}

bool PostgresServer::Start(bool, std::string* why) {
    *why = "the Windows build reaches no PostgreSQL";
    return false;
}

}  // namespace tolvane
