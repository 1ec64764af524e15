/*
 * Keeps one declaration in memory and guards what may be put into it. The Valida methods return 0
 * or a message code; the plain setters raise that code as EZorvError, while the ValidaESet
 * variants and SetCodigoNatureza add it to the linked error list. The calendar year and the
 * special situation feed derived fields (year index, detailed deductions, closed months), so
 * storing one of them is followed by a recalculation. Collections are made on first use through
 * installed factories and freed together, after which their getters make new ones. Because some
 * setters look at the year or the nature already stored, those two have to be set before the
 * indicators that depend on them.
 */
#include "model/Zorv.h"

#include <QDate>

#include "model/NumeroRecibo.h"
#include "model/Util.h"
#include "model/VerificaPendencias.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"

namespace {

// Years are kept as text and several rules compare them as text, which gives the numeric order as
// long as they have four digits.
const QString kAnoInicial = QStringLiteral("2013");
const QString kAnoBase = QStringLiteral("2013");
const QString kExercicio = QStringLiteral("2014");
// The last calendar year accepted: the base year plus one (the special
// situations of the exercise year).
constexpr int kUltimoAno = 2013 + 1;

// A date "dd/mm/yyyy" or "dd/mm/yy" (the two-digit year widened by the epoch
// 1950); an invalid date otherwise.
QDate LeData(const QString &texto)
{
    const QString t = texto.trimmed();
    // The trimmed length alone picks the format, so a date without leading zeros, such as
    // "1/2/2013", is taken as invalid.
    if (t.size() == 10)
        return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (t.size() == 8) {
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (!d.isValid())
            return d;
        // Only the last two digits of the parsed year count, so the century the parser chose does
        // not matter: 49 becomes 2049 and 50 becomes 1950.
        int ano = d.year() % 100;
        ano += ano < 50 ? 2000 : 1900;
        return QDate(ano, d.month(), d.day());
    }
    return QDate();
}

void CopiaFone(const TFone &de, TFone &para)
{
    para.DDD().AtribuiDDD(de.DDD().DDD());
    para.Numero().AtribuiNumero(de.Numero().Numero());
    para.Ramal().AtribuiRamal(de.Ramal().Ramal());
}

// Number and name, phone, fax and e-mail, through the collecting setters.
void CopiaResponsavel(const TResponsavel &de, TResponsavel &para)
{
    de.CopiaPara(para);
    CopiaFone(de.Fone(), para.Fone());
    CopiaFone(de.Fax(), para.Fax());
    para.Email().AtribuiEmail(de.Email().Email());
}

} // namespace

// --- TNrRecibo ----------------------------------------------------------------

void TNrRecibo::SetTexto(const QString &texto)
{
    if (texto.trimmed().isEmpty()) {
        SetTextoSemValidar(QString());
        return;
    }
    // The mask is removed from a copy, so the error below can still quote the text as it was
    // typed.
    QString digitos = texto.trimmed();
    TNumeroRecibo::RetiraMascara(digitos);
    if (TNumeroRecibo::Valida(digitos) != 0) {
        // The old number is dropped before raising, so a caller that catches the error finds an
        // empty number and not the previous one.
        SetTextoSemValidar(QString());
        throw EZorvError::Create(42, texto);
    }
    SetTextoSemValidar(digitos);
}

void TNrRecibo::SetTextoSemValidar(const QString &texto)
{
    // Checked numbers, clearing and the loader all end here, so Notifica runs for each of them,
    // even when the text has not changed.
    texto_ = texto;
    Notifica();
}

// --- TSingleZorv ----------------------------------------------------------------

TSingleZorv *TSingleZorv::Instancia()
{
    static TSingleZorv *unico = new TSingleZorv; // never freed
    return unico;
}

// --- TZorv ------------------------------------------------------------------------

TZorv::TZorv()
    : TZorvAnexo(std::make_unique<TContribuinte>(TCriacaoNi::Create)),
      niEstabelecimento_(std::make_unique<TNiContribuinte>(TCriacaoNi::Create)),
      naturezas_(std::make_unique<TNaturezas>()), responsavel_(std::make_unique<TResponsavel>()),
      respCnpj_(std::make_unique<TRespCnpj>()), valorDisquetes_(std::make_unique<TNumero>()),
      valorEstabelecimentos_(std::make_unique<TNumero>()), resumoDeclaracao_(std::make_unique<TResumo>(this)),
      nrRecibo_(std::make_unique<TNrRecibo>())
{
    chaveFonte_ = QStringLiteral("1");
    unico_ = TSingleZorv::Instancia();
    // Needs the owned objects from the initialiser list: it looks up the nature and writes to the
    // two count values and the receipt number. SelecionaNaturezas in turn reads the declarant's
    // kind.
    ValoresIniciais();
    SelecionaNaturezas();
    natureza_ = naturezas_->Busca(NaturezaInicial);
}

