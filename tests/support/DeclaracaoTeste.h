#pragma once
// A declaration file of its own for each delivery test: the installation
// databases copied into a temporary program folder, the template copied to a
// declaration file, and rows stored in it with plain SQL.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

#include "SqlTeste.h"
#include "BancosInstalados.h"
#include "TestSupport.h"
#include "delivery/ZorvGravacao.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/text/Win1252.h"

namespace entregateste {

using testsupport::Meses;

class DeclaracaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        arquivoBanco = bancos::Dados(QStringLiteral("DECLARACAO.FDB"));
        QFile::remove(arquivoBanco);
        ASSERT_TRUE(QFile::copy(bancos::Dados(QStringLiteral("ZORV2014PD.FDB")), arquivoBanco));
        QFile(arquivoBanco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        pasta = programa.file(QStringLiteral("saida"));
        QDir().mkpath(pasta);
        GravacaoCancelada = false;
        FalhaGravacao = false;
    }

    void TearDown() override
    {
        if (banco)
            banco->disconnect();
        banco.reset();
        GravacaoCancelada = false;
        FalhaGravacao = false;
    }

    // Runs each statement in one transaction, committed (on one connection
    // kept for the test).
    void Executa(const QStringList &sqls)
    {
        if (!banco) {
            banco = std::make_unique<fb::Database>(arquivoBanco);
            banco->connect();
        }
        testsupport::ExecutaSql(*banco, sqls);
    }

    // The declarant row and the declarant's own source.
    void Declarante(const QString &colunas, const QString &valores)
    {
        Executa({QStringLiteral("INSERT INTO ZORVS (ZORV_DK, ") + colunas + QStringLiteral(") VALUES (1, ") + valores +
                     u')',
                 QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_TIPO) VALUES (1, 0)")});
    }

    void Beneficiario(const QString &tipo, const QString &nr, const QString &nome)
    {
        Executa({QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', '%3')")
                     .arg(tipo, nr, QString(nome).replace(u'\'', QStringLiteral("''")))});
    }

    // An item; `valores` ("COL=value, ...") is stored by an update after the insert.
    void Item(int chave, int fonte, const QString &codigo, const QString &tipo, const QString &nr,
              const QString &valores = QString())
    {
        Executa({QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                                "VALUES (%1, %2, '%3', '%4', '%5')")
                     .arg(QString::number(chave), QString::number(fonte), codigo, tipo, nr)});
        if (!valores.isEmpty())
            Executa({QStringLiteral("UPDATE ZORV_ITENS SET ") + valores + QStringLiteral(" WHERE ZORV_ITEM_DK = ") +
                     QString::number(chave)});
    }

    // Runs the writer on the declaration file; the delivery file's path ends
    // in ".DEC".
    qint16 Grava(TfoGravacao &w, QString &caminho, bool gravaTxt = true, TProgressoGravacao *gauge = nullptr)
    {
        TProgressoGravacao proprio;
        proprio.Maximo = 100;
        w.ArquivoBanco = arquivoBanco;
        if (w.AnoCalendario == 0)
            w.AnoCalendario = w.AnoCodigos = 2013;
        if (w.Retificadora.isEmpty())
            w.Retificadora = QStringLiteral("O");
        if (w.UF.isEmpty())
            w.UF = QStringLiteral("DF");
        bool cancelado = true;
        if (caminho.isEmpty())
            caminho = pasta + QStringLiteral("/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
        return w.GravaDeclaracao(caminho, cancelado, gauge ? *gauge : proprio, gravaTxt);
    }

    static QString TextoArquivo(const QString &arquivo)
    {
        return win1252::decode(testsupport::readBytes(arquivo));
    }

    static QString Txt(const QString &dec)
    {
        return dec.left(dec.size() - 3) + QStringLiteral("TXT");
    }

    // The files left in the output folder.
    QStringList Arquivos() const
    {
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Compares the records with the golden file under tests/fixtures/delivery;
    // ZORV_GRAVA_REFERENCIA=1 writes the golden file instead.
    void ComparaComReferencia(const QString &txt, const QString &nome)
    {
        const QString referencia = testsupport::fixture(QStringLiteral("delivery/") + nome);
        const QByteArray obtido = testsupport::readBytes(txt);
        if (qEnvironmentVariableIntValue("ZORV_GRAVA_REFERENCIA") == 1) {
            testsupport::writeBytes(referencia, obtido);
            return;
        }
        const QByteArray esperado = testsupport::readBytes(referencia);
        EXPECT_EQ(win1252::decode(obtido).toStdString(), win1252::decode(esperado).toStdString());
        EXPECT_EQ(obtido, esperado);
    }

    testsupport::TempProgramDir programa;
    std::unique_ptr<fb::Database> banco;
    QString arquivoBanco;
    QString pasta;
};

} // namespace entregateste
