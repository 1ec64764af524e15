// The own edits: key filters of amounts and digits, Esc and Enter, storing on
// exit with the refused value's message and the focus kept, the Cancel button
// exception, binding and observing, the memo's line cleaning, the NI edit.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include "DigitacaoAntecipada.h"
#include "GravaTela.h"
#include "TestSupport.h"
#include "ui/ZorvButton.h"
#include "ui/ZorvEdit.h"
#include "model/Contribuinte.h"
#include "model/Fone.h"
#include "model/Monetario.h"
#include "ui/MessageBoxZorv.h"
#include "ui/QtMessageService.h"

namespace {

void Processa()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A window with an amount edit, a plain edit after it and a Cancel button.
struct Janela {
    testsupport::TempProgramDir dir;
    QWidget top;
    TZorvEdit *edit = new TZorvEdit(&top);
    QLineEdit *proximo = new QLineEdit(&top);
    TZorvButton *cancelar = new TZorvButton(&top);
    TMonetario valor;

    Janela()
    {
        auto *l = new QVBoxLayout(&top);
        l->addWidget(edit);
        l->addWidget(proximo);
        l->addWidget(cancelar);
        cancelar->SetCaption(QStringLiteral("&Cancelar"));
        cancelar->SetModalResult(2);
        edit->SetTipoDeDado(TTipoDeDado::Numerico);
        edit->AssociaDado(&valor);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
        edit->setFocus();
        Processa();
    }
    ~Janela() { edit->AssociaDado(nullptr); }
};

} // namespace

TEST(ZorvEdit, AmountFilterTypedKeyByKey)
{
    struct Caso {
        const char *inicial;
        int cursor;
        const char *digitado;
        const char *resultado;
    } casos[] = {
        {"", 0, "111111111111", "11111111111"},   // a twelfth integer digit is dropped
        {"", 0, "12.5", "12,5"},                  // "." becomes the decimal comma
        {"12,5", 4, ",", "12,5"},                 // a second separator after the first is dropped
        {"12,34", 1, ",", "1,2,34"},              // typed before it, it goes in (fails on exit)
        {"123456789012", 12, ",", "123456789012"}, // a caret at 12 refuses the separator
        {"1,23", 4, "4", "1,23"},                 // no third decimal
        {"", 0, "a-b 1", "1"},                    // anything else is dropped
        // The grouping separators of a shown or pasted amount take no digit's place.
        {"99.999.999.999", 14, ",99", "99.999.999.999,99"}, // the largest amount
        {"9.999.999.999", 0, "9", "99.999.999.999"},        // ten digits and separators take an eleventh
        {"99.999.999.999", 0, "9", "99.999.999.999"},       // but not a twelfth
        {"99.999.999.999,9", 16, "9", "99.999.999.999,99"}, // the second decimal after separators
    };
    for (const Caso &c : casos) {
        Janela j;
        j.edit->setText(QString::fromLatin1(c.inicial));
        j.edit->setCursorPosition(c.cursor);
        QTest::keyClicks(j.edit, QString::fromLatin1(c.digitado));
        EXPECT_EQ(j.edit->text(), QString::fromLatin1(c.resultado)) << c.inicial << " + " << c.digitado;
    }
}

TEST(ZorvEdit, SecondDecimalDigitMovesTheFocusOn)
{
    Janela j;
    QTest::keyClicks(j.edit, QStringLiteral("11111111111,2"));
    Processa();
    EXPECT_TRUE(j.edit->hasFocus());
    QTest::keyClicks(j.edit, QStringLiteral("3"));
    Processa();
    EXPECT_TRUE(j.proximo->hasFocus());
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("11111111111,23"));
    EXPECT_EQ(j.edit->text(), QStringLiteral("11.111.111.111,23"));
}

// An Alt+letter is a command (a page, a menu, a button) that goes on to the
// window: it types nothing, whatever the edit takes. The main window's Alt+J
// brings the court page forward and passes the key on to its process number.
TEST(ZorvEdit, AltLetterTypesNothing)
{
    Janela j;
    for (TTipoDeDado tipo : {TTipoDeDado::AlfaNumerico, TTipoDeDado::ApenasNumeros}) {
        j.edit->SetTipoDeDado(tipo);
        j.edit->clear();
        QTest::keyClicks(j.edit, QStringLiteral("12"));
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_J, Qt::AltModifier, QStringLiteral("j"));
        QApplication::sendEvent(j.edit, &alt);
        QTest::keyClick(j.edit, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(j.edit->text(), QStringLiteral("12"));
        EXPECT_FALSE(alt.isAccepted());
    }
}

