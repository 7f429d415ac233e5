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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/paths.h"
#include "recap/queue_line.h"
#include "recap/queue_scan.h"
#include "recap/recap_session.h"
#include "recap/recap_table.h"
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
    double cpu = 0;  // processor seconds of this process: the steadier figure on a busy machine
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
    const std::string made = MakeBenchDrive("tolvane_history_bench_");
    if (made.empty()) {
        return 1;
    }
    const fs::path root = made;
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
        const std::clock_t cpuStart = std::clock();
        RecapSession session;
        session.Run(store, QueueFileName(first), QueueFileName(stop), std::move(table));
        if (with != CompareWith::kNothing) {
            session.Compared(with);
        }
        Figures figures;
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        figures.rchar = ProcessIo().rchar - before.rchar;
        figures.counted = history ? history->BytesRead() - counted : 0;
        return figures;
    };
    auto print = [&](const char* what, const Figures& figures) {
        std::printf("%-40s %6.3f s %6.3f s cpu %6.1f MB counted %6.1f MB rchar (%.3f%%)\n", what,
                    figures.seconds, figures.cpu, figures.counted / 1e6, figures.rchar / 1e6,
                    100.0 * static_cast<double>(figures.rchar) / static_cast<double>(data.bytes));
    };

    // The machine's speed drifts from run to run: (a), (b) and (c) are measured in turn, seven
    // times, (b) from an empty history and (c) on the history (b) made, opened anew, and the
    // ratios are taken run by run. Quoted: the median of each.
    recap(last, CompareWith::kNothing);  // warms the cache
    constexpr int kRuns = 7;
    std::vector<Figures> plains;
    std::vector<Figures> firsts;
    std::vector<Figures> seconds;
    std::vector<double> firstRatios;
    std::vector<double> secondRatios;
    std::vector<double> firstWallRatios;
    std::vector<double> secondWallRatios;
    for (int run = 0; run < kRuns; ++run) {
        plains.push_back(recap(last, CompareWith::kNothing));
        fs::remove(HostPath(std::string(kSalesHistoryFile)));
        {
            SalesHistory fresh;
            history = &fresh;
            InstallQueueCounts(&fresh);
            firsts.push_back(recap(last, CompareWith::kNothing));
        }
        {
            // As the next program run finds it: opened anew, nothing of it in memory.
            SalesHistory again;
            history = &again;
            InstallQueueCounts(&again);
            seconds.push_back(recap(last, CompareWith::kNothing));
        }
        InstallQueueCounts(nullptr);
        history = nullptr;
        firstRatios.push_back(firsts.back().cpu / plains.back().cpu);
        secondRatios.push_back(seconds.back().cpu / firsts.back().cpu);
        firstWallRatios.push_back(firsts.back().seconds / plains.back().seconds);
        secondWallRatios.push_back(seconds.back().seconds / firsts.back().seconds);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    auto medianRun = [](std::vector<Figures> runs) {
        std::sort(runs.begin(), runs.end(),
                  [](const Figures& x, const Figures& y) { return x.cpu < y.cpu; });
        return runs[runs.size() / 2];
    };
    const Figures plain = medianRun(plains);
    const Figures firstRun = medianRun(firsts);
    const Figures second = medianRun(seconds);
    print("(a) year recap without the history", plain);
    SalesHistory sales;
    history = &sales;
    InstallQueueCounts(&sales);
    print("(b) first recap with the history", firstRun);
    recap(last, CompareWith::kNothing);  // records the year in this history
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

    std::printf("\nmedians of %d runs, ratios taken run by run:\n", kRuns);
    std::printf("(b)/(a) = %.2f processor, %.2f wall   (goal: at most 1.2)\n",
                median(firstRatios), median(firstWallRatios));
    std::printf("(c)/(b) = %.3f processor, %.3f wall   (goal: under 0.1)\n",
                median(secondRatios), median(secondWallRatios));
    std::printf("(c) read %.4f%% of the year's bytes   (goal: under 1%%)\n",
                100.0 * static_cast<double>(second.rchar) / static_cast<double>(data.bytes));
    // The parts of a first run, in processor time, with the recap's rows: the recap's own count
    // of every file; the same with every PLU's sales of each file counted beside it, as the
    // history's first run counts; those sales made records; and every PLU counted alone, as
    // `history rebuild` counts.
    auto cpuOf = [](const std::function<void()>& work) {
        const std::clock_t start = std::clock();
        work();
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    std::vector<RecapRowCells> table;
    LoadRecapRows(&table);
    std::vector<std::string_view> plus;
    for (const RecapRowCells& row : table) {
        plus.push_back(row.cells[kRecapColumnPlu]);
    }
    SalesTally tally;
    FileSales counted;
    bool complete = false;
    std::uint64_t bytes = 0;
    std::size_t recordBytes = 0;
    std::string record;
    const double tallied = cpuOf([&] {
        tally.Reset(plus, 1);
        for (const Date& day : data.days) {
            CountQueueFile("C:\\BDrive\\" + QueueFileName(day), 1, &tally);
        }
    });
    const double together = cpuOf([&] {
        tally.Reset(plus, 1);
        for (const Date& day : data.days) {
            CountFileSales("C:\\BDrive\\" + QueueFileName(day), 1, &tally, &counted, &complete,
                           &bytes);
        }
    });
    const double recorded = cpuOf([&] {
        tally.Reset(plus, 1);
        for (const Date& day : data.days) {
            CountFileSales("C:\\BDrive\\" + QueueFileName(day), 1, &tally, &counted, &complete,
                           &bytes);
            counted.Encode(&record);
            recordBytes += record.size();
        }
    });
    const double alone = cpuOf([&] {
        for (const Date& day : data.days) {
            CountFileSales("C:\\BDrive\\" + QueueFileName(day), &counted, &complete, &bytes);
        }
    });
    std::printf(
        "\nprocessor: the recap's count %.3f s; with every PLU beside it %.3f s; and its records "
        "%.3f s (%.1f MB of records); every PLU alone %.3f s\n",
        tallied, together, recorded, recordBytes / 1e6, alone);

    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    return tolvane::Main(argc, argv);
}
