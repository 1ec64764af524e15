#include "database/IBColecaoZorvItem.h"
#include "platform/os/Etapas.h"

#include <QDate>
#include <optional>

#include "database/Gravacao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoComprovante.h"
#include "database/IBColecaoResumo.h"
#include "database/LinhaItem.h"
#include "model/Comprovante.h"
#include "model/Erros.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

const QString kLocalizacao = QStringLiteral(
    "Select * from BUSCA_ZORV_ITEM(:NumReg, :FONTE_DK, :TRIB_TRIBU_IN, :E_IN_PF_PJ_IN , :E_NR_PF_PJ_IN, "
    ":E_PROCESSO_IN, :E_VARA_IN, :E_MUNICIPIO_IN)");
const QString kOrdemChave = QStringLiteral(" order by ZORV_ITEM_DK");

// The statement of a block of the walk: the plain SELECT of its procedure
// (LinhaItem.h), whose rows hold the navigation columns only.
QString SqlBloco(const char *procedimento)
{
    for (const BlocosItens::Consulta &c : BlocosItens::Consultas)
        if (qstrcmp(c.nome, procedimento) == 0)
            return QString::fromLatin1(c.sql);
    return QString();
}

// The item found by its key or identity, with the columns of the blocks: it
// joins a block as its row (Acrescenta).
QString SqlLocalizacaoNavegacao()
{
    QStringList colunas;
    for (int i = 0; i < LinhaItem::ColunasNavegacao; ++i)
        colunas << QLatin1String(LinhaItem::Nomes[i]);
    return QStringLiteral("Select ") + colunas.join(QStringLiteral(", "))
           + kLocalizacao.mid(QStringLiteral("Select *").size()) + kOrdemChave;
}

// The rows a block read holds (ROWS 100 in the block procedures), and how many
// the cached last block keeps while new items are added to it.
constexpr int kLinhasBlocoMantidas = 2 * 100;

// Every position below comes from LinhaItem.h, made by the build from the one
// list of the item row's columns: the procedures and this reader cannot
// disagree about where a value stands. A group of 13 periods is named by its
// first column (JAN); period p (1..13) stands at that position + p - 1.
inline int Periodo(int primeira, int periodo) { return primeira + periodo - 1; }

// The court-suspended and the exempt values of an item row of the sequential
// kind stand in the order of their own tables' rows, shifted: a value of
// LinhaJudicial (LinhaIsento) at position p stands there at p + the shift.
constexpr int kJudiciaisNaLinha = LinhaItem::SJ_VL_RENDIME_JAN - LinhaJudicial::VL_RENDIME_JAN;
constexpr int kIsentosNaLinha = LinhaItem::IS_VL_RIP65_JAN - LinhaIsento::VL_RIP65_JAN;

// Sequential reading is one plain SELECT of the item rows (the part of the row
// up to its court-suspended and exempt values) and, beside it, one of the
// JUDICIAIS and one of the ISENTOS rows (each opened at the first item that has
// such a row), all three in the same order: the reader takes an item's other
// rows as its passes come to them. Only the keys
// are sorted; each row is then fetched by its key, so no wide row is sorted
// and no procedure copies every column of every row. The order of each kind is
// that of its procedure (BUSCA_ZORV_ITENS, _CHAVE, _BENEF).
QString OrdemSequencial(quint8 ordem)
{
    switch (ordem) {
    case 1:
        return QStringLiteral("K.TRIB_TRIBU, K.ZORV_ITEM_DK");
    case 2:
        return QStringLiteral("K.E_IN_PF_PJ, K.E_NR_PF_PJ, K.TRIB_TRIBU, K.ZORV_ITEM_DK");
    case 0:
    case 3:
        return QStringLiteral("K.TRIB_TRIBU, K.E_IN_PF_PJ, K.E_NR_PF_PJ, K.ZORV_ITEM_DK");
    default:
        return QString();
    }
}

// The keys of the source's items in `ordem`; with `tabela`, only those of the
// items that have a row there. A null source key stands for every source (the
// filter then leaves the index of the source alone).
QString ChavesOrdenadas(const QString &ordem, bool todasFontes, const QString &tabela = QString())
{
    QString sql = QStringLiteral("SELECT K.ZORV_ITEM_DK FROM ZORV_ITENS K");
    if (!tabela.isEmpty())
        sql += QStringLiteral(" JOIN ") + tabela + QStringLiteral(" X ON X.E_ZORV_ITEM_DK = K.ZORV_ITEM_DK");
    sql += todasFontes ? QStringLiteral(" WHERE CAST(:FONTE_DK AS INTEGER) IS NULL")
                       : QStringLiteral(" WHERE K.E_FONTE_DK = :FONTE_DK");
    return sql + QStringLiteral(" ORDER BY ") + ordem;
}

// The sorted keys drive each statement as the outer side of a left join: the
// engine walks them in their order and looks each row up by its key.
QString SqlSequencial(const QString &ordem, bool todasFontes)
{
    return QStringLiteral("SELECT ") + QLatin1String(LinhaItem::SelecaoSequencial) + QStringLiteral(" FROM (")
           + ChavesOrdenadas(ordem, todasFontes)
           + QStringLiteral(") O LEFT JOIN ZORV_ITENS I ON I.ZORV_ITEM_DK = O.ZORV_ITEM_DK"
                            " LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ")
           + QLatin1String(LinhaItem::JuncoesSequencial);
}

QString SqlPasso(const QString &tabela, const QString &ordem, bool todasFontes)
{
    return QStringLiteral("SELECT T.* FROM (") + ChavesOrdenadas(ordem, todasFontes, tabela) + QStringLiteral(") O LEFT JOIN ")
           + tabela + QStringLiteral(" T ON T.E_ZORV_ITEM_DK = O.ZORV_ITEM_DK");
}

fb::Value Texto(const QString &s) { return fb::Value(s); }

bool EhCnpj(TZorvItem &item) { return item.Beneficiario().Tipo() == TipoNiCnpj; }

// The named columns of an item row, found once (every item procedure
// returns the same row).
struct ColunasItem {
    int chave = 0, fonte = 1, codigo = 2, tipo = 3, ni = 4;
    int nome = -1, processo = -1, vara = -1, municipio = -1, molestia = -1, laudo = -1, deducaoEsp = -1,
        subjudice = -1, isento = -1;
    int colunas = -1;
    template <class Q> void Resolve(const Q &q)
    {
        if (colunas == q.fieldCount())
            return;
        chave = q.fieldIndex(QStringLiteral("ZORV_ITEM_DK"));
        fonte = q.fieldIndex(QStringLiteral("E_FONTE_DK"));
        codigo = q.fieldIndex(QStringLiteral("TRIB_TRIBU"));
        tipo = q.fieldIndex(QStringLiteral("E_IN_PF_PJ"));
        ni = q.fieldIndex(QStringLiteral("E_NR_PF_PJ"));
        nome = q.fieldIndex(QStringLiteral("NM_NM_EMPR"));
        processo = q.fieldIndex(QStringLiteral("E_PROCESSO"));
        vara = q.fieldIndex(QStringLiteral("E_VARA"));
        municipio = q.fieldIndex(QStringLiteral("E_MUNICIPIO"));
        molestia = q.fieldIndex(QStringLiteral("IN_MOLESTIA"));
        laudo = q.fieldIndex(QStringLiteral("DATA_LAUDO"));
        deducaoEsp = q.fieldIndex(QStringLiteral("DEDUCAO_ESPECIALIZADA"));
        subjudice = q.fieldIndex(QStringLiteral("TEM_SUBJUDICE"));
        isento = q.fieldIndex(QStringLiteral("TEM_ISENTO"));
        colunas = q.fieldCount();
    }
};
ColunasItem gColunas;

// The declaration and its attachments make their item collections through
// this factory; a beneficiary's income statement takes its items, in every
// source, from the declaration's collection.
const bool kFabrica = [] {
    FabricasColecoes().ColecaoItens = [](TZorv *declaracao, TZorvAnexo *fonte) {
        return CriaColecao<TColecaoZorvItem>(declaracao, fonte);
    };
    TColecaoComprovante::AdicionaItens() = [](TZorv &declaracao, TComprovante &comprovante) {
        TBeneficiarioZorv *beneficiario = comprovante.GetBeneficiario();
        TColecaoZorvItem *itens = declaracao.GetColecaoItens();
        if (!beneficiario || !itens || beneficiario->GetNi().isEmpty())
            return;
        itens->CarregaItensBeneficiario(QString::number(beneficiario->Tipo()), beneficiario->GetNiSemDV(),
                                        [&](TZorvItem &item) { comprovante.AdicionaItem(item); });
    };
    return true;
}();

template <class Q> const fb::Value &Campo(const Q &q, int indice)
{
    static const fb::Value nulo;
    return indice >= 0 && indice < q.fieldCount() ? q.field(indice) : nulo;
}

