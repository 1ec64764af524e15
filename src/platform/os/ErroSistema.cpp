/*
 * Sorts errno values from failed writes into causes the user can act on, each with its own
 * Portuguese sentence. Codes with the same remedy share one, and a code not listed gets a general
 * sentence carrying its number. The functions read only their arguments, not errno itself, so the
 * caller must save the number before another call changes it.
 */
#include "platform/os/ErroSistema.h"

#include <QDir>
#include <cerrno>

namespace errosistema {

bool SemEspaco(int erro)
{
    // A used-up quota counts as full even when the volume itself has room left.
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
    // ENOTDIR means that a part of the path is not a folder, so the user gets the same answer as
    // for a missing one.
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
        // Each arg() fills the lowest-numbered marker left, so the folder must come before the
        // error number.
        return QStringLiteral("O sistema recusou a gravação na pasta %1 (erro %2). Verifique a unidade e tente "
                              "novamente.").arg(p).arg(erro);
    }
}

} // namespace errosistema
