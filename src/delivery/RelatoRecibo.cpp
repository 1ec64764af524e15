/*
 * Decides whether a delivery file and the receipt beside it belong together, and gathers the texts
 * and totals the printed receipt shows. Confere drives the work: it derives both paths, compares
 * the declaration's computed hash with the stored one, reads the declaration and then the receipt.
 * The order matters, since LeRecibo compares against the declarant's NI and the control value that
 * LeDeclaracao leaves in the members. The outcome stays in SituacaoRecibo, which MensagemSituacao
 * turns into words. EstadoArquivo is a separate path that judges the receipt file alone, without
 * the declaration or the signature library.
 */
#include "delivery/RelatoRecibo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/Contribuinte.h"
#include "model/Dll.h"
#include "model/NumeroRecibo.h"
#include "model/md5dll.h"
#include "platform/archive/Crc32.h"
#include "platform/envelope/Envelope.h"
#include "platform/os/AppPaths.h"
#include "platform/text/TextFile.h"
#include "platform/text/Win1252.h"

namespace {

// Splits the path because findNoCase takes the folder and the file name apart. EstadoArquivo
// treats an empty result as an absent file.
QString Encontra(const QString &caminho)
{
    const QFileInfo fi(caminho);
    return AppPaths::findNoCase(fi.absolutePath(), fi.fileName());
}

// A line with too few fields yields an empty text here instead of an index out of range, so short
// records need no length check at the callers.
QString Campo(const QStringList &campos, int n)
{
    return campos.value(n);
}

// Amounts are whole centavos without a separator: "123456" stands for 1.234,56. Text that is not
// an integer counts as 0, so an empty month adds nothing to a total; a caller that must tell the
// two apart passes `ok`.
std::int64_t Centavos(const QString &campo, bool *ok = nullptr)
{
    bool valido = false;
    const std::int64_t v = campo.trimmed().toLongLong(&valido);
    if (ok)
        *ok = valido;
    return valido ? v : 0;
}

// Takes its argument by value because FormataCpf rewrites the text in place; the caller's
// unformatted NI stays as it was for later comparisons.
QString Cpf(QString ni)
{
    TCpf::FormataCpf(ni);
    return ni;
}

QString Cnpj(QString ni)
{
    TCnpj::FormataCnpj(ni);
    return ni;
}

// Puts a hyphen after the fifth character: "987654321" becomes "98765-4321". An empty number stays
// empty, so no lone hyphen is printed.
QString Telefone(const QString &t)
{
    return t.isEmpty() ? QString() : t.left(5) + u'-' + t.mid(5, 4);
}

// The receipt as the reception writes it: every line ended by CR LF, the HC
// line first, the TC line (58 characters: its text and its CRC) last, and at
// most the NC and VC lines between. A cut file, line ends of another kind or
// a second receipt written after the first are damage, whatever the CRC
// chain of the lines read would say.
bool ReciboInteiro(const QByteArray &b)
{
    // A file cut in the middle of its last line fails here for want of the final CR LF. The size
    // limit works together with BytesRecibo, which reads one byte beyond it.
    if (b.size() > 64 * 1024 || !b.endsWith("\r\n"))
        return false;
    // CR and LF are accepted only as a pair, in both directions. This lets the split below cut on
    // LF alone and still find the real lines.
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\n' && (i == 0 || b[i - 1] != '\r'))
            return false;
        if (b[i] == '\r' && (i + 1 >= b.size() || b[i + 1] != '\n'))
            return false;
    }
    // Dropping the final CR LF first avoids an empty last element. The lines before the last still
    // carry their CR, which the loop removes before it measures them.
    const QList<QByteArray> linhas = b.chopped(2).split('\n');
    if (linhas.size() < 3 || linhas.size() > 5)
        return false;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].endsWith('\r') ? linhas[i].chopped(1) : linhas[i];
        const bool primeira = i == 0, ultima = i == linhas.size() - 1;
        // The inequality works both ways: the first line must start with HC and no other may, and
        // likewise TC for the last. A second receipt appended to the first therefore fails at its
        // own HC line or at the earlier TC line.
        if (linha.startsWith("HC") != primeira || linha.startsWith("TC") != ultima)
            return false;
        if (ultima && linha.size() != 58)
            return false;
    }
    return true;
}