QString DataTexto(const fb::Value &v)
{
    const QDate d = v.asDate();
    return d.isValid() && !v.isNull() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Creation

TColecaoZorvItem::TColecaoZorvItem(TZorv *declaracao, TZorvAnexo *anexo)
    : TColecaoZorvItem(declaracao, anexo, false)
{
}

TColecaoZorvItem::TColecaoZorvItem(TZorv *declaracao, TZorvAnexo *anexo, bool leitura)
    : Declaracao(declaracao), Anexo(anexo), Leitura_(leitura)
{
    (void)kFabrica;
    Inicializa(leitura);
}

std::unique_ptr<TColecaoZorvItem> TColecaoZorvItem::CreateLeitura(TZorv *declaracao, TZorvAnexo *anexo)
{
    return std::unique_ptr<TColecaoZorvItem>(new TColecaoZorvItem(declaracao, anexo, true));
}

void TColecaoZorvItem::Inicializa(bool leitura)
{
    TransacaoDeclaracao = TransacaoCompartilhada(Declaracao->TransacaoDeclaracao());
    const QString arquivo = QStringLiteral("ZORV") + QString::number(AnoBanco)
                            + Declaracao->GetContribuinte()->GetNi() + Declaracao->GetAnoCalendario()
                            + QStringLiteral(".FDB");
    AbrirBancoDeclaracao(arquivo, false);
    if (FalhaBancoDeclaracao)
        return;
    AnexoCodigo = Anexo != Declaracao ? QStringLiteral("1") : QStringLiteral("0");
    ItemCarregado = std::make_unique<TZorvItem>(Declaracao, Anexo);
    ItemAuxiliar = std::make_unique<TZorvItem>(Declaracao, Anexo);
    ItemGravado = std::make_unique<TZorvItem>(Declaracao, Anexo);
    ColecaoCodigoRetencao = Anexo->GetColecaoCodigoRetencao();

    fb::Database *banco = ConexaoDeclaracao;
    // The writing procedures are prepared by the first save that runs each
    // (PreparaProcedimento): compiling the four of them was most of the
    // opening of the beneficiaries screen, and a look at the items never
    // runs them; the connection keeps what was compiled for the next screen.
    auto procedimento = [&](const QString &nome) {
        auto p = std::make_unique<fb::StoredProc>(banco, TransacaoDeclaracao);
        p->setStoredProcName(nome);
        return p;
    };
    if (!leitura) {
        Procedimento = procedimento(QStringLiteral("INCLUI_ATU_ZORV_ITEM"));
        ProcJudicial = procedimento(QStringLiteral("INCLUI_ATU_JUDICIAL"));
        ProcIsento = procedimento(QStringLiteral("INCLUI_ATU_ISENTO"));
        procResumo_ = procedimento(QStringLiteral("INCLUI_ATU_RESUMO"));
    }
    // A query is prepared when the wrapper that opens or runs it first does:
    // a screen's opening would otherwise compile texts it may never run.
    auto consulta = [&](const QString &sql) {
        auto s = std::make_unique<fb::Statement>(banco, TransacaoDeclaracao);
        s->setSql(sql);
        return s;
    };
    ConsultaJudiciais = consulta(QStringLiteral("SELECT * FROM JUDICIAIS WHERE E_ZORV_ITEM_DK = :E_ZORV_ITEM_DK"));
    ConsultaIsentos = consulta(QStringLiteral("SELECT * FROM ISENTOS WHERE E_ZORV_ITEM_DK = :E_ZORV_ITEM_DK"));
    ConsultaItensBeneficiario
        = consulta(QStringLiteral("SELECT * FROM ZORV_ITENS_DO_BENEF(:E_IN_PF_PJ_IN, :E_NR_PF_PJ_IN)"));

    const QString chave = ChaveFonte();
    ConsultaContagem->setDatabase(banco);
    ConsultaContagem->setTransaction(TransacaoDeclaracao);
    ConsultaContagem->setSql(QStringLiteral("Select TOTAL FROM TOTAL_ZORV_ITENS(")
                             + (chave.isEmpty() ? QStringLiteral("NULL") : QString::number(chave.toInt()))
                             + QStringLiteral(")"));
    if (!leitura) {
        ConsultaExecucao = consulta(QStringLiteral(
            "EXECUTE PROCEDURE EXCLUI_ZORV_ITEM(:FONTE_DK, :ZORV_ITEM_DK, :E_IN_PF_PJ, :E_NR_PF_PJ)"));
        // A new collection is editable: its navigation queries are ready at
        // once, so that a caller that stores before choosing a mode does not
        // fail on a statement that was never prepared.
        SetLeituraSequencial(false);
    }
}

TColecaoZorvItem::~TColecaoZorvItem()
{
    // Nothing is committed here: a save is ended by its own scope.
    PassoJudiciais.consulta.reset();
    PassoIsentos.consulta.reset();
    ConsultaSequencial.reset();
    ConsultaLocalizacao.reset();
    ConsultaJudiciais.reset();
    ConsultaIsentos.reset();
    ConsultaItensBeneficiario.reset();
}

QString TColecaoZorvItem::ChaveFonte() const { return Anexo ? Anexo->GetChaveFonte() : QString(); }

fb::Value TColecaoZorvItem::ValorChaveFonte() const
{
    const QString chave = ChaveFonte();
    return chave.isEmpty() ? fb::Value() : fb::Value(chave.toInt());
}

// ---------------------------------------------------------------------------------------
// Modes

void TColecaoZorvItem::SetLeituraSequencial(bool sequencial)
{
    SemItens_ = -1;
    PosicaoSituada_ = 0;
    const QString ordem = OrdemSequencial(Ordem);
    TodasFontes_ = ChaveFonte().isEmpty();
    OrdemPassos_ = sequencial ? ordem : QString();
    for (TPassoItens *passo : {&PassoJudiciais, &PassoIsentos}) {
        passo->consulta.reset();
        passo->aberto = false;
    }
    MudaLeituraSequencial(sequencial, ordem.isEmpty() ? QString() : SqlSequencial(ordem, TodasFontes_),
                          {SqlBloco("BUSCA_ZORV_ITEM_PROX"), SqlBloco("BUSCA_ZORV_ITEM_ANT"),
                           SqlBloco("BUSCA_ZORV_ITEM_INI"), SqlBloco("BUSCA_ZORV_ITEM_FIM")},
                          SqlLocalizacaoNavegacao());
    ConsultaLocalizacao.reset();
    if (!sequencial)
        return;
    ConsultaLocalizacao = std::make_unique<fb::Statement>(ConexaoDeclaracao, TransacaoDeclaracao);
    ConsultaLocalizacao->setSql(kLocalizacao);
    if (!FalhaBancoDeclaracao)
        ConsultaLocalizacao->prepare();
}

void TColecaoZorvItem::Primeiro()
{
    if (LeituraSequencial && ConsultaSequencial && !ConsultaSequencial->sql().isEmpty()
        && TodasFontes_ != ChaveFonte().isEmpty())
        SetLeituraSequencial(true); // the source's key came or went since the statements were made
    // A new reading: its passes open again at the first item that needs them,
    // for the source its items are read for.
    ChavePassos_ = ValorChaveFonte();
    for (TPassoItens *passo : {&PassoJudiciais, &PassoIsentos}) {
        if (passo->consulta)
            passo->consulta->close();
        passo->aberto = false;
    }
    TColecao::Primeiro();
}

// Opens `passo` at the reading's first item that has a row of its table:
// that row is then the pass's first. Once per reading.
void TColecaoZorvItem::AbrePasso(TPassoItens &passo)
{
    if (passo.aberto || OrdemPassos_.isEmpty() || !LeituraSequencial || FalhaBancoDeclaracao)
        return;
    passo.aberto = true;
    if (!passo.consulta) {
        passo.consulta = std::make_unique<fb::Statement>(ConexaoDeclaracao, TransacaoDeclaracao);
        passo.consulta->setSql(SqlPasso(passo.tabela, OrdemPassos_, TodasFontes_));
        passo.consulta->prepare();
    }
    passo.consulta->close();
    passo.consulta->setParam(QStringLiteral("FONTE_DK"), ChavePassos_);
    AbrirConsulta(passo.consulta.get());
}

// Hands `le` the row of `passo`'s table for item `chave` when `usa`: the
// pass's current row when it is that item's (the pass then moves on, used or
// not), else the row read alone through `avulsa` (a pass that lost its step
// costs speed, never a value).
template <class F>
void TColecaoZorvItem::LeDoPasso(TPassoItens &passo, fb::Statement *avulsa, int chave, bool usa, F le)
{
    fb::Statement *s = passo.consulta.get();
    if (s && s->cursorOpen() && !s->eof() && s->field(0).asInt() == chave) {
        struct Avanca {
            fb::Statement *s;
            ~Avanca()
            {
                try {
                    s->next();
                } catch (...) {
                    // The next item reads its row alone.
                }
            }
        } avanca{s};
        if (usa)
            le(*s);
        return;
    }
    if (!usa || !avulsa)
        return;
    avulsa->close();
    avulsa->setParam(QStringLiteral("E_ZORV_ITEM_DK"), chave);
    if (AbrirConsulta(avulsa) && !avulsa->eof())
        le(*avulsa);
    avulsa->close();
}

TColecao::Parametros TColecaoZorvItem::ParametrosFixos() const
{
    return {{QStringLiteral("FONTE_DK"), ValorChaveFonte()}};
}

void TColecaoZorvItem::ReabrirConsulta(fb::Dataset *consulta)
{
    // The block read again within a save (the new row shown in the browse)
    // is read in the save's transaction, which holds what the save wrote.
    if (TGravacao::Aberta(TransacaoDeclaracao))
        AbreConsultaEmBlocos(consulta);
    else
        TColecao::ReabrirConsulta(consulta);
}

// One save or deletion of an item: a save (TGravacao) of its own. Its steps
// write, and Conclui commits once. Left without Conclui (an exception, a
// failed step) it rolls back the save alone, the summaries it changed in
// memory are put back, and the browse is read again from what is stored.
class TColecaoZorvItem::TGravacaoUnica {
public:
    explicit TGravacaoUnica(TColecaoZorvItem &c) : c_(c), chave_(c.ChaveAtual)
    {
        gravacao_.emplace(c_, true);
        Guarda(c_.Anexo ? c_.Anexo->GetResumo() : nullptr, resumoFonte_);
        Guarda(c_.Declaracao ? c_.Declaracao->GetResumoDeclaracao() : nullptr, resumoDeclaracao_);
    }
    ~TGravacaoUnica()
    {
        if (concluida_)
            return;
        try {
            gravacao_.reset();
            Desfaz();
        } catch (...) {
            // The exception on its way says what went wrong; the rollback's
            // own failure has been shown by the wrapper.
        }
    }
    TGravacaoUnica(const TGravacaoUnica &) = delete;
    TGravacaoUnica &operator=(const TGravacaoUnica &) = delete;

    // The save's end, its one commit (`total`: a full commit); nothing of
    // the save is stored before this.
    void Conclui(bool total = false)
    {
        concluida_ = true;
        gravacao_->Conclui(!total);
        gravacao_.reset();
        c_.Etapa(TEtapaGravacao::Confirmada);
    }

private:
    static void Guarda(TResumo *resumo, std::unique_ptr<TResumo> &copia)
    {
        if (!resumo)
            return;
        copia = std::make_unique<TResumo>(resumo->Fonte());
        resumo->CopiaPara(*copia);
    }
    void Desfaz()
    {
        if (resumoFonte_ && c_.Anexo->GetResumo())
            resumoFonte_->CopiaPara(*c_.Anexo->GetResumo());
        if (resumoDeclaracao_ && c_.Declaracao->GetResumoDeclaracao())
            resumoDeclaracao_->CopiaPara(*c_.Declaracao->GetResumoDeclaracao());
        c_.ChaveAtual = chave_;
        c_.Contagem = -1;
        if (!c_.LeituraSequencial) {
            for (auto &bloco : c_.ConsultasExtras)
                if (bloco)
                    bloco->close();
            c_.ConsultaPrincipal->close();
        }
    }

    TColecaoZorvItem &c_;
    std::optional<TGravacao> gravacao_;
    const int chave_;
    bool concluida_ = false;
    std::unique_ptr<TResumo> resumoFonte_;
    std::unique_ptr<TResumo> resumoDeclaracao_;
};

std::function<void(TColecaoZorvItem::TEtapaGravacao)> &TColecaoZorvItem::AposEtapaGravacao()
{
    return Etapas<TEtapaGravacao>::Observador();
}

void TColecaoZorvItem::Etapa(TEtapaGravacao etapa)
{
    Etapas<TEtapaGravacao>::Avisa(etapa);
}

void TColecaoZorvItem::Rollback()
{
    // What the transaction held goes: whether the source has items, and
    // the place kept, are known again from what is stored.
    SemItens_ = -1;
    PosicaoSituada_ = 0;
    TColecao::Rollback();
}

void TColecaoZorvItem::RollbackRetaining()
{
    SemItens_ = -1;
    PosicaoSituada_ = 0;
    TColecao::RollbackRetaining();
}

// ---------------------------------------------------------------------------------------
// Navigation

void TColecaoZorvItem::ParametrosBloco(fb::Dataset &bloco, TPartidaBloco partida)
{
    // The first and the last block start at the source's ends.
    if (partida == TPartidaBloco::Atual)
        bloco.setParam(QStringLiteral("NumReg"), ChaveAtual);
}

void TColecaoZorvItem::CarregaLinhaSequencial(void *item, const fb::Statement &linha)
{
    CarregaLinha(*static_cast<TZorvItem *>(item), linha, 0);
}

void TColecaoZorvItem::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &item = *static_cast<TZorvItem *>(objeto);
    if (Vazia()) {
        item.Limpa();
        ItemCarregado->Limpa();
        item.Beneficiario().Limpa();
        return;
    }
    CarregaLinha(item, *consulta, 0);
}

