/*
 * Builds a block of named attributes in memory, appends it to an existing file and finds it again
 * from the file's end. Abrir ties a handle to a path, the setters fill two lists under that
 * handle, and SalvarEnvelope has bloco turn them into bytes. Reading goes through BlocoDoArquivo
 * and uses the file alone, so GetTamanhoEnvelope and LeValor see attributes only once they are
 * saved. Callers share one object through instance(), which ScopedLibrary can redirect for a
 * while.
 */
#include "platform/envelope/Envelope.h"

#include <QFile>

#include "platform/text/Win1252.h"

namespace envelope {

namespace {

const QByteArray Abertura = QByteArrayLiteral("<envelope versao=\"1\">\r\n");
// These 20 bytes, the ten digits and the four closing bytes (quote, >, CR, LF) add up to
// TamanhoLinhaFinal, 34; a change to one part must be carried into that constant.
const QByteArray PrefixoFinal = QByteArrayLiteral("</envelope tamanho=\"");

Library *instalada = nullptr;

// CR and LF are escaped too, because LeValor splits the block at line feeds and a raw one would
// cut a value in two.
QByteArray Escapa(const QByteArray &valor)
{
    QByteArray r;
    r.reserve(valor.size());
    for (char c : valor) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '=': r += "&#61;"; break;
        case '\r': r += "&#13;"; break;
        case '\n': r += "&#10;"; break;
        default: r += c;
        }
    }
    return r;
}

QByteArray Desescapa(QByteArray valor)
{
    valor.replace("&#10;", "\n").replace("&#13;", "\r").replace("&#61;", "=").replace("&quot;", "\"");
    // The ampersand has to come last: the text &lt; is stored as &amp;lt; and returns as &lt;,
    // whereas undoing &amp; first would turn it into a bare <.
    valor.replace("&gt;", ">").replace("&lt;", "<").replace("&amp;", "&");
    return valor;
}

// Keys go into the block unescaped, so only ASCII letters, digits and underscore are accepted, and
// at least one of them.
bool ChaveValida(const QByteArray &chave)
{
    if (chave.isEmpty())
        return false;
    for (char c : chave)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The block the file carries (without checking it further); empty with a code
// when there is none.
QByteArray BlocoDoArquivo(const QString &arquivo, std::int32_t &codigo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        codigo = ArquivoInexistente;
        return {};
    }
    const qint64 tamanho = f.size();
    if (tamanho < TamanhoLinhaFinal || !f.seek(tamanho - TamanhoLinhaFinal)) {
        codigo = EnvelopeInexistente;
        return {};
    }
    const QByteArray final = f.read(TamanhoLinhaFinal);
    // Without a closing line in the last 34 bytes the file counts as having no envelope; once that
    // line is found, later failures count as damage.
    if (!final.startsWith(PrefixoFinal) || !final.endsWith("\">\r\n")) {
        codigo = EnvelopeInexistente;
        return {};
    }
    bool ok = false;
    const qint64 n = final.mid(PrefixoFinal.size(), 10).toLongLong(&ok);
    // The size covers the opening and closing lines, so the least is 23 + 34 = 57, a block without
    // attributes. The upper bound keeps the seek from landing before the file's start.
    if (!ok || n < Abertura.size() + TamanhoLinhaFinal || n > tamanho || !f.seek(tamanho - n)) {
        codigo = EnvelopeDanificado;
        return {};
    }
    const QByteArray bloco = f.read(n);
    if (bloco.size() != n || !bloco.startsWith(Abertura)) {
        codigo = EnvelopeDanificado;
        return {};
    }
    codigo = Ok;
    return bloco;
}

} // namespace

Library::Estado *Library::estado(std::int32_t handle)
{
    auto it = estados_.find(handle);
    return it == estados_.end() ? nullptr : &it->second;
}

// Only records the path; a missing file is noticed when the envelope is saved or read.
std::int32_t Library::Abrir(std::int32_t modo, const QString &arquivo)
{
    if (modo != 1)
        return HandleInvalido;
    // Numbers only go up, so a closed handle is not given to a later file.
    const std::int32_t h = proximo_++;
    estados_[h].arquivo = arquivo;
    return h;
}

