#pragma once
// The filter texts of the health-plan searches over the screen's lists: each
// box that holds text gives one comparison with what was typed followed by
// "*" (every value that begins so), joined with " and ".
#include <QString>

// The text between single quotes, its quotes doubled.
QString TextoFiltro(const QString &texto);

// CNPJ (compared with the number without check digits), ANS registration (six
// digits compared with the masked registration) and name.
QString MontaFiltroOperadora(const QString &cnpj, const QString &registroAns, const QString &nome);
QString MontaFiltroTitular(const QString &cpf, const QString &nome);
