/*
 * Runs the modal wizard that takes a declaration file through choice, decompression, declarant
 * data, preview, import and result. The state objects choose the next step in Transicao and call
 * into the form, where the work is done. A compressed file is unpacked first and arquivo_ moved to
 * the unpacked text, which the declarant step reads twice: for the declarant, then for the
 * preview. The TZorv in declaracao_ gathers the data across the steps, so the file step clears it
 * before the declarant step fills it. abortaLeitura_ links Cancelar to the line readers.
 */
#include "validador/gui/FAssistImportacao.h"
#include "platform/ui/TrabalhoProprio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "database/IBColecaoZorv.h"
#include "model/Contribuinte.h"
#include "model/Dll.h"
#include "model/Erros.h"
#include "model/NaturezaDeclarante.h"
#include "model/Util.h"
#include "model/Zorv.h"
#include "platform/text/TextFile.h"
#include "platform/ui/FileDialogs.h"
#include "ui/Excecoes.h"
#include "ui/FormMessageZorv.h"
#include "ui/geral.h"
#include "ui_FAssistImportacao.h"
#include "validador/LeiauteAntigo.h"
#include "validador/gui/FAssistImportacao2010.h"
#include "validador/gui/ZorvGridImpDecl.h"

namespace {

// The one open wizard, or null. QPointer clears itself when the dialog is destroyed, so the guard
// in ExecutaAssistImportacao cannot see a dangling pointer.
QPointer<TFoAssistImportacao> &Referencia()
{
    static QPointer<TFoAssistImportacao> assistente;
    return assistente;
}

const QString kSecao = QStringLiteral("Importacao");
const QString kFiltro = QStringLiteral(
    "Arquivo texto (*.txt);;Zorv original (*.dec *.d10 *.d00 *.d90 *.vqo);;"
    "Zorv retificadora (*.d21 *.d11 *.d01 *.d91 *.vqr *.dec);;Todos arquivos (*)");

// The name check's access to the normalising check of names.
struct TNomeValidado : TNomeContribuinte {
    using TNomeContribuinte::ValidaNome;
};

// Returns 0 for an accepted name, otherwise the message code that callers pass to FormataMensagem.
// The name is a non-const reference, so callers hand in a local copy.
quint16 ValidaNome(QString &nome, quint8 tipo)
{
    return TNomeValidado::ValidaNome(nome, tipo, false);
}

// The file kinds by extension: compressed declarations of earlier years
// (kind 2 for the oldest ones), everything else a fixed-width text file.
bool ExtensaoComprimida(const QString &arquivo, int &tipo)
{
    const QString sufixo = QFileInfo(arquivo).suffix().toUpper();
    // Reset on each call, so that a text file chosen after a .d90 one does not keep kind 2.
    tipo = 0;
    for (const char *s : {"VQO", "VQR", "D90", "D91", "D00", "D01"})
        if (sufixo == QLatin1String(s)) {
            tipo = 2;
            return true;
        }
    return sufixo == QLatin1String("D10") || sufixo == QLatin1String("D11") || sufixo == QLatin1String("DEC");
}

// A file that is neither our archive nor text was compressed by another
// program: not ours to read.
bool ArquivoDeOutroCompressor(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = f.read(4096);
    // The ZIP signatures, for a first entry and for an empty archive, are tested before the zero
    // byte because archives normally contain zero bytes as well.
    if (inicio.startsWith(QByteArray("PK\x03\x04", 4)) || inicio.startsWith(QByteArray("PK\x05\x06", 4)))
        return false;
    return inicio.contains('\0');
}

// Builds the line source for the leiauteantigo functions: 1 with a line in `linha`, 0 at the end
// or after a cancel, -1 on a read failure. Both arguments are captured by reference, so the file
// and the flag must outlive the returned function, and a cancel is noticed at the next line.
leiauteantigo::TLeLinha Leitor(TextFile &arquivo, const bool &abortado)
{
    return [&arquivo, &abortado](QString &linha) {
        bool ok = true;
        if (abortado)
            return 0;
        if (arquivo.atEnd(&ok))
            return ok ? 0 : -1;
        try {
            return arquivo.readLine(linha) ? 1 : -1;
        } catch (const TextFileError &) {
            return -1;
        }
    };
}

class TEstadoImportacao : public TEstado {
public:
    using TEstado::TEstado;
    // The cast is unchecked: these states may only be created with a TFoAssistImportacao as owner.
    TFoAssistImportacao *Form() const { return static_cast<TFoAssistImportacao *>(Dono()); }
};

class TEstadoImportacao1 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    bool Transicao(int evento) override
    {
        SetProximo(TFoAssistImportacao::PassoArquivo);
        return evento == EventoConcluir;
    }
};

// File step: TransicaoArquivo stores the file and picks the branch. A compressed file returns true
// even without EventoConcluir, a text file only with it.
class TEstadoImportacao2 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    bool Transicao(int evento) override
    {
        bool continua = false;
        SetProximo(Form()->TransicaoArquivo(continua));
        return continua || evento == EventoConcluir;
    }
};

// Decompression runs on entry, so its result is ready when Transicao asks. Code 1 alone leads to
// the declarant step; any other leads to the error page and returns false even for EventoConcluir.
class TEstadoImportacao3 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    void AoEntrar() override { Form()->Descomprime(); }
    bool Transicao(int evento) override
    {
        const bool ok = Form()->ResultadoDescompressao() == 1;
        SetProximo(ok ? TFoAssistImportacao::PassoDeclarante : TFoAssistImportacao::PassoErro);
        return ok && evento == EventoConcluir;
    }
};

