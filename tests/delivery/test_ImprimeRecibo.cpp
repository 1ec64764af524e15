// The printed receipt: a declaration received by the local reception and its
// receipt printed to PDF, read back from the recorded pages (and once through
// pdftotext and pdfinfo); every notice kind with its captions, paragraphs,
// summons, payment form and footer rule; several entries in one run, with
// entries that fail their checks; the sections that depend on the declarant.
#include "RecepcaoTeste.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include "GravaTela.h"
#include "delivery/FRelatoRecibo.h"
#include "delivery/TextosNotificacao.h"
#include "platform/os/Printers.h"
#include "platform/ui/FileDialogs.h"

namespace {

using entregateste::RecepcaoTeste;

// One printed receipt as the observer copies it: the text of each page in order, and the notice
// and summons flags the report held at that moment. The tests read these copies after
// ImprimeRecibo has returned.
struct Impresso {
    QStringList paginas;
    bool notificacao = false;
    bool intimacao = false;
};

// Each test first transmits a declaration, so that there is a receipt to print, then calls
// Imprime. During the run the observer set in SetUp adds one Impresso per receipt; afterwards the
// test reads impressos, Mensagens() and FormasKufa().
class ImprimeReciboTeste : public RecepcaoTeste {
protected:
    void SetUp() override
    {
        RecepcaoTeste::SetUp();
        // The lambda captures this fixture, so it may stay installed only as long as the fixture
        // lives; TearDown takes it out. A test that installs its own observer replaces this one,
        // and impressos then stops growing.
        DefineObservadorRecibo([this](const TRelatoRecibo &r, const ReportPages &p) {
            Impresso i;
            for (int k = 0; k < p.availablePages(); ++k)
                i.paginas << p.pageText(k);
            i.notificacao = r.Dados.Notificacao;
            i.intimacao = r.Dados.Intimacao;
            impressos.push_back(i);
            // Runs inside the print run, so fotografar has to be set before Imprime is called.
            if (fotografar)
                Fotografa(p);
        });
    }
    void TearDown() override
    {
        // The observer goes first, before the base fixture is torn down, so that no later print
        // can call into a fixture that is gone.
        DefineObservadorRecibo(nullptr);
        RecepcaoTeste::TearDown();
    }

    // Every PDF file name asked for is answered with a new file.
    void Imprime(const QStringList &lista, bool umArquivo = false, const QString &arquivo = QString())
    {
        // Twenty names are queued for each call, and pdfs keeps counting between calls: the first
        // call gets saida0.pdf to saida19.pdf, the second starts at saida20.pdf. Fixed names such
        // as saida0.pdf therefore hold only for the first Imprime of a test.
        ScriptedFileDialogs dialogos;
        for (int i = 0; i < 20; ++i)
            dialogos.answers.push_back(programa.file(QStringLiteral("saida%1.pdf").arg(pdfs++)));
        // Declared after dialogos, so it is destroyed before the answers it points to.
        ScopedFileDialogs guarda(&dialogos);
        // Drops the messages of earlier runs, so Mensagens() gives those of the latest Imprime
        // only, and a test can compare the whole list.
        programa.messages.clear();
        ImprimeRecibo(lista, umArquivo, arquivo);
    }

    QStringList Mensagens() const
    {
        // Keeps the order in which the messages were shown; the tests compare order as well as
        // text.
        QStringList r;
        for (const auto &m : programa.messages.shown)
            r << m.text;
        return r;
    }

