/*
 * Builds a rich text editor window around a second editor, and opens it on behalf of a rich text
 * control. OpenEditorWindow copies the control's settings into the inner editor, calls FormShow to
 * load the content and trim the bars, runs the window modally and takes changed text back when the
 * window was accepted. Menu items and buttons are kept in maps by object name, and those maps are
 * how they are later captioned, hidden, enabled and checked. Commands run through Guard, which
 * shows errors and then calls RefreshControls, so the controls follow the editor's state. Closing
 * goes through done(), which may turn a rejection into an acceptance.
 */
#include "controlsuite/uxricheditform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "controlsuite/Uxcommon.h"
#include "controlsuite/Uxdbcomb.h"
#include "controlsuite/Uxintl.h"
#include "controlsuite/uxpagesetup.h"
#include "controlsuite/uxrichedit.h"
#include "controlsuite/uxrichmeasure.h"
#include "controlsuite/uxruler.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageService.h"
#include "platform/os/ErroSistema.h"

namespace {

// The bars' pictures, drawn here: the suite has no pictures of its own.
QIcon glyph(const QString &text, bool bold = false, bool italic = false, bool underline = false)
{
    // A new QPixmap has undefined content, so it is filled with transparency before the letter is
    // drawn centred in it.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Small line drawings for the commands that have no letter.
QIcon drawnGlyph(const QString &kind)
{
    // A kind that matches no branch gives a fully transparent icon. Within a branch later shapes
    // cover earlier ones, so the order of the drawRect calls is part of the picture.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    if (kind == QLatin1String("print")) {
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        // Drawn last so that the white sheet, from y 10 down, covers the lower edge of the grey
        // body, which spans y 6 to 12.
        p.drawRect(4, 10, 8, 5);
    } else if (kind == QLatin1String("copy")) {
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 10);
        p.drawRect(6, 5, 8, 10);
    } else if (kind == QLatin1String("paste")) {
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(2, 2, 10, 13);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        p.drawRect(5, 1, 4, 2);
    } else if (kind == QLatin1String("find")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    } else if (kind == QLatin1String("spell")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(QPointF(2, 9), QPointF(6, 13));
        p.drawLine(QPointF(6, 13), QPointF(14, 3));
    }
    return QIcon(pm);
}

// Draws five text lines, the odd ones shorter unless the alignment is justify, and shifts the
// short ones to show the alignment. Any value other than centre, right or justify is drawn as
// left.
QIcon alignGlyph(int alignment)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    for (int i = 0; i < 5; ++i) {
        // The integer division adds a pixel on every second line: i = 0 to 4 gives y = 3, 5, 8,
        // 10, 13.
        const int y = 3 + i * 2 + (i > 0 ? i : 0) / 2;
        const int len = (alignment == TuxParagraphFormat::paJustify || i % 2 == 0) ? 12 : 8;
        // The lines lie in a field 12 pixels wide that starts at x = 2. A short line of 8 starts
        // at 2 for left, 2 + (12 - 8) / 2 = 4 for centre and 14 - 8 = 6 for right.
        int x = 2;
        if (alignment == TuxParagraphFormat::paCenter)
            x = 2 + (12 - len) / 2;
        else if (alignment == TuxParagraphFormat::paRight)
            x = 14 - len;
        p.drawLine(x, y, x + len - 1, y);
    }
    return QIcon(pm);
}