// Drops the attributes but keeps the handle and its path, ready for a new set.
std::int32_t Library::Limpar(std::int32_t handle)
{
    Estado *e = estado(handle);
    if (!e)
        return HandleInvalido;
    e->texto.clear();
    e->bytes.clear();
    return Ok;
}

std::int32_t Library::SetValor(std::int32_t handle, const QByteArray &chave, const QByteArray &valor)
{
    Estado *e = estado(handle);
    if (!e)
        return HandleInvalido;
    if (!ChaveValida(chave))
        return AtributoNaoEncontrado;
    for (auto &p : e->texto)
        if (p.first == chave) {
            // Setting a key again replaces its value and keeps its original place in the block.
            p.second = valor;
            return Ok;
        }
    e->texto.emplace_back(chave, valor);
    return Ok;
}

// Bytes live in their own list, so a key may exist here and among the texts at once; bloco then
// writes both.
std::int32_t Library::SetValorB64(std::int32_t handle, const QByteArray &chave, const QByteArray &bytes)
{
    Estado *e = estado(handle);
    if (!e)
        return HandleInvalido;
    if (!ChaveValida(chave))
        return AtributoNaoEncontrado;
    for (auto &p : e->bytes)
        if (p.first == chave) {
            p.second = bytes;
            return Ok;
        }
    e->bytes.emplace_back(chave, bytes);
    return Ok;
}

// Four passes fix the order of the lines whatever the order of the setter calls: digest, control
// number, other texts, other bytes.
QByteArray Library::bloco(std::int32_t handle, std::int32_t &codigo)
{
    Estado *e = estado(handle);
    if (!e) {
        codigo = HandleInvalido;
        return {};
    }
    QByteArray b = Abertura;
    for (const auto &p : e->bytes)
        if (p.first == "hash_arquivo")
            b += "<hash_arquivo id valor=\"" + p.second.toBase64() + "\"/>\r\n";
    for (const auto &p : e->texto)
        if (p.first == "controle_vrq")
            b += "<controle_vrq valor=\"" + Escapa(p.second) + "\"/>\r\n";
    for (const auto &p : e->texto)
        if (p.first != "controle_vrq")
            b += "<atributo nome=\"" + p.first + "\" valor=\"" + Escapa(p.second) + "\"/>\r\n";
    for (const auto &p : e->bytes)
        if (p.first != "hash_arquivo")
            b += "<atributo nome=\"" + p.first + "\" b64 valor=\"" + p.second.toBase64() + "\"/>\r\n";
    // The closing line states a size that includes itself, which works because its width is fixed:
    // an empty block of 23 bytes gives 57, written as 0000000057.
    const qint64 total = b.size() + TamanhoLinhaFinal;
    b += PrefixoFinal + QByteArray::number(total).rightJustified(10, '0') + "\">\r\n";
    codigo = Ok;
    return b;
}

std::int32_t Library::SalvarEnvelope(std::int32_t handle)
{
    std::int32_t codigo = Ok;
    const QByteArray b = bloco(handle, codigo);
    if (codigo != Ok)
        return codigo;
    // The lookup cannot yield null here, since bloco has already answered HandleInvalido for an
    // unknown handle.
    QFile f(estado(handle)->arquivo);
    // Append mode would create a missing file, so existence is tested first. Each save adds
    // another block at the end, and readers find the last one.
    if (!f.exists())
        return ArquivoInexistente;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return ErroGravacao;
    if (f.write(b) != b.size() || !f.flush())
        return ErroGravacao;
    f.close();
    // Closing can still fail after a good flush, so the error is read once more.
    return f.error() == QFileDevice::NoError ? Ok : ErroGravacao;
}

// Sizes and failures share the result: a positive number is a size, a negative one a code.
std::int32_t Library::GetTamanhoEnvelope(std::int32_t handle)
{
    Estado *e = estado(handle);
    if (!e)
        return HandleInvalido;
    std::int32_t codigo = Ok;
    const QByteArray b = BlocoDoArquivo(e->arquivo, codigo);
    return codigo == Ok ? static_cast<std::int32_t>(b.size()) : codigo;
}

std::int32_t Library::Fechar(std::int32_t handle)
{
    return estados_.erase(handle) ? Ok : HandleInvalido;
}

