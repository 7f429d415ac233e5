#pragma once
// tolvane-cli chain: the head office's commands over its database of every store.
#include <span>
#include <string>

namespace tolvane {

// chain sync --stores FILE --db TARGET: syncs every store of the stores file into the
// database (chain/chain_sync.h), one line per store on standard output with its outcome.
// Exit status 0 when every store was synced whole, 3 when any was not (or the database could
// not be opened), 2 on a usage error.
int RunChainCommand(std::span<const std::string> arguments);

}  // namespace tolvane
