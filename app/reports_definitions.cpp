// Loading the sales definitions (recap/sales_definitions.h) into the recap table's rows.
#include "app/reports_dlg.h"
#include "host/csv_fields.h"
#include "recap/sales_definitions.h"

namespace tolvane {

void CReportsDlg::LoadSalesDefinitions() {
    std::vector<RecapRowCells>& rows = m_definitionRows;
    m_bDefinitionsRead = LoadRecapRows(&rows);
    m_nItemCount = 0;
    if (!m_bDefinitionsRead) {
        AfxMessageBox(" Sales definition file missing");
        return;
    }
    // The rows are filled in one go; the list is redrawn once at the end.
    m_List.SetRedraw(false);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        // Column 0 first: it creates the row.
        for (int field = 0; field < kDefinitionFieldCount; ++field) {
            SetRecapCell(row, field, rows[row].cells[field]);
        }
    }
    m_nItemCount = static_cast<int>(rows.size());
    m_List.SetRedraw(true);
}

}  // namespace tolvane
