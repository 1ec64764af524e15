/*
 * Checks one accumulated-income item and writes what it finds into a TErros list that the caller
 * supplies and gets back. Valida covers the people, the nature, the process number and, through
 * ValidaValores, each month by itself. ValidaDatas covers what needs the whole year or the
 * declaration; Valida does not call it, so a full check takes both calls. Findings pass through
 * Adiciona, which stamps them with the item's key, the object code of its kind and a text key
 * naming the field concerned.
 */
#include "model/qmtRra.h"

#include <QStringList>

#include "model/Util.h"

bool VerificacaoPendenciasAtiva = false;

namespace {

// 1889 is the revenue code of accumulated income.
const QString kCodigoRra = QStringLiteral("1889");
const QStringList kMeses = {QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                            QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                            QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
// 999,9 months in ten-thousandths.
constexpr Money kLimiteTotalMeses = Q_INT64_C(9999000);

QString Chave(const char *texto)
{
    return QString::fromLatin1(texto);
}

// The key of a month's values: the grid, on that month's line.
QString ChaveMes(quint8 mes)
{
    return QStringLiteral("valores:") + QString::number(mes);
}

} // namespace

TqmtRra::TqmtRra(IqmtDeclaracao *declaracao, quint8 tipo)
    : declaracao_(declaracao)
    , tipo_(tipo)
{
    beneficiario_.SetTipo(TipoNiCpf);
    molestia_.SetTexto(QStringLiteral("N"));
    // The default "N" is an assumption, not an answer, so it is marked as not informed once it has
    // been set.
    molestia_.SetInformado(false);
}

TqmtRra::TqmtRra(quint8 tipo)
    : TqmtRra(nullptr, tipo)
{
}

// Kind and declaration stay, so the emptied item can be filled again in the same place.
void TqmtRra::Limpa()
{
    id_ = 0;
    beneficiario_.Limpa();
    natureza_.Limpa();
    processo_.Limpa();
    advogado_.Limpa();
    dataLaudo_.Limpa();
    valores_.Limpa();
    molestia_.SetTexto(QStringLiteral("N"));
    // Comes after the values were emptied, so that the emptying itself does not leave them marked
    // as changed.
    valores_.SetAlterado(false);
}

quint8 TqmtRra::Objeto() const
{
    switch (tipo_) {
    case 1:
        return ObjetoRraDeclarante;
    case 2:
        return ObjetoRraJustica;
    default:
        return 0;
    }
}

QString TqmtRra::ArgumentoMes(quint8 mes) const
{
    // Months count from 1 and the list from 0. value() answers an empty text for a month outside 1
    // to 12, where indexing would be out of bounds.
    return kCodigoRra + u' ' + beneficiario_.GetNiFormatado() + u' ' + kMeses.value(mes - 1);
}

void TqmtRra::Adiciona(TErros *erros, quint16 codigo, const QString &argumentos, quint8 gravidade, quint16 botoes,
                       const QString &quemEh) const
{
    // With no list the checks still run, but their findings are dropped.
    if (!erros)
        return;
    erros->Adiciona(TErro::CreatePendencia(codigo, argumentos, gravidade, botoes, 0, QString::number(id_), quemEh,
                                           Objeto()));
}

TErros *TqmtRra::Valida(TErros *erros)
{
    // Beneficiary: always a natural person.
    if (const quint16 codigo = beneficiario_.ValidaNi())
        Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("cpfBeneficiario"));
    // Without a declaration there is no declarant, and the comparisons with the declarant's own
    // number are skipped.
    TContribuinte *declarante = declaracao_ ? declaracao_->GetContribuinte() : nullptr;
    if (declarante && declarante->Tipo() == TipoNiCpf && !beneficiario_.GetNi().isEmpty()
        && beneficiario_.GetNi() == declarante->GetNi())
        Adiciona(erros, 1, beneficiario_.GetNiFormatado(), TErro::Erro, 0, Chave("cpfBeneficiario"));
    {
        QString nome = beneficiario_.Nome().Nome();
        if (const quint16 codigo = TNomeContribuinte::ValidaNome(nome, beneficiario_.Tipo(), false))
            Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("nomeBeneficiario"));
    }
    if (const quint16 codigo = natureza_.Valida())
        Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("natureza"));
    // The process number is mandatory only for income paid by court order.
    processo_.SetAceitaVazio(tipo_ == 1);
    // Valida reads AceitaVazio, so the setting above must come first. It stays on the number
    // afterwards, and a later SetTexto goes by it too.
    if (const quint16 codigo = processo_.Valida())
        Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("processo"));
    // The lawyer is optional: with no number, neither the number nor the name is checked.
    if (!advogado_.GetNi().isEmpty()) {
        if (const quint16 codigo = advogado_.ValidaNi())
            Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("niAdvogado"));
        // Kind is compared along with the number, so a CPF is matched only against a CPF
        // declarant.
        if (declarante && advogado_.Tipo() == declarante->Tipo() && advogado_.GetNi() == declarante->GetNi()) {
            const QString argumentos = advogado_.Tipo() == TipoNiCpf
                ? QStringLiteral("CPF;advogado;CPF")
                : QStringLiteral("CNPJ;escritório de advocacia;CNPJ");
            Adiciona(erros, 288, argumentos, TErro::Erro, 0, Chave("niAdvogado"));
        }
        QString nome = advogado_.Nome().Nome();
        if (const quint16 codigo = TNomeContribuinte::ValidaNome(nome, advogado_.Tipo(), false))
            Adiciona(erros, codigo, QString(), TErro::Erro, 0, Chave("nomeAdvogado"));
    }
    for (quint8 mes = 1; mes <= 12; ++mes)
        ValidaValores(mes, erros);
    return erros;
}

