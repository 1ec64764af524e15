#include "shell/CopiaSeguranca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/archive/Compression.h"
#include "model/Util.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"
#include "shell/ModeloCatalogo.h"

namespace copiaseguranca {

namespace {

QString ArquivoDados(const QString &nome)
{
    const QString achado = AppPaths::findNoCase(AppPaths::dataDir(), nome);
    return achado.isEmpty() ? AppPaths::join(AppPaths::dataDir(), nome) : achado;
}

QString TextoNaoLido(const QString &arquivo)
{
    return QStringLiteral("Não foi possível ler o arquivo ") + QDir::toNativeSeparators(arquivo)
        + QStringLiteral(". A cópia de segurança não foi gravada.");
}

Q_LOGGING_CATEGORY(lcCopia, "zorv.copiaseguranca")

// "<nome>.tmp" (ours) or "<nome>.tmp." + six letters and digits (the name
// earlier versions' work files took), where <nome> is a backup's name.
bool EhTrabalho(const QString &arquivo, const QString &nomeCopia)
{
    const QString base = nomeCopia + QStringLiteral(".tmp");
    if (arquivo == base)
        return true;
    if (arquivo.size() != base.size() + 7 || !arquivo.startsWith(base + u'.'))
        return false;
    for (const QChar c : arquivo.right(6))
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    return true;
}

void RemoveTrabalhos(const QString &pasta, const std::function<bool(const QString &)> &eTrabalho)
{
    QDir dir(pasta);
    if (pasta.isEmpty() || !dir.exists())
        return;
    for (const QString &nome : dir.entryList({QStringLiteral("*.tmp"), QStringLiteral("*.tmp.??????")},
                                             QDir::Files | QDir::Hidden | QDir::System))
        if (eTrabalho(nome) && dir.remove(nome))
            qCInfo(lcCopia) << "trabalho abandonado removido:" << dir.filePath(nome);
}

} // namespace

void RemoveTrabalhosAbandonados(const QString &destino)
{
    const QFileInfo fi(destino);
    const QString nome = fi.fileName();
    RemoveTrabalhos(fi.absolutePath(), [&nome](const QString &arquivo) { return EhTrabalho(arquivo, nome); });
}

void RemoveTrabalhosAbandonadosNaPasta(const QString &pasta)
{
    RemoveTrabalhos(pasta, [](const QString &arquivo) {
        // Only the work files of backups: "<x>.cmp.tmp" or "<x>.dbk.tmp", and
        // those followed by the six characters.
        for (const QString &ext : {QStringLiteral(".cmp"), QStringLiteral(".dbk")}) {
            const qsizetype em = arquivo.lastIndexOf(ext + QStringLiteral(".tmp"), -1, Qt::CaseInsensitive);
            if (em > 0 && EhTrabalho(arquivo, arquivo.left(em + ext.size())))
                return true;
        }
        return false;
    });
}

void RemoveTrabalhosDasPastasDeCopia()
{
    QStringList pastas{AppPaths::join(AppPaths::programDir(), QStringLiteral("CopSeg"))};
    for (const char *chave : {"DirCsDefault", "DirCsUltimo"}) {
        const QString pasta = TArquivoIni::LeValor(QStringLiteral("Copia de Seguranca"), QString::fromLatin1(chave), QString());
        if (!pasta.trimmed().isEmpty())
            pastas << AppPaths::withoutTrailingSeparators(pasta.trimmed());
    }
    pastas.removeDuplicates();
    for (const QString &pasta : std::as_const(pastas))
        RemoveTrabalhosAbandonadosNaPasta(pasta);
}

QStringList ArquivosBanco()
{
    QStringList arquivos{ArquivoDados(QStringLiteral("Zorv.FDB"))};
    TColecaoZorv colecao;
    TModeloCatalogo catalogo;
    if (catalogo.Abre(QStringLiteral("select ARQUIVO from ZORVS order by IN_PF_PJ, NR_PF_PJ")))
        for (int i = 0; i < catalogo.rowCount(); ++i)
            arquivos << ArquivoDados(catalogo.Campo(i, QStringLiteral("ARQUIVO")).toString().trimmed());
    return arquivos;
}

void DesconectaBancos()
{
    TColecao::FechaBancoDeclaracao();
    if (fb::Database *banco = TColecao::BancoComum(); banco && banco->connected())
        banco->disconnect();
}

qint64 TamanhoTotal(const QStringList &arquivos)
{
    qint64 total = 0;
    for (const QString &arquivo : arquivos)
        total += QFileInfo(arquivo).size();
    return total;
}

void Cancela()
{
    Compression::shared().cancel();
}

int Grava(const QStringList &arquivos, const QString &destino, bool direto,
          const std::function<void(int)> &progresso, QString &erro)
{
    erro.clear();
    // A backup of this name that an ended process cut short left its work
    // file: it goes now, whatever this run's outcome.
    RemoveTrabalhosAbandonados(destino);
    Compression &compressao = Compression::shared();
    compressao.clearFiles();
    // Database pages pack well at the fastest level; the backup of a large
    // declaration at exit should not keep the user waiting.
    compressao.setLevel(1);
    struct NivelPadrao {
        Compression &c;
        ~NivelPadrao() { c.setLevel(0); }
    } nivel{compressao};
    for (const QString &arquivo : arquivos) {
        QFile leitura(arquivo);
        if (!leitura.open(QIODevice::ReadOnly) || !compressao.addFile(arquivo)) {
            compressao.clearFiles();
            erro = TextoNaoLido(arquivo);
            return Falhou;
        }
    }
    // The archive is written into the target + ".tmp", which takes the
    // target's name only once complete (one rename: there is never a moment
    // without a backup); a medium too small for two copies takes it directly.
    compressao.setWriteInPlace(direto);
    int resultado = Falhou;
    try {
        resultado = compressao.compress(destino, progresso);
    } catch (...) {
        resultado = Falhou;
    }
    if (resultado != Falhou)
        return resultado;
    qCWarning(lcCopia) << "a compressão falhou:" << compressao.lastError() << "errno" << compressao.lastSystemError();
    const int sistema = compressao.lastSystemError();
    if (compressao.lastFailureReplacing())
        erro = QStringLiteral("A cópia de segurança anterior ") + QDir::toNativeSeparators(destino)
            + QStringLiteral(" não pôde ser substituída. A nova cópia não foi gravada.");
    else if (sistema != 0)
        erro = errosistema::CausaGravacao(sistema, QFileInfo(destino).absolutePath());
    return Falhou;
}

} // namespace copiaseguranca
