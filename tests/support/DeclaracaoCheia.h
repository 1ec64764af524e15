#pragma once
// A declaration file filled to the brim from its own column list: every row
// its tests stored is given, in every text column the engine declares for
// its table, a text as long as the column takes (words of ordinary length,
// as a clerk types them), and in every amount column the largest amount a
// field takes. The columns are read from the file's system tables, so that a
// column added to the layout later is filled without a word here. What was
// stored is answered, to be looked for whole in what the program prints.
#include <QString>
#include <algorithm>
#include <QStringList>
#include <vector>

#include "ValoresLongos.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"

namespace testsupport {

// A column of a table as the file declares it.
struct ColunaDeclarada {
    QString tabela, coluna;
    int largura = 0;    // characters, for a text
    bool texto = false; // CHAR or VARCHAR
    bool valor = false; // a scaled number (an amount, four decimals)
};

// A value stored by the fill: where, and the text or amount as printed.
struct ValorGuardado {
    QString tabela, coluna, texto;
    bool valor = false;
};

// Every column of the file's own tables (no views, no temporary tables), in
// table and position order.
inline std::vector<ColunaDeclarada> ColunasDoArquivo(fb::Database &banco, fb::Transaction &t)
{
    fb::Statement q(&banco, &t);
    q.setSql(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
        "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_SCALE, 0) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0 "
        "ORDER BY 1, RF.RDB$FIELD_POSITION"));
    std::vector<ColunaDeclarada> colunas;
    for (q.open(); !q.eof(); q.next()) {
        const int tipo = q.field(2).asInt();
        colunas.push_back({q.field(0).asString(), q.field(1).asString(), q.field(3).asInt(), tipo == 14 || tipo == 37,
                           (tipo == 7 || tipo == 8 || tipo == 16) && q.field(4).asInt() < 0});
    }
    return colunas;
}

// Whether a text column holds a code, a number, a date, a key or a copy made
// by the program rather than a text the clerk types: by the parts of its
// name the layout gives such columns (indicators IN_, numbers NR_, codes CD_,
// dates DT_, the year AN_, keys, the search copy _CV, the phone's parts).
inline bool Codificada(const QString &coluna)
{
    static const QStringList partes{
        QStringLiteral("IN"),     QStringLiteral("NR"),       QStringLiteral("CD"),      QStringLiteral("DT"),
        QStringLiteral("AN"),     QStringLiteral("ID"),       QStringLiteral("DK"),      QStringLiteral("NI"),
        QStringLiteral("CV"),     QStringLiteral("MES"),      QStringLiteral("COD"),     QStringLiteral("ANS"),
        QStringLiteral("PF"),     QStringLiteral("PJ"),       QStringLiteral("CNPJ"),    QStringLiteral("TRIBU"),
        QStringLiteral("DDD"),    QStringLiteral("TELEFONE"), QStringLiteral("RAMAL"),   QStringLiteral("FAX"),
        QStringLiteral("RECIBO"), QStringLiteral("ARQUIVO"),  QStringLiteral("STATUS"),  QStringLiteral("QTDE"),
        QStringLiteral("DATA"),   QStringLiteral("ANO"),      QStringLiteral("GERACAO"), QStringLiteral("RETENCAO")};
    for (const QString &p : coluna.split(u'_'))
        if (partes.contains(p))
            return true;
    return false;
}

