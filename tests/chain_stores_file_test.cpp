// The chain's stores file: which lines make stores and what is said of the others; and which
// file names of a back office's sheet directory are the store's saved weeks.
#include <gtest/gtest.h>

#include "chain/chain_sync.h"
#include "chain/stores_file.h"
#include "support/temp_drive.h"

namespace tolvane {
namespace {

// Builds one string of every store as "number@posServer/backOffice" followed by a space, so a
// whole list is compared in one check and an empty list gives "". For example, {1234, REG1, BACK1}
// gives "1234@REG1/BACK1 ".
std::string Listed(const std::vector<ChainStore>& stores) {
    std::string text;
    for (const ChainStore& store : stores) {
        text += store.number + "@" + store.posServer + "/" + store.backOffice + " ";
    }
    return text;
}

TEST(ChainStoresFileTest, ReadsEachStoresComputersAndSaysWhichLinesItLeavesOut) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string stores;
        std::vector<std::string> problems;
    } const kCases[] = {
        {"header and CRLF",
         "Store,PosServer,BackOffice,\r\n1234,REG1,BACK1,\r\n1235,REG7,REG7,\r\n",
         "1234@REG1/BACK1 1235@REG7/REG7 ",
         {}},
        {"no header, no last comma, no line end", "1234,REG1,BACK1", "1234@REG1/BACK1 ", {}},
        {"shares written out, blanks around",
         "Store,PosServer,BackOffice,\n 12 , \\\\REG1\\C\\BDrive , \\\\BACK1\\C\\Store\\WS ,\n",
         "12@REG1/BACK1 ",
         {}},
        {"back office left empty is the POS server", "1234,REG1,,\n", "1234@REG1/REG1 ", {}},
        {"blank lines passed over", "\r\n1234,REG1,REG1,\r\n\r\n   \r\n", "1234@REG1/REG1 ", {}},
        {"lines left out",
         "Store,PosServer,BackOffice,\n,REG1,REG1,\n1234,,BACK,\n1235,REG1,REG1,\n1235,REG2,REG2,"
         "\n",
         "1235@REG1/REG1 ",
         {"line 2: no store number; the line is left out",
          "line 3: store 1234 has no POS server; the store is left out",
          "line 5: store 1235 is named a second time; this line is left out"}},
        {"a header only on the first line", "1,A,A,\nStore,B,B,\n", "1@A/A Store@B/B ", {}},
    };
    // One drive serves every case. Each case writes the same stores.csv again before reading it.
    TempDrive drive;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(drive.WriteFile(drive.HostFile("stores.csv"), c.bytes));
        // Fresh vectors for each case, so stores or problems from an earlier case cannot leak into
        // this one.
        std::vector<ChainStore> stores;
        std::vector<std::string> problems;
        // Lines that are left out do not fail the read. The status stays ok and they are reported
        // only through `problems`.
        ASSERT_TRUE(ReadStoresFile(drive.HostFile("stores.csv"), &stores, &problems).ok());
        EXPECT_EQ(Listed(stores), c.stores);
        EXPECT_EQ(problems, c.problems);
    }
    std::vector<ChainStore> stores;
    std::vector<std::string> problems;
    // An unreadable file is the failure checked here: it gives kMissing, and the reason names the
    // path.
    Status missing = ReadStoresFile(drive.HostFile("none.csv"), &stores, &problems);
    EXPECT_EQ(missing.code(), StatusCode::kMissing);
    EXPECT_EQ(missing.reason(),
              "the stores file " + drive.HostFile("none.csv") + " cannot be read");
}

// A sheet name is "WS", the store number cut to its first four characters, exactly two digits, an
// optional kept-copy suffix such as "-20260223", then ".csv", with letters in any case. Store
// 12345 matches WS123452.csv as WS+1234+52. Store 12 rejects WS123409.csv because "3409" follows
// WS12.
TEST(ChainStoresFileTest, TheStoresSheetFilesAreItsWeeksAndTheirKeptCopies) {
    struct Case {
        const char* store;
        const char* name;
        bool sheet;
    } const kCases[] = {
        {"1234", "WS123409.csv", true},
        {"1234", "ws123409.CSV", true},
        {"1234", "WS123409-20260223.csv", true},
        {"12345", "WS123452.csv", true},
        {"1234", "WS123509.csv", false},
        {"1234", "WS12349.csv", false},
        {"1234", "WS1234AB.csv", false},
        {"1234", "WS123409.txt", false},
        {"12", "WS1209.csv", true},
        {"12", "WS123409.csv", false},
        {"", "WS09.csv", true},
    };
    for (const Case& c : kCases) {
        // The store and name are streamed so a failing case says which pair it was.
        EXPECT_EQ(IsStoreSheetFileName(c.store, c.name), c.sheet) << c.store << " " << c.name;
    }
}

}  // namespace
}  // namespace tolvane
