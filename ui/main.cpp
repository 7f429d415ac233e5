// Tolvane: the back-office reports of one restaurant store.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/reports_app.h"
#include "framework/backend.h"
#include "recap/sales_history.h"
#include "tolvane_version.h"
#include "ui/qt_backend.h"
#include "ui/ui_setup.h"

int main(int argc, char* argv[]) {
    // The command line's first word is otherwise the POS server's computer name, and no host
    // name begins with '-'. Answered before Qt starts, so that it needs no window system.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tolvane %s\n", TOLVANE_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    tolvane::SetUpApplication(argc, argv);
    tolvane::QtBackend backend;
    tolvane::SetBackend(&backend);
    // Every view takes its queue files' counts from the store's sales history, reading only
    // the files it has not seen.
    tolvane::SalesHistory history;
    tolvane::InstallQueueCounts(&history);
    tolvane::CReportsApp app;
    app.InitInstance();
    tolvane::InstallQueueCounts(nullptr);
    tolvane::SetBackend(nullptr);
    return 0;
}
