#pragma once
// What the shell's tests share: the window helpers (JanelaTeste.h), the
// catalogue fixture (CatalogoTeste.h), and the main window on the built
// databases with a new declaration made through its menu.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSize>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "CatalogoTeste.h"
#include "JanelaTeste.h"
#include "TestSupport.h"
#include "ui/Excecoes.h"
#include "database/IBColecaoAnexo.h"
#include "database/IBColecaoZorvItem.h"
#include "entry/FBeneficiariosZorv.h"
#include "entry/FDeclaracao.h"
#include "model/AnexoFC.h"
#include "model/RegistroAns.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FPrincipal.h"
#include "shell/TQMTTreeView.h"

namespace shellteste {

using namespace janelateste;
using bancos::CatalogoTeste;
using bancos::ProgramaComBancos;

// The declarants of the new declarations (valid check digits).
inline const QString kCpfDeclarante = QStringLiteral("12345678909");
inline const QString kCnpjDeclarante = QStringLiteral("11222333000181");

// Beneficiaries, a company and a judicial process of the tests (valid check digits).
inline const QString kAna = QStringLiteral("11144477735");
inline const QString kBeto = QStringLiteral("52998224725");
inline const QString kCaio = QStringLiteral("39053344705");
inline const QString kEmpresa = QStringLiteral("11444777000161");
inline const QString kProcesso = QStringLiteral("00012345620134010000");

// The health plan's operator of the tests typed from its CNPJ field on
// (number, ANS registration with its check digit, name), each field left
// with Tab: stored, the cursor goes on to its holder.
inline void DigitaOperadoraUm(QWidget *cnpj)
{
    cnpj->setFocus();
    Processa();
    for (const QString &texto : {kEmpresa, QStringLiteral("12345") + TRegistroAns::CalculaDigito(QStringLiteral("12345")),
                                 QStringLiteral("OPERADORA UM")})
        Digita(texto);
}

// Its holder typed from the holder's CPF field on (number, name, amount):
// stored, Tab reaches the dependants' "+", whose Space begins a new
// dependant with the cursor on its CPF.
inline void DigitaTitularAna(QWidget *cpf)
{
    cpf->setFocus();
    Processa();
    for (const QString &texto : {kAna, QStringLiteral("ANA PEREIRA"), QStringLiteral("1000")})
        Digita(texto);
    QTest::keyClick(Foco(), Qt::Key_Space);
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

    // The window shown at `tamanho` (once) and a new declaration made through the
    // menu: of a person ("JOSE DA SILVA") or of a company of legal nature
    // `natureza` ("EMPRESA UM LTDA", with the sports-event indicator when
    // asked; `ni` and `nome` replace the number and name). A template, so
    // that only the tests that call it need the dialogs' generated forms.
    template <class Tipo = TfrmTipoDeclarante, class Nova = TFoNovaDeclaracao>
    void AbreNovaDeclaracao(QSize tamanho, bool pessoa = true, bool copa = false, int natureza = 0,
                            const QString &ni = QString(), const QString &nome = QString())
    {
        // A second declaration is made in the window already shown.
        if (!janela->isVisible()) {
            ASSERT_TRUE(janela->FormCreate());
            janela->resize(tamanho);
            janela->show();
        }
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        CriaPeloMenu<Tipo, Nova>(pessoa, copa, natureza, ni, nome);
    }

    // Another declaration made through the menu on the window already shown.
    template <class Tipo = TfrmTipoDeclarante, class Nova = TFoNovaDeclaracao>
    void CriaPeloMenu(bool pessoa = true, bool copa = false, int natureza = 0, const QString &ni = QString(),
                      const QString &nome = QString())
    {
        const QString numero = !ni.isEmpty() ? ni : pessoa ? kCpfDeclarante : kCnpjDeclarante;
        const QString nomeDeclarante = !nome.isEmpty()      ? nome
                                       : pessoa             ? QStringLiteral("JOSE DA SILVA")
                                                            : QStringLiteral("EMPRESA UM LTDA");
        const bool fundos = novaAdministraFundos;
        const bool processos = novaPagaPorProcesso;
        QuandoAbrir<Tipo>([=, this](Tipo *tipo) {
            (pessoa ? tipo->Interface()->rbPF : tipo->Interface()->rbPJ)->setChecked(true);
            QuandoAbrir<Nova>([=, this](Nova *nova) {
                auto *ui = nova->Interface();
                if (!pessoa) {
                    nova->SelecionaNatureza(natureza);
                    ui->chkCopa->setChecked(copa);
                }
                ui->edtNI->setText(numero);
                ui->DeNome->setText(nomeDeclarante);
                ui->chkFC->setChecked(fundos);
                ui->chkDepositario->setChecked(processos);
                ui->chkRemessa->setChecked(comRemessa);
                Protegido([&] { nova->BbOkClick(); });
                if (nova->isVisible())
                    nova->reject();
            });
            tipo->Interface()->bbOK->click();
        });
        dir.messages.answers = {MessageService::Yes};
        janela->MiNovaClick();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        Processa();
    }

    // The indicators ticked on the next new declaration: fund administrator,
    // payments by court order.
    bool novaAdministraFundos = false;
    bool novaPagaPorProcesso = false;

    // The first declaration of the catalogue opened through the menu.
    void Reabre()
    {
        QuandoAbrir<TFoAbreDeclaracao>([](TFoAbreDeclaracao *abre) {
            abre->SetLinhaAtual(0);
            Protegido([&] { abre->Confirma(); });
        });
        janela->MiAbrirClick();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get())) << "a window that never became ready";
        Processa();
    }

    // A control of the page of the declaration shown (the funds and court
    // pages repeat the beneficiaries' names).
    template <class W = QWidget>
    W *CampoNaPagina(const char *nome) const
    {
        return janela->Declaracao()->PgDeclaracao()->currentWidget()->findChild<W *>(QLatin1String(nome));
    }

    // The field of the page shown, typed and left with Tab.
    void DigitaEm(const char *nome, const QString &texto)
    {
        QWidget *campo = CampoNaPagina(nome);
        ASSERT_NE(campo, nullptr) << nome;
        campo->setFocus();
        Processa();
        ASSERT_EQ(Foco(), campo) << nome << ' ' << qPrintable(dir.messages.lastText());
        Digita(texto);
    }

    // The tree's visible node of the code; null when it has none.
    QTreeWidgetItem *NoVisivel(int codigo) const
    {
        for (QTreeWidgetItemIterator it(janela->Arvore()->tArvore()); *it; ++it)
            if (TTqmtTree::CodigoDe(*it) == codigo && !(*it)->isHidden())
                return *it;
        return nullptr;
    }

    // The tree's visible node of the code, chosen as a click does.
    void AbreNo(int codigo)
    {
        QTreeWidgetItem *no = NoVisivel(codigo);
        ASSERT_NE(no, nullptr) << codigo;
        janela->Arvore()->tArvore()->setCurrentItem(no);
        Processa();
    }

    // A click on the visible node of the code, where a clerk clicks it: the
    // tree's own refusal of the click (the page shown not left) included.
    void ClicaNo(int codigo)
    {
        QTreeWidgetItem *no = NoVisivel(codigo);
        ASSERT_NE(no, nullptr) << codigo;
        QTreeWidget *arvore = janela->Arvore()->tArvore();
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        Processa();
    }

    // The file of the declaration the test made.
    QString ArquivoDeclaracao() const
    {
        QDir dados(bancos::Dados(QString()));
        for (const QString &nome : dados.entryList({QStringLiteral("*.FDB")}, QDir::Files))
            if (nome.startsWith(QLatin1String("ZORV2014")) && nome != QLatin1String("ZORV2014PD.FDB"))
                return dados.filePath(nome);
        return QString();
    }

    void Clica(QWidget *botao)
    {
        ASSERT_TRUE(botao->isEnabled()) << qPrintable(botao->objectName());
        QTest::mouseClick(botao, Qt::LeftButton);
        Processa();
    }

    // The new declarations say they hold payments abroad.
    bool comRemessa = false;
    testsupport::TempProgramDir dir;
    std::unique_ptr<TZorv2014> janela = std::make_unique<TZorv2014>();

    // A new company declaration (legal nature 2, which the courts' codes
    // admit) with funds, court processes and payments abroad, in a window of
    // 1180x900 made through the menu.
    template <class Tipo = TfrmTipoDeclarante, class Nova = TFoNovaDeclaracao>
    void AbreNovaDeclaracaoComTodasAsSecoes()
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        comRemessa = true;
        AbreNovaDeclaracao<Tipo, Nova>({1180, 900}, false, false, 2);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
    }

    // A list's item chosen with the focus on it, then Tab.
    void Escolhe(QComboBox *lista, const QString &texto)
    {
        lista->setFocus();
        Processa();
        const int indice = lista->findText(texto);
        ASSERT_GE(indice, 0) << qPrintable(texto);
        lista->setCurrentIndex(indice);
        Processa();
        Tecla(Qt::Key_Tab);
    }

    // A company declaration with every section on and every node of the tree
    // shown, made through the menu in a window of `tamanho`: two
    // beneficiaries of code 0561, a fund and a court process stored, so that
    // every page has a record to show.
    template <class Tipo = TfrmTipoDeclarante, class Nova = TFoNovaDeclaracao>
    void AbreDeclaracaoCompleta(QSize tamanho = {1100, 760})
    {
        novaAdministraFundos = true;
        novaPagaPorProcesso = true;
        comRemessa = true;
        AbreNovaDeclaracao<Tipo, Nova>(tamanho, false);
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        // Names as a clerk may type them (no digits), so that a page showing
        // one lets the cursor go.
        const struct {
            const char *cpf;
            const char *nome;
        } beneficiarios[] = {{"111444777", "BENEFICIARIO UM"}, {"529982247", "BENEFICIARIO DOIS"}};
        for (const auto &b : beneficiarios) {
            TZorv *d = janela->DeclaracaoAtual();
            TZorvItem item(d, d);
            item.Beneficiario().AtribuiNiSemDV(QString::fromLatin1(b.cpf));
            item.Beneficiario().Nome().AtribuiNome(QString::fromLatin1(b.nome));
            item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
            for (quint8 mes : {quint8(1), quint8(12)}) {
                item.Tributaveis().Rendimento(mes)->SetValor(100000000);
                item.Tributaveis().ImpostoRetido(mes)->SetValor(10000000);
            }
            ASSERT_EQ(d->GetColecaoItens()->Grava(item), 1);
        }
        GravaFundoEProcesso();
        const auto posicionar = [this](const QString &c1, const QString &c2, quint8 local) { janela->Posicionar(c1, c2, local); };
        for (TFrBeneficiarios *f : {janela->Declaracao()->FrBeneficiariosAnexo(), janela->Declaracao()->FrBeneficiariosAdv()}) {
            f->Fechar();
            f->Abrir(1, posicionar, janela.get());
        }
        MostraTodosOsNos();
    }

    // A fund and a federal court process with its lawyer stored in the
    // declaration open.
    void GravaFundoEProcesso()
    {
        TZorv *d = janela->DeclaracaoAtual();
        TAnexoFC fundo(d, AnexoFundoClube);
        fundo.Titular()->SetNiSemDV(QStringLiteral("778889990001"));
        fundo.Titular()->Nome().SetTexto(QStringLiteral("FUNDO ALFA"));
        TColecaoAnexo(d, AnexoFundoClube).Grava(fundo);
        TAnexoFC processo(d, AnexoProcesso);
        processo.Titular()->AtribuiNi(kProcesso);
        processo.SetTipoProcesso(ProcessoFederal);
        processo.Advogado()->SetNiSemDV(QStringLiteral("111444777"));
        processo.Advogado()->Nome().SetTexto(QStringLiteral("ADVOGADO UM"));
        TColecaoAnexo(d, AnexoProcesso).GravaProcesso(processo);
    }

    // Every node of the tree shown, whatever the declaration's options.
    void MostraTodosOsNos()
    {
        for (int chave = 0; chave < TTqmtTree::NumeroDeChaves; ++chave)
            janela->Arvore()->SetMostra(TTqmtTree::Chave(chave), true);
        QApplication::processEvents();
    }

    // The codes of the pages the tree shows, in its order, each once.
    QList<int> CodigosDasPaginas() const
    {
        QList<int> codigos;
        for (QTreeWidgetItemIterator it(janela->Arvore()->tArvore()); *it; ++it) {
            const int codigo = TTqmtTree::CodigoDe(*it);
            if (!(*it)->isHidden() && TFrDeclaracao::TemPagina(codigo) && !codigos.contains(codigo))
                codigos << codigo;
        }
        return codigos;
    }
};

} // namespace shellteste
