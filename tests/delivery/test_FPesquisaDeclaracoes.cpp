// The delivery files found: a temporary home with the standard folder holding
// written delivery files in its declarant and year folders, one with its
// receipt, one whose name is too short, and another folder with a subfolder;
// the search lists the files by receipt, descends only into the standard
// folder, and hands the selection back in the order it was made.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "DeclaracaoTeste.h"
#include "GravaTela.h"
#include "ReciboTeste.h"
#include "controlsuite/Uxdbgrid.h"
#include "delivery/gui/FPesquisaDeclaracoes.h"
#include "platform/os/AppPaths.h"

namespace {

// Runs the declaration search frame over files written to a throwaway home and compares its rows,
// texts and selection with what was placed there. SetUp produces one delivery file through
// TfoGravacao and keeps its bytes, which Poe writes again under other names and folders, so the
// cases differ by name, folder and receipt rather than by declaration content. Each test sets the
// folder or filter on the shared frame, calls Pesquisar, and reads the outcome through Nomes, the
// frame's texts or its selection counters. HOME has to be replaced before the standard folder is
// asked for, and TearDown puts it back.
class PesquisaDeclaracoes : public entregateste::DeclaracaoTeste {
protected:
    void SetUp() override
    {
        entregateste::DeclaracaoTeste::SetUp();
        // Saved before anything below can fail: a failed ASSERT leaves SetUp early, but TearDown
        // still runs and needs the old value.
        homeAntigo = qgetenv("HOME");
        home = programa.file(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());

        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                  "ED_EMAIL, IN_REMESSA"),
                   QStringLiteral("'1', '123456789', '2013', 'Fulano de Tal', '987654321', 'Beltrano', '61', "
                                  "'33334444', 'b@x.com', 'N'"));
        TfoGravacao w;
        QString caminho;
        ASSERT_EQ(Grava(w, caminho, false), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
        // Every .dec placed later holds these same bytes, whatever CPF its name starts with, so
        // tests tell the files apart by name.
        dec = testsupport::readBytes(caminho);

        // Asked for only now that HOME points into the temporary folder.
        padrao = TFrPesquisaDeclaracoes::PastaPadrao();
        Poe(padrao + QStringLiteral("/12345678909/2013"), QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"));
        // An upper-case extension paired with a lower-case .rec below: the receipt has to be
        // matched although the cases differ. The damaged receipt test uses the opposite mix, .dec
        // with .REC.
        Poe(padrao, QStringLiteral("22345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"));
        testsupport::writeBytes(padrao + QStringLiteral("/22345678909-ZORV-2014-2013-ORIGI-NORMAL.rec"),
                                reciboteste::ReciboInteiro("22345678909"));
        // The folder says 2012 while the name says 2013, and the file is still expected in the
        // list.
        Poe(padrao + QStringLiteral("/12345678909/2012"), QStringLiteral("32345678909-ZORV-2014-2013-RETIF-NORMAL.dec"));
        Poe(padrao, QStringLiteral("1234567890-ZORV-2014-2013-ORIGI-NORMAL.dec"));  // ten characters: not found
        // A well-formed name with another extension, which no expected list contains.
        Poe(padrao, QStringLiteral("42345678909-ZORV-2014-2013-ORIGI-NORMAL.txt"));
        outra = programa.file(QStringLiteral("outra"));
        Poe(outra, QStringLiteral("52345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"));
        // One level below the other folder, to show that only the standard folder is searched in
        // depth.
        Poe(outra + QStringLiteral("/sub"), QStringLiteral("62345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so tests run afterwards would otherwise
        // inherit the temporary home.
        qputenv("HOME", homeAntigo);
        entregateste::DeclaracaoTeste::TearDown();
    }

    // Creates the folder if needed and writes the saved declaration there under the given name;
    // dec must already be filled, so it is called only after the file was read back in SetUp.
    void Poe(const QString &pasta, const QString &nome)
    {
        QDir().mkpath(pasta);
        testsupport::writeBytes(pasta + u'/' + nome, dec);
    }

    // Walks the result rows and returns their file names sorted, so expectations do not depend on
    // row order. It leaves the dataset at its end: a test that reads fields afterwards must first
    // move to a row.
    QStringList Nomes()
    {
        QStringList nomes;
        TClientDataSet &cds = frame.CdsGeradas();
        // A dataset that is not open counts as no files found.
        if (!cds.Active())
            return nomes;
        for (cds.First(); !cds.Eof(); cds.Next())
            nomes << cds.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString();
        nomes.sort();
        return nomes;
    }

    QByteArray homeAntigo;
    QString home, padrao, outra;
    QByteArray dec;
    // Built with the fixture, before SetUp changes HOME; the first test leaves Pasta unset and
    // still expects the files of the temporary home.
    TFrPesquisaDeclaracoes frame;
    // Handed to Pesquisar by address and updated by later selection changes too, without another
    // search, so it must outlive them.
    QStringList resultado;
};

TEST_F(PesquisaDeclaracoes, TheStandardFolderWithItsSubfoldersByReceipt)
{
    frame.resize(900, 300);
    frame.Pesquisar(&resultado);
    // Of the files under the standard folder, the one with a receipt, the ten-digit name and the
    // .txt are left out, which leaves two.
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"),
                                    QStringLiteral("32345678909-ZORV-2014-2013-RETIF-NORMAL.dec")}));
    EXPECT_EQ(frame.TextoResultado(),
              QStringLiteral("O sistema encontrou no local informado as seguintes declarações já gravadas para entrega à "
                             "VRQ e ainda não transmitidas. Selecione as declarações que deseja transmitir."));
    TClientDataSet &cds = frame.CdsGeradas();
    cds.First();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("CPF_CNPJ"))->AsString(), QStringLiteral("123.456.789-09"));
    // The declarant was entered as "Fulano de Tal"; the list is expected to show it in capitals.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("FULANO DE TAL"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ANO"))->AsString(), QStringLiteral("2013"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("Original"));
    EXPECT_TRUE(QFile::exists(AppPaths::join(AppPaths::dataDir(), QStringLiteral("Geradas.xml"))));
    testsupport::GravaTela(&frame, QStringLiteral("FPesquisaDeclaracoes"), QStringLiteral("encontradas"));

    // The filter and the mode are set as a pair here: false with 0 for files still to send, true
    // with 1 for those already sent.
    frame.Transmitidas = true;
    frame.SetModo(1);
    frame.Pesquisar(&resultado);
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("22345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC")}));
    EXPECT_TRUE(frame.TextoResultado().startsWith(QStringLiteral("O sistema encontrou no local informado as seguintes "
                                                                 "declarações já transmitidas.")));
}

