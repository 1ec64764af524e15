/*
 * Runs the database side of an import inside one transaction, held by importacao_ and shared by
 * the look-ups, the staged load and the commit. The first database failure in a write or a
 * procedure sets Falhou, and from then on the writing calls return early. IniciaCarga opens a
 * staged load, InsereItem and InsereValoresItem feed it, and TerminaCarga writes the beneficiaries
 * still waiting. Look-ups that read beneficiaries write the waiting ones first, so that they see
 * them. ConfirmaImportacao is the one path that commits; Desfaz, which the destructor also calls,
 * rolls back whatever is left.
 */
#include "validador/DataAccess.h"
#include "platform/os/Etapas.h"

#include <QFileInfo>
#include <cerrno>

#include "database/CargaItens.h"
#include "database/IBColecaoZorv.h"

#include "model/Erros.h"
#include "platform/fb/FbServices.h"
#include "platform/os/ErroSistema.h"
#include "platform/os/FatalExit.h"

namespace {

// The session's mark of a staged load, taken off.
constexpr char kSaiDaCarga[] = "SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZORV_CARGA_IMPORTACAO', NULL) FROM RDB$DATABASE";

// Cuts a registration number to its first digits, which leaves the check digits out: "12345678909"
// cut to 9 gives "123456789". A number already that short comes back whole.
QString Raiz(const QString &ni, int tamanho)
{
    return ni.left(tamanho);
}

// The empty value of an input by its declared type (RDB$FIELD_TYPE).
fb::Value ValorVazio(int tipo)
{
    switch (tipo) {
    case 7:  // smallint
    case 8:  // integer
    case 16: // bigint, numeric
    case 10: // float
    case 27: // double
        return fb::Value(0);
    case 12: // date
    case 35: // timestamp
        return fb::Value(QDate(1899, 12, 30));
    case 261: // blob
        return fb::Value(QByteArray());
    default: // char, varchar
        return fb::Value(QString());
    }
}

} // namespace

TDataAccess::TDataAccess()
{
    Contagem = -1;
    importacao_ = std::make_unique<fb::WholeOperation>();
    // A borrowed pointer: importacao_ owns the transaction, so transacao_ is valid just as long as
    // importacao_ lives.
    transacao_ = &importacao_->transaction();
    // The inherited pointer names the same transaction. The destructor must clear it, because
    // importacao_ is destroyed before the base destructor runs.
    TransacaoDeclaracao = transacao_;
}

// The look-ups are prepared only once the connection is up. A procedure that fails to prepare does
// not make the result null: it leaves its pointer empty and sets Falhou, so the caller has to
// check that too.
std::unique_ptr<TDataAccess> TDataAccess::CreateBanco(const QString &arquivo)
{
    auto d = std::make_unique<TDataAccess>();
    d->AbreBanco(arquivo);
    if (!d->ConexaoDeclaracao || !d->ConexaoDeclaracao->connected())
        return nullptr;
    d->PreparaConsultas();
    return d;
}

TDataAccess::~TDataAccess()
{
    // A run that did not reach its end (an exception on its way, a return
    // that skipped its own undo) keeps nothing: its end, ConfirmaImportacao,
    // is the one commit; here everything is rolled back, and the shared
    // connection leaves the staged mode.
    Desfaz();
    // The base's closing has nothing left to do.
    TransacaoDeclaracao = nullptr;
}

void TDataAccess::AbreBanco(const QString &arquivo)
{
    AbrirBancoDeclaracao(arquivo, false);
}

// Called only from CreateBanco. An object built with the plain constructor keeps these pointers
// null, and its look-ups then answer 0 or false without touching the database.
void TDataAccess::PreparaConsultas()
{
    operadora_ = PreparaProcedure(QStringLiteral("CONSULT_PS_OPERADORA_JA_EXISTE"));
    titular_ = PreparaProcedure(QStringLiteral("CONSULT_PS_TITULAR_JA_EXISTE"));
    remessa_ = PreparaProcedure(QStringLiteral("BUSCA_REMESSA"));
    beneficiario_ = std::make_unique<fb::Statement>(nullptr, transacao_);
    beneficiario_->setSql(QStringLiteral(
        "select NR_PF_PJ from BUSCA_BENEFICIARIO(:IN_PF_PJ_IN, :NR_PF_PJ_IN, :QUANTIDADE)"));
    rra_ = std::make_unique<fb::Statement>(nullptr, transacao_);
    // Asks for one constant row at most, as only the existence of a match matters.
    rra_->setSql(QStringLiteral(
        "select first 1 1 from RRA_ITEM where RRA_ITEM.IN_PF_PJ = '1' and RRA_ITEM.NR_PF_PJ = :NR_PF_PJ"));
}

