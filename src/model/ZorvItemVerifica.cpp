// The rules a declaration item must satisfy: the pre-store checks of the
// entry screens, which answer with the first message code found, and the full
// check of a stored item, which collects every finding.
#include <QDate>
#include <QStringList>

#include "model/AnexoFC.h"
#include "model/Util.h"
#include "model/VerificaPendencias.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/ZorvItemGridValida.h"

namespace {

// Builds a Money constant from reais and centavos. One centavo counts as 100 units, because Money
// keeps four decimal places: Reais(0, 50) is 5000.
constexpr Money Reais(qint64 reais, qint64 centavos = 0)
{
    return reais * MoneyUnidade + centavos * 100;
}

// Indexed by period minus one. The thirteenth entry is the 13th salary, so the order and the count
// must stay in step with periods 1 to 13.
const QStringList kRotulos = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"),
                              QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                              QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"),
                              QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez"),
                              QStringLiteral("13º")};

QString Rotulo(quint8 periodo)
{
    // The period must be 1 to 13. A 0 would ask for index -1, outside the list.
    return kRotulos.at(periodo - 1);
}

// Exact, case-sensitive match against a short list of codes. Callers trim the code first, since a
// trailing blank would make the comparison fail.
bool Em(const QString &codigo, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

// The object codes of an item's findings by kind of source.
struct TObjetos {
    quint8 codigo, numero, nome, tributaveis, compensacao, subJudice;
};

// The declarant is tested first, then annex type 1, and whatever is left takes the last set. The
// numbers follow the field order of TObjetos: for a declarant's item a finding on the taxable grid
// carries 25 and one on the suspended grid carries 27.
TObjetos Objetos(const TZorvItem &item)
{
    if (item.TipoItem() == TipoItemDeclarante)
        return {22, 23, 24, 25, 26, 27};
    if (item.TipoAnexoItem() == 1)
        return {38, 39, 40, 41, 42, 43};
    return {30, 31, 32, 33, 34, 35};
}

// Text that does not fit the pattern gives an invalid QDate, not an error, so callers must ask
// isValid() before they use the result.
QDate LeData(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// A date field counts as empty when it is blank and also when it holds 30/12/1899. Both the check
// of the report date and the monthly check of the exempt column rely on this one answer.
bool DataInformada(const QString &texto)
{
    const QString t = texto.trimmed();
    return !t.isEmpty() && t != QLatin1String("30/12/1899");
}

// The annex of the table the item's code belongs to, by its source.
QString AnexoDoItem(const TZorvItem &item)
{
    if (item.TipoItem() == TipoItemDeclarante)
        return QStringLiteral("0");
    return item.TipoAnexoItem() == 1 ? QStringLiteral("2") : QStringLiteral("1");
}

// The item's code looked up in the table of its source.
bool BuscaCodigo(TZorvItem &item, TCodigoRetencao &codigo)
{
    // False has three causes that the caller cannot tell apart: no reader installed, a blank code,
    // or a code the table does not hold. The code, the year and the annex are filled in before the
    // search because they are its key; without a declaration the year is empty.
    if (!AcessoVerificacao().BuscaCodigoRetencao)
        return false;
    codigo.SetCodigo(item.CodigoRetencao().GetCodigo().trimmed());
    codigo.Ano = item.Declaracao() ? item.Declaracao()->GetAnoCalendario() : QString();
    codigo.SetAnexo(AnexoDoItem(item));
    if (codigo.GetCodigo().isEmpty())
        return false;
    return AcessoVerificacao().BuscaCodigoRetencao(item.Fonte(), codigo);
}

bool EhFundoOuProcesso(const TZorvItem &item)
{
    // A null source makes the cast yield null, so an item without a source answers false here.
    return dynamic_cast<const TAnexoFC *>(item.Fonte()) != nullptr;
}

} // namespace

// Stops at the first finding, cheapest checks first. The null tests on source and declaration come
// before their keys are read, and the checks further down can then count on both being present.
// Verifica() is the counterpart that keeps going and collects.
quint16 TZorvItem::Valida()
{
    if (!fonte_ || fonte_->GetChaveFonte().isEmpty() || !declaracao_ || declaracao_->GetChaveDeclaracao().isEmpty())
        return 8;
    if (const quint16 codigo = beneficiario_->Valida())
        return codigo;
    if (const quint16 codigo = ValidaCodigoRetencao())
        return codigo;
    return ValidaBeneficiarioDeclarante();
}

quint16 TZorvItem::ValidaCodigoRetencao()
{
    TCodigoRetencao c;
    // BuscaCodigo() does not say why it failed, so the item's own code is looked at again: blank
    // gives 231, filled in but not found gives 72.
    if (!BuscaCodigo(*this, c))
        return codigoRetencao_->GetCodigo().trimmed().isEmpty() ? 231 : 72;

    const QString codigo = c.GetCodigo();
    const QString ano = declaracao_ ? declaracao_->GetAnoCalendario() : QString();
    const QString anexo = c.GetAnexo();
    const quint8 tipoBeneficiario = beneficiario_->Tipo();
    // The lambda runs at once and its answer is only kept, not returned, so that the test on the
    // kind of beneficiary below can override it. Example: a CNPJ beneficiary under a code for
    // individuals, on a declarant's nature that the code does not list, gets 69 here but the
    // method answers 68.
    const auto resultado = [&]() -> quint16 {
        if (codigo.isEmpty())
            return 231;
        if (c.Ano != ano)
            return 73;
        // Every path of this branch returns, so an item of annex type 1 never reaches the rules on
        // the declarant's nature below.
        if (tipoAnexoItem_ == 1) {
            if (anexo != QLatin1String("2") && c.CodigoAnoRecebimento == 0)
                return codigo == QLatin1String("1889") ? 291 : 123;
            const auto *fc = dynamic_cast<const TAnexoFC *>(fonte_);
            // Years are compared as text, which orders correctly as long as they have four digits.
            // The tie between the kind of process and its one permitted code therefore starts with
            // 2006.
            if (fc && fc->TipoProcesso() != ProcessoNenhum && ano > QLatin1String("2005")) {
                if (fc->TipoProcesso() == ProcessoTrabalhista && codigo != QLatin1String("5936"))
                    return 177;
                if (fc->TipoProcesso() == ProcessoFederal && codigo != QLatin1String("5928"))
                    return 176;
                if (fc->TipoProcesso() == ProcessoEstadual && codigo != QLatin1String("1895"))
                    return 178;
            }
            // A court's code on its own process page passes: the rules of the
            // declarant's nature and of the court page belong to other sources.
            return 0;
        }
        // A declarant's item must resolve to a code of annex 0. Annex 2 has a message of its own,
        // and code 1889 is singled out with 291 in this and the other annex tests.
        if (tipoItem_ == TipoItemDeclarante && anexo != QLatin1String("0")) {
            if (anexo == QLatin1String("2"))
                return 183;
            return codigo == QLatin1String("1889") ? 291 : 18;
        }
        if (tipoItem_ == TipoItemAnexo && fonte_ && fonte_->TipoProcesso() == ProcessoNenhum &&
            fonte_->GetContribuinte()->Tipo() != TipoNiProcesso && anexo != QLatin1String("1"))
            return codigo == QLatin1String("1889") ? 291 : 17;
        // Without a declaration the nature becomes -1, which skips the next block and leaves the
        // item to the two answers at the end.
        const int natureza = declaracao_ ? declaracao_->GetCodigoNatureza() : -1;
        // The nature is admitted by the code. What remains is the case of a declarant who is also
        // the beneficiary: natures 1 and 2 are refused with 1, the others pass only with the
        // ostensive indicator set and otherwise get 179.
        if (natureza >= 0 && c.NatDeclarante.contains(QString::number(natureza))) {
            const TContribuinte *declarante = declaracao_->GetContribuinte();
            if (declarante->GetNi() == beneficiario_->GetNi() &&
                declarante->GetNi().left(8) == beneficiario_->GetNi().left(8) && codigo != QLatin1String("1708") &&
                codigo != QLatin1String("3426") && !EhFundoOuProcesso(*this) &&
                declarante->Tipo() == tipoBeneficiario && anexo == QLatin1String("0")) {
                if (natureza == 1 || natureza == 2)
                    return 1;
                return declaracao_->IndicadorOstensivo() ? 0 : 179;
            }
            return 0;
        }
        // Reached only when the nature is not admitted. For these two codes on a declaration
        // marked Advogado() the more specific 143 replaces the general 69.
        if ((codigo == QLatin1String("5928") || codigo == QLatin1String("5936")) && declaracao_ &&
            declaracao_->Advogado())
            return 143;
        return 69;
    }();
    // The kind of beneficiary the code admits outranks every other finding.
    if (tipoBeneficiario == TipoNiCnpj && c.GetPfPjAmbos() == QLatin1String("F"))
        return 68;
    if (tipoBeneficiario == TipoNiCpf && c.GetPfPjAmbos() == QLatin1String("J"))
        return 67;
    return resultado;
}

// Judges payments from a declarant to itself. Valida() and Verifica() call it only after
// ValidaCodigoRetencao() found nothing, so a code that cannot be looked up passes here with 0
// instead of being reported twice.
quint16 TZorvItem::ValidaBeneficiarioDeclarante()
{
    TCodigoRetencao c;
    if (!BuscaCodigo(*this, c))
        return 0;
    const quint8 tipoBeneficiario = beneficiario_->Tipo();
    if (c.GetPfPjAmbos() == QLatin1String("F") && tipoBeneficiario == TipoNiCnpj)
        return 68;
    if (c.GetPfPjAmbos() == QLatin1String("J") && tipoBeneficiario == TipoNiCpf)
        return 67;
    if (!declaracao_)
        return 0;
    const TContribuinte *declarante = declaracao_->GetContribuinte();
    const QString niDeclarante = declarante->GetNi();
    const QString niBeneficiario = beneficiario_->GetNi();
    const QString codigo = c.GetCodigo();
    // All of these must hold before a match between declarant and beneficiary counts as a finding:
    // neither of the two exempted codes, a source that is not a TAnexoFC, the same kind of
    // taxpayer on both sides, and a code of annex 0.
    const bool condicoes = codigo != QLatin1String("1708") && codigo != QLatin1String("3426") &&
                           !EhFundoOuProcesso(*this) && declarante->Tipo() == tipoBeneficiario &&
                           c.GetAnexo() == QLatin1String("0");
    const quint16 ostensivo = declaracao_->IndicadorOstensivo() ? 0 : 179;
    // More than 11 characters means the declarant has a CNPJ. The first eight digits are the root
    // shared by a company's branches, so branch 0002 paying branch 0001 counts as paying itself
    // although the full numbers differ.
    if (niDeclarante.size() > 11 && niDeclarante.left(8) == niBeneficiario.left(8)) {
        if (!condicoes)
            return 0;
        const int natureza = declaracao_->GetCodigoNatureza();
        // Only natures 0, 3 and 8 may pay their own root, and even then the ostensive indicator
        // decides between 0 and 179. Every other nature gets 1.
        if (natureza == 0 || natureza == 3 || natureza == 8)
            return ostensivo;
        return 1;
    }
    // With a CNPJ declarant an equal number would already have matched by root above, so this test
    // effectively serves declarants with a CPF.
    if (niDeclarante == niBeneficiario && condicoes)
        return ostensivo;
    return 0;
}

// Compares the year of the record found with the declaration's year. A code that is not found
// passes, because ValidaCodigoRetencao() is the check that reports it.
quint16 TZorvItem::ValidaAnoCodigo()
{
    TCodigoRetencao c;
    if (!BuscaCodigo(*this, c))
        return 0;
    return c.Ano != (declaracao_ ? declaracao_->GetAnoCalendario() : QString()) ? 73 : 0;
}

// Walks the periods in order and answers with the first code found, so an earlier month decides
// which message the screen shows. It reads the grids and changes nothing.
quint16 TZorvItem::ValidaValoresPorCodigo()
{
    const QString ano = declaracao_ ? declaracao_->GetAnoCalendario() : QString();
    const QString codigo = codigoRetencao_->GetCodigo().trimmed();
    const bool cpf = beneficiario_->Tipo() == TipoNiCpf;
    // Code 8045 falls under this rule only for a CPF beneficiary; the other three do so for either
    // kind.
    const bool antigo = (codigo == QLatin1String("8045") && cpf) || Em(codigo, {"6799", "3249", "3251"});
    TRendimentosTributaveis &t = *tributaveis_;
    TSubJudice &s = *subJudice_;
    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p) {
        const Money tributavel =
            t.Rendimento(p)->GetValor() + t.Deducoes(p)->GetValor() + t.ImpostoRetido(p)->GetValor();
        // From 2002 on these codes may carry amounts in January only. An amount in any taxable,
        // suspended, deposit or compensation cell from February to the 13th ends the check: 500,00
        // in January passes, the same 500,00 in February gives 117 or 118.
        if (ano >= QLatin1String("2002") && antigo && p >= 2) {
            const Money resto = tributavel + s.Rendimento(p)->GetValor() + s.Deducoes(p)->GetValor() +
                                s.ImpostoRetido(p)->GetValor() + s.DepositoJudicial(p)->GetValor() +
                                compensacao_->GetAnoAtual(p)->GetValor() +
                                compensacao_->GetAnoAnterior(p)->GetValor();
            if (resto > 0)
                return codigo == QLatin1String("8045") ? 117 : 118;
        }
        // Rules of the year 2003 alone, and only the taxable columns count. The first pair of
        // codes may not have January amounts, the second group none in January or February; from
        // March on both are free.
        if (ano == QLatin1String("2003")) {
            if (Em(codigo, {"6904", "6891"}) && p == 1 && tributavel > 0)
                return 119;
            if (Em(codigo, {"6875", "6883", "9060", "8863"}) && p <= 2 && tributavel > 0)
                return 120;
        }
    }
    return 0;
}

