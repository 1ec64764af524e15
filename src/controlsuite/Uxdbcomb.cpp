#include "controlsuite/Uxdbcomb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWheelEvent>
#include <QStylePainter>

#include "controlsuite/Uxstr.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {
QString displayOf(const QString &line)
{
    int pos = 1;
    return uxNextToken(line, QStringLiteral("\t"), pos);
}
QString valueOf(const QString &line)
{
    int pos = 1;
    uxNextToken(line, QStringLiteral("\t"), pos);
    if (pos <= 0)
        return QString();
    return uxNextToken(line, QStringLiteral("\t"), pos);
}
// The time stamp of the Enter that chose in the open list: the same key
// handed on to the combo once the list is closed has done its work.
constexpr const char *kEnterDaLista = "enterDaLista";

// Sees the open list's frame being shown, before the list takes the focus.
class TAbreSemEscolha : public QObject {
public:
    explicit TAbreSemEscolha(QComboBox *combo) : QObject(combo), combo_(combo) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Only these are looked at; the others come also while the combo is
        // being destroyed (its list's children leaving), when it is no longer
        // a combo to ask for its list.
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride)
            return false;
        QAbstractItemView *vista = combo_->view();
        // A current index set by hand, even none, is one the list keeps when
        // it takes the focus.
        if (objeto != vista && tipo == QEvent::Show && combo_->currentIndex() < 0)
            vista->setCurrentIndex(QModelIndex());
        // A box whose text was set by hand (emptied for a new record) or
        // typed keeps the line chosen before: the list opens on the line of
        // the text it shows (or the first that begins with it), so that the
        // arrows typed next count from there, as they do from what the clerk
        // sees.
        if (objeto != vista && tipo == QEvent::Show && combo_->isEditable() && combo_->currentIndex() >= 0
            && combo_->itemText(combo_->currentIndex()) != combo_->currentText()) {
            const QString texto = combo_->currentText();
            int linha = combo_->findText(texto, Qt::MatchExactly);
            if (linha < 0 && !texto.isEmpty())
                linha = combo_->findText(texto, Qt::MatchStartsWith);
            vista->setCurrentIndex(linha >= 0 ? combo_->model()->index(linha, combo_->modelColumn(), combo_->rootModelIndex())
                                              : QModelIndex());
        }
        if (objeto != vista && tipo == QEvent::Show)
            Alarga(static_cast<QWidget *>(objeto));
        // Enter with no line lit still takes the first, as it always did.
        if (objeto == vista && (tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride)) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !vista->currentIndex().isValid()
                && combo_->count() > 0)
                vista->setCurrentIndex(combo_->model()->index(0, combo_->modelColumn(), combo_->rootModelIndex()));
        }
        return false;
    }

private:
    // The open list is as wide as its longest line, within the screen: a code
    // list's lines are read whole, with no sideways bar. Qt makes it as wide
    // as the box.
    void Alarga(QWidget *moldura)
    {
        QAbstractItemView *vista = combo_->view();
        QAbstractItemModel *modelo = combo_->model();
        QStyleOptionViewItem opcao;
        opcao.initFrom(vista);
        opcao.font = vista->font();
        opcao.fontMetrics = vista->fontMetrics();
        int linha = 0;
        for (int i = 0; i < modelo->rowCount(combo_->rootModelIndex()); ++i) {
            const QModelIndex indice = modelo->index(i, combo_->modelColumn(), combo_->rootModelIndex());
            linha = qMax(linha, vista->itemDelegateForIndex(indice)->sizeHint(opcao, indice).width());
        }
        // What the frame around the lines takes, and the bar of a list longer
        // than what it shows.
        int volta = moldura->width() - vista->width() + 2 * vista->frameWidth();
        if (modelo->rowCount(combo_->rootModelIndex()) > combo_->maxVisibleItems())
            volta += vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista);
        const QScreen *tela = combo_->screen();
        const QRect livre = tela ? tela->availableGeometry() : QRect();
        int largura = linha + volta;
        if (!livre.isEmpty())
            largura = qMin(largura, livre.width());
        if (largura <= moldura->width())
            return;
        int x = moldura->x();
        if (!livre.isEmpty())
            x = qMax(livre.left(), qMin(x, livre.right() + 1 - largura));
        moldura->setGeometry(x, moldura->y(), largura, moldura->height());
    }

    QComboBox *combo_;
};

} // namespace

