// The complete declaration report of a declaration of N generated
// beneficiaries (one item each, stored through the import's load),
// previewed block by block as the "next pages" button asks for
// them: the time until the first page is there, the time of each block, and
// the process's memory after each block (it must stay bounded by one block).
// In the same run the engine's floor: the report engine recording one block of
// pages holding as many texts as the declaration's pages did, with no data
// behind them.
//
//   bench_relatorio_declaracao [N] [data folder] [blocks to page through, 0 = all]
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>
#include <vector>

#include "BenchComum.h"
#include "BenchItens.h"
#include "database/IBColecaoZorv.h"
#include "database/LeituraItens.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "reports/RelatoDeclaracaoDed.h"

using namespace bench;

namespace {

// Resident memory of this process in MB, taken from the second field of statm, which counts pages.
// Pages are reckoned at 4096 bytes, so 25600 of them give 100 MB. A 0 means no reading could be
// had: the file did not open or the field was not there.
double MemoriaAtualMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

// The preview as the user drives it: every block asked for at once.
class PreviewMedido : public PreviewHost {
public:
    // 0 sets no limit. The first block counts towards it, so 1 stops after the block that
    // prepare() makes.
    int maxBlocos = 0;
    // -1 until a page arrives; this and the next field are set together, once.
    qint64 primeiraPaginaMs = -1;
    qint64 primeiraPaginaComandoMs = -1;
    QElapsedTimer comando; // started when the command runs
    // These three lists grow together in Fecha, one entry a block, so one index means the same
    // block in all of them.
    std::vector<qint64> blocosMs;
    std::vector<double> memoriaMb;
    std::vector<int> paginas;
    qint64 textos = 0;

