/*
 * Searches beneficiaries by code, number and name, lists the matches and positions the caller's
 * screen on the one picked. Criterios gathers the boxes, MontaConsultaPesquisa turns them into SQL
 * text with named parameters, and ExecutarClick runs it and fills an in-memory table that the grid
 * shows and sorts. TbLocalizarClick then translates the current row's source and kind into calls
 * to the caller's callback. Inicializa must come first, since without a declaration a search
 * returns at once, and Finaliza ends that use. The selection mode lists people alone, without
 * code, source or positioning.
 */
#include "entry/FPesquisarZorv.h"

#include <algorithm>

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "controlsuite/Uxdbgrid.h"
#include "controlsuite/uxClientDataSet.h"
#include "database/IBColecao.h"
#include "database/IBColecaoCodigoRetencao.h"
#include "model/Contribuinte.h"
#include "model/Erros.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/dataset/DataSource.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbDataset.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/WaitCursor.h"
#include "ui/Aparencia.h"
#include "ui/Excecoes.h"
#include "ui/TeclasDaLista.h"
#include "ui_FPesquisarZorv.h"

namespace {

// Closes a range of names that share a beginning: MARIA is searched from MARIA up to
// MARIAzzzzzzzzzzz. It relies on names being kept in upper case, so that the filling sorts after
// whatever follows the prefix.
const QString kPreenchimentoNome = QStringLiteral("zzzzzzzzzzz");

// A condition line of the item part (D) or the accumulated-income part (R).
QString Linha(const QString &texto)
{
    return QStringLiteral("    ") + texto;
}

// Drops the mask and anything else that is not 0 to 9. QChar::isDigit also accepts the digits of
// other scripts, hence the second test.
QString SoDigitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
    return digitos;
}

// The name as the database keeps it for comparisons: single blanks, upper
// case, no accents.
QString NomeNormalizado(const QString &nome)
{
    QString texto = nome.simplified();
    NormalizaTexto(texto);
    return texto;
}

} // namespace

// Gives an empty text both for a name that is not bound and for one bound to an empty value, so
// the two cannot be told apart by the result.
QString TConsultaPesquisa::Parametro(const QString &nome) const
{
    for (const auto &[n, v] : parametros)
        if (n == nome)
            return v;
    return QString();
}

