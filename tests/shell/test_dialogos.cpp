// The declaration dialogs on a real catalogue: the start dialog's choices,
// the list filters (kept list and message 181 when nothing matches), the new
// declaration's rules (messages by the declarant's kind, event dates, boxes by
// legal nature, refusals), and the faults of the open and delete paths.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ShellTeste.h"
#include "database/IBColecaoZorv.h"
#include "model/Erros.h"
#include "model/Zorv.h"
#include "platform/os/AppPaths.h"
#include "ui/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "VerificaTela.h"
#include "ui/Aparencia.h"
#include "ui/FAguarde.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FInicial.h"
#include "shell/FNovaDeclaracao.h"
#include "ui_FAbreDeclaracao.h"
#include "ui_FExcluiDeclaracao.h"
#include "ui_FInicial.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using shellteste::QuandoAbrir;
using shellteste::SalvaTela;

namespace {

class DialogosTest : public shellteste::CatalogoTeste {
protected:
    void TearDown() override
    {
        FechaAguarde();
        declaracao.reset();
        catalogo.reset();
    }
    void Cria(const QString &niSemDV, const QString &nome, const QString &ano = QStringLiteral("2013"))
    {
        TZorv d;
        d.ValidaESetAnoCalendario(ano);
        d.GetContribuinte()->SetNiSemDV(niSemDV);
        d.GetContribuinte()->Nome().SetTexto(nome);
        d.SelecionaNaturezas();
        d.SetCodigoNatureza(d.GetContribuinte()->Tipo() == TipoNiCpf ? 9 : 0);
        catalogo->NovaDeclaracao(d);
        TColecao::FechaBancoDeclaracao();
    }
    // The new-declaration dialog active, the company's number typed and
    // left with Tab, as a clerk starts it.
    static void DigitaNumero(TFoNovaDeclaracao *nova, const QString &numero = QStringLiteral("11222333000181"))
    {
        auto *ui = nova->Interface();
        nova->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(nova)) << "a window that never became ready";
        ui->edtNI->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(ui->edtNI, numero);
        QTest::keyClick(ui->edtNI, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Changes a catalogue row behind the dialogs' back.
    void Executa(const QString &sql)
    {
        bancos::Executa(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Zorv.FDB")), sql);
    }
    // The event date emptied as the dialog empties it, the cursor on the day.
    static void LimpaData(TuxDBDateTimePicker *campo)
    {
        campo->setFocus();
        campo->ClearDate();
        campo->UpdateDisplayText();
        campo->Model().ForgetTypedDay();
        QTest::keyClick(campo, Qt::Key_Home);
    }
    static void Digita(QLineEdit *edicao, const QString &texto)
    {
        edicao->window()->activateWindow();
        edicao->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(edicao, texto);
    }
    ScriptedMessageService &Mensagens() { return programa.dir.messages; }

    std::unique_ptr<TZorv> declaracao = std::make_unique<TZorv>();
};

TEST_F(DialogosTest, StartDialogWithAnEmptyCatalogueOffersNew)
{
    QuandoAbrir<TFoInicial>([](TFoInicial *inicial) {
        EXPECT_TRUE(inicial->Interface()->RbNova->isChecked());
        EXPECT_FALSE(inicial->Interface()->RbAbrir->isEnabled());
        EXPECT_FALSE(inicial->Interface()->DBGrContribu->isEnabled());
        EXPECT_TRUE(inicial->Interface()->RbImporta->isEnabled());
        SalvaTela(inicial, QStringLiteral("dialogos"), QStringLiteral("inicial_vazio"));
        inicial->reject();
    });
    EXPECT_FALSE(ExecutaInicial(*declaracao, *catalogo));
    EXPECT_EQ(FoInicial(), nullptr);
}

TEST_F(DialogosTest, StartDialogOpensTheChosenDeclaration)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    QuandoAbrir<TFoInicial>([](TFoInicial *inicial) {
        EXPECT_TRUE(inicial->Interface()->RbAbrir->isChecked());
        EXPECT_EQ(inicial->Modelo()->rowCount(), 2);
        SalvaTela(inicial, QStringLiteral("dialogos"), QStringLiteral("inicial"));
        // "new" greys the list, "open" brings it back.
        inicial->Interface()->RbNova->click();
        EXPECT_FALSE(inicial->Interface()->DBGrContribu->isEnabled());
        SalvaTela(inicial, QStringLiteral("dialogos"), QStringLiteral("inicial_nova"));
        inicial->Interface()->RbAbrir->click();
        EXPECT_TRUE(inicial->Interface()->DBGrContribu->isEnabled());
        inicial->SetLinhaAtual(1); // persons (kind 1) come first
        inicial->Confirma();
    });
    ASSERT_TRUE(ExecutaInicial(*declaracao, *catalogo));
    EXPECT_EQ(declaracao->GetContribuinte()->GetNi(), QStringLiteral("11222333000181"));
    EXPECT_EQ(declaracao->Arquivo(), QStringLiteral("ZORV201411222333000181") + QStringLiteral("2013.FDB"));
    ASSERT_NE(FrmAguarde(), nullptr); // the caller removes it once the declaration is open
    FechaAguarde();
}

// The catalogue lists of the three dialogs: the empty area below and beside
// the rows is the list's own background (no title blue), and the name column
// takes the spare width so that the last column ends at the list's right
// edge, at the dialog's first size and once it is widened.
TEST_F(DialogosTest, CatalogueListsFillTheirWidthWithTheNameAndShowTheirBackgroundBelow)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    const auto verifica = [](TDialogoCatalogo *dialogo, const QString &nome) {
        TuxDBGrid *g = dialogo->Grade();
        for (int passo = 0; passo < 2; ++passo) {
            const int ultima = g->ColCount() - 1;
            const QRect celula = g->CellRect(ultima, 1);
            const int borda = celula.left() + g->ColWidths(ultima) + 1;
            EXPECT_NEAR(borda, g->viewport()->size().width(), 1) << qPrintable(nome) << " step " << passo;
            const QImage imagem = g->viewport()->grab().toImage();
            const QColor abaixo = imagem.pixelColor(g->viewport()->size().width() / 2, g->viewport()->size().height() - 4);
            EXPECT_EQ(abaixo, aparencia::Area) << qPrintable(nome) << " step " << passo;
            SalvaTela(dialogo, QStringLiteral("dialogos"), nome + (passo ? QStringLiteral("_larga") : QString()));
            dialogo->resize(dialogo->width() + 200, dialogo->height() + 60);
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
        }
    };
    QuandoAbrir<TFoInicial>([&](TFoInicial *d) {
        verifica(d, QStringLiteral("lista_inicial"));
        d->reject();
    });
    EXPECT_FALSE(ExecutaInicial(*declaracao, *catalogo));
    QuandoAbrir<TFoAbreDeclaracao>([&](TFoAbreDeclaracao *d) {
        verifica(d, QStringLiteral("lista_abrir"));
        d->reject();
    });
    EXPECT_FALSE(ExecutaAbreDeclaracao(*declaracao, *catalogo, QStringLiteral("Abrir declaração")));
    QuandoAbrir<TFoExcluiDeclaracao>([&](TFoExcluiDeclaracao *d) {
        verifica(d, QStringLiteral("lista_excluir"));
        d->reject();
    });
    EXPECT_FALSE(ExecutaExcluiDeclaracao(*catalogo));
}

TEST_F(DialogosTest, StartDialogAnswersFalseWhenTheChosenNumberIsRefused)
{
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    Executa(QStringLiteral("update ZORVS set NR_PF_PJ = '111111111'"));
    QuandoAbrir<TFoInicial>([](TFoInicial *inicial) {
        inicial->SetLinhaAtual(0);
        inicial->Confirma();
    });
    EXPECT_FALSE(ExecutaInicial(*declaracao, *catalogo));
    EXPECT_EQ(FoInicial(), nullptr);
    EXPECT_EQ(FrmAguarde(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(Mensagens().shown.empty());
    EXPECT_EQ(Mensagens().shown.back().caption, QStringLiteral("Erro"));
}

TEST_F(DialogosTest, OpenDialogFiltersAndKeepsTheListWhenNothingMatches)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("445556660001"), QStringLiteral("OUTRA EMPRESA SA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    QuandoAbrir<TFoAbreDeclaracao>([this](TFoAbreDeclaracao *abre) {
        auto *ui = abre->Interface();
        EXPECT_EQ(abre->Modelo()->rowCount(), 3);
        Digita(ui->edtNome, QStringLiteral("empresa"));
        EXPECT_EQ(abre->Modelo()->rowCount(), 1);
        EXPECT_EQ(abre->Modelo()->Campo(0, QStringLiteral("NM_NM_EMPR")).toString(), QStringLiteral("EMPRESA UM LTDA"));
        ui->edtNome->clear();
        Digita(ui->edtCPFCNPJ, QStringLiteral("1x"));
        EXPECT_EQ(ui->edtCPFCNPJ->text(), QStringLiteral("1")); // letters never reach the filter
        EXPECT_EQ(abre->Modelo()->rowCount(), 2);
        Digita(ui->edtCPFCNPJ, QStringLiteral("9"));
        // Nothing begins with 19: the list stays and the user is told.
        EXPECT_EQ(abre->Modelo()->rowCount(), 2);
        EXPECT_FALSE(abre->OkHabilitado());
        EXPECT_EQ(Mensagens().lastText(), QStringLiteral("Não consta declaração para este CPF/CNPJ."));
        SalvaTela(abre, QStringLiteral("dialogos"), QStringLiteral("abrir_filtro"));
        ui->edtCPFCNPJ->clear();
        // A complete CPF with the right check digits keeps the list of its 9 digits.
        Digita(ui->edtCPFCNPJ, QStringLiteral("12345678909"));
        EXPECT_EQ(abre->Modelo()->rowCount(), 1);
        abre->reject();
    });
    EXPECT_FALSE(ExecutaAbreDeclaracao(*declaracao, *catalogo, QStringLiteral("Abrir declaração")));
}

// The open and start dialogs answer Enter and Esc typed in their list as
// typed anywhere else in them: Enter opens the declaration chosen (OK),
// Esc closes the dialog choosing nothing; the delete dialog's Esc too.
TEST_F(DialogosTest, EachCatalogueDialogTakesEnterAndEscInItsList)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    const auto naLista = [](TDialogoCatalogo *dialogo, Qt::Key tecla) {
        dialogo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo)) << "a window that never became ready";
        dialogo->Grade()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), dialogo->Grade());
        dialogo->SetLinhaAtual(1); // persons (kind 1) come first
        QTest::keyClick(QApplication::focusWidget(), tecla);
        QApplication::processEvents();
        // Not answered: the test's own way out, so that it ends.
        if (dialogo->isVisible()) {
            ADD_FAILURE() << "o diálogo continua aberto depois da tecla " << tecla;
            dialogo->reject();
        }
    };
    const struct {
        const char *dialogo;
        Qt::Key tecla;
        bool aberta;
    } casos[] = {{"abrir", Qt::Key_Return, true},  {"abrir", Qt::Key_Escape, false},
                 {"inicial", Qt::Key_Enter, true}, {"inicial", Qt::Key_Escape, false},
                 {"excluir", Qt::Key_Escape, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dialogo);
        SCOPED_TRACE(c.tecla);
        declaracao = std::make_unique<TZorv>();
        bool aberta = false;
        const QString qual = QString::fromLatin1(c.dialogo);
        if (qual == QLatin1String("abrir")) {
            QuandoAbrir<TFoAbreDeclaracao>([&](TFoAbreDeclaracao *d) { naLista(d, c.tecla); });
            aberta = ExecutaAbreDeclaracao(*declaracao, *catalogo, QStringLiteral("Abrir declaração"));
        } else if (qual == QLatin1String("inicial")) {
            QuandoAbrir<TFoInicial>([&](TFoInicial *d) { naLista(d, c.tecla); });
            aberta = ExecutaInicial(*declaracao, *catalogo);
        } else {
            QuandoAbrir<TFoExcluiDeclaracao>([&](TFoExcluiDeclaracao *d) { naLista(d, c.tecla); });
            EXPECT_FALSE(ExecutaExcluiDeclaracao(*catalogo));
        }
        EXPECT_EQ(aberta, c.aberta);
        if (c.aberta) {
            EXPECT_EQ(declaracao->GetContribuinte()->GetNi(), QStringLiteral("11222333000181"));
        }
        FechaAguarde();
        TColecao::FechaBancoDeclaracao();
    }
    EXPECT_TRUE(Mensagens().shown.empty()) << qPrintable(Mensagens().lastText());
}

