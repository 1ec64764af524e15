// Every screen fits: each entry page of the tree, shown in the main window at
// the program's minimum window size and at the client area of a maximised
// window on a 1366x768 screen, shows each of its controls whole (or scrolls
// to it), each group with its children, each grid with its rows and totals
// line or a scroll bar.
#include <functional>
#include <string>
#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "JanelasDoPrincipal.h"
#include "ShellTeste.h"
#include "SqlTeste.h"
#include "VerificaTela.h"
#include "entry/FDeclaracao.h"
#include "entry/FBeneficiariosZorv.h"
#include "ui_FBeneficiariosZorv.h"
#include "model/Contribuinte.h"
#include "model/RegistroAns.h"
#include "model/Responsavel.h"
#include "model/Zorv.h"
#include "entry/FCalculaResumo.h"
#include "delivery/gui/FPendencias.h"
#include "entry/FPesquisar.h"
#include "entry/FPesquisarZorv.h"
#include "controlsuite/uxClientDataSet.h"
#include "controlsuite/Uxdbgrid.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FPesquisarFundo.h"
#include "entry/FPesquisarRra.h"
#include "entry/FPesquisarProcesso.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FRelFonteBeneficiario.h"
#include "shell/AssistAlteracao.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FoRepararBanco.h"
#include "shell/FAssistCopSeg.h"
#include "shell/FAssistRestCopSeg.h"
#include "shell/FCalcula.h"
#include "shell/FConfiguraImpressora.h"
#include "shell/FCopSegAuto.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FInicial.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FNovidade.h"
#include "shell/Sobreu.h"
#include "ui/AssistenteNovo.h"
#include "ui/Centraliza.h"
#include "platform/ui/gui/Acelerador.h"
#include "ui/ZorvGridMeses.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "platform/report/gui/FPreview.h"
#include "validador/gui/FAssistImportacao.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FPesquisarZorv.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// A maximised window on a 1366x768 screen keeps a title bar's height less.
const QSize kTela1366(1366, 738);

class TelasCabemTest : public JanelaPrincipalTeste {
protected:
    // A company declaration with every optional page on and every node of the
    // tree shown.
    void AbreTudo(QSize tamanho)
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        comRemessa = true;
        AbreNovaDeclaracao(tamanho, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        // A telephone of nine digits: the number field shows it with its dash.
        TFone &fone = janela->DeclaracaoAtual()->GetResponsavel()->Fone();
        fone.DDD().AtribuiDDD(QStringLiteral("61"));
        fone.Numero().AtribuiNumero(QStringLiteral("933221100"));
        MostraTodosOsNos();
    }


    // A process of the court at `tribunal` (its place in the list: federal,
    // labour, state) typed on the court page from its number on, with its
    // lawyer and one beneficiary; ends in the beneficiary's code.
    void DigitaProcesso(const QString &processo, int tribunal, const QString &beneficiario, const QString &nome)
    {
        Ui::TFrBeneficiarios *u = janela->Declaracao()->FrBeneficiariosAdv()->Interface();
        ASSERT_EQ(Foco(), u->DeNrProcesso);
        Digita(processo);
        ASSERT_EQ(Foco(), u->cmbTipoProcesso) << qPrintable(dir.messages.lastText());
        for (int i = 0; i < tribunal; ++i)
            Tecla(Qt::Key_Down);
        dir.messages.answers = {MessageService::Ok};
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), u->DeCpfCnpjAdvogado) << qPrintable(dir.messages.lastText());
        Digita(kCaio);
        Digita(QStringLiteral("ADVOGADO UM"));
        ASSERT_EQ(Foco(), u->DeCpfCnpjBenef) << qPrintable(dir.messages.lastText());
        Digita(beneficiario);
        dir.messages.answers = {MessageService::Ok};
        Digita(nome);
    }


    // Where a page scrolls down only (`deLado` off), the page itself is no
    // wider than its view: a clerk reads a line of fields without scrolling
    // back and forth.
    QString MaisLargaQueAVista() const
    {
        QScrollArea *rolagem = janela->Declaracao()->Rolagem();
        const int sobra = rolagem->widget()->width() - rolagem->viewport()->width();
        if (sobra <= 0)
            return {};
        return QStringLiteral("página mais larga que a vista (%1 pixels além, %2 de largura mínima)")
            .arg(sobra)
            .arg(janela->Declaracao()->PgDeclaracao()->currentWidget()->minimumSizeHint().width());
    }

    // The faults of every page at the window's size; the pictures kept.
    // `deLado`: a page may scroll sideways (the smallest screen's);
    // `naBorda`: a value cut by the edge of the page's view counts.
    QStringList VerificaPaginas(const QString &tamanho, bool deLado = true, bool naBorda = true)
    {
        QStringList falhas;
        for (int codigo : CodigosDasPaginas()) {
            // A page shown may hide the nodes of what its record lacks.
            MostraTodosOsNos();
            dir.messages.answers = {MessageService::Ok};
            AbreNo(codigo);
            dir.messages.clear();
            Processa();
            SalvaTela(janela.get(), QStringLiteral("telas_cabem"), tamanho + QLatin1Char('_') + QString::number(codigo));
            for (const QString &f : verificatela::VerificaTela(janela.get(), deLado, naBorda))
                falhas << QString::number(codigo) + QStringLiteral(": ") + f;
            if (const QString f = MaisLargaQueAVista(); !deLado && !f.isEmpty())
                falhas << QString::number(codigo) + QStringLiteral(": ") + f;
        }
        // The summary has no node: its tab leads there.
        janela->Declaracao()->MudaPagina(janela->Declaracao()->TsResumo());
        Processa();
        SalvaTela(janela.get(), QStringLiteral("telas_cabem"), tamanho + QStringLiteral("_resumo"));
        for (const QString &f : verificatela::VerificaTela(janela.get(), deLado, naBorda))
            falhas << QStringLiteral("resumo: ") + f;
        return falhas;
    }
};

