// Keys over the declaration's pages, one table each: Alt+Backspace is the
// undo of a page's record where the page has one and erases no text
// anywhere; every control a clerk uses on a page is reached from the
// keyboard, by Tab and Shift+Tab or by its Alt key.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "BancosInstalados.h"
#include "ShellTeste.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/qmtRemessa.h"
#include "database/qmtValorRemessaDAO.h"
#include "entry/FDeclaracao.h"
#include "entry/FRemessa.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui/ZorvButton.h"
#include "platform/grid/gui/Grids.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

// The client area of the window on the smallest screen (800x600): the
// longer pages scroll.
const QSize kTela800(792, 568);

class TeclasPaginasTest : public shellteste::JanelaPrincipalTeste {
protected:
    // A company's declaration with every page of records in the tree: the
    // payments abroad, the health plan and the accumulated income.
    void CriaDeclaracao()
    {
        comRemessa = true;
        AbreNovaDeclaracao(kTela800, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        janela->Arvore()->SetMostra(TTqmtTree::mostraPlanoSaude, true);
    }

    // A record on each page of the walk, so that its fields are open to the
    // cursor: the person responsible for the company, a beneficiary under
    // 0561, a health-plan operator with its holder, a person abroad (whose
    // fields wait for the kind of beneficiary).
    void UmRegistroPorPagina()
    {
        dir.messages.clear();
        AbreNo(101);
        ASSERT_NO_FATAL_FAILURE(DigitaEm("DblcResponsavel", kBeto));
        Digita(QStringLiteral("MARIA RESPONSAVEL"));
        AbreNo(201);
        ASSERT_NO_FATAL_FAILURE(DigitaEm("DeCpfCnpjBenef", kAna));
        Digita(QStringLiteral("ANA PEREIRA"));
        Digita(QStringLiteral("0561"));
        AbreNo(800);
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtCNPJOperadora", QStringLiteral("11444777000161")));
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtRegistroANS", QStringLiteral("123455")));
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtNomeOperadora", QStringLiteral("OPERADORA UM")));
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtCPFTitular", kCaio));
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtNomeTitular", QStringLiteral("CAIO TITULAR")));
        AbreNo(600);
        ASSERT_NO_FATAL_FAILURE(PessoaNoExterior(QStringLiteral("DE811234567"), QStringLiteral("HANS MUELLER")));
        Clica(CampoNaPagina("btnBbAdd"));
        ASSERT_NO_FATAL_FAILURE(PessoaNoExterior(QStringLiteral("DE822345678"), QStringLiteral("UTE MUELLER")));
        AbreNo(101);
        ASSERT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
    }

    // A person abroad typed on the payments page: the kind first, which
    // opens the other fields.
    void PessoaNoExterior(const QString &nif, const QString &nome)
    {
        auto *tipo = CampoNaPagina<QComboBox>("cbbInTipoBeneficiario");
        ASSERT_NE(tipo, nullptr);
        tipo->setFocus();
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Pessoa Física")));
        Processa();
        ASSERT_EQ(tipo->currentIndex(), 0);
        Tecla(Qt::Key_Tab);
        auto *pais = CampoNaPagina<QComboBox>("cbbCdPais");
        ASSERT_EQ(Foco(), pais) << qPrintable(dir.messages.lastText());
        pais->setCurrentIndex(pais->findText(QStringLiteral("Alemanha")));
        Processa();
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtNIF", nif));
        ASSERT_NO_FATAL_FAILURE(DigitaEm("edtNome", nome));
    }

    // Whether the control is in the view of the pages' scroll area: whole,
    // or from its top-left corner when it is bigger than the view.
    bool NaVista(QWidget *controle) const
    {
        QScrollArea *rolagem = janela->Declaracao()->Rolagem();
        if (!controle || !rolagem->widget()->isAncestorOf(controle))
            return true;
        const QRect vista = rolagem->viewport()->rect();
        const QRect area(controle->mapTo(rolagem->viewport(), QPoint(0, 0)), controle->size());
        return vista.contains(area.topLeft()) && (area.width() > vista.width() || area.right() <= vista.right())
               && (area.height() > vista.height() || area.bottom() <= vista.bottom());
    }

    // The page the tree shows.
    QWidget *Pagina() const { return janela->Declaracao()->PgDeclaracao()->currentWidget(); }
};

// Alt+Backspace over a text typed in a page's field (not left yet): on the
// pages with an undo (their panel's undo button, or the record bar's) the
// field shows again what the record stored; on the declarant's page, which
// has none, the text stays as typed. And a field's whole text selected, as
// Tab leaves it, is never erased.
TEST_F(TeclasPaginasTest, AltBackspaceUndoesWhereThePageHasAnUndoAndErasesNoText)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    const struct {
        int no;
        const char *campo;
        QString digitado;
        bool desfaz;
    } casos[] = {
        {101, "DeNome", QStringLiteral("EMPRESA DOIS LTDA"), false},
        {201, "DeCpfCnpjBenef", QStringLiteral("111444"), true},
        {800, "edtCNPJOperadora", QStringLiteral("114447"), true},
        {150, "edtCpfBeneficiario", QStringLiteral("111444"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.no) + ' ' + c.campo);
        dir.messages.clear();
        AbreNo(c.no);
        auto *campo = CampoNaPagina<QLineEdit>(c.campo);
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        Processa();
        ASSERT_EQ(Foco(), campo) << qPrintable(Foco() ? Foco()->objectName() : QString());
        const QString antes = campo->text();

        // The whole text selected: nothing erased.
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace, Qt::AltModifier);
        Processa();
        EXPECT_EQ(campo->text().toStdString(), antes.toStdString());

