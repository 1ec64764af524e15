#pragma once
// The run state of one import of a declaration text file (TArquivoDados), the
// analysis state that outlives it (TRegrasAnalisador), the importable-line bits
// (TFlags) and the fields to blank on import (TTFlagCampo).
#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "model/CodigoRetencao.h"
#include "validador/ConsultaImportacao.h"
#include "validador/TipoRegistro.h"

class TZorvItem;

// For each importable line whose warning-kind fields failed, the list of their
// indexes ("4|7|"). Entries are written in ascending line order to a work file
// and read back strictly forward by the import pass, so memory stays flat
// whatever the file's size. The list is kept whole: every failing field is
// blanked, however many there are.
class TTFlagCampo {
public:
    TTFlagCampo();
    ~TTFlagCampo();
    void AdicionaCampo(int indice);
    void LimpaLista() { ListaPendente.clear(); }
    void Grava(qint64 linha);
    // Moves forward while the current entry's line is below n.
    void Posiciona(qint64 linha);
    qint64 LinhaAtual() const { return linhaAtual_; }
    // The current entry's list, then the next entry.
    QString CamposAtuais();
    // Back to the first entry (what was written so far is readable).
    void Primeiro();
    QString CaminhoArquivo() const { return caminho_; }

    QString ListaPendente;

private:
    void LeEntrada();
    QString caminho_;
    QFile escrita_;
    QFile leitura_;
    qint64 linhaAtual_ = 0; // 0 = no entry (end)
    QString camposAtuais_;
};

class TFlags {
public:
    TFlags();
    void ContaLinha() { ++ContadorLinhas; }
    // A line beyond the bits set so far was never analysed: not importable.
    bool Importavel(qint64 n) const;
    void DefineTamanho(qint64 n);
    void MarcaLinha(qint64 n, bool b);
    QString CamposDaLinha();
    void Reinicia();
    TTFlagCampo &CamposBranco() { return campos_; }

    quint32 ContadorLinhas = 0;

private:
    std::vector<bool> linhas_;
    TTFlagCampo campos_;
};

// The analysis state of the program: presence flags of the current context,
// the uniqueness tables, the INF beneficiaries.
class TRegrasAnalisador {
public:
    static TRegrasAnalisador &Instancia();
    static QChar Delimitador() { return QLatin1Char('|'); }
    // "ZORV" for the header, else the enumeration name.
    static QString NomeRegistro(int tipo);
    // Raises std::invalid_argument("erro ao converter, registro desconhecido").
    static int TipoRegistro(const QString &identificador);
    // -1 for an unknown identifier and for "RZORV" in any case.
    static int BuscaTipoRegistro(const QString &identificador);
    static quint8 SlotPersistencia(int tipo);

    void Reinicia();
    void ZeraContadoresTipo();
    void ReiniciaNivelBloco();
    void LimpaAberturas();
    void LimpaBeneficiarios();
    void LimpaCodigoReceita();
    void LimpaTitular();
    void LimpaUnicoPorPai();

    QString CaminhoLog;
    quint8 BlocoCorrente = 0;
    bool Presenca[QtdTiposRegistro] = {};
    qint64 LinhaUnico[QtdTiposRegistro] = {};
    qint64 LinhaUnicoPorPai[QtdTiposRegistro] = {};
    bool InfComPessoaFisica = false;
    // CPF of each INF record with the line where it first appeared (a hash:
    // files with many INF lines stay linear), and the CPF appended last.
    QHash<QString, qint64> BenefInf;
    QString UltimoBenefInf;

private:
    TRegrasAnalisador();
};

class TArquivoDados {
public:
    static TArquivoDados &Instancia();
    static bool Existe();
    static void Libera();
    ~TArquivoDados();

