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
#include "DeclaracaoCheiaTeste.h"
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

class TabelaImpressos : public relatorioteste::DeclaracaoCheiaTeste, public ::testing::WithParamInterface<Declarante> {
protected:
    TabelaImpressos() { niDeclarante = QString::fromLatin1(GetParam().ni); }

    void SetUp() override
    {
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        FileDialogs::setInstance(&dialogos);
        DeclaracaoCheiaTeste::SetUp();
    }
    void TearDown() override
    {
        FileDialogs::setInstance(nullptr);
        Printers::setInstance(nullptr);
        DeclaracaoCheiaTeste::TearDown();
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
    // The stored texts no document prints, by design: an item's process
    // number, court and municipality are kept with the item, but the
    // documents read of an item only its revenue code, its beneficiary, its
    // amounts, the serious-illness flag and the medical report's date; a
    // beneficiary abroad's address is kept as the file brought it, but the
    // documents show of such a beneficiary only its NIF, name, country, kind,
    // NI and amounts; a company beneficiary's statement shows the one
    // complementary text it keeps for both its ordinary and its retention
    // form, never the second text kept for the retention form; a person's
    // statement writes the specification of its other exempt income for the
    // record, but assembles the one it prints from the items.
    const QStringList nenhumDocumentoImprime{
        QStringLiteral("INFOCOMPS.INFO_COMPL_IN4"),    QStringLiteral("COMPROVPF.Q4L8DESCR"),
        QStringLiteral("ZORV_ITENS.E_PROCESSO"),       QStringLiteral("ZORV_ITENS.E_VARA"),
        QStringLiteral("ZORV_ITENS.E_MUNICIPIO"),      QStringLiteral("TB_REMESSA.TREM_LOGRADOURO"),
        QStringLiteral("TB_REMESSA.TREM_NUMERO"),      QStringLiteral("TB_REMESSA.TREM_COMPLEMENTO"),
        QStringLiteral("TB_REMESSA.TREM_BAIRRO"),      QStringLiteral("TB_REMESSA.TREM_CX_POSTAL"),
        QStringLiteral("TB_REMESSA.TREM_CIDADE"),      QStringLiteral("TB_REMESSA.TREM_ESTADO")};
    // A source keeps a name and a lawyer's name in every row, but a fund
    // prints its name only, a court process its lawyer's only, and the
    // declarant's own source (key 1) neither: the declarant prints from its
    // own row, and the program gives that source the declarant's name in
    // place of the one stored (a stored name no longer in the file).
    QStringList fontesSemImpressao, nomesNoArquivo;
    {
        fb::Database banco(arquivo);
        banco.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
        banco.connect();
        fb::Transaction t(&banco);
        fb::Statement q(&banco, &t);
        q.setSql(QStringLiteral("SELECT FONTE_DK, IN_TIPO, NM_NM_EMPR, NM_ADVOGADO FROM FONTES"));
        for (q.open(); !q.eof(); q.next()) {
            const bool propria = q.field(0).asString().trimmed() == u'1',
                       processo = q.field(1).asString().trimmed() == u'1';
            nomesNoArquivo << q.field(2).asString();
            if (propria || processo)
                fontesSemImpressao << QStringLiteral("NM_NM_EMPR ") + q.field(2).asString();
            if (propria || !processo)
                fontesSemImpressao << QStringLiteral("NM_ADVOGADO ") + q.field(3).asString();
        }
    }
    std::vector<testsupport::ValorGuardado> impressos;
    for (const testsupport::ValorGuardado &g : guardados)
        if (!nenhumDocumentoImprime.contains(g.tabela + u'.' + g.coluna) &&
            !(g.tabela == QLatin1String("FONTES") &&
              (fontesSemImpressao.contains(g.coluna + u' ' + g.texto) ||
               (g.coluna == QLatin1String("NM_NM_EMPR") && !nomesNoArquivo.contains(g.texto)))))
            impressos.push_back(g);
    EXPECT_EQ(testsupport::NuncaImpressos(lidos, impressos).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Declarantes, TabelaImpressos,
                         ::testing::Values(Declarante{"Empresa", "112223330001"}, Declarante{"Pessoa", "123456789"}),
                         [](const ::testing::TestParamInfo<Declarante> &i) { return std::string(i.param.nome); });

} // namespace tabelaimpressos