// Reads one byte more than the 64 KB limit, so that a larger file is seen as too large instead of
// being judged by its first part. `aberto` separates a file that could not be opened from an empty
// one, as both return no bytes.
QByteArray BytesRecibo(const QString &caminho, bool *aberto = nullptr)
{
    QFile f(caminho);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (aberto)
        *aberto = ok;
    return ok ? f.read(64 * 1024 + 1) : QByteArray();
}

// A file that cannot be opened gives no bytes, which fails the test of the final CR LF and so
// counts as not whole.
bool ReciboInteiro(const QString &caminho)
{
    return ReciboInteiro(BytesRecibo(caminho));
}

// Rearranges "20200305" into "05/03/2020". The length is the sole check: a text of another length
// gives an empty date, and the characters are not tested as digits.
QString DataDeYmd(const QString &ymd)
{
    return ymd.size() == 8 ? ymd.mid(6, 2) + u'/' + ymd.mid(4, 2) + u'/' + ymd.left(4) : QString();
}

} // namespace

// Replaces the last three characters, so the entry must end in a three-letter extension: "abc.DEC"
// leads to "abc.REC".
QString TFoRelatoRecibo::CaminhoRecibo(const QString &entrada)
{
    return Encontra(entrada.left(entrada.size() - 3) + QStringLiteral("REC"));
}

// Goes through the receipt's name, so an entry ending in either extension leads to the same
// declaration: "abc.REC" loses four characters and becomes "abc.DEC".
QString TFoRelatoRecibo::CaminhoDeclaracao(const QString &entrada)
{
    const QString recibo = entrada.left(entrada.size() - 3) + QStringLiteral("REC");
    return Encontra(recibo.left(recibo.size() - 4) + QStringLiteral(".DEC"));
}

// Judges the structure first and the CRC chain second, because the chain takes its lines by
// position. Inteiro says nothing about whether the receipt matches the declaration; that is for
// Confere.
TFoRelatoRecibo::TArquivoRecibo TFoRelatoRecibo::EstadoArquivo(const QString &caminhoRecibo)
{
    const QString caminho = Encontra(caminhoRecibo);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return TArquivoRecibo::Ausente;
    bool aberto = false;
    const QByteArray b = BytesRecibo(caminho, &aberto);
    // Must come before the structure test, which an empty file also fails; otherwise it would be
    // reported as Incompleto. A file that could not be opened does fall through to Incompleto.
    if (aberto && b.isEmpty())
        return TArquivoRecibo::Vazio;
    if (!ReciboInteiro(b))
        return TArquivoRecibo::Incompleto;
    // The lines in order: HC, RC, [NC], VC, TC; the chain covers an NC line
    // whatever its kind.
    const QStringList linhas = win1252::decode(b.chopped(2)).split(QStringLiteral("\r\n"));
    const bool comAviso = linhas.value(2).startsWith(QStringLiteral("NC"));
    // A temporary object, needed because ConfereCrc reads the Notificacao flag to know whether the
    // third line belongs to the chain. The flag is set for each kind of NC line, which is enough
    // for this purpose.
    TFoRelatoRecibo leitor;
    leitor.Notificacao = comAviso;
    const QString vc = linhas.value(comAviso ? 3 : 2);
    // In a receipt of three lines the TC line stands where VC is expected, so the prefix test
    // refuses it before the chain is computed.
    const bool cadeia = vc.startsWith(QStringLiteral("VC")) &&
                        leitor.ConfereCrc(linhas.value(0), linhas.value(1), linhas.value(2), linhas.constLast(), vc);
    return cadeia ? TArquivoRecibo::Inteiro : TArquivoRecibo::Incompleto;
}

