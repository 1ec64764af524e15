// The positions the C++ readers and writers take from LinhaItem.h are those of
// the built template: every procedure that returns, takes or copies item rows,
// and the item tables, hold their columns in the header's order.
#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

#include "BancosInstalados.h"
#include "database/LinhaItem.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "TestSupport.h"

// gtest finds PrintTo by looking in the namespace of the argument's type, so the overload has to
// stand where QString does, also when Qt is built inside a namespace. With it, failed comparisons
// show readable text instead of a list of characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The array's length is deduced as N, so a call without bounds takes every name. The range is half
// open: `de` is included and `ate` is not, so 0 and 3 give the names 0, 1 and 2. The bounds are
// not checked.
template <int N> QStringList Nomes(const char *const (&nomes)[N], int de = 0, int ate = N)
{
    QStringList out;
    for (int i = de; i < ate; ++i)
        out << QString::fromLatin1(nomes[i]);
    return out;
}

// Reads the structure of the built database from Firebird's system tables, so the header is
// compared with what is really there. It only queries; no test here changes the database.
class LinhaItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bancos::CopiaInstalacao()) << "the installation databases were not built";
        banco_ = std::make_unique<fb::Database>(bancos::Dados(QStringLiteral("ZORV2014PD.FDB")));
        banco_->connect();
        tr_ = std::make_unique<fb::Transaction>(banco_.get());
        tr_->start();
    }
    void TearDown() override
    {
        // The transaction was made on the connection and must go before it.
        tr_.reset();
        banco_.reset();
    }

    QStringList Lista(const QString &sql)
    {
        fb::Statement q(banco_.get(), tr_.get());
        q.setSql(sql);
        q.open();
        QStringList out;
        // Takes the first column of each row. System names come padded with blanks, and without
        // trimming they would not equal the header's names.
        for (; !q.eof(); q.next())
            out << q.field(0).asString().trimmed();
        return out;
    }
    // Inputs (0) or outputs (1) of a procedure, in their order.
    QStringList Parametros(const char *procedimento, int tipo)
    {
        // The name is compared exactly, and Firebird stores unquoted names in capitals. An unknown
        // procedure raises no error but gives an empty list, which then differs from the header.
        return Lista(QStringLiteral("SELECT P.RDB$PARAMETER_NAME FROM RDB$PROCEDURE_PARAMETERS P "
                                    "WHERE P.RDB$PROCEDURE_NAME = '%1' AND P.RDB$PARAMETER_TYPE = %2 "
                                    "ORDER BY P.RDB$PARAMETER_NUMBER")
                         .arg(QLatin1String(procedimento))
                         .arg(tipo));
    }
    QStringList Colunas(const char *tabela)
    {
        // Sorted by the position of the column in the table, because these tests compare order as
        // well as names.
        return Lista(QStringLiteral("SELECT F.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS F "
                                    "WHERE F.RDB$RELATION_NAME = '%1' ORDER BY F.RDB$FIELD_POSITION")
                         .arg(QLatin1String(tabela)));
    }

    testsupport::TempProgramDir home_;
    std::unique_ptr<fb::Database> banco_;
    std::unique_ptr<fb::Transaction> tr_;
};

TEST_F(LinhaItemTest, EveryItemProcedureReturnsTheRowOfTheHeader)
{
    const QStringList linha = Nomes(LinhaItem::Nomes);
    // A fixed count beside the comparison: changing the header and the procedures together still
    // fails here until this number is changed too.
    ASSERT_EQ(linha.size(), 330);
    for (const char *p : {"BUSCA_ZORV_ITEM", "BUSCA_ZORV_ITEM_INI", "BUSCA_ZORV_ITEM_ANT", "BUSCA_ZORV_ITEM_PROX",
                          "BUSCA_ZORV_ITEM_FIM", "BUSCA_ZORV_ITENS", "BUSCA_ZORV_ITENS_CHAVE",
                          "BUSCA_ZORV_ITENS_BENEF", "ZORV_ITENS_DO_BENEF"})
        EXPECT_EQ(Parametros(p, 1), linha) << p;
    // The process walk returns the part of the row every kind fills, then the
    // columns of the process.
    EXPECT_EQ(Parametros("ZORV_ITENS_PROC_VP", 1).mid(0, LinhaItem::ColunasNavegacao),
              Nomes(LinhaItem::Nomes, 0, LinhaItem::ColunasNavegacao));
    // `value` returns an empty string when the list is too short, so a missing column fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(Parametros("ZORV_ITENS_PROC_VP", 1).value(LinhaItem::ColunasNavegacao), QStringLiteral("FONTE_DK"));
}

