// The delivery file object: names and folders of a declaration's files, the
// receipt found whatever the case of its name, the free-space test on the
// destination's volume, and a writing through it.
#include "DeclaracaoTeste.h"
#include "ReciboTeste.h"

#include "database/IBColecaoZorv.h"
#include "delivery/ArquivoZorv.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Clock.h"
#include "platform/text/DateTimeValue.h"
#include "platform/os/Volumes.h"

namespace {

using entregateste::DeclaracaoTeste;

// Table-driven check of the static helpers, which need no declaration object. The year 2014 in the
// expected names is fixed, while the second year comes from the argument.
TEST(ArquivoZorvNomes, NamesAndFolders)
{
    struct Caso {
        const char *ni;
        // `pessoa` shows in the name only together with `especial`: a person's special declaration
        // ends in ESPOLIOSAIDA, a company's in EXTINCAO, and without `especial` the ending is
        // NORMAL. `retificadora` independently chooses RETIF or ORIGI.
        bool pessoa, retificadora, especial;
        const char *ano, *extensao, *nome;
    } casos[] = {
        {"12345678909", true, false, false, "2013", ".rec", "12345678909-ZORV-2014-2013-ORIGI-NORMAL.rec"},
        {"12345678909", true, true, true, "2014", ".dec", "12345678909-ZORV-2014-2014-RETIF-ESPOLIOSAIDA.dec"},
        {"12345678000195", false, false, true, "2014", ".dec", "12345678000195-ZORV-2014-2014-ORIGI-EXTINCAO.dec"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TArquivoZorv::NomeArquivo(QString::fromLatin1(c.ni), c.pessoa, QString::fromLatin1(c.ano),
                                            c.retificadora, c.especial, QString::fromLatin1(c.extensao)),
                  QString::fromLatin1(c.nome));
    // The slash ending the home is not doubled, and the folder returned ends in a slash of its
    // own. The tests below rely on that when they append a file name straight to `destino`.
    EXPECT_EQ(TArquivoZorv::PastaDeclaracao(QStringLiteral("/home/u/"), QStringLiteral("12345678909"), QStringLiteral("2013")),
              QStringLiteral("/home/u/Declaracoes Gravadas VRQ/Zorv2014/12345678909/2013/"));
}

// Fixture with a 2013 original declaration of one person, the database rows to write for it and a
// fake set of volumes. Each test sets the free space, then calls `Grava` and looks at its result
// and at the files under `destino`.
class ArquivoZorv : public DeclaracaoTeste {
protected:
    void SetUp() override
    {
        DeclaracaoTeste::SetUp();
        // The number is given without its two check digits. File names carry the whole number, so
        // 123456789 appears there as 12345678909.
        declaracao.GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456789"));
        declaracao.ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao.SetTipoDeclaracao(QStringLiteral("O"));
        // The instance forms of `PastaDeclaracao` and `NomeArquivo` receive neither number nor
        // year, so the declaration has to be filled in and attached before `destino` is computed
        // below.
        arquivo.Declaracao = &declaracao;
        drive = programa.file(QStringLiteral("drive"));
        destino = arquivo.PastaDeclaracao(drive);
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, IN_REMESSA"),
                   QStringLiteral("'1', '123456789', '2013', 'Fulano', '987654321', 'Beltrano', 'N'"));
        Beneficiario("1", "111111111", "João");
        // The items carry the numbers 111111111 to 111111113; the first is that of the beneficiary
        // inserted above.
        for (int i = 1; i <= 3; ++i)
            Item(i, 1, "0561", "1", QStringLiteral("11111111%1").arg(i), QStringLiteral("VL_RENDIME_JAN = 10"));
        Volumes::setInstance(&volumes);
    }
    void TearDown() override
    {
        // The installed pointer leads to a member of this fixture, so it is taken out before the
        // fixture is destroyed.
        Volumes::setInstance(nullptr);
        DeclaracaoTeste::TearDown();
    }

    // Writes to the default path and returns the result code. `esperados` is the number of records
    // the free-space test reckons with, not the number of rows in the database; without `catalogo`
    // no catalogue is involved.
    qint16 Grava(qint32 esperados, TColecaoZorv *catalogo = nullptr)
    {
        QString caminho = destino + arquivo.NomeArquivo(QStringLiteral(".dec"));
        bool cancelado = true;
        TProgressoGravacao gauge;
        return arquivo.Grava(caminho, cancelado, &declaracao, catalogo, gauge, drive, esperados, false,
                             QStringLiteral("DF"), arquivoBanco);
    }

    // Declared before `arquivo`, which keeps a pointer to it: members are destroyed in reverse
    // order, so the declaration outlives its user.
    TZorv declaracao;
    TArquivoZorv arquivo;
    FakeVolumes volumes;
    QString drive, destino;
};

TEST_F(ArquivoZorv, CreatingItRemovesTheReceiptPlaceholder)
{
    const QString placeholder = AppPaths::join(AppPaths::dataDir(), QStringLiteral("Recibo.ini"));
    testsupport::writeBytes(placeholder, "[x]");
    // The constructor does the removal, so the placeholder has to be on disk before this object is
    // made.
    TArquivoZorv outro;
    EXPECT_FALSE(QFile::exists(placeholder));
    EXPECT_EQ(outro.ImportaArquivo(), 0);
}

TEST_F(ArquivoZorv, TheReceiptIsFoundWhateverTheCaseOfItsName)
{
    // The name asked for ends in .rec while the file written below ends in .REC, so on a
    // case-sensitive file system an exact lookup would miss it.
    EXPECT_EQ(arquivo.NomeArquivo(QStringLiteral(".rec")), QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.rec"));
    // At this point not even the folder exists, and the answer is simply false.
    EXPECT_FALSE(arquivo.ExisteRecibo(drive));
    QDir().mkpath(destino);
    // An empty or cut receipt is a transmission that did not end: no receipt.
    const QString recibo = destino + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.REC");
    for (const QByteArray &incompleto : {QByteArray(), QByteArray("HC"), reciboteste::ReciboCortado("12345678909")}) {
        testsupport::writeBytes(recibo, incompleto);
        EXPECT_FALSE(arquivo.ExisteRecibo(drive)) << incompleto.constData();
    }
    // Same path, now with whole contents: the receipt counts, and it also makes `Grava` refuse
    // with `ReciboExiste`.
    testsupport::writeBytes(recibo, reciboteste::ReciboInteiro("12345678909"));
    EXPECT_TRUE(arquivo.ExisteRecibo(drive));
    volumes.volumes.insert(destino, {1 << 30, false});
    EXPECT_EQ(Grava(10), TArquivoZorv::ReciboExiste);
}

TEST_F(ArquivoZorv, FreeSpaceIsTheDestinationsVolume)
{
    // The data folder has room; the destination has exactly not enough.
    volumes.volumes.insert(programa.path(), {qint64(1) << 40, false});
    // The destination lies inside the program folder, so its own entry must win over the roomy one
    // above. Free space equals the reserve plus ten records, and ten are expected: equality is
    // refused, the space must be greater.
    volumes.volumes.insert(AppPaths::withoutTrailingSeparators(destino),
                           {TArquivoZorv::ReservaBytes + TArquivoZorv::BytesPorRegistro * 10, false});
    EXPECT_EQ(Grava(10), TArquivoZorv::EspacoInsuficiente);
    EXPECT_EQ(arquivo.MensagemErro, TfoGravacao::TextoSemEspaco(destino + arquivo.NomeArquivo(QStringLiteral(".DEC"))));
    // The refusal comes before the folder is created, so nothing is left on disk.
    EXPECT_FALSE(QDir(destino).exists());

    // One record's worth more than the need for ten is enough.
    volumes.volumes.insert(AppPaths::withoutTrailingSeparators(destino),
                           {TArquivoZorv::ReservaBytes + TArquivoZorv::BytesPorRegistro * 11, false});
    // The declaration's folder is made by the first writing.
    EXPECT_EQ(Grava(10), TfoGravacao::Gravado) << qPrintable(arquivo.MensagemErro);
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC")));
    // `ArquivoGravado` keeps the extension as the caller passed it, while the file on disk has it
    // in capitals; comparing the two needs care with case.
    EXPECT_TRUE(ArquivoGravado.endsWith(QStringLiteral(".dec")));
    EXPECT_GT(declaracao.GetDataGeracao(), 0.0);
}

// The declaration keeps the time of day of its writing, not only the date:
// the management report prints "Data de gravação" with both.
TEST_F(ArquivoZorv, TheGenerationKeepsItsTimeOfDay)
{
    volumes.volumes.insert(AppPaths::withoutTrailingSeparators(destino), {qint64(1) << 40, false});
    const QDateTime quando(QDate(2014, 3, 10), QTime(14, 35, 20));
    FixedClock relogio(quando);
    Clock::setInstance(&relogio);
    // The result is kept in a variable so that the clock, a local object, is uninstalled before
    // the checks.
    const qint16 resultado = Grava(10);
    Clock::setInstance(nullptr);
    EXPECT_EQ(resultado, TfoGravacao::Gravado) << qPrintable(arquivo.MensagemErro);
    EXPECT_EQ(datetimevalue::toDateTime(declaracao.GetDataGeracao()).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
              QStringLiteral("10/03/2014 14:35:20"));
}

// The writing date is the date of the file written. A writing that writes
// no file (the overwrite declined, the run cancelled while it wrote) leaves
// the date of the file kept, as it leaves the file.
TEST_F(ArquivoZorv, TheWritingDateIsTheWrittenFiles)
{
    volumes.volumes.insert(AppPaths::withoutTrailingSeparators(destino), {qint64(1) << 40, false});
    const QString dec = destino + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC");
    const QDateTime escrito(QDate(2014, 3, 10), QTime(14, 35, 20));
    FixedClock primeiro(escrito);
    Clock::setInstance(&primeiro);
    ASSERT_EQ(Grava(10), TfoGravacao::Gravado) << qPrintable(arquivo.MensagemErro);
    const QByteArray guardado = testsupport::readBytes(dec);
    struct Caso {
        const char *nome;
        MessageService::Answer resposta;
        bool cancela;
    } casos[] = {{"overwrite declined", MessageService::No, false}, {"cancelled while writing", MessageService::Yes, true}};
    // The later clock reads 12/03/2014 14:35:20, so a date set by an attempt that wrote nothing
    // would show as a different day.
    FixedClock depois(escrito.addDays(2));
    Clock::setInstance(&depois);
    for (const Caso &c : casos) {
        // The file already exists, so each attempt asks about overwriting. No ends it there; Yes
        // lets it go on, so that the cancel arrives during the writing.
        programa.messages.answers = {c.resposta};
        // The writer calls this hook while it works, which lets the test raise the cancel flag in
        // the middle of a run.
        arquivo.ProcessaMensagens = [c] {
            if (c.cancela)
                GravacaoCancelada = true;
        };
        EXPECT_EQ(Grava(10), TfoGravacao::NaoGravado) << c.nome;
        // The flag is global and would otherwise cancel later writings too.
        GravacaoCancelada = false;
        EXPECT_EQ(testsupport::readBytes(dec), guardado) << c.nome;
        EXPECT_EQ(datetimevalue::toDateTime(declaracao.GetDataGeracao()).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                  QStringLiteral("10/03/2014 14:35:20"))
            << c.nome;
    }
    Clock::setInstance(nullptr);
}

} // namespace

namespace {

TEST_F(ArquivoZorv, AWritingMarksTheDeclarationWrittenInTheCatalogue)
{
    FalhaBancoComum = false;
    FalhaBancoDeclaracao = false;
    volumes.volumes.insert(programa.path(), {qint64(1) << 40, false});
    {
        // The inner scope destroys the catalogue before the shared connections are released below.
        TColecaoZorv catalogo;
        ASSERT_FALSE(FalhaBancoComum);
        declaracao.GetContribuinte()->Nome().SetTexto(QStringLiteral("FULANO DE TAL"));
        catalogo.NovaDeclaracao(declaracao);
        TColecao::FechaBancoDeclaracao();
        const QString comum = bancos::Dados(QStringLiteral("Zorv.FDB"));
        // Read from the common database file itself, not through the catalogue object. The 0
        // before the writing shows that the later 1 comes from `Grava`.
        EXPECT_EQ(bancos::Le(comum, QStringLiteral("select IN_STATUS from ZORVS")).asInt(), 0);
        EXPECT_EQ(Grava(10, &catalogo), TfoGravacao::Gravado) << qPrintable(arquivo.MensagemErro);
        EXPECT_EQ(bancos::Le(comum, QStringLiteral("select IN_STATUS from ZORVS")).asInt(), 1);
    }
    TColecao::LiberaConexoes();
}

} // namespace
