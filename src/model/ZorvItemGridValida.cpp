/*
 * Checks one period of an item's grids and queues a message code for each finding. The row methods
 * for taxable income, suspended amounts and compensations store the item, let SelecionaRegras
 * empty the queue and choose rules by revenue code, then run the chosen checks. The caller draws
 * the codes with ProximaMensagem until it answers 0, and must do so before checking another of
 * these rows, or the earlier findings are lost. The exempt row uses fixed rules and adds to
 * whatever is queued. The individual checks read item_, so a row method has to set it first.
 */
#include "model/ZorvItemGridValida.h"

#include <QStringList>

#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

// A centavo is 100 internal units, so Reais(171, 97) is 171 * MoneyUnidade + 9700. Whole-number
// amounts make the equality and remainder tests below exact.
constexpr Money Reais(qint64 reais, qint64 centavos = 0)
{
    return reais * MoneyUnidade + centavos * 100;
}

// The legal monthly deduction per dependant.
constexpr Money kDependente2013 = Reais(171, 97);
constexpr Money kDependente2014 = Reais(179, 71);
constexpr Money kLimiteRendimento = Reais(100000);
// Monthly minimum wage that bounds the exempt payments to cup volunteers.
constexpr Money kSalarioMinimo = Reais(622);
constexpr Money kSalarioMinimoSituacaoEspecial = Reais(674, 95);
// Exempt part of retirement income of people over 65.
constexpr Money kIsento65Ano2014 = Reais(1787, 77);
constexpr Money kIsento65Ano2013 = Reais(1710, 78);

Money V(const TMonetario *m)
{
    return m->GetValor();
}

// Period 13 is outside the range, so rules bound to these months do not touch the thirteenth
// salary.
bool MaioADezembro(quint8 periodo)
{
    return periodo >= 5 && periodo <= 12;
}

} // namespace

TZorvItemGridValida::TZorvItemGridValida()
    : codigosEspeciais_(QStringLiteral("3746,3770,4085,4397,4407,4409,5952,5960,5979,5987,6147,6175,6188,6190,"
                                       "6228,6230,6243,6256,8739,8767,8850,8863,9060"))
{
}

void TZorvItemGridValida::Adiciona(quint16 codigo)
{
    // 0 means "no finding" and is also ProximaMensagem's answer for an empty queue; a queued 0
    // would look like the end of the list.
    if (codigo != 0)
        mensagens_.push_back(codigo);
}

quint16 TZorvItemGridValida::ProximaMensagem()
{
    if (mensagens_.empty())
        return 0;
    const quint16 codigo = mensagens_.front();
    mensagens_.pop_front();
    return codigo;
}

bool TZorvItemGridValida::EhCodigoEspecial(const QString &codigo) const
{
    // Splitting makes only whole codes match: "374" is not found through "3746".
    return !codigo.isEmpty() && codigosEspeciais_.split(u',').contains(codigo);
}

QString TZorvItemGridValida::AnoCalendario() const
{
    // An empty year sorts before "2013", so without a declaration the rules that start in a given
    // year do not apply.
    return item_ && item_->Declaracao() ? item_->Declaracao()->GetAnoCalendario() : QString();
}

void TZorvItemGridValida::Compara(qint64 valor, qint64 limite, quint16 acima, quint16 igual)
{
    // A value below the limit queues nothing.
    if (valor > limite)
        Adiciona(acima);
    else if (valor == limite)
        Adiciona(igual);
}

void TZorvItemGridValida::SelecionaRegras()
{
    mensagens_.clear();
    RegraDeducoes = RegraDependentes = RegraImposto = RegraDeducoesSubJudice = false;
    RegraDependentesSubJudice = RegraRetidoEspecial = RegraSubJudiceCompensacao = false;
    RegraLimite = true;
    const TCodigoRetencao &codigo = item_->CodigoRetencao();
    // One of three ways is taken: a code with some deduction compares tax and deductions, a listed
    // special code compares the withheld tax alone, and the others compare tax and compensations.
    // The deduction flags win over the list.
    if (codigo.GetDeducaoTotal() || codigo.GetDeducaoRTPO() || codigo.GetDeducaoRTPP() || codigo.GetDeducaoRTDP()) {
        RegraDeducoes = true;
        RegraDeducoesSubJudice = true;
    } else if (EhCodigoEspecial(codigo.GetCodigo())) {
        RegraRetidoEspecial = true;
    } else {
        RegraImposto = true;
    }
    if (codigo.GetDeducaoRTDP()) {
        RegraDependentes = true;
        RegraDependentesSubJudice = true;
    }
    if (codigo.SubJudice)
        RegraSubJudiceCompensacao = true;
}

