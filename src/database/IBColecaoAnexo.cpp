/*
 * Moves the sources of one declaration between the FONTES table and TZorvAnexo objects: funds are
 * kind 0, processes kind 1. The statements run in the declaration's shared transaction, so a read
 * sees what a save has just written. ConsultaPrincipal is the browse list and holds the cursor:
 * Localiza moves it, Carrega copies the row it stands on, and a save opens it again on the row
 * written. Saves go through GravaFonte, which treats the source's row and a new source's summary
 * as one unit. The special statements exist only after a successful opening, so their methods test
 * them for null first. Details that depend on the kind of attachment are reached through the hooks
 * of ExtensaoAnexoFC.
 */
#include "database/IBColecaoAnexo.h"
#include "platform/os/Etapas.h"

#include <QCoreApplication>

#include "database/Gravacao.h"
#include "database/IBColecaoResumo.h"
#include "database/IBColecaoZorv.h"
#include "model/AnexoFC.h"
#include "model/Zorv.h"
#include "platform/os/WaitCursor.h"

namespace {

const QString kFonteDk = QStringLiteral("FONTE_DK");

// A template because rows arrive both as fb::Dataset and as fb::Statement. Trimming matters for
// the comparisons made on the result, such as IN_PF_PJ with "1", where padding from a fixed-width
// column would make them fail.
template <class Consulta>
QString Texto(const Consulta *c, const QString &coluna)
{
    return c->field(coluna).asString().trimmed();
}

// Court of a process: "1" federal, "2" labour, "3" state; 255 none.
quint8 TribunalDaColuna(const QString &coluna, quint8 atual)
{
    if (coluna == QLatin1String("1"))
        return ProcessoFederal;
    if (coluna == QLatin1String("2"))
        return ProcessoTrabalhista;
    if (coluna == QLatin1String("3"))
        return ProcessoEstadual;
    return atual;
}

// The column value of a court: 1, 2 or 3, and 0 for none.
int ColunaDoTribunal(quint8 tribunal)
{
    // Relies on the courts being numbered 0, 1 and 2, one below their column values. A row with
    // "3" loads as ProcessoEstadual, which is 2, and is written back as 3; the 255 of no court
    // fails the comparison and gives 0. A new court must keep this in step with TribunalDaColuna.
    return tribunal <= quint8(ProcessoEstadual) ? int(tribunal) + 1 : 0;
}

// Pattern for LIKE on the first 8 characters, the root that the establishments of one CNPJ share:
// "123456780001" becomes "12345678%". A shorter number gives a wider pattern, and an empty one
// gives "%", which matches every number that is not null.
QString Raiz(const QString &numero)
{
    return numero.left(8) + QStringLiteral("%");
}

} // namespace

TExtensaoAnexoFC &TColecaoAnexo::ExtensaoAnexoFC()
{
    // Built on the first call, so code that fills in the hooks during static initialisation does
    // not depend on the order in which source files are initialised. The one object serves every
    // collection, and a hook set here changes them all.
    static TExtensaoAnexoFC extensao;
    return extensao;
}

// The part shared by both ways of building a collection. The statements get the shared transaction
// before the database is opened, and Declaracao is left for the caller to set once the failure
// flags have been tested.
TColecaoAnexo::TColecaoAnexo(TZorv *declaracao, SoArquivo)
{
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoFontes());
    ConsultaPrincipal->setTransaction(TransacaoDeclaracao);
    ConsultaContagem->setTransaction(TransacaoDeclaracao);
    ConsultaExecucao->setTransaction(TransacaoDeclaracao);
    AbrirBancoDeclaracao(TColecaoZorv::NomeArquivo(*declaracao), false);
}

// The result is never null, even when the SQL could not be prepared, so a null test on a statement
// tells only whether the constructor got as far as making it, not whether its SQL is valid.
std::unique_ptr<fb::Statement> TColecaoAnexo::NovaConsulta(const QString &sql)
{
    auto q = std::make_unique<fb::Statement>(nullptr, TransacaoDeclaracao);
    q->setSql(sql);
    try {
        q->prepare();
    } catch (const fb::Error &) {
        // Reported, with the program's end, when the statement is first opened.
    }
    return q;
}

