// The catalogue of declarations on copies of the installed databases:
// creating (file named by the declarant and year, catalogue row, empty
// summary), listing, opening, saving with a change of declarant (the file
// takes the new name; refused when that name is taken), deleting, and the
// catalogue surviving failed operations with nothing lost.
#include <functional>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/fb/FbServices.h"
#include "platform/os/AppPaths.h"
#include "platform/os/ErroSistema.h"

#include "BancosInstalados.h"
#include "DiscoDeTeste.h"
#include "TestSupport.h"
#include "database/IBColecaoZorv.h"
#include "model/Zorv.h"

using bancos::Le;

namespace {

const QString kCnpj = QStringLiteral("112223330001");  // without check digits
const QString kCnpj2 = QStringLiteral("445556660001");
const QString kCpf = QStringLiteral("123456789");

std::unique_ptr<TZorv> Declaracao(const QString &niSemDV, const QString &nome, const QString &ano, int natureza)
{
    auto d = std::make_unique<TZorv>();
    d->ValidaESetAnoCalendario(ano);
    d->GetContribuinte()->SetNiSemDV(niSemDV);
    d->GetContribuinte()->Nome().SetTexto(nome);
    d->SelecionaNaturezas();
    d->SetCodigoNatureza(natureza);
    return d;
}

class CatalogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        fb::Diagnostics::clearFaults();
        ASSERT_TRUE(bancos::CopiaInstalacao()) << qPrintable(bancos::DadosConstruidos());
        catalogo = std::make_unique<TColecaoZorv>();
        ASSERT_FALSE(FalhaBancoComum);
    }
    void TearDown() override
    {
        catalogo.reset();
        TColecao::LiberaConexoes();
        fb::Diagnostics::clearFaults();
    }

    QString Comum(const QString &sql) const { return Le(bancos::Dados(QStringLiteral("Zorv.FDB")), sql).asString(); }

    // Creates a declaration and closes it, as the main window does.
    std::unique_ptr<TZorv> Cria(const QString &ni, const QString &nome, const QString &ano, int natureza)
    {
        auto d = Declaracao(ni, nome, ano, natureza);
        catalogo->NovaDeclaracao(*d);
        TColecao::FechaBancoDeclaracao();
        return d;
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TColecaoZorv> catalogo;
};

TEST_F(CatalogoTest, CreatesTheFileAndTheRowAndRefusesADuplicate)
{
    auto d = Declaracao(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    catalogo->NovaDeclaracao(*d);
    ASSERT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
    const QString arquivo = QStringLiteral("ZORV2014") + d->GetContribuinte()->GetNi() + QStringLiteral("2013.FDB");
    EXPECT_EQ(arquivo.size(), 30);
    EXPECT_EQ(TColecaoZorv::NomeArquivo(*d), arquivo);
    EXPECT_TRUE(QFile::exists(bancos::Dados(arquivo)));
    EXPECT_FALSE(d->GetChaveDeclaracao().isEmpty());
    EXPECT_EQ(d->GetChaveFonte(), QStringLiteral("1"));
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj);
    EXPECT_EQ(Comum(QStringLiteral("select ARQUIVO from ZORVS")), arquivo);
    // The file holds its own row, its own source and an empty summary for it.
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(bancos::Dados(arquivo), QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj);
    EXPECT_EQ(Le(bancos::Dados(arquivo), QStringLiteral("select count(*) from RESUMOS where E_FONTE_DK = 1")).asInt(), 1);

    auto repetida = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    try {
        catalogo->NovaDeclaracao(*repetida);
        FAIL() << "a declaration already catalogued was created again";
    } catch (const EColecaoError &e) {
        EXPECT_EQ(e.Codigo(), 46);
    }
    EXPECT_EQ(repetida->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA UM LTDA")); // filled by the locate

    auto cpf = Cria(kCpf, QStringLiteral("JOSE DA SILVA"), QStringLiteral("2013"), 9);
    EXPECT_EQ(TColecaoZorv::NomeArquivo(*cpf).size(), 27);
    EXPECT_EQ(Comum(QStringLiteral("select IN_NATUREZADECLAR from ZORVS where IN_PF_PJ = '1'")), QStringLiteral("9"));
    auto cpfRepetido = Declaracao(kCpf, QString(), QStringLiteral("2013"), 9);
    try {
        catalogo->NovaDeclaracao(*cpfRepetido);
        FAIL();
    } catch (const EColecaoError &e) {
        EXPECT_EQ(e.Codigo(), 47);
    }
    EXPECT_EQ(catalogo->Recontar(), 2);
}

TEST_F(CatalogoTest, ListsAndOpensWhatWasSaved)
{
    auto um = Declaracao(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    um->GetResponsavel()->SetNiSemDV(kCpf);
    um->GetResponsavel()->Nome().SetTexto(QStringLiteral("MARIA RESPONSAVEL"));
    um->SetIndicadorRemessa(true);
    catalogo->NovaDeclaracao(*um);
    TColecao::FechaBancoDeclaracao();
    Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2012"), 0);

    // Catalogue order: kind, number, year.
    QStringList ordem;
    TZorv lida;
    catalogo->CarregaPrimeiro(&lida);
    ordem << lida.GetContribuinte()->GetNiSemDV() + u'/' + lida.GetAnoCalendario();
    while (!catalogo->EhFim()) {
        catalogo->CarregaProximo(&lida);
        ordem << lida.GetContribuinte()->GetNiSemDV() + u'/' + lida.GetAnoCalendario();
    }
    EXPECT_EQ(ordem, (QStringList{kCnpj + QStringLiteral("/2012"), kCnpj + QStringLiteral("/2013"),
                                  kCnpj2 + QStringLiteral("/2013"), kCnpj2 + QStringLiteral("/2013")}));

    auto aberta = Declaracao(kCnpj2, QString(), QStringLiteral("2013"), 8);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_EQ(aberta->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA DOIS SA"));
    EXPECT_EQ(aberta->GetCodigoNatureza(), 0);
    EXPECT_TRUE(aberta->IndicadorRemessa());
    EXPECT_EQ(aberta->GetResponsavel()->GetNiSemDV(), kCpf);
    EXPECT_EQ(aberta->GetResponsavel()->Nome().Nome(), QStringLiteral("MARIA RESPONSAVEL"));
    EXPECT_EQ(aberta->Arquivo(), TColecaoZorv::NomeArquivo(*aberta));
    ASSERT_NE(TColecao::BancoDeclaracao(), nullptr);
    EXPECT_TRUE(TColecao::BancoDeclaracao()->databaseName().endsWith(aberta->Arquivo()));

    auto ausente = Declaracao(kCnpj2, QString(), QStringLiteral("2012"), 0);
    EXPECT_FALSE(catalogo->AbrirDeclaracao(*ausente));
    EXPECT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
}

TEST_F(CatalogoTest, ANewDeclarantNumberRenamesTheFileUnlessTheNameIsTaken)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*d));
    const QString antigo = d->Arquivo();
    ASSERT_EQ(antigo, TColecaoZorv::NomeArquivo(*d));

    // A file of the new name left over from before: refused, nothing changes.
    d->GetContribuinte()->SetNiSemDV(kCnpj2);
    const QString novo = TColecaoZorv::NomeArquivo(*d);
    {
        QFile orfao(bancos::Dados(novo));
        ASSERT_TRUE(orfao.open(QIODevice::WriteOnly));
        orfao.write("dados de outro arquivo");
    }
    EXPECT_THROW(catalogo->Salvar(*d), EColecaoError);
    EXPECT_EQ(d->Arquivo(), antigo);
    EXPECT_FALSE(d->RenomearArquivo());
    EXPECT_EQ(Comum(QStringLiteral("select ARQUIVO from ZORVS")), antigo);
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj);
    QFile orfao(bancos::Dados(novo));
    ASSERT_TRUE(orfao.open(QIODevice::ReadOnly));
    EXPECT_EQ(orfao.readAll(), QByteArray("dados de outro arquivo"));
    orfao.close();

    // The fresh file cannot be made: the row and the declaration keep the old name.
    ASSERT_TRUE(QFile::remove(bancos::Dados(novo)));
    const QString modelo = bancos::Dados(QStringLiteral("ZORV2014PD.FDB"));
    ASSERT_TRUE(QFile::rename(modelo, modelo + QStringLiteral(".guardado")));
    catalogo->Salvar(*d);
    EXPECT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(d->Arquivo(), antigo);
    EXPECT_FALSE(d->RenomearArquivo());
    EXPECT_EQ(Comum(QStringLiteral("select ARQUIVO from ZORVS")), antigo);
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj);
    EXPECT_TRUE(dir.fatal.calls.empty());
    ASSERT_TRUE(QFile::rename(modelo + QStringLiteral(".guardado"), modelo));
    FalhaBancoDeclaracao = false;
    d = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*d));

    // Without it the row takes the new name and a fresh file gets the file's own row.
    d->GetContribuinte()->SetNiSemDV(kCnpj2);
    catalogo->Salvar(*d);
    EXPECT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
    EXPECT_TRUE(d->RenomearArquivo());
    EXPECT_EQ(d->ArquivoAnterior(), antigo);
    EXPECT_EQ(d->Arquivo(), novo);
    EXPECT_EQ(Comum(QStringLiteral("select ARQUIVO from ZORVS")), novo);
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj2);
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(bancos::Dados(novo), QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj2);
    EXPECT_TRUE(QFile::exists(bancos::Dados(antigo)));

    // Saving without a change keeps the name.
    auto outra = Declaracao(kCnpj2, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*outra));
    catalogo->Salvar(*outra);
    EXPECT_EQ(outra->Arquivo(), novo);
    EXPECT_FALSE(outra->RenomearArquivo());
}

