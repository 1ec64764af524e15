#include "ui/ZorvEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui/ZorvButton.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "controlsuite/uxwrapedit.h"
#include "platform/ui/gui/SystemBeep.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/gui/FocusGuard.h"

namespace {

qint16 codigoErroEdit = 0;
QString mensagemErroEdit;

bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QChar SeparadorDecimal()
{
    return FormatSettings::global().DecimalSeparator;
}

// Whether a button is a cancel button of its dialog: a modal result of 2, or
// the reject button of a button box.
bool EhBotaoCancelar(const QAbstractButton *b)
{
    if (b->property("ModalResult").toInt() == 2)
        return true;
    auto *caixa = qobject_cast<const QDialogButtonBox *>(b->parentWidget());
    // (buttonRole takes a mutable button, though it only looks it up.)
    return caixa && caixa->buttonRole(const_cast<QAbstractButton *>(b)) == QDialogButtonBox::RejectRole;
}

// A button of the window that takes Enter (Default) or Esc (Cancel) before
// the focused edit does, as dialog keys do: an own button with Default or
// Cancel set, or, in a dialog, its default push button or its cancel button.
bool JanelaTemBotaoDialogo(QWidget *w, bool cancelar)
{
    QWidget *janela = w->window();
    for (TZorvButton *b : janela->findChildren<TZorvButton *>())
        if ((cancelar ? b->Cancel() : b->Default()) && b->isVisible() && b->isEnabled())
            return true;
    if (!qobject_cast<QDialog *>(janela))
        return false;
    for (QPushButton *b : janela->findChildren<QPushButton *>()) {
        if (!b->isVisible() || !b->isEnabled())
            continue;
        if (cancelar ? EhBotaoCancelar(b) : b->isDefault())
            return true;
    }
    return false;
}

} // namespace

QString MimeMonetario()
{
    return QStringLiteral("application/x-zorv-monetario");
}

void ArrastaMonetario(QWidget *origem, const QString &texto)
{
    QString valor;
    try {
        TDragMonetario arrasto(texto); // refuses a text that is not an amount
        valor = arrasto.Monetario()->GetTexto();
    } catch (const TErro &erro) {
        erro.Exibe();
        return;
    }
    auto *dados = new QMimeData;
    dados->setData(MimeMonetario(), valor.toUtf8());
    auto *drag = new QDrag(origem);
    drag->setMimeData(dados);
    drag->exec(Qt::CopyAction);
}

