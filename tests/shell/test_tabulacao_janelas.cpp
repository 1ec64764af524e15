// Every window and wizard page the main window opens is one Tab cycle
// through each of its controls (see Tabulacao.h). A window more is a row of
// JanelasDoPrincipal.h.
#include <gtest/gtest.h>

#include "JanelasDoPrincipal.h"
#include "Tabulacao.h"
#include "ui/AssistenteNovo.h"
#include "ui/Centraliza.h"
#include "controlsuite/Uxdbigrd.h"

#include <QDir>
#include <QPointer>

using namespace shellteste;
using namespace tabulacao;

namespace {

class TabulacaoJanelasTest : public JanelaPrincipalTeste {};

// Each window and wizard page the main window opens, shown over the main
// window with a declaration open, from the control that has the keyboard
// when it opens.
TEST_F(TabulacaoJanelasTest, EveryWindowAndWizardPageIsOneTabCycleThroughEachOfItsControls)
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
        // The news window closes at any key (Tab included): it has the
        // keyboard itself and its cycle is that key closing it.
        if (w->objectName() == QLatin1String("FoNovidade")) {
            if (Foco() != w)
                falhas << nome + QStringLiteral(": o teclado em ") + Nome(Foco());
            QTest::keyClick(w, Qt::Key_Tab);
            Processa();
            if (w->isVisible())
                falhas << nome + QStringLiteral(": Tab não a fechou");
            return;
        }
        // The new declaration's number and name refuse to be left empty, as
        // they must: typed first, as a clerk starts, and the walk from the number.
        if (auto *nova = qobject_cast<TFoNovaDeclaracao *>(w)) {
            auto *ui = nova->Interface();
            ui->edtNI->setFocus();
            Processa();
            QTest::keyClicks(ui->edtNI, nova->EhPessoaFisica() ? QStringLiteral("52998224725")
                                                               : QStringLiteral("11222333000181"));
            ui->DeNome->setFocus();
            Processa();
            QTest::keyClicks(ui->DeNome, QStringLiteral("DECLARANTE TABULACAO"));
            ui->edtNI->setFocus();
            Processa();
        }
        for (const QString &f : VerificaCiclo(w, dir))
            falhas << nome + QStringLiteral(": ") + f;
    };
    // The delivery folder exists, as once a file has been written there.
    QDir().mkpath(TFoAssistTransmissao::PastaPadrao());
    const auto cada = [&](QWidget *w, const char *nome) {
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
    };
    janelasdoprincipal::CadaJanela(janela.get(), cada);
    EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
}

// Esc closes each window the main window opens (wizards aside, whose Esc is
// their "Cancelar"), choosing nothing: typed in the control that has the
// keyboard when the window opens, and typed in its read-only list (a
// search's results, the declarations, the pending errors), which takes every
// other key itself. A window that goes once closed is made anew for each.
// Not asked of two windows: the automatic backup's progress at the program's
// end (its "Cancelar" stops the work) and the print preview, whose keys turn
// its pages.
TEST_F(TabulacaoJanelasTest, EscClosesEveryWindowFromItsFirstControlAndFromItsList)
{
    const TCentralizacaoInstalada centralizacao;
    ASSERT_NO_FATAL_FAILURE(AbreDeclaracaoCompleta({1016, 700}));
    QStringList falhas;
    for (const bool naLista : {false, true}) {
        const auto cada = [&](QWidget *w, const char *nome) {
            std::unique_ptr<QWidget> dono(w);
            const QPointer<QWidget> vivo(w);
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            if (qobject_cast<TAssistenteBase *>(w) || qstrcmp(nome, "copia_automatica") == 0
                || qstrcmp(nome, "visualizar_impressao") == 0)
                return;
            w->show();
            w->activateWindow();
            QWidget *lista = nullptr;
            for (auto *grade : w->findChildren<TuxCustomDBGrid *>())
                if (grade->isVisible() && grade->isEnabled() && grade->ReadOnly())
                    lista = grade;
            if (naLista && !lista)
                return;
            const QString caso = QString::fromLatin1(nome) + (naLista ? QStringLiteral(" na lista") : QString());
            if (!QTest::qWaitForWindowActive(w)) {
                falhas << caso + QStringLiteral(": a janela não ficou ativa");
                return;
            }
            if (naLista)
                lista->setFocus(Qt::TabFocusReason);
            Processa();
            if (!Foco() || Foco()->window() != w) {
                falhas << caso + QStringLiteral(": nenhum controle com o teclado");
                return;
            }
            dir.messages.clear();
            QTest::keyClick(Foco(), Qt::Key_Escape);
            Processa();
            if (!vivo) {
                (void)dono.release(); // it went with its closing
                return;
            }
            if (w->isVisible())
                falhas << caso + QStringLiteral(": Esc não a fechou (teclado em ") + Nome(Foco()) + u')';
            if (!dir.messages.shown.empty())
                falhas << caso + QStringLiteral(": mensagem \"") + dir.messages.lastText() + u'"';
            w->hide();
            Processa();
        };
        janelasdoprincipal::CadaJanela(janela.get(), cada);
    }
    EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
}

} // namespace
