#pragma once
// The rule mechanism of the import engine. Every validated element (a line,
// the reader, a field, a record, the whole file) is a TPrimitivo holding an
// ordered list of rule names; a rule is a check method of the element's class
// or of an ancestor, found by name without regard to letter case. A failed
// rule writes one line to the import log and counts a warning or an error in
// the run state; it never throws.
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <deque>
#include <vector>

class TRegras;

// One entry of the rule table.
struct TRegraNegocio {
    quint8 Severidade = 2; // 1 "Aviso", 2 "Erro"
    QString Nome;
    QString Mensagem;
};

// The rule table: one entry per rule name (147), built on first use and kept
// for the program's life. A replaced message stays replaced.
class TListaValidadores {
public:
    static TListaValidadores &Instancia();
    // Index of a rule name without regard to case, -1 when unknown.
    static int IndiceRegra(const QString &nome);
    static TRegraNegocio &Regra(int indice);
    static int Quantidade();
    // Fills each "%s" with the next ";"-separated argument; an empty or
    // missing argument removes the placeholder and the character after it.
    // Appends "." unless the text holds "?" or already ends with ".".
    static QString FormataMensagem(const QString &mensagem, const QString &parametros);
    static void AlteraMensagem(const QString &nome, const QString &mensagem);

private:
    TListaValidadores();
    void CarregaRegras();
    std::vector<TRegraNegocio> regras_;
    QHash<QString, int> indices_;
};

// A check method, called on the element that registered it.
using TMetodoRegra = bool (*)(TRegras &);

class TRegras {
public:
    TRegras() = default;
    virtual ~TRegras() = default;
    TRegras(const TRegras &) = delete;
    TRegras &operator=(const TRegras &) = delete;

    // Looks the rule up among the check methods of the class chain (case
    // ignored) and runs it. An unknown name shows a message box, switches the
    // element's failures off and answers false.
    bool ExecutaRegra(const QString &nome);
    bool ExecutaRegra(const QString &nome, TMetodoRegra &cache, bool &resolvido);

    quint8 Habilitado = 1;
    QString Valor;
    quint16 CodigoErro = 0;
    // The name of the rule being run (valid while it runs).
    const QString &RegraAtual() const { return regraAtual_ ? *regraAtual_ : vazio_; }

    // The checks every element publishes.
    bool RN_CPF_valido();
    bool RN_CPF_valido_ou_branco();
    bool RN_CNPJ_valido();
    bool RN_Nome_valido();
    bool RN_Nome_Empresarial_Valido();
    bool RN_Correio_eletronico_valido();
    bool RN_Numero_do_Recibo_Valido();
    bool RN_Numero_do_Processo_Valido();
    bool RN_Numero_do_Processo_Valido_RRA();
    bool RN_Registro_ANS_valido();
    bool ER_Natureza_RRA_Valida();
    bool ER_Data_Valida();
    bool RN_Data_de_Evento_Valida();
    bool RN_Data_do_Laudo_Valida();
    bool ER_Data_Inferior_do_Laudo_Valida();
    bool ER_Data_Nascimento_Valida();
    bool ER_Data_Nascimento_Valida_Intervalo();
    bool RN_Data_Pagamento_valida();
    bool RN_Declaracao_situacao_especial_valida();
    bool RN_Declaracao_situacao_normal_valida();
    bool RN_Relacao_dependencia_valida();
    bool RN_Valor_pago_Titular_valido();
    bool RN_Tipo_Advogado();
    bool RN_Nome_remessa_valido();
    bool RN_NIF_caracter_valido();
    bool RN_Telefone_valido();
    bool ER_Registro_Inf_Branco();
    bool ER_ExisteBeneficiarioInf();
    bool ER_ExisteRemessa();
    bool RN_Codigo_de_pais_valido();
    bool RN_Codigo_Receita_Valido();
    bool RN_Codigo_Receita_Valido_Para_Pais();
    bool Max_Erros_Avisos();

private:
    const QString *regraAtual_ = nullptr;
    inline static const QString vazio_;

protected:
    // The check of a lower-case name in this class's chain (nullptr when none).
    virtual TMetodoRegra BuscaMetodo(const QString &nomeMinusculo) const;
    virtual const char *NomeClasse() const { return "TRegras"; }
};

class TPrimitivo : public TRegras {
public:
    TPrimitivo() = default;
    explicit TPrimitivo(std::initializer_list<const char *> nomes);

    void RegistraRegra(const QString &nome);
    void DefineCategoria(quint8 categoria);
    // Runs the registered rules in order and sets Valido.
    virtual void Valida();
    // Runs one named rule outside the list: a failure is logged and counted
    // as in Valida and makes the element invalid.
    void ValidaRegra(const QString &nome);
    void DefineValido() { Valido = true; }
    void Invalida() { Valido = false; }
    void GravaMensagem(const TRegraNegocio &entrada);
    int QuantidadeRegras() const { return int(regras_.size()); }
    QString NomeRegra(int i) const { return regras_[size_t(i)].nome; }

    QString ContextoValor;
    QString Parametros;
    QString ContextoRegistro;
    QString ContextoCampo;
    quint8 Categoria = 0;
    bool Valido = false;

protected:
    const char *NomeClasse() const override { return "TPrimitivo"; }

private:
    struct TRegraRegistrada {
        QString nome;
        int indice;
        TMetodoRegra metodo;
        bool resolvido;
    };
    // Logs and counts one failure; answers whether the element's checks stop.
    bool Falha(int indice, bool &valido);
    std::vector<TRegraRegistrada> regras_;
    // Rules run by name outside the element's own list (some once per line
    // of a file): looked up once each. A deque: a rule may run another by
    // name while its own entry is in use.
    std::deque<TRegraRegistrada> avulsas_;
    bool categoriaDefinida_ = false;
};

// Builds the "name → check" entries of a class's table.
#define ZORV_REGRA(Classe, Metodo)                                                                                    \
    {                                                                                                                 \
        QStringLiteral(#Metodo).toLower(), [](TRegras &o) { return static_cast<Classe &>(o).Metodo(); }               \
    }
