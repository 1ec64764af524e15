/*
 * Turns the outcome of an import run into a landscape A4 report: a summary with counters and
 * outcome texts, then one row for each non-blank line of the log file. ImprimeErrosImp2010 fills
 * the form through Prepara and then calls Executa, which opens the log and starts the preview or
 * the print. While the report runs, RelatorioNeedData reads and parses the next log line into
 * atual_, and the detail band prints from there. A preview is made in blocks of pages: the log
 * stays open between blocks, so ProximoBloco carries on from the line where the last block
 * stopped.
 */
#include "validador/RelatoErrosImp.h"

#include <QDate>
#include <QRegularExpression>

#include "model/Contribuinte.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRun.h"
#include "platform/text/Win1252.h"
#include "validador/ArquivoDados.h"

// Copies the run's totals into a plain structure, so the report does not depend on TArquivoDados
// afterwards. Holders and dependants are reported as one figure: 3 Titulares and 5 Dependentes
// give 8 added, and the rejected ones are summed the same way.
TContagensImportacao TContagensImportacao::De(const TArquivoDados &d)
{
    TContagensImportacao c;
    c.Operadoras = d.Operadoras;
    c.TitularesDependentesAdicionados = d.Titulares + d.Dependentes;
    c.TitularesDependentesRejeitados = d.TitularesRejeitados + d.DependentesRejeitados;
    c.Fundos = d.Fundos;
    c.ProcessosTrabalho = d.ProcessosTrabalho;
    c.ProcessosFederal = d.ProcessosFederal;
    c.ProcessosEstadual = d.ProcessosEstadual;
    c.RraDeclarante = d.RraDeclarante;
    c.RraProcesso = d.RraProcesso;
    c.Remessas = d.Remessas;
    c.BeneficiariosAdicionados = d.BeneficiariosAdicionados;
    c.BeneficiariosSubstituidos = d.BeneficiariosSubstituidos;
    c.BeneficiariosConsolidados = d.BeneficiariosConsolidados;
    c.BeneficiariosRejeitados = d.BeneficiariosRejeitados;
    c.RegistrosRejeitados = d.RegistrosRejeitados;
    c.Erros = qint32(d.QtdErros);
    c.Avisos = d.QtdAvisos;
    return c;
}

// Gives the outcome sentences for the summary. Codes 4 and 5 combine 1 and 2 with the health plan
// notice of code 3; code 0 or an unknown one adds no sentence of its own, so the list can come
// back empty.
QStringList TextoResultadoImportacao(int resultado, bool rraDuplicado)
{
    // Starts in lower case because it is joined after "e " in cases 4 and 5; case 3 has its own
    // capitalised copy, so a change of wording must be made in both.
    static const QString kPlano = QStringLiteral(
        "para esse declarante já consta na base informações de pagamentos à plano de saúde. Portanto esses dados "
        "não foram importados. Caso queira alterar essas informações, proceda a sua exclusão na base e importe "
        "novamente.");
    QStringList linhas;
    switch (resultado) {
    case 1: linhas << QStringLiteral("A importação foi cancelada pelo usuário."); break;
    case 2: linhas << QStringLiteral("A importação foi interrompida, pois atingiu 5.000 erros."); break;
    case 3: linhas << QStringLiteral("Para esse declarante já consta na base informações de pagamentos à plano de "
                                     "saúde. Portanto esses dados não foram importados. Caso queira alterar essas "
                                     "informações, proceda a sua exclusão na base e importe novamente.");
        break;
    case 4: linhas << QStringLiteral("A importação foi cancelada pelo usuário e ") + kPlano; break;
    case 5: linhas << QStringLiteral("A importação foi interrompida pois atingiu 5.000 erros e ") + kPlano; break;
    default: break;
    }
    // The notice of duplicated RRA records is held back for the two outcomes in which the user
    // cancelled, 1 and 4.
    if (rraDuplicado && resultado != 1 && resultado != 4)
        linhas << QStringLiteral("Os registros de Rendimentos Recibos Acumuladamente - RRA, já existente na base "
                                 "foram duplicados. Verifique seus dados.");
    return linhas;
}

