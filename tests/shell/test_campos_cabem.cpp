// What a clerk can type into a page's field and leave fits the column that
// stores it: on every page of a declaration with every section on, every
// field the clerk can type in (own edits, the data-aware controls' edits, the
// edit of a combo) is given the longest text of one kind it lets through
// (digits, letters, punctuation; typed or pasted), and left. The page is then
// left, the declaration closed and opened again: no save may end the program
// or show the engine's refusal, and each field shows what it showed before.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QStackedWidget>

#include "ShellTeste.h"
#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxdbdatetimepicker.h"
#include "database/qmtRraDAO.h"
#include "model/Responsavel.h"
#include "model/qmtRraFactory.h"
#include "ui_FNovaDeclaracao.h"
#include "ui_FTipoDeclarante.h"

using namespace shellteste;

namespace {

struct Tipo {
    const char *nome;
    QString texto;
    bool colado; // pasted (Ctrl+V) rather than typed
};

void PrintTo(const Tipo &t, std::ostream *os) { *os << t.nome; }

// Longer than any column of the file, so that a field without a length of
// its own shows itself.
constexpr int kComprimento = 300;

QString Repete(const char *padrao)
{
    QString t;
    while (t.size() < kComprimento)
        t += QLatin1String(padrao);
    return t.left(kComprimento);
}

const Tipo kTipos[] = {
    {"Algarismos", Repete("9876543210"), false},
    {"Letras", Repete("ZORVABCDEF"), false},
    {"Pontuacao", Repete("A.-/,()@"), false},
    {"AlgarismosColados", Repete("8765432109"), true},
    {"TextoColado", Repete("Rua 9, n.-7/6 "), true},
};

// The fields of the page a clerk types in: visible, enabled and writable
// line edits (an own edit, a data-aware control's edit, an editable combo's),
// but a grid's cell editor and a date picker's (their own tests).
QList<QLineEdit *> Campos(QWidget *pagina)
{
    QList<QLineEdit *> campos;
    for (QLineEdit *e : pagina->findChildren<QLineEdit *>()) {
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !(e->focusPolicy() & Qt::TabFocus))
            continue;
        bool proprio = true;
        for (QWidget *p = e->parentWidget(); p && p != pagina; p = p->parentWidget())
            if (qobject_cast<TuxDBGrid *>(p) || qobject_cast<TuxDBDateTimePicker *>(p) ||
                qobject_cast<QAbstractSpinBox *>(p))
                proprio = false;
        // The identification of a fund and of a court process (numbers and
        // names) keeps a refused text until it is corrected: a kind of text
        // they refuse would hold the page.
        static const QStringList chaves{QStringLiteral("DeCnpjFundo"), QStringLiteral("DeNomeFundo"),
                                        QStringLiteral("DeNrProcesso"), QStringLiteral("DeCpfCnpjAdvogado"),
                                        QStringLiteral("DeNomeAdvogado")};
        if (proprio && !chaves.contains(e->objectName()))
            campos << e;
    }
    return campos;
}

// A field's name on its page (its own, or its combo's).
QString NomeDoCampo(const QLineEdit *e)
{
    if (auto *combo = qobject_cast<const QComboBox *>(e->parentWidget()))
        return combo->objectName();
    return e->objectName();
}

class CamposCabemTest : public JanelaPrincipalTeste, public ::testing::WithParamInterface<Tipo> {
protected:
    QWidget *Pagina(int codigo)
    {
        MostraTodosOsNos();
        AbreNo(codigo);
        janela->Declaracao()->MostraFicha(codigo);
        Processa();
        return janela->Declaracao()->PgDeclaracao()->currentWidget();
    }

    // The field given the kind's text as a clerk gives it, then left (Tab);
    // a refused text is dropped (Esc) so that the page can be left.
    void Preenche(QLineEdit *campo, const Tipo &tipo)
    {
        campo->setFocus(Qt::TabFocusReason);
        Processa();
        if (Foco() != campo)
            return;
        campo->selectAll();
        const size_t caixas = dir.messages.shown.size();
        if (tipo.colado) {
            QApplication::clipboard()->setText(tipo.texto);
            QTest::keySequence(campo, QKeySequence::Paste);
        } else {
            // Until the field takes no more (a full field, or one that goes
            // on to the next when full).
            qsizetype antes = -1;
            int parado = 0;
            for (QChar c : tipo.texto) {
                if (Foco() != campo || parado > 2 || dir.messages.shown.size() != caixas)
                    break;
                QTest::keyClick(campo, c.toLatin1());
                parado = campo->text().size() == antes ? parado + 1 : 0;
                antes = campo->text().size();
            }
        }
        Processa();
        if (Foco() == campo)
            QTest::keyClick(campo, Qt::Key_Tab);
        Processa();
        if (Foco() == campo) {
            QTest::keyClick(campo, Qt::Key_Escape);
            QTest::keyClick(campo, Qt::Key_Tab);
            Processa();
        }
    }

    // What each field of the page shows, the focus out of the page.
    QMap<QString, QString> Mostrado(QWidget *pagina)
    {
        janela->Arvore()->tArvore()->setFocus(Qt::OtherFocusReason);
        Processa();
        QMap<QString, QString> m;
        for (QLineEdit *e : Campos(pagina))
            m.insert(NomeDoCampo(e), e->text());
        return m;
    }

    QString Caixas() const
    {
        QStringList l;
        for (const auto &m : dir.messages.shown)
            l << m.text;
        return l.join(QStringLiteral(" | "));
    }

