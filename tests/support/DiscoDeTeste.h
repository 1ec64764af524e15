#pragma once
// Disks of a test's own: a child process (this test program run again with
// one case selected) in a mount namespace of an unprivileged user
// (`unshare`), where a small tmpfs or a read-only view of a folder is mounted
// for it. The mounts go with the namespace when the child ends, however it
// ends, so a failing case leaves nothing mounted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace discoteste {

// Whether a mount namespace can be made here.
inline bool TemUnshare()
{
    return !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
        && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) == 0;
}

// Runs the case `filtro` of this test program in a namespace of its own after
// the shell commands `montagem` made its mounts; `variaveis` ("NAME=value")
// reach both the commands and the case. Answers the child's exit code, or -1
// when the mounts failed or it did not end within `esperaMs` (it is killed).
inline int FilhoComMontagem(const QString &filtro, const QString &montagem, const QStringList &variaveis,
                            int esperaMs = 120000)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString &v : variaveis) {
        const qsizetype igual = v.indexOf(u'=');
        ambiente.insert(v.left(igual), v.mid(igual + 1));
    }
    ambiente.insert(QStringLiteral("TESTE"), QCoreApplication::applicationFilePath());
    ambiente.insert(QStringLiteral("FILTRO"), QStringLiteral("--gtest_filter=") + filtro);
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                            QStringLiteral("{ %1; } || exit 99; exec \"$TESTE\" \"$FILTRO\"").arg(montagem)});
    if (!filho.waitForFinished(esperaMs)) {
        filho.kill();
        filho.waitForFinished(5000);
        return -1;
    }
    return filho.exitStatus() == QProcess::NormalExit && filho.exitCode() != 99 ? filho.exitCode() : -1;
}

// The commands that make `$<variavel>` (a folder) read-only in the namespace.
inline QString SomenteLeitura(const QString &variavel)
{
    return QStringLiteral("mount --bind \"$%1\" \"$%1\" && mount -o remount,ro,bind \"$%1\"").arg(variavel);
}

// Fills the disk of `pasta` but `sobra` bytes (a file "enchimento" there).
inline void EnchePasta(const QString &pasta, qint64 sobra)
{
    const QByteArray caminho = QFile::encodeName(pasta + QStringLiteral("/enchimento"));
    const int fd = ::open(caminho.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray bloco(64 * 1024, '\0');
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, bloco.constData(), size_t(bloco.size()));
        if (n <= 0)
            break;
        total += n;
    }
    ASSERT_EQ(errno, ENOSPC);
    ASSERT_EQ(::ftruncate(fd, std::max<qint64>(0, total - sobra)), 0);
    ::close(fd);
}

} // namespace discoteste