QIcon swatch(const QColor &c)
{
    QPixmap pm(40, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(c);
    // A one-pixel outline reaches one pixel past the given width and height, so 39 by 13 fills the
    // 40 by 14 picture exactly.
    p.drawRect(0, 0, 39, 13);
    return QIcon(pm);
}

// Gives the part of a hint after the first bar: "Cut|Cuts the selection" gives "Cuts the
// selection". A hint with no bar is used whole, both here and in hintShort.
QString hintLong(const QString &hint)
{
    const int bar = int(hint.indexOf(QLatin1Char('|')));
    return bar < 0 ? hint : hint.mid(bar + 1).trimmed();
}

// Gives the part before the first bar, "Cut" in the same example. Both helpers split at the first
// bar, so a second bar stays in the long part.
QString hintShort(const QString &hint)
{
    const int bar = int(hint.indexOf(QLatin1Char('|')));
    return bar < 0 ? hint : hint.left(bar).trimmed();
}

QFrame *separator(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// Creates all the widgets and connections but leaves the captions and hints empty and all four
// bars on. FormShow must run before the window is displayed, to load the content and apply the
// options.
TuxRichEditForm::TuxRichEditForm(TuxCustomRichEdit *source, QWidget *parent) : QDialog(parent), source_(source)
{
    setObjectName(QStringLiteral("TuxRichEditForm"));
    setWindowTitle(QStringLiteral("Edit Rich Text"));
    setSizeGripEnabled(true);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    main->setMenuBar(menuBar_);

    // The source makes the inner editor through its own NewInstance, so the source decides its
    // class; FormShow tests that class before it keeps the spelling commands. The editor is made
    // this early because the ruler and the signal connections below need it.
    edit_ = source->NewInstance(this);
    edit_->setObjectName(QStringLiteral("RichEdit1"));

    // ---- menus ----
    auto menu = [this](const QString &name) {
        // The top-level menu's own action is registered under the menu's name too, so FormShow can
        // caption, hide or look up "File1" just as it does an item.
        QMenu *m = menuBar_->addMenu(QString());
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        menus_.insert(name, m);
        actions_.insert(name, m->menuAction());
        return m;
    };
    QMenu *file = menu(QStringLiteral("File1"));
    AddItem(file, QStringLiteral("Load1"), {}, {}, [this] { LoadClick(); });
    AddItem(file, QStringLiteral("SaveAs1"), {}, {}, [this] { SaveAsClick(); });
    // Ctrl+S does not write a file: it closes the window as accepted, and OpenEditorWindow then
    // takes the text back into the source.
    AddItem(file, QStringLiteral("SaveExit1"), {}, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveExitClick(); });
    // The two File menu separators are registered by name because FormShow hides them when the
    // items around them are gone.
    actions_.insert(QStringLiteral("FileSep1"), file->addSeparator());
    AddItem(file, QStringLiteral("Print1"), {}, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintClick(); });
    AddItem(file, QStringLiteral("PageSetup1"), {}, {}, [this] { PageSetupClick(); });
    actions_.insert(QStringLiteral("FileSep2"), file->addSeparator());
    AddItem(file, QStringLiteral("Exit1"), {}, {}, [this] { ExitClick(); });

    QMenu *editMenu = menu(QStringLiteral("Edit1"));
    // The clipboard can change without any signal from the editor, so the state of Paste and the
    // other items is worked out again just before the menu opens.
    connect(editMenu, &QMenu::aboutToShow, this, &TuxRichEditForm::RefreshControls);
    // One Ctrl+Z is one undo: the menu item's shortcut only.
    AddItem(editMenu, QStringLiteral("Undo1"), {}, QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { edit_->undo(); });
    AddItem(editMenu, QStringLiteral("Redo1"), {}, QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { edit_->redo(); });
    editMenu->addSeparator();
    AddItem(editMenu, QStringLiteral("Cut1"), {}, QKeySequence(Qt::CTRL | Qt::Key_X), [this] { edit_->cut(); });
    AddItem(editMenu, QStringLiteral("Copy1"), {}, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { edit_->copy(); });
    AddItem(editMenu, QStringLiteral("Paste1"), {}, QKeySequence(Qt::CTRL | Qt::Key_V), [this] { edit_->paste(); });
    // Removes the selected text only; the rest of the document stays.
    AddItem(editMenu, QStringLiteral("Clear1"), {}, {}, [this] { edit_->textCursor().removeSelectedText(); });
    AddItem(editMenu, QStringLiteral("SelectAll1"), {}, QKeySequence(Qt::CTRL | Qt::Key_A), [this] { edit_->selectAll(); });
    editMenu->addSeparator();
    AddItem(editMenu, QStringLiteral("Find1"), {}, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { edit_->ShowFindDialog(); });
    AddItem(editMenu, QStringLiteral("FindNext1"), {}, QKeySequence(Qt::Key_F3), [this] { FindNextClick(); });
    AddItem(editMenu, QStringLiteral("Replace1"), {}, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { edit_->ShowReplaceDialog(); });

    QMenu *view = menu(QStringLiteral("View1"));
    for (const char *bar : {"Toolbar1", "FormatBar1", "StatusBar1", "Ruler1"}) {
        const QString name = QString::fromLatin1(bar);
        // The name is captured by value, since the lambda runs long after this loop has ended.
        QAction *a = AddItem(view, name, {}, {}, [this, name] { ToggleBar(name); });
        a->setCheckable(true);
        a->setChecked(true);
    }
    QMenu *insert = menu(QStringLiteral("Insert1"));
    AddItem(insert, QStringLiteral("InsertObject1"), {}, {}, [this] { edit_->InsertOleObject(); });
    QMenu *format = menu(QStringLiteral("Format1"));
    AddItem(format, QStringLiteral("Font1"), {}, {}, [this] {
        edit_->ShowFontDialog();
        RefreshControls();
    });
    // The item toggles its own check mark when triggered, but Guard's refresh then sets the mark
    // from the paragraph's real format.
    AddItem(format, QStringLiteral("BulletStyle1"), {}, {}, [this] { BulletButtonClick(); })->setCheckable(true);
    AddItem(format, QStringLiteral("Paragraph1"), {}, {}, [this] {
        if (edit_->ShowParagraphDialog())
            ruler_->PositionMarks();
    });
    AddItem(format, QStringLiteral("Tabs1"), {}, {}, [this] { edit_->ShowTabDialog(); });
    QMenu *tools = menu(QStringLiteral("Tools1"));
    AddItem(tools, QStringLiteral("Spelling1"), {}, {}, [this] { edit_->SpellCheck(); });

    // ---- tool bar ----
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    auto *tb = new QHBoxLayout(toolbar_);
    tb->setContentsMargins(6, 1, 6, 1);
    tb->setSpacing(1);
    const QStyle *st = style();
    AddButton(toolbar_, QStringLiteral("NewButton"), st->standardIcon(QStyle::SP_FileIcon), [this] { NewButtonClick(); });
    AddButton(toolbar_, QStringLiteral("LoadButton1"), st->standardIcon(QStyle::SP_DialogOpenButton), [this] { LoadClick(); });
    AddButton(toolbar_, QStringLiteral("SaveAsButton"), st->standardIcon(QStyle::SP_DialogSaveButton), [this] { SaveAsClick(); });
    AddButton(toolbar_, QStringLiteral("PrintButton"), drawnGlyph(QStringLiteral("print")), [this] { PrintClick(); });
    tb->addWidget(separator(toolbar_, QStringLiteral("Bevel1")));
    AddButton(toolbar_, QStringLiteral("FindButton"), drawnGlyph(QStringLiteral("find")), [this] { edit_->ShowFindDialog(); });
    AddButton(toolbar_, QStringLiteral("SpellButton"), drawnGlyph(QStringLiteral("spell")), [this] { edit_->SpellCheck(); });
    tb->addWidget(separator(toolbar_, QStringLiteral("ToolbarBevel1")));
    AddButton(toolbar_, QStringLiteral("CutButton"), glyph(QStringLiteral("✂")), [this] { edit_->cut(); });
    AddButton(toolbar_, QStringLiteral("CopyButton"), drawnGlyph(QStringLiteral("copy")), [this] { edit_->copy(); });
    AddButton(toolbar_, QStringLiteral("PasteButton"), drawnGlyph(QStringLiteral("paste")), [this] { edit_->paste(); });
    tb->addWidget(separator(toolbar_, QStringLiteral("Bevel2")));
    AddButton(toolbar_, QStringLiteral("UndoButton"), glyph(QStringLiteral("↶")), [this] { edit_->undo(); });
    AddButton(toolbar_, QStringLiteral("RedoButton"), glyph(QStringLiteral("↷")), [this] { edit_->redo(); });
    tb->addStretch(1);
    // These two start hidden, and FormShow's hide helper can only take controls away, never bring
    // them back, so its options do not make them appear.
    buttons_.value(QStringLiteral("LoadButton1"))->hide();
    buttons_.value(QStringLiteral("SaveAsButton"))->hide();
    main->addWidget(toolbar_);

    // ---- format bar ----
    formatBar_ = new QWidget(this);
    formatBar_->setObjectName(QStringLiteral("FormatBar"));
    auto *fb = new QHBoxLayout(formatBar_);
    fb->setContentsMargins(6, 1, 6, 1);
    fb->setSpacing(1);
    fontName_ = new TuxDBComboBox(formatBar_);
    fontName_->setObjectName(QStringLiteral("FontNameCombo"));
    fontName_->SetSorted(true);
    fontName_->SetDropDownCount(20);
    fontName_->setMinimumWidth(uxScaleFrom96Dpi(241, logicalDpiX()));
    fb->addWidget(fontName_);
    fontSize_ = new TuxDBComboBox(formatBar_);
    fontSize_->setObjectName(QStringLiteral("FontSizeCombo"));
    fontSize_->SetDropDownCount(8);
    fontSize_->SetItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                         QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                         QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                         QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    fontSize_->setMinimumWidth(uxScaleFrom96Dpi(50, logicalDpiX()));
    fb->addWidget(fontSize_);
    fb->addSpacing(6);
    // QComboBox sends textActivated only when the user picks an entry. RefreshControls can
    // therefore set the shown font and size without applying them to the text again.
    connect(fontName_, &QComboBox::textActivated, this, [this](const QString &t) { FontNameChosen(t); });
    connect(fontSize_, &QComboBox::textActivated, this, [this](const QString &t) { FontSizeChosen(t); });
    // The numbers 0, 1 and 2 index the button names in StyleButtonClick and are also passed on as
    // the effect, so the two places must stay in step.
    AddButton(formatBar_, QStringLiteral("BoldButton"), glyph(QStringLiteral("B"), true), [this] { StyleButtonClick(0); }, true);
    AddButton(formatBar_, QStringLiteral("ItalicButton"), glyph(QStringLiteral("I"), false, true), [this] { StyleButtonClick(1); }, true);
    AddButton(formatBar_, QStringLiteral("UnderlineButton"), glyph(QStringLiteral("U"), false, false, true),
              [this] { StyleButtonClick(2); }, true);
    // The command is empty, so AddButton connects nothing; a press only opens the colour menu
    // attached below.
    QToolButton *color = AddButton(formatBar_, QStringLiteral("ColorButton"), glyph(QStringLiteral("A")), {});
    colorMenu_ = new QMenu(this);
    colorMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char *name;
        QRgb bgr; // the colour value as the suite stores it: blue, green, red
    } colours[] = {{"Black", 0},          {"Maroon", 128},        {"Green", 32768},       {"Olive", 32896},
                   {"Navy", 8388608},     {"Purple", 8388736},    {"Teal", 8421376},      {"Gray", 8421504},
                   {"Silver", 12632256},  {"Red", 255},           {"Lime", 65280},        {"Yellow", 65535},
                   {"Blue", 16711680},    {"Fuchsia", 16711935},  {"Aqua", 16776960},     {"White", 16777215}};
    for (const auto &c : colours) {
        // The low byte is red and the third byte is blue. Navy is 8388608 = 0x800000, which gives
        // red 0, green 0, blue 128; Olive is 32896 = 0x8080, which gives red 128, green 128, blue
        // 0.
        const QColor rgb(int(c.bgr & 0xFF), int((c.bgr >> 8) & 0xFF), int((c.bgr >> 16) & 0xFF));
        QAction *a = colorMenu_->addAction(swatch(rgb), QString::fromLatin1(c.name));
        // ColorChosen wraps itself in Guard, so the menu actions can be connected to it directly
        // without AddItem.
        connect(a, &QAction::triggered, this, [this, rgb] { ColorChosen(rgb); });
    }
    QAction *automatic = colorMenu_->addAction(QStringLiteral("Automatic"));
    automatic->setObjectName(QStringLiteral("Automatic"));
    // The lambda reads automaticColor_ when it is clicked, not now, because FormShow sets the
    // member later.
    connect(automatic, &QAction::triggered, this, [this] { ColorChosen(automaticColor_); });
    // QToolButton does not take ownership of its menu; the menu is deleted with the form, its
    // parent.
    color->setMenu(colorMenu_);
    color->setPopupMode(QToolButton::InstantPopup);
    fb->addWidget(separator(formatBar_, QStringLiteral("Bevel3")));
    const struct {
        const char *name;
        int alignment;
    } aligns[] = {{"LeftButton", TuxParagraphFormat::paLeft},
                  {"CenterButton", TuxParagraphFormat::paCenter},
                  {"RightButton", TuxParagraphFormat::paRight},
                  {"JustifyButton", TuxParagraphFormat::paJustify}};
    for (const auto &a : aligns) {
        // Copied to a local so the lambda holds the value itself; the array is gone once the
        // constructor returns.
        const int alignment = a.alignment;
        AddButton(formatBar_, QString::fromLatin1(a.name), alignGlyph(alignment), [this, alignment] { AlignButtonClick(alignment); },
                  true);
    }
    fb->addWidget(separator(formatBar_, QStringLiteral("Bevel4")));
    AddButton(formatBar_, QStringLiteral("BulletButton"), glyph(QStringLiteral("•")), [this] { BulletButtonClick(); }, true);
    AddButton(formatBar_, QStringLiteral("HighlightButton"), glyph(QStringLiteral("H")), [this] { HighlightButtonClick(); }, true);
    fb->addStretch(1);
    main->addWidget(formatBar_);

    // ---- ruler, text, status bar ----
    ruler_ = new TuxRulerPanel(this, edit_);
    // The ruler spans the window (less 8 pixels) unless it shows the paper's width.
    auto *rulerRow = new QHBoxLayout;
    rulerRow->setContentsMargins(0, 0, 8, 0);
    rulerRow->addWidget(ruler_, 1);
    rulerRow->addStretch(0);
    main->addLayout(rulerRow);
    main->addWidget(edit_, 1);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    // The dialog already has its own size grip, switched on above, so the status bar's is switched
    // off to avoid a second one.
    statusBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(statusBar_);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    // The first panel takes all the spare width and shows the hint text that event() receives. The
    // other three are permanent widgets, which QStatusBar keeps at the right-hand end.
    statusBar_->addWidget(panels_[0], 1);
    panels_[1]->setMinimumWidth(uxScaleFrom96Dpi(32, logicalDpiX()));
    panels_[2]->setMinimumWidth(uxScaleFrom96Dpi(32, logicalDpiX()));
    panels_[3]->setMinimumWidth(uxScaleFrom96Dpi(18, logicalDpiX()));
    statusBar_->addPermanentWidget(panels_[1]);
    statusBar_->addPermanentWidget(panels_[2]);
    statusBar_->addPermanentWidget(panels_[3]);
    main->addWidget(statusBar_);

    // Both signals are needed: moving the caret with nothing selected does not send
    // selectionChanged, and a selection can change, as when it is dropped, without the caret
    // moving.
    connect(edit_, &QTextEdit::cursorPositionChanged, this, &TuxRichEditForm::RichEdit1SelectionChange);
    connect(edit_, &QTextEdit::selectionChanged, this, &TuxRichEditForm::RichEdit1SelectionChange);
    // Lets eventFilter see Escape and the Ctrl letters before the editor handles them itself.
    edit_->installEventFilter(this);
    setMinimumSize(uxScaleFrom96Dpi(400, logicalDpiX()), uxScaleFrom96Dpi(300, logicalDpiY()));
    resize(uxScaleFrom96Dpi(610, logicalDpiX()), uxScaleFrom96Dpi(455, logicalDpiY()));
}