    void AbortaProcessamento();
    void CancelaProcessamento();
    void DefineMotivoParada(quint8 motivo);
    void LimpaMotivoParada();
    int ResultadoImportacao() const;
    void DescartaContadores();
    // The counts of what the run brought into the declaration's file, zeroed
    // for a run that keeps nothing of what it wrote (stopped or failed before
    // its end): a clerk reads them as what the file holds. The analysis'
    // findings (errors, warnings, rejected records, holders and dependants)
    // stay.
    void ZeraContadoresImportados();
    void PreparaAnalise(qint64 tamanhoArquivo);
    // Progress: the gauge maximum is the file's size in bytes; each line read
    // adds its length plus 2; the callback is told about 99 times.
    void IniciaProgresso(qint64 tamanho);
    void AvancaLinha(qint64 bytes);
    void AvancaProgresso(qint64 bytes);
    void CompletaProgresso();
    qint64 TamanhoArquivo() const { return maximo_; }
    qint64 PosicaoProgresso() const { return posicao_; }
    qint64 LinhaAtual() const { return Flags.ContadorLinhas; }
    bool LinhaImportavel(qint64 n) const { return Flags.Importavel(n); }
    void MarcaLinhaImportavel(qint64 n, bool b) { Flags.MarcaLinha(n, b); }
    QString CamposDaLinha() { return Flags.CamposDaLinha(); }
    TTFlagCampo &CamposBranco() { return Flags.CamposBranco(); }

    void AbreLog();
    void ReiniciaLog();
    void FechaLog();
    void GravaLog(const QString &linha);
    QString CaminhoLogAtual() const { return CaminhoLog; }
    void DefineDataEvento(const QDate &data);
    // Lets pending work of the user interface run (cancel button, gauge).
    void ProcessaMensagens();

    void IncrementaErros() { ++QtdErros; }
    void IncrementaAvisos() { ++QtdAvisos; }
    void IncrementaRejeitados() { ++RegistrosRejeitados; }
    void IncrementaBeneficiariosRejeitados() { ++BeneficiariosRejeitados; }
    void IncrementaTitularesRejeitados() { ++TitularesRejeitados; }
    void IncrementaDependentesRejeitados() { ++DependentesRejeitados; }
    void IncrementaTitulares() { ++Titulares; }
    void IncrementaAdicionados() { ++BeneficiariosAdicionados; }
    void IncrementaSubstituidos() { ++BeneficiariosSubstituidos; }
    void IncrementaConsolidados() { ++BeneficiariosConsolidados; }
    void IncrementaFundos() { ++Fundos; }
    void IncrementaProcessosTrabalho() { ++ProcessosTrabalho; }
    void IncrementaProcessosFederal() { ++ProcessosFederal; }
    void IncrementaProcessosEstadual() { ++ProcessosEstadual; }
    void IncrementaRemessas() { ++Remessas; }
    void IncrementaOperadoras() { ++Operadoras; }
    void IncrementaDependentes() { ++Dependentes; }
    void IncrementaRraDeclarante() { ++RraDeclarante; }
    void IncrementaRraProcesso() { ++RraProcesso; }

    // The look-ups of the rules; a run without one answers from empty tables.
    IConsultaImportacao &Consulta();
    void DefineConsulta(std::shared_ptr<IConsultaImportacao> consulta) { consulta_ = std::move(consulta); }
    // Callbacks of the caller: progress (position, maximum), cancel (asked
    // once a line; true stops the run as the user's cancel), pending messages.
    std::function<void(qint64, qint64)> AoProgredir;
    std::function<bool()> Cancelado;
    std::function<void()> AoProcessarMensagens;

