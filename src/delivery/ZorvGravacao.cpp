/*
 * Writes a declaration as bar-separated records read from a Firebird database, then seals the
 * file. GravaDeclaracao drives the run: it opens a work file and calls the Gera writers in a fixed
 * order, and they send their rows through EscreveLinha to one buffered Saida. On the way the
 * writers leave counts, withheld-tax totals and the declarant's data in members, which
 * AreaReservada and GravaEnvelope read, so the envelope must come after them. SubstituiPar gives
 * the work files their final names only when everything before it has succeeded.
 */
#include "delivery/ZorvGravacao.h"
#include "platform/os/Etapas.h"
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <typeinfo>

#include "model/Contribuinte.h"
#include "model/NumeroRecibo.h"
#include "model/Util.h"
#include "platform/archive/Crc32.h"
#include "platform/archive/Md5.h"
#include "platform/envelope/Envelope.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/ErroSistema.h"
#include "platform/os/Volumes.h"
#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"

// Tested by writers between rows and by GravaDeclaracao between sections. It is only read here, so
// whoever cancels sets it. It must be false before a run starts, or every section is skipped and
// the run ends as NaoGravado.
bool GravacaoCancelada = false;
// Raised by GravaDeclaracao on a failure and not lowered here. A full disk by itself leaves it as
// it was, since that case has its own result, SemEspaco.
bool FalhaGravacao = false;
QString NomeArquivoDeclaracao;

namespace {

// The order is that of the fields in a month row: index 0 is January, index 11 December and index
// 12 the thirteenth position. Indices and Valores use the same index.
const char *const Sufixos[13] = {"_JAN", "_FEV", "_MAR", "_ABR", "_MAI", "_JUN", "_JUL",
                                 "_AGO", "_SET", "_OUT", "_NOV", "_DEZ", "_13"};

using Indices = std::array<int, 13>;
using Valores = std::array<std::int64_t, 13>;

// Day zero of OLE Automation dates. A stored date equal to it counts as no date in Data, DataLaudo
// and AreaReservada.
const QDate DataZero(1899, 12, 30);

// The positions of a monthly family (FAMILIA_JAN ... FAMILIA_DEZ, FAMILIA_13)
// in the statement's row, resolved once per opening.
Indices Familia(const fb::Statement &q, const QString &familia, int meses = 13)
{
    // Positions past `meses` stay -1, so a family resolved with 12 must also be read with 12, as
    // GeraRRA does; Le would otherwise ask for field -1.
    Indices r;
    r.fill(-1);
    for (int m = 0; m < meses; ++m) {
        r[m] = q.fieldIndex(familia + QLatin1String(Sufixos[m]));
        if (r[m] < 0)
            throw EGravacao(QStringLiteral("Coluna ausente: ") + familia + QLatin1String(Sufixos[m]));
    }
    return r;
}

// Fails the run when the column is absent, so that a query which no longer returns a name the
// writers need stops the file instead of leaving a field wrong.
int Coluna(const fb::Statement &q, const QString &nome)
{
    const int i = q.fieldIndex(nome);
    if (i < 0)
        throw EGravacao(QStringLiteral("Coluna ausente: ") + nome);
    return i;
}

// Amounts are held as whole ten-thousandths, the unit Centavos takes: 12.34 is 123400. Months past
// `meses` stay 0.
Valores Le(const fb::Statement &q, const Indices &i, int meses = 13)
{
    Valores v{};
    for (int m = 0; m < meses; ++m)
        v[m] = q.field(i[m]).asMoney();
    return v;
}

// Gives the same array as Le, but from the output parameters of a stored procedure, looked up by
// name at each call instead of through resolved positions.
Valores LeProc(const fb::StoredProc &p, const QString &familia)
{
    Valores v{};
    for (int m = 0; m < 13; ++m)
        v[m] = p.param(familia + QLatin1String(Sufixos[m])).asMoney();
    return v;
}

// Adds the unrounded ten-thousandths, so that a total is rounded once, when it is printed.
std::int64_t Soma(const Valores &v, int meses = 13)
{
    std::int64_t s = 0;
    for (int m = 0; m < meses; ++m)
        s += v[m];
    return s;
}

// A month row: the identifier and the values as whole centavos, a zero month
// left empty; nothing when the values do not add up to more than zero.
QString LinhaMensal(const char *id, const Valores &v, int meses = 13)
{
    // The empty text makes EscreveLinha skip the row. The test is on the sum, so a row with one
    // negative month is still written while the whole stays above zero.
    if (Soma(v, meses) <= 0)
        return {};
    // With January 100.00 (1000000) and March 0.50 (5000), "RTRT" gives "RTRT|10000||50|" and ten
    // more bars. An empty month keeps its bar, because only the position tells which month a value
    // belongs to.
    QString l = QLatin1String(id) + u'|';
    for (int m = 0; m < meses; ++m) {
        const std::int64_t c = TfoGravacao::Centavos(v[m]);
        if (c != 0)
            l += QString::number(c);
        l += u'|';
    }
    return l;
}

// A null column reads as an empty text, so its record keeps the bar and loses only the content.
QString Texto(const fb::Value &v)
{
    return v.isNull() ? QString() : v.asString();
}

// Null, invalid and day-zero dates all give an empty field; 5 March 2013 is written 20130305.
QString Data(const fb::Value &v)
{
    const QDate d = v.isNull() ? QDate() : v.asDate();
    return (d.isValid() && d != DataZero) ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// "S" when the indicator's numeric value is not 0 (a null or a text that is
// not a number reads 0).
QString SN(const fb::Value &v)
{
    if (v.isNull())
        return QStringLiteral("N");
    // "2" gives "S", while a blank or the letter "S" itself gives "N", because neither converts to
    // a number. Columns that store letters must therefore not be read through here.
    bool ok = false;
    const int n = v.asString().trimmed().toInt(&ok);
    return (ok && n != 0) ? QStringLiteral("S") : QStringLiteral("N");
}

// Only a to z are moved, by 32 code positions; accented letters keep their case.
QString MaiusculasAscii(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// The readable class name for the error text. The demangler allocates its answer with malloc,
// hence the free, which also accepts null; when demangling fails the raw name is used.
QString NomeClasse(const std::type_info &tipo)
{
    int status = 0;
    char *nome = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &status);
    const QString r = QString::fromLatin1(status == 0 && nome ? nome : tipo.name());
    std::free(nome);
    return r;
}

// A missing file or an empty name is no error, and a failed deletion is not reported to the
// caller.
void Remove(const QString &caminho)
{
    if (!caminho.isEmpty() && QFileInfo::exists(caminho))
        QFile::remove(caminho);
}

// Gives the new pair (`decNovo`, and `txtNovo` unless it is empty) the names
// of the old one by rename, so that each name always holds a whole file. The
// old TXT waits under another name until the new DEC has its name: a failure
// between the two renames puts it back. False with the system's reason in
// `falha`; the old pair is then as it was.
// The file's name and the system's reason, in the user's words.
QString Causa(const QString &arquivo, const std::error_code &erro)
{
    return arquivo + QStringLiteral(": ") + errosistema::CausaGravacao(erro.value(), QFileInfo(arquivo).absolutePath());
}

bool SubstituiPar(const QString &decNovo, const QString &dec, const QString &txtNovo, const QString &txt,
                  QString &falha)
{
    namespace fs = std::filesystem;
    std::error_code erro, ignora;
    // The old TXT is set aside in its own folder, so moving it away and back is a plain rename. A
    // leftover of that name is removed first. With an empty `txtNovo` the existing TXT is not
    // touched.
    const fs::path antigo = (txt + QStringLiteral(".anterior")).toStdString();
    bool guardado = false;
    if (!txtNovo.isEmpty()) {
        fs::remove(antigo, ignora);
        if (fs::exists(txt.toStdString(), ignora)) {
            fs::rename(txt.toStdString(), antigo, erro);
            if (erro) {
                falha = Causa(txt, erro);
                return false;
            }
            guardado = true;
        }
        fs::rename(txtNovo.toStdString(), txt.toStdString(), erro);
        if (erro) {
            if (guardado)
                fs::rename(antigo, txt.toStdString(), ignora);
            falha = Causa(txt, erro);
            return false;
        }
    }
    // The DEC comes last because the rename replaces an existing target in one step: until this
    // call the old DEC is whole, and after it nothing is left whose failure would count.
    fs::rename(decNovo.toStdString(), dec.toStdString(), erro);
    if (erro) {
        falha = Causa(dec, erro);
        // Undoes the TXT step. An old TXT that was set aside gets its name back over the new one;
        // where none was set aside, the new TXT is removed, so that it does not stand beside a DEC
        // it does not belong to.
        if (guardado)
            fs::rename(antigo, txt.toStdString(), ignora);
        else if (!txtNovo.isEmpty())
            fs::remove(txt.toStdString(), ignora);
        return false;
    }
    fs::remove(antigo, ignora);
    return true;
}

// Reads the whole file once for both its MD5 digest and its CRC-32.
void DigestoECrc(const QString &arquivo, Md5::Digest &digesto, std::uint32_t &crc32)
{
    QFile f(arquivo);
    // Cleared before the call, so that a failure which sets no number is not told with one left
    // over from earlier work.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        throw EGravacaoArquivo(arquivo, errno, errosistema::CausaLeitura(errno, arquivo));
    Md5 md5;
    // The usual CRC-32 scheme: the register starts with all bits set, passes through each block
    // and is inverted at the end. Blocks of 1 MiB keep the memory use flat however large the
    // declaration is.
    std::uint32_t registro = 0xFFFFFFFFu;
    QByteArray bloco;
    while (!f.atEnd()) {
        errno = 0;
        bloco = f.read(1 << 20);
        // An empty block alone may just be the end of the file. Together with an error state it is
        // a failed read, and going on would give the digest of only a part.
        if (bloco.isEmpty() && f.error() != QFileDevice::NoError)
            throw EGravacaoArquivo(arquivo, errno, errosistema::CausaLeitura(errno, arquivo));
        md5.update(bloco.constData(), static_cast<std::size_t>(bloco.size()));
        registro = crc::update(registro, bloco.constData(), bloco.size());
    }
    digesto = md5.finalize();
    crc32 = ~registro;
}

} // namespace

// --- the output file -------------------------------------------------------------

// Lines in Windows-1252 with CR LF, buffered; every failure of the system
// (a full disk among them) raises EGravacaoArquivo with the system's error
// number, taken at the call that failed.
class TfoGravacao::Saida {
public:
    // Leaving scope without Fecha drops the rows still in the buffer and closes the descriptor;
    // only Fecha writes the rest out.
    ~Saida() { Abandona(); }
    bool Abre(const QString &nome)
    {
        // The name is kept for the text of a later failure. An existing file is emptied by
        // O_TRUNC. On false, errno still holds the reason and the caller must read it at once.
        nome_ = nome;
        fd_ = ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return fd_ >= 0;
    }
    void Linha(const QString &texto)
    {
        Bytes(win1252::encode(texto) + "\r\n");
    }
    void Bytes(const QByteArray &bytes)
    {
        buffer_ += bytes;
        // Rows gather up to 1 MiB before they are written, so a disk error may appear many rows
        // after the one that met it, or only in Fecha.
        if (buffer_.size() >= (1 << 20))
            Descarrega();
    }
    void Fecha()
    {
        // A second call finds no descriptor and does nothing.
        if (fd_ < 0)
            return;
        Descarrega();
        // The bytes are on the disk before the file takes the official name;
        // a device that keeps nothing (EINVAL) has nothing to flush.
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP)
            Falha(errno);
        // The member is cleared before the close, so that the destructor does not close the same
        // number again when Falha throws. EINTR is let through: on Linux the descriptor is already
        // released then, and a second close could hit another file.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            Falha(errno);
    }
    // Discards instead of writing, and may be called repeatedly: GravaDeclaracao calls it on a
    // cancel and again in its cleanup, and the destructors call it once more.
    void Abandona()
    {
        buffer_.clear();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    void Descarrega()
    {
        const char *dados = buffer_.constData();
        qsizetype falta = buffer_.size();
        while (falta > 0) {
            // The system may take fewer bytes than offered. With 1000 left and 600 taken, `dados`
            // moves on by 600 and 400 remain for the next round. A call interrupted by a signal is
            // simply repeated.
            const ssize_t n = ::write(fd_, dados, static_cast<size_t>(falta));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Falha(errno);
            if (n == 0)
                Falha(ENOSPC); // the device takes nothing more
            dados += n;
            falta -= n;
        }
        buffer_.clear();
    }
    [[noreturn]] void Falha(int erro)
    {
        // Emptied so that the rows that failed are not tried again by a later flush.
        buffer_.clear();
        throw EGravacaoArquivo(nome_, erro);
    }
    QString nome_;
    int fd_ = -1;
    QByteArray buffer_;
};

// For failed writes: the text is worded from the error number and the file's folder. The number is
// kept as well, since GravaDeclaracao decides by it between SemEspaco and FalhaNaGravacao.
EGravacaoArquivo::EGravacaoArquivo(const QString &arquivo, int erro)
    : EGravacao(QStringLiteral("Erro ao gravar o arquivo ") + arquivo + QStringLiteral(": ")
                + errosistema::CausaGravacao(erro, QFileInfo(arquivo).absolutePath())),
      Arquivo(arquivo), Erro(erro)
{
}

// For failures that bring their own wording, such as reads, whose cause comes from CausaLeitura.
// The number is kept in the same way.
EGravacaoArquivo::EGravacaoArquivo(const QString &arquivo, int erro, const QString &texto)
    : EGravacao(texto), Arquivo(arquivo), Erro(erro)
{
}

// Answers by reference, so assigning to the result installs the function that Passo calls. The
// observer is held by Etapas for this step type, not by one writer object.
std::function<void(TfoGravacao::TPassoArquivo)> &TfoGravacao::AntesDoPasso()
{
    return Etapas<TPassoArquivo>::Observador();
}

// Called just before a file step, so an observer acts on the state the step will meet: Trabalho
// before the work file is opened, Copia before the TXT copy, Digesto before the digest, Selo
// before the envelope is saved and Nomes before the renames.
void TfoGravacao::Passo(TPassoArquivo passo)
{
    Etapas<TPassoArquivo>::Avisa(passo);
}

// Counts only files that this run has made. With an output device nothing is created under the
// work name, and the TXT is looked for only once its copy was opened. Without the two flags, a
// file not yet made would pass for one that was removed.
bool TfoGravacao::TrabalhoSumiu() const
{
    return trabalhoCriado_
        && (!QFileInfo::exists(caminhoTemporario_) || (txtCriado_ && !QFileInfo::exists(txtTemporario_)));
}

// --- shared routines ---------------------------------------------------------------

TfoGravacao::TfoGravacao() = default;

TfoGravacao::~TfoGravacao()
{
    if (saida_)
        saida_->Abandona();
}

// Pads with zeros to nine digits and appends the check digits: 1234567 becomes 001234567 and its
// two digits. An empty number becomes nine zeros, not an empty field, so a caller that wants the
// field empty tests first, as GeraRemessa does.
QString TfoGravacao::GeraCPF(const QString &numero)
{
    const QString n = numero.trimmed().rightJustified(9, u'0');
    return n + TCpf::CalculaDV(n);
}

// Unlike GeraCPF this pads nothing, so the stored number must already carry its leading zeros.
QString TfoGravacao::GeraCNPJ(const QString &numero)
{
    const QString n = numero.trimmed();
    return n + TCnpj::CalculaDV(n);
}

// Replaces until no match is left. `novo` must not contain `padrao`, or the loop would not end; an
// empty `padrao` returns the text unchanged for the same reason.
QString TfoGravacao::Substituistring(QString texto, const QString &padrao, const QString &novo)
{
    if (padrao.isEmpty())
        return texto;
    // One pass is not enough where matches share a character. "| | |" becomes "|| |" after the
    // first pass, since the middle bar was used up by the first match, and "|||" after the second.
    while (texto.contains(padrao))
        texto.replace(padrao, novo);
    return texto;
}

// The bar separates fields and the line break separates records, so either one inside a value
// would shift all that follows. Each becomes a blank and the length stays the same.
QString TfoGravacao::Campo(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c == u'|' || c == u'\r' || c == u'\n')
            c = u' ';
    return r;
}

