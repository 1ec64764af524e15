// Holds the built installation databases (bin/DADOS of the build) against the
// schema manifest and the reference data files: every object with its columns
// or parameters in order, nothing more; the seeded rows; a few procedures that
// the collections rely on. The files are copied into a temporary folder first,
// and read through isql (embedded, SYSDBA).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

const char *const kMeses13[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL",
                                "AGO", "SET", "OUT", "NOV", "DEZ", "13"};

QString sourceDir()
{
    QString dir = qEnvironmentVariable("ZORV_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(ZORV_TEST_SOURCE_DIR) : dir;
}

QString sqlDir() { return sourceDir() + QStringLiteral("/src/database/sql"); }

QString builtDataDir()
{
    QString build = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (build.isEmpty()) // run by hand: the test lives in <build>/tests/database
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir::cleanPath(build + QStringLiteral("/bin/DADOS"));
}

// One schema object: kind, and its lists ("columns", "in", "out", "key ..."...).
struct Objeto {
    QString tipo;
    QMap<QString, QStringList> listas;
};
using Esquema = QMap<QString, Objeto>;

// GROUP_{13} / GROUP_{12} stand for the thirteen periods / twelve months.
QStringList expande(const QStringList &nomes)
{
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
    QFile f(sqlDir() + QStringLiteral("/manifest.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, Esquema> out;
    QString banco, objeto, lista;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        QString linha = in.readLine();
        if (linha.trimmed().isEmpty() || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[')) {
            banco = linha.mid(1, linha.indexOf(u']') - 1);
            continue;
        }
        if (!linha.startsWith(u' ')) {
            const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
            objeto = p.value(1);
            out[banco][objeto].tipo = p.value(0);
            if (p.value(0) == QLatin1String("trigger"))
                out[banco][objeto].listas[QStringLiteral("on")] = {p.value(3)};
            continue;
        }
        if (linha.startsWith(QLatin1String("      "))) { // continuation
            out[banco][objeto].listas[lista] += separa(linha);
            continue;
        }
        QString corpo = linha.trimmed();
        int dois = corpo.indexOf(u':');
        if (dois > 0 && !corpo.startsWith(QLatin1String("in ")) && !corpo.startsWith(QLatin1String("out "))
            && !corpo.startsWith(QLatin1String("columns "))) {
            lista = corpo.left(dois); // "key PK_X", "index X_IDX1"...
            out[banco][objeto].listas[lista] = separa(corpo.mid(dois + 1));
        } else {
            int sp = corpo.indexOf(u' ');
            lista = corpo.left(sp);
            out[banco][objeto].listas[lista] = separa(corpo.mid(sp + 1));
        }
    }
    for (auto &esquema : out)
        for (auto &obj : esquema)
            for (auto it = obj.listas.begin(); it != obj.listas.end(); ++it)
                it.value() = expande(it.value());
    return out;
}

// Runs an isql script against a database file; answers stdout+stderr.
QString isql(const QString &banco, const QString &script)
{
    QString exe = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (exe.isEmpty())
        exe = QStandardPaths::findExecutable(QStringLiteral("isql"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"),
                  QStringLiteral("SYSDBA"), banco});
    if (!p.waitForStarted(10000))
        return QStringLiteral("isql could not be started");
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAll());
}

// Lines of isql output that start with the marker (heading off), trimmed.
QStringList linhas(const QString &saida, const QString &marca)
{
    QStringList out;
    for (const QString &l : saida.split(u'\n'))
        if (l.trimmed().startsWith(marca))
            out << l.trimmed().mid(marca.size());
    return out;
}

const char *const kCatalogo = R"(SET HEADING OFF;
SELECT '@R|' || TRIM(R.RDB$RELATION_NAME) || '|' || TRIM(IIF(R.RDB$VIEW_BLR IS NULL, 'table', 'view')) || '|' ||
       F.RDB$FIELD_POSITION || '|' || TRIM(F.RDB$FIELD_NAME)
  FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
 WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0;
SELECT '@P|' || TRIM(P.RDB$PROCEDURE_NAME) || '|' || TRIM(IIF(P.RDB$PROCEDURE_TYPE = 1, 'selectable', 'procedure'))
       || '|' || COALESCE(A.RDB$PARAMETER_TYPE, -1) || '|' || COALESCE(A.RDB$PARAMETER_NUMBER, -1) || '|'
       || COALESCE(TRIM(A.RDB$PARAMETER_NAME), '')
  FROM RDB$PROCEDURES P LEFT JOIN RDB$PROCEDURE_PARAMETERS A ON A.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME
 WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0;
SELECT '@U|' || TRIM(F.RDB$FUNCTION_NAME) || '|' || A.RDB$ARGUMENT_POSITION || '|'
       || COALESCE(TRIM(A.RDB$ARGUMENT_NAME), '')
  FROM RDB$FUNCTIONS F JOIN RDB$FUNCTION_ARGUMENTS A ON A.RDB$FUNCTION_NAME = F.RDB$FUNCTION_NAME
 WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0;
SELECT '@G|' || TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0;
SELECT '@I|' || TRIM(I.RDB$RELATION_NAME) || '|' || TRIM(I.RDB$INDEX_NAME) || '|'
       || COALESCE(TRIM(C.RDB$CONSTRAINT_TYPE), '') || '|' || S.RDB$FIELD_POSITION || '|' || TRIM(S.RDB$FIELD_NAME)
  FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
  LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME
 WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0;
SELECT '@T|' || TRIM(T.RDB$TRIGGER_NAME) || '|' || TRIM(T.RDB$RELATION_NAME)
  FROM RDB$TRIGGERS T WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0;
)";

// The schema of a database file as read from its system tables.
Esquema leBanco(const QString &banco)
{
    const QString saida = isql(banco, QString::fromLatin1(kCatalogo));
    Esquema out;
    QMap<QString, QMap<QString, QMap<int, QString>>> ordenado; // object -> list -> position -> name
    for (const QString &l : linhas(saida, QStringLiteral("@"))) {
        const QStringList p = l.split(u'|');
        const QString k = p.value(0);
        if (k == QLatin1String("R")) {
            out[p[1]].tipo = p[2];
            ordenado[p[1]][QStringLiteral("columns")][p[3].toInt()] = p[4];
        } else if (k == QLatin1String("P")) {
            out[p[1]].tipo = p[2];
            if (p[3] != QLatin1String("-1"))
                ordenado[p[1]][p[3] == QLatin1String("0") ? QStringLiteral("in") : QStringLiteral("out")]
                        [p[4].toInt()] = p[5];
        } else if (k == QLatin1String("U")) {
            out[p[1]].tipo = QStringLiteral("function");
            if (p[2] != QLatin1String("0"))
                ordenado[p[1]][QStringLiteral("in")][p[2].toInt()] = p[3];
        } else if (k == QLatin1String("G")) {
            out[p[1]].tipo = QStringLiteral("sequence");
        } else if (k == QLatin1String("I")) {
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
            out[p[1]].listas[QStringLiteral("on")] = {p[2]};
        }
    }
    for (auto it = ordenado.begin(); it != ordenado.end(); ++it)
        for (auto l = it.value().begin(); l != it.value().end(); ++l)
            out[it.key()].listas[l.key()] = l.value().values();
    return out;
}

// Differences between the manifest and a database, one line each.
QStringList compara(const Esquema &esperado, const Esquema &real)
{
    QStringList erros;
    for (auto it = esperado.begin(); it != esperado.end(); ++it) {
        if (!real.contains(it.key())) {
            erros << QStringLiteral("missing %1 %2").arg(it->tipo, it.key());
            continue;
        }
        const Objeto &r = real[it.key()];
        if (r.tipo != it->tipo)
            erros << QStringLiteral("%1 is a %2, expected %3").arg(it.key(), r.tipo, it->tipo);
        if (r.listas != it->listas) {
            QStringList chaves = it->listas.keys() + r.listas.keys();
            chaves.removeDuplicates();
            for (const QString &c : chaves)
                if (r.listas.value(c) != it->listas.value(c))
                    erros << QStringLiteral("%1 %2: expected [%3], found [%4]")
                                 .arg(it.key(), c, it->listas.value(c).join(u','), r.listas.value(c).join(u','));
        }
    }
    for (auto it = real.begin(); it != real.end(); ++it)
        if (!esperado.contains(it.key()))
            erros << QStringLiteral("%1 %2 is not in the manifest").arg(it->tipo, it.key());
    return erros;
}

// Number of data rows of a reference data file.
int linhasDeDados(const QString &arquivo)
{
    QFile f(sqlDir() + QStringLiteral("/dados/") + arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int n = -1; // the header line
    while (!f.atEnd()) {
        const QByteArray l = f.readLine().trimmed();
        if (!l.isEmpty() && !l.startsWith('#'))
            ++n;
    }
    return n;
}

class Schema : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const QString &nome : {QStringLiteral("Zorv.FDB"), QStringLiteral("ZORV2014PD.FDB")}) {
            const QString origem = builtDataDir() + u'/' + nome;
            ASSERT_TRUE(QFile::exists(origem)) << qPrintable(origem) << " was not built";
            ASSERT_TRUE(QFile::copy(origem, dir_.filePath(nome)));
            QFile(dir_.filePath(nome)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty());
    }
    QString comum() const { return dir_.filePath(QStringLiteral("Zorv.FDB")); }
    QString modelo() const { return dir_.filePath(QStringLiteral("ZORV2014PD.FDB")); }

    // The first row of each one-value query "<expression> FROM ...", in one isql run.
    static QStringList consulta(const QString &banco, const QStringList &consultas)
    {
        QString script = QStringLiteral("SET HEADING OFF;\n");
        for (int i = 0; i < consultas.size(); ++i)
            script += QStringLiteral("SELECT '@V%1|' || %2;\n").arg(i).arg(consultas[i]);
        const QString saida = isql(banco, script);
        QStringList out;
        for (int i = 0; i < consultas.size(); ++i) {
            const QStringList v = linhas(saida, QStringLiteral("@V%1|").arg(i));
            out << (v.isEmpty() ? QStringLiteral("<no row> ") + saida.trimmed() : v.first());
        }
        return out;
    }
    QString valor(const QString &banco, const QString &consultaUnica)
    {
        return consulta(banco, {consultaUnica}).first();
    }

    QTemporaryDir dir_;
};

