/*
 * Creates and hands out the one global settings object, copies connected instances into it, and
 * builds the standard dialog buttons from it. g_global and g_finished are the shared state:
 * uxDefaultIntl fills the pointer on demand, and GlobalHolder ends that at program exit. The code
 * here therefore tests the pointer for null before using it.
 */
#include "controlsuite/Uxintl.h"

#include <QApplication>

#include "platform/ui/gui/SystemBeep.h"
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

TuxIntl *g_global = nullptr;
bool g_finished = false;

// Owns the global instance from first use to the end of the program.
struct GlobalHolder {
    ~GlobalHolder()
    {
        // Set before the delete, so that a call made during or after the destruction creates no
        // new object.
        g_finished = true;
        delete g_global; // the destructor clears g_global
    }
};

} // namespace

TuxIntl *uxDefaultIntl()
{
    static GlobalHolder holder;
    // An instance deleted earlier in the run is replaced by a fresh one with default values.
    if (!g_global && !g_finished)
        g_global = new TuxIntl;
    return g_global;
}

TuxIntl::TuxIntl() = default;

TuxIntl::~TuxIntl()
{
    if (g_global == this)
        g_global = nullptr;
}

void TuxIntl::SetCheckBoxInGridStyle(TuxCheckBoxInGridStyle v)
{
    fCheckBoxInGridStyle = v;
    TuxIntl *global = uxDefaultIntl();
    // The nested call runs on the global itself, where global == this ends the forwarding.
    if (fConnected && global && global != this)
        global->SetCheckBoxInGridStyle(v);
}

void TuxIntl::SetGridPaintStyle(TuxGridPaintStyle v)
{
    fGridPaintStyle = v;
    TuxIntl *global = uxDefaultIntl();
    if (fConnected && global && global != this)
        global->SetGridPaintStyle(v);
}

void TuxIntl::SetConnected(bool v)
{
    fConnected = v;
    if (v)
        ApplyToGlobal();
}

void TuxIntl::Loaded()
{
    if (fConnected)
        ApplyToGlobal();
}

void TuxIntl::ApplyToGlobal()
{
    TuxIntl *global = uxDefaultIntl();
    if (!global || global == this)
        return;
    // Whole groups are assigned in place, so pointers already taken from the global's accessors
    // stay valid and show the new texts. fConnected is not copied.
    global->fADO = fADO;
    global->fNavigator = fNavigator;
    global->fSearchDialog = fSearchDialog;
    global->fLocateDialog = fLocateDialog;
    global->fMonthCalendar = fMonthCalendar;
    global->fFilterDialog = fFilterDialog;
    global->fRichEdit = fRichEdit;
    global->fUserMessages = fUserMessages;
    global->SetOKCancelBitmapped(OKCancelBitmapped());
    global->SetBtnOKCaption(BtnOKCaption());
    global->SetBtnCancelCaption(BtnCancelCaption());
    global->SetCheckBoxInGridStyle(CheckBoxInGridStyle());
    global->SetGridPaintStyle(GridPaintStyle());
    // An empty handler replaces the global's handler too.
    global->OnValidationErrorUsingMask = OnValidationErrorUsingMask;
    global->SetDialogFontStyle(DialogFontStyle());
    global->SetUseLocateMethodForSearch(UseLocateMethodForSearch());
    global->SetKeepLayoutOnSQLRange(KeepLayoutOnSQLRange());
    global->SetDefaultEpochYear(DefaultEpochYear());
    global->SetFilterMemoSize(FilterMemoSize());
    const QString ini = IniFileName();
    // The name "history" arrives as "history.ini"; an empty name or a bare ".ini" clears the
    // global one.
    global->SetIniFileName(ini.isEmpty() || ini == u".ini" ? QString() : ini + QStringLiteral(".ini"));
}

void TuxIntl::ReportInvalidValue(QObject *control, TField *field)
{
    QString message = QStringLiteral("Data inválida.");
    bool defaultReaction = true;
    if (OnValidationErrorUsingMask)
        OnValidationErrorUsingMask(control, field, message, defaultReaction);
    // Without a handler the flag is still true and the method ends by throwing; with the flag
    // switched off it returns normally.
    if (defaultReaction) {
        systembeep::beep();
        throw EInvalidOperation(message);
    }
}

QPushButton *uxCreateDialogButton(QDialog *dialog, TuxDialogButtonKind kind)
{
    TuxIntl *intl = uxDefaultIntl();
    const bool bitmapped = intl && intl->OKCancelBitmapped();
    auto *button = new QPushButton(dialog);
    button->setVisible(false);
    const qreal dpi = dialog->screen() ? dialog->screen()->logicalDotsPerInch() : 96.0;
    // At 144 dots per inch the width is 77 * 144 / 96 = 115, and the height 40 with bitmaps or 36
    // without, fractions being cut off.
    button->resize(int(77 * dpi) / 96, int((bitmapped ? 27 : 24) * dpi) / 96);
    if (bitmapped && intl) {
        QFont font = button->font();
        const unsigned st = intl->DialogFontStyle();
        font.setBold(st & fsBold);
        font.setItalic(st & fsItalic);
        font.setUnderline(st & fsUnderline);
        font.setStrikeOut(st & fsStrikeOut);
        button->setFont(font);
    }
    switch (kind) {
    case uxbkOK:
        button->setText(intl ? intl->BtnOKCaption() : QStringLiteral("&OK"));
        if (bitmapped)
            button->setIcon(button->style()->standardIcon(QStyle::SP_DialogOkButton));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
        break;
    case uxbkCancel:
        button->setText(intl ? intl->BtnCancelCaption() : QStringLiteral("Cancel"));
        if (bitmapped)
            button->setIcon(button->style()->standardIcon(QStyle::SP_DialogCancelButton));
        // Has to follow setText, which replaces the shortcut with the caption's mnemonic.
        button->setShortcut(QKeySequence(Qt::Key_Escape));
        // The 2 differs from QDialog::Rejected (0), the usual result of closing the window, so a
        // caller may meet both.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
        break;
    case uxbkHelp:
        button->setText(QStringLiteral("Help"));
        if (bitmapped)
            button->setIcon(button->style()->standardIcon(QStyle::SP_DialogHelpButton));
        break;
    }
    return button;
}
