#pragma once
// The store the program works for, as its start-up finds it (recap/recap_session.h's
// StoreContext): the POS server and its directories from the command line and this computer's
// names, the store number and location lines from the store master file. The main dialog and
// the batch program both make it here, once.
#include <string>
#include <string_view>

#include "host/status.h"
#include "keyfile/block_file.h"
#include "recap/recap_session.h"

namespace tolvane {

// The POS server named by `serverWord` (the first word of the program's command line; a word
// of one or two characters is no computer name) or, without one, this computer, with its root
// and queue directories. Whether the server is this computer is decided here, by any of this
// computer's names, and nowhere else. `computerName` receives this computer's name (empty when
// it cannot be read).
StoreContext ResolveStoreServer(std::string_view serverWord, std::string* computerName);

// Fills the store number and the four location lines of `store` from the store master file
// "C:\Report\POS-B", opened through `open`; on any failure leaves them as they were and says
// why (keyfile/store_location.h).
Status LookUpStore(const BlockFileOpener& open, StoreContext* store);

// Both, as a batch run starts: the location lines start as 24 blanks each, which is what they
// stay when the lookup fails. `lookup` receives the lookup's outcome.
StoreContext MakeStoreContext(std::string_view serverWord, const BlockFileOpener& open,
                              Status* lookup);

}  // namespace tolvane
