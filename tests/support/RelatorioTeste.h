/*
 * Prepares a 2013 original declaration under a fixed clock and fills its database with rows for
 * the report tests to print. SetUp builds the declaration, has the catalogue create its file and
 * closes that database; from then on the row helpers work on the file by its path, through Sql.
 * Rows are tied by the keys the test passes in, so a scenario picks its own numbers and repeats
 * them where one row belongs to another. Two static helpers serve the output side, saving a
 * recorded page as a picture and finding the page that holds a text.
 */
#pragma once
// A declaration of a company, catalogued in copies of the installed databases,
// its file seeded per scenario with plain SQL, for the declaration reports.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <memory>

#include "PdfLido.h"
#include "SqlTeste.h"
#include "BancosInstalados.h"
#include "CatalogoTeste.h"
#include "TestSupport.h"
#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Responsavel.h"
#include "model/Zorv.h"
#include "platform/os/Clock.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"

namespace relatorioteste {

using testsupport::Meses;

// Twelve copies of one text with a bar between them: Doze("0") has twelve zeros and eleven bars,
// with none at either end.
inline QString Doze(const QString &v)
{
    QStringList l;
    for (int i = 0; i < 12; ++i)
        l << v;
    return l.join(u'|');
}

// A derived fixture may change the declarant in its constructor, since SetUp reads those fields
// when it runs. The row helpers need SetUp to have finished, because `arquivo` is empty until its
// last steps.
class RelatorioTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body but TearDown still runs, so TearDown has to
        // cope with a catalogue that was never made.
        ASSERT_TRUE(programa.ok);
        // Set before the catalogue and the declaration are made, so that whatever they read from
        // Clock is already the fixed time.
        Clock::setInstance(&relogio);
        catalogo = std::make_unique<TColecaoZorv>();
        declaracao = std::make_unique<TZorv>();
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao->GetContribuinte()->SetNiSemDV(niDeclarante);
        declaracao->GetContribuinte()->Nome().SetTexto(nomeDeclarante);
        declaracao->SelecionaNaturezas();
        declaracao->SetCodigoNatureza(0);
        declaracao->SetTipoDeclaracao(QStringLiteral("O"));
        declaracao->GetResponsavel()->SetNiSemDV(QStringLiteral("123456789"));
        declaracao->GetResponsavel()->Nome().SetTexto(QStringLiteral("MARIA DAVILA SOUZA"));
        catalogo->NovaDeclaracao(*declaracao);
        ASSERT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
        // The file name is worked out from the declaration itself, so its year, number and type
        // must be set by now.
        arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*declaracao));
        // Ends the program's own connection before the helpers write to the file by path.
        TColecao::FechaBancoDeclaracao();
    }
    void TearDown() override
    {
        // Block pages are a setting outside the fixture; putting it back to 0 keeps one test's
        // choice from reaching the next.
        SetReportBlockPages(0);
        catalogo.reset();
        // Clock holds a bare pointer to `relogio`, which dies with the fixture, so it is taken
        // back here, after the catalogue has gone.
        Clock::setInstance(nullptr);
    }

    // The declarant's number (12 digits a company, 9 a person) and name; a
    // fixture may give others before SetUp.
    QString niDeclarante = QStringLiteral("112223330001");
    QString nomeDeclarante = QStringLiteral("EMPRESA DECLARANTE LTDA");

    void Sql(const QStringList &comandos)
    {
        // One statement per string, run in the order given, so a later one may rely on rows of an
        // earlier one.
        for (const QString &c : comandos)
            bancos::Executa(arquivo, c);
    }

    void Beneficiario(const QString &tipo, const QString &nr, const QString &nome)
    {
        // Type and number are the key: a second call with the same pair renames the row instead of
        // adding another, which lets several items share a beneficiary. Apostrophes are doubled
        // for SQL, so D'AVILA is sent as 'D''AVILA'.
        Sql({QStringLiteral("UPDATE OR INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', "
                            "'%3') MATCHING (IN_PF_PJ, NR_PF_PJ)")
                 .arg(tipo, nr, QString(nome).replace(u'\'', QStringLiteral("''")))});
    }

    // An item of a source with its values ("COL=value, ...").
    void Item(int chave, int fonte, const QString &codigo, const QString &tipo, const QString &nr, const QString &nome,
              const QString &valores = QString())
    {
        // The item row keeps just the type and number; the name lives in BENEFICIARIOS.
        Beneficiario(tipo, nr, nome);
        Sql({QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                            "VALUES (%1, %2, '%3', '%4', '%5')")
                 .arg(QString::number(chave), QString::number(fonte), codigo, tipo, nr)});
        // The values go in as a ready SET list on the row just inserted: "COL=5" for key 1 becomes
        // SET COL=5 WHERE ZORV_ITEM_DK = 1. When empty, the other columns stay as the insert left
        // them.
        if (!valores.isEmpty())
            Sql({QStringLiteral("UPDATE ZORV_ITENS SET ") + valores + QStringLiteral(" WHERE ZORV_ITEM_DK = ") +
                 QString::number(chave)});
    }

    // Shares the FONTES table with Processo, told apart by IN_TIPO (0 here, 1 there), so the two
    // must not be given the same key.
    void Fundo(int chave, const QString &raiz, const QString &nome)
    {
        Sql({QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) VALUES (%1, '2', "
                            "'%2', '%3', 0)")
                 .arg(QString::number(chave), raiz, nome)});
    }

    void Processo(int chave, const QString &numero, int tipoProcesso, const QString &tipoAdv, const QString &nrAdv,
                  const QString &nomeAdv)
    {
        Sql({QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, IN_TIPO, TIPO_PROCESSO, IN_PF_PJ_ADVOGADO, "
                            "NR_ADVOGADO, NM_ADVOGADO) VALUES (%1, '3', '%2', 1, %3, '%4', '%5', '%6')")
                 .arg(QString::number(chave), numero, QString::number(tipoProcesso), tipoAdv, nrAdv, nomeAdv)});
        // A lawyer with a number is also entered as a beneficiary; without one, the source row
        // holds whatever texts were passed, empty ones included.
        if (!nrAdv.isEmpty())
            Beneficiario(tipoAdv, nrAdv, nomeAdv);
    }

    // An accumulated-income row; `mensais` sets columns ("VL_RENDIME_JAN=1000, ...").
    void Rra(int id, const QString &tipo, const QString &cpf, const QString &nome, const QString &natureza,
             const QString &processo, const QString &nrAdv, const QString &nomeAdv, const QString &mensais)
    {
        Beneficiario(QStringLiteral("1"), cpf, nome);
        // The type follows from the number's length: "123456789" has 9 digits and gives "1",
        // "112223330001" has 12 and gives "2". An empty number means no lawyer.
        const QString tipoAdv = nrAdv.isEmpty() ? QString() : nrAdv.size() == 9 ? QStringLiteral("1") : QStringLiteral("2");
        if (!nrAdv.isEmpty())
            Beneficiario(tipoAdv, nrAdv, nomeAdv);
        // The last two places have no quotes in the statement, because NULL must stand bare; a
        // real value brings its own quotes.
        Sql({QStringLiteral("INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, RRA_PROCESSO, "
                            "IN_PF_PJ_ADVOGADO, NR_ADVOGADO) VALUES (%1, '%2', '1', '%3', '%4', '%5', %6, %7)")
                 .arg(QString::number(id), tipo, cpf, natureza, processo,
                      tipoAdv.isEmpty() ? QStringLiteral("NULL") : u'\'' + tipoAdv + u'\'',
                      nrAdv.isEmpty() ? QStringLiteral("NULL") : u'\'' + nrAdv + u'\'')});
        if (!mensais.isEmpty())
            Sql({QStringLiteral("UPDATE RRA_ITEM SET ") + mensais + QStringLiteral(" WHERE RRA_ITEM_ID = ") +
                 QString::number(id)});
    }

    // The name is kept in the remittance row itself, so no beneficiary is added. `id` is what
    // Pagamento takes as `remessa`.
    void Remessa(int id, const QString &tipoBenef, const QString &nome, const QString &nif, int pais,
                 const QString &relacao, const QString &dispensaBenef = QStringLiteral("N"),
                 const QString &dispensaPais = QStringLiteral("N"))
    {
        Sql({QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                            "TREM_CD_REL_FONTE_BENEFICIARIO, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, "
                            "TREM_IN_PAIS_DISPENSA_NIF) VALUES (%1, '%2', %3, '%4', '%5', '%6', '%7', '%8')")
                 .arg(QString::number(id), nif, QString::number(pais), tipoBenef, relacao, nome, dispensaBenef,
                      dispensaPais)});
    }

    void Pagamento(int id, int remessa, const QString &data, const QString &valor, const QString &irrf)
    {
        // Amounts are written unquoted, so they must be SQL numbers with a decimal point, such as
        // "1500.50". The retention, income and taxation codes are the same for every payment.
        Sql({QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                            "TVRE_CD_TIPO_RENDIMENTO, TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                            "VALUES (%1, %2, '%3', '0473', 100, 10, %4, %5)")
                 .arg(QString::number(id), QString::number(remessa), data, valor, irrf)});
    }

    void Operadora(int id, const QString &raiz, const QString &nome, const QString &ans)
    {
        // The operator's row has no name column filled; the name is found through its type '2' and
        // number in BENEFICIARIOS.
        Beneficiario(QStringLiteral("2"), raiz, nome);
        Sql({QStringLiteral("INSERT INTO TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ, TPO_REGISTRO_ANS) VALUES "
                            "(%1, '2', '%2', '%3')")
                 .arg(QString::number(id), raiz, ans)});
    }

    // `operadora` is the id given to Operadora, and this `id` is in turn what Dependente takes as
    // `titular`.
    void Titular(int id, int operadora, const QString &cpf, const QString &nome, const QString &valor)
    {
        Beneficiario(QStringLiteral("1"), cpf, nome);
        Sql({QStringLiteral("INSERT INTO TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_IN_PF_PJ, TPT_NR_PF_PJ, TPT_VL_PAGO) "
                            "VALUES (%1, %2, '1', '%3', %4)")
                 .arg(QString::number(id), QString::number(operadora), cpf, valor)});
    }

    void Dependente(int id, int titular, const QString &nome, const QString &nascimento, const QString &relacao,
                    const QString &valor)
    {
        // Unlike the holder, a dependant carries the name in its own row and is identified by no
        // number.
        Sql({QStringLiteral("INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_DT_NASC, TPD_TPRD_CD, TPD_NOME, "
                            "TPD_VL_PAGO) VALUES (%1, %2, '%3', '%4', '%5', %6)")
                 .arg(QString::number(id), QString::number(titular), nascimento, relacao, nome, valor)});
    }

    // The text of a PDF file.
    static QString TextoPdf(const QString &pdf) { return testsupport::TextoPdf(pdf); }

    // Saves one recorded page as a picture under build/screens/<pasta>, to look at.
    static void SalvaPagina(const ReportPages &paginas, int indice, const QString &pasta, const QString &nome)
    {
        const ReportPage &p = paginas.page(indice);
        // The scale of 1.0 used below makes one page unit one pixel, so the page size, rounded to
        // whole numbers, is the picture size.
        QImage imagem(p.size.toSize(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so the paper has to be painted first.
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        paginas.paintPage(pintor, indice, 1.0);
        pintor.end();
        const QString dir = testsupport::buildDir() + QStringLiteral("/screens/") + pasta;
        // QImage::save does not create folders.
        QDir().mkpath(dir);
        imagem.save(dir + u'/' + nome + QStringLiteral(".png"));
    }

    // The page on which a text first appears (-1 when none).
    static int Pagina(const std::vector<QString> &paginas, const QString &texto)
    {
        // The index counts from 0 and the match is case-sensitive; a text split between two pages
        // is not found.
        for (size_t i = 0; i < paginas.size(); ++i)
            if (paginas[i].contains(texto))
                return int(i);
        return -1;
    }

    // Declared first and so destroyed last, after the declaration and the clock.
    bancos::ProgramaComBancos programa;
    // Fixed in the year after the declaration's calendar year, so dates taken from Clock are the
    // same on every run.
    FixedClock relogio{QDateTime(QDate(2014, 2, 27), QTime(9, 30))};
    std::unique_ptr<TColecaoZorv> catalogo;
    std::unique_ptr<TZorv> declaracao;
    QString arquivo;
};

} // namespace relatorioteste
