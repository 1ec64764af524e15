// A declaration written by the writer, received by the local reception
// (the transmission library's stand-in, loaded through "quorvex.ini"), and its
// receipt read back through every state: valid, with a notice and
// pendencies, delivery file changed, receipt corrupted, receipt of another
// declarant, receipt missing, signature refused, signature library missing.
// The extract's totals are read from a delivery file written by hand.
#include "RecepcaoTeste.h"

#include <QDir>
#include <QProcess>
#include <chrono>
#include <csignal>
#include <thread>

#include "delivery/RelatoRecibo.h"
#include "delivery/Transmissao.h"
#include "model/NumeroRecibo.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"

namespace {

// The files this process holds open.
QStringList ArquivosAbertos()
{
    QStringList r;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        r << fd.symLinkTarget();
    return r;
}

bool Aberto(const QString &arquivo)
{
    const QString alvo = QFileInfo(arquivo).canonicalFilePath();
    return !alvo.isEmpty() && ArquivosAbertos().contains(alvo);
}

class Recibo : public entregateste::RecepcaoTeste {
protected:
    void SetUp() override
    {
        RecepcaoTeste::SetUp();
        // The transmission program lives in the program folder, so that one
        // settings file serves the program and the reception's switches.
        transmissor = AppPaths::programDir();
    }

    std::int32_t Transmite(QString *mensagem = nullptr)
    {
        TBibliotecaTransmissao lib;
        EXPECT_EQ(lib.Carrega(), QString());
        QString m;
        const std::int32_t r = lib.Envia(dec, false, m);
        if (mensagem)
            *mensagem = m;
        return r;
    }

