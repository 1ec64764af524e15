// Every document a clerk prints from a declaration, printed to PDF for a
// declaration filled with the longest values its fields take (a company's,
// a fund's, a lawyer's, an operator's and a name abroad at 150 characters, a
// person's at 60, the largest amounts, every month filled), and read back with
// pdftotext: each stored value the document shows appears whole (in the
// order the page draws its text, so that a value wrapped inside its column
// still reads whole), no word is drawn past the page's margins (where the
// boxes of the documents end), over another word, or against the next
// amount.
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

#include "PdfLido.h"
#include "RelatorioTeste.h"
#include "ValoresLongos.h"
#include "model/Monetario.h"
#include "model/Contribuinte.h"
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

namespace {

using relatorioteste::Meses;

using testsupport::Longo;
using testsupport::Maior;
using testsupport::Valor;

// Thirteen periods (January to December, then the 13th salary) whose sum is
// still an amount a field takes, each its own; `base` in whole centavos.
std::vector<Valor> Periodos(qint64 base, int n)
{
    std::vector<Valor> v;
    for (int m = 0; m < 13; ++m)
        v.push_back({base + n * 13 + m});
    return v;
}

QStringList Sqls(const std::vector<Valor> &v)
{
    QStringList s;
    for (const Valor &x : v)
        s << x.Sql();
    return s;
}

class Impressos : public relatorioteste::RelatorioTeste {
protected:
    // The declarant's name as long as its field takes.
    Impressos() { nomeDeclarante = Longo(QStringLiteral("EMPRESA DECLARANTE"), 150); }

    void SetUp() override
    {
        RelatorioTeste::SetUp();
        Printers::setInstance(&impressoras); // no printer: the PDF printer is the default
        FileDialogs::setInstance(&dialogos);
        Preenche();
    }
    void TearDown() override
    {
        FileDialogs::setInstance(nullptr);
        Printers::setInstance(nullptr);
        RelatorioTeste::TearDown();
    }

    // What a document must show: a text, whole.
    void Mostra(QStringList &lista, const QString &texto) { lista << texto; }

