#pragma once
// What the framework and its backends know of a report list: its columns, cells, selection,
// sort state and colours to show, and a person's clicks on rows and headers to pass on. The
// list's data and behaviour live in its own class above the framework; the framework and a
// backend reach a list through Control::AsList and this interface alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/control.h"

namespace tolvane {

// Column formats.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
// Extended list styles.
inline constexpr std::uint32_t LVS_EX_GRIDLINES = 0x1;
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x20;
// Colour values that are no colour.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Measures text in pixels as the list draws it.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual int Width(std::string_view text) const = 0;
};

class ListControl : public Control {
  public:
    struct Column {
        std::string heading;
        int format = LVCFMT_LEFT;
        int width = 0;  // pixels
        int subItem = 0;
    };

    ListControl* AsList() final { return this; }
    bool FitsKind(ControlKind kind) const final { return kind == ControlKind::kListView; }

    virtual int GetColumnCount() const = 0;
    // REQUIRES: 0 <= column < GetColumnCount().
    virtual const Column& GetColumn(int column) const = 0;
    // The column's width in pixels; 0 for a column that does not exist.
    virtual int GetColumnWidth(int column) const = 0;
    virtual int GetItemCount() const = 0;
    // The cell's text; empty for a cell never written or a row or column that does not exist.
    virtual const std::string& GetItemText(int row, int column) const = 0;
    virtual bool IsSelected(int row) const = 0;
    virtual std::uint32_t GetExtendedStyle() const = 0;
    // The colour pair of odd display rows, and the item text background (CLR_DEFAULT or
    // CLR_NONE when the list has none of its own).
    virtual COLORREF AltRowBkColor() const = 0;
    virtual COLORREF AltRowTextColor() const = 0;
    virtual COLORREF GetTextBkColor() const = 0;
    // The column the rows are sorted by (-1 before the first sort), and its direction.
    virtual int SortColumn() const = 0;
    virtual bool SortAscending() const = 0;

    // How many leading columns name a row and stay in view while the others scroll sideways.
    virtual int FrozenColumns() const = 0;

    // A person's click changed the selected state of a row.
    virtual void SetSelectedByUser(int row, bool selected) = 0;
    // A person clicked the header of `column`.
    virtual void OnColumnClick(int column) = 0;
    // The measure of the font the backend draws the list in; nullptr when it stops drawing it.
    // The caller keeps ownership and clears it before the measure goes away.
    virtual void SetTextMeasure(const TextMeasure* measure) = 0;
};

}  // namespace tolvane
