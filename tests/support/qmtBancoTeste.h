#pragma once
// A temporary program folder with a copy of the built template, and one
// declaration file opened from it as the current declaration connection.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "TestSupport.h"
#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "model/qmtDeclaracao.h"
#include "model/qmtPlanoSaude.h"
#include "platform/os/AppPaths.h"

namespace qmtteste {

inline QString ModeloConstruido()
{
    return testsupport::buildDir() + QStringLiteral("/bin/DADOS/ZORV2014PD.FDB");
}

inline QString Cpf(const QString &base)
{
    return base + TCpf::CalculaDV(base);
}

inline QString Cnpj(const QString &base)
{
    return base + TCnpj::CalculaDV(base);
}

// Opens (forced: a fresh copy of the template) the declaration file as the
// current declaration connection.
class TAbreDeclaracao : public TColecao {
public:
    explicit TAbreDeclaracao(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, true); }
};

class TDeclaracaoFalsa : public IqmtDeclaracao {
public:
    mutable TContribuinte declarante;
    quint8 natureza = 8;
    QString ano = QStringLiteral("2013");
    bool administrador = false;
    bool copa = false;
    bool verificacao = false;
    QString fundos = QStringLiteral("SemErro");
    TContribuinte *GetContribuinte() const override { return &declarante; }
    int GetCodigoNatureza() const override { return natureza; }
    QString GetAnoCalendario() const override { return ano; }
    bool AdministradorFC() const override { return administrador; }
    bool GetIndicadorCopa() const override { return copa; }
    bool EmVerificacao() const override { return verificacao; }
    QString NomesFundoRaiz(const QString &) override { return fundos; }
};

class BancoTeste : public ::testing::Test {
protected:
    static QString Arquivo() { return QStringLiteral("ZORV2014123456789092013.FDB"); }
    QString Caminho() const { return AppPaths::join(AppPaths::dataDir(), Arquivo()); }

    void SetUp() override
    {
        // Process-wide: a case before this one in the same process may have
        // left them up, and every wrapper would refuse to run.
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        const QString origem = ModeloConstruido();
        ASSERT_TRUE(QFile::exists(origem)) << qPrintable(origem) << " was not built";
        const QString modelo = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014PD.FDB"));
        ASSERT_TRUE(QFile::copy(origem, modelo));
        QFile(modelo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        TAbreDeclaracao abre(Arquivo());
        ASSERT_TRUE(TColecao::BancoDeclaracao() && TColecao::BancoDeclaracao()->connected());
        declaracao.declarante.AtribuiNi(Cnpj(QStringLiteral("112223330001")));
    }
    void TearDown() override
    {
        TColecao::LiberaConexoes();
        EXPECT_FALSE(dir.fatal.called()) << qPrintable(dir.fatal.calls.front().reason);
    }

    // One value read from the declaration file on a connection of its own.
    fb::Value Le(const QString &sql)
    {
        fb::Database d(Caminho());
        d.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
        d.connect();
        fb::Transaction t(&d);
        fb::Statement q(&d, &t);
        q.setSql(sql);
        q.open();
        return q.eof() ? fb::Value() : q.field(0);
    }

    testsupport::TempProgramDir dir;
    TDeclaracaoFalsa declaracao;
};

// The same, with one health plan operator ready to be stored.
class OperadoraTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        operadora = std::make_unique<TqmtPlanoSaude>(&declaracao);
        operadora->Operadora()->AtribuiNi(Cnpj(QStringLiteral("112223330001")));
        operadora->Operadora()->Nome().AtribuiNome(QStringLiteral("Saude Total SA"));
        operadora->Registro()->SetTexto(QStringLiteral("12345-5"));
    }
    std::unique_ptr<TqmtPlanoSaude> operadora;
};

} // namespace qmtteste