QString TfoGravacao::Normaliza(const QString &texto, bool nomePessoa)
{
    // No report: person names always lose their apostrophes.
    return NormalizaNome(texto, nomePessoa, 0);
}

// Campo runs first, so that Normaliza gets a value already free of bars and line breaks.
QString TfoGravacao::Limpa(const QString &texto, bool nomePessoa)
{
    return Normaliza(Campo(texto), nomePessoa);
}

// Rounds halves away from zero: 12349 gives 123, 12350 gives 124 and -12350 gives -124. The
// negative side is mirrored because integer division cuts toward zero, and adding 50 there would
// round the wrong way.
std::int64_t TfoGravacao::Centavos(std::int64_t dezMilesimos)
{
    return dezMilesimos >= 0 ? (dezMilesimos + 50) / 100 : -((-dezMilesimos + 50) / 100);
}

// Fills but does not cut: a longer text passes unchanged, which is why AreaReservada cuts with
// left() before it calls this.
QString TfoGravacao::CompletaBrancos(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : texto.leftJustified(largura, u' ');
}

// Ten digits hold the largest 32-bit value, 4294967295; smaller ones get leading zeros. The MD5
// comes from the same reading and is dropped here.
QString TfoGravacao::CrcArquivo(const QString &arquivo)
{
    Md5::Digest d;
    std::uint32_t crc32 = 0;
    DigestoECrc(arquivo, d, crc32);
    return QString::number(crc32).rightJustified(10, u'0');
}

// --- the frame of a run ----------------------------------------------------------------

std::unique_ptr<fb::Statement> TfoGravacao::Consulta(const QString &sql)
{
    // The statement is tied to the run's connection and transaction, so it must be gone before
    // GravaDeclaracao ends them. The writers keep it in a local variable, which also covers an
    // exception.
    auto q = std::make_unique<fb::Statement>(banco_.get(), transacao_.get());
    q->setSql(sql);
    return q;
}

// An empty text writes nothing, which lets LinhaMensal, LinhaAnual and LinhaRra leave a row out by
// returning one.
void TfoGravacao::EscreveLinha(const QString &linha)
{
    if (!linha.isEmpty())
        saida_->Linha(linha);
}

// Runs the caller's hook, during which a cancel can arrive; that is why loops test
// GravacaoCancelada again afterwards. Without a hook this does nothing.
void TfoGravacao::Pausa()
{
    if (ProcessaMensagens)
        ProcessaMensagens();
}

// With a Maximo of 250 the interval is 250 / 100 + 1 = 3, so every third step pauses. Testing for
// more than 0 first also keeps the remainder from dividing by zero.
void TfoGravacao::AvancaGauge()
{
    gauge_->Avanca();
    if (IntervaloAtualizacao > 0 && gauge_->Posicao % IntervaloAtualizacao == 0)
        Pausa();
}