QString TFoRelatoRecibo::MensagemArquivo(TArquivoRecibo estado, const QString &caminhoRecibo)
{
    const QString nome = QDir::toNativeSeparators(caminhoRecibo);
    switch (estado) {
    case TArquivoRecibo::Vazio:
        return QStringLiteral("O recibo de entrega %1 está vazio: a transmissão foi interrompida antes de gravá-lo, e "
                              "a declaração não consta como transmitida. Transmita a declaração novamente.")
            .arg(nome);
    case TArquivoRecibo::Incompleto:
        return QStringLiteral("O recibo de entrega %1 está incompleto ou danificado: a declaração não consta como "
                              "transmitida. Transmita a declaração novamente.")
            .arg(nome);
    // States other than the two above, Ausente among them, have no message here and give an empty
    // text.
    default:
        return {};
    }
}

QString TFoRelatoRecibo::MensagemSituacao(quint8 situacao)
{
    switch (situacao) {
    case ReciboCorrompido:
        return QStringLiteral("As informações do recibo de entrega foram corrompidas após a sua gravação. O recibo não será impresso.");
    // An altered declaration and a receipt of another delivery share one message: in both cases
    // the pair does not match, though SituacaoRecibo keeps them apart.
    case DeclaracaoAlterada:
    case OutroDeclarante:
        return QStringLiteral("As informações do recibo de entrega não correspondem à declaração selecionada. O recibo não será impresso.");
    case SemBibliotecaAssinatura:
        return QStringLiteral("Não foi possível carregar uma biblioteca do sistema, reinicialize a máquina. Se o problema persistir, reinstale o programa.");
    case ReciboInexistente:
        return QStringLiteral("O recibo de entrega desta declaração não foi encontrado. O recibo não será impresso.");
    default:
        return {};
    }
}

// Returns the same value it leaves in SituacaoRecibo. Each failure returns at once, so the
// reception texts are filled in only when the receipt itself has been read and accepted up to that
// point.
quint8 TFoRelatoRecibo::Confere(const QString &entrada)
{
    SituacaoRecibo = ReciboValido;
    Notificacao = Intimacao = false;
    const QString recibo = CaminhoRecibo(entrada);
    const QString declaracao = CaminhoDeclaracao(entrada);
    // A missing receipt is a missing receipt, told apart from a damaged one.
    if (!QFileInfo(recibo).isFile()) {
        SituacaoRecibo = ReciboInexistente;
        return SituacaoRecibo;
    }
    const QString calculado = CalculaHashDeclaracao(declaracao);
    const QString armazenado = LeHashDeclaracao(declaracao);
    // Runs before the hash verdict, so the declarant's data and the totals are read even for a
    // declaration that is then refused.
    LeDeclaracao(declaracao);
    // The two error texts are tested by name because the hash functions report failure through
    // their return value; neither may pass as a hash.
    if (!HashConfere(calculado, armazenado) || calculado == QStringLiteral("Erro no Calculo!") ||
        armazenado == QStringLiteral("Erro de leitura!")) {
        SituacaoRecibo = DeclaracaoAlterada;
        return SituacaoRecibo;
    }
    LeRecibo(recibo);
    return SituacaoRecibo;
}

// The envelope is opened just to learn its size, which the partial MD5 takes as a parameter; a
// size of zero or less is passed as 0. The digest goes through DigestoParaTexto before the base64
// step, and the stored value must have the same form to match.
QString TFoRelatoRecibo::CalculaHashDeclaracao(const QString &caminho)
{
    if (!QFileInfo(caminho).isFile())
        return QStringLiteral("Erro no Calculo!");
    envelope::Library &lib = envelope::Library::instance();
    const std::int32_t h = lib.Abrir(1, caminho);
    std::int32_t tamanho = lib.GetTamanhoEnvelope(h);
    lib.Fechar(h);
    if (tamanho <= 0)
        tamanho = 0;
    md5dll::TDigesto digesto{};
    md5dll::MD5ArquivoParcial(caminho, tamanho, digesto);
    return QString::fromLatin1(win1252::encode(md5dll::DigestoParaTexto(digesto)).toBase64());
}