// The part of its window a field is seen in: the page it stands on where
// the window shows its pages one at a time, else the window.
const QWidget *Tela(const QWidget *campo)
{
    for (const QWidget *w = campo->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return w;
    return campo->window();
}

bool FocoIndoParaCancelar(const QWidget *foco)
{
    if (!foco)
        return false;
    if (auto *zb = qobject_cast<const TZorvButton *>(foco))
        return zb->ModalResult() == 2;
    if (auto *b = qobject_cast<const QAbstractButton *>(foco))
        return EhBotaoCancelar(b);
    return false;
}

FiltroMonetario::Resultado FiltroMonetario::Filtra(const QString &texto, int inicio, int tamanho, QChar c,
                                                   int digitos, int decimais, bool &avanca)
{
    avanca = false;
    const int S = inicio;
    const int L = tamanho;
    const int E = S + L;
    int p = texto.indexOf(SeparadorDecimal()) + 1; // 1-based, 0 when absent
    if (p == 0 || (S <= p && p < E))
        p = static_cast<int>(texto.size()) + 1;
    const int b = p - L; // where the separator will stand once the selection is replaced
    // The integer part is counted in digits: the grouping separators of a
    // shown or pasted amount ("99.999.999.999,99") take no digit's place.
    const QChar grupo = FormatSettings::global().ThousandSeparator;
    auto digitosEntre = [&](int de, int ate) {
        int n = 0;
        for (int i = std::max(0, de); i < std::min<int>(ate, static_cast<int>(texto.size())); ++i)
            if (texto.at(i) != grupo)
                ++n;
        return n;
    };
    const int antes = digitosEntre(0, S);                          // integer digits before the caret
    const int inteiros = antes + digitosEntre(E, p - 1);           // integer digits once the selection is gone
    if (c == u'.' || c == u',') {
        if (b <= S || antes > digitos)
            return Recusa;
        return AceitaSeparador;
    }
    if (c < u'0' || c > u'9')
        return Recusa;
    if (S < b)
        return (antes >= digitos || inteiros >= digitos) ? Recusa : Aceita;
    if (S == b) {
        avanca = decimais == 1;
        return Aceita;
    }
    if (S == b + 1) {
        avanca = true;
        return Aceita;
    }
    return Recusa;
}

// ---------------------------------------------------------------------------
// TZorvCustomEdit
// ---------------------------------------------------------------------------

TZorvCustomEdit::TZorvCustomEdit(QWidget *parent) : QLineEdit(parent)
{
    FocusGuard::instance().watch(this, [this](QWidget *destino) { return Sai(destino); });
}

TZorvCustomEdit::~TZorvCustomEdit()
{
    FocusGuard::instance().unwatch(this);
}

QString TZorvCustomEdit::TextoMaisLongo() const
{
    if (!textoMaisLongo_.isEmpty())
        return textoMaisLongo_;
    switch (tipoDeDado_) {
    case TTipoDeDado::Numerico:
        return QStringLiteral("9.999.999.999.999,99");
    case TTipoDeDado::ApenasNumeros:
        // A field without a length of its own takes any number of digits.
        return maxLength() < 1000 ? QString(maxLength(), QLatin1Char('9')) : QString();
    case TTipoDeDado::AlfaNumerico:
        break;
    }
    return {};
}

void TZorvCustomEdit::SetTextoMaisLongo(const QString &texto)
{
    textoMaisLongo_ = texto;
    updateGeometry();
}

QSize TZorvCustomEdit::minimumSizeHint() const
{
    QSize tamanho = QLineEdit::minimumSizeHint();
    const QString texto = TextoMaisLongo();
    if (texto.isEmpty())
        return tamanho;
    // What QLineEdit adds around its text: the text margins, its own two
    // pixels each side and the caret's, the frame the style draws.
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QMargins margens = textMargins() + contentsMargins();
    const QSize conteudo(fontMetrics().horizontalAdvance(texto) + 2 * 2 + 1 + margens.left() + margens.right(),
                         tamanho.height());
    const QSize largura = style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, this);
    tamanho.setWidth(qMax(tamanho.width(), largura.width()));
    return tamanho;
}

QSize TZorvCustomEdit::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(QSize(minimumSizeHint().width(), 0));
}

QString TZorvCustomEdit::GetTexto(bool) const
{
    return text();
}

void TZorvCustomEdit::SetValor(const QString &) {}

bool TZorvCustomEdit::Cancelando(const QWidget *destino) const
{
    return FocoIndoParaCancelar(destino);
}

bool TZorvCustomEdit::ValidaConteudo()
{
    return ValidaConteudo(QApplication::focusWidget());
}

bool TZorvCustomEdit::RecusadoSaiDeVista(const QWidget *destino) const
{
    // Nothing is lost when what it shows is what is stored (a field emptied
    // that takes no empty value, over an empty one).
    if (!recusado_ || text() != textoRecusado_ || text() == GetTexto(false) || text() == GetTexto(true))
        return false;
    return !destino || destino == this || !Tela(this)->isAncestorOf(destino);
}

