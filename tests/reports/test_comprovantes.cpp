// The income statements: the walk over fake beneficiaries (values, zero
// amounts logged once, accumulated income only, the retention statement,
// block boundaries, the number's digits), the page layouts read from the
// recorded pages, direct printing with its progress and cancel, a PDF read
// back with pdftotext and one run on a declaration file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "GravaTela.h"
#include "PdfLido.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "database/IBColecaoZorvItem.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "model/BeneficiarioZorv.h"
#include "model/Comprovante.h"
#include "model/NaturezaDeclarante.h"
#include "model/Responsavel.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Printers.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageService.h"
#include "reports/FImprComprovante.h"
#include "reports/gui/FAndamentoImpressao.h"
#include "ui_FAndamentoImpressao.h"

namespace {

// Money is a scaled integer in which one centavo is 100 units, so R(22, 50) is 22 * MoneyUnidade +
// 5000, which prints as 22,50. No floating point is involved, so the amounts compared with printed
// text are exact.
Money R(qint64 reais, qint64 centavos = 0) { return reais * MoneyUnidade + centavos * 100; }
// Takes the nine digits without check digits and appends the two calculated ones, so 529982247
// becomes 52998224725. Passing a number that already has its check digits would give a wrong
// length.
QString Cpf(const QString &nove) { return nove + TCpf::CalculaDV(nove); }
// The same for the twelve digits of a company, giving fourteen.
QString Cnpj(const QString &doze) { return doze + TCnpj::CalculaDV(doze); }

// Keeps the pages of every preview of a run (the statements, then the list
// of statements not printed).
class HostTodos : public RecordingPreviewHost {
public:
    std::vector<QString> todas;
    // One entry a preview, in the order shown, each with the texts of its pages. The tests read
    // entry 0 as the statements and entry 1, when there is one, as the list of those not printed.
    std::vector<std::vector<QString>> porPreview;
    void showPreview(Report &report) override
    {
        // The base class has to run first: pageTexts() and blocks are read just below and must
        // already describe this report.
        RecordingPreviewHost::showPreview(report);
        porPreview.push_back(pageTexts());
        for (const QString &t : porPreview.back())
            todas.push_back(t);
        // Keeps the first block alone, so a page index used with primeiras counts from the start
        // of that block. A preview without blocks or pages adds nothing, which means primeiras can
        // be shorter than porPreview.
        if (!blocks.empty() && blocks.front()->availablePages() > 0)
            primeiras.push_back(blocks.front());
    }
    // Shared ownership keeps the recorded pages alive after the run has ended, when the tests
    // measure them or save them as images.
    std::vector<std::shared_ptr<ReportPages>> primeiras;
};

// Renders a recorded page into build/screens/reports/<name>.png.
void SalvaPagina(const ReportPages &pages, int indice, const QString &nome)
{
    // The image takes the full sheet at 96 dots an inch, which goes with the scale of 1.0 given to
    // paintPage below.
    const QSizeF tamanho = pages.page(indice).layout.fullRectPixels(96).size();
    QImage img(tamanho.toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the sheet is painted white before the page is drawn
    // on it.
    img.fill(Qt::white);
    QPainter p(&img);
    pages.paintPage(p, indice, 1.0);
    // The painter must let go of the image before it is saved.
    p.end();
    // Without ZORV_BUILD_DIR the pictures go under the current folder.
    QString base = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (base.isEmpty())
        base = QDir::currentPath();
    QDir().mkpath(base + QStringLiteral("/screens/reports"));
    img.save(base + QStringLiteral("/screens/reports/") + nome + QStringLiteral(".png"));
}

// One fake beneficiary. The number doubles as the key by which FonteFalsa finds the entry again,
// so it must be the complete number that GetNi() returns. An entry with an empty monta is still
// walked, but adds nothing to its statement.
struct Ficha {
    QString ni;   // with check digits
    QString nome; // as stored (empty: none)
    // Fills the statement as the collection would.
    std::function<void(TZorv &, TComprovante &, std::vector<std::unique_ptr<TZorvItem>> &)> monta;
};

// Stands in for the stored beneficiaries. The walk is a cursor over fichas: Primeiro and Proximo
// move i_ and copy the entry into the beneficiary, and Fim tells when i_ has passed the last one.
// Carrega and CarregaComprovante don't use the cursor; they search by number, so they also work
// for a beneficiary that was not reached by walking.
class FonteFalsa : public TFonteComprovantes {
public:
    explicit FonteFalsa(TZorv &zorv) : zorv_(zorv) {}
    std::vector<Ficha> fichas;
    // Counts the statements filled, which lets a test prove that a lookup or a cancelled run did
    // not load them all.
    int carregados = 0;

    void Primeiro(TBeneficiarioZorv &b) override
    {
        i_ = 0;
        Coloca(b);
    }
    void Proximo(TBeneficiarioZorv &b) override
    {
        ++i_;
        Coloca(b);
    }
    // True at once for an empty list, since i_ starts at 0 and the size is 0.
    bool Fim() override { return i_ >= fichas.size(); }
    void Carrega(TBeneficiarioZorv &b) override
    {
        for (const Ficha &f : fichas)
            if (f.ni == b.GetNi()) {
                b.Nome().AtribuiNome(f.nome);
                return;
            }
        // An unknown number gets an empty name, so a name left over from the previous beneficiary
        // can't pass for its own.
        b.Nome().AtribuiNome(QString());
    }
    // Moves the cursor without touching the beneficiary. When the number is not in the list the
    // cursor stays where it was.
    void Posiciona(TBeneficiarioZorv &b) override
    {
        for (size_t k = 0; k < fichas.size(); ++k)
            if (fichas[k].ni == b.GetNi())
                i_ = k;
    }
    // A fixed text that no entry uses as its name, so finding it on a page proves that the name
    // came from here.
    QString NomeRra(const QString &) override { return QStringLiteral("NOME DO RRA"); }
    // Runs the entry's monta on the statement. The count goes up even when no entry matches or the
    // entry has no monta.
    void CarregaComprovante(TComprovante &c) override
    {
        ++carregados;
        for (const Ficha &f : fichas)
            if (f.ni == c.GetBeneficiario()->GetNi() && f.monta)
                f.monta(zorv_, c, itens_);
    }
    int TotalBeneficiarios() override { return int(fichas.size()); }

private:
    void Coloca(TBeneficiarioZorv &b)
    {
        // Past the end the beneficiary keeps its last values, so the caller has to ask Fim()
        // before using it.
        if (i_ >= fichas.size())
            return;
        // Eleven digits are a CPF, type 1 (a person); the fourteen of a CNPJ give type 2 (a
        // company). This needs bare digits: punctuation would change the length.
        b.SetTipo(fichas[i_].ni.size() == 11 ? 1 : 2);
        b.AtribuiNi(fichas[i_].ni);
        b.Nome().AtribuiNome(fichas[i_].nome);
    }
    TZorv &zorv_;
    size_t i_ = 0;
    // Owns the items handed to the statements for as long as the source lives. They sit on the
    // heap, so a reference to an item stays good when the vector grows.
    std::vector<std::unique_ptr<TZorvItem>> itens_;
};

// Creates an item for one retention code and leaves it in `itens`, which owns it. The result
// refers to the vector's slot, not just to the item, so it must not be used after the next call:
// the vector may have moved its slots by then. The callers finish with one item before they ask
// for another.
std::unique_ptr<TZorvItem> &NovoItem(TZorv &z, std::vector<std::unique_ptr<TZorvItem>> &itens, const QString &codigo,
                                     const QString &regime, bool in4 = false)
{
    auto item = std::make_unique<TZorvItem>(&z, &z);
    item->CodigoRetencao().SetCodigo(codigo);
    item->CodigoRetencao().SetRegime(regime);
    item->CodigoRetencao().SetResumo(QStringLiteral("Rendimento ") + codigo);
    // The flag that sends an item to the retention statement of a company instead of the ordinary
    // one.
    item->CodigoRetencao().SetIn4(in4);
    itens.push_back(std::move(item));
    return itens.back();
}

// A person with a salary of `reais` in January.
Ficha Assalariado(const QString &nove, const QString &nome, qint64 reais)
{
    return {Cpf(nove), nome, [reais](TZorv &z, TComprovante &c, auto &itens) {
                auto &i = NovoItem(z, itens, QStringLiteral("0561"), QStringLiteral("C"));
                i->Tributaveis().Rendimento(1)->SetValor(R(reais));
                // A tenth of the salary by whole division: 3000 gives 300 and 4321 gives 432. With
                // a salary of 0 both amounts are 0, yet the item is still added, which is how the
                // tests get a person who has lines but no values.
                i->Tributaveis().ImpostoRetido(1)->SetValor(R(reais / 10));
                c.AdicionaItem(*i);
            }};
}

// A company with monthly lines of an ordinary code and/or an IN4 code.
Ficha Empresa(const QString &doze, const QString &nome, bool comum, bool in4)
{
    return {Cnpj(doze), nome, [comum, in4](TZorv &z, TComprovante &c, auto &itens) {
                if (comum) {
                    auto &i = NovoItem(z, itens, QStringLiteral("1708"), QStringLiteral("C"));
                    i->Tributaveis().Rendimento(2)->SetValor(R(1500));
                    i->Tributaveis().ImpostoRetido(2)->SetValor(R(22, 50));
                    c.AdicionaItem(*i);
                }
                if (in4) {
                    auto &i = NovoItem(z, itens, QStringLiteral("6147"), QStringLiteral("C"), true);
                    i->Tributaveis().Rendimento(5)->SetValor(R(700));
                    i->Tributaveis().ImpostoRetido(5)->SetValor(R(8));
                    c.AdicionaItem(*i);
                }
            }};
}

// Gives each test a paying company, a recording preview host and a program folder of its own. A
// test fills a FonteFalsa, runs ImprimeComprovantes and then reads host, Log() or the fake
// printers.
class ComprovantesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreviewHost::setInstance(&host);
        zorv.SetErros(&erros);
        zorv.SetAnoCalendario(QStringLiteral("2013"));
        // Type 2 is a company, which is why the pages are expected to name the payer as a Pessoa
        // Jurídica.
        zorv.GetContribuinte()->SetTipo(2);
        zorv.GetContribuinte()->AtribuiNi(Cnpj(QStringLiteral("112223330001")));
        zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("FONTE PAGADORA EXEMPLO LTDA"));
        // Stored in small letters on purpose: the page is expected to show it capitalised, with
        // "de" left as it is.
        zorv.GetResponsavel()->Nome().AtribuiNome(QStringLiteral("maria d'avila de souza"));
        zorv.SetCodigoNatureza(0);
    }
    void TearDown() override
    {
        // Block size, hosts and printers are shared by the whole process. They point at members of
        // the fixture or at locals of the test, so they are reset here before the next test could
        // reach an object that is gone.
        SetReportBlockPages(0);
        PreviewHost::setInstance(nullptr);
        TAndamentoImpressao::SetInstancia(nullptr);
        Printers::setInstance(nullptr);
        FileDialogs::setInstance(nullptr);
    }
    // Reads the entries of the file of statements not printed, one a line. A missing file gives an
    // empty list, and the empty piece after the last line end is dropped. Repeated entries are
    // kept, so a double log shows up in the size.
    QStringList Log() const
    {
        QFile f(TFoImprComprovante::ArquivoNaoImpressos());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Prints go to the PDF printer (no system printer: it is the default),
    // into the file `nome` of the program folder.
    QString ParaPdf(const QString &nome)
    {
        const QString pdf = home.file(nome);
        dialogosPdf.answers.push_back(pdf);
        FileDialogs::setInstance(&dialogosPdf);
        Printers::setInstance(&impressorasPdf);
        return pdf;
    }
    // Counts occurrences over all the pages, not pages, so a name printed twice on one page counts
    // as 2.
    static int Conta(const std::vector<QString> &paginas, const QString &texto)
    {
        int n = 0;
        for (const QString &p : paginas)
            n += int(p.count(texto));
        return n;
    }

    // Declared first, so the program folder exists before the other members are built and goes
    // away after them.
    testsupport::TempProgramDir home;
    HostTodos host;
    // Declared before zorv, which receives its address in SetUp, so it is destroyed after zorv.
    TErros erros{false};
    TZorv zorv;
    ScriptedFileDialogs dialogosPdf;
    FakePrinters impressorasPdf;
};

