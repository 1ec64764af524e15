/*
 * Gathers the free functions behind messages, folders, settings, text files, printers,
 * delivery-file headers, amounts and text clean-up. The file openers share one retry loop that
 * asks the user after a failed attempt, and line reads and writes give the window system a turn
 * after each line. Settings pass through TArquivoIni, which builds a new reader or writer per
 * call. The amount routines round on integers or decimal digits, so their results do not depend on
 * binary fractions at the rounding step.
 */
#include "model/Util.h"

#include "platform/os/WaitCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "model/Erros.h"
#include "model/NumeroRecibo.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Desktop.h"
#include "platform/os/Printers.h"
#include "platform/text/FormatSettings.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TrabalhoProprio.h"

// ===========================================================================
// Message box
// ===========================================================================

int CaixaMensagem(const QString &texto, quint8 tipo, quint16 botoes, qint32 contextoAjuda)
{
    Q_UNUSED(contextoAjuda);
    QString titulo;
    unsigned flags = 0;
    // Only type 3 asks for a yes or no. An unlisted type falls back to the "Aviso" title with the
    // information icon.
    switch (tipo) {
    case 1:
        titulo = QStringLiteral("Erro");
        flags = MessageService::IconError;
        break;
    case 2:
        titulo = QStringLiteral("Informação");
        flags = MessageService::IconInformation;
        break;
    case 3:
        titulo = QStringLiteral("Confirmação");
        flags = MessageService::IconQuestion | MessageService::YesNo;
        break;
    default:
        titulo = QStringLiteral("Aviso");
        flags = MessageService::IconInformation;
        break;
    }
    // The Substitui bit is the one part of `botoes` that counts here; other bits have no effect on
    // the box.
    if (botoes & TErro::Substitui)
        flags |= MessageService::Substitui;
    return MessageService::instance().show(texto, titulo, flags);
}

// ===========================================================================
// Program folders, settings file, text files, printers, delivery-file header,
// amounts and text routines
// ===========================================================================

namespace {

// Lets the window system handle what is pending (a repaint) between lines of
// a long file job; the user's input waits for the job's own window, which
// reads its stop button between steps. Only the main thread's loop may run
// here.
void ProcessaMensagens()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        TrabalhoProprio::Processa();
}

bool PerguntaTentarNovamente(const QString &texto)
{
    // An answer other than Yes, such as closing the box, counts as declining.
    return MessageService::instance().show(texto, QStringLiteral("Abrir Arquivo"),
                                           MessageService::IconQuestion | MessageService::YesNo)
        == MessageService::Yes;
}

QString PerguntaPadrao(const QString &nome)
{
    return QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(". Tentar Novamente?");
}

// Runs `abre` until it succeeds or the user declines the retry question.
template <class Abre>
bool AbreComNovaTentativa(Abre abre, const QString &pergunta)
{
    // There is no limit on attempts. Pending window events are handled after each attempt and
    // before the question, so the screen is up to date when the box appears.
    for (;;) {
        const bool aberto = abre();
        ProcessaMensagens();
        if (aberto)
            return true;
        if (!PerguntaTentarNovamente(pergunta))
            return false;
    }
}

const QString kEnderecoPadrao = QStringLiteral("https://www.zorv2014.example/");

} // namespace

// --- Folders and files -----------------------------------------------------

QString DiretorioPrograma()
{
    return AppPaths::programDir();
}

QString DiretorioDados()
{
    return AppPaths::dataDir();
}

QString DiretorioTemporario()
{
    return AppPaths::tempDir();
}

QString RemoveBarraFinal(const QString &texto)
{
    return AppPaths::withoutTrailingSeparators(texto);
}

QString NomeArquivoDados(const QString &caminho)
{
    // The search is case-sensitive and takes the first match. In "C:/Z/DADOS/abc.fdb" it is found
    // at 5, and adding 6 skips the word and its separator, giving "abc.fdb". Without a match the
    // first five characters are dropped instead. Either way at most 30 characters come back.
    const qsizetype pos = caminho.indexOf(QStringLiteral("DADOS"));
    if (pos < 0)
        return caminho.mid(5, 30);
    return caminho.mid(pos + 6, 30);
}

