// The print table: a company's and a person's declaration with every section
// in several rows (sources, funds, court processes with lawyers, accumulated
// income, health plans with operators, holders and dependants, payments
// abroad, exempt and suspended values, complementary information), then every
// text column of its tables filled to the width the file declares and every
// amount column at the largest a field takes, each value its own (see
// DeclaracaoCheia.h: the columns come from the file's system tables, so a
// column added later is printed here without a new row). Every document a
// clerk prints from it goes to PDF through the program's own print paths and
// is read back word by word: no word past its page's edge or over another,
// no amount cut, and every stored text a document shows at all shown whole.
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "ImpressoCheio.h"
#include "RelatorioTeste.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "reports/FImprComprovante.h"
#include "reports/FRelatoBenefPorCodigo2010.h"
#include "reports/FRelatoGerencial.h"
#include "reports/FRelatoResumo.h"
#include "reports/FRelatoTotalMensalCodigo2010.h"
#include "reports/RelatoDeclaracaoDed.h"
#include "reports/RelatoListBenef2010.h"

namespace tabelaimpressos {

using testsupport::DocumentoLido;

struct Declarante {
    const char *nome;
    const char *ni; // 12 digits a company, 9 a person
};

void PrintTo(const Declarante &d, std::ostream *os) { *os << d.nome; }

class TabelaImpressos : public relatorioteste::RelatorioTeste, public ::testing::WithParamInterface<Declarante> {
protected:
    TabelaImpressos() { niDeclarante = QString::fromLatin1(GetParam().ni); }

    void SetUp() override
    {
        RelatorioTeste::SetUp();
        if (HasFatalFailure())
            return;
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        FileDialogs::setInstance(&dialogos);
        Linhas();
        guardados = testsupport::EncheDeclaracao(arquivo, bancos::Dados(QStringLiteral("ZORV2014PD.FDB")));
        testsupport::CatalogoSegueOArquivo(bancos::Dados(QStringLiteral("Zorv.FDB")),
                                           niDeclarante.size() == 9 ? QStringLiteral("1") : QStringLiteral("2"),
                                           niDeclarante, guardados);
        // The declaration as the main window holds it: read again from its
        // file, the declarant's and the responsible person's texts filled.
        ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
        TColecao::FechaBancoDeclaracao();
    }
    void TearDown() override
    {
        FileDialogs::setInstance(nullptr);
        Printers::setInstance(nullptr);
        RelatorioTeste::TearDown();
    }

