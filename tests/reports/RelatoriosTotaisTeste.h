/*
 * Feeds the report tests with declarations whose contents are known to the cent, and gives them
 * ways to read back what was printed. NovaDeclaracao builds a declaration in memory, Cria
 * catalogues it and closes its file, and Sql then opens that same file on a connection of its own
 * to fill the tables. That order matters, because Sql finds the file by the name TColecaoZorv
 * derives from the declaration. DeclaracaoCompleta goes through the whole path and hands back the
 * filled declaration. TextoPdf, GravaPagina and Tudo work on the other end, turning a PDF, a page
 * or a list of page texts into something a test can compare or a person can look at.
 */
#pragma once
// The declaration reports' tests: a program folder with the installed
// databases, the catalogue, declarations created through it and filled with
// plain SQL, the recorded pages of a run, their PDF read back with pdftotext
// and a picture of a page under <build>/screens/reports.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <memory>

#include "SqlTeste.h"
#include "BancosInstalados.h"
#include "CatalogoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"

namespace totaisteste {

using testsupport::Meses;

// The declaration exists in memory only until Cria catalogues it. The number is given without its
// check digits, so a company passes 12 digits, such as 112223330001. SelecionaNaturezas runs
// before SetCodigoNatureza, so keep the two in that order.
inline std::unique_ptr<TZorv> NovaDeclaracao(const QString &niSemDV, const QString &nome, int natureza)
{
    auto d = std::make_unique<TZorv>();
    d->ValidaESetAnoCalendario(QStringLiteral("2013"));
    d->GetContribuinte()->SetNiSemDV(niSemDV);
    d->GetContribuinte()->Nome().SetTexto(nome);
    d->SelecionaNaturezas();
    d->SetCodigoNatureza(natureza);
    return d;
}

// Works on the catalogue that the base fixture provides. The helpers build SQL text and leave
// running it to Sql, so a test can gather many rows and store them in one go.
class RelatorioTeste : public bancos::CatalogoTeste {
protected:
    // The connections belong to the class TColecao and not to an object of the test, so they are
    // released here, before the next test works with its own files.
    void TearDown() override { TColecao::LiberaConexoes(); }

    // Catalogues the declaration and closes its file, as the main window does.
    std::unique_ptr<TZorv> Cria(std::unique_ptr<TZorv> d)
    {
        // The declaration is catalogued by reference and handed back to the caller, who goes on
        // owning it and needs it later to find the file.
        catalogo->NovaDeclaracao(*d);
        TColecao::FechaBancoDeclaracao();
        return d;
    }

    // Runs the statements on the declaration's file, one transaction, committed.
    static void Sql(const TZorv &d, const QStringList &sqls)
    {
        // The name comes from the declaration, so it must have been through Cria first. The
        // connection is separate from the one TColecao uses, and it is closed again before the
        // report reads the file.
        fb::Database banco(bancos::Dados(TColecaoZorv::NomeArquivo(d)));
        banco.connect();
        testsupport::ExecutaSql(banco, sqls);
        banco.disconnect();
    }

    // Returns the statement without running it. Type '1' goes with a 9-digit number and '2' with a
    // 12-digit one, both without check digits. The three values are replaced in a single pass, so
    // a percent sign in a name is not taken for a placeholder.
    static QString Beneficiario(const QString &tipo, const QString &nr, const QString &nome)
    {
        return QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('%1', '%2', '%3')")
            .arg(tipo, nr, nome);
    }

    // An item and its values ("COL=value, ...").
    static QStringList Item(int chave, int fonte, const QString &codigo, const QString &tipo, const QString &nr,
                            const QString &valores = QString())
    {
        // The key is chosen by the caller and must be new in the file, as rows of JUDICIAIS and
        // ISENTOS refer to the item by it.
        QStringList s{QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, "
                                     "E_NR_PF_PJ) VALUES (%1, %2, '%3', '%4', '%5')")
                          .arg(QString::number(chave), QString::number(fonte), codigo, tipo, nr)};
        // The values go in through a second statement that looks the row up by its key, so it has
        // to follow the INSERT. Without values the list holds the INSERT alone.
        if (!valores.isEmpty())
            s << QStringLiteral("UPDATE ZORV_ITENS SET ") + valores + QStringLiteral(" WHERE ZORV_ITEM_DK = ") +
                     QString::number(chave);
        return s;
    }

