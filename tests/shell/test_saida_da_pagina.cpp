// Every way off an entry page asks the focused field the same one question
// and stores the same values: a value the field refuses gets its message
// once, whichever way the clerk tries, the cursor stays where the value is
// and nothing refused reaches the file; a sound value is stored the same
// whether the clerk leaves by Tab, the tree, F6, the record keys, Ctrl+F,
// "Fechar", the close box, a signal, a menu's letter or its command.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QScrollArea>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "entry/FInformacoesZorv.h"
#include "entry/FPlanoSaude.h"
#include "entry/FRelFonteBeneficiario.h"
#include "entry/FRemessa.h"
#include "entry/FRra.h"
#include "shell/FPrincipal.h"
#include "model/Erros.h"
#include "ui_FBeneficiariosZorv.h"
#include "ui_FInformacoesZorv.h"
#include "ui_FPlanoSaude.h"
#include "ui_FRelFonteBeneficiario.h"
#include "ui_FRemessa.h"
#include "ui_FRra.h"
#include "ui/ZorvCustomGrid.h"
#include "ui/ZorvGridMeses.h"

using namespace shellteste;

namespace {

// The ways off a page, as the clerk takes them.
enum class SaidaSp { Tab, Arvore, F6, CtrlF, Fechar, BotaoFechar, CtrlS, CtrlL, Resumo, Sobre, AltMenu, AltEsquerda, AltDireita, Sinal };

const char *NomeSp(SaidaSp s)
{
    switch (s) {
    case SaidaSp::Tab: return "Tab";
    case SaidaSp::Arvore: return "Arvore";
    case SaidaSp::F6: return "F6";
    case SaidaSp::CtrlF: return "CtrlF";
    case SaidaSp::Fechar: return "Fechar";
    case SaidaSp::BotaoFechar: return "BotaoFechar";
    case SaidaSp::CtrlS: return "CtrlS";
    case SaidaSp::CtrlL: return "CtrlL";
    case SaidaSp::Resumo: return "Resumo";
    case SaidaSp::Sobre: return "Sobre";
    case SaidaSp::AltMenu: return "AltMenu";
    case SaidaSp::AltEsquerda: return "AltEsquerda";
    case SaidaSp::AltDireita: return "AltDireita";
    case SaidaSp::Sinal: return "Sinal";
    }
    return "";
}

// Whether the way closes the declaration (or the program) when the field lets it go.
bool FechaSp(SaidaSp s)
{
    return s == SaidaSp::CtrlF || s == SaidaSp::Fechar || s == SaidaSp::BotaoFechar || s == SaidaSp::Sinal;
}

// The ways off the main window takes while another of the program's windows
// has the keyboard.
bool NaJanelaInativa(SaidaSp s)
{
    return s == SaidaSp::Fechar || s == SaidaSp::BotaoFechar || s == SaidaSp::Resumo || s == SaidaSp::Sinal;
}

// The pages, each with a value its field refuses and a sound one.
enum class PaginaSp {
    Declarante, Beneficiarios, Fundos, Processo, Advogado, Rra, PlanoSaude, Remessa,
    // A beneficiary's month grids, an amount half typed in a cell's open editor.
    Isentos, Compensacao, SubJudice, Deducoes, DecimoTerceiro
};

bool EmGrade(PaginaSp p)
{
    return p >= PaginaSp::Isentos;
}

const char *NomeSp(PaginaSp p)
{
    switch (p) {
    case PaginaSp::Declarante: return "Declarante";
    case PaginaSp::Beneficiarios: return "Beneficiarios";
    case PaginaSp::Fundos: return "Fundos";
    case PaginaSp::Processo: return "Processo";
    case PaginaSp::Advogado: return "Advogado";
    case PaginaSp::Rra: return "Rra";
    case PaginaSp::PlanoSaude: return "PlanoSaude";
    case PaginaSp::Remessa: return "Remessa";
    case PaginaSp::Isentos: return "Isentos";
    case PaginaSp::Compensacao: return "Compensacao";
    case PaginaSp::SubJudice: return "SubJudice";
    case PaginaSp::Deducoes: return "Deducoes";
    case PaginaSp::DecimoTerceiro: return "DecimoTerceiro";
    }
    return "";
}

// Where a month grid's amount is typed: the item's page (its tree node),
// the grid, the column shown by its logical number, the display row, and
// the file's column that keeps it.
struct CelulaSp {
    int no;
    const char *grade;
    int coluna;
    int linha;
    const char *consulta;
};

CelulaSp CelulaDa(PaginaSp p)
{
    using D = TZorvGridMesesDeducoes;
    switch (p) {
    case PaginaSp::Isentos: return {204, "DgsRendimentosIsentos", 1, 1, "select VL_RIP65_JAN from ISENTOS"};
    case PaginaSp::Compensacao: return {202, "DgcCompensacao", 2, 1, "select VL_ANOATUAL_JAN from JUDICIAIS"};
    case PaginaSp::SubJudice: return {203, "DgsSubJudiceDeducoes", D::ColRendimento, 1, "select VL_RENDIME_JAN from JUDICIAIS"};
    case PaginaSp::Deducoes: return {201, "DgrRendimentosDeducoes", D::ColPrevOficial, 1, "select VL_DEDUCAO_PO_JAN from ZORV_ITENS"};
    // The 13th salary's row, below the totals.
    case PaginaSp::DecimoTerceiro: return {201, "DgrRendimentosDeducoes", D::ColRendimento, 14, "select VL_RENDIME_13 from ZORV_ITENS"};
    default: return {};
    }
}

class SaidaDaPaginaTeste : public shellteste::JanelaPrincipalTeste {
protected:
    // A company's declaration with every page shown: funds, court
    // processes, payments abroad, health plan, accumulated income.
    void CriaDeclaracao()
    {
        AbreNovaDeclaracaoComTodasAsSecoes();
        arquivo = ArquivoDeclaracao();
        MostraTodosOsNos();
    }
    TFrDeclaracao *Frame() const { return janela->Declaracao(); }
    Ui::TFrInformacoesZorv *Declarante() const { return Frame()->FrInformacoesZorv()->Interface(); }
    Ui::TFrBeneficiarios *Processos() const { return Frame()->FrBeneficiariosAdv()->Interface(); }
    Ui::TfrmRemessa *Remessa() const { return Frame()->FormRemessa()->Interface(); }
    QString Mensagens() const
    {
        QStringList textos;
        for (const auto &m : dir.messages.shown)
            textos << m.text;
        return textos.join(QStringLiteral(" | "));
    }
    static QString NomeDe(const QWidget *w) { return w ? w->objectName() : QStringLiteral("(nenhum)"); }
    int Conta(const QString &sql) const { return bancos::Le(arquivo, sql).asInt(); }
    QString LeComum(const QString &sql) const
    {
        return bancos::Le(bancos::Dados(QStringLiteral("Zorv.FDB")), sql).asString().trimmed();
    }
    void Escreve(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        Processa();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
        Processa();
    }

