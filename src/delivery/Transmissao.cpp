/*
 * Finds, loads and calls a transmission library at run time and sorts its answers into list
 * prefixes. Carrega checks the settings, enters the program's folder and resolves the entry; Envia
 * then works through the stored entry pointer until Libera drops it, and Status turns the returned
 * number into a prefix. Load failures come back as text to show, so a caller goes on to Envia only
 * after an empty answer.
 */
#include "delivery/Transmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/text/Win1252.h"

namespace {

const QString NaoInstalado = QStringLiteral(
    "O Quorvex não está instalado no seu computador. Faça a cópia do programa da página da Secretaria da Norvalia do "
    "Brasil e instale-o.");
const QString Desatualizado = QStringLiteral(
    "A versão do Quorvex instalada no seu computador está desatualizada. Faça a cópia da versão correta da página da "
    "Secretaria da Norvalia do Brasil e instale-o.");

} // namespace

bool UsaCertificadoDigital = false;

TBibliotecaTransmissao::TBibliotecaTransmissao() = default;

TBibliotecaTransmissao::~TBibliotecaTransmissao()
{
    Libera();
}

QString TBibliotecaTransmissao::ArquivoConfiguracao()
{
    return AppPaths::findNoCase(AppPaths::windowsDir(), QStringLiteral("quorvex.ini"));
}

QString TBibliotecaTransmissao::Carrega()
{
    // Dropping any earlier library first lets a second call start afresh, and every early return
    // below leaves Carregada false.
    Libera();
    const QString ini = ArquivoConfiguracao();
    if (!QFileInfo(ini).isFile())
        return NaoInstalado;
    IniFile configuracao(ini);
    configuracao.load();
    // A missing version takes the default 0, which is below 200801, so it is told as outdated and
    // not as missing.
    if (configuracao.readInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), 0) < 200801)
        return Desatualizado;
    const QString pasta = configuracao.readString(QStringLiteral("Quorvex"), QStringLiteral("Path")).left(255);
    const QString arquivo = AppPaths::findNoCase(AppPaths::withoutTrailingSeparators(pasta), QStringLiteral("KORDAN21.so"));
    if (pasta.isEmpty() || !QFileInfo(arquivo).isFile())
        return NaoInstalado;
    if (!QDir::setCurrent(AppPaths::withoutTrailingSeparators(pasta)))
        return QStringLiteral("Não foi possível entrar na pasta do Quorvex (") + pasta +
               QStringLiteral("). Verifique as permissões da pasta ou reinstale o programa.");
    biblioteca_ = std::make_unique<QLibrary>(arquivo);
    if (!biblioteca_->load()) {
        biblioteca_.reset();
        return NaoInstalado;
    }
    enviar_ = reinterpret_cast<Enviar>(biblioteca_->resolve("EnviarDeclaracaoEx"));
    if (!enviar_) {
        Libera();
        return NaoInstalado;
    }
    return {};
}

void TBibliotecaTransmissao::Libera()
{
    // Cleared together with the unload, since the pointer leads into the library's code.
    enviar_ = nullptr;
    if (biblioteca_) {
        biblioteca_->unload();
        biblioteca_.reset();
    }
}

std::int32_t TBibliotecaTransmissao::Envia(const QString &caminho, bool certificado, QString &mensagem)
{
    mensagem.clear();
    // Without a loaded entry the answer is -1, which Status maps to "10".
    if (!enviar_)
        return -1;
    const QByteArray nome = QFile::encodeName(caminho);
    // A cut path would name another file: the file is refused instead.
    if (nome.size() > TamanhoMaximoCaminho) {
        mensagem = QStringLiteral("O caminho do arquivo tem mais de 255 caracteres e não pode ser transmitido. Mova a "
                                  "declaração para uma pasta de nome mais curto.");
        return CaminhoLongo;
    }
    // A path of 255 bytes still leaves the last of the 256 zeroed bytes as its terminator.
    std::vector<char> arquivo(256, '\0'), texto(1024, '\0'), extra(128, '\0');
    std::copy(nome.begin(), nome.end(), arquivo.begin());
    const std::int32_t r = enviar_(nullptr, arquivo.data(), certificado ? 1 : 0, texto.data(), extra.data());
    // The library writes into this buffer; a zero forced into the last byte bounds the text before
    // QByteArray looks for its end.
    texto.back() = '\0';
    mensagem = win1252::decode(QByteArray(texto.data())).replace(u'\n', QStringLiteral("  "));
    return r;
}

QString TBibliotecaTransmissao::Status(std::int32_t resultado)
{
    if (resultado == 0)
        return QLatin1String(Aceita);
    if (resultado == 2 || resultado == 1004 || resultado == 4896 || resultado == 6200)
        return QLatin1String(AceitaComAviso);
    return QLatin1String(Recusada);
}
