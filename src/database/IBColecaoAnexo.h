#pragma once
// The paying sources of a declaration (FONTES of the declaration file): the
// declarant's own source (key 1), the investment funds and clubs it
// administers (IN_TIPO 0) and the judicial processes under which it paid
// income (IN_TIPO 1). Lists, navigation, searches with callbacks, saving
// (a process is found again by number and court), cascade deletion, and the
// name and existence questions of the fund, process and health-plan screens.
//
// All its statements run in the declaration's paying-source transaction
// (TZorv::TransacaoFontes), apart from the other collections of the file.
#include <QString>
#include <functional>
#include <memory>

#include "database/IBColecao.h"

class TContribuinte;
class TZorv;
class TZorvAnexo;

// What a fund, club or process attachment holds beyond TZorvAnexo: its kind,
// its lawyer and its position among the sources. The attachment class
// installs these; while they are empty the kind comes from the owner's
// CodigoTipo and the lawyer and position are neither read nor written.
struct TExtensaoAnexoFC {
    std::function<qint16(const TZorvAnexo &)> TipoAnexo;
    std::function<void(TZorvAnexo &, qint16)> SetTipoAnexo;
    std::function<TContribuinte *(TZorvAnexo &)> Advogado; // null when none
    std::function<void(TZorvAnexo &, int)> SetPosicao;
    std::function<TZorv *(const TZorvAnexo &)> Declaracao; // the attachment's declaration
};

class TColecaoAnexo : public TColecao {
public:
    // Search callbacks: (target, FONTE_DK, NR_PF_PJ, NM_NM_EMPR) and
    // (target, FONTE_DK, NR_PROCESSO, NM_ADVOGADO, NR_ADVOGADO, IN_PF_PJ_ADVOGADO, TIPO_PROCESSO).
    using RetornoFundo = std::function<void(void *, int, const QString &, const QString &)>;
    using RetornoProcesso = std::function<void(void *, int, const QString &, const QString &, const QString &,
                                               const QString &, int)>;

    // The collection of the screens: every source list, search and writer.
    TColecaoAnexo(TZorv *declaracao, qint16 tipoAnexo);
    // The collection of the process walk of the check: only ConsultaProcessos.
    static std::unique_ptr<TColecaoAnexo> CreateProcessos(TZorv *declaracao);
    ~TColecaoAnexo() override;

    static TExtensaoAnexoFC &ExtensaoAnexoFC();

    void ReabrirConsulta(fb::Dataset *consulta) override;
    // `objeto` is a TZorvAnexo (a fund, club or process).
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override;
    void CarregaObjetoAlternativo(void *objeto, fb::Dataset *consulta) override { CarregaObjetoAdvogado(objeto, consulta); }
    void CarregaObjetoAdvogado(void *objeto, fb::Dataset *consulta);

    // --- lists and counts ---------------------------------------------------------
    void ListaFontes();
    void ListaFontesTipo(int tipo);
    void ListaImpressao();
    void IncrementaTotal();
    int TotalTipo(int tipo);
    int TotalProcessos();
    int TipoFonte(const QString &chave);
    int PosicaoFonte(const TZorvAnexo &anexo);

    // --- one source ------------------------------------------------------------------
    bool Localiza(TZorvAnexo &anexo);
    bool Carrega(TZorvAnexo &anexo);
    // A new source's save writes its row and its summary row (zeroed, OK)
    // and commits once; a stored source's writes its row and commits.
    void Grava(TZorvAnexo &anexo);
    void GravaFonte(TZorvAnexo &anexo);
    void Exclui(TZorvAnexo &anexo);
    bool BuscaProcesso(TZorvAnexo &anexo);
    void GravaProcesso(TZorvAnexo &anexo);
    // The steps of a source's save, in their order; each is reported, once
    // done, to the observer below (empty in the program: a kill test stops
    // the process there). A stored source's save has no Resumo step.
    enum class TEtapaGravacao { Fonte, Resumo, Confirmada };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();
    // Direction "PRI", "ULT", "NEXT" or "PREV".
    void NavegaProcesso(TZorvAnexo &anexo, const QString &direcao);
    void NavegaFundo(TZorvAnexo &anexo, const QString &direcao);
    // A row of the process walk (ConsultaProcessos).
    void CarregaDeConsulta(TZorvAnexo &anexo, fb::Statement *consulta);

    // --- searches ------------------------------------------------------------------------
    void PesquisaFundo(int opcaoCnpj, int opcaoNome, const RetornoFundo &retorno, void *alvo,
                       const QString &filtroNome, const QString &filtroCnpj);
    void PesquisaProcesso(int opcaoProcesso, int opcaoNiAdvogado, const RetornoProcesso &retorno, void *alvo,
                          const QString &filtroNomeAdvogado, const QString &filtroNiAdvogado, int filtroTribunal,
                          const QString &filtroProcesso, int opcaoNomeAdvogado);

    // --- questions ---------------------------------------------------------------------------
    bool ExisteFonte(TZorvAnexo &anexo);
    bool ExisteFonteNi(TZorvAnexo &anexo);
    // "SemErro" when no fund of that CNPJ root exists, else its name.
    void NomesFundoRaiz(const QString &numero, QString &texto);
    // "SemErro", "JaTemProcesso" or "JaTemFundo".
    void TiposMesmaRaiz(const QString &numero, QString &texto);
    bool OperadoraExiste(const QString &cnpj);
    void NomeBeneficiario(int tipo, const QString &numero, QString &nome);
    void NomeAdvogado(int tipo, const QString &numero, QString &nome);

    // --- fields ------------------------------------------------------------------------------
    TZorv *Declaracao = nullptr;
    qint16 TipoAnexo = 0;
    std::unique_ptr<fb::Statement> ConsultaProcessos;
    std::unique_ptr<fb::Statement> ConsultaBuscaProcesso;
    std::unique_ptr<fb::Statement> ConsultaNavegaProcesso;
    std::unique_ptr<fb::Statement> ConsultaNavegaFundo;
    std::unique_ptr<fb::Statement> ConsultaPosicao;
    std::unique_ptr<fb::Statement> ConsultaPesquisaFundo;
    std::unique_ptr<fb::Statement> ConsultaPesquisaProcesso;

private:
    bool CarregaFonte(TZorvAnexo &anexo, fb::Dataset *consulta, bool &cpf);
    struct SoArquivo {};
    TColecaoAnexo(TZorv *declaracao, SoArquivo);
    std::unique_ptr<fb::Statement> NovaConsulta(const QString &sql);
    void CarregaResumo(TZorvAnexo &anexo);
    void Reposiciona(int chave);
    void GravaFonte(TZorvAnexo &anexo, bool nova);
    qint16 TipoDoAnexo(const TZorvAnexo &anexo) const;
    TContribuinte *AdvogadoDo(TZorvAnexo &anexo) const;
    int ValorUnico(const QString &sql, const QString &parametro, const fb::Value &valor, const QString &coluna);
    void Lista(const QString &principal, const QString &contagem, const QString &tipo);
};