std::unique_ptr<fb::StoredProc> TDataAccess::PreparaProcedure(const QString &nome, bool catalogo)
{
    auto p = std::make_unique<fb::StoredProc>();
    try {
        if (catalogo) {
            AbrirBancoComum();
            // Created once and kept, so that the catalogue procedures prepared here share one
            // transaction and are committed or rolled back together.
            if (!catalogo_)
                catalogo_ = std::make_unique<fb::WholeOperation>(ConexaoComum);
            p->setDatabase(ConexaoComum);
            p->setTransaction(&catalogo_->transaction());
        } else {
            p->setDatabase(ConexaoDeclaracao);
            p->setTransaction(transacao_);
        }
        p->setStoredProcName(nome);
        p->prepare();
    } catch (const fb::Error &e) {
        Falha(QStringLiteral("Não foi possível preparar a procedure ") + nome, e);
        return nullptr;
    }
    return p;
}

// Answers the initial inputs from iniciais_ and reads them from the system tables on the first
// request. The list is stored whatever the outcome, so a mismatch with the procedure's input count
// is announced once per key, not at each call.
const std::vector<fb::Value> &TDataAccess::ValoresIniciais(fb::StoredProc *procedimento)
{
    // The catalogue and the declaration file hold procedures of the same name
    // with different inputs: the key names the file too.
    const QString nome = procedimento->storedProcName().toUpper();
    // With the connection at address 4096, BUSCA_REMESSA is stored under "4096/BUSCA_REMESSA".
    // Upper case makes two spellings of one name share the entry, and it is how the system tables
    // hold unquoted names.
    const QString chave = QString::number(quintptr(procedimento->database())) + u'/' + nome;
    auto it = iniciais_.find(chave);
    if (it != iniciais_.end())
        return it->second;
    std::vector<fb::Value> valores;
    try {
        // A short transaction of its own on the procedure's database, so that reading the system
        // tables leaves the run's transaction alone.
        fb::Transaction t(procedimento->database());
        t.start();
        fb::Statement q(procedimento->database(), &t);
        // Parameter type 0 selects the inputs, and the order by number makes position i of the
        // list belong to input i.
        q.setSql(QStringLiteral(
            "select f.RDB$FIELD_TYPE from RDB$PROCEDURE_PARAMETERS p join RDB$FIELDS f "
            "on f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE where p.RDB$PROCEDURE_NAME = :NOME "
            "and p.RDB$PARAMETER_TYPE = 0 order by p.RDB$PARAMETER_NUMBER"));
        q.setParam(QStringLiteral("NOME"), fb::Value(nome));
        for (q.open(); !q.eof(); q.next())
            valores.push_back(ValorVazio(q.field(0).asInt()));
        q.close();
        t.end();
    } catch (const fb::Error &) {
        valores.clear();
    }
    if (int(valores.size()) != procedimento->inputNames().size())
        TErro::ExibeMensagem(QStringLiteral("Erro na reinicializacao de parâmetros na SP"), TErro::Erro);
    return iniciais_.emplace(chave, std::move(valores)).first->second;
}

// Later failures are shown as well, but MensagemFalha keeps the first one, which is the cause to
// report. The constant false lets a caller return this call directly.
bool TDataAccess::Falha(const QString &oque, const fb::Error &e)
{
    Falhou = true;
    const QString texto = e.userMessage(oque);
    if (MensagemFalha.isEmpty())
        MensagemFalha = texto;
    TErro::ExibeMensagem(texto, TErro::Erro);
    return false;
}

bool TDataAccess::Executa(fb::StoredProc *procedimento, bool registro)
{
    if (Falhou || !procedimento)
        return false;
    // The waiting beneficiaries exist only in memory until this call; a procedure run before it
    // would not find them in the table.
    if (registro && !DescarregaBeneficiarios())
        return false;
    if (!TColecao::ExecutaProcedure(procedimento)) {
        Falhou = true;
        return false;
    }
    return true;
}