TuxRichEditForm::~TuxRichEditForm() = default;

// Adds one item, owned by its menu, whose command runs inside Guard. The name is both the object
// name and the key in actions_, so it must be unique: a second item of the same name would replace
// the first in the map.
QAction *TuxRichEditForm::AddItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &key,
                                  std::function<void()> command)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // active while the menu is closed
    }
    connect(a, &QAction::triggered, this, [this, command] { Guard(command); });
    actions_.insert(name, a);
    return a;
}

// Adds one button to a bar, which must already have its layout, because the button is put into it
// without a check. The name is the key in buttons_, and an empty command leaves the button
// unconnected.
QToolButton *TuxRichEditForm::AddButton(QWidget *bar, const QString &name, const QIcon &icon, std::function<void()> command,
                                        bool checkable)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    // Clicking a button must not take the focus from the text, so that typing can go on where it
    // was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(uxScaleFrom96Dpi(23, logicalDpiX()), uxScaleFrom96Dpi(22, logicalDpiY()));
    if (command)
        connect(b, &QToolButton::clicked, this, [this, command] { Guard(command); });
    bar->layout()->addWidget(b);
    buttons_.insert(name, b);
    return b;
}

// Runs a command and shows any standard exception as a message box, so that it does not travel on
// through Qt's event loop. A conversion error is shown with its own message, the others with the
// text from TextoExcecao; exceptions of other types pass through.
void TuxRichEditForm::Guard(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EConvertError &e) {
        MessageService::instance().show(e.Message(), windowTitle(), MessageService::IconError);
    } catch (const std::exception &e) {
        MessageService::instance().show(errosistema::TextoExcecao(e), windowTitle(), MessageService::IconError);
    }
    // Runs after success and failure alike. A command may have closed the window by now, but the
    // form still exists, because OpenEditorWindow deletes it only after exec() has returned.
    RefreshControls();
}

