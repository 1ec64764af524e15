#pragma once
// The incremental search: an edit bound to a data source that moves its
// dataset to the first record that begins with the typed text, a short time
// after the last key.
#include <QString>
#include <functional>
#include <memory>

#include "controlsuite/uxdbedit.h"
#include "controlsuite/uxdblookcommon.h"
#include "platform/dataset/DataSource.h"

class QTimer;

enum TuxSearchCaseSensitivity { uxcsCaseSensitive, uxcsCaseInsensitive, uxcsAutoDetect };
// (sender, a record was found)
using TuxAfterSearchEvent = std::function<void(QObject *, bool)>;

class TuxIncrementalSearch : public TuxCustomMaskEdit {
    Q_OBJECT
public:
    explicit TuxIncrementalSearch(QWidget *parent = nullptr);
    ~TuxIncrementalSearch() override;

    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source) { link_->SetDataSource(source); }
    const QString &SearchField() const { return searchField_; }
    void SetSearchField(const QString &v) { searchField_ = v; }
    int SearchDelay() const { return searchDelay_; }
    void SetSearchDelay(int v) { searchDelay_ = v; }
    TuxSearchCaseSensitivity CaseSensitivity() const { return caseSensitivity_; }
    void SetCaseSensitivity(TuxSearchCaseSensitivity v) { caseSensitivity_ = v; }
    bool ShowMatchText() const { return showMatchText_; }
    void SetShowMatchText(bool v) { showMatchText_ = v; }
    QTimer *SearchTimer() const { return timer_; }
    const QString &LastSearched() const { return lastSearched_; }
    // The picture mask of typed characters; without one, with
    // PictureMaskFromField, the search field's mask from the dataset's list.
    QString PictureMask() const { return pictureMask_; }
    void SetPictureMask(const QString &v) { pictureMask_ = v; }
    bool PictureMaskAutoFill() const { return pictureAutoFill_; }
    void SetPictureMaskAutoFill(bool v) { pictureAutoFill_ = v; }
    bool PictureMaskFromField() const { return pictureFromField_; }
    void SetPictureMaskFromField(bool v) { pictureFromField_ = v; }

    // Empties the text and forgets the last search.
    void Clear();
    // Runs the search for the text now (the timer's work).
    void DoSearch();

    TuxAfterSearchEvent OnAfterSearch;
    TuxPerformSearchEvent OnPerformCustomSearch;

    // Unfocused with its frame on, the edit draws its text itself (the
    // frame's colours and offsets; nothing under it in transparent mode).
    bool PaintsOwnText() const { return Frame()->Enabled() && !hasFocus(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString resolveSearchField(TDataSet *ds) const;
    QString pictureMask_;
    bool pictureAutoFill_ = true;
    bool pictureFromField_ = false;

    std::unique_ptr<TDataLink> link_;
    QTimer *timer_;
    QString searchField_;
    QString lastSearched_;
    int searchDelay_ = 0;
    TuxSearchCaseSensitivity caseSensitivity_ = uxcsAutoDetect;
    bool showMatchText_ = false;
};
