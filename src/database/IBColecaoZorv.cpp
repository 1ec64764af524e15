#include "database/IBColecaoZorv.h"
#include "platform/os/Etapas.h"
#include "database/IBColecaoComprovante.h"
#include "database/VerificaPendenciasBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "database/Gravacao.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoResumo.h"
#include "model/Zorv.h"
#include "platform/os/WaitCursor.h"
#include "platform/fb/FbDatabase.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"

namespace {

const QString kZorvDk = QStringLiteral("ZORV_DK");
const QString kIdentidade = QStringLiteral("IN_PF_PJ;NR_PF_PJ;AN_RETENCA");

void Mostra(const QString &texto)
{
    TErro::ExibeMensagem(texto, TErro::Erro, TErro::BotaoOk);
}

QString Texto(const fb::Dataset *d, const QString &coluna)
{
    return d->field(coluna).asString();
}

// Flags stored as 0 or 1: true when not null and not 0.
bool Ligado(const fb::Dataset *d, const QString &coluna)
{
    const fb::Value &v = d->field(coluna);
    return !v.isNull() && v.asString().trimmed() != QLatin1String("0") && !v.asString().trimmed().isEmpty();
}

// Flags stored as "S" or "N": true when not null and not "N".
bool LigadoSN(const fb::Dataset *d, const QString &coluna)
{
    const fb::Value &v = d->field(coluna);
    return !v.isNull() && v.asString() != QLatin1String("N");
}

QString SN(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

int UmZero(bool v)
{
    return v ? 1 : 0;
}

QString TipoTexto(const TZorv &d)
{
    return QString::number(d.GetContribuinte()->Tipo());
}

QString Ni(const TZorv &d)
{
    return d.GetContribuinte()->GetNiSemDV();
}

bool EhCpf(const TZorv &d)
{
    return d.GetContribuinte()->Tipo() == TipoNiCpf;
}

// The event date: the zero date for an empty text.
fb::Value DataEvento(const TZorv &d)
{
    const QString texto = d.GetDataEvento();
    if (!texto.trimmed().isEmpty() && texto != QLatin1String("  /  /    ")) {
        const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (data.isValid())
            return fb::Value(data);
    }
    return fb::Value(QDate(1899, 12, 30));
}

void AtribuiResponsavel(TResponsavel &r, const fb::Dataset *d)
{
    const QString cpf = Texto(d, QStringLiteral("RESP_PF")).trimmed();
    if (cpf.isEmpty()) {
        r.Limpa();
        return;
    }
    r.AtribuiNiSemDV(cpf);
    r.Nome().AtribuiNome(Texto(d, QStringLiteral("NM_RESP")));
    const QString ddd = Texto(d, QStringLiteral("ED_DDD"));
    r.Fone().DDD().AtribuiDDD(ddd);
    r.Fax().DDD().AtribuiDDD(ddd);
    r.Fone().Numero().AtribuiNumero(Texto(d, QStringLiteral("ED_TELEFONE")));
    r.Fone().Ramal().AtribuiRamal(Texto(d, QStringLiteral("ED_RAMAL")));
    r.Fax().Numero().AtribuiNumero(Texto(d, QStringLiteral("ED_FAX")));
    r.Email().AtribuiEmail(Texto(d, QStringLiteral("ED_EMAIL")));
}

// The seven responsible-person parameters, or nulls.
void ParametrosResponsavel(fb::StoredProc &p, const TResponsavel &r, bool comValores)
{
    const QStringList nomes = {QStringLiteral("RESP_PF"),     QStringLiteral("NM_RESP"),  QStringLiteral("ED_DDD"),
                               QStringLiteral("ED_TELEFONE"), QStringLiteral("ED_RAMAL"), QStringLiteral("ED_FAX"),
                               QStringLiteral("ED_EMAIL")};
    if (!comValores) {
        for (const QString &n : nomes)
            p.setNull(n);
        return;
    }
    p.setParam(nomes[0], r.GetNiSemDV());
    p.setParam(nomes[1], r.Nome().Nome());
    p.setParam(nomes[2], r.Fone().DDD().GetTexto());
    p.setParam(nomes[3], r.Fone().Numero().GetTexto());
    p.setParam(nomes[4], r.Fone().Ramal().Ramal());
    p.setParam(nomes[5], r.Fax().Numero().GetTexto());
    p.setParam(nomes[6], r.Email().GetTexto());
}

bool ResponsavelValido(const TResponsavel &r)
{
    return r.Valida() == 0 && !r.GetNi().isEmpty();
}

// Parameters both writers of a catalogue row share.
void ParametrosComuns(fb::StoredProc &p, const TZorv &d)
{
    p.setParam(QStringLiteral("AN_RETENCA"), d.GetAnoCalendario());
    p.setParam(QStringLiteral("DATA_GERA"), fb::Value::fromDateTimeValue(d.GetDataGeracao()));
    p.setParam(QStringLiteral("DATA_EVENTO"), DataEvento(d));
    p.setParam(QStringLiteral("TIPO_EVENTO"), int(d.TipoEvento()));
    p.setParam(QStringLiteral("IN_RETIFIC"), d.GetTipoDeclaracao());
    p.setParam(QStringLiteral("IN_ENCERRA"), d.GetSituacaoEspecial() ? QStringLiteral("1") : QStringLiteral("0"));
    p.setParam(QStringLiteral("NR_DISQUETES"), int(d.GetNumeroDisquetes()));
    p.setParam(QStringLiteral("NR_ESTABES"), int(d.GetNumeroEstabelecimentos()));
    p.setParam(QStringLiteral("IN_GERACAO"), d.GetCodigoNatureza());
    p.setParam(QStringLiteral("IN_ADM_FC"), UmZero(d.AdministradorFC()));
    p.setParam(QStringLiteral("IN_ADVOGADO"), UmZero(d.Advogado()));
    p.setParam(QStringLiteral("NR_RECIBO"), d.NrRecibo()->GetTexto());
    p.setParam(QStringLiteral("IN_SERVICONOTARIAL"), UmZero(d.GetIndicadorServicoNotarial()));
    p.setParam(QStringLiteral("IN_COPA"), UmZero(d.GetIndicadorCopa()));
    p.setParam(QStringLiteral("IN_PLANOSAUDE"), UmZero(d.GetIndicadorPlanoSaude()));
    p.setParam(QStringLiteral("IN_REMESSA"), SN(d.IndicadorRemessa()));
    p.setParam(QStringLiteral("IN_LUCDIV"), SN(d.IndicadorLucrosDividendos()));
    p.setParam(QStringLiteral("IN_PAGTITMIC"), SN(d.IndicadorPagamentoTitular()));
    p.setParam(QStringLiteral("IN_OSTENSIVO"), SN(d.IndicadorOstensivo()));
    p.setParam(QStringLiteral("IN_PF_PJ"), TipoTexto(d));
    p.setParam(QStringLiteral("NR_PF_PJ"), Ni(d));
    p.setParam(QStringLiteral("NM_NM_EMPR"), d.GetContribuinte()->Nome().Nome());
    if (EhCpf(d)) {
        p.setParam(QStringLiteral("NR_EST_RESP"), QString());
        p.setParam(QStringLiteral("RESP_NO_CNPJ"), QString());
    } else {
        p.setParam(QStringLiteral("NR_EST_RESP"), d.GetNiEstabelecimento()->GetNi().mid(8, 4));
        p.setParam(QStringLiteral("RESP_NO_CNPJ"), d.GetRespCnpj()->GetNiSemDV());
    }
}

// The declaration's own summary loading, when the declaration offers it;
// otherwise the same steps here: both summaries zeroed, the declarant's read
// from its row, and the whole declaration's taken from it unless funds or
// processes add to it (then only the declaration total is reopened).
template <class Z>
void CarregaResumosDe(Z &d)
{
    if constexpr (requires { d.CarregaResumos(); }) {
        d.CarregaResumos();
    } else {
        d.GetResumoDeclaracao()->Zera();
        d.GetResumo()->Zera();
        TColecaoResumo *resumos = d.GetColecaoResumo();
        if (!resumos)
            return;
        resumos->Carrega(*d.GetResumo());
        if (d.AdministradorFC() || d.Advogado())
            resumos->AbrirTotal();
        else
            d.GetResumo()->CopiaPara(*d.GetResumoDeclaracao());
    }
}

// The detailed-deductions flag follows the year and the special situation;
// the declaration keeps it up to date itself when it does not publish this.
template <class Z>
void AtualizaDeducoesDe(Z &d)
{
    if constexpr (requires { d.AtualizaDeducoesDiscriminadas(); })
        d.AtualizaDeducoesDiscriminadas();
}

// The columns of the declarant's row that a save writes both in the catalogue
// and in the file, and that the catalogue alone decides: a save cut short
// between its two commits leaves them behind in the file.
const QStringList &ColunasSeguidas()
{
    static const QStringList colunas = {QStringLiteral("IN_RETIFIC"), QStringLiteral("NR_RECIBO"),
                                        QStringLiteral("NM_NM_EMPR"), QStringLiteral("IN_ENCERRA"),
                                        QStringLiteral("TIPO_EVENTO"), QStringLiteral("DATA_EVENTO")};
    return colunas;
}

// A value of those columns as both rows mean it, whoever wrote them (a save
// or an import): an original declaration and "no event" have more than one
// spelling.
QString ValorSeguido(const QString &coluna, const fb::Value &v)
{
    if (coluna == QLatin1String("DATA_EVENTO")) {
        const QDate data = v.isNull() ? QDate() : v.asDate();
        return data.isValid() && data != QDate(1899, 12, 30) ? data.toString(Qt::ISODate) : QString();
    }
    const QString texto = v.isNull() ? QString() : v.asString().trimmed();
    if (coluna == QLatin1String("IN_RETIFIC") && texto.isEmpty())
        return QStringLiteral("O");
    if ((coluna == QLatin1String("IN_ENCERRA") || coluna == QLatin1String("TIPO_EVENTO")) && texto.isEmpty())
        return QStringLiteral("0");
    return texto;
}

// A new declaration's file carries this mark from before its catalogue row's
// commit to after its own row's: an opening that finds it beside a bare copy
// of the template gives the file its row, as to a missing file, instead of
// taking it for the template copied over a declaration.
const QString kSufixoCriacao = QStringLiteral(".CRIACAO");
// A save's file carries this mark from before its catalogue row's commit to
// after its own row's: the next start brings the file's row in step, before
// anything copies the file alone (a backup of one declaration takes the
// file as it is, and its restore lists the declaration as the file's row
// says).
const QString kSufixoGravacao = QStringLiteral(".GRAVACAO");
bool GravaMarca(const QString &marca);
void RemoveNoDisco(const QString &caminho);
bool RenomeiaNoDisco(const QString &de, const QString &para);

} // namespace

void InstalaFabricasColecoes()
{
    TFabricasColecoes &f = FabricasColecoes();
    f.ColecaoAnexo = [](TZorv *declaracao, qint16 tipoAnexo) {
        return CriaColecao<TColecaoAnexo>(declaracao, tipoAnexo);
    };
    f.ColecaoResumo = [](TZorv *declaracao) { return CriaColecao<TColecaoResumo>(declaracao); };
    f.ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        TZorv *declaracao = dynamic_cast<TZorv *>(fonte);
        const bool anexo = declaracao == nullptr;
        if (anexo && fonte && TColecaoAnexo::ExtensaoAnexoFC().Declaracao)
            declaracao = TColecaoAnexo::ExtensaoAnexoFC().Declaracao(*fonte);
        QString ano;
        QString pfPj = QStringLiteral("A");
        quint8 natureza = 0;
        if (declaracao) {
            ano = declaracao->GetAnoCalendario();
            const quint8 tipo = declaracao->GetContribuinte()->Tipo();
            pfPj = tipo == TipoNiCpf ? QStringLiteral("F") : tipo == TipoNiCnpj ? QStringLiteral("J") : pfPj;
            natureza = static_cast<quint8>(qMax(0, declaracao->GetCodigoNatureza()));
        }
        return CriaColecao<TColecaoCodigoRetencao>(fonte, ano, anexo, pfPj, natureza);
    };
    // The statement collections and the readers of the pending-error check are
    // installed here too, so that they never depend on a static initializer
    // being linked in.
    InstalaFabricaComprovante();
    InstalaAcessoVerificacao();
}

