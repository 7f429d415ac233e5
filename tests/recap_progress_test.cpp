// A long reading of queue files shows how far it is, and the person may cancel it: the
// progress counts each file once, in order, and a cancelled recap, comparison or usage leaves
// nothing half-counted behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reports_dlg.h"
#include "framework/headless_backend.h"
#include "framework/progress.h"
#include "recap/recap_session.h"
#include "res/control_ids.h"
#include "support/immediate_progress.h"
#include "support/recap_fixture.h"

namespace tolvane {
namespace {

// Counts each file through the real reader, and how many it was asked for.
class CountingQueueCounts : public QueueCounts {
  public:
    bool Count(std::string_view path, int day, SalesTally* tally) const override {
        ++calls;
        return QueueFileCounts().Count(path, day, tally);
    }
    mutable int calls = 0;
};

std::vector<std::string> ReadingTexts(int upTo, int total) {
    std::vector<std::string> texts;
    for (int file = 1; file <= upTo; ++file) {
        texts.push_back(ReadingQueueFilesText(file, total));
    }
    return texts;
}

TEST(ProgressBoxDueTest, OnlyAJobThatTakesMoreThanAMomentShowsItsBox) {
    struct Case {
        long long elapsedMs;
        int done;
        int total;
        bool due;
    } cases[] = {
        {0, 0, 366, false},       // just started
        {499, 0, 366, false},     // still within the moment
        {500, 0, 366, true},      // the first file alone took the moment: no telling the rest
        {500, 100, 366, true},    // 100 files in half a second: 1.3 s to go
        {600, 360, 366, false},   // about to end: no box for an instant
        {2000, 6, 7, false},      // one file left of seven, at the pace so far 0.33 s
        {2000, 5, 7, true},       // two left: 0.8 s
        {5000, 366, 366, false},  // done
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressBoxDue(c.elapsedMs, c.done, c.total, kProgressDelayMs), c.due)
            << c.elapsedMs << " ms, " << c.done << " of " << c.total;
    }
    // With no delay every step shows, until the job is done.
    EXPECT_TRUE(ProgressBoxDue(0, 0, 1, 0));
    EXPECT_FALSE(ProgressBoxDue(0, 1, 1, 0));
}

class RecapProgressTest : public RecapDialogFixture, public ::testing::Test {
  protected:
    RecapProgressTest() {
        WriteDefinitions({"Burger,00101,Cheeseburger,5,1,", "Fries,00102,Large fries,0,2,",
                          ",,Food subtotal,,,"});
        // 1 to 7 December 2026, one file a day, and the week before for the comparison.
        for (int day = 1; day <= 7; ++day) {
            WriteQueue({2026, 12, day},
                       {QueueLine("00101", static_cast<char>('0' + day)), QueueLine("00102", '1')});
            WriteQueue({2026, 11, 23 + day}, {QueueLine("00101", '2')});
        }
        m_store.queueDirectory = "C:\\BDrive\\";
        EXPECT_TRUE(LoadRecapRows(&m_rows));
    }