class TEstadoImportacao4 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    void AoEntrar() override { Form()->EntraDeclarante(); }
    bool Transicao(int evento) override
    {
        // Called once and kept, because TransicaoDeclarante shows a message when it refuses; a
        // second call would show it twice.
        const int proximo = Form()->TransicaoDeclarante();
        SetProximo(proximo);
        return proximo == TFoAssistImportacao::PassoPrevia && evento == EventoConcluir;
    }
};

class TEstadoImportacao5 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    void AoEntrar() override { Form()->EntraPrevia(); }
    bool Transicao(int) override
    {
        SetProximo(TFoAssistImportacao::PassoImportacao);
        return true;
    }
};

class TEstadoImportacao6 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    void AoEntrar() override { Form()->Importa(); }
    bool Transicao(int) override
    {
        SetProximo(Form()->ResultadoImportacao() != 0 ? TFoAssistImportacao::PassoErro
                                                      : TFoAssistImportacao::PassoResultado);
        return false;
    }
};

class TEstadoImportacao7 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    void AoEntrar() override { Form()->EntraResultado(); }
    bool Transicao(int evento) override
    {
        SetProximo(evento == EventoConcluir ? 0 : TFoAssistImportacao::PassoResultado);
        return false;
    }
};

class TEstadoImportacao12 : public TEstadoImportacao {
public:
    using TEstadoImportacao::TEstadoImportacao;
    bool Transicao(int evento) override
    {
        SetProximo(evento == EventoConcluir ? 0 : TFoAssistImportacao::PassoErro);
        return false;
    }
};

} // namespace

// Builds pages, signals and states, and enters a state only when all are in place.
// `arquivoChamador` serves to name the error file that EntraResultado looks for; it is not put in
// the file field.
TFoAssistImportacao::TFoAssistImportacao(QWidget *dono, TColecaoZorv *colecao, const QString &arquivoChamador)
    : TFormAssist(dono), ui(std::make_unique<Ui::TFoAssistImportacao>()), colecao_(colecao),
      arquivoChamador_(arquivoChamador)
{
    setObjectName(QStringLiteral("FoAssistImportacao"));
    setWindowTitle(QStringLiteral("Assistente de análise/importação de arquivos"));
    auto *paginas = new QWidget(this);
    ui->setupUi(paginas);
    for (QWidget *pagina : {ui->PnIntro, ui->PnArquivo, ui->PnDescompressao, ui->PnDeclarante, ui->PnPrevia,
                            ui->PnImportacao, ui->PnResultado, ui->PnErro}) {
        pagina->setMinimumSize(600, 300);
        AdicionaPagina(pagina);
    }
    paginas->hide();
    ui->grdImpDecl->AplicaLayoutAssistente();
    ui->lblMnsErro->hide();
    ui->CheckMostrRel->hide();
    for (QPushButton *b : {CancelBtn(), BtnRetornar(), BtnAvancar(), BtnOK()})
        b->setProperty("ContextoAjuda", 11030);

    erros_ = std::make_unique<TErros>(false);
    declaracao_ = std::make_unique<TZorv>();
    declaracao_->SetErros(erros_.get());

    // Connects a signal so that its handler runs inside Protege. The inner lambda takes no
    // arguments, which lets signals that carry one, such as textChanged, use the same kind of
    // handler.
    const auto liga = [this](auto *emissor, auto sinal, void (TFoAssistImportacao::*acao)()) {
        connect(emissor, sinal, this, [this, acao] { Protege(acao); });
    };
    liga(ui->EdArquivo, &QLineEdit::textChanged, &TFoAssistImportacao::EdArquivoChange);
    liga(ui->BitBtn1, &QPushButton::clicked, &TFoAssistImportacao::BitBtn1Click);
    liga(ui->CbAnoRet, &QComboBox::activated, &TFoAssistImportacao::CbAnoRetChange);
    liga(ui->CbTipoDeclar, &QComboBox::activated, &TFoAssistImportacao::CbTipoDeclarChange);
    liga(ui->RBNatSim, &QRadioButton::clicked, &TFoAssistImportacao::RBNatSimClick);
    liga(ui->RBNatNao, &QRadioButton::clicked, &TFoAssistImportacao::RBNatNaoClick);
    liga(ui->RBAdSim, &QRadioButton::clicked, &TFoAssistImportacao::RBAdSimClick);
    liga(ui->RbAdNao, &QRadioButton::clicked, &TFoAssistImportacao::RbAdNaoClick);
    liga(ui->DENome, &QLineEdit::editingFinished, &TFoAssistImportacao::DENomeExit);

    // The hooks go in front of the framework's Cancelar and Avançar.
    disconnect(CancelBtn(), &QPushButton::clicked, nullptr, nullptr);
    // The framework's own connections must go before `liga` adds the hooks. Later, this would
    // remove the hooks too; left in place, they would run the framework's action twice per click,
    // since the hooks end by calling it.
    disconnect(BtnAvancar(), &QPushButton::clicked, nullptr, nullptr);
    liga(CancelBtn(), &QPushButton::clicked, &TFoAssistImportacao::BotaoCancelarOnClick);
    liga(BtnAvancar(), &QPushButton::clicked, &TFoAssistImportacao::BotaoAvancarOnClick);

    AdicionaEstado(new TEstadoImportacao1(this, PassoIntroducao));
    AdicionaEstado(new TEstadoImportacao2(this, PassoArquivo));
    AdicionaEstado(new TEstadoImportacao3(this, PassoDescompressao));
    AdicionaEstado(new TEstadoImportacao4(this, PassoDeclarante));
    AdicionaEstado(new TEstadoImportacao5(this, PassoPrevia));
    AdicionaEstado(new TEstadoImportacao6(this, PassoImportacao));
    AdicionaEstado(new TEstadoImportacao7(this, PassoResultado));
    AdicionaEstado(new TEstadoImportacao12(this, PassoErro));
    EntraEstado();
}

