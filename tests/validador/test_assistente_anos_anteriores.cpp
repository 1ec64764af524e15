// The import wizard for declarations of earlier years driven through its
// pages on a real catalogue: a fixed-width text file and a compressed
// declaration up to the (empty) result, the year and nature rules of the
// declarant page, the cancel at each step, a file compressed by another
// program, and the hidden command of the main window that runs it.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <gtest/gtest.h>

#include "AssistenteImportacaoTeste.h"
#include "LeiauteAntigoTeste.h"
#include "model/Dll.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "platform/text/Win1252.h"
#include "ui_FAssistImportacao.h"
#include "validador/gui/FAssistImportacao.h"
#include "validador/gui/ZorvGridImpDecl.h"

using namespace assistenteteste;
using namespace leiauteantigoteste;

namespace {

const QString kTela = QStringLiteral("assistente_anos_anteriores");

// Adds to the shared wizard fixture the old fixed-width input, the modal run and the walk through
// the first pages that the tests have in common.
class AnosAnterioresTest : public AssistenteImportacaoTest {
protected:
    // A fixed-width file: header, declarant, three data records.
    QString Arquivo(const QString &nome, const QString &declarante = Declarante("1", "2"))
    {
        // The last line is an empty record with just a 9 placed in it. It gives the preview a
        // record type to skip, so the grid should end after the two Dados lines.
        const QStringList linhas{Cabecalho(QStringLiteral("2009")), declarante, Dados("2", 0),
                                 Dados("5", 0, QStringLiteral("000000000054321"), QStringLiteral("JOSE PEREIRA")),
                                 Poe(QString(), 9, QStringLiteral("9"))};
        const QString caminho = programa.dir.file(nome);
        // Joining puts line ends only between records, so one more is added for the last; the text
        // is written as Windows-1252.
        testsupport::writeBytes(caminho, win1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return caminho;
    }

    // The wizard run as the main window runs it, `script` driving it.
    bool Executa(std::function<void(TFoAssistImportacao *)> script, int &quantidade)
    {
        // The script must be registered first: the call that runs the wizard does not return until
        // the wizard has closed, and only the script can close it.
        QuandoAbrir<TFoAssistImportacao>(std::move(script));
        QString arquivo;
        // Starts as true so that the check for false proves the wizard wrote to it.
        bool relatorio = true;
        const bool ok = ExecutaAssistImportacao(arquivo, catalogo.get(), relatorio, quantidade);
        EXPECT_FALSE(relatorio);
        // The global pointer to the open wizard has to be null again after the run, or the next
        // run would find a stale one.
        EXPECT_EQ(FoAssistImportacao(), nullptr);
        return ok;
    }
    // For tests that do not look at the number of imported declarations.
    bool Executa(std::function<void(TFoAssistImportacao *)> script)
    {
        int quantidade = -1;
        return Executa(std::move(script), quantidade);
    }

    // Introduction, then the file step answered through the browse button.
    static void AteODeclarante(TFoAssistImportacao *a, const QString &png = QString())
    {
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoIntroducao);
        for (QPushButton *b : {a->CancelBtn(), a->BtnOK(), a->BtnRetornar(), a->BtnAvancar()})
            EXPECT_EQ(b->property("ContextoAjuda").toInt(), 11030);
        // The introduction can only go forward or be cancelled: there is no earlier page and
        // nothing to finish.
        EXPECT_FALSE(a->BtnRetornar()->isEnabled());
        EXPECT_FALSE(a->BtnOK()->isEnabled());
        if (!png.isEmpty())
            SalvaTela(a, kTela, png + QStringLiteral("_1_introducao"));
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoArquivo);
        // Going forward is blocked until a file has been chosen; the browse click below takes the
        // next queued answer and unlocks it.
        EXPECT_FALSE(a->BtnAvancar()->isEnabled());
        a->BitBtn1Click();
        EXPECT_TRUE(a->BtnAvancar()->isEnabled());
        if (!png.isEmpty())
            SalvaTela(a, kTela, png + QStringLiteral("_2_arquivo"));
        // For a compressed file this one call also does the decompression, and a failure leads to
        // the error page. Callers therefore check which page they have reached.
        a->BotaoAvancarOnClick();
    }

