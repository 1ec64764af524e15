/*
 * Runs the desk calculator on a state object that outlives the window: buttons and keys end in the
 * same click methods, which change the state, redraw the display through AtualizaVisor and in most
 * cases write a tape line. The state holds an amount twice, as the typed text (entrada) and as the
 * number (valor), while acumulador and operacao hold the left operand and the operation waiting
 * for a right one. The flag novaEntrada says that the next digit starts a new number instead of
 * extending the text. Tape lines are read back from the display, so their order relative to
 * Calcula and AtualizaVisor matters.
 */
#include "shell/FCalcula.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <cmath>
#include <cstdio>

#include "ui/Centraliza.h"
#include "model/Monetario.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "shell/VisorLed.h"
#include "ui_FCalcula.h"

namespace {

// The one open window, or null. Being a QPointer it also becomes null when the window is destroyed
// by other means, such as its parent's deletion.
QPointer<TFoCalcula> &Referencia()
{
    static QPointer<TFoCalcula> janela;
    return janela;
}

// Twelve integer places and nine decimals. The leftmost place serves AtualizaVisor as an overflow
// test, which leaves eleven usable integer digits.
const QString kMascara = QStringLiteral("ZZZ.ZZZ.ZZZ.ZZ9,999999999");
constexpr long double kMaximo = 99999999999.99L;

// The entry read as a number (decimal comma); 0 when empty or unreadable.
long double LeEntrada(const QString &entrada, bool *ok = nullptr)
{
    QString t = entrada;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool lido = false;
    // Parsed with a point as decimal sign, whatever the user's locale. An empty entry counts as a
    // good 0; a lone "-", left after deleting digits, gives 0 with ok false.
    const long double v = t.isEmpty() ? 0 : static_cast<long double>(t.toDouble(&lido));
    if (ok)
        *ok = t.isEmpty() || lido;
    return lido ? v : 0;
}

// A number in the number format: decimal comma, no thousands separators.
QString Escreve(long double v)
{
    QString t = QString::number(static_cast<double>(v), 'f', 9);
    // Zeros are cut only while a point is present, so 1200 goes from "1200.000000000" to "1200."
    // and then "1200", keeping its own zeros; 2.5 ends as "2,5".
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0'))))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative such as -0.000000000001 rounds to "-0.000000000" and is trimmed to "-0"; the
    // entry must not keep that sign.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

void TiraZerosEVirgula(QString &s)
{
    // Without a comma the trailing zeros belong to the integer part: "100" must stay "100".
    if (!s.contains(QLatin1Char(',')))
        return;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
}

} // namespace

TEstadoCalculadora &EstadoCalculadora()
{
    static TEstadoCalculadora estado;
    return estado;
}

QString FormataMascara(const QString &mascara, long double valor)
{
    const int virgula = mascara.indexOf(QLatin1Char(','));
    int decimais = 0;
    // The number of decimal places sets the rounding done below; a pattern without a comma has
    // none and rounds to an integer.
    for (int i = virgula + 1; virgula >= 0 && i < mascara.size(); ++i)
        if (mascara.at(i) == QLatin1Char('9') || mascara.at(i) == QLatin1Char('Z'))
            ++decimais;
    // Written in the calculator's own (extended) precision.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*Lf", decimais, std::fabs(valor));
    const QString numero = QString::fromLatin1(texto);
    const int ponto = numero.indexOf(QLatin1Char('.'));
    const QString inteiros = ponto >= 0 ? numero.left(ponto) : numero;
    const QString fracao = ponto >= 0 ? numero.mid(ponto + 1) : QString();
    QString s = mascara;
    // Decimals, left to right.
    int d = 0;
    for (int i = virgula + 1; virgula >= 0 && i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('9') || s.at(i) == QLatin1Char('Z'))
            s[i] = d < fracao.size() ? fracao.at(d++) : QLatin1Char('0');
    // Integers, right to left; a lone "0" counts as no digit for "Z" places.
    QString digitos = inteiros == QLatin1String("0") ? QString() : inteiros;
    int resta = digitos.size();
    // The pattern is read from mascara while s is being overwritten, so a digit already written
    // cannot be mistaken for a "9" place. Integer digits beyond the pattern's places are dropped
    // on the left.
    for (int i = (virgula >= 0 ? virgula : s.size()) - 1; i >= 0; --i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('9') || c == QLatin1Char('Z')) {
            if (resta > 0)
                s[i] = digitos.at(--resta);
            else
                s[i] = c == QLatin1Char('9') ? QLatin1Char('0') : QLatin1Char(' ');
        } else if (c == QLatin1Char('.')) {
            // A separator is wanted only when a digit still follows to its left: for 123 the first
            // "." reached finds resta at 0 and turns blank, for 1234 it finds 1 and stays.
            if (resta > 0)
                s[i] = QLatin1Char('.');
            else
                s[i] = i > 0 && mascara.at(i - 1) == QLatin1Char('9') ? QLatin1Char('.') : QLatin1Char(' ');
        }
    }
    return s;
}