void TColecaoZorvItem::CarregaDoDataSet(TZorvItem &item, fb::Dataset *consulta) { CarregaLinha(item, *consulta, 1); }

void TColecaoZorvItem::CarregaParaVerificacao(TZorvItem &item, fb::Dataset *consulta)
{
    CarregaLinha(item, *consulta, 2);
}

void TColecaoZorvItem::CarregaParaVerificacao(TZorvItem &item, const fb::Statement &linha)
{
    CarregaLinha(item, linha, 2);
}

// ---------------------------------------------------------------------------------------
// Loading

void TColecaoZorvItem::CompletaCodigo(TZorvItem &item, const QString &codigo, const QString &anexo)
{
    TCodigoRetencao &c = item.CodigoRetencao();
    c.Limpa();
    c.SetCodigo(codigo);
    c.Ano = Declaracao->GetAnoCalendario();
    c.SetAnexo(anexo);
    if (ColecaoCodigoRetencao)
        ColecaoCodigoRetencao->BuscaCodigo(c);
}

// variante: 0 the entry loader (CarregaObjeto), 1 CarregaDoDataSet, 2 CarregaParaVerificacao.
template <class Q> void TColecaoZorvItem::CarregaLinha(TZorvItem &item, const Q &q, int variante)
{
    gColunas.Resolve(q);
    const ColunasItem &k = gColunas;
    const int chave = Campo(q, k.chave).asInt();
    if (variante != 1)
        ChaveAtual = chave;
    item.SetChave(QString::number(chave));

    // Revenue code, completed from the code table.
    const QString codigo = Campo(q, k.codigo).asString();
    QString anexo = AnexoCodigo;
    if (variante == 1) {
        // Items of every source: the code of an attachment's item is that of the attachments.
        anexo = Campo(q, k.fonte).asInt() >= 2 ? TipoItemAnexo : TipoItemDeclarante;
    } else if (variante == 2) {
        anexo = QStringLiteral("2");
    } else if (Declaracao->Advogado() && Anexo->GetContribuinte()->CodigoTipo() == 1) {
        anexo = QStringLiteral("2");
    }
    CompletaCodigo(item, codigo, anexo);
    item.Beneficiario().SetCodigoRetencaoItem(codigo);
    const TCodigoRetencao &cod = item.CodigoRetencao();

    item.Processo().SetTexto(Campo(q, k.processo).asString());
    item.Vara().SetTexto(Campo(q, k.vara).asString());
    item.Municipio().SetTexto(Campo(q, k.municipio).asString());
    const QString molestia = Campo(q, k.molestia).asString();
    item.InMolestia().SetTexto(molestia);
    item.DataLaudo().SetTexto(DataTexto(Campo(q, k.laudo)));
    item.SetDeducaoEspecializada(Campo(q, k.deducaoEsp).asString() != QStringLiteral("F"));

    // Beneficiary: the stored number without check digits.
    const QString tipo = Campo(q, k.tipo).asString();
    const QString ni = Campo(q, k.ni).asString().trimmed();
    item.Beneficiario().AtribuiNiSemDV(tipo == QStringLiteral("1") ? ni.left(9) : ni.left(12));
    item.Beneficiario().Nome().AtribuiNome(Campo(q, k.nome).asString());

    // Monthly values.
    TRendimentosTributaveis &t = item.Tributaveis();
    const bool decimo = cod.GetDecimoTerceiro();
    const bool cnpj = EhCnpj(item);
    auto valor = [&](int primeira, int periodo) -> Money { return Campo(q, Periodo(primeira, periodo)).asMoney(); };
    const bool molestiaLida = variante != 1 || molestia == QStringLiteral("S");
    for (quint8 p = 1; p <= 13; ++p) {
        const bool mes = p < 13 || decimo;
        t.Rendimento(p)->SetValor(mes ? valor(LinhaItem::VL_RENDIME_JAN, p) : 0);
        t.Deducoes(p)->SetValor(valor(LinhaItem::VL_DEDUCAO_JAN, p));
        t.PrevidenciaOficial(p)->SetValor(mes && !cnpj && cod.GetDeducaoRTPO() ? valor(LinhaItem::VL_DEDUCAO_PO_JAN, p) : 0);
        t.PrevidenciaPrivada(p)->SetValor(mes && !cnpj && cod.GetDeducaoRTPP() ? valor(LinhaItem::VL_DEDUCAO_PP_JAN, p) : 0);
        t.Dependentes(p)->SetValor(mes && !cnpj && cod.GetDeducaoRTDP() ? valor(LinhaItem::VL_DEDUCAO_DP_JAN, p) : 0);
        t.PensaoAlimenticia(p)->SetValor(mes && !cnpj && cod.GetDeducaoRTPA() ? valor(LinhaItem::VL_DEDUCAO_PA_JAN, p) : 0);
        t.ImpostoRetido(p)->SetValor(mes ? valor(LinhaItem::VL_RETIDO_JAN, p) : 0);
        t.MolestiaGrave(p)->SetValor(molestiaLida ? valor(LinhaItem::VL_MOLESTIA_JAN, p) : 0);
    }

    // Court-suspended and exempt values.
    const int temSubjudice = Campo(q, k.subjudice).asInt();
    const int temIsento = Campo(q, k.isento).asInt();
    if (variante == 0) {
        if (temSubjudice == 1) {
            CarregaJudiciais(item);
        } else if (temSubjudice == 2) {
            // In the row (a procedure of the sequential kind) or in the pass beside it.
            const bool naLinha = q.fieldCount() >= LinhaItem::Colunas;
            if (!naLinha)
                AbrePasso(PassoJudiciais);
            try {
                LimpaJudiciais(item);
                if (naLinha)
                    LeJudiciais(item, q, kJudiciaisNaLinha, false);
                else
                    LeDoPasso(PassoJudiciais, ConsultaJudiciais.get(), chave, true,
                              [&](const fb::Statement &linha) { LeJudiciais(item, linha, 0, false); });
            } catch (...) {
                LimpaJudiciais(item);
            }
        } else {
            LimpaJudiciais(item);
        }
        if (temIsento == 2 && q.fieldCount() < LinhaItem::Colunas) {
            // The pass moves past the item's row even when its code has no exempt values.
            LimpaIsentos(item);
            AbrePasso(PassoIsentos);
            LeDoPasso(PassoIsentos, ConsultaIsentos.get(), chave, cod.PossuiIsentos,
                      [&](const fb::Statement &linha) { LeIsentos(item, linha, 0); });
        } else if (cod.PossuiIsentos && temIsento == 1) {
            CarregaIsentos(item);
        } else if (cod.PossuiIsentos && temIsento == 2) {
            LimpaIsentos(item);
            LeIsentos(item, q, kIsentosNaLinha);
        } else {
            LimpaIsentos(item);
        }
    } else {
        if (temSubjudice == 1 && (variante == 2 || cod.SubJudice))
            CarregaJudiciais(item);
        else
            LimpaJudiciais(item);
        if (temIsento == 1 && cod.PossuiIsentos)
            CarregaIsentos(item);
        else
            LimpaIsentos(item);
    }

    if (variante == 0) {
        item.SetAlterado(false);
        item.Beneficiario().SetAlterado(false);
        // What a later save compares with; a reading collection saves nothing.
        if (!Leitura_) {
            item.CopiaPara(*ItemCarregado);
            item.CopiaPara(*ItemGravado);
        }
    }
}