// Defined here because unique_ptr must see the complete Ui type to delete it, and
// ui_FAssistImportacao.h provides it.
TFoAssistImportacao::~TFoAssistImportacao() = default;

void TFoAssistImportacao::Protege(void (TFoAssistImportacao::*acao)())
{
    Protegido([this, acao] { (this->*acao)(); });
}

// Qt calls this for Esc and for the window's close button; both take the path of Cancelar, so that
// running reads and decompression are told to stop.
void TFoAssistImportacao::reject()
{
    Protege(&TFoAssistImportacao::BotaoCancelarOnClick);
}

void TFoAssistImportacao::HabilitaBotoes(bool voltar, bool avancar, bool concluir, bool cancelar)
{
    BtnRetornar()->setEnabled(voltar);
    BtnAvancar()->setEnabled(avancar);
    BtnOK()->setEnabled(concluir);
    CancelBtn()->setEnabled(cancelar);
}

// BtnOK has two roles: Concluir from the introduction on, Fechar on the result and error pages.
void TFoAssistImportacao::MostraPagina(int pagina)
{
    TrocaPagina(pagina);
    const TDmGeral &imagens = TDmGeral::Instancia();
    switch (pagina) {
    case PassoIntroducao:
        HabilitaBotoes(false, true, false, true);
        BtnOK()->setText(QStringLiteral("C&oncluir"));
        BtnOK()->setIcon(imagens.Icone(ImgConcluir));
        break;
    case PassoArquivo: {
        const bool ok = VerificaNome(ui->EdArquivo->text());
        HabilitaBotoes(true, ok, ok, true);
        ui->BitBtn1->setFocus();
        break;
    }
    case PassoDescompressao:
    case PassoDeclarante:
    case PassoPrevia:
        HabilitaBotoes(true, true, true, true);
        BtnAvancar()->setFocus();
        break;
    case PassoImportacao:
        HabilitaBotoes(false, false, false, true);
        break;
    case PassoResultado:
        HabilitaBotoes(false, false, true, false);
        BtnOK()->setText(QStringLiteral("&Fechar"));
        BtnOK()->setIcon(imagens.Icone(ImgFechar));
        BtnOK()->setFocus();
        break;
    case PassoErro:
        HabilitaBotoes(false, false, true, true);
        BtnOK()->setText(QStringLiteral("&Fechar"));
        BtnOK()->setIcon(imagens.Icone(ImgFechar));
        BtnOK()->setFocus();
        break;
    default:
        break;
    }
}

// --- the file step ------------------------------------------------------------------------------

bool TFoAssistImportacao::VerificaNome(const QString &nome)
{
    // An empty name or one with an asterisk is refused silently, since this also runs while the
    // user types; a .cmp file is refused with message 139.
    if (nome.contains(QLatin1Char('*')) || nome.isEmpty())
        return false;
    if (QFileInfo(nome).suffix().toLower() == QLatin1String("cmp")) {
        TErro::ExibeMensagem(TErro::FormataMensagem(139, nome), TErro::Erro);
        return false;
    }
    return true;
}

void TFoAssistImportacao::EdArquivoChange()
{
    if (IndiceAtual() != PassoArquivo)
        return;
    const bool ok = VerificaNome(ui->EdArquivo->text());
    BtnAvancar()->setEnabled(ok);
    BtnOK()->setEnabled(ok);
}

void TFoAssistImportacao::BitBtn1Click()
{
    QString pasta = TArquivoIni::LeValor(kSecao, QStringLiteral("Diretorio"), DiretorioPrograma());
    if (pasta.isEmpty())
        pasta = DiretorioPrograma();
    const QString escolhido = FileDialogs::instance().openFileName(QStringLiteral("Abrir"), pasta, kFiltro);
    if (escolhido.isEmpty())
        return;
    TArquivoIni::GravaValor(kSecao, QStringLiteral("Diretorio"), QFileInfo(escolhido).absolutePath());
    // setText triggers EdArquivoChange at once, so the test below sees the button already updated
    // for the new name.
    ui->EdArquivo->setText(escolhido);
    if (BtnAvancar()->isEnabled())
        BtnAvancar()->setFocus();
}

