#pragma once
// The modulo-11 check digits shared by the CPF, the CNPJ and the receipt number.
#include <QString>

namespace dv {

// Two check digits of a number of `tamanho` digits: digits weighted from the
// right with 2, 3, ... up to `pesoMaximo`, then 2 again; 11 minus the
// remainder of the sum by 11, or 0 for remainders 0 and 1; the second digit
// over the number with the first appended. Empty for a text of another length
// or with a character that is not a digit.
QString Calcula(const QString &texto, int tamanho, int pesoMaximo);

bool SoDigitos(const QString &texto);

} // namespace dv