        // Typed over: undone where the page has an undo, kept where not.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, c.digitado);
        Processa();
        ASSERT_EQ(campo->text(), c.digitado);
        QTest::keyClick(Foco(), Qt::Key_Backspace, Qt::AltModifier);
        Processa();
        EXPECT_EQ(campo->text().toStdString(), (c.desfaz ? antes : c.digitado).toStdString());
        EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
        if (!c.desfaz) {
            // What was typed is put back by hand, as a clerk would.
            campo->selectAll();
            QTest::keyClicks(campo, antes);
            Processa();
        }
    }
}

// The walk of Tab, then of Shift+Tab, from a page's first field: every
// enabled control of the page a clerk types in or presses is visited by one
// of them, or is a record-bar button that an Alt key presses; a button
// visited draws the focus, and every control visited is in the view of the
// page on the smallest screen (a page switch hands the focus over before the
// page has its size).
TEST_F(TeclasPaginasTest, EveryControlOfAPageIsReachedByTabShiftTabOrItsAltKey)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    ASSERT_NO_FATAL_FAILURE(UmRegistroPorPagina());
    // The record bars the main window presses for Alt keys.
    const QSet<QString> porAlt = {QStringLiteral("BbPrior"), QStringLiteral("BbNext"), QStringLiteral("BbFirst"),
                                  QStringLiteral("BbLast"),  QStringLiteral("BbAdd"),  QStringLiteral("BbDelete"),
                                  QStringLiteral("BbDesfazer")};
    // The beneficiaries' search button is the menu's "Pesquisar beneficiário"
    // (Ctrl+S), which opens the same search.
    const QSet<QString> porAtalho = {QStringLiteral("btnPesqBen")};
    for (const int no : {101, 201, 800, 600, 150}) {
        SCOPED_TRACE(no);
        dir.messages.clear();
        AbreNo(no);
        QWidget *pagina = Pagina();
        ASSERT_NE(pagina, nullptr);
        QSet<QWidget *> vistos;
        QStringList escondidos;
        for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Each walk from the page opened anew, on its first field: the
            // payments grid keeps Tab and Shift+Tab for its cells.
            AbreNo(no == 101 ? 201 : 101);
            AbreNo(no);
            QTest::keyClick(janela->Arvore()->tArvore(), Qt::Key_Return);
            Processa();
            for (int i = 0; i < 120; ++i) {
                if (Foco())
                    vistos << Foco();
                if (!NaVista(Foco()) && !escondidos.contains(Foco()->objectName()))
                    escondidos << Foco()->objectName();
                QTest::keyClick(Foco(), tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                Processa();
            }
        }
        EXPECT_TRUE(escondidos.isEmpty()) << "focused out of view: " << qPrintable(escondidos.join(u' '));
        // A button the cursor stands on shows it (the house scheme draws no
        // focus of its own).
        QStringList semFoco;
        for (QWidget *w : std::as_const(vistos))
            if (auto *botao = qobject_cast<TZorvButton *>(w);
                botao && botao->Scheme().StyleFocus() == TNewPenStyle::npsClear)
                semFoco << botao->objectName();
        semFoco.sort();
        EXPECT_TRUE(semFoco.isEmpty()) << "focus not drawn: " << qPrintable(semFoco.join(u' '));
        QStringList fora;
        for (QWidget *w : pagina->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(pagina) || !w->isEnabled() || !w->isVisible())
                continue;
            auto *edit = qobject_cast<QLineEdit *>(w);
            // A list's own edit and a grid's cell editor belong to their
            // list and grid.
            QWidget *pai = w->parentWidget();
            const bool dentro = qobject_cast<QComboBox *>(pai) || qobject_cast<TCustomGrid *>(pai)
                                || (pai && qobject_cast<TCustomGrid *>(pai->parentWidget()));
            const bool usa = (edit && !edit->isReadOnly() && !dentro)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
                             || qobject_cast<TZorvButton *>(w);
            if (!usa || vistos.contains(w) || porAlt.contains(w->objectName()) || porAtalho.contains(w->objectName()))
                continue;
            // A control's own parts (a list's button) go with it: Alt+Down
            // and F4 open the list.
            if (qobject_cast<QLineEdit *>(w->parentWidget()))
                continue;
            // Of a group of choices Tab visits the one chosen; the arrows
            // choose the others.
            auto *opcao = qobject_cast<QRadioButton *>(w);
            if (opcao && !opcao->isChecked() && opcao->autoExclusive())
                continue;
            fora << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) + u'<'
                                                     + w->parentWidget()->objectName() + u'>'
                                               : w->objectName());
        }
        EXPECT_TRUE(fora.isEmpty()) << "not reached: " << qPrintable(fora.join(u' '));
    }
}

