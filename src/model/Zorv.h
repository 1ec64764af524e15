#pragma once
// The declaration in memory: who declares, who answers for it and who fills
// it in, the calendar year, original or rectifying, the special situation
// that closes a declarant's activity, the indicators of the special sections,
// and the entry points to what is stored in the declaration's database file.
// One instance serves every declaration opened during a run: Limpa brings it
// back to the state of a new one.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "model/Contribuinte.h"
#include "model/DadoBasico.h"
#include "model/Erros.h"
#include "model/Monetario.h"
#include "model/NaturezaDeclarante.h"
#include "model/Responsavel.h"
#include "model/Resumo.h"
#include "model/ZorvAnexo.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtErro.h"
#include "platform/fb/FbTransaction.h"

class IZorvVerifica;
class TAnexoFC;
class TqmtRra;

// The check's walk over what the declaration file holds. The database layer
// installs it (see VerificacaoColecoes); an empty member means the
// declaration has nothing of that kind.
struct TVerificacaoColecoes {
    // Sequential reader of the declarant's items, ordered by revenue code:
    // Primeiro/Proximo load the next item (false at the end) and Verifica adds
    // the item's pending findings to the list.
    class ILeitorItens {
    public:
        virtual ~ILeitorItens() = default;
        virtual bool Primeiro() = 0;
        virtual bool Proximo() = 0;
        virtual void Verifica(TErros *erros) = 0;
    };
    // Reader of the fund-or-club sources: loads the next one into the
    // working attachment (false at the end).
    class ILeitorFundos {
    public:
        virtual ~ILeitorFundos() = default;
        virtual bool Proximo(TAnexoFC &anexo) = 0;
    };
    // The accumulated-income items of one kind: their keys are read when the
    // reader is opened, the items are loaded one by one afterwards.
    class ILeitorRra {
    public:
        virtual ~ILeitorRra() = default;
        // In key order.
        virtual const std::vector<qint32> &Chaves() const = 0;
        // Loads the item of the item's key; an item whose row is gone stays
        // as it was.
        virtual void Carrega(TqmtRra &item) = 0;
    };
    // The beneficiaries abroad in the order stored, and the payments of the
    // current one. Both check themselves against reference tables of the
    // file: the reader runs those checks and hands back their findings.
    class ILeitorRemessas {
    public:
        virtual ~ILeitorRemessas() = default;
        // Moves to the next beneficiary; false at the end.
        virtual bool Proximo() = 0;
        virtual qint32 Id() const = 0;
        virtual QString Nome() const = 0;
        // Every check of the beneficiary, which reads the declarant from
        // `declaracao`; the findings in order, none when it passes.
        virtual std::vector<TqmtErro> Verifica(IqmtDeclaracao *declaracao) = 0;
        // Loads the beneficiary's payments; how many it has.
        virtual int CarregaPagamentos() = 0;
        // The date of payment `i` ("dd/mm/yyyy", empty when none).
        virtual QString DataPagamento(int i) const = 0;
        // Every check of payment `i`; the findings in order, none when it passes.
        virtual std::vector<TqmtErro> VerificaPagamento(int i) = 0;
    };
    // The health-plan rows as stored: numbers without check digits, texts
    // trimmed (the ANS registration as it is).
    struct TOperadora {
        qint32 Id = 0;
        QString Tipo, Numero, RegistroAns, Nome;
    };
    struct TTitular {
        qint32 Id = 0;
        QString Tipo, Numero, Nome;
        Money ValorPago = 0;
    };
    struct TDependente {
        qint32 Id = 0;
        // Kind, number and birth date left NULL in the file.
        bool TipoNulo = false, NumeroNulo = false, NascimentoNulo = false;
        QString Numero;
        // As the file gives it.
        QString Nascimento;
        // The name typed for a dependant without a number, and the one of the
        // beneficiary the number names.
        QString Nome, NomeBeneficiario;
        Money ValorPago = 0;
    };