// Decides whether the page's input allows moving on. The file step opens the file and reads one
// line, so a missing, unreadable or empty file stops here; the declarant step checks its fields;
// other steps pass.
bool TFoAssistImportacao::PodeAvancar(int indice)
{
    if (indice == PassoArquivo) {
        const QString nome = ui->EdArquivo->text().trimmed();
        if (nome.isEmpty())
            return false;
        TextFile arquivo;
        if (!AbreArquivoTexto(arquivo, nome))
            return false;
        QString linha;
        bool ok = true;
        const bool lida = !arquivo.atEnd(&ok) && LeLinha(arquivo, linha);
        arquivo.close();
        return lida;
    }
    // Only the declarant step with a valid declarant gets past this point; without one it is
    // refused, whatever the fields hold.
    if (indice != PassoDeclarante || !declaranteEncontrado_)
        return indice != PassoDeclarante ? true : false;

    const auto informa = [](quint16 codigo, const QString &argumento) {
        TErro::ExibeMensagem(TErro::FormataMensagem(codigo, argumento), TErro::Informacao);
        return false;
    };
    QString nome = ui->DENome->text();
    if (nome.trimmed().isEmpty())
        return informa(49, nome);
    if (ui->CbAnoRet->currentText().size() != 4)
        return informa(45, QString());
    if (ui->CbTipoDeclar->currentIndex() < 0)
        return informa(27, QString());
    if (ui->PnNatureza->isEnabled() && ui->CbTipoDeclar->currentText().isEmpty())
        return informa(27, QString());
    // Checks a copy: a change the check makes to `nome` can show in the message but not in the
    // field.
    if (const quint16 codigo = ValidaNome(nome, PessoaFisica() ? TipoNiCpf : TipoNiCnpj))
        return informa(codigo, nome);
    if (ui->RBNatSim->isEnabled() && ui->RBNatNao->isEnabled() && !ui->RBNatSim->isChecked()
        && !ui->RBNatNao->isChecked() && ui->CbTipoDeclar->currentData().toInt() == 7) {
        TErro::ExibeMensagem(TErro::FormataMensagem(295, QString()), TErro::Erro);
        return false;
    }
    return true;
}

// Clears the declaration, so that data from a file chosen earlier does not mix in, and tells the
// state where to go. "a.dec" gives PassoDescompressao with `continua` true; "a.txt" gives
// PassoDeclarante with it false.
int TFoAssistImportacao::TransicaoArquivo(bool &continua)
{
    declaracao_->Limpa();
    declaracao_->GetContribuinte()->SetTipo(TipoNiIndefinido);
    arquivo_ = ui->EdArquivo->text().trimmed();
    TArquivoIni::GravaValor(kSecao, QStringLiteral("ArqImporta"), arquivo_);
    comprimido_ = ExtensaoComprimida(arquivo_, tipoArquivo_);
    continua = comprimido_;
    return comprimido_ ? PassoDescompressao : PassoDeclarante;
}

// --- decompression ---------------------------------------------------------------------------------

void TFoAssistImportacao::Descomprime()
{
    HabilitaBotoes(false, false, false, true);
    // An earlier Cancelar may have left the flag set, which would make Leitor report the end of
    // the file at its first call.
    abortaLeitura_ = false;
    ui->GaugeDescompressao->setRange(0, 100);
    ui->GaugeDescompressao->setValue(0);
    const QString pasta = QDir::cleanPath(DiretorioDados());
    if (ArquivoDeOutroCompressor(arquivo_)) {
        descompressao_ = 0;
    } else {
        descompressao_ = DescomprimirZorv(arquivo_, pasta, [this](int percentual) {
            ui->GaugeDescompressao->setValue(percentual);
            if (AoDescomprimir)
                AoDescomprimir(percentual);
            TrabalhoProprio::Processa(Pagina(PassoDescompressao));
        });
    }
    // From here on the later steps read the unpacked text, not the chosen file. TransicaoArquivo
    // sets arquivo_ from the field again when the user goes back and chooses another.
    arquivo_ = QDir(pasta).filePath(QStringLiteral("declar.txt"));
    // 1 is success and 2 a cancel; every other code, including the 0 set above for a foreign
    // archive, gets the general text.
    if (descompressao_ != 1)
        ui->LErro->setText(descompressao_ == 2
                               ? QStringLiteral("A importação da declaração foi cancelada.")
                               : QStringLiteral("A declaração não pôde ser importada, pois apresentou problemas na "
                                                "descompactação do arquivo gerado."));
}

// --- the declarant step ----------------------------------------------------------------------------------

bool TFoAssistImportacao::PessoaFisica() const
{
    return declaracao_->GetContribuinte()->Tipo() == TipoNiCpf;
}

// The code is stored as item data for lookups, but TransicaoDeclarante and CbAnoRetChange test
// list positions, so the order in which Disponiveis() delivers the natures matters as well.
void TFoAssistImportacao::PreencheComboNatureza()
{
    declaracao_->SelecionaNaturezas();
    const QSignalBlocker bloqueio(ui->CbTipoDeclar);
    ui->CbTipoDeclar->clear();
    for (TNatureza *n : declaracao_->Naturezas()->Disponiveis())
        ui->CbTipoDeclar->addItem(n->Descricao(), int(n->Codigo()));
}

void TFoAssistImportacao::MostraNatureza()
{
    const QSignalBlocker bloqueio(ui->CbTipoDeclar);
    // findData gives -1 for a nature that is not in the list; the combo then has no selection and
    // PodeAvancar asks for one.
    ui->CbTipoDeclar->setCurrentIndex(ui->CbTipoDeclar->findData(declaracao_->GetCodigoNatureza()));
}

// Offers the natures only when the list has entries and the declarant is not a CPF. Otherwise the
// fund buttons are disabled too; when the natures are offered, those buttons are left to the
// caller.
void TFoAssistImportacao::HabilitaNatureza()
{
    const bool oferece = ui->CbTipoDeclar->count() > 0 && !PessoaFisica();
    ui->PnNatureza->setEnabled(oferece);
    if (!oferece) {
        ui->RBNatSim->setEnabled(false);
        ui->RBNatNao->setEnabled(false);
    }
}

// Shows the answer without storing it: setChecked does not emit clicked, so the click handlers do
// not run and the caller must call SetAdvogado itself where the value changes. MarcaFundo works
// the same way.
void TFoAssistImportacao::MarcaAdvogado(bool sim, bool habilitado)
{
    (sim ? ui->RBAdSim : ui->RbAdNao)->setChecked(true);
    ui->RBAdSim->setEnabled(habilitado);
    ui->RbAdNao->setEnabled(habilitado);
}

