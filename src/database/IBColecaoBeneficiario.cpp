/*
 * Keeps one current beneficiary, Beneficiario, and uses its kind and number as the key from which
 * block and walk queries restart. A row that is loaded goes through LeBeneficiario into the
 * caller's object and is then copied to Beneficiario, so the next step continues from what was
 * last shown. ConsultaNavegacao points at the dataset being stepped; look-ups and walk methods
 * redirect it to their own dataset once that has rows. Inicio and Fim tell the caller when an end
 * was reached. The walk methods need the declaration database to have opened, since their four
 * queries are created only then.
 */
#include "database/IBColecaoBeneficiario.h"

#include "model/BeneficiarioZorv.h"
#include "model/Zorv.h"

namespace {

// The lowest and highest keys a query can start from. Kind is compared before number, so kind 1
// with nine zeros stands before every CPF, and kind 2 with twelve nines stands at the top of the
// CNPJ range.
const QString kPrimeiraChaveTipo = QStringLiteral("1");
const QString kPrimeiraChaveNi = QStringLiteral("000000000");
const QString kUltimaChaveTipo = QStringLiteral("2");
const QString kUltimaChaveNi = QStringLiteral("999999999999");
const QString kOrdem = QStringLiteral(" order by IN_PF_PJ, NR_PF_PJ");
// The rows the look-up of a typed number brings: the browse's block from it.
constexpr int kQuantidadeBloco = 100;

// A template because rows arrive both from a Dataset and from a forward-reading Statement. The
// number is cut to its part without check digits, 9 characters for kind 1 and 12 otherwise:
// 12345678901 of kind 1 becomes 123456789. A number already stored without them passes unchanged.
template <class Q> void LeBeneficiario(TBeneficiarioZorv &b, const Q &q)
{
    const QString tipo = q.field(QStringLiteral("IN_PF_PJ")).asString();
    const QString ni = q.field(QStringLiteral("NR_PF_PJ")).asString().trimmed();
    b.AtribuiNiSemDV(tipo == QStringLiteral("1") ? ni.left(9) : ni.left(12));
    b.Nome().AtribuiNome(q.field(QStringLiteral("NM_NM_EMPR")).asString());
}

// The registry's key of a beneficiary: the kind and the number without check digits.
QString Tipo(const TBeneficiarioZorv &b) { return b.Tipo() == TipoNiCnpj ? QStringLiteral("2") : QStringLiteral("1"); }

// Pads with zeros on the left to the full key width, for comparisons that need equality with the
// stored text: the CPF root 1234567 becomes 001234567. A longer number is not shortened.
QString NiPreenchido(const TBeneficiarioZorv &b)
{
    return b.GetNiSemDV().rightJustified(b.Tipo() == TipoNiCnpj ? 12 : 9, QLatin1Char('0'));
}

// The key a block or walk query starts from.
void FixaChave(fb::Dataset &d, const QString &tipo, const QString &ni)
{
    d.setParam(QStringLiteral("IN_PF_PJ_IN"), tipo);
    d.setParam(QStringLiteral("NR_PF_PJ_IN"), ni);
}

// Registers this class with the collection factories during static initialisation, so code holding
// only a TZorv can create it without including this class. The constructor mentions the constant
// just to mark it as used.
const bool kFabrica = [] {
    FabricasColecoes().ColecaoBeneficiario
        = [](TZorv *declaracao) { return CriaColecao<TColecaoBeneficiario>(declaracao); };
    return true;
}();

} // namespace

