/*
 * Builds the list of natures from a constant table and finds them by code. The constructor copies
 * every row into its own heap object, and the row's position becomes its code, so rows must not be
 * moved or removed.
 */
#include "model/NaturezaDeclarante.h"

namespace {

// The flags are filled by position, so a new one must be added at the same place in every row.
struct Linha {
    const char16_t *descricao;
    bool notarial, planoSaude, fundoClube, depositario, remessa, socioOstensivo, copa;
};

// Code order, 0 to 9.
const Linha tabela[] = {
    {u"Pessoa jurídica de direito privado", false, true, true, true, true, true, true},
    {u"Órgãos, autarquias e fundações da administração pública federal", false, true, false, false, true, false, false},
    {u"Órgãos, autarquias e fundações da administração pública estadual, municipal ou do distrito federal", false, true,
     false, false, true, false, false},
    {u"Empresa pública ou sociedade de economia mista federal", false, true, true, true, true, false, false},
    {u"Empresa pública ou sociedade de economia mista estadual, municipal ou do distrito federal", false, true, true,
     true, true, false, false},
    {u"", false, false, false, false, false, false, false},
    {u"", false, false, false, false, false, false, false},
    {u"", false, false, false, false, false, false, false},
    {u"Entidade com alteração de natureza jurídica (uso restrito)", false, true, true, true, true, true, true},
    {u"Pessoa Física", true, true, false, false, true, false, false},
};

} // namespace

TNaturezas::TNaturezas()
{
    quint8 codigo = 0;
    for (const Linha &l : tabela) {
        auto n = std::make_unique<TNatureza>();
        // The blank rows 5 to 7 count too; without them the row meant for code 8, NaturezaInicial,
        // would get 5.
        n->SetCodigo(codigo++);
        n->SetDescricao(QString::fromUtf16(l.descricao));
        n->PermiteServicoNotarial = l.notarial;
        n->PermitePlanoSaude = l.planoSaude;
        n->PermiteFundoClube = l.fundoClube;
        n->PermiteDepositario = l.depositario;
        n->PermiteRemessa = l.remessa;
        n->PermiteSocioOstensivo = l.socioOstensivo;
        n->PermiteCopa = l.copa;
        lista_.push_back(std::move(n));
    }
}

// Codes 5 to 7 return an entry with an empty description; nullptr comes back for codes outside 0
// to 9.
TNatureza *TNaturezas::Busca(int codigo) const
{
    for (const auto &n : lista_)
        if (n->Codigo() == codigo)
            return n.get();
    return nullptr;
}