void uxAbreSemEscolha(QComboBox *combo)
{
    auto *filtro = new TAbreSemEscolha(combo);
    combo->view()->parentWidget()->installEventFilter(filtro);
    combo->view()->installEventFilter(filtro);
}

TuxDBCustomComboBox::TuxDBCustomComboBox(QWidget *parent) : QComboBox(parent)
{
    link_ = std::make_unique<TFieldDataLink>();
    link_->OnDataChange = [this] { DataChange(); };
    link_->OnUpdateData = [this] { UpdateData(); };
    link_->OnFocusRequest = [this] { setFocus(Qt::OtherFocusReason); };
    history_ = std::make_unique<TuxHistoryList>(this);
    setMaxVisibleItems(8);
    setInsertPolicy(QComboBox::NoInsert);
    SetStyle(csDropDown);
    connect(this, &QComboBox::activated, this, [this] {
        if (!filling_)
            uxShowException([this] { SetModified(); });
    });
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_ && OnChange)
            OnChange(this);
    });
    FocusGuard::instance().watch(this, [this](QWidget *) { return CheckExit(); });
    uxAbreSemEscolha(this);
}

TuxDBCustomComboBox::~TuxDBCustomComboBox()
{
    // No exit check may run on a half-destroyed control.
    FocusGuard::instance().unwatch(this);
    if (lineEdit())
        FocusGuard::instance().unwatch(lineEdit());
    link_->OnDataChange = nullptr;
    link_->OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}

void TuxDBCustomComboBox::SetDataSource(TDataSource *source)
{
    link_->SetDataSource(source);
}

void TuxDBCustomComboBox::SetDataField(const QString &name)
{
    link_->SetFieldName(name);
}

void TuxDBCustomComboBox::SetReadOnly(bool v)
{
    readOnly_ = v;
    link_->SetReadOnly(v);
    if (lineEdit())
        lineEdit()->setReadOnly(v);
}

void TuxDBCustomComboBox::SetStyle(TuxDBLookupComboStyle v)
{
    style_ = v;
    const QString t = currentText();
    filling_ = true;
    setEditable(v == csDropDown);
    if (QLineEdit *edit = lineEdit()) {
        edit->setReadOnly(readOnly_);
        if (!edit->property("tuxWatched").toBool()) {
            edit->setProperty("tuxWatched", true);
            connect(edit, &QLineEdit::textEdited, this, [this] { uxShowException([this] { SetModified(); }); });
            // The edit holds the focus of an editable combo: its exit is the combo's.
            edit->installEventFilter(this);
            FocusGuard::instance().watch(edit, [this](QWidget *) { return CheckExit(); });
        }
        setEditText(t);
        // Completion only when asked for (Qt's editable combos complete by default).
        SetShowMatchText(showMatchText_);
    }
    filling_ = false;
}

void TuxDBCustomComboBox::SetShowMatchText(bool v)
{
    showMatchText_ = v;
    if (!isEditable())
        return;
    if (!v) {
        setCompleter(nullptr);
    } else if (!completer()) {
        auto *c = new QCompleter(model(), this);
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::InlineCompletion);
        setCompleter(c);
    }
}

int TuxDBCustomComboBox::ListWidth() const
{
    if (dropDownWidth_ > 0)
        return dropDownWidth_;
    if (column1Width_ > 0)
        return column1Width_ * 3 / 2;
    return width();
}

void TuxDBCustomComboBox::SetMapList(bool v)
{
    mapList_ = v;
    FillDropDownList();
    DataChange();
}

void TuxDBCustomComboBox::SetItems(const QStringList &lines)
{
    items_ = lines;
    FillDropDownList();
    DataChange();
}

void TuxDBCustomComboBox::SetSorted(bool v)
{
    sorted_ = v;
    FillDropDownList();
}

int TuxDBCustomComboBox::firstItemRow() const
{
    return mruRows_;
}