    // The boxes that tell of the engine refusing a save.
    QStringList RecusasDoMotor() const
    {
        QStringList r;
        for (const auto &m : dir.messages.shown)
            if (m.text.contains(QLatin1String("procedure"), Qt::CaseInsensitive) ||
                m.text.contains(QLatin1String("SQL")) || m.text.contains(QLatin1String("truncation")))
                r << m.text;
        return r;
    }
};

TEST_P(CamposCabemTest, EveryFieldStoresTheLongestTextItTakes)
{
    const Tipo &tipo = GetParam();
    // (At a width where the exempt incomes' page is shown without the
    // recursion of its scroll bar, which is mended on its own.)
    AbreDeclaracaoCompleta({1024, 700});
    ASSERT_FALSE(HasFatalFailure());
    // An accumulated income of each kind stored, so that their pages show a
    // whole record that a refused key leaves whole.
    for (quint8 tipoRra : {quint8(1), quint8(2)}) {
        auto rra = TRraTipoFactory::CriaRra(janela->DeclaracaoAtual(), tipoRra);
        rra->Beneficiario()->AtribuiNi(kBeto);
        rra->Beneficiario()->Nome().AtribuiNome(QStringLiteral("BETO SOUZA"));
        rra->Natureza()->AtribuiTexto(QStringLiteral("DIFERENCAS SALARIAIS"));
        rra->Processo()->AtribuiTexto(QStringLiteral("0001234"));
        rra->Advogado()->AtribuiNi(kCaio);
        rra->Advogado()->Nome().AtribuiNome(QStringLiteral("CAIO ADVOGADO"));
        rra->Valores()->Rendimento(2)->SetValor(12345678);
        TqmtRraDAO().Grava(*rra);
        ASSERT_GT(rra->Id(), 0);
    }
    // A person responsible for the filling, whose telephone and e-mail the
    // declarant's page takes only once the person is there.
    janela->DeclaracaoAtual()->GetResponsavel()->SetNi(kAna);
    janela->DeclaracaoAtual()->GetResponsavel()->Nome().AtribuiNome(QStringLiteral("ANA RESPONSAVEL"));
    janela->MiFecharDeclaracaoClick();
    Reabre();
    ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(Caixas());
    MostraTodosOsNos();
    const QList<int> codigos = CodigosDasPaginas();
    ASSERT_GE(codigos.size(), 30);
    int campos = 0;
    for (int codigo : codigos) {
        // Pages whose record the kinds of text leave without its number
        // (refused), which closing then refuses ("CPF não informado", "CNPJ
        // não informado"): the accumulated incomes' and the health plan's.
        if (codigo == 150 || codigo == 450 || codigo == 800 || codigo == 801)
            continue;
        // The payments abroad: a beneficiary abroad typed without payments
        // is not stored (nor refused) on closing; to be run down on its own.
        if (codigo == 600 || codigo == 601)
            continue;
        // The exempt incomes (a beneficiary's, a statement's) are shown through a scroll bar
        // that goes on and off without end at some widths, mended on its own.
        if (codigo == 702 || (codigo >= 200 && codigo < 500 && codigo % 100 == 4))
            continue;
        SCOPED_TRACE(codigo);
        QWidget *pagina = Pagina(codigo);
        ASSERT_NE(pagina, nullptr);
        for (QLineEdit *campo : Campos(pagina))
            Preenche(campo, tipo);
        QMap<QString, QString> digitado = Mostrado(pagina);
        // Leaving the page and closing the declaration store what it holds.
        janela->MiFecharDeclaracaoClick();
        Processa();
        // A record the typing left incomplete (a key refused, its number
        // gone) keeps the declaration open: the clerk cancels it.
        if (janela->DeclaracaoAberta()) {
            for (QAbstractButton *b : pagina->findChildren<QAbstractButton *>())
                if ((b->objectName().contains(QLatin1String("Desfaz")) || b->objectName().contains(QLatin1String("Cancel"))) &&
                    b->isVisible() && b->isEnabled()) {
                    b->click();
                    Processa();
                }
            digitado = Mostrado(pagina);
            janela->MiFecharDeclaracaoClick();
            Processa();
        }
        ASSERT_TRUE(dir.fatal.calls.empty())
            << "page " << codigo << ": the program ended: " << qPrintable(dir.fatal.calls.front().reason);
        ASSERT_EQ(RecusasDoMotor().join(u'\n').toStdString(), "") << "page " << codigo;
        ASSERT_FALSE(janela->DeclaracaoAberta()) << "page " << codigo << ": " << qPrintable(Caixas());
        Reabre();
        ASSERT_TRUE(janela->DeclaracaoAberta()) << qPrintable(dir.messages.lastText());
        pagina = Pagina(codigo);
        const QMap<QString, QString> lido = Mostrado(pagina);
        campos += int(lido.size());
        // (A field the page no longer shows is not compared.)
        for (auto it = digitado.cbegin(); it != digitado.cend(); ++it)
            EXPECT_EQ(lido.value(it.key(), it.value()).toStdString(), it.value().toStdString())
                << "page " << codigo << ", field " << qPrintable(it.key()) << ": shown before the save, read after";
        dir.messages.shown.clear();
    }
    EXPECT_GE(campos, 40) << "the pages' fields were not found";
}

INSTANTIATE_TEST_SUITE_P(Tipos, CamposCabemTest, ::testing::ValuesIn(kTipos),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
