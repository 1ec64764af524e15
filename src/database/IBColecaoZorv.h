#pragma once
// The catalogue of declarations (ZORVS with RESPONSAVEIS in the common
// database) and the declaration files: create, list, open, save (a change of
// declarant number or year renames the file), delete, status, the indicator
// columns kept in step with the file, and the same-root questions of the
// establishments of one company.
//
// Its transaction operations work on its two transactions (the common one and
// its own on the declaration file) and never end the program: a failure is
// shown, the flag of that database is set and the other transaction goes on.
#include <QString>
#include <functional>
#include <memory>

#include "database/IBColecao.h"

class TZorv;
namespace fb {
class Dataset;
}

// Gives the declaration model the collections of this folder (paying sources,
// summaries, revenue codes). The catalogue, the first collection the program
// makes, installs them.
void InstalaFabricasColecoes();

class TColecaoZorv : public TColecao {
public:
    TColecaoZorv();
    ~TColecaoZorv() override;

    // "ZORV2014" + the declarant's number with its check digits + the
    // calendar year + ".FDB".
    static QString NomeArquivo(const TZorv &declaracao);

    void AbrirBancoDeclaracao(const QString &nomeArquivo, bool forca) override;
    // The same, with ATU_ZORV as the writer of the file's own row.
    void AbrirBancoRenomeado(const QString &nomeArquivo, bool forca);

    void ReabrirConsulta(fb::Dataset *consulta) override;
    // `objeto` is a TZorv.
    void CarregaObjeto(void *objeto, fb::Dataset *consulta) override;
    void Commit(const fb::CommitKey &chave) override;
    void CommitRetaining(const fb::CommitKey &chave) override;
    void Rollback() override;
    void RollbackRetaining() override;
    void IniciaTransacao() override;