    StoreContext m_store;
    std::vector<RecapRowCells> m_rows;
};

TEST_F(RecapProgressTest, AScanTellsEachFileOnceInOrderAndStopsWhereItIsCancelled) {
    std::vector<std::string> names;
    for (int day = 1; day <= 7; ++day) {
        names.push_back(QueueFileName({2026, 12, day}));
    }
    const std::vector<std::string_view> plus = {"00101", "00102"};
    for (int cancelAt = 1; cancelAt <= 8; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        std::vector<std::pair<int, int>> told;
        CountingQueueCounts counts;
        auto progress = [&](int file, int total) {
            told.emplace_back(file, total);
            return file != cancelAt;
        };
        RangeScan scan;
        PeriodTotals totals;
        const bool whole = cancelAt > 7;
        EXPECT_EQ(scan.Run("C:\\BDrive\\", names, plus, counts, progress), whole);
        std::vector<std::pair<int, int>> expected;
        for (int file = 1; file <= std::min(cancelAt, 7); ++file) {
            expected.emplace_back(file, 7);
        }
        EXPECT_EQ(told, expected);
        // The files before the cancelled one were read, that one and the rest never.
        EXPECT_EQ(counts.calls, std::min(cancelAt - 1, 7));
        if (whole) {
            EXPECT_EQ(scan.Files().size(), 7u);
            EXPECT_EQ(scan.SoldQuantity(0), 1 + 2 + 3 + 4 + 5 + 6 + 7);
        } else {
            // Nothing of the files that were read is kept.
            EXPECT_TRUE(scan.Files().empty());
            EXPECT_EQ(scan.RowCount(), 0);
            EXPECT_EQ(scan.SoldQuantity(0), 0);
        }
        told.clear();
        EXPECT_EQ(totals.Run("C:\\BDrive\\", names, plus, counts, progress), whole);
        EXPECT_EQ(told, expected);
        EXPECT_EQ(totals.Files().size(), whole ? 7u : 0u);
        EXPECT_EQ(totals.SoldQuantity(0), whole ? 28 : 0);
    }
    // An empty range tells nothing and is whole.
    RangeScan empty;
    EXPECT_TRUE(
        empty.Run("C:\\BDrive\\", {}, plus, QueueFileCounts(), [](int, int) { return false; }));
}

TEST_F(RecapProgressTest, ACancelledRecapLeavesTheSessionAsAfterReset) {
    RecapSession session;
    ASSERT_TRUE(
        session.Run(m_store, QueueFileName({2026, 12, 1}), QueueFileName({2026, 12, 7}), m_rows));
    ASSERT_NE(session.Compared(CompareWith::kPreviousPeriod), nullptr);
    const std::vector<RecapRowCells> whole = session.Rows();
    EXPECT_EQ(whole[0].cells[kRecapColumnSold], "33");

    // A new range with a gap (a note would be made), cancelled at its third file.
    int told = 0;
    EXPECT_FALSE(session.Run(m_store, QueueFileName({2026, 11, 20}), QueueFileName({2026, 12, 7}),
                             m_rows, [&told](int file, int) {
                                 ++told;
                                 return file < 3;
                             }));
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(session.StartQueueFile().empty());
    EXPECT_TRUE(session.StopQueueFile().empty());
    EXPECT_TRUE(session.Rows().empty());
    EXPECT_TRUE(session.Notes().empty());
    EXPECT_TRUE(session.Scan().Files().empty());
    EXPECT_FALSE(session.QueueDirectoryReached());
    EXPECT_EQ(session.Compared(CompareWith::kPreviousPeriod), nullptr);

    // Run again to its end, it is the recap it would have been.
    ASSERT_TRUE(session.Run(m_store, QueueFileName({2026, 12, 1}), QueueFileName({2026, 12, 7}),
                            m_rows, [](int, int) { return true; }));
    ASSERT_EQ(session.Rows().size(), whole.size());
    for (std::size_t row = 0; row < whole.size(); ++row) {
        EXPECT_EQ(session.Rows()[row].cells, whole[row].cells) << row;
    }
}

TEST_F(RecapProgressTest, ACancelledComparisonIsNotKeptAndIsReadWholeNextTime) {
    RecapSession session;
    ASSERT_TRUE(
        session.Run(m_store, QueueFileName({2026, 12, 1}), QueueFileName({2026, 12, 7}), m_rows));
    std::vector<std::string> texts;
    auto cancelAtFour = [&texts](int file, int total) {
        texts.push_back(ReadingQueueFilesText(file, total));
        return file < 4;
    };
    EXPECT_FALSE(session.ReadCompared(CompareWith::kPreviousPeriod, cancelAtFour));
    EXPECT_EQ(texts, ReadingTexts(4, 7));
    // The range itself is untouched.
    EXPECT_EQ(session.Rows()[0].cells[kRecapColumnSold], "33");

    // Nothing of the four files read: the next use reads the whole period.
    const PeriodTotals* compared = session.Compared(CompareWith::kPreviousPeriod);
    ASSERT_NE(compared, nullptr);
    EXPECT_EQ(compared->Files().size(), 7u);
    EXPECT_EQ(compared->SoldQuantity(0), 7 * 2);
    EXPECT_EQ(session.ComparedNotesOf(CompareWith::kPreviousPeriod).front(),
              "Compared with the previous period, 2026-11-24 to 2026-11-30.");
    // Read once: asked again it tells no file.
    texts.clear();
    EXPECT_TRUE(session.ReadCompared(CompareWith::kPreviousPeriod, cancelAtFour));
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(session.ReadCompared(CompareWith::kNothing, cancelAtFour));
}

TEST_F(RecapProgressTest, TheMainDialogCancelledGoesBackToTheDates) {
    ScopedImmediateProgress immediate;
    m_backend->RecordProgressBoxes();
    m_backend->Open(m_dlg);
    // A recap shown first: the cancelled one must not leave it, nor half of its own.
    ASSERT_TRUE(Click(m_dlg, reports_ids::kDailySalesRecap));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 1}));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 7}));
    EXPECT_EQ(m_backend->ProgressTexts(), ReadingTexts(7, 7));
    EXPECT_EQ(m_backend->ProgressBoxesOpen(), 0);
    const std::string counted = Row(0);
    EXPECT_EQ(counted, "Burger,00101,Cheeseburger,33,1,33,1,2,3,4,5,6,7");

    ASSERT_TRUE(Click(m_dlg, reports_ids::kBack));
    ASSERT_TRUE(Click(m_dlg, reports_ids::kDailySalesRecap));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 11, 24}));
    m_backend->CancelProgressAt(ReadingQueueFilesText(3, 14));
    const int opened = m_backend->ProgressBoxesOpened();
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 7}));
    EXPECT_EQ(m_backend->ProgressBoxesOpened(), opened + 1);
    EXPECT_EQ(m_backend->ProgressBoxesOpen(), 0);
    EXPECT_EQ(m_backend->ProgressTexts().back(), ReadingQueueFilesText(3, 14));

    // Back at the dates, saying why; no table to write or print.
    EXPECT_EQ(CaptionOf(m_dlg, reports_ids::kBanner), kRecapCancelledBanner);
    EXPECT_TRUE(IsVisible(m_dlg, reports_ids::kCalendar));
    EXPECT_FALSE(IsVisible(m_dlg, reports_ids::kList));
    EXPECT_FALSE(IsVisible(m_dlg, reports_ids::kWriteFile));
    EXPECT_FALSE(IsVisible(m_dlg, reports_ids::kPrintDisplay));
    EXPECT_FALSE(IsVisible(m_dlg, reports_ids::kEveryDay));
    EXPECT_EQ(m_dlg.m_List.GetItemCount(), 0);
    EXPECT_TRUE(m_dlg.Session().Rows().empty());
    EXPECT_TRUE(m_dlg.Session().Notes().empty());

    // The same dates again, not cancelled: the whole recap.
    m_backend->CancelProgressAt("");
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 1}));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 7}));
    EXPECT_EQ(CaptionOf(m_dlg, reports_ids::kBanner), "Select Next Option");
    EXPECT_EQ(Row(0), counted);
    EXPECT_TRUE(m_backend->Messages().empty());
}

