/*
 * Holds the state of one import run, from the opening of its log to its result code, and the
 * findings that the analysis hands to the import pass. TArquivoDados is built on first use by
 * Instancia, which empties the log and resets TRegrasAnalisador, a second singleton that survives
 * Libera. During the analysis MarcaLinha stores a line's verdict as a bit and sends its pending
 * fields to a work file. TFlags::Reinicia must then rewind the line counter and that file before
 * the lines are gone through again, since CamposDaLinha matches the two by line number and reads
 * forward only.
 */
#include "validador/ArquivoDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "model/ZorvItem.h"
#include "platform/os/AppPaths.h"
#include "platform/text/Win1252.h"

// --- fields to blank ------------------------------------------------------------

TTFlagCampo::TTFlagCampo()
{
    // The work file has a fixed name and is emptied here, so only one list can be live at a time:
    // a second one would wipe the entries of the first.
    const QString pasta = AppPaths::tempDir();
    QDir().mkpath(pasta);
    caminho_ = AppPaths::join(pasta, QStringLiteral("arqimporta"));
    escrita_.setFileName(caminho_);
    escrita_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

TTFlagCampo::~TTFlagCampo()
{
    // Both handles are closed before the removal, because Windows does not delete a file that is
    // still open.
    leitura_.close();
    escrita_.close();
    // The list serves one run: an import that ends (done, cancelled, failed)
    // leaves no work file; one cut short with the process leaves it to the
    // next start, which empties the work folder.
    QFile::remove(caminho_);
}

void TTFlagCampo::AdicionaCampo(int indice)
{
    ListaPendente += QString::number(indice) + QLatin1Char('|');
}

void TTFlagCampo::Grava(qint64 linha)
{
    if (ListaPendente.isEmpty() || !escrita_.isOpen())
        return;
    escrita_.write(QByteArray::number(linha) + ' ' + ListaPendente.toLatin1() + '\n');
}

void TTFlagCampo::LeEntrada()
{
    // Cleared first, so that every early return below (file not open, end of file, no number
    // before the space) leaves 0, the end mark that stops Posiciona.
    linhaAtual_ = 0;
    camposAtuais_.clear();
    if (!leitura_.isOpen())
        return;
    const QByteArray linha = leitura_.readLine().trimmed();
    const qsizetype espaco = linha.indexOf(' ');
    if (espaco <= 0)
        return;
    linhaAtual_ = linha.left(espaco).toLongLong();
    camposAtuais_ = QString::fromLatin1(linha.mid(espaco + 1));
}

void TTFlagCampo::Primeiro()
{
    // Reading goes through a second handle, which would miss entries still in the write buffer.
    if (escrita_.isOpen())
        escrita_.flush();
    // Closing and opening again puts the reader back at the start, so the list can be read more
    // than once.
    leitura_.close();
    leitura_.setFileName(caminho_);
    leitura_.open(QIODevice::ReadOnly);
    LeEntrada();
}

void TTFlagCampo::Posiciona(qint64 linha)
{
    while (linhaAtual_ != 0 && linhaAtual_ < linha)
        LeEntrada();
}

QString TTFlagCampo::CamposAtuais()
{
    // Copied first, because LeEntrada overwrites the member with the next entry.
    const QString campos = camposAtuais_;
    if (linhaAtual_ != 0)
        LeEntrada();
    return campos;
}

// --- importable lines -------------------------------------------------------------

TFlags::TFlags() = default;

bool TFlags::Importavel(qint64 n) const
{
    return n >= 0 && n < qint64(linhas_.size()) && linhas_[size_t(n)];
}

void TFlags::DefineTamanho(qint64 n)
{
    linhas_.assign(size_t(std::max<qint64>(n, 0)), false);
}

void TFlags::MarcaLinha(qint64 n, bool b)
{
    if (n < 0)
        return;
    // Grows by half as much again, so that marking line after line does not resize each time: n =
    // 100 gives 166 bits. Bits already set are kept and the new ones start as not importable.
    if (n >= qint64(linhas_.size()))
        linhas_.resize(size_t(n + n / 2 + 16), false);
    linhas_[size_t(n)] = b;
    // Runs whatever b is, so the pending list must belong to line n by now.
    campos_.Grava(n);
}

QString TFlags::CamposDaLinha()
{
    // Skips entries of earlier lines that were not asked for. A match is consumed, so a second
    // call for the same line answers empty.
    campos_.Posiciona(ContadorLinhas);
    if (campos_.LinhaAtual() == qint64(ContadorLinhas))
        return campos_.CamposAtuais();
    return QString();
}

// Starts a second pass over the lines: the importable bits stay, only the counter and the field
// list go back.
void TFlags::Reinicia()
{
    ContadorLinhas = 0;
    campos_.Primeiro();
}

// --- analysis state -----------------------------------------------------------------

namespace {
// A type not filled in below keeps slot 0, the same answer SlotPersistencia gives for a type out
// of range.
quint8 kSlots[QtdTiposRegistro] = {};

// Persistence slot of each record type: which transfer object stores it.
const bool kSlotsPreenchidos = [] {
    kSlots[FCI] = 3;
    kSlots[PROC] = 6;
    kSlots[RRA] = kSlots[BPFRRA] = 9;
    kSlots[IDREC] = 10;
    // Slots follow the order of the enumeration, PSE 11, the next type 12 and so on up to VRPDE,
    // so a type inserted in this range shifts the slots after it.
    for (int t = PSE; t <= VRPDE; ++t)
        kSlots[t] = quint8(11 + (t - PSE));
    for (int t : {BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, RIL96, RIPTS, RIO})
        kSlots[t] = 18;
    for (int t = RTRT; t <= RIMOG; ++t)
        kSlots[t] = 18;
    kSlots[INF] = 19;
    kSlots[FIMZORV] = 20;
    return true;
}();            // PSE .. FIMZORV
} // namespace

TRegrasAnalisador &TRegrasAnalisador::Instancia()
{
    static TRegrasAnalisador instancia;
    return instancia;
}

TRegrasAnalisador::TRegrasAnalisador()
{
    CaminhoLog = AppPaths::join(AppPaths::tempDir(), QStringLiteral("dec.log"));
}

QString TRegrasAnalisador::NomeRegistro(int tipo)
{
    return tipo == RZORV ? QStringLiteral("ZORV") : NomeTipoRegistro(tipo);
}

int TRegrasAnalisador::BuscaTipoRegistro(const QString &identificador)
{
    if (identificador == QLatin1String("ZORV") || identificador == QLatin1String("Zorv"))
        return RZORV;
    // Cuts off overlong text before it is upper-cased and looked up.
    if (identificador.size() > 7)
        return -1;
    // Built once, on the first call. The loop starts at 1, which keeps type 0 out of the table.
    static const QHash<QString, int> tipos = [] {
        QHash<QString, int> h;
        for (int t = 1; t < QtdTiposRegistro; ++t)
            h.insert(NomeTipoRegistro(t), t);
        return h;
    }();
    return tipos.value(identificador.toUpper(), -1);
}

int TRegrasAnalisador::TipoRegistro(const QString &identificador)
{
    const int tipo = BuscaTipoRegistro(identificador);
    if (tipo < 0)
        throw std::invalid_argument("erro ao converter, registro desconhecido");
    return tipo;
}

quint8 TRegrasAnalisador::SlotPersistencia(int tipo)
{
    return tipo >= 0 && tipo < QtdTiposRegistro ? kSlots[tipo] : 0;
}

// Leaves LinhaUnico alone: a new run also needs ZeraContadoresTipo, as the TArquivoDados
// constructor does.
void TRegrasAnalisador::Reinicia()
{
    BenefInf.clear();
    UltimoBenefInf.clear();
    BlocoCorrente = 0;
    Presenca[RZORV] = true;
    for (int t : {IDREC, FCI, PROC, RRA, BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA})
        Presenca[t] = false;
    for (int t = PSE; t <= FIMZORV; ++t)
        Presenca[t] = false;
    LimpaUnicoPorPai();
    InfComPessoaFisica = false;
}

void TRegrasAnalisador::ZeraContadoresTipo()
{
    std::fill(std::begin(LinhaUnico), std::end(LinhaUnico), 0);
}

void TRegrasAnalisador::LimpaUnicoPorPai()
{
    std::fill(std::begin(LinhaUnicoPorPai), std::end(LinhaUnicoPorPai), 0);
}

// Not a full reset: PSE and RPDE are set as present along with the header, and a type not listed,
// such as RRA, keeps its flag.
void TRegrasAnalisador::ReiniciaNivelBloco()
{
    Presenca[RZORV] = Presenca[PSE] = Presenca[RPDE] = true;
    for (int t : {IDREC, FCI, PROC, BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA, OPSE, TPSE, DTPSE,
                  BRPDE, VRPDE, INF, FIMZORV})
        Presenca[t] = false;
}

void TRegrasAnalisador::LimpaAberturas()
{
    Presenca[RZORV] = true;
    for (int t : {FCI, PROC, RRA, RPDE, PSE, OPSE})
        Presenca[t] = false;
}

void TRegrasAnalisador::LimpaBeneficiarios()
{
    for (int t : {BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA, BRPDE, DTPSE})
        Presenca[t] = false;
}

// Also drops the revenue code and RPDE, but unlike LimpaBeneficiarios it leaves DTPSE as it is.
void TRegrasAnalisador::LimpaCodigoReceita()
{
    for (int t : {IDREC, BPFDEC, BPJDEC, BPFFCI, BPJFCI, BPFPROC, BPJPROC, BPFRRA, RPDE, BRPDE})
        Presenca[t] = false;
}

void TRegrasAnalisador::LimpaTitular()
{
    Presenca[TPSE] = Presenca[DTPSE] = false;
}

// --- run state ------------------------------------------------------------------------

namespace {
std::unique_ptr<TArquivoDados> &Singleton()
{
    static std::unique_ptr<TArquivoDados> instancia;
    return instancia;
}

// Answers every look-up as absent.
class TConsultaVazia : public IConsultaImportacao {
public:
    bool BuscaCodigo(const QString &, const QString &, const QString &, quint8, TCodigoRetencao &) override
    {
        return false;
    }
    bool BuscaCodigoRemessa(const QString &, TCodigoRetencao &) override { return false; }
    bool PaisExiste(int) override { return false; }
    bool RelacaoFonteBeneficiarioExiste(const QString &) override { return false; }
    bool TipoRendimentoExiste(const QString &) override { return false; }
    bool FormaTributacaoValida(const QString &, qint64) override { return false; }
};
} // namespace

TArquivoDados &TArquivoDados::Instancia()
{
    auto &instancia = Singleton();
    // Plain new, since make_unique cannot reach the private constructor. If the constructor
    // throws, nothing is stored and the next call tries again.
    if (!instancia)
        instancia.reset(new TArquivoDados);
    return *instancia;
}

bool TArquivoDados::Existe()
{
    return bool(Singleton());
}

// References obtained from Instancia are dangling after this. The next Instancia starts a new run
// with an emptied log.
void TArquivoDados::Libera()
{
    Singleton().reset();
}

TArquivoDados::TArquivoDados()
{
    // Throws when the log cannot be opened, before the analysis state is touched.
    AbreLog();
    TRegrasAnalisador::Instancia().Reinicia();
    TRegrasAnalisador::Instancia().ZeraContadoresTipo();
}

TArquivoDados::~TArquivoDados()
{
    if (log_.isOpen())
        log_.close();
}

TZorvItem &TArquivoDados::ItemCorrente()
{
    if (!itemCorrente_)
        itemCorrente_ = std::make_unique<TZorvItem>(nullptr, nullptr);
    return *itemCorrente_;
}

IConsultaImportacao &TArquivoDados::Consulta()
{
    if (!consulta_)
        consulta_ = std::make_shared<TConsultaVazia>();
    return *consulta_;
}

void TArquivoDados::AbortaProcessamento()
{
    Abortado = 1;
    Concluido = 0;
}

void TArquivoDados::CancelaProcessamento()
{
    Parado = 1;
    Concluido = 0;
    // After an abort the stop does not count as the user's cancel, so reason 1 is not recorded.
    if (!Abortado)
        DefineMotivoParada(1);
}

// The first reason wins; later ones are ignored.
void TArquivoDados::DefineMotivoParada(quint8 motivo)
{
    if (MotivoParada == 0)
        MotivoParada = motivo;
}

// Clears only the flag that adds 3 in ResultadoImportacao; MotivoParada stays.
void TArquivoDados::LimpaMotivoParada()
{
    PlanoSaudeJaExiste = false;
}

int TArquivoDados::ResultadoImportacao() const
{
    // The two parts add up without clashing: 0 to 2 is the stop reason alone, 3 to 5 the same with
    // an existing health plan, so 4 means the plan exists and reason 1.
    int codigo = PlanoSaudeJaExiste ? 3 : 0;
    if (MotivoParada == 1)
        codigo += 1;
    else if (MotivoParada == 2)
        codigo += 2;
    return codigo;
}

void TArquivoDados::DescartaContadores()
{
    // Reason 1 keeps the counts here.
    if (MotivoParada == 2)
        ZeraContadoresImportados();
}

void TArquivoDados::ZeraContadoresImportados()
{
    Operadoras = Titulares = Dependentes = 0;
    BeneficiariosAdicionados = BeneficiariosSubstituidos = BeneficiariosConsolidados = BeneficiariosRejeitados = 0;
    Fundos = ProcessosTrabalho = ProcessosFederal = ProcessosEstadual = 0;
    Remessas = RraDeclarante = RraProcesso = 0;
}

void TArquivoDados::PreparaAnalise(qint64 tamanhoArquivo)
{
    // An estimate of 30 bytes a line plus a margin: 3000 bytes give 115 bits. A file with shorter
    // lines is still covered, as MarcaLinha grows the vector.
    Flags.DefineTamanho(qRound64(double(tamanhoArquivo) / 30.0) + 15);
    Abortado = 0;
    Parado = 0;
}

void TArquivoDados::IniciaProgresso(qint64 tamanho)
{
    maximo_ = std::max<qint64>(tamanho, 0);
    posicao_ = 0;
    // The added 1 keeps the step above zero for an empty file; 9900 bytes give a step of 101.
    passo_ = maximo_ / 99 + 1;
    acumulado_ = 0;
    if (AoProgredir)
        AoProgredir(0, maximo_);
}

void TArquivoDados::AvancaLinha(qint64 bytes)
{
    Flags.ContaLinha();
    AvancaProgresso(bytes);
}

void TArquivoDados::AvancaProgresso(qint64 bytes)
{
    // Tested before the new bytes are added, so the gauge trails the reading. With a step of 101
    // and 60 bytes a call, the third call reports 120 and starts again from 60. The cap is needed
    // because the line ends are counted as 2 bytes whatever the file holds.
    if (acumulado_ > passo_) {
        posicao_ = std::min(posicao_ + acumulado_, maximo_);
        acumulado_ = 0;
        if (AoProgredir)
            AoProgredir(posicao_, maximo_);
    }
    acumulado_ += bytes;
}

void TArquivoDados::CompletaProgresso()
{
    Concluido = 1;
    posicao_ = maximo_;
    if (AoProgredir)
        AoProgredir(posicao_, maximo_);
    // Comes after Concluido is set, so a cancel answered here still turns it back to 0.
    ProcessaMensagens();
}

void TArquivoDados::ProcessaMensagens()
{
    if (AoProcessarMensagens)
        AoProcessarMensagens();
    // Once the run is stopped the caller is not asked again.
    if (Cancelado && !Parado && Cancelado())
        CancelaProcessamento();
}

void TArquivoDados::AbreLog()
{
    QDir().mkpath(AppPaths::tempDir());
    // The program folder is fixed for a run of the program, but a test process
    // runs many programs: take the folder of now.
    TRegrasAnalisador::Instancia().CaminhoLog = AppPaths::join(AppPaths::tempDir(), QStringLiteral("dec.log"));
    CaminhoLog = TRegrasAnalisador::Instancia().CaminhoLog;
    // QFile needs to be closed before it is given another name.
    if (log_.isOpen())
        log_.close();
    log_.setFileName(CaminhoLog);
    if (!log_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot open the import log " + CaminhoLog).toStdString());
}

void TArquivoDados::ReiniciaLog()
{
    // Only these counters restart; others, such as Titulares and Operadoras, carry on.
    QtdErros = 0;
    QtdAvisos = Fundos = ProcessosTrabalho = 0;
    BeneficiariosAdicionados = BeneficiariosSubstituidos = BeneficiariosConsolidados = BeneficiariosRejeitados = 0;
    RegistrosRejeitados = 0;
    DeclaranteCriado = false;
    if (log_.isOpen())
        log_.resize(0);
}

void TArquivoDados::GravaLog(const QString &linha)
{
    if (!log_.isOpen())
        return;
    // A NUL read from a field is shown, not written: readers of the log
    // would end the line at it.
    QString texto = linha;
    texto.replace(QChar(0), QStringLiteral("<NUL>"));
    QByteArray bytes = win1252::encode(texto);
    bytes += "\r\n";
    log_.write(bytes);
}

void TArquivoDados::FechaLog()
{
    // A second call does nothing. The stop reason, CausaFalha and the accumulated-income flags
    // must be set before the first, as they decide whether an empty log is kept.
    if (!log_.isOpen())
        return;
    const qint64 tamanho = log_.size();
    log_.close();
    // An empty log goes unless its run has something to report: a stop, a
    // failure, duplicated accumulated income.
    if (tamanho == 0 && QFileInfo::exists(CaminhoLog) && MotivoParada == 0 && CausaFalha.isEmpty()
        && !(RraJaExiste && ArquivoComRra))
        QFile::remove(CaminhoLog);
}

void TArquivoDados::DefineDataEvento(const QDate &data)
{
    DataEvento = data;
    // A null or invalid date gives 99, which lies above every real month.
    MesEvento = data.isValid() ? quint8(data.month()) : 99;
}