    bool LocalizaDeclaracao(TZorv &declaracao);
    // Raises EColecaoError 46 (CNPJ) or 47 (CPF) for a declaration already
    // catalogued. A file of the new declaration's name is never overwritten
    // when it holds anything: when its own row names this declaration it is
    // listed again, the user is told and nothing is created (false); a file
    // that cannot be this declaration's (damaged, not a database, another
    // declarant's) first takes another name, which the user is told. False,
    // told, when nothing was created.
    bool NovaDeclaracao(TZorv &declaracao);
    // The working declaration filled from a declaration file's own row (`q`
    // stands on it); `arquivo` names the file.
    static void PreencheDoArquivo(TZorv &declaracao, const fb::Dataset &q, const QString &arquivo);
    // False, with a message, and nothing attached, when the declaration's
    // file fails the quick check of its header and page count (pointing to
    // the repair), when the engine cannot open it, or when its own row names
    // another declarant or year, or none (pointing to the restore).
    bool AbrirDeclaracao(TZorv &declaracao);
    // A declarant as a catalogue row or a file's own row names it: kind
    // ("1" CPF, "2" CNPJ), number without check digits, calendar year.
    struct TIdentidade {
        QString tipo, ni, ano;
    };
    // The message that refuses `arquivo`, whose own row names `doArquivo`, as
    // the declaration of `esperada` (empty when they are the same); any text
    // in the row gives a message, never an exception.
    static QString RecusaDoArquivo(const QString &arquivo, const TIdentidade &doArquivo, const TIdentidade &esperada);
    static bool ArquivoIntegro(const QString &nomeArquivo);
    // The damaged file's message, pointing to the repair and the restore.
    static void MostraDanificado(const QString &arquivo, bool incompleto);
    bool ReabrirDeclaracao(TZorv &declaracao);
    void Salvar(TZorv &declaracao) { GravaDeclaracao(declaracao); }
    // Raises EColecaoError 46 or 47 when a changed declarant number or year
    // names a declaration file or catalogue row that already exists.
    void GravaDeclaracao(TZorv &declaracao);
    void GravaBancoComum(TZorv &declaracao);
    // Raises EColecaoError 98 when the file cannot be deleted (the row is kept).
    void ExcluiDeclaracao(TZorv &declaracao);
    // The steps of a deletion, in their order; each is reported, once done,
    // to the observer below (empty in the program: a test stops the process
    // there and looks at what is left).
    enum class TEtapaExclusao { Linha, Arquivo, Confirmada, Removido };
    static std::function<void(TEtapaExclusao)> &AposEtapaExclusao();
    // The head-office alteration: the declaration (whose declarant holds the
    // new number already; `anterior` is the number it had, with its check
    // digits) takes its new number whole or not at all. Its file's own row,
    // the file's name and the catalogue row follow in that order, with a
    // journal beside the file written before the first and removed after the
    // last; the next start finishes an alteration whose file's row took the
    // new number and undoes the others. False, told, when nothing changed
    // (the declarant keeps the new number: the caller decides). Raises
    // EColecaoError 46 or 47 when the new number names a declaration or a
    // file that exists.
    bool AlteraNumero(TZorv &declaracao, const QString &anterior);
    enum class TEtapaAlteracao { Diario, Dono, Arquivo, Catalogo, Concluida };
    static std::function<void(TEtapaAlteracao)> &AposEtapaAlteracao();
    // The steps of a save: the catalogue row written, the mark beside the
    // file written, the catalogue row committed (the save's decision: from
    // here on the catalogue row is the truth), the file's own row written,
    // then committed. The next start after a save cut short with the mark on
    // the disk writes both rows from the catalogue's, as the save would
    // have, so that they agree on every column they share; an opening that
    // finds the file's row behind the catalogue's brings the file's in step.
    enum class TEtapaGravacao { Catalogo, Arquivo, CatalogoEscrito, ArquivoEscrito, MarcaEscrita };
    static std::function<void(TEtapaGravacao)> &AposEtapaGravacao();
    // An import that writes the catalogue row commits the declaration file
    // first, then the row. A mark beside the file (`caminho`) is on the disk
    // before the first commit and goes after the second; the next start
    // brings the catalogue row in step with a file whose mark it finds, so
    // that a whole file is never left out of the list. False (with errno set)
    // when the mark cannot be written.
    static bool MarcaImportacao(const QString &caminho);
    static void DesmarcaImportacao(const QString &caminho);
    // A declaration file no row lists that the engine refuses now (read-only,
    // no permission, `emUso` by another process), which is not damaged: a
    // mark beside it has the next start that can open it list it, as an
    // import's does. Answers what the user is told of it.
    static QString AdiaInclusao(const QString &caminho, bool emUso);
    // Whether a mark beside `caminho` waits for the next start to list it
    // (an import cut short, AdiaInclusao): until then its catalogue row may
    // be behind the file's own row, and the file is not opened.
    static bool InclusaoPendente(const QString &caminho);
    void AtualizaStatus(TZorv &declaracao, quint8 status);
    void SincronizaIndicadores(TZorv &declaracao);
    void AtualizaEncerramento(const QDate &data);
    bool CnpjUsadoEmFundoClube(TZorv &declaracao);
    bool ExisteMesmaRaizPrivada(TZorv &declaracao);
    bool VerificaMesmaRaiz(TZorv &declaracao);
    bool CarregaMesmaRaiz(TZorv &declaracao);
    void NiMesmaRaiz(TZorv &declaracao, QString &numero);
    bool ExisteOutroEstabelecimento(const QString &numero, const QString &ano);

