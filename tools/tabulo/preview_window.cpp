/*
 * Shows a rendered report in a print preview window whose toolbar offers printing, saving as PDF,
 * paging and zooming. It also provides WriteReportPdf, the PDF writer that the command-line PDF
 * path uses as well. The window keeps the renderer it was given and a high-resolution printer of
 * its own. The preview widget draws by emitting paintRequested, which PaintOn answers by painting
 * the renderer onto the printer passed in. Toolbar paging goes through ShowPage so the page
 * counter stays right, and saving reuses the printer's page layout so the PDF matches what is
 * previewed.
 */
#include "tabulo/preview_window.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "tabulo/report_renderer.h"

namespace tolvane {

// The writer renders at 1200 dots per inch with the given layout, and the PDF title is the
// report's heading title. Paint returning false is the only failure detected here, and the message
// names the path as passed.
bool WriteReportPdf(const ReportRenderer& renderer, const QPageLayout& layout, const QString& path,
                    QString* error) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Tabulo"));
    writer.setTitle(QString::fromStdString(renderer.Content().headings.title));
    writer.setPageLayout(layout);
    if (!renderer.Paint(&writer)) {
        *error = QStringLiteral("Cannot write the PDF file \"%1\".").arg(path);
        return false;
    }
    return true;
}

PreviewWindow::PreviewWindow(const ReportRenderer& renderer, const QPageLayout& layout,
                             const QString& defaultPdf, QWidget* parent)
    : QMainWindow(parent),
      m_renderer(renderer),
      m_printer(QPrinter::HighResolution),
      m_strDefaultPdf(defaultPdf) {
    // The layout and document name are set on m_printer before the preview widget is built on it.
    m_printer.setPageLayout(layout);
    m_printer.setDocName(QString::fromStdString(renderer.Content().headings.title));

    m_preview = new QPrintPreviewWidget(&m_printer, this);
    setCentralWidget(m_preview);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::PaintOn);
    // The widget tells of a page change only when the page was scrolled to, not when it was
    // asked for with setCurrentPage: paging goes through ShowPage, which updates the counter.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this,
            &PreviewWindow::UpdatePageCounter);

    QToolBar* bar = addToolBar(tr("Report"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(24, 24));
    QStyle* st = style();

    QAction* print = bar->addAction(
        QIcon::fromTheme(QStringLiteral("document-print"), st->standardIcon(QStyle::SP_FileIcon)),
        tr("Print..."));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &PreviewWindow::OnPrint);
    QAction* pdf =
        bar->addAction(st->standardIcon(QStyle::SP_DialogSaveButton), tr("Save as PDF..."));
    pdf->setShortcut(QKeySequence::Save);
    connect(pdf, &QAction::triggered, this, &PreviewWindow::OnSaveAsPdf);
    bar->addSeparator();

    QAction* previous = bar->addAction(st->standardIcon(QStyle::SP_ArrowBack), tr("Previous"));
    previous->setShortcut(QKeySequence::MoveToPreviousPage);
    // Stepping starts from the widget's own current page, so toolbar steps stay in step with pages
    // reached by scrolling.
    connect(previous, &QAction::triggered, this,
            [this] { ShowPage(m_preview->currentPage() - 1); });
    m_lblPage = new QLabel(this);
    m_lblPage->setMinimumWidth(90);
    m_lblPage->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_lblPage);
    QAction* next = bar->addAction(st->standardIcon(QStyle::SP_ArrowForward), tr("Next"));
    next->setShortcut(QKeySequence::MoveToNextPage);
    connect(next, &QAction::triggered, this, [this] { ShowPage(m_preview->currentPage() + 1); });
    bar->addSeparator();

    QAction* zoomIn = bar->addAction(tr("Zoom In"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    // A lambda is used so the default zoom factor applies, rather than triggered's bool argument.
    connect(zoomIn, &QAction::triggered, m_preview, [this] { m_preview->zoomIn(); });
    QAction* zoomOut = bar->addAction(tr("Zoom Out"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, m_preview, [this] { m_preview->zoomOut(); });
    QAction* fitWidth = bar->addAction(tr("Fit Width"));
    connect(fitWidth, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitToWidth);
    QAction* wholePage = bar->addAction(tr("Whole Page"));
    connect(wholePage, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitInView);
    bar->addSeparator();

    QAction* close = bar->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), tr("Close"));
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
    connect(close, &QAction::triggered, this, &QWidget::close);

    const QString title = QString::fromStdString(renderer.Content().headings.title);
    // The window title is the heading title, or the file name when the title is empty, for example
    // "sales.csv - Tabulo".
    setWindowTitle((title.isEmpty() ? QString::fromStdString(renderer.Content().fileName) : title) +
                   QStringLiteral(" - Tabulo"));
    // Fitting happens only when the window has a screen. Otherwise the window keeps its default
    // size.
    if (const QScreen* screen = this->screen()) {
        FitInto(screen->availableGeometry());
    }
    m_preview->fitInView();
}

