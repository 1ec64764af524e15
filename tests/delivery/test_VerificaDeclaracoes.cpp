// The run of the pending-error check over catalogued declarations: each entry
// opened through the catalogue, establishments of one company held to one
// legal nature, declarations not catalogued skipped, the list saved in the
// data folder; the "Mostrar avisos" setting; the jump from error and warning
// rows only.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "CatalogoTeste.h"
#include "database/IBColecao.h"
#include "delivery/ZorvVerifica.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"

namespace {

// Both are twelve digits without check digits: the shared 11222333 makes them one company, and
// 0001 and 0002 tell the establishments apart. With the year in front, as in 2013112223330001,
// they form the keys put in Declaracoes.
const QString Raiz1 = QStringLiteral("112223330001");
const QString Raiz2 = QStringLiteral("112223330002");

// Moves the frame's own cursor and leaves it past the last row, so a caller that needs a current
// row must position it again.
QStringList Descricoes(TFrZorvVerifica &frame)
{
    QStringList linhas;
    TClientDataSet &cds = frame.CdsVerifica();
    for (cds.First(); !cds.Eof(); cds.Next())
        linhas << cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    return linhas;
}

class VerificaDeclaracoes : public bancos::CatalogoTeste {
protected:
    // The declaration's database is closed once stored, so the check has to open it again by
    // itself.
    void Cria(const QString &ni, int natureza)
    {
        TZorv d;
        d.ValidaESetAnoCalendario(QStringLiteral("2013"));
        d.GetContribuinte()->SetNiSemDV(ni);
        d.GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA ") + ni.right(1));
        d.SelecionaNaturezas();
        d.SetCodigoNatureza(natureza);
        catalogo->NovaDeclaracao(d);
        TColecao::FechaBancoDeclaracao();
    }

    TFrZorvVerifica frame;
    // Starts at -1 so that a 0 afterwards can only have been written by the run.
    int verificados = -1;
};

TEST_F(VerificaDeclaracoes, AnEmptyListEndsAtOnceWithoutErrors)
{
    frame.VerificaDeclaracoes(verificados);
    EXPECT_EQ(verificados, 0);
    EXPECT_TRUE(frame.SemErros());
    EXPECT_TRUE(frame.Concluida());
    EXPECT_EQ(frame.CdsVerifica().RecordCount(), 0);
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Verifica.xml"))));
}

TEST_F(VerificaDeclaracoes, TwoEstablishmentsWithDifferentNaturesAndOneNotCatalogued)
{
    Cria(Raiz1, 0);
    Cria(Raiz2, 8);
    // The middle key was never created; standing between the other two, it shows that a skipped
    // entry does not end the run.
    frame.Declaracoes = {QStringLiteral("2013") + Raiz1, QStringLiteral("2013445556660001"),
                         QStringLiteral("2013") + Raiz2};
    frame.VerificaDeclaracoes(verificados);
    const QStringList linhas = Descricoes(frame);
    // Each description starts with a two-digit code: "08" marks a declaration's title, so
    // "0811.222.333/0001-" is 08 followed by the formatted number.
    const auto titulos = linhas.filter(QRegularExpression(QStringLiteral("^08")));
    ASSERT_EQ(titulos.size(), 2) << qPrintable(linhas.join(u'\n'));
    EXPECT_TRUE(titulos.at(0).startsWith(QStringLiteral("0811.222.333/0001-")));
    EXPECT_TRUE(titulos.at(1).startsWith(QStringLiteral("0811.222.333/0002-")));
    EXPECT_TRUE(titulos.at(1).endsWith(QStringLiteral("Ano-calendário: 2013")));
    const QString divergencia =
        QStringLiteral("01Divergência da natureza do declarante entre estabelecimentos da mesma empresa.");
    const int segundo = linhas.indexOf(titulos.at(1));
    // Equal first and last positions mean no repeat, but also hold when the row is absent (-1 both
    // times); the next check rules that out, as segundo is at least 0.
    EXPECT_EQ(linhas.indexOf(divergencia), linhas.lastIndexOf(divergencia));
    EXPECT_GT(linhas.indexOf(divergencia), segundo) << qPrintable(linhas.join(u'\n'));
    EXPECT_FALSE(frame.SemErros());
    EXPECT_TRUE(frame.Concluida());
    // The last declaration's separator row is not kept.
    EXPECT_FALSE(linhas.last().trimmed().isEmpty());
}

TEST_F(VerificaDeclaracoes, JumpsFromFindingRowsOnly)
{
    Cria(Raiz1, 0);
    frame.Declaracoes = {QStringLiteral("2013") + Raiz1};
    frame.VerificaDeclaracoes(verificados);
    QStringList chamadas;
    frame.AoPosicionar = [&](const QString &dono, const QString &quem, int objeto, int) {
        chamadas << dono + u'|' + quem + u'|' + QString::number(objeto);
    };
    bool minimizou = false;
    TClientDataSet &cds = frame.CdsVerifica();
    int achados = 0;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        const int gravidade = cds.FieldByName(QStringLiteral("GRAVIDADE"))->AsInteger();
        const bool achado = gravidade == 0 || gravidade == 1;
        achados += achado;
        // Posiciona works on the dataset's current row, so its answer is compared row by row with
        // the severity just read.
        EXPECT_EQ(frame.Posiciona([&] { minimizou = true; }), achado)
            << qPrintable(cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString());
    }
    // Without at least one finding, the comparisons above would pass without any jump, and the
    // search below would have no row to stop at.
    ASSERT_GT(achados, 0);
    EXPECT_EQ(chamadas.size(), achados);
    EXPECT_TRUE(minimizou);
    // The writing wizard switches jumping off.
    frame.SemPosicionamento = true;
    // The loop above ended past the last row, so the search starts over. It relies on
    // LinhaPosicionavel judging the row alone, still true with jumping switched off.
    cds.First();
    while (!frame.LinhaPosicionavel())
        cds.Next();
    EXPECT_FALSE(frame.Posiciona());
}

TEST_F(VerificaDeclaracoes, MostrarAvisosIsKeptInTheSettingsFile)
{
    // Read before this test writes anything, so it checks the default.
    EXPECT_TRUE(TFrZorvVerifica::LeMostraAvisos());
    TFrZorvVerifica::GravaMostraAvisos(false);
    EXPECT_FALSE(TFrZorvVerifica::LeMostraAvisos());
    TFrZorvVerifica::GravaMostraAvisos(true);
    EXPECT_TRUE(TFrZorvVerifica::LeMostraAvisos());
}

} // namespace