TEST_F(Schema, BuiltFilesHoldExactlyTheManifest)
{
    const auto manifesto = leManifesto();
    ASSERT_EQ(manifesto.size(), 2) << "manifest not found or without its two sections";
    for (const auto &[nome, caminho] : {std::pair{QStringLiteral("Zorv.FDB"), comum()},
                                        std::pair{QStringLiteral("ZORV2014PD.FDB"), modelo()}}) {
        const Esquema real = leBanco(caminho);
        ASSERT_FALSE(real.isEmpty()) << qPrintable(nome);
        const QStringList erros = compara(manifesto.value(nome), real);
        EXPECT_TRUE(erros.isEmpty()) << qPrintable(nome) << ":\n" << qPrintable(erros.join(u'\n'));
    }
}

TEST_F(Schema, ItemKeyAndStagingIndexKeepTheirNames)
{
    // The position count names the primary-key index in its plan, and the bulk
    // load re-activates the staging index by name.
    const QString plano = isql(modelo(), QStringLiteral(
        "SET HEADING OFF;\nSELECT '@V|' || COUNT(*) FROM ZORV_ITENS WHERE (E_FONTE_DK = 1) AND (ZORV_ITEM_DK <= 5)\n"
        "PLAN (ZORV_ITENS INDEX (PK_ZORV_ITENS));\nALTER INDEX IMPITENS_IDX1 ACTIVE;\nCOMMIT;\n"));
    EXPECT_EQ(linhas(plano, QStringLiteral("@V|")), QStringList{QStringLiteral("0")}) << qPrintable(plano);
    EXPECT_FALSE(plano.contains(QLatin1String("Statement failed"))) << qPrintable(plano);
}