TEST(ZorvEdit, DigitsOnlyDropsLettersAndRefusesPastesOfThem)
{
    Janela j;
    j.edit->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
    j.edit->clear();
    QTest::keyClicks(j.edit, QStringLiteral("1a2b"));
    EXPECT_EQ(j.edit->text(), QStringLiteral("12"));
    QTest::keyClick(j.edit, Qt::Key_Backspace);
    EXPECT_EQ(j.edit->text(), QStringLiteral("1"));

    QApplication::clipboard()->setText(QStringLiteral("3.4"));
    QTest::keyClick(j.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(j.edit->text(), QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    j.edit->Cola();
    EXPECT_EQ(j.edit->text(), QStringLiteral("1"));
    QApplication::clipboard()->setText(QStringLiteral("345"));
    QTest::keyClick(j.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(j.edit->text(), QStringLiteral("1345"));
}

TEST(ZorvEdit, RefusedAmountShowsItsMessageKeepsTheFocusAndTheStoredValue)
{
    Janela j;
    j.valor.SetTexto(QStringLiteral("10,00"));
    j.edit->setFocus();
    Processa();
    j.edit->setText(QStringLiteral("999999999999,99")); // as a paste would leave it
    j.edit->setModified(true);
    TErroEdit::RetiraCodigo();

    j.proximo->setFocus();
    Processa();
    ASSERT_EQ(j.dir.messages.shown.size(), 1u);
    EXPECT_EQ(j.dir.messages.shown[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(j.dir.messages.shown[0].text, TErro::FormataMensagem(108, QString()));
    EXPECT_TRUE(j.edit->hasFocus());
    EXPECT_EQ(j.edit->text(), QStringLiteral("999999999999,99"));
    EXPECT_EQ(j.edit->selectedText(), j.edit->text());
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("10,00"));
    EXPECT_EQ(TErroEdit::RetiraCodigo(), 108);
    EXPECT_EQ(TErroEdit::RetiraCodigo(), 0);

    // Left again without typing: nothing is stored, the stored value shows.
    j.proximo->setFocus();
    Processa();
    EXPECT_TRUE(j.proximo->hasFocus());
    EXPECT_EQ(j.dir.messages.shown.size(), 1u);
    EXPECT_EQ(j.edit->text(), QStringLiteral("10,00"));
}

TEST(ZorvEdit, StoredOnExitShownWithSeparatorsAndReportedAfterwards)
{
    Janela j;
    int depois = 0;
    j.edit->AposModificar = [&](QObject *) { ++depois; };
    int saiu = 0;
    QObject::connect(j.edit, &TZorvCustomEdit::Saiu, [&] { ++saiu; });
    QTest::keyClicks(j.edit, QStringLiteral("1234,5"));
    j.proximo->setFocus();
    Processa();
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("1234,50"));
    EXPECT_EQ(j.edit->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(depois, 1);
    EXPECT_EQ(saiu, 1);
    EXPECT_FALSE(j.edit->isModified());
    EXPECT_TRUE(j.dir.messages.shown.empty());

    // Entering shows the edit form, selected.
    j.edit->setFocus();
    Processa();
    EXPECT_EQ(j.edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(j.edit->selectedText(), QStringLiteral("1234,50"));
}

TEST(ZorvEdit, LeavingTowardsACancelButtonStoresNothing)
{
    Janela j;
    QTest::keyClicks(j.edit, QStringLiteral("12,,"));
    j.edit->setText(QStringLiteral("1,2,3")); // not an amount
    j.edit->setModified(true);
    j.cancelar->setFocus();
    Processa();
    EXPECT_TRUE(j.cancelar->hasFocus());
    EXPECT_TRUE(j.dir.messages.shown.empty());
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("0,00"));
}

TEST(ZorvEdit, EscRestoresTheStoredValueAndEnterStays)
{
    Janela j;
    j.valor.SetTexto(QStringLiteral("5,5"));
    QTest::keyClicks(j.edit, QStringLiteral("77"));
    QTest::keyClick(j.edit, Qt::Key_Escape);
    EXPECT_EQ(j.edit->text(), QStringLiteral("5,50"));
    EXPECT_EQ(j.edit->selectedText(), QStringLiteral("5,50"));
    EXPECT_FALSE(j.edit->isModified());

    QTest::keyClick(j.edit, Qt::Key_Return);
    Processa();
    EXPECT_TRUE(j.edit->hasFocus());

    int enter = 0;
    j.edit->OnPressEnter = [&](QObject *) { ++enter; };
    QTest::keyClick(j.edit, Qt::Key_Return);
    EXPECT_EQ(enter, 1);
    j.edit->OnPressEnter = nullptr;
    j.edit->SetAutoAvanco(true);
    QTest::keyClick(j.edit, Qt::Key_Return);
    Processa();
    EXPECT_TRUE(j.proximo->hasFocus());
}

TEST(ZorvEdit, BindingObservingAndUnbinding)
{
    testsupport::TempProgramDir dir;
    TMonetario a, b;
    TZorvEdit edit;
    edit.AssociaDado(&a);
    edit.AssociaDado(&a);
    EXPECT_EQ(a.QuantidadeObservadores(), 1);
    a.SetTexto(QStringLiteral("1500"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.500,00"));

    edit.AssociaDado(&b);
    EXPECT_EQ(a.QuantidadeObservadores(), 0);
    a.SetTexto(QStringLiteral("2"));
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));

    edit.AssociaDado(nullptr);
    EXPECT_EQ(b.QuantidadeObservadores(), 0);
    EXPECT_TRUE(edit.text().isEmpty());

    {
        TMonetario curto;
        edit.AssociaDado(&curto);
    } // the object goes first: the edit forgets it
    EXPECT_FALSE(edit.Associado());
}

// A read-only field takes the focus only to be read or copied: it keeps the
// form it is shown in (separators, number punctuation), selected whole; an
// editable one shows the form that is typed.
TEST(ZorvEdit, AReadOnlyFieldKeepsItsShownFormWhenFocused)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    auto *quantia = new TZorvEdit(&top);
    auto *numero = new TZorvEditNi(&top);
    auto *outro = new QLineEdit(&top);
    auto *l = new QVBoxLayout(&top);
    for (QWidget *w : {static_cast<QWidget *>(quantia), static_cast<QWidget *>(numero), static_cast<QWidget *>(outro)})
        l->addWidget(w);
    TMonetario valor;
    valor.SetTexto(QStringLiteral("1980,00"));
    quantia->SetTipoDeDado(TTipoDeDado::Numerico);
    quantia->AssociaDado(&valor);
    TCpf cpf;
    cpf.SetNi(QStringLiteral("34567891228"));
    numero->SetNi(&cpf);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    outro->setFocus();
    Processa();
    const struct {
        TZorvCustomEdit *edit;
        bool somenteLeitura;
        const char *focado;
        const char *fora;
    } casos[] = {
        {quantia, true, "1.980,00", "1.980,00"},
        {quantia, false, "1980,00", "1.980,00"},
        {numero, true, "345.678.912-28", "345.678.912-28"},
        {numero, false, "34567891228", "345.678.912-28"},
    };
    for (const auto &c : casos) {
        c.edit->setReadOnly(c.somenteLeitura);
        c.edit->setFocus();
        Processa();
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.focado)) << c.fora << " read-only " << c.somenteLeitura;
        EXPECT_EQ(c.edit->selectedText(), c.edit->text()) << c.fora;
        outro->setFocus();
        Processa();
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.fora)) << c.fora << " read-only " << c.somenteLeitura;
    }
    EXPECT_EQ(valor.GetTexto(), QStringLiteral("1980,00"));
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("34567891228"));
    EXPECT_TRUE(dir.messages.shown.empty());
    quantia->AssociaDado(nullptr);
}