// The client area the main window has on each screen a clerk may have: a
// maximised window on 1366x768 (a title bar less), and on 1024x700 and
// 800x600 the whole free area less the window manager's frame (a title bar
// and borders): the placement lowers the window's minimum to it.
const QSize kCliente1024(1016, 668);
const QSize kCliente800(792, 568);

// From 1024x700 up a page scrolls down only, and every value its fields and
// grids show (each amount field at its longest value) is seen whole.
TEST_F(TelasCabemTest, EveryEntryPageFitsAndShowsItsValuesWholeOnEveryScreen)
{
    AbreTudo(kTela1366);
    ASSERT_GE(CodigosDasPaginas().size(), 30);
    for (const QSize &cliente : {kTela1366, kCliente1024}) {
        janela->resize(cliente);
        Processa();
        ASSERT_EQ(janela->size(), cliente);
        EXPECT_EQ(VerificaPaginas(QStringLiteral("%1x%2").arg(cliente.width()).arg(cliente.height()), false)
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "");
    }
}

// On 800x600 and at the program's minimum window size (what the window
// manager lets a clerk make) a page may scroll sideways; each control is
// whole where scrolling brings it.
TEST_F(TelasCabemTest, EveryEntryPageFitsTheSmallestScreen)
{
    AbreTudo(kCliente1024);
    janela->setMinimumSize(janela->minimumSize().boundedTo(kCliente800));
    janela->resize(kCliente800);
    Processa();
    ASSERT_EQ(janela->size(), kCliente800);
    EXPECT_EQ(VerificaPaginas(QStringLiteral("792x568"), true, false).join(QLatin1Char('\n')).toStdString(), "");
    janela->setMinimumSize(800, 600);
    janela->resize(janela->minimumSize());
    Processa();
    EXPECT_EQ(VerificaPaginas(QStringLiteral("minimo"), true, false).join(QLatin1Char('\n')).toStdString(), "");
}

// On 800x600 the pages show their values whole too, and none scrolls
// sideways: the tree gives way to the page's width, the health plan puts the
// dependant's relation and amount on a second line (on one line the holder's
// amount lay across the edge of the page's view), the declarant's long labels
// and a long page title wrap.
TEST_F(TelasCabemTest, EveryEntryPageShowsItsValuesWholeOnTheSmallestScreen)
{
    AbreTudo(kCliente1024);
    janela->setMinimumSize(janela->minimumSize().boundedTo(kCliente800));
    janela->resize(kCliente800);
    Processa();
    EXPECT_EQ(VerificaPaginas(QStringLiteral("792x568_valores"), false).join(QLatin1Char('\n')).toStdString(), "");
}