// Waiting for the members to be destroyed would not do for what the base class holds: base members
// go after those of TZorv, and so after the two transactions. Inside a destructor the virtual call
// resolves to TZorv's own LiberaColecoes, which calls the base one as well.
TZorv::~TZorv()
{
    // The collections work in the declaration's transactions: they go first.
    LiberaColecoes();
    LiberaColecaoCodigoRetencao();
}

// Shared by the constructor and Limpa; a new plain field needs its line here, or its value carries
// over into the next declaration. The fields are written directly, without the setters' checks and
// recalculations, so indiceAno_ and posterior2005_ hold 0 and false until a setter runs
// AtualizaIndiceAno. Owned objects such as the responsible person are cleared by Limpa itself.
void TZorv::ValoresIniciais()
{
    chaveDeclaracao_.clear();
    anoCalendario_ = kAnoInicial;
    natureza_ = naturezas_->Busca(NaturezaInicial);
    dataGeracao_ = 0;
    tipoDeclaracao_ = TipoOriginal;
    situacaoEspecial_ = false;
    administradorFC_ = false;
    advogado_ = false;
    numeroDisquetes_ = 0;
    numeroEstabelecimentos_ = 0;
    valorDisquetes_->SetValor(0);
    valorEstabelecimentos_->SetValor(0);
    anoBase_ = kAnoBase;
    dataEvento_.clear();
    arquivo_.clear();
    tipoAnexo_ = 0;
    tipoEvento_ = 0;
    renomearArquivo_ = false;
    arquivoAnterior_.clear();
    anoReferencia_.clear();
    posterior2005_ = false;
    indiceAno_ = 0;
    anoArquivoImportado_.clear();
    situacaoEspecialSalva_ = false;
    origem_ = 0;
    exercicio_ = kExercicio;
    inicioContagem_ = 0;
    fimContagem_ = 0;
    indicadorRemessa_ = false;
    indicadorLucrosDividendos_ = false;
    indicadorPagamentoTitular_ = false;
    indicadorOstensivo_ = false;
    nrRecibo_->Limpa();
    // TNrRecibo::Limpa clears only the text, so the indicator is reset separately.
    nrRecibo_->SetIndicador(0);
    TituloExteriorIncluido = false;
    TituloBeneficiarioExteriorIncluido = false;
    TituloOperadoraIncluido = false;
    indicadorPlanoSaude_ = false;
    indicadorServicoNotarial_ = false;
    indicadorCopa_ = false;
    RraDeclaranteValido = false;
    RraJusticaValido = false;
    PlanoSaudeValido = false;
    anexosFCValidos_ = false;
    anexosProcessoValidos_ = false;
    RemessasValidas = false;
    emVerificacao_ = false;
    importacaoCancelada_ = false;
    mesEvento_ = MesEventoSemLimite;
    deducoesDetalhadas_ = false;
}

// Returns null while no factory is installed, as the other factory-made collections do; callers
// have to allow for that.
TColecaoZorvItem *TZorv::GetColecaoItens()
{
    if (!colecaoItens_ && FabricasColecoes().ColecaoItens)
        colecaoItens_ = FabricasColecoes().ColecaoItens(this, this);
    return colecaoItens_.get();
}

// The list is linked, not owned. Null is accepted here: the methods of this class test erros_
// before using it, and a finding is then dropped.
void TZorv::SetErros(TErros *erros)
{
    erros_ = erros;
    contribuinte_->SetErros(erros);
    niEstabelecimento_->SetErros(erros);
    responsavel_->SetErros(erros);
    respCnpj_->SetErros(erros);
}

