#pragma once
// What the shell's tests share: driving modal windows (a script run on the
// window once it is shown), saving pictures of windows under
// build/screens/<test>/<name>.png, a program folder with the installed
// databases, keys typed as a user types them, and the main window on the
// built databases with a new declaration made through its menu.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "../database/BancosInstalados.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "database/IBColecaoZorv.h"
#include "platform/fb/FbError.h"
#include "shell/Excecoes.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FPrincipal.h"

namespace shellteste {

// Runs `script` on the first shown window of class T (polling every 20 ms,
// for at most 10 s); the script runs inside the window's own event loop.
template <class T>
void QuandoAbrir(std::function<void(T *)> script)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    QObject::connect(timer, &QTimer::timeout, [timer, inicio, script] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *janela = qobject_cast<T *>(w); janela && janela->isVisible()) {
                timer->stop();
                timer->deleteLater();
                script(janela);
                return;
            }
        }
        if (inicio->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "a window of " << T::staticMetaObject.className() << " never opened";
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start();
}

inline void SalvaTela(QWidget *janela, const QString &teste, const QString &nome)
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    const QString pasta = build + QStringLiteral("/screens/") + teste;
    QDir().mkpath(pasta);
    QApplication::processEvents();
    janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// A program folder with copies of the installed databases and clean flags.
class ProgramaComBancos {
public:
    ProgramaComBancos()
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        fb::Diagnostics::clearFaults();
        ok = bancos::CopiaInstalacao();
    }
    ~ProgramaComBancos()
    {
        TColecao::LiberaConexoes();
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
    }
    testsupport::TempProgramDir dir;
    bool ok = false;
};

// The dialogs' tests: the program folder and a catalogue on its databases.
class CatalogoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programa.ok);
        catalogo = std::make_unique<TColecaoZorv>();
        ASSERT_FALSE(FalhaBancoComum);
    }

    ProgramaComBancos programa;
    std::unique_ptr<TColecaoZorv> catalogo;
};

// The declarants of the new declarations (valid check digits).
inline const QString kCpfDeclarante = QStringLiteral("12345678909");
inline const QString kCnpjDeclarante = QStringLiteral("11222333000181");

inline void Processa()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

inline QWidget *Foco()
{
    return QApplication::focusWidget();
}

// Replaces the focused field's text as a user does (select all, delete, type)
// and leaves it with Tab.
inline void Digita(const QString &texto)
{
    QWidget *w = Foco();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, texto);
    Processa();
    QTest::keyClick(Foco(), Qt::Key_Tab);
    Processa();
}

// Keys to the focused grid (it opens its editor on the first one).
inline void DigitaGrade(const QString &texto)
{
    for (QChar c : texto) {
        QTest::keyClick(Foco(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    Processa();
}

inline void Tecla(Qt::Key tecla)
{
    QTest::keyClick(Foco(), tecla);
    Processa();
}

// The main window in a program folder of the test's own, the installation's
// databases taken from the build.
class JanelaPrincipalTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
        Ocupado = false;
        TZorv2014::SetPastaInstalacao(bancos::DadosConstruidos());
    }
    void TearDown() override
    {
        janela.reset();
        TColecao::LiberaConexoes();
        TZorv2014::SetPastaInstalacao(QString());
        FalhaBancoComum = false;
        FalhaBancoDeclaracao = false;
    }

    // The window shown at `tamanho` and a new declaration made through the
    // menu: of a person ("JOSE DA SILVA") or of a company of legal nature
    // `natureza` ("EMPRESA UM LTDA", with the sports-event indicator when
    // asked; `ni` and `nome` replace the number and name). A template, so
    // that only the tests that call it need the dialogs' generated forms.
    template <class Tipo = TfrmTipoDeclarante, class Nova = TFoNovaDeclaracao>
    void AbreNovaDeclaracao(QSize tamanho, bool pessoa = true, bool copa = false, int natureza = 0,
                            const QString &ni = QString(), const QString &nome = QString())
    {
        const QString numero = !ni.isEmpty() ? ni : pessoa ? kCpfDeclarante : kCnpjDeclarante;
        const QString nomeDeclarante = !nome.isEmpty()      ? nome
                                       : pessoa             ? QStringLiteral("JOSE DA SILVA")
                                                            : QStringLiteral("EMPRESA UM LTDA");
        ASSERT_TRUE(janela->FormCreate());
        janela->resize(tamanho);
        janela->show();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        QuandoAbrir<Tipo>([=](Tipo *tipo) {
            (pessoa ? tipo->Interface()->rbPF : tipo->Interface()->rbPJ)->setChecked(true);
            QuandoAbrir<Nova>([=](Nova *nova) {
                auto *ui = nova->Interface();
                if (!pessoa) {
                    ui->cbbCbTipoDeclarante->setCurrentIndex(ui->cbbCbTipoDeclarante->findData(natureza));
                    ui->chkCopa->setChecked(copa);
                }
                ui->edtNI->setText(numero);
                ui->DeNome->setText(nomeDeclarante);
                Protegido([&] { nova->BbOkClick(); });
                if (nova->isVisible())
                    nova->reject();
            });
            tipo->Interface()->bbOK->click();
        });
        dir.messages.answers = {MessageService::Yes};
        janela->MiNovaClick();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        Processa();
    }

    // The first declaration of the catalogue opened through the menu.
    void Reabre()
    {
        QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
            abre->SetLinhaAtual(0);
            Protegido([&] { abre->Confirma(); });
        });
        janela->MiAbrirClick();
        janela->activateWindow();
        QTest::qWaitForWindowActive(janela.get());
        Processa();
    }

    void Clica(QWidget *botao)
    {
        ASSERT_TRUE(botao->isEnabled()) << qPrintable(botao->objectName());
        QTest::mouseClick(botao, Qt::LeftButton);
        Processa();
    }

    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv2014> janela = std::make_unique<TZorv2014>();
};

} // namespace shellteste