    // The responsible person's CPF of no person listed, typed in its combo:
    // the name is still the clerk's to type.
    void CpfDoResponsavel()
    {
        AbreNo(101);
        Escreve(Declarante()->DblcResponsavel, kAna);
    }
    // A new process of the state court, its number then erased, the cursor in it.
    void ProcessoApagado()
    {
        ProcessoEstadual();
        Escreve(Processos()->DeNrProcesso, QString());
    }
    // A new process of the state court, a lawyer's name typed with no
    // number (Shift+Tab from the beneficiary reaches it), the cursor then
    // put back in the lawyer's empty CPF/CNPJ.
    void AdvogadoSemNumero()
    {
        ProcessoEstadual();
        Escreve(Processos()->DeNomeAdvogado, QStringLiteral("PEDRO ADVOGADO"));
        QTest::keyClick(Foco(), Qt::Key_Backtab);
        Processa();
        ASSERT_EQ(Foco(), Processos()->DeCpfCnpjAdvogado) << qPrintable(Mensagens());
        ASSERT_EQ(Processos()->DeNomeAdvogado->text(), QStringLiteral("PEDRO ADVOGADO"));
    }
    void ProcessoEstadual()
    {
        AbreNo(400);
        ASSERT_EQ(Foco(), Processos()->DeNrProcesso);
        Digita(kProcesso);
        ASSERT_EQ(Foco(), Processos()->cmbTipoProcesso) << qPrintable(Mensagens());
        // "Estadual/Distrito Federal", the third, chosen with the arrow key
        // (each court passed on the way asks "Alterar código de receita").
        dir.messages.answers = {MessageService::Yes, MessageService::Yes};
        for (int i = 0; i < 3; ++i)
            Tecla(Qt::Key_Down);
        ASSERT_EQ(Processos()->cmbTipoProcesso->currentText(), QStringLiteral("Estadual/Distrito Federal"));
        Processos()->DeNrProcesso->setFocus();
        Processa();
    }
    // A company abroad of a country, with a NIF, its CNPJ typed.
    void EmpresaNoExterior(const QString &cnpj)
    {
        AbreNo(600);
        ASSERT_NO_FATAL_FAILURE(Escolhe(Remessa()->cbbInTipoBeneficiario, QStringLiteral("Pessoa Jurídica")));
        ASSERT_NO_FATAL_FAILURE(Escolhe(Remessa()->cbbCdPais, QStringLiteral("Alemanha")));
        Escreve(Remessa()->edtNIF, QStringLiteral("DE1"));
        // The relation with the declarant, the picker's first row.
        QuandoAbrir<TfrmRelFonteBeneficiario>([](TfrmRelFonteBeneficiario *picker) {
            picker->Interface()->grdRelacao->setCurrentCell(0, 1);
            picker->accept();
        });
        Clica(Remessa()->btnRelacao);
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        Processa();
        Escreve(Remessa()->edtNI, cnpj);
    }

