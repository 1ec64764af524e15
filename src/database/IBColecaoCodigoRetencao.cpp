/*
 * Finds retention codes in the CODRET table of the common database and fills the datasets of the
 * screens with filtered lists of them. BuscaCodigo answers from the last code loaded when it can;
 * otherwise Localiza tries an in-memory list of the year, then year and code, then the code alone.
 * Encontrado carries the successful stage from Localiza to BuscaCodigo, which has CarregaCodigo
 * copy that row and refresh the last code. The screen lists are independent of this search: they
 * prepare the caller's dataset, set its parameters and leave it open.
 */
#include "database/IBColecaoCodigoRetencao.h"

#include "model/Zorv.h"

namespace {

const QString kCodigo = QStringLiteral("COD_RETENCAO");
const QString kAnexo = QStringLiteral("ANEXO");

// Trimming removes the blanks that pad fixed-width columns, so that values compare equal to codes
// held by the model.
QString Texto(const fb::Dataset *d, const QString &coluna)
{
    return d->field(coluna).asString().trimmed();
}

} // namespace

TColecaoCodigoRetencao::TColecaoCodigoRetencao(TZorvAnexo *origem, const QString &anoDeclaracao, bool anexo,
                                               const QString &pfPj, quint8 codigoNatureza)
{
    AbrirBancoComum();
    if (FalhaBancoDeclaracao)
        return;
    UltimoCodigo = std::make_unique<TCodigoRetencao>();
    AnexoOrigem = origem;
    // This value also records whether the main SQL has an ANEXO parameter. CarregaLista consults
    // it before setting that parameter, so the two must keep agreeing.
    TipoOrigem = anexo ? QStringLiteral("1") : QStringLiteral("0");
    AnoDeclaracao = anoDeclaracao;
    CodigoNatureza = codigoNatureza;
    // Anything other than F or J, an empty text included, counts as A.
    PfPj = (pfPj == QLatin1String("F") || pfPj == QLatin1String("J")) ? pfPj : QStringLiteral("A");

    // The main list: every code of the year (of the annex, for an attachment).
    ConsultaPrincipal = std::make_unique<fb::Dataset>(ConexaoComum, TransacaoComum.get());
    QString sql = QStringLiteral("Select * from CODRET\nwhere ANO = :ANO\n");
    if (anexo)
        sql += QStringLiteral("AND ANEXO = :ANEXO\n");
    sql += QStringLiteral("order by cod_retencao, ANEXO");
    ConsultaPrincipal->setSql(sql);
    ConsultaNavegacao = ConsultaPrincipal.get();

    // The two fallback queries drop one condition each: first the annex, then the year as well.
    ConsultaAnoCodigo = std::make_unique<fb::Dataset>(ConexaoComum, TransacaoComum.get());
    ConsultaAnoCodigo->setSql(
        QStringLiteral("Select * from CODRET\nwhere ANO = :ANO\nand COD_RETENCAO = :COD_RETENCAO"));
    ConsultaCodigo = std::make_unique<fb::Dataset>(ConexaoComum, TransacaoComum.get());
    ConsultaCodigo->setSql(QStringLiteral("Select * from CODRET\nwhere COD_RETENCAO = :COD_RETENCAO"));
    if (FalhaBancoComum)
        return;
    // Preparing here does the work once, before the first search; later searches only change
    // parameters.
    try {
        ConsultaPrincipal->prepare();
        ConsultaAnoCodigo->prepare();
        ConsultaCodigo->prepare();
    } catch (const fb::Error &) {
        // A table that cannot be prepared fails again, with its message, when opened.
    }
}

TColecaoCodigoRetencao::~TColecaoCodigoRetencao() = default;

// The separator keeps different pairs apart: 12 with 34 and 123 with 4 would both join to 1234,
// but give 12|34 and 123|4. Index and search both build their keys here, so their trimming stays
// equal.
QString TColecaoCodigoRetencao::Chave(const QString &codigo, const QString &anexo)
{
    return codigo.trimmed() + QLatin1Char('|') + anexo.trimmed();
}

