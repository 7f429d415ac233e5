// What the sales history saves on the benchmark's year of queue files: bytes read (the
// history's own count, checked against /proc/self/io) and time, for
//   (a) the year's recap without the history, as every recap read it before;
//   (b) the first recap with the history (every file read and recorded);
//   (c) the second (nothing new);
//   (d) after one new day;
//   (e) after one old file changed;
//   (f) the year compared with the year before, first with the year before not yet recorded,
//       then again.
// Files get the time of their day, as a store's files have; the history is on the temporary
// drive C:. Usage: history_bench [days [lines-per-file [definition-rows]]]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/paths.h"
#include "recap/queue_line.h"
#include "recap/recap_session.h"
#include "recap/sales_history.h"
#include "recap_bench_data.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

struct Io {
    long long rchar = 0;
    long long readBytes = 0;
};

// This process's reads so far, as the kernel counts them: every byte read() returned (rchar)
// and those fetched from the disk rather than the page cache (read_bytes).
Io ProcessIo() {
    Io io;
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") {
            io.rchar = value;
        } else if (key == "read_bytes:") {
            io.readBytes = value;
        }
    }
    return io;
}

struct Figures {
    double seconds = 0;
    unsigned long long counted = 0;  // queue file bytes the history read
    long long rchar = 0;
};

void SetTime(const fs::path& path, const Date& date, int secondsAfter) {
    using namespace std::chrono;
    sys_days day = year{date.year} / date.month / date.day;
    fs::last_write_time(path, file_clock::from_sys(time_point_cast<file_clock::duration>(
                                  sys_time<seconds>(day) + seconds(secondsAfter))));
}

int Main(int argc, char** argv) {
    const int days = argc > 1 ? std::atoi(argv[1]) : 366;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 8000;
    const int rows = argc > 3 ? std::atoi(argv[3]) : 500;
    std::string pattern = (fs::temp_directory_path() / "tolvane_history_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    setenv("TOLVANE_DRIVE_C", (root / "drive_c").c_str(), 1);
    setenv("TOLVANE_UNC_ROOT", (root / "unc").c_str(), 1);
    const Date first{2012, 1, 1};
    std::printf("Generating %d queue files of %d lines in %s ...\n", days, lines, root.c_str());
    RecapBenchData data =
        WriteRecapBenchData((root / "drive_c").string(), first, days, lines, rows);
    const Date last = data.days.back();
    auto queueFile = [](const Date& date) {
        return fs::path(HostPath("C:\\BDrive\\" + QueueFileName(date)));
    };
    for (const Date& day : data.days) {
        SetTime(queueFile(day), day, 23 * 3600);
        Date earlier{day.year - 1, day.month, day.day};
        if (IsValidDate(earlier)) {
            fs::copy_file(queueFile(day), queueFile(earlier));
            SetTime(queueFile(earlier), earlier, 23 * 3600);
        }
    }
    std::printf("  %.1f MB a year\n", data.bytes / 1e6);

    StoreContext store;
    store.queueDirectory = "C:\\BDrive\\";
    store.storeNumber = "1234";
    const SalesHistory* history = nullptr;
    auto recap = [&](const Date& stop, CompareWith with) {
        std::vector<RecapRowCells> table;
        LoadRecapRows(&table);
        const unsigned long long counted = history ? history->BytesRead() : 0;
        const Io before = ProcessIo();
        const auto start = std::chrono::steady_clock::now();
        RecapSession session;
        session.Run(store, QueueFileName(first), QueueFileName(stop), std::move(table));
        if (with != CompareWith::kNothing) {
            session.Compared(with);
        }
        Figures figures;
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.rchar = ProcessIo().rchar - before.rchar;
        figures.counted = history ? history->BytesRead() - counted : 0;
        return figures;
    };
    auto print = [&](const char* what, const Figures& figures) {
        std::printf("%-44s %8.3f s  %10.1f MB counted  %10.1f MB rchar  (%.3f%% of a year)\n", what,
                    figures.seconds, figures.counted / 1e6, figures.rchar / 1e6,
                    100.0 * static_cast<double>(figures.rchar) / static_cast<double>(data.bytes));
    };

    recap(last, CompareWith::kNothing);  // warms the cache
    Figures plain = recap(last, CompareWith::kNothing);
    for (int run = 0; run < 2; ++run) {
        Figures again = recap(last, CompareWith::kNothing);
        plain = again.seconds < plain.seconds ? again : plain;
    }
    print("(a) year recap without the history", plain);

    // The history's first run, best of three, each from an empty history.
    Figures firstRun;
    firstRun.seconds = 1e300;
    for (int run = 0; run < 3; ++run) {
        fs::remove(HostPath(std::string(kSalesHistoryFile)));
        SalesHistory fresh;
        history = &fresh;
        InstallQueueCounts(&fresh);
        Figures figures = recap(last, CompareWith::kNothing);
        firstRun = figures.seconds < firstRun.seconds ? figures : firstRun;
        InstallQueueCounts(nullptr);
        history = nullptr;
    }
    SalesHistory sales;
    history = &sales;
    InstallQueueCounts(&sales);
    print("(b) first recap with the history", firstRun);
    Figures second = recap(last, CompareWith::kNothing);
    for (int run = 0; run < 2; ++run) {
        Figures again = recap(last, CompareWith::kNothing);
        second = again.seconds < second.seconds ? again : second;
    }
    print("(c) second recap (nothing new)", second);

    const Date next = CivilFromDays(DaysFromCivil(last) + 1);
    fs::copy_file(queueFile(last), queueFile(next));
    SetTime(queueFile(next), next, 23 * 3600);
    print("(d) after one new day", recap(next, CompareWith::kNothing));

    const Date old = data.days[data.days.size() / 2];
    fs::copy_file(queueFile(first), queueFile(old), fs::copy_options::overwrite_existing);
    SetTime(queueFile(old), old, 23 * 3600 + 1);
    print("(e) after one old file changed", recap(next, CompareWith::kNothing));

    print("(f) year against the year before, first", recap(next, CompareWith::kYearEarlier));
    print("(f) year against the year before, again", recap(next, CompareWith::kYearEarlier));
    InstallQueueCounts(nullptr);
    history = nullptr;
    print("(f) the same without the history", recap(next, CompareWith::kYearEarlier));

    std::printf("\n(b)/(a) = %.2f   (goal: at most 1.2)\n", firstRun.seconds / plain.seconds);
    std::printf("(c)/(b) = %.3f   (goal: under 0.1)\n", second.seconds / firstRun.seconds);
    std::printf("(c) read %.4f%% of the year's bytes   (goal: under 1%%)\n",
                100.0 * static_cast<double>(second.rchar) / static_cast<double>(data.bytes));
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    return tolvane::Main(argc, argv);
}