TColecaoBeneficiario::TColecaoBeneficiario(TZorv *declaracao) : Declaracao(declaracao)
{
    (void)kFabrica;
    // Starts without a number, which SemLinhaAtual and AnteriorComprovante take to mean that
    // nothing has been loaded yet.
    Beneficiario = std::make_unique<TBeneficiarioZorv>(declaracao);
    OrdemNome = 0;
    LeituraSequencial = true;
    TransacaoDeclaracao = TransacaoCompartilhada(declaracao->TransacaoDeclaracao());
    AbrirBancoDeclaracao(QStringLiteral("ZORV") + QString::number(AnoBanco) + declaracao->GetContribuinte()->GetNi()
                             + declaracao->GetAnoCalendario() + QStringLiteral(".FDB"),
                         false);
    if (!FalhaBancoDeclaracao) {
        fb::Database *banco = ConexaoDeclaracao;
        ConsultaContagem->setDatabase(banco);
        ConsultaContagem->setTransaction(TransacaoDeclaracao);
        ConsultaContagem->setSql(QStringLiteral(
            "Select count (distinct nr_pf_pj) As Total from BUSCA_BENEFICIARIO_RRA_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)"));
        // The count keeps the lowest key as its start, so its result does not depend on the
        // current beneficiary.
        ConsultaContagem->setParam(QStringLiteral("IN_PF_PJ_IN"), kPrimeiraChaveTipo);
        ConsultaContagem->setParam(QStringLiteral("NR_PF_PJ_IN"), kPrimeiraChaveNi);
        // Two SQL texts serve four datasets. First and next share one, last and previous the
        // other, but each has its own dataset so that reopening one with a new key does not
        // disturb the rows and position of another.
        const QString prox = QStringLiteral("Select * from BUSCA_BENEFICIARIO_RRA_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)");
        // The ascending order matters to the callers: they take the last row of this result, which
        // is the highest key it returned and so the nearest one when going backwards.
        const QString ant = QStringLiteral("Select * from BUSCA_BENEFICIARIO_RRA_ANT(:IN_PF_PJ_IN, :NR_PF_PJ_IN)") + kOrdem;
        ConsultaPrimeiroComprovante = ConsultaDeclaracaoPreparada(prox);
        ConsultaUltimoComprovante = ConsultaDeclaracaoPreparada(ant);
        ConsultaAnteriorComprovante = ConsultaDeclaracaoPreparada(ant);
        ConsultaProximoComprovante = ConsultaDeclaracaoPreparada(prox);
    }
}

TColecaoBeneficiario::~TColecaoBeneficiario()
{
    // Nothing is committed here: reading and destroying never store.
    ConsultaSequencial.reset();
}

// Chooses between the one-pass read and the keyed blocks. SetOrdemNome only stores its value, so a
// new order takes effect when this method next runs. The order applies to the sequential text
// alone; the block queries go by kind and number.
void TColecaoBeneficiario::SetLeituraSequencial(bool sequencial)
{
    QString sqlSequencial;
    if (OrdemNome == 0)
        sqlSequencial = QStringLiteral("Select * from BUSCA_BENEFICIARIOS");
    else if (OrdemNome == 1)
        sqlSequencial = QStringLiteral("Select * from BUSCA_BENEFICIARIOS_NOME");
    const QString prox = QStringLiteral("Select * from BUSCA_BENEFICIARIO_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)");
    const QString ant = QStringLiteral("Select * from BUSCA_BENEFICIARIO_ANT(:IN_PF_PJ_IN, :NR_PF_PJ_IN)") + kOrdem;
    MudaLeituraSequencial(sequencial, sqlSequencial,
                          {QStringLiteral("Select * from BUSCA_BENEFICIARIO_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN )"),
                           ant, prox, ant},
                          QStringLiteral("Select * from BUSCA_BENEFICIARIO(:IN_PF_PJ_IN, :NR_PF_PJ_IN, :QUANTIDADE)"));
    // Only the keyed query has this parameter. Localiza later replaces just the kind and the
    // number, so the quantity set here stays in force for its look-ups.
    if (!sequencial)
        ConsultaPrincipal->setParam(QStringLiteral("QUANTIDADE"), kQuantidadeBloco);
}

// The current key comes from the Beneficiario copy, not from a dataset, so it remains available
// after a dataset was closed or has run past its last row.
QString TColecaoBeneficiario::TipoAtual() const { return Tipo(*Beneficiario); }
QString TColecaoBeneficiario::NiAtual() const { return Beneficiario->GetNiSemDV(); }

// Closing first makes the query run again with the new key instead of keeping the rows of the old
// one. Callers pass the current key by value of the copy, so it survives the close.
void TColecaoBeneficiario::Reabre(fb::Dataset *d, const QString &tipo, const QString &ni)
{
    d->close();
    FixaChave(*d, tipo, ni);
    ReabrirConsulta(d);
}

// --- number-order browse --------------------------------------------------------------