// The declarant's kind goes back to undefined before SelecionaNaturezas runs, so the full set of
// natures is offered again. The two shared transactions are left as they are.
void TZorv::Limpa()
{
    TZorvAnexo::Limpa();
    // The next declaration may be of the other kind of declarant.
    contribuinte_->SetTipo(TipoNiIndefinido);
    chaveFonte_ = QStringLiteral("1");
    niEstabelecimento_->Limpa();
    respCnpj_->Limpa();
    responsavel_->Limpa();
    if (erros_)
        erros_->Limpa();
    LiberaColecoes();
    LiberaColecaoCodigoRetencao();
    // GetResumoDeclaracao makes a new summary on the next call; a pointer obtained from it earlier
    // is no longer valid.
    resumoDeclaracao_.reset();
    ValoresIniciais();
    naturezas_->LimpaDisponiveis();
    SelecionaNaturezas();
    natureza_ = naturezas_->Busca(NaturezaInicial);
}

// Pointers handed out by the collection getters become invalid here and have to be fetched again.
void TZorv::LiberaColecoes()
{
    TZorvAnexo::LiberaColecoes();
    colecaoBeneficiario_.reset();
    colecaoAnexo_.reset();
    colecaoComprovante_.reset();
    colecaoResumo_.reset();
}

void TZorv::CopiaPara(TZorvAnexo &outro) const
{
    // A target that is only an attachment has none of the declaration's fields, so it gets the
    // base copy alone.
    auto *alvo = dynamic_cast<TZorv *>(&outro);
    if (!alvo) {
        TZorvAnexo::CopiaPara(outro);
        return;
    }
    alvo->SetChaveDeclaracao(chaveDeclaracao_);
    // Comes before the two setters below, which test the target's year. An empty source year is
    // refused with 74, so the copy ends here with an exception; the year 2014 also turns on the
    // target's special situation.
    alvo->SetAnoCalendario(anoCalendario_);
    alvo->SetAdministradorFC(administradorFC_);
    alvo->SetAdvogado(advogado_);
    // After Limpa the source may have no summary yet; the target's is then zeroed so that it does
    // not keep old amounts.
    if (resumoDeclaracao_)
        resumoDeclaracao_->CopiaPara(*alvo->GetResumoDeclaracao());
    else
        alvo->GetResumoDeclaracao()->Zera();
    TZorvAnexo::CopiaPara(outro);
    // Natures belong to the list of their own declaration, so the code is looked up in the
    // target's list. Sharing the source's pointer would leave it dangling once the source is gone.
    alvo->SetNatureza(natureza_ ? alvo->naturezas_->Busca(natureza_->Codigo()) : nullptr);
    // Set to true whatever the source holds, and after the year, because SetAnoCalendario may
    // recalculate this field.
    alvo->SetDeducoesDetalhadas(true);
    // Has to follow SetNatureza, since true is ignored while the target has no nature.
    alvo->SetIndicadorOstensivo(indicadorOstensivo_);
    alvo->SetOrigem(origem_);
    CopiaResponsavel(*responsavel_, *alvo->responsavel_);
}

// --- collections ---------------------------------------------------------------------

TColecaoBeneficiario *TZorv::GetColecaoBeneficiario()
{
    if (!colecaoBeneficiario_ && FabricasColecoes().ColecaoBeneficiario)
        colecaoBeneficiario_ = FabricasColecoes().ColecaoBeneficiario(this);
    return colecaoBeneficiario_.get();
}

// The kind is read only when the collection is made. If it was made for kind 0 and SetTipoAnexo(1)
// follows, the collection of kind 0 is still returned until LiberaColecaoAnexo is called.
TColecaoAnexo *TZorv::GetColecaoAnexo()
{
    if (!colecaoAnexo_ && FabricasColecoes().ColecaoAnexo)
        colecaoAnexo_ = FabricasColecoes().ColecaoAnexo(this, tipoAnexo_);
    return colecaoAnexo_.get();
}

void TZorv::LiberaColecaoAnexo()
{
    colecaoAnexo_.reset();
}

TColecaoComprovante *TZorv::GetColecaoComprovante()
{
    if (!colecaoComprovante_ && FabricasColecoes().ColecaoComprovante)
        colecaoComprovante_ = FabricasColecoes().ColecaoComprovante(this);
    return colecaoComprovante_.get();
}

TColecaoResumo *TZorv::GetColecaoResumo()
{
    if (!colecaoResumo_ && FabricasColecoes().ColecaoResumo)
        colecaoResumo_ = FabricasColecoes().ColecaoResumo(this);
    return colecaoResumo_.get();
}

