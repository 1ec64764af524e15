#pragma once
// The program's own edits. Each is bound to one value object of the model (a
// TDadoBasico descendant), shows the object's display text while it has no
// focus and its edit text while it has, filters the keys that its kind of data
// allows, stores what was typed into the object when the user leaves it, and,
// when the object refuses the text, shows the object's numbered message and
// keeps the focus (through the program's focus guard). They observe their
// objects, so a value changed elsewhere repaints at once.
//
//   TZorvCustomEdit  base: data kind and key filter, Esc and Enter, store on
//                    exit, paste filter
//   TErroEdit        the message code of the last failed exit of an own edit
//   TZorvEdit        bound to any TDadoBasico; drag and drop of amounts
//   TZorvEditNi      an identification number (TNi), at most 14 digits
//   TZorvMemo        free text of several lines bound to a TTexto
//
// Controls never own their objects. A control destroyed while bound leaves its
// object's observer list; an object destroyed first tells the control, which
// forgets it.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <functional>

#include "model/DadoBasico.h"
#include "model/Observacao.h"

class TNi;
class TErro;

enum class TTipoDeDado : quint8 {
    AlfaNumerico = 0, // no filter
    Numerico = 1,     // an amount with a decimal comma
    ApenasNumeros = 2 // digits only
};

// The MIME type of an amount dragged between the own edits and grids.
QString MimeMonetario();
// Drags `texto` from `origem` as an amount; a text that is no amount is
// refused with its message and nothing is dragged.
void ArrastaMonetario(QWidget *origem, const QString &texto);

// Whether the focus is going to a button that cancels (an own button whose
// ModalResult is 2, a button with the dynamic property "ModalResult" 2, or the
// reject button of a dialog button box): leaving a field towards it stores
// nothing and shows no message.
bool FocoIndoParaCancelar(const QWidget *destino);

// The integer-digit and decimal filter of an amount being typed. `texto` is
// the current text, `inicio` the 0-based start of the selection and
// `tamanho` its length, `digitos` the most integer digits. Answers whether
// the character may go in, and sets `avanca` when it is the last decimal
// place (the caller moves on once it is in).
struct FiltroMonetario {
    enum Resultado { Recusa, Aceita, AceitaSeparador };
    static Resultado Filtra(const QString &texto, int inicio, int tamanho, QChar c, int digitos, int decimais,
                            bool &avanca);
};

