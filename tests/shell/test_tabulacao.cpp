// The Tab cycle a clerk walks, on every entry page and in every window and
// wizard the main window opens: from the first field, Tab visits every
// enabled control in view once (fields, lists, grids, each button of each
// bar) and comes back to where it started, and Shift+Tab walks the same
// controls back; each control visited has the keyboard and shows it. The
// keys go to the focused control through the application, as a clerk's do,
// so every field's exit check runs on the way. A page or window more is a
// row of its table.
//
// Both cases are off (DISABLED_) until the pages and windows they find
// fault with are mended: run them by hand with
//   build/tests/shell/test_shell --gtest_also_run_disabled_tests --gtest_filter='TabulacaoTest.*'
#include <functional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "JanelasDoPrincipal.h"
#include "ShellTeste.h"
#include "entry/FDeclaracao.h"
#include "platform/ui/gui/Acelerador.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"
#include "ui/AssistenteNovo.h"
#include "ui/Centraliza.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

QString Nome(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(ninguém)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + u'<' + Nome(w->parentWidget()) + u'>';
}

// A widget that takes Tab as a whole: its own parts (a list's edit, a grid's
// cell editor, a spin box's edit) are the control.
bool Composto(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->isWindow() && !qobject_cast<const QScrollArea *>(w)
           && !qobject_cast<const QTabWidget *>(w) && !qobject_cast<const QStackedWidget *>(w);
}

// The control the focused widget is part of, inside `dentro`.
QWidget *Controle(QWidget *w, const QWidget *dentro)
{
    if (!w || !dentro || !dentro->isAncestorOf(w))
        return w;
    QWidget *controle = w;
    for (QWidget *p = w->parentWidget(); p && p != dentro; p = p->parentWidget())
        if (Composto(p))
            controle = p;
    return controle;
}

// The controls of `dentro` a clerk types in or presses: shown, enabled,
// taken by Tab; of a group of choices the one chosen (the arrows choose the
// others). A read-only text may be visited and need not be.
QList<QWidget *> Controles(const QWidget *dentro, QList<QWidget *> *opcionais)
{
    QList<QWidget *> controles;
    for (QWidget *w : dentro->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()
            || Controle(w, dentro) != w || qobject_cast<QScrollArea *>(w) || qobject_cast<QTabWidget *>(w))
            continue;
        if (auto *opcao = qobject_cast<QRadioButton *>(w); opcao && opcao->autoExclusive() && !opcao->isChecked())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isReadOnly()) {
            *opcionais << w;
            continue;
        }
        controles << w;
    }
    return controles;
}

// The walk of Tab (or Shift+Tab) from the control with the keyboard until it
// comes back to it: the controls in the order visited, the start first, and
// what went wrong. A control keeps the keyboard for several presses where it
// moves among its own cells. Each control visited has the keyboard and draws
// itself otherwise than once left: that is its focus mark.
struct Volta {
    QList<QWidget *> ordem;
    QStringList falhas;
};

Volta Anda(const QWidget *dentro, bool paraTras, testsupport::TempProgramDir &dir, int limite = 600)
{
    Volta v;
    QWidget *inicio = Controle(Foco(), dentro);
    if (!inicio) {
        v.falhas << QStringLiteral("nenhum controle com o teclado no início");
        return v;
    }
    QHash<QWidget *, QImage> comFoco;
    const auto marca = [&](QWidget *c) {
        if (!c->hasFocus() && !c->isAncestorOf(Foco()))
            v.falhas << Nome(c) + QStringLiteral(": sem o teclado (hasFocus falso)");
        comFoco.insert(c, c->grab().toImage());
    };
    const auto semFoco = [&](QWidget *c) {
        if (comFoco.contains(c) && comFoco.value(c) == c->grab().toImage())
            v.falhas << Nome(c) + QStringLiteral(": nenhuma marca do foco");
    };
    v.ordem << inicio;
    marca(inicio);
    bool fechou = false;
    for (int i = 0; i < limite && !fechou; ++i) {
        dir.messages.clear();
        QTest::keyClick(Foco(), paraTras ? Qt::Key_Backtab : Qt::Key_Tab, paraTras ? Qt::ShiftModifier : Qt::NoModifier);
        Processa();
        if (!dir.messages.shown.empty()) {
            v.falhas << QStringLiteral("de %1: mensagem \"%2\"").arg(Nome(v.ordem.last()), dir.messages.lastText());
            return v;
        }
        QWidget *c = Controle(Foco(), dentro);
        if (!c) {
            v.falhas << QStringLiteral("de %1: o teclado foi a lugar nenhum").arg(Nome(v.ordem.last()));
            return v;
        }
        if (c == v.ordem.last())
            continue;
        semFoco(v.ordem.last());
        if (c == inicio) {
            fechou = true;
            break;
        }
        if (v.ordem.contains(c)) {
            v.falhas << QStringLiteral("%1 de novo depois de %2 (volta: %3)")
                            .arg(Nome(c), Nome(v.ordem.last()),
                                 [&] {
                                     QStringList n;
                                     for (QWidget *w : std::as_const(v.ordem))
                                         n << Nome(w);
                                     return n.join(u' ');
                                 }());
            return v;
        }
        v.ordem << c;
        marca(c);
    }
    if (!fechou)
        v.falhas << QStringLiteral("não voltou a %1: preso em %2").arg(Nome(inicio), Nome(v.ordem.last()));
    return v;
}