TEST_F(CatalogoTest, ARenameOntoACataloguedDeclarationIsRefused)
{
    Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    const QString arquivoDois = QStringLiteral("ZORV2014") + Declaracao(kCnpj2, QString(), QStringLiteral("2013"), 0)->GetContribuinte()->GetNi() + QStringLiteral("2013.FDB");
    ASSERT_TRUE(QFile::remove(bancos::Dados(arquivoDois))); // only the row is left
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*d));
    d->GetContribuinte()->SetNiSemDV(kCnpj2);
    EXPECT_THROW(catalogo->Salvar(*d), EColecaoError);
    EXPECT_EQ(catalogo->Recontar(), 2);
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj + u'\''), QStringLiteral("1"));
    EXPECT_TRUE(dir.fatal.calls.empty());
}

TEST_F(CatalogoTest, DeletesTheRowAndTheFile)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    auto fica = Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*d));
    catalogo->ExcluiDeclaracao(*d);
    EXPECT_FALSE(QFile::exists(bancos::Dados(d->Arquivo())));
    EXPECT_EQ(catalogo->Recontar(), 1);
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj2);

    // A missing file is no error.
    ASSERT_TRUE(QFile::remove(bancos::Dados(TColecaoZorv::NomeArquivo(*fica))));
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*fica)); // a missing file is made again on opening
    TColecao::FechaBancoDeclaracao();
    ASSERT_TRUE(QFile::remove(bancos::Dados(fica->Arquivo())));
    catalogo->ExcluiDeclaracao(*fica);
    EXPECT_EQ(catalogo->Recontar(), 0);
    EXPECT_TRUE(dir.messages.shown.empty());
}

TEST_F(CatalogoTest, TheCatalogueSurvivesFailedOperations)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*d));
    TColecao::FechaBancoDeclaracao();

    // A file that cannot be deleted (a folder holds the name it leaves by):
    // the row comes back, the file stays, 98 is raised.
    const QString arquivo = bancos::Dados(d->Arquivo());
    const QByteArray bytes = testsupport::readBytes(arquivo);
    const QString ocupado = arquivo + QStringLiteral(".EXCLUIDA");
    ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/ocupado")));
    try {
        catalogo->ExcluiDeclaracao(*d);
        FAIL() << "a file that could not be deleted was reported deleted";
    } catch (const EColecaoError &e) {
        EXPECT_EQ(e.Codigo(), 98);
    }
    EXPECT_EQ(catalogo->Recontar(), 1);
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS")), kCnpj);
    EXPECT_EQ(testsupport::readBytes(arquivo), bytes);
    ASSERT_TRUE(QDir(ocupado).removeRecursively());
    ASSERT_TRUE(QFile::remove(arquivo));

    // The template cannot be copied: reported, flagged, nothing catalogued, nothing attached.
    ASSERT_TRUE(QFile::remove(bancos::Dados(QStringLiteral("ZORV2014PD.FDB"))));
    auto nova = Declaracao(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    catalogo->NovaDeclaracao(*nova);
    EXPECT_TRUE(FalhaBancoDeclaracao);
    ASSERT_FALSE(dir.messages.shown.empty());
    EXPECT_TRUE(dir.messages.lastText().startsWith(QStringLiteral("Não foi possível criar o arquivo da declaração")));
    EXPECT_EQ(catalogo->Recontar(), 1);
    EXPECT_FALSE(QFile::exists(bancos::Dados(TColecaoZorv::NomeArquivo(*nova))));
    EXPECT_TRUE(dir.fatal.calls.empty());
    FalhaBancoDeclaracao = false;

    // A failed commit of the catalogue: shown, flagged, the program goes on.
    dir.messages.clear();
    auto outra = Declaracao(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2012"), 0);
    outra->SetArquivo(QStringLiteral("ZORV2014X.FDB"));
    fb::Diagnostics::failNextCommit();
    catalogo->GravaBancoComum(*outra);
    EXPECT_TRUE(FalhaBancoComum);
    EXPECT_TRUE(dir.messages.lastText().startsWith(
        QStringLiteral("Não foi possível salvar as alterações no banco Zorv. Mensagem retornada: ")));
    EXPECT_TRUE(dir.fatal.calls.empty());
    FalhaBancoComum = false;
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj + u'\''), QStringLiteral("1"));
}

} // namespace

namespace {

using bancos::Executa;

TEST_F(CatalogoTest, IndicatorsStatusAndOtherEstablishments)
{
    auto matriz = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    // A fund in the file turns the indicator on when the declaration is opened, in the catalogue too.
    Executa(bancos::Dados(TColecaoZorv::NomeArquivo(*matriz)),
            QStringLiteral("insert into FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                           "values (2, '2', '778889990001', 'FUNDO', 0)"));
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*matriz));
    EXPECT_FALSE(matriz->AdministradorFC());
    catalogo->SincronizaIndicadores(*matriz);
    EXPECT_TRUE(matriz->AdministradorFC());
    EXPECT_FALSE(matriz->Advogado());
    EXPECT_EQ(Comum(QStringLiteral("select IN_ADM_FC from ZORVS")), QStringLiteral("1"));

    catalogo->AtualizaStatus(*matriz, 1);
    EXPECT_EQ(Comum(QStringLiteral("select IN_STATUS from ZORVS")), QStringLiteral("1"));
    TColecao::FechaBancoDeclaracao();

    // Another establishment of the same company root, for the same year.
    auto filial = Declaracao(QStringLiteral("112223330002"), QString(), QStringLiteral("2013"), 8);
    EXPECT_TRUE(catalogo->ExisteMesmaRaizPrivada(*filial));
    EXPECT_TRUE(catalogo->VerificaMesmaRaiz(*filial));
    ASSERT_TRUE(catalogo->CarregaMesmaRaiz(*filial));
    EXPECT_EQ(filial->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA UM LTDA"));
    EXPECT_TRUE(filial->AdministradorFC());
    QString numero;
    catalogo->NiMesmaRaiz(*filial, numero);
    EXPECT_EQ(numero, kCnpj);
    EXPECT_TRUE(catalogo->ExisteOutroEstabelecimento(QStringLiteral("11222333000299"), QStringLiteral("2013")));
    EXPECT_FALSE(catalogo->ExisteOutroEstabelecimento(kCnpj, QStringLiteral("2013")));
    EXPECT_FALSE(catalogo->ExisteOutroEstabelecimento(QStringLiteral("11222333000299"), QStringLiteral("2012")));
    EXPECT_FALSE(catalogo->CarregaMesmaRaiz(*matriz)); // itself catalogued

    auto antiga = Declaracao(QStringLiteral("112223330002"), QString(), QStringLiteral("2004"), 8);
    EXPECT_FALSE(catalogo->VerificaMesmaRaiz(*antiga));
    EXPECT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
}

} // namespace

namespace {

// A declaration file cut short (a full disk, a copy that stopped) is not
// opened: the user is sent to the repair and the file stays as it was; a
// whole file opens.
TEST_F(CatalogoTest, ACutDeclarationFileIsNotOpenedAndPointsToTheRepair)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QByteArray inteiro = testsupport::readBytes(arquivo);
    ASSERT_GT(inteiro.size(), 65536);
    for (const qint64 tamanho : {qint64(inteiro.size() - 100), qint64(inteiro.size() / 2 / 8192 * 8192)}) {
        SCOPED_TRACE(tamanho);
        testsupport::writeBytes(arquivo, inteiro.left(tamanho));
        dir.messages.shown.clear();
        EXPECT_FALSE(catalogo->AbrirDeclaracao(*d));
        ASSERT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(dir.messages.lastText(),
                  QStringLiteral("O arquivo da declaração ") + arquivo +
                      QStringLiteral(" está incompleto (danificado) e não pode ser aberto. Utilize a opção "
                                     "\"Verificação de consistência do banco de dados\" do menu Ferramentas para "
                                     "tentar recuperá-lo, ou restaure a última cópia de segurança."));
        EXPECT_EQ(QFileInfo(arquivo).size(), tamanho);
        EXPECT_TRUE(dir.fatal.calls.empty());
    }
    testsupport::writeBytes(arquivo, inteiro);
    dir.messages.shown.clear();
    EXPECT_TRUE(catalogo->AbrirDeclaracao(*d));
    EXPECT_TRUE(dir.messages.shown.empty());
}

} // namespace