QString Library::LeValor(std::int32_t handle, const QString &chave)
{
    Estado *e = estado(handle);
    if (!e)
        return {};
    std::int32_t codigo = Ok;
    const QByteArray b = BlocoDoArquivo(e->arquivo, codigo);
    const QByteArray k = win1252::encode(chave);
    // When no block was found, b is empty and the loop matches nothing, giving the empty text.
    for (const QByteArray &linha : b.split('\n')) {
        QByteArray l = linha;
        if (l.endsWith('\r'))
            l.chop(1);
        QByteArray marca;
        if (k == "hash_arquivo")
            marca = "<hash_arquivo id valor=\"";
        else if (k == "controle_vrq")
            marca = "<controle_vrq valor=\"";
        else if (l.startsWith("<atributo nome=\"" + k + "\" valor=\""))
            marca = "<atributo nome=\"" + k + "\" valor=\"";
        else if (l.startsWith("<atributo nome=\"" + k + "\" b64 valor=\""))
            marca = "<atributo nome=\"" + k + "\" b64 valor=\"";
        // The 3 below is the length of the ending "/>. For key uf and value SP the line has 32
        // bytes and the marker 27, leaving 2. Byte attributes and the digest come back as their
        // base64 text, not decoded.
        if (marca.isEmpty() || !l.startsWith(marca) || !l.endsWith("\"/>"))
            continue;
        return win1252::decode(Desescapa(l.mid(marca.size(), l.size() - marca.size() - 3)));
    }
    return {};
}

// The numbers are written out here, so -1 to -8 must stay in step with enum Codigo.
QString Library::TextoErro(std::int32_t codigo)
{
    switch (codigo) {
    case -1: return QStringLiteral("Envelope inexistente");
    case -2: return QStringLiteral("Handle Inválido");
    case -3: return QStringLiteral("Arquivo Inexistente");
    case -4: return QStringLiteral("Erro ao gravar no arquivo");
    case -5: return QStringLiteral("Buffer insuficiente");
    case -6: return QStringLiteral("XML mal formatado");
    case -7: return QStringLiteral("Envelope danificado");
    case -8: return QStringLiteral("Atributo não encontrado");
    case -9: return QStringLiteral("Versão não encontrada");
    case -100: return QStringLiteral("Atributo “versao” inválido");
    case -101: return QStringLiteral("Atributo “desenvolvimento” inválido");
    case -102: return QStringLiteral("Atributo “certificavel” inválido");
    case -103: return QStringLiteral("Atributo “retificadora” inválido");
    case -104: return QStringLiteral("Atributo “sistema” inválido");
    case -105: return QStringLiteral("Atributo “formulario” inválido");
    case -106: return QStringLiteral("Atributo “exercicio_qmt” inválido");
    case -107: return QStringLiteral("Atributo “exercicio_arquivo” inválido");
    case -108: return QStringLiteral("Atributo “comp_periodo” inválido");
    case -109: return QStringLiteral("Atributo “comp_ano” inválido");
    case -110: return QStringLiteral("Atributo “nome” inválido");
    case -111: return QStringLiteral("Atributo “nome_label” inválido");
    case -112: return QStringLiteral("Atributo “ni” inválido");
    case -113: return QStringLiteral("Atributo “ni_tipo” inválido");
    case -114: return QStringLiteral("Atributo “area_reservada” inválido");
    case -115: return QStringLiteral("Atributo “versao_qmt” inválido");
    case -116: return QStringLiteral("Atributo “uf” inválido");
    case -117: return QStringLiteral("Atributo “hash_arquivo” inválido");
    case -118: return QStringLiteral("Atributo “assinatura” inválido");
    case -119: return QStringLiteral("Atributo “assinatura_bytes” inválido");
    case -120: return QStringLiteral("Atributo “controle_vrq” inválido");
    default: return {};
    }
}

Library &Library::instance()
{
    static Library propria;
    return instalada ? *instalada : propria;
}

void Library::setInstance(Library *library)
{
    instalada = library;
}

// The current pointer is saved before it is replaced, so nested guards unwind to the outer
// library, or to the built-in one when it was null.
ScopedLibrary::ScopedLibrary(Library *library) : previous_(instalada)
{
    Library::setInstance(library);
}

ScopedLibrary::~ScopedLibrary()
{
    Library::setInstance(previous_);
}

} // namespace envelope