    // The way off taken; the boxes a command opens are closed as the
    // clerk would (cancelled), and the windows it leaves open too.
    void Sai(SaidaSp s, int outroNo)
    {
        QTimer fechaDialogos;
        fechaDialogos.setInterval(20);
        janelasAbertas = 0;
        QObject::connect(&fechaDialogos, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != janela.get())
                if (auto *dialogo = qobject_cast<QDialog *>(modal)) {
                    ++janelasAbertas;
                    dialogo->reject();
                }
        });
        fechaDialogos.start();
        dir.messages.answers = {MessageService::Yes};
        switch (s) {
        case SaidaSp::Tab: Tecla(Qt::Key_Tab); break;
        case SaidaSp::Arvore: ClicaNoPelaJanela(outroNo); break;
        case SaidaSp::F6: Tecla(Qt::Key_F6); break;
        case SaidaSp::CtrlF: QTest::keyClick(janela->windowHandle(), Qt::Key_F, Qt::ControlModifier); break;
        case SaidaSp::Fechar: janela->Acao(QStringLiteral("MiFecharDeclaracao"))->trigger(); break;
        case SaidaSp::BotaoFechar: janela->close(); break;
        case SaidaSp::CtrlS: QTest::keyClick(janela->windowHandle(), Qt::Key_S, Qt::ControlModifier); break;
        case SaidaSp::CtrlL: QTest::keyClick(janela->windowHandle(), Qt::Key_L, Qt::ControlModifier); break;
        case SaidaSp::Resumo: janela->Acao(QStringLiteral("MiResumo"))->trigger(); break;
        case SaidaSp::Sobre: janela->Acao(QStringLiteral("MiSobre"))->trigger(); break;
        // The "Declaração" menu's letter: its menu drops down once the field lets the cursor go.
        case SaidaSp::AltMenu: QTest::keyClick(janela->windowHandle(), Qt::Key_D, Qt::AltModifier); break;
        case SaidaSp::AltEsquerda: QTest::keyClick(janela->windowHandle(), Qt::Key_Left, Qt::AltModifier); break;
        case SaidaSp::AltDireita: QTest::keyClick(janela->windowHandle(), Qt::Key_Right, Qt::AltModifier); break;
        case SaidaSp::Sinal: janela->Encerra(); break;
        }
        Processa();
        fechaDialogos.stop();
        // A menu the way dropped down goes, as Esc closes it.
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
            ++janelasAbertas;
            QApplication::activePopupWidget()->close();
            Processa();
        }
        // A window the command left open (the search, the calculator) goes.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != janela.get() && w->isVisible() && !w->inherits("QMenu")) {
                ++janelasAbertas;
                w->close();
            }
        Processa();
        if (janela->isVisible()) {
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
            Processa();
        }
    }

    // A node clicked as the X server delivers the click: to the window,
    // where the focus guard reads it before the tree takes the focus.
    void ClicaNoPelaJanela(int codigo)
    {
        QTreeWidgetItem *no = NoVisivel(codigo);
        ASSERT_NE(no, nullptr) << codigo;
        QTreeWidget *arvore = janela->Arvore()->tArvore();
        arvore->scrollToItem(no);
        const QPoint ponto = arvore->viewport()->mapTo(janela.get(), arvore->visualItemRect(no).center());
        QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, ponto);
        Processa();
    }

    QString arquivo;
    // The windows the way off opened (a command's dialog or window).
    int janelasAbertas = 0;

    // The refused value typed on its page, the cursor left in its field.
    void Recusado(PaginaSp p)
    {
        switch (p) {
        case PaginaSp::Declarante:
            // Tab from the CPF goes on to the name still to be typed.
            CpfDoResponsavel();
            Tecla(Qt::Key_Tab);
            ASSERT_EQ(Foco(), Declarante()->DeNomeResp) << qPrintable(Mensagens());
            break;
        case PaginaSp::Beneficiarios:
            AbreNo(201);
            Escreve(Frame()->FrBeneficiariosZorv()->Interface()->DeCpfCnpjBenef, QStringLiteral("12345678900"));
            break;
        case PaginaSp::Fundos:
            AbreNo(300);
            Escreve(Frame()->FrBeneficiariosAnexo()->Interface()->DeCnpjFundo, QStringLiteral("11223344000102"));
            break;
        case PaginaSp::Processo: ProcessoApagado(); break;
        case PaginaSp::Advogado: AdvogadoSemNumero(); break;
        case PaginaSp::Rra:
            AbreNo(150);
            Escreve(Frame()->FormRraDeclarante()->Interface()->edtCpfBeneficiario, QStringLiteral("12345678900"));
            break;
        case PaginaSp::PlanoSaude:
            AbreNo(800);
            Escreve(Frame()->FormPlanoSaude()->Interface()->edtCNPJOperadora, QStringLiteral("11222333000182"));
            break;
        case PaginaSp::Remessa: EmpresaNoExterior(QStringLiteral("7282")); break;
        default: FAIL() << NomeSp(p);
        }
    }
    // Where the cursor stays: at the value refused (the name the CPF lacks).
    QWidget *CampoRecusado(PaginaSp p) const
    {
        switch (p) {
        case PaginaSp::Declarante: return Declarante()->DeNomeResp;
        case PaginaSp::Beneficiarios: return Frame()->FrBeneficiariosZorv()->Interface()->DeCpfCnpjBenef;
        case PaginaSp::Fundos: return Frame()->FrBeneficiariosAnexo()->Interface()->DeCnpjFundo;
        case PaginaSp::Processo: return Processos()->DeNrProcesso;
        case PaginaSp::Advogado: return Processos()->DeCpfCnpjAdvogado;
        case PaginaSp::Rra: return Frame()->FormRraDeclarante()->Interface()->edtCpfBeneficiario;
        case PaginaSp::PlanoSaude: return Frame()->FormPlanoSaude()->Interface()->edtCNPJOperadora;
        case PaginaSp::Remessa: return Remessa()->edtNI;
        default: return nullptr;
        }
    }
    static QString MensagemDa(PaginaSp p)
    {
        switch (p) {
        case PaginaSp::Declarante: return QStringLiteral("Nome não informado.");
        case PaginaSp::Processo: return TErro::FormataMensagem(40, QString());
        case PaginaSp::Advogado: return TErro::FormataMensagem(41, QString());
        case PaginaSp::Fundos:
        case PaginaSp::PlanoSaude:
        case PaginaSp::Remessa: return QStringLiteral("CNPJ inválido");
        default: return QStringLiteral("CPF inválido");
        }
    }
    // Rows the refused value would have made: none.
    int Guardados(PaginaSp p) const
    {
        switch (p) {
        case PaginaSp::Declarante:
            return Conta(QStringLiteral("select count(*) from ZORVS where coalesce(RESP_PF, '') <> ''"))
                   + (LeComum(QStringLiteral("select list(coalesce(RESP_PF, '')) from ZORVS")).remove(u',').isEmpty() ? 0 : 1);
        case PaginaSp::Beneficiarios: return Conta(QStringLiteral("select count(*) from BENEFICIARIOS"));
        case PaginaSp::Fundos:
        case PaginaSp::Processo: return Conta(QStringLiteral("select count(*) from FONTES where FONTE_DK <> 1"));
        case PaginaSp::Advogado:
            return Conta(QStringLiteral("select count(*) from FONTES where coalesce(NM_ADVOGADO, '') <> ''"));
        case PaginaSp::Rra: return Conta(QStringLiteral("select count(*) from RRA_ITEM"));
        case PaginaSp::PlanoSaude: return Conta(QStringLiteral("select count(*) from TB_PS_OPERADORA"));
        case PaginaSp::Remessa: return Conta(QStringLiteral("select count(*) from TB_REMESSA"));
        default: return -1;
        }
    }
    static int OutroNo(PaginaSp p) { return p == PaginaSp::Declarante ? 201 : 101; }

    // The sound value typed, the cursor still in its field (a new
    // beneficiary's: its code, the last of its key).
    void Sadio(PaginaSp p)
    {
        switch (p) {
        case PaginaSp::Declarante:
            CpfDoResponsavel();
            Tecla(Qt::Key_Tab);
            ASSERT_EQ(Foco(), Declarante()->DeNomeResp) << qPrintable(Mensagens());
            QTest::keyClicks(Foco(), QStringLiteral("MARIA RESPONSAVEL"));
            Processa();
            break;
        case PaginaSp::Beneficiarios:
            AbreNo(201);
            Escreve(Frame()->FrBeneficiariosZorv()->Interface()->DeCpfCnpjBenef, kAna);
            Tecla(Qt::Key_Tab);
            ASSERT_EQ(Foco(), Frame()->FrBeneficiariosZorv()->Interface()->DeNomeBenef) << qPrintable(Mensagens());
            QTest::keyClicks(Foco(), QStringLiteral("ANA PEREIRA"));
            Tecla(Qt::Key_Tab);
            ASSERT_EQ(Foco(), Frame()->FrBeneficiariosZorv()->Interface()->DblcCodRet) << qPrintable(Mensagens());
            QTest::keyClicks(Foco(), QStringLiteral("0561"));
            Processa();
            ASSERT_EQ(Foco(), Frame()->FrBeneficiariosZorv()->Interface()->DblcCodRet) << qPrintable(Mensagens());
            break;
        case PaginaSp::Processo: ProcessoEstadual(); break;
        case PaginaSp::Remessa:
            EmpresaNoExterior(kEmpresa);
            Escreve(Remessa()->edtNome, QStringLiteral("EMPRESA NO EXTERIOR"));
            break;
        case PaginaSp::Isentos:
        case PaginaSp::Compensacao:
        case PaginaSp::SubJudice:
        case PaginaSp::Deducoes:
        case PaginaSp::DecimoTerceiro: ASSERT_NO_FATAL_FAILURE(AmontoPelaMetade(p)); break;
        default: FAIL() << NomeSp(p);
        }
    }
    // A new beneficiary under a code with every grid (the month's income
    // typed first where a deduction needs it), then on the grid's page an
    // amount half typed, its cell's editor still open.
    void AmontoPelaMetade(PaginaSp p)
    {
        ASSERT_NO_FATAL_FAILURE(Sadio(PaginaSp::Beneficiarios));
        dir.messages.clear();
        const CelulaSp c = CelulaDa(p);
        auto *grade = Frame()->FrBeneficiariosZorv()->findChild<TZorvGridMesesBase *>(QString::fromLatin1(c.grade));
        ASSERT_NE(grade, nullptr) << c.grade;
        const auto exibida = [grade](int logica) {
            for (int coluna = 1; coluna < grade->ColCount(); ++coluna)
                if (grade->MapeiaColuna(coluna) == logica)
                    return coluna;
            return -1;
        };
        // The code taken on into the amounts shows the code's pages.
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), Frame()->FrBeneficiariosZorv()->Interface()->DgrRendimentosDeducoes) << qPrintable(Mensagens());
        AbreNo(c.no);
        ASSERT_EQ(Foco(), grade) << qPrintable(Mensagens());
        if (p == PaginaSp::Deducoes) {
            grade->SelecionaCelula(exibida(TZorvGridMesesDeducoes::ColRendimento), 1);
            DigitaGrade(QStringLiteral("1000"));
            Tecla(Qt::Key_Return);
        }
        const int coluna = exibida(c.coluna);
        ASSERT_GT(coluna, 0) << c.coluna;
        grade->SelecionaCelula(coluna, c.linha);
        DigitaGrade(QStringLiteral("12,3"));
        ASSERT_TRUE(grade->EditorMode());
        ASSERT_TRUE(grade->isAncestorOf(Foco())) << qPrintable(NomeDe(Foco()));
        ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(Mensagens());
        // Another of the program's windows has the keyboard meanwhile (the
        // pending errors' window, which takes it when its check ends, or
        // one just closed before the window manager gives the main window
        // back): the way off still asks the page's field.
        if (!comOutraJanela)
            return;
        outra = std::make_unique<QWidget>();
        outra->setWindowTitle(QStringLiteral("Outra janela"));
        outra->show();
        outra->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(outra.get())) << "a window that never became ready";
        ASSERT_FALSE(janela->isActiveWindow());
        ASSERT_TRUE(grade->isAncestorOf(janela->focusWidget())) << qPrintable(NomeDe(janela->focusWidget()));
    }
    std::unique_ptr<QWidget> outra;
    bool comOutraJanela = false;
    // What the sound value stored (read from the file; the declarant's
    // person from the list of declarations too).
    QString Guardado(PaginaSp p) const
    {
        switch (p) {
        case PaginaSp::Declarante:
            return bancos::Le(arquivo, QStringLiteral("select RESP_PF || '/' || NM_RESP from ZORVS")).asString() + QLatin1Char(' ')
                   + LeComum(QStringLiteral("select D.RESP_PF || '/' || R.NM_RESP from ZORVS D "
                                            "join RESPONSAVEIS R on R.NR_PF = D.RESP_PF"));
        case PaginaSp::Beneficiarios:
            return bancos::Le(arquivo, QStringLiteral("select list(NR_PF_PJ || '/' || NM_NM_EMPR) from BENEFICIARIOS")).asString();
        case PaginaSp::Processo:
            return bancos::Le(arquivo, QStringLiteral("select list(NR_PF_PJ) from FONTES where FONTE_DK <> 1")).asString();
        case PaginaSp::Remessa:
            return bancos::Le(arquivo, QStringLiteral("select list(TREM_NI || '/' || TREM_NOME) from TB_REMESSA")).asString();
        case PaginaSp::Isentos:
        case PaginaSp::Compensacao:
        case PaginaSp::SubJudice:
        case PaginaSp::Deducoes:
        case PaginaSp::DecimoTerceiro:
            return QString::number(bancos::Le(arquivo, QString::fromLatin1(CelulaDa(p).consulta)).asDouble(), 'f', 2);
        default: return QString();
        }
    }
    static QString EsperadoDe(PaginaSp p)
    {
        switch (p) {
        case PaginaSp::Declarante: return QStringLiteral("111444777/MARIA RESPONSAVEL 111444777/MARIA RESPONSAVEL");
        case PaginaSp::Beneficiarios: return kAna.left(9) + QStringLiteral("/ANA PEREIRA");
        case PaginaSp::Processo: return kProcesso;
        case PaginaSp::Remessa: return kEmpresa.left(12) + QStringLiteral("/EMPRESA NO EXTERIOR");
        case PaginaSp::Isentos:
        case PaginaSp::Compensacao:
        case PaginaSp::SubJudice:
        case PaginaSp::Deducoes:
        case PaginaSp::DecimoTerceiro: return QStringLiteral("12.30");
        default: return QString();
        }
    }
};