TEST_F(RecapProgressTest, TheEveryDayViewKeepsItsViewWhenAComparisonIsCancelled) {
    ScopedImmediateProgress immediate;
    m_backend->RecordProgressBoxes();
    m_backend->Open(m_dlg);
    ASSERT_TRUE(Click(m_dlg, reports_ids::kDailySalesRecap));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 1}));
    ASSERT_TRUE(SelectDate(m_dlg, reports_ids::kCalendar, {2026, 12, 7}));
    bool shown = false;
    m_backend->ExpectModal(IDD_RECAP_DAYS, [&](Dialog& dialog) {
        shown = true;
        auto& days = static_cast<CRecapDaysDlg&>(dialog);
        const std::vector<std::string> titles = days.m_view.titles;
        const std::vector<std::vector<std::string>> rows = days.m_view.rows;

        m_backend->CancelProgressAt(ReadingQueueFilesText(2, 7));
        ASSERT_TRUE(Click(days, days_ids::kCompare));
        EXPECT_EQ(CaptionOf(days, days_ids::kCompare), "Compare: none");
        EXPECT_EQ(days.m_view.titles, titles);
        EXPECT_EQ(days.m_view.rows, rows);
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes),
                  "Comparison with the previous period cancelled: its queue files were not "
                  "read to the end.");

        // Asked again and let run, the comparison is whole.
        m_backend->CancelProgressAt("");
        ASSERT_TRUE(Click(days, days_ids::kCompare));
        EXPECT_EQ(CaptionOf(days, days_ids::kCompare), "Compare: previous period");
        ASSERT_GT(days.m_view.titles.size(), 6u);
        EXPECT_EQ(days.m_view.titles[6], "PrevSold");
        EXPECT_EQ(days.m_view.rows[0][6], "19");  // 5 + 7 x 2
        EXPECT_EQ(CaptionOf(days, days_ids::kNotes),
                  "Compared with the previous period, 2026-11-24 to 2026-11-30.");
        Click(days, days_ids::kBack);
    });
    ASSERT_TRUE(Click(m_dlg, reports_ids::kEveryDay));
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_backend->ProgressBoxesOpen(), 0);
}

}  // namespace
}  // namespace tolvane