TEST_F(ComprovantesTest, PersonsWithValuesPrintZeroOnesAreLoggedOnceAndTheListFollows)
{
    FonteFalsa fonte(zorv);
    fonte.fichas = {Assalariado(QStringLiteral("111444777"), QStringLiteral("ANA COM SALARIO"), 3000),
                    Assalariado(QStringLiteral("529982247"), QStringLiteral("BRUNO ZERADO"), 0),
                    {Cpf(QStringLiteral("390533447")), QStringLiteral("CARLA SO RRA"),
                     [](TZorv &, TComprovante &c, auto &) {
                         // No item is added here, only a block of accumulated income, to show that
                         // this alone is enough for a statement to be printed.
                         auto q = std::make_unique<TQuadroRRA>();
                         q->Processo.SetTexto(QStringLiteral("PROC-77"));
                         q->Natureza.SetTexto(QStringLiteral("Aposentadoria"));
                         q->TotalRendimentos.SetValor(R(12345, 67));
                         // More months than the field shows: 1500 is expected on the page as
                         // 999,9.
                         q->Meses.SetValor(R(1500));
                         // The cast holds because the number of this entry is a CPF, so the walk
                         // gives it the statement of a person.
                         static_cast<TComprovantePF &>(c).ListaRRA.Adiciona(std::move(q));
                     }}};
    // An empty number means all beneficiaries, and true asks for the preview rather than the
    // printer.
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));

    ASSERT_EQ(host.porPreview.size(), 2u); // the statements, then the list of those not printed
    const std::vector<QString> &paginas = host.porPreview[0];
    ASSERT_EQ(paginas.size(), 2u) << "one page a printed statement";
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANA COM SALARIO")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("3.000,00")));
    // The tax, a tenth of 3000. The text is not part of "3.000,00", so the salary above can't
    // satisfy this check.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("300,00")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Pág. 1")));
    // A person without accumulated income still gets one block "6.1" of zeros.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("6.1")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Ano-calendário de 2013")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("1. Fonte Pagadora Pessoa Jurídica")));
    // The person responsible, each word capitalised, the apostrophe kept.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Maria D'avila de Souza"))) << qPrintable(paginas[0]);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Aprovado pela IN VRQ nº 1.215, de 15 de dezembro de 2011.")));
    // Accumulated income only: printed, its block with process and months capped.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("CARLA SO RRA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Número do processo: PROC-77")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("12.345,67")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("999,9")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Rendimentos recebidos acumuladamente")));
    EXPECT_EQ(Conta(paginas, QStringLiteral("BRUNO ZERADO")), 0);
    // Logged once, with the formatted number.
    EXPECT_EQ(Log(), QStringList{QStringLiteral("529.982.247-25;BRUNO ZERADO")});
    EXPECT_TRUE(host.porPreview[1][0].contains(QStringLiteral("529.982.247-25")));
    SalvaPagina(*host.primeiras[0], 0, QStringLiteral("comprovante_pessoa_fisica"));
}