bool TDataAccess::FalhaCarga(const fb::Error &e)
{
    // As a failing item procedure (which the staged load stands in for):
    // said, the run marked failed, and the program ends.
    Falhou = true;
    const QString texto = e.userMessage(QStringLiteral("Não foi possível executar a procedure INCLUI_ATU_ZORV_ITEM"));
    if (MensagemFalha.isEmpty())
        MensagemFalha = texto;
    TErro::ExibeMensagem(texto, TErro::Erro, TErro::BotaoOk);
    FatalExit::instance().exit(1, texto);
    return false;
}

// With nothing waiting, the answer is the state of the run: true while it is healthy, false once
// it has failed. Callers can therefore use this one test for both conditions.
bool TDataAccess::DescarregaBeneficiarios()
{
    if (!cargaItens_ || !cargaItens_->Pendente() || Falhou)
        return !Falhou;
    try {
        cargaItens_->Descarrega();
    } catch (const fb::Error &e) {
        return FalhaCarga(e);
    }
    return true;
}

int TDataAccess::InsereItem(const fb::StoredProc &item)
{
    if (Falhou || !carga_)
        return 0;
    try {
        if (!transacao_->active())
            transacao_->start();
        // Built with the first item of a load and dropped when the load ends, so no queue passes
        // from one load to the next.
        if (!cargaItens_)
            cargaItens_ = std::make_unique<TCargaItens>(ConexaoDeclaracao, transacao_, true);
        return cargaItens_->Insere(item);
    } catch (const fb::Error &e) {
        FalhaCarga(e);
        return 0;
    }
}

// Needs the loader that InsereItem creates, so the item has to be inserted before its values;
// otherwise the answer is false and nothing is written.
bool TDataAccess::InsereValoresItem(const fb::StoredProc &valores, const QString &tabela)
{
    if (Falhou || !carga_ || !cargaItens_)
        return false;
    try {
        cargaItens_->InsereValores(valores, tabela);
    } catch (const fb::Error &e) {
        Falhou = true;
        const QString texto
            = e.userMessage(QStringLiteral("Não foi possível executar a procedure ") + valores.storedProcName());
        if (MensagemFalha.isEmpty())
            MensagemFalha = texto;
        TErro::ExibeMensagem(texto, TErro::Erro, TErro::BotaoOk);
        FatalExit::instance().exit(1, texto);
        return false;
    }
    return true;
}

bool TDataAccess::Confirma()
{
    if (Falhou || !DescarregaBeneficiarios())
        return false;
    // What follows writes in the run's transaction.
    try {
        if (!transacao_->active())
            transacao_->start();
    } catch (const fb::Error &e) {
        return Falha(QStringLiteral("Não foi possível salvar as alterações"), e);
    }
    return true;
}

bool TDataAccess::ConfirmaImportacao()
{
    if (Falhou || !DescarregaBeneficiarios())
        return false;
    // The file commits before its catalogue row: a process ended between the
    // two leaves the mark, and the next start lists the file as its own row
    // says (TColecaoZorv).
    const bool comCatalogo = CatalogoPendente && CatalogoPendente->active();
    // Stays empty when no catalogue row waits. Mark and unmark are then both skipped, since a
    // single commit has no gap to cover.
    const QString arquivo = comCatalogo && ConexaoDeclaracao ? ConexaoDeclaracao->databaseName() : QString();
    if (!arquivo.isEmpty() && !TColecaoZorv::MarcaImportacao(arquivo)) {
        // Taken at once, because any later library call may overwrite errno.
        const int erro = errno;
        Falhou = true;
        const QString texto = QStringLiteral("Não foi possível salvar as alterações. ")
                              + errosistema::CausaGravacao(erro, QFileInfo(arquivo).absolutePath());
        if (MensagemFalha.isEmpty())
            MensagemFalha = texto;
        TErro::ExibeMensagem(texto, TErro::Erro);
        return false;
    }
    try {
        if (transacao_->active())
            importacao_->commit();
        // The commit ended the transaction; a new one is started so that the object can still be
        // used.
        transacao_->start();
        if (comCatalogo) {
            EtapaConfirmacao(TEtapaConfirmacao::Arquivo);
            // CatalogoPendente is expected to be the transaction of catalogo_, so PreparaProcedure
            // must have been called with `catalogo` true before a caller sets it.
            catalogo_->commit();
            EtapaConfirmacao(TEtapaConfirmacao::Catalogo);
        }
        // Cleared after the commit, so that a later Desfaz finds no catalogue work to roll back.
        CatalogoPendente = nullptr;
    } catch (const fb::Error &e) {
        // The mark stays when the file committed and its row did not: the
        // next start lists it.
        return Falha(QStringLiteral("Não foi possível salvar as alterações"), e);
    }
    // Reached only when each commit needed has succeeded.
    if (!arquivo.isEmpty())
        TColecaoZorv::DesmarcaImportacao(arquivo);
    return true;
}