// Loads the year's rows and indexes them by code and annex, so that further codes of that year
// need no query. Answers false when the list cannot be opened.
bool TColecaoCodigoRetencao::CarregaLista(const QString &ano, const QString &anexo)
{
    const bool porAnexo = TipoOrigem == QLatin1String("1");
    // The annex counts only when the SQL filters by it. Without the filter the list already holds
    // all annexes of the year, and a change of annex needs no reading. A dataset closed meanwhile
    // forces a new load.
    if (listaCarregada_ && anoLista_ == ano && (!porAnexo || anexoLista_ == anexo) && ConsultaPrincipal->active())
        return true;
    // Marked as not loaded before anything can fail, so that a failed opening never leaves an
    // index pointing into rows that are gone.
    listaCarregada_ = false;
    linhas_.clear();
    ConsultaPrincipal->close();
    if (porAnexo)
        ConsultaPrincipal->setParam(kAnexo, anexo);
    ConsultaPrincipal->setParam(QStringLiteral("ANO"), ano);
    if (!AbrirConsulta(ConsultaPrincipal.get()))
        return false;
    // All rows are brought into memory first, so that the count is the full one and the indexes
    // stored below can be reached directly by moveTo.
    ConsultaPrincipal->fetchAll();
    const int n = ConsultaPrincipal->recordCount();
    for (int i = 0; i < n; ++i) {
        ConsultaPrincipal->moveTo(i);
        const QString chave = Chave(Texto(ConsultaPrincipal.get(), kCodigo), Texto(ConsultaPrincipal.get(), kAnexo));
        // When a code and annex repeat, the first row in the query's order is kept.
        if (!linhas_.contains(chave))
            linhas_.insert(chave, i);
    }
    ConsultaPrincipal->first();
    listaCarregada_ = true;
    anoLista_ = ano;
    anexoLista_ = anexo;
    return true;
}

// Searches from the most exact match to the loosest. Asked for code 1234, annex 2, year 2009, it
// gives Encontrado 1 for that very row, 2 if 2009 has the code only under another annex, and 3 if
// only another year has it. Encontrado is not reset on failure, so it means something only after a
// true answer.
bool TColecaoCodigoRetencao::Localiza(const TCodigoRetencao &codigo)
{
    // The constructor can return before creating these queries.
    if (!ConsultaPrincipal || !ConsultaAnoCodigo || !ConsultaCodigo)
        return false;
    if (!CarregaLista(codigo.Ano, codigo.GetAnexo()))
        return false;
    const auto linha = linhas_.constFind(Chave(codigo.GetCodigo(), codigo.GetAnexo()));
    // moveTo also leaves the main list on the matching row, which is where CarregaCodigo will read
    // it.
    if (linha != linhas_.constEnd() && ConsultaPrincipal->moveTo(*linha)) {
        Encontrado = 1;
        return true;
    }
    ConsultaAnoCodigo->close();
    ConsultaAnoCodigo->setParam(QStringLiteral("ANO"), codigo.Ano);
    ConsultaAnoCodigo->setParam(kCodigo, codigo.GetCodigo());
    if (!AbrirConsulta(ConsultaAnoCodigo.get()))
        return false;
    if (!ConsultaAnoCodigo->isEmpty()) {
        Encontrado = 2;
        return true;
    }
    ConsultaCodigo->close();
    ConsultaCodigo->setParam(kCodigo, codigo.GetCodigo());
    if (!AbrirConsulta(ConsultaCodigo.get()))
        return false;
    if (!ConsultaCodigo->isEmpty()) {
        Encontrado = 3;
        return true;
    }
    return false;
}

// Completes a code from its year, code and annex. When nothing is found the caller's object keeps
// its values and the answer is false.
bool TColecaoCodigoRetencao::BuscaCodigo(TCodigoRetencao &codigo)
{
    // An empty code means that nothing has been loaded yet. The comparison uses the values of the
    // row found, not those asked for: if 2009 was answered by a row of 2008, the stored year is
    // 2008 and asking for 2009 searches again.
    if (UltimoCodigo && !UltimoCodigo->GetCodigo().isEmpty() && codigo.Ano == UltimoCodigo->Ano
        && codigo.GetAnexo() == UltimoCodigo->GetAnexo() && codigo.GetCodigo() == UltimoCodigo->GetCodigo()) {
        UltimoCodigo->CopiaPara(codigo);
        return true;
    }
    const bool achou = Localiza(codigo);
    if (achou) {
        // Must follow the numbering of Localiza, since only the dataset of the successful stage
        // stands on the wanted row.
        fb::Dataset *origem = Encontrado == 1 ? ConsultaPrincipal.get()
            : Encontrado == 2                 ? ConsultaAnoCodigo.get()
                                              : ConsultaCodigo.get();
        CarregaCodigo(codigo, origem);
    }
    // The main list stays in memory for the next code of the same year.
    ConsultaAnoCodigo->close();
    ConsultaCodigo->close();
    return achou;
}

