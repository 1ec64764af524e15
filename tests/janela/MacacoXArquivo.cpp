// The file check (ConfereArquivo, kColunas). The fields whose value the
// declaration's file holds are listed with their table and column: the
// declarant page's (ZORVS, one row: each field is its column, empty or
// not; the responsible person's CPF is RESP_PF); the beneficiaries' number
// and name (BENEFICIARIOS), the fund's CNPJ and name and the court lawyer's
// number and name (FONTES), the health plan operator's CNPJ and registry
// number and the holder's CPF (TB_PS_OPERADORA, TB_PS_TITULAR): a record
// shown there is one of the table's rows. A CPF
// or CNPJ compares by its digits without the check digits, a telephone by
// its digits, a text trimmed and in capitals. Whole records too
// (kRegistros): the health plan's holder (CPF, name, amount) and the
// dependant shown with it (CPF, name, birth date, relation, amount), a
// beneficiary abroad (its numbers, name and address: TB_REMESSA), an
// accumulated income (the beneficiary's CPF, nature, process, lawyer,
// report date, none kept as 30/12/1899: RRA_ITEM) and an income
// statement's texts (its complementary information in INFOCOMPS, the first
// 60 characters of the other exempt income's description in COMPROVPF,
// each under the beneficiary's number) are each
// one row with all those columns; and the month grids (kGrades): a grid
// shown with an amount (the taxable one in ZORV_ITENS, the suspended and
// the compensation ones in JUDICIAIS, the exempt one in ISENTOS, the
// accumulated income's in RRA_ITEM) is one of its table's rows, each column
// by its title, each month row (and the 13th salary) its period's column,
// amounts in cents. The file is read with the test's own Firebird access
// (janela::Linhas) while no program holds it.
#include "MacacoX.h"