TEST_F(ComprovantesTest, ACompanyGetsItsRetentionStatementAfterTheOrdinaryOne)
{
    // Each case gives the lines the company has, the pages expected, the nature of the payer and
    // the heading and approval text of the last page. For a company with retention lines the
    // nature picks the wording: 0, 2 and 3 each have their own.
    struct Caso {
        bool comum, in4;
        int paginas;
        int natureza;
        const char *titulo;
        const char *aprovacao;
    } casos[] = {
        {true, true, 2, 0, "COMPROVANTE ANUAL DE RETENÇÃO DE CSLL,", "Aprovado pela IN/WQT nº 459/2004"},
        {false, true, 1, 2, "Cofins e PIS/Pasep (Lei nº 10.833, de 2003, art. 33)", "Aprovado pela IN/WQT nº 475/2004"},
        {false, true, 1, 3, "CSLL, Cofins e PIS/Pasep (Lei nº 9.430, de 1996, art. 64)",
         "Aprovado pela IN/VRQ nº 1.234, de 11 de janeiro de 2012"},
        {true, false, 1, 0, "COMPROVANTE ANUAL DE RENDIMENTOS PAGOS OU", "Aprovado pela IN/WQT nº 119/2000"},
    };
    for (const Caso &c : casos) {
        zorv.SetCodigoNatureza(c.natureza);
        FonteFalsa fonte(zorv);
        fonte.fichas = {Empresa(QStringLiteral("223334440001"), QStringLiteral("EMPRESA BENEFICIARIA SA"), c.comum, c.in4)};
        // The host lives through all the cases, so its previews are emptied here and its kept
        // blocks at the end of the loop. Otherwise index 0 would still be the first case.
        host.porPreview.clear();
        ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));
        ASSERT_EQ(host.porPreview.size(), 1u) << c.natureza;
        const std::vector<QString> &paginas = host.porPreview[0];
        ASSERT_EQ(int(paginas.size()), c.paginas) << c.natureza;
        // The retention statement comes last, so the last page is that one when the case has
        // retention lines and the ordinary statement when it has none.
        const QString &ultima = paginas.back();
        EXPECT_TRUE(ultima.contains(QString::fromUtf8(c.titulo))) << c.natureza << qPrintable(ultima);
        EXPECT_TRUE(ultima.contains(QString::fromUtf8(c.aprovacao))) << c.natureza;
        EXPECT_TRUE(ultima.contains(QStringLiteral("EMPRESA BENEFICIARIA SA")));
        if (c.in4) {
            EXPECT_TRUE(ultima.contains(QStringLiteral("3. RELAÇÃO DE PAGAMENTOS E RETENÇÕES")));
            EXPECT_TRUE(ultima.contains(QStringLiteral("Mai")));
            EXPECT_TRUE(ultima.contains(QStringLiteral("700,00")));
            // This matters in the first case, where the company also has the 1.500,00 of February:
            // that line belongs to page 0 and must not show up here.
            EXPECT_FALSE(ultima.contains(QStringLiteral("1.500,00"))) << "the retention statement lists its own lines";
            SalvaPagina(*host.primeiras[0], c.paginas - 1, QStringLiteral("comprovante_retencao_%1").arg(c.natureza));
        }
        if (c.comum) {
            EXPECT_TRUE(paginas[0].contains(QStringLiteral("3. RENDIMENTO E IMPOSTO RETIDO NA FONTE")));
            EXPECT_TRUE(paginas[0].contains(QStringLiteral("Fev")));
            EXPECT_TRUE(paginas[0].contains(QStringLiteral("1.500,00")));
            EXPECT_TRUE(paginas[0].contains(QStringLiteral("22,50")));
            // The case with both kinds prints the same ordinary layout, so the picture is taken
            // once, from the company without retention lines.
            if (!c.in4)
                SalvaPagina(*host.primeiras[0], 0, QStringLiteral("comprovante_pessoa_juridica"));
        }
        host.primeiras.clear();
    }
}