TEST_F(Schema, VersionRowsAreCurrent)
{
    EXPECT_EQ(valor(comum(), QStringLiteral("ANO || '/' || VERSAO FROM VERSAO")), QStringLiteral("2014/120"));
    EXPECT_EQ(consulta(modelo(), {QStringLiteral("ANO || '/' || VERSAO || '/' || GERACAO FROM VERSAO"),
                                  QStringLiteral("COUNT(*) FROM VERSAO")}),
              (QStringList{QStringLiteral("2014/120/Versão 1.2"), QStringLiteral("1")}));
}

TEST_F(Schema, ReferenceTablesHoldEveryRowOfTheirDataFiles)
{
    const QStringList doComum = {QStringLiteral("codret"), QStringLiteral("tabuf")};
    const QStringList doModelo = {QStringLiteral("codret"), QStringLiteral("tb_pais"),
                                  QStringLiteral("tb_rel_fonte_beneficiario"), QStringLiteral("tb_cd_retencao_remessa"),
                                  QStringLiteral("tb_forma_tributacao"), QStringLiteral("tb_tipo_rendimento"),
                                  QStringLiteral("tb_ps_rel_dependencia")};
    for (const auto &[banco, tabelas] : {std::pair{comum(), doComum}, std::pair{modelo(), doModelo}}) {
        QStringList consultas, esperados;
        for (const QString &t : tabelas) {
            const int n = linhasDeDados(t + QStringLiteral(".csv"));
            ASSERT_GT(n, 0) << qPrintable(t);
            consultas << QStringLiteral("COUNT(*) FROM ") + t.toUpper();
            esperados << QString::number(n);
        }
        EXPECT_EQ(consulta(banco, consultas), esperados) << qPrintable(tabelas.join(u','));
    }
    // The template holds no declaration.
    QStringList vazias;
    for (const char *t : {"ZORVS", "FONTES", "ZORV_ITENS", "BENEFICIARIOS", "RESUMOS", "RRA_ITEM", "TB_REMESSA",
                          "TB_PS_OPERADORA", "IMPITENS", "IMPCOMPS"})
        vazias << QStringLiteral("'%1=' || COUNT(*) FROM %1").arg(QLatin1String(t));
    for (const QString &v : consulta(modelo(), vazias))
        EXPECT_TRUE(v.endsWith(QLatin1String("=0"))) << qPrintable(v);
}