// Skips the first line and searches from the second for the one holding the stored hash. The value
// runs from after the first quotation mark to three characters before the end, which leaves out
// the closing quote and the two characters after it.
QString TFoRelatoRecibo::LeHashDeclaracao(const QString &caminho)
{
    TextFile f(caminho);
    if (!f.reset())
        return QStringLiteral("Erro de leitura!");
    QString linha;
    if (!f.readLine(linha))
        return QStringLiteral("Erro de leitura!");
    while (!f.atEnd()) {
        if (!f.readLine(linha))
            return QStringLiteral("Erro de leitura!");
        if (linha.contains(QStringLiteral("id valor=")))
            break;
    }
    const qsizetype aspas = linha.indexOf(u'"');
    QString r = linha.mid(aspas + 1);
    r.chop(3);
    return r;
}

// Works on the Windows-1252 bytes, the encoding the receipt is decoded from, so accented letters
// count as one byte. The value is decimal, padded to ten digits, the most a 32-bit number needs:
// 12345 gives "0000012345".
QString TFoRelatoRecibo::Crc(const QString &texto)
{
    return QString::number(crc::of(win1252::encode(texto))).rightJustified(10, u'0');
}

// Each CRC covers the text of all lines so far, without the earlier CRCs, so a change in one line
// breaks its own check and the later ones. The caller must set Notificacao or Intimacao first when
// `terceira` is an NC line; otherwise that line is left out of the chain.
bool TFoRelatoRecibo::ConfereCrc(const QString &hc, const QString &rc, const QString &terceira, const QString &tc,
                                 const QString &vc) const
{
    QString t = hc.left(16);
    if (Crc(t) != hc.mid(16, 10))
        return false;
    t += rc.left(121);
    // Compares with the whole rest of the line, so an RC line must have exactly 131 characters:
    // 121 of text and ten of CRC.
    if (Crc(t) != rc.mid(121))
        return false;
    if (Notificacao || Intimacao) {
        t += terceira.left(terceira.size() - 10);
        if (terceira.size() < 10 || Crc(t) != terceira.right(10))
            return false;
    }
    // Also catches a receipt without a VC line, for which LeRecibo passes an empty text.
    if (vc.size() < 10)
        return false;
    t += vc.left(vc.size() - 10);
    if (Crc(t) != vc.right(10))
        return false;
    t += tc.left(48);
    return Crc(t) == tc.mid(48, 10);
}

// Reads three lists, each a one-digit count, that many four-character years and a separator.
// "VC;220192020;0;12018" gives 2019 and 2020 for the first list, none for the second and 2018 for
// the third. A count that is missing or not a digit returns false; the years themselves are not
// checked.
bool TFoRelatoRecibo::LePendencias(const QString &vc)
{
    QStringList *listas[3] = {&AnosBatimentoPagamentos, &AnosBatimentoPessoaFisica, &AnosRejeitados};
    qsizetype p = 3; // after "VC" and the unread character
    for (QStringList *lista : listas) {
        lista->clear();
        if (p >= vc.size() || !vc.at(p).isDigit())
            return false;
        const int n = vc.at(p).digitValue();
        ++p;
        for (int i = 0; i < n; ++i, p += 4)
            *lista << vc.mid(p, 4);
        ++p; // separator
    }
    return true;
}