TEST_F(DialogosTest, OpenDialogShowsARefusedNumberAndStaysOpen)
{
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    Executa(QStringLiteral("update ZORVS set NR_PF_PJ = '111111111'"));
    QuandoAbrir<TFoAbreDeclaracao>([this](TFoAbreDeclaracao *abre) {
        abre->SetLinhaAtual(0);
        Protegido([&] { abre->Confirma(); });
        EXPECT_TRUE(abre->isVisible());
        EXPECT_EQ(FrmAguarde(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Mensagens().shown.size(), 1u);
        abre->reject();
    });
    EXPECT_FALSE(ExecutaAbreDeclaracao(*declaracao, *catalogo, QStringLiteral("Abrir declaração")));
}

TEST_F(DialogosTest, DeleteDialogReportsARefusedRowAndDeletesTheOthers)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    Cria(QStringLiteral("987654321"), QStringLiteral("MARIA SOUZA"));
    Executa(QStringLiteral("update ZORVS set NR_PF_PJ = '111111111' where NR_PF_PJ = '123456789'"));
    QuandoAbrir<TFoExcluiDeclaracao>([](TFoExcluiDeclaracao *exclui) {
        for (int linha = 0; linha < 3; ++linha)
            exclui->Marca(linha);
        EXPECT_EQ(exclui->LinhasMarcadas(), (QList<int>{0, 1, 2}));
        SalvaTela(exclui, QStringLiteral("dialogos"), QStringLiteral("excluir_marcadas"));
        Protegido([&] { exclui->Confirma(); });
    });
    Mensagens().answers = {MessageService::Yes};
    EXPECT_TRUE(ExecutaExcluiDeclaracao(*catalogo));
    ASSERT_GE(Mensagens().shown.size(), 2u);
    EXPECT_EQ(Mensagens().shown[0].text, QStringLiteral("Deseja excluir as 3 declarações?"));
    EXPECT_EQ(Mensagens().shown[1].caption, QStringLiteral("Erro")); // the refused number
    // The two valid ones are gone, row and file; the refused one stays.
    EXPECT_EQ(catalogo->Recontar(), 1);
    EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014112223330001812013.FDB"))));
}