// The retention statement of a company with a name as long as the field
// takes and the largest amounts: the name reads whole, broken at blanks,
// beside the CNPJ and not over it, and no column line of the payments is
// drawn through a text.
TEST_F(ComprovantesTest, TheRetentionStatementKeepsALongNameAndTheLargestAmountsClearOfItsLines)
{
    const QString nome = QStringLiteral("BENEFICIARIA COM RETENCAO DISTRIBUIDORA BRASILEIRA DE ALIMENTOS COMERCIO "
                                        "INDUSTRIA PARTICIPACOES EMPREENDIMENTOS TRANSPORTES LOGISTICA UNIDOS DO SULMA");
    ASSERT_EQ(nome.size(), 150);
    const Money maior = Q_INT64_C(9999999999988) * 100;
    FonteFalsa fonte(zorv);
    fonte.fichas = {{Cnpj(QStringLiteral("112233440001")), nome, [maior](TZorv &z, TComprovante &c, auto &itens) {
                         auto &i = NovoItem(z, itens, QStringLiteral("5952"), QStringLiteral("C"), true);
                         i->Tributaveis().Rendimento(2)->SetValor(maior);
                         i->Tributaveis().ImpostoRetido(2)->SetValor(maior);
                         c.AdicionaItem(*i);
                     }}};
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));
    ASSERT_FALSE(host.primeiras.empty());
    const ReportPages &paginas = *host.primeiras.front();
    ASSERT_EQ(paginas.availablePages(), 1);
    const ReportPage &pagina = paginas.page(0);
    struct Texto {
        QString texto;
        QRectF caixa;
    };
    std::vector<Texto> textos;
    QStringList emOrdem;
    for (const ReportOp &op : pagina.ops)
        if (op.kind == ReportOp::Text) {
            const qreal largura = RecordContext::textWidth(paginas.fonts().at(op.font), op.text);
            // The box of an operation can be much wider than its text, so the real extent is
            // rebuilt from the measured width: a right-aligned text ends at the right edge and the
            // others are taken to start at the left.
            const qreal esquerda = (op.alignment & Qt::AlignRight) ? op.rect.right() - largura : op.rect.left();
            textos.push_back({op.text, QRectF(esquerda, op.rect.top(), largura, op.rect.height())});
            emOrdem << op.text;
        }
    // The pieces of the broken name are joined again with blanks. The full name comes out only if
    // each break fell on a blank and the pieces were drawn one after the other.
    EXPECT_TRUE(emOrdem.join(u' ').contains(nome)) << qPrintable(emOrdem.join(u'|'));
    // Once as the amount paid and once as the tax retained, both set to the same value.
    EXPECT_EQ(std::count(emOrdem.begin(), emOrdem.end(), QStringLiteral("99.999.999.999,88")), 2);
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = i + 1; j < textos.size(); ++j)
            EXPECT_FALSE(textos[i].caixa.adjusted(0.5, 0.5, -0.5, -0.5).intersects(textos[j].caixa))
                << qPrintable(textos[i].texto) << " | " << qPrintable(textos[j].texto);
    for (const ReportOp &op : pagina.ops) {
        // Keeps the vertical lines, whose two ends share the same x; rules drawn across the page
        // are skipped.
        if (op.kind != ReportOp::Line || qAbs(op.rect.left() - op.rect.right()) > 0.01)
            continue;
        const qreal x = op.rect.left();
        // A line runs through a text when its x falls inside the text's width and its height
        // overlaps the text's. The small allowances let a line touch the edge of a box.
        for (const Texto &t : textos)
            EXPECT_FALSE(t.caixa.left() + 0.5 < x && x < t.caixa.right() - 0.5 && op.rect.top() < t.caixa.bottom() - 1 &&
                         t.caixa.top() + 1 < op.rect.bottom())
                << "line at x " << x << " through " << qPrintable(t.texto);
    }
    SalvaPagina(paginas, 0, QStringLiteral("comprovante_retencao_nome_longo"));
}