void TFoAssistImportacao::MarcaFundo(bool sim, bool habilitado)
{
    (sim ? ui->RBNatSim : ui->RBNatNao)->setChecked(true);
    ui->RBNatSim->setEnabled(habilitado);
    ui->RBNatNao->setEnabled(habilitado);
}

// Reads the declarant from the file, looks for a stored declaration, fills the page, loads the
// preview and records the starting values for CbAnoRetChange. A stored declaration takes
// precedence over the file's name, nature and answers.
void TFoAssistImportacao::EntraDeclarante()
{
    if (mesmaRaiz_) {
        // A same-root result from the last visit makes the file page the step before this one; the
        // flag is then cleared because it is worked out again below.
        if (TEstadoBase *aqui = Estado(PassoDeclarante))
            aqui->SetAnterior(PassoArquivo);
        mesmaRaiz_ = false;
    }
    ui->DENome->setFocus();
    ui->grdImpDecl->Limpa();
    abortaLeitura_ = false;
    TextFile arquivo;
    if (!AbreArquivoTexto(arquivo, arquivo_)) {
        BtnAvancar()->setEnabled(false);
        BtnOK()->setEnabled(false);
        return;
    }
    bool achou = false;
    const QString linha = leiauteantigo::ProcuraDeclarante(Leitor(arquivo, abortaLeitura_), achou);
    declaranteEncontrado_ = false;
    if (!leiauteantigo::DeclaranteValido(linha)) {
        BtnAvancar()->setEnabled(false);
        BtnOK()->setEnabled(false);
        ui->RBNatSim->setEnabled(false);
        ui->RBNatNao->setEnabled(false);
        TErro::ExibeMensagem(TErro::FormataMensagem(295, arquivo_), TErro::Erro);
        arquivo.close();
        return;
    }
    const leiauteantigo::TDeclaranteAntigo registro = leiauteantigo::LeDeclarante(linha);
    declaracao_->SetAnoArquivoImportado(registro.Ano);
    // Years compare as text, which works for four digits. A year outside 2003 to 2010, such as
    // "2002", only brings a warning and the reading goes on.
    if (registro.Ano < QLatin1String("2003") || registro.Ano > QLatin1String("2010"))
        TErro::ExibeMensagem(TErro::FormataMensagem(295, registro.Ano), TErro::Aviso);
    {
        const QSignalBlocker bloqueio(ui->CbAnoRet);
        ui->CbAnoRet->clear();
        ui->CbAnoRet->addItems({QStringLiteral("2011"), QStringLiteral("2010")});
    }
    declaranteEncontrado_ = true;

    // Cleared first so that the count below reflects this year alone. If the file's year is
    // rejected or leaves the calendar year empty, 2008 is used.
    erros_->Limpa();
    declaracao_->ValidaESetAnoCalendario(registro.Ano);
    if (erros_->Quantidade() > 0 || declaracao_->GetAnoCalendario().isEmpty())
        declaracao_->ValidaESetAnoCalendario(QStringLiteral("2008"));
    declaracao_->SetAnoReferencia(declaracao_->GetAnoCalendario());

    TContribuinte &declarante = *declaracao_->GetContribuinte();
    declarante.SetTipo(registro.TipoNi == u'1' ? TipoNiCpf : TipoNiCnpj);
    declarante.AtribuiNi(registro.Ni());
    // The lookup comes after the year and number, which identify the declaration. Without a
    // collection nothing counts as stored.
    existe_ = colecao_ && colecao_->AbrirDeclaracao(*declaracao_);
    PreencheComboNatureza();
    QString nome = registro.Nome;
    // A rejected name only warns and is not taken over. With a stored declaration the file's name
    // is ignored and no warning is shown for it.
    if (const quint16 codigo = ValidaNome(nome, PessoaFisica() ? TipoNiCpf : TipoNiCnpj); codigo && !existe_)
        TErro::ExibeMensagem(TErro::FormataMensagem(codigo, nome), TErro::Aviso);
    else if (!existe_)
        declarante.Nome().AtribuiNome(nome);
    nomeLembrado_ = declarante.Nome().GetTexto();

    HabilitaNatureza();
    naturezaArquivo_ = registro.CodigoNatureza();
    // A negative code leaves the nature as it is. For a CPF, any code from 0 up becomes 9.
    if (naturezaArquivo_ >= 0 && !existe_)
        declaracao_->SetCodigoNatureza(PessoaFisica() ? 9 : naturezaArquivo_);
    MostraNatureza();

    if (declarante.GetNi().isEmpty())
        declarante.AtribuiNi(registro.Cnpj);
    if (!existe_)
        mesmaRaiz_ = colecao_ && colecao_->VerificaMesmaRaiz(*declaracao_);

    // Three cases: a stored declaration shows its own answer, locked; a file marked '1' after 2003
    // starts at yes and may be changed; anything else is no, locked. With '1' and 2003 the answer
    // is no, as the year must be greater.
    if (existe_) {
        MarcaAdvogado(declaracao_->Advogado(), false);
    } else if (registro.Depositario == u'1' && declaracao_->GetAnoCalendario() > QLatin1String("2003")) {
        MarcaAdvogado(true, true);
        declaracao_->SetAdvogado(true);
    } else {
        MarcaAdvogado(false, false);
        declaracao_->SetAdvogado(false);
    }
    ui->DENome->setText(declarante.Nome().GetTexto());
    {
        const QSignalBlocker bloqueio(ui->CbAnoRet);
        // No year is preselected; the empty text fails the length test in PodeAvancar until the
        // user picks one.
        ui->CbAnoRet->setCurrentIndex(-1);
    }
    // Special unless the file says '1' and the base year is not earlier than the calendar year.
    // The value is saved so that CbAnoRetChange can return to it.
    declaracao_->SetSituacaoEspecial(registro.Situacao != u'1'
                                     || declaracao_->GetAnoBase() < declaracao_->GetAnoCalendario());
    declaracao_->SalvaSituacaoEspecial();

    if (existe_) {
        ui->LAlteracaoDados->setText(QStringLiteral(
            "Já existe uma Zorv para este declarante neste ano. As informações constantes no registro tipo 1 "
            "(dados do declarante) serão desconsideradas. Altere, se for o caso, o ano-calendário para a "
            "importação."));
        ui->DENome->setReadOnly(true);
        ui->DENome->setEnabled(false);
        ui->PnNatureza->setEnabled(false);
        MarcaAdvogado(ui->RBAdSim->isChecked(), false);
        // With a stored declaration the fund answer stays open in one case: nature 4 with the
        // answer still no.
        const bool fundoLivre = declaracao_->GetCodigoNatureza() == 4 && !declaracao_->AdministradorFC();
        MarcaFundo(declaracao_->AdministradorFC(), fundoLivre);
    } else {
        ui->LAlteracaoDados->setText(QStringLiteral(
            "Altere, se for o caso, o Nome/nome empresarial e indique o ano-calendário para a importação."));
        ui->DENome->setReadOnly(false);
        ui->DENome->setEnabled(true);
        MarcaFundo(declaracao_->AdministradorFC(), ui->PnNatureza->isEnabled());
        HabilitaNatureza();
    }

    LePreviaArquivo(arquivo);
    // Starting values; CbAnoRetChange compares against them to decide whether the yes answers can
    // be restored.
    importa_.AnoCalendario = declaracao_->GetAnoCalendario();
    importa_.Advogado = declaracao_->Advogado();
    importa_.AdministradorFC = declaracao_->AdministradorFC();
    importa_.Natureza = declaracao_->GetCodigoNatureza();
    importa_.Existe = existe_;
    arquivo.close();
}