// The lookups that take a code of digits (the person responsible's CPF on
// the declarant's page, the revenue code of a beneficiary): a key outside
// their set, typed over the whole stored value, changes nothing, and leaving
// the field keeps the value. (The health plan's relation box has its own
// table in the health plan's tests.)
TEST_F(TeclasPaginasTest, AKeyOutsideALookupsSetChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(CriaDeclaracao());
    ASSERT_NO_FATAL_FAILURE(UmRegistroPorPagina());
    ASSERT_EQ(janela->DeclaracaoAtual()->GetResponsavel()->GetNi(), kBeto);
    AbreNo(101);
    auto *responsavel = CampoNaPagina<QLineEdit>("DblcResponsavel");
    AbreNo(201);
    auto *codigo = CampoNaPagina<QLineEdit>("DblcCodRet");
    ASSERT_NE(responsavel, nullptr);
    ASSERT_NE(codigo, nullptr);
    ASSERT_EQ(codigo->text(), QStringLiteral("0561"));
    const struct {
        int no;
        QLineEdit *campo;
    } listas[] = {{101, responsavel}, {201, codigo}};
    for (const auto &l : listas) {
        AbreNo(l.no);
        const QString antes = l.campo->text();
        for (const char tecla : {' ', 'x', 'A', '-', '.', '/', '*'}) {
            SCOPED_TRACE(l.campo->objectName().toStdString() + " key '" + tecla + "'");
            dir.messages.clear();
            l.campo->setFocus();
            l.campo->selectAll();
            Processa();
            QTest::keyClick(l.campo, tecla);
            Processa();
            EXPECT_EQ(l.campo->text().toStdString(), antes.toStdString());
            Tecla(Qt::Key_Tab);
            EXPECT_NE(Foco(), l.campo) << qPrintable(dir.messages.lastText());
            EXPECT_EQ(l.campo->text().toStdString(), antes.toStdString());
        }
    }
    EXPECT_EQ(janela->DeclaracaoAtual()->GetResponsavel()->GetNi(), kBeto);

    // The payments abroad: the kind of beneficiary takes letters and digits
    // (a space seeks within a kind's name); the payments grid's three code
    // lists take digits only. The key goes to the list's own edit and to the
    // grid's cell under it, as the cursor may stand on either.
    AbreNo(600);
    auto *primeiro = CampoNaPagina("btnBbFirst");
    ASSERT_NE(primeiro, nullptr);
    Clica(primeiro);
    auto *tela = janela->Declaracao()->FormRemessa();
    ASSERT_NE(tela, nullptr);
    {
        TqmtRemessa dono;
        dono.SetId(tela->GetId());
        TqmtValorRemessa v;
        v.SetRemessa(&dono);
        v.SetData(QStringLiteral("15/03/2013"));
        v.SetCodigoRetencao(QStringLiteral("0422"));
        v.SetTipoRendimento(QStringLiteral("100"));
        v.SetFormaTributacao(QStringLiteral("10"));
        v.SetValorPago(QStringLiteral("1000"));
        v.SetValorIrrf(QStringLiteral("150"));
        ASSERT_GT(TqmtValorRemessaDAO().Inclui(v), 0);
    }
    // Read again as the page moves to the beneficiary.
    Clica(CampoNaPagina("btnBbLast"));
    Clica(primeiro);
    TuxClientDataSet *pagamentos = tela->TabelaValores();
    ASSERT_EQ(pagamentos->RecordCount(), 1);
    const QString arquivo = ArquivoDeclaracao();
    const auto guardado = [&arquivo](const char *coluna) {
        return bancos::Le(arquivo, QStringLiteral("select %1 from TB_VALOR_REMESSA").arg(QLatin1String(coluna)))
            .asString()
            .trimmed()
            .toStdString();
    };
    auto *tipo = CampoNaPagina<QComboBox>("cbbInTipoBeneficiario");
    ASSERT_NE(tipo, nullptr);
    const QString tipoAntes = tipo->currentText();
    for (const char tecla : {'-', '.', '/', '*', ' '}) {
        SCOPED_TRACE(std::string("cbbInTipoBeneficiario key '") + tecla + "'");
        dir.messages.clear();
        tipo->setFocus();
        Processa();
        QTest::keyClick(tipo, tecla);
        Processa();
        EXPECT_EQ(tipo->currentText().toStdString(), tipoAntes.toStdString());
        Tecla(Qt::Key_Tab);
        EXPECT_NE(Foco(), tipo) << qPrintable(dir.messages.lastText());
        EXPECT_EQ(tipo->currentText().toStdString(), tipoAntes.toStdString());
    }
    const struct {
        int coluna;
        const char *lista;
        const char *campo;
        std::string valor;
    } celulas[] = {{1, "uxDBLookupCombo1", "TVRE_CD_RETENCAO", "0422"},
                   {2, "uxDBLookupCombo2", "TVRE_CD_TIPO_RENDIMENTO", "100"},
                   {3, "uxDBLookupCombo3", "TVRE_CD_FORMA_TRIBUTACAO", "10"}};
    auto *grade = CampoNaPagina<TuxDBGrid>("grdValores");
    ASSERT_NE(grade, nullptr);
    for (const auto &c : celulas) {
        auto *lista = Pagina()->findChild<QWidget *>(QLatin1String(c.lista));
        ASSERT_NE(lista, nullptr);
        ASSERT_EQ(guardado(c.campo), c.valor);
        for (const bool naLista : {false, true}) {
            for (const char tecla : {' ', 'x', 'A', '-', '.', '/', '*'}) {
                SCOPED_TRACE(std::string(c.lista) + (naLista ? " in the list" : " on the cell") + " key '" + tecla
                             + "'");
                dir.messages.clear();
                grade->setFocus();
                Processa();
                grade->SelectColumnByIndex(c.coluna);
                Processa();
                if (naLista) {
                    grade->PlaceCellControl();
                    lista->setFocus();
                    Processa();
                    ASSERT_EQ(Foco(), lista);
                }
                QTest::keyClick(Foco(), tecla);
                Processa();
                EXPECT_EQ(pagamentos->FieldByName(QLatin1String(c.campo))->AsString().trimmed().toStdString(), c.valor);
                Tecla(Qt::Key_Tab);
                EXPECT_TRUE(dir.messages.shown.empty()) << qPrintable(dir.messages.lastText());
                EXPECT_EQ(guardado(c.campo), c.valor);
            }
        }
    }
    // The page left: nothing of the row changed.
    AbreNo(101);
    for (const auto &c : celulas)
        EXPECT_EQ(guardado(c.campo), c.valor) << c.campo;
}

} // namespace
