#pragma once
// The import tests' program folder: the common database and the template the
// build made, copied in so that the test owns its files (the test is skipped
// when they were not built). At the end the run state and the connections are
// let go, and a failing test also tells the messages the program showed.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "AnaliseTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "model/Contribuinte.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "validador/ArquivoDados.h"
#include "validador/Importacao.h"

#include <functional>

namespace importacaoteste {

inline QString Construido(const char *nome)
{
    return testsupport::buildDir() + QStringLiteral("/bin/DADOS/") + QLatin1String(nome);
}

// Whether the current declaration file writes with forced writes.
inline bool EscritaForcada()
{
    fb::Database *banco = TColecao::BancoDeclaracao();
    fb::WholeOperation operacao(banco);
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement q(banco, &t);
    q.setSql(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE"));
    q.open();
    const bool forcada = q.field(0).asInt() != 0;
    q.close();
    operacao.commit();
    return forcada;
}

// Writes the import file `nome`: a company declarant and, under 0561, the
// persons `primeiro` .. `primeiro + quantos - 1`, each named `prefixo` and
// letters to `tamanhoNome` characters, with its CPF from `baseCpf + i *
// passoCpf`, and `valor` in each of the 13 months of income and of tax.
inline void GeraArquivoPessoas(const QString &nome, int primeiro, int quantos, int valor, const QByteArray &prefixo,
                               int tamanhoNome, qint64 baseCpf, qint64 passoCpf)
{
    QByteArray texto = "ZORV|2014|2013|N||F8UCL6S|\r\nRESPO|12345678909|JOAO DA SILVA|61|33334444||||\r\n"
                       "DECPJ|12345678000195|EMPRESA MODELO LTDA|0|12345678909|N|N|N|N|N|N|N||\r\nIDREC|0561|\r\n";
    QByteArray meses;
    for (int m = 0; m < 13; ++m)
        meses += QByteArray::number(valor) + '|';
    for (int i = primeiro; i < primeiro + quantos; ++i) {
        QByteArray pessoa = prefixo;
        for (int n = i; pessoa.size() < tamanhoNome; n /= 26)
            pessoa += char('A' + n % 26);
        const QString base = QString::number(baseCpf + i * passoCpf);
        texto += "BPFDEC|" + (base + TCpf::CalculaDV(base)).toLatin1() + "|" + pessoa + "||\r\n";
        texto += "RTRT|" + meses + "\r\n";
        texto += "RTIRF|" + meses + "\r\n";
    }
    texto += "FIMZORV|\r\n";
    testsupport::writeBytes(nome, texto);
}

// What the user sees of the declaration: items, registered names, the
// declarant's row and the summary's totals, as one line to compare.
inline QString Estado(fb::Database *banco)
{
    fb::WholeOperation operacao(banco);
    fb::Transaction &t = operacao.transaction();
    t.start();
    fb::Statement q(banco, &t);
    q.setSql(QStringLiteral(
        "select (select count(*) from ZORV_ITENS), (select coalesce(sum(VL_RENDIME_JAN), 0) from ZORV_ITENS), "
        "(select count(*) from BENEFICIARIOS), (select count(*) from ZORVS), "
        "(select coalesce(sum(TOT_BENEF), 0) from RESUMOS), (select coalesce(sum(TOT_REND), 0) from RESUMOS) "
        "from RDB$DATABASE"));
    q.open();
    QStringList c;
    for (int i = 0; i < q.fieldCount(); ++i)
        c << q.field(i).asString();
    q.close();
    operacao.commit();
    return c.join(u' ');
}

// Analyses and imports `nome` into `arquivoBanco` in batches of 100 objects
// (a kill or a full disk falls between batches as in a big file), answering
// `resposta` to every item the declaration already holds (`aoConflito`, when
// given, is called at each such question before the answer).
inline TFimImportacao ImportaEmLotes(const QString &nome, const QString &arquivoBanco, quint8 resposta,
                                     std::function<void(qint64)> aoLer = {}, std::function<void()> aoConflito = {})
{
    TArquivoDados &d = analiseteste::NovaExecucao();
    if (!AnalisaArquivoCompleto(nome) || !d.Concluido)
        return TFimImportacao::Falhou;
    d.ArquivoBanco = arquivoBanco;
    TOpcoesImportacao opcoes;
    opcoes.Lote = 100;
    opcoes.AoLer = std::move(aoLer);
    opcoes.TratadorConflito = [resposta, aoConflito](const TConflitoItem &, bool &paraTodos) {
        if (aoConflito)
            aoConflito();
        paraTodos = true;
        return resposta;
    };
    return ImportaArquivoCompleto(nome, opcoes);
}

// `Base` is ::testing::Test or a parameterised test.
template <class Base = ::testing::Test>
class ProgramaComBancos : public Base {
protected:
    void SetUp() override
    {
        for (const char *nome : {"Zorv.FDB", "ZORV2014PD.FDB"}) {
            const QString origem = Construido(nome);
            if (!QFile::exists(origem))
                GTEST_SKIP() << "not built: " << origem.toStdString();
            const QString destino = AppPaths::join(AppPaths::dataDir(), QLatin1String(nome));
            ASSERT_TRUE(QFile::copy(origem, destino));
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void TearDown() override
    {
        if (this->HasFailure())
            for (const auto &m : dir.messages.shown)
                ADD_FAILURE() << "message: " << m.text.toStdString();
        TArquivoDados::Libera();
        TColecao::LiberaConexoes();
    }

    testsupport::TempProgramDir dir;
};

} // namespace importacaoteste
