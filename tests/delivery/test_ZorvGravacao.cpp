// The delivery file writer on small declarations stored in a declaration
// file: every record section compared byte for byte with golden files, the
// envelope read back (reserved area, digest, control number, the header data
// that the list of delivery files reads), and the failures: an exception or a
// database error midway, a failing envelope call, a cancel, a declined
// overwrite, a full disk; none of them leaves a file behind, and the pair the
// user agreed to replace stays as it was.
#include "DeclaracaoTeste.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <stdexcept>

#include "database/IBColecaoCodigoRetencao.h"
#include "delivery/ArquivoZorv.h"
#include "database/IBColecaoZorvItem.h"
#include "model/Contribuinte.h"
#include "model/Resumo.h"
#include "model/Zorv.h"
#include "model/ZorvItem.h"
#include "model/NumeroRecibo.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "platform/archive/Crc32.h"
#include "platform/envelope/Envelope.h"
#include "platform/fb/FbError.h"
#include "platform/os/Volumes.h"

namespace {

using entregateste::DeclaracaoTeste;
using entregateste::Meses;

class Gravacao : public DeclaracaoTeste {
public:
    // A person declarant of 2013 with the declarant's own items under three
    // revenue codes (persons only, companies only, both), court-suspended and
    // exempt values, a report date, a person with nothing, numbers that the
    // file leaves out.
    void DeclaracaoPessoa()
    {
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                  "ED_RAMAL, ED_FAX, ED_EMAIL, IN_REMESSA, IN_ENCERRA, IN_SERVICONOTARIAL, "
                                  "IN_PLANOSAUDE, IN_ADM_FC, IN_COPA"),
                   QStringLiteral("'1', '123456789', '2013', 'Antônio Empregador', '987654321', 'Ana d''Ávila', '61', "
                                  "'33334444', NULL, '33335555', 'ana@exemplo.com.br', 'N', '0', NULL, 1, 0, 0"));
        Beneficiario("1", "111444777", "João da Silva");
        Beneficiario("1", "022222222", "Maria d'Ávila  Conceição");
        Beneficiario("1", "333444555", "Zé Zero");
        Beneficiario("1", "X44444444", "Não Escrito");
        Beneficiario("2", "123456780001", "Serviços Técnicos Ltda");
        Item(1, 1, "0561", "1", "111444777",
             Meses("VL_RENDIME", {"1500", "", "", "", "", "", "", "", "", "", "", "2000", "1000"}) + ", " +
                 Meses("VL_DEDUCAO_PO", {"165"}) + ", " + Meses("VL_RETIDO", {"50.5", "0", "12.345"}) +
                 ", DATA_LAUDO = '2013-05-10'");
        Executa({"INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_ANUAL_DESCOUTRO, VL_ANUAL_LUCDIV) VALUES (1, "
                 "'bolsa de estudo | parcial', 500)",
                 "UPDATE ISENTOS SET VL_RIP65_JAN = 100, VL_COPA_MAR = 300, VL_ANUAL_OUTRO = 12.34 "
                 "WHERE E_ZORV_ITEM_DK = 1",
                 "INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (1)",
                 "UPDATE JUDICIAIS SET VL_RENDIME_JAN = 700, VL_RETIDO_JAN = 70, VL_DEPOSITO_FEV = 10 "
                 "WHERE E_ZORV_ITEM_DK = 1"});
        Item(2, 1, "0561", "1", "022222222", Meses("VL_RENDIME", {"", "800"}) + ", DATA_LAUDO = '2014-01-01'");
        Item(3, 1, "0561", "1", "333444555");
        Item(4, 1, "0561", "1", "X44444444", Meses("VL_RENDIME", {"5"}));
        Item(5, 1, "1708", "2", "123456780001", Meses("VL_RENDIME", {"1000"}) + ", " + Meses("VL_RETIDO", {"15"}));
        Item(6, 1, "3426", "1", "111444777", Meses("VL_RENDIME", {"10"}));
        Item(7, 1, "3426", "2", "123456780001", Meses("VL_RENDIME", {"20"}));
        Item(8, 1, "9999", "1", "111444777", Meses("VL_RENDIME", {"30"}));
    }

    // A company declarant of 2014 in special situation, rectifying, without
    // own items, with its responsible CPF and the registry of the names the
    // sections use.
    void EmpresaDeclarante()
    {
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                                  "ED_RAMAL, ED_FAX, ED_EMAIL, IN_NATUREZADECLAR, RESP_NO_CNPJ, IN_OSTENSIVO, "
                                  "IN_ADVOGADO, IN_ADM_FC, IN_REMESSA, IN_PLANOSAUDE, IN_COPA, IN_ENCERRA, "
                                  "DATA_EVENTO, TIPO_EVENTO"),
                   QStringLiteral("'2', '112223330001', '2014', 'Indústria Exemplo S.A.', '987654321', 'Carlos Souza', "
                                  "'11', '55556666', '12', NULL, 'fiscal@exemplo.com', 0, '444555666', 'N', 1, 1, 'S', 1, 0, "
                                  "'1', '2014-03-31', 2"));
        Beneficiario("1", "111444777", "João da Silva");
        Beneficiario("1", "022222222", "Maria Conceição");
        Beneficiario("2", "123456780001", "Serviços Técnicos Ltda");
        Beneficiario("2", "334445550001", "Saúde Plena Ltda");
        Beneficiario("1", "555666777", "Pedro O'Neil");
    }

    // Two funds, one without items; a report date after the calendar year is
    // left out; a company beneficiary with court-suspended values.
    void Fundos()
    {
        Executa({"INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                 "VALUES (2, '2', '556667770001', 'Fundo Alfa de Ações', 0)",
                 "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO) "
                 "VALUES (3, '2', '445556660001', 'Clube Beta', 0)"});
        Item(11, 2, "6800", "1", "111444777",
             Meses("VL_RENDIME", {"100"}) + ", " + Meses("VL_RETIDO", {"5"}) + ", DATA_LAUDO = '2015-01-01'");
        Executa({"INSERT INTO ISENTOS (E_ZORV_ITEM_DK, VL_ANUAL_TITSOC) VALUES (11, 50)"});
        Item(12, 2, "6800", "2", "123456780001", Meses("VL_RENDIME", {"", "30"}) + ", " + Meses("VL_RETIDO", {"", "1.5"}));
        Executa({"INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (12)",
                 "UPDATE JUDICIAIS SET VL_ANOATUAL_JAN = 7, VL_DEPOSITO_13 = 3 WHERE E_ZORV_ITEM_DK = 12"});
    }

    // Two processes, one with a lawyer; court-suspended values only for the
    // first process's item.
    void Processos()
    {
        Executa({"INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, TIPO_PROCESSO, "
                 "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, NM_ADVOGADO) VALUES (4, '3', '00012345620134013400', NULL, 1, 1, "
                 "'1', '555666777', 'Pedro O''Neil')",
                 "INSERT INTO FONTES (FONTE_DK, IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, IN_TIPO, TIPO_PROCESSO, "
                 "IN_PF_PJ_ADVOGADO) VALUES (5, '3', 'PROC2', NULL, 1, 2, '0')"});
        Item(21, 4, "5936", "1", "111444777", Meses("VL_RENDIME", {"", "", "1000"}) + ", DATA_LAUDO = '2016-01-01'");
        Executa({"INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (21)",
                 "UPDATE JUDICIAIS SET VL_RENDIME_MAR = 400, VL_RETIDO_MAR = 40 WHERE E_ZORV_ITEM_DK = 21"});
        Item(22, 5, "5936", "2", "123456780001", Meses("VL_RENDIME", {"", "", "", "50"}));
    }

    // Accumulated income: the second item's beneficiary is not registered.
    void Rra()
    {
        Executa({"INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA, RRA_PROCESSO, "
                 "IN_PF_PJ_ADVOGADO, NR_ADVOGADO, IN_MOLESTIA, DATA_LAUDO) VALUES (1, '2', '1', '111444777', "
                 "'Diferenças salariais', '0001234', '2', '123456780001', 'S', '2014-02-03')",
                 "UPDATE RRA_ITEM SET VL_RENDIME_JAN = 1234.56, VL_RETIDO_JAN = 100, QTDE_MESES_JAN = 2.5, "
                 "VL_CUSTAS_DEZ = 10 WHERE RRA_ITEM_ID = 1",
                 "INSERT INTO RRA_ITEM (RRA_ITEM_ID, IN_TIPO_RRA, IN_PF_PJ, NR_PF_PJ, NATUREZA) "
                 "VALUES (2, '1', '1', '999999999', 'Outra')"});
    }

    // One operator, one holder, two dependants with a name of their own and
    // one registered as a beneficiary.
    void PlanoSaude()
    {
        Executa({"INSERT INTO TB_PS_OPERADORA (TPO_ID, TPO_IN_PF_PJ, TPO_NR_PF_PJ, TPO_REGISTRO_ANS) "
                 "VALUES (1, '2', '334445550001', '123456')",
                 "INSERT INTO TB_PS_TITULAR (TPT_ID, TPT_TPO_ID, TPT_IN_PF_PJ, TPT_NR_PF_PJ, TPT_VL_PAGO) "
                 "VALUES (1, 1, '1', '111444777', 1200)",
                 "INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_IN_PF_PJ, TPD_NR_PF_PJ, TPD_DT_NASC, "
                 "TPD_TPRD_CD, TPD_NOME, TPD_VL_PAGO) VALUES (1, 1, '1', NULL, '20050102', '3', 'Filho Um', 300)",
                 "INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_IN_PF_PJ, TPD_NR_PF_PJ, TPD_DT_NASC, "
                 "TPD_TPRD_CD, TPD_NOME, TPD_VL_PAGO) VALUES (2, 1, '1', '222333444', NULL, NULL, 'Ana Filha', 0)",
                 "INSERT INTO TB_PS_DEPENDENTE (TPD_ID, TPD_TPT_ID, TPD_IN_PF_PJ, TPD_NR_PF_PJ, TPD_DT_NASC, "
                 "TPD_TPRD_CD, TPD_NOME, TPD_VL_PAGO) VALUES (3, 1, '1', '022222222', '19800101', '1', NULL, 100)"});
    }

    // A person abroad without national number and with a blank complement, a
    // company without payments.
    void Remessas()
    {
        Executa({"INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                 "TREM_CD_REL_FONTE_BENEFICIARIO, TREM_IN_PF_PJ, TREM_NI, TREM_NOME, TREM_LOGRADOURO, TREM_NUMERO, "
                 "TREM_COMPLEMENTO, TREM_BAIRRO, TREM_CX_POSTAL, TREM_CIDADE, TREM_TELEFONE, TREM_ESTADO, "
                 "TREM_IN_BENEF_DISPENSA_NIF, TREM_IN_PAIS_DISPENSA_NIF) VALUES (1, 'AB123', 249, '1', '500', '1', "
                 "'', 'John O''Brien', 'Main Street | 5', '10', ' ', 'Downtown', '12345', 'Nova Iorque', "
                 "'5551234', 'NY', 'N', 'N')",
                 "INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                 "TVRE_CD_TIPO_RENDIMENTO, TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                 "VALUES (1, 1, '2014-02-10', '0473', 100, 10, 1000, 0)",
                 "INSERT INTO TB_VALOR_REMESSA (TVRE_ID, TREM_ID, TVRE_DATA, TVRE_CD_RETENCAO, "
                 "TVRE_CD_TIPO_RENDIMENTO, TVRE_CD_FORMA_TRIBUTACAO, TVRE_VL_RENDIMENTO_PAGO, TVRE_VL_IRRF) "
                 "VALUES (2, 1, '2014-01-05', '0473', 100, 11, 2000, 300)",
                 "INSERT INTO TB_REMESSA (TREM_ID, TREM_NIF, TREM_CD_PAIS, TREM_IN_TIPO_BENEFICIARIO, "
                 "TREM_CD_REL_FONTE_BENEFICIARIO, TREM_IN_PF_PJ, TREM_NI, TREM_NOME, TREM_IN_BENEF_DISPENSA_NIF, "
                 "TREM_IN_PAIS_DISPENSA_NIF) VALUES (2, NULL, 105, '2', '100', '2', '123456780001', "
                 "'Empresa Exterior', 'S', 'N')"});
    }

    // A text of three lines for a person; a company's text is not written.
    void InfoComps()
    {
        Executa({"INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ, INFO_COMPL) VALUES ('1', '111444777', "
                 "'Linha um' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'linha  dois' || ASCII_CHAR(10) || 'linha três')",
                 "INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ, INFO_COMPL) VALUES ('2', '123456780001', 'empresa')"});
    }

    void DeclaracaoEmpresa()
    {
        EmpresaDeclarante();
        Fundos();
        Processos();
        Rra();
        PlanoSaude();
        Remessas();
        InfoComps();
    }

    qint16 GravaEmpresa(TfoGravacao &w, QString &caminho)
    {
        w.AnoCalendario = w.AnoCodigos = 2014;
        w.Retificadora = QStringLiteral("R");
        w.ReciboRetificado = QStringLiteral("1234567890");
        caminho = pasta + QStringLiteral("/11222333000181-ZORV-2014-2014-RETIF-EXTINCAO.dec");
        return Grava(w, caminho);
    }

    // A pair written before under `nome` (".DEC" "antigo DEC", ".TXT" "antigo
    // TXT"), which the user agrees to replace; answers the name to write.
    QString ParAntigo(const QString &nome)
    {
        testsupport::writeBytes(pasta + u'/' + nome + QStringLiteral(".DEC"), "antigo DEC");
        testsupport::writeBytes(pasta + u'/' + nome + QStringLiteral(".TXT"), "antigo TXT");
        programa.messages.answers.push_back(MessageService::Yes);
        return pasta + u'/' + nome + QStringLiteral(".dec");
    }

    QString AreaReservada(const QString &dec)
    {
        envelope::Library &lib = envelope::Library::instance();
        const auto h = lib.Abrir(1, dec);
        const QString b64 = lib.LeValor(h, QStringLiteral("area_reservada"));
        lib.Fechar(h);
        return win1252::decode(QByteArray::fromBase64(b64.toLatin1()));
    }
};

