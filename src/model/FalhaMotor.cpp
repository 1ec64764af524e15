/*
 * Turns the kind of a database engine failure, plus the path of the file concerned, into a
 * Portuguese sentence for the user. The path is first made into display strings, then the kind
 * selects the message that receives them. No state is kept between calls.
 */
#include "model/FalhaMotor.h"

#include <QDir>
#include <QFileInfo>

namespace falhamotor {

QString Texto(fb::Error::Kind tipo, const QString &arquivo, int)
{
    using Kind = fb::Error::Kind;
    // An empty path becomes "de dados", so "no arquivo %1" still reads as "no arquivo de dados";
    // the messages must keep the word "arquivo" right before %1.
    const QString nome = arquivo.isEmpty() ? QStringLiteral("de dados") : QDir::toNativeSeparators(arquivo);
    const QString pasta = arquivo.isEmpty() ? QStringLiteral("de dados")
                                            : QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath());
    switch (tipo) {
    case Kind::NoSpace:
        return QStringLiteral("Não há espaço suficiente em disco para gravar no arquivo %1. Libere espaço nessa "
                              "unidade e tente a operação novamente.").arg(nome);
    case Kind::NotADatabase:
        return QStringLiteral("O arquivo %1 não é um banco de dados do programa (está vazio, incompleto ou é de outro "
                              "tipo). Restaure uma cópia de segurança ou escolha outro arquivo.").arg(nome);
    case Kind::InUse:
        return QStringLiteral("O arquivo %1 está em uso por outro programa. Feche o outro programa que o usa e tente "
                              "novamente.").arg(nome);
    case Kind::Damaged:
        return QStringLiteral("O arquivo %1 está danificado. Use a opção \"Verificação de consistência do banco de "
                              "dados\" do menu Ferramentas ou restaure uma cópia de segurança.").arg(nome);
    case Kind::ReadOnly:
        // Both values go into one arg call, because chained calls would also replace a "%2" that
        // happened to occur inside the file's path.
        return QStringLiteral("Não é possível gravar no arquivo %1: a pasta %2 só permite leitura (uma unidade "
                              "somente de leitura, uma pasta compartilhada ou sem permissão de gravação). Copie a "
                              "pasta do programa para um local em que você possa gravar, ou peça permissão de "
                              "gravação nessa pasta, e abra o programa novamente.").arg(nome, pasta);
    case Kind::NoAnswer:
        return QStringLiteral("O banco de dados parou de responder enquanto trabalhava no arquivo %1, e a operação foi "
                              "interrompida. Feche o programa, abra-o novamente e repita a operação.").arg(nome);
    // Listed instead of a default label, so compilers that check enum switches can point out a
    // kind added without a message.
    case Kind::Other:
        break;
    }
    return QString();
}

} // namespace falhamotor
