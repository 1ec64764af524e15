#pragma once
// The import wizard's fixture: a program folder with the installed databases
// and a catalogue, the file dialog answered by the test, the report preview
// recorded, and the steps that drive the wizard through its pages.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "CatalogoTeste.h"
#include "JanelaTeste.h"
#include "TestSupport.h"
#include "database/IBColecaoZorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/gui/Resguardo.h"
#include "validador/ArquivoDados.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "validador/gui/FrDecideAcaoBeneficiario.h"

namespace assistenteteste {

using janelateste::QuandoAbrir;
using janelateste::SalvaTela;

const QString kArquivoDeclaracao = QStringLiteral("ZORV2014123456780001952013.FDB");

// Runs `script` once the wizard waits on the duplicate-item page.
inline void QuandoPerguntar(std::function<void(TFoAssistImportacao2010 *)> script)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    QObject::connect(timer, &QTimer::timeout, [timer, inicio, script] {
        TFoAssistImportacao2010 *a = FoAssistImportacao2010();
        if (a && a->EsperandoDecisao()) {
            timer->stop();
            timer->deleteLater();
            script(a);
            return;
        }
        if (inicio->elapsed() > 20000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the duplicate-item question never came";
            if (a)
                a->BotaoCancelarOnClick();
        }
    });
    timer->start();
}

inline QString Texto(TFoAssistImportacao2010 *a, const char *campo)
{
    auto *e = a->Duplicado()->findChild<QLineEdit *>(QLatin1String(campo));
    return e ? e->text() : QStringLiteral("<none>");
}

class AssistenteImportacaoTest : public bancos::CatalogoTeste {
protected:
    // The duplicate question is answered by a clerk who has read it: each
    // look at the clock is a second after the one before, so its answers are
    // the clerk's at once (the second it takes no key is its own test's).
    void SetUp() override
    {
        bancos::CatalogoTeste::SetUp();
        Resguardo::UsaRelogio([agora = qint64(0)]() mutable { return agora += Resguardo::kLeituraMs; });
    }
    void TearDown() override
    {
        Resguardo::UsaRelogio({});
        if (HasFailure())
            for (const auto &m : programa.dir.messages.shown)
                ADD_FAILURE() << "message: " << m.text.toStdString();
        TArquivoDados::Libera();
        catalogo.reset();
    }

    // The file step: the browse button answered with the fixture; then Avançar
    // to the declarant page.
    static void EscolheArquivo(TFoAssistImportacao2010 *a, const QString &png = QString())
    {
        if (!png.isEmpty())
            SalvaTela(a, QStringLiteral("assistente_importacao"), png + QStringLiteral("_arquivo_vazio"));
        a->btLocalizarClick();
        EXPECT_TRUE(a->BotaoAvancar()->isEnabled());
        if (!png.isEmpty())
            SalvaTela(a, QStringLiteral("assistente_importacao"), png + QStringLiteral("_arquivo"));
        a->BotaoAvancarOnClick();
        EXPECT_EQ(a->IndiceAtual(), TFoAssistImportacao2010::PassoDeclarante);
    }

    // The whole wizard on a fixture, answering duplicates with `decisao`
    // (0: no duplicate expected); Concluir at the end.
    bool Importa(const QString &fixture, bool &relatorio, int &quantidade, const QString &png = QString(),
                 std::function<void(TFoAssistImportacao2010 *)> noResultado = {})
    {
        dialogos.answers.push_back(testsupport::fixture(fixture));
        QuandoAbrir<TFoAssistImportacao2010>([png, noResultado](TFoAssistImportacao2010 *a) {
            EscolheArquivo(a, png);
            if (!png.isEmpty())
                SalvaTela(a, QStringLiteral("assistente_importacao"), png + QStringLiteral("_declarante"));
            a->BotaoAvancarOnClick();
            if (a->isVisible() && a->IndiceAtual() == TFoAssistImportacao2010::PassoResultado) {
                if (noResultado)
                    noResultado(a);
                if (!png.isEmpty())
                    SalvaTela(a, QStringLiteral("assistente_importacao"), png + QStringLiteral("_resultado"));
                a->BtnOKClick();
            }
        });
        return Executa(relatorio, quantidade);
    }

    // The wizard as the main window runs it, the script set up before driving it.
    bool Executa(bool &relatorio, int &quantidade)
    {
        QString arquivo;
        return ExecutaAssistImportacao2010(arquivo, catalogo.get(), relatorio, quantidade);
    }
    bool Executa(bool &relatorio)
    {
        int quantidade = 0;
        return Executa(relatorio, quantidade);
    }

    // Stopped by the user: nothing imported, no declaration file left.
    static void ConfereParadoPeloUsuario()
    {
        const TArquivoDados &d = TArquivoDados::Instancia();
        EXPECT_EQ(d.Parado, 1);
        EXPECT_EQ(d.MotivoParada, 1);
        EXPECT_FALSE(QFile::exists(AppPaths::join(AppPaths::dataDir(), kArquivoDeclaracao)));
    }

    static QStringList Linhas(const QString &sql, const QString &arquivo = kArquivoDeclaracao)
    {
        QStringList linhas;
        fb::Database banco(AppPaths::join(AppPaths::dataDir(), arquivo));
        banco.connect();
        fb::Transaction t(&banco);
        fb::Statement q(&banco, &t);
        q.setSql(sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList celulas;
            for (int i = 0; i < q.fieldCount(); ++i)
                celulas << q.field(i).asString();
            linhas << celulas.join(u' ');
        }
        return linhas;
    }

    ScriptedFileDialogs dialogos;
    ScopedFileDialogs dialogosInstalados{&dialogos};
    RecordingPreviewHost preview;
    ScopedPreviewHost previewInstalado{&preview};
};

} // namespace assistenteteste
