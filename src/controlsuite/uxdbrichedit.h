#pragma once
// The data-aware rich-text edit: binds the rich-text edit to one field. A blob
// or memo field holds the formatted text as RTF (a text that does not start as
// RTF shows as plain text, and is stored back as RTF once edited); any other
// field shows its text. Blob content loads lazily (AutoDisplay, or at the first
// paint, double click or Enter), the dataset goes into edit state on the first
// real edit without reloading the content, and the content is written back
// when the record is posted or the control is left. The window stays
// read-only whenever the data cannot be edited.
#include <memory>

#include "controlsuite/uxrichedit.h"
#include "platform/dataset/DataSource.h"

class TuxDBRichEdit : public TuxCustomRichEdit {
    Q_OBJECT
public:
    explicit TuxDBRichEdit(QWidget *parent = nullptr);
    ~TuxDBRichEdit() override;

    TDataSource *DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString &name);
    bool AutoDisplay() const { return autoDisplay_; }
    void SetAutoDisplay(bool v);
    bool ReadOnly() const { return EffectiveReadOnly(); }
    void SetReadOnly(bool v);
    TFieldDataLink *DataLink() const { return link_.get(); }
    bool ContentLoaded() const { return contentLoaded_; }

    // Loads a blob field's bytes (RTF, or plain text).
    void LoadFromField(TField *field);
    // Loads only the beginning of a blob field (a cell preview).
    void LoadFieldPreview(TField *field, int chunkLimit);
    // Copies the formatted content of one rich-text control into another.
    static void CopyRichText(TuxCustomRichEdit *source, TuxCustomRichEdit *target);

    bool EffectiveReadOnly() const override;
    void BeginFieldEdit() override;
    void StoreFieldValue() override;
    bool IsContentLoaded() const override { return contentLoaded_; }
    TField *BoundField() const override { return link_->Field(); }
    void LoadContent() override;
    TuxCustomRichEdit *NewInstance(QWidget *parent) const override { return new TuxDBRichEdit(parent); }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    void Change() override;

private:
    void DataChange();
    void EditingChange();
    bool IsBlobBound() const;
    bool CheckExit();

    std::unique_ptr<TFieldDataLink> link_;
    bool autoDisplay_ = true;
    bool contentLoaded_ = false;
    bool hasDataField_ = false;
    bool reparenting_ = false;
    QString editStartValue_;
};