class TZorvCustomEdit : public QLineEdit {
    Q_OBJECT
    // For Designer forms, where the edits are promoted widgets: 0 any text,
    // 1 an amount, 2 digits only.
    Q_PROPERTY(int TipoDeDado READ TipoDeDadoIndice WRITE SetTipoDeDadoIndice)
    Q_PROPERTY(bool AutoAvanco READ AutoAvanco WRITE SetAutoAvanco)
    Q_PROPERTY(bool Limitado READ Limitado WRITE SetLimitado)
    Q_PROPERTY(bool Multiline READ Multiline WRITE SetMultiline)
    // The longest text the field may have to show, which it is never made
    // narrower than (see TextoMaisLongo).
    Q_PROPERTY(QString TextoMaisLongo READ TextoMaisLongo WRITE SetTextoMaisLongo)
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TZorvCustomEdit(QWidget *parent = nullptr);
    ~TZorvCustomEdit() override;

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a); }
    // Kept for the screens that set it; a single-line edit never scrolls its
    // text vertically, and Qt edits cannot refuse to scroll horizontally.
    // The text cannot scroll beyond the visible box: what would not fit
    // (typed or pasted) is refused.
    bool Limitado() const { return limitado_; }
    void SetLimitado(bool v) { limitado_ = v; }
    // The text is shown wrapped at words over the box's lines (when the box
    // is taller than one line); with Limitado, what fits those lines goes in.
    bool Multiline() const { return multiline_; }
    void SetMultiline(bool v)
    {
        multiline_ = v;
        update();
    }
    TTipoDeDado TipoDeDado() const { return tipoDeDado_; }
    void SetTipoDeDado(TTipoDeDado t) { tipoDeDado_ = t; }
    int TipoDeDadoIndice() const { return static_cast<int>(tipoDeDado_); }
    void SetTipoDeDadoIndice(int v) { tipoDeDado_ = static_cast<TTipoDeDado>(v >= 0 && v <= 2 ? v : 0); }
    bool AutoAvanco() const { return autoAvanco_; }
    void SetAutoAvanco(bool v) { autoAvanco_ = v; }
    // A character the field refuses while it holds text (one its filter
    // drops, or one past its length) goes on to the next field, as Tab
    // does, and is typed there: a clerk who types the next value without
    // Tab (a number that fills its field, then the next one) loses none of
    // it.
    bool AvancaNaRecusa() const { return avancaNaRecusa_; }
    void SetAvancaNaRecusa(bool v) { avancaNaRecusa_ = v; }
    // The characters the field takes on top of its kind (a field with an
    // alphabet of its own): any other is dropped, whether typed or pasted (a
    // paste keeps only the characters taken), and no text is dropped on the
    // field with the mouse, so that what shows is only ever what it takes.
    void SetCaracteresAceitos(std::function<bool(QChar)> aceita);
    // A refused text stays in the field, unstored, and is checked again each
    // time the field is left (off: leaving again shows the stored value).
    void SetMantemRecusado(bool v) { mantemRecusado_ = v; }
    bool ErroPendente() const { return erroPendente_; }
    // The longest text the field may show: the one set (for a field whose
    // display adds to what is typed: a phone's dash, an area code's
    // brackets), else for an amount one of 15 digits with its separators (a
    // total may pass the largest amount a cell takes), for digits as many as
    // the field takes, and nothing for free text, which scrolls under the
    // caret. A layout never makes the field narrower than that text.
    QString TextoMaisLongo() const;
    void SetTextoMaisLongo(const QString &texto);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    TNotifyEvent OnPressEnter;
    // After a typed text was stored into the bound object.
    TNotifyEvent AposModificar;

    // Whether the control is bound to a value object.
    virtual bool Associado() const { return false; }
    // The text to show: the display form (true) or the edit form (false).
    virtual QString GetTexto(bool exibicao) const;
    // Stores a typed text into the bound object (raising its TErro).
    virtual void SetValor(const QString &texto);

    // True when the content is stored or need not be; false when the bound
    // object refused it: its message was shown, the focus is back in the
    // control with the text selected, and the caller must stop. Without a
    // destination the focus stays where it is (a command asks). A refused
    // text left on screen untouched is let go for another field of its page,
    // where the field shows the stored value again; the page left, the
    // declaration closed or a command asking refuses it again, with its
    // message, so that it is never dropped out of sight without a word.
    bool ValidaConteudo();
    bool ValidaConteudo(const QWidget *destino);
    // Drops what was typed: the stored value shows again and nothing is
    // stored on leaving.
    void DescartaTexto();
    bool Cancelando(const QWidget *destino) const;
    // Moves the focus to the next control, as Tab would, at once.
    void AvancaControle();
    // Goes on to the next control with the refused key `tecla`, which is
    // then that control's (see AvancaNaRecusa).
    void AvancaComTecla(const QKeyEvent &tecla);
    // Pastes the clipboard's text, unless a digits-only edit would get
    // anything but digits.
    void Cola();
    // Whether a paste of that text is refused.
    bool RecusaColagem(const QString &texto) const;

signals:
    // The focus left and the content was stored; the display text shows.
    void Saiu();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Whether the text that replaces the selection with `novo` fits the box
    // (always, unless Limitado).
    bool Cabe(const QString &novo) const;
    // The filter of one typed character; true when it goes in (the caller
    // inserts `c`, which may have become the decimal separator).
    virtual bool FiltraCaractere(QChar &c, bool &avanca);

    // Leaving the control for `destino` (the focus guard's exit check).
    bool Sai(const QWidget *destino);
    // Shows GetTexto of that form.
    virtual void MostraTexto(bool exibicao);
    // Whether the shown form (separators, punctuation) is the one to show
    // now: always but while the field is being edited; a read-only field is
    // never edited, so the focus leaves it as it is shown.
    bool FormaExibida() const { return !hasFocus() || isReadOnly(); }