// Overwrites the whole object from the current row, including year and annex, which may differ
// from those searched for after a looser match.
void TColecaoCodigoRetencao::CarregaCodigo(TCodigoRetencao &codigo, fb::Dataset *consulta)
{
    codigo.Ano = Texto(consulta, QStringLiteral("ANO"));
    codigo.SetCodigo(Texto(consulta, kCodigo));
    codigo.SetPfPjAmbos(Texto(consulta, QStringLiteral("PF_PJ_AMBOS")));
    codigo.SetResumo(consulta->field(QStringLiteral("RESUMO")).asString());
    codigo.SetRegime(Texto(consulta, QStringLiteral("REGIME")));
    codigo.SetComprovante(Texto(consulta, QStringLiteral("COMPROVANTE")));
    codigo.SetAnexo(Texto(consulta, kAnexo));
    codigo.AtribuiDeducoes(consulta->field(QStringLiteral("DEDUCAO")).asString());
    // Which exempt incomes apply depends also on the nature code given to the constructor, not on
    // the row alone.
    codigo.AtribuiIsentos(consulta->field(QStringLiteral("RENDIMENTOS_ISENTOS")).asString(), CodigoNatureza);
    codigo.SetIn4(consulta->field(QStringLiteral("IN4")).asBool());
    codigo.SubJudice = consulta->field(QStringLiteral("SUBJUDICE")).asBool();
    codigo.NatDeclarante = Texto(consulta, QStringLiteral("NAT_DECLARANTE"));
    // Derived from the year and code assigned above, so it has to come after them.
    codigo.CodigoAnoRecebimento = TCodigoRetencao::CalculaCodigoAnoRecebimento(codigo.Ano, codigo.GetCodigo());
    // The column holds text, and only T counts as true; an empty value gives false.
    codigo.SetDecimoTerceiro(Texto(consulta, QStringLiteral("DECIMO_TERCEIRO")) == QLatin1String("T"));
    // Copied last, so that the stored code is complete when BuscaCodigo reuses it.
    if (UltimoCodigo)
        codigo.CopiaPara(*UltimoCodigo);
}

// --- the lists of the screens ---------------------------------------------------

void TColecaoCodigoRetencao::PreparaLista(fb::Dataset *consulta, const QString &sql)
{
    // The dataset belongs to the caller and may still be open with another list, so it is closed
    // before its SQL changes. A transaction or database it already has is kept; only missing ones
    // are supplied. Parameters must be set after this call, as they belong to the new SQL.
    consulta->close();
    if (!consulta->transaction())
        consulta->setTransaction(TransacaoComum.get());
    if (!consulta->database())
        consulta->setDatabase(ConexaoComum);
    consulta->setSql(sql);
}

namespace {

// Builds a LIKE pattern that accepts the code at any position of NAT_DECLARANTE: 5 becomes %5%.
QString Natureza(int codigo)
{
    return QStringLiteral("%") + QString::number(codigo) + QStringLiteral("%");
}

// Type 1 always uses annex 2 and ignores the annex passed in; other types use the one given.
QString AnexoDoTipo(int tipo, const QString &anexo)
{
    return tipo == 1 ? QStringLiteral("2") : anexo;
}

// Shared start of three lists. It ends with a line break so that further conditions or the order
// can be appended directly, and each user has to set ANO, ANEXO and NAT_DECLARANTE.
const QString kInicioLista = QStringLiteral("Select * from CODRET\n"
                                            "where ANO = :ANO\n"
                                            "AND ANEXO = :ANEXO\n"
                                            "AND NAT_DECLARANTE LIKE :NAT_DECLARANTE\n");
const QString kOrdem = QStringLiteral("order by cod_retencao");

} // namespace

// A null dataset is ignored. Otherwise it is left open for the caller to read, and an error raised
// by the opening is not caught here.
void TColecaoCodigoRetencao::ListaCodigos(const QString &ano, int codigoNatureza, fb::Dataset *consulta, int tipo,
                                          const QString &anexo)
{
    if (!consulta)
        return;
    PreparaLista(consulta, kInicioLista + kOrdem);
    consulta->setParam(QStringLiteral("ANO"), ano);
    consulta->setParam(kAnexo, AnexoDoTipo(tipo, anexo));
    consulta->setParam(QStringLiteral("NAT_DECLARANTE"), Natureza(codigoNatureza));
    consulta->open();
}