// Another record's number bound while the field has the focus (moving
// between records) is shown formatted and selected; the first key that edits
// turns it into digits (typing replaces it, End reaches the digits' end);
// leaving untouched stores nothing.
TEST(ZorvEdit, ANumberBoundWhileFocusedIsShownFormattedUntilEdited)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    auto *edit = new TZorvEditNi(&top);
    auto *outro = new QLineEdit(&top);
    auto *l = new QVBoxLayout(&top);
    l->addWidget(edit);
    l->addWidget(outro);
    TCpf primeiro, segundo;
    primeiro.SetNi(QStringLiteral("11144477735"));
    segundo.SetNi(QStringLiteral("34567891228"));
    edit->SetNi(&primeiro);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    edit->setFocus();
    Processa();
    ASSERT_EQ(edit->text(), QStringLiteral("11144477735"));
    const struct {
        std::function<void()> tecla;
        const char *texto;
        const char *guardado;
    } casos[] = {
        {[] {}, "345.678.912-28", "34567891228"},
        {[&] { QTest::keyClicks(edit, QStringLiteral("52998224725")); }, "52998224725", "52998224725"},
        {[&] { QTest::keyClick(edit, Qt::Key_End); }, "34567891228", "34567891228"},
    };
    for (const auto &c : casos) {
        segundo.SetNi(QStringLiteral("34567891228"));
        edit->SetNi(&segundo);
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QStringLiteral("345.678.912-28")) << c.texto;
        EXPECT_EQ(edit->selectedText(), edit->text()) << c.texto;
        c.tecla();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.texto));
        outro->setFocus();
        Processa();
        EXPECT_EQ(segundo.GetNi(), QString::fromLatin1(c.guardado)) << c.texto;
        EXPECT_EQ(edit->text(), segundo.GetNiFormatado()) << c.texto;
        edit->setFocus();
        Processa();
    }
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