    // The rows of every section, several each; their texts and amounts are
    // the fill's (a placeholder here).
    void Linhas()
    {
        const QString x = QStringLiteral("X");
        const QString doze = testsupport::Meses(QStringLiteral("VL_RENDIME"), QStringList(13, QStringLiteral("1")));
        // The declarant's own source: people with wages, deductions and the
        // 13th salary, exempt and suspended values; companies under an
        // ordinary code and under the retention code.
        Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"), x, doze);
        Item(2, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("222333444"), x, doze);
        Item(3, 1, QStringLiteral("3223"), QStringLiteral("1"), QStringLiteral("111444777"), x);
        Item(4, 1, QStringLiteral("3562"), QStringLiteral("1"), QStringLiteral("222333444"), x);
        Item(5, 1, QStringLiteral("1708"), QStringLiteral("2"), QStringLiteral("998887770001"), x, doze);
        Item(6, 1, QStringLiteral("1708"), QStringLiteral("2"), QStringLiteral("776665550002"), x, doze);
        Item(7, 1, QStringLiteral("5952"), QStringLiteral("2"), QStringLiteral("998887770001"), x, doze);
        Item(8, 1, QStringLiteral("5952"), QStringLiteral("2"), QStringLiteral("887776660003"), x, doze);
        for (int item : {1, 2, 3})
            Sql({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (%1)").arg(item),
                 QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK) VALUES (%1)").arg(item)});
        for (const char *ni : {"111444777", "222333444"})
            Sql({QStringLiteral("INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ) VALUES ('1', '%1')").arg(QLatin1String(ni))});
        for (const char *ni : {"998887770001", "887776660003"})
            Sql({QStringLiteral("INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ) VALUES ('2', '%1')").arg(QLatin1String(ni))});
        // Two funds with two shareholders each.
        Fundo(2, QStringLiteral("445556660001"), x);
        Fundo(3, QStringLiteral("445556660002"), x);
        Item(9, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("887776660001"), x, doze);
        Item(10, 2, QStringLiteral("3426"), QStringLiteral("1"), QStringLiteral("333444555"), x, doze);
        Item(11, 3, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("887776660002"), x, doze);
        Item(12, 3, QStringLiteral("3426"), QStringLiteral("1"), QStringLiteral("444555666"), x, doze);
        // Two court processes, a person and a company as lawyers.
        Processo(4, QStringLiteral("00012345620135010001"), 1, QStringLiteral("1"), QStringLiteral("390533447"), x);
        Processo(5, QStringLiteral("00012345620135010002"), 2, QStringLiteral("2"), QStringLiteral("665554440001"), x);
        Item(13, 4, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("286255878"), x, doze);
        Item(14, 4, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("555666777"), x, doze);
        Item(15, 5, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("666777888"), x, doze);
        // Accumulated income, with and without a lawyer.
        const QString meses = QStringLiteral("QTDE_MESES_JAN=999.9");
        Rra(1, QStringLiteral("1"), QStringLiteral("111444777"), x, x, x, QStringLiteral("390533447"), x, meses);
        Rra(2, QStringLiteral("1"), QStringLiteral("777888999"), x, x, x, QStringLiteral("665554440001"), x, meses);
        Rra(3, QStringLiteral("2"), QStringLiteral("222333444"), x, x, x, QString(), QString(), meses);
        // Two health-plan operators, holders with dependants.
        Operadora(1, QStringLiteral("776665550001"), x, QStringLiteral("123456"));
        Operadora(2, QStringLiteral("776665550003"), x, QStringLiteral("654321"));
        Titular(1, 1, QStringLiteral("111444777"), x, QStringLiteral("1"));
        Titular(2, 1, QStringLiteral("222333444"), x, QStringLiteral("1"));
        Titular(3, 2, QStringLiteral("111444777"), x, QStringLiteral("1"));
        Dependente(1, 1, x, QStringLiteral("20050315"), QStringLiteral("04"), QStringLiteral("1"));
        Dependente(2, 1, x, QStringLiteral("20070101"), QStringLiteral("04"), QStringLiteral("1"));
        Dependente(3, 3, x, QStringLiteral("19800101"), QStringLiteral("01"), QStringLiteral("1"));
        Sql({QStringLiteral("UPDATE TB_PS_DEPENDENTE SET TPD_NR_PF_PJ = '444777000' WHERE TPD_ID = 1")});
        // Payments abroad: two beneficiaries, two payments each.
        Remessa(1, QStringLiteral("2"), x, x, 23, QStringLiteral("520"));
        Remessa(2, QStringLiteral("1"), x, x, 105, QStringLiteral("520"));
        Pagamento(1, 1, QStringLiteral("2013-03-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(2, 1, QStringLiteral("2013-07-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(3, 2, QStringLiteral("2013-04-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(4, 2, QStringLiteral("2013-11-15"), QStringLiteral("1"), QStringLiteral("1"));
    }

public:
    // Prints with the PDF printer into `nome`.pdf (and the files after it)
    // and reads the document back.
    DocumentoLido Imprime(const QString &nome, const std::function<void()> &imprime)
    {
        const QString pdf = programa.dir.file(nome + QStringLiteral(".pdf"));
        dialogos.answers.clear();
        QStringList arquivos{pdf};
        for (int i = 1; i < 4; ++i)
            arquivos << programa.dir.file(nome + QStringLiteral("-%1.pdf").arg(i));
        for (const QString &a : arquivos)
            dialogos.answers.push_back(a);
        imprime();
        EXPECT_TRUE(QFile::exists(pdf)) << nome.toStdString() << ": "
                                        << programa.dir.messages.lastText().toStdString();
        return testsupport::LeDocumento(nome, arquivos);
    }

    FakePrinters impressoras;
    ScriptedFileDialogs dialogos;
    std::vector<testsupport::ValorGuardado> guardados;
};

TEST_P(TabelaImpressos, EveryDocumentPrintsEveryStoredValueWholeInsideItsPage)
{
    struct Documento {
        const char *nome;
        std::function<void()> imprime;
    };
    const Documento documentos[] = {
        // The statements (people's, companies', the retention code's) read
        // the declaration the main window holds open; the list of those not
        // printed comes after them.
        {"comprovantes",
         [this] {
             ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
             ImprimeComprovantes(*declaracao, QString(), false);
             TColecao::FechaBancoDeclaracao();
         }},
        {"declaracao_completa", [this] { ImprimeDeclaracaoDed(*declaracao, *catalogo, false, 1); }},
        {"lista_beneficiarios", [this] { ImprimeListBenef(*declaracao, *catalogo, false); }},
        {"por_codigo_analitico", [this] { ImprimeBenefPorCodigo(*declaracao, *catalogo, false, true); }},
        {"por_codigo_sintetico", [this] { ImprimeBenefPorCodigo(*declaracao, *catalogo, false, false); }},
        {"total_mensal_codigo", [this] { ImprimeTotalMensalCodigo(*declaracao, *catalogo, false); }},
        {"resumo", [this] { ImprimeResumo(*declaracao, *catalogo, false); }},
        {"gerencial", [this] { ImprimeGerencial(*catalogo, false); }},
    };
    std::vector<DocumentoLido> lidos;
    QStringList faltas;
    for (const Documento &d : documentos) {
        lidos.push_back(Imprime(QString::fromLatin1(d.nome), d.imprime));
        faltas << testsupport::FaltasDasPalavras(lidos.back()) << testsupport::FaltasDosTextos(lidos.back(), guardados);
    }
    EXPECT_EQ(faltas.join(u'\n').toStdString(), "");
    EXPECT_EQ(testsupport::NuncaImpressos(lidos, guardados).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Declarantes, TabelaImpressos,
                         ::testing::Values(Declarante{"Empresa", "112223330001"}, Declarante{"Pessoa", "123456789"}),
                         [](const ::testing::TestParamInfo<Declarante> &i) { return std::string(i.param.nome); });

} // namespace tabelaimpressos
