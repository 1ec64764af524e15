#include "database/CargaItens.h"

#include <QStringList>

#include "database/LinhaItem.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbStoredProc.h"

namespace {

// The inputs of the item procedure that are columns of ZORV_ITENS: from the
// source key to the last named column, the monthly values among them, all
// but the beneficiary's name (which belongs to the registry).
bool EhColuna(int entrada)
{
    return entrada >= EntradaItem::E_FONTE_DK && entrada != EntradaItem::NM_NM_EMPR;
}

} // namespace

TCargaItens::TCargaItens(fb::Database *banco, fb::Transaction *transacao, bool agrupa)
    : banco_(banco), transacao_(transacao), agrupa_(agrupa),
      beneficiario_(std::make_unique<fb::Statement>(banco, transacao)),
      insere_(std::make_unique<fb::Statement>(banco, transacao)),
      chaves_(std::make_unique<fb::Statement>(banco, transacao))
{
    beneficiario_->setSql(QStringLiteral("EXECUTE PROCEDURE GRAVA_BENEFICIARIO(?, ?, ?)"));
    beneficiario_->prepare();
    QStringList colunas{QStringLiteral("ZORV_ITEM_DK")};
    QStringList lugares{QStringLiteral("?")};
    for (int e = 0; e < EntradaItem::Colunas; ++e)
        if (EhColuna(e)) {
            colunas << QLatin1String(EntradaItem::Nomes[e]);
            lugares << QStringLiteral("?");
        }
    insere_->setSql(QStringLiteral("INSERT INTO ZORV_ITENS (") + colunas.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + lugares.join(QStringLiteral(", ")) + u')');
    insere_->prepare();
    chaves_->setSql(QStringLiteral("SELECT GEN_ID(GEN_ZORV_ITENS, %1) FROM RDB$DATABASE").arg(BlocoChaves));
    chaves_->prepare();
    if (agrupa_) {
        grupo_ = Bloco(Grupo);
        pendentes_.reserve(Grupo);
    }
}

TCargaItens::~TCargaItens() = default;

std::unique_ptr<fb::Statement> TCargaItens::Bloco(int quantidade)
{
    // One block of `quantidade` registry calls; its inputs are named without
    // a colon in the body, so that only the "?" places are parameters.
    QStringList entradas, chamadas;
    for (int i = 0; i < quantidade; ++i) {
        entradas << QStringLiteral("T%1 VARCHAR(1) = ?, N%1 VARCHAR(12) = ?, M%1 VARCHAR(150) = ?").arg(i);
        chamadas << QStringLiteral("EXECUTE PROCEDURE GRAVA_BENEFICIARIO(T%1, N%1, M%1);").arg(i);
    }
    auto s = std::make_unique<fb::Statement>(banco_, transacao_);
    s->setSql(QStringLiteral("EXECUTE BLOCK (") + entradas.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ")
              + chamadas.join(QLatin1Char(' ')) + QStringLiteral(" END"));
    s->prepare();
    return s;
}

int TCargaItens::Insere(const fb::StoredProc &item)
{
    if (proximaChave_ > ultimaChave_) {
        // Keys come from the generator a block at a time; what a block leaves
        // unused is a gap, as a rolled-back item leaves one.
        chaves_->open();
        ultimaChave_ = chaves_->field(0).asInt();
        chaves_->close();
        proximaChave_ = ultimaChave_ - BlocoChaves + 1;
    }
    const int chave = proximaChave_;
    insere_->setParam(0, chave);
    int lugar = 1;
    for (int e = 0; e < EntradaItem::Colunas; ++e)
        if (EhColuna(e))
            insere_->setParam(lugar++, item.param(e));
    std::array<fb::Value, 3> beneficiario{item.param(EntradaItem::E_IN_PF_PJ), item.param(EntradaItem::E_NR_PF_PJ),
                                          item.param(EntradaItem::NM_NM_EMPR)};
    if (!agrupa_) {
        for (int i = 0; i < 3; ++i)
            beneficiario_->setParam(i, beneficiario[size_t(i)]);
        beneficiario_->execute();
    }
    insere_->execute();
    ++proximaChave_;
    if (agrupa_) {
        pendentes_.push_back(std::move(beneficiario));
        if (int(pendentes_.size()) >= Grupo)
            Descarrega();
    }
    return chave;
}

void TCargaItens::InsereValores(const fb::StoredProc &valores, const QString &tabela)
{
    // The procedure's inputs: the item's key, the table's columns in order,
    // then ACAO and EXCLUIR.
    const QStringList entradas = valores.inputNames();
    const int colunas = int(entradas.size()) - 2;
    std::shared_ptr<fb::Statement> &s = valores_[tabela];
    if (!s) {
        QStringList lugares;
        for (int i = 0; i < colunas; ++i)
            lugares << QStringLiteral("?");
        auto novo = std::make_shared<fb::Statement>(banco_, transacao_);
        novo->setSql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (")
                     + entradas.mid(0, colunas).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + lugares.join(QStringLiteral(", ")) + u')');
        novo->prepare();
        s = novo;
    }
    for (int i = 0; i < colunas; ++i)
        s->setParam(i, valores.param(i));
    s->execute();
}

void TCargaItens::Descarrega()
{
    if (pendentes_.empty())
        return;
    const int n = int(pendentes_.size());
    std::unique_ptr<fb::Statement> resto;
    fb::Statement *s = grupo_.get();
    if (n != Grupo) {
        resto = Bloco(n);
        s = resto.get();
    }
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            s->setParam(i * 3 + c, pendentes_[size_t(i)][size_t(c)]);
    s->execute();
    pendentes_.clear();
}