TEST_F(DialogosTest, DeleteDialogNoAnswerDeletesNothingAndFiltersClearTheTicks)
{
    Cria(QStringLiteral("112223330001"), QStringLiteral("EMPRESA UM LTDA"));
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    QuandoAbrir<TFoExcluiDeclaracao>([this](TFoExcluiDeclaracao *exclui) {
        exclui->Marca(0);
        EXPECT_TRUE(exclui->OkHabilitado());
        Digita(exclui->Interface()->edtNome, QStringLiteral("J"));
        EXPECT_TRUE(exclui->LinhasMarcadas().isEmpty());
        EXPECT_FALSE(exclui->OkHabilitado());
        exclui->Marca(0);
        Protegido([&] { exclui->Confirma(); });
    });
    Mensagens().answers = {MessageService::No};
    EXPECT_FALSE(ExecutaExcluiDeclaracao(*catalogo));
    EXPECT_EQ(catalogo->Recontar(), 2);
}

// The new-declaration dialog opened for one kind of declarant, with a script.
void Nova(TZorv &d, TColecaoZorv &c, bool pessoaFisica, std::function<void(TFoNovaDeclaracao *)> script, bool *resultado = nullptr)
{
    QuandoAbrir<TfrmTipoDeclarante>([pessoaFisica, script](TfrmTipoDeclarante *tipo) {
        (pessoaFisica ? tipo->Interface()->rbPF : tipo->Interface()->rbPJ)->setChecked(true);
        QuandoAbrir<TFoNovaDeclaracao>([script](TFoNovaDeclaracao *nova) {
            script(nova);
            if (nova->isVisible())
                nova->reject();
        });
        tipo->accept();
    });
    const bool ok = ExecutaNovaDeclaracao(d, c);
    if (resultado)
        *resultado = ok;
}