// Tab first: a field left again by Tab, nothing typed since its refusal,
// shows its stored value and lets the cursor go on within the page. The
// signal last: it closes the program all the same.
const SaidaSp kSaidasSp[] = {SaidaSp::Tab,   SaidaSp::Arvore, SaidaSp::F6,      SaidaSp::CtrlF,       SaidaSp::Fechar,
                             SaidaSp::BotaoFechar, SaidaSp::CtrlS, SaidaSp::CtrlL, SaidaSp::Resumo,   SaidaSp::Sobre,
                             SaidaSp::AltMenu, SaidaSp::AltEsquerda, SaidaSp::AltDireita, SaidaSp::Sinal};

// Alt+Left and Alt+Right move over the beneficiaries of the declarant's page
// (on the funds' and court's pages over the items, not the source). Tab from
// a lawyer's erased CPF goes on to the name shown, where the clerk may mend it.
bool SaidaDaPaginaSp(PaginaSp p, SaidaSp s)
{
    if (s == SaidaSp::Tab)
        return p != PaginaSp::Advogado;
    return (s != SaidaSp::AltEsquerda && s != SaidaSp::AltDireita) || p == PaginaSp::Beneficiarios;
}

class SaidaRecusada : public SaidaDaPaginaTeste, public ::testing::WithParamInterface<PaginaSp> {};

