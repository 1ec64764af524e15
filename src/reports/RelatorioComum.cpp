/*
 * Helpers behind the declaration reports: money sums that stop at overflow, texts for amounts,
 * numbers and names, an SQL expression for accumulated income, the progress hook and the opening
 * of a report's own declaration copy. The two name helpers differ only in whether they normalise
 * first. They keep no state between calls, but AbreCopiaDeclaracao also reads the global state of
 * the declaration connection.
 */
#include "reports/RelatorioComum.h"

#include <QStringList>

#include <limits>
#include <stdexcept>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/report/Report.h"

Money SomaCentavos(Money a, Money b)
{
    Money soma = 0;
    // The built-in catches the wrap itself; the margin of 100 at each end leaves room for the
    // rounding below to move the sum outward.
    if (__builtin_add_overflow(a, b, &soma) || soma > std::numeric_limits<Money>::max() - 100 ||
        soma < std::numeric_limits<Money>::min() + 100)
        throw std::runtime_error("Erro na totalização dos valores.");
    return ArredondaCentavos(soma);
}

QString FormataValor(Money valor)
{
    return MoneyParaTexto(valor, 2, true);
}

QString FormataValorUmaDecimal(Money valor)
{
    return MoneyParaTexto(valor, 1, true);
}

QString CpfFormatadoDeSemDV(const QString &semDV)
{
    if (semDV.size() != 9)
        return semDV;
    QString texto = semDV + TCpf::CalculaDV(semDV);
    TCpf::FormataCpf(texto);
    return texto;
}

QString CnpjFormatadoDeSemDV(const QString &semDV)
{
    if (semDV.size() != 12)
        return semDV;
    QString texto = semDV + TCnpj::CalculaDV(semDV);
    TCnpj::FormataCnpj(texto);
    return texto;
}

QString NormalizaNomeRelatorio(const QString &texto, int tipoImpressao)
{
    return NormalizaNome(texto, true, tipoImpressao);
}

QString NomeCapitalizado(const QString &nome, int tipoImpressao)
{
    const QString normalizado = NormalizaNomeRelatorio(nome, tipoImpressao);
    QString saida;
    const int n = ContaPalavras(normalizado);
    for (int i = 1; i <= n; ++i)
        saida += PalavraCapitalizada(normalizado, i) + u' ';
    return saida;
}

QString PalavrasCapitalizadas(const QString &texto)
{
    QString saida;
    const int n = ContaPalavras(texto);
    for (int i = 1; i <= n; ++i)
        saida += PalavraCapitalizada(texto, i) + u' ';
    return saida;
}

bool InformaProgresso(Report &report, const TProgressoRelatorio &progresso, int percentual)
{
    report.setProgress(percentual);
    // An empty hook counts as a yes, so a run without one goes on.
    if (progresso && !progresso(percentual)) {
        report.cancel();
        return false;
    }
    return !report.isCancelled();
}

QString SomaMesesRRA(const QString &coluna, const QString &alias)
{
    static const char *const meses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                          "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    QStringList partes;
    // In SQL one null month would make the row's whole addition null, and sum() would skip that
    // row with its other eleven months.
    for (const char *m : meses)
        partes << QStringLiteral("coalesce(cast(rra_item.%1_%2 as numeric(18,2)), 0)").arg(coluna, QLatin1String(m));
    return QStringLiteral("sum(") + partes.join(QStringLiteral(" + ")) + QStringLiteral(") as ") + alias;
}

bool AbreCopiaDeclaracao(const TZorv &escolhida, TColecaoZorv &colecao, TZorv &copia, TErros &erros)
{
    copia.SetErros(&erros);
    copia.SetChaveDeclaracao(escolhida.GetChaveDeclaracao());
    // Without a key, the taxpayer's number and the calendar year stand in for it, so both are set
    // before the open call.
    if (escolhida.GetChaveDeclaracao().isEmpty()) {
        copia.GetContribuinte()->AtribuiNi(escolhida.GetContribuinte()->GetNi());
        copia.ValidaESetAnoCalendario(escolhida.GetAnoCalendario());
    }
    // The connection's state is read only after a successful open, as && stops at the first
    // failure.
    return colecao.AbrirDeclaracao(copia) && !FalhaBancoDeclaracao && TColecao::BancoDeclaracao();
}