TEST_F(Gravacao, PersonDeclarantMatchesTheGoldenFile)
{
    DeclaracaoPessoa();
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    EXPECT_TRUE(caminho.endsWith(QStringLiteral(".DEC")));
    ComparaComReferencia(Txt(caminho), QStringLiteral("declarante_pf.txt"));
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"),
                                       QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.TXT")}));
    // 3 persons of 0561, one of 3426; companies of 1708 and 3426.
    EXPECT_EQ(w.QtdBeneficiariosPF, 4);
    EXPECT_EQ(w.QtdBeneficiariosPJ, 2);
}

TEST_F(Gravacao, CompanyDeclarantWithEverySectionMatchesTheGoldenFile)
{
    DeclaracaoEmpresa();
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(GravaEmpresa(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    ComparaComReferencia(Txt(caminho), QStringLiteral("completa_pj.txt"));
    EXPECT_TRUE(w.AdministraFundos);
    EXPECT_EQ(AreaReservada(caminho).mid(1, 11), TfoGravacao::GeraCPF(QStringLiteral("444555666")));
}

// One golden file per section: the company declarant with that section alone.
struct Secao {
    const char *nome;
    void (Gravacao::*monta)();
};

class GravacaoSecao : public Gravacao, public ::testing::WithParamInterface<Secao> {};

TEST_P(GravacaoSecao, MatchesItsGoldenFile)
{
    EmpresaDeclarante();
    (this->*GetParam().monta)();
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(GravaEmpresa(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    ComparaComReferencia(Txt(caminho), QStringLiteral("secao_%1.txt").arg(QLatin1String(GetParam().nome)));
}

INSTANTIATE_TEST_SUITE_P(Secoes, GravacaoSecao,
                         ::testing::Values(Secao{"fundos", &Gravacao::Fundos}, Secao{"processos", &Gravacao::Processos},
                                           Secao{"rra", &Gravacao::Rra}, Secao{"plano_saude", &Gravacao::PlanoSaude},
                                           Secao{"remessas", &Gravacao::Remessas},
                                           Secao{"informacoes", &Gravacao::InfoComps}),
                         [](const ::testing::TestParamInfo<Secao> &i) { return std::string(i.param.nome); });

TEST_F(Gravacao, TheTxtCopyIsTheDeliveryFileWithoutItsEnvelope)
{
    DeclaracaoPessoa();
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado);
    const QByteArray dec = testsupport::readBytes(caminho);
    const QByteArray txt = testsupport::readBytes(Txt(caminho));
    ASSERT_TRUE(dec.startsWith(txt));
    EXPECT_TRUE(txt.endsWith("FIMZORV|\r\n"));

    envelope::Library &lib = envelope::Library::instance();
    const auto h = lib.Abrir(1, caminho);
    EXPECT_EQ(lib.GetTamanhoEnvelope(h), dec.size() - txt.size());
    // The digest and the control number cover the records up to the trailer.
    const QByteArray md5 = QCryptographicHash::hash(txt, QCryptographicHash::Md5);
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("hash_arquivo")), QString::fromLatin1(md5.toBase64()));
    const QString controle = QString::number(crc::of(txt)).rightJustified(10, u'0');
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("controle_vrq")), controle);
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("ni")), QStringLiteral("12345678909"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("ni_tipo")), QStringLiteral("cpf"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("nome")), QStringLiteral("Antônio Empregador"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("uf")), QStringLiteral("DF"));
    EXPECT_EQ(lib.LeValor(h, QStringLiteral("exercicio_arquivo")), QStringLiteral("2013"));
    lib.Fechar(h);

    // The list of delivery files reads the header data and the control number.
    TCabecalhoDeclaracao cab;
    QString resultado;
    LeDadosRecibo(cab, caminho, resultado);
    EXPECT_EQ(resultado, QStringLiteral("OK"));
    EXPECT_EQ(cab.Ano, 2013);
    EXPECT_EQ(cab.Tipo, QStringLiteral("O"));
    EXPECT_EQ(cab.TipoDeclarante, 1);
    EXPECT_EQ(cab.Ni, QStringLiteral("12345678909"));
    EXPECT_EQ(cab.Nome, QStringLiteral("ANTONIO EMPREGADOR"));
    EXPECT_EQ(cab.NumeroControle, controle + TNumeroRecibo::CalculaDV(controle));

    // Without the copy no ".TXT" is written.
    QString outro = pasta + QStringLiteral("/sem-copia.dec");
    TfoGravacao w2;
    ASSERT_EQ(Grava(w2, outro, false), TfoGravacao::Gravado);
    EXPECT_FALSE(QFile::exists(Txt(outro)));
    EXPECT_EQ(testsupport::readBytes(outro), dec);
}

