/*
 * Names a declaration's delivery files and runs their writing. Grava goes through fixed stages: it
 * refuses when a whole receipt exists or room is short, makes the folder, counts the rows for the
 * gauge, hands over to TfoGravacao and, only after a successful writing, records the generation
 * date and the catalogue status. The methods without static read the Declaracao member, which
 * Grava sets itself; other callers must set it before asking for a name or folder.
 */
#include "delivery/ArquivoZorv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "database/IBColecaoZorv.h"
#include "delivery/RelatoRecibo.h"
#include "model/Contribuinte.h"
#include "model/Zorv.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Clock.h"
#include "platform/os/Volumes.h"
#include "platform/text/DateTimeValue.h"

// Set only once the receipt and room checks have passed, so a refused writing leaves the earlier
// path here.
QString ArquivoGravado;

TArquivoZorv::TArquivoZorv()
{
    // The receipt printing's placeholder of an earlier run goes away.
    const QString recibo = AppPaths::findNoCase(AppPaths::dataDir(), QStringLiteral("Recibo.ini"));
    // The test leaves alone a folder of that name and covers the case where nothing was found.
    if (QFileInfo(recibo).isFile())
        QFile::remove(recibo);
}

QString TArquivoZorv::NomeArquivo(const QString &niComDV, bool pessoa, const QString &anoCalendario,
                                  bool retificadora, bool situacaoEspecial, const QString &extensao)
{
    // The kind of holder matters only in a special situation. A rectifying declaration of a
    // company being closed, for 2013, ends in "-ZORV-2014-2013-RETIF-EXTINCAO" plus the extension.
    QString situacao = QStringLiteral("-NORMAL");
    if (situacaoEspecial)
        situacao = pessoa ? QStringLiteral("-ESPOLIOSAIDA") : QStringLiteral("-EXTINCAO");
    return niComDV + QStringLiteral("-ZORV-2014-") + anoCalendario +
           (retificadora ? QStringLiteral("-RETIF") : QStringLiteral("-ORIGI")) + situacao + extensao;
}

QString TArquivoZorv::NomeArquivo(const QString &extensao) const
{
    const TContribuinte *c = Declaracao->GetContribuinte();
    return NomeArquivo(c->GetNi(), c->Tipo() == TipoNiCpf, Declaracao->GetAnoCalendario(),
                       Declaracao->GetTipoDeclaracao() == QStringLiteral("R"), Declaracao->GetSituacaoEspecial(),
                       extensao);
}

QString TArquivoZorv::DrivePadrao()
{
    return QDir::homePath();
}