std::function<void(TDataAccess::TEtapaConfirmacao)> &TDataAccess::AposEtapaConfirmacao()
{
    return Etapas<TEtapaConfirmacao>::Observador();
}

void TDataAccess::EtapaConfirmacao(TEtapaConfirmacao etapa)
{
    Etapas<TEtapaConfirmacao>::Avisa(etapa);
}

void TDataAccess::Desfaz()
{
    // Beneficiaries of items that the rollback below drops are not written.
    if (cargaItens_)
        cargaItens_->Descarta();
    // Comes before the rollback because it may start the transaction to run its statement; the
    // rollback below then ends it.
    SaiDaCarga();
    // Both rollbacks depend on an active transaction, so a second call, such as the destructor's
    // after an explicit Desfaz, has nothing to undo.
    try {
        if (transacao_ && transacao_->active())
            transacao_->rollback();
        if (CatalogoPendente && CatalogoPendente->active())
            CatalogoPendente->rollback();
    } catch (const fb::Error &e) {
        // The engine drops the work of a transaction that did not end.
        qWarning("importação desfeita; o banco respondeu: %s", qPrintable(e.text()));
    }
    CatalogoPendente = nullptr;
}

// Runs the text as it stands and binds no values; its callers pass fixed statements.
bool TDataAccess::ExecutaSql(const QString &sql)
{
    try {
        if (!transacao_->active())
            transacao_->start();
        fb::Statement s(ConexaoDeclaracao, transacao_);
        s.setRawSql(sql);
        s.execute();
        s.close();
    } catch (const fb::Error &e) {
        return Falha(QStringLiteral("Não foi possível executar a consulta"), e);
    }
    return true;
}

// False does not have to mean failure: a declaration that already holds one item gives it too, and
// the run's state is then unchanged. An error in the emptiness test also only denies the staged
// load.
bool TDataAccess::IniciaCarga()
{
    if (Falhou || !ConexaoDeclaracao)
        return false;
    bool vazia = false;
    try {
        if (!transacao_->active())
            transacao_->start();
        fb::Statement q(ConexaoDeclaracao, transacao_);
        q.setSql(QStringLiteral("select first 1 1 from ZORV_ITENS"));
        q.open();
        vazia = q.eof();
        q.close();
    } catch (const fb::Error &) {
        return false;
    }
    if (!vazia)
        return false;
    // carga_ follows the outcome of the statement, so the object and the session enter the staged
    // mode together.
    carga_ = ExecutaSql(QStringLiteral(
        "SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZORV_CARGA_IMPORTACAO', '1') FROM RDB$DATABASE"));
    return carga_;
}

bool TDataAccess::TerminaCarga()
{
    if (!carga_)
        return true;
    // The beneficiaries that wait are written in the run's transaction; the
    // session leaves the staged mode. The run's end (ConfirmaImportacao)
    // commits them with everything else.
    if (!DescarregaBeneficiarios())
        return false;
    // Only after the queue is written, since the reset destroys it. If that writing fails, carga_
    // stays true and SaiDaCarga can still clear the session's mark.
    carga_ = false;
    cargaItens_.reset();
    return ExecutaSql(QString::fromLatin1(kSaiDaCarga));
}

void TDataAccess::SaiDaCarga()
{
    if (!carga_)
        return;
    // Cleared before the statement, so that a failure below is not tried again by the next call.
    carga_ = false;
    cargaItens_.reset();
    // A session variable is not undone by a rollback: without this, the
    // program's own saves on the shared connection would go on as a staged
    // load, without looking for duplicates.
    try {
        if (!transacao_->active())
            transacao_->start();
        fb::Statement s(ConexaoDeclaracao, transacao_);
        s.setRawSql(QString::fromLatin1(kSaiDaCarga));
        s.execute();
        s.close();
    } catch (const fb::Error &e) {
        qWarning("a carga da importação não foi encerrada na sessão: %s", qPrintable(e.text()));
    }
}