    std::function<std::unique_ptr<ILeitorItens>(TZorv *declaracao)> AbreItens;
    std::function<std::unique_ptr<ILeitorFundos>(TZorv *declaracao)> AbreFundos;
    // Paying sources of an attachment kind (0 funds and clubs, 1 processes),
    // the declarant's own left out.
    std::function<int(TZorv *declaracao, qint16 tipoAnexo)> ContaFontes;
    // Stored accumulated-income items of kind 1 (declarant) or 2 (court).
    std::function<int(TZorv *declaracao, quint8 tipo)> ContaRra;
    std::function<std::unique_ptr<ILeitorRra>(TZorv *declaracao, quint8 tipo)> AbreRra;
    // Health-plan operators; every operator, the holders of an operator and
    // the dependants of a holder, in the file's order.
    std::function<int(TZorv *declaracao)> ContaOperadoras;
    std::function<std::vector<TOperadora>(TZorv *declaracao)> Operadoras;
    std::function<std::vector<TTitular>(TZorv *declaracao, qint32 operadora)> Titulares;
    std::function<std::vector<TDependente>(TZorv *declaracao, qint32 titular)> Dependentes;
    // Beneficiaries abroad.
    std::function<int(TZorv *declaracao)> ContaRemessas;
    std::function<std::unique_ptr<ILeitorRemessas>(TZorv *declaracao)> AbreRemessas;
};
TVerificacaoColecoes &VerificacaoColecoes();

// The receipt number of the declaration that a rectifying one replaces.
class TNrRecibo : public TDadoBasico {
public:
    // Blanks only clear the number. Otherwise the mask is removed and the
    // number checked: a wrong one is cleared (through this setter) and raises
    // EZorvError(42, the text).
    void SetTexto(const QString &texto) override;
    QString GetTexto() const override { return texto_; }
    virtual void SetIndicador(qint32 indicador) { indicador_ = indicador; }
    // Stores without the check (the loader).
    void SetTextoSemValidar(const QString &texto);
    void Limpa() { SetTextoSemValidar(QString()); }

    QString Texto() const { return texto_; }
    qint32 Indicador() const { return indicador_; }

private:
    QString texto_;
    qint32 indicador_ = 0;
};

// A class whose every creation yields the one shared instance.
class TSingleZorv {
public:
    static TSingleZorv *Instancia();

private:
    TSingleZorv() = default;
};

// Kind of declaration.
inline const QString TipoOriginal = QStringLiteral("O");
inline const QString TipoRetificadora = QStringLiteral("R");
// MesEvento when no event limits the months.
constexpr quint8 MesEventoSemLimite = 99;

// The declaration is also what the newer business objects (accumulated
// income, payments abroad, health plans) read through IqmtDeclaracao.
class TZorv : public TZorvAnexo, public IqmtDeclaracao {
public:
    TZorv();
    ~TZorv() override;

    // --- what the newer business objects read -----------------------------
    TContribuinte *GetContribuinte() const override { return TZorvAnexo::GetContribuinte(); }
    // "SemErro" when no fund or club of this declaration is under the root of
    // the number, else the name they are under.
    QString NomesFundoRaiz(const QString &numero) override;

    // --- paying-source operations -----------------------------------------
    TColecaoZorvItem *GetColecaoItens() override;
    // Links the list to the declarant, NiEstabelecimento, Responsavel and RespCnpj.
    void SetErros(TErros *erros) override;
    // Brings the declaration back to the state of a new one: every field
    // takes its initial value again, the collections are freed.
    void Limpa() override;
    void LiberaColecoes() override;
    // Base copy; for a declaration target also key, year, the special kinds
    // of declarant, the whole-declaration summary, nature and responsible
    // person (not the kind, special situation, event, indicators of the
    // special sections, receipt number or counts).
    void CopiaPara(TZorvAnexo &outro) const override;

    // --- the two shared transactions on the declaration file ----------------
    // The slots in which the database layer keeps them: the paying-source
    // collection and the check's readers use TransacaoFontes, every other
    // collection of the declaration TransacaoDeclaracao.
    std::unique_ptr<fb::Transaction> &TransacaoFontes() { return transacaoFontes_; }
    std::unique_ptr<fb::Transaction> &TransacaoDeclaracao() { return transacaoDeclaracao_; }

    // --- collections, made on first use --------------------------------------
    TColecaoBeneficiario *GetColecaoBeneficiario();
    // Made for TipoAnexo; freed (and so made again for another kind) by LiberaColecaoAnexo.
    TColecaoAnexo *GetColecaoAnexo();
    void LiberaColecaoAnexo();
    TColecaoComprovante *GetColecaoComprovante();
    TColecaoResumo *GetColecaoResumo();
    // The summary of the whole declaration (declarant and attachments).
    TResumo *GetResumoDeclaracao();

