#include "database/IBColecao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "database/Gravacao.h"
#include "database/LinhaItem.h"
#include "platform/fb/FbServices.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"
#include "platform/os/FatalExit.h"

bool FalhaBancoComum = false;
bool FalhaBancoDeclaracao = false;

namespace {

const QString kArquivoComum = QStringLiteral("Zorv.FDB");
const QString kArquivoModelo = QStringLiteral("Zorv") + QString::number(TColecao::AnoBanco) + QStringLiteral("PD.FDB");
const QString kMensagemVersao = QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.");

// The two connections are process-wide. They are never destroyed by the
// static teardown: the embedded engine is shut down at exit before that.
struct Conexoes {
    std::unique_ptr<fb::Database> comum;
    fb::Database *declaracaoAtual = nullptr;
    // Every declaration or template connection made here; one replaced by
    // AbrirBancoModelo stays alive for the collections still working on it.
    std::vector<std::unique_ptr<fb::Database>> declaracoes;
};

Conexoes &conexoes()
{
    static Conexoes *c = new Conexoes;
    return *c;
}

QStringList parametrosConexao()
{
    return {QStringLiteral("user_name=sysdba"), QStringLiteral("password=") + QStringLiteral("plumtreed")};
}

void Mostra(const QString &texto)
{
    TErro::ExibeMensagem(texto, TErro::Erro, TErro::BotaoOk);
}

// The program ends at once (tests record the call instead).
void Termina(const QString &motivo)
{
    FatalExit::instance().exit(1, motivo);
}

// A failure told in the user's own words no longer carries the program's
// lead-in, which said that the program would close: say it after the cause.
QString AvisaFim(const fb::Error &e, const QString &texto)
{
    if (e.kind() == fb::Error::Kind::Other)
        return texto;
    return texto + QStringLiteral("\n\nO programa será fechado.");
}

QString MensagemConexao(const fb::Database &banco, const fb::Error &e)
{
    return e.userMessage(QStringLiteral("Não foi possível estabelecer a conexão com o banco de dados ")
                         + banco.databaseName());
}

fb::Database *NovaConexaoDeclaracao()
{
    conexoes().declaracoes.push_back(std::make_unique<fb::Database>());
    return conexoes().declaracoes.back().get();
}

// Connects `banco` to `arquivo`; on failure sets FalhaBancoDeclaracao, shows the
// connection message and ends the program (false when that returns).
bool ConectaDeclaracao(fb::Database &banco, const QString &arquivo)
{
    banco.setDatabaseName(arquivo);
    banco.setParams(parametrosConexao());
    try {
        banco.connect();
        return true;
    } catch (const fb::Error &e) {
        FalhaBancoDeclaracao = true;
        const QString texto = AvisaFim(e, MensagemConexao(banco, e));
        Mostra(texto);
        Termina(texto);
        return false;
    }
}

QString ArquivoModelo()
{
    return AppPaths::findNoCase(AppPaths::dataDir(), kArquivoModelo);
}

// Copies `origem` into a new file `destino`, to the disk: 0, or the system's
// error number of the step that failed. (The standard library's copy answers
// a full disk as an input/output error, and the user would be sent to look at
// a removable drive instead of freeing room.)
int CopiaParaODisco(const QString &origem, const QString &destino)
{
    const int de = ::open(QFile::encodeName(origem).constData(), O_RDONLY | O_CLOEXEC);
    if (de < 0)
        return errno;
    const int para = ::open(QFile::encodeName(destino).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (para < 0) {
        const int erro = errno;
        ::close(de);
        return erro;
    }
    int erro = 0;
    std::vector<char> bloco(1 << 20);
    while (erro == 0) {
        const ssize_t lidos = ::read(de, bloco.data(), bloco.size());
        if (lidos < 0 && errno == EINTR)
            continue;
        if (lidos <= 0) {
            erro = lidos < 0 ? errno : 0;
            break;
        }
        for (ssize_t feitos = 0; feitos < lidos;) {
            const ssize_t n = ::write(para, bloco.data() + feitos, size_t(lidos - feitos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                erro = n < 0 ? errno : ENOSPC;
                break;
            }
            feitos += n;
        }
    }
    if (erro == 0 && ::fsync(para) != 0)
        erro = errno;
    if (::close(para) != 0 && erro == 0)
        erro = errno;
    ::close(de);
    return erro;
}

// Copies the template over `alvo` through a temporary file in the same
// folder, so that a failed copy leaves no partial file under the target name.
bool CopiaModelo(const QString &alvo, QString &falha)
{
    const QString modelo = ArquivoModelo();
    if (!QFile::exists(modelo)) {
        falha = QStringLiteral("O arquivo modelo %1 não foi encontrado. Instale o programa novamente.")
                    .arg(QDir::toNativeSeparators(modelo));
        return false;
    }
    const QString temporario = alvo + QStringLiteral(".copia");
    QFile::remove(temporario);
    int erro = CopiaParaODisco(modelo, temporario);
    if (erro == 0 && ::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(alvo).constData()) != 0)
        erro = errno;
    if (erro != 0) {
        QFile::remove(temporario);
        falha = errosistema::CausaGravacao(erro, QFileInfo(alvo).absolutePath());
        return false;
    }
    return true;
}

bool DatasetVazio(const fb::Dataset *d)
{
    return !d || (d->bof() && d->eof());
}

} // namespace

TColecao::TColecao()
{
    ConsultaPrincipal = std::make_unique<fb::Dataset>(nullptr, TransacaoDeclaracao);
    ConsultaContagem = std::make_unique<fb::Dataset>(nullptr, TransacaoDeclaracao);
    ConsultaExecucao = std::make_unique<fb::Statement>(nullptr, nullptr);
    ConsultaNavegacao = ConsultaPrincipal.get();
}

TColecao::~TColecao()
{
    // Nothing is committed here: a collection goes with what its saves
    // committed, and what one left written and not committed is rolled back
    // (and logged) by the next piece of work on its transaction, or when the
    // transaction itself goes.
}

// --- the process-wide connections ---------------------------------------------

fb::Database *TColecao::BancoComum()
{
    return conexoes().comum.get();
}

fb::Database *TColecao::BancoDeclaracao()
{
    return conexoes().declaracaoAtual;
}

void TColecao::AbrirBancoModelo()
{
    fb::Database *nova = NovaConexaoDeclaracao();
    if (ConectaDeclaracao(*nova, ArquivoModelo()))
        conexoes().declaracaoAtual = nova;
}

std::unique_ptr<fb::Database> TColecao::ConexaoBancoModelo()
{
    auto banco = std::make_unique<fb::Database>();
    if (!ConectaDeclaracao(*banco, ArquivoModelo()))
        return nullptr;
    return banco;
}

void TColecao::FechaBancoDeclaracao()
{
    fb::Database *atual = conexoes().declaracaoAtual;
    if (!atual)
        return;
    try {
        atual->disconnect();
    } catch (const fb::Error &) {
        // The handle is gone either way; the next opening connects anew.
    }
    atual->setDatabaseName(QString());
}

void TColecao::LiberaConexoes()
{
    Conexoes &c = conexoes();
    c.declaracaoAtual = nullptr;
    c.declaracoes.clear();
    c.comum.reset();
}

fb::Transaction *TColecao::TransacaoCompartilhada(std::unique_ptr<fb::Transaction> &slot)
{
    if (!slot)
        slot = std::make_unique<fb::Transaction>(
            nullptr, QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    return slot.get();
}

void TColecao::AbrirBancoComum()
{
    TransacaoComum = std::make_unique<fb::Transaction>();
    Conexoes &c = conexoes();
    if (!c.comum || !c.comum->connected()) {
        if (!c.comum)
            c.comum = std::make_unique<fb::Database>();
        try {
            c.comum->disconnect();
            c.comum->setDatabaseName(AppPaths::findNoCase(AppPaths::dataDir(), kArquivoComum));
            c.comum->setParams(parametrosConexao());
            c.comum->connect();
        } catch (const fb::Error &e) {
            const QString texto = AvisaFim(e, MensagemConexao(*c.comum, e));
            if (!FalhaBancoComum)
                Mostra(texto);
            FalhaBancoComum = true;
            Termina(texto);
            return;
        }
    }
    ConexaoComum = c.comum.get();
    TransacaoComum->setDefaultDatabase(ConexaoComum);
    if (ConexaoComum->connected())
        VerificaVersaoBancoComum();
}

std::unique_ptr<fb::Database> TColecao::ConexaoAvulsa(const QString &arquivo)
{
    auto banco = std::make_unique<fb::Database>();
    banco->setDatabaseName(arquivo);
    banco->setParams(parametrosConexao());
    banco->connect();
    return banco;
}

void TColecao::AbrirBancoDeclaracao(const QString &nomeArquivo, bool forca)
{
    // Without a file name the path would name the data folder itself: the
    // connection would fail and end the program. The caller is told instead.
    if (nomeArquivo.trimmed().isEmpty())
        throw EColecaoError::Create(121);
    const QString alvo = AppPaths::findNoCase(AppPaths::dataDir(), nomeArquivo);
    Conexoes &c = conexoes();
    bool existia = false;
    const bool mesmoArquivo = c.declaracaoAtual && c.declaracaoAtual->connected()
        && c.declaracaoAtual->databaseName().toUpper() == alvo.toUpper();
    if (!mesmoArquivo) {
        if (!c.declaracaoAtual) {
            c.declaracaoAtual = NovaConexaoDeclaracao();
        } else {
            try {
                c.declaracaoAtual->disconnect();
            } catch (const fb::Error &) {
                // Released anyway; the connection below reports what matters.
            }
        }
        if (forca || !QFile::exists(alvo)) {
            // A copy of the template over the target. A failed copy is not
            // attached: an older file left in place would be taken for a new
            // declaration, or a half-written one be used.
            QString falha;
            if (!CopiaModelo(alvo, falha)) {
                c.declaracaoAtual->setDatabaseName(QString());
                FalhaBancoDeclaracao = true;
                Mostra(QStringLiteral("Não foi possível criar o arquivo da declaração ") + QDir::toNativeSeparators(alvo)
                       + QStringLiteral(". ") + falha);
                return;
            }
        } else {
            existia = true;
        }
        if (!ConectaDeclaracao(*c.declaracaoAtual, alvo))
            return;
    }
    ConexaoDeclaracao = c.declaracaoAtual;
    if (TransacaoDeclaracao)
        TransacaoDeclaracao->setDefaultDatabase(ConexaoDeclaracao);
    if (existia && ConexaoDeclaracao->connected())
        VerificaVersaoBancoDeclaracao();
    if (!mesmoArquivo && ConexaoDeclaracao->connected())
        GaranteArquivoSeguro(*ConexaoDeclaracao);
}

void TColecao::GaranteArquivoSeguro(fb::Database &banco)
{
    bool forcada = true, indiceInativo = false;
    try {
        fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                   QStringLiteral("nowait"), QStringLiteral("read")});
        t.start();
        fb::Statement q(&banco, &t);
        q.setSql(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE"));
        q.open();
        forcada = q.eof() || q.field(0).asInt() != 0;
        q.close();
        q.setSql(QStringLiteral("select RDB$INDEX_INACTIVE from RDB$INDICES where RDB$INDEX_NAME = 'IMPITENS_IDX1'"));
        q.open();
        indiceInativo = !q.eof() && q.field(0).asInt() != 0;
        q.close();
        t.end();
        if (!forcada)
            fb::Services::setForcedWrites(banco.databaseName(), true);
        if (indiceInativo)
            fb::WholeOperation::executeImmediate(banco, QStringLiteral("alter index IMPITENS_IDX1 active"));
    } catch (const fb::Error &e) {
        Mostra(e.userMessage(QStringLiteral("Não foi possível alterar o modo de escrita do banco")));
    }
    AtualizaSelecaoBeneficiarios(banco);
    AtualizaIndicesNavegacao(banco);
    AtualizaProcedimentosBloco(banco);
}

namespace {

// The body of a procedure as the engine keeps it (from BEGIN on), for comparing.
QString CorpoProcedimento(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const qsizetype as = texto.indexOf(QLatin1String("\nAS\n"));
    if (as >= 0 && texto.startsWith(QLatin1String("CREATE PROCEDURE ")))
        texto = texto.mid(as + 4);
    return texto.trimmed();
}

} // namespace

void TColecao::AtualizaProcedimentosBloco(fb::Database &banco)
{
    try {
        QStringList mudar;
        {
            fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                       QStringLiteral("nowait"), QStringLiteral("read")});
            t.start();
            fb::Statement q(&banco, &t);
            q.setSql(QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PACKAGE_NAME is null and RDB$PROCEDURE_NAME = :NOME"));
            for (const BlocosItens::Procedimento &p : BlocosItens::Procedimentos) {
                const QString criacao = QString::fromLatin1(p.criacao);
                q.close();
                q.setParam(QStringLiteral("NOME"), QString::fromLatin1(p.nome));
                q.open();
                if (q.eof() || CorpoProcedimento(q.field(0).asString()) != CorpoProcedimento(criacao))
                    mudar << QStringLiteral("CREATE OR ALTER") + criacao.mid(int(sizeof("CREATE") - 1));
            }
            q.close();
            t.end();
        }
        for (const QString &criacao : std::as_const(mudar))
            fb::WholeOperation::executeImmediate(banco, criacao);
    } catch (const fb::Error &) {
        // Tried again at the next opening (another connection may be running one).
    }
}