int TuxDBCustomComboBox::ItemIndex() const
{
    const int row = currentIndex();
    if (row < 0)
        return -1;
    if (row >= firstItemRow())
        return row - firstItemRow();
    // A recent entry on top: the same line further down.
    const int below = findText(itemText(row), Qt::MatchFixedString);
    for (int r = firstItemRow(); r < count(); ++r)
        if (itemText(r).compare(itemText(row), Qt::CaseInsensitive) == 0)
            return r - firstItemRow();
    return below >= firstItemRow() ? below - firstItemRow() : -1;
}

void TuxDBCustomComboBox::selectRow(int row)
{
    filling_ = true;
    setCurrentIndex(row);
    if (row < 0 && isEditable())
        setEditText(QString());
    filling_ = false;
}

void TuxDBCustomComboBox::SetItemIndex(int index)
{
    const int lines = count() - firstItemRow();
    if (index == -1)
        selectRow(-1);
    else if (index >= 0 && index < lines)
        selectRow(firstItemRow() + index);
}

QString TuxDBCustomComboBox::MapValueToDisplay(const QString &value) const
{
    if (!mapList_ && !twoColumnDisplay_)
        return value;
    for (const QString &line : items_)
        if (valueOf(line) == value)
            return displayOf(line);
    return QString();
}

QString TuxDBCustomComboBox::MapDisplayToValue(const QString &text) const
{
    if (!mapList_ && !twoColumnDisplay_)
        return text;
    for (const QString &line : items_)
        if (displayOf(line).compare(text, Qt::CaseInsensitive) == 0)
            return valueOf(line);
    return mapList_ ? QString() : text;
}

