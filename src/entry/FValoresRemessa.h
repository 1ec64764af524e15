#pragma once
// The payments of one beneficiary abroad as their controller sees them: an
// in-memory list with its sums, the pick lists filtered by the kind of
// beneficiary and by the tax withheld, and the date limits of the calendar
// year. It is never shown: the payments are typed in the screen's own grid.
#include <QDate>
#include <QMap>
#include <QString>
#include <vector>

#include "database/qmtValoresRemessaVisaoItf.h"
#include "model/Monetario.h"

class TfrmValoresRemessa : public IqmtValoresRemessaVisao {
public:
    struct TLinha {
        int id = 0;
        QDate data;
        QString cdRetencao;
        int cdTipoRendimento = 0;   // 0: none
        int cdFormaTributacao = 0;  // 0: none
        Money rendimentoPago = 0;
        Money irrf = 0;
    };
    struct TCodigo {
        QString codigo;
        QString descricao;
        QString tipoBeneficiario; // F, J or A
    };
    struct TForma {
        int codigo = 0;
        QString descricao;
        bool inZero = false;
        bool inNaoZero = false;
    };

    // The control of each field number the controller's check speaks of
    // (sorted by the number as decimal text): 0 date, 1 amount paid, 2
    // revenue code, 4 form of taxation, 6 tax withheld, 7 kind of income.
    static const QMap<QString, QString> &MapaCampos();
    // The controller's check of one field, unless the focus goes to a
    // picture button or to "Desfaz": true when the check ran.
    bool VerificaCampo(quint8 campo, const QString &destino = QString(), bool botaoBitmap = false);

    // Keeps the declaration (not owned) for the date limits.
    void AssociaZorv(IqmtDeclaracao *declaracao) { declaracao_ = declaracao; }

    const std::vector<TLinha> &Linhas() const { return linhas_; }
    int Atual() const { return atual_; }
    bool Habilitado() const { return habilitado_; }
    QString Contador() const;
    Money SomaRendimentoPago() const;
    Money SomaIRRF() const;
    QDate DataMinima() const { return dataMinima_; }
    QDate DataMaxima() const { return dataMaxima_; }
    // Revenue codes offered for the kind of beneficiary set.
    std::vector<TCodigo> CodigosVisiveis() const;
    // Forms of taxation offered for the current row's tax.
    std::vector<TForma> FormasVisiveis() const;
    const std::vector<TqmtTipoRendimento> &TiposRendimento() const { return tipos_; }
    void Move(int linha);

    // IqmtValoresRemessaVisao
    void Posicionar(const QString &chave, const QString &campo) override;
    void LimpaValores() override;
    void FimCarga() override;
    void AdicionaValor(const TqmtValorRemessa &valor) override;
    void AdicionaCodigoRetencao(const TCodigoRetencao &codigo) override;
    void AdicionaTipoRendimento(const TqmtTipoRendimento &tipo) override;
    void AdicionaFormaTributacao(const TqmtFormaTributacao &forma) override;
    void MostraErro(const TqmtErro &erro) override;
    void SetTipoBeneficiario(const QString &letra) override { letraTipo_ = letra; }
    void SetOnIncluir(TEvento) override {}
    void SetOnAtualizar(TEvento) override {}
    void SetOnExcluir(TEvento) override {}
    void SetOnValidaCampo(TEventoCampo evento) override { onValidaCampo_ = std::move(evento); }
    void SetEdicao(bool edicao) override { habilitado_ = edicao; }
    int GetFormaTributacao() override;
    QString GetCodigoRetencao() override;
    int GetTipoRendimento() override;
    QString GetData() override;
    int GetId() override;
    double GetIrrf() override;
    double GetValorPago() override;
    void SetId(int id) override;
    IqmtDeclaracao *GetDeclaracao() override { return declaracao_; }
    void SetDeclaracao(IqmtDeclaracao *declaracao) override { declaracao_ = declaracao; }

private:
    const TLinha *LinhaAtual() const;
    void DefineLimitesData();

    IqmtDeclaracao *declaracao_ = nullptr;
    std::vector<TLinha> linhas_;
    std::vector<TCodigo> codigos_;
    std::vector<TqmtTipoRendimento> tipos_;
    std::vector<TForma> formas_;
    int atual_ = -1;
    bool habilitado_ = false;
    QString letraTipo_;
    QDate dataMinima_, dataMaxima_;
    TEventoCampo onValidaCampo_;
};
