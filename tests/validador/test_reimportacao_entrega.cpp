// The round trip of a declaration: a delivery file the writer made is
// analysed, imported into an empty declaration file, and written again from
// that file; the new delivery file must hold the same records byte for byte.
// Two sources: the golden ".TXT" copies of the delivery tests that are valid
// declarations (the others exercise the writer's edge cases and the analysis
// refuses them), and a valid declaration with every section built here and
// written first. The writer takes the header's rectifying mark and receipt
// number from its caller, as the delivery wizard gives them, so the test gives
// the ones of the first file; the envelope (creation time, digest) is not
// compared: only its records come from the declaration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DeclaracaoTeste.h"
#include "AnaliseTeste.h"
#include "ImportacaoTeste.h"
#include "TestSupport.h"
#include "database/IBColecao.h"
#include "delivery/ZorvGravacao.h"
#include "platform/os/AppPaths.h"
#include "validador/Importacao.h"

namespace {

using ReimportacaoEntrega = importacaoteste::ProgramaComBancos<::testing::TestWithParam<const char *>>;

TEST_P(ReimportacaoEntrega, GravaOMesmoArquivo)
{
    const QString original = testsupport::fixture(QStringLiteral("delivery/") + QLatin1String(GetParam()) + ".txt");
    const QByteArray esperado = testsupport::readBytes(original);
    ASSERT_FALSE(esperado.isEmpty());

    // Analysed without errors, imported into an empty declaration file.
    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(original));
    ASSERT_EQ(d.QtdErros, 0) << analiseteste::LeLog(d).toStdString();
    d.ArquivoBanco = QStringLiteral("ZORV2014REIMPORTADA.FDB");
    ASSERT_EQ(ImportaArquivoCompleto(original), TFimImportacao::Concluida) << analiseteste::LeLog(d).toStdString();
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    // Written again with the header's own calendar year, rectifying mark and
    // receipt (its first ten digits: the writer appends the check digits).
    const QStringList cabecalho = QString::fromLatin1(esperado.left(esperado.indexOf('\r'))).split(u'|');
    ASSERT_GE(cabecalho.size(), 5);
    TfoGravacao w;
    w.ArquivoBanco = AppPaths::join(AppPaths::dataDir(), QStringLiteral("ZORV2014REIMPORTADA.FDB"));
    w.Exercicio = cabecalho.at(1).toInt();
    w.AnoCalendario = w.AnoCodigos = cabecalho.at(2).toInt();
    w.Retificadora = cabecalho.at(3) == QStringLiteral("S") ? QStringLiteral("R") : QStringLiteral("O");
    w.ReciboRetificado = cabecalho.at(4).left(10);
    w.UF = QStringLiteral("DF");
    const QString pasta = dir.file(QStringLiteral("saida"));
    QDir().mkpath(pasta);
    QString caminho = pasta + QStringLiteral("/REIMPORTADA.dec");
    TProgressoGravacao progresso;
    progresso.Maximo = 100;
    bool cancelado = false;
    ASSERT_EQ(w.GravaDeclaracao(caminho, cancelado, progresso, true), TfoGravacao::Gravado)
        << w.MensagemErro.toStdString();

    const QByteArray obtido = testsupport::readBytes(caminho.left(caminho.size() - 3) + QStringLiteral("TXT"));
    EXPECT_EQ(QString::fromLatin1(obtido).toStdString(), QString::fromLatin1(esperado).toStdString());
    EXPECT_EQ(obtido, esperado);
}