void TZorvItemGridValida::ValidaLinhaRendimentos(TZorvItem *item, quint8 periodo)
{
    item_ = item;
    SelecionaRegras();
    if (RegraDeducoes)
        ValidaDeducoes(periodo);
    if (RegraDependentes)
        ValidaDependentes(item_->Tributaveis(), periodo);
    if (RegraImposto)
        ValidaImposto(periodo);
    if (RegraRetidoEspecial)
        ValidaRetido(periodo);
    if (RegraLimite)
        ValidaLimiteRendimento(periodo);
}

void TZorvItemGridValida::ValidaLinhaSubJudice(TZorvItem *item, quint8 periodo)
{
    item_ = item;
    SelecionaRegras();
    // RegraImposto has no counterpart here: a code without deductions and outside the special list
    // gets at most the compensation check.
    if (RegraDeducoesSubJudice)
        ValidaDeducoesSubJudice(periodo);
    if (RegraDependentesSubJudice)
        ValidaDependentes(item_->SubJudice(), periodo);
    if (RegraRetidoEspecial)
        ValidaImpostoDeposito(periodo);
    if (RegraSubJudiceCompensacao)
        ValidaSubJudiceCompensacao(periodo);
}

void TZorvItemGridValida::ValidaLinhaCompensacao(TZorvItem *item, quint8 periodo)
{
    item_ = item;
    SelecionaRegras();
    // Only the rules that read the compensation cells are repeated; dependants and the income
    // limit do not depend on them.
    if (RegraDeducoes)
        ValidaDeducoes(periodo);
    if (RegraImposto)
        ValidaImposto(periodo);
}

void TZorvItemGridValida::ValidaDeducoes(quint8 periodo)
{
    TRendimentosTributaveis &t = item_->Tributaveis();
    TCompensacao &c = item_->Compensacao();
    const Money I = V(t.Rendimento(periodo));
    const Money D = V(t.Deducoes(periodo));
    const Money W = V(t.ImpostoRetido(periodo));
    const Money C1 = V(c.GetAnoAtual(periodo));
    const Money C2 = V(c.GetAnoAnterior(periodo));
    const Money C = C1 + C2;
    const Money M = V(t.MolestiaGrave(periodo));
    const Money P = V(t.Dependentes(periodo));

    // A row without tax, deductions or compensations is skipped; otherwise zero income would count
    // as "equal". With income 1000.00, tax 700.00 and deductions 300.00 queue 146. Tax 600.00,
    // deductions 300.00 and compensation 200.00 pass the first comparison (900.00) but reach
    // 1100.00 together, which queues 147.
    if (!(W == 0 && D == 0 && C1 == 0 && C2 == 0) && !(C + W + D < I)) {
        if (W + D >= I && W + D > 0) {
            if (item_->InMolestia().GetTexto() != QLatin1String("S")) {
                Compara(W + D, I, 145, 146);
            } else {
                if (I > 0 || M == 0)
                    Compara(W + D, I, 145, 146);
                if (I == 0 && D - P > M)
                    Adiciona(144);
            }
        } else {
            Compara(C + W + D, I, 147, 148);
        }
    }
    // From May 2013 the retirement of serious illness goes under code 3533.
    if (item_->CodigoRetencao().GetCodigo() == QLatin1String("0561") && MaioADezembro(periodo) &&
        AnoCalendario() >= QLatin1String("2013") && M > 0)
        Adiciona(311);
}

void TZorvItemGridValida::ValidaDependentes(TRendimentosTributaveis &grade, quint8 periodo)
{
    Money P = V(grade.Dependentes(periodo));
    if (P < Reais(0, 1))
        return;
    // A fraction of a centavo would leave a remainder even for a correct multiple.
    P = ArredondaCentavos(P);
    const QString ano = AnoCalendario();
    if (ano == QLatin1String("2013")) {
        // The amount must be a whole number of dependants: 343.94 is two in 2013 and passes,
        // 350.00 leaves 6.06 and queues 150. Years before 2013 are not checked.
        if (P % kDependente2013 != 0)
            Adiciona(150);
        return;
    }
    if (ano >= QLatin1String("2014") && P % kDependente2014 != 0)
        Adiciona(149);
}

void TZorvItemGridValida::ValidaImposto(quint8 periodo)
{
    TRendimentosTributaveis &t = item_->Tributaveis();
    TCompensacao &c = item_->Compensacao();
    const Money I = V(t.Rendimento(periodo));
    const Money W = V(t.ImpostoRetido(periodo));
    const Money C1 = V(c.GetAnoAtual(periodo));
    const Money C2 = V(c.GetAnoAnterior(periodo));
    const Money C = C1 + C2;
    if (W == 0 && C1 == 0 && C2 == 0)
        return;
    if (C + W < I)
        return;
    // Tax that reaches the income by itself is reported alone; the sum with compensations counts
    // only below that. For income 1000.00, tax 1000.00 queues 152, while tax 900.00 with
    // compensation 150.00 queues 153.
    if (W >= I)
        Compara(W, I, 151, 152);
    else
        Compara(C + W, I, 153, 154);
}