namespace {

// The text before the next ':' without its last `corte` characters, and the
// rest after that ':'.
QString Antes(QString &resto, int corte)
{
    // The cut removes the label that stands before the ':' and belongs to the next field. With "
    // 12 Registro: X" and a cut of 9, the ':' is at 12, so left(3) gives "12" after trimming and
    // resto becomes " X".
    const qsizetype p = resto.indexOf(u':');
    if (p < 0) {
        // Without a ':' the whole remainder is the field, uncut, and resto is emptied, so later
        // calls on a short line return empty text.
        const QString tudo = resto;
        resto.clear();
        return tudo.trimmed();
    }
    // The clamp to zero matters: QString::left with a negative length returns the whole string,
    // which would let label text through as a value.
    const QString parte = resto.left(qMax<qsizetype>(0, p - corte));
    resto = resto.mid(p + 1);
    return parte.trimmed();
}

// "XXXXX" marks a field with no content and prints as blank. The match is exact and made before
// the cut, so "XXXXXX" is kept as ordinary text; other values are limited to tamanho characters.
QString SemMarca(const QString &s, int tamanho)
{
    return s == QLatin1String("XXXXX") ? QString() : s.left(tamanho);
}

// Removes a leading label together with its ':'. Unlike Antes, it leaves the text untouched when
// there is no ':'.
void DropAteDoisPontos(QString &s)
{
    const qsizetype p = s.indexOf(u':');
    if (p >= 0)
        s = s.mid(p + 1);
}

} // namespace