// `caminho` must end in a three-letter extension; it is replaced by DEC and the caller gets the
// changed path back. The result is NaoGravado for a refusal or a cancel, SemEspaco for a full disk
// and FalhaNaGravacao for other failures, with the text in MensagemErro. Exceptions raised while
// the records are written stop here, and the cleanup stands after the handlers so that it runs
// whatever happened.
qint16 TfoGravacao::GravaDeclaracao(QString &caminho, bool &cancelado, TProgressoGravacao &gauge, bool gravaTxt)
{
    gauge_ = &gauge;
    IntervaloAtualizacao = gauge.Maximo / 100 + 1;
    GravaTxt = gravaTxt;
    MensagemErro.clear();

    caminho.chop(3);
    caminho += QStringLiteral("DEC");
    QString txt = caminho;
    txt.chop(3);
    txt += QStringLiteral("TXT");

    // Asked before any file is touched: an answer other than Yes returns with the old pair as it
    // was.
    if (QFileInfo::exists(caminho)) {
        const int resposta = MessageService::instance().show(
            QStringLiteral("Esta declaração já foi gravada, deseja sobrescrevê-la?"), QStringLiteral("Confirmação"),
            MessageService::IconQuestion | MessageService::YesNo | MessageService::Substitui);
        if (resposta != MessageService::Yes)
            return NaoGravado;
    }

    // Written under temporary names; the official names are taken only by a
    // complete, sealed file.
    caminhoTemporario_ = caminho + QStringLiteral(".gravando");
    txtTemporario_ = txt + QStringLiteral(".gravando");
    // Clears leftovers under the work names. The two flags are reset along with them, because
    // TrabalhoSumiu needs them to describe this run alone.
    Remove(caminhoTemporario_);
    Remove(txtTemporario_);
    trabalhoCriado_ = txtCriado_ = false;
    saida_ = std::make_unique<Saida>();
    Passo(TPassoArquivo::Trabalho);
    errno = 0;
    // Dispositivo, when set, receives the records instead of the work file; `trabalhoCriado_` then
    // stays false.
    if (!saida_->Abre(Dispositivo.isEmpty() ? caminhoTemporario_ : Dispositivo)) {
        // Told as every other file step is: the file the user knows, the
        // cause and what to do (the folder gone is said as such).
        const int erro = errno;
        saida_.reset();
        FalhaGravacao = true;
        const QString pastaDestino = QFileInfo(caminho).absolutePath();
        MensagemErro = !QFileInfo(pastaDestino).isDir()
                           ? errosistema::CausaGravacao(ENOENT, pastaDestino)
                           : QString::fromUtf8(EGravacaoArquivo(QDir::toNativeSeparators(caminho), erro).what());
        return FalhaNaGravacao;
    }
    trabalhoCriado_ = Dispositivo.isEmpty();
    NomeArquivoDeclaracao = caminho;

    // Reset for each run, since the writers only add to them and AreaReservada would otherwise
    // print what an earlier run left behind.
    QtdBeneficiariosPF = QtdBeneficiariosPJ = 0;
    TotalRetido = TotalRetidoJudicial = TotalRetidoRra = TotalRetidoExterior = 0;
    AdministraFundos = IndicadorCopa = false;

    qint16 resultado = Gravado;
    // `completo` says that the file was written and sealed, `resultado` how the run ended; the
    // official names need both. A cancel leaves `resultado` at Gravado until the cleanup turns it
    // into NaoGravado.
    bool completo = false;
    // A work file gone when a step failed: the failure is that, whatever step met it.
    bool sumiu = false;
    try {
        // In Firebird a "concurrency" transaction sees one snapshot of the database, so the
        // sections agree with each other even if someone changes data during the run. It only
        // reads, and "nowait" makes a lock conflict an error instead of a wait.
        banco_ = std::make_unique<fb::Database>(ArquivoBanco);
        transacao_ = std::make_unique<fb::Transaction>(
            banco_.get(), QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
        banco_->connect();

        using Escritor = void (TfoGravacao::*)();
        // This is the order of the sections in the file. The cancel flag is tested before each
        // one, so a cancel inside a section skips all that follow.
        static const Escritor escritores[] = {&TfoGravacao::GeraCabecalho, &TfoGravacao::GeraRespo,
                                              &TfoGravacao::GeraIDREC,     &TfoGravacao::GeraFCI,
                                              &TfoGravacao::GeraProcesso,  &TfoGravacao::GeraRRA,
                                              &TfoGravacao::GeraPlanoSaude, &TfoGravacao::GeraRemessa,
                                              &TfoGravacao::GeraInfoComp};
        for (Escritor e : escritores)
            if (!GravacaoCancelada)
                (this->*e)();
        cancelado = false;
        if (!GravacaoCancelada) {
            // FinalizaProcesso flushes and closes the file; GravaEnvelope then opens it again by
            // name, so it must find the records complete on the disk.
            FinalizaProcesso();
            GravaEnvelope();
            completo = true;
        } else {
            saida_->Abandona();
        }
        // Puts the gauge at its end whatever number of steps the writers really made.
        gauge.Posicao = gauge.Maximo;
        gauge.Avanca(0);
    } catch (const EGravacaoArquivo &e) {
        // The system refused the bytes: a full volume is the writing page's
        // own answer (SemEspaco, naming the folder); any other refusal is
        // told with its cause.
        sumiu = TrabalhoSumiu();
        if (errosistema::SemEspaco(e.Erro)) {
            MensagemErro = TextoSemEspaco(caminho);
            resultado = SemEspaco;
        } else {
            FalhaGravacao = true;
            MensagemErro = QString::fromUtf8(e.what());
            resultado = FalhaNaGravacao;
        }
    } catch (const std::exception &e) {
        sumiu = TrabalhoSumiu();
        FalhaGravacao = true;
        MensagemErro = QStringLiteral("Exception class name = ") + NomeClasse(typeid(e)) +
                       QStringLiteral("\nException message = ") +
                       errosistema::TextoExcecao(e) +
                       QStringLiteral("\n\nEntre em contato com o Norvalia do Brasil \ne informe a mensagem acima.");
        resultado = FalhaNaGravacao;
    } catch (...) {
        FalhaGravacao = true;
        MensagemErro = QStringLiteral("Exception class name = (desconhecida)\nException message = \n\n"
                                      "Entre em contato com o Norvalia do Brasil \ne informe a mensagem acima.");
        resultado = FalhaNaGravacao;
    }

    // The stored procedure uses the transaction and the transaction uses the connection, so they
    // are given up in that order. The null tests cover a run that failed while these were being
    // created.
    judiciais_.reset();
    if (transacao_)
        transacao_->end();
    transacao_.reset();
    if (banco_)
        banco_->disconnect();
    banco_.reset();
    if (saida_)
        saida_->Abandona();
    saida_.reset();

    // A cancel that came while the end of the file was written (at its last
    // pauses) discards it all the same: whoever cancelled was told that the
    // file goes.
    if (GravacaoCancelada)
        completo = false;
    if (completo && resultado == Gravado) {
        QString falha;
        Passo(TPassoArquivo::Nomes);
        // Half a pair is never given the official names.
        sumiu = TrabalhoSumiu();
        // `falha` stays empty when a work file has vanished; the message built here is then
        // replaced by one of the branches below, which name the real cause.
        if (sumiu || !SubstituiPar(caminhoTemporario_, caminho, GravaTxt ? txtTemporario_ : QString(), txt, falha)) {
            FalhaGravacao = true;
            MensagemErro = QStringLiteral("Erro ao gravar o arquivo ") + falha;
            resultado = FalhaNaGravacao;
            completo = false;
        }
    }
    // The delivery folder removed while the run wrote (deleted by another
    // program, a removable disk taken out): whatever failed on the way, that
    // is the cause the user can act on. Nothing is made again in its place.
    const QString pastaDestino = QFileInfo(caminho).absolutePath();
    if (resultado != Gravado && !GravacaoCancelada && !QFileInfo(pastaDestino).isDir()) {
        FalhaGravacao = true;
        MensagemErro = errosistema::CausaGravacao(ENOENT, pastaDestino);
        resultado = FalhaNaGravacao;
        completo = false;
    } else if (resultado != Gravado && !GravacaoCancelada && sumiu) {
        // The folder is there, without the file being written: a removable
        // disk taken out and put back, or the folder emptied by another program.
        FalhaGravacao = true;
        MensagemErro = QStringLiteral("A gravação do arquivo %1 foi interrompida: o arquivo em gravação foi removido da "
                                      "pasta %2 (a unidade foi desconectada ou a pasta foi esvaziada por outro "
                                      "programa). Verifique a unidade e grave a declaração novamente.")
                           .arg(QDir::toNativeSeparators(caminho), QDir::toNativeSeparators(pastaDestino));
        resultado = FalhaNaGravacao;
        completo = false;
    } else if (resultado == FalhaNaGravacao) {
        // The user knows the files by their own names, not by the work names
        // they are written under.
        MensagemErro.replace(QDir::toNativeSeparators(caminhoTemporario_), QDir::toNativeSeparators(caminho));
        MensagemErro.replace(QDir::toNativeSeparators(txtTemporario_), QDir::toNativeSeparators(txt));
    }
    if (!completo || resultado != Gravado) {
        // Nothing half written stays; the pair the user agreed to replace is
        // replaced only by a complete, sealed one, so it stays as it was.
        Remove(caminhoTemporario_);
        Remove(txtTemporario_);
        // A cancel wins over an error met on the way: the user asked for no file, and the answer
        // is NaoGravado.
        if (GravacaoCancelada)
            resultado = NaoGravado;
    }
    // The gauge belongs to the caller, so no pointer to it is kept after the call.
    gauge_ = nullptr;
    return resultado;
}

// Words the cause as ENOSPC, whichever number made errosistema::SemEspaco answer yes.
QString TfoGravacao::TextoSemEspaco(const QString &caminho)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1. ").arg(QDir::toNativeSeparators(caminho)) +
           errosistema::CausaGravacao(ENOSPC, QFileInfo(caminho).absolutePath());
}

// Ends the records with their closing row and then, if asked, copies them to the TXT. The copy has
// to be made now, while the work file holds records alone, so that the TXT carries no envelope.
void TfoGravacao::FinalizaProcesso()
{
    EscreveLinha(QStringLiteral("FIMZORV|"));
    saida_->Fecha();
    if (GravaTxt) {
        // Copied through the same output as the records: a volume that fills
        // midway is told as the full disk it is (the library's file copy
        // reports a copy cut short as an input/output error).
        Passo(TPassoArquivo::Copia);
        Remove(txtTemporario_);
        QFile origem(caminhoTemporario_);
        errno = 0;
        if (!origem.open(QIODevice::ReadOnly))
            throw EGravacaoArquivo(caminhoTemporario_, errno, errosistema::CausaLeitura(errno, caminhoTemporario_));
        // A local output: if a read or a write throws, its destructor closes the partial copy, and
        // GravaDeclaracao can then remove it by name.
        Saida copia;
        if (!copia.Abre(txtTemporario_))
            throw EGravacaoArquivo(txtTemporario_, errno);
        txtCriado_ = true;
        while (!origem.atEnd()) {
            errno = 0;
            const QByteArray bloco = origem.read(1 << 20);
            if (bloco.isEmpty() && origem.error() != QFileDevice::NoError)
                throw EGravacaoArquivo(caminhoTemporario_, errno,
                                       errosistema::CausaLeitura(errno, caminhoTemporario_));
            copia.Bytes(bloco);
        }
        copia.Fecha();
    }
}

// --- header, responsible person, declarant, revenue codes -----------------------------

void TfoGravacao::GeraCabecalho()
{
    // The member is read as an input code and overwritten: "O" becomes "N", anything else "S".
    // GravaEnvelope relies on the new value. The input code must be set again before another run,
    // since an "N" read here would become "S".
    Retificadora = Retificadora == QStringLiteral("O") ? QStringLiteral("N") : QStringLiteral("S");
    const QString inicio = QStringLiteral("ZORV|") + QString::number(Exercicio) + u'|' + QString::number(AnoCalendario);
    if (Retificadora == QStringLiteral("S")) {
        // The check digits are added to the member itself, so it too has to be set again before
        // another run. AreaReservada later takes only its first ten characters.
        ReciboRetificado = ReciboRetificado + TNumeroRecibo::CalculaDV(ReciboRetificado);
        EscreveLinha(inicio + QStringLiteral("|S|") + Campo(ReciboRetificado) + QStringLiteral("|F8UCL6S|"));
    } else {
        // There is no earlier receipt, but its empty field stays, so that the one after it keeps
        // its place.
        EscreveLinha(inicio + QStringLiteral("|N||F8UCL6S|"));
    }
}

// Writes the responsible person's row and then the declarant's, as DECPF or DECPJ, from the first
// ZORVS row. It also keeps the name, number, nature, closing indicator and event in members for
// the envelope. Having no row is an error, since the file cannot go without a declarant.
void TfoGravacao::GeraRespo()
{
    auto q = Consulta(QStringLiteral(
        "SELECT RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, ED_RAMAL, ED_FAX, ED_EMAIL, NR_PF_PJ, NM_NM_EMPR, "
        "IN_REMESSA, TIPO_EVENTO, IN_ENCERRA, IN_SERVICONOTARIAL, IN_PLANOSAUDE, DATA_EVENTO, "
        "IN_NATUREZADECLAR, RESP_NO_CNPJ, IN_OSTENSIVO, IN_ADVOGADO, IN_ADM_FC, IN_COPA "
        "FROM ZORVS ORDER BY ZORV_DK"));
    q->open();
    if (q->eof())
        throw EGravacao(QStringLiteral("A declaração não tem os dados do declarante."));
    auto f = [&](const char *nome) -> const fb::Value & { return q->field(QLatin1String(nome)); };

    // The contact part is built here, field by field: one column left empty
    // leaves only its own field empty.
    QString respo = QStringLiteral("RESPO|") + GeraCPF(Texto(f("RESP_PF"))) + u'|' + Limpa(Texto(f("NM_RESP")), true) + u'|';
    for (const char *c : {"ED_DDD", "ED_TELEFONE", "ED_RAMAL", "ED_FAX", "ED_EMAIL"})
        respo += Campo(Texto(f(c)).trimmed()) + u'|';
    // Capitals are applied to the finished row, so the e-mail address gets them too.
    EscreveLinha(MaiusculasAscii(respo));

    const QString nr = Texto(f("NR_PF_PJ")).trimmed();
    const QString nome = Texto(f("NM_NM_EMPR"));
    // An indicator stored as "S"/"N": a missing one reads "N".
    const QString remessa = f("IN_REMESSA").isNull() ? QStringLiteral("N") : Campo(Texto(f("IN_REMESSA")));
    NomeDeclarante = nome;
    NiDeclarante = nr;
    NaturezaDeclarante = Texto(f("IN_NATUREZADECLAR"));
    IndicadorEncerra = Texto(f("IN_ENCERRA")).trimmed();
    DataEvento = f("DATA_EVENTO").isNull() ? QDate() : f("DATA_EVENTO").asDate();
    TipoEvento = f("TIPO_EVENTO").isNull() ? 0 : f("TIPO_EVENTO").asInt();

    // Nine digits, a CPF without its check digits, mean a person; any other length takes the
    // company way. GravaEnvelope makes the same test on NiDeclarante, so the two must change
    // together.
    if (nr.size() == 9) {
        // For a person the reserved area's responsible number comes from RESP_PF; the company
        // branch takes it from RESP_NO_CNPJ.
        CpfResponsavel = Texto(f("RESP_PF"));
        // A missing notary or health-plan indicator reads "0".
        auto texto0 = [&](const char *c) { return f(c).isNull() ? QStringLiteral("0") : Texto(f(c)).trimmed(); };
        const bool especial = IndicadorEncerra == QStringLiteral("1");
        QString l = QStringLiteral("DECPF|") + GeraCPF(nr) + u'|' + Limpa(nome, true) + u'|' + remessa + u'|' +
                    (texto0("IN_SERVICONOTARIAL") == QStringLiteral("0") ? QStringLiteral("N") : QStringLiteral("S")) + u'|' +
                    (texto0("IN_PLANOSAUDE") == QStringLiteral("0") ? QStringLiteral("N") : QStringLiteral("S")) + u'|' +
                    (especial ? QStringLiteral("S") : QStringLiteral("N")) + u'|';
        // Both arms add two fields, so the row has the same number either way. An event of type 1
        // on 5 March 2013 ends it with "S|20130305|1|", a normal declaration with "N|||".
        if (especial)
            l += Data(f("DATA_EVENTO")) + u'|' + Campo(Texto(f("TIPO_EVENTO"))) + u'|';
        else
            l += QStringLiteral("||");
        EscreveLinha(l);
    } else {
        CpfResponsavel = Texto(f("RESP_NO_CNPJ"));
        const QString ostensivo = f("IN_OSTENSIVO").isNull() ? QStringLiteral("N") : Campo(Texto(f("IN_OSTENSIVO")));
        EscreveLinha(QStringLiteral("DECPJ|") + GeraCNPJ(nr) + u'|' + Limpa(nome, false) + u'|' +
                     Limpa(NaturezaDeclarante, false) + u'|' + GeraCPF(Limpa(CpfResponsavel, false)) + u'|' +
                     ostensivo + u'|' + SN(f("IN_ADVOGADO")) + u'|' + SN(f("IN_ADM_FC")) + u'|' + remessa + u'|' +
                     SN(f("IN_PLANOSAUDE")) + u'|' + SN(f("IN_COPA")) + u'|' + SN(f("IN_ENCERRA")) + u'|' +
                     // A date left stored from an earlier choice is not written for a normal
                     // declaration: the import refuses an event date there.
                     (SN(f("IN_ENCERRA")) == QStringLiteral("S") ? Data(f("DATA_EVENTO")) : QString()) + u'|');
    }
}