// Reads the lines strictly in order and stops at the first failure with SituacaoRecibo set. On
// success it leaves SituacaoRecibo untouched, so the caller must have set it to ReciboValido
// beforehand.
void TFoRelatoRecibo::LeRecibo(const QString &caminhoRecibo)
{
    Notificacao = Intimacao = false;
    TextFile f(caminhoRecibo);
    if (!f.reset()) {
        SituacaoRecibo = QFileInfo(caminhoRecibo).exists() ? ReciboCorrompido : ReciboInexistente;
        return;
    }
    auto le = [&]() {
        QString l;
        f.readLine(l);
        return l;
    };
    const QString hc = le();
    if (!hc.startsWith(QStringLiteral("HC")) || !ReciboInteiro(caminhoRecibo)) {
        SituacaoRecibo = ReciboCorrompido;
        return;
    }
    // The NI field is 14 characters wide; a shorter CPF is filled with spaces, which must go
    // before the comparison with the declarant's NI.
    NiRecibo = hc.mid(2, 14);
    while (NiRecibo.endsWith(u' '))
        NiRecibo.chop(1);
    if (NiRecibo != NiDeclarante) {
        SituacaoRecibo = OutroDeclarante;
        return;
    }
    const QString rc = le();
    if (!rc.startsWith(QStringLiteral("RC"))) {
        SituacaoRecibo = ReciboCorrompido;
        return;
    }
    QString niRc = rc.mid(2, 14);
    while (niRc.endsWith(u' '))
        niRc.chop(1);
    if (niRc != NiDeclarante) {
        SituacaoRecibo = OutroDeclarante;
        return;
    }
    // The reception moment follows the NI without separators: "05032020143007" is 05/03/2020 at
    // 14:30:07. All six parts must be numbers, as they go to the signature check below.
    bool ok[6];
    const int dia = rc.mid(16, 2).toInt(&ok[0]), mes = rc.mid(18, 2).toInt(&ok[1]), ano = rc.mid(20, 4).toInt(&ok[2]);
    const int hora = rc.mid(24, 2).toInt(&ok[3]), minuto = rc.mid(26, 2).toInt(&ok[4]), segundo = rc.mid(28, 2).toInt(&ok[5]);
    for (bool b : ok)
        if (!b) {
            SituacaoRecibo = ReciboCorrompido;
            return;
        }

    const QString terceira = le();
    QString vc;
    if (terceira.startsWith(QStringLiteral("NC"))) {
        // The kind is the 92nd character. Kind 4 is a summons alone, 5 to 7 are a notice with a
        // summons, and the rest, a line too short to hold a kind included, count as a notice
        // alone.
        const QChar tipo = terceira.size() >= 92 ? terceira.at(91) : QChar();
        TipoNotificacao = tipo;
        if (tipo == u'4')
            Intimacao = true;
        else if (tipo == u'5' || tipo == u'6' || tipo == u'7')
            Notificacao = Intimacao = true;
        else
            Notificacao = true;
        LinhaNC = terceira;
        CargoAuditor = (terceira.mid(160, 1) == QStringLiteral("1")
                            ? QStringLiteral("AUDITOR-FISCAL DA NORVALIA DO BRASIL - ")
                            : QStringLiteral("ANALISTA-TRIBUTÁRIO DA NORVALIA DO BRASIL - ")) +
                       ((terceira.mid(161, 1) == QStringLiteral("1") || terceira.mid(161, 1) == QStringLiteral("2"))
                            ? QStringLiteral("DELEGACIA DA NORVALIA DO BRASIL")
                            : QStringLiteral("INSPETORIA DA NORVALIA DO BRASIL"));
        // If the line after NC is not a VC line, `vc` stays empty; the pendencies are then skipped
        // and the CRC chain later refuses the receipt.
        const QString quarta = le();
        if (quarta.startsWith(QStringLiteral("VC")))
            vc = quarta;
    }
    const QString tc = le();
    if (!tc.startsWith(QStringLiteral("TC"))) {
        SituacaoRecibo = ReciboCorrompido;
        return;
    }
    if (terceira.startsWith(QStringLiteral("VC")))
        vc = terceira;
    if (!vc.isEmpty() && !LePendencias(vc)) {
        SituacaoRecibo = ReciboCorrompido;
        return;
    }
    f.close();

    TVA5 va5 = nullptr;
    void *modulo = CarregaBibliotecaPellit(va5);
    // The module may load without giving the function, so it is released on this path too.
    if (!modulo || !va5) {
        LiberaBibliotecaPellit(modulo);
        SituacaoRecibo = SemBibliotecaAssinatura;
        return;
    }
    CodigoControleRecepcao = rc.mid(59, 10);
    // The encoded texts are held in named variables because the library receives bare pointers,
    // which must stay valid until the call returns.
    const QByteArray codigo = win1252::encode(CodigoControleRecepcao);
    const QByteArray ni = win1252::encode(niRc.trimmed());
    const QByteArray controle = win1252::encode(ValorControle);
    // The declaration's control value goes in together with the receipt's code, NI and moment;
    // this is what ties the receipt to this declaration and not merely to the same declarant.
    const bool confirmado = va5(codigo.constData(), ni.constData(), controle.constData(), dia, mes, ano, hora, minuto,
                                segundo) != 0;
    LiberaBibliotecaPellit(modulo);
    if (!confirmado) {
        // An unbroken receipt that the signature does not confirm for this
        // file is the receipt of another declaration of the declarant (a
        // later delivery): it does not match, it is not damaged.
        SituacaoRecibo = ConfereCrc(hc, rc, terceira, tc, vc) ? OutroDeclarante : ReciboCorrompido;
        return;
    }

    DataRecepcao = QString::number(dia).rightJustified(2, u'0') + u'/' + QString::number(mes).rightJustified(2, u'0') +
                   u'/' + QString::number(ano).rightJustified(4, u'0');
    // A confirmed signature is not enough: it does not take in the NC and VC lines, whose contents
    // are printed. The chain covers them.
    if (!ConfereCrc(hc, rc, terceira, tc, vc)) {
        SituacaoRecibo = ReciboCorrompido;
        return;
    }
    const QString data = QString::number(dia).rightJustified(2, u'0') + u'/' +
                         QString::number(mes).rightJustified(2, u'0') + u'/' + QString::number(ano);
    HoraRecepcao = QString::number(hora).rightJustified(2, u'0') + u':' +
                   QString::number(minuto).rightJustified(2, u'0') + u':' +
                   QString::number(segundo).rightJustified(2, u'0');
    TextoObservacao = QStringLiteral("O NÚMERO DO RECIBO desta declaração apresentada em ") + data +
                      QStringLiteral(" às ") + HoraRecepcao + QStringLiteral(" é:");
    TextoRecepcao = QStringLiteral("em ") + data + QStringLiteral(" às ") + HoraRecepcao;
    DataHoraEntrega = data + QStringLiteral(" - ") + HoraRecepcao;
    const QDate recepcao(ano, mes, dia);
    // Seven days after reception: 28/02/2020 gives 06/03/2020. Numbers that form no real date,
    // such as 31/02, fall back to a fixed date, because the text below needs one.
    const QDate consulta = recepcao.isValid() ? recepcao.addDays(7) : QDate(1899, 12, 30);
    Atencao = {QStringLiteral("Esta declaração será processada posteriormente, estando sujeita à rejeição."),
               QStringLiteral("A partir de ") + consulta.toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral(", consulte o resultado do processamento, acessando a página da"),
               QStringLiteral("Secretaria da Norvalia do Brasil na internet, no endereço www.norvalia.gov.nv."),
               QString()};
}

