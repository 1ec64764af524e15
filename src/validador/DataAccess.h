#pragma once
// The database access of the import pass: a transaction of its own on the
// declaration file, the look-ups the pass and the analysis ask, the switch of
// the file to bulk writing, and the keys one transfer object leaves for the
// next (the current parent source, health-plan operator and holder, revenue
// code). Every value reaches the database as a bound parameter. The import of
// a file is all or nothing, one transaction: a process killed, an engine
// error, a full disk, a stop or an exception in the middle leaves the
// declaration as it was.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "database/IBColecao.h"

class TCargaItens;
class TZorvItem;

// A beneficiary item that the declaration already holds (same source, revenue
// code and beneficiary), as the duplicate question shows it.
struct TConflitoItem {
    int ChaveExistente = 0; // key of the stored item
    int ChaveFonte = 0;     // 1: the declarant's own payments
    QString CodigoReceita;
    QString TipoBeneficiario; // "1" individual, "2" entity
    QString NiBeneficiario;   // as read from the file
    QString NomeBeneficiario;
    // The stored item and the imported one (the run state's current item),
    // with every value; the answer is also left in the imported item's
    // AcaoImportacao. Null when the pass runs without them.
    TZorvItem *Atual = nullptr;
    TZorvItem *Importado = nullptr;
};

// The answer to a duplicate item: 1 keep the stored item, 2 replace it by the
// imported one, 3 replace it by their sum. `paraTodos` set: the same answer
// for every later duplicate of the run, without asking.
using TTratadorConflito = std::function<quint8(const TConflitoItem &conflito, bool &paraTodos)>;

class TDataAccess : public TColecao {
public:
    // Opens no database: the caller connects the declaration connection.
    TDataAccess();
    // Opens the declaration file `arquivo` (in the data folder) and prepares
    // the look-ups. Null when the file could not be opened.
    static std::unique_ptr<TDataAccess> CreateBanco(const QString &arquivo);
    ~TDataAccess() override;

    void AbreBanco(const QString &arquivo);

    // Bulk writing. The file keeps forced writes on: the whole run is one
    // transaction, so the synchronous writes cost one flush at its end, and
    // nothing of the file's own mode can be lost by a process killed in the
    // middle. A file found without them gets them back here (as at every
    // opening). Page buffers stay a property of the connection, never of
    // the file.
    void AlteraModoEscrita();
    void RestauraModoEscrita() {}
    bool ModoEscritaAlterado() const { return false; }

    int OperadoraJaExiste(const QString &raizCnpj);
    int TitularJaExiste(int operadora, const QString &raizCpf);
    bool BuscaBeneficiario(const QString &tipo, const QString &ni);
    int BuscaRemessa(const QString &tipo, const QString &nif, int pais);
    bool ExisteRraBeneficiario(const QString &ni);

    // A procedure of the declaration file in this transaction, or of the
    // catalogue in its default transaction; prepared (null after a failure,
    // which is shown and marks the run failed).
    std::unique_ptr<fb::StoredProc> PreparaProcedure(const QString &nome, bool catalogo = false);
    // Runs a procedure; a database error is shown and marks the run failed.
    // The beneficiaries a staged load keeps waiting are written first, unless
    // `registro` is false (a procedure that never touches the registry of names).
    bool Executa(fb::StoredProc *procedimento, bool registro = true);
    // The end of a batch or of an object of the pass: it writes what
    // waits (the beneficiaries of a staged load); false after a failure
    // (which marks the run failed). The run is one transaction: nothing is
    // committed before ConfirmaImportacao.
    bool Confirma();
    // Commits the run (what the import wrote, all at once) and starts again.
    // With a catalogue row waiting, the file commits first and the row after
    // it, with a mark beside the file from before the first commit to after
    // the second (TColecaoZorv::MarcaImportacao).
    bool ConfirmaImportacao();
    // Its two commits with a catalogue row waiting, each reported once done
    // to the observer below (empty in the program: a test stops the process
    // there).
    enum class TEtapaConfirmacao { Arquivo, Catalogo };
    static std::function<void(TEtapaConfirmacao)> &AposEtapaConfirmacao();
    // Rolls back the whole run and leaves the staged load without storing
    // what it wrote. The destructor does the same: only ConfirmaImportacao
    // stores.
    void Desfaz();
    // The catalogue's transaction holding the declaration's row, committed
    // right after the declaration's own (a run killed before leaves no row
    // in the list of declarations naming a file without its data), rolled
    // back with it.
    fb::Transaction *CatalogoPendente = nullptr;

    // The empty value of each input of a procedure, by its declared type:
    // text "", numbers 0, dates 30/12/1899, blobs empty. Read once per name.
    const std::vector<fb::Value> &ValoresIniciais(fb::StoredProc *procedimento);

    fb::Transaction &Transacao() { return importacao_->transaction(); }

    // Staged load of the items of a declaration that held none before the
    // import: every item is added as new, straight into the item table,
    // without looking for duplicates (the analysis lets no beneficiary repeat
    // under one code and source); TerminaCarga writes what waits, in the
    // run's transaction, and leaves the staged mode (it commits nothing).
    bool IniciaCarga();
    bool TerminaCarga();
    bool CargaItens() const { return carga_; }
    // Stores a new item of the staged load (the inputs set in `item`, a
    // prepared INCLUI_ATU_ZORV_ITEM) straight into the item table; its
    // beneficiary waits to be written with others. Answers the new key, 0
    // after a failure (shown; the run is marked failed).
    int InsereItem(const fb::StoredProc &item);
    // The court-suspended or exempt values of a new item of the staged load
    // (a prepared INCLUI_ATU_JUDICIAL or INCLUI_ATU_ISENTO on `tabela`),
    // inserted as one row; false after a failure (shown; the run is marked failed).
    bool InsereValoresItem(const fb::StoredProc &valores, const QString &tabela);

    int ChavePai = 0;
    int IdOperadora = 0;
    int IdTitular = 0;
    QString CodigoReceitaAtual;
    // Set at the first database failure of the run: nothing after it is
    // written, and the run does not report success.
    bool Falhou = false;
    // What the first failure said (as shown to the user), for the run's report.
    QString MensagemFalha;
    // Marks the run as failed and shows what the engine said; returns false.
    bool Falha(const QString &oque, const fb::Error &e);
    TTratadorConflito TratadorConflito;

private:
    void EtapaConfirmacao(TEtapaConfirmacao etapa);
    void PreparaConsultas();
    // The import is a whole operation: its writes to the file and to the
    // catalogue row are in transactions of its own, committed at its end.
    std::unique_ptr<fb::WholeOperation> importacao_, catalogo_;
    fb::Transaction *transacao_ = nullptr; // importacao_'s
    std::unique_ptr<fb::StoredProc> operadora_, titular_, remessa_;
    std::unique_ptr<fb::Statement> beneficiario_, rra_;
    // Node-based: callers keep references to the values.
    std::unordered_map<QString, std::vector<fb::Value>> iniciais_;
    bool ExecutaSql(const QString &sql);
    bool DescarregaBeneficiarios();
    bool FalhaCarga(const fb::Error &e);
    // Leaves the staged mode without writing what waits (said in the log
    // when the engine refuses: it runs from the destructor too).
    void SaiDaCarga();
    std::unique_ptr<TCargaItens> cargaItens_;
    bool carga_ = false;
};
