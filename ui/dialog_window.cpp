#include "ui/dialog_window.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QValidator>

#include "framework/list_control.h"
#include "framework/month_cal_ctrl.h"
#include "host/windows_1252.h"
#include "ui/ansi_text.h"
#include "ui/elided_label.h"
#include "ui/enhanced_button.h"
#include "ui/list_model.h"
#include "ui/report_table_view.h"
#include "ui/sort_header.h"
#include "ui/system_menu.h"

namespace tolvane {
namespace {

// Takes only text that Windows-1252 can hold, as every text of the program is.
class AnsiValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        std::u16string wide(reinterpret_cast<const char16_t*>(input.utf16()),
                            static_cast<std::size_t>(input.size()));
        return Utf16ToWindows1252(wide).has_value() ? Acceptable : Invalid;
    }
};

QColor ToQColor(COLORREF color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Windows rounds the average width of the 52 letters this way.
int AverageCharWidth(const QFontMetrics& metrics) {
    int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (width / 26 + 1) / 2;
}

// The dialog's virtual key of a key press, or 0 for a key that dialogs leave to the widget.
int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        int digit = key - Qt::Key_0;
        return (event.modifiers() & Qt::KeypadModifier) != 0 ? VK_NUMPAD0 + digit : '0' + digit;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Backspace:
            return VK_BACK;
        default:
            return 0;
    }
}

// Gives a label that must show its whole text the largest font, from the dialog's own size
// down, at which the text wrapped at its words fits the label: no word wider than the label,
// no line below its bottom.
void ShrinkToFit(QLabel& label, const QFont& dialogFont) {
    const QString text = label.text();
    const QRect room = label.contentsRect();
    QFont font = dialogFont;
    constexpr int kSmallestPoints = 6;
    for (int points = dialogFont.pointSize(); points >= kSmallestPoints; --points) {
        font.setPointSize(points);
        QRect needed =
            QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 10 * room.height()),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        if (needed.width() <= room.width() && needed.height() <= room.height()) {
            break;
        }
    }
    label.setFont(font);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    return {std::max(AverageCharWidth(metrics), 1), std::max(metrics.height(), 1)};
}

QFont DialogFont(const DialogTemplate& dialog) {
    QFont font(QString::fromLatin1(dialog.fontName.data(),
                                   static_cast<qsizetype>(dialog.fontName.size())));
    font.setPointSize(dialog.fontPoints);
    return font;
}

// Keeps one widget in step with its control.
class DialogWindow::Binding : public ControlObserver {
  public:
    Binding(Control& control, QWidget* widget, ListModel* model, ReportTableView* table)
        : m_control(control), m_widget(widget), m_model(model), m_table(table) {
        m_control.SetObserver(this);
    }
    ~Binding() override {
        if (m_control.Observer() == this) {
            m_control.SetObserver(nullptr);
        }
        if (ListControl* list = m_control.AsList()) {
            list->SetTextMeasure(nullptr);
        }
    }

    void SyncAll() {
        m_widget->setVisible(m_control.IsWindowVisible());
        SyncText();
        SyncColors();
        if (m_model != nullptr) {
            SyncList();
        }
        if (CMonthCalCtrl* calendar = m_control.AsCalendar()) {
            SyncCalendar(*calendar);
        }
    }

    void OnControlChanged(Control&, ControlChange change, int row, int column) override {
        if (m_widget.isNull()) {
            return;
        }
        switch (change) {
            case ControlChange::kVisibility:
                m_widget->setVisible(m_control.IsWindowVisible());
                break;
            case ControlChange::kText:
                SyncText();
                break;
            case ControlChange::kColors:
                SyncColors();
                break;
            case ControlChange::kFocus:
                m_widget->setFocus();
                break;
            case ControlChange::kCalendarSelection:
                SyncCalendar(*m_control.AsCalendar());
                break;
            case ControlChange::kListReset:
            case ControlChange::kListColumns:
            case ControlChange::kListRowInserted:
                SyncList();
                break;
            case ControlChange::kListColumnWidth:
                m_table->horizontalHeader()->resizeSection(column, SectionWidth(column));
                break;
            case ControlChange::kListCell:
                m_model->CellChanged(row, column);
                break;
            case ControlChange::kListSelection:
                SyncSelection(row);
                break;
            case ControlChange::kListEnsureVisible:
                // Down the rows only: the columns in view stay where the person put them.
                if (m_model != nullptr && row >= 0 && row < m_model->rowCount()) {
                    m_table->scrollTo(m_model->index(row, std::max(m_table->columnAt(0), 0)));
                }
                break;
        }
    }