    void Preenche()
    {
        const QString pessoa = QStringLiteral("111444777");
        const QString nomePessoa = Longo(QStringLiteral("BENEFICIARIA PESSOA FISICA"));
        // The person: wages every month with deductions, suspended income,
        // the 1989-1995 pension, profit sharing, accumulated income and a
        // health plan with two dependants.
        const std::vector<Valor> rendimento = Periodos(769230769200LL, 0), retido = Periodos(76923076900LL, 1),
                                oficial = Periodos(76923076900LL, 2);
        Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), pessoa, nomePessoa,
             Meses(QStringLiteral("VL_RENDIME"), Sqls(rendimento)) + QStringLiteral(", ") +
                 Meses(QStringLiteral("VL_RETIDO"), Sqls(retido)) + QStringLiteral(", ") +
                 Meses(QStringLiteral("VL_DEDUCAO_PO"), Sqls(oficial)) + QStringLiteral(", ") +
                 Meses(QStringLiteral("VL_DEDUCAO"), Sqls(oficial)));
        const Valor suspenso = Maior(1), deposito = Maior(2);
        Sql({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_MAR, VL_DEPOSITO_MAR) VALUES (1, %1, %2)")
                 .arg(suspenso.Sql(), deposito.Sql())});
        const Valor previdencia = Maior(3);
        Item(2, 1, QStringLiteral("3223"), QStringLiteral("1"), pessoa, nomePessoa);
        Sql({QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_ANUAL_OUTRO, VL_ANUAL_DESCOUTRO) VALUES (2, %1, '%2')")
                 .arg(previdencia.Sql(), Longo(QStringLiteral("DESCRICAO DOS OUTROS ISENTOS")))});
        const Valor plr = Maior(4);
        Item(3, 1, QStringLiteral("3562"), QStringLiteral("1"), pessoa, nomePessoa,
             QStringLiteral("VL_RENDIME_JUN=") + plr.Sql());
        const Valor rra = Maior(5);
        Rra(1, QStringLiteral("1"), pessoa, nomePessoa, Longo(QStringLiteral("NATUREZA DO RRA"), 50),
            Longo(QStringLiteral("PROC"), 30), QString(), QString(),
            QStringLiteral("VL_RENDIME_JAN=") + rra.Sql() + QStringLiteral(", QTDE_MESES_JAN=999.9"));
        const QString operadora = Longo(QStringLiteral("OPERADORA DE PLANO DE SAUDE"), 150);
        const Valor titular = Maior(6), dependente1 = Maior(7), dependente2 = Maior(8);
        const QString nomeDependente1 = Longo(QStringLiteral("PRIMEIRO DEPENDENTE")),
                      nomeDependente2 = Longo(QStringLiteral("SEGUNDO DEPENDENTE"));
        Operadora(1, QStringLiteral("776665550001"), operadora, QStringLiteral("123456"));
        Titular(1, 1, pessoa, nomePessoa, titular.Sql());
        Dependente(1, 1, nomeDependente1, QStringLiteral("20050315"), QStringLiteral("04"), dependente1.Sql());
        Dependente(2, 1, nomeDependente2, QStringLiteral("20070101"), QStringLiteral("04"), dependente2.Sql());
        Sql({QStringLiteral("UPDATE TB_PS_DEPENDENTE SET TPD_NR_PF_PJ = '444777000' WHERE TPD_ID = 1")});

        // A person with nothing to state: the list of statements not printed.
        const QString nomeZerado = Longo(QStringLiteral("BENEFICIARIO SEM VALORES"));
        Item(4, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("529982247"), nomeZerado);

        // A company: the largest amount in every month.
        const QString empresa = QStringLiteral("998887770001");
        const QString nomeEmpresa = Longo(QStringLiteral("BENEFICIARIA PESSOA JURIDICA"), 150);
        std::vector<Valor> mensalPj, retidoPj;
        for (int m = 0; m < 12; ++m) {
            mensalPj.push_back(Maior(10 + m));
            retidoPj.push_back(Maior(30 + m));
        }
        Item(5, 1, QStringLiteral("1708"), QStringLiteral("2"), empresa, nomeEmpresa,
             Meses(QStringLiteral("VL_RENDIME"), Sqls(mensalPj)) + QStringLiteral(", ") +
                 Meses(QStringLiteral("VL_RETIDO"), Sqls(retidoPj)));

        // A company whose payments bear the retention of the social
        // contributions: its own statement, with the beneficiary's CNPJ
        // beside the name and the amounts in their columns.
        const QString retida = QStringLiteral("112233440001");
        const QString nomeRetida = Longo(QStringLiteral("BENEFICIARIA COM RETENCAO"), 150);
        const Valor pagoRetida = Maior(60), retidoRetida = Maior(61);
        Item(8, 1, QStringLiteral("5952"), QStringLiteral("2"), retida, nomeRetida,
             QStringLiteral("VL_RENDIME_FEV=%1, VL_RETIDO_FEV=%2").arg(pagoRetida.Sql(), retidoRetida.Sql()));

        // A fund's shareholder, a court's beneficiary with a lawyer, payments abroad.
        const QString nomeFundo = Longo(QStringLiteral("FUNDO DE INVESTIMENTO"), 150),
                      nomeCotista = Longo(QStringLiteral("COTISTA DO FUNDO"), 150);
        Fundo(2, QStringLiteral("445556660001"), nomeFundo);
        const Valor cotista = Maior(50);
        Item(6, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("887776660001"), nomeCotista,
             QStringLiteral("VL_RENDIME_JAN=") + cotista.Sql());
        const QString nomeAdvogado = Longo(QStringLiteral("ADVOGADO DO PROCESSO"), 150),
                      nomeReclamante = Longo(QStringLiteral("RECLAMANTE TRABALHISTA"));
        Processo(3, QStringLiteral("00012345620135010001"), 1, QStringLiteral("1"), QStringLiteral("390533447"),
                 nomeAdvogado);
        const Valor reclamante = Maior(51);
        Item(7, 3, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("286255878"), nomeReclamante,
             QStringLiteral("VL_RENDIME_JUN=") + reclamante.Sql());
        const QString nomeExterior = Longo(QStringLiteral("BENEFICIARIO NO EXTERIOR"), 150);
        const QString nif = Longo(QStringLiteral("NIF"), 30);
        Remessa(1, QStringLiteral("2"), nomeExterior, nif, 23, QStringLiteral("520"));
        const Valor remessa = Maior(52), irrfRemessa = Maior(53);
        Pagamento(1, 1, QStringLiteral("2013-03-15"), remessa.Sql(), irrfRemessa.Sql());

        // What each document must show.
        for (QStringList *documento : {&comprovantes, &declaracaoCompleta, &nomes, &lista, &resumo, &mensais, &nada})
            Mostra(*documento, nomeDeclarante);
        const QString cpf = TNiContribuinte::ComDVFormatado(pessoa);
        const QString cnpj = TNiContribuinte::ComDVFormatado(empresa);
        // The statement's year: January to December, the 13th salary net.
        Valor somaRendimento{0}, somaRetido{0}, somaOficial{0};
        for (int m = 0; m < 12; ++m) {
            somaRendimento.centavos += rendimento[m].centavos;
            somaRetido.centavos += retido[m].centavos;
            somaOficial.centavos += oficial[m].centavos;
        }
        const Valor decimo{rendimento[12].centavos - retido[12].centavos - oficial[12].centavos};
        comprovantes << nomePessoa << cpf << somaRendimento.Impresso() << somaRetido.Impresso()
                     << somaOficial.Impresso() << decimo.Impresso() << operadora
                     << titular.Impresso() << nomeDependente1 << QStringLiteral("444.777.000-83")
                     << dependente1.Impresso() << nomeDependente2 << dependente2.Impresso() << suspenso.Impresso()
                     << deposito.Impresso() << previdencia.Impresso() << plr.Impresso() << rra.Impresso()
                     << nomeEmpresa << cnpj << nomeZerado << nomeRetida << TNiContribuinte::ComDVFormatado(retida)
                     << pagoRetida.Impresso() << retidoRetida.Impresso();
        for (int m = 0; m < 12; ++m)
            comprovantes << mensalPj[m].Impresso() << retidoPj[m].Impresso();
        declaracaoCompleta << nomePessoa << cpf << nomeEmpresa << cnpj << nomeFundo << nomeCotista << nomeAdvogado
                           << nomeReclamante << nomeExterior << nif << operadora << nomeDependente1 << nomeDependente2
                           << titular.Impresso() << dependente1.Impresso() << dependente2.Impresso()
                           << cotista.Impresso() << reclamante.Impresso() << remessa.Impresso()
                           << irrfRemessa.Impresso() << suspenso.Impresso() << deposito.Impresso() << plr.Impresso()
                           << rra.Impresso() << previdencia.Impresso() << nomeRetida << pagoRetida.Impresso()
                           << retidoRetida.Impresso();
        for (int m = 0; m < 13; ++m)
            declaracaoCompleta << rendimento[m].Impresso() << retido[m].Impresso() << oficial[m].Impresso();
        for (int m = 0; m < 12; ++m)
            declaracaoCompleta << mensalPj[m].Impresso() << retidoPj[m].Impresso();
        nomes << nomePessoa << cpf << nomeEmpresa << cnpj << nomeCotista << nomeReclamante << nomeExterior << nomeFundo
              << nomeAdvogado << nomeRetida;
        lista = nomes;
        lista << nif << remessa.Impresso() << irrfRemessa.Impresso() << cotista.Impresso() << reclamante.Impresso()
              << rra.Impresso() << previdencia.Impresso() << suspenso.Impresso() << deposito.Impresso();
        resumo << remessa.Impresso() << irrfRemessa.Impresso() << cotista.Impresso() << reclamante.Impresso()
               << rra.Impresso() << previdencia.Impresso() << suspenso.Impresso() << deposito.Impresso();
        mensais = resumo;
        mensais.removeOne(deposito.Impresso());
        mensais << nomeFundo << nomeAdvogado << plr.Impresso();
        for (int m = 0; m < 13; ++m)
            mensais << rendimento[m].Impresso() << retido[m].Impresso() << oficial[m].Impresso();
        for (int m = 0; m < 12; ++m)
            mensais << mensalPj[m].Impresso() << retidoPj[m].Impresso();
    }

