/*
 * Supplies the fixed Portuguese wording of a printed notice: titles, sender names, the paragraphs
 * of a fine, and the facts and demand of a summons. The functions keep no state and need no order
 * of calls; each returns a new value. Paragrafos does the only selection, by a one-character kind,
 * and weaves the caller's amount and year into the text. The titles reach its paragraphs with
 * their blanks doubled, and FatosIntimacao takes its web address from EnderecoNorvalia.
 * Percentages, minimum fines and deadlines are wording only: nothing here calculates them or
 * compares them with the amount passed in.
 */
#include "delivery/TextosNotificacao.h"

// The texts are printed exactly as they stand: the double and triple blanks
// space the words of the justified lines of the printed notice.

namespace textosnotificacao {

// Keep single blanks between the words: TituloEspacado cuts the title at each blank, so a doubled
// blank here would come out as four in the paragraphs. The accented literals become UTF-16 at
// compile time, so the file must stay in the encoding the compiler expects.
QString TituloDeclaracao() { return QStringLiteral("Declaração Anual de Retenções na Fonte"); }
// Paragrafos widens this title itself, for kind '8'; as with the full title, the words must be
// parted by single blanks.
QString TituloCurto() { return QStringLiteral("Declaração de Retenções na Fonte"); }
QString NomeMinisterio() { return QStringLiteral("MINISTÉRIO DAS FINANÇAS"); }
QString NomeAgenteReceptor() { return QStringLiteral("SERVIÇO DE RECEPÇÃO DA NORVALIA"); }
// Also ends up inside the facts of a summons, where FatosIntimacao appends the menu path to it; a
// change here alters that line too.
QString EnderecoNorvalia() { return QStringLiteral("www.norvalia.gov.nv"); }

// Gives the full title with two blanks between words, to match the wide spacing of the paragraphs
// it is set into. The six words have five gaps, so the result is five characters longer than
// TituloDeclaracao.
QString TituloEspacado()
{
    // split keeps empty parts by default, so each blank in the title is a cut and turns into
    // exactly two blanks on joining.
    return TituloDeclaracao().split(u' ').join(QStringLiteral("  "));
}

// Returns the paragraphs of a fine notice in printing order: the rule broken, the demand for
// payment, the right to contest, the reduction for paying early. Kind '8' has one more, after the
// first. The kind is the digit as a character, so '1' matches but a QChar of value 1 does not. The
// amount and the year go in exactly as received; the text before the amount has no currency sign,
// so the caller's text must bring it.
QStringList Paragrafos(QChar tipo, const QString &valor, const QString &ano)
{
    const QString titulo = TituloEspacado();
    // The short title is widened in the same way as the full one, but only kind '8' uses it.
    const QString tituloCurto = TituloCurto().split(u' ').join(QStringLiteral("  "));
    QStringList p;
    // A QChar is no integer type, so the switch works on its UTF-16 code, which the u'' labels
    // match.
    switch (tipo.unicode()) {
    // Kinds '1' and '5' share the late-delivery notice for a declaration handed in spontaneously;
    // its demand mentions a fine halved for that reason. They yield four paragraphs.
    case u'1': case u'5':
        p << QStringLiteral("A  entrega  da  ") +
             titulo +
             QStringLiteral(" (Zorv)  fora do prazo fixado na legislação  enseja  a  aplicação  de  multa correspondente a 2% (dois por cento) sobre  o  montante do Imposto sobre a Renda e Contribuições retidos na  fonte  informado na Zorv,  por  mês-calendário  ou fração,  respeitados  o  percentual máximo de 20% e o valor mínimo de R$ 200,00,  no  caso  de  pessoa  física  ou  de  pessoa  jurídica optante pelo  Regime Especial Unificado de Arrecadação de Tributos e Contribuições devidos pelas Microempresas  e  Empresas  de  Pequeno Porte - Simples Nacional e R$ 500,00,  para os demais casos.");
        // The pieces are joined without separators, so the blanks at their edges count: one ends
        // in "dezembro " and the next starts with " de", which gives the two blanks of the
        // justified line. With valor "R$ 500,00" and ano "2010" the text reads "a importância de
        // R$ 500,00,  correspondente à multa por atraso na entrega da Zorv do ano-calendário  de
        // 2010, com base".
        p << QStringLiteral("Fica o contribuinte acima identificado notificado  a  recolher, no  prazo  de trinta  dias,  contado da  ciência  desta notificação, a importância de ") +
             valor +
             QStringLiteral(",  correspondente ") +
             QStringLiteral("à multa por atraso na entrega da Zorv do ano-calendário  de ") +
             ano +
             QStringLiteral(", com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da Lei nº 11.051, de ") +
             QStringLiteral("29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto  nº ") +
             QStringLiteral("70.235, de 6 de março de 1972, com as alterações  dadas  pelos  art. 1º da  Lei nº 8.748,  de  9 de dezembro de 1993,  art. 67  da  Lei nº 9.532,  de 10  de dezembro ") +
             QStringLiteral(" de  1997,  art. 113 da Lei n° 11.196, de 21 de novembro de 2005 e art. 25 da lei nº 11.941, de 27 de maio de 2009, art. 4º, inciso II, § 3º, art. 6º, inciso II, da Portaria WQT nº 259,  de 13 de março de ") +
             QStringLiteral("2006 com redação dada pela Portaria VRQ nº 574, de 10 de fevereiro de 2009. A multa foi lançada com redução de cinqüenta por cento em virtude da entrega espontânea, exceto ") +
             QStringLiteral("no caso da multa lançada ter sido a multa mínima.");
        // The wording of this paragraph is the same for the three late-delivery groups, but the
        // blanks are placed differently from those of kinds '2' and '3'. A change of law or
        // deadline must be made in each group, and again in the variant of kind '8'.
        p << QStringLiteral("Caso  o  contribuinte  não  concorde  com  o  presente  lançamento,   poderá  impugná-lo  no  prazo  de  trinta  dias,  contado  da  ciência desta notificação, em petição dirigida  à  Delegacia da Norvalia  do  Brasil de Julgamento, protocolizada  na  Unidade  da  Secretaria da Norvalia do Brasil de sua jurisdição (arts. 14  a  16  do Decreto  nº 70.235, de 1972,  com  as  alterações  dadas  pelos  art. 1º  da Lei  nº 8.748, de 1993, art. 67 da Lei  nº 9.532, de 1997 e art. 113 da Lei n° 11.196, de 21 de novembro de 2005).");
        p << QStringLiteral("Até  o  vencimento  desta  notificação,  será concedida redução de 50% para pagamento à  vista  e  40% para  os  pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º da Lei  nº  8.218, de 29 de agosto de 1991, com redação dada pela Lei nº 11.941, de 27 de maio de 2009).");
        break;
    // Kinds '2' and '6' are for a late delivery made within the deadline of a summons: the demand
    // speaks of a reduction of twenty-five per cent instead of fifty.
    case u'2': case u'6':
        // Differs from the first paragraph of the other late-delivery groups only in its blanks,
        // here three after "Empresas". Sharing one string between the groups would therefore shift
        // the printed spacing.
        p << QStringLiteral("A  entrega  da  ") +
             titulo +
             QStringLiteral(" (Zorv)  fora do prazo fixado na legislação  enseja  a  aplicação  de  multa correspondente a 2% (dois por cento) sobre  o  montante do Imposto sobre a Renda e Contribuições retidos na  fonte  informado na Zorv,  por  mês-calendário  ou fração,  respeitados  o  percentual máximo de 20% e o valor mínimo de R$ 200,00,  no  caso  de  pessoa  física  ou  de  pessoa  jurídica optante pelo  Regime Especial Unificado de Arrecadação de Tributos e Contribuições devidos pelas Microempresas  e  Empresas   de  Pequeno Porte - Simples Nacional e R$ 500,00,  para os demais casos.");
        p << QStringLiteral("Fica o contribuinte acima identificado  notificado a  recolher,  no prazo de  trinta  dias,  contado  da  ciência  desta  notificação, a importância de ") +
             valor +
             QStringLiteral(",  correspondente  à  multa  por  atraso  na entrega da ") +
             QStringLiteral("Zorv do ano-calendário  de ") +
             ano +
             QStringLiteral(", com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da Lei nº 11.051, de ") +
             QStringLiteral("29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto  nº 70.235, de 6 de março de 1972, com as alterações  dadas pelos  ") +
             QStringLiteral("art. 1º da  Lei nº 8.748,  de 9 de  dezembro  de  1993,  art. 67  da  Lei nº 9.532,  de 10  de  dezembro de 1997,  e  art. 113 da Lei n° 11.196, de 21 de novembro  ") +
             QStringLiteral("de 2005 e art. 25 da lei nº 11.941, de 27 de maio de 2009, art. 4º, inciso II, § 3º, art. 6º, inciso II,  da Portaria WQT  nº 259, de 13 de março de 2006, com redação dada pela Portaria VRQ nº 574, de 10 de fevereiro de 2009.") +
             QStringLiteral(" A  multa  foi lançada  com redução  de vinte  e cinco por cento em virtude da entrega dentro do prazo fixado em intimação, exceto no caso da ") +
             QStringLiteral("multa lançada ter sido a multa mínima.");
        p << QStringLiteral("Caso  o  contribuinte  não  concorde  com  o  presente lançamento,  poderá  impugná-lo  no  prazo  de  trinta  dias,  contado da ciência  desta  notificação, em  petição  dirigida  à  Delegacia da Norvalia do Brasil de Julgamento, protocolizada na Unidade da Secretaria da Norvalia do Brasil de sua jurisdição (arts. 14 a 16 do Decreto nº  70.235, de 1972, com as alterações dadas pelos art. 1º  da Lei  nº  8.748, de 1993, art. 67 da Lei nº 9.532, de 1997 e art. 113 da Lei n° 11.196, de 21 de novembro de 2005).");
        p << QStringLiteral("Até o vencimento desta notificação, será concedida redução de 50% para pagamento à vista e 40% para os  pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º da Lei  nº  8.218, de 29 de agosto de 1991, com redação dada pela Lei nº 11.941, de 27 de maio de 2009).");
        break;
    // Kinds '3' and '7' get the late-delivery notice whose demand ends at the legal basis, with no
    // sentence on a reduced fine. The 50% and 40% of the last paragraph still appear: they concern
    // early payment or instalments, not how the fine was set.
    case u'3': case u'7':
        p << QStringLiteral("A  entrega  da  ") +
             titulo +
             QStringLiteral(" (Zorv)  fora do prazo fixado na legislação  enseja  a  aplicação  de  multa correspondente a 2% (dois por cento) sobre  o  montante do Imposto sobre a Renda e Contribuições retidos na  fonte  informado na Zorv,  por  mês-calendário  ou fração,  respeitados  o  percentual máximo de 20% e o valor mínimo de R$ 200,00,  no  caso  de  pessoa  física  ou  de  pessoa  jurídica optante pelo  Regime Especial Unificado de Arrecadação de Tributos e Contribuições devidos pelas Microempresas  e  Empresas  de   Pequeno Porte - Simples Nacional e R$ 500,00,  para os demais casos.");
        p << QStringLiteral("Fica o contribuinte acima identificado notificado a  recolher,  no prazo de  trinta  dias,  contado  da  ciência  desta  notificação, a importância de ") +
             valor +
             QStringLiteral(",  correspondente  à  multa  por  atraso  na entrega da ") +
             QStringLiteral("Zorv do ano-calendário  de ") +
             ano +
             QStringLiteral(", com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da Lei nº 11.051, de ") +
             QStringLiteral("29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto  nº 70.235, de 6 de março de 1972, com as alterações  dadas pelos  ") +
             QStringLiteral("art. 1º da  Lei nº 8.748,  de 9 de  dezembro  de  1993,  art. 67  da  Lei nº 9.532,  de 10  de  dezembro de 1997,  e  art. 113 da Lei n° 11.196, de 21 de novembro  ") +
             QStringLiteral("de 2005 e art. 25 da lei nº 11.941, de 27 de maio de 2009, art. 4º, inciso II, § 3º, art. 6º, inciso II,  da Portaria WQT  nº 259, de 13 de março de 2006, com redação dada pela Portaria VRQ nº 574, de 10 de fevereiro de 2009.");
        p << QStringLiteral("Caso  o  contribuinte  não  concorde  com  o  presente lançamento,  poderá  impugná-lo  no  prazo  de  trinta  dias,  contado da ciência  desta  notificação, em  petição  dirigida  à  Delegacia da Norvalia do Brasil de Julgamento, protocolizada na Unidade da Secretaria da Norvalia do Brasil de sua jurisdição (arts. 14 a 16 do Decreto nº  70.235, de 1972, com as alterações dadas pelos art. 1º  da Lei  nº  8.748, de 1993, art. 67 da Lei nº 9.532, de 1997 e art. 113 da Lei n° 11.196, de 21 de novembro de 2005).");
        p << QStringLiteral("Até o vencimento desta notificação, será concedida redução de 50% para pagamento à vista e 40% para os  pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º da Lei  nº  8.218, de 29 de agosto de 1991, com redação dada pela Lei nº 11.941, de 27 de maio de 2009).");
        break;
    // Kind '8' fines wrong or omitted information rather than lateness. It yields five paragraphs,
    // so the amount and the year stand in the third, not the second as in the other groups; code
    // that picks paragraphs by position must allow for this.
    case u'8':
        p << QStringLiteral("A  entrega  da  ") +
             tituloCurto +
             QStringLiteral(" (Zorv) com informações incorretas ou omitidas, enseja a aplicação  de  multa correspondente a R$ 20,00 (vinte reais) para cada grupo de 10 (dez) informações incorretas ou omitidas.");
        p << QStringLiteral("O   contribuinte  apresentou  uma  Zorv,  porém, sem   as  informações  completas  de  todos  os  beneficiários.   Após  o  prazo  estipulado  na Intimação, apresentou Zorv completando as informações omitidas.");
        // Here the legal basis comes before the demand, so the amount and the year fall near the
        // end, and a last piece supplies the full stop after the year.
        p << QStringLiteral("Fica  o contribuinte acima identificado, com base no artigo 7º da Lei nº 10.426, de 24 de abril de 2002, com as alterações dadas pelo art. 19 da  Lei nº 11.051,  de  29 de dezembro de 2004, e nos artigos 9º, caput, 11 e 23, caput, III e § 2º, III, do Decreto nº 70.235, de 6 de março de 1972, com  as alterações dadas pelos  art. 1º da Lei nº 8.748,  de 9 de dezembro de 1993, art. 67 da Lei nº 9.532,  de 10  de dezembro de 1997,  art. 113 da Lei nº 11.196, de 21 de novembro de 2005 e art. 25 da lei nº 11.941, de 27 de maio de 2009, art.4º, inciso II, § 3º, art. 6º, inciso II,  da  Portaria  WQT  nº 259, de 13 de  março de 2006 com redação dada pela Portaria VRQ nº 574, de 10 de fevereiro de 2009, e  nos  termos  da  Instrução  Normativa VRQ  nº 888,  de 19 de  novembro  de  2008,  notificado  a  recolher, no prazo de trinta dias,  contado  da ciência desta notificação, a importância de ") +
             valor +
             QStringLiteral(", correspondente  à  multa por omitir  ou  prestar informações incorretas na Zorv do  ano-calendário  de ") +
             ano +
             QStringLiteral(".");
        // Names the office of the taxpayer's fiscal domicile, where the late-delivery texts say
        // jurisdiction, so it cannot simply be replaced by theirs.
        p << QStringLiteral("Caso o contribuinte não concorde com o presente lançamento, poderá impugná-lo no prazo de trinta dias, contado da ciência desta notificação, em petição dirigida à Delegacia da Norvalia do Brasil de Julgamento, protocolizada na Unidade da Secretaria da Norvalia do Brasil de  seu  domicílio tributário  (arts. 14 a 16 do Decreto nº 70.235, de 1972, com as alterações dadas pelos art. 1º da Lei nº 8.748, de 1993, art. 67 da Lei nº 9.532, de 1997 e art. 113 da Lei nº 11.196, de 21 de novembro de 2005).");
        p << QStringLiteral("Até  o  vencimento desta notificação,  serão concedidas reduções  de  50%  para pagamento  à  vista e  40%  para  pedidos  de  parcelamento formalizados neste mesmo prazo (art. 6º da Lei nº 8.218, de 29 de agosto de 1991, com redação dada pela Lei nº 11.941, de 27 de maio de 2009).");
        break;
    default:
        // Kinds without paragraphs (a summons alone, or a kind the program
        // does not know): the facts memo stays empty.
        break;
    }
    // Holds four paragraphs for '1' to '3' and '5' to '7', five for '8', and none for '4' or any
    // other character, including a null QChar. Callers must check for an empty list before taking
    // a paragraph by index.
    return p;
}

// Returns the facts of a summons as thirteen entries in reading order: three paragraphs, the legal
// basis under its heading, then where to answer. The third speaks of a deadline set further below;
// the list gives no figure for it, while TextoIntimacao names ten days.
QStringList FatosIntimacao()
{
    // The three empty strings are entries in their own right: they part the groups and close the
    // list. Dropping one would run the groups together and move the positions of those after it.
    return {
        QStringLiteral("A  Zorv  apresentada referente ao ano-calendário de 2010  contém  uma  diferença   significativa  na   quantidade de beneficiários informados em relação à Zorv apresentada relativa ao ano-calendário de 2009."),
        QStringLiteral("Fica o contribuinte intimado a justificar as diferenças apontadas na presente Intimação, e, sendo o caso,  apresentar Zorv Retificadora."),
        QStringLiteral("Caso sejam verificadas outras divergências entre  as  informações corretas e as constantes da Zorv original apresentada para o período, deve ser apresentada  declaração  retificadora  no prazo abaixo estabelecido."),
        QString(),
        QStringLiteral("Base Legal: "),
        QStringLiteral("Art. 23, caput, III e § 2º, III, do Decreto nº 70.235, de 6 de março de 1972, com a redação dada pelo art. 113 da Lei nº 11.196, de 21 de novembro de 2005."),
        QStringLiteral("Art. 7º, caput, da Lei nº 10.426, de 24 de abril de 2002, com redação dada pela Lei nº 11.051, de 29 de dezembro de 2004."),
        QStringLiteral("Art. 4º, inciso II, § 3º, art. 6º, inciso II, da Portaria  WQT nº 259, de 13 de março de 2006."),
        QStringLiteral("Art. 2º, § 1º da Instrução Normativa WQT nº 197, de 10 de setembro de 2002."),
        QString(),
        QStringLiteral("Para justificar, acesse o endereço:"),
        EnderecoNorvalia() + QStringLiteral(" - Serviços/Extratos - Processamento Declarações/Zorv."),
        QString()};
}

// The demand of a summons. It refers the reader to item 4 for the irregularities, so the number
// must agree with the numbering of the printed form. Its ten days are separate from the thirty
// days that Paragrafos gives for a fine.
QString TextoIntimacao()
{
    return QStringLiteral("Fica o sujeito passivo acima identificado INTIMADO a sanar e/ou justificar a(s) irregularidade(s) apontada(s) no item 4, no prazo de 10 dias contados da ciência desta Intimação.");
}

} // namespace textosnotificacao
