#pragma once
// A printed PDF read back as a clerk reads it: its text laid out as on the
// page (`pdftotext -layout`) and every word with its box (`pdftotext -bbox`,
// in points from the page's top-left corner), to find what is missing from
// the page and what is drawn past an edge.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <iostream>
#include <vector>
#include <gtest/gtest.h>

namespace testsupport {

inline QString SaidaPdftotext(const QStringList &argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"), argumentos);
    if (!processo.waitForFinished(60000))
        return {};
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of the file, page by page separated by form feeds.
inline QString TextoPdf(const QString &pdf)
{
    return SaidaPdftotext({QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The text in the order it was drawn (`pdftotext -raw`): the lines of a
// text wrapped inside its column follow one another.
inline QString TextoPdfBruto(const QString &pdf)
{
    return SaidaPdftotext({QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

struct PalavraPdf {
    int pagina = 0; // from 1
    QString texto;
    double esquerda = 0, topo = 0, direita = 0, base = 0;
    double larguraPagina = 0, alturaPagina = 0;
};

// Every word of the file with its box.
inline std::vector<PalavraPdf> PalavrasPdf(const QString &pdf)
{
    const QString html = SaidaPdftotext({QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression marca(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    std::vector<PalavraPdf> palavras;
    int pagina = 0;
    double largura = 0, altura = 0;
    for (auto it = marca.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++pagina;
            largura = m.captured(1).toDouble();
            altura = m.captured(2).toDouble();
            continue;
        }
        QString texto = m.captured(7);
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        palavras.push_back({pagina, texto, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                            m.captured(6).toDouble(), largura, altura});
    }
    return palavras;
}

// The words drawn past the page's edges less `margem` points on every side,
// give or take a point (each as "page N (size): word (left-right, top-bottom)"): on paper they are cut, or stand in
// the margin where the reports draw nothing.
inline QStringList ForaDaMargem(const std::vector<PalavraPdf> &palavras, double margem)
{
    QStringList fora;
    for (const PalavraPdf &p : palavras)
        if (p.esquerda < margem - 1 || p.topo < margem - 1 || p.direita > p.larguraPagina - margem + 1 ||
            p.base > p.alturaPagina - margem + 1)
            fora << QStringLiteral("page %1 (%7 x %8): %2 (%3-%4, %5-%6)")
                        .arg(p.pagina)
                        .arg(p.texto)
                        .arg(p.esquerda, 0, 'f', 1)
                        .arg(p.direita, 0, 'f', 1)
                        .arg(p.topo, 0, 'f', 1)
                        .arg(p.base, 0, 'f', 1)
                        .arg(p.larguraPagina)
                        .arg(p.alturaPagina);
    return fora;
}

// Words drawn over one another (each pair as "page N: word / word"):
// what stands in one column's box running into another's.
inline QStringList Sobrepostas(const std::vector<PalavraPdf> &palavras)
{
    QStringList sobre;
    // Glyph boxes touch at their edges: only a real overlap counts.
    const double folga = 0.8;
    for (size_t i = 0; i < palavras.size(); ++i)
        for (size_t j = i + 1; j < palavras.size() && palavras[j].pagina == palavras[i].pagina; ++j) {
            const PalavraPdf &a = palavras[i], &b = palavras[j];
            if (a.esquerda + folga < b.direita && b.esquerda + folga < a.direita && a.topo + folga < b.base &&
                b.topo + folga < a.base)
                sobre << QStringLiteral("page %1: %2 / %3").arg(a.pagina).arg(a.texto, b.texto);
        }
    return sobre;
}

// Amounts drawn against one another, read as one word ("1,0099,00"): a
// decimal comma is followed by two digits, never three.
inline QStringList Grudados(const std::vector<PalavraPdf> &palavras)
{
    static const QRegularExpression grudado(QStringLiteral("\\d,\\d{3}"));
    QStringList grudados;
    for (const PalavraPdf &p : palavras)
        if (p.texto.contains(grudado))
            grudados << QStringLiteral("page %1: %2").arg(p.pagina).arg(p.texto);
    return grudados;
}

// The text with every run of blanks made one space (with `linhas`, line
// ends too): a value printed whole reads the same whatever the columns
// around it.
inline QString EspacosSimples(QString texto, bool linhas = false)
{
    static const QRegularExpression brancos(QStringLiteral("[ \\t]+")), espacos(QStringLiteral("\\s+"));
    return texto.replace(linhas ? espacos : brancos, QStringLiteral(" "));
}

// ZORV_IMPRESSOS_COPIA names a folder that keeps a copy of each file read, to
// be looked at as pages.
inline void GuardaCopia(const QString &arquivo)
{
    if (const QString copia = qEnvironmentVariable("ZORV_IMPRESSOS_COPIA"); !copia.isEmpty()) {
        const QString destino = copia + u'/' + arquivo.section(u'/', -1);
        QFile::remove(destino);
        QFile::copy(arquivo, destino);
    }
}

// Checks a printed document (its PDF files, those that exist): every text of
// `deve` reads whole in the order the page draws its text, and no word is
// drawn past the page's edges less `margem` points, over another word, or
// against the next amount. ZORV_IMPRESSOS_TEXTO=1 shows the pages' text;
// ZORV_IMPRESSOS_COPIA names a folder that keeps a copy of each file, to be
// looked at as pages.
inline void ConfereImpresso(const QStringList &arquivos, const QStringList &deve, double margem)
{
    QString texto;
    std::vector<PalavraPdf> palavras;
    for (const QString &arquivo : arquivos) {
        if (!QFile::exists(arquivo))
            continue;
        GuardaCopia(arquivo);
        texto += TextoPdfBruto(arquivo);
        const auto p = PalavrasPdf(arquivo);
        palavras.insert(palavras.end(), p.begin(), p.end());
        if (qEnvironmentVariableIsSet("ZORV_IMPRESSOS_TEXTO"))
            std::cout << qPrintable(TextoPdf(arquivo)) << std::endl;
    }
    const QString simples = EspacosSimples(texto, true);
    QStringList faltam;
    for (const QString &valor : deve)
        if (!simples.contains(valor))
            faltam << valor;
    EXPECT_EQ(faltam.join(u'\n').toStdString(), "");
    EXPECT_EQ(ForaDaMargem(palavras, margem).join(u'\n').toStdString(), "");
    EXPECT_EQ(Sobrepostas(palavras).join(u'\n').toStdString(), "");
    EXPECT_EQ(Grudados(palavras).join(u'\n').toStdString(), "");
}

} // namespace testsupport