// `desloca`: 0 for a JUDICIAIS row, kJudiciaisNaLinha for an item row.
template <class Q>
void TColecaoZorvItem::LeJudiciais(TZorvItem &item, const Q &q, int desloca, bool rendimentoLivre)
{
    using namespace LinhaJudicial;
    const TCodigoRetencao &cod = item.CodigoRetencao();
    const bool permitido = cod.SubJudice && !EhCnpj(item);
    const bool decimo = cod.GetDecimoTerceiro();
    TSubJudice &s = item.SubJudice();
    TCompensacao &c = item.Compensacao();
    auto valor = [&](int primeira, int periodo, bool permite) -> Money {
        if (!permite || (periodo == 13 && !decimo && primeira != VL_DEDUCAO_JAN))
            return 0;
        return Campo(q, desloca + Periodo(primeira, periodo)).asMoney();
    };
    for (quint8 p = 1; p <= 13; ++p) {
        s.Rendimento(p)->SetValor(valor(VL_RENDIME_JAN, p, rendimentoLivre || permitido));
        s.Deducoes(p)->SetValor(valor(VL_DEDUCAO_JAN, p, true));
        s.PrevidenciaOficial(p)->SetValor(valor(VL_DEDUCAO_PO_JAN, p, permitido && cod.GetDeducaoRTPO()));
        s.PrevidenciaPrivada(p)->SetValor(valor(VL_DEDUCAO_PP_JAN, p, permitido && cod.GetDeducaoRTPP()));
        s.Dependentes(p)->SetValor(valor(VL_DEDUCAO_DP_JAN, p, permitido && cod.GetDeducaoRTDP()));
        s.PensaoAlimenticia(p)->SetValor(valor(VL_DEDUCAO_PA_JAN, p, permitido && cod.GetDeducaoRTPA()));
        s.ImpostoRetido(p)->SetValor(valor(VL_RETIDO_JAN, p, permitido));
        s.DepositoJudicial(p)->SetValor(valor(VL_DEPOSITO_JAN, p, true));
        c.GetAnoAtual(p)->SetValor(valor(VL_ANOATUAL_JAN, p, permitido));
        c.GetAnoAnterior(p)->SetValor(valor(VL_ANOANTERIOR_JAN, p, permitido));
    }
}

// `desloca`: 0 for an ISENTOS row, kIsentosNaLinha for an item row.
template <class Q> void TColecaoZorvItem::LeIsentos(TZorvItem &item, const Q &q, int desloca)
{
    using namespace LinhaIsento;
    const TCodigoRetencao &cod = item.CodigoRetencao();
    if (!cod.PossuiIsentos)
        return;
    TRendimentosIsentos &r = item.Isentos();
    auto valor = [&](int posicao) -> const fb::Value & { return Campo(q, desloca + posicao); };
    for (quint8 p = 1; p <= 13; ++p) {
        r.GetParcelaIsenta65(p)->SetValor(valor(Periodo(VL_RIP65_JAN, p)).asMoney());
        r.GetBolsaMedicoResidente(p)->SetValor(valor(Periodo(VL_BOLSA_JAN, p)).asMoney());
        r.GetDiarias(p)->SetValor(valor(Periodo(VL_DAC_JAN, p)).asMoney());
        r.GetIndenizacaoRescisao(p)->SetValor(valor(Periodo(VL_PDV_JAN, p)).asMoney());
        r.GetAbonoPecuniario(p)->SetValor(valor(Periodo(VL_AP_JAN, p)).asMoney());
        r.GetVoluntarioCopa(p)->SetValor(valor(Periodo(VL_COPA_JAN, p)).asMoney());
    }
    r.AnualOutros()->SetValor(valor(VL_ANUAL_OUTRO).asMoney());
    r.EspecificarOutros()->SetTexto(valor(VL_ANUAL_DESCOUTRO).asString());
    r.AnualLucrosDividendos()->SetValor(valor(VL_ANUAL_LUCDIV).asMoney());
    r.AnualTitularSocio()->SetValor(valor(VL_ANUAL_TITSOC).asMoney());
}

void TColecaoZorvItem::CarregaJudiciais(TZorvItem &item)
{
    LimpaJudiciais(item);
    ConsultaJudiciais->close();
    ConsultaJudiciais->setParam(QStringLiteral("E_ZORV_ITEM_DK"), item.GetChave().toInt());
    if (AbrirConsulta(ConsultaJudiciais.get()) && !ConsultaJudiciais->eof())
        LeJudiciais(item, *ConsultaJudiciais, 0, true);
    ConsultaJudiciais->close();
}

void TColecaoZorvItem::LimpaJudiciais(TZorvItem &item)
{
    item.SubJudice().LimpaTudo();
    item.Compensacao().Limpa();
}

void TColecaoZorvItem::CarregaIsentos(TZorvItem &item)
{
    LimpaIsentos(item);
    ConsultaIsentos->close();
    ConsultaIsentos->setParam(QStringLiteral("E_ZORV_ITEM_DK"), item.GetChave().toInt());
    if (AbrirConsulta(ConsultaIsentos.get()) && !ConsultaIsentos->eof())
        LeIsentos(item, *ConsultaIsentos, 0);
    ConsultaIsentos->close();
}

void TColecaoZorvItem::LimpaIsentos(TZorvItem &item) { item.Isentos().Limpa(); }

void TColecaoZorvItem::CarregaValoresMensais(TZorvItem &item, fb::Dataset *consulta)
{
    try {
        LimpaJudiciais(item);
        LeJudiciais(item, *consulta, kJudiciaisNaLinha, false);
    } catch (...) {
        LimpaJudiciais(item);
    }
}

void TColecaoZorvItem::CarregaValoresIsentos(TZorvItem &item, fb::Dataset *consulta)
{
    LimpaIsentos(item);
    LeIsentos(item, *consulta, kIsentosNaLinha);
}

void TColecaoZorvItem::CarregaItensBeneficiario(const QString &tipo, const QString &niSemDV,
                                                const std::function<void(TZorvItem &)> &adiciona)
{
    TZorvItem rascunho(Declaracao, Declaracao);
    ConsultaItensBeneficiario->close();
    ConsultaItensBeneficiario->setParam(QStringLiteral("E_IN_PF_PJ_IN"), tipo);
    ConsultaItensBeneficiario->setParam(QStringLiteral("E_NR_PF_PJ_IN"), niSemDV);
    if (!TentaAbrirConsulta(ConsultaItensBeneficiario.get()))
        return;
    for (; !ConsultaItensBeneficiario->eof(); ConsultaItensBeneficiario->next()) {
        CarregaLinha(rascunho, *ConsultaItensBeneficiario, 1);
        // The statement tells the declarant's own lines from a fund's or a process's.
        rascunho.SetTipoItem(Campo(*ConsultaItensBeneficiario, gColunas.fonte).asInt() >= 2 ? TipoItemAnexo
                                                                                           : TipoItemDeclarante);
        adiciona(rascunho);
    }
    ConsultaItensBeneficiario->close();
}

// ---------------------------------------------------------------------------------------
// Finding