namespace macacox {

// What a field shows as the declaration's file holds it: a CPF or CNPJ by
// its digits without the two check digits, a telephone by its digits, a
// text trimmed (the engine's collation ignores case).
enum class Forma { Texto, Digitos, Ni };

QString NoArquivo(Forma forma, const QString &valor)
{
    if (forma == Forma::Texto)
        return valor.trimmed().toUpper();
    QString d = valor;
    d.remove(QRegularExpression(QStringLiteral("\\D")));
    // A whole CPF (11 digits) or CNPJ (14) is kept without its check digits.
    if (forma == Forma::Ni && (d.size() == 11 || d.size() == 14))
        d.chop(2);
    return d;
}

// The fields of the main window whose value the declaration's file holds,
// and where: the file read after the close must hold what the page showed
// before it, the field with the cursor too (a way off a page stores what
// it shows or refuses to leave). `unica`: the table has one row, which
// holds the field's value, empty or not; else a record shown is one of the
// table's rows.
struct Coluna {
    const char *campo, *tabela, *coluna;
    Forma forma;
    bool unica;
};
const Coluna kColunas[] = {
    {"DeCpfCnpj", "ZORVS", "NR_PF_PJ", Forma::Ni, true},
    {"DeNome", "ZORVS", "NM_NM_EMPR", Forma::Texto, true},
    {"DeRespNoCnpj", "ZORVS", "RESP_NO_CNPJ", Forma::Ni, true},
    {"DblcResponsavel", "ZORVS", "RESP_PF", Forma::Ni, true},
    {"DeNomeResp", "ZORVS", "NM_RESP", Forma::Texto, true},
    {"DeDDD", "ZORVS", "ED_DDD", Forma::Digitos, true},
    {"DeTelefone", "ZORVS", "ED_TELEFONE", Forma::Digitos, true},
    {"DeRamal", "ZORVS", "ED_RAMAL", Forma::Digitos, true},
    {"DeFax", "ZORVS", "ED_FAX", Forma::Digitos, true},
    {"DeEmail", "ZORVS", "ED_EMAIL", Forma::Texto, true},
    {"DeNrRecibo", "ZORVS", "NR_RECIBO", Forma::Digitos, true},
    {"DeCpfCnpjBenef", "BENEFICIARIOS", "NR_PF_PJ", Forma::Ni, false},
    {"DeNomeBenef", "BENEFICIARIOS", "NM_NM_EMPR", Forma::Texto, false},
    {"DeCnpjFundo", "FONTES", "NR_PF_PJ", Forma::Ni, false},
    {"DeNomeFundo", "FONTES", "NM_NM_EMPR", Forma::Texto, false},
    {"DeCpfCnpjAdvogado", "FONTES", "NR_ADVOGADO", Forma::Ni, false},
    {"DeNomeAdvogado", "FONTES", "NM_ADVOGADO", Forma::Texto, false},
    {"edtCNPJOperadora", "TB_PS_OPERADORA", "TPO_NR_PF_PJ", Forma::Ni, false},
    {"edtRegistroANS", "TB_PS_OPERADORA", "TPO_REGISTRO_ANS", Forma::Digitos, false},
    {"edtCPFTitular", "TB_PS_TITULAR", "TPT_NR_PF_PJ", Forma::Ni, false},
};

// An amount as a cell or a field shows it ("1.234,56", empty for none) or
// as the file holds it ("1234.5600", null), in cents.
qint64 Centavos(const QString &valor)
{
    QString v = valor.trimmed();
    if (v.contains(u',')) {
        v.remove(u'.');
        v.replace(u',', u'.');
    }
    const bool negativo = v.startsWith(u'-');
    if (negativo)
        v.remove(0, 1);
    const qsizetype ponto = v.indexOf(u'.');
    const QString reais = ponto < 0 ? v : v.left(ponto);
    const QString centavos = ponto < 0 ? QString() : (v.mid(ponto + 1) + QStringLiteral("00")).left(2);
    const qint64 c = reais.toLongLong() * 100 + centavos.toLongLong();
    return negativo ? -c : c;
}

// The records whose fields the file holds together in one row: a record
// shown (one of its fields not empty) must be one of the rows `sql` reads,
// its columns in the order of the fields. A health plan's holder and the
// dependant shown with it (a name with a CPF is the beneficiaries' one).
enum class Tipo { Texto, Ni, Data, Relacao, Valor };
struct Campo {
    const char *nome;
    Tipo tipo;
    // A number or a text shown here makes the record one that is shown;
    // not the statement's beneficiary, shown whether or not its statement
    // holds anything.
    bool marca = true;
    // A text its column keeps only the first characters of (0: whole).
    int largura = 0;
};
struct Registro {
    const char *tabela, *sql;
    std::vector<Campo> campos;
};
const Registro kRegistros[] = {
    {"TB_PS_TITULAR",
     "SELECT t.TPT_NR_PF_PJ, b.NM_NM_EMPR, t.TPT_VL_PAGO FROM TB_PS_TITULAR t "
     "LEFT JOIN BENEFICIARIOS b ON b.IN_PF_PJ = t.TPT_IN_PF_PJ AND b.NR_PF_PJ = t.TPT_NR_PF_PJ",
     {{"edtCPFTitular", Tipo::Ni}, {"edtNomeTitular", Tipo::Texto}, {"edtTitularValor", Tipo::Valor}}},
    {"TB_PS_DEPENDENTE",
     "SELECT d.TPD_NR_PF_PJ, COALESCE(b.NM_NM_EMPR, d.TPD_NOME), d.TPD_DT_NASC, d.TPD_TPRD_CD, d.TPD_VL_PAGO "
     "FROM TB_PS_DEPENDENTE d LEFT JOIN BENEFICIARIOS b ON b.IN_PF_PJ = d.TPD_IN_PF_PJ AND b.NR_PF_PJ = d.TPD_NR_PF_PJ",
     {{"edtCPFDependente", Tipo::Ni},
      {"edtNomeDependente", Tipo::Texto},
      {"edtDtNascimento", Tipo::Data},
      {"cmbRelacaoDependencia", Tipo::Relacao},
      {"edtValorDependente", Tipo::Valor}}},
    // A beneficiary abroad: its numbers, name and address.
    {"TB_REMESSA",
     "SELECT TREM_NIF, TREM_NI, TREM_NOME, TREM_LOGRADOURO, TREM_NUMERO, TREM_COMPLEMENTO, TREM_BAIRRO, TREM_CX_POSTAL, "
     "TREM_CIDADE, TREM_ESTADO, TREM_TELEFONE FROM TB_REMESSA",
     {{"edtNIF", Tipo::Texto},
      {"edtNI", Tipo::Ni},
      {"edtNome", Tipo::Texto},
      {"edtLogradouro", Tipo::Texto},
      {"edtNumero", Tipo::Texto},
      {"edtComplemento", Tipo::Texto},
      {"edtBairro", Tipo::Texto},
      {"edtCxdPostal", Tipo::Texto},
      {"edtCidade", Tipo::Texto},
      {"edtEstado", Tipo::Texto},
      {"edtTelefone", Tipo::Texto}}},
    // An accumulated income, the declarant's or a court's (its months are
    // a grid of kGrades).
    {"RRA_ITEM", "SELECT NR_PF_PJ, NATUREZA, RRA_PROCESSO, NR_ADVOGADO, DATA_LAUDO FROM RRA_ITEM",
     {{"edtCpfBeneficiario", Tipo::Ni},
      {"edtNaturezaRra", Tipo::Texto},
      {"edtNrProcesso", Tipo::Texto},
      {"edtNIAdvogado", Tipo::Ni},
      {"cmbDataMolestia", Tipo::Data}}},
    // An income statement's complementary information, a person's or a
    // company's: a row while it holds a text.
    {"INFOCOMPS", "SELECT NR_PF_PJ, INFO_COMPL FROM INFOCOMPS WHERE IN_PF_PJ = '1'",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtInfComplPF", Tipo::Texto}}},
    {"INFOCOMPS", "SELECT NR_PF_PJ, INFO_COMPL FROM INFOCOMPS WHERE IN_PF_PJ = '2'",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtInfComplPJ", Tipo::Texto}}},
    // The other exempt income's description of a person's statement, its
    // first 60 characters.
    {"COMPROVPF", "SELECT NR_PF, Q4L8DESCR FROM COMPROVPF",
     {{"edtNiBenef", Tipo::Ni, false}, {"edtIsentoTextoOutros", Tipo::Texto, true, 60}}},
};

// A field's value as its column holds it: a CPF by its digits without the
// check digits, a date (dd/mm/yyyy on the page) as yyyymmdd (none, as the
// file keeps an empty one: 30/12/1899), a relation by
// its code (the two digits before " - "), an amount in cents.
QString NaColuna(Tipo tipo, const QString &valor, bool mostrado)
{
    switch (tipo) {
    case Tipo::Texto:
        // A text of many lines is shown on one.
        return valor.simplified().toUpper();
    case Tipo::Valor:
        return QString::number(Centavos(valor));
    case Tipo::Relacao:
        return valor.trimmed().left(2);
    case Tipo::Data: {
        QString d = valor;
        d.remove(QRegularExpression(QStringLiteral("\\D")));
        if (mostrado)
            return d.size() == 8 ? d.mid(4) + d.mid(2, 2) + d.left(2) : d;
        // A report date left empty is kept as the day the dates count from.
        return d == QLatin1String("18991230") ? QString() : d;
    }
    case Tipo::Ni: {
        QString d = valor;
        d.remove(QRegularExpression(QStringLiteral("\\D")));
        if (mostrado && (d.size() == 11 || d.size() == 14))
            d.chop(2);
        return d;
    }
    }
    return valor;
}

// The month grids whose amounts the file holds: each column, by its title,
// is a group of thirteen columns of the grid's table (the title's column
// name with _JAN .. _DEZ, _13), each month row one of them ("Totais" and
// the read-only columns the file keeps elsewhere are left out). A grid
// shown with an amount must be one of the table's rows, cell by cell.
struct Grade {
    const char *nome, *tabela;
    std::vector<std::pair<const char *, const char *>> colunas; // title (start), column
};
const Grade kGrades[] = {
    {"DgrRendimentosDeducoes", "ZORV_ITENS",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Rend Isento Moléstia Grave", "VL_MOLESTIA"},
      {"Rendimento Isento Moléstia Grave", "VL_MOLESTIA"}, {"Deduções", "VL_DEDUCAO"},
      {"Previdência Oficial", "VL_DEDUCAO_PO"}, {"Previdência Priv e FAPI", "VL_DEDUCAO_PP"},
      {"Dependentes", "VL_DEDUCAO_DP"}, {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"Imposto Retido", "VL_RETIDO"}}},
    {"DgsSubJudiceDeducoes", "JUDICIAIS",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Deduções", "VL_DEDUCAO"}, {"Previdência Oficial", "VL_DEDUCAO_PO"},
      {"Previdência Priv e FAPI", "VL_DEDUCAO_PP"}, {"Dependentes", "VL_DEDUCAO_DP"},
      {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"IRRF", "VL_RETIDO"}, {"Depósito Judicial", "VL_DEPOSITO"}}},
    {"DgcCompensacao", "JUDICIAIS", {{"Ano-calendário", "VL_ANOATUAL"}, {"Anos Anteriores", "VL_ANOANTERIOR"}}},
    {"ZorvGridRra1", "RRA_ITEM",
     {{"Rendimento Tributável", "VL_RENDIME"}, {"Previdência Oficial", "VL_DEDUCAO_PO"},
      {"Pensão Alimentícia", "VL_DEDUCAO_PA"}, {"Imposto Retido", "VL_RETIDO"}, {"Despesas", "VL_CUSTAS"},
      {"Quantidade", "QTDE_MESES"}}},
    {"DgsRendimentosIsentos", "ISENTOS",
     {{"Parcela", "VL_RIP65"}, {"Bolsa", "VL_BOLSA"}, {"Diária", "VL_DAC"}, {"Indenização", "VL_PDV"},
      {"Abono", "VL_AP"}, {"Voluntário", "VL_COPA"}}},
};
// The grids' month rows by the title of their first cell, and the period
// each stands for in the file's column names.
const char *const kMeses[][2] = {{"Janeiro", "JAN"}, {"Fevereiro", "FEV"}, {"Março", "MAR"},   {"Abril", "ABR"},
                                 {"Maio", "MAI"},    {"Junho", "JUN"},     {"Julho", "JUL"},   {"Agosto", "AGO"},
                                 {"Setembro", "SET"}, {"Outubro", "OUT"},  {"Novembro", "NOV"}, {"Dezembro", "DEZ"},
                                 {"13º Salário", "13"}};

// A grid as the test socket reports it ("[cell|cell][cell|cell]..."): its
// rows, each its cells.
QList<QStringList> Celulas(const QString &valor)
{
    QList<QStringList> linhas;
    static const QRegularExpression linha(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = linha.globalMatch(valor); it.hasNext();)
        linhas << it.next().captured(1).split(u'|');
    return linhas;
}

// A record as read from the test socket ("name=value; name=value").
QMap<QString, QString> PorNome(const QString &registro)
{
    QMap<QString, QString> campos;
    for (const QString &campo : registro.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        campos.insert(campo.section(u'=', 0, 0), campo.section(u'=', 1));
    return campos;
}

// The declaration's file, once the program let it go, holds what the
// page showed in `registros` (kColunas): the fields of a table of one
// row (the declarant's) are its columns, empty or not; a record shown
// of a table of many is one of its rows. `como`: the way the page was
// left. False after a failure it reported.
bool Macaco::ConfereArquivo(const QStringList &registros, const QString &como)
{
    if (arquivo_.isEmpty())
        return true;
    QMap<QString, std::vector<QStringList>> tabelas;
    QStringList faltas;
    for (const QString &registro : registros) {
        const QMap<QString, QString> campos = PorNome(registro);
        for (const Coluna &k : kColunas) {
            const QString campo = QString::fromLatin1(k.campo);
            if (!campos.contains(campo))
                continue;
            const QString tabela = QString::fromLatin1(k.tabela);
            const QString coluna = QString::fromLatin1(k.coluna);
            const QString chave = tabela + u'.' + coluna;
            if (!tabelas.contains(chave)) {
                try {
                    tabelas.insert(chave, janela::Linhas(arquivo_, QStringLiteral("SELECT %1 FROM %2").arg(coluna, tabela)));
                } catch (const std::exception &e) {
                    return Falha(QStringLiteral("o arquivo %1 não foi lido depois de %2: %3").arg(arquivo_, como, QString::fromLocal8Bit(e.what())));
                }
            }
            QStringList guardados;
            for (const QStringList &l : tabelas.value(chave))
                guardados << NoArquivo(k.forma, l.value(0));
            const QString mostrado = NoArquivo(k.forma, campos.value(campo));
            if (k.unica ? mostrado != guardados.value(0) : !mostrado.isEmpty() && !guardados.contains(mostrado))
                faltas << QStringLiteral("    %1 mostrava \"%2\"; no arquivo, %3: %4")
                              .arg(campo, campos.value(campo), chave,
                                   k.unica ? u'"' + guardados.value(0) + u'"'
                                           : QStringLiteral("nenhuma linha com \"%1\" (guarda: \"%2\")")
                                                 .arg(mostrado, guardados.join(QStringLiteral("\", \""))));
        }
        if (!ConfereRegistros(campos, tabelas, &faltas, como) || !ConfereGrades(campos, tabelas, &faltas, como))
            return false;
    }
    if (faltas.isEmpty())
        return true;
    return Falha(QStringLiteral("o arquivo da declaração, depois de %1, não guarda o que a página mostrava:\n%2\n  a página: %3")
                     .arg(como, faltas.join(u'\n'), registros.join(QStringLiteral("\n            "))));
}

// The rows `sql` reads from the declaration's file, read once a check
// (`lidas`). False after a failure it reported.
bool Macaco::LeLinhas(const QString &sql, QMap<QString, std::vector<QStringList>> &lidas, const QString &como)
{
    if (lidas.contains(sql))
        return true;
    try {
        lidas.insert(sql, janela::Linhas(arquivo_, sql));
    } catch (const std::exception &e) {
        return Falha(QStringLiteral("o arquivo %1 não foi lido depois de %2: %3").arg(arquivo_, como, QString::fromLocal8Bit(e.what())));
    }
    return true;
}

// The records of kRegistros the page showed are rows of the file, each
// field in its row's column. False after a failure it reported.
bool Macaco::ConfereRegistros(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                      const QString &como)
{
    for (const Registro &r : kRegistros) {
        QStringList mostrado, nomes;
        bool algum = false;
        for (const Campo &k : r.campos) {
            const QString nome = QString::fromLatin1(k.nome);
            if (!campos.contains(nome))
                break;
            nomes << nome + u'=' + campos.value(nome);
            mostrado << NaColuna(k.tipo, k.largura > 0 ? campos.value(nome).left(k.largura) : campos.value(nome), true);
            algum = algum || (k.marca && (k.tipo == Tipo::Ni || k.tipo == Tipo::Texto) && !mostrado.constLast().isEmpty());
        }
        if (!algum || mostrado.size() != qsizetype(r.campos.size()))
            continue;
        const QString sql = QString::fromLatin1(r.sql);
        if (!LeLinhas(sql, lidas, como))
            return false;
        QStringList guardados;
        bool achou = false;
        for (const QStringList &l : lidas.value(sql)) {
            QStringList linha;
            for (size_t i = 0; i < r.campos.size(); ++i)
                linha << NaColuna(r.campos[i].tipo, l.value(qsizetype(i)), false);
            achou = achou || linha == mostrado;
            guardados << u'(' + linha.join(u'|') + u')';
        }
        if (!achou)
            *faltas << QStringLiteral("    %1 mostrava %2 (%3); no arquivo, %4: %5")
                           .arg(QString::fromLatin1(r.tabela), nomes.join(QStringLiteral(", ")), mostrado.join(u'|'),
                                QString::fromLatin1(r.tabela), guardados.isEmpty() ? QStringLiteral("nenhuma linha") : guardados.join(u' '));
    }
    return true;
}

// The month grids of kGrades the page showed with an amount are rows of
// their tables, cell by cell. False after a failure it reported.
bool Macaco::ConfereGrades(const QMap<QString, QString> &campos, QMap<QString, std::vector<QStringList>> &lidas, QStringList *faltas,
                   const QString &como)
{
    for (const Grade &g : kGrades) {
        const QString nome = QString::fromLatin1(g.nome);
        if (!campos.contains(nome))
            continue;
        const QList<QStringList> linhas = Celulas(campos.value(nome));
        if (linhas.isEmpty())
            continue;
        // Each shown column of the file's: its index in the rows and
        // its column's name.
        QList<std::pair<int, QString>> colunas;
        const QStringList titulos = linhas.first();
        for (int c = 1; c < titulos.size(); ++c) {
            // A title on two lines comes without its break: compared
            // without blanks.
            const QString titulo = QString(titulos[c]).remove(QRegularExpression(QStringLiteral("\\s")));
            for (const auto &[inicio, coluna] : g.colunas)
                if (titulo.startsWith(QString::fromUtf8(inicio).remove(u' '))) {
                    colunas.append({c, QString::fromLatin1(coluna)});
                    break;
                }
        }
        // The cells of the month rows in those columns, and their names.
        QStringList nomes;
        QList<qint64> mostrados;
        bool algum = false;
        for (const QStringList &linha : linhas) {
            const auto mes = std::find_if(std::begin(kMeses), std::end(kMeses),
                                          [&](const auto &m) { return linha.value(0) == QString::fromUtf8(m[0]); });
            if (mes == std::end(kMeses))
                continue;
            for (const auto &[c, coluna] : colunas) {
                nomes << coluna + u'_' + QString::fromLatin1((*mes)[1]);
                mostrados << Centavos(linha.value(c));
                algum = algum || mostrados.constLast() != 0;
            }
        }
        if (!algum)
            continue; // nothing typed: maybe no row
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(nomes.join(QStringLiteral(", ")), QString::fromLatin1(g.tabela));
        if (!LeLinhas(sql, lidas, como))
            return false;
        bool achou = false;
        QStringList perto; // the row closest to it, for the message
        int menor = int(nomes.size()) + 1;
        for (const QStringList &l : lidas.value(sql)) {
            QStringList diferentes;
            for (qsizetype i = 0; i < nomes.size(); ++i)
                if (Centavos(l.value(i)) != mostrados[i])
                    diferentes << QStringLiteral("%1 mostrava %2, guarda %3").arg(nomes[i]).arg(mostrados[i]).arg(Centavos(l.value(i)));
            if (diferentes.isEmpty()) {
                achou = true;
                break;
            }
            if (diferentes.size() < menor) {
                menor = int(diferentes.size());
                perto = diferentes;
            }
        }
        if (!achou)
            *faltas << QStringLiteral("    a grade %1 (%2): nenhuma linha de %3 guarda seus valores (em centavos; a mais próxima: %4)")
                           .arg(nome, campos.value(nome), QString::fromLatin1(g.tabela),
                                perto.isEmpty() ? QStringLiteral("nenhuma linha") : perto.join(QStringLiteral("; ")));
    }
    return true;
}

// The declaration's file as the case's fixture left it, kept beside it
// (the declaration closed, "Fechar": the file let go; then opened
// again), for Renova. False after a failure it reported.
bool Macaco::GuardaDeclaracao(const QString &arquivo)
{
    arquivo_ = arquivo;
    copia_ = programa_.Home() + QStringLiteral("/declaracao-inicial.fdb");
    c_.Tecla(QStringLiteral("ctrl+f"));
    if (!c_.Ate(QStringLiteral("a declaração não fechou"),
                [&] { return SemDeclaracao(c_.Pergunta(QStringLiteral("ativa")).section(u'\t', 1)); }))
        return Falha(QStringLiteral("\"Fechar\" não fechou a declaração da montagem"));
    QFile::remove(copia_);
    if (!QFile::copy(arquivo_, copia_))
        return Falha(QStringLiteral("a cópia de %1 não foi feita").arg(arquivo_));
    if (!Abre())
        return false;
    // On the beneficiaries' first record: the tree shows the pages of
    // the record shown there (a declaration just opened shows a clean
    // new item, which has none, until the clerk moves to a stored one).
    if (!ClicaNaArvore(QStringLiteral("Declarante > Beneficiário")) || !c_.EsperaTeclas() || !Vivo() || !Navega(true)
        || !c_.EsperaTeclas())
        return Falha(QStringLiteral("os beneficiários não vieram com o clique e Alt+Home"));
    return Vivo();
}

} // namespace macacox