// Splits one log line by its colons, consuming resto from left to right, so the order of the calls
// is the order of the fields. Text that does not fit gives empty fields or a line number of 0 and
// no failure.
TFoRelatoErrosImp2010::TLinhaLog TFoRelatoErrosImp2010::LeLinhaLog(const QString &texto,
                                                                    const QString &situacaoAnterior)
{
    TLinhaLog l;
    QString resto = texto;
    DropAteDoisPontos(resto);
    // The cuts of 9, 6 and 6 are the lengths of the labels that follow each field, including the
    // space before them. They must change together with the text written to the log.
    l.Linha = Antes(resto, 9).toLongLong();
    l.Registro = SemMarca(Antes(resto, 6), 15);
    l.Ordem = SemMarca(Antes(resto, 6), 40);
    const qsizetype p = resto.indexOf(u':');
    const QString antes = p >= 0 ? resto.left(p) : resto;
    // A line that names neither "Erro" nor "Aviso" takes the situation of the line before it,
    // which is why the caller passes that in.
    l.Situacao = situacaoAnterior;
    int corte = 0;
    if (antes.right(4).trimmed() == QLatin1String("Erro")) {
        l.Situacao = QStringLiteral("Erro");
        // Word length plus the separating space: "ABC Erro" has 8 characters, and taking off 5
        // leaves "ABC" as the value. "Aviso" needs 6 for the same reason.
        corte = 5;
    } else if (antes.right(5).trimmed() == QLatin1String("Aviso")) {
        l.Situacao = QStringLiteral("Aviso");
        corte = 6;
    }
    l.Valor = SemMarca(antes.left(qMax<qsizetype>(0, antes.size() - corte)).trimmed(), 250);
    // The first call drops the value and situation, the second the label in front of the message.
    // Further colons inside the message are kept.
    DropAteDoisPontos(resto);
    DropAteDoisPontos(resto);
    l.Mensagem = resto.trimmed().left(250);
    l.Registro.replace(QRegularExpression(QStringLiteral("zorv"), QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("Zorv"));
    return l;
}

TFoRelatoErrosImp2010::TFoRelatoErrosImp2010()
{
    Report &r = Relatorio;
    r.setTitle(QStringLiteral("Relatório de importação - Zorv 2014"));
    r.setPaperSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Landscape);
    // Must be read after the paper size and orientation are set, since the positions and widths
    // below are computed from it.
    const qreal w = r.usableWidth();

    ReportBand *cab = r.band(BandType::PageHeader);
    cab->setHeight(64);
    ReportLabel *titulo = cab->addLabel(QStringLiteral("lbNomeRelatorio"),
                                        QStringLiteral("Relatório de importação - Zorv 2014"), 0, 4, w - 120, 22);
    titulo->setFontSize(14);
    titulo->setBold(true);
    cab->addLabel(QStringLiteral("lbTitArquivo"), QStringLiteral("Arquivo: "), 0, 34, 60, 16)->setBold(true);
    cab->addLabel(QStringLiteral("lbArquivo"), QString(), 60, 34, w - 180, 16);
    ReportImage *logo = cab->add<ReportImage>(QStringLiteral("logo"));
    logo->setGeometry(w - 110, 0, 110, 56);
    logo->setCenter(true);
    ReportShape *linhaCab = cab->add<ReportShape>(QStringLiteral("QRShape1"), ReportShape::HorizontalLine);
    linhaCab->setGeometry(0, 58, w, 4);

    ReportBand *sumario = r.band(BandType::Title);
    ReportMemo *memo1 = sumario->add<ReportMemo>(QStringLiteral("QRMemo1"));
    memo1->setText(QStringLiteral(
        "Abaixo estão listadas as linhas do arquivo de importação que apresentaram erros ou avisos. Registros "
        "assinalados com erro não foram importados. As demais linhas do arquivo foram importadas, inclusive as que "
        "apresentam somente aviso. Corrija as linhas no arquivo original e execute novamente a importação."));
    memo1->setGeometry(0, 4, w, 32);
    sumario->addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Resumo:"), 0, 44, 200, 16)->setBold(true);
    sumario->addLabel(QStringLiteral("QRLabel2"), QStringLiteral("Declaração importada contém:"), 0, 62, 400, 16);
    // The first column is the name of the counter label, which Prepara looks up again by the same
    // text; a renamed entry must be renamed in kNomes too.
    static const char *kRotulos[17][2] = {
        {"lbOperadoras", "Operadoras de plano de saúde empresarial:"},
        {"lbtitdepadic", "Titulares/dependentes adicionados:"},
        {"lbtitdeprej", "Titulares/dependentes rejeitados"},
        {"lbFundo", "Fundos ou clubes de investimento:"},
        {"lbJustica", "Processos da justiça do trabalho: "},
        {"lbJusticaFederal", "Processos da justiça federal: "},
        {"lbJusticaEstadual", "Processos da justiça estadual e do Distrito Federal: "},
        {"lbRraDec", "Rendimentos recebidos acumuladamente declarante:"},
        {"lbRraProc", "Rendimentos recebidos acumuladamente processo:"},
        {"lbRemessa", "Rendimentos pagos a residentes ou domiciliados no exterior:"},
        {"lbBA", "Beneficiário(s) adicionado(s): "},
        {"lbBS", "Beneficiário(s) substituído(s): "},
        {"lbBC", "Beneficiário(s) consolidado(s): "},
        {"lbBR", "Beneficiário(s) rejeitado(s) :"},
        {"lbReg", "Registro(s) rejeitado(s) :"},
        {"lbQtdaE", "Quantidade de erro(s): "},
        {"lbQtdaA", "Quantidade de aviso(s): "},
    };
    qreal y = 80;
    for (const auto &rotulo : kRotulos) {
        // The caption takes the counter's name with a "t" in front, which leaves the plain name to
        // the label that holds the number.
        sumario->addLabel(QStringLiteral("t") + QLatin1String(rotulo[0]), QString::fromUtf8(rotulo[1]), 20, y, 400,
                          16);
        ReportLabel *n = sumario->addLabel(QLatin1String(rotulo[0]), QStringLiteral("0"), 420, y, 80, 16);
        n->setAlignment(Qt::AlignRight);
        y += 16;
    }
    // Holds the outcome sentences. The 17 rows of 16 end at y = 352, so this memo starts at 358
    // and the band is 380 high; another row moves both.
    ReportMemo *memo3 = sumario->add<ReportMemo>(QStringLiteral("QRMemo3"));
    memo3->setGeometry(0, y + 6, w, 16);
    sumario->setHeight(y + 28);

    ReportBand *colunas = r.band(BandType::ColumnHeader);
    colunas->setHeight(22);
    // Left edges shared by the headings and the detail fields. Each heading is 4 narrower than its
    // column: the second runs from 60 to 150 and is 86 wide, as is lbRegistro below.
    const qreal x[6] = {0, 60, 150, 210, 420, 480};
    const char *nomes[6] = {"Linha", "Registro", "Ordem", "Conteúdo", "Tipo", "Mensagem"};
    for (int i = 0; i < 6; ++i)
        colunas->addLabel(QStringLiteral("QRLabelCol%1").arg(i), QString::fromUtf8(nomes[i]), x[i], 3,
                          (i < 5 ? x[i + 1] : w) - x[i] - 4, 16)
            ->setBold(true);
    ReportShape *linhaCol = colunas->add<ReportShape>(QStringLiteral("QRShape2"), ReportShape::HorizontalLine);
    linhaCol->setGeometry(0, 19, w, 3);

    ReportBand *detalhe = r.band(BandType::Detail);
    detalhe->setHeight(18);
    detalhe->addLabel(QStringLiteral("lbLinha"), QString(), x[0], 1, 56, 16);
    detalhe->addLabel(QStringLiteral("lbRegistro"), QString(), x[1], 1, 86, 16);
    detalhe->addLabel(QStringLiteral("lbPosicao"), QString(), x[2], 1, 56, 16);
    detalhe->addLabel(QStringLiteral("lbValor"), QString(), x[3], 1, 206, 16);
    detalhe->addLabel(QStringLiteral("lbSituacao"), QString(), x[4], 1, 56, 16);
    ReportMemo *memo2 = detalhe->add<ReportMemo>(QStringLiteral("QRMemo2"));
    memo2->setGeometry(x[5], 1, w - x[5], 16);
    // Prints whatever RelatorioNeedData last stored in atual_. The lambdas here capture this, so
    // the form must stay at the same address for as long as Relatorio can run.
    detalhe->beforePrint = [this](ReportBand &b, bool &) {
        b.label(QStringLiteral("lbLinha"))->setText(QString::number(atual_.Linha));
        b.label(QStringLiteral("lbRegistro"))->setText(atual_.Registro);
        b.label(QStringLiteral("lbPosicao"))->setText(atual_.Ordem);
        b.label(QStringLiteral("lbValor"))->setText(atual_.Valor);
        b.label(QStringLiteral("lbSituacao"))->setText(atual_.Situacao);
        b.label(QStringLiteral("QRMemo2"))->setText(atual_.Mensagem);
    };

    ReportBand *rodape = r.band(BandType::PageFooter);
    rodape->setHeight(26);
    ReportShape *linhaRod = rodape->add<ReportShape>(QStringLiteral("QRShape3"), ReportShape::HorizontalLine);
    linhaRod->setGeometry(0, 0, w, 3);
    rodape->addLabel(QStringLiteral("QRLabel11"), QStringLiteral("Declarante"), 0, 6, 80, 16)->setBold(true);
    // The longest name goes on in the lines below, before the version
    // beside it; the footer grows to hold them.
    rodape->addLabel(QStringLiteral("QRLTitCnpjDec"), QString(), 80, 6, w - 460, 16)->setGrows(true);
    rodape->addLabel(QStringLiteral("lbVersao"), QStringLiteral("Versão 1.2"), w - 370, 6, 90, 16);
    ReportSysData *data = rodape->add<ReportSysData>(QStringLiteral("QRSysData2"), ReportLabel::Date,
                                                     QStringLiteral("Data: "));
    data->setGeometry(w - 270, 6, 140, 16);
    ReportSysData *pagina = rodape->add<ReportSysData>(QStringLiteral("QRSysData1"), ReportLabel::PageNumber,
                                                       QStringLiteral("Página: "));
    pagina->setGeometry(w - 120, 6, 120, 16);
    // Each preview block numbers its pages from 1, so the pages of earlier blocks are added. With
    // an offset of 20, "Página: 3" becomes "Página: 23"; text that is not a number is printed
    // without the offset.
    pagina->onPrint = [this](ReportLabel &, QString &texto) {
        QString numero = texto.mid(texto.indexOf(u':') + 1).trimmed();
        bool ok = false;
        const int n = numero.toInt(&ok);
        texto = QStringLiteral("Página: ") + (ok ? QString::number(n + DeslocamentoPagina) : numero);
    };

    r.beforePrint = [this](Report &) { RelatorioBeforePrint(); };
    r.needData = [this](bool &more) { RelatorioNeedData(more); };
}