void TColecao::AtualizaIndicesNavegacao(fb::Database &banco)
{
    // Files made before the screens walked a source's items by these indexes
    // get them (once): without them each block of the walk sorts every item
    // of the source. A failure leaves the file as it was, only slower.
    static const std::array<std::pair<const char *, const char *>, 2> indices{{
        {"ZORV_ITENS_NAVEGA", "CREATE INDEX ZORV_ITENS_NAVEGA ON ZORV_ITENS (E_FONTE_DK, ZORV_ITEM_DK)"},
        {"ZORV_ITENS_NAVEGA_DESC",
         "CREATE DESCENDING INDEX ZORV_ITENS_NAVEGA_DESC ON ZORV_ITENS (E_FONTE_DK, ZORV_ITEM_DK)"},
    }};
    try {
        QStringList faltam;
        {
            fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                       QStringLiteral("nowait"), QStringLiteral("read")});
            t.start();
            fb::Statement q(&banco, &t);
            q.setSql(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :NOME"));
            for (const auto &[nome, criacao] : indices) {
                q.close();
                q.setParam(QStringLiteral("NOME"), QString::fromLatin1(nome));
                q.open();
                if (!q.eof() && q.field(0).asInt() == 0)
                    faltam << QString::fromLatin1(criacao);
            }
            q.close();
            t.end();
        }
        for (const QString &criacao : std::as_const(faltam))
            fb::WholeOperation::executeImmediate(banco, criacao);
    } catch (const fb::Error &) {
        // Tried again at the next opening (another connection may be using the table).
    }
}

