// tabulo's footer tells the print date in the words Qt's English (United States) locale uses,
// as it always has: every month, weekday and hour of the clock.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>

#include "tabulo/report_layout.h"

namespace tolvane {
namespace {

TEST(TabuloPrintDateTest, ReadsAsQtsEnglishLocaleWritesIt) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Four years in steps of 29 days and 37 minutes: every month and weekday, every hour of
    // the clock, morning and afternoon.
    QDateTime when(QDate(2008, 1, 1), QTime(0, 0));
    for (int i = 0; i < 52; ++i, when = when.addDays(29).addSecs(37 * 60)) {
        const PrintTime time{when.date().year(), when.date().month(), when.date().day(),
                             when.time().hour(), when.time().minute()};
        const QString expected =
            QStringLiteral("Printed ") +
            english.toString(when, QStringLiteral("dddd, MMMM dd, yyyy  h:mm AP"));
        EXPECT_EQ(PrintedText(time), expected.toStdString());
    }
}

}  // namespace
}  // namespace tolvane