void TColecaoBeneficiario::ParametrosBloco(fb::Dataset &bloco, TPartidaBloco partida)
{
    // Continuing starts from the current beneficiary; jumping to an end uses the fixed extreme
    // keys and ignores the current one.
    if (partida == TPartidaBloco::Atual)
        FixaChave(bloco, TipoAtual(), NiAtual());
    else if (partida == TPartidaBloco::Ultimo)
        FixaChave(bloco, kUltimaChaveTipo, kUltimaChaveNi);
    else
        FixaChave(bloco, kPrimeiraChaveTipo, kPrimeiraChaveNi);
}

bool TColecaoBeneficiario::SemLinhaAtual() const { return Beneficiario->GetNi().isEmpty(); }

void TColecaoBeneficiario::Carrega(TBeneficiarioZorv &b, fb::Dataset *d) { CarregaObjeto(&b, d); }

void TColecaoBeneficiario::CarregaObjeto(void *objeto, fb::Dataset *consulta)
{
    auto &b = *static_cast<TBeneficiarioZorv *>(objeto);
    // With an empty collection the caller's object is cleared, while Beneficiario keeps its
    // previous key.
    if (Vazia()) {
        b.Limpa();
        return;
    }
    LeBeneficiario(b, *consulta);
    // This copy is what moves the current key. Without it the next block or walk query would start
    // again from the earlier beneficiary.
    b.CopiaPara(*Beneficiario);
}

// No emptiness test is needed here, because the caller hands over a row it has already reached.
void TColecaoBeneficiario::CarregaLinhaSequencial(void *objeto, const fb::Statement &linha)
{
    auto &b = *static_cast<TBeneficiarioZorv *>(objeto);
    LeBeneficiario(b, linha);
    b.CopiaPara(*Beneficiario);
}

// --- look-up ---------------------------------------------------------------------------

void TColecaoBeneficiario::LimpaNome(TBeneficiarioZorv &b) { b.Nome().AtribuiNome(QString()); }

// Opens ConsultaPrincipal from the key of b and answers whether rows came; a failed opening also
// gives false. On success the dataset stays open, and Carrega and Posiciona read from it. It
// changes neither b nor the current beneficiary.
bool TColecaoBeneficiario::Localiza(TBeneficiarioZorv &b)
{
    fb::Dataset *q = ConsultaPrincipal.get();
    if (!q->hasParam(QStringLiteral("IN_PF_PJ_IN"))) // the look-up is prepared by the editable mode
        SetLeituraSequencial(false);
    q->close();
    q->setParam(QStringLiteral("IN_PF_PJ_IN"), Tipo(b));
    q->setParam(QStringLiteral("NR_PF_PJ_IN"), b.GetNiSemDV());
    return AbrirConsulta(q) && !q->isEmpty();
}

// On a hit the look-up dataset also becomes the one being navigated, so the following steps go on
// from the found row. On a miss only the name of b is cleared: the typed number stays, and so does
// the current beneficiary.
bool TColecaoBeneficiario::Carrega(TBeneficiarioZorv &b)
{
    if (Localiza(b)) {
        ConsultaPrincipal->first();
        LeBeneficiario(b, *ConsultaPrincipal);
        b.CopiaPara(*Beneficiario);
        Fim = Inicio = Vazia();
        ConsultaNavegacao = ConsultaPrincipal.get();
        return true;
    }
    LimpaNome(b);
    return false;
}