void TArquivoZorv::RemoveTrabalhosAbandonados(const QString &drive)
{
    const QString raiz = AppPaths::withoutTrailingSeparators(drive) + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014");
    if (!QFileInfo(raiz).isDir())
        return;
    // Qt leaves hidden files out of a listing unless QDir::Hidden is given. The pattern is wider
    // than what may go: the endings tested below decide, and other ".gravando" files stay.
    QDirIterator it(raiz, {QStringLiteral("*.gravando")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        if (arquivo.endsWith(QLatin1String(".DEC.gravando"), Qt::CaseInsensitive)
            || arquivo.endsWith(QLatin1String(".TXT.gravando"), Qt::CaseInsensitive)
            || arquivo.endsWith(QLatin1String(".REC.gravando"), Qt::CaseInsensitive))
            QFile::remove(arquivo);
    }
}

QString TArquivoZorv::PastaDeclaracao(const QString &drive, const QString &niComDV, const QString &anoCalendario)
{
    // The result ends in a slash so that a file name can follow directly; ExisteRecibo strips it
    // again before joining.
    return AppPaths::withoutTrailingSeparators(drive) + QStringLiteral("/Declaracoes Gravadas VRQ/Zorv2014/") +
           niComDV + u'/' + anoCalendario + u'/';
}

QString TArquivoZorv::PastaDeclaracao(const QString &drive) const
{
    return PastaDeclaracao(drive, Declaracao->GetContribuinte()->GetNi(), Declaracao->GetAnoCalendario());
}

bool TArquivoZorv::ExisteRecibo(const QString &drive) const
{
    if (!Declaracao)
        return false;
    // Only a whole receipt: an empty or cut one is a transmission that did
    // not end, and the declaration may be written again.
    const QString recibo =
        AppPaths::join(AppPaths::withoutTrailingSeparators(PastaDeclaracao(drive)), NomeArquivo(QStringLiteral(".rec")));
    return TFoRelatoRecibo::EstadoArquivo(recibo) == TFoRelatoRecibo::TArquivoRecibo::Inteiro;
}

bool TArquivoZorv::EspacoSuficiente(const QString &pasta, qint64 registros)
{
    qint64 livre = Volumes::instance().freeBytes(pasta);
    // A negative answer counts as no free space, so the writing is refused.
    if (livre < 0)
        livre = 0;
    // The reserve comes off first, and the comparison is strict. With 832400 bytes free, (832400 -
    // 102400) / 730 gives 1000, so 999 records are accepted and 1000 are not.
    return (livre - ReservaBytes) / BytesPorRegistro > registros;
}

qint16 TArquivoZorv::Grava(QString &caminho, bool &cancelado, TZorv *declaracao, TColecaoZorv *colecao,
                           TProgressoGravacao &gauge, const QString &drive, qint32 registrosEsperados, bool gravaTxt,
                           const QString &uf, const QString &arquivoBanco)
{
    // This must come before ExisteRecibo, which builds the folder and the receipt's name from the
    // member.
    Declaracao = declaracao;
    MensagemErro.clear();
    if (ExisteRecibo(drive))
        return ReciboExiste;
    // The room is the destination's, where the file will be written.
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!EspacoSuficiente(pasta, registrosEsperados)) {
        // The last three characters are replaced, so a path ending in ".dec" appears in the
        // message with ".DEC".
        MensagemErro = TfoGravacao::TextoSemEspaco(caminho.left(caminho.size() - 3) + QStringLiteral("DEC"));
        return EspacoInsuficiente;
    }
    ArquivoGravado = caminho;
    QDir().mkpath(pasta); // the declaration's folder under the drive, made on first writing

    qint64 linhas = 0;
    {
        // The count has its own connection and a read-only transaction, both gone at the end of
        // the block, before the writer starts. With rec_version it reads the last committed rows
        // even where another transaction has a newer uncommitted version.
        fb::Database banco(arquivoBanco);
        banco.connect();
        fb::Transaction t(&banco, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                   QStringLiteral("nowait"), QStringLiteral("read")});
        // The four counts add up to the gauge's length: 200 items, 3 beneficiaries, 2 dependants
        // and no rra_item rows give 205.
        for (const char *sql : {"select count(zorv_item_dk) as qtde from zorv_itens",
                                "select count(trem_id) as qtde from tb_remessa",
                                "select count(TPD_ID) as qtde from tb_ps_dependente",
                                "select count(RRA_ITEM_ID) as qtde from rra_item"}) {
            fb::Statement q(&banco, &t);
            q.setSql(QLatin1String(sql));
            q.open();
            if (!q.eof())
                linhas += q.field(0).asInt64();
        }
        t.end();
    }
    gauge.Maximo = static_cast<int>(linhas);
    gauge.Posicao = 0;

    TfoGravacao escritor;
    escritor.ArquivoBanco = arquivoBanco;
    escritor.ProcessaMensagens = ProcessaMensagens;
    escritor.AnoCodigos = escritor.AnoCalendario = declaracao->GetAnoCalendario().left(4).toInt();
    escritor.Exercicio = 2014;
    escritor.Retificadora = declaracao->GetTipoDeclaracao();
    // At most the first ten characters of the receipt number are passed on; without a receipt
    // number the text is empty.
    escritor.ReciboRetificado = declaracao->NrRecibo() ? declaracao->NrRecibo()->Texto().left(10) : QString();
    escritor.UF = uf;
    // The writer gets a copy, so the caller's path stays as given whatever happens to the text
    // there.
    QString copia = caminho;
    const qint16 resultado = escritor.GravaDeclaracao(copia, cancelado, gauge, gravaTxt);
    MensagemErro = escritor.MensagemErro;

    if (resultado == TfoGravacao::Gravado) {
        // The date and the time of day of the file written (the management
        // report prints both). A writing cancelled, declined or failed wrote
        // no file: the date stays the one of the file kept, if any.
        declaracao->RegistraDataGeracao(datetimevalue::fromDateTime(Clock::instance().now()));
        // The catalogue is updated after the date is set, so the declaration it receives already
        // carries the new one.
        if (colecao)
            colecao->AtualizaStatus(*declaracao, 1);
    }
    return resultado;
}