// Worked example: an available area of 1280x720 with the fallback frame (8,36,8,8) leaves room of
// 1264x676. The window size becomes 1000x676 and the outer size 1016x720. The window is placed at
// left+132 and top+0.
void PreviewWindow::FitInto(const QRect& available) {
    // The window manager's frame is known only once the window is shown; until then, room is
    // kept for a title bar and borders of the common size.
    QMargins frame(geometry().left() - frameGeometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    // Before the window is shown, geometry and frame geometry coincide, so every margin is zero.
    if (frame.isNull()) {
        frame = QMargins(8, 36, 8, 8);
    }
    // If the frame is larger than the available area, shrunkBy can give a negative size.
    const QSize room = available.size().shrunkBy(frame);
    // A comfortable size on a large screen; on a small one, the room there is.
    const QSize size = QSize(1000, 800).boundedTo(room);
    resize(size);
    // A window's position is that of its frame.
    const QSize outer = size.grownBy(frame);
    // std::max keeps the frame's left and top inside the available area even when the window is
    // wider or taller than it.
    move(available.left() + std::max(0, (available.width() - outer.width()) / 2),
         available.top() + std::max(0, (available.height() - outer.height()) / 2));
}

// Returns the label's text, for example "Page 2 of 5".
QString PreviewWindow::PageCounterText() const {
    return m_lblPage->text();
}

void PreviewWindow::ShowPage(int page) {
    m_preview->setCurrentPage(page);
    UpdatePageCounter();
}

// A failed paint only shows a warning. The preview keeps whatever was drawn.
void PreviewWindow::PaintOn(QPrinter* printer) {
    if (!m_renderer.Paint(printer)) {
        QMessageBox::warning(this, QStringLiteral("Tabulo"),
                             tr("The report could not be drawn on this printer."));
    }
}

void PreviewWindow::UpdatePageCounter() {
    m_lblPage->setText(
        tr("Page %1 of %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

// The dialog edits m_printer itself, so chosen settings persist for the preview and for later
// prints. print() repaints onto the printer through paintRequested and PaintOn, and updatePreview
// then redraws the preview with those settings.
void PreviewWindow::OnPrint() {
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(tr("Print %1").arg(windowTitle()));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_preview->print();
    m_preview->updatePreview();
}

void PreviewWindow::OnSaveAsPdf() {
    QString path = QFileDialog::getSaveFileName(this, tr("Save as PDF"), m_strDefaultPdf,
                                                tr("PDF files (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // ".pdf" is added only when the name has no suffix at all. For example, "report.v2" stays as
    // it is, while "report" becomes "report.pdf".
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".pdf");
    }
    QString error;
    if (!WriteReportPdf(m_renderer, m_printer.pageLayout(), path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Tabulo"), error);
        return;
    }
    // Only a successful save updates this, so the next save dialog starts at the last file
    // written.
    m_strDefaultPdf = path;
}

}  // namespace tolvane