// Needs no factory and so does not return null, unlike the collection getters.
TResumo *TZorv::GetResumoDeclaracao()
{
    if (!resumoDeclaracao_)
        resumoDeclaracao_ = std::make_unique<TResumo>(this);
    return resumoDeclaracao_.get();
}

// --- calendar year ---------------------------------------------------------------------

void TZorv::ArmazenaAnoCalendario(const QString &ano)
{
    // Another year has another revenue-code table.
    if (ano != anoCalendario_)
        LiberaColecaoCodigoRetencao();
    // Stored only after the comparison above, which needs the old year.
    anoCalendario_ = ano;
    SelecionaNaturezas();
}

void TZorv::SetAnoCalendario(const QString &ano)
{
    const quint16 codigo = ValidaAnoCalendario(ano, false);
    if (codigo != 0) {
        // A refused year leaves the field empty, while the index, natures and special situation
        // stay as they were.
        anoCalendario_.clear();
        throw EZorvError::Create(codigo, ano);
    }
    ArmazenaAnoCalendario(ano);
    // A year after the base year only exists for special situations.
    if (anoCalendario_ > anoBase_)
        SetSituacaoEspecial(true);
    // Runs after the special situation is settled, because the index depends on it. For a year up
    // to 2013 the special situation and deducoesDetalhadas_ keep their values.
    AtualizaIndiceAno();
}

void TZorv::ValidaESetAnoCalendario(const QString &ano)
{
    const quint16 codigo = ValidaAnoCalendario(ano, false);
    if (codigo != 0) {
        // The year is cleared even when there is no list to receive the error.
        anoCalendario_.clear();
        if (erros_)
            erros_->Adiciona(EZorvError::Create(codigo, ano));
        return;
    }
    ArmazenaAnoCalendario(ano);
    AtualizaIndiceAno();
}

void TZorv::SetAnoReferencia(const QString &ano)
{
    anoReferencia_ = ano;
    AtualizaIndiceAno();
}

void TZorv::AtualizaIndiceAno()
{
    bool ok = false;
    const int ano = anoCalendario_.toInt(&ok);
    if (ok) {
        // The special situation shifts the index by one year: 2005 gives 3 with it and 4 without
        // it. Outside the two ranges, or when the year is not a number, the index keeps its
        // previous value.
        if (situacaoEspecial_ && ano >= 2003 && ano <= 2009)
            indiceAno_ = static_cast<quint8>(ano - 2002);
        else if (!situacaoEspecial_ && ano >= 2003 && ano <= 2008)
            indiceAno_ = static_cast<quint8>(ano - 2001);
    }
    // An empty year sorts before "2005" and gives false.
    posterior2005_ = anoCalendario_ > QLatin1String("2005");
}

void TZorv::AtualizaDeducoesDiscriminadas()
{
    // 2007 is the dividing year: earlier years are not detailed and later ones are, while 2007
    // itself is detailed only without a special situation.
    if (anoCalendario_ != QLatin1String("2007"))
        deducoesDetalhadas_ = anoCalendario_ > QLatin1String("2007");
    else
        deducoesDetalhadas_ = !situacaoEspecial_;
}

// --- nature --------------------------------------------------------------------------------

void TZorv::SelecionaNaturezas()
{
    // Emptied first because the codes are appended below; a repeated call would otherwise offer
    // them twice. The nature already selected is not changed.
    naturezas_->LimpaDisponiveis();
    static const std::vector<int> indefinido = {0, 1, 2, 3, 4, 8, 9};
    static const std::vector<int> cpf = {9};
    static const std::vector<int> cnpj = {0, 1, 2, 3, 4, 8};
    const std::vector<int> *codigos = &indefinido;
    switch (contribuinte_->Tipo()) {
    case TipoNiCpf:
        codigos = &cpf;
        break;
    case TipoNiCnpj:
        codigos = &cnpj;
        break;
    default:
        break;
    }
    for (int codigo : *codigos)
        naturezas_->AdicionaDisponivel(naturezas_->Busca(codigo));
}

void TZorv::SetNatureza(TNatureza *natureza)
{
    // Empty is accepted, so null clears the selection. A refused nature raises before the
    // assignment and the earlier one stays.
    const quint16 codigo = ValidaNatureza(natureza, true);
    if (codigo != 0)
        throw EZorvError::Create(codigo, natureza ? natureza->Descricao() : QString());
    natureza_ = natureza;
}