TEST(ZorvEdit, NumberEditTakesDigitsAndShowsTheFormattedNumber)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    auto *edit = new TZorvEditNi(&top);
    auto *outro = new QLineEdit(&top);
    auto *l = new QVBoxLayout(&top);
    l->addWidget(edit);
    l->addWidget(outro);
    TCpf cpf;
    edit->SetNi(&cpf);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    edit->setFocus();
    Processa();
    EXPECT_EQ(edit->maxLength(), 14);
    QTest::keyClicks(edit, QStringLiteral("111.444.777-35"));
    EXPECT_EQ(edit->text(), QStringLiteral("11144477735"));
    outro->setFocus();
    Processa();
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477735"));
    EXPECT_EQ(edit->text(), QStringLiteral("111.444.777-35"));

    edit->setFocus();
    Processa();
    EXPECT_EQ(edit->text(), QStringLiteral("11144477735"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("11144477736"));
    outro->setFocus();
    Processa();
    EXPECT_TRUE(edit->hasFocus());
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(TErroEdit::RetiraCodigo(), 35);
    EXPECT_EQ(cpf.GetNi(), QStringLiteral("11144477735"));
}

TEST(ZorvMemo, CleansItsLinesAndStoresTheTrimmedText)
{
    EXPECT_EQ(TZorvMemo::LimpaLinhas(QStringLiteral("a|b\n   \ntexto")), QStringLiteral("ab\ntexto"));

    testsupport::TempProgramDir dir;
    QWidget top;
    auto *memo = new TZorvMemo(&top);
    auto *outro = new QLineEdit(&top);
    auto *l = new QVBoxLayout(&top);
    l->addWidget(memo);
    l->addWidget(outro);
    TTexto texto;
    memo->AssociaDado(&texto);
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    memo->setFocus();
    Processa();
    memo->setPlainText(QStringLiteral("linha | um\n    \nlinha dois  "));
    memo->SetModified(true);
    outro->setFocus();
    Processa();
    EXPECT_EQ(texto.GetTexto(), QStringLiteral("linha  um\nlinha dois"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha  um\nlinha dois"));
    testsupport::GravaTela(&top, QStringLiteral("ZorvEdit"), QStringLiteral("memo"));
    memo->AssociaDado(nullptr);
}

TEST(ZorvEdit, Pictures)
{
    testsupport::TempProgramDir dir;
    QWidget top;
    top.setObjectName(QStringLiteral("JanelaEdits"));
    auto *l = new QVBoxLayout(&top);
    TMonetario valor;
    valor.SetTexto(QStringLiteral("1234567,89"));
    auto *quantia = new TZorvEdit(&top);
    quantia->SetTipoDeDado(TTipoDeDado::Numerico);
    quantia->setAlignment(Qt::AlignRight);
    quantia->AssociaDado(&valor);
    TCnpj cnpj;
    cnpj.SetNi(QStringLiteral("11222333000181"));
    auto *ni = new TZorvEditNi(&top);
    ni->SetNi(&cnpj);
    EXPECT_EQ(ni->text(), QStringLiteral("11.222.333/0001-81"));
    auto *somenteLeitura = new TZorvEdit(&top);
    somenteLeitura->setReadOnly(true);
    somenteLeitura->AssociaDado(&valor);
    l->addWidget(quantia);
    l->addWidget(ni);
    l->addWidget(somenteLeitura);
    top.resize(260, 110);
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top)) << "a window that never became ready";
    testsupport::GravaTela(&top, QStringLiteral("ZorvEdit"), QStringLiteral("edits"));
    quantia->AssociaDado(nullptr);
    somenteLeitura->AssociaDado(nullptr);
}