TEST_F(Gravacao, ReservedAreaOfAPersonDeclarant)
{
    DeclaracaoPessoa();
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado);
    const QString area = AreaReservada(caminho);
    ASSERT_EQ(area.size(), 250) << qPrintable(area);
    // Withheld: 50,50 + 12,35 + 15,00 (own) and 70,00 (court-suspended).
    const QString esperado = QStringLiteral("0") + QStringLiteral("98765432100") + QStringLiteral("0") +
                             QStringLiteral("0") + QString(10, u' ') + QStringLiteral("11") +
                             QStringLiteral("000000000014785") + QString(8, u' ') + QStringLiteral("0") +
                             QString(120, u' ') + QString(60, u' ') + QStringLiteral("0") + QStringLiteral("  2014") +
                             QStringLiteral("000000006") + QStringLiteral("    ");
    EXPECT_EQ(area, esperado);
    EXPECT_EQ(TfoGravacao::GeraCPF(QStringLiteral("987654321")), QStringLiteral("98765432100"));
}

// The pending-error check refuses such a declaration before the writer runs;
// written anyway, the number keeps its eleven positions as zeros.
TEST_F(Gravacao, ReservedAreaOfACompanyWithoutResponsibleNumberKeepsItsPositions)
{
    DeclaracaoEmpresa();
    Executa({QStringLiteral("UPDATE ZORVS SET RESP_NO_CNPJ = NULL")});
    TfoGravacao w;
    w.AnoCalendario = w.AnoCodigos = 2014;
    w.Retificadora = QStringLiteral("R");
    w.ReciboRetificado = QStringLiteral("1234567890");
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    const QString area = AreaReservada(caminho);
    ASSERT_EQ(area.size(), 250) << qPrintable(area);
    EXPECT_EQ(area.mid(1, 11), QStringLiteral("00000000000"));
    EXPECT_EQ(area.mid(12, 1), QStringLiteral("1")); // administers funds
    EXPECT_EQ(area.mid(14, 10), QStringLiteral("1234567890"));
    EXPECT_EQ(area.mid(25, 1), QStringLiteral("2"));  // closing indicator 1, plus 1
    // 5,00 + 1,50 (funds) + 40,00 (court) + 100,00 (accumulated) + 300,00 abroad.
    EXPECT_EQ(area.mid(26, 15), QStringLiteral("000000000044650"));
    EXPECT_EQ(area.mid(41, 8), QStringLiteral("31032014"));
    EXPECT_EQ(area.mid(49, 1), QStringLiteral("2"));
    EXPECT_EQ(area.mid(50, 120), QStringLiteral("4455566655666777") + QString(104, u' '));
    EXPECT_EQ(area.mid(170, 60), QStringLiteral("334445550001") + QString(48, u' '));
    EXPECT_EQ(area.mid(237, 9), QStringLiteral("000000007"));
}