    QString transmissor;
};

TEST_F(Recibo, AReceivedDeclarationHasAValidReceipt)
{
    QString mensagem;
    ASSERT_EQ(Transmite(&mensagem), 0);
    EXPECT_EQ(mensagem, QStringLiteral("Declaração recebida com sucesso."));
    ASSERT_TRUE(QFile::exists(Rec()));

    // Any case of the extension finds the same pair.
    TFoRelatoRecibo r;
    EXPECT_EQ(r.Confere(dec.left(dec.size() - 3) + QStringLiteral("dec")), TFoRelatoRecibo::ReciboValido);
    EXPECT_EQ(r.NiDeclarante, QStringLiteral("12345678909"));
    EXPECT_EQ(r.NiFormatado, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(r.DataRecepcao, QStringLiteral("31/12/2013"));
    EXPECT_EQ(r.TextoRecepcao, QStringLiteral("em 31/12/2013 às 23:59:58"));
    EXPECT_EQ(r.Atencao.value(1).left(23), QStringLiteral("A partir de 07/01/2014,"));
    QString numero = r.ValorControle + TNumeroRecibo::CalculaDV(r.ValorControle);
    TNumeroRecibo::Formata(numero);
    EXPECT_EQ(r.NumeroRecibo, numero);
    EXPECT_EQ(r.NumeroRecibo.size(), 17);
    EXPECT_EQ(r.TotalFormatado(3), QStringLiteral("3.500,00"));
    EXPECT_EQ(r.TotalFormatado(8), QStringLiteral("50,00"));
    EXPECT_EQ(r.Contagens[1], 1);
    EXPECT_FALSE(r.Notificacao);
    EXPECT_TRUE(r.AnosRejeitados.isEmpty());
    // The files are released (and an open one would be seen).
    EXPECT_FALSE(Aberto(Rec()));
    EXPECT_FALSE(Aberto(dec));
    {
        QFile aberto(dec);
        ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
        EXPECT_TRUE(Aberto(dec));
    }

    // Files renamed with lower-case extensions are found all the same.
    const QString base = dec.left(dec.size() - 4);
    ASSERT_TRUE(QFile::rename(dec, base + QStringLiteral(".dec")));
    ASSERT_TRUE(QFile::rename(Rec(), base + QStringLiteral(".rec")));
    TFoRelatoRecibo r2;
    EXPECT_EQ(r2.Confere(base + QStringLiteral(".DEC")), TFoRelatoRecibo::ReciboValido);
}

TEST_F(Recibo, NoticeAndPendencies)
{
    Configura({{"DataHora", "10/04/2014 08:00:00"},
               {"Notificacao", "5"},
               {"Multa", "50000"},
               {"AnosRejeitados", "2011"},
               {"AnosBatimentoPagamentos", "2010 2012"}});
    ASSERT_EQ(Transmite(), 0);
    TFoRelatoRecibo r;
    ASSERT_EQ(r.Confere(dec), TFoRelatoRecibo::ReciboValido);
    EXPECT_TRUE(r.Notificacao);
    EXPECT_TRUE(r.Intimacao);
    EXPECT_EQ(r.TipoNotificacao, QChar(u'5'));
    EXPECT_EQ(r.LinhaNC.mid(76, 15), QStringLiteral("000000000050000"));
    EXPECT_EQ(r.CargoAuditor, QStringLiteral("AUDITOR-FISCAL DA NORVALIA DO BRASIL - DELEGACIA DA NORVALIA DO BRASIL"));
    EXPECT_EQ(r.AnosRejeitados, QStringList{QStringLiteral("2011")});
    EXPECT_EQ(r.AnosBatimentoPagamentos, (QStringList{QStringLiteral("2010"), QStringLiteral("2012")}));
    EXPECT_TRUE(r.AnosBatimentoPessoaFisica.isEmpty());
}

TEST_F(Recibo, TransmissionResults)
{
    struct Caso {
        const char *resultado;
        const char *status;
        bool recibo;
    } casos[] = {{"0", "20", true}, {"2", "40", true}, {"4896", "40", true}, {"99", "10", false}};
    for (const auto &c : casos) {
        QFile::remove(Rec());
        Configura({{"Resultado", QString::fromLatin1(c.resultado)}});
        const std::int32_t r = Transmite();
        EXPECT_EQ(r, QString::fromLatin1(c.resultado).toInt());
        EXPECT_EQ(TBibliotecaTransmissao::Status(r), QString::fromLatin1(c.status));
        EXPECT_EQ(QFile::exists(Rec()), c.recibo) << c.resultado;
    }
    // A changed delivery file is refused by the reception.
    QByteArray bytes = testsupport::readBytes(dec);
    bytes[10] = '9';
    testsupport::writeBytes(dec, bytes);
    QFile::remove(Rec());
    Configura({});
    EXPECT_EQ(TBibliotecaTransmissao::Status(Transmite()), QStringLiteral("10"));
    EXPECT_FALSE(QFile::exists(Rec()));
}

TEST_F(Recibo, TheLibraryIsFoundThroughItsSettings)
{
    QFile::remove(AppPaths::programDir() + QStringLiteral("/quorvex.ini"));
    TBibliotecaTransmissao lib;
    EXPECT_TRUE(lib.Carrega().startsWith(QStringLiteral("O Quorvex não está instalado")));
    IniFile f(AppPaths::programDir() + QStringLiteral("/quorvex.ini"));
    f.writeInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), 200712);
    f.writeString(QStringLiteral("Quorvex"), QStringLiteral("Path"), transmissor);
    f.save();
    EXPECT_TRUE(lib.Carrega().startsWith(QStringLiteral("A versão do Quorvex instalada")));
    f.writeInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), 201401);
    f.writeString(QStringLiteral("Quorvex"), QStringLiteral("Path"), programa.file(QStringLiteral("nada")));
    f.save();
    EXPECT_TRUE(lib.Carrega().startsWith(QStringLiteral("O Quorvex não está instalado")));
    EXPECT_FALSE(lib.Carregada());
}

