// The management report: the code list with the accumulated-income code, a
// catalogue of three declarations (one of them a person's, one whose file is
// missing) read through connections of the report's own, the progress, and
// the pages, a PDF and a picture of a page.
#include <QFile>
#include <gtest/gtest.h>

#include "RelatorioTeste.h"
#include "platform/report/ReportPreview.h"
#include "reports/FRelatoGerencial.h"

using namespace relatorioteste;

namespace {

class GerencialBanco : public RelatorioTeste {
protected:
    std::vector<QString> Roda(RecordingPreviewHost &host, std::vector<int> *progresso = nullptr)
    {
        ScopedPreviewHost escopo(&host);
        ImprimeGerencial(*catalogo, true, [progresso](int p) {
            if (progresso)
                progresso->push_back(p);
            return true;
        });
        EXPECT_EQ(FoRelatoGerencial, nullptr);
        return host.pageTexts();
    }
};

} // namespace

TEST_F(GerencialBanco, Explora)
{
    auto d = DeclaracaoCompleta();
    auto p = NovaDeclaracao(QStringLiteral("123456789"), QStringLiteral("JOSE PESSOA FISICA"), 9);
    auto pessoa = Cria(std::move(p));
    Sql(*pessoa, Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("987654321"),
                      QStringLiteral("VL_RENDIME_JAN=100")));
    auto sumida = Cria(NovaDeclaracao(QStringLiteral("445556660001"), QStringLiteral("EMPRESA SUMIDA LTDA"), 0));
    ASSERT_TRUE(QFile::remove(bancos::Dados(TColecaoZorv::NomeArquivo(*sumida))));
    printf("existe antes %d\n", int(QFile::exists(bancos::Dados(TColecaoZorv::NomeArquivo(*sumida)))));
    {
        TDadosGerencial g;
        QString erro;
        printf("le %d %s\n", int(LeDeclaracaoGerencial(bancos::Dados(TColecaoZorv::NomeArquivo(*sumida)), g, erro)), qPrintable(erro));
        printf("existe apos leitura %d\n", int(QFile::exists(bancos::Dados(TColecaoZorv::NomeArquivo(*sumida)))));
    }
    RecordingPreviewHost host;
    std::vector<int> progresso;
    const auto paginas = Roda(host, &progresso);
    for (const QString &pg : paginas)
        printf("----\n%s\n", qPrintable(pg));
    printf("existe depois %d\n", int(QFile::exists(bancos::Dados(TColecaoZorv::NomeArquivo(*sumida)))));
    for (int x : progresso)
        printf("%d ", x);
    for (const auto &m : programa.dir.messages.shown)
        printf("MSG %s\n", qPrintable(m.text));
}