// The number must arrive already cut to its root, as it is bound unchanged. A 0 also stands for a
// look-up that is not prepared or has failed; Falhou tells a failed execution apart.
int TDataAccess::OperadoraJaExiste(const QString &raizCnpj)
{
    if (!operadora_)
        return 0;
    operadora_->setParam(QStringLiteral("TPO_NR_PF_PJ"), fb::Value(raizCnpj));
    operadora_->setParam(QStringLiteral("TPO_IN_PF_PJ"), fb::Value(QStringLiteral("2")));
    if (!Executa(operadora_.get()))
        return 0;
    return operadora_->param(QStringLiteral("TPO_ID_R")).asInt();
}

// The holder is searched within one operator, so the key from OperadoraJaExiste comes first. Type
// "1" marks an individual, where the operator's look-up passes "2" for an entity.
int TDataAccess::TitularJaExiste(int operadora, const QString &raizCpf)
{
    if (!titular_)
        return 0;
    titular_->setParam(QStringLiteral("TPT_TPO_ID"), fb::Value(operadora));
    titular_->setParam(QStringLiteral("TPT_NR_PF_PJ"), fb::Value(raizCpf));
    titular_->setParam(QStringLiteral("TPT_IN_PF_PJ"), fb::Value(QStringLiteral("1")));
    if (!Executa(titular_.get()))
        return 0;
    return titular_->param(QStringLiteral("TPT_ID_R")).asInt();
}

bool TDataAccess::BuscaBeneficiario(const QString &tipo, const QString &ni)
{
    if (!beneficiario_ || Falhou || !DescarregaBeneficiarios())
        return false;
    const QString raiz = Raiz(ni, 9);
    bool achou = false;
    try {
        beneficiario_->setParam(QStringLiteral("IN_PF_PJ_IN"), fb::Value(tipo));
        beneficiario_->setParam(QStringLiteral("NR_PF_PJ_IN"), fb::Value(raiz));
        beneficiario_->setParam(QStringLiteral("QUANTIDADE"), fb::Value(0));
        beneficiario_->open();
        // Only an exact match in the first row counts: for "123456789", a first row holding
        // "123456790" answers false. The end test comes first because an empty result has no field
        // to read.
        achou = !beneficiario_->eof() && beneficiario_->field(0).asString() == raiz;
        beneficiario_->close();
    } catch (const fb::Error &e) {
        // Closed on the error path too, as the same statement is opened again for the next
        // beneficiary.
        beneficiario_->close();
        TErro::ExibeMensagem(e.userMessage(QStringLiteral("Não foi possível executar a consulta")), TErro::Erro);
        return false;
    }
    return achou;
}

int TDataAccess::BuscaRemessa(const QString &tipo, const QString &nif, int pais)
{
    if (!remessa_)
        return 0;
    remessa_->setParam(QStringLiteral("TREM_IN_PF_PJ"), fb::Value(tipo));
    remessa_->setParam(QStringLiteral("TREM_CD_PAIS"), fb::Value(pais));
    // An absent NIF is bound as null, which SQL keeps distinct from an empty text.
    remessa_->setParam(QStringLiteral("TREM_NIF"), nif.isEmpty() ? fb::Value() : fb::Value(nif));
    if (!Executa(remessa_.get()))
        return 0;
    return remessa_->param(QStringLiteral("TREM_IDO")).asInt();
}

bool TDataAccess::ExisteRraBeneficiario(const QString &ni)
{
    if (!rra_ || Falhou || !DescarregaBeneficiarios())
        return false;
    bool achou = false;
    try {
        // Only the first nine digits are compared, the same cut as in BuscaBeneficiario.
        rra_->setParam(QStringLiteral("NR_PF_PJ"), fb::Value(Raiz(ni, 9)));
        rra_->open();
        achou = !rra_->eof();
        rra_->close();
    } catch (const fb::Error &) {
        rra_->close();
        return false;
    }
    return achou;
}

void TDataAccess::AlteraModoEscrita()
{
    // Without an open connection there is no file to check, and the call does nothing.
    if (ConexaoDeclaracao && ConexaoDeclaracao->connected())
        GaranteArquivoSeguro(*ConexaoDeclaracao);
}