    void Fotografa(const ReportPages &p)
    {
        // Each page becomes an image of its own at scale 1.0, one pixel per unit of the page size.
        // The files count from 1: page 0 of "sem-notificacao" is saved as
        // sem-notificacao-pagina1.png.
        for (int k = 0; k < p.availablePages(); ++k) {
            const QSizeF tamanho = p.page(k).size;
            QImage imagem(tamanho.toSize(), QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the white paper must be filled in before the
            // page is painted.
            imagem.fill(Qt::white);
            QPainter pintor(&imagem);
            p.paintPage(pintor, k, 1.0);
            pintor.end();
            QString base = qEnvironmentVariable("ZORV_BUILD_DIR");
            const QString pastaFotos = base + QStringLiteral("/screens/ImprimeRecibo");
            QDir().mkpath(pastaFotos);
            imagem.save(pastaFotos + QStringLiteral("/%1-pagina%2.png").arg(fotografar).arg(k + 1));
        }
    }

    // In printing order. Entries that fail their checks add nothing, so an index here is not an
    // index into the list given to Imprime.
    std::vector<Impresso> impressos;
    int pdfs = 0;
    // Base name of the page images; null takes none. It holds a bare pointer and stays set for
    // later runs of the same test, so give it a string literal.
    const char *fotografar = nullptr;
};

TEST_F(ImprimeReciboTeste, AReceiptPrintedToPdf)
{
    ASSERT_EQ(Transmite(), 0);
    fotografar = "sem-notificacao";
    Imprime({dec});
    ASSERT_EQ(impressos.size(), 1u);
    const Impresso &i = impressos.front();
    ASSERT_GE(i.paginas.size(), 2);
    // The pages are joined so that a text is found whichever page it falls on.
    const QString tudo = i.paginas.join(u'\n');
    for (const char *esperado :
         {"RECIBO DE ENTREGA", "SECRETARIA DA NORVALIA DO BRASIL", "Exercício: 2014", "Ano-Calendário: 2013",
          "Tipo: Original", "CPF: 123.456.789-09", "Nome: FULANO DE TAL", "Extrato da declaração",
          "01. Beneficiários PF 1", "03. Rendimentos tributáveis 3.500,00", "08. Imposto retido 50,00",
          "Declaração recebida via internet pelo agente receptor", "em 31/12/2013 às 23:59:58",
          "O NÚMERO DO RECIBO desta declaração apresentada em 31/12/2013 às 23:59:58 é:",
          "- incidência no batimento TELVO x Zorv.", "Atenção:"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(tudo);
    // No pendency, no notice, no funds section for a person.
    EXPECT_FALSE(tudo.contains(QStringLiteral("PENDÊNCIAS:")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("NOTIFICAÇÃO")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("Fundos ou Clubes")));
    // Every page has its footer counting all pages.
    const QString total = QString::number(i.paginas.size());
    // The index starts at 0 and the printed number at 1: with two pages, k = 0 expects "Página: 1
    // de 2". Without a notice or summons the last page has its footer too.
    for (int k = 0; k < i.paginas.size(); ++k)
        EXPECT_TRUE(i.paginas.at(k).contains(QStringLiteral("Página: %1 de %2").arg(k + 1).arg(total)))
            << qPrintable(i.paginas.at(k));
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Fim da Impressão.")});
    // By the time ImprimeRecibo returns the run is marked as ended, and with no notice no payment
    // form was recorded.
    EXPECT_FALSE(ImpressaoReciboEmCurso());
    EXPECT_TRUE(FormasKufa().empty());

    // The PDF holds the same pages.
    const QString pdf = programa.file(QStringLiteral("saida0.pdf"));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // waitForFinished is also false when the program cannot be started, so the test fails here if
    // pdfinfo is not installed.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString saidaInfo = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(saidaInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+") + total))) << qPrintable(saidaInfo);
    EXPECT_TRUE(saidaInfo.contains(QStringLiteral("Recibo de Entrega Zorv"))) << qPrintable(saidaInfo);
    QProcess texto;
    // "-layout" keeps words of one printed line together, and the final "-" sends the text to
    // standard output instead of a file.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saidaTexto = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saidaTexto.contains(QStringLiteral("RECIBO DE ENTREGA")));
    EXPECT_TRUE(saidaTexto.contains(QStringLiteral("O NÚMERO DO RECIBO desta declaração")));
}

// Each notice kind: its captions, paragraphs, summons, payment form and footer.
TEST_F(ImprimeReciboTeste, NoticeKinds)
{
    // One row per notice kind. Kind 4 is a summons alone: no fine, no paragraphs, no form. Kinds 5
    // to 7 have both parts, with the same fine captions as 1 to 3. Kind 8 has its own caption, a
    // fifth paragraph and another revenue code. Kinds 9 and X are notices with a fine but no
    // paragraphs.
    struct Caso {
        const char *tipo;
        bool notificacao, intimacao;
        const char *multa;    // the fine caption; nullptr: none
        int paragrafos;
        const char *receita;
    } casos[] = {
        {"1", true, false, "MULTA (ICD x NM x 2% x 50%)", 4, "2170"},
        {"2", true, false, "MULTA (ICD x NM x 2% x 75%)", 4, "2170"},
        {"3", true, false, "MULTA (ICD x NM x 2%)", 4, "2170"},
        {"4", false, true, nullptr, 0, nullptr},
        {"5", true, true, "MULTA (ICD x NM x 2% x 50%)", 4, "2170"},
        {"6", true, true, "MULTA (ICD x NM x 2% x 75%)", 4, "2170"},
        {"7", true, true, "MULTA (ICD x NM x 2%)", 4, "2170"},
        {"8", true, false, "MULTA (QG * R$ 20,00)", 5, "0381"},
        {"9", true, false, "MULTA (ICd x NM x 2% )", 0, "2170"},
        {"X", true, false, "MULTA (ICd x NM x 2% )", 0, "2170"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // All kinds run in the same program folder. The receipt and the payment form record of the
        // previous kind are removed, so the checks below see only what this kind produced.
        QFile::remove(Rec());
        QFile::remove(RegistroKufa());
        ConfiguraNotificacao(QString::fromLatin1(c.tipo));
        ASSERT_EQ(Transmite(), 0);
        // Emptied for each kind, since exactly one receipt is expected below.
        impressos.clear();
        // QByteArrayView compares the characters; a plain == on the two char pointers would
        // compare addresses.
        fotografar = QByteArrayView(c.tipo) == "6" ? "notificacao-6" : nullptr;
        Imprime({dec});
        ASSERT_EQ(impressos.size(), 1u);
        const QStringList &p = impressos.front().paginas;
        const QString tudo = p.join(u'\n');
        EXPECT_EQ(tudo.contains(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO- Zorv 2014")), c.notificacao);
        EXPECT_EQ(tudo.contains(QStringLiteral("INTIMAÇÃO - Zorv 2014")), c.intimacao);
        // Kind 4 has a null caption and a null revenue code, so neither may be turned into a
        // string for it.
        if (c.multa) {
            EXPECT_TRUE(tudo.contains(QString::fromUtf8(c.multa))) << qPrintable(tudo);
            EXPECT_TRUE(tudo.contains(QStringLiteral("Código da receita: ") + QLatin1String(c.receita)));
            EXPECT_TRUE(tudo.contains(QStringLiteral("R$ 123,45")));
        }
        // The paragraphs of the kind, and nothing else, in the facts memo.
        const QStringList paragrafos =
            textosnotificacao::Paragrafos(QChar::fromLatin1(c.tipo[0]), QStringLiteral("R$ 123,45"), QStringLiteral("2013"));
        // Counts what Paragrafos returns for the kind, called directly with the amount and year of
        // the notice; the printed pages are not searched for these paragraphs here.
        EXPECT_EQ(paragrafos.size(), c.paragrafos);
        // The footer rule: with a notice or summons, the last page has no
        // footer and the others count one page less.
        const int n = int(p.size());
        // With three pages the first two read "1 de 2" and "2 de 2" and the third has no footer.
        // The loop stops at k + 1 < n to leave that last page out.
        if (c.notificacao || c.intimacao) {
            EXPECT_FALSE(p.back().contains(QStringLiteral("Página:"))) << qPrintable(p.back());
            for (int k = 0; k + 1 < n; ++k)
                EXPECT_TRUE(p.at(k).contains(QStringLiteral("Página: %1 de %2").arg(k + 1).arg(n - 1)))
                    << qPrintable(p.at(k));
        }
        // The summons starts a page of its own and carries its number.
        if (c.intimacao) {
            EXPECT_TRUE(tudo.contains(QStringLiteral("Nº INTIMAÇÃO")));
            EXPECT_TRUE(tudo.contains(QStringLiteral("Fica o sujeito passivo acima identificado INTIMADO")));
        }
        // The payment form after a notice only.
        const auto formas = FormasKufa();
        // Must stop the test on a wrong count, because front() below needs at least one form.
        ASSERT_EQ(formas.size(), c.notificacao ? 1u : 0u);
        if (c.notificacao) {
            const QStringList &a = formas.front();
            // Likewise guards the fixed positions read below, up to index 16.
            ASSERT_EQ(a.size(), 17);
            EXPECT_EQ(a.at(0), QStringLiteral("FULANO DE TAL"));
            EXPECT_EQ(a.at(2), QStringLiteral("10/06/2014"));
            EXPECT_EQ(a.at(3), QStringLiteral("123.456.789-09"));
            EXPECT_EQ(a.at(4), QLatin1String(c.receita));
            EXPECT_EQ(a.at(6), QStringLiteral("10/05/2014"));
            // The form asks for half of the fine printed on the notice: 123,45 / 2 = 61,725,
            // rounded up to 61,73.
            EXPECT_EQ(a.at(7), QStringLiteral("61,73"));
            EXPECT_EQ(a.at(8), QStringLiteral("0,00"));
            EXPECT_EQ(a.at(10), QStringLiteral("61,73"));
            EXPECT_EQ(a.at(11), QStringLiteral("Zorv 2014"));
            // The match is exact, blanks included: two before "estão" for every kind, and one more
            // at the end for kind 8.
            EXPECT_EQ(a.at(12), QStringLiteral("Os valores constantes nos campos 07, 08, 09 e 10  estão expressos em Real.") +
                                    (QByteArrayView(c.tipo) == "8" ? QStringLiteral(" ") : QString()));
            EXPECT_EQ(a.at(13), QStringLiteral("10/05/2014"));
            EXPECT_EQ(a.at(16), QStringLiteral("1"));
        }
        EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Fim da Impressão.")});
    }
}

TEST_F(ImprimeReciboTeste, IncorrectDeclarationNoticeTable)
{
    // The figures agree with each other: 130 less 100 gives the 30 items expected below, which
    // make 3 groups of 10, and 3 x R$ 20,00 is 60,00, written as 6000 because the last two digits
    // are cents.
    Configura({{"Notificacao", "8"}, {"Multa", "6000"}, {"Quantidade1", "100"}, {"Quantidade2", "130"},
               {"Grupos", "3"}});
    ASSERT_EQ(Transmite(), 0);
    Imprime({dec});
    ASSERT_EQ(impressos.size(), 1u);
    const QString tudo = impressos.front().paginas.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("QTDE. DE INFORMAÇÕES OMITIDAS NA ZORV ORIGINAL 30"))) << qPrintable(tudo);
    // The number of groups is printed with leading zeros to six digits, so 3 becomes 000003.
    EXPECT_TRUE(tudo.contains(QStringLiteral("QTDE. DE GRUPOS DE 10 INFORMAÇÕES INCORRETAS (QG) 000003")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("DATA DA ENTREGA DA DECLARAÇÃO RETIFICADORA")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("PRAZO FINAL DA ENTREGA")));
}

// Two entries in one run, the first with a notice and the second without,
// then entries whose receipt is missing or unreadable: each shows its
// message and the run goes on; the guard is released at its end.
TEST_F(ImprimeReciboTeste, SeveralEntriesInOneRun)
{
    // The first reply carries a notice and a rejected year. Its declaration and receipt are copied
    // to another folder before the second transmission, which writes its receipt under the same
    // name as the first.
    Configura({{"Notificacao", "1"}, {"AnosRejeitados", "2011"}});
    ASSERT_EQ(Transmite(), 0);
    const QString outra = programa.file(QStringLiteral("outra"));
    QDir().mkpath(outra);
    const QString dec2 = outra + QStringLiteral("/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
    ASSERT_TRUE(QFile::copy(dec, dec2));
    // The receipt lies beside its declaration under the same name; only the last three characters
    // change, from "dec" to "REC".
    ASSERT_TRUE(QFile::copy(Rec(), dec2.left(dec2.size() - 3) + QStringLiteral("REC")));
    Configura({{"DataHora", "31/12/2013 23:59:58"}});
    QFile::remove(Rec());
    ASSERT_EQ(Transmite(), 0);

    // The folder "nada" is not created, so there is no receipt to find for this entry.
    const QString semRecibo = programa.file(QStringLiteral("nada/12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"));
    const QString ilegivel = programa.file(QStringLiteral("ilegivel"));
    QDir().mkpath(ilegivel);
    const QString dec3 = ilegivel + QStringLiteral("/12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec");
    const QString rec3 = dec3.left(dec3.size() - 3) + QStringLiteral("REC");
    // The declaration itself is a good copy, which leaves the receipt as the only thing wrong with
    // this entry.
    ASSERT_TRUE(QFile::copy(dec, dec3));
    // A receipt that cannot be read as one (this process may read any file).
    testsupport::writeBytes(rec3, QByteArray("\x00\xff\x00garbage", 11));

    Imprime({dec2, semRecibo, rec3, dec});
    // The two failing entries stand between the two good ones, so a second receipt here shows that
    // the run went on after both failures.
    ASSERT_EQ(impressos.size(), 2u);
    const QString primeiro = impressos.at(0).paginas.join(u'\n');
    EXPECT_TRUE(primeiro.contains(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO")));
    EXPECT_TRUE(primeiro.contains(QStringLiteral("As seguintes pendências constam para o CPF 123.456.789-09:")));
    EXPECT_TRUE(primeiro.contains(QStringLiteral("- declaração rejeitada para o ano-calendário: 2011;")));
    EXPECT_TRUE(primeiro.contains(QStringLiteral("Para regularizar as pendências acima indicadas")));
    const QStringList &segundo = impressos.at(1).paginas;
    const QString textoSegundo = segundo.join(u'\n');
    EXPECT_FALSE(textoSegundo.contains(QStringLiteral("NOTIFICAÇÃO")));
    EXPECT_FALSE(textoSegundo.contains(QStringLiteral("PENDÊNCIAS:")));
    // Both places take the same number: the last page's number is the total, for example "2 de 2".
    EXPECT_TRUE(segundo.back().contains(QStringLiteral("Página: %1 de %1").arg(segundo.size())));
    // The messages of the failed entries, in order, then the closing one.
    const QStringList esperadas{TFoRelatoRecibo::MensagemSituacao(TFoRelatoRecibo::ReciboInexistente),
                                TFoRelatoRecibo::MensagemSituacao(TFoRelatoRecibo::ReciboCorrompido),
                                QStringLiteral("Fim da Impressão.")};
    // Each failed entry shows one message and the closing message comes once, at the end of the
    // whole run.
    EXPECT_EQ(Mensagens(), esperadas);
    EXPECT_FALSE(ImpressaoReciboEmCurso());
    // Only the first entry has a notice, so the run records a single payment form.
    EXPECT_EQ(FormasKufa().size(), 1u);
}

TEST_F(ImprimeReciboTeste, OneFileFlagEmptyListAndReentry)
{
    ASSERT_EQ(Transmite(), 0);
    // The list only counts: its entry is a placeholder.
    Imprime({AppPaths::dataDir() + QStringLiteral("/Recibo.Ini")}, true, dec);
    // With the one-file flag the declaration comes from the third argument; the path in the list
    // is not a declaration at all.
    EXPECT_EQ(impressos.size(), 1u);
    impressos.clear();
    Imprime({});
    EXPECT_TRUE(impressos.empty());
    // An empty list prints nothing but still ends with the closing message.
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Fim da Impressão.")});
    // A call while a run prints does nothing.
    int internos = 0;
    // Takes the place of the fixture's observer to call ImprimeRecibo from inside a run. The inner
    // call has to return at once: x.DEC would otherwise bring a message of its own and a second
    // closing one, and the single message checked below would fail.
    DefineObservadorRecibo([&internos](const TRelatoRecibo &, const ReportPages &) {
        EXPECT_TRUE(ImpressaoReciboEmCurso());
        ImprimeRecibo({QStringLiteral("x.DEC")}, false, QString());
        ++internos;
    });
    Imprime({dec});
    EXPECT_EQ(internos, 1);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Fim da Impressão.")});
}

TEST_F(ImprimeReciboTeste, PaymentFormFailureIsReported)
{
    // Makes the payment form fail while the receipt still prints. The error is shown before the
    // closing message and does not stop the run.
    ConfiguraKufa(0);
    Configura({{"Notificacao", "3"}});
    ASSERT_EQ(Transmite(), 0);
    Imprime({dec});
    EXPECT_EQ(impressos.size(), 1u);
    EXPECT_EQ(Mensagens(), (QStringList{QStringLiteral("Erro ao tentar imprimir o KUFA."), QStringLiteral("Fim da Impressão.")}));
    // Without the library the form is not printed either.
    ConfiguraKufa(1);
    // The setting was changed from 0 to 1 first, so the error expected now comes from the missing
    // library and not from the earlier setting.
    QFile::remove(AppPaths::programDir() + QStringLiteral("/KUFA32CB.so"));
    Imprime({dec});
    EXPECT_EQ(Mensagens(), (QStringList{QStringLiteral("Erro ao tentar imprimir o KUFA."), QStringLiteral("Fim da Impressão.")}));
}

// The payment form drawn by the stand-in into a PDF of its own.
TEST_F(ImprimeReciboTeste, PaymentFormPdf)
{
    Configura({{"Notificacao", "1"}, {"Multa", "12345"}});
    ASSERT_EQ(Transmite(), 0);
    Imprime({dec});
    // The receipt took the first queued name, saida0.pdf, and the payment form the second.
    const QString pdf = programa.file(QStringLiteral("saida1.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QStringLiteral("61,73"))) << qPrintable(saida);
    EXPECT_TRUE(saida.contains(QStringLiteral("2170")));
}

TEST(ReciboNumeros, NoticeAndSummonsNumbersAndAmounts)
{
    // Both numbers are built from the same receipt number and registration number. They share
    // their first eleven digits and differ in the last three, 900 for the notice and 578 for the
    // summons.
    EXPECT_EQ(TRelatoRecibo::NumeroNotificacao(QStringLiteral("12.34.56.78.90-12"), QStringLiteral("11222333000195")),
              QStringLiteral("15201736948900"));
    EXPECT_EQ(TRelatoRecibo::NumeroIntimacao(QStringLiteral("12.34.56.78.90-12"), QStringLiteral("11222333000195")),
              QStringLiteral("15201736948578"));
    // Amounts arrive as zero-padded digits with the last two as cents; the leading zeros go, and
    // dots separate the thousands.
    EXPECT_EQ(TRelatoRecibo::FormataMoeda(QStringLiteral("000000000012345")), QStringLiteral("123,45"));
    EXPECT_EQ(TRelatoRecibo::FormataMoeda(QStringLiteral("000000123456789")), QStringLiteral("1.234.567,89"));
    // An odd number of cents rounds up: 12345 / 2 = 6172.5 gives 61,73, while 12344 / 2 is exactly
    // 6172 and gives 61,72.
    EXPECT_EQ(TRelatoRecibo::MetadeFormatada(QStringLiteral("000000000012345")), QStringLiteral("61,73"));
    EXPECT_EQ(TRelatoRecibo::MetadeFormatada(QStringLiteral("000000000012344")), QStringLiteral("61,72"));
}

TEST(ReciboTextos, NoticeParagraphsInsertions)
{
    namespace tn = textosnotificacao;
    const QString valor = QStringLiteral("R$ 123,45");
    const QStringList um = tn::Paragrafos(u'1', valor, QStringLiteral("2013"));
    // Stops the test before the at() calls below if a paragraph is missing.
    ASSERT_EQ(um.size(), 4);
    // The double blanks belong to the text and must match exactly.
    EXPECT_TRUE(um.at(0).startsWith(QStringLiteral("A  entrega  da  ") + tn::TituloEspacado() + QStringLiteral(" (Zorv)  fora")));
    EXPECT_TRUE(um.at(1).contains(QStringLiteral("importância de R$ 123,45,  correspondente à multa")));
    EXPECT_TRUE(um.at(1).contains(QStringLiteral("ano-calendário  de 2013, com base")));
    const QStringList tres = tn::Paragrafos(u'3', valor, QStringLiteral("2013"));
    EXPECT_TRUE(tres.at(1).endsWith(QStringLiteral("de 10 de fevereiro de 2009.")));
    // Kinds share some paragraphs: the third is the same for 3 and 6, the fourth for 3 and 2,
    // while the third of kind 1 differs from that of kind 3.
    EXPECT_EQ(tres.at(2), tn::Paragrafos(u'6', valor, QStringLiteral("2013")).at(2));
    EXPECT_EQ(tres.at(3), tn::Paragrafos(u'2', valor, QStringLiteral("2013")).at(3));
    EXPECT_NE(um.at(2), tres.at(2));
    EXPECT_TRUE(tn::Paragrafos(u'8', valor, QStringLiteral("2013")).at(2).endsWith(QStringLiteral("ano-calendário  de 2013.")));
    // No paragraphs is a valid answer, also for a null character. Kinds 9 and X still print a
    // notice, as the table in NoticeKinds expects.
    for (QChar sem : {QChar(u'4'), QChar(u'0'), QChar(u'9'), QChar(u'X'), QChar()})
        EXPECT_TRUE(tn::Paragrafos(sem, valor, QStringLiteral("2013")).isEmpty());
}

// The sections that depend on the declarant, on a report filled by hand.
TEST(ReciboSecoes, FundsSectionByDeclarant)
{
    // The section title is expected for a "J" declarant of nature 0 or 3 and not for 2. For "F"
    // the title is absent although the fund's number still appears in the text, which is why title
    // and list are checked apart.
    struct Caso {
        const char *tipo, *natureza;
        bool fundos, lista;
    } casos[] = {{"F", "", false, true}, {"J", "0", true, true}, {"J", "3", true, true}, {"J", "2", false, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.natureza);
        // A fresh report for each case, filled without a transmission or a receipt file, so
        // nothing carries over from the case before.
        TRelatoRecibo r;
        r.Dados.TipoDeclarante = QLatin1String(c.tipo);
        r.Dados.NaturezaDeclarante = QLatin1String(c.natureza);
        r.Dados.NiDeclarante = c.tipo[0] == 'J' ? QStringLiteral("11222333000181") : QStringLiteral("12345678909");
        r.Dados.NiFormatado = c.tipo[0] == 'J' ? QStringLiteral("11.222.333/0001-81") : QStringLiteral("123.456.789-09");
        r.Dados.NomeDeclarante = QString(100, u'N');
        r.Dados.Fundos = {QStringLiteral("11.111.111/0001-11"), QStringLiteral("22.222.222/0001-22")};
        // The data must be complete before IniciaEntrada, and prepare() must run before the pages
        // are read.
        r.IniciaEntrada();
        r.report().prepare();
        QString tudo;
        for (int k = 0; k < r.report().pageCount(); ++k)
            tudo += r.report().pages()->pageText(k) + u'\n';
        // The line breaks on both sides require the title to stand on a line of its own; the same
        // words inside a longer line do not count.
        EXPECT_EQ(tudo.contains(QStringLiteral("\nFundos ou Clubes de Investimentos\n")), c.fundos) << qPrintable(tudo);
        EXPECT_EQ(tudo.contains(QStringLiteral("22.222.222/0001-22")), c.lista);
        // A long name takes a second line.
        EXPECT_TRUE(tudo.contains(QString(30, u'N') + u'\n'));
    }
}

} // namespace