TColecaoZorv::TColecaoZorv()
{
    InstalaFabricasColecoes();
    AbrirBancoComum();
    if (FalhaBancoComum)
        return;
    transacaoPropria_ = std::make_unique<fb::Transaction>();
    TransacaoDeclaracao = transacaoPropria_.get();

    Procedimento = std::make_unique<fb::StoredProc>(ConexaoComum, TransacaoComum.get());
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_ZORV"));
    ConsultaPrincipal->setDatabase(ConexaoComum);
    ConsultaPrincipal->setTransaction(TransacaoComum.get());
    ConsultaPrincipal->setSql(QStringLiteral("Select D.*, R.* from ZORVS D\n"
                                             "LEFT JOIN RESPONSAVEIS R\n"
                                             "ON D.RESP_PF = R.NR_PF\n"
                                             "order by IN_PF_PJ, NR_PF_PJ, AN_RETENCA"));
    ConsultaContagem->setDatabase(ConexaoComum);
    ConsultaContagem->setTransaction(TransacaoComum.get());
    ConsultaContagem->setSql(QStringLiteral("Select count(*) As Total from ZORVs"));
    ConsultaExecucao->setDatabase(ConexaoComum);
    ConsultaExecucao->setTransaction(TransacaoComum.get());
    ConsultaExecucao->setSql(QStringLiteral("DELETE from ZORVS\nWHERE ZORV_DK = :ZORV_DK"));
    try {
        Procedimento->prepare();
        ConsultaPrincipal->prepare();
        ConsultaContagem->prepare();
        ConsultaExecucao->prepare();
    } catch (const fb::Error &e) {
        FalhaBancoComum = true;
        Mostra(e.userMessage(QStringLiteral("Não foi possível abrir a consulta")));
        return;
    }
    ConcluiExclusoes();
    ConcluiAlteracoes();
    DescartaMarcasSuperadas();
    ConcluiImportacoes();
    ConcluiGravacoes();
}

TColecaoZorv::~TColecaoZorv()
{
    // Nothing is committed here: every save of the catalogue commits at its end.
    ProcedimentoDeclaracao.reset();
    TransacaoDeclaracao = nullptr;
}

QString TColecaoZorv::NomeArquivo(const TZorv &declaracao)
{
    return QStringLiteral("ZORV") + QString::number(AnoBanco) + declaracao.GetContribuinte()->GetNi()
        + declaracao.GetAnoCalendario() + QStringLiteral(".FDB");
}

// --- files ------------------------------------------------------------------------------

void TColecaoZorv::PreparaProcedimentoDeclaracao(const QString &nome)
{
    ProcedimentoDeclaracao.reset();
    if (FalhaBancoDeclaracao || !ConexaoDeclaracao || !ConexaoDeclaracao->connected())
        return;
    ProcedimentoDeclaracao = std::make_unique<fb::StoredProc>(nullptr, TransacaoDeclaracao);
    ProcedimentoDeclaracao->setStoredProcName(nome);
    try {
        ProcedimentoDeclaracao->prepare();
    } catch (const fb::Error &e) {
        FalhaBancoDeclaracao = true;
        ProcedimentoDeclaracao.reset();
        Mostra(e.userMessage(QStringLiteral("Não foi possível executar a procedure ") + nome));
    }
}

void TColecaoZorv::AbrirBancoDeclaracao(const QString &nomeArquivo, bool forca)
{
    TColecao::AbrirBancoDeclaracao(nomeArquivo, forca);
    PreparaProcedimentoDeclaracao(QStringLiteral("INCLUI_ATU_ZORV"));
}

void TColecaoZorv::AbrirBancoRenomeado(const QString &nomeArquivo, bool forca)
{
    TColecao::AbrirBancoDeclaracao(nomeArquivo, forca);
    PreparaProcedimentoDeclaracao(QStringLiteral("ATU_ZORV"));
}

// --- browsing and loading -------------------------------------------------------------

void TColecaoZorv::ReabrirConsulta(fb::Dataset *consulta)
{
    if (!consulta)
        return;
    consulta->close();
    AbrirConsulta(consulta);
}

void TColecaoZorv::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &d = *static_cast<TZorv *>(objeto);
    const int chave = consulta->field(kZorvDk).asInt();
    d.SetChaveDeclaracao(QString::number(chave));
    ChaveAtual = chave;
    d.ValidaESetAnoCalendario(Texto(consulta, QStringLiteral("AN_RETENCA")));
    d.SetArquivo(Texto(consulta, QStringLiteral("ARQUIVO")));
    const QString geracao = Texto(consulta, QStringLiteral("IN_GERACAO")).trimmed();
    if (!geracao.isEmpty())
        d.SetCodigoNatureza(geracao.toInt());
    const QString retific = Texto(consulta, QStringLiteral("IN_RETIFIC")).trimmed();
    d.ValidaESetTipoDeclaracao(retific.isEmpty() ? QStringLiteral("O") : retific);
    d.SetSituacaoEspecial(Ligado(consulta, QStringLiteral("IN_ENCERRA")));
    d.SetNumeroDisquetes(consulta->field(QStringLiteral("NR_DISQUETES")).asInt());
    d.SetNumeroEstabelecimentos(consulta->field(QStringLiteral("NR_ESTABES")).asInt());

    TContribuinte &declarante = *d.GetContribuinte();
    const QString tipo = Texto(consulta, QStringLiteral("IN_PF_PJ")).trimmed();
    const QString numero = Texto(consulta, QStringLiteral("NR_PF_PJ")).trimmed();
    const QString nome = Texto(consulta, QStringLiteral("NM_NM_EMPR"));
    if (tipo == QLatin1String("1")) {
        declarante.AtribuiNiSemDV(numero.left(9));
        d.GetNiEstabelecimento()->AtribuiNiSemDV(numero.left(9));
        declarante.Nome().AtribuiNome(nome);
    } else if (tipo == QLatin1String("2")) {
        declarante.AtribuiNiSemDV(numero.left(12));
        declarante.Nome().AtribuiNome(nome);
        d.GetRespCnpj()->AtribuiNiSemDV(Texto(consulta, QStringLiteral("RESP_NO_CNPJ")).trimmed());
        const QString filial = Texto(consulta, QStringLiteral("NR_EST_RESP")).trimmed();
        if (!filial.isEmpty() && filial != QLatin1String("0000"))
            d.GetNiEstabelecimento()->AtribuiNiSemDV(numero.left(8) + filial);
        else
            d.GetNiEstabelecimento()->AtribuiNiSemDV(numero.left(12));
    }
    const fb::Value &natureza = consulta->field(QStringLiteral("IN_NATUREZADECLAR"));
    if (!natureza.isNull())
        d.ValidaESetNatureza(d.Naturezas()->Busca(natureza.asInt()));
    d.SetAdministradorFC(Ligado(consulta, QStringLiteral("IN_ADM_FC")));
    d.SetAdvogado(Ligado(consulta, QStringLiteral("IN_ADVOGADO")));
    d.SetIndicadorPlanoSaude(Ligado(consulta, QStringLiteral("IN_PLANOSAUDE")));
    d.SetIndicadorServicoNotarial(Ligado(consulta, QStringLiteral("IN_SERVICONOTARIAL")));
    d.SetIndicadorCopa(Ligado(consulta, QStringLiteral("IN_COPA")));
    d.NrRecibo()->SetTextoSemValidar(Texto(consulta, QStringLiteral("NR_RECIBO")));
    const QDate evento = consulta->field(QStringLiteral("DATA_EVENTO")).asDate();
    d.SetDataEvento(evento.isValid() ? evento.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("30/12/1899"));
    d.SetTipoEvento(static_cast<qint16>(consulta->field(QStringLiteral("TIPO_EVENTO")).asInt()));
    d.SetIndicadorRemessa(LigadoSN(consulta, QStringLiteral("IN_REMESSA")));
    d.SetIndicadorLucrosDividendos(LigadoSN(consulta, QStringLiteral("IN_LUCDIV")));
    d.SetIndicadorPagamentoTitular(LigadoSN(consulta, QStringLiteral("IN_PAGTITMIC")));
    d.SetIndicadorOstensivo(LigadoSN(consulta, QStringLiteral("IN_OSTENSIVO")));
    AtribuiResponsavel(*d.GetResponsavel(), consulta);
    d.SetDataGeracao(consulta->field(QStringLiteral("DATA_GERA")).asDateTimeValue());
    CarregaResumosDe(d);
    AtualizaDeducoesDe(d);
}

// --- transactions ------------------------------------------------------------------------

bool TColecaoZorv::TransacaoCatalogo(fb::Transaction *t, bool comum, const std::function<void(fb::Transaction &)> &acao,
                                     bool commit)
{
    if (!t || !t->active())
        return true;
    try {
        acao(*t);
        return true;
    } catch (const fb::Error &e) {
        QString texto;
        if (commit)
            texto = e.userMessage(comum ? QStringLiteral("Não foi possível salvar as alterações no banco Zorv")
                                        : QStringLiteral("Não foi possível salvar as alterações"));
        else
            texto = e.userMessage([](const QString &t) { return TErro::FormataMensagem(304, t); });
        Mostra(texto);
        (comum ? FalhaBancoComum : FalhaBancoDeclaracao) = true;
        return false;
    }
}

void TColecaoZorv::Commit(const fb::CommitKey &chave)
{
    const auto commit = [&chave](fb::Transaction &t) { t.commit(chave); };
    TransacaoCatalogo(TransacaoComum.get(), true, commit, true);
    TransacaoCatalogo(TransacaoDeclaracao, false, commit, true);
}

void TColecaoZorv::CommitRetaining(const fb::CommitKey &chave)
{
    const auto commit = [&chave](fb::Transaction &t) { t.commitRetaining(chave); };
    TransacaoCatalogo(TransacaoComum.get(), true, commit, true);
    TransacaoCatalogo(TransacaoDeclaracao, false, commit, true);
}

void TColecaoZorv::Rollback()
{
    TransacaoCatalogo(TransacaoComum.get(), true, [](fb::Transaction &t) { t.rollback(); }, false);
    TransacaoCatalogo(TransacaoDeclaracao, false, [](fb::Transaction &t) { t.rollback(); }, false);
}

void TColecaoZorv::RollbackRetaining()
{
    TransacaoCatalogo(TransacaoComum.get(), true, [](fb::Transaction &t) { t.rollbackRetaining(); }, false);
    TransacaoCatalogo(TransacaoDeclaracao, false, [](fb::Transaction &t) { t.rollbackRetaining(); }, false);
}

void TColecaoZorv::EncerraSemGravar(fb::Transaction *t, bool comum)
{
    if (!t || !t->active())
        return;
    PendenteDesfeito(*t);
    TransacaoCatalogo(t, comum, [](fb::Transaction &t) { t.rollback(); }, false);
}

