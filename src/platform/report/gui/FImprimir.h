#pragma once
// The print dialog of the preview: the printer (the installed ones, the PDF
// printer included) and the range: all pages, the page shown, or from..to.
#include <QDialog>
#include <memory>

namespace Ui {
class TFoImprimir;
}

class TFoImprimir : public QDialog {
    Q_OBJECT
public:
    explicit TFoImprimir(QWidget *parent = nullptr);
    ~TFoImprimir() override;

    void setPrinters(const QStringList &names, const QString &current);
    // Page limits (minimum 1 and "from", maximum and "to" the last page) and the page shown.
    void setPages(int last, int current);

    QString printer() const;
    // The chosen range, 1-based and inclusive.
    int fromPage() const;
    int toPage() const;

    Ui::TFoImprimir *ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TFoImprimir> ui_;
    int last_ = 1;
    int current_ = 1;
};