// A clerk typing ahead: an amount's second decimal, Enter where the edit
// goes on with it, or a key the field refuses where it goes on with that key
// (the next value typed without Tab after a full number), takes the cursor to
// the next field within that key, so the keys typed right after it land there
// (the refused one first).
TEST(ZorvEdit, TheKeysTypedAfterAFullFieldOrItsEnterLandInTheNextField)
{
    const struct {
        const char *teclas;
        TTipoDeDado tipo;
        int limite;
        bool autoAvanco, recusa;
        const char *campo, *proximo;
    } casos[] = {{"12,34ABC", TTipoDeDado::Numerico, 32767, false, false, "12,34", "ABC"},
                 {"56{Enter}ABC", TTipoDeDado::Numerico, 32767, true, false, "56", "ABC"},
                 {"1234567", TTipoDeDado::ApenasNumeros, 4, false, true, "1234", "567"},
                 {"12A45", TTipoDeDado::ApenasNumeros, 4, false, true, "12", "A45"},
                 // An empty field keeps the cursor: nothing was typed to go on from.
                 {"A12", TTipoDeDado::ApenasNumeros, 4, false, true, "12", ""},
                 // Without the option a refused key is dropped, as always.
                 {"1234567", TTipoDeDado::ApenasNumeros, 4, false, false, "1234", ""}};
    for (const auto &c : casos) {
        Janela j;
        TTexto texto; // shown as typed, also once left
        j.edit->AssociaDado(&texto);
        j.edit->SetTipoDeDado(c.tipo);
        j.edit->setMaxLength(c.limite);
        j.edit->SetAutoAvanco(c.autoAvanco);
        j.edit->SetAvancaNaRecusa(c.recusa);
        testsupport::DigitacaoAntecipada teclado;
        ASSERT_TRUE(teclado.Digita(QString::fromLatin1(c.teclas))) << c.teclas;
        const bool foi = *c.proximo != 0;
        EXPECT_EQ(QApplication::focusWidget(), foi ? static_cast<QWidget *>(j.proximo) : j.edit) << c.teclas;
        EXPECT_EQ(j.edit->text(), QString::fromLatin1(c.campo)) << c.teclas;
        EXPECT_EQ(j.proximo->text(), QString::fromLatin1(c.proximo)) << c.teclas;
        j.edit->AssociaDado(nullptr);
    }
}

TEST(ZorvEdit, DroppedAmountIsStoredLikeATypedOne)
{
    Janela j;
    QMimeData dados;
    dados.setData(MimeMonetario(), QByteArray("77,10"));
    QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.edit, &entra);
    EXPECT_TRUE(entra.isAccepted());
    QDropEvent solta(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.edit, &solta);
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("77,10"));
    EXPECT_FALSE(j.edit->isModified());

    // Not on a read-only edit, nor on one that is not an amount.
    j.edit->setReadOnly(true);
    QDragEnterEvent deNovo(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.edit, &deNovo);
    EXPECT_FALSE(deNovo.isAccepted());
}