TFoCalcula::TFoCalcula(QWidget *dono) : QDialog(dono), ui(std::make_unique<Ui::TFoCalcula>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FoCalcula"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(false);
    // close() therefore also deletes the window; the amounts survive because they live in
    // EstadoCalculadora, not here.
    setAttribute(Qt::WA_DeleteOnClose);
    aparencia::AplicaDialogo(this);
    // Appended to the sheet AplicaDialogo has just set, so it must come after that call to keep
    // the common look and add the calculator's own rules.
    setStyleSheet(styleSheet()
                  + QStringLiteral("QPlainTextEdit#MeFita { background: #DFE8ED; color: #525252; border: 1px solid #B9D0DE; }"
                                   "QFrame#PaDisplay QLabel { color: #525252; font-weight: bold; }"
                                   "QPushButton[tecla=\"true\"] { color: #336EB1; background: #F7F9FB; border: 1px solid #B9D0DE;"
                                   "  border-radius: 3px; min-height: 24px; font-weight: bold; }"
                                   "QPushButton[tecla=\"true\"]:pressed { background: #DFE8ED; }"));
    ui->MeFita->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    for (QLabel *indicador : {ui->LbMemoria, ui->LbSom, ui->LbSub, ui->LbMult, ui->LbDiv})
        indicador->setVisible(false);
    // The memory may hold an amount from an earlier window, so its indicator follows the state
    // instead of starting hidden.
    ui->LbMemoria->setVisible(EstadoCalculadora().memoriaUsada);

    // Connects a button to an action run inside Protegido, as key presses and drops are. The
    // action is captured by value because it is called long after the constructor's locals are
    // gone.
    const auto liga = [this](QPushButton *botao, auto acao) {
        connect(botao, &QPushButton::clicked, this, [this, acao] { Protegido([&] { acao(); }); });
    };
    const QList<QPushButton *> digitos = {ui->Bt0, ui->Bt1, ui->Bt2, ui->Bt3, ui->Bt4,
                                          ui->Bt5, ui->Bt6, ui->Bt7, ui->Bt8, ui->Bt9};
    // The position in the list is the digit itself, so the order of the buttons above must stay 0
    // to 9.
    for (int i = 0; i < digitos.size(); ++i)
        liga(digitos[i], [this, i] { NumeroClick(i); });
    liga(ui->BtVirgula, [this] { VirgulaClick(); });
    liga(ui->BtSom, [this] { OperacaoClick(QStringLiteral("+")); });
    liga(ui->BtSub, [this] { OperacaoClick(QStringLiteral("-")); });
    liga(ui->BtMul, [this] { OperacaoClick(QStringLiteral("x")); });
    liga(ui->BtDiv, [this] { OperacaoClick(QStringLiteral("/")); });
    liga(ui->BtRes, [this] { ResultadoClick(); });
    liga(ui->BtAC, [this] { LimpaTudoClick(); });
    liga(ui->BtCE, [this] { LimpaClick(); });
    liga(ui->BtMC, [this] { LimpaMemoriaClick(); });
    liga(ui->BtMR, [this] { RecuperaMemoriaClick(); });
    liga(ui->BtMSom, [this] { OperacaoMemoriaClick(QLatin1Char('+')); });
    liga(ui->BtMSub, [this] { OperacaoMemoriaClick(QLatin1Char('-')); });
    liga(ui->BtSinal, [this] { TrocaSinalClick(); });
    liga(ui->BtTransportar, [this] { IniciaArraste(); });
    // The choice of decimals changes only how valor is shown; the full value stays in the state
    // for the next operation.
    for (QRadioButton *casas : {ui->RbFixa2, ui->RbFixa4, ui->RbLivre})
        connect(casas, &QRadioButton::clicked, this, [this] { AtualizaVisor(false); });
    // The display and its panel send their mouse and drop events to eventFilter, which starts
    // drags and takes amounts dropped on either of them.
    for (QWidget *w : {static_cast<QWidget *>(ui->PaDisplay), static_cast<QWidget *>(ui->LlDisplay)})
        w->installEventFilter(this);
    ui->PaDisplay->setAcceptDrops(true);
    ui->LlDisplay->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    AtualizaVisor(false);
}