namespace {

// The file under a declaration's name must be that declaration's: another
// company's file, a file of another year of the same company or the template
// copied over it is refused with a message naming both declarations and the
// restore, nothing stays attached and the next opening is not hindered; the
// declaration's own file opens, and so does a missing file, made again from
// the template with the declaration's own row, so that it opens again later.
TEST_F(CatalogoTest, AFileOfAnotherDeclarationIsRefusedAndPointsToTheRestore)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    auto outra = Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    auto outroAno = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2012"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QByteArray proprio = testsupport::readBytes(arquivo);
    const QString restaure = QStringLiteral(" Restaure a cópia de segurança desta declaração pela opção "
                                            "Ferramentas/Cópia de segurança/Restaurar.");
    const QString esta = QStringLiteral("CNPJ ") + d->GetContribuinte()->GetNiFormatado()
        + QStringLiteral(", ano-calendário 2013");
    const QString fim = QStringLiteral(" e não à declaração do ") + esta + QStringLiteral(". O arquivo não foi aberto.")
        + restaure;
    struct Caso {
        const char *nome;
        QString origem;
        QString mensagem; // empty: it opens
    };
    const Caso casos[] = {
        {"another company's file", bancos::Dados(TColecaoZorv::NomeArquivo(*outra)),
         QStringLiteral("O arquivo da declaração ") + arquivo + QStringLiteral(" pertence à declaração do CNPJ ")
             + outra->GetContribuinte()->GetNiFormatado() + QStringLiteral(", ano-calendário 2013") + fim},
        {"another year's file", bancos::Dados(TColecaoZorv::NomeArquivo(*outroAno)),
         QStringLiteral("O arquivo da declaração ") + arquivo + QStringLiteral(" pertence à declaração do CNPJ ")
             + d->GetContribuinte()->GetNiFormatado() + QStringLiteral(", ano-calendário 2012") + fim},
        {"the template", bancos::Dados(QStringLiteral("ZORV2014PD.FDB")),
         QStringLiteral("O arquivo da declaração ") + arquivo
             + QStringLiteral(" não contém os dados de declarante nenhum e não pode ser aberto como a declaração do ")
             + esta + QLatin1Char('.') + restaure},
        {"its own file", QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray bytes = c.origem.isEmpty() ? proprio : testsupport::readBytes(c.origem);
        testsupport::writeBytes(arquivo, bytes);
        dir.messages.shown.clear();
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        EXPECT_EQ(catalogo->AbrirDeclaracao(*aberta), c.mensagem.isEmpty());
        EXPECT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
        EXPECT_TRUE(dir.fatal.calls.empty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
            ASSERT_NE(TColecao::BancoDeclaracao(), nullptr);
            EXPECT_TRUE(TColecao::BancoDeclaracao()->connected());
        } else {
            ASSERT_EQ(dir.messages.shown.size(), 1u);
            EXPECT_EQ(dir.messages.lastText(), c.mensagem);
            EXPECT_TRUE(!TColecao::BancoDeclaracao() || !TColecao::BancoDeclaracao()->connected());
        }
        TColecao::FechaBancoDeclaracao();
        // Nothing was written into the file that was refused.
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(Le(arquivo, QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj
                                      + QStringLiteral("' and AN_RETENCA = '2013'"))
                          .asInt(),
                      0);
        }
    }

    // A missing file is made again, with the declaration's own row.
    ASSERT_TRUE(QFile::remove(arquivo));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dir.messages.shown.clear();
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        EXPECT_TRUE(catalogo->AbrirDeclaracao(*aberta));
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        TColecao::FechaBancoDeclaracao();
    }
    EXPECT_EQ(Le(arquivo, QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj);
}

} // namespace

namespace {

// Flips `quantos` bytes from the first record of the first data page of
// `tabela` in the (detached) database file; answers whether one was found.
bool InverteBytes(const QString &arquivo, const QString &tabela, int quantos)
{
    const int relacao = Le(arquivo, QStringLiteral("select RDB$RELATION_ID from RDB$RELATIONS where "
                                                   "RDB$RELATION_NAME = '") + tabela + u'\'').asInt();
    QByteArray bytes = testsupport::readBytes(arquivo);
    const int pagina = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData()) + 16);
    for (qint64 p = 2; (p + 1) * pagina <= bytes.size(); ++p) {
        const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + p * pagina);
        if (b[0] != 5 || qFromLittleEndian<quint16>(b + 20) != relacao || qFromLittleEndian<quint16>(b + 22) == 0)
            continue;
        const qint64 inicio = p * pagina + qFromLittleEndian<quint16>(b + 24);
        for (qint64 i = inicio; i < inicio + quantos && i < (p + 1) * pagina; ++i)
            bytes[i] = char(~bytes[i]);
        testsupport::writeBytes(arquivo, bytes);
        return true;
    }
    return false;
}

// A declaration file the engine opens but cannot read as a declaration (200
// bytes flipped in its own row, or a version row the program refuses) is not
// answered as opened: its message is shown once, nothing stays attached, the
// failure flag is clear and the program goes on; the intact file opens next.
TEST_F(CatalogoTest, AFileTheEngineCannotReadIsNotAnsweredAsOpened)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QByteArray inteiro = testsupport::readBytes(arquivo);
    // The flipped row reads as no row at all: the file holds no declarant.
    const QString danificado = QStringLiteral("O arquivo da declaração ") + arquivo
        + QStringLiteral(" não contém os dados de declarante nenhum e não pode ser aberto como a declaração do CNPJ ")
        + d->GetContribuinte()->GetNiFormatado()
        + QStringLiteral(", ano-calendário 2013. Restaure a cópia de segurança desta declaração pela opção "
                         "Ferramentas/Cópia de segurança/Restaurar.");
    struct Caso {
        const char *nome;
        std::function<void()> estraga;
        QString mensagem;
    };
    const Caso casos[] = {
        {"200 bytes flipped in its own row",
         [&] { ASSERT_TRUE(InverteBytes(arquivo, QStringLiteral("ZORVS"), 200)); }, danificado},
        {"a version row of another year",
         [&] { bancos::Executa(arquivo, QStringLiteral("update VERSAO set ANO = ANO - 1")); },
         QStringLiteral("A versão do banco de dados é incompatível com esta versão do programa.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        testsupport::writeBytes(arquivo, inteiro);
        c.estraga();
        dir.messages.shown.clear();
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        EXPECT_FALSE(catalogo->AbrirDeclaracao(*aberta));
        EXPECT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
        EXPECT_TRUE(dir.fatal.calls.empty());
        ASSERT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(dir.messages.lastText(), c.mensagem);
        EXPECT_TRUE(!TColecao::BancoDeclaracao() || !TColecao::BancoDeclaracao()->connected());
        dir.fatal.calls.clear();
    }
    testsupport::writeBytes(arquivo, inteiro);
    dir.messages.shown.clear();
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    EXPECT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
}

} // namespace