// --- the extract ------------------------------------------------------------------------------

void TFoRelatoRecibo::LeDeclaracao(const QString &caminhoDeclaracao)
{
    Totais.fill(0);
    Contagens.fill(0);
    Fundos.clear();
    ValorControle.clear();
    NumeroRecibo.clear();
    TextFile f(caminhoDeclaracao);
    if (!f.reset())
        return;
    enum Secao { D, F, P } secao = D;
    // Month rows: the line of their total per section (0: none).
    struct Linha {
        const char *id;
        int d, f, p;
    };
    static const Linha linhas[] = {
        {"RTRT", 3, 28, 3},   {"RTPO", 4, 4, 4},    {"RTPP", 5, 5, 5},    {"RTDP", 6, 6, 6},
        {"RTPA", 7, 7, 7},    {"RTIRF", 8, 29, 8},  {"RIDAC", 9, 9, 9},   {"RIIRP", 9, 9, 9},
        {"RIAP", 9, 9, 9},    {"RIMOG", 9, 9, 9},   {"RIVC", 9, 9, 9},    {"RIBMR", 9, 9, 9},
        {"RIP65", 9, 9, 9},   {"DAJUD", 10, 10, 10}, {"CJAC", 11, 30, 11}, {"CJAA", 12, 31, 12},
        {"ESRT", 13, 32, 13}, {"ESPO", 14, 14, 14}, {"ESPP", 15, 15, 15}, {"ESDP", 16, 16, 16},
        {"ESPA", 17, 17, 17}, {"ESIR", 18, 33, 18}, {"ESDJ", 19, 34, 19},
    };
    QString l;
    while (!f.atEnd()) {
        f.readLine(l);
        const QStringList c = l.split(u'|');
        const QString id = c.value(0).toUpper();
        if (id == QStringLiteral("ZORV")) {
            Exercicio = Campo(c, 1);
            AnoCalendario = Campo(c, 2);
            TipoTexto = Campo(c, 3).toUpper() == QStringLiteral("S") ? QStringLiteral("Tipo: Retificadora")
                                                                    : QStringLiteral("Tipo: Original");
            secao = D;
        } else if (id == QStringLiteral("RRA")) {
            secao = D;
        } else if (id == QStringLiteral("FCI")) {
            secao = F;
            const QString cnpj = Cnpj(l.mid(4, 14));
            // A fund that appears under several FCI records is listed once, in the order of first
            // appearance.
            if (!Fundos.contains(cnpj))
                Fundos << cnpj;
        } else if (id == QStringLiteral("PROC")) {
            secao = P;
        } else if (id == QStringLiteral("DECPF") || id == QStringLiteral("DECPJ")) {
            NiDeclarante = Campo(c, 1);
            NomeDeclarante = Campo(c, 2);
            const bool empresa = NiDeclarante.size() == 14;
            TipoDeclarante = empresa ? QStringLiteral("J") : QStringLiteral("F");
            NiFormatado = empresa ? Cnpj(NiDeclarante) : Cpf(NiDeclarante);
            if (id == QStringLiteral("DECPJ")) {
                NaturezaDeclarante = Campo(c, 3).left(1);
                IndicadorSituacao = Campo(c, 11);
                DataEvento = IndicadorSituacao == QStringLiteral("S") ? DataDeYmd(Campo(c, 12)) : QString();
            } else {
                IndicadorSituacao = Campo(c, 6);
                DataEvento = IndicadorSituacao == QStringLiteral("S") ? DataDeYmd(Campo(c, 7)) : QString();
                TipoEvento = IndicadorSituacao == QStringLiteral("S") ? Campo(c, 8) : QString();
            }
            bool digitos = false;
            const int ano = AnoCalendario.toInt(&digitos);
            // Relies on the ZORV record having come first, as it supplies both years. Different
            // years mean an ordinary declaration: calendar year 2019 prints "2020". Equal years
            // mean a final one, which prints the calendar year itself and gets a situation text.
            if (Exercicio != AnoCalendario) {
                SituacaoTexto.clear();
                DataEvento.clear();
                if (digitos)
                    ExercicioImpresso = QString::number(ano + 1);
            } else {
                SituacaoTexto = empresa ? QStringLiteral("Extinção")
                                        : (TipoEvento == QStringLiteral("1") ? QStringLiteral("Encerramento de espólio")
                                                                             : QStringLiteral("Saída definitiva do país"));
                if (digitos)
                    ExercicioImpresso = AnoCalendario;
            }
        } else if (id == QStringLiteral("RESPO")) {
            QString cpf = Campo(c, 1);
            // A CPF of nine digits lacks its check digits; they are computed and appended before
            // formatting.
            if (cpf.size() == 9)
                cpf += TCpf::CalculaDV(cpf);
            CpfResponsavel = Cpf(cpf);
            NomeResponsavel = Campo(c, 2);
            DddResponsavel = Campo(c, 3).isEmpty() ? QString() : u'(' + Campo(c, 3) + u')';
            TelefoneResponsavel = Telefone(Campo(c, 4));
            RamalResponsavel = Campo(c, 5);
            FaxResponsavel = Telefone(Campo(c, 6));
            EmailResponsavel = Campo(c, 7);
        }
        if (id == QStringLiteral("BPFDEC") || id == QStringLiteral("BPFRRA") || id == QStringLiteral("BPFPROC"))
            ++Contagens[1];
        else if (id == QStringLiteral("BPFFCI"))
            ++Contagens[26];
        else if (id == QStringLiteral("BPJDEC") || id == QStringLiteral("BPJPROC"))
            ++Contagens[2];
        else if (id == QStringLiteral("BPJFCI"))
            ++Contagens[27];
        for (const Linha &m : linhas) {
            if (id != QLatin1String(m.id))
                continue;
            const int alvo = secao == D ? m.d : secao == F ? m.f : m.p;
            // Field 0 is the record's name, so up to thirteen amounts follow from field 1; a
            // shorter row adds what it has.
            for (int i = 1; i <= 13 && i < c.size(); ++i)
                Totais[alvo] += Centavos(c.at(i));
        }
        if (id == QStringLiteral("RIO") || id == QStringLiteral("RIPTS") || id == QStringLiteral("RIL96"))
            Totais[9] += Centavos(Campo(c, 1));
        if (id == QStringLiteral("BRPDE")) {
            if (l.mid(6, 1) == QStringLiteral("1"))
                ++Contagens[1];
            else if (l.mid(6, 1) == QStringLiteral("2"))
                ++Contagens[2];
        } else if (id == QStringLiteral("VRPDE")) {
            Totais[24] += Centavos(Campo(c, 4));
            Totais[25] += Centavos(Campo(c, 5));
        } else if (id == QStringLiteral("TPSE")) {
            ++Contagens[20];
            Totais[22] += Centavos(Campo(c, 3));
        } else if (id == QStringLiteral("DTPSE")) {
            ++Contagens[21];
            Totais[23] += Centavos(Campo(c, 5));
        } else if (id == QStringLiteral("FIMZORV")) {
            break;
        }
    }
    // Continues after FIMZORV, where the records have ended, until the line with the control
    // value.
    while (!f.atEnd()) {
        f.readLine(l);
        if (l.contains(QStringLiteral("controle_vrq")))
            break;
    }
    const qsizetype aspas = l.indexOf(u'"');
    ValorControle = l.mid(aspas + 1);
    ValorControle.chop(3);
    // The check digits are computed from the bare control value, so they must be appended before
    // Formata changes the text. ValorControle itself stays unformatted for the signature check in
    // LeRecibo.
    NumeroRecibo = ValorControle + TNumeroRecibo::CalculaDV(ValorControle);
    TNumeroRecibo::Formata(NumeroRecibo);
    f.close();
}