// Words of ordinary length, as names and descriptions are typed, by length.
inline QString PalavraDe(int tamanho, int n)
{
    static const QStringList porTamanho[] = {
        {},
        {QStringLiteral("e")},
        {QStringLiteral("de"), QStringLiteral("da"), QStringLiteral("do")},
        {QStringLiteral("Sul"), QStringLiteral("dos"), QStringLiteral("Rio")},
        {QStringLiteral("Lima"), QStringLiteral("Rosa"), QStringLiteral("Vale")},
        {QStringLiteral("Souza"), QStringLiteral("Norte"), QStringLiteral("Bahia")},
        {QStringLiteral("Brasil"), QStringLiteral("Unidos"), QStringLiteral("Fundos")},
        {QStringLiteral("Empresa"), QStringLiteral("Pereira")},
        {QStringLiteral("Tributos"), QStringLiteral("Servicos"), QStringLiteral("Carvalho")},
        {QStringLiteral("Companhia"), QStringLiteral("Comercial"), QStringLiteral("Magalhaes")},
        {QStringLiteral("Brasileira"), QStringLiteral("Industrias"), QStringLiteral("Montenegro")},
        {QStringLiteral("Consultoria"), QStringLiteral("Previdencia"), QStringLiteral("Transportes")},
        {QStringLiteral("Alimenticios"), QStringLiteral("Investimento"), QStringLiteral("Distribuicao")},
        {QStringLiteral("Participacoes"), QStringLiteral("Administracao"), QStringLiteral("Beneficiarios")},
    };
    const QStringList &l = porTamanho[tamanho];
    return l.at(n % l.size());
}

// A word no other value starts with: three syllables from the value's number.
inline QString Marca(int n)
{
    static const char consoantes[] = "bcdfglmnprstv";
    static const char vogais[] = "aeiou";
    QString marca;
    for (int i = 0; i < 3; ++i, n /= 65) {
        marca += QLatin1Char(consoantes[(n % 65) / 5]);
        marca += QLatin1Char(vogais[n % 5]);
    }
    marca[0] = marca[0].toUpper();
    return marca;
}

// A text of exactly `largura` characters, the `n`th of the fill: its own
// first word, then words of ordinary length separated by single blanks.
inline QString TextoCheio(int largura, int n)
{
    QString texto = Marca(n).left(largura);
    for (int i = n; texto.size() < largura; ++i) {
        const int resta = largura - int(texto.size()) - 1; // a blank before each word
        const int maior = 13;
        // Room for one more word and a last one after it, or the last word
        // exactly; a single place left lengthens the word before it.
        int tamanho = resta > maior + 3 ? 2 + (i * 7) % (maior - 1) : resta <= maior ? resta : resta - 3;
        if (resta == 0) {
            const int ultima = int(texto.lastIndexOf(u' '));
            const int antes = int(texto.size()) - ultima - 1;
            if (ultima < 0 || antes + 1 > maior) {
                texto += QLatin1Char('s');
                continue;
            }
            texto = texto.left(ultima + 1) + PalavraDe(antes + 1, i);
            continue;
        }
        texto += QStringLiteral(" ") + PalavraDe(tamanho, i);
    }
    return texto;
}

// A text of exactly `largura` characters that a name's rules take: at most
// fifteen parts (the `n`th of the fill, its own first word). Where words of
// ordinary length would make more parts, the words are longer, each at most
// thirteen letters, so that the text still reaches its width.
inline QString TextoValido(int largura, int n)
{
    const QString comum = TextoCheio(largura, n);
    const int partes = 15, maior = 13;
    QString texto = Marca(n);
    if (comum.count(u' ') < partes || largura > int(texto.size()) + (partes - 1) * (maior + 1))
        return comum;
    int letras = largura - int(texto.size()) - (partes - 1);
    for (int i = partes - 1; i > 0; --i) {
        const int tamanho = (letras + i - 1) / i; // the longer words first
        texto += QStringLiteral(" ") + PalavraDe(tamanho, n + i);
        letras -= tamanho;
    }
    return texto;
}

