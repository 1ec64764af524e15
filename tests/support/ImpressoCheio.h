#pragma once
// A printed document read back against what a full declaration stored (see
// DeclaracaoCheia.h): every word inside its page and clear of every other,
// every amount whole, and every stored text the document shows at all shown
// whole (its lines joined). Each fault is one line naming the document, the
// page, the word and its box, so that it says what to mend.
#include <QRegularExpression>

#include "DeclaracaoCheia.h"
#include "PdfLido.h"

namespace testsupport {

inline QString Caixa(const PalavraPdf &p)
{
    return QStringLiteral("(x %1-%2, y %3-%4)")
        .arg(p.esquerda, 0, 'f', 1)
        .arg(p.direita, 0, 'f', 1)
        .arg(p.topo, 0, 'f', 1)
        .arg(p.base, 0, 'f', 1);
}

// A printed document: its name and the texts of its pages (in the order the
// pages draw them, blanks and line ends made single spaces) and words.
struct DocumentoLido {
    QString nome;
    QStringList paginas;
    std::vector<PalavraPdf> palavras;
};

inline DocumentoLido LeDocumento(const QString &nome, const QStringList &arquivos)
{
    DocumentoLido d{nome, {}, {}};
    for (const QString &arquivo : arquivos) {
        if (!QFile::exists(arquivo))
            continue;
        GuardaCopia(arquivo);
        const int antes = int(d.paginas.size());
        for (const QString &pagina : TextoPdfBruto(arquivo).split(u'\f'))
            d.paginas << EspacosSimples(pagina, true);
        if (!d.paginas.isEmpty() && d.paginas.last().trimmed().isEmpty())
            d.paginas.removeLast();
        for (PalavraPdf p : PalavrasPdf(arquivo)) {
            p.pagina += antes;
            d.palavras.push_back(p);
        }
    }
    return d;
}

// The faults of the words of a document: past the page's edge, over another
// word, an amount cut or run into the next.
inline QStringList FaltasDasPalavras(const DocumentoLido &d)
{
    QStringList faltas;
    const QString &doc = d.nome;
    for (const PalavraPdf &p : d.palavras)
        if (p.esquerda < -0.5 || p.topo < -0.5 || p.direita > p.larguraPagina + 0.5 || p.base > p.alturaPagina + 0.5)
            faltas << QStringLiteral("%1 page %2 (%3 x %4): \"%5\" %6 past the page's edge")
                          .arg(doc)
                          .arg(p.pagina)
                          .arg(p.larguraPagina)
                          .arg(p.alturaPagina)
                          .arg(p.texto, Caixa(p));
    // Glyph boxes touch at their edges: only a real overlap counts.
    const double folga = 0.8;
    for (size_t i = 0; i < d.palavras.size(); ++i)
        for (size_t j = i + 1; j < d.palavras.size() && d.palavras[j].pagina == d.palavras[i].pagina; ++j) {
            const PalavraPdf &a = d.palavras[i], &b = d.palavras[j];
            if (a.esquerda + folga < b.direita && b.esquerda + folga < a.direita && a.topo + folga < b.base &&
                b.topo + folga < a.base)
                faltas << QStringLiteral("%1 page %2: \"%3\" %4 over \"%5\" %6")
                              .arg(doc)
                              .arg(a.pagina)
                              .arg(a.texto, Caixa(a), b.texto, Caixa(b));
        }
    // An amount reads 1.234.567,89: groups of three after the first, two
    // decimals (none in a message's whole amount, "R$ 1.000.000"). A word of a million or more in groups that reads otherwise
    // is an amount cut ("1.199.999.99"); a decimal comma with three digits
    // after it, two amounts run together ("1,0099,00").
    static const QRegularExpression milhoes(QStringLiteral("^\\d{1,3}(\\.\\d{3}){2,}[\\d.,]*$")),
        inteiro(QStringLiteral("^\\d{1,3}(\\.\\d{3})*(,\\d{2})?$")), grudado(QStringLiteral("\\d,\\d{3}"));
    for (const PalavraPdf &p : d.palavras) {
        QString t = p.texto;
        while (!t.isEmpty() && QStringLiteral("(:;R$").contains(t.front()))
            t.remove(0, 1);
        // A comma after an amount in running text is the sentence's.
        while (!t.isEmpty() && QStringLiteral(").;:,").contains(t.back()))
            t.chop(1);
        if ((milhoes.match(t).hasMatch() && !inteiro.match(t).hasMatch()) || p.texto.contains(grudado))
            faltas << QStringLiteral("%1 page %2: amount \"%3\" %4 cut or run into another")
                          .arg(doc)
                          .arg(p.pagina)
                          .arg(p.texto, Caixa(p));
    }
    return faltas;
}

// Each stored text the document shows at all (its first word, which no
// other value shares, is on a page) is shown whole there, its lines joined.
inline QStringList FaltasDosTextos(const DocumentoLido &d, const std::vector<ValorGuardado> &guardados)
{
    QStringList faltas;
    for (const ValorGuardado &g : guardados) {
        if (g.valor)
            continue;
        const QString marca = g.texto.section(u' ', 0, 0);
        const QRegularExpression inicio(QStringLiteral("\\b") + QRegularExpression::escape(marca) + QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
        for (int n = 0; n < d.paginas.size(); ++n) {
            const QString &pagina = d.paginas.at(n);
            for (auto it = inicio.globalMatch(pagina); it.hasNext();) {
                const qsizetype onde = it.next().capturedStart();
                const QString impresso = pagina.mid(onde, g.texto.size());
                if (impresso.compare(g.texto, Qt::CaseInsensitive) == 0)
                    continue;
                qsizetype igual = 0;
                while (igual < impresso.size() && impresso.at(igual).toLower() == g.texto.at(igual).toLower())
                    ++igual;
                faltas << QStringLiteral("%1 page %2: %3.%4 (%5 characters) printed cut after \"%6\": \"%7\" instead of \"%8\"")
                              .arg(d.nome)
                              .arg(n + 1)
                              .arg(g.tabela, g.coluna)
                              .arg(g.texto.size())
                              .arg(g.texto.left(igual).right(30), pagina.mid(onde + igual, 30),
                                   g.texto.mid(igual, 30));
            }
        }
    }
    return faltas;
}

// The stored texts no document shows whole. (Amounts are left out: most
// print as totals of months or of items, not as stored.)
inline QStringList NuncaImpressos(const std::vector<DocumentoLido> &documentos,
                                  const std::vector<ValorGuardado> &guardados)
{
    QString todos;
    for (const DocumentoLido &d : documentos)
        todos += d.paginas.join(u' ').toLower() + u' ';
    QStringList faltas;
    for (const ValorGuardado &g : guardados)
        if (!g.valor && !todos.contains(g.texto.toLower()))
            faltas << QStringLiteral("%1.%2 \"%3\" printed whole by no document").arg(g.tabela, g.coluna, g.texto.left(40));
    return faltas;
}

} // namespace testsupport