// Fills the fixed texts and must run before Executa, which relies on caminho_ and temConteudo_.
// Labels are used without a null check, so each name must exist in the constructor.
void TFoRelatoErrosImp2010::Prepara(const QString &log, const QString &niDeclarante, const QString &nomeDeclarante,
                                    const TContagensImportacao &c, int resultado, bool rraDuplicado,
                                    const QString &falha)
{
    caminho_ = log;
    Report &r = Relatorio;
    PrepareReportForm(r, true, QStringLiteral("lbVersao"));
    // Set after PrepareReportForm, which is given this same label, so that this text replaces
    // anything placed there.
    r.findLabel(QStringLiteral("lbVersao"))->setText(QStringLiteral("Versão 1.2"));
    r.findLabel(QStringLiteral("lbArquivo"))->setText(log);
    // Paired with kNomes by position only. The compiler checks neither the order nor the meaning,
    // so a counter inserted in one list must go to the same place in the other.
    const qint32 valores[17] = {c.Operadoras, c.TitularesDependentesAdicionados, c.TitularesDependentesRejeitados,
                                c.Fundos, c.ProcessosTrabalho, c.ProcessosFederal, c.ProcessosEstadual,
                                c.RraDeclarante, c.RraProcesso, c.Remessas, c.BeneficiariosAdicionados,
                                c.BeneficiariosSubstituidos, c.BeneficiariosConsolidados, c.BeneficiariosRejeitados,
                                c.RegistrosRejeitados, c.Erros, c.Avisos};
    static const char *kNomes[17] = {"lbOperadoras", "lbtitdepadic", "lbtitdeprej", "lbFundo", "lbJustica",
                                     "lbJusticaFederal", "lbJusticaEstadual", "lbRraDec", "lbRraProc", "lbRemessa",
                                     "lbBA", "lbBS", "lbBC", "lbBR", "lbReg", "lbQtdaE", "lbQtdaA"};
    for (int i = 0; i < 17; ++i)
        r.findLabel(QLatin1String(kNomes[i]))->setText(QString::number(valores[i]));
    ReportLabel *memo3 = r.findLabel(QStringLiteral("QRMemo3"));
    QStringList resultadoTexto = TextoResultadoImportacao(resultado, rraDuplicado);
    // A failed run wrote nothing: the report says so and why, first.
    if (!falha.isEmpty())
        resultadoTexto.prepend(QStringLiteral("A importação não foi concluída e nenhum dado foi gravado. ") + falha);
    memo3->setLines(resultadoTexto);
    memo3->setBold(resultado == 2 || !falha.isEmpty());
    // A copy, because the formatting functions change the number in place. Exactly 11 characters
    // are treated as a CPF; any other length, even an empty number, takes the CNPJ branch.
    QString ni = niDeclarante;
    QString declarante;
    if (ni.size() == 11) {
        TCpf::FormataCpf(ni);
        declarante = QStringLiteral("CPF: ") + ni + QStringLiteral("   Nome:") + nomeDeclarante;
    } else {
        TCnpj::FormataCnpj(ni);
        declarante = QStringLiteral("CNPJ: ") + ni + QStringLiteral("   Nome empresarial:") + nomeDeclarante;
    }
    r.findLabel(QStringLiteral("QRLTitCnpjDec"))->setText(declarante);
    // Decides whether Executa shows anything: one of these counters above zero, a resultado above
    // 0 or a failure text is enough.
    temConteudo_ = c.Fundos > 0 || c.RegistrosRejeitados > 0 || c.Erros > 0 || c.Avisos > 0
                   || c.ProcessosTrabalho > 0 || c.BeneficiariosSubstituidos > 0 || c.BeneficiariosRejeitados > 0
                   || c.BeneficiariosConsolidados > 0 || c.BeneficiariosAdicionados > 0 || resultado > 0
                   || !falha.isEmpty();
}