TColecaoAnexo::TColecaoAnexo(TZorv *declaracao, qint16 tipoAnexo) : TColecaoAnexo(declaracao, SoArquivo{})
{
    TipoAnexo = tipoAnexo;
    // Leaving here keeps Procedimento and the special statements null. GravaFonte, the searches
    // and the navigation then return without doing anything.
    if (FalhaBancoDeclaracao || FalhaBancoComum)
        return;
    Declaracao = declaracao;
    Procedimento = std::make_unique<fb::StoredProc>(nullptr, TransacaoDeclaracao);
    Procedimento->setStoredProcName(QStringLiteral("INCLUI_ATU_FONTE"));
    try {
        Procedimento->prepare();
    } catch (const fb::Error &) {
    }
    ListaFontes();
    // Exclui sets only the FONTE_DK parameter and runs this text, so ConsultaExecucao must not be
    // given other SQL during the life of the collection.
    ConsultaExecucao->setSql(QStringLiteral("EXECUTE PROCEDURE EXCLUI_FONTE(:FONTE_DK)"));
    ConsultaBuscaProcesso = NovaConsulta(QStringLiteral("SELECT * FROM BUSCA_PROCESSO(:NR_PF_PJ_I, :TIPO_PROCESSO_I)"));
    ConsultaNavegaProcesso = NovaConsulta(QStringLiteral("SELECT * FROM NAVEGA_PROCESSO(:P_FONTE_DK, :P_DIRECAO)"));
    ConsultaNavegaFundo = NovaConsulta(QStringLiteral("SELECT * FROM NAVEGA_FUNDO(:P_FONTE_DK, :P_DIRECAO)"));
    // Counts the funds whose key lies below the one given, leaving out key 1; PosicaoFonte adds
    // one to turn the count into a position.
    ConsultaPosicao = NovaConsulta(QStringLiteral(
        "SELECT COUNT(*) AS POSICAO FROM FONTES\n"
        "WHERE (IN_TIPO = 0) AND ((FONTE_DK > 1) AND (FONTE_DK < :P_FONTE_DK))"));
    ConsultaPesquisaFundo = NovaConsulta(QStringLiteral(
        "SELECT * FROM PESQUISAR_FC(:OPCAO_FILTRO_CNPJ_I, :OPCAO_FILTRO_NOME_I, :FILTRO_CNPJ_I, :FILTRO_NOME_I)"));
    ConsultaPesquisaProcesso = NovaConsulta(QStringLiteral(
        "SELECT * FROM PESQUISAR_PROCESSO(:OPCAO_FILTRO_NPROCESSO_I, :OPCAO_FILTRO_CPFCNPJ_ADV_I, "
        ":OPCAO_FILTRO_NOME_ADV_I, :FILTRO_NPROCESSO_I, :FILTRO_TIPO_PROCESSO_I, :FILTRO_CPFCNPJ_ADV_I, "
        ":FILTRO_NOME_ADV_I)"));
}

// A collection for reading the process view only. Procedimento stays null, so GravaFonte writes
// nothing through it, and the list SQL that the other constructor sets up is not set here.
std::unique_ptr<TColecaoAnexo> TColecaoAnexo::CreateProcessos(TZorv *declaracao)
{
    std::unique_ptr<TColecaoAnexo> c(new TColecaoAnexo(declaracao, SoArquivo{}));
    if (!FalhaBancoDeclaracao && !FalhaBancoComum) {
        c->Declaracao = declaracao;
        c->ConsultaProcessos = c->NovaConsulta(QStringLiteral("SELECT * FROM ZORV_ITENS_PROC_VP"));
    }
    return c;
}

TColecaoAnexo::~TColecaoAnexo()
{
    // The declaration belongs to the caller; the pointer is let go here, not deleted.
    Declaracao = nullptr;
}

// --- helpers ---------------------------------------------------------------------------------

qint16 TColecaoAnexo::TipoDoAnexo(const TZorvAnexo &anexo) const
{
    const TExtensaoAnexoFC &x = ExtensaoAnexoFC();
    // The hook decides when one is installed; otherwise the kind is the code kept in the owner,
    // which CarregaFonte fills from IN_TIPO.
    if (x.TipoAnexo)
        return x.TipoAnexo(anexo);
    return static_cast<qint16>(anexo.GetContribuinte()->CodigoTipo());
}

// Null when no hook is installed or the hook answers null. Callers take that as an attachment
// without a lawyer and test for it before every use.
TContribuinte *TColecaoAnexo::AdvogadoDo(TZorvAnexo &anexo) const
{
    const TExtensaoAnexoFC &x = ExtensaoAnexoFC();
    return x.Advogado ? x.Advogado(anexo) : nullptr;
}

void TColecaoAnexo::CarregaResumo(TZorvAnexo &anexo)
{
    if (!Declaracao)
        return;
    if (TColecaoResumo *resumos = Declaracao->GetColecaoResumo())
        resumos->Carrega(*anexo.GetResumo());
}

// After a write the browse list is read again and stands on the source written,
// so that a following save or load sees the stored row.
void TColecaoAnexo::Reposiciona(int chave)
{
    // A list that was not open stays closed; Localiza opens it when it is next needed, and the new
    // row is read then.
    if (!ConsultaPrincipal->active())
        return;
    ConsultaPrincipal->close();
    if (AbrirConsulta(ConsultaPrincipal.get()))
        ConsultaPrincipal->locate(kFonteDk, {fb::Value(chave)});
}

// Runs a query that answers one number, on a statement of its own so that the cursor of the browse
// list is not disturbed. The answer is -1 when the query fails or has no row, which the callers
// turn into 0. An empty parametro means the SQL takes no parameter, and valor is then ignored.
int TColecaoAnexo::ValorUnico(const QString &sql, const QString &parametro, const fb::Value &valor,
                              const QString &coluna)
{
    fb::Statement q(nullptr, TransacaoDeclaracao);
    q.setSql(sql);
    if (!parametro.isEmpty())
        q.setParam(parametro, valor);
    if (!AbrirConsulta(&q) || q.eof())
        return -1;
    const int r = q.field(coluna).asInt();
    q.close();
    return r;
}

// --- loading ----------------------------------------------------------------------------------

void TColecaoAnexo::ReabrirConsulta(fb::Dataset *consulta)
{
    WaitCursor ampulheta;
    consulta->close();
    AbrirConsulta(consulta);
}