namespace {

// The columns of an item row that the beneficiary writers read, resolved once.
struct ColunasItem {
    // Single columns start at -1, but a family that De leaves out holds zeros and would read
    // column 0 for each month. A writer may therefore use only the families it asked for.
    int nr = -1, nome = -1, laudo = -1, item = -1, codigo = -1, tipo = -1;
    Indices rend{}, po{}, pp{}, dp{}, pa{}, ret{}, mol{};
    bool isentos = false;
    Indices rip65{}, dac{}, pdv{}, ap{}, copa{}, bolsa{};
    int titsoc = -1, lucdiv = -1, outro = -1, descoutro = -1;

    // `completo` asks for the deduction, illness and report-date columns, `comIsentos` for the
    // exempt ones. The flags must fit the query, since Coluna throws on an absent name: GeraPJBene
    // passes false twice because its SELECT lacks those families, and GeraProcesso asks for no
    // exempt ones.
    static ColunasItem De(const fb::Statement &q, bool completo, bool comIsentos)
    {
        ColunasItem c;
        c.nr = Coluna(q, QStringLiteral("E_NR_PF_PJ"));
        c.nome = Coluna(q, QStringLiteral("NM_NM_EMPR"));
        c.item = Coluna(q, QStringLiteral("ZORV_ITEM_DK"));
        c.codigo = Coluna(q, QStringLiteral("TRIB_TRIBU"));
        c.tipo = Coluna(q, QStringLiteral("E_IN_PF_PJ"));
        c.rend = Familia(q, QStringLiteral("VL_RENDIME"));
        c.ret = Familia(q, QStringLiteral("VL_RETIDO"));
        if (completo) {
            c.laudo = Coluna(q, QStringLiteral("DATA_LAUDO"));
            c.po = Familia(q, QStringLiteral("VL_DEDUCAO_PO"));
            c.pp = Familia(q, QStringLiteral("VL_DEDUCAO_PP"));
            c.dp = Familia(q, QStringLiteral("VL_DEDUCAO_DP"));
            c.pa = Familia(q, QStringLiteral("VL_DEDUCAO_PA"));
            c.mol = Familia(q, QStringLiteral("VL_MOLESTIA"));
        }
        if (comIsentos) {
            c.isentos = true;
            c.rip65 = Familia(q, QStringLiteral("VL_RIP65"));
            c.dac = Familia(q, QStringLiteral("VL_DAC"));
            c.pdv = Familia(q, QStringLiteral("VL_PDV"));
            c.ap = Familia(q, QStringLiteral("VL_AP"));
            c.copa = Familia(q, QStringLiteral("VL_COPA"));
            c.bolsa = Familia(q, QStringLiteral("VL_BOLSA"));
            c.titsoc = Coluna(q, QStringLiteral("VL_ANUAL_TITSOC"));
            c.lucdiv = Coluna(q, QStringLiteral("VL_ANUAL_LUCDIV"));
            c.outro = Coluna(q, QStringLiteral("VL_ANUAL_OUTRO"));
            c.descoutro = Coluna(q, QStringLiteral("VL_ANUAL_DESCOUTRO"));
        }
        return c;
    }
};

// One amount for the whole year: 15.00, held as 150000, gives "RIPTS|1500|". Zero and negative
// amounts give no row.
QString LinhaAnual(const char *id, std::int64_t valor)
{
    if (valor <= 0)
        return {};
    return QLatin1String(id) + u'|' + QString::number(TfoGravacao::Centavos(valor)) + u'|';
}

// The date of a serious-illness report, "yyyymmdd", or empty; `anoLimite` 0
// takes any year.
QString DataLaudo(const fb::Value &v, int anoLimite)
{
    if (v.isNull())
        return {};
    const QDate d = v.asDate();
    // With a limit of 2013 a report of 10 January 2014 is left out and one of 2013 or earlier is
    // kept. GeraPFBene and GeraBenePFFCI pass AnoCalendario as the limit; GeraProcesso and GeraRRA
    // pass 0.
    if (!d.isValid() || d == DataZero || (anoLimite > 0 && d.year() > anoLimite))
        return {};
    return d.toString(QStringLiteral("yyyyMMdd"));
}

bool ComecaComDigito(const QString &s)
{
    return !s.isEmpty() && s.at(0) >= u'0' && s.at(0) <= u'9';
}

// The withheld-tax row of an item; a written row adds its tax to `retido`.
template <class Escreve>
void EscreveRetido(const fb::Statement &q, const ColunasItem &c, std::int64_t &retido, Escreve escreve)
{
    // The total grows only together with a written row, so it covers just the RTIRF rows that are
    // in the file. It takes the unrounded sum.
    const Valores ret = Le(q, c.ret);
    const QString linha = LinhaMensal("RTIRF", ret);
    if (!linha.isEmpty()) {
        escreve(linha);
        retido += Soma(ret);
    }
}

// The taxable rows of an individual's item, in the layout's order.
template <class Escreve>
void EscreveTributaveis(const fb::Statement &q, const ColunasItem &c, std::int64_t &retido, Escreve escreve)
{
    // A family without values gives an empty text, which EscreveLinha drops, so an item shows only
    // the rows it has. The tax row stands between the deductions and RIMOG and also updates the
    // caller's total.
    escreve(LinhaMensal("RTRT", Le(q, c.rend)));
    escreve(LinhaMensal("RTPO", Le(q, c.po)));
    escreve(LinhaMensal("RTPP", Le(q, c.pp)));
    escreve(LinhaMensal("RTDP", Le(q, c.dp)));
    escreve(LinhaMensal("RTPA", Le(q, c.pa)));
    EscreveRetido(q, c, retido, escreve);
    escreve(LinhaMensal("RIMOG", Le(q, c.mol)));
}

// The monthly exempt rows that every individual's item with exempt values carries.
template <class Escreve>
void EscreveIsentosMensais(const fb::Statement &q, const ColunasItem &c, Escreve escreve)
{
    escreve(LinhaMensal("RIP65", Le(q, c.rip65)));
    escreve(LinhaMensal("RIDAC", Le(q, c.dac)));
    escreve(LinhaMensal("RIIRP", Le(q, c.pdv)));
    escreve(LinhaMensal("RIAP", Le(q, c.ap)));
}

// The yearly exempt rows; "RIO" carries its description.
template <class Escreve>
void EscreveIsentosAnuais(const fb::Statement &q, const ColunasItem &c, Escreve escreve)
{
    escreve(LinhaAnual("RIPTS", q.field(c.titsoc).asMoney()));
    escreve(LinhaAnual("RIL96", q.field(c.lucdiv).asMoney()));
    // RIO has one field more than the other yearly rows. The description is added only when the
    // amount itself gives a row; a description without an amount is not written.
    const QString rio = LinhaAnual("RIO", q.field(c.outro).asMoney());
    if (!rio.isEmpty())
        escreve(rio + TfoGravacao::Limpa(Texto(q.field(c.descoutro)), false) + u'|');
}

} // namespace

// The declarant's own beneficiaries of one revenue code: the rows of the
// views of the declarant's person and company items (V_ZORV_ITENS_FONTE1,
// V_ZORV_ITENS_FONTE1_PJ) with the exempt values, read from the item table
// itself in the order of its index (source, code, kind, number), so that the
// engine walks the index instead of sorting every row of a large declaration.
namespace {

QString ColunasMensais(const QString &apelido, const QStringList &familias)
{
    // Each family becomes thirteen columns: alias "I" with VL_RENDIME gives "I.VL_RENDIME_JAN,
    // I.VL_RENDIME_FEV" and so on up to "I.VL_RENDIME_13". The names returned must be those that
    // Familia looks up.
    QStringList c;
    for (const QString &f : familias)
        for (const char *s : Sufixos)
            c << apelido + u'.' + f + QLatin1String(s);
    return c.join(QStringLiteral(", "));
}

// The order is a contract with the row names in EscreveJudiciais, which pairs the two lists by
// index; VL_RETIDO must stay at index 7, where the tax total is taken.
const QStringList FamiliasJudiciais = {
    QStringLiteral("VL_ANOANTERIOR"), QStringLiteral("VL_ANOATUAL"),   QStringLiteral("VL_RENDIME"),
    QStringLiteral("VL_DEDUCAO_PO"),  QStringLiteral("VL_DEDUCAO_PP"), QStringLiteral("VL_DEDUCAO_DP"),
    QStringLiteral("VL_DEDUCAO_PA"),  QStringLiteral("VL_RETIDO"),     QStringLiteral("VL_DEPOSITO")};

// The court-suspended columns of an item row ("J_ITEM" and the "J_" families),
// resolved once.
struct ColunasJudiciaisItem {
    int item = -1;
    std::array<Indices, 9> familias{};

    static ColunasJudiciaisItem De(const fb::Statement &q)
    {
        ColunasJudiciaisItem c;
        c.item = Coluna(q, QStringLiteral("J_ITEM"));
        for (int f = 0; f < 9; ++f)
            c.familias[f] = Familia(q, QStringLiteral("J_") + FamiliasJudiciais.at(f));
        return c;
    }

    // J_ITEM comes through a LEFT JOIN, so a null means that the item has no JUDICIAIS row.
    bool Presente(const fb::Statement &q) const { return !q.field(item).isNull(); }

