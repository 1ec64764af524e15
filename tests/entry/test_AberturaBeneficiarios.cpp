// The beneficiaries screen is built with the program's window and polished by
// the event loop's first pass, long before the clerk first opens the page:
// opening it then restyles none of its widgets (a style sheet set at the
// opening would polish every one of them again).
#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include "entry/FBeneficiariosZorv.h"

namespace {

// Counts the style changes told to the widgets of `tela`.
class ContaEstilos : public QObject {
public:
    explicit ContaEstilos(QWidget *tela) : tela_(tela) { qApp->installEventFilter(this); }
    ~ContaEstilos() override { qApp->removeEventFilter(this); }
    int mudancas = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *w = qobject_cast<QWidget *>(objeto);
        if (evento->type() == QEvent::StyleChange && w && (w == tela_ || tela_->isAncestorOf(w)))
            ++mudancas;
        return false;
    }

private:
    QWidget *tela_;
};

} // namespace

TEST(AberturaBeneficiarios, TheFirstOpeningRestylesNoWidget)
{
    TFrBeneficiarios tela;
    tela.resize(1000, 700);
    QCoreApplication::processEvents();
    ContaEstilos contador(&tela);
    tela.Abrir(0, {}, nullptr);
    tela.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(contador.mudancas, 0);
}