// The key, number, name and kind of the source on the row; an empty
// collection clears the source instead. Answers whether a row was loaded and
// whether its number is a person's.
bool TColecaoAnexo::CarregaFonte(TZorvAnexo &anexo, fb::Dataset *consulta, bool &cpf)
{
    // Being at the beginning and at the end at once is how an empty collection shows itself. There
    // is no row to read then, and cpf keeps the value the caller gave it.
    if (EhInicio() && EhFim()) {
        anexo.Limpa();
        return false;
    }
    const int chave = consulta->field(kFonteDk).asInt();
    ChaveAtual = chave;
    anexo.SetChaveFonte(QString::number(chave));
    TContribuinte &dono = *anexo.GetContribuinte();
    // Decides both the cut of the number below and whether the callers look for a lawyer: a
    // person's number has 9 digits without its check digits, while the 20 characters leave room
    // for a whole process number.
    cpf = Texto(consulta, QStringLiteral("IN_PF_PJ")) == QLatin1String("1");
    const int tipo = consulta->field(QStringLiteral("IN_TIPO")).asInt();
    // A process number has no check digits. Taken by its length, one of 11
    // or 14 characters would read as a CPF's or a CNPJ's, get check digits
    // it never had, and lose its last characters the next time it is written.
    if (tipo == AnexoProcesso)
        dono.SetTipo(TipoNiProcesso);
    dono.AtribuiNiSemDV(Texto(consulta, QStringLiteral("NR_PF_PJ")).left(cpf ? 9 : 20));
    dono.Nome().AtribuiNome(consulta->field(QStringLiteral("NM_NM_EMPR")).asString());
    dono.SetCodigoTipo(static_cast<quint16>(tipo));
    return true;
}

void TColecaoAnexo::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &anexo = *static_cast<TZorvAnexo *>(objeto);
    bool cpf = false;
    if (!CarregaFonte(anexo, consulta, cpf))
        return;
    if (!cpf) {
        const QString advogado = Texto(consulta, QStringLiteral("NR_ADVOGADO")).left(20);
        // The lawyer's stored name is loaded as stored, like the owner's: a
        // name that breaks a rule is the check's finding, and a report or a
        // list that reads it must not stop on it.
        if (TContribuinte *a = AdvogadoDo(anexo); a && !advogado.isEmpty()) {
            a->AtribuiNiSemDV(advogado);
            a->Nome().AtribuiNome(consulta->field(QStringLiteral("NM_ADVOGADO")).asString());
        }
    }
    // The list can come from FONTES or from FONTES_IMPRESSAO, so the column is looked for before
    // it is read. Without it the attachment keeps the court it had.
    if (consulta->fieldIndex(QStringLiteral("TIPO_PROCESSO")) >= 0)
        anexo.SetTipoProcesso(TribunalDaColuna(Texto(consulta, QStringLiteral("TIPO_PROCESSO")), ProcessoNenhum));
    CarregaResumo(anexo);
}

// Differs from CarregaObjeto in taking the lawyer's kind from its own column instead of leaving it
// to the length of the number, and in not loading the summary. The result set must have
// IN_PF_PJ_ADVOGADO and TIPO_PROCESSO, which are read without a test.
void TColecaoAnexo::CarregaObjetoAdvogado(void *objeto, fb::Dataset *consulta)
{
    auto &anexo = *static_cast<TZorvAnexo *>(objeto);
    bool cpf = false;
    if (!CarregaFonte(anexo, consulta, cpf))
        return;
    if (!cpf) {
        if (TContribuinte *a = AdvogadoDo(anexo)) {
            const QString tipo = Texto(consulta, QStringLiteral("IN_PF_PJ_ADVOGADO"));
            const quint8 tipoNi = tipo.isEmpty() ? quint8(TipoNiIndefinido) : static_cast<quint8>(tipo.toInt());
            // Set before the number, as with the owner in CarregaFonte, so that the number is
            // taken as the stored kind and not judged by its length. An empty column gives the
            // undefined kind.
            a->SetTipo(tipoNi);
            // The stored number without check digits: 12 characters for a CNPJ.
            a->AtribuiNiSemDV(Texto(consulta, QStringLiteral("NR_ADVOGADO")).left(tipoNi == TipoNiCnpj ? 12 : 9));
            a->Nome().AtribuiNome(consulta->field(QStringLiteral("NM_ADVOGADO")).asString());
        }
    }
    anexo.SetTipoProcesso(TribunalDaColuna(Texto(consulta, QStringLiteral("TIPO_PROCESSO")), ProcessoNenhum));
}

// For rows that name their key E_FONTE_DK, taken from the statement passed in and not from the
// browse list. ChaveAtual, the owner's name and the summary are left as they were, and each row is
// read as a process.
void TColecaoAnexo::CarregaDeConsulta(TZorvAnexo &anexo, fb::Statement *consulta)
{
    anexo.SetChaveFonte(Texto(consulta, QStringLiteral("E_FONTE_DK")));
    TContribuinte &dono = *anexo.GetContribuinte();
    dono.SetTipo(TipoNiProcesso);
    dono.AtribuiNiSemDV(Texto(consulta, QStringLiteral("NR_PF_PJ")).left(20));
    dono.SetCodigoTipo(static_cast<quint16>(consulta->field(QStringLiteral("IN_TIPO")).asInt()));
    if (TContribuinte *a = AdvogadoDo(anexo)) {
        a->AtribuiNiSemDV(Texto(consulta, QStringLiteral("NR_ADVOGADO")).left(20));
        a->Nome().AtribuiNome(consulta->field(QStringLiteral("NM_ADVOGADO")).asString());
    }
    anexo.SetTipoProcesso(TribunalDaColuna(Texto(consulta, QStringLiteral("TIPO_PROCESSO")), ProcessoNenhum));
}

// --- lists and counts ---------------------------------------------------------------------------