    bool m_bSyncing = false;

  private:
    void SyncText() {
        QString text = FromAnsi(m_control.GetWindowText());
        if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data())) {
            button->setText(text);
        } else if (auto* elided = qobject_cast<ElidedLabel*>(m_widget.data())) {
            elided->SetFullText(text);
        } else if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
            if (m_control.Kind() != ControlKind::kIcon) {
                label->setText(text);
                if ((m_control.Template()->style & kStyleShrinkToFit) != 0) {
                    ShrinkToFit(*label, label->parentWidget()->font());
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget.data())) {
            // The text the person is typing comes back unchanged: the caret stays where it is.
            if (edit->text() != text) {
                edit->setText(text);
            }
        }
    }

    void SyncColors() {
        auto* button = qobject_cast<EnhancedButton*>(m_widget.data());
        if (button == nullptr) {
            return;
        }
        std::optional<QColor> text;
        std::optional<QColor> back;
        if (std::optional<COLORREF> color = m_control.TextColor()) {
            text = ToQColor(*color);
        }
        if (std::optional<COLORREF> color = m_control.BackColor()) {
            back = ToQColor(*color);
        }
        button->SetColors(text, back);
    }

    void SyncCalendar(const CMonthCalCtrl& calendar) {
        Date date;
        auto* widget = qobject_cast<QCalendarWidget*>(m_widget.data());
        if (widget != nullptr && calendar.GetCurSel(&date)) {
            m_bSyncing = true;
            widget->setSelectedDate(QDate(date.year, date.month, date.day));
            m_bSyncing = false;
        }
    }

    void SyncList() {
        ListControl& list = *m_control.AsList();
        m_bSyncing = true;
        m_model->Reset();
        std::uint32_t style = list.GetExtendedStyle();
        m_table->setShowGrid((style & LVS_EX_GRIDLINES) != 0);
        m_table->setSelectionBehavior((style & LVS_EX_FULLROWSELECT) != 0
                                          ? QAbstractItemView::SelectRows
                                          : QAbstractItemView::SelectItems);
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            m_table->horizontalHeader()->resizeSection(column, SectionWidth(column));
        }
        bool sorted = list.SortColumn() >= 0 && list.SortColumn() < list.GetColumnCount();
        m_table->SetSortArrow(sorted ? list.SortColumn() : -1, list.SortAscending());
        m_table->SetFrozenColumns(list.FrozenColumns());
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.IsSelected(row)) {
                SyncSelection(row);
            }
        }
        m_bSyncing = false;
    }

    SortHeader& Header() const { return m_table->Header(); }

    // A column is shown as wide as the list holds it, and never narrower than its title with
    // the sort arrow, so that no heading is cut off on screen.
    int SectionWidth(int column) const {
        const ListControl& list = *m_control.AsList();
        int title = Header().TitleWidth(FromAnsi(list.GetColumn(column).heading));
        return std::max(list.GetColumnWidth(column), title);
    }

    void SyncSelection(int row) {
        const ListControl& list = *m_control.AsList();
        if (row < 0 || row >= list.GetItemCount() || list.GetColumnCount() == 0) {
            return;
        }
        bool wasSyncing = m_bSyncing;
        m_bSyncing = true;
        QItemSelection selection(m_model->index(row, 0),
                                 m_model->index(row, list.GetColumnCount() - 1));
        m_table->selectionModel()->select(selection, list.IsSelected(row)
                                                         ? QItemSelectionModel::Select
                                                         : QItemSelectionModel::Deselect);
        m_bSyncing = wasSyncing;
    }

    Control& m_control;
    QPointer<QWidget> m_widget;
    ListModel* m_model;
    ReportTableView* m_table;
};