    // --- identity -------------------------------------------------------------
    QString GetChaveDeclaracao() const { return chaveDeclaracao_; }
    void SetChaveDeclaracao(const QString &chave) { chaveDeclaracao_ = chave; }
    QString GetAnoCalendario() const override { return anoCalendario_; }
    // Checks (74 for a year outside 2003 to 2014; the year is then cleared),
    // frees the revenue-code table when the year changes, offers the natures
    // again; a year after AnoBase is always a special situation.
    void SetAnoCalendario(const QString &ano);
    // The same without raising and without turning the special situation on.
    void ValidaESetAnoCalendario(const QString &ano);
    QString GetAnoBase() const { return anoBase_; }
    QString Exercicio() const { return exercicio_; }
    TNiContribuinte *GetNiEstabelecimento() const { return niEstabelecimento_.get(); }
    TRespCnpj *GetRespCnpj() const { return respCnpj_.get(); }
    TResponsavel *GetResponsavel() const { return responsavel_.get(); }
    QString Arquivo() const { return arquivo_; }
    void SetArquivo(const QString &arquivo) { arquivo_ = arquivo; }
    bool RenomearArquivo() const { return renomearArquivo_; }
    void SetRenomearArquivo(bool renomear) { renomearArquivo_ = renomear; }
    QString ArquivoAnterior() const { return arquivoAnterior_; }
    void SetArquivoAnterior(const QString &arquivo) { arquivoAnterior_ = arquivo; }

    // --- legal nature -----------------------------------------------------------
    TNaturezas *Naturezas() const { return naturezas_.get(); }
    TNatureza *GetNatureza() const { return natureza_; }
    // The code of the selected nature; -1 when none is selected.
    int GetCodigoNatureza() const override { return natureza_ ? natureza_->Codigo() : -1; }
    void SetNatureza(TNatureza *natureza);
    void ValidaESetNatureza(TNatureza *natureza);
    // A failed check goes to Erros; otherwise SetNatureza with that nature.
    void SetCodigoNatureza(int codigo);
    // The natures offered for choice, by the declarant's kind.
    void SelecionaNaturezas();

    // --- kind and special situation ---------------------------------------------
    QString GetTipoDeclaracao() const { return tipoDeclaracao_; }
    void SetTipoDeclaracao(const QString &tipo);
    void ValidaESetTipoDeclaracao(const QString &tipo);
    bool GetSituacaoEspecial() const { return situacaoEspecial_; }
    void SetSituacaoEspecial(bool situacaoEspecial);
    TNrRecibo *NrRecibo() const { return nrRecibo_.get(); }
    QString GetDataEvento() const { return dataEvento_; }
    // Stores the date ("dd/mm/yyyy") and the month it closes the entry grids
    // after: 99 (no limit) for an empty or unreadable text, "30/12/1899" or
    // December.
    void SetDataEvento(const QString &data);
    quint8 MesEvento() const { return mesEvento_; }
    // A month after the event month is closed to input (the 13th salary is
    // paid on the closing and stays open).
    bool PeriodoFechado(quint8 periodo) const;
    qint16 TipoEvento() const { return tipoEvento_; }
    void SetTipoEvento(qint16 tipo) { tipoEvento_ = tipo; }
    bool GetSituacaoEspecialSalva() const { return situacaoEspecialSalva_; }
    void SalvaSituacaoEspecial() { situacaoEspecialSalva_ = situacaoEspecial_; }