// Touches no database. The same number and name conditions are collected for three possible
// selects, because their column prefixes differ, and the criteria then decide which lists enter
// the text. Typed numbers and names travel as parameters and never as SQL text.
TConsultaPesquisa MontaConsultaPesquisa(const TCriteriosPesquisa &c)
{
    TConsultaPesquisa q;
    // The first value given to a name stays and later ones are ignored, so the item part and the
    // later name condition can both ask for NOME without binding it twice.
    const auto param = [&q](const QString &nome, const QString &valor) {
        for (const auto &p : q.parametros)
            if (p.first == nome)
                return;
        q.parametros.append({nome, valor});
    };
    QStringList d; // the item part's conditions
    QStringList r; // the accumulated-income part's conditions
    QStringList s; // the selection mode's number lines
    const int i = c.criterioNumero;
    const QString numero = c.numero.trimmed();
    // An empty number asks nothing only under the whole-number criterion. The others still
    // restrict the kind of person: a CPF prefix left empty searches from 000000000 to 999999999.
    const bool comNumero = !(numero.isEmpty() && i == 0);
    if (comNumero) {
        // Turns a prefix into a range over the stored digits, which carry no check digits: nine
        // for a CPF, twelve for a CNPJ. Typing 123 as a CPF prefix gives 123000000 to 123999999.
        // Digits beyond the size are cut, so a longer text makes both ends equal.
        const auto faixa = [&](const QString &tipo, int tamanho) {
            const QString digitos = SoDigitos(numero);
            param(QStringLiteral("NI_INICIO"), (digitos + QString(tamanho, QLatin1Char('0'))).left(tamanho));
            param(QStringLiteral("NI_FIM"), (digitos + QString(tamanho, QLatin1Char('9'))).left(tamanho));
            for (auto [lista, prefixo] : {std::pair{&d, QStringLiteral("D.E_")}, std::pair{&r, QStringLiteral("BEN.")}}) {
                lista->append(Linha(QStringLiteral("AND  %1IN_PF_PJ = '%2'").arg(prefixo, tipo)));
                lista->append(Linha(QStringLiteral("AND  %1NR_PF_PJ >= :NI_INICIO").arg(prefixo)));
                lista->append(Linha(QStringLiteral("AND  %1NR_PF_PJ <= :NI_FIM").arg(prefixo)));
            }
            s << Linha(QStringLiteral("WHERE  IN_PF_PJ = '%1'").arg(tipo)) << Linha(QStringLiteral("AND  NR_PF_PJ >= :NI_INICIO"))
              << Linha(QStringLiteral("AND  NR_PF_PJ <= :NI_FIM"));
        };
        // Asks for one kind of person with whatever number. The lower bound is written into the
        // text as zeros of the right length, so this criterion binds no parameter and what was
        // typed in the number box is ignored.
        const auto todos = [&](const QString &tipo, int tamanho) {
            const QString zeros(tamanho, QLatin1Char('0'));
            for (auto [lista, prefixo] : {std::pair{&d, QStringLiteral("D.E_")}, std::pair{&r, QStringLiteral("BEN.")}}) {
                lista->append(Linha(QStringLiteral("AND  %1IN_PF_PJ = '%2'").arg(prefixo, tipo)));
                lista->append(Linha(QStringLiteral("AND  %1NR_PF_PJ >= '%2'").arg(prefixo, zeros)));
            }
            s << Linha(QStringLiteral("WHERE  IN_PF_PJ = '%1'").arg(tipo)) << Linha(QStringLiteral("AND  NR_PF_PJ >= '%1'").arg(zeros));
        };
        switch (i) {
        case 1: faixa(QStringLiteral("1"), 9); break;
        case 2: faixa(QStringLiteral("2"), 12); break;
        case 3: todos(QStringLiteral("1"), 9); break;
        case 4: todos(QStringLiteral("2"), 12); break;
        default: {
            // The whole number: checked (a wrong one ends the search with its message).
            TContribuinte beneficiario;
            beneficiario.SetNi(numero);
            // The kind comes from the number itself, and the number is bound without its check
            // digits, the form in which the table keeps it.
            param(QStringLiteral("NI_TIPO"), QString::number(beneficiario.Tipo()));
            param(QStringLiteral("NI"), beneficiario.GetNiSemDV());
            d << Linha(QStringLiteral("AND  D.E_IN_PF_PJ = :NI_TIPO")) << Linha(QStringLiteral("AND  D.E_NR_PF_PJ = :NI"));
            r << Linha(QStringLiteral("AND  BEN.IN_PF_PJ = :NI_TIPO")) << Linha(QStringLiteral("AND  BEN.NR_PF_PJ = :NI"));
            s << Linha(QStringLiteral("WHERE  IN_PF_PJ = :NI_TIPO")) << Linha(QStringLiteral("AND  NR_PF_PJ = :NI"));
            break;
        }
        }
    }

    const QString nome = c.nome;
    const QString normalizado = NomeNormalizado(nome);
    const int j = c.criterioNome;
    if (!nome.trimmed().isEmpty()) {
        QStringList palavras;
        SeparaPalavrasNome(normalizado, palavras, false);
        QString padrao;
        // Each word is followed by a wildcard, so MARIA and SILVA become MARIA%SILVA%. The pattern
        // therefore asks for the words in this order.
        for (const QString &p : palavras)
            padrao += p + QLatin1Char('%');
        QStringList nomes;
        const auto faixaNome = [&](const QString &inicio) {
            param(QStringLiteral("NOME_INICIO"), inicio);
            param(QStringLiteral("NOME_FIM"), inicio + kPreenchimentoNome);
            nomes << Linha(QStringLiteral("AND  NM_NM_EMPR_CV >= :NOME_INICIO"))
                  << Linha(QStringLiteral("AND NM_NM_EMPR_CV <= :NOME_FIM"));
        };
        switch (j) {
        case 0: {
            // The name as typed goes through this object, which is then dropped; the value
            // compared in the query is the normalized one.
            TNomeContribuinte validacao;
            validacao.SetTexto(nome);
            param(QStringLiteral("NOME"), normalizado);
            nomes << Linha(QStringLiteral("AND  NM_NM_EMPR_CV = :NOME"));
            break;
        }
        case 2:
            // A name of separators only has no first word: it asks nothing of the name.
            if (palavras.isEmpty())
                break;
            // The range on the first word narrows the search and the pattern checks the rest:
            // MARIA SILVA looks between MARIA and MARIAzzzzzzzzzzz for names like MARIA%SILVA%.
            // With a single word the range says it all and no pattern is added.
            faixaNome(palavras.first());
            if (palavras.size() > 1) {
                param(QStringLiteral("NOME_PADRAO"), padrao);
                nomes << Linha(QStringLiteral("AND  NM_NM_EMPR_CV LIKE :NOME_PADRAO"));
            }
            break;
        case 3:
            // The leading wildcard lets the first word stand anywhere in the name: MARIA SILVA
            // becomes %MARIA%SILVA%.
            param(QStringLiteral("NOME_PADRAO"), QLatin1Char('%') + padrao);
            nomes << Linha(QStringLiteral("AND  NM_NM_EMPR_CV LIKE :NOME_PADRAO"));
            break;
        default: faixaNome(normalizado); break;
        }
        // The name conditions carry no table prefix, so one list serves both parts. The selection
        // mode uses neither list and gets its name condition further down.
        d << nomes;
        r << nomes;
    }

    const QString codigo = c.codigo.trimmed();
    bool whereAberto = false;
    if (c.selecao) {
        // The constants stand in for columns that have no meaning here, so that ExecutarClick
        // finds the same field names whichever select was built. With distinct, a person appears
        // once and not once per item.
        q.linhas << QStringLiteral("Select distinct 1 as E_FONTE_DK, 1 as ZORV_ITEM_DK, '1' as TRIB_TRIBU,")
                 << QStringLiteral("IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV, '1' AS FONTE, 1 as IN_TIPO")
                 << QStringLiteral("from V_SELECIONABENEFRRA");
        q.linhas << s;
        whereAberto = !s.isEmpty();
    } else {
        q.linhas << QStringLiteral("Select E_FONTE_DK, D.ZORV_ITEM_DK, D.TRIB_TRIBU, B.IN_PF_PJ, B.NR_PF_PJ, B.NM_NM_EMPR, "
                                   "B.NM_NM_EMPR_CV, C.NR_PF_PJ AS FONTE, C.IN_TIPO from BENEFICIARIOS B")
                 << QStringLiteral("  JOIN ZORV_ITENS D ON D.E_IN_PF_PJ = B.IN_PF_PJ AND D.E_NR_PF_PJ = B.NR_PF_PJ")
                 << QStringLiteral("  JOIN FONTES C ON E_FONTE_DK = C.FONTE_DK") << QStringLiteral("Where 1=1")
                 << d.join(QLatin1Char('\n'));
        // A code still incomplete, such as 05, filters nothing; only four characters make a
        // condition.
        if (codigo.size() == 4) {
            param(QStringLiteral("CODIGO"), codigo);
            q.linhas << Linha(QStringLiteral("AND  D.TRIB_TRIBU = :CODIGO"));
        }
        const int tipo = c.tipo;
        // Type 1 asks for sources of kind 1. Types 0 and 2 both ask for kind 0 and are told apart
        // by the source key: above 1 for type 0, exactly 1 for type 2. Type 3 takes all the
        // sources and may add the second select below.
        if (tipo != 3) {
            const QString t = tipo == 1 ? QStringLiteral("1") : QStringLiteral("0");
            q.linhas << Linha(QStringLiteral("AND (C.IN_TIPO = %1)").arg(t));
            if (tipo == 0)
                q.linhas << Linha(QStringLiteral("AND (C.FONTE_DK > 1)"));
            else if (tipo == 2)
                q.linhas << Linha(QStringLiteral("AND (C.FONTE_DK = 1)"));
        } else if (i != 2 && i != 4 && (codigo == QLatin1String("1889") || codigo.size() < 4)) {
            // Accumulated-income rows are joined only when they could match: not under the two
            // CNPJ criteria, and not when a complete code other than 1889 was asked for, since
            // these rows all carry 1889. A union needs the same number of columns in the same
            // order with compatible types, hence the casts; a column added to the first select
            // must be added here too.
            q.uniao = true;
            q.linhas << QStringLiteral("union all") << QStringLiteral("Select 1 as E_FONTE_DK,")
                     << QStringLiteral("rra.rra_item_id as ZORV_ITEM_DK,")
                     << QStringLiteral("CAST('1889' as varchar(4)) as TRIB_TRIBU,") << QStringLiteral("rra.in_pf_pj as IN_PF_PJ,")
                     << QStringLiteral("CAST(rra.nr_pf_pj as varchar(20)) as NR_PF_PJ,")
                     << QStringLiteral("ben.nm_nm_empr as NM_NM_EMPR,") << QStringLiteral("ben.NM_NM_EMPR_CV as NM_NM_EMPR_CV,")
                     << QStringLiteral("rra.rra_processo as FONTE,")
                     << QStringLiteral("CAST(rra.in_tipo_rra as smallint) as IN_TIPO") << QStringLiteral("from rra_item rra")
                     << QStringLiteral("join beneficiarios ben on rra.nr_pf_pj = ben.nr_pf_pj") << QStringLiteral("Where 1 = 1")
                     << r.join(QLatin1Char('\n'));
            // The second select always opens its own Where, so the name condition that follows has
            // to continue it with AND.
            whereAberto = true;
        }
    }
    // The selection mode's name (and the accumulated-income part's, once more).
    if (!nome.trimmed().isEmpty() && codigo.isEmpty() && (c.selecao || q.uniao)) {
        // In the selection mode the where exists only if a number line opened it; with a name
        // alone this condition has to open it. In a union the text lands at the end and so
        // restricts the second select alone. An empty code is required, which Criterios guarantees
        // for the selection mode.
        q.linhas << (whereAberto ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "));
        if (j == 3) {
            param(QStringLiteral("NOME_CONTEM"), QLatin1Char('%') + normalizado + QLatin1Char('%'));
            q.linhas << QStringLiteral(" (NM_NM_EMPR_CV LIKE :NOME_CONTEM)");
        } else if (j == 0) {
            param(QStringLiteral("NOME"), normalizado);
            q.linhas << QStringLiteral(" (NM_NM_EMPR_CV = :NOME)");
        } else {
            // Criteria 1 and 2 both end here as a plain prefix: MARIA S becomes MARIA S%, whatever
            // was asked about separate words.
            param(QStringLiteral("NOME_PREFIXO"), normalizado + QLatin1Char('%'));
            q.linhas << QStringLiteral(" (NM_NM_EMPR_CV LIKE :NOME_PREFIXO)");
        }
    }
    // Only what the statement names is bound: the selection mode leaves the
    // item part's name range out, and a value bound to no name of the
    // statement stops the query.
    const QString sql = q.Sql();
    // The word boundary matters because some names begin with others: without it :NOME would be
    // found inside :NOME_INICIO and stay bound although the statement lacks it. An underscore
    // counts as part of the word, so the two are told apart.
    q.parametros.erase(std::remove_if(q.parametros.begin(), q.parametros.end(),
                                      [&sql](const auto &p) {
                                          return !sql.contains(QRegularExpression(
                                              QStringLiteral(":%1\\b").arg(QRegularExpression::escape(p.first))));
                                      }),
                       q.parametros.end());
    return q;
}

// Source 1 splits into three kinds, and sources above 1 into two. Any other pair gives an empty
// text, which shows as a blank origin. The column widths also use these texts as samples.
QString OrigemPesquisa(int fonte, int tipo)
{
    if (fonte == 1) {
        switch (tipo) {
        case 0: return QStringLiteral("DEC");
        case 1: return QStringLiteral("RRA DEC");
        case 2: return QStringLiteral("RRA PROC");
        default: return QString();
        }
    }
    if (fonte > 1) {
        if (tipo == 0)
            return QStringLiteral("FCI");
        if (tipo == 1)
            return QStringLiteral("JUST");
    }
    return QString();
}

// Pairs with OrigemPesquisa: the combinations that have an origin text there have a location here,
// and the others give 0. For example, source 1 with kind 2 gives 58, and source 3 with kind 1
// gives 30.
quint8 LocalPesquisa(int fonte, int tipo)
{
    if (fonte == 1)
        return tipo == 0 ? 22 : tipo == 1 ? 57 : tipo == 2 ? 58 : 0;
    if (fonte > 1 && (tipo == 0 || tipo == 1))
        return 30;
    return 0;
}

// The column shown is not always the one sorted: the formatted CPF/CNPJ sorts by kind and raw
// number, the origin by source key and kind. A column without an entry returns an empty name and
// leaves campos untouched; campos may be null when only the name is wanted.
QString IndicePesquisa(const QString &campo, QString *campos)
{
    static const struct {
        const char *campo;
        const char *indice;
        const char *campos;
    } tabela[] = {
        {"NM_NM_EMPR", "CdsIndex1", "NM_NM_EMPR;TRIB_TRIBU"},
        {"CPF_CNPJ", "CdsIndex2", "IN_PF_PJ;NR_PF_PJ;TRIB_TRIBU;E_FONTE_DK;IN_TIPO"},
        {"TRIB_TRIBU", "CdsIndex3", "TRIB_TRIBU;E_FONTE_DK;IN_TIPO;IN_PF_PJ;NR_PF_PJ"},
        {"ORIGEM", "CdsIndex4", "E_FONTE_DK;IN_TIPO;IN_PF_PJ;NR_PF_PJ"},
        {"NI_FONTE", "CdsIndex5", "FONTE;IN_PF_PJ;NR_PF_PJ;TRIB_TRIBU;E_FONTE_DK;IN_TIPO"},
    };
    for (const auto &t : tabela)
        if (campo == QLatin1String(t.campo)) {
            if (campos)
                *campos = QString::fromLatin1(t.campos);
            return QString::fromLatin1(t.indice);
        }
    return QString();
}

QString TituloPesquisa(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Pesquisar beneficiários de fundo ou clube de investimento");
    case 1: return QStringLiteral("Pesquisar beneficiários de justiça de trabalho/federal/estadual/Distrito Federal");
    case 2: return QStringLiteral("Pesquisar beneficiários de declarante");
    default: return QStringLiteral("Pesquisar beneficiários");
    }
}