// A name longer than its field is read from its start once the clerk has
// left the field: the declarant's name left with Tab and then loaded anew
// from elsewhere, and, typed and left with Tab, a company's name and street
// on payments abroad and the health-plan operator's name. Only the field being typed in scrolls
// to its caret.
TEST_F(TelasCabemTest, ALongFreeTextShowsItsStartOnceLeftOrLoaded)
{
    const QString nome = QStringLiteral("EMPRESA BRASILEIRA DE TRANSPORTES INTERNACIONAIS DO SUL LTDA");
    ASSERT_EQ(nome.size(), 60);
    comRemessa = true;
    AbreNovaDeclaracao(kCliente1024, false, false, 0, QString(), nome);
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    MostraTodosOsNos();
    janela->setMinimumSize(janela->minimumSize().boundedTo(kCliente800));
    janela->resize(kCliente800);
    Processa();
    const auto campo = [&](const char *nomeCampo) {
        return janela->Declaracao()->PgDeclaracao()->currentWidget()->findChild<QLineEdit *>(
            QString::fromLatin1(nomeCampo));
    };
    // What the page asks for before the field, chosen and typed as a clerk does.
    const auto escolhe = [&](const char *nomeLista, const QString &texto) {
        auto *lista = janela->Declaracao()->PgDeclaracao()->currentWidget()->findChild<QComboBox *>(
            QString::fromLatin1(nomeLista));
        ASSERT_NE(lista, nullptr);
        lista->setFocus();
        Processa();
        ASSERT_GE(lista->findText(texto), 0) << qPrintable(texto);
        lista->setCurrentIndex(lista->findText(texto));
        Processa();
        Tecla(Qt::Key_Tab);
    };
    const auto digita = [&](const char *nomeCampo, const QString &texto) {
        campo(nomeCampo)->setFocus();
        Processa();
        ASSERT_EQ(Foco(), campo(nomeCampo)) << qPrintable(dir.messages.lastText());
        Digita(texto);
    };
    const auto beneficiarioNoExterior = [&] {
        escolhe("cbbInTipoBeneficiario", QStringLiteral("Pessoa Jurídica"));
        escolhe("cbbCdPais", QStringLiteral("Alemanha"));
        digita("edtNIF", QStringLiteral("DE1"));
    };
    const auto operadora = [&] {
        digita("edtCNPJOperadora", QStringLiteral("11444777000161"));
        digita("edtRegistroANS", QStringLiteral("12345") + TRegistroAns::CalculaDigito(QStringLiteral("12345")));
    };
    const struct {
        int no;
        std::function<void()> antes;
        const char *campo;
        bool digitado;
    } casos[] = {
        {101, [] {}, "DeNome", false},
        {800, operadora, "edtNomeOperadora", true},
        // Last: the beneficiary abroad is left incomplete.
        {600, beneficiarioNoExterior, "edtNome", true},
        {600, [] {}, "edtLogradouro", true},
    };
    QStringList falhas;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.campo);
        // A page shown may hide the nodes of what its record lacks.
        MostraTodosOsNos();
        dir.messages.answers = {MessageService::Ok};
        AbreNo(caso.no);
        QLineEdit *alvo = campo(caso.campo);
        ASSERT_NE(alvo, nullptr);
        caso.antes();
        if (HasFatalFailure())
            return;
        QString esperado = nome.left(alvo->maxLength());
        if (caso.digitado) {
            digita(caso.campo, esperado);
            if (HasFatalFailure())
                return;
        } else {
            // The page put the clerk in the field: left without a key
            // typed, then another name loaded into it from elsewhere.
            if (Foco() == alvo)
                Tecla(Qt::Key_Tab);
            ASSERT_NE(Foco(), alvo);
            esperado = QStringLiteral("TRANSPORTADORA INTERNACIONAL DE CARGAS E ENCOMENDAS DO BRASIL");
            janela->DeclaracaoAtual()->GetContribuinte()->Nome().AtribuiNome(esperado);
            Processa();
        }
        ASSERT_EQ(alvo->text(), esperado) << qPrintable(dir.messages.lastText());
        ASSERT_NE(Foco(), alvo) << qPrintable(dir.messages.lastText());
        SalvaTela(janela.get(), QStringLiteral("telas_cabem"), QStringLiteral("texto_longo_%1").arg(caso.campo));
        for (const QString &f : verificatela::VerificaTela(janela.get(), true, false))
            falhas << QStringLiteral("%1 %2: ").arg(caso.no).arg(caso.campo) + f;
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// The court's month grids appear once a process and a beneficiary are typed
// (an empty declaration hides them): with the columns of each court's code
// every title shows whole, on every screen. The court by its place in the
// list: federal, labour, state.
class TelasCabemJusticaTest : public TelasCabemTest, public ::testing::WithParamInterface<int> {};

