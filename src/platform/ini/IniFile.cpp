/*
 * Keeps a settings file in memory as an ordered list of sections and lines, so that comments,
 * blank lines and unrecognised text survive when the file is written again. Loading splits the
 * text into key lines and raw lines. Lookups then scan that list and return the first match,
 * ignoring case and surrounding blanks. Writing and deleting change the list first and then
 * rewrite the whole file if automatic saving is on; otherwise the change stays in memory until a
 * save is asked for.
 */
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/text/Win1252.h"

namespace {
// A value or name must stay on its line: a line break would start a new key or
// section when the file is read again.
QString oneLine(QString text)
{
    // The pair goes first so that it becomes one blank: "a\r\nb" gives "a b", where replacing the
    // two characters singly would give two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed();
}
} // namespace

IniFile::IniFile(const QString &fileName)
    : fileName_(fileName)
{
    load();
}

bool IniFile::sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Discards what was in memory before reading. A missing file counts as success and leaves no
// sections; false means the file exists but could not be opened.
bool IniFile::load()
{
    sections_.clear();
    QFile file(fileName_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    // A file saved by a text editor as UTF-8 with its mark is read as such (and
    // written back in the program's code page).
    const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : win1252::decode(bytes);

    // Lines above the first header go into a section without a header, which name lookups skip and
    // save() writes without brackets.
    Section preamble;
    preamble.header = false;
    sections_.append(preamble);
    // Lines may end in CR LF, LF or a lone CR (files kept by older editors):
    // each is one line end.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        // Splitting "a\r\n" yields "a" and an empty piece. Keeping that piece would add a blank
        // line to the file at each load and save.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the final line end
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            // The last bracket closes the name, so "[a]b]" is the section "a]b". A line with no
            // closing bracket falls through and is handled as an ordinary line.
            const qsizetype close = trimmed.lastIndexOf(u']');
            if (close > 0) {
                Section s;
                s.name = trimmed.mid(1, close - 1).trimmed();
                sections_.append(s);
                continue;
            }
        }
        Line entry;
        const qsizetype eq = line.indexOf(u'=');
        // A key needs some text before the equals sign, so "=5" is kept raw, as is a line starting
        // with a semicolon even if it contains an equals sign.
        if (!trimmed.startsWith(u';') && eq > 0 && !line.left(eq).trimmed().isEmpty()) {
            entry.isKey = true;
            entry.key = line.left(eq).trimmed();
            QString value = line.mid(eq + 1);
            // A semicolon after a blank starts a comment; one inside a word
            // belongs to the value.
            for (qsizetype c = 1; c < value.size(); ++c) {
                if (value.at(c) == u';' && value.at(c - 1).isSpace()) {
                    // The blanks before the semicolon go with the comment, so save() restores the
                    // spacing. For "k=5  ; note" the semicolon is at 3, start moves back to 1, the
                    // value is "5" and the comment "  ; note".
                    qsizetype start = c;
                    while (start > 0 && value.at(start - 1).isSpace())
                        --start;
                    entry.comment = value.mid(start);
                    value.truncate(start);
                    break;
                }
            }
            entry.value = value.trimmed();
        } else {
            entry.raw = line;
        }
        sections_.last().lines.append(entry);
    }
    // An empty preamble is dropped so that writeString() sees an empty list for an empty file and
    // puts no blank line at its top.
    if (sections_.first().lines.isEmpty())
        sections_.removeFirst();
    return true;
}

bool IniFile::save()
{
    QString text;
    for (const Section &s : sections_) {
        if (s.header)
            text += u'[' + s.name + QStringLiteral("]\r\n");
        for (const Line &l : s.lines) {
            if (l.isKey)
                text += l.key + u'=' + l.value + l.comment + QStringLiteral("\r\n");
            else
                text += l.raw + QStringLiteral("\r\n");
        }
    }
    const QString dir = QFileInfo(fileName_).absolutePath();
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
    // leaves the old content in place, except when the direct fallback below is used.
    QSaveFile file(fileName_);
    // A folder we may not create files in still lets us rewrite the file itself.
    if (!QFileInfo(dir).isWritable())
        file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = win1252::encode(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Ends each modifying operation. With automatic saving off it reports success without touching the
// disk; a false result means the save failed, while the change in memory remains.
bool IniFile::changed()
{
    return autoSave_ ? save() : true;
}

IniFile::Section *IniFile::findSection(const QString &section)
{
    for (Section &s : sections_)
        if (s.header && sameName(s.name, section))
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &section) const
{
    for (const Section &s : sections_)
        if (s.header && sameName(s.name, section))
            return &s;
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.isKey && sameName(l.key, key))
                return l.value;
    return defaultValue;
}

// Accepts decimal, then hexadecimal with a 0x prefix: "0x1F" gives 31. A missing key, other text
// or a number too large for an int gives the default.
int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok && text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    return ok ? value : defaultValue;
}

// Any number other than 0 is true. A word such as "yes" is not a number, so it gives the default.
bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString name = oneLine(section);
    const QString keyName = oneLine(key);
    const QString text = oneLine(value);
    Section *s = findSection(name);
    if (!s) {
        // A blank line before a new section, as the file is usually laid out.
        if (!sections_.isEmpty()) {
            Section &last = sections_.last();
            if (last.lines.isEmpty() || last.lines.last().isKey || !last.lines.last().raw.trimmed().isEmpty())
                last.lines.append(Line{});
        }
        Section fresh;
        fresh.name = name;
        sections_.append(fresh);
        // Taken only after the append, which may move the list's elements and leave earlier
        // pointers into it dangling.
        s = &sections_.last();
    }
    qsizetype lastKey = -1;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        Line &l = s->lines[i];
        if (!l.isKey)
            continue;
        if (sameName(l.key, keyName)) {
            // Only the value changes, so a comment behind it stays on the line.
            l.value = text;
            return changed();
        }
        lastKey = i;
    }
    Line entry;
    entry.isKey = true;
    entry.key = keyName;
    entry.value = text;
    // After the section's last key, before the blank lines that close it.
    if (lastKey < 0) {
        lastKey = -1;
        for (qsizetype i = 0; i < s->lines.size(); ++i)
            if (!s->lines[i].raw.trimmed().isEmpty())
                lastKey = i;
    }
    s->lines.insert(lastKey + 1, entry);
    return changed();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

// A key with nothing after its equals sign still exists, and readString() returns its empty value,
// not the default.
bool IniFile::valueExists(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.isKey && sameName(l.key, key))
                return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : sections_)
        if (s.header)
            names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.isKey)
                names.append(l.key);
    return names;
}

QList<QPair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> values;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.isKey)
                values.append({l.key, l.value});
    return values;
}

// Removes each section of that name, going backwards so that a removal does not shift the indexes
// still to be visited. If none matches, nothing is saved and the result is true.
bool IniFile::eraseSection(const QString &section)
{
    bool any = false;
    for (qsizetype i = sections_.size() - 1; i >= 0; --i) {
        if (sections_[i].header && sameName(sections_[i].name, section)) {
            sections_.removeAt(i);
            any = true;
        }
    }
    return any ? changed() : true;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return true;
    bool any = false;
    for (qsizetype i = s->lines.size() - 1; i >= 0; --i) {
        // Repeated keys in the section go too; otherwise the next duplicate would become the value
        // that readString() finds.
        if (s->lines[i].isKey && sameName(s->lines[i].key, key)) {
            s->lines.removeAt(i);
            any = true;
        }
    }
    return any ? changed() : true;
}