void TFoAssistImportacao::LePreviaArquivo(TextFile &arquivo)
{
    // Back to the start of the file for the preview.
    arquivo.close();
    if (!arquivo.reset())
        return;
    // Shares the cancel flag with the declarant search; Leitor answers 0 after a cancel, the same
    // as at the end of the file.
    const leiauteantigo::TPrevia previa = leiauteantigo::LePrevia(Leitor(arquivo, abortaLeitura_));
    MostraPreviaLeiauteAntigo(*ui->grdImpDecl, previa);
    // What the preview holds is already in the grid, but both forward buttons are disabled after a
    // failure.
    if (previa.FalhaLeitura) {
        arquivo.close();
        BtnAvancar()->setEnabled(false);
        BtnOK()->setEnabled(false);
        TErro::ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + arquivo_, TErro::Erro);
    }
}

int TFoAssistImportacao::TransicaoDeclarante()
{
    const int indice = ui->CbTipoDeclar->currentIndex();
    // With mesmaRaiz_ set, only list positions 1 and 2 may go on. Any other, including -1 for no
    // selection, stays here with message 184, which shows the first 8 characters of the
    // declarant's number.
    if (mesmaRaiz_ && indice != 1 && indice != 2) {
        TErro::ExibeMensagem(TErro::FormataMensagem(184, declaracao_->GetContribuinte()->GetNi().left(8)),
                             TErro::Erro);
        return PassoDeclarante;
    }
    return PassoPrevia;
}