    // --- special kinds of declarant and indicators of the special sections -------
    bool AdministradorFC() const override { return administradorFC_; }
    // Not before 1999.
    void SetAdministradorFC(bool administrador);
    bool Advogado() const { return advogado_; }
    // Not before 2004.
    void SetAdvogado(bool advogado);
    bool GetIndicadorPlanoSaude() const { return indicadorPlanoSaude_; }
    void SetIndicadorPlanoSaude(bool v) { indicadorPlanoSaude_ = v; }
    bool GetIndicadorServicoNotarial() const { return indicadorServicoNotarial_; }
    void SetIndicadorServicoNotarial(bool v) { indicadorServicoNotarial_ = v; }
    bool GetIndicadorCopa() const override { return indicadorCopa_; }
    void SetIndicadorCopa(bool v) { indicadorCopa_ = v; }
    bool IndicadorRemessa() const { return indicadorRemessa_; }
    void SetIndicadorRemessa(bool v) { indicadorRemessa_ = v; }
    bool IndicadorLucrosDividendos() const { return indicadorLucrosDividendos_; }
    void SetIndicadorLucrosDividendos(bool v) { indicadorLucrosDividendos_ = v; }
    bool IndicadorPagamentoTitular() const { return indicadorPagamentoTitular_; }
    void SetIndicadorPagamentoTitular(bool v) { indicadorPagamentoTitular_ = v; }
    bool IndicadorOstensivo() const { return indicadorOstensivo_; }
    // True only with a selected nature other than 9 (else left as it was).
    void SetIndicadorOstensivo(bool ostensivo);

    // --- counts and dates ----------------------------------------------------------
    double GetDataGeracao() const { return dataGeracao_; }
    void SetDataGeracao(double data) { dataGeracao_ = data; }
    void RegistraDataGeracao(double data) { dataGeracao_ = data; }
    qint32 GetNumeroDisquetes() const { return numeroDisquetes_; }
    void SetNumeroDisquetes(qint32 numero);
    qint32 GetNumeroEstabelecimentos() const { return numeroEstabelecimentos_; }
    void SetNumeroEstabelecimentos(qint32 numero);
    TNumero *ValorDisquetes() const { return valorDisquetes_.get(); }
    TNumero *ValorEstabelecimentos() const { return valorEstabelecimentos_.get(); }

    // --- import ------------------------------------------------------------------------
    QString AnoReferencia() const { return anoReferencia_; }
    void SetAnoReferencia(const QString &ano);
    QString GetAnoArquivoImportado() const { return anoArquivoImportado_; }
    void SetAnoArquivoImportado(const QString &ano) { anoArquivoImportado_ = ano; }
    bool ImportacaoCancelada() const { return importacaoCancelada_; }
    void SetImportacaoCancelada(bool cancelada) { importacaoCancelada_ = cancelada; }
    // 0 typed in, 1 set by the import wizards, 2 by the importer's declarant records.
    quint8 GetOrigem() const { return origem_; }
    void SetOrigem(quint8 origem) { origem_ = origem; }

    // --- state of the check ----------------------------------------------------------------
    qint16 TipoAnexo() const { return tipoAnexo_; }
    void SetTipoAnexo(qint16 tipo) { tipoAnexo_ = tipo; }
    bool EmVerificacao() const override { return emVerificacao_; }
    void SetEmVerificacao(bool v) { emVerificacao_ = v; }
    bool TituloExteriorIncluido = false;
    bool TituloBeneficiarioExteriorIncluido = false;
    bool TituloOperadoraIncluido = false;
    bool RraDeclaranteValido = false;
    bool RraJusticaValido = false;
    bool PlanoSaudeValido = false;
    bool AnexosFCValidos() const { return anexosFCValidos_; }
    void SetAnexosFCValidos(bool v) { anexosFCValidos_ = v; }
    bool AnexosProcessoValidos() const { return anexosProcessoValidos_; }
    void SetAnexosProcessoValidos(bool v) { anexosProcessoValidos_ = v; }
    bool RemessasValidas = false;

    bool Posterior2005() const { return posterior2005_; }
    quint8 IndiceAno() const { return indiceAno_; }
    // The time since the previous call ("<days>d hh:mm:ss"); restarts the count.
    QString TempoDecorrido();

    // --- pending-error check ------------------------------------------------------------------
    // Walks the declaration, its items, accumulated income, health plans,
    // funds and clubs, judicial processes and payments abroad, handing the
    // findings of each section to the frame; true when the frame counted no
    // error in the run. `contador` counts the records verified.
    bool VerificaPendencias(TErros *erros, IZorvVerifica *frame, int &contador);
    void VerificaDadosDeclarante(TErros *erros);
    void VerificaRRA(TErros *erros, IZorvVerifica *frame, int &contador, const QString &tipo);
    void VerificaPlanosSaude(TErros *erros, IZorvVerifica *frame, int &contador);
    void VerificaRemessas(TErros *erros, IZorvVerifica *frame, int &contador);
    // Stored accumulated-income items of kind 1 (declarant) or 2 (court).
    int ExisteRRA(quint8 tipo);