void TColecaoAnexo::Lista(const QString &principal, const QString &contagem, const QString &tipo)
{
    ConsultaPrincipal->setSql(principal);
    ConsultaContagem->setSql(contagem);
    if (!tipo.isEmpty()) {
        ConsultaPrincipal->setParam(QStringLiteral("IN_TIPO"), tipo.toInt());
        ConsultaContagem->setParam(QStringLiteral("IN_TIPO"), tipo.toInt());
    }
    try {
        ConsultaPrincipal->prepare();
        ConsultaContagem->prepare();
    } catch (const fb::Error &) {
    }
}

// Key 1 is left out of the rows and of the count alike; the query in PosicaoFonte leaves it out
// too, so positions and lists agree on this.
void TColecaoAnexo::ListaFontes()
{
    Lista(QStringLiteral("Select * from FONTES\nwhere FONTE_DK > 1\norder by IN_TIPO, NR_PF_PJ"),
          QStringLiteral("Select count(*) As Total from FONTES\nwhere FONTE_DK > 1"), QString());
}

void TColecaoAnexo::ListaFontesTipo(int tipo)
{
    Lista(QStringLiteral("Select * from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = :IN_TIPO\norder by IN_PF_PJ, NR_PF_PJ"),
          QStringLiteral("Select count(*) As Total from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = :IN_TIPO"),
          QString::number(tipo));
}

// Only the rows change here; the count statement keeps the SQL that Lista gave it last.
void TColecaoAnexo::ListaImpressao()
{
    ConsultaPrincipal->setSql(QStringLiteral("Select * from FONTES_IMPRESSAO"));
    try {
        ConsultaPrincipal->prepare();
    } catch (const fb::Error &) {
    }
}

void TColecaoAnexo::IncrementaTotal()
{
    // Total() is read before the flags change. Both flags are cleared because a collection that
    // gains a source is no longer at its beginning and end at once, the state that CarregaFonte
    // takes for empty.
    Contagem = Total() + 1;
    Inicio = false;
    Fim = false;
}

// Kinds 0 and 1 are counted in FONTES; any other value counts the whole of TB_REMESSA, whatever
// the number passed. A query that fails counts as 0.
int TColecaoAnexo::TotalTipo(int tipo)
{
    const int n = tipo == 0 || tipo == 1
        ? ValorUnico(QStringLiteral("Select count(*) As Total from FONTES\nwhere FONTE_DK > 1\nand IN_TIPO = :IN_TIPO"),
                     QStringLiteral("IN_TIPO"), fb::Value(tipo), QStringLiteral("Total"))
        : ValorUnico(QStringLiteral("Select count(*) As Total from TB_REMESSA"), QString(), fb::Value(),
                     QStringLiteral("Total"));
    return n < 0 ? 0 : n;
}

int TColecaoAnexo::TotalProcessos()
{
    const int n = ValorUnico(QStringLiteral("SELECT COUNT(*) As Total FROM FONTES\nWHERE (IN_TIPO = 1)"), QString(),
                             fb::Value(), QStringLiteral("Total"));
    return n < 0 ? 0 : n;
}

// Answers 0 for a key that is not found or a query that fails, the same value as for a fund, so a
// caller that must tell them apart has to check the key first.
int TColecaoAnexo::TipoFonte(const QString &chave)
{
    const int n = ValorUnico(QStringLiteral("Select IN_TIPO from FONTES\nwhere FONTE_DK = :FONTE_DK"),
                             QStringLiteral("FONTE_DK"), fb::Value(chave.toInt()), QStringLiteral("IN_TIPO"));
    return n < 0 ? 0 : n;
}

// Positions start at 1 and follow the order of the keys, not the order of the browse list. With
// funds under keys 2, 5 and 9, asking for 9 counts two lower keys and answers 3. The answer 0
// means that no position could be read.
int TColecaoAnexo::PosicaoFonte(const TZorvAnexo &anexo)
{
    if (!ConsultaPosicao)
        return 0;
    ConsultaPosicao->close();
    ConsultaPosicao->setParam(QStringLiteral("P_FONTE_DK"), anexo.GetChaveFonte().toInt());
    if (!AbrirConsulta(ConsultaPosicao.get()) || ConsultaPosicao->eof())
        return 0;
    const int posicao = ConsultaPosicao->field(QStringLiteral("POSICAO")).asInt() + 1;
    ConsultaPosicao->close();
    return posicao;
}

// --- one source ------------------------------------------------------------------------------------

bool TColecaoAnexo::Localiza(TZorvAnexo &anexo)
{
    TContribuinte &dono = *anexo.GetContribuinte();
    const quint8 tipoNi = dono.Tipo();
    // A process is stored under "2" as a CNPJ is, so both look for that letter; every other kind
    // of number looks for "1".
    const QString letra = tipoNi == TipoNiCnpj || tipoNi == TipoNiProcesso ? QStringLiteral("2") : QStringLiteral("1");
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    if (!anexo.GetChaveFonte().isEmpty())
        return ConsultaPrincipal->locate(kFonteDk, {fb::Value(anexo.GetChaveFonte().toInt())});
    if (tipoNi == TipoNiProcesso)
        return ConsultaPrincipal->locate(QStringLiteral("IN_PF_PJ;NR_PF_PJ;TIPO_PROCESSO"),
                                         {fb::Value(letra), fb::Value(dono.GetNiSemDV()),
                                          fb::Value(ColunaDoTribunal(anexo.TipoProcesso()))});
    if (!ConsultaPrincipal->locate(QStringLiteral("IN_PF_PJ;NR_PF_PJ"), {fb::Value(letra), fb::Value(dono.GetNiSemDV())}))
        return false;
    if (dono.Nome().Nome().isEmpty())
        dono.Nome().AtribuiNome(ConsultaPrincipal->field(QStringLiteral("NM_NM_EMPR")).asString());
    return true;
}

