#pragma once
// Unit ArquivoZorv: the delivery file object. It names a declaration's
// delivery and receipt files and the folder that keeps them, refuses to write
// over a declaration whose receipt exists, checks the room on the
// destination's volume, sizes the progress gauge and runs the writer.
//
// Folders: a "drive" is a base folder (the user's home by default); a
// declaration's files live in
//     <drive>/Declaracoes Gravadas VRQ/Zorv2014/<NI>/<calendar year>/
// and are found without regard to the case of their names.
#include <QString>
#include <QStringList>
#include <functional>

#include "delivery/ZorvGravacao.h"

class TZorv;
class TColecaoZorv;

// The path the last Grava received (the transmission results read it).
extern QString ArquivoGravado;

class TArquivoZorv {
public:
    enum : qint16 {
        ReciboExiste = 100,
        EspacoInsuficiente = 99,
    };
    // Room kept free on the destination, and the room one record may take.
    static constexpr qint64 ReservaBytes = 102400;
    static constexpr qint64 BytesPorRegistro = 730;

    // Deletes the data folder's "Recibo.ini" when it exists.
    TArquivoZorv();

    // "<NI>-ZORV-2014-<year>-ORIGI|RETIF-NORMAL|ESPOLIOSAIDA|EXTINCAO<extensao>".
    static QString NomeArquivo(const QString &niComDV, bool pessoa, const QString &anoCalendario, bool retificadora,
                               bool situacaoEspecial, const QString &extensao);
    QString NomeArquivo(const QString &extensao) const;
    // The default drive: the user's home folder.
    static QString DrivePadrao();
    // The work files (".DEC.gravando", ".TXT.gravando", and the reception's
    // ".REC.gravando") that a writing cut short by the end of the process
    // left in the delivery folders of `drive` are removed (the start of the
    // program; a run removes its own).
    static void RemoveTrabalhosAbandonados(const QString &drive);
    static QString PastaDeclaracao(const QString &drive, const QString &niComDV, const QString &anoCalendario);
    QString PastaDeclaracao(const QString &drive) const;

    // A whole receipt (".rec", any case) of the object's declaration is in the
    // drive's folder for it (an empty or cut one does not count).
    bool ExisteRecibo(const QString &drive) const;

    // Whether the destination has room for `registros` records.
    static bool EspacoSuficiente(const QString &pasta, qint64 registros);

    // Writes the delivery file `caminho` (the folder plus NomeArquivo(".dec")).
    // Results: 100 receipt exists, 99 not enough room, else the writer's
    // (0 written, 102 declined or cancelled, 233 not created, 234 failed).
    // After a writing the catalogue's status of the declaration becomes 1 (when
    // a catalogue is given) and the declaration's generation date is today.
    qint16 Grava(QString &caminho, bool &cancelado, TZorv *declaracao, TColecaoZorv *colecao,
                 TProgressoGravacao &gauge, const QString &drive, qint32 registrosEsperados, bool gravaTxt,
                 const QString &uf, const QString &arquivoBanco);

    // The import entry of the import wizards: does nothing.
    qint32 ImportaArquivo() { return 0; }

    TZorv *Declaracao = nullptr;
    // Passed to the writer (pauses of the writing page).
    std::function<void()> ProcessaMensagens;
    // The writer's text after a failure.
    QString MensagemErro;
};