TEST_P(TelasCabemJusticaTest, TheCourtGridsShowTheirTitlesWholeWithAProcessAndABeneficiary)
{
    AbreTudo(kTela1366);
    Ui::TFrBeneficiarios *u = janela->Declaracao()->FrBeneficiariosAdv()->Interface();
    dir.messages.answers = {MessageService::Ok};
    AbreNo(400);
    DigitaProcesso(kProcesso, GetParam(), kAna, QStringLiteral("ANA PEREIRA"));
    if (HasFatalFailure())
        return;
    const QString tribunal = u->cmbTipoProcesso->currentText();
    QStringList falhas;
    for (const QSize &cliente : {kTela1366, kCliente1024, kCliente800}) {
        janela->setMinimumSize(janela->minimumSize().boundedTo(cliente));
        janela->resize(cliente);
        Processa();
        for (int codigo : {401, 402, 403}) {
            dir.messages.answers = {MessageService::Ok};
            AbreNo(codigo);
            Processa();
            const QString nome =
                QStringLiteral("justica_%1_%2x%3_%4").arg(tribunal).arg(cliente.width()).arg(cliente.height()).arg(codigo);
            SalvaTela(janela.get(), QStringLiteral("telas_cabem"), nome);
            for (const QString &f : verificatela::VerificaTela(janela.get()))
                falhas << nome + QStringLiteral(": ") + f;
        }
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Tribunais, TelasCabemJusticaTest, ::testing::Values(1, 2, 3));

// Going from a process of one court to one of another changes the code, and
// with it the columns of the month grid and whether their titles take two
// lines: the titles and their row follow at once, without waiting for the
// window to change its size ("Imposto" over "Retido" was drawn in a row of
// one line, the other titles on one line in columns too narrow for them).
TEST_F(TelasCabemTest, TheCourtGridTitlesFollowTheCodeFromOneProcessToTheNext)
{
    AbreTudo(kCliente1024);
    janela->setMinimumSize(janela->minimumSize().boundedTo(kCliente800));
    janela->resize(kCliente800);
    Processa();
    Ui::TFrBeneficiarios *u = janela->Declaracao()->FrBeneficiariosAdv()->Interface();
    dir.messages.answers = {MessageService::Ok};
    AbreNo(400);
    // A process of each court, with its beneficiary: federal, then labour.
    const struct {
        QString processo;
        int tribunal; // place in the list
        QString beneficiario;
    } processos[] = {{kProcesso, 1, kAna}, {QStringLiteral("98765432109876543210"), 2, kBeto}};
    for (const auto &p : processos) {
        if (&p != &processos[0])
            Clica(u->BbAddFundo);
        DigitaProcesso(p.processo, p.tribunal, p.beneficiario, QStringLiteral("BENEFICIARIO"));
        if (HasFatalFailure())
            return;
    }
    QStringList falhas;
    const auto verifica = [&](const QString &nome) {
        Processa();
        SalvaTela(janela.get(), QStringLiteral("telas_cabem"), nome);
        for (const QString &f : verificatela::VerificaTela(u->DgrRendimentosDeducoes))
            falhas << nome + QStringLiteral(": ") + f;
    };
    verifica(QStringLiteral("justica_trabalho_digitado"));
    for (int volta = 0; volta < 2; ++volta) {
        dir.messages.answers = {MessageService::Ok, MessageService::Ok};
        Clica(u->btnPrevProc);
        verifica(QStringLiteral("justica_federal_%1").arg(volta));
        dir.messages.answers = {MessageService::Ok, MessageService::Ok};
        Clica(u->btnNextProc);
        verifica(QStringLiteral("justica_trabalho_%1").arg(volta));
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// The screens the program supports, each with the main window maximised (its
// client area a title bar less) and not (the window manager's frame less: a
// title bar and borders), under a window manager's title bar of 19 pixels.
const QSize kTelasSuportadas[] = {{800, 600}, {1024, 700}, {1280, 720}, {1366, 768}};

QSize AreaCliente(const QSize &tela, bool maximizada)
{
    const int titulo = 19;
    return maximizada ? tela - QSize(0, titulo) : tela - QSize(titulo / 4, titulo + 2);
}

class TelasCabemPrimeiraVezTest : public TelasCabemTest, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {
protected:
    // The declaration of AbreTudo with a fund and a court process, in a
    // window shown at `cliente`, with a wage earner under 0561 and two
    // pensioners under 3533 with the over-65 exempt part in every month and
    // the 13th salary, stored in its file and opened anew: no page but the
    // first shown yet.
    void AbreComAposentados(QSize cliente)
    {
        AbreTudo(cliente);
        if (HasFatalFailure())
            return;
        GravaFundoEProcesso();
        const QString arquivo = ArquivoDeclaracao();
        janela->MiFecharDeclaracaoClick();
        ASSERT_FALSE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        const QStringList parte65(13, QStringLiteral("1710.78"));
        const struct {
            int chave;
            const char *codigo;
            QString numero;
            const char *nome;
        } itens[] = {{9001, "0561", kCaio.left(9), "CAIO ASSALARIADO"},
                     {9002, "3533", kAna.left(9), "ANA APOSENTADA"},
                     {9003, "3533", kBeto.left(9), "BETO APOSENTADO"}};
        // The declarant's own source, made with its first item, and its
        // count of beneficiaries, which the screens read.
        QStringList sqls{
            QStringLiteral("UPDATE OR INSERT INTO FONTES (FONTE_DK, IN_TIPO) VALUES (1, 0) MATCHING (FONTE_DK)"),
            QStringLiteral("UPDATE OR INSERT INTO RESUMOS (E_FONTE_DK, TOT_BENEF) VALUES (1, 3) MATCHING (E_FONTE_DK)")};
        for (const auto &i : itens) {
            sqls << QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '%1', '%2')")
                        .arg(i.numero, QString::fromLatin1(i.nome))
                 << QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                                   "VALUES (%1, 1, '%2', '1', '%3')")
                        .arg(QString::number(i.chave), QString::fromLatin1(i.codigo), i.numero)
                 << QStringLiteral("UPDATE ZORV_ITENS SET %1 WHERE ZORV_ITEM_DK = %2")
                        .arg(testsupport::Meses(QStringLiteral("VL_RENDIME"), QStringList(13, QStringLiteral("2500"))))
                        .arg(i.chave);
            if (QLatin1String(i.codigo) == QLatin1String("3533"))
                sqls << QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK) VALUES (%1)").arg(i.chave)
                     << QStringLiteral("UPDATE ISENTOS SET %1 WHERE E_ZORV_ITEM_DK = %2")
                            .arg(testsupport::Meses(QStringLiteral("VL_RIP65"), parte65))
                            .arg(i.chave);
        }
        {
            fb::Database banco(arquivo);
            banco.connect();
            testsupport::ExecutaSql(banco, sqls);
            banco.disconnect();
        }
        Reabre();
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        janela->setMinimumSize(janela->minimumSize().boundedTo(cliente));
        janela->resize(cliente);
        Processa();
        ASSERT_EQ(janela->size(), cliente);
    }
};