    std::array<Valores, 9> Le(const fb::Statement &q) const
    {
        std::array<Valores, 9> v;
        // The leading `::` is needed: inside this struct the plain name finds the member Le, which
        // takes no family.
        for (int f = 0; f < 9; ++f)
            v[f] = ::Le(q, familias[f]);
        return v;
    }
};

// The court-suspended values travel in the row (what RETORNAJUCICIAIS
// answers for the item: its JUDICIAIS row), named "J_" + the family.
QString ColunasJudiciais()
{
    // The alias is needed because names such as VL_RENDIME and VL_RETIDO also belong to the item's
    // own columns, and a look-up by name could not tell them apart.
    QStringList c{QStringLiteral("J.E_ZORV_ITEM_DK AS J_ITEM")};
    for (const QString &f : FamiliasJudiciais)
        for (const char *s : Sufixos)
            c << QStringLiteral("J.") + f + QLatin1String(s) + QStringLiteral(" AS J_") + f + QLatin1String(s);
    return c.join(QStringLiteral(", "));
}

QString SqlBeneficiarios(bool pessoas, bool judiciais = false)
{
    // Persons get seven monthly item families, six exempt ones, the yearly exempt amounts and, if
    // asked, the nine court-suspended families. Companies get only income and withheld tax, and
    // `judiciais` has no effect for them.
    QString sql = QStringLiteral("SELECT I.E_IN_PF_PJ, I.E_NR_PF_PJ, B.NM_NM_EMPR, I.DATA_LAUDO, I.ZORV_ITEM_DK, "
                                 "I.TRIB_TRIBU, ");
    if (pessoas)
        sql += ColunasMensais(QStringLiteral("I"), {QStringLiteral("VL_RENDIME"), QStringLiteral("VL_DEDUCAO_PO"),
                                                     QStringLiteral("VL_DEDUCAO_PP"), QStringLiteral("VL_DEDUCAO_DP"),
                                                     QStringLiteral("VL_DEDUCAO_PA"), QStringLiteral("VL_RETIDO"),
                                                     QStringLiteral("VL_MOLESTIA")}) +
               QStringLiteral(", ") +
               ColunasMensais(QStringLiteral("S"), {QStringLiteral("VL_RIP65"), QStringLiteral("VL_DAC"),
                                                     QStringLiteral("VL_PDV"), QStringLiteral("VL_AP"),
                                                     QStringLiteral("VL_COPA"), QStringLiteral("VL_BOLSA")}) +
               QStringLiteral(", S.VL_ANUAL_TITSOC, S.VL_ANUAL_LUCDIV, S.VL_ANUAL_OUTRO, S.VL_ANUAL_DESCOUTRO") +
               (judiciais ? QStringLiteral(", ") + ColunasJudiciais() : QString());
    else
        sql += ColunasMensais(QStringLiteral("I"), {QStringLiteral("VL_RENDIME"), QStringLiteral("VL_RETIDO")});
    // The LEFT JOINs keep an item that has no registered name, exempt row or court row; an inner
    // join would drop its beneficiary from the file without notice.
    sql += QStringLiteral(" FROM ZORV_ITENS I "
                          "LEFT JOIN BENEFICIARIOS B ON B.IN_PF_PJ = I.E_IN_PF_PJ AND B.NR_PF_PJ = I.E_NR_PF_PJ ");
    if (pessoas)
        sql += QStringLiteral("LEFT JOIN ISENTOS S ON S.E_ZORV_ITEM_DK = I.ZORV_ITEM_DK ");
    if (pessoas && judiciais)
        sql += QStringLiteral("LEFT JOIN JUDICIAIS J ON J.E_ZORV_ITEM_DK = I.ZORV_ITEM_DK ");
    // `arg` works on this last literal alone and fills in the kind, 1 for persons and 2 for
    // companies. The revenue code stays a parameter, which the caller must set before opening.
    sql += QStringLiteral("WHERE I.E_FONTE_DK = 1 AND I.TRIB_TRIBU = :TRIBU AND I.E_IN_PF_PJ = '%1' "
                          "ORDER BY I.E_FONTE_DK, I.TRIB_TRIBU, I.E_IN_PF_PJ, I.E_NR_PF_PJ")
               .arg(pessoas ? QStringLiteral("1") : QStringLiteral("2"));
    return sql;
}

} // namespace

// Walks the revenue codes used by the declarant's own items (source 1) and writes for each an
// IDREC row, then its persons, then its companies. PF_PJ_AMBOS decides: "J" skips the persons, "F"
// the companies, and any other value takes both. The inner JOIN leaves out a code that CODRET does
// not list for AnoCodigos.
void TfoGravacao::GeraIDREC()
{
    auto codigos = Consulta(QStringLiteral(
        "SELECT I.TRIB_TRIBU, C.PF_PJ_AMBOS, C.SUBJUDICE, C.RENDIMENTOS_ISENTOS FROM ZORV_ITENS I "
        "JOIN CODRET C ON C.COD_RETENCAO = I.TRIB_TRIBU AND C.ANO = :ANO AND C.ANEXO = '0' "
        "WHERE I.E_FONTE_DK = 1 GROUP BY I.TRIB_TRIBU, C.PF_PJ_AMBOS, C.SUBJUDICE, C.RENDIMENTOS_ISENTOS "
        "ORDER BY 1"));
    codigos->setParam(QStringLiteral("ANO"), fb::Value(QString::number(AnoCodigos)));
    codigos->open();
    while (!codigos->eof() && !GravacaoCancelada) {
        const QString codigo = Texto(codigos->field(0));
        const QString pfpj = Texto(codigos->field(1));
        const bool subJudice = testapoderjudicial(Texto(codigos->field(2)));
        const QString isentos = Texto(codigos->field(3));
        EscreveLinha(QStringLiteral("IDREC|") + Campo(codigo) + u'|');
        if (pfpj != QStringLiteral("J"))
            GeraPFBene(codigo, isentos, subJudice);
        // A cancel among the persons must not go on to open the companies' query.
        if (GravacaoCancelada)
            return;
        if (pfpj != QStringLiteral("F"))
            GeraPJBene(codigo);
        codigos->next();
    }
}

void TfoGravacao::GeraPFBene(const QString &codigo, const QString &isentos, bool subJudice)
{
    // One ordered query replaces the ten slices by first digit: the rows come
    // in the same order, and a number that does not begin with a digit is left
    // out as the slices leave it out.
    auto q = Consulta(SqlBeneficiarios(true, subJudice));
    q->setParam(QStringLiteral("TRIBU"), fb::Value(codigo));
    q->open();
    if (q->eof())
        return;
    const ColunasItem c = ColunasItem::De(*q, true, true);
    // The J_ columns are in the query only when `subJudice` is set; resolving them otherwise would
    // raise "Coluna ausente".
    const ColunasJudiciaisItem judiciais = subJudice ? ColunasJudiciaisItem::De(*q) : ColunasJudiciaisItem{};
    const auto escreve = [this](const QString &linha) { EscreveLinha(linha); };
    // The report date is written only for a code whose RENDIMENTOS_ISENTOS text contains the
    // character 6. For other codes the field stays empty even when a date is stored.
    const bool comLaudo = isentos.contains(u'6');
    while (!q->eof() && !GravacaoCancelada) {
        const QString bruto = Texto(q->field(c.nr));
        const QString nr = bruto.trimmed();
        // Judged on the untrimmed text, so a number stored with a leading blank is passed over as
        // well. A row passed over is neither counted nor shown on the gauge.
        if (!ComecaComDigito(bruto)) {
            q->next();
            continue;
        }
        ++QtdBeneficiariosPF;
        const QString data = comLaudo ? DataLaudo(q->field(c.laudo), AnoCalendario) : QString();
        AvancaGauge();
        EscreveLinha(QStringLiteral("BPFDEC|") + GeraCPF(nr) + u'|' + Limpa(Texto(q->field(c.nome)), true) + u'|' + data + u'|');
        EscreveTributaveis(*q, c, TotalRetido, escreve);
        // These rows stand between the taxable and the exempt ones, as in GeraBenePFFCI. Their tax
        // goes to TotalRetidoJudicial and not to TotalRetido.
        if (subJudice && judiciais.Presente(*q))
            EscreveJudiciais(judiciais.Le(*q));
        EscreveIsentosMensais(*q, c, escreve);
        // Thirteen positions, as every other month row of the layout: the
        // import's field table counts them so.
        EscreveLinha(LinhaMensal("RIVC", Le(*q, c.copa)));
        EscreveLinha(LinhaMensal("RIBMR", Le(*q, c.bolsa)));
        EscreveIsentosAnuais(*q, c, escreve);
        q->next();
    }
}

// The companies' counterpart of GeraPFBene, with the same walk and the same digit test. Only
// income and withheld tax are written: no report date, no court-suspended rows and no exempt ones.
void TfoGravacao::GeraPJBene(const QString &codigo)
{
    auto q = Consulta(SqlBeneficiarios(false));
    q->setParam(QStringLiteral("TRIBU"), fb::Value(codigo));
    q->open();
    if (q->eof())
        return;
    const ColunasItem c = ColunasItem::De(*q, false, false);
    while (!q->eof() && !GravacaoCancelada) {
        const QString bruto = Texto(q->field(c.nr));
        const QString nr = bruto.trimmed();
        if (!ComecaComDigito(bruto)) {
            q->next();
            continue;
        }
        const QString linha = QStringLiteral("BPJDEC|") + GeraCNPJ(nr) + u'|' + Limpa(Texto(q->field(c.nome)), false) + u'|';
        ++QtdBeneficiariosPJ;
        AvancaGauge();
        EscreveLinha(linha);
        EscreveLinha(LinhaMensal("RTRT", Le(*q, c.rend)));
        EscreveRetido(*q, c, TotalRetido, [this](const QString &l) { EscreveLinha(l); });
        q->next();
    }
}

// Serves GeraProcesso, which asks item by item instead of reading J_ columns from its row. The
// procedure object is made at the first call and kept for the next items, until GravaDeclaracao
// drops it ahead of the transaction.
void TfoGravacao::GeraPFBeneJudicial(std::int32_t item)
{
    if (!judiciais_) {
        judiciais_ = std::make_unique<fb::StoredProc>(banco_.get(), transacao_.get());
        judiciais_->setStoredProcName(QStringLiteral("RETORNAJUCICIAIS"));
    }
    judiciais_->setParam(QStringLiteral("E_ZORV_ITEM"), fb::Value(item));
    judiciais_->execProc();
    // A null output item is taken as no court-suspended values, and nothing is written.
    if (judiciais_->param(QStringLiteral("OUT_E_ZORV_ITEM")).isNull())
        return;
    Judiciais v;
    for (int f = 0; f < 9; ++f)
        v[f] = LeProc(*judiciais_, FamiliasJudiciais.at(f));
    EscreveJudiciais(v);
}

// `ids` runs in step with FamiliasJudiciais: index 0 pairs VL_ANOANTERIOR with CJAA, index 7 pairs
// VL_RETIDO with ESIR. A new family means changing both lists, the array sizes of nine and perhaps
// the test for 7, which picks the one row that counts as withheld tax.
void TfoGravacao::EscreveJudiciais(const Judiciais &v)
{
    static const char *const ids[9] = {"CJAA", "CJAC", "ESRT", "ESPO", "ESPP", "ESDP", "ESPA", "ESIR", "ESDJ"};
    for (int f = 0; f < 9; ++f) {
        const QString linha = LinhaMensal(ids[f], v[f]);
        if (linha.isEmpty())
            continue;
        EscreveLinha(linha);
        if (f == 7)
            TotalRetidoJudicial += Soma(v[f]);
    }
}

// --- funds and clubs, judicial processes ------------------------------------------------