void TColecaoZorv::IniciaTransacao()
{
    // Inside an open save its earlier writes are the same piece of work.
    if (TGravacao::Aberta(TransacaoDeclaracao))
        return;
    const auto inicia = [this](fb::Transaction *t, bool &falha) {
        if (t->active()) {
            // Nothing left open before is stored by a new piece of work.
            if (PendenteDesfeito(*t))
                TransacaoCatalogo(t, t == TransacaoComum.get(), [](fb::Transaction &t) { t.rollbackRetaining(); }, false);
            return;
        }
        try {
            t->start();
        } catch (const fb::Error &e) {
            Mostra(e.userMessage([](const QString &t) { return TErro::FormataMensagem(305, t); }));
            falha = true;
        }
    };
    if (TransacaoComum)
        inicia(TransacaoComum.get(), FalhaBancoComum);
    if (TransacaoDeclaracao && TransacaoDeclaracao->defaultDatabase()
        && TransacaoDeclaracao->defaultDatabase()->connected())
        inicia(TransacaoDeclaracao, FalhaBancoDeclaracao);
}

// --- the catalogue ------------------------------------------------------------------------

bool TColecaoZorv::LocalizaIdentidade(const QString &tipo, const QString &ni, const QString &ano, int opcoes)
{
    return ConsultaPrincipal->locate(kIdentidade, {fb::Value(tipo), fb::Value(ni), fb::Value(ano)}, opcoes);
}

bool TColecaoZorv::LocalizaDeclaracao(TZorv &declaracao)
{
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    if (!declaracao.GetChaveDeclaracao().isEmpty())
        return ConsultaPrincipal->locate(kZorvDk, {fb::Value(declaracao.GetChaveDeclaracao().toInt())});
    TContribuinte &declarante = *declaracao.GetContribuinte();
    const auto preencheNome = [&] {
        if (declarante.Nome().Nome().isEmpty())
            declarante.Nome().AtribuiNome(Texto(ConsultaPrincipal.get(), QStringLiteral("NM_NM_EMPR")));
    };
    if (LocalizaIdentidade(TipoTexto(declaracao), Ni(declaracao), declaracao.GetAnoCalendario())) {
        preencheNome();
        return true;
    }
    if (ConsultaPrincipal->locate(QStringLiteral("IN_PF_PJ;NR_PF_PJ"),
                                  {fb::Value(TipoTexto(declaracao)), fb::Value(Ni(declaracao))}))
        preencheNome();
    return false;
}

void TColecaoZorv::RecusaExistente(TZorv &declaracao)
{
    const QString argumentos
        = declaracao.GetContribuinte()->GetNiFormatado() + QLatin1Char(';') + declaracao.GetAnoCalendario();
    throw EColecaoError::Create(declaracao.GetContribuinte()->Tipo() == TipoNiCnpj ? 46 : 47, argumentos);
}

bool TColecaoZorv::NovaDeclaracao(TZorv &declaracao)
{
    if (LocalizaDeclaracao(declaracao))
        RecusaExistente(declaracao);
    const QString nome = NomeArquivo(declaracao);
    TNomeLiberado liberado;
    if (!LiberaNomeNovo(nome, liberado))
        return false;
    // A file put aside for the new one goes back under its name when the new
    // file could not be made: nothing took its place.
    const auto devolve = [&liberado] {
        return !liberado.guardado.isEmpty() && !QFile::exists(liberado.caminho)
            && RenomeiaNoDisco(liberado.guardado, liberado.caminho);
    };
    const QString marca = AppPaths::join(AppPaths::dataDir(), nome) + kSufixoCriacao;
    if (!GravaMarca(marca)) {
        const int erro = errno;
        devolve();
        Mostra(QStringLiteral("Não foi possível criar a declaração. ") + errosistema::CausaGravacao(erro, AppPaths::dataDir()));
        return false;
    }
    AbrirBancoDeclaracao(nome, true);
    if (FalhaBancoDeclaracao) {
        if (devolve())
            RemoveNoDisco(marca);
        else if (!liberado.aviso.isEmpty())
            Mostra(liberado.aviso);
        return false;
    }
    if (!liberado.aviso.isEmpty())
        Mostra(liberado.aviso);
    GravaDeclaracao(declaracao);
    if (!FalhaBancoDeclaracao && !FalhaBancoComum)
        RemoveNoDisco(marca);
    TResumo *resumoDeclaracao = declaracao.GetResumoDeclaracao();
    TResumo *resumo = declaracao.GetResumo();
    resumoDeclaracao->Zera();
    resumoDeclaracao->SetOk(1);
    resumo->Zera();
    resumo->SetOk(1);
    if (TColecaoResumo *resumos = declaracao.GetColecaoResumo())
        resumos->Grava(*resumo);
    return !FalhaBancoDeclaracao && !FalhaBancoComum;
}

bool TColecaoZorv::AbrirDeclaracao(TZorv &declaracao)
{
    if (!LocalizaDeclaracao(declaracao))
        return false;
    // Checked before anything reads the file (loading the declaration does).
    const QString arquivo = Texto(ConsultaPrincipal.get(), QStringLiteral("ARQUIVO"));
    // Its row here may be behind the file's, which an import wrote: opening
    // it would bring the file in step with this row and undo the import,
    // which the next start lists as the file says.
    const QString doArquivo = AppPaths::findNoCase(AppPaths::dataDir(), arquivo.isEmpty() ? NomeArquivo(declaracao) : arquivo);
    if (InclusaoPendente(doArquivo)) {
        Mostra(QStringLiteral("A declaração do arquivo ") + doArquivo
               + QStringLiteral(" não pode ser aberta agora: uma importação dela foi interrompida, e a lista de "
                                "declarações só a acompanha quando o programa é aberto novamente. Nada foi alterado. "
                                "Feche o programa e abra-o novamente; depois abra a declaração."));
        return false;
    }
    if (!ArquivoIntegro(arquivo.isEmpty() ? NomeArquivo(declaracao) : arquivo))
        return false;
    // Whether the file is there is known before loading, which may attach it
    // (and make it from the template) through the declaration's collections.
    // A file that is there must be this declaration's before anything
    // attaches it: the declaration connection sets what a declaration file
    // must be (forced writes, the staging index) and upgrades an older file.
    const QString caminho = AppPaths::findNoCase(AppPaths::dataDir(), NomeArquivo(declaracao));
    bool existia = QFile::exists(caminho);
    const QString marca = caminho + kSufixoCriacao;
    if (existia && QFile::exists(marca)) {
        TErros erros;
        TZorv dono;
        dono.SetErros(&erros);
        existia = ExaminaArquivo(caminho, dono) != TConteudo::Vazio;
    }
    if (existia && !ArquivoDoDeclarante(IdentidadeDoCatalogo(), caminho))
        return DesisteDoArquivo();
    QStringList doCatalogo;
    for (const QString &coluna : ColunasSeguidas())
        doCatalogo << ValorSeguido(coluna, ConsultaPrincipal->field(coluna));
    declaracao.LiberaColecoes();
    CarregaObjeto(&declaracao, ConsultaPrincipal.get());
    AbrirBancoDeclaracao(NomeArquivo(declaracao), false);
    // A file the engine could not read (its failure was shown) is not open:
    // the caller must not show the declaration.
    if (FalhaBancoDeclaracao || !ConexaoDeclaracao || !ConexaoDeclaracao->connected())
        return DesisteDoArquivo();
    // A file made now from the template takes its declarant's row, as a new
    // declaration's does.
    if (!existia) {
        if (!GravaDonoDoArquivo(declaracao))
            return DesisteDoArquivo();
        RemoveNoDisco(marca);
        return true;
    }
    if (QFile::exists(marca))
        RemoveNoDisco(marca);
    return AcompanhaCatalogo(declaracao, doCatalogo) || DesisteDoArquivo();
}

TColecaoZorv::TIdentidade TColecaoZorv::IdentidadeDoCatalogo() const
{
    // As loading the row makes the declarant: a CPF's 9 digits, a CNPJ's 12.
    const fb::Dataset *d = ConsultaPrincipal.get();
    TIdentidade id;
    id.tipo = Texto(d, QStringLiteral("IN_PF_PJ")).trimmed();
    const QString numero = Texto(d, QStringLiteral("NR_PF_PJ")).trimmed();
    id.ni = id.tipo == QLatin1String("1") ? numero.left(9) : id.tipo == QLatin1String("2") ? numero.left(12) : numero;
    id.ano = Texto(d, QStringLiteral("AN_RETENCA")).trimmed();
    return id;
}

bool TColecaoZorv::DesisteDoArquivo()
{
    ProcedimentoDeclaracao.reset();
    if (TransacaoDeclaracao && TransacaoDeclaracao->active())
        TransacaoDeclaracao->end();
    TColecao::FechaBancoDeclaracao();
    // Told already; nothing of the file stays attached, so the next
    // declaration opens as if this one had not been tried.
    FalhaBancoDeclaracao = false;
    return false;
}

bool TColecaoZorv::GravaDonoDoArquivo(TZorv &declaracao)
{
    if (!ProcedimentoDeclaracao)
        return false;
    TGravacao gravacao(*this);
    ParametrosDeclaracao(declaracao);
    if (!ExecutaProcedure(ProcedimentoDeclaracao.get()))
        return false;
    gravacao.Conclui();
    return !FalhaBancoDeclaracao;
}

namespace {

// "CPF 123.456.789-09", "CNPJ 11.222.333/0001-81": a number that is not valid
// for its kind (a file's row may hold anything) stands as it was read.
QString DeclaranteFormatado(const QString &tipo, const QString &niSemDV, const QString &ano)
{
    QString numero = niSemDV;
    if (tipo == QLatin1String("1")) {
        QString completo = niSemDV + TCpf::CalculaDV(niSemDV);
        if (niSemDV.size() == 9 && TCpf::ValidaCpf(completo, false) == 0) {
            TCpf::FormataCpf(completo);
            numero = completo;
        }
    } else if (tipo == QLatin1String("2")) {
        QString completo = niSemDV + TCnpj::CalculaDV(niSemDV);
        if (niSemDV.size() == 12 && TCnpj::ValidaCnpj(completo, false, false) == 0) {
            TCnpj::FormataCnpj(completo);
            numero = completo;
        }
    }
    const QString kind = tipo == QLatin1String("1") ? QStringLiteral("CPF ")
        : tipo == QLatin1String("2")               ? QStringLiteral("CNPJ ")
                                                   : QStringLiteral("declarante ");
    return kind + numero + QStringLiteral(", ano-calendário ") + ano;
}

} // namespace

QString TColecaoZorv::RecusaDoArquivo(const QString &arquivo, const TIdentidade &doArquivo, const TIdentidade &esperada)
{
    if (doArquivo.tipo == esperada.tipo && doArquivo.ni == esperada.ni && doArquivo.ano == esperada.ano)
        return QString();
    const QString declaracao = DeclaranteFormatado(esperada.tipo, esperada.ni, esperada.ano);
    const QString restaure = QStringLiteral(" Restaure a cópia de segurança desta declaração pela opção "
                                            "Ferramentas/Cópia de segurança/Restaurar.");
    if (doArquivo.ni.isEmpty())
        return QStringLiteral("O arquivo da declaração ") + arquivo
            + QStringLiteral(" não contém os dados de declarante nenhum e não pode ser aberto como a declaração do ")
            + declaracao + QLatin1Char('.') + restaure;
    return QStringLiteral("O arquivo da declaração ") + arquivo + QStringLiteral(" pertence à declaração do ")
        + DeclaranteFormatado(doArquivo.tipo, doArquivo.ni, doArquivo.ano) + QStringLiteral(" e não à declaração do ")
        + declaracao + QStringLiteral(". O arquivo não foi aberto.") + restaure;
}