// The README's one command for the local reception: the program folder
// (ZORV_HOME) without a copy of the stand-in, a "quorvex.ini" there naming no
// transmission program; after the command it names the one the build made,
// keeps the reception's switches, and a declaration is sent and received.
TEST_F(Recibo, TheLocalReceptionCommandPointsTheProgramFolderAtTheBuildsStandIn)
{
    const QString fonte = qEnvironmentVariable("ZORV_SOURCE_DIR");
    if (fonte.isEmpty())
        GTEST_SKIP() << "run through CTest: ZORV_SOURCE_DIR names the checkout";
    const QString pasta = AppPaths::programDir();
    ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("/KORDAN21.so")));
    Configura({{"Resultado", "2"}, {"DataHora", "31/12/2013 23:59:58"}});
    TBibliotecaTransmissao antes;
    EXPECT_TRUE(antes.Carrega().startsWith(QStringLiteral("O Quorvex não está instalado")));

    QProcess comando;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ZORV_HOME"), pasta);
    ambiente.insert(QStringLiteral("ZORV_BUILD_DIR"), QDir::cleanPath(entregateste::PastaPlugins() + QStringLiteral("/../..")));
    comando.setProcessEnvironment(ambiente);
    comando.start(QStringLiteral("bash"), {fonte + QStringLiteral("/recepcao_local.sh")});
    ASSERT_TRUE(comando.waitForFinished(30000));
    ASSERT_EQ(comando.exitCode(), 0) << comando.readAllStandardError().toStdString();

    IniFile ini(pasta + QStringLiteral("/quorvex.ini"));
    ini.load();
    EXPECT_EQ(QFileInfo(ini.readString(QStringLiteral("Quorvex"), QStringLiteral("Path"))).canonicalFilePath(),
              QFileInfo(entregateste::PastaPlugins()).canonicalFilePath());
    EXPECT_GE(ini.readInteger(QStringLiteral("Quorvex"), QStringLiteral("Versao"), 0), 200801);
    EXPECT_EQ(ini.readString(QStringLiteral("Recepcao"), QStringLiteral("Resultado")), QStringLiteral("2"));

    // The stand-in reads its switches in the program folder ZORV_HOME names,
    // as in the program.
    const QByteArray anterior = qgetenv("ZORV_HOME");
    qputenv("ZORV_HOME", QFile::encodeName(pasta));
    const std::int32_t r = Transmite();
    if (anterior.isEmpty())
        qunsetenv("ZORV_HOME");
    else
        qputenv("ZORV_HOME", anterior);
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(QFile::exists(Rec()));
}

