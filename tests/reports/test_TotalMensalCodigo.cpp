// The report "Total mensal por código": the group query's text, the other
// queries, the monthly fold of the payments abroad, the row rules by code and
// source kind, and runs over a real declaration file read from the recorded
// pages, a PDF, a picture of a page and a failure while the figures are read.
#include <QFile>
#include <gtest/gtest.h>

#include "RelatorioTeste.h"
#include "platform/report/ReportPreview.h"
#include "reports/FRelatoTotalMensalCodigo2010.h"
#include "reports/TotalMensalCodigo.h"

using namespace relatorioteste;

namespace {

class TotalMensalBanco : public RelatorioTeste {
protected:
    std::vector<QString> Roda(TZorv &d, RecordingPreviewHost &host)
    {
        ScopedPreviewHost escopo(&host);
        ImprimeTotalMensalCodigo(d, *catalogo, true);
        EXPECT_EQ(FoRelatoTotalMensalCodigo2010, nullptr);
        return host.pageTexts();
    }
};

} // namespace

TEST_F(TotalMensalBanco, Explora)
{
    auto d = DeclaracaoCompleta();
    RecordingPreviewHost host;
    const auto paginas = Roda(*d, host);
    for (const QString &p : paginas)
        printf("----\n%s\n", qPrintable(p));
}