    // Sets the year and then calls the change handler directly, so the choice reaches the
    // declaration without relying on a signal. A year that is not in the list gives index -1,
    // which leaves nothing selected.
    static void EscolheAno(TFoAssistImportacao *a, const QString &ano)
    {
        QComboBox *c = a->Interface()->CbAnoRet;
        c->setCurrentIndex(c->findText(ano));
        a->CbAnoRetChange();
    }

    // Texts in the order shown since the last clear, across several wizard runs if nobody cleared
    // them in between.
    QStringList Mensagens() const
    {
        QStringList textos;
        for (const auto &m : programa.dir.messages.shown)
            textos << m.text;
        return textos;
    }
};

// Walks the whole route of a text file and holds the wizard to importing nothing: the counters
// read zero, the catalogue stays empty and the call returns false.
TEST_F(AnosAnterioresTest, ArquivoTextoAteOResultadoSemImportarNada)
{
    dialogos.answers.push_back(Arquivo(QStringLiteral("anterior.txt")));
    // Starts at -1 so that the final 0 must have been written by the wizard and is not just the
    // initial value.
    int quantidade = -1;
    const bool ok = Executa(
        [this](TFoAssistImportacao *a) {
            AteODeclarante(a, QStringLiteral("texto"));
            Ui::TFoAssistImportacao *ui = a->Interface();
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
            EXPECT_FALSE(a->Comprimido());
            EXPECT_TRUE(a->DeclaranteEncontrado());
            EXPECT_EQ(ui->DENome->text().toStdString(), "EMPRESA MODELO LTDA");
            EXPECT_EQ(ui->CbAnoRet->count(), 2);
            EXPECT_EQ(ui->CbAnoRet->itemText(0), QStringLiteral("2011"));
            // Two years are offered but none is preselected, so the user has to choose; the file's
            // own year, 2009, is kept separately in the declaration.
            EXPECT_EQ(ui->CbAnoRet->currentIndex(), -1);
            EXPECT_EQ(a->Declaracao()->GetAnoArquivoImportado(), QStringLiteral("2009"));
            // The file's depositary indicator for a year after 2003.
            EXPECT_TRUE(ui->RBAdSim->isChecked());
            EXPECT_TRUE(ui->RBAdSim->isEnabled());
            EXPECT_TRUE(ui->LAlteracaoDados->text().startsWith(QStringLiteral("Altere, se for o caso")));
            // Two data records previewed in file order; the other types skipped.
            TZorvGridImpDecl *g = ui->grdImpDecl;
            EXPECT_EQ(g->GetCelula(6, 2).trimmed(), QStringLiteral("JOSE PEREIRA"));
            // The amount is held as digits with two implied decimals: 000000000054321 is shown as
            // 543,21.
            EXPECT_EQ(g->GetCelula(7, 2), QStringLiteral("543,21"));
            // Row 3 is empty, which shows that the last record of the file was skipped and did not
            // become a blank or partial entry.
            EXPECT_TRUE(g->GetCelula(0, 3).isEmpty());
            SalvaTela(a, kTela, QStringLiteral("texto_4_declarante"));

            // No year chosen yet: the step is kept (message 45).
            a->BotaoAvancarOnClick();
            EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
            ASSERT_EQ(Mensagens(), QStringList{TErro::FormataMensagem(45, QString())});
            // Message 45 was expected and is removed here, so that the check at the end of the
            // test sees only unexpected ones.
            programa.dir.messages.clear();
            EscolheAno(a, QStringLiteral("2010"));
            EXPECT_EQ(a->Declaracao()->GetAnoCalendario(), QStringLiteral("2010"));
            // The nature may already have been set from the file; it is chosen here only when it
            // was not, because the page may not be left without one.
            if (ui->CbTipoDeclar->currentIndex() < 0) {
                ui->CbTipoDeclar->setCurrentIndex(0);
                a->CbTipoDeclarChange();
            }
            a->BotaoAvancarOnClick();
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoPrevia);
            SalvaTela(a, kTela, QStringLiteral("texto_5_previa"));
            a->BotaoAvancarOnClick();
            // The import step goes on by itself to the counters, all zero.
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoResultado);
            EXPECT_EQ(ui->VlAdicionados->text(), QStringLiteral("0"));
            EXPECT_EQ(ui->VlAvisos->text(), QStringLiteral("0"));
            EXPECT_EQ(a->BtnOK()->text(), QStringLiteral("&Fechar"));
            // On the result page there is nothing left to cancel: the OK button now reads as
            // close, and Cancelar is off.
            EXPECT_FALSE(a->CancelBtn()->isEnabled());
            EXPECT_TRUE(ui->CheckMostrRel->isHidden());
            EXPECT_EQ(a->Declaracao()->GetOrigem(), 1);
            SalvaTela(a, kTela, QStringLiteral("texto_7_resultado"));
            a->BtnOKClick();
        },
        quantidade);
    // Nothing is imported by design: no declaration counted, nothing stored.
    EXPECT_FALSE(ok);
    EXPECT_EQ(quantidade, 0);
    // The catalogue is reloaded before the check, so it reflects what is stored and not an older
    // list in memory.
    catalogo->Atualizar();
    EXPECT_TRUE(catalogo->Vazia());
    ASSERT_EQ(dialogos.asked.size(), 1u);
    EXPECT_TRUE(dialogos.asked[0].filter.startsWith(QStringLiteral("Arquivo texto (*.txt);;")));
    // The chosen path is remembered in the settings even though nothing was imported.
    EXPECT_EQ(TArquivoIni::LeValor(QStringLiteral("Importacao"), QStringLiteral("ArqImporta"), QString()),
              programa.dir.file(QStringLiteral("anterior.txt")));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(u'\n').toStdString();
}

