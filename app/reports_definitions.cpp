// Loading the sales definitions (recap/sales_definitions.h) into the recap table's rows.
#include "app/reports_dlg.h"
#include "host/csv_fields.h"
#include "host/text_file.h"
#include "recap/sales_definitions.h"

namespace tolvane {

void CReportsDlg::LoadSalesDefinitions() {
    TextFileReader reader;
    m_bDefinitionsRead = reader.Open(kSalesDefinitionFile);
    if (!m_bDefinitionsRead) {
        AfxMessageBox(" Sales definition file missing");
        m_nItemCount = 0;
        return;
    }
    m_nItemCount = 0;
    int row = 0;
    // The rows are filled in one go; the list is redrawn once at the end.
    m_List.SetRedraw(false);
    std::string_view line;
    DefinitionFields fields;
    while (reader.ReadLine(&line)) {
        if (!ParseDefinitionLine(line, &fields)) {
            continue;
        }
        // Column 0 first: it creates the row.
        for (int field = 0; field < kDefinitionFieldCount; ++field) {
            SetRecapCell(row, field, fields[field]);
        }
        ++row;
    }
    m_nItemCount = row;
    m_List.SetRedraw(true);
    reader.Close();
}

}  // namespace tolvane