bool TColecaoAnexo::Carrega(TZorvAnexo &anexo)
{
    if (!Localiza(anexo))
        return false;
    // Done only after the row was found, so a failed search leaves the attachment's collections in
    // place, and before the load, so that nothing of the former source stays beside the new one.
    anexo.LiberaColecoes();
    CarregaObjeto(&anexo, ConsultaPrincipal.get());
    return true;
}

// Whether the source is new depends on Localiza alone: a hit updates the row, and a miss raises
// the total and asks for a summary row as well.
void TColecaoAnexo::Grava(TZorvAnexo &anexo)
{
    if (Localiza(anexo)) {
        GravaFonte(anexo);
        return;
    }
    IncrementaTotal();
    GravaFonte(anexo, true);
}

void TColecaoAnexo::GravaFonte(TZorvAnexo &anexo)
{
    GravaFonte(anexo, false);
}

// One observer for the whole program, not one for each collection. GravaFonte tells it of each
// stage as it is reached: the source's row written, the summary written for a new source, and the
// save confirmed.
std::function<void(TColecaoAnexo::TEtapaGravacao)> &TColecaoAnexo::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

void TColecaoAnexo::GravaFonte(TZorvAnexo &anexo, bool nova)
{
    // A declaration without a key has not been stored, and its sources are not written either. The
    // method returns without a sign of this, so callers cannot tell it from a finished save.
    if (!Declaracao || !Procedimento || Declaracao->GetChaveFonte().isEmpty())
        return;
    fb::StoredProc &p = *Procedimento;
    TContribuinte &dono = *anexo.GetContribuinte();
    const bool cpf = dono.Tipo() == TipoNiCpf;
    // An empty key goes as null. This is not limited to new sources, because Localiza can find a
    // row by its number without giving the attachment its key.
    if (anexo.GetChaveFonte().isEmpty())
        p.setNull(kFonteDk);
    else
        p.setParam(kFonteDk, anexo.GetChaveFonte().toInt());
    p.setParam(QStringLiteral("IN_PF_PJ"),
               cpf ? QStringLiteral("1") : QString::number(Declaracao->GetContribuinte()->Tipo()));
    p.setParam(QStringLiteral("NR_PF_PJ"), dono.GetNiSemDV());
    p.setParam(QStringLiteral("NM_NM_EMPR"), dono.Nome().Nome());
    p.setParam(QStringLiteral("IN_TIPO"), int(TipoDoAnexo(anexo)));
    // A person's source has no lawyer. The three lawyer parameters are still set, to empty
    // strings, so that values left from an earlier save with the same procedure object are not
    // sent again.
    TContribuinte *advogado = cpf ? nullptr : AdvogadoDo(anexo);
    p.setParam(QStringLiteral("IN_PF_PJ_ADVOGADO"), advogado ? QString::number(advogado->Tipo()) : QString());
    p.setParam(QStringLiteral("NR_ADVOGADO"), advogado ? advogado->GetNiSemDV() : QString());
    p.setParam(QStringLiteral("NM_ADVOGADO"), advogado ? advogado->Nome().Nome() : QString());
    p.setParam(QStringLiteral("TIPO_PROCESSO"), ColunaDoTribunal(anexo.TipoProcesso()));
    // The source's row and, for a new source, its summary row are one save:
    // a process ended between the two leaves neither.
    TGravacao gravacao(*this);
    if (!ExecutaProcedure(Procedimento.get()))
        return;
    const int chave = p.param(QStringLiteral("FONTE_DK_OUT")).asInt();
    // Kept so that the attachment can be given back its former key, often an empty one, if the
    // summary fails and the row behind the new key is rolled back.
    const QString chaveAntes = anexo.GetChaveFonte();
    anexo.SetChaveFonte(QString::number(chave));
    Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Fonte);
    // Null for a source that already existed, whose summary must not be zeroed by a save. The same
    // pointer decides below whether the summaries are told of the save.
    TColecaoResumo *resumos = nova ? Declaracao->GetColecaoResumo() : nullptr;
    if (resumos) {
        TResumo *resumo = anexo.GetResumo();
        resumo->Zera();
        resumo->SetOk(1);
        // Written in the declaration's own transaction, the one the source's row went into; in
        // another transaction the two could not be undone together.
        if (!resumos->GravaEm(*resumo, *TransacaoDeclaracao)) {
            anexo.SetChaveFonte(chaveAntes);
            return; // the save rolls back the source's row
        }
        Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Resumo);
    }
    // Changed only past the last early return, so a failed save leaves the current key on the
    // former source.
    ChaveAtual = chave;
    gravacao.Conclui();
    Etapas<TEtapaGravacao>::Avisa(TEtapaGravacao::Confirmada);
    // Comes after the save is concluded, so that a save rolled back earlier does not touch what
    // the summaries hold.
    if (resumos)
        resumos->Esquece();
    Reposiciona(chave);
}

void TColecaoAnexo::Exclui(TZorvAnexo &anexo)
{
    WaitCursor ampulheta;
    // The deletion is one piece of work of its own, committed at its end.
    TGravacao exclusao(*this, true);
    // Needs the attachment to carry its key, since there is no search by number here as there is
    // in Grava.
    ConsultaExecucao->setParam(kFonteDk, anexo.GetChaveFonte().toInt());
    if (ExecutaConsulta(ConsultaExecucao.get())) {
        // Brings back the full list, so a filter set by ListaFontesTipo is gone after a deletion.
        // If the procedure fails, the list and the total stay as they were and the work is not
        // concluded.
        ListaFontes();
        exclusao.Conclui();
        Contagem = Total() - 1;
    }
}