private:
    bool limitado_ = false;
    bool multiline_ = false;
    TTipoDeDado tipoDeDado_ = TTipoDeDado::AlfaNumerico;
    bool autoAvanco_ = false;
    bool avancaNaRecusa_ = false;
    bool mantemRecusado_ = false;
    bool erroPendente_ = false;
    // The field held its window's focus when another window or a popup took
    // it: its coming back is no entry.
    bool focoGuardado_ = false;
    // The text on screen is the one refused last (until it is typed over,
    // replaced or dropped).
    bool recusado_ = false;
    QString textoRecusado_;
    // Whether leaving for `destino` would take a refused text on screen out
    // of sight (see ValidaConteudo).
    bool RecusadoSaiDeVista(const QWidget *destino) const;
    std::function<bool(QChar)> aceitos_;
    // `texto` without the characters the field does not take.
    QString SoAceitos(const QString &texto) const;
    QString textoMaisLongo_;
    // The typed length while a longer shown form widens it (see MostraTexto).
    int comprimentoDigitado_ = 0;
    int largoParaExibir_ = 0;
};

// The message code of the last failed exit of an own edit (0 when none);
// screens take it to learn that the exit failed.
class TErroEdit {
public:
    TErroEdit() = delete;
    // `mensagem` is the refusal as it was told, the refused text in it.
    static void SetCodigo(qint16 codigo, const QString &mensagem = QString());
    // The stored code, which goes back to 0 (its message goes with it).
    static qint16 RetiraCodigo();
    // The refusal of the stored code as it was told, naming the text the
    // user typed; the code's bare message when it was stored without one.
    static QString Mensagem();
};

class TZorvEdit : public TZorvCustomEdit, public IObservavel {
    Q_OBJECT
public:
    explicit TZorvEdit(QWidget *parent = nullptr);
    ~TZorvEdit() override;

    // Binds the object (nullptr unbinds and empties the text) and shows it.
    void AssociaDado(TDadoBasico *dado);
    TDadoBasico *Dado() const { return dado_; }

    bool Associado() const override { return dado_ != nullptr; }
    QString GetTexto(bool exibicao) const override;
    void SetValor(const QString &texto) override;

    void Atualiza(IDadoBasico *sujeito) override;
    void Desliga(IDadoBasico *sujeito) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool AceitaArrasto(const QMimeData *dados) const;
    void IniciaArrasto();

    TDadoBasico *dado_ = nullptr;
    QPoint inicioArrasto_;
    bool podeArrastar_ = false;
};

class TZorvEditNi : public TZorvCustomEdit {
    Q_OBJECT
public:
    explicit TZorvEditNi(QWidget *parent = nullptr);

    // The bound number (not owned; nullptr when unbound). Setting it shows it.
    TNi *Ni() const { return ni_; }
    void SetNi(TNi *ni);

    bool Associado() const override { return ni_ != nullptr; }
    // Formatted for display, digits only for editing; unbound, the own text.
    QString GetTexto(bool exibicao) const override;
    void SetValor(const QString &texto) override;

protected:
    bool FiltraCaractere(QChar &c, bool &avanca) override;
    // At most 14 digits are typed, but the formatted number is longer.
    void MostraTexto(bool exibicao) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TNi *ni_ = nullptr;
    // A number bound while the field has the focus (a record brought up) is
    // shown formatted, selected, until the clerk edits it.
    bool formatadoComFoco_ = false;
};

class TZorvMemo : public QPlainTextEdit, public IObservavel {
    Q_OBJECT
public:
    explicit TZorvMemo(QWidget *parent = nullptr);
    ~TZorvMemo() override;

    void AssociaDado(TTexto *texto);
    TTexto *Dado() const { return dado_; }

    bool Associado() const { return dado_ != nullptr; }
    QString GetTexto(bool exibicao) const;
    bool Modified() const;
    void SetModified(bool v);

    // As the edit's, but the memo keeps its text and its modified state when
    // the object refuses it.
    bool ValidaConteudo();
    bool ValidaConteudo(const QWidget *destino);
    // As the edit's: the stored text shows again.
    void DescartaTexto();
    bool Cancelando(const QWidget *destino) const { return FocoIndoParaCancelar(destino); }
    // Drops the lines that are blank and every "|" of the others.
    static QString LimpaLinhas(const QString &texto);

    void Atualiza(IDadoBasico *sujeito) override;
    void Desliga(IDadoBasico *sujeito) override;

signals:
    void Saiu();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    bool Sai(const QWidget *destino);
    void MostraTexto(const QString &texto);

    TTexto *dado_ = nullptr;
};
