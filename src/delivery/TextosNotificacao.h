#pragma once
// The texts of the printed receipt's notice of assessment and summons: the
// legal paragraphs of the notice by its kind, with the amount and the year
// put in where they belong, and the fixed texts of the summons page; also
// the names the receipt's headers print.
#include <QChar>
#include <QString>
#include <QStringList>

namespace textosnotificacao {

// The declaration's full title, as the receipt's headers print it (in
// capitals there) and, with two blanks between its words, the notice's first
// paragraph; the shorter wording is that of an incorrect declaration's notice.
QString TituloDeclaracao();
QString TituloCurto();
QString NomeMinisterio();
QString NomeAgenteReceptor();
QString EnderecoNorvalia();

// The title with two blanks between its words.
QString TituloEspacado();

// The paragraphs of the notice of kind `tipo` (one memo line each), with
// `valor` ("R$ " and the fine, as the notice shows it) and `ano` (the
// calendar year). Kinds "4", "0", "9" and any character that is not a known
// kind have none.
QStringList Paragrafos(QChar tipo, const QString &valor, const QString &ano);

// The summons page: its facts and legal basis, one memo line each, and the
// summons line.
QStringList FatosIntimacao();
QString TextoIntimacao();

} // namespace textosnotificacao