// A reception stopped while it wrote the receipt leaves it empty or cut: the
// declaration is still one to transmit, not a transmitted one, and the list
// names each such receipt, what it is and what to do. A whole receipt whose
// CRC chain was changed is no receipt either.
TEST_F(PesquisaDeclaracoes, AnEmptyOrCutReceiptIsNoSending)
{
    frame.Pasta = outra;
    const QString base = outra + QStringLiteral("/52345678909-ZORV-2014-2013-ORIGI-NORMAL");
    QByteArray alterado = reciboteste::ReciboInteiro("52345678909");
    // Changes one character and keeps the length: '0' becomes '1' and anything else becomes '0',
    // so the result is sure to differ from the whole receipt. Only a check of the content can
    // notice it.
    alterado[20] = alterado[20] == '0' ? '1' : '0';
    struct Caso {
        const char *nome;
        QByteArray recibo;
        const char *mensagem;
    };
    const char *vazio = "O recibo de entrega %1 está vazio: a transmissão foi interrompida antes de gravá-lo, e a "
                        "declaração não consta como transmitida. Transmita a declaração novamente.";
    const char *cortado = "O recibo de entrega %1 está incompleto ou danificado: a declaração não consta como "
                          "transmitida. Transmita a declaração novamente.";
    // Four ways a receipt can fail: no bytes at all, cut short, missing just its last two bytes,
    // and full length with one character changed. Only the first gets the "vazio" message; the
    // others share "cortado".
    for (const Caso &c : {Caso{"vazio", QByteArray(), vazio},
                          Caso{"cortado", reciboteste::ReciboCortado("52345678909"), cortado},
                          Caso{"sem o fim", reciboteste::ReciboInteiro("52345678909").chopped(2), cortado},
                          Caso{"alterado", alterado, cortado}}) {
        SCOPED_TRACE(c.nome);
        testsupport::writeBytes(base + QStringLiteral(".REC"), c.recibo);
        // Searches with both filters: the declaration appears among those to send and is absent
        // from those sent, while the message about its receipt is given either way.
        for (bool transmitidas : {false, true}) {
            frame.Transmitidas = transmitidas;
            frame.SetModo(transmitidas ? 1 : 0);
            frame.Pesquisar(&resultado);
            EXPECT_EQ(Nomes(), transmitidas ? QStringList()
                                            : QStringList{QStringLiteral("52345678909-ZORV-2014-2013-ORIGI-NORMAL.dec")});
            EXPECT_EQ(frame.RecibosIncompletos(), QStringList{QString::fromUtf8(c.mensagem).arg(base + ".REC")});
        }
    }
    frame.resize(900, 300);
    testsupport::GravaTela(&frame, QStringLiteral("FPesquisaDeclaracoes"), QStringLiteral("recibo_alterado"));
    // A whole receipt: transmitted, and nothing said.
    testsupport::writeBytes(base + QStringLiteral(".REC"), reciboteste::ReciboInteiro("52345678909"));
    // The loop's last pass left Transmitidas true and the mode at 1, so this search asks for
    // transmitted files and now finds the one it refused before.
    frame.Pesquisar(&resultado);
    EXPECT_EQ(Nomes(), QStringList{QStringLiteral("52345678909-ZORV-2014-2013-ORIGI-NORMAL.dec")});
    EXPECT_TRUE(frame.RecibosIncompletos().isEmpty());
}

