/*
 * Shows rows under column headers with a QTableView over a table model that holds the captions,
 * the column alignments and each row's cells as QStrings. The constructor builds a ListWidget,
 * gives it a Model that is the view's child, and sets whole-row selection, no editing and a fixed
 * row height. Column and row calls go to the model, while widths, scrolling and selection go to
 * the view's header, scroll bar and selection model. Positions reach the mouse handlers moved from
 * viewport to list coordinates, and the position methods subtract the viewport's offset again.
 */
#include "vcl/ListView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <vector>

#include "vcl/ControlWidget.h"

// The rows' texts, kept as Qt strings so that painting converts nothing.
class TListView::Model : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent) const override {
        // The model is flat: only the invisible root has rows and columns, so a valid parent has
        // none.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(captions_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row index past rows_ or a column past captions_ gives an empty QVariant for every
        // role.
        if (!Holds(index.row(), index.column())) {
            return {};
        }
        if (role == Qt::TextAlignmentRole) {
            // Alignment is answered for every cell of a column, including cells never written.
            return AlignmentOf(index.column());
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        const std::vector<QString>& row = rows_[static_cast<std::size_t>(index.row())];
        const auto column = static_cast<std::size_t>(index.column());
        // A row holds only as many cells as have been written, so a column past its end reads
        // empty: a row added with just a caption has one cell, and its column 2 reads "".
        return column < row.size() ? row[column] : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 ||
            section >= static_cast<int>(captions_.size())) {
            return {};
        }
        if (role == Qt::TextAlignmentRole) {
            return AlignmentOf(section);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        return captions_[static_cast<std::size_t>(section)];
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // ItemIsEditable is not given, so cells cannot be edited in the view even apart from the
        // edit triggers.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    bool Holds(int row, int column) const {
        return row >= 0 && row < static_cast<int>(rows_.size()) && column >= 0 &&
               column < static_cast<int>(captions_.size());
    }

