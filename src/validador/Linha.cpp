/*
 * Reads a declaration text file line by line and turns each line into the split fields that the
 * analysis and import passes work on. TLeitorLinhas fills a byte buffer in blocks, finds the line
 * ends and decodes the text; TLinhaStringList then splits it at the delimiters. TArquivoA hands
 * over a line to be validated, and TArquivoI one with its marked fields emptied. Both passes
 * report each line read to the shared TArquivoDados instance, which also tells the import which
 * lines and fields to take.
 */
#include "validador/Linha.h"

#include <cerrno>

#include "platform/os/ErroSistema.h"

#include <QStringDecoder>

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "platform/text/Win1252.h"
#include "platform/ui/MessageService.h"
#include "validador/ArquivoDados.h"

// --- splitting ----------------------------------------------------------------------------

void TLinhaStringList::Divide(const QString &texto)
{
    itens_.clear();
    contagem_ = 0;
    const QChar *c = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n) {
        // A quote opens a quoted item only as the first character of a field; further on it is
        // plain text. For example, "a""b|c"x| gives the single item a"b|cx and then the empty last
        // item.
        if (c[i] == QLatin1Char('"')) {
            QString item;
            ++i;
            // Without a closing quote the item runs to the end of the text, taking in every "|" on
            // the way.
            while (i < n) {
                if (c[i] == QLatin1Char('"')) {
                    if (i + 1 < n && c[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                item += c[i];
                ++i;
            }
            // Text between the closing quote and the next "|" belongs to the item.
            const qsizetype inicio = i;
            while (i < n && c[i] != QLatin1Char('|'))
                ++i;
            item += QStringView(c + inicio, i - inicio);
            itens_.append(item);
        } else {
            const qsizetype inicio = i;
            while (i < n && c[i] != QLatin1Char('|'))
                ++i;
            itens_.append(texto.mid(inicio, i - inicio));
        }
        ++contagem_;
        if (i < n && c[i] == QLatin1Char('|')) {
            // The loop would end here without an item for the empty text after the last "|".
            // UltimoCampo counts on it: A|B| gives three items, so the last field is 3 - 2 = 1.
            if (i + 1 == n)
                itens_.append(QString());
            ++i;
        }
    }
}

// --- the analysis line --------------------------------------------------------------------------

TLinha::TLinha()
    : TPrimitivo({"ER_RegistroDesconhecido", "ER_NumeroDeDelimitadores"})
{
}

TMetodoRegra TLinha::BuscaMetodo(const QString &nome) const
{
    // Built at the first call and shared by all lines. Names not found here are left to the base
    // class.
    static const QHash<QString, TMetodoRegra> metodos = {
        ZORV_REGRA(TLinha, ER_RegistroDesconhecido),
        ZORV_REGRA(TLinha, ER_NumeroDeDelimitadores),
    };
    if (TMetodoRegra m = metodos.value(nome, nullptr))
        return m;
    return TPrimitivo::BuscaMetodo(nome);
}

void TLinha::AtribuiTexto(const QString &texto)
{
    texto_ = texto;
    // Clears the cut mark of the previous line, so MarcaCortada must come after this call, not
    // before it.
    noArquivo_ = -1;
    terminaComDelimitador_ = false;
    itens_.Divide(texto_);
    identificador_ = itens_.Quantidade() > 0 ? itens_.Item(0).toUpper() : QString();
}

void TLinha::MarcaCortada(qint64 noArquivo, bool terminaComDelimitador)
{
    noArquivo_ = noArquivo;
    terminaComDelimitador_ = terminaComDelimitador;
}

QString TLinha::Campo(qsizetype i) const
{
    if (i < 0 || i >= itens_.Quantidade())
        return QString();
    return i == 0 ? identificador_ : itens_.Item(i);
}

bool TLinha::ER_RegistroDesconhecido()
{
    // A text without "|" has a single item and is unknown whatever it says; "X|" has two and is
    // looked up. TipoLinha changes only on success, so it describes this line only once this rule
    // has passed.
    const int tipo = itens_.Quantidade() >= 2 ? TRegrasAnalisador::BuscaTipoRegistro(itens_.Item(0)) : -1;
    if (tipo >= 0) {
        TipoLinha = quint8(tipo);
        return true;
    }
    ContextoRegistro = itens_.Quantidade() < 2 ? QStringLiteral(" Registro: XXXXX")
                                              : QStringLiteral(" Registro: ") + itens_.Item(0).left(16);
    ContextoCampo = QStringLiteral(" Campo: XXXXX");
    return false;
}

// A line the reader kept only the beginning of is judged by its end in the
// file: whether it was written whole is the question, not where it was cut.
bool TLinha::ER_NumeroDeDelimitadores()
{
    return Cortada() ? terminaComDelimitador_ : texto_.endsWith(QLatin1Char('|'));
}

void TLinha::Valida()
{
    ContextoRegistro = QStringLiteral(" Registro: XXXXX");
    ContextoCampo = QStringLiteral(" Campo: XXXXX");
    // The base validation runs with the record's identifier in the context, cut to 16 characters
    // because the first item of an arbitrary text can be very long. The context is replaced as
    // soon as that call returns.
    ContextoRegistro = itens_.Quantidade() < 2 ? QStringLiteral(" Registro:    ")
                                              : QStringLiteral(" Registro: ") + Campo(0).left(16);
    TPrimitivo::Valida();
    if (Valido) {
        ContextoRegistro.clear();
    } else {
        ContextoRegistro = QStringLiteral(" Registro: XXXXX");
        ContextoCampo = QStringLiteral(" Campo: XXXXX");
    }
}

// --- the import line --------------------------------------------------------------------------------

void TLinhaI::AtribuiTexto(const QString &texto)
{
    texto_ = texto;
    itens_.Divide(texto_);
    tipo_ = itens_.Quantidade() > 0 ? TRegrasAnalisador::BuscaTipoRegistro(itens_.Item(0).toUpper()) : -1;
}

QString TLinhaI::Campo(qsizetype i) const
{
    if (i < 0 || i >= itens_.Quantidade())
        return QString();
    return i == 0 ? itens_.Item(0).toUpper() : itens_.Item(i);
}

void TLinhaI::BrancoCampos(const QString &lista)
{
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype fim = lista.indexOf(QLatin1Char('|'), inicio);
        if (fim < 0)
            break;
        bool ok = false;
        const qsizetype i = lista.mid(inicio, fim - inicio).toLongLong(&ok);
        // Indexes outside the line and entries that are no number are passed over. Only the split
        // item is emptied: Texto() still shows the old value, and a type already found stays.
        if (ok && i >= 0 && i < itens_.Quantidade())
            itens_.Item(i).clear();
        inicio = fim + 1;
    }
}

// --- reading lines ------------------------------------------------------------------------------------

namespace {

// A line of the file as text: UTF-8 when the file said so (its byte-order
// mark) or when the line is valid UTF-8 with letters beyond ASCII (Windows-1252
// accented text is almost never valid UTF-8); Windows-1252 otherwise.
QString Decodifica(const QByteArray &bytes, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(bytes);
    // Pure ASCII reads the same in both encodings, so only other lines need the UTF-8 trial. An
    // "é" stored as C3 A9 passes it; stored as E9 before a plain letter it fails and is read as
    // Windows-1252.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        QStringDecoder decodificador(QStringDecoder::Utf8);
        const QString texto = decodificador.decode(bytes);
        if (!decodificador.hasError())
            return texto;
    }
    return win1252::decode(bytes);
}

} // namespace