// --- the frame ----------------------------------------------------------------------------------

namespace {

// The position of each text is the value tested in MontaConsultaPesquisa, from 0 for the whole
// number to 4 for companies only. New entries belong at the end, with a case of their own there.
const QStringList kCriteriosNumero = {QStringLiteral("Completo"), QStringLiteral("Parte inicial do CPF"),
                                      QStringLiteral("Parte inicial do CNPJ"), QStringLiteral("Somente PF"),
                                      QStringLiteral("Somente PJ")};
// Positions 0 to 3 select the name comparison in MontaConsultaPesquisa, and FrameEnter picks
// position 1 by number, so the order must be kept.
const QStringList kCriteriosNome = {QStringLiteral("Exatamente igual ao Nome/Nome empresarial"),
                                    QStringLiteral("Igual a parte inicial do Nome/Nome empresarial"),
                                    QStringLiteral("Primeira palavra igual ao início do Nome/Nome empresarial"),
                                    QStringLiteral("Todas as palavras em qualquer parte do Nome/Nome empresarial")};

} // namespace

TFrPesquisarZorv::TFrPesquisarZorv(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrPesquisarZorv>()), codigos_(std::make_unique<TuxClientDataSet>()),
      resultado_(std::make_unique<TuxClientDataSet>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FrPesquisarZorv"));
    ui->PnPesquisar->setProperty("area", true);
    ui->Panel6->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QPushButton *b : {ui->TbExecutar, ui->TbLimpar, ui->TbLocalizar, ui->TbLocalizarInativo})
        b->setProperty("comando", true);

    // Backs the code list and must exist before it becomes the lookup table. It stays empty until
    // Inicializa calls CarregaCodigos.
    codigos_->AddFieldDef(QStringLiteral("COD_RETENCAO"), ftString, 4);
    codigos_->AddFieldDef(QStringLiteral("RESUMO"), ftString, 100);
    codigos_->CreateDataSet();
    ui->DblcCodRet->SetLookupTable(codigos_.get());
    ui->DblcCodRet->SetSelected({QStringLiteral("COD_RETENCAO\t5\t Cód."), QStringLiteral("RESUMO\t84\tDescrição")});
    ui->DblcCodRet->SetLookupField(QStringLiteral("COD_RETENCAO"));
    ui->DblcCodRet->SetDropDownCount(12);
    ui->DblcCodRet->SetDropDownWidth(640);
    ui->DblcCodRet->setMaxLength(4);
    // A code is chosen from the list, never typed free: the keys search the
    // open list (F4), and an Esc that changes nothing is the window's.
    ui->DblcCodRet->SetStyle(csDropDownList);
    ui->DblcCodRet->SetSeqSearchOptions(ssoBit(ssoEnabled) | ssoBit(ssoCaseSensitive));
    ui->DblcCodRet->SetShowMatchText(true);

    ui->CbCriteriosCPFCNPJ->addItems(kCriteriosNumero);
    // The name's criteria are read whole wherever the frame is shown (the
    // search window, the statement's print wizard): the frame is as wide as
    // its longest criterion needs.
    ui->CbCriteriosNome->addItems(kCriteriosNome);
    ui->CbCriteriosNome->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->CbCriteriosNome->setSizePolicy(QSizePolicy::Minimum, ui->CbCriteriosNome->sizePolicy().verticalPolicy());
    for (TuxDBComboBox *historico : {ui->DbcbCPFCNPJ, ui->DbcbNome}) {
        historico->HistoryList()->SetEnabled(true);
        historico->HistoryList()->SetMaxSize(10);
        historico->HistoryList()->SetMRUEnabled(true);
        historico->HistoryList()->SetMRUMaxSize(10);
        // The filter goes on the box and on its inner line edit, because in an editable box the
        // keys and the focus can reach either of them.
        historico->installEventFilter(this);
        if (historico->lineEdit())
            historico->lineEdit()->installEventFilter(this);
    }
    ui->DbcbCPFCNPJ->HistoryList()->SetSection(QStringLiteral("PesquisasNI"));
    ui->DbcbNome->HistoryList()->SetSection(QStringLiteral("PesquisasNome"));
    ui->DbcbNome->lineEdit()->setMaxLength(150);
    // Eighteen characters hold a CNPJ with its mask, 99.999.999/9999-99.
    ui->DbcbCPFCNPJ->lineEdit()->setMaxLength(18);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->DblcCodRet, ui->CbCriteriosCPFCNPJ, ui->CbCriteriosNome, ui->DbgZorvItem})
        w->installEventFilter(this);
    // Resizes of the list's visible area arrive at the viewport and not at the grid, so the
    // viewport needs the filter too.
    ui->DbgZorvItem->viewport()->installEventFilter(this);
    teclasdalista::Liga(ui->DbgZorvItem, [this] { Protegido([this] { TbLocalizarClick(); }); });

    // The result: what the grid shows, then the keys of each row.
    struct Campo {
        const char *nome;
        TFieldType tipo;
        int tamanho;
    };
    // ExecutarClick appends by position, so this order and the one there must change together. The
    // raw FONTE and NR_PF_PJ are kept beside their formatted versions because the indexes sort by
    // them.
    for (const Campo &c : {Campo{"LINHA", ftInteger, 0}, Campo{"TRIB_TRIBU", ftString, 4}, Campo{"CPF_CNPJ", ftString, 18},
                           Campo{"NM_NM_EMPR", ftString, 150}, Campo{"NI_FONTE", ftString, 30}, Campo{"ORIGEM", ftString, 8},
                           Campo{"E_FONTE_DK", ftInteger, 0}, Campo{"ZORV_ITEM_DK", ftInteger, 0}, Campo{"IN_PF_PJ", ftString, 1},
                           Campo{"NR_PF_PJ", ftString, 20}, Campo{"IN_TIPO", ftInteger, 0}, Campo{"FONTE", ftString, 30}})
        resultado_->AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    resultado_->CreateDataSet();
    fonte_ = std::make_unique<TDataSource>(resultado_.get());

    TuxDBGrid *grade = ui->DbgZorvItem;
    grade->SetUseTFields(false);
    grade->SetOptions(dgBit(dgTitles) | dgBit(dgColLines) | dgBit(dgRowLines) | dgBit(dgTabs) | dgBit(dgRowSelect)
                      | dgBit(dgAlwaysShowSelection) | dgBit(dgColumnResize) | dgBit(dgTrailingEllipsis));
    grade->SetReadOnly(true);
    grade->SetTitleButtons(true);
    grade->setProperty("ContextoAjuda", 11070);
    aparencia::AplicaGradeLista(grade, resultado_.get(), QStringLiteral("LINHA"));
    // Positioning comes first and the host's own handler second, each guarded on its own. In the
    // selection mode TbLocalizarClick returns at once, so the host's handler is what acts on the
    // double click.
    grade->OnDblClick = [this] {
        Protegido([this] { TbLocalizarClick(); });
        if (OnGridDblClick)
            Protegido([this] { OnGridDblClick(); });
    };
    grade->OnTitleButtonClick = [this](const QString &campo) { Protegido([&] { DbgZorvItemTitleButtonClick(campo); }); };
    // No data source is attached yet, so this call sets the designed widths and returns before
    // dividing the room; the later calls do the whole work.
    AjustaColunas();
    grade->SetDataSource(fonte_.get());

    connect(ui->TbExecutar, &QPushButton::clicked, this, [this] { Protegido([this] { ExecutarClick(); }); });
    connect(ui->TbLimpar, &QPushButton::clicked, this, [this] { Protegido([this] { TbLimparClick(); }); });
    connect(ui->TbLocalizar, &QPushButton::clicked, this, [this] { Protegido([this] { TbLocalizarClick(); }); });
    AtivaPosicionar(false);
    FrameEnter();
}