// A compressed declaration is unpacked into the data folder, and the wizard then carries on with
// the unpacked text just as with a plain text file.
TEST_F(AnosAnterioresTest, DeclaracaoComprimidaDescomprimidaEmDados)
{
    const QString texto = Arquivo(QStringLiteral("declaracao.txt"));
    const QString comprimido = programa.dir.file(QStringLiteral("EMPRESA.D10"));
    // The text is first added to the list of files to compress, then Comprimir writes the archive;
    // in the other order there would be nothing to pack.
    ASSERT_NE(AdicionaArquivo(texto), 0);
    ASSERT_EQ(Comprimir(comprimido, {}), 1);
    dialogos.answers.push_back(comprimido);
    EXPECT_FALSE(Executa([](TFoAssistImportacao *a) {
        // Set before the wizard moves on, because decompression runs inside the step forward. The
        // callback can be called repeatedly: exchange returns false only the first time, so one
        // picture is saved. The lambda is mutable because the flag is its own copy.
        a->AoDescomprimir = [a, gravada = false](int) mutable {
            if (!std::exchange(gravada, true))
                SalvaTela(a, kTela, QStringLiteral("comprimido_3_descompressao"));
        };
        AteODeclarante(a);
        EXPECT_TRUE(a->Comprimido());
        EXPECT_EQ(a->TipoArquivo(), 0);
        EXPECT_EQ(a->ResultadoDescompressao(), 1);
        ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
        // From here on the wizard's file name is the unpacked text, not the archive the user
        // picked. Both paths are normalised, so a difference in separators does not matter.
        EXPECT_EQ(QDir::cleanPath(a->NomeArquivo()),
                  QDir::cleanPath(AppPaths::join(AppPaths::dataDir(), QStringLiteral("declar.txt"))));
        EXPECT_EQ(a->Interface()->DENome->text().toStdString(), "EMPRESA MODELO LTDA");
        SalvaTela(a, kTela, QStringLiteral("comprimido_4_declarante"));
        a->BotaoCancelarOnClick();
    }));
    // The unpacked file remains after the wizard is cancelled; the next user of the data folder
    // will find it there.
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("declar.txt"))));
}