bool TZorvCustomEdit::ValidaConteudo(const QWidget *destino)
{
    if (!Associado() || Cancelando(destino) || (!isModified() && !RecusadoSaiDeVista(destino)))
        return true;
    try {
        SetValor(text());
        recusado_ = false;
        if (AposModificar)
            AposModificar(this);
        return true;
    } catch (const TErro &erro) {
        erroPendente_ = true;
        recusado_ = true;
        textoRecusado_ = text();
        TErroEdit::SetCodigo(static_cast<qint16>(erro.Codigo()), erro.Mensagem());
        // Called by the focus guard, the guard itself puts the focus back.
        if (!hasFocus() && !FocusGuard::instance().busy())
            setFocus(Qt::OtherFocusReason);
        erro.Exibe();
        selectAll();
        // Leaving again without typing shows the stored value again, unless
        // the screen keeps refused texts to be corrected.
        setModified(mantemRecusado_);
        return false;
    }
}

void TZorvCustomEdit::DescartaTexto()
{
    erroPendente_ = false;
    recusado_ = false;
    if (Associado())
        MostraTexto(!hasFocus());
    setModified(false);
}

void TZorvCustomEdit::MostraTexto(bool exibicao)
{
    recusado_ = false;
    const QString texto = GetTexto(exibicao);
    // The length is the typed text's, which is what the file has room for.
    // The shown form may be longer (a phone's dash, an area code's brackets,
    // a CPF's dots), and a line edit cuts a text past its length: the length
    // widens while that form shows and is the typed one again for typing. A
    // length set meanwhile by the screen is the new one.
    if (largoParaExibir_ > 0 && maxLength() == largoParaExibir_)
        setMaxLength(comprimentoDigitado_);
    largoParaExibir_ = 0;
    if (exibicao && texto.size() > maxLength()) {
        comprimentoDigitado_ = maxLength();
        largoParaExibir_ = static_cast<int>(texto.size());
        setMaxLength(largoParaExibir_);
    }
    // The same text shown again keeps the caret and selection where the
    // clerk left them (a value stored by a command that asked the field
    // where it stands, the focus still in it).
    if (texto == text())
        setModified(false);
    else
        setText(texto);
}

bool TZorvCustomEdit::Sai(const QWidget *destino)
{
    if (!ValidaConteudo(destino))
        return false;
    // The shown form once the focus is gone: a command that asked the field
    // where it stands may leave the focus in it, still being typed in.
    FocusGuard::instance().afterLeaving([campo = QPointer<TZorvCustomEdit>(this)] {
        if (campo)
            campo->MostraTexto(true);
    });
    emit Saiu();
    setModified(false);
    return true;
}

void TZorvCustomEdit::focusOutEvent(QFocusEvent *event)
{
    focoGuardado_ = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(event);
}

// Going on is a Tab, which the focus guard decides before the focus moves;
// it is sent now, from within the key that filled the field (or the Enter),
// so that the key read next is already the field it reaches.
void TZorvCustomEdit::AvancaControle()
{
    if (hasFocus())
        FocusGuard::moveOn(this);
}

// The focus moves within the refused key, and the key goes to the field it
// reached before anything else is read: the keys typed after it, held or
// still to come, follow it there in order.
void TZorvCustomEdit::AvancaComTecla(const QKeyEvent &tecla)
{
    if (!hasFocus() || !FocusGuard::moveOn(this))
        return;
    QWidget *proximo = QApplication::focusWidget();
    if (!proximo || proximo == this)
        return;
    // With the key's own time stamp, as the clerk typed it (the key keeper
    // knows it by it while it hands it on).
    QKeyEvent copia(QEvent::KeyPress, tecla.key(), tecla.modifiers(), tecla.nativeScanCode(), tecla.nativeVirtualKey(),
                    tecla.nativeModifiers(), tecla.text(), tecla.isAutoRepeat(), static_cast<quint16>(tecla.count()));
    copia.setTimestamp(tecla.timestamp());
    QCoreApplication::sendEvent(proximo, &copia);
}

void TZorvCustomEdit::SetCaracteresAceitos(std::function<bool(QChar)> aceita)
{
    aceitos_ = std::move(aceita);
    setAcceptDrops(!aceitos_);
}