public:
    // Prints with the PDF printer into `nome`.pdf (and the files after it).
    QString Pdf(const QString &nome, const std::function<void()> &imprime)
    {
        const QString pdf = programa.dir.file(nome + QStringLiteral(".pdf"));
        dialogos.answers.clear();
        dialogos.answers.push_back(pdf);
        for (int i = 1; i < 4; ++i)
            dialogos.answers.push_back(programa.dir.file(nome + QStringLiteral("-%1.pdf").arg(i)));
        imprime();
        return pdf;
    }

    FakePrinters impressoras;
    ScriptedFileDialogs dialogos;
    QStringList comprovantes, declaracaoCompleta, nomes, lista, resumo, mensais, nada;
};

TEST_F(Impressos, EveryStoredValueIsPrintedWholeInsideThePage)
{
    struct Documento {
        const char *nome;
        std::function<void()> imprime;
        QStringList Impressos::*deve;
        double margem; // points kept free on every side of the page
    };
    const Documento documentos[] = {
        // The statements read the declaration the main window holds open.
        {"comprovantes",
         [this] {
             ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
             ImprimeComprovantes(*declaracao, QString(), false);
             TColecao::FechaBancoDeclaracao();
         },
         &Impressos::comprovantes, 28},
        {"declaracao_completa", [this] { ImprimeDeclaracaoDed(*declaracao, *catalogo, false, 1); },
         &Impressos::declaracaoCompleta, 20},
        {"lista_beneficiarios", [this] { ImprimeListBenef(*declaracao, *catalogo, false); },
         &Impressos::lista, 20},
        {"por_codigo_analitico",
         [this] { ImprimeBenefPorCodigo(*declaracao, *catalogo, false, true); }, &Impressos::nomes, 20},
        {"por_codigo_sintetico",
         [this] { ImprimeBenefPorCodigo(*declaracao, *catalogo, false, false); }, &Impressos::nada, 20},
        {"total_mensal_codigo", [this] { ImprimeTotalMensalCodigo(*declaracao, *catalogo, false); },
         &Impressos::mensais, 20},
        {"resumo", [this] { ImprimeResumo(*declaracao, *catalogo, false); }, &Impressos::resumo, 20},
        {"gerencial", [this] { ImprimeGerencial(*catalogo, false); }, &Impressos::nada, 20},
    };
    for (const Documento &d : documentos) {
        SCOPED_TRACE(d.nome);
        const QString pdf = Pdf(QString::fromLatin1(d.nome), d.imprime);
        ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(programa.dir.messages.lastText());
        testsupport::ConfereImpresso({pdf, pdf.chopped(4) + QStringLiteral("-1.pdf")}, this->*d.deve, d.margem);
    }
}

} // namespace