TEST(ZorvEdit, RefusedAmountWithTheRealMessageBox)
{
    // The whole chain as the program runs it: the focus guard's check shows
    // the program's own box modally, and the focus comes back afterwards.
    Janela j;
    QtMessageService janelas;
    ScopedMessageService instalado(&janelas);
    j.valor.SetTexto(QStringLiteral("3"));
    j.edit->setFocus();
    Processa();
    j.edit->setText(QStringLiteral("100000000000"));
    j.edit->setModified(true);

    QString titulo, texto;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<MessageBoxZorv *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        titulo = box->windowTitle();
        texto = box->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    j.proximo->setFocus();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(titulo, QStringLiteral("Erro"));
    EXPECT_EQ(texto, TErro::FormataMensagem(108, QString()));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&j.top)) << "a window that never became ready";
    Processa();
    EXPECT_TRUE(j.edit->hasFocus());
    EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("3,00"));
}

TEST(ZorvEdit, DialogButtonsTakeEnterAndEscFirst)
{
    testsupport::TempProgramDir dir;
    QDialog dlg;
    auto *edit = new TZorvEdit(&dlg);
    auto *caixa = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(caixa, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(caixa, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    caixa->button(QDialogButtonBox::Ok)->setDefault(true);
    auto *l = new QVBoxLayout(&dlg);
    l->addWidget(edit);
    l->addWidget(caixa);
    TTexto nome;
    edit->AssociaDado(&nome);
    struct Caso { Qt::Key tecla; int resultado; } casos[] = {{Qt::Key_Return, QDialog::Accepted},
                                                             {Qt::Key_Escape, QDialog::Rejected}};
    for (const Caso &c : casos) {
        QTimer::singleShot(0, &dlg, [&, tecla = c.tecla] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg)) << "a window that never became ready";
            edit->setFocus();
            Processa();
            QTest::keyClick(edit, tecla);
        });
        EXPECT_EQ(dlg.exec(), c.resultado) << c.tecla;
    }
    edit->AssociaDado(nullptr);
}

// Limitado refuses what would not fit the visible box, typed or pasted;
// Multiline shows the text wrapped over the box's lines, and with Limitado
// takes what fits those lines. A table of boxes and what goes in.
TEST(ZorvEdit, LimitedAndMultilineBoxes)
{
    testsupport::TempProgramDir dir;
    struct Caso {
        const char *nome;
        bool limitado, multiline;
        int altura;
        bool cabeTudo; // the long text goes in whole
    } casos[] = {
        {"livre", false, false, 0, true},
        {"limitado", true, false, 0, false},
        {"multilinha", false, true, 64, true},
        {"limitado_multilinha", true, true, 64, false},
    };
    const QString longo = QStringLiteral("UM NOME BEM COMPRIDO QUE NAO CABE NUMA CAIXA PEQUENA DE UMA LINHA SO E MAIS");
    QWidget top;
    auto *l = new QVBoxLayout(&top);
    QList<TZorvCustomEdit *> edicoes;
    for (const Caso &c : casos) {
        auto *e = new TZorvCustomEdit(&top);
        e->setObjectName(QString::fromLatin1(c.nome));
        e->SetLimitado(c.limitado);
        e->SetMultiline(c.multiline);
        e->setFixedWidth(160);
        if (c.altura)
            e->setFixedHeight(c.altura);
        l->addWidget(e);
        edicoes << e;
    }
    top.show();
    top.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&top)) << "a window that never became ready";
    for (int i = 0; i < edicoes.size(); ++i) {
        TZorvCustomEdit *e = edicoes[i];
        e->setFocus();
        Processa();
        QTest::keyClicks(e, longo);
        EXPECT_EQ(e->text() == longo, casos[i].cabeTudo) << casos[i].nome;
        if (!casos[i].cabeTudo) { // the characters that still fit went in
            EXPECT_FALSE(e->text().isEmpty()) << casos[i].nome;
        }
    }
    // A wrapping box takes more than a one-line box of the same width.
    EXPECT_GT(edicoes[3]->text().size(), edicoes[1]->text().size());
    // Pasting what does not fit is refused whole; what fits goes in.
    TZorvCustomEdit *limitado = edicoes[1];
    limitado->setFocus();
    limitado->clear();
    QApplication::clipboard()->setText(longo);
    QTest::keyClick(limitado, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(limitado->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("ANA"));
    QTest::keyClick(limitado, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(limitado->text(), QStringLiteral("ANA"));
    // The wrapping box shows its second line: text drawn in its lower half.
    edicoes[0]->setFocus();
    Processa();
    const QImage imagem = edicoes[2]->grab().toImage();
    const QColor fundo = imagem.pixelColor(imagem.width() - 6, imagem.height() - 6);
    bool segundaLinha = false;
    for (int y = imagem.height() / 2; y < imagem.height() - 4 && !segundaLinha; ++y)
        for (int x = 4; x < imagem.width() - 4 && !segundaLinha; ++x)
            segundaLinha = imagem.pixelColor(x, y) != fundo;
    EXPECT_TRUE(segundaLinha);
    testsupport::GravaTela(&top, QStringLiteral("ZorvEdit"), QStringLiteral("limitado_multilinha"));
}

// What a clerk typed into a field stays there when the focus comes back to
// it without the field being left: its window active again after another
// one, or a menu closed over it. Only leaving the field stores it.
TEST(ZorvEdit, TypingSurvivesTheFocusComingBackWithoutTheFieldBeingLeft)
{
    const std::pair<const char *, std::function<void(Janela &)>> voltas[] = {
        {"another window", [](Janela &j) {
             QWidget outra;
             outra.show();
             outra.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&outra));
             Processa();
             outra.hide();
             j.top.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&j.top));
         }},
        {"a menu", [](Janela &j) {
             QMenu menu(j.edit);
             menu.addAction(QStringLiteral("Copiar"));
             menu.popup(j.edit->mapToGlobal(QPoint(0, 0)));
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
             Processa();
             menu.close();
         }},
    };
    for (const auto &[como, volta] : voltas) {
        SCOPED_TRACE(como);
        Janela j;
        j.valor.SetTexto(QStringLiteral("7,00"));
        j.proximo->setFocus();
        j.edit->setFocus(); // entered: the stored value selected, typed over
        Processa();
        QTest::keyClicks(j.edit, QStringLiteral("25"));
        volta(j);
        Processa();
        ASSERT_TRUE(j.edit->hasFocus());
        EXPECT_EQ(j.edit->text(), QStringLiteral("25"));
        QTest::keyClicks(j.edit, QStringLiteral("0,5"));
        j.proximo->setFocus();
        Processa();
        EXPECT_EQ(j.valor.GetTexto(), QStringLiteral("250,50"));
    }
}