bool TLeitorLinhas::Abre(const QString &nome)
{
    Fecha();
    arquivo_.setFileName(nome);
    // Fecha leaves the error and end marks as they were, so they are reset here; otherwise Enche
    // would refuse to read the next file.
    erro_ = false;
    eof_ = false;
    inicio_ = true;
    utf8_ = false;
    buffer_.clear();
    pos_ = 0;
    if (!QFileInfo(nome).isFile())
        return false;
    return arquivo_.open(QIODevice::ReadOnly);
}

QString TLeitorLinhas::Recusa(const QString &nome)
{
    const QFileInfo info(nome);
    if (!info.exists())
        return QStringLiteral("Arquivo não encontrado.");
    if (info.isDir())
        return QStringLiteral("O nome indicado é uma pasta. Indique um arquivo.");
    if (!info.isFile())
        return QStringLiteral("O nome indicado não é um arquivo comum.");
    QFile arquivo(nome);
    // errno is cleared first so that a value left by an earlier call is not taken for the cause of
    // this failure.
    errno = 0;
    if (!arquivo.open(QIODevice::ReadOnly))
        return errosistema::CausaLeitura(errno, nome);
    const QByteArray inicio = arquivo.read(4096);
    if (inicio.isEmpty())
        return QStringLiteral("O arquivo está vazio.");
    // Catches UTF-16 with or without a byte-order mark. Without one, exactly one of the first two
    // bytes must be zero and at least a third of the sample: "A|" as 41 00 7C 00 has 2 zeros in 4
    // bytes, and 2 * 3 >= 4. This test must precede the control count, which would take those
    // zeros for binary data.
    if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")
        || (inicio.size() >= 2 && (inicio[0] == '\0') != (inicio[1] == '\0') && inicio.count('\0') * 3 >= inicio.size()))
        return QStringLiteral("O arquivo está gravado em UTF-16; o leiaute pede texto em Windows-1252 (ANSI).");
    qsizetype controles = 0;
    for (char c : inicio)
        if ((uchar(c) < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F)
            ++controles;
    // More than one control byte in 20 refuses the file: in a full sample of 4096 bytes, 204 are
    // accepted and 205 are not.
    if (controles * 20 > inicio.size())
        return QStringLiteral("O arquivo não é um arquivo de texto.");
    return QString();
}

