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

#include "framework/list_control.h"
#include "framework/month_cal_ctrl.h"
#include "ui/ansi_text.h"
#include "ui/enhanced_button.h"
#include "ui/list_model.h"
#include "ui/sort_header.h"
#include "ui/system_menu.h"

namespace tolvane {
namespace {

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
    Binding(Control& control, QWidget* widget, ListModel* model, QTableView* table)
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
        } else if (auto* label = qobject_cast<QLabel*>(m_widget.data())) {
            if (m_control.Kind() != ControlKind::kIcon) {
                label->setText(text);
                if ((m_control.Template()->style & kStyleShrinkToFit) != 0) {
                    ShrinkToFit(*label, label->parentWidget()->font());
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget.data())) {
            edit->setText(text);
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
        Header().SetSortArrow(sorted ? list.SortColumn() : -1, list.SortAscending());
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.IsSelected(row)) {
                SyncSelection(row);
            }
        }
        m_bSyncing = false;
    }

    SortHeader& Header() const { return *static_cast<SortHeader*>(m_table->horizontalHeader()); }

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
    QTableView* m_table;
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
    setWindowFlags(flags);
    setFixedSize(frame.cx * m_units.x / 4, frame.cy * m_units.y / 8);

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
    QTableView* table = nullptr;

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
            table = new QTableView(this);
            table->setHorizontalHeader(new SortHeader(table));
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
                connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                        [list](int column) { list->OnColumnClick(column); });
            }
            table->viewport()->installEventFilter(this);
            table->viewport()->setProperty("listId", id);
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
            // The box shows what its control holds and nothing else: keys typed into it go to
            // the dialog (see eventFilter), and no typing, pasting or dropping changes it.
            edit->setReadOnly(true);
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
            auto* label = new QLabel(this);
            // A static text tall enough for two lines wraps its words from the top, as a
            // Windows static text does; a one-line one keeps its text on its line.
            bool multiLine = geometry.height() >= 2 * label->fontMetrics().lineSpacing();
            label->setWordWrap(multiLine);
            if (multiLine) {
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            if ((entry.style & kStyleShrinkToFit) != 0) {
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            }
            if ((entry.style & kStyleCenterText) != 0) {
                label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            widget = label;
            break;
        }
    }

    widget->setGeometry(geometry);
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