    // --- checks (0 or the message code) -----------------------------------------------------
    quint16 ValidaAnoCalendario(const QString &ano, bool aceitaVazio) const;
    quint16 ValidaTipoDeclaracao(const QString &tipo) const;
    quint16 ValidaNatureza(const TNatureza *natureza, bool aceitaVazio) const;
    quint16 ValidaCodigoNatureza(int codigo) const;
    quint16 ValidaSituacaoEspecial(bool situacaoEspecial, const QString &ano) const;
    quint16 ValidaDataEvento(const QString &data) const;

private:
    void VerificaTitulares(TErros *erros, IZorvVerifica *frame, int &contador, qint32 operadora,
                           const QString &niOperadora);
    void VerificaDependentes(TErros *erros, IZorvVerifica *frame, int &contador, qint32 operadora,
                             const QString &niOperadora, qint32 titular, const QString &nrTitular,
                             const QString &linhaTitular, qint64 valorTitular, bool linhaTitularIncluida);
    void VerificaValoresRemessa(TErros *erros, IZorvVerifica *frame, int &contador,
                                TVerificacaoColecoes::ILeitorRemessas &beneficiario);
    void AtualizaIndiceAno();
    void AtualizaDeducoesDiscriminadas();
    void ArmazenaAnoCalendario(const QString &ano);
    // The fields of the table of initial values.
    void ValoresIniciais();

    std::unique_ptr<fb::Transaction> transacaoFontes_;
    std::unique_ptr<fb::Transaction> transacaoDeclaracao_;
    QString chaveDeclaracao_;
    QString anoCalendario_;
    std::unique_ptr<TNiContribuinte> niEstabelecimento_;
    std::unique_ptr<TNaturezas> naturezas_;
    TNatureza *natureza_ = nullptr;
    std::unique_ptr<TResponsavel> responsavel_;
    double dataGeracao_ = 0;
    std::unique_ptr<TRespCnpj> respCnpj_;
    QString tipoDeclaracao_;
    bool situacaoEspecial_ = false;
    bool administradorFC_ = false;
    bool advogado_ = false;
    qint32 numeroDisquetes_ = 0;
    qint32 numeroEstabelecimentos_ = 0;
    std::unique_ptr<TNumero> valorDisquetes_;
    std::unique_ptr<TNumero> valorEstabelecimentos_;
    std::unique_ptr<TResumo> resumoDeclaracao_;
    QString anoBase_;
    TColecaoPosse<TColecaoBeneficiario> colecaoBeneficiario_ = SemColecao<TColecaoBeneficiario>();
    QString dataEvento_;
    TColecaoPosse<TColecaoAnexo> colecaoAnexo_ = SemColecao<TColecaoAnexo>();
    TColecaoPosse<TColecaoComprovante> colecaoComprovante_ = SemColecao<TColecaoComprovante>();
    TColecaoPosse<TColecaoResumo> colecaoResumo_ = SemColecao<TColecaoResumo>();
    QString arquivo_;
    qint16 tipoAnexo_ = 0;
    qint16 tipoEvento_ = 0;
    bool renomearArquivo_ = false;
    QString arquivoAnterior_;
    QString anoReferencia_;
    bool posterior2005_ = false;
    quint8 indiceAno_ = 0;
    TSingleZorv *unico_ = nullptr;
    QString anoArquivoImportado_;
    bool situacaoEspecialSalva_ = false;
    quint8 origem_ = 0;
    QString exercicio_;
    double inicioContagem_ = 0;
    double fimContagem_ = 0;
    bool indicadorRemessa_ = false;
    bool indicadorLucrosDividendos_ = false;
    bool indicadorPagamentoTitular_ = false;
    bool indicadorOstensivo_ = false;
    std::unique_ptr<TNrRecibo> nrRecibo_;
    bool indicadorPlanoSaude_ = false;
    bool indicadorServicoNotarial_ = false;
    bool indicadorCopa_ = false;
    bool anexosFCValidos_ = false;
    bool anexosProcessoValidos_ = false;
    bool emVerificacao_ = false;
    bool importacaoCancelada_ = false;
    quint8 mesEvento_ = MesEventoSemLimite;
};