// The longest value a field validly takes where its rule is narrower than
// its column, or nothing for any other column: a DDD of two digits,
// telephone and fax numbers and an extension filling their columns with
// digits, an e-mail of fifty characters (the most an address takes), a
// process number of twenty digits, the person responsible's name.
inline QString ValidoPelaRegra(const QString &coluna, int largura, int n)
{
    const QStringList partes = coluna.split(u'_');
    // The person responsible's name takes sixty characters on the screen
    // and in the delivery file, whatever its column.
    if (coluna == QLatin1String("NM_RESP"))
        return TextoValido(std::min(largura, 60), n);
    if (partes.contains(QLatin1String("PROCESSO")))
        return QStringLiteral("12345678901234567890").left(largura);
    if (partes.contains(QLatin1String("DDD")))
        return QStringLiteral("61");
    if (partes.contains(QLatin1String("TELEFONE")))
        return QStringLiteral("987654321").left(largura);
    if (partes.contains(QLatin1String("FAX")))
        return QStringLiteral("912345678").left(largura);
    if (partes.contains(QLatin1String("RAMAL")))
        return QStringLiteral("123456").left(largura);
    if (partes.contains(QLatin1String("EMAIL"))) {
        const int tamanho = std::min(largura, 50);
        const QString dominio = QStringLiteral("@") + PalavraDe(8, n).toLower() + QStringLiteral(".com.br");
        QString local = TextoCheio(tamanho - int(dominio.size()), n).toLower();
        local.replace(u' ', u'.');
        return local + dominio;
    }
    return {};
}

// The tables of the declaration: those the empty template leaves empty (the
// reference tables are filled there).
inline QStringList TabelasDaDeclaracao(const QString &modelo, const std::vector<ColunaDeclarada> &colunas)
{
    fb::Database banco(modelo);
    banco.connect();
    fb::Transaction t(&banco);
    QStringList tabelas;
    for (const ColunaDeclarada &c : colunas) {
        if (tabelas.contains(c.tabela))
            continue;
        fb::Statement q(&banco, &t);
        q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM ") + c.tabela);
        q.open();
        if (q.eof())
            tabelas << c.tabela;
    }
    return tabelas;
}

