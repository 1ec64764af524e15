#pragma once
// Unit Util: what every screen, wizard and report needs and no single object
// owns.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <cstdint>

#include "platform/text/TextFile.h"
#include "platform/ui/VirtualKeys.h"

// ===========================================================================
// Message box
// ===========================================================================

// The program's message box. The kind alone decides caption, icon and
// buttons: 0 "Aviso" (information, OK), 1 "Erro" (error, OK), 2 "Informação"
// (information, OK), 3 "Confirmação" (question, Sim and Não); any other kind
// is shown as 0. The buttons and help context are accepted and have no
// effect. Returns 6 for Sim, 7 for Não, 1 for OK, 0 otherwise. Unlike
// TErro::ExibeMensagem it does not look at the program's windows.
int CaixaMensagem(const QString &texto, quint8 tipo, quint16 botoes = 4, qint32 contextoAjuda = 0);

// ===========================================================================
// Program folders, settings file, text files, printers, delivery-file header,
// amounts and text routines
// ===========================================================================

// --- Folders and files -----------------------------------------------------

QString DiretorioPrograma();
QString DiretorioDados();
QString DiretorioTemporario();

// The path without its trailing separators ('\' as in the stored paths, and '/');
// an empty text stays empty and the root "/" stays.
QString RemoveBarraFinal(const QString &texto);

// The at most 30 characters that follow "DADOS" and its separator in the path
// (the upper-case word, as written); without it, the 30 characters from the 6th.
QString NomeArquivoDados(const QString &caminho);

bool DiretorioExiste(const QString &caminho);

// Linux machines have no floppy drives A: and B:: always false.
bool EhDisquete(QChar letraDrive);

// Opens the file or program with the desktop's default action.
void ExecutaArquivo(const QString &caminho);

// Writes an empty "ZORV.HTM" in the program folder to see whether a web browser
// exists (the file is removed again); with `abrir`, opens the program's web page.
// Any failure answers false.
bool AbrePaginaInternet(bool abrir);

// The web page opened by AbrePaginaInternet: section "Geral", key
// "EnderecoInternet" of the settings file, else the built-in address.
QString EnderecoPaginaInternet();

// Tells that no declaration matches the search by CPF/CNPJ (0), name (1) or
// calendar year (any other kind).
void AvisoDeclaracaoNaoEncontrada(int tipo);

// "Zorv 2014 - Versão 1.2", with the declaration's name in the middle when given:
// the caption the main window and the application take.
QString TituloPrograma(const QString &nomeDeclaracao);

QVariant ValorSeNulo(const QVariant &valor, const QVariant &padrao);
void RotinaVazia();

// The shift state of a simulated key; keys are virtual-key codes (VirtualKeys.h).
enum TShiftState : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// Presses the modifiers (Ctrl, Shift, Alt), presses and releases the key and
// releases the modifiers (Alt, Shift, Ctrl), as typed, on the object that has
// the focus. `estendida` marks keys of the extended block (arrows, Insert,
// Delete, Home, End, Page Up and Down as keypad or not); Qt needs no mark.
void SimulaTecla(int tecla, unsigned shift, bool estendida);

// --- Settings file ----------------------------------------------------------

// "Zorv2014.ini" in the program folder; every call opens the file anew.
class TArquivoIni {
public:
    static QString NomeArquivo();
    static QString LeValor(const QString &secao, const QString &chave, const QString &padrao);
    static void GravaValor(const QString &secao, const QString &chave, const QString &valor);
};

// --- Text files with a retry question ---------------------------------------

// Each opening routine asks "Tentar Novamente?" (caption "Abrir Arquivo") when
// the file cannot be opened: Sim tries again, Não gives up (false).
bool CriaArquivoTexto(TextFile &arquivo, const QString &nome);
bool AbreArquivoTexto(TextFile &arquivo, const QString &nome);
bool AbreArquivoTextoLeitura(TextFile &arquivo, const QString &nome);

// A file of fixed-size records, opened for reading (mode 0), writing (1) or both (2).
struct TArquivoRegistros {
    QFile Arquivo;
    int TamanhoRegistro = 128;
};
bool AbreArquivoRegistros(TArquivoRegistros &arquivo, const QString &nome, int tamanhoRegistro, int modoArquivo);