bool DiretorioExiste(const QString &caminho)
{
    return !caminho.isEmpty() && QFileInfo(caminho).isDir();
}

bool EhDisquete(QChar)
{
    // No drive is ever reported as a floppy, whatever letter is passed.
    return false;
}

void ExecutaArquivo(const QString &caminho)
{
    Desktop::instance().openPath(caminho);
}

QString EnderecoPaginaInternet()
{
    return TArquivoIni::LeValor(QStringLiteral("Geral"), QStringLiteral("EnderecoInternet"), kEnderecoPadrao);
}

bool AbrePaginaInternet(bool abrir)
{
    // Creating this file is the first condition: if the program folder cannot be written to, the
    // answer is false before a browser is looked for. The file is left empty and removed before
    // the result is decided.
    const QString marcador = AppPaths::join(DiretorioPrograma(), QStringLiteral("ZORV.HTM"));
    QFile arquivo(marcador);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    arquivo.close();
    const bool navegador = Desktop::instance().hasWebBrowser();
    QFile::remove(marcador);
    if (!navegador)
        return false;
    // With `abrir` false the function is a mere query: true means that a browser was found, and
    // nothing is opened.
    if (!abrir)
        return true;
    // The wait cursor lasts as long as this object, that is, until the page request returns.
    WaitCursor ampulheta;
    return Desktop::instance().openUrl(EnderecoPaginaInternet());
}

void AvisoDeclaracaoNaoEncontrada(int tipo)
{
    QString complemento;
    if (tipo == 0)
        complemento = QStringLiteral("CPF/CNPJ.");
    else if (tipo == 1)
        complemento = QStringLiteral("nome/nome empresarial.");
    else
        complemento = QStringLiteral("ano-calendário.");
    // The complement brings its own period: the text is filled, not formatted.
    QString texto = TErro::TextoMensagem(181);
    texto.replace(QStringLiteral("%s"), complemento);
    MessageService::instance().show(texto, QStringLiteral("Aviso"), MessageService::IconInformation);
}

QString TituloPrograma(const QString &nomeDeclaracao)
{
    if (nomeDeclaracao.isEmpty())
        return QStringLiteral("Zorv 2014 - Versão 1.2");
    return QStringLiteral("Zorv 2014 - ") + nomeDeclaracao + QStringLiteral(" - Versão 1.2");
}

QVariant ValorSeNulo(const QVariant &valor, const QVariant &padrao)
{
    // The default replaces null values only; an empty but non-null text is kept.
    return valor.isNull() ? padrao : valor;
}

void RotinaVazia()
{
}

namespace {
QString TextoTecla(int qt, Qt::KeyboardModifiers modificadores)
{
    // Ctrl and Alt combinations are commands, so their key events carry no text.
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    // Qt's codes for letters equal the upper-case ASCII codes. Key_A is 65, so without Shift 65 +
    // 32 = 97 gives "a".
    if (qt >= Qt::Key_A && qt <= Qt::Key_Z)
        return QString(QChar(modificadores & Qt::ShiftModifier ? qt : qt + 32));
    if (qt >= Qt::Key_0 && qt <= Qt::Key_9)
        return QString(QChar(qt));
    switch (qt) {
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Escape: return QString(QChar(0x1B));
    case Qt::Key_Backspace: return QString(QChar(0x08));
    default: return QString();
    }
}
} // namespace