QString TZorvCustomEdit::SoAceitos(const QString &texto) const
{
    if (!aceitos_)
        return texto;
    QString aceito;
    for (QChar c : texto)
        if (aceitos_(c))
            aceito.append(c);
    return aceito;
}

bool TZorvCustomEdit::RecusaColagem(const QString &texto) const
{
    return tipoDeDado_ == TTipoDeDado::ApenasNumeros && !SoDigitos(texto);
}

void TZorvCustomEdit::Cola()
{
    const QString copiado = QApplication::clipboard()->text();
    if (isReadOnly() || RecusaColagem(copiado))
        return;
    const QString colado = SoAceitos(copiado);
    if (!Cabe(colado)) {
        systembeep::beep();
        return;
    }
    if (colado == copiado)
        paste();
    else if (!colado.isEmpty() || hasSelectedText())
        insert(colado);
}

bool TZorvCustomEdit::Cabe(const QString &novo) const
{
    if (!limitado_)
        return true;
    QString texto = text();
    const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    const int tamanho = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    texto.replace(inicio, tamanho, novo);
    return uxTextFitsEdit(this, texto, multiline_);
}

void TZorvCustomEdit::paintEvent(QPaintEvent *event)
{
    if (!multiline_ || !uxEditHasSeveralLines(this)) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The box and its frame as usual, the text (and caret) wrapped over its lines.
    QPainter p(this);
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &p, this);
    uxPaintWrappedText(this, p);
}

void TZorvCustomEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus coming back to a field the clerk is typing in (its window
    // active again, a list or menu closed) is no entry: what was typed there
    // is not stored yet, or was refused and waits to be mended, and showing
    // the stored value again would lose it.
    // Nor is it for a field it left untouched: the caret and selection stay
    // where the clerk left them (a command's window closed over the field
    // that it asked where it stands), unless the stored value changed
    // meanwhile and is shown again.
    const bool volta = focoGuardado_
                       && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason);
    focoGuardado_ = false;
    const bool mudou = Associado() && !isModified() && !recusado_ && GetTexto(FormaExibida()) != text();
    if (!erroPendente_ && Associado() && (!volta || mudou)) {
        MostraTexto(FormaExibida());
        selectAll();
    } else if (erroPendente_) {
        selectAll();
    }
    erroPendente_ = false;
}

bool TZorvCustomEdit::FiltraCaractere(QChar &c, bool &avanca)
{
    avanca = false;
    switch (tipoDeDado_) {
    case TTipoDeDado::AlfaNumerico:
        return true;
    case TTipoDeDado::ApenasNumeros:
        return c >= u'0' && c <= u'9';
    case TTipoDeDado::Numerico: {
        const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
        const int tamanho = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
        const auto r = FiltroMonetario::Filtra(text(), inicio, tamanho, c, 11, 2, avanca);
        if (r == FiltroMonetario::AceitaSeparador)
            c = SeparadorDecimal();
        return r != FiltroMonetario::Recusa;
    }
    }
    return true;
}