TEST_F(DialogosTest, NewDialogPickerCancelledEndsAtOnce)
{
    QuandoAbrir<TfrmTipoDeclarante>([](TfrmTipoDeclarante *tipo) {
        SalvaTela(tipo, QStringLiteral("dialogos"), QStringLiteral("tipo_declarante"));
        tipo->reject();
    });
    EXPECT_FALSE(ExecutaNovaDeclaracao(*declaracao, *catalogo));
    EXPECT_EQ(FoNovaDeclaracao(), nullptr);
}

TEST_F(DialogosTest, NewDialogYear2014MessageFollowsTheDeclarantsKind)
{
    const struct {
        bool pessoaFisica;
        const char *numero;
        int codigo;
    } casos[] = {{true, "12345678909", 142}, {false, "11222333000181", 29}, {false, "123", 29}};
    for (const auto &caso : casos) {
        Mensagens().clear();
        Nova(*declaracao, *catalogo, caso.pessoaFisica, [&](TFoNovaDeclaracao *nova) {
            nova->Interface()->edtNI->setText(QString::fromLatin1(caso.numero));
            nova->Interface()->CbAnoRet->setCurrentText(QStringLiteral("2014"));
            EXPECT_TRUE(nova->Interface()->rbRbSimEncerramento->isChecked());
            EXPECT_FALSE(nova->Interface()->rbRbNaoEncerramento->isEnabled());
            EXPECT_TRUE(nova->Interface()->edtDataEvento->isEnabled());
        });
        ASSERT_FALSE(Mensagens().shown.empty()) << caso.numero;
        EXPECT_EQ(Mensagens().shown[0].text, TErro::FormataMensagem(caso.codigo, QStringLiteral("2014"))) << caso.numero;
        EXPECT_EQ(Mensagens().shown[0].caption, QStringLiteral("Nova declaração"));
    }
}