TEST_F(LinhaItemTest, WritersTakeTheirInputsInTheHeadersOrder)
{
    EXPECT_EQ(Parametros("INCLUI_ATU_ZORV_ITEM", 0), Nomes(EntradaItem::Nomes));
    const QStringList judicial = Nomes(LinhaJudicial::Nomes);
    const QStringList isento = Nomes(LinhaIsento::Nomes);
    // The two writers take the full table row, key included, followed by these two inputs. The
    // tables themselves end without them, as the last two checks show.
    const QStringList fim{QStringLiteral("ACAO"), QStringLiteral("EXCLUIR")};
    EXPECT_EQ(Parametros("INCLUI_ATU_JUDICIAL", 0), judicial + fim);
    EXPECT_EQ(Parametros("INCLUI_ATU_ISENTO", 0), isento + fim);
    EXPECT_EQ(Colunas("JUDICIAIS"), judicial);
    EXPECT_EQ(Colunas("ISENTOS"), isento);
}

TEST_F(LinhaItemTest, ValuesStandAlikeInTheTablesTheRowAndTheInputs)
{
    const QStringList valores = Nomes(ValoresItem::Nomes);
    for (const char *t : {"ZORV_ITENS", "IMPITENS"}) {
        const QStringList colunas = Colunas(t);
        // Cuts the value columns off the end of the table: with 10 columns and 4 values it would
        // start at 6. The key columns before them may differ between the two tables, but nothing
        // may follow the values.
        EXPECT_EQ(colunas.mid(colunas.size() - valores.size()), valores) << t;
    }
    EXPECT_EQ(Nomes(LinhaItem::Nomes, LinhaItem::VL_RENDIME_JAN, LinhaItem::VL_RENDIME_JAN + ValoresItem::Colunas), valores);
    EXPECT_EQ(Nomes(EntradaItem::Nomes, EntradaItem::VL_RENDIME_JAN, EntradaItem::VL_RENDIME_JAN + ValoresItem::Colunas),
              valores);
    // The court-suspended and exempt values of the sequential kind are the
    // JUDICIAIS and ISENTOS rows without their key, prefixed.
    for (int i = 1; i < LinhaJudicial::Colunas; ++i)
        EXPECT_EQ(QString::fromLatin1(LinhaItem::Nomes[LinhaItem::SJ_VL_RENDIME_JAN + i - 1]),
                  QStringLiteral("SJ_") + QLatin1String(LinhaJudicial::Nomes[i]));
    // Starts at 1 because index 0 is the key, which the item row does not repeat; hence the `- 1`,
    // which puts column 1 exactly at IS_VL_RIP65_JAN.
    for (int i = 1; i < LinhaIsento::Colunas; ++i)
        EXPECT_EQ(QString::fromLatin1(LinhaItem::Nomes[LinhaItem::IS_VL_RIP65_JAN + i - 1]),
                  QStringLiteral("IS_") + QLatin1String(LinhaIsento::Nomes[i]));
    // The exempt values close the row: their first position plus their columns without the key
    // must give the total, so no column can be added after them unnoticed.
    EXPECT_EQ(LinhaItem::Colunas, LinhaItem::IS_VL_RIP65_JAN + LinhaIsento::Colunas - 1);
}

} // namespace