// Each way off in turn, on the same refused value: its message once each
// time, the cursor kept at the value without a move of the focus, nothing
// stored; the signal last, which
// closes the program all the same.
TEST_P(SaidaRecusada, EveryWayOffTellsTheRefusalOnceAndStoresNothing)
{
    const PaginaSp pagina = GetParam();
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    ASSERT_NO_FATAL_FAILURE(Recusado(pagina));
    QWidget *campo = CampoRecusado(pagina);
    const QString mensagem = MensagemDa(pagina);
    for (const SaidaSp saida : kSaidasSp) {
        if (!SaidaDaPaginaSp(pagina, saida))
            continue;
        SCOPED_TRACE(NomeSp(saida));
        dir.messages.clear();
        const QString texto = qobject_cast<QLineEdit *>(campo) ? qobject_cast<QLineEdit *>(campo)->text() : QString();
        // Asked where it stands: the field is neither left nor entered again.
        janelateste::MovimentosDoFoco foco(campo);
        Sai(saida, OutroNo(pagina));
        EXPECT_EQ(dir.messages.shown.size(), 1u) << qPrintable(Mensagens());
        EXPECT_TRUE(dir.messages.lastText().startsWith(mensagem)) << qPrintable(Mensagens());
        EXPECT_EQ(Guardados(pagina), 0);
        if (saida == SaidaSp::Sinal)
            break;
        EXPECT_EQ(foco.movimentos, 0);
        // The command did not run: no window of its own came up.
        EXPECT_EQ(janelasAbertas, 0);
        ASSERT_TRUE(janela->isVisible());
        ASSERT_TRUE(janela->DeclaracaoAberta());
        EXPECT_EQ(Foco(), campo) << qPrintable(NomeDe(Foco()));
        if (auto *edit = qobject_cast<QLineEdit *>(campo)) {
            EXPECT_EQ(edit->text(), texto);
        }
    }
    SalvaTela(janela.get(), QStringLiteral("saida_da_pagina"), QString::fromLatin1(NomeSp(pagina)));
}