void TLeitorLinhas::Fecha()
{
    if (arquivo_.isOpen())
        arquivo_.close();
    buffer_.clear();
    pos_ = 0;
}

bool TLeitorLinhas::Enche()
{
    if (eof_ || erro_ || !arquivo_.isOpen())
        return false;
    // Dropping the bytes already used moves the rest to the front, so positions and pointers into
    // the buffer held from before this call no longer apply.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    const qsizetype antes = buffer_.size();
    // Blocks of 1 MB, or what is left of a smaller file.
    const qint64 resto = arquivo_.size() - arquivo_.pos();
    // At least one byte is asked for even when nothing seems left, because only a read that
    // returns 0 sets the end mark.
    const qsizetype kBloco = qsizetype(std::clamp<qint64>(resto, 1, 1 << 20));
    buffer_.resize(antes + kBloco);
    const qint64 lidos = arquivo_.read(buffer_.data() + antes, kBloco);
    if (lidos < 0) {
        erro_ = true;
        // Takes back the room added for the block, so that the buffer holds only bytes really
        // read.
        buffer_.resize(antes);
        return false;
    }
    buffer_.resize(antes + lidos);
    if (lidos == 0)
        eof_ = true;
    return lidos > 0;
}

bool TLeitorLinhas::Fim()
{
    if (pos_ < buffer_.size())
        return false;
    // May read a block, so this is more than a query. It is also true after a read error, which is
    // why callers look at Erro() as well.
    return !Enche() && pos_ >= buffer_.size();
}