namespace {

// Names stored before the name rules they break (a word longer than a part
// of a person's name may be, a company's name without a letter) are printed
// as stored: printing shows what the file holds
// and never stops on a rule of the entry screens. The lawyer, the health
// plan's operator, holder and dependant, each read by its own reader.
TEST_F(Impressos, AStoredNameBreakingTheNameRulesIsPrintedAsStored)
{
    const QString longa = QString(40, u'W');
    const QString advogado = QStringLiteral("ADVOGADO ") + longa + QStringLiteral(" SOBRENOME");
    const QString operadora = QStringLiteral("4321 8765 2109"); // a company's name has a letter
    const QString titular = QStringLiteral("TITULAR ") + longa.left(21) + QStringLiteral(" SOBRENOME");
    const QString dependente = QStringLiteral("DEPENDENTE ") + longa.left(21) + QStringLiteral(" SOBRENOME");
    const QString beneficiario = QStringLiteral("UPDATE BENEFICIARIOS SET NM_NM_EMPR = '%1' WHERE NR_PF_PJ = '%2'");
    Sql({QStringLiteral("UPDATE FONTES SET NM_ADVOGADO = '%1' WHERE FONTE_DK = 3").arg(advogado),
         beneficiario.arg(advogado, QStringLiteral("390533447")),
         beneficiario.arg(operadora, QStringLiteral("776665550001")),
         beneficiario.arg(titular, QStringLiteral("111444777")),
         QStringLiteral("UPDATE TB_PS_DEPENDENTE SET TPD_NOME = '%1' WHERE TPD_ID = 2").arg(dependente)});
    const QString pdf = Pdf(QStringLiteral("nome_fora_das_regras"), [this] {
        EXPECT_NO_THROW(ImprimeDeclaracaoDed(*declaracao, *catalogo, false, 1));
    });
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(programa.dir.messages.lastText());
    testsupport::ConfereImpresso({pdf, pdf.chopped(4) + QStringLiteral("-1.pdf")},
                                 {advogado, operadora, titular, dependente}, 20);
}

} // namespace