namespace {

// Two columns in the list: the line, then what it maps to.
class TwoColumnDelegate : public QStyledItemDelegate {
public:
    explicit TwoColumnDelegate(TuxDBCustomComboBox *combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data(Qt::AccessibleDescriptionRole).toString() == QStringLiteral("separator")) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString first = opt.text;
        opt.text.clear();
        const QWidget *w = opt.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        const int col1 = combo_->Column1Width() > 0 ? combo_->Column1Width() : opt.rect.width() / 2;
        const QString second = combo_->MapList() ? combo_->MapDisplayToValue(first) : combo_->MapValueToDisplay(first);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = opt.rect.adjusted(3, 0, -3, 0);
        painter->drawText(QRect(r.left(), r.top(), col1 - 4, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(first, Qt::ElideRight, col1 - 4));
        painter->drawText(QRect(r.left() + col1, r.top(), r.width() - col1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          second);
        painter->restore();
    }

private:
    TuxDBCustomComboBox *combo_;
};

// Owner-drawn lines: an unselected line gets the list's colours first, then
// the screen's handler draws it; a handler that fails leaves the line as
// prepared. Other lines (the separator, or no handler) as the list draws them.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TuxDBCustomComboBox *combo, QAbstractItemDelegate *usual)
        : QStyledItemDelegate(combo), combo_(combo), usual_(usual)
    {
        usual_->setParent(this);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int line = index.row() - combo_->MRUCountShown();
        if (!combo_->OwnerDrawn() || line < 0
            || index.data(Qt::AccessibleDescriptionRole).toString() == QStringLiteral("separator")) {
            usual_->paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (!selected)
            painter->fillRect(option.rect, option.palette.color(QPalette::Base));
        else
            painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(combo_->font());
        try {
            combo_->OnDrawItem(combo_, *painter, line, option.rect,
                               (selected ? odSelected : 0) | (option.state & QStyle::State_HasFocus ? odFocused : 0));
        } catch (...) {
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return usual_->sizeHint(option, index);
    }

private:
    TuxDBCustomComboBox *combo_;
    QAbstractItemDelegate *usual_;
};

} // namespace

void TuxDBCustomComboBox::SetTwoColumnDisplay(bool v)
{
    twoColumnDisplay_ = v;
    SetDelegate();
    FillDropDownList();
}

void TuxDBCustomComboBox::SetOwnerDraw(TuxComboOwnerDraw v)
{
    ownerDraw_ = v;
    SetDelegate();
    update();
}

void TuxDBCustomComboBox::SetDelegate()
{
    QAbstractItemDelegate *usual =
        twoColumnDisplay_ ? static_cast<QAbstractItemDelegate *>(new TwoColumnDelegate(this)) : new QStyledItemDelegate(this);
    if (ownerDraw_ != odNone)
        view()->setItemDelegate(new OwnerDrawDelegate(this, usual));
    else
        view()->setItemDelegate(usual);
}

QString TuxDBCustomComboBox::GetStoredText() const
{
    const QString t = currentText();
    if (style_ == csDropDown && t.isEmpty())
        return QString();
    return MapDisplayToValue(t);
}

void TuxDBCustomComboBox::ShowValue(const QString &value)
{
    if (value == GetStoredText() && !(value.isEmpty() && mapList_) && currentIndex() >= 0)
        return;
    if (mapList_) {
        for (int i = 0; i < items_.size(); ++i) {
            if (valueOf(items_.at(i)) == value) {
                const QString display = displayOf(items_.at(i));
                int row = -1;
                for (int r = firstItemRow(); r < count(); ++r)
                    if (itemText(r).compare(display, Qt::CaseInsensitive) == 0) {
                        row = r;
                        break;
                    }
                selectRow(row);
                if (isEditable())
                    setEditText(display);
                return;
            }
        }
        selectRow(-1); // a value no line has shows an empty text
        return;
    }
    int row = -1;
    if (!value.isEmpty())
        for (int r = firstItemRow(); r < count(); ++r)
            if (itemText(r).compare(value, Qt::CaseInsensitive) == 0) {
                row = r;
                break;
            }
    selectRow(row);
    if (isEditable()) {
        filling_ = true;
        setEditText(value);
        filling_ = false;
    }
}

void TuxDBCustomComboBox::FillDropDownList()
{
    const QString keep = currentText();
    const int antes = currentIndex();
    // The list is rebuilt under the line shown: whoever follows the combo's
    // changes hears of it only when the line shown ends up another one, never
    // of the empty moment in between.
    {
        const QSignalBlocker silencio(this);
        filling_ = true;
        clear();
        mruRows_ = 0;
        QStringList lines;
        for (const QString &line : items_) {
            if (mapList_) {
                lines.append(displayOf(line));
            } else {
                const QString v = valueOf(line);
                lines.append(v.isEmpty() ? displayOf(line) : v);
            }
        }
        if (history_->Enabled())
            history_->LoadInto(lines);
        if (sorted_)
            lines.sort(Qt::CaseInsensitive);
        const int mru = history_->MRUCount();
        if (mru > 0) {
            const QStringList &entries = history_->Entries();
            for (int i = 0; i < mru; ++i)
                addItem(entries.at(entries.size() - 1 - i));
            insertSeparator(mru);
            mruRows_ = mru + 1;
        }
        addItems(lines);
        filling_ = false;
        // The text shown stays.
        int row = -1;
        if (!keep.isEmpty())
            for (int r = firstItemRow(); r < count(); ++r)
                if (itemText(r).compare(keep, Qt::CaseInsensitive) == 0) {
                    row = r;
                    break;
                }
        selectRow(row);
        if (isEditable()) {
            filling_ = true;
            setEditText(keep);
            filling_ = false;
        }
    }
    // Still a fill for the combo's own change event.
    filling_ = true;
    if (currentIndex() != antes)
        emit currentIndexChanged(currentIndex());
    if (currentText() != keep)
        emit currentTextChanged(currentText());
    filling_ = false;
}

void TuxDBCustomComboBox::AddHistoryItem(const QString &text, bool moveToEnd)
{
    QString t = text;
    uxTrimTrailingSet(t, QStringLiteral("\t "));
    if (t.isEmpty())
        return;
    QStringList &entries = history_->Entries();
    const bool known = entries.contains(t, Qt::CaseInsensitive);
    if (!known && OnAddHistoryItem) {
        bool accept = true;
        OnAddHistoryItem(this, t, accept);
        if (!accept)
            return;
    }
    if (moveToEnd) {
        for (int i = int(entries.size()) - 1; i >= 0; --i)
            if (entries.at(i).compare(t, Qt::CaseInsensitive) == 0)
                entries.removeAt(i);
        entries.append(t);
    } else if (!known) {
        entries.append(t);
    }
    bool listed = false;
    for (int r = firstItemRow(); r < count(); ++r)
        if (itemText(r).compare(t, Qt::CaseInsensitive) == 0)
            listed = true;
    if (!listed) {
        filling_ = true;
        const QString keep = currentText();
        addItem(t);
        if (isEditable())
            setEditText(keep);
        filling_ = false;
    }
}

void TuxDBCustomComboBox::DeleteHistoryItem(const QString &text, bool fromHistory)
{
    if (fromHistory) {
        QStringList &entries = history_->Entries();
        for (int i = int(entries.size()) - 1; i >= 0; --i)
            if (entries.at(i).compare(text, Qt::CaseInsensitive) == 0)
                entries.removeAt(i);
    }
    filling_ = true;
    for (int n = 0; n < 2; ++n) {
        const int row = findText(text, Qt::MatchFixedString);
        if (row < 0)
            break;
        removeItem(row);
    }
    filling_ = false;
}

void TuxDBCustomComboBox::ClearHistory()
{
    history_->Entries().clear();
    history_->Save();
}

bool TuxDBCustomComboBox::BeginEdit()
{
    TDataSource *s = link_->DataSource();
    if (s && !s->AutoEdit() && s->State() != dsEdit && s->State() != dsInsert)
        return false;
    if (Field())
        return link_->Edit();
    return !readOnly_;
}

void TuxDBCustomComboBox::SetModified()
{
    if (Field()) {
        if (Field()->ReadOnly() || link_->ReadOnly())
            return;
        // Starting the edit re-reads the record: the choice just made stays.
        const int row = currentIndex();
        const QString text = currentText();
        if (!BeginEdit())
            return;
        if (currentIndex() != row || currentText() != text) {
            selectRow(row);
            if (isEditable()) {
                filling_ = true;
                setEditText(text);
                filling_ = false;
            }
        }
        link_->Modified();
    }
    modified_ = true;
}

void TuxDBCustomComboBox::DataChange()
{
    TField *f = Field();
    if (!f) {
        if (link_->DataSource())
            ShowValue(QString());
        return;
    }
    ShowValue(mapList_ ? f->AsString() : f->DisplayText());
    modified_ = false;
}

void TuxDBCustomComboBox::UpdateData()
{
    TField *f = Field();
    if (!f || !modified_ || ReadOnly())
        return;
    if (!link_->Editing() && !f->Calculated() && !f->Lookup())
        return;
    const QString stored = GetStoredText();
    if (stored.isEmpty() && f->DataType() != ftString)
        f->Clear();
    else
        f->SetAsString(stored);
}

bool TuxDBCustomComboBox::CheckExit()
{
    if (dropped_)
        hidePopup();
    if (Field())
        link_->UpdateRecord(); // a refusal reaches the focus guard, which keeps the focus
    if (history_->Enabled() && modified_) {
        AddHistoryItem(currentText(), true);
        history_->Save();
    }
    if (!Field())
        modified_ = false;
    FocusGuard::instance().afterLeaving([combo = QPointer<TuxDBCustomComboBox>(this)] {
        if (combo)
            combo->entered_ = false;
    });
    return true;
}

void TuxDBCustomComboBox::SetDroppedDown(bool value)
{
    if (value && !dropped_)
        showPopup();
    else if (!value && dropped_)
        hidePopup();
}

void TuxDBCustomComboBox::wheelEvent(QWheelEvent *e)
{
    if (ReadOnly()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

void TuxDBCustomComboBox::showPopup()
{
    if (dropped_ || ReadOnly())
        return;
    if (OnDropDown)
        OnDropDown(this);
    if (disableDropDownList_)
        return;
    FillDropDownList();
    textBeforeDropDown_ = currentText();
    dropped_ = true;
    view()->setMinimumWidth(ListWidth());
    view()->removeEventFilter(this);
    view()->installEventFilter(this);
    QComboBox::showPopup();
}

void TuxDBCustomComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (!dropped_)
        return;
    dropped_ = false;
    uxShowException([this] { closeUp(); });
}

void TuxDBCustomComboBox::closeUp()
{
    if (currentText() != textBeforeDropDown_) {
        SetModified();
        if (history_->Enabled() && modified_) {
            AddHistoryItem(currentText(), true);
            history_->Save();
        }
    }
    if (OnCloseUp)
        OnCloseUp(this, true);
}

void TuxDBCustomComboBox::keyPressEvent(QKeyEvent *e)
{
    uxShowException([&] { keyPress(e); });
}

void TuxDBCustomComboBox::keyPress(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Enter in the open list chose and closed it; the same key is not also
    // the window's (a dialog's default button, its move to the next field).
    const quint64 enterDaLista = property(kEnterDaLista).toULongLong();
    setProperty(kEnterDaLista, QVariant());
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterDaLista != 0 && e->timestamp() == enterDaLista) {
        e->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && history_->Enabled())
        AddHistoryItem(currentText(), true);
    if (allowClearKey_ && (key == Qt::Key_Delete || key == Qt::Key_Backspace) && style_ == csDropDownList) {
        if (!ReadOnly() && BeginEdit()) {
            SetItemIndex(-1);
            SetModified();
        }
        e->accept();
        return;
    }
    // A read-only combo keeps its choice: no typing, no stepping through the list.
    const bool stepping = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                          key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_F4;
    if (ReadOnly() && ((!e->text().isEmpty() && e->text().at(0).isPrint()) || stepping || key == Qt::Key_Delete ||
                       key == Qt::Key_Backspace)) {
        e->accept();
        return;
    }
    // The space bar is a character of the list's search, not a way to open
    // it: a name typed ahead into a list must not drop it down.
    if (key == Qt::Key_Space && !isEditable() && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        e->accept();
        return;
    }
    const bool editingKey = key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                            (!e->text().isEmpty() && e->text().at(0).isPrint());
    QComboBox::keyPressEvent(e);
    if (editingKey && autoDropDown_ && !dropped_ && !alt && style_ == csDropDown)
        showPopup();
}

bool TuxDBCustomComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // The list takes its Enter as early as the shortcut stage, and the same
    // key then comes to the combo as a press.
    if (watched == view() && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            setProperty(kEnterDaLista, QVariant::fromValue(tecla->timestamp()));
    }
    if (watched == lineEdit() && event->type() == QEvent::FocusIn)
        enter();
    return QComboBox::eventFilter(watched, event);
}

void TuxDBCustomComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    enter();
}