void TfoGravacao::GeraFCI()
{
    auto ind = Consulta(QStringLiteral("SELECT IN_ADM_FC, IN_COPA FROM ZORVS ORDER BY ZORV_DK"));
    ind->open();
    if (!ind->eof()) {
        // Both indicators are set before the early return, because AreaReservada writes them also
        // for a declarant without funds. Only the value 1 turns them on; a null leaves them off.
        IndicadorCopa = !ind->field(1).isNull() && ind->field(1).asInt() == 1;
        AdministraFundos = !ind->field(0).isNull() && ind->field(0).asInt() == 1;
    }
    if (!AdministraFundos)
        return;
    auto fundos = Consulta(QStringLiteral(
        "SELECT NM_NM_EMPR, NR_PF_PJ, FONTE_DK FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = 0 ORDER BY NR_PF_PJ"));
    auto itens = Consulta(QStringLiteral(
        "SELECT V.*, S.*, ") + ColunasJudiciais() + QStringLiteral(
        " FROM V_ZORV_ITENS_FONTE_FCI1 V LEFT JOIN ISENTOS S ON S.E_ZORV_ITEM_DK = V.ZORV_ITEM_DK "
        "LEFT JOIN JUDICIAIS J ON J.E_ZORV_ITEM_DK = V.ZORV_ITEM_DK "
        "WHERE V.FONTE_DK = :FONTE ORDER BY V.TRIB_TRIBU, V.E_IN_PF_PJ, V.E_NR_PF_PJ"));
    fundos->open();
    while (!fundos->eof() && !GravacaoCancelada) {
        EscreveLinha(QStringLiteral("FCI|") + GeraCNPJ(Texto(fundos->field(1))) + u'|' +
                     Limpa(Texto(fundos->field(0)), false) + u'|');
        // One statement serves all the funds: it is closed, given the next FONTE and opened again.
        itens->close();
        itens->setParam(QStringLiteral("FONTE"), fundos->field(2));
        itens->open();
        GeraBenePFFCI(*itens);
        fundos->next();
    }
}

// Writes one fund's items, persons and companies together in the query's order of code, kind and
// number. A fund without items keeps just its FCI row. `q` must already be open, and it is left at
// its end or at the row where a cancel stopped it.
void TfoGravacao::GeraBenePFFCI(fb::Statement &q)
{
    if (q.eof())
        return;
    const ColunasItem c = ColunasItem::De(q, true, true);
    // The court-suspended values of every item travel in the row (what
    // RETORNAJUCICIAIS answers: the item's JUDICIAIS row, when there is one).
    const ColunasJudiciaisItem judiciais = ColunasJudiciaisItem::De(q);
    const auto escreve = [this](const QString &linha) { EscreveLinha(linha); };
    QString anterior;
    // An empty first code would equal the still empty `anterior`; the flag makes the first row
    // open an IDREC all the same.
    bool primeiro = true;
    while (!q.eof() && !GravacaoCancelada) {
        const QString codigo = Texto(q.field(c.codigo));
        if (primeiro || codigo != anterior) {
            anterior = codigo;
            primeiro = false;
            EscreveLinha(QStringLiteral("IDREC|") + Campo(codigo) + u'|');
        }
        const QString nr = Texto(q.field(c.nr)).trimmed();
        QString linha;
        if (Texto(q.field(c.tipo)).trimmed() == QStringLiteral("1")) {
            ++QtdBeneficiariosPF;
            linha = QStringLiteral("BPFFCI|") + GeraCPF(nr) + u'|' + Limpa(Texto(q.field(c.nome)), true) + u'|' +
                    DataLaudo(q.field(c.laudo), AnoCalendario) + u'|';
        } else {
            ++QtdBeneficiariosPJ;
            linha = QStringLiteral("BPJFCI|") + GeraCNPJ(nr) + u'|' + Limpa(Texto(q.field(c.nome)), false) + u'|';
        }
        // Moves the gauge without pausing. The pause comes at the end of the pass, after next(),
        // at the same interval as in AvancaGauge.
        gauge_->Avanca();
        EscreveLinha(linha);
        EscreveTributaveis(q, c, TotalRetido, escreve);
        if (judiciais.Presente(q))
            EscreveJudiciais(judiciais.Le(q));
        EscreveIsentosMensais(q, c, escreve);
        EscreveIsentosAnuais(q, c, escreve);
        q.next();
        if (GravacaoCancelada)
            return;
        if (IntervaloAtualizacao > 0 && gauge_->Posicao % IntervaloAtualizacao == 0)
            Pausa();
    }
}

// Turns one flat result into three levels: a PROC row when the source changes, an IDREC row when
// the code changes and a beneficiary row for each item. The rows must therefore come grouped by
// source and then by code, or a header would be written again.
void TfoGravacao::GeraProcesso()
{
    auto q = Consulta(QStringLiteral("SELECT * FROM ZORV_ITENS_PROCESSO"));
    q->open();
    if (q->eof())
        return;
    const ColunasItem c = ColunasItem::De(*q, true, false);
    const int cFonte = Coluna(*q, QStringLiteral("E_FONTE_DK"));
    const int cTipoProc = Coluna(*q, QStringLiteral("TIPO_PROCESSO"));
    const int cNrProc = Coluna(*q, QStringLiteral("NR_PF_PJ"));
    const int cTipoAdv = Coluna(*q, QStringLiteral("IN_PF_PJ_ADVOGADO"));
    const int cNrAdv = Coluna(*q, QStringLiteral("NR_ADVOGADO"));
    const int cNmAdv = Coluna(*q, QStringLiteral("NM_ADVOGADO"));
    int processoAnterior = 0;
    QString codigoAnterior;
    bool novoProcesso = true;
    while (!q->eof() && !GravacaoCancelada) {
        const int fonte = q->field(cFonte).asInt();
        if (fonte != processoAnterior) {
            const fb::Value &tipoAdv = q->field(cTipoAdv);
            const QString tipoTexto = Texto(tipoAdv);
            QString ni;
            // The lawyer's number is completed by kind, 1 as a CPF and 2 as a CNPJ. With a null
            // number, a blank kind or kind 0 the field stays empty, where GeraCPF would have made
            // zeros of it.
            if (!q->field(cNrAdv).isNull() && tipoTexto != QStringLiteral(" ") && tipoTexto != QStringLiteral("0")) {
                if (tipoTexto.trimmed() == QStringLiteral("1"))
                    ni = GeraCPF(Texto(q->field(cNrAdv)));
                else if (tipoTexto.trimmed() == QStringLiteral("2"))
                    ni = GeraCNPJ(Texto(q->field(cNrAdv)));
            }
            QString tipo = tipoTexto.trimmed();
            if (tipo == QStringLiteral("0"))
                tipo.clear();
            EscreveLinha(QStringLiteral("PROC|") + Campo(Texto(q->field(cTipoProc))) + u'|' +
                         Campo(Texto(q->field(cNrProc))) + u'|' + Campo(tipo) + u'|' + ni + u'|' +
                         Limpa(Texto(q->field(cNmAdv)), true) + u'|');
            processoAnterior = fonte;
            // Forces an IDREC row under the new process, even when its first code is the one the
            // previous process ended with.
            novoProcesso = true;
        }
        const QString codigo = Texto(q->field(c.codigo));
        if (novoProcesso || codigo != codigoAnterior) {
            codigoAnterior = codigo;
            novoProcesso = false;
            EscreveLinha(QStringLiteral("IDREC|") + Campo(codigo) + u'|');
        }
        const QString nr = Texto(q->field(c.nr)).trimmed();
        QString linha;
        if (Texto(q->field(c.tipo)).trimmed() == QStringLiteral("1")) {
            linha = QStringLiteral("BPFPROC|") + GeraCPF(nr) + u'|' + Limpa(Texto(q->field(c.nome)), true) + u'|' +
                    DataLaudo(q->field(c.laudo), 0) + u'|';
            ++QtdBeneficiariosPF;
        } else {
            linha = QStringLiteral("BPJPROC|") + GeraCNPJ(nr) + u'|' + Limpa(Texto(q->field(c.nome)), true) + u'|';
            ++QtdBeneficiariosPJ;
        }
        gauge_->Avanca();
        EscreveLinha(linha);
        EscreveTributaveis(*q, c, TotalRetido, [this](const QString &l) { EscreveLinha(l); });
        GeraPFBeneJudicial(q->field(c.item).asInt());
        Pausa();
        q->next();
        if (IntervaloAtualizacao > 0 && gauge_->Posicao % IntervaloAtualizacao == 0)
            Pausa();
    }
}

// --- accumulated income, health plans, payments abroad, complementary information ------

namespace {

// A row of the accumulated-income section: twelve values, zero left empty,
// written when the twelve add up to more than zero; `escala` 2 for centavos,
// 1 for tenths of a month.
QString LinhaRra(const char *id, const fb::Statement &q, const Indices &i, int escala, bool posicao13)
{
    std::int64_t soma = 0;
    QString l = QLatin1String(id) + u'|';
    for (int m = 0; m < 12; ++m) {
        const fb::Value &v = q.field(i[m]);
        // The sum only decides whether the row is written; the number printed follows `escala`. At
        // scale 2 an amount of 1234.50 prints 123450, and at scale 1 a count of 3.5 months prints
        // 35.
        soma += v.asMoney();
        const std::int64_t n = v.asScaled(escala);
        if (n != 0)
            l += QString::number(n);
        l += u'|';
    }
    if (soma <= 0)
        return {};
    // The money rows carry a thirteenth field that is always empty here, which gives them the
    // width of the other month rows. QTMESES is written without it.
    if (posicao13)
        l += u'|';
    return l;
}

} // namespace