// Finds a process by its number and court and fills in the key, position, lawyer and summary, but
// not the owner's name. Without a match the attachment keeps its key, though its number has by
// then been marked as a process's.
bool TColecaoAnexo::BuscaProcesso(TZorvAnexo &anexo)
{
    if (!ConsultaBuscaProcesso)
        return false;
    // The number looked for whole, whatever its length (see CarregaFonte).
    anexo.GetContribuinte()->SetTipo(TipoNiProcesso);
    ConsultaBuscaProcesso->close();
    ConsultaBuscaProcesso->setParam(QStringLiteral("NR_PF_PJ_I"), anexo.GetContribuinte()->GetNiSemDV());
    if (anexo.TipoProcesso() != ProcessoNenhum)
        ConsultaBuscaProcesso->setParam(QStringLiteral("TIPO_PROCESSO_I"), ColunaDoTribunal(anexo.TipoProcesso()));
    if (!AbrirConsulta(ConsultaBuscaProcesso.get()))
        return false;
    bool achou = false;
    if (!ConsultaBuscaProcesso->eof()) {
        anexo.SetChaveFonte(Texto(ConsultaBuscaProcesso.get(), kFonteDk));
        if (ExtensaoAnexoFC().SetPosicao)
            ExtensaoAnexoFC().SetPosicao(anexo, ConsultaBuscaProcesso->field(QStringLiteral("POSICAO")).asInt());
        if (TContribuinte *a = AdvogadoDo(anexo)) {
            a->AtribuiNiSemDV(Texto(ConsultaBuscaProcesso.get(), QStringLiteral("NR_ADVOGADO")));
            a->Nome().AtribuiNome(ConsultaBuscaProcesso->field(QStringLiteral("NM_ADVOGADO")).asString());
        }
        achou = true;
    }
    // Closed before the summary is loaded, when the values needed from the row have already been
    // copied into the attachment.
    ConsultaBuscaProcesso->close();
    if (achou)
        CarregaResumo(anexo);
    return achou;
}

void TColecaoAnexo::GravaProcesso(TZorvAnexo &anexo)
{
    // A process is found again by number and court. The look-up is made
    // without loading the stored row into the attachment, so that what the
    // user typed is what gets written.
    if (ExtensaoAnexoFC().SetTipoAnexo)
        ExtensaoAnexoFC().SetTipoAnexo(anexo, 1);
    anexo.GetContribuinte()->SetCodigoTipo(1);
    anexo.GetContribuinte()->SetTipo(TipoNiProcesso);
    bool existe = false;
    if (ConsultaBuscaProcesso) {
        ConsultaBuscaProcesso->close();
        ConsultaBuscaProcesso->setParam(QStringLiteral("NR_PF_PJ_I"), anexo.GetContribuinte()->GetNiSemDV());
        if (anexo.TipoProcesso() != ProcessoNenhum)
            ConsultaBuscaProcesso->setParam(QStringLiteral("TIPO_PROCESSO_I"), ColunaDoTribunal(anexo.TipoProcesso()));
        // When the search fails, nothing is written: it is not known whether the process is
        // stored, and going on would treat it as new and zero its summary.
        if (!AbrirConsulta(ConsultaBuscaProcesso.get()))
            return;
        existe = !ConsultaBuscaProcesso->eof();
        ConsultaBuscaProcesso->close();
    }
    if (existe) {
        GravaFonte(anexo);
        return;
    }
    IncrementaTotal();
    // The attachment may still carry the key of a source loaded before. Cleared, it goes as null,
    // and the new process does not land on that other row.
    anexo.SetChaveFonte(QString());
    GravaFonte(anexo, true);
}

void TColecaoAnexo::NavegaProcesso(TZorvAnexo &anexo, const QString &direcao)
{
    fb::Statement *q = ConsultaNavegaProcesso.get();
    if (!q)
        return;
    q->close();
    // "PRI" and "ULT" go to an end of the list and need no starting point; other directions start
    // from the attachment's key, which must then be filled in.
    if (direcao != QLatin1String("PRI") && direcao != QLatin1String("ULT"))
        q->setParam(QStringLiteral("P_FONTE_DK"), anexo.GetChaveFonte().toInt());
    q->setParam(QStringLiteral("P_DIRECAO"), direcao);
    if (!AbrirConsulta(q))
        return;
    if (!q->eof()) {
        // A process's number, whatever its length (see CarregaFonte).
        anexo.GetContribuinte()->SetTipo(TipoNiProcesso);
        anexo.GetContribuinte()->AtribuiNi(Texto(q, QStringLiteral("NR_PF_PJ")));
        // A row without a known court leaves the attachment's court unchanged, unlike the loading
        // methods, which set it to none.
        anexo.SetTipoProcesso(TribunalDaColuna(Texto(q, QStringLiteral("TIPO_PROCESSO")), anexo.TipoProcesso()));
        anexo.SetChaveFonte(Texto(q, kFonteDk));
        if (TContribuinte *a = AdvogadoDo(anexo)) {
            a->AtribuiNiSemDV(Texto(q, QStringLiteral("NR_ADVOGADO")));
            a->Nome().AtribuiNome(q->field(QStringLiteral("NM_ADVOGADO")).asString());
        }
        q->close();
        CarregaResumo(anexo);
    }
    q->close();
}