TEST_F(Schema, KnownReferenceRows)
{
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
    for (bool noComum : {true, false}) {
        QStringList consultas, esperados;
        for (const Caso &c : casos)
            if (c.noComum == noComum) {
                consultas << QString::fromUtf8(c.consulta);
                esperados << QString::fromUtf8(c.esperado);
            }
        const QStringList obtidos = consulta(noComum ? comum() : modelo(), consultas);
        for (int i = 0; i < consultas.size(); ++i)
            EXPECT_EQ(obtidos.value(i), esperados[i]) << qPrintable(consultas[i]);
    }
}

// Runs executed procedures, each inside a block, in one isql run; answers the
// outputs of each call joined by "|" ("ok" for a call without outputs).
QStringList executa(const QString &banco, const QList<QPair<QString, QStringList>> &chamadas)
{
    QString script = QStringLiteral("SET HEADING OFF;\nSET TERM ^ ;\n");
    for (int i = 0; i < chamadas.size(); ++i) {
        const auto &[chamada, saidas] = chamadas[i];
        QStringList declara, retorno, junta;
        for (const QString &s : saidas) {
            declara << QStringLiteral("  DECLARE VARIABLE V_%1 VARCHAR(200);").arg(s);
            retorno << QStringLiteral(":V_") + s;
            junta << QStringLiteral("COALESCE(V_%1, '<null>')").arg(s);
        }
        script += QStringLiteral("EXECUTE BLOCK RETURNS (SAIDA VARCHAR(300)) AS\n%1\nBEGIN\n"
                                 "  EXECUTE PROCEDURE %2 %3;\n  SAIDA = '@E%4|' || %5;\n  SUSPEND;\nEND^\nCOMMIT^\n")
                      .arg(declara.join(u'\n'), chamada,
                           retorno.isEmpty() ? QString() : QStringLiteral("RETURNING_VALUES ") + retorno.join(u','))
                      .arg(i)
                      .arg(junta.isEmpty() ? QStringLiteral("'ok'") : junta.join(QStringLiteral(" || '|' || ")));
    }
    script += QStringLiteral("SET TERM ; ^\n");
    const QString saida = isql(banco, script);
    QStringList out;
    for (int i = 0; i < chamadas.size(); ++i) {
        const QStringList v = linhas(saida, QStringLiteral("@E%1|").arg(i));
        out << (v.isEmpty() ? QStringLiteral("<not run> ") + saida.trimmed() : v.first());
    }
    return out;
}

QString item(int acao, int controla, const QString &chave, int valorJan)
{
    QStringList valores;
    for (int i = 0; i < 104; ++i)
        valores << QString::number(i == 0 ? valorJan : 0);
    return QStringLiteral("INCLUI_ATU_ZORV_ITEM(%1, %2, %3, NULL, NULL, 1, '0561', %4, '1', '123456789', "
                          "'Joana Conceição', NULL, NULL, NULL, 'N', NULL, 'T')")
        .arg(acao)
        .arg(controla)
        .arg(chave, valores.join(u','));
}

TEST_F(Schema, CatalogueRowIsFoundAgainByDeclarantAndYear)
{
    const QString linha = QStringLiteral(
        "INCLUI_ATU_ZORV(%1, '2013', CURRENT_TIMESTAMP, NULL, 0, 'O', '0', 0, 0, 0, 0, 0, '', 0, 0, 0, 'N', 'N', "
        "'N', 'N', 'F', 0, '2', '123456780001', 'EMPRESA', '', '', '987654321', 'Responsável', '61', '12345678', "
        "'', '', 'a@b.c', 'ZORV2014123456780001952013.FDB')");
    const QStringList k = {QStringLiteral("K")};
    const QStringList chaves = executa(comum(), {{linha.arg(QStringLiteral("NULL")), k},
                                                 {linha.arg(QStringLiteral("NULL")), k},
                                                 {linha.arg(QStringLiteral("0")), k}});
    ASSERT_EQ(chaves.size(), 3);
    EXPECT_EQ(chaves[0].toInt(), 1) << qPrintable(chaves[0]);
    EXPECT_EQ(chaves[1], chaves[0]);
    EXPECT_EQ(chaves[2], chaves[0]);
    EXPECT_EQ(consulta(comum(), {QStringLiteral("COUNT(*) FROM ZORVS"),
                                 QStringLiteral("R.NM_RESP FROM ZORVS D LEFT JOIN RESPONSAVEIS R ON D.RESP_PF = R.NR_PF")}),
              (QStringList{QStringLiteral("1"), QStringLiteral("Responsável")}));
}