TFoCalcula::~TFoCalcula()
{
    // Deletion can come after a new window has been opened, so the reference is cleared only if it
    // still points to this one.
    if (Referencia() == this)
        Referencia() = nullptr;
}

QString TFoCalcula::TextoVisor() const
{
    return ui->LlDisplay->Texto();
}

QString TFoCalcula::TextoFita() const
{
    QString texto = ui->LlDisplay->Texto();
    texto.remove(QLatin1Char(' '));
    return texto;
}

bool TFoCalcula::VisorEmErro() const
{
    return ui->LlDisplay->Erro();
}

QString TFoCalcula::Fita() const
{
    return ui->MeFita->toPlainText();
}

void TFoCalcula::Fita(const QString &linha)
{
    ui->MeFita->appendPlainText(linha);
}

// Shows at most one operation sign; an empty string hides them all.
void TFoCalcula::MostraIndicador(const QString &operacao)
{
    ui->LbSom->setVisible(operacao == QLatin1String("+"));
    ui->LbSub->setVisible(operacao == QLatin1String("-"));
    ui->LbMult->setVisible(operacao == QLatin1String("x"));
    ui->LbDiv->setVisible(operacao == QLatin1String("/"));
}

// Draws valor. With digitando the decimals follow the typed text, otherwise the 2, 4 or free
// choice. Decimals beyond the room are cut, not rounded: 2 / 3 with two decimals reads "0,66".
void TFoCalcula::AtualizaVisor(bool digitando)
{
    TEstadoCalculadora &e = EstadoCalculadora();
    QString s = FormataMascara(kMascara, e.valor);
    // A digit in the first place means twelve or more integer digits. The error is shown and the
    // next digit starts a new number.
    if (s.at(0) != QLatin1Char(' ')) {
        ui->LlDisplay->SetError(true);
        e.novaEntrada = true;
        return;
    }
    const int virgula = s.indexOf(QLatin1Char(','));
    int inteiros = 0;
    for (int i = 0; i < virgula; ++i)
        if (s.at(i).isDigit())
            ++inteiros;
    // Thirteen digits in all: the integer part leaves the rest for decimals.
    const int cabem = inteiros >= 5 ? 13 - inteiros : 9;
    // Eleven integer digits leave 2 decimals and five leave 8, while one to four get the pattern's
    // full 9.
    s = s.left(virgula + 1 + cabem);
    if (digitando) {
        const int virgulaEntrada = e.entrada.indexOf(QLatin1Char(','));
        // For the entry "1,50" this is 4 - 1 - 1 = 2 decimals, so the typed zero stays visible;
        // for "1," it is 0 and the bare comma is shown.
        if (virgulaEntrada >= 0)
            s = s.left(virgula + 1 + qMin(cabem, int(e.entrada.size()) - virgulaEntrada - 1));
        else
            TiraZerosEVirgula(s);
    } else if (ui->RbLivre->isChecked()) {
        TiraZerosEVirgula(s);
    } else {
        s = s.left(virgula + 1 + qMin(cabem, ui->RbFixa2->isChecked() ? 2 : 4));
    }
    // The pattern carries no sign, so the minus goes into the first place, known to be blank from
    // the test above. TextoFita removes the blanks in between, which gives "-5,00" on the tape.
    if (e.valor < 0) {
        if (s.at(0) == QLatin1Char(' '))
            s[0] = QLatin1Char('-');
        else
            s = QLatin1Char('-') + s.left(s.size() - 1);
        ui->LlDisplay->SetOnColor(QColor(0xFF, 0x00, 0x00));
    } else {
        ui->LlDisplay->SetOnColor(Qt::black);
    }
    ui->LlDisplay->SetError(false);
    ui->LlDisplay->SetText(s);
}

