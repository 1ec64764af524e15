// The transmission library's stand-in: a local reception. It takes a
// delivery file, checks its envelope (the records' MD5 digest and CRC-32
// against the values sealed in it) and, when it accepts the file, writes the
// receipt file beside it: same name, extension "REC", lines HC, RC, [NC], VC,
// TC carrying a cumulative CRC-32 chain.
//
// Switches, section "Recepcao" of the transmission settings file
// "quorvex.ini" (the one beside this library, else the program folder's:
// ZORV_HOME, else the executable's folder when writable, else
// ~/.local/share/Zorv2014), so that every path of the
// transmission can be driven:
//   Resultado=0             the code answered (0, 2, 1004, 4896, 6200 accept;
//                           any other refuses and writes no receipt)
//   Mensagem=...            the message answered (a default per outcome)
//   DataHora=31/12/2013 23:59:58   a fixed reception time (else now)
//   Notificacao=1..8        an NC line of that kind; with it Unidade,
//                           MesesAtraso, ImpostoDeclarado, TextoMulta, Multa
//                           (centavos), Matricula, Auditor, Cargo, TipoUnidade,
//                           Vencimento, Prazo, SegundaData (yyyymmdd),
//                           Quantidade1, Quantidade2, Grupos
//   AnosBatimentoPagamentos=2011 2012, AnosBatimentoPessoaFisica=..., AnosRejeitados=...
//   CodigoControle=XXXXXXXXXX   a reception control code of its own (the
//                           signature check then refuses the receipt)
//   Espera=/a/file          the answer, its receipt written, waits until that
//                           file exists (a minute at most): a sending held
//                           in the middle
//   EsperaGravando=/a/file  half the receipt written (under its work name
//                           "<receipt>.gravando"), waits until that file
//                           exists (a minute at most): a reception held in
//                           the middle of writing the receipt
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/archive/Crc32.h"
#include "platform/envelope/Envelope.h"
#include "platform/ini/IniFile.h"
#include "platform/plugins/Recepcao.h"
#include "platform/text/Win1252.h"

namespace {

// The settings file beside this library; else the program folder's
// (ZORV_HOME, else the executable's folder when writable, else
// ~/.local/share/Zorv2014).
QString ArquivoConfiguracao()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ArquivoConfiguracao), &info) && info.dli_fname) {
        const QString proprio = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/quorvex.ini");
        if (QFileInfo(proprio).isFile())
            return proprio;
    }
    // The program folder as the program finds it.
    QString pasta = qEnvironmentVariable("ZORV_HOME");
    if (pasta.isEmpty()) {
        pasta = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        if (!QFileInfo(pasta).isWritable()) {
            const QString dados = qEnvironmentVariable("XDG_DATA_HOME");
            pasta = (dados.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : dados)
                + QStringLiteral("/Zorv2014");
        }
    }
    return pasta + QStringLiteral("/quorvex.ini");
}

void Responde(char *buffer, const QString &texto)
{
    if (!buffer)
        return;
    QByteArray b = win1252::encode(texto).left(1023);
    std::memcpy(buffer, b.constData(), static_cast<std::size_t>(b.size()));
    buffer[b.size()] = '\0';
}

QString Crc(const QString &t)
{
    return QString::number(crc::of(win1252::encode(t))).rightJustified(10, u'0');
}

bool Aceito(std::int32_t r)
{
    return r == 0 || r == 2 || r == 1004 || r == 4896 || r == 6200;
}

// Places `valor` at the 1-based position of a fixed-width line.
void Poe(QString &linha, int posicao, int largura, const QString &valor)
{
    linha.replace(posicao - 1, largura, valor.leftJustified(largura, u' ', true));
}

