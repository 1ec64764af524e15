#pragma once
// The windows the main window opens, for the shell's checks that go through
// each of them: its own dialogs, the new-declaration dialog, the backup,
// restore, alteration, import, delivery-file, transmission and report
// wizards, the pending-error window, the report preview and the windows of
// the entry screens.
#include <functional>

#include "delivery/gui/AssistGeracao.h"
#include "delivery/gui/AssistTransmissao.h"
#include "delivery/gui/FPendencias.h"
#include "entry/FCalculaResumo.h"
#include "entry/FPesquisar.h"
#include "entry/FPesquisarComprovante.h"
#include "entry/FPesquisarFundo.h"
#include "entry/FPesquisarProcesso.h"
#include "entry/FPesquisarRemessa.h"
#include "entry/FPesquisarRra.h"
#include "entry/FRelFonteBeneficiario.h"
#include "model/Zorv.h"
#include "platform/report/gui/FPreview.h"
#include "reports/gui/FAssistRelatorios.h"
#include "shell/AssistAlteracao.h"
#include "shell/FAbreDeclaracao.h"
#include "shell/FAssistCopSeg.h"
#include "shell/FAssistRestCopSeg.h"
#include "shell/FCalcula.h"
#include "shell/FConfiguraImpressora.h"
#include "shell/FCopSegAuto.h"
#include "shell/FExcluiDeclaracao.h"
#include "shell/FInicial.h"
#include "shell/FNovaDeclaracao.h"
#include "shell/FNovidade.h"
#include "shell/FPrincipal.h"
#include "shell/FoRepararBanco.h"
#include "shell/Sobreu.h"
#include "validador/gui/FAssistImportacao.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "ui_FNovaDeclaracao.h"

namespace janelasdoprincipal {

// The print command's wizard for the report `tipo`, as the main window
// makes it.
inline TFoAssistRelatorios *AssistenteRelatorios(TZorv2014 *principal, int tipo, bool declaracaoAberta)
{
    auto *assistente = new TFoAssistRelatorios(principal, tipo, TituloImpressao(tipo), declaracaoAberta);
    assistente->Declaracao = principal->DeclaracaoAtual();
    assistente->Catalogo = principal->ColecaoDeclaracoes();
    assistente->BuscaInformacaoIni();
    return assistente;
}

// The main window's own dialogs, the backup, restore, alteration and import
// wizards, the pending-error window, the report preview and the windows of
// the entry screens, each made anew for `cada` (which owns it), with the
// main window's declaration open.
inline void CadaJanela(TZorv2014 *principal, const std::function<void(QWidget *, const char *)> &cada)
{
    QWidget *dono = principal;
    TZorv *zorv = principal->DeclaracaoAtual();
    cada(new TFoNovidade(dono), "novidade");
    cada(new TFormSobre(dono), "sobre");
    cada(new TFoCalcula(dono), "calculadora");
    cada(new TFoConfiguraImpressora(dono), "configura_impressora");
    cada(new TFormCopSegAuto(dono), "copia_automatica");
    cada(new TfrmTipoDeclarante(dono), "tipo_declarante");
    // The new declaration's dialog for a company and for a person, on a
    // declaration of its own (the dialog fills the one it is given).
    for (const bool pessoaFisica : {false, true}) {
        TZorv nova;
        auto *dialogo = new TFoNovaDeclaracao(dono, &nova, principal->ColecaoDeclaracoes());
        dialogo->Interface()->DeNome->AssociaDado(&nova.GetContribuinte()->Nome());
        pessoaFisica ? dialogo->ConfiguraPessoaFisica() : dialogo->ConfiguraPessoaJuridica();
        cada(dialogo, pessoaFisica ? "nova_declaracao_cpf" : "nova_declaracao_cnpj");
    }
    cada(new TFoInicial(dono, zorv, principal->ColecaoDeclaracoes()), "inicial");
    cada(new TFoAbreDeclaracao(dono, zorv, principal->ColecaoDeclaracoes(), QStringLiteral("Abrir declaração")),
         "abre_declaracao");
    cada(new TFoExcluiDeclaracao(dono, principal->ColecaoDeclaracoes()), "exclui_declaracao");
    cada(new TFormAssistCopSeg(dono), "assistente_copia");
    cada(new TFormAssistRestCopSeg(dono), "assistente_restauracao");
    cada(new TFoRepararBanco(dono), "reparar_banco");
    cada(new TFoAssistAlteracao(dono, principal->ColecaoDeclaracoes(), zorv), "assistente_alteracao");
    cada(new TFoAssistImportacao(dono, principal->ColecaoDeclaracoes(), QString()), "assistente_importacao");
    cada(new TFoAssistImportacao2010(dono, principal->ColecaoDeclaracoes()), "assistente_importacao_anterior");
    cada(new TFoAssistGeracao(dono, zorv, principal->ColecaoDeclaracoes()), "assistente_gravacao");
    cada(new TFoAssistTransmissao(dono), "assistente_transmissao");
    // The print command's wizard where it shows: the receipts (a search of
    // declarations), one beneficiary's statement (a search of beneficiaries)
    // and a declaration's report asked with no declaration open.
    cada(AssistenteRelatorios(principal, 2, true), "assistente_relatorios_recibos");
    cada(AssistenteRelatorios(principal, 4, true), "assistente_relatorios_comprovante");
    cada(AssistenteRelatorios(principal, 1, false), "assistente_relatorios_declaracao");
    cada(new TFoPendencias(dono), "pendencias");
    cada(new TFoPreview(dono), "visualizar_impressao");
    // The entry screens' own windows: the searches, the relation picker and
    // the rebuild of the summary.
    cada(new TFoPesquisar(dono), "pesquisar_beneficiario");
    cada(new TFrmPesquisarComprovante([](int, const QString &, const QString &) {}, dono), "pesquisar_comprovante");
    cada(new TfrmPesquisarRra(1, [](qint32, const QString &, qint32) {}, dono), "pesquisar_rra");
    cada(new TFoCalculaResumo(zorv, dono), "calcula_resumo");
    cada(new TfrmRelFonteBeneficiario(dono), "relacao_fonte_beneficiario");
    cada(new TfrmPesquisarRemessa([](const QString &) {}, dono), "pesquisar_remessa");
    cada(new TfrmPesquisarProcesso(zorv, [](qint32) {}, dono), "pesquisar_processo");
    cada(new TfrmPesquisarFundo(zorv, [](qint32) {}, dono), "pesquisar_fundo");
}

} // namespace janelasdoprincipal