TEST_F(Recibo, EveryStateOfTheCheck)
{
    enum class Caso { DeclaracaoAlterada, ReciboAlterado, OutroDeclarante, SemRecibo, AssinaturaRecusada, SemBiblioteca };
    struct Linha {
        Caso caso;
        quint8 situacao;
    } linhas[] = {
        {Caso::DeclaracaoAlterada, TFoRelatoRecibo::DeclaracaoAlterada},
        {Caso::ReciboAlterado, TFoRelatoRecibo::ReciboCorrompido},
        {Caso::OutroDeclarante, TFoRelatoRecibo::OutroDeclarante},
        {Caso::SemRecibo, TFoRelatoRecibo::ReciboInexistente},
        // An unbroken receipt whose signature is not this file's: the
        // receipt of another declaration of the declarant (message 5).
        {Caso::AssinaturaRecusada, TFoRelatoRecibo::OutroDeclarante},
        {Caso::SemBiblioteca, TFoRelatoRecibo::SemBibliotecaAssinatura},
    };
    const QByteArray original = testsupport::readBytes(dec);
    for (const auto &l : linhas) {
        SCOPED_TRACE(int(l.caso));
        testsupport::writeBytes(dec, original);
        QFile::remove(Rec());
        Configura({{"DataHora", "31/12/2013 23:59:58"},
                   {"CodigoControle", l.caso == Caso::AssinaturaRecusada ? "ABCDEF0123" : ""}});
        ASSERT_EQ(Transmite(), 0);
        const QString pellit = AppPaths::programDir() + QStringLiteral("/Pellit32.so");
        const QString guardado = AppPaths::programDir() + QStringLiteral("/Pellit32.guardado");
        switch (l.caso) {
        case Caso::DeclaracaoAlterada: {
            QByteArray b = original;
            b[10] = '9'; // a record byte, before the envelope
            testsupport::writeBytes(dec, b);
            break;
        }
        case Caso::ReciboAlterado: {
            QByteArray b = testsupport::readBytes(Rec());
            b[b.indexOf("RC") + 25] = '1'; // the reception time, without a new CRC
            testsupport::writeBytes(Rec(), b);
            break;
        }
        case Caso::OutroDeclarante: {
            QByteArray b = testsupport::readBytes(Rec());
            b.replace("12345678909", "98765432100");
            testsupport::writeBytes(Rec(), b);
            break;
        }
        case Caso::SemRecibo:
            QFile::remove(Rec());
            break;
        case Caso::SemBiblioteca:
            QFile::rename(pellit, guardado);
            break;
        case Caso::AssinaturaRecusada:
            break;
        }
        TFoRelatoRecibo r;
        EXPECT_EQ(r.Confere(dec), l.situacao);
        EXPECT_FALSE(TFoRelatoRecibo::MensagemSituacao(l.situacao).isEmpty());
        if (l.caso == Caso::SemBiblioteca)
            QFile::rename(guardado, pellit);
        // Nothing stays held: neither file is open any more.
        EXPECT_FALSE(Aberto(Rec()));
        EXPECT_FALSE(Aberto(dec));
    }
}

// A receipt file whose bytes are not those the reception wrote is damaged
// (message 4), though every line it holds would pass: its last byte cut,
// line ends of another kind, the receipt written twice into one file, a
// blank line after it.
TEST_F(Recibo, OddReceiptFilesAreDamaged)
{
    Configura({{"DataHora", "31/12/2013 23:59:58"}});
    ASSERT_EQ(Transmite(), 0);
    const QByteArray original = testsupport::readBytes(Rec());
    ASSERT_TRUE(original.endsWith("\r\n"));
    {
        TFoRelatoRecibo r;
        ASSERT_EQ(r.Confere(dec), TFoRelatoRecibo::ReciboValido);
    }
    QByteArray soLf = original;
    soLf.replace("\r\n", "\n");
    QByteArray soCr = original;
    soCr.replace("\r\n", "\r");
    const struct {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"ultimo byte cortado", original.chopped(1)},
        {"dois ultimos bytes cortados", original.chopped(2)},
        {"fins de linha LF", soLf},
        {"fins de linha CR", soCr},
        {"gravado duas vezes", original + original},
        {"linha em branco depois", original + "\r\n"},
        {"ultimo caractere do TC cortado", original.chopped(3) + "\r\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::writeBytes(Rec(), c.bytes);
        TFoRelatoRecibo r;
        EXPECT_EQ(r.Confere(dec), TFoRelatoRecibo::ReciboCorrompido);
        EXPECT_EQ(TFoRelatoRecibo::MensagemSituacao(r.SituacaoRecibo),
                  QStringLiteral("As informações do recibo de entrega foram corrompidas após a sua gravação. O recibo não "
                                 "será impresso."));
        EXPECT_FALSE(Aberto(Rec()));
    }
}