TEST_F(DialogosTest, NewDialogEventDateTakes2014AndAnInvalidOneIsEmpty)
{
    Nova(*declaracao, *catalogo, false, [&](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        ui->rbRbSimEncerramento->setEnabled(true);
        ui->rbRbSimEncerramento->click();
        EXPECT_EQ(ui->CbAnoRet->currentText(), QStringLiteral("2014"));
        // The keys reach the field with or without the keyboard's focus on
        // it (a dialog not yet active on a slow machine): the same answers.
        const struct {
            const char *digitado;
            const char *mostrado;
            const char *guardado;
        } casos[] = {
            {"15032013", "15/03/2014", "15/03/2014"}, // another year takes 2014
            {"31022014", "28/02/2014", ""},           // the picker's last day of February is no date typed
            {"450", "04/05/0", ""},                   // 45 is no day: 4 May, its year still being typed
        };
        for (const bool comFoco : {true, false}) {
            for (const auto &caso : casos) {
                LimpaData(ui->edtDataEvento);
                if (!comFoco) {
                    ui->edtDataEvento->clearFocus();
                    ASSERT_FALSE(ui->edtDataEvento->hasFocus());
                }
                QTest::keyClicks(ui->edtDataEvento, QString::fromLatin1(caso.digitado));
                EXPECT_EQ(ui->edtDataEvento->text(), QString::fromLatin1(caso.mostrado)) << caso.digitado << comFoco;
                EXPECT_EQ(declaracao->GetDataEvento(), QString::fromLatin1(caso.guardado)) << caso.digitado << comFoco;
            }
        }
        // Não empties the date and goes back to 2013.
        ui->rbRbNaoEncerramento->setEnabled(true);
        ui->rbRbNaoEncerramento->click();
        EXPECT_TRUE(ui->edtDataEvento->text().remove(QLatin1Char('/')).isEmpty());
        EXPECT_EQ(ui->CbAnoRet->currentText(), QStringLiteral("2013"));
    });
}

// Esc closes the dialog as Cancelar does, from whichever field has the
// keyboard and whatever was typed in it: nothing is created, no message.
TEST_F(DialogosTest, NewDialogEscClosesItFromEveryField)
{
    const struct {
        const char *campo;
        const char *digitado;
    } casos[] = {
        {"edtNI", "112223"},
        {"DeNome", "EMPRESA ESC"},
        {"edtDataEvento", "1503"},
        {"CbAnoRet", ""},
    };
    for (const auto &caso : casos) {
        bool criada = true;
        bool fechouComEsc = false;
        Nova(
            *declaracao, *catalogo, false,
            [&](TFoNovaDeclaracao *nova) {
                auto *ui = nova->Interface();
                const bool numero = QLatin1String(caso.campo) == QLatin1String("edtNI");
                if (!numero)
                    DigitaNumero(nova);
                if (QLatin1String(caso.campo) == QLatin1String("edtDataEvento")) {
                    ui->rbRbSimEncerramento->setEnabled(true);
                    ui->rbRbSimEncerramento->click();
                    LimpaData(ui->edtDataEvento);
                }
                Mensagens().clear();
                nova->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(nova));
                auto *campo = nova->findChild<QWidget *>(QLatin1String(caso.campo));
                ASSERT_NE(campo, nullptr);
                campo->setFocus();
                QApplication::processEvents();
                ASSERT_TRUE(campo->hasFocus()) << caso.campo;
                QTest::keyClicks(campo, QString::fromLatin1(caso.digitado));
                QTest::keyClick(campo, Qt::Key_Escape);
                QApplication::processEvents();
                fechouComEsc = !nova->isVisible();
            },
            &criada);
        EXPECT_TRUE(fechouComEsc) << caso.campo;
        EXPECT_FALSE(criada) << caso.campo;
        EXPECT_TRUE(Mensagens().shown.empty()) << caso.campo << ": " << qPrintable(Mensagens().lastText());
    }
    EXPECT_TRUE(catalogo->Vazia());
}