    // control
    quint8 Versao = 0;
    quint8 Abortado = 0;
    quint8 Parado = 0;
    quint8 Concluido = 0;
    quint8 MotivoParada = 0;
    // Why the import pass failed (it wrote nothing), for the page and the
    // report; empty when it did not fail.
    QString CausaFalha;
    // files
    QString ChaveDeclaracao;
    QString ArquivoBanco;
    QString CaminhoLog;
    // counters
    quint32 QtdErros = 0;
    qint32 QtdAvisos = 0, Fundos = 0, ProcessosTrabalho = 0, ProcessosFederal = 0, ProcessosEstadual = 0,
           RraDeclarante = 0, RraProcesso = 0, BeneficiariosAdicionados = 0, BeneficiariosSubstituidos = 0,
           BeneficiariosConsolidados = 0, BeneficiariosRejeitados = 0, RegistrosRejeitados = 0, Remessas = 0,
           Operadoras = 0, Titulares = 0, Dependentes = 0, TitularesRejeitados = 0, DependentesRejeitados = 0;
    quint8 EscolhaConflito = 0;
    // declarant (pre-scan)
    bool DeclaracaoExistente = false;
    QString AnoCalendario;
    QString NomeDeclarante;
    int Natureza = 0;
    QString NiDeclarante;
    quint8 TipoDeclarante = 0;
    bool IndDepositario = false, IndAdministradorFundo = false, IndNaoResidentes = false, IndPlanoSaude = false,
         IndTitularCartorio = false, IndSocioOstensivo = false, IndCopa = false, IndSituacaoEspecial = false;
    QDate DataEvento;
    int TipoEvento = 0;
    quint8 MesEvento = 99;
    bool Retificadora = false;
    // analysis context
    qint64 LinhaErroBloco = 0;
    quint8 Fase = 0;
    bool FaseIniciada[5] = {}; // processes, accumulated income, funds, payments abroad, health plans
    int Nivel1 = 0, Nivel2 = 0, Nivel3 = 0;
    bool BlocoLido[5] = {}; // PROC, RRA, FCI, RPDE, PSE
    bool DeclaranteCriado = false;
    bool ArquivoComRra = false; // an RRA record was accepted
    bool FaseInf = false;
    QString UltimoRegistro;
    // keys of the current block and record
    QString ChaveBenefDeclarante, ChaveFundo, ChaveBenefFundo, ChaveProcesso, ChaveRra, ChaveBenefProcesso,
        ChaveBenefRra, ChaveRemessa, ChaveRemessaPais, ChaveValorRemessa, CodigoReceita, ChaveOperadora,
        ChaveTitular, ChaveDependente, CnpjFundo;
    // database look-ups
    bool TitularExiste = false, PlanoSaudeJaExiste = false, BeneficiarioInfExiste = false, RemessaExiste = false,
         RraJaExiste = false;
    qint64 ChaveOperadoraBanco = 0;
    qint64 ChaveRemessaBanco = 0;
    quint8 TipoAdvogado = 0;
    QString NiAdvogado;
    bool BeneficiarioPJ = false;
    QString NiBeneficiario;
    QString NiBeneficiarioRra;

    // The declaration being analysed: the declarant's number and its kind
    // (1 CPF, 2 CNPJ, 0 none yet), its legal nature and fund flag.
    quint8 TipoNiDeclaracao = 0;
    QString NiDeclaracao;
    bool AdministradorFundoDeclaracao = false;
    bool CopaDeclaracao = false;
    // The current item: its revenue code as given and the row found for it
    // (CodigoEncontrado false when the code is unknown), the source's process
    // kind (0 federal, 1 labour, 2 state; -1 none).
    QString CodigoItem;
    TCodigoRetencao AtributosCodigo;
    bool CodigoEncontrado = false;
    int TipoProcessoAnexo = -1;
    // The accumulated-income item being checked.
    quint8 TipoRra = 1;
    QString ProcessoRra;
    // The beneficiary abroad and the payment being checked.
    quint8 TipoNiRemessa = 0;
    QString PaisRemessa;
    QString NiRemessa;
    QString PessoaRemessa;
    QString CodigoRetencaoRemessa;

    TFlags Flags;

    // The beneficiary item being imported, with every value the file gave
    // it: what the duplicate-item question shows as the imported item.
    TZorvItem &ItemCorrente();

private:
    TArquivoDados();
    std::unique_ptr<TZorvItem> itemCorrente_;
    std::shared_ptr<IConsultaImportacao> consulta_;
    QFile log_;
    qint64 maximo_ = 0;
    qint64 posicao_ = 0;
    qint64 acumulado_ = 0;
    qint64 passo_ = 1;
};