// Applies the waiting operation to acumulador and valor, in that order. On success valor and
// entrada hold the result and the display shows it, while operacao and acumulador are left for the
// caller to replace. On false the caller must stop at once, as the tape already has its error
// line.
bool TFoCalcula::Calcula()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    MostraIndicador(QString());
    if (e.operacao == QLatin1String("/") && e.valor == 0) {
        // Division by zero: reported, and everything computed so far stays
        // (the operation still waits for a divisor).
        ui->LlDisplay->SetError(true);
        Fita(QStringLiteral("** Erro **"));
        e.novaEntrada = true;
        MostraIndicador(e.operacao);
        return false;
    }
    // With no operation waiting the result is the amount itself.
    long double resultado = e.valor;
    if (e.operacao == QLatin1String("+"))
        resultado = e.acumulador + e.valor;
    else if (e.operacao == QLatin1String("-"))
        resultado = e.acumulador - e.valor;
    else if (e.operacao == QLatin1String("/"))
        resultado = e.acumulador / e.valor;
    else if (e.operacao == QLatin1String("x"))
        resultado = e.acumulador * e.valor;
    // An infinite or undefined result fails this test as one above the limit does. Unlike a
    // division by zero, that discards the whole calculation, though not the memory.
    if (resultado <= kMaximo && std::isfinite(static_cast<double>(resultado))) {
        e.valor = resultado;
        e.entrada = Escreve(resultado);
        AtualizaVisor(false);
        return true;
    }
    ui->LlDisplay->SetError(true);
    e.novaEntrada = true;
    e.entrada.clear();
    e.valor = 0;
    e.acumulador = 0;
    e.operacao.clear();
    Fita(QStringLiteral("** Erro **"));
    return false;
}

void TFoCalcula::NumeroClick(int digito)
{
    TEstadoCalculadora &e = EstadoCalculadora();
    if (!e.novaEntrada) {
        const bool temVirgula = e.entrada.contains(QLatin1Char(','));
        // Eleven characters fit without a comma and fifteen with one, a minus sign included;
        // further digits are ignored. A new number skips the test because the old text is about to
        // be dropped.
        if ((!temVirgula && e.entrada.size() > 10) || (temVirgula && e.entrada.size() > 14))
            return;
    }
    if (e.novaEntrada) {
        e.entrada.clear();
        e.valor = 0;
        e.novaEntrada = false;
    }
    // The text is the master while typing: valor is read again from the whole entry, so "1,0"
    // followed by 5 gives 1.05, which a sum on the number alone could not.
    e.entrada += QString::number(digito);
    e.valor = LeEntrada(e.entrada);
    AtualizaVisor(true);
}