TEST_F(AnosAnterioresTest, ArquivoDeOutroCompressorNaoPodeSerLido)
{
    // Each case: a name with a compressed declaration's extension whose
    // content is not our archive (plain text too: it is never taken as if
    // it had been unpacked).
    const QByteArray texto = testsupport::readBytes(Arquivo(QStringLiteral("declaracao.txt")));
    // If the text could not be read, the two plain text cases would test empty files instead.
    ASSERT_FALSE(texto.isEmpty());
    // The lengths are given explicitly because the first content contains NUL bytes, at which a
    // plain C string would end.
    const std::pair<const char *, QByteArray> casos[] = {
        {"OUTRO.DEC", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8) + QByteArray(64, '\0')},
        {"QUEBRADO.D00", QByteArray("PK\x03\x04", 4) + QByteArray(40, 'x')},
        {"TEXTO.D91", texto},
        {"TEXTO.DEC", texto},
    };
    for (const auto &[nome, bytes] : casos) {
        const QString caminho = programa.dir.file(QLatin1String(nome));
        testsupport::writeBytes(caminho, bytes);
        dialogos.answers.push_back(caminho);
        // The name is converted and captured under an initialiser, since a structured binding
        // cannot be captured directly by a lambda in C++17.
        EXPECT_FALSE(Executa([nome = QString::fromLatin1(nome)](TFoAssistImportacao *a) {
            AteODeclarante(a);
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoErro) << nome.toStdString();
            EXPECT_EQ(a->Interface()->LErro->text().toStdString(),
                      "A declaração não pôde ser importada, pois apresentou problemas na descompactação do "
                      "arquivo gerado.");
            // The error page is an end: OK closes the wizard, and going forward is not possible.
            EXPECT_TRUE(a->BtnOK()->isEnabled());
            EXPECT_FALSE(a->BtnAvancar()->isEnabled());
            // Only OUTRO.DEC begins with O, so the picture is taken once and not for all four
            // cases.
            if (nome.startsWith(u'O'))
                SalvaTela(a, kTela, QStringLiteral("erro_descompressao"));
            a->BtnOKClick();
        })) << nome;
    }
    // Pins the number of the error page, so that renumbering the steps is noticed here.
    EXPECT_EQ(TFoAssistImportacao::PassoErro, 8);
}

// Cancels once at each of five steps and expects the same end each time: the run returns false and
// the catalogue stays empty.
TEST_F(AnosAnterioresTest, CancelarEmCadaPasso)
{
    const QString texto = Arquivo(QStringLiteral("anterior.txt"));
    const QString comprimido = programa.dir.file(QStringLiteral("EMPRESA.DEC"));
    ASSERT_NE(AdicionaArquivo(texto), 0);
    ASSERT_EQ(Comprimir(comprimido, {}), 1);
    // The step at which Cancelar is pressed.
    for (int passo : {TFoAssistImportacao::PassoIntroducao, TFoAssistImportacao::PassoArquivo,
                      TFoAssistImportacao::PassoDescompressao, TFoAssistImportacao::PassoDeclarante,
                      TFoAssistImportacao::PassoPrevia}) {
        // The introduction is cancelled before any file dialog opens. An answer queued for it
        // would stay in the queue and be given to the following run.
        if (passo != TFoAssistImportacao::PassoIntroducao)
            dialogos.answers.push_back(passo == TFoAssistImportacao::PassoDescompressao ? comprimido : texto);
        bool descomprimiu = false;
        EXPECT_FALSE(Executa([passo, &descomprimiu](TFoAssistImportacao *a) {
            // Installed for all steps, so that the text file runs can also prove that
            // decompression never started.
            a->AoDescomprimir = [a, passo, &descomprimiu](int) {
                descomprimiu = true;
                if (passo == TFoAssistImportacao::PassoDescompressao)
                    a->BotaoCancelarOnClick();
            };
            if (passo == TFoAssistImportacao::PassoIntroducao) {
                a->BotaoCancelarOnClick();
                return;
            }
            a->BotaoAvancarOnClick();
            a->BitBtn1Click();
            if (passo == TFoAssistImportacao::PassoArquivo) {
                a->BotaoCancelarOnClick();
                return;
            }
            a->BotaoAvancarOnClick();
            if (passo == TFoAssistImportacao::PassoDescompressao) {
                // Cancelled from inside the decompression: the wizard ends.
                EXPECT_EQ(a->ModalResult(), TAssistenteBase::ResultadoCancela);
                // If the cancel did not take effect, the wizard is closed here; otherwise the
                // modal run would never return and the test would hang.
                if (a->ModalResult() != TAssistenteBase::ResultadoCancela)
                    a->BotaoCancelarOnClick();
                return;
            }
            ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
            if (passo == TFoAssistImportacao::PassoPrevia) {
                // The declarant page does not let go without a year, so one is chosen before
                // moving on to the preview.
                EscolheAno(a, QStringLiteral("2011"));
                a->BotaoAvancarOnClick();
                ASSERT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoPrevia);
                // The import page stands only while the import step runs: shown here for its picture.
                a->MostraPagina(TFoAssistImportacao::PassoImportacao);
                SalvaTela(a, kTela, QStringLiteral("texto_6_importacao"));
            }
            a->BotaoCancelarOnClick();
        })) << passo;
        // Works both ways: the archive must have been decompressed, and the plain text files must
        // not have been.
        EXPECT_EQ(descomprimiu, passo == TFoAssistImportacao::PassoDescompressao) << passo;
    }
    catalogo->Atualizar();
    EXPECT_TRUE(catalogo->Vazia());
}