// Finds b without leaving the dataset being browsed when possible. It tries the rows already in
// that dataset, then the same dataset reopened, and last the look-up dataset, which only then
// takes over navigation.
bool TColecaoBeneficiario::Posiciona(TBeneficiarioZorv &b)
{
    if (ConsultaNavegacao && !ConsultaNavegacao->active())
        AbrirConsulta(ConsultaNavegacao);
    // Saved before the look-up so that the typed name and number can be put back when nothing is
    // found.
    const QString nome = b.Nome().GetTexto();
    const QString ni = b.GetNiSemDV();
    if (!Localiza(b)) {
        b.Nome().AtribuiNome(QString());
        b.Nome().AtribuiNome(nome);
        // What was typed stays; the collecting setter, so that a look-up never raises.
        if (!ni.isEmpty())
            b.AtribuiNiSemDV(ni);
        return false;
    }
    const QString campos = QStringLiteral("IN_PF_PJ;NR_PF_PJ");
    const std::vector<fb::Value> chave{fb::Value(Tipo(b)), fb::Value(ni)};
    fb::Dataset *nav = ConsultaNavegacao;
    bool achou = nav && nav != ConsultaPrincipal.get() && nav->active()
                 && nav->locate(campos, chave, fb::Dataset::CaseInsensitive);
    // The rows in memory may predate the beneficiary, so the browse is read again before giving it
    // up.
    if (!achou && nav && nav != ConsultaPrincipal.get()) {
        nav->close();
        ReabrirConsulta(nav);
        achou = nav->locate(campos, chave, fb::Dataset::CaseInsensitive);
    }
    if (!achou) {
        ReabrirConsulta(ConsultaPrincipal.get());
        if (ConsultaPrincipal->locate(campos, chave, fb::Dataset::CaseInsensitive))
            ConsultaNavegacao = ConsultaPrincipal.get();
    }
    if (!BlocoVazio(ConsultaNavegacao)) {
        LeBeneficiario(b, *ConsultaNavegacao);
        b.CopiaPara(*Beneficiario);
    }
    Inicio = Fim = false;
    return true;
}

// --- the walk over the statement beneficiaries -----------------------------------------

void TColecaoBeneficiario::PrimeiroComprovante(TBeneficiarioZorv &b)
{
    // Runs the query afresh at each call. With rows, this dataset takes over navigation; without
    // them, the previous one is left in place.
    fb::Dataset *d = ConsultaPrimeiroComprovante.get();
    Reabre(d, kPrimeiraChaveTipo, kPrimeiraChaveNi);
    if (!BlocoVazio(d)) {
        d->first();
        ConsultaNavegacao = d;
        Carrega(b, d);
    } else {
        CarregaObjeto(&b, d);
    }
    Inicio = true;
    Fim = Vazia();
}

void TColecaoBeneficiario::UltimoComprovante(TBeneficiarioZorv &b)
{
    fb::Dataset *d = ConsultaUltimoComprovante.get();
    // The start key here is constant, so an open dataset is reused and only moved to its end.
    if (!d->active())
        Reabre(d, kUltimaChaveTipo, kUltimaChaveNi);
    if (!BlocoVazio(d)) {
        d->last();
        ConsultaNavegacao = d;
        Carrega(b, d);
    } else {
        CarregaObjeto(&b, d);
    }
    Fim = true;
    Inicio = Vazia();
}

void TColecaoBeneficiario::ProximoComprovante(TBeneficiarioZorv &b)
{
    fb::Dataset *nav = ConsultaNavegacao;
    if (nav && nav->active()) {
        nav->next();
        // Running out of rows in one dataset need not be the end of the walk, so it continues from
        // the current key in another. The dataset of the last step is exempt, as it already ends
        // where the walk does.
        if (nav->eof() && nav != ConsultaUltimoComprovante.get()) {
            fb::Dataset *prox = ConsultaProximoComprovante.get();
            Reabre(prox, TipoAtual(), NiAtual());
            if (!BlocoVazio(prox)) {
                prox->first();
                ConsultaNavegacao = prox;
            }
        }
    } else {
        fb::Dataset *prox = ConsultaProximoComprovante.get();
        Reabre(prox, TipoAtual(), NiAtual());
        prox->first();
        ConsultaNavegacao = prox;
    }
    if (BlocoVazio(ConsultaNavegacao)) {
        Fim = true;
    } else {
        Carrega(b, ConsultaNavegacao);
        // If the continuation brought rows, navigation now stands on its first row and Fim is
        // false. If not, it still points at the exhausted dataset and Fim becomes true.
        Fim = ConsultaNavegacao->eof();
    }
    Inicio = Vazia();
}

