#pragma once
// A print server of the test's own (CUPS on a private socket and
// configuration) with a PDF queue, and the PDFs the queue writes.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"

namespace testsupport {

inline const QString kFila = QStringLiteral("ZorvPDF");

// The print server: started in a folder of its own, stopped (and its folder
// removed) with the test. The client library reads the server's address
// (CUPS_SERVER) once a process and keeps it, so every server a process starts
// answers at the same address: the folder is named after the process, not
// drawn anew each time.
class ServidorCups {
public:
    ServidorCups() : dir_(QStringLiteral("/tmp/zorvcups-%1").arg(::getpid())) { QDir(dir_).removeRecursively(); }
    ~ServidorCups()
    {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.terminate();
            if (!processo_.waitForFinished(10000))
                processo_.kill();
            processo_.waitForFinished(5000);
        }
        QDir(dir_).removeRecursively();
    }

    // Empty when it runs; else why not.
    QString Inicia()
    {
        // The queue writes its PDFs to the machine's folder, named by the job's
        // title and number, the same in every server: one server at a time.
        // Held for the whole test, often longer than the lock's default
        // half minute after which a lock held by a running test counts as left over.
        folder_.setStaleLockTime(0);
        if (!folder_.tryLock(300000))
            return QStringLiteral("another test's print server kept the PDF queue's folder for five minutes");
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd is not installed (packages cups and printer-driver-cups-pdf)");
        if (!QDir().mkpath(dir_))
            return QStringLiteral("no folder ") + dir_;
        const QString d = dir_;
        for (const char *sub : {"etc", "spool", "tmp", "cache", "state", "log"})
            QDir().mkpath(d + u'/' + QLatin1String(sub));
        // The scheduler's helpers run as another user: the folders must be open to them.
        for (const char *sub : {"", "/etc", "/spool", "/cache", "/state", "/log"})
            QFile::setPermissions(d + QLatin1String(sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                              QFile::ExeOther);
        ::chmod(QFile::encodeName(d + QStringLiteral("/tmp")).constData(), 01777);
        socket_ = d + QStringLiteral("/cups.sock");
        testsupport::writeBytes(d + QStringLiteral("/etc/cupsd.conf"),
                                QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                               "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                               "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                               "  </Limit>\n</Policy>\n")
                                    .arg(socket_)
                                    .toUtf8());
        testsupport::writeBytes(d + QStringLiteral("/etc/cups-files.conf"),
                                QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                               "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                               "PageLog %1/log/page_log\n")
                                    .arg(d)
                                    .toUtf8());
        processo_.setProgram(cupsd);
        processo_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/etc/cupsd.conf"),
                                QStringLiteral("-s"), d + QStringLiteral("/etc/cups-files.conf")});
        processo_.setProcessChannelMode(QProcess::MergedChannels);
        processo_.start();
        if (!processo_.waitForStarted(10000))
            return QStringLiteral("cupsd did not start: ") + processo_.errorString();
        for (int i = 0; i < 100 && !QFileInfo::exists(socket_); ++i) {
            if (processo_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        if (!QFileInfo::exists(socket_))
            return QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(processo_.readAll()) +
                   QString::fromLocal8Bit(testsupport::readBytes(d + QStringLiteral("/log/error_log")).right(2000));
        return QString();
    }

    QString Socket() const { return socket_; }
    QString Registro() const { return QString::fromLocal8Bit(testsupport::readBytes(dir_ + QStringLiteral("/log/error_log")).right(4000)); }

    // Runs a client command against this server; its output on failure.
    bool Comando(const QString &programa, const QStringList &argumentos, QString *saida)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket_);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, argumentos);
        const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (saida)
            *saida = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

private:
    // The machine's /tmp, not the case's own temporary folder: the lock is
    // between the cases, as the PDF folder is.
    QLockFile folder_{QStringLiteral("/tmp/zorvcups-pdf.lock")};
    const QString dir_;
    QProcess processo_;
    QString socket_;
};

// The PDFs the queue writes: its output folders (per user), newest first.
inline QStringList PdfsNovos(const QDateTime &desde)
{
    QStringList achados;
    for (const QString &pasta : {QStringLiteral("/var/spool/cups-pdf"), QDir::homePath() + QStringLiteral("/PDF")}) {
        QDirIterator it(pasta, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (QFileInfo(f).lastModified() >= desde)
                achados << f;
        }
    }
    return achados;
}

// The PDF queue on `servidor`, the server's default: empty when it is
// there; else what the command said.
inline QString AdicionaFilaPdf(ServidorCups &servidor)
{
    QString saida;
    if (!servidor.Comando(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), kFila, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("cups-pdf:/") + kFila, QStringLiteral("-P"),
                           QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                           // The PostScript step keeps the text as text (the default one draws it).
                           QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")},
                          &saida))
        return saida.isEmpty() ? QStringLiteral("lpadmin failed") : saida;
    if (!servidor.Comando(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kFila}, &saida))
        return saida.isEmpty() ? QStringLiteral("lpadmin -d failed") : saida;
    return QString();
}

// The whole PDFs the queue wrote since `desde` (pdfinfo reads them: the
// queue writes a PDF in steps), waited for up to a minute; with `deste`,
// only those it takes (the queue's folder is the machine's, shared by the
// tests that run at once).
inline QStringList EsperaPdfs(const QDateTime &desde, const std::function<bool(const QString &)> &deste = {})
{
    const auto inteiro = [](const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        return p.waitForFinished(30000) && p.exitCode() == 0;
    };
    QStringList pdfs;
    for (int i = 0; i < 120 && pdfs.isEmpty(); ++i) {
        QThread::msleep(500);
        for (const QString &pdf : PdfsNovos(desde))
            if (inteiro(pdf) && (!deste || deste(pdf)))
                pdfs << pdf;
    }
    return pdfs;
}

} // namespace testsupport
