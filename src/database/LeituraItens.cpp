/*
 * Hands out a source's items one at a time over a reading collection in sequential mode; whether a
 * row was loaded is judged from the forward cursor's state after each step.
 */
#include "database/LeituraItens.h"

#include "database/IBColecaoZorvItem.h"
#include "model/ZorvItem.h"
#include "platform/fb/FbStatement.h"

TLeituraItens::TLeituraItens(TZorv *declaracao, TZorvAnexo *fonte, quint8 ordem)
    : colecao_(TColecaoZorvItem::CreateLeitura(declaracao, fonte))
{
    if (FalhaBancoDeclaracao) {
        colecao_.reset();
        return;
    }
    colecao_->SetOrdem(ordem);
    colecao_->SetLeituraSequencial(true);
}

TLeituraItens::~TLeituraItens() = default;

bool TLeituraItens::Primeiro(TZorvItem &item)
{
    if (!colecao_)
        return false;
    // The answer is dropped because it says whether the source is empty, not whether a row was
    // loaded.
    colecao_->CarregaPrimeiro(item);
    return NaLinha();
}

bool TLeituraItens::Proximo(TZorvItem &item)
{
    if (!NaLinha())
        return false;
    colecao_->CarregaProximo(item);
    return NaLinha();
}

int TLeituraItens::Total()
{
    return colecao_ ? colecao_->TotalItens() : 0;
}

bool TLeituraItens::NaLinha() const
{
    const fb::Statement *c = colecao_ ? colecao_->ConsultaSequencial.get() : nullptr;
    return c && c->cursorOpen() && !c->eof();
}