// Asks the inner editor, not the source. OpenEditorWindow hands the source's effective read-only
// state to the inner editor before FormShow first relies on it.
bool TuxRichEditForm::Editable() const
{
    return !edit_->EffectiveReadOnly();
}

// Prepares the window for one showing. OpenEditorWindow calls it by hand before exec(), after
// copying the settings, because the options, palette, edit width, OLE options, read-only state and
// init handler are all read here from the inner editor.
void TuxRichEditForm::FormShow()
{
    const TuxRichEditMenuLabels *m = uxDefaultIntl()->RichEdit()->MenuLabels();
    // Remembers the editor's normal text colour for the "Automatic" entry. It depends on the
    // palette, which OpenEditorWindow may have replaced just before.
    automaticColor_ = edit_->palette().color(QPalette::Text);
    // The content, without marking the source changed.
    const bool sourceModified = source_->Modified();
    edit_->LoadFromBytes(source_->SaveToBytes());
    source_->SetModified(sourceModified);
    edit_->SetGutterWidth(6);
    QStringList faces = QFontDatabase::families();
    // When the text is laid out for the printer, only scalable fonts are offered and the bitmap
    // ones are left out.
    if (edit_->EditWidth() == rewPrinterSize) {
        QStringList scalable;
        for (const QString &f : faces)
            if (QFontDatabase::isScalable(f))
                scalable << f;
        faces = scalable;
    }
    fontName_->SetItems(faces);
    // Comes after the load so that only the user's own edits count as changes. done() asks its
    // question, and OpenEditorWindow writes the text back, on the strength of this flag.
    edit_->SetModified(false);

    TuxRichEditOptions options = edit_->EditorOptions();
    const bool ro = !Editable();
    // A read-only window loses the commands and bars for changing, saving and loading text. The
    // print and page setup options are not in the mask, so those commands stay if they were on.
    if (ro)
        options &= ~(uxBit(reoShowLoad) | uxBit(reoShowSaveAs) | uxBit(reoShowSaveExit) | uxBit(reoShowFormatBar) |
                     uxBit(reoShowToolBar) | uxBit(reoShowStatusBar) | uxBit(reoShowRuler) | uxBit(reoShowSpellCheck));
    // The spelling commands stay only if the inner editor is of this class or derived from it,
    // whatever the option says.
    if (!uxInheritsFromClassName(edit_, QStringLiteral("TuxDBRichEditMSWord")))
        options &= ~uxBit(reoShowSpellCheck);
    // The reduced options are stored in the inner editor only; the source keeps its own. SetHints
    // and eventFilter read them from the editor later.
    edit_->SetEditorOptions(options);
    // Holds a copy of the options, so it has to be made after the last bit has been cleared.
    auto has = [options](int o) { return (options & uxBit(o)) != 0; };
    // Hides the action and the button of that name, whichever exist. A name found in neither map
    // is passed over, so one helper serves menus, items, separators and buttons.
    auto hide = [this](const QString &name, bool keep) {
        if (keep)
            return;
        if (QAction *a = actions_.value(name))
            a->setVisible(false);
        if (QToolButton *b = buttons_.value(name))
            b->hide();
    };
    hide(QStringLiteral("Load1"), has(reoShowLoad));
    hide(QStringLiteral("LoadButton1"), has(reoShowLoad));
    hide(QStringLiteral("SaveAs1"), has(reoShowSaveAs));
    hide(QStringLiteral("SaveAsButton"), has(reoShowSaveAs));
    hide(QStringLiteral("Print1"), has(reoShowPrint));
    hide(QStringLiteral("PrintButton"), has(reoShowPrint));
    const bool spell = has(reoShowSpellCheck) && !ro;
    hide(QStringLiteral("Tools1"), spell);
    hide(QStringLiteral("Spelling1"), spell);
    hide(QStringLiteral("SpellButton"), spell);
    hide(QStringLiteral("JustifyButton"), has(reoShowJustifyButton) && !ro);
    const bool object = has(reoShowInsertObject) && !(edit_->OleOptions() & uxBit(reoDisableOLE)) && !ro;
    hide(QStringLiteral("InsertObject1"), object);
    hide(QStringLiteral("Insert1"), object);
    // This separator stands above Exit, so it goes when both Print and Page Setup above it are
    // gone.
    hide(QStringLiteral("FileSep2"), has(reoShowPrint) || has(reoShowPageSetup));
    hide(QStringLiteral("PageSetup1"), has(reoShowPageSetup));
    hide(QStringLiteral("SaveExit1"), has(reoShowSaveExit));
    hide(QStringLiteral("FileSep1"), has(reoShowLoad) || has(reoShowSaveExit));
    statusBar_->setVisible(has(reoShowStatusBar));
    formatBar_->setVisible(has(reoShowFormatBar));
    toolbar_->setVisible(has(reoShowToolBar));
    ruler_->setVisible(has(reoShowRuler));
    // In a read-only window the whole Format and View menus go, so their items need no hiding one
    // by one.
    if (ro) {
        hide(QStringLiteral("Format1"), false);
        hide(QStringLiteral("View1"), false);
        hide(QStringLiteral("NewButton"), false);
    }
    // isVisible() is false for a child while the window itself has not been shown, as is the case
    // here, so the option is tested as well.
    actions_.value(QStringLiteral("Toolbar1"))->setChecked(toolbar_->isVisible() || has(reoShowToolBar));
    actions_.value(QStringLiteral("FormatBar1"))->setChecked(has(reoShowFormatBar));
    actions_.value(QStringLiteral("StatusBar1"))->setChecked(has(reoShowStatusBar));
    actions_.value(QStringLiteral("Ruler1"))->setChecked(has(reoShowRuler));
    // The flat look applies to every button in the map, on both bars, and replaces the raised
    // setting that AddButton gave them.
    const bool flat = source_->EditorOptions() & uxBit(reoFlatButtons);
    for (QToolButton *b : std::as_const(buttons_))
        b->setAutoRaise(flat);

    // Captions every time the window shows, from the text table in force.
    const struct {
        // Redo, Ruler and Insert have an English fallback for when the text table gives an empty
        // caption; the other captions are taken as they come. The names must match those
        // registered in the constructor, since an unknown one is skipped without a message.
        const char *name;
        QString caption;
    } captions[] = {
        {"File1", m->FileCaption()},         {"Load1", m->LoadCaption()},
        {"SaveAs1", m->SaveAsCaption()},     {"SaveExit1", m->SaveExitCaption()},
        {"Print1", m->PrintCaption()},       {"PageSetup1", m->PageSetupCaption()},
        {"Exit1", m->ExitCaption()},         {"Edit1", m->EditCaption()},
        {"Undo1", m->UndoCaption()},         {"Redo1", m->RedoCaption().isEmpty() ? QStringLiteral("&Redo") : m->RedoCaption()},
        {"Cut1", m->CutCaption()},           {"Copy1", m->CopyCaption()},
        {"Paste1", m->PasteCaption()},       {"Clear1", m->ClearCaption()},
        {"SelectAll1", m->SelectallCaption()}, {"Find1", m->FindCaption()},
        {"FindNext1", m->FindNextCaption()}, {"Replace1", m->ReplaceCaption()},
        {"View1", m->ViewCaption()},         {"Toolbar1", m->ToolbarCaption()},
        {"FormatBar1", m->FormatBarCaption()}, {"StatusBar1", m->ViewStatusBarCaption()},
        {"Ruler1", m->RulerCaption().isEmpty() ? QStringLiteral("&Ruler") : m->RulerCaption()},
        {"Insert1", m->InsertCaption().isEmpty() ? QStringLiteral("&Insert") : m->InsertCaption()},
        {"InsertObject1", m->InsertObjectCaption()}, {"Format1", m->FormatCaption()},
        {"Font1", m->FontCaption()},         {"BulletStyle1", m->BulletStyleCaption()},
        {"Paragraph1", m->ParagraphCaption()}, {"Tabs1", m->TabsCaption()},
        {"Tools1", m->ToolCaption()},        {"Spelling1", m->SpellCheckCaption()},
    };
    for (const auto &c : captions)
        if (QAction *a = actions_.value(QString::fromLatin1(c.name)))
            a->setText(c.caption);
    SetHints();
    // Called after the captions and hints are set, so the handler can change them. Enabled and
    // checked states are worked out again straight afterwards and on every later refresh, so a
    // handler's change to those may not last.
    if (edit_->OnInitDialog)
        edit_->OnInitDialog(this);
    RefreshControls();
}