// Goes through all the checks whatever the earlier ones found and leaves each finding in the list.
// The findings carry the source's key and the item's key, which tie them back to this item, and an
// object code that depends on the kind of source.
void TZorvItem::Verifica(TErros &erros)
{
    const TObjetos obj = Objetos(*this);
    const QString dono = fonte_ ? fonte_->GetChaveFonte() : QString();
    beneficiario_->VerificaNi(&erros, dono, chave_, obj.numero);
    beneficiario_->VerificaNome(&erros, dono, chave_, obj.nome);

    const QString c = codigoRetencao_->GetCodigo();
    const QString n = beneficiario_->GetNiFormatado();
    auto erro = [&](quint16 codigo, const QString &argumento, quint8 objeto) {
        erros.Adiciona(EZorvItemError::CreatePendencia(codigo, argumento, TErro::Erro, TErro::BotaoOk, 0, dono,
                                                       chave_, objeto));
    };
    // The second check runs only when the first one is clean, so an item gets at most one finding
    // about its code from this step.
    quint16 codigo = ValidaCodigoRetencao();
    if (codigo == 0)
        codigo = ValidaBeneficiarioDeclarante();
    if (codigo != 0)
        erro(codigo, c + u';' + n, obj.codigo);

    const QString laudo = dataLaudo_.GetTexto();
    if (DataInformada(laudo)) {
        // A report date is optional, but once filled in it must be a real date and its year may
        // not pass the calendar year: 10/02/2011 on a 2010 declaration gives 225. If the
        // declaration's year is not a number, only the date itself is judged.
        const QDate data = LeData(laudo);
        bool okAno = false;
        const int anoCalendario = declaracao_ ? declaracao_->GetAnoCalendario().toInt(&okAno) : 0;
        if (!data.isValid() || (okAno && data.year() > anoCalendario))
            erro(225, c + u';' + n, obj.codigo);
    }

    if (declaracao_ && declaracao_->AdministradorFC() && beneficiario_->Tipo() == TipoNiCnpj &&
        TNi::FilialCnpj(beneficiario_->GetNi(), false) > QLatin1String("0001") &&
        AcessoVerificacao().NomesFundoRaiz) {
        // Asked only for branches above 0001 of a CNPJ beneficiary, on a declaration that
        // administers funds, and with the reader installed. The answer is text: "SemErro" means no
        // finding, anything else leads to 294.
        const QString nome = AcessoVerificacao().NomesFundoRaiz(*declaracao_, beneficiario_->GetNi());
        if (nome != QLatin1String("SemErro"))
            erro(294, n, obj.numero);
    }
    VerificaValores(erros);
}