// Every page of the tree, each shown for the first time in the window of each
// screen the program supports, maximised and not, with a pensioner current,
// in the tree's order (the beneficiary's pages reached from its first, which
// fits without a scroll bar): the page shows (the exempt page, one line
// taller at the width the scroll bar leaves, turned the scroll bar on and off
// until the program died at 1366x768), the pages the view scrolls take the
// view's width, and a scroll bar shows where the page is taller than the
// view, and only there. The beneficiary's pages again with the wage earner.
TEST_P(TelasCabemPrimeiraVezTest, EveryPageShowsAtItsFirstShowingOnEverySupportedScreen)
{
    const auto [tela, maximizada] = GetParam();
    const QSize cliente = AreaCliente(tela, maximizada);
    AbreComAposentados(cliente);
    if (HasFatalFailure())
        return;
    QScrollArea *rolagem = janela->Declaracao()->Rolagem();
    QStringList falhas;
    for (int volta = 0; volta < 2; ++volta) {
        // The nodes of what a record lacks are hidden until shown: the
        // pensioner's pages past the first among them.
        MostraTodosOsNos();
        QList<int> codigos = CodigosDasPaginas();
        ASSERT_GE(codigos.size(), 35);
        ASSERT_LT(codigos.indexOf(201), codigos.indexOf(204));
        if (volta == 1)
            codigos.removeIf([](int codigo) { return codigo < 201 || codigo > 206; });
        for (int codigo : codigos) {
            // A page shown may hide the nodes of what its record lacks.
            MostraTodosOsNos();
            dir.messages.answers = {MessageService::Ok};
            AbreNo(codigo);
            Processa();
            if (codigo == 201) {
                // The page opens on a new record: the wage earner is the
                // first, the first pensioner the next.
                Ui::TFrBeneficiarios *u = janela->Declaracao()->FrBeneficiariosZorv()->Interface();
                Clica(u->BbFirst);
                if (volta == 0)
                    Clica(u->BbNext);
                EXPECT_EQ(u->DblcCodRet->text().toStdString(), volta == 0 ? "3533" : "0561");
            }
            const QString onde = QStringLiteral("%1x%2 %3 %4: ")
                                     .arg(cliente.width())
                                     .arg(cliente.height())
                                     .arg(volta == 0 ? "aposentado" : "assalariado")
                                     .arg(codigo);
            const QSize vista = rolagem->viewport()->size();
            const QSize conteudo = rolagem->widget()->size();
            if (conteudo.width() != qMax(vista.width(), rolagem->widget()->minimumSizeHint().width()))
                falhas << onde + QStringLiteral("página de %1 de largura numa vista de %2").arg(conteudo.width()).arg(vista.width());
            const bool rola = rolagem->verticalScrollBar()->maximum() > 0;
            if (rola != (conteudo.height() > vista.height()) || rola != rolagem->verticalScrollBar()->isVisible())
                falhas << onde + QStringLiteral("barra de rolagem %1 com a página de %2 de altura numa vista de %3")
                                     .arg(rolagem->verticalScrollBar()->isVisible() ? "visível" : "oculta")
                                     .arg(conteudo.height())
                                     .arg(vista.height());
            // The least size the view is asked for follows the view alone:
            // the same at either width the vertical scroll bar leaves the
            // page (one that followed the page's own width turned the bar on
            // and off without end).
            QWidget *rolado = rolagem->widget();
            const QSize menor = rolado->minimumSizeHint();
            const int barra = rolagem->verticalScrollBar()->sizeHint().width();
            rolado->removeEventFilter(rolagem);
            rolado->resize(conteudo.width() + (rola ? barra : -barra), conteudo.height());
            const QSize outra = rolado->minimumSizeHint();
            rolado->resize(conteudo);
            rolado->installEventFilter(rolagem);
            if (outra != menor)
                falhas << onde + QStringLiteral("altura mínima de %1 com a barra de rolagem %2, de %3 sem")
                                     .arg(rola ? outra.height() : menor.height())
                                     .arg(rola ? "oculta" : "visível")
                                     .arg(rola ? menor.height() : outra.height());
            if (codigo == 204 && volta == 0)
                SalvaTela(janela.get(), QStringLiteral("telas_cabem"),
                          QStringLiteral("isentos_%1x%2_%3").arg(tela.width()).arg(tela.height()).arg(maximizada ? "maximizada" : "normal"));
        }
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Telas, TelasCabemPrimeiraVezTest,
                         ::testing::Combine(::testing::ValuesIn(kTelasSuportadas), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<QSize, bool>> &info) {
                             const QSize tela = std::get<0>(info.param);
                             return std::to_string(tela.width()) + "x" + std::to_string(tela.height())
                                    + (std::get<1>(info.param) ? "Maximised" : "Restored");
                         });

// The tab bar shows where the clerk is, or nothing: on the pages that have no
// tab of their own (court, health plan, accumulated income, payments abroad,
// income statement) no tab is drawn as the current one.
TEST_F(TelasCabemTest, TheTabBarMarksNoTabOnPagesWithoutOne)
{
    AbreTudo(kTela1366);
    QTabBar *abas = janela->Declaracao()->Abas();
    const auto abaInformacoes = [&] { return abas->grab(abas->tabRect(0)).toImage(); };
    AbreNo(101);
    const QImage marcada = abaInformacoes();
    janela->Declaracao()->MudaPagina(janela->Declaracao()->TsResumo());
    Processa();
    const QImage solta = abaInformacoes();
    ASSERT_NE(marcada, solta);
    for (int codigo : {401, 800, 150, 450, 600, 700}) {
        MostraTodosOsNos();
        dir.messages.answers = {MessageService::Ok};
        AbreNo(codigo);
        Processa();
        SalvaTela(abas, QStringLiteral("telas_cabem"), QStringLiteral("abas_%1").arg(codigo));
        EXPECT_EQ(abaInformacoes(), solta) << codigo;
    }
    AbreNo(101);
    EXPECT_EQ(abaInformacoes(), marcada);
}

// A window fits the screen `tela` and lies inside it, and shows every control
// whole, each letter of Alt answered by one control; a wizard, on each of its
// pages.
QStringList VerificaJanela(QWidget *janela, const QString &nome, const QRect &tela)
{
    janela->show();
    QApplication::processEvents();
    QStringList falhas;
    if (auto *assistente = qobject_cast<TAssistenteBase *>(janela)) {
        falhas << verificatela::VerificaPaginasAssistente(
            assistente,
            [&](int pagina) {
                SalvaTela(janela, QStringLiteral("telas_cabem"), nome + QStringLiteral("_%1").arg(pagina));
            },
            tela);
    } else {
        SalvaTela(janela, QStringLiteral("telas_cabem"), nome);
        falhas << verificatela::CabeNaTela(janela, tela) << verificatela::VerificaTela(janela)
               << verificatela::LetrasRepetidas(janela);
    }
    for (QString &f : falhas)
        f.prepend(nome + QStringLiteral(": "));
    janela->hide();
    return falhas;
}

// The screens a clerk may have, less a title bar where the window manager
// keeps one: the program's own minimum, a small laptop, the common one.
const QRect kTelas[] = {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 700), verificatela::kTela1366};