namespace {

// A declaration's deletion killed after each of its steps: a child process
// (this test program run again with one case selected) opens the
// declaration, deletes it and kills itself with SIGKILL once the chosen step
// is done. At the next start (the catalogue made again) the declaration is
// either whole (its row, its file under its name, which opens as it was, and
// the engine's validation finds nothing) or gone (no row, no file of it
// under any name); never a row without its file.
const char *const kVarEtapaExclusao = "ZORV_TESTE_ETAPA_EXCLUSAO";
const char *const kVarPastaExclusao = "ZORV_TESTE_PASTA_EXCLUSAO";

using EtapaExclusao = TColecaoZorv::TEtapaExclusao;

class CatalogoReiniciado : public CatalogoTest {
protected:
    // The catalogue made again, as at the program's start.
    void Reinicia()
    {
        catalogo.reset();
        TColecao::LiberaConexoes();
        catalogo = std::make_unique<TColecaoZorv>();
        ASSERT_FALSE(FalhaBancoComum);
    }

    // In the child the parent kills: the parent's program folder (named in
    // `pasta`), its catalogue made again and the first declaration opened;
    // null when that fails.
    std::unique_ptr<TZorv> AbreNoFilho(const char *pasta)
    {
        catalogo.reset();
        TColecao::LiberaConexoes();
        AppPaths::setProgramDir(qEnvironmentVariable(pasta));
        Reinicia();
        auto d = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        if (HasFatalFailure() || !catalogo->AbrirDeclaracao(*d)) {
            ADD_FAILURE() << "the child could not open the declaration";
            return nullptr;
        }
        return d;
    }
};

class ExclusaoInterrompida : public CatalogoReiniciado, public ::testing::WithParamInterface<EtapaExclusao> {
protected:
    void TearDown() override
    {
        TColecaoZorv::AposEtapaExclusao() = nullptr;
        CatalogoTest::TearDown();
    }
};

TEST_F(ExclusaoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaExclusao);
    if (etapa <= 0)
        GTEST_SKIP() << "run by ExclusaoInterrompida only";
    auto d = AbreNoFilho(kVarPastaExclusao);
    ASSERT_TRUE(d);
    TColecaoZorv::AposEtapaExclusao() = testsupport::MorreApos<EtapaExclusao>(etapa);
    catalogo->ExcluiDeclaracao(*d);
    ADD_FAILURE() << "the deletion ended before step " << etapa;
}

TEST_P(ExclusaoInterrompida, DeixaADeclaracaoInteiraOuExcluida)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    catalogo.reset();
    TColecao::LiberaConexoes();

    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("ExclusaoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaExclusao) + u'=' + QString::number(int(GetParam()) + 1),
                                         QLatin1String(kVarPastaExclusao) + u'=' + dir.path()}))
        << "the child was not killed";
    Reinicia();
    const bool inteira = GetParam() < EtapaExclusao::Confirmada;
    const QString linhas = QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj + u'\'';
    EXPECT_EQ(Comum(linhas), inteira ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(QFile::exists(arquivo), inteira);
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.EXCLUIDA")}, QDir::Files), QStringList());
    EXPECT_EQ(catalogo->Recontar(), inteira ? 2 : 1);
    if (inteira) {
        EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        EXPECT_TRUE(catalogo->AbrirDeclaracao(*aberta));
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(aberta->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA UM LTDA"));
        TColecao::FechaBancoDeclaracao();
        EXPECT_EQ(Le(arquivo, QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj);
    }
}

std::string NomeEtapa(EtapaExclusao etapa)
{
    static const char *const nomes[] = {"AposLinha", "AposArquivo", "AposCommit", "AposRemocao"};
    return nomes[int(etapa)];
}

INSTANTIATE_TEST_SUITE_P(Etapas, ExclusaoInterrompida,
                         ::testing::Values(EtapaExclusao::Linha, EtapaExclusao::Arquivo, EtapaExclusao::Confirmada,
                                           EtapaExclusao::Removido),
                         [](const auto &info) { return NomeEtapa(info.param); });

// The head-office alteration killed after each of its steps, as the
// deletion above: a child process opens the declaration, gives it the number
// of another establishment of its root and kills itself once the chosen step
// is done. At the next start the declaration is whole under one of the two
// numbers: one catalogue row, which names the file under that number's name,
// the other name free, the file's own row on the same number, its
// beneficiary in it, and it opens without a word; no journal is left.
const char *const kVarEtapaAlteracao = "ZORV_TESTE_ETAPA_ALTERACAO";
const QString kCnpjNovo = QStringLiteral("112223330003");

using EtapaAlteracao = TColecaoZorv::TEtapaAlteracao;

class AlteracaoInterrompida : public CatalogoReiniciado, public ::testing::WithParamInterface<EtapaAlteracao> {
protected:
    void TearDown() override
    {
        TColecaoZorv::AposEtapaAlteracao() = nullptr;
        CatalogoTest::TearDown();
    }
};

TEST_F(AlteracaoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaAlteracao);
    if (etapa <= 0)
        GTEST_SKIP() << "run by AlteracaoInterrompida only";
    auto d = AbreNoFilho(kVarPastaExclusao);
    ASSERT_TRUE(d);
    const QString anterior = d->GetContribuinte()->GetNi();
    d->GetContribuinte()->SetNiSemDV(kCnpjNovo);
    TColecaoZorv::AposEtapaAlteracao() = testsupport::MorreApos<EtapaAlteracao>(etapa);
    catalogo->AlteraNumero(*d, anterior);
    ADD_FAILURE() << "the alteration ended before step " << etapa << ": " << qPrintable(dir.messages.lastText());
}

TEST_P(AlteracaoInterrompida, DeixaADeclaracaoInteiraSobUmNumero)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    const QString anterior = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    d->GetContribuinte()->SetNiSemDV(kCnpjNovo);
    const QString novo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    catalogo.reset();
    TColecao::LiberaConexoes();
    bancos::Executa(anterior, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                                             "values ('1', '111444777', 'FULANO DE TAL')"));

    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("AlteracaoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaAlteracao) + u'=' + QString::number(int(GetParam()) + 1),
                                         QLatin1String(kVarPastaExclusao) + u'=' + dir.path()}))
        << "the child was not killed";
    Reinicia();
    // Undone only when the file's own row had not taken the new number.
    const bool nova = GetParam() != EtapaAlteracao::Diario;
    const QString numero = nova ? kCnpjNovo : kCnpj;
    const QString arquivo = nova ? novo : anterior;
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS where NR_PF_PJ <> '") + kCnpj2 + u'\''),
              QStringLiteral("1"));
    EXPECT_EQ(Comum(QStringLiteral("select NR_PF_PJ from ZORVS where NR_PF_PJ <> '") + kCnpj2 + u'\''), numero);
    EXPECT_EQ(Comum(QStringLiteral("select ARQUIVO from ZORVS where NR_PF_PJ <> '") + kCnpj2 + u'\'').trimmed(),
              QFileInfo(arquivo).fileName());
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(QFile::exists(nova ? anterior : novo));
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.ALTERACAO*")}, QDir::Files), QStringList());
    EXPECT_EQ(catalogo->Recontar(), 2);
    EXPECT_EQ(Le(arquivo, QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), numero);
    EXPECT_EQ(Le(arquivo, QStringLiteral("select count(*) from BENEFICIARIOS where NR_PF_PJ = '111444777'")).asInt(), 1);
    auto aberta = Declaracao(numero, QString(), QStringLiteral("2013"), 0);
    EXPECT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(aberta->GetContribuinte()->Nome().Nome(), QStringLiteral("EMPRESA UM LTDA"));
}

std::string NomeEtapaAlteracao(EtapaAlteracao etapa)
{
    static const char *const nomes[] = {"AposDiario", "AposDono", "AposArquivo", "AposCatalogo", "AposConclusao"};
    return nomes[int(etapa)];
}

INSTANTIATE_TEST_SUITE_P(Etapas, AlteracaoInterrompida,
                         ::testing::Values(EtapaAlteracao::Diario, EtapaAlteracao::Dono, EtapaAlteracao::Arquivo,
                                           EtapaAlteracao::Catalogo, EtapaAlteracao::Concluida),
                         [](const auto &info) { return NomeEtapaAlteracao(info.param); });