QString Grupo(const QString &anos)
{
    const QStringList lista = anos.split(u' ', Qt::SkipEmptyParts);
    QString g = QString::number(std::min<qsizetype>(lista.size(), 9));
    for (qsizetype i = 0; i < lista.size() && i < 9; ++i)
        g += lista.at(i).leftJustified(4, u' ', true);
    return g + u';';
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
EnviarDeclaracaoEx(void *, const char *arquivo, std::int32_t, char *mensagem, char *)
{
    const QString caminho = arquivo ? QFile::decodeName(arquivo) : QString();
    IniFile ini(ArquivoConfiguracao());
    ini.load();
    const QString secao = QStringLiteral("Recepcao");

    QFile f(caminho);
    if (caminho.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        Responde(mensagem, QStringLiteral("Arquivo não encontrado: ") + caminho);
        return 1;
    }
    const QByteArray tudo = f.readAll();
    f.close();

    envelope::Library lib;
    const std::int32_t h = lib.Abrir(1, caminho);
    const std::int32_t tamanho = lib.GetTamanhoEnvelope(h);
    if (tamanho <= 0) {
        Responde(mensagem, QStringLiteral("O arquivo não é uma declaração gravada pelo programa: não tem envelope."));
        return 5;
    }
    const QByteArray registros = tudo.left(tudo.size() - tamanho);
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(registros, QCryptographicHash::Md5).toBase64());
    const QString controle = QString::number(crc::of(registros)).rightJustified(10, u'0');
    if (lib.LeValor(h, QStringLiteral("hash_arquivo")) != hash || lib.LeValor(h, QStringLiteral("controle_vrq")) != controle) {
        Responde(mensagem, QStringLiteral("O arquivo foi alterado após a sua gravação e não pode ser recebido."));
        return 6;
    }
    const QList<QByteArray> linhas = registros.split('\n');
    const QString declarante = win1252::decode(linhas.value(2)).trimmed();
    const QString ni = declarante.section(u'|', 1, 1);

    const std::int32_t resultado = ini.readInteger(secao, QStringLiteral("Resultado"), 0);
    if (!Aceito(resultado)) {
        Responde(mensagem, ini.readString(secao, QStringLiteral("Mensagem"), QStringLiteral("Declaração rejeitada.")));
        return resultado;
    }

    QDateTime quando = QDateTime::fromString(ini.readString(secao, QStringLiteral("DataHora")),
                                             QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!quando.isValid())
        quando = QDateTime::currentDateTime();
    const QDate d = quando.date();
    const QTime t = quando.time();
    QString codigo = ini.readString(secao, QStringLiteral("CodigoControle"));
    if (codigo.isEmpty())
        codigo = QString::fromLatin1(recepcao::CodigoControle(win1252::encode(ni), controle.toLatin1(), d.day(),
                                                              d.month(), d.year(), t.hour(), t.minute(), t.second()));

    const QString ni14 = ni.leftJustified(14, u' ', true);
    QString cadeia;
    QStringList recibo;
    auto encadeia = [&](const QString &parte, const QString &linhaSemCrc) {
        cadeia += parte;
        recibo << linhaSemCrc + Crc(cadeia);
    };
    const QString hc = QStringLiteral("HC") + ni14;
    encadeia(hc, hc);
    QString rc = QStringLiteral("RC") + ni14 + d.toString(QStringLiteral("ddMMyyyy")) +
                 t.toString(QStringLiteral("hhmmss"));
    rc = rc.leftJustified(121, u' ');
    Poe(rc, 60, 10, codigo);
    encadeia(rc, rc);

    const QString tipo = ini.readString(secao, QStringLiteral("Notificacao")).trimmed();
    if (!tipo.isEmpty()) {
        QString nc = QStringLiteral("NC") + QString(274, u' ');
        auto v = [&](const char *chave, const QString &padrao) {
            return ini.readString(secao, QLatin1String(chave), padrao);
        };
        Poe(nc, 3, 7, v("Unidade", QStringLiteral("0100100")));
        Poe(nc, 10, 2, v("MesesAtraso", QStringLiteral("01")).rightJustified(2, u'0'));
        Poe(nc, 12, 15, v("ImpostoDeclarado", QStringLiteral("0")).rightJustified(15, u'0'));
        Poe(nc, 27, 50, v("TextoMulta", QStringLiteral("MULTA POR ATRASO NA ENTREGA DA DECLARACAO")));
        Poe(nc, 77, 15, v("Multa", QStringLiteral("50000")).rightJustified(15, u'0'));
        Poe(nc, 92, 1, tipo.left(1));
        Poe(nc, 93, 8, v("Matricula", QStringLiteral("12345678")));
        Poe(nc, 101, 60, v("Auditor", QStringLiteral("AUDITOR DA RECEPCAO LOCAL")));
        Poe(nc, 161, 1, v("Cargo", QStringLiteral("1")));
        Poe(nc, 162, 1, v("TipoUnidade", QStringLiteral("1")));
        Poe(nc, 177, 5, QStringLiteral("<V02>"));
        Poe(nc, 213, 8, v("Vencimento", d.addDays(30).toString(QStringLiteral("yyyyMMdd"))));
        Poe(nc, 221, 9, v("Quantidade1", QStringLiteral("0")).rightJustified(9, u'0'));
        Poe(nc, 230, 9, v("Quantidade2", QStringLiteral("0")).rightJustified(9, u'0'));
        Poe(nc, 239, 6, v("Grupos", QStringLiteral("0")).rightJustified(6, u'0'));
        Poe(nc, 261, 8, v("Prazo", d.addDays(30).toString(QStringLiteral("yyyyMMdd"))));
        Poe(nc, 269, 8, v("SegundaData", d.addDays(60).toString(QStringLiteral("yyyyMMdd"))));
        encadeia(nc, nc);
    }
    const QString vc = QStringLiteral("VC ") + Grupo(ini.readString(secao, QStringLiteral("AnosBatimentoPagamentos"))) +
                       Grupo(ini.readString(secao, QStringLiteral("AnosBatimentoPessoaFisica"))) +
                       Grupo(ini.readString(secao, QStringLiteral("AnosRejeitados")));
    encadeia(vc, vc);
    const QString tc = QStringLiteral("TC") + QString(46, u' ');
    encadeia(tc, tc);

    // The receipt is written whole under a work name, put on the disk and only
    // then given its name: a reception stopped while it writes (the process
    // killed, the disk full) leaves no receipt, never an empty or cut one that
    // would pass for a sending that ended.
    const QString arquivoRecibo = caminho.left(caminho.size() - 3) + QStringLiteral("REC");
    const QString trabalho = arquivoRecibo + QStringLiteral(".gravando");
    const QByteArray bytes = win1252::encode(recibo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QString esperaGravando = ini.readString(secao, QStringLiteral("EsperaGravando"));
    QFile r(trabalho);
    bool gravado = r.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (gravado && !esperaGravando.isEmpty()) {
        const qint64 metade = bytes.size() / 2;
        gravado = r.write(bytes.left(metade)) == metade && r.flush();
        for (int i = 0; gravado && !QFileInfo::exists(esperaGravando) && i < 6000; ++i)
            QThread::msleep(10);
        gravado = gravado && r.write(bytes.mid(metade)) == bytes.size() - metade;
    } else if (gravado) {
        gravado = r.write(bytes) == bytes.size();
    }
    gravado = gravado && r.flush() && ::fsync(r.handle()) == 0;
    r.close();
    if (!gravado || ::rename(QFile::encodeName(trabalho).constData(), QFile::encodeName(arquivoRecibo).constData()) != 0) {
        QFile::remove(trabalho);
        Responde(mensagem, QStringLiteral("Não foi possível gravar o recibo de entrega ") + arquivoRecibo);
        return 7;
    }
    const QString espera = ini.readString(secao, QStringLiteral("Espera"));
    for (int i = 0; !espera.isEmpty() && !QFileInfo::exists(espera) && i < 6000; ++i)
        QThread::msleep(10);
    Responde(mensagem, ini.readString(secao, QStringLiteral("Mensagem"),
                                      resultado == 0 ? QStringLiteral("Declaração recebida com sucesso.")
                                                     : QStringLiteral("Declaração recebida com ressalvas.")));
    return resultado;
}