// Splits each hint in two: the short part becomes a tooltip, the long part goes to the status bar.
// With hints switched off, empty strings are written, which clears whatever was there.
void TuxRichEditForm::SetHints()
{
    const bool hints = edit_->EditorOptions() & uxBit(reoShowHints);
    const TuxDBRichEditIntl *t = uxDefaultIntl()->RichEdit();
    const struct {
        const char *name;
        QString hint;
    } list[] = {
        {"FontNameCombo", t->FontNameComboHint()}, {"FontSizeCombo", t->FontSizeComboHint()},
        {"NewButton", t->NewButtonHint()},         {"LoadButton1", t->LoadButtonHint()},
        {"SaveAsButton", t->SaveAsButtonHint()},   {"PrintButton", t->PrintButtonHint()},
        {"FindButton", t->FindButtonHint()},       {"CutButton", t->CutButtonHint()},
        {"CopyButton", t->CopyButtonHint()},       {"UndoButton", t->UndoButtonHint()},
        {"RedoButton", t->RedoButtonHint()},       {"PasteButton", t->PasteButtonHint()},
        {"SpellButton", t->SpellCheckHint()},      {"BoldButton", t->BoldButtonHint()},
        {"ColorButton", t->ColorButtonHint()},     {"UnderlineButton", t->UnderlineButtonHint()},
        {"ItalicButton", t->ItalicButtonHint()},   {"LeftButton", t->LeftButtonHint()},
        {"CenterButton", t->CenterButtonHint()},   {"RightButton", t->RightButtonHint()},
        {"JustifyButton", t->JustifyButtonHint()}, {"BulletButton", t->BulletButtonHint()},
        {"HighlightButton", t->HighlightButtonHint()}, {"Load1", t->LoadButtonHint()},
        {"SaveAs1", t->SaveAsButtonHint()},        {"Print1", t->PrintButtonHint()},
        {"Undo1", t->UndoButtonHint()},            {"Cut1", t->CutButtonHint()},
        {"Copy1", t->CopyButtonHint()},            {"Paste1", t->PasteButtonHint()},
        {"Find1", t->FindButtonHint()},            {"BulletStyle1", t->BulletButtonHint()},
        {"SaveExit1", t->SaveExitHint()},          {"PageSetup1", t->PageSetupHint()},
        {"Exit1", t->ExitHint()},                  {"Clear1", t->ClearHint()},
        {"SelectAll1", t->SelectAllHint()},        {"FindNext1", t->FindNextHint()},
        {"Replace1", t->ReplaceHint()},            {"InsertObject1", t->InsertObjectHint()},
        {"Spelling1", t->SpellCheckHint()},        {"Toolbar1", t->ToolbarHint()},
        {"FormatBar1", t->FormatBarHint()},        {"StatusBar1", t->ViewStatusBarHint()},
        {"Font1", t->FontHint()},                  {"Paragraph1", t->ParagraphHint()},
        {"Tabs1", t->TabsHint()},
    };
    for (const auto &h : list) {
        const QString name = QString::fromLatin1(h.name);
        const QString tip = hints ? hintShort(h.hint) : QString();
        const QString status = hints ? hintLong(h.hint) : QString();
        // Menu items get only the status text. The font and size combos are in neither map, so
        // everything that is not an action is looked up by object name among the form's children.
        if (QAction *a = actions_.value(name)) {
            a->setStatusTip(status);
        } else if (QWidget *w = findChild<QWidget *>(name)) {
            w->setToolTip(tip);
            w->setStatusTip(status);
        }
    }
    for (QMenu *m : std::as_const(menus_))
        m->setToolTipsVisible(false);
}

bool TuxRichEditForm::event(QEvent *e)
{
    // The long part of a hint goes to the status bar's first panel.
    if (e->type() == QEvent::StatusTip) {
        // Qt passes a status tip event up through the parents until one accepts it. An event with
        // an empty tip, sent when the pointer leaves, clears the panel again.
        panels_[0]->setText(static_cast<QStatusTipEvent *>(e)->tip());
        return true;
    }
    return QDialog::event(e);
}

void TuxRichEditForm::RichEdit1SelectionChange()
{
    // Loading the text in FormShow moves the caret and sends these signals before the window is
    // up. They are ignored then, because FormShow ends with a refresh of its own.
    if (isVisible())
        RefreshControls();
}