// A rectifying declaration's save killed after each of its two commits (the
// catalogue row's, then the file's own row's): the catalogue row, committed
// first, holds the truth; at the next start the file's row follows it
// (before anything copies the file alone, as a backup of one declaration
// does), so that both say rectifying with the receipt's number, without a
// word, and no mark is left beside the file.
const QString kRecibo = QStringLiteral("1234567890");

using EtapaGravacao = TColecaoZorv::TEtapaGravacao;
const char *const kVarMarcaAntes = "ZORV_TESTE_MARCA_ANTES";

class RetificacaoInterrompida : public CatalogoReiniciado, public ::testing::WithParamInterface<EtapaGravacao> {
protected:
    void TearDown() override
    {
        TColecaoZorv::AposEtapaGravacao() = nullptr;
        CatalogoTest::TearDown();
    }
    // A declaration made, then its rectification's save run in a child
    // killed after the case's step; the path of its file.
    QString SalvaEMorre()
    {
        auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
        const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
        catalogo.reset();
        TColecao::LiberaConexoes();
        EXPECT_TRUE(testsupport::FilhoMorto(
            QStringLiteral("RetificacaoInterrompida.Filho"),
            {QLatin1String(kVarEtapaAlteracao) + u'=' + QString::number(int(GetParam()) + 1),
             QLatin1String(kVarPastaExclusao) + u'=' + dir.path()}))
            << "the child was not killed";
        return arquivo;
    }
};

TEST_F(RetificacaoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaAlteracao);
    if (etapa <= 0)
        GTEST_SKIP() << "run by RetificacaoInterrompida only";
    auto d = AbreNoFilho(kVarPastaExclusao);
    ASSERT_TRUE(d);
    // The mark of an import cut short whose recovery this start held back.
    if (const QString marca = qEnvironmentVariable(kVarMarcaAntes); !marca.isEmpty())
        testsupport::writeBytes(marca, {});
    d->ValidaESetTipoDeclaracao(QStringLiteral("R"));
    d->NrRecibo()->SetTextoSemValidar(kRecibo);
    d->GetResponsavel()->SetNiSemDV(kCpf);
    d->GetResponsavel()->Nome().SetTexto(QStringLiteral("MARIA RESPONSAVEL"));
    d->GetResponsavel()->Email().SetTexto(QStringLiteral("maria@exemplo.com.br"));
    TColecaoZorv::AposEtapaGravacao() = testsupport::MorreApos<EtapaGravacao>(etapa);
    catalogo->Salvar(*d);
    ADD_FAILURE() << "the save ended before step " << etapa << ": " << qPrintable(dir.messages.lastText());
}

TEST_P(RetificacaoInterrompida, OArquivoSegueOCatalogo)
{
    const QString arquivo = SalvaEMorre();
    ASSERT_FALSE(HasFailure());
    const QString doArquivo = QStringLiteral("select IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') from ZORVS where ZORV_DK = 1");
    EXPECT_EQ(Le(arquivo, doArquivo).asString(),
              GetParam() == EtapaGravacao::Catalogo ? QStringLiteral("O/") : QStringLiteral("R/") + kRecibo);
    Reinicia();
    EXPECT_EQ(Comum(QStringLiteral("select IN_RETIFIC || '/' || NR_RECIBO from ZORVS")), QStringLiteral("R/") + kRecibo);
    EXPECT_EQ(Le(arquivo, doArquivo).asString(), QStringLiteral("R/") + kRecibo);
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.GRAVACAO")}, QDir::Files), QStringList());
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(aberta->GetTipoDeclaracao(), QStringLiteral("R"));
    EXPECT_EQ(aberta->NrRecibo()->GetTexto(), kRecibo);
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(arquivo, doArquivo).asString(), QStringLiteral("R/") + kRecibo);
    EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Etapas, RetificacaoInterrompida,
                         ::testing::Values(EtapaGravacao::Catalogo, EtapaGravacao::Arquivo),
                         [](const auto &info) {
                             return std::string(info.param == EtapaGravacao::Catalogo ? "AposCatalogo" : "AposArquivo");
                         });

// The declarant page's first save (a rectification with its responsible
// person) killed at each of its steps, then a start: the file's own row
// (what is delivered) and the catalogue row agree on every column they
// share, the person included. The catalogue row's commit decides the save:
// killed before it, both are as they were; after it, both hold the whole save.
class DeclaranteInterrompido : public RetificacaoInterrompida {
protected:
    // Each column of ZORVS the two files share, "NAME=value", of the
    // catalogue's one row and of the file's own row; apart are the key and
    // the file's name, which only the catalogue fills.
    std::pair<QString, QString> ColunasComuns(const QString &arquivo) const
    {
        const QString nomes = QStringLiteral("select list(trim(RDB$FIELD_NAME), ',') from RDB$RELATION_FIELDS "
                                             "where RDB$RELATION_NAME = 'ZORVS' "
                                             "and RDB$FIELD_NAME not in ('ZORV_DK', 'ARQUIVO')");
        const QStringList doArquivo = Le(arquivo, nomes).asString().split(u',');
        QStringList termos;
        for (const QString &coluna : Comum(nomes).split(u','))
            if (doArquivo.contains(coluna))
                termos << QStringLiteral("'%1=' || coalesce(trim(cast(%1 as varchar(400))), '')").arg(coluna);
        EXPECT_GT(termos.size(), 20);
        const QString linha = QStringLiteral("select ") + termos.join(QStringLiteral(" || '|' || ")) + QStringLiteral(" from ZORVS");
        return {Comum(linha), Le(arquivo, linha + QStringLiteral(" where ZORV_DK = 1")).asString()};
    }
};

TEST_P(DeclaranteInterrompido, ArquivoECatalogoConcordam)
{
    const QString arquivo = SalvaEMorre();
    ASSERT_FALSE(HasFailure());
    if (GetParam() == EtapaGravacao::MarcaEscrita) {
        ASSERT_TRUE(QFile::exists(arquivo + QStringLiteral(".GRAVACAO")));
    }
    Reinicia();
    const auto [catalogoTodo, arquivoTodo] = ColunasComuns(arquivo);
    EXPECT_EQ(arquivoTodo, catalogoTodo);
    const QString colunas = QStringLiteral("IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') || '/' || coalesce(RESP_PF, '') "
                                           "|| '/' || coalesce(NM_RESP, '') || '/' || coalesce(ED_EMAIL, '')");
    const QString doCatalogo = Comum(QStringLiteral("select ") + colunas
                                     + QStringLiteral(" from ZORVS D left join RESPONSAVEIS R on D.RESP_PF = R.NR_PF"));
    const bool antesDoCommit = GetParam() == EtapaGravacao::CatalogoEscrito || GetParam() == EtapaGravacao::MarcaEscrita;
    const QString esperado = antesDoCommit
        ? QStringLiteral("O////")
        : QStringLiteral("R/") + kRecibo + u'/' + kCpf + QStringLiteral("/MARIA RESPONSAVEL/maria@exemplo.com.br");
    EXPECT_EQ(doCatalogo, esperado);
    EXPECT_EQ(Le(arquivo, QStringLiteral("select ") + colunas + QStringLiteral(" from ZORVS where ZORV_DK = 1")).asString(),
              esperado);
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.GRAVACAO")}, QDir::Files), QStringList());
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(bancos::ErrosDeValidacao(arquivo).toStdString(), "");
}

