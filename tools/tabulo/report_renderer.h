#pragma once
// Prints a report on pages: a printer, a PDF file or a print preview. The layout and the
// pages come from report_layout.h and report_pages.h; this draws them.
#include <QPageLayout>

#include "tabulo/report_layout.h"
#include "tabulo/report_pages.h"

class QPagedPaintDevice;
class QPainter;

namespace tolvane {

class ReportRenderer {
  public:
    explicit ReportRenderer(ReportContent content);

    // The page layout to print on pages of this size: portrait when the table fits across a
    // portrait page at full size, else landscape.
    QPageLayout PreferredPageLayout(const QPageSize& pageSize) const;

    // Lays the report out on a device whose page layout is set, and paints every page. False
    // when painting cannot begin (for example the PDF file cannot be created).
    bool Paint(QPagedPaintDevice* device) const;

    // Facts about the last layout, for the caller's report.
    struct Summary {
        int pages = 0;
        double fontPoints = 0;
        int bands = 0;
        bool wrapped = false;
    };
    Summary LastSummary() const { return m_summary; }

    const ReportContent& Content() const { return m_content; }

    static constexpr double kMarginMillimetres = 12.7;

  private:
    ReportContent m_content;
    mutable Summary m_summary;
};

// Draws one page as it was laid out.
void PaintPage(const ReportPage& page, double ruleWidth, QPainter* painter);

}  // namespace tolvane