void TFoCalcula::VirgulaClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    if (!e.novaEntrada && (e.entrada.size() >= 12 || e.entrada.contains(QLatin1Char(','))))
        return;
    // A comma that starts a new number gives "0,".
    if (e.novaEntrada) {
        e.entrada = QStringLiteral("0");
        e.valor = 0;
        e.novaEntrada = false;
    }
    if (e.entrada.isEmpty())
        e.entrada = QStringLiteral("0");
    // A trailing comma does not change the amount, so valor is not read again here.
    e.entrada += QLatin1Char(',');
    AtualizaVisor(true);
}

// Chains operations from left to right, without precedence. With two decimals, 5 + 3 x writes "5
// +", "3 +", "8,00 =" and "8,00 x", and leaves 8 as the left operand.
void TFoCalcula::OperacaoClick(const QString &operacao)
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // Right after another operation key no new operand has been typed, so nothing is calculated
    // and the new operation simply replaces the waiting one.
    if (!e.operacao.isEmpty() && !e.novaEntrada) {
        // Written before Calcula, while the display still shows the operand; afterwards it shows
        // the result.
        Fita(TextoFita() + QLatin1Char(' ') + e.operacao);
        if (!Calcula())
            return;
        Fita(TextoFita() + QStringLiteral(" ="));
    }
    // The left operand is kept apart because the next digit clears valor.
    e.acumulador = e.valor;
    e.operacao = operacao.left(1);
    Fita(TextoFita() + QLatin1Char(' ') + e.operacao);
    MostraIndicador(e.operacao);
    e.novaEntrada = true;
    AtualizaVisor(false);
}

void TFoCalcula::ResultadoClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // The displayed amount is the right operand even if none was typed: 5 + = adds 5 to itself and
    // gives 10.
    if (!e.operacao.isEmpty()) {
        Fita(TextoFita() + QLatin1Char(' '));
        if (!Calcula())
            return;
    }
    Fita(TextoFita() + QStringLiteral(" ="));
    // With the operation gone the result stays in valor, so a following operation key takes it as
    // its left operand while a digit starts afresh.
    e.operacao.clear();
    e.novaEntrada = true;
    AtualizaVisor(false);
}

void TFoCalcula::LimpaTudoClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // The first press keeps the memory; a second one, on a calculator already cleared, empties it
    // too.
    if (e.entrada.isEmpty() && e.acumulador == 0 && e.operacao.isEmpty()) {
        e.memoria = 0;
        e.memoriaUsada = false;
        ui->LbMemoria->setVisible(false);
    }
    e.entrada.clear();
    e.valor = 0;
    e.acumulador = 0;
    e.operacao.clear();
    e.novaEntrada = false;
    MostraIndicador(QString());
    ui->LlDisplay->SetText(QStringLiteral("0"));
    ui->LlDisplay->SetOnColor(Qt::black);
    Fita(QStringLiteral("0C"));
}

void TFoCalcula::LimpaClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // After an operation or a result there is no typed text to shorten: a waiting operation is
    // dropped and the amount kept, and with none waiting everything is cleared.
    if (e.novaEntrada) {
        if (!e.operacao.isEmpty()) {
            e.operacao.clear();
            MostraIndicador(QString());
        } else {
            LimpaTudoClick();
        }
        return;
    }
    if (!e.entrada.isEmpty()) {
        // Deletes the last character, a comma included. Once nothing readable is left, LeEntrada
        // gives 0.
        e.entrada.chop(1);
        e.valor = LeEntrada(e.entrada);
        AtualizaVisor(false);
    }
}

void TFoCalcula::LimpaMemoriaClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    e.memoria = 0;
    e.memoriaUsada = false;
    ui->LbMemoria->setVisible(false);
}

void TFoCalcula::OperacaoMemoriaClick(QChar operacao)
{
    TEstadoCalculadora &e = EstadoCalculadora();
    e.memoria = operacao == QLatin1Char('+') ? e.memoria + e.valor : e.memoria - e.valor;
    // Kept apart from the amount, since a memory that comes back to 0 still counts as used and
    // keeps its indicator.
    e.memoriaUsada = true;
    ui->LbMemoria->setVisible(true);
}

