#pragma once
// The installation databases the build makes (bin/DADOS of the build),
// copied into a temporary program folder so that a test owns its files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbServices.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"

namespace bancos {

inline QString DadosConstruidos()
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty()) // run by hand: the test lives in <build>/tests/database
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(build + QStringLiteral("/bin/DADOS"));
}

inline QString Dados(const QString &nome)
{
    return AppPaths::join(AppPaths::dataDir(), nome);
}

// Copies the common database and the template into the data folder of the
// current program folder; false when one was not built.
inline bool CopiaInstalacao()
{
    for (const QString &nome : {QStringLiteral("Zorv.FDB"), QStringLiteral("ZORV2014PD.FDB")}) {
        const QString origem = DadosConstruidos() + u'/' + nome;
        const QString destino = Dados(nome);
        QFile::remove(destino);
        if (!QFile::copy(origem, destino))
            return false;
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// The engine's full validation of a file: empty when it found no error, else
// what it said. Pages a killed process had taken for rows it never committed
// are reported as page warnings (orphan pages: space, not data, which the
// validation gives back); they are not errors.
inline QString ErrosDeValidacao(const QString &arquivo)
{
    try {
        fb::Services::validate(arquivo);
    } catch (const fb::Error &e) {
        const QStringList linhas = e.text().split(u'\n', Qt::SkipEmptyParts);
        for (const QString &l : linhas.mid(1))
            if (!l.contains(QStringLiteral("page warnings")))
                return e.text();
    }
    return QString();
}

// One value read from a database file on a connection of its own (null when
// the query answers no row), to see what a collection really stored.
inline fb::Value Le(const QString &arquivo, const QString &sql)
{
    fb::Database banco(arquivo);
    banco.connect();
    fb::Transaction t(&banco);
    fb::Statement q(&banco, &t);
    q.setSql(sql);
    q.open();
    return q.eof() ? fb::Value() : q.field(0);
}

// Runs one statement on a database file through a connection of its own,
// logged in as the program logs in.
inline void Executa(const QString &arquivo, const QString &sql)
{
    fb::Database banco(arquivo);
    banco.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
    banco.connect();
    fb::WholeOperation operacao(&banco);
    fb::Transaction &t = operacao.transaction();
    fb::Statement q(&banco, &t);
    q.setSql(sql);
    q.execute();
    operacao.commit();
}

} // namespace bancos