TEST_F(PesquisaDeclaracoes, AnotherFolderIsSearchedAlone)
{
    frame.Pasta = outra;
    frame.Pesquisar(&resultado);
    // The file in "sub" is missing from the list, since a folder chosen by the user is not
    // descended into.
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("52345678909-ZORV-2014-2013-ORIGI-NORMAL.dec")}));

    struct Caso {
        quint8 modo;
        const char *texto;
    };
    frame.Pasta = programa.file(QStringLiteral("nao-existe"));
    // Only the mode changes between passes while Transmitidas stays as it was, so the wording for
    // an empty result follows the mode.
    for (const Caso &c :
         {Caso{0, "O sistema não encontrou no local informado declaração gravada para entrega à VRQ e ainda não "
                  "transmitida."},
          Caso{1, "O sistema não encontrou no local informado nenhuma declaração transmitida."},
          Caso{2, "O sistema não encontrou nenhuma declaração gravada para entrega à VRQ."}}) {
        frame.SetModo(c.modo);
        frame.Pesquisar(&resultado);
        EXPECT_TRUE(Nomes().isEmpty());
        EXPECT_EQ(frame.TextoResultado(), QString::fromUtf8(c.texto));
    }
}

TEST_F(PesquisaDeclaracoes, SelectionInItsOrder)
{
    frame.Pasta = padrao;
    frame.Transmitidas = false;
    // A third file to send, beside the two from SetUp, giving enough rows to tell selection order
    // from row order.
    Poe(padrao + QStringLiteral("/12345678909/2011"), QStringLiteral("72345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"));
    frame.Pesquisar(&resultado);
    ASSERT_EQ(frame.CdsGeradas().RecordCount(), 3);
    // The search chose its first file.
    EXPECT_EQ(frame.ArquivosSelecionados().size(), 1);
    EXPECT_EQ(frame.QtdSelecionadas, 1);
    // Drops the automatic choice so that the order built below starts from nothing.
    frame.LimpaSelecao();
    EXPECT_TRUE(frame.ArquivosSelecionados().isEmpty());

    int eventos = 0;
    // Connected after the clearing above, so that call is not counted.
    frame.OnChangeSelection = [&](QObject *) { ++eventos; };
    TClientDataSet &cds = frame.CdsGeradas();
    TuxDBGrid *grade = frame.DbgGeradas();
    QStringList ordem;
    // Deliberately not the row order: a selection returned in dataset order would give 1, 2, 3 and
    // fail.
    for (int registro : {3, 1, 2}) {
        cds.SetRecNo(registro);
        ordem << AppPaths::join(cds.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                                cds.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
        grade->SelectRecord();
    }
    EXPECT_EQ(frame.QtdSelecionadas, 3);
    cds.SetRecNo(1);
    grade->UnselectRecord();
    // ordem holds rows 3, 1, 2, so row 1 is at index 1; removing it leaves rows 3, 2 in the order
    // they were chosen.
    ordem.removeAt(1);
    EXPECT_EQ(frame.QtdSelecionadas, 2);
    // Three selections and one unselection, one event each.
    EXPECT_EQ(eventos, 4);
    EXPECT_EQ(frame.ArquivosSelecionados(), ordem);
    EXPECT_EQ(resultado, ordem);
    frame.LimpaSelecao();
    EXPECT_TRUE(frame.ArquivosSelecionados().isEmpty());
    EXPECT_EQ(frame.QtdSelecionadas, 0);
}

// The keyboard alone: the first file found is the current and chosen one;
// the arrows choose the row they land on, Space ticks or unticks it, each
// change told to the owner.
TEST_F(PesquisaDeclaracoes, TheKeyboardChoosesTheFiles)
{
    frame.Pasta = padrao;
    frame.Transmitidas = false;
    Poe(padrao + QStringLiteral("/12345678909/2011"), QStringLiteral("72345678909-ZORV-2014-2013-ORIGI-NORMAL.dec"));
    int eventos = 0;
    // Connected before the search, unlike in the test above, so the automatic choice of the first
    // file is reported too.
    frame.OnChangeSelection = [&](QObject *) { ++eventos; };
    frame.Pesquisar(&resultado);
    ASSERT_EQ(frame.CdsGeradas().RecordCount(), 3);
    TClientDataSet &cds = frame.CdsGeradas();
    TuxDBGrid *grade = frame.DbgGeradas();
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(frame.QtdSelecionadas, 1);
    EXPECT_GE(eventos, 1);
    // Reads the current row at each call, so the expected path follows the cursor as the keys move
    // it.
    const auto arquivo = [&] {
        return AppPaths::join(cds.FieldByName(QStringLiteral("CAMINHO"))->AsString(),
                              cds.FieldByName(QStringLiteral("NOME_ARQUIVO"))->AsString());
    };
    frame.show();
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(cds.RecNo(), 2);
    // Still one: a plain arrow replaces the choice of row 1 with row 2 instead of adding to it.
    EXPECT_EQ(frame.QtdSelecionadas, 1);
    EXPECT_EQ(frame.ArquivosSelecionados(), QStringList{arquivo()});
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(frame.QtdSelecionadas, 0);
    QTest::keyClick(grade, Qt::Key_Space);
    EXPECT_EQ(frame.QtdSelecionadas, 1);
    QTest::keyClick(grade, Qt::Key_End);
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_EQ(frame.ArquivosSelecionados(), QStringList{arquivo()});
    // Shift adds the row moved to; Ctrl moves without choosing.
    QTest::keyClick(grade, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(cds.RecNo(), 2);
    // Row 3, chosen by End, stays chosen and row 2 joins it.
    EXPECT_EQ(frame.QtdSelecionadas, 2);
    QTest::keyClick(grade, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(cds.RecNo(), 1);
    // The current row is 1 while rows 3 and 2 remain chosen, so the cursor and the selection are
    // separate.
    EXPECT_EQ(frame.QtdSelecionadas, 2);
    testsupport::GravaTela(&frame, QStringLiteral("FPesquisaDeclaracoes"), QStringLiteral("teclado"));
}

} // namespace