INSTANTIATE_TEST_SUITE_P(CadaPagina, SaidaRecusada,
                         ::testing::Values(PaginaSp::Declarante, PaginaSp::Beneficiarios, PaginaSp::Fundos, PaginaSp::Processo,
                                           PaginaSp::Advogado, PaginaSp::Rra, PaginaSp::PlanoSaude, PaginaSp::Remessa),
                         [](const ::testing::TestParamInfo<PaginaSp> &i) { return std::string(NomeSp(i.param)); });

class SaidaSadia : public SaidaDaPaginaTeste, public ::testing::WithParamInterface<std::tuple<PaginaSp, SaidaSp>> {};

// The sound value stored the same whichever way the clerk goes.
TEST_P(SaidaSadia, ASoundValueIsStoredTheSameWhicheverWayTheClerkLeaves)
{
    const auto [pagina, saida] = GetParam();
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    const bool grade = EmGrade(pagina);
    comOutraJanela = grade && NaJanelaInativa(saida);
    ASSERT_NO_FATAL_FAILURE(Sadio(pagina));
    dir.messages.clear();
    Sai(saida, OutroNo(pagina));
    // A month's amount is stored with its beneficiary's record, which a way
    // that keeps the declaration open leaves open too: the declaration is
    // closed after it, and what the file keeps is what the way left.
    if (grade && !FechaSp(saida))
        Sai(SaidaSp::Fechar, OutroNo(pagina));
    for (const auto &m : dir.messages.shown)
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Confirma"))) << qPrintable(Mensagens());
    EXPECT_EQ(Guardado(pagina), EsperadoDe(pagina));
    if (FechaSp(saida) || grade) {
        EXPECT_FALSE(janela->DeclaracaoAberta() && janela->isVisible());
    } else {
        EXPECT_TRUE(janela->DeclaracaoAberta());
    }
}

