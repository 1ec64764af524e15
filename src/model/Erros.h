#pragma once
// Error objects of the program: a failed check becomes a TErro carrying a
// code of the message catalogue, its arguments, the severity and buttons for
// showing it, and, for the pending findings of a declaration, the owner,
// subject and object it concerns. Also the one way a numbered message reaches
// the user (TErro::ExibeMensagem).
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TErro : public std::exception {
public:
    // Message kinds, which are also the severities.
    enum : quint8 { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3 };
    // Dialog buttons: bit 0 Yes, bit 1 No, bit 2 OK, bit 3 Cancel, bit 10 Help;
    // bit 11, a Yes that replaces or deletes stored data (MessageService::Substitui).
    enum : quint16 {
        BotaoSim = 0x1,
        BotaoNao = 0x2,
        BotaoOk = 0x4,
        BotaoCancela = 0x8,
        BotaoAjuda = 0x400,
        Substitui = 0x800,
    };

    TErro() = default;
    ~TErro() override = default;

    // Severity 1, buttons OK (plus Help when the help context is above 0).
    static TErro Create(quint16 codigo, const QString &argumentos = QString(), qint32 contextoAjuda = 0);
    static TErro CreateTipo(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                            qint32 contextoAjuda);
    // A pending finding of a declaration under verification. Once the
    // program-wide warning limit was reached, a warning is left empty (code 0,
    // severity 0, no text, no keys): its list drops it.
    static TErro CreatePendencia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                                 qint32 contextoAjuda, const QString &aQuemPertence, const QString &quemEh,
                                 quint8 objeto);

    // The stored catalogue text of a code, unchanged ("" outside 0 to 314).
    static QString TextoMensagem(quint16 codigo);
    // The finished message: each "%s" takes the next ";"-separated argument;
    // an empty argument removes the "%s" with the character after it;
    // arguments left over are appended after ": "; a "." is appended unless
    // the text holds a "?".
    static QString FormataMensagem(quint16 codigo, const QString &argumentos);

    // Shows a message: minimises the search window when it is open; shows
    // nothing and answers 0 while the pending-errors window is open
    // (a confirmation answered so counts as No for callers that test 6);
    // otherwise CaixaMensagem. After an error box the registered error
    // handler runs.
    static int ExibeMensagem(const QString &texto, quint8 tipo, quint16 botoes = BotaoOk, qint32 contextoAjuda = 0);
    // The handler the main window registers; an empty function unregisters.
    static void DefineTratadorErro(std::function<void()> tratador);

    // The exception's message (the finished text made at creation).
    QString Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

    quint16 Codigo() const { return codigo_; }
    QString Argumentos() const { return argumentos_; }
    quint8 Gravidade() const { return gravidade_; }
    quint16 Botoes() const { return botoes_; }
    qint32 ContextoAjuda() const { return contextoAjuda_; }
    QString AQuemPertence() const { return aQuemPertence_; }
    QString QuemEh() const { return quemEh_; }
    quint8 Objeto() const { return objeto_; }
    // The month (1 to 12, 13 the thirteenth salary) of a monthly finding, 0
    // for the others: the pending list takes the clerk to that line.
    quint8 Periodo() const { return periodo_; }
    void SetPeriodo(quint8 periodo) { periodo_ = periodo; }

    // The stored catalogue text of the code.
    QString Texto() const { return TextoMensagem(codigo_); }
    // The finished text of the code and arguments.
    QString Mensagem() const { return FormataMensagem(codigo_, argumentos_); }
    // Shows Mensagem with the error's severity, buttons and help context.
    int Exibe() const;

protected:
    // The constructors' work, shared with the descendants' factories.
    void Inicia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes, qint32 contextoAjuda);
    void IniciaPendencia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                         qint32 contextoAjuda, const QString &aQuemPertence, const QString &quemEh, quint8 objeto);

private:
    void SetMessage(const QString &texto);

    quint16 codigo_ = 0;
    QString argumentos_;
    quint8 gravidade_ = 0;
    quint16 botoes_ = 0;
    qint32 contextoAjuda_ = 0;
    QString aQuemPertence_;
    QString quemEh_;
    quint8 objeto_ = 0;
    quint8 periodo_ = 0;
    QString message_;
    QByteArray utf8_;

    template <class, class> friend class TErroDe;
};