TErros *TqmtRra::ValidaValores(quint8 mes, TErros *erros)
{
    const Money rendimento = valores_.Rendimento(mes)->GetValor();
    const Money molestia = valores_.MolestiaGrave(mes)->GetValor();
    const Money meses = valores_.GetQuantidadeMeses(mes)->GetQuantidade();
    // The entry form's own check does not show this one.
    if (rendimento == 0 && molestia == 0 && meses > 0 && VerificacaoPendenciasAtiva)
        Adiciona(erros, 283, ArgumentoMes(mes), TErro::Erro, 0, ChaveMes(mes));
    // Only a warning, unlike the opposite case above, which is an error.
    if ((rendimento > 0 || molestia > 0) && meses == 0)
        Adiciona(erros, 284, ArgumentoMes(mes), TErro::Aviso, 0, ChaveMes(mes));
    // Deductions are weighed against rendimento alone. With an income of 100,00, deductions of
    // 120,00 give 165 and deductions of exactly 100,00 give 166; with no deductions neither is
    // reported.
    const Money total = valores_.PrevidenciaOficial(mes)->GetValor() + valores_.ImpostoRetido(mes)->GetValor()
        + valores_.PensaoAlimenticia(mes)->GetValor() + valores_.GetCustas(mes)->GetValor();
    if (total != 0) {
        if (rendimento < total)
            Adiciona(erros, 165, ArgumentoMes(mes), TErro::Aviso, 0, ChaveMes(mes));
        else if (rendimento == total)
            Adiciona(erros, 166, ArgumentoMes(mes), TErro::Aviso, 0, ChaveMes(mes));
    }
    return erros;
}

TErros *TqmtRra::ValidaDatas(TErros *erros)
{
    const bool molestia = molestia_.GetTexto() == QStringLiteral("S");
    const QString data = dataLaudo_.GetTexto().trimmed();
    // 30/12/1899 is day zero of the Delphi-style date count, so it is taken as no date.
    if (molestia && (data.isEmpty() || data == QStringLiteral("30/12/1899")))
        Adiciona(erros, 226, QString(), TErro::Aviso, 0, Chave("data"));

    const QString ano = declaracao_ ? declaracao_->GetAnoCalendario() : QString();
    // The year's sums are compared, not the single months. Withholding 300 where the table gives
    // 200 is made up for by a month with 100 withheld where it gives 250: 400 against 450 brings
    // no finding.
    if (declaracao_ && declaracao_->GetCodigoNatureza() == 2 && tipo_ == 1) {
        Money retido = 0;
        Money previsto = 0;
        for (quint8 mes = 1; mes <= 12; ++mes) {
            retido += valores_.ImpostoRetido(mes)->GetValor();
            previsto += ImpostoTabelaProgressiva(ano, valores_.Rendimento(mes)->GetValor());
        }
        if (retido > previsto)
            Adiciona(erros, 285, QString(), TErro::Aviso, 0, Chave("valores"));
    }

    if (molestia && !data.isEmpty() && data != QStringLiteral("31/12/1899")) {
        bool okMes = false;
        bool okAno = false;
        // The date is read by position as dd/mm/yyyy: "15/04/2023" gives month 4 and year 2023. In
        // calendar year 2023, serious-illness amounts in months 1 to 3 are then reported, while
        // April itself passes.
        const int mesLaudo = data.mid(3, 2).toInt(&okMes);
        const int anoLaudo = data.mid(6, 4).toInt(&okAno);
        if (okMes && okAno && anoLaudo >= ano.toInt()) {
            for (int mes = 1; mes < mesLaudo && mes <= 12; ++mes)
                if (valores_.MolestiaGrave(static_cast<quint8>(mes))->GetValor() > 0)
                    Adiciona(erros, 224, ArgumentoMes(static_cast<quint8>(mes)), TErro::Erro, 0,
                             ChaveMes(static_cast<quint8>(mes)));
        }
    }

    if (valores_.EstaVazio())
        Adiciona(erros, 59, QString(), TErro::Erro, TErro::BotaoOk, Chave("valores"));
    Money totalMeses = 0;
    for (quint8 mes = 1; mes <= 12; ++mes)
        totalMeses += valores_.GetQuantidadeMeses(mes)->GetQuantidade();
    // Quantities carry four decimal places, so 9999000 stands for 999,9: that total passes and
    // 9999001 is refused.
    if (totalMeses > kLimiteTotalMeses)
        Adiciona(erros, 286, QString(), TErro::Erro, TErro::BotaoOk, Chave("valores"));
    return erros;
}