INSTANTIATE_TEST_SUITE_P(Gravados, ReimportacaoEntrega, ::testing::Values("secao_rra"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// A valid declaration with every section, stored in a declaration file and
// written by the writer; that file analysed without errors or warnings,
// imported into an empty declaration file and written again gives the same
// records. Its own items carry court-suspended and exempt values, so the rows
// the import writes for new items are checked too.
class IdaEVolta : public entregateste::DeclaracaoTeste {
protected:
    void TearDown() override
    {
        entregateste::DeclaracaoTeste::TearDown();
        TArquivoDados::Libera();
        TColecao::LiberaConexoes();
    }

    void DeclaracaoCompleta()
    {
        using entregateste::Meses;
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                  "ED_RAMAL, ED_FAX, ED_EMAIL, IN_NATUREZADECLAR, RESP_NO_CNPJ, IN_OSTENSIVO, "
                                  "IN_ADVOGADO, IN_ADM_FC, IN_REMESSA, IN_PLANOSAUDE, IN_COPA, IN_ENCERRA, "
                                  "DATA_EVENTO"),
                   // In normal situation, with an event date left stored from an earlier choice.
                   QStringLiteral("'2', '112223330001', '2013', 'Indústria Exemplo S.A.', '987654321', 'Carlos Souza', "
                                  "'11', '55556666', '12', NULL, 'fiscal@exemplo.com', 0, '444555666', 'N', 1, 1, 'S', "
                                  "1, 0, '0', '2013-06-30'"));
        Beneficiario("1", "111444777", "João da Silva");
        Beneficiario("1", "022222222", "Maria Conceição");
        Beneficiario("2", "123456780001", "Serviços Técnicos Ltda");
        Beneficiario("2", "334445550001", "Saúde Plena Ltda");
        // Own payments: wages with court-suspended and exempt values, a company.
        Item(1, 1, "0561", "1", "111444777",
             Meses("VL_RENDIME", {"1500", "1500", "", "", "", "", "", "", "", "", "", "", "1000"}) + ", " +
                 Meses("VL_DEDUCAO_PO", {"165", "165"}) + ", " + Meses("VL_DEDUCAO", {"165", "165"}) + ", " +
                 Meses("VL_RETIDO", {"50.5", "12.34"}));
        Executa({"INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (1)",
                 "UPDATE JUDICIAIS SET VL_RENDIME_JAN = 700, VL_RETIDO_JAN = 70, VL_DEPOSITO_FEV = 10, "
                 "VL_ANOANTERIOR_MAR = 5 WHERE E_ZORV_ITEM_DK = 1",
                 "INSERT INTO ISENTOS (E_ZORV_ITEM_DK) VALUES (1)",
                 "UPDATE ISENTOS SET VL_RIP65_JAN = 100, VL_PDV_FEV = 300 WHERE E_ZORV_ITEM_DK = 1"});
        Item(2, 1, "0561", "1", "022222222", Meses("VL_RENDIME", {"", "800"}));
        Item(3, 1, "1708", "2", "123456780001", Meses("VL_RENDIME", {"1000"}) + ", " + Meses("VL_RETIDO", {"15"}));
        // A fund.
        Executa({"INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                 "VALUES (2, '2', '556667770001', 'Fundo Alfa de Ações', 0)",
                 // As the screens store them: the declarant's own source names
                 // the declarant, a fund has no court.
                 "UPDATE FONTES SET TIPO_PROCESSO = 0 WHERE FONTE_DK = 2",
                 "UPDATE FONTES SET IN_PF_PJ = '2', NR_PF_PJ = '112223330001', "
                 "NM_NM_EMPR = 'Indústria Exemplo S.A.' WHERE FONTE_DK = 1"});
        Item(11, 2, "3426", "1", "111444777", Meses("VL_RENDIME", {"100"}) + ", " + Meses("VL_RETIDO", {"5"}));
        // A judicial process with a lawyer.
        Executa({"INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, TIPO_PROCESSO, "
                 "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO) VALUES (4, '2', '00012345620134013400', NULL, 1, 3, "
                 "'1', '555666777', 'Pedro Souza')"});
        Item(21, 4, "1895", "1", "111444777", Meses("VL_RENDIME", {"", "", "1000"}));
        Executa({"INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (21)",
                 "UPDATE JUDICIAIS SET VL_RENDIME_MAR = 400, VL_RETIDO_MAR = 40 WHERE E_ZORV_ITEM_DK = 21"});
        // Accumulated income.
        Executa({"INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, RRA_PROCESSO, "
                 "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, IN_MOLESTIA) VALUES (1, '2', '1', '111444777', "
                 "'Diferenças salariais', '0001234', '2', '123456780001', 'N')",
                 "UPDATE RRA_ITEM SET VL_RENDIME_JAN = 1234.56, VL_RETIDO_JAN = 100, QTDE_MESES_JAN = 2.5 "
                 "WHERE RRA_ITEM_ID = 1"});
        // Health plan: an operator, a holder, a registered dependant.
        Executa({"INSERT INTO TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ, TPO_REGISTRO_ANS) "
                 "VALUES (1, '2', '334445550001', '123455')",
                 "INSERT INTO TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_IN_PF_PJ, TPT_NR_PF_PJ, TPT_VL_PAGO) "
                 "VALUES (1, 1, '1', '111444777', 1200)",
                 "INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_IN_PF_PJ, TPD_NR_PF_PJ, TPD_DT_NASC, "
                 "TPD_TPRD_CD, TPD_NOME, TPD_VL_PAGO) VALUES (1, 1, '1', '022222222', '19800101', '03', NULL, 100)"});
        // A payment abroad to a company.
        Executa({"INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                 "TREM_CD_REL_FONTE_BENEFICIARIO, TREM_IN_PF_PJ, TREM_NI, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, "
                 "TREM_IN_PAIS_DISPENSA_NIF) VALUES (1, 'AB123', 105, '2', '500', '2', '', "
                 "'Empresa Exterior', 'N', 'N')",
                 "INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                 "TVRE_CD_TIPO_RENDIMENTO, TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                 "VALUES (1, 1, '2013-01-05', '0473', 100, 11, 2000, 300)"});
        // Complementary information of a person.
        Executa({"INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ, INFO_COMPL) VALUES ('1', '111444777', 'Linha um')"});
    }

    // The rows of every section of a declaration file, each as its columns'
    // "NAME=value" joined, sorted; a row names its parent by what the file
    // carries (numbers, codes), never by a key the database chose, and the
    // key columns are left out.
    // A stored value as the delivery file carries it: names and texts in
    // capitals without accents, no difference between an empty text, a null
    // and the empty date.
    static QString Significado(const fb::Value &v)
    {
        if (v.isNull())
            return QString();
        QString texto = v.asString();
        if (texto == QLatin1String("1899-12-30"))
            return QString();
        texto = texto.normalized(QString::NormalizationForm_D);
        texto.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        return texto.toUpper();
    }

    static QStringList Linhas(const QString &arquivo)
    {
        struct Secao {
            const char *sql;
            QStringList chaves;
        };
        const Secao secoes[] = {
            {"SELECT F.IN_TIPO AS F_TIPO, F.NR_PF_PJ AS F_NI, I.* FROM ZORV_ITENS I "
             "JOIN FONTES F ON F.FONTE_DK = I.E_FONTE_DK",
             {QStringLiteral("ZORV_ITEM_DK"), QStringLiteral("E_FONTE_DK")}},
            {"SELECT F.NR_PF_PJ AS F_NI, I.TRIB_TRIBU AS I_CODIGO, I.E_NR_PF_PJ AS I_NI, J.* FROM JUDICIAIS J "
             "JOIN ZORV_ITENS I ON I.ZORV_ITEM_DK = J.E_ZORV_ITEM_DK JOIN FONTES F ON F.FONTE_DK = I.E_FONTE_DK",
             {QStringLiteral("E_ZORV_ITEM_DK")}},
            {"SELECT F.NR_PF_PJ AS F_NI, I.TRIB_TRIBU AS I_CODIGO, I.E_NR_PF_PJ AS I_NI, S.* FROM ISENTOS S "
             "JOIN ZORV_ITENS I ON I.ZORV_ITEM_DK = S.E_ZORV_ITEM_DK JOIN FONTES F ON F.FONTE_DK = I.E_FONTE_DK",
             {QStringLiteral("E_ZORV_ITEM_DK")}},
            {"SELECT * FROM FONTES", {QStringLiteral("FONTE_DK")}},
            {"SELECT * FROM BENEFICIARIOS", {}},
            {"SELECT * FROM INFOCOMPS", {}},
            {"SELECT * FROM RRA_ITEM", {QStringLiteral("RRA_ITEM_ID")}},
            {"SELECT * FROM TB_PS_OPERADORA", {QStringLiteral("TPO_ID")}},
            {"SELECT O.TPO_NR_PF_PJ AS O_NI, T.* FROM TB_PS_TITULAR T JOIN TB_PS_OPERADORA O ON O.TPO_ID = T.TPT_TPO_ID",
             {QStringLiteral("TPT_ID"), QStringLiteral("TPT_TPO_ID")}},
            {"SELECT T.TPT_NR_PF_PJ AS T_NI, D.* FROM TB_PS_DEPENDENTE D JOIN TB_PS_TITULAR T ON T.TPT_ID = D.TPD_TPT_ID",
             {QStringLiteral("TPD_ID"), QStringLiteral("TPD_TPT_ID")}},
            {"SELECT * FROM TB_REMESSA", {QStringLiteral("TREM_ID")}},
            {"SELECT R.TREM_NOME AS R_NOME, V.* FROM TB_VALOR_REMESSA V JOIN TB_REMESSA R ON R.TREM_ID = V.TREM_ID",
             {QStringLiteral("TVRE_ID"), QStringLiteral("TREM_ID")}},
        };
        QStringList linhas;
        fb::Database banco(arquivo);
        banco.connect();
        {
            fb::WholeOperation operacao(&banco);
            fb::Transaction &t = operacao.transaction();
            for (const Secao &secao : secoes) {
                fb::Statement q(&banco, &t);
                q.setRawSql(QString::fromLatin1(secao.sql));
                q.execute();
                QStringList daSecao;
                for (; !q.eof(); q.next()) {
                    QStringList colunas;
                    for (int i = 0; i < q.fieldCount(); ++i) {
                        if (secao.chaves.contains(q.fieldName(i)))
                            continue;
                        colunas << q.fieldName(i) + u'=' + Significado(q.field(i));
                    }
                    daSecao << colunas.join(u' ');
                }
                daSecao.sort();
                linhas << QString::fromLatin1(secao.sql).section(u' ', 0, 5) + QStringLiteral(": ") +
                              QString::number(daSecao.size());
                linhas << daSecao;
            }
            operacao.commit();
        }
        banco.disconnect();
        return linhas;
    }

    qint16 GravaEm(const QString &arquivo, const QString &caminho)
    {
        TfoGravacao w;
        w.ArquivoBanco = arquivo;
        w.AnoCalendario = w.AnoCodigos = 2013;
        w.Retificadora = QStringLiteral("O");
        w.UF = QStringLiteral("DF");
        TProgressoGravacao progresso;
        progresso.Maximo = 100;
        bool cancelado = false;
        QString c = caminho;
        const qint16 r = w.GravaDeclaracao(c, cancelado, progresso, true);
        EXPECT_EQ(r, TfoGravacao::Gravado) << w.MensagemErro.toStdString();
        return r;
    }
};