QString NomeDaTela(const QRect &tela)
{
    return QStringLiteral("%1x%2").arg(tela.width()).arg(tela.height());
}

// The main window's own dialogs, the backup, restore, alteration and import
// wizards page by page, the pending-error window, the report preview and the
// windows of the entry screens, with a declaration open, each opened on a
// screen of 800x600, of 1024x700 and of 1366x768: each lies inside the screen
// and shows its controls whole.
TEST_F(TelasCabemTest, EveryDialogAndWizardPageOfTheMainWindowFits)
{
    // As the program does: windows open centred and inside the screen,
    // dialogs grown to what their layout needs.
    const TCentralizacaoInstalada centralizacao;
    AbreTudo(QSize(1016, 700));
    QStringList falhas;
    for (const QRect &tela : kTelas) {
        const TAreaDeTela area(tela);
        const QString nomeTela = NomeDaTela(tela);
        // The main window at its designed size, opened again on this screen.
        janela->hide();
        janela->resize(1016, 700);
        janela->show();
        Processa();
        for (const QString &f : verificatela::CabeNaTela(janela.get(), tela))
            falhas << nomeTela + QStringLiteral(" principal: ") + f;
        const auto verifica = [&](QWidget *w, const char *nome) {
            std::unique_ptr<QWidget> dono_(w);
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            falhas << VerificaJanela(w, nomeTela + QLatin1Char('_') + QString::fromLatin1(nome), tela);
        };
        janelasdoprincipal::CadaJanela(janela.get(), verifica);
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// An Alt+letter is a command: one that names no control of the window types
// nothing in the field with the caret ("Pesquisar beneficiários" typed "f" in
// its code box at Alt+F), in every window, each field that takes text.
TEST_F(TelasCabemTest, AnAltLetterThatNamesNothingTypesNothingInAnyWindow)
{
    Acelerador::Instala();
    AbreTudo(QSize(1016, 700));
    QStringList falhas;
    int campos = 0;
    janelasdoprincipal::CadaJanela(janela.get(), [&](QWidget *w, const char *nome) {
        std::unique_ptr<QWidget> dono(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) {
            falhas << QString::fromLatin1(nome) + QStringLiteral(": a janela não ficou ativa");
            return;
        }
        const QMap<QChar, QString> nomeadas = verificatela::LetrasDaJanela(w);
        for (QLineEdit *campo : w->findChildren<QLineEdit *>()) {
            if (!campo->isVisible() || !campo->isEnabled() || campo->isReadOnly())
                continue;
            campo->setFocus();
            Processa();
            QWidget *foco = Foco();
            if (!foco || (foco != campo && foco->focusProxy() != campo && !foco->isAncestorOf(campo)))
                continue;
            ++campos;
            for (char letra = 'A'; letra <= 'Z'; ++letra) {
                if (nomeadas.contains(QChar::fromLatin1(letra)))
                    continue;
                const QString antes = campo->text();
                QTest::keyClick(foco, Qt::Key(Qt::Key_A + (letra - 'A')), Qt::AltModifier);
                Processa();
                if (!w->isVisible())
                    break;
                if (campo->text() != antes)
                    falhas << QStringLiteral("%1 %2: Alt+%3 digitou \"%4\"")
                                  .arg(QString::fromLatin1(nome), campo->objectName(), QString(QChar::fromLatin1(letra)), campo->text());
            }
            if (!w->isVisible())
                break;
        }
        w->hide();
    });
    EXPECT_GE(campos, 10);
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// A page that fits does not scroll, whatever taller page was shown before
// and whatever size the window had.
TEST_F(TelasCabemTest, APageThatFitsDoesNotScroll)
{
    AbreTudo(QSize(1016, 700));
    for (int codigo : {801, 600, 705, 101})
        AbreNo(codigo);
    janela->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return janela->isMaximized() && janela->frameGeometry() == janela->screen()->availableGeometry();
    })) << janela->width() << "x" << janela->height();
    Processa();
    AbreNo(150);
    AbreNo(101);
    Processa();
    QScrollArea *rolagem = janela->Declaracao()->Rolagem();
    QWidget *pagina = janela->Declaracao()->PgDeclaracao()->currentWidget();
    SalvaTela(janela.get(), QStringLiteral("telas_cabem"), QStringLiteral("declarante_sem_rolagem"));
    EXPECT_LE(pagina->minimumSizeHint().height(), rolagem->viewport()->height());
    EXPECT_EQ(rolagem->verticalScrollBar()->maximum(), 0)
        << rolagem->widget()->height() << " in " << rolagem->viewport()->height();
}

