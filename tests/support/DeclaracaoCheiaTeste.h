#pragma once
// A declaration with every section in several rows (sources, funds, court
// processes with lawyers, accumulated income, health plans with operators,
// holders and dependants, payments abroad, exempt and suspended values,
// complementary information), then filled from its own column list (see
// DeclaracaoCheia.h), for the tests that print every document of it. The
// catalogue's row follows the file's, and the declaration is read again as
// the main window would open it.
#include "DeclaracaoCheia.h"
#include "RelatorioTeste.h"

namespace relatorioteste {

class DeclaracaoCheiaTeste : public RelatorioTeste {
protected:
    void SetUp() override
    {
        RelatorioTeste::SetUp();
        if (HasFatalFailure())
            return;
        Linhas();
        guardados = testsupport::EncheDeclaracao(arquivo, bancos::Dados(QStringLiteral("ZORV2014PD.FDB")),
                                                 preenchimentoValido);
        if (preenchimentoValido)
            ValoresAdmitidos();
        testsupport::CatalogoSegueOArquivo(bancos::Dados(QStringLiteral("Zorv.FDB")),
                                           niDeclarante.size() == 9 ? QStringLiteral("1") : QStringLiteral("2"),
                                           niDeclarante, guardados);
        ASSERT_TRUE(catalogo->AbrirDeclaracao(*declaracao));
        TColecao::FechaBancoDeclaracao();
    }