void TColecaoAnexo::NavegaFundo(TZorvAnexo &anexo, const QString &direcao)
{
    fb::Statement *q = ConsultaNavegaFundo.get();
    if (!q)
        return;
    q->close();
    if (direcao != QLatin1String("PRI") && direcao != QLatin1String("ULT"))
        q->setParam(QStringLiteral("P_FONTE_DK"), anexo.GetChaveFonte().toInt());
    q->setParam(QStringLiteral("P_DIRECAO"), direcao);
    if (!AbrirConsulta(q))
        return;
    if (!q->eof()) {
        // The three values are copied out first because the statement is closed before the
        // attachment is filled. When there is no row in that direction, the attachment stays on
        // the fund it had.
        const QString chave = Texto(q, kFonteDk);
        const QString numero = Texto(q, QStringLiteral("NR_PF_PJ"));
        const QString nome = q->field(QStringLiteral("NM_NM_EMPR")).asString();
        q->close();
        anexo.SetChaveFonte(chave);
        anexo.GetContribuinte()->AtribuiNiSemDV(numero);
        anexo.GetContribuinte()->Nome().SetTexto(nome);
        CarregaResumo(anexo);
    }
    q->close();
}

// --- searches ------------------------------------------------------------------------------------------

void TColecaoAnexo::PesquisaFundo(int opcaoCnpj, int opcaoNome, const RetornoFundo &retorno, void *alvo,
                                  const QString &filtroNome, const QString &filtroCnpj)
{
    fb::Statement *q = ConsultaPesquisaFundo.get();
    if (!q)
        return;
    q->close();
    q->setParam(QStringLiteral("OPCAO_FILTRO_CNPJ_I"), opcaoCnpj);
    q->setParam(QStringLiteral("OPCAO_FILTRO_NOME_I"), opcaoNome);
    q->setParam(QStringLiteral("FILTRO_CNPJ_I"), filtroCnpj);
    q->setParam(QStringLiteral("FILTRO_NOME_I"), filtroNome);
    if (!AbrirConsulta(q))
        return;
    for (; !q->eof(); q->next())
        if (retorno)
            retorno(alvo, q->field(kFonteDk).asInt(), Texto(q, QStringLiteral("NR_PF_PJ")),
                    q->field(QStringLiteral("NM_NM_EMPR")).asString());
    q->close();
}

void TColecaoAnexo::PesquisaProcesso(int opcaoProcesso, int opcaoNiAdvogado, const RetornoProcesso &retorno, void *alvo,
                                     const QString &filtroNomeAdvogado, const QString &filtroNiAdvogado,
                                     int filtroTribunal, const QString &filtroProcesso, int opcaoNomeAdvogado)
{
    fb::Statement *q = ConsultaPesquisaProcesso.get();
    if (!q)
        return;
    q->close();
    q->setParam(QStringLiteral("OPCAO_FILTRO_NPROCESSO_I"), opcaoProcesso);
    q->setParam(QStringLiteral("OPCAO_FILTRO_CPFCNPJ_ADV_I"), opcaoNiAdvogado);
    q->setParam(QStringLiteral("OPCAO_FILTRO_NOME_ADV_I"), opcaoNomeAdvogado);
    // The court goes in as the raw column value, 1 to 3, and comes back raw in the callback too.
    // Neither side passes through ColunaDoTribunal or TribunalDaColuna, so a caller holding
    // ProcessoFederal and the like must convert it. The callback must not repeat this search, as
    // in PesquisaFundo.
    q->setParam(QStringLiteral("FILTRO_TIPO_PROCESSO_I"), filtroTribunal);
    q->setParam(QStringLiteral("FILTRO_NPROCESSO_I"), filtroProcesso);
    q->setParam(QStringLiteral("FILTRO_CPFCNPJ_ADV_I"), filtroNiAdvogado);
    q->setParam(QStringLiteral("FILTRO_NOME_ADV_I"), filtroNomeAdvogado);
    if (!AbrirConsulta(q))
        return;
    for (; !q->eof(); q->next())
        if (retorno)
            retorno(alvo, q->field(kFonteDk).asInt(), Texto(q, QStringLiteral("NR_PROCESSO")),
                    q->field(QStringLiteral("NM_ADVOGADO")).asString(), Texto(q, QStringLiteral("NR_ADVOGADO")),
                    Texto(q, QStringLiteral("IN_PF_PJ_ADVOGADO")), q->field(QStringLiteral("TIPO_PROCESSO")).asInt());
    q->close();
}

// --- questions -------------------------------------------------------------------------------------------

bool TColecaoAnexo::ExisteFonte(TZorvAnexo &anexo)
{
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    TContribuinte &dono = *anexo.GetContribuinte();
    // Looks for the same root under the opposite kind: a fund asks for a process and any other
    // kind asks for a fund. The number 123456780001 is cut to 12345678, and the partial key lets
    // the rest differ. The search runs over the browse list as it was last set up and moves its
    // cursor.
    const int outroTipo = dono.CodigoTipo() == 0 ? 1 : 0;
    return ConsultaPrincipal->locate(QStringLiteral("IN_PF_PJ;NR_PF_PJ;IN_TIPO"),
                                     {fb::Value(QString::number(dono.Tipo())), fb::Value(dono.GetNiSemDV().left(8)),
                                      fb::Value(outroTipo)},
                                     fb::Dataset::PartialKey);
}