// Groups by thousands from the right, on the absolute value, so the sign never gets in the way of
// the points: -123456789 centavos gives "-1.234.567,89". The sign comes from the amount and not
// from the whole part, so -5 gives "-0,05".
QString TFoRelatoRecibo::TotalFormatado(int linha) const
{
    const std::int64_t c = Totais.at(linha);
    const std::int64_t inteiro = (c < 0 ? -c : c) / 100;
    QString s = QString::number(inteiro);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, u'.');
    return (c < 0 ? QStringLiteral("-") : QString()) + s + u',' +
           QString::number((c < 0 ? -c : c) % 100).rightJustified(2, u'0');
}

// Lines are numbered from 1 and the table from 0, hence the shift by one; a number outside the
// extract gives an empty text. The order of the table must follow the indexes used in
// LeDeclaracao.
QString TFoRelatoRecibo::Legenda(int linha)
{
    static const char16_t *const legendas[LinhasExtrato] = {
        u"01. Beneficiários PF  ", u"02. Beneficiários PJ  ", u"03. Rendimentos tributáveis  ",
        u"04. Previdência oficial", u"05. Previdência privada/FAPI", u"06. Dependentes", u"07. Pensão alimentícia",
        u"08. Imposto retido", u"09. Rendimentos isentos e não tributáveis", u"10. Despesas com ação judicial",
        u"11. Ano-calendário", u"12. Anos anteriores", u"13. Rendimentos tributáveis  ", u"14. Previdencia oficial",
        u"15. Previdência privada/FAPI", u"16. Dependentes", u"17. Pensão alimentícia", u"18. IRRF",
        u"19. Depósito judicial", u"20. Titulares", u"21. Dependentes", u"22. Valores pagos por titulares",
        u"23. Valores pagos por dependentes", u"24. Rendimentos pagos", u"25. Imposto retido",
        u"26. Beneficiários PF", u"27. Beneficiários PJ", u"28. Rendimentos tributáveis", u"29. Imposto retido",
        u"30. Ano-calendário", u"31. Anos anteriores", u"32. Rendimentos tributáveis", u"33. IRRF",
        u"34. Depósito judicial"};
    return linha >= 1 && linha <= LinhasExtrato ? QString::fromUtf16(legendas[linha - 1]) : QString();
}