// Gives a descendant the three factories, returning its own type, so that
// `throw EContribuinteInvalido::Create(35, ni, 0);` raises that class.
template <class Derivada, class Base = TErro>
class TErroDe : public Base {
public:
    static Derivada Create(quint16 codigo, const QString &argumentos = QString(), qint32 contextoAjuda = 0)
    {
        Derivada e;
        e.Inicia(codigo, argumentos, TErro::Erro, TErro::BotaoOk, contextoAjuda);
        return e;
    }
    static Derivada CreateTipo(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                               qint32 contextoAjuda)
    {
        Derivada e;
        e.Inicia(codigo, argumentos, gravidade, botoes, contextoAjuda);
        return e;
    }
    static Derivada CreatePendencia(quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                                    qint32 contextoAjuda, const QString &aQuemPertence, const QString &quemEh,
                                    quint8 objeto)
    {
        Derivada e;
        e.IniciaPendencia(codigo, argumentos, gravidade, botoes, contextoAjuda, aQuemPertence, quemEh, objeto);
        return e;
    }
};

// Descendants without fields of their own; they tell the failing area apart.
class EZorvError : public TErroDe<EZorvError> {};                           // the declaration
class EZorvItemError : public TErroDe<EZorvItemError> {};                   // the declaration item
class EAnexoInvalido : public TErroDe<EAnexoInvalido> {};                   // funds, clubs, processes
class EColecaoError : public TErroDe<EColecaoError> {};                     // the database collections
class EContribuinteInvalido : public TErroDe<EContribuinteInvalido> {};     // taxpayer numbers and names
class ETipoDataEventoInvalida : public TErroDe<ETipoDataEventoInvalida> {}; // event date and kind
class EFoneInvalido : public TErroDe<EFoneInvalido> {};                     // phone parts
class EEmailInvalido : public TErroDe<EEmailInvalido> {};                   // e-mail addresses
class EMonetarioInvalido : public TErroDe<EMonetarioInvalido> {};           // money values, month counts
class EMunicipioInvalido : public TErroDe<EMunicipioInvalido> {};           // process data of an item

// The collected errors and warnings of a check, in order of addition. The
// list owns its entries.
//
// The warning limit is program-wide: every new list restarts the count of
// warnings for all lists. A list made to limit warnings keeps every error and
// the first LimiteAvisos() warnings; the 5001st warning sets LimiteAtingido()
// and, like every later one, is not kept.
class TErros {
public:
    explicit TErros(bool limitaAvisos = false);
    TErros(const TErros &) = delete;
    TErros &operator=(const TErros &) = delete;

    void Adiciona(std::unique_ptr<TErro> erro);
    // Takes a copy of the error, keeping its class.
    template <class E, class = std::enable_if_t<std::is_base_of_v<TErro, std::decay_t<E>>>>
    void Adiciona(E &&erro)
    {
        Adiciona(std::unique_ptr<TErro>(new std::decay_t<E>(std::forward<E>(erro))));
    }

    // The entry at a position (nullptr outside the list).
    TErro *Item(int indice) const;
    int Quantidade() const { return static_cast<int>(itens_.size()); }
    // Frees every entry and sets SemErros again (the program-wide count goes on).
    void Limpa();
    bool ContemCodigo(quint16 codigo) const;
    // Takes every entry with the code out of the list and frees it.
    void RemoveCodigo(quint16 codigo);
    // True until an entry of severity 1 is added; true again after Limpa.
    bool SemErros() const { return semErro_; }
    bool LimitaAvisos() const { return limitaAvisos_; }

    // The program-wide values shared by every list.
    static int LimiteErros();
    static int LimiteAvisos();
    static int ContagemAvisos();
    static bool LimiteAtingido();

private:
    std::vector<std::unique_ptr<TErro>> itens_;
    bool semErro_ = true;
    bool limitaAvisos_ = false;
};

// The windows that the message display looks at. They belong to the shell and
// the verification, which install these hooks; unset hooks mean "no window".
// Answers whether the pending-errors window's check runs: what would be shown
// then is the check's, which the window lists.
extern std::function<bool()> FoPendenciasVerificando;
// Minimises the pending-errors window when it exists: it stays on top of the
// main window, and a box of the main window would come up under it.
extern std::function<void()> FoPendenciasMinimiza;
// Minimises the beneficiary search window when it exists.
extern std::function<void()> FoPesquisarMinimiza;