std::string NomeEtapaDeclarante(const ::testing::TestParamInfo<EtapaGravacao> &info)
{
    switch (info.param) {
    case EtapaGravacao::CatalogoEscrito:
        return "CatalogoEscrito";
    case EtapaGravacao::Catalogo:
        return "AposCatalogo";
    case EtapaGravacao::ArquivoEscrito:
        return "ArquivoEscrito";
    case EtapaGravacao::Arquivo:
        return "AposArquivo";
    case EtapaGravacao::MarcaEscrita:
        return "MarcaEscrita";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Etapas, DeclaranteInterrompido,
                         ::testing::Values(EtapaGravacao::CatalogoEscrito, EtapaGravacao::MarcaEscrita, EtapaGravacao::Catalogo,
                                           EtapaGravacao::ArquivoEscrito, EtapaGravacao::Arquivo),
                         NomeEtapaDeclarante);

// A rectification's save killed after each of its two commits on a file
// that carries the mark of an import cut short too: the later of the two
// steps decides, whatever order the next start takes the marks in. An
// import before the save (its mark placed after the child's start, as one
// whose recovery that start held back while the file could not be written)
// leaves the rectification whole; an import after it (its
// file's row committed with what it imported, its catalogue row not) leaves
// what it imported in both rows. No mark is left, and the declaration opens
// without a word.
struct MarcasNoArquivo {
    EtapaGravacao etapa;
    bool importacaoDepois;
    QString esperado; // IN_RETIFIC/NR_RECIBO of both rows at the next start
};

class RetificacaoComImportacao : public CatalogoReiniciado, public ::testing::WithParamInterface<MarcasNoArquivo> {};

TEST_P(RetificacaoComImportacao, AUltimaEtapaDecide)
{
    const MarcasNoArquivo m = GetParam();
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QString importacao = arquivo + QStringLiteral(".IMPORTACAO");
    catalogo.reset();
    TColecao::LiberaConexoes();
    QStringList variaveis{QLatin1String(kVarEtapaAlteracao) + u'=' + QString::number(int(m.etapa) + 1),
                          QLatin1String(kVarPastaExclusao) + u'=' + dir.path()};
    if (!m.importacaoDepois)
        variaveis << QLatin1String(kVarMarcaAntes) + u'=' + importacao;
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("RetificacaoInterrompida.Filho"), variaveis))
        << "the child was not killed";
    ASSERT_TRUE(QFile::exists(arquivo + QStringLiteral(".GRAVACAO")));
    if (m.importacaoDepois) {
        bancos::Executa(arquivo, QStringLiteral("update ZORVS set IN_RETIFIC = 'R', NR_RECIBO = '9876543210' "
                                                "where ZORV_DK = 1"));
        testsupport::writeBytes(importacao, {});
    }
    Reinicia();
    const QString doArquivo = QStringLiteral("select IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') from ZORVS where ZORV_DK = 1");
    EXPECT_EQ(Comum(QStringLiteral("select IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') from ZORVS")), m.esperado);
    EXPECT_EQ(Le(arquivo, doArquivo).asString(), m.esperado);
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.GRAVACAO"), QStringLiteral("*.IMPORTACAO")},
                                                        QDir::Files),
              QStringList());
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(aberta->GetTipoDeclaracao() + u'/' + aberta->NrRecibo()->GetTexto(), m.esperado);
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(arquivo, doArquivo).asString(), m.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Etapas, RetificacaoComImportacao,
    ::testing::Values(MarcasNoArquivo{EtapaGravacao::Catalogo, false, QStringLiteral("R/") + kRecibo},
                      MarcasNoArquivo{EtapaGravacao::Arquivo, false, QStringLiteral("R/") + kRecibo},
                      MarcasNoArquivo{EtapaGravacao::Catalogo, true, QStringLiteral("R/9876543210")}),
    [](const auto &info) {
        return std::string(info.param.importacaoDepois ? "ImportacaoDepois" : "ImportacaoAntes")
            + (info.param.etapa == EtapaGravacao::Catalogo ? "AposCatalogo" : "AposArquivo");
    });

// A new declaration killed after each of the same two commits: its file, a
// bare copy of the template until the second, opens at the next start
// without a word (not taken for the template copied over a declaration) and
// holds its declarant's row; no mark is left beside it.
class CriacaoInterrompida : public RetificacaoInterrompida {};

TEST_F(CriacaoInterrompida, Filho)
{
    const int etapa = qEnvironmentVariableIntValue(kVarEtapaAlteracao);
    if (etapa <= 0)
        GTEST_SKIP() << "run by CriacaoInterrompida only";
    catalogo.reset();
    TColecao::LiberaConexoes();
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaExclusao));
    Reinicia();
    TColecaoZorv::AposEtapaGravacao() = testsupport::MorreApos<EtapaGravacao>(etapa);
    Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    ADD_FAILURE() << "the creation ended before step " << etapa << ": " << qPrintable(dir.messages.lastText());
}

TEST_P(CriacaoInterrompida, ADeclaracaoAbreComSeuDono)
{
    catalogo.reset();
    TColecao::LiberaConexoes();
    ASSERT_TRUE(testsupport::FilhoMorto(QStringLiteral("CriacaoInterrompida.Filho"),
                                        {QLatin1String(kVarEtapaAlteracao) + u'=' + QString::number(int(GetParam()) + 1),
                                         QLatin1String(kVarPastaExclusao) + u'=' + dir.path()}))
        << "the child was not killed";
    Reinicia();
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj + u'\''), QStringLiteral("1"));
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    TColecao::FechaBancoDeclaracao();
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*aberta));
    EXPECT_EQ(Le(arquivo, QStringLiteral("select NR_PF_PJ || '/' || NM_NM_EMPR from ZORVS where ZORV_DK = 1"))
                  .asString()
                  .trimmed(),
              kCnpj + QStringLiteral("/EMPRESA UM LTDA"));
    EXPECT_EQ(QDir(bancos::Dados(QString())).entryList({QStringLiteral("*.CRIACAO")}, QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Etapas, CriacaoInterrompida,
                         ::testing::Values(EtapaGravacao::Catalogo, EtapaGravacao::Arquivo),
                         [](const auto &info) {
                             return std::string(info.param == EtapaGravacao::Catalogo ? "AposCatalogo" : "AposArquivo");
                         });

// A new declaration whose file name is taken by a file the catalogue does
// not list never overwrites what that file holds: the file of this very
// declaration (with a beneficiary) is listed again and nothing is created;
// a file that cannot be this declaration's (another declarant's, not a
// database) is kept under another name the user is told, and the new
// declaration is made; a bare copy of the template is simply replaced.
TEST_F(CatalogoReiniciado, ANewDeclarationNeverOverwritesAFileThatHoldsOne)
{
    auto propria = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*propria));
    auto outra = Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    const QString daOutra = bancos::Dados(TColecaoZorv::NomeArquivo(*outra));
    catalogo.reset();
    TColecao::LiberaConexoes();
    bancos::Executa(arquivo, QStringLiteral("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) "
                                            "values ('1', '111444777', 'FULANO DE TAL')"));
    const QByteArray comDados = testsupport::readBytes(arquivo);
    const QByteArray deOutra = testsupport::readBytes(daOutra);
    bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("delete from ZORVS"));
    const QString daDeclaracao = QStringLiteral(" from ZORVS where NR_PF_PJ = '") + kCnpj + u'\'';
    const QString guardado = arquivo + QStringLiteral(".ANTERIOR");

    struct Caso {
        const char *nome;
        QByteArray conteudo; // put under the new declaration's file name
        bool criada;         // the new declaration made
        QString mensagem;    // the start of what the user is told; empty: nothing
    };
    const Caso casos[] = {
        {"its own file with a beneficiary", comDados, false,
         QStringLiteral("O arquivo ") + arquivo + QStringLiteral(" já contém a declaração do CNPJ ")
             + propria->GetContribuinte()->GetNiFormatado()
             + QStringLiteral(", ano-calendário 2013 (EMPRESA UM LTDA), que não constava da lista de declarações.")},
        {"another declarant's file", deOutra, true,
         QStringLiteral("O arquivo ") + arquivo
             + QStringLiteral(" ocupava o nome do arquivo da nova declaração e pertence à declaração do CNPJ ")
             + outra->GetContribuinte()->GetNiFormatado() + QStringLiteral(", ano-calendário 2013. Ele não foi apagado: "
                                                                           "foi guardado com o nome ")
             + guardado + u'.'},
        {"no database at all", QByteArray(8192, 'x'), true,
         QStringLiteral("O arquivo ") + arquivo
             + QStringLiteral(" ocupava o nome do arquivo da nova declaração e está danificado ou não é um arquivo de "
                              "declaração desta versão do programa. Ele não foi apagado: foi guardado com o nome ")
             + guardado + u'.'},
        {"a bare copy of the template", testsupport::readBytes(bancos::Dados(QStringLiteral("ZORV2014PD.FDB"))), true,
         QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        catalogo.reset();
        TColecao::LiberaConexoes();
        bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("delete") + daDeclaracao);
        testsupport::writeBytes(arquivo, c.conteudo);
        QFile::remove(guardado);
        Reinicia();
        dir.messages.shown.clear();
        auto nova = Declaracao(kCnpj, QStringLiteral("EMPRESA NOVA LTDA"), QStringLiteral("2013"), 0);
        EXPECT_EQ(catalogo->NovaDeclaracao(*nova), c.criada);
        TColecao::FechaBancoDeclaracao();
        EXPECT_FALSE(FalhaBancoComum || FalhaBancoDeclaracao);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        } else {
            ASSERT_EQ(dir.messages.shown.size(), 1u);
            EXPECT_TRUE(dir.messages.lastText().startsWith(c.mensagem)) << qPrintable(dir.messages.lastText());
        }
        EXPECT_EQ(Comum(QStringLiteral("select count(*)") + daDeclaracao), QStringLiteral("1"));
        const bool guardou = c.criada && !c.mensagem.isEmpty();
        EXPECT_EQ(QFile::exists(guardado), guardou);
        // The engine's attachment of a database moves its header: what was
        // kept is checked by its own row there, byte for byte otherwise.
        if (guardou && c.conteudo.startsWith('x')) {
            EXPECT_EQ(testsupport::readBytes(guardado), c.conteudo);
        } else if (guardou) {
            EXPECT_EQ(Le(guardado, QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj2);
        }
        // What is listed under the number opens, as its file says.
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
        EXPECT_EQ(aberta->GetContribuinte()->Nome().Nome(),
                  c.criada ? QStringLiteral("EMPRESA NOVA LTDA") : QStringLiteral("EMPRESA UM LTDA"));
        TColecao::FechaBancoDeclaracao();
        EXPECT_EQ(Le(arquivo, QStringLiteral("select count(*) from BENEFICIARIOS")).asInt(), c.criada ? 0 : 1);
    }
}

