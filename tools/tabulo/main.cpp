// tabulo: prints a report file (CSV) with its headings, as a paginated report, to a printer,
// a PDF file or a print preview. See tabulo_options.h for the command line.
//
// Exit codes: 0 done (also when the user cancels printing), 1 the report could not be read or
// written, 2 bad arguments.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/display.h"
#include "host/paths.h"
#include "tabulo/preview_window.h"
#include "tabulo/report_headings.h"
#include "tabulo/report_renderer.h"
#include "tabulo/report_table.h"
#include "tabulo/tabulo_options.h"
#include "tolvane_version.h"

namespace tolvane {
namespace {

// Exit codes returned by Run and so by main. Fail passes one of them back unchanged, so a failing
// branch can end with "return Fail(...)".
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;
// Reports are a few hundred rows; a file far beyond this is not a report.
constexpr qint64 kLargestReport = 64LL * 1024 * 1024;

// Set once in Run, after QApplication exists. It is true only when no PDF is being written and the
// Qt platform is neither "offscreen" nor "minimal", so Fail shows a message box only where a user
// can see one.
bool g_interactive = false;

// The message always goes to stderr in the local 8-bit encoding, with the usage text after it when
// withUsage is set. Before QApplication is built, g_interactive is still false, so no message box
// is attempted without an application.
int Fail(int code, const QString& message, bool withUsage = false) {
    std::fprintf(stderr, "tabulo: %s\n", message.toLocal8Bit().constData());
    if (withUsage) {
        std::fputs(TabuloUsage(), stderr);
    }
    if (g_interactive) {
        QMessageBox::critical(nullptr, QStringLiteral("Tabulo"), message);
    }
    return code;
}

// Decodes a host path with Qt's file-name decoding, the reverse of how Qt encodes names for the
// operating system.
QString FromHost(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The paper of the default printer, else the paper of the user's country.
QPageSize DefaultPageSize() {
    // A default printer is used only when it exists and reports a valid page size. Otherwise a US
    // imperial locale gets Letter and every other locale gets A4.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid()) {
        return printer.defaultPageSize();
    }
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

// The path argument is the host path that is opened; given is the name as the user typed it, and
// every message uses it. The checks run in this order: not a regular file (an existing non-file is
// told apart from a missing file), open failure, size over kLargestReport, then read error. On
// false only error is set and bytes is left untouched.
bool ReadReport(const QString& path, const std::string& given, std::string* bytes, QString* error) {
    QFile file(path);
    const QString shown = QString::fromStdString(given);
    if (!QFileInfo(path).isFile()) {
        *error = QFileInfo::exists(path)
                     ? QStringLiteral("The report file \"%1\" is not a file.").arg(shown)
                     : QStringLiteral("The report file \"%1\" does not exist.").arg(shown);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the report file \"%1\": %2.")
                     .arg(shown, file.errorString());
        return false;
    }
    // The size is checked after opening and before readAll, so an oversized file is never loaded
    // into memory.
    if (file.size() > kLargestReport) {
        *error =
            QStringLiteral("The report file \"%1\" is too large to print (over 64 MB).").arg(shown);
        return false;
    }
    const QByteArray data = file.readAll();
    // A failed read can still return data, so the device's error state decides the outcome, not
    // the returned bytes.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot read the report file \"%1\": %2.")
                     .arg(shown, file.errorString());
        return false;
    }
    bytes->assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

// The timer is armed only when TABULO_AUTOCLOSE_MS parses as an integer of 0 or more. For example,
// "0" exits as soon as the event loop runs. An unset or non-numeric value does nothing.
void StartAutoClose() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TABULO_AUTOCLOSE_MS", &ok);
    if (ok && ms >= 0) {
        // Ends every event loop, a modal print dialog's included.
        QTimer::singleShot(ms, qApp, [] { QCoreApplication::exit(kExitOk); });
    }
}

// Order matters. Options are parsed before Qt starts, and QT_QPA_PLATFORM is set before
// QApplication is built, because the platform is chosen when QApplication is constructed. Then the
// report is read and parsed and the renderer is built. Last comes one of three outputs: a PDF, the
// preview, or the print dialog.
int Run(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    TabuloOptions options;
    std::string argumentError;
    const bool argumentsOk = ParseTabuloOptions(arguments, &options, &argumentError);
    // Answered before Qt starts, so that it needs no window system.
    if (argumentsOk && options.version && !options.help) {
        std::printf("tabulo %s\n", TOLVANE_VERSION);
        return kExitOk;
    }
    // A --pdf on the command line wins. TABULO_PDF is used only when no --pdf was given and the
    // variable is non-empty.
    if (options.pdfFile.empty() && !qEnvironmentVariableIsEmpty("TABULO_PDF")) {
        options.pdfFile = qEnvironmentVariable("TABULO_PDF").toStdString();
    }
    // With bad arguments no PDF is written, even if a file was named, so the argument error is
    // reported below.
    const bool toPdf = argumentsOk && !options.pdfFile.empty();
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Writing a PDF needs no window system at all, nor does a message on the terminal.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        (toPdf || (!HasDisplay() && (options.help || !argumentsOk)))) {
        // This is set only when the user has not chosen a platform: for PDF output, or for help or
        // an argument error when there is no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    // This runs before QApplication is built, so a missing display gives a plain message and exit
    // code 1.
    if (!HasDisplay()) {
        std::fprintf(stderr, "tabulo: No display to show the report on (use --pdf FILE).\n");
        return kExitFailed;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabulo"));
    const QString platform = QGuiApplication::platformName();
    g_interactive =
        !toPdf && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");

    // Argument errors are reported only once Qt is up, so Fail can also show a message box when
    // interactive. The usage text follows the error.
    if (!argumentsOk) {
        return Fail(kExitBadArguments, QString::fromStdString(argumentError), true);
    }
    if (options.help) {
        std::fputs(TabuloUsage(), stdout);
        return kExitOk;
    }

    const std::string hostFile = HostPath(options.file);
    std::string bytes;
    QString error;
    if (!ReadReport(FromHost(hostFile), options.file, &bytes, &error)) {
        return Fail(kExitFailed, error);
    }
    ReportContent content;
    std::string tableError;
    if (!ParseReportTable(bytes, &content.table, &tableError)) {
        return Fail(kExitFailed, QStringLiteral("%1: %2").arg(QString::fromStdString(options.file),
                                                              QString::fromStdString(tableError)));
    }
    const QFileInfo reportInfo(FromHost(hostFile));
    // The predicate is true only for a piece naming an existing file that QFileInfo considers the
    // same file as the report. A path that does not exist never matches.
    content.headings =
        LayOutHeadings(options.headings, options.file, [&reportInfo](std::string_view piece) {
            const QFileInfo info(FromHost(HostPath(piece)));
            return info.exists() && info == reportInfo;
        });
    content.alignments = ColumnAlignments(content.table, options);
    content.groups = FindColumnGroups(content.table.header);
    content.keyColumns = options.keyColumns;
    content.fileName = QFileInfo(FromHost(hostFile)).fileName().toStdString();
    const QDateTime now = QDateTime::currentDateTime();
    content.printed = {now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                       now.time().minute()};
    // Content is moved into the renderer. From here on it is reached only through
    // renderer.Content().
    const ReportRenderer renderer(std::move(content));
    // One layout, derived from the default paper, serves the PDF, the preview and the printer
    // alike.
    const QPageLayout layout = renderer.PreferredPageLayout(DefaultPageSize());

    if (toPdf) {
        const QString pdf = FromHost(HostPath(options.pdfFile));
        if (!WriteReportPdf(renderer, layout, pdf, &error)) {
            return Fail(kExitFailed, error);
        }
        return kExitOk;
    }

    StartAutoClose();
    // The PDF is named after the report's complete base name and placed in the user's Documents
    // folder. For example, "sales.q3.csv" becomes "Documents/sales.q3.pdf".
    const QString defaultPdf =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QFileInfo(FromHost(hostFile)).completeBaseName() + QStringLiteral(".pdf"));
    // Without -P the print dialog comes first; with no printer to print on, the preview
    // (which can save a PDF) is the useful choice.
    if (options.preview || QPrinterInfo::availablePrinterNames().isEmpty()) {
        PreviewWindow window(renderer, layout, defaultPdf);
        window.show();
        // The exit code of exec is ignored. Closing the window and the auto-close timer both end
        // with kExitOk.
        QApplication::exec();
        return kExitOk;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(QString::fromStdString(renderer.Content().headings.title));
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(
        QStringLiteral("Print %1").arg(QString::fromStdString(renderer.Content().fileName)));
    // Cancelling the print dialog counts as success, exit code 0.
    if (dialog.exec() != QDialog::Accepted) {
        return kExitOk;
    }
    // Only Paint's result is checked. Its false is the single printing failure reported here.
    if (!renderer.Paint(&printer)) {
        return Fail(kExitFailed, QStringLiteral("The report could not be printed."));
    }
    return kExitOk;
}

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    return tolvane::Run(argc, argv);
}