TEST_F(AnosAnterioresTest, RegrasDoAnoEDaNatureza)
{
    // A declarant record that does not follow the layout: message 295 with the file name.
    const QString invalido = Arquivo(QStringLiteral("invalido.txt"), Poe(Declarante("1", "2"), 24, QStringLiteral("XXXX")));
    dialogos.answers.push_back(invalido);
    EXPECT_FALSE(Executa([](TFoAssistImportacao *a) {
        AteODeclarante(a);
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
        // The wizard still shows the declarant page for an invalid record, but with both forward
        // and OK disabled, so cancelling is the only way out.
        EXPECT_FALSE(a->DeclaranteEncontrado());
        EXPECT_FALSE(a->BtnAvancar()->isEnabled());
        EXPECT_FALSE(a->BtnOK()->isEnabled());
        a->BotaoCancelarOnClick();
    }));
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_TRUE(Mensagens().last().contains(invalido)) << Mensagens().last().toStdString();
    // Without this, the check on the first message of the next run would look at the one about the
    // invalid record.
    programa.dir.messages.clear();

    // A file year outside 2003-2010: a warning with the year, and the
    // calendar year falls back on a year the program serves.
    dialogos.answers.push_back(Arquivo(QStringLiteral("antigo.txt"), Declarante("1", "2", "2001")));
    EXPECT_FALSE(Executa([](TFoAssistImportacao *a) {
        AteODeclarante(a);
        EXPECT_TRUE(a->DeclaranteEncontrado());
        // An unsupported file year is not fatal: the declarant is still read, and the calendar
        // year must be filled with something.
        EXPECT_FALSE(a->Declaracao()->GetAnoCalendario().isEmpty());
        a->BotaoCancelarOnClick();
    }));
    ASSERT_FALSE(Mensagens().isEmpty());
    EXPECT_TRUE(Mensagens().first().contains(QStringLiteral("2001"))) << Mensagens().first().toStdString();
    programa.dir.messages.clear();

    // Without the depositary indicator the question is off with "Não"; an
    // empty name keeps the step (message 49).
    dialogos.answers.push_back(Arquivo(QStringLiteral("semnome.txt"), Declarante("1", "2", "2009", "3", "0", QString())));
    EXPECT_FALSE(Executa([this](TFoAssistImportacao *a) {
        AteODeclarante(a);
        Ui::TFoAssistImportacao *ui = a->Interface();
        EXPECT_TRUE(ui->RbAdNao->isChecked());
        EXPECT_FALSE(ui->RbAdNao->isEnabled());
        // The year is chosen first, because a missing year would keep the step with message 45 and
        // hide the check on the name.
        EscolheAno(a, QStringLiteral("2011"));
        // Messages from loading the file are dropped, so the size check counts only what the step
        // forward produces.
        programa.dir.messages.clear();
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoDeclarante);
        ASSERT_EQ(Mensagens().size(), 1);
        EXPECT_EQ(Mensagens()[0], TErro::FormataMensagem(49, QString()));
        // A name typed in lets the step go.
        ui->DENome->setText(QStringLiteral("OUTRA EMPRESA LTDA"));
        // Setting the text does not leave the field, so the exit handler that takes over the name
        // is called by hand.
        a->DENomeExit();
        if (ui->CbTipoDeclar->currentIndex() < 0) {
            ui->CbTipoDeclar->setCurrentIndex(0);
            a->CbTipoDeclarChange();
        }
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao::PassoPrevia);
        a->BotaoCancelarOnClick();
    }));
}

} // namespace