    std::unique_ptr<fb::StoredProc> ProcedimentoDeclaracao;

protected:
    bool EhColecaoCatalogo() const override { return true; }

private:
    void EtapaExclusao(TEtapaExclusao etapa);
    // At the catalogue's start: what a deletion cut short left is finished
    // or undone, as its row says.
    void ConcluiExclusoes();
    void EtapaAlteracao(TEtapaAlteracao etapa);
    // At the catalogue's start, before the two below: a file that carries
    // the marks of an import and of a save was left by both, one after the
    // other; the later one wrote last and decides, and the earlier mark goes
    // (the import's stays while no catalogue row names the file: only its
    // recovery lists it). Each recovery then meets one mark a file, and they
    // agree whatever their order.
    void DescartaMarcasSuperadas();
    // At the catalogue's start: the row of every import cut short between
    // its two commits follows the file's own row. A file that cannot be
    // opened for writing now keeps its mark, and the user is told why its
    // declaration is not listed yet.
    void ConcluiImportacoes();
    // At the catalogue's start: the file's own row of every save cut short
    // between its two commits follows the catalogue row.
    void ConcluiGravacoes();
    // What a file of the data folder holds: nothing (a copy of the template,
    // no declarant row and no beneficiary), a declaration (its own row read
    // into `dono`), or something that cannot serve as a declaration file
    // (damaged, not a database, of another version, beneficiaries without a
    // declarant), or a file the engine cannot open for writing now (read-only,
    // no permission): not damaged, and unknown until it can.
    enum class TConteudo { Vazio, Declaracao, Inutilizavel, Inacessivel };
    static TConteudo ExaminaArquivo(const QString &caminho, TZorv &dono);
    // A file that held a new declaration's name, put aside under `guardado`
    // (its name was `caminho`), and what the user is told of it once the new
    // file is made.
    struct TNomeLiberado {
        QString caminho, guardado, aviso;
    };
    // Makes way for a new declaration's file `nome`: false, told, when the
    // file there holds this declaration (listed again) or cannot be moved.
    bool LiberaNomeNovo(const QString &nome, TNomeLiberado &liberado);
    // The file's own row rewritten from the loaded declaration when it is
    // behind the catalogue row (a save cut short between its two commits).
    bool AcompanhaCatalogo(TZorv &declaracao, const QStringList &doCatalogo);
    void EtapaGravacao(TEtapaGravacao etapa);
    // At the catalogue's start: what an alteration cut short left is
    // finished or undone, as the file's own row says.
    void ConcluiAlteracoes();
    // The file's own row (`nomeArquivo` in the data folder) written with the
    // declarant of `declaracao` (`completo`: every column a save writes;
    // else the identity alone); the file is closed again.
    bool GravaDonoEm(const QString &nomeArquivo, TZorv &declaracao, bool completo = false);
    // Ends a transaction that holds no save (a read, or one about to lose
    // its connection): nothing is stored; what it holds written and not
    // committed is rolled back and named in the log.
    void EncerraSemGravar(fb::Transaction *t, bool comum);
    // The catalogue row `chave` on `niSemDV` and `arquivo`, committed.
    bool AtualizaLinhaCatalogo(int chave, const QString &niSemDV, const QString &arquivo);
    void PreparaProcedimentoDeclaracao(const QString &nome);
    bool ArquivoDoDeclarante(const TIdentidade &esperada, const QString &arquivo);
    // The declaration of the catalogue row ConsultaPrincipal stands on.
    TIdentidade IdentidadeDoCatalogo() const;
    bool GravaDonoDoArquivo(TZorv &declaracao);
    bool DesisteDoArquivo();
    // The parameters of the common INCLUI_ATU_ZORV; `arquivo` goes to ARQUIVO.
    void ParametrosComum(TZorv &declaracao, const QString &arquivo, bool naturezaDeCpf);
    void ParametrosDeclaracao(TZorv &declaracao);
    bool LocalizaIdentidade(const QString &tipo, const QString &ni, const QString &ano, int opcoes = 0);
    bool TransacaoCatalogo(fb::Transaction *t, bool comum, const std::function<void(fb::Transaction &)> &acao, bool commit);
    void RecusaExistente(TZorv &declaracao);

    // The catalogue's own declaration transaction.
    std::unique_ptr<fb::Transaction> transacaoPropria_;
};