TEST_F(Gravacao, PersonNamesLoseTheirApostrophes)
{
    DeclaracaoPessoa();
    QByteArray anterior;
    for (int tipo : {1, 2}) {
        TfoGravacao w;
        QString caminho = pasta + QStringLiteral("/t%1.dec").arg(tipo);
        ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado);
        const QByteArray txt = testsupport::readBytes(Txt(caminho));
        EXPECT_TRUE(txt.contains("|MARIA D AVILA CONCEICAO|")) << tipo;
        if (!anterior.isEmpty()) {
            EXPECT_EQ(txt, anterior) << tipo;
        }
        anterior = txt;
    }
}

TEST_F(Gravacao, MissingContactColumnsAndIndicatorsLeaveOnlyTheirOwnFields)
{
    Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, ED_DDD, ED_TELEFONE, "
                              "ED_EMAIL, IN_REMESSA"),
               QStringLiteral("'1', '123456789', '2013', 'Fulano', '987654321', 'Beltrano', '61', '33334444', "
                              "'b@x.com', 'N'"));
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    const QStringList linhas = TextoArquivo(Txt(caminho)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.value(0), QStringLiteral("ZORV|2014|2013|N||F8UCL6S|"));
    EXPECT_EQ(linhas.value(1), QStringLiteral("RESPO|98765432100|BELTRANO|61|33334444|||B@X.COM|"));
    // Notary and health-plan indicators missing: "N"; no special situation.
    EXPECT_EQ(linhas.value(2), QStringLiteral("DECPF|12345678909|FULANO|N|N|N|N|||"));
    EXPECT_EQ(linhas.value(3), QStringLiteral("FIMZORV|"));
    EXPECT_EQ(AreaReservada(caminho).size(), 250);
}

// A company's event date goes out only with the special situation: a date
// left stored for a normal declaration would make the file fail its own import.
TEST_F(Gravacao, CompanyEventDateOnlyInSpecialSituation)
{
    struct Caso {
        const char *encerra;
        const char *fim;
    };
    int n = 0;
    for (const Caso &c : {Caso{"'0'", "|N||"}, Caso{"NULL", "|N||"}, Caso{"'1'", "|S|20130630|"}}) {
        SCOPED_TRACE(c.encerra);
        TearDown();
        SetUp();
        Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_NO_CNPJ, IN_NATUREZADECLAR, "
                                  "IN_ENCERRA, DATA_EVENTO"),
                   QStringLiteral("'2', '112223330001', '2013', 'Empresa', '444555666', 0, %1, '2013-06-30'")
                       .arg(QLatin1String(c.encerra)));
        TfoGravacao w;
        // A file of its own for each case: an existing one would ask to be overwritten.
        QString caminho = pasta + QStringLiteral("/caso%1.dec").arg(++n);
        ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
        const QStringList linhas = TextoArquivo(Txt(caminho)).split(QStringLiteral("\r\n"));
        const QString decpj = linhas.filter(QStringLiteral("DECPJ|")).value(0);
        EXPECT_TRUE(decpj.endsWith(QLatin1String(c.fim))) << qPrintable(decpj);
    }
}