bool TColecaoZorvItem::Localiza(TZorvItem &item)
{
    const QString chave = item.GetChave();
    const fb::Value numReg = chave > QStringLiteral("0") && chave.toInt() > 0 ? fb::Value(chave.toInt()) : fb::Value();
    auto parametros = [&](auto &q) {
        q.setParam(QStringLiteral("NumReg"), numReg);
        q.setParam(QStringLiteral("FONTE_DK"), ValorChaveFonte());
        q.setParam(QStringLiteral("TRIB_TRIBU_IN"), Texto(item.CodigoRetencao().GetCodigo()));
        q.setParam(QStringLiteral("E_IN_PF_PJ_IN"), Texto(QString::number(item.Beneficiario().Tipo())));
        q.setParam(QStringLiteral("E_NR_PF_PJ_IN"), Texto(item.Beneficiario().GetNiSemDV()));
        q.setParam(QStringLiteral("E_PROCESSO_IN"), Texto(item.Processo().GetTexto()));
        q.setParam(QStringLiteral("E_VARA_IN"), Texto(item.Vara().GetTexto()));
        q.setParam(QStringLiteral("E_MUNICIPIO_IN"), Texto(item.Municipio().GetTexto()));
    };
    if (LeituraSequencial) {
        if (!ConsultaLocalizacao)
            return false;
        ConsultaLocalizacao->close();
        parametros(*ConsultaLocalizacao);
        return AbrirConsulta(ConsultaLocalizacao.get()) && !ConsultaLocalizacao->eof()
               && ConsultaLocalizacao->field(LinhaItem::ZORV_ITEM_DK).asInt() > 0;
    }
    fb::Dataset *q = ConsultaPrincipal.get();
    q->close();
    parametros(*q);
    if (!AbrirConsulta(q) || BlocoVazio(q))
        return false;
    gColunas.Resolve(*q);
    if (q->field(gColunas.chave).asInt() > 0)
        return true;
    // The beneficiary is known, without an item of this code and process.
    if (item.Beneficiario().Nome().GetTexto().isEmpty()) {
        item.Beneficiario().Nome().AtribuiNome(q->field(gColunas.nome).asString());
        const QString processo = q->field(gColunas.processo).asString();
        const QString vara = q->field(gColunas.vara).asString();
        const QString municipio = q->field(gColunas.municipio).asString();
        if (!processo.isEmpty() || !vara.isEmpty() || !municipio.isEmpty()) {
            item.Processo().SetTexto(processo);
            item.Vara().SetTexto(vara);
            item.Municipio().SetTexto(municipio);
        }
        item.InMolestia().SetTexto(q->field(gColunas.molestia).asString());
        item.DataLaudo().SetTexto(DataTexto(q->field(gColunas.laudo)));
    }
    return false;
}

bool TColecaoZorvItem::Carrega(TZorvItem &item)
{
    if (!Localiza(item))
        return false;
    if (LeituraSequencial) {
        CarregaLinha(item, *ConsultaLocalizacao, 0);
    } else {
        CarregaObjeto(&item, ConsultaPrincipal.get());
        Fim = Inicio = Vazia();
        ConsultaNavegacao = ConsultaPrincipal.get();
    }
    return true;
}

bool TColecaoZorvItem::ExisteItem(TZorvItem &item)
{
    fb::Statement q(ConexaoDeclaracao, TransacaoDeclaracao);
    q.setSql(kLocalizacao + kOrdemChave);
    q.setParam(QStringLiteral("NumReg"), fb::Value());
    q.setParam(QStringLiteral("FONTE_DK"), ValorChaveFonte());
    q.setParam(QStringLiteral("TRIB_TRIBU_IN"), Texto(item.CodigoRetencao().GetCodigo()));
    q.setParam(QStringLiteral("E_IN_PF_PJ_IN"), Texto(QString::number(item.Beneficiario().Tipo())));
    q.setParam(QStringLiteral("E_NR_PF_PJ_IN"), Texto(item.Beneficiario().GetNiSemDV()));
    q.setParam(QStringLiteral("E_PROCESSO_IN"), Texto(QString()));
    q.setParam(QStringLiteral("E_VARA_IN"), Texto(QString()));
    q.setParam(QStringLiteral("E_MUNICIPIO_IN"), Texto(QString()));
    return AbrirConsulta(&q) && !q.eof() && q.field(LinhaItem::ZORV_ITEM_DK).asInt() > 0;
}

// ---------------------------------------------------------------------------------------
// Counting

namespace {
int ContaTotal(TColecaoZorvItem &c, const QString &sql, const std::vector<std::pair<QString, int>> &params)
{
    fb::Statement q(c.ConexaoDeclaracao, c.TransacaoDeclaracao);
    q.setSql(sql);
    for (const auto &[nome, valor] : params)
        q.setParam(nome, valor);
    if (!TColecao::TentaAbrirConsulta(&q) || q.eof())
        return 0;
    return q.field(QStringLiteral("Total")).asInt();
}
} // namespace

int TColecaoZorvItem::TotalItens()
{
    return ContaTotal(*this, QStringLiteral("Select count(*) As Total from ZORV_ITENS"), {});
}

bool TColecaoZorvItem::ExistemItens()
{
    return ContaTotal(*this, QStringLiteral("Select count(*) As Total from (Select first 1 1 As UM from ZORV_ITENS)"), {}) > 0;
}

bool TColecaoZorvItem::Vazia()
{
    if (Contagem >= 0 || ChaveFonte().isEmpty())
        return TColecao::Vazia();
    if (SemItens_ < 0) {
        // The order is the navigation index's: the engine walks it and stops
        // at the first entry. Without it the engine gathers every entry of
        // the source from the index before its first row, and a step that
        // asks (the first "last" of a page, each deletion) grows with the source.
        const int algum = ContaTotal(*this,
                                     QStringLiteral("Select count(*) As Total from (Select first 1 1 As UM from ZORV_ITENS "
                                                    "where E_FONTE_DK = :ID_FONTE order by E_FONTE_DK, ZORV_ITEM_DK)"),
                                     {{QStringLiteral("ID_FONTE"), ChaveFonte().toInt()}});
        // A failed read answers empty, as the count did, and is asked again.
        if (FalhaBancoDeclaracao)
            return algum == 0;
        SemItens_ = algum == 0 ? 1 : 0;
    }
    return SemItens_ == 1;
}

int TColecaoZorvItem::TotalBeneficiariosFonte(int chaveFonte)
{
    return ContaTotal(*this, QStringLiteral("SELECT TOT_BENEF As Total FROM RESUMOS WHERE (E_FONTE_DK = :ID_FONTE)"),
                      {{QStringLiteral("ID_FONTE"), chaveFonte}});
}

int TColecaoZorvItem::PosicaoConhecida(int chave)
{
    if (chave <= 0 || chave != ChaveSituada_)
        return 0;
    // The last item's place is the source's kept count, read when first asked
    // (a new item's save writes it after the item joins the browse).
    if (PosicaoSituada_ == kUltimo && !ChaveFonte().isEmpty())
        PosicaoSituada_ = std::max(0, TotalBeneficiariosFonte(ChaveFonte().toInt()));
    return std::max(0, PosicaoSituada_);
}

int TColecaoZorvItem::PosicaoItem(int chaveFonte, int chaveItem)
{
    // The item the steps stand on: its place was kept as they moved, where
    // counting the items before it would read every one of them at each step.
    const bool daFonte = !ChaveFonte().isEmpty() && chaveFonte == ChaveFonte().toInt();
    if (daFonte)
        if (const int posicao = PosicaoConhecida(chaveItem); posicao > 0)
            return posicao;
    const int posicao = ContaTotal(*this,
                                   QStringLiteral("SELECT COUNT(*) As Total FROM ZORV_ITENS "
                                                  "WHERE (E_FONTE_DK = :ID_FONTE) AND (ZORV_ITEM_DK <= :ID_ITEM) "
                                                  "PLAN (ZORV_ITENS INDEX (PK_ZORV_ITENS))"),
                                   {{QStringLiteral("ID_FONTE"), chaveFonte}, {QStringLiteral("ID_ITEM"), chaveItem}});
    // Counted for the item the collection stands on: the steps go on from it.
    if (daFonte && chaveItem == ChaveAtual && posicao > 0 && !FalhaBancoDeclaracao)
        Situa(posicao);
    return posicao;
}

// ---------------------------------------------------------------------------------------
// Writing

void TColecaoZorvItem::FechaBlocosExtremos()
{
    if (LeituraSequencial)
        return;
    for (fb::Dataset *d : {ConsultaUltimoBloco(), ConsultaPrimeiroBloco()})
        if (d && d != ConsultaNavegacao)
            d->close();
}