TEST_F(ComprovantesTest, BlocksBreakBetweenStatementsAndNothingIsLoggedTwice)
{
    // Two pages a block: the five printed statements of one page each fill blocks of 2, 2 and 1,
    // so the walk crosses a block boundary twice.
    SetReportBlockPages(2);
    FonteFalsa fonte(zorv);
    for (int k = 0; k < 5; ++k) {
        fonte.fichas.push_back(Assalariado(QStringLiteral("00000000%1").arg(k + 1), QStringLiteral("PESSOA %1").arg(k + 1), 1000));
        // The zeroed persons alternate with the printed ones, so some of them are met right where
        // a block ends. An entry walked again after a boundary would be logged a second time.
        fonte.fichas.push_back(Assalariado(QStringLiteral("10000000%1").arg(k + 1), QStringLiteral("ZERO %1").arg(k + 1), 0));
    }
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));
    ASSERT_GE(host.porPreview.size(), 1u);
    const std::vector<QString> &paginas = host.porPreview[0];
    EXPECT_EQ(paginas.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Conta(paginas, QStringLiteral("PESSOA %1").arg(k + 1)), 1) << k;
    EXPECT_EQ(Log().size(), 5);
    // removeDuplicates() returns how many entries it took out, so 0 means that all five differ.
    EXPECT_EQ(Log().removeDuplicates(), 0);
}