// Each RRA_ITEM row gives a full set: RRA, IDREC, BPFRRA and its month rows, with no grouping of
// equal processes. The lawyer is joined with LEFT JOIN because an item may have none; the
// beneficiary is an inner JOIN, so an item without a registered one is left out.
void TfoGravacao::GeraRRA()
{
    auto q = Consulta(QStringLiteral(
        "SELECT R.*, ADV.NM_NM_EMPR AS NM_ADVOGADO, BENEF.NM_NM_EMPR AS NM_NM_EMPR FROM RRA_ITEM R "
        "LEFT JOIN BENEFICIARIOS ADV ON ADV.IN_PF_PJ = R.IN_PF_PJ_ADVOGADO AND ADV.NR_PF_PJ = R.NR_ADVOGADO "
        "JOIN BENEFICIARIOS BENEF ON BENEF.IN_PF_PJ = R.IN_PF_PJ AND BENEF.NR_PF_PJ = R.NR_PF_PJ "
        "ORDER BY R.IN_TIPO_RRA, R.RRA_PROCESSO NULLS FIRST, R.IN_PF_PJ_ADVOGADO NULLS FIRST, "
        "R.NR_ADVOGADO NULLS FIRST, R.NR_PF_PJ NULLS FIRST, R.NATUREZA NULLS FIRST"));
    q->open();
    if (q->eof())
        return;
    const int cTipo = Coluna(*q, QStringLiteral("IN_TIPO_RRA"));
    const int cProc = Coluna(*q, QStringLiteral("RRA_PROCESSO"));
    const int cTipoAdv = Coluna(*q, QStringLiteral("IN_PF_PJ_ADVOGADO"));
    const int cNrAdv = Coluna(*q, QStringLiteral("NR_ADVOGADO"));
    const int cNmAdv = Coluna(*q, QStringLiteral("NM_ADVOGADO"));
    const int cNr = Coluna(*q, QStringLiteral("NR_PF_PJ"));
    const int cNome = Coluna(*q, QStringLiteral("NM_NM_EMPR"));
    const int cNatureza = Coluna(*q, QStringLiteral("NATUREZA"));
    const int cLaudo = Coluna(*q, QStringLiteral("DATA_LAUDO"));
    const int cMolestia = Coluna(*q, QStringLiteral("IN_MOLESTIA"));
    const Indices rend = Familia(*q, QStringLiteral("VL_RENDIME"), 12);
    const Indices mol = Familia(*q, QStringLiteral("VL_MOLESTIA"), 12);
    const Indices po = Familia(*q, QStringLiteral("VL_DEDUCAO_PO"), 12);
    const Indices pa = Familia(*q, QStringLiteral("VL_DEDUCAO_PA"), 12);
    const Indices ret = Familia(*q, QStringLiteral("VL_RETIDO"), 12);
    const Indices custas = Familia(*q, QStringLiteral("VL_CUSTAS"), 12);
    const Indices meses = Familia(*q, QStringLiteral("QTDE_MESES"), 12);
    while (!q->eof()) {
        const QString tipoAdv = Texto(q->field(cTipoAdv));
        const QString nrAdv = Texto(q->field(cNrAdv)).trimmed();
        const QString niAdv = nrAdv + (tipoAdv == QStringLiteral("1") ? TCpf::CalculaDV(nrAdv) : TCnpj::CalculaDV(nrAdv));
        EscreveLinha(QStringLiteral("RRA|") + Campo(Texto(q->field(cTipo))) + u'|' + Campo(Texto(q->field(cProc))) + u'|' +
                     Campo(tipoAdv) + u'|' + niAdv + u'|' + Limpa(Texto(q->field(cNmAdv)), true) + u'|');
        EscreveLinha(QStringLiteral("IDREC|1889|"));
        const QString nr = Texto(q->field(cNr)).trimmed();
        // The date goes out only while IN_MOLESTIA is "S", so a date still stored without the
        // indicator stays out of the file.
        const QString data = Texto(q->field(cMolestia)) == QStringLiteral("S") ? DataLaudo(q->field(cLaudo), 0) : QString();
        EscreveLinha(QStringLiteral("BPFRRA|") + nr + TCpf::CalculaDV(nr) + u'|' + Limpa(Texto(q->field(cNome)), true) +
                     u'|' + Limpa(Texto(q->field(cNatureza)), true) + u'|' + data + u'|');
        ++QtdBeneficiariosPF;
        EscreveLinha(LinhaRra("RTRT", *q, rend, 2, true));
        EscreveLinha(LinhaRra("RIMOG", *q, mol, 2, true));
        EscreveLinha(LinhaRra("RTPO", *q, po, 2, true));
        EscreveLinha(LinhaRra("RTPA", *q, pa, 2, true));
        const QString linhaRet = LinhaRra("RTIRF", *q, ret, 2, true);
        if (!linhaRet.isEmpty()) {
            EscreveLinha(linhaRet);
            // Kept apart from TotalRetido until AreaReservada adds the four totals. Both calls get
            // 12, because position 12 of `ret` was never resolved.
            TotalRetidoRra += Soma(Le(*q, ret, 12), 12);
        }
        EscreveLinha(LinhaRra("DAJUD", *q, custas, 2, true));
        EscreveLinha(LinhaRra("QTMESES", *q, meses, 1, false));
        gauge_->Avanca();
        q->next();
    }
}

// Walks operators (OPSE), their holders (TPSE) and the holders' dependants (DTPSE). The inner
// statements are built once and opened again with a new parameter for each parent, so each is
// closed before its next round. Without an operator not even the PSE row is written.
void TfoGravacao::GeraPlanoSaude()
{
    auto operadoras = Consulta(QStringLiteral(
        "SELECT O.TPO_ID, O.TPO_IN_PF_PJ, O.TPO_NR_PF_PJ, O.TPO_REGISTRO_ANS, B.NM_NM_EMPR_CV FROM TB_PS_OPERADORA O "
        "JOIN BENEFICIARIOS B ON B.IN_PF_PJ = O.TPO_IN_PF_PJ AND B.NR_PF_PJ = O.TPO_NR_PF_PJ "
        "ORDER BY O.TPO_IN_PF_PJ, O.TPO_NR_PF_PJ"));
    auto titulares = Consulta(QStringLiteral(
        "SELECT T.TPT_ID, T.TPT_IN_PF_PJ, T.TPT_NR_PF_PJ, T.TPT_VL_PAGO, B.NM_NM_EMPR_CV FROM TB_PS_TITULAR T "
        "JOIN BENEFICIARIOS B ON B.IN_PF_PJ = T.TPT_IN_PF_PJ AND B.NR_PF_PJ = T.TPT_NR_PF_PJ "
        "WHERE T.TPT_TPO_ID = :OPERADORA ORDER BY T.TPT_IN_PF_PJ, T.TPT_NR_PF_PJ"));
    auto comNome = Consulta(QStringLiteral(
        "SELECT D.TPD_NR_PF_PJ, D.TPD_DT_NASC, D.TPD_TPRD_CD, D.TPD_NOME_CV AS NOME, D.TPD_VL_PAGO "
        "FROM TB_PS_DEPENDENTE D WHERE D.TPD_TPT_ID = :TITULAR AND D.TPD_NOME_CV IS NOT NULL "
        "ORDER BY D.TPD_DT_NASC NULLS FIRST"));
    // Together with the query above this splits the dependants by TPD_NOME_CV, null or not, so
    // none comes out of both.
    auto registrados = Consulta(QStringLiteral(
        "SELECT D.TPD_NR_PF_PJ, D.TPD_DT_NASC, D.TPD_TPRD_CD, B.NM_NM_EMPR_CV AS NOME, D.TPD_VL_PAGO "
        "FROM TB_PS_DEPENDENTE D JOIN BENEFICIARIOS B ON B.IN_PF_PJ = D.TPD_IN_PF_PJ AND B.NR_PF_PJ = D.TPD_NR_PF_PJ "
        "WHERE D.TPD_TPT_ID = :TITULAR AND D.TPD_NOME_CV IS NULL ORDER BY D.TPD_NR_PF_PJ, D.TPD_DT_NASC"));
    operadoras->open();
    if (operadoras->eof())
        return;
    EscreveLinha(QStringLiteral("PSE|"));
    // The dependants of a holder come from two queries (a name of their own,
    // or the registry's), but the layout orders them as one list: first those
    // without CPF by birth date, then by CPF and birth date. Written query
    // after query, a named dependant with a CPF came before one without, or
    // before a registered one with a smaller CPF, and the file failed the
    // layout's order check.
    struct Dependente {
        // The CPF with its check digits, or eleven zeros without one, followed by the birth date
        // as written. The zeros sort ahead of larger numbers, which puts the dependants without
        // CPF first and orders them by that date.
        QString chave;
        QString linha;
    };
    std::vector<Dependente> lista;
    auto dependentes = [&](fb::Statement &d) {
        d.open();
        while (!d.eof()) {
            const fb::Value &nr = d.field(0);
            const QString ni = nr.isNull() ? QString() : Texto(nr).trimmed() + TCpf::CalculaDV(Texto(nr).trimmed());
            QString relacao;
            if (!d.field(2).isNull()) {
                bool ok = false;
                const int n = Texto(d.field(2)).trimmed().toInt(&ok);
                // A code 3 is written "03"; a text that is not a number passes as it stands, and a
                // null leaves the field empty.
                relacao = ok ? QString::number(n).rightJustified(2, u'0') : Campo(Texto(d.field(2)));
            }
            const QString nascimento = Campo(Texto(d.field(1)));
            lista.push_back({(ni.isEmpty() ? QStringLiteral("00000000000") : ni) + nascimento,
                             QStringLiteral("DTPSE|") + ni + u'|' + nascimento + u'|' + Campo(Texto(d.field(3))) +
                                 u'|' + relacao + u'|' + QString::number(Centavos(d.field(4).asMoney())) + u'|'});
            d.next();
        }
        d.close();
    };
    auto escreveDependentes = [&] {
        // The sort is stable, so dependants with equal keys keep the order in which they were
        // read, those with a name of their own first.
        std::stable_sort(lista.begin(), lista.end(),
                         [](const Dependente &a, const Dependente &b) { return a.chave < b.chave; });
        for (const Dependente &d : lista) {
            EscreveLinha(d.linha);
            AvancaGauge();
        }
        // Emptied for the next holder, under whom these dependants would otherwise be written
        // again.
        lista.clear();
    };
    while (!operadoras->eof()) {
        const QString nr = Texto(operadoras->field(2)).trimmed();
        EscreveLinha(QStringLiteral("OPSE|") + nr + TCnpj::CalculaDV(nr) + u'|' + Campo(Texto(operadoras->field(4))) + u'|' +
                     Campo(Texto(operadoras->field(3))) + u'|');
        titulares->setParam(QStringLiteral("OPERADORA"), operadoras->field(0));
        titulares->open();
        while (!titulares->eof()) {
            const QString cpf = Texto(titulares->field(2)).trimmed();
            EscreveLinha(QStringLiteral("TPSE|") + cpf.left(11) + TCpf::CalculaDV(cpf) + u'|' +
                         Campo(Texto(titulares->field(4))) + u'|' +
                         QString::number(Centavos(titulares->field(3).asMoney())) + u'|');
            // Both queries only fill `lista`; nothing is written until escreveDependentes has the
            // two sets together and can order them as one.
            comNome->setParam(QStringLiteral("TITULAR"), titulares->field(0));
            dependentes(*comNome);
            registrados->setParam(QStringLiteral("TITULAR"), titulares->field(0));
            dependentes(*registrados);
            escreveDependentes();
            titulares->next();
        }
        titulares->close();
        operadoras->next();
    }
}

// Writes one RPDE row, then for each beneficiary a BRPDE row followed by its VRPDE payments. Each
// field passes through Campo before the row is joined, because Normaliza is given the whole row
// here, where a bar from the data could no longer be told from a separator.
void TfoGravacao::GeraRemessa()
{
    auto q = Consulta(QStringLiteral(
        "SELECT * FROM TB_REMESSA ORDER BY TREM_IN_TIPO_BENEFICIARIO, TREM_CD_PAIS, TREM_NIF NULLS FIRST"));
    auto valores = Consulta(QStringLiteral(
        "SELECT * FROM TB_VALOR_REMESSA WHERE TREM_ID = :TREM_ID "
        "ORDER BY TVRE_DATA, TVRE_CD_RETENCAO, TVRE_CD_TIPO_RENDIMENTO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF"));
    q->open();
    if (q->eof())
        return;
    EscreveLinha(QStringLiteral("RPDE|"));
    auto t = [&](const char *nome) { return Campo(Texto(q->field(QLatin1String(nome)))); };
    while (!q->eof() && !GravacaoCancelada) {
        AvancaGauge();
        const bool pessoa = t("TREM_IN_TIPO_BENEFICIARIO").trimmed().toInt() == 1;
        QString ni = t("TREM_NI").trimmed();
        // GeraCPF would make zeros and check digits of an empty number, so an empty one is left as
        // it is.
        if (!ni.isEmpty())
            ni = pessoa ? GeraCPF(ni) : GeraCNPJ(ni);
        QString l = QStringLiteral("BRPDE|") + QString::number(t("TREM_IN_TIPO_BENEFICIARIO").trimmed().toInt()) + u'|' +
                    t("TREM_CD_PAIS") + u'|' + t("TREM_NIF") + u'|' + t("TREM_IN_BENEF_DISPENSA_NIF") + u'|' +
                    t("TREM_IN_PAIS_DISPENSA_NIF") + u'|' + ni + u'|' + t("TREM_NOME") + u'|' +
                    t("TREM_CD_REL_FONTE_BENEFICIARIO") + u'|' + t("TREM_LOGRADOURO") + u'|' + t("TREM_NUMERO") + u'|' +
                    t("TREM_COMPLEMENTO") + u'|' + t("TREM_BAIRRO") + u'|' + t("TREM_CX_POSTAL") + u'|' +
                    t("TREM_CIDADE") + u'|' + t("TREM_ESTADO") + u'|' + t("TREM_TELEFONE") + u'|';
        if (pessoa) {
            ++QtdBeneficiariosPF;
            l = Normaliza(l, true);
        } else {
            ++QtdBeneficiariosPJ;
            l = Normaliza(l, false);
        }
        // Empties the fields that hold a single blank: "|A| |B|" becomes "|A||B|". Several such
        // fields in a row share their bars, which the repeated passes of Substituistring take care
        // of.
        EscreveLinha(Substituistring(l, QStringLiteral("| |"), QStringLiteral("||")));

        valores->setParam(QStringLiteral("TREM_ID"), q->field(QStringLiteral("TREM_ID")));
        valores->open();
        while (!valores->eof() && !GravacaoCancelada) {
            auto v = [&](const char *nome) -> const fb::Value & { return valores->field(QLatin1String(nome)); };
            const std::int64_t irrf = v("TVRE_VL_IRRF").asMoney();
            EscreveLinha(Normaliza(QStringLiteral("VRPDE|") + Data(v("TVRE_DATA")) + u'|' + Campo(Texto(v("TVRE_CD_RETENCAO"))) +
                                   u'|' + Campo(Texto(v("TVRE_CD_TIPO_RENDIMENTO"))) + u'|' +
                                   QString::number(Centavos(v("TVRE_VL_RENDIMENTO_PAGO").asMoney())) + u'|' +
                                   QString::number(Centavos(irrf)) + u'|' + Campo(Texto(v("TVRE_CD_FORMA_TRIBUTACAO"))) + u'|',
                               false));
            // The tax is added unrounded, although the row shows it in centavos; the rounding
            // comes once, in AreaReservada.
            TotalRetidoExterior += irrf;
            valores->next();
            Pausa();
            if (GravacaoCancelada)
                return;
        }
        valores->close();
        q->next();
        Pausa();
    }
}