quint8 TColecaoZorvItem::Grava(TZorvItem &item)
{
    if (!Procedimento || Declaracao->GetChaveDeclaracao().isEmpty() || ChaveFonte().isEmpty()
        || item.CodigoRetencao().GetCodigo().isEmpty() || item.Beneficiario().GetNiFormatado().isEmpty())
        return 0;
    if (!PreparaProcedimento(Procedimento.get()))
        return 0;
    fb::StoredProc &p = *Procedimento;
    // Every input by its place (LinhaItem.h): the procedure has 117 inputs.
    auto Entrada = [&](int entrada, const fb::Value &valor) { p.setParam(entrada, valor); };
    Entrada(EntradaItem::ACAO, int(item.AcaoImportacao()));
    // The item of the same code and beneficiary is found here (Localiza),
    // and saved over by its key: the procedure looks for none.
    Entrada(EntradaItem::CONTROLA_DUPLICATAS, 0);

    // Identity.
    quint8 provisorio = 1;
    bool mesmaIdentidade = false;
    if (Localiza(item)) {
        fb::Dataset *achado = LeituraSequencial ? nullptr : ConsultaPrincipal.get();
        if (achado)
            CarregaDoDataSet(*ItemGravado, achado);
        else
            CarregaLinha(*ItemGravado, *ConsultaLocalizacao, 1);
        const bool identidadeMudou
            = !ItemCarregado->GetChave().isEmpty()
              && (item.GetChave() != ItemCarregado->GetChave()
                  || item.CodigoRetencao().GetCodigo() != ItemCarregado->CodigoRetencao().GetCodigo()
                  || item.Beneficiario().GetNiFormatado() != ItemCarregado->Beneficiario().GetNiFormatado());
        if (identidadeMudou) {
            item.CopiaPara(*ItemAuxiliar);
            ItemAuxiliar->SetChave(QString());
            if (ExisteItem(*ItemAuxiliar) && !item.GetChave().isEmpty())
                throw EColecaoError::CreateTipo(48,
                                                item.Beneficiario().GetNiFormatado() + QLatin1Char(';')
                                                    + item.CodigoRetencao().GetCodigo(),
                                                TErro::Erro, TErro::BotaoOk, 0);
        }
        Entrada(EntradaItem::ZORV_ITEM_DK, ItemGravado->GetChave().toInt());
        if (item.Beneficiario().GetNiFormatado() != ItemCarregado->Beneficiario().GetNiFormatado()
            && !ItemCarregado->Beneficiario().GetNiFormatado().isEmpty()) {
            Entrada(EntradaItem::E_IN_PF_PJ_ANT, Texto(QString::number(ItemCarregado->Beneficiario().Tipo())));
            Entrada(EntradaItem::E_NR_PF_PJ_ANT, Texto(ItemCarregado->Beneficiario().GetNiSemDV()));
        } else {
            Entrada(EntradaItem::E_IN_PF_PJ_ANT, fb::Value());
            Entrada(EntradaItem::E_NR_PF_PJ_ANT, fb::Value());
        }
        provisorio = 2;
    } else {
        ItemGravado->Limpa();
        Entrada(EntradaItem::ZORV_ITEM_DK, fb::Value());
        Entrada(EntradaItem::E_IN_PF_PJ_ANT, fb::Value());
        Entrada(EntradaItem::E_NR_PF_PJ_ANT, fb::Value());
        item.CopiaPara(*ItemCarregado);
    }
    mesmaIdentidade = !ItemCarregado->GetChave().isEmpty() && item.GetChave() == ItemCarregado->GetChave()
                      && item.CodigoRetencao().GetCodigo() == ItemCarregado->CodigoRetencao().GetCodigo()
                      && item.Beneficiario().GetNiFormatado() == ItemCarregado->Beneficiario().GetNiFormatado();

    // Named inputs; the revenue code completed from the table.
    if (ColecaoCodigoRetencao) {
        TCodigoRetencao &c = item.CodigoRetencao();
        if (c.Ano.isEmpty())
            c.Ano = Declaracao->GetAnoCalendario();
        if (c.GetAnexo().isEmpty())
            c.SetAnexo(AnexoCodigo);
        ColecaoCodigoRetencao->BuscaCodigo(c);
    }
    const TCodigoRetencao &cod = item.CodigoRetencao();
    Entrada(EntradaItem::E_FONTE_DK, ChaveFonte().toInt());
    Entrada(EntradaItem::TRIB_TRIBU, Texto(cod.GetCodigo()));
    Entrada(EntradaItem::E_IN_PF_PJ, Texto(QString::number(item.Beneficiario().Tipo())));
    Entrada(EntradaItem::E_NR_PF_PJ, Texto(item.Beneficiario().GetNiSemDV()));
    Entrada(EntradaItem::NM_NM_EMPR, Texto(item.Beneficiario().Nome().GetTexto()));
    Entrada(EntradaItem::E_PROCESSO, Texto(item.Processo().GetTexto()));
    Entrada(EntradaItem::E_VARA, Texto(item.Vara().GetTexto()));
    Entrada(EntradaItem::E_MUNICIPIO, Texto(item.Municipio().GetTexto()));
    Entrada(EntradaItem::IN_MOLESTIA, Texto(item.InMolestia().GetTexto()));
    const QString laudo = item.DataLaudo().GetTexto().trimmed();
    QDate dataLaudo;
    if (!laudo.isEmpty() && laudo != QStringLiteral("/  /"))
        dataLaudo = QDate::fromString(laudo, QStringLiteral("dd/MM/yyyy"));
    Entrada(EntradaItem::DATA_LAUDO, dataLaudo.isValid() ? fb::Value(dataLaudo) : fb::Value::fromDateTimeValue(0));
    Entrada(EntradaItem::DEDUCAO_ESPECIALIZADA, Texto(QStringLiteral("T")));

    // Monthly values, by position; what the code does not allow goes as 0
    // and is cleared in the item too.
    TRendimentosTributaveis &t = item.Tributaveis();
    const bool decimo = cod.GetDecimoTerceiro();
    const bool cnpj = EhCnpj(item);
    auto envia = [&](int primeira, quint8 periodo, TMonetario *celula, bool permitido) {
        if (!permitido && celula->GetValorBruto() != 0)
            celula->SetValor(0);
        p.setParam(Periodo(primeira, periodo), fb::Value::money(permitido ? celula->GetValor() : 0));
    };
    for (quint8 m = 1; m <= 13; ++m) {
        const bool mes = m < 13 || decimo;
        envia(EntradaItem::VL_RENDIME_JAN, m, t.Rendimento(m), mes);
        envia(EntradaItem::VL_DEDUCAO_PO_JAN, m, t.PrevidenciaOficial(m), mes && !cnpj && cod.GetDeducaoRTPO());
        envia(EntradaItem::VL_DEDUCAO_PP_JAN, m, t.PrevidenciaPrivada(m), mes && !cnpj && cod.GetDeducaoRTPP());
        envia(EntradaItem::VL_DEDUCAO_DP_JAN, m, t.Dependentes(m), mes && !cnpj && cod.GetDeducaoRTDP());
        envia(EntradaItem::VL_DEDUCAO_PA_JAN, m, t.PensaoAlimenticia(m), mes && !cnpj && cod.GetDeducaoRTPA());
        const Money deducao = t.PrevidenciaOficial(m)->GetValor() + t.PrevidenciaPrivada(m)->GetValor()
                              + t.Dependentes(m)->GetValor() + t.PensaoAlimenticia(m)->GetValor();
        t.Deducoes(m)->SetValor(deducao);
        p.setParam(Periodo(EntradaItem::VL_DEDUCAO_JAN, m), fb::Value::money(deducao));
        envia(EntradaItem::VL_RETIDO_JAN, m, t.ImpostoRetido(m), mes);
        envia(EntradaItem::VL_MOLESTIA_JAN, m, t.MolestiaGrave(m), true);
    }

    TGravacaoUnica gravacao(*this);
    // A new name for a stored beneficiary ends the transaction with a full commit.
    bool commitTotal = false;
    int chaveGravada = 0;
    quint8 resultado = 0;
    // Nothing ran (the common database has failed): nothing was written, and
    // the caller must not count it as added or replaced.
    if (!ExecutaProcedure(&p))
        return 0;
    chaveGravada = p.param(QStringLiteral("ZORV_ITEM_DK_OUT")).asInt();
    resultado = static_cast<quint8>(p.param(QStringLiteral("RESULTADO")).asInt());
    Etapa(TEtapaGravacao::Item);
    FechaBlocosExtremos();

    // Mirror in the screen: the browse shows what was stored.
    if (!LeituraSequencial && ConsultaNavegacao && ConsultaNavegacao->active()) {
        fb::Dataset *nav = ConsultaNavegacao;
        bool editar = true;
        if (provisorio == 1) {
            Acrescenta(chaveGravada);
            nav = ConsultaNavegacao;
            editar = nav == ConsultaUltimoBloco() && nav->active() && !nav->isEmpty();
        }
        nav = ConsultaNavegacao;
        if (editar && nav && !nav->isEmpty() && nav->recNo() >= 0) {
            gColunas.Resolve(*nav);
            nav->setField(LinhaItem::ZORV_ITEM_DK, chaveGravada);
            for (const char *n : {"E_FONTE_DK", "TRIB_TRIBU", "E_IN_PF_PJ", "E_NR_PF_PJ", "NM_NM_EMPR"})
                nav->setField(QString::fromLatin1(n), p.param(QString::fromLatin1(n)));
            // The monthly values stand in the same order in the row and among the inputs.
            for (int i = 0; i < ValoresItem::Colunas; ++i)
                nav->setField(LinhaItem::VL_RENDIME_JAN + i,
                              p.param(QLatin1String(EntradaItem::Nomes[EntradaItem::VL_RENDIME_JAN + i])));
            nav->setField(QStringLiteral("E_PROCESSO"), Texto(item.Processo().GetTexto()));
            nav->setField(QStringLiteral("E_VARA"), Texto(item.Vara().GetTexto()));
            nav->setField(QStringLiteral("E_MUNICIPIO"), Texto(item.Municipio().GetTexto()));
            nav->setField(QStringLiteral("IN_MOLESTIA"), Texto(item.InMolestia().GetTexto()));
            nav->setField(QStringLiteral("DATA_LAUDO"), p.param(QStringLiteral("DATA_LAUDO")));
        }
        Etapa(TEtapaGravacao::Tela);
    }
    if (provisorio == 1) {
        // One more item, when they were counted: counting them now would read
        // every item of the source at each new one (and the count would already
        // hold the new row).
        if (Contagem >= 0)
            ++Contagem;
        SemItens_ = 0;
    }
    // An item without key takes the key it was stored under (also when it
    // was saved over a stored item of its code and beneficiary).
    if ((item.GetChave().isEmpty() || item.GetChave().toInt() <= 0) && resultado >= 1 && resultado <= 3)
        item.SetChave(QString::number(chaveGravada));
    ChaveAtual = chaveGravada;
    // A new item has the highest key: it is the source's last.
    if (provisorio == 1 && resultado == 1)
        Situa(kUltimo);

    ItemCarregado->Processo().SetTexto(item.Processo().GetTexto());
    ItemCarregado->Vara().SetTexto(item.Vara().GetTexto());
    ItemCarregado->Municipio().SetTexto(item.Municipio().GetTexto());
    const QString nomeCarregado = ItemCarregado->Beneficiario().Nome().GetTexto();
    if (!nomeCarregado.isEmpty() && nomeCarregado != item.Beneficiario().Nome().GetTexto()) {
        ItemCarregado->Beneficiario().Nome().AtribuiNome(item.Beneficiario().Nome().GetTexto());
        ItemCarregado->InMolestia().SetTexto(item.InMolestia().GetTexto());
        ItemCarregado->DataLaudo().SetTexto(item.DataLaudo().GetTexto());
        commitTotal = true;
    }

    // Court-suspended and exempt values.
    if (Declaracao->GetAnoCalendario() >= QStringLiteral("2000") && resultado != 0 && resultado != 4) {
        TSubJudice &s = item.SubJudice();
        TCompensacao &c = item.Compensacao();
        auto decideJudiciais = [&] {
            const bool vazio = c.AnoAnteriorVazio() && c.AnoAtualVazio() && s.SemDepositoJudicial()
                               && s.SemImpostoRetido() && s.SemRendimento() && s.SemDeducoes();
            GravaJudiciais(item, vazio);
        };
        const bool judiciaisMudaram = c.FoiAlterado() || s.Alterado();
        if (mesmaIdentidade) {
            if (cod.SubJudice && judiciaisMudaram)
                decideJudiciais();
            if (cod.PossuiIsentos && item.Isentos().FoiAlterado())
                GravaIsentos(item, false);
        } else {
            if (!cod.SubJudice || cnpj) {
                LimpaJudiciais(item);
                s.SetAlterado(true);
                c.SetAlterado(true);
                GravaJudiciais(item, true);
            } else if (judiciaisMudaram) {
                decideJudiciais();
            }
            // A new item without exempt values has no row to write.
            TRendimentosIsentos &r = item.Isentos();
            const bool semIsentos = r.EstaVazio() && r.AnualOutros()->EhZero() && r.AnualLucrosDividendos()->EhZero()
                                    && r.AnualTitularSocio()->EhZero() && r.EspecificarOutros()->GetTexto().isEmpty();
            if (cod.PossuiIsentos && r.FoiAlterado() && !(resultado == 1 && semIsentos)) {
                GravaIsentos(item, false);
            } else if (!cod.PossuiIsentos) {
                LimpaIsentos(item);
                GravaIsentos(item, true);
            }
        }
    }

    // Summaries.
    TResumo *resumoFonte = Anexo->GetResumo();
    TResumo *resumoDeclaracao = Declaracao->GetResumoDeclaracao();
    auto atualiza = [&](TZorvItem &antes, TZorvItem &depois) {
        if (resumoFonte && resumoFonte->Ok())
            resumoFonte->AtualizaComItem(antes, depois);
        if (resumoDeclaracao && resumoDeclaracao != resumoFonte && resumoDeclaracao->Ok())
            resumoDeclaracao->AtualizaComItem(antes, depois);
    };
    atualiza(*ItemGravado, item);
    item.CopiaPara(*ItemCarregado);
    item.SetAlterado(false);

    // The save's one commit; the summary is stored before it, in the same
    // transaction as the item.
    if (resumoFonte && resumoFonte->Ok())
        GravaResumoFonte();
    gravacao.Conclui(commitTotal);
    return resultado;
}

