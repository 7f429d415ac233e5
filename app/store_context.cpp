#include "app/store_context.h"

#include "host/paths.h"
#include "host/system.h"
#include "host/text.h"
#include "keyfile/store_location.h"

namespace tolvane {

StoreContext ResolveStoreServer(std::string_view serverWord, std::string* computerName) {
    StoreContext store;
    // A name of one or two characters is no computer name. Longer words are taken whole: a
    // server's DNS name may well be longer than a NetBIOS name.
    if (serverWord.size() > 2) {
        store.serverName = std::string(serverWord);
    }
    // An unreadable computer name reads as empty: with no server named on the command line
    // the server is then this computer, which is what a store computer standing alone needs.
    *computerName = ComputerName().value_or("");
    if (store.serverName.empty()) {
        store.serverName = *computerName;
    }
    // The server may be named by any of this computer's names: a DNS name longer than the
    // NetBIOS name is this computer too.
    store.serverIsLocal = store.serverName.empty() ||
                          EqualsNoCase(store.serverName, *computerName) ||
                          IsThisComputer(store.serverName);
    store.rootDirectory = ServerRootDirectory(store.serverIsLocal, store.serverName);
    store.queueDirectory = QueueDirectoryOf(store.rootDirectory);
    return store;
}

Status LookUpStore(const BlockFileOpener& open, StoreContext* store) {
    StoreLocation location;
    Status status =
        LookUpStoreLocation(open, "C:\\Report\\POS-B", "C:\\Report\\POS-B.XXX", &location);
    if (!status.ok()) {
        return status;  // the lines stay as they were and the store number too
    }
    store->storeNumber = location.m_strStoreNumber;
    store->locationLines = {location.m_strLocation1, location.m_strLocation2,
                            location.m_strLocation3, location.m_strLocation4};
    return status;
}

StoreContext MakeStoreContext(std::string_view serverWord, const BlockFileOpener& open,
                              Status* lookup) {
    std::string computerName;
    StoreContext store = ResolveStoreServer(serverWord, &computerName);
    store.locationLines.fill(std::string(24, ' '));
    *lookup = LookUpStore(open, &store);
    return store;
}

}  // namespace tolvane