void TZorv::ValidaESetNatureza(TNatureza *natureza)
{
    const quint16 codigo = ValidaNatureza(natureza, true);
    // Stored even when the check fails, unlike in SetNatureza; the finding only goes to the list.
    natureza_ = natureza;
    if (codigo != 0 && erros_)
        erros_->Adiciona(EZorvError::Create(codigo, natureza ? natureza->Descricao() : QString()));
}

void TZorv::SetCodigoNatureza(int codigo)
{
    // Checks the code against the declarant's kind first; on failure the selected nature is kept.
    const quint16 falha = ValidaCodigoNatureza(codigo);
    if (falha != 0) {
        if (erros_)
            erros_->Adiciona(EZorvError::Create(falha));
        return;
    }
    // Called while loading: a refusal joins the list instead of escaping.
    try {
        SetNatureza(naturezas_->Busca(codigo));
    } catch (const EZorvError &e) {
        if (erros_)
            erros_->Adiciona(e);
    }
}

void TZorv::SetIndicadorOstensivo(bool ostensivo)
{
    if (!ostensivo)
        indicadorOstensivo_ = false;
    else if (natureza_ && natureza_->Codigo() != 9)
        indicadorOstensivo_ = true;
}

// --- kind, special situation, event -----------------------------------------------------------

void TZorv::SetTipoDeclaracao(const QString &tipo)
{
    if (ValidaTipoDeclaracao(tipo) != 0)
        throw EZorvError::Create(28, tipo);
    tipoDeclaracao_ = tipo;
    AtualizaIndiceAno();
}

void TZorv::ValidaESetTipoDeclaracao(const QString &tipo)
{
    if (ValidaTipoDeclaracao(tipo) != 0) {
        if (erros_)
            erros_->Adiciona(EZorvError::Create(28, tipo));
        return;
    }
    tipoDeclaracao_ = tipo;
    AtualizaIndiceAno();
}

void TZorv::SetSituacaoEspecial(bool situacaoEspecial)
{
    // Checked against the stored year before anything changes: for 2014 the special situation
    // cannot be turned off. Both recalculations below read the new value, so they follow the
    // assignment.
    const quint16 codigo = ValidaSituacaoEspecial(situacaoEspecial, anoCalendario_);
    if (codigo != 0)
        throw EZorvError::Create(codigo);
    situacaoEspecial_ = situacaoEspecial;
    AtualizaIndiceAno();
    AtualizaDeducoesDiscriminadas();
}

void TZorv::SetDataEvento(const QString &data)
{
    // The text is stored unchecked; ValidaDataEvento is the separate check. The limit is reset
    // first so that a date without a usable month does not keep the month of the previous one.
    dataEvento_ = data;
    mesEvento_ = MesEventoSemLimite;
    if (data == QLatin1String("30/12/1899") || data.size() < 5)
        return;
    bool ok = false;
    // The two characters after "dd/" are the month: "15/06/2014" gives 6.
    const int mes = data.mid(3, 2).toInt(&ok);
    // December closes nothing: the year ends with it.
    if (ok && mes >= 1 && mes <= 11)
        mesEvento_ = static_cast<quint8>(mes);
}

bool TZorv::PeriodoFechado(quint8 periodo) const
{
    // With an event in June (6), periods 7 to 12 are closed, while 1 to 6 and 13 stay open.
    return mesEvento_ != MesEventoSemLimite && periodo > mesEvento_ && periodo <= 12;
}

void TZorv::SetAdministradorFC(bool administrador)
{
    // An empty year also sorts before "1999" and forces false, so the year has to be stored first.
    administradorFC_ = anoCalendario_ < QLatin1String("1999") ? false : administrador;
}

void TZorv::SetAdvogado(bool advogado)
{
    // 2003 forces false; from 2004 on the given value is taken.
    advogado_ = anoCalendario_ < QLatin1String("2004") ? false : advogado;
}

void TZorv::SetNumeroDisquetes(qint32 numero)
{
    numeroDisquetes_ = numero;
    // The count is held twice, as an integer and as a money-scaled value object; setting both here
    // keeps them equal.
    valorDisquetes_->SetValor(Money(numero) * MoneyUnidade);
}