std::vector<std::tuple<PaginaSp, SaidaSp>> SaidasSadias()
{
    std::vector<std::tuple<PaginaSp, SaidaSp>> casos;
    for (const PaginaSp pagina : {PaginaSp::Declarante, PaginaSp::Beneficiarios, PaginaSp::Processo, PaginaSp::Remessa})
        for (const SaidaSp saida : {SaidaSp::Arvore, SaidaSp::F6, SaidaSp::CtrlF, SaidaSp::BotaoFechar, SaidaSp::CtrlS, SaidaSp::Sobre,
                                    SaidaSp::AltEsquerda, SaidaSp::AltDireita, SaidaSp::Sinal})
            if (SaidaDaPaginaSp(pagina, saida))
                casos.emplace_back(pagina, saida);
    // The month grids, every way off: those the main window takes while
    // another window has the keyboard (its menu's command, its close box, a
    // signal) are taken so.
    for (const PaginaSp pagina : {PaginaSp::Isentos, PaginaSp::Compensacao, PaginaSp::SubJudice, PaginaSp::Deducoes,
                                  PaginaSp::DecimoTerceiro})
        for (const SaidaSp saida : {SaidaSp::Tab, SaidaSp::Arvore, SaidaSp::F6, SaidaSp::CtrlF, SaidaSp::Fechar,
                                    SaidaSp::BotaoFechar, SaidaSp::CtrlS, SaidaSp::CtrlL, SaidaSp::Resumo, SaidaSp::Sobre,
                                    SaidaSp::AltMenu, SaidaSp::AltEsquerda, SaidaSp::AltDireita, SaidaSp::Sinal})
            casos.emplace_back(pagina, saida);
    return casos;
}

