// The payment-form library's stand-in: "KufaPreto" draws the payment form of
// a fine from its 17 texts (Windows-1252, zero-terminated) with QPainter and
// answers 1 when the form was drawn. Where the form goes is told beforehand
// through "KufaSaida" (a printer of the print system, or a PDF file); without
// it the form goes to the print system's default printer.
//
// Switches, section "Kufa" of "KUFA32CB.ini" beside this library (else in the
// program folder: ZORV_HOME, else the executable's folder):
//   Resultado=1     the code answered (anything but 1 draws nothing)
//   Registro=/path  a file to which every call appends its 17 texts, one a
//                   line (UTF-8), followed by a line "--"
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <cstdint>
#include <dlfcn.h>
#include <memory>

#include "platform/ini/IniFile.h"
#include "platform/text/Win1252.h"

namespace {

QString &Impressora()
{
    static QString s;
    return s;
}

QString &ArquivoPdf()
{
    static QString s;
    return s;
}

QString ArquivoConfiguracao()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ArquivoConfiguracao), &info) && info.dli_fname) {
        const QString proprio =
            QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/KUFA32CB.ini");
        if (QFileInfo(proprio).isFile())
            return proprio;
    }
    QString pasta = qEnvironmentVariable("ZORV_HOME");
    if (pasta.isEmpty())
        pasta = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return pasta + QStringLiteral("/KUFA32CB.ini");
}

// One box of the form: its number and caption on top, the value below.
void Caixa(QPainter &p, const QRectF &r, const QString &titulo, const QString &valor, bool direita = true)
{
    p.drawRect(r);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(6.5);
    p.setFont(f);
    p.drawText(r.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, titulo);
    f.setPointSizeF(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r.adjusted(4, 14, -6, -2), (direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, valor);
}

// Draws the form on a device of `dpi` dots per inch; coordinates below are
// 1/96 inch.
void Desenha(QPainter &p, int dpi, const QStringList &a)
{
    p.scale(dpi / 96.0, dpi / 96.0);
    p.setPen(QPen(Qt::black, 1));
    const qreal x = 48, y = 48, largura = 698;
    const qreal esquerda = 400, altura = 40;
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    p.setFont(f);
    p.drawRect(QRectF(x, y, esquerda, altura * 2));
    p.drawText(QRectF(x + 6, y + 4, esquerda - 12, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("DOCUMENTO DE ARRECADAÇÃO"));
    f.setPointSizeF(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(x + 6, y + 36, esquerda - 12, 40), Qt::AlignLeft | Qt::AlignVCenter, a.value(11));
    Caixa(p, QRectF(x, y + altura * 2, esquerda, altura * 2), QStringLiteral("01 Contribuinte / telefone"),
          a.value(0) + QStringLiteral("\n") + a.value(1).trimmed(), false);
    QRectF nota(x, y + altura * 4, esquerda, altura * 6);
    p.drawRect(nota);
    f.setPointSizeF(8);
    p.setFont(f);
    p.drawText(nota.adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               a.value(12) + QStringLiteral("\n\n") + a.value(14).trimmed() + QStringLiteral("\n") + a.value(15).trimmed());
    const QString titulos[10] = {QStringLiteral("02 Período de apuração"), QStringLiteral("03 CPF ou CNPJ"),
                                 QStringLiteral("04 Código da receita"),   QStringLiteral("05 Referência"),
                                 QStringLiteral("06 Vencimento"),          QStringLiteral("07 Valor principal"),
                                 QStringLiteral("08 Valor da multa"),      QStringLiteral("09 Valor dos juros"),
                                 QStringLiteral("10 Valor total"),         QStringLiteral("Data de validade")};
    const int argumento[10] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 13};
    for (int i = 0; i < 10; ++i)
        Caixa(p, QRectF(x + esquerda, y + altura * i, largura - esquerda, altura), titulos[i],
              a.value(argumento[i]).trimmed());
    f.setPointSizeF(7);
    p.setFont(f);
    p.drawText(QRectF(x, y + altura * 10 + 4, largura, 16), Qt::AlignRight,
               QStringLiteral("Vias: ") + a.value(16).trimmed());
}

} // namespace

extern "C" __attribute__((visibility("default"))) void KufaSaida(const char *impressora, const char *arquivoPdf)
{
    Impressora() = impressora ? win1252::decode(QByteArray(impressora)) : QString();
    ArquivoPdf() = arquivoPdf ? QFile::decodeName(arquivoPdf) : QString();
}

extern "C" __attribute__((visibility("default"))) std::int32_t
KufaPreto(const char *a1, const char *a2, const char *a3, const char *a4, const char *a5, const char *a6,
          const char *a7, const char *a8, const char *a9, const char *a10, const char *a11, const char *a12,
          const char *a13, const char *a14, const char *a15, const char *a16, const char *a17)
{
    const char *const brutos[17] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17};
    QStringList argumentos;
    for (const char *b : brutos)
        argumentos << (b ? win1252::decode(QByteArray(b)) : QString());

    IniFile ini(ArquivoConfiguracao());
    ini.load();
    const QString secao = QStringLiteral("Kufa");
    const QString registro = ini.readString(secao, QStringLiteral("Registro"));
    if (!registro.isEmpty()) {
        QFile r(registro);
        if (r.open(QIODevice::WriteOnly | QIODevice::Append))
            r.write((argumentos.join(u'\n') + QStringLiteral("\n--\n")).toUtf8());
    }
    const std::int32_t resultado = ini.readInteger(secao, QStringLiteral("Resultado"), 1);
    if (resultado != 1)
        return resultado;

    QPainter p;
    if (!ArquivoPdf().isEmpty()) {
        QPdfWriter pdf(ArquivoPdf());
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Documento de arrecadação"));
        if (!p.begin(&pdf))
            return 0;
        Desenha(p, pdf.resolution(), argumentos);
        return p.end() ? 1 : 0;
    }
    QPrinter impressora(QPrinter::HighResolution);
    if (!Impressora().isEmpty())
        impressora.setPrinterName(Impressora());
    impressora.setPageSize(QPageSize(QPageSize::A4));
    if (!impressora.isValid() || !p.begin(&impressora))
        return 0;
    Desenha(p, impressora.resolution(), argumentos);
    return p.end() ? 1 : 0;
}