void TZorvCustomEdit::keyPressEvent(QKeyEvent *event)
{
    const int tecla = event->key();
    const bool semModificador = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (tecla == Qt::Key_Escape) {
        if (semModificador && JanelaTemBotaoDialogo(this, true)) {
            event->ignore(); // the window's Cancel button takes it
            return;
        }
        MostraTexto(false);
        setModified(false);
        selectAll();
        event->accept();
        return;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (semModificador && JanelaTemBotaoDialogo(this, false)) {
            event->ignore(); // the window's Default button takes it
            return;
        }
        event->accept();
        if (OnPressEnter)
            OnPressEnter(this);
        else if (autoAvanco_)
            AvancaControle();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        Cola();
        return;
    }
    const QString t = event->text();
    // A character typed; not Delete, whose key brings the DEL control
    // character along: the line edit erases with it.
    if (t.size() == 1 && t.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QChar c = t.at(0);
        bool avanca = false;
        event->accept();
        if (isReadOnly())
            return;
        const bool cheio = !hasSelectedText() && text().size() >= maxLength();
        if ((aceitos_ && !aceitos_(c)) || !FiltraCaractere(c, avanca) || (avancaNaRecusa_ && cheio)) {
            if (avancaNaRecusa_ && !text().isEmpty())
                AvancaComTecla(*event);
            return;
        }
        if (!Cabe(QString(c))) {
            systembeep::beep();
            return;
        }
        if (c != t.at(0)) {
            insert(QString(c));
        } else {
            QLineEdit::keyPressEvent(event);
        }
        if (avanca)
            AvancaControle();
        return;
    }
    // An Alt+letter is a command of the window (a page, a menu, a button),
    // never a character: the line edit would type it past the filter.
    if (!t.isEmpty() && t.at(0) >= u' ' && (event->modifiers() & Qt::AltModifier)
        && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TZorvCustomEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *acao : menu->actions()) {
        if (acao->shortcut() == QKeySequence(QKeySequence::Paste)) {
            // The menu's paste goes through the same filter as the keys.
            acao->disconnect();
            connect(acao, &QAction::triggered, this, &TZorvCustomEdit::Cola);
            if (RecusaColagem(QApplication::clipboard()->text()))
                acao->setEnabled(false);
        }
    }
    menu->popup(event->globalPos());
}

void TZorvCustomEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of X11: same filter.
    if (event->button() == Qt::MiddleButton &&
        RecusaColagem(QApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && aceitos_) {
        const QString colado = SoAceitos(QApplication::clipboard()->text(QClipboard::Selection));
        if (!isReadOnly()) {
            deselect();
            if (!colado.isEmpty())
                insert(colado);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// TErroEdit
// ---------------------------------------------------------------------------

void TErroEdit::SetCodigo(qint16 codigo, const QString &mensagem)
{
    codigoErroEdit = codigo;
    mensagemErroEdit = mensagem;
}

qint16 TErroEdit::RetiraCodigo()
{
    const qint16 c = codigoErroEdit;
    codigoErroEdit = 0;
    mensagemErroEdit.clear();
    return c;
}

QString TErroEdit::Mensagem()
{
    if (codigoErroEdit == 0)
        return QString();
    return mensagemErroEdit.isEmpty() ? TErro::FormataMensagem(static_cast<quint16>(codigoErroEdit), QString())
                                      : mensagemErroEdit;
}

// ---------------------------------------------------------------------------
// TZorvEdit
// ---------------------------------------------------------------------------

TZorvEdit::TZorvEdit(QWidget *parent) : TZorvCustomEdit(parent)
{
    setAcceptDrops(true);
}

TZorvEdit::~TZorvEdit()
{
    if (dado_)
        dado_->RemoveObservador(this);
}

void TZorvEdit::AssociaDado(TDadoBasico *dado)
{
    if (dado != dado_) {
        if (dado_)
            dado_->RemoveObservador(this);
        dado_ = dado;
        if (dado_)
            dado_->AdicionaObservador(this);
    }
    // A field bound to an amount and given no kind of its own is an
    // amount's field: never narrower than the longest amount it may show.
    if (dynamic_cast<TMonetario *>(dado) && !dynamic_cast<TNumero *>(dado) && TipoDeDado() == TTipoDeDado::AlfaNumerico) {
        SetTipoDeDado(TTipoDeDado::Numerico);
        updateGeometry();
    }
    MostraTexto(FormaExibida());
}

QString TZorvEdit::GetTexto(bool exibicao) const
{
    if (!dado_)
        return QString();
    return exibicao ? dado_->GetTextoExibicao() : dado_->GetTexto();
}

void TZorvEdit::SetValor(const QString &texto)
{
    if (dado_)
        dado_->SetTexto(texto);
}

void TZorvEdit::Atualiza(IDadoBasico *)
{
    MostraTexto(FormaExibida());
}

void TZorvEdit::Desliga(IDadoBasico *sujeito)
{
    if (sujeito == dado_)
        dado_ = nullptr;
}

void TZorvEdit::mousePressEvent(QMouseEvent *event)
{
    podeArrastar_ = TipoDeDado() == TTipoDeDado::Numerico && event->button() == Qt::LeftButton &&
                    (event->modifiers() & Qt::ShiftModifier);
    if (podeArrastar_)
        inicioArrasto_ = event->position().toPoint();
    TZorvCustomEdit::mousePressEvent(event);
}

void TZorvEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (podeArrastar_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - inicioArrasto_).manhattanLength() >= 20) {
        podeArrastar_ = false;
        IniciaArrasto();
        return;
    }
    TZorvCustomEdit::mouseMoveEvent(event);
}

void TZorvEdit::mouseReleaseEvent(QMouseEvent *event)
{
    podeArrastar_ = false;
    TZorvCustomEdit::mouseReleaseEvent(event);
}

void TZorvEdit::IniciaArrasto()
{
    ArrastaMonetario(this, text());
}

bool TZorvEdit::AceitaArrasto(const QMimeData *dados) const
{
    return !isReadOnly() && dados && dados->hasFormat(MimeMonetario()) && TipoDeDado() == TTipoDeDado::Numerico;
}

void TZorvEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(MimeMonetario())) {
        if (AceitaArrasto(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (event->mimeData()->hasText() && RecusaColagem(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    TZorvCustomEdit::dragEnterEvent(event);
}

void TZorvEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(MimeMonetario())) {
        if (AceitaArrasto(event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    TZorvCustomEdit::dragMoveEvent(event);
}

void TZorvEdit::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(MimeMonetario())) {
        if (event->mimeData()->hasText() && RecusaColagem(event->mimeData()->text())) {
            event->ignore();
            return;
        }
        TZorvCustomEdit::dropEvent(event);
        return;
    }
    if (!AceitaArrasto(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    try {
        TDragMonetario arrasto(QString::fromUtf8(event->mimeData()->data(MimeMonetario())));
        setText(arrasto.Monetario()->GetTexto());
    } catch (const TErro &erro) {
        erro.Exibe();
        return;
    }
    setModified(true);
    ValidaConteudo();
    setModified(false);
}

// ---------------------------------------------------------------------------
// TZorvEditNi
// ---------------------------------------------------------------------------

TZorvEditNi::TZorvEditNi(QWidget *parent) : TZorvCustomEdit(parent)
{
    setMaxLength(14);
}

void TZorvEditNi::SetNi(TNi *ni)
{
    ni_ = ni;
    // Another record's number is read before it is edited: formatted, even
    // with the focus here, and selected so that typing replaces it.
    MostraTexto(true);
    formatadoComFoco_ = hasFocus() && !isReadOnly();
    if (formatadoComFoco_)
        selectAll();
}

void TZorvEditNi::focusInEvent(QFocusEvent *event)
{
    formatadoComFoco_ = false;
    TZorvCustomEdit::focusInEvent(event);
}

void TZorvEditNi::keyPressEvent(QKeyEvent *event)
{
    // The first key that edits, or moves the caret, turns the formatted
    // number into its digits, as entering the field does.
    const bool soModificador = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control ||
                               event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta;
    const bool deixa = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                       event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Escape || (event->modifiers() & Qt::AltModifier);
    if (formatadoComFoco_ && hasFocus() && !soModificador && !deixa) {
        formatadoComFoco_ = false;
        const bool tudo = selectedText() == text();
        MostraTexto(false);
        if (tudo)
            selectAll();
    }
    TZorvCustomEdit::keyPressEvent(event);
}

void TZorvEditNi::MostraTexto(bool exibicao)
{
    const QString texto = GetTexto(exibicao);
    // The limit is the typed one's while editing, wide enough for the
    // separators while the number is shown (a shorter limit cuts the text).
    setMaxLength(std::max<int>(14, static_cast<int>(texto.size())));
    setText(texto);
}

QString TZorvEditNi::GetTexto(bool exibicao) const
{
    if (!ni_)
        return text();
    return exibicao ? ni_->GetNiFormatado() : ni_->GetNi();
}

void TZorvEditNi::SetValor(const QString &texto)
{
    if (ni_)
        ni_->SetNi(texto);
}

bool TZorvEditNi::FiltraCaractere(QChar &c, bool &avanca)
{
    // The number takes digits only, whatever the data kind says.
    avanca = false;
    return c >= u'0' && c <= u'9';
}

// ---------------------------------------------------------------------------
// TZorvMemo
// ---------------------------------------------------------------------------

TZorvMemo::TZorvMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    FocusGuard::instance().watch(this, [this](QWidget *destino) { return Sai(destino); });
}

TZorvMemo::~TZorvMemo()
{
    FocusGuard::instance().unwatch(this);
    if (dado_)
        dado_->RemoveObservador(this);
}

void TZorvMemo::AssociaDado(TTexto *texto)
{
    if (texto != dado_) {
        if (dado_)
            dado_->RemoveObservador(this);
        dado_ = texto;
        if (dado_)
            dado_->AdicionaObservador(this);
    }
    MostraTexto(GetTexto(!hasFocus()));
}

QString TZorvMemo::GetTexto(bool exibicao) const
{
    if (!dado_)
        return QString();
    return exibicao ? dado_->GetTextoExibicao() : dado_->GetTexto();
}

bool TZorvMemo::Modified() const
{
    return document()->isModified();
}

void TZorvMemo::SetModified(bool v)
{
    document()->setModified(v);
}

void TZorvMemo::MostraTexto(const QString &texto)
{
    setPlainText(texto);
    SetModified(false);
}

QString TZorvMemo::LimpaLinhas(const QString &texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = static_cast<int>(linhas.size()) - 1; i >= 0; --i) {
        if (linhas[i].trimmed().isEmpty())
            linhas.removeAt(i);
        else
            linhas[i].remove(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

void TZorvMemo::DescartaTexto()
{
    if (Associado())
        MostraTexto(GetTexto(!hasFocus()));
    SetModified(false);
}

bool TZorvMemo::ValidaConteudo()
{
    return ValidaConteudo(QApplication::focusWidget());
}

bool TZorvMemo::ValidaConteudo(const QWidget *destino)
{
    if (!Associado() || !Modified() || Cancelando(destino))
        return true;
    try {
        dado_->SetTexto(toPlainText());
        return true;
    } catch (const TErro &erro) {
        if (!hasFocus() && !FocusGuard::instance().busy())
            setFocus(Qt::OtherFocusReason);
        erro.Exibe();
        return false;
    }
}

bool TZorvMemo::Sai(const QWidget *destino)
{
    const QString limpo = LimpaLinhas(toPlainText());
    if (limpo != toPlainText()) {
        const bool modificado = Modified();
        setPlainText(limpo);
        SetModified(modificado);
    }
    if (!ValidaConteudo(destino))
        return false;
    FocusGuard::instance().afterLeaving([memo = QPointer<TZorvMemo>(this)] {
        if (memo && memo->Associado())
            memo->MostraTexto(memo->GetTexto(true));
    });
    emit Saiu();
    return true;
}

void TZorvMemo::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!Modified() && Associado()) {
        MostraTexto(GetTexto(false));
        selectAll();
    }
}

void TZorvMemo::Atualiza(IDadoBasico *)
{
    MostraTexto(GetTexto(!hasFocus()));
}

void TZorvMemo::Desliga(IDadoBasico *sujeito)
{
    if (sujeito == dado_)
        dado_ = nullptr;
}