bool TColecaoZorv::ArquivoDoDeclarante(const TIdentidade &esperada, const QString &arquivo)
{
    // The file's own row names its declarant: a file copied over this one's
    // name (another company's, the template, an old backup of another
    // declaration) must not be shown, and later saved, as this declaration.
    // It is read through a connection of its own, which writes nothing.
    TIdentidade doArquivo;
    bool lido = false;
    try {
        const std::unique_ptr<fb::Database> banco = ConexaoAvulsa(arquivo);
        {
            fb::Transaction t(banco.get(), {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                            QStringLiteral("nowait"), QStringLiteral("read")});
            fb::Statement q(banco.get(), &t);
            q.setSql(QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, AN_RETENCA FROM ZORVS WHERE ZORV_DK = 1"));
            q.open();
            if (!q.eof()) {
                doArquivo.tipo = q.field(QStringLiteral("IN_PF_PJ")).asString().trimmed();
                doArquivo.ni = q.field(QStringLiteral("NR_PF_PJ")).asString().trimmed();
                doArquivo.ano = q.field(QStringLiteral("AN_RETENCA")).asString().trimmed();
            }
            q.close();
            t.end();
        }
        banco->disconnect();
        lido = true;
    } catch (const fb::Error &e) {
        qWarning("%s: %s", qPrintable(arquivo), qPrintable(e.text()));
    }
    if (!lido) {
        MostraDanificado(arquivo, false);
        return false;
    }
    const QString recusa = RecusaDoArquivo(arquivo, doArquivo, esperada);
    if (recusa.isEmpty())
        return true;
    Mostra(recusa);
    return false;
}

bool TColecaoZorv::ArquivoIntegro(const QString &nomeArquivo)
{
    // A cut file (a full disk, a copy that stopped) would open and lose its
    // missing pages only when they are read: the user is sent to the repair
    // before anything is stored in it. A missing file is the connection's
    // business (a new declaration makes it).
    const QString arquivo = AppPaths::findNoCase(AppPaths::dataDir(), nomeArquivo);
    QString detalhe;
    const fb::Database::FileState estado = fb::Database::checkFile(arquivo, &detalhe);
    if (estado == fb::Database::FileState::Ok || estado == fb::Database::FileState::Missing)
        return true;
    qWarning("%s: %s", qPrintable(arquivo), qPrintable(detalhe));
    MostraDanificado(arquivo, estado == fb::Database::FileState::Truncated);
    return false;
}

void TColecaoZorv::MostraDanificado(const QString &arquivo, bool incompleto)
{
    Mostra(QStringLiteral("O arquivo da declaração ") + arquivo +
           (incompleto ? QStringLiteral(" está incompleto (danificado)") : QStringLiteral(" está danificado")) +
           QStringLiteral(" e não pode ser aberto. Utilize a opção \"Verificação de consistência do banco de dados\" "
                          "do menu Ferramentas para tentar recuperá-lo, ou restaure a última cópia de segurança."));
}

bool TColecaoZorv::ReabrirDeclaracao(TZorv &declaracao)
{
    if (TransacaoDeclaracao && TransacaoDeclaracao->active()) {
        try {
            TransacaoDeclaracao->rollback();
        } catch (const fb::Error &) {
            // The handle is released anyway.
        }
    }
    ConexaoDeclaracao = nullptr;
    return AbrirDeclaracao(declaracao);
}

void TColecaoZorv::ParametrosComum(TZorv &d, const QString &arquivo, bool naturezaDeCpf)
{
    fb::StoredProc &p = *Procedimento;
    if (d.GetChaveDeclaracao().isEmpty())
        p.setNull(kZorvDk);
    else
        p.setParam(kZorvDk, d.GetChaveDeclaracao().toInt());
    ParametrosComuns(p, d);
    p.setParam(QStringLiteral("SCP"), d.IndicadorOstensivo() ? QStringLiteral("T") : QStringLiteral("F"));
    p.setParam(QStringLiteral("IN_NATUREZADECLAR"), naturezaDeCpf && EhCpf(d) ? 9 : d.GetCodigoNatureza());
    // The person as the declaration's own file keeps it: a CPF not yet
    // named is held by neither, so that the list of declarations and the
    // file never tell two stories of one declaration.
    ParametrosResponsavel(p, *d.GetResponsavel(), ResponsavelValido(*d.GetResponsavel()));
    p.setParam(QStringLiteral("ARQUIVO"), arquivo);
}

void TColecaoZorv::ParametrosDeclaracao(TZorv &d)
{
    fb::StoredProc &p = *ProcedimentoDeclaracao;
    if (p.storedProcName() == QLatin1String("ATU_ZORV")) {
        p.setParam(QStringLiteral("AN_RETENCA"), d.GetAnoCalendario());
        p.setParam(QStringLiteral("IN_PF_PJ"), TipoTexto(d));
        p.setParam(QStringLiteral("NR_PF_PJ"), Ni(d));
        p.setParam(QStringLiteral("NM_NM_EMPR"), d.GetContribuinte()->Nome().Nome());
        return;
    }
    ParametrosComuns(p, d);
    p.setParam(QStringLiteral("IN_TIPO"), 0);
    p.setParam(QStringLiteral("IN_NATUREZADECLAR"), d.GetCodigoNatureza());
    ParametrosResponsavel(p, *d.GetResponsavel(), ResponsavelValido(*d.GetResponsavel()));
}

void TColecaoZorv::GravaDeclaracao(TZorv &declaracao)
{
    if (declaracao.GetAnoCalendario().isEmpty() || !Procedimento)
        return;
    const QString nome = NomeArquivo(declaracao);
    const bool renomeia = !declaracao.Arquivo().isEmpty() && nome != declaracao.Arquivo().toUpper();
    if (renomeia) {
        // A new declarant number or year must not name a declaration that
        // exists already: its catalogue row would clash, and its file would be
        // taken over, then replaced by the old file when the renaming completes.
        const QString existente = AppPaths::findNoCase(AppPaths::dataDir(), nome);
        bool outraLinha = false;
        if (ConsultaPrincipal->active() || AbrirConsulta(ConsultaPrincipal.get())) {
            ConsultaPrincipal->close(); // what is catalogued now
            if (AbrirConsulta(ConsultaPrincipal.get())
                && LocalizaIdentidade(TipoTexto(declaracao), Ni(declaracao), declaracao.GetAnoCalendario()))
                outraLinha = ConsultaPrincipal->field(kZorvDk).asString() != declaracao.GetChaveDeclaracao();
        }
        if (QFile::exists(existente) || outraLinha)
            RecusaExistente(declaracao);
    }

    ParametrosComum(declaracao, nome, true);
    // Two saves, one per database: the catalogue row, then the file's own
    // row. The first one's commit decides the save; the mark beside the file
    // stands for its row until the second one's commit.
    std::optional<TGravacao> catalogo(std::in_place, *this, true);
    if (!ExecutaProcedure(Procedimento.get()))
        return;
    EtapaGravacao(TEtapaGravacao::CatalogoEscrito);
    const int chave = Procedimento->param(QStringLiteral("ZORV_DK_OUT")).asInt();
    ConsultaPrincipal->close();
    Contagem = -1;

    const QString arquivo = declaracao.Arquivo();
    const QString arquivoAnterior = declaracao.ArquivoAnterior();
    const bool renomear = declaracao.RenomearArquivo();
    if (renomeia) {
        declaracao.SetArquivoAnterior(declaracao.Arquivo());
        declaracao.SetArquivo(nome);
        declaracao.SetRenomearArquivo(true);
        AbrirBancoRenomeado(nome, false);
    } else {
        AbrirBancoDeclaracao(nome, false);
    }
    if (FalhaBancoDeclaracao) {
        // No file for the row: the catalogue keeps the row as it was (the
        // save goes unfinished), so that it still names the file that holds the data.
        catalogo.reset();
        declaracao.SetArquivo(arquivo);
        declaracao.SetArquivoAnterior(arquivoAnterior);
        declaracao.SetRenomearArquivo(renomear);
        return;
    }
    const QString marca = ConexaoDeclaracao ? ConexaoDeclaracao->databaseName() + kSufixoGravacao : QString();
    const bool marcada = !marca.isEmpty() && GravaMarca(marca);
    if (!marca.isEmpty() && !marcada) // the next opening still brings the file's row in step
        qWarning("%s: %s", qPrintable(marca), qPrintable(errosistema::CausaGravacao(errno, AppPaths::dataDir())));
    EtapaGravacao(TEtapaGravacao::MarcaEscrita);
    // The catalogue row is stored first, on its own: the mark stands for the
    // file's row until that one is stored too.
    const bool confirmado = catalogo->Conclui();
    catalogo.reset();
    if (!confirmado)
        return;
    EtapaGravacao(TEtapaGravacao::Catalogo);
    declaracao.SetChaveDeclaracao(QString::number(chave));
    declaracao.SetChaveFonte(QStringLiteral("1"));
    if (!ProcedimentoDeclaracao)
        return;
    TGravacao doArquivo(*this);
    ParametrosDeclaracao(declaracao);
    if (ExecutaProcedure(ProcedimentoDeclaracao.get())) {
        EtapaGravacao(TEtapaGravacao::ArquivoEscrito);
        doArquivo.Conclui();
        EtapaGravacao(TEtapaGravacao::Arquivo);
        if (marcada && !FalhaBancoDeclaracao)
            RemoveNoDisco(marca);
    }
}

void TColecaoZorv::GravaBancoComum(TZorv &declaracao)
{
    if (!Procedimento)
        return;
    ParametrosComum(declaracao, declaracao.Arquivo(), false);
    ConsultaPrincipal->close(); // look in what is catalogued now
    if (LocalizaDeclaracao(declaracao))
        Procedimento->setParam(kZorvDk, ConsultaPrincipal->field(kZorvDk).asInt());
    TGravacao gravacao(*this);
    if (ExecutaProcedure(Procedimento.get())) {
        declaracao.SetChaveDeclaracao(QString::number(Procedimento->param(QStringLiteral("ZORV_DK_OUT")).asInt()));
        gravacao.Conclui();
    }
    ConsultaPrincipal->close();
    Contagem = -1;
}

namespace {

// A declaration file on its way out takes this name beside its own before
// its catalogue row's deletion is committed, and is removed after it.
const QString kSufixoExclusao = QStringLiteral(".EXCLUIDA");

// The rename is on the disk before the commit that follows it.
bool RenomeiaNoDisco(const QString &de, const QString &para)
{
    if (!QFile::rename(de, para))
        return false;
    const int pasta = ::open(QFile::encodeName(QFileInfo(para).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
    return true;
}

} // namespace

std::function<void(TColecaoZorv::TEtapaExclusao)> &TColecaoZorv::AposEtapaExclusao()
{
    return Etapas<TEtapaExclusao>::Observador();
}

void TColecaoZorv::EtapaExclusao(TEtapaExclusao etapa)
{
    Etapas<TEtapaExclusao>::Avisa(etapa);
}

void TColecaoZorv::ExcluiDeclaracao(TZorv &declaracao)
{
    // A deletion is a save of its own: the catalogue row goes at its end.
    TGravacao exclusao(*this);
    ConsultaExecucao->setParam(kZorvDk, declaracao.GetChaveDeclaracao().toInt());
    if (!ExecutaConsulta(ConsultaExecucao.get()))
        return;
    EtapaExclusao(TEtapaExclusao::Linha);
    ConsultaPrincipal->close();
    Contagem = -1;
    // The file leaves its name before the row goes for good, and goes after
    // it: a process ended in between leaves either the row with the file
    // under the other name (the next start gives it its name back) or that
    // file without a row (the next start removes it), never a row whose file
    // is gone, which would open as an empty declaration.
    const QString arquivo = AppPaths::findNoCase(AppPaths::dataDir(), declaracao.Arquivo());
    QString retirado;
    if (!declaracao.Arquivo().isEmpty() && QFile::exists(arquivo)) {
        if (ConexaoDeclaracao && ConexaoDeclaracao->connected()) {
            // Its own transaction ends with the connection, storing nothing.
            EncerraSemGravar(TransacaoDeclaracao, false);
            TColecao::FechaBancoDeclaracao();
        }
        retirado = arquivo + kSufixoExclusao;
        QFile::remove(retirado);
        if (!RenomeiaNoDisco(arquivo, retirado))
            throw EColecaoError::Create(98, declaracao.GetContribuinte()->GetNiFormatado());
        EtapaExclusao(TEtapaExclusao::Arquivo);
    }
    exclusao.Conclui();
    if (FalhaBancoComum) {
        // The row stays (its commit failed, and was told): so does its file.
        if (!retirado.isEmpty())
            RenomeiaNoDisco(retirado, arquivo);
        return;
    }
    EtapaExclusao(TEtapaExclusao::Confirmada);
    // A file that cannot be removed now goes at the next start.
    if (!retirado.isEmpty() && QFile::remove(retirado))
        EtapaExclusao(TEtapaExclusao::Removido);
}

void TColecaoZorv::ConcluiExclusoes()
{
    // The files of deletions that a process ended in the middle of: the one
    // whose row was not deleted for good takes its name back; the others go.
    const QDir dados(AppPaths::dataDir());
    const QStringList retirados
        = dados.entryList({QStringLiteral("*") + kSufixoExclusao}, QDir::Files | QDir::Hidden, QDir::Name);
    if (retirados.isEmpty())
        return;
    QStringList catalogados;
    try {
        fb::Transaction t(ConexaoComum, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                         QStringLiteral("nowait"), QStringLiteral("read")});
        fb::Statement q(ConexaoComum, &t);
        q.setSql(QStringLiteral("SELECT ARQUIVO FROM ZORVS"));
        for (q.open(); !q.eof(); q.next())
            catalogados << q.field(0).asString().trimmed().toUpper();
        q.close();
        t.end();
    } catch (const fb::Error &e) {
        // Left for the next start: a file is not removed on a guess.
        qWarning("%s", qPrintable(e.text()));
        return;
    }
    for (const QString &nome : retirados) {
        const QString proprio = nome.left(nome.size() - kSufixoExclusao.size());
        const QString caminho = dados.filePath(nome);
        if (catalogados.contains(proprio.toUpper()) && !QFile::exists(dados.filePath(proprio)))
            RenomeiaNoDisco(caminho, dados.filePath(proprio));
        else
            QFile::remove(caminho);
    }
}

// --- the head-office alteration ----------------------------------------------------------

namespace {

// The journal of an alteration lies beside the declaration's file under its
// former name: the number and the file name it goes from and to. It is on the
// disk, whole, before the first step and goes after the last.
const QString kSufixoAlteracao = QStringLiteral(".ALTERACAO");
const QString kSufixoTrabalho = QStringLiteral(".gravando");

struct TDiarioAlteracao {
    int chave = 0;
    QString anterior, novo;               // the declarant's number as the rows hold it
    QString arquivoAnterior, arquivoNovo; // names in the data folder
};

void SincronizaPasta(const QString &caminho)
{
    const int pasta = ::open(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
}

// Written under a work name, flushed, then given its name: a journal is
// whole or absent. Answers 0 or the system's error number.
int GravaDiario(const QString &caminho, const TDiarioAlteracao &d)
{
    const QByteArray texto = QStringLiteral("CHAVE=%1\nANTERIOR=%2\nNOVO=%3\nARQUIVO_ANTERIOR=%4\nARQUIVO_NOVO=%5\n")
                                 .arg(d.chave)
                                 .arg(d.anterior, d.novo, d.arquivoAnterior, d.arquivoNovo)
                                 .toUtf8();
    const QString trabalho = caminho + kSufixoTrabalho;
    const int fd = ::open(QFile::encodeName(trabalho).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int erro = 0;
    if (::write(fd, texto.constData(), size_t(texto.size())) != texto.size() || ::fsync(fd) != 0)
        erro = errno ? errno : EIO;
    if (::close(fd) != 0 && !erro)
        erro = errno;
    if (!erro && ::rename(QFile::encodeName(trabalho).constData(), QFile::encodeName(caminho).constData()) != 0)
        erro = errno;
    if (erro) {
        QFile::remove(trabalho);
        return erro;
    }
    SincronizaPasta(caminho);
    return 0;
}

std::optional<TDiarioAlteracao> LeDiario(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QMap<QString, QString> valores;
    for (const QByteArray &linha : arquivo.readAll().split('\n')) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0)
            valores.insert(QString::fromUtf8(linha.left(igual)), QString::fromUtf8(linha.mid(igual + 1)).trimmed());
    }
    TDiarioAlteracao d;
    bool numero = false;
    d.chave = valores.value(QStringLiteral("CHAVE")).toInt(&numero);
    d.anterior = valores.value(QStringLiteral("ANTERIOR"));
    d.novo = valores.value(QStringLiteral("NOVO"));
    d.arquivoAnterior = valores.value(QStringLiteral("ARQUIVO_ANTERIOR"));
    d.arquivoNovo = valores.value(QStringLiteral("ARQUIVO_NOVO"));
    if (!numero || d.anterior.isEmpty() || d.novo.isEmpty() || d.arquivoAnterior.isEmpty() || d.arquivoNovo.isEmpty())
        return std::nullopt;
    return d;
}

void RemoveNoDisco(const QString &caminho)
{
    if (QFile::remove(caminho))
        SincronizaPasta(caminho);
}

// The declarant number of the file's own row, read through a connection of
// its own that writes nothing; none when the file cannot be read.
std::optional<QString> NiDoArquivo(const QString &arquivo)
{
    try {
        const std::unique_ptr<fb::Database> banco = TColecao::ConexaoAvulsa(arquivo);
        QString ni;
        {
            fb::Transaction t(banco.get(), {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                            QStringLiteral("nowait"), QStringLiteral("read")});
            fb::Statement q(banco.get(), &t);
            q.setSql(QStringLiteral("SELECT NR_PF_PJ FROM ZORVS WHERE ZORV_DK = 1"));
            q.open();
            if (!q.eof())
                ni = q.field(0).asString().trimmed();
            q.close();
            t.end();
        }
        banco->disconnect();
        return ni;
    } catch (const fb::Error &e) {
        qWarning("%s: %s", qPrintable(arquivo), qPrintable(e.text()));
        return std::nullopt;
    }
}

} // namespace

std::function<void(TColecaoZorv::TEtapaAlteracao)> &TColecaoZorv::AposEtapaAlteracao()
{
    return Etapas<TEtapaAlteracao>::Observador();
}

void TColecaoZorv::EtapaAlteracao(TEtapaAlteracao etapa)
{
    Etapas<TEtapaAlteracao>::Avisa(etapa);
}

bool TColecaoZorv::GravaDonoEm(const QString &nomeArquivo, TZorv &declaracao, bool completo)
{
    if (completo)
        AbrirBancoDeclaracao(nomeArquivo, false);
    else
        AbrirBancoRenomeado(nomeArquivo, false);
    if (FalhaBancoDeclaracao || !ConexaoDeclaracao || !ConexaoDeclaracao->connected())
        return DesisteDoArquivo();
    if (!GravaDonoDoArquivo(declaracao))
        return DesisteDoArquivo();
    ProcedimentoDeclaracao.reset();
    TColecao::FechaBancoDeclaracao();
    return true;
}

bool TColecaoZorv::AtualizaLinhaCatalogo(int chave, const QString &niSemDV, const QString &arquivo)
{
    if (FalhaBancoComum || !ConexaoComum)
        return false;
    try {
        // The number change's own step, committed here: a commit that fails
        // is told, never taken for the row changed.
        fb::WholeOperation troca(ConexaoComum, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                                QStringLiteral("nowait")});
        fb::Statement atualiza(ConexaoComum, &troca.transaction());
        atualiza.setSql(QStringLiteral("UPDATE ZORVS SET NR_PF_PJ = :NR, ARQUIVO = :ARQUIVO WHERE ZORV_DK = :CHAVE"));
        atualiza.setParam(QStringLiteral("NR"), niSemDV);
        atualiza.setParam(QStringLiteral("ARQUIVO"), arquivo);
        atualiza.setParam(QStringLiteral("CHAVE"), chave);
        atualiza.execute();
        troca.commit();
    } catch (const fb::Error &e) {
        qWarning("%s", qPrintable(e.text()));
        Mostra(e.userMessage(QStringLiteral("Não foi possível salvar as alterações no banco Zorv")));
        return false;
    }
    // The catalogue's own transaction sees the row as it is now from its next start.
    ConsultaPrincipal->close();
    Contagem = -1;
    EncerraSemGravar(TransacaoComum.get(), true);
    return true;
}

bool TColecaoZorv::AlteraNumero(TZorv &declaracao, const QString &anterior)
{
    TContribuinte &declarante = *declaracao.GetContribuinte();
    const QString novo = declarante.GetNi();
    const QString dados = AppPaths::dataDir();
    const QString nomeNovo = NomeArquivo(declaracao);
    const int chave = declaracao.GetChaveDeclaracao().toInt();
    declarante.SetNi(anterior);
    const QString niAnterior = Ni(declaracao);
    const QString nomeAnterior = declaracao.Arquivo().trimmed().isEmpty() ? NomeArquivo(declaracao)
                                                                         : declaracao.Arquivo().trimmed();
    declarante.SetNi(novo);

    // The new number must not name a declaration that exists already: its
    // catalogue row would clash, and its file would be replaced.
    ConsultaPrincipal->close(); // what is catalogued now
    bool outraLinha = false;
    if (AbrirConsulta(ConsultaPrincipal.get())
        && LocalizaIdentidade(TipoTexto(declaracao), Ni(declaracao), declaracao.GetAnoCalendario()))
        outraLinha = ConsultaPrincipal->field(kZorvDk).asInt() != chave;
    if (outraLinha || QFile::exists(AppPaths::findNoCase(dados, nomeNovo)))
        RecusaExistente(declaracao);
    const QString caminhoAnterior = AppPaths::findNoCase(dados, nomeAnterior);
    const QString caminhoNovo = AppPaths::join(dados, nomeNovo);
    if (!QFile::exists(caminhoAnterior)) {
        Mostra(QStringLiteral("O arquivo da declaração ") + caminhoAnterior
               + QStringLiteral(" não foi encontrado e a declaração não foi alterada. Restaure a cópia de segurança "
                                "desta declaração pela opção Ferramentas/Cópia de segurança/Restaurar e tente novamente."));
        return false;
    }
    // The file is not attached while its row and its name change.
    if (ConexaoDeclaracao && ConexaoDeclaracao->connected()) {
        EncerraSemGravar(TransacaoDeclaracao, false);
        TColecao::FechaBancoDeclaracao();
    }

    const QString caminhoDiario = caminhoAnterior + kSufixoAlteracao;
    const TDiarioAlteracao diario{chave, niAnterior, Ni(declaracao), QFileInfo(caminhoAnterior).fileName(), nomeNovo};
    if (const int erro = GravaDiario(caminhoDiario, diario)) {
        Mostra(QStringLiteral("A declaração não foi alterada. ") + errosistema::CausaGravacao(erro, dados));
        return false;
    }
    EtapaAlteracao(TEtapaAlteracao::Diario);
    // A step that fails puts back what the ones before it did; what cannot be
    // put back now is left to the journal, which the next start follows.
    const auto desfaz = [&](bool renomeado) {
        bool desfeito = !renomeado || RenomeiaNoDisco(caminhoNovo, caminhoAnterior);
        if (desfeito) {
            declarante.SetNi(anterior);
            desfeito = GravaDonoEm(diario.arquivoAnterior, declaracao);
            declarante.SetNi(novo);
        }
        if (desfeito)
            RemoveNoDisco(caminhoDiario);
        return false;
    };
    // The file's own row first: the journal and that row tell the next start
    // which way an alteration cut short goes.
    if (!GravaDonoEm(diario.arquivoAnterior, declaracao)) {
        RemoveNoDisco(caminhoDiario);
        return false;
    }
    EtapaAlteracao(TEtapaAlteracao::Dono);
    if (!RenomeiaNoDisco(caminhoAnterior, caminhoNovo)) {
        Mostra(QStringLiteral("Não foi possível renomear o arquivo da declaração ") + caminhoAnterior
               + QStringLiteral(" para ") + caminhoNovo
               + QStringLiteral(". Verifique se o arquivo não está aberto por outro programa e se há permissão de "
                                "gravação na pasta ")
               + QDir::toNativeSeparators(dados) + QStringLiteral(". A declaração permanece com o número anterior."));
        return desfaz(false);
    }
    EtapaAlteracao(TEtapaAlteracao::Arquivo);
    if (!AtualizaLinhaCatalogo(chave, diario.novo, nomeNovo))
        return desfaz(true);
    EtapaAlteracao(TEtapaAlteracao::Catalogo);
    declaracao.SetArquivo(nomeNovo);
    declaracao.SetArquivoAnterior(QString());
    declaracao.SetRenomearArquivo(false);
    RemoveNoDisco(caminhoDiario);
    EtapaAlteracao(TEtapaAlteracao::Concluida);
    return true;
}

void TColecaoZorv::ConcluiAlteracoes()
{
    // An alteration a process ended in the middle of goes the way its file's
    // own row went: the file takes the name of the number the row holds, and
    // so does the catalogue row. A journal that cannot be followed is left
    // for the next start: nothing is moved on a guess.
    const QDir dados(AppPaths::dataDir());
    for (const QString &trabalho : dados.entryList({QStringLiteral("*") + kSufixoAlteracao + kSufixoTrabalho},
                                                   QDir::Files | QDir::Hidden))
        QFile::remove(dados.filePath(trabalho)); // a journal never completed: no step followed it
    const QStringList diarios = dados.entryList({QStringLiteral("*") + kSufixoAlteracao}, QDir::Files | QDir::Hidden,
                                                QDir::Name);
    for (const QString &nome : diarios) {
        const QString caminhoDiario = dados.filePath(nome);
        const std::optional<TDiarioAlteracao> diario = LeDiario(caminhoDiario);
        if (!diario) {
            qWarning("%s: diário de alteração ilegível", qPrintable(caminhoDiario));
            continue;
        }
        const QString anterior = AppPaths::findNoCase(dados.path(), diario->arquivoAnterior);
        const QString novo = AppPaths::findNoCase(dados.path(), diario->arquivoNovo);
        const bool haAnterior = QFile::exists(anterior);
        const bool haNovo = QFile::exists(novo);
        if (haAnterior == haNovo) {
            qWarning("%s: %s", qPrintable(caminhoDiario),
                     haNovo ? "os dois arquivos existem" : "o arquivo da declaração não existe");
            continue;
        }
        const std::optional<QString> dono = NiDoArquivo(haAnterior ? anterior : novo);
        bool feito = false;
        if (dono && *dono == diario->novo)
            feito = (haNovo || RenomeiaNoDisco(anterior, dados.filePath(diario->arquivoNovo)))
                && AtualizaLinhaCatalogo(diario->chave, diario->novo, diario->arquivoNovo);
        else if (dono && *dono == diario->anterior)
            feito = (haAnterior || RenomeiaNoDisco(novo, dados.filePath(diario->arquivoAnterior)))
                && AtualizaLinhaCatalogo(diario->chave, diario->anterior, diario->arquivoAnterior);
        if (feito)
            RemoveNoDisco(caminhoDiario);
        else
            qWarning("%s: alteração não concluída", qPrintable(caminhoDiario));
    }
}

void TColecaoZorv::AtualizaStatus(TZorv &declaracao, quint8 status)
{
    fb::StoredProc p(ConexaoComum, TransacaoComum.get());
    p.setStoredProcName(QStringLiteral("ATUALIZA_IN_STATUS"));
    if (FalhaBancoComum)
        return;
    p.prepare();
    p.setParam(QStringLiteral("IN_PF_PJ"), TipoTexto(declaracao));
    p.setParam(QStringLiteral("NR_PF_PJ"), Ni(declaracao));
    p.setParam(QStringLiteral("AN_RETENCA"), declaracao.GetAnoCalendario());
    p.setParam(QStringLiteral("IN_STATUS"), int(status));
    TGravacao gravacao(*this);
    if (ExecutaProcedure(&p))
        gravacao.Conclui();
}

void TColecaoZorv::SincronizaIndicadores(TZorv &declaracao)
{
    const quint8 tipoNi = declaracao.GetContribuinte()->Tipo();
    if (tipoNi != TipoNiCpf && tipoNi != TipoNiCnpj)
        throw std::logic_error("Arquivo Corrompido");
    const QString tipo = QString::number(tipoNi);

    TGravacao gravacao(*this);
    fb::StoredProc busca(ConexaoComum, TransacaoComum.get());
    busca.setStoredProcName(QStringLiteral("BUSCA_FLAGS"));
    busca.setParam(QStringLiteral("IN_PF_PJ"), tipo);
    busca.setParam(QStringLiteral("NR_PF_PJ"), Ni(declaracao));
    busca.setParam(QStringLiteral("AN_RETENCA"), declaracao.GetAnoCalendario());
    busca.execProc();

    fb::StoredProc verifica(nullptr, TransacaoDeclaracao);
    verifica.setStoredProcName(QStringLiteral("VERIFICA_INDICADORES"));
    verifica.setParam(QStringLiteral("INADMFC_I"), busca.param(QStringLiteral("IN_ADM_FC_O")));
    verifica.setParam(QStringLiteral("INPROCESSO_I"), busca.param(QStringLiteral("IN_ADVOGADO_O")));
    verifica.setParam(QStringLiteral("INREM_I"), busca.param(QStringLiteral("IN_REMESSA_O")).asString());
    verifica.setParam(QStringLiteral("INPS_I"), busca.param(QStringLiteral("IN_PLANOSAUDE_O")));
    verifica.execProc();
    if (verifica.param(QStringLiteral("RESULTADO")).asString() != QLatin1String("1"))
        return;

    fb::StoredProc atualiza(ConexaoComum, TransacaoComum.get());
    atualiza.setStoredProcName(QStringLiteral("ATUALIZA_FLAGS"));
    atualiza.setParam(QStringLiteral("IN_PF_PJ"), verifica.param(QStringLiteral("IN_PF_PJ_O")));
    atualiza.setParam(QStringLiteral("NR_PF_PJ"), verifica.param(QStringLiteral("NR_PF_PJ_O")));
    atualiza.setParam(QStringLiteral("AN_RETENCA"), verifica.param(QStringLiteral("AN_RETENCA_O")));
    atualiza.setParam(QStringLiteral("INADMFC_I"), verifica.param(QStringLiteral("INADMFC_O")));
    atualiza.setParam(QStringLiteral("INPROCESSO_I"), verifica.param(QStringLiteral("INPROCESSO_O")));
    atualiza.setParam(QStringLiteral("INREM_I"), verifica.param(QStringLiteral("INREM_O")));
    atualiza.setParam(QStringLiteral("INPS_I"), verifica.param(QStringLiteral("INPS_O")));
    atualiza.execProc();
    gravacao.Conclui();
    ConsultaPrincipal->close();

    if (verifica.param(QStringLiteral("INADMFC_O")).asInt() == 1)
        declaracao.SetAdministradorFC(true);
    if (verifica.param(QStringLiteral("INPROCESSO_O")).asInt() == 1)
        declaracao.SetAdvogado(true);
    if (verifica.param(QStringLiteral("INREM_O")).asString() == QLatin1String("S"))
        declaracao.SetIndicadorRemessa(true);
    if (verifica.param(QStringLiteral("INPS_O")).asInt() == 1) {
        declaracao.SetIndicadorPlanoSaude(true);
        if (tipoNi == TipoNiCpf)
            declaracao.SetIndicadorServicoNotarial(true);
    }
}

void TColecaoZorv::AtualizaEncerramento(const QDate &data)
{
    WaitCursor ampulheta;
    if (FalhaBancoDeclaracao || !ConexaoDeclaracao)
        return;
    fb::StoredProc p(nullptr, TransacaoDeclaracao);
    p.setStoredProcName(QStringLiteral("ATU_ENCERRAMENTO"));
    p.prepare();
    p.setParam(QStringLiteral("Data_Encerramento"), fb::Value(data));
    TGravacao gravacao(*this);
    if (ExecutaProcedure(&p))
        gravacao.Conclui();
}

bool TColecaoZorv::CnpjUsadoEmFundoClube(TZorv &declaracao)
{
    if (!ConexaoDeclaracao)
        return false;
    fb::Dataset q(nullptr, TransacaoDeclaracao);
    q.setSql(QStringLiteral("SELECT COUNT(ft.nr_pf_pj) REGS\n"
                            "FROM fontes ft\n"
                            "WHERE ft.fonte_dk <> 1\n"
                            "AND ft.in_tipo = 0\n"
                            "AND ft.in_pf_pj = 2\n"
                            "AND ft.nr_pf_pj = :NI"));
    q.setParam(QStringLiteral("NI"), Ni(declaracao));
    if (!AbrirConsulta(&q))
        return false;
    return q.field(QStringLiteral("REGS")).asInt() > 0;
}

// --- same CNPJ root ----------------------------------------------------------------------

bool TColecaoZorv::ExisteMesmaRaizPrivada(TZorv &declaracao)
{
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    const QString tipo = TipoTexto(declaracao);
    const QString ni = Ni(declaracao);
    const QString ano = declaracao.GetAnoCalendario();
    if (!LocalizaIdentidade(tipo, ni.left(8), ano, fb::Dataset::PartialKey))
        return false;
    const int primeira = ConsultaPrincipal->recNo();
    if (LocalizaIdentidade(tipo, ni, ano))
        return false;
    ConsultaPrincipal->moveTo(primeira);
    const fb::Value &natureza = ConsultaPrincipal->field(QStringLiteral("IN_NATUREZADECLAR"));
    return !natureza.isNull() && natureza.asInt() == 0;
}

bool TColecaoZorv::VerificaMesmaRaiz(TZorv &declaracao)
{
    if (EhCpf(declaracao) || declaracao.GetAnoCalendario() <= QLatin1String("2004"))
        return false;
    TZorv copia;
    declaracao.CopiaPara(copia);
    return ExisteMesmaRaizPrivada(copia);
}

bool TColecaoZorv::CarregaMesmaRaiz(TZorv &declaracao)
{
    if (EhCpf(declaracao))
        return false;
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    const QString tipo = TipoTexto(declaracao);
    const QString ni = Ni(declaracao);
    const QString ano = declaracao.GetAnoCalendario();
    if (!LocalizaIdentidade(tipo, ni.left(8), ano, fb::Dataset::PartialKey))
        return false;
    const int primeira = ConsultaPrincipal->recNo();
    if (LocalizaIdentidade(tipo, ni, ano))
        return false;
    ConsultaPrincipal->moveTo(primeira);
    const fb::Dataset *q = ConsultaPrincipal.get();
    TContribuinte &declarante = *declaracao.GetContribuinte();
    if (declarante.Nome().Nome().isEmpty())
        declarante.Nome().AtribuiNome(Texto(q, QStringLiteral("NM_NM_EMPR")));
    if (TNatureza *natureza = declaracao.GetNatureza())
        natureza->SetCodigo(static_cast<quint8>(q->field(QStringLiteral("IN_NATUREZADECLAR")).asInt()));
    declaracao.SetAdministradorFC(Ligado(q, QStringLiteral("IN_ADM_FC")));
    declaracao.SetAdvogado(Ligado(q, QStringLiteral("IN_ADVOGADO")));
    declaracao.SetIndicadorPlanoSaude(Ligado(q, QStringLiteral("IN_PLANOSAUDE")));
    declaracao.SetIndicadorServicoNotarial(Ligado(q, QStringLiteral("IN_SERVICONOTARIAL")));
    declaracao.SetIndicadorCopa(Ligado(q, QStringLiteral("IN_COPA")));
    declaracao.SetIndicadorRemessa(LigadoSN(q, QStringLiteral("IN_REMESSA")));
    declaracao.SetIndicadorOstensivo(LigadoSN(q, QStringLiteral("IN_OSTENSIVO")));
    return true;
}

void TColecaoZorv::NiMesmaRaiz(TZorv &declaracao, QString &numero)
{
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return;
    if (!LocalizaIdentidade(TipoTexto(declaracao), Ni(declaracao), declaracao.GetAnoCalendario()))
        numero = Texto(ConsultaPrincipal.get(), QStringLiteral("NR_PF_PJ"));
}

bool TColecaoZorv::ExisteOutroEstabelecimento(const QString &numero, const QString &ano)
{
    fb::Statement q(ConexaoComum, TransacaoComum.get());
    q.setSql(QStringLiteral("Select * from ZORVS\n"
                            "where AN_RETENCA = :ANO AND IN_PF_PJ = :ESPECIE AND NR_PF_PJ LIKE :NI"));
    q.setParam(QStringLiteral("ANO"), ano);
    q.setParam(QStringLiteral("ESPECIE"), QStringLiteral("2"));
    q.setParam(QStringLiteral("NI"), numero.left(8) + QStringLiteral("%"));
    if (!AbrirConsulta(&q))
        return false;
    bool existe = false;
    for (; !q.eof(); q.next()) {
        const int natureza = q.field(QStringLiteral("IN_NATUREZADECLAR")).asInt();
        if (q.field(QStringLiteral("NR_PF_PJ")).asString() != numero && natureza != 1 && natureza != 2) {
            existe = true;
            break;
        }
    }
    q.close();
    return existe;
}

// --- files no row lists --------------------------------------------------------------------

namespace {

const QString kSufixoImportacao = QStringLiteral(".IMPORTACAO");
// Beside a file no row lists that could not be opened at the start's scan.
const QString kSufixoInclusao = QStringLiteral(".INCLUSAO");
// Why a file that is there cannot be opened for writing.
const QString kSemGravacao = QStringLiteral("(está somente para leitura, sem permissão de gravação para o seu usuário "
                                            "ou numa unidade que só permite leitura)");
// A file that cannot serve as a new declaration's takes this name, numbered
// when it is taken.
const QString kSufixoGuardado = QStringLiteral(".ANTERIOR");

QString TextoDe(const fb::Dataset &q, const QString &coluna)
{
    const fb::Value &v = q.field(coluna);
    return v.isNull() ? QString() : v.asString();
}

bool LigadoDe(const fb::Dataset &q, const QString &coluna)
{
    const fb::Value &v = q.field(coluna);
    return !v.isNull() && !v.asString().trimmed().isEmpty() && v.asString().trimmed() != QLatin1String("0");
}

bool LigadoSNDe(const fb::Dataset &q, const QString &coluna)
{
    const fb::Value &v = q.field(coluna);
    return !v.isNull() && v.asString().trimmed() == QLatin1String("S");
}

} // namespace

void TColecaoZorv::PreencheDoArquivo(TZorv &d, const fb::Dataset &q, const QString &arquivo)
{
    d.Limpa();
    d.ValidaESetAnoCalendario(TextoDe(q, QStringLiteral("AN_RETENCA")).trimmed());
    const QString retific = TextoDe(q, QStringLiteral("IN_RETIFIC")).trimmed();
    d.ValidaESetTipoDeclaracao(retific.isEmpty() ? QStringLiteral("O") : retific);
    d.NrRecibo()->SetTextoSemValidar(TextoDe(q, QStringLiteral("NR_RECIBO")).trimmed());
    if (LigadoDe(q, QStringLiteral("IN_ENCERRA")))
        d.SetSituacaoEspecial(true);
    d.SetNumeroDisquetes(q.field(QStringLiteral("NR_DISQUETES")).asInt());
    d.SetNumeroEstabelecimentos(q.field(QStringLiteral("NR_ESTABES")).asInt());
    TContribuinte &declarante = *d.GetContribuinte();
    const QString tipo = TextoDe(q, QStringLiteral("IN_PF_PJ")).trimmed();
    const QString numero = TextoDe(q, QStringLiteral("NR_PF_PJ")).trimmed();
    const QString nome = TextoDe(q, QStringLiteral("NM_NM_EMPR"));
    if (tipo == QLatin1String("1")) {
        declarante.SetTipo(TipoNiCpf);
        declarante.AtribuiNiSemDV(numero.left(9));
        declarante.Nome().AtribuiNome(nome);
        d.GetNiEstabelecimento()->AtribuiNiSemDV(numero.left(9));
    } else if (tipo == QLatin1String("2")) {
        declarante.SetTipo(TipoNiCnpj);
        declarante.AtribuiNiSemDV(numero.left(12));
        declarante.Nome().AtribuiNome(nome);
        d.GetRespCnpj()->AtribuiNiSemDV(TextoDe(q, QStringLiteral("RESP_NO_CNPJ")).trimmed());
        const QString filial = TextoDe(q, QStringLiteral("NR_EST_RESP")).trimmed();
        d.GetNiEstabelecimento()->AtribuiNiSemDV(
            !filial.isEmpty() && filial != QLatin1String("0000") ? numero.left(8) + filial : numero.left(12));
    }
    d.SetAdministradorFC(LigadoDe(q, QStringLiteral("IN_ADM_FC")));
    d.SetAdvogado(LigadoDe(q, QStringLiteral("IN_ADVOGADO")));
    d.SetIndicadorPlanoSaude(LigadoDe(q, QStringLiteral("IN_PLANOSAUDE")));
    d.SetIndicadorServicoNotarial(LigadoDe(q, QStringLiteral("IN_SERVICONOTARIAL")));
    d.SetIndicadorCopa(LigadoDe(q, QStringLiteral("IN_COPA")));
    d.SetIndicadorRemessa(LigadoSNDe(q, QStringLiteral("IN_REMESSA")));
    d.SetIndicadorLucrosDividendos(LigadoSNDe(q, QStringLiteral("IN_LUCDIV")));
    d.SetIndicadorPagamentoTitular(LigadoSNDe(q, QStringLiteral("IN_PAGTITMIC")));
    d.SetIndicadorOstensivo(LigadoSNDe(q, QStringLiteral("IN_OSTENSIVO")));
    const QDate evento = q.field(QStringLiteral("DATA_EVENTO")).asDate();
    d.SetDataEvento(evento.isValid() ? evento.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    if (const int tipoEvento = q.field(QStringLiteral("TIPO_EVENTO")).asInt(); tipoEvento != 0)
        d.SetTipoEvento(static_cast<qint16>(tipoEvento));
    d.SelecionaNaturezas();
    const fb::Value &natureza = q.field(QStringLiteral("IN_NATUREZADECLAR"));
    if (!natureza.isNull())
        d.SetCodigoNatureza(natureza.asInt());
    const QString resp = TextoDe(q, QStringLiteral("RESP_PF")).trimmed();
    if (!resp.isEmpty()) {
        TResponsavel &r = *d.GetResponsavel();
        r.AtribuiNiSemDV(resp);
        r.Nome().AtribuiNome(TextoDe(q, QStringLiteral("NM_RESP")));
        r.Fone().DDD().AtribuiDDD(TextoDe(q, QStringLiteral("ED_DDD")));
        r.Fax().DDD().AtribuiDDD(TextoDe(q, QStringLiteral("ED_DDD")));
        r.Fone().Numero().AtribuiNumero(TextoDe(q, QStringLiteral("ED_TELEFONE")));
        r.Fone().Ramal().AtribuiRamal(TextoDe(q, QStringLiteral("ED_RAMAL")));
        r.Fax().Numero().AtribuiNumero(TextoDe(q, QStringLiteral("ED_FAX")));
        r.Email().AtribuiEmail(TextoDe(q, QStringLiteral("ED_EMAIL")));
    }
    d.SetDataGeracao(q.field(QStringLiteral("DATA_GERA")).asDateTimeValue());
    d.SetChaveDeclaracao(QString());
    d.SetArquivo(QFileInfo(arquivo).fileName());
}

TColecaoZorv::TConteudo TColecaoZorv::ExaminaArquivo(const QString &caminho, TZorv &dono)
{
    QString detalhe;
    const fb::Database::FileState estado = fb::Database::checkFile(caminho, &detalhe);
    if (estado != fb::Database::FileState::Ok) {
        qWarning("%s: %s", qPrintable(caminho), qPrintable(detalhe));
        // A file that is there and cannot even be read is kept from us, not damaged.
        return estado == fb::Database::FileState::Missing && QFileInfo::exists(caminho) ? TConteudo::Inacessivel
                                                                                        : TConteudo::Inutilizavel;
    }
    // Read through a connection of its own, which writes nothing.
    TConteudo conteudo = TConteudo::Inutilizavel;
    try {
        const std::unique_ptr<fb::Database> banco = ConexaoAvulsa(caminho);
        {
            fb::Transaction t(banco.get(), {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                            QStringLiteral("nowait"), QStringLiteral("read")});
            fb::Dataset versao(banco.get(), &t);
            versao.setSql(QStringLiteral("SELECT ANO, VERSAO FROM VERSAO"));
            versao.open();
            const bool compativel = !versao.eof() && versao.field(QStringLiteral("ANO")).asInt() == int(AnoBanco)
                && versao.field(QStringLiteral("VERSAO")).asInt() >= 100;
            versao.close();
            if (compativel) {
                fb::Dataset linha(banco.get(), &t);
                linha.setSql(QStringLiteral("SELECT * FROM ZORVS WHERE ZORV_DK = 1"));
                linha.open();
                if (!linha.eof()) {
                    PreencheDoArquivo(dono, linha, caminho);
                    conteudo = TConteudo::Declaracao;
                } else {
                    fb::Dataset beneficiarios(banco.get(), &t);
                    beneficiarios.setSql(QStringLiteral("SELECT FIRST 1 1 FROM BENEFICIARIOS"));
                    beneficiarios.open();
                    conteudo = beneficiarios.eof() ? TConteudo::Vazio : TConteudo::Inutilizavel;
                    beneficiarios.close();
                }
                linha.close();
            }
            t.end();
        }
        banco->disconnect();
    } catch (const fb::Error &e) {
        qWarning("%s: %s", qPrintable(caminho), qPrintable(e.engineText()));
        // The engine attaches a file for writing only: a read-only one is
        // refused whole, whatever it holds.
        return e.kind() == fb::Error::Kind::ReadOnly ? TConteudo::Inacessivel : TConteudo::Inutilizavel;
    }
    return conteudo;
}

bool TColecaoZorv::LiberaNomeNovo(const QString &nome, TNomeLiberado &liberado)
{
    const QString caminho = AppPaths::findNoCase(AppPaths::dataDir(), nome);
    if (!QFile::exists(caminho))
        return true;
    TErros erros;
    TZorv dono;
    dono.SetErros(&erros);
    const TConteudo conteudo = ExaminaArquivo(caminho, dono);
    // A copy of the template (a creation or an import cut short before its
    // file took a declarant) holds nothing to lose.
    if (conteudo == TConteudo::Vazio)
        return true;
    if (conteudo == TConteudo::Inacessivel) {
        // What it holds is unknown until it can be opened: nothing is moved.
        Mostra(QStringLiteral("O arquivo ") + caminho
               + QStringLiteral(" ocupa o nome do arquivo da nova declaração e não pode ser aberto para gravação ")
               + kSemGravacao
               + QStringLiteral(". Ele não foi alterado e nenhuma declaração foi criada. Dê permissão de gravação a esse "
                                "arquivo e tente novamente."));
        return false;
    }
    const QString declarante = DeclaranteFormatado(TipoTexto(dono), Ni(dono), dono.GetAnoCalendario());
    if (conteudo == TConteudo::Declaracao && NomeArquivo(dono).toUpper() == QFileInfo(caminho).fileName().toUpper()) {
        // This very declaration, left out of the list (a copy put in the
        // folder by hand, an import cut short): listed again, never replaced.
        GravaBancoComum(dono);
        if (FalhaBancoComum)
            return false;
        RemoveNoDisco(caminho + kSufixoInclusao); // listed now, as the next start would
        Mostra(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" já contém a declaração do ") + declarante
               + QStringLiteral(" (") + dono.GetContribuinte()->Nome().Nome().trimmed()
               + QStringLiteral("), que não constava da lista de declarações. Ela voltou à lista, nada foi apagado "
                                "e nenhuma declaração nova foi criada. Utilize a opção abrir no menu declaração."));
        return false;
    }
    // Kept under another name, for the user or the support to look at.
    QString guardado = caminho + kSufixoGuardado;
    for (int n = 2; QFile::exists(guardado); ++n)
        guardado = caminho + kSufixoGuardado + QString::number(n);
    if (!RenomeiaNoDisco(caminho, guardado)) {
        const int erro = errno;
        Mostra(QStringLiteral("O arquivo ") + caminho
               + QStringLiteral(" ocupa o nome do arquivo da nova declaração e não pôde ser renomeado; nenhuma "
                                "declaração foi criada. ")
               + errosistema::CausaGravacao(erro, AppPaths::dataDir()));
        return false;
    }
    const QString motivo = conteudo == TConteudo::Declaracao
        ? QStringLiteral("pertence à declaração do ") + declarante
        : QStringLiteral("está danificado ou não é um arquivo de declaração desta versão do programa");
    liberado.caminho = caminho;
    liberado.guardado = guardado;
    liberado.aviso = QStringLiteral("O arquivo ") + caminho
        + QStringLiteral(" ocupava o nome do arquivo da nova declaração e ") + motivo
        + QStringLiteral(". Ele não foi apagado: foi guardado com o nome ") + guardado
        + QStringLiteral(". A nova declaração será criada.");
    return true;
}

bool TColecaoZorv::MarcaImportacao(const QString &caminho)
{
    return GravaMarca(caminho + kSufixoImportacao);
}

namespace {

bool GravaMarca(const QString &marca)
{
    const int fd = ::open(QFile::encodeName(marca).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Its time is when the step began, a mark left before included: the
    // later of two marks on one file decides (DescartaMarcasSuperadas).
    const bool gravada = ::futimens(fd, nullptr) == 0 && ::fsync(fd) == 0;
    const int erro = errno;
    ::close(fd);
    if (!gravada) {
        QFile::remove(marca);
        errno = erro;
        return false;
    }
    SincronizaPasta(marca);
    return true;
}

} // namespace

void TColecaoZorv::DesmarcaImportacao(const QString &caminho)
{
    RemoveNoDisco(caminho + kSufixoImportacao);
}

QString TColecaoZorv::AdiaInclusao(const QString &caminho, bool emUso)
{
    GravaMarca(caminho + kSufixoInclusao);
    return QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não foi incluído na lista de declarações: ")
        + (emUso ? QStringLiteral("está em uso por outro programa")
                 : QStringLiteral("não pode ser aberto para gravação agora ") + kSemGravacao)
        + QStringLiteral(". Ele não foi alterado nem apagado. ")
        + (emUso ? QStringLiteral("Feche o outro programa que o usa")
                 : QStringLiteral("Dê permissão de gravação a esse arquivo"))
        + QStringLiteral(" e abra este programa novamente: a declaração que ele contém será incluída na lista.");
}

bool TColecaoZorv::InclusaoPendente(const QString &caminho)
{
    return QFile::exists(caminho + kSufixoImportacao) || QFile::exists(caminho + kSufixoInclusao);
}

namespace {

// The marks `<file><sufixo>` left in the data folder by a step cut short:
// each mark's path and the path of the file it marks.
QList<std::pair<QString, QString>> MarcasDeEtapa(const QString &sufixo)
{
    const QDir dados(AppPaths::dataDir());
    QList<std::pair<QString, QString>> marcas;
    for (const QString &marca : dados.entryList({QStringLiteral("*") + sufixo}, QDir::Files | QDir::Hidden, QDir::Name))
        marcas.append({dados.filePath(marca), dados.filePath(marca.left(marca.size() - sufixo.size()))});
    return marcas;
}

// Whether the mark `a` was written after the mark `b`, to the nanosecond.
bool MaisRecente(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return std::pair(sa.st_mtim.tv_sec, sa.st_mtim.tv_nsec) > std::pair(sb.st_mtim.tv_sec, sb.st_mtim.tv_nsec);
}

} // namespace

void TColecaoZorv::DescartaMarcasSuperadas()
{
    for (const auto &[importacao, caminho] : MarcasDeEtapa(kSufixoImportacao)) {
        const QString gravacao = caminho + kSufixoGravacao;
        if (!QFile::exists(gravacao))
            continue;
        // An import after the save: the file's row is the import's, and its
        // recovery brings the catalogue row in step with it.
        if (MaisRecente(importacao, gravacao)) {
            RemoveNoDisco(gravacao);
            continue;
        }
        // A save after the import (whose recovery was held back): the save
        // committed the catalogue row first, and the file's row follows it.
        fb::Statement catalogo(ConexaoComum, TransacaoComum.get());
        catalogo.setSql(QStringLiteral("SELECT ZORV_DK FROM ZORVS WHERE UPPER(ARQUIVO) = :ARQUIVO"));
        catalogo.setParam(QStringLiteral("ARQUIVO"), QFileInfo(caminho).fileName().toUpper());
        if (!AbrirConsulta(&catalogo))
            return; // told; the marks stay for the next start
        const bool listado = !catalogo.eof();
        catalogo.close();
        if (listado)
            RemoveNoDisco(importacao);
    }
}

void TColecaoZorv::ConcluiImportacoes()
{
    // The import's marks, then those of the files the last scan could not open.
    QList<std::pair<QString, QString>> marcas = MarcasDeEtapa(kSufixoImportacao);
    marcas += MarcasDeEtapa(kSufixoInclusao);
    for (const auto &[marca, caminho] : std::as_const(marcas)) {
        const bool importacao = marca.endsWith(kSufixoImportacao);
        TErros erros;
        TZorv dono;
        dono.SetErros(&erros);
        const TConteudo conteudo = QFile::exists(caminho) ? ExaminaArquivo(caminho, dono) : TConteudo::Vazio;
        if (conteudo == TConteudo::Inacessivel) {
            // Not damaged: its declaration is listed at a start that can open it.
            Mostra(QStringLiteral("A declaração do arquivo ") + caminho
                   + QStringLiteral(" ainda não está na lista de declarações: ")
                   + (importacao ? QStringLiteral("uma importação foi interrompida antes de incluí-la, e ") : QString())
                   + QStringLiteral("o arquivo não pode ser aberto para gravação agora ")
                   + kSemGravacao
                   + QStringLiteral(". O arquivo não está danificado e nada foi apagado. Dê permissão de gravação a esse "
                                    "arquivo e abra o programa novamente: a declaração será incluída na lista."));
            continue;
        }
        // The file committed first: the catalogue row follows its own row,
        // inserted when the import had made it, brought in step when it was
        // there. A file without a declarant (the import's commit did not
        // happen) has nothing to list.
        if (conteudo == TConteudo::Declaracao && NomeArquivo(dono).toUpper() == QFileInfo(caminho).fileName().toUpper()) {
            GravaBancoComum(dono);
            if (FalhaBancoComum)
                return; // told; the mark stays for the next start
        }
        RemoveNoDisco(marca);
    }
}

// --- a save cut short ------------------------------------------------------------------------

void TColecaoZorv::ConcluiGravacoes()
{
    for (const auto &[marca, caminho] : MarcasDeEtapa(kSufixoGravacao)) {
        bool feito = !QFile::exists(caminho); // no file, no row to bring in step
        // The row as a declaration is loaded from it, responsible person included.
        fb::Dataset catalogo(ConexaoComum, TransacaoComum.get());
        catalogo.setSql(QStringLiteral("Select D.*, R.* from ZORVS D\n"
                                       "LEFT JOIN RESPONSAVEIS R\n"
                                       "ON D.RESP_PF = R.NR_PF\n"
                                       "WHERE UPPER(D.ARQUIVO) = :ARQUIVO"));
        catalogo.setParam(QStringLiteral("ARQUIVO"), QFileInfo(caminho).fileName().toUpper());
        if (!AbrirConsulta(&catalogo))
            return; // told; the marks stay for the next start
        if (catalogo.eof()) {
            feito = true; // no row: the file is listed again as its own row says
        } else if (!feito) {
            // The catalogue row's commit decided the save, or never came: the
            // file's row gets all of the catalogue's, written as the save
            // writes it, and so does the catalogue row. Loading a row into a
            // declaration reads some values as what they mean (no branch is
            // the head office, "0001"), and a save writes that meaning to both
            // rows: writing it to the file alone would leave the file (what is
            // delivered) and the list of declarations telling two stories.
            TErros erros;
            TZorv declaracao;
            declaracao.SetErros(&erros);
            CarregaObjeto(&declaracao, &catalogo);
            catalogo.close();
            feito = GravaDonoEm(QFileInfo(caminho).fileName(), declaracao, true);
            if (feito) {
                GravaBancoComum(declaracao);
                feito = !FalhaBancoComum;
            }
            // Left for the next start otherwise (told); opening the
            // declaration brings the file's row in step meanwhile.
        }
        catalogo.close();
        if (feito)
            RemoveNoDisco(marca);
    }
}

std::function<void(TColecaoZorv::TEtapaGravacao)> &TColecaoZorv::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

void TColecaoZorv::EtapaGravacao(TEtapaGravacao etapa)
{
    Etapas<TEtapaGravacao>::Avisa(etapa);
}

bool TColecaoZorv::AcompanhaCatalogo(TZorv &declaracao, const QStringList &doCatalogo)
{
    QStringList doArquivo;
    try {
        fb::Transaction t(ConexaoDeclaracao, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                              QStringLiteral("nowait"), QStringLiteral("read")});
        fb::Dataset q(ConexaoDeclaracao, &t);
        q.setSql(QStringLiteral("SELECT * FROM ZORVS WHERE ZORV_DK = 1"));
        q.open();
        if (!q.eof())
            for (const QString &coluna : ColunasSeguidas())
                doArquivo << ValorSeguido(coluna, q.field(coluna));
        q.close();
        t.end();
    } catch (const fb::Error &e) {
        qWarning("%s", qPrintable(e.text()));
        return true; // the screens read the file and say what fails
    }
    if (doArquivo == doCatalogo)
        return true;
    // The catalogue row is committed before the file's in every save: the
    // file's row is the one a save cut short left behind.
    qWarning("%s: declarant row %s brought in step with the catalogue's %s",
             qPrintable(ConexaoDeclaracao->databaseName()), qPrintable(doArquivo.join(u'|')),
             qPrintable(doCatalogo.join(u'|')));
    return GravaDonoDoArquivo(declaracao);
}
