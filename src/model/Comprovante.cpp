/*
 * Builds a beneficiary's income statement from declaration items, in one form for persons and one
 * for companies. AdicionaItem takes the items one at a time: the person form sums them into its
 * sections according to the regime of their code, the company form makes a line for each month
 * with income. The Complementa methods turn the collected sums into extra text lines, so they need
 * the items added first. Some members point into objects owned by other lists, so the order in
 * which the lists are emptied matters.
 */
#include "model/Comprovante.h"

#include "model/Zorv.h"
#include "model/ZorvItem.h"

namespace {

void Soma(TMonetario &campo, Money valor)
{
    // Adds to the amount already there, so that several items can feed the same field.
    campo.SetValor(campo.GetValor() + valor);
}

QString Exibe(Money valor)
{
    return MoneyParaTexto(valor, 2, true);
}

QString Exibe(const TMonetario &m)
{
    return m.GetTextoExibicao();
}

// Blanks up to the width, then cut to it.
QString AlinhaEsquerda(const QString &texto, int largura)
{
    return texto.leftJustified(largura, u' ', true);
}

// Blanks in front up to the width.
QString AlinhaDireita(const QString &texto, int largura)
{
    // Text wider than the column is left whole, so an amount never loses digits: at width 13,
    // "1.234,56" gets five blanks in front.
    return texto.rightJustified(largura, u' ', false);
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// --- TComprovante ----------------------------------------------------------------------

TComprovante::TComprovante(TBeneficiarioZorv *beneficiario) : beneficiario_(beneficiario) {}

TComprovante::~TComprovante() = default;

bool TComprovante::FoiAlterado()
{
    return alterado_;
}

void TComprovante::SetAlterado(bool alterado)
{
    alterado_ = alterado;
}

void TComprovante::AdicionaItem(TZorvItem &)
{
}

// First step of both forms' AdicionaItem. It counts the item before the caller looks at the
// regime, so an item then skipped for regime "F" is still counted. The declarant mark, once true,
// stays so until Limpa.
QString TComprovante::IniciaItem(TZorvItem &item)
{
    possuiItemDeclarante_ = possuiItemDeclarante_ || item.TipoItem() == TipoItemDeclarante;
    ++quantidadeItens_;
    return item.CodigoRetencao().GetRegime();
}

// The part common to both forms, called at the end of their own Limpa. The beneficiary and the
// change mark keep their values.
void TComprovante::Limpa()
{
    InformacoesComplementares.Limpa();
    InformacoesComplementaresIN4.Limpa();
    PlanosSaude.clear();
    quantidadeItens_ = 0;
    possuiItemDeclarante_ = false;
}

// --- TComprovantePF ----------------------------------------------------------------------

namespace {

// Without a beneficiary or a declaration the deductions count as itemized, so the null checks must
// stay in front of the last call.
bool Discriminadas(TBeneficiarioZorv *b)
{
    return !b || !b->Declaracao() || b->Declaracao()->DeducoesDiscriminadas();
}

} // namespace

// Quadro3 receives the itemizing choice once, here. DeducoesDiscriminadas asks the declaration
// again at each call, so the two can differ if the declaration's setting changes later.
TComprovantePF::TComprovantePF(TBeneficiarioZorv *beneficiario)
    : TComprovante(beneficiario), Quadro3(Discriminadas(beneficiario))
{
    // The calendar year is copied, not observed: a declaration set on the beneficiary after this
    // point does not reach ParcelaIsenta65.
    if (beneficiario && beneficiario->Declaracao())
        Quadro4.ParcelaIsenta65.AnoCalendario = beneficiario->Declaracao()->GetAnoCalendario();
}

TComprovantePF::~TComprovantePF()
{
    // The partial lines are parts of the section totals and observe the item totals.
    RendimentosParciais.clear();
    MaiorItem = nullptr;
    TotaisItens.clear();
}

bool TComprovantePF::DeducoesDiscriminadas() const
{
    return Discriminadas(GetBeneficiario());
}

void TComprovantePF::Limpa()
{
    // Same order as in the destructor. Here the object lives on, so MaiorItem must also be null
    // before the next AdicionaItem compares against it; otherwise it would read a destroyed total.
    RendimentosParciais.clear();
    MaiorItem = nullptr;
    TotaisItens.clear();
    Quadro3.Limpa();
    Quadro4.Limpa();
    Quadro5.Limpa();
    ListaRRA.Limpa();
    NaturezaRendimento.Limpa();
    PossuiPrevidencia8995 = false;
    PossuiPLR = false;
    ValorPrevidencia8995 = 0;
    ValorPLR = 0;
    TComprovante::Limpa();
}

// Builds a comma-separated list in the description of other exempt income. The first text goes in
// without a separator, so "A" and then "B" give "A, B".
void TComprovantePF::AcrescentaDescricao(const QString &texto)
{
    const QString atual = Quadro4.DescricaoOutros.GetTexto();
    Quadro4.DescricaoOutros.SetTexto(atual.isEmpty() ? texto : atual + QStringLiteral(", ") + texto);
}

// Adds one item to the sections. Regime "C" feeds the exempt and taxable sums, "E" puts the net
// amount in Quadro5, and "P" creates a partial line that the totals follow. The 13th period and
// the two special cases at the end apply to each regime except "F", which leaves at once.
void TComprovantePF::AdicionaItem(TZorvItem &item)
{
    const QString regime = IniciaItem(item);
    if (regime == QLatin1String("F"))
        return;
    // The totals live on the heap, so the pointers kept in MaiorItem and in the partial lines stay
    // valid when the vector grows.
    TotaisItens.push_back(std::make_unique<TTotaisZorvItem>(item));
    TTotaisZorvItem *totais = TotaisItens.back().get();
    // Strictly smaller, so on a tie the earlier item stays: incomes of 500, 800 and 800 choose the
    // second. Each new largest item also overwrites the nature text with its own code's summary.
    if (!MaiorItem || MaiorItem->Rendimento.GetValor() < totais->Rendimento.GetValor()) {
        MaiorItem = totais;
        NaturezaRendimento.SetTexto(totais->CodigoRetencao.GetResumo());
    }

    TRendimentosIsentos &isentos = item.Isentos();
    const QString especificar = isentos.EspecificarOutros()->GetTexto();
    // The 13th-period part of the residency grant is read separately and added to IsentoBolsa
    // wherever the grant is summed below.
    const Money bolsa13 = isentos.GetBolsaMedicoResidente(PeriodoDecimoTerceiro)->GetValor();
    const Money anualOutros = isentos.AnualOutros()->GetValor();
    if (regime == QLatin1String("C")) {
        TQuadroRendIsentos &q4 = Quadro4;
        Soma(q4.ParcelaIsenta65, totais->IsentoMais65.GetValor());
        Soma(q4.Diarias, totais->IsentoDiarias.GetValor());
        Soma(q4.Indenizacoes, totais->IsentoIndenizacao.GetValor());
        Soma(q4.BolsaMedicoResidente, totais->IsentoBolsa.GetValor() + bolsa13);
        Soma(q4.VoluntarioCopa, totais->IsentoCopa.GetValor());
        Soma(q4.AbonoPecuniario, totais->IsentoAbono.GetValor());
        Soma(q4.MolestiaGrave, totais->MolestiaGrave.GetValor());
        Soma(q4.LucrosDividendos, isentos.AnualLucrosDividendos()->GetValor());
        Soma(q4.TitularSocio, isentos.AnualTitularSocio()->GetValor());
        Soma(q4.OutrosAnuais, anualOutros);
        // Outros gathers four kinds that also have fields of their own. With annual others 100,
        // allowance 50, volunteer 0 and grant 200 plus 20 for the 13th, it grows by 370.
        Soma(q4.Outros, anualOutros + totais->IsentoAbono.GetValor() + totais->IsentoCopa.GetValor() +
                            totais->IsentoBolsa.GetValor() + bolsa13);

        // The flag keeps the text from being repeated when a second item brings the same kind of
        // income. The same holds for the grant and the allowance below.
        if (q4.VoluntarioCopa.GetValor() > 0 && !q4.TextoCopaIncluido) {
            AcrescentaDescricao(QStringLiteral("Benefícios indiretos e reembolso de despesas recebidos por "
                                               "Voluntários da Fifa, da Subsidiária Fifa no Brasil ou do LOC"));
            q4.TextoCopaIncluido = true;
        }
        if (q4.BolsaMedicoResidente.GetValor() > 0 && !q4.TextoBolsaIncluido) {
            AcrescentaDescricao(QStringLiteral("Bolsas de estudo pagos ou creditados aos médicos-residentes"));
            q4.TextoBolsaIncluido = true;
        }
        if (q4.AbonoPecuniario.GetValor() + totais->IsentoAbono.GetValor() > 0 && !q4.TextoAbonoIncluido) {
            AcrescentaDescricao(QStringLiteral("Abono pecuniário"));
            q4.TextoAbonoIncluido = true;
        }
        if (!especificar.isEmpty())
            AcrescentaDescricao(especificar);

        Soma(Quadro3.Rendimentos, totais->Rendimento.GetValor());
        Soma(Quadro3.ImpostoRetido, totais->Imposto.GetValor());
        // Deductions under suspended liability are included here and in the breakdown below, so
        // that ValidaDeducoes compares like with like.
        Soma(Quadro3.DeducoesDeclaradas, totais->Deducoes.GetValor() + totais->DeducoesSubJudice.GetValor());
        // The three breakdown fields are pointers, so they are dereferenced only after Detalhado
        // has been checked.
        if (DeducoesDiscriminadas() && Quadro3.Detalhado()) {
            Soma(*Quadro3.PrevidenciaOficial,
                 totais->PrevidenciaOficial.GetValor() + totais->PrevidenciaOficialSubJudice.GetValor());
            Soma(*Quadro3.PrevidenciaPrivada,
                 totais->PrevidenciaPrivada.GetValor() + totais->PrevidenciaPrivadaSubJudice.GetValor());
            Soma(*Quadro3.PensaoAlimenticia,
                 totais->PensaoAlimenticia.GetValor() + totais->PensaoAlimenticiaSubJudice.GetValor());
        }
    } else if (regime == QLatin1String("E")) {
        // Only the net goes in: income 1000, deductions 200 and tax 100 add 700.
        Soma(Quadro5.Outros,
             totais->Rendimento.GetValor() - totais->Deducoes.GetValor() - totais->Imposto.GetValor());
        if (!especificar.isEmpty())
            AcrescentaDescricao(especificar);
        if (anualOutros > 0)
            Soma(Quadro4.Outros, anualOutros);
        if (totais->MolestiaGrave.GetValor() > 0)
            Soma(Quadro4.MolestiaGrave, totais->MolestiaGrave.GetValor());
    } else if (regime == QLatin1String("P")) {
        // The totals keep the addresses of the line's fields instead of copying amounts. The line
        // is on the heap, so moving its unique_ptr into the list leaves these addresses valid.
        // What is not in Quadro3 reaches Quadro5 as remaining income less remaining tax.
        auto parcial = std::make_unique<TRendimentoParcial>(totais);
        Quadro3.TotalRendimentos.AdicionaParcela(&parcial->Rendimento);
        Quadro3.TotalImpostoRetido.AdicionaParcela(&parcial->Imposto);
        Quadro5.TotalOutros.AdicionaParcela(&parcial->RendimentoRestante);
        Quadro5.TotalOutros.SubtraiParcela(&parcial->ImpostoRestante);
        RendimentosParciais.push_back(std::move(parcial));
    }

    // Outside the regime branches, so regimes "C", "E" and "P" all add their net 13th period.
    Soma(Quadro5.DecimoTerceiro, totais->LiquidoDecimoTerceiro.GetValor());

    const QString codigo = totais->CodigoRetencao.GetCodigo();
    // For these four codes the annual other exempt income is also summed apart, across items, for
    // the text of ComplementaPrevidencia8995. It remains part of the section totals.
    if ((codigo == QLatin1String("3223") || codigo == QLatin1String("3540") || codigo == QLatin1String("3556") ||
         codigo == QLatin1String("3579")) &&
        anualOutros > 0) {
        PossuiPrevidencia8995 = true;
        ValorPrevidencia8995 += anualOutros;
    }
    TRendimentosTributaveis &t = item.Tributaveis();
    // Taken from the item's own totals, net of alimony and tax: 5000 less 500 less 300 adds 4200.
    // The gross amount decides whether the flag is set.
    if (codigo == QLatin1String("3562") && t.TotalRendimento()->GetValor() > 0) {
        PossuiPLR = true;
        ValorPLR += t.TotalRendimento()->GetValor() - t.TotalPensaoAlimenticia()->GetValor() -
                    t.TotalImpostoRetido()->GetValor();
    }
}

// Once a change is found the answer is kept and the sections are no longer asked; only
// SetAlterado(false) resets it.
bool TComprovantePF::FoiAlterado()
{
    if (!alterado_) {
        alterado_ = Quadro3.FoiAlterado() || Quadro4.FoiAlterado() || Quadro5.Alterado ||
                    InformacoesComplementares.Alterado() || NaturezaRendimento.Alterado();
        for (const auto &p : RendimentosParciais)
            alterado_ = alterado_ || p->FoiAlterado();
    }
    return alterado_;
}

// The mark must reach the parts too: were only alterado_ cleared, the next FoiAlterado would find
// the old marks in the sections and turn true again.
void TComprovantePF::SetAlterado(bool alterado)
{
    alterado_ = alterado;
    Quadro3.SetAlterado(alterado);
    Quadro4.SetAlterado(alterado);
    Quadro5.SetAlterado(alterado);
    InformacoesComplementares.SetAlterado(alterado);
    NaturezaRendimento.SetAlterado(alterado);
    for (const auto &p : RendimentosParciais)
        p->SetAlterado(alterado);
}

// Returns the first line with the code, or -1. AjustaRendimentoParcial ignores -1, so the result
// can be passed straight on.
int TComprovantePF::IndiceRendimentoParcial(const QString &codigo) const
{
    for (std::size_t i = 0; i < RendimentosParciais.size(); ++i)
        if (RendimentosParciais[i]->GetCodigoRetencao() == codigo)
            return static_cast<int>(i);
    return -1;
}

// Brings a partial line back within the limits of its item after an edit. The order counts: income
// is limited first, because tax is then limited by it, and the remainders are looked at only once
// both are in range.
void TComprovantePF::AjustaRendimentoParcial(int indice)
{
    if (indice < 0 || indice >= QuantidadeRendimentosParciais())
        return;
    TRendimentoParcial &p = *RendimentosParciais[static_cast<std::size_t>(indice)];
    if (p.GetRendimentoItem() < p.Rendimento.GetValor())
        p.Rendimento.SetValor(p.GetRendimentoItem());
    if (p.GetImpostoItem() < p.Imposto.GetValor())
        p.Imposto.SetValor(p.GetImpostoItem());
    if (p.Rendimento.GetValor() < p.Imposto.GetValor())
        p.Imposto.SetValor(p.Rendimento.GetValor());
    // The remaining tax may not exceed the remaining income, so the excess moves into this line's
    // tax. With tax 50, remaining tax 250 and remaining income 100, the tax becomes 50 + 250 - 100
    // = 200.
    if (p.RendimentoRestante.GetValorBruto() < p.ImpostoRestante.GetValorBruto())
        p.Imposto.SetValor(p.Imposto.GetValor() + p.ImpostoRestante.GetValorBruto() -
                           p.RendimentoRestante.GetValorBruto());
    // Repeated because the step above may have raised the tax beyond the item's.
    if (p.GetImpostoItem() < p.Imposto.GetValor())
        p.Imposto.SetValor(p.GetImpostoItem());
}

// Compares the declared deductions with their breakdown into official pension, private pension and
// alimony. Gives 0 when they agree, 110 when the breakdown is larger, and 175 when a part stays
// unexplained and the declaration does not itemize. A detailed Quadro3 is not checked.
quint16 TComprovantePF::ValidaDeducoes()
{
    if (Quadro3.Detalhado())
        return 0;
    const Money b = Quadro3.GetPrevidenciaOficial()->GetValor() + Quadro3.GetPrevidenciaPrivada()->GetValor() +
                    Quadro3.GetPensaoAlimenticia()->GetValor();
    // What the breakdown leaves unexplained: declared 100 and breakdown 150 give -50, hence 110
    // below. A partial line with income and item deductions of 80 raises this to 30, which passes
    // the first test.
    Money d = Quadro3.DeducoesDeclaradas.GetValor() - b;
    if (b != 0) {
        for (const auto &p : RendimentosParciais)
            if (p->Rendimento.GetValor() > 0)
                d += p->GetDeducoesItem();
        if (d < 0)
            return 110;
        // An exact match ends here; a positive rest falls through to the last line, as do declared
        // deductions without any breakdown.
        if (d == 0)
            return 0;
    } else if (Quadro3.DeducoesDeclaradas.GetValor() == 0) {
        return 0;
    }
    return DeducoesDiscriminadas() ? 0 : 175;
}

QString TComprovantePF::DescricaoMaiorRendimento() const
{
    return MaiorItem ? MaiorItem->CodigoRetencao.GetResumo() : QString();
}

// Tells whether the nature text is still the one AdicionaItem proposed, ignoring case and outer
// blanks in the text. With no item counted as largest the proposal is empty, so a blank text
// passes.
bool TComprovantePF::NaturezaRendimentoPadrao() const
{
    return NaturezaRendimento.GetTexto().trimmed().toUpper() == DescricaoMaiorRendimento().toUpper();
}

void TComprovantePF::ComplementaIsentosOutros(QStringList &linhas)
{
    const TQuadroRendIsentos &q = Quadro4;
    // The heading depends on the sum of the three kinds, so it appears only if at least one line
    // can follow.
    if (q.BolsaMedicoResidente.GetValor() + q.VoluntarioCopa.GetValor() + q.AbonoPecuniario.GetValor() > 0)
        linhas.append(QStringLiteral("Rendimentos isentos outros:"));
    if (q.VoluntarioCopa.GetValor() > 0)
        linhas.append(QStringLiteral(" - Benefícios indiretos e reembolso de despesas recebidos por Voluntário da "
                                     "Fifa, da Subsidiária Fifa no Brasil ou do LOC: R$") +
                      Exibe(q.VoluntarioCopa));
    if (q.BolsaMedicoResidente.GetValor() > 0)
        linhas.append(QStringLiteral(" - Bolsas de estudo pagos ou creditados aos médicos-residentes: R$ ") +
                      Exibe(q.BolsaMedicoResidente));
    if (q.AbonoPecuniario.GetValor() > 0)
        linhas.append(QStringLiteral(" - Abono pecuniário: R$ ") + Exibe(q.AbonoPecuniario));
}

void TComprovantePF::ComplementaRendimentosPorCodigo(QStringList &linhas)
{
    // With a single item the list would only repeat the section's amount.
    if (TotaisItens.size() < 2)
        return;
    linhas.append(QStringLiteral(
        "Os rendimentos seguintes estão informados na linha 01, quadro 3 e/ou linha 02, quadro 05:"));
    for (const auto &t : TotaisItens)
        linhas.append(QStringLiteral(" - ") + t->CodigoRetencao.GetResumo() + QStringLiteral(": R$ ") +
                      Exibe(t->Rendimento));
}

void TComprovantePF::ComplementaExigibilidadeSuspensa(QStringList &linhas)
{
    // Remembers where this block starts, since the introduction can be placed only after it is
    // known whether any item wrote something. With 3 lines before and one item writing a title and
    // an amount, the size becomes 5 and the introduction goes in at index 3.
    const qsizetype inicio = linhas.size();
    for (const auto &t : TotaisItens) {
        if (t->LiquidoDecimoTerceiroSubJudice.GetValor() <= 0 && t->RendimentoSubJudice.GetValor() <= 0 &&
            t->DepositoSubJudice.GetValor() <= 0 && t->DepositoDecimoTerceiro.GetValor() <= 0)
            continue;
        linhas.append(QStringLiteral(" - ") + t->CodigoRetencao.GetResumo() + u':');
        const QString rendimento = QStringLiteral("    Rendimento Tributável: R$ ") + Exibe(t->RendimentoSubJudice);
        // A deposit brings the income along on the same line, even when that income is 0; without
        // a deposit the income is written only above 0. The 13th period below follows the same
        // pattern.
        if (t->DepositoSubJudice.GetValor() > 0)
            linhas.append(rendimento + QStringLiteral("   Depósito Judicial: R$ ") + Exibe(t->DepositoSubJudice));
        else if (t->RendimentoSubJudice.GetValor() > 0)
            linhas.append(rendimento);
        const QString decimo =
            QStringLiteral("    Décimo Terceiro Salário: R$ ") + Exibe(t->LiquidoDecimoTerceiroSubJudice);
        if (t->DepositoDecimoTerceiro.GetValor() > 0)
            linhas.append(decimo + QStringLiteral("   Depósito Judicial: R$ ") + Exibe(t->DepositoDecimoTerceiro));
        else if (t->LiquidoDecimoTerceiroSubJudice.GetValor() > 0)
            linhas.append(decimo);
    }
    const qsizetype escritas = linhas.size() - inicio;
    if (escritas == 1) {
        linhas.removeLast();
    } else if (escritas > 1) {
        linhas.insert(inicio, QString(232, u' ') +
                                  QStringLiteral("Os rendimentos e os impostos depositados judicialmente, se for o "
                                                 "caso, a seguir discriminados não foram adicionados às linhas 01 e "
                                                 "05 do Quadro 3, e linha 01 do Quadro 5, em razão de estarem com "
                                                 "exigibilidade suspensa por determinação judicial."));
    }
}

// Reads PlanosSaude as records of four entries: mark, number without check digits, name and amount
// as text. Eight entries can thus be an operator "|O|" followed by one dependant "|D|".
void TComprovantePF::ComplementaPlanosSaude(QStringList &linhas)
{
    // A list that does not divide into records of four is passed on unchanged, line by line.
    if (PlanosSaude.size() % 4 != 0) {
        linhas.append(PlanosSaude);
        return;
    }
    if (!linhas.isEmpty())
        linhas.append(kCrLf);
    if (!PlanosSaude.isEmpty())
        linhas.append(QStringLiteral("Pagamentos a planos de saúde:"));
    bool operadoraEscrita = false;
    for (qsizetype i = 0; i + 3 < PlanosSaude.size(); i += 4) {
        const QString marca = PlanosSaude.at(i);
        const QString numero = PlanosSaude.at(i + 1).trimmed();
        const QString nome = PlanosSaude.at(i + 2);
        const QString valor = PlanosSaude.at(i + 3);
        if (marca == QLatin1String("|O|")) {
            QString cnpj;
            if (!numero.isEmpty()) {
                // The check digits are computed from the bare number, so they must be appended
                // before the punctuation is put in. An empty number skips both steps and prints as
                // blank.
                cnpj = numero + TCnpj::CalculaDV(numero);
                TCnpj::FormataCnpj(cnpj);
            }
            linhas.append(QStringLiteral("  Operadora: ") + cnpj + QStringLiteral(" - ") + nome + kCrLf +
                          QStringLiteral("   ") + QStringLiteral("Valor pago no ano referente ao titular: ") +
                          QStringLiteral("R$ ") + AlinhaEsquerda(valor, 18));
            operadoraEscrita = true;
            continue;
        }
        QString linha;
        // The column heading goes out with the first dependant after an operator. The sequence
        // operator, dependant, dependant writes it once, the next operator arms it again, and an
        // operator without dependants gets none.
        if (marca == QLatin1String("|D|") && operadoraEscrita) {
            linha = QStringLiteral("   Valor pago no ano referente aos dependentes:") + kCrLf + QStringLiteral("    ") +
                    AlinhaEsquerda(QStringLiteral("CPF"), 14) + u'\t' + AlinhaEsquerda(QStringLiteral("Nome"), 60) +
                    u'\t' + AlinhaDireita(QStringLiteral("Valor"), 5) + kCrLf;
            operadoraEscrita = false;
        }
        QString cpf;
        if (!numero.isEmpty()) {
            cpf = numero + TCpf::CalculaDV(numero);
            TCpf::FormataCpf(cpf);
        }
        // Widths 14 and 60 match the heading, keeping the columns in line. The += matters: for the
        // first dependant, linha already holds the heading.
        linha += QStringLiteral("    ") + AlinhaEsquerda(cpf, 14) + u'\t' + AlinhaEsquerda(nome, 60) + u'\t' +
                 QStringLiteral("R$ ") + AlinhaDireita(valor, 13);
        linhas.append(linha);
    }
}

void TComprovantePF::ComplementaPrevidencia8995(QStringList &linhas)
{
    // The sum is tested as well as the flag, so no sentence with a zero amount is printed.
    if (!PossuiPrevidencia8995 || ValorPrevidencia8995 <= 0)
        return;
    linhas.append(QString());
    // One sentence spread over three entries; the later ones start with a blank so that the words
    // stay apart when joined.
    linhas.append(
        QStringLiteral("O total informado na linha 07 do Quadro 4 já inclui o valor abatido de imposto sobre a renda"));
    linhas.append(QStringLiteral(
        " relativo às contribuições efetuadas a título de previdência complementar no período compreendido"));
    linhas.append(QStringLiteral(" entre 1º de janeiro de 1989 a 31 de dezembro de 1995, correspondente a R$ ") +
                  Exibe(ValorPrevidencia8995) + u'.');
}

void TComprovantePF::ComplementaPLR(QStringList &linhas)
{
    // The flag was set from gross income while the sum is net, so deductions can bring it to 0 or
    // below; the text is then left out.
    if (!PossuiPLR || ValorPLR <= 0)
        return;
    linhas.append(QString());
    linhas.append(QStringLiteral("O total informado na linha 02 do Quadro 5 já inclui o valor total pago a título de PLR"));
    linhas.append(QStringLiteral(" correspondente a R$ ") + Exibe(ValorPLR) + u'.');
}

// --- TComprovantePJ ------------------------------------------------------------------------

TComprovantePJ::TComprovantePJ(TBeneficiarioZorv *beneficiario) : TComprovante(beneficiario) {}

TComprovantePJ::~TComprovantePJ()
{
    // The lines point at the code copies.
    RendimentosMensais.clear();
    CodigosRetencao.clear();
}

void TComprovantePJ::Limpa()
{
    // Lines go first because they point at the copies in CodigosRetencao.
    RendimentosMensais.clear();
    CodigosRetencao.clear();
    PossuiIN4 = false;
    PossuiOutros = false;
    TComprovante::Limpa();
}

// Makes one line for each month from 1 to 12 with income above 0, leaving the 13th period out.
// Items with regime "F" or "N" are counted but give no lines. Income in March and May yields one
// code copy and two lines sharing it.
void TComprovantePJ::AdicionaItem(TZorvItem &item)
{
    const QString regime = IniciaItem(item);
    if (regime == QLatin1String("F") || regime == QLatin1String("N"))
        return;
    // The statement owns its copy of the code, so a later change of the item's code does not alter
    // it. The raw pointer is taken before the move, which empties copia but leaves the object in
    // place.
    auto copia = std::make_unique<TCodigoRetencao>();
    item.CodigoRetencao().CopiaPara(*copia);
    TCodigoRetencao *codigo = copia.get();
    CodigosRetencao.push_back(std::move(copia));
    for (int mes = 1; mes <= 12; ++mes) {
        if (item.Tributaveis().Rendimento(static_cast<quint8>(mes))->GetValor() <= 0)
            continue;
        RendimentosMensais.push_back(std::make_unique<TRendimentoMensalPJ>(item, codigo, mes));
        // Set only when a line was really created, so a code without monthly income marks neither
        // group. Both flags can be true when items of both kinds are added.
        if (codigo->GetIn4())
            PossuiIN4 = true;
        else
            PossuiOutros = true;
    }
}

// Works like the person form: a change found in a text or a line is kept until SetAlterado(false).
bool TComprovantePJ::FoiAlterado()
{
    if (!alterado_) {
        alterado_ = InformacoesComplementares.Alterado() || InformacoesComplementaresIN4.Alterado();
        for (const auto &l : RendimentosMensais)
            alterado_ = alterado_ || l->Alterado;
    }
    return alterado_;
}

void TComprovantePJ::SetAlterado(bool alterado)
{
    InformacoesComplementares.SetAlterado(alterado);
    InformacoesComplementaresIN4.SetAlterado(alterado);
    for (const auto &l : RendimentosMensais)
        l->Alterado = alterado;
    alterado_ = alterado;
}

// Code and month together identify a line; if two items share the code, the line of the item added
// first is found. Returns -1 when there is none.
int TComprovantePJ::IndiceRendimentoMensal(const QString &codigo, int mes) const
{
    for (std::size_t i = 0; i < RendimentosMensais.size(); ++i)
        if (RendimentosMensais[i]->GetCodigoRetencao() == codigo && RendimentosMensais[i]->Mes == mes)
            return static_cast<int>(i);
    return -1;
}