bool GravaLinha(TextFile &arquivo, const QString &texto);
bool LeLinha(TextFile &arquivo, QString &texto);
// End of file; on an I/O error sets `falhou`, tells the user and answers true.
bool FimDeArquivo(TextFile &arquivo, bool &falhou);

// --- Printers -----------------------------------------------------------------

// The default printer's name; empty when there is none (the PDF printer always is).
QString ImpressoraPadrao();

// The printer chosen for printing (never none: the PDF printer always is).
QString AbreImpressora();

struct TInfoImpressora {
    QString NomeImpressora;
    int Indice = -1;           // position among the installed printers
    std::uint32_t Status = 0;  // 0x1000: the printer is not available
    int TamanhoPapel = 0;      // paper code of the printer's settings
};
constexpr std::uint32_t StatusImpressoraIndisponivel = 0x1000;

void InfoImpressora(TInfoImpressora &info);
bool ImpressoraIndisponivel();

// What a report takes from the printer: which printer, and the paper.
struct TConfigImpressoraRelatorio {
    int IndiceImpressora = -1;
    int TamanhoPapel = 9;
};
// Paper codes 2 to 14 and 24 to 26 are kept; any other becomes 1 (letter).
int TamanhoPapelRelatorio(int tamanhoPapel);
void AplicaConfigImpressora(TConfigImpressoraRelatorio &config);

// --- Delivery files -----------------------------------------------------------

struct TCabecalhoDeclaracao {
    QString Caminho;
    QString NomeArquivo;
    QDateTime DataGeracao;
    std::int32_t TipoDeclarante = 0;  // 1 person, 2 company
    QString Ni;
    std::int32_t Ano = 0;
    QString Nome;
    QString NumeroControle;           // 12 digits, or empty
    QString Tipo;                     // "O" original, "R" rectifying
};

// Reads the header data of a delivery file already written; `resultado` becomes
// "OK". An I/O error raises TextFileError.
void LeDadosRecibo(TCabecalhoDeclaracao &cabecalho, const QString &nomeArquivo, QString &resultado);

// --- Amounts and tax ------------------------------------------------------------

// The characters from the (1-based) start, at most 15; all digits: an amount in
// cents written with two decimals ("0000012345" gives "123,45"); otherwise the
// characters themselves.
QString ExtraiValor(const QString &linha, int inicio, int quantidade);

// a + b written with the precision and decimals and read back (rounded to the
// decimals); raises std::runtime_error "Erro na totalização dos valores." when
// the sum cannot be read back.
double SomaArredondada(int precisao, int decimais, double a, double b);

// The monthly tax of the progressive table of the year ("2013" or "2014"; 0 for
// other years). Amounts in ten-thousandths.
std::int64_t ImpostoTabelaProgressiva(const QString &ano, std::int64_t baseMensal);

// --- Text routines ------------------------------------------------------------

// "Janeiro" .. "Dezembro", "13º".
extern const QStringList NomesPeriodos;

int ContaPalavras(const QString &texto);
QString ObtemPalavra(const QString &texto, int n);
QString PalavraCapitalizada(const QString &texto, int n);
bool ContemDigito(const QString &texto, bool vazioConta);
bool SomenteDigitos(const QString &texto);
bool SomenteDigitosSeparadores(const QString &texto);
bool SomenteZeros(const QString &texto);
QString NumeroComZeros(std::int64_t numero, int largura);
QString CompletaZeros(const QString &texto, int tamanho);
QString ZerosAEsquerda(const QString &texto, int tamanho);
QString CompletaTexto(const QString &texto, int largura, QChar preenchimento, bool aEsquerda);
QString TextoAteDelimitador(const QString &texto, QChar delimitador);
QString TextoAposDelimitador(const QString &texto, QChar delimitador);
// Upper case, accents folded, double blanks collapsed. With
// `apostrofoPorTipoRelatorio` the apostrophe is kept only for the report kinds
// that print it (1 and 3 to 9, `tipoRelatorio`), blanked for every other kind
// (0: no report, e.g. the delivery file).
QString NormalizaNome(const QString &texto, bool apostrofoPorTipoRelatorio, int tipoRelatorio);
QString NormalizaTexto(QString &texto);
void SeparaPalavrasNome(const QString &texto, QStringList &lista, bool semParticulas);
