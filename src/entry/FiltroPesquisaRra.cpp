/*
 * Builds the where clause of the accumulated-income search piece by piece and, next to each piece
 * that names a parameter, stores its value. The kind of item always opens the clause, so every
 * later piece begins with " and ". Numbers go through NumeroCompleto when typed whole and through
 * SomenteDigitosNi when only their beginning is searched; both names go through Nome.
 */
#include "entry/FiltroPesquisaRra.h"

#include "model/Contribuinte.h"

QString SomenteDigitosNi(const QString &texto)
{
    QString d = texto;
    d.remove(u'-');
    d.remove(u'.');
    d.remove(u'/');
    // The longer length is tested first, or a CNPJ would be cut as a CPF: 12.345.678/0001-95 gives
    // 123456780001, 123.456.789-01 gives 123456789.
    if (d.size() > 12)
        return d.left(12);
    if (d.size() >= 10)
        return d.left(9);
    return d;
}

namespace {

// The number without check digits, checked as a whole number.
QString NumeroCompleto(const QString &texto)
{
    TContribuinte contribuinte;
    contribuinte.SetNi(texto);
    return contribuinte.GetNiSemDV();
}

void Nome(TFiltroRra &f, const QString &coluna, const QString &parametro, const QString &texto, int criterio)
{
    // Upper case here matches the UPPER() put around the column, so the case typed does not count.
    const QString nome = texto.trimmed().toUpper();
    if (nome.isEmpty())
        return;
    const QString comparacao = criterio == TCriteriosPesquisaRra::Exato ? QStringLiteral(" = :") : QStringLiteral(" like :");
    f.condicao += QStringLiteral(" and UPPER(") + coluna + u')' + comparacao + parametro;
    // For ABC the value is ABC, ABC% or %ABC%; the first goes with "=", the other two with "like".
    const QString valor = criterio == TCriteriosPesquisaRra::Exato  ? nome
                          : criterio == TCriteriosPesquisaRra::Inicio ? nome + u'%'
                                                                      : u'%' + nome + u'%';
    f.parametros << qMakePair(parametro, valor);
}

} // namespace

TFiltroRra MontaFiltroRra(const TCriteriosPesquisaRra &c)
{
    using C = TCriteriosPesquisaRra;
    TFiltroRra f;
    f.condicao = c.modo == 1 ? QStringLiteral("where rra.in_tipo_rra = 2") : QStringLiteral("where rra.in_tipo_rra = 1");
    const QString cpf = c.cpf.trimmed();
    if (!cpf.isEmpty()) {
        if (c.criterioCpf == C::ParteInicialCpf) {
            f.condicao += QStringLiteral(" and rra.NR_PF_PJ like :CPF");
            f.parametros << qMakePair(QStringLiteral("CPF"), SomenteDigitosNi(cpf) + u'%');
        } else {
            f.condicao += QStringLiteral(" and rra.NR_PF_PJ = :CPF");
            f.parametros << qMakePair(QStringLiteral("CPF"), NumeroCompleto(cpf));
        }
    }
    Nome(f, QStringLiteral("ben.nm_nm_empr"), QStringLiteral("NOME"), c.nome, c.criterioNome);
    const QString processo = c.processo.trimmed();
    if (!processo.isEmpty()) {
        f.condicao += QStringLiteral(" and rra.RRA_PROCESSO = :PROCESSO");
        f.parametros << qMakePair(QStringLiteral("PROCESSO"), processo);
    }
    const QString ni = c.niAdvogado.trimmed();
    // With these two criteria a number left in the box is ignored and only the kind filters.
    const bool soTipo = c.criterioNiAdvogado == C::SomentePF || c.criterioNiAdvogado == C::SomentePJ;
    if (!ni.isEmpty() && !soTipo) {
        if (c.criterioNiAdvogado == C::Completo) {
            f.condicao += QStringLiteral(" and rra.NR_ADVOGADO = :NI_ADVOGADO");
            f.parametros << qMakePair(QStringLiteral("NI_ADVOGADO"), NumeroCompleto(ni));
        } else {
            f.condicao += QStringLiteral(" and rra.NR_ADVOGADO like :NI_ADVOGADO");
            f.parametros << qMakePair(QStringLiteral("NI_ADVOGADO"), SomenteDigitosNi(ni) + u'%');
            // The first digits alone could fit a CPF as well as a CNPJ, so the kind is fixed too.
            f.condicao += c.criterioNiAdvogado == C::ParteInicialCpf ? QStringLiteral(" and rra.IN_PF_PJ_ADVOGADO = 1")
                                                                     : QStringLiteral(" and rra.IN_PF_PJ_ADVOGADO = 2");
        }
    }
    // Outside the test above because it applies with the number box empty as well.
    if (c.criterioNiAdvogado == C::SomentePF)
        f.condicao += QStringLiteral(" and rra.IN_PF_PJ_ADVOGADO = 1");
    else if (c.criterioNiAdvogado == C::SomentePJ)
        f.condicao += QStringLiteral(" and rra.IN_PF_PJ_ADVOGADO = 2");
    Nome(f, QStringLiteral("ben1.nm_nm_empr"), QStringLiteral("NOME_ADVOGADO"), c.nomeAdvogado, c.criterioNomeAdvogado);
    return f;
}
