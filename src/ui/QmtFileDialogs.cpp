#include "ui/QmtFileDialogs.h"

#include <QApplication>
#include <QFileInfo>

#include "ui/Qmt_FileDialogBox.h"
#include "ui/Qmt_FolderDialogBox.h"

namespace {

// A starting place is a folder (shown first) or a file (its folder shown, its
// name offered); the caller's type becomes the selected item after "Todos".
QString Pergunta(TQmtFileDialogBase &dialogo, const QString &dir, const QString &filter)
{
    if (QFileInfo(dir).isDir())
        dialogo.DiretorioInicial = dir;
    else
        dialogo.NomeArquivo = dir;
    dialogo.Filtro = TQmtFileDialogs::FiltroDialogo(filter);
    dialogo.IndiceFiltro = dialogo.Filtro.isEmpty() ? 0 : 1;
    if (!dialogo.Executar())
        return {};
    // The open dialog closes with OK on a name that exists nowhere and leaves
    // the field as it was: the caller gets what it must check, never a guess.
    return dialogo.NomeArquivo;
}

} // namespace

QString TQmtFileDialogs::FiltroDialogo(const QString &filter)
{
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts).join(QLatin1Char('|'));
}

QString TQmtFileDialogs::saveFileName(const QString &, const QString &dir, const QString &filter)
{
    TQmtSaveDialogBox dialogo(QApplication::activeWindow());
    return Pergunta(dialogo, dir, filter);
}

QString TQmtFileDialogs::openFileName(const QString &, const QString &dir, const QString &filter)
{
    TQmtOpenDialogBox dialogo(QApplication::activeWindow());
    return Pergunta(dialogo, dir, filter);
}

QString TQmtFileDialogs::folderName(const QString &, const QString &dir)
{
    QString pasta;
    TQmtFolderDialogBox::Executar(dir, pasta);
    return pasta;
}