TEST_F(IdaEVolta, DeclaracaoComTodasAsSecoes)
{
    DeclaracaoCompleta();
    banco->disconnect();
    banco.reset();
    const QString primeira = pasta + QStringLiteral("/PRIMEIRA.dec");
    ASSERT_EQ(GravaEm(arquivoBanco, primeira), TfoGravacao::Gravado);
    const QString texto = Txt(primeira);

    TArquivoDados &d = analiseteste::NovaExecucao();
    ASSERT_TRUE(AnalisaArquivoCompleto(texto));
    const std::string log = analiseteste::LeLog(d).toStdString() + "\n"
                            + win1252::decode(testsupport::readBytes(texto)).toStdString();
    ASSERT_EQ(d.QtdErros, 0) << log;
    ASSERT_EQ(d.QtdAvisos, 0) << log;
    d.ArquivoBanco = QStringLiteral("ZORV2014IDAVOLTA.FDB");
    ASSERT_EQ(ImportaArquivoCompleto(texto), TFimImportacao::Concluida) << log;
    TArquivoDados::Libera();
    TColecao::LiberaConexoes();

    // What the import stored means what was written: every row of every
    // section equals the first declaration's.
    const QStringList primeiras = Linhas(arquivoBanco);
    const QStringList importadas = Linhas(bancos::Dados(QStringLiteral("ZORV2014IDAVOLTA.FDB")));
    QStringList faltam, sobram;
    for (const QString &l : primeiras)
        if (!importadas.contains(l))
            faltam << l;
    for (const QString &l : importadas)
        if (!primeiras.contains(l))
            sobram << l;
    EXPECT_TRUE(faltam.isEmpty() && sobram.isEmpty())
        << "written, not imported:\n" << faltam.join(u'\n').toStdString() << "\nimported, not written:\n"
        << sobram.join(u'\n').toStdString();

    const QString segunda = pasta + QStringLiteral("/SEGUNDA.dec");
    ASSERT_EQ(GravaEm(bancos::Dados(QStringLiteral("ZORV2014IDAVOLTA.FDB")), segunda), TfoGravacao::Gravado);
    const QByteArray esperado = testsupport::readBytes(texto);
    const QByteArray obtido = testsupport::readBytes(Txt(segunda));
    EXPECT_EQ(win1252::decode(obtido).toStdString(), win1252::decode(esperado).toStdString());
    EXPECT_EQ(obtido, esperado);
}

} // namespace