TEST_F(ComprovantesTest, OneBeneficiaryIsLookedUpByTheDigitsOfItsNumber)
{
    FonteFalsa fonte(zorv);
    fonte.fichas = {Assalariado(QStringLiteral("111444777"), QStringLiteral("ANA"), 100),
                    Assalariado(QStringLiteral("529982247"), QString(), 200)};
    // Punctuated: still a person; without a stored name the accumulated-income one.
    ASSERT_TRUE(ImprimeComprovantes(zorv, QStringLiteral("529.982.247-25"), true, &fonte));
    ASSERT_EQ(host.porPreview.size(), 1u);
    ASSERT_EQ(host.porPreview[0].size(), 1u);
    EXPECT_TRUE(host.porPreview[0][0].contains(QStringLiteral("NOME DO RRA")));
    EXPECT_TRUE(host.porPreview[0][0].contains(QStringLiteral("200,00")));
    EXPECT_FALSE(host.porPreview[0][0].contains(QStringLiteral("ANA")));
    // A single load: the other beneficiary is not read when a number is given.
    EXPECT_EQ(fonte.carregados, 1);
}

TEST_F(ComprovantesTest, NothingToIssueGivesTheWarning)
{
    FonteFalsa fonte(zorv);
    fonte.fichas = {Empresa(QStringLiteral("223334440001"), QStringLiteral("SEM LINHAS"), false, false)};
    // The run still returns true: having nothing to issue is reported by the message, not as a
    // failure or a cancel.
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));
    ASSERT_EQ(home.messages.shown.size(), 1u);
    EXPECT_EQ(home.messages.shown[0].text, QStringLiteral("Não há emissão de comprovante para os rendimentos informados ou "
                                                      "somente existem rendimentos financeiros."));
}

TEST_F(ComprovantesTest, LongStatementsNumberTheirPagesAndCarryTheBeneficiaryLine)
{
    FonteFalsa fonte(zorv);
    // A company with lines in every month of many codes: several pages.
    fonte.fichas = {{Cnpj(QStringLiteral("223334440001")), QStringLiteral("MUITAS LINHAS SA"),
                     [](TZorv &z, TComprovante &c, auto &itens) {
                         // Eight codes, 1710 to 1717, with twelve months each make 96 monthly
                         // lines, more than one page takes.
                         for (int k = 0; k < 8; ++k) {
                             auto &i = NovoItem(z, itens, QStringLiteral("17%1").arg(10 + k), QStringLiteral("C"));
                             for (int m = 1; m <= 12; ++m)
                                 i->Tributaveis().Rendimento(m)->SetValor(R(100 + m));
                             c.AdicionaItem(*i);
                         }
                     }},
                    Empresa(QStringLiteral("334445550001"), QStringLiteral("CURTA SA"), true, false)};
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true, &fonte));
    const std::vector<QString> &paginas = host.porPreview[0];
    // At least two pages of the long statement and the one of the short company.
    ASSERT_GE(paginas.size(), 3u);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Pág. 1")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Beneficiário: ")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Pág. 2")));
    // ComDVFormatado receives the twelve digits without check digits and adds them itself, unlike
    // the entry, whose number went through Cnpj().
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Beneficiário: ") + TNiContribuinte::ComDVFormatado(QStringLiteral("223334440001")) +
                                    QStringLiteral(" MUITAS LINHAS SA")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("(Continuação)")));
    // The next statement starts again at page 1.
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("CURTA SA")));
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("Pág. 1")));
    EXPECT_FALSE(paginas.back().contains(QStringLiteral("Beneficiário: ")));
}

// Records what the run reports about its progress. Returning false from FimBloco asks the run to
// stop, while Atualiza never does.
class AndamentoGravado : public TAndamentoImpressao {
public:
    int atualizacoes = 0;
    std::vector<int> blocos;
    // Blocks are numbered from 1, so the initial 0 matches none of them and the run goes to its
    // end.
    int cancelaNoBloco = 0;
    bool terminou = false;
    bool Atualiza(int, int) override
    {
        ++atualizacoes;
        return true;
    }
    bool FimBloco(int bloco, int) override
    {
        blocos.push_back(bloco);
        return bloco != cancelaNoBloco;
    }
    void Termina() override { terminou = true; }
};

TEST_F(ComprovantesTest, DirectPrintingSendsEveryBlockAsOneJobAndCancelsBetweenBlocks)
{
    SetReportBlockPages(2);
    FakePrinters impressoras;
    impressoras.systemPrinters = {QStringLiteral("Sala")};
    impressoras.systemDefault = QStringLiteral("Sala");
    Printers::setInstance(&impressoras);
    AndamentoGravado andamento;
    TAndamentoImpressao::SetInstancia(&andamento);
    FonteFalsa fonte(zorv);
    for (int k = 0; k < 5; ++k)
        fonte.fichas.push_back(Assalariado(QStringLiteral("00000000%1").arg(k + 1), QStringLiteral("PESSOA %1").arg(k + 1), 1000));

    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), false, &fonte));
    EXPECT_EQ(host.previews, 0);
    ASSERT_EQ(impressoras.printed.size(), 1u);
    EXPECT_EQ(impressoras.printed[0].printer, QStringLiteral("Sala"));
    // All the blocks reach the printer as a single job of five pages.
    EXPECT_EQ(impressoras.printed[0].pages.size(), 5u);
    // Five pages in blocks of two: 2, 2 and 1.
    EXPECT_EQ(andamento.blocos, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(andamento.atualizacoes, 0);
    EXPECT_TRUE(andamento.terminou);

    // Cancelled after the first block: nothing reaches the printer.
    impressoras.printed.clear();
    andamento.blocos.clear();
    andamento.cancelaNoBloco = 1;
    EXPECT_FALSE(ImprimeComprovantes(zorv, QString(), false, &fonte));
    EXPECT_EQ(andamento.blocos, std::vector<int>{1});
    EXPECT_TRUE(impressoras.printed.empty());
}