TFrPesquisarZorv::~TFrPesquisarZorv()
{
    // The grid and the code box are child widgets, destroyed by the base class after the tables
    // held as members. Both are detached first so that they do not refer to freed tables.
    ui->DbgZorvItem->SetDataSource(nullptr);
    ui->DblcCodRet->SetLookupTable(nullptr);
}

// Works in two passes. The first applies the wished widths; the second reads back the pixels the
// grid really gave the columns and, if the name does not fit in what is left, narrows the name
// alone and applies them again.
void TFrPesquisarZorv::AjustaColunas()
{
    const bool todos = TipoPesquisa == 3;
    int larguraNome = todos ? 60 : 71;
    QString fonte = todos ? QStringLiteral("Fonte pagadora/Processo")
                          : TipoPesquisa == 1 ? QStringLiteral("Processo") : QStringLiteral("Fonte pagadora");
    if (selBeneficiario_)
        larguraNome = 72;
    TuxDBGrid *grade = ui->DbgZorvItem;
    // Each column other than the name as wide as the longest value it shows
    // (the chosen row is drawn in bold), never narrower than its design.
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    const int zero = std::max(1, grade->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    // Widths are counted in characters of the size of a zero, rounded up with one to spare. With a
    // zero of 7 pixels, a text of 130 gives (130 + 6) / 7 = 19, plus 1 = 20, which replaces a
    // design width of 17.
    const auto caracteres = [&](int desenho, std::initializer_list<QString> maiores) {
        int largura = desenho;
        for (const QString &texto : maiores)
            largura = std::max(largura, (medida.horizontalAdvance(texto) + zero - 1) / zero + 1);
        return largura;
    };
    const QString cnpj = QStringLiteral("99.999.999/9999-99");
    struct Coluna {
        QString campo;
        int largura;
        QString titulo;
        QString resto;
    };
    QList<Coluna> colunas;
    if (!selBeneficiario_)
        colunas << Coluna{QStringLiteral("TRIB_TRIBU"), caracteres(6, {QStringLiteral("9999")}), QStringLiteral("Código"), {}};
    colunas << Coluna{QStringLiteral("CPF_CNPJ"), caracteres(17, {cnpj}), QStringLiteral("CPF/CNPJ"), QStringLiteral("\tT")}
            << Coluna{QStringLiteral("NM_NM_EMPR"), larguraNome, QStringLiteral("Nome/Nome empresarial"), {}};
    if (!selBeneficiario_)
        colunas << Coluna{QStringLiteral("NI_FONTE"), caracteres(22, {cnpj, QString(20, QLatin1Char('9'))}), fonte, {}};
    if (todos && !selBeneficiario_)
        colunas << Coluna{QStringLiteral("ORIGEM"), caracteres(10, {OrigemPesquisa(1, 2), OrigemPesquisa(1, 1)}),
                          QStringLiteral("Origem"), {}};
    const auto linhas = [&] {
        QStringList texto;
        for (const Coluna &c : colunas)
            texto << c.campo + QStringLiteral("\t%1\t").arg(c.largura) + c.titulo + c.resto;
        return texto;
    };
    grade->SetSelected(linhas());
    // The name gives the other columns the room they need in a narrow
    // window, so that no column leaves the view (a long name trails off).
    const qsizetype nome = std::find_if(colunas.cbegin(), colunas.cend(),
                                        [](const Coluna &c) { return c.campo == QLatin1String("NM_NM_EMPR"); })
                           - colunas.cbegin();
    // The grid may have columns of its own before the listed ones, so the name is found by
    // counting from there. A negative result means that the grid does not hold all the listed
    // columns, and there is nothing to measure.
    const int primeira = grade->ColCount() - int(colunas.size());
    if (primeira < 0 || !grade->DataSource())
        return;
    int livre = grade->viewport()->width();
    for (int i = 0; i < grade->ColCount(); ++i) {
        livre -= grade->GridLineWidth();
        if (i != primeira + nome)
            livre -= grade->ColWidths(i);
    }
    // With 284 pixels left and a zero of 7, (284 - 4) / 7 gives 40 characters, so a name wished at
    // 60 shrinks to 40. It never goes below a third of the wish, here 20, even if the columns then
    // exceed the view.
    const int cabe = std::max(larguraNome / 3, (livre - 4) / zero);
    if (cabe < larguraNome) {
        colunas[nome].largura = cabe;
        grade->SetSelected(linhas());
    }
}

// TipoPesquisa and the selection mode have to be set before this call, since the columns, the code
// panel and the code list all depend on them. It can be called again for another declaration. The
// result table is not emptied here.
void TFrPesquisarZorv::Inicializa(TZorv *declaracao, TPosicionar posicionar, QWidget *host)
{
    ui->CbCriteriosCPFCNPJ->setCurrentIndex(0);
    const QString historico = AppPaths::join(DiretorioPrograma(), QStringLiteral("Zorv2014.ini"));
    for (TuxDBComboBox *combo : {ui->DbcbCPFCNPJ, ui->DbcbNome}) {
        // The file has to be named before the list is filled from it. The box is then left without
        // a current entry and without text, so an old search does not become a criterion by
        // itself.
        combo->HistoryList()->SetFileName(historico);
        combo->FillDropDownList();
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    declaracao_ = declaracao;
    posicionar_ = std::move(posicionar);
    host_ = host;
    AjustaColunas();
    AtivaPosicionar(selBeneficiario_);
    ui->PnCodigo->setVisible(!selBeneficiario_);
    CarregaCodigos();
    FrameEnter();
}

// Drops the references to the declaration, the callback and the host. After it a search or a
// positioning asked for does nothing until Inicializa runs again.
void TFrPesquisarZorv::Finaliza()
{
    declaracao_ = nullptr;
    posicionar_ = nullptr;
    host_ = nullptr;
}

void TFrPesquisarZorv::CarregaCodigos()
{
    // Without a declaration or without the common database the list is simply left empty. A
    // database error shows its message and keeps whatever rows were already read; in both cases
    // the controls are enabled again at the end.
    codigos_->DisableControls();
    codigos_->EmptyDataSet();
    if (declaracao_ && TColecao::BancoComum()) {
        try {
            fb::Dataset consulta;
            TColecaoCodigoRetencao colecao(nullptr, declaracao_->GetAnoCalendario(), false, QStringLiteral("A"),
                                           static_cast<quint8>(declaracao_->GetCodigoNatureza()));
            if (TipoPesquisa == 0 || TipoPesquisa == 1)
                colecao.ListaCodigos(*declaracao_, &consulta, TipoPesquisa, TipoPesquisa == 1 ? QStringLiteral("2") : QStringLiteral("1"));
            else
                colecao.ListaCodigosDistintos(*declaracao_, &consulta);
            QString anterior;
            for (; consulta.active() && !consulta.eof(); consulta.next()) {
                const QString codigo = consulta.field(QStringLiteral("COD_RETENCAO")).asString().trimmed();
                // Compares with the previous row only, so repeated codes are merged when they come
                // together: 0561, 0561, 0588 gives two entries, with the first description kept.
                if (codigo != anterior)
                    codigos_->AppendRecord({codigo, consulta.field(QStringLiteral("RESUMO")).asString().trimmed()});
                anterior = codigo;
            }
            consulta.close();
        } catch (const fb::Error &e) {
            TErro::ExibeMensagem(e.userMessage(QStringLiteral("Não foi possível abrir a consulta")), TErro::Erro);
        }
    }
    codigos_->First();
    codigos_->EnableControls();
}

// Restores the name criteria if their number changed and goes back to matching by the beginning of
// the name. The constructor and Inicializa both call it, so a criterion chosen earlier does not
// survive a new Inicializa.
void TFrPesquisarZorv::FrameEnter()
{
    if (ui->CbCriteriosNome->count() != kCriteriosNome.size()) {
        ui->CbCriteriosNome->clear();
        ui->CbCriteriosNome->addItems(kCriteriosNome);
    }
    ui->CbCriteriosNome->setCurrentIndex(1);
}

TCriteriosPesquisa TFrPesquisarZorv::Criterios() const
{
    TCriteriosPesquisa c;
    c.tipo = TipoPesquisa;
    c.selecao = selBeneficiario_;
    c.codigo = selBeneficiario_ ? QString() : ui->DblcCodRet->text().trimmed();
    c.numero = ui->DbcbCPFCNPJ->currentText();
    // A box with nothing chosen reports -1, which is read as criterion 0, the whole number; the
    // name's criterion below is treated alike.
    c.criterioNumero = std::max(0, ui->CbCriteriosCPFCNPJ->currentIndex());
    c.nome = ui->DbcbNome->currentText();
    c.criterioNome = std::max(0, ui->CbCriteriosNome->currentIndex());
    return c;
}

void TFrPesquisarZorv::LimpaResultado()
{
    resultado_->DisableControls();
    // The order is dropped together with the rows, so that the next search appends its rows with
    // no index active.
    resultado_->SetIndexName(QString());
    resultado_->EmptyDataSet();
    resultado_->EnableControls();
}

void TFrPesquisarZorv::ExecutarClick()
{
    if (!declaracao_)
        return;
    // Built before the old result is cleared: a wrong number ends the search here with the
    // previous rows still listed and Posicionar unchanged.
    const TConsultaPesquisa consulta = MontaConsultaPesquisa(Criterios());
    LimpaResultado();
    AtivaPosicionar(false);
    // What was typed is remembered for the next searches.
    for (TuxDBComboBox *combo : {ui->DbcbCPFCNPJ, ui->DbcbNome})
        if (const QString texto = combo->currentText().trimmed(); !texto.isEmpty())
            combo->AddHistoryItem(texto, true);
    fb::Database *banco = TColecao::BancoDeclaracao();
    if (!banco)
        return;
    WaitCursor espera;
    // Reads what other transactions have committed and, with nowait, reports a lock conflict at
    // once instead of holding up the window.
    fb::Transaction transacao(banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    fb::Dataset query(banco, &transacao);
    query.setSql(consulta.Sql());
    for (const auto &[nome, valor] : consulta.parametros)
        query.setParam(nome, valor);
    // The search reads in a transaction of its own: the engine refusing it
    // is the search's failure, never the declaration's (which would keep it
    // from being stored and closed).
    try {
        // The list is already empty and Posicionar off at this point, so a failure only has to
        // show its message and return.
        query.open();
    } catch (const fb::Error &e) {
        qWarning().noquote() << "pesquisa recusada pelo banco:" << e.text();
        // A value typed longer than the column it is compared with (a name
        // past 150 letters, a number past a CNPJ's digits) matches no row.
        if (e.isValueTooLong())
            CaixaMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
        else
            TErro::ExibeMensagem(QStringLiteral("Não foi possível fazer a pesquisa. Confira os critérios informados e "
                                                "tente novamente."),
                                 TErro::Erro);
        return;
    }
    resultado_->DisableControls();
    int linha = 0;
    for (; !query.eof(); query.next()) {
        // A null column becomes an empty text, and toInt turns that into 0, so a missing source or
        // kind ends as 0 and not as an error.
        const auto texto = [&query](const char *campo) {
            const fb::Value &v = query.field(QString::fromLatin1(campo));
            return v.isNull() ? QString() : v.asString().trimmed();
        };
        const int fonte = texto("E_FONTE_DK").toInt();
        const int tipo = texto("IN_TIPO").toInt();
        const QString fontePagadora = texto("FONTE");
        // For kind 0 the source is a CPF or CNPJ and is shown formatted; for the other kinds it is
        // shown just as read. The unformatted value goes last in the row and serves the sort by
        // source.
        resultado_->AppendRecord({++linha, texto("TRIB_TRIBU"), TNiContribuinte::ComDVFormatado(texto("NR_PF_PJ")), texto("NM_NM_EMPR"),
                                  tipo == 0 ? TNiContribuinte::ComDVFormatado(fontePagadora) : fontePagadora, OrigemPesquisa(fonte, tipo), fonte,
                                  texto("ZORV_ITEM_DK").toInt(), texto("IN_PF_PJ"), texto("NR_PF_PJ"), tipo, fontePagadora});
    }
    query.close();
    if (transacao.active())
        transacao.end();
    resultado_->First();
    resultado_->EnableControls();
    if (linha == 0) {
        CaixaMensagem(TErro::FormataMensagem(292, QString()), TErro::Aviso);
        AtivaPosicionar(false);
        return;
    }
    AtivaPosicionar(true);
    // Puts the new rows in order of code from the start. In the selection mode the code, source
    // and kind are the same constants in all rows, so the index falls through to the kind of
    // person and the number.
    DbgZorvItemTitleButtonClick(QStringLiteral("TRIB_TRIBU"));
}

void TFrPesquisarZorv::DbgZorvItemTitleButtonClick(const QString &campo)
{
    QString campos;
    const QString indice = IndicePesquisa(campo, &campos);
    if (indice.isEmpty())
        return;
    WaitCursor espera;
    bool existe = false;
    // An index is created the first time its column is clicked and found by name afterwards, so
    // AddIndex is not called twice for one name. Columns unknown to IndicePesquisa have already
    // left above without changing the order.
    for (const TIndexDef &def : resultado_->IndexDefs())
        existe = existe || def.Name == indice;
    if (!existe)
        resultado_->AddIndex(indice, campos, ixCaseInsensitive | ixNonMaintained);
    resultado_->SetIndexName(indice);
    resultado_->First();
}

void TFrPesquisarZorv::TbLimparClick()
{
    // The list's value and the text shown are cleared separately, because Criterios reads the
    // text. The two criteria boxes keep their choice.
    ui->DblcCodRet->SetLookupValue(QString());
    ui->DblcCodRet->setText(QString());
    ui->DbcbCPFCNPJ->setEditText(QString());
    ui->DbcbNome->setEditText(QString());
    LimpaResultado();
    AtivaPosicionar(false);
}

bool TFrPesquisarZorv::PosicionarAtivo() const
{
    // isVisibleTo asks whether the button would show if this frame did, so the answer does not
    // depend on the frame's window being on screen, as isVisible would.
    return ui->TbLocalizar->isEnabled() && ui->TbLocalizar->isVisibleTo(this);
}

void TFrPesquisarZorv::AtivaPosicionar(bool ativo)
{
    ui->Panel6->setEnabled(true);
    ui->TbLocalizar->setEnabled(ativo);
    ui->TbLocalizar->setVisible(ativo);
    ui->TbLocalizarInativo->setVisible(!ativo);
}

void TFrPesquisarZorv::TbLocalizarClick()
{
    if (!PosicionarAtivo() || selBeneficiario_ || !posicionar_ || resultado_->IsEmpty())
        return;
    WaitCursor espera;
    // The callback may move the focus to the screen it positions, so the widget that had it is
    // remembered and gets it back at the end if it can still take it.
    QWidget *ativo = window() ? window()->focusWidget() : nullptr;
    const int fonte = resultado_->FieldByName(QStringLiteral("E_FONTE_DK"))->AsInteger();
    const int tipo = resultado_->FieldByName(QStringLiteral("IN_TIPO"))->AsInteger();
    const QString item = resultado_->FieldByName(QStringLiteral("ZORV_ITEM_DK"))->AsString();
    const QString chaveFonte = QString::number(fonte);
    // Copies: the callback may change the result's current row.
    const TPosicionar posicionar = posicionar_;
    // Goes to the source first, with location 0, and then to the exact record in a second call.
    posicionar(chaveFonte, CpfCnpjSelecionado(), 0);
    if (fonte > 0) {
        const quint8 local = LocalPesquisa(fonte, tipo);
        // Accumulated-income items are found by their own key with field -1; the others by source
        // key with the item as field. Item 7 of source 1, kind 2, gives ("7", "-1", 58); the same
        // item of source 3, kind 0, gives ("3", "7", 30).
        if (local == 57 || local == 58)
            posicionar(item, QStringLiteral("-1"), local);
        else
            posicionar(chaveFonte, item, local);
    }
    if (ativo && ativo->isVisible() && ativo->isEnabled())
        ativo->setFocus(Qt::OtherFocusReason);
}

// Returns the number as shown, mask included. It is empty both before the table is open and when
// the search found nothing.
QString TFrPesquisarZorv::CpfCnpjSelecionado() const
{
    if (!resultado_->Active() || resultado_->IsEmpty())
        return QString();
    return resultado_->FieldByName(QStringLiteral("CPF_CNPJ"))->AsString();
}

// Serves several widgets at once, so each rule first tests which object sent the event. Returning
// true swallows a key; resize and focus events are acted on and still passed along.
bool TFrPesquisarZorv::eventFilter(QObject *objeto, QEvent *evento)
{
    // The columns share the list's width anew when the window changes it.
    if (objeto == ui->DbgZorvItem->viewport() && evento->type() == QEvent::Resize
        && static_cast<QResizeEvent *>(evento)->oldSize().width() != static_cast<QResizeEvent *>(evento)->size().width())
        AjustaColunas();
    const bool numero = objeto == ui->DbcbCPFCNPJ || objeto == ui->DbcbCPFCNPJ->lineEdit();
    // The number is typed without its mask and shown with it once whole.
    if (numero && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        // Entering the box strips the mask; leaving it formats a text of 11 or 14 characters, the
        // lengths of a whole CPF and CNPJ. A partial number stays as typed, and the box is written
        // only if the text really changed.
        QString texto = ui->DbcbCPFCNPJ->currentText();
        if (evento->type() == QEvent::FocusIn)
            TNi::RemoveMascara(texto);
        else if (texto.size() == 11 || texto.size() == 14)
            TNiContribuinte::FormataNi(texto);
        if (texto != ui->DbcbCPFCNPJ->currentText())
            ui->DbcbCPFCNPJ->setEditText(texto);
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    bool tratado = true;
    // Combinations with Ctrl are settled entirely here: H clears, J searches, K positions, and the
    // rest go on to the widget without meeting the Enter and digit rules below.
    if (tecla->modifiers() & Qt::ControlModifier) {
        switch (tecla->key()) {
        case Qt::Key_H: Protegido([this] { TbLimparClick(); }); break;
        case Qt::Key_J: Protegido([this] { ExecutarClick(); }); break;
        case Qt::Key_K: Protegido([this] { TbLocalizarClick(); }); break;
        default: tratado = false; break;
        }
        if (tratado)
            return true;
        return QWidget::eventFilter(objeto, evento);
    }
    // Enter searches from the criteria (the list's own goes to its line).
    // Enter in the open code list chooses its row; the next Enter searches.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && objeto != ui->DbgZorvItem
        && !(objeto == ui->DblcCodRet && ui->DblcCodRet->IsDroppedDown())) {
        // Guarded because a refused number raises its message from inside the search. The key is
        // swallowed, so the box does not act on the same Enter.
        Protegido([this] { ExecutarClick(); });
        return true;
    }
    // The number boxes take digits and the editing keys only.
    if (numero && !tecla->text().isEmpty() && tecla->text().at(0).isPrint() && !tecla->text().at(0).isDigit())
        return true;
    return QWidget::eventFilter(objeto, evento);
}