void TZorv::SetNumeroEstabelecimentos(qint32 numero)
{
    numeroEstabelecimentos_ = numero;
    valorEstabelecimentos_->SetValor(Money(numero) * MoneyUnidade);
}

QString TZorv::TempoDecorrido()
{
    fimContagem_ = datetimevalue::fromDateTime(Clock::instance().now());
    // Date values count in days, with the time as a fraction: a difference of 1.5 gives "1d
    // 12:00:00". After ValoresIniciais the start is 0, so the first call measures from the zero of
    // that scale and serves to start the count.
    const double diferenca = fimContagem_ - inicioContagem_;
    inicioContagem_ = fimContagem_;
    const qint64 dias = static_cast<qint64>(diferenca);
    const qint64 segundos = qRound64((diferenca - double(dias)) * 86400.0);
    const QTime hora = QTime(0, 0).addSecs(static_cast<int>(segundos % 86400));
    return QString::number(dias) + QStringLiteral("d ") + hora.toString(QStringLiteral("hh:mm:ss"));
}

// --- checks --------------------------------------------------------------------------------------

quint16 TZorv::ValidaAnoCalendario(const QString &ano, bool aceitaVazio) const
{
    if (aceitaVazio && ano.trimmed().isEmpty())
        return 0;
    if (!SomenteDigitos(ano))
        return 74;
    bool ok = false;
    const int numero = ano.toInt(&ok);
    // A string of digits can still be too long for an int; the conversion then fails and gives 74
    // like a year out of range.
    return ok && numero > 2002 && numero <= kUltimoAno ? 0 : 74;
}

quint16 TZorv::ValidaTipoDeclaracao(const QString &tipo) const
{
    return tipo == TipoOriginal || tipo == TipoRetificadora ? 0 : 28;
}

quint16 TZorv::ValidaNatureza(const TNatureza *natureza, bool aceitaVazio) const
{
    if (aceitaVazio && (!natureza || natureza->Descricao().isEmpty()))
        return 0;
    // A missing choice is reported as 189 only when there are at least two natures to choose from.
    // With a single one, as for a CPF declarant, null falls through to 27.
    if ((!natureza || natureza->Descricao().isEmpty()) && naturezas_->Disponiveis().size() >= 2)
        return 189;
    if (!natureza || !naturezas_->Busca(natureza->Codigo()))
        return 27;
    return 0;
}

quint16 TZorv::ValidaCodigoNatureza(int codigo) const
{
    // The match between kind and code is tested before the range, so code 12 gives 190 for a CPF
    // declarant but 27 for a CNPJ one. Code 9 belongs to CPF alone, the same split as in
    // SelecionaNaturezas.
    const quint8 tipo = contribuinte_->Tipo();
    if (tipo == TipoNiCpf && codigo != 9)
        return 190;
    if (tipo == TipoNiCnpj && codigo == 9)
        return 190;
    if (codigo < 0 || codigo >= 10)
        return 27;
    return 0;
}

quint16 TZorv::ValidaSituacaoEspecial(bool situacaoEspecial, const QString &ano) const
{
    // 2014 is accepted only as a special situation; for other years both values pass.
    return !situacaoEspecial && ano == QString::number(kUltimoAno) ? 25 : 0;
}

quint16 TZorv::ValidaDataEvento(const QString &data) const
{
    // An unfilled date mask and the zero date count as "no date" and pass. An empty string is not
    // among them and ends in 125.
    if (data == QLatin1String("  /  /  ") || data == QLatin1String("  /  /    ") ||
        data == QLatin1String("30/12/1899") || data == QLatin1String("30/12/99"))
        return 0;
    const QDate d = LeData(data);
    if (!d.isValid())
        return 125;
    bool ok = false;
    const int ano = anoCalendario_.toInt(&ok);
    // Without a usable calendar year there is nothing to compare with, so a valid date is enough.
    if (anoCalendario_.trimmed().isEmpty() || !ok)
        return 0;
    // The event has to fall within the calendar year, both ends included: "15/03/2014" with year
    // 2013 gives 132.
    return d < QDate(ano, 1, 1) || d > QDate(ano, 12, 31) ? 132 : 0;
}

QString TZorv::NomesFundoRaiz(const QString &numero)
{
    const auto &consulta = AcessoVerificacao().NomesFundoRaiz;
    // With no lookup installed the answer is the same as when no fund is found.
    return consulta ? consulta(*this, numero) : QStringLiteral("SemErro");
}