TEST_F(Schema, ItemWriterOutcomes)
{
    const QStringList kr = {QStringLiteral("K"), QStringLiteral("R")};
    // Added; left for the user (not decided); summed; replaced by key; a key that is gone.
    EXPECT_EQ(executa(modelo(), {{item(2, 1, QStringLiteral("NULL"), 100), kr},
                                 {item(0, 1, QStringLiteral("NULL"), 50), kr},
                                 {item(3, 1, QStringLiteral("NULL"), 50), kr},
                                 {item(2, 0, QStringLiteral("1"), 70), kr},
                                 {item(2, 0, QStringLiteral("77"), 70), kr}}),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("1|0"), QStringLiteral("1|3"), QStringLiteral("1|2"),
                           QStringLiteral("77|4")}));
    EXPECT_EQ(consulta(modelo(),
                       {QStringLiteral("VL_RENDIME_JAN || '/' || COUNT(*) OVER () FROM ZORV_ITENS"),
                        QStringLiteral("NM_NM_EMPR_CV FROM BENEFICIARIOS"),
                        // A known beneficiary without an item of that code: key 0 and its name.
                        QStringLiteral("ZORV_ITEM_DK || '/' || NM_NM_EMPR "
                                       "FROM BUSCA_ZORV_ITEM(NULL, 1, '0588', '1', '123456789', NULL, NULL, NULL)")}),
              (QStringList{QStringLiteral("70.0000/1"), QStringLiteral("JOANA CONCEICAO"),
                           QStringLiteral("0/Joana Conceição")}));
    // Deleting the last item of a beneficiary takes its name out of the registry.
    EXPECT_EQ(executa(modelo(), {{QStringLiteral("EXCLUI_ZORV_ITEM(1, 1, '1', '123456789')"), {}}}),
              QStringList{QStringLiteral("ok")});
    EXPECT_EQ(valor(modelo(), QStringLiteral("COUNT(*) FROM BENEFICIARIOS")), QStringLiteral("0"));
}

TEST_F(Schema, SourcesAreFoundAgainAndTheDeclarantsOwnStays)
{
    const QString declaracao = QStringLiteral(
        "INCLUI_ATU_ZORV('2013', CURRENT_TIMESTAMP, NULL, 0, 'O', '0', 0, 0, 0, 1, 1, '', 0, 0, 0, 'N', 'N', 'N', "
        "'N', 0, 0, '2', '123456780001', 'EMPRESA', '', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const QString fundo = QStringLiteral("INCLUI_ATU_FONTE(NULL, '2', '111111110001', 'FUNDO', 0, '', '', '', 0)");
    const QString processo =
        QStringLiteral("INCLUI_ATU_FONTE(NULL, '2', '0001234-56.2013', 'PROCESSO', 1, '1', '123456789', 'ADV', %1)");
    const QStringList k = {QStringLiteral("K")};
    EXPECT_EQ(executa(modelo(), {{declaracao, {}},
                                 {fundo, k},
                                 {processo.arg(2), k},
                                 {fundo, k},             // the same fund again
                                 {processo.arg(2), k},   // the same number and court again
                                 {processo.arg(1), k},   // another court: another process
                                 {QStringLiteral("EXCLUI_FONTE(1)"), {}},
                                 {QStringLiteral("EXCLUI_FONTE(4)"), {}}}),
              (QStringList{QStringLiteral("ok"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("ok"), QStringLiteral("ok")}));
    EXPECT_EQ(consulta(modelo(), {QStringLiteral("LIST(FONTE_DK, ',') FROM (SELECT FONTE_DK FROM FONTES ORDER BY 1)"),
                                  QStringLiteral("IN_TIPO || '/' || NR_PF_PJ FROM FONTES WHERE FONTE_DK = 1"),
                                  QStringLiteral("POSICAO FROM BUSCA_PROCESSO('0001234-56.2013', 2)")}),
              (QStringList{QStringLiteral("1,2,3"), QStringLiteral("0/123456780001"), QStringLiteral("1")}));
}

} // namespace