    // A company declaration with items under several codes (stored out of
    // code order), a fund, a process, accumulated income of both kinds and
    // payments abroad, one of them under a code without a description row.
    std::unique_ptr<TZorv> DeclaracaoCompleta(bool copa = true)
    {
        // The indicators are set before Cria, so they are in place when the declaration is
        // catalogued. The copa argument changes the indicator only: the VL_COPA_JAN of 10 below is
        // stored either way.
        auto nova = NovaDeclaracao(QStringLiteral("112223330001"), QStringLiteral("EMPRESA DECLARANTE SA"), 0);
        nova->SetAdministradorFC(true);
        nova->SetAdvogado(true);
        nova->SetIndicadorRemessa(true);
        nova->SetIndicadorCopa(copa);
        auto d = Cria(std::move(nova));
        QStringList s{Beneficiario(QStringLiteral("1"), QStringLiteral("123456789"), QStringLiteral("JOAO DA SILVA")),
                      Beneficiario(QStringLiteral("1"), QStringLiteral("987654321"), QStringLiteral("MARIA SOUZA")),
                      Beneficiario(QStringLiteral("2"), QStringLiteral("445556660001"), QStringLiteral("PRESTADORA LTDA")),
                      Beneficiario(QStringLiteral("1"), QStringLiteral("111444777"), QStringLiteral("ADVOGADO FULANO"))};
        // Thirteen values: 1000 for January, eleven empty months, and 500 in the thirteenth place.
        // The 100.005 withheld in January has half a cent more than two decimals can show.
        s << Item(1, 1, QStringLiteral("0588"), QStringLiteral("1"), QStringLiteral("123456789"),
                  Meses(QStringLiteral("VL_RENDIME"), {QStringLiteral("1000"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                                       {}, QStringLiteral("500")}) +
                      QStringLiteral(", VL_RETIDO_JAN=100.005, VL_DEDUCAO_PO_JAN=50"));
        s << Item(2, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("123456789"),
                  QStringLiteral("VL_RENDIME_JAN=2000, VL_MOLESTIA_FEV=300"));
        // Second person under 0588. Together with item 1 the code has 1000 in January, 1500 in
        // March and 500 in the thirteenth place.
        s << Item(3, 1, QStringLiteral("0588"), QStringLiteral("1"), QStringLiteral("987654321"),
                  QStringLiteral("VL_RENDIME_MAR=1500"));
        s << Item(4, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("987654321"),
                  QStringLiteral("VL_RENDIME_ABR=700.10"));
        s << Item(5, 1, QStringLiteral("1708"), QStringLiteral("2"), QStringLiteral("445556660001"),
                  QStringLiteral("VL_RENDIME_JAN=9000, VL_RETIDO_JAN=135"));
        // Hangs on item 3, whose own income is in March, so its January figures come from this
        // row.
        s << QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK, VL_RENDIME_JAN, VL_DEPOSITO_JAN, VL_ANOATUAL_JAN) "
                            "VALUES (3, 700, 70, 5)");
        s << QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_BOLSA_JAN, VL_COPA_JAN, VL_ANUAL_OUTRO, "
                            "VL_ANUAL_DESCOUTRO) VALUES (1, 20, 10, 33, 'AUXILIO CRECHE')");
        // A fund and a process.
        s << QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                            "VALUES (2, '2', '556667770001', 'FUNDO DE INVESTIMENTO XYZ', 0)");
        // A process keeps its number in NR_PF_PJ under type '3' and has an empty name. IN_TIPO 1
        // tells it from the fund above, which has 0.
        s << QStringLiteral("INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, IN_PF_PJ_ADVOGADO, "
                            "NR_ADVOGADO, NM_ADVOGADO, TIPO_PROCESSO) VALUES (3, '3', '00012345620134010000', '', 1, "
                            "'1', '111444777', 'ADVOGADO FULANO', 1)");
        // Items 6 and 7 belong to sources 2 and 3, the keys given to the fund and the process just
        // above. Items 1 to 5 belong to source 1, which no statement here inserts.
        s << Item(6, 2, QStringLiteral("3426"), QStringLiteral("1"), QStringLiteral("123456789"),
                  QStringLiteral("VL_RENDIME_JUN=400, VL_RETIDO_JUN=60"));
        s << Item(7, 3, QStringLiteral("5928"), QStringLiteral("1"), QStringLiteral("987654321"),
                  QStringLiteral("VL_RENDIME_JUL=800, VL_DEDUCAO_PO_JUL=80, VL_MOLESTIA_JUL=90"));
        // Accumulated income of both kinds.
        s << QStringLiteral("INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, RRA_PROCESSO, "
                            "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, VL_RENDIME_JAN, VL_RETIDO_JAN, QTDE_MESES_JAN) "
                            "VALUES (1, '1', '1', '123456789', 'SALARIOS ATRASADOS', '555', '1', '111444777', 1200, 12, "
                            "2.5)");
        s << QStringLiteral("INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, VL_RENDIME_FEV, "
                            "VL_CUSTAS_FEV, QTDE_MESES_FEV) VALUES (2, '2', '1', '987654321', 'PENSAO', 2500, 100, 3)");
        // Payments abroad: two under 0473, one under a code without a description row.
        s << QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_NOME) VALUES (1, 'JOHN SMITH')");
        s << QStringLiteral("INSERT INTO TB_REMESSA (TREM_ID, TREM_NOME) VALUES (2, 'ANNA SCHMIDT')");
        // The two payments under 0473 go to different people and add up to 800 paid and 120
        // withheld. The first person also has the payment under 9999, dated between those two.
        s << QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                            "TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) VALUES (1, 1, '2013-01-15', '0473', 500, 75)");
        s << QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                            "TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) VALUES (2, 2, '2013-03-10', '0473', 300, 45)");
        s << QStringLiteral("INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                            "TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) VALUES (3, 1, '2013-02-01', '9999', 100, 15)");
        // An UPDATE that matches no row changes nothing and raises no error, so the summary row of
        // source 1 has to be there already for the 7 to be stored.
        s << QStringLiteral("UPDATE RESUMOS SET TOT_BENEF = 7 WHERE E_FONTE_DK = 1");
        Sql(*d, s);
        return d;
    }

    // The text of a PDF file (pdftotext -layout).
    static QString TextoPdf(const QString &arquivo)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // False means that the program did not start or took more than 60 seconds. The test then
        // gets an empty text, and its searches for expected words fail.
        if (!p.waitForFinished(60000))
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // A picture of page `indice` under <build>/screens/reports/<nome>.png.
    static QString GravaPagina(const ReportPages &paginas, int indice, const QString &nome)
    {
        // Without the variable the pictures go under the folder the tests run in.
        QString base = qEnvironmentVariable("ZORV_BUILD_DIR");
        if (base.isEmpty())
            base = QDir::currentPath();
        const QString pasta = base + QStringLiteral("/screens/reports");
        QDir().mkpath(pasta);
        const ReportPage &pagina = paginas.page(indice);
        const qreal escala = 1.5;
        // The picture has one and a half pixels for each unit of the page, so a page 800 units
        // wide gives 1200 pixels. paintPage below gets the same factor, and the two must stay
        // equal for the page to fill the picture.
        QImage imagem((pagina.size * escala).toSize(), QImage::Format_RGB32);
        // 3780 dots per metre is about 96 dots per inch. It is set before the painter opens, as
        // the painter takes its resolution from the image.
        imagem.setDotsPerMeterX(3780);
        imagem.setDotsPerMeterY(3780);
        imagem.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&imagem);
            paginas.paintPage(painter, indice, escala);
        }
        const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
        imagem.save(arquivo);
        return arquivo;
    }

    // Every page of a recorded preview, joined.
    static QString Tudo(const std::vector<QString> &paginas)
    {
        // The marker between the pages keeps the last line of one from running into the first of
        // the next, and shows where a page ended.
        QStringList l;
        for (const QString &p : paginas)
            l << p;
        return l.join(QStringLiteral("\n<página>\n"));
    }
};

} // namespace totaisteste