// A receipt as the reception writes it reads whole, with and without its
// notice line; one cut or changed anywhere does not, and an empty one is
// told apart.
TEST_F(Recibo, AReceiptReadsWholeOnlyAsTheReceptionWroteIt)
{
    using E = TFoRelatoRecibo::TArquivoRecibo;
    EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(Rec()), E::Ausente);
    for (const char *notificacao : {"", "5"}) {
        SCOPED_TRACE(notificacao);
        Configura({{"DataHora", "31/12/2013 23:59:58"}, {"Notificacao", notificacao}});
        ASSERT_EQ(Transmite(), 0);
        const QByteArray inteiro = testsupport::readBytes(Rec());
        EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(Rec()), E::Inteiro);
        // Found whatever the case of its name.
        EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(Rec().chopped(3) + QStringLiteral("rec")), E::Inteiro);
        QByteArray alterado = inteiro;
        alterado[alterado.indexOf("RC") + 25] = '1'; // the reception time, without a new CRC
        for (const QByteArray &b : {inteiro.left(inteiro.size() / 2), inteiro.chopped(1), alterado}) {
            testsupport::writeBytes(Rec(), b);
            EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(Rec()), E::Incompleto) << b.size();
        }
        testsupport::writeBytes(Rec(), QByteArray());
        EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(Rec()), E::Vazio);
        QFile::remove(Rec());
    }
}

// The reception killed while it writes the receipt (the child below holds it
// half written and dies there) leaves no receipt under its name: the
// declaration stays one to transmit.
constexpr const char *kReciboMorto = "ZORV_RECIBO_MORTO";

TEST_F(Recibo, KilledWhileWritingTheReceiptLeavesNoReceipt)
{
    const QString pasta = programa.file(QStringLiteral("entrega"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString copia = pasta + u'/' + QFileInfo(dec).fileName();
    ASSERT_TRUE(QFile::copy(dec, copia));
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("Recibo.KilledWhileWritingTheReceiptFilho"),
                                        {QString::fromLatin1(kReciboMorto) + u'=' + copia}));
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    // The child got as far as the receipt.
    ASSERT_GT(arquivos.size(), 1) << arquivos.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(copia.chopped(3) + QStringLiteral("REC"))) << arquivos.join(u' ').toStdString();
    EXPECT_EQ(TFoRelatoRecibo::EstadoArquivo(copia.chopped(3) + QStringLiteral("REC")),
              TFoRelatoRecibo::TArquivoRecibo::Ausente);
}