    // The rows of every section, several each; their texts and amounts are
    // the fill's (a placeholder here).
    void Linhas()
    {
        const QString x = QStringLiteral("X");
        const QString doze = testsupport::Meses(QStringLiteral("VL_RENDIME"), QStringList(13, QStringLiteral("1")));
        // The declarant's own source: people with wages, deductions and the
        // 13th salary, exempt and suspended values; companies under an
        // ordinary code and under the retention code.
        Item(1, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("111444777"), x, doze);
        Item(2, 1, QStringLiteral("0561"), QStringLiteral("1"), QStringLiteral("222333444"), x, doze);
        Item(3, 1, QStringLiteral("3223"), QStringLiteral("1"), QStringLiteral("111444777"), x);
        Item(4, 1, QStringLiteral("3562"), QStringLiteral("1"), QStringLiteral("222333444"), x);
        Item(5, 1, QStringLiteral("1708"), QStringLiteral("2"), QStringLiteral("998887770001"), x, doze);
        Item(6, 1, QStringLiteral("1708"), QStringLiteral("2"), QStringLiteral("776665550002"), x, doze);
        Item(7, 1, QStringLiteral("5952"), QStringLiteral("2"), QStringLiteral("998887770001"), x, doze);
        Item(8, 1, QStringLiteral("5952"), QStringLiteral("2"), QStringLiteral("887776660003"), x, doze);
        for (int item : {1, 2, 3})
            Sql({QStringLiteral("INSERT INTO JUDICIAIS (E_ZORV_ITEM_DK) VALUES (%1)").arg(item),
                 QStringLiteral("INSERT INTO ISENTOS (E_ZORV_ITEM_DK) VALUES (%1)").arg(item)});
        for (const char *ni : {"111444777", "222333444"})
            Sql({QStringLiteral("INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ) VALUES ('1', '%1')").arg(QLatin1String(ni))});
        for (const char *ni : {"998887770001", "887776660003"})
            Sql({QStringLiteral("INSERT INTO INFOCOMPS (IN_PF_PJ, NR_PF_PJ) VALUES ('2', '%1')").arg(QLatin1String(ni))});
        // The statements' own texts, kept beside the items: a person's
        // nature of income, and a company's descriptions of its monthly rows
        // (the retention form has no description column).
        for (const char *ni : {"111444777", "222333444"})
            Sql({QStringLiteral("INSERT INTO COMPROVPF (NR_PF) VALUES ('%1')").arg(QLatin1String(ni))});
        for (const char *mes : {"01", "02"})
            Sql({QStringLiteral("INSERT INTO COMPROVPJ (NR_PJ, COD_RETENCAO, MES) VALUES ('998887770001', '1708', '%1')")
                     .arg(QLatin1String(mes))});
        // Two funds with two shareholders each.
        Fundo(2, QStringLiteral("445556660001"), x);
        Fundo(3, QStringLiteral("445556660002"), x);
        Item(9, 2, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("887776660001"), x, doze);
        Item(10, 2, QStringLiteral("3426"), QStringLiteral("1"), QStringLiteral("333444555"), x, doze);
        Item(11, 3, QStringLiteral("3426"), QStringLiteral("2"), QStringLiteral("887776660002"), x, doze);
        Item(12, 3, QStringLiteral("3426"), QStringLiteral("1"), QStringLiteral("444555666"), x, doze);
        // Two court processes, a person and a company as lawyers.
        Processo(4, QStringLiteral("00012345620135010001"), 1, QStringLiteral("1"), QStringLiteral("390533447"), x);
        Processo(5, QStringLiteral("00012345620135010002"), 2, QStringLiteral("2"), QStringLiteral("665554440001"), x);
        Item(13, 4, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("286255878"), x, doze);
        Item(14, 4, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("555666777"), x, doze);
        Item(15, 5, QStringLiteral("5936"), QStringLiteral("1"), QStringLiteral("666777888"), x, doze);
        // Accumulated income, with and without a lawyer.
        const QString meses = QStringLiteral("QTDE_MESES_JAN=999.9");
        Rra(1, QStringLiteral("1"), QStringLiteral("111444777"), x, x, x, QStringLiteral("390533447"), x, meses);
        Rra(2, QStringLiteral("1"), QStringLiteral("777888999"), x, x, x, QStringLiteral("665554440001"), x, meses);
        Rra(3, QStringLiteral("2"), QStringLiteral("222333444"), x, x, x, QString(), QString(), meses);
        // Two health-plan operators, holders with dependants.
        Operadora(1, QStringLiteral("776665550001"), x, QStringLiteral("123456"));
        Operadora(2, QStringLiteral("776665550003"), x, QStringLiteral("654321"));
        Titular(1, 1, QStringLiteral("111444777"), x, QStringLiteral("1"));
        Titular(2, 1, QStringLiteral("222333444"), x, QStringLiteral("1"));
        Titular(3, 2, QStringLiteral("111444777"), x, QStringLiteral("1"));
        Dependente(1, 1, x, QStringLiteral("20050315"), QStringLiteral("04"), QStringLiteral("1"));
        Dependente(2, 1, x, QStringLiteral("20070101"), QStringLiteral("04"), QStringLiteral("1"));
        Dependente(3, 3, x, QStringLiteral("19800101"), QStringLiteral("01"), QStringLiteral("1"));
        Sql({QStringLiteral("UPDATE TB_PS_DEPENDENTE SET TPD_NR_PF_PJ = '444777000' WHERE TPD_ID = 1")});
        // Payments abroad: two beneficiaries, two payments each.
        Remessa(1, QStringLiteral("2"), x, x, 23, QStringLiteral("520"));
        Remessa(2, QStringLiteral("1"), x, x, 105, QStringLiteral("520"));
        Pagamento(1, 1, QStringLiteral("2013-03-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(2, 1, QStringLiteral("2013-07-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(3, 2, QStringLiteral("2013-04-15"), QStringLiteral("1"), QStringLiteral("1"));
        Pagamento(4, 2, QStringLiteral("2013-11-15"), QStringLiteral("1"), QStringLiteral("1"));
    }

    // What the revenue codes admit, for a declaration the writing takes: of
    // the codes here only 0561 and 5936 take deductions and a 13th month,
    // and 3223 no value suspended by a court; a person's nature refuses
    // 3223, 3562 and 5952; a company names the person responsible before
    // its CNPJ.
    void ValoresAdmitidos()
    {
        QStringList nulos;
        {
            fb::Database banco(arquivo);
            banco.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
            banco.connect();
            fb::WholeOperation operacao(&banco);
            for (const testsupport::ColunaDeclarada &c : testsupport::ColunasDoArquivo(banco, operacao.transaction()))
                if (c.tabela == QLatin1String("ZORV_ITENS") && c.valor &&
                    (c.coluna.startsWith(QLatin1String("VL_DEDUCAO")) || c.coluna.endsWith(QLatin1String("_13"))))
                    nulos << c.coluna + QStringLiteral(" = NULL");
            operacao.commit();
        }
        Sql({QStringLiteral("UPDATE ZORV_ITENS SET ") + nulos.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE TRIB_TRIBU NOT IN ('0561', '5936')"),
             QStringLiteral("DELETE FROM JUDICIAIS WHERE E_ZORV_ITEM_DK IN "
                            "(SELECT ZORV_ITEM_DK FROM ZORV_ITENS WHERE TRIB_TRIBU = '3223')")});
        if (niDeclarante.size() == 9) {
            // A person declares none of the codes a person's nature refuses.
            const QString recusados = QStringLiteral("(SELECT ZORV_ITEM_DK FROM ZORV_ITENS WHERE TRIB_TRIBU IN "
                                                     "('3223', '3562', '5952'))");
            Sql({QStringLiteral("DELETE FROM JUDICIAIS WHERE E_ZORV_ITEM_DK IN ") + recusados,
                 QStringLiteral("DELETE FROM ISENTOS WHERE E_ZORV_ITEM_DK IN ") + recusados,
                 QStringLiteral("DELETE FROM ZORV_ITENS WHERE TRIB_TRIBU IN ('3223', '3562', '5952')")});
        } else {
            const QString responsavel = QStringLiteral("UPDATE ZORVS SET RESP_NO_CNPJ = '123456789' WHERE NR_PF_PJ = '%1'")
                                            .arg(niDeclarante);
            Sql({responsavel});
            bancos::Executa(bancos::Dados(QStringLiteral("Zorv.FDB")), responsavel);
        }
    }

    std::vector<testsupport::ValorGuardado> guardados;
    // Every text one the writing's checks take (a fixture that writes the
    // declaration sets it before SetUp).
    bool preenchimentoValido = false;
};

} // namespace relatorioteste