void TColecaoCodigoRetencao::ListaCodigosPorTipo(const QString &ano, int codigoNatureza, fb::Dataset *consulta,
                                                 const QString &pfPj, int tipo, const QString &anexo)
{
    if (!consulta)
        return;
    // Rows marked A suit both kinds, so asking for F brings A and F. The parentheses are
    // essential: AND binds tighter than OR, and without them rows of the requested kind would come
    // from every year and annex.
    PreparaLista(consulta, kInicioLista + QStringLiteral("AND (PF_PJ_AMBOS = 'A'\n OR PF_PJ_AMBOS = :PF_PJ)\n") + kOrdem);
    consulta->setParam(QStringLiteral("ANO"), ano);
    consulta->setParam(kAnexo, AnexoDoTipo(tipo, anexo));
    consulta->setParam(QStringLiteral("NAT_DECLARANTE"), Natureza(codigoNatureza));
    consulta->setParam(QStringLiteral("PF_PJ"), pfPj);
    consulta->open();
}

void TColecaoCodigoRetencao::ListaCodigosDistintos(const QString &ano, int codigoNatureza, fb::Dataset *consulta)
{
    if (!consulta)
        return;
    // No annex filter here: a code present in several annexes appears once, as long as its kind
    // and summary are the same in all of them.
    PreparaLista(consulta, QStringLiteral("Select distinct cod_retencao, PF_PJ_AMBOS, RESUMO from CODRET \n"
                                          "where ANO = :ANO \n"
                                          "and NAT_DECLARANTE like :NAT \n"
                                          "order by cod_retencao, ANEXO "));
    // This SQL is written separately and names its parameter NAT, unlike the other lists.
    consulta->setParam(QStringLiteral("NAT"), Natureza(codigoNatureza));
    consulta->setParam(QStringLiteral("ANO"), ano);
    consulta->open();
}

// Both limits are included, so 1000 to 2000 brings those two codes as well. The higher limit comes
// before the lower one in the arguments; swapping them compiles and gives an empty list.
void TColecaoCodigoRetencao::ListaCodigosFaixa(const QString &ano, int codigoNatureza, fb::Dataset *consulta,
                                               const QString &maiorCodigo, const QString &menorCodigo, int tipo,
                                               const QString &anexo)
{
    if (!consulta)
        return;
    PreparaLista(consulta, kInicioLista
                               + QStringLiteral("AND COD_RETENCAO >= :MENOR_COD\n"
                                                "AND COD_RETENCAO <= :MAIOR_COD\n")
                               + kOrdem);
    consulta->setParam(QStringLiteral("ANO"), ano);
    consulta->setParam(kAnexo, AnexoDoTipo(tipo, anexo));
    consulta->setParam(QStringLiteral("NAT_DECLARANTE"), Natureza(codigoNatureza));
    consulta->setParam(QStringLiteral("MENOR_COD"), menorCodigo);
    consulta->setParam(QStringLiteral("MAIOR_COD"), maiorCodigo);
    consulta->open();
}

// The forms taking a declaration only supply its calendar year and nature code to the forms above,
// so the filters are kept in one place.
void TColecaoCodigoRetencao::ListaCodigos(const TZorv &declaracao, fb::Dataset *consulta, int tipo, const QString &anexo)
{
    ListaCodigos(declaracao.GetAnoCalendario(), declaracao.GetCodigoNatureza(), consulta, tipo, anexo);
}

void TColecaoCodigoRetencao::ListaCodigosPorTipo(const TZorv &declaracao, fb::Dataset *consulta, const QString &pfPj,
                                                 int tipo, const QString &anexo)
{
    ListaCodigosPorTipo(declaracao.GetAnoCalendario(), declaracao.GetCodigoNatureza(), consulta, pfPj, tipo, anexo);
}

void TColecaoCodigoRetencao::ListaCodigosDistintos(const TZorv &declaracao, fb::Dataset *consulta)
{
    ListaCodigosDistintos(declaracao.GetAnoCalendario(), declaracao.GetCodigoNatureza(), consulta);
}

// Passes the limits on in the same order, higher first.
void TColecaoCodigoRetencao::ListaCodigosFaixa(const TZorv &declaracao, fb::Dataset *consulta,
                                               const QString &maiorCodigo, const QString &menorCodigo, int tipo,
                                               const QString &anexo)
{
    ListaCodigosFaixa(declaracao.GetAnoCalendario(), declaracao.GetCodigoNatureza(), consulta, maiorCodigo,
                      menorCodigo, tipo, anexo);
}