// An item stored by the item collection, as the entry screens and the import
// store it, comes out in the file as stored.
TEST_F(Gravacao, AnItemStoredThroughTheItemCollection)
{
    FalhaBancoComum = false;
    FalhaBancoDeclaracao = false;
    FabricasColecoes().ColecaoCodigoRetencao = [](TZorvAnexo *fonte) {
        return CriaColecao<TColecaoCodigoRetencao>(fonte, QStringLiteral("2013"), false, QStringLiteral("F"), quint8(8));
    };
    {
        auto declaracao = std::make_unique<TZorv>();
        declaracao->GetContribuinte()->AtribuiNiSemDV(QStringLiteral("123456789"));
        declaracao->ValidaESetAnoCalendario(QStringLiteral("2013"));
        declaracao->SetChaveDeclaracao(QStringLiteral("1"));
        declaracao->SetChaveFonte(QStringLiteral("1"));
        declaracao->GetResumo()->Zera();
        declaracao->GetResumoDeclaracao()->Zera();
        {
            TColecaoZorvItem col(declaracao.get(), declaracao.get());
            ASSERT_FALSE(FalhaBancoDeclaracao);
            TZorvItem item(declaracao.get(), declaracao.get());
            item.Beneficiario().AtribuiNiSemDV(QStringLiteral("111111111"));
            item.Beneficiario().Nome().AtribuiNome(QStringLiteral("José d'Arc"));
            item.CodigoRetencao().SetCodigo(QStringLiteral("0561"));
            item.Tributaveis().Rendimento(1)->SetValor(1500 * MoneyUnidade);
            item.Tributaveis().Rendimento(13)->SetValor(250 * MoneyUnidade);
            item.Tributaveis().ImpostoRetido(1)->SetValor(50 * MoneyUnidade);
            item.Tributaveis().SomaDeducoes();
            item.SubJudice().Rendimento(2)->SetValor(700 * MoneyUnidade);
            item.SubJudice().SomaDeducoes();
            item.Isentos().GetParcelaIsenta65(4)->SetValor(300 * MoneyUnidade);
            EXPECT_EQ(col.Grava(item), 1);
        }
        arquivoBanco = TColecao::BancoDeclaracao()->databaseName();
        declaracao.reset();
    }
    TColecao::LiberaConexoes();
    FabricasColecoes().ColecaoCodigoRetencao = nullptr;

    Declarante(QStringLiteral("IN_PF_PJ, NR_PF_PJ, AN_RETENCA, NM_NM_EMPR, RESP_PF, NM_RESP, IN_REMESSA"),
               QStringLiteral("'1', '123456789', '2013', 'Fulano', '987654321', 'Beltrano', 'N'"));
    TfoGravacao w;
    QString caminho;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    const QStringList linhas = TextoArquivo(Txt(caminho)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.mid(3, 6), (QStringList{QStringLiteral("IDREC|0561|"), QStringLiteral("BPFDEC|11111111111|JOSE D ARC||"),
                                             QStringLiteral("RTRT|150000||||||||||||25000|"),
                                             QStringLiteral("RTIRF|5000|||||||||||||"),
                                             QStringLiteral("ESRT||70000||||||||||||"),
                                             QStringLiteral("RIP65||||30000||||||||||")}))
        << qPrintable(linhas.join(u'\n'));
}

TEST_F(Gravacao, SharedRoutines)
{
    EXPECT_EQ(TfoGravacao::GeraCPF(QString()), QStringLiteral("00000000000"));
    EXPECT_EQ(TfoGravacao::GeraCPF(QStringLiteral("1")), QStringLiteral("00000000191"));
    EXPECT_EQ(TfoGravacao::GeraCNPJ(QStringLiteral("123456780001")), QStringLiteral("12345678000195"));
    EXPECT_EQ(TfoGravacao::Substituistring(QStringLiteral("RTRT|0|0|0|5|"), QStringLiteral("|0|"), QStringLiteral("||")),
              QStringLiteral("RTRT||||5|"));
    struct Caso {
        std::int64_t dezMilesimos;
        std::int64_t centavos;
    } casos[] = {{0, 0}, {49, 0}, {50, 1}, {123450, 1235}, {-50, -1}, {15000000, 150000}};
    for (const auto &c : casos)
        EXPECT_EQ(TfoGravacao::Centavos(c.dezMilesimos), c.centavos) << c.dezMilesimos;
    EXPECT_EQ(TfoGravacao::Limpa(QStringLiteral(" d'Ávila | ç\nx "), true), QStringLiteral("D AVILA C X"));
    EXPECT_EQ(TfoGravacao::Limpa(QStringLiteral("d'Ávila"), false), QStringLiteral("D'AVILA"));
    EXPECT_EQ(TfoGravacao::CompletaBrancos(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    // The control number of an empty file.
    const QString vazio = pasta + QStringLiteral("/vazio");
    testsupport::writeBytes(vazio, QByteArray());
    EXPECT_EQ(TfoGravacao::CrcArquivo(vazio), QStringLiteral("0000000000"));
    EXPECT_THROW(TfoGravacao::CrcArquivo(pasta + QStringLiteral("/nao-existe")), EGravacao);
}

// --- failures -------------------------------------------------------------------------

class EnvelopeQueFalha : public envelope::Library {
public:
    std::int32_t SalvarEnvelope(std::int32_t) override { return envelope::ErroGravacao; }
};

TEST_F(Gravacao, AFailureMidwayLeavesNoFileAndIsNotSuccess)
{
    DeclaracaoPessoa();
    enum class Falha { Excecao, Banco };
    for (Falha falha : {Falha::Excecao, Falha::Banco}) {
        SCOPED_TRACE(int(falha));
        // A file written earlier, which the user agrees to replace.
        QString caminho = pasta + QStringLiteral("/falha.dec");
        testsupport::writeBytes(pasta + QStringLiteral("/falha.DEC"), "antigo");
        testsupport::writeBytes(pasta + QStringLiteral("/falha.TXT"), "antigo");
        programa.messages.clear();
        programa.messages.answers.push_back(MessageService::Yes);
        FalhaGravacao = false;

        TProgressoGravacao gauge;
        gauge.Maximo = 100;
        if (falha == Falha::Excecao)
            gauge.AoAvancar = [](int p) {
                if (p == 2)
                    throw std::runtime_error("disco cheio");
            };
        else
            gauge.AoAvancar = [](int p) {
                if (p == 1)
                    fb::Diagnostics::failNextExecute();
            };

        TfoGravacao w;
        EXPECT_EQ(Grava(w, caminho, true, &gauge), TfoGravacao::FalhaNaGravacao);
        fb::Diagnostics::clearFaults();
        EXPECT_TRUE(FalhaGravacao);
        EXPECT_TRUE(w.MensagemErro.startsWith(QStringLiteral("Exception class name = "))) << qPrintable(w.MensagemErro);
        EXPECT_TRUE(w.MensagemErro.contains(QStringLiteral("Entre em contato com o Norvalia do Brasil")));
        // The old pair is replaced only by a complete one: it stays, byte for byte.
        EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("falha.DEC"), QStringLiteral("falha.TXT")}));
        EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/falha.DEC")), QByteArray("antigo"));
        EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/falha.TXT")), QByteArray("antigo"));
        if (falha == Falha::Excecao) {
            EXPECT_TRUE(w.MensagemErro.contains(QStringLiteral("disco cheio")));
        }
    }
}

