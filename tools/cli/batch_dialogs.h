#pragma once
// The work sheet dialog as a batch run opens it: the same dialog, with the same operations,
// started without the steps that only a person at the store needs.
#include <string>

#include "host/dates.h"
#include "worksheet/work_sheet_dlg.h"

namespace tolvane {

// The work sheet dialog opened on a given date for a given store, filled as it would open that
// day but without writing any file (PreviewSheet). It does not clear the leftover file that
// the program removes from its current directory when the sheet opens.
class CBatchWorkSheetDlg : public CWorkSheetDlg {
  public:
    CBatchWorkSheetDlg(const Date& date, std::string storeId)
        : m_date(date), m_strBatchStoreId(std::move(storeId)) {}

  protected:
    bool OnInitDialog() override;

  private:
    Date m_date;
    std::string m_strBatchStoreId;
};

}  // namespace tolvane
