/*
 * Keeps a list of entered values in memory and moves it to and from an ini section or a single
 * registry value. usesStorage and usesRegistry choose the medium, and both need a section and a
 * file name; with neither, LoadInto only merges the entries in memory and Save does nothing.
 * LoadInto sets loaded_ once it has read a medium, and that flag makes the destructor save.
 */
#include "controlsuite/uxhistorylist.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "controlsuite/Uxintl.h"
#include "controlsuite/Uxstr.h"
#include "platform/ini/IniFile.h"
#include "platform/os/AppPaths.h"
#include "platform/os/Registro.h"
#include "platform/text/Win1252.h"

TuxHistoryList::~TuxHistoryList()
{
    // A list that was never loaded is not saved, since it would replace the stored entries with
    // whatever little is in memory.
    if (loaded_) {
        try {
            Save();
        } catch (...) {
            // A destructor must not throw; the entries of this run are lost.
        }
    }
}

QString TuxHistoryList::FileName() const
{
    if (!fileName_.isEmpty())
        return fileName_;
    if (TuxIntl *intl = uxDefaultIntl(); intl && !intl->IniFileName().isEmpty())
        return intl->IniFileName();
    if (storageType_ == stIniFile && owner_)
        return uxFileBaseName(QCoreApplication::applicationFilePath()) + QStringLiteral(".ini");
    return QString();
}

int TuxHistoryList::MRUCount() const
{
    if (!enabled_ || !mruEnabled_)
        return 0;
    // Never more than there are entries, and a negative maximum counts as 0.
    return std::max(0, std::min(mruMaxSize_, int(entries_.size())));
}

bool TuxHistoryList::usesStorage() const
{
    return !section_.isEmpty() && !FileName().isEmpty() && storageType_ == stIniFile;
}

namespace {
// A bare file name lives in the program folder, as settings files always have.
QString resolve(const QString &name)
{
    if (QFileInfo(name).isAbsolute() || name.contains(u'/'))
        return name;
    return AppPaths::join(AppPaths::windowsDir(), name);
}
} // namespace

void TuxHistoryList::LoadInto(QStringList &strings)
{
    if (usesStorage()) {
        IniFile ini(resolve(FileName()));
        ini.load();
        entries_.clear();
        for (const auto &kv : ini.sectionValues(section_))
            entries_.append(kv.second);
        loaded_ = true;
    } else if (usesRegistry()) {
        // The entries are a binary value of CR LF lines under the key; a value
        // not written yet leaves the entries as they are.
        const QString hex = TRegistro::LeValor(FileName(), section_);
        if (!hex.isEmpty())
            LoadFromStream(QByteArray::fromHex(hex.toLatin1()));
        loaded_ = true;
    }
    // The list grows during the loop, so of entries that differ only in case just the first is
    // added.
    for (const QString &e : std::as_const(entries_))
        if (!strings.contains(e, Qt::CaseInsensitive))
            strings.append(e);
}

bool TuxHistoryList::usesRegistry() const
{
    return storageType_ == stRegistry && !section_.isEmpty() && !FileName().isEmpty();
}

void TuxHistoryList::Save()
{
    if (usesRegistry()) {
        // The destructor swallows this exception; other callers of Save have to expect it.
        if (!TRegistro::GravaValor(FileName(), section_, QString::fromLatin1(SaveToStream().toHex())))
            throw std::runtime_error("the history could not be written to the registry");
        return;
    }
    if (!usesStorage())
        return;
    IniFile ini(resolve(FileName()));
    // The file is read first so that its other sections survive the save.
    ini.load();
    ini.setAutoSave(false);
    // Removes the keys of the last save, which would otherwise come back as entries on the next
    // load.
    ini.eraseSection(section_);
    // With 12 entries and a maximum of 10, n is 2 and the keys run from "2" to "11". The list in
    // memory is not cut here, unlike in SaveToStream.
    const int n = maxSize_ > 0 ? std::max(int(entries_.size()) - maxSize_, 0) : 0;
    for (int i = n; i < entries_.size(); ++i)
        ini.writeString(section_, QString::number(i), entries_.at(i));
    ini.save();
}

QByteArray TuxHistoryList::SaveToStream()
{
    if (maxSize_ > 0 && entries_.size() > maxSize_)
        entries_ = entries_.mid(entries_.size() - maxSize_);
    QByteArray out;
    for (const QString &e : std::as_const(entries_))
        out += win1252::encode(e) + "\r\n";
    return out;
}

void TuxHistoryList::LoadFromStream(const QByteArray &bytes)
{
    entries_.clear();
    QString text = win1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line break after the last entry leaves an empty item at the end of the split; dropping
    // it also turns empty input into an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    entries_ = lines;
}