// The child's side: sends the file named in the environment with the
// reception held half way through the receipt, and kills itself once some
// of the receipt is on the disk, under whatever name.
TEST_F(Recibo, KilledWhileWritingTheReceiptFilho)
{
    const QString copia = qEnvironmentVariable(kReciboMorto);
    if (copia.isEmpty())
        GTEST_SKIP() << "run by KilledWhileWritingTheReceiptLeavesNoReceipt in a child process";
    Configura({{"EsperaGravando", programa.file(QStringLiteral("nunca"))}});
    const QDir pasta = QFileInfo(copia).absoluteDir();
    const QString dec = QFileInfo(copia).fileName();
    std::thread([pasta, dec] {
        for (;;) {
            for (const QFileInfo &f : pasta.entryInfoList(QDir::Files))
                if (f.fileName() != dec && f.size() > 0)
                    std::raise(SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
    TBibliotecaTransmissao lib;
    ASSERT_EQ(lib.Carrega(), QString());
    QString m;
    lib.Envia(copia, false, m);
    FAIL() << "the sending ended: " << m.toStdString();
}

TEST(ExtratoRecibo, TotalsAreReadFromTheDeliveryFile)
{
    testsupport::TempProgramDir programa;
    const QString dec = programa.file(QStringLiteral("x.DEC"));
    const QStringList linhas = {
        "ZORV|2014|2013|N||F8UCL6S|",
        "RESPO|987654321|ANA|61|333344445||33335555|A@B.COM|",
        "DECPJ|12345678000195|EMPRESA EXEMPLO|3|98765432100|N|N|S|S|N|N|N||",
        "IDREC|0561|",
        "BPFDEC|11111111111|JOAO||",
        "RTRT|100|||||||||||250||",
        "RTIRF|10||||||||||||||",
        "RIO|1234|BOLSA|",
        "RIVC|5||||||||||||",
        "BPJDEC|12345678000195|FORNECEDOR|",
        "FCI|55666777000100|FUNDO|",
        "IDREC|3426|",
        "BPFFCI|11111111111|JOAO||",
        "RTRT|1000|||||||||||||",
        "ESIR|7|||||||||||||",
        "FCI|55666777000100|FUNDO|",
        "PROC|1|123||||",
        "IDREC|5936|",
        "BPJPROC|12345678000195|FORNECEDOR|",
        "RTRT|20|||||||||||||",
        "ESDJ|3|||||||||||||",
        "RRA|1|||||",
        "IDREC|1889|",
        "BPFRRA|11111111111|JOAO|NAT||",
        "DAJUD|400|||||||||||||",
        "PSE|",
        "OPSE|33444555000100|OPERADORA|123456|",
        "TPSE|11111111111|JOAO|1200|",
        "DTPSE||20050102|FILHO|03|5|",
        "RPDE|",
        "BRPDE|1|249|AB||N|N||JOHN|500|||||||||",
        "BRPDE|2|105|||S|N|12345678000195|EMP|100|||||||||",
        "VRPDE|20140210|0473|100|100000|300|10|",
        "FIMZORV|",
        "<envelope versao=\"1\">",
        "<controle_vrq valor=\"0123456789\"/>",
    };
    testsupport::writeBytes(dec, win1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    TFoRelatoRecibo r;
    r.LeDeclaracao(dec);
    struct Total {
        int linha;
        std::int64_t centavos;
    } totais[] = {{3, 370}, {8, 10},  {9, 1239}, {10, 400},    {13, 0},   {19, 3},   {22, 1200},
                  {23, 5},  {24, 100000}, {25, 300}, {28, 1000}, {29, 0}, {33, 7}, {18, 0}};
    for (const auto &t : totais)
        EXPECT_EQ(r.Totais[t.linha], t.centavos) << t.linha;
    struct Contagem {
        int linha;
        int n;
    } contagens[] = {{1, 3}, {2, 3}, {20, 1}, {21, 1}, {26, 1}, {27, 0}};
    for (const auto &c : contagens)
        EXPECT_EQ(r.Contagens[c.linha], c.n) << c.linha;
    EXPECT_EQ(r.TotalFormatado(24), QStringLiteral("1.000,00"));
    EXPECT_EQ(TFoRelatoRecibo::Legenda(14), QStringLiteral("14. Previdencia oficial"));
    EXPECT_EQ(TFoRelatoRecibo::Legenda(1), QStringLiteral("01. Beneficiários PF  "));
    EXPECT_EQ(r.TotalFormatado(3), QStringLiteral("3,70"));
    EXPECT_EQ(r.Fundos, QStringList{QStringLiteral("55.666.777/0001-00")});
    EXPECT_EQ(r.Exercicio, QStringLiteral("2014"));
    EXPECT_EQ(r.AnoCalendario, QStringLiteral("2013"));
    EXPECT_EQ(r.ExercicioImpresso, QStringLiteral("2014"));
    EXPECT_EQ(r.TipoTexto, QStringLiteral("Tipo: Original"));
    EXPECT_EQ(r.TipoDeclarante, QStringLiteral("J"));
    EXPECT_EQ(r.NaturezaDeclarante, QStringLiteral("3"));
    EXPECT_EQ(r.CpfResponsavel, QStringLiteral("987.654.321-00"));
    EXPECT_EQ(r.TelefoneResponsavel, QStringLiteral("33334-4445"));
    EXPECT_EQ(r.DddResponsavel, QStringLiteral("(61)"));
    EXPECT_EQ(r.ValorControle, QStringLiteral("0123456789"));
    QString numero = QStringLiteral("0123456789") + TNumeroRecibo::CalculaDV(QStringLiteral("0123456789"));
    TNumeroRecibo::Formata(numero);
    EXPECT_EQ(r.NumeroRecibo, numero);
}

} // namespace
