#include "platform/os/ErroSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <functional>
#include <optional>
#include <typeinfo>
#include <variant>

#include "platform/fb/FbError.h"

Q_LOGGING_CATEGORY(lcSistema, "zorv.sistema")

namespace errosistema {

bool SemEspaco(int erro)
{
    return erro == ENOSPC || erro == EDQUOT;
}

QString CausaGravacao(int erro, const QString &pasta)
{
    const QString p = QDir::toNativeSeparators(pasta);
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço suficiente em disco na pasta %1. Libere espaço nessa unidade ou escolha "
                              "outra pasta e tente novamente.").arg(p);
    case EACCES:
    case EPERM:
        return QStringLiteral("Não há permissão para gravar na pasta %1. Escolha outra pasta e tente novamente.").arg(p);
    case EROFS:
        return QStringLiteral("A pasta %1 está numa unidade que só permite leitura. Escolha outra pasta e tente "
                              "novamente.").arg(p);
    case EFBIG:
        return QStringLiteral("O arquivo ficou maior do que a unidade da pasta %1 permite. Escolha uma pasta em outra "
                              "unidade e tente novamente.").arg(p);
    case EIO:
        return QStringLiteral("Houve uma falha do disco ao gravar na pasta %1. Verifique a unidade (se é removível, "
                              "se continua conectada) e tente novamente.").arg(p);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("A pasta %1 não existe mais. Escolha outra pasta e tente novamente.").arg(p);
    case EISDIR:
        return QStringLiteral("Há uma pasta com o nome do arquivo em %1. Remova essa pasta ou escolha outro nome e "
                              "tente novamente.").arg(p);
    case ENAMETOOLONG:
        return QStringLiteral("O nome do arquivo é longo demais para a pasta %1. Escolha um nome ou uma pasta mais "
                              "curta e tente novamente.").arg(p);
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("O sistema está sem recursos para gravar na pasta %1. Feche outros programas e tente "
                              "novamente.").arg(p);
    default:
        return QStringLiteral("O sistema recusou a gravação na pasta %1 (erro %2). Verifique a unidade e tente "
                              "novamente.").arg(p).arg(erro);
    }
}

QString CausaLeitura(int erro, const QString &arquivo)
{
    const QString a = QDir::toNativeSeparators(arquivo);
    switch (erro) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("O arquivo %1 não foi encontrado. Verifique o nome e a pasta e tente novamente.").arg(a);
    case EACCES:
    case EPERM:
        return QStringLiteral("Não há permissão para ler o arquivo %1. Peça acesso ao arquivo ou copie-o para uma "
                              "pasta sua e tente novamente.").arg(a);
    case EISDIR:
        return QStringLiteral("%1 é uma pasta, não um arquivo. Indique um arquivo e tente novamente.").arg(a);
    case EIO:
        return QStringLiteral("Houve uma falha do disco ao ler o arquivo %1. Verifique a unidade (se é removível, se "
                              "continua conectada) e tente novamente.").arg(a);
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("O arquivo %1 está em uso por outro programa. Feche o outro programa e tente novamente.")
            .arg(a);
    case ENAMETOOLONG:
        return QStringLiteral("O nome do arquivo %1 é longo demais. Copie-o para uma pasta de nome mais curto e tente "
                              "novamente.").arg(a);
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("O sistema está sem recursos para ler o arquivo %1. Feche outros programas e tente "
                              "novamente.").arg(a);
    case 0:
        return QStringLiteral("Não foi possível ler o arquivo %1. Verifique a unidade e tente novamente.").arg(a);
    default:
        return QStringLiteral("O sistema recusou a leitura do arquivo %1 (erro %2). Verifique a unidade e tente "
                              "novamente.").arg(a).arg(erro);
    }
}

QString TextoExcecao(const std::exception &e)
{
    // The database layer's: already in the user's words where its kind is known.
    if (const auto *banco = dynamic_cast<const fb::Error *>(&e))
        return banco->text();
    qCWarning(lcSistema).noquote() << "exceção:" << QString::fromLocal8Bit(e.what());
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está "
                              "instável. Deve-se obrigatóriamente reiniciar o programa.");
    if (const auto *arquivo = dynamic_cast<const std::filesystem::filesystem_error *>(&e)) {
        const QString caminho = QString::fromStdString(arquivo->path1().string());
        const QString pasta = caminho.isEmpty() ? QString() : QFileInfo(caminho).absolutePath();
        return pasta.isEmpty() ? QStringLiteral("O sistema recusou a operação com o arquivo (erro %1). Verifique a "
                                                "unidade e tente novamente.").arg(arquivo->code().value())
                               : CausaGravacao(arquivo->code().value(), pasta);
    }
    if (const auto *sistema = dynamic_cast<const std::system_error *>(&e))
        return QStringLiteral("O sistema recusou a operação (erro %1). Verifique a unidade e tente novamente.")
            .arg(sistema->code().value());
    // The standard library's own faults of the program (a position out of
    // range, a bad cast): their English means nothing to the user. (The
    // program's own plain runtime and logic errors carry Portuguese texts.)
    if (dynamic_cast<const std::out_of_range *>(&e) || dynamic_cast<const std::length_error *>(&e)
        || dynamic_cast<const std::bad_cast *>(&e) || dynamic_cast<const std::bad_function_call *>(&e)
        || dynamic_cast<const std::bad_optional_access *>(&e) || dynamic_cast<const std::bad_variant_access *>(&e)
        || typeid(e) == typeid(std::exception))
        return QStringLiteral("Erro inesperado do programa. Feche o programa, abra-o novamente e repita a operação; se o "
                              "erro persistir, entre em contato com o suporte.");
    return QString::fromUtf8(e.what());
}

} // namespace errosistema