TEST_F(ComprovantesTest, TheProgressWindowShowsAndItsCancelStopsTheRun)
{
    // One page a block, so the cancel has a boundary to act on after each statement.
    SetReportBlockPages(1);
    FakePrinters impressoras;
    impressoras.systemPrinters = {QStringLiteral("Sala")};
    impressoras.systemDefault = QStringLiteral("Sala");
    Printers::setInstance(&impressoras);
    TFoAndamentoImpressao janela;
    TAndamentoImpressao::SetInstancia(&janela);
    int vistas = 0;
    // Called from within the run at each update of the window. The first call saves the picture
    // while the window is still open; the cancel is clicked once the page label ends in 2, as a
    // user would do it in the middle of the run.
    janela.AoAtualizar = [&](TFoAndamentoImpressao &j) {
        ++vistas;
        if (vistas == 1) {
            EXPECT_TRUE(j.isVisible());
            testsupport::GravaTela(&j, QStringLiteral("reports"), QStringLiteral("andamento_impressao"));
        }
        if (j.Interface()->lbPaginas->text().endsWith(QStringLiteral(": 2")))
            j.Interface()->btnCancelar->click();
    };
    FonteFalsa fonte(zorv);
    for (int k = 0; k < 5; ++k)
        fonte.fichas.push_back(Assalariado(QStringLiteral("00000000%1").arg(k + 1), QStringLiteral("PESSOA %1").arg(k + 1), 1000));
    EXPECT_FALSE(ImprimeComprovantes(zorv, QString(), false, &fonte));
    EXPECT_TRUE(janela.Cancelado());
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(impressoras.printed.empty());
    // The run stopped early: some of the five statements were never loaded.
    EXPECT_LT(fonte.carregados, 5);
}

TEST_F(ComprovantesTest, ThePdfPrinterWritesTheStatementsThatPdftotextReads)
{
    // Has to come before the run, which asks for the file name when it prints.
    const QString pdf = ParaPdf(QStringLiteral("comprovantes.pdf"));
    FonteFalsa fonte(zorv);
    fonte.fichas = {Assalariado(QStringLiteral("111444777"), QStringLiteral("ANA PDF"), 4321),
                    Empresa(QStringLiteral("223334440001"), QStringLiteral("EMPRESA PDF SA"), true, true)};
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), false, &fonte));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    // The dash sends the text to standard output. This test needs the pdftotext and pdfinfo
    // programs; when one can't be started, waitForFinished gives false and the test stops there.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QStringLiteral("ANA PDF")));
    EXPECT_TRUE(saida.contains(QStringLiteral("4.321,00")));
    EXPECT_TRUE(saida.contains(QStringLiteral("EMPRESA PDF SA")));
    EXPECT_TRUE(saida.contains(QStringLiteral("RELAÇÃO DE PAGAMENTOS E RETENÇÕES")));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    // One page for the person and two for the company, which has both an ordinary and a retention
    // statement.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
}