INSTANTIATE_TEST_SUITE_P(
    CadaSaida, SaidaSadia, ::testing::ValuesIn(SaidasSadias()),
    [](const ::testing::TestParamInfo<std::tuple<PaginaSp, SaidaSp>> &i) {
        return std::string(NomeSp(std::get<0>(i.param))) + "_" + NomeSp(std::get<1>(i.param));
    });

// A command that leaves the cursor on the page asks the field where it
// stands: the sound value reaches the file, and the clerk types on in the
// field as it was, its text and selection untouched, the focus never moved.
TEST_F(SaidaDaPaginaTeste, ACommandThatKeepsThePageLeavesTheFieldAsTheClerkLeftIt)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    ASSERT_NO_FATAL_FAILURE(Sadio(PaginaSp::Declarante));
    auto *campo = qobject_cast<QLineEdit *>(Foco());
    ASSERT_EQ(campo, Declarante()->DeNomeResp);
    for (const SaidaSp saida : {SaidaSp::Sobre, SaidaSp::CtrlS, SaidaSp::CtrlL}) {
        SCOPED_TRACE(NomeSp(saida));
        campo->setSelection(0, 5);
        janelateste::MovimentosDoFoco foco(campo);
        dir.messages.clear();
        Sai(saida, OutroNo(PaginaSp::Declarante));
        for (const auto &m : dir.messages.shown)
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("Confirma"))) << qPrintable(Mensagens());
        EXPECT_GT(janelasAbertas, 0) << "the command ran";
        EXPECT_EQ(Foco(), campo) << qPrintable(NomeDe(Foco()));
        EXPECT_EQ(foco.movimentos, 0);
        EXPECT_EQ(campo->text(), QStringLiteral("MARIA RESPONSAVEL"));
        EXPECT_EQ(campo->selectedText(), QStringLiteral("MARIA"));
        EXPECT_EQ(Guardado(PaginaSp::Declarante), EsperadoDe(PaginaSp::Declarante));
    }
    // Typed on, the key replaces the selection where the clerk left it.
    QTest::keyClicks(campo, QStringLiteral("ANA"));
    EXPECT_EQ(campo->text(), QStringLiteral("ANA RESPONSAVEL"));
}

// A click reaches no page a key cannot: the items of a new process wait for
// its number, and a click on its taxable grid's January cell before the
// number is typed is refused with the number's reason, the cursor kept in
// it, no editor open; the declaration then closes with nothing to keep.
TEST_F(SaidaDaPaginaTeste, AClickOnTheItemsOfAProcessNotYetNumberedIsRefusedWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    AbreNo(400);
    ASSERT_EQ(Foco(), Processos()->DeNrProcesso);
    TZorvCustomGrid *grade = Processos()->DgrRendimentosDeducoes;
    Frame()->Rolagem()->ensureWidgetVisible(grade);
    Processa();
    const QRect celula = grade->CellRect(1, 1);
    const QPoint ponto = grade->viewport()->mapTo(janela.get(), celula.center());
    dir.messages.clear();
    QTest::mouseClick(janela->windowHandle(), Qt::LeftButton, {}, ponto);
    Processa();
    EXPECT_EQ(Mensagens(), TErro::FormataMensagem(40, QString()));
    EXPECT_EQ(Foco(), Processos()->DeNrProcesso) << qPrintable(NomeDe(Foco()));
    dir.messages.clear();
    janela->MiFecharDeclaracaoClick();
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(Mensagens());
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_EQ(Conta(QStringLiteral("select count(*) from FONTES where FONTE_DK <> 1")), 0);
}

// A query on the declaration's file that fails (its message told) leaves
// the file unusable: "Fechar" then lets the declaration go instead of doing
// nothing without a word.
TEST_F(SaidaDaPaginaTeste, AFailedDeclarationFileIsLetGoByFechar)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    fb::Database *banco = TColecao::BancoDeclaracao();
    ASSERT_NE(banco, nullptr);
    {
        fb::Transaction transacao(banco);
        fb::Dataset consulta(banco, &transacao);
        consulta.setSql(QStringLiteral("select * from TABELA_QUE_NAO_HA"));
        dir.messages.clear();
        ASSERT_FALSE(TColecao::TentaAbrirConsulta(&consulta));
    }
    ASSERT_TRUE(FalhaBancoDeclaracao);
    EXPECT_EQ(dir.messages.shown.size(), 1u) << qPrintable(Mensagens());
    dir.messages.clear();
    janela->MiFecharDeclaracaoClick();
    Processa();
    EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(Mensagens());
    EXPECT_FALSE(janela->DeclaracaoAberta());
    EXPECT_FALSE(FalhaBancoDeclaracao);
}

} // namespace