void TuxDBCustomComboBox::enter()
{
    if (entered_)
        return;
    entered_ = true;
    if (history_->Enabled())
        FillDropDownList();
}

void TuxDBCustomComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
}

void TuxDBCustomComboBox::SetButtonGlyph(const QPixmap &glyph)
{
    buttonGlyph_ = glyph;
    update();
}

void TuxDBCustomComboBox::paintEvent(QPaintEvent *event)
{
    if (OwnerDrawn() && !isEditable()) {
        // The frame and button as usual, the chosen line by the handler.
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect area = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        p.fillRect(area, palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
        p.save();
        p.setClipRect(area);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        try {
            OnDrawItem(this, p, ItemIndex(), area, odComboBoxEdit | (hasFocus() ? odFocused : 0));
        } catch (...) {
        }
        p.restore();
        return;
    }
    if (buttonGlyph_.isNull()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.subControls &= ~QStyle::SC_ComboBoxArrow;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The glyph where the arrow would be, in its disabled form when disabled.
    QStyleOptionComboBox arrowOpt;
    initStyleOption(&arrowOpt);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &arrowOpt, QStyle::SC_ComboBoxArrow, this);
    const QIcon icon(buttonGlyph_);
    const QPixmap shown =
        icon.pixmap(buttonGlyph_.deviceIndependentSize().toSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QSize size = shown.deviceIndependentSize().toSize();
    p.drawPixmap(QPoint(arrow.x() + (arrow.width() - size.width()) / 2, arrow.y() + (arrow.height() - size.height()) / 2),
                 shown);
    if (!isEditable())
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