// Redoes the lookup and the page for the chosen year, since a declarant may have a stored
// declaration in one year and none in another. The order matters: year, lookup, natures, then the
// answers that depend on them.
void TFoAssistImportacao::CbAnoRetChange()
{
    const QString ano = ui->CbAnoRet->currentText();
    const QString anoArquivo = declaracao_->GetAnoArquivoImportado();
    declaracao_->SetChaveDeclaracao(QString());
    // Asks when the chosen year is both earlier than the file's and equal to the base year. Any
    // answer but 6 moves the combo to entry 0, which is 2011.
    if (ano < anoArquivo && ano == declaracao_->GetAnoBase()) {
        const int resposta = TFormMessageZorv::MostraMensagem(
            QStringLiteral("Declaração será importada para Ano-Calendário ") + ano +
                QStringLiteral(" em situação normal. Deseja continuar?"),
            QStringLiteral("Confirmação"), 36);
        if (resposta == 6) {
            declaracao_->ValidaESetAnoCalendario(ano);
            declaracao_->SetSituacaoEspecial(false);
        } else {
            const QSignalBlocker bloqueio(ui->CbAnoRet);
            ui->CbAnoRet->setCurrentIndex(0);
        }
    } else {
        declaracao_->ValidaESetAnoCalendario(ano);
    }
    const QString calendario = declaracao_->GetAnoCalendario();
    if (!(calendario > declaracao_->GetAnoBase()))
        declaracao_->SetSituacaoEspecial(declaracao_->GetSituacaoEspecialSalva());

    existe_ = colecao_ && colecao_->AbrirDeclaracao(*declaracao_);
    PreencheComboNatureza();
    MostraNatureza();
    if (ui->CbTipoDeclar->currentIndex() < 0)
        ui->RBNatNao->setChecked(true);
    const int indice = ui->CbTipoDeclar->currentIndex();
    const bool recente = calendario >= QLatin1String("2004");
    // Before 2004, or at list positions 1, 2 and 5, the answer is no and locked. Elsewhere a
    // declarant other than a CPF may change it; for a CPF the buttons stay as they were.
    if (!recente || indice == 1 || indice == 2 || indice == 5)
        MarcaAdvogado(false, false);
    else if (!PessoaFisica())
        MarcaAdvogado(ui->RBAdSim->isChecked(), true);

    TContribuinte &declarante = *declaracao_->GetContribuinte();
    if (!existe_) {
        // The list positions without a fund answer depend on the year: position 3 passes for 2010
        // but not for a year before 2004.
        const bool fundo = recente ? (indice != 1 && indice != 2 && indice != 5)
                                   : (indice != 1 && indice != 2 && indice != 3);
        ui->RBNatSim->setEnabled(fundo);
        ui->RBNatNao->setEnabled(fundo);
        ui->LAlteracaoDados->setText(QStringLiteral(
            "Altere, se for o caso, o Nome/Nome Empresarial e indique o ano-calendário para a importação."));
        // The lookup may have changed the declaration's name, so the remembered one is written
        // back to it and to the field.
        declarante.Nome().AtribuiNome(nomeLembrado_);
        ui->DENome->setText(nomeLembrado_);
        declaracao_->SetAdvogado(ui->RBAdSim->isChecked());
        ui->DENome->setReadOnly(false);
        ui->DENome->setEnabled(true);
        HabilitaNatureza();
    } else {
        ui->DENome->setText(declarante.Nome().GetTexto());
        MarcaAdvogado(declaracao_->Advogado(), false);
        MarcaFundo(declaracao_->AdministradorFC(), false);
        ui->LAlteracaoDados->setText(
            declaranteEncontrado_
                ? QStringLiteral("Já existe uma Zorv para este Declarante neste ano. As informações constantes no "
                                 "registro tipo 1 (dados do declarante) serão desconsideradas. Altere, se for o caso, "
                                 "o ano-calendário para a importação.")
                : QStringLiteral("Já existe uma Zorv para este Declarante neste ano. Altere, se for o caso, o "
                                 "ano-calendário para a importação."));
        ui->DENome->setReadOnly(true);
        ui->DENome->setEnabled(false);
        ui->PnNatureza->setEnabled(false);
    }
    // The starting yes answers, which the code above may have cleared, come back only if the year
    // is not earlier than at the start, the nature is the same and no declaration was stored then.
    // Starting at 2008, choosing 2010 meets the first condition.
    if (!(calendario < importa_.AnoCalendario) && declaracao_->GetCodigoNatureza() == importa_.Natureza
        && !importa_.Existe) {
        if (importa_.Advogado)
            MarcaAdvogado(true, true);
        if (importa_.AdministradorFC)
            MarcaFundo(true, true);
        if (!existe_)
            mesmaRaiz_ = colecao_ && colecao_->VerificaMesmaRaiz(*declaracao_);
    }
    if (declaracao_->GetCodigoNatureza() == 4 && !declaracao_->AdministradorFC()) {
        if (!existe_) {
            MarcaAdvogado(ui->RBAdSim->isChecked(), true);
            ui->RBNatSim->setEnabled(true);
            ui->RBNatNao->setEnabled(true);
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusivity is lifted while both are cleared and then restored. This leaves the
            // question unanswered instead of on a default.
            ui->RBNatSim->setAutoExclusive(false);
            ui->RBNatNao->setAutoExclusive(false);
            ui->RBNatSim->setChecked(false);
            ui->RBNatNao->setChecked(false);
            ui->RBNatSim->setAutoExclusive(true);
            ui->RBNatNao->setAutoExclusive(true);
        } else {
            MarcaAdvogado(declaracao_->Advogado(), false);
            MarcaFundo(declaracao_->AdministradorFC(), false);
        }
    }
}

void TFoAssistImportacao::CbTipoDeclarChange()
{
    const int codigo = ui->CbTipoDeclar->currentData().toInt();
    // Compared before SetCodigoNatureza below, while the declaration still holds the old nature,
    // so the message appears only on a change to 7.
    if (codigo == 7 && declaracao_->GetCodigoNatureza() != 7)
        TErro::ExibeMensagem(TErro::FormataMensagem(141, QString()), TErro::Informacao, TErro::BotaoOk, 12000);
    declaracao_->SetCodigoNatureza(codigo);
    // Any nature except 7 ties both answers to the fund flag: set, they can be changed; not set,
    // both go to no and are locked. Nature 7 leaves the buttons as they are.
    if (codigo != 7) {
        const bool fundo = declaracao_->AdministradorFC();
        if (fundo) {
            ui->PnNatureza->setEnabled(true);
            MarcaFundo(true, true);
            MarcaAdvogado(declaracao_->Advogado(), true);
        } else {
            MarcaFundo(false, false);
            MarcaAdvogado(false, false);
        }
    }
}

void TFoAssistImportacao::RBNatSimClick() { declaracao_->SetAdministradorFC(true); }
void TFoAssistImportacao::RBNatNaoClick() { declaracao_->SetAdministradorFC(false); }
void TFoAssistImportacao::RBAdSimClick() { declaracao_->SetAdvogado(true); }
void TFoAssistImportacao::RbAdNaoClick() { declaracao_->SetAdvogado(false); }

void TFoAssistImportacao::DENomeExit()
{
    // Kept on leaving the field, so that a later change of year does not bring back the name from
    // the file.
    nomeLembrado_ = ui->DENome->text();
}

