/*
 * Stores texts and settings as plain members with a getter and a setter, most of them generated by
 * the UX_TEXT and UX_VALUE macros. Related texts sit in group classes; TuxIntl holds the groups by
 * value and hands out pointers into itself. Values travel in one direction, from a connected
 * instance to the global one, when ApplyToGlobal runs. A group's setter only stores, so a later
 * change reaches the global instance at the next ApplyToGlobal. No setter here sends a signal: a
 * reader sees a new value when it asks again.
 */
#pragma once
// The suite's texts and suite-wide settings: every caption, hint and message
// its controls and dialogs show, the default epoch of two-digit years, the
// settings file of history lists, how grids paint, whether searches use the
// dataset's own Locate, and the reaction to a value that fails its picture
// mask. One global instance, uxDefaultIntl(), is what every control reads; an
// instance marked Connected copies its values into it.
#include <QString>
#include <functional>
#include <stdexcept>

// Pointers to these types are all this header needs, so users of the texts do not pull in the
// widget headers.
class QDialog;
class QObject;
class QPushButton;
class TField;

// The platform's invalid-operation error (a value that fails its picture).
class EInvalidOperation : public std::runtime_error {
public:
    // The base class gets the message as UTF-8, so what() works for code that catches
    // std::exception; message_ keeps the original QString.
    explicit EInvalidOperation(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    // Refers to the exception's own string, so copy it if it must outlive the catch block.
    const QString &Message() const { return message_; }

private:
    QString message_;
};

// UX_TEXT(FirstHint, "...") yields FirstHint(), SetFirstHint() and the private field fFirstHint.
// The default has to be a string literal, because QStringLiteral builds it at compile time. The
// getter returns a reference to the field, so a kept reference shows later changes and dies with
// the object. The macro ends in "public:", which leaves the members after it public and needs no
// semicolon.
#define UX_TEXT(Name, Default)                                                                                         \
public:                                                                                                                \
    const QString &Name() const { return f##Name; }                                                                    \
    void Set##Name(const QString &v) { f##Name = v; }                                                                  \
                                                                                                                       \
private:                                                                                                               \
    QString f##Name = QStringLiteral(Default);                                                                         \
                                                                                                                       \
public:

// The counterpart for flags, numbers and other small types: the getter returns a copy, so a value
// read earlier does not follow a later change. The setter stores without a range check. Type must
// not contain a comma outside parentheses, or the preprocessor would split it into two arguments.
#define UX_VALUE(Type, Name, Default)                                                                                  \
public:                                                                                                                \
    Type Name() const { return f##Name; }                                                                              \
    void Set##Name(Type v) { f##Name = v; }                                                                            \
                                                                                                                       \
private:                                                                                                               \
    Type f##Name = Default;                                                                                            \
                                                                                                                       \
public:

// A group of one flag, kept as a class of its own so that it is reached and copied like the other
// groups.
class TuxADOIntl {
public:
    UX_VALUE(bool, UseLocateWhenFindingValue, true)
};

// Hints for record navigation buttons, held by TuxDBNavigatorIntl. The two page hints contain a %d
// for the number of records; a replacement text needs to keep it if the number is to appear.
class TuxDBNavigatorIntlHints {
public:
    UX_TEXT(FirstHint, "Move to first record")
    UX_TEXT(PriorHint, "Move to prior record")
    UX_TEXT(NextHint, "Move to next record")
    UX_TEXT(LastHint, "Move to last record")
    UX_TEXT(InsertHint, "Insert new record")
    UX_TEXT(DeleteHint, "Delete current record")
    UX_TEXT(EditHint, "Edit current record")
    UX_TEXT(PostHint, "Post changes of current record")
    UX_TEXT(CancelHint, "Cancel changes made to current record")
    UX_TEXT(RefreshHint, "Refresh the contents of the dataset")
    UX_TEXT(PriorPageHint, "Move backward %d records")
    UX_TEXT(NextPageHint, "Move forward %d records")
    UX_TEXT(SaveBookmarkHint, "Bookmark current record")
    UX_TEXT(RestoreBookmarkHint, "Go back to saved bookmark")
    UX_TEXT(RecordViewDialogHint, "View current record")
    UX_TEXT(LocateDialogHint, "Locate a specific record")
    UX_TEXT(FilterDialogHint, "Filter the dataset")
    UX_TEXT(SearchDialogHint, "Search the dataset")
};

// The delete question belongs to this class itself, while the button hints are one level deeper:
// Navigator()->Hints()->FirstHint().
class TuxDBNavigatorIntl {
public:
    UX_TEXT(ConfirmDeleteMessage, "Delete record?")
    TuxDBNavigatorIntlHints *Hints() { return &fHints; }
    // The const overload lets code that holds a const navigator group read the hints without being
    // able to set them.
    const TuxDBNavigatorIntlHints *Hints() const { return &fHints; }

private:
    // Held by value, so assigning a TuxDBNavigatorIntl copies the hints along with the delete
    // question.
    TuxDBNavigatorIntlHints fHints;
};

// Texts for incremental searching. The long and the short form of the character label share the
// mnemonic S, so the Alt key is the same with either; a translation that changes one form should
// keep the pair alike.
class TuxSearchDialogIntl {
public:
    UX_TEXT(SearchCharLabel, "&Search Characters")
    UX_TEXT(SearchCharShortLabel, "&Search Char")
    UX_TEXT(SearchByLabel, "Search &By")
    UX_TEXT(StatusRecLabel, "Rec #")
    UX_TEXT(StatusOfLabel, "of")
    UX_TEXT(SearchCharHint, "Enter characters for incremental search")
    UX_TEXT(SearchByHint, "Incremental searching and sorting order")
};

// Texts for searching by field value. An ampersand marks the mnemonic of the letter after it, and
// the nine marked labels use nine different letters: BtnFirst takes R because FieldsLabel has F.
// Check a new or translated label against the others for the same reason.
class TuxLocateDialogIntl {
public:
    UX_TEXT(FieldValueLabel, "Field &Value")
    UX_TEXT(SearchTypeLabel, "&Search Type")
    UX_TEXT(CaseSensitiveLabel, "&Case-sensitive")
    UX_TEXT(MatchExactLabel, "&Exact Match")
    UX_TEXT(MatchStartLabel, "&Partial Match at Beginning")
    UX_TEXT(MatchAnyLabel, "Partial Match &Anywhere")
    UX_TEXT(FieldsLabel, "&Fields")
    UX_TEXT(BtnFirst, "Fi&rst")
    UX_TEXT(BtnNext, "&Next")
    UX_TEXT(BtnCancel, "Cancel")
    UX_TEXT(BtnClose, "Close")
    UX_TEXT(FieldValueHint, "Enter field's search value")
    UX_TEXT(CaseSensitiveHint, "Searching is case-sensitive")
    UX_TEXT(MatchExactHint, "Match occurs only if there is an exact match")
    UX_TEXT(MatchStartHint, "Match occurs if the start of the field's value matches")
    UX_TEXT(MatchAnyHint, "Match occurs if any part of the field matches")
    UX_TEXT(BtnFirstHint, "Find first match")
    UX_TEXT(BtnNextHint, "Find next match from current record")
    UX_TEXT(FieldNameHint, "Select the field to search on")
};

// The two texts around entering a year: the label for the action and the prompt for the value.
class TuxMonthCalendarIntl {
public:
    UX_TEXT(PopupYearLabel, "Edit Year")
    UX_TEXT(EnterYearPrompt, "Enter Valid Year")
};

// Questions and notices. RichEditExitWarning and RecordViewExitWarning start with the same wording
// but are separate fields, so changing one leaves the other.
class TuxUserMessagesIntl {
public:
    // The macro pastes the name unchanged, so this setter is called SetuxDBGridDiscardChanges,
    // with a small u after Set.
    UX_TEXT(uxDBGridDiscardChanges, "Discard changes to this record?")
    UX_TEXT(PictureValidateError, "Invalid characters. Field : ")
    UX_TEXT(LocateNoMatches, "No matches found")
    UX_TEXT(LocateNoMoreMatches, "No more matches found")
    UX_TEXT(MemoChangesWarning, "Changes have been made!  Are you sure you wish to cancel?")
    UX_TEXT(RichEditExitWarning, "Changes have been made!  Do you wish to save your changes?")
    UX_TEXT(RichEditClearWarning, "Clear entire text?")
    UX_TEXT(RichEditSpellCheckComplete, "The spell check is complete.")
    UX_TEXT(RichEditMSWordNotFound, "Unable to start Microsoft Word's Spell Checker.")
    UX_TEXT(FilterDlgNoCriteria, "You have not selected any search criteria")
    UX_TEXT(RecordViewExitWarning, "Changes have been made!  Do you wish to save your changes?")
};

// Texts for building a filter. Several names also occur in TuxLocateDialogIntl, but the fields are
// independent, and so are their mnemonics: "Any&where" uses W here, where "&All" has A, while the
// locate dialog uses "&Anywhere". A wording shared by both dialogs has to be set in both groups.
// The clear buttons for the start and the end of a range use C and E, so the keyboard can tell
// them apart.
class TuxFilterDialogIntl {
public:
    UX_TEXT(BtnViewSummary, "View Su&mmary")
    UX_TEXT(BtnViewSummaryHint, "View summary of current search criteria")
    UX_TEXT(ViewSummaryNotText, "NOT")
    UX_TEXT(BtnNewSearch, "&New Search")
    UX_TEXT(BtnNewSearchHint, "Start a new search")
    UX_TEXT(FieldOrderLabel, "Field Order")
    UX_TEXT(FieldOrderHint, "Sort field list alphabetically or in their natural logical order")
    UX_TEXT(AlphabeticLabel, "Alpha&betic")
    UX_TEXT(LogicalLabel, "&Logical")
    UX_TEXT(AllFieldsLabel, "&All")
    UX_TEXT(SearchedFieldsLabel, "&Searched")
    UX_TEXT(StartingRangeLabel, "&Starting Range")
    UX_TEXT(EndingRangeLabel, "En&ding Range")
    UX_TEXT(StartingRangeHint, "Enter starting range for field")
    UX_TEXT(EndingRangeHint, "Enter ending range for field")
    UX_TEXT(BtnClearMin, "&Clear")
    UX_TEXT(BtnClearMax, "Cl&ear")
    UX_TEXT(BtnClearFilterValue, "&Clear")
    UX_TEXT(BtnClearMinHint, "Clear starting range for field")
    UX_TEXT(BtnClearMaxHint, "Clear ending range for field")
    UX_TEXT(BtnClearFilterValueHint, "Clear the current field's search value")
    UX_TEXT(ByValueLabel, "By &Value")
    UX_TEXT(ByRangeLabel, "By &Range")
    UX_TEXT(FieldValueLabel, "Field &Value")
    UX_TEXT(FieldValueHint, "Enter field's search value")
    UX_TEXT(SearchTypeLabel, "Search Type")
    UX_TEXT(SearchTypeHint, "Specify how the Field Value should be compared")
    UX_TEXT(MatchExactLabel, "&Exact Match")
    UX_TEXT(MatchStartLabel, "&Partial Match at Beginning")
    UX_TEXT(MatchAnyLabel, "Partial Match Any&where")
    UX_TEXT(CaseSensitiveLabel, "Case Sensi&tive")
    UX_TEXT(CaseSensitiveHint, "Searching is case-sensitive")
    UX_TEXT(NonMatchingLabel, "N&on-matching records")
    UX_TEXT(NonMatchingHint, "Show records that do not match the field value criteria")
    UX_TEXT(SummaryFieldLabel, "Field")
    UX_TEXT(SummarySearchLabel, "Search Type")
    UX_TEXT(SummaryValueLabel, "Value")
    UX_TEXT(SummaryCaption, "")
    UX_TEXT(FieldsLabel, "&Fields")
    UX_TEXT(ValueRangeTabHint, "Search fields by value or by range")
    UX_TEXT(AllSearchedTabHint, "Show all fields or only currently searched fields")
};

// Captions of the main menu, submenus and commands in one flat list. The nesting of the menu is
// not recorded here, so a caption's place in the list says nothing binding about its place in the
// menu.
class TuxRichEditMenuLabels {
public:
    UX_TEXT(FileCaption, "&File")
    UX_TEXT(LoadCaption, "&Load")
    UX_TEXT(SaveAsCaption, "Save &As")
    UX_TEXT(SaveExitCaption, "&Save and Exit")
    UX_TEXT(PrintCaption, "&Print")
    UX_TEXT(PageSetupCaption, "Page Set&up")
    UX_TEXT(ExitCaption, "E&xit")
    UX_TEXT(EditCaption, "&Edit")
    UX_TEXT(UndoCaption, "&Undo")
    UX_TEXT(RedoCaption, "")
    UX_TEXT(CutCaption, "Cu&t")
    UX_TEXT(CopyCaption, "&Copy")
    UX_TEXT(PasteCaption, "&Paste")
    UX_TEXT(ClearCaption, "Cle&ar")
    UX_TEXT(SelectallCaption, "Select A&ll")
    UX_TEXT(FindCaption, "&Find")
    UX_TEXT(FindNextCaption, "Find &Next")
    UX_TEXT(ReplaceCaption, "R&eplace")
    UX_TEXT(InsertObjectCaption, "&Object...")
    UX_TEXT(SpellCheckCaption, "Check &Spelling")
    UX_TEXT(InsertCaption, "&Insert")
    UX_TEXT(RulerCaption, "&Ruler")
    UX_TEXT(ViewCaption, "&View")
    UX_TEXT(ToolbarCaption, "&Toolbar")
    UX_TEXT(FormatBarCaption, "&Format Bar")
    UX_TEXT(ViewStatusBarCaption, "&Status Bar")
    UX_TEXT(OptionsCaption, "&Options")
    UX_TEXT(FormatCaption, "F&ormat")
    UX_TEXT(ToolCaption, "&Tools")
    UX_TEXT(FontCaption, "&Font")
    UX_TEXT(BulletStyleCaption, "&Bullet Style")
    UX_TEXT(ParagraphCaption, "&Paragraph")
    UX_TEXT(TabsCaption, "&Tabs")
    UX_TEXT(HelpCaption, "Help")
};

// Captions of the popup menu, independent of TuxRichEditMenuLabels even where the names agree.
// Mnemonics differ because the neighbours differ: "Fin&d" leaves F to "&Font" and "P&aragraph"
// leaves P to "&Paste", whereas the main menu has "&Find" and "&Paragraph". Copying captions from
// one group to the other can therefore make keys clash.
class TuxRichEditPopupMenuLabels {
public:
    UX_TEXT(EditCaption, "&Edit")
    UX_TEXT(ViewCaption, "&View")
    UX_TEXT(CutCaption, "Cu&t")
    UX_TEXT(CopyCaption, "&Copy")
    UX_TEXT(PasteCaption, "&Paste")
    UX_TEXT(FontCaption, "&Font")
    UX_TEXT(BulletStyleCaption, "&Bullet Style")
    UX_TEXT(BoldCaption, "B&old")
    UX_TEXT(ItalicCaption, "&Italic")
    UX_TEXT(UnderlineCaption, "&Underline")
    UX_TEXT(ParagraphCaption, "P&aragraph")
    UX_TEXT(TabsCaption, "&Tabs")
    UX_TEXT(FindCaption, "Fin&d")
    UX_TEXT(ReplaceCaption, "&Replace")
    UX_TEXT(InsertObjectCaption, "Insert &Object...")
    UX_TEXT(SpellCheckCaption, "Check &Spelling")
    UX_TEXT(ObjectPropertiesCaption, "Object P&roperties")
};

// Texts for paragraph formatting. The macros accept a name with digits and an underscore, so
// Spacing1_5 gives SetSpacing1_5 and fSpacing1_5. HelpContext is a number among the texts, which
// is why it uses UX_VALUE.
class TuxRichEditParagraphDlg {
public:
    UX_TEXT(ParagraphDlgCaption, "Paragraph")
    UX_TEXT(IndentationGroupBoxCaption, "Indentation")
    UX_TEXT(LeftEditCaption, "Left:")
    UX_TEXT(RightEditCaption, "Right:")
    UX_TEXT(FirstLineEditCaption, "First line:")
    UX_TEXT(AlignmentCaption, "Alignment")
    UX_TEXT(LeftEditHint, "Left Indentation")
    UX_TEXT(RightEditHint, "Right Indentation")
    UX_TEXT(FirstLineEditHint, "First Line of Paragraph Indentation")
    UX_TEXT(SpacingGroupCaption, "Spacing")
    UX_TEXT(BeforeParagraphCaption, "&Before")
    UX_TEXT(AfterParagraphCaption, "Aft&er")
    UX_TEXT(WithinParagraphCaption, "Li&ne Spacing")
    UX_TEXT(WithinParagraphAtCaption, "&At")
    UX_TEXT(AlignmentHint, "Changes Alignment of Paragraph")
    UX_TEXT(AlignLeft, "Left")
    UX_TEXT(AlignRight, "Right")
    UX_TEXT(AlignCenter, "Center")
    UX_TEXT(AlignJustify, "Justify")
    UX_TEXT(SpacingSingle, "")
    UX_TEXT(Spacing1_5, "")
    UX_TEXT(SpacingDouble, "")
    UX_TEXT(SpacingAtLeast, "")
    UX_TEXT(SpacingExactly, "")
    UX_TEXT(SpacingMultiple, "")
    UX_VALUE(int, HelpContext, 0)
};

// Texts for setting tab stops. Captions and hints of the buttons are separate fields:
// SetTabButtonCaption goes with SetButtonHint, ClearAllButtonCaption with ClearAllButtonHint.
// HelpContext is independent of the one in TuxRichEditParagraphDlg, though both start at 0.
class TuxRichEditTabDlg {
public:
    UX_TEXT(TabDlgCaption, "Tab")
    UX_TEXT(TabGroupBoxCaption, "&Tab Stop Position")
    UX_TEXT(SetTabButtonCaption, "Set")
    UX_TEXT(ClearTabButtonCaption, "Clear")
    UX_TEXT(ClearAllButtonCaption, "Clear All")
    UX_TEXT(TabPositionEditHint, "Tab Position Edit Box")
    UX_TEXT(ListBoxHint, "List of tabs and their positions")
    UX_TEXT(SetButtonHint, "Set a new tab position")
    UX_TEXT(ClearButtonHint, "Clear the selected tab position")
    UX_TEXT(ClearAllButtonHint, "Clear all the tabs")
    UX_VALUE(int, HelpContext, 0)
};

// Button hints of the rich edit, together with the groups for its menus and dialogs. The hints
// before ExitHint have a short title and a longer sentence with " | " between them; those from
// ExitHint to TabsHint are one plain sentence or word. The getters return the whole text, bar
// included, so code that wants just one part has to split it.
class TuxDBRichEditIntl {
public:
    UX_TEXT(FontNameComboHint, "Font | Changes the font of the selection")
    UX_TEXT(FontSizeComboHint, "Font Size | Changes the font size of the selection")
    UX_TEXT(NewButtonHint, "New | Creates a new document")
    UX_TEXT(LoadButtonHint, "Load | Load from file")
    UX_TEXT(SaveAsButtonHint, "Save As | Save to file")
    UX_TEXT(PrintButtonHint, "Print | Prints the active document")
    UX_TEXT(FindButtonHint, "Find | Finds the specified text")
    UX_TEXT(CutButtonHint, "Cut | Cuts the selection and puts it on the Clipboard")
    UX_TEXT(CopyButtonHint, "Copy | Copies the selection and puts it on the Clipboard")
    UX_TEXT(UndoButtonHint, "Undo | Reverses the last action")
    UX_TEXT(RedoButtonHint, "Redo | Reverses the last undo action")
    UX_TEXT(PasteButtonHint, "Paste | Inserts Clipboard contents")
    UX_TEXT(BoldButtonHint, "Bold | Makes the selection bold (toggle)")
    UX_TEXT(ColorButtonHint, "Color | Formats the selection with a color")
    UX_TEXT(UnderlineButtonHint, "Underline | Formats the selection with a continuous underline (toggle)")
    UX_TEXT(ItalicButtonHint, "Italic | Makes the selection italic (toggle)")
    UX_TEXT(LeftButtonHint, "Align Left | Left-justifies paragraph (toggle)")
    UX_TEXT(CenterButtonHint, "Center | Center-justifies paragraph (toggle)")
    UX_TEXT(RightButtonHint, "Align Right | Right-justifies paragraph (toggle)")
    UX_TEXT(JustifyButtonHint, "Justify | Full Justification for paragraph (toggle)")
    UX_TEXT(BulletButtonHint, "Bullets | Inserts a bullet on this line (toggle)")
    UX_TEXT(HighlightButtonHint, "Highlight Text | Makes the selection highlighted")
    UX_TEXT(SaveExitHint, "Save And Exit | Saves changes and exits editor")
    UX_TEXT(PageSetupHint, "Page Setup | Changes page layout settings")
    UX_TEXT(ExitHint, "Exit")
    UX_TEXT(ClearHint, "Erases the Selection")
    UX_TEXT(SelectAllHint, "Selects all of the text")
    UX_TEXT(FindNextHint, "Repeats the last find")
    UX_TEXT(ReplaceHint, "Replaces specific text with different text")
    UX_TEXT(InsertObjectHint, "Inserts new embedded object")
    UX_TEXT(SpellCheckHint, "Check spelling")
    UX_TEXT(ToolbarHint, "Shows or hides the toolbar")
    UX_TEXT(FormatBarHint, "Shows or hides the format bar")
    UX_TEXT(ViewStatusBarHint, "Shows or hides the status bar")
    UX_TEXT(OptionsHint, "Sets options")
    UX_TEXT(FontHint, "Selects font for current selection")
    UX_TEXT(ParagraphHint, "Formats current or selected paragraph(s)")
    UX_TEXT(TabsHint, "Sets tabs")
    UX_TEXT(CAPLockCaption, "CAP")
    UX_TEXT(NUMLockCaption, "NUM")
    TuxRichEditMenuLabels *MenuLabels() { return &fMenuLabels; }
    // In each accessor pair here the non-const form gives a group that can be changed and the
    // const form a read-only one. The pointers lead into this object: they are not to be deleted
    // and end with it.
    const TuxRichEditMenuLabels *MenuLabels() const { return &fMenuLabels; }
    TuxRichEditPopupMenuLabels *PopupMenuLabels() { return &fPopupMenuLabels; }
    const TuxRichEditPopupMenuLabels *PopupMenuLabels() const { return &fPopupMenuLabels; }
    TuxRichEditParagraphDlg *ParagraphDialog() { return &fParagraphDialog; }
    const TuxRichEditParagraphDlg *ParagraphDialog() const { return &fParagraphDialog; }
    TuxRichEditTabDlg *TabDialog() { return &fTabDialog; }
    const TuxRichEditTabDlg *TabDialog() const { return &fTabDialog; }

private:
    // The groups are members by value, so one assignment of a TuxDBRichEditIntl, as in
    // ApplyToGlobal, carries its hints, both menus and both dialogs.
    TuxRichEditMenuLabels fMenuLabels;
    TuxRichEditPopupMenuLabels fPopupMenuLabels;
    TuxRichEditParagraphDlg fParagraphDialog;
    TuxRichEditTabDlg fTabDialog;
};
enum TuxCheckBoxInGridStyle { cbStyleAuto, cbStyleCheckmark, cbStyleXmark, cbStyleCheckmarkFlat };
enum TuxGridPaintStyle { gpsBitmapCanvas, gpsDynamicDeviceContext };
// One bit for each style, so they combine by adding or OR: bold and underline is 1 + 4 = 5.
// uxCreateDialogButton tests the bits one by one, and 0 means a plain font.
enum TuxFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// (control, field, message in/out, default reaction in/out)
using TuxValidationErrorEvent = std::function<void(QObject *, TField *, QString &, bool &)>;

// Used in two roles: as the global instance that uxDefaultIntl makes, or as a separate instance
// that passes its values on. A separate one that is not connected keeps its settings to itself
// until ApplyToGlobal is called directly.
class TuxIntl {
public:
    TuxIntl();
    // Virtual because Loaded and ReportInvalidValue can be overridden, and a derived instance may
    // be deleted through a TuxIntl pointer. Destroying the global instance also clears the pointer
    // behind uxDefaultIntl.
    virtual ~TuxIntl();
    // An instance counts as the global one by its address, so copying is ruled out; ApplyToGlobal
    // is the way to transfer values, and it leaves Connected out.
    TuxIntl(const TuxIntl &) = delete;
    TuxIntl &operator=(const TuxIntl &) = delete;

    // The group accessors are not const, so reading a text through them needs a non-const TuxIntl.
    // Changes made through the pointers are not forwarded, even on a connected instance: call
    // ApplyToGlobal afterwards.
    TuxADOIntl *ADO() { return &fADO; }
    TuxDBNavigatorIntl *Navigator() { return &fNavigator; }
    TuxSearchDialogIntl *SearchDialog() { return &fSearchDialog; }
    TuxLocateDialogIntl *LocateDialog() { return &fLocateDialog; }
    TuxMonthCalendarIntl *MonthCalendar() { return &fMonthCalendar; }
    TuxFilterDialogIntl *FilterDialog() { return &fFilterDialog; }
    TuxDBRichEditIntl *RichEdit() { return &fRichEdit; }
    TuxUserMessagesIntl *UserMessages() { return &fUserMessages; }

    // Setters made by the macros here store in this instance alone. On a connected instance the
    // new value reaches the global one with the next ApplyToGlobal.
    UX_VALUE(bool, OKCancelBitmapped, true)
    UX_TEXT(BtnOKCaption, "&OK")
    UX_TEXT(BtnCancelCaption, "Cancel")
    UX_VALUE(int, FilterMemoSize, 65536)
    UX_TEXT(IniFileName, "")
    UX_VALUE(bool, UseLocateMethodForSearch, true)
    UX_VALUE(unsigned, DialogFontStyle, 0)
    UX_VALUE(int, DefaultEpochYear, 1950)
    UX_VALUE(bool, KeepLayoutOnSQLRange, true)

    TuxCheckBoxInGridStyle CheckBoxInGridStyle() const { return fCheckBoxInGridStyle; }
    // Written by hand because, unlike the macro setters, it passes the style on to the global
    // instance at once when this one is connected.
    void SetCheckBoxInGridStyle(TuxCheckBoxInGridStyle v);
    TuxGridPaintStyle GridPaintStyle() const { return fGridPaintStyle; }
    // Forwards in the same way as SetCheckBoxInGridStyle.
    void SetGridPaintStyle(TuxGridPaintStyle v);

    bool Connected() const { return fConnected; }
    // Setting true copies all values at once, even if it was true already, so settings made
    // earlier are included. Setting false just stops later copying and leaves the global instance
    // with what it has received.
    void SetConnected(bool v);

    // Called synchronously by ReportInvalidValue of the instance it is set on. The message and the
    // flag are references, valid only during the call. ApplyToGlobal copies the handler, so
    // whatever its closure captures must live as long as the global instance may call it.
    TuxValidationErrorEvent OnValidationErrorUsingMask;

    // After the form's values were read: a connected instance applies them.
    virtual void Loaded();
    // Copies this instance's texts and settings into the global one.
    void ApplyToGlobal();
    // A suite edit's value failed its picture mask: the handler may change the
    // message or switch the default reaction (a beep and EInvalidOperation) off.
    virtual void ReportInvalidValue(QObject *control, TField *field);

private:
    // ApplyToGlobal names the members one by one, so a group or setting added to this class also
    // needs a line there, or it stays local.
    TuxADOIntl fADO;
    TuxDBNavigatorIntl fNavigator;
    TuxSearchDialogIntl fSearchDialog;
    TuxLocateDialogIntl fLocateDialog;
    TuxMonthCalendarIntl fMonthCalendar;
    TuxFilterDialogIntl fFilterDialog;
    TuxDBRichEditIntl fRichEdit;
    TuxUserMessagesIntl fUserMessages;
    // These two have no macro, so their defaults stand here and not beside the accessors.
    TuxCheckBoxInGridStyle fCheckBoxInGridStyle = cbStyleAuto;
    TuxGridPaintStyle fGridPaintStyle = gpsDynamicDeviceContext;
    // Starts false, so setters called while an instance is being filled just store. Loaded then
    // makes the copy for an instance that was connected on the way, which also picks up values set
    // after SetConnected.
    bool fConnected = false;
};

// The global instance every control reads; made on first use, gone at exit
// (nullptr afterwards, and after it is destroyed).
TuxIntl *uxDefaultIntl();

// The first two values equal the dialog results that the buttons pass to done(), so the kind can
// be compared with the result. The Help button gets no click handler from uxCreateDialogButton;
// its caller has to connect one.
enum TuxDialogButtonKind { uxbkOK = 1, uxbkCancel = 2, uxbkHelp = 3 };
// An invisible OK (result 1), Cancel (result 2, Esc) or Help button on the dialog,
// 77 by 24 pixels (27 with bitmaps) at 96 dots per inch, scaled to the screen.
QPushButton *uxCreateDialogButton(QDialog *dialog, TuxDialogButtonKind kind);
