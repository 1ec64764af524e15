// The accumulated-income DAO on a copy of the template: storing, loading,
// walking the items of a kind, counting and deleting.
#include "qmtBancoTeste.h"

#include "database/qmtRraDAO.h"
#include "model/qmtRraFactory.h"

namespace {

using namespace qmtteste;

// The tests compare two views of the same rows: what the DAO stores and loads, and what a plain
// SQL query through Le finds in the table. Novo builds an item in memory; the item gets its row
// and its key from Grava, so a test has to save before it can load, walk, count or delete.
class RraDAO : public BancoTeste {
protected:
    // Fills an item without storing it and hands its ownership to the caller. cpfBase is the
    // nine-digit base, which Cpf turns into the number the item holds. The tests give a kind 2
    // item a process number before saving it; kind 1 is saved without one.
    std::unique_ptr<TqmtRra> Novo(quint8 tipo, const QString &cpfBase, const QString &nome)
    {
        auto item = TRraTipoFactory::CriaRra(&declaracao, tipo);
        item->Beneficiario()->AtribuiNi(Cpf(cpfBase));
        item->Beneficiario()->Nome().AtribuiNome(nome);
        item->Natureza()->AtribuiTexto(QStringLiteral("Diferenças salariais"));
        // Amounts are integers in ten-thousandths. Using all four decimals means that a store or
        // load rounding to cents could not give 12345678 back.
        item->Valores()->Rendimento(2)->SetValor(12345678); // 1.234,5678
        item->Valores()->GetCustas(12)->SetValor(5 * MoneyUnidade);
        // Quantities have the same scale, 3.5 being 35000. The positions filled differ between the
        // groups (2 and 12), so a load that mixed them up would show.
        item->Valores()->GetQuantidadeMeses(2)->SetQuantidade(35000); // 3,5
        return item;
    }
};

// One item goes through insert, load and update. The second half depends on the key and on the
// loaded object left by the first.
TEST_F(RraDAO, StoresLoadsAndUpdates)
{
    TqmtRraDAO dao;
    auto item = Novo(2, QStringLiteral("123456789"), QStringLiteral("Maria da Silva"));
    item->Processo()->AtribuiTexto(QStringLiteral("0001234"));
    dao.Grava(*item);
    // Grava writes the new key into the item itself. This is an ASSERT because the load and the
    // update below both depend on that key.
    ASSERT_GT(item->Id(), 0);
    EXPECT_FALSE(item->Valores()->Alterado());
    const int id = item->Id();
    // Without lawyer and without illness: null lawyer, "N" and the zero date.
    EXPECT_TRUE(Le(QStringLiteral("SELECT NR_ADVOGADO FROM RRA_ITEM")).isNull());
    EXPECT_EQ(Le(QStringLiteral("SELECT IN_MOLESTIA FROM RRA_ITEM")).asString(), QStringLiteral("N"));
    EXPECT_EQ(Le(QStringLiteral("SELECT DATA_LAUDO FROM RRA_ITEM")).asDate(), QDate(1899, 12, 30));
    // The column holds the nine-digit base, while the loaded item must again answer the number
    // that Cpf makes from it.
    EXPECT_EQ(Le(QStringLiteral("SELECT NR_PF_PJ FROM RRA_ITEM")).asString(), QStringLiteral("123456789"));

    // Created as kind 1 on purpose although the row is kind 2: Carrega has to take the kind from
    // the row, finding it by the key set here.
    auto lido = TRraTipoFactory::CriaRraTipo(1);
    lido->SetId(id);
    dao.Carrega(*lido);
    EXPECT_EQ(lido->Tipo(), 2);
    EXPECT_EQ(lido->Beneficiario()->GetNi(), Cpf(QStringLiteral("123456789")));
    EXPECT_EQ(lido->Beneficiario()->Nome().Nome(), QStringLiteral("Maria da Silva"));
    EXPECT_EQ(lido->Processo()->GetTexto(), QStringLiteral("0001234"));
    EXPECT_EQ(lido->Valores()->Rendimento(2)->GetValor(), 12345678);
    EXPECT_EQ(lido->Valores()->GetCustas(12)->GetValor(), 5 * MoneyUnidade);
    EXPECT_EQ(lido->Valores()->GetQuantidadeMeses(2)->GetQuantidade(), 35000);
    EXPECT_EQ(lido->DataLaudo()->GetTexto(), QStringLiteral("30/12/1899"));

    // A second save updates the same row; a lawyer with the beneficiary's CPF
    // takes the beneficiary's name.
    item->Advogado()->AtribuiNi(item->Beneficiario()->GetNi());
    item->Advogado()->Nome().AtribuiNome(QStringLiteral("Outro Nome"));
    dao.Grava(*item);
    // The unchanged key and the count of one together rule out a second insert.
    EXPECT_EQ(item->Id(), id);
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM RRA_ITEM")).asInt(), 1);
    dao.Carrega(*lido);
    EXPECT_EQ(lido->Advogado()->GetNi(), item->Beneficiario()->GetNi());
    EXPECT_EQ(lido->Advogado()->Nome().Nome(), QStringLiteral("Maria da Silva"));

    EXPECT_EQ(dao.NomeBeneficiario(QStringLiteral("123456789"), 1), QStringLiteral("Maria da Silva"));
    // An unknown number gives an empty name, not an exception.
    EXPECT_EQ(dao.NomeBeneficiario(QStringLiteral("999999999"), 1), QString());
}

// Three items of kind 1 and one of kind 2 are stored, so each step and count must be filtered by
// the kind of the item passed in.
TEST_F(RraDAO, WalksTheItemsOfAKindAndStopsAtTheEnds)
{
    TqmtRraDAO dao;
    EXPECT_FALSE(dao.TotaisImportacao());
    auto vazio = Novo(1, QStringLiteral("111111111"), QStringLiteral("Ninguem Aqui"));
    // A marker value: if either load below touched the item, the -5 would be gone.
    vazio->SetId(-5);
    dao.CarregaUltimo(*vazio);
    dao.CarregaPrimeiro(*vazio);
    EXPECT_EQ(vazio->Id(), -5); // nothing stored: the item stays as it was

    std::vector<int> chaves;
    const QStringList nomes = {QStringLiteral("Ana Souza"), QStringLiteral("Bruno Lima"), QStringLiteral("Carla Reis")};
    // Keys are collected in saving order, which is the walking order expected below. The CPF bases
    // 123456780 to 123456782 and the names rise in the same order.
    for (int i = 0; i < 3; ++i) {
        auto item = Novo(1, QStringLiteral("12345678%1").arg(i), nomes[i]);
        dao.Grava(*item);
        chaves.push_back(item->Id());
    }
    // Its number and name sort after those of the other three, so a walk that ignored the kind
    // could run on into it from the last one.
    auto outroTipo = Novo(2, QStringLiteral("987654321"), QStringLiteral("Davi Costa"));
    outroTipo->Processo()->AtribuiTexto(QStringLiteral("123"));
    dao.Grava(*outroTipo);
    EXPECT_TRUE(dao.TotaisImportacao());

    auto cursor = TRraTipoFactory::CriaRraTipo(1);
    dao.CarregaPrimeiro(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[0]);
    dao.CarregaAnterior(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[0]); // the first stays the first
    EXPECT_EQ(cursor->Beneficiario()->Nome().Nome(), nomes[0]);
    dao.CarregaProximo(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[1]);
    // Positions count from 1, so the second key is at 2. The total is 3 although the table holds
    // four rows.
    EXPECT_EQ(dao.Posicao(*cursor), 2);
    EXPECT_EQ(dao.Totais(*cursor), 3);
    dao.CarregaUltimo(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[2]);
    dao.CarregaProximo(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[2]); // kind 2 is not reached
    EXPECT_EQ(cursor->Beneficiario()->Nome().Nome(), nomes[2]);
    EXPECT_EQ(dao.Totais(*outroTipo), 1);

    // A deleted current item: moving on never loads an empty item.
    dao.Exclui(*cursor);
    // The object keeps its key and data after its row is deleted. The key still marks a place in
    // the order: going forward finds nothing and leaves the object alone, going back finds
    // chaves[1].
    const int apagado = cursor->Id();
    dao.CarregaProximo(*cursor);
    EXPECT_EQ(cursor->Id(), apagado);
    EXPECT_EQ(cursor->Beneficiario()->Nome().Nome(), nomes[2]);
    dao.CarregaAnterior(*cursor);
    EXPECT_EQ(cursor->Id(), chaves[1]);
}

// Existe looks for a stored item with the same contents under another key. The copy was never
// saved, so the row of the first item counts for it; one differing field is enough to end the
// match.
TEST_F(RraDAO, EquivalentItemIsFound)
{
    TqmtRraDAO dao;
    auto item = Novo(1, QStringLiteral("123456789"), QStringLiteral("Maria da Silva"));
    dao.Grava(*item);
    auto copia = Novo(1, QStringLiteral("123456789"), QStringLiteral("Maria da Silva"));
    EXPECT_TRUE(dao.Existe(*copia));
    EXPECT_FALSE(dao.Existe(*item)); // itself does not count
    copia->Natureza()->AtribuiTexto(QStringLiteral("Outra natureza"));
    EXPECT_FALSE(dao.Existe(*copia));
}

// A name stored before a rule it breaks (a part longer than 20 letters) is
// read as stored: the entry screen shows the item and checks the name when
// the clerk leaves it.
TEST_F(RraDAO, AStoredNameBreakingTheNameRulesIsLoadedAsStored)
{
    TqmtRraDAO dao;
    // The middle part has 21 letters, one over the limit. Neither Novo nor Grava refuses it, so
    // the row really holds the long name.
    const QString nome = QStringLiteral("MARIA ") + QString(21, u'W') + QStringLiteral(" SILVA");
    auto item = Novo(1, QStringLiteral("123456789"), nome);
    dao.Grava(*item);
    auto lido = TRraTipoFactory::CriaRraTipo(1);
    EXPECT_NO_THROW(dao.CarregaPrimeiro(*lido));
    EXPECT_EQ(lido->Beneficiario()->Nome().Nome(), nome);
}

// The deletion is checked three times: from another connection while the DAO is alive, through a
// new DAO after reopening, and by key in plain SQL.
TEST_F(RraDAO, DeletionIsCommittedAndSurvivesReopening)
{
    // Declared outside the blocks because the key is needed after the item and its DAO are gone.
    int id = 0;
    {
        TqmtRraDAO dao;
        auto item = Novo(1, QStringLiteral("123456789"), QStringLiteral("Maria da Silva"));
        dao.Grava(*item);
        id = item->Id();
        auto outro = Novo(1, QStringLiteral("123456780"), QStringLiteral("Jose Santos"));
        dao.Grava(*outro);
        dao.Exclui(*item);
        // Another connection sees the deletion at once.
        EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM RRA_ITEM")).asInt(), 1);
    }
    // The DAO has already left its scope. Closing the declaration and releasing the connections
    // makes the next block open the file anew instead of reading through the old connection.
    TColecao::FechaBancoDeclaracao();
    TColecao::LiberaConexoes();
    {
        // Deriving from TColecao lets the constructor call AbrirBancoDeclaracao. The object is
        // declared before the DAO, so it outlives it.
        struct TReabre : TColecao {
            TReabre(const QString &arquivo) { AbrirBancoDeclaracao(arquivo, false); }
        } reabre(Arquivo());
        TqmtRraDAO dao;
        auto item = TRraTipoFactory::CriaRraTipo(1);
        item->SetId(id);
        dao.Carrega(*item);
        // Loading a key without a row does not throw; the beneficiary stays empty. The total of 1
        // is the second item, which the deletion must not touch.
        EXPECT_TRUE(item->Beneficiario()->GetNi().isEmpty());
        EXPECT_EQ(dao.Totais(*item), 1);
    }
    EXPECT_EQ(Le(QStringLiteral("SELECT COUNT(*) FROM RRA_ITEM WHERE RRA_ITEM_ID = %1").arg(id)).asInt(), 0);
}

} // namespace
