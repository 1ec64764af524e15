#include "shell/RestauraCopia.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/archive/Compression.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"
#include "platform/os/Volumes.h"

namespace restauracopia {

namespace {

const char *const kUnidades[] = {"", "uma", "duas", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char *const kOnzeADezenove[] = {"", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kDezenas[] = {"", "dez", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[] = {"", "cento", "duzentas", "trezentas", "quatrocentas", "quinhentas", "seiscentas", "setecentas", "oitocentas", "novecentas"};

QString Palavra(const char *const tabela[], QChar digito)
{
    return QString::fromUtf8(tabela[digito.digitValue()]);
}

std::unique_ptr<fb::Database> Conecta(const QString &arquivo)
{
    auto banco = std::make_unique<fb::Database>(arquivo);
    banco->setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=plumtreed")});
    banco->connect();
    return banco;
}

// The rows of one query on a file of its own connection (the first column, as text).
QStringList Coluna(fb::Database &banco, const QString &sql)
{
    fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Dataset q(&banco, &t);
    q.setSql(sql);
    q.open();
    QStringList valores;
    while (!q.eof()) {
        valores << q.field(0).asString().trimmed();
        q.next();
    }
    q.close();
    t.end();
    return valores;
}

// What the user is told when a restored file cannot be read: the engine's
// common failures in their own words (a full disk, a damaged file); any other
// (a file of another program, without the tables it should have) as damage of
// the backup. The engine's text goes to the log.
QString FalhaLeitura(const fb::Error &e, const QString &arquivo)
{
    if (e.kind() != fb::Error::Kind::Other)
        return e.text();
    qWarning("%s: %s", qPrintable(arquivo), qPrintable(e.engineText()));
    return QStringLiteral("O arquivo ") + QFileInfo(arquivo).fileName() + QStringLiteral(" da cópia de segurança está danificado.");
}

// A file of this program's year that attaches.
bool ArquivoValido(const QString &arquivo, QString &erro)
{
    if (!QFileInfo(arquivo).isFile()) {
        erro = QStringLiteral("A cópia de segurança não contém o arquivo ") + QFileInfo(arquivo).fileName() + QLatin1Char('.');
        return false;
    }
    try {
        auto banco = Conecta(arquivo);
        const QStringList anos = Coluna(*banco, QStringLiteral("select ANO from VERSAO"));
        banco->disconnect();
        if (anos.isEmpty() || anos.first().toInt() != TColecao::AnoBanco) {
            erro = QStringLiteral("O arquivo ") + QFileInfo(arquivo).fileName()
                + QStringLiteral(" da cópia de segurança não é desta versão do programa.");
            return false;
        }
    } catch (const fb::Error &) {
        erro = QStringLiteral("O arquivo ") + QFileInfo(arquivo).fileName() + QStringLiteral(" da cópia de segurança está danificado.");
        return false;
    }
    return true;
}

// The files moved aside and the new ones put in: undone on failure.
QString PastaReserva()
{
    return AppPaths::join(AppPaths::dataDir(), QStringLiteral("ANTERIOR"));
}

QString ListaPostos()
{
    return AppPaths::join(PastaReserva(), QStringLiteral("troca.lst"));
}

// The files moved aside and the new ones put in. The list of the new ones is
// on disk (each name written before its file moves), so that a swap cut short
// by the end of the process is undone at the next start
// (RecuperaTrocaInterrompida); while the list exists the swap is not done.
class TTroca {
public:
    TTroca()
    {
        RecuperaTrocaInterrompida();
        QDir().mkpath(PastaReserva());
        lista_ = ::open(QFile::encodeName(ListaPostos()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        erroLista_ = lista_ < 0 ? errno : 0;
    }
    ~TTroca()
    {
        if (lista_ >= 0)
            ::close(lista_);
        if (confirmada_) {
            // The list goes first: from then on the new set is the set.
            QFile::remove(ListaPostos());
            QDir(PastaReserva()).removeRecursively();
        } else {
            RecuperaTrocaInterrompida();
        }
    }
    // Moves the data folder's file aside (when it exists).
    bool Afasta(const QString &nome)
    {
        const QString atual = AppPaths::findNoCase(AppPaths::dataDir(), nome);
        if (atual.isEmpty())
            return true;
        return lista_ >= 0 && QFile::rename(atual, AppPaths::join(PastaReserva(), QFileInfo(atual).fileName()));
    }
    // Moves the temporary folder's file into the data folder; answers 0, or
    // the system's error number of what failed (the list's write on a disk
    // that filled up since the unpacking, the move itself).
    int Poe(const QString &nome)
    {
        const QString origem = AppPaths::join(AppPaths::tempDir(), nome);
        const QString destino = AppPaths::join(AppPaths::dataDir(), nome);
        if (QFileInfo::exists(destino))
            return EEXIST;
        if (lista_ < 0)
            return erroLista_;
        const QByteArray linha = QFile::encodeName(nome) + '\n';
        errno = 0;
        if (::write(lista_, linha.constData(), size_t(linha.size())) != linha.size())
            return errno != 0 ? errno : ENOSPC; // a short write: the disk is full
        if (Passo)
            Passo();
        if (::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0)
            return errno;
        return 0;
    }
    void Confirma() { confirmada_ = true; }

private:
    int lista_ = -1;
    int erroLista_ = 0;
    bool confirmada_ = false;
};

// A restored file that could not be put in the data folder, with the cause
// (a disk full since the unpacking) as the unpacking step words it.
QString FalhaAoPor(const QString &nome, int falha)
{
    const QString texto = QStringLiteral("Não foi possível gravar o arquivo ") + nome + QStringLiteral(" no diretório de dados.");
    return falha == EEXIST ? texto : texto + u' ' + errosistema::CausaGravacao(falha, AppPaths::dataDir());
}

struct EsvaziaAoSair {
    ~EsvaziaAoSair() { EsvaziaTemporaria(); }
};

} // namespace

std::function<void()> Passo;
QString DispositivoDeTeste;

void RecuperaTrocaInterrompida()
{
    const QString reserva = PastaReserva();
    if (!QFileInfo(reserva).isDir())
        return;
    QFile lista(ListaPostos());
    if (lista.open(QIODevice::ReadOnly)) {
        // Cut short: the new files go, the old ones come back.
        for (const QByteArray &linha : lista.readAll().split('\n'))
            if (!linha.isEmpty())
                QFile::remove(AppPaths::join(AppPaths::dataDir(), QFile::decodeName(linha)));
        lista.close();
        for (const QString &nome : QDir(reserva).entryList(QDir::Files)) {
            if (nome == QFileInfo(ListaPostos()).fileName())
                continue;
            const QString destino = AppPaths::join(AppPaths::dataDir(), nome);
            QFile::remove(destino);
            if (!QFile::rename(AppPaths::join(reserva, nome), destino))
                return; // kept aside for the next try, never deleted
        }
    }
    QDir(reserva).removeRecursively();
}

void RecuperaNoInicio()
{
    RecuperaTrocaInterrompida();
    // Whatever a run cut short left in the work folder (a restore's unpacked
    // files, an import's work files) is of no use now: no job runs yet.
    EsvaziaTemporaria();
}

QString CentenaPorExtenso(const QString &abc)
{
    const QChar a = abc.at(0), b = abc.at(1), c = abc.at(2);
    QString unidades, dezenas;
    if (b == QLatin1Char('1') && c != QLatin1Char('0')) {
        unidades = Palavra(kOnzeADezenove, c);
    } else {
        dezenas = Palavra(kDezenas, b);
        unidades = Palavra(kUnidades, c);
    }
    QString centenas;
    if (a == QLatin1Char('1') && dezenas.isEmpty() && unidades.isEmpty())
        centenas = QStringLiteral("Cem");
    else
        centenas = Palavra(kCentenas, a);
    QString r = centenas;
    if (!centenas.isEmpty() && (!dezenas.isEmpty() || !unidades.isEmpty()))
        r += QStringLiteral(" e ");
    r += dezenas;
    if (!dezenas.isEmpty() && !unidades.isEmpty())
        r += QStringLiteral(" e ");
    return r + unidades;
}

QString NumeroPorExtenso(double valor)
{
    if (valor < 0 || valor > 999999.99)
        valor = 9999;
    if (valor == 0)
        return QStringLiteral("zero");
    const QString texto = QStringLiteral("%1").arg(valor, 9, 'f', 2, QLatin1Char('0'));
    const QString t = CentenaPorExtenso(texto.mid(0, 3));
    const QString u = CentenaPorExtenso(texto.mid(3, 3));
    const QString c = CentenaPorExtenso(QLatin1Char('0') + texto.mid(7, 2));
    QString r = t;
    if (!t.isEmpty())
        r += QStringLiteral(" Mil");
    if (!t.isEmpty() && ((texto.mid(3, 2) == QLatin1String("00") && texto.at(5) != QLatin1Char('0')) || c.isEmpty()))
        r += QStringLiteral(" e ");
    if (!(t + u).isEmpty())
        r += u;
    if (!c.isEmpty())
        r = (t + u).isEmpty() ? c : r + QStringLiteral(", e ") + c;
    return r;
}

QString NomeBancoDeclaracao(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    if (!nome.endsWith(QLatin1String(".dbk"), Qt::CaseInsensitive) || !nome.startsWith(QLatin1String("ZORV"), Qt::CaseInsensitive))
        return {};
    const QString base = nome.left(nome.size() - 4);
    if (base.size() != 23 && base.size() != 26)
        return {};
    return base.toUpper() + QStringLiteral(".FDB");
}

bool ExisteBancoDeclaracao(const QString &nome)
{
    return !nome.isEmpty() && AppPaths::existsNoCase(AppPaths::dataDir(), nome);
}

void EsvaziaTemporaria()
{
    QDir temp(AppPaths::tempDir());
    QDir().mkpath(temp.path());
    for (const QString &nome : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
        temp.remove(nome);
}

int Descomprime(const QString &origem, const std::function<void(int)> &progresso, QString *erro)
{
    EsvaziaTemporaria();
    // The unpacked files must fit beside the current ones (the swap only
    // renames them within the data folder's volume).
    const qint64 necessario = Compression::uncompressedSize(origem);
    const qint64 livre = Volumes::instance().freeBytes(AppPaths::tempDir());
    if (necessario > 0 && livre >= 0 && livre < necessario) {
        if (erro)
            *erro = QStringLiteral("Não há espaço suficiente em ") + QDir::toNativeSeparators(AppPaths::dataDir())
                + QStringLiteral(" para restaurar a cópia de segurança.");
        return Compression::Failed;
    }
    Compression compressao;
    if (!DispositivoDeTeste.isEmpty())
        compressao.setOutputDevice(DispositivoDeTeste);
    try {
        const int r = compressao.decompress(origem, AppPaths::tempDir(), progresso);
        if (r != Compression::Done)
            EsvaziaTemporaria();
        // A write the system refused (a full disk) is told with its cause.
        if (r == Compression::Failed && erro && compressao.lastSystemError() != 0)
            *erro = errosistema::CausaGravacao(compressao.lastSystemError(), AppPaths::tempDir());
        return r;
    } catch (...) {
        EsvaziaTemporaria();
        return Compression::Cancelled;
    }
}

void LeCatalogoRestaurado(int &total, int &ano)
{
    total = 0;
    ano = 0;
    const QString catalogo = AppPaths::findNoCase(AppPaths::tempDir(), QStringLiteral("Zorv.FDB"));
    if (catalogo.isEmpty())
        return;
    try {
        auto banco = Conecta(catalogo);
        fb::Transaction t(banco.get());
        fb::Dataset q(banco.get(), &t);
        q.setSql(QStringLiteral("select count(*) as total, v.ano\nfrom zorvs d, versao v\ngroup by v.ano"));
        q.open();
        if (!q.eof()) {
            total = q.field(0).asInt();
            ano = q.field(1).asInt();
        }
        q.close();
        t.end();
    } catch (const fb::Error &) {
        total = 0;
        ano = 0;
    }
}

bool TrocaBanco(QString &erro, const std::function<void(int)> &progresso)
{
    EsvaziaAoSair esvazia;
    erro.clear();
    // Everything is checked before anything is moved.
    const QString catalogo = AppPaths::findNoCase(AppPaths::tempDir(), QStringLiteral("Zorv.FDB"));
    if (catalogo.isEmpty() || !ArquivoValido(catalogo, erro)) {
        if (erro.isEmpty())
            erro = QStringLiteral("A cópia de segurança não contém o arquivo Zorv.FDB.");
        return false;
    }
    QStringList arquivos;
    try {
        auto banco = Conecta(catalogo);
        arquivos = Coluna(*banco, QStringLiteral("SELECT ARQUIVO FROM ZORVS"));
        banco->disconnect();
    } catch (const fb::Error &e) {
        erro = FalhaLeitura(e, catalogo);
        return false;
    }
    for (const QString &arquivo : arquivos)
        if (!ArquivoValido(AppPaths::join(AppPaths::tempDir(), arquivo), erro))
            return false;

    TColecao::FechaBancoDeclaracao();
    if (fb::Database *comum = TColecao::BancoComum(); comum && comum->connected())
        comum->disconnect();

    TTroca troca;
    // The old set: the catalogue and every declaration file (not the template).
    QStringList antigos = QDir(AppPaths::dataDir()).entryList({QStringLiteral("ZORV*.FDB")}, QDir::Files);
    antigos.removeIf([](const QString &n) { return n.compare(QStringLiteral("ZORV2014PD.FDB"), Qt::CaseInsensitive) == 0; });
    for (const QString &nome : antigos)
        if (!troca.Afasta(nome)) {
            erro = QStringLiteral("O arquivo ") + nome + QStringLiteral(" está em uso e não pode ser substituído.");
            return false;
        }
    int feitos = 0;
    const QStringList novos = QStringList(arquivos) << QFileInfo(catalogo).fileName();
    for (const QString &nome : novos) {
        if (const int falha = troca.Poe(nome)) {
            erro = FalhaAoPor(nome, falha);
            return false;
        }
        if (progresso)
            progresso(++feitos * 100 / (arquivos.size() + 1));
    }
    // The new catalogue must attach where it stands before the old set goes.
    try {
        auto banco = Conecta(AppPaths::join(AppPaths::dataDir(), QFileInfo(catalogo).fileName()));
        banco->disconnect();
    } catch (const fb::Error &) {
        erro = QStringLiteral("O arquivo Zorv.FDB restaurado não pôde ser aberto.");
        return false;
    }
    troca.Confirma();
    return true;
}

namespace {
int RestauraDeclaracaoValida(const QString &nome, const QString &restaurado, QString &erro);
} // namespace

int RestauraDeclaracao(QString &erro)
{
    EsvaziaAoSair esvazia;
    erro.clear();
    const QStringList bancos = QDir(AppPaths::tempDir()).entryList({QStringLiteral("*.FDB")}, QDir::Files);
    if (bancos.size() != 1) {
        erro = QStringLiteral("A cópia de segurança deve conter um único arquivo de declaração.");
        return 0;
    }
    const QString nome = bancos.first();
    const QString restaurado = AppPaths::join(AppPaths::tempDir(), nome);
    if (!ArquivoValido(restaurado, erro))
        return 0;
    // Any failure from here on (a declaration the model refuses, the engine,
    // the catalogue row) answers 0: the swap not confirmed puts the old file
    // back as the stack unwinds.
    try {
        return RestauraDeclaracaoValida(nome, restaurado, erro);
    } catch (const std::exception &e) {
        erro = QStringLiteral("A declaração da cópia de segurança não pôde ser restaurada: ") + errosistema::TextoExcecao(e);
    } catch (...) {
        erro = QStringLiteral("A declaração da cópia de segurança não pôde ser restaurada.");
    }
    return 0;
}

namespace {

int RestauraDeclaracaoValida(const QString &nome, const QString &restaurado, QString &erro)
{
    TColecaoZorv catalogo;
    TZorv declaracao;
    TErros erros(false);
    TResponsavel &r = *declaracao.GetResponsavel();
    for (TDadoBasico *dado : std::initializer_list<TDadoBasico *>{
             &r.Fone().DDD(), &r.Fone().Numero(), &r.Fone().Ramal(), &r.Fax().DDD(), &r.Fax().Numero(), &r.Fax().Ramal(),
             &r.Email(), declaracao.GetRespCnpj()})
        dado->SetAceitaVazio(true);
    declaracao.SetErros(&erros);
    try {
        auto banco = Conecta(restaurado);
        fb::Transaction t(banco.get(), {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
        fb::Dataset q(banco.get(), &t);
        q.setSql(QStringLiteral("SELECT * FROM ZORVS"));
        q.open();
        if (q.eof()) {
            erro = QStringLiteral("A cópia de segurança não contém a identificação da declaração.");
            return 0;
        }
        const QString tipo = q.field(QStringLiteral("IN_PF_PJ")).asString().trimmed();
        const QString numero = q.field(QStringLiteral("NR_PF_PJ")).asString().trimmed();
        const QString ano = q.field(QStringLiteral("AN_RETENCA")).asString().trimmed();
        if (tipo == QLatin1String("2") && catalogo.ExisteOutroEstabelecimento(numero, ano)) {
            QString cnpj = numero.left(12) + TCnpj::CalculaDV(numero.left(12));
            TCnpj::FormataCnpj(cnpj);
            erro = TErro::FormataMensagem(293, cnpj + QLatin1Char(';') + ano);
            return -1;
        }
        catalogo.CarregaObjeto(&declaracao, &q);
        q.close();
        t.end();
        banco->disconnect();
    } catch (const fb::Error &e) {
        erro = FalhaLeitura(e, restaurado);
        return 0;
    }
    declaracao.SetChaveDeclaracao(QString());
    declaracao.SetArquivo(nome);

    TColecao::FechaBancoDeclaracao();
    TTroca troca;
    if (!troca.Afasta(nome)) {
        erro = QStringLiteral("O arquivo ") + nome + QStringLiteral(" está em uso e não pode ser substituído.");
        return 0;
    }
    if (const int falha = troca.Poe(nome)) {
        erro = FalhaAoPor(nome, falha);
        return 0;
    }
    catalogo.GravaBancoComum(declaracao);
    if (declaracao.GetChaveDeclaracao().isEmpty()) {
        erro = QStringLiteral("Não foi possível incluir a declaração no cadastro de declarações.");
        return 0;
    }
    troca.Confirma();
    return 1;
}

} // namespace

} // namespace restauracopia