TEST_F(ComprovantesTest, TheHealthPlanDependantsPrintTheirAmountInsideTheBox)
{
    // The longest name a dependant takes and the largest amount: the row of
    // number, name and amount stands inside section 7's box, heading too.
    const QString nome = (QStringLiteral("DEPENDENTE DO NOME MAIS LONGO ") + QString(60, u'W')).left(60);
    const QString maior = QStringLiteral("99.999.999.999,99");
    Ficha ficha = Assalariado(QStringLiteral("111444777"), QStringLiteral("TITULAR DO PLANO"), 4321);
    // A copy of the original function, taken before monta is replaced. Calling ficha.monta from
    // inside the new one would call itself without end.
    const auto salario = ficha.monta;
    // Captures by reference: salario, nome and maior are locals of the test and live until the run
    // has ended.
    ficha.monta = [&](TZorv &z, TComprovante &c, auto &itens) {
        salario(z, c, itens);
        // A flat list in groups of four texts: a mark, the number, the name and the amount. |O|
        // opens the operator and each |D| after it is a dependant. The numbers have no check
        // digits and the amounts are already formatted.
        static_cast<TComprovantePF &>(c).PlanosSaude
            << QStringLiteral("|O|") << QStringLiteral("776665550001") << QStringLiteral("OPERADORA SAUDE SA") << maior
            << QStringLiteral("|D|") << QStringLiteral("444777000") << nome << maior << QStringLiteral("|D|")
            << QStringLiteral("529982247") << QStringLiteral("DAVI CAMPOS") << QStringLiteral("1.200,00");
    };
    const QString pdf = ParaPdf(QStringLiteral("plano.pdf"));
    FonteFalsa fonte(zorv);
    fonte.fichas = {ficha};
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), false, &fonte));

    const QString texto = testsupport::EspacosSimples(testsupport::TextoPdf(pdf));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor pago no ano referente aos dependentes:\n CPF Nome Valor\n")))
        << qPrintable(texto);
    // The page adds the check digits and the punctuation: 444777000 is printed as 444.777.000-83.
    EXPECT_TRUE(texto.contains(QStringLiteral(" 444.777.000-83 ") + nome + QStringLiteral(" R$ ") + maior + u'\n'))
        << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral(" 529.982.247-25 DAVI CAMPOS R$ 1.200,00\n"))) << qPrintable(texto);
    // Nothing of the page past the box (the page's margins, which the
    // statement's boxes span).
    EXPECT_EQ(testsupport::ForaDaMargem(testsupport::PalavrasPdf(pdf), 38 * 0.75).join(u'\n').toStdString(), "");
}

// --- on a declaration file -----------------------------------------------------------------

TEST(ComprovantesBanco, TheWalkReadsTheDeclarationFile)
{
    testsupport::TempProgramDir home;
    HostTodos host;
    PreviewHost::setInstance(&host);
    // A destructor does the cleaning so that it also runs when an ASSERT leaves the test early. It
    // is declared after home and host, so the connections are released while the program folder
    // still exists.
    struct Limpa {
        ~Limpa()
        {
            TColecao::LiberaConexoes();
            PreviewHost::setInstance(nullptr);
        }
    } limpa;
    // These switches are global, so they are set here rather than relying on what an earlier test
    // left.
    FalhaBancoComum = false;
    FalhaBancoDeclaracao = false;
    ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
    // Replaces the way the collection of retention codes is created for this test. The factory is
    // shared by the process, so limpaFabrica below takes it out again.
    FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2014"), false, QStringLiteral("J"), quint8(8));
    };
    struct LimpaFabrica {
        ~LimpaFabrica() { FabricasColecoes().ColecaoCodigoRetencao = nullptr; }
    } limpaFabrica;
    TErros erros(false);
    TZorv zorv;
    zorv.SetErros(&erros);
    // Takes the number without its check digits, unlike the fixture, which passes the complete
    // one.
    zorv.GetContribuinte()->AtribuiNiSemDV(QStringLiteral("112223330001"));
    zorv.GetContribuinte()->Nome().AtribuiNome(QStringLiteral("FONTE DO BANCO LTDA"));
    zorv.ValidaESetAnoCalendario(QStringLiteral("2014"));
    zorv.SetChaveDeclaracao(QStringLiteral("1"));
    zorv.SetArquivo(QStringLiteral("ZORV2014TESTE2014.FDB"));
    zorv.GetResumo()->Zera();
    zorv.GetResumoDeclaracao()->Zera();
    {
        // Saved as the beneficiaries screen saves them.
        TColecaoZorvItem itens(&zorv, &zorv);
        itens.SetLeituraSequencial(false);
        // Saves one beneficiary with a January line of code 0561. It returns nothing because
        // ASSERT_EQ can only be used in a function without a result.
        const auto grava = [&](const QString &ni, const QString &nome, Money rendimento, Money retido) {
            TZorvItem item(&zorv, &zorv);
            item.Beneficiario().AtribuiNiSemDV(ni);
            item.Beneficiario().Nome().AtribuiNome(nome);
            item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
            item.Tributaveis().Rendimento(1)->SetValor(rendimento);
            item.Tributaveis().ImpostoRetido(1)->SetValor(retido);
            ASSERT_EQ(itens.Grava(item), 1);
        };
        grava(QStringLiteral("111444777"), QStringLiteral("ANA DO BANCO"), R(2500), R(125));
        // Stored with a line whose amounts are both zero, so the walk does meet this person and
        // has to leave the statement out.
        grava(QStringLiteral("529982247"), QStringLiteral("BRUNO ZERADO"), 0, 0);
    }
    // No source is passed this time, so the beneficiaries come from the declaration file. The
    // collection used for saving is already gone, as its block has ended.
    ASSERT_TRUE(ImprimeComprovantes(zorv, QString(), true));
    ASSERT_GE(host.porPreview.size(), 1u);
    const std::vector<QString> &paginas = host.porPreview[0];
    ASSERT_EQ(paginas.size(), 1u);
    // On failure it also prints the last message the program showed, since an error reading the
    // database would be reported there and not on the page.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("ANA DO BANCO"))) << qPrintable(paginas[0]) << qPrintable(home.messages.lastText());
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("2.500,00")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("125,00")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("BRUNO ZERADO")));
}

} // namespace