bool TColecaoZorvItem::NaNavegacao() const
{
    return !LeituraSequencial && ConsultaNavegacao && ConsultaNavegacao->active()
           && !ConsultaNavegacao->isEmpty();
}

void TColecaoZorvItem::GravaJudiciais(TZorvItem &item, bool excluir)
{
    if (!ProcJudicial)
        return;
    // An item that had no court values and still has none runs nothing.
    const bool naNavegacao = NaNavegacao();
    if (naNavegacao && excluir && ConsultaNavegacao->field(QStringLiteral("TEM_SUBJUDICE")).asInt() == 0)
        return;
    if (!PreparaProcedimento(ProcJudicial.get()))
        return;
    fb::StoredProc &p = *ProcJudicial;
    p.setParam(QStringLiteral("ACAO"), int(item.AcaoImportacao()));
    p.setParam(QStringLiteral("EXCLUIR"), excluir ? 1 : 0);
    if (naNavegacao)
        ConsultaNavegacao->setField(QStringLiteral("TEM_SUBJUDICE"), excluir ? 0 : 1);
    p.setParam(QStringLiteral("E_ZORV_ITEM_DK"), item.GetChave().toInt());
    const TCodigoRetencao &cod = item.CodigoRetencao();
    const bool permitido = cod.SubJudice && !EhCnpj(item);
    const bool decimo = cod.GetDecimoTerceiro();
    TSubJudice &s = item.SubJudice();
    TCompensacao &c = item.Compensacao();
    // The inputs stand in the order of the JUDICIAIS row; each value is bound
    // by its column's name (LinhaJudicial): the calendar-year and the
    // previous-years compensation must never be taken for each other.
    using namespace LinhaJudicial;
    auto envia = [&](int primeira, quint8 m, TMonetario *celula, bool permite) {
        const bool ok = permite && (m < 13 || decimo);
        if (!ok && celula && celula->GetValorBruto() != 0)
            celula->SetValor(0);
        p.setParam(Periodo(primeira, m), fb::Value::money(ok && celula ? celula->GetValor() : 0));
    };
    for (quint8 m = 1; m <= 13; ++m) {
        envia(VL_RENDIME_JAN, m, s.Rendimento(m), permitido);
        envia(VL_RETIDO_JAN, m, s.ImpostoRetido(m), permitido);
        envia(VL_DEPOSITO_JAN, m, s.DepositoJudicial(m), permitido);
        envia(VL_ANOATUAL_JAN, m, c.GetAnoAtual(m), permitido);
        envia(VL_ANOANTERIOR_JAN, m, c.GetAnoAnterior(m), permitido);
        envia(VL_DEDUCAO_PO_JAN, m, s.PrevidenciaOficial(m), permitido && cod.GetDeducaoRTPO());
        envia(VL_DEDUCAO_PP_JAN, m, s.PrevidenciaPrivada(m), permitido && cod.GetDeducaoRTPP());
        envia(VL_DEDUCAO_DP_JAN, m, s.Dependentes(m), permitido && cod.GetDeducaoRTDP());
        envia(VL_DEDUCAO_PA_JAN, m, s.PensaoAlimenticia(m), permitido && cod.GetDeducaoRTPA());
        const Money soma = s.PrevidenciaOficial(m)->GetValor() + s.PrevidenciaPrivada(m)->GetValor()
                           + s.Dependentes(m)->GetValor() + s.PensaoAlimenticia(m)->GetValor();
        p.setParam(Periodo(VL_DEDUCAO_JAN, m), fb::Value::money(m < 13 || decimo ? soma : 0));
    }
    if (ExecutaProcedure(&p))
        Etapa(TEtapaGravacao::Judiciais);
}

void TColecaoZorvItem::GravaIsentos(TZorvItem &item, bool excluir)
{
    if (!ProcIsento)
        return;
    // An item that had no exempt values and still has none runs nothing.
    const bool naNavegacao = NaNavegacao();
    if (naNavegacao && excluir && ConsultaNavegacao->field(QStringLiteral("TEM_ISENTO")).asInt() == 0)
        return;
    if (!PreparaProcedimento(ProcIsento.get()))
        return;
    fb::StoredProc &p = *ProcIsento;
    p.setParam(QStringLiteral("ACAO"), int(item.AcaoImportacao()));
    p.setParam(QStringLiteral("EXCLUIR"), excluir ? 1 : 0);
    if (naNavegacao)
        ConsultaNavegacao->setField(QStringLiteral("TEM_ISENTO"), excluir ? 0 : 1);
    p.setParam(QStringLiteral("E_ZORV_ITEM_DK"), item.GetChave().toInt());
    const TCodigoRetencao &cod = item.CodigoRetencao();
    const bool cnpj = EhCnpj(item);
    TRendimentosIsentos &r = item.Isentos();
    // The inputs stand in the order of the ISENTOS row (LinhaIsento).
    using namespace LinhaIsento;
    auto envia = [&](int primeira, quint8 m, TMonetario *celula, bool permite) {
        if (!permite && celula->GetValorBruto() != 0)
            celula->SetValor(0);
        p.setParam(Periodo(primeira, m), fb::Value::money(permite ? celula->GetValor() : 0));
    };
    for (quint8 m = 1; m <= 13; ++m) {
        envia(VL_RIP65_JAN, m, r.GetParcelaIsenta65(m), cod.GetIsentoRIP65());
        envia(VL_BOLSA_JAN, m, r.GetBolsaMedicoResidente(m), cod.GetIsentoRIBMR() && !cnpj);
        envia(VL_DAC_JAN, m, r.GetDiarias(m), cod.GetIsentoRIDAC());
        envia(VL_PDV_JAN, m, r.GetIndenizacaoRescisao(m), cod.GetIsentoRIIRP());
        envia(VL_AP_JAN, m, r.GetAbonoPecuniario(m), cod.GetIsentoRIAP());
        envia(VL_COPA_JAN, m, r.GetVoluntarioCopa(m), cod.GetIsentoRIVC() && !cnpj);
    }
    if (cod.GetIsentoRIO()) {
        p.setParam(QStringLiteral("VL_ANUAL_OUTRO"), fb::Value::money(r.AnualOutros()->GetValor()));
        p.setParam(QStringLiteral("VL_ANUAL_DESCOUTRO"), Texto(r.EspecificarOutros()->GetTexto()));
    } else {
        r.AnualOutros()->SetValor(0);
        r.EspecificarOutros()->Limpa();
        p.setParam(QStringLiteral("VL_ANUAL_OUTRO"), fb::Value::money(0));
        p.setParam(QStringLiteral("VL_ANUAL_DESCOUTRO"), Texto(QString()));
    }
    if (cod.GetIsentoRIL96()) {
        p.setParam(QStringLiteral("VL_ANUAL_LUCDIV"), fb::Value::money(r.AnualLucrosDividendos()->GetValor()));
        p.setParam(QStringLiteral("VL_ANUAL_TITSOC"), fb::Value::money(r.AnualTitularSocio()->GetValor()));
    } else {
        r.AnualLucrosDividendos()->SetValor(0);
        r.AnualTitularSocio()->SetValor(0);
        p.setParam(QStringLiteral("VL_ANUAL_LUCDIV"), fb::Value::money(0));
        p.setParam(QStringLiteral("VL_ANUAL_TITSOC"), fb::Value::money(0));
    }
    if (ExecutaProcedure(&p))
        Etapa(TEtapaGravacao::Isentos);
}