// Each file step fails: the work file not created (a folder in its way, the
// folder removed), the folder put back empty before a step after the records
// (a removable disk taken out and put back), a folder in the way of a file,
// the envelope refused by the disk. The writing page gets a text in
// Portuguese that names the delivery file and what to do (never the
// exception form, a work file's name or the envelope library's box), and the
// run leaves nothing in the folder.
TEST_F(Gravacao, EachFileStepThatFailsIsToldAndLeavesNothing)
{
    DeclaracaoPessoa();
    using Passo = TfoGravacao::TPassoArquivo;
    enum class Como { PastaDeVolta, PastaNoCaminhoDoTrabalho, PastaRemovida, PastaNoCaminhoDoTxt, PastaNoCaminhoDoDec,
                      EnvelopeRecusado };
    // %1 the delivery file, %2 its folder, %3 the text file.
    const QString sumiu = QStringLiteral(
        "A gravação do arquivo %1 foi interrompida: o arquivo em gravação foi removido da pasta %2 (a unidade foi "
        "desconectada ou a pasta foi esvaziada por outro programa). Verifique a unidade e grave a declaração novamente.");
    const QString pastaNoCaminho = QStringLiteral("Erro ao gravar o arquivo %1: Há uma pasta com o nome do arquivo em %2. "
                                                  "Remova essa pasta ou escolha outro nome e tente novamente.");
    struct Caso {
        Passo passo;
        Como como;
        QString mensagem;
    };
    const Caso casos[] = {
        {Passo::Trabalho, Como::PastaNoCaminhoDoTrabalho, pastaNoCaminho},
        {Passo::Trabalho, Como::PastaRemovida,
         QStringLiteral("A pasta %2 não existe mais. Escolha outra pasta e tente novamente.")},
        {Passo::Copia, Como::PastaDeVolta, sumiu},
        {Passo::Digesto, Como::PastaDeVolta, sumiu},
        {Passo::Selo, Como::PastaDeVolta, sumiu},
        {Passo::Nomes, Como::PastaDeVolta, sumiu},
        {Passo::Copia, Como::PastaNoCaminhoDoTxt, QString(pastaNoCaminho).replace(QStringLiteral("%1"), QStringLiteral("%3"))},
        {Passo::Nomes, Como::PastaNoCaminhoDoDec, pastaNoCaminho},
        {Passo::Selo, Como::EnvelopeRecusado,
         QStringLiteral("Erro ao gravar o arquivo %1: Houve uma falha do disco ao gravar na pasta %2. Verifique a "
                        "unidade (se é removível, se continua conectada) e tente novamente.")},
    };
    struct Restaura {
        ~Restaura() { TfoGravacao::AntesDoPasso() = nullptr; }
    } restaura;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "step " << int(c.passo) << ", case " << int(c.como));
        QDir(pasta).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta));
        QString caminho = pasta + QStringLiteral("/passo.dec");
        const QString dec = pasta + QStringLiteral("/passo.DEC");
        const QString txt = pasta + QStringLiteral("/passo.TXT");
        EnvelopeQueFalha falho;
        std::unique_ptr<envelope::ScopedLibrary> lib;
        if (c.como == Como::EnvelopeRecusado)
            lib = std::make_unique<envelope::ScopedLibrary>(&falho);
        TfoGravacao::AntesDoPasso() = [&](Passo passo) {
            if (passo != c.passo)
                return;
            if (c.como == Como::PastaDeVolta) {
                QDir(pasta).removeRecursively();
                QDir().mkpath(pasta);
            } else if (c.como == Como::PastaNoCaminhoDoTrabalho) {
                QDir().mkpath(dec + QStringLiteral(".gravando"));
            } else if (c.como == Como::PastaRemovida) {
                QDir(pasta).removeRecursively();
            } else if (c.como == Como::PastaNoCaminhoDoTxt) {
                QDir().mkpath(txt + QStringLiteral(".gravando"));
            } else if (c.como == Como::PastaNoCaminhoDoDec) {
                QDir().mkpath(dec);
            }
        };
        programa.messages.clear();
        FalhaGravacao = false;
        TfoGravacao w;
        EXPECT_EQ(Grava(w, caminho), TfoGravacao::FalhaNaGravacao);
        EXPECT_TRUE(FalhaGravacao);
        EXPECT_EQ(w.MensagemErro, QString(c.mensagem).replace(QStringLiteral("%1"), dec)
                                      .replace(QStringLiteral("%2"), pasta)
                                      .replace(QStringLiteral("%3"), txt));
        EXPECT_TRUE(programa.messages.shown.empty()) << qPrintable(programa.messages.lastText());
        EXPECT_EQ(Arquivos(), QStringList());
    }
}

// The disk fills while the records are written (a full device stands for
// the temporary file): the answer is the writing page's "no room" code with
// the file, its folder and what to do, not an exception dump; the old pair survives byte for
// byte, and nothing else is left.
TEST_F(Gravacao, AFullDiskKeepsTheOldPairAndSaysWhy)
{
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        GTEST_SKIP() << "no /dev/full";
    DeclaracaoPessoa();
    QString caminho = ParAntigo(QStringLiteral("cheio"));
    TfoGravacao w;
    w.Dispositivo = QStringLiteral("/dev/full");
    EXPECT_EQ(Grava(w, caminho), TfoGravacao::SemEspaco);
    EXPECT_FALSE(FalhaGravacao);
    EXPECT_EQ(w.MensagemErro, QStringLiteral("Não foi possível gravar o arquivo ") + pasta +
                                  QStringLiteral("/cheio.DEC. Não há espaço suficiente em disco na pasta ") + pasta +
                                  QStringLiteral(". Libere espaço nessa unidade ou escolha outra pasta e tente novamente."));
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("cheio.DEC"), QStringLiteral("cheio.TXT")}));
    EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/cheio.DEC")), QByteArray("antigo DEC"));
    EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/cheio.TXT")), QByteArray("antigo TXT"));
}

// The envelope cannot be appended and the volume has no room left: the
// same answer as a full disk during the records, without the library's box.
TEST_F(Gravacao, AnEnvelopeThatDoesNotFitIsAFullDisk)
{
    DeclaracaoPessoa();
    QString caminho = ParAntigo(QStringLiteral("envelope"));
    EnvelopeQueFalha falho;
    envelope::ScopedLibrary lib(&falho);
    FakeVolumes volumes;
    volumes.volumes.insert(pasta, {1024, false, false, false});
    Volumes::setInstance(&volumes);
    TfoGravacao w;
    const qint16 r = Grava(w, caminho);
    Volumes::setInstance(nullptr);
    EXPECT_EQ(r, TfoGravacao::SemEspaco);
    EXPECT_EQ(w.MensagemErro, TfoGravacao::TextoSemEspaco(pasta + QStringLiteral("/envelope.DEC")));
    EXPECT_EQ(programa.messages.shown.size(), 1u); // the overwrite question only
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("envelope.DEC"), QStringLiteral("envelope.TXT")}));
    EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/envelope.DEC")), QByteArray("antigo DEC"));
}