// The beneficiary search shows each column of its result whole, title and
// values (a long name trails off), for every kind of search and on every
// screen: no column leaves the view sideways.
TEST_F(TelasCabemTest, TheBeneficiarySearchShowsEveryColumnWholeOnEveryScreen)
{
    const TCentralizacaoInstalada centralizacao;
    AbreTudo(QSize(1016, 700));
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    const QString processo = QStringLiteral("98765432109876543210");
    // Every origin a row may have, with a paying source's number or a process.
    const struct {
        int fonte;
        int tipo;
        QString ni;
    } linhas[] = {{1, 0, cnpj}, {1, 1, processo}, {1, 2, processo}, {2, 0, cnpj}, {2, 1, processo}};
    QStringList falhas;
    for (const QRect &tela : kTelas) {
        const TAreaDeTela area(tela);
        for (int tipo = 0; tipo <= 3; ++tipo) {
            const QString onde = NomeDaTela(tela) + QStringLiteral(" tipo %1: ").arg(tipo);
            auto pesquisa = std::make_unique<TFoPesquisar>(janela.get());
            TFrPesquisarZorv *quadro = pesquisa->FrPesquisarZorv();
            quadro->TipoPesquisa = tipo;
            quadro->Inicializa(janela->DeclaracaoAtual(), [](const QString &, const QString &, quint8) {}, janela.get());
            int n = 0;
            for (const auto &l : linhas)
                quadro->Resultado()->AppendRecord({++n, QStringLiteral("9999"), cnpj, QString(150, QLatin1Char('W')), l.ni,
                                                   OrigemPesquisa(l.fonte, l.tipo), l.fonte, n, QStringLiteral("2"),
                                                   QStringLiteral("112223330001"), l.tipo, l.ni});
            pesquisa->show();
            Processa();
            SalvaTela(pesquisa.get(), QStringLiteral("telas_cabem"),
                      QStringLiteral("pesquisa_colunas_%1_%2").arg(NomeDaTela(tela)).arg(tipo));
            for (const QString &f : verificatela::CabeNaTela(pesquisa.get(), tela))
                falhas << onde + f;
            for (const QString &f :
                 verificatela::ColunasInteiras(quadro->Interface()->DbgZorvItem, {QStringLiteral("NM_NM_EMPR")}))
                falhas << onde + f;
            pesquisa->FormCloseQuery();
        }
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

// In a maximised window the accumulated-income pages keep their month rows
// and the "Totais" row as high as their text needs, whatever size the window
// had when the page was laid out: a page too short for the grid scrolls.
TEST_F(TelasCabemTest, TheAccumulatedIncomeGridKeepsItsRowsInAMaximisedWindow)
{
    AbreTudo(QSize(1016, 700));
    for (const bool maximizada : {false, true}) {
        if (maximizada) {
            janela->showMaximized();
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return janela->isMaximized() && janela->frameGeometry() == janela->screen()->availableGeometry();
            }));
        }
        for (int codigo : {150, 450}) {
            MostraTodosOsNos();
            dir.messages.answers = {MessageService::Ok};
            AbreNo(codigo);
            Processa();
            auto *grade = janela->Declaracao()->PgDeclaracao()->currentWidget()->findChild<TZorvGridRra *>();
            ASSERT_TRUE(grade) << codigo;
            SalvaTela(janela.get(), QStringLiteral("telas_cabem"),
                      QStringLiteral("rra_%1_%2").arg(codigo).arg(maximizada ? "maximizada" : "normal"));
            EXPECT_EQ(verificatela::VerificaTela(grade).join(QLatin1Char('\n')).toStdString(), "")
                << codigo << (maximizada ? " maximised" : "");
            EXPECT_GE(grade->RowHeights(grade->LinhaTotais), grade->RowHeights(1)) << codigo;
        }
    }
}