void SimulaTecla(int tecla, unsigned shift, bool estendida)
{
    Q_UNUSED(estendida);
    const int qt = virtualkeys::toQtKey(tecla);
    // Without a GUI application there is no focus object to receive the events, and a virtual key
    // with no Qt counterpart has nothing to send.
    if (qt == Qt::Key_unknown || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
    auto envia = [&](QEvent::Type tipo, int chave, const QString &texto) {
        // The focus may move with any key (Tab does): it is asked anew each time.
        if (QObject *alvo = QGuiApplication::focusObject()) {
            // sendEvent delivers before it returns, which is why the event can live on the stack.
            QKeyEvent evento(tipo, chave, modificadores, texto);
            QCoreApplication::sendEvent(alvo, &evento);
        }
    };
    struct Modificador {
        unsigned estado;
        int chave;
        Qt::KeyboardModifier qt;
    };
    // Press order of the modifiers. The release loop walks the same table backwards, so its upper
    // index must follow the table's size.
    static const Modificador ordem[] = {
        {ssCtrl, Qt::Key_Control, Qt::ControlModifier},
        {ssShift, Qt::Key_Shift, Qt::ShiftModifier},
        {ssAlt, Qt::Key_Alt, Qt::AltModifier},
    };
    // The lambda holds `modificadores` by reference, so each event carries the state reached so
    // far. Ctrl+Shift+Tab is sent as Ctrl down, Shift down, Tab down, Tab up, Shift up, Ctrl up.
    for (const Modificador &m : ordem) {
        if (shift & m.estado) {
            modificadores |= m.qt;
            envia(QEvent::KeyPress, m.chave, QString());
        }
    }
    const QString texto = TextoTecla(qt, modificadores);
    envia(QEvent::KeyPress, qt, texto);
    envia(QEvent::KeyRelease, qt, texto);
    for (int i = 2; i >= 0; --i) {
        if (shift & ordem[i].estado) {
            modificadores &= ~Qt::KeyboardModifiers(ordem[i].qt);
            envia(QEvent::KeyRelease, ordem[i].chave, QString());
        }
    }
}

// --- Settings file ----------------------------------------------------------

QString TArquivoIni::NomeArquivo()
{
    return AppPaths::settingsFile();
}

QString TArquivoIni::LeValor(const QString &secao, const QString &chave, const QString &padrao)
{
    // The settings file is opened by name for each read, with no instance kept between calls.
    return IniFile(NomeArquivo()).readString(secao, chave, padrao);
}

void TArquivoIni::GravaValor(const QString &secao, const QString &chave, const QString &valor)
{
    IniFile(NomeArquivo()).writeString(secao, chave, valor);
}

// --- Text files with a retry question ---------------------------------------

bool CriaArquivoTexto(TextFile &arquivo, const QString &nome)
{
    return AbreComNovaTentativa([&] {
        // Folder creation is part of the attempt, so a retry repeats it. Its own result is not
        // examined: a folder that could not be made shows up as a failed rewrite.
        QDir().mkpath(QFileInfo(nome).absolutePath());
        arquivo.assign(nome);
        return arquivo.rewrite();
    }, PerguntaPadrao(nome));
}

bool AbreArquivoTexto(TextFile &arquivo, const QString &nome)
{
    return AbreComNovaTentativa([&] {
        arquivo.assign(nome);
        return arquivo.reset();
    }, PerguntaPadrao(nome));
}

bool AbreArquivoTextoLeitura(TextFile &arquivo, const QString &nome)
{
    // Opens the file exactly as AbreArquivoTexto does; the wording of the retry question is the
    // difference.
    return AbreComNovaTentativa([&] {
        arquivo.assign(nome);
        return arquivo.reset();
    }, QStringLiteral("Não foi possível abrir o arquivo.\r") + nome + QStringLiteral("\rTentar novamente?"));
}

bool AbreArquivoRegistros(TArquivoRegistros &arquivo, const QString &nome, int tamanhoRegistro, int modoArquivo)
{
    // Mode 1 writes, 2 reads and writes, and another number reads. In Qt, WriteOnly on its own
    // empties an existing file, while ReadWrite keeps its contents.
    QIODevice::OpenMode modo = QIODevice::ReadOnly;
    if (modoArquivo == 1)
        modo = QIODevice::WriteOnly;
    else if (modoArquivo == 2)
        modo = QIODevice::ReadWrite;
    return AbreComNovaTentativa([&] {
        // A QFile must be closed before it gets a new name and is opened again, which also covers
        // a caller that reuses the same object.
        arquivo.Arquivo.close();
        arquivo.Arquivo.setFileName(nome);
        arquivo.TamanhoRegistro = tamanhoRegistro;
        return arquivo.Arquivo.open(modo);
    }, PerguntaPadrao(nome));
}

bool GravaLinha(TextFile &arquivo, const QString &texto)
{
    const bool ok = arquivo.writeLine(texto);
    ProcessaMensagens();
    return ok;
}

bool LeLinha(TextFile &arquivo, QString &texto)
{
    const bool ok = arquivo.readLine(texto);
    ProcessaMensagens();
    return ok;
}

bool FimDeArquivo(TextFile &arquivo, bool &falhou)
{
    // A failed test is reported as the end of the file, so a reading loop stops instead of
    // spinning. `falhou` is only ever set to true: the caller must start it at false and look at
    // it after the loop to tell an error from a normal end.
    bool ok = true;
    const bool fim = arquivo.atEnd(&ok);
    if (ok)
        return fim;
    falhou = true;
    MessageService::instance().show(QStringLiteral("Erro de acesso ao arquivo"), QStringLiteral("Fim de arquivo"),
                                    MessageService::IconError);
    return true;
}

// --- Printers -----------------------------------------------------------------

QString ImpressoraPadrao()
{
    return Printers::instance().defaultPrinter();
}

QString AbreImpressora()
{
    return Printers::instance().currentPrinter();
}

void InfoImpressora(TInfoImpressora &info)
{
    const Printers &impressoras = Printers::instance();
    info.NomeImpressora = AbreImpressora();
    info.Indice = impressoras.currentIndex();
    // Availability is asked for the current printer, which need not be the default one.
    info.Status = impressoras.isAvailable(info.NomeImpressora) ? 0 : StatusImpressoraIndisponivel;
    info.TamanhoPapel = impressoras.paperSize(info.NomeImpressora);
}

bool ImpressoraIndisponivel()
{
    TInfoImpressora info;
    InfoImpressora(info);
    return info.Status == StatusImpressoraIndisponivel;
}

int TamanhoPapelRelatorio(int tamanhoPapel)
{
    // Sizes 2 to 14 and 24 to 26 pass unchanged and the rest become 1: 9 stays 9, while 15 gives
    // 1.
    if ((tamanhoPapel >= 2 && tamanhoPapel <= 14) || (tamanhoPapel >= 24 && tamanhoPapel <= 26))
        return tamanhoPapel;
    return 1;
}

void AplicaConfigImpressora(TConfigImpressoraRelatorio &config)
{
    TInfoImpressora info;
    InfoImpressora(info);
    config.IndiceImpressora = info.Indice;
    config.TamanhoPapel = TamanhoPapelRelatorio(info.TamanhoPapel);
}

// --- Delivery files -----------------------------------------------------------

void LeDadosRecibo(TCabecalhoDeclaracao &cabecalho, const QString &nomeArquivo, QString &resultado)
{
    TextFile arquivo(nomeArquivo);
    // Failures are raised as TextFileError rather than put to the user as a retry question.
    // `cabecalho` may then be partly filled, and `resultado` is not set.
    if (!arquivo.reset())
        throw TextFileError(nomeArquivo + QStringLiteral(": ") + arquivo.errorString());
    // Running out of lines raises as well, so a file with fewer than three records never gets past
    // this helper.
    auto leLinha = [&](QString &linha) {
        if (!arquivo.readLine(linha))
            throw TextFileError(nomeArquivo + QStringLiteral(": ") + arquivo.errorString());
    };

    QString linha;
    leLinha(linha);
    // The year sits at a fixed position, characters 11 to 14 of the first record, while the type
    // is taken from the fourth field between bars. A missing fourth field gives "R".
    cabecalho.Ano = linha.mid(10, 4).toInt();
    const QStringList cabecalhoCampos = linha.split(u'|');
    cabecalho.Tipo = (cabecalhoCampos.size() > 3 && cabecalhoCampos.at(3).startsWith(u'N')) ? QStringLiteral("O")
                                                                                          : QStringLiteral("R");
    leLinha(linha); // second record: not needed here
    leLinha(linha);
    cabecalho.TipoDeclarante = linha.startsWith(QStringLiteral("DECPJ")) ? 2 : 1;
    const QStringList declarante = linha.split(u'|');
    // value() returns an empty text for an absent field, so a short record leaves the number or
    // name empty instead of failing.
    cabecalho.Ni = declarante.value(1);
    cabecalho.Nome = declarante.value(2);

    // Cleared first, so a file without a usable control line does not keep the number of an
    // earlier reading.
    cabecalho.NumeroControle.clear();
    while (!arquivo.atEnd()) {
        leLinha(linha);
        if (!linha.contains(QStringLiteral("controle_vrq")))
            continue;
        // Takes what follows the first quote and drops the last three characters. A line ending in
        // ="1234567890"/> leaves 1234567890, exactly ten characters, to which the check digits are
        // appended. Another length, or no check digits from CalculaDV, leaves the number empty.
        // Only the first matching line is considered.
        const qsizetype aspas = linha.indexOf(u'"');
        QString controle = linha.mid(aspas + 1);
        controle.chop(3);
        if (controle.size() == 10) {
            const QString digitos = TNumeroRecibo::CalculaDV(controle);
            if (!digitos.isEmpty())
                cabecalho.NumeroControle = controle + digitos;
        }
        break;
    }
    arquivo.close();
    resultado = QStringLiteral("OK");
}

// --- Amounts and tax ------------------------------------------------------------

QString ExtraiValor(const QString &linha, int inicio, int quantidade)
{
    // `inicio` counts from 1, and lower values are treated as 1. The cap of 15 characters keeps
    // the number well within 64 bits.
    const QString trecho = linha.mid(std::max(inicio, 1) - 1, std::clamp(quantidade, 0, 15));
    // Text with a non-digit is returned as it was cut, without a decimal separator, so the caller
    // may get back something that is not an amount.
    if (trecho.isEmpty() || !SomenteDigitos(trecho))
        return trecho;
    bool ok = false;
    const qint64 centavos = trecho.toLongLong(&ok);
    if (!ok)
        return QString();
    // The digits are cents: 12345 becomes 123 and 45 around the separator, and 5 becomes 0 and 05.
    return QString::number(centavos / 100) + FormatSettings::global().DecimalSeparator
        + QStringLiteral("%1").arg(centavos % 100, 2, 10, QChar(u'0'));
}

double SomaArredondada(int precisao, int decimais, double a, double b)
{
    const double soma = a + b;
    if (!std::isfinite(soma) || precisao < 1 || decimais < 0)
        throw std::runtime_error("Erro na totalização dos valores.");
    // The exact decimal digits of the binary value, then one rounding, half away
    // from zero, at whichever comes first: the precision's last significant
    // digit or the last decimal.
    char exato[512];
    // The largest double has 309 integer digits, so with the point and 80 decimals it fits the
    // buffer. Working from the stored value matters: a sum displayed as 2.675 is held as
    // 2.67499..., and so rounds to 2.67.
    std::snprintf(exato, sizeof exato, "%.80f", std::fabs(soma));
    QByteArray digitos(exato);
    const qsizetype ponto = digitos.indexOf('.');
    const qsizetype inteiros = ponto;
    digitos.remove(ponto, 1);
    qsizetype primeiro = 0;
    while (primeiro < digitos.size() && digitos.at(primeiro) == '0')
        ++primeiro;
    // `corte` is the number of digits kept, counted without the point. For 0.125 with precision 15
    // and 2 decimals the digits are 0125, so it is min(1 + 15, 1 + 2) = 3. That keeps 012, and the
    // 5 that follows raises it to 013, or 0.13.
    const qsizetype corte = std::min<qsizetype>(primeiro + precisao, inteiros + decimais);
    const bool sobe = corte < digitos.size() && digitos.at(corte) >= '5';
    QByteArray mantidos = digitos.left(corte);
    qsizetype inteirosMantidos = inteiros;
    if (sobe) {
        qsizetype i = mantidos.size() - 1;
        // Nines turn to zero while the carry moves left. If it passes the first digit, the number
        // gains an integer place: 999 with one integer digit becomes 1000 with two, that is 10.00.
        while (i >= 0 && mantidos.at(i) == '9') {
            mantidos[i] = '0';
            --i;
        }
        if (i >= 0) {
            mantidos[i] = char(mantidos.at(i) + 1);
        } else {
            mantidos.prepend('1');
            ++inteirosMantidos;
        }
    }
    // When the precision runs out inside the integer part, zeros restore its size: 12345.6 at
    // precision 3 keeps 123 and becomes 12300.
    if (mantidos.size() < inteirosMantidos)
        mantidos.append(QByteArray(inteirosMantidos - mantidos.size(), '0'));
    // The added zero leaves a digit after the point even when no decimals are kept.
    const QByteArray texto = mantidos.left(inteirosMantidos) + '.' + mantidos.mid(inteirosMantidos) + '0';
    char *fim = nullptr;
    const double valor = std::strtod(texto.constData(), &fim);
    if (!fim || *fim != '\0' || !std::isfinite(valor))
        throw std::runtime_error("Erro na totalização dos valores.");
    // Rounding was done on the absolute value, so the sign returns here and negative sums round
    // away from zero too.
    return soma < 0 ? -valor : valor;
}

std::int64_t ImpostoTabelaProgressiva(const QString &ano, std::int64_t baseMensal)
{
    struct Faixa {
        std::int64_t ate;       // ten-thousandths; -1 above the last limit
        std::int64_t aliquota;  // tenths of a percent
        std::int64_t deducao;   // ten-thousandths
    };
    // Rows must stay in ascending order of limit and end with the -1 row, which is what stops the
    // search below.
    static const Faixa tabela2013[] = {
        {17107800, 0, 0}, {25639100, 75, 1283100}, {34185900, 150, 3206000}, {42715900, 225, 5770000},
        {-1, 275, 7905800},
    };
    static const Faixa tabela2014[] = {
        {17877700, 0, 0}, {26792900, 75, 1340800}, {35724300, 150, 3350300}, {44638100, 225, 6029600},
        {-1, 275, 8261500},
    };
    // Only these two years have a table; for another year the tax is 0.
    const Faixa *tabela = nullptr;
    if (ano == QStringLiteral("2013"))
        tabela = tabela2013;
    else if (ano == QStringLiteral("2014"))
        tabela = tabela2014;
    else
        return 0;
    const Faixa *faixa = tabela;
    // The comparison is strict, so a base equal to a limit stays in the lower band.
    while (faixa->ate >= 0 && baseMensal > faixa->ate)
        ++faixa;
    if (faixa->aliquota == 0)
        return 0;
    // base × rate is in ten-millionths; rounded to cents, halves to even.
    const std::int64_t produto = baseMensal * faixa->aliquota;
    std::int64_t centavos = produto / 100000;
    const std::int64_t resto = produto % 100000;
    if (resto > 50000 || (resto == 50000 && (centavos % 2) != 0))
        ++centavos;
    // In 2014 a base of 3000.00 is 30000000 and falls in the 15% band. The product 4500000000
    // gives 45000 cents, and 4500000 - 3350300 = 1149700, or 114.97. Multiplying by 100 brings
    // cents back to ten-thousandths, the unit of the deduction.
    const std::int64_t imposto = centavos * 100 - faixa->deducao;
    return imposto > 0 ? imposto : 0;
}

// --- Text routines ------------------------------------------------------------

const QStringList NomesPeriodos = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),    QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
    QStringLiteral("13º"),
};