void TColecao::AtualizaSelecaoBeneficiarios(fb::Database &banco)
{
    // Files made before the statement of one beneficiary could choose among
    // the declaration's own beneficiaries list only those with accumulated
    // income: their list gets the definition of the current template.
    try {
        QString fonte;
        {
            fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                       QStringLiteral("nowait"), QStringLiteral("read")});
            t.start();
            fb::Statement q(&banco, &t);
            q.setSql(QStringLiteral("select RDB$VIEW_SOURCE from RDB$RELATIONS where RDB$RELATION_NAME = 'V_SELECIONABENEFRRA'"));
            q.open();
            if (q.eof())
                return;
            fonte = q.field(0).asString();
            q.close();
            t.end();
        }
        if (fonte.contains(QLatin1String("ZORV_ITENS"), Qt::CaseInsensitive))
            return;
        fb::WholeOperation::executeImmediate(banco, QStringLiteral(
            "CREATE OR ALTER VIEW V_SELECIONABENEFRRA (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) AS "
            "SELECT B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR, B.NM_NM_EMPR_CV FROM BENEFICIARIOS B "
            "WHERE EXISTS(SELECT 1 FROM ZORV_ITENS D WHERE D.E_IN_PF_PJ = B.IN_PF_PJ AND D.E_NR_PF_PJ = B.NR_PF_PJ) "
            "OR EXISTS(SELECT 1 FROM RRA_ITEM R WHERE R.IN_PF_PJ = B.IN_PF_PJ AND R.NR_PF_PJ = B.NR_PF_PJ)"));
    } catch (const fb::Error &) {
        // The list stays as it was (another connection may be using it): the
        // search still finds the beneficiaries with accumulated income.
    }
}

