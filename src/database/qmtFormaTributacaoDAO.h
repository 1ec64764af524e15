#pragma once
// Forms of taxation of payments abroad.
#include <QString>
#include <memory>
#include <vector>

#include "database/qmtDAO.h"
#include "database/qmtFormaTributacao.h"

class TqmtFormaTributacaoDAO : public TqmtDAO {
public:
    using TLista = std::vector<std::unique_ptr<TqmtFormaTributacao>>;
    TLista Lista();
    // Whether the form (template's table, read once per run) allows the tax
    // withheld: an empty tax reads as zero; a blank or unknown form, a
    // negative or unreadable tax are refused.
    static bool ValidaNoModelo(const QString &codigo, const QString &impostoRetido);
};

// The amount "0" + text with decimal comma (an empty text is zero); false
// when it cannot be read.
bool LeValorRemessa(const QString &texto, qint64 &valor);