// Sets the check marks, combos and enabled states from the editor's current state. It can run at
// any time without triggering commands, because setChecked does not send clicked or triggered.
void TuxRichEditForm::RefreshControls()
{
    const bool ro = !Editable();
    const QTextCharFormat f = edit_->currentCharFormat();
    auto setDown = [this](const char *name, bool down) {
        if (QToolButton *b = buttons_.value(QString::fromLatin1(name)))
            b->setChecked(down);
    };
    // Weights from Bold upwards press the button; a lighter one such as DemiBold leaves it up.
    setDown("BoldButton", f.fontWeight() >= QFont::Bold);
    setDown("ItalicButton", f.fontItalic());
    setDown("UnderlineButton", f.fontUnderline());
    // Only the first family of the list counts. Text with no family of its own shows the
    // document's default font.
    const QString face = f.fontFamilies().toStringList().value(0, edit_->document()->defaultFont().family());
    {
        // Signals are blocked while the combo is set from the text, so that this change is not
        // reported as if it were a choice.
        const QSignalBlocker block(fontName_);
        const int i = fontName_->findText(face);
        QPalette pal = fontName_->palette();
        // A font that is not in the list, for instance one missing on this machine, is shown in
        // red; a known one gets the form's normal text colour back.
        pal.setColor(QPalette::Text, i >= 0 ? palette().color(QPalette::Text) : QColor(Qt::red));
        fontName_->setPalette(pal);
        if (i >= 0)
            fontName_->setCurrentIndex(i);
        else
            fontName_->setEditText(face);
    }
    {
        const QSignalBlocker block(fontSize_);
        // A format without its own size reports 0, and then the document's default size is shown.
        const double size = f.fontPointSize() > 0 ? f.fontPointSize() : edit_->document()->defaultFont().pointSizeF();
        const QString text = uxFloatToStr(size);
        const int i = fontSize_->findText(text);
        // The size is compared as text with the list. 12 selects its entry, while 13 is not in the
        // list and is passed to the combo as edit text.
        if (i >= 0)
            fontSize_->setCurrentIndex(i);
        else
            fontSize_->setEditText(text);
    }
    const TuxParagraphFormat p = edit_->GetParagraphFormat();
    setDown("BulletButton", p.bullet);
    actions_.value(QStringLiteral("BulletStyle1"))->setChecked(p.bullet);
    // The button is down only when the selection has exactly the configured highlight colour. Over
    // another colour it stays up, so the next click presses it and replaces that colour.
    setDown("HighlightButton", edit_->GetSelectionHighlight() == edit_->HighlightColor());
    setDown("LeftButton", p.alignment == TuxParagraphFormat::paLeft);
    setDown("CenterButton", p.alignment == TuxParagraphFormat::paCenter);
    setDown("RightButton", p.alignment == TuxParagraphFormat::paRight);
    setDown("JustifyButton", p.alignment == TuxParagraphFormat::paJustify);
    auto enable = [this](std::initializer_list<const char *> names, bool on) {
        // Names are looked up in both maps, so one call covers a menu item and its button.
        for (const char *n : names) {
            const QString name = QString::fromLatin1(n);
            if (QAction *a = actions_.value(name))
                a->setEnabled(on);
            if (QToolButton *b = buttons_.value(name))
                b->setEnabled(on);
        }
    };
    const bool hasText = !edit_->document()->isEmpty();
    // Copy, find and select all work in a read-only window too; paste, cut, clear and replace also
    // need an editable one.
    enable({"Paste1", "PasteButton"}, edit_->CanPasteFromClipboard() && !ro);
    enable({"Undo1", "UndoButton"}, edit_->CanUndo());
    enable({"Redo1", "RedoButton"}, edit_->CanRedo());
    enable({"Cut1", "CutButton", "Clear1"}, edit_->HasSelection() && !ro);
    enable({"Copy1", "CopyButton"}, edit_->HasSelection());
    enable({"SelectAll1", "Find1", "FindButton"}, hasText);
    enable({"FindNext1"}, edit_->CanFindNext());
    enable({"Replace1"}, hasText && !ro);
    // The ruler's marks follow the paragraph at the caret, and they are only placed while the
    // ruler is showing.
    if (ruler_->isVisible())
        ruler_->PositionMarks();
}

// ---- commands ----

void TuxRichEditForm::NewButtonClick()
{
    // Anything but an explicit Yes keeps the text, whichever way the question is closed.
    if (MessageService::instance().show(uxDefaultIntl()->UserMessages()->RichEditClearWarning(), windowTitle(),
                                        MessageService::IconQuestion | MessageService::YesNo) != MessageService::Yes)
        return;
    edit_->clear();
    // Marks the emptied text as a change, so that accepting the window writes the empty content
    // back.
    edit_->SetModified(true);
}

namespace {
const QString &richFilter()
{
    // Shared by loading and saving. The patterns are in both cases because file names can be
    // case-sensitive.
    static const QString f = QStringLiteral("Rich Text Files (*.RTF *.rtf);;Text Files (*.TXT *.txt)");
    return f;
}
} // namespace

// Replaces the editor's content with a file chosen by the user. The source's handler runs first
// and can stop the rest by setting go to false, for example after loading something itself.
void TuxRichEditForm::LoadClick()
{
    bool go = true;
    if (source_->OnMenuLoadClick)
        source_->OnMenuLoadClick(this, edit_, go);
    if (!go)
        return;
    // The menu caption without its "&" is the dialog's title: "&Load..." becomes "Load...". text()
    // returns a copy, so the menu item keeps its mnemonic.
    const QString name = FileDialogs::instance().openFileName(actions_.value(QStringLiteral("Load1"))->text().remove(QLatin1Char('&')),
                                                              QString(), richFilter());
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageService::instance().show(QStringLiteral("Não foi possível ler o arquivo %1.").arg(name), windowTitle(),
                                        MessageService::IconError);
        return;
    }
    // The raw bytes go in whatever the file's extension, and LoadFromBytes decides how to read
    // them. Until this line the old content is untouched, so a failed open loses nothing.
    edit_->LoadFromBytes(file.readAll());
    // A loaded file is a change of the text: OK takes it back.
    edit_->SetModified(true);
    edit_->setFocus();
}

// Writes a copy to a file and leaves the window open. As with loading, the source's handler can
// replace the standard action by clearing go.
void TuxRichEditForm::SaveAsClick()
{
    bool go = true;
    if (source_->OnMenuSaveAsClick)
        source_->OnMenuSaveAsClick(this, edit_, go);
    if (!go)
        return;
    QString name = FileDialogs::instance().saveFileName(actions_.value(QStringLiteral("SaveAs1"))->text().remove(QLatin1Char('&')),
                                                        QString(), richFilter());
    if (name.isEmpty())
        return;
    // The extension alone chooses the format. "notes.TXT" is saved as plain text, "notes" becomes
    // "notes.rtf", and "notes.doc" keeps its name but holds the editor's normal format.
    const bool text = QFileInfo(name).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".rtf");
    // Tested after the extension is added: the file dialog saw "notes", while the file that would
    // be replaced is "notes.rtf".
    if (QFileInfo::exists(name) &&
        MessageService::instance().show(QStringLiteral("OK to overwrite %1").arg(name), windowTitle(),
                                        MessageService::IconQuestion | MessageService::YesNo) != MessageService::Yes)
        return;
    // Plain text only for the save: the editor keeps its rich text.
    const bool plain = edit_->PlainText();
    edit_->SetPlainText(text);
    const QByteArray bytes = edit_->SaveToBytes();
    edit_->SetPlainText(plain);
    QSaveFile file(name);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If the open,
    // the write or the commit fails, an existing file keeps its old content and the message is
    // shown.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MessageService::instance().show(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(name), windowTitle(),
                                        MessageService::IconError);
}