// Fills every row of the declaration's tables in `arquivo` (the template
// `modelo` tells which tables are the declaration's): each free text to its
// width, each amount the largest a field takes, each value its own. With
// `valida` every text is one the writing's checks take (see TextoValido and
// ValidoPelaRegra). Answers what it stored.
inline std::vector<ValorGuardado> EncheDeclaracao(const QString &arquivo, const QString &modelo, bool valida = false)
{
    fb::Database banco(arquivo);
    banco.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
    banco.connect();
    fb::WholeOperation operacao(&banco);
    fb::Transaction &t = operacao.transaction();
    const std::vector<ColunaDeclarada> colunas = ColunasDoArquivo(banco, t);
    const QStringList tabelas = TabelasDaDeclaracao(modelo, colunas);
    std::vector<ValorGuardado> guardados;
    int textos = 0, valores = 0;
    for (const QString &tabela : tabelas) {
        std::vector<ColunaDeclarada> cheias;
        for (const ColunaDeclarada &c : colunas)
            if (c.tabela == tabela && ((c.texto && !Codificada(c.coluna) && c.largura > 1) ||
                                       (c.valor && !Codificada(c.coluna)) ||
                                       (valida && c.texto && !ValidoPelaRegra(c.coluna, c.largura, 0).isEmpty())))
                cheias.push_back(c);
        if (cheias.empty())
            continue;
        // A person's name takes sixty characters on the screens and in the
        // delivery file, a company's its whole column: with `valida` the kind
        // of each row (of its lawyer, for the lawyer's name) is read.
        QString tipoLinha, tipoAdvogado;
        for (const ColunaDeclarada &c : colunas)
            if (valida && c.tabela == tabela) {
                if (c.coluna == QLatin1String("IN_PF_PJ_ADVOGADO"))
                    tipoAdvogado = c.coluna;
                else if (c.coluna.endsWith(QLatin1String("IN_PF_PJ")) && tipoLinha.isEmpty())
                    tipoLinha = c.coluna;
            }
        std::vector<fb::Value> linhas;
        std::vector<QString> tipos, tiposAdvogado;
        {
            fb::Statement q(&banco, &t);
            q.setSql(QStringLiteral("SELECT RDB$DB_KEY, %1, %2 FROM %3")
                         .arg(tipoLinha.isEmpty() ? QStringLiteral("NULL") : tipoLinha,
                              tipoAdvogado.isEmpty() ? QStringLiteral("NULL") : tipoAdvogado, tabela));
            for (q.open(); !q.eof(); q.next()) {
                linhas.push_back(q.field(0));
                tipos.push_back(q.field(1).isNull() ? QString() : q.field(1).asString().trimmed());
                tiposAdvogado.push_back(q.field(2).isNull() ? QString() : q.field(2).asString().trimmed());
            }
        }
        QStringList sets;
        for (const ColunaDeclarada &c : cheias)
            sets << c.coluna + QStringLiteral(" = :") + c.coluna;
        for (size_t linha = 0; linha < linhas.size(); ++linha) {
            const fb::Value &chave = linhas[linha];
            fb::Statement u(&banco, &t);
            u.setSql(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE RDB$DB_KEY = :CHAVE"));
            for (const ColunaDeclarada &c : cheias) {
                if (c.texto) {
                    const int n = textos++;
                    const QString contato = valida ? ValidoPelaRegra(c.coluna, c.largura, n) : QString();
                    const QStringList partes = c.coluna.split(u'_');
                    const bool pessoa = (c.coluna == QLatin1String("NM_ADVOGADO") ? tiposAdvogado : tipos)[linha] ==
                                        QLatin1String("1");
                    const int largura = pessoa && (partes.contains(QLatin1String("NM")) ||
                                                   partes.contains(QLatin1String("NOME")))
                                            ? std::min(c.largura, 60)
                                            : c.largura;
                    const QString texto = !contato.isEmpty() ? contato
                                          : valida           ? TextoValido(largura, n)
                                                             : TextoCheio(c.largura, n);
                    u.setParam(c.coluna, fb::Value(texto));
                    guardados.push_back({tabela, c.coluna, texto, false});
                } else {
                    const Valor v = Maior(valores++);
                    u.setParam(c.coluna, fb::Value(v.Sql()));
                    guardados.push_back({tabela, c.coluna, v.Impresso(), true});
                }
            }
            u.setParam(QStringLiteral("CHAVE"), chave);
            u.execute();
        }
    }
    operacao.commit();
    return guardados;
}

// The catalogue's row of the declaration (in the common database `comum`)
// takes the texts the fill gave the file's own row: the declaration opened
// by the program reads its declarant's name, its responsible person and
// the like from there, as it would after the clerk typed them.
inline void CatalogoSegueOArquivo(const QString &comum, const QString &tipo, const QString &ni,
                                  const std::vector<ValorGuardado> &guardados)
{
    fb::Database banco(comum);
    banco.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtreed")});
    banco.connect();
    fb::WholeOperation operacao(&banco);
    fb::Transaction &t = operacao.transaction();
    // The catalogue keeps the person responsible in a table of its own, the
    // declaration's row naming it by CPF: the responsible person's texts go
    // there.
    QStringList doCatalogo, doResponsavel;
    for (const ColunaDeclarada &c : ColunasDoArquivo(banco, t)) {
        if (c.tabela == QLatin1String("ZORVS") && c.texto)
            doCatalogo << c.coluna;
        if (c.tabela == QLatin1String("RESPONSAVEIS") && c.texto)
            doResponsavel << c.coluna;
    }
    for (const ValorGuardado &g : guardados) {
        if (g.tabela != QLatin1String("ZORVS") || g.valor ||
            (!doCatalogo.contains(g.coluna) && !doResponsavel.contains(g.coluna)))
            continue;
        fb::Statement u(&banco, &t);
        u.setSql(doCatalogo.contains(g.coluna)
                     ? QStringLiteral("UPDATE ZORVS SET %1 = :V WHERE IN_PF_PJ = :T AND NR_PF_PJ = :N").arg(g.coluna)
                     : QStringLiteral("UPDATE RESPONSAVEIS SET %1 = :V WHERE NR_PF = (SELECT RESP_PF FROM ZORVS "
                                      "WHERE IN_PF_PJ = :T AND NR_PF_PJ = :N)")
                           .arg(g.coluna));
        u.setParam(QStringLiteral("V"), fb::Value(g.texto));
        u.setParam(QStringLiteral("T"), fb::Value(tipo));
        u.setParam(QStringLiteral("N"), fb::Value(ni));
        u.execute();
    }
    operacao.commit();
}

} // namespace testsupport