// A field's length is the typed text's, which is what its column holds; the
// shown form may pass it (a phone's dash, an area code's brackets, a CPF's
// dots) and is shown whole, and typing stops at the length again.
TEST(ZorvEdit, TheLengthBoundsTheTypedTextNotTheShownOne)
{
    TFoneDDD ddd;
    TFoneNumero numero;
    TRespCnpj cpf;
    const struct {
        TDadoBasico *dado;
        int comprimento;
        QString digitado, guardado, mostrado;
    } casos[] = {
        {&ddd, 2, QStringLiteral("6199"), QStringLiteral("61"), QStringLiteral("(61)")},
        {&numero, 9, QStringLiteral("333344445555"), QStringLiteral("333344445"), QStringLiteral("33334-4445")},
        {&cpf, 11, QStringLiteral("1234567890912"), QStringLiteral("12345678909"), QStringLiteral("123.456.789-09")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        Janela j;
        j.edit->AssociaDado(nullptr);
        j.edit->SetTipoDeDado(TTipoDeDado::ApenasNumeros);
        j.edit->setMaxLength(c.comprimento);
        j.edit->AssociaDado(c.dado);
        j.edit->setFocus();
        Processa();
        QTest::keyClicks(j.edit, c.digitado);
        EXPECT_EQ(j.edit->text(), c.guardado);
        j.proximo->setFocus();
        Processa();
        EXPECT_EQ(c.dado->GetTexto(), c.guardado) << qPrintable(j.dir.messages.lastText());
        EXPECT_EQ(j.edit->text(), c.mostrado);
        // Back in the field, typing is bounded again: the stored digits, selected, then one more is dropped.
        j.edit->setFocus();
        Processa();
        EXPECT_EQ(j.edit->text(), c.guardado);
        QTest::keyClick(j.edit, Qt::Key_End);
        QTest::keyClick(j.edit, '7');
        EXPECT_EQ(j.edit->text(), c.guardado);
        j.proximo->setFocus();
        Processa();
        EXPECT_EQ(j.edit->text(), c.mostrado);
        j.edit->AssociaDado(nullptr);
    }
}