// --- counting -------------------------------------------------------------------

int TColecao::Total()
{
    if (Contagem == -1 && ConsultaContagem) {
        ConsultaContagem->close();
        if (AbrirConsulta(ConsultaContagem.get())) {
            Contagem = ConsultaContagem->field(QStringLiteral("Total")).asInt();
            ConsultaContagem->close();
        }
    }
    return Contagem;
}

int TColecao::Recontar()
{
    Contagem = -1;
    return Total();
}

bool TColecao::Vazia()
{
    return Total() < 1;
}

bool TColecao::EhInicio()
{
    return Inicio || Vazia();
}

bool TColecao::EhFim()
{
    return Fim || Vazia();
}

void TColecao::Atualizar()
{
    if (!ConsultaNavegacao)
        return;
    Contagem = -1;
    ConsultaNavegacao->close();
    // A re-read inside a save reads what the save has written so far.
    fb::Transaction *t = ConsultaNavegacao->transaction();
    if (t && !TGravacao::Aberta(t)) {
        try {
            // Saves have committed what they stored; anything else written
            // in the transaction is a step that never reached its save's
            // end, and goes (named in the log).
            if (t->active()) {
                PendenteDesfeito(*t);
                t->rollback();
            }
            t->start();
        } catch (const fb::Error &e) {
            FalhaTransacao(e, e.userMessage([](const QString &t) { return TErro::FormataMensagem(305, t); }));
            return;
        }
    }
    AbrirConsulta(ConsultaNavegacao);
}

// --- navigation and loading ----------------------------------------------------

void TColecao::ReabrirConsulta(fb::Dataset *consulta)
{
    if (!NavegaEmBlocos())
        throw std::logic_error("TColecao::ReabrirConsulta is abstract");
    ReabrirConsultaEmBlocos(consulta);
}

void TColecao::CarregaObjeto(void *, fb::Dataset *)
{
    throw std::logic_error("TColecao::CarregaObjeto is abstract");
}

void TColecao::CarregaObjetoAlternativo(void *, fb::Dataset *)
{
    throw std::logic_error("TColecao::CarregaObjetoAlternativo is abstract");
}

void TColecao::CarregaLinhaSequencial(void *, const fb::Statement &)
{
    throw std::logic_error("TColecao::CarregaLinhaSequencial is abstract");
}

void TColecao::Primeiro()
{
    if (NavegaEmBlocos())
        PrimeiroEmBlocos();
    else
        ReabrirConsulta(ConsultaNavegacao);
}

void TColecao::Anterior()
{
    if (NavegaEmBlocos())
        AnteriorEmBlocos();
    else if (ConsultaNavegacao && ConsultaNavegacao->active())
        ConsultaNavegacao->prior();
}

void TColecao::Proximo()
{
    if (NavegaEmBlocos())
        ProximoEmBlocos();
    else if (ConsultaNavegacao && ConsultaNavegacao->active())
        ConsultaNavegacao->next();
}

void TColecao::Ultimo()
{
    if (NavegaEmBlocos())
        UltimoEmBlocos();
    else if (ConsultaNavegacao && ConsultaNavegacao->active())
        ConsultaNavegacao->last();
}

// Loads the record the navigation query stands on after a move; an empty
// query leaves the object as it is and marks both ends.
bool TColecao::CarregaAposMovimento(void *objeto, bool alternativo)
{
    if (DatasetVazio(ConsultaNavegacao)) {
        Inicio = Fim = true;
        return false;
    }
    if (alternativo)
        CarregaObjetoAlternativo(objeto, ConsultaNavegacao);
    else
        CarregaObjeto(objeto, ConsultaNavegacao);
    return true;
}

void TColecao::CarregaPrimeiro(void *objeto)
{
    if (NavegaEmBlocos()) {
        CarregaPrimeiroEmBlocos(objeto);
        return;
    }
    Primeiro();
    if (!CarregaAposMovimento(objeto, false))
        return;
    Inicio = true;
    Fim = Vazia();
}

void TColecao::CarregaAnterior(void *objeto)
{
    if (NavegaEmBlocos()) {
        CarregaAnteriorEmBlocos(objeto);
        return;
    }
    Anterior();
    if (!CarregaAposMovimento(objeto, false))
        return;
    Inicio = ConsultaNavegacao->bof();
    Fim = Vazia();
}

void TColecao::CarregaProximo(void *objeto)
{
    if (NavegaEmBlocos()) {
        CarregaProximoEmBlocos(objeto);
        return;
    }
    Proximo();
    if (!CarregaAposMovimento(objeto, false))
        return;
    Inicio = Vazia();
    Fim = ConsultaNavegacao->eof();
}

