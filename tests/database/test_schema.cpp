// Holds the built installation databases (bin/DADOS of the build) against the
// schema manifest and the reference data files: every object with its columns
// or parameters in order, nothing more; the seeded rows; a few procedures that
// the collections rely on, called by name as the collections call them. The
// files are copied into a temporary folder first.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <ostream>

#include "TestSupport.h"

#include "platform/fb/FbDataset.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStoredProc.h"
#include "platform/fb/FbTransaction.h"
#include "platform/fb/FbValue.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of
// QString, which these macros open when Qt is built with one. Without it a failed comparison would
// print the string character by character.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The order matters: expande takes the first 12 or all 13 entries, so the months must come first
// and the 13th last.
const char *const kMeses13[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

// The expected side (manifest and data files) comes from the source tree, while the databases
// under test come from the build tree.
QString sqlDir() { return testsupport::sourceDir() + QStringLiteral("/src/database/sql"); }

// Folder of the built databases. The environment variable wins; otherwise the path is worked out
// from the place of the test program, and cleanPath folds the two steps up into a plain path.
QString builtDataDir()
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty()) // run by hand: the test lives in <build>/tests/database
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(build + QStringLiteral("/bin/DADOS"));
}

// One schema object: kind, and its lists ("columns", "in", "out", "key ..."...).
struct Objeto {
    // The kind word, compared as text: table, view, procedure, selectable, function, sequence or
    // trigger. Both readers must use the same words.
    QString tipo;
    // Names by list, in their order in the database. The list name carries the key or index name
    // too, as in "key PK_ZORV_ITENS", so a renamed index shows up as one missing list and one
    // extra list.
    QMap<QString, QStringList> listas;
};
using Esquema = QMap<QString, Objeto>;

// GROUP_{13} / GROUP_{12} stand for the thirteen periods / twelve months.
QStringList expande(const QStringList &nomes)
{
    // Each group is replaced in place, so the column order is kept: VL_RENDIME_{12} becomes
    // VL_RENDIME_JAN to VL_RENDIME_DEZ, and {13} adds VL_RENDIME_13. Names without such an ending
    // pass through unchanged.
    QStringList out;
    static const QRegularExpression grupo(QStringLiteral("^(.*)_\\{(12|13)\\}$"));
    for (const QString &n : nomes) {
        auto m = grupo.match(n);
        if (!m.hasMatch()) {
            out << n;
            continue;
        }
        int count = m.captured(2).toInt();
        for (int i = 0; i < count; ++i)
            out << m.captured(1) + u'_' + QLatin1String(kMeses13[i]);
    }
    return out;
}

