/*
 * Cuts the fixed-width records of earlier years' files into fields, keeping no state between
 * calls. Lines come from a caller's source that only moves forward, so both ProcuraDeclarante and
 * LePrevia need it at the start of the file. ProcuraDeclarante finds the line to examine, which
 * DeclaranteValido judges and LeDeclarante cuts. LePrevia takes the year from the first line; that
 * year and each record's type then choose the positions LinhaPrevia reads.
 */
#include "validador/LeiauteAntigo.h"

#include "model/Util.h"

namespace leiauteantigo {

QString Campo(const QString &linha, int inicio, int fim)
{
    // A start past the end gives an empty text, but an end past it only shortens the field: on a
    // line of 20 characters, 10 to 23 gives the 11 characters from 10 to 20.
    if (inicio < 1 || fim < inicio || inicio > linha.size())
        return QString();
    return linha.mid(inicio - 1, fim - inicio + 1);
}

bool EhCabecalho(const QString &linha)
{
    return linha.left(4).toUpper() == QLatin1String("ZORV");
}

QChar Tipo(const QString &linha)
{
    return linha.size() >= 9 ? linha.at(8) : QChar(u' ');
}

bool EhRegistroDados(const QString &linha)
{
    const QChar t = Tipo(linha);
    return t == u'2' || t == u'5' || t == u'8';
}

namespace {

QChar Posicao(const QString &linha, int posicao)
{
    // A missing position gives the null character, which equals no digit, so DeclaranteValido
    // refuses a line too short to hold its codes.
    return posicao >= 1 && posicao <= linha.size() ? linha.at(posicao - 1) : QChar();
}

} // namespace

QString TDeclaranteAntigo::Ni() const
{
    return TipoNi == u'1' ? Cpf : Cnpj;
}

int TDeclaranteAntigo::CodigoNatureza() const
{
    return Natureza.isDigit() ? Natureza.digitValue() : -1;
}

TDeclaranteAntigo LeDeclarante(const QString &linha)
{
    TDeclaranteAntigo d;
    d.Cnpj = Campo(linha, 10, 23);
    d.Cpf = Campo(linha, 13, 23);
    d.Marca = Campo(linha, 24, 27).toUpper();
    d.Ano = Campo(linha, 28, 31);
    d.Situacao = Posicao(linha, 33);
    d.TipoNi = Posicao(linha, 34);
    d.Natureza = Posicao(linha, 35);
    d.Depositario = Posicao(linha, 41);
    d.Nome = Campo(linha, 43, 102);
    return d;
}

bool DeclaranteValido(const QString &linha)
{
    const TDeclaranteAntigo d = LeDeclarante(linha);
    return Tipo(linha) == u'1' && d.Marca == QLatin1String("ZORV") && (d.Situacao == u'1' || d.Situacao == u'2')
        && (d.TipoNi == u'1' || d.TipoNi == u'2');
}

QString ProcuraDeclarante(const TLeLinha &le, bool &achou)
{
    achou = false;
    QString linha;
    if (le(linha) != 1)
        return QString();
    if (EhCabecalho(linha) && le(linha) != 1)
        return QString();
    for (;;) {
        const QChar t = Tipo(linha);
        // Types 2, 4 and 5 stop the search too, so `achou` does not promise a declarant record;
        // DeclaranteValido must still check the type.
        if (t == u'1' || t == u'2' || t == u'4' || t == u'5')
            break;
        if (le(linha) != 1)
            return linha;
    }
    achou = true;
    return linha;
}

QString AnoPrevia(const QString &primeiraLinha)
{
    // The header test comes first because a header may well have 2, 5 or 8 at position 9.
    if (!EhCabecalho(primeiraLinha) && EhRegistroDados(primeiraLinha))
        return QStringLiteral("    ");
    return Campo(primeiraLinha, 37, 40);
}

char Variante(const QString &anoPrevia, QChar tipo)
{
    // A space sorts before a digit, so the four-space year of a file without a header gives 'A',
    // even for type 8.
    if (anoPrevia < QLatin1String("2007"))
        return 'A';
    return tipo == u'8' ? 'C' : 'B';
}

QString TituloColuna(int coluna)
{
    static const char *const fixas[] = {"Ordem", "Tipo", "CPF/CNPJ", "Cód.", "T.Ben.", "CPF/CNPJ",
                                        "Nome/Nome Empresarial"};
    if (coluna >= 0 && coluna < 7)
        return QString::fromUtf8(fixas[coluna]);
    if (coluna >= 7 && coluna <= 45) {
        // Column 7 starts at 103, column 8 at 118, and column 45 at 673, ending at 687.
        const int inicio = 103 + 15 * (coluna - 7);
        return coluna == 7 ? QStringLiteral("Pos. %1 a %2").arg(inicio).arg(inicio + 14)
                           : QStringLiteral("%1 a %2").arg(inicio).arg(inicio + 14);
    }
    if (coluna == 46)
        return QStringLiteral("688");
    if (coluna == 47)
        return QStringLiteral("689");
    return QString();
}

QStringList LinhaPrevia(const QString &linha, const QString &anoPrevia)
{
    // Variant C moves everything after the CPF/CNPJ three positions on.
    const int d = Variante(anoPrevia, Tipo(linha)) == 'C' ? 3 : 0;
    QStringList c;
    c.reserve(QtdColunas);
    c << Campo(linha, 1, 8) << Campo(linha, 9, 9) << Campo(linha, 10, 23 + d) << Campo(linha, 24 + d, 27 + d)
      << Campo(linha, 28 + d, 28 + d);
    // A CPF has 11 digits and fills only the end of the 14-position field, so its first three
    // positions are left out.
    c << (c[4] == QLatin1String("1") ? Campo(linha, 32 + d, 42 + d) : Campo(linha, 29 + d, 42 + d));
    c << Campo(linha, 43 + d, 102 + d);
    for (int k = 0; k <= 38; ++k) {
        const int inicio = 103 + d + 15 * k;
        c << (inicio > linha.size() ? QString() : ExtraiValor(linha, inicio, 15));
    }
    c << Campo(linha, 688 + d, 688 + d) << Campo(linha, 689 + d, 689 + d);
    return c;
}

TPrevia LePrevia(const TLeLinha &le)
{
    TPrevia previa;
    int vaga = 1;
    while (vaga < 20) {
        QString linha;
        const int lida = le(linha);
        if (lida == 0)
            break;
        if (lida < 0) {
            previa.FalhaLeitura = vaga > 1;
            break;
        }
        if (EhCabecalho(linha) || !EhRegistroDados(linha)) {
            // A first line that is no data record takes a slot, leaving room for 18 records
            // instead of 19. Later lines of other types are skipped without using one.
            if (vaga == 1) {
                previa.Ano = Campo(linha, 37, 40);
                vaga = 2;
            }
            continue;
        }
        if (vaga == 1)
            previa.Ano = QStringLiteral("    ");
        previa.Linhas << LinhaPrevia(linha, previa.Ano);
        ++vaga;
    }
    return previa;
}

} // namespace leiauteantigo