DialogWindow::DialogWindow(Dialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) {
    const DialogTemplate& frame = dialog.Template();
    QFont font = DialogFont(frame);
    setFont(font);
    m_units = BaseUnitsOf(font);
    setWindowTitle(FromAnsi(dialog.GetWindowText()));
    setWindowIcon(QIcon(QStringLiteral(":/res/tolvane.png")));

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((frame.style & kDialogSysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((frame.style & kDialogAppWindow) != 0) {
        flags = (flags & ~Qt::Dialog) | Qt::Window;
    }
    const QSize templateSize(frame.cx * m_units.x / 4, frame.cy * m_units.y / 8);
    if ((frame.style & kDialogResizable) != 0) {
        // The store's screens differ: the window may be maximised or dragged larger, never
        // smaller than its template, and its lists take the room.
        flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
        setMinimumSize(templateSize);
        resize(templateSize);
        setSizeGripEnabled(true);
    } else {
        setWindowFlags(flags);
        setFixedSize(templateSize);
    }
    m_templateSize = templateSize;

    for (Control* control : dialog.Controls()) {
        const ControlTemplate& entry = *control->Template();
        QRect geometry(entry.x * m_units.x / 4, entry.y * m_units.y / 8, entry.cx * m_units.x / 4,
                       entry.cy * m_units.y / 8);
        MakeWidget(*control, geometry);
    }
    for (auto& binding : m_bindings) {
        binding->SyncAll();
    }
    dialog.SetObserver(this);
    if (!dialog.SystemMenu().empty()) {
        m_bNativeSystemMenu = InstallSystemMenu(*this, dialog);
    }
}

DialogWindow::~DialogWindow() {
    m_dialog.SetObserver(nullptr);
    m_bindings.clear();
}

QWidget* DialogWindow::WidgetOf(int id) const {
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->property("controlId").toInt() == id) {
            return widget;
        }
    }
    return nullptr;
}