void TZorvItemGridValida::ValidaRetido(quint8 periodo)
{
    TRendimentosTributaveis &t = item_->Tributaveis();
    const Money W = V(t.ImpostoRetido(periodo));
    if (W != 0)
        Compara(W, V(t.Rendimento(periodo)), 163, 164);
}

void TZorvItemGridValida::ValidaLimiteRendimento(quint8 periodo)
{
    // Exactly 100000.00 still passes.
    if (V(item_->Tributaveis().Rendimento(periodo)) > kLimiteRendimento)
        Adiciona(54);
}

void TZorvItemGridValida::ValidaDeducoesSubJudice(quint8 periodo)
{
    TSubJudice &s = item_->SubJudice();
    const Money Is = V(s.Rendimento(periodo));
    const Money Ds = V(s.Deducoes(periodo));
    const Money J = V(s.DepositoJudicial(periodo));
    // The suspended tax is not part of this sum. Equality is reported only with income present, so
    // an empty row stays silent.
    if (Ds + J > Is)
        Adiciona(155);
    else if (Is != 0 && Ds + J == Is)
        Adiciona(156);
}

void TZorvItemGridValida::ValidaImpostoDeposito(quint8 periodo)
{
    TSubJudice &s = item_->SubJudice();
    const Money Is = V(s.Rendimento(periodo));
    const Money Ws = V(s.ImpostoRetido(periodo));
    const Money J = V(s.DepositoJudicial(periodo));
    if (Ws == 0 && J == 0)
        return;
    if (J + Ws < Is)
        return;
    // Tax and deposit are each compared first and can both report: income 500.00, tax 500.00 and
    // deposit 600.00 queue 158 and 159. Only when each is below the income does the sum count, as
    // 300.00 plus 250.00 queueing 161.
    if (Ws >= Is || J >= Is) {
        if (Ws >= Is)
            Compara(Ws, Is, 157, 158);
        if (J >= Is)
            Compara(J, Is, 159, 160);
        return;
    }
    Compara(J + Ws, Is, 161, 162);
}

void TZorvItemGridValida::ValidaSubJudiceCompensacao(quint8 periodo)
{
    TRendimentosTributaveis &t = item_->Tributaveis();
    TCompensacao &c = item_->Compensacao();
    const Money Ws = V(item_->SubJudice().ImpostoRetido(periodo));
    if (Ws == 0)
        return;
    // The suspended tax is added to the taxable row's own amounts and measured against taxable
    // income, not the suspended one.
    const Money soma = V(t.Deducoes(periodo)) + V(t.ImpostoRetido(periodo)) + V(c.GetAnoAtual(periodo)) +
                       V(c.GetAnoAnterior(periodo)) + Ws;
    const Money I = V(t.Rendimento(periodo));
    if (soma >= I)
        Compara(soma, I, 147, 148);
}

void TZorvItemGridValida::ValidaLinhaIsentos(TZorvItem *item, quint8 periodo)
{
    item_ = item;
    TRendimentosIsentos &e = item_->Isentos();
    const TZorv *declaracao = item_->Declaracao();
    // The cap is five wages: 3110.00 normally, 3374.75 in a special situation. No declaration
    // means the normal wage.
    const Money salario =
        declaracao && declaracao->GetSituacaoEspecial() ? kSalarioMinimoSituacaoEspecial : kSalarioMinimo;
    if (V(e.GetVoluntarioCopa(periodo)) > 5 * salario)
        Adiciona(306);
    const QString ano = AnoCalendario();
    const Money e65 = V(e.GetParcelaIsenta65(periodo));
    // Each year has its own ceiling and the ceiling itself passes: in 2014, 1787.77 is accepted
    // and 1787.78 queues 227. Other years have no ceiling here.
    if (ano == QLatin1String("2014")) {
        if (e65 > kIsento65Ano2014)
            Adiciona(227);
    } else if (ano == QLatin1String("2013") && e65 > kIsento65Ano2013) {
        Adiciona(228);
    }
    // Independent of the ceiling: for a CNPJ declarant, 1800.00 under 0561 in June 2014 queues 227
    // and then 310.
    if (declaracao && declaracao->GetContribuinte()->Tipo() == TipoNiCnpj &&
        item_->CodigoRetencao().GetCodigo() == QLatin1String("0561") && MaioADezembro(periodo) &&
        ano >= QLatin1String("2013") && e65 > 0)
        Adiciona(310);
}