// Answers false when the log is missing or cannot be opened. True means only that the log was
// opened, since a run with no content is not shown and still answers true.
bool TFoRelatoErrosImp2010::Executa(bool preview)
{
    if (!QFile::exists(caminho_))
        return false;
    log_.setFileName(caminho_);
    if (!log_.open(QIODevice::ReadOnly))
        return false;
    DeslocamentoPagina = 0;
    ModoBloco = preview;
    if (temConteudo_) {
        if (preview) {
            // Must be set before ShowPreview, because RelatorioBeforePrint uses it to connect the
            // preview's printer and next-block handler. A direct print leaves it alone.
            PreviewPendente = true;
            ShowPreview(Relatorio);
        } else {
            RunReport(Relatorio, false);
        }
    }
    // Closed only after the report call returns, as RelatorioNeedData takes its rows from this
    // open file and ends the report once it is closed.
    log_.close();
    return true;
}

void TFoRelatoErrosImp2010::RelatorioBeforePrint()
{
    Relatorio.setPaperSize(QPageSize::A4);
    Relatorio.setOrientation(QPageLayout::Landscape);
    if (auto *logo = dynamic_cast<ReportImage *>(Relatorio.findElement(QStringLiteral("logo"))))
        logo->setImage(ReportEmblem());
    // The flag is cleared at once, so the handlers are attached once per request; ProximoBloco
    // raises it again for the following block.
    if (PreviewPendente) {
        PreviewPendente = false;
        AttachPreviewPrinter(Relatorio);
        SetNextPagesHandler([this] { ProximoBloco(); });
    }
}