void TColecaoZorvItem::Acrescenta(int chave)
{
    // The new row is the stored one, read alone by its key (as cheap in a
    // declaration of 100,000 items as in an empty one) and added to the cached
    // last block, where it belongs: its key is the highest. Reading the last
    // block again would sort every item of the source at each new one. A last
    // block that was not open starts with the new row: the rows before it
    // come as the previous block when the user goes back.
    fb::Dataset *bloco = ConsultaUltimoBloco();
    fb::Dataset *linha = ConsultaPrincipal.get();
    if (bloco && linha && !FalhaBancoDeclaracao && PreparaConsulta(bloco)) {
        linha->close();
        linha->setParam(QStringLiteral("FONTE_DK"), ValorChaveFonte());
        linha->setParam(QStringLiteral("NumReg"), chave);
        if (AbrirConsulta(linha) && !BlocoVazio(linha) && linha->field(LinhaItem::ZORV_ITEM_DK).asInt() == chave) {
            bloco->appendRow(*linha, kLinhasBlocoMantidas);
            ConsultaNavegacao = bloco;
        }
    }
    Inicio = Fim = false;
}

void TColecaoZorvItem::Exclui(TZorvItem &item)
{
    if (!ConsultaExecucao)
        return;
    // The place of the item deleted, when kept: the item shown after it
    // takes it, or the one before it is one place up.
    const int chaveExcluida = item.GetChave().toInt();
    const int posicaoExcluida = PosicaoConhecida(chaveExcluida);
    if (chaveExcluida != ChaveSituada_ && ChaveSituada_ > chaveExcluida && PosicaoSituada_ > 1)
        --PosicaoSituada_;
    if (!LeituraSequencial && ConsultaNavegacao && ConsultaNavegacao->active() && !ConsultaNavegacao->isEmpty()) {
        ConsultaNavegacao->deleteRow();
        // A last block opened with a new item alone holds none of the items
        // before it: emptied, it would stand for a source without items. It
        // is read again when next needed.
        if (ConsultaNavegacao->isEmpty())
            ConsultaNavegacao->close();
    }
    ConsultaExecucao->setParam(QStringLiteral("FONTE_DK"), ChaveFonte().toInt());
    ConsultaExecucao->setParam(QStringLiteral("ZORV_ITEM_DK"), item.GetChave().toInt());
    ConsultaExecucao->setParam(QStringLiteral("E_IN_PF_PJ"), Texto(QString::number(item.Beneficiario().Tipo())));
    ConsultaExecucao->setParam(QStringLiteral("E_NR_PF_PJ"), Texto(item.Beneficiario().GetNiSemDV()));
    {
        // The row and the summary that no longer counts it go in one commit.
        TGravacaoUnica exclusao(*this);
        if (ExecutaConsulta(ConsultaExecucao.get())) {
            Etapa(TEtapaGravacao::Item);
            // One item less, when they were counted: a count taken now would
            // already miss the row just deleted.
            if (Contagem >= 0)
                --Contagem;
            FechaBlocosExtremos();
            ItemGravado->Limpa();
            TResumo *resumoFonte = Anexo->GetResumo();
            TResumo *resumoDeclaracao = Declaracao->GetResumoDeclaracao();
            if (resumoFonte && resumoFonte->Ok())
                resumoFonte->AtualizaComItem(item, *ItemGravado);
            if (resumoDeclaracao && resumoDeclaracao != resumoFonte && resumoDeclaracao->Ok())
                resumoDeclaracao->AtualizaComItem(item, *ItemGravado);
            GravaResumoFonte();
            exclusao.Conclui();
        }
    }
    SemItens_ = -1;
    if (BlocoVazio(ConsultaNavegacao))
        CarregaAnteriorEmBlocos(&item);
    else
        CarregaAtualEmBlocos(&item);
    if (BlocoVazio(ConsultaNavegacao)) {
        item.Limpa();
        PosicaoSituada_ = 0;
    } else if (chaveExcluida == ChaveSituada_ || ChaveAtual != ChaveSituada_) {
        const int posicao = posicaoExcluida <= 0          ? 0
                            : ChaveAtual > chaveExcluida ? posicaoExcluida
                                                         : posicaoExcluida - 1;
        Situa(posicao);
    }
}

// --- the steps, with the place they reach ----------------------------------------------

bool TColecaoZorvItem::CarregaPrimeiro(TZorvItem &item)
{
    const bool vazia = CarregaPrimeiroEmBlocos(&item);
    Situa(vazia ? 0 : 1);
    return vazia;
}

bool TColecaoZorvItem::CarregaUltimo(TZorvItem &item)
{
    const bool vazia = CarregaUltimoEmBlocos(&item);
    Situa(vazia || LeituraSequencial ? 0 : kUltimo);
    return vazia;
}

bool TColecaoZorvItem::CarregaProximo(TZorvItem &item)
{
    const int chave = ChaveAtual;
    const int posicao = PosicaoConhecida(chave);
    const bool vazia = CarregaProximoEmBlocos(&item);
    if (ChaveAtual != chave)
        Situa(posicao > 0 && ChaveAtual > chave && !LeituraSequencial ? posicao + 1 : 0);
    return vazia;
}

bool TColecaoZorvItem::CarregaAnterior(TZorvItem &item)
{
    const int chave = ChaveAtual;
    const int posicao = PosicaoConhecida(chave);
    const bool vazia = CarregaAnteriorEmBlocos(&item);
    if (ChaveAtual != chave)
        Situa(posicao > 1 && ChaveAtual < chave ? posicao - 1 : 0);
    return vazia;
}

void TColecaoZorvItem::CarregaAtual(TZorvItem &item)
{
    const int chave = ChaveAtual;
    CarregaAtualEmBlocos(&item);
    if (ChaveAtual != chave)
        Situa(0);
}

void TColecaoZorvItem::GravaResumoFonte()
{
    TResumo *r = Anexo ? Anexo->GetResumo() : nullptr;
    if (!r || ChaveFonte().isEmpty())
        return;
    // The declaration's summary collection stores it when the program has
    // one; a collection used on its own (tools, tests) writes the row itself.
    if (TColecaoResumo *resumos = Declaracao->GetColecaoResumo()) {
        resumos->Grava(*r); // part of the save that writes the items
        Etapa(TEtapaGravacao::Resumo);
        return;
    }
    if (!procResumo_ || !PreparaProcedimento(procResumo_.get()))
        return;
    fb::StoredProc &p = *procResumo_;
    p.setParam(QStringLiteral("E_FONTE_DK"), ChaveFonte().toInt());
    p.setParam(QStringLiteral("TOT_BENEF"), static_cast<int>(r->TotalBeneficiarios.GetValor() / 10000));
    p.setParam(QStringLiteral("TOT_REND"), fb::Value::money(r->TotalRendimento.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_DED"), fb::Value::money(r->TotalDeducoes.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_IRRF"), fb::Value::money(r->TotalIrrf.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_ANO_ATU"), fb::Value::money(r->TotalAnoAtual.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_ANO_ANT"), fb::Value::money(r->TotalAnoAnterior.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_REND_SUBJUD"), fb::Value::money(r->TotalRendimentoSubJudice.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_DED_SUBJUD"), fb::Value::money(r->TotalDeducoesSubJudice.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_IRRF_SUBJUD"), fb::Value::money(r->TotalIrrfSubJudice.GetValorBruto()));
    p.setParam(QStringLiteral("TOT_DEP_SUBJUD"), fb::Value::money(r->TotalDepositoSubJudice.GetValorBruto()));
    p.setParam(QStringLiteral("OK"), int(r->Ok()));
    if (!TransacaoDeclaracao->active())
        IniciaTransacao();
    if (ExecutaProcedure(&p))
        Etapa(TEtapaGravacao::Resumo);
}
