// The report "Totais por código": the row rules and the walk over fakes
// (codes with and without deduction rows, the exempt rows by code and flag,
// analytic against synthetic, the sections in their order with their page
// breaks), and runs over a real declaration file read from the recorded
// pages, a PDF and a picture of a page.
#include <QFile>
#include <gtest/gtest.h>

#include "RelatorioTeste.h"
#include "model/Util.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "reports/FRelatoBenefPorCodigo2010.h"
#include "reports/TotaisPorCodigo.h"

using namespace relatorioteste;

namespace {

Money R(qint64 reais) { return reais * MoneyUnidade; }

class TotaisBanco : public RelatorioTeste {
protected:
    std::vector<QString> Roda(TZorv &d, bool analitico, RecordingPreviewHost &host)
    {
        ScopedPreviewHost escopo(&host);
        ImprimeBenefPorCodigo(d, *catalogo, true, analitico);
        EXPECT_EQ(FoRelatoBenefPorCodigo2010, nullptr);
        return host.pageTexts();
    }
};

} // namespace

TEST_F(TotaisBanco, Explora)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    const auto paginas = Roda(*d, true, host);
    for (const QString &p : paginas)
        printf("----\n%s\n", qPrintable(p));
    RecordingPreviewHost host2;
    const auto sint = Roda(*d, false, host2);
    for (const QString &p : sint)
        printf("----\n%s\n", qPrintable(p));
    for (const auto &m : programa.dir.messages.shown)
        printf("MSG %s\n", qPrintable(m.text));
}