void TColecao::CarregaProximoAlternativo(void *objeto)
{
    Proximo();
    if (!CarregaAposMovimento(objeto, true))
        return;
    Inicio = Vazia();
    Fim = ConsultaNavegacao->eof();
}

void TColecao::CarregaUltimo(void *objeto)
{
    if (NavegaEmBlocos()) {
        CarregaUltimoEmBlocos(objeto);
        return;
    }
    Ultimo();
    if (!CarregaAposMovimento(objeto, false))
        return;
    Inicio = Vazia();
    Fim = true;
}

void TColecao::CarregaAtual(void *objeto)
{
    if (NavegaEmBlocos()) {
        CarregaAtualEmBlocos(objeto);
        return;
    }
    if (!CarregaAposMovimento(objeto, false))
        return;
    Inicio = Vazia();
    Fim = Vazia();
}

// --- transactions -------------------------------------------------------------------

bool TColecao::FalhaTransacao(const fb::Error &e, const QString &texto)
{
    const QString mensagem = AvisaFim(e, texto);
    FalhaBancoDeclaracao = true;
    Mostra(mensagem);
    Termina(mensagem);
    return false;
}

void TColecao::Commit(const fb::CommitKey &chave)
{
    if (!TransacaoDeclaracao || !TransacaoDeclaracao->active())
        return;
    try {
        TransacaoDeclaracao->commit(chave);
    } catch (const fb::Error &e) {
        FalhaTransacao(e, e.userMessage(QStringLiteral("Não foi possível salvar as alterações")));
    }
}

void TColecao::CommitRetaining(const fb::CommitKey &chave)
{
    if (!TransacaoDeclaracao || !TransacaoDeclaracao->active())
        return;
    try {
        TransacaoDeclaracao->commitRetaining(chave);
    } catch (const fb::Error &e) {
        FalhaTransacao(e, e.userMessage(QStringLiteral("Não foi possível salvar as alterações")));
    }
}

void TColecao::Rollback()
{
    if (!TransacaoDeclaracao || !TransacaoDeclaracao->active())
        return;
    try {
        TransacaoDeclaracao->rollback();
    } catch (const fb::Error &e) {
        FalhaTransacao(e, e.userMessage([](const QString &t) { return TErro::FormataMensagem(304, t); }));
    }
}

void TColecao::RollbackRetaining()
{
    if (!TransacaoDeclaracao || !TransacaoDeclaracao->active())
        return;
    try {
        TransacaoDeclaracao->rollbackRetaining();
    } catch (const fb::Error &e) {
        FalhaTransacao(e, e.userMessage([](const QString &t) { return TErro::FormataMensagem(304, t); }));
    }
}

std::function<void(const QStringList &)> &TColecao::AoDesfazerPendente()
{
    static std::function<void(const QStringList &)> observador;
    return observador;
}

bool TColecao::PendenteDesfeito(const fb::Transaction &transacao)
{
    if (!transacao.active() || !transacao.hasPendingWrites())
        return false;
    const QStringList pendente = transacao.pendingWrites();
    qWarning("transação iniciada sobre gravação não confirmada; desfeito: %s",
             qPrintable(pendente.join(QLatin1String("; "))));
    if (AoDesfazerPendente())
        AoDesfazerPendente()(pendente);
    return true;
}

void TColecao::IniciaTransacao()
{
    // Inside an open save its earlier writes are the same piece of work.
    if (!TransacaoDeclaracao || TGravacao::Aberta(TransacaoDeclaracao))
        return;
    if (TransacaoDeclaracao->active()) {
        // A new piece of work never stores one left open before it (an
        // import, a save stopped half way): that one is rolled back.
        if (PendenteDesfeito(*TransacaoDeclaracao))
            RollbackRetaining();
        return;
    }
    try {
        TransacaoDeclaracao->start();
    } catch (const fb::Error &e) {
        FalhaTransacao(e, e.userMessage([](const QString &t) { return TErro::FormataMensagem(305, t); }));
    }
}

// --- statement wrappers ----------------------------------------------------------------

bool &TColecao::FlagFalhaConsulta() const
{
    return EhColecaoCatalogo() ? FalhaBancoComum : FalhaBancoDeclaracao;
}

namespace {

// A procedure's step (its run, or its compiling before the first run); its
// failure is told and ends the program.
template <typename Passo>
bool NoProcedimento(fb::StoredProc *procedimento, Passo passo)
{
    if (FalhaBancoComum || !procedimento)
        return false;
    try {
        passo();
        return true;
    } catch (const fb::Error &e) {
        const QString texto = AvisaFim(
            e, e.userMessage(QStringLiteral("Não foi possível executar a procedure ") + procedimento->storedProcName()));
        Mostra(texto);
        Termina(texto);
        return false;
    }
}

} // namespace

bool TColecao::ExecutaProcedure(fb::StoredProc *procedimento)
{
    return NoProcedimento(procedimento, [procedimento] { procedimento->execProc(); });
}

bool TColecao::PreparaProcedimento(fb::StoredProc *procedimento)
{
    return NoProcedimento(procedimento, [procedimento] { procedimento->prepare(); });
}

bool TColecao::ExecutaConsulta(fb::Statement *consulta)
{
    if (FalhaBancoComum || !consulta)
        return false;
    try {
        consulta->execute();
        return true;
    } catch (const fb::Error &e) {
        const QString texto = AvisaFim(e, e.userMessage(QStringLiteral("Não foi possível executar a consulta")));
        Mostra(texto);
        FlagFalhaConsulta() = true;
        Termina(texto);
        return false;
    }
}