// The child's side of the next case: the program folder on a small disk of
// its own, filled but a few pages once another declarant's file holds the
// new declaration's name. The template's copy cannot be made; what the user
// was told goes to `ZORV_SAIDA`.
TEST_F(CatalogoReiniciado, DiscoCheioNaCopiaDoModeloFilho)
{
    const QString disco = qEnvironmentVariable("ZORV_DISCO");
    if (disco.isEmpty())
        GTEST_SKIP() << "run by CatalogoReiniciado.DiscoCheioNaCopiaDoModelo only";
    catalogo.reset();
    TColecao::LiberaConexoes();
    AppPaths::setProgramDir(disco);
    Reinicia();
    discoteste::EnchePasta(disco, 64 * 1024);
    auto nova = Declaracao(kCnpj, QStringLiteral("EMPRESA NOVA LTDA"), QStringLiteral("2013"), 0);
    EXPECT_FALSE(catalogo->NovaDeclaracao(*nova));
    TColecao::FechaBancoDeclaracao();
    ASSERT_TRUE(QFile::remove(disco + QStringLiteral("/enchimento")));
    QStringList mostradas;
    for (const auto &m : dir.messages.shown)
        mostradas << m.text;
    testsupport::writeBytes(qEnvironmentVariable("ZORV_SAIDA"), mostradas.join(u'\n').toUtf8());
    // The file put aside is back under its name, nothing beside it.
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*nova));
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(Le(arquivo, QStringLiteral("select NR_PF_PJ from ZORVS where ZORV_DK = 1")).asString(), kCnpj2);
    EXPECT_EQ(QDir(AppPaths::dataDir()).entryList(QDir::Files, QDir::Name),
              (QStringList{QFileInfo(arquivo).fileName(), QStringLiteral("ZORV2014PD.FDB"), QStringLiteral("Zorv.FDB")}));
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS where NR_PF_PJ = '") + kCnpj + u'\''),
              QStringLiteral("0"));
}

// The disk fills while a new declaration's file is made from the template,
// another declarant's file having been put aside for it: the user is told the
// disk is full, as every write of the program tells it, and that file is back
// under its name.
TEST_F(CatalogoReiniciado, DiscoCheioNaCopiaDoModelo)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a small disk of the test's own cannot be mounted";
    auto outra = Cria(kCnpj2, QStringLiteral("EMPRESA DOIS SA"), QStringLiteral("2013"), 0);
    catalogo.reset();
    TColecao::LiberaConexoes();
    const QString arquivo = TColecaoZorv::NomeArquivo(*Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0));
    ASSERT_TRUE(QFile::rename(bancos::Dados(TColecaoZorv::NomeArquivo(*outra)), bancos::Dados(arquivo)));
    bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("delete from ZORVS"));
    QTemporaryDir disco;
    QTemporaryDir fora;
    const QString saida = fora.filePath(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(
                  QStringLiteral("CatalogoReiniciado.DiscoCheioNaCopiaDoModeloFilho"),
                  QStringLiteral("mount -t tmpfs -o size=48m tmpfs \"$ZORV_DISCO\" && cp -a \"$ZORV_ORIGEM\"/. \"$ZORV_DISCO\"/"),
                  {QStringLiteral("ZORV_DISCO=") + disco.path(), QStringLiteral("ZORV_ORIGEM=") + dir.path(),
                   QStringLiteral("ZORV_SAIDA=") + saida}),
              0);
    const QString dados = disco.path() + QStringLiteral("/DADOS");
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(saida)),
              QStringLiteral("Não foi possível criar o arquivo da declaração ") + dados + u'/' + arquivo
                  + QStringLiteral(". ") + errosistema::CausaGravacao(ENOSPC, dados));
}


// A new declaration whose file name is taken by a file that cannot be
// opened for writing (read-only: what it holds cannot be known) leaves it as
// it is, under its name, and makes nothing; the clerk is told why and what
// to do. The child's part runs where its namespace shows the file read-only.
const char *const kVarSaidaSomenteLeitura = "ZORV_TESTE_SAIDA_SOMENTE_LEITURA";
const char *const kVarArquivoSomenteLeitura = "ZORV_TESTE_ARQUIVO_SOMENTE_LEITURA";

TEST_F(CatalogoReiniciado, NovaSobreArquivoSomenteLeituraFilho)
{
    const QString saida = qEnvironmentVariable(kVarSaidaSomenteLeitura);
    if (saida.isEmpty())
        GTEST_SKIP() << "run by CatalogoReiniciado.ANewDeclarationLeavesAReadOnlyFileOfItsNameAsItIs only";
    catalogo.reset();
    TColecao::LiberaConexoes();
    AppPaths::setProgramDir(qEnvironmentVariable(kVarPastaExclusao));
    Reinicia();
    dir.messages.shown.clear();
    auto nova = Declaracao(kCnpj, QStringLiteral("EMPRESA NOVA LTDA"), QStringLiteral("2013"), 0);
    const bool criada = catalogo->NovaDeclaracao(*nova);
    TColecao::FechaBancoDeclaracao();
    QStringList linhas{criada ? QStringLiteral("criada") : QStringLiteral("recusada")};
    for (const auto &m : dir.messages.shown)
        linhas << m.text;
    testsupport::writeBytes(saida, linhas.join(u'\n').toUtf8());
}

TEST_F(CatalogoReiniciado, ANewDeclarationLeavesAReadOnlyFileOfItsNameAsItIs)
{
    if (!discoteste::TemUnshare())
        GTEST_SKIP() << "no user namespaces here: a read-only file of the test's own cannot be mounted";
    auto propria = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*propria));
    catalogo.reset();
    TColecao::LiberaConexoes();
    bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), QStringLiteral("delete from ZORVS"));
    const QByteArray antes = testsupport::readBytes(arquivo);
    const QString saida = dir.file(QStringLiteral("saida.txt"));
    ASSERT_EQ(discoteste::FilhoComMontagem(QStringLiteral("CatalogoReiniciado.NovaSobreArquivoSomenteLeituraFilho"),
                                           discoteste::SomenteLeitura(QLatin1String(kVarArquivoSomenteLeitura)),
                                           {QLatin1String(kVarArquivoSomenteLeitura) + u'=' + arquivo,
                                            QLatin1String(kVarPastaExclusao) + u'=' + dir.path(),
                                            QLatin1String(kVarSaidaSomenteLeitura) + u'=' + saida}),
              0);
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(saida)).toStdString(),
              (QStringLiteral("recusada\nO arquivo ") + arquivo
               + QStringLiteral(" ocupa o nome do arquivo da nova declaração e não pode ser aberto para gravação (está "
                                "somente para leitura, sem permissão de gravação para o seu usuário ou numa unidade que "
                                "só permite leitura). Ele não foi alterado e nenhuma declaração foi criada. Dê permissão "
                                "de gravação a esse arquivo e tente novamente."))
                  .toStdString());
    EXPECT_EQ(testsupport::readBytes(arquivo), antes);
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".ANTERIOR")));
    EXPECT_EQ(Comum(QStringLiteral("select count(*) from ZORVS")), QStringLiteral("0"));
}

