// Writes the program's manual (a Markdown text kept with the sources) as the
// PDF file installed beside the program: gera_manual <text> <pdf>.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Reads the whole Markdown text as UTF-8, lays it out in Arial 10 and prints it to an A4 portrait
// PDF with 20 mm margins. Exits with 2 on a wrong number of arguments, and with 1 when the text
// cannot be read or no PDF is there at the end.
int main(int argc, char *argv[])
{
    QGuiApplication aplicacao(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: gera_manual <texto.md> <saida.pdf>\n");
        return 2;
    }
    QFile texto(QString::fromLocal8Bit(argv[1]));
    if (!texto.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "não foi possível ler %s\n", argv[1]);
        return 1;
    }
    QTextDocument documento;
    documento.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    documento.setMarkdown(QString::fromUtf8(texto.readAll()));
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("Zorv 2014 - Manual do programa"));
    pdf.setCreator(QStringLiteral("Zorv 2014"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    documento.print(&pdf);
    // print() returns nothing, so the exit code rests on the file being there.
    return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