void TFoCalcula::RecuperaMemoriaClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // The first press brings the memory to the display; pressing again while the display equals it
    // clears the memory, as MC does.
    if (e.valor != e.memoria) {
        e.valor = e.memoria;
        e.entrada = Escreve(e.memoria);
        e.novaEntrada = true;
        AtualizaVisor(false);
    } else {
        LimpaMemoriaClick();
    }
    Fita(TextoFita() + QStringLiteral(" M"));
}

void TFoCalcula::TrocaSinalClick()
{
    TEstadoCalculadora &e = EstadoCalculadora();
    e.valor = -e.valor;
    // The text is rewritten with the sign so that further digits extend the negative number: 5, S,
    // 3 gives -53.
    e.entrada = Escreve(e.valor);
    AtualizaVisor(true);
    Fita(TextoFita() + QStringLiteral(" ="));
}

void TFoCalcula::CopiaEntrada()
{
    QApplication::clipboard()->setText(EstadoCalculadora().entrada);
}

void TFoCalcula::ColaEntrada()
{
    // The pasted text is played as key strokes, so "12+3=" calculates 15 and characters without a
    // meaning are skipped.
    const QString texto = QApplication::clipboard()->text();
    for (const QChar c : texto)
        Tecla(c.toUpper());
}

// Turns one character into a calculator action, for both typing and pasting. Codes 8, 13 and 27
// stand for Backspace, Enter and Esc.
void TFoCalcula::Tecla(QChar tecla)
{
    TEstadoCalculadora &e = EstadoCalculadora();
    // "M" waits for a second key: M+, M-, MC or MR. The prefix is dropped first, and any other
    // second key is swallowed without effect.
    if (e.prefixoMemoria) {
        e.prefixoMemoria = false;
        switch (tecla.unicode()) {
        case '+': OperacaoMemoriaClick(QLatin1Char('+')); break;
        case '-': OperacaoMemoriaClick(QLatin1Char('-')); break;
        case 'C': LimpaMemoriaClick(); break;
        case 'R': RecuperaMemoriaClick(); break;
        default: break;
        }
        return;
    }
    switch (tecla.unicode()) {
    case 8: LimpaClick(); break;
    case 13:
    case '=': ResultadoClick(); break;
    case 27:
        // Esc clears first; on a calculator with nothing left to clear it
        // closes the window, as Esc does on every other dialog.
        if (e.entrada.isEmpty() && e.valor == 0 && e.acumulador == 0 && e.operacao.isEmpty() && e.memoria == 0) {
            close();
            break;
        }
        // With an amount and a memory, the first Esc clears the amount, the second the memory, and
        // the third closes.
        LimpaTudoClick();
        break;
    case 'C': LimpaTudoClick(); break;
    case '*': OperacaoClick(QStringLiteral("x")); break;
    case '+': OperacaoClick(QStringLiteral("+")); break;
    case ',':
    case '.': VirgulaClick(); break;
    case '-': OperacaoClick(QStringLiteral("-")); break;
    case '/': OperacaoClick(QStringLiteral("/")); break;
    case 'M': e.prefixoMemoria = true; break;
    case 'S': TrocaSinalClick(); break;
    default:
        if (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9'))
            NumeroClick(tecla.unicode() - '0');
        break;
    }
}

// The base class is not called, because QDialog would reject on Esc and press a default button on
// Enter, while here both are calculator keys.
void TFoCalcula::keyPressEvent(QKeyEvent *evento)
{
    Protegido([&] {
        if (evento->matches(QKeySequence::Copy)) {
            CopiaEntrada();
            return;
        }
        if (evento->matches(QKeySequence::Paste)) {
            ColaEntrada();
            return;
        }
        switch (evento->key()) {
        case Qt::Key_Backspace: Tecla(QChar(8)); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: Tecla(QChar(13)); return;
        case Qt::Key_Escape: Tecla(QChar(27)); return;
        default: break;
        }
        const QString texto = evento->text().toUpper();
        // Keys that produce no text, such as Shift alone, do nothing.
        if (!texto.isEmpty())
            Tecla(texto.at(0));
    });
}

void TFoCalcula::IniciaArraste()
{
    bool lido = false;
    // An empty entry is carried as "0", which leaves as "0,00"; "12,5" leaves as "12,50".
    const QString entrada = EstadoCalculadora().entrada.isEmpty() ? QStringLiteral("0") : EstadoCalculadora().entrada;
    const long double valor = LeEntrada(entrada, &lido);
    auto *dados = new QMimeData;
    // A negative or unreadable amount puts nothing in the package, so a target finds no money
    // format to accept.
    if (lido && valor >= 0) {
        // The amount with two decimals, as money fields read it.
        const QString texto = QString::number(static_cast<double>(valor), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        dados->setData(QString::fromLatin1(TDragMonetario::TipoMime), texto.toUtf8());
        dados->setText(texto);
    }
    // The drag takes ownership of the package, and Qt deletes the drag object itself once it ends;
    // exec() returns only after the drop.
    auto *arraste = new QDrag(ui->LlDisplay);
    arraste->setMimeData(dados);
    arraste->setPixmap(ui->LlDisplay->grab().scaledToHeight(24, Qt::SmoothTransformation));
    arraste->exec(Qt::CopyAction);
}

bool TFoCalcula::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        inicioArraste_ = static_cast<QMouseEvent *>(evento)->position().toPoint();
        arrastando_ = true;
        break;
    case QEvent::MouseMove:
        // Twenty pixels, horizontal and vertical added, tell a drag from a click: a move of 12 and
        // 8 starts it. The flag is cleared first so that later moves do not start a second drag.
        if (arrastando_ && (static_cast<QMouseEvent *>(evento)->position().toPoint() - inicioArraste_).manhattanLength() >= 20) {
            arrastando_ = false;
            Protegido([this] { IniciaArraste(); });
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        arrastando_ = false;
        break;
    case QEvent::DragEnter: {
        auto *e = static_cast<QDragEnterEvent *>(evento);
        // Only the money format is taken, and not from the calculator's own display.
        if (e->mimeData()->hasFormat(QString::fromLatin1(TDragMonetario::TipoMime)) && e->source() != ui->LlDisplay)
            e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(evento);
        Protegido([&] {
            TDragMonetario arrastado(QString::fromUtf8(e->mimeData()->data(QString::fromLatin1(TDragMonetario::TipoMime))));
            // Converted before the division so that the decimals are kept.
            EstadoCalculadora().valor = static_cast<long double>(arrastado.Monetario()->GetValor()) / MoneyUnidade;
            AtualizaVisor(true);
        });
        e->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    Q_UNUSED(objeto);
    return QDialog::eventFilter(objeto, evento);
}

void TFoCalcula::closeEvent(QCloseEvent *evento)
{
    // Deletion follows only later, so the reference is released now; a new calculator can then be
    // opened at once.
    Referencia() = nullptr;
    evento->accept();
}

void ExibeCalculadora(QWidget *dono)
{
    // An open calculator is left as it is, neither moved nor redrawn.
    if (Referencia())
        return;
    auto *janela = new TFoCalcula(dono);
    Referencia() = janela;
    // Draws the amount left by an earlier window, before the new one is placed and shown.
    janela->AtualizaVisor(false);
    if (dono)
        TCentralizaJanelas::Centraliza(janela, dono->window());
    janela->show();
}

void FechaCalculadora()
{
    if (TFoCalcula *janela = Referencia()) {
        // Released before closing, so FoCalcula() already returns null while the window is going
        // away.
        Referencia() = nullptr;
        janela->close();
    }
}

void FecharCalculadora()
{
    FechaCalculadora();
}

TFoCalcula *FoCalcula()
{
    return Referencia();
}