    void AddColumn(const QString& caption) {
        const int column = static_cast<int>(captions_.size());
        // Rows are not widened here: their shorter cell vectors make the new column read empty.
        beginInsertColumns(QModelIndex(), column, column);
        captions_.push_back(caption);
        endInsertColumns();
    }
    void SetCaption(int column, const QString& caption) {
        // The column must be in range; the TListView wrappers check this before calling.
        captions_[static_cast<std::size_t>(column)] = caption;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    QString Caption(int column) const { return captions_[static_cast<std::size_t>(column)]; }
    void SetAlignment(int column, Qt::Alignment alignment) {
        // alignments_ grows only when some column is set: setting column 3 on an empty vector
        // resizes it to 4, with columns 0 to 2 left-aligned.
        if (alignments_.size() <= static_cast<std::size_t>(column)) {
            alignments_.resize(static_cast<std::size_t>(column) + 1, Qt::AlignLeft);
        }
        alignments_[static_cast<std::size_t>(column)] = alignment;
        emit headerDataChanged(Qt::Horizontal, column, column);
        // With no rows, index(0, column) and index(-1, column) would be invalid, so nothing is
        // signalled.
        if (!rows_.empty()) {
            emit dataChanged(index(0, column), index(RowCount() - 1, column),
                             {Qt::TextAlignmentRole});
        }
    }

    int AddRow(const QString& caption) {
        const int row = static_cast<int>(rows_.size());
        beginInsertRows(QModelIndex(), row, row);
        // A new row starts with one cell, its caption in column 0.
        rows_.push_back({caption});
        endInsertRows();
        return row;
    }
    void ClearRows() {
        // A reset tells the view that every row is gone at once, and the view's selection is
        // dropped with them.
        beginResetModel();
        rows_.clear();
        endResetModel();
    }
    QString Text(int row, int column) const {
        // Going through data() makes a cell outside the row's stored cells read as an empty
        // string.
        return data(index(row, column), Qt::DisplayRole).toString();
    }
    void SetText(int row, int column, const QString& text) {
        std::vector<QString>& cells = rows_[static_cast<std::size_t>(row)];
        const auto at = static_cast<std::size_t>(column);
        // Empty text beyond the stored cells would read the same as no cell, so the vector is not
        // grown for it.
        if (at >= cells.size()) {
            if (text.isEmpty()) {
                return;
            }
            cells.resize(at + 1);
        } else if (cells[at] == text) {
            return;
        }
        cells[at] = text;
        const QModelIndex changed = index(row, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }

private:
    int RowCount() const { return static_cast<int>(rows_.size()); }
    QVariant AlignmentOf(int column) const {
        const Qt::Alignment horizontal = static_cast<std::size_t>(column) < alignments_.size()
                                             ? alignments_[static_cast<std::size_t>(column)]
                                             : Qt::AlignLeft;
        // Vertical centring is always added to the column's horizontal alignment.
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }

    std::vector<QString> captions_;
    std::vector<Qt::Alignment> alignments_;  // of the columns; left where none is set
    std::vector<std::vector<QString>> rows_;
};

namespace {

// The view's own mouse handling (selection) goes first, so the handlers see
// the rows a press selected. Qt hands the view the events of its viewport in
// the viewport's coordinates; the handlers get them in the list's own.
class ListWidget : public ControlWidget<QTableView> {
protected:
    // The base class runs first, so OnMouseDown sees the rows this press has just selected.
    void mousePressEvent(QMouseEvent* event) override {
        // The QPointer becomes null if the widget is deleted during the call, and then nothing
        // more is done with it.
        QPointer<QWidget> alive(this);
        QTableView::mousePressEvent(event);
        if (alive) {
            QMouseEvent local = InList(event);
            ControlEvents::MouseDown(this, this, &local);
        }
    }
    // Here the handler runs first, and the base class only runs if the widget still exists
    // afterwards.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        QMouseEvent local = InList(event);
        ControlEvents::MouseUp(this, this, &local);
        if (alive) {
            QTableView::mouseReleaseEvent(event);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        QTableView::mouseDoubleClickEvent(event);
        if (alive) {
            QMouseEvent local = InList(event);
            ControlEvents::DoubleClick(this, &local);
        }
    }
    // As with the release, the handler runs before the base class, which is skipped if the widget
    // was deleted.
    void mouseMoveEvent(QMouseEvent* event) override {
        QPointer<QWidget> alive(this);
        QMouseEvent local = InList(event);
        ControlEvents::MouseMove(this, &local);
        if (alive) {
            QTableView::mouseMoveEvent(event);
        }
    }
    void changeEvent(QEvent* event) override {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            FitRowHeight();
        }
    }

public:
    // Rows are fixed height, so the height is recomputed from the font on every font change: a
    // 16-pixel font gives rows of 20 pixels.
    void FitRowHeight() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4); }

private:
    QMouseEvent InList(const QMouseEvent* event) const {
        // The viewport's position is its offset inside the view, below the header. Adding it turns
        // viewport coordinates into list coordinates: with a 24-pixel header, a press at y 10 in
        // the viewport becomes 34.
        const QPointF offset = viewport()->pos();
        return QMouseEvent(event->type(), event->position() + offset, event->scenePosition(),
                           event->globalPosition(), event->button(), event->buttons(),
                           event->modifiers(), event->pointingDevice());
    }
};

// Widget() is the ListWidget made in the constructor, a QTableView underneath.
QTableView* View(const TListView* list) {
    return static_cast<QTableView*>(list->Widget());
}

}  // namespace

TListView::TListView(TWinControl* parent) : TWinControl(parent, MakeWidget<ListWidget>()) {
    auto* view = static_cast<ListWidget*>(Widget());
    // The view is the model's parent, so the model is deleted with the widget and model_ is never
    // deleted here.
    model_ = new Model(view);
    view->setModel(model_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows scroll a whole row at a time, while columns scroll by pixel, which HorzScrollPos
    // reports.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    // A minimum of 1 keeps the height FitRowHeight sets from being raised to the header's larger
    // default minimum.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->FitRowHeight();
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TListView::AddColumn(const std::string& caption, int width) {
    model_->AddColumn(ToQString(caption));
    // The column just added is the last one, so its section index is ColumnCount() - 1.
    View(this)->horizontalHeader()->resizeSection(ColumnCount() - 1, width);
}

int TListView::ColumnCount() const {
    return model_->columnCount(QModelIndex());
}

std::string TListView::ColumnCaption(int column) const {
    return column >= 0 && column < ColumnCount() ? FromQString(model_->Caption(column))
                                                 : std::string();
}

void TListView::SetColumnCaption(int column, const std::string& caption) {
    if (column >= 0 && column < ColumnCount()) {
        model_->SetCaption(column, ToQString(caption));
    }
}

void TListView::SetColumnAlignment(int column, TAlignment alignment) {
    if (column >= 0 && column < ColumnCount()) {
        model_->SetAlignment(column, HorizontalAlignment(alignment));
    }
}

int TListView::ColumnWidth(int column) const {
    return column >= 0 && column < ColumnCount()
               ? View(this)->horizontalHeader()->sectionSize(column)
               : 0;
}

void TListView::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < ColumnCount()) {
        View(this)->horizontalHeader()->resizeSection(column, width);
    }
}