    void showPreview(Report &report) override
    {
        relogio_.start();
        report.prepare();
        Fecha(report);
        while (pendente_ && handler_ && (maxBlocos == 0 || int(blocosMs.size()) < maxBlocos)) {
            // Cleared before the handler runs, so that only a new enableNextPages() call during
            // this block keeps the loop going. Clearing it afterwards would wipe out that request
            // and end the preview early.
            pendente_ = false;
            // Done before the clock restarts, so letting go of the previous pages is not charged
            // to the next block.
            report.releasePages();
            relogio_.restart();
            handler_();
            Fecha(report);
        }
    }
    void attachPrinter(Report &report) override
    {
        if (primeiraPaginaMs >= 0)
            return;
        QObject::connect(report.pages().get(), &ReportPages::pageAvailable, [this](int) {
            // The signal comes for later pages too; only the first one may set the times. relogio_
            // counts from the opening of the preview, comando from the start of the command, so
            // the second also holds the work done before the preview.
            if (primeiraPaginaMs < 0) {
                primeiraPaginaMs = relogio_.elapsed();
                primeiraPaginaComandoMs = comando.elapsed();
            }
        });
    }
    void enableNextPages() override { pendente_ = true; }
    void setNextPagesHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

private:
    // Closes one block's measures. The clock is read first, so that reading the memory and walking
    // the pages stay out of the block's time.
    void Fecha(Report &report)
    {
        blocosMs.push_back(relogio_.elapsed());
        memoriaMb.push_back(MemoriaAtualMb());
        paginas.push_back(report.pageCount());
        // Only the first block's texts are counted; main divides them by that block's pages to
        // size the floor run.
        if (blocosMs.size() == 1 && report.pages())
            for (int i = 0; i < report.pageCount(); ++i)
                for (const ReportOp &op : report.pages()->page(i).ops)
                    textos += op.kind == ReportOp::Text ? 1 : 0;
    }
    QElapsedTimer relogio_;
    bool pendente_ = false;
    std::function<void()> handler_;
};

// The engine alone: `paginas` pages of `textosPorPagina` texts each, under a
// page header and a numbered footer.
qint64 PisoMotor(int paginas, int textosPorPagina)
{
    Report report;
    report.setOrientation(QPageLayout::Landscape);
    report.band(BandType::PageHeader)->addLabel(QStringLiteral("t"), QStringLiteral("Declaração completa"), 0, 0);
    report.band(BandType::PageFooter)
        ->add<ReportSysData>(QStringLiteral("p"), ReportLabel::PageNumber, QStringLiteral("Página "))
        ->setGeometry(0, 2, 100, 16);
    constexpr int porLinha = 14;
    const int linhasPorPagina = 30;
    ReportBand *detalhe = report.band(BandType::Detail);
    const qreal usavel = report.pageSize().height() - report.margins().top() - report.margins().bottom() - 60;
    detalhe->setHeight(usavel / linhasPorPagina);
    std::vector<ReportLabel *> rotulos;
    for (int c = 0; c < porLinha; ++c) {
        ReportLabel *l = detalhe->addLabel(QStringLiteral("v%1").arg(c), QString(), c * 72, 1, 70);
        l->setAlignment(Qt::AlignRight);
        rotulos.push_back(l);
    }
    // Whole rows only: 10 pages of 420 texts make 4200 / 14 = 300 records, which at 30 rows a page
    // fill 10 pages. With no texts there are no records, and needData ends the run at its first
    // call.
    const int registros = paginas * textosPorPagina / porLinha;
    int proximo = 0;
    report.needData = [&](bool &more) {
        more = proximo < registros;
        if (!more)
            return;
        ++proximo;
        // Every cell gets its own text, so each row is fresh work for the engine: record 1, column
        // 3 shows 1 * 37 + 3 and a two-digit 3, "40,03".
        for (int c = 0; c < porLinha; ++c)
            rotulos[size_t(c)]->setText(QStringLiteral("%1,%2").arg(proximo * 37 + c).arg(c % 100, 2, 10, QChar(u'0')));
    };
    report.idle = [] {};
    QElapsedTimer t;
    t.start();
    report.prepare();
    return t.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when it is built;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = Quantidade(argc, argv);
    // Text that is not a number also gives 0, which means all blocks.
    const int blocos = argc > 3 ? std::atoi(argv[3]) : 0;
    // Declared ahead of the declaration and the catalogue, so the temporary folder is removed only
    // after both are destroyed.
    QTemporaryDir pasta;
    if (!PreparaPastaPrograma(pasta, PastaOrigem(argc, argv)))
        return 2;

    auto declaracao = DeclaracaoDeProva2013();
    declaracao->SetTipoDeclaracao(QStringLiteral("O"));
    declaracao->GetResponsavel()->SetNiSemDV(QStringLiteral("987654321"));
    declaracao->GetResponsavel()->Nome().SetTexto(QStringLiteral("RESPONSAVEL DA EMPRESA"));
    std::unique_ptr<TColecaoZorv> catalogo;
    QElapsedTimer carga;
    carga.start();
    try {
        catalogo = std::make_unique<TColecaoZorv>();
        catalogo->NovaDeclaracao(*declaracao);
        if (const int r = GravaItens(declaracao.get(), n, true))
            return r;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the declaration cannot be made: %s\n", e.what());
        return 3;
    }
    TColecao::FechaBancoDeclaracao();
    std::printf("declaration of %d beneficiaries stored in %lld ms\n", n, static_cast<long long>(carga.elapsed()));
    // Read after the load, so that what the load left behind counts in the base and not as growth
    // of the report.
    const double antes = MemoriaAtualMb();

    PreviewMedido preview;
    preview.maxBlocos = blocos;
    // The host is a local object, so it is put in just for the command and taken out right after
    // it.
    PreviewHost::setInstance(&preview);
    QElapsedTimer total;
    total.start();
    preview.comando.start();
    const double cpu = CpuSegundos();
    ImprimeDeclaracaoDed(*declaracao, *catalogo, true, 1);
    const qint64 totalMs = total.elapsed();
    const double totalCpu = CpuSegundos() - cpu;
    PreviewHost::setInstance(nullptr);
    // Empty when the command never reached showPreview; the front() calls below rely on at least
    // one block.
    if (preview.blocosMs.empty()) {
        std::fprintf(stderr, "no report was shown\n");
        return 5;
    }

    // The first page's floor: the ordered read of the declarant's items
    // standing on its first row (the engine sorts the whole source first).
    qint64 primeiroItemMs = -1;
    // If the declaration does not open, the time stays at -1 and is printed so.
    if (catalogo->AbrirDeclaracao(*declaracao)) {
        QElapsedTimer t;
        t.start();
        TLeituraItens leitura(declaracao.get(), declaracao.get(), 1);
        TZorvItem item(declaracao.get(), declaracao.get());
        leitura.Primeiro(item);
        primeiroItemMs = t.elapsed();
    }

    int paginasTotal = 0;
    for (int p : preview.paginas)
        paginasTotal += p;
    const int paginasBloco = preview.paginas.front();
    const int textosPorPagina = paginasBloco > 0 ? int(preview.textos / paginasBloco) : 0;
    const qint64 piso = PisoMotor(paginasBloco, textosPorPagina);

    std::printf("first page shown %lld ms after the command (%lld ms after the preview opened)\n",
                static_cast<long long>(preview.primeiraPaginaComandoMs), static_cast<long long>(preview.primeiraPaginaMs));
    std::printf("first item of the ordered read alone: %lld ms\n", static_cast<long long>(primeiroItemMs));
    std::printf("blocks: %zu, pages: %d (%d texts a page)\n", preview.blocosMs.size(), paginasTotal, textosPorPagina);
    qint64 soma = 0, maior = 0;
    double memMaior = 0;
    for (size_t i = 0; i < preview.blocosMs.size(); ++i) {
        // The first block is left out of the sum and the maximum because its time is that of
        // prepare(), not of the next-pages handler; it is printed on its own.
        if (i > 0) {
            soma += preview.blocosMs[i];
            maior = std::max(maior, preview.blocosMs[i]);
        }
        memMaior = std::max(memMaior, preview.memoriaMb[i]);
        // Keeps a long run readable: the first three blocks, the last three and every tenth index.
        // Of 25 blocks it prints 1, 2, 3, 11, 21, 23, 24 and 25.
        if (i < 3 || i + 3 >= preview.blocosMs.size() || i % 10 == 0)
            std::printf("  block %3zu: %4d pages, %6lld ms, resident %.1f MB\n", i + 1, preview.paginas[i],
                        static_cast<long long>(preview.blocosMs[i]), preview.memoriaMb[i]);
    }
    // Cannot wrap below zero, as an empty list has already returned. With a single block it is 0,
    // and the mean is printed as 0 instead of dividing by it.
    const size_t seguintes = preview.blocosMs.size() - 1;
    std::printf("first block: %lld ms; further blocks: mean %lld ms, slowest %lld ms\n",
                static_cast<long long>(preview.blocosMs.front()),
                static_cast<long long>(seguintes ? soma / qint64(seguintes) : 0), static_cast<long long>(maior));
    std::printf("engine floor, one block of %d pages of %d texts: %lld ms (ratio of the first block %.2f)\n",
                paginasBloco, textosPorPagina, static_cast<long long>(piso),
                piso > 0 ? double(preview.blocosMs.front()) / double(piso) : 0.0);
    std::printf("whole run: %lld ms elapsed, %.0f ms processor\n", static_cast<long long>(totalMs), totalCpu * 1000);
    std::printf("resident memory: %.1f MB before the report, at most %.1f MB after a block; peak %.1f MB\n", antes,
                memMaior, PicoMemoriaKb() / 1024.0);
    return 0;
}