// An impossible date (31/02) is not taken as no date: leaving the field, or
// OK, refuses it with the date message, brings back the date held before and
// keeps the focus in the field.
TEST_F(DialogosTest, NewDialogRefusesAnImpossibleEventDate)
{
    Nova(*declaracao, *catalogo, false, [&](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        // The focus moves below are the clerk's, in the dialog that has the
        // keyboard: a window not yet active (a loaded machine activates it
        // late) gets no focus events, and no field's exit check would run.
        nova->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(nova)) << "a window that never became ready";
        ui->edtNI->setText(QStringLiteral("11222333000181"));
        // The name as typed and left: stored in its object, which the bound field shows.
        declaracao->GetContribuinte()->Nome().SetTexto(QStringLiteral("EMPRESA UM LTDA"));
        EXPECT_EQ(ui->DeNome->text(), QStringLiteral("EMPRESA UM LTDA"));
        nova->SelecionaNatureza(0);
        ui->rbRbSimEncerramento->setEnabled(true);
        ui->rbRbSimEncerramento->click();
        Mensagens().clear(); // the message of the year 2014
        LimpaData(ui->edtDataEvento);
        QTest::keyClicks(ui->edtDataEvento, QStringLiteral("15032014"));
        ui->DeNome->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(Mensagens().shown.empty());
        LimpaData(ui->edtDataEvento);
        QTest::keyClicks(ui->edtDataEvento, QStringLiteral("31022014"));
        ui->DeNome->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(Mensagens().shown.size(), 1u) << Mensagens().shown[0].text.toStdString();
        EXPECT_EQ(Mensagens().shown[0].text, TErro::FormataMensagem(251, QStringLiteral("31/02/2014")));
        EXPECT_EQ(ui->edtDataEvento->text(), QStringLiteral("15/03/2014"));
        EXPECT_EQ(declaracao->GetDataEvento(), QStringLiteral("15/03/2014"));
        EXPECT_TRUE(ui->edtDataEvento->hasFocus());
        SalvaTela(nova, QStringLiteral("dialogos"), QStringLiteral("nova_data_impossivel"));

        // Typed again and OK pressed at once: refused the same way, nothing created.
        Mensagens().clear();
        LimpaData(ui->edtDataEvento);
        QTest::keyClicks(ui->edtDataEvento, QStringLiteral("30022014"));
        nova->BbOkClick();
        ASSERT_FALSE(Mensagens().shown.empty());
        EXPECT_EQ(Mensagens().shown[0].text, TErro::FormataMensagem(251, QStringLiteral("30/02/2014")));
        EXPECT_TRUE(nova->isVisible());
        nova->reject();
    });
}

TEST_F(DialogosTest, NewDialogBoxesFollowTheLegalNatureAndThePersonsRules)
{
    Nova(*declaracao, *catalogo, false, [](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        EXPECT_FALSE(ui->pnlFC->isVisibleTo(nova));
        nova->SelecionaNatureza(0);
        EXPECT_TRUE(ui->pnlCopa->isVisibleTo(nova));
        ui->chkFC->setChecked(true);
        ui->chkCopa->setChecked(true);
        ui->edtNI->setText(QStringLiteral("11222333000181"));
        ui->DeNome->setText(QStringLiteral("EMPRESA UM LTDA"));
        SalvaTela(nova, QStringLiteral("dialogos"), QStringLiteral("nova_empresa"));
        nova->SelecionaNatureza(1);
        EXPECT_FALSE(ui->pnlFC->isVisibleTo(nova));
        EXPECT_FALSE(ui->chkFC->isChecked());
        EXPECT_FALSE(ui->chkCopa->isChecked());
        EXPECT_TRUE(ui->pnlRemessa->isVisibleTo(nova));
    });
    Nova(*declaracao, *catalogo, true, [](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        EXPECT_EQ(ui->lblNI->text(), QStringLiteral("CPF"));
        EXPECT_FALSE(ui->chkPlanoSaude->isEnabled());
        ui->chkServicoNotarial->click();
        EXPECT_TRUE(ui->chkPlanoSaude->isEnabled());
        ui->chkPlanoSaude->setChecked(true);
        ui->chkServicoNotarial->click();
        EXPECT_FALSE(ui->chkPlanoSaude->isEnabled());
        EXPECT_FALSE(ui->chkPlanoSaude->isChecked());
        SalvaTela(nova, QStringLiteral("dialogos"), QStringLiteral("nova_pessoa"));
    });
}

// The dialog grows when the indicators of a legal nature appear, and stays
// centred where it opened, with every control shown.
TEST_F(DialogosTest, NewDialogStaysCentredWhenItsIndicatorsAppear)
{
    Nova(*declaracao, *catalogo, false, [](TFoNovaDeclaracao *nova) {
        QApplication::processEvents();
        const QPoint centro = nova->frameGeometry().center();
        const QSize antes = nova->size();
        nova->SelecionaNatureza(0);
        QApplication::processEvents();
        EXPECT_GT(nova->height(), antes.height());
        EXPECT_LE((nova->frameGeometry().center() - centro).manhattanLength(), 4)
            << centro.x() << ',' << centro.y() << " -> " << nova->frameGeometry().center().x() << ','
            << nova->frameGeometry().center().y();
        EXPECT_EQ(verificatela::VerificaTela(nova).join(QLatin1Char('\n')).toStdString(), "");
        SalvaTela(nova, QStringLiteral("dialogos"), QStringLiteral("nova_empresa_indicadores"));
    });
    Nova(*declaracao, *catalogo, true, [](TFoNovaDeclaracao *nova) {
        QApplication::processEvents();
        EXPECT_EQ(verificatela::VerificaTela(nova).join(QLatin1Char('\n')).toStdString(), "");
    });
}