template <class Abrir>
bool TColecao::AbreComFalhaFatal(Abrir abrir)
{
    if (FalhaBancoComum)
        return false;
    try {
        abrir();
        return true;
    } catch (const fb::Error &e) {
        const QString texto = e.isOutOfMemory()
            ? QStringLiteral("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável.")
                + QChar(13) + QStringLiteral("O programa será fechado automaticamente. Mensagem retornada: ") + e.text()
            : AvisaFim(e, e.userMessage(QStringLiteral("Não foi possível abrir a consulta"),
                            QStringLiteral(".") + QChar(13)
                                + QStringLiteral("O programa será fechado automaticamente. Por favor entrar em contato "
                                                 "com o suporte Zorv.")));
        Mostra(texto);
        FlagFalhaConsulta() = true;
        Termina(texto);
        return false;
    }
}

bool TColecao::AbrirConsulta(fb::Dataset *consulta)
{
    return consulta && AbreComFalhaFatal([consulta] { consulta->open(); });
}

bool TColecao::PreparaConsulta(fb::Dataset *consulta)
{
    return consulta && AbreComFalhaFatal([consulta] { consulta->prepare(); });
}

bool TColecao::AbrirConsulta(fb::Statement *consulta)
{
    return consulta && AbreComFalhaFatal([consulta] { consulta->open(); });
}

template <class Abrir>
bool TColecao::TentaAbrir(Abrir abrir)
{
    if (FalhaBancoComum)
        return false;
    try {
        abrir();
        return true;
    } catch (const fb::Error &e) {
        const QString texto = e.isOutOfMemory()
            ? QStringLiteral("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável. "
                             "Deve-se obrigatóriamente reiniciar o programa. Mensagem retornada: ") + e.text()
            : e.userMessage(QStringLiteral("Não foi possível abrir a consulta"));
        Mostra(texto);
        // A value typed longer than the column it is read against refuses
        // that statement only: the declaration's file is as it was, and can
        // still be stored and closed.
        if (!e.isValueTooLong())
            FalhaBancoDeclaracao = true;
        return false;
    }
}

bool TColecao::TentaAbrirConsulta(fb::Dataset *consulta)
{
    return consulta && TentaAbrir([consulta] { consulta->open(); });
}

bool TColecao::TentaAbrirConsulta(fb::Statement *consulta)
{
    return consulta && TentaAbrir([consulta] { consulta->open(); });
}

// --- version check and upgrade ---------------------------------------------------------

fb::WholeOperation &TColecao::OperacaoVersao(bool declaracao)
{
    // The check and the upgrade are one whole operation in a transaction of
    // their own: they never commit what the collection's (often shared)
    // transaction holds, nor leave theirs in it.
    fb::Database *banco = declaracao ? conexoes().declaracaoAtual : ConexaoComum;
    if (!operacaoVersao_ || operacaoVersao_->transaction().defaultDatabase() != banco)
        operacaoVersao_ = std::make_unique<fb::WholeOperation>(banco);
    return *operacaoVersao_;
}

void TColecao::VerificaVersaoBancoComum()
{
    VerificaVersao(ConexaoComum, &OperacaoVersao(false).transaction(), FalhaBancoComum, false);
    operacaoVersao_->end();
}

void TColecao::VerificaVersaoBancoDeclaracao()
{
    VerificaVersao(conexoes().declaracaoAtual, &OperacaoVersao(true).transaction(), FalhaBancoDeclaracao, true);
    operacaoVersao_->end();
}

void TColecao::VerificaVersao(fb::Database *banco, fb::Transaction *transacao, bool &falha, bool declaracao)
{
    const auto incompativel = [&falha] {
        if (!falha)
            Mostra(kMensagemVersao);
        falha = true;
    };
    bool atualiza = false;
    try {
        ConsultaVersao = std::make_unique<fb::Dataset>(banco, transacao);
        ConsultaVersao->setSql(QStringLiteral("SELECT * FROM VERSAO"));
        ConsultaVersao->open();
        // A file of another year is reported and left as it is: the upgrade
        // would stamp this year on it.
        const bool anoCerto = ConsultaVersao->field(QStringLiteral("ANO")).asInt() == AnoBanco;
        if (!anoCerto)
            incompativel();
        VersaoBanco = -1;
        const int versao = ConsultaVersao->field(QStringLiteral("VERSAO")).asInt();
        if (versao < VersaoMinima) {
            incompativel();
        } else {
            VersaoBanco = versao;
            if (declaracao)
                Geracao = ConsultaVersao->field(QStringLiteral("GERACAO")).asString();
            atualiza = anoCerto;
        }
        ConsultaVersao.reset();
    } catch (const fb::Error &) {
        ConsultaVersao.reset();
        incompativel();
        Termina(kMensagemVersao);
        return;
    }
    if (atualiza) {
        if (declaracao)
            AtualizaVersaoBancoDeclaracao();
        else
            AtualizaVersaoBancoComum();
    }
}

bool TColecao::ExecutaScriptVersao(const QStringList &linhas)
{
    if (!ScriptVersao)
        return false;
    ScriptVersao->setScript(linhas);
    try {
        ScriptVersao->execute();
        return true;
    } catch (const fb::Error &) {
        return false;
    }
}

