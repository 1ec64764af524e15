/*
 * Builds the SQL text and the named parameters of a beneficiary search by number and by name;
 * running it is left to the caller. What the user typed goes into parameters, while the SQL itself
 * is put together from fixed pieces. The number condition comes first and notes in filtroNi
 * whether it opened the WHERE, which decides how the name condition starts. The ordering closes
 * the statement.
 */
#include "entry/FiltroPesquisaComprovante.h"

#include "model/Contribuinte.h"
#include "model/Util.h"

#include <QStringList>

namespace {

// The longest name the search compares.
constexpr int TamanhoNome = 200;
// Appended to a prefix to form the upper end of a range: MARIA to MARIAzzzzzzzzzzz takes in
// MARIANA as well as MARIA SILVA.
const QString Fim = QStringLiteral("zzzzzzzzzzz");

// The start of a number as typed, without its separators, padded on the right
// with `preenchimento` to `largura` characters (a longer one is cut).
QString Limite(const QString &texto, int largura, QChar preenchimento)
{
    QString d = texto.trimmed();
    d.remove(u'.');
    d.remove(u'-');
    d.remove(u'/');
    // With width 9, "123.456" gives 123456000 when padded with 0 and 123456999 when padded with 9,
    // the two ends of a range. Empty text gives the full range, and a complete CPF loses its two
    // check digits.
    return (d + QString(largura, preenchimento)).left(largura);
}

} // namespace

// Asks for kind 0, while the search below filters by kinds 1 and 2, so neither of those comes
// back.
QString SqlPesquisaComprovanteVazia()
{
    return QStringLiteral("select Beneficiarios.in_pf_pj, beneficiarios.nr_pf_pj, beneficiarios.nm_nm_empr\n"
                          "from   Beneficiarios where in_pf_pj = 0");
}

TPesquisaComprovante MontaPesquisaComprovante(const TCriteriosPesquisaComprovante &c)
{
    using C = TCriteriosPesquisaComprovante;
    TPesquisaComprovante p;
    QStringList linhas;
    const auto parametro = [&p](const QString &nome, const QString &valor) { p.parametros << qMakePair(nome, valor); };

    linhas << QStringLiteral("Select distinct * from BUSCA_BENEFICIARIO_RRA_PROX(:IN_PF_PJ_IN, :NR_PF_PJ_IN)");
    // The procedure's arguments are the same for every search; the criteria narrow its rows
    // afterwards in the WHERE.
    parametro(QStringLiteral("IN_PF_PJ_IN"), QStringLiteral("1"));
    parametro(QStringLiteral("NR_PF_PJ_IN"), QStringLiteral("000000000"));

    const QString ni = c.ni.trimmed();
    const int n = c.criterioNi;
    bool filtroNi = false;
    if (n == C::ParteInicialCpf || n == C::ParteInicialCnpj) {
        // The widths are those of a CPF and a CNPJ without their two check digits, the form in
        // which the numbers are compared here.
        const int largura = n == C::ParteInicialCpf ? 9 : 12;
        linhas << (n == C::ParteInicialCpf ? QStringLiteral("    WHERE  IN_PF_PJ = '1'") : QStringLiteral("    WHERE  IN_PF_PJ = '2'"));
        linhas << QStringLiteral("    AND  NR_PF_PJ >= :NR_DE") << QStringLiteral("    AND  NR_PF_PJ <= :NR_ATE");
        parametro(QStringLiteral("NR_DE"), Limite(ni, largura, u'0'));
        parametro(QStringLiteral("NR_ATE"), Limite(ni, largura, u'9'));
        filtroNi = true;
    } else if (n == C::SomentePF) {
        // Whatever number was typed is ignored under this criterion; the lower bound of zeros lets
        // every nine-digit number through.
        linhas << QStringLiteral("    WHERE  IN_PF_PJ = '1'") << QStringLiteral("    AND  NR_PF_PJ >= '000000000'");
        filtroNi = true;
    } else if (n == C::SomentePJ) {
        linhas << QStringLiteral("    WHERE  IN_PF_PJ = '2'") << QStringLiteral("    AND  NR_PF_PJ >= '000000000000'");
        filtroNi = true;
    } else if (!ni.isEmpty()) {
        // The contributor object works out the kind and strips the check digits, so both
        // conditions come from the one typed number. When that is empty no condition is added and
        // filtroNi stays false.
        TContribuinte beneficiario;
        beneficiario.SetNi(ni);
        linhas << QStringLiteral("    WHERE  IN_PF_PJ = :IN_PF_PJ") << QStringLiteral("    AND  NR_PF_PJ = :NR_PF_PJ");
        parametro(QStringLiteral("IN_PF_PJ"), QString::number(beneficiario.Tipo()));
        parametro(QStringLiteral("NR_PF_PJ"), beneficiario.GetNiSemDV());
        filtroNi = true;
    }

    if (!c.nome.trimmed().isEmpty()) {
        QString nm = c.nome.trimmed().left(TamanhoNome);
        NormalizaTexto(nm);
        QStringList palavras;
        SeparaPalavrasNome(nm, palavras, false);
        // A second WHERE would break the statement, so the name continues with AND once the number
        // has opened it.
        const QString inicio = filtroNi ? QStringLiteral("    AND  ") : QStringLiteral("    WHERE  ");
        switch (c.criterioNome) {
        case C::Exato: {
            TNomeContribuinte regras;
            regras.SetTexto(c.nome.trimmed());
            linhas << inicio + QStringLiteral("NM_NM_EMPR = :NOME");
            parametro(QStringLiteral("NOME"), nm);
            break;
        }
        case C::PrimeiraPalavra: {
            // The first word sets a prefix range, and further words must follow in the typed
            // order: MARIA and SILVA give MARIA%SILVA%, which finds MARIA DA SILVA but not ANA
            // MARIA SILVA.
            const QString w1 = palavras.value(0);
            linhas << inicio + QStringLiteral("UPPER(NM_NM_EMPR) >= :NOME")
                   << QStringLiteral("    AND  UPPER(NM_NM_EMPR) <= :NOME_ATE");
            parametro(QStringLiteral("NOME"), w1);
            parametro(QStringLiteral("NOME_ATE"), w1 + Fim);
            if (palavras.size() >= 2) {
                linhas << QStringLiteral("    AND  UPPER(NM_NM_EMPR) LIKE :PADRAO");
                parametro(QStringLiteral("PADRAO"), palavras.join(u'%') + u'%');
            }
            break;
        }
        case C::TodasAsPalavras:
            linhas << inicio + QStringLiteral("UPPER(NM_NM_EMPR) LIKE :PADRAO");
            // The leading % lets the first word stand anywhere, so ANA MARIA DA SILVA matches
            // %MARIA%SILVA%; SILVA MARIA does not, as the order still counts.
            parametro(QStringLiteral("PADRAO"), u'%' + palavras.join(u'%') + u'%');
            break;
        default:
            // Any other criterion takes the whole text as a prefix: MARIA S finds MARIA SILVA but
            // not MARIA DA SILVA.
            linhas << inicio + QStringLiteral("UPPER(NM_NM_EMPR) >= :NOME")
                   << QStringLiteral("    AND UPPER(NM_NM_EMPR) <= :NOME_ATE");
            parametro(QStringLiteral("NOME"), nm);
            parametro(QStringLiteral("NOME_ATE"), nm + Fim);
            break;
        }
    }
    linhas << QStringLiteral("order by in_pf_pj, nr_pf_pj");
    p.sql = linhas.join(u'\n');
    return p;
}