// Blank pieces are dropped, so a line that ends in a comma before its continuation adds no empty
// name: "A, B," gives A and B.
QStringList separa(const QString &lista)
{
    QStringList out;
    for (const QString &p : lista.split(u',', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            out << p.trimmed();
    return out;
}

// Reads the manifest into one schema per database file.
QMap<QString, Esquema> leManifesto()
{
    // Reads line by line and keeps the current database, object and list between lines. What a
    // line means depends on its indentation, so the tests below work on the untrimmed line and
    // their order matters.
    QFile f(sqlDir() + QStringLiteral("/manifest.txt"));
    // An unreadable manifest gives an empty map, which the test catches by asking for two
    // sections.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, Esquema> out;
    QString banco, objeto, lista;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        QString linha = in.readLine();
        // A comment needs its # in the first column; an indented one would be read as part of a
        // list.
        if (linha.trimmed().isEmpty() || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            // The text between the brackets: in "[Zorv.FDB]" the closing one is at 9, so 8
            // characters are taken. The name must equal the database file name, by which the test
            // looks the section up.
            banco = linha.mid(1, linha.indexOf(u']') - 1);
            continue;
        }
        // A line without indentation starts an object: kind, then name. Using out[banco][objeto]
        // creates the entry at once, so an object without lists, such as a sequence, is recorded
        // too.
        if (!linha.startsWith(u' ')) {
            const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
            objeto = p.value(1);
            out[banco][objeto].tipo = p.value(0);
            // A trigger has its table as the fourth word of the same line. value() answers an
            // empty string if the word is missing, and the comparison then reports the difference.
            if (p.value(0) == QLatin1String("trigger"))
                out[banco][objeto].listas[QStringLiteral("on")] = {p.value(3)};
            continue;
        }
        // Six or more spaces extend the list read last. This must come before the general case,
        // which would trim the line and take it for a new list.
        if (linha.startsWith(QLatin1String("      "))) { // continuation
            out[banco][objeto].listas[lista] += separa(linha);
            continue;
        }
        QString corpo = linha.trimmed();
        // Two forms remain. With a colon, everything before it is the list name; "in", "out" and
        // "columns" have none, so they are split at the first space instead.
        int dois = corpo.indexOf(u':');
        if (dois > 0 && !corpo.startsWith(QLatin1String("in ")) && !corpo.startsWith(QLatin1String("out "))
            && !corpo.startsWith(QLatin1String("columns "))) {
            // "key PK_X: A, B" gives the list "key PK_X" with A and B, the same form of name that
            // leBanco builds from the system tables.
            lista = corpo.left(dois); // "key PK_X", "index X_IDX1"...
            out[banco][objeto].listas[lista] = separa(corpo.mid(dois + 1));
        } else {
            int sp = corpo.indexOf(u' ');
            lista = corpo.left(sp);
            out[banco][objeto].listas[lista] = separa(corpo.mid(sp + 1));
        }
    }
    // Groups are expanded once all lines are read, so names from continuation lines are covered
    // too. The loops go by reference because the lists are changed in place.
    for (auto &esquema : out)
        for (auto &obj : esquema)
            for (auto it = obj.listas.begin(); it != obj.listas.end(); ++it)
                it.value() = expande(it.value());
    return out;
}

// An open connection with a running transaction on one database file.
struct Conexao {
    // The transaction is built on the address of db, so db must be declared first, and it is also
    // destroyed last. The connection has to be open before the transaction starts.
    explicit Conexao(const QString &arquivo) : db(arquivo), tr(&db)
    {
        db.connect();
        tr.start();
    }
    fb::Database db;
    fb::Transaction tr;
};

// The first column of every row of a query.
QStringList coluna(Conexao &c, const QString &sql)
{
    // Runs inside the transaction already open on the connection, so it also sees rows written
    // there and not yet committed. Other columns of the query are ignored.
    fb::Dataset ds(&c.db, &c.tr);
    ds.setSql(sql);
    ds.open();
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.field(0).asString();
    return out;
}

// Each query gives one text column: a letter for the sort of row, then fields separated by bars,
// which leBanco splits again. Names are trimmed because the system tables pad them with blanks,
// and so are the IIF words, as "view" is padded to the length of "table". COALESCE is needed since
// one null would make the whole joined line null. The outer joins keep procedures without
// parameters and indexes without a constraint. System objects are filtered out.
const char *const kCatalogo[] = {
    R"(SELECT 'R|' || TRIM(R.RDB$RELATION_NAME) || '|' || TRIM(IIF(R.RDB$VIEW_BLR IS NULL, 'table', 'view')) || '|' ||
       F.RDB$FIELD_POSITION || '|' || TRIM(F.RDB$FIELD_NAME)
  FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
 WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0)",
    R"(SELECT 'P|' || TRIM(P.RDB$PROCEDURE_NAME) || '|' || TRIM(IIF(P.RDB$PROCEDURE_TYPE = 1, 'selectable', 'procedure'))
       || '|' || COALESCE(A.RDB$PARAMETER_TYPE, -1) || '|' || COALESCE(A.RDB$PARAMETER_NUMBER, -1) || '|'
       || COALESCE(TRIM(A.RDB$PARAMETER_NAME), '')
  FROM RDB$PROCEDURES P LEFT JOIN RDB$PROCEDURE_PARAMETERS A ON A.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME
 WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0)",
    R"(SELECT 'U|' || TRIM(F.RDB$FUNCTION_NAME) || '|' || A.RDB$ARGUMENT_POSITION || '|'
       || COALESCE(TRIM(A.RDB$ARGUMENT_NAME), '')
  FROM RDB$FUNCTIONS F JOIN RDB$FUNCTION_ARGUMENTS A ON A.RDB$FUNCTION_NAME = F.RDB$FUNCTION_NAME
 WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0)",
    R"(SELECT 'G|' || TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0)",
    R"(SELECT 'I|' || TRIM(I.RDB$RELATION_NAME) || '|' || TRIM(I.RDB$INDEX_NAME) || '|'
       || COALESCE(TRIM(C.RDB$CONSTRAINT_TYPE), '') || '|' || S.RDB$FIELD_POSITION || '|' || TRIM(S.RDB$FIELD_NAME)
  FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
  LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME
 WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0)",
    R"(SELECT 'T|' || TRIM(T.RDB$TRIGGER_NAME) || '|' || TRIM(T.RDB$RELATION_NAME)
  FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0)",
};

