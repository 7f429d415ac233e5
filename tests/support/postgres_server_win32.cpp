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

PostgresServer::~PostgresServer() = default;

bool PostgresServer::Start(std::string* why) {
    *why = "the Windows build reaches no PostgreSQL";
    return false;
}

}  // namespace tolvane
