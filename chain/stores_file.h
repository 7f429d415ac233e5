#pragma once
// The chain's stores file: which stores the head office syncs and where their files are.
//
//   Store,PosServer,BackOffice,
//   1234,REG1,BACK1,
//   1235,REG7,REG7,
//
// A store's POS server holds its queue files (\\SERVER\C\BDrive\) and its sales definitions
// (\\SERVER\C\POS\); its back-office computer holds its saved work sheets (\\NAME\C\Store\WS\)
// and its recipe map (\\NAME\C\POS\). One computer may be both.
#include <string>
#include <string_view>
#include <vector>

#include "host/status.h"

namespace tolvane {

struct ChainStore {
    std::string number;     // the store number, as its store master file holds it
    std::string posServer;  // computer names, without backslashes
    std::string backOffice;
};

// The header line of a stores file.
inline constexpr std::string_view kStoresFileHeader = "Store,PosServer,BackOffice,";

// Reads the stores file at `path` (a Windows path or a host path). A header line (its first
// field "Store") is passed over, and so are blank lines. A computer may be written as a name
// or as its share (\\NAME, \\NAME\C, \\NAME\C\BDrive): the name is taken. A back office left
// empty is the POS server. Lines that name no store or no server, and a store named a second
// time, are left out with a note "line N: ..." in *problems. Fails when the file cannot be
// read.
Status ReadStoresFile(std::string_view path, std::vector<ChainStore>* stores,
                      std::vector<std::string>* problems);

// The computer name in a stores file's field: "REG1" of "REG1", "\\REG1" or "\\REG1\C\BDrive".
std::string ComputerOfField(std::string_view field);

}  // namespace tolvane