// The schema of a database file as read from its system tables.
Esquema leBanco(Conexao &banco)
{
    // The rows of all queries go into one list; the leading letter tells them apart, so their
    // order does not matter.
    QStringList linhas;
    for (const char *sql : kCatalogo)
        linhas += coluna(banco, QString::fromLatin1(sql));
    Esquema out;
    // The queries do not sort, so names are first filed under their numeric position. A map keyed
    // by int puts 10 after 9, where sorting as text would put it before 2.
    QMap<QString, QMap<QString, QMap<int, QString>>> ordenado; // object -> list -> position -> name
    for (const QString &l : linhas) {
        // Empty fields are kept, so a plain index with a blank constraint type still has its
        // position and column at 4 and 5.
        const QStringList p = l.split(u'|');
        const QString k = p.value(0);
        if (k == QLatin1String("R")) {
            out[p[1]].tipo = p[2];
            ordenado[p[1]][QStringLiteral("columns")][p[3].toInt()] = p[4];
        } else if (k == QLatin1String("P")) {
            // A procedure without parameters comes as one row with -1 in both fields: the object
            // is recorded, but no list is made. Otherwise type 0 is an input and the rest are
            // outputs.
            out[p[1]].tipo = p[2];
            if (p[3] != QLatin1String("-1"))
                ordenado[p[1]][p[3] == QLatin1String("0") ? QStringLiteral("in") : QStringLiteral("out")]
                        [p[4].toInt()] = p[5];
        } else if (k == QLatin1String("U")) {
            // Position 0 is the return value, so just the later positions go into the inputs.
            out[p[1]].tipo = QStringLiteral("function");
            if (p[2] != QLatin1String("0"))
                ordenado[p[1]][QStringLiteral("in")][p[2].toInt()] = p[3];
        } else if (k == QLatin1String("G")) {
            out[p[1]].tipo = QStringLiteral("sequence");
        } else if (k == QLatin1String("I")) {
            // The constraint behind an index decides the word; an index without one keeps "index".
            // The segment of a primary key PK_X on table T is filed under T as "key PK_X". The
            // kind of the table itself comes from its own rows.
            QString palavra = QStringLiteral("index");
            if (p[3] == QLatin1String("PRIMARY KEY"))
                palavra = QStringLiteral("key");
            else if (p[3] == QLatin1String("UNIQUE"))
                palavra = QStringLiteral("unique");
            else if (p[3] == QLatin1String("FOREIGN KEY"))
                palavra = QStringLiteral("foreign");
            ordenado[p[1]][palavra + u' ' + p[2]][p[4].toInt()] = p[5];
        } else if (k == QLatin1String("T")) {
            out[p[1]].tipo = QStringLiteral("trigger");
            // A trigger has one table, so its list needs no ordering and is written directly.
            out[p[1]].listas[QStringLiteral("on")] = {p[2]};
        }
    }
    // values() answers the names by rising position, which turns the positions into the ordered
    // lists that the comparison needs.
    for (auto it = ordenado.begin(); it != ordenado.end(); ++it)
        for (auto l = it.value().begin(); l != it.value().end(); ++l)
            out[it.key()].listas[l.key()] = l.value().values();
    return out;
}

// Differences between the manifest and a database, one line each.
QStringList compara(const Esquema &esperado, const Esquema &real)
{
    // Checks both directions: first each expected object against the database, then the database
    // for objects the manifest lacks. An empty result means both agree.
    QStringList erros;
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        // A missing object gives one line; comparing its lists as well would only repeat the same
        // error for each of them.
        if (!real.contains(it.key())) {
            erros << QStringLiteral("missing %1 %2").arg(it->tipo, it.key());
            continue;
        }
        const Objeto &r = real[it.key()];
        if (r.tipo != it->tipo)
            erros << QStringLiteral("%1 is a %2, expected %3").arg(it.key(), r.tipo, it->tipo);
        if (r.listas != it->listas) {
            // The names from both sides are joined, so a list that exists on one side alone is
            // reported too, with empty brackets for the other.
            QStringList chaves = it->listas.keys() + r.listas.keys();
            chaves.removeDuplicates();
            for (const QString &c : chaves)
                if (r.listas.value(c) != it->listas.value(c))
                    erros << QStringLiteral("%1 %2: expected [%3], found [%4]")
                                 .arg(it.key(), c, it->listas.value(c).join(u','), r.listas.value(c).join(u','));
        }
    }
    // The second pass finds what the first cannot see, such as a table added to the scripts but
    // not to the manifest.
    for (auto it = real.begin(); it != real.end(); ++it)
        if (!esperado.contains(it.key()))
            erros << QStringLiteral("%1 %2 is not in the manifest").arg(it->tipo, it.key());
    return erros;
}