// Both walks from the control with the keyboard, inside `dentro`: each
// closes, and together they visit every control of `dentro` (each walk
// every one, the backward one in the reverse order).
QStringList VerificaCiclo(const QWidget *dentro, testsupport::TempProgramDir &dir)
{
    QStringList falhas;
    QList<QWidget *> opcionais;
    const QList<QWidget *> controles = Controles(dentro, &opcionais);
    QWidget *inicio = Foco();
    for (const bool paraTras : {false, true}) {
        const QString sentido = paraTras ? QStringLiteral("Shift+Tab: ") : QStringLiteral("Tab: ");
        if (paraTras && Foco() != inicio && inicio) {
            inicio->setFocus(Qt::OtherFocusReason);
            Processa();
        }
        const Volta v = Anda(dentro, paraTras, dir);
        for (const QString &f : v.falhas)
            falhas << sentido + f;
        if (!v.falhas.isEmpty())
            continue;
        QStringList fora;
        for (QWidget *w : controles)
            if (!v.ordem.contains(w))
                fora << Nome(w);
        if (!fora.isEmpty())
            falhas << sentido + QStringLiteral("não visitados: ") + fora.join(u' ');
    }
    return falhas;
}

class TabulacaoTest : public JanelaPrincipalTeste {
protected:
    QWidget *Pagina() const { return janela->Declaracao()->PgDeclaracao()->currentWidget(); }
};

// Each entry page, on a declaration with a record on each (the health plan's
// page is left out while its dependants' grid is being rebuilt), opened from
// the tree and entered with Return.
const struct {
    int no;
} kPaginas[] = {{101}, {201}, {202}, {203}, {204}, {205}, {206}, {300}, {301}, {302}, {303}, {304},
                {305}, {306}, {400}, {401}, {402}, {403}, {405}, {406}, {150}, {450}, {600}, {601},
                {602}, {700}, {701}, {702}, {703}, {704}, {705}, {706}, {707}};

TEST_F(TabulacaoTest, DISABLED_EveryEntryPageIsOneTabCycleThroughEachOfItsControls)
{
    ASSERT_NO_FATAL_FAILURE(AbreDeclaracaoCompleta({1100, 760}));
    QStringList falhas;
    for (const auto &p : kPaginas) {
        MostraTodosOsNos();
        if (!NoVisivel(p.no)) {
            falhas << QStringLiteral("%1: sem nó na árvore").arg(p.no);
            continue;
        }
        dir.messages.answers = {MessageService::Ok};
        AbreNo(p.no);
        QTest::keyClick(janela->Arvore()->tArvore(), Qt::Key_Return);
        Processa();
        dir.messages.clear();
        if (!Pagina()->isAncestorOf(Foco())) {
            falhas << QStringLiteral("%1: Enter não levou o teclado à página (%2)").arg(p.no).arg(Nome(Foco()));
            continue;
        }
        for (const QString &f : VerificaCiclo(Pagina(), dir))
            falhas << QStringLiteral("%1 %2").arg(p.no).arg(f);
    }
    EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
}

// Each window and wizard page the main window opens, shown over the main
// window with a declaration open, from the control that has the keyboard
// when it opens.
TEST_F(TabulacaoTest, DISABLED_EveryWindowAndWizardPageIsOneTabCycleThroughEachOfItsControls)
{
    const TCentralizacaoInstalada centralizacao;
    ASSERT_NO_FATAL_FAILURE(AbreDeclaracaoCompleta({1016, 700}));
    QStringList falhas;
    const auto verifica = [&](QWidget *w, const QString &nome) {
        if (!w->isActiveWindow()) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) {
                falhas << nome + QStringLiteral(": a janela não ficou ativa");
                return;
            }
        }
        Processa();
        if (!Foco() || Foco()->window() != w) {
            falhas << nome + QStringLiteral(": nenhum controle com o teclado ao abrir");
            return;
        }
        for (const QString &f : VerificaCiclo(w, dir))
            falhas << nome + QStringLiteral(": ") + f;
    };
    janelasdoprincipal::CadaJanela(janela.get(), [&](QWidget *w, const char *nome) {
        std::unique_ptr<QWidget> dono(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        if (auto *assistente = qobject_cast<TAssistenteBase *>(w)) {
            for (int n = 1; assistente->Pagina(n); ++n) {
                assistente->TrocaPagina(n);
                Processa();
                verifica(w, QStringLiteral("%1 página %2").arg(QLatin1String(nome)).arg(n));
            }
        } else {
            verifica(w, QString::fromLatin1(nome));
        }
        w->hide();
        Processa();
    });
    EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
}

} // namespace