namespace {

void CommitRetainingSeAtiva(fb::WholeOperation &operacao)
{
    try {
        if (operacao.transaction().active())
            operacao.commitRetaining();
    } catch (const fb::Error &) {
        // An upgrade that cannot be kept is tried again at the next opening.
    }
}

} // namespace

bool TColecao::CorrigeCodigosRetencao()
{
    return ExecutaScriptVersao({
        QStringLiteral("UPDATE CODRET c"),
        QStringLiteral(" SET c.deducao = '1;2;3;4',"),
        QStringLiteral(" c.rendimentos_isentos = '1;5;6'"),
        QStringLiteral(" WHERE (c.anexo = '0')"),
        QStringLiteral(" AND ((c.cod_retencao = '3540')"),
        QStringLiteral(" OR (c.cod_retencao = '3556'))"),
    });
}

void TColecao::AtualizaVersaoBancoComum()
{
    if (VersaoBanco == VersaoAtual)
        return;
    fb::WholeOperation &t = OperacaoVersao(false);
    ScriptVersao = std::make_unique<fb::Script>(t);
    if (VersaoBanco < VersaoAtual && CorrigeCodigosRetencao())
        ExecutaScriptVersao({QStringLiteral("UPDATE VERSAO"),
                             QStringLiteral("SET VERSAO = ") + QString::number(VersaoAtual) + QStringLiteral(","),
                             QStringLiteral("ANO = ") + QString::number(AnoBanco) + QStringLiteral(";")});
    CommitRetainingSeAtiva(t);
    ScriptVersao.reset();
}

void TColecao::AtualizaVersaoBancoDeclaracao()
{
    fb::WholeOperation &t = OperacaoVersao(true);
    ScriptVersao = std::make_unique<fb::Script>(t);
    if (Geracao.isEmpty()) {
        ExecutaScriptVersao({QStringLiteral("UPDATE VERSAO "), QStringLiteral("SET GERACAO = '") + QStringLiteral("Versão 1.2")
                                                                  + QStringLiteral("';")});
        CommitRetainingSeAtiva(t);
    }
    if (VersaoBanco < VersaoAtual && CorrigeCodigosRetencao()) {
        ExecutaScriptVersao({QStringLiteral("UPDATE VERSAO"), QStringLiteral("SET VERSAO = ") + QString::number(VersaoAtual)});
        CommitRetainingSeAtiva(t);
    }
    ScriptVersao.reset();
}

std::unique_ptr<fb::Dataset> TColecao::ConsultaDeclaracaoPreparada(const QString &sql)
{
    auto d = ConsultaDeclaracao(sql);
    if (!FalhaBancoDeclaracao)
        d->prepare();
    return d;
}

std::unique_ptr<fb::Dataset> TColecao::ConsultaDeclaracao(const QString &sql)
{
    auto d = std::make_unique<fb::Dataset>(ConexaoDeclaracao, TransacaoDeclaracao);
    d->setSql(sql);
    return d;
}

// ---------------------------------------------------------------------------------------
// Block navigation

template <class Consulta>
void TColecao::FixaParametros(Consulta &consulta) const
{
    for (const auto &[nome, valor] : ParametrosFixos())
        consulta.setParam(nome, valor);
}

void TColecao::MudaLeituraSequencial(bool sequencial, const QString &sqlSequencial,
                                     const std::array<QString, 4> &sqlBlocos, const QString &sqlPrincipal)
{
    fb::Database *banco = ConexaoDeclaracao;
    if (sequencial) {
        for (auto &c : ConsultasExtras)
            c.reset();
        ConsultaPrincipal->close();
        ConsultaNavegacao = nullptr;
        ConsultaSequencial = std::make_unique<fb::Statement>(banco, TransacaoDeclaracao);
        if (!sqlSequencial.isEmpty()) {
            ConsultaSequencial->setSql(sqlSequencial);
            FixaParametros(*ConsultaSequencial);
            if (!FalhaBancoDeclaracao)
                ConsultaSequencial->prepare();
        }
    } else {
        ConsultaSequencial.reset();
        // Each block statement and the navigation query are prepared when
        // first opened: a screen asks for this mode at each opening, and a
        // clerk who only adds beneficiaries never reads a block. The old
        // statement goes first: the connection keeps it, and the new one of
        // the same text takes it instead of compiling it again.
        for (size_t i = 0; i < ConsultasExtras.size(); ++i) {
            ConsultasExtras[i].reset();
            ConsultasExtras[i] = ConsultaDeclaracao(sqlBlocos[i]);
        }
        ConsultaPrincipal->close();
        ConsultaPrincipal->setDatabase(banco);
        ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
        ConsultaPrincipal->setSql(sqlPrincipal);
        ConsultaNavegacao = ConsultaPrincipal.get();
    }
    LeituraSequencial = sequencial;
}

void TColecao::ReabrirConsultaEmBlocos(fb::Dataset *consulta)
{
    if (!consulta)
        return;
    // Read in the transaction as it stands (read committed: what saves
    // committed is in the rows); a re-read stores nothing.
    AbreConsultaEmBlocos(consulta);
}

void TColecao::AbreConsultaEmBlocos(fb::Dataset *consulta)
{
    if (!consulta)
        return;
    consulta->close();
    FixaParametros(*consulta);
    if (AbrirConsulta(consulta) && !LeituraSequencial)
        consulta->fetchAll();
}