// Writes an INF row for each person (kind 1) whose complementary text is not blank; entries of
// other kinds are passed over.
void TfoGravacao::GeraInfoComp()
{
    auto q = Consulta(QStringLiteral("SELECT IN_PF_PJ, NR_PF_PJ, INFO_COMPL FROM INFOCOMPS ORDER BY NR_PF_PJ"));
    q->open();
    while (!q->eof() && !GravacaoCancelada) {
        QString texto = Texto(q->field(2));
        if (Texto(q->field(0)).trimmed() == QStringLiteral("1") && !texto.trimmed().isEmpty()) {
            // The carriage return is removed first so that a Windows line break gives one blank:
            // "a", CR, LF, "b" becomes "a b". Campo alone would make two blanks of it.
            texto.remove(u'\r');
            texto.replace(u'\n', u' ');
            EscreveLinha(QStringLiteral("INF|") + GeraCPF(Texto(q->field(1))) + u'|' + Limpa(texto, false) + u'|');
        }
        q->next();
        Pausa();
    }
}

// --- the envelope ----------------------------------------------------------------------

QString TfoGravacao::AreaReservada(const QStringList &raizesFundos, const QStringList &operadoras) const
{
    // The text is read by position and has no separators, so each part must keep its width
    // whatever the data holds; that is why missing values are filled with zeros or blanks instead
    // of being left out.
    QString a = QStringLiteral("0");
    // Always 11 digits, even without a responsible number, so that no later
    // position shifts.
    a += GeraCPF(CpfResponsavel);
    a += AdministraFundos ? u'1' : u'0';
    a += NaturezaDeclarante.isEmpty() ? QStringLiteral("0") : NaturezaDeclarante;
    // Cut and then padded, so an empty receipt number gives ten blanks.
    a += CompletaBrancos(ReciboRetificado.left(10), 10);
    a += u'1';
    bool ok = false;
    const int encerra = IndicadorEncerra.trimmed().toInt(&ok);
    // The indicator is written plus one: 0, or a text that is not a number, gives 1, and 1 gives
    // 2.
    a += QString::number((ok ? encerra : 0) + 1);
    // The four totals are added in ten-thousandths and rounded once. A total of 1234.56 is
    // 12345600, becomes 123456 centavos and is written 000000000123456.
    const std::int64_t total = Centavos(TotalRetido + TotalRetidoExterior + TotalRetidoJudicial + TotalRetidoRra);
    a += QString::number(total).rightJustified(15, u'0');
    // The day comes first here, unlike the records' yyyyMMdd: 5 March 2013 gives 05032013. Without
    // a date, eight blanks hold the place.
    if (DataEvento.isValid() && DataEvento != DataZero)
        a += DataEvento.toString(QStringLiteral("ddMMyyyy"));
    else
        a += QString(8, u' ');
    a += TipoEvento > 0 ? QString::number(TipoEvento) : QStringLiteral("0");
    QString fundos;
    // Fifteen places of 8 characters make the 120. With two funds 16 characters are used and 104
    // stay blank; whatever follows the eighth character of a number is cut.
    if (AdministraFundos)
        for (int i = 0; i < 15 && i < raizesFundos.size(); ++i)
            fundos += CompletaBrancos(raizesFundos.at(i).left(8), 8);
    a += CompletaBrancos(fundos, 120);
    QString ops;
    // Works like the funds: five places of 12 characters make the 60.
    for (int i = 0; i < 5 && i < operadoras.size(); ++i)
        ops += CompletaBrancos(operadoras.at(i).left(12), 12);
    a += CompletaBrancos(ops, 60);
    a += IndicadorCopa ? u'1' : u'0';
    a += QStringLiteral("  2014");
    a += QString::number(QtdBeneficiariosPF + QtdBeneficiariosPJ).rightJustified(9, u'0');
    a += QStringLiteral("    ");
    return a;
}

// A code without a text shows no box; `verifica` in GravaEnvelope then throws with the bare
// number.
void TfoGravacao::MostraErroEnvelope(std::int32_t codigo)
{
    const QString texto = envelope::Library::TextoErro(codigo);
    if (!texto.isEmpty())
        MessageService::instance().show(texto, QString(), 0);
}

// Opens the closed work file through the envelope library, sets the keys, then stores the digest
// and the CRC and saves. The calls that set or save go through `verifica`, which throws at the
// first failure; GravaDeclaracao then removes the work files, so a partly sealed one does not
// reach its official name.
void TfoGravacao::GravaEnvelope()
{
    QStringList raizes, operadoras;
    if (AdministraFundos) {
        // The limit of 15 is the one AreaReservada applies. The condition and the order are those
        // of GeraFCI, so the funds listed are the first ones of the file.
        auto f = Consulta(QStringLiteral(
            "SELECT FIRST 15 NR_PF_PJ FROM FONTES WHERE FONTE_DK > 1 AND IN_TIPO = 0 ORDER BY NR_PF_PJ"));
        for (f->open(); !f->eof(); f->next())
            raizes << Texto(f->field(0)).trimmed();
    }
    {
        auto o = Consulta(QStringLiteral("SELECT FIRST 5 TPO_NR_PF_PJ FROM TB_PS_OPERADORA ORDER BY TPO_NR_PF_PJ"));
        for (o->open(); !o->eof(); o->next())
            operadoras << Texto(o->field(0)).trimmed();
    }

    envelope::Library &lib = envelope::Library::instance();
    const std::int32_t h = lib.Abrir(1, caminhoTemporario_);
    // A failing call is shown, and the run fails: a file whose envelope is
    // incomplete must not pass for a sealed one.
    auto verifica = [&](std::int32_t r) {
        if (r == envelope::Ok)
            return;
        // Appending the envelope is a step on the file: its failure is the
        // file's, told with the others and without the library's box. With
        // no room left on its volume, the disk filled up, which the writing
        // page answers itself.
        if (r == envelope::ErroGravacao || r == envelope::ArquivoInexistente) {
            lib.Fechar(h);
            // After a failed write, less than 64 KiB (65536 bytes) of free space is taken as a
            // full disk and reported as ENOSPC, which leads GravaDeclaracao to SemEspaco. A
            // negative size does not count as full and gives EIO.
            const qint64 livre = Volumes::instance().freeBytes(QFileInfo(caminhoTemporario_).absolutePath());
            const bool cheio = r == envelope::ErroGravacao && livre >= 0 && livre < 64 * 1024;
            throw EGravacaoArquivo(caminhoTemporario_,
                                   cheio ? ENOSPC : r == envelope::ArquivoInexistente ? ENOENT : EIO);
        }
        MostraErroEnvelope(r);
        lib.Fechar(h);
        const QString texto = envelope::Library::TextoErro(r);
        throw EGravacao(QStringLiteral("Envelope: ") + (texto.isEmpty() ? QString::number(r) : texto));
    };
    // A usable handle is above zero. A negative answer is itself the error code, while 0 carries
    // none and is turned into HandleInvalido.
    if (h <= 0)
        verifica(h < 0 ? h : envelope::HandleInvalido);
    verifica(lib.Limpar(h));
    // Values go in as Windows-1252, the encoding of the records themselves.
    auto valor = [&](const char *chave, const QString &v) { verifica(lib.SetValor(h, chave, win1252::encode(v))); };
    const bool cpf = NiDeclarante.size() == 9;
    valor("retificadora", Retificadora == QStringLiteral("S") ? QStringLiteral("1") : QStringLiteral("0"));
    valor("sistema", QStringLiteral("ZORV"));
    valor("formulario", QStringLiteral("2480"));
    valor("exercicio_qmt", QStringLiteral("2014"));
    valor("exercicio_arquivo", QString::number(AnoCalendario));
    valor("versao_qmt", QStringLiteral("120"));
    valor("certificavel", QStringLiteral("1"));
    valor("uf", UF);
    gauge_->Avanca();
    valor("competencia_periodo", QStringLiteral("0"));
    valor("competencia_ano", QStringLiteral("0"));
    valor("nome", NomeDeclarante);
    valor("ni_tipo", cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj"));
    valor("nome_label", cpf ? QStringLiteral("Nome") : QStringLiteral("Nome Empresarial"));
    // NiDeclarante is kept as it was read, without check digits, so they are added here according
    // to the kind.
    valor("ni", NiDeclarante + (cpf ? TCpf::CalculaDV(NiDeclarante) : TCnpj::CalculaDV(NiDeclarante)));
    gauge_->Avanca(2);
    verifica(lib.SetValorB64(h, "area_reservada", win1252::encode(AreaReservada(raizes, operadoras))));
    gauge_->Avanca();

    Md5::Digest digesto;
    std::uint32_t crc32 = 0;
    Passo(TPassoArquivo::Digesto);
    // Read before SalvarEnvelope adds to the file: the digest and the CRC must describe the
    // records alone. Moving this after the save would take in the envelope too.
    DigestoECrc(caminhoTemporario_, digesto, crc32);
    gauge_->Avanca();
    // The digest is passed as raw bytes, not as text, hence the Base64 setter. The CRC below goes
    // as ten decimal digits, in the form that CrcArquivo gives.
    verifica(lib.SetValorB64(h, "hash_arquivo",
                             QByteArray(reinterpret_cast<const char *>(digesto.data()), int(digesto.size()))));
    gauge_->Avanca();
    verifica(lib.SetValor(h, "controle_vrq", QByteArray::number(crc32).rightJustified(10, '0')));
    Passo(TPassoArquivo::Selo);
    verifica(lib.SalvarEnvelope(h));
    lib.Fechar(h);
    gauge_->Avanca();
}