int TListView::AddItem(const std::string& caption) {
    return model_->AddRow(ToQString(caption));
}

int TListView::ItemCount() const {
    return model_->rowCount(QModelIndex());
}

void TListView::Clear() {
    model_->ClearRows();
}

std::string TListView::Cell(int row, int column) const {
    return model_->Holds(row, column) ? FromQString(model_->Text(row, column)) : std::string();
}

void TListView::SetCell(int row, int column, const std::string& text) {
    if (model_->Holds(row, column)) {
        model_->SetText(row, column, ToQString(text));
    }
}

void TListView::SetGridLines(bool on) {
    View(this)->setShowGrid(on);
}

void TListView::SetMultiSelect(bool on) {
    View(this)->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
}

int TListView::ItemIndex() const {
    const QItemSelectionModel* selection = View(this)->selectionModel();
    int first = -1;
    // Selection ranges come in no set order, so the smallest top row is kept: ranges starting at
    // rows 5 and 2 give 2.
    for (const QItemSelectionRange& range : selection->selection()) {
        if (first < 0 || range.top() < first) {
            first = range.top();
        }
    }
    return first;
}

void TListView::SetItemIndex(int row) {
    QItemSelectionModel* selection = View(this)->selectionModel();
    if (row < 0 || row >= ItemCount()) {
        selection->clearSelection();
        return;
    }
    // ClearAndSelect with Rows drops any other selection, selects every column of the row and
    // makes it the current row.
    selection->setCurrentIndex(model_->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TListView::Selected(int row) const {
    return row >= 0 && row < ItemCount() &&
           View(this)->selectionModel()->isSelected(model_->index(row, 0));
}

void TListView::SetSelected(int row, bool selected) {
    if (row >= 0 && row < ItemCount()) {
        View(this)->selectionModel()->select(
            model_->index(row, 0),
            (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                QItemSelectionModel::Rows);
    }
}

int TListView::SelCount() const {
    // Because rows are selected whole, each selected row is counted once.
    return static_cast<int>(View(this)->selectionModel()->selectedRows().size());
}

int TListView::RowAt(int x, int y) const {
    const QWidget* viewport = View(this)->viewport();
    // Points over the header, or any other point outside the viewport, give -1 before rowAt is
    // asked.
    const QPoint at = QPoint(x, y) - viewport->pos();
    return viewport->rect().contains(at) ? View(this)->rowAt(at.y()) : -1;
}

int TListView::ColumnAt(int x) const {
    // Only the left edge is subtracted, because the header sits above the viewport and x alone
    // decides the column; columnAt gives -1 right of the last column.
    const int at = x - View(this)->viewport()->x();
    return at >= 0 ? View(this)->columnAt(at) : -1;
}

int TListView::HorzScrollPos() const {
    return View(this)->horizontalScrollBar()->value();
}

void TListView::SetHorzScrollPos(int position) {
    View(this)->horizontalScrollBar()->setValue(position);
}

void TListView::MakeVisible(int row) {
    if (row >= 0 && row < ItemCount()) {
        View(this)->scrollTo(model_->index(row, 0));
    }
}

TRect TListView::CellRect(int row, int column) const {
    if (!model_->Holds(row, column)) {
        return {};
    }
    // The whole cell, grid line included, as the positions count it.
    const QTableView* view = View(this);
    const QPoint origin = view->viewport()->pos();
    // columnViewportPosition is already shifted by the horizontal scroll, so a scrolled cell can
    // start left of the viewport.
    const int left = origin.x() + view->columnViewportPosition(column);
    const int top = origin.y() + view->rowViewportPosition(row);
    // The rectangle's right and bottom edges are its left and top edges plus the column's width
    // and the row's height.
    return Rect(left, top, left + view->columnWidth(column), top + view->rowHeight(row));
}