// An import's mark the start held back (its file could not be written then)
// on a listed declaration whose file took the import's row and whose
// catalogue row did not: while the mark waits, opening the declaration would
// bring the file in step with the catalogue and undo the import, so it is
// refused, told why, the file as it was; the next start lists what the file
// holds, and it opens.
TEST_F(CatalogoReiniciado, ADeclarationWhoseImportWaitsForTheNextStartIsNotOpened)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QString doArquivo = QStringLiteral("select IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') from ZORVS where ZORV_DK = 1");
    bancos::Executa(arquivo, QStringLiteral("update ZORVS set IN_RETIFIC = 'R', NR_RECIBO = '9876543210' where ZORV_DK = 1"));
    testsupport::writeBytes(arquivo + QStringLiteral(".IMPORTACAO"), {});
    dir.messages.shown.clear();
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    EXPECT_FALSE(catalogo->AbrirDeclaracao(*aberta));
    TColecao::FechaBancoDeclaracao();
    ASSERT_EQ(dir.messages.shown.size(), 1u);
    EXPECT_EQ(dir.messages.shown[0].text.toStdString(),
              (QStringLiteral("A declaração do arquivo ") + arquivo
               + QStringLiteral(" não pode ser aberta agora: uma importação dela foi interrompida, e a lista de "
                                "declarações só a acompanha quando o programa é aberto novamente. Nada foi alterado. "
                                "Feche o programa e abra-o novamente; depois abra a declaração."))
                  .toStdString());
    EXPECT_EQ(Le(arquivo, doArquivo).asString(), QStringLiteral("R/9876543210"));
    Reinicia();
    EXPECT_EQ(Comum(QStringLiteral("select IN_RETIFIC || '/' || coalesce(NR_RECIBO, '') from ZORVS")),
              QStringLiteral("R/9876543210"));
    dir.messages.shown.clear();
    ASSERT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    EXPECT_EQ(aberta->GetTipoDeclaracao() + u'/' + aberta->NrRecibo()->GetTexto(), QStringLiteral("R/9876543210"));
}

// A declaration file whose own row names a declarant that is no number of
// its kind, or no number at all, is refused like another declarant's file:
// the message names the number as it stands, nothing stays attached, no
// exception leaves the opening, and nothing was written into the file before
// the refusal (its staging index stays inactive, its forced writes off, its
// older version as it was).
TEST_F(CatalogoTest, AFileWithAStrangeDeclarantRowIsRefusedUntouched)
{
    auto d = Cria(kCnpj, QStringLiteral("EMPRESA UM LTDA"), QStringLiteral("2013"), 0);
    const QString arquivo = bancos::Dados(TColecaoZorv::NomeArquivo(*d));
    const QByteArray proprio = testsupport::readBytes(arquivo);
    const QString esta = QStringLiteral(" e não à declaração do CNPJ ") + d->GetContribuinte()->GetNiFormatado()
        + QStringLiteral(", ano-calendário 2013. O arquivo não foi aberto. Restaure a cópia de segurança desta "
                         "declaração pela opção Ferramentas/Cópia de segurança/Restaurar.");
    struct Caso {
        const char *tipo, *ni, *ano;
        const char *declarante; // as the message names it
    };
    const Caso casos[] = {
        {"1", "112223330001", "2013", "CPF 112223330001, ano-calendário 2013"},
        {"2", "1", "2013", "CNPJ 1, ano-calendário 2013"},
        {"2", "000000000000", "2013", "CNPJ 000000000000, ano-calendário 2013"},
        {"2", "ABCDEFGHIJKL", "2013", "CNPJ ABCDEFGHIJKL, ano-calendário 2013"},
        {"1", "ABCDEFGHI", "2013", "CPF ABCDEFGHI, ano-calendário 2013"},
        {"1", "123456789", "2013", "CPF 123.456.789-09, ano-calendário 2013"},
        {"9", "112223330001", "2013", "declarante 112223330001, ano-calendário 2013"},
        {"2", "112223330001", "20X3", "CNPJ 11.222.333/0001-81, ano-calendário 20X3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.ni << " " << c.ano);
        testsupport::writeBytes(arquivo, proprio);
        bancos::Executa(arquivo, QStringLiteral("update ZORVS set IN_PF_PJ = '%1', NR_PF_PJ = '%2', AN_RETENCA = '%3' "
                                                "where ZORV_DK = 1")
                                     .arg(QLatin1String(c.tipo), QLatin1String(c.ni), QLatin1String(c.ano)));
        bancos::Executa(arquivo, QStringLiteral("alter index IMPITENS_IDX1 inactive"));
        bancos::Executa(arquivo, QStringLiteral("update VERSAO set VERSAO = 110"));
        fb::Services::setForcedWrites(arquivo, false);
        dir.messages.shown.clear();
        auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
        bool aberto = true;
        EXPECT_NO_THROW(aberto = catalogo->AbrirDeclaracao(*aberta));
        EXPECT_FALSE(aberto);
        EXPECT_FALSE(FalhaBancoDeclaracao || FalhaBancoComum);
        EXPECT_TRUE(dir.fatal.calls.empty());
        ASSERT_EQ(dir.messages.shown.size(), 1u);
        EXPECT_EQ(dir.messages.lastText(), QStringLiteral("O arquivo da declaração ") + arquivo
                                               + QStringLiteral(" pertence à declaração do ")
                                               + QString::fromUtf8(c.declarante) + esta);
        EXPECT_TRUE(!TColecao::BancoDeclaracao() || !TColecao::BancoDeclaracao()->connected());
        EXPECT_EQ(Le(arquivo, QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).asInt(), 0);
        EXPECT_EQ(Le(arquivo, QStringLiteral("select RDB$INDEX_INACTIVE from RDB$INDICES where "
                                             "RDB$INDEX_NAME = 'IMPITENS_IDX1'"))
                      .asInt(),
                  1);
        EXPECT_EQ(Le(arquivo, QStringLiteral("select VERSAO from VERSAO")).asInt(), 110);
    }
    // Its own file, with the same flaws, is the declaration's: it opens and is set right.
    testsupport::writeBytes(arquivo, proprio);
    bancos::Executa(arquivo, QStringLiteral("alter index IMPITENS_IDX1 inactive"));
    fb::Services::setForcedWrites(arquivo, false);
    dir.messages.shown.clear();
    auto aberta = Declaracao(kCnpj, QString(), QStringLiteral("2013"), 0);
    EXPECT_TRUE(catalogo->AbrirDeclaracao(*aberta));
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    TColecao::FechaBancoDeclaracao();
    EXPECT_EQ(Le(arquivo, QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).asInt(), 1);
}

// Any text in the row's three fields gives a message and never an exception
// (the fuzz target tests/database/fuzz/fuzz_dono.cpp searches further).
TEST(RecusaDoArquivo, AnyRowGivesAMessageAndNoException)
{
    const TColecaoZorv::TIdentidade esperada{QStringLiteral("2"), kCnpj, QStringLiteral("2013")};
    const QString pedacos[] = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("000000000"),
                               QStringLiteral("000000000000"), QStringLiteral("99999999999999"), kCnpj, kCpf,
                               QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("1.2/3-4"), QStringLiteral(" "),
                               QStringLiteral("ção"), QString(QChar(0)), QStringLiteral("2013")};
    std::srand(69);
    for (int i = 0; i < 3000; ++i) {
        auto um = [&] {
            if (i % 3 == 0) {
                QString aleatorio;
                for (int n = std::rand() % 16; n > 0; --n)
                    aleatorio += QChar(char16_t(std::rand() % 0x3000));
                return aleatorio;
            }
            return pedacos[std::rand() % std::size(pedacos)];
        };
        const TColecaoZorv::TIdentidade doArquivo{um(), um(), um()};
        QString texto;
        ASSERT_NO_THROW(texto = TColecaoZorv::RecusaDoArquivo(QStringLiteral("X.FDB"), doArquivo, esperada));
        const bool mesma = doArquivo.tipo == esperada.tipo && doArquivo.ni == esperada.ni && doArquivo.ano == esperada.ano;
        EXPECT_EQ(texto.isEmpty(), mesma);
    }
}

} // namespace