// A block ends when the page quota is reached and the current page is filled beyond 500, so its
// last page is not left nearly empty. Besides answering, it enables the command for the next
// pages.
bool TFoRelatoErrosImp2010::BlocoCompleto()
{
    if (Relatorio.pageCount() >= ReportBlockPages() && Relatorio.currentY() > 500) {
        EnableNextPages();
        return true;
    }
    return false;
}

void TFoRelatoErrosImp2010::RelatorioNeedData(bool &more)
{
    more = false;
    // The block test comes before any read: when the block is full no line is consumed, and the
    // next block starts with exactly that line. Outside preview ModoBloco is false and the log
    // runs to its end in one pass.
    if (!(ModoBloco && BlocoCompleto()) && log_.isOpen()) {
        while (!log_.atEnd()) {
            QByteArray bruto = log_.readLine();
            // Strips both kinds of line ending, so "abc\r\n" becomes "abc" and a blank line
            // becomes empty and is skipped below.
            while (bruto.endsWith('\n') || bruto.endsWith('\r'))
                bruto.chop(1);
            if (bruto.isEmpty())
                continue;
            // atual_ still holds the previous row here, and its Situacao is passed on to lines
            // that state none. This also works across blocks, as atual_ is not cleared between
            // them.
            atual_ = LeLinhaLog(win1252::decode(bruto), atual_.Situacao);
            more = true;
            break;
        }
    }
    // Without another row the column headings are switched off, so they do not appear over an
    // empty list; the next row switches them on again.
    if (ReportBand *c = Relatorio.bandIfAny(BandType::ColumnHeader))
        c->setEnabled(more);
}

// Flag and offset must be set before prepare(), which runs the report again and reads both. If a
// block has 10 pages, the third one runs with an offset of 20 and its first page prints as 21.
void TFoRelatoErrosImp2010::ProximoBloco()
{
    PreviewPendente = true;
    DeslocamentoPagina += ReportBlockPages();
    Relatorio.prepare();
}

namespace {
TFoRelatoErrosImp2010 *g_foRelatoErrosImp2010 = nullptr;
}

void ImprimeErrosImp2010(bool preview, const QString &log, const QString &niDeclarante,
                         const QString &nomeDeclarante, const TContagensImportacao &contagens, int resultado,
                         bool rraDuplicado, const QString &falha)
{
    // With ReturnWhenOpen, a call made while this report is already open is skipped, and the form
    // in use is not refilled with other data.
    ReportRunFrame<TFoRelatoErrosImp2010> frame(g_foRelatoErrosImp2010, ReportInstance::ReturnWhenOpen);
    if (frame.skipped())
        return;
    TFoRelatoErrosImp2010 &form = *frame.form();
    form.Prepara(log, niDeclarante, nomeDeclarante, contagens, resultado, rraDuplicado, falha);
    form.Executa(preview);
}