void TColecaoBeneficiario::AnteriorComprovante(TBeneficiarioZorv &b)
{
    // Without a current beneficiary there is no key to go back from, so the cursor is placed at
    // the end of the walk.
    if (Beneficiario->GetNi().isEmpty()) {
        fb::Dataset *d = ConsultaUltimoComprovante.get();
        if (!d->active())
            Reabre(d, kUltimaChaveTipo, kUltimaChaveNi);
        if (!BlocoVazio(d)) {
            d->last();
            ConsultaNavegacao = d;
        }
        return;
    }
    // Going back queries again from the current key instead of stepping the open dataset, which
    // may hold only rows from that key onwards.
    fb::Dataset *ant = ConsultaAnteriorComprovante.get();
    Reabre(ant, TipoAtual(), NiAtual());
    if (!BlocoVazio(ant)) {
        ant->last();
        ConsultaNavegacao = ant;
    }
    if (BlocoVazio(ConsultaNavegacao)) {
        Inicio = true;
    } else {
        Carrega(b, ConsultaNavegacao);
        Inicio = ConsultaNavegacao->bof();
    }
    Fim = Vazia();
}

void TColecaoBeneficiario::PosicionaComprovante(TBeneficiarioZorv &b)
{
    fb::Dataset *d = ConsultaPrimeiroComprovante.get();
    QString ni = kPrimeiraChaveNi;
    if (!Beneficiario->GetNi().isEmpty()) {
        // The start key is one below the current number, and never below zero. The conversion
        // drops leading zeros, so they are restored to the key width: 000000123 gives 122 and then
        // 000000122.
        const qint64 anterior = NiAtual().toLongLong() - 1;
        ni = QString::number(qMax<qint64>(anterior, 0))
                 .rightJustified(Beneficiario->Tipo() == TipoNiCnpj ? 12 : 9, QLatin1Char('0'));
    }
    Reabre(d, TipoAtual(), ni);
    if (!BlocoVazio(d)) {
        d->first();
        ConsultaNavegacao = d;
        Carrega(b, d);
    }
}

// Gives the lowest or highest number having items or accumulated-income items, or an empty string
// when there is none or the query fails. Kind sorts before number: ascending, CPF 900000000 comes
// ahead of CNPJ 000000010001.
QString TColecaoBeneficiario::NiExtremo(bool ascendente)
{
    fb::Statement q(ConexaoDeclaracao, TransacaoDeclaracao);
    q.setSql(QStringLiteral(" SELECT \n   di.e_in_pf_pj as tipo, \n   di.e_nr_pf_pj as ni \n  FROM zorv_itens DI \n"
                            " UNION \n SELECT \n   rra.in_pf_pj as tipo, \n   rra.nr_pf_pj as ni \n"
                            "  FROM rra_item RRA \n")
             + (ascendente ? QStringLiteral("order by 1, 2 ") : QStringLiteral("order by 1 desc, 2 desc ")));
    if (!AbrirConsulta(&q) || q.eof())
        return QString();
    // Firebird folds the unquoted alias to upper case, hence NI here and ni in the SQL.
    return q.field(QStringLiteral("NI")).asString();
}

bool TColecaoBeneficiario::TemItensOuRra()
{
    // The key travels as parameters: a number typed by the user never becomes SQL text.
    fb::Statement q(ConexaoDeclaracao, TransacaoDeclaracao);
    q.setSql(QStringLiteral(" SELECT \n    di.e_in_pf_pj as tipo, \n    di.e_nr_pf_pj as ni \n   FROM zorv_itens DI \n"
                            "     where di.e_in_pf_pj = :TIPO1\n       and di.e_nr_pf_pj = :NI1\n"
                            "  UNION \n  SELECT \n    rra.in_pf_pj as tipo, \n    rra.nr_pf_pj as ni \n"
                            "   FROM rra_item RRA \n     where rra.in_pf_pj = :TIPO2\n       and rra.nr_pf_pj = :NI2"));
    const QString tipo = TipoAtual();
    // The padded form is required because the columns are compared for equality: an unpadded
    // 1234567 would not match a stored 001234567.
    const QString ni = NiPreenchido(*Beneficiario);
    q.setParam(QStringLiteral("TIPO1"), tipo);
    q.setParam(QStringLiteral("NI1"), ni);
    q.setParam(QStringLiteral("TIPO2"), tipo);
    q.setParam(QStringLiteral("NI2"), ni);
    // False covers both no rows and a query that could not be opened.
    return AbrirConsulta(&q) && !q.eof();
}