// Checks the amounts in two passes: first each period from 1 to 13 by itself, then the item as a
// whole. Errors and warnings go to the same list, and the month of each one comes from the shared
// variable periodo.
void TZorvItem::VerificaValores(TErros &erros)
{
    const TObjetos obj = Objetos(*this);
    const QString dono = fonte_ ? fonte_->GetChaveFonte() : QString();
    const QString c = codigoRetencao_->GetCodigo().trimmed();
    const QString n = beneficiario_->GetNiFormatado();
    const QString ano = declaracao_ ? declaracao_->GetAnoCalendario() : QString();
    const bool cpf = beneficiario_->Tipo() == TipoNiCpf;
    const bool cnpj = beneficiario_->Tipo() == TipoNiCnpj;
    const TCodigoRetencao &cod = *codigoRetencao_;
    TRendimentosTributaveis &t = *tributaveis_;
    TSubJudice &s = *subJudice_;
    TCompensacao &comp = *compensacao_;

    // The month the findings made inside the loop over the periods belong to.
    quint8 periodo = 0;
    // periodo is captured by reference, so a finding gets the month that is current when it is
    // added. Set periodo before calling; 0 marks a finding that belongs to no month.
    auto adiciona = [&](quint16 codigo, quint8 gravidade, const QString &argumento, quint8 objeto) {
        auto e = EZorvItemError::CreatePendencia(codigo, argumento, gravidade, TErro::BotaoOk, 0, dono, chave_, objeto);
        e.SetPeriodo(periodo);
        erros.Adiciona(std::move(e));
    };
    auto erro = [&](quint16 codigo, const QString &argumento, quint8 objeto) {
        adiciona(codigo, TErro::Erro, argumento, objeto);
    };
    auto aviso = [&](quint16 codigo, const QString &argumento, quint8 objeto) {
        adiciona(codigo, TErro::Aviso, argumento, objeto);
    };

    TZorvItemGridValida valida;
    // Switches on the comparison between the tax withheld over the year and the progressive table.
    // It takes a declarant of nature 2, a CPF beneficiary and one of the listed codes.
    const bool tabelaProgressiva =
        declaracao_ && declaracao_->GetCodigoNatureza() == 2 && cpf &&
        Em(c, {"0561", "0588", "1895", "1889", "3208", "3223", "3277", "5204", "5557", "8468", "5928", "5936", "6891",
               "6904", "9385"});
    const bool antigo = (c == QLatin1String("8045") && cpf) || Em(c, {"6799", "3249", "3251"});
    const quint16 codigoAntigo = c == QLatin1String("8045") ? 117 : 118;
    // One permitted kind of deduction is enough to allow an amount in the deductions column; which
    // kinds they are is not judged here.
    const bool algumaDeducao =
        cod.GetDeducaoRTPO() || cod.GetDeducaoRTPP() || cod.GetDeducaoRTDP() || cod.GetDeducaoRTPA();
    Money retidoAcumulado = 0;
    Money tabelaAcumulada = 0;
    bool aviso226 = false;
    const QString laudo = dataLaudo_.GetTexto();

    for (quint8 p = 1; p <= PeriodoDecimoTerceiro; ++p) {
        periodo = p;
        const QString l = Rotulo(p);
        // Made only for a message: most periods of most items have none.
        const auto arg = [&] { return c + u' ' + n + u' ' + l; };
        const auto argSuspenso = [&] { return c + QStringLiteral(" Exigibilidade Suspensa ") + n + u' ' + l; };

        if (antigo) {
            if (t.Rendimento(p)->GetValor() + t.Deducoes(p)->GetValor() + t.ImpostoRetido(p)->GetValor() > 0)
                erro(codigoAntigo, c + u';' + c + u' ' + n + u' ' + l, obj.tributaveis);
            if (s.Rendimento(p)->GetValor() + s.Deducoes(p)->GetValor() + s.ImpostoRetido(p)->GetValor() +
                    s.DepositoJudicial(p)->GetValor() >
                0)
                erro(codigoAntigo, c + u';' + c + QStringLiteral(" Exigibilidade Suspensa ") + n + u' ' + l,
                     obj.subJudice);
            if (comp.GetAnoAtual(p)->GetValor() + comp.GetAnoAnterior(p)->GetValor() > 0)
                erro(codigoAntigo, c + u';' + c + QStringLiteral(" Compensação ") + n + u' ' + l, obj.compensacao);
        }

        // The exempt amount is looked at only when the code allows this column, the item is marked
        // "S" and the month has a value.
        if (cod.GetIsentoRIMOG() && inMolestia_.GetTexto() == QLatin1String("S") &&
            t.MolestiaGrave(p)->GetValor() > 0) {
            // The second half of the condition keeps the missing-date warning to one per item. The
            // first such month warns with 226 and sets the flag; later months enter this branch
            // with an empty date, which is invalid and so reports nothing.
            if (DataInformada(laudo) || aviso226) {
                const QDate data = LeData(laudo);
                bool okAno = false;
                const int anoMes = ano.toInt(&okAno);
                const QDate periodo(okAno ? anoMes : 1900, p == PeriodoDecimoTerceiro ? 12 : p, 1);
                // Both sides are taken to the first day of their month, so a report dated within
                // the month covers it. With a report of 20/05/2010, an amount in April 2010 gives
                // 224 and one in May does not. The 13th counts as December.
                if (data.isValid() && QDate(data.year(), data.month(), 1) > periodo)
                    erro(224, arg(), obj.tributaveis);
            } else {
                aviso(226, c + u' ' + n + u' ', obj.tributaveis);
                aviso226 = true;
            }
        }

        // Once the warning limit is reached this whole group of row checks is skipped, which also
        // saves their work. The errors outside this block are still added.
        if (!TErros::LimiteAtingido()) {
            // The queue is drained after each row check because the codes do not say which grid
            // they came from; the object code is attached here.
            valida.ValidaLinhaRendimentos(this, p);
            while (valida.PossuiMensagens())
                aviso(valida.ProximaMensagem(), arg(), obj.tributaveis);
            valida.ValidaLinhaSubJudice(this, p);
            while (valida.PossuiMensagens())
                aviso(valida.ProximaMensagem(), arg(), obj.subJudice);
            // Only these codes get the check of the exempt columns. That check appends to the
            // queue without emptying it, hence the explicit clearing first.
            if (Em(c, {"0561", "0588", "3533", "3540", "3556"})) {
                valida.LimpaMensagens();
                valida.ValidaLinhaIsentos(this, p);
                while (valida.PossuiMensagens())
                    aviso(valida.ProximaMensagem(), arg(), 50);
            }
        }

        // For an individual, deductions are an error only when the code permits none. The taxable
        // grid also accepts the total-deduction permission, while the suspended grid looks at the
        // four specific ones alone. Amounts above 20.000,00 only warn, and exactly 20.000,00
        // passes.
        if (cpf) {
            if (t.Deducoes(p)->GetValor() > 0 && !cod.GetDeducaoTotal() && !algumaDeducao)
                erro(60, arg(), obj.tributaveis);
            if (s.Deducoes(p)->GetValor() > 0 && !algumaDeducao)
                erro(60, argSuspenso(), obj.tributaveis);
            if (!TErros::LimiteAtingido()) {
                if (GetImpostoMes(p)->GetValor() > Reais(20000))
                    aviso(56, arg(), obj.tributaveis);
                if (t.Deducoes(p)->GetValor() > Reais(20000))
                    aviso(55, arg(), obj.tributaveis);
            }
        } else if (cnpj) {
            // A company can have no deductions, so here the code's permissions are not consulted.
            if (t.Deducoes(p)->GetValor() > 0)
                erro(60, arg(), obj.tributaveis);
            if (s.Deducoes(p)->GetValor() > 0)
                erro(60, argSuspenso(), obj.tributaveis);
            if (!TErros::LimiteAtingido()) {
                if (t.Rendimento(p)->GetValor() > Reais(1000000))
                    aviso(57, arg(), obj.tributaveis);
                if (t.ImpostoRetido(p)->GetValor() > Reais(100000))
                    aviso(58, arg(), obj.tributaveis);
            }
        }

        // Tax and table value are summed month by month but compared only at the 13th. A month
        // withheld 50,00 above the table is thus offset by another withheld 50,00 below it, and
        // only an excess over the whole year warns.
        if (tabelaProgressiva) {
            retidoAcumulado += t.ImpostoRetido(p)->GetValor();
            tabelaAcumulada += ImpostoTabelaProgressiva(ano, t.Rendimento(p)->GetValor());
            if (p == PeriodoDecimoTerceiro && retidoAcumulado > tabelaAcumulada) {
                periodo = 0; // the year's sum, no month of its own
                aviso(285, c + u' ' + n, obj.tributaveis);
            }
        }
    }

    periodo = 0;
    const QString cn = c + u' ' + n;
    // The deposit column is asked separately so that an item holding nothing but deposits still
    // counts as having suspended amounts.
    const bool suspensos = !s.TodosZerados() || !s.ColunaDeposito().Zerada();
    const bool compensacoes = !comp.EstaVazio();
    // An individual may have suspended amounts or compensations if the code admits them. For a
    // company they are errors whatever the code says.
    if (cpf) {
        if (suspensos && !cod.SubJudice)
            erro(62, cn, obj.tributaveis);
        if (compensacoes && !cod.SubJudice)
            erro(63, cn, obj.tributaveis);
    } else if (cnpj) {
        if (suspensos)
            erro(64, cn, obj.tributaveis);
        if (compensacoes)
            erro(65, cn, obj.tributaveis);
    }

    constexpr quint8 p13 = PeriodoDecimoTerceiro;
    // The 13th row must be empty when the code has no 13th salary or the beneficiary is a company.
    // The month is set to 13 so that the findings point at that row, and goes back to 0
    // afterwards.
    if (!cod.GetDecimoTerceiro() || cnpj) {
        const QString l13 = QStringLiteral(" 13º");
        periodo = p13;
        if (t.Rendimento(p13)->GetValor() + t.Deducoes(p13)->GetValor() + t.ImpostoRetido(p13)->GetValor() > 0)
            erro(61, cn + l13, obj.tributaveis);
        if (s.Rendimento(p13)->GetValor() + s.Deducoes(p13)->GetValor() + s.ImpostoRetido(p13)->GetValor() > 0)
            erro(61, c + QStringLiteral(" Exigibilidade Suspensa ") + n + l13, obj.tributaveis);
        if (comp.GetAnoAtual(p13)->GetValor() + comp.GetAnoAnterior(p13)->GetValor() > 0)
            erro(61, c + QStringLiteral(" Compensação ") + n + l13, obj.tributaveis);
    }

    periodo = 0;
    TRendimentosIsentos &e = *isentos_;
    // An item is empty only when every group is: taxable, suspended, compensation, monthly exempt
    // and the three annual amounts, which are asked one by one.
    if (t.TodosZerados() && !suspensos && !compensacoes && e.EstaVazio() && e.AnualLucrosDividendos()->EhZero() &&
        e.AnualTitularSocio()->EhZero() && e.AnualOutros()->EhZero())
        erro(59, cn, obj.tributaveis);

    // The limit is inclusive: a yearly total of 10,00 still warns, and so does a total of zero.
    if (!TErros::LimiteAtingido() && c == QLatin1String("5706") && t.TotalImpostoRetido()->GetValor() <= Reais(10))
        aviso(136, n, obj.tributaveis);

    const bool declarante = tipoItem_ == TipoItemDeclarante;
    const QString argOutros = QStringLiteral(":  ") + n;
    // The annual amount and its description must come together. An amount needs a valid
    // description, and a description without an amount is an error too; text made only of blanks
    // counts as none.
    if (e.AnualOutros()->GetValor() > 0) {
        if (!DescricaoValida(e.EspecificarOutros()->GetTexto()))
            erro(235, argOutros, declarante ? 52 : 60);
    } else if (!e.EspecificarOutros()->GetTexto().trimmed().isEmpty()) {
        erro(236, argOutros, declarante ? 51 : 59);
    }
}

// Rejects text that cannot serve as a description. It needs at least one unaccented letter, no
// vertical bar, no character four times in a row and none of the marks , . : ; doubled. "Abono"
// passes, "123" and "bônus.." do not.
bool TZorvItem::DescricaoValida(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    if (t.isEmpty() || t.contains(u'|'))
        return false;
    bool letra = false;
    bool soDigitos = true;
    int repeticao = 1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch >= u'a' && ch <= u'z')
            letra = true;
        if (!ch.isDigit())
            soDigitos = false;
        // Counts the current run of equal characters. The text is already in lower case, so "AAaa"
        // is a run of four and fails while "aaa" passes. Blanks count like any other character.
        if (i > 0 && ch == t.at(i - 1)) {
            ++repeticao;
            if (repeticao >= 4)
                return false;
            if (ch == u',' || ch == u'.' || ch == u':' || ch == u';')
                return false;
        } else {
            repeticao = 1;
        }
    }
    return letra && !soDigitos;
}