// On the smallest screen the accumulated-income grid shows every title whole
// with the serious-illness column too (eight columns): a title takes the
// width it needs, the columns of short titles give it.
TEST_F(TelasCabemTest, TheAccumulatedIncomeGridShowsItsTitlesWholeWithTheSeriousIllnessColumn)
{
    AbreTudo(kCliente1024);
    janela->setMinimumSize(janela->minimumSize().boundedTo(kCliente800));
    janela->resize(kCliente800);
    Processa();
    QStringList falhas;
    for (int codigo : {150, 450}) {
        MostraTodosOsNos();
        dir.messages.answers = {MessageService::Ok};
        AbreNo(codigo);
        Processa();
        QWidget *pagina = janela->Declaracao()->PgDeclaracao()->currentWidget();
        auto *grade = pagina->findChild<TZorvGridRra *>();
        auto *molestia = pagina->findChild<QCheckBox *>(QStringLiteral("chkMolestia"));
        ASSERT_TRUE(grade && molestia) << codigo;
        molestia->click();
        Processa();
        ASSERT_EQ(grade->ColCount(), 8) << codigo;
        SalvaTela(janela.get(), QStringLiteral("telas_cabem"), QStringLiteral("rra_%1_molestia_792x568").arg(codigo));
        for (const QString &f : verificatela::VerificaTela(grade))
            falhas << QString::number(codigo) + QStringLiteral(": ") + f;
        molestia->click();
        Processa();
    }
    EXPECT_EQ(falhas.join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