bool TLeitorLinhas::Le(QString &linha)
{
    if (Fim())
        return false;
    // The byte-order mark counts only at the very start of the file. It is skipped here, so it
    // enters neither the first field nor the line's length.
    if (inicio_) {
        inicio_ = false;
        if (buffer_.mid(pos_).startsWith("\xEF\xBB\xBF")) {
            utf8_ = true;
            pos_ += 3;
        }
    }
    bool cortada = false;
    QByteArray guardado;
    comprimento_ = 0;
    ultimo_ = 0;
    for (;;) {
        // The next LF, and a CR before it that is not the CR of a CR LF.
        const char *base = buffer_.constData();
        const qsizetype tamanho = buffer_.size();
        const auto *lf = static_cast<const char *>(std::memchr(base + pos_, '\n', size_t(tamanho - pos_)));
        // The CR search stops at the LF, so a CR found with another byte between them stands alone
        // and ends the line. In "AB\rCD\n" the line ends at index 2; in "AB\r\n" the CR touches
        // the LF and the LF at 3 is taken.
        const qsizetype limite = lf ? lf - base : tamanho;
        const auto *cr = static_cast<const char *>(std::memchr(base + pos_, '\r', size_t(limite - pos_)));
        qsizetype nl = -1;
        if (cr && (cr - base) + 1 < limite)
            nl = cr - base;
        else if (lf)
            nl = lf - base;
        else if (cr)
            nl = cr - base;
        // A CR at the end of the block: whether an LF follows is in the next one.
        if (nl >= 0 && buffer_[nl] == '\r' && nl + 1 == buffer_.size() && !eof_) {
            // Enche shifts the buffer, so the CR is remembered by its distance from pos_ and found
            // again afterwards.
            const qsizetype relativo = nl - pos_;
            Enche();
            nl = pos_ + relativo;
        }
        if (nl >= 0) {
            qsizetype fim = nl;
            QByteArray parte = buffer_.mid(pos_, fim - pos_);
            const qsizetype util = parte.size() - (parte.endsWith('\r') ? 1 : 0); // the CR of a CR LF
            comprimento_ += util;
            // When the line end opens a new block there is no text before it, and the last byte
            // seen in the previous block must stand.
            if (util > 0)
                ultimo_ = parte[util - 1];
            pos_ = nl + 1;
            // Needed for a CR LF split between two blocks: the line ended at the CR, and its LF
            // would otherwise give an extra empty line.
            if (buffer_[nl] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n')
                ++pos_;
            if (!cortada) {
                guardado += parte;
                if (guardado.size() > kMaxLinha)
                    guardado.truncate(kMaxLinha);
            }
            break;
        }
        // No line end in the buffer: keep what fits, then read on.
        comprimento_ += buffer_.size() - pos_;
        // The length and last byte are tracked even for text that is dropped, since Cortada() and
        // TerminaComDelimitador() speak of the whole line in the file.
        if (buffer_.size() > pos_)
            ultimo_ = buffer_.back();
        if (!cortada) {
            guardado += buffer_.mid(pos_);
            if (guardado.size() > kMaxLinha) {
                guardado.truncate(kMaxLinha);
                cortada = true;
            }
        }
        // The whole block counts as used, so Enche discards it and a very long line never piles up
        // in the buffer.
        pos_ = buffer_.size();
        // A last line without a line end is still returned as a line; the next call finds the end.
        if (!Enche())
            break;
    }
    // Removes the CR of a CR LF, which was copied along with the text before the LF.
    if (guardado.endsWith('\r'))
        guardado.chop(1);
    linha = Decodifica(guardado, utf8_);
    return true;
}

// --- readers ---------------------------------------------------------------------------------------------

TArquivo::TArquivo()
    : TPrimitivo({"ER_RegistroZORV"})
{
}

TMetodoRegra TArquivo::BuscaMetodo(const QString &nome) const
{
    // The lambda calls a virtual method, so the rule found here runs the override of the object's
    // own class; TArquivo's own version is false.
    if (nome == QLatin1String("er_registrozorv"))
        return [](TRegras &o) { return static_cast<TArquivo &>(o).ER_RegistroZORV(); };
    return TPrimitivo::BuscaMetodo(nome);
}

bool TArquivo::Abre(const QString &nome)
{
    bool aberto = false;
    for (;;) {
        if (leitor_.Abre(nome)) {
            aberto = true;
            break;
        }
        const int resposta = MessageService::instance().show(
            QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(". Tentar Novamente?"),
            QString(), MessageService::IconError | MessageService::YesNo);
        if (resposta != MessageService::Yes)
            break;
    }
    // Progress is started even when the user gave up; a missing file has size -1, which counts as
    // 0.
    TArquivoDados::Instancia().IniciaProgresso(std::max<qint64>(TamanhoArquivo(nome), 0));
    return aberto;
}

bool TArquivo::FimArquivo()
{
    const bool fim = leitor_.Fim();
    if (leitor_.Erro()) {
        MessageService::instance().show(QStringLiteral("Erro de acesso ao arquivo."), QString(),
                                        MessageService::IconError);
        // A read error is shown and then reported as the end, so reading loops stop. Asking again
        // after an error shows the message again.
        return true;
    }
    return fim;
}

qint64 TArquivo::TamanhoArquivo(const QString &nome)
{
    const QFileInfo info(nome);
    return info.exists() ? info.size() : -1;
}

void TArquivo::Fecha()
{
    leitor_.Fecha();
}

bool TArquivoA::LeProximaLinha()
{
    if (FimArquivo())
        return false;
    QString texto;
    if (!leitor_.Le(texto))
        return false;
    linha_.AtribuiTexto(texto);
    if (leitor_.Cortada())
        linha_.MarcaCortada(leitor_.ComprimentoLido(), leitor_.TerminaComDelimitador());
    // Adds two for a CR LF, so progress matches the file size for Windows-1252 text with such line
    // ends and is approximate otherwise.
    TArquivoDados::Instancia().AvancaLinha(texto.size() + 2);
    return true;
}

QString TArquivoA::LePrimeiraLinha(const QString &nome)
{
    // Only a regular file is read: a folder or a device is no declaration.
    if (!QFileInfo(nome).isFile())
        return QString();
    for (;;) {
        // A reader of its own, so neither a file being read by a pass nor its progress is
        // disturbed.
        TLeitorLinhas leitor;
        if (leitor.Abre(nome)) {
            QString linha;
            // An empty file is no error and gives an empty text without asking; only a failed open
            // or read leads to the question.
            if (leitor.Le(linha) || !leitor.Erro())
                return linha;
        }
        const int resposta = MessageService::instance().show(
            QStringLiteral("Não foi possível abrir o arquivo ") + nome + QStringLiteral(". Tentar Novamente?"),
            QString(), MessageService::IconError | MessageService::YesNo);
        if (resposta != MessageService::Yes)
            return QString();
    }
}

bool TArquivoA::ER_RegistroZORV()
{
    // Relies on the type stored by the line's own validation, so the line must be validated before
    // this rule is run.
    return linha_.TipoLinha == RZORV;
}

bool TArquivoI::LeProximaLinha()
{
    TArquivoDados &dados = TArquivoDados::Instancia();
    dados.ProcessaMensagens();
    if (FimArquivo())
        return false;
    QString texto;
    if (!leitor_.Le(texto))
        return false;
    dados.AvancaLinha(texto.size() + 2);
    // A line not to be imported still returns true, and Linha() then keeps the previous imported
    // line; the result only says that a line was read.
    if (dados.LinhaImportavel(dados.LinhaAtual())) {
        linha_.AtribuiTexto(texto);
        // Must follow the split, which builds the items anew and would bring the blanked values
        // back.
        linha_.BrancoCampos(dados.CamposDaLinha());
    }
    return true;
}