TEST_F(DialogosTest, NewDialogRefusesWhatIsWrongAndStaysOpen)
{
    Cria(QStringLiteral("123456789"), QStringLiteral("JOSE DA SILVA"));
    Nova(*declaracao, *catalogo, true, [this](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        // An invalid number: its error, and the focus stays.
        ui->edtNI->setText(QStringLiteral("12345678900"));
        EXPECT_FALSE(nova->edtNIExit(ui->edtNI));
        EXPECT_EQ(Mensagens().shown.back().caption, QStringLiteral("Erro"));
        // Empty: message 269 for a person.
        ui->edtNI->clear();
        EXPECT_FALSE(nova->edtNIExit(ui->edtNI));
        EXPECT_EQ(Mensagens().shown.back().text, TErro::FormataMensagem(269, QString()));
        // The declaration exists already: message 47, nothing created.
        ui->edtNI->setText(QStringLiteral("12345678909"));
        ui->DeNome->setText(QStringLiteral("JOSE DA SILVA"));
        ui->bbOK->setFocus();
        Protegido([&] { nova->BbOkClick(); });
        EXPECT_TRUE(nova->isVisible());
        EXPECT_EQ(Mensagens().shown.back().text,
                  TErro::FormataMensagem(47, QStringLiteral("123.456.789-09;2013")));
        // Não to the confirmation leaves everything entered.
        ui->edtNI->setText(QStringLiteral("98765432100"));
        Mensagens().answers = {MessageService::No};
        Protegido([&] { nova->BbOkClick(); });
        EXPECT_TRUE(nova->isVisible());
        EXPECT_EQ(ui->DeNome->text(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_EQ(Mensagens().shown.back().caption, QStringLiteral("Criar nova Zorv"));
    });
    EXPECT_EQ(catalogo->Recontar(), 1);
}

// The dialog typed through as a user does: number, name (stored in the
// declarant's name as the field is left), the legal nature chosen in its list
// by keys, Enter to create; the suite's controls carry each step.
TEST_F(DialogosTest, NewDialogTypedWithTheKeyboard)
{
    bool criada = false;
    Mensagens().answers = {MessageService::Yes};
    Nova(
        *declaracao, *catalogo, false,
        [&](TFoNovaDeclaracao *nova) {
            auto *ui = nova->Interface();
            DigitaNumero(nova);
            EXPECT_EQ(QApplication::focusWidget(), ui->CbAnoRet);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), ui->DeNome);
            QTest::keyClicks(ui->DeNome, QStringLiteral("EMPRESA DO TECLADO LTDA"));
            // Enter in the name goes on to the legal nature (leaving the
            // name stores it), not to the special-situation radios.
            QTest::keyClick(ui->DeNome, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), ui->cbbCbTipoDeclarante);
            EXPECT_EQ(declaracao->GetContribuinte()->Nome().GetTexto(), QStringLiteral("EMPRESA DO TECLADO LTDA"));
            EXPECT_EQ(nova->Natureza(), -1);
            EXPECT_FALSE(ui->bbOK->isEnabled());
            // Enter with no nature chosen says so and stays.
            Mensagens().clear();
            QTest::keyClick(ui->cbbCbTipoDeclarante, Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_FALSE(Mensagens().shown.empty());
            EXPECT_EQ(Mensagens().lastText(), QStringLiteral("Informe natureza do declarante."));
            EXPECT_EQ(QApplication::focusWidget(), ui->cbbCbTipoDeclarante);
            // The list opens on its first line; Enter takes it and closes it.
            Mensagens().clear();
            QTest::keyClick(ui->cbbCbTipoDeclarante, Qt::Key_Down, Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_TRUE(ui->cbbCbTipoDeclarante->view()->isVisible());
            // As the window system hands Enter on: the open list takes it at
            // the shortcut stage and closes, then the press reaches the combo.
            QKeyEvent sobrepoe(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
            sobrepoe.setTimestamp(4242);
            QApplication::sendEvent(ui->cbbCbTipoDeclarante->view(), &sobrepoe);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            enter.setTimestamp(4242);
            QApplication::sendEvent(ui->cbbCbTipoDeclarante, &enter);
            QApplication::processEvents();
            EXPECT_EQ(nova->Natureza(), 0);
            EXPECT_TRUE(ui->pnlCopa->isVisibleTo(nova));
            EXPECT_TRUE(ui->bbOK->isEnabled());
            EXPECT_FALSE(ui->cbbCbTipoDeclarante->IsDroppedDown());
            // Enter in the chosen nature goes on to the flags, which can
            // still be ticked: nothing is created yet.
            ASSERT_EQ(QApplication::focusWidget(), ui->cbbCbTipoDeclarante);
            QTest::keyClick(ui->cbbCbTipoDeclarante, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(Mensagens().shown.empty()) << qPrintable(Mensagens().lastText());
            QWidget *flag = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QCheckBox *>(flag)) << qPrintable(flag ? flag->objectName() : QString());
            QTest::keyClick(flag, Qt::Key_Space);
            EXPECT_TRUE(qobject_cast<QCheckBox *>(flag)->isChecked());
            SalvaTela(nova, QStringLiteral("dialogos"), QStringLiteral("nova_teclado"));
            Mensagens().answers = {MessageService::Yes};
            Protegido([&] { nova->BbOkClick(); });
        },
        &criada);
    EXPECT_TRUE(criada) << qPrintable(Mensagens().lastText());
    EXPECT_EQ(catalogo->Recontar(), 1);
    EXPECT_EQ(declaracao->GetContribuinte()->Nome().GetTexto(), QStringLiteral("EMPRESA DO TECLADO LTDA"));
    EXPECT_EQ(declaracao->GetCodigoNatureza(), 0);
    FechaAguarde();
}

// The special situation follows the year and holds no keyboard: Tab from the
// name goes past its buttons to the next control that takes keys (the event
// type when the year is 2014, the notary's box for a person of 2013, the
// legal nature for a company), Shift+Tab from there back to the name; and a
// person's event type and date typed ahead right after that Tab land in
// their fields.
TEST_F(DialogosTest, NewDialogTabFromTheNameGoesPastTheSituationButtons)
{
    const struct {
        bool pessoa;
        bool extincao;
        const char *depois; // the control Tab from the name reaches
        bool volta;         // Shift+Tab from it goes back to the name
    } casos[] = {{true, false, "chkServicoNotarial", true},
                 {true, true, "cbbCbTipoEvento", true},
                 {false, false, "cbbCbTipoDeclarante", false},
                 {false, true, "edtDataEvento", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.pessoa ? "pessoa " : "empresa ") + (caso.extincao ? "2014" : "2013"));
        Mensagens().clear();
        Nova(*declaracao, *catalogo, caso.pessoa, [&](TFoNovaDeclaracao *nova) {
            auto *ui = nova->Interface();
            DigitaNumero(nova, caso.pessoa ? QStringLiteral("12345678909") : QStringLiteral("11222333000181"));
            if (caso.extincao)
                ui->CbAnoRet->setCurrentText(QStringLiteral("2014"));
            ASSERT_EQ(ui->rbRbSimEncerramento->isChecked(), caso.extincao);
            Digita(ui->DeNome, QStringLiteral("NOME DO TECLADO"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget *foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->objectName().toStdString(), caso.depois);
            if (!caso.volta)
                return;
            QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), ui->DeNome);
            if (!caso.pessoa || !caso.extincao)
                return;
            // Typed ahead: the name's Tab, the event type's line, Tab, the date.
            for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab})
                QTest::keyClick(QApplication::focusWidget(), tecla);
            for (const QChar c : QStringLiteral("15032014"))
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
            EXPECT_EQ(ui->cbbCbTipoEvento->currentText(), QStringLiteral("Encerramento de Espólio"));
            EXPECT_EQ(declaracao->GetDataEvento(), QStringLiteral("15/03/2014"));
        });
    }
}