// Tells whether the lawyer's own CNPJ root belongs to a fund in the browse list. A lawyer who is a
// person, or no lawyer at all, answers false without a search. A hit moves the list's cursor, so a
// later read from it is on another row.
bool TColecaoAnexo::ExisteFonteNi(TZorvAnexo &anexo)
{
    TContribuinte *advogado = AdvogadoDo(anexo);
    if (!advogado || advogado->Tipo() != TipoNiCnpj)
        return false;
    if (!ConsultaPrincipal->active() && !AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    return ConsultaPrincipal->locate(QStringLiteral("IN_PF_PJ;NR_PF_PJ;IN_TIPO"),
                                     {fb::Value(QStringLiteral("2")), fb::Value(advogado->GetNiSemDV().left(8)),
                                      fb::Value(0)},
                                     fb::Dataset::PartialKey);
}

void TColecaoAnexo::NomesFundoRaiz(const QString &numero, QString &texto)
{
    fb::Statement q(nullptr, TransacaoDeclaracao);
    q.setSql(QStringLiteral("SELECT COUNT(ft.nr_pf_pj) REGS, ft.nm_nm_empr NOME FROM fontes ft\n"
                            "WHERE ft.fonte_dk <> 1\n"
                            "AND ft.in_tipo = 0\n"
                            "AND ft.nr_pf_pj like :RAIZ\n"
                            "group by ft.nm_nm_empr"));
    q.setParam(QStringLiteral("RAIZ"), Raiz(numero));
    // Set before the query is opened, so a failed query and a root with no fund give the same
    // answer. Callers must compare with this exact text to tell it from a fund's name.
    texto = QStringLiteral("SemErro");
    if (!AbrirConsulta(&q))
        return;
    // The rows are grouped by name, and only the first group is read; when funds of one root have
    // different names, one of them is returned.
    if (!q.eof() && q.field(QStringLiteral("REGS")).asInt() >= 1)
        texto = q.field(QStringLiteral("NOME")).asString();
    q.close();
}

void TColecaoAnexo::TiposMesmaRaiz(const QString &numero, QString &texto)
{
    fb::Statement q(nullptr, TransacaoDeclaracao);
    q.setSql(QStringLiteral("SELECT COUNT(ft.nr_pf_pj) REGS, ft.in_tipo TIPO FROM fontes ft\n"
                            "WHERE ft.fonte_dk <> 1\n"
                            "AND ft.nr_pf_pj like :RAIZ\n"
                            "group by ft.in_tipo"));
    q.setParam(QStringLiteral("RAIZ"), Raiz(numero));
    texto = QStringLiteral("SemErro");
    if (!AbrirConsulta(&q))
        return;
    // One row comes back for each kind found under the root, and only the first is used. Kind 0
    // answers "JaTemFundo" and any other "JaTemProcesso"; the texts are codes for the caller to
    // compare, and "SemErro" also covers a query that fails.
    if (!q.eof() && q.field(QStringLiteral("REGS")).asInt() >= 1)
        texto = q.field(QStringLiteral("TIPO")).asInt() != 0 ? QStringLiteral("JaTemProcesso")
                                                              : QStringLiteral("JaTemFundo");
    q.close();
}

// A procedure that cannot be prepared or run answers false, the same as an operator that is not
// stored. The number is passed on as given, without a cut or a change of its check digits.
bool TColecaoAnexo::OperadoraExiste(const QString &cnpj)
{
    fb::StoredProc p(nullptr, TransacaoDeclaracao);
    p.setStoredProcName(QStringLiteral("CONSULT_PS_OPERADORA_JA_EXISTE"));
    try {
        p.prepare();
    } catch (const fb::Error &) {
        return false;
    }
    p.setParam(QStringLiteral("TPO_NR_PF_PJ"), cnpj);
    p.setParam(QStringLiteral("TPO_IN_PF_PJ"), QStringLiteral("2"));
    if (!ExecutaProcedure(&p))
        return false;
    return p.param(QStringLiteral("TPO_ID_R")).asInt() != 0;
}

void TColecaoAnexo::NomeBeneficiario(int tipo, const QString &numero, QString &nome)
{
    fb::Statement q(nullptr, TransacaoDeclaracao);
    q.setSql(QStringLiteral("SELECT B.NM_NM_EMPR FROM BENEFICIARIOS B WHERE B.IN_PF_PJ = :IN_PF_PJ_E AND "
                            "B.NR_PF_PJ = :NR_PF_PJ_E"));
    q.setParam(QStringLiteral("NR_PF_PJ_E"), numero);
    q.setParam(QStringLiteral("IN_PF_PJ_E"), tipo == 1 ? QStringLiteral("1") : QStringLiteral("2"));
    // Cleared before the query, so the caller gets an empty name, never an earlier one, when
    // nothing is found or the query fails.
    nome.clear();
    if (!AbrirConsulta(&q))
        return;
    if (!q.eof())
        nome = q.field(0).asString();
    q.close();
}

// Takes the name from a source that already has this lawyer. Several sources may share one, and
// the query sets no order, so when the stored names differ any of them may be returned. Type 1
// looks among persons, and every other value looks under "2".
void TColecaoAnexo::NomeAdvogado(int tipo, const QString &numero, QString &nome)
{
    fb::Statement q(nullptr, TransacaoDeclaracao);
    q.setSql(QStringLiteral("SELECT F.NM_ADVOGADO FROM FONTES F WHERE F.IN_PF_PJ_ADVOGADO = :IN_PF_PJ_ADVOGADO AND "
                            "F.NR_ADVOGADO = :NR_ADVOGADO"));
    q.setParam(QStringLiteral("NR_ADVOGADO"), numero);
    q.setParam(QStringLiteral("IN_PF_PJ_ADVOGADO"), tipo == 1 ? QStringLiteral("1") : QStringLiteral("2"));
    nome.clear();
    if (!AbrirConsulta(&q))
        return;
    if (!q.eof())
        nome = q.field(0).asString();
    q.close();
}