// Number of data rows of a reference data file.
int linhasDeDados(const QString &arquivo)
{
    // Each line that is neither blank nor a comment counts as one row, so a record must not be
    // broken over two lines. A file that cannot be opened gives -1 and one with just a header
    // gives 0; the caller refuses both.
    QFile f(sqlDir() + QStringLiteral("/dados/") + arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Starting at -1 makes the header bring the count to 0, so a header and five records give 5.
    int n = -1; // the header line
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        if (!l.isEmpty() && !l.startsWith('#'))
            ++n;
    }
    return n;
}

// Each test gets fresh copies of both databases with one open transaction on each. The tests do
// not commit what they write there, and the copies vanish with the folder, so no test depends on
// another.
class Schema : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const QString &nome : {QStringLiteral("Zorv.FDB"), QStringLiteral("ZORV2014PD.FDB")}) {
            const QString origem = builtDataDir() + u'/' + nome;
            ASSERT_TRUE(QFile::exists(origem)) << qPrintable(origem) << " was not built";
            ASSERT_TRUE(QFile::copy(origem, dir_.filePath(nome)));
            // The copy inherits the permissions of the built file, which may be read-only, while
            // several tests write.
            QFile(dir_.filePath(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        comum_ = std::make_unique<Conexao>(dir_.filePath(QStringLiteral("Zorv.FDB")));
        modelo_ = std::make_unique<Conexao>(dir_.filePath(QStringLiteral("ZORV2014PD.FDB")));
    }
    void TearDown() override
    {
        // Closes both connections before the temporary folder, destroyed later with the fixture,
        // removes the files.
        modelo_.reset();
        comum_.reset();
    }
    Conexao &comum() { return *comum_; }
    Conexao &modelo() { return *modelo_; }

    // The first value of each query "<expression> FROM ...".
    static QStringList consulta(Conexao &banco, const QStringList &consultas)
    {
        // Answers one string for each query, in the same order, so a test can compare several
        // results at once. "<no row>" keeps an empty result apart from a row that holds an empty
        // text.
        QStringList out;
        for (const QString &c : consultas) {
            const QStringList v = coluna(banco, QStringLiteral("SELECT ") + c);
            out << (v.isEmpty() ? QStringLiteral("<no row>") : v.first());
        }
        return out;
    }
    // Reads the first row alone, so it would not notice further rows; where that matters the tests
    // ask for a count.
    static QString valor(Conexao &banco, const QString &consultaUnica) { return consulta(banco, {consultaUnica}).first(); }

    QTemporaryDir dir_;
    std::unique_ptr<Conexao> comum_, modelo_;
};

TEST_F(Schema, BuiltFilesHoldExactlyTheManifest)
{
    const auto manifesto = leManifesto();
    // A section enters the map with its first object, so two entries mean that both sections were
    // found and are not empty.
    ASSERT_EQ(manifesto.size(), 2) << "manifest not found or without its two sections";
    // The connections go in as pointers because a braced list copies its elements, and the
    // transaction inside a Conexao refers to its own db.
    for (const auto &[nome, banco] : {std::pair<QString, Conexao *>{QStringLiteral("Zorv.FDB"), &comum()},
                                      std::pair<QString, Conexao *>{QStringLiteral("ZORV2014PD.FDB"), &modelo()}}) {
        const Esquema real = leBanco(*banco);
        // An empty schema means the system tables could not be read as expected; stopping here
        // avoids a long list of missing objects.
        ASSERT_FALSE(real.isEmpty()) << qPrintable(nome);
        // value() answers an empty schema for an unknown section name, and then each object of the
        // database would be reported as extra.
        const QStringList erros = compara(manifesto.value(nome), real);
        EXPECT_TRUE(erros.isEmpty()) << qPrintable(nome) << ":\n" << qPrintable(erros.join(u'\n'));
    }
}

// A query with an explicit PLAN fails if the named index does not exist, so running it is the
// check; the count of 0 just shows that the template has no items.
TEST_F(Schema, ItemKeyAndStagingIndexKeepTheirNames)
{
    // The position count names the primary-key index in its plan, and the bulk
    // load re-activates the staging index by name.
    EXPECT_EQ(valor(modelo(), QStringLiteral("COUNT(*) FROM ZORV_ITENS WHERE (E_FONTE_DK = 1) AND (ZORV_ITEM_DK <= 5) "
                                             "PLAN (ZORV_ITENS INDEX (PK_ZORV_ITENS))")),
              QStringLiteral("0"));
    // Ends the transaction in which the count was read, so the index change, which runs as an
    // operation of its own, does not meet it still open on the same connection.
    modelo().tr.end();
    EXPECT_NO_THROW(fb::WholeOperation::executeImmediate(modelo().db, QStringLiteral("ALTER INDEX IMPITENS_IDX1 ACTIVE")));
}

TEST_F(Schema, VersionRowsAreCurrent)
{
    // Year and version are joined into one text, so a single comparison covers both. The template
    // must carry the same pair as the common database.
    EXPECT_EQ(valor(comum(), QStringLiteral("ANO || '/' || VERSAO FROM VERSAO")), QStringLiteral("2014/120"));
    // The template is also asked for the number of rows, because the first query alone would pass
    // with a second version row behind it.
    EXPECT_EQ(consulta(modelo(), {QStringLiteral("ANO || '/' || VERSAO || '/' || GERACAO FROM VERSAO"),
                                  QStringLiteral("COUNT(*) FROM VERSAO")}),
              (QStringList{QStringLiteral("2014/120/Versão 1.2"), QStringLiteral("1")}));
}

// Compares row counts alone; the contents are sampled in the next test. The expected number is
// counted from the data file, so adding a record there needs no change here.
TEST_F(Schema, ReferenceTablesHoldEveryRowOfTheirDataFiles)
{
    // Each name serves twice: with .csv it is the data file, in upper case it is the table. codret
    // is in both lists, so both databases are held against the same file.
    const QStringList doComum = {QStringLiteral("codret"), QStringLiteral("tabuf")};
    const QStringList doModelo = {QStringLiteral("codret"), QStringLiteral("tb_pais"),
                                  QStringLiteral("tb_rel_fonte_beneficiario"), QStringLiteral("tb_cd_retencao_remessa"),
                                  QStringLiteral("tb_forma_tributacao"), QStringLiteral("tb_tipo_rendimento"),
                                  QStringLiteral("tb_ps_rel_dependencia")};
    for (const auto &[banco, tabelas] : {std::pair<Conexao *, QStringList>{&comum(), doComum},
                                         std::pair<Conexao *, QStringList>{&modelo(), doModelo}}) {
        // The two lists grow in step, one query and one expected count for each table, and are
        // compared whole at the end.
        QStringList consultas, esperados;
        for (const QString &t : tabelas) {
            const int n = linhasDeDados(t + QStringLiteral(".csv"));
            // Without this, an empty data file would match an empty table and the comparison would
            // pass.
            ASSERT_GT(n, 0) << qPrintable(t);
            consultas << QStringLiteral("COUNT(*) FROM ") + t.toUpper();
            esperados << QString::number(n);
        }
        EXPECT_EQ(consulta(*banco, consultas), esperados) << qPrintable(tabelas.join(u','));
    }
    // The template holds no declaration.
    QStringList vazias;
    // Both %1 are replaced by the same name, so the query for FONTES answers "FONTES=0" and a
    // failure names its table.
    for (const char *t : {"ZORVS", "FONTES", "ZORV_ITENS", "BENEFICIARIOS", "RESUMOS", "RRA_ITEM", "TB_REMESSA",
                          "TB_PS_OPERADORA", "IMPITENS", "IMPCOMPS"})
        vazias << QStringLiteral("'%1=' || COUNT(*) FROM %1").arg(QLatin1String(t));
    // The equals sign is part of the ending tested, so a count of 10, "FONTES=10", does not pass
    // for zero.
    for (const QString &v : consulta(modelo(), vazias))
        EXPECT_TRUE(v.endsWith(QLatin1String("=0"))) << qPrintable(v);
}

// Samples single values whose loss a row count would not show: patched lists, flags, accented
// names and rows read through the CONSULT_ objects instead of the tables.
TEST_F(Schema, KnownReferenceRows)
{
    // noComum picks the database: true for the common one, false for the template. The query is
    // written without its SELECT, which consulta adds.
    struct Caso {
        bool noComum;
        const char *consulta;
        const char *esperado;
    };
    const Caso casos[] = {
        // Codes patched by the version upgrade already hold the patched lists.
        {true, "DEDUCAO || '/' || RENDIMENTOS_ISENTOS FROM CODRET WHERE ANO = '2013' AND COD_RETENCAO = '3540' AND ANEXO = '0'", "1;2;3;4/1;5;6"},
        {false, "DEDUCAO || '/' || RENDIMENTOS_ISENTOS FROM CODRET WHERE ANO = '2014' AND COD_RETENCAO = '3556' AND ANEXO = '0'", "1;2;3;4/1;5;6"},
        {true, "PF_PJ_AMBOS || DECIMO_TERCEIRO || SUBJUDICE || NAT_DECLARANTE FROM CODRET WHERE ANO = '2013' AND COD_RETENCAO = '0561' AND ANEXO = '0'", "FTT0123489"},
        {true, "COUNT(*) FROM CODRET WHERE COD_RETENCAO IN ('5928', '5936', '1895') AND ANEXO = '2'", "6"},
        {true, "RESUMO FROM CODRET WHERE ANO = '2013' AND COD_RETENCAO = '0588'", "Rendimento do trabalho sem vínculo empregatício"},
        {true, "COUNT(*) FROM CODRET WHERE COD_RETENCAO = '0561' AND ANO IN ('2013', '2014')", "2"},
        {true, "NM_UF FROM TABUF WHERE SG_UF = 'SP'", "São Paulo"},
        {false, "TPAI_NOME FROM CONSULT_TODOS_PAISES WHERE TPAI_CD = 586", "Paraguai"},
        {false, "TCRR_TP_BENEFICIARIO || TCRR_IN_FUNDO_CLUBE FROM CONSULT_TODOS_TCRR WHERE TCRR_CD_RETENCAO = '0610'", "JN"},
        {false, "TFOT_IN_ZERO || TFOT_IN_NAO_ZERO FROM CONSULT_TODOS_TFOT WHERE TFOT_CD_FORMA_TRIBUTACAO = 10", "FV"},
        {false, "TFOT_IN_ZERO || TFOT_IN_NAO_ZERO FROM CONSULT_TODOS_TFOT WHERE TFOT_CD_FORMA_TRIBUTACAO = 40", "VF"},
        {false, "COUNT(*) FROM CONSULT_TODOS_TTIR WHERE TTIR_CD_TIPO_RENDIMENTO IN (110, 240, 250)", "3"},
        {false, "TRFB_DESCRICAO FROM TB_REL_FONTE_BENEFICIARIO WHERE TRFB_CD = '900'", "Não há relação entre a fonte pagadora e a beneficiária no exterior."},
        {false, "LIST(TPRD_CD, ',') FROM (SELECT TPRD_CD FROM CONSULT_TODAS_REL_DEPENDENCIA ORDER BY TPRD_CD)", "03,04,06,08,10"},
    };
    // Both texts go through fromUtf8 because several contain accents. EXPECT lets the remaining
    // cases run after a failure, and the query is added to the message.
    for (const Caso &c : casos)
        EXPECT_EQ(valor(c.noComum ? comum() : modelo(), QString::fromUtf8(c.consulta)), QString::fromUtf8(c.esperado))
            << c.consulta;
}

using Parametros = QList<QPair<QString, fb::Value>>;

// Runs an executed procedure with named inputs, as the collections do; answers
// its outputs joined by "|".
QString executa(Conexao &banco, const QString &nome, const Parametros &entradas)
{
    // The name must be set before prepare, and the inputs after it. The call runs in the open
    // transaction of the connection and is not committed, yet later calls and queries on that
    // connection see its rows.
    fb::StoredProc sp(&banco.db, &banco.tr);
    sp.setStoredProcName(nome);
    sp.prepare();
    // Inputs are set by name, so their order in the list does not matter, and a renamed parameter
    // is not hidden by a matching position.
    for (const auto &[n, v] : entradas)
        sp.setParam(n, v);
    sp.execProc();
    // Outputs are joined in the order of outputNames, so a procedure with a key and an outcome
    // gives a text such as "1|2". Without outputs the result is empty.
    QStringList out;
    for (const QString &n : sp.outputNames())
        out << sp.param(n).asString();
    return out.join(u'|');
}

// Inputs for the item writer. The source, code and beneficiary are fixed, so repeated calls meet
// the same item; the caller varies the action, the duplicate check, the key and the January
// income.
Parametros item(int acao, int controla, const fb::Value &chave, qint64 rendimentoJan)
{
    Parametros p = {{QStringLiteral("ACAO"), acao},
                    {QStringLiteral("CONTROLA_DUPLICATAS"), controla},
                    {QStringLiteral("ZORV_ITEM_DK"), chave},
                    {QStringLiteral("E_FONTE_DK"), 1},
                    {QStringLiteral("TRIB_TRIBU"), "0561"},
                    {QStringLiteral("E_IN_PF_PJ"), "1"},
                    {QStringLiteral("E_NR_PF_PJ"), "123456789"},
                    {QStringLiteral("NM_NM_EMPR"), "Joana Conceição"},
                    {QStringLiteral("IN_MOLESTIA"), "N"},
                    {QStringLiteral("DEDUCAO_ESPECIALIZADA"), "T"}};
    // Eight groups by thirteen periods give 104 amounts, all sent explicitly. Each is zero except
    // the January income, so that one column is enough to see whether a call added, summed or
    // replaced.
    for (const char *grupo : {"VL_RENDIME", "VL_DEDUCAO", "VL_DEDUCAO_PO", "VL_DEDUCAO_PP", "VL_DEDUCAO_DP",
                              "VL_DEDUCAO_PA", "VL_RETIDO", "VL_MOLESTIA"})
        for (const char *mes : kMeses13) {
            const QString n = QLatin1String(grupo) + u'_' + QLatin1String(mes);
            // The income is in ten-thousandths: 1000000 stands for 100.0000.
            p.append({n, fb::Value::money(n == QLatin1String("VL_RENDIME_JAN") ? rendimentoJan : 0)});
        }
    return p;
}

// The same row is written three times with different ways of saying that its key is unknown; it
// must be found again and not added twice.
TEST_F(Schema, CatalogueRowIsFoundAgainByDeclarantAndYear)
{
    // Just the key varies between calls, so the declarant and the year are what can lead back to
    // the row.
    auto linha = [](const fb::Value &chave) {
        return Parametros{{QStringLiteral("ZORV_DK"), chave},
                          {QStringLiteral("AN_RETENCA"), "2013"},
                          {QStringLiteral("IN_PF_PJ"), "2"},
                          {QStringLiteral("NR_PF_PJ"), "123456780001"},
                          {QStringLiteral("NM_NM_EMPR"), "EMPRESA"},
                          {QStringLiteral("IN_NATUREZADECLAR"), 0},
                          {QStringLiteral("RESP_PF"), "987654321"},
                          {QStringLiteral("NM_RESP"), "Responsável"},
                          {QStringLiteral("ED_EMAIL"), "a@b.c"},
                          {QStringLiteral("ARQUIVO"), "ZORV2014123456780001952013.FDB"}};
    };
    const QString chave = executa(comum(), QStringLiteral("INCLUI_ATU_ZORV"), linha(fb::Value()));
    EXPECT_EQ(chave, QStringLiteral("1"));
    // A null key, and a zero key in the next call, both count as unknown: each call answers the
    // key of the row already there.
    EXPECT_EQ(executa(comum(), QStringLiteral("INCLUI_ATU_ZORV"), linha(fb::Value())), chave);
    EXPECT_EQ(executa(comum(), QStringLiteral("INCLUI_ATU_ZORV"), linha(fb::Value(0))), chave);
    // The single row confirms that the later calls did not insert. The name is read through the
    // join because the responsible person is kept in a table of their own, linked by number.
    EXPECT_EQ(consulta(comum(), {QStringLiteral("COUNT(*) FROM ZORVS"),
                                 QStringLiteral("R.NM_RESP FROM ZORVS D LEFT JOIN RESPONSAVEIS R ON D.RESP_PF = R.NR_PF")}),
              (QStringList{QStringLiteral("1"), QStringLiteral("Responsável")}));
}

// The answer is the key and an outcome: 1 added, 0 left undecided, 3 summed, 2 replaced, 4 key not
// found. Each call works on the row left by the one before, so their order cannot be changed.
TEST_F(Schema, ItemWriterOutcomes)
{
    const QString proc = QStringLiteral("INCLUI_ATU_ZORV_ITEM");
    // Added; left for the user (not decided); summed; replaced by key; a key that is gone.
    EXPECT_EQ(executa(modelo(), proc, item(2, 1, fb::Value(), 1000000)), QStringLiteral("1|1"));
    // The item exists and the action does not decide, so its key comes back with outcome 0 and the
    // row must stay as it was.
    EXPECT_EQ(executa(modelo(), proc, item(0, 1, fb::Value(), 500000)), QStringLiteral("1|0"));
    EXPECT_EQ(executa(modelo(), proc, item(3, 1, fb::Value(), 500000)), QStringLiteral("1|3"));
    // 100 from the first call plus 50 from the sum. Had the undecided call written its 50 as well,
    // this would be 200.
    EXPECT_EQ(valor(modelo(), QStringLiteral("VL_RENDIME_JAN FROM ZORV_ITENS")), QStringLiteral("150.0000"));
    // With the key given, the amount is replaced and not added: 70.1234 remains instead of
    // 220.1234.
    EXPECT_EQ(executa(modelo(), proc, item(2, 0, fb::Value(1), 701234)), QStringLiteral("1|2"));
    // The unknown key is handed back as it came and no row is made for it; the row count of 1
    // below confirms that.
    EXPECT_EQ(executa(modelo(), proc, item(2, 0, fb::Value(77), 700000)), QStringLiteral("77|4"));
    // The name is also kept in upper case without accents, while the search answers it as it was
    // typed.
    EXPECT_EQ(consulta(modelo(),
                       {QStringLiteral("VL_RENDIME_JAN || '/' || COUNT(*) OVER () FROM ZORV_ITENS"),
                        QStringLiteral("NM_NM_EMPR_CV FROM BENEFICIARIOS"),
                        // A known beneficiary without an item of that code: key 0 and its name.
                        QStringLiteral("ZORV_ITEM_DK || '/' || NM_NM_EMPR "
                                       "FROM BUSCA_ZORV_ITEM(NULL, 1, '0588', '1', '123456789', NULL, NULL, NULL)")}),
              (QStringList{QStringLiteral("70.1234/1"), QStringLiteral("JOANA CONCEICAO"),
                           QStringLiteral("0/Joana Conceição")}));
    // Deleting the last item of a beneficiary takes its name out of the registry.
    executa(modelo(), QStringLiteral("EXCLUI_ZORV_ITEM"),
            {{QStringLiteral("FONTE_DK"), 1}, {QStringLiteral("ZORV_ITEM_DK"), 1},
             {QStringLiteral("E_IN_PF_PJ"), "1"}, {QStringLiteral("E_NR_PF_PJ"), "123456789"}});
    EXPECT_EQ(valor(modelo(), QStringLiteral("COUNT(*) FROM BENEFICIARIOS")), QStringLiteral("0"));
}

// Keys are handed out in order, so the expected numbers depend on the sequence: the declarant's
// own source is 1, the fund 2, the first process 3 and the same number in another court 4.
TEST_F(Schema, SourcesAreFoundAgainAndTheDeclarantsOwnStays)
{
    // Storing the declarant also creates source 1 for it, which is why the fund below starts at 2.
    executa(modelo(), QStringLiteral("INCLUI_ATU_ZORV"),
            {{QStringLiteral("AN_RETENCA"), "2013"}, {QStringLiteral("IN_TIPO"), 0}, {QStringLiteral("IN_PF_PJ"), "2"},
             {QStringLiteral("NR_PF_PJ"), "123456780001"}, {QStringLiteral("NM_NM_EMPR"), "EMPRESA"}});
    const Parametros fundo = {{QStringLiteral("IN_PF_PJ"), "2"}, {QStringLiteral("NR_PF_PJ"), "111111110001"},
                              {QStringLiteral("NM_NM_EMPR"), "FUNDO"}, {QStringLiteral("IN_TIPO"), 0},
                              {QStringLiteral("TIPO_PROCESSO"), "0"}};
    // Just TIPO_PROCESSO varies, so a different key can come from the court alone.
    auto processo = [](const char *justica) {
        return Parametros{{QStringLiteral("IN_PF_PJ"), "2"}, {QStringLiteral("NR_PF_PJ"), "0001234-56.2013"},
                          {QStringLiteral("NM_NM_EMPR"), "PROCESSO"}, {QStringLiteral("IN_TIPO"), 1},
                          {QStringLiteral("IN_PF_PJ_ADVOGADO"), "1"}, {QStringLiteral("NR_ADVOGADO"), "123456789"},
                          {QStringLiteral("NM_ADVOGADO"), "ADV"}, {QStringLiteral("TIPO_PROCESSO"), justica}};
    };
    const QString fonte = QStringLiteral("INCLUI_ATU_FONTE");
    EXPECT_EQ(executa(modelo(), fonte, fundo), QStringLiteral("2"));
    EXPECT_EQ(executa(modelo(), fonte, processo("2")), QStringLiteral("3"));
    EXPECT_EQ(executa(modelo(), fonte, fundo), QStringLiteral("2"));        // the same fund again
    EXPECT_EQ(executa(modelo(), fonte, processo("2")), QStringLiteral("3")); // the same number and court
    EXPECT_EQ(executa(modelo(), fonte, processo("1")), QStringLiteral("4")); // another court: another process
    // The first deletion must have no effect, since source 1 belongs to the declarant; source 4 is
    // an ordinary one and goes.
    executa(modelo(), QStringLiteral("EXCLUI_FONTE"), {{QStringLiteral("FONTE_DK"), 1}});
    executa(modelo(), QStringLiteral("EXCLUI_FONTE"), {{QStringLiteral("FONTE_DK"), 4}});
    // Sources 1, 2 and 3 remain, the first still with the declarant's number. The process found by
    // number and court has position 1 although its key is 3, so the position is not the key.
    EXPECT_EQ(consulta(modelo(), {QStringLiteral("LIST(FONTE_DK, ',') FROM (SELECT FONTE_DK FROM FONTES ORDER BY 1)"),
                                  QStringLiteral("IN_TIPO || '/' || NR_PF_PJ FROM FONTES WHERE FONTE_DK = 1"),
                                  QStringLiteral("POSICAO FROM BUSCA_PROCESSO('0001234-56.2013', 2)")}),
              (QStringList{QStringLiteral("1,2,3"), QStringLiteral("0/123456780001"), QStringLiteral("1")}));
}

} // namespace