// --- preview, import, result -------------------------------------------------------------------------

void TFoAssistImportacao::EntraPrevia()
{
    // PodeAvancar checked the fields without storing them, so the name and year go into the
    // declaration here, before the import step.
    declaracao_->GetContribuinte()->Nome().AtribuiNome(ui->DENome->text());
    declaracao_->ValidaESetAnoCalendario(ui->CbAnoRet->currentText());
}

void TFoAssistImportacao::Importa()
{
    TContribuinte &declarante = *declaracao_->GetContribuinte();
    if (declarante.Tipo() == TipoNiIndefinido) {
        const TNatureza *n = declaracao_->GetNatureza();
        // With the type still undefined, the description of the nature decides; no nature at all
        // counts as CNPJ.
        declarante.SetTipo(n && n->Descricao() == QStringLiteral("Pessoa Física") ? TipoNiCpf : TipoNiCnpj);
    }
    BtnAvancar()->setEnabled(false);
    // A maximum of 0 makes QProgressBar show a busy state without a percentage, until the maximum
    // of 100 below.
    ui->GaugeImportacao->setMaximum(0);
    declaracao_->SetOrigem(1);
    // The fixed-width import writes nothing by design: it answers success
    // and leaves every counter at zero.
    resultadoImportacao_ = 0;
    std::fill(std::begin(contadores_), std::end(contadores_), 0);
    MostraContadores();
    ui->GaugeImportacao->setMaximum(100);
    if (resultadoImportacao_ != 0)
        ui->LErro->setText(TErro::FormataMensagem(quint16(resultadoImportacao_), QString()));
}

void TFoAssistImportacao::MostraContadores()
{
    // Declarations, added, replaced, consolidated, rejected beneficiaries,
    // rejected records, funds or clubs, justice processes, warnings.
    ui->VlAdicionados->setText(QString::number(contadores_[1]));
    ui->VlSubstituidos->setText(QString::number(contadores_[2]));
    ui->VlConsolidados->setText(QString::number(contadores_[3]));
    ui->VlBenefRejeitados->setText(QString::number(contadores_[4]));
    ui->VlRegRejeitados->setText(QString::number(contadores_[5]));
    ui->VlFundos->setText(QString::number(contadores_[6]));
    ui->VlJustica->setText(QString::number(contadores_[7]));
    ui->VlAvisos->setText(QString::number(contadores_[8]));
}

void TFoAssistImportacao::EntraResultado()
{
    // The file is named after the text given to the constructor: "abc" gives ErroImp/abc.txt in
    // the data folder.
    const QString erros = QDir(DiretorioDados()).filePath(QStringLiteral("ErroImp/") + arquivoChamador_ +
                                                          QStringLiteral(".txt"));
    // No error file is the usual case: no retry question for it.
    if (!QFileInfo(erros).isFile())
        return;
    TextFile arquivo;
    if (!AbreArquivoTexto(arquivo, erros))
        return;
    bool ok = true;
    const bool temLinha = !arquivo.atEnd(&ok);
    arquivo.close();
    // An empty error file offers no report. ExecutaAssistImportacao later reads this visibility
    // together with the check mark.
    ui->CheckMostrRel->setVisible(temLinha);
    ui->lblMnsErro->setVisible(temLinha);
}

// --- the hooks ------------------------------------------------------------------------------------------------

void TFoAssistImportacao::BotaoCancelarOnClick()
{
    // The running decompression and readers are told to stop before the framework's own cancel
    // handling runs.
    CancelarCompressao();
    abortaLeitura_ = true;
    CancelBtnClick();
}

void TFoAssistImportacao::BotaoAvancarOnClick()
{
    BtnAvancarClick();
}

void TFoAssistImportacao::BotaoConcluirOnClick()
{
    BtnOKClick();
}

// --- the run function ------------------------------------------------------------------------------------------

TFoAssistImportacao *FoAssistImportacao()
{
    return Referencia();
}

// Runs one wizard to its end and returns true if at least one declaration was imported. The
// outputs are set before the guard, so a call refused because a wizard is open or the catalogue
// cannot be read still leaves them at false and 0.
bool ExecutaAssistImportacao(QString &arquivo, TColecaoZorv *colecao, bool &mostraRelatorio, int &quantidade,
                             QWidget *dono)
{
    mostraRelatorio = false;
    quantidade = 0;
    if (Referencia() || !CatalogoImportacaoLegivel())
        return false;
    const QString nomeOriginal = arquivo;
    auto assistente =
        std::make_unique<TFoAssistImportacao>(dono ? dono : QApplication::activeWindow(), colecao, arquivo);
    // Registered before exec(), which blocks until the dialog closes, so a nested call meanwhile
    // is refused.
    Referencia() = assistente.get();
    assistente->exec();
    quantidade = assistente->Quantidade();
    const bool resultado = assistente->DeclaracoesImportadas() > 0;
    // isHidden rather than isVisible: once the dialog has closed, isVisible is false for its
    // children, while isHidden still tells whether EntraResultado showed the box.
    mostraRelatorio = !assistente->Interface()->CheckMostrRel->isHidden()
        && assistente->Interface()->CheckMostrRel->isChecked();
    // The results are read by now; the wizard, with the declaration it owns, goes before the
    // connection is closed.
    assistente.reset();
    Referencia() = nullptr;
    // The declarant step looked declarations up on the declaration connection.
    TColecao::FechaBancoDeclaracao();
    QDir::setCurrent(DiretorioPrograma());
    arquivo = nomeOriginal;
    return resultado;
}