void TColecao::ReabreBloco(fb::Dataset *bloco, TPartidaBloco partida)
{
    bloco->close();
    ParametrosBloco(*bloco, partida);
    ReabrirConsulta(bloco);
}

void TColecao::PrimeiroEmBlocos()
{
    if (!LeituraSequencial) {
        VaiAoExtremo(false);
        return;
    }
    if (!ConsultaSequencial || ConsultaSequencial->sql().isEmpty())
        return;
    ConsultaSequencial->close();
    FixaParametros(*ConsultaSequencial);
    AbrirConsulta(ConsultaSequencial.get());
}

void TColecao::UltimoEmBlocos()
{
    if (!LeituraSequencial) {
        VaiAoExtremo(true);
        return;
    }
    // A forward-only read reaches its last row by reading to the end.
    if (ConsultaSequencial && ConsultaSequencial->cursorOpen())
        while (ConsultaSequencial->next()) {
        }
}

void TColecao::ProximoEmBlocos()
{
    if (!LeituraSequencial) {
        VaiAoVizinho(true);
        return;
    }
    if (!ConsultaSequencial || !ConsultaSequencial->cursorOpen())
        return;
    AvancaLeituraSequencial();
    ConsultaSequencial->next();
}

void TColecao::AnteriorEmBlocos()
{
    // A forward-only read does not go back.
    if (LeituraSequencial)
        return;
    if (SemLinhaAtual()) {
        Ultimo();
        return;
    }
    VaiAoVizinho(false);
}

void TColecao::VaiAoExtremo(bool ultimo)
{
    fb::Dataset *bloco = ultimo ? ConsultaUltimoBloco() : ConsultaPrimeiroBloco();
    if (!bloco)
        return;
    if (!bloco->active())
        ReabreBloco(bloco, ultimo ? TPartidaBloco::Ultimo : TPartidaBloco::Primeiro);
    if (BlocoVazio(bloco))
        return;
    if (ultimo)
        bloco->last();
    else
        bloco->first();
    ConsultaNavegacao = bloco;
}

void TColecao::VaiAoVizinho(bool proximo)
{
    fb::Dataset *extremo = proximo ? ConsultaUltimoBloco() : ConsultaPrimeiroBloco();
    fb::Dataset *vizinho = proximo ? ConsultaProximoBloco() : ConsultaAnteriorBloco();
    fb::Dataset *nav = ConsultaNavegacao;
    if (nav && nav->active()) {
        if (proximo)
            nav->next();
        else
            nav->prior();
        // Inside the block, or at the edge of the last (first) one: the cursor stays.
        if (!(proximo ? nav->eof() : nav->bof()) || nav == extremo || !vizinho)
            return;
        ReabreBloco(vizinho, TPartidaBloco::Atual);
        if (BlocoVazio(vizinho))
            return;
    } else {
        if (!vizinho)
            return;
        ReabreBloco(vizinho, TPartidaBloco::Atual);
    }
    if (proximo)
        vizinho->first();
    else
        vizinho->last();
    ConsultaNavegacao = vizinho;
}

void TColecao::Reposiciona()
{
    if (LeituraSequencial || !BlocoVazio(ConsultaNavegacao))
        return;
    fb::Dataset *principal = ConsultaPrincipal.get();
    ReabreBloco(principal, TPartidaBloco::Atual);
    if (!BlocoVazio(principal)) {
        principal->first();
        ConsultaNavegacao = principal;
    }
}

// The row the collection stands on, loaded into `objeto`; false when there is none.
bool TColecao::CarregaLinhaEmBlocos(void *objeto)
{
    if (LeituraSequencial) {
        if (!ConsultaSequencial || !ConsultaSequencial->cursorOpen() || ConsultaSequencial->eof())
            return false;
        CarregaLinhaSequencial(objeto, *ConsultaSequencial);
        return true;
    }
    if (BlocoVazio(ConsultaNavegacao))
        return false;
    CarregaObjeto(objeto, ConsultaNavegacao);
    return true;
}

bool TColecao::CarregaPrimeiroEmBlocos(void *objeto)
{
    Primeiro();
    CarregaLinhaEmBlocos(objeto);
    Inicio = true;
    Fim = Vazia();
    return Vazia();
}

bool TColecao::CarregaAnteriorEmBlocos(void *objeto)
{
    if (!LeituraSequencial) {
        Anterior();
        if (CarregaLinhaEmBlocos(objeto))
            Inicio = ConsultaNavegacao->bof();
        else
            Inicio = true;
    }
    Fim = Vazia();
    return Vazia();
}

bool TColecao::CarregaProximoEmBlocos(void *objeto)
{
    Proximo();
    if (!CarregaLinhaEmBlocos(objeto))
        Fim = true;
    else if (!LeituraSequencial)
        Fim = ConsultaNavegacao->eof();
    Inicio = Vazia();
    return Vazia();
}

bool TColecao::CarregaUltimoEmBlocos(void *objeto)
{
    Ultimo();
    // A read to the end stands past its last row: nothing to load.
    if (!LeituraSequencial)
        CarregaLinhaEmBlocos(objeto);
    Fim = true;
    Inicio = Vazia();
    return Vazia();
}

void TColecao::CarregaAtualEmBlocos(void *objeto)
{
    Reposiciona();
    CarregaLinhaEmBlocos(objeto);
}