// Closes as accepted, so done() asks nothing. The text is written back by OpenEditorWindow once
// exec() returns.
void TuxRichEditForm::SaveExitClick()
{
    bool go = true;
    if (source_->OnMenuSaveAndExitClick)
        source_->OnMenuSaveAndExitClick(this, edit_, go);
    if (go)
        done(QDialog::Accepted);
}

void TuxRichEditForm::PrintClick()
{
    bool go = true;
    if (source_->OnMenuPrintClick)
        source_->OnMenuPrintClick(this, edit_, go);
    // The text printed is the one being edited, while the job name is the source's.
    if (go)
        edit_->Print(source_->PrintJobName());
}

// Changes the page settings of the inner editor only. The source receives them in
// OpenEditorWindow, and only if the window is accepted.
void TuxRichEditForm::PageSetupClick()
{
    TuxPageSetupDialog dialog(this);
    dialog.setObjectName(QStringLiteral("TuxPageSetupDialog"));
    dialog.SetTargetRichEdit(edit_);
    if (!dialog.Execute())
        return;
    // The text area is worked out again for the new page before the ruler is fitted to it, and the
    // marks are placed last, on the ruler's new width.
    edit_->UpdateFormatRect();
    if (edit_->UsesPrinterWidth()) {
        ruler_->FitToPrinterWidth(edit_);
        ruler_->PositionMarks();
    }
}

void TuxRichEditForm::ExitClick()
{
    // Not final: done() may ask about changes and turn this into an acceptance.
    done(QDialog::Rejected);
}

void TuxRichEditForm::FindNextClick()
{
    edit_->FindNextMatch();
}

// Applies or removes one character effect. The effect must be 0, 1 or 2, because it indexes the
// array below unchecked.
void TuxRichEditForm::StyleButtonClick(int effect)
{
    // The button is already toggled: its new state says what to apply.
    const char *names[] = {"BoldButton", "ItalicButton", "UnderlineButton"};
    edit_->BeginFieldEdit();
    edit_->ToggleSelectionEffect(effect, buttons_.value(QString::fromLatin1(names[effect]))->isChecked());
}

// The new state comes from the paragraph, not from a button, because both the menu item and the
// bar's button call this and only the clicked one has toggled. Guard's refresh then brings the two
// together.
void TuxRichEditForm::BulletButtonClick()
{
    edit_->SetBullet(!edit_->GetParagraphFormat().bullet);
}

// SetParagraphFormat takes the alignment as text, so the number is turned into the word from the
// paragraph dialog's table in the current language. Any value not tested for gives centre.
void TuxRichEditForm::AlignButtonClick(int alignment)
{
    const TuxRichEditParagraphDlg *d = uxDefaultIntl()->RichEdit()->ParagraphDialog();
    const QString text = alignment == TuxParagraphFormat::paLeft    ? d->AlignLeft()
                         : alignment == TuxParagraphFormat::paRight ? d->AlignRight()
                         : alignment == TuxParagraphFormat::paJustify ? d->AlignJustify()
                                                                      : d->AlignCenter();
    edit_->SetParagraphFormat(TuxParagraphFormat::pmAlignment, text, TuxParagraphFormat{});
}

void TuxRichEditForm::HighlightButtonClick()
{
    edit_->BeginFieldEdit();
    // The click has already toggled the button: down applies the highlight colour, up passes an
    // invalid QColor in place of one.
    edit_->ApplySelectionHighlight(buttons_.value(QStringLiteral("HighlightButton"))->isChecked() ? edit_->HighlightColor()
                                                                                                 : QColor());
}

// Sets the text colour only; merging leaves the other character properties alone. "Automatic"
// arrives here as an ordinary colour, so it is stored as that fixed colour rather than removing
// the setting.
void TuxRichEditForm::ColorChosen(const QColor &color)
{
    Guard([this, color] {
        edit_->BeginFieldEdit();
        QTextCharFormat f;
        f.setForeground(color);
        edit_->mergeCurrentCharFormat(f);
    });
}

void TuxRichEditForm::FontNameChosen(const QString &face)
{
    Guard([this, face] {
        // No default font is filled in here, unlike in RefreshControls. Text without a family
        // gives an empty string, so choosing the default font by name still sets it explicitly.
        const QString current = edit_->currentCharFormat().fontFamilies().toStringList().value(0);
        if (face != current) {
            edit_->BeginFieldEdit();
            QTextCharFormat f;
            // Names are cut to 31 characters before they are put into the text.
            f.setFontFamilies(QStringList{face.left(31)});
            edit_->mergeCurrentCharFormat(f);
        }
        // The focus goes back to the text even when the same font was picked, since the combo took
        // it.
        edit_->setFocus();
    });
}

// Accepts whole point sizes above zero, with spaces around them allowed. " 12 " gives 12, an empty
// text does nothing, and "10.5", "abc" or "0" raise a conversion error, which Guard shows before
// the refresh puts the real size back.
void TuxRichEditForm::FontSizeChosen(const QString &size)
{
    Guard([this, size] {
        if (size.isEmpty())
            return;
        bool ok = false;
        const int points = size.trimmed().toInt(&ok);
        if (!ok || points <= 0)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(size));
        edit_->BeginFieldEdit();
        QTextCharFormat f;
        f.setFontPointSize(points);
        edit_->mergeCurrentCharFormat(f);
        edit_->setFocus();
    });
}

// Flips one bar; any name other than the three tested means the ruler.
void TuxRichEditForm::ToggleBar(const QString &name)
{
    QWidget *bar = name == QLatin1String("Toolbar1")     ? toolbar_
                   : name == QLatin1String("FormatBar1") ? formatBar_
                   : name == QLatin1String("StatusBar1") ? static_cast<QWidget *>(statusBar_)
                                                          : static_cast<QWidget *>(ruler_);
    bar->setVisible(!bar->isVisible());
    // The item has already toggled itself, so its mark is set again from what is really visible.
    // setChecked does not send triggered, so this does not call ToggleBar again.
    actions_.value(name)->setChecked(bar->isVisible());
}

// ---- keys and closing ----