QWidget* DialogWindow::MakeWidget(Control& control, const QRect& geometry) {
    const int id = control.GetDlgCtrlID();
    const ControlTemplate& entry = *control.Template();
    QWidget* widget = nullptr;
    ListModel* model = nullptr;
    ReportTableView* table = nullptr;

    switch (control.Kind()) {
        case ControlKind::kEnhancedButton: {
            auto* button = new EnhancedButton(this);
            button->SetLeftArrow((entry.style & kStylePictureLeftArrow) != 0);
            button->SetDisplayOnly((entry.style & kStyleDisplayOnly) != 0);
            button->setFocusPolicy((entry.style & kStyleTabStop) != 0 ? Qt::TabFocus : Qt::NoFocus);
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                if (!m_dialog.IsEnded()) {
                    m_dialog.FireClick(id);
                }
            });
            widget = button;
            break;
        }
        case ControlKind::kPushButton: {
            auto* button = new QPushButton(this);
            button->setDefault((entry.style & kStyleDefaultButton) != 0);
            connect(button, &QPushButton::clicked, this, [this, id] { m_dialog.FireClick(id); });
            widget = button;
            break;
        }
        case ControlKind::kMonthCalendar: {
            auto* calendar = new QCalendarWidget(this);
            calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            calendar->setMinimumDate(QDate(1601, 1, 1));
            calendar->setMaximumDate(QDate(9999, 12, 31));
            calendar->setFocusPolicy(Qt::NoFocus);
            // Weeks run Sunday to Saturday in the store, as its work sheet weeks do.
            calendar->setFirstDayOfWeek(Qt::Sunday);
            // Only a click on a day is an explicit selection; paging through the months is not.
            connect(calendar, &QCalendarWidget::clicked, this, [this, id, &control](QDate date) {
                if (m_dialog.IsEnded() || !date.isValid()) {
                    return;
                }
                if (CMonthCalCtrl* selected = control.AsCalendar()) {
                    selected->SetCurSel({date.year(), date.month(), date.day()});
                    m_dialog.FireNotify(id, MCN_SELECT);
                }
            });
            widget = calendar;
            break;
        }
        case ControlKind::kListView: {
            // A list that its dialog binds to no member of a list class has no rows to show.
            ListControl* list = control.AsList();
            table = new ReportTableView(this);
            if (list != nullptr) {
                model = new ListModel(*list, table->font(), table);
                list->SetTextMeasure(model);
                table->setModel(model);
            }
            table->setSelectionMode(QAbstractItemView::ExtendedSelection);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setWordWrap(false);
            table->setFocusPolicy(Qt::NoFocus);
            table->verticalHeader()->hide();
            table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
            table->horizontalHeader()->setSectionsClickable(true);
            table->horizontalHeader()->setHighlightSections(false);
            table->horizontalHeader()->setMinimumSectionSize(8);
            table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            if ((entry.style & kStyleBorder) == 0) {
                table->setFrameShape(QFrame::NoFrame);
            }
            if (list != nullptr) {
                // After a sort the list shows its top: the first rows are the ones sorted for.
                connect(table, &ReportTableView::HeaderClicked, this, [list, table](int column) {
                    list->OnColumnClick(column);
                    table->scrollToTop();
                });
            }
            for (QWidget* rows : {table->viewport(), table->FrozenView()->viewport()}) {
                rows->installEventFilter(this);
                rows->setProperty("listId", id);
            }
            widget = table;
            break;
        }
        case ControlKind::kEdit: {
            auto* edit = new QLineEdit(this);
            if ((entry.style & kStyleRightAlign) != 0) {
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            edit->setFocusPolicy((entry.style & kStyleTabStop) != 0 ? Qt::StrongFocus
                                                                    : Qt::ClickFocus);
            if ((entry.style & kStyleTyping) != 0) {
                // A search box: what the person types or pastes is the control's text. Only
                // characters that the program's single-byte texts can hold are taken.
                edit->setValidator(new AnsiValidator(edit));
                connect(edit, &QLineEdit::textEdited, this, [&control](const QString& text) {
                    std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size()));
                    control.SetWindowText(Utf16ToWindows1252(wide).value_or(std::string()));
                });
            } else {
                // The box shows what its control holds and nothing else: keys typed into it go
                // to the dialog (see eventFilter), and no typing, pasting or dropping changes it.
                edit->setReadOnly(true);
            }
            // Enter, Escape and the digits go to the dialog first either way.
            edit->installEventFilter(this);
            QFont big = edit->font();
            big.setBold(true);
            edit->setFont(big);
            widget = edit;
            break;
        }
        case ControlKind::kIcon: {
            auto* label = new QLabel(this);
            label->setPixmap(QIcon(QStringLiteral(":/res/tolvane.png")).pixmap(geometry.size()));
            widget = label;
            break;
        }
        case ControlKind::kStatic: {
            // A static text tall enough for two lines wraps its words from the top, as a
            // Windows static text does; a one-line one keeps its text on its line, ending in
            // "..." with the whole text in its tool tip when the line is too short.
            const bool multiLine = geometry.height() >= 2 * QFontMetrics(font()).lineSpacing();
            // A text that must be read whole wraps and shrinks instead (ShrinkToFit).
            const bool shrinks = (entry.style & kStyleShrinkToFit) != 0;
            QLabel* label = nullptr;
            if (multiLine || shrinks) {
                label = new QLabel(this);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | (shrinks ? Qt::AlignVCenter : Qt::AlignTop));
            } else {
                label = new ElidedLabel(this);
            }
            if ((entry.style & kStyleCenterText) != 0) {
                label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            widget = label;
            break;
        }
    }

    widget->setGeometry(geometry);
    m_placements.push_back({widget, geometry, entry.style});
    widget->setProperty("controlId", id);
    auto binding = std::make_unique<Binding>(control, widget, model, table);
    if (model != nullptr) {
        Binding* raw = binding.get();
        ListControl& list = *control.AsList();
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [raw, &list, table](const QItemSelection&, const QItemSelection&) {
                    if (raw->m_bSyncing) {
                        return;
                    }
                    raw->m_bSyncing = true;
                    QItemSelectionModel* selection = table->selectionModel();
                    for (int row = 0; row < list.GetItemCount(); ++row) {
                        list.SetSelectedByUser(row, selection->isRowSelected(row, QModelIndex()));
                    }
                    raw->m_bSyncing = false;
                });
    }
    m_bindings.push_back(std::move(binding));
    return widget;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) != nullptr &&
        ForwardKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    QVariant listId = watched->property("listId");
    if (listId.isValid() && event->type() == QEvent::MouseButtonRelease && !m_dialog.IsEnded()) {
        // The list tells its dialog of a click after the selection has followed it, with the
        // row under the finger (-1 below the last row).
        int id = listId.toInt();
        int item = -1;
        if (auto* table =
                qobject_cast<QTableView*>(static_cast<QWidget*>(watched)->parentWidget())) {
            item = table->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        }
        QMetaObject::invokeMethod(
            this,
            [this, id, item] {
                if (!m_dialog.IsEnded()) {
                    m_dialog.FireNotify(id, NM_CLICK, item);
                }
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if ((m_dialog.Template().style & kDialogResizable) == 0) {
        return;
    }
    const int dx = std::max(width() - m_templateSize.width(), 0);
    const int dy = std::max(height() - m_templateSize.height(), 0);
    for (const Placement& placement : m_placements) {
        if (placement.widget.isNull()) {
            continue;
        }
        QRect rect = placement.geometry;
        const std::uint32_t style = placement.style;
        if ((style & kStyleGrowWidth) != 0) {
            rect.setWidth(rect.width() + dx);
        } else if ((style & kStyleKeepRight) != 0) {
            rect.translate(dx, 0);
        } else if ((style & kStyleKeepCentred) != 0) {
            rect.translate(dx / 2, 0);
        }
        if ((style & kStyleGrowHeight) != 0) {
            rect.setHeight(rect.height() + dy);
        } else if ((style & kStyleKeepBottom) != 0) {
            rect.translate(0, dy);
        }
        placement.widget->setGeometry(rect);
    }
}

void DialogWindow::OnDialogCaptionChanged(Dialog& dialog) {
    setWindowTitle(FromAnsi(dialog.GetWindowText()));
}

void DialogWindow::OnDialogEnded(Dialog& dialog) {
    done(dialog.ModalResult());
}

void DialogWindow::reject() {
    // Escape and the close box reach the dialog through keyPressEvent and closeEvent.
    if (m_dialog.IsEnded()) {
        QDialog::reject();
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that a focused button does not use come here too.
    if (!ForwardKey(event)) {
        QDialog::keyPressEvent(event);
    }
}

bool DialogWindow::ForwardKey(QKeyEvent* event) {
    const int key = VirtualKeyOf(*event);
    if (key == 0 || m_dialog.IsEnded()) {
        return false;
    }
    const int acted = m_dialog.FireKey(key);
    // Enter and Escape are the dialog's commands; any other key it did not use is the widget's.
    if (acted == key && key != VK_RETURN && key != VK_ESCAPE) {
        return false;
    }
    // Accepted, the key goes no further: an Escape that closes the keypad never reaches the
    // work sheet under it.
    event->accept();
    if (acted == VK_TAB) {
        focusNextChild();
    }
    return true;
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    if (!m_dialog.IsEnded()) {
        m_dialog.FireClose();
    }
    if (m_dialog.IsEnded()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool DialogWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (m_bNativeSystemMenu && HandleSystemMenuMessage(eventType, message, m_dialog)) {
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    // Desktops that give a program no system menu of its own (X11, Wayland) get the dialog's
    // system menu entries from the context menu instead.
    const auto& entries = m_dialog.SystemMenu();
    if (entries.empty() || m_bNativeSystemMenu) {
        return;
    }
    QMenu menu(this);
    for (const SystemMenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu.addSeparator();
        } else {
            unsigned command = entry.id;
            menu.addAction(FromAnsi(entry.text),
                           [this, command] { m_dialog.FireSysCommand(command); });
        }
    }
    menu.exec(event->globalPos());
}

}  // namespace tolvane