// The volume fills while the records are copied into the text file: room
// for the delivery file, not for its copy. A real small disk of the test's
// own (a tmpfs in the mount namespace of an unprivileged user, `unshare`)
// holds the output folder of a child process, this test program run again
// with the case below. The answer is the full disk's, as while the records
// are written, and the old pair stays byte for byte.
constexpr const char *kVarDisco = "ZORV_GRAVACAO_DISCO";
constexpr const char *kVarResultado = "ZORV_GRAVACAO_RESULTADO";

TEST_F(Gravacao, ADiskThatFillsWhileTheTextIsCopiedIsAFullDisk)
{
    const bool temUnshare = !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
        && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) == 0;
    if (!temUnshare)
        GTEST_SKIP() << "no user namespaces here: a small disk of the test's own cannot be mounted";
    QTemporaryDir disco;
    ASSERT_TRUE(disco.isValid());
    const QString resultado = programa.file(QStringLiteral("resultado.txt"));
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVarDisco), disco.path());
    ambiente.insert(QString::fromLatin1(kVarResultado), resultado);
    ambiente.insert(QStringLiteral("TESTE"), QCoreApplication::applicationFilePath());
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedChannels);
    filho.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=2m tmpfs \"$%1\" && exec \"$TESTE\" "
                                "--gtest_filter=Gravacao.DiskFilledWhileTheTextIsCopiedFilho")
                     .arg(QString::fromLatin1(kVarDisco))});
    ASSERT_TRUE(filho.waitForFinished(120000));
    ASSERT_EQ(filho.exitCode(), 0);
    const QStringList linhas = QString::fromUtf8(testsupport::readBytes(resultado)).split(u'\n');
    ASSERT_EQ(linhas.size(), 5) << linhas.join(u'|').toStdString();
    EXPECT_EQ(linhas[0], QString::number(TfoGravacao::SemEspaco)) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("Não foi possível gravar o arquivo ")) &&
                linhas[1].endsWith(QStringLiteral("/cheio.DEC. Não há espaço suficiente em disco na pasta ") +
                                   disco.path() + QStringLiteral("/saida. Libere espaço nessa unidade "
                                                                                   "ou escolha outra pasta e tente novamente.")))
        << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], QStringLiteral("cheio.DEC|cheio.TXT"));
    EXPECT_EQ(linhas[3], QStringLiteral("antigo DEC"));
    EXPECT_EQ(linhas[4], QStringLiteral("antigo TXT"));
}

// The child's part: the records of some hundred beneficiaries (several pages
// of the disk), written once with room to learn their size, then into the
// small disk filled up but for one and a half times that size. Skipped when
// the test program runs normally.
TEST_F(Gravacao, DiskFilledWhileTheTextIsCopiedFilho)
{
    const QString disco = qEnvironmentVariable(kVarDisco);
    if (disco.isEmpty())
        GTEST_SKIP() << "run by ADiskThatFillsWhileTheTextIsCopiedIsAFullDisk in a child process";
    DeclaracaoPessoa();
    QStringList sql;
    for (int i = 0; i < 300; ++i) {
        const QString nr = QStringLiteral("5%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString item = QString::number(1000 + i);
        sql << QStringLiteral("INSERT INTO BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR) VALUES ('1', '%1', "
                              "'BENEFICIARIO DO DISCO CHEIO %2')").arg(nr, QString::number(i))
            << QStringLiteral("INSERT INTO ZORV_ITENS (ZORV_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ) "
                              "VALUES (%1, 1, '0561', '1', '%2')").arg(item, nr)
            << QStringLiteral("UPDATE ZORV_ITENS SET ") + Meses(QStringLiteral("VL_RENDIME"), {"1000", "1001", "1002", "1003"})
                   + QStringLiteral(" WHERE ZORV_ITEM_DK = ") + item;
    }
    Executa(sql);
    QString medida;
    {
        TfoGravacao w;
        ASSERT_EQ(Grava(w, medida), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    }
    const qint64 registros = QFileInfo(Txt(medida)).size();
    ASSERT_GT(registros, 4 * 4096);

    pasta = disco + QStringLiteral("/saida");
    ASSERT_TRUE(QDir().mkpath(pasta));
    QString caminho = ParAntigo(QStringLiteral("cheio"));
    // Everything taken but the room for the records and half of their copy.
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(QFile::encodeName(disco).constData(), &volume), 0);
    const qint64 livre = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    const qint64 sobra = registros + registros / 2;
    ASSERT_GT(livre, sobra);
    const int enchimento = ::open(QFile::encodeName(disco + QStringLiteral("/enchimento")).constData(),
                                  O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(enchimento, 0);
    ASSERT_EQ(::posix_fallocate(enchimento, 0, livre - sobra), 0);
    ::close(enchimento);

    TfoGravacao w;
    const qint16 r = Grava(w, caminho);
    testsupport::writeBytes(qEnvironmentVariable(kVarResultado),
                            (QString::number(r) + u'\n' + w.MensagemErro + u'\n' + Arquivos().join(u'|') + u'\n'
                             + QString::fromLatin1(testsupport::readBytes(pasta + QStringLiteral("/cheio.DEC"))) + u'\n'
                             + QString::fromLatin1(testsupport::readBytes(pasta + QStringLiteral("/cheio.TXT"))))
                                .toUtf8());
}

// Agreeing to overwrite, with a run that succeeds: the new pair takes both
// names, and no copy of the old one is left aside.
TEST_F(Gravacao, AnOverwriteReplacesBothFilesOfThePair)
{
    DeclaracaoPessoa();
    QString caminho = ParAntigo(QStringLiteral("novo"));
    TfoGravacao w;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("novo.DEC"), QStringLiteral("novo.TXT")}));
    EXPECT_TRUE(testsupport::readBytes(pasta + QStringLiteral("/novo.TXT")).startsWith("ZORV|"));
    EXPECT_TRUE(testsupport::readBytes(pasta + QStringLiteral("/novo.DEC")).startsWith("ZORV|"));
}