TEST(Colecao, AnEmptyFileNameIsAClearErrorAndNotTheEndOfTheProgram)
{
    shellteste::ProgramaComBancos programa;
    ASSERT_TRUE(programa.ok);
    TColecaoZorv catalogo;
    try {
        catalogo.AbrirBancoDeclaracao(QString(), false);
        FAIL() << "an empty file name was attached";
    } catch (const EColecaoError &e) {
        EXPECT_EQ(e.Codigo(), 121);
    }
    EXPECT_FALSE(programa.dir.fatal.called());
    EXPECT_FALSE(FalhaBancoDeclaracao);
}

} // namespace

namespace {

// The year list follows the number in tab order: a name typed there by
// mistake, spaces included, selects no year, raises no message and does not
// drop the list down; the year stays.
TEST_F(DialogosTest, NewDialogNameTypedInTheYearListKeepsTheYearQuietly)
{
    Nova(*declaracao, *catalogo, false, [&](TFoNovaDeclaracao *nova) {
        auto *ui = nova->Interface();
        DigitaNumero(nova);
        ASSERT_EQ(QApplication::focusWidget(), ui->CbAnoRet);
        Mensagens().clear();
        for (QChar c : QStringLiteral("EMPRESA UM")) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
        EXPECT_TRUE(Mensagens().shown.empty()) << qPrintable(Mensagens().lastText());
        EXPECT_EQ(ui->CbAnoRet->currentText(), QStringLiteral("2013"));
        EXPECT_FALSE(ui->CbAnoRet->view()->isVisible());
    });
}
} // namespace