bool TuxRichEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Escape closes the window when it is read-only or the option says so; otherwise it undoes
        // the last change. Returning true keeps the key from the editor and from the dialog's own
        // Escape handling.
        if (k->key() == Qt::Key_Escape) {
            if (!Editable() || (edit_->EditorOptions() & uxBit(reoCloseOnEscape)))
                done(QDialog::Rejected);
            else
                edit_->undo();
            return true;
        }
        // Only the Ctrl bit is tested, so Ctrl+Shift+B counts as Ctrl+B.
        if (Editable() && (k->modifiers() & Qt::ControlModifier)) {
            const char *name = k->key() == Qt::Key_B   ? "BoldButton"
                               : k->key() == Qt::Key_U ? "UnderlineButton"
                               : k->key() == Qt::Key_I ? "ItalicButton"
                                                       : nullptr;
            if (name) {
                RefreshControls(); // the button shows the selection's state before the click
                // A click toggles the button and runs its command through Guard, just as the mouse
                // does, and it works while the format bar is hidden.
                buttons_.value(QString::fromLatin1(name))->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Ends the window, whether by a command, Escape or the close button. A rejection may become an
// acceptance, or be called off, before QDialog sees the result.
void TuxRichEditForm::done(int result)
{
    // closeEvent also calls done(), so a close that arrives while QDialog::done is running returns
    // here at once instead of asking again.
    if (closing_)
        return;
    if (result != QDialog::Accepted) {
        // With this option leaving always counts as accepting: changes are kept and nothing is
        // asked, even for Exit or Escape.
        if (source_ && (source_->EditorOptions() & uxBit(reoNoConfirmation))) {
            result = QDialog::Accepted;
        } else if (edit_->Modified() && Editable()) {
            const int answer = MessageService::instance().show(uxDefaultIntl()->UserMessages()->RichEditExitWarning(),
                                                               windowTitle(),
                                                               MessageService::IconQuestion | MessageService::YesNoCancel);
            // Yes keeps the changes by accepting, No leaves the result rejected. A window without
            // changes, or a read-only one, is rejected with no question.
            if (answer == MessageService::Yes)
                result = QDialog::Accepted;
            else if (answer != MessageService::No)
                return; // Cancel: the window stays open
        }
    }
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

void TuxRichEditForm::closeEvent(QCloseEvent *e)
{
    // The window's close button asks as Exit does.
    e->ignore();
    done(QDialog::Rejected);
}

void TuxRichEditForm::resizeEvent(QResizeEvent *e)
{
    // The base class goes first, and the marks are then placed again because the ruler spans the
    // window's width.
    QDialog::resizeEvent(e);
    if (ruler_->isVisible())
        ruler_->PositionMarks();
}

// ---- opening from a control ----

bool TuxCustomRichEdit::OpenEditorWindow()
{
    // The form has no parent, so nothing else deletes it; the cleanup below does so on every way
    // out.
    auto *form = new TuxRichEditForm(this, nullptr);
    // The form must outlive its closing, because its editor and its page settings are read after
    // exec() returns.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    editorForm_ = form;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool accepted = false;
    // Runs once, after an error or at the normal end. It removes one override cursor, and one is
    // in place at both points: the wait cursor before the window opens, the arrow afterwards.
    auto cleanup = [&] {
        editorRichEdit_ = nullptr;
        editorForm_ = nullptr;
        QApplication::restoreOverrideCursor();
        form->RichEdit1()->clear();
        delete form;
    };
    try {
        // The source's content must be loaded before FormShow copies it into the window.
        LoadContent();
        TuxCustomRichEdit *r = form->RichEdit1();
        editorRichEdit_ = r;
        // From here to FormShow the inner editor receives the source's settings. FormShow reads
        // several of them, so a setting it uses must be copied above that call.
        r->SetOleOptions(OleOptions());
        r->SetWordWrap(WordWrap());
        r->SetWantTabs(true);
        r->SetWantReturns(true);
        r->SetPopupOptions(uxBit(rpoPopupCut) | uxBit(rpoPopupCopy) | uxBit(rpoPopupPaste) | uxBit(rpoPopupFont) |
                           uxBit(rpoPopupBullet) | uxBit(rpoPopupParagraph));
        r->SetEditorCaption(QStringLiteral("Edit Rich Text"));
        form->setWindowTitle(EditorCaption());
        r->setFont(font());
        // Text without its own font or size falls back to the document's default, so the copy
        // needs the source's default to look the same.
        r->document()->setDefaultFont(document()->defaultFont());
        r->SetMeasurementUnits(MeasurementUnits());
        r->OnInitDialog = OnInitDialog;
        r->PrintMargins() = PrintMargins();
        r->SetEditWidth(EditWidth());
        r->SetPrintPageSize(PrintPageSize());
        r->SetPrintLandscape(PrintLandscape());
        r->SetHighlightColor(HighlightColor());
        // Must come before FormShow, which takes the "Automatic" colour from this palette.
        if (EditorOptions() & uxBit(reoUseBackColor))
            r->setPalette(palette());
        r->SetEditorOptions(EditorOptions());
        r->setReadOnly(EffectiveReadOnly());
        r->SetMaxLength(MaxLength());
        r->SetAutoURLDetect(AutoURLDetect());
        r->OnURLOpen = OnURLOpen;
        form->FormShow();
        if (r->UsesPrinterWidth())
            form->RulerPanel()->FitToPrinterWidth(r);
        QTextCursor caret = r->textCursor();
        // Opens at the start of the source's selection, held within the copied text.
        // characterCount() includes the final paragraph mark, so "abc" counts 4 and the last valid
        // position is 3.
        caret.setPosition(qMin(textCursor().selectionStart(), r->document()->characterCount() - 1));
        r->setTextCursor(caret);
        r->setFocus();

        // Placement: the size when given, centred on the work area unless placed.
        const TuxFormPosition &pos = EditorPosition();
        if (pos.Width > 0 && pos.Height > 0)
            form->resize(pos.Width, pos.Height);
        else if (pos.Width > 0)
            form->resize(pos.Width, form->height());
        else if (pos.Height > 0)
            form->resize(form->width(), pos.Height);
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Left and Top are judged separately, and a value below 1 means not given. On a work area
        // 1920 wide starting at 0, a form 610 wide is placed at (1920 - 610) / 2 = 655.
        const int x = pos.Left < 1 ? work.left() + (work.width() - form->width()) / 2 : pos.Left;
        const int y = pos.Top < 1 ? work.top() + (work.height() - form->height()) / 2 : pos.Top;
        form->move(x, y);
        // Called after sizing and placing, so the handler can still move or change the window
        // before it appears.
        if (OnCreateDialog)
            OnCreateDialog(form);
        QApplication::restoreOverrideCursor();
        // Replaces the wait cursor with an arrow while the user works, and keeps one override
        // cursor in place for the cleanup to remove.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        accepted = form->exec() == QDialog::Accepted;
        if (accepted) {
            // Text that was not changed is not written back, even when the window was accepted.
            if (r->Modified()) {
                BeginFieldEdit();
                TField *f = BoundField();
                if (!f) {
                    // With no field bound, the control itself is the only place the text goes.
                    LoadFromBytes(r->SaveToBytes());
                } else if (f->IsBlob()) {
                    LoadFromBytes(r->SaveToBytes());
                    // With a blob field the text is put into the control first and then stored in
                    // the field.
                    StoreFieldValue();
                }
                if (OnCloseDialog)
                    OnCloseDialog(form);
                // Comes after the load and the close handler, so the control ends up marked as
                // changed whatever they did to the flag.
                SetModified(true);
            } else if (OnCloseDialog) {
                OnCloseDialog(form);
            }
            // Page settings are taken back on every acceptance, because Page Setup can change them
            // without touching the text.
            PrintMargins() = r->PrintMargins();
            SetPrintPageSize(r->PrintPageSize());
            SetPrintLandscape(r->PrintLandscape());
        } else if (OnCloseDialog) {
            // The close handler is called for a rejected window as well, while the form still
            // exists.
            OnCloseDialog(form);
        }
    } catch (...) {
        // The form and the cursor are cleared away first, then the error goes on to the caller.
        cleanup();
        throw;
    }
    cleanup();
    return accepted;
}
