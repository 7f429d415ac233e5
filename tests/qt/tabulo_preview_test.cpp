// tabulo's print preview as a person pages through it: the counter names the page shown, and
// the window fits the screen it opens on.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPageSize>
#include <string>

#include "tabulo/preview_window.h"
#include "tabulo/report_renderer.h"

namespace tolvane {
namespace {

// A recap-like report of several pages.
ReportContent SeveralPages() {
    // The 250 six-column rows are meant to fill several pages; the page test asserts at least
    // three on Letter paper.
    ReportContent content;
    content.table.header = {"Item", "PLU", "Sold", "Mon", "Tue", "Wed"};
    for (int i = 0; i < 250; ++i) {
        content.table.rows.push_back({"Item " + std::to_string(i), std::to_string(100 + i),
                                      std::to_string(3 * i), "1", "2", "3"});
    }
    content.fileName = "recap.csv";
    content.printed = {2009, 3, 5, 9, 30};
    return content;
}

// Only the first action whose text matches exactly is triggered. If none matches, a non-fatal
// failure is recorded and the test goes on with the page unchanged.
void Trigger(QWidget& window, const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no action " << text.toStdString();
}

TEST(TabuloPreviewTest, TheCounterFollowsThePageShown) {
    const ReportRenderer renderer(SeveralPages());
    PreviewWindow window(renderer, renderer.PreferredPageLayout(QPageSize(QPageSize::Letter)),
                         QString());
    window.show();
    // The preview draws its pages when it is first shown.
    QApplication::processEvents();
    // The page count is read only after the window is shown and events are processed, because the
    // summary reflects the drawing done then.
    const int pages = renderer.LastSummary().pages;
    ASSERT_GE(pages, 3);
    const auto counter = [pages](int page) {
        return "Page " + std::to_string(page) + " of " + std::to_string(pages);
    };
    EXPECT_EQ(window.PageCounterText().toStdString(), counter(1));

    struct Step {
        const char* action;
        int page;
    } kSteps[] = {{"Next", 2}, {"Next", 3}, {"Previous", 2}, {"Previous", 1}, {"Previous", 1}};
    for (const Step& step : kSteps) {
        Trigger(window, QString::fromLatin1(step.action));
        EXPECT_EQ(window.PageCounterText().toStdString(), counter(step.page)) << step.action;
    }
    // From page 1 this triggers Next pages + 1 times, more than the pages − 1 needed; for 4 pages
    // that is 5 presses. The counter must stop at the last page.
    for (int i = 1; i < pages + 2; ++i) {
        Trigger(window, QStringLiteral("Next"));
    }
    EXPECT_EQ(window.PageCounterText().toStdString(), counter(pages));
}

TEST(TabuloPreviewTest, FitsTheScreensAvailableArea) {
    const ReportRenderer renderer(SeveralPages());
    PreviewWindow window(renderer, renderer.PreferredPageLayout(QPageSize(QPageSize::Letter)),
                         QString());
    window.show();
    QApplication::processEvents();
    // The frame around the window, as the window system draws it.
    const QRect inner = window.geometry();
    const QRect framed = window.frameGeometry();
    const QMargins frame(inner.left() - framed.left(), inner.top() - framed.top(),
                         framed.right() - inner.right(), framed.bottom() - inner.bottom());
    // The areas include origins away from zero: a bar 30 pixels tall above the area, and a second
    // screen starting at x = 1920. They also include areas smaller than 1000x800.
    const QRect kAreas[] = {
        {0, 0, 1024, 768}, {0, 0, 1280, 800},     {0, 30, 1024, 738},
        {0, 0, 1024, 728}, {1920, 0, 1920, 1080}, {0, 0, 800, 600},
    };
    for (const QRect& available : kAreas) {
        window.FitInto(available);
        const QRect outer = window.frameGeometry();
        EXPECT_TRUE(available.contains(outer))
            << available.width() << "x" << available.height() << "+" << available.top()
            << ": window " << outer.width() << "x" << outer.height() << "+" << outer.left() << "+"
            << outer.top();
        // Centred, and as large as a comfortable size or the room allows.
        EXPECT_LE(std::abs((outer.center() - available.center()).x()), 1);
        // Along each axis the centres may differ by one pixel, since an odd leftover cannot be
        // split evenly.
        EXPECT_LE(std::abs((outer.center() - available.center()).y()), 1);
        // The client size is 1000x800, capped by the area less the frame. With no frame, a
        // 1280x800 area gives 1000x800 and an 800x600 area gives 800x600.
        EXPECT_EQ(window.size(), QSize(1000, 800).boundedTo(available.size().shrunkBy(frame)));
    }
}

}  // namespace
}  // namespace tolvane
