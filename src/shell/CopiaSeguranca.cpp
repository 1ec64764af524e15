#include "shell/CopiaSeguranca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/archive/Compression.h"
#include "platform/os/AppPaths.h"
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

} // namespace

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
    const QString trabalho = direto ? destino : destino + QStringLiteral(".tmp");
    int resultado = Falhou;
    try {
        resultado = compressao.compress(trabalho, progresso);
    } catch (...) {
        resultado = Falhou;
    }
    if (resultado != Gravada) {
        if (!direto)
            QFile::remove(trabalho);
        if (resultado == Falhou)
            erro = QStringLiteral("Houve um erro na geração de sua cópia de segurança.");
        return resultado;
    }
    if (direto)
        return Gravada;
    // One rename replaces the old backup: there is never a moment without one.
    std::error_code falha;
    std::filesystem::rename(trabalho.toStdString(), destino.toStdString(), falha);
    if (falha) {
        QFile::remove(trabalho);
        erro = QStringLiteral("A cópia de segurança anterior ") + QDir::toNativeSeparators(destino)
            + QStringLiteral(" não pôde ser substituída. A nova cópia não foi gravada.");
        return Falhou;
    }
    return Gravada;
}

} // namespace copiaseguranca