// A cancel while the beneficiaries are written, and one that comes once the
// file's end and envelope are written (the gauge's last step, a last pause
// before the files take their names): either way no file is left.
TEST_F(Gravacao, ACancelLeavesNoFile)
{
    const struct {
        const char *quando;
        int posicao; // the gauge's position that cancels
    } casos[] = {{"nos beneficiários", 2}, {"depois do envelope", 100}};
    DeclaracaoPessoa();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.quando);
        TProgressoGravacao gauge;
        gauge.Maximo = 100;
        gauge.AoAvancar = [&caso](int p) {
            if (p == caso.posicao)
                GravacaoCancelada = true;
        };
        TfoGravacao w;
        QString caminho;
        EXPECT_EQ(Grava(w, caminho, true, &gauge), TfoGravacao::NaoGravado);
        EXPECT_FALSE(FalhaGravacao);
        EXPECT_EQ(Arquivos(), QStringList());
        GravacaoCancelada = false;
    }
}

TEST_F(Gravacao, DecliningToOverwriteKeepsTheFileWritten)
{
    DeclaracaoPessoa();
    QString caminho;
    TfoGravacao w;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado);
    const QByteArray escrito = testsupport::readBytes(caminho);
    programa.messages.clear();
    programa.messages.answers.push_back(MessageService::No);
    TfoGravacao w2;
    QString mesmo = caminho;
    EXPECT_EQ(Grava(w2, mesmo), TfoGravacao::NaoGravado);
    ASSERT_EQ(programa.messages.shown.size(), 1u);
    EXPECT_EQ(programa.messages.shown[0].text, QStringLiteral("Esta declaração já foi gravada, deseja sobrescrevê-la?"));
    EXPECT_EQ(testsupport::readBytes(caminho), escrito);
}

// The delivery folder removed while the records are written (by another
// program, or a removable disk taken out), with and without the text copy:
// the writing page says in Portuguese that the folder no longer exists, and
// the run makes nothing again in its place.
TEST_F(Gravacao, ADeliveryFolderRemovedMidwayIsNamed)
{
    DeclaracaoPessoa();
    for (bool txt : {true, false}) {
        SCOPED_TRACE(txt ? "with the text copy" : "without it");
        ASSERT_TRUE(QDir().mkpath(pasta));
        FalhaGravacao = false;
        TProgressoGravacao gauge;
        gauge.Maximo = 100;
        gauge.AoAvancar = [this](int p) {
            if (p == 2)
                QDir(pasta).removeRecursively();
        };
        TfoGravacao w;
        QString caminho;
        EXPECT_EQ(Grava(w, caminho, txt, &gauge), TfoGravacao::FalhaNaGravacao);
        EXPECT_TRUE(FalhaGravacao);
        EXPECT_EQ(w.MensagemErro, QStringLiteral("A pasta ") + pasta
                                      + QStringLiteral(" não existe mais. Escolha outra pasta e tente novamente."));
        EXPECT_FALSE(QFileInfo::exists(pasta));
    }
}

const char *const kFilhoGravacao = "ZORV_TESTE_GRAVACAO_FILHO";

// The process ends in the middle of the records (killed): the pair written
// before stays byte for byte under its names; the next run over it removes
// the half-written work files and leaves only the new pair.
TEST_F(Gravacao, AKilledRunKeepsTheOldPairAndTheNextOneLeavesOnlyThePair)
{
    DeclaracaoPessoa();
    banco->disconnect(); // the child attaches the declaration alone
    banco.reset();
    QString caminho = ParAntigo(QStringLiteral("morto"));
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFilhoGravacao), arquivoBanco + u'|' + caminho);
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=GravacaoFilho.Passo")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit) << filho.readAllStandardOutput().toStdString();
    EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/morto.DEC")), QByteArray("antigo DEC"));
    EXPECT_EQ(testsupport::readBytes(pasta + QStringLiteral("/morto.TXT")), QByteArray("antigo TXT"));
    EXPECT_TRUE(Arquivos().contains(QStringLiteral("morto.DEC.gravando"))) << Arquivos().join(u' ').toStdString();

    TfoGravacao w;
    ASSERT_EQ(Grava(w, caminho), TfoGravacao::Gravado) << qPrintable(w.MensagemErro);
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("morto.DEC"), QStringLiteral("morto.TXT")}));
    EXPECT_TRUE(testsupport::readBytes(pasta + QStringLiteral("/morto.DEC")).startsWith("ZORV|"));
}

// The start of the program removes the work files that writings cut short
// left in the delivery folders, and nothing else there.
TEST(GravacaoInicio, WorkFilesLeftInTheDeliveryFoldersGoAtStartUp)
{
    QTemporaryDir casa;
    const QString pasta = TArquivoZorv::PastaDeclaracao(casa.path(), QStringLiteral("12345678909"), QStringLiteral("2013"));
    const QStringList saem{pasta + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC.gravando"),
                           pasta + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.TXT.gravando")};
    const QStringList ficam{pasta + QStringLiteral("12345678909-ZORV-2014-2013-ORIGI-NORMAL.DEC"),
                            pasta + QStringLiteral("notas.gravando"), casa.filePath(QStringLiteral("x.DEC.gravando"))};
    for (const QString &f : saem + ficam)
        testsupport::writeBytes(f, "x");
    TArquivoZorv::RemoveTrabalhosAbandonados(casa.path());
    for (const QString &f : saem)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString &f : ficam)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// The child's side: writes the declaration named in the environment and dies
// at the second step of the records.
TEST(GravacaoFilho, Passo)
{
    const QStringList pedido = qEnvironmentVariable(kFilhoGravacao).split(u'|');
    if (pedido.size() != 2)
        GTEST_SKIP() << "run by the kill test in a child process";
    testsupport::TempProgramDir programa;
    programa.messages.answers.push_back(MessageService::Yes);
    TfoGravacao w;
    w.ArquivoBanco = pedido[0];
    w.AnoCalendario = w.AnoCodigos = 2013;
    w.Retificadora = QStringLiteral("O");
    w.UF = QStringLiteral("DF");
    TProgressoGravacao gauge;
    gauge.Maximo = 100;
    gauge.AoAvancar = [](int p) {
        if (p == 2)
            std::raise(SIGKILL);
    };
    QString caminho = pedido[1];
    bool cancelado = true;
    const qint16 r = w.GravaDeclaracao(caminho, cancelado, gauge, true);
    FAIL() << "the run did not end the process: " << r << " " << w.MensagemErro.toStdString();
}

} // namespace