int ContaPalavras(const QString &texto)
{
    // Only the space separates words. Repeated spaces count once, and a tab stays inside its word.
    return int(texto.split(u' ', Qt::SkipEmptyParts).size());
}

QString ObtemPalavra(const QString &texto, int n)
{
    // Splits as ContaPalavras does, so n runs from 1 to that count; outside it the result is
    // empty. In "ANA  DE SOUZA" word 2 is "DE".
    const QStringList palavras = texto.split(u' ', Qt::SkipEmptyParts);
    if (n < 1 || n > palavras.size())
        return QString();
    return palavras.at(n - 1).trimmed();
}

QString PalavraCapitalizada(const QString &texto, int n)
{
    QString palavra = ObtemPalavra(texto, n).toLower();
    // Two-letter words stay in lower case, which suits the particles of names: "MARIA DE SOUZA"
    // yields "Maria", "de" and "Souza". Longer particles are capitalized, as in "Das".
    if (!palavra.isEmpty() && palavra.size() != 2)
        palavra[0] = palavra.at(0).toUpper();
    return palavra;
}

bool ContemDigito(const QString &texto, bool vazioConta)
{
    // An empty text has no digit to find, so the caller decides what it counts as.
    if (texto.isEmpty())
        return vazioConta;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

bool SomenteDigitos(const QString &texto)
{
    // Empty text passes, here and in the next two tests, so a caller that needs content must check
    // for it separately, as ExtraiValor does.
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool SomenteDigitosSeparadores(const QString &texto)
{
    for (QChar c : texto)
        if ((c < u'0' || c > u'9') && c != u'-' && c != u'.' && c != u'/')
            return false;
    return true;
}

bool SomenteZeros(const QString &texto)
{
    for (QChar c : texto)
        if (c != u'0')
            return false;
    return true;
}

QString NumeroComZeros(std::int64_t numero, int largura)
{
    // The lowest 64-bit value has no positive counterpart, so the sign is removed in unsigned
    // arithmetic. The width applies to the digits alone: -5 at width 3 gives "-005".
    const QString digitos = QString::number(numero < 0 ? -static_cast<quint64>(numero) : quint64(numero));
    return (numero < 0 ? QStringLiteral("-") : QString()) + digitos.rightJustified(largura, u'0');
}

QString CompletaZeros(const QString &texto, int tamanho)
{
    return texto.trimmed().rightJustified(tamanho, u'0');
}

QString ZerosAEsquerda(const QString &texto, int tamanho)
{
    const QString limpo = texto.trimmed();
    // Text already longer than `tamanho` is returned whole, because a negative count of zeros is
    // raised to 0.
    return QString(std::max<qsizetype>(0, tamanho - limpo.size()), u'0') + limpo;
}

QString CompletaTexto(const QString &texto, int largura, QChar preenchimento, bool aEsquerda)
{
    const QString completo = aEsquerda ? texto.rightJustified(largura, preenchimento)
                                       : texto.leftJustified(largura, preenchimento);
    // The result is cut to the width from the right even when padding goes on the left: "ABCDE" at
    // width 3 gives "ABC". A negative width gives an empty text.
    return completo.left(std::max(largura, 0));
}

QString TextoAteDelimitador(const QString &texto, QChar delimitador)
{
    const qsizetype pos = texto.lastIndexOf(delimitador);
    // The last delimiter is kept: "C:/A/B.TXT" with "/" gives "C:/A/". Without one, both this
    // function and the next return the whole text.
    return pos < 0 ? texto : texto.left(pos + 1);
}

QString TextoAposDelimitador(const QString &texto, QChar delimitador)
{
    return texto.mid(texto.lastIndexOf(delimitador) + 1);
}

QString NormalizaNome(const QString &texto, bool apostrofoPorTipoRelatorio, int tipoRelatorio)
{
    static const QString deA = QStringLiteral("ÀÁÂÃàáâã");
    static const QString deE = QStringLiteral("ÉÊéê");
    static const QString deO = QStringLiteral("ÓÔÕóôõ");
    static const QString deU = QStringLiteral("ÚÜúü");
    // An apostrophe becomes a space only when the caller asks for it and the report type is
    // neither 1 nor between 3 and 9.
    const bool mantemApostrofo = tipoRelatorio == 1 || (tipoRelatorio >= 3 && tipoRelatorio <= 9);
    QString saida;
    saida.reserve(texto.size());
    for (QChar c : texto.trimmed()) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (deA.contains(c))
            c = u'A';
        else if (c == u'Ç' || c == u'ç')
            c = u'C';
        else if (deE.contains(c))
            c = u'E';
        else if (c == u'Í' || c == u'í')
            c = u'I';
        else if (deO.contains(c))
            c = u'O';
        else if (deU.contains(c))
            c = u'U';
        else if (c == u'\'' && apostrofoPorTipoRelatorio && !mantemApostrofo)
            c = u' ';
        // Tested after the replacements, so a space that came from an apostrophe also merges with
        // its neighbour: "D' AVILA" becomes "D AVILA".
        if (c == u' ' && saida.endsWith(u' '))
            continue;
        saida.append(c);
    }
    return saida;
}

QString NormalizaTexto(QString &texto)
{
    // Changes the caller's text in place and also returns it. Characters are replaced one for one,
    // so the length is preserved, and neither trimming nor merging of spaces takes place. ASCII
    // other than lower-case letters is kept, while non-ASCII characters outside the listed ranges
    // become spaces.
    for (QChar &c : texto) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (u < 128)
            continue;
        else if ((u >= 0xC0 && u <= 0xC5) || (u >= 0xE0 && u <= 0xE5))
            c = u'A';
        else if (u == 0xC7 || u == 0xE7)
            c = u'C';
        else if ((u >= 0xC8 && u <= 0xCB) || (u >= 0xE8 && u <= 0xEB))
            c = u'E';
        else if ((u >= 0xCC && u <= 0xCF) || (u >= 0xEC && u <= 0xEF))
            c = u'I';
        else if (u == 0xD1 || u == 0xF1)
            c = u'N';
        else if ((u >= 0xD2 && u <= 0xD6) || (u >= 0xF2 && u <= 0xF6))
            c = u'O';
        else if ((u >= 0xD9 && u <= 0xDC) || (u >= 0xF9 && u <= 0xFC))
            c = u'U';
        else if (u == 0xDD || u == 0xFD || u == 0xFF || u == 0x178)
            c = u'Y';
        else
            c = u' ';
    }
    return texto;
}

void SeparaPalavrasNome(const QString &texto, QStringList &lista, bool semParticulas)
{
    static const QString separadores = QStringLiteral(" ',-./:;");
    static const QStringList particulas = {QStringLiteral("DE"), QStringLiteral("DA"), QStringLiteral("DO"),
                                           QStringLiteral("DAS"), QStringLiteral("DOS"), QStringLiteral("EM")};
    lista.clear();
    QString palavra;
    // Ends the current word. Adjacent separators find it empty and add nothing, and particles are
    // compared without regard to case.
    auto fecha = [&] {
        if (palavra.isEmpty())
            return;
        if (!semParticulas || !particulas.contains(palavra, Qt::CaseInsensitive))
            lista.append(palavra);
        palavra.clear();
    };
    for (QChar c : texto) {
        if (separadores.contains(c))
            fecha();
        else
            palavra.append(c);
    }
    // Text seldom ends in a separator, so the last word has to be closed here. Without particles,
    // "MARIA DA SILVA-LIMA" gives MARIA, SILVA and LIMA.
    fecha();
}
